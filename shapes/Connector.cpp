// The connector: its ends and path, its creation, the replaced component and
// symbol operations, its archive layer and the vertex list it forwards to
// the path.
#include "shapes/Connector.h"

#include <cmath>
#include <memory>
#include <vector>

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "model/BoolProperty.h"
#include "model/Connection.h"
#include "model/EditProperties.h"
#include "model/EngineGuids.h"
#include "framework/FlatHashMap.h"
#include "model/Geometry.h"
#include "model/GeometrySnapshot.h"
#include "model/LineOrientationProperties.h"
#include "model/NumberProperty.h"
#include "model/OrientationProperties.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "model/RefPtr.h"
#include "model/Rounding.h"
#include "resources/resource.h"
#include "shapes/ClassSchemaWord.h"
#include "shapes/ConnectorFollowBatch.h"
#include "shapes/DiagramRearranging.h"
#include "shapes/DynamicConnectorLine.h"
#include "shapes/LabelComponent.h"
#include "shapes/ShapeGuids.h"
#include "shapes/StraightConnectorLine.h"
#include "shapes/SymbolSnapPoint.h"

IMPLEMENT_SERIAL_NAMED(CConnector, CSymbolComponent, 1 | VERSIONABLE_SCHEMA, "c2e")

namespace {

const DWORD kConnectorSchema = 1;
const LONG kDefaultLinkSpacingValue = 4;
// A loaded connector with this value on it or a parent leaves the diagram
// with the symbols it is attached to. Only stored diagrams carry it.
const int kPropDeleteWithEnd = 100;

bool DescribeConnectorProperties(CDescriptorMap& map, CPropertyEnumList* pBooleans)
{
    return AddPropertyDescriptor(map, PROPID_FOLLOW_CONNECTION, IDS_PROP_FOLLOW_CONNECTION,
                                 IDS_PROP_FOLLOW_CONNECTION_DESC, nullptr, VT_BOOL, PROPFLAG_CHOICE, pBooleans) &&
           AddPropertyDescriptor(map, PROPID_ANCHOR_ENDPOINTS, IDS_PROP_ANCHOR_ENDPOINTS,
                                 IDS_PROP_ANCHOR_ENDPOINTS_DESC, nullptr, VT_BOOL, PROPFLAG_CHOICE, pBooleans) &&
           AddPropertyDescriptor(map, PROPID_LINK_SPACING, IDS_PROP_LINK_SPACING, IDS_PROP_LINK_SPACING_DESC, nullptr,
                                 VT_I4, PROPFLAG_PLAIN, nullptr);
}

void PutBool(CComponent* pComponent, int nId, LONG value)
{
    CBoolProperty property(nId);
    property.SetValue(value);
    pComponent->PutProperty(&property);
}

// The path line's vertex list, held for the length of one forwarded call.
class CHeldVertexList {
public:
    // A null path, or one without a vertex list, leaves the holder empty, and callers test for
    // that before they use it. The holder adds its own reference, so the list stays alive even if
    // the forwarded call makes the connector drop its path.
    explicit CHeldVertexList(IConnectorPath* pPath)
    {
        void* pAnswer = nullptr;
        if (pPath && pPath->QueryInterface(IID_IVertexList, &pAnswer) && pAnswer) {
            m_pList = static_cast<IVertexList*>(pAnswer);
            AddRefInterface(m_pList);
        }
    }
    ~CHeldVertexList() { ReleaseInterface(m_pList); }
    CHeldVertexList(const CHeldVertexList&) = delete;
    CHeldVertexList& operator=(const CHeldVertexList&) = delete;

    explicit operator bool() const { return m_pList != nullptr; }
    IVertexList* operator->() const { return m_pList; }
    IVertexList* Get() const { return m_pList; }

private:
    IVertexList* m_pList = nullptr;
};

// Answers a borrowed pointer: no reference is added here, so the methods that hand the symbol to a
// caller add one themselves.
ISymbol* SymbolOf(CComponent* pComponent)
{
    void* pAnswer = nullptr;
    if (!pComponent || !pComponent->QueryInterface(IID_ISymbol, &pAnswer))
        return nullptr;
    return static_cast<ISymbol*>(pAnswer);
}

} // namespace

IMPLEMENT_COMPONENT_DESCRIPTORS(CConnector, CSymbolComponent::GetClassDescriptorMap(), DescribeConnectorProperties)

// ---- Construction ----

CConnector::CConnector()
{
    // Loading reads the ports and properties from the archive.
    if (!IsConstructedForLoad()) {
        // The two ports are the connector's ends and have to exist before others are added,
        // because the ends are looked up by port index.
        AddEndPort();
        AddEndPort();
        CNumberProperty spacing(PROPID_LINK_SPACING);
        spacing.SetValue(kDefaultLinkSpacingValue);
        AddProperty(&spacing);
        SetProperties(nullptr);
    }
    DescribeClassProperties();
}

CConnector::CConnector(const CConnector& other) : CSymbolComponent(other)
{
    // The copy takes its path from its own first child, not from the source's pointer. Without an
    // archive, a child that cannot be a path raises no exception, and the copy is left with no
    // path.
    AdoptPathFromChild(nullptr);
    DescribeClassProperties();
}

