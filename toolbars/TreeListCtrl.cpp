#include "toolbars/TreeListCtrl.h"

#include <algorithm>
#include <optional>

#include "framework/Font.h"
#include "framework/ImageList.h"
#include "framework/Rgn.h"
#include "framework/WaitCursor.h"

IMPLEMENT_DYNAMIC(CTreeListCtrl, CListCtrl)

namespace {
// The value that freed memory carries in a debugging heap: never an item.
const HTREEITEM kFreedHandle = reinterpret_cast<HTREEITEM>(static_cast<UINT_PTR>(0xFEEEFEEEu));
} // namespace

// Changing many rows: nothing is drawn while the outermost work runs; then
// the rows from the first one that changed down are drawn once, and the
// scroll bar once. The user sees a wait cursor, set once by the outermost
// work. (The list view's own redraw switch is not used: switching it on
// again redraws the whole list and its frame.)
struct CTreeListCtrl::CRowWork {
    CTreeListCtrl* m_pTree;
    std::optional<CWaitCursor> m_wait;
    explicit CRowWork(CTreeListCtrl* pTree) : m_pTree(pTree)
    {
        if (m_pTree->m_nRedrawSuspended++ == 0)
            m_wait.emplace();
    }
    ~CRowWork()
    {
        if (--m_pTree->m_nRedrawSuspended == 0 && m_pTree->m_hWnd) {
            if (m_pTree->m_nDirtyFrom >= 0)
                m_pTree->InvalidateRowsFrom(m_pTree->m_nDirtyFrom);
            if (m_pTree->m_bScrollBarStale)
                m_pTree->RedrawScrollBar();
        }
        if (m_pTree->m_nRedrawSuspended == 0) {
            m_pTree->m_nDirtyFrom = -1;
            m_pTree->m_bScrollBarStale = FALSE;
        }
    }
};

CTreeListCtrl::CTreeListCtrl()
{
    m_root.m_bExpanded = TRUE;
    m_root.m_bExpandedOnce = TRUE;
    m_header.m_pTree = this;
}

CTreeListCtrl::~CTreeListCtrl()
{
    delete m_pUpdateWork;
    // The whole tree goes without notifications.
    DestroyChildren(&m_root);
    FreePictures();
}

CTreeListItem* CTreeListCtrl::ItemOf(HTREEITEM hItem, BOOL bRootOK)
{
    if (hItem == TVI_ROOT || hItem == nullptr || hItem == m_root.Handle())
        return bRootOK ? &m_root : nullptr;
    if (hItem == TVI_FIRST || hItem == TVI_LAST || hItem == TVI_SORT || hItem == kFreedHandle)
        return nullptr;
    CTreeListItem* p = reinterpret_cast<CTreeListItem*>(hItem);
    return m_live.count(p) ? p : nullptr;
}

// ---- Notifications ----

LRESULT CTreeListCtrl::Notify(NMHDR* pHeader)
{
    CWnd* pParent = GetParent();
    if (!pParent || !m_hWnd)
        return 0;
    pHeader->hwndFrom = m_hWnd;
    pHeader->idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    return ::SendMessageA(pParent->m_hWnd, WM_NOTIFY, pHeader->idFrom, reinterpret_cast<LPARAM>(pHeader));
}

void CTreeListCtrl::NotifyItem(UINT nCode, CTreeListItem* pItem, UINT nAction, BOOL bOld, LRESULT* pResult)
{
    NMTREEVIEWA nm = {};
    nm.hdr.code = nCode;
    nm.action = nAction;
    TVITEMA& rec = bOld ? nm.itemOld : nm.itemNew;
    rec = pItem->m_item;
    rec.mask |= TVIF_HANDLE;
    rec.hItem = pItem->Handle();
    const LRESULT r = Notify(&nm.hdr);
    if (pResult)
        *pResult = r;
}

// ---- Rows ----

BOOL CTreeListCtrl::MustHaveRow(CTreeListItem* pItem)
{
    if (pItem == &m_root || !pItem->m_bShown)
        return FALSE;
    for (CTreeListItem* p = pItem->m_pParent; p && p != &m_root; p = p->m_pParent)
        if (!p->m_bShown || !p->m_bExpanded)
            return FALSE;
    return TRUE;
}

int CTreeListCtrl::RowOf(CTreeListItem* pItem, BOOL bCheck)
{
    FlushRows();
    if (!m_hWnd || pItem == &m_root || m_rows.empty())
        return -1;
    const int nCount = static_cast<int>(m_rows.size());
    const int nHint = pItem->m_nRowHint;
    if (nHint >= 0 && nHint < nCount && m_rows[static_cast<size_t>(nHint)] == pItem)
        return nHint;
    if (bCheck && !MustHaveRow(pItem))
        return -1;
    // Rows move by a few places when rows before them come or go: the search
    // goes outwards from the old place.
    const int nFrom = std::min(std::max(nHint, 0), nCount - 1);
    int nRow = -1;
    for (int d = 0; nFrom - d >= 0 || nFrom + d < nCount; ++d) {
        if (nFrom + d < nCount && m_rows[static_cast<size_t>(nFrom + d)] == pItem) {
            nRow = nFrom + d;
            break;
        }
        if (d > 0 && nFrom - d >= 0 && m_rows[static_cast<size_t>(nFrom - d)] == pItem) {
            nRow = nFrom - d;
            break;
        }
    }
    pItem->m_nRowHint = nRow;
    return nRow;
}

void CTreeListCtrl::InvalidateRowsFrom(int nRow)
{
    // The rows from nRow down moved or changed; the ones above did not.
    if (!m_hWnd)
        return;
    if (m_nRedrawSuspended) {
        m_nDirtyFrom = m_nDirtyFrom < 0 ? nRow : std::min(m_nDirtyFrom, nRow);
        return;
    }
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    RECT rc = client;
    if (nRow > 0) {
        RECT row = {};
        row.left = LVIR_BOUNDS;
        if (::SendMessageA(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&row)))
            rc.top = std::max(client.top, row.top);
    }
    if (rc.top < rc.bottom)
        ::InvalidateRect(m_hWnd, &rc, FALSE);
}

int CTreeListCtrl::TopShiftFor(int nAt, int nCount)
{
    if (!(GetStyle() & WS_VISIBLE) || (m_dwExStyle & TLX_NOSCROLL))
        return 0;
    const int nTop = GetTopIndex();
    return nTop > 0 && nAt + nCount <= nTop ? nCount : 0;
}

// The list view sets its scroll bars on every change of its count or scroll
// position, and drawing a scroll bar costs more than a screen of rows. While
// this lives the window counts as hidden, as the default handling of
// WM_SETREDRAW makes it, without the list view's own redraw switch (which
// redraws everything when switched on): what the list view changes draws
// nothing. At the end what was due to be drawn before stays due, the scroll
// bar is drawn again only when its thumb moved, and the frame and every row
// when a bar came or went; the rows that changed meanwhile are the caller's
// to draw.
struct CTreeListCtrl::CHiddenWork {
    CTreeListCtrl* m_pTree;
    HWND m_hWnd;
    DWORD m_dwStyle;
    SCROLLBARINFO m_before = {};
    RECT m_clientBefore = {};
    CRgn m_pending;
    BOOL m_bPending;
    explicit CHiddenWork(CTreeListCtrl* pTree) : m_pTree(pTree), m_hWnd(pTree->m_hWnd), m_dwStyle(pTree->GetStyle())
    {
        m_before.cbSize = sizeof(m_before);
        ::GetScrollBarInfo(m_hWnd, OBJID_VSCROLL, &m_before);
        ::GetClientRect(m_hWnd, &m_clientBefore);
        // Hiding validates the window: what was due to be drawn is kept.
        m_bPending = m_pending.CreateRectRgn(0, 0, 0, 0) && ::GetUpdateRgn(m_hWnd, m_pending, FALSE) > NULLREGION;
        ::DefWindowProcA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    }
    ~CHiddenWork()
    {
        ::DefWindowProcA(m_hWnd, WM_SETREDRAW, TRUE, 0);
        // The hidden window's scroll bar update leaves the whole frame due
        // to be drawn at the next paint of any row: that is dropped here,
        // and the bar is drawn below only when its thumb moved.
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME);
        if (m_bPending)
            ::InvalidateRgn(m_hWnd, m_pending, FALSE);
        SCROLLBARINFO after = {};
        after.cbSize = sizeof(after);
        ::GetScrollBarInfo(m_hWnd, OBJID_VSCROLL, &after);
        RECT clientAfter = {};
        ::GetClientRect(m_hWnd, &clientAfter);
        if (!::EqualRect(&m_clientBefore, &clientAfter) ||
            ((m_pTree->GetStyle() ^ m_dwStyle) & (WS_VSCROLL | WS_HSCROLL))) {
            // A bar came or went: the frame and every row.
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
        } else if (m_before.xyThumbTop != after.xyThumbTop || m_before.xyThumbBottom != after.xyThumbBottom ||
                   m_before.rgstate[0] != after.rgstate[0]) {
            m_pTree->m_bScrollBarStale = TRUE;
            if (!m_pTree->m_nRedrawSuspended)
                m_pTree->RedrawScrollBar();
        }
    }
    CHiddenWork(const CHiddenWork&) = delete;
    CHiddenWork& operator=(const CHiddenWork&) = delete;
};

