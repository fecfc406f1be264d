/*
 * Shows a picture in a window that zooms and scrolls, and turns mouse, key and menu input into
 * drawing on it. A stroke runs from ButtonDown through OnMouseMove to ButtonUp, with points
 * converted from client to image coordinates by the current zoom, origin and scroll position.
 * Freehand tools draw straight into m_image after an undo snapshot; shapes and moved selections
 * are previewed over m_pDragBase, a clean copy that is put back before each redraw, and reach the
 * undo history only when the drag ends. OnPaint composes the picture, grid and frames off screen.
 * Changes of zoom must be followed by UpdateScrollBars, because the coordinate conversion relies
 * on its ranges.
 */
#include "painteditor/PaintArea.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/AfxMessages.h"
#include "framework/Bitmap.h"
#include "framework/Brush.h"
#include "framework/CmdUI.h"
#include "framework/FrameWnd.h"
#include "framework/MemoryDC.h"
#include "framework/ResourceException.h"
#include "framework/Rgn.h"
#include "painteditor/ImageTracker.h"
#include "resources/res_painteditor.h"

IMPLEMENT_DYNCREATE(CPaintArea, CWnd)

namespace {

// GetNextZoom takes the first match in its search direction, so the steps must stay in ascending
// order.
const int kZoomSteps[] = {10, 50, 100, 200, 300, 400, 500, 600};
// UpdateScrollBars changes the client size, which sends WM_SIZE, which
// updates the scroll bars again.
bool g_bUpdatingScrollBars = false;

// Each tool numbered from ToolRect up counts as a shape, so a tool of another kind needs a lower
// number.
bool IsShapeTool(int nTool) { return nTool == CPaintArea::ToolLine || nTool >= CPaintArea::ToolRect; }

} // namespace