CConnector::~CConnector() { ReleasePath(); }

CComponent* CConnector::Clone() const { return new CConnector(*this); }

void CConnector::AddEndPort()
{
    CSymbolSnapPoint* pPort = new CSymbolSnapPoint;
    pPort->SetOwner(this);
    pPort->GetPropertyContainer()->SetLongValue(PROPID_VISIBLE, 0);
    AddPort(pPort);
}

// The member is cleared before the reference is given up, so code that runs during the release
// finds no path instead of one that is going away.
void CConnector::ReleasePath()
{
    IConnectorPath* pPath = m_pPath;
    m_pPath = nullptr;
    ReleaseInterface(pPath);
}

// The connector answers for its own interfaces and leaves other ids to the symbol. No reference is
// added here, so a caller that keeps the pointer must add one. With a null ppOut the call is a
// plain test for support.
bool CConnector::QueryInterface(const GUID& iid, void** ppOut)
{
    void* pAnswer = nullptr;
    if (IsEqualGUID(iid, IID_IConnector))
        pAnswer = GetConnectorInterface();
    else if (IsEqualGUID(iid, IID_ISymbol))
        pAnswer = GetSymbolInterface();
    else if (IsEqualGUID(iid, IID_IVertexList) || IsEqualGUID(iid, IID_IVertexList2))
        pAnswer = static_cast<IVertexList*>(this);
    else
        return CSymbolComponent::QueryInterface(iid, ppOut);
    if (ppOut)
        *ppOut = pAnswer;
    return true;
}

LONG CConnector::AddRef() { return CSymbolComponent::AddRef(); }
LONG CConnector::Release() { return CSymbolComponent::Release(); }

// ---- Creation ----

BOOL CConnector::Create(const CPointArray* pPoints, CSnapPoint* pSource, CSnapPoint* pTarget)
{
    // Without a path a straight line is made from the points. A path that was set earlier, as
    // CreateDynamic does, keeps its type and only takes the new vertices; null points leave its
    // vertices as they are.
    if (!m_pPath) {
        CStraightConnectorLine* pLine = new CStraightConnectorLine;
        // Holds the new line until SetPath has taken its own reference. The local one ends with
        // this block.
        const CRefPtr<CStraightConnectorLine> held(pLine);
        pLine->Create(pPoints);
        SetPath(pLine->GetConnectorPath());
    } else if (pPoints) {
        CHeldVertexList vertices(m_pPath);
        if (vertices)
            vertices->SetVertices(pPoints);
    }
    return FinishCreate(pSource, pTarget, true);
}

// Works like Create but takes a plain point array, and it leaves the selectability of the end
// ports unchanged.
BOOL CConnector::CreatePath(const POINT* pPoints, int nCount, CSnapPoint* pSource, CSnapPoint* pTarget)
{
    if (!m_pPath) {
        CStraightConnectorLine* pLine = new CStraightConnectorLine;
        const CRefPtr<CStraightConnectorLine> held(pLine);
        pLine->Create(pPoints, nCount);
        SetPath(pLine->GetConnectorPath());
    } else if (pPoints) {
        CHeldVertexList vertices(m_pPath);
        if (vertices)
            vertices->SetVertexPoints(pPoints, nCount);
    }
    return FinishCreate(pSource, pTarget, false);
}

// The order matters. The ends are connected first so that routing finds the attached ports, the
// end ports are placed from the routed path, and the bounds are computed last from the final
// positions.
BOOL CConnector::FinishCreate(CSnapPoint* pSource, CSnapPoint* pTarget, bool bUnselectableEnds)
{
    if (pSource)
        ConnectSource(pSource);
    if (pTarget)
        ConnectTarget(pTarget);
    for (int nEnd : {TargetEnd, SourceEnd}) {
        if (CSymbolSnapPoint* pPort = dynamic_cast<CSymbolSnapPoint*>(GetEndPort(nEnd)))
            pPort->Create(0, 0, 3);
    }
    if (bUnselectableEnds)
        MakeEndPortsUnselectable();
    RoutePath();
    UpdateEndPorts();
    UpdateBounds(nullptr, FALSE);
    // The result tells only whether the type name was set; a connection that was not made does not
    // show in it.
    return SetTypeNameFromResource(IDS_TYPE_CONNECTOR);
}

// An end without a port starts at (0, 0). The two points are only a first path, since Create
// connects the ends and routes it.
BOOL CConnector::CreateBetween(CSnapPoint* pSource, CSnapPoint* pTarget)
{
    CPointArray points;
    points.Add(pSource ? pSource->GetPosition() : POINT{0, 0});
    points.Add(pTarget ? pTarget->GetPosition() : POINT{0, 0});
    return Create(&points, pSource, pTarget);
}

