#include "editing/MoveTool.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "document/ConnectCommands.h"
#include "document/DiagramModel.h"
#include "document/GeometryCommands.h"
#include "document/MacroCommand.h"
#include "editing/DiagramController.h"
#include "editing/GesturePorts.h"
#include "editing/DiagramRecords.h"
#include "editing/DiagramViewport.h"
#include "editing/EditPermissions.h"
#include "editing/FormatDialogs.h"
#include "editing/PortFinder.h"
#include "editing/StatusReports.h"
#include "editing/ViewportOptions.h"
#include "model/BoolProperty.h"
#include "model/Geometry.h"
#include "model/GeometrySnapshot.h"
#include "model/ISnapPoint.h"
#include "model/Outline.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/Connector.h"
#include "shapes/CurveComponent.h"
#include "shapes/LabelComponent.h"
#include "shapes/LineComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TextComponent.h"

namespace {

// Whether the port is joined to anything, nested symbols' records included.
BOOL HasConnections(CSnapPoint* pPort)
{
    CSymbolComponent* pOwner = dynamic_cast<CSymbolComponent*>(pPort->GetOwner());
    if (!pOwner)
        return FALSE;
    CConnectionList connections;
    pOwner->GetConnectionsAt(pPort, &connections);
    return connections.GetSize() > 0;
}

// Whether the port belongs to a listed component or to one of its
// descendants.
BOOL IsPortOfListed(CSnapPoint* pPort, CComponentList* pList)
{
    for (CComponent* p = pPort->GetOwner(); p; p = p->GetParent()) {
        if (pList->IndexOf(p) >= 0)
            return TRUE;
    }
    return FALSE;
}

// Joins a free end of a connector that stands in the diagram already to a
// port. Its undo takes the join apart and gives the connector back its
// geometry, so that the connector stays where it was; the connect command of
// a drawn connector deletes its connector on undo instead.
class CJoinConnectorEndCommand : public CConnectCommand {
public:
    CJoinConnectorEndCommand(IDiagramModel* pReceiver, CConnector* pConnector, int nEnd, CSnapPoint* pPort)
        : CConnectCommand(pReceiver), m_nEnd(nEnd)
    {
        AddComponent(pConnector);
        if (nEnd == CConnector::SourceEnd)
            SetSourcePort(pPort);
        else
            SetTargetPort(pPort);
    }

    int Execute() override
    {
        CConnector* pConnector = GetConnector();
        if (!pConnector)
            return 0;
        // Taken before every execution: a redo starts from the same place.
        m_pBefore.reset(pConnector->SaveGeometry());
        // Joining also moves the end's port onto the other port and turns
        // it off; the undo puts the port back as it was.
        m_endBefore.Save(pConnector->GetEndPort(m_nEnd));
        return CConnectCommand::Execute();
    }

    int Undo() override
    {
        CConnector* pConnector = GetConnector();
        if (!pConnector)
            return 0;
        if (m_nEnd == CConnector::SourceEnd)
            pConnector->DisconnectSource();
        else
            pConnector->DisconnectTarget();
        if (m_pBefore)
            pConnector->RestoreGeometry(m_pBefore.get());
        m_endBefore.Restore(pConnector->GetEndPort(m_nEnd));
        pConnector->UpdateBounds(nullptr, FALSE);
        FireChange(CChangeRecord::PropertiesChanged);
        return 1;
    }

    CDiagramCommand* CreateInverse() override { return nullptr; }

private:
    CConnector* GetConnector()
    {
        return GetComponentCount() == 1 ? dynamic_cast<CConnector*>((*GetComponents())[0]) : nullptr;
    }

    int m_nEnd;
    std::unique_ptr<CGeometrySnapshot> m_pBefore;
    CPortState m_endBefore;
};

} // namespace

