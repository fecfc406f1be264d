#include "shapes/SymbolComponent.h"

#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/DC.h"
#include "model/BoolProperty.h"
#include "model/Connection.h"
#include "model/ConnectionEnd.h"
#include "model/DrawingPass.h"
#include "model/EngineGuids.h"
#include "model/PointerMap.h"
#include "model/EditProperties.h"
#include "model/Geometry.h"
#include "model/OrientationProperties.h"
#include "model/PropertyIds.h"
#include "model/RefPtr.h"
#include "model/Rounding.h"
#include "model/SpatialIndex.h"
#include "model/Transform.h"
#include "resources/resource.h"
#include "shapes/HeldRefs.h"
#include "shapes/LabelComponent.h"
#include "shapes/SymbolSnapPoint.h"

IMPLEMENT_SERIAL_NAMED(CSymbolComponent, CComponent, 1 | VERSIONABLE_SCHEMA, "c37")
IMPLEMENT_COMPONENT_DESCRIPTORS(CSymbolComponent, CComponent::GetComponentDescriptorMap(), NoOwnDescriptors)

namespace {

const DWORD kSymbolSchema = 1;

// An object that a list of the symbol must hold once and that must be there.
void RefuseMissingOrListed(CArchive& ar, CObject* pObject, bool bListed)
{
    if (!pObject || bListed)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

// A list being read takes its room once for the stored count, instead of
// the framework's spare room for growing; the count is trusted only as far
// as a symbol's lists usually go.
template <class TList>
void ReserveStored(TList& list, DWORD nCount)
{
    list.EnsureCapacity(static_cast<int>(nCount < 64 ? nCount : 64));
}

void InsertLabelBehind(CComponent* pParent, CComponent* pLabel, int nIndex)
{
    // The label is not searched for through the whole diagram, which made
    // attaching many labelled symbols quadratic.
    if (!pParent->HoldsChild(pLabel))
        pParent->InsertChild(pLabel, nIndex);
}

int Half(int value) { return value / 2; } // truncated toward zero

// The label's Orientation group, when it asks to stand at an anchor point
// (text orientation on); null when it stands where it is.
COrientationProperties* AnchorOrientation(CComponent* pLabel, LONG* pEnabled)
{
    // Asked of the run-time class: every placement of every label asks,
    // and a dynamic_cast costs several times as much.
    CProperty* pValue = pLabel->FindProperty(PROPID_ORIENTATION, FALSE);
    COrientationProperties* pOrientation = pValue && pValue->IsKindOf(RUNTIME_CLASS(COrientationProperties))
                                               ? static_cast<COrientationProperties*>(pValue)
                                               : nullptr;
    *pEnabled = 0;
    if (!pOrientation || pOrientation->GetId() != PROPID_ORIENTATION ||
        !pLabel->GetLongValue(PROPID_ENABLE_TEXT_ORIENTATION, pEnabled) || !*pEnabled)
        return nullptr;
    return pOrientation;
}

} // namespace

// ---- Construction ----

CSymbolComponent::CSymbolComponent()
{
    // Loading reads the default port, or its absence, from the archive.
    if (!IsConstructedForLoad()) {
        CreateDefaultPort();
        m_pDefaultPort->SetClipToOwnerOutline(TRUE);
    }
    DescribeClassProperties();
}

CSymbolComponent::CSymbolComponent(const CSymbolComponent& other) : CComponent(other)
{
    CSymbolComponent& source = const_cast<CSymbolComponent&>(other);
    // The default port takes over the source's state and this symbol as owner.
    if (source.m_pDefaultPort) {
        m_pDefaultPort = static_cast<CSymbolSnapPoint*>(source.m_pDefaultPort->Clone());
        m_pDefaultPort->AddRef();
        m_pDefaultPort->SetOwner(this);
    }
    for (int i = 0; i < source.m_ports.GetSize(); ++i)
        AddPort(static_cast<CSnapPoint*>(source.m_ports[i]->Clone()));
    for (int i = 0; i < source.m_labels.GetSize(); ++i)
        AttachLabel(source.m_labels[i]->Clone());
    DescribeClassProperties();
}

CSymbolComponent::~CSymbolComponent()
{
    RemoveAllConnections();
    RemoveAllPorts();
    ReleaseDefaultPort();
    // A label that outlives its owner must not point at it; nor may a label
    // leaving the parent now call back into a symbol being destroyed.
    for (int i = 0; i < m_labels.GetSize(); ++i)
        SetLabelOwner(m_labels[i], nullptr);
    RemoveAllLabels();
}

CComponent* CSymbolComponent::Clone() const { return new CSymbolComponent(*this); }

void CSymbolComponent::Create()
{
    if (m_pDefaultPort)
        m_pDefaultPort->Create(0, 0, 3);
    InitTypeName(IDS_TYPE_SYMBOL);
}

CSymbolSnapPoint* CSymbolComponent::CreateDefaultPort()
{
    ReleaseDefaultPort();
    m_pDefaultPort = new CSymbolSnapPoint;
    m_pDefaultPort->AddRef();
    m_pDefaultPort->SetOwner(this);
    return m_pDefaultPort;
}

void CSymbolComponent::ReleaseDefaultPort()
{
    if (!m_pDefaultPort)
        return;
    CSymbolSnapPoint* pPort = m_pDefaultPort;
    m_pDefaultPort = nullptr;
    pPort->SetOwner(nullptr);
    pPort->Release();
}

bool CSymbolComponent::QueryInterface(const GUID& iid, void** ppOut)
{
    if (IsEqualGUID(iid, IID_IConnectionListener)) {
        if (ppOut)
            *ppOut = static_cast<IConnectionListener*>(this);
        return true;
    }
    if (IsEqualGUID(iid, IID_ISymbol)) {
        if (ppOut)
            *ppOut = static_cast<ISymbol*>(this);
        return true;
    }
    return CComponent::QueryInterface(iid, ppOut);
}

LONG CSymbolComponent::AddRef() { return CComponent::AddRef(); }
LONG CSymbolComponent::Release() { return CComponent::Release(); }

// ---- Storage ----

void CSymbolComponent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kSymbolSchema << static_cast<DWORD>(m_labels.GetSize());
        for (int i = 0; i < m_labels.GetSize(); ++i)
            ar.WriteObject(m_labels[i]);
        ar << static_cast<DWORD>(m_ports.GetSize());
        for (int i = 0; i < m_ports.GetSize(); ++i)
            ar.WriteObject(m_ports[i]);
        ar.WriteObject(m_pDefaultPort);
        ar << static_cast<DWORD>(m_connections.GetSize());
        for (int i = 0; i < m_connections.GetSize(); ++i)
            ar.WriteObject(m_connections[i]);
    } else {
        RemoveAllConnections();
        RemoveAllPorts();
        ReleaseDefaultPort();
        RemoveAllLabels();
        DWORD nSchema;
        ar >> nSchema; // any schema is accepted
        // Each object is held as soon as it is read, so that a failure further
        // on releases it with the symbol. Damaged data may name an object
        // twice, or the symbol itself: neither can be listed.
        const DWORD nLabels = ReadObjectCount(ar);
        for (DWORD i = 0; i < nLabels; ++i) {
            CComponent* pLabel = static_cast<CComponent*>(ar.ReadObject(RUNTIME_CLASS(CLabelComponent)));
            // A label that another symbol owns, or that is still being read
            // (the symbol lies inside it), cannot be listed here.
            CLabelComponent* pTyped = static_cast<CLabelComponent*>(pLabel);
            RefuseMissingOrListed(
                ar, pLabel,
                pTyped && (m_labels.IndexOf(pLabel) >= 0 || pTyped->GetOwner() || !pTyped->HasReadRecord()));
            ListLabel(pLabel);
            SetLabelOwner(pLabel, this);
        }
        const DWORD nPorts = ReadObjectCount(ar);
        ReserveStored(m_ports, nPorts);
        for (DWORD i = 0; i < nPorts; ++i) {
            CSnapPoint* pPort = static_cast<CSnapPoint*>(ar.ReadObject(RUNTIME_CLASS(CSnapPoint)));
            // A port read before may belong to another symbol already.
            RefuseMissingOrListed(ar, pPort, m_ports.IndexOf(pPort) >= 0 || (pPort && pPort->GetOwner()));
            m_ports.Add(pPort);
            pPort->AddRef();
            pPort->SetOwner(this);
        }
        CSymbolSnapPoint* pDefault = static_cast<CSymbolSnapPoint*>(ar.ReadObject(RUNTIME_CLASS(CSymbolSnapPoint)));
        // Every symbol has its default port: a stored null is refused.
        RefuseMissingOrListed(ar, pDefault, pDefault && (m_ports.IndexOf(pDefault) >= 0 || pDefault->GetOwner()));
        m_pDefaultPort = pDefault;
        pDefault->AddRef();
        pDefault->SetOwner(this);
        const DWORD nConnections = ReadObjectCount(ar);
        ReserveStored(m_connections, nConnections);
        for (DWORD i = 0; i < nConnections; ++i) {
            CConnection* pConnection = static_cast<CConnection*>(ar.ReadObject(RUNTIME_CLASS(CConnection)));
            RefuseMissingOrListed(ar, pConnection, m_connections.IndexOf(pConnection) >= 0);
            m_connections.Add(pConnection);
            pConnection->AddRef();
        }
    }
    CComponent::Serialize(ar);
}