BOOL CConnector::CreateDynamic(CSnapPoint* pSource, CSnapPoint* pTarget)
{
    // The path has to be set before CreateBetween runs; otherwise Create would find none and make
    // a straight line. The two vertices at the origin are placeholders that Create replaces.
    CDynamicConnectorLine* pLine = new CDynamicConnectorLine;
    const CRefPtr<CDynamicConnectorLine> held(pLine);
    const POINT origin[2] = {{0, 0}, {0, 0}};
    pLine->Create(origin, 2);
    SetPath(pLine->GetConnectorPath());
    return CreateBetween(pSource, pTarget);
}

void CConnector::MakeEndPortsUnselectable()
{
    CEditProperties edit(PROPID_EDIT);
    edit.SetFlagOf<CEditProperties::SubCanSelect>(0);
    for (int nEnd : {TargetEnd, SourceEnd}) {
        if (CSnapPoint* pPort = GetEndPort(nEnd))
            pPort->PutProperty(&edit);
    }
}

// ---- Ends and path ----

CConnection* CConnector::ConnectSource(CSnapPoint* pPort) { return Connect(GetEndPort(SourceEnd), pPort); }
CConnection* CConnector::ConnectTarget(CSnapPoint* pPort) { return Connect(GetEndPort(TargetEnd), pPort); }

void CConnector::DisconnectSource() { DisconnectEnd(SourceEnd); }
void CConnector::DisconnectTarget() { DisconnectEnd(TargetEnd); }

// Breaks the first connection found at the end, which is enough because CanConnect admits just one
// there. An end that is not attached is left alone.
void CConnector::DisconnectEnd(int nEnd)
{
    CConnectionList connections;
    GetConnectionsAtPort(nEnd, &connections);
    if (connections.GetSize() > 0)
        Disconnect(GetEndPort(nEnd), GetOtherEnd(connections[0]));
}

void CConnector::GetConnectionsAtPort(int nPort, CConnectionList* pList)
{
    CSnapPoint* pPort = GetPort(nPort);
    if (pPort && pList)
        GetConnectionsAt(pPort, pList);
}

CSnapPoint* CConnector::GetAttachedPort(int nEnd)
{
    // Asked at every route: the first record is found without a list.
    CConnection* pFirst = GetFirstConnectionAt(GetPort(nEnd));
    return pFirst ? GetOtherEnd(pFirst) : nullptr;
}

CComponent* CConnector::GetSourceComponent()
{
    CSnapPoint* pPort = GetAttachedSourcePort();
    return pPort ? pPort->GetOwner() : nullptr;
}

CComponent* CConnector::GetTargetComponent()
{
    CSnapPoint* pPort = GetAttachedTargetPort();
    return pPort ? pPort->GetOwner() : nullptr;
}

// Answers the first line among the children. SetPath puts the path at index 0, so the path is
// found before a line that was added later.
CLineComponent* CConnector::GetPathLine()
{
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (CLineComponent* pLine = dynamic_cast<CLineComponent*>(m_children[i]))
            return pLine;
    }
    return nullptr;
}

BOOL CConnector::SetPath(IConnectorPath* pPath)
{
    if (!pPath)
        return FALSE;
    // Held first: the new path may be the old one.
    AddRefInterface(pPath);
    // The old path leaves the children before its reference is released. If old and new are the
    // same object, the reference added above keeps it alive through the removal.
    if (m_pPath)
        RemoveChild(m_pPath->GetComponent());
    ReleasePath();
    // The reference added above now belongs to the member, so no second one is taken.
    m_pPath = pPath;
    // Index 0 is a rule, not a preference: after a copy or a load, AdoptPathFromChild recognises
    // the path only by its place as the first child.
    return InsertChild(pPath->GetComponent(), 0);
}

void CConnector::RoutePath()
{
    if (m_pPath)
        m_pPath->Route(GetAttachedSourcePort(), GetAttachedTargetPort());
}

// Brings the end ports to where the ends now are. It reads the path's ends, so it has to run after
// the path has been routed or moved.
void CConnector::UpdateEndPorts()
{
    struct SEnd {
        int nEnd;
        CSnapPoint* pAttached;
    } ends[] = {{SourceEnd, GetAttachedSourcePort()}, {TargetEnd, GetAttachedTargetPort()}};
    for (const SEnd& end : ends) {
        CSnapPoint* pPort = GetEndPort(end.nEnd);
        if (!pPort || (!end.pAttached && !m_pPath))
            continue;
        // An attached port takes precedence over the path's end, because the path may stop short
        // of the shape. If the attached port is at (100, 50) and the path ends at (96, 50), the
        // end port goes to (100, 50).
        if (end.pAttached)
            pPort->SetPosition(end.pAttached->GetPosition());
        else
            pPort->SetPosition(end.nEnd == SourceEnd ? m_pPath->GetStartPoint() : m_pPath->GetEndPoint());
    }
}

// Answers -1 for null and for ports that are not ends, so callers can test the sign to tell an end
// from an ordinary port.
int CConnector::EndIndexOf(CSnapPoint* pPort)
{
    if (!pPort)
        return -1;
    if (pPort == GetEndPort(SourceEnd))
        return SourceEnd;
    if (pPort == GetEndPort(TargetEnd))
        return TargetEnd;
    return -1;
}

