/*
 * Tracks the bars of one frame and moves them between its four sides and small floating frames. A
 * placed bar stays in m_bars, and its place is a slot in a dock bar, a small frame, or the
 * frameless list for a floating bar whose small frame was destroyed. A move runs in a fixed order:
 * Detach from the old place, Remember, set the alignment bits, change the parent window, enter the
 * new place, then let the frame lay itself out. SaveState writes one record per placed bar, and
 * LoadState checks the records before replaying them as such moves. The links between site, bars,
 * dock bars and small frames are plain pointers, so whichever goes first must be cleared from the
 * others.
 */
#include "toolbarkit/KitDockSite.h"

#include <algorithm>
#include <cstdio>

#include "framework/FrameWnd.h"
#include "toolbarkit/KitControlBar.h"
#include "toolbarkit/KitDockBar.h"
#include "toolbarkit/KitIds.h"
#include "toolbarkit/KitMDIChildWnd.h"
#include "toolbarkit/KitMDIFrameWnd.h"
#include "toolbarkit/KitMiniFrameWnd.h"
#include "toolbarkit/KitOleIPFrameWnd.h"
#include "toolbarkit/KitRegistry.h"
#include "toolbarkit/KitSizingControlBar.h"

namespace {
// These two tables and m_dockBars share one index, the one SideIndex returns, so their order must
// stay the same. It is also the order in which DockControlBar tries the sides when none is named.
const UINT kSideIDs[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
const DWORD kSideAligns[4] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};

// What the workspace keeps of one bar. The layout is fixed: a value of
// another size is not one of these.
struct BarRecord {
    DWORD dwVersion;
    DWORD dwVisible;
    DWORD dwSide; // AFX_IDW_DOCKBAR_* or AFX_IDW_DOCKBAR_FLOAT
    LONG nRow;
    LONG nPos;
    LONG xFloat;
    LONG yFloat;
    DWORD dwFloatHorz;
    LONG cxDocked;
    LONG cyDocked;
    LONG cxFloat;
    LONG cyFloat;
};
static_assert(sizeof(BarRecord) == 48, "the saved bar record is 48 bytes");
// LoadState skips a record with any other version, so a change in the meaning of a field needs a
// new number here.
constexpr DWORD kBarRecordVersion = 1;
constexpr LONG kMaxRow = 64;
constexpr LONG kMaxPos = 16384;
constexpr LONG kMinPaneSize = 16;
constexpr LONG kMaxPaneSize = 8192;

// The control ID is the whole key (59392 gives "Bar-59392"), so bars of one site need different
// IDs to keep separate records.
CString BarValueName(UINT nID)
{
    char sz[32];
    std::snprintf(sz, sizeof(sz), "Bar-%u", nID);
    return CString(sz);
}

BOOL PaneSizeValid(LONG cx, LONG cy)
{
    return cx >= kMinPaneSize && cx <= kMaxPaneSize && cy >= kMinPaneSize && cy <= kMaxPaneSize;
}
} // namespace

CKitDockSite::~CKitDockSite()
{
    // Bars may outlive the frame's object (members of a derived frame go
    // first, but bars made elsewhere need not): they forget the site.
    for (CKitControlBar* pBar : m_bars)
        pBar->m_pDockSite = nullptr;
    // A dock bar calls OnDockBarGone from its PostNcDestroy if it still has a site; clearing the
    // pointer keeps it from calling into a destroyed one.
    for (CKitDockBar*& pDockBar : m_dockBars)
        if (pDockBar != nullptr)
            pDockBar->m_pSite = nullptr;
    for (CKitMiniFrameWnd* pMini : m_miniFrames)
        pMini->m_pSite = nullptr;
}

void CKitDockSite::DestroyMiniFrames()
{
    // Works on a copy, because OnMiniFrameGone erases from m_miniFrames and would upset a loop
    // over the list itself.
    std::vector<CKitMiniFrameWnd*> miniFrames = m_miniFrames;
    for (CKitMiniFrameWnd* pMini : miniFrames)
        pMini->DestroyWindow();
}

