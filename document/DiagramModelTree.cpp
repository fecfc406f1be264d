// The diagram's part in its component tree: what happens when children enter
// and leave, and the queries over the direct children.
#include "document/DiagramModel.h"

#include <ocidl.h>

#include <algorithm>

#include "framework/FlatHashMap.h"
#include "model/ComponentText.h"
#include "model/EditProperties.h"
#include "model/PropertyIds.h"
#include "shapes/LabelComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TabIndexCounter.h"
#include "shapes/WindowComponent.h"

namespace {

// Gives the component's notify sink, or null when there is no component or it doesn't offer the
// interface. A zero return counts as failure here, the reverse of an HRESULT, where S_OK is zero.
IPropertyNotifySink* QueryNotifySink(CComponent* pComponent)
{
    void* pFound = nullptr;
    if (!pComponent || !pComponent->QueryInterface(IID_IPropertyNotifySink, &pFound))
        return nullptr;
    return static_cast<IPropertyNotifySink*>(pFound);
}

// The component's own 32-bit value of nId, when it has one.
bool ReadOwnLong(CComponent* pComponent, int nId, LONG* pValue)
{
    // The found property's id is compared with nId again, so a property that answers under a
    // different id doesn't count as the component's own. On a false return the caller's value must
    // not be relied on.
    CProperty* pOwn = pComponent ? pComponent->FindProperty(nId, FALSE) : nullptr;
    if (!pOwn || pOwn->GetId() != nId)
        return false;
    return pComponent->GetLongValue(nId, pValue) != FALSE;
}

} // namespace

// ---- Children entering and leaving ----

void CDiagramModel::AdmitChild(CComponent* pChild)
{
    // The shared tail of AppendChild and InsertChild, run only once the base class has accepted
    // the child. AppendChildren does the same steps itself, so that the index takes the whole
    // batch in one call. A new step for entering children belongs in both places.
    Index().InsertComponent(pChild);
    pChild->ReinternProperties();
    EnsureStyle(pChild);
    m_nChanged = 1;
}

BOOL CDiagramModel::AppendChild(CComponent* pChild)
{
    if (!CComponent::AppendChild(pChild))
        return FALSE;
    AdmitChild(pChild);
    return TRUE;
}

BOOL CDiagramModel::InsertChild(CComponent* pChild, int nIndex)
{
    if (!CComponent::InsertChild(pChild, nIndex))
        return FALSE;
    AdmitChild(pChild);
    return TRUE;
}

// One refused child doesn't stop the rest: the others still go in and the result turns FALSE. A
// null list counts as success.
BOOL CDiagramModel::AppendChildren(CComponentList* pList)
{
    if (!pList)
        return TRUE;
    BOOL bAll = TRUE;
    CComponentList appended;
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pChild = (*pList)[i];
        // A symbol brings its labels along as it comes in: a label listed
        // after it is in already and must not stand in the list twice.
        if (HoldsChild(pChild))
            continue;
        if (CComponent::AppendChild(pChild)) {
            pChild->ReinternProperties();
            appended.Add(pChild);
        } else {
            bAll = FALSE;
        }
        EnsureStyle(pChild);
    }
    // Only the children that really went in reach the index, and they do so together after the
    // loop.
    if (appended.GetSize() > 0) {
        m_nChanged = 1;
        Index().InsertComponents(&appended);
    }
    RecalcBounds();
    return bAll;
}

BOOL CDiagramModel::RemoveChildAt(int nIndex)
{
    // The index entry goes first, while the child can still be looked up by its position.
    if (CComponent* pChild = GetChild(nIndex))
        Index().RemoveComponent(pChild);
    // Inside a removal batch the slot stays behind as a null entry, so the positions of the other
    // children don't shift until CloseHoles runs. Code that walks the children during a batch must
    // therefore expect nulls.
    if (m_nRemovalBatches > 0) {
        if (!TakeOutChildAt(nIndex, FALSE, TRUE))
            return FALSE;
        m_nFirstHole = std::min(m_nFirstHole, nIndex);
    } else if (!CComponent::RemoveChildAt(nIndex)) {
        return FALSE;
    }
    m_nChanged = 1;
    return TRUE;
}

// Batches may nest, and only the outermost one sets up and closes the holes. Starting m_nFirstHole
// at the child count means "no hole yet", since every removal takes the minimum with its own
// index. A null pointer or a component that isn't a diagram makes the batch do nothing.
CDiagramModel::CRemovalBatch::CRemovalBatch(CComponent* pDiagram) : m_pModel(dynamic_cast<CDiagramModel*>(pDiagram))
{
    if (m_pModel && m_pModel->m_nRemovalBatches++ == 0)
        m_pModel->m_nFirstHole = m_pModel->GetChildCount();
}

