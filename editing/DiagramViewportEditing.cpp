// The viewport's services for the editing controller: what lies under the
// mouse, where a point snaps to, drag feedback, the status bar's position and
// size panes, the canvas defaults with the current style, control windows of
// window components and the visibility of snap points.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "document/DiagramModel.h"
#include "document/Style.h"
#include "editing/DiagramViewport.h"
#include "editing/StatusReports.h"
#include "editing/ViewportController.h"
#include "editing/ViewportDC.h"
#include "framework/Rgn.h"
#include "model/Geometry.h"
#include "model/Property.h"
#include "model/RefPtr.h"
#include "model/PropertyIds.h"
#include "model/Rounding.h"
#include "model/TrackerSet.h"
#include "model/UnitScale.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/WindowComponent.h"

namespace {

// Puts the edges in ascending order, so that differences between them are not negative.
void Normalize(RECT& r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
}

} // namespace

// Decides whether the mouse may pick a component. In edit mode the model's direct children are
// accepted whatever their selection property or layer says; all others must be selectable and on
// an unlocked layer.
BOOL CDiagramViewport::IsHittable(CComponent* pComponent)
{
    CDiagramModel* pModel = GetModel();
    if (pModel && pModel->IsEditMode() && pComponent->GetParent() == pModel)
        return TRUE;
    LONG canSelect = 0;
    pComponent->GetLongValue(PROPID_CAN_SELECT, &canSelect);
    return canSelect != 0 && !pComponent->IsLayerLocked();
}

CComponent* CDiagramViewport::HitTestComponent(int x, int y)
{
    CDiagramModel* pModel = GetModel();
    if (!pModel)
        return nullptr;
    CComponentList hits;
    pModel->HitTestPoint(&hits, x, y, m_nHitTolerance);
    // Goes through the hits from the last to the first, so where components overlap, the later one
    // in the list wins. One that is not hittable does not block those behind it; the search simply
    // goes on.
    for (int i = hits.GetSize() - 1; i >= 0; --i) {
        if (hits[i] && IsHittable(hits[i]))
            return hits[i];
    }
    return nullptr;
}

// Finds the handle of a selected component under a logical point. The index counts within the
// handles of the returned kind, so a caller needs both values; on a miss they are -1 and 0. The
// bounds are compared in logical units as a quick rejection, the handles themselves in device
// pixels, so their hit area stays the same at any zoom.
CComponent* CDiagramViewport::HitTestHandle(POINT point, int* pIndex, int* pKind)
{
    *pIndex = -1;
    *pKind = 0;
    CComponentList* pSelection = m_pController ? m_pController->GetSelection() : nullptr;
    if (!pSelection)
        return nullptr;
    // A handle is hit up to 3 pixels beyond its square, so a corner handle
    // reaches that far outside the component's bounds.
    SIZE grow = {m_szHandle.cx + 3, m_szHandle.cy + 3};
    // Turns the pixel margin into logical units for the bounds test. A converted size can be
    // negative when an axis is flipped, hence the absolute values where it is used.
    DPtoLP(&grow);
    POINT device = point;
    LPtoDP(&device, 1);
    for (int i = pSelection->GetSize() - 1; i >= 0; --i) {
        CComponent* pComponent = (*pSelection)[i];
        if (!pComponent)
            continue;
        RECT bounds = pComponent->GetBoundsRect();
        ::InflateRect(&bounds, std::abs(grow.cx), std::abs(grow.cy));
        if (!::PtInRect(&bounds, point))
            continue;
        // Kind 1 stands for vertex handles and kind 0 for the ordinary ones; a component offers
        // one or the other, besides its control handles of kind 2.
        const int nVertexMode = m_pController->UsesVertexHandles(pComponent) ? 1 : 0;
        // Control handles lie over the others and are tried first.
        const int kinds[2] = {2, nVertexMode};
        for (int nKind : kinds) {
            CPointVector handles;
            pComponent->GetHandles(handles, nKind);
            if (handles.empty())
                continue;
            // Converts the whole array at once. The check above keeps an empty vector from getting
            // here.
            LPtoDP(handles.data(), static_cast<int>(handles.size()));
            for (size_t n = 0; n < handles.size(); ++n) {
                RECT hit = GetHandleRect(handles[n].x, handles[n].y);
                ::InflateRect(&hit, 3, 3);
                if (::PtInRect(&hit, device)) {
                    *pIndex = static_cast<int>(n);
                    *pKind = nKind;
                    return pComponent;
                }
            }
        }
    }
    return nullptr;
}

