/*
 * Implements a dockable pane that paints its own caption, close button and sizing edge. The
 * rectangle methods work the geometry out afresh from the client area and the docking side, and
 * painting, hit testing and the cursor share them, so what is drawn and what reacts stay together.
 * A press on the edge starts a sizing drag that changes m_sizeDocked and has the frame lay itself
 * out again; other mouse work goes to the base class. The floating size is kept separately, and
 * CalcLayout picks between the two.
 */
#include "toolbarkit/KitSizingControlBar.h"

#include <algorithm>

#include "framework/FrameWnd.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitVisualManager.h"

IMPLEMENT_DYNAMIC(CKitSizingControlBar, CKitControlBar)

BEGIN_MESSAGE_MAP(CKitSizingControlBar, CKitControlBar)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_CANCELMODE()
END_MESSAGE_MAP()

namespace {
constexpr int kCaption = 18;
constexpr int kCloseSize = 14;
constexpr int kEdge = 5;
// Smallest width and height of the pane, and also the strip of the frame that a sizing drag leaves
// free.
constexpr int kMinSize = 32;
} // namespace

BOOL CKitSizingControlBar::Create(LPCSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper,
                                  UINT nID, DWORD dwStyle)
{
    m_dwStyle = SplitBarStyle(dwStyle);
    // The caption serves as the pane's gripper.
    m_dwStyle &= ~static_cast<DWORD>(CBRS_GRIPPER);
    m_bHasGripper = bHasGripper;
    // Both sizes start out equal and then part: dragging the sizing edge changes the docked one
    // alone.
    m_sizeDocked = m_sizeFloat =
        CSize(std::max<LONG>(sizeDefault.cx, kMinSize), std::max<LONG>(sizeDefault.cy, kMinSize));
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::Create(lpszClass, lpszWindowName, dwStyle | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                        pParentWnd, nID);
}

void CKitSizingControlBar::SetSizes(CSize sizeDocked, CSize sizeFloat)
{
    m_sizeDocked = CSize(std::max<LONG>(sizeDocked.cx, kMinSize), std::max<LONG>(sizeDocked.cy, kMinSize));
    m_sizeFloat = CSize(std::max<LONG>(sizeFloat.cx, kMinSize), std::max<LONG>(sizeFloat.cy, kMinSize));
    // Without a dock site the new sizes are just stored for a later layout.
    if (m_pDockSite != nullptr)
        m_pDockSite->GetFrame()->RecalcLayout();
}

CSize CKitSizingControlBar::CalcFullSize(BOOL) { return m_sizeDocked; }

// When docked, the caller sets the length along the side and the pane keeps its own thickness.
// With m_sizeDocked at 200 x 150 and nLength 600, a horizontal layout gives 600 x 150 and a
// vertical one 200 x 600.
CSize CKitSizingControlBar::CalcLayout(int nLength, BOOL bHorz)
{
    if (IsFloating())
        return m_sizeFloat;
    CSize size = m_sizeDocked;
    if (bHorz)
        size.cx = nLength;
    else
        size.cy = nLength;
    return size;
}

int CKitSizingControlBar::GetMinLength(BOOL) { return kMinSize; }

void CKitSizingControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

CRect CKitSizingControlBar::GetCaptionRect() const
{
    // The empty rectangle means "no caption": painting skips it, and no point lies in it.
    if (!m_bHasGripper || IsFloating() || m_hWnd == nullptr)
        return CRect(0, 0, 0, 0);
    CRect rect;
    GetClientRect(&rect);
    // A vertical edge also begins at the top but spans the full height, so the tests below compare
    // both position and thickness. For a pane docked left with a 200 x 300 client area the edge
    // covers x 195 to 200, and the caption becomes (2, 2, 193, 20).
    CRect edge = GetSizingEdgeRect();
    // The caption runs along the top, clear of the sizing edge.
    if (edge.top == rect.top && edge.Height() < rect.Height())
        rect.top = edge.bottom;
    if (edge.left == rect.left && edge.Width() < rect.Width())
        rect.left = edge.right;
    if (edge.right == rect.right && edge.Width() < rect.Width())
        rect.right = edge.left;
    rect.DeflateRect(2, 2);
    rect.bottom = rect.top + kCaption;
    return rect;
}