// ---- Component operations ----

BOOL CSymbolComponent::IsClosedShape() { return TRUE; }

void CSymbolComponent::MakeChildUnselectable(CComponent* pChild)
{
    if (!pChild)
        return;
    const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(pChild->FindProperty(PROPID_EDIT, FALSE));
    std::unique_ptr<CEditProperties> copy(pEdit && pEdit->GetId() == PROPID_EDIT ? new CEditProperties(*pEdit)
                                                                                 : new CEditProperties(PROPID_EDIT));
    copy->SetLongValue(PROPID_CAN_SELECT - PROPID_EDIT, 0);
    pChild->PutProperty(copy.get());
}

void CSymbolComponent::Scale(float sx, float sy, float cx, float cy)
{
    CTransform scale;
    scale.ScaleAt(sx, sy, cx, cy);
    for (int i = 0; i < m_labels.GetSize(); ++i) {
        IBounds* pBounds = m_labels[i]->GetBoundsInterface();
        RECT rc;
        pBounds->GetRect(&rc);
        POINT centre;
        scale.TransformPoint(&centre, Half(rc.left + rc.right), Half(rc.top + rc.bottom));
        POINT ignored;
        pBounds->SetPosition(&ignored, centre.x - Half(rc.right - rc.left), centre.y - Half(rc.bottom - rc.top));
    }
    CComponent::Scale(sx, sy, cx, cy);
}

int CSymbolComponent::CollectCarried(CComponentList* pList, CComponentSet* pListed)
{
    if (!pListed)
        return CComponent::CollectCarried(pList);
    int nCount = CComponent::CollectCarried(pList, pListed);
    if (!pList)
        return nCount;
    for (int i = 0; i < m_labels.GetSize(); ++i) {
        if (pListed->insert(m_labels[i]).second) {
            pList->Add(m_labels[i]);
            ++nCount;
        }
    }
    return nCount;
}

void CSymbolComponent::DrawShape(CDC* pDC) { DrawPorts(pDC); }

unsigned CSymbolComponent::DrawingStateUsed() { return 0; }

BOOL CSymbolComponent::IsPortEnabled(CComponent* pPort)
{
    LONG value;
    return !pPort->GetLongValue(PROPID_PORT_ENABLED, &value) || value != 0;
}

void CSymbolComponent::DrawPorts(CDC* pDC)
{
    // Asked of the run-time class: every symbol drawn asks it of its parent,
    // and a failing dynamic_cast walks the whole class tree.
    if (m_bTracking || (m_pParent && m_pParent->IsKindOf(RUNTIME_CLASS(CSymbolComponent))))
        return;
    if (m_pDefaultPort && IsPortEnabled(m_pDefaultPort))
        m_pDefaultPort->GetGraphicInterface()->Draw(pDC);
    for (int i = 0; i < m_ports.GetSize(); ++i)
        m_ports[i]->GetGraphicInterface()->Draw(pDC);
}

void CSymbolComponent::Draw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    CDrawingPassScope pass(pDC);
    PushTransform();
    // The symbol's own pass under its children: a gradient fill, and the
    // ports only where drawing them twice could differ from drawing them
    // once, above the children (a mix mode that does not simply paint the
    // pen's colour).
    const BOOL bPortsTwice = !m_bTracking && pDC->GetROP2() != R2_COPYPEN;
    if (bPortsTwice || (!m_bTracking && HasGradientFill())) {
        PrepareDC(pDC);
        if (!m_bTracking)
            PaintGradientFill(pDC);
        if (bPortsTwice)
            DrawShape(pDC);
        RestoreDC(pDC);
    }
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (CComponent* pChild = m_children[i]) {
            pChild->DrawShadow(pDC);
            pChild->GetGraphicInterface()->Draw(pDC);
        }
    }
    // The ports, above the children. On paper (a printed page, an exported
    // picture) they put nothing down: the ring is a marker of the screen,
    // and a port's outline is one point, which leaves a gradient fill of its
    // own no room. Their drawing state is then not made at all.
    if (!pDC->IsPrinting() || m_bTracking) {
        PrepareDC(pDC);
        DrawShape(pDC);
        RestoreDC(pDC);
    }
    PopTransform();
}

// ---- Bounds ----

COutline* CSymbolComponent::GetBounds(COutline* pOut)
{
    COutline united;
    for (int i = 0; i < m_children.GetSize(); ++i)
        if (m_children[i])
            united.Append(*m_children[i]->RecalcBounds());
    for (int i = 0; i < m_ports.GetSize(); ++i)
        united.Append(*m_ports[i]->RecalcBounds());
    if (const CTransform* pTransform = OwnTransform())
        united.Transformed(*pOut, pTransform);
    else
        pOut->Assign(united);
    return pOut;
}

