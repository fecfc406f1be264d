// How a component places itself: moves, turns and scalings of its transform,
// the constraints a class may impose on them, the outline and bounds kept in
// the diagram's spatial index, handles, anchors, hit tests and containment.
#include "model/Component.h"

#include "framework/DC.h"
#include "framework/FarGeometry.h"
#include "framework/Rgn.h"
#include "model/AncestorChain.h"
#include "model/ChildBoundsTree.h"
#include "model/ComponentSizing.h"
#include "model/Geometry.h"
#include "model/GeometrySnapshot.h"
#include "model/PropertyIds.h"
#include "model/Rounding.h"
#include "model/SpatialIndex.h"
#include "model/TransformStack.h"

namespace {

// The difference is signed: a rectangle turned over by a negative factor gives a negative width,
// which the constraint checks below compare as it stands.
int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

// The factor that takes a side of length nFrom to nTo. A side of length 0
// cannot be stretched by scaling (a horizontal or vertical line): it keeps
// its factor, so that no infinite or undefined value reaches the transform.
float SideFactor(int nTo, int nFrom, float fKeep)
{
    if (nFrom == 0)
        return fKeep;
    return static_cast<float>(nTo) / static_cast<float>(nFrom);
}

// Union in which an all-zero rectangle counts as absent.
void UniteLogical(RECT& target, const RECT& other)
{
    RECT united;
    UnionRects(united, target, other);
    target = united;
}

} // namespace

// ---- Transform changes ----

CTransform* CComponent::GetTransform() { return OwnTransform(); }

// Takes ownership of pTransform. Handing back the transform already held must do nothing, since
// reset would delete the object being kept. Null removes the transform, but does not create the
// rare parts just to store nothing in them. The bounds are left as they were: callers follow up
// with OnBoundsChanged.
void CComponent::SetTransform(CTransform* pTransform)
{
    if (pTransform == OwnTransform())
        return;
    if (pTransform || m_pRare)
        RareParts().pTransform.reset(pTransform);
}

// Ownership passes to the caller, and the component has no transform until the pointer comes back
// through SetTransform. Nothing that reads the transform may run in between.
CTransform* CComponent::TakeTransformOrNew()
{
    CTransform* pOwn = OwnTransform();
    return pOwn ? m_pRare->pTransform.release() : new CTransform;
}

// A component without a transform of its own reads as identity, so pOut is filled in either case.
CTransform* CComponent::GetTransformCopy(CTransform* pOut)
{
    if (const CTransform* pOwn = OwnTransform())
        *pOut = *pOwn;
    else
        pOut->SetIdentity();
    return pOut;
}

// Copies the value and leaves the bounds alone. A transform already held is overwritten in place,
// so pointers obtained from it earlier stay valid.
void CComponent::AssignTransform(const CTransform& transform)
{
    if (CTransform* pOwn = OwnTransform())
        *pOwn = transform;
    else
        RareParts().pTransform.reset(new CTransform(transform));
}

// Multiplies onto whatever pInOut already holds, so a caller who wants the ancestors' transform
// alone must pass an identity. The component's own transform is left out.
CTransform* CComponent::GetAncestorsTransform(CTransform* pInOut)
{
    // Asked for every point of every moved component: the ancestors of a
    // usual depth are listed on the stack, not on the heap.
    CAncestorChain ancestors;
    for (CComponent* p = m_pParent; p; p = p->m_pParent)
        ancestors.Add(p);
    // From the root down to the parent: the parent's transform applies first.
    for (int i = ancestors.GetSize() - 1; i >= 0; --i) {
        if (CTransform* pTransform = ancestors[i]->GetTransform())
            pInOut->Multiply(pInOut, *pTransform);
    }
    return pInOut;
}

// The ancestors go in first and the component's own transform last, continuing the order from the
// root downwards.
CTransform* CComponent::GetFullTransform(CTransform* pInOut)
{
    GetAncestorsTransform(pInOut);
    if (CTransform* pTransform = GetTransform())
        pInOut->Multiply(pInOut, *pTransform);
    return pInOut;
}

