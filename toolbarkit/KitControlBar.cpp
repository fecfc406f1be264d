/*
 * Gives toolbars their common layout, background, gripper and dragging. A press on the gripper
 * starts a drag, mouse moves shift an outline on the screen, and the release goes through EndDrag,
 * which docks the bar at a nearby side or floats it; the dock site does the actual placing. The
 * style bits for floating, direction and gripper steer size, painting and hit testing alike. Idle
 * messages lead to OnUpdateCmdUI while the bar is visible.
 */
#include "toolbarkit/KitControlBar.h"

#include <algorithm>
#include <cstdlib>

#include "framework/DC.h"
#include "framework/FrameWnd.h"
#include "framework/MemoryDC.h"
#include "toolbarkit/KitDockBar.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitVisualManager.h"

IMPLEMENT_DYNAMIC(CKitControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CKitControlBar, CControlBar)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CANCELMODE()
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CKitControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {
constexpr int kGripper = 8;
// How near to a side of the frame a dragged bar must be let go to dock.
constexpr int kDockZone = 24;
} // namespace

// The dock site is told to drop the bar, so that it keeps no pointer to a destroyed object.
CKitControlBar::~CKitControlBar()
{
    if (m_pDockSite != nullptr)
        m_pDockSite->RemoveBar(this);
}

// Only the alignment bits are kept; DockAtPoint tests them side by side.
void CKitControlBar::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

BOOL CKitControlBar::IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }

BOOL CKitControlBar::IsHorizontal() const { return (m_dwStyle & CBRS_ORIENT_VERT) == 0; }

CFrameWnd* CKitControlBar::GetDockingFrame() const
{
    // An owner frame that was set comes first, then the dock site's frame. The search through the
    // parent windows serves a bar that has neither.
    if (m_pOwnerFrame != nullptr)
        return m_pOwnerFrame;
    if (m_pDockSite != nullptr)
        return m_pDockSite->GetFrame();
    return GetParentFrame();
}

CSize CKitControlBar::CalcFullSize(BOOL bHorz)
{
    CSize size;
    if (bHorz)
        size.cx = GetGripperSize();
    else
        size.cy = GetGripperSize();
    return size;
}

// Fits the full length into nLength, but the minimum wins over the room: with a full length of 300
// and a minimum of 8, a room of 100 gives 100 and a room of 5 gives 8.
CSize CKitControlBar::CalcLayout(int nLength, BOOL bHorz)
{
    CSize size = CalcFullSize(bHorz);
    int nMin = GetMinLength(bHorz);
    if (bHorz)
        size.cx = std::max(nMin, std::min<int>(size.cx, nLength));
    else
        size.cy = std::max(nMin, std::min<int>(size.cy, nLength));
    return size;
}

int CKitControlBar::GetMinLength(BOOL) { return GetGripperSize(); }

CSize CKitControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // A bar that sits directly in a frame (not docked by the kit) takes its
    // room like the framework's bars.
    CSize size = CalcLayout(32767, bHorz);
    // The value 32767 stands for unlimited length: above as the room offered, so the bar gets its
    // full length, and here as the answer for a stretched bar.
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

void CKitControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

// A floating bar has no gripper whatever its style says. Layout, inside rectangle, painting and
// hit test all ask here, so they agree.
int CKitControlBar::GetGripperSize() const { return (m_dwStyle & CBRS_GRIPPER) != 0 && !IsFloating() ? kGripper : 0; }

void CKitControlBar::GetInsideRect(CRect& rect) const
{
    GetClientRect(&rect);
    // A border of 2 pixels goes off all round before the gripper. A horizontal docked bar with a
    // gripper and a client area of 200 by 30 keeps the inside from (10, 2) to (198, 28).
    rect.DeflateRect(2, 2);
    if (IsHorizontal())
        rect.left += GetGripperSize();
    else
        rect.top += GetGripperSize();
}

void CKitControlBar::DrawGripperAndBorders(HDC hDC)
{
    CRect rect;
    GetClientRect(&rect);
    CKitVisualManager* pManager = CKitVisualManager::GetInstance();
    pManager->FillBarBackground(hDC, rect, IsFloating());
    if (GetGripperSize() > 0) {
        CRect grip = rect;
        if (IsHorizontal())
            grip.right = grip.left + kGripper;
        else
            grip.bottom = grip.top + kGripper;
        pManager->DrawGripper(hDC, grip, IsHorizontal());
    }
}

BOOL CKitControlBar::HitGripper(CPoint point) const
{
    int nGrip = GetGripperSize();
    if (nGrip == 0)
        return FALSE;
    // The 2 border pixels count as gripper, so the hit area ends where GetInsideRect begins: with
    // a gripper of 8, positions up to 9 hit.
    return IsHorizontal() ? point.x < nGrip + 2 : point.y < nGrip + 2;
}

void CKitControlBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    DrawGripperAndBorders(hDC);
    ::EndPaint(m_hWnd, &ps);
}

