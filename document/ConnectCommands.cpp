#include "document/ConnectCommands.h"

#include "document/IDiagramModel.h"
#include "document/InsertDeleteCommands.h"
#include "document/PortJoins.h"
#include "model/Connection.h"
#include "shapes/Connector.h"
#include "shapes/LineComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"

namespace {

CSymbolComponent* OwnerSymbolOf(CSnapPoint* pPort)
{
    return pPort ? dynamic_cast<CSymbolComponent*>(pPort->GetOwner()) : nullptr;
}

void AppendOwnerOf(CSnapPoint* pPort, CComponentList* pList)
{
    if (CComponent* pOwner = pPort ? pPort->GetOwner() : nullptr)
        pList->Add(pOwner);
}

} // namespace

// ---- Connecting along a path ----

void CConnectCommand::SetPoints(const POINT* pPoints, int nCount)
{
    if (pPoints && nCount > 0)
        m_points.assign(pPoints, pPoints + nCount);
    else
        m_points.clear();
}

CConnector* CConnectCommand::CreateConnector()
{
    CConnector* pConnector = new CConnector;
    AddComponent(pConnector);
    // The command joins the ends itself, for a connector it was given as
    // much as for this one.
    pConnector->CreatePath(m_points.data(), GetPointCount(), nullptr, nullptr);
    if (CLineComponent* pPath = pConnector->GetPathLine()) {
        pPath->SetSourceEndpoint(m_nSourceEndStyle);
        pPath->SetTargetEndpoint(m_nTargetEndStyle);
    }
    return pConnector;
}

int CConnectCommand::Execute()
{
    if (GetComponentCount() == 0)
        CreateConnector();
    CConnector* pConnector = dynamic_cast<CConnector*>((*GetComponents())[0]);
    // A connector that enters the drawing is inserted; one that stands in it
    // already only changed its path and its ends.
    CChangeRecord::Kind kind = CChangeRecord::PropertiesChanged;
    if (pConnector) {
        // A connector given with its ports alone keeps the path it has: an
        // empty point list would leave it with none.
        if (GetPointCount() > 0)
            pConnector->SetVertexPoints(m_points.data(), GetPointCount());
        if (m_sourcePort)
            pConnector->ConnectSource(m_sourcePort.Get());
        if (m_targetPort)
            pConnector->ConnectTarget(m_targetPort.Get());
        pConnector->RoutePath();
        pConnector->UpdateEndPorts();
        pConnector->UpdateBounds(nullptr, FALSE);
        // A connector that already stands in the diagram is not listed twice.
        CComponent* pDiagram = dynamic_cast<CComponent*>(GetReceiver());
        if (pDiagram && pDiagram->IndexOfChild(pConnector) == -1) {
            pDiagram->AppendChild(pConnector);
            kind = CChangeRecord::Inserted;
        }
    }
    FireChange(kind);
    return 1;
}

CDiagramCommand* CConnectCommand::CreateInverse()
{
    if (GetComponentCount() != 1)
        return nullptr;
    CDeleteCommand* pInverse = new CDeleteCommand(GetReceiver());
    pInverse->AddComponents(GetComponents());
    return pInverse;
}

void CConnectCommand::AppendComponentsTo(CComponentList* pList)
{
    if (!pList)
        return;
    CDiagramCommand::AppendComponentsTo(pList);
    AppendOwnerOf(m_sourcePort.Get(), pList);
    AppendOwnerOf(m_targetPort.Get(), pList);
}

CDiagramCommand* CConnectCommand::Clone()
{
    CConnectCommand* pClone = new CConnectCommand(GetReceiver());
    pClone->AddComponents(GetComponents());
    pClone->SetPoints(GetPoints(), GetPointCount());
    pClone->SetSourcePort(GetSourcePort());
    pClone->SetTargetPort(GetTargetPort());
    pClone->SetSourceEndStyle(m_nSourceEndStyle);
    pClone->SetTargetEndStyle(m_nTargetEndStyle);
    return pClone;
}

