/*
 * Shows one symbol library as a scrolling grid or list of icons and labels, and turns mouse,
 * keyboard, clipboard and drag input into changes of it. Layout 1 draws icons only, 2 labels only,
 * the others both; from 2 on there is a single column. RecalcLayout sets columns, margin and
 * scroll range, and GetItemRect derives from them the rectangles that painting, hit testing and
 * renaming share, so it must run after the size, item count or mode changes. Edits run as lambdas
 * inside CLibraryTabWnd::ChangeCurrent. A rename lives in one of two child edits and is committed
 * when that edit loses the focus.
 */
#include "libraries/LibraryItemView.h"

#include <algorithm>

#include "editing/InsertAsGroupFlag.h"
#include "editing/PictureEditorService.h"
#include "framework/Brush.h"
#include "framework/CmdUI.h"
#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "framework/OleDataObject.h"
#include "framework/OleDataSource.h"
#include "libraries/LibraryEnvironment.h"
#include "libraries/LibraryItem.h"
#include "libraries/LibraryTabWnd.h"
#include "libraries/LibraryTransfer.h"
#include "libraries/LibraryViewStyle.h"
#include "libraries/SymbolLibrary.h"
#include "framework/Resource.h"
#include "resources/res_app.h"
#include "resources/res_libraries.h"
#include "toolbarkit/KitContextMenuManager.h"

namespace {

int TextWidth(HDC hdc, LPCSTR psz, int n)
{
    // Starts at zero, so a measurement that fails counts as width 0 and the text as fitting.
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hdc, psz, n, &size);
    return size.cx;
}

void FillSolid(HDC hdc, const RECT& rc, COLORREF color)
{
    CBrush brush;
    brush.CreateSolidBrush(color);
    ::FillRect(hdc, &rc, brush);
}

// Draws a bevel one pixel wide. The bottom and right strips come last and run the full length, so
// the top right and bottom left corner pixels take crBottomRight. Swapping the two colours turns a
// raised frame into a sunken one.
void Frame3D(HDC hdc, const RECT& rc, COLORREF crTopLeft, COLORREF crBottomRight)
{
    CBrush tl, br;
    tl.CreateSolidBrush(crTopLeft);
    br.CreateSolidBrush(crBottomRight);
    const HBRUSH hTl = tl, hBr = br;
    RECT r = {rc.left, rc.top, rc.right - 1, rc.top + 1};
    ::FillRect(hdc, &r, hTl);
    r = {rc.left, rc.top, rc.left + 1, rc.bottom - 1};
    ::FillRect(hdc, &r, hTl);
    r = {rc.left, rc.bottom - 1, rc.right, rc.bottom};
    ::FillRect(hdc, &r, hBr);
    r = {rc.right - 1, rc.top, rc.right, rc.bottom};
    ::FillRect(hdc, &r, hBr);
}
} // namespace

BEGIN_MESSAGE_MAP(CLibraryRenameEdit, CEdit)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CLibraryRenameEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The flag must be set before the focus moves: SetFocus runs OnKillFocus before it returns,
    // and that is where the text is committed or dropped.
    if (nChar == VK_ESCAPE) {
        m_bCancel = TRUE;
        m_pView->SetFocus();
        return;
    }
    // Enter alone commits by giving the focus away with m_bCancel still FALSE. GetKeyState is
    // negative while a key is down, so with Shift, Ctrl or Alt held the key goes on to the edit
    // control.
    if (nChar == VK_RETURN && ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 &&
        ::GetKeyState(VK_MENU) >= 0) {
        m_pView->SetFocus();
        return;
    }
    Default();
    (void)nRepCnt;
    (void)nFlags;
}

void CLibraryRenameEdit::OnChar(UINT nChar, UINT, UINT)
{
    if (nChar == VK_RETURN && ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0)
        return; // handled on the key down
    // Escape has already ended the rename on the key down, so its character is not passed to the
    // edit.
    if (nChar == VK_ESCAPE)
        return;
    Default();
}

// Inside a dialog, Enter, Escape and Tab would otherwise be taken by the dialog's own keyboard
// handling and not reach OnKeyDown.
UINT CLibraryRenameEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

// The one place where a rename ends, whether by Enter, Escape, a click elsewhere or EndRename.
// Only m_bCancel decides whether the text is kept.
void CLibraryRenameEdit::OnKillFocus(CWnd*)
{
    Default();
    char szText[1024] = "";
    ::GetWindowTextA(m_hWnd, szText, sizeof(szText));
    // Hidden before the commit, so IsRenaming is already false while the change runs and an
    // EndRename reached from there does nothing.
    ShowWindow(SW_HIDE);
    if (!m_bCancel)
        m_pView->CommitRename(szText);
    m_bCancel = TRUE; // a second loss of the focus commits nothing
}

// Entering gives the same answer as moving, so the first drag feedback agrees with what follows.
DROPEFFECT CLibraryDropTarget::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return m_pView->OnDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CLibraryDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return m_pView->OnDragOver(pDataObject, dwKeyState, point);
}

