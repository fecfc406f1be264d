// The diagram's editing operations on geometry: page constraints, moving,
// rotating, scaling, aligning, spacing, sizing and vertices.
#include "document/DiagramModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/AlignmentOffset.h"
#include "document/GeometryChange.h"
#include "document/VertexListQuery.h"
#include "framework/Exception.h"
#include "model/ComponentSizing.h"
#include "model/Geometry.h"
#include "model/ListRoom.h"
#include "model/PropertyIds.h"
#include "shapes/Connector.h"
#include "shapes/LabelComponent.h"
#include "shapes/SymbolComponent.h"

namespace {

RECT RectOf(CComponent* pComponent)
{
    RECT rc;
    pComponent->GetBoundsInterface()->GetRect(&rc);
    return rc;
}

RECT Normalized(RECT rc)
{
    if (rc.left > rc.right)
        std::swap(rc.left, rc.right);
    if (rc.top > rc.bottom)
        std::swap(rc.top, rc.bottom);
    return rc;
}

// The smallest rectangle holding every listed component's rectangle (a
// line's empty rectangle counts too).
RECT UnionOfList(CComponentList* pList)
{
    RECT result = {0, 0, 0, 0};
    bool bAny = false;
    for (int i = 0; i < pList->GetSize(); ++i) {
        if (CComponent* pComponent = (*pList)[i])
            IncludeRect(&result, &bAny, RectOf(pComponent));
    }
    return result;
}

// How far the rectangle must shift to lie in the page. Every test looks at
// the rectangle where it was wanted; the near edges come last, so that
// where the two sides disagree the top-left stays in the page.
SIZE CorrectionIntoPage(const RECT& page, RECT rc)
{
    rc = Normalized(rc);
    SIZE shift = {0, 0};
    if (page.right < rc.right)
        shift.cx += page.right - rc.right;
    if (page.bottom < rc.bottom)
        shift.cy += page.bottom - rc.bottom;
    if (rc.left < page.left)
        shift.cx += page.left - rc.left;
    if (rc.top < page.top)
        shift.cy += page.top - rc.top;
    return shift;
}

bool FitsWithin(const RECT& page, const RECT& rc)
{
    const RECT n = Normalized(rc);
    return n.right - n.left <= page.right - page.left && n.bottom - n.top <= page.bottom - page.top;
}

// The moving rectangle (the one given, or the union of the list's) placed
// at the wanted top-left (*pa, *pb), or moved by the wanted offset, is
// brought into the page by correcting the two values. Nothing moves, and
// the answer is 0, when it cannot fit the page at all.
BOOL ConstrainToPage(const RECT& page, CComponentList* pList, const RECT* pRect, bool bOffset, int* pa, int* pb)
{
    if (!pa || !pb)
        return FALSE;
    if (!pRect && (!pList || pList->GetSize() == 0))
        return TRUE;
    RECT rc = Normalized(pRect ? *pRect : UnionOfList(pList));
    if (!FitsWithin(page, rc))
        return FALSE;
    if (bOffset)
        OffsetRect(&rc, *pa, *pb);
    else
        OffsetRect(&rc, *pa - rc.left, *pb - rc.top);
    const SIZE shift = CorrectionIntoPage(page, rc);
    *pa += shift.cx;
    *pb += shift.cy;
    return TRUE;
}

// The listed components without nulls, each once, in the order listed; the
// set learns each of them. The set answers the repeats as well, so a big
// list costs no sort of a copy of its pointers.
void AppendEachOnce(CComponentList* pList, CComponentList* pOut, CComponentSet* pListed)
{
    pOut->EnsureCapacity(pOut->GetSize() + pList->GetSize());
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        if (pComponent && pListed->insert(pComponent).second)
            pOut->Add(pComponent);
    }
}

