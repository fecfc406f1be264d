// Commands that join ports: a connector drawn between two ports along a
// path, and a port of a symbol dragged to a new place and onto another port.
#pragma once

#include <vector>

#include "document/CommandTypes.h"
#include "document/DiagramCommand.h"
#include "document/GeometrySnapshotMap.h"
#include "document/PortJoins.h"
#include "model/RefPtr.h"

class CConnector;
class CSnapPoint;

// Its component is the connector: given by the creator, or created by the
// first execution and kept by the command from then on, so that an undo
// takes the very connector out of the diagram and a redo brings it back.
class CConnectCommand : public CDiagramCommand {
public:
    explicit CConnectCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) {}

    int GetTypeID() override { return CMDTYPE_CONNECT; }
    // Creates the connector when the command holds none, lays its path
    // along the points, attaches its ends to the ports, routes it and puts
    // it into the diagram. Always 1.
    [[nodiscard]] int Execute() override;
    // With exactly one component, the deletion of that connector.
    CDiagramCommand* CreateInverse() override;
    // The components, then the symbols that own the two ports.
    void AppendComponentsTo(CComponentList* pList) override;
    virtual CDiagramCommand* Clone();
    // A new connector along the points, its path ends styled; it becomes
    // the command's component.
    virtual CConnector* CreateConnector();

    // The points are copied.
    void SetPoints(const POINT* pPoints, int nCount);
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    const POINT* GetPoints() const { return m_points.data(); }
    // Each releases the port held before and holds the new one.
    void SetSourcePort(CSnapPoint* pPort) { m_sourcePort = CRefPtr<CSnapPoint>(pPort); }
    void SetTargetPort(CSnapPoint* pPort) { m_targetPort = CRefPtr<CSnapPoint>(pPort); }
    CSnapPoint* GetSourcePort() const { return m_sourcePort.Get(); }
    CSnapPoint* GetTargetPort() const { return m_targetPort.Get(); }
    // Line-end numbers for the path's two ends; 0 draws none.
    void SetSourceEndStyle(int nStyle) { m_nSourceEndStyle = nStyle; }
    void SetTargetEndStyle(int nStyle) { m_nTargetEndStyle = nStyle; }
    int GetSourceEndStyle() const { return m_nSourceEndStyle; }
    int GetTargetEndStyle() const { return m_nTargetEndStyle; }

private:
    std::vector<POINT> m_points;
    CRefPtr<CSnapPoint> m_sourcePort;
    CRefPtr<CSnapPoint> m_targetPort;
    int m_nSourceEndStyle = 0;
    int m_nTargetEndStyle = 0;
};

// Its one component is the port being moved. The undo takes apart the join
// to the target that the execution made, moves the port back and joins it
// again to the ports it was joined to before; the port, the target and the
// target's symbol get back their geometry and enabled flags as they were.
class CConnectPortCommand : public CDiagramCommand {
public:
    explicit CConnectPortCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver)
    {
        SetNotifyCode(NOTIFY_GEOMETRY_CHANGED);
    }

    int GetTypeID() override { return CMDTYPE_CONNECT_PORT; }
    // Moves the port by the offset through its symbol and joins it to the
    // target port. 0 without exactly one component, for a port that belongs
    // to no symbol or when the symbol refuses the move; fires in every case.
    [[nodiscard]] int Execute() override;
    [[nodiscard]] int Undo() override;
    // The symbol of the moved port and the symbol of the target port.
    void AppendComponentsTo(CComponentList* pList) override;
    virtual CDiagramCommand* Clone();

    void SetOffset(int dx, int dy)
    {
        m_dx = dx;
        m_dy = dy;
    }
    int GetDX() const { return m_dx; }
    int GetDY() const { return m_dy; }
    // The port under the pointer at the end of the drag, held.
    void SetTargetPort(CSnapPoint* pPort) { m_targetPort = CRefPtr<CSnapPoint>(pPort); }
    CSnapPoint* GetTargetPort() const { return m_targetPort.Get(); }

private:
    // The moved port, when the command holds exactly one.
    CSnapPoint* GetMovedPort();
    // Tells the listeners that the symbols of both ports changed.
    void FirePortChange();

    int m_dx = 0;
    int m_dy = 0;
    CRefPtr<CSnapPoint> m_targetPort;
    // The record the last execution made between the port and the target,
    // null when they were joined already.
    CRefPtr<CConnection> m_madeJoin;
    // The target and the symbol owning it (when that is not the moved
    // port's) before the last execution: a symbol that follows its
    // connections, a connector above all, moves or reroutes on the join.
    CPortState m_targetBefore;
    CGeometrySnapshotMap m_targetOwnerBefore{true};
    // The moved port's connections before the last execution, as the ends
    // of each record in its order, each held: moving the port takes apart
    // the ones whose far symbol does not follow.
    CPortJoinList m_keptJoins;
    CPortState m_portBefore;
};