BOOL CLibraryDropTarget::OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    return m_pView->OnDrop(pDataObject, dropEffect, point);
}

BEGIN_MESSAGE_MAP(CLibraryItemView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_KEYDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
ON_WM_SYSCOLORCHANGE()
ON_COMMAND(ID_LIBRARY_ITEM_COPY, &CLibraryItemView::OnEditCopy)
ON_COMMAND(ID_LIBRARY_ITEM_DELETE, &CLibraryItemView::OnEditDelete)
ON_COMMAND(ID_LIBRARY_ITEM_PASTE, &CLibraryItemView::OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_LIBRARY_ITEM_COPY, &CLibraryItemView::OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(ID_LIBRARY_ITEM_DELETE, &CLibraryItemView::OnUpdateEditDelete)
ON_UPDATE_COMMAND_UI(ID_LIBRARY_ITEM_PASTE, &CLibraryItemView::OnUpdateEditPaste)
ON_COMMAND(ID_LIBRARY_ITEM_LOAD_ICON, &CLibraryItemView::OnLoadIcon)
ON_UPDATE_COMMAND_UI(ID_LIBRARY_ITEM_LOAD_ICON, &CLibraryItemView::OnUpdateLoadIcon)
ON_COMMAND(ID_LIBRARY_ITEM_EDIT_ICON, &CLibraryItemView::OnEditIcon)
ON_UPDATE_COMMAND_UI(ID_LIBRARY_ITEM_EDIT_ICON, &CLibraryItemView::OnUpdateEditIcon)
END_MESSAGE_MAP()

CLibraryItemView::CLibraryItemView()
{
    // The edits and the drop target are members of the view, so these back pointers stay valid as
    // long as their holders exist.
    m_editMulti.m_pView = this;
    m_editSingle.m_pView = this;
    m_dropTarget.m_pView = this;
}

CLibraryItemView::~CLibraryItemView() = default;

BOOL CLibraryItemView::CreateView(CWnd* pParent, int cx, int cy, UINT nID, DWORD dwStyle)
{
    // With CS_DBLCLKS the second press of a double click arrives as a double click message. The
    // message map has no entry for it, so it does not reach OnLButtonDown as the second click that
    // starts a rename.
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return CreateEx(WS_EX_CLIENTEDGE, lpszClass, "", dwStyle | WS_CHILD | WS_VSCROLL, CRect(0, 0, cx, cy), pParent, nID);
}

int CLibraryItemView::OnCreate(LPCREATESTRUCTA)
{
    LibraryDiagramFormat();
    // SetStyle has to be called before CreateView: returning -1 here makes the creation of the
    // window fail.
    if (!m_pStyle)
        return -1;
    CreateLibraryFont(m_font, m_pStyle->m_strLabelFont, m_pStyle->m_nLabelFontSize);
    // Two edits exist because ES_MULTILINE cannot be changed once a control is created. Both start
    // without WS_VISIBLE, and their size is a placeholder until StartRename lays one over a label.
    if (!m_editMulti.Create(WS_CHILD | WS_BORDER | ES_MULTILINE | ES_CENTER | ES_AUTOVSCROLL, CRect(0, 0, 10, 10), this,
                            kMultiLineEditId) ||
        !m_editSingle.Create(WS_CHILD | WS_BORDER | ES_CENTER | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), this,
                             kSingleLineEditId))
        return -1;
    m_editMulti.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject));
    m_editSingle.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject));
    m_dropTarget.Register(this);

    SIZE size = {0, 0};
    {
        const ClientAreaDC dc(m_hWnd);
        // Declared after the DC, so the font is deselected before the DC is let go.
        const SelectedObject font(dc.hdc, m_font);
        ::GetTextExtentPoint32A(dc.hdc, ".", 1, &size);
    }
    // Kept at 1 or more even if the measurement fails, since label heights and line positions are
    // multiples of it.
    m_nLineHeight = std::max<int>(size.cy, 1);
    const CLibraryEnvironment& env = GetLibraryEnvironment();
    // One text line with 2 pixels above and below, the same padding GetItemRect and OnPaint use.
    m_pStyle->m_cellHeight[2] = m_nLineHeight + 4;
    // Room for the icon box, the label and three gaps. For example, 2 lines of 13, a gap of 4, a
    // border of 1 and an icon of 32 give 26 + 12 + 2 + 32 + 4 = 76.
    const int h = m_pStyle->m_nLabelLines * m_nLineHeight + 3 * m_pStyle->m_nGap + 2 * env.nIconBorder +
                  m_pStyle->m_nIconSize + 4;
    // Layouts 0 and 3 show icon and label together. A larger height already in the style wins; a
    // smaller one is raised so that the two parts fit.
    m_pStyle->m_cellHeight[0] = std::max(m_pStyle->m_cellHeight[0], h);
    m_pStyle->m_cellHeight[3] = std::max(m_pStyle->m_cellHeight[3], h);
    return 0;
}

