/*
 * Puts two rulers into the margins of the diagram viewport and draws the tracking marks on them.
 * Attach creates the rulers and hooks up the mouse listener; thickness and visibility go through
 * GetRulerSizes into the margins, while the model's origin and size set the length of the rulers.
 * PrepareBandDC gives each band its own mapping, so drawing on a DC leaves it with a ruler's
 * mapping and not the viewport's. Each kind of mark has a stored logical position and a drawn
 * flag, which have to match the screen, because erasing means drawing once more at the stored
 * position.
 */
#include "editing/RulerViewportLayer.h"

#include <cmath>

#include "editing/ViewportDC.h"
#include "editing/EditingGuids.h"
#include "editing/WindowEventInterfaces.h"
#include "editing/ViewportController.h"
#include "editing/ViewportOptions.h"
#include "model/EngineGuids.h"
#include "model/EngineOptions.h"
#include "framework/Brush.h"
#include "framework/Pen.h"
#include "model/FillProperties.h"
#include "model/PropertyIds.h"
#include "model/TrackerSet.h"
#include "model/UnitScale.h"
#include "shapes/RectangleComponent.h"
#include "shapes/RulerComponent.h"

namespace {

// The rulers start 0.21 inch thick, about 20 pixels on a common screen.
const float kDefaultThickness = 0.21f;
// The marks leave this many logical units of the band free at each side.
const int kMarkInset = 4;

// GDI honours SetWindowExt and SetViewportExt only in these two modes; the others have a fixed
// scale.
BOOL IsScalableMode(int nMapMode) { return nMapMode == MM_ISOTROPIC || nMapMode == MM_ANISOTROPIC; }

// A zoomed extent component: cut toward zero, and never 0, which would make
// the mapping degenerate.
int ZoomExtent(int extent, float scale)
{
    // An extent of 5 at scale 0.1 gives 0.5, cut to 0 and returned as 1; -7 at 0.5 gives -3.5, cut
    // to -3.
    int result = static_cast<int>(static_cast<float>(extent) * scale);
    return result == 0 ? 1 : result;
}

// Changes a ruler's rectangle and brings its bounds up to date; nothing for
// a ruler that does not exist.
template <class FEdit>
void EditRulerRect(CRulerComponent* pRuler, FEdit edit)
{
    if (!pRuler)
        return;
    RECT r;
    pRuler->GetRect(r);
    edit(r);
    pRuler->SetRect(r);
    pRuler->UpdateBounds(nullptr, FALSE);
}

// Orders each axis on its own: {10, 0, 4, 5} becomes {4, 0, 10, 5}.
void NormalizeRect(RECT& r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
}

} // namespace

CRulerViewportLayer::CRulerViewportLayer() : m_mouseListener(this), m_thickness(UNIT_INCHES, kDefaultThickness) {}

CRulerViewportLayer::~CRulerViewportLayer() { DeleteRulers(); }

// The pointers are cleared because this can run twice, after a failed Attach and again in the
// destructor; deleting null does nothing.
void CRulerViewportLayer::DeleteRulers()
{
    delete m_pHorzRuler;
    delete m_pVertRuler;
    delete m_pCornerBox;
    m_pHorzRuler = nullptr;
    m_pVertRuler = nullptr;
    m_pCornerBox = nullptr;
}

CRulerComponent* CRulerViewportLayer::GetRuler(int nWhich) const
{
    return nWhich == RULER_WHICH_HORIZONTAL ? m_pHorzRuler : m_pVertRuler;
}

// The ruler starts with an empty rectangle. SetRulerThickness gives it its thickness; SetSize,
// SetModelOrigin and SetModelSize give it its place and length. The caller owns the result.
CRulerComponent* CRulerViewportLayer::CreateHorizontalRuler(CUnitScale* pUnitScale)
{
    CRulerComponent* pRuler = new CRulerComponent(pUnitScale);
    pRuler->Create(RULER_HORIZONTAL, RECT{0, 0, 0, 0});
    return pRuler;
}

CRulerComponent* CRulerViewportLayer::CreateVerticalRuler(CUnitScale* pUnitScale)
{
    CRulerComponent* pRuler = new CRulerComponent(pUnitScale);
    pRuler->Create(RULER_VERTICAL, RECT{0, 0, 0, 0});
    return pRuler;
}

