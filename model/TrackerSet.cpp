/*
 * Runs an interactive drag over a set of components and draws its feedback. Attach builds the
 * tracked items, Reattach the connected ones that may follow, and AttachShifted the components
 * that are drawn at an offset without being moved. Moving, rotating and scaling go through Track,
 * which changes the items, propagates their connection events, adds followers to the feedback list
 * and draws it. That list holds plain pointers into the two item arrays, so items must leave it
 * before they are deleted. Attach drops the shifted components and restarts the outline and union,
 * so AttachShifted has to come after it.
 */
#include "model/TrackerSet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/Archive.h"
#include "framework/DC.h"
#include "model/EditProperties.h"
#include "model/Geometry.h"
#include "model/ISnapPoint.h"
#include "model/ISymbolConnections.h"
#include "model/IVertexList.h"
#include "model/OwnGroup.h"
#include "model/PointerMap.h"
#include "model/PropertyIds.h"
#include "model/TrackedComponent.h"
#include "model/TrackingStyle.h"

IMPLEMENT_SERIAL_NAMED(CTrackerSet, CObject, 1 | VERSIONABLE_SCHEMA, "c21")

namespace {

ISymbolConnections* AsSymbol(CComponent* pComponent) { return dynamic_cast<ISymbolConnections*>(pComponent); }

RECT Normalized(const RECT& r)
{
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

bool Overlaps(const RECT& bounds, const RECT& area)
{
    // Only the bounds are put in order; the area must already be. Touching edges count as overlap:
    // bounds ending at 10 meet an area starting at 10.
    const RECT b = Normalized(bounds);
    return b.left <= area.right && b.right >= area.left && b.top <= area.bottom && b.bottom >= area.top;
}

// The DC's clip box in logical units, grown by a margin for what an
// outline draws beyond its component's bounds (a line's ends, a pen's
// width); false when the DC has no clipping to go by.
bool GetVisibleArea(CDC* pDC, RECT* pOut)
{
    HDC hdc = pDC->GetSafeHdc();
    RECT box;
    if (!hdc || ::GetClipBox(hdc, &box) == ERROR)
        return false;
    // Two device points 64 pixels apart become a logical distance. Taking the difference cancels
    // the origin, and labs copes with an axis that runs backwards. Where one pixel is 2 logical
    // units, the margin is 128.
    POINT margin[2] = {{0, 0}, {64, 64}};
    ::DPtoLP(hdc, margin, 2);
    const LONG mx = std::labs(margin[1].x - margin[0].x), my = std::labs(margin[1].y - margin[0].y);
    box = Normalized(box);
    *pOut = RECT{box.left - mx, box.top - my, box.right + mx, box.bottom + my};
    return true;
}

} // namespace

CTrackerSet::CTrackerSet() = default;

CTrackerSet::~CTrackerSet() { RemoveAll(); }

void CTrackerSet::Serialize(CArchive&) {}

CTrackedComponent* CTrackerSet::GetItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetItemCount() ? m_items[nIndex].get() : nullptr;
}

CTrackedComponent* CTrackerSet::GetConnectedItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetConnectedItemCount() ? m_connected[nIndex].get() : nullptr;
}

void CTrackerSet::ReplaceItems(CItemArray& items, CComponentList* pList)
{
    // The feedback list must not keep pointing at items that go.
    for (const std::unique_ptr<CTrackedComponent>& pItem : items)
        m_feedback.RemoveValue(pItem.get());
    items.clear();
    if (!pList)
        return;
    items.reserve(pList->GetSize());
    // A null entry of the list still gets an item, one without a component, so that indexes match
    // the list. Users of an item must therefore test its component.
    for (int i = 0; i < pList->GetSize(); ++i)
        items.emplace_back(new CTrackedComponent((*pList)[i]));
}

void CTrackerSet::Attach(CComponentList* pList)
{
    m_outline.RemoveAll();
    m_rcUnion = RECT{0, 0, 0, 0};
    ReleaseShifted();
    ReplaceItems(m_items, pList);
    for (const std::unique_ptr<CTrackedComponent>& pItem : m_items) {
        CComponent* pComponent = pItem->GetComponent();
        if (!pComponent)
            continue;
        // The outline and the union are taken from the components as they stand now, before any
        // step of the drag.
        m_outline.Append(*pComponent->GetOutline());
        UnionRects(m_rcUnion, m_rcUnion, pComponent->GetLogicalBoundsRect());
    }
    m_bSingleSnapPoint = m_items.size() == 1 && dynamic_cast<ISnapPoint*>(m_items[0]->GetComponent()) != nullptr;
}