// The pattern of every change here: take the transform out, change it, put it back, then
// recalculate. SetTransform has to come before OnBoundsChanged, because the recalculation pushes
// the component's transform while it builds the outline.
void CComponent::Translate(int dx, int dy)
{
    CTransform* pTransform = TakeTransformOrNew();
    pTransform->Translate(dx, dy);
    SetTransform(pTransform);
    OnBoundsChanged();
}

// The centre is rounded to whole units, halves away from zero: 10.5 becomes 11 and -10.5 becomes
// -11. Scale, in contrast, keeps its centre in floating point.
void CComponent::Rotate(int nAngle, float cx, float cy, int width, int height)
{
    CTransform* pTransform = TakeTransformOrNew();
    pTransform->RotateAt(nAngle, RoundHalfAwayFromZero(cx), RoundHalfAwayFromZero(cy), width, height);
    SetTransform(pTransform);
    OnBoundsChanged();
}

void CComponent::Scale(float sx, float sy, float cx, float cy)
{
    CTransform* pTransform = TakeTransformOrNew();
    pTransform->ScaleAt(sx, sy, cx, cy);
    SetTransform(pTransform);
    OnBoundsChanged();
}

// Scales about the anchor of nHandle, so that point stays put. A sizing rectangle 100 wide and 40
// high brought to 150 by 40 gets the factors 1.5 and 1. A target side of 0 is ignored, as a factor
// of 0 would flatten the component beyond recovery by later scaling.
void CComponent::ScaleToSize(SIZE size, int nHandle)
{
    if (size.cx == 0 || size.cy == 0)
        return;
    const RECT rc = GetSizingRect(this);
    // Both sides must be 0 to give up here. A horizontal line still scales along its width, while
    // SideFactor keeps 1 for its height.
    if (Width(rc) == 0 && Height(rc) == 0)
        return; // nothing to scale from
    float ax, ay;
    GetRectAnchorPointF(rc, nHandle, &ax, &ay);
    Scale(SideFactor(size.cx, Width(rc), 1.0f), SideFactor(size.cy, Height(rc), 1.0f), ax, ay);
}

// An all-zero rectangle means that the class supplies no sizing bounds, as with the base
// GetBounds, and the ordinary bounds are used. A line with one side of 0 elsewhere in the diagram
// is not all zero and keeps its own rectangle.
RECT GetSizingRect(CComponent* pComponent)
{
    COutline bounds;
    pComponent->GetBounds(&bounds);
    const RECT rc = bounds.GetBounds();
    const RECT none = {0, 0, 0, 0};
    return ::EqualRect(&rc, &none) ? pComponent->GetBoundsRect() : rc;
}

// A rectangle without width or height is ignored. To go from (10,10)-(30,20) to (50,40)-(90,60),
// both factors are 2 about the point (10,10), followed by a move of 40 and 30.
void CComponent::SetBounds(const RECT& rect)
{
    if (IsRectEmpty(&rect))
        return;
    const RECT b = m_rcBounds;
    CTransform* pTransform = TakeTransformOrNew();
    pTransform->ScaleAt(SideFactor(Width(rect), Width(b), 1.0f), SideFactor(Height(rect), Height(b), 1.0f),
                        static_cast<float>(b.left), static_cast<float>(b.top));
    // The scaling was about the old top left corner and left it in place, so the plain difference
    // of the two corners is the whole move.
    pTransform->Translate(rect.left - b.left, rect.top - b.top);
    SetTransform(pTransform);
    OnBoundsChanged();
}

// A difference of 0 still goes through Translate, which gives the component a transform if it had
// none and recalculates its bounds.
void CComponent::MoveTo(int x, int y) { Translate(x - m_rcBounds.left, y - m_rcBounds.top); }