COutline& CSymbolComponent::FrameOutlineToBuild()
{
    if (m_labels.GetSize() == 0)
        m_pFrameOutline.reset();
    else if (!m_pFrameOutline)
        m_pFrameOutline.reset(new COutline);
    return FrameOutline();
}

COutline* CSymbolComponent::RecalcBounds()
{
    GetBoundsInterface()->GetRect(&m_rcPrevious);
    PushTransform();
    COutline& frame = FrameOutlineToBuild();
    BuildOutline(&frame);
    GetLogicalBounds(&m_rcLogical);
    // Nearly every part adds one polygon: room for those is made at once.
    int nParts = 0;
    for (int i = 0; i < m_children.GetSize(); ++i)
        nParts += m_children[i] ? 1 : 0;
    for (int i = 0; i < m_ports.GetSize(); ++i)
        nParts += IsPortInExtent(m_ports[i]) ? 1 : 0;
    frame.ReserveMore(nParts);
    auto unite = [this, &frame](CComponent* pPart) {
        frame.Append(*pPart->RecalcBounds());
        RECT united;
        UnionRects(united, m_rcLogical, pPart->GetLogicalBoundsRect());
        m_rcLogical = united;
    };
    for (int i = 0; i < m_children.GetSize(); ++i)
        if (m_children[i])
            unite(m_children[i]);
    for (int i = 0; i < m_ports.GetSize(); ++i) {
        if (IsPortInExtent(m_ports[i]))
            unite(m_ports[i]);
        else
            m_ports[i]->RecalcBounds();
    }
    if (m_pDefaultPort) {
        m_pDefaultPort->RecalcBounds();
        const RECT& rc = frame.GetBounds();
        const POINT centre = {Half(rc.left + rc.right), Half(rc.top + rc.bottom)};
        const POINT at = m_pDefaultPort->GetPosition();
        // Placed anew even where it stands at the centre already: in a
        // squashed symbol several own points show at one page point, and
        // the one it keeps must not depend on where it came from.
        m_pDefaultPort->SetPosition(centre);
        if (at.x != centre.x || at.y != centre.y)
            PostPortEvent(m_pDefaultPort, 0, 0);
    }
    PopTransform();
    // The outline's bounds are those of its polygons, as a copy's would be.
    if (&frame == &m_outline)
        m_outline.RecalcBounds();
    else
        m_outline.Assign(frame);
    for (int i = 0; i < m_labels.GetSize(); ++i) {
        CComponent* pLabel = m_labels[i];
        m_outline.Append(*pLabel->RecalcBounds());
        RECT united;
        UnionRects(united, m_rcLogical, pLabel->GetLogicalBoundsRect());
        m_rcLogical = united;
    }
    m_rcBounds = m_outline.GetBounds();
    NoteBoundsChangedQuietly();
    return &m_outline;
}

COutline* CSymbolComponent::UpdateBounds(COutline* pOut, BOOL bNotifyParent)
{
    CSpatialIndex* pIndex = GetSpatialIndex();
    if (pIndex) {
        pIndex->RemoveForRefiling(this);
        for (int i = 0; i < m_labels.GetSize(); ++i)
            pIndex->RemoveForRefiling(m_labels[i]);
    }
    PushAncestorTransforms();
    RecalcBounds();
    PopAncestorTransforms();
    if (bNotifyParent && m_pParent)
        m_pParent->OnChildBoundsChanged(this);
    if (pIndex) {
        for (int i = 0; i < m_labels.GetSize(); ++i)
            pIndex->InsertComponent(m_labels[i]);
        pIndex->InsertComponent(this);
    }
    if (pOut)
        pOut->Assign(m_outline);
    return pOut;
}

COutline* CSymbolComponent::GetFrameOutline() { return &FrameOutline(); }

void CSymbolComponent::KeepFrameOutlineApart()
{
    if (!m_pFrameOutline)
        m_pFrameOutline.reset(new COutline(m_outline));
}

void CSymbolComponent::OnChildBoundsChanged(CComponent* pChild)
{
    KeepFrameOutlineApart();
    CComponent::OnChildBoundsChanged(pChild);
}

void CSymbolComponent::RefreshIndexEntry(void*)
{
    CSpatialIndex* pIndex = GetSpatialIndex();
    if (pIndex)
        pIndex->RemoveForRefiling(this);
    GetBoundsInterface()->GetRect(&m_rcPrevious);
    if (m_labels.GetSize() > 0)
        KeepFrameOutlineApart();
    if (m_pFrameOutline)
        m_outline.Assign(*m_pFrameOutline);
    else
        m_outline.RecalcBounds();
    for (int i = 0; i < m_labels.GetSize(); ++i)
        m_outline.Append(*m_labels[i]->GetOutline());
    const RECT rc = m_outline.GetBounds();
    m_rcBounds.left = rc.left;
    m_rcBounds.top = rc.top;
    SIZE ignored;
    GetBoundsInterface()->SetSize(&ignored, rc.right - rc.left, rc.bottom - rc.top);
    NoteBoundsChangedQuietly();
    if (pIndex)
        pIndex->InsertComponent(this);
}

// ---- Moves: the children, then the ports, then the own rectangle ----

// Each child symbol moves its own ports with itself, so only the own ports
// are left to move here: going through the whole numbering would move the
// nested ones twice. A snap point added to the symbol is a child as well as
// a port; it has moved with the children already.
template <class FMove>
void CSymbolComponent::MoveChildrenAndPorts(FMove move)
{
    for (int i = 0; i < m_children.GetSize(); ++i)
        if (m_children[i])
            move(m_children[i]);
    for (int i = 0; i < m_ports.GetSize(); ++i)
        if (m_children.IndexOf(m_ports[i]) < 0)
            move(m_ports[i]);
}

POINT* CSymbolComponent::SetPosition(POINT* pOut, int x, int y)
{
    POINT ignored;
    MoveChildrenAndPorts([&](CComponent* pPart) { pPart->GetBoundsInterface()->SetPosition(&ignored, x, y); });
    return CGraphicBase::SetPosition(pOut, x, y);
}

POINT* CSymbolComponent::OffsetBounds(POINT* pOut, int dx, int dy)
{
    POINT ignored;
    MoveChildrenAndPorts([&](CComponent* pPart) { pPart->GetBoundsInterface()->Offset(&ignored, dx, dy); });
    return CGraphicBase::OffsetBounds(pOut, dx, dy);
}

POINT* CSymbolComponent::OffsetGraphic(POINT* pOut, int dx, int dy)
{
    POINT ignored;
    MoveChildrenAndPorts([&](CComponent* pPart) { pPart->GetGraphicInterface()->Offset(&ignored, dx, dy); });
    // As for every component: the parts have moved already.
    return CGraphicBase::SetPosition(pOut, m_rcBounds.left + dx, m_rcBounds.top + dy);
}