// Finds which part of a selected component's outline lies under the point. Only components edited
// by their vertices take part, later selected ones first. The index is the outline's own, and
// stays -1 on a miss.
CComponent* CDiagramViewport::HitTestSegment(int x, int y, int* pIndex)
{
    *pIndex = -1;
    CComponentList* pSelection = m_pController ? m_pController->GetSelection() : nullptr;
    if (!pSelection)
        return nullptr;
    const POINT point = {x, y};
    for (int i = pSelection->GetSize() - 1; i >= 0; --i) {
        CComponent* pComponent = (*pSelection)[i];
        if (!pComponent || !m_pController->UsesVertexHandles(pComponent))
            continue;
        RECT bounds = pComponent->GetBoundsRect();
        ::InflateRect(&bounds, m_szHandle.cx, m_szHandle.cy);
        if (!::PtInRect(&bounds, point))
            continue;
        COutline* pOutline = pComponent->GetOutline();
        const int nPolygon = pOutline ? pOutline->HitPolygonIndex(x, y, m_nHitTolerance) : -1;
        if (nPolygon >= 0) {
            *pIndex = nPolygon;
            return pComponent;
        }
    }
    return nullptr;
}

// Searches the ports of the model's direct symbol children from the last to the first. The first
// symbol with a port in reach decides, even if another symbol has a nearer one.
CSnapPoint* CDiagramViewport::FindPortAt(int x, int y, int nTolerance)
{
    CDiagramModel* pModel = GetModel();
    if (!pModel)
        return nullptr;
    SIZE tolerance = {nTolerance, nTolerance};
    // The tolerance comes in device pixels and is needed in logical units: at 50 percent zoom with
    // equal extents, 8 pixels reach 16 units.
    DPtoLP(&tolerance);
    const POINT point = {x, y};
    for (int i = pModel->GetChildCount() - 1; i >= 0; --i) {
        CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pModel->GetChild(i));
        if (!pSymbol || !IsHittable(pSymbol))
            continue;
        if (CSnapPoint* pPort = pSymbol->FindNearestPort(point, std::abs(tolerance.cx)))
            return pPort;
    }
    return nullptr;
}

// Moves a point to the nearest grid point, counted from the model's origin. Without a unit scale,
// or with a spacing of 0 on an axis, the coordinate is returned as given.
POINT CDiagramViewport::SnapToGrid(int x, int y)
{
    const POINT origin = GetModelOrigin();
    float sx = 0.0f, sy = 0.0f;
    if (m_pUnitScale) {
        m_pUnitScale->LengthToLogical(m_gridSpacingX, &sx, 0);
        m_pUnitScale->LengthToLogical(m_gridSpacingY, &sy, 1);
    }
    POINT result = {x, y};
    if (sx != 0.0f) {
        const int kx = RoundHalfAwayFromZero((x - origin.x) / sx);
        result.x = origin.x + RoundHalfAwayFromZero(kx * sx);
    }
    if (sy != 0.0f) {
        const int ky = RoundHalfAwayFromZero((y - origin.y) / sy);
        result.y = origin.y + RoundHalfAwayFromZero(ky * sy);
    }
    return result;
}

namespace {

// The drawing area as a clip region of a client DC prepared with zoom.
template <class FDraw>
auto WithFeedbackDC(CDiagramViewport* pViewport, const RECT& area, FDraw draw)
{
    CViewportDC dc(pViewport, 1);
    // Clip regions are in device coordinates and are not affected by the mapping mode or the zoom.
    // GDI selects a copy, so the region object may be destroyed before the DC.
    CRgn clip;
    clip.CreateRectRgnIndirect(&area);
    ::SelectClipRgn(dc.GetSafeHdc(), clip);
    return draw(&dc);
}

} // namespace