void CComponent::CenterAt(int x, int y)
{
    // The middle comes from integer division, which drops the fraction towards zero: edges 10 and
    // 21 give 15, edges -21 and 10 give -5.
    Translate(x - (m_rcBounds.left + m_rcBounds.right) / 2, y - (m_rcBounds.top + m_rcBounds.bottom) / 2);
}

// ---- Constraints ----

BOOL CComponent::ConstrainMove(int* pdx, int* pdy)
{
    // The move is judged by where the top left corner of the frame would land, and the correction
    // is added to the requested move. With a ConstrainPoint that snaps to multiples of 10, a
    // corner at 12 moved by 5 would land on 17, is sent to 20, and the move becomes 8.
    RECT frame = GetFrameOutline()->GetBounds();
    OffsetRect(&frame, *pdx, *pdy);
    const POINT corner = {frame.left, frame.top};
    POINT constrained;
    ConstrainPoint(&constrained, corner);
    *pdx += constrained.x - corner.x;
    *pdy += constrained.y - corner.y;
    return TRUE;
}

// The base class accepts every rotation and leaves the arguments unchanged.
BOOL CComponent::ConstrainRotate(int*, float*, float*, int*, int*) { return TRUE; }

// Size and position are treated differently: a size the class does not accept is corrected through
// the factors, but a corner it would shift only makes the result FALSE. The factors may already
// have been changed by then.
BOOL CComponent::ConstrainScale(float* psx, float* psy, float* pcx, float* pcy)
{
    const RECT frame = GetFrameOutline()->GetBounds();
    // Carries two opposite corners of the frame through a trial scaling about the given centre;
    // the component itself is not touched. A negative factor leaves the corners swapped, hence the
    // signed sides.
    auto scaled = [&](float sx, float sy) {
        CTransform transform;
        transform.ScaleAt(sx, sy, *pcx, *pcy);
        POINT a, b;
        transform.TransformPoint(&a, frame.left, frame.top);
        transform.TransformPoint(&b, frame.right, frame.bottom);
        RECT rc = {a.x, a.y, b.x, b.y};
        return rc;
    };
    RECT rc = scaled(*psx, *psy);
    SIZE size;
    ConstrainSize(&size, rc);
    // Only the side that ConstrainSize changed gets a new factor, so rounding does not disturb the
    // other. A frame 100 wide scaled by 1.27 comes to 127; if the class wants 130, the factor
    // becomes 1.3. A frame side of 0 keeps the requested factor.
    if (size.cx != Width(rc) || size.cy != Height(rc)) {
        if (size.cx != Width(rc))
            *psx = SideFactor(size.cx, Width(frame), *psx);
        if (size.cy != Height(rc))
            *psy = SideFactor(size.cy, Height(frame), *psy);
        // The corner tested below must be the one the corrected factors produce, not the one first
        // asked for.
        rc = scaled(*psx, *psy);
    }
    const POINT corner = {rc.left, rc.top};
    POINT constrained;
    ConstrainPoint(&constrained, corner);
    return constrained.x == corner.x && constrained.y == corner.y;
}

POINT* CComponent::ConstrainPoint(POINT* pOut, POINT point)
{
    *pOut = point;
    return pOut;
}

// The base class returns the size it was given, sign included, so ConstrainScale finds no
// difference and keeps its factors.
SIZE* CComponent::ConstrainSize(SIZE* pOut, const RECT& rect)
{
    pOut->cx = Width(rect);
    pOut->cy = Height(rect);
    return pOut;
}

// ---- Bounds ----

void CComponent::OnBoundsChanged() { UpdateBounds(nullptr, TRUE); }

// Recalculates this component and everything below it, then tells the parent if asked to. pOut may
// be null, and null is then returned.
COutline* CComponent::UpdateBounds(COutline* pOut, BOOL bNotifyParent)
{
    CSpatialIndex* pIndex = GetSpatialIndex();
    // The component leaves the index while its old bounds still stand and is filed again only
    // after the new ones are complete.
    if (pIndex)
        pIndex->RemoveForRefiling(this);
    // RecalcBounds pushes only the component's own transform, so those of the ancestors must be on
    // the stack before it runs, and come off again afterwards.
    PushAncestorTransforms();
    RecalcBounds();
    PopAncestorTransforms();
    if (bNotifyParent && m_pParent)
        m_pParent->OnChildBoundsChanged(this);
    if (pIndex)
        pIndex->InsertComponent(this);
    if (pOut)
        pOut->Assign(m_outline);
    return pOut;
}