void CTreeListCtrl::SetListCount(int nTopShift, int nTopRow)
{
    if (!(GetStyle() & WS_VISIBLE)) {
        ::SendMessageA(m_hWnd, LVM_SETITEMCOUNT, m_rows.size(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        return;
    }
    CHiddenWork hidden(this);
    ::SendMessageA(m_hWnd, LVM_SETITEMCOUNT, m_rows.size(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    if (nTopRow >= 0)
        nTopShift = nTopRow - GetTopIndex();
    if (nTopShift != 0 && m_nRowHeight > 0)
        ::SendMessageA(m_hWnd, LVM_SCROLL, 0, nTopShift * m_nRowHeight);
}

void CTreeListCtrl::RedrawScrollBar()
{
    // The vertical bar only: its range is set to what it is, through a
    // value that differs, so that the system draws it once.
    m_bScrollBarStale = FALSE;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!::GetScrollInfo(m_hWnd, SB_VERT, &si))
        return;
    si.fMask = SIF_RANGE;
    ++si.nMax;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, FALSE);
    --si.nMax;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

void CTreeListCtrl::MoveRowStates(int nAt, int nRemoved, int nInserted, const std::vector<int>& selected, int nFocus,
                                  int nMark)
{
    // The list view keeps selection and focus by row number: rows after the
    // change keep theirs at their new numbers. Rows that only move are no
    // news to the parent.
    const int nShift = nInserted - nRemoved;
    ++m_nMovingStates;
    std::vector<int> moved;
    for (int nRow : selected)
        if (nRow >= nAt + nRemoved)
            moved.push_back(nRow + nShift);
    for (int nRow : selected)
        if (nRow >= nAt + nRemoved && !std::binary_search(moved.begin(), moved.end(), nRow))
            CListCtrl::SetItemState(nRow, 0, LVIS_SELECTED);
    for (int nRow : moved)
        if (!std::binary_search(selected.begin(), selected.end(), nRow))
            CListCtrl::SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
    if (nFocus >= nAt + nRemoved && nShift != 0)
        CListCtrl::SetItemState(nFocus + nShift, LVIS_FOCUSED, LVIS_FOCUSED);
    if (nMark >= nAt + nRemoved && nShift != 0)
        ::SendMessageA(m_hWnd, LVM_SETSELECTIONMARK, 0, nMark + nShift);
    --m_nMovingStates;
}

namespace {
// The selected rows from nFrom on, in order.
std::vector<int> TreeListSelectedFrom(CListCtrl& list, int nFrom)
{
    std::vector<int> rows;
    if (::SendMessageA(list.m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0) == 0)
        return rows;
    for (int nRow = nFrom - 1; (nRow = list.GetNextItem(nRow, LVNI_SELECTED)) >= 0;)
        rows.push_back(nRow);
    return rows;
}
} // namespace

void CTreeListCtrl::InsertRows(int nAt, const std::vector<CTreeListItem*>& items)
{
    if (!m_hWnd || items.empty())
        return;
    FlushRows();
    nAt = std::min(std::max(nAt, 0), static_cast<int>(m_rows.size()));
    const std::vector<int> selected = TreeListSelectedFrom(*this, nAt);
    const int nFocus = CListCtrl::GetNextItem(-1, LVNI_FOCUSED);
    const int nMark = static_cast<int>(::SendMessageA(m_hWnd, LVM_GETSELECTIONMARK, 0, 0));
    // Rows that come before the first row in view (and whose previous
    // sibling's lines are out of view too) leave the rows in view as they
    // are.
    const int nShift = TopShiftFor(nAt - 1, 1) ? static_cast<int>(items.size()) : 0;
    m_rows.insert(m_rows.begin() + nAt, items.begin(), items.end());
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->m_nRowHint = nAt + static_cast<int>(i);
    SetListCount(nShift);
    MoveRowStates(nAt, 0, static_cast<int>(items.size()), selected, nFocus, nMark);
    if (nShift)
        return;
    // The previous sibling's lines reach down to the new rows now.
    int nFrom = nAt - 1;
    for (CTreeListItem* p = items.front()->m_pPrev; p; p = p->m_pPrev)
        if (p->m_bShown) {
            const int nRow = RowOf(p);
            if (nRow >= 0)
                nFrom = std::min(nFrom, nRow);
            break;
        }
    InvalidateRowsFrom(std::max(nFrom, 0));
}

void CTreeListCtrl::RemoveRows(int nAt, int nCount)
{
    FlushRows();
    if (!m_hWnd || nAt < 0 || nCount <= 0 || nAt >= static_cast<int>(m_rows.size()))
        return;
    nCount = std::min(nCount, static_cast<int>(m_rows.size()) - nAt);
    const std::vector<int> selected = TreeListSelectedFrom(*this, nAt);
    int nFocus = CListCtrl::GetNextItem(-1, LVNI_FOCUSED);
    const int nMark = static_cast<int>(::SendMessageA(m_hWnd, LVM_GETSELECTIONMARK, 0, 0));
    // A selected row that goes is deselected first, and the parent hears of
    // it, while its item is still there.
    for (int nRow : selected)
        if (nRow < nAt + nCount)
            CListCtrl::SetItemState(nRow, 0, LVIS_SELECTED);
    if (nFocus >= nAt && nFocus < nAt + nCount) {
        CListCtrl::SetItemState(nFocus, 0, LVIS_FOCUSED);
        nFocus = -1;
    }
    for (int i = nAt; i < nAt + nCount; ++i)
        m_rows[static_cast<size_t>(i)]->m_nRowHint = -1;
    // The rows that stay keep their states at their new numbers; the old
    // numbers at the end of the list are cleared before the list shrinks.
    std::vector<int> staying;
    for (int nRow : selected)
        if (nRow >= nAt + nCount)
            staying.push_back(nRow);
    const int nShift = TopShiftFor(nAt, nCount);
    m_rows.erase(m_rows.begin() + nAt, m_rows.begin() + nAt + nCount);
    MoveRowStates(nAt, nCount, 0, staying, nFocus, nMark);
    // A mark on a row that went stays at its number, as a list view's does,
    // but not past the last row (none when no row is left).
    if (nMark >= static_cast<int>(m_rows.size()))
        ::SendMessageA(m_hWnd, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(m_rows.size()) - 1);
    SetListCount(-nShift);
    if (!nShift)
        InvalidateRowsFrom(std::max(nAt - 1, 0));
}

// ---- Many rows at once ----

void CTreeListCtrl::BeginUpdate()
{
    if (m_nUpdating++ == 0)
        m_pUpdateWork = new CRowWork(this);
}

void CTreeListCtrl::EndUpdate()
{
    if (m_nUpdating <= 0 || --m_nUpdating > 0)
        return;
    FlushRows();
    CRowWork* pWork = m_pUpdateWork;
    m_pUpdateWork = nullptr;
    delete pWork; // draws what changed
}

void CTreeListCtrl::RowsGoStale()
{
    if (m_bRowsStale || !m_hWnd)
        return;
    m_bRowsStale = TRUE;
    m_staleSelectedRows = TreeListSelectedFrom(*this, 0);
    m_staleSelected.clear();
    for (int nRow : m_staleSelectedRows)
        if (CTreeListItem* p = RowItem(nRow))
            m_staleSelected.insert(p);
    m_nStaleFocus = CListCtrl::GetNextItem(-1, LVNI_FOCUSED);
    m_pStaleFocus = RowItem(m_nStaleFocus);
    m_nStaleMark = static_cast<int>(::SendMessageA(m_hWnd, LVM_GETSELECTIONMARK, 0, 0));
    m_pStaleMark = RowItem(m_nStaleMark);
    m_nStaleTop = GetTopIndex();
    m_pStaleTop = RowItem(m_nStaleTop);
    m_staleGone.clear();
    m_staleChanged.clear();
}

void CTreeListCtrl::FlushRows()
{
    if (!m_bRowsStale)
        return;
    m_bRowsStale = FALSE;
    std::vector<CTreeListItem*> rows;
    rows.reserve(m_rows.size());
    CollectSubtreeRows(&m_root, rows);
    const int nOld = static_cast<int>(m_rows.size());
    const int nNew = static_cast<int>(rows.size());
    for (int i = 0; i < nNew; ++i)
        rows[static_cast<size_t>(i)]->m_nRowHint = i;
    // The rows down to the first change stay as they are. An item that went
    // may have left its address to a new one.
    int nSame = 0;
    while (nSame < nOld && nSame < nNew && m_rows[static_cast<size_t>(nSame)] == rows[static_cast<size_t>(nSame)] &&
           !m_staleGone.count(rows[static_cast<size_t>(nSame)]))
        ++nSame;
    // The old rows may name items that are gone: only their addresses are
    // compared.
    auto newRow = [&](CTreeListItem* p) {
        if (!p || m_staleGone.count(p) || !m_live.count(p))
            return -1;
        const int n = p->m_nRowHint;
        return n >= 0 && n < nNew && rows[static_cast<size_t>(n)] == p ? n : -1;
    };
    // The rows in view keep showing the same items: rows that came or went
    // above them scroll with them. Without the first of them, the rows that
    // stayed above it keep their number.
    int nTopRow = -1;
    if ((GetStyle() & WS_VISIBLE) && !(m_dwExStyle & TLX_NOSCROLL) && m_nStaleTop > 0) {
        nTopRow = newRow(m_pStaleTop);
        if (nTopRow < 0) {
            nTopRow = 0;
            for (int i = 0; i < std::min(m_nStaleTop, nOld); ++i)
                if (!m_staleGone.count(m_rows[static_cast<size_t>(i)]))
                    ++nTopRow;
        }
    }
    std::vector<int> selected;
    if (!m_staleSelected.empty())
        for (int i = 0; i < nNew; ++i)
            if (m_staleSelected.count(rows[static_cast<size_t>(i)]))
                selected.push_back(i);
    std::vector<int> cleared, added;
    std::set_difference(m_staleSelectedRows.begin(), m_staleSelectedRows.end(), selected.begin(), selected.end(),
                        std::back_inserter(cleared));
    std::set_difference(selected.begin(), selected.end(), m_staleSelectedRows.begin(), m_staleSelectedRows.end(),
                        std::back_inserter(added));
    const int nFocus = newRow(m_pStaleFocus);
    const int nMark = newRow(m_pStaleMark);
    m_rows.swap(rows);
    // Selection and focus move with their items without news to the
    // parent: the rows that went while selected were news as they went.
    ++m_nMovingStates;
    // Rows past the new end lose their states as the list shrinks; the
    // list view's clearing of all rows costs a notice per row.
    size_t nKept = m_staleSelectedRows.size();
    for (int nRow : cleared) {
        --nKept;
        if (nRow < nNew)
            CListCtrl::SetItemState(nRow, 0, LVIS_SELECTED);
    }
    if (m_nStaleFocus >= 0 && nFocus < 0 && m_pStaleFocus != nullptr)
        CListCtrl::SetItemState(m_nStaleFocus, 0, LVIS_FOCUSED);
    if (nNew != nOld || (nTopRow >= 0 && nTopRow != GetTopIndex()))
        SetListCount(0, nTopRow);
    if (static_cast<size_t>(::SendMessageA(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0)) != nKept) {
        // A list view that kept them: every row is cleared and set again.
        CListCtrl::SetItemState(-1, 0, LVIS_SELECTED);
        added = selected;
    }
    for (int nRow : added)
        CListCtrl::SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
    // The focus moves as it would row by row: the list view shows the
    // focused row when it moves.
    if (nFocus >= 0 && nFocus != m_nStaleFocus)
        CListCtrl::SetItemState(nFocus, LVIS_FOCUSED, LVIS_FOCUSED);
    if (nMark >= 0 && nMark != m_nStaleMark)
        ::SendMessageA(m_hWnd, LVM_SETSELECTIONMARK, 0, nMark);
    else if (nMark < 0 && m_nStaleMark >= nNew)
        ::SendMessageA(m_hWnd, LVM_SETSELECTIONMARK, 0, nNew - 1);
    --m_nMovingStates;
    // Drawn again: from the first row that changed, or from the row of the
    // subtree it ends whose lines reach down to it; and the rows of items
    // changed above that.
    int nFrom = nSame < std::max(nOld, nNew) ? std::max(nSame - 1, 0) : -1;
    if (nFrom > 0) {
        CTreeListItem* q = m_rows[static_cast<size_t>(nFrom)];
        while (q->m_pParent != &m_root && q->m_pParent->m_pParent != &m_root)
            q = q->m_pParent;
        nFrom = std::min(nFrom, std::max(q->m_nRowHint, 0));
        InvalidateRowsFrom(nFrom);
    } else if (nFrom == 0) {
        InvalidateRowsFrom(0);
    }
    for (CTreeListItem* p : m_staleChanged) {
        const int nRow = newRow(p);
        if (nRow >= 0 && (nFrom < 0 || nRow < nFrom))
            CListCtrl::RedrawItems(nRow, nRow);
    }
    m_staleSelected.clear();
    m_staleSelectedRows.clear();
    m_staleGone.clear();
    m_staleChanged.clear();
    m_pStaleFocus = m_pStaleMark = m_pStaleTop = nullptr;
}

CTreeListItem* CTreeListCtrl::PrevInPreorder(CTreeListItem* pItem)
{
    if (CTreeListItem* p = pItem->m_pPrev) {
        while (CTreeListItem* pLast = p->LastChild())
            p = pLast;
        return p;
    }
    return pItem->m_pParent;
}

CTreeListItem* CTreeListCtrl::NextInPreorder(CTreeListItem* pItem, BOOL bRowsOnly)
{
    // With bRowsOnly the walk does not descend into collapsed or hidden items.
    if (pItem->m_pFirstChild && (!bRowsOnly || (pItem->m_bExpanded && pItem->m_bShown)))
        return pItem->m_pFirstChild;
    for (CTreeListItem* p = pItem; p && p != &m_root; p = p->m_pParent) {
        if (p->m_pNext)
            return p->m_pNext;
    }
    return nullptr;
}

CTreeListItem* CTreeListCtrl::ItemWithRowBefore(CTreeListItem* pItem)
{
    // The last row of the nearest shown previous sibling's subtree: down
    // through expanded items to their last shown child. Without one, the
    // parent.
    for (CTreeListItem* s = pItem->m_pPrev; s; s = s->m_pPrev) {
        if (!s->m_bShown)
            continue;
        CTreeListItem* q = s;
        while (q->m_bExpanded) {
            CTreeListItem* c = q->m_pLastChild;
            while (c && !c->m_bShown)
                c = c->m_pPrev;
            if (!c)
                break;
            q = c;
        }
        return q;
    }
    return pItem->m_pParent == &m_root ? nullptr : pItem->m_pParent;
}

void CTreeListCtrl::GiveRow(CTreeListItem* pItem)
{
    if (pItem->m_pParent && pItem->m_pParent->m_item.cChildren == 0)
        pItem->m_pParent->m_item.cChildren = 1;
    if (!m_hWnd || !MustHaveRow(pItem))
        return;
    if (m_nUpdating) {
        RowsGoStale();
        return;
    }
    CTreeListItem* pBefore = ItemWithRowBefore(pItem);
    const int nRow = pBefore ? RowOf(pBefore) : -1;
    InsertRows(nRow + 1, {pItem});
}

void CTreeListCtrl::CollectSubtreeRows(CTreeListItem* pItem, std::vector<CTreeListItem*>& out)
{
    // Child by child, each followed by the rows of its own visible children.
    for (CTreeListItem* p = pItem->m_pFirstChild; p; p = p->m_pNext) {
        if (!p->m_bShown)
            continue;
        out.push_back(p);
        if (p->m_bExpanded)
            CollectSubtreeRows(p, out);
    }
}

int CTreeListCtrl::InsertSubtreeRows(CTreeListItem* pItem, int nRow)
{
    std::vector<CTreeListItem*> rows;
    CollectSubtreeRows(pItem, rows);
    InsertRows(nRow, rows);
    return nRow + static_cast<int>(rows.size());
}

void CTreeListCtrl::RemoveSubtreeRows(CTreeListItem* pItem, BOOL bWithOwnRow)
{
    // The rows of the item's descendants follow its row without a gap. The
    // expanded flags may have changed already: the rows are found by their
    // items' ancestry, whatever the flags say.
    int nRow = -1;
    if (pItem != &m_root) {
        nRow = RowOf(pItem, FALSE);
        if (nRow < 0)
            return;
    }
    int nEnd = nRow + 1;
    const int nCount = static_cast<int>(m_rows.size());
    while (nEnd < nCount) {
        CTreeListItem* p = m_rows[static_cast<size_t>(nEnd)]->m_pParent;
        while (p && p != pItem)
            p = p->m_pParent;
        if (!p)
            break;
        ++nEnd;
    }
    if (bWithOwnRow && nRow >= 0)
        RemoveRows(nRow, nEnd - nRow);
    else
        RemoveRows(nRow + 1, nEnd - nRow - 1);
}

int CTreeListCtrl::Depth(CTreeListItem* pItem)
{
    int n = 0;
    for (CTreeListItem* p = pItem->m_pParent; p; p = p->m_pParent)
        ++n;
    return n;
}

// ---- Insertion and deletion ----

HTREEITEM CTreeListCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeListCtrl::InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                    UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    CTreeListItem* pParent = ItemOf(hParent, TRUE);
    if (!pParent)
        return nullptr;
    if (!(nMask & TVIF_TEXT))
        lpszItem = nullptr;
    CTreeListItem* pItem = new CTreeListItem;
    pItem->SetText(lpszItem);
    if (nMask & TVIF_IMAGE)
        pItem->m_item.iImage = nImage;
    if (nMask & TVIF_SELECTEDIMAGE)
        pItem->m_item.iSelectedImage = nSelectedImage;
    if (nMask & TVIF_PARAM)
        pItem->m_item.lParam = lParam;
    m_live.insert(pItem);
    pItem->m_pParent = pParent;
    const BOOL bFirstChild = pParent->m_pFirstChild == nullptr;
    CTreeListItem* pAfter = nullptr; // null: first
    if (!bFirstChild) {
        if (hInsertAfter == TVI_FIRST) {
            pAfter = nullptr;
        } else if (hInsertAfter == TVI_SORT) {
            if (!lpszItem || !*lpszItem || lpszItem == LPSTR_TEXTCALLBACK) {
                pAfter = pParent->LastChild();
            } else {
                for (CTreeListItem* p = pParent->m_pFirstChild; p; p = p->m_pNext) {
                    if (::lstrcmpA(p->Text(), lpszItem) < 0 &&
                        (!pAfter || ::lstrcmpA(p->Text(), pAfter->Text()) > 0))
                        pAfter = p;
                }
            }
        } else {
            CTreeListItem* pSibling = ItemOf(hInsertAfter, FALSE);
            pAfter = pSibling && pSibling->m_pParent == pParent ? pSibling : pParent->LastChild();
        }
    }
    if (bFirstChild) {
        pParent->m_pFirstChild = pItem;
        pParent->m_pLastChild = pItem;
    } else if (!pAfter) {
        pItem->m_pNext = pParent->m_pFirstChild;
        pParent->m_pFirstChild->m_pPrev = pItem;
        pParent->m_pFirstChild = pItem;
    } else {
        pItem->m_pPrev = pAfter;
        pItem->m_pNext = pAfter->m_pNext;
        if (pAfter->m_pNext)
            pAfter->m_pNext->m_pPrev = pItem;
        else
            pParent->m_pLastChild = pItem;
        pAfter->m_pNext = pItem;
    }
    GiveRow(pItem);
    if (bFirstChild && (m_dwTreeStyle & TVS_HASBUTTONS) && pParent != &m_root && !m_bRowsStale) {
        const int nRow = RowOf(pParent);
        if (nRow >= 0)
            CListCtrl::RedrawItems(nRow, nRow);
    }
    // States carry the selection and the expansion, which the rows follow.
    if ((nMask & TVIF_STATE) && nStateMask)
        SetItemState(pItem->Handle(), nState, nStateMask);
    return pItem->Handle();
}

void CTreeListCtrl::DestroyChildren(CTreeListItem* pItem)
{
    CTreeListItem* p = pItem->m_pFirstChild;
    pItem->m_pFirstChild = nullptr;
    pItem->m_pLastChild = nullptr;
    while (p) {
        CTreeListItem* pNext = p->m_pNext;
        DestroyChildren(p);
        if (p == m_pDropHilite)
            m_pDropHilite = nullptr;
        m_live.erase(p);
        delete p;
        p = pNext;
    }
}

void CTreeListCtrl::Unlink(CTreeListItem* pItem)
{
    if (pItem->m_pPrev)
        pItem->m_pPrev->m_pNext = pItem->m_pNext;
    else if (pItem->m_pParent)
        pItem->m_pParent->m_pFirstChild = pItem->m_pNext;
    if (pItem->m_pNext)
        pItem->m_pNext->m_pPrev = pItem->m_pPrev;
    else if (pItem->m_pParent)
        pItem->m_pParent->m_pLastChild = pItem->m_pPrev;
    pItem->m_pPrev = pItem->m_pNext = nullptr;
}

BOOL CTreeListCtrl::DeleteItem(HTREEITEM hItem)
{
    CTreeListItem* pItem = ItemOf(hItem, TRUE);
    if (!pItem)
        return FALSE;
    if (pItem == &m_root) {
        RemoveRows(0, static_cast<int>(m_rows.size()));
        DestroyChildren(&m_root);
        m_pDropHilite = nullptr;
        return TRUE;
    }
    HideItem(hItem, TRUE);
    CTreeListItem* pParent = pItem->m_pParent;
    int nSiblings = 0;
    for (CTreeListItem* p = pParent->m_pFirstChild; p && nSiblings < 2; p = p->m_pNext)
        ++nSiblings;
    if (nSiblings < 2 && pParent->m_item.cChildren == 1)
        pParent->m_item.cChildren = 0;
    NMTREEVIEWA nm = {};
    nm.hdr.code = TVN_DELETEITEM;
    nm.itemOld = pItem->m_item;
    nm.itemOld.mask |= TVIF_HANDLE;
    nm.itemOld.pszText = nullptr; // the text goes with the item
    Unlink(pItem);
    DestroyChildren(pItem);
    if (pItem == m_pDropHilite)
        m_pDropHilite = nullptr;
    m_live.erase(pItem);
    delete pItem;
    Notify(&nm.hdr);
    return TRUE;
}

BOOL CTreeListCtrl::HideItem(HTREEITEM hItem, BOOL bHide)
{
    CTreeListItem* pItem = ItemOf(hItem, FALSE);
    if (!pItem)
        return FALSE;
    if (!pItem->m_bShown == !!bHide)
        return TRUE;
    if (m_nUpdating && m_hWnd) {
        // The rows are made again at the end; a selected row that goes is
        // news to the parent now, while its item is there.
        if (!bHide)
            pItem->m_bShown = TRUE;
        if (MustHaveRow(pItem)) {
            RowsGoStale();
            std::vector<CTreeListItem*> rows{pItem};
            if (pItem->m_bExpanded)
                CollectSubtreeRows(pItem, rows);
            for (CTreeListItem* p : rows) {
                if (!bHide) {
                    m_staleGone.erase(p);
                    continue;
                }
                m_staleGone.insert(p);
                if (p == m_pStaleFocus)
                    m_pStaleFocus = nullptr;
                if (p == m_pStaleMark)
                    m_pStaleMark = nullptr;
                if (m_staleSelected.erase(p))
                    NotifySelChanged(p, FALSE);
            }
        }
        pItem->m_bShown = !bHide;
        pItem->m_nRowHint = -1;
        return TRUE;
    }
    CRowWork work(this);
    CTreeListItem* pPrevSibling = pItem->m_pPrev;
    // The rows above whose tree lines change: only where the item's level
    // shows at all.
    CTreeListItem* pParent = pItem->m_pParent;
    CTreeListItem* pPrevRow = nullptr;
    if (pParent == &m_root || (pParent->m_bExpanded && MustHaveRow(pParent)))
        pPrevRow = ItemWithRowBefore(pItem);
    if (bHide) {
        const int nRow = RowOf(pItem);
        if (nRow >= 0)
            RemoveSubtreeRows(pItem, TRUE); // its descendants' rows come after it
        pItem->m_bShown = FALSE;
        pItem->m_nRowHint = -1;
    } else {
        pItem->m_bShown = TRUE;
        if (MustHaveRow(pItem)) {
            GiveRow(pItem);
            if (pItem->m_bExpanded)
                InsertSubtreeRows(pItem, RowOf(pItem) + 1);
        }
    }
    if (pPrevSibling && pPrevRow)
        RedrawItems(pPrevSibling->Handle(), pPrevRow->Handle());
    return TRUE;
}

// ---- Expansion ----

void CTreeListCtrl::ChangeExpansion(CTreeListItem* pItem, UINT nCode, BOOL bClimb)
{
    const BOOL bHadRow = RowOf(pItem) >= 0;
    switch (nCode) {
    case TVE_COLLAPSE:
        if (!pItem->m_bExpanded)
            return;
        pItem->m_bExpanded = FALSE;
        break;
    case TVE_EXPAND:
        if (pItem->m_bExpanded)
            return;
        pItem->m_bExpanded = TRUE;
        break;
    case TVE_TOGGLE:
        pItem->m_bExpanded = !pItem->m_bExpanded;
        break;
    case TVE_COLLAPSERESET:
        // The root has no row of its own, but its children's rows go too.
        if ((bHadRow || pItem == &m_root) && pItem->m_bExpanded)
            RemoveSubtreeRows(pItem);
        DestroyChildren(pItem);
        pItem->m_item.cChildren = 0;
        pItem->m_bExpanded = pItem->m_bExpandedOnce = FALSE;
        return;
    default:
        return;
    }
    if (pItem->m_bExpanded)
        pItem->m_bExpandedOnce = TRUE;
    if (!bHadRow && !pItem->m_bExpanded)
        return;
    if (bHadRow || pItem == &m_root) {
        if (pItem->m_bExpanded)
            InsertSubtreeRows(pItem, RowOf(pItem) + 1);
        else
            RemoveSubtreeRows(pItem);
    } else if (bClimb && pItem->m_pParent && pItem->m_pParent != &m_root && pItem->m_bShown) {
        // Expanded without a row: the collapsed ancestors open too, up to the
        // first one that shows, which then inserts the rows of both levels.
        ChangeExpansion(pItem->m_pParent, TVE_EXPAND, TRUE);
    }
}

BOOL CTreeListCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    CTreeListItem* pItem = ItemOf(hItem, TRUE);
    if (!pItem)
        return FALSE;
    LRESULT r = 0;
    NotifyItem(TVN_ITEMEXPANDINGA, pItem, nCode, FALSE, &r);
    if (r)
        return FALSE;
    {
        CRowWork work(this);
        ChangeExpansion(pItem, nCode, TRUE);
    }
    const int nRow = RowOf(pItem);
    if (nRow >= 0)
        CListCtrl::RedrawItems(nRow, nRow);
    NotifyItem(TVN_ITEMEXPANDEDA, pItem, nCode, FALSE);
    return TRUE;
}

void CTreeListCtrl::OpenAncestors(CTreeListItem* pItem, int* pTop)
{
    if (RowOf(pItem) >= 0)
        return;
    // The collapsed ancestors below the first that shows expanded.
    std::vector<CTreeListItem*> closed;
    for (CTreeListItem* p = pItem->m_pParent; p && p != &m_root; p = p->m_pParent) {
        if (p->m_bExpanded && RowOf(p) >= 0)
            break;
        if (!p->m_bExpanded)
            closed.push_back(p);
    }
    const BOOL bShifts = pTop && (GetStyle() & WS_VISIBLE) && !(m_dwExStyle & TLX_NOSCROLL);
    for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
        const size_t nBefore = m_rows.size();
        Expand((*it)->Handle(), TVE_EXPAND);
        // The rows come right after the opened item's row; at or above the
        // first row in view they scroll the list with them (see InsertRows).
        const int nCame = static_cast<int>(m_rows.size() - nBefore);
        if (bShifts && nCame > 0 && *pTop > 0 && RowOf(*it) + 1 <= *pTop)
            *pTop += nCame;
    }
}