void CLibraryItemView::OnDestroy()
{
    // The drop registration is tied to the window handle, so it is revoked while the window still
    // exists.
    m_dropTarget.Revoke();
    Default();
}

int CLibraryItemView::Layout() const { return GetLibraryEnvironment().nViewMode; }

int CLibraryItemView::CellWidth() const
{
    CRect rc;
    GetClientRect(&rc);
    const int cw = m_pStyle->m_cellWidth[Layout()];
    // A style width of 0 or less means a cell as wide as the client area. The result is at least 1
    // because callers divide by it.
    return cw > 0 ? cw : std::max<int>(rc.Width(), 1);
}

int CLibraryItemView::CellHeight() const { return std::max(m_pStyle->m_cellHeight[Layout()], 1); }

BOOL CLibraryItemView::IsWritable() const { return m_pLibrary && m_pTabWnd && !m_pLibrary->IsReadOnly(); }

void CLibraryItemView::SetLibrary(CSymbolLibrary* pLibrary)
{
    // Done first, while m_pLibrary and m_nRenameIndex still belong together; after the switch the
    // pending text would go to an item of the new library.
    EndRename();
    m_pLibrary = pLibrary;
    // Selection and scroll offset refer to the old library's items and mean nothing in the new
    // one.
    m_nSelection = -1;
    m_nScroll = 0;
    RecalcLayout();
    Invalidate();
}

void CLibraryItemView::RecalcLayout()
{
    // A library may be set before the window exists; the layout is then made once the window gets
    // its size or is painted.
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    const int L = Layout();
    m_nLaidOutMode = L;
    const int cw = CellWidth(), ch = CellHeight();
    if (L <= 1) {
        // The width left over is split between both sides: 330 pixels with cells of 100 give 3
        // columns and a margin of 15. A client area narrower than one cell still gets one column,
        // with no margin.
        m_nColumns = std::max(rc.Width() / cw, 1);
        m_nMargin = cw < rc.Width() ? (rc.Width() % cw) / 2 : 0;
    } else {
        m_nColumns = 1;
        m_nMargin = 0;
    }
    const int nItems = m_pLibrary ? m_pLibrary->GetItemCount() : 0;
    // Rounds up, so a part-filled last row counts: 10 items in 3 columns need (10 + 2) / 3 = 4
    // rows.
    const int nRows = (nItems + m_nColumns - 1) / m_nColumns;
    // The scroll maximum is inclusive, hence the - 1. Four rows of 80 give 0 to 319, and with a
    // page of 200 the bar stops at 319 - 200 + 1 = 120, which equals nMaxScroll below.
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(nRows * ch - 1, 0),
                     static_cast<UINT>(std::max<int>(rc.Height(), 0)), 0, 0};
    const int nMaxScroll = std::max(nRows * ch - rc.Height(), 0);
    // Pulls the offset back when items were removed or the window grew, so the view does not stay
    // scrolled past the end.
    m_nScroll = std::clamp(m_nScroll, 0, nMaxScroll);
    // Setting the range can show or hide the scroll bar. That changes the client width and comes
    // back here through OnSize.
    si.nPos = m_nScroll;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

// Returns client coordinates with the scroll offset already taken off, so items out of sight have
// rectangles above or below the client area. The index is not checked; the column count is the one
// RecalcLayout last stored.
CRect CLibraryItemView::GetItemRect(int nIndex, int nPart) const
{
    const int L = Layout();
    const int cw = CellWidth(), ch = CellHeight();
    const int nBorder = GetLibraryEnvironment().nIconBorder;
    const int b = m_pStyle->m_nIconSize + 2 * nBorder;
    const int m = (L == 2 ? m_nLineHeight : m_pStyle->m_nLabelLines * m_nLineHeight) + 4;
    const int nColumn = nIndex % m_nColumns, nRow = nIndex / m_nColumns;
    CRect cell(nColumn * cw + m_nMargin, nRow * ch, nColumn * cw + m_nMargin + cw, nRow * ch + ch);
    // List rows span the whole client area, whatever cell width the style gives.
    if (L >= 2) {
        CRect rc;
        GetClientRect(&rc);
        cell.left = rc.left;
        cell.right = rc.right;
    }
    cell.OffsetRect(0, -m_nScroll);
    if (nPart == partCell)
        return cell;
    // Vertical offset that centres what the layout shows, held at 0 or more so nothing starts
    // above its cell. With both parts, a cell of 80, gap 4, icon box 34 and label 30 give (80 - 4
    // - 34 - 30) / 2 = 6: the icon covers 6 to 40 and the label 44 to 74.
    int o = 0;
    if (L == 1)
        o = std::max(ch - b, 0) / 2;
    else if (L == 2)
        o = std::max(ch - m, 0) / 2;
    else
        o = std::max(ch - m_pStyle->m_nGap - b - m, 0) / 2;
    if (nPart == partIcon) {
        const int left = (cell.left + cell.right) / 2 - b / 2;
        return CRect(left, cell.top + o, left + b, cell.top + o + b);
    }
    if (L != 2)
        o += m_pStyle->m_nGap + b;
    return CRect(cell.left, cell.top + o, cell.right, cell.top + o + m);
}

