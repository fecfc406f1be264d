// CKitVisualManagerXP: the flat XP look: light bars without raised edges,
// dotted grippers, and hot or checked buttons on a pale blue face with a
// dark blue frame.
#pragma once

#include "toolbarkit/KitVisualManager.h"

class CKitVisualManagerXP : public CKitVisualManager {
public:
    BOOL IsXPLook() const override { return TRUE; }
    COLORREF GetBarBackgroundColor() const override;
    void FillBarBackground(HDC hDC, const CRect& rect, BOOL bFloating) override;
    void DrawGripper(HDC hDC, const CRect& rect, BOOL bHorz) override;
    void DrawBarBorder(HDC hDC, CRect& rect, DWORD dwBarStyle) override;
    void DrawCaption(HDC hDC, const CRect& rect, LPCSTR lpszTitle, BOOL bActive) override;
    BOOL DrawButtonFace(HDC hDC, const CRect& rect, BOOL bHot, BOOL bPressed, BOOL bChecked) override;
};