// The frames build on different framework bases and share no type with GetDockSite, so each is
// tried in turn. A null frame or one of another kind gives null.
CKitDockSite* CKitDockSite::FromFrame(CFrameWnd* pFrame)
{
    if (auto* pMain = dynamic_cast<CKitMDIFrameWnd*>(pFrame))
        return &pMain->GetDockSite();
    if (auto* pChild = dynamic_cast<CKitMDIChildWnd*>(pFrame))
        return &pChild->GetDockSite();
    if (auto* pInPlace = dynamic_cast<CKitOleIPFrameWnd*>(pFrame))
        return &pInPlace->GetDockSite();
    return nullptr;
}

int CKitDockSite::SideIndex(UINT nDockBarID)
{
    for (int i = 0; i < 4; i++)
        if (kSideIDs[i] == nDockBarID)
            return i;
    return -1;
}

void CKitDockSite::EnableDocking(DWORD dwDockStyle)
{
    for (int i = 0; i < 4; i++) {
        // May be called again: sides that exist are kept, missing ones are added, and a side left
        // out of dwDockStyle is not taken away.
        if ((dwDockStyle & kSideAligns[i]) == 0 || m_dockBars[i] != nullptr)
            continue;
        auto* pDockBar = new CKitDockBar;
        if (!pDockBar->Create(this, kSideIDs[i])) {
            delete pDockBar;
            continue;
        }
        m_dockBars[i] = pDockBar;
    }
    // The frame lays its bars out in the order of its children: the sides
    // come after the bars that sit directly in the frame (the status bar
    // stays outermost), top and bottom before left and right so that those
    // two span the whole width.
    for (CKitDockBar* pDockBar : m_dockBars)
        if (pDockBar != nullptr)
            ::SetWindowPos(pDockBar->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Null for a side that was not enabled and also for 0 or AFX_IDW_DOCKBAR_FLOAT, which SaveState
// relies on for floating bars.
CKitDockBar* CKitDockSite::GetDockBar(UINT nDockBarID) const
{
    int i = SideIndex(nDockBarID);
    return i >= 0 ? m_dockBars[i] : nullptr;
}

void CKitDockSite::Remember(CKitControlBar* pBar)
{
    if (std::find(m_bars.begin(), m_bars.end(), pBar) == m_bars.end())
        m_bars.push_back(pBar);
    pBar->m_pDockSite = this;
}

BOOL CKitDockSite::IsFrameless(const CKitControlBar* pBar) const
{
    return std::find(m_framelessBars.begin(), m_framelessBars.end(), pBar) != m_framelessBars.end();
}

// Takes the bar out of whichever place holds it but leaves it in m_bars, ready to be placed anew.
// Destroying a window destroys its children too, so the bar's window is moved to the main frame
// before its small frame goes. The floating bit is cleared at the end, so a caller that floats the
// bar must set it afterwards.
void CKitDockSite::Detach(CKitControlBar* pBar)
{
    m_framelessBars.erase(std::remove(m_framelessBars.begin(), m_framelessBars.end(), pBar), m_framelessBars.end());
    for (CKitDockBar* pDockBar : m_dockBars)
        if (pDockBar != nullptr)
            pDockBar->Remove(pBar);
    CKitMiniFrameWnd* pMini = GetMiniFrame(pBar);
    if (pMini != nullptr) {
        // The bar leaves its small frame before that goes.
        ::ShowWindow(pMini->m_hWnd, SW_HIDE);
        ::SetParent(pBar->m_hWnd, m_pFrame->m_hWnd);
        pMini->m_pBar = nullptr;
        pMini->DestroyWindow();
    }
    pBar->m_dwStyle &= ~static_cast<DWORD>(CBRS_FLOATING);
}

void CKitDockSite::DockControlBar(CKitControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    // Picks the first side that the frame has and the bar allows: a bar allowed left and right
    // gets the left. If none fits, the ID stays 0 and the bar is left where it was. A side named
    // by the caller is not compared with the bar's dock style.
    if (nDockBarID == 0) {
        for (int i = 0; i < 4 && nDockBarID == 0; i++)
            if (m_dockBars[i] != nullptr && (pBar->m_dwDockStyle & kSideAligns[i]) != 0)
                nDockBarID = kSideIDs[i];
    }
    int nSide = SideIndex(nDockBarID);
    if (nSide < 0 || m_dockBars[nSide] == nullptr)
        return;
    CKitDockBar* pDockBar = m_dockBars[nSide];
    // Comes before RowFromPoint and Insert, as it may drop an emptied row and so change the row
    // numbers.
    Detach(pBar);
    Remember(pBar);
    pBar->m_dwStyle = (pBar->m_dwStyle & ~static_cast<DWORD>(CBRS_ALIGN_ANY | CBRS_FLOATING)) | kSideAligns[nSide];
    ::SetParent(pBar->m_hWnd, pDockBar->m_hWnd);
    int nRow = -1, nPos = 0;
    if (lpRect != nullptr) {
        // Only the top left corner of the rectangle counts, in screen coordinates. At x = 300 on a
        // top side that starts at 200, the offset is 100; Insert raises a negative offset to 0.
        CPoint pt(lpRect->left, lpRect->top);
        nRow = pDockBar->RowFromPoint(pt);
        CRect dock;
        pDockBar->GetWindowRect(&dock);
        nPos = pDockBar->IsHorz() ? pt.x - dock.left : pt.y - dock.top;
    }
    pDockBar->Insert(pBar, nRow, nPos);
    m_pFrame->RecalcLayout();
}

// pLeftOf is the bar that ends up on the left: pBar goes into its row just after it. If pLeftOf is
// not docked in this site, pBar is docked on its default side instead.
void CKitDockSite::DockControlBarLeftOf(CKitControlBar* pBar, CKitControlBar* pLeftOf)
{
    if (pBar == nullptr || pLeftOf == nullptr || pBar->m_hWnd == nullptr)
        return;
    CKitDockBar* pDockBar = nullptr;
    int nSide = -1;
    for (int i = 0; i < 4; i++) {
        if (m_dockBars[i] != nullptr && m_dockBars[i]->Contains(pLeftOf)) {
            pDockBar = m_dockBars[i];
            nSide = i;
        }
    }
    if (pDockBar == nullptr) {
        DockControlBar(pBar);
        return;
    }
    // May remove a row, which does no harm here because InsertAfter looks the neighbour up by
    // pointer, not by row number.
    Detach(pBar);
    Remember(pBar);
    pBar->m_dwStyle = (pBar->m_dwStyle & ~static_cast<DWORD>(CBRS_ALIGN_ANY | CBRS_FLOATING)) | kSideAligns[nSide];
    ::SetParent(pBar->m_hWnd, pDockBar->m_hWnd);
    pDockBar->InsertAfter(pBar, pLeftOf);
    m_pFrame->RecalcLayout();
}

void CKitDockSite::FloatControlBar(CKitControlBar* pBar, CPoint ptScreen, DWORD dwStyle)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    // This is the bar's own style bit, which a hidden parent does not change. LoadState and
    // ShowControlBar show or hide the bar before they call here, so that the small frame follows.
    BOOL bVisible = (pBar->GetStyle() & WS_VISIBLE) != 0;
    Detach(pBar);
    Remember(pBar);
    auto* pMini = new CKitMiniFrameWnd;
    CString strTitle;
    pBar->GetWindowText(strTitle);
    // The bar has already left its old place, so without a small frame it is docked on its default
    // side rather than left nowhere.
    if (!pMini->Create(this, ptScreen, strTitle)) {
        delete pMini;
        DockControlBar(pBar);
        return;
    }
    m_miniFrames.push_back(pMini);
    // Stands upright only if the style names a vertical side and no horizontal one; CBRS_ALIGN_ANY
    // or 0 gives a bar lying in a row.
    DWORD dwAlign =
        (dwStyle & CBRS_ORIENT_VERT) != 0 && (dwStyle & CBRS_ORIENT_HORZ) == 0 ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
    pBar->m_dwStyle = (pBar->m_dwStyle & ~static_cast<DWORD>(CBRS_ALIGN_ANY)) | dwAlign | CBRS_FLOATING;
    pBar->m_ptFloat = ptScreen;
    pMini->SetBar(pBar);
    if (bVisible)
        pMini->ShowWindow(SW_SHOWNOACTIVATE);
    m_pFrame->RecalcLayout();
}

namespace {
CKitDockSite::BarShownHandler& BarShown()
{
    // One handler serves the sites of all frames; null means none is set.
    static CKitDockSite::BarShownHandler s_pfnHandler = nullptr;
    return s_pfnHandler;
}
} // namespace

void CKitDockSite::SetBarShownHandler(BarShownHandler pfnHandler) { BarShown() = pfnHandler; }

// Sets the bar's own visibility and tells the handler before it looks at where the bar sits, so
// the handler also hears of bars that are not the kit's. What follows depends on the place: a
// floating bar needs its small frame shown or hidden, any other bar a new layout of the frame.
void CKitDockSite::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (BarShown() != nullptr)
        BarShown()(pBar, bShow);
    auto* pKitBar = dynamic_cast<CKitControlBar*>(pBar);
    if (pKitBar != nullptr && pKitBar->IsFloating()) {
        if (bShow && IsFrameless(pKitBar)) {
            // The bar was shown above, so FloatControlBar finds WS_VISIBLE set and shows the new
            // small frame. Its Detach also takes the bar off the frameless list.
            FloatControlBar(pKitBar, pKitBar->m_ptFloat, pKitBar->IsHorizontal() ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
            return;
        }
        if (CKitMiniFrameWnd* pMini = GetMiniFrame(pKitBar)) {
            if (bShow)
                pMini->RecalcLayout();
            // What the user asks for holds over a pending restacking.
            pMini->m_bRestacking = FALSE;
            pMini->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
        }
        // A floating bar takes no room in the frame, so no layout of the frame is needed here.
        return;
    }
    // A posted layout runs after the current message has been dealt with, through
    // CKitDockHost::OnKitRecalcLayout.
    if (bDelay)
        m_pFrame->PostMessage(WM_KIT_RECALCLAYOUT, 0, 0);
    else
        m_pFrame->RecalcLayout();
}

// The floating bit alone is not enough: the bar must also have a small frame in this site or be on
// its frameless list. 0 means that the bar has no place here, and SaveState then writes nothing
// for it.
UINT CKitDockSite::GetBarSide(const CKitControlBar* pBar) const
{
    if (pBar == nullptr)
        return 0;
    if (pBar->IsFloating() && (GetMiniFrame(pBar) != nullptr || IsFrameless(pBar)))
        return AFX_IDW_DOCKBAR_FLOAT;
    for (int i = 0; i < 4; i++)
        if (m_dockBars[i] != nullptr && m_dockBars[i]->Contains(pBar))
            return kSideIDs[i];
    return 0;
}

CKitMiniFrameWnd* CKitDockSite::GetMiniFrame(const CKitControlBar* pBar) const
{
    for (CKitMiniFrameWnd* pMini : m_miniFrames)
        if (pMini->GetBar() == pBar)
            return pMini;
    return nullptr;
}

// Bars whose window is gone may still be listed, so the handle is tested before the ID is read.
CKitControlBar* CKitDockSite::FindBar(UINT nID) const
{
    for (CKitControlBar* pBar : m_bars)
        if (pBar->m_hWnd != nullptr && static_cast<UINT>(pBar->GetDlgCtrlID()) == nID)
            return pBar;
    return nullptr;
}

// Forgets the bar without moving or destroying a window. A small frame that held it stays listed,
// without its bar; Detach is the one that closes it.
void CKitDockSite::RemoveBar(CKitControlBar* pBar)
{
    for (CKitDockBar* pDockBar : m_dockBars)
        if (pDockBar != nullptr)
            pDockBar->Remove(pBar);
    for (CKitMiniFrameWnd* pMini : m_miniFrames)
        if (pMini->m_pBar == pBar)
            pMini->m_pBar = nullptr;
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), pBar), m_bars.end());
    m_framelessBars.erase(std::remove(m_framelessBars.begin(), m_framelessBars.end(), pBar), m_framelessBars.end());
    pBar->m_pDockSite = nullptr;
}