// Like the other feedback methods that change the trackers, this draws through a short-lived DC,
// remembers the trackers and then shows their new bounds in the status bar. The trackers are not
// owned here; they must stay alive until EraseFeedback has forgotten them, as RemoveOverlays may
// still use them.
void CDiagramViewport::DrawMoveFeedback(CTrackerSet* pTrackers, int dx, int dy)
{
    WithFeedbackDC(this, m_rcBounds, [&](CDC* pDC) {
        pTrackers->MoveBy(pDC, dx, dy);
        return 1;
    });
    m_pFeedbackTrackers = pTrackers;
    RECT r;
    ShowRectSize(*pTrackers->GetComponentsBounds(&r));
}

void CDiagramViewport::DrawRotateFeedback(CTrackerSet* pTrackers, int nAngle)
{
    int ax = 1, ay = 1;
    // The trackers get the ratio of the axes, so that a rotation can allow for logical units of
    // unequal length.
    GetRotationAspect(&ax, &ay);
    WithFeedbackDC(this, m_rcBounds, [&](CDC* pDC) {
        pTrackers->Rotate(pDC, nAngle, ax, ay);
        return 1;
    });
    m_pFeedbackTrackers = pTrackers;
    RECT r;
    ShowRectSize(*pTrackers->GetComponentsBounds(&r));
}

void CDiagramViewport::DrawScaleFeedback(CTrackerSet* pTrackers, float sx, float sy, int nHandle)
{
    WithFeedbackDC(this, m_rcBounds, [&](CDC* pDC) {
        pTrackers->Scale(pDC, sx, sy, nHandle);
        return 1;
    });
    m_pFeedbackTrackers = pTrackers;
    RECT r;
    ShowRectSize(*pTrackers->GetComponentsBounds(&r));
}

int CDiagramViewport::DrawVertexFeedback(CTrackerSet* pTrackers, int nIndex, int dx, int dy)
{
    // The tracker's own result is passed on to the caller through the helper.
    const int nResult =
        WithFeedbackDC(this, m_rcBounds, [&](CDC* pDC) { return pTrackers->MoveVertex(pDC, nIndex, dx, dy); });
    m_pFeedbackTrackers = pTrackers;
    RECT r;
    ShowRectSize(*pTrackers->GetComponentsBounds(&r));
    return nResult;
}

int CDiagramViewport::DrawControlFeedback(CTrackerSet* pTrackers, int nIndex, int dx, int dy)
{
    // Differs from DrawVertexFeedback only in calling MoveVertexFree.
    const int nResult =
        WithFeedbackDC(this, m_rcBounds, [&](CDC* pDC) { return pTrackers->MoveVertexFree(pDC, nIndex, dx, dy); });
    m_pFeedbackTrackers = pTrackers;
    RECT r;
    ShowRectSize(*pTrackers->GetComponentsBounds(&r));
    return nResult;
}

void CDiagramViewport::DrawFeedback(CTrackerSet* pTrackers)
{
    WithFeedbackDC(this, m_rcBounds, [&](CDC* pDC) {
        pTrackers->DrawFeedback(pDC);
        return 1;
    });
    m_pFeedbackTrackers = pTrackers;
}

// Erasing is a further drawing of the same feedback, so it counts on a second pass undoing the
// first. The pointer must be cleared last, because DrawFeedback sets it again.
void CDiagramViewport::EraseFeedback(CTrackerSet* pTrackers)
{
    DrawFeedback(pTrackers);
    pTrackers->ClearFeedback();
    m_pFeedbackTrackers = nullptr;
}

void CDiagramViewport::RemoveOverlays()
{
    // Does nothing when no feedback is remembered, so it can be called repeatedly.
    if (m_pFeedbackTrackers)
        EraseFeedback(m_pFeedbackTrackers);
}

void CDiagramViewport::GetRotationAspect(int* px, int* py)
{
    // The ratio of the two products is that of the logical units per pixel on each axis, written
    // without a division. A window of 200 by 100 over a viewport of 100 by 100 gives 20000 to
    // 10000, or 2 to 1. In other modes both axes count the same.
    if (m_nMapMode == MM_ANISOTROPIC) {
        *px = m_szViewportExt.cy * m_szWindowExt.cx;
        *py = m_szViewportExt.cx * m_szWindowExt.cy;
    } else {
        *px = 1;
        *py = 1;
    }
}