// Expects the ancestors' transforms on the stack. The recursion meets this for the children by
// keeping this component's transform pushed until they are done.
COutline* CComponent::RecalcBounds()
{
    // Keeps the bounds from before this change; they must be saved before m_rcBounds is
    // overwritten below.
    m_rcPrevious = m_rcBounds;
    PushTransform();
    BuildOutline(&m_outline);
    GetLogicalBounds(&m_rcLogical);
    // Every child is recalculated here: the tree is refilled from all of
    // them at once rather than kept up to date one child at a time.
    ForgetChildBounds();
    // With the tree forgotten, the note each child makes at its end finds no tree here and costs
    // nothing.
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (CComponent* pChild = m_children[i])
            pChild->RecalcBounds();
    }
    // Reads the outlines and bounds the loop has just renewed, so it cannot move ahead of it.
    // UniteChildBounds in turn relies on the tree made here.
    RebuildChildBounds();
    UniteChildBounds();
    PopTransform();
    m_rcBounds = m_outline.GetBounds();
    NoteBoundsChangedQuietly();
    return &m_outline;
}

// Brings the bounds up to date after one child changed, without recalculating its siblings, and
// then climbs to the root in the same way.
void CComponent::OnChildBoundsChanged(CComponent* pChild)
{
    m_rcPrevious = m_rcBounds;
    // The outline starts empty, as the base BuildOutline leaves it, and is made up of the
    // children's outlines alone.
    m_outline.RemoveAll();
    GetLogicalBounds(&m_rcLogical);
    RefreshChildBounds(pChild);
    UniteChildBounds();
    m_rcBounds = m_outline.GetBounds();
    // Noted for the parent's tree as well: a parent class that does not
    // recalculate on the call (the diagram) still finds it there.
    NoteBoundsChangedQuietly();
    if (m_pParent)
        m_pParent->OnChildBoundsChanged(this);
}

namespace {

// What one child adds to the union. A null entry counts as absent but still holds its place, so
// leaf numbers and list indices agree. A shadow reaches outside the bounds, so such a child is
// taken as drawn everywhere.
CChildBoundsTree::Bounds ContributionOf(CComponent* pChild)
{
    CChildBoundsTree::Bounds bounds = CChildBoundsTree::Absent();
    if (pChild) {
        bounds.outline = pChild->GetOutline()->GetPolygonBounds();
        bounds.logical = pChild->GetLogicalBoundsRect();
        bounds.drawn = pChild->HasShadow() ? CChildBoundsTree::Everywhere() : pChild->GetBoundsRect();
    }
    return bounds;
}

// Callback of the tree; pContext is the component that RebuildChildBounds passed in. An index past
// the end of the list yields an absent entry instead of reading beyond it.
CChildBoundsTree::Bounds ChildContribution(void* pContext, int nIndex)
{
    CComponentList& children = *static_cast<CComponent*>(pContext)->GetChildArray();
    return ContributionOf(nIndex < children.GetSize() ? children[nIndex] : nullptr);
}

} // namespace

// Without a tree, the next RefreshChildBounds builds a new one from all children; until then notes
// and attachments have nothing to keep up to date.
void CComponent::ForgetChildBounds() { m_children.SetBoundsTree(nullptr); }