int CSymbolComponent::MovePort(CSnapPoint* pPort, int dx, int dy)
{
    if (!pPort)
        return 1;
    const POINT at = pPort->GetPosition();
    pPort->SetPosition(POINT{at.x + dx, at.y + dy});
    PostPortEvent(pPort, 0, 1);
    CPointerMap map;
    map.AddSymbolConnections(this);
    PropagateConnectionEvents(&map);
    return 1;
}

// ---- Ports ----

CSnapPoint* CSymbolComponent::GetPort(int nIndex)
{
    return nIndex >= 0 && nIndex < m_ports.GetSize() ? m_ports[nIndex] : nullptr;
}

int CSymbolComponent::GetPortCountDeep()
{
    int nCount = m_ports.GetSize();
    for (int i = 0; i < m_children.GetSize(); ++i)
        if (CSymbolComponent* pChild = dynamic_cast<CSymbolComponent*>(m_children[i]))
            nCount += pChild->GetPortCountDeep();
    return nCount;
}

CSnapPoint* CSymbolComponent::GetPortDeep(int nIndex)
{
    if (nIndex < 0)
        return nullptr;
    if (nIndex < m_ports.GetSize())
        return m_ports[nIndex];
    int nRemaining = nIndex - m_ports.GetSize();
    for (int i = 0; i < m_children.GetSize(); ++i) {
        CSymbolComponent* pChild = dynamic_cast<CSymbolComponent*>(m_children[i]);
        if (!pChild)
            continue;
        const int nDeep = pChild->GetPortCountDeep();
        if (nDeep > nRemaining)
            return pChild->GetPortDeep(nRemaining);
        nRemaining -= nDeep;
    }
    return nullptr;
}

void CSymbolComponent::CollectPortsDeep(CPortList* pList)
{
    for (int i = 0; i < m_ports.GetSize(); ++i)
        pList->Add(m_ports[i]);
    for (int i = 0; i < m_children.GetSize(); ++i)
        if (CSymbolComponent* pChild = dynamic_cast<CSymbolComponent*>(m_children[i]))
            pChild->CollectPortsDeep(pList);
}

BOOL CSymbolComponent::AddPort(CSnapPoint* pPort)
{
    if (!pPort || m_ports.IndexOf(pPort) >= 0)
        return FALSE;
    m_ports.Add(pPort);
    pPort->AddRef();
    pPort->SetOwner(this);
    OnPortsChanged();
    return TRUE;
}

BOOL CSymbolComponent::RemovePort(int nIndex)
{
    CSnapPoint* pPort = GetPort(nIndex);
    if (!pPort)
        return FALSE;
    m_ports.RemoveAt(nIndex, 1);
    pPort->SetOwner(nullptr);
    pPort->Release();
    OnPortsChanged();
    return TRUE;
}

BOOL CSymbolComponent::MovePortTo(CSnapPoint* pPort, int nIndex)
{
    const int nCurrent = pPort ? m_ports.IndexOf(pPort) : -1;
    if (nCurrent < 0)
        return FALSE;
    m_ports.RemoveAt(nCurrent, 1);
    CObjectListPosition position(nIndex < 0 ? 0 : (nIndex > m_ports.GetSize() ? m_ports.GetSize() : nIndex));
    m_ports.InsertAt(&position, pPort);
    return TRUE;
}

void CSymbolComponent::RemoveAllPorts()
{
    while (m_ports.GetSize() > 0)
        RemovePort(0);
}

void CSymbolComponent::EnableDefaultPort(BOOL bEnable)
{
    if (!m_pDefaultPort)
        return;
    CBoolProperty value(PROPID_PORT_ENABLED);
    value.SetValue(bEnable ? 1 : 0);
    m_pDefaultPort->PutProperty(&value);
}

void CSymbolComponent::SetPortsVisible(BOOL bVisible)
{
    if (m_pDefaultPort)
        m_pDefaultPort->GetPropertyContainer()->SetLongValue(PROPID_VISIBLE, bVisible ? 1 : 0);
    for (int i = 0; i < m_ports.GetSize(); ++i)
        m_ports[i]->GetPropertyContainer()->SetLongValue(PROPID_VISIBLE, bVisible ? 1 : 0);
}

CSnapPoint* CSymbolComponent::FindNearestPort(POINT point, int nTolerance)
{
    CSnapPoint* pBest = nullptr;
    int nBest = 2147483647;
    auto distance = [&point](CSnapPoint* pPort) {
        const POINT at = pPort->GetPosition();
        return GetSegmentLength(at.x, at.y, point.x, point.y);
    };
    for (int i = 0; i < m_ports.GetSize(); ++i) {
        CSnapPoint* pPort = m_ports[i];
        if (!IsPortEnabled(pPort) || !pPort->IsNear(point, nTolerance))
            continue;
        const int nDistance = distance(pPort);
        if (nDistance < nBest) {
            pBest = pPort;
            nBest = nDistance;
        }
    }
    if (m_pDefaultPort && IsPortEnabled(m_pDefaultPort)) {
        const RECT& rc = m_rcBounds;
        const bool bInside = point.x >= rc.left && point.x <= rc.right && point.y >= rc.top && point.y <= rc.bottom;
        if (!pBest && bInside)
            pBest = m_pDefaultPort;
        else if (m_pDefaultPort->IsNear(point, nTolerance) && distance(m_pDefaultPort) < nBest)
            pBest = m_pDefaultPort;
    }
    for (int i = 0; !pBest && i < m_children.GetSize(); ++i)
        if (CSymbolComponent* pChild = dynamic_cast<CSymbolComponent*>(m_children[i]))
            pBest = pChild->FindNearestPort(point, nTolerance);
    return pBest;
}

BOOL CSymbolComponent::CanConnect(CSnapPoint*, CSnapPoint*) { return TRUE; }
void CSymbolComponent::OnConnectionAdded(CConnection*) {}
void CSymbolComponent::OnConnectionRemoved(CConnection*) {}
void CSymbolComponent::OnPortsChanged() {}

// ---- Labels ----

CComponent* CSymbolComponent::GetLabel(int nIndex)
{
    return nIndex >= 0 && nIndex < m_labels.GetSize() ? m_labels[nIndex] : nullptr;
}

void CSymbolComponent::ListLabel(CComponent* pLabel)
{
    m_labels.Add(pLabel);
    pLabel->AddRef();
}

void CSymbolComponent::SetLabelOwner(CComponent* pLabel, CSymbolComponent* pOwner)
{
    if (CLabelComponent* pTyped = dynamic_cast<CLabelComponent*>(pLabel))
        pTyped->SetOwner(pOwner);
}

CLabelComponent* CSymbolComponent::AddLabel(LPCSTR pszText, CDC* pDC) { return CreateLabel(pszText, 8, pDC); }