CDiagramModel::CRemovalBatch::~CRemovalBatch()
{
    if (m_pModel && --m_pModel->m_nRemovalBatches == 0)
        m_pModel->CloseHoles();
}

void CDiagramModel::CloseHoles()
{
    // Squeezes out the null entries in one pass, keeping the order of the rest. With A, null, B,
    // null, C and the first hole at 1, B moves to 1 and C to 2, nKept ends at 3, and the last two
    // slots are cut off. Children before the first hole keep their numbers, so renumbering starts
    // there.
    CComponentList* pChildren = GetChildArray();
    const int nSize = pChildren->GetSize();
    if (m_nFirstHole >= nSize)
        return;
    CComponent** pItems = pChildren->GetData();
    int nKept = m_nFirstHole;
    for (int i = m_nFirstHole; i < nSize; ++i) {
        if (pItems[i])
            pItems[nKept++] = pItems[i];
    }
    pChildren->RemoveAt(nKept, nSize - nKept);
    RenumberChildren(m_nFirstHole);
}

BOOL CDiagramModel::RemoveComponent(CComponent* pComponent)
{
    // A null pointer or a component that isn't a direct child gives FALSE and changes nothing.
    const int nIndex = pComponent ? IndexOfChild(pComponent) : -1;
    return nIndex >= 0 && RemoveChildAt(nIndex);
}

void CDiagramModel::MakeChildUnselectable(CComponent* pChild)
{
    // Top-level objects stay selectable; a label keeps its own setting.
    if (!pChild || dynamic_cast<CLabelComponent*>(pChild))
        return;
    // Only an edit property of the child's own is changed; a child without one is left alone.
    const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(pChild->FindProperty(PROPID_EDIT, FALSE));
    if (!pEdit || pEdit->GetId() != PROPID_EDIT)
        return;
    // The flag is set on a clone and handed over through PutProperty, so the property object found
    // above isn't altered in place. The clone is still owned here and is freed on return.
    std::unique_ptr<CEditProperties> copy(static_cast<CEditProperties*>(pEdit->Clone()));
    copy->SetFlag(CEditProperties::SubCanSelect, 1);
    pChild->PutProperty(copy.get());
}

void CDiagramModel::OnChildAdded(CComponent* pChild)
{
    CComponent::OnChildAdded(pChild);
    if (!pChild)
        return;
    // This count is kept in step by OnChildRemoved, which tests for the same class.
    if (pChild->IsKindOf(RUNTIME_CLASS(CWindowComponent)))
        ++m_nControlChildren;
    // The list holds a counted reference to each child that offers a sink, and the search keeps a
    // child from being entered twice and notified twice.
    if (QueryNotifySink(pChild) && FindNotifySink(pChild) == m_notifySinks.end())
        m_notifySinks.emplace_back(pChild);
    // Each control takes the next tab position, also when read from a file.
    CProperty* pTabIndex = pChild->FindProperty(PROPID_TABINDEX, FALSE);
    // Whatever tab index the child brought is overwritten, but a child without a property of its
    // own for it isn't given one.
    if (pTabIndex && pTabIndex->GetId() == PROPID_TABINDEX)
        pChild->SetLongValue(PROPID_TABINDEX, TakeNextTabIndex());
}

std::vector<CRefPtr<CComponent>>::iterator CDiagramModel::FindNotifySink(CComponent* pChild)
{
    return std::find_if(m_notifySinks.begin(), m_notifySinks.end(),
                        [pChild](const CRefPtr<CComponent>& held) { return held.Get() == pChild; });
}

void CDiagramModel::OnChildRemoved(CComponent* pChild)
{
    // While the contents are being released the base class's handling is skipped, but the control
    // count and the sink list below are still kept right.
    if (!m_bReleasingContents)
        CComponent::OnChildRemoved(pChild);
    if (pChild && pChild->IsKindOf(RUNTIME_CLASS(CWindowComponent)))
        --m_nControlChildren;
    auto sink = FindNotifySink(pChild);
    if (pChild && sink != m_notifySinks.end()) {
        // The reference is moved out before the erase, so that if it is the last one, the child is
        // destroyed only after the vector has finished changing.
        const CRefPtr<CComponent> gone = std::move(*sink);
        m_notifySinks.erase(sink);
    }
}