BOOL CTreeListCtrl::EnsureVisible(HTREEITEM hItem)
{
    CTreeListItem* pItem = ItemOf(hItem, FALSE);
    if (!pItem)
        return FALSE;
    OpenAncestors(pItem, nullptr);
    const int nRow = RowOf(pItem);
    if (nRow >= 0)
        CListCtrl::EnsureVisible(nRow, FALSE);
    return TRUE;
}

// ---- Navigation ----

HTREEITEM CTreeListCtrl::GetNextItem(HTREEITEM hItem, UINT nCode)
{
    auto handle = [](CTreeListItem* p) { return p ? p->Handle() : nullptr; };
    CTreeListItem* pItem = ItemOf(hItem, TRUE);
    switch (nCode) {
    case TVGN_ROOT:
        return pItem && pItem != &m_root ? handle(pItem->m_pParent->m_pFirstChild) : nullptr;
    case TVGN_NEXT:
        return pItem ? handle(pItem->m_pNext) : nullptr;
    case TVGN_PREVIOUS:
        return pItem ? handle(pItem->m_pPrev) : nullptr;
    case TVGN_PARENT:
        return pItem && pItem != &m_root ? handle(pItem->m_pParent) : nullptr;
    case TVGN_CHILD:
        return pItem ? handle(pItem->m_pFirstChild) : nullptr;
    case TVGN_FIRSTVISIBLE: {
        const int nTop = GetTopIndex();
        return nTop >= 0 && nTop < CListCtrl::GetItemCount() ? handle(ItemOf(GetItemAtRow(nTop), FALSE)) : nullptr;
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        if (!pItem || pItem == &m_root)
            return nullptr;
        const int nRow = RowOf(pItem);
        if (nRow < 0)
            return nullptr;
        const int nOther = nCode == TVGN_NEXTVISIBLE ? nRow + 1 : nRow - 1;
        if (nOther < 0 || nOther >= CListCtrl::GetItemCount())
            return nullptr;
        RECT rcTop = {}, rcOther = {}, rcClient = {};
        ::GetClientRect(m_hWnd, &rcClient);
        CListCtrl::GetItemRect(GetTopIndex(), &rcTop, LVIR_BOUNDS);
        CListCtrl::GetItemRect(nOther, &rcOther, LVIR_BOUNDS);
        if (rcOther.bottom <= rcTop.top || rcOther.top >= rcClient.bottom)
            return nullptr;
        return GetItemAtRow(nOther);
    }
    case TVGN_DROPHILITE: {
        // One item at most carries the drop highlight.
        const int nFrom = pItem && pItem != &m_root ? RowOf(pItem) : -1;
        const int nRow = m_pDropHilite ? RowOf(m_pDropHilite) : -1;
        return nRow > nFrom ? GetItemAtRow(nRow) : nullptr;
    }
    case TVGN_CARET: {
        const int nRow = CListCtrl::GetNextItem(-1, LVNI_FOCUSED);
        if (nRow < 0 || !(CListCtrl::GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED))
            return nullptr;
        return GetItemAtRow(nRow);
    }
    case TLGN_FIRSTSELECTED: {
        const int nRow = CListCtrl::GetNextItem(-1, LVNI_SELECTED);
        return nRow >= 0 ? GetItemAtRow(nRow) : nullptr;
    }
    case TLGN_NEXTSELECTED: {
        const int nFrom = pItem && pItem != &m_root ? RowOf(pItem) : -1;
        const int nRow = CListCtrl::GetNextItem(nFrom, LVNI_SELECTED);
        return nRow >= 0 ? GetItemAtRow(nRow) : nullptr;
    }
    default:
        return nullptr;
    }
}