// Compares pointers with the connector's own list, so a null or foreign connection answers FALSE.
// The connection handlers use this to ignore records that are not theirs.
BOOL CConnector::IsOwnConnection(CConnection* pConnection)
{
    for (int i = 0; pConnection && i < GetConnectionCount(); ++i) {
        if (GetConnection(i) == pConnection)
            return TRUE;
    }
    return FALSE;
}

// ---- Component operations ----

void CConnector::SetProperties(CPropertyValueList*)
{
    PutBool(this, PROPID_FOLLOW_CONNECTION, 1);
    PutBool(this, PROPID_ANCHOR_ENDPOINTS, 1);
}

CGeometrySnapshot* CConnector::SaveGeometry()
{
    CGeometrySnapshot* pSnapshot = CSymbolComponent::SaveGeometry();
    CHeldVertexList vertices(m_pPath);
    if (vertices) {
        // The first call, without a buffer, gives the number of vertices, which sizes the array
        // that the second call fills.
        std::vector<POINT> points(static_cast<size_t>(vertices->CopyVertices(nullptr)));
        vertices->CopyVertices(points.data());
        pSnapshot->SetPoints(points.data(), static_cast<int>(points.size()));
    }
    return pSnapshot;
}

BOOL CConnector::RestoreGeometry(CGeometrySnapshot* pSnapshot)
{
    if (!pSnapshot)
        return FALSE;
    // The vertices go back to the path before the symbol restores its part. If there is no path,
    // the saved points are ignored.
    CHeldVertexList vertices(m_pPath);
    if (vertices)
        vertices->SetVertexPoints(pSnapshot->GetPoints(), pSnapshot->GetPointCount());
    return CSymbolComponent::RestoreGeometry(pSnapshot);
}

// Without a path the list is emptied, so the caller does not go on with points from an earlier
// call.
void CConnector::GetHandles(CPointVector& points, int nKind)
{
    if (CComponent* pLine = m_pPath ? m_pPath->GetComponent() : nullptr)
        pLine->GetHandles(points, nKind);
    else
        points.clear();
}

BOOL CConnector::HasVertices()
{
    CComponent* pLine = m_pPath ? m_pPath->GetComponent() : nullptr;
    return pLine ? pLine->HasVertices() : FALSE;
}

BOOL CConnector::CanDeleteVertex()
{
    CComponent* pLine = m_pPath ? m_pPath->GetComponent() : nullptr;
    return pLine ? pLine->CanDeleteVertex() : FALSE;
}

// A connector without layer flags reads as 0 and so counts as unlocked.
BOOL CConnector::IsLayerUnlocked() { return (ReadColorOr(PROPID_LAYER_FLAGS, 0) & LAYERFLAG_LOCK) == 0; }

COutline* CConnector::GetBounds(COutline* pOut)
{
    if (pOut)
        pOut->Assign(m_outline);
    return pOut;
}

BOOL CConnector::IsPortInExtent(CSnapPoint* pPort)
{
    // The end ports sit on the attached shapes: they stay out of the
    // connector's extent.
    return EndIndexOf(pPort) < 0;
}

void CConnector::OnBoundsChanged()
{
    // Anchored ends stay with their shapes, so the path is routed again and the ports follow it.
    // Otherwise the path stays as the change left it and the ports are only notified. A missing
    // property reads as 0, which means not anchored.
    if (ReadLongOr(PROPID_ANCHOR_ENDPOINTS, 0) != 0) {
        RoutePath();
        UpdateEndPorts();
    } else {
        PostAllPortsEvent(0, 0);
    }
    UpdateBounds(nullptr, TRUE);
}

// ---- Symbol operations ----

int CConnector::MovePort(CSnapPoint* pPort, int dx, int dy)
{
    // The symbol moves the port first, and its result is the one returned, whatever the path does
    // afterwards.
    const int nResult = CSymbolComponent::MovePort(pPort, dx, dy);
    CHeldVertexList vertices(m_pPath);
    if (vertices) {
        const int nEnd = EndIndexOf(pPort);
        // The source end is vertex 0 and the target end is the last one, index 3 in a path of 4.
        // The routing that follows brings an attached end back to its shape, so only a loose end
        // keeps the move.
        if (nEnd == SourceEnd)
            vertices->MoveVertexAndUpdate(0, dx, dy);
        else if (nEnd == TargetEnd)
            vertices->MoveVertexAndUpdate(vertices->GetVertexCount() - 1, dx, dy);
        RoutePath();
        UpdateEndPorts();
    }
    return nResult;
}

CConnectorFollowBatch::SStamp CConnector::FollowStamp()
{
    // The stamp gathers the attached ports, their positions, the owners' rectangles and the
    // connector's own. It starts zeroed, so an end that is not attached compares equal from one
    // stamp to the next.
    CConnectorFollowBatch::SStamp stamp = {};
    struct SEnd {
        CSnapPoint* pPort;
        void** ppPort;
        POINT* pAt;
        RECT* pOwner;
    } ends[] = {{GetAttachedSourcePort(), &stamp.pSource, &stamp.source, &stamp.sourceOwner},
                {GetAttachedTargetPort(), &stamp.pTarget, &stamp.target, &stamp.targetOwner}};
    for (const SEnd& end : ends) {
        *end.ppPort = end.pPort;
        if (!end.pPort)
            continue;
        *end.pAt = end.pPort->GetPosition();
        if (CComponent* pOwner = end.pPort->GetOwner())
            *end.pOwner = pOwner->GetBoundsRect();
    }
    stamp.own = GetBoundsRect();
    return stamp;
}