// Detach comes first because it needs the bar's window to get it out of a small frame. RemoveBar
// then clears the pointers, and the window goes last, since the bar object may be deleted with it;
// after that only the frame is touched.
void CKitDockSite::DestroyBar(CKitControlBar* pBar)
{
    if (pBar == nullptr)
        return;
    if (pBar->m_hWnd != nullptr)
        Detach(pBar);
    RemoveBar(pBar);
    if (pBar->m_hWnd != nullptr)
        pBar->DestroyWindow();
    m_pFrame->RecalcLayout();
}

void CKitDockSite::UpdateFloatingBars(BOOL bDisableIfNoHndler)
{
    // The messages are sent from within a loop over the list itself, so a bar's update must not
    // float, dock or destroy bars.
    for (CKitMiniFrameWnd* pMini : m_miniFrames) {
        CKitControlBar* pBar = pMini->GetBar();
        if (pBar != nullptr && pBar->m_hWnd != nullptr && pMini->IsShown())
            pBar->SendMessage(WM_IDLEUPDATECMDUI, static_cast<WPARAM>(bDisableIfNoHndler), 0);
    }
}

void CKitDockSite::DestroyHiddenFloatingBars()
{
    // Collected first, because destroying a small frame can shorten m_miniFrames.
    std::vector<CKitMiniFrameWnd*> hidden;
    for (CKitMiniFrameWnd* pMini : m_miniFrames)
        if (!pMini->IsShown())
            hidden.push_back(pMini);
    for (CKitMiniFrameWnd* pMini : hidden) {
        // The bar outlives its small frame, hidden in the frame and still
        // floating where the frame stood: its place, its buttons and (for a
        // user's toolbar) the bar itself are saved with the others, and
        // shown again it gets a small frame anew.
        if (CKitControlBar* pBar = pMini->GetBar(); pBar != nullptr && pBar->m_hWnd != nullptr) {
            // Read while the small frame still has a window; SaveState later falls back on
            // m_ptFloat.
            CRect rect;
            pMini->GetWindowRect(&rect);
            pBar->m_ptFloat = rect.TopLeft();
            ::ShowWindow(pBar->m_hWnd, SW_HIDE);
            ::SetParent(pBar->m_hWnd, m_pFrame->m_hWnd);
            pMini->m_pBar = nullptr;
            // The bar keeps its floating bit, and this entry is what lets GetBarSide still report
            // it as floating and ShowControlBar give it a new small frame.
            m_framelessBars.push_back(pBar);
        }
        pMini->DestroyWindow();
    }
}