BOOL CKitControlBar::OnEraseBkgnd(CDC* pDC)
{
    // Transparent controls inside the bar ask for this background too.
    CRect rect;
    GetClientRect(&rect);
    CKitVisualManager::GetInstance()->FillBarBackground(pDC->m_hDC, rect, IsFloating());
    // TRUE tells Windows that the background is done, so it does not erase it again.
    return TRUE;
}

void CKitControlBar::OnLButtonDown(UINT, CPoint point)
{
    // The drag needs the dock site, through which EndDrag places the bar.
    if (m_pDockSite == nullptr || !HitGripper(point))
        return;
    m_bDragging = TRUE;
    m_ptDragStart = point;
    ::SetCapture(m_hWnd);
}

// DrawFocusRect inverts pixels, so a second call with the same rectangle removes the outline.
// Calls therefore come in pairs, and m_rectDrag may change only while nothing is drawn. An empty
// rectangle means no outline yet. The second, inner rectangle makes the line thicker.
void CKitControlBar::InvertDragRect()
{
    if (m_rectDrag.IsRectEmpty())
        return;
    const ScreenDC screen;
    ::DrawFocusRect(screen.hdc, &m_rectDrag);
    CRect inner = m_rectDrag;
    inner.DeflateRect(1, 1);
    ::DrawFocusRect(screen.hdc, &inner);
}

void CKitControlBar::OnMouseMove(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    // The bar's outline follows the mouse.
    InvertDragRect();
    // The bar itself stays put during the drag, so its window rectangle plus the mouse travel
    // gives the outline: from (3, 10) to (53, 30) it moves by 50 and 20.
    GetWindowRect(&m_rectDrag);
    m_rectDrag.OffsetRect(point.x - m_ptDragStart.x, point.y - m_ptDragStart.y);
    InvertDragRect();
}

void CKitControlBar::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    m_bDragging = FALSE;
    // Wiped while m_rectDrag still holds the drawn place; emptying it first would leave the
    // outline on the screen.
    InvertDragRect();
    m_rectDrag.SetRectEmpty();
    ::ReleaseCapture();
    // A click on the gripper without a move leaves the bar where it is.
    if (std::abs(point.x - m_ptDragStart.x) < 4 && std::abs(point.y - m_ptDragStart.y) < 4)
        return;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    EndDrag(ptScreen);
}

// When the system cancels the mouse mode, the outline goes and the bar stays where it was; EndDrag
// is not called.
void CKitControlBar::OnCancelMode()
{
    if (m_bDragging) {
        m_bDragging = FALSE;
        InvertDragRect();
        m_rectDrag.SetRectEmpty();
        ::ReleaseCapture();
    }
}

void CKitControlBar::EndDrag(CPoint ptScreen)
{
    // Let go near a side: the bar docks there; anywhere else it floats.
    if (!DockAtPoint(ptScreen))
        m_pDockSite->FloatControlBar(this, ptScreen, IsHorizontal() ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
}

BOOL CKitControlBar::DockAtPoint(CPoint ptScreen)
{
    if (m_pDockSite == nullptr)
        return FALSE;
    CFrameWnd* pFrame = m_pDockSite->GetFrame();
    CRect client;
    pFrame->GetClientRect(&client);
    pFrame->ClientToScreen(&client);
    struct Side {
        UINT nID;
        DWORD dwAlign;
    } sides[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
                 {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
                 {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
                 {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT}};
    // The sides are tried in the order of the table and the first hit wins, so in a corner shared
    // by top and left the bar docks at the top if its style allows that. Sides that the style
    // forbids or that have no dock bar are passed over.
    for (const Side& side : sides) {
        CKitDockBar* pDockBar = m_pDockSite->GetDockBar(side.nID);
        if (pDockBar == nullptr || (m_dwDockStyle & side.dwAlign) == 0)
            continue;
        CRect zone;
        pDockBar->GetWindowRect(&zone);
        // An empty side still offers a strip along the frame's edge.
        switch (side.nID) {
        case AFX_IDW_DOCKBAR_TOP:
            // An empty top dock bar at y 100 gets the zone 100 to 124, of which PtInRect takes 100
            // to 123. One that is 50 high already reaches 150 and stays as it is.
            zone.bottom = std::max<LONG>(zone.bottom, zone.top + kDockZone);
            zone.left = client.left, zone.right = client.right;
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            zone.top = std::min<LONG>(zone.top, zone.bottom - kDockZone);
            zone.left = client.left, zone.right = client.right;
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            zone.right = std::max<LONG>(zone.right, zone.left + kDockZone);
            break;
        default:
            zone.left = std::min<LONG>(zone.left, zone.right - kDockZone);
            break;
        }
        if (zone.PtInRect(ptScreen)) {
            // The rectangle of one pixel tells the dock site only where the mouse let go, not the
            // bar's size.
            CRect place(ptScreen, CSize(1, 1));
            m_pDockSite->DockControlBar(this, side.nID, &place);
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT CKitControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Hidden bars skip the work and are brought up to date by an idle message that comes once they
    // are visible.
    if (!IsVisible())
        return 0;
    CFrameWnd* pTarget = GetDockingFrame();
    if (pTarget != nullptr)
        OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}