// Tests items in index order and returns -1 for points in margins or between the parts. PtInRect
// leaves out the right and bottom edges, so neighbouring cells do not both claim a shared border.
int CLibraryItemView::HitTestItem(int x, int y, int nPart) const
{
    if (!m_pLibrary)
        return -1;
    const POINT pt = {x, y};
    for (int i = 0; i < m_pLibrary->GetItemCount(); ++i) {
        const CRect rc = GetItemRect(i, nPart);
        if (::PtInRect(&rc, pt))
            return i;
    }
    return -1;
}

// Returns the next line of a name and moves nPosition past what it used, so the caller repeats the
// call to walk through the name. Lines end at a line break in the name, at a space, or in the
// middle of a word.
CString CLibraryItemView::GetLabelLine(HDC hdc, const CString& strName, int& nPosition, int nMaxWidth,
                                       BOOL bLast) const
{
    LPCSTR psz = static_cast<LPCSTR>(strName) + nPosition;
    int nEnd = 0;
    while (psz[nEnd] && psz[nEnd] != '\r' && psz[nEnd] != '\n')
        ++nEnd;
    if (TextWidth(hdc, psz, nEnd) <= nMaxWidth) {
        // The line break is consumed too, with CR LF counted as one, so the next call starts on
        // the following text.
        nPosition += nEnd;
        if (nPosition < strName.GetLength() && strName[nPosition] == '\r')
            ++nPosition;
        if (nPosition < strName.GetLength() && strName[nPosition] == '\n')
            ++nPosition;
        return CString(psz).Left(nEnd);
    }
    // On the last line the dots must fit as well, so their width is reserved before the cut is
    // searched.
    if (bLast)
        nMaxWidth -= TextWidth(hdc, "...", 3);
    int nBreak = 0, nLength = nEnd;
    // Grows the line one character at a time and remembers the last space. If "Red va" fits but
    // "Red val" does not, the line is "Red" and the rest starts at the space; a space in first
    // place gives nBreak 0 and is not used as a break. With no space the word is cut, keeping at
    // least one character so that a very narrow label still moves on.
    for (int k = 1; k <= nEnd; ++k) {
        if (psz[k - 1] == ' ')
            nBreak = k - 1;
        if (TextWidth(hdc, psz, k) > nMaxWidth) {
            nLength = nBreak > 0 ? nBreak : std::max(k - 1, 1);
            break;
        }
    }
    nPosition += nLength;
    CString strLine = CString(psz).Left(nLength);
    if (bLast)
        strLine += "...";
    return strLine;
}

// OnPaint covers the whole client area in one copy, so erasing first would only cause flicker.
BOOL CLibraryItemView::OnEraseBkgnd(CDC*) { return TRUE; }