void CDiagramModel::OnPropertyValueChanged(CProperty* pValue)
{
    CComponent::OnPropertyValueChanged(pValue);
    if (!pValue)
        return;
    // Walks by index and reads the size again each turn, because a sink's handler could add or
    // remove children and so change m_notifySinks, which would invalidate iterators.
    for (size_t i = 0; i < m_notifySinks.size(); ++i) {
        if (IPropertyNotifySink* pSink = QueryNotifySink(m_notifySinks[i].Get()))
            pSink->OnChanged(static_cast<DISPID>(pValue->GetId()));
    }
}

void CDiagramModel::EnsureStyle(CComponent* pComponent)
{
    if (!pComponent)
        return;
    // A style already listed under the component's name is kept as it is, even if the component's
    // properties differ. Otherwise a new one is filled from the component and goes into the list
    // directly, without the clone that AddStyle makes.
    const CString strName = GetStyleName(pComponent);
    if (FindStyle(strName))
        return;
    CStyle* pStyle = new CStyle(nullptr);
    pStyle->TakeFromComponent(pComponent, 0xFFFF);
    m_styles.Add(pStyle);
}

// ---- The page as outline and bounds ----

void CDiagramModel::BuildOutline(COutline* pOutline)
{
    if (!pOutline)
        return;
    // The corners run round the rectangle from the top left, so that joining them in order gives
    // its four sides.
    const POINT corners[4] = {{m_rcBounds.left, m_rcBounds.top},
                              {m_rcBounds.right, m_rcBounds.top},
                              {m_rcBounds.right, m_rcBounds.bottom},
                              {m_rcBounds.left, m_rcBounds.bottom}};
    pOutline->SetPolygon(corners, 4);
}

// The children recompute their own bounds, but the page's rectangle isn't derived from them: it
// stays as set, and only the outline and the logical rectangle are refreshed from it. The returned
// outline is a member and stays owned by the diagram.
COutline* CDiagramModel::RecalcBounds()
{
    m_rcPrevious = m_rcBounds;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CComponent* pChild = GetChild(i))
            pChild->RecalcBounds();
    }
    BuildOutline(&m_outline);
    m_rcLogical = m_rcBounds;
    return &m_outline;
}

// Empty because the page's bounds don't depend on its children, so a child that moves or grows
// leaves them alone.
void CDiagramModel::OnChildBoundsChanged(CComponent*) {}

// The graphic base sets only the left and top edges, which would change the
// page's size with its origin.
POINT* CDiagramModel::SetPosition(POINT* pOut, int x, int y)
{
    // The size has to be read before the move. A page from 0 to 100 moved to x = 20 would be left
    // 80 wide, and restoring the size puts its right edge at 120. The separate `ignored` keeps
    // SetSize from writing over the position in pOut.
    SIZE size;
    CGraphicBase::GetSize(&size);
    CGraphicBase::SetPosition(pOut, x, y);
    SIZE ignored;
    CGraphicBase::SetSize(&ignored, size.cx, size.cy);
    return pOut;
}

POINT* CDiagramModel::OffsetGraphic(POINT* pOut, int dx, int dy)
{
    // Goes through SetPosition so that the page keeps its size as it moves.
    return SetPosition(pOut, m_rcBounds.left + dx, m_rcBounds.top + dy);
}

POINT* CDiagramModel::OffsetBounds(POINT* pOut, int dx, int dy) { return CGraphicBase::OffsetBounds(pOut, dx, dy); }

// ---- Queries ----

namespace {

// Appends the found components in drawing order.
int AppendInDrawingOrder(CComponentList* pResult, CComponentList& found)
{
    // Only the new finds are sorted; entries the caller already had in pResult stay in front, and
    // the returned count includes them.
    CComponent::SortByIndex(&found);
    for (int i = 0; i < found.GetSize(); ++i)
        pResult->Add(found[i]);
    return pResult->GetSize();
}

} // namespace

int CDiagramModel::FindComponentsInRect(CComponentList* pResult, const RECT& rect)
{
    if (!pResult)
        return 0;
    CComponentList found;
    // Asks the index for contained components, where FindComponentsInRectEx asks for intersecting
    // ones.
    Index().QueryContained(&found, rect);
    return AppendInDrawingOrder(pResult, found);
}

int CDiagramModel::FindComponentsInRectEx(CComponentList* pResult, const RECT& rect)
{
    if (!pResult)
        return 0;
    CComponentList found;
    Index().QueryIntersecting(&found, rect);
    return AppendInDrawingOrder(pResult, found);
}