CLabelComponent* CSymbolComponent::CreateLabel(LPCSTR pszText, LONG nControlPoint, CDC* pDC)
{
    CLabelComponent* pLabel = new CLabelComponent(nControlPoint);
    pLabel->AddRef(); // until the list holds it
    pLabel->SetText(pszText);
    if (!pLabel->Create(pDC)) {
        pLabel->Release();
        return nullptr;
    }
    AttachLabel(pLabel);
    pLabel->SetTextOrientationEnabled(TRUE);
    pLabel->SetOrientation(nControlPoint);
    pLabel->Release();
    return pLabel;
}

BOOL CSymbolComponent::AttachLabel(CComponent* pLabel)
{
    if (!pLabel || pLabel == this || m_labels.IndexOf(pLabel) >= 0)
        return FALSE;
    ListLabel(pLabel);
    SetLabelOwner(pLabel, this);
    if (m_pParent) {
        const int nIndex = m_pParent->IndexOfChild(this);
        if (nIndex >= 0)
            InsertLabelBehind(m_pParent, pLabel, nIndex + m_labels.GetSize());
    }
    return TRUE;
}

BOOL CSymbolComponent::DetachLabel(CComponent* pLabel)
{
    const int nIndex = pLabel ? m_labels.IndexOf(pLabel) : -1;
    return nIndex >= 0 && RemoveLabelAt(nIndex);
}

BOOL CSymbolComponent::RemoveLabelAt(int nIndex)
{
    CComponent* pLabel = GetLabel(nIndex);
    if (!pLabel)
        return FALSE;
    m_labels.RemoveAt(nIndex, 1);
    // A label that is leaving the parent is no longer listed there; it is
    // not searched for (emptying a diagram of labelled symbols was
    // quadratic).
    if (m_pParent && m_pParent->HoldsChild(pLabel))
        m_pParent->RemoveChild(pLabel);
    pLabel->Release();
    return TRUE;
}

void CSymbolComponent::RemoveAllLabels()
{
    while (m_labels.GetSize() > 0)
        RemoveLabelAt(0);
}

bool CSymbolComponent::PlacesLabelAtAnchor(CComponent* pLabel)
{
    // A label places itself only with the value 1 (see UpdatePosition).
    LONG enabled = 0;
    return pLabel && m_labels.IndexOf(pLabel) >= 0 && AnchorOrientation(pLabel, &enabled) && enabled == 1;
}

void CSymbolComponent::GetLabelPosition(POINT* pOut, CComponent* pLabel)
{
    if (!pOut || !pLabel)
        return;
    IBounds* pBounds = pLabel->GetBoundsInterface();
    LONG enabled = 0;
    COrientationProperties* pOrientation = AnchorOrientation(pLabel, &enabled);
    if (!pOrientation) {
        pBounds->GetPosition(pOut);
        return;
    }
    const RECT& rc = FrameOutline().GetBounds();
    RECT rcLabel;
    pBounds->GetRect(&rcLabel);
    const int w = rcLabel.right - rcLabel.left;
    const int h = rcLabel.bottom - rcLabel.top;
    const int xLeft = rc.left;
    const int xCentre = rc.left + Half(rc.right - rc.left) - Half(w);
    const int xRight = rc.right - w;
    const int yTop = rc.top;
    const int yMiddle = rc.top + Half(rc.bottom - rc.top) - Half(h);
    const int yBottom = rc.bottom - h;
    static const int kColumn[9] = {0, 1, 2, 2, 2, 1, 0, 0, 1}; // 0 left, 1 centre, 2 right
    static const int kRow[9] = {0, 0, 0, 1, 2, 2, 2, 1, 1};    // 0 top, 1 middle, 2 bottom
    const LONG nPoint = pOrientation->GetControlPoint();
    POINT at = {0, 0};
    if (nPoint >= 0 && nPoint <= 8) {
        const int xs[3] = {xLeft, xCentre, xRight};
        const int ys[3] = {yTop, yMiddle, yBottom};
        at.x = xs[kColumn[nPoint]];
        at.y = ys[kRow[nPoint]];
    }
    pOut->x = at.x + pOrientation->GetHorzSpacing();
    pOut->y = at.y + pOrientation->GetVertSpacing();
}

// ---- Parents ----

void CSymbolComponent::OnAttach(CComponent* pNewParent)
{
    CComponent::OnAttach(pNewParent);
    // The parent's list holds this symbol at its index already (its parent
    // field is set after this): the labels go in behind it.
    if (pNewParent && m_labels.GetSize() > 0) {
        const int nIndex = pNewParent->IndexOfChild(this);
        for (int i = 0; nIndex >= 0 && i < m_labels.GetSize(); ++i)
            InsertLabelBehind(pNewParent, m_labels[i], nIndex + i + 1);
    }
    // The far ends list the connections again.
    RegisterConnectionsAtOtherEnds();
}

void CSymbolComponent::OnDetach(CComponent* pOldParent)
{
    CComponent::OnDetach(pOldParent);
    {
        // The far symbols hear that this one left, then drop their entries;
        // this symbol keeps its own for when it comes back.
        CPointerMap map;
        map.AddSymbolConnections(this);
        PostAllPortsEvent(1, 1);
        PropagateConnectionEvents(&map);
    }
    ForgetConnectionsAtOtherEnds();
    if (!pOldParent)
        return;
    // The labels stay listed: without an owner for the moment, they do not
    // drop themselves from the list as they leave the parent.
    for (int i = 0; i < m_labels.GetSize(); ++i) {
        CComponent* pLabel = m_labels[i];
        if (!pOldParent->HoldsChild(pLabel))
            continue;
        SetLabelOwner(pLabel, nullptr);
        pOldParent->RemoveChild(pLabel);
        SetLabelOwner(pLabel, this);
    }
}

// ---- Connections ----

CConnection* CSymbolComponent::GetConnection(int nIndex)
{
    return nIndex >= 0 && nIndex < m_connections.GetSize() ? m_connections[nIndex] : nullptr;
}

CSnapPoint* CSymbolComponent::GetOwnEnd(CConnection* pConnection)
{
    if (!pConnection)
        return nullptr;
    // The owner's ancestors answer at once for a member of a container of
    // thousands; the search of the children covers a member that is being
    // attached, which its parent lists before it names the parent.
    auto owned = [this](CSnapPoint* pPort) {
        CComponent* pOwner = pPort ? pPort->GetOwner() : nullptr;
        if (!pOwner)
            return false;
        for (CComponent* pAbove = pOwner; pAbove; pAbove = pAbove->GetParent())
            if (pAbove == this)
                return true;
        return ContainsDescendant(pOwner) != FALSE;
    };
    CSnapPoint* pA = CSnapPoint::OfEnd(pConnection->GetEndA());
    if (owned(pA))
        return pA;
    CSnapPoint* pB = CSnapPoint::OfEnd(pConnection->GetEndB());
    return owned(pB) ? pB : nullptr;
}

CSnapPoint* CSymbolComponent::GetOtherEnd(CConnection* pConnection)
{
    CSnapPoint* pOwn = GetOwnEnd(pConnection);
    if (!pOwn)
        return nullptr;
    CSnapPoint* pA = CSnapPoint::OfEnd(pConnection->GetEndA());
    return pOwn == pA ? CSnapPoint::OfEnd(pConnection->GetEndB()) : pA;
}