void CLibraryItemView::OnPaint()
{
    // The view mode is an option of the whole program: changed since the
    // cells were laid out, they are laid out again before they are drawn.
    if (Layout() != m_nLaidOutMode)
        RecalcLayout();
    PAINTSTRUCT ps;
    HDC hPaint = ::BeginPaint(m_hWnd, &ps);
    CRect rc;
    GetClientRect(&rc);
    const CLibraryEnvironment& env = GetLibraryEnvironment();
    // An empty client area has no size for a bitmap. EndPaint is still needed on this path to
    // match BeginPaint.
    if (!m_pLibrary || rc.IsRectEmpty()) {
        FillSolid(hPaint, rc, env.crBackground);
        ::EndPaint(m_hWnd, &ps);
        return;
    }
    MemoryBitmap canvas(rc.Width(), rc.Height(), hPaint);
    const HDC hdc = canvas.GetDC();
    FillSolid(hdc, rc, env.crBackground);
    const int L = Layout();
    ::SetTextAlign(hdc, L == 2 ? TA_LEFT : TA_CENTER);
    const SelectedObject font(hdc, m_font);
    ::SetBkMode(hdc, TRANSPARENT);
    BorrowedDC borrowed(hdc);
    CDC& dc = borrowed.dc;
    const BOOL bFocus = ::GetFocus() == m_hWnd;
    // Only the rows in sight are drawn: a library may hold many items.
    const int ch = CellHeight();
    // For scroll 170, rows of 80 and 3 columns, drawing starts at row 2, item 6. With a height of
    // 200 it stops before 370 / 80 * 3 + 6 = 18, which includes the partly visible row 4 and one
    // spare row.
    const int nFirst = std::max(m_nScroll / ch, 0) * m_nColumns;
    const int nLast = std::min(m_pLibrary->GetItemCount(), (m_nScroll + rc.Height()) / ch * m_nColumns + 2 * m_nColumns);
    for (int i = nFirst; i < nLast; ++i) {
        CLibraryItem* pItem = m_pLibrary->GetItem(i);
        const BOOL bHighlight = i == m_nSelection && bFocus;
        if (L != 2) {
            CRect box = GetItemRect(i, partIcon);
            if (env.nIconBorder == 1) {
                FillSolid(hdc, box, m_pStyle->m_crButtonFace);
            }
            if (env.nIconBorder >= 1) {
                CRect inner = box;
                // The inner frame is drawn first. With a border of 1 it coincides with the outer
                // frame and is painted over; with 3 it starts 2 pixels further in and forms a
                // sunken edge inside the raised one.
                inner.DeflateRect(env.nIconBorder - 1, env.nIconBorder - 1);
                Frame3D(hdc, inner, m_pStyle->m_crButtonShadow, m_pStyle->m_crButtonHighlight);
                Frame3D(hdc, box, m_pStyle->m_crButtonHighlight, m_pStyle->m_crButtonShadow);
            }
            const int s = m_pStyle->m_nIconSize;
            pItem->DrawIcon(&dc, box.left + (box.Width() - s) / 2, box.top + (box.Height() - s) / 2, s, bHighlight);
        }
        if (L != 1) {
            CRect label = GetItemRect(i, partLabel);
            if (bHighlight) {
                FillSolid(hdc, label, m_pStyle->m_crHighlight);
                ::SetTextColor(hdc, m_pStyle->m_crHighlightText);
            } else
                ::SetTextColor(hdc, env.crText);
            const int nLines = L == 2 ? 1 : m_pStyle->m_nLabelLines;
            const CString& strName = pItem->GetName();
            int nPosition = 0;
            // Stops when the name is used up or the label is full; the last permitted line is the
            // one that may end in dots. The 4 pixels taken off the width leave 2 on either side.
            for (int j = 0; j < nLines && nPosition < strName.GetLength(); ++j) {
                const CString strLine =
                    GetLabelLine(hdc, strName, nPosition, label.Width() - 4, j == nLines - 1);
                // The text alignment set above makes x the left edge of the text in layout 2 and
                // its centre in the others.
                const int x = L == 2 ? label.left + 2 : (label.left + label.right) / 2 - 1;
                ::TextOutA(hdc, x, label.top + 2 + j * m_nLineHeight, strLine, strLine.GetLength());
            }
        }
    }
    ::BitBlt(hPaint, 0, 0, rc.Width(), rc.Height(), hdc, 0, 0, SRCCOPY);
    ::EndPaint(m_hWnd, &ps);
}

void CLibraryItemView::OnSize(UINT, int, int)
{
    if (m_pLibrary)
        RecalcLayout();
    Invalidate();
}

void CLibraryItemView::SetScroll(int nPosition)
{
    // Range and page are read back from the scroll bar, so RecalcLayout must have set them for the
    // current item count first.
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, SB_VERT, &si);
    nPosition = std::clamp(nPosition, 0, std::max(si.nMax - static_cast<int>(si.nPage) + 1, 0));
    if (nPosition == m_nScroll)
        return;
    // The edit sits at fixed client coordinates and would stay behind while its item scrolls away,
    // so the rename is ended first.
    EndRename();
    m_nScroll = nPosition;
    ::SetScrollPos(m_hWnd, SB_VERT, m_nScroll, TRUE);
    Invalidate();
}

void CLibraryItemView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CRect rc;
    GetClientRect(&rc);
    switch (nSBCode) {
    case SB_LINEUP: SetScroll(m_nScroll - CellHeight()); break;
    case SB_LINEDOWN: SetScroll(m_nScroll + CellHeight()); break;
    case SB_PAGEUP: SetScroll(m_nScroll - rc.Height()); break;
    case SB_PAGEDOWN: SetScroll(m_nScroll + rc.Height()); break;
    case SB_TOP: SetScroll(0); break;
    // Any value past the end will do, since SetScroll clamps it to the last position.
    case SB_BOTTOM: SetScroll(INT_MAX / 2); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetScroll(static_cast<int>(nPos)); break;
    default: break;
    }
}

BOOL CLibraryItemView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // A turn away from the user is positive and scrolls up; one notch of 120 moves one row.
    SetScroll(m_nScroll - zDelta / WHEEL_DELTA * CellHeight());
    return TRUE;
}

void CLibraryItemView::SelectItem(int nIndex)
{
    // An index past the end, or a missing library, clears the selection.
    if (!m_pLibrary || nIndex >= m_pLibrary->GetItemCount())
        nIndex = -1;
    m_nSelection = nIndex;
    if (nIndex >= 0) {
        CRect rc;
        GetClientRect(&rc);
        // Scrolls only as far as needed to show the cell: with a client height of 200, a cell from
        // 190 to 270 moves the view by 70.
        const CRect cell = GetItemRect(nIndex, partCell);
        if (cell.bottom > rc.bottom)
            SetScroll(m_nScroll + cell.bottom - rc.bottom);
        else if (cell.top < rc.top)
            SetScroll(m_nScroll - (rc.top - cell.top));
    }
    Invalidate();
}

