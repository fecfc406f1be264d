// CKitMiniFrameWnd: the small tool window in which a bar floats. It belongs
// to the frame whose bar it holds, sizes itself to the bar, and hides the
// bar (not destroys it) when the user closes it.
#pragma once

#include "framework/Wnd.h"

class CKitControlBar;
class CKitDockSite;

class CKitMiniFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CKitMiniFrameWnd)
public:
    CKitMiniFrameWnd() = default;
    ~CKitMiniFrameWnd() override = default;

    // Makes the window at the screen point, owned by the dock site's frame.
    BOOL Create(CKitDockSite* pSite, CPoint ptScreen, LPCSTR lpszTitle);
    // Takes the bar as its only child and sizes itself to it.
    void SetBar(CKitControlBar* pBar);
    CKitControlBar* GetBar() const { return m_pBar; }
    // Whether the frame shows: on the screen, or taken off it for a moment
    // by its owner to come back on top (see CKitMDIFrameWnd).
    BOOL IsShown() const { return m_bRestacking || (GetStyle() & WS_VISIBLE) != 0; }
    BOOL m_bRestacking = FALSE;
    // Sizes the window to the bar's wished size (after a change of the bar).
    void RecalcLayout();

protected:
    CKitDockSite* m_pSite = nullptr;
    CKitControlBar* m_pBar = nullptr;
    CSize m_sizeAtMoveStart;
    void PostNcDestroy() override;
    friend class CKitDockSite;

public:
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    // Shown, it asks once more for the place it stands at (KitAskShownPlace).
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    // Moved by its caption near a side of the frame, the bar docks there.
    LRESULT OnEnterSizeMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnExitSizeMove(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