BEGIN_MESSAGE_MAP(CPaintArea, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_WM_SETTINGCHANGE()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
    ON_COMMAND(ID_PAINT_CANVAS_COPY, &CPaintArea::OnEditCopy)
    ON_COMMAND(ID_PAINT_CANVAS_CUT, &CPaintArea::OnEditCut)
    ON_COMMAND(ID_PAINT_CANVAS_PASTE, &CPaintArea::OnEditPaste)
    ON_COMMAND(ID_PAINT_CANVAS_UNDO, &CPaintArea::OnEditUndo)
    ON_COMMAND(ID_PAINT_CANVAS_REDO, &CPaintArea::OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_PAINT_CANVAS_COPY, &CPaintArea::OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_PAINT_CANVAS_CUT, &CPaintArea::OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_PAINT_CANVAS_PASTE, &CPaintArea::OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_PAINT_CANVAS_UNDO, &CPaintArea::OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_PAINT_CANVAS_REDO, &CPaintArea::OnUpdateEditRedo)
END_MESSAGE_MAP()

void CPaintArea::RegisterWndClass()
{
    static bool registered = false;
    if (registered)
        return;
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    // The class may already be registered under this name; registering it again would fail and end
    // in the exception below.
    if (::GetClassInfoA(hInst, "PaintArea", &wc)) {
        registered = true;
        return;
    }
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "PaintArea";
    if (!::RegisterClassA(&wc))
        AfxThrowResourceException();
    registered = true;
}

CPaintArea::CPaintArea()
{
    m_cropQuestion = "Clipboard image is larger than the\nSelection area. Crop to selection area?";
    RegisterWndClass();
    LoadCursors();
    SelectAll();
    // Gives the text tool a valid font before another one is chosen.
    LOGFONTA lf = {};
    ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
    m_textFont.CreateFontIndirect(&lf);
}

CPaintArea::~CPaintArea()
{
    // The drag base is an owned raw pointer and can still be held if the window goes away in the
    // middle of a drag.
    delete m_pDragBase;
    m_pDragBase = nullptr;
    m_history.Free();
}

void CPaintArea::LoadCursors()
{
    OnBeforeLoadCursors();
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    // The seven cursor resources need consecutive IDs from IDC_PAINT_ERASER on, since OnSetCursor
    // finds a cursor by its ID minus that one. A missing resource falls back to the system cross.
    for (int i = 0; i < 7; ++i) {
        m_cursors[i] = ::LoadCursorA(hInst, MAKEINTRESOURCEA(IDC_PAINT_ERASER + i));
        if (!m_cursors[i])
            m_cursors[i] = ::LoadCursor(nullptr, IDC_CROSS);
    }
}

void CPaintArea::SetStatusText(LPCSTR pszText)
{
    CWnd* pMain = AfxGetMainWnd();
    // The message is sent, not posted, so the text has to live only until the call returns.
    // Without a frame as main window nothing is shown.
    if (pMain && pMain->m_hWnd && pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        pMain->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(pszText));
}

void CPaintArea::ShowIdlePrompt()
{
    CString ready;
    if (!ready.LoadString(AFX_IDS_IDLEMESSAGE))
        ready = "Ready";
    SetStatusText(ready);
}

// ---- coordinates, zoom, scrolling -----------------------------------------

int CPaintArea::HorzPos() const { return m_nHorzRange > 0 && m_hWnd ? GetScrollPos(SB_HORZ) : 0; }
// A range of 0 means that the axis does not scroll, and its position then counts as 0 whatever the
// bar reports.
int CPaintArea::VertPos() const { return m_nVertRange > 0 && m_hWnd ? GetScrollPos(SB_VERT) : 0; }

CPoint CPaintArea::ImageToClient(CPoint pt) const
{
    // Scale first, then shift: at zoom 2 with origin 10 and scroll position 30, image x 50 gives
    // 100 + 10 - 30 = 80.
    return CPoint(static_cast<int>(pt.x * m_zoom) + m_nOriginX - HorzPos(),
                  static_cast<int>(pt.y * m_zoom) + m_nOriginY - VertPos());
}

CPoint CPaintArea::ClientToImage(CPoint pt) const
{
    // A zoom of 0 would divide by zero below.
    if (m_zoom <= 0)
        return CPoint(0, 0);
    // The inverse of ImageToClient: client x 80 with scroll position 30, origin 10 and zoom 2
    // gives (80 + 30 - 10) / 2 = 50. The cast cuts toward zero, so at zoom 2 the client pixel just
    // left of the picture still gives column 0. Points outside the picture are not clamped here.
    return CPoint(static_cast<int>((pt.x + HorzPos() - m_nOriginX) / m_zoom),
                  static_cast<int>((pt.y + VertPos() - m_nOriginY) / m_zoom));
}

CRect CPaintArea::ImageToClient(const CRect& rc) const
{
    return CRect(ImageToClient(rc.TopLeft()), ImageToClient(rc.BottomRight()));
}

CSize CPaintArea::GetContentSize() const
{
    // The margin counts on both sides, so scrolling to the end shows it there too.
    return CSize(static_cast<int>(m_image.GetWidth() * m_zoom) + 2 * m_nMarginX,
                 static_cast<int>(m_image.GetHeight() * m_zoom) + 2 * m_nMarginY);
}

CSize CPaintArea::ClientSizeWithoutBars() const
{
    CRect rc;
    GetClientRect(&rc);
    CSize size = rc.Size();
    // The room of visible bars is added back, which gives UpdateScrollBars a size that does not
    // depend on the bars shown at the moment. Deciding from the plain client size could make a bar
    // switch itself on and off.
    const DWORD style = GetStyle();
    if (style & WS_VSCROLL)
        size.cx += ::GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        size.cy += ::GetSystemMetrics(SM_CYHSCROLL);
    return size;
}

void CPaintArea::ApplyCenter()
{
    m_nOriginX = m_nMarginX;
    m_nOriginY = m_nMarginY;
    if (!m_bCenterImage || !m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    const CSize content = GetContentSize();
    // Half of the free room is added to the margin: a client width of 500 and a picture 200 wide
    // with margin 10 give content 220, free room 280 and an origin of 150. The floor of 0 keeps a
    // picture larger than the window at its margin, so that scrolling can reach its start.
    m_nOriginX = m_nMarginX + std::max(0, static_cast<int>((rc.Width() - content.cx) / 2));
    m_nOriginY = m_nMarginY + std::max(0, static_cast<int>((rc.Height() - content.cy) / 2));
}

void CPaintArea::CenterImage(BOOL bOn)
{
    m_bCenterImage = bOn;
    ApplyCenter();
    if (m_hWnd)
        Invalidate();
}

void CPaintArea::SetZoomPercent(int nPercent)
{
    // The new zoom has to be set before the calls below, which compute the content size from it.
    m_zoom = nPercent * 0.01;
    ApplyCenter();
    UpdateScrollBars();
    OnZoomChanged();
    if (m_hWnd)
        Invalidate();
}

int CPaintArea::GetNextZoom(int nPercent, BOOL bUp) const
{
    // A negative percentage stands for the current zoom.
    if (nPercent < 0)
        nPercent = GetZoomPercent();
    if (bUp) {
        // The comparison is strict, so a zoom that is itself a step moves on: 100 goes up to 200,
        // 150 also goes to 200, and 600 has no next step and returns -1.
        for (int step : kZoomSteps)
            if (step > nPercent)
                return step;
        return -1;
    }
    // Searching from the top makes the first smaller step the nearest one: 150 goes down to 100.
    for (int i = static_cast<int>(std::size(kZoomSteps)) - 1; i >= 0; --i)
        if (kZoomSteps[i] < nPercent)
            return kZoomSteps[i];
    return -1;
}

void CPaintArea::SizeToFit()
{
    if (!m_hWnd || m_image.GetWidth() <= 0 || m_image.GetHeight() <= 0)
        return;
    const CSize size = ClientSizeWithoutBars();
    // The smaller ratio lets both sides fit: a window of 801 x 601 without margins and a picture
    // of 1600 x 600 give 0.5 and 1, so 0.5 is taken. The 1 subtracted keeps the content below the
    // window size, since UpdateScrollBars shows a bar as soon as the two are equal. The result
    // need not be one of the zoom steps.
    m_zoom = std::min(static_cast<double>(size.cx - 2 * m_nMarginX - 1) / m_image.GetWidth(),
                      static_cast<double>(size.cy - 2 * m_nMarginY - 1) / m_image.GetHeight());
    // The bars go first here because ApplyCenter measures the client area, which changes when they
    // come or go.
    UpdateScrollBars();
    ApplyCenter();
    OnZoomChanged();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CPaintArea::SetPixelGrid(BOOL bOn, int nMinimumPercent)
{
    m_bPixelGrid = bOn;
    m_nPixelGridMin = nMinimumPercent;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CPaintArea::UpdateScrollBars()
{
    if (g_bUpdatingScrollBars || !m_hWnd)
        return;
    g_bUpdatingScrollBars = true;
    CRect rc;
    GetClientRect(&rc);
    // Only the page size is set here, without a redraw; the range calls at the end bring the bars
    // up to date.
    SCROLLINFO si = {sizeof(si), SIF_PAGE, 0, 0, static_cast<UINT>(rc.Width()), 0, 0};
    SetScrollInfo(SB_HORZ, &si, FALSE);
    si.nPage = static_cast<UINT>(rc.Height());
    SetScrollInfo(SB_VERT, &si, FALSE);
    // Without a picture both ranges stay 0, which hides both bars.
    m_nHorzRange = m_nVertRange = 0;
    if (m_image.IsValid()) {
        const CSize content = GetContentSize();
        CSize size = ClientSizeWithoutBars();
        // A bar on one axis takes room from the other. With bars 17 wide, content of 795 x 700 in
        // a window of 800 x 600 needs the vertical bar; that leaves a width of 783, so the
        // horizontal bar is needed as well.
        if (content.cy >= size.cy) {
            m_nVertRange = content.cy;
            size.cx -= ::GetSystemMetrics(SM_CXVSCROLL);
        }
        if (content.cx >= size.cx) {
            m_nHorzRange = content.cx;
            // The same in the other direction: the horizontal bar has just taken height, so the
            // vertical test is made again if it found enough room before.
            if (m_nVertRange == 0) {
                size.cy -= ::GetSystemMetrics(SM_CYHSCROLL);
                if (content.cy >= size.cy)
                    m_nVertRange = content.cy;
            }
        }
    }
    // Equal limits make Windows hide the bar. Showing or hiding one can send WM_SIZE from inside
    // these calls, so the guard flag is cleared only after both.
    SetScrollRange(SB_HORZ, 0, m_nHorzRange, TRUE);
    SetScrollRange(SB_VERT, 0, m_nVertRange, TRUE);
    g_bUpdatingScrollBars = false;
}

void CPaintArea::OnSize(UINT, int, int) { UpdateScrollBars(); }

void CPaintArea::Scroll(int nBar, UINT nSBCode, UINT nPos)
{
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    const bool horz = nBar == SB_HORZ;
    const int extent = horz ? rc.Width() : rc.Height();
    const int range = horz ? m_nHorzRange : m_nVertRange;
    const int pos = GetScrollPos(nBar);
    const int step = extent / 10;
    auto scrollBy = [&](int newPos) {
        SetScrollPos(nBar, newPos);
        // The position is read back because Windows limits it to the range less the page. With
        // range 1000 and page 400 the last position is 601, so a step of 40 from 590 moves the
        // picture by 11, not 40. Shifting by the requested distance would leave it out of line
        // with ImageToClient.
        const int moved = pos - GetScrollPos(nBar);
        if (moved != 0) {
            // Line steps shift the pixels already on screen and paint just the strip uncovered;
            // the larger jumps below repaint the whole window.
            ScrollWindow(horz ? moved : 0, horz ? 0 : moved);
            UpdateWindow();
        }
    };
    switch (nSBCode) {
    case SB_LINELEFT:
        if (pos > 0)
            scrollBy(std::max(0, pos - step));
        break;
    case SB_LINERIGHT:
        if (pos < range)
            scrollBy(pos + step);
        break;
    case SB_PAGELEFT:
        SetScrollPos(nBar, std::max(0, pos - extent));
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        break;
    case SB_PAGERIGHT:
        // Going past the last reachable position does no harm, as Windows limits it again.
        SetScrollPos(nBar, std::min(range, pos + extent));
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        break;
    case SB_LEFT:
        SetScrollPos(nBar, 0);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        break;
    case SB_RIGHT:
        SetScrollPos(nBar, range);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetScrollPos(nBar, static_cast<int>(nPos));
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        break;
    default:
        break;
    }
}

void CPaintArea::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    Scroll(SB_HORZ, nSBCode, nPos);
    CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CPaintArea::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    Scroll(SB_VERT, nSBCode, nPos);
    CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

// ---- painting ---------------------------------------------------------------

void CPaintArea::OnPaint()
{
    PAINTSTRUCT ps;
    CDC* pPaintDC = BeginPaint(&ps);
    CRect clip = ps.rcPaint;
    if (clip.IsRectEmpty()) {
        EndPaint(&ps);
        return;
    }
    HDC screen = pPaintDC->GetSafeHdc();
    // Picture, grid and frames are put together off screen and copied once, which avoids flicker.
    // The bitmap is only as large as the area to be painted.
    MemoryBitmap off(clip.Width(), clip.Height(), screen);
    // The viewport is shifted by the corner of the clip, so the drawing below can keep to client
    // coordinates: with a clip starting at (100, 50), that client point lands on bitmap pixel (0,
    // 0).
    const HDC hMem = off.GetDC();
    ::SetViewportOrgEx(hMem, -clip.left, -clip.top, nullptr);
    CDC* pDC = CDC::FromHandle(hMem);
    HBRUSH back = ::GetSysColorBrush(COLOR_APPWORKSPACE);
    ::FillRect(hMem, &clip, back);
    if (m_image.IsValid()) {
        OnBeforeDrawImage(pDC);
        const CPoint at = ImageToClient(CPoint(0, 0));
        const CPoint end = ImageToClient(CPoint(m_image.GetWidth(), m_image.GetHeight()));
        // The value -1 means that no key colour is set; the picture is then drawn opaque.
        const BOOL bKey = m_bTransparent && m_transparentColor != static_cast<COLORREF>(-1);
        if (GetZoomPercent() == 100) {
            if (bKey) {
                // Key pixels show the workspace colour.
                m_image.DrawTransparent(pDC, at.x, at.y, m_transparentColor);
            } else {
                m_image.Draw(pDC, at.x, at.y);
            }
        } else {
            const int cx = end.x - at.x + 1, cy = end.y - at.y + 1;
            if (bKey)
                m_image.StretchDrawTransparent(pDC, at.x, at.y, cx, cy, m_transparentColor);
            else
                m_image.StretchDraw(pDC, at.x, at.y, cx, cy);
        }
        OnAfterDrawImage(pDC);
        // Tools that do not work on a selection get a dotted frame round the whole picture
        // instead.
        if (m_nTool != ToolSelect && m_nTool != ToolText && m_nTool != ToolMoving) {
            CImageTracker frame(this, CPoint(0, 0));
            frame.m_rect = ImageToClient(CRect(0, 0, m_image.GetWidth(), m_image.GetHeight()));
            frame.m_nStyle = CRectTracker::dottedLine;
            frame.Draw(pDC);
        }
        // TrackSelection clears this flag while a drag runs, so the old frame does not stay behind
        // beside the moving one.
        if (m_bSelectionShown) {
            CImageTracker frame(this, CPoint(0, 0));
            frame.m_rect = ImageToClient(m_selection);
            frame.Draw(pDC);
        }
    }
    ::SetViewportOrgEx(hMem, 0, 0, nullptr);
    HPALETTE hOld = nullptr;
    // On a palette display the picture's palette must be realized before the copy, or its colours
    // would be matched to whatever the system palette holds.
    if (m_image.HasPalette() && (::GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE)) {
        hOld = ::SelectPalette(screen, static_cast<HPALETTE>(m_image.GetPalette()->m_hObject), FALSE);
        ::RealizePalette(screen);
    }
    ::BitBlt(screen, clip.left, clip.top, clip.Width(), clip.Height(), hMem, 0, 0, SRCCOPY);
    // The old palette goes back before EndPaint gives up the DC.
    if (hOld)
        ::SelectPalette(screen, hOld, FALSE);
    EndPaint(&ps);
}

BOOL CPaintArea::OnEraseBkgnd(CDC* pDC)
{
    CRect clip;
    ::GetClipBox(pDC->GetSafeHdc(), &clip);
    CRgn rgn;
    rgn.CreateRectRgnIndirect(&clip);
    // The picture's rectangle is cut out of the area to erase. OnPaint covers it anyway, and
    // filling it first would make it flash at each repaint.
    if (m_image.IsValid()) {
        const CRect img = ImageToClient(CRect(0, 0, m_image.GetWidth(), m_image.GetHeight()));
        CRgn imgRgn;
        imgRgn.CreateRectRgnIndirect(&img);
        ::CombineRgn(rgn, rgn, imgRgn, RGN_DIFF);
    }
    ::FillRgn(pDC->GetSafeHdc(), rgn, ::GetSysColorBrush(COLOR_APPWORKSPACE));
    return TRUE;
}

void CPaintArea::OnAfterDrawImage(CDC* pDC)
{
    const int p = GetZoomPercent();
    // The floor of 200 holds even if m_nPixelGridMin is lower: the lines are one pixel wide, so at
    // 100 percent they would cover the picture completely. With m_bGridWholeOnly set, a zoom such
    // as 250 gets no grid.
    if (!m_bPixelGrid || p < m_nPixelGridMin || p < 200 || (m_bGridWholeOnly && p % 100 != 0))
        return;
    static const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    CBitmap pattern;
    pattern.CreateBitmap(8, 8, 1, 1, rows);
    CBrush brush;
    brush.CreatePatternBrush(&pattern);
    HDC hdc = pDC->GetSafeHdc();
    const SelectedObject selected(hdc, brush);
    // A monochrome pattern brush takes its two colours from the text and background colours of the
    // DC, so both are set for the grid and put back after it.
    const COLORREF oldText = ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNFACE));
    const COLORREF oldBk = ::SetBkColor(hdc, ::GetSysColor(COLOR_BTNSHADOW));
    const CPoint o = ImageToClient(CPoint(0, 0));
    const int cx = static_cast<int>(m_image.GetWidth() * p * 0.01);
    const int cy = static_cast<int>(m_image.GetHeight() * p * 0.01);
    for (int i = 0; i <= m_image.GetWidth(); ++i)
        ::PatBlt(hdc, o.x + static_cast<int>(i * p * 0.01), o.y, 1, cy, PATCOPY);
    for (int i = 0; i <= m_image.GetHeight(); ++i)
        ::PatBlt(hdc, o.x, o.y + static_cast<int>(i * p * 0.01), cx, 1, PATCOPY);
    ::SetTextColor(hdc, oldText);
    ::SetBkColor(hdc, oldBk);
}

BOOL CPaintArea::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // After a cancelled stroke the default cursor shows until the button is released.
    if (nHitTest != HTCLIENT || m_bCancelled || m_nTool == ToolNone)
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    LPCSTR sys = nullptr;
    HCURSOR cursor = nullptr;
    switch (m_nTool) {
    case ToolSelect:
    case ToolMoving:
    case ToolText: {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        CRect area = ImageToClient(CRect(0, 0, m_image.GetWidth(), m_image.GetHeight()));
        // The slack lets the frame's handles react where they reach past the edge of the picture.
        area.InflateRect(7, 7);
        if (!m_bSelectionShown || !area.PtInRect(pt))
            return CWnd::OnSetCursor(pWnd, nHitTest, message);
        // The tracker does the hit test for the mouse position. Codes 0 to 3 are the corners
        // clockwise from the top left, 4 to 7 the sides clockwise from the top, and 8 is the
        // inside.
        CImageTracker tracker(this, pt);
        switch (tracker.m_nHit) {
        case 0:
        case 2:
            sys = IDC_SIZENWSE;
            break;
        case 1:
        case 3:
            sys = IDC_SIZENESW;
            break;
        case 4:
        case 6:
            sys = IDC_SIZENS;
            break;
        case 5:
        case 7:
            sys = IDC_SIZEWE;
            break;
        case 8:
            sys = IDC_SIZEALL;
            break;
        default:
            // Outside the selection a drag starts a new one, so the drawing cursor is shown.
            cursor = m_cursors[IDC_PAINT_SHAPE - IDC_PAINT_ERASER];
            break;
        }
        break;
    }
    case ToolMagnifier:
        cursor = m_cursors[IDC_PAINT_MAGNIFIER - IDC_PAINT_ERASER];
        break;
    case ToolFill:
        cursor = m_cursors[IDC_PAINT_FILL - IDC_PAINT_ERASER];
        break;
    case ToolPencil:
        cursor = m_cursors[IDC_PAINT_PENCIL - IDC_PAINT_ERASER];
        break;
    case ToolEraser:
        cursor = m_cursors[IDC_PAINT_ERASER - IDC_PAINT_ERASER];
        break;
    case ToolPickColor:
        cursor = m_cursors[IDC_PAINT_PICKER - IDC_PAINT_ERASER];
        break;
    case ToolAirbrush:
        cursor = m_cursors[IDC_PAINT_AIRBRUSH - IDC_PAINT_ERASER];
        break;
    default:
        cursor = m_cursors[IDC_PAINT_SHAPE - IDC_PAINT_ERASER];
        break;
    }
    ::SetCursor(sys ? ::LoadCursor(nullptr, sys) : cursor);
    return TRUE;
}

void CPaintArea::RedrawNow()
{
    // The window is painted before the call returns, so a preview keeps up with the mouse instead
    // of waiting for the message queue to run dry.
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// ---- tools --------------------------------------------------------------------

void CPaintArea::SetColor(COLORREF color)
{
    m_color = m_drawColor = color;
    // Text being typed is part of the picture already and has to be drawn again in the new colour.
    // A separate string object is passed, so SetText does not receive a reference to m_text
    // itself.
    if (m_nTool == ToolText)
        SetText(CString(m_text));
}

void CPaintArea::EnableTransparency(BOOL bOn)
{
    // The default key colour is set only on the change from off to on; enabling twice keeps a
    // colour picked in between.
    if (bOn && !m_bTransparent)
        m_transparentColor = 0xFCFCFC;
    if (!bOn)
        m_transparentColor = static_cast<COLORREF>(-1);
    m_bTransparent = bOn;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CPaintArea::SetTransparentColor(COLORREF color)
{
    m_transparentColor = color;
    // Passing -1 removes the key colour and with it the transparency.
    m_bTransparent = color != static_cast<COLORREF>(-1);
    if (m_bTransparent && m_hWnd)
        Invalidate(FALSE);
}

COLORREF CPaintArea::BackgroundColor() const
{
    // The eraser and the area left behind by a moved selection use the key colour if there is one,
    // else white.
    return m_transparentColor != static_cast<COLORREF>(-1) ? m_transparentColor : 0xFFFFFF;
}

void CPaintArea::SelectAll() { m_selection = CRect(0, 0, m_image.GetWidth(), m_image.GetHeight()); }

void CPaintArea::SetSelection(const CRect& rect, BOOL bLive)
{
    if (m_bSelectionShown && m_hWnd)
        Invalidate(FALSE);
    m_selection = rect;
    m_selection.NormalizeRect();
    if (bLive) {
        // Each live step starts again from the clean picture. Without the restore the piece would
        // leave a trail of copies along its way, and without the clearing its old place would show
        // it a second time.
        if (m_nTool == ToolMoving) {
            RestoreFromDragBase(FALSE);
            if (m_bClearSource)
                ClearSourceArea();
            PlaceFloatingSelection(m_selection.left, m_selection.top, m_selection.right, m_selection.bottom);
        } else if (m_nTool == ToolText && !m_text.IsEmpty()) {
            // The text is laid out again in the changed box on top of the clean picture.
            RestoreFromDragBase(FALSE);
            m_image.DrawTextBox(m_text, &m_selection, m_nTextFormat, m_color, &m_textFont);
            RedrawNow();
        }
        OnTrackUpdate();
    }
}

void CPaintArea::SetTool(int nTool)
{
    // A placed selection stays in the picture as it was drawn; it just can no longer be picked up
    // as a separate piece.
    m_bFloatingActive = FALSE;
    m_text.Empty();
    m_textDlg.ClearText();
    SelectAll();
    // The frame's earlier state is restored before it is saved again below. If the frame was off
    // before Select, a change to Text saves off once more; in the reverse order it would save on,
    // and the frame would stay after leaving both tools.
    if (m_nTool == ToolSelect || m_nTool == ToolText)
        m_bSelectionShown = m_bSavedSelectionShown;
    // ButtonUp returns to this tool once a colour has been picked.
    m_nPreviousTool = m_nTool;
    m_nTool = nTool;
    if (nTool == ToolSelect || nTool == ToolText) {
        m_bSavedSelectionShown = m_bSelectionShown;
        m_bSelectionShown = TRUE;
    }
    if (m_hWnd)
        Invalidate();
    if (nTool == ToolText) {
        if (m_hWnd)
            m_textDlg.Show();
        // With this flag set, OnKeyDown and OnChar pass keys on to the text window.
        m_bFloatingActive = TRUE;
    } else {
        m_textDlg.Hide();
    }
    if (m_textDlg.m_pCanvas == nullptr)
        m_textDlg.m_pCanvas = this;
}

BOOL CPaintArea::DrawToolShape(int x1, int y1, int x2, int y2, UINT nFlags)
{
    if (!m_image.IsValid())
        return FALSE;
    switch (m_nTool) {
    case ToolFill: {
        COLORREF c = m_fillColor;
        // A fill with the right button uses the key colour where one is set.
        if (!(nFlags & MK_LBUTTON) && m_transparentColor != static_cast<COLORREF>(-1))
            c = m_transparentColor;
        return m_image.FloodFill(x1, y1, c);
    }
    case ToolPencil:
    case ToolLine:
        // The pencil passes the short piece since the last mouse position, the line tool its whole
        // length from the start point.
        return m_image.DrawLine(x1, y1, x2, y2, m_nLineWidth, m_drawColor);
    case ToolEraser:
        return m_image.DrawLine(x1, y1, x2, y2, m_nEraserWidth, BackgroundColor());
    case ToolRect:
    case ToolRoundRect:
    case ToolFilledRect:
    case ToolFilledRoundRect:
        return m_image.DrawRect(x1, y1, x2, y2, m_nLineWidth, m_drawColor,
                                m_nTool == ToolFilledRect || m_nTool == ToolFilledRoundRect,
                                m_nTool == ToolRoundRect || m_nTool == ToolFilledRoundRect);
    case ToolEllipse:
    case ToolFilledEllipse:
        return m_image.DrawEllipse(x1, y1, x2, y2, m_nLineWidth, m_drawColor, m_nTool == ToolFilledEllipse);
    default:
        return FALSE;
    }
}

void CPaintArea::Spray(CPoint pt)
{
    const int r = m_nSprayFactor * m_nLineWidth;
    // A radius of 0 would make the modulo below divide by zero.
    if (r <= 0)
        return;
    // One drawing DC for all dots of a spray: the tick stays cheap on a
    // large picture.
    CDC* pDC = m_image.GetDrawingDC(nullptr, TRUE);
    if (!pDC)
        return;
    for (int i = 0; i < m_nSprayDots; ++i) {
        // A random angle, turned from degrees into radians, and a random distance from 0 to r - 1
        // place each dot. Distances are equally likely, so the dots lie denser toward the centre,
        // as the inner rings are smaller.
        const double a = (std::rand() % 360) * 0.017453292519494328;
        const unsigned d = static_cast<unsigned>(std::rand()) % static_cast<unsigned>(r);
        ::SetPixelV(pDC->GetSafeHdc(), pt.x + static_cast<int>(d * std::cos(a)),
                    pt.y + static_cast<int>(d * std::sin(a)), m_drawColor);
    }
    m_image.ReleaseDrawingDC();
}

BOOL CPaintArea::SaveDragBase()
{
    // Any base still held is freed first. If the copy fails the pointer ends up null, and
    // RestoreFromDragBase then returns FALSE, which keeps callers from drawing on an unrestored
    // picture.
    DropDragBase();
    m_pDragBase = new CPaintBitmap;
    if (!m_pDragBase->CopyFrom(m_image)) {
        DropDragBase();
        return FALSE;
    }
    return TRUE;
}

void CPaintArea::DropDragBase()
{
    delete m_pDragBase;
    m_pDragBase = nullptr;
}

BOOL CPaintArea::RestoreFromDragBase(BOOL bDrop)
{
    if (!m_pDragBase)
        return FALSE;
    // Same size and depth: the pixels are copied in place.
    BOOL ok;
    // The in-place copy spares an allocation at each mouse move; it needs equal byte size, width
    // and depth.
    if (m_image.IsValid() && m_image.GetHeader()->bmiHeader.biSizeImage ==
                                 m_pDragBase->GetHeader()->bmiHeader.biSizeImage &&
        m_image.GetWidth() == m_pDragBase->GetWidth() && m_image.GetBitsPerPixel() == m_pDragBase->GetBitsPerPixel()) {
        ::GdiFlush();
        // GDI may still hold batched drawing for this bitmap; the flush above finishes it, so it
        // cannot land on top of the restored pixels.
        std::memcpy(m_image.GetBits(), m_pDragBase->GetBits(), m_image.GetHeader()->bmiHeader.biSizeImage);
        ok = TRUE;
    } else {
        // The picture has changed its size or depth since the base was saved, so it is rebuilt as
        // a whole.
        ok = m_image.CopyFrom(*m_pDragBase);
    }
    if (bDrop)
        DropDragBase();
    return ok;
}

// Works on the rectangle that LiftSelection recorded, not on the current selection, which moves
// along with the drag.
void CPaintArea::ClearSourceArea() { m_image.FillArea(&m_floatingSource, BackgroundColor()); }

BOOL CPaintArea::LiftSelection(const CRect& rect)
{
    // Copies the rectangle into m_floating and leaves the picture itself as it is; the source is
    // cleared when the piece is moved.
    m_floatingSource = rect;
    if (rect.IsRectEmpty() || !m_image.IsValid())
        return FALSE;
    if (!m_floating.Create(rect.Width(), rect.Height(), m_image.GetPlanes(), m_image.GetBitsPerPixel(), nullptr,
                           m_image.GetLogPalette()))
        return FALSE;
    // With a colour table the pixels are indexes, so the copy needs the same table for them to
    // mean the same colours.
    if (RGBQUAD* table = m_image.GetColorTable())
        m_floating.SetColorTable(m_image.GetColorCount(), table);
    CDC* pDC = m_floating.GetDrawingDC(nullptr, TRUE);
    if (!pDC)
        return FALSE;
    m_image.Draw(pDC, 0, 0, rect.TopLeft(), rect.Size());
    m_floating.ReleaseDrawingDC();
    return TRUE;
}

void CPaintArea::PlaceFloatingSelection(int left, int top, int right, int bottom)
{
    if (!m_floating.IsValid())
        return;
    // If the left edge is at or beyond the picture's edge, the piece is placed by its right edge.
    // A piece 50 wide with a rectangle from 0 to 30 goes to x = -20 and hangs out on the left
    // instead of sliding right. The top works the same way.
    const int x = left <= 0 ? right - m_floating.GetWidth() : left;
    const int y = top <= 0 ? bottom - m_floating.GetHeight() : top;
    CDC* pDC = m_image.GetDrawingDC(nullptr, FALSE);
    if (!pDC)
        return;
    HDC hdc = pDC->GetSafeHdc();
    HPALETTE oldPal = nullptr;
    if (m_floating.HasPalette()) {
        oldPal = ::SelectPalette(hdc, static_cast<HPALETTE>(m_floating.GetPalette()->m_hObject), FALSE);
        ::RealizePalette(hdc);
    }
    const BOOL bOldUse = m_floating.m_bUsePalette;
    // The flag is lowered for this one draw and put back after it, so m_floating is unchanged for
    // its next use.
    m_floating.m_bUsePalette = FALSE;
    // The key colour is left out only where the picture does not have 256 colours; otherwise the
    // piece covers what lies under it.
    if (m_image.GetColorCount() != 256 && m_transparentColor != static_cast<COLORREF>(-1))
        m_floating.DrawTransparent(pDC, x, y, m_transparentColor);
    else
        m_floating.Draw(pDC, x, y);
    m_floating.m_bUsePalette = bOldUse;
    if (oldPal)
        ::SelectPalette(hdc, oldPal, FALSE);
    m_image.ReleaseDrawingDC();
    RedrawNow();
}

void CPaintArea::TrackSelection(CImageTracker& tracker)
{
    const int hit = tracker.m_nHit;
    // Drawing a new frame or resizing the old one gives up the floating piece; only a move keeps
    // it.
    if (hit != CRectTracker::hitMiddle)
        m_bFloatingActive = FALSE;
    m_bSelectionShown = FALSE;
    RedrawNow();
    BOOL ok;
    OnBeforeTrack();
    // The hit decides the kind of drag: outside the frame draws a new selection, a handle resizes
    // it, and the inside moves the piece. The first two lift the pixels afresh from the picture at
    // the end.
    if (hit == CRectTracker::hitNothing) {
        ok = tracker.TrackRubber(TRUE);
        OnAfterTrack();
        if (ok)
            LiftSelection(tracker.m_rect);
    } else if (hit != CRectTracker::hitMiddle) {
        ok = tracker.TrackMove(TRUE);
        OnAfterTrack();
        if (ok)
            LiftSelection(tracker.m_rect);
    } else {
        if (m_bFloatingActive) {
            // The placed floating selection leaves the image again; the
            // selection rectangle stays where it is.
            const CRect keep = m_selection;
            // Taking back the last placement uncovers the pixels under the piece, so that moving
            // it again leaves no copy at its former place.
            UndoStep();
            m_selection = keep;
        } else {
            // Holding Ctrl leaves the source in place and so copies. The choice is made when a
            // piece is first moved and stays for its later moves.
            m_bClearSource = (::GetKeyState(VK_CONTROL) & 0x8000) == 0;
        }
        const int nOldTool = m_nTool;
        // SetSelection redraws the piece during a live move only while this tool is set; the
        // former one returns at the end.
        m_nTool = ToolMoving;
        // The base has to be saved before the source is cleared, so that the restore below brings
        // back the untouched picture.
        SaveDragBase();
        if (m_bClearSource)
            ClearSourceArea();
        PlaceFloatingSelection(m_selection.left, m_selection.top, m_selection.right, m_selection.bottom);
        ok = tracker.TrackMove(TRUE);
        OnAfterTrack();
        if (!ok) {
            // A cancelled move puts the piece back at its starting rectangle and then goes on like
            // a finished one.
            tracker.m_rect = m_selection;
            ok = TRUE;
        }
        if (RestoreFromDragBase(TRUE)) {
            // The snapshot is taken after the restore and before the final drawing, so it holds
            // the picture without any preview, and one undo takes back the entire move.
            PushUndoSnapshot();
            if (m_bClearSource)
                ClearSourceArea();
            PlaceFloatingSelection(tracker.m_rect.left, tracker.m_rect.top, tracker.m_rect.right,
                                   tracker.m_rect.bottom);
            SetModified(TRUE);
        }
        m_nTool = nOldTool;
        m_bFloatingActive = TRUE;
    }
    m_bSelectionShown = TRUE;
    if (ok)
        m_selection = tracker.m_rect;
    else
        SelectAll();
}

void CPaintArea::ButtonDown(UINT nFlags, CPoint point, BOOL bLeft)
{
    // The right button draws in the key colour if one is set, else in the normal colour.
    m_drawColor = bLeft ? m_color : (m_transparentColor != static_cast<COLORREF>(-1) ? m_transparentColor : m_color);
    m_bCancelled = FALSE;
    // The magnifier and the colour picker act when the button is released.
    if (GetZoomPercent() == 0 || m_nTool == ToolNone || m_nTool == ToolMagnifier || m_nTool == ToolPickColor)
        return;
    const CPoint pt = ClientToImage(point);
    m_ptStart = m_ptLast = pt;
    if (m_nTool == ToolSelect || m_nTool == ToolMoving || m_nTool == ToolText) {
        CRect nearImage(0, 0, m_image.GetWidth(), m_image.GetHeight());
        // The press may fall a little outside the picture, so that handles on its edge can be
        // gripped.
        nearImage.InflateRect(7, 7);
        if (m_bSelectionShown && nearImage.PtInRect(pt)) {
            if (m_nTool == ToolMoving)
                SelectAll();
            // The tracker follows the drag to its end inside this call, which is why m_bButtonDown
            // is not set for these tools.
            CImageTracker tracker(this, point);
            if (m_nTool == ToolText) {
                const BOOL ok = TrackTextBox(tracker);
                if (ok)
                    m_selection = tracker.m_rect;
                else
                    SelectAll();
            } else {
                TrackSelection(tracker);
            }
            RedrawWindow();
        }
        return;
    }
    m_bButtonDown = TRUE;
    switch (m_nTool) {
    case ToolFill:
    case ToolPencil:
    case ToolEraser:
        // One snapshot before the first mark covers the whole stroke; OnMouseMove adds none, so a
        // single undo removes it.
        PushUndoSnapshot();
        DrawToolShape(m_ptStart.x, m_ptStart.y, pt.x, pt.y, nFlags);
        SetModified(TRUE);
        break;
    case ToolAirbrush:
        PushUndoSnapshot();
        // The timer keeps the spray going while the mouse stands still.
        SetTimer(m_nAirbrushTimer, m_nAirbrushPeriod);
        break;
    default:
        if (IsShapeTool(m_nTool)) {
            // Shapes save a base instead of an undo snapshot, since nothing is final until the
            // button is released. Without a base the preview could not be taken back, so nothing
            // is drawn.
            if (!SaveDragBase())
                return;
            DrawToolShape(m_ptStart.x, m_ptStart.y, m_ptStart.x, m_ptStart.y, nFlags);
        }
        break;
    }
    RedrawNow();
}

void CPaintArea::OnLButtonDown(UINT nFlags, CPoint point) { ButtonDown(nFlags, point, TRUE); }
void CPaintArea::OnRButtonDown(UINT nFlags, CPoint point) { ButtonDown(nFlags, point, FALSE); }

void CPaintArea::OnMouseMove(UINT nFlags, CPoint point)
{
    // Focus follows the mouse, so that keys reach the text edit or this window without a click.
    if (m_nTool == ToolText && m_textDlg.IsActive()) {
        CEdit* pEdit = m_textDlg.GetActiveEdit();
        if (pEdit && pEdit->m_hWnd && ::GetFocus() != pEdit->m_hWnd)
            pEdit->SetFocus();
    } else if (::GetFocus() != m_hWnd) {
        SetFocus();
    }
    if (!(nFlags & (MK_LBUTTON | MK_RBUTTON)) || m_bCancelled || GetZoomPercent() <= 0)
        return;
    switch (m_nTool) {
    case ToolNone:
    case ToolSelect:
    case ToolMagnifier:
    case ToolFill:
    case ToolPickColor:
    case ToolText:
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        return;
    default:
        break;
    }
    // With the capture, moves and the button release still arrive when the mouse leaves the
    // window.
    if (::GetCapture() != m_hWnd)
        SetCapture();
    const CPoint pt = ClientToImage(point);
    if (IsShapeTool(m_nTool)) {
        // The previous preview is wiped before the shape is drawn to the new point. After Escape,
        // or if the save failed, there is no base and nothing is drawn.
        if (!RestoreFromDragBase(FALSE))
            return;
        DrawToolShape(m_ptStart.x, m_ptStart.y, pt.x, pt.y, nFlags);
    } else if (m_nTool == ToolPencil || m_nTool == ToolEraser) {
        // Joining the last point to this one leaves no gaps when the mouse moves fast.
        DrawToolShape(m_ptLast.x, m_ptLast.y, pt.x, pt.y, nFlags);
        SetModified(TRUE);
    } else if (m_nTool == ToolAirbrush) {
        Spray(pt);
        SetModified(TRUE);
    }
    m_ptLast = pt;
    RedrawNow();
}

void CPaintArea::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != m_nAirbrushTimer)
        return;
    // A timer message carries no mouse position, so the present one is asked for.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    const CPoint at = ClientToImage(pt);
    Spray(at);
    // Only the sprayed circle is painted again: a tick on a large picture
    // then costs no stretch of the whole of it.
    const int r = m_nSprayFactor * m_nLineWidth;
    // The dots lie within r of the centre; the extra 1 makes the right and bottom edges exclusive.
    // With r = 12 at x = 100 the rectangle runs from 88 to 113. The enlargement that follows takes
    // up the rounding of the zoom.
    CRect sprayed = ImageToClient(CRect(at.x - r, at.y - r, at.x + r + 1, at.y + r + 1));
    sprayed.InflateRect(2, 2);
    InvalidateRect(&sprayed, FALSE);
    SetModified(TRUE);
}

void CPaintArea::ButtonUp(UINT nFlags, CPoint point, BOOL bLeft)
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // Remembered so that a release without a press in this window draws no shape.
    const BOOL bWasDown = m_bButtonDown;
    m_bButtonDown = FALSE;
    if (m_nTool == ToolMagnifier) {
        // The left button zooms in; the right button, or the left one with Alt, zooms out. At the
        // last step GetNextZoom gives -1 and the zoom stays.
        const BOOL bUp = bLeft && (::GetKeyState(VK_MENU) & 0x8000) == 0;
        const int next = GetNextZoom(-1, bUp);
        if (next > 0) {
            m_zoom = next * 0.01;
            UpdateScrollBars();
            OnZoomChanged();
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        }
    }
    if (m_nTool == ToolAirbrush) {
        KillTimer(m_nAirbrushTimer);
    } else if (GetZoomPercent() > 0 && !m_bCancelled) {
        const CPoint pt = ClientToImage(point);
        if (m_nTool == ToolPickColor) {
            const COLORREF c = m_image.GetPixelColor(pt.x, pt.y);
            // Ctrl picks the key colour; otherwise the picked colour serves for both drawing and
            // filling.
            if (nFlags & MK_CONTROL) {
                SetTransparentColor(c);
            } else {
                SetColor(c);
                m_fillColor = m_color;
            }
            OnColorPicked();
            SetTool(m_nPreviousTool);
        } else if (IsShapeTool(m_nTool) && bWasDown) {
            // Removing the preview first makes the snapshot hold the picture without the shape,
            // which is then drawn for good. If Escape has dropped the base, nothing is added.
            if (RestoreFromDragBase(TRUE)) {
                PushUndoSnapshot();
                DrawToolShape(m_ptStart.x, m_ptStart.y, pt.x, pt.y, nFlags);
                SetModified(TRUE);
                RedrawNow();
            }
        }
    }
    // A cancel lasts until the button is released, and the next stroke starts afresh.
    m_bCancelled = FALSE;
}

