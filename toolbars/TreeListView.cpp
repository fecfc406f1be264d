// The tree-list control's window: creation, painting, hit tests, and what it
// does with the user's mouse, keys and label edits.
#include <algorithm>

#include "framework/Brush.h"
#include "framework/ImageList.h"
#include "toolbars/TreeListCtrl.h"
#include "framework/Pen.h"

namespace {
// Four bits of an item's state hold the number of its state picture, counted from 1, with 0 for
// none. DrawRow shifts them down by 12 and takes one off: a state of 0x2000 gives 2, which is
// picture 1 of the state list.
const UINT kTreeListStateImageBits = 0xF000;

// The list-view style that the tree style and the extended flags make.
DWORD TreeListStyleFor(DWORD dwTreeStyle, DWORD dwExStyle)
{
    // Owner data: the control keeps the rows' items itself (see the header).
    DWORD s = LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_OWNERDATA;
    if (dwTreeStyle & TVS_EDITLABELS)
        s |= LVS_EDITLABELS;
    if (dwTreeStyle & TVS_SHOWSELALWAYS)
        s |= LVS_SHOWSELALWAYS;
    // This flag and the header flag below work the other way round from the rest: the list view
    // has styles for taking the feature away, so a missing TLX flag adds the style.
    // PreSubclassWindow undoes the same mapping and must change along with this one.
    if (!(dwExStyle & TLX_MULTISELECT))
        s |= LVS_SINGLESEL;
    if (!(dwExStyle & TLX_SHOWHEADER))
        s |= LVS_NOCOLUMNHEADER;
    if (dwExStyle & TLX_NOSCROLL)
        s |= LVS_NOSCROLL;
    if (dwExStyle & TLX_NOSORTHEADER)
        s |= LVS_NOSORTHEADER;
    if (dwExStyle & TLX_SHAREIMAGELISTS)
        s |= LVS_SHAREIMAGELISTS;
    return s;
}

// The halves go through short so that a point left of or above the window stays negative, as can
// happen while the mouse is captured. 0xFFFF becomes -1 and not 65535.
CPoint TreeListPoint(LPARAM lParam)
{
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// A null list gives {0, 0}. Callers add the width to their positions without asking first, so a
// control without pictures simply leaves no room for them.
SIZE TreeListImageSize(HIMAGELIST hList)
{
    int cx = 0, cy = 0;
    if (hList)
        ImageList_GetIconSize(hList, &cx, &cy);
    return {cx, cy};
}

// An opaque text output with no text paints the rectangle in the background colour, which saves
// making and deleting a brush for each cell. The old background colour is put back for the caller.
void TreeListFill(HDC hdc, const RECT& rc, COLORREF cr)
{
    const COLORREF old = ::SetBkColor(hdc, cr);
    ::ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(hdc, old);
}
} // namespace

// ---- Creation ----

BOOL CTreeListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwExStyle)
{
    // The low 16 bits of dwStyle are the tree's own styles, the high 16 bits the general window
    // styles such as WS_CHILD. Only the high half goes to the list view as it stands, since its
    // low half would be read there as unrelated LVS_ styles.
    m_dwTreeStyle = dwStyle & 0xFFFF;
    m_dwExStyle = dwExStyle;
    const DWORD dwList = TreeListStyleFor(m_dwTreeStyle, m_dwExStyle) | (dwStyle & 0xFFFF0000);
    if (!CListCtrl::Create(dwList, rect, pParentWnd, nID))
        return FALSE;
    const COLORREF crWindow = ::GetSysColor(COLOR_WINDOW);
    SetBkColor(crWindow);
    SetTextBkColor(crWindow);
    // A control without its pen or its column 0 cannot draw, so the window made above is destroyed
    // again and the caller sees one plain failure.
    if (!Initialise()) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

void CTreeListCtrl::PreSubclassWindow()
{
    // An existing list view: its style tells the tree style and the flags.
    // It must have been made an owner-data list (LVS_OWNERDATA cannot be
    // given to a list view after its creation): the rows live here.
    const DWORD s = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    // Only what has a counterpart among the list-view styles can be read back. Lines, buttons,
    // full-row selection and grid lines have none, so they start switched off here.
    m_dwTreeStyle = 0;
    m_dwExStyle = 0;
    if (s & LVS_EDITLABELS)
        m_dwTreeStyle |= TVS_EDITLABELS;
    if (s & LVS_SHOWSELALWAYS)
        m_dwTreeStyle |= TVS_SHOWSELALWAYS;
    if (!(s & LVS_SINGLESEL))
        m_dwExStyle |= TLX_MULTISELECT;
    if (!(s & LVS_NOCOLUMNHEADER))
        m_dwExStyle |= TLX_SHOWHEADER;
    if (s & LVS_NOSCROLL)
        m_dwExStyle |= TLX_NOSCROLL;
    if (s & LVS_NOSORTHEADER)
        m_dwExStyle |= TLX_NOSORTHEADER;
    if (s & LVS_SHAREIMAGELISTS)
        m_dwExStyle |= TLX_SHAREIMAGELISTS;
    Initialise();
}

// Sets up what a new and a taken-over window both need. Create and PreSubclassWindow both call it,
// and the flag makes a second call do nothing; WM_NCDESTROY clears the flag, so that a later
// window is set up afresh.
BOOL CTreeListCtrl::Initialise()
{
    if (m_bInitialised)
        return TRUE;
    LOGBRUSH lb = {BS_SOLID, ::GetSysColor(COLOR_BTNSHADOW), 0};
    // The alternating pen gives the dotted tree lines. Where it cannot be made, a solid pen of the
    // same colour takes its place, and only the failure of both stops the set-up.
    if (!m_dottedPen.CreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb) &&
        !m_dottedPen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)))
        return FALSE;
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    // Column 0 carries the tree itself: indentation, lines, button, pictures and the item's own
    // text. It must get index 0, so any other result counts as a failure. It starts as wide as the
    // client area.
    if (InsertColumn(0, "", LVCFMT_LEFT, rc.right - rc.left) != 0)
        return FALSE;
    SetTextBkColor(::GetSysColor(COLOR_WINDOW));
    if (HWND hHeader = ListView_GetHeader(m_hWnd))
        m_header.SubclassWindow(hHeader);
    m_bInitialised = TRUE;
    return TRUE;
}

// Without a header window the control counts as having one column, the tree column, so loops over
// the columns still draw and test it.
int CTreeListCtrl::GetColumnCount()
{
    HWND hHeader = ListView_GetHeader(m_hWnd);
    return hHeader ? Header_GetItemCount(hHeader) : 1;
}

// ---- Geometry ----

int CTreeListCtrl::GetIndentation(HTREEITEM hItem)
{
    CTreeListItem* p = ItemOf(hItem, FALSE);
    if (!p)
        return 0;
    // The outermost level gets room only if lines or buttons are on and TVS_LINESATROOT is set as
    // well. Where Depth gives 2, the result is 2 * Indent with those styles and 1 * Indent
    // without; a depth of 1 without them gives 0.
    int nLevels = Depth(p);
    if (!(m_dwTreeStyle & (TVS_HASLINES | TVS_HASBUTTONS)) || !(m_dwTreeStyle & TVS_LINESATROOT))
        --nLevels;
    return std::max(nLevels, 0) * Indent;
}