// The box is new and not stored in m_pCornerBox, so the caller owns it.
CComponent* CRulerViewportLayer::CreateCornerBox()
{
    CRectangleComponent* pBox = new CRectangleComponent();
    pBox->CreatePlain(0, 0, 10, 10);
    CFillProperties fill(PROPID_FILL);
    fill.SetBackgroundMode(2);
    fill.SetBackgroundColor(0xFFFFFF);
    fill.SetFillColor(EngineRulerFillColor());
    fill.SetFillStyle(0);
    pBox->SetWholeProperty(&fill);
    return pBox;
}

void CRulerViewportLayer::SetRulerThickness(const CUnitValue* pThickness)
{
    // Stored before the scale is looked up, so that a thickness set without a scale is still there
    // for UpdateDeviceSizes to apply. That method passes m_thickness itself, which makes this a
    // harmless self-assignment.
    m_thickness = *pThickness;
    CUnitScale* pScale = GetUnitScale();
    if (!pScale)
        return;
    // The thickness is counted in x logical units: measured along y in the
    // unit of the y unit size, then stretched by the ratio of the two unit
    // sizes, so that both rulers get the same thickness on an anisotropic
    // mapping.
    CUnitValue unitX, unitY;
    pScale->GetLogicalUnitSize(&unitX, &unitY);
    CUnitValue thickness(unitY.m_wUnit, m_thickness);
    CUnitValue unitXInY(unitY.m_wUnit, unitX);
    // With a y unit of 0.01 inch and an x unit of 0.02 inch the factor is 0.5, and 0.21 inch
    // becomes 0.105 before the conversion. An x unit of 0 would divide by zero, so the thickness
    // then stays unstretched.
    if (unitXInY.m_fValue != 0.0f)
        thickness.m_fValue *= unitY.m_fValue / unitXInY.m_fValue;
    float fLogical = 0.0f;
    pScale->LengthToLogical(thickness, &fLogical, 1);
    // The fraction is cut off: 20.9 units give a band of 20.
    const int n = static_cast<int>(fLogical);

    // Only the far edge moves; the horizontal ruler keeps its top and the vertical one its left.
    EditRulerRect(m_pHorzRuler, [&](RECT& r) { r.bottom = r.top + n; });
    EditRulerRect(m_pVertRuler, [&](RECT& r) { r.right = r.left + n; });
    if (m_pCornerBox)
        m_pCornerBox->SetBounds(RECT{0, 0, n, n});
    // The margins are read back from the rulers, so this has to follow the changes to their
    // rectangles.
    RECT sizes;
    GetRulerSizes(&sizes);
    SetMargins(&sizes);
}

void CRulerViewportLayer::ShowRuler(int nWhich, BOOL bShow)
{
    CRulerComponent* pRuler = GetRuler(nWhich);
    if (!pRuler)
        return;
    // Set before the sizes are taken, since GetRulerSizes counts visible rulers only: a hidden
    // ruler gives its margin back as 0.
    pRuler->GetPropertyContainer()->SetLongValue(PROPID_VISIBLE, bShow ? 1 : 0);
    RECT sizes;
    GetRulerSizes(&sizes);
    SetMargins(&sizes);
}

void CRulerViewportLayer::GetRulerSizes(RECT* pOut)
{
    *pOut = RECT{0, 0, 0, 0};
    if (!GetHostWnd())
        return;
    SIZE size;
    if (m_pVertRuler && m_pVertRuler->IsVisible())
        pOut->left = m_pVertRuler->GetSize(&size)->cx;
    if (m_pHorzRuler && m_pHorzRuler->IsVisible())
        pOut->top = m_pHorzRuler->GetSize(&size)->cy;
}