// ---- Moving a port onto another ----

CSnapPoint* CConnectPortCommand::GetMovedPort()
{
    return GetComponentCount() == 1 ? dynamic_cast<CSnapPoint*>((*GetComponents())[0]) : nullptr;
}

int CConnectPortCommand::Execute()
{
    int nResult = 0;
    CSnapPoint* pPort = GetMovedPort();
    if (CSymbolComponent* pSymbol = OwnerSymbolOf(pPort)) {
        m_keptJoins.clear();
        m_madeJoin = CRefPtr<CConnection>();
        m_targetOwnerBefore.Clear();
        NoteJoins(pSymbol, pPort, &m_keptJoins);
        m_portBefore.Save(pPort);
        CSnapPoint* pTarget = m_targetPort && m_targetPort->GetOwner() ? m_targetPort.Get() : nullptr;
        m_targetBefore.Save(pTarget);
        if (pTarget && pTarget->GetOwner() != pSymbol)
            m_targetOwnerBefore.Take(pTarget->GetOwner());
        nResult = pSymbol->MovePort(pPort, m_dx, m_dy);
        if (nResult) {
            if (pTarget && !ArePortsJoined(pSymbol, pPort, pTarget)) {
                JoinPortsOnce(pSymbol, pPort, pTarget);
                m_madeJoin = CRefPtr<CConnection>(FindJoin(pSymbol, pPort, pTarget));
                // A connector whose end was joined rerouted its path: its
                // extent follows at once.
                if (pTarget->GetOwner() != pSymbol)
                    pTarget->GetOwner()->UpdateBounds(nullptr, FALSE);
            }
            pSymbol->UpdateBounds(nullptr, FALSE);
        }
    }
    FirePortChange();
    return nResult;
}

int CConnectPortCommand::Undo()
{
    int nResult = 0;
    CSnapPoint* pPort = GetMovedPort();
    if (CSymbolComponent* pSymbol = OwnerSymbolOf(pPort)) {
        // The join the execution made goes first, so that the target's symbol
        // does not follow the port back; it gets the geometry it had before
        // the join instead, and the target its enabled flag.
        if (m_madeJoin) {
            if (FindJoin(pSymbol, pPort, m_targetPort.Get()) == m_madeJoin.Get())
                pSymbol->RemoveConnection(m_madeJoin.Get());
            m_madeJoin = CRefPtr<CConnection>();
            if (CComponent* pTargetOwner = m_targetPort->GetOwner()) {
                CComponentList owner;
                owner.Add(pTargetOwner);
                m_targetOwnerBefore.RestoreAll(&owner);
            }
            m_targetBefore.Restore(m_targetPort.Get());
        }
        nResult = pSymbol->MovePort(pPort, -m_dx, -m_dy);
        if (nResult) {
            RejoinPorts(m_keptJoins);
            m_portBefore.Restore(pPort);
            pSymbol->UpdateBounds(nullptr, FALSE);
        }
    }
    FirePortChange();
    return nResult;
}

void CConnectPortCommand::FirePortChange()
{
    // The symbols whose port moved and whose joins changed.
    CComponentList symbols;
    AppendComponentsTo(&symbols);
    FireChange(CChangeRecord::PropertiesChanged, &symbols);
}

void CConnectPortCommand::AppendComponentsTo(CComponentList* pList)
{
    if (!pList)
        return;
    AppendOwnerOf(GetMovedPort(), pList);
    AppendOwnerOf(m_targetPort.Get(), pList);
}

CDiagramCommand* CConnectPortCommand::Clone()
{
    CConnectPortCommand* pClone = new CConnectPortCommand(GetReceiver());
    pClone->AddComponents(GetComponents());
    pClone->SetOffset(m_dx, m_dy);
    pClone->SetTargetPort(m_targetPort.Get());
    return pClone;
}