void CTrackerSet::Reattach(CComponentList* pList) { ReplaceItems(m_connected, pList); }

void CTrackerSet::AttachShifted(CComponentList* pList)
{
    ReleaseShifted();
    if (!pList)
        return;
    m_shifted.reserve(pList->GetSize());
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        if (!pComponent)
            continue;
        // The set holds one reference on each shifted component until ReleaseShifted gives it
        // back.
        pComponent->AddRef();
        m_shifted.push_back(pComponent);
        m_outline.Append(*pComponent->GetOutline());
        UnionRects(m_rcUnion, m_rcUnion, pComponent->GetLogicalBoundsRect());
    }
    // Counts only the components kept, null entries aside. When there are tracked items, the
    // answer Attach found stands.
    if (m_items.empty() && m_shifted.size() == 1)
        m_bSingleSnapPoint = dynamic_cast<ISnapPoint*>(m_shifted[0]) != nullptr;
}

void CTrackerSet::ReleaseShifted()
{
    for (CComponent* pComponent : m_shifted)
        pComponent->Release();
    m_shifted.clear();
    m_bShiftedShown = FALSE;
}

POINT CTrackerSet::GetShift(CComponent* pComponent) const
{
    // The constraint works on copies, so one component's adjustment does not reach the next;
    // m_shift keeps the offset as asked.
    int dx = m_shift.x, dy = m_shift.y;
    // A component that refuses the move stays where it is.
    if (!pComponent->ConstrainMove(&dx, &dy))
        dx = dy = 0;
    return POINT{dx, dy};
}

POINT* CTrackerSet::GetAnchorPoint(POINT* pOut)
{
    return GetRectAnchorPoint(pOut, m_rcUnion, m_bSingleSnapPoint ? 8 : 0);
}

// Items are changed in one pass and connection events sent in a second. With two joined symbols A
// and B, a single pass would send A's events while B still stood at its old place.
template <class FOperation>
void CTrackerSet::Track(CDC* pDC, FOperation op, BOOL bKeepPrevious)
{
    {
        // Every symbol's connections are entered before the first item changes, and the same map
        // serves all of the propagation below.
        CPointerMap map;
        for (const std::unique_ptr<CTrackedComponent>& pItem : m_items) {
            if (ISymbolConnections* pSymbol = AsSymbol(pItem->GetComponent()))
                map.AddSymbolConnections(pSymbol);
        }
        // Bounds read right after each item's own operation, before any events are propagated,
        // under the same index as the item.
        std::vector<RECT> moved(m_items.size(), RECT{0, 0, 0, 0});
        for (size_t i = 0; i < m_items.size(); ++i) {
            CTrackedComponent* pItem = m_items[i].get();
            op(pItem);
            if (pItem->GetComponent())
                moved[i] = pItem->GetComponent()->GetBoundsRect();
            m_feedback.Add(pItem);
        }
        for (size_t i = 0; i < m_items.size(); ++i) {
            CComponent* pComponent = m_items[i]->GetComponent();
            if (!pComponent)
                continue;
            if (ISymbolConnections* pSymbol = AsSymbol(pComponent))
                pSymbol->PropagateConnectionEvents(&map);
            // Followers moved after the item; what the view must repaint is
            // the item's place before this step, not one in between.
            if (bKeepPrevious)
                pComponent->SetPreviousBounds(moved[i]);
        }
        // Must run while the map lives, since the followers are found from the ends it lists.
        AddConnectedItems(map);
        // The map goes here: the events left on connections whose both ends
        // moved are dropped with it.
    }
    DrawFeedback(pDC);
}

