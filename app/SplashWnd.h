// CSplashWnd: a borderless popup with a picture from the resources, centred
// on the screen, the program's version written over it; it closes itself
// after its time, on a click or on a key, and the object then deletes
// itself: whoever created it keeps at most the window handle, never the
// pointer.
#pragma once

#include <memory>

#include "app/FileVersionInfo.h"
#include "framework/Wnd.h"

class CDib;
class CPalette;

class CSplashWnd : public CWnd {
public:
    // The splash's timer.
    enum { TimerId = 1245 };

    // nBitmapId -1: no picture.
    CSplashWnd(UINT nBitmapId, UINT nDuration, BOOL bSuppressTimer, BOOL bTopMost);
    ~CSplashWnd() override;

    virtual BOOL Create(CWnd* pParent, DWORD dwStyle = WS_POPUP | WS_VISIBLE, DWORD dwExStyle = 0);
    virtual void SetTitle(LPCSTR lpszTitle);
    virtual void Close();
    virtual void RestartTimer();
    virtual void SetTimeout(UINT nMilliseconds);
    virtual void SetModal(BOOL bModal);
    virtual void SetTopMost(BOOL bTopMost);
    virtual void SetCloseOnInput(BOOL bClose) { m_bCloseOnInput = bClose; }
    virtual void DrawOverlay(CDC* pDC, const RECT& rcClient);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The hidden owner made when there was no other; null otherwise.
    HWND GetHiddenOwner() const { return m_hWndHiddenParent; }
    SIZE GetPictureSize() const { return SIZE{m_cxPicture, m_cyPicture}; }
    const CFileVersionInfo& GetVersionInfo() const { return m_versionInfo; }
    // The title of a splash without a title of its own.
    static const char szDefaultTitle[];

protected:
    void PostNcDestroy() override;
    CPalette* SetCurrentPalette(CPalette* pPalette);
    BOOL RealizeCurrentPalette(BOOL bBackground);

public:
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    void OnClose();
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);

protected:
    HWND m_hWndHiddenParent = nullptr;
    HWND m_hWndOwner = nullptr;
    BOOL m_bCloseOnInput = TRUE;
    BOOL m_bModal = FALSE;
    UINT_PTR m_nTimerId = 0;
    BOOL m_bTopMost;
    int m_cxPicture = 0;
    int m_cyPicture = 0;
    BOOL m_bSuppressTimer;
    UINT m_nDuration;
    UINT m_nBitmapId;
    BOOL m_bCustomTitle = FALSE;
    CString m_strTitle;
    std::unique_ptr<CDib> m_pPicture;
    CPalette* m_pCurrentPalette = nullptr;
    CFileVersionInfo m_versionInfo;

    DECLARE_MESSAGE_MAP()
};