// Empties the slot, so later calls treat the side as not enabled.
void CKitDockSite::OnDockBarGone(CKitDockBar* pDockBar)
{
    for (CKitDockBar*& p : m_dockBars)
        if (p == pDockBar)
            p = nullptr;
}

void CKitDockSite::OnMiniFrameGone(CKitMiniFrameWnd* pMiniFrame)
{
    m_miniFrames.erase(std::remove(m_miniFrames.begin(), m_miniFrames.end(), pMiniFrame), m_miniFrames.end());
}

// Meant to run after the frame's own layout has sized the sides, as CKitDockHost::RecalcLayout
// does, because LayoutRows works from their client area.
void CKitDockSite::LayoutDockBars()
{
    for (CKitDockBar* pDockBar : m_dockBars)
        if (pDockBar != nullptr)
            pDockBar->LayoutRows();
}

void CKitDockSite::SaveState(CKitRegistry& key) const
{
    for (CKitControlBar* pBar : m_bars) {
        if (pBar->m_hWnd == nullptr)
            continue;
        UINT nID = static_cast<UINT>(pBar->GetDlgCtrlID());
        // Starts at zero, so the pane sizes stay 0 for bars that are not sizing bars; LoadState
        // checks those sizes for sizing bars only.
        BarRecord rec = {};
        rec.dwVersion = kBarRecordVersion;
        rec.dwVisible = (pBar->GetStyle() & WS_VISIBLE) != 0;
        rec.dwSide = GetBarSide(pBar);
        // A bar without a place is passed over, and a value saved for it earlier stays as it was.
        if (rec.dwSide == 0)
            continue;
        // Null for a floating bar, whose row and offset then stay 0 and still pass the range
        // checks on loading.
        CKitDockBar* pDockBar = GetDockBar(rec.dwSide);
        int nRow = 0, nPos = 0;
        if (pDockBar != nullptr)
            pDockBar->Find(pBar, nRow, nPos);
        rec.nRow = nRow;
        rec.nPos = nPos;
        // The small frame's present position wins, since the user may have moved it; a docked or
        // frameless bar gives the last point noted.
        if (CKitMiniFrameWnd* pMini = GetMiniFrame(pBar)) {
            CRect rect;
            pMini->GetWindowRect(&rect);
            rec.xFloat = rect.left;
            rec.yFloat = rect.top;
        } else {
            rec.xFloat = pBar->m_ptFloat.x;
            rec.yFloat = pBar->m_ptFloat.y;
        }
        rec.dwFloatHorz = pBar->IsHorizontal();
        if (pBar->IsKindOf(RUNTIME_CLASS(CKitSizingControlBar))) {
            auto* pSizing = static_cast<CKitSizingControlBar*>(pBar);
            rec.cxDocked = pSizing->m_sizeDocked.cx;
            rec.cyDocked = pSizing->m_sizeDocked.cy;
            rec.cxFloat = pSizing->m_sizeFloat.cx;
            rec.cyFloat = pSizing->m_sizeFloat.cy;
        }
        key.WriteBinary(BarValueName(nID), &rec, sizeof(rec));
    }
}