// Takes the scale of the viewport or of the fixed mapping mode, turns y if asked, zooms at most
// one axis and then sets the extents. Origins come from the caller: the window origin in logical
// units, the viewport origin in device units.
void CRulerViewportLayer::PrepareBandDC(CDC* pDC, POINT windowOrigin, POINT viewportOrigin, BOOL bKeepYSign,
                                        int nZoomAxis)
{
    const int nMapMode = GetMapMode();
    pDC->SetMapMode(nMapMode);
    pDC->SetWindowOrg(windowOrigin.x, windowOrigin.y);
    pDC->SetViewportOrg(viewportOrigin.x, viewportOrigin.y);
    SIZE window, viewport;
    if (IsScalableMode(nMapMode)) {
        window = m_szWindowExt;
        viewport = m_szViewportExt;
    } else {
        // A fixed mode's own scale, read back once the DC may be stretched.
        pDC->SetMapMode(MM_ANISOTROPIC);
        // The switch to MM_ANISOTROPIC keeps the extents of the fixed mode, so these reads return
        // its scale. Without the switch GDI would ignore the extents set at the end.
        window = pDC->GetWindowExt();
        viewport = pDC->GetViewportExt();
    }
    // One extent is turned, and only if the signs differ: a window of -100 with a viewport of 50
    // becomes 100 and 50. Two negative extents already make y grow downwards and stay as they are.
    if (!bKeepYSign) {
        // y grows downwards inside the band whatever the document's y axis.
        if (window.cy < 0 && viewport.cy > 0)
            window.cy = -window.cy;
        else if (viewport.cy < 0 && window.cy > 0)
            viewport.cy = -viewport.cy;
    }
    // The window extent is scaled, so a factor of 2 fits twice as many logical units on the same
    // pixels. With -1, which the corner passes, neither axis is zoomed.
    if (nZoomAxis == 0)
        window.cx = ZoomExtent(window.cx, m_fScaleX);
    else if (nZoomAxis == 1)
        window.cy = ZoomExtent(window.cy, m_fScaleY);
    AdjustExtentsForDevice(pDC, &viewport);
    // The window extent goes first: in MM_ISOTROPIC GDI fits the viewport extent to the window
    // extent already set.
    pDC->SetWindowExt(window.cx, window.cy);
    pDC->SetViewportExt(viewport.cx, viewport.cy);
}

void CRulerViewportLayer::PrepareRulerDC(CDC* pDC, int nWhich)
{
    const POINT origin = GetOrigin();
    const RECT& area = m_rcBounds;
    RECT margins;
    GetMargins(&margins);
    // Each ruler takes the viewport's origin on its own axis and 0 on the other, so it scrolls
    // along its length only. With the area at (20, 20) and a top margin of 20, the horizontal band
    // starts at device point (20, 0).
    if (nWhich == RULER_WHICH_HORIZONTAL) {
        PrepareBandDC(pDC, POINT{origin.x, 0}, POINT{area.left, area.top - margins.top}, FALSE, 0);
    } else {
        // The vertical ruler keeps the document's y orientation, so that its
        // numbers run the way the diagram's y axis does.
        PrepareBandDC(pDC, POINT{0, origin.y}, POINT{area.left - margins.left, area.top}, GetYDirection() != 1, 1);
    }
}

// With window origin 0 on both axes and no zoom, the corner stays in place whatever the scroll
// position and the scale.
void CRulerViewportLayer::PrepareCornerDC(CDC* pDC)
{
    const RECT& area = m_rcBounds;
    RECT margins;
    GetMargins(&margins);
    PrepareBandDC(pDC, POINT{0, 0}, POINT{area.left - margins.left, area.top - margins.top}, FALSE, -1);
}

void CRulerViewportLayer::DrawRulers(CDC* pDC)
{
    // Has to come before any ruler is painted, while the pixels under the mark are still those it
    // was drawn on.
    EraseCursorMark();
    if (m_pHorzRuler) {
        PrepareRulerDC(pDC, RULER_WHICH_HORIZONTAL);
        m_pHorzRuler->Draw(pDC);
    }
    if (m_pVertRuler) {
        PrepareRulerDC(pDC, RULER_WHICH_VERTICAL);
        m_pVertRuler->Draw(pDC);
    }
}

void CRulerViewportLayer::DrawCornerBox(CDC* pDC)
{
    // The two bands meet only when both rulers are visible; with one hidden there is no corner to
    // paint.
    if (!m_pHorzRuler || !m_pVertRuler || !m_pHorzRuler->IsVisible() || !m_pVertRuler->IsVisible())
        return;
    PrepareCornerDC(pDC);
    RECT margins;
    GetMargins(&margins);
    RECT r = {0, 0, margins.left, margins.top};
    pDC->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    ::InflateRect(&r, -1, -1);
    // Draw3dRect takes the top and left colour first, so the outer frame looks sunken and the one
    // a unit further in looks raised.
    pDC->Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::InflateRect(&r, -1, -1);
    pDC->Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
}