HTREEITEM CTreeListCtrl::GetChildItem(HTREEITEM hItem) { return GetNextItem(hItem, TVGN_CHILD); }
HTREEITEM CTreeListCtrl::GetNextSiblingItem(HTREEITEM hItem) { return GetNextItem(hItem, TVGN_NEXT); }
HTREEITEM CTreeListCtrl::GetPrevSiblingItem(HTREEITEM hItem) { return GetNextItem(hItem, TVGN_PREVIOUS); }
HTREEITEM CTreeListCtrl::GetParentItem(HTREEITEM hItem) { return GetNextItem(hItem, TVGN_PARENT); }

HTREEITEM CTreeListCtrl::GetItemAtRow(int nRow)
{
    if (nRow == -1)
        return m_root.Handle();
    if (!m_hWnd)
        return nullptr;
    FlushRows();
    CTreeListItem* p = RowItem(nRow);
    if (p)
        p->m_nRowHint = nRow;
    return p ? p->Handle() : nullptr;
}

int CTreeListCtrl::FindRow(HTREEITEM hItem)
{
    CTreeListItem* pItem = ItemOf(hItem, TRUE);
    return pItem ? RowOf(pItem) : -1;
}

BOOL CTreeListCtrl::RedrawItems(HTREEITEM hFirst, HTREEITEM hLast)
{
    const int nFirst = FindRow(hFirst), nLast = FindRow(hLast);
    if (nFirst < 0 || nLast < 0)
        return FALSE;
    return CListCtrl::RedrawItems(std::min(nFirst, nLast), std::max(nFirst, nLast));
}