BOOL CConnector::FollowConnection(CConnection* pConnection)
{
    if (!IsOwnConnection(pConnection))
        return FALSE;
    CConnectorFollowBatch* pBatch = CConnectorFollowBatch::Current();
    // While a batch is active, a connector whose stamp has not changed since its last routing is
    // skipped. A connector with both shapes moved may be asked twice, and the second request is
    // then answered without work.
    if (pBatch && pBatch->IsRouted(this, FollowStamp()))
        return TRUE;
    RoutePath();
    UpdateEndPorts();
    UpdateBounds(nullptr, FALSE);
    // The stamp is taken again after routing because it includes the connector's own rectangle.
    // One taken before would no longer match once the route had changed that rectangle.
    if (pBatch)
        pBatch->NoteRouted(this, FollowStamp());
    return TRUE;
}

BOOL CConnector::CanConnect(CSnapPoint* pPort, CSnapPoint* pOther)
{
    // A connector may not be attached to itself, whichever of its ports are named.
    if (pPort && pOther && pPort->GetOwner() == this && pOther->GetOwner() == this)
        return FALSE;
    for (int nEnd : {SourceEnd, TargetEnd}) {
        CSnapPoint* pEnd = GetEndPort(nEnd);
        // An end accepts a connection only while it has none. The first end that matches decides;
        // a pair of ports that involves neither end is allowed.
        if (pEnd && (pEnd == pPort || pEnd == pOther)) {
            CConnectionList connections;
            GetConnectionsAtPort(nEnd, &connections);
            return connections.GetSize() == 0;
        }
    }
    return TRUE;
}

// ---- Labels ----

CLabelComponent* CConnector::CreateLabel(LPCSTR pszText, LONG nControlPoint, CDC* pDC)
{
    CLabelComponent* pLabel = CSymbolComponent::CreateLabel(pszText, nControlPoint, pDC);
    if (pLabel) {
        // This property makes GetLabelPosition place the label along the path. A label without it
        // is placed as on an ordinary symbol.
        const CLineOrientationProperties along(PROPID_LINE_ORIENTATION);
        pLabel->AddProperty(&along);
    }
    return pLabel;
}

void CConnector::GetLabelPosition(POINT* pOut, CComponent* pLabel)
{
    if (!pOut || !pLabel)
        return;
    CProperty* pFound = pLabel->FindProperty(PROPID_LINE_ORIENTATION, FALSE);
    const CLineOrientationProperties* pAlong = pFound && pFound->GetId() == PROPID_LINE_ORIENTATION
                                                   ? dynamic_cast<CLineOrientationProperties*>(pFound)
                                                   : nullptr;
    CLineComponent* pLine = GetPathLine();
    // Without the line property or a line there is no path to measure along, so the symbol's
    // placement applies.
    if (!pAlong || !pLine) {
        CSymbolComponent::GetLabelPosition(pOut, pLabel);
        return;
    }
    POINT at;
    int i = 0, j = 0;
    // Besides the point, this yields the two vertices of the segment it lies on. Their world
    // positions give the direction that the offset is measured from.
    pLine->GetPointAtPercent(&at, pAlong->GetPercentAlong(), &i, &j);
    POINT from, to;
    GetVertexWorld(&from, i);
    GetVertexWorld(&to, j);
    // The distance is measured to the left of the path's direction.
    const int nAngle = GetSegmentAngle(from.x, from.y, to.x, to.y);
    // The angle is in tenths of a degree and is converted to radians. With an angle of 0, theta is
    // about pi, its sine about 0 and its cosine about -1, so a distance of 10 changes y by -10 and
    // leaves x as it is.
    const float theta = static_cast<float>(1800 - nAngle) * 0.1f * (3.14159f / 180.0f);
    const float distance = static_cast<float>(pAlong->GetDistance());
    at.x += RoundHalfAwayFromZero(std::sin(theta) * distance);
    at.y += RoundHalfAwayFromZero(std::cos(theta) * distance);
    pFound = pLabel->FindProperty(PROPID_ORIENTATION, FALSE);
    if (const COrientationProperties* pOrientation =
            pFound && pFound->GetId() == PROPID_ORIENTATION ? dynamic_cast<COrientationProperties*>(pFound) : nullptr) {
        at.x += pOrientation->GetHorzSpacing();
        at.y += pOrientation->GetVertSpacing();
    }
    SIZE size;
    pLabel->GetBoundsInterface()->GetSize(&size);
    POINT anchor;
    // The anchor is found inside a rectangle of the label's size and subtracted, so that spot of
    // the label lands on the computed point. With the point at (100, 50) and an anchor of (20,
    // 10), the label's corner goes to (80, 40).
    GetRectAnchorPoint(&anchor, RECT{0, 0, size.cx, size.cy}, pAlong->GetAnchor());
    *pOut = POINT{at.x - anchor.x, at.y - anchor.y};
}