CTrackedComponent* CTrackerSet::FindFollower(ISnapPoint* pEnd) const
{
    // The port itself, then its owner (a port need not be its owner's
    // child) and the owner's ancestors: the nearest that is tracked follows.
    CComponent* pPort = pEnd->GetPortComponent();
    // The port may be null and still takes the first place, hence the null test in the search:
    // without it, a null port would match an item that has no component.
    std::vector<CComponent*> chain(1, pPort);
    CComponent* pOwner = pEnd->GetPortOwner();
    for (CComponent* p = pOwner ? pOwner : (pPort ? pPort->GetParent() : nullptr); p; p = p->GetParent())
        chain.push_back(p);
    // The chain is the outer loop, so nearness decides and not the order of m_connected. If both a
    // line and the group around it are tracked, a port on the line yields the line.
    for (CComponent* pComponent : chain) {
        for (const std::unique_ptr<CTrackedComponent>& pItem : m_connected) {
            if (pComponent && pItem->GetComponent() == pComponent)
                return pItem.get();
        }
    }
    return nullptr;
}

void CTrackerSet::AddConnectedItems(CPointerMap& map)
{
    CSnapPointList ends;
    map.ListEnds(&ends);
    for (int i = 0; i < ends.GetSize(); ++i) {
        CTrackedComponent* pFollower = ends[i] ? FindFollower(ends[i]) : nullptr;
        // Both ends of one line can lead to the same follower, and Track does not empty the list
        // between steps, so a follower is added only if it is not there yet.
        if (pFollower && m_feedback.IndexOf(pFollower) < 0)
            m_feedback.Add(pFollower);
    }
}

void CTrackerSet::MoveBy(CDC* pDC, int dx, int dy)
{
    // Both are set before Track, whose closing DrawFeedback reads them to place the shifted
    // components.
    m_shift = POINT{dx, dy};
    m_bShiftedShown = !m_shifted.empty();
    Track(
        pDC, [&](CTrackedComponent* pItem) { pItem->MoveBy(dx, dy); }, TRUE);
}

void CTrackerSet::Rotate(CDC* pDC, int nAngle, int width, int height)
{
    // Each item turns about an anchor of its own saved frame, not of the union. The shifted
    // components take no part.
    Track(
        pDC, [&](CTrackedComponent* pItem) { pItem->Rotate(nAngle, 8, width, height); }, FALSE);
}

void CTrackerSet::GetItemScale(CComponent* pComponent, float sx, float sy, int nHandle, float* pxOut, float* pyOut)
{
    *pxOut = sx;
    *pyOut = sy;
    if (!pComponent)
        return;
    const CEditProperties* pEdit = OwnGroup<CEditProperties>(*pComponent, PROPID_EDIT);
    // Without an edit group, or when stretching is allowed and the layer is not locked, the two
    // factors stay independent. Otherwise both get one magnitude.
    if (!pEdit || (pEdit->GetFlag(CEditProperties::SubCanStretch) && !pComponent->IsLayerLocked()))
        return;
    // Handles 3 and 7 take the magnitude from x, 1 and 5 from y, the others from the larger. The
    // signs stay separate, so a mirrored axis stays mirrored: handle 3 with -2 and 1.5 gives -2
    // and 2.
    float m;
    if (nHandle == 3 || nHandle == 7)
        m = std::fabs(sx);
    else if (nHandle == 1 || nHandle == 5)
        m = std::fabs(sy);
    else
        m = std::fabs(sx) > std::fabs(sy) ? std::fabs(sx) : std::fabs(sy);
    *pxOut = sx > 0 ? m : -m;
    *pyOut = sy > 0 ? m : -m;
}

void CTrackerSet::Scale(CDC* pDC, float sx, float sy, int nHandle)
{
    Track(
        pDC,
        [&](CTrackedComponent* pItem) {
            float x, y;
            GetItemScale(pItem->GetComponent(), sx, sy, nHandle, &x, &y);
            pItem->Scale(x, y, nHandle);
        },
        FALSE);
}

template <class FMove>
int CTrackerSet::TrackVertex(CDC* pDC, FMove move)
{
    if (m_items.size() != 1)
        return VERTEXMOVE_REFUSED;
    CTrackedComponent* pItem = m_items[0].get();
    const int nCode = move(pItem);
    // The zero width and zero height codes are drawn too; only a refusal leaves the feedback as it
    // was.
    if (nCode != VERTEXMOVE_REFUSED) {
        m_feedback.Add(pItem);
        DrawFeedback(pDC);
    }
    return nCode;
}