void CPaintArea::OnLButtonUp(UINT nFlags, CPoint point) { ButtonUp(nFlags, point, TRUE); }
void CPaintArea::OnRButtonUp(UINT nFlags, CPoint point) { ButtonUp(nFlags, point, FALSE); }

// Inside a dialog, Escape, Enter and the arrow keys would otherwise go to the dialog; OnChar needs
// Escape to cancel a stroke.
UINT CPaintArea::OnGetDlgCode() { return CWnd::OnGetDlgCode() | DLGC_WANTALLKEYS; }

void CPaintArea::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // With the text tool the key belongs to the edit and is passed on below.
    if (nChar == VK_DELETE && m_nTool != ToolText) {
        Clear(nullptr, TRUE);
        SelectAll();
    } else if (ctrl && !m_bButtonDown && (nChar == 'Z' || nChar == 'Y')) {
        // Undo and redo wait while a button is down, as they would exchange the picture under a
        // running stroke.
        if (nChar == 'Z')
            Undo();
        else
            Redo();
        if (m_nTool == ToolText)
            m_textDlg.ClearText();
        return;
    } else if (ctrl && !m_bButtonDown && (nChar == 'X' || nChar == 'C' || nChar == 'V')) {
        // The editor's Cut, Copy and Paste take the keys the main window
        // uses for them, as its Undo and Redo do; with the Text tool they
        // act on the text being typed.
        if (nChar == 'X')
            Cut();
        else if (nChar == 'C')
            Copy();
        else
            Paste();
        return;
    } else if (m_nTool == ToolText && m_bFloatingActive && m_textDlg.IsActive()) {
        m_textDlg.FocusEdit();
        if (CEdit* pEdit = m_textDlg.GetActiveEdit())
            pEdit->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CPaintArea::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == 27 && !m_bCancelled) {
        const BOOL bWasDown = m_bButtonDown;
        if (bWasDown)
            m_bCancelled = TRUE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        if (m_nTool == ToolPickColor || IsShapeTool(m_nTool)) {
            // A shape in progress has no undo snapshot yet, so putting back the base removes it
            // completely.
            RestoreFromDragBase(TRUE);
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        } else if (m_nTool == ToolAirbrush) {
            // The timer must stop before the undo, or the next tick would spray on the restored
            // picture. The undo takes back the snapshot made at the press, so it needs a press to
            // have happened.
            KillTimer(m_nAirbrushTimer);
            if (bWasDown)
                Undo();
        } else {
            // For the remaining tools Escape takes back the last step even when no button is down.
            Undo();
        }
        m_bButtonDown = FALSE;
    } else if (m_nTool == ToolText && m_bFloatingActive && m_textDlg.IsActive()) {
        m_textDlg.FocusEdit();
        if (CEdit* pEdit = m_textDlg.GetActiveEdit())
            pEdit->SendMessage(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
    }
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CPaintArea::OnSetFocus(CWnd* pOldWnd)
{
    if (pOldWnd != this)
        Invalidate(FALSE);
    CWnd::OnSetFocus(pOldWnd);
}

void CPaintArea::OnSettingChange(UINT, LPCSTR) { m_image.BuildPalette(); }

void CPaintArea::OnContextMenu(CWnd*, CPoint pos) { OnContextMenuHook(pos.x, pos.y); }

void CPaintArea::OnDestroy()
{
    KillTimer(m_nAirbrushTimer);
    // The text window keeps a pointer to this canvas and so must not outlive its window.
    if (m_textDlg.m_hWnd)
        m_textDlg.DestroyWindow();
    ShowIdlePrompt();
    CWnd::OnDestroy();
}

void CPaintArea::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    // With the text tool the command concerns the typed text, so no selection rectangle is needed.
    pCmdUI->Enable(m_image.IsValid() &&
                   (m_nTool == ToolText ||
                    ((m_nTool == ToolSelect || m_bSelectionShown) && !m_selection.IsRectEmpty())));
}

void CPaintArea::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    // The text tool takes text from the clipboard, the other tools take a picture.
    pCmdUI->Enable(m_nTool == ToolText ? ::IsClipboardFormatAvailable(CF_TEXT) : IsBitmapOnClipboard());
}

void CPaintArea::OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(CanUndo()); }
void CPaintArea::OnUpdateEditRedo(CCmdUI* pCmdUI) { pCmdUI->Enable(CanRedo()); }
