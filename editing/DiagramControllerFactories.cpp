#include "editing/DiagramController.h"

#include "document/ConnectCommands.h"
#include "document/DiagramModel.h"
#include "document/GeometryCommands.h"
#include "document/GroupCommands.h"
#include "document/InsertDeleteCommands.h"
#include "document/MacroCommand.h"
#include "document/OrderCommands.h"
#include "document/PropertyCommands.h"
#include "document/SnapPointCommands.h"
#include "document/VertexCommands.h"
#include "editing/DiagramViewport.h"
#include "editing/ViewportDC.h"
#include "shapes/Connector.h"
#include "shapes/GroupComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"

namespace {

template <class TCommand>
TCommand* WithComponents(TCommand* pCommand, CComponentList* pList)
{
    if (pList)
        pCommand->AddComponents(pList);
    return pCommand;
}

template <class TCommand>
TCommand* WithComponent(TCommand* pCommand, CComponent* pComponent)
{
    if (pComponent)
        pCommand->AddComponent(pComponent);
    return pCommand;
}

// -1 leaves that dimension as it is.
CSameSizeCommand* NewSameSize(IDiagramModel* pDiagram, CComponentList* pList, int nWidth, int nHeight)
{
    CSameSizeCommand* pCommand = new CSameSizeCommand(pDiagram);
    pCommand->SetWidth(nWidth);
    pCommand->SetHeight(nHeight);
    return WithComponents(pCommand, pList);
}

} // namespace

CDiagramCommand* CDiagramController::RunCommand(CDiagramCommand* pCommand, FollowUp followUp)
{
    CDiagramModel* pModel = GetModel();
    if (!pModel || !pModel->ExecuteCommand(pCommand)) {
        // A command that did not run is nobody's: the history took nothing.
        delete pCommand;
        return nullptr;
    }
    if (followUp == FollowUp::Done)
        OnCommandDone(pCommand);
    else if (followUp == FollowUp::ClearSelection)
        ClearSelection();
    return pCommand;
}

void CDiagramController::ShowPortsAsViewShowsSnapPoints(CSymbolComponent* pSymbol)
{
    if (pSymbol && m_pViewport)
        pSymbol->SetPortsVisible(m_pViewport->m_bShowSnapPoints ? TRUE : FALSE);
}

CComponent* CDiagramController::CreateGroupContainer(CComponentList* pList)
{
    BOOL bHasSymbol = FALSE;
    for (int i = 0; pList && i < pList->GetSize() && !bHasSymbol; ++i)
        bHasSymbol = dynamic_cast<CSymbolComponent*>((*pList)[i]) != nullptr;
    if (bHasSymbol) {
        // The members' ports stay the places to connect to: an enabled
        // default port would take every connection dropped anywhere inside
        // the container.
        CSymbolComponent* pSymbol = new CSymbolComponent;
        pSymbol->AddRef();
        pSymbol->EnableDefaultPort(FALSE);
        return pSymbol;
    }
    CGroupComponent* pGroup = new CGroupComponent;
    pGroup->AddRef();
    return pGroup;
}

