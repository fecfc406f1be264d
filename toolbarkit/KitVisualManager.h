// CKitVisualManager: how the kit draws its bars: bar backgrounds, grippers,
// borders, pane captions and the faces of hot and checked buttons. This
// base draws the classic look; CKitVisualManagerXP the flat XP look. One
// manager is current at a time; the standard one is made on first use.
#pragma once

#include <windows.h>

#include "framework/Rect.h"

class CKitVisualManager {
public:
    CKitVisualManager() = default;
    virtual ~CKitVisualManager() = default;

    // The current manager (a classic one is made when none is set).
    static CKitVisualManager* GetInstance();
    // Replaces the current manager (owned from then on); null goes back to
    // the classic look on the next use.
    static void SetInstance(CKitVisualManager* pManager);
    static void DestroyInstance() { SetInstance(nullptr); }
    // The XP look or the classic one, and all bars drawn again.
    static void SetLookXP(BOOL bXP);
    // Every kit bar of the thread's windows is redrawn.
    static void RedrawAllBars();

    virtual BOOL IsXPLook() const { return FALSE; }
    virtual COLORREF GetBarBackgroundColor() const;
    virtual void FillBarBackground(HDC hDC, const CRect& rect, BOOL bFloating);
    virtual void DrawGripper(HDC hDC, const CRect& rect, BOOL bHorz);
    virtual void DrawBarBorder(HDC hDC, CRect& rect, DWORD dwBarStyle);
    virtual void DrawCaption(HDC hDC, const CRect& rect, LPCSTR lpszTitle, BOOL bActive);
    virtual void DrawCloseButton(HDC hDC, const CRect& rect, BOOL bHot);
    virtual void DrawChevron(HDC hDC, const CRect& rect, BOOL bHorz);
    // The buttons of a maximised document window: 0 minimise, 1 restore,
    // 2 close.
    virtual void DrawMDIButton(HDC hDC, const CRect& rect, int nButton);
    // A toolbar button's face before the control draws its image: TRUE when
    // the manager painted the background (hot, pressed or checked).
    virtual BOOL DrawButtonFace(HDC hDC, const CRect& rect, BOOL bHot, BOOL bPressed, BOOL bChecked);
};