// A component moved back to where it stood without a transform is stored as
// it was, not with a transform that changes nothing.
void DropIdentityTransform(CComponent* pComponent)
{
    const CTransform* pTransform = pComponent->GetTransform();
    if (pTransform && pTransform->m11 == 1.0f && pTransform->m12 == 0.0f && pTransform->m21 == 0.0f &&
        pTransform->m22 == 1.0f && pTransform->dx == 0.0f && pTransform->dy == 0.0f)
        pComponent->SetTransform(nullptr);
}

// Property 56 read without searching the parents; a component without it,
// or whose value cannot be read, may stretch.
bool CanStretch(CComponent* pComponent)
{
    LONG value = 1;
    try {
        if (!pComponent->GetLongValue(PROPID_CAN_STRETCH, &value))
            value = 1;
    } catch (CException* e) {
        e->Delete();
        value = 1;
    }
    return value != 0;
}

// Each listed component changed in turn, with the follow-up every geometry
// change has; the diagram then counts as changed.
template <class FChange>
void ChangeEach(CDiagramModel* pModel, CComponentList* pList, FChange change)
{
    CGeometryChange tracked(pList);
    for (int i = 0; i < pList->GetSize(); ++i) {
        if (CComponent* pComponent = (*pList)[i])
            change(pComponent);
    }
    tracked.Finish();
    pModel->SetChangedFlag(1);
}

// Every listed component with vertices has them edited through its vertex
// list; the diagram then counts as changed. An empty list changes nothing.
template <class FVertex>
void EditVertices(CDiagramModel* pModel, CComponentList* pList, FVertex vertex)
{
    if (!pList || pList->GetSize() == 0)
        return;
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        if (IVertexList* pVertices = QueryVertexList(pComponent))
            vertex(pComponent, pVertices);
    }
    pModel->SetChangedFlag(1);
}

// The two vertex moves: the bounds are brought up to date first, so that
// the move starts from where the component stands now.
void MoveVertices(CDiagramModel* pModel, CComponentList* pList, int nIndex, int dx, int dy,
                  int (IVertexList::*move)(int, int, int))
{
    EditVertices(pModel, pList, [&](CComponent* pComponent, IVertexList* pVertices) {
        pComponent->UpdateBounds(nullptr, FALSE);
        (pVertices->*move)(nIndex, dx, dy);
    });
}

int CentreOf(const RECT& rc, bool bDown) { return bDown ? (rc.top + rc.bottom) / 2 : (rc.left + rc.right) / 2; }

} // namespace

// ---- Page constraints ----

BOOL CDiagramModel::FitsInPage(POINT topLeft, CComponent* pComponent)
{
    if (!pComponent)
        return FALSE;
    const RECT page = GetPageRect();
    const RECT rc = Normalized(RectOf(pComponent));
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    if (topLeft.x < page.left || page.right < topLeft.x + w)
        return FALSE;
    return topLeft.y >= page.top && page.bottom >= topLeft.y + h;
}

BOOL CDiagramModel::CanMoveComponents(CComponentList* pList, int dx, int dy)
{
    if (!pList)
        return TRUE;
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        if (!pComponent)
            continue;
        const RECT rc = Normalized(RectOf(pComponent));
        if (!FitsInPage(POINT{rc.left + dx, rc.top + dy}, pComponent))
            return FALSE;
    }
    return TRUE;
}

BOOL CDiagramModel::ConstrainPositionToPage(CComponentList* pList, int* px, int* py, const RECT* pRect)
{
    return ConstrainToPage(GetPageRect(), pList, pRect, false, px, py);
}

BOOL CDiagramModel::ConstrainOffsetToPage(CComponentList* pList, int* pdx, int* pdy, const RECT* pRect)
{
    return ConstrainToPage(GetPageRect(), pList, pRect, true, pdx, pdy);
}

BOOL CDiagramModel::ClampPointsToPage(POINT* pPoints, int nCount)
{
    if (!pPoints)
        return TRUE;
    const RECT page = GetPageRect();
    for (int i = 0; i < nCount; ++i) {
        pPoints[i].x = std::min(std::max(pPoints[i].x, page.left), page.right);
        pPoints[i].y = std::min(std::max(pPoints[i].y, page.top), page.bottom);
    }
    return TRUE;
}