void CLibraryItemView::OnLButtonDown(UINT, CPoint point)
{
    // Taking the focus commits an open rename before the click changes the selection.
    if (::GetFocus() != m_hWnd)
        SetFocus();
    const int L = Layout();
    // The icon is tried first, then the label. The label hit is kept apart because only a click on
    // the label may start a rename.
    int nHit = L != 2 ? HitTestItem(point.x, point.y, partIcon) : -1;
    const int nLabelHit = L != 1 ? HitTestItem(point.x, point.y, partLabel) : -1;
    if (nHit < 0)
        nHit = nLabelHit;
    // Read before SelectItem overwrites it: a rename needs an item that was selected before this
    // click.
    const int nBefore = m_nSelection;
    SelectItem(nHit);
    // Draws the new selection now, because DragDetect holds this method until the mouse moves or
    // the button is released.
    UpdateWindow();
    m_bDropped = FALSE;
    if (nHit >= 0 && (::GetKeyState(VK_LBUTTON) & 0x8000)) {
        POINT screen = point;
        ClientToScreen(&screen);
        if (::DragDetect(m_hWnd, screen))
            DragOut(nHit);
    }
    // A drag that ended in a drop has used up the click, so no rename follows it.
    if (IsWritable() && !m_bDropped && nHit >= 0 && nHit == nBefore && nLabelHit == nHit)
        StartRename();
}

void CLibraryItemView::OnRButtonDown(UINT nFlags, CPoint point)
{
    // Selects as the left button does (no drag or rename follows: the left
    // button is up), then the item menu. Its commands come back to the tab
    // window, which offers them to this view first.
    (void)nFlags;
    if (::GetFocus() != m_hWnd)
        SetFocus();
    const int L = Layout();
    int nHit = L != 2 ? HitTestItem(point.x, point.y, partIcon) : -1;
    if (nHit < 0 && L != 1)
        nHit = HitTestItem(point.x, point.y, partLabel);
    SelectItem(nHit);
    UpdateWindow();
    POINT screen = point;
    ClientToScreen(&screen);
    ShowContextMenu(IDR_LIBRARY_ITEM_MENU, screen, m_pTabWnd ? static_cast<CWnd*>(m_pTabWnd) : this);
}

DROPEFFECT CLibraryItemView::RunDragLoop(COleDataSource& source)
{
    // Move has to be allowed because OnDragOver answers with it when an item is reordered inside
    // this view.
    return source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
}

void CLibraryItemView::DragOut(int nIndex)
{
    // A library whose flags have bit 0 set has its drops become the
    // diagram's background: the diagram reads that from the flag.
    CInsertAsGroupScope asGroup((m_pLibrary->GetFlags() & 1) != 0);
    COleDataSource source;
    OfferLibraryItem(*m_pLibrary->GetItem(nIndex), &source);
    // Set only while the drag loop runs. OnDragOver and OnDrop are called from inside that loop
    // and read it to tell an item of this view from one brought in from elsewhere.
    m_nDragIndex = nIndex;
    const DROPEFFECT effect = RunDragLoop(source);
    m_nDragIndex = -1;
    // A move result does not remove the item here; reordering is done in OnDrop.
    m_bDropped = effect != DROPEFFECT_NONE;
}

int CLibraryItemView::HitTestInsert(int x, int y) const
{
    if (!m_pLibrary)
        return 0;
    const int cw = CellWidth(), ch = CellHeight();
    int nIndex = 0;
    // Half a cell is added so that the nearer boundary wins. With cells of 100 by 80, a margin of
    // 15, 3 columns and no scrolling, the point (170, 90) gives (50 + 170 - 15) / 100 = 2, plus 1
    // * 3, so the drop goes before item 5.
    if (Layout() <= 1)
        nIndex = (cw / 2 + x - m_nMargin) / cw + ((y + m_nScroll) / ch) * m_nColumns;
    else
        nIndex = (y + ch / 2 + m_nScroll) / ch;
    return std::min(nIndex, m_pLibrary->GetItemCount());
}

void CLibraryItemView::OnMouseMove(UINT, CPoint point)
{
    const int L = Layout();
    const bool bOver = (L != 2 && HitTestItem(point.x, point.y, partIcon) >= 0) ||
                       (L != 1 && HitTestItem(point.x, point.y, partLabel) >= 0);
    // Kept in a member because Windows asks for the cursor again through OnSetCursor, which would
    // otherwise bring back the class arrow.
    m_hMouseCursor = bOver ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_MOVE_OVER))
                           : ::LoadCursorA(nullptr, IDC_ARROW);
    ::SetCursor(m_hMouseCursor);
}