void CMoveTool::MakeMoveTrackers()
{
    m_controller.ClearTrackingCopies();
    CGestureState& gesture = m_controller.m_gesture;
    // What the move takes: the work list and what it carries.
    CComponentList dragged;
    std::unordered_map<CComponent*, int> index;
    for (int i = 0; i < gesture.m_workList.GetSize(); ++i)
        if (gesture.m_workList[i] && index.emplace(gesture.m_workList[i], dragged.GetSize()).second)
            dragged.Add(gesture.m_workList[i]);
    AddCarried(&dragged);
    const int nCount = dragged.GetSize();
    for (int i = 0; i < nCount; ++i)
        index.emplace(dragged[i], i);
    // The dragged component that is or holds the component, or -1.
    auto draggedIndex = [&](CComponent* pComponent) {
        for (CComponent* p = pComponent; p; p = p->GetParent()) {
            const auto it = index.find(p);
            if (it != index.end())
                return it->second;
        }
        return -1;
    };
    // A symbol with connections needs copies: what it is joined to follows
    // it through the connections' events, which only copies may receive.
    // So does a label whose owner stays. Components joined to one of those
    // (carried by it, carrying it, or at the other end of a connection) are
    // copied with it, for the copies must keep their joins. Any other moves
    // as a whole, and its outlines are the diagram's own, shifted.
    std::vector<int> group(static_cast<size_t>(nCount));
    std::iota(group.begin(), group.end(), 0);
    auto find = [&](int i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    auto join = [&](int a, int b) { group[find(a)] = find(b); };
    std::vector<char> bNeedsCopy(static_cast<size_t>(nCount), 0);
    for (int i = 0; i < nCount; ++i) {
        CComponent* pComponent = dragged[i];
        CComponentList carried;
        pComponent->CollectCarried(&carried);
        for (int j = 0; j < carried.GetSize(); ++j) {
            const int k = draggedIndex(carried[j]);
            if (k >= 0)
                join(i, k);
        }
        if (CLabelComponent* pLabel = dynamic_cast<CLabelComponent*>(pComponent)) {
            const int k = pLabel->GetOwner() ? draggedIndex(pLabel->GetOwner()) : i;
            if (k < 0)
                bNeedsCopy[i] = 1;
            else
                join(i, k);
        }
        CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent);
        if (!pSymbol)
            continue;
        CConnectionList following;
        pSymbol->CollectFollowingConnections(&following);
        if (following.GetSize() > 0)
            bNeedsCopy[i] = 1;
        for (int j = 0; j < following.GetSize(); ++j) {
            for (ISnapPoint* pEnd : {following[j]->GetEndA(), following[j]->GetEndB()}) {
                CComponent* pOwner = pEnd != nullptr ? pEnd->GetPortOwner() : nullptr;
                const int k = pOwner ? draggedIndex(pOwner) : -1;
                if (k >= 0)
                    join(i, k);
            }
        }
    }
    std::vector<char> bCopyGroup(static_cast<size_t>(nCount), 0);
    for (int i = 0; i < nCount; ++i)
        if (bNeedsCopy[i])
            bCopyGroup[find(i)] = 1;
    CComponentList copied, shifted;
    for (int i = 0; i < nCount; ++i)
        (bCopyGroup[find(i)] ? copied : shifted).Add(dragged[i]);
    if (copied.GetSize() > 0 && !CopyForTracking(m_controller, gesture, &copied))
        return;
    gesture.m_trackers.Attach(&gesture.m_trackingCopies);
    gesture.m_trackers.Reattach(&gesture.m_trackingPartners);
    gesture.m_trackers.AttachShifted(&shifted);
}

void CMoveTool::OnMoveStartMouseMove(UINT nFlags, POINT point)
{
    if (SamePoint(point, m_controller.m_gesture.m_ptPressDevice))
        return;
    SendStatusSelection(nullptr);
    m_controller.BeginCapture();
    m_controller.m_gesture.m_workList.RemoveAll();
    m_controller.CollectMovable(m_controller.m_selection.GetList(), &m_controller.m_gesture.m_workList);
    MakeMoveTrackers();
    // No offset is the last one drawn: the move below draws the outlines
    // once, at its own offset, whatever that is.
    m_controller.m_gesture.m_nMoveDx = m_controller.m_gesture.m_nMoveDy = INT_MIN;
    m_controller.SetToolCursor(IDC_MOVE_DRAG);
    m_controller.SetState(ControllerState::Moving);
    m_controller.OnMovingMouseMove(nFlags, point);
}

void CMoveTool::OnMovingMouseMove(UINT nFlags, POINT point)
{
    // Out of the view the move becomes a drag that other windows (a library,
    // another diagram) can take.
    CWnd* pHost = m_controller.GetHostWnd();
    if (pHost != nullptr && pHost->m_hWnd != nullptr) {
        RECT client;
        ::GetClientRect(pHost->m_hWnd, &client);
        // The OLE probe costs more than drawing the outlines of a large
        // selection: it is made only once the pointer has left the view.
        if (!::PtInRect(&client, point) && m_controller.IsOleInitialized()) {
            m_controller.m_pViewport->EraseFeedback(&m_controller.m_gesture.m_trackers);
            m_controller.ClearTrackingCopies();
            m_controller.EndCapture();
            m_controller.m_gesture.m_workList.RemoveAll();
            m_controller.SetState(ControllerState::SelectReady);
            m_controller.BeginDragDrop();
            return;
        }
    }
    const POINT logical = ToLogical(point);
    int dx = logical.x - m_controller.m_gesture.m_ptPressLogical.x;
    int dy = logical.y - m_controller.m_gesture.m_ptPressLogical.y;
    const BOOL bAxis = IsShiftDown(nFlags);
    if (bAxis)
        LockToMajorAxis(&dx, &dy);
    if (m_controller.m_pViewport->m_bSnapToGrid) {
        POINT anchor;
        m_controller.m_gesture.m_trackers.GetAnchorPoint(&anchor);
        const POINT snapped = m_controller.m_pViewport->SnapToGrid(anchor.x + dx, anchor.y + dy);
        // The axis that Shift holds still stays still on the grid as well.
        if (!bAxis || dx != 0)
            dx = snapped.x - anchor.x;
        if (!bAxis || dy != 0)
            dy = snapped.y - anchor.y;
    }
    if (dx == m_controller.m_gesture.m_nMoveDx && dy == m_controller.m_gesture.m_nMoveDy)
        return;
    m_controller.m_pViewport->EraseFeedback(&m_controller.m_gesture.m_trackers);
    m_controller.m_pViewport->DrawMoveFeedback(&m_controller.m_gesture.m_trackers, dx, dy);
    m_controller.m_gesture.m_nMoveDx = dx;
    m_controller.m_gesture.m_nMoveDy = dy;
}

