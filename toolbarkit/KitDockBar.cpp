/*
 * Keeps the bars of one side of a frame in rows of slots, each slot holding a bar and its wished
 * offset, and turns those rows into window positions. CalcFixedLayout asks the frame for the
 * summed thickness of the rows, and LayoutRows then places the bars in the client area the side
 * was given; both measure with CalcRowThickness, so the room asked for matches the room used.
 * Insert, InsertAfter and Remove change the lists alone: parent window, style bits and a new
 * layout are the caller's work. LayoutRows also records the row thicknesses that RowFromPoint
 * reads, so hit tests answer for the last layout.
 */
#include "toolbarkit/KitDockBar.h"

#include <algorithm>

#include "framework/DC.h"
#include "framework/FrameWnd.h"
#include "toolbarkit/KitControlBar.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitIds.h"
#include "toolbarkit/KitVisualManager.h"

IMPLEMENT_DYNAMIC(CKitDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CKitDockBar, CControlBar)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

BOOL CKitDockBar::Create(CKitDockSite* pSite, UINT nID)
{
    m_pSite = pSite;
    DWORD dwAlign = nID == AFX_IDW_DOCKBAR_TOP      ? CBRS_ALIGN_TOP
                    : nID == AFX_IDW_DOCKBAR_BOTTOM ? CBRS_ALIGN_BOTTOM
                    : nID == AFX_IDW_DOCKBAR_LEFT   ? CBRS_ALIGN_LEFT
                                                    : CBRS_ALIGN_RIGHT;
    m_dwStyle = dwAlign;
    SetBorders(0, 0, 0, 0);
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CWnd::Create(lpszClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                      pSite->GetFrame(), nID))
        return FALSE;
    // Set only after the window exists: when Create fails, the object still belongs to the caller,
    // and CKitDockSite::EnableDocking deletes it.
    m_bAutoDelete = TRUE;
    return TRUE;
}

BOOL CKitDockBar::IsHorz() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }

// The bar is taken out first, so it never holds two slots. That can drop an emptied row, and nRow
// is read against the rows that remain.
void CKitDockBar::Insert(CKitControlBar* pBar, int nRow, int nPos)
{
    Remove(pBar);
    Slot slot = {pBar, std::max(0, nPos)};
    if (nRow < 0 || nRow >= GetRowCount()) {
        m_rows.push_back({slot});
        return;
    }
    std::vector<Slot>& row = m_rows[static_cast<size_t>(nRow)];
    // Slots stay ordered by wished offset, and an equal offset goes behind those already there: 40
    // put into 0, 40, 90 lands between 40 and 90.
    auto it = std::find_if(row.begin(), row.end(), [&](const Slot& s) { return s.nPos > slot.nPos; });
    row.insert(it, slot);
}

void CKitDockBar::InsertAfter(CKitControlBar* pBar, CKitControlBar* pNeighbour)
{
    Remove(pBar);
    for (std::vector<Slot>& row : m_rows) {
        for (size_t i = 0; i < row.size(); i++) {
            if (row[i].pBar == pNeighbour) {
                // One more than the neighbour's offset keeps the order; LayoutRows pushes the bar
                // clear. With the neighbour at 100 and 200 long, the wished 101 becomes a start of
                // 300.
                row.insert(row.begin() + static_cast<std::ptrdiff_t>(i) + 1, Slot{pBar, row[i].nPos + 1});
                return;
            }
        }
    }
    // The neighbour is not on this side (or is pBar itself, just taken out), so the bar gets a new
    // last row.
    m_rows.push_back({Slot{pBar, 0}});
}

void CKitDockBar::Remove(CKitControlBar* pBar)
{
    for (size_t r = 0; r < m_rows.size(); r++) {
        std::vector<Slot>& row = m_rows[r];
        auto it = std::find_if(row.begin(), row.end(), [&](const Slot& s) { return s.pBar == pBar; });
        if (it == row.end())
            continue;
        row.erase(it);
        // Rows without bars are not kept, so row numbers stay dense. The reference row is dead
        // after this erase, hence the return straight away.
        if (row.empty())
            m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(r));
        return;
    }
}