BOOL CLibraryItemView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Limited to the client area so that the scroll bar and border keep their own cursors; before
    // the first mouse move the base class decides.
    if (nHitTest == HTCLIENT && m_hMouseCursor) {
        ::SetCursor(m_hMouseCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

DROPEFFECT CLibraryItemView::OnDragOver(COleDataObject* pDataObject, DWORD, CPoint)
{
    // Without write access even reordering is refused, since it changes the library too.
    if (!IsWritable())
        return DROPEFFECT_NONE;
    if (m_nDragIndex >= 0)
        return DROPEFFECT_MOVE;
    return CanMakeLibraryItemFrom(pDataObject) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CLibraryItemView::OnDrop(COleDataObject* pDataObject, DROPEFFECT, CPoint point)
{
    if (!IsWritable() || !m_pTabWnd)
        return FALSE;
    int nAt = HitTestInsert(point.x, point.y);
    if (nAt < 0)
        nAt = m_pLibrary->GetItemCount();
    if (m_nDragIndex >= 0) {
        // Within this view: the item moves, and the library is saved also
        // when it lands on its own place.
        const int nFrom = m_nDragIndex;
        // nAt counts positions before the item is taken out. Moving item 1 to boundary 4 leaves it
        // at 3, while moving item 4 to boundary 1 leaves it at 1.
        const int nNew = nFrom < nAt ? nAt - 1 : nAt;
        if (m_pTabWnd->ChangeCurrent([&](CSymbolLibrary& lib) {
                lib.MoveItem(nAt, nFrom);
                return true;
            }))
            SelectItem(nNew);
        return TRUE;
    }
    std::unique_ptr<CLibraryItem> pItem = MakeLibraryItemFromData(pDataObject, m_pStyle->m_nIconSize);
    if (!pItem)
        return FALSE;
    CLibraryItem* pNew = pItem.release();
    if (m_pTabWnd->ChangeCurrent([&](CSymbolLibrary& lib) {
            lib.InsertItem(nAt, pNew);
            return true;
        })) {
        // The scroll range must grow before SelectItem, or scrolling to an item in a new last row
        // would be clamped to the old end.
        RecalcLayout();
        SelectItem(nAt);
    }
    return TRUE;
}

void CLibraryItemView::StartRename()
{
    if (m_nSelection < 0 || !m_pLibrary)
        return;
    CLibraryRenameEdit& edit = Layout() == 2 ? m_editSingle : m_editMulti;
    const CRect label = GetItemRect(m_nSelection, partLabel);
    // Remembered apart from m_nSelection, which may have moved to another item by the time the
    // edit loses the focus.
    m_nRenameIndex = m_nSelection;
    ::SetWindowPos(edit.m_hWnd, HWND_TOP, label.left, label.top, label.Width(), label.Height(), SWP_SHOWWINDOW);
    ::SetWindowTextA(edit.m_hWnd, m_pLibrary->GetItem(m_nSelection)->GetName());
    edit.SendMessage(EM_SETSEL, 0, -1);
    edit.SendMessage(EM_SCROLLCARET);
    // OnKillFocus leaves the flag TRUE after each rename, so it must be cleared here or the new
    // text would be dropped.
    edit.m_bCancel = FALSE;
    edit.SetFocus();
}

BOOL CLibraryItemView::IsRenaming() const
{
    // The visible edit is the only record that a rename is running. The handle checks let this be
    // called before the window is created, as SetLibrary may do.
    return (m_editMulti.m_hWnd && ::IsWindowVisible(m_editMulti.m_hWnd)) ||
           (m_editSingle.m_hWnd && ::IsWindowVisible(m_editSingle.m_hWnd));
}

void CLibraryItemView::EndRename()
{
    // Moving the focus runs the edit's OnKillFocus before SetFocus returns, so the text is
    // committed by the time callers go on.
    if (IsRenaming())
        SetFocus();
}

void CLibraryItemView::CommitRename(const CString& strText)
{
    // Taken and cleared before anything else, so a second commit finds -1 and returns.
    const int nIndex = m_nRenameIndex;
    m_nRenameIndex = -1;
    if (!m_pLibrary || !m_pTabWnd || nIndex < 0 || nIndex >= m_pLibrary->GetItemCount())
        return;
    CString strName = strText;
    // Blanks at both ends are dropped; a name that ends up empty is stored as it is.
    strName.Trim();
    // The save runs even when the name is the same.
    m_pTabWnd->ChangeCurrent([&](CSymbolLibrary& lib) {
        lib.GetItem(nIndex)->SetName(strName);
        return true;
    });
    Invalidate();
}

void CLibraryItemView::DeleteSelection()
{
    if (!IsWritable() || m_nSelection < 0 || !m_pTabWnd)
        return;
    const int nIndex = m_nSelection;
    if (m_pTabWnd->ChangeCurrent([&](CSymbolLibrary& lib) {
            lib.RemoveItem(nIndex);
            return true;
        })) {
        // Fewer items may mean fewer rows, so the scroll offset is clamped again. The selection is
        // cleared, not passed to the item that moved into the gap.
        RecalcLayout();
        SelectItem(-1);
    }
    Invalidate();
}

void CLibraryItemView::CopySelection()
{
    if (!m_pLibrary || m_nSelection < 0)
        return;
    // On the heap, unlike the source in DragOut, because the clipboard goes on using it after this
    // method returns.
    auto* pSource = new COleDataSource;
    OfferLibraryItem(*m_pLibrary->GetItem(m_nSelection), pSource);
    pSource->SetClipboard();
}

void CLibraryItemView::PasteFromClipboard()
{
    if (!IsWritable() || !m_pTabWnd)
        return;
    COleDataObject data;
    if (!data.AttachClipboard())
        return;
    std::unique_ptr<CLibraryItem> pItem = MakeLibraryItemFromData(&data, m_pStyle->m_nIconSize);
    if (!pItem)
        return;
    CLibraryItem* pNew = pItem.release();
    // Pasted items go to the end, whatever is selected.
    const int nAt = m_pLibrary->GetItemCount();
    if (m_pTabWnd->ChangeCurrent([&](CSymbolLibrary& lib) {
            lib.InsertItem(nAt, pNew);
            return true;
        })) {
        RecalcLayout();
        SelectItem(nAt);
    }
}

void CLibraryItemView::EditSelectedIcon()
{
    // IsWritable comes first because it also ensures that m_pTabWnd is set before CanEditIcon is
    // called on it.
    if (!IsWritable() || m_nSelection < 0 || !m_pTabWnd->CanEditIcon())
        return;
    const int nIndex = m_nSelection;
    // One change: backed up, edited, saved, or put back when the save fails.
    m_pTabWnd->ChangeCurrent([&](CSymbolLibrary& lib) {
        return m_pTabWnd->EditIcon(&lib, nIndex, m_pStyle->m_nIconSize) != FALSE;
    });
    Invalidate();
}

void CLibraryItemView::LoadSelectedIcon()
{
    if (!IsWritable() || m_nSelection < 0)
        return;
    const int nIndex = m_nSelection;
    // Only a result of 1 from LoadItemIcon is reported as a change; the lambda returns false for
    // other values.
    m_pTabWnd->ChangeCurrent(
        [&](CSymbolLibrary& lib) { return lib.LoadItemIcon(nIndex, m_pStyle->m_nIconSize) == 1; });
    Invalidate();
}

void CLibraryItemView::OnKeyDown(UINT nChar, UINT, UINT)
{
    // Layout 1 draws no labels, so F2 has nothing to place the edit over there. Keys not used here
    // go on to the default handling.
    if (nChar == VK_DELETE)
        DeleteSelection();
    else if (nChar == VK_F2 && IsWritable() && Layout() != 1)
        StartRename();
    else
        Default();
}

// Makes a surrounding dialog pass arrow keys and characters to this view and not use them to move
// between controls.
UINT CLibraryItemView::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

// The highlight is drawn only while the view has the focus, so gaining or losing it needs a
// repaint.
void CLibraryItemView::OnSetFocus(CWnd*) { Invalidate(); }

void CLibraryItemView::OnKillFocus(CWnd*) { Invalidate(); }

void CLibraryItemView::OnSysColorChange()
{
    // The style holds its own copies of the system colours used in painting, so they are refreshed
    // before the repaint.
    if (m_pStyle)
        m_pStyle->UpdateSystemColors();
    Invalidate();
}

BOOL CLibraryItemView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The multi-line rename edit with the focus sees every command first.
    if (m_editMulti.m_hWnd && AfxGetUpdateFocus() == m_editMulti.m_hWnd &&
        m_editMulti.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CLibraryItemView::OnEditCopy() { CopySelection(); }
void CLibraryItemView::OnEditDelete() { DeleteSelection(); }
void CLibraryItemView::OnEditPaste() { PasteFromClipboard(); }

// The enable handlers repeat the conditions their commands check, so a change to one side needs
// the same change on the other.
void CLibraryItemView::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pLibrary && m_nSelection >= 0); }

void CLibraryItemView::OnUpdateEditDelete(CCmdUI* pCmdUI) { pCmdUI->Enable(IsWritable() && m_nSelection >= 0); }

void CLibraryItemView::OnEditIcon() { EditSelectedIcon(); }
void CLibraryItemView::OnLoadIcon() { LoadSelectedIcon(); }

void CLibraryItemView::OnUpdateLoadIcon(CCmdUI* pCmdUI) { pCmdUI->Enable(IsWritable() && m_nSelection >= 0); }

void CLibraryItemView::OnUpdateEditIcon(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsWritable() && m_nSelection >= 0 && m_pTabWnd->CanEditIcon() && GetPictureEditor() != nullptr);
}

void CLibraryItemView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    // Looks only at which formats are present, which is cheap enough for a menu update;
    // PasteFromClipboard may still find that no item can be made from the data.
    pCmdUI->Enable(IsWritable() && (::IsClipboardFormatAvailable(LibraryDiagramFormat()) ||
                                    ::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_DIB)));
}