// ---- Moving, rotating, scaling ----

void CDiagramModel::MoveComponents(CComponentList* pList, int dx, int dy)
{
    if ((dx == 0 && dy == 0) || !pList)
        return;
    // Containers bring what lies wholly inside them, symbols their labels,
    // each once: the set answers what the working list already holds.
    CComponentList working;
    CComponentSet listed(static_cast<size_t>(pList->GetSize()) * 2);
    AppendEachOnce(pList, &working, &listed);
    for (int i = 0; i < pList->GetSize(); ++i) {
        if ((*pList)[i]) {
            MakeRoomFor(working, 1);
            (*pList)[i]->CollectCarried(&working, &listed);
        }
    }
    // A connector routes itself between the ports it is attached to when it
    // moves: connectors move after everything else, so that they find the
    // symbols at their new places whatever order the list has (an undo
    // lists the components in reverse).
    const auto notConnector = [](CComponent* pComponent) {
        return !pComponent->IsKindOf(RUNTIME_CLASS(CConnector));
    };
    CComponent** const pFirst = working.GetData();
    CComponent** const pEnd = pFirst + working.GetSize();
    if (!std::is_partitioned(pFirst, pEnd, notConnector))
        std::stable_partition(pFirst, pEnd, notConnector);
    // Everything that moves (the set still holds the working list), for the
    // labels' question whether their symbol moves too.
    auto moves = [&](CComponent* pComponent) { return listed.count(pComponent) != 0; };
    CGeometryChange change(&working);
    // What each component has moved by, so that a move that throws half-way
    // takes back what it did: the diagram is then as it was.
    struct SMoved {
        int dx, dy;
        bool bSpacing;
    };
    std::vector<SMoved> moved;
    moved.reserve(static_cast<size_t>(working.GetSize()));
    try {
        for (int i = 0; i < working.GetSize(); ++i) {
            CComponent* pComponent = working[i];
            // The run-time class answers for the hundreds of thousands of a
            // big move what a dynamic_cast would answer far more slowly.
            CLabelComponent* pLabel = pComponent->IsKindOf(RUNTIME_CLASS(CLabelComponent))
                                          ? static_cast<CLabelComponent*>(pComponent)
                                          : nullptr;
            CSymbolComponent* pOwner = pLabel ? pLabel->GetOwner() : nullptr;
            if (pOwner && moves(pOwner) && !pOwner->IsKindOf(RUNTIME_CLASS(CConnector)) &&
                pOwner->PlacesLabelAtAnchor(pLabel)) {
                // The symbol's move places the label beside it again:
                // translating it as well would place it twice over.
                moved.push_back(SMoved{0, 0, false});
                continue;
            }
            if (pOwner && pLabel->IsTextOrientationEnabled() && !moves(pOwner)) {
                // A label placed by its symbol moves by changing its distance
                // from it; a translation would be undone by the next placement.
                pLabel->OffsetSpacing(dx, dy);
                moved.push_back(SMoved{dx, dy, true});
                continue;
            }
            int ndx = dx, ndy = dy;
            if (pComponent->ConstrainMove(&ndx, &ndy)) {
                pComponent->Translate(ndx, ndy);
                DropIdentityTransform(pComponent);
            } else {
                ndx = ndy = 0;
            }
            moved.push_back(SMoved{ndx, ndy, false});
        }
    } catch (...) {
        for (int i = static_cast<int>(moved.size()) - 1; i >= 0; --i) {
            const SMoved& by = moved[static_cast<size_t>(i)];
            if (by.bSpacing)
                static_cast<CLabelComponent*>(working[i])->OffsetSpacing(-by.dx, -by.dy);
            else if (by.dx != 0 || by.dy != 0)
                working[i]->Translate(-by.dx, -by.dy);
        }
        throw;
    }
    change.Finish();
    SetChangedFlag(1);
}