// Expects the child to be in the list already, at nIndex. If there is no tree, nothing is done, as
// a later rebuild will include the child.
void CComponent::TrackAttachedChild(CComponent* pChild, int nIndex)
{
    CChildBoundsTree* pTree = m_children.GetBoundsTree();
    if (!pTree)
        return;
    // Attaching may already have told this component of the child's bounds
    // (a property change that moves it), which rebuilt the tree with it.
    const int nCount = m_children.GetSize();
    // For a fifth child, nIndex is 4 and nCount 5: a tree of 4 leaves gets one appended, a tree of
    // 5 has leaf 4 renewed. A child inserted at index 2 shifts those after it, so the tree is
    // dropped.
    if (nIndex == nCount - 1 && pTree->GetCount() == nIndex)
        pTree->Append(ContributionOf(pChild));
    else if (nIndex == nCount - 1 && pTree->GetCount() == nCount)
        pTree->Update(nIndex, ContributionOf(pChild));
    else
        ForgetChildBounds();
}

void CComponent::RebuildChildBounds()
{
    // The tree's leaves are marked by the children's indices: they are
    // written before a tree is made over them.
    NumberChildren();
    const int nCount = m_children.GetSize();
    if (nCount == 0) {
        ForgetChildBounds();
        return;
    }
    CChildBoundsTree* pTree = m_children.GetBoundsTree();
    // An existing tree is reused and only resized and refilled; its callback and context stay the
    // same.
    if (!pTree) {
        pTree = new CChildBoundsTree(&ChildContribution, this);
        m_children.SetBoundsTree(pTree);
    }
    pTree->Reset(nCount);
    // All leaves are set first and the levels above them computed once by Rebuild, not once for
    // each child.
    for (int i = 0; i < nCount; ++i)
        pTree->Set(i, ContributionOf(m_children[i]));
    pTree->Rebuild();
}

void CComponent::RefreshChildBounds(CComponent* pChild)
{
    // The tree follows appends at the end; any other change of the list
    // (an insertion, a removal, a list filled by loading) shows as a count
    // that differs, or as a child that is not where its index says, and
    // costs one rebuild.
    const int nCount = m_children.GetSize();
    const int nIndex = pChild ? pChild->m_nIndex : -1;
    // The stored index may be out of date, so its range is checked before the list is read, and
    // the entry found must be this very child. A null pChild is allowed and means that only
    // pending leaves are wanted.
    const bool bListed = nIndex >= 0 && nIndex < nCount && m_children[nIndex] == pChild;
    CChildBoundsTree* pTree = m_children.GetBoundsTree();
    if (!pTree || pTree->GetCount() != nCount || (pChild && !bListed)) {
        RebuildChildBounds();
        return;
    }
    // These are children whose bounds changed without a call to this component, as noted by
    // NoteBoundsChangedQuietly. Their leaves are renewed now, before anyone reads the union.
    std::vector<int> pending;
    pTree->TakePending(pending);
    for (int i : pending) {
        if (i >= 0 && i < nCount)
            pTree->Update(i, ContributionOf(m_children[i]));
    }
    if (bListed)
        pTree->Update(nIndex, ContributionOf(pChild));
}

// Null when there are no children. Otherwise pending changes are worked in first, so the caller
// does not see stale leaves. The pointer should not be kept across changes to the children, which
// may drop the tree.
const CChildBoundsTree* CComponent::GetCurrentChildBounds()
{
    if (m_children.GetSize() == 0)
        return nullptr;
    RefreshChildBounds(nullptr);
    return m_children.GetBoundsTree();
}

// Uses the tree as it stands, so the callers rebuild or refresh it first. Without children the
// outline and the logical bounds keep what the component itself put there.
void CComponent::UniteChildBounds()
{
    // As if each child's outline were appended in turn: the polygons come
    // when someone reads them, the bounds now.
    const CChildBoundsTree* pTree = m_children.GetBoundsTree();
    if (!pTree || m_children.GetSize() == 0)
        return;
    const CChildBoundsTree::Bounds& united = pTree->GetUnion();
    m_outline.AppendDeferred(united.outline, &CComponent::AppendChildOutlines, this);
    UniteLogical(m_rcLogical, united.logical);
}