// The button sits in the middle of the last indentation step, just before the item's pictures. In
// a row from y 0 to 20 the side is 10 and the rectangle runs from cx - 5 to cx + 5 and from y 5 to
// 15. HitTest compares clicks with it.
CRect CTreeListCtrl::ButtonRect(CTreeListItem* pItem, const RECT& row)
{
    const int nEnd = row.left + GetIndentation(pItem->Handle());
    const int nSide = (row.bottom - row.top) / 2;
    const int cx = nEnd - Indent / 2 - 1, cy = (row.top + row.bottom) / 2;
    return CRect(cx - nSide / 2, cy - nSide / 2, cx - nSide / 2 + nSide, cy - nSide / 2 + nSide);
}

// Where the text of column 0 lies, after the indentation, the state picture (if the item has one)
// and the normal picture. HitTest, GetItemRect and the label edit all build on it, so its offsets
// must stay in step with those DrawRow uses.
CRect CTreeListCtrl::TextRect(CTreeListItem* pItem, const RECT& row)
{
    int x = row.left + GetIndentation(pItem->Handle());
    const SIZE state = TreeListImageSize(ListView_GetImageList(m_hWnd, LVSIL_STATE));
    if (state.cx && (pItem->m_item.state & kTreeListStateImageBits))
        x += state.cx;
    const SIZE image = TreeListImageSize(ListView_GetImageList(m_hWnd, LVSIL_SMALL));
    x += image.cx;
    const int nColumn0 = GetColumnWidth(0);
    CString strText = GetItemText(pItem->Handle(), 0);
    int nWidth = 0;
    const ClientAreaDC dc(m_hWnd);
    if (HDC hdc = dc.hdc) {
        HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
        SIZE sz = {};
        ::GetTextExtentPoint32A(hdc, strText, strText.GetLength(), &sz);
        // The 4 pixels are the margins of 2 that DrawRow leaves on both sides of a text.
        nWidth = sz.cx + 4;
        ::SelectObject(hdc, hOld);
    }
    // The text ends at the column's right edge at the latest. With a column of 100, a start 60
    // into the row and a text of 74, the width is 40; if the indentation already passes the
    // column, it is 0 and not negative.
    nWidth = std::min(nWidth, std::max<int>(0, row.left + nColumn0 - x));
    return CRect(x, row.top, x + nWidth, row.bottom);
}

BOOL CTreeListCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly)
{
    CTreeListItem* p = ItemOf(hItem, FALSE);
    const int nRow = p ? RowOf(p) : -1;
    // An item that has no row at the moment, or a null result pointer, fails and leaves the
    // caller's rectangle alone.
    if (nRow < 0 || !lpRect)
        return FALSE;
    CRect row;
    CListCtrl::GetItemRect(nRow, &row, LVIR_BOUNDS);
    *lpRect = bTextOnly ? TextRect(p, row) : row;
    return TRUE;
}

int CTreeListCtrl::HitTest(CPoint pt, UINT* pFlags)
{
    LVHITTESTINFO info = {};
    info.pt = pt;
    // Pending changes are brought into the rows first. Otherwise the row number the list view
    // finds could belong to another item than the one on that row now.
    FlushRows();
    const int nRow = CListCtrl::HitTest(&info);
    UINT nFlags;
    if (nRow >= 0) {
        CTreeListItem* p = RowItem(nRow);
        if (!p)
            return -1;
        CRect row;
        CListCtrl::GetItemRect(nRow, &row, LVIR_BOUNDS);
        nFlags = TVHT_ONITEM;
        const CRect text = TextRect(p, row);
        const SIZE image = TreeListImageSize(ListView_GetImageList(m_hWnd, LVSIL_SMALL));
        const SIZE state = TreeListImageSize(ListView_GetImageList(m_hWnd, LVSIL_STATE));
        // The state picture counts only if the list exists and this item uses it, the same test as
        // in TextRect. The icon area is then measured back from the text's left edge, so the two
        // rectangles touch.
        const int nImages = image.cx + ((state.cx && (p->m_item.state & kTreeListStateImageBits)) ? state.cx : 0);
        const CRect icons(text.left - nImages, row.top, text.left, row.bottom);
        // The order of the tests decides: text and pictures come before the button, and what is
        // left of the row counts as lying to its right. OnLButton looks for TVHT_ONITEMBUTTON to
        // tell a click on the button from one on the item.
        if (!row.PtInRect(pt))
            nFlags = TVHT_NOWHERE;
        else if (text.PtInRect(pt) || icons.PtInRect(pt))
            nFlags = TVHT_ONITEM;
        else if ((m_dwTreeStyle & TVS_HASBUTTONS) && ButtonRect(p, row).PtInRect(pt))
            nFlags = TVHT_ONITEM | TVHT_ONITEMBUTTON;
        else
            nFlags = TVHT_ONITEM | TVHT_TORIGHT;
    } else if (info.flags & LVHT_ABOVE) {
        nFlags = TVHT_ABOVE;
    } else if (info.flags & LVHT_BELOW) {
        nFlags = TVHT_BELOW;
    } else if (info.flags & LVHT_TOLEFT) {
        nFlags = TVHT_TOLEFT;
    } else if (info.flags & LVHT_TORIGHT) {
        nFlags = TVHT_TORIGHT;
    } else {
        nFlags = TVHT_NOWHERE;
    }
    // The flags are optional; a caller that needs only the row may pass null.
    if (pFlags)
        *pFlags = nFlags;
    return nRow;
}

void CTreeListCtrl::AutoSizeColumn(int nColumn)
{
    // The header's double-click passes the column its hit test found, so the number is checked
    // here, negative values included.
    if (nColumn < 0 || nColumn >= GetColumnCount())
        return;
    int nWidest = 0;
    const ClientAreaDC dc(m_hWnd);
    const HDC hdc = dc.hdc;
    HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    const SIZE image = TreeListImageSize(ListView_GetImageList(m_hWnd, LVSIL_SMALL));
    const SIZE state = TreeListImageSize(ListView_GetImageList(m_hWnd, LVSIL_STATE));
    // Each current row is measured just as DrawRow lays it out: in column 0 with indentation and
    // both pictures, elsewhere with the cell's picture and its own font. An item without a cell in
    // the column counts as width 0.
    for (CTreeListItem* p : m_rows) {
        CString strText;
        int nWidth = 0;
        HGDIOBJ hCellOld = nullptr;
        if (nColumn == 0) {
            nWidth = GetIndentation(p->Handle()) + image.cx;
            if (state.cx && (p->m_item.state & kTreeListStateImageBits))
                nWidth += state.cx;
            strText = GetItemText(p->Handle(), 0);
        } else if (CTreeListCell* pCell = p->FindCell(nColumn)) {
            if (pCell->nFlags & TLC_IMAGE)
                nWidth = image.cx;
            strText = pCell->strText;
            if (pCell->font.m_hObject)
                hCellOld = ::SelectObject(hdc, pCell->font);
        }
        SIZE sz = {};
        ::GetTextExtentPoint32A(hdc, strText, strText.GetLength(), &sz);
        // The control's font goes back before the next row, which may have no font of its own and
        // would otherwise be measured in this one.
        if (hCellOld)
            ::SelectObject(hdc, hCellOld);
        nWidest = std::max(nWidest, nWidth + static_cast<int>(sz.cx));
    }
    ::SelectObject(hdc, hOld);
    // The 4 pixels are the text margins of DrawRow. A widest text of 50 gives a column of 54, and
    // DrawRow's measuring rectangle, 2 smaller on each side, is again 50, so the text is not
    // shortened.
    SetColumnWidth(nColumn, nWidest + 4);
}