CSymbolComponent* CSymbolComponent::FarSymbol(CConnection* pConnection)
{
    CSnapPoint* pOther = GetOtherEnd(pConnection);
    return pOther ? FromComponent(pOther->GetOwner()) : nullptr;
}

BOOL CSymbolComponent::AddConnection(CConnection* pConnection)
{
    if (!pConnection)
        return FALSE;
    if (m_connections.IndexOf(pConnection) >= 0)
        return TRUE;
    CSnapPoint* pA = CSnapPoint::OfEnd(pConnection->GetEndA());
    CSnapPoint* pB = CSnapPoint::OfEnd(pConnection->GetEndB());
    if ((pB && pB->GetOwner() == this) || (pA && pA->GetOwner() == this)) {
        // Back where it stood when this symbol last let it go, if that place
        // still exists.
        const int nEnd = pA && pA->GetOwner() == this ? 0 : 1;
        const int nSlot = pConnection->GetSlotHint(nEnd);
        pConnection->SetSlotHint(nEnd, -1);
        if (nSlot >= 0 && nSlot < m_connections.GetSize()) {
            CObjectListPosition position(nSlot);
            m_connections.InsertAt(&position, pConnection);
        } else {
            m_connections.Add(pConnection);
        }
        pConnection->AddRef();
        return TRUE;
    }
    for (int i = 0; i < m_children.GetSize(); ++i) {
        CSymbolComponent* pChild = dynamic_cast<CSymbolComponent*>(m_children[i]);
        if (pChild && pChild->AddConnection(pConnection))
            return TRUE;
    }
    return FALSE;
}

BOOL CSymbolComponent::ForgetConnection(CConnection* pConnection)
{
    const int nIndex = pConnection ? m_connections.IndexOf(pConnection) : -1;
    if (nIndex >= 0) {
        CSnapPoint* pA = CSnapPoint::OfEnd(pConnection->GetEndA());
        pConnection->SetSlotHint(pA && pA->GetOwner() == this ? 0 : 1, nIndex);
        m_connections.RemoveAt(nIndex, 1);
        pConnection->Release();
        return TRUE;
    }
    for (int i = 0; pConnection && i < m_children.GetSize(); ++i) {
        CSymbolComponent* pChild = dynamic_cast<CSymbolComponent*>(m_children[i]);
        if (pChild && pChild->ForgetConnection(pConnection))
            return TRUE;
    }
    return FALSE;
}

void CSymbolComponent::RemoveAllConnections()
{
    while (m_connections.GetSize() > 0)
        RemoveConnection(m_connections[m_connections.GetSize() - 1]);
}

void CSymbolComponent::UpdateConnections()
{
    // The same walk as a moved port takes, for every port at once.
    PostAllPortsEvent(0, 1);
    CPointerMap map;
    map.AddSymbolConnections(this);
    PropagateConnectionEvents(&map);
}

void CSymbolComponent::RemoveConnection(CConnection* pConnection)
{
    if (!pConnection)
        return;
    const CRefPtr<CConnection> alive(pConnection); // until both ends are done with it
    // A record that a nested symbol lists is removed there, so that its entry
    // goes too and no list gives back a reference it does not hold.
    if (m_connections.IndexOf(pConnection) < 0) {
        CSymbolComponent* pListing = FindListingSymbol(pConnection);
        if (pListing && pListing != this) {
            pListing->RemoveConnection(pConnection);
            return;
        }
    }
    OnConnectionRemoved(pConnection);
    const bool bListed = m_connections.IndexOf(pConnection) >= 0;
    m_connections.RemoveValue(pConnection);
    CSymbolComponent* pFar = FarSymbol(pConnection);
    if (pFar && pFar != this) {
        const int nFar = pFar->m_connections.IndexOf(pConnection);
        if (nFar >= 0) {
            pFar->OnConnectionRemoved(pConnection);
            pFar->m_connections.RemoveAt(nFar, 1);
            pConnection->Release();
        }
    }
    pConnection->Detach();
    if (bListed)
        pConnection->Release();
}

CSymbolComponent* CSymbolComponent::FindListingSymbol(CConnection* pConnection)
{
    if (m_connections.IndexOf(pConnection) >= 0)
        return this;
    for (int i = 0; i < m_children.GetSize(); ++i) {
        CSymbolComponent* pChild = dynamic_cast<CSymbolComponent*>(m_children[i]);
        if (CSymbolComponent* pListing = pChild ? pChild->FindListingSymbol(pConnection) : nullptr)
            return pListing;
    }
    return nullptr;
}

CConnection* CSymbolComponent::Connect(CSnapPoint* pPortA, CSnapPoint* pPortB)
{
    if (!pPortA || !pPortB || pPortA == pPortB || FindConnectionDeep(pPortA, pPortB))
        return nullptr;
    if (!pPortA->CanConnectTo(pPortB) || !pPortB->CanConnectTo(pPortA))
        return nullptr;
    // A port that agreed to connect belongs to a symbol. Two ports of this
    // same symbol make one entry: removing the record gives back one.
    CSymbolComponent* pOwnerB = static_cast<CSymbolComponent*>(pPortB->GetOwner());
    if (pOwnerB == this)
        pOwnerB = nullptr;
    CConnection* pConnection = new CConnection(pPortA, pPortB);
    m_connections.Add(pConnection);
    pConnection->AddRef();
    if (pOwnerB) {
        pOwnerB->m_connections.Add(pConnection);
        pConnection->AddRef();
    }
    OnConnectionAdded(pConnection);
    if (pOwnerB)
        pOwnerB->OnConnectionAdded(pConnection);
    return pConnection;
}

void CSymbolComponent::Disconnect(CSnapPoint* pPortA, CSnapPoint* pPortB)
{
    RemoveConnection(FindConnectionDeep(pPortA, pPortB));
}

void CSymbolComponent::DisconnectFrom(CComponent* pComponent)
{
    CConnectionList doomed;
    CollectConnectionsTo(pComponent, &doomed);
    std::vector<CRefPtr<CConnection>> held;
    for (int i = 0; i < doomed.GetSize(); ++i)
        held.emplace_back(doomed[i]);
    for (const CRefPtr<CConnection>& pConnection : held)
        RemoveConnection(pConnection.Get());
}

CConnection* CSymbolComponent::FindConnectionDeep(CSnapPoint* pPortA, CSnapPoint* pPortB)
{
    for (int i = 0; i < m_connections.GetSize(); ++i) {
        CConnection* pConnection = m_connections[i];
        if (CSnapPoint::OfEnd(pConnection->GetEndA()) == pPortA && CSnapPoint::OfEnd(pConnection->GetEndB()) == pPortB)
            return pConnection;
    }
    for (int i = 0; i < m_children.GetSize(); ++i) {
        CSymbolComponent* pChild = dynamic_cast<CSymbolComponent*>(m_children[i]);
        if (CConnection* pFound = pChild ? pChild->FindConnectionDeep(pPortA, pPortB) : nullptr)
            return pFound;
    }
    return nullptr;
}