void CDiagramViewport::ShowRectSize(const RECT& rect)
{
    RECT r = rect;
    Normalize(r);
    // Only a rectangle without any extent clears the panes; a horizontal or vertical line still
    // has a size to show.
    if ((r.right == r.left && r.bottom == r.top) || !m_pUnitScale) {
        SendStatusSelection(nullptr);
        return;
    }
    const WORD wUnit = m_pUnitScale->GetUnit();
    const float corners[4] = {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                              static_cast<float>(r.bottom)};
    float lengths[4];
    for (int i = 0; i < 4; ++i) {
        CUnitValue length(wUnit);
        // The corners alternate between x and y, so i % 2 picks the axis: 0 for left and right, 1
        // for top and bottom.
        m_pUnitScale->LogicalToLength(&corners[i], &length, i % 2);
        lengths[i] = length.m_fValue;
    }
    // The panes take x, y, width and height; the sizes are differences of the converted edges.
    const float values[4] = {lengths[0], lengths[1], lengths[2] - lengths[0], lengths[3] - lengths[1]};
    SendStatusSelection(values);
}

void CDiagramViewport::ShowSelectionSize(CComponentList* pList)
{
    float values[4];
    // A selection that cannot be measured clears the panes.
    SendStatusSelection(GetSelectionSize(pList, values) ? values : nullptr);
}

// Fills pValues with the x, y, width and height of the whole selection in the current unit. It
// returns FALSE, leaving pValues alone, for a null or empty list or when there is no unit scale.
BOOL CDiagramViewport::GetSelectionSize(CComponentList* pList, float* pValues)
{
    if (!pList || pList->GetSize() == 0 || !m_pUnitScale)
        return FALSE;
    const WORD wUnit = m_pUnitScale->GetUnit();
    // With y growing upwards the position is the bottom-left corner, which
    // is where the y axis reads the component's start.
    const int nAnchor = GetYDirection() == -1 ? HANDLE_BOTTOMLEFT : HANDLE_TOPLEFT;
    RECT all = {0, 0, 0, 0};
    bool bFirst = true;
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        if (!pComponent)
            continue;
        CUnitValue x(wUnit), y(wUnit), width(wUnit), height(wUnit);
        m_pUnitScale->GetComponentPosition(pComponent, &x, &y, nAnchor);
        m_pUnitScale->GetComponentSize(pComponent, &width, &height);
        // UnionRect works on whole numbers, so lengths are held in hundredths of the unit: 1.25
        // becomes 125 and is turned back into 1.25 at the end. Anything finer is cut off.
        const LONG left = static_cast<LONG>(x.m_fValue * 100.0f);
        const LONG top = static_cast<LONG>(y.m_fValue * 100.0f);
        const RECT r = {left, top, left + static_cast<LONG>(width.m_fValue * 100.0f),
                        top + static_cast<LONG>(height.m_fValue * 100.0f)};
        // The first rectangle is copied rather than united with the zero start, as UnionRect would
        // return an empty result for a lone flat line and lose its position and width.
        if (bFirst)
            all = r;
        else
            ::UnionRect(&all, &all, &r);
        bFirst = false;
    }
    pValues[0] = all.left * 0.01f;
    pValues[1] = all.top * 0.01f;
    pValues[2] = (all.right - all.left) * 0.01f;
    pValues[3] = (all.bottom - all.top) * 0.01f;
    return TRUE;
}

BOOL CDiagramViewport::SetCurrentStyle(LPCSTR pszName)
{
    CDiagramModel* pModel = GetModel();
    CStyle* pStyle = pModel && pszName ? pModel->FindStyle(pszName) : nullptr;
    // A name the diagram does not have leaves the current style and the
    // canvas defaults as they are.
    if (!pStyle)
        return FALSE;
    SetCurrentStyleObject(pStyle);
    return TRUE;
}

void CDiagramViewport::SetCurrentStyleObject(CStyle* pStyle)
{
    m_pCurrentStyle = pStyle;
    // A null style only clears the current one; the canvas defaults stay as they were.
    if (pStyle)
        SetCanvasDefaults(pStyle->GetProperties());
}