// ---- Selection ----

BOOL CTreeListCtrl::Select(HTREEITEM hItem, UINT nCode)
{
    if (nCode != TVGN_CARET && nCode != TVGN_DROPHILITE)
        return FALSE;
    if (hItem == nullptr || hItem == TVI_ROOT || hItem == m_root.Handle()) {
        if (nCode == TVGN_CARET) {
            if (hItem != nullptr)
                return FALSE;
            for (int nRow = -1; (nRow = CListCtrl::GetNextItem(nRow, LVNI_SELECTED)) >= 0;)
                CListCtrl::SetItemState(nRow, 0, LVIS_SELECTED);
            return TRUE;
        }
        if (m_pDropHilite) {
            const int nRow = RowOf(m_pDropHilite);
            m_pDropHilite->m_item.state &= ~TVIS_DROPHILITED;
            m_pDropHilite = nullptr;
            if (nRow >= 0)
                CListCtrl::RedrawItems(nRow, nRow);
            UpdateWindow();
        }
        return hItem == nullptr;
    }
    if (!ItemOf(hItem, FALSE))
        return FALSE;
    if (nCode == TVGN_DROPHILITE)
        return SetItemState(hItem, TVIS_DROPHILITED, TVIS_DROPHILITED);
    const BOOL bFocus = FocusRow(FindRow(hItem));
    return SetItemState(hItem, TVIS_SELECTED, TVIS_SELECTED) && bFocus;
}