CDiagramCommand* CDiagramController::InsertComponents(CComponentList* pList, int nInsertFlag)
{
    CInsertCommand* pCommand = new CInsertCommand(GetDiagram());
    pCommand->SetInsertAll(nInsertFlag);
    return RunCommand(WithComponents(pCommand, pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::InsertComponent(CComponent* pComponent, int nInsertFlag)
{
    CInsertCommand* pCommand = new CInsertCommand(GetDiagram());
    pCommand->SetInsertAll(nInsertFlag);
    return RunCommand(WithComponent(pCommand, pComponent), FollowUp::Done);
}

CDiagramCommand* CDiagramController::AddSnapPoint(CSymbolComponent* pSymbol, CSnapPoint* pPoint, int nFlag)
{
    CAddSnapPointCommand* pCommand = new CAddSnapPointCommand(GetDiagram());
    pCommand->SetSymbol(pSymbol);
    pCommand->SetInsertAll(nFlag);
    return RunCommand(WithComponent(pCommand, pPoint), FollowUp::Done);
}

CDiagramCommand* CDiagramController::MakeSymbolFrom(CComponent* pComponent, CSnapPoint* pPoint, int nFlag)
{
    IDiagramModel* pDiagram = GetDiagram();
    CSymbolComponent* pSymbol = new CSymbolComponent;
    pSymbol->AddRef();
    pSymbol->Create();

    CMakeSymbolCommand* pMake = new CMakeSymbolCommand(pDiagram);
    pMake->SetSymbol(pSymbol);
    WithComponent(pMake, pComponent);
    CAddSnapPointCommand* pAdd = new CAddSnapPointCommand(pDiagram);
    pAdd->SetSymbol(pSymbol);
    pAdd->SetInsertAll(nFlag);
    WithComponent(pAdd, pPoint);
    CMacroCommand* pMacro = new CMacroCommand(pDiagram);
    pMacro->AddSubCommand(pMake);
    pMacro->AddSubCommand(pAdd);

    CDiagramCommand* pDone = RunCommand(pMacro, FollowUp::Done);
    if (pDone)
        ShowPortsAsViewShowsSnapPoints(pSymbol);
    pSymbol->Release();
    return pDone;
}

CDiagramCommand* CDiagramController::InsertAnchoredGroup(CComponentList* pList, int nInsertFlag)
{
    // Only a drag from a library whose drops become the background would
    // anchor the group, and no library asks for that: the drop inserts.
    return InsertComponents(pList, nInsertFlag);
}

CDiagramCommand* CDiagramController::DeleteComponents(CComponentList* pList)
{
    return RunCommand(WithComponents(new CDeleteCommand(GetDiagram()), pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::AddToGroup(CComponentList* pList)
{
    CComponent* pContainer = CreateGroupContainer(pList);
    if (!pContainer)
        return nullptr;
    CAddToGroupCommand* pCommand = new CAddToGroupCommand(GetDiagram());
    pCommand->SetContainer(pContainer);
    pContainer->Release();
    return RunCommand(WithComponents(pCommand, pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::GroupComponents(CComponentList* pList)
{
    return RunCommand(WithComponents(new CUngroupSelectedCommand(GetDiagram()), pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::MakeSymbol(CComponentList* pList)
{
    CSymbolComponent* pSymbol = new CSymbolComponent;
    pSymbol->AddRef();
    pSymbol->Create();
    CMakeSymbolCommand* pCommand = new CMakeSymbolCommand(GetDiagram());
    pCommand->SetSymbol(pSymbol);
    CDiagramCommand* pDone = RunCommand(WithComponents(pCommand, pList), FollowUp::Done);
    if (pDone)
        ShowPortsAsViewShowsSnapPoints(pSymbol);
    pSymbol->Release();
    return pDone;
}

CDiagramCommand* CDiagramController::UngroupComponents(CComponentList* pList)
{
    return RunCommand(WithComponents(new CUngroupCommand(GetDiagram()), pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::InsertAnchoredGroupAt(CComponentList* pList)
{
    return RunCommand(WithComponents(new CSetBackgroundCommand(GetDiagram()), pList), FollowUp::ClearSelection);
}

CDiagramCommand* CDiagramController::ClearBackground()
{
    return RunCommand(new CClearBackgroundCommand(GetDiagram()), FollowUp::None);
}

CDiagramCommand* CDiagramController::ConnectEnd(CConnector* pConnector, CSnapPoint* pSource, CSnapPoint* pTarget)
{
    CConnectCommand* pCommand = new CConnectCommand(GetDiagram());
    WithComponent(pCommand, pConnector);
    pCommand->SetSourcePort(pSource);
    pCommand->SetTargetPort(pTarget);
    return RunCommand(pCommand, FollowUp::None);
}

CDiagramCommand* CDiagramController::ConnectEndTo(CConnector* pConnector, const POINT* pPoints, int nCount,
                                                  CSnapPoint* pSource, CSnapPoint* pTarget)
{
    CConnectCommand* pCommand = new CConnectCommand(GetDiagram());
    WithComponent(pCommand, pConnector);
    pCommand->SetPoints(pPoints, nCount);
    pCommand->SetSourcePort(pSource);
    pCommand->SetTargetPort(pTarget);
    return RunCommand(pCommand, FollowUp::None);
}

CDiagramCommand* CDiagramController::ConnectLink(const POINT* pPoints, int nCount, CSnapPoint* pSource,
                                                 CSnapPoint* pTarget, int nBeginEnd, int nEndEnd)
{
    CConnectCommand* pCommand = new CConnectCommand(GetDiagram());
    pCommand->SetPoints(pPoints, nCount);
    pCommand->SetSourcePort(pSource);
    pCommand->SetTargetPort(pTarget);
    pCommand->SetSourceEndStyle(nBeginEnd);
    pCommand->SetTargetEndStyle(nEndEnd);
    return RunCommand(pCommand, FollowUp::None);
}

CDiagramCommand* CDiagramController::ChangeOrder(CComponentList* pList, int nKind)
{
    return RunCommand(WithComponents(new CChangeOrderCommand(GetDiagram(), nKind), pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::MoveComponents(CComponentList* pList, int dx, int dy)
{
    CMoveCommand* pCommand = new CMoveCommand(GetDiagram());
    pCommand->SetOffset(dx, dy);
    return RunCommand(WithComponents(pCommand, pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::RotateComponents(CComponentList* pList, int nAngle)
{
    CRotateCommand* pCommand = new CRotateCommand(GetDiagram());
    pCommand->SetAngle(nAngle);
    if (m_pViewport) {
        int cx = 0, cy = 0;
        m_pViewport->GetRotationAspect(&cx, &cy);
        pCommand->SetAspect(cx, cy);
    }
    return RunCommand(WithComponents(pCommand, pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::ScaleComponents(CComponentList* pList, float sx, float sy, int nHandle)
{
    CScaleCommand* pCommand = new CScaleCommand(GetDiagram());
    pCommand->SetFactors(sx, sy);
    pCommand->SetHandle(nHandle);
    return RunCommand(WithComponents(pCommand, pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::InsertPoint(CComponent* pComponent, int nIndex, int x, int y)
{
    CInsertPointCommand* pCommand = new CInsertPointCommand(GetDiagram());
    pCommand->SetIndex(nIndex);
    pCommand->SetPoint(POINT{x, y});
    return RunCommand(WithComponent(pCommand, pComponent), FollowUp::Done);
}

CDiagramCommand* CDiagramController::RemovePoint(CComponent* pComponent, int nIndex)
{
    CRemovePointCommand* pCommand = new CRemovePointCommand(GetDiagram());
    pCommand->SetIndex(nIndex);
    return RunCommand(WithComponent(pCommand, pComponent), FollowUp::Done);
}

CDiagramCommand* CDiagramController::EditPoints(CComponent* pComponent, int nIndex, int dx, int dy)
{
    CEditPointsCommand* pCommand = new CEditPointsCommand(GetDiagram());
    pCommand->SetIndex(nIndex);
    pCommand->SetOffset(dx, dy);
    return RunCommand(WithComponent(pCommand, pComponent), FollowUp::Done);
}

CDiagramCommand* CDiagramController::EditComponent(CComponent* pComponent, int nHandle, int dx, int dy)
{
    CComponentEditCommand* pCommand = new CComponentEditCommand(GetDiagram());
    pCommand->SetIndex(nHandle);
    pCommand->SetOffset(dx, dy);
    return RunCommand(WithComponent(pCommand, pComponent), FollowUp::Done);
}

CDiagramCommand* CDiagramController::ConnectPort(CSnapPoint* pPoint, int dx, int dy, CSnapPoint* pTarget)
{
    CConnectPortCommand* pCommand = new CConnectPortCommand(GetDiagram());
    WithComponent(pCommand, pPoint);
    pCommand->SetOffset(dx, dy);
    pCommand->SetTargetPort(pTarget);
    return RunCommand(pCommand, FollowUp::Done);
}

CDiagramCommand* CDiagramController::SetComponentText(CComponentList* pList, LPCSTR pszText)
{
    CEditTextCommand* pCommand = new CEditTextCommand(GetDiagram());
    pCommand->SetText(pszText);
    if (m_pViewport) {
        CViewportDC dc(m_pViewport, 1);
        pCommand->SaveMapping(&dc);
    }
    return RunCommand(WithComponents(pCommand, pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::AlignComponents(CComponentList* pList, int nMode)
{
    CAlignCommand* pCommand = new CAlignCommand(GetDiagram());
    pCommand->SetMode(nMode);
    return RunCommand(WithComponents(pCommand, pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::SpaceAcross(CComponentList* pList)
{
    CSpaceEvenlyCommand* pCommand = new CSpaceEvenlyCommand(GetDiagram());
    pCommand->SetHorizontal(2);
    pCommand->SetVertical(0);
    return RunCommand(WithComponents(pCommand, pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::SpaceDown(CComponentList* pList)
{
    CSpaceEvenlyCommand* pCommand = new CSpaceEvenlyCommand(GetDiagram());
    pCommand->SetHorizontal(0);
    pCommand->SetVertical(2);
    return RunCommand(WithComponents(pCommand, pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::SameWidth(CComponentList* pList, int nWidth)
{
    return RunCommand(NewSameSize(GetDiagram(), pList, nWidth, -1), FollowUp::Done);
}

CDiagramCommand* CDiagramController::SameHeight(CComponentList* pList, int nHeight)
{
    return RunCommand(NewSameSize(GetDiagram(), pList, -1, nHeight), FollowUp::Done);
}

CDiagramCommand* CDiagramController::SameSize(CComponentList* pList, SIZE size)
{
    return RunCommand(NewSameSize(GetDiagram(), pList, size.cx, size.cy), FollowUp::Done);
}