CString CDiagramViewport::GetCurrentStyleName() { return m_pCurrentStyle ? GetStyleName(m_pCurrentStyle) : CString(); }

// Replaces the canvas defaults by copies of the given properties; null entries are skipped and a
// null list leaves the defaults empty. Copies are needed because UpdateDeviceSizes changes the
// defaults in place, which would otherwise alter the style they came from.
void CDiagramViewport::SetCanvasDefaults(CPropertyValueList* pList)
{
    // The list may be the canvas defaults themselves: clone before releasing.
    std::vector<CRefPtr<CProperty>> clones;
    for (int i = 0; pList && i < pList->GetSize(); ++i) {
        if (CProperty* pProperty = (*pList)[i])
            clones.emplace_back(pProperty->Clone());
    }
    for (int i = 0; i < m_canvasDefaults.GetSize(); ++i) {
        if (m_canvasDefaults[i])
            m_canvasDefaults[i]->Release();
    }
    m_canvasDefaults.RemoveAll();
    for (CRefPtr<CProperty>& pClone : clones)
        m_canvasDefaults.Add(pClone.Detach());
}

void CDiagramViewport::ApplyCanvasDefaults(CComponent* pComponent)
{
    if (pComponent)
        pComponent->SetProperties(&m_canvasDefaults);
}

// Returns 0 for anything but a window component. Without a host window a null parent handle is
// passed on.
int CDiagramViewport::CreateControlWindow(CComponent* pComponent)
{
    // Every component of a diagram comes here when it is first shown: the
    // framework's class test is far cheaper than a dynamic_cast.
    if (!pComponent || !pComponent->IsKindOf(RUNTIME_CLASS(CWindowComponent)))
        return 0;
    CWindowComponent* pWindow = static_cast<CWindowComponent*>(pComponent);
    CWnd* pHost = GetHostWnd();
    return pWindow->CreateControlWindow(pHost ? pHost->GetSafeHwnd() : nullptr);
}

int CDiagramViewport::DestroyControlWindow(CComponent* pComponent)
{
    CWindowComponent* pWindow = dynamic_cast<CWindowComponent*>(pComponent);
    return pWindow ? pWindow->DestroyControlWindow() : 0;
}

// Walks the whole subtree, children before their parent. The result is that of the given component
// alone; those of its descendants are dropped.
int CDiagramViewport::CreateControlWindows(CComponent* pComponent)
{
    if (!pComponent)
        return 0;
    for (int i = 0; i < pComponent->GetChildCount(); ++i)
        CreateControlWindows(pComponent->GetChild(i));
    return CreateControlWindow(pComponent);
}

int CDiagramViewport::DestroyControlWindows(CComponent* pComponent)
{
    if (!pComponent)
        return 0;
    // Children lose their windows before their parent does.
    for (int i = 0; i < pComponent->GetChildCount(); ++i)
        DestroyControlWindows(pComponent->GetChild(i));
    return DestroyControlWindow(pComponent);
}

void CDiagramViewport::ShowSnapPoints(BOOL bShow)
{
    // The setting is stored even when there is no model to apply it to.
    m_bShowSnapPoints = bShow;
    CDiagramModel* pModel = GetModel();
    if (!pModel)
        return;
    for (int i = 0; i < pModel->GetChildCount(); ++i)
        SetSnapPointsVisible(pModel->GetChild(i), bShow);
    // The background gets a call of its own besides the loop over the children; a null one is
    // tolerated by the callee.
    SetSnapPointsVisible(pModel->GetBackground(), bShow);
}

// Applies the setting to a component and everything below it. A symbol switches its ports itself,
// a free snap point gets its visible property set, and other components are only passed through on
// the way to their children.
void CDiagramViewport::SetSnapPointsVisible(CComponent* pComponent, BOOL bShow)
{
    if (!pComponent)
        return;
    if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent))
        pSymbol->SetPortsVisible(bShow);
    else if (dynamic_cast<CSnapPoint*>(pComponent))
        pComponent->GetPropertyContainer()->SetLongValue(PROPID_VISIBLE, bShow ? 1 : 0);
    for (int i = 0; i < pComponent->GetChildCount(); ++i)
        SetSnapPointsVisible(pComponent->GetChild(i), bShow);
}