void CSymbolComponent::GetConnectionsAt(CSnapPoint* pPort, CConnectionList* pList)
{
    CConnectionList deep;
    CollectConnectionsDeep(&deep);
    // A record between two nested symbols is listed by both: it is given once.
    CConnectionList found;
    for (int i = 0; pPort && i < deep.GetSize(); ++i) {
        CConnection* pConnection = deep[i];
        const bool bAtPort =
            CSnapPoint::OfEnd(pConnection->GetEndA()) == pPort || CSnapPoint::OfEnd(pConnection->GetEndB()) == pPort;
        if (bAtPort && found.IndexOf(pConnection) < 0) {
            found.Add(pConnection);
            pList->Add(pConnection);
        }
    }
}

CConnection* CSymbolComponent::GetFirstConnectionAt(CSnapPoint* pPort)
{
    // The order of CollectConnectionsDeep: the symbol's own records, then
    // each nested symbol's.
    if (!pPort)
        return nullptr;
    for (int i = 0; i < m_connections.GetSize(); ++i) {
        CConnection* pConnection = m_connections[i];
        if (CSnapPoint::OfEnd(pConnection->GetEndA()) == pPort || CSnapPoint::OfEnd(pConnection->GetEndB()) == pPort)
            return pConnection;
    }
    for (int i = 0; i < m_children.GetSize(); ++i)
        if (CSymbolComponent* pChild = FromComponent(m_children[i]))
            if (CConnection* pFound = pChild->GetFirstConnectionAt(pPort))
                return pFound;
    return nullptr;
}

void CSymbolComponent::CollectConnectionsTo(CComponent* pComponent, CConnectionList* pList)
{
    for (int i = 0; pComponent && i < m_connections.GetSize(); ++i) {
        CSnapPoint* pOther = GetOtherEnd(m_connections[i]);
        if (pOther && pOther->GetOwner() == pComponent)
            pList->Add(m_connections[i]);
    }
}

int CSymbolComponent::KeepConnectionsTo(CComponentList* pComponents)
{
    CConnectionList deep;
    CollectConnectionsDeep(&deep);
    // A record between two nested symbols is listed by both: it goes once.
    std::vector<CRefPtr<CConnection>> doomed;
    CConnectionList seen;
    for (int i = 0; i < deep.GetSize(); ++i) {
        CConnection* pConnection = deep[i];
        if (seen.IndexOf(pConnection) >= 0)
            continue;
        seen.Add(pConnection);
        CSnapPoint* pOther = GetOtherEnd(pConnection);
        CComponent* pFar = pOther ? pOther->GetOwner() : nullptr;
        if (!pFar || !pComponents || pComponents->IndexOf(pFar) < 0)
            doomed.emplace_back(pConnection);
    }
    for (const CRefPtr<CConnection>& pConnection : doomed)
        RemoveConnection(pConnection.Get());
    return static_cast<int>(doomed.size());
}

void CSymbolComponent::AcceptsChild(CComponent* pContainer)
{
    if (!pContainer || dynamic_cast<CSymbolComponent*>(pContainer))
        return;
    KeepConnectionsTo(pContainer->GetChildArray());
}

// A record between two of the symbol's own ports has no other end to tell:
// the symbol would drop it from its own list and lose it.
BOOL CSymbolComponent::AddConnectionAtOtherEnd(CConnection* pConnection)
{
    CSymbolComponent* pFar = FarSymbol(pConnection);
    return pFar && pFar != this ? pFar->AddConnection(pConnection) : FALSE;
}

BOOL CSymbolComponent::ForgetConnectionAtOtherEnd(CConnection* pConnection)
{
    CSymbolComponent* pFar = FarSymbol(pConnection);
    return pFar && pFar != this ? pFar->ForgetConnection(pConnection) : FALSE;
}

void CSymbolComponent::RegisterConnectionsAtOtherEnds()
{
    // The reverse of the order they were forgotten in: each far list then
    // takes every record back at the place it noted, also where two of them
    // go back into one list.
    for (int i = m_connections.GetSize() - 1; i >= 0; --i)
        AddConnectionAtOtherEnd(m_connections[i]);
}

void CSymbolComponent::ForgetConnectionsAtOtherEnds()
{
    for (int i = 0; i < m_connections.GetSize(); ++i)
        ForgetConnectionAtOtherEnd(m_connections[i]);
}

void CSymbolComponent::ClearConnectionEvents()
{
    CConnectionList deep;
    CollectConnectionsDeep(&deep);
    for (int i = 0; i < deep.GetSize(); ++i)
        deep[i]->ClearEntries();
}

void CSymbolComponent::CollectConnectedSymbols(CComponentList* pList)
{
    if (!pList)
        return;
    CComponentSet listed(pList->GetData(), pList->GetData() + pList->GetSize());
    CollectConnectedSymbols(pList, &listed);
}

namespace {

// A symbol on the walk through connections with the connections it has
// still to follow. The walks keep their own stack: a chain of thousands of
// symbols would otherwise nest a call for each one and overrun the thread's
// stack. The order found is that of a walk that goes deep first.
struct SConnectionWalkStep {
    explicit SConnectionWalkStep(CSymbolComponent* pStepSymbol) : pSymbol(pStepSymbol) {}
    CSymbolComponent* pSymbol;
    CConnectionList deep;
    int nNext = 0;
};

// Hands each connection of pStart's, nested ones included, to visit(symbol,
// connection), which answers the far symbol whose connections come next,
// before the rest of the symbol's own, or null.
template <class Visit>
void WalkConnectionsFrom(CSymbolComponent* pStart, Visit visit)
{
    std::deque<SConnectionWalkStep> steps;
    const auto enter = [&steps](CSymbolComponent* pSymbol) {
        steps.emplace_back(pSymbol);
        pSymbol->CollectConnectionsDeep(&steps.back().deep);
    };
    enter(pStart);
    while (!steps.empty()) {
        SConnectionWalkStep& step = steps.back();
        if (step.nNext >= step.deep.GetSize()) {
            steps.pop_back();
            continue;
        }
        if (CSymbolComponent* pNext = visit(step.pSymbol, step.deep[step.nNext++]))
            enter(pNext);
    }
}

} // namespace

void CSymbolComponent::CollectConnectedSymbols(CComponentList* pList, CComponentSet* pListed)
{
    if (!pList || !pListed)
        return;
    WalkConnectionsFrom(this, [&](CSymbolComponent* pSymbol, CConnection* pConnection) -> CSymbolComponent* {
        CSymbolComponent* pFar = pSymbol->FarSymbol(pConnection);
        if (!pFar || !pListed->insert(pFar).second)
            return nullptr;
        pList->Add(pFar);
        return pFar;
    });
}

void CSymbolComponent::CollectFollowingConnections(CConnectionList* pList)
{
    if (!pList)
        return;
    std::unordered_set<CConnection*> listed;
    for (int i = 0; i < pList->GetSize(); ++i)
        listed.insert((*pList)[i]);
    CollectFollowingConnections(pList, &listed);
}

