// CKitColorPaletteWnd: a colour bar torn off its drop-down: a small floating
// tool window, owned by the main window, holding a colour bar with the same
// colours and buttons. Every choice made in it reaches the window that owned
// the drop-down, as a choice in the drop-down would. There is one window per
// tear-off id; tearing the same palette off again moves that window.
#pragma once

#include "framework/Point.h"
#include "framework/Wnd.h"
#include "toolbarkit/KitColorBar.h"

class CKitColorPaletteWnd : public CWnd {
public:
    // Opens the palette of settings' tear-off id (or takes the one open)
    // with its caption under the screen point. With bDrag it follows the
    // mouse until the left button is let go. hWndNotify receives
    // WM_KIT_COLORCHOSEN. Null when the window cannot be made.
    static CKitColorPaletteWnd* TearOff(const CKitColorBar& settings, HWND hWndNotify, CPoint ptScreen, BOOL bDrag);
    // The open palette of the tear-off id, or null.
    static CKitColorPaletteWnd* Find(UINT nTearOffID);
    // Closes every palette torn off (a workspace loaded anew brings its
    // own bars).
    static void DestroyAll();

    CKitColorBar& GetColorBar() { return m_bar; }
    UINT GetTearOffID() const { return m_nTearOffID; }
    BOOL IsDragging() const { return m_bDragging; }

protected:
    CKitColorPaletteWnd() = default;
    ~CKitColorPaletteWnd() override = default;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    void MoveCaptionTo(CPoint ptScreen);

    CKitColorBar m_bar;
    HWND m_hWndNotify = nullptr;
    UINT m_nTearOffID = 0;
    BOOL m_bDragging = FALSE;
};
