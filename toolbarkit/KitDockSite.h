// CKitDockSite: the docking of one frame (the main frame, a document's child
// frame or the in-place frame): its four dock bars, its floating bars, and
// the saved state of its bars. The kit's frames each own one and forward
// their docking calls to it, so that the three frames dock alike.
#pragma once

#include <vector>

#include "framework/Point.h"
#include "framework/Rect.h"

class CControlBar;
class CFrameWnd;
class CKitControlBar;
class CKitDockBar;
class CKitMiniFrameWnd;
class CKitRegistry;

class CKitDockSite {
public:
    explicit CKitDockSite(CFrameWnd* pFrame) : m_pFrame(pFrame) {}
    ~CKitDockSite();
    CKitDockSite(const CKitDockSite&) = delete;
    CKitDockSite& operator=(const CKitDockSite&) = delete;

    CFrameWnd* GetFrame() const { return m_pFrame; }
    // The dock site of a kit frame, or null for any other frame.
    static CKitDockSite* FromFrame(CFrameWnd* pFrame);

    // Makes the dock bars of the sides in dwDockStyle (CBRS_ALIGN_*).
    void EnableDocking(DWORD dwDockStyle);
    CKitDockBar* GetDockBar(UINT nDockBarID) const;

    // Docks the bar on side nDockBarID (AFX_IDW_DOCKBAR_*; 0: the first side
    // that both allow, top first). lpRect, in screen coordinates, picks the
    // row the rectangle's top-left corner falls in; without it the bar gets
    // a new row.
    void DockControlBar(CKitControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    // Docks the bar in pLeftOf's row, just after it (right of it, or below it
    // on the left and right sides).
    void DockControlBarLeftOf(CKitControlBar* pBar, CKitControlBar* pLeftOf);
    // Floats the bar in a small frame at the screen point; dwStyle gives the
    // orientation (CBRS_ALIGN_TOP: a row, CBRS_ALIGN_LEFT: a column).
    void FloatControlBar(CKitControlBar* pBar, CPoint ptScreen, DWORD dwStyle = 0x2000L /* CBRS_ALIGN_TOP */);
    // Shows or hides the bar (its small frame when it floats) and lays the
    // frame out again, at once or at the next idle turn.
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // Told of every bar shown or hidden through ShowControlBar (the
    // Customize sheet keeps its check marks with it).
    typedef void (*BarShownHandler)(CControlBar* pBar, BOOL bShown);
    static void SetBarShownHandler(BarShownHandler pfnHandler);
    // The side the bar docks on (AFX_IDW_DOCKBAR_*), AFX_IDW_DOCKBAR_FLOAT
    // while it floats, 0 when the site has not placed it.
    UINT GetBarSide(const CKitControlBar* pBar) const;
    CKitMiniFrameWnd* GetMiniFrame(const CKitControlBar* pBar) const;

    // Every bar the site placed, in the order it met them.
    const std::vector<CKitControlBar*>& GetBars() const { return m_bars; }
    CKitControlBar* FindBar(UINT nID) const;
    // Forgets a bar whose window goes.
    void RemoveBar(CKitControlBar* pBar);
    // Takes the bar out of its row or small frame, forgets it and destroys
    // its window (the object stays its owner's).
    void DestroyBar(CKitControlBar* pBar);
    // Idle update of the floating bars, which are not the frame's
    // descendants.
    void UpdateFloatingBars(BOOL bDisableIfNoHndler);
    // Destroys the small frames of floating bars that are hidden; the bars
    // stay, hidden and floating where their frames stood.
    void DestroyHiddenFloatingBars();
    // A dock bar's or small frame's window went (the frame is closing).
    void OnDockBarGone(CKitDockBar* pDockBar);
    void OnMiniFrameGone(CKitMiniFrameWnd* pMiniFrame);
    // The frame's window goes: its small frames go with it (they belong to
    // the main window, which may stay), and their bars' windows too.
    void DestroyMiniFrames();
    // Lays out the rows of every dock bar (after the frame's layout).
    void LayoutDockBars();

    // Saves and restores each bar's side, row, position, floating point,
    // size and visibility under the open key. Loading ignores a value that is
    // missing, of another type or size, or out of range.
    void SaveState(CKitRegistry& key) const;
    void LoadState(const CKitRegistry& key);

private:
    CFrameWnd* m_pFrame;
    CKitDockBar* m_dockBars[4] = {};
    std::vector<CKitControlBar*> m_bars;
    std::vector<CKitMiniFrameWnd*> m_miniFrames;
    // Hidden floating bars whose small frames went (the frame closing):
    // they float still, and get a small frame anew when shown.
    std::vector<CKitControlBar*> m_framelessBars;

    void Detach(CKitControlBar* pBar);
    BOOL IsFrameless(const CKitControlBar* pBar) const;
    void Remember(CKitControlBar* pBar);
    static int SideIndex(UINT nDockBarID);
};