int CDiagramModel::HitTestPoint(CComponentList* pResult, int x, int y, int nTolerance)
{
    if (!pResult)
        return 0;
    CComponentList candidates;
    // The index only narrows the choice; the outline of each candidate decides whether the point
    // really hits it.
    Index().QueryAtPoint(&candidates, x, y, nTolerance);
    for (int i = 0; i < candidates.GetSize(); ++i) {
        CComponent* pCandidate = candidates[i];
        if (pCandidate && pCandidate->GetOutline()->HitTest(x, y, nTolerance))
            pResult->Add(pCandidate);
    }
    // Unlike the rectangle queries, this sorts the whole result, including what the caller had put
    // in before.
    CComponent::SortByIndex(pResult);
    return pResult->GetSize();
}

namespace {

// Needs an edit property of the component's own with editing allowed and not read-only. A
// component without one counts as not editable.
bool IsPropertyEditable(CComponent* pComponent)
{
    const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(pComponent->FindProperty(PROPID_EDIT, FALSE));
    return pEdit && pEdit->GetId() == PROPID_EDIT && pEdit->GetFlag(CEditProperties::SubCanEditProps) &&
           !pEdit->GetFlag(CEditProperties::SubEditReadOnly);
}

// The list being gathered and a set of what it holds: a symbol's ports are
// mostly among its children already, and looking each one up in the list
// would grow with the square of a large group's size.
struct CEditableGathering {
    // The caller's list, not owned here. Additions go through Add so that the list and the set
    // stay in step.
    CComponentList* pResult;
    CFlatHashSet<CComponent*> held;
    void Add(CComponent* pComponent)
    {
        pResult->Add(pComponent);
        held.insert(pComponent);
    }
};

// Declared ahead because it and CollectEditable call each other.
void CollectChildren(CEditableGathering* pGathering, CComponent* pParent);

// Appends the component when its properties may be edited, then what lies
// below it: its children and, for a symbol, its ports.
void CollectEditable(CEditableGathering* pGathering, CComponent* pComponent)
{
    // A component that can't be edited cuts off everything below it, including editable children
    // and ports.
    if (!pComponent || !IsPropertyEditable(pComponent))
        return;
    pGathering->Add(pComponent);
    // Children come before the ports, so that a port which is also a child is already in the set
    // when the loop below checks for it.
    CollectChildren(pGathering, pComponent);
    if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent)) {
        for (int i = 0; i < pSymbol->GetPortCount(); ++i) {
            CSnapPoint* pPort = pSymbol->GetPort(i);
            if (pPort && pGathering->held.count(pPort) == 0)
                CollectEditable(pGathering, pPort);
        }
    }
}

void CollectChildren(CEditableGathering* pGathering, CComponent* pParent)
{
    for (int i = 0; i < pParent->GetChildCount(); ++i)
        CollectEditable(pGathering, pParent->GetChild(i));
}

} // namespace

void CDiagramModel::CollectComponents(CComponentList* pResult, CComponent* pRoot)
{
    if (!pResult)
        return;
    // Results are added to what pResult already holds, and those entries seed the set so that a
    // symbol's ports among them aren't listed again. Only ports are checked this way; children are
    // appended unchecked.
    CEditableGathering gathering{pResult, {}};
    for (int i = 0; i < pResult->GetSize(); ++i)
        gathering.held.insert((*pResult)[i]);
    // A null root means the whole diagram. The root itself is neither tested nor added, only what
    // lies below it.
    CollectChildren(&gathering, pRoot ? pRoot : this);
}

CComponent* CDiagramModel::FindControlComponent(HWND hWnd)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CWindowComponent* pControl = dynamic_cast<CWindowComponent*>(GetChild(i));
        // The window may be the control's own or one inside it, so a handle from a nested window
        // still leads to the component.
        if (pControl && (pControl->GetWindow() == hWnd || pControl->IsChildWindow(hWnd)))
            return pControl;
    }
    return nullptr;
}

namespace {

// A direct child that takes part in the tab order, with its tab index.
bool GetTabStop(CComponent* pChild, LONG* pIndex)
{
    // Both values must be the child's own, and the stop flag nonzero. pIndex is meaningful only
    // when this returns true.
    LONG bTabStop = 0;
    return ReadOwnLong(pChild, PROPID_TABSTOP, &bTabStop) && bTabStop && ReadOwnLong(pChild, PROPID_TABINDEX, pIndex);
}

} // namespace