// Runs when the polygons are read, with the component as pContext, and so takes the children's
// outlines as they are at that moment, in list order.
void CComponent::AppendChildOutlines(COutline& outline, void* pContext)
{
    CComponent* pThis = static_cast<CComponent*>(pContext);
    for (int i = 0; i < pThis->m_children.GetSize(); ++i) {
        if (CComponent* pChild = pThis->m_children[i])
            outline.Append(*pChild->GetOutline());
    }
}

// Marks this component's leaf in the parent's tree without recalculating the parent; the next
// RefreshChildBounds there picks it up. If the tree cannot take the mark, it is dropped so that a
// full rebuild replaces it.
void CComponent::NoteBoundsChangedQuietly()
{
    CComponent* pParent = m_pParent;
    CChildBoundsTree* pTree = pParent ? pParent->m_children.GetBoundsTree() : nullptr;
    if (pTree && !pTree->MarkPending(m_nIndex))
        pParent->ForgetChildBounds();
}

void CComponent::OnBoundsRectMoved() { NoteBoundsChangedQuietly(); }

// The base class has no shape of its own: its outline consists of what the children add.
void CComponent::BuildOutline(COutline* pOutline) { pOutline->RemoveAll(); }
COutline* CComponent::GetOutline() { return &m_outline; }
COutline* CComponent::GetFrameOutline() { return &m_outline; }

COutline* CComponent::GetBounds(COutline* pOut)
{
    pOut->RemoveAll();
    return pOut;
}

// The all-zero rectangle counts as absent in UniteLogical, so the logical bounds of a plain
// component are those of its children, not stretched to the origin.
RECT* CComponent::GetLogicalBounds(RECT* pOut)
{
    SetRectEmpty(pOut);
    return pOut;
}

// ---- Snapshots ----

CGeometrySnapshot* CComponent::SaveGeometry() { return new CGeometrySnapshot(this); }

// Puts back the saved transform, not the saved bounds, which are recalculated from it. FALSE is
// returned only for a null snapshot.
BOOL CComponent::RestoreGeometry(CGeometrySnapshot* pSnapshot)
{
    if (!pSnapshot)
        return FALSE;
    const CTransform* pSaved = pSnapshot->GetTransform();
    // The transform is copied, so the snapshot keeps its own and can be restored again. If none
    // was saved, the present one is removed, unless there are no rare parts to hold one.
    if (pSaved || m_pRare)
        RareParts().pTransform.reset(pSaved ? new CTransform(*pSaved) : nullptr);
    // The parent is not called, but RecalcBounds leaves a mark in its tree, so its next refresh
    // takes in the restored bounds.
    UpdateBounds(nullptr, FALSE);
    return TRUE;
}

// ---- Handles and anchors ----

void CComponent::GetHandles(CPointVector& points, int nKind)
{
    points.clear();
    // Only the low word selects the kind; 0 and 1 give the same handles here, and other values
    // leave the list empty.
    const int nLow = LOWORD(nKind);
    if (nLow != 0 && nLow != 1)
        return;
    for (int nHandle = HANDLE_TOPLEFT; nHandle <= HANDLE_LEFT; ++nHandle) {
        POINT point;
        GetRectAnchorPoint(&point, m_rcBounds, nHandle);
        points.push_back(point);
    }
}

// An index out of range gives the point (0,0), which cannot be told from a handle lying there.
// Every call builds the whole list, so a loop over all handles is better served by GetHandles.
POINT* CComponent::GetHandle(POINT* pOut, int nIndex, int nKind)
{
    CPointVector points;
    GetHandles(points, nKind);
    if (nIndex >= 0 && nIndex < static_cast<int>(points.size()))
        *pOut = points[static_cast<size_t>(nIndex)];
    else
        pOut->x = pOut->y = 0;
    return pOut;
}

