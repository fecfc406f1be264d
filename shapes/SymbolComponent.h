// CSymbolComponent: the composite drawable of the diagram. Its children are
// drawn, hit, moved and scaled as one object; its ports are where connectors
// and other symbols attach; it keeps the connections made at its ports and
// the labels that travel with it. Labels are not children: each one sits in
// the parent's child list right behind the symbol, and the symbol keeps a
// second reference in its label list.
#pragma once

#include <memory>

#include "model/Component.h"
#include "model/IConnectionListener.h"
#include "model/ISymbol.h"
#include "model/ISymbolConnections.h"
#include "model/ListOnDemand.h"
#include "model/ObjectList.h"
#include "model/Outline.h"
#include "shapes/ComponentRegistration.h"

class CConnection;
class CDC;
class CLabelComponent;
class CPointerMap;
class CSnapPoint;
class CSymbolSnapPoint;

typedef CObjectList<CSnapPoint*> CPortList;
typedef CObjectList<CConnection*> CConnectionList;

class CSymbolComponent : public CComponent,
                         public IConnectionListener,
                         public TInterfacePair<ISymbol>,
                         public ISymbolConnections {
    DECLARE_SERIAL(CSymbolComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CSymbolComponent)
public:
    CSymbolComponent();
    // Copies of the source's children, ports, labels and default port; a
    // copy starts unconnected.
    CSymbolComponent(const CSymbolComponent& other);
    CSymbolComponent& operator=(const CSymbolComponent&) = delete;
    ~CSymbolComponent() override;

    // The component as a symbol, or null, asked of its run-time class: a big
    // move asks it of every child of every symbol several times over, and a
    // dynamic_cast that fails costs several times as much.
    static CSymbolComponent* FromComponent(CComponent* pComponent)
    {
        return pComponent && pComponent->IsKindOf(RUNTIME_CLASS(CSymbolComponent))
                   ? static_cast<CSymbolComponent*>(pComponent)
                   : nullptr;
    }

    void Serialize(CArchive& ar) override;

    // The connection listener and the symbol interface first, then what a
    // component answers.
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    LONG AddRef() override;
    LONG Release() override;
    IConnectionListener* GetConnectionListener() { return this; }
    ISymbol* GetSymbolInterface() { return this; }

    // ---- CComponent operations ----
    CComponent* Clone() const override;
    BOOL IsClosedShape() override;
    void MakeChildUnselectable(CComponent* pChild) override;
    void Scale(float sx, float sy, float cx, float cy) override;
    using CComponent::CollectCarried;
    int CollectCarried(CComponentList* pList, CComponentSet* pListed) override;
    void DrawShape(CDC* pDC) override;
    // The symbol draws nothing itself but its ports, which choose their own
    // pen; a class whose DrawShape draws more answers what that reads.
    unsigned DrawingStateUsed() override;
    COutline* GetBounds(COutline* pOut) override;
    COutline* UpdateBounds(COutline* pOut, BOOL bNotifyParent) override;
    COutline* RecalcBounds() override;
    COutline* GetFrameOutline() override;
    void OnAttach(CComponent* pNewParent) override;
    void OnDetach(CComponent* pOldParent) override;
    // The bounds, then a moved-end event on every port, nested ones too.
    void OnBoundsChanged() override;
    // Inside a container that is not a symbol only the connections to the
    // container's other children are kept.
    void AcceptsChild(CComponent* pContainer) override;
    // As for any component; the frame outline first keeps its own copy, as
    // the outline no longer matches it.
    void OnChildBoundsChanged(CComponent* pChild) override;

    // ---- The symbol's own operations, in table order ----
    virtual int MovePort(CSnapPoint* pPort, int dx, int dy);
    virtual CSnapPoint* FindNearestPort(POINT point, int nTolerance);
    virtual CSymbolSnapPoint* CreateDefaultPort();
    // Moves the symbol so that its end of the listed connection meets the
    // other end.
    virtual BOOL FollowConnection(CConnection* pConnection);
    // Every symbol reachable through connections, nested ones included, that
    // the list does not hold yet is appended and asked in turn.
    virtual void CollectConnectedSymbols(CComponentList* pList);
    // The same with a set that holds what the list holds and keeps up with
    // it, for a caller that collects for thousands of symbols.
    void CollectConnectedSymbols(CComponentList* pList, CComponentSet* pListed);
    // Every connection not in the list yet is appended; the far symbols that
    // follow their end are asked in turn.
    virtual void CollectFollowingConnections(CConnectionList* pList);
    // The same with a set that holds what the list holds and keeps up with
    // it, for a caller that collects for thousands of symbols.
    void CollectFollowingConnections(CConnectionList* pList, std::unordered_set<CConnection*>* pListed);
    virtual BOOL CanConnect(CSnapPoint* pPort, CSnapPoint* pOther);
    // A new record from port A to port B, listed here and by B's owner; null
    // for one port twice, a pair connected in that order already, or a port
    // that refuses the other.
    virtual CConnection* Connect(CSnapPoint* pPortA, CSnapPoint* pPortB);
    // Removes every own connection whose far end belongs directly to the
    // component.
    virtual void DisconnectFrom(CComponent* pComponent);
    // Both ends forget the record, which lets go of its ends.
    virtual void RemoveConnection(CConnection* pConnection);
    virtual void Disconnect(CSnapPoint* pPortA, CSnapPoint* pPortB);
    // Adds a record that one of this symbol's ports ends, or else one of the
    // nested symbols' ports, with a reference.
    virtual BOOL AddConnection(CConnection* pConnection);
    // Drops the record from the own list, or a nested symbol's, without
    // telling anyone.
    virtual BOOL ForgetConnection(CConnection* pConnection);
    virtual BOOL AddConnectionAtOtherEnd(CConnection* pConnection);
    virtual BOOL ForgetConnectionAtOtherEnd(CConnection* pConnection);
    // CreateLabel at the centre (control point 8).
    virtual CLabelComponent* AddLabel(LPCSTR pszText, CDC* pDC);
    // A new label with the text, measured and named with the DC (a memory DC
    // compatible with the screen without one), listed here and placed at the
    // control point; null, leaving nothing behind, when it cannot be made.
    virtual CLabelComponent* CreateLabel(LPCSTR pszText, LONG nControlPoint, CDC* pDC);
    virtual void GetLabelPosition(POINT* pOut, CComponent* pLabel);
    virtual void RefreshIndexEntry(void* pIgnored);
    virtual void OnConnectionAdded(CConnection* pConnection);
    virtual void OnConnectionRemoved(CConnection* pConnection);
    virtual void OnPortsChanged();

    // ---- IGraphic and IBounds: the ports move with the children ----
    void Draw(CDC* pDC) override;
    POINT* SetPosition(POINT* pOut, int x, int y) override;

    // ---- Not virtual ----
    // Places the default port at (0, 0) with its ring and names the symbol.
    void Create();

    // Ports: the own ones in list order, then those of each child symbol in
    // child order, recursively. The default port has no number.
    int GetPortCountDeep();
    CSnapPoint* GetPortDeep(int nIndex);
    void CollectPortsDeep(CPortList* pList);
    int GetPortCount() const { return m_ports.GetSize(); }
    CSnapPoint* GetPort(int nIndex);
    BOOL AddPort(CSnapPoint* pPort);
    BOOL RemovePort(int nIndex);
    // Moves one of the own ports to that place in the port list (the end
    // when past it); FALSE when it is not an own port.
    BOOL MovePortTo(CSnapPoint* pPort, int nIndex);
    void RemoveAllPorts();
    CSymbolSnapPoint* GetDefaultPort() const { return m_pDefaultPort; }
    void EnableDefaultPort(BOOL bEnable);
    void SetPortsVisible(BOOL bVisible);

    // Labels.
    int GetLabelCount() const { return m_labels.GetSize(); }
    CComponent* GetLabel(int nIndex);
    BOOL AttachLabel(CComponent* pLabel);
    BOOL DetachLabel(CComponent* pLabel);
    BOOL RemoveLabelAt(int nIndex);
    void RemoveAllLabels();
    // Whether the listed label stands at an anchor point of this symbol's
    // frame: then every recalculation of the symbol's bounds places it anew,
    // and a move of the symbol moves it too.
    bool PlacesLabelAtAnchor(CComponent* pLabel);

    // Connections.
    int GetConnectionCount() const { return m_connections.GetSize(); }
    CConnection* GetConnection(int nIndex);
    // The record from port A to port B (in that order), here or in a nested
    // symbol.
    CConnection* FindConnectionDeep(CSnapPoint* pPortA, CSnapPoint* pPortB);
    // Every connection, nested ones included, with the port at either end.
    void GetConnectionsAt(CSnapPoint* pPort, CConnectionList* pList);
    // The first of those, without listing them all.
    CConnection* GetFirstConnectionAt(CSnapPoint* pPort);
    // Every own connection whose far end belongs directly to the component.
    void CollectConnectionsTo(CComponent* pComponent, CConnectionList* pList);
    // Removes each connection, nested ones included, whose far end does not
    // belong directly to a listed component; answers how many went.
    int KeepConnectionsTo(CComponentList* pComponents);
    void RegisterConnectionsAtOtherEnds();
    void ForgetConnectionsAtOtherEnds();
    // Drops the queued events of every connection, nested ones included.
    void ClearConnectionEvents();
    // The end owned by this symbol or one of its descendants, and the other.
    CSnapPoint* GetOwnEnd(CConnection* pConnection);
    CSnapPoint* GetOtherEnd(CConnection* pConnection);
    // The symbol that owns the other end, or null.
    CSymbolComponent* FarSymbol(CConnection* pConnection);
    // Both ends forget every own connection, the last first.
    void RemoveAllConnections();
    // Every connection of the symbol and of its nested symbols hears that
    // its end here moved, and the far ends react as after a move: a symbol
    // that follows comes along, a connection whose ends no longer meet goes.
    void UpdateConnections();

    void DrawPorts(CDC* pDC);

    // ---- Connection events ----
    bool OnConnectionEvent(IEngineObject* pEvent) override;
    LONG OnEndMoved(CConnection* pConnection) override;
    LONG OnEndDetached(CConnection* pConnection) override;
    // Queues an event of that kind (0 moved, 1 left the diagram) for the port
    // on every own connection at it; false when none took it.
    BOOL PostPortEvent(CSnapPoint* pPort, LONG nKind, DWORD nPriority);
    // Own ports, the default port, then the nested symbols' ports.
    int PostAllPortsEvent(LONG nKind, DWORD nPriority);
    void CollectConnectionsDeep(CConnectionList* pList);
    // ---- ISymbolConnections, for the map of a move ----
    void CollectSymbolConnections(CObjectList<CConnection*>* pList) override { CollectConnectionsDeep(pList); }
    ISnapPoint* GetOwnConnectionEnd(CConnection* pConnection) override;
    // Delivers the queued events across the connection graph, so that the
    // symbols that follow a moved end move too.
    void PropagateConnectionEvents(CPointerMap* pMap);
    // The same walk as the diagram's moves and rotations ask for it: with one
    // map shared by the whole operation, each connection is handled once.
    void CollectConnectionGraph(CPointerMap* pMap) { PropagateConnectionEvents(pMap); }

    // ---- ISymbol ----
    using CComponent::GetId;
    int GetId() override { return CComponent::GetId(); }
    IConnector* FindConnectedConnector(int nId) override;
    int GetConnectorCount() override;
    int GetOutgoingCount() override;
    int GetIncomingCount() override;
    int EnumConnectors(ICollector<IConnector>* pCollector) override;
    int EnumOutgoing(ICollector<IConnector>* pCollector) override;
    int EnumIncoming(ICollector<IConnector>* pCollector) override;
    ISymbol* GetOtherSymbol(IConnector* pConnector) override;
    int EnumNeighbours(ICollector<ISymbol>* pCollector) override;
    int EnumSuccessors(ICollector<ISymbol>* pCollector) override;
    int EnumPredecessors(ICollector<ISymbol>* pCollector) override;
    int CollectReachable(ICollector<ISymbol>* pCollector) override;
    int CollectDownstream(ICollector<ISymbol>* pCollector) override;
    int CollectUpstream(ICollector<ISymbol>* pCollector) override;

protected:
    // Whether the port counts in the symbol's extent; a port left out is
    // still brought up to date.
    virtual BOOL IsPortInExtent(CSnapPoint*) { return TRUE; }
    // IBounds::Offset and IGraphic::Offset.
    POINT* OffsetBounds(POINT* pOut, int dx, int dy) override;
    POINT* OffsetGraphic(POINT* pOut, int dx, int dy) override;

private:
    enum class ConnectorSide { Any, Source, Target };
    // The connectors attached to this symbol, of one side, in the order of
    // the connections; and the symbols across them.
    int EnumConnectorsAt(ConnectorSide side, ICollector<IConnector>* pCollector);
    int EnumSymbolsAcross(ConnectorSide side, ICollector<ISymbol>* pCollector);
    int CollectAcross(ConnectorSide side, ICollector<ISymbol>* pCollector);
    // The nested symbol (or this one) whose own list holds the record.
    CSymbolComponent* FindListingSymbol(CConnection* pConnection);
    static BOOL IsPortEnabled(CComponent* pPort);
    void ReleaseDefaultPort();
    void ListLabel(CComponent* pLabel);
    // The owner member of a listed label, when it is a label.
    void SetLabelOwner(CComponent* pLabel, CSymbolComponent* pOwner);
    template <class FMove>
    void MoveChildrenAndPorts(FMove move);

    CPortList m_ports;
    CSymbolSnapPoint* m_pDefaultPort = nullptr;
    CConnectionList m_connections;
    // Few symbols have labels.
    TListOnDemand<CComponent*> m_labels;
    // The outline of the children and ports alone. Most symbols have no
    // labels, and their outline is that very outline: it is kept apart only
    // while the outline holds more (the labels, or a child's bounds noted
    // since the last recalculation).
    std::unique_ptr<COutline> m_pFrameOutline;
    COutline& FrameOutline() { return m_pFrameOutline ? *m_pFrameOutline : m_outline; }
    // The frame outline that the next recalculation builds: apart from the
    // outline when labels are added to it, else the outline itself.
    COutline& FrameOutlineToBuild();
    // Gives the frame outline its own copy before the outline changes alone.
    void KeepFrameOutlineApart();
};