void CDiagramModel::RotateComponents(CComponentList* pList, int nAngle, int nAspectWidth, int nAspectHeight)
{
    if (nAngle == 0 || !pList)
        return;
    ChangeEach(this, pList, [&](CComponent* pComponent) {
        float cx = 0, cy = 0;
        pComponent->GetAnchorPointF(HANDLE_CENTER, &cx, &cy);
        int angle = nAngle, width = nAspectWidth, height = nAspectHeight;
        if (pComponent->ConstrainRotate(&angle, &cx, &cy, &width, &height))
            pComponent->Rotate(angle, cx, cy, width, height);
    });
}

void CDiagramModel::ScaleComponents(CComponentList* pList, float sx, float sy, int nHandle)
{
    if ((sx == 1.0f && sy == 1.0f) || !pList)
        return;
    ChangeEach(this, pList, [&](CComponent* pComponent) {
        float ax = 0, ay = 0;
        pComponent->GetAnchorPointF(nHandle, &ax, &ay);
        if (CanStretch(pComponent)) {
            float fx = sx, fy = sy;
            if (pComponent->ConstrainScale(&fx, &fy, &ax, &ay))
                pComponent->Scale(fx, fy, ax, ay);
            return;
        }
        // Proportions are kept: the side the handle drags decides the
        // factor, a corner the larger one; the signs still flip.
        float factor;
        if (nHandle == HANDLE_RIGHT || nHandle == HANDLE_LEFT)
            factor = std::fabs(sx);
        else if (nHandle == HANDLE_TOP || nHandle == HANDLE_BOTTOM)
            factor = std::fabs(sy);
        else
            factor = std::fabs(sy) < std::fabs(sx) ? std::fabs(sx) : std::fabs(sy);
        float fx = factor, fy = factor;
        if (pComponent->ConstrainScale(&fx, &fy, &ax, &ay))
            pComponent->Scale(sx < 0 ? -fx : fx, sy < 0 ? -fy : fy, ax, ay);
    });
}

// ---- Aligning and spacing ----

void CDiagramModel::AlignComponents(CComponentList* pList, int nMode)
{
    if (!pList || pList->GetSize() == 0)
        return;
    CComponent* pReference = (*pList)[pList->GetSize() - 1];
    if (pReference) {
        const RECT r = RectOf(pReference);
        for (int i = 0; i < pList->GetSize() - 1; ++i) {
            CComponent* pComponent = (*pList)[i];
            if (!pComponent)
                continue;
            const SIZE offset = AlignmentOffset(r, RectOf(pComponent), nMode);
            CComponentList one;
            one.Add(pComponent);
            MoveComponents(&one, offset.cx, offset.cy);
        }
    }
    SetChangedFlag(1);
}