// Appends to points without clearing them. The base class adds no handles of its own, only those
// its children report, so classes with handles must supply them in an override.
void CComponent::GetTransformedHandles(CPointVector& points, int nKind)
{
    for (int i = 0; i < m_children.GetSize(); ++i) {
        CComponent* pChild = m_children[i];
        if (!pChild)
            continue;
        // A separate list for each child, so that this component's transform is applied once to
        // the new points and not again to those collected before. Nested transforms thus apply
        // from the innermost outwards.
        CPointVector childPoints;
        pChild->GetTransformedHandles(childPoints, nKind);
        for (POINT point : childPoints) {
            if (CTransform* pOwn = OwnTransform())
                pOwn->TransformPoint(&point, point.x, point.y);
            points.push_back(point);
        }
    }
}

void CComponent::GetAnchorPointF(int nHandle, float* px, float* py)
{
    GetRectAnchorPointF(GetFrameOutline()->GetBounds(), nHandle, px, py);
}

POINT* CComponent::GetAnchorPoint(POINT* pOut, int nHandle)
{
    return GetRectAnchorPoint(pOut, GetFrameOutline()->GetBounds(), nHandle);
}

// Measures from the logical rectangle of the last recalculation, whereas GetAnchorPointF uses the
// bounds of the frame outline.
void CComponent::GetLogicalAnchorPointF(int nHandle, float* px, float* py)
{
    GetRectAnchorPointF(m_rcLogical, nHandle, px, py);
}

POINT* CComponent::GetLogicalAnchorPoint(POINT* pOut, int nHandle)
{
    return GetRectAnchorPoint(pOut, m_rcLogical, nHandle);
}

// ---- Hit testing and containment ----

int CComponent::HitTest(POINT point, CComponentList* pResult, int nTolerance)
{
    // Counts this component and all descendants that are hit, adding each to pResult, parents
    // before children. The outline contains the children's polygons, so a point inside one
    // childless child of a plain group counts 2. A null pResult only counts.
    int nCount = 0;
    if (m_outline.HitTest(point.x, point.y, nTolerance)) {
        if (pResult)
            pResult->Add(this);
        ++nCount;
    }
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (m_children[i])
            nCount += m_children[i]->HitTest(point, pResult, 0);
    }
    return nCount;
}

RECT* CComponent::GetHitRegion(RECT* pOut, CDC* pDC)
{
    // Builds the component's own outline afresh instead of using m_outline, which also holds the
    // children's polygons. The clip region of pDC stays changed on return, so the caller has to
    // save and restore it.
    COutline outline;
    BuildOutline(&outline);
    for (int i = 0; i < outline.GetPolygonCount(); ++i) {
        const COutlinePolygon& polygon = outline.GetPolygon(i);
        std::vector<POINT> points;
        for (int n = 0; n < polygon.GetCount(); ++n)
            points.push_back(polygon.GetPoint(n));
        if (points.empty())
            continue;
        // An outline millions of units tall is cut near the clip box.
        CRgn region;
        // The region object owns the handle and deletes it at the end of each round; this is
        // allowed because SelectClipRgn works on a copy.
        region.Attach(afx_far::CreatePolygonRgn(pDC->m_hDC, points.data(), points.size(), WINDING));
        pDC->SelectClipRgn(&region, i == 0 ? RGN_AND : RGN_OR);
    }
    *pOut = outline.GetBounds();
    return pOut;
}

// All four edges count as inside, unlike in PtInRect, so a vertical line with left and right both
// 50 can still be hit at x = 50.
BOOL CComponent::PtInBounds(POINT point)
{
    return point.x >= m_rcBounds.left && point.x <= m_rcBounds.right && point.y >= m_rcBounds.top &&
           point.y <= m_rcBounds.bottom;
}

// Touching is enough: a rectangle ending at 10 meets bounds that begin at 10.
BOOL CComponent::IntersectsBounds(const RECT& rect)
{
    return rect.left <= m_rcBounds.right && rect.right >= m_rcBounds.left && rect.top <= m_rcBounds.bottom &&
           rect.bottom >= m_rcBounds.top;
}