BOOL CTreeListCtrl::FocusRow(int nRow)
{
    // The list view may scroll the focused row into view; the rows stay where
    // they stood, as a tree view's do when its selection moves.
    const int nTop = GetTopIndex();
    const BOOL bFocus = nRow >= 0 && CListCtrl::SetItemState(nRow, LVIS_FOCUSED, LVIS_FOCUSED);
    const int nScrolled = GetTopIndex() - nTop;
    if (nScrolled != 0 && m_nRowHeight > 0)
        ::SendMessageA(m_hWnd, LVM_SCROLL, 0, -nScrolled * m_nRowHeight);
    return bFocus;
}

BOOL CTreeListCtrl::SelectItems(const std::vector<HTREEITEM>& items, BOOL bReveal)
{
    if (!m_hWnd)
        return FALSE;
    FlushRows();
    // Revealing each item in turn would bring one above the first row in
    // view to the top and one below the last row in view to the bottom: the
    // rows are scrolled once, to where that would leave them.
    const int nPage = std::max(1, GetCountPerPage());
    int nTop = GetTopIndex();
    std::vector<CTreeListItem*> chosen;
    chosen.reserve(items.size());
    for (HTREEITEM hItem : items) {
        CTreeListItem* pItem = ItemOf(hItem, FALSE);
        if (!pItem)
            continue;
        if (bReveal) {
            const size_t nBefore = m_rows.size();
            OpenAncestors(pItem, &nTop);
            // Rows came: the rows after them are found at their new places
            // at once, rather than by searches from the old ones.
            if (m_rows.size() != nBefore)
                for (size_t i = 0; i < m_rows.size(); ++i)
                    m_rows[i]->m_nRowHint = static_cast<int>(i);
        }
        const int nRow = RowOf(pItem);
        if (nRow < 0)
            continue;
        if (bReveal) {
            if (nRow < nTop)
                nTop = nRow;
            else if (nRow >= nTop + nPage)
                nTop = nRow - nPage + 1;
        }
        chosen.push_back(pItem);
    }
    // The last item takes the caret when it has a row; a single selection
    // keeps only the last item selected.
    CTreeListItem* pCaret = !chosen.empty() && chosen.back() == ItemOf(items.back(), FALSE) ? chosen.back() : nullptr;
    std::vector<int> rows;
    if (m_dwExStyle & TLX_MULTISELECT) {
        rows.reserve(chosen.size());
        for (CTreeListItem* p : chosen)
            rows.push_back(RowOf(p));
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    } else if (!chosen.empty()) {
        rows.push_back(RowOf(chosen.back()));
    }
    // The list view changes its rows, focus and scroll position while the
    // window counts as hidden (the focus may scroll the list there and back,
    // and each scroll would draw the scroll bar); many rows changing are not
    // even told to be drawn one by one. The rows in view are drawn after.
    const BOOL bVisible = (GetStyle() & WS_VISIBLE) != 0;
    const int nSelectedNow = static_cast<int>(::SendMessageA(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0));
    const BOOL bQuiet = nSelectedNow + static_cast<int>(rows.size()) > 2 * nPage;
    const int nFocusWas = CListCtrl::GetNextItem(-1, LVNI_FOCUSED);
    const int nTopWas = GetTopIndex();
    std::vector<int> changed;
    BOOL bRowByRow;
    {
        std::optional<CHiddenWork> hidden;
        if (bVisible)
            hidden.emplace(this);
        if (bQuiet)
            ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
        ++m_nMovingStates;
        bRowByRow = SetSelectedRows(rows, nSelectedNow, &changed);
        --m_nMovingStates;
        if (pCaret)
            FocusRow(RowOf(pCaret));
        const int nNow = GetTopIndex();
        if (bReveal && nTop != nNow && m_nRowHeight > 0)
            ::SendMessageA(m_hWnd, LVM_SCROLL, 0, (nTop - nNow) * m_nRowHeight);
        if (bQuiet)
            ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    }
    if (!bVisible)
        return TRUE;
    const int nTopNow = GetTopIndex();
    if (!bRowByRow || nTopNow != nTopWas) {
        InvalidateRowsFrom(0);
        return TRUE;
    }
    changed.push_back(nFocusWas);
    changed.push_back(CListCtrl::GetNextItem(-1, LVNI_FOCUSED));
    for (int nRow : changed)
        if (nRow >= nTopNow && nRow <= nTopNow + nPage)
            CListCtrl::RedrawItems(nRow, nRow);
    return TRUE;
}