// One search serves both directions: going backward, the indices are
// compared negated, so "the greatest index below i" becomes "the smallest
// key above -i".
CComponent* CDiagramModel::FindTabStop(int nTabIndex, int nDirection)
{
    // nDirection must be 1 or -1. With stops 1, 3 and 5, going back from 3 gives nFrom -3 and keys
    // -1, -3 and -5; only -1 is greater, so stop 1 is next. Going back from 1, no key exceeds -1,
    // and the smallest, -5, wraps round to stop 5.
    const LONG nFrom = nDirection * static_cast<LONG>(nTabIndex);
    CComponent* pAfter = nullptr;
    LONG nAfter = 0;
    CComponent* pWrap = nullptr;
    LONG nWrap = 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        CComponent* pChild = GetChild(i);
        LONG nIndex = 0;
        if (!GetTabStop(pChild, &nIndex))
            continue;
        const LONG nKey = nDirection * nIndex;
        if (nKey > nFrom) {
            // The first of equal keys wins.
            if (!pAfter || nKey < nAfter)
                pAfter = pChild, nAfter = nKey;
        } else if (!pWrap || nKey <= nWrap) {
            // Wrapping round, the last of equal keys wins.
            pWrap = pChild, nWrap = nKey;
        }
    }
    // A stop at nTabIndex itself falls in the wrapping group, so a lone tab stop leads back to
    // itself. The result is null only when no child is a tab stop.
    return pAfter ? pAfter : pWrap;
}

CComponent* CDiagramModel::NextTabStop(int nTabIndex) { return FindTabStop(nTabIndex, 1); }
CComponent* CDiagramModel::PrevTabStop(int nTabIndex) { return FindTabStop(nTabIndex, -1); }

// ---- Styles and layers ----

CStyle* CDiagramModel::FindStyle(LPCSTR pszName)
{
    // The first style with the name wins, so a later one of the same name is never returned.
    for (int i = 0; i < m_styles.GetSize(); ++i) {
        if (m_styles[i] && m_styles[i]->HasName(pszName))
            return m_styles[i];
    }
    return nullptr;
}

void CDiagramModel::AddStyle(CStyle* pStyle)
{
    // The list gets its own clone and the caller keeps pStyle. Names aren't checked for
    // duplicates.
    if (pStyle)
        m_styles.Add(pStyle->Clone());
}

CLayer* CDiagramModel::FindLayer(int nNumber)
{
    for (int i = 0; i < m_layers.GetSize(); ++i) {
        if (m_layers[i] && m_layers[i]->GetId() == nNumber)
            return m_layers[i];
    }
    return nullptr;
}

void CDiagramModel::AddLayer(int nId, LPCSTR pszName, int nAttributes)
{
    // No check is made for a layer that already has this id; FindLayer would go on returning the
    // earlier one.
    CLayer* pLayer = new CLayer(pszName ? pszName : "");
    pLayer->SetId(nId);
    pLayer->SetAttributes(nAttributes);
    m_layers.Add(pLayer);
}

void CDiagramModel::SetLayer(int nId, LPCSTR pszName, int nAttributes)
{
    // Changes only a layer that exists; an unknown id does nothing and doesn't create one.
    CLayer* pLayer = FindLayer(nId);
    if (!pLayer)
        return;
    pLayer->SetName(pszName);
    pLayer->SetAttributes(nAttributes);
    LONG nOwn = 0;
    // The layer's name and attributes are updated first; then the diagram and the direct children
    // that store this number themselves are given it again. Children without a value of their own
    // are passed over.
    if (ReadOwnLong(this, PROPID_LAYER, &nOwn) && nOwn == nId)
        CComponent::SetLayer(nId);
    for (int i = 0; i < GetChildCount(); ++i) {
        LONG nLayer = 0;
        CComponent* pChild = GetChild(i);
        if (ReadOwnLong(pChild, PROPID_LAYER, &nLayer) && nLayer == nId)
            pChild->SetLayer(nId);
    }
}

int CDiagramModel::DeleteLayer(int nId)
{
    LONG nOwn = 0;
    // The diagram falls back to layer 0, while the children on the deleted layer go back to
    // inheriting theirs. Both happen before the layer object is destroyed.
    if (ReadOwnLong(this, PROPID_LAYER, &nOwn) && nOwn == nId)
        CComponent::SetLayer(0);
    for (int i = 0; i < GetChildCount(); ++i) {
        LONG nLayer = 0;
        CComponent* pChild = GetChild(i);
        if (ReadOwnLong(pChild, PROPID_LAYER, &nLayer) && nLayer == nId)
            pChild->InheritLayer();
    }
    if (CLayer* pLayer = FindLayer(nId)) {
        // The list owns its layers but doesn't free them on removal, so the entry is taken out
        // first and the object deleted after. The result is 1 even when no layer had this id.
        m_layers.RemoveValue(pLayer);
        delete pLayer;
    }
    return 1;
}