namespace {

// The listed components ordered by the centres of their rectangles along
// the stacking direction; equal centres keep their list order.
std::vector<CComponent*> SortedByCentre(CComponentList* pList, bool bDown)
{
    std::vector<CComponent*> sorted;
    for (int i = 0; i < pList->GetSize(); ++i) {
        if ((*pList)[i])
            sorted.push_back((*pList)[i]);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [bDown](CComponent* a, CComponent* b) {
        return CentreOf(RectOf(a), bDown) < CentreOf(RectOf(b), bDown);
    });
    return sorted;
}

int LeadingEdge(const RECT& rc, bool bDown) { return bDown ? rc.top : rc.left; }
int TrailingEdge(const RECT& rc, bool bDown) { return bDown ? rc.bottom : rc.right; }

// The first stays; each next one starts gap after the previous one ends,
// measured after that one's own move.
void Stack(CDiagramModel* pModel, const std::vector<CComponent*>& sorted, int nGap, bool bDown)
{
    for (size_t i = 1; i < sorted.size(); ++i) {
        const int nWanted = TrailingEdge(RectOf(sorted[i - 1]), bDown) + nGap;
        const int nShift = nWanted - LeadingEdge(RectOf(sorted[i]), bDown);
        CComponentList one;
        one.Add(sorted[i]);
        pModel->MoveComponents(&one, bDown ? 0 : nShift, bDown ? nShift : 0);
    }
}

void StackList(CDiagramModel* pModel, CComponentList* pList, int nGap, bool bDown)
{
    if (!pList || pList->GetSize() <= 1)
        return;
    Stack(pModel, SortedByCentre(pList, bDown), nGap, bDown);
    pModel->SetChangedFlag(1);
}

void SpaceList(CDiagramModel* pModel, CComponentList* pList, bool bDown)
{
    if (!pList || pList->GetSize() <= 2)
        return;
    const std::vector<CComponent*> sorted = SortedByCentre(pList, bDown);
    if (sorted.size() > 1) {
        int nSum = 0;
        for (size_t i = 1; i < sorted.size(); ++i)
            nSum += LeadingEdge(RectOf(sorted[i]), bDown) - TrailingEdge(RectOf(sorted[i - 1]), bDown);
        Stack(pModel, sorted, nSum / static_cast<int>(sorted.size() - 1), bDown);
    }
    pModel->SetChangedFlag(1);
}

} // namespace

void CDiagramModel::SpaceDown(CComponentList* pList) { SpaceList(this, pList, true); }
void CDiagramModel::StackDown(CComponentList* pList, int nGap) { StackList(this, pList, nGap, true); }
void CDiagramModel::SpaceAcross(CComponentList* pList) { SpaceList(this, pList, false); }
void CDiagramModel::StackAcross(CComponentList* pList, int nGap) { StackList(this, pList, nGap, false); }

// ---- Same size ----

namespace {

// Each component gets the size; a side given as -1 keeps the component's
// own. The engine scales about the handle named, which stays where it is.
void ResizeList(CDiagramModel* pModel, CComponentList* pList, int nWidth, int nHeight, int nHandle)
{
    if (!pList || pList->GetSize() == 0)
        return;
    ChangeEach(pModel, pList, [&](CComponent* pComponent) {
        const RECT rc = GetSizingRect(pComponent);
        const SIZE size = {nWidth >= 0 ? nWidth : rc.right - rc.left, nHeight >= 0 ? nHeight : rc.bottom - rc.top};
        pComponent->ScaleToSize(size, nHandle);
    });
}

} // namespace

void CDiagramModel::SetComponentsWidth(CComponentList* pList, int nWidth, int nHandle)
{
    ResizeList(this, pList, nWidth, -1, nHandle);
}

void CDiagramModel::SetComponentsHeight(CComponentList* pList, int nHeight, int nHandle)
{
    ResizeList(this, pList, -1, nHeight, nHandle);
}

void CDiagramModel::SetComponentsSize(CComponentList* pList, SIZE size, int nHandle)
{
    ResizeList(this, pList, size.cx, size.cy, nHandle);
}

// ---- Vertices ----

void CDiagramModel::InsertVertex(CComponentList* pList, int nIndex, POINT point)
{
    EditVertices(this, pList, [&](CComponent*, IVertexList* pVertices) { pVertices->InsertVertex(nIndex, point); });
}

void CDiagramModel::DeleteVertex(CComponentList* pList, int nIndex)
{
    EditVertices(this, pList, [&](CComponent*, IVertexList* pVertices) {
        POINT removed;
        pVertices->DeleteVertex(&removed, nIndex);
    });
}

void CDiagramModel::MoveVertex(CComponentList* pList, int nIndex, int dx, int dy)
{
    MoveVertices(this, pList, nIndex, dx, dy, &IVertexList::MoveVertexAndUpdate);
}

void CDiagramModel::MoveVertexFree(CComponentList* pList, int nIndex, int dx, int dy)
{
    MoveVertices(this, pList, nIndex, dx, dy, &IVertexList::MoveVertexFreeAndUpdate);
}