CRect CKitSizingControlBar::GetCloseButtonRect() const
{
    CRect caption = GetCaptionRect();
    if (caption.IsRectEmpty())
        return caption;
    // Centred in the caption's height: a caption at (2, 2, 193, 20) puts the button at (177, 4,
    // 191, 18).
    int nTop = caption.top + (kCaption - kCloseSize) / 2;
    return CRect(caption.right - kCloseSize - 2, nTop, caption.right - 2, nTop + kCloseSize);
}

CRect CKitSizingControlBar::GetSizingEdgeRect() const
{
    if (IsFloating() || m_hWnd == nullptr)
        return CRect(0, 0, 0, 0);
    CRect rect;
    GetClientRect(&rect);
    // The edge faces the middle of the frame.
    if (m_dwStyle & CBRS_ALIGN_LEFT)
        rect.left = rect.right - kEdge;
    else if (m_dwStyle & CBRS_ALIGN_RIGHT)
        rect.right = rect.left + kEdge;
    else if (m_dwStyle & CBRS_ALIGN_TOP)
        rect.top = rect.bottom - kEdge;
    else
        rect.bottom = rect.top + kEdge;
    return rect;
}

// Gives the area left for the pane's content, without the sizing edge, the margin and the caption.
// A pane docked left with a 200 x 300 client area gets (2, 22, 193, 298).
void CKitSizingControlBar::GetInsideRect(CRect& rect) const
{
    GetClientRect(&rect);
    CRect edge = GetSizingEdgeRect();
    if (!edge.IsRectEmpty()) {
        // The side is found by comparing the edge with the client area: an edge that begins
        // further right than the client area lies on the right, and so on round the sides.
        if (edge.left > rect.left)
            rect.right = edge.left;
        else if (edge.right < rect.right)
            rect.left = edge.right;
        else if (edge.top > rect.top)
            rect.bottom = edge.top;
        else
            rect.top = edge.bottom;
    }
    rect.DeflateRect(2, 2);
    CRect caption = GetCaptionRect();
    if (!caption.IsRectEmpty())
        rect.top = caption.bottom + 2;
    // In a very small pane the caption can reach below the bottom; this turns an inverted
    // rectangle into an empty one.
    rect.bottom = std::max(rect.bottom, rect.top);
    rect.right = std::max(rect.right, rect.left);
}

void CKitSizingControlBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    DrawGripperAndBorders(hDC);
    CRect caption = GetCaptionRect();
    if (!caption.IsRectEmpty()) {
        CString strTitle;
        GetWindowText(strTitle);
        CKitVisualManager* pManager = CKitVisualManager::GetInstance();
        // The caption counts as active when the focus is on the pane or on a window inside it.
        BOOL bActive = ::GetFocus() != nullptr && (::GetFocus() == m_hWnd || ::IsChild(m_hWnd, ::GetFocus()));
        pManager->DrawCaption(hDC, caption, strTitle, bActive);
        pManager->DrawCloseButton(hDC, GetCloseButtonRect(), FALSE);
    }
    CRect edge = GetSizingEdgeRect();
    if (!edge.IsRectEmpty())
        ::DrawEdge(hDC, &edge, EDGE_RAISED, BF_RECT);
    ::EndPaint(m_hWnd, &ps);
}

// The caption and the edge depend on the client size, so the whole pane is painted again.
void CKitSizingControlBar::OnSize(UINT, int, int) { Invalidate(); }

void CKitSizingControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Tested before the caption, because the close button lies inside it and would otherwise start
    // a drag.
    if (GetCloseButtonRect().PtInRect(point)) {
        if (m_pDockSite != nullptr)
            m_pDockSite->ShowControlBar(this, FALSE, FALSE);
        else
            ShowWindow(SW_HIDE);
        return;
    }
    if (GetSizingEdgeRect().PtInRect(point)) {
        m_bSizing = TRUE;
        m_ptSizeStart = point;
        // Kept in screen coordinates: the layout moves and resizes the pane during the drag, so
        // client coordinates would shift under the mouse.
        ClientToScreen(&m_ptSizeStart);
        m_sizeAtStart = m_sizeDocked;
        ::SetCapture(m_hWnd);
        return;
    }
    if (GetCaptionRect().PtInRect(point) && m_pDockSite != nullptr) {
        // The caption drags the pane like a gripper.
        m_bDragging = TRUE;
        // From here the base class carries the drag on: OnMouseMove and OnLButtonUp pass to it
        // whenever m_bSizing is FALSE.
        m_ptDragStart = point;
        ::SetCapture(m_hWnd);
        return;
    }
    CKitControlBar::OnLButtonDown(nFlags, point);
}

void CKitSizingControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bSizing) {
        CKitControlBar::OnMouseMove(nFlags, point);
        return;
    }
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    int dx = ptScreen.x - m_ptSizeStart.x, dy = ptScreen.y - m_ptSizeStart.y;
    // Counted from the size at the press, so rounding to the limits does not add up over many
    // moves. A pane docked right and 200 wide grows to 230 when the mouse goes 30 to the left,
    // since dx is -30.
    CSize size = m_sizeAtStart;
    if (m_dwStyle & CBRS_ALIGN_LEFT)
        size.cx += dx;
    else if (m_dwStyle & CBRS_ALIGN_RIGHT)
        size.cx -= dx;
    else if (m_dwStyle & CBRS_ALIGN_TOP)
        size.cy += dy;
    else
        size.cy -= dy;
    // The pane may not take the whole frame.
    CRect frame;
    if (m_pDockSite != nullptr)
        m_pDockSite->GetFrame()->GetClientRect(&frame);
    else
        frame = CRect(0, 0, 4096, 4096);
    // The lower limit is applied last and wins in a tiny frame: at a frame width of 50 the upper
    // limit is 18, and the pane still gets 32.
    size.cx = std::max<LONG>(kMinSize, std::min<LONG>(size.cx, frame.Width() - kMinSize));
    size.cy = std::max<LONG>(kMinSize, std::min<LONG>(size.cy, frame.Height() - kMinSize));
    // Past a limit the size stops changing, and the frame is spared a layout for each mouse move.
    if (size != m_sizeDocked) {
        m_sizeDocked = size;
        if (m_pDockSite != nullptr)
            m_pDockSite->GetFrame()->RecalcLayout();
    }
}

void CKitSizingControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bSizing) {
        m_bSizing = FALSE;
        ::ReleaseCapture();
        return;
    }
    CKitControlBar::OnLButtonUp(nFlags, point);
}

BOOL CKitSizingControlBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // WM_SETCURSOR carries no position, so the cursor's place is asked for and converted to client
    // coordinates.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (nHitTest == HTCLIENT && GetSizingEdgeRect().PtInRect(point)) {
        BOOL bAcross = (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
        ::SetCursor(::LoadCursor(nullptr, bAcross ? IDC_SIZEWE : IDC_SIZENS));
        return TRUE;
    }
    return CKitControlBar::OnSetCursor(pWnd, nHitTest, message);
}

void CKitSizingControlBar::OnCancelMode()
{
    // A cancelled sizing drag keeps the size reached so far; m_sizeAtStart is not put back.
    if (m_bSizing) {
        m_bSizing = FALSE;
        ::ReleaseCapture();
    }
    CKitControlBar::OnCancelMode();
}