int CTrackerSet::MoveVertex(CDC* pDC, int nIndex, int dx, int dy)
{
    return TrackVertex(pDC, [&](CTrackedComponent* pItem) { return pItem->MoveVertex(nIndex, dx, dy); });
}

int CTrackerSet::MoveVertexFree(CDC* pDC, int nIndex, int dx, int dy)
{
    return TrackVertex(pDC, [&](CTrackedComponent* pItem) { return pItem->MoveVertexFree(nIndex, dx, dy); });
}

void CTrackerSet::DrawFeedback(CDC* pDC)
{
    // Without a DC the step still counts: the components are changed and the list is filled, so
    // GetComponentsBounds can be asked afterwards.
    if (!pDC)
        return;
    // An outline that lies wholly outside the DC's clipping changes no
    // pixel, drawn or erased, but its drawing costs as much as any other:
    // with a large selection most of it is often out of view.
    RECT visible = {0, 0, 0, 0};
    const bool bCull = GetVisibleArea(pDC, &visible);
    CTrackingStyleScope style(pDC);
    for (int i = 0; i < m_feedback.GetSize(); ++i) {
        CComponent* pComponent = m_feedback[i] ? m_feedback[i]->GetComponent() : nullptr;
        if (!pComponent)
            continue;
        // A component with a parent is drawn under its ancestors' transforms, which this test does
        // not apply to its bounds, so it is not skipped.
        if (bCull && !pComponent->GetParent() && !Overlaps(pComponent->GetBoundsRect(), visible))
            continue;
        pComponent->PushAncestorTransforms();
        pComponent->DrawTrackingOutline(pDC);
        pComponent->PopAncestorTransforms();
    }
    if (!m_bShiftedShown)
        return;
    // The shifted components are drawn where the move puts them by moving
    // the DC's window origin the other way: the pixels are those of the
    // component moved by the offset.
    HDC hdc = pDC->GetSafeHdc();
    // Each component's origin is set from this saved one, so shifts do not add up. With origin 0,
    // 0 and shift 10, 5 the window origin becomes -10, -5, and a point at x 100 lands where 110
    // was.
    POINT origin = {0, 0};
    ::GetWindowOrgEx(hdc, &origin);
    for (CComponent* pComponent : m_shifted) {
        const POINT shift = GetShift(pComponent);
        if (bCull) {
            // The component has not moved, so its bounds are shifted for the test. The visible
            // area was read before the origin changed and is in the same unshifted units.
            RECT bounds = pComponent->GetBoundsRect();
            ::OffsetRect(&bounds, shift.x, shift.y);
            if (!Overlaps(bounds, visible))
                continue;
        }
        ::SetWindowOrgEx(hdc, origin.x - shift.x, origin.y - shift.y, nullptr);
        pComponent->PushAncestorTransforms();
        pComponent->DrawTrackingOutline(pDC);
        pComponent->PopAncestorTransforms();
    }
    ::SetWindowOrgEx(hdc, origin.x, origin.y, nullptr);
}

RECT* CTrackerSet::GetComponentsBounds(RECT* pOut)
{
    RECT rcUnion = {0, 0, 0, 0};
    for (int i = 0; i < m_feedback.GetSize(); ++i) {
        CComponent* pComponent = m_feedback[i] ? m_feedback[i]->GetComponent() : nullptr;
        if (pComponent)
            UnionRects(rcUnion, rcUnion, pComponent->GetBoundsRect());
    }
    if (m_bShiftedShown) {
        for (CComponent* pComponent : m_shifted) {
            RECT bounds = pComponent->GetBoundsRect();
            // Uses the same constrained shift as the drawing, so the bounds cover the place where
            // the outline appears.
            const POINT shift = GetShift(pComponent);
            ::OffsetRect(&bounds, shift.x, shift.y);
            UnionRects(rcUnion, rcUnion, bounds);
        }
    }
    *pOut = rcUnion;
    return pOut;
}

void CTrackerSet::RemoveAll()
{
    // The list goes first because it points at the items deleted below.
    m_feedback.RemoveAll();
    ReleaseShifted();
    m_items.clear();
    m_connected.clear();
}