// ---- Connections ----

void CConnector::OnConnectionAdded(CConnection* pConnection)
{
    if (!IsOwnConnection(pConnection))
        return;
    CSnapPoint* pOwn = GetOwnEnd(pConnection);
    // An end port is disabled while it is attached, and OnConnectionRemoved enables it again.
    // Other ports keep their state.
    if (EndIndexOf(pOwn) >= 0)
        PutBool(pOwn, PROPID_PORT_ENABLED, 0);
    RoutePath();
    UpdateEndPorts();
}

// Only the port's state is changed. The path is not routed here, so it stays where the connection
// left it.
void CConnector::OnConnectionRemoved(CConnection* pConnection)
{
    CSnapPoint* pOwn = GetOwnEnd(pConnection);
    if (EndIndexOf(pOwn) >= 0)
        PutBool(pOwn, PROPID_PORT_ENABLED, 1);
}

void CConnector::OnPortsChanged()
{
    if (GetDefaultPort())
        EnableDefaultPort(GetPortCountDeep() == 0);
}

// ---- Connection events ----

bool CConnector::OnConnectionEvent(IEngineObject* pEvent)
{
    // Leaving the parent may release the parent's reference, which may be
    // the last one: the connector goes only once it is done with the event.
    const CRefPtr<CConnector> alive(this);
    return CSymbolComponent::OnConnectionEvent(pEvent);
}

int CDiagramRearranging::s_nDepth = 0;

// ---- Following a change of many symbols ----

CConnectorFollowBatch* CConnectorFollowBatch::s_pCurrent = nullptr;

// Batches nest like a stack: each remembers the one before it and puts it back when it ends, so
// they must end in the reverse order of their start. An inner batch has its own records and does
// not see what the outer one routed.
CConnectorFollowBatch::CConnectorFollowBatch() : m_pOuter(s_pCurrent) { s_pCurrent = this; }

CConnectorFollowBatch::~CConnectorFollowBatch() { s_pCurrent = m_pOuter; }

bool CConnectorFollowBatch::SStamp::operator==(const SStamp& o) const
{
    return pSource == o.pSource && pTarget == o.pTarget && source.x == o.source.x && source.y == o.source.y &&
           target.x == o.target.x && target.y == o.target.y && ::EqualRect(&sourceOwner, &o.sourceOwner) &&
           ::EqualRect(&targetOwner, &o.targetOwner) && ::EqualRect(&own, &o.own);
}

bool CConnectorFollowBatch::IsRouted(CConnector* pConnector, const SStamp& stamp) const
{
    const auto found = m_routed.find(pConnector);
    return found != m_routed.end() && found->second.second == stamp;
}

void CConnectorFollowBatch::NoteRouted(CConnector* pConnector, const SStamp& stamp)
{
    auto& entry = m_routed[pConnector];
    // The entry holds a reference for as long as the batch lasts. The connector's address is the
    // key, and without the reference a new connector could get the address of a destroyed one and
    // match its old stamp.
    if (!entry.first)
        entry.first = CRefPtr<CConnector>(pConnector);
    entry.second = stamp;
}

LONG CConnector::OnEndDetached(CConnection* pConnection)
{
    // Commands that move symbols within the diagram, or that remove the
    // connectors going with them themselves, keep the connector in place.
    if (CDiagramRearranging::IsActive() || !GoesWithEnd(pConnection))
        return 1;
    const CRefPtr<CConnector> alive(this);
    // The parent is held as well, since the removal may change m_pParent while the call on it is
    // still running. An answer of 0 tells that the connector has left, and 1 that it stays.
    const CRefPtr<CComponent> parent(m_pParent);
    parent->RemoveChild(this);
    return 0;
}

BOOL CConnector::GoesWithEnd(CConnection* pConnection)
{
    // A parent without references is being destroyed and takes its
    // children with it: holding it here would destroy it a second time.
    if (!IsOwnConnection(pConnection) || !m_pParent || m_pParent->GetRefCount() <= 0)
        return FALSE;
    // The search includes the parents, so a value on a group covers the connectors inside it.
    CProperty* pDelete = FindProperty(kPropDeleteWithEnd, TRUE);
    LONG value = 0;
    if (!pDelete || pDelete->GetId() != kPropDeleteWithEnd)
        return FALSE;
    pDelete->GetLongValue(&value);
    // Only the value 1 counts; another nonzero value, such as 2, keeps the connector in place.
    return value == 1;
}