// ---- Painting ----

void CTreeListCtrl::FreePictures()
{
    m_pictures.reset();
    m_hPictureList = nullptr;
    m_pictureDrawn.clear();
}

// Draws through a strip that holds the list's pictures side by side, already on the background
// colour. Each picture is put on the strip when first asked for and afterwards only copied, which
// is cheaper than a transparent draw for each row.
void CTreeListCtrl::DrawPicture(HDC hdc, HIMAGELIST hList, int nImage, int x, int y, COLORREF crBack)
{
    const int nCount = ImageList_GetImageCount(hList);
    const SIZE size = TreeListImageSize(hList);
    // This also keeps the index into m_pictureDrawn within its range and stops an empty list from
    // asking for a bitmap of no size.
    if (nImage < 0 || nImage >= nCount || size.cx <= 0 || size.cy <= 0)
        return;
    // The strip is good for one list, one background, one count and one size; a change in any of
    // them starts a new one. A picture exchanged inside the same list changes none of these, so
    // its old drawing stays until FreePictures is called.
    if (hList != m_hPictureList || crBack != m_crPictureBack || nCount != m_nPictureCount ||
        size.cx != m_pictureSize.cx || size.cy != m_pictureSize.cy || !m_pictures) {
        FreePictures();
        m_pictures = std::make_unique<MemoryBitmap>(size.cx * nCount, size.cy, hdc);
        // Without the bitmap the picture is drawn straight to the target. The strip is dropped, so
        // the next call tries again.
        if (!*m_pictures) {
            FreePictures();
            ImageList_Draw(hList, nImage, hdc, x, y, ILD_TRANSPARENT);
            return;
        }
        const RECT all = {0, 0, size.cx * nCount, size.cy};
        TreeListFill(m_pictures->GetDC(), all, crBack);
        m_hPictureList = hList;
        m_crPictureBack = crBack;
        m_nPictureCount = nCount;
        m_pictureSize = size;
        m_pictureDrawn.assign(static_cast<size_t>(nCount), false);
    }
    if (!m_pictureDrawn[static_cast<size_t>(nImage)]) {
        // Picture n lies n widths from the left: with pictures 16 wide, picture 3 starts at 48.
        // The copy below reads from the same place.
        ImageList_Draw(hList, nImage, m_pictures->GetDC(), nImage * size.cx, 0, ILD_TRANSPARENT);
        m_pictureDrawn[static_cast<size_t>(nImage)] = true;
    }
    ::BitBlt(hdc, x, y, size.cx, size.cy, m_pictures->GetDC(), nImage * size.cx, 0, SRCCOPY);
}

// Draws in the indentation of column 0. DrawRow has filled that area with crBack beforehand,
// because lines and button paint only their own pixels.
void CTreeListCtrl::DrawLinesAndButton(HDC hdc, CTreeListItem* pItem, const RECT& row, int nRow, COLORREF crBack)
{
    const int nEnd = row.left + GetIndentation(pItem->Handle());
    // An item without indentation has no room for lines or a button.
    if (nEnd <= row.left)
        return;
    const int cy = (row.top + row.bottom) / 2;
    if (m_dwTreeStyle & TVS_HASLINES) {
        HGDIOBJ hOld = ::SelectObject(hdc, m_dottedPen);
        int x = nEnd - Indent / 2 - 1;
        // Hidden siblings do not count: the line goes on down past this row only if a later
        // sibling is shown.
        BOOL bLastShown = TRUE;
        for (CTreeListItem* p = pItem->m_pNext; p; p = p->m_pNext)
            if (p->m_bShown) {
                bLastShown = FALSE;
                break;
            }
        // The first row has nothing above it to join, so its vertical line runs only between the
        // centre and the bottom edge. LineTo leaves out its end point; the horizontal line drawn
        // next starts in the corner and fills it.
        if (nRow == 0) {
            ::MoveToEx(hdc, x, row.bottom, nullptr);
            ::LineTo(hdc, x, cy);
        } else {
            ::MoveToEx(hdc, x, row.top, nullptr);
            ::LineTo(hdc, x, bLastShown ? cy : row.bottom);
        }
        ::MoveToEx(hdc, x, cy, nullptr);
        ::LineTo(hdc, nEnd, cy);
        // One step to the left for each ancestor. Where an ancestor has a shown sibling further
        // down, its line passes through the whole height of this row on the way there. Where the
        // root level has no room of its own, x falls left of the row and the loop ends.
        for (CTreeListItem* pAnc = pItem->m_pParent; pAnc && pAnc != &m_root; pAnc = pAnc->m_pParent) {
            x -= Indent;
            if (x < row.left)
                break;
            for (CTreeListItem* p = pAnc->m_pNext; p; p = p->m_pNext)
                if (p->m_bShown) {
                    ::MoveToEx(hdc, x, row.top, nullptr);
                    ::LineTo(hdc, x, row.bottom);
                    break;
                }
        }
        ::SelectObject(hdc, hOld);
    }
    // A positive cChildren is enough by itself, so an item can show a button before its children
    // have been inserted. Otherwise at least one shown child is needed; hidden children alone give
    // no button.
    const BOOL bHasChildren = pItem->m_item.cChildren > 0 || [&] {
        for (CTreeListItem* p = pItem->m_pFirstChild; p; p = p->m_pNext)
            if (p->m_bShown)
                return TRUE;
        return FALSE;
    }();
    if ((m_dwTreeStyle & TVS_HASBUTTONS) && bHasChildren) {
        const int nSide = std::max<int>((row.bottom - row.top) / 2, 9);
        const int cx = nEnd - Indent / 2 - 1;
        const RECT box = {cx - nSide / 2, cy - nSide / 2, cx - nSide / 2 + nSide, cy - nSide / 2 + nSide};
        CPen frame, bar;
        frame.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
        bar.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
        // Declared after frame and bar, and so destroyed before them: the device context can let
        // go of the pens before they are deleted. The brush below gets its own block for the same
        // reason.
        const SelectedObject pen(hdc, frame);
        {
            CBrush face;
            face.CreateSolidBrush(crBack);
            const SelectedObject brush(hdc, face);
            ::Rectangle(hdc, box.left, box.top, box.right, box.bottom);
        }
        ::SelectObject(hdc, bar);
        // The marks stay 2 pixels inside the frame. An expanded item gets the horizontal bar
        // alone, a minus; a collapsed one also gets the vertical bar, which makes it a plus.
        const int my = (box.top + box.bottom) / 2, mx = (box.left + box.right) / 2;
        ::MoveToEx(hdc, box.left + 2, my, nullptr);
        ::LineTo(hdc, box.right - 2, my);
        if (!pItem->m_bExpanded) {
            ::MoveToEx(hdc, mx, box.top + 2, nullptr);
            ::LineTo(hdc, mx, box.bottom - 2);
        }
    }
}