void CSymbolComponent::CollectFollowingConnections(CConnectionList* pList, std::unordered_set<CConnection*>* pListed)
{
    if (!pList || !pListed)
        return;
    WalkConnectionsFrom(this, [&](CSymbolComponent* pSymbol, CConnection* pConnection) -> CSymbolComponent* {
        CSnapPoint* pOther = pSymbol->GetOtherEnd(pConnection);
        if (!pOther || !pListed->insert(pConnection).second)
            return nullptr;
        pList->Add(pConnection);
        CSymbolComponent* pFar = dynamic_cast<CSymbolComponent*>(pOther->GetOwner());
        return pFar && pConnection->OtherEndFollows(pSymbol->GetOwnEnd(pConnection)) ? pFar : nullptr;
    });
}

BOOL CSymbolComponent::FollowConnection(CConnection* pConnection)
{
    if (!pConnection || m_connections.IndexOf(pConnection) < 0)
        return FALSE;
    CSnapPoint* pOwn = GetOwnEnd(pConnection);
    CSnapPoint* pOther = GetOtherEnd(pConnection);
    if (!pOwn || !pOther)
        return FALSE;
    const POINT own = pOwn->GetPosition();
    const POINT other = pOther->GetPosition();
    Translate(other.x - own.x, other.y - own.y);
    return TRUE;
}

// ---- Connection events ----

bool CSymbolComponent::OnConnectionEvent(IEngineObject* pEvent)
{
    void* pAnswer = nullptr;
    if (!pEvent || !pEvent->QueryInterface(IID_IConnectionEnd, &pAnswer) || !pAnswer)
        return false;
    IConnectionEnd* pEnd = static_cast<IConnectionEnd*>(pAnswer);
    ISnapPoint* pPort = pEnd->GetSnapPoint();
    const LONG nKind = pEnd->GetValue();
    // A reaction may remove records: work on a held copy of the list.
    CHeldRefs<CConnection> connections;
    for (int i = 0; i < m_connections.GetSize(); ++i) {
        CConnection* pConnection = m_connections[i];
        if (pPort && (pConnection->GetEndA() == pPort || pConnection->GetEndB() == pPort))
            connections.Add(pConnection);
    }
    bool bResult = false;
    for (int i = 0; i < connections.GetSize(); ++i) {
        if (nKind == 0)
            bResult = OnEndMoved(connections[i]) != 0;
        else if (nKind == 1)
            bResult = OnEndDetached(connections[i]) != 0;
    }
    return bResult;
}

LONG CSymbolComponent::OnEndMoved(CConnection* pConnection)
{
    if (!pConnection || m_connections.IndexOf(pConnection) < 0)
        return 0;
    LONG nFollow = 0;
    CProperty* pFollow = FindProperty(PROPID_FOLLOW_CONNECTION, TRUE);
    if (pFollow && pFollow->GetId() == PROPID_FOLLOW_CONNECTION)
        pFollow->GetLongValue(&nFollow);
    if (nFollow)
        return FollowConnection(pConnection);
    if (!pConnection->EndsCoincide())
        RemoveConnection(pConnection);
    return 0;
}

LONG CSymbolComponent::OnEndDetached(CConnection*) { return 0; }

BOOL CSymbolComponent::PostPortEvent(CSnapPoint* pPort, LONG nKind, DWORD nPriority)
{
    if (!pPort || m_connections.GetSize() == 0)
        return FALSE;
    // The event is born with the reference this function holds.
    const CRefPtr<CConnectionEnd> pEvent = CRefPtr<CConnectionEnd>::Adopt(new CConnectionEnd(pPort, nKind));
    BOOL bQueued = FALSE;
    for (int i = 0; i < m_connections.GetSize(); ++i) {
        CConnection* pConnection = m_connections[i];
        ISnapPoint* pEnd = pPort;
        if ((pConnection->GetEndA() == pEnd || pConnection->GetEndB() == pEnd) &&
            pConnection->InsertEntry(pEvent.Get(), nPriority))
            bQueued = TRUE;
    }
    return bQueued;
}

int CSymbolComponent::PostAllPortsEvent(LONG nKind, DWORD nPriority)
{
    for (int i = 0; i < m_ports.GetSize(); ++i)
        PostPortEvent(m_ports[i], nKind, nPriority);
    PostPortEvent(m_pDefaultPort, nKind, nPriority);
    for (int i = 0; i < m_children.GetSize(); ++i)
        if (CSymbolComponent* pChild = FromComponent(m_children[i]))
            pChild->PostAllPortsEvent(nKind, nPriority);
    return 1;
}

void CSymbolComponent::OnBoundsChanged()
{
    UpdateBounds(nullptr, TRUE);
    PostAllPortsEvent(0, 1);
}

void CSymbolComponent::CollectConnectionsDeep(CConnectionList* pList)
{
    for (int i = 0; i < m_connections.GetSize(); ++i)
        pList->Add(m_connections[i]);
    for (int i = 0; i < m_children.GetSize(); ++i)
        if (CSymbolComponent* pChild = FromComponent(m_children[i]))
            pChild->CollectConnectionsDeep(pList);
}

ISnapPoint* CSymbolComponent::GetOwnConnectionEnd(CConnection* pConnection)
{
    CSnapPoint* pOwn = GetOwnEnd(pConnection);
    return pOwn ? static_cast<ISnapPoint*>(pOwn) : nullptr;
}

namespace {

// The records in the order of CollectConnectionsDeep, held straight away
// rather than listed first: every symbol of a big move is walked.
void HoldConnectionsDeep(CSymbolComponent* pSymbol, CHeldRefs<CConnection>& held)
{
    for (int i = 0; i < pSymbol->GetConnectionCount(); ++i)
        held.Add(pSymbol->GetConnection(i));
    CComponentList& children = *pSymbol->GetChildArray();
    for (int i = 0; i < children.GetSize(); ++i)
        if (CSymbolComponent* pChild = CSymbolComponent::FromComponent(children[i]))
            HoldConnectionsDeep(pChild, held);
}

} // namespace

void CSymbolComponent::PropagateConnectionEvents(CPointerMap* pMap)
{
    if (!pMap)
        return;
    // Each record is held while it is handled: a reaction may remove it.
    CHeldRefs<CConnection> connections;
    HoldConnectionsDeep(this, connections);
    for (int i = 0; i < connections.GetSize(); ++i) {
        CConnection* pConnection = connections[i];
        if (pMap->IsMapped(pConnection, nullptr))
            continue;
        // The far end is judged before delivery, which may detach it.
        const CRefPtr<CSymbolComponent> pFar(FarSymbol(pConnection));
        int nDelivered = 0;
        while (pConnection->PopEntry(pConnection->GetConnectionInterface()))
            ++nDelivered;
        if (nDelivered > 0) {
            pMap->SetMapping(pConnection, nullptr);
            if (pFar)
                pFar->PropagateConnectionEvents(pMap);
        }
    }
}