// Finds the connectors that would leave with the given components, without removing anything. The
// results are appended to pGoing, and components already in the leaving list are not reported
// again.
void CConnector::CollectGoingWith(const std::vector<CComponent*>& leaving, std::vector<CConnector*>* pGoing)
{
    if (!pGoing)
        return;
    CFlatHashSet<CComponent*> gone;
    gone.reserve(leaving.size());
    for (CComponent* pComponent : leaving)
        gone.insert(pComponent);
    std::vector<CSymbolComponent*> pending;
    for (CComponent* pComponent : leaving)
        if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent))
            pending.push_back(pSymbol);
    // A symbol that leaves tells every connection of its own and of its
    // nested symbols; a connector that goes tells its own in turn.
    while (!pending.empty()) {
        // Found connectors join the pending ones. If A leaves and connector K goes with it, K's
        // own connections are examined next, so a connector attached to K can be found too.
        CSymbolComponent* pSymbol = pending.back();
        pending.pop_back();
        CConnectionList connections;
        pSymbol->CollectConnectionsDeep(&connections);
        for (int i = 0; i < connections.GetSize(); ++i) {
            CConnector* pFar = dynamic_cast<CConnector*>(pSymbol->FarSymbol(connections[i]));
            // The set of gone components admits each connector once. This prevents duplicates when
            // both ends leave, and it ends the loop when connectors are attached to each other in
            // a ring.
            if (!pFar || gone.count(pFar) || !pFar->GoesWithEnd(connections[i]))
                continue;
            gone.insert(pFar);
            pGoing->push_back(pFar);
            pending.push_back(pFar);
        }
    }
}

// ---- Storage ----

void CConnector::Serialize(CArchive& ar)
{
    SerializeClassSchemaWord(ar, kConnectorSchema);
    CSymbolComponent::Serialize(ar);
    if (ar.IsLoading()) {
        // Damaged data may leave out an end or the path.
        if (GetPortCount() < 2)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        // The path has no record of its own: it is stored as the first child and found again here.
        // This must follow the symbol's loading, which brings in the children.
        AdoptPathFromChild(&ar);
    }
}

void CConnector::AdoptPathFromChild(CArchive* pArchive)
{
    ReleasePath();
    CComponent* pFirst = GetChild(0);
    void* pAnswer = nullptr;
    if (pFirst && pFirst->QueryInterface(IID_IConnectorPath, &pAnswer) && pAnswer) {
        // The query hands out a borrowed pointer, so the member adds its own reference, which
        // ReleasePath gives back.
        m_pPath = static_cast<IConnectorPath*>(pAnswer);
        AddRefInterface(m_pPath);
        return;
    }
    // A plain line as the path becomes a straight path with its vertices and
    // properties; anything else cannot be a path.
    CLineComponent* pLine = dynamic_cast<CLineComponent*>(pFirst);
    if (!pLine) {
        if (pArchive)
            AfxThrowArchiveException(CArchiveException::badClass, pArchive->m_strFileName);
        return;
    }
    // The copy is made before the removal, because removing the plain line may destroy it. The
    // replacement goes back to index 0, where the path is expected.
    CStraightConnectorLine* pPath = new CStraightConnectorLine(*pLine);
    const CRefPtr<CStraightConnectorLine> held(pPath);
    RemoveChildAt(0);
    InsertChild(pPath, 0);
    m_pPath = pPath->GetConnectorPath();
    AddRefInterface(m_pPath);
}

// ---- IConnector ----

int CConnector::GetEnds(ISymbol** ppSource, ISymbol** ppTarget)
{
    // Counts the attached ends whose owner is a symbol, so the answer is 0, 1 or 2. Each pointer
    // handed out carries a reference that the caller must release. The output for a missing end is
    // not written, so the caller should set it beforehand; either output may be null.
    int nCount = 0;
    struct SEnd {
        CComponent* pOwner;
        ISymbol** ppOut;
    } ends[] = {{GetSourceComponent(), ppSource}, {GetTargetComponent(), ppTarget}};
    for (const SEnd& end : ends) {
        ISymbol* pSymbol = SymbolOf(end.pOwner);
        if (!pSymbol)
            continue;
        if (end.ppOut) {
            AddRefInterface(pSymbol);
            *end.ppOut = pSymbol;
        }
        ++nCount;
    }
    return nCount;
}

// The caller receives a reference of its own and must release it; a source that is not attached
// gives null.
ISymbol* CConnector::GetSource()
{
    ISymbol* pSymbol = SymbolOf(GetSourceComponent());
    AddRefInterface(pSymbol);
    return pSymbol;
}

ISymbol* CConnector::GetTarget()
{
    ISymbol* pSymbol = SymbolOf(GetTargetComponent());
    AddRefInterface(pSymbol);
    return pSymbol;
}

// ---- IVertexList, forwarded to the path ----

int CConnector::GetVertexCount()
{
    // Without a path, the forwarded calls answer a count of 0 or the point (0, 0), and the setters
    // do nothing.
    CHeldVertexList vertices(m_pPath);
    return vertices ? vertices->GetVertexCount() : 0;
}

int CConnector::GetVertices(CPointArray* pArray)
{
    CHeldVertexList vertices(m_pPath);
    return vertices ? vertices->GetVertices(pArray) : 0;
}

int CConnector::CopyVertices(POINT* pBuffer)
{
    CHeldVertexList vertices(m_pPath);
    return vertices ? vertices->CopyVertices(pBuffer) : 0;
}

int CConnector::SetVertices(const CPointArray* pArray)
{
    CHeldVertexList vertices(m_pPath);
    return vertices ? vertices->SetVertices(pArray) : 0;
}

