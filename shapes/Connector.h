// CConnector: the link of a diagram, a symbol whose two own ports are its
// ends (port 0 the source end, port 1 the target end) and whose only shape
// child is its path line. Each end port takes at most one connection to a
// port of another symbol; whenever an end or an attached symbol moves, the
// connector routes its path between the attached ports again and puts its
// end ports on the path ends. It does not move as a whole to follow a
// symbol. Other code reads its ends through IConnector, and edits the
// path's vertices through the connector's own vertex list, which forwards
// to the path.
#pragma once

#include <vector>

#include "model/IConnector.h"
#include "shapes/ConnectorFollowBatch.h"
#include "shapes/IConnectorPath.h"
#include "shapes/IVertexList.h"
#include "shapes/PointArray.h"
#include "shapes/SymbolComponent.h"

class CLineComponent;

class CConnector : public CSymbolComponent, public TInterfacePair<IConnector>, public TInterfacePair<IVertexList> {
    DECLARE_SERIAL(CConnector)
    DECLARE_COMPONENT_DESCRIPTORS(CConnector)
public:
    enum { SourceEnd = 0, TargetEnd = 1 };

    // Two hidden end ports, FollowConnection and AnchorEndpoints on, Link
    // spacing 4, and no path yet.
    CConnector();
    // A copy of the connector's path, ends and labels, unconnected.
    CConnector(const CConnector& other);
    CConnector& operator=(const CConnector&) = delete;
    ~CConnector() override;

    void Serialize(CArchive& ar) override;

    // IConnector, ISymbol and the vertex list first, then the symbol's.
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    LONG AddRef() override;
    LONG Release() override;
    IConnector* GetConnectorInterface() { return this; }
    IVertexList* GetVertexListInterface() { return this; }

    // ---- CComponent operations ----
    CComponent* Clone() const override;
    BOOL IsClosedShape() override { return FALSE; }
    // The list is ignored: FollowConnection and AnchorEndpoints are set on.
    void SetProperties(CPropertyValueList* pValues) override;
    // The snapshot keeps the path's vertices as well.
    CGeometrySnapshot* SaveGeometry() override;
    BOOL RestoreGeometry(CGeometrySnapshot* pSnapshot) override;
    // The path line's handles and answers.
    void GetHandles(CPointVector& points, int nKind) override;
    BOOL HasVertices() override;
    BOOL CanDeleteVertex() override;
    // Unlocked unless the layer's lock bit is set.
    BOOL IsLayerUnlocked() override;
    // The outline as the last recalculation left it.
    COutline* GetBounds(COutline* pOut) override;
    // As a symbol's, but the end ports add nothing to the extent: it is that
    // of the path and the labels.
    // With AnchorEndpoints the path is routed again between the attached
    // ports; without, every port posts a moved end, so that the attached
    // symbols follow or let go.
    void OnBoundsChanged() override;

    // ---- Symbol operations ----
    // The port moves, and the path end on it with it; then the path is
    // routed again.
    int MovePort(CSnapPoint* pPort, int dx, int dy) override;
    // Routes the path again instead of moving.
    BOOL FollowConnection(CConnection* pConnection) override;
    // Never between two of its own ports; an end port only while it has no
    // connection.
    BOOL CanConnect(CSnapPoint* pPort, CSnapPoint* pOther) override;
    // The symbol's label, placed along the path (a Line Orientation group).
    CLabelComponent* CreateLabel(LPCSTR pszText, LONG nControlPoint, CDC* pDC) override;
    // A label with a Line Orientation group sits at its share of the path's
    // length, its distance off the path to the left of the path's direction.
    void GetLabelPosition(POINT* pOut, CComponent* pLabel) override;
    // A connected end port is disabled while the connection lasts.
    void OnConnectionAdded(CConnection* pConnection) override;
    void OnConnectionRemoved(CConnection* pConnection) override;
    // The default port is enabled only while the connector has no ports.
    void OnPortsChanged() override;

    // ---- Connection events ----
    // The connector stays alive until it has handled the event, even when
    // the event makes it leave its parent.
    bool OnConnectionEvent(IEngineObject* pEvent) override;
    // With property 100 at 1 on the connector or a parent, the connector
    // leaves its parent when an attached symbol leaves the diagram.
    LONG OnEndDetached(CConnection* pConnection) override;
    // Whether the connector leaves its parent when the symbol at the other
    // end of its connection leaves the diagram (the rule above).
    BOOL GoesWithEnd(CConnection* pConnection);
    // Every connector that goes along when the given components leave the
    // diagram, the connectors that go with those included, each once and
    // none of the given ones, in the order found. A command that removes
    // components asks first and removes these itself, so that its undo
    // brings them back.
    static void CollectGoingWith(const std::vector<CComponent*>& leaving, std::vector<CConnector*>* pGoing);