namespace {

// What the list holds, for a caller that collects once.
CComponentSet ListedIn(CComponentList* pList)
{
    return pList ? CComponentSet(pList->GetData(), pList->GetData() + pList->GetSize()) : CComponentSet();
}

} // namespace

int CComponent::CollectCarried(CComponentList* pList)
{
    // The set mirrors the list for quick lookup. A caller collecting for many components should
    // pass one set to the other overload instead of having it built on every call.
    CComponentSet listed = ListedIn(pList);
    return CollectCarried(pList, &listed);
}

// In the base class a component carries the siblings lying inside its bounds.
int CComponent::CollectCarried(CComponentList* pList, CComponentSet* pListed)
{
    return CollectContainedSiblings(pList, pListed);
}

int CComponent::CollectContainedSiblings(CComponentList* pList)
{
    CComponentSet listed = ListedIn(pList);
    return CollectContainedSiblings(pList, &listed);
}

// Adds to both pList and pListed and returns only the number newly added. The caller must keep the
// two in step, because duplicates are recognised by the set alone.
int CComponent::CollectContainedSiblings(CComponentList* pList, CComponentSet* pListed)
{
    if (!pListed)
        return CollectContainedSiblings(pList);
    // Containing is opt-in: a component whose property is not set reads as 0 and collects nothing.
    if (!m_pParent || !pList || ReadLongOr(PROPID_CAN_CONTAIN, 0) == 0)
        return 0;
    // Right and bottom edges are outside here, in contrast to PtInBounds. With bounds from 0 to
    // 100, a sibling ending at 99 is inside and one ending at 100 is not, so a sibling with
    // identical bounds is left out.
    auto inside = [this](int x, int y) {
        return x >= m_rcBounds.left && x < m_rcBounds.right && y >= m_rcBounds.top && y < m_rcBounds.bottom;
    };
    int nAdded = 0;
    CComponentList* pSiblings = m_pParent->GetChildArray();
    for (int i = 0; i < pSiblings->GetSize(); ++i) {
        CComponent* pSibling = (*pSiblings)[i];
        if (!pSibling)
            continue;
        RECT rc;
        pSibling->GetBoundsInterface()->GetRect(&rc);
        // The insertion stands last, so that only siblings found inside enter the set; it fails
        // for one already listed, which is then neither added nor counted again.
        if (inside(rc.left, rc.top) && inside(rc.right, rc.bottom) && pListed->insert(pSibling).second) {
            pList->Add(pSibling);
            ++nAdded;
        }
    }
    return nAdded;
}

// ---- IBounds and IGraphic moves: the children first ----

POINT* CComponent::SetPosition(POINT* pOut, int x, int y)
{
    // Every child receives the same x and y, not an offset, so their positions relative to each
    // other are not kept. OffsetBounds is the one that preserves them.
    for (int i = 0; i < m_children.GetSize(); ++i) {
        POINT ignored;
        if (m_children[i])
            m_children[i]->GetBoundsInterface()->SetPosition(&ignored, x, y);
    }
    return CGraphicBase::SetPosition(pOut, x, y);
}

POINT* CComponent::OffsetBounds(POINT* pOut, int dx, int dy)
{
    // Children get the same difference as the component, through their own interfaces, so each
    // passes it on to its children in turn.
    for (int i = 0; i < m_children.GetSize(); ++i) {
        POINT ignored;
        if (m_children[i])
            m_children[i]->GetBoundsInterface()->Offset(&ignored, dx, dy);
    }
    return CGraphicBase::OffsetBounds(pOut, dx, dy);
}

POINT* CComponent::OffsetGraphic(POINT* pOut, int dx, int dy)
{
    for (int i = 0; i < m_children.GetSize(); ++i) {
        POINT ignored;
        if (m_children[i])
            m_children[i]->GetGraphicInterface()->Offset(&ignored, dx, dy);
    }
    // The children have moved already; going through the component's own
    // SetPosition would put every child's corner on the parent's.
    return CGraphicBase::SetPosition(pOut, m_rcBounds.left + dx, m_rcBounds.top + dy);
}