BOOL CKitDockBar::Contains(const CKitControlBar* pBar) const
{
    int nRow, nPos;
    return Find(pBar, nRow, nPos);
}

// Gives the wished offset, not the place the bar was pushed to. On FALSE both outputs are left as
// they were, so callers set them beforehand.
BOOL CKitDockBar::Find(const CKitControlBar* pBar, int& nRow, int& nPos) const
{
    for (size_t r = 0; r < m_rows.size(); r++) {
        for (const Slot& slot : m_rows[r]) {
            if (slot.pBar == pBar) {
                nRow = static_cast<int>(r);
                nPos = slot.nPos;
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Adds up thicknesses until the point lies before an edge. With rows of 26 and 30, a distance of
// 25 gives row 0, 26 gives row 1 and 56 gives 2, which Insert takes as a new row. A point before
// the side's edge counts as the first row.
int CKitDockBar::RowFromPoint(CPoint ptScreen) const
{
    CRect rect;
    GetWindowRect(&rect);
    int nAcross = IsHorz() ? ptScreen.y - rect.top : ptScreen.x - rect.left;
    int nEdge = 0;
    for (size_t r = 0; r < m_rowThickness.size() && r < m_rows.size(); r++) {
        nEdge += m_rowThickness[r];
        if (nAcross < nEdge)
            return static_cast<int>(r);
    }
    return GetRowCount();
}

// Asks each bar for its layout at a length of 32767, so that no bar is measured cut. Hidden bars
// add nothing, and a row of hidden bars collapses to 0 while keeping its slots.
int CKitDockBar::CalcRowThickness(const std::vector<Slot>& row) const
{
    int nThickness = 0;
    for (const Slot& slot : row) {
        if (!slot.pBar->IsVisible())
            continue;
        CSize size = slot.pBar->CalcLayout(32767, IsHorz());
        nThickness = std::max<int>(nThickness, IsHorz() ? size.cy : size.cx);
    }
    return nThickness;
}

CSize CKitDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    int nThickness = 0;
    for (const std::vector<Slot>& row : m_rows)
        nThickness += CalcRowThickness(row);
    CSize size;
    if (bHorz) {
        size.cx = bStretch ? 32767 : 0;
        size.cy = nThickness;
    } else {
        size.cx = nThickness;
        size.cy = bStretch ? 32767 : 0;
    }
    return size;
}

void CKitDockBar::LayoutRows()
{
    if (m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const BOOL bHorz = IsHorz();
    const int nLength = bHorz ? client.Width() : client.Height();
    // Sized for all rows before the loop, so that rows skipped as hidden keep a 0 and the indexes
    // match m_rows.
    m_rowThickness.assign(m_rows.size(), 0);
    int nAcross = 0;
    for (size_t r = 0; r < m_rows.size(); r++) {
        const std::vector<Slot>& row = m_rows[r];
        const int nThickness = CalcRowThickness(row);
        m_rowThickness[r] = nThickness;
        // These point into m_rows, so nothing called while a row is being placed may insert or
        // remove bars.
        std::vector<const Slot*> shown;
        for (const Slot& slot : row)
            if (slot.pBar->IsVisible())
                shown.push_back(&slot);
        if (shown.empty())
            continue;

        // Each bar's start and length: at its wished offset, pushed right
        // by the bar before it; when the row overflows, the bars close up
        // and the last ones are cut (down to their least length).
        std::vector<int> starts(shown.size()), lengths(shown.size());
        int nStretching = 0, nFixed = 0;
        for (size_t i = 0; i < shown.size(); i++) {
            CKitControlBar* pBar = shown[i]->pBar;
            if (pBar->IsStretching()) {
                nStretching++;
                continue;
            }
            CSize full = pBar->CalcLayout(32767, bHorz);
            lengths[i] = bHorz ? full.cx : full.cy;
            nFixed += lengths[i];
        }
        // Stretching panes share what the fixed bars leave.
        int nShare = nStretching > 0 ? std::max(0, nLength - nFixed) / nStretching : 0;
        // For a length of 601 with 200 taken by fixed bars, two panes get 200 each and the odd
        // pixel stays free at the end.
        for (size_t i = 0; i < shown.size(); i++)
            if (shown[i]->pBar->IsStretching())
                lengths[i] = nShare;

        int nEnd = 0;
        for (size_t i = 0; i < shown.size(); i++) {
            // Beside a stretching pane the wished offsets are ignored and the bars stand end to
            // end. Otherwise two bars 80 long wished at 0 and 50 start at 0 and 80.
            starts[i] = nStretching > 0 ? nEnd : std::max(nEnd, shown[i]->nPos);
            nEnd = starts[i] + lengths[i];
        }
        // Gaps go first. A single bar 100 long wished at 250 in a row of 300 moves to 0, the
        // excess is then negative and nothing is cut.
        if (nEnd > nLength) {
            // Close up from the left, then cut from the right.
            int nPos = 0;
            for (size_t i = 0; i < shown.size(); i++) {
                starts[i] = nPos;
                nPos += lengths[i];
            }
            int nExcess = nPos - nLength;
            // Three bars of 120 with a least length of 100 in a row of 300 have an excess of 60:
            // each loses 20, the last one first, and the starts become 0, 100 and 200. If the
            // least lengths alone exceed the row, it still overruns.
            for (size_t i = shown.size(); i-- > 0 && nExcess > 0;) {
                int nMin = shown[i]->pBar->GetMinLength(bHorz);
                int nCut = std::min(nExcess, std::max(0, lengths[i] - nMin));
                lengths[i] -= nCut;
                nExcess -= nCut;
                for (size_t j = i + 1; j < shown.size(); j++)
                    starts[j] -= nCut;
            }
        }
        for (size_t i = 0; i < shown.size(); i++) {
            CKitControlBar* pBar = shown[i]->pBar;
            CSize size = pBar->CalcLayout(lengths[i], bHorz);
            CRect place;
            if (bHorz)
                place = CRect(starts[i], nAcross, starts[i] + lengths[i], nAcross + nThickness);
            else
                place = CRect(nAcross, starts[i], nAcross + nThickness, starts[i] + lengths[i]);
            // A bar thinner than its row keeps its own thickness.
            if (bHorz && !pBar->IsStretching())
                place.bottom = place.top + std::min<int>(nThickness, size.cy);
            if (!bHorz && !pBar->IsStretching())
                place.right = place.left + std::min<int>(nThickness, size.cx);
            CRect current;
            pBar->GetWindowRect(&current);
            ScreenToClient(&current);
            // Bars already in place are left alone, which spares them a move and a repaint at each
            // layout.
            if (current != place)
                pBar->MoveWindow(&place, TRUE);
        }
        nAcross += nThickness;
    }
}

// Handles a change of the side's size; CKitDockHost::RecalcLayout also lays the rows out when that
// size stays the same, as when a bar moves along its row.
void CKitDockBar::OnSize(UINT, int, int) { LayoutRows(); }

BOOL CKitDockBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    CKitVisualManager::GetInstance()->FillBarBackground(pDC->m_hDC, rect, FALSE);
    return TRUE;
}

void CKitDockBar::OnContextMenu(CWnd*, CPoint pos)
{
    // Each coordinate is packed into 16 bits, so the receiver must read them as signed to keep
    // points left of or above the primary monitor.
    if (m_pSite != nullptr)
        m_pSite->GetFrame()->SendMessage(WM_KIT_TOOLBARMENU, 0, MAKELPARAM(pos.x, pos.y));
}

void CKitDockBar::PostNcDestroy()
{
    // The site drops its pointer before the base class runs, since the base may delete this
    // object. m_pSite is null once the site itself is gone.
    if (m_pSite != nullptr)
        m_pSite->OnDockBarGone(this);
    CControlBar::PostNcDestroy();
}