    // ---- The connector's own operations, in table order ----
    virtual CConnection* ConnectSource(CSnapPoint* pPort);
    virtual CConnection* ConnectTarget(CSnapPoint* pPort);
    virtual void DisconnectSource();
    virtual void DisconnectTarget();
    // Replaces the path: the old line leaves the children, the new one
    // becomes child 0. 0 for null, else the insertion's result.
    virtual BOOL SetPath(IConnectorPath* pPath);
    // Each end port goes to its attached port, or else to its path end.
    virtual void UpdateEndPorts();
    // The path runs again between the attached ports.
    virtual void RoutePath();

    // ---- Creation; each answers whether the type name was found ----
    // A straight path through the points (or the present path given them),
    // connected at the given ports, with end ports that cannot be selected.
    BOOL Create(const CPointArray* pPoints, CSnapPoint* pSource, CSnapPoint* pTarget);
    // The same from a point buffer, the end ports' Edit groups left alone.
    BOOL CreatePath(const POINT* pPoints, int nCount, CSnapPoint* pSource, CSnapPoint* pTarget);
    // A path from the source port's position to the target port's ((0, 0)
    // for a missing port).
    BOOL CreateBetween(CSnapPoint* pSource, CSnapPoint* pTarget);
    // The same with a dynamic path.
    BOOL CreateDynamic(CSnapPoint* pSource, CSnapPoint* pTarget);

    // ---- Ends and path ----
    CSnapPoint* GetEndPort(int nEnd) { return GetPort(nEnd); }
    // The connections at the end port of that index.
    void GetConnectionsAtPort(int nPort, CConnectionList* pList);
    // The far end of the first connection at an end port, and its owner.
    CSnapPoint* GetAttachedSourcePort() { return GetAttachedPort(SourceEnd); }
    CSnapPoint* GetAttachedTargetPort() { return GetAttachedPort(TargetEnd); }
    CComponent* GetSourceComponent();
    CComponent* GetTargetComponent();
    IConnectorPath* GetPath() const { return m_pPath; }
    // The first child that is a line, or null.
    CLineComponent* GetPathLine();

    // ---- IConnector ----
    using CComponent::GetId;
    int GetId() override { return CComponent::GetId(); }
    int GetEnds(ISymbol** ppSource, ISymbol** ppTarget) override;
    ISymbol* GetSource() override;
    ISymbol* GetTarget() override;
    int ReservedSlot() override { return 0; }

    // ---- IVertexList, forwarded to the path ----
    // Without a path the getters answer 0 or (0, 0), the setters do nothing
    // and the moves answer 3 (refused).
    int GetVertexCount() override;
    int GetVertices(CPointArray* pArray) override;
    int CopyVertices(POINT* pBuffer) override;
    int SetVertices(const CPointArray* pArray) override;
    void SetVertexPoints(const POINT* pPoints, int nCount) override;
    POINT* GetVertexWorld(POINT* pOut, int nIndex) override;
    POINT* SetVertexWorld(POINT* pOut, int nIndex, POINT point) override;
    void AppendVertex(POINT point) override;
    void InsertVertex(int nIndex, POINT point) override;
    POINT* DeleteVertex(POINT* pOut, int nIndex) override;
    int MoveVertexAndUpdate(int nIndex, int dx, int dy) override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    int MoveVertexFreeAndUpdate(int nIndex, int dx, int dy) override;
    int MoveVertexFree(int nIndex, int dx, int dy) override;

protected:
    BOOL IsPortInExtent(CSnapPoint* pPort) override;

private:
    CSnapPoint* GetAttachedPort(int nEnd);
    // What a route depends on, for a batch that routes each connector once.
    CConnectorFollowBatch::SStamp FollowStamp();
    BOOL IsOwnConnection(CConnection* pConnection);
    // Which end port the port is: SourceEnd, TargetEnd or -1.
    int EndIndexOf(CSnapPoint* pPort);
    void AddEndPort();
    void ReleasePath();
    // Takes the path from child 0 after loading or copying; a plain line
    // there becomes a straight path.
    void AdoptPathFromChild(CArchive* pArchive);
    // The moves that re-route after a move of the vertex next to an end.
    int MoveVertexThenRoute(int nIndex, int nResult);
    // The moves that let the path put its ends back after the move.
    int MoveVertexThenAdjust(int nIndex, int dx, int dy, int (IVertexList::*move)(int, int, int),
                             bool (IConnectorPath::*adjust)(int, CSnapPoint*, CSnapPoint*));
    // Connects, puts the end ports at the origin (unselectable when asked),
    // routes and names the connector: what every creation ends with.
    BOOL FinishCreate(CSnapPoint* pSource, CSnapPoint* pTarget, bool bUnselectableEnds);
    void DisconnectEnd(int nEnd);
    // The end port's Edit group: the defaults, but not selectable.
    void MakeEndPortsUnselectable();

    IConnectorPath* m_pPath = nullptr; // one reference held
};