BOOL CTreeListCtrl::SetSelectedRows(const std::vector<int>& rows, int nSelectedNow, std::vector<int>* pChanged)
{
    // From none: every row cleared in one message, then each row selected.
    // From all (a multiple selection only): every row selected in one
    // message, then the others cleared. From the rows selected now, when
    // they are few enough to list: only the rows that change.
    const size_t nCount = m_rows.size();
    const size_t nWanted = rows.size();
    const size_t nFromNone = 1 + nWanted;
    const size_t nFromAll = (m_dwExStyle & TLX_MULTISELECT) ? 1 + nCount - nWanted : nCount + nWanted + 2;
    const size_t nBest = std::min(nFromNone, nFromAll);
    if (static_cast<size_t>(nSelectedNow) < nBest) {
        const std::vector<int> now = TreeListSelectedFrom(*this, 0);
        std::vector<int> cleared, added;
        std::set_difference(now.begin(), now.end(), rows.begin(), rows.end(), std::back_inserter(cleared));
        std::set_difference(rows.begin(), rows.end(), now.begin(), now.end(), std::back_inserter(added));
        if (cleared.size() + added.size() <= nBest) {
            for (int nRow : cleared)
                CListCtrl::SetItemState(nRow, 0, LVIS_SELECTED);
            for (int nRow : added)
                CListCtrl::SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
            pChanged->insert(pChanged->end(), cleared.begin(), cleared.end());
            pChanged->insert(pChanged->end(), added.begin(), added.end());
            return TRUE;
        }
    }
    if (nFromNone <= nFromAll) {
        if (nSelectedNow > 0)
            CListCtrl::SetItemState(-1, 0, LVIS_SELECTED);
        for (int nRow : rows)
            CListCtrl::SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
        return FALSE;
    }
    CListCtrl::SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    int nNext = 0;
    for (size_t i = 0; i <= nWanted; ++i) {
        const int nEnd = i < nWanted ? rows[i] : static_cast<int>(nCount);
        for (int nRow = nNext; nRow < nEnd; ++nRow)
            CListCtrl::SetItemState(nRow, 0, LVIS_SELECTED);
        nNext = nEnd + 1;
    }
    return FALSE;
}

// ---- Item fields ----

BOOL CTreeListCtrl::GetItem(TVITEMA* pItem)
{
    CTreeListItem* p = pItem ? ItemOf(pItem->hItem, FALSE) : nullptr;
    if (!p)
        return FALSE;
    UINT nCallback = 0;
    if (pItem->mask & TVIF_TEXT) {
        if (p->IsCallbackText()) {
            nCallback |= TVIF_TEXT;
        } else if (pItem->pszText && pItem->cchTextMax > 0) {
            ::lstrcpynA(pItem->pszText, p->Text(), pItem->cchTextMax);
        }
    }
    if (pItem->mask & TVIF_IMAGE) {
        pItem->iImage = p->m_item.iImage;
        if (pItem->iImage == I_IMAGECALLBACK)
            nCallback |= TVIF_IMAGE;
    }
    if (pItem->mask & TVIF_SELECTEDIMAGE) {
        pItem->iSelectedImage = p->m_item.iSelectedImage;
        if (pItem->iSelectedImage == I_IMAGECALLBACK)
            nCallback |= TVIF_SELECTEDIMAGE;
    }
    if (pItem->mask & TVIF_PARAM)
        pItem->lParam = p->m_item.lParam;
    if (pItem->mask & TVIF_CHILDREN) {
        pItem->cChildren = p->m_item.cChildren;
        if (pItem->cChildren == I_CHILDRENCALLBACK)
            nCallback |= TVIF_CHILDREN;
    }
    if (pItem->mask & TVIF_STATE) {
        UINT state = p->m_item.state & ~(TVIS_SELECTED | 2u | TVIS_EXPANDED | TVIS_EXPANDEDONCE);
        const int nRow = RowOf(p);
        if (nRow >= 0) {
            const UINT lv = CListCtrl::GetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED);
            if (lv & LVIS_SELECTED)
                state |= TVIS_SELECTED;
            if (lv & LVIS_FOCUSED)
                state |= 2u;
        }
        if (p->m_bExpanded)
            state |= TVIS_EXPANDED;
        if (p->m_bExpandedOnce)
            state |= TVIS_EXPANDEDONCE;
        pItem->state = state & pItem->stateMask;
    }
    if (nCallback) {
        NMTVDISPINFOA nm = {};
        nm.hdr.code = TVN_GETDISPINFOA;
        nm.item = *pItem;
        nm.item.mask = nCallback | TVIF_HANDLE;
        nm.item.lParam = p->m_item.lParam;
        Notify(&nm.hdr);
        if (nCallback & TVIF_IMAGE)
            pItem->iImage = nm.item.iImage;
        if (nCallback & TVIF_SELECTEDIMAGE)
            pItem->iSelectedImage = nm.item.iSelectedImage;
        if (nCallback & TVIF_CHILDREN)
            pItem->cChildren = nm.item.cChildren;
        if ((nCallback & TVIF_TEXT) && nm.item.pszText && nm.item.pszText != pItem->pszText && pItem->pszText &&
            pItem->cchTextMax > 0)
            ::lstrcpynA(pItem->pszText, nm.item.pszText, pItem->cchTextMax);
    }
    return TRUE;
}

BOOL CTreeListCtrl::SetItem(TVITEMA* pItem)
{
    CTreeListItem* p = pItem ? ItemOf(pItem->hItem, FALSE) : nullptr;
    if (!p)
        return FALSE;
    UINT nCallback = 0;
    if (pItem->mask & TVIF_TEXT) {
        p->SetText(pItem->pszText);
        if (pItem->pszText == LPSTR_TEXTCALLBACK)
            nCallback |= TVIF_TEXT;
    }
    if (pItem->mask & TVIF_IMAGE) {
        p->m_item.iImage = pItem->iImage;
        if (pItem->iImage == I_IMAGECALLBACK)
            nCallback |= TVIF_IMAGE;
    }
    if (pItem->mask & TVIF_SELECTEDIMAGE) {
        p->m_item.iSelectedImage = pItem->iSelectedImage;
        if (pItem->iSelectedImage == I_IMAGECALLBACK)
            nCallback |= TVIF_SELECTEDIMAGE;
    }
    UINT newState = 0, stateMask = 0;
    if (pItem->mask & TVIF_STATE) {
        stateMask = pItem->stateMask;
        newState = pItem->state & stateMask;
        if (newState & TVIS_OVERLAYMASK)
            stateMask |= TVIS_OVERLAYMASK;
        p->m_item.state = (p->m_item.state & ~stateMask) | newState;
    }
    if (pItem->mask & TVIF_PARAM)
        p->m_item.lParam = pItem->lParam;
    if (pItem->mask & TVIF_CHILDREN) {
        p->m_item.cChildren = pItem->cChildren;
        if (pItem->cChildren == I_CHILDRENCALLBACK)
            nCallback |= TVIF_CHILDREN;
    }
    if (nCallback) {
        NMTVDISPINFOA nm = {};
        nm.hdr.code = TVN_SETDISPINFOA;
        nm.item = p->m_item;
        nm.item.mask = nCallback | TVIF_HANDLE;
        Notify(&nm.hdr);
    }
    BOOL bResult = TRUE;
    int nRow = -1;
    if (m_bRowsStale && !((pItem->mask & TVIF_STATE) && (stateMask & (TVIS_SELECTED | TVIS_DROPHILITED))))
        m_staleChanged.push_back(p); // drawn when the rows are made again
    else
        nRow = RowOf(p);
    if (nRow >= 0) {
        // The list view holds the row's selection; images and the other
        // states are painted from the item.
        if ((pItem->mask & TVIF_STATE) && (stateMask & TVIS_SELECTED))
            bResult = CListCtrl::SetItemState(nRow, newState & TVIS_SELECTED, LVIS_SELECTED);
        CListCtrl::RedrawItems(nRow, nRow);
    }
    if ((pItem->mask & TVIF_STATE) && (stateMask & TVIS_EXPANDED))
        Expand(p->Handle(), (newState & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE);
    if ((pItem->mask & TVIF_STATE) && (newState & TVIS_DROPHILITED) && nRow >= 0 && m_pDropHilite != p) {
        if (m_pDropHilite) {
            m_pDropHilite->m_item.state &= ~TVIS_DROPHILITED;
            const int nOld = RowOf(m_pDropHilite);
            if (nOld >= 0)
                CListCtrl::RedrawItems(nOld, nOld);
        }
        m_pDropHilite = p;
        UpdateWindow();
    }
    return bResult;
}

CString CTreeListCtrl::GetItemText(HTREEITEM hItem, int nColumn)
{
    CTreeListItem* p = ItemOf(hItem, FALSE);
    if (!p)
        return CString();
    if (nColumn == 0) {
        char buffer[300] = "";
        TVITEMA rec = {};
        rec.mask = TVIF_TEXT | TVIF_HANDLE;
        rec.hItem = hItem;
        rec.pszText = buffer;
        rec.cchTextMax = sizeof(buffer);
        GetItem(&rec);
        return CString(buffer);
    }
    CTreeListCell* pCell = p->FindCell(nColumn);
    return pCell ? pCell->strText : CString();
}

BOOL CTreeListCtrl::SetItemText(HTREEITEM hItem, LPCSTR lpszText, int nColumn)
{
    CTreeListItem* p = ItemOf(hItem, FALSE);
    if (!p || nColumn < 0)
        return FALSE;
    if (nColumn == 0) {
        TVITEMA rec = {};
        rec.mask = TVIF_TEXT | TVIF_HANDLE;
        rec.hItem = hItem;
        rec.pszText = const_cast<LPSTR>(lpszText);
        return SetItem(&rec);
    }
    return SetCellAttributes(hItem, nColumn, TLC_TEXT, lpszText, -1, nullptr, 0);
}

BOOL CTreeListCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage, int nColumn)
{
    if (nColumn == 0) {
        TVITEMA rec = {};
        rec.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
        rec.hItem = hItem;
        rec.iImage = nImage;
        rec.iSelectedImage = nSelectedImage;
        return SetItem(&rec);
    }
    return SetCellAttributes(hItem, nColumn, TLC_IMAGE, nullptr, nImage, nullptr, 0);
}