void CTreeListCtrl::DrawRow(const DRAWITEMSTRUCT* pDraw)
{
    // A request about the focus alone is passed over; drawing happens for the entire row or for a
    // change of selection.
    if (!(pDraw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    const int nRow = static_cast<int>(pDraw->itemID);
    CTreeListItem* pItem = RowItem(nRow);
    if (!pItem)
        return;
    HDC hdc = pDraw->hDC;
    // The row's bounds, which the hit tests use too (the rectangle handed in
    // may start a margin further right).
    RECT row = pDraw->rcItem;
    CListCtrl::GetItemRect(nRow, &row, LVIR_BOUNDS);
    const BOOL bFocus = ::GetFocus() == m_hWnd;
    const UINT lvState = CListCtrl::GetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED);
    // A selected row looks selected only while the control has the focus or TVS_SHOWSELALWAYS is
    // set. That is why OnChildNotify redraws the selected rows when the focus comes or goes. A
    // drop target is highlighted under the same condition.
    const BOOL bHighlight = (bFocus || (m_dwTreeStyle & TVS_SHOWSELALWAYS)) &&
                            ((lvState & LVIS_SELECTED) || (pItem->m_item.state & TVIS_DROPHILITED));
    const BOOL bFullRow = (m_dwExStyle & TLX_FULLROWSELECT) != 0;
    const COLORREF crBack = ::IsWindowEnabled(m_hWnd) ? GetTextBkColor() : ::GetSysColor(COLOR_BTNFACE);
    const COLORREF crHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const int nIndent = GetIndentation(pItem->Handle());

    RECT clip = {};
    ::GetClipBox(hdc, &clip);
    const RECT indentRect = {row.left, row.top, row.left + nIndent, row.bottom};
    TreeListFill(hdc, indentRect, crBack);
    DrawLinesAndButton(hdc, pItem, row, nRow, crBack);

    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ hOldFont = ::SelectObject(hdc, hFont);
    const int nOldMode = ::SetBkMode(hdc, TRANSPARENT);
    HIMAGELIST hImages = ListView_GetImageList(m_hWnd, LVSIL_SMALL);
    HIMAGELIST hStates = ListView_GetImageList(m_hWnd, LVSIL_STATE);
    const SIZE image = TreeListImageSize(hImages);
    const SIZE state = TreeListImageSize(hStates);
    HWND hHeader = ListView_GetHeader(m_hWnd);
    const int nColumns = GetColumnCount();
    RECT textBox0 = {};
    int x = row.left;
    for (int nCol = 0; nCol < nColumns; ++nCol) {
        // Columns in the order the header shows them.
        int nIndex = nCol;
        // nCol is the place on the screen and nIndex the column shown there. x adds up the widths
        // in screen order, while text, cell and format are looked up by nIndex. If the order
        // cannot be had, the columns are drawn by number.
        if (hHeader) {
            std::vector<int> order(static_cast<size_t>(nColumns));
            if (Header_GetOrderArray(hHeader, nColumns, order.data()))
                nIndex = order[static_cast<size_t>(nCol)];
        }
        const int nWidth = GetColumnWidth(nIndex);
        RECT cell = {x, row.top, x + nWidth, row.bottom};
        x += nWidth;
        // The tree column's cell starts after the indentation, but never beyond its own right
        // edge. A column of 30 with an indentation of 40 becomes empty, and the next test skips
        // it.
        if (nIndex == 0)
            cell.left = std::min<LONG>(cell.right, row.left + nIndent);
        // Columns outside the area to be painted are skipped only after x has moved on, so those
        // after them keep their places.
        if (cell.right <= clip.left || cell.left >= clip.right || cell.right <= cell.left)
            continue;
        const BOOL bCellHighlight = bHighlight && (nIndex == 0 || bFullRow);
        CTreeListCell* pCell = nIndex ? pItem->FindCell(nIndex) : nullptr;
        TreeListFill(hdc, cell, bHighlight && bFullRow ? crHighlight : crBack);
        // Images.
        if (nIndex == 0) {
            const UINT nStateImage = (pItem->m_item.state & kTreeListStateImageBits) >> 12;
            if (hStates && nStateImage) {
                RECT box = {cell.left, cell.top, cell.left + state.cx, cell.bottom};
                // The pictures of column 0 stand on the plain background even in a highlighted
                // row. DrawPicture relies on this, since its strip holds pictures on a single
                // colour.
                TreeListFill(hdc, box, crBack);
                ImageList_Draw(hStates, static_cast<int>(nStateImage) - 1, hdc, box.left,
                               box.top + std::max<LONG>(0, (row.bottom - row.top - state.cy) / 2), ILD_TRANSPARENT);
                cell.left += state.cx;
            }
            if (hImages) {
                // A selected item may show another picture. A negative number draws nothing, but
                // the width is still taken off below, so the texts of all items of a level stay
                // aligned.
                int nImage = (lvState & LVIS_SELECTED) ? pItem->m_item.iSelectedImage : pItem->m_item.iImage;
                RECT box = {cell.left, cell.top, cell.left + image.cx, cell.bottom};
                TreeListFill(hdc, box, crBack);
                if (nImage >= 0)
                    DrawPicture(hdc, hImages, nImage, box.left,
                                box.top + std::max<LONG>(0, (row.bottom - row.top - image.cy) / 2), crBack);
                cell.left += image.cx;
            }
        } else if (pCell && (pCell->nFlags & TLC_IMAGE) && hImages) {
            RECT box = {cell.left, cell.top, cell.left + image.cx, cell.bottom};
            const BOOL bBlend = bHighlight && bFullRow;
            TreeListFill(hdc, box, bBlend ? crHighlight : crBack);
            ImageList_Draw(hImages, pCell->nImage, hdc, box.left,
                           box.top + std::max<LONG>(0, (row.bottom - row.top - image.cy) / 2),
                           bBlend ? ILD_BLEND25 : ILD_TRANSPARENT);
            cell.left += image.cx;
        }
        // The pictures may have used up the cell; then there is no room left for text.
        if (cell.right <= cell.left)
            continue;
        // Text.
        CString strText = nIndex == 0 ? GetItemText(pItem->Handle(), 0) : (pCell ? pCell->strText : CString());
        COLORREF crText = GetTextColor(), crTextBack = crBack;
        if (bCellHighlight) {
            crText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            crTextBack = crHighlight;
        } else if (pCell && (pCell->nFlags & TLC_COLOR)) {
            crText = pCell->crText;
        }
        // With full-row selection the highlight laid down earlier stays. In the other cases the
        // cell returns to the plain background and only the box around the text is coloured.
        if (!(bHighlight && bFullRow))
            TreeListFill(hdc, cell, crBack);
        HGDIOBJ hCellFontOld = nullptr;
        if (pCell && pCell->font.m_hObject)
            hCellFontOld = ::SelectObject(hdc, pCell->font);
        RECT measure = {cell.left + 2, cell.top, cell.right - 2, cell.bottom};
        ::DrawTextA(hdc, strText, strText.GetLength(), &measure,
                    DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The text's width with a margin of 2 on both sides, the same 4 pixels that TextRect and
        // AutoSizeColumn add.
        const int nTextWidth = static_cast<int>(measure.right - measure.left) + 4;
        LVCOLUMNA lvc = {};
        lvc.mask = LVCF_FMT;
        GetColumn(nIndex, &lvc);
        RECT box = {cell.left, cell.top, cell.left + nTextWidth, cell.bottom};
        // The box moves by the free space, or by half of it. In a cell from 100 to 200 with a box
        // 40 wide, right alignment moves it by 60 to 160..200 and centring by 30 to 130..170. The
        // intersection then cuts off what sticks out of the cell.
        if ((lvc.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
            ::OffsetRect(&box, (cell.right - cell.left) - nTextWidth, 0);
        else if ((lvc.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
            ::OffsetRect(&box, ((cell.right - cell.left) - nTextWidth) / 2, 0);
        ::IntersectRect(&box, &box, &cell);
        TreeListFill(hdc, box, crTextBack);
        RECT textRect = {box.left + 2, box.top, box.right - 2, box.bottom};
        const COLORREF crOld = ::SetTextColor(hdc, crText);
        // A text that fits is not cut at its measured width: a last letter
        // whose stroke reaches past its advance ("d") lost that stroke and
        // read as another letter ("c"). Its box leaves room for it.
        const bool bFits = box.right - box.left == nTextWidth;
        ::DrawTextA(hdc, strText, strText.GetLength(), &textRect,
                    DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_VCENTER | (bFits ? DT_NOCLIP : 0));
        ::SetTextColor(hdc, crOld);
        if (hCellFontOld)
            ::SelectObject(hdc, hCellFontOld);
        if (nIndex == 0) {
            // Kept beyond the loop, because the focus frame of a full-row selection starts at the
            // text of column 0, wherever the header shows that column.
            textBox0 = box;
            if ((lvState & LVIS_FOCUSED) && bFocus && !bFullRow)
                ::DrawFocusRect(hdc, &box);
        }
        if (m_dwExStyle & TLX_VGRIDLINES) {
            ::MoveToEx(hdc, cell.right - 1, row.top, nullptr);
            ::LineTo(hdc, cell.right - 1, row.bottom);
        }
    }
    if (m_dwExStyle & TLX_HGRIDLINES) {
        ::MoveToEx(hdc, (m_dwExStyle & TLX_GRIDFROMLEFT) ? 0 : row.left + nIndent, row.bottom - 1, nullptr);
        ::LineTo(hdc, x, row.bottom - 1);
    }
    // Drawn after the last column, once x has reached the right edge of them all, so that no later
    // cell paints over the frame.
    if (bFullRow && (lvState & LVIS_FOCUSED) && bFocus) {
        RECT focus = {textBox0.left, row.top, x, row.bottom};
        ::DrawFocusRect(hdc, &focus);
    }
    ::SetBkMode(hdc, nOldMode);
    ::SelectObject(hdc, hOldFont);
}

// ---- Header ----

void CTreeListHeader::SetSortMark(int nColumn, int nDirection)
{
    // The old column is remembered because its mark has to go too. A negative nColumn removes the
    // mark altogether and sets the direction to 0.
    const int nOld = m_nSortColumn;
    m_nSortColumn = nColumn;
    m_nSortDirection = nColumn < 0 ? 0 : nDirection;
    if (!m_hWnd)
        return;
    HDITEMA item = {};
    item.mask = HDI_FORMAT;
    if (nOld >= 0 && nOld != nColumn && Header_GetItem(m_hWnd, nOld, &item)) {
        item.fmt = (item.fmt & ~HDF_OWNERDRAW) | HDF_STRING;
        Header_SetItem(m_hWnd, nOld, &item);
    }
    if (nColumn >= 0 && Header_GetItem(m_hWnd, nColumn, &item)) {
        // Only the marked column is owner-drawn. That style makes the header send WM_DRAWITEM for
        // it, which OnChildNotify hands to DrawSortedItem; the other columns go back to HDF_STRING
        // and the header draws them itself.
        if (m_nSortDirection != 0)
            item.fmt |= HDF_OWNERDRAW;
        else
            item.fmt = (item.fmt & ~HDF_OWNERDRAW) | HDF_STRING;
        Header_SetItem(m_hWnd, nColumn, &item);
    }
    Invalidate();
}

BOOL CTreeListHeader::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawSortedItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

void CTreeListHeader::DrawSortedItem(const DRAWITEMSTRUCT* pDraw)
{
    HDC hdc = pDraw->hDC;
    const CRect rc(pDraw->rcItem);
    char szText[260] = "";
    HDITEMA item = {};
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = szText;
    item.cchTextMax = sizeof(szText);
    Header_GetItem(m_hWnd, static_cast<int>(pDraw->itemID), &item);

    // The saved state puts clip, font, colours and background mode back in one go at the end.
    const int nSaved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
    ::FillRect(hdc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    if (HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)))
        ::SelectObject(hdc, hFont);
    SIZE space = {0, 0};
    ::GetTextExtentPoint32A(hdc, " ", 1, &space);
    // Distances are counted in widths of a space, so they grow with the font. With w = 4 and an
    // item of 100 by 20, the text runs from 8 to 68 (to 92 without a mark), and the triangle lies
    // between x 80 and 88, y 8 and 12.
    const int w = space.cx;
    const bool bSorted = static_cast<int>(pDraw->itemID) == m_nSortColumn && m_nSortDirection != 0;
    CRect text(rc.left + 2 * w, rc.top, rc.right - 2 * w - (bSorted ? 6 * w : 0), rc.bottom);
    // A pressed header item shifts its text, as a pushed button does.
    if (pDraw->itemState & ODS_SELECTED)
        text.OffsetRect(1, 2);
    UINT nFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX;
    if ((item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER)
        nFormat |= DT_CENTER;
    else if ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT)
        nFormat |= DT_RIGHT;
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextA(hdc, szText, -1, &text, nFormat);

    if (bSorted) {
        // A triangle of 1-pixel lines; its right-hand edge (and the base of
        // the upward one) in the highlight colour, the others in the shadow.
        CPen highlight(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
        auto line = [hdc](CPen& pen, int x0, int y0, int x1, int y1) {
            HGDIOBJ hOld = ::SelectObject(hdc, pen.m_hObject);
            ::MoveToEx(hdc, x0, y0, nullptr);
            ::LineTo(hdc, x1, y1);
            ::SelectObject(hdc, hOld);
        };
        const int r = rc.right, top = rc.top + 2 * w, bottom = rc.bottom - 2 * w;
        // A positive direction points the triangle up, a negative one points it down. WindowProc
        // passes ascending order for direction 1.
        if (m_nSortDirection > 0) {
            line(shadow, r - 5 * w, bottom, r - 4 * w, top);
            line(highlight, r - 4 * w, top, r - 3 * w, bottom);
            line(highlight, r - 3 * w, bottom, r - 5 * w, bottom);
        } else {
            line(shadow, r - 3 * w, top, r - 5 * w, top);
            line(shadow, r - 5 * w, top, r - 4 * w, bottom);
            line(highlight, r - 4 * w, bottom, r - 3 * w, top);
        }
    }
    ::RestoreDC(hdc, nSaved);
}

LRESULT CTreeListHeader::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) {
        // The focus goes to the tree at the press. The release sorts only if it is still there, so
        // a press after which the focus has moved elsewhere does nothing.
        if (m_pTree)
            m_pTree->SetFocus();
        m_bPressed = TRUE;
    }
    if (message == WM_LBUTTONDBLCLK && m_pTree) {
        HDHITTESTINFO hit = {};
        hit.pt = TreeListPoint(lParam);
        ::SendMessageA(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        // A double-click on a divider fits the column to its contents. Returning here keeps the
        // message from the header's own handling.
        if (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
            m_pTree->AutoSizeColumn(hit.iItem);
            return 0;
        }
    }
    // The header handles the release before any sorting, so its pressed state and a finished drag
    // or resize are settled by then.
    const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_LBUTTONUP && m_pTree) {
        const DWORD ex = m_pTree->GetExtendedFlags();
        if (m_bPressed && ::GetFocus() == m_pTree->m_hWnd && (ex & TLX_SHOWHEADER) && !(ex & TLX_NOSORTHEADER)) {
            HDHITTESTINFO hit = {};
            hit.pt = TreeListPoint(lParam);
            ::SendMessageA(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            // Dividers are left out, since a release there ends a resize and is no click on the
            // column.
            if ((hit.flags & HHT_ONHEADER) && !(hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) && hit.iItem >= 0) {
                // A new column starts with direction 1. The same column turns round: 1 gives -1,
                // -1 gives 1, and an unset direction of 0 counts as -1 and so gives 1.
                const int nDirection = hit.iItem == m_nSortColumn ? -(m_nSortDirection ? m_nSortDirection : -1) : 1;
                m_pTree->SortChildren(TVI_ROOT, hit.iItem, nDirection == 1, nullptr, 0);
            }
        }
        m_bPressed = FALSE;
    }
    return r;
}

// ---- In-place edit box ----

CRect CTreeListEdit::ComputeRect()
{
    CString strText;
    const int nLen = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, strText.GetBuffer(nLen + 1), nLen + 1);
    strText.ReleaseBuffer();
    // An empty text is measured as one wide letter, so the box never shrinks to its margins.
    if (strText.IsEmpty())
        strText = "W";
    SIZE sz = {};
    {
        const ClientAreaDC dc(m_hWnd);
        const SelectedObject font(dc.hdc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
        ::GetTextExtentPoint32A(dc.hdc, strText, strText.GetLength(), &sz);
    }
    int cx = sz.cx + m_nWidthMargin, cy = sz.cy + m_nHeightMargin;
    int x = m_ptAnchor.x;
    if (m_nAlign == 1)
        x -= cx / 2;
    else if (m_nAlign == 2)
        x -= cx;
    // The left edge of the window wins over the anchor: a right-aligned box of 80 at anchor 50
    // would start at -30 and starts at 0 instead. The width is then cut at the maximum: from x 100
    // with a maximum of 150, a box of 80 becomes 50.
    x = std::max(x, 0);
    if (m_bMaxSet && x + cx > m_nMaxWidth)
        cx = std::max(0, m_nMaxWidth - x);
    return CRect(x, m_ptAnchor.y, x + cx, m_ptAnchor.y + cy);
}

LRESULT CTreeListEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Whoever moves or sizes the box, the list view included, gets the rectangle from ComputeRect
    // instead. Both flags are cleared so that place and size are applied together. Before the
    // anchor is set, the message passes unchanged.
    if (message == WM_WINDOWPOSCHANGING && m_bAnchorSet) {
        WINDOWPOS* pPos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!(pPos->flags & SWP_NOMOVE) || !(pPos->flags & SWP_NOSIZE)) {
            const CRect rc = ComputeRect();
            pPos->x = rc.left;
            pPos->y = rc.top;
            pPos->cx = rc.Width();
            pPos->cy = rc.Height();
            pPos->flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
        }
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// ---- Input ----

BOOL CTreeListCtrl::OnLButton(UINT message, CPoint pt)
{
    // TRUE: the list view must not see the click.
    if (message == WM_LBUTTONDOWN)
        m_ptLastDown = pt;
    SetFocus();
    UINT nFlags = 0;
    const int nRow = HitTest(pt, &nFlags);
    // A press that hits no row is kept from the list view, so it cannot act on it. A double-click
    // there goes through.
    if (nRow < 0)
        return message == WM_LBUTTONDOWN;
    HTREEITEM hItem = GetItemAtRow(nRow);
    if (message == WM_LBUTTONDOWN && (nFlags & TVHT_ONITEMBUTTON)) {
        // A click on the button opens or closes the item and stops there; the list view never sees
        // it, so the selection stays as it was.
        Expand(hItem, TVE_TOGGLE);
        // The row is looked up again and not taken from nRow, because Expand changes the rows. A
        // negative number means that there is nothing to redraw.
        const int nNow = FindRow(hItem);
        if (nNow >= 0)
            CListCtrl::RedrawItems(nNow, nNow);
        return TRUE;
    }
    // The part of the row does not matter here. On the button, the first press has toggled the
    // item already and this toggles it once more, so that two quick clicks count as two.
    if (message == WM_LBUTTONDBLCLK) {
        Expand(hItem, TVE_TOGGLE);
        const int nNow = FindRow(hItem);
        if (nNow >= 0)
            CListCtrl::RedrawItems(nNow, nNow);
    }
    return FALSE;
}

void CTreeListCtrl::OnTypeAhead(UINT nKey)
{
    // Keys pressed with Ctrl or Alt are commands and do not belong to the search text.
    if ((::GetKeyState(VK_CONTROL) & 0x8000) || (::GetKeyState(VK_MENU) & 0x8000))
        return;
    const int nCount = static_cast<int>(m_rows.size());
    if (nCount < 2)
        return;
    // Each key starts the wait anew, so the collected text lasts until half a second after the
    // last key; WM_TIMER then empties it.
    if (m_nTypeAheadTimer)
        KillTimer(m_nTypeAheadTimer);
    m_nTypeAheadTimer = 0;
    m_strTypeAhead += static_cast<char>(nKey);
    CString strSearch = m_strTypeAhead;
    // The keys arrive as virtual-key codes, which for letters are the capitals. Both sides are
    // compared in capitals, so case does not matter.
    strSearch.MakeUpper();
    const int nFocused = CListCtrl::GetNextItem(-1, LVNI_FOCUSED);
    // A single letter starts after the focused row, so pressing it again moves on to the next
    // match. Longer text starts at the focused row, which may still match. With 5 rows and the
    // focus on 3, the order is 4, 0, 1, 2, 3 for one letter and 3, 4, 0, 1, 2 for more.
    int nStart = nFocused < 0 ? 0 : (strSearch.GetLength() == 1 ? nFocused + 1 : nFocused);
    const int nSteps = nFocused < 0 ? nCount : nCount;
    int nMatch = -1;
    for (int i = 0; i < nSteps; ++i) {
        int nRow = nStart + i;
        // Without a focused row the search runs once from the top and does not wrap.
        if (nFocused < 0 && nRow >= nCount)
            break;
        nRow %= nCount;
        if (nFocused >= 0 && i > 0 && nRow == nStart)
            break;
        CString strText = GetItemText(GetItemAtRow(nRow), 0);
        strText.MakeUpper();
        if (!strText.IsEmpty() && strText.Left(strSearch.GetLength()) == strSearch) {
            nMatch = nRow;
            break;
        }
        if (nFocused >= 0 && strSearch.GetLength() == 1 && nRow == nFocused)
            break;
    }
    if (nMatch >= 0) {
        Select(nullptr, TVGN_CARET);
        SelectItem(GetItemAtRow(nMatch));
        CListCtrl::EnsureVisible(nMatch, FALSE);
    }
    m_nTypeAheadTimer = SetTimer(TypeAheadTimer, 500);
}

BOOL CTreeListCtrl::OnBeginLabelEdit(NMLVDISPINFOA* pInfo)
{
    // TRUE cancels the list view's edit.
    HTREEITEM hItem = GetItemAtRow(pInfo->item.iItem);
    CTreeListItem* pItem = ItemOf(hItem, FALSE);
    if (!pItem)
        return TRUE;
    // An edit started again after scrolling its column into view was
    // allowed already.
    const BOOL bAgain = m_bEditAgain;
    // Cleared at once, so the permission covers just this one restart and a later edit asks the
    // parent again.
    m_bEditAgain = FALSE;
    NMTVDISPINFOA nm = {};
    nm.hdr.code = TVN_BEGINLABELEDITA;
    nm.item = pItem->m_item;
    nm.item.mask |= TVIF_HANDLE;
    nm.item.hItem = hItem;
    // A zero answer from Notify refuses the edit.
    if (!bAgain && !Notify(&nm.hdr))
        return TRUE;
    if (m_edit.m_hWnd)
        return FALSE;
    // The column under the last press, and its text area.
    CRect row;
    CListCtrl::GetItemRect(pInfo->item.iItem, &row, LVIR_BOUNDS);
    int nColumn = -1;
    CRect area;
    int nAlign = 0;
    int x = row.left;
    for (int nCol = 0; nCol < GetColumnCount(); ++nCol) {
        const int nWidth = GetColumnWidth(nCol);
        CRect cell(x, row.top, x + nWidth, row.bottom);
        x += nWidth;
        // A column without a cell of its own cannot be edited. It is passed over only after x has
        // moved on, so the later columns are tested at their right places.
        if (nCol > 0 && !pItem->FindCell(nCol))
            continue;
        if (nCol == 0) {
            const CRect text = TextRect(pItem, row);
            cell.left = text.left;
        } else if (pItem->FindCell(nCol) && (pItem->FindCell(nCol)->nFlags & TLC_IMAGE)) {
            cell.left += TreeListImageSize(ListView_GetImageList(m_hWnd, LVSIL_SMALL)).cx;
        }
        LVCOLUMNA lvc = {};
        lvc.mask = LVCF_FMT;
        GetColumn(nCol, &lvc);
        const int nFmt = lvc.fmt & LVCFMT_JUSTIFYMASK;
        const int nAlignHere = nFmt == LVCFMT_RIGHT ? 2 : (nFmt == LVCFMT_CENTER ? 1 : 0);
        CRect test = cell;
        // A cell under 6 pixels wide is hard to hit, so the test area grows by 4 on each side: 3
        // pixels become 11. The edit area itself keeps the real size of the cell.
        if (test.Width() < 6)
            test.InflateRect(4, 4);
        if (test.PtInRect(m_ptLastDown)) {
            nColumn = nCol;
            area = cell;
            nAlign = nAlignHere;
            break;
        }
    }
    // The last press lay on no editable text, so no edit begins.
    if (nColumn < 0)
        return TRUE;
    m_nEditColumn = nColumn;
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    int nAnchor = nAlign == 0 ? area.left : (nAlign == 2 ? area.right : (area.left + area.right) / 2);
    int dx = 0;
    if (nAnchor > client.right)
        dx = nAnchor - client.right; // the anchor comes to the right edge
    else if (nAnchor < 0)
        dx = nAnchor; // left of the window: it comes to the left edge
    if (dx != 0) {
        // Scrolling ends the list view's edit: it starts again once the
        // column is in view, at the same place of the row.
        Scroll(CSize(dx, 0));
        // The press moves along with the contents, so that the second run finds the same column.
        // With a right edge of 300 and an anchor at 340, dx is 40 and a press at 345 becomes 305.
        m_ptLastDown.x -= dx;
        m_bEditAgain = TRUE;
        // Posted and not sent, so that the present edit request has returned, cancelled, before
        // the new one starts.
        PostMessage(LVM_EDITLABELA, static_cast<WPARAM>(pInfo->item.iItem), 0);
        return TRUE;
    }
    HWND hEdit = ListView_GetEditControl(m_hWnd);
    if (!hEdit)
        return TRUE;
    // The anchor, alignment and limit that follow must be in place before ComputeRect and
    // SetWindowPos run below; from m_bAnchorSet on, the edit box overrides every position it is
    // given.
    m_edit.SubclassWindow(hEdit);
    m_edit.m_ptAnchor = CPoint(nAnchor, row.top);
    m_edit.m_nAlign = nAlign;
    m_edit.m_bAnchorSet = TRUE;
    m_edit.m_nMaxWidth = client.right;
    m_edit.m_bMaxSet = TRUE;
    const DWORD dwAlign = nAlign == 2 ? ES_RIGHT : (nAlign == 1 ? ES_CENTER : ES_LEFT);
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hEdit, GWL_STYLE));
    ::SetWindowLongA(hEdit, GWL_STYLE,
                     (dwStyle & ~(ES_CENTER | ES_RIGHT)) | WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | dwAlign);
    ::SetWindowTextA(hEdit, GetItemText(hItem, nColumn));
    // Measured after the text of the chosen column has been put in, since the size follows from
    // the text in the box.
    const CRect rc = m_edit.ComputeRect();
    ::SetWindowPos(hEdit, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return FALSE;
}

void CTreeListCtrl::OnEndLabelEdit(NMLVDISPINFOA* pInfo)
{
    // The edit window belongs to the list view, so it is released before anything else, on a
    // cancelled edit too. The next edit then finds m_edit free.
    if (m_edit.m_hWnd)
        m_edit.UnsubclassWindow();
    m_edit.m_bAnchorSet = FALSE;
    HTREEITEM hItem = GetItemAtRow(pInfo->item.iItem);
    // A null text means that the user cancelled the edit. The item is checked as well, since the
    // row may no longer have one.
    if (!pInfo->item.pszText || !ItemOf(hItem, FALSE))
        return;
    CString strText = pInfo->item.pszText;
    // The item has its new text before the parent is told, so a parent that reads it back gets the
    // new one. The text pointer in the notice belongs to the local string and is good only during
    // the call.
    SetItemText(hItem, strText, std::max(m_nEditColumn, 0));
    NMTVDISPINFOA nm = {};
    nm.hdr.code = TVN_ENDLABELEDITA;
    nm.item.mask = TVIF_TEXT | TVIF_HANDLE;
    nm.item.hItem = hItem;
    nm.item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(strText));
    Notify(&nm.hdr);
}

void CTreeListCtrl::NotifySelChanged(CTreeListItem* pItem, BOOL bSelected)
{
    // Callers pass what RowItem returned without checking it; a row without an item causes no
    // notice.
    if (!pItem)
        return;
    NMTREEVIEWA nm = {};
    nm.hdr.code = TVN_SELCHANGEDA;
    // One notice tells of one item: action is 1 when it became selected and 0 when it lost the
    // selection, and the old and new entries both name that same item.
    nm.action = bSelected ? 1 : 0;
    nm.itemNew.hItem = pItem->Handle();
    nm.itemOld.hItem = pItem->Handle();
    Notify(&nm.hdr);
}

void CTreeListCtrl::NotifyAllDeselected()
{
    NMTREEVIEWA nm = {};
    nm.hdr.code = TVN_SELCHANGEDA;
    nm.action = 0;
    // TVI_ROOT in place of an item means that the whole selection has gone.
    nm.itemNew.hItem = TVI_ROOT;
    nm.itemOld.hItem = TVI_ROOT;
    Notify(&nm.hdr);
}

BOOL CTreeListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The list view's rows are drawn or told of from the items they show
    // now (the control's own tree notices come back here too: they need no
    // rows).
    if (message == WM_DRAWITEM ||
        (message == WM_NOTIFY && static_cast<int>(reinterpret_cast<NMHDR*>(lParam)->code) > static_cast<int>(TVN_FIRST)))
        FlushRows();
    if (message == WM_DRAWITEM) {
        DrawRow(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *pResult = TRUE;
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        MEASUREITEMSTRUCT* pMeasure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // The height is settled at the first request, at 17 pixels or more, and repeated from then
        // on, so that later requests do not change it.
        if (m_nRowHeight == 0)
            m_nRowHeight = std::max<int>(static_cast<int>(pMeasure->itemHeight), 17);
        pMeasure->itemHeight = static_cast<UINT>(m_nRowHeight);
        *pResult = TRUE;
        return TRUE;
    }
    if (message != WM_NOTIFY)
        return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
    NMHDR* pHeader = reinterpret_cast<NMHDR*>(lParam);
    // Only the list view's own notices are handled here; those of other windows go on unhandled.
    if (pHeader->hwndFrom != m_hWnd)
        return FALSE;
    switch (pHeader->code) {
    case NM_SETFOCUS:
    case NM_KILLFOCUS:
        // Highlighting follows the focus; the parent hears of it too.
        for (int nRow = -1; (nRow = CListCtrl::GetNextItem(nRow, LVNI_SELECTED)) >= 0;)
            CListCtrl::RedrawItems(nRow, nRow);
        return FALSE;
    case LVN_ITEMCHANGED: {
        const NMLISTVIEW* pList = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Only a change of the selected bit counts, so moving the focus is silent. While
        // m_nMovingStates is not zero, changes of state are not reported as the user's selection.
        if (pList->iItem >= 0 && pList->uChanged == LVIF_STATE && !m_nMovingStates &&
            ((pList->uOldState ^ pList->uNewState) & LVIS_SELECTED))
            NotifySelChanged(RowItem(pList->iItem), (pList->uNewState & LVIS_SELECTED) != 0);
        // A click that selects one row alone clears the others in one step
        // (the list as a whole): the parent hears that every entry went,
        // or it would keep the others selected.
        else if (pList->iItem < 0 && !m_nMovingStates && ((pList->uOldState ^ pList->uNewState) & LVIS_SELECTED) &&
                 !(pList->uNewState & LVIS_SELECTED))
            NotifyAllDeselected();
        *pResult = 0;
        return TRUE;
    }
    case LVN_ODSTATECHANGED: {
        // A range of rows changed at once (a shift-click): each row whose
        // selection changed is news of its own.
        const NMLVODSTATECHANGE* pRange = reinterpret_cast<const NMLVODSTATECHANGE*>(lParam);
        // iTo is the last row of the range and is included: 2 to 4 gives three notices.
        if (!m_nMovingStates && ((pRange->uOldState ^ pRange->uNewState) & LVIS_SELECTED))
            for (int nRow = std::max(pRange->iFrom, 0); nRow <= pRange->iTo; ++nRow)
                NotifySelChanged(RowItem(nRow), (pRange->uNewState & LVIS_SELECTED) != 0);
        *pResult = 0;
        return TRUE;
    }
    case LVN_GETDISPINFOA: {
        // The list view asks for what it shows or edits itself.
        NMLVDISPINFOA* pInfo = reinterpret_cast<NMLVDISPINFOA*>(lParam);
        CTreeListItem* pItem = RowItem(pInfo->item.iItem);
        if (!pItem) {
            *pResult = 0;
            return TRUE;
        }
        // The copy is cut to the caller's buffer and always ends in a zero. iSubItem picks the
        // column.
        if ((pInfo->item.mask & LVIF_TEXT) && pInfo->item.pszText && pInfo->item.cchTextMax > 0)
            ::lstrcpynA(pInfo->item.pszText, GetItemText(pItem->Handle(), pInfo->item.iSubItem),
                        pInfo->item.cchTextMax);
        if (pInfo->item.mask & LVIF_IMAGE)
            pInfo->item.iImage = pItem->m_item.iImage;
        if (pInfo->item.mask & LVIF_PARAM)
            pInfo->item.lParam = reinterpret_cast<LPARAM>(pItem);
        // DrawRow does the indenting, so the list view must not add any of its own.
        if (pInfo->item.mask & LVIF_INDENT)
            pInfo->item.iIndent = 0;
        *pResult = 0;
        return TRUE;
    }
    case LVN_ODFINDITEMA:
        // The list view's own search by typed text: the control searches
        // itself (type-ahead).
        *pResult = -1;
        return TRUE;
    case LVN_BEGINLABELEDITA:
        *pResult = OnBeginLabelEdit(reinterpret_cast<NMLVDISPINFOA*>(lParam));
        return TRUE;
    case LVN_ENDLABELEDITA:
        OnEndLabelEdit(reinterpret_cast<NMLVDISPINFOA*>(lParam));
        *pResult = FALSE; // the text lives in the item, not in the row
        return TRUE;
    case LVN_KEYDOWN:
        OnTypeAhead(reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey);
        // FALSE leaves the key open to others: the search only listens in.
        return FALSE;
    default:
        return FALSE;
    }
}

LRESULT CTreeListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (OnLButton(message, TreeListPoint(lParam)))
            return 0;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        // As with the left button, the focus comes first, and a press beside the rows is kept from
        // the list view.
        SetFocus();
        UINT nFlags = 0;
        if (HitTest(TreeListPoint(lParam), &nFlags) < 0)
            return 0;
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // An edit box that has the focus loses it before the rows move under it.
        SetFocus();
        break;
    case WM_CHAR:
        // The search by typed letters is the control's own.
        if (wParam >= 0x20)
            return 0;
        break;
    case WM_TIMER:
        if (wParam == TypeAheadTimer) {
            m_strTypeAhead.Empty();
            return 0;
        }
        break;
    case WM_PARENTNOTIFY:
        // The list view may create its header late, after Initialise has looked for it. The first
        // child of the header class is then taken over here; other children, such as the edit box,
        // are left alone by the class test.
        if (LOWORD(wParam) == WM_CREATE && !m_header.m_hWnd) {
            HWND hChild = reinterpret_cast<HWND>(lParam);
            char szClass[32] = "";
            ::GetClassNameA(hChild, szClass, sizeof(szClass));
            if (::lstrcmpiA(szClass, WC_HEADERA) == 0)
                m_header.SubclassWindow(hChild);
        }
        break;
    case WM_DESTROY:
        // The timer and the two subclassed children are released while their windows still exist;
        // children are destroyed only after their parent has had WM_DESTROY.
        if (m_nTypeAheadTimer)
            KillTimer(m_nTypeAheadTimer);
        m_nTypeAheadTimer = 0;
        if (m_edit.m_hWnd)
            m_edit.UnsubclassWindow();
        if (m_header.m_hWnd)
            m_header.UnsubclassWindow();
        break;
    case WM_NCDESTROY: {
        const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
        FreePictures();
        // The items outlive the window, since m_rows holds plain pointers and clearing it deletes
        // none of them. Their row hints are reset because they point into a list that is gone, and
        // the cleared flag lets Initialise run for a new window.
        m_bInitialised = FALSE;
        for (CTreeListItem* p : m_rows)
            p->m_nRowHint = -1;
        m_rows.clear();
        return r;
    }
    default:
        break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}