// Only passes the points on. The end ports and the bounds are not refreshed here, unlike in
// InsertVertex and DeleteVertex.
void CConnector::SetVertexPoints(const POINT* pPoints, int nCount)
{
    CHeldVertexList vertices(m_pPath);
    if (vertices)
        vertices->SetVertexPoints(pPoints, nCount);
}

POINT* CConnector::GetVertexWorld(POINT* pOut, int nIndex)
{
    CHeldVertexList vertices(m_pPath);
    if (vertices)
        return vertices->GetVertexWorld(pOut, nIndex);
    *pOut = POINT{0, 0};
    return pOut;
}

POINT* CConnector::SetVertexWorld(POINT* pOut, int nIndex, POINT point)
{
    CHeldVertexList vertices(m_pPath);
    if (vertices)
        return vertices->SetVertexWorld(pOut, nIndex, point);
    *pOut = POINT{0, 0};
    return pOut;
}

void CConnector::AppendVertex(POINT point)
{
    CHeldVertexList vertices(m_pPath);
    if (vertices)
        vertices->AppendVertex(point);
}

void CConnector::InsertVertex(int nIndex, POINT point)
{
    CHeldVertexList vertices(m_pPath);
    if (!vertices)
        return;
    // The path is not routed after an insertion, so the new vertex stays where it was given; only
    // the end ports and the bounds are refreshed.
    vertices->InsertVertex(nIndex, point);
    UpdateEndPorts();
    UpdateBounds(nullptr, FALSE);
}

POINT* CConnector::DeleteVertex(POINT* pOut, int nIndex)
{
    CHeldVertexList vertices(m_pPath);
    if (!vertices) {
        *pOut = POINT{0, 0};
        return pOut;
    }
    vertices->DeleteVertex(pOut, nIndex);
    // The deleted vertex may have been the neighbour of an end, which changes how the path leaves
    // its shape, so the path is routed again. pOut already holds the answer of the deletion.
    RoutePath();
    UpdateEndPorts();
    UpdateBounds(nullptr, FALSE);
    return pOut;
}

int CConnector::MoveVertexAndUpdate(int nIndex, int dx, int dy)
{
    // The move and the adjustment are chosen as a pair: the constrained move goes with AdjustEnds
    // and the free one with AdjustEndsFree.
    return MoveVertexThenAdjust(nIndex, dx, dy, &IVertexList::MoveVertexAndUpdate, &IConnectorPath::AdjustEnds);
}

int CConnector::MoveVertexFreeAndUpdate(int nIndex, int dx, int dy)
{
    return MoveVertexThenAdjust(nIndex, dx, dy, &IVertexList::MoveVertexFreeAndUpdate, &IConnectorPath::AdjustEndsFree);
}

int CConnector::MoveVertexThenAdjust(int nIndex, int dx, int dy, int (IVertexList::*move)(int, int, int),
                                     bool (IConnectorPath::*adjust)(int, CSnapPoint*, CSnapPoint*))
{
    CHeldVertexList vertices(m_pPath);
    if (!vertices)
        return VERTEXMOVE_REFUSED;
    // A refused move returns at once, before the ends, the ports or the bounds are touched.
    const int nResult = (vertices.Get()->*move)(nIndex, dx, dy);
    if (nResult == VERTEXMOVE_REFUSED)
        return nResult;
    // The end ports follow only when the adjustment answers true, but the bounds are refreshed in
    // either case, since the moved vertex alone can change them.
    if ((m_pPath->*adjust)(nIndex, GetAttachedSourcePort(), GetAttachedTargetPort()))
        UpdateEndPorts();
    UpdateBounds(nullptr, FALSE);
    return nResult;
}

int CConnector::MoveVertexThenRoute(int nIndex, int nResult)
{
    if (nResult == VERTEXMOVE_REFUSED)
        return nResult;
    // Only the vertex next to an end changes where that end leaves its shape.
    const int n = GetVertexCount();
    // In a path of 5 vertices, moving vertex 1 or 3 routes it again and moving vertex 2 does not.
    // With 2 vertices, each is the neighbour of the other end, so both moves route.
    if (n >= 2 && (nIndex == 1 || nIndex == n - 2))
        RoutePath();
    UpdateEndPorts();
    return nResult;
}

int CConnector::MoveVertex(int nIndex, int dx, int dy)
{
    CHeldVertexList vertices(m_pPath);
    if (!vertices)
        return VERTEXMOVE_REFUSED;
    // The move runs first, as an argument, and its result decides whether anything follows. Unlike
    // MoveVertexAndUpdate, this does not refresh the bounds, which is left to the caller.
    return MoveVertexThenRoute(nIndex, vertices->MoveVertex(nIndex, dx, dy));
}

int CConnector::MoveVertexFree(int nIndex, int dx, int dy)
{
    CHeldVertexList vertices(m_pPath);
    if (!vertices)
        return VERTEXMOVE_REFUSED;
    return MoveVertexThenRoute(nIndex, vertices->MoveVertexFree(nIndex, dx, dy));
}