void CMoveTool::OnMovingLButtonUp(UINT, POINT)
{
    m_controller.m_pViewport->EraseFeedback(&m_controller.m_gesture.m_trackers);
    m_controller.ClearTrackingCopies();
    m_controller.EndCapture();
    CDiagramModel* pModel = m_controller.GetModel();
    const int dx = m_controller.m_gesture.m_nMoveDx, dy = m_controller.m_gesture.m_nMoveDy;
    // A drag that came back to where it started moved nothing.
    if (pModel && (dx != 0 || dy != 0) && pModel->CanMoveComponents(&m_controller.m_gesture.m_workList, dx, dy))
        MoveAndJoin(&m_controller.m_gesture.m_workList, dx, dy);
    m_controller.SetState(ControllerState::SelectReady);
    m_controller.SetSystemCursor(IDC_ARROW);
    m_controller.m_gesture.m_workList.RemoveAll();
}

CDiagramCommand* CMoveTool::MoveAndJoin(CComponentList* pList, int dx, int dy)
{
    CDiagramModel* pModel = m_controller.GetModel();
    // Free ports of the moved symbols that land on a free port of a symbol
    // that stays, each found port taken once.
    std::vector<std::pair<CSnapPoint*, CSnapPoint*>> joins;
    // Nothing changes in the diagram while the ports are looked up: one
    // look at every symbol serves them all, taken when a free port needs it.
    std::unique_ptr<CPortFinder> pFinder;
    for (int i = 0; i < pList->GetSize(); ++i) {
        CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>((*pList)[i]);
        if (!pSymbol || dynamic_cast<CConnector*>(pSymbol))
            continue;
        CPortList ports;
        pSymbol->CollectPortsDeep(&ports);
        for (int j = 0; j < ports.GetSize(); ++j) {
            CSnapPoint* pPort = ports[j];
            if (!pPort || HasConnections(pPort))
                continue;
            const POINT at = pPort->GetPosition();
            if (!pFinder)
                pFinder.reset(new CPortFinder(m_controller.m_pViewport, Ports().m_nPortTolerance));
            CSnapPoint* pFound = pFinder->Find(at.x + dx, at.y + dy);
            if (!pFound || pFound == pPort || HasConnections(pFound) || IsPortOfListed(pFound, pList) ||
                !pPort->CanConnectTo(pFound) || !pFound->CanConnectTo(pPort))
                continue;
            const bool bTaken = std::any_of(joins.begin(), joins.end(), [&](const auto& join) {
                return join.first == pFound || join.second == pFound;
            });
            if (!bTaken)
                joins.emplace_back(pPort, pFound);
        }
    }
    if (joins.empty())
        return m_controller.MoveComponents(pList, dx, dy);

    // The move and the joins it makes are one step of the history: the
    // move first, so that every join is made at the ports' new places.
    IDiagramModel* pReceiver = pModel;
    auto pMacro = std::make_unique<CMacroCommand>(pReceiver);
    auto pMove = std::make_unique<CMoveCommand>(pReceiver);
    pMove->AddComponents(pList);
    pMove->SetOffset(dx, dy);
    pMacro->AddSubCommand(pMove.release());
    for (const auto& join : joins) {
        CSnapPoint* pFound = join.second;
        CConnector* pConnector = dynamic_cast<CConnector*>(pFound->GetOwner());
        int nEnd = -1;
        if (pConnector && pFound == pConnector->GetEndPort(CConnector::SourceEnd))
            nEnd = CConnector::SourceEnd;
        else if (pConnector && pFound == pConnector->GetEndPort(CConnector::TargetEnd))
            nEnd = CConnector::TargetEnd;
        if (pConnector && nEnd >= 0) {
            pMacro->AddSubCommand(
                std::make_unique<CJoinConnectorEndCommand>(pReceiver, pConnector, nEnd, join.first).release());
        } else {
            auto pConnect = std::make_unique<CConnectCommand>(pReceiver);
            POINT points[2] = {join.first->GetPosition(), pFound->GetPosition()};
            points[0].x += dx;
            points[0].y += dy;
            pConnect->SetPoints(points, 2);
            pConnect->SetSourcePort(join.first);
            pConnect->SetTargetPort(pFound);
            pMacro->AddSubCommand(pConnect.release());
        }
    }
    return m_controller.RunCommand(std::move(pMacro), CDiagramController::FollowUp::Done);
}