UINT CTreeListCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask)
{
    TVITEMA rec = {};
    rec.mask = TVIF_STATE | TVIF_HANDLE;
    rec.hItem = hItem;
    rec.stateMask = nStateMask;
    return GetItem(&rec) ? (rec.state & nStateMask) : 0;
}

BOOL CTreeListCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    TVITEMA rec = {};
    rec.mask = TVIF_STATE | TVIF_HANDLE;
    rec.hItem = hItem;
    rec.state = nState;
    rec.stateMask = nStateMask;
    return SetItem(&rec);
}

DWORD_PTR CTreeListCtrl::GetItemData(HTREEITEM hItem)
{
    TVITEMA rec = {};
    rec.mask = TVIF_PARAM | TVIF_HANDLE;
    rec.hItem = hItem;
    return GetItem(&rec) ? static_cast<DWORD_PTR>(rec.lParam) : 0;
}

BOOL CTreeListCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    TVITEMA rec = {};
    rec.mask = TVIF_PARAM | TVIF_HANDLE;
    rec.hItem = hItem;
    rec.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&rec);
}

BOOL CTreeListCtrl::SetCellAttributes(HTREEITEM hItem, int nColumn, UINT nFlags, LPCSTR lpszText, int nImage,
                                      CFont* pFont, COLORREF crText)
{
    CTreeListItem* p = ItemOf(hItem, FALSE);
    if (!p || nColumn < 1)
        return FALSE;
    CTreeListCell* pCell = p->GetCell(nColumn);
    pCell->nFlags |= nFlags;
    if (nFlags & TLC_TEXT)
        pCell->strText = lpszText ? lpszText : "";
    if (nFlags & TLC_IMAGE)
        pCell->nImage = nImage;
    if (nFlags & TLC_COLOR)
        pCell->crText = crText;
    if (nFlags & TLC_FONT) {
        pCell->font.DeleteObject();
        LOGFONTA lf = {};
        if (pFont && pFont->GetSafeHandle() && ::GetObjectA(pFont->GetSafeHandle(), sizeof(lf), &lf))
            pCell->font.CreateFontIndirect(&lf);
        if (!pCell->font.m_hObject)
            pCell->nFlags &= ~TLC_FONT;
    }
    const int nRow = RowOf(p);
    if (nRow >= 0)
        CListCtrl::RedrawItems(nRow, nRow);
    return TRUE;
}

CImageList* CTreeListCtrl::SetImageList(CImageList* pImageList, int nKind)
{
    // A list given again may have new pictures under the same handle.
    FreePictures();
    if (nKind == TVSIL_NORMAL)
        return CListCtrl::SetImageList(pImageList, LVSIL_SMALL);
    if (nKind == TVSIL_STATE)
        return CListCtrl::SetImageList(pImageList, LVSIL_STATE);
    return nullptr;
}

CImageList* CTreeListCtrl::GetImageList(int nKind)
{
    return nKind == TVSIL_NORMAL ? CListCtrl::GetImageList(LVSIL_SMALL) : nullptr;
}

// ---- Sorting ----

int CTreeListCtrl::ColumnText(CTreeListItem* pItem, int nColumn, CString* pOut)
{
    if (nColumn == 0) {
        *pOut = pItem->Text();
    } else {
        CTreeListCell* pCell = pItem->FindCell(nColumn);
        *pOut = pCell ? pCell->strText : CString();
    }
    return pOut->GetLength();
}

void CTreeListCtrl::SortLevel(CTreeListItem* pParent, int nColumn, BOOL bAscending, PFNTVCOMPARE pfnCompare,
                              LPARAM lParam, BOOL bRecurse)
{
    // Neighbour exchange, pass after pass: equal items never move.
    for (BOOL bSwapped = TRUE; bSwapped;) {
        bSwapped = FALSE;
        for (CTreeListItem* p = pParent->m_pFirstChild; p && p->m_pNext;) {
            CTreeListItem* q = p->m_pNext;
            int nResult;
            if (pfnCompare) {
                nResult = pfnCompare(p->m_item.lParam, q->m_item.lParam, lParam);
            } else {
                CString a, b;
                ColumnText(p, nColumn, &a);
                ColumnText(q, nColumn, &b);
                nResult = ::CompareStringA(LOCALE_USER_DEFAULT, 0, a, -1, b, -1) - CSTR_EQUAL;
            }
            if (!bAscending)
                nResult = -nResult;
            if (nResult > 0) {
                // Swap p and q.
                q->m_pPrev = p->m_pPrev;
                p->m_pNext = q->m_pNext;
                if (q->m_pNext)
                    q->m_pNext->m_pPrev = p;
                q->m_pNext = p;
                p->m_pPrev = q;
                if (q->m_pPrev)
                    q->m_pPrev->m_pNext = q;
                else
                    pParent->m_pFirstChild = q;
                bSwapped = TRUE;
            } else {
                p = q;
            }
        }
    }
    pParent->m_pLastChild = pParent->m_pFirstChild;
    while (pParent->m_pLastChild && pParent->m_pLastChild->m_pNext)
        pParent->m_pLastChild = pParent->m_pLastChild->m_pNext;
    if (bRecurse)
        for (CTreeListItem* p = pParent->m_pFirstChild; p; p = p->m_pNext)
            SortLevel(p, nColumn, bAscending, pfnCompare, lParam, TRUE);
}

BOOL CTreeListCtrl::SortChildren(HTREEITEM hItem, int nColumn, BOOL bAscending, PFNTVCOMPARE pfnCompare,
                                 LPARAM lParamSort)
{
    CTreeListItem* pItem = ItemOf(hItem, TRUE);
    if (!pItem)
        return TRUE;
    m_header.SetSortMark(nColumn, bAscending ? 1 : -1);
    CRowWork work(this);
    const BOOL bWasExpanded = pItem->m_bExpanded;
    if (bWasExpanded) {
        if (pItem == &m_root) {
            RemoveRows(0, static_cast<int>(m_rows.size()));
        } else if (RowOf(pItem) >= 0) {
            RemoveSubtreeRows(pItem);
        }
        pItem->m_bExpanded = FALSE;
    }
    SortLevel(pItem, nColumn, bAscending, pfnCompare, lParamSort, pItem == &m_root);
    if (bWasExpanded) {
        pItem->m_bExpanded = pItem->m_bExpandedOnce = TRUE;
        if (m_hWnd && (pItem == &m_root || MustHaveRow(pItem)))
            InsertSubtreeRows(pItem, pItem == &m_root ? 0 : RowOf(pItem) + 1);
    }
    return TRUE;
}