// Works in two passes: records are first read and checked without moving a bar, then the accepted
// ones are replayed. A bar with no record, or with one that fails a check, stays where it is.
void CKitDockSite::LoadState(const CKitRegistry& key)
{
    struct Loaded {
        CKitControlBar* pBar;
        BarRecord rec;
    };
    std::vector<Loaded> loaded;
    // The origin of the virtual screen is negative when a monitor stands left of or above the
    // primary one, so the limits cannot start at 0.
    const int xMin = ::GetSystemMetrics(SM_XVIRTUALSCREEN), yMin = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int xMax = xMin + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
              yMax = yMin + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    for (CKitControlBar* pBar : m_bars) {
        if (pBar->m_hWnd == nullptr)
            continue;
        BarRecord rec;
        if (!key.ReadBinary(BarValueName(static_cast<UINT>(pBar->GetDlgCtrlID())), &rec, sizeof(rec)))
            continue;
        // Every field must make sense before any of it is used.
        if (rec.dwVersion != kBarRecordVersion || rec.dwVisible > 1 || rec.nRow < 0 || rec.nRow >= kMaxRow ||
            rec.nPos < 0 || rec.nPos >= kMaxPos || rec.dwFloatHorz > 1)
            continue;
        // The corner must lie on the virtual screen, more than 8 pixels short of its right and
        // bottom ends. On a single 1920 by 1080 screen x may be 0 to 1911 and y 0 to 1071.
        if (rec.dwSide == AFX_IDW_DOCKBAR_FLOAT) {
            if (rec.xFloat < xMin || rec.xFloat >= xMax - 8 || rec.yFloat < yMin || rec.yFloat >= yMax - 8)
                continue;
        } else {
            // The side must exist now and the bar must allow it. The placing loop depends on this,
            // as it uses the dock bar without a null test.
            int nSide = SideIndex(rec.dwSide);
            if (nSide < 0 || m_dockBars[nSide] == nullptr || (pBar->m_dwDockStyle & kSideAligns[nSide]) == 0)
                continue;
        }
        if (pBar->IsKindOf(RUNTIME_CLASS(CKitSizingControlBar)) &&
            (!PaneSizeValid(rec.cxDocked, rec.cyDocked) || !PaneSizeValid(rec.cxFloat, rec.cyFloat)))
            continue;
        loaded.push_back({pBar, rec});
    }

    // The bars leave their places first, then take the saved ones side by
    // side, row by row.
    for (Loaded& l : loaded)
        if (l.rec.dwSide != AFX_IDW_DOCKBAR_FLOAT)
            for (CKitDockBar* pDockBar : m_dockBars)
                if (pDockBar != nullptr)
                    pDockBar->Remove(l.pBar);
    // Brings the bars of one side and row together in order of offset, as the loop below starts a
    // new row whenever side or row changes. Full ties keep the order of m_bars.
    std::stable_sort(loaded.begin(), loaded.end(), [](const Loaded& a, const Loaded& b) {
        if (a.rec.dwSide != b.rec.dwSide)
            return a.rec.dwSide < b.rec.dwSide;
        if (a.rec.nRow != b.rec.nRow)
            return a.rec.nRow < b.rec.nRow;
        return a.rec.nPos < b.rec.nPos;
    });
    UINT nLastSide = 0;
    LONG nLastRow = -1;
    int nRowIndex = -1;
    for (Loaded& l : loaded) {
        CKitControlBar* pBar = l.pBar;
        if (pBar->IsKindOf(RUNTIME_CLASS(CKitSizingControlBar))) {
            auto* pSizing = static_cast<CKitSizingControlBar*>(pBar);
            pSizing->m_sizeDocked = CSize(l.rec.cxDocked, l.rec.cyDocked);
            pSizing->m_sizeFloat = CSize(l.rec.cxFloat, l.rec.cyFloat);
        }
        // Must precede FloatControlBar, which reads this visibility. It bypasses ShowControlBar,
        // so the handler for shown bars is not called.
        pBar->ShowWindow(l.rec.dwVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
        if (l.rec.dwSide == AFX_IDW_DOCKBAR_FLOAT) {
            FloatControlBar(pBar, CPoint(l.rec.xFloat, l.rec.yFloat),
                            l.rec.dwFloatHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
            continue;
        }
        CKitDockBar* pDockBar = GetDockBar(l.rec.dwSide);
        Detach(pBar);
        // Saved row numbers only group the bars, and gaps close up. On a side that still has one
        // row, saved rows 0, 0 and 2 become rows 1, 1 and 2. The index equals the row count for
        // the first bar, which makes Insert add the row; the next bar finds it there.
        if (l.rec.dwSide != nLastSide || l.rec.nRow != nLastRow) {
            // A new row after the side's present ones.
            nRowIndex = pDockBar->GetRowCount();
            nLastSide = l.rec.dwSide;
            nLastRow = l.rec.nRow;
        }
        int nSide = SideIndex(l.rec.dwSide);
        pBar->m_dwStyle = (pBar->m_dwStyle & ~static_cast<DWORD>(CBRS_ALIGN_ANY | CBRS_FLOATING)) | kSideAligns[nSide];
        ::SetParent(pBar->m_hWnd, pDockBar->m_hWnd);
        pDockBar->Insert(pBar, nRowIndex, l.rec.nPos);
    }
    // One layout serves the docked bars together; FloatControlBar has already run one for each
    // floating bar.
    m_pFrame->RecalcLayout();
}