namespace {

// The tracking pen in XOR mode for as long as it lives: drawing the same marks
// twice gives the screen back.
class CMarkPen {
public:
    // Width 0 makes the pen one pixel wide under any mapping, so the zoom of a band does not
    // thicken the marks.
    explicit CMarkPen(CDC* pDC) : m_pDC(pDC), m_pen(PS_SOLID, 0, GetViewportOptions().GetRulerTrackingColor())
    {
        m_pOldPen = pDC->SelectObject(&m_pen);
        m_nOldRop = pDC->SetROP2(R2_NOTXORPEN);
    }
    // The old pen goes back into the DC before the member m_pen is destroyed, since GDI cannot
    // properly delete a pen that is still selected.
    ~CMarkPen()
    {
        m_pDC->SetROP2(m_nOldRop);
        m_pDC->SelectObject(m_pOldPen);
    }
    CMarkPen(const CMarkPen&) = delete;
    CMarkPen& operator=(const CMarkPen&) = delete;

private:
    CDC* m_pDC;
    CPen m_pen;
    CPen* m_pOldPen;
    int m_nOldRop;
};

// LineTo leaves out the end point. The erasing pass leaves out the same one, so the two still
// cancel.
void DrawLine(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

} // namespace

// Draws and erases alike, so an erase must pass the very position of the drawing. The DC is mapped
// anew for each ruler and comes back with the mapping of the last one drawn on.
void CRulerViewportLayer::DrawCursorMarks(CDC* pDC, const POINT* pLogical)
{
    CMarkPen pen(pDC);
    RECT r;
    if (m_pHorzRuler && m_pHorzRuler->IsVisible()) {
        PrepareRulerDC(pDC, RULER_WHICH_HORIZONTAL);
        m_pHorzRuler->GetRect(&r);
        DrawLine(pDC, pLogical->x, r.top + kMarkInset, pLogical->x, r.bottom - kMarkInset);
    }
    if (m_pVertRuler && m_pVertRuler->IsVisible()) {
        PrepareRulerDC(pDC, RULER_WHICH_VERTICAL);
        m_pVertRuler->GetRect(&r);
        DrawLine(pDC, r.left + kMarkInset, pLogical->y, r.right - kMarkInset, pLogical->y);
    }
}

// The top and bottom edges are marked on the vertical ruler, the left and right ones on the
// horizontal ruler.
void CRulerViewportLayer::DrawSelectionMarks(CDC* pDC, const RECT* pLogical)
{
    CMarkPen pen(pDC);
    RECT r;
    if (m_pVertRuler && m_pVertRuler->IsVisible()) {
        PrepareRulerDC(pDC, RULER_WHICH_VERTICAL);
        m_pVertRuler->GetRect(&r);
        DrawLine(pDC, r.left + kMarkInset, pLogical->top, r.right - kMarkInset, pLogical->top);
        DrawLine(pDC, r.left + kMarkInset, pLogical->bottom, r.right - kMarkInset, pLogical->bottom);
    }
    if (m_pHorzRuler && m_pHorzRuler->IsVisible()) {
        PrepareRulerDC(pDC, RULER_WHICH_HORIZONTAL);
        m_pHorzRuler->GetRect(&r);
        DrawLine(pDC, pLogical->left, r.top + kMarkInset, pLogical->left, r.bottom - kMarkInset);
        DrawLine(pDC, pLogical->right, r.top + kMarkInset, pLogical->right, r.bottom - kMarkInset);
    }
}

void CRulerViewportLayer::EraseCursorMark()
{
    if (!m_bCursorMarkDrawn)
        return;
    // Cleared before the drawing, so that a nested call finds nothing to erase; one XOR pass too
    // many would bring the mark back.
    m_bCursorMarkDrawn = FALSE;
    CViewportDC dc(this, 0);
    DrawCursorMarks(&dc, &m_ptCursorMark);
}

void CRulerViewportLayer::EraseSelectionMarks()
{
    if (!m_bSelectionMarksDrawn)
        return;
    m_bSelectionMarksDrawn = FALSE;
    CViewportDC dc(this, 0);
    DrawSelectionMarks(&dc, &m_rcSelectionMarks);
}

void CRulerViewportLayer::MoveCursorMark(int x, int y)
{
    CViewportDC dc(this, 1);
    POINT pt = {x, y};
    // The conversion needs the mapping the DC starts with, so it comes before DrawCursorMarks,
    // which replaces it.
    dc.DPtoLP(&pt, 1);
    // The old mark goes first, at its stored position; the first move after an erase has none to
    // remove. Position and flag are stored only once the new mark is on the screen.
    if (m_bCursorMarkDrawn)
        DrawCursorMarks(&dc, &m_ptCursorMark);
    DrawCursorMarks(&dc, &pt);
    m_ptCursorMark = pt;
    m_bCursorMarkDrawn = TRUE;
}

void CRulerViewportLayer::Draw(CDC* pDC)
{
    // The rulers are painted after the diagram and the corner last, so that it lies on top where
    // the bands meet.
    CDiagramViewport::Draw(pDC);
    DrawRulers(pDC);
    DrawCornerBox(pDC);
}

void CRulerViewportLayer::InvalidateRect(const RECT* pLogical, BOOL bErase, BOOL bUpdateNow)
{
    EraseCursorMark();
    CDiagramViewport::InvalidateRect(pLogical, bErase, bUpdateNow);
}

void CRulerViewportLayer::InvalidateObject(IEngineObject* pObject, BOOL bErase, BOOL bUpdateNow)
{
    EraseCursorMark();
    RECT r = {0, 0, 0, 0};
    void* pFound = nullptr;
    // The object is this viewport if it answers with the viewport's own graphic interface. Any
    // other object is asked for its bounds, and one that has none leaves the rectangle empty.
    if (QueryEngineObject(pObject, IID_IGraphic, &pFound) && pFound == GetGraphicInterface()) {
        // The whole viewport: the drawing area and the rulers above and left
        // of it.
        RECT margins;
        GetMargins(&margins);
        r = m_rcBounds;
        // The bounds cover the drawing area alone and are in device units: {20, 20, 400, 300} with
        // margins of 20 grows to {0, 0, 400, 300}, which is then converted because InvalidateRect
        // takes logical units.
        r.left -= margins.left;
        r.top -= margins.top;
        DPtoLP(&r);
    } else if (QueryEngineObject(pObject, IID_IBounds, &pFound)) {
        static_cast<IBounds*>(pFound)->GetRect(&r);
    }
    InvalidateRect(&r, bErase, bUpdateNow);
}

void CRulerViewportLayer::RemoveOverlays()
{
    CDiagramViewport::RemoveOverlays();
    EraseCursorMark();
    EraseSelectionMarks();
}

BOOL CRulerViewportLayer::Attach(CWnd* pHost, CViewportGraphic* pOwner)
{
    // Created before the base class attaches, so that an override called meanwhile finds rulers to
    // change; EditRulerRect skips missing ones.
    m_pHorzRuler = CreateHorizontalRuler(GetUnitScale());
    m_pVertRuler = CreateVerticalRuler(GetUnitScale());
    const BOOL bAttached = CDiagramViewport::Attach(pHost, pOwner);
    ShowRuler(RULER_WHICH_HORIZONTAL, GetViewportOptions().GetRulerHVisible());
    ShowRuler(RULER_WHICH_VERTICAL, GetViewportOptions().GetRulerVVisible());
    if (bAttached && m_pHorzRuler && m_pVertRuler) {
        // A viewport without a controller still attaches, but its rulers then get no mouse moves
        // from the listener.
        if (CViewportController* pController = GetController())
            pController->GetEventSource()->Advise(&m_mouseListener);
        return bAttached;
    }
    // On failure the rulers go, and the margins that ShowRuler may have set go back to 0.
    DeleteRulers();
    RECT none = {0, 0, 0, 0};
    SetMargins(&none);
    return FALSE;
}

void CRulerViewportLayer::UpdateDeviceSizes(CDC* pDC)
{
    CDiagramViewport::UpdateDeviceSizes(pDC);
    // The thickness is kept in a physical unit, so it is converted to logical units again whenever
    // the device sizes change.
    SetRulerThickness(&m_thickness);
    for (CRulerComponent* pRuler : {m_pHorzRuler, m_pVertRuler}) {
        if (pRuler) {
            pRuler->UpdateDeviceSizes(pDC);
            pRuler->UpdateBounds(nullptr, FALSE);
        }
    }
}

void CRulerViewportLayer::MarkTrackedBounds(CTrackerSet* pTrackers)
{
    EraseCursorMark();
    EraseSelectionMarks();
    RECT r;
    // The old marks are off by now; the new bounds are drawn and then stored, because the erase
    // needs the same rectangle.
    pTrackers->GetComponentsBounds(&r);
    CViewportDC dc(this, 0);
    DrawSelectionMarks(&dc, &r);
    m_rcSelectionMarks = r;
    m_bSelectionMarksDrawn = TRUE;
}

void CRulerViewportLayer::DrawMoveFeedback(CTrackerSet* pTrackers, int dx, int dy)
{
    CDiagramViewport::DrawMoveFeedback(pTrackers, dx, dy);
    // Called after the base class, so the marks show the bounds the trackers have once the
    // feedback is drawn.
    MarkTrackedBounds(pTrackers);
}

void CRulerViewportLayer::DrawScaleFeedback(CTrackerSet* pTrackers, float sx, float sy, int nHandle)
{
    CDiagramViewport::DrawScaleFeedback(pTrackers, sx, sy, nHandle);
    MarkTrackedBounds(pTrackers);
}

int CRulerViewportLayer::DrawVertexFeedback(CTrackerSet* pTrackers, int nIndex, int dx, int dy)
{
    const int nResult = CDiagramViewport::DrawVertexFeedback(pTrackers, nIndex, dx, dy);
    // The mark follows the real mouse position, converted to client coordinates, and not the
    // offsets dx and dy.
    if (CWnd* pHost = GetHostWnd()) {
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(pHost->GetSafeHwnd(), &pt);
        MoveCursorMark(pt.x, pt.y);
    }
    return nResult;
}

void CRulerViewportLayer::TrackRulerCursor(int x, int y) { MoveCursorMark(x, y); }

int CRulerViewportLayer::DrawControlFeedback(CTrackerSet* pTrackers, int nIndex, int dx, int dy)
{
    const int nResult = CDiagramViewport::DrawControlFeedback(pTrackers, nIndex, dx, dy);
    EraseCursorMark();
    return nResult;
}

void CRulerViewportLayer::EraseFeedback(CTrackerSet* pTrackers)
{
    EraseSelectionMarks();
    CDiagramViewport::EraseFeedback(pTrackers);
}

SIZE* CRulerViewportLayer::SetSize(SIZE* pOut, int cx, int cy)
{
    CDiagramViewport::SetSize(pOut, cx, cy);
    if (GetHostWnd()) {
        // Read after the base class has taken the new size. The model's width becomes the length
        // of the horizontal ruler, its height that of the vertical one.
        const SIZE model = GetModelSize();
        EditRulerRect(m_pHorzRuler, [&](RECT& r) { r.right = r.left + model.cx; });
        EditRulerRect(m_pVertRuler, [&](RECT& r) { r.bottom = r.top + model.cy; });
    }
    return pOut;
}

void CRulerViewportLayer::SetModelOrigin(int x, int y)
{
    CDiagramViewport::SetModelOrigin(x, y);
    EditRulerRect(m_pHorzRuler, [&](RECT& r) {
        // Only the near edge moves, and the far one is pushed along if it would fall behind: a
        // ruler from 0 to 100 runs from 30 to 100 for x = 30, and from 150 to 150 for x = 150.
        r.left = x;
        r.right = std::max(r.right, r.left);
        if (r.top > r.bottom)
            std::swap(r.top, r.bottom);
    });
    EditRulerRect(m_pVertRuler, [&](RECT& r) {
        r.top = y;
        r.bottom = std::max(r.bottom, r.top);
        if (r.left > r.right)
            std::swap(r.left, r.right);
    });
}

void CRulerViewportLayer::SetModelSize(int cx, int cy)
{
    CDiagramViewport::SetModelSize(cx, cy);
    EditRulerRect(m_pHorzRuler, [&](RECT& r) {
        // Ordered first, so that the length counts from the smaller edge: left 50 and right 10
        // with cx = 100 give 10 to 110.
        NormalizeRect(r);
        r.right = r.left + cx;
    });
    EditRulerRect(m_pVertRuler, [&](RECT& r) {
        NormalizeRect(r);
        r.bottom = r.top + cy;
    });
}

bool CRulerViewportLayer::CMouseListener::QueryInterface(const GUID& iid, void** ppOut)
{
    // The pointer is handed out without AddRef, which counts nothing here: the listener is a
    // member and lives as long as the layer.
    if (iid == IID_IMouseListener || iid == IID_IEventListener) {
        *ppOut = static_cast<IMouseListener*>(this);
        return true;
    }
    *ppOut = nullptr;
    return false;
}

// The event calls back the handler that fits it, and the handler's answer is passed on.
bool CRulerViewportLayer::CMouseListener::HandleEvent(IWindowEvent* pEvent) { return pEvent->Dispatch(this); }

bool CRulerViewportLayer::CMouseListener::OnMouseMove(UINT, int x, int y)
{
    m_pLayer->MoveCursorMark(x, y);
    return false;
}
