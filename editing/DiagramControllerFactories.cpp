/*
 * Builds one document command for each editing action, fills in its parameters and components, and
 * passes it to the controller's RunCommand, the single place here where commands are executed.
 * RunCommand moves the command to the model, shows a message if it fails, and then performs the
 * follow-up the factory asked for. Actions that need two commands wrap them in a macro first. The
 * pointer a factory returns is for looking at only: null means that nothing was done, and a caller
 * must not delete a command it gets back.
 */
#include "editing/DiagramController.h"
#include "editing/InsertAsGroupFlag.h"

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
#include "framework/MessageBox.h"
#include "model/RefPtr.h"
#include "framework/FrameworkIds.h"
#include "shapes/Connector.h"
#include "shapes/GroupComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"

namespace {

// Takes the command by value and hands it back, so that a factory can fill it inside the call to
// RunCommand without letting go of ownership. A null list adds nothing, and the command still goes
// on to run without components.
template <class TCommand>
std::unique_ptr<TCommand> WithComponents(std::unique_ptr<TCommand> pCommand, CComponentList* pList)
{
    if (pList)
        pCommand->AddComponents(pList);
    return pCommand;
}

// The counterpart for a single component. Snap points and connectors go in this way too, so what
// the component means depends on the command that receives it.
template <class TCommand>
std::unique_ptr<TCommand> WithComponent(std::unique_ptr<TCommand> pCommand, CComponent* pComponent)
{
    if (pComponent)
        pCommand->AddComponent(pComponent);
    return pCommand;
}

// -1 leaves that dimension as it is.
std::unique_ptr<CSameSizeCommand> NewSameSize(IDiagramModel* pDiagram, CComponentList* pList, int nWidth, int nHeight)
{
    auto pCommand = std::make_unique<CSameSizeCommand>(pDiagram);
    pCommand->SetWidth(nWidth);
    pCommand->SetHeight(nHeight);
    return WithComponents(std::move(pCommand), pList);
}

// A new container shows its ports as the view shows snap points.
void ShowPortsAsViewShowsSnapPoints(CDiagramViewport* pViewport, CSymbolComponent* pSymbol)
{
    if (pSymbol && pViewport)
        pSymbol->SetPortsVisible(pViewport->m_bShowSnapPoints ? TRUE : FALSE);
}

} // namespace

// Runs the command and then does the follow-up. Null comes back when there is no model or when the
// command fails. Only the failed command brings up the message box; a missing model is silent.
CDiagramCommand* CDiagramController::RunCommand(std::unique_ptr<CDiagramCommand> pOwned, FollowUp followUp)
{
    CDiagramModel* pModel = GetModel();
    // A command that did not run, or whose run threw, stays ours and goes
    // with its references: the history took nothing.
    if (!pModel)
        return nullptr;
    // The plain pointer is taken before the move, because pOwned is empty afterwards while the
    // follow-up and the caller still need to reach the command.
    CDiagramCommand* pCommand = pOwned.get();
    {
        // A command may tell its changes component by component (an align
        // of thousands): the view renders what they invalidate once.
        CInvalidationBatch batch(m_pViewport);
        if (!::RunCommand(*pModel, std::move(pOwned))) {
            AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
            return nullptr;
        }
    }
    // The batch above has ended by now, so whatever the follow-up changes in the selection is not
    // part of it. FollowUp::None does neither step and leaves the selection as the command left
    // it.
    if (followUp == FollowUp::Done)
        OnCommandDone(pCommand);
    else if (followUp == FollowUp::ClearSelection)
        ClearSelection();
    return pCommand;
}

// Chooses the container type by content: a single symbol anywhere in the list makes the container
// a symbol, otherwise it is a plain group. With a line, a symbol and a rectangle the loop stops
// after index 1 and a symbol is made. A null or empty list gives a plain group. The caller
// receives one reference and has to adopt or release it.
CComponent* CDiagramController::CreateGroupContainer(CComponentList* pList)
{
    BOOL bHasSymbol = FALSE;
    for (int i = 0; pList && i < pList->GetSize() && !bHasSymbol; ++i)
        bHasSymbol = dynamic_cast<CSymbolComponent*>((*pList)[i]) != nullptr;
    if (bHasSymbol) {
        // The members' ports stay the places to connect to: an enabled
        // default port would take every connection dropped anywhere inside
        // the container.
        CRefPtr<CSymbolComponent> pSymbol(new CSymbolComponent);
        pSymbol->EnableDefaultPort(FALSE);
        // Detach gives up the reference without releasing it; returning Get() instead would hand
        // out a component that dies with the local pointer.
        return pSymbol.Detach();
    }
    return CRefPtr<CGroupComponent>(new CGroupComponent).Detach();
}

CDiagramCommand* CDiagramController::InsertComponents(CComponentList* pList, int nInsertFlag)
{
    auto pCommand = std::make_unique<CInsertCommand>(GetModel());
    pCommand->SetInsertAll(nInsertFlag);
    return RunCommand(WithComponents(std::move(pCommand), pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::InsertComponent(CComponent* pComponent, int nInsertFlag)
{
    auto pCommand = std::make_unique<CInsertCommand>(GetModel());
    pCommand->SetInsertAll(nInsertFlag);
    return RunCommand(WithComponent(std::move(pCommand), pComponent), FollowUp::Done);
}

// The symbol is the target of the command, while the snap point travels as its component. Swapping
// the two would not be caught by WithComponent, which accepts either.
CDiagramCommand* CDiagramController::AddSnapPoint(CSymbolComponent* pSymbol, CSnapPoint* pPoint, int nFlag)
{
    auto pCommand = std::make_unique<CAddSnapPointCommand>(GetModel());
    pCommand->SetSymbol(pSymbol);
    pCommand->SetInsertAll(nFlag);
    return RunCommand(WithComponent(std::move(pCommand), pPoint), FollowUp::Done);
}

// Makes a symbol out of one component and gives it a snap point in the same step. Both commands
// are pointed at the same new symbol, and the macro receives the making command before the one
// that adds the point, since the point needs the symbol to go to.
CDiagramCommand* CDiagramController::MakeSymbolFrom(CComponent* pComponent, CSnapPoint* pPoint, int nFlag)
{
    IDiagramModel* pDiagram = GetModel();
    // The local reference keeps the symbol alive for the whole function, so it can still be used
    // after the macro has run, whatever references the commands hold.
    const CRefPtr<CSymbolComponent> pSymbol(new CSymbolComponent);
    pSymbol->Create();

    auto pMake = WithComponent(std::make_unique<CMakeSymbolCommand>(pDiagram), pComponent);
    pMake->SetSymbol(pSymbol.Get());
    auto pAdd = WithComponent(std::make_unique<CAddSnapPointCommand>(pDiagram), pPoint);
    pAdd->SetSymbol(pSymbol.Get());
    pAdd->SetInsertAll(nFlag);
    auto pMacro = std::make_unique<CMacroCommand>(pDiagram);
    // The macro owns what it was given.
    pMacro->AddSubCommand(pMake.release());
    pMacro->AddSubCommand(pAdd.release());

    CDiagramCommand* pDone = RunCommand(std::move(pMacro), FollowUp::Done);
    // The ports are adjusted only after a successful run; a symbol from a failed one is about to
    // be released with this function's reference.
    if (pDone)
        ShowPortsAsViewShowsSnapPoints(m_pViewport, pSymbol.Get());
    return pDone;
}

// The flag decides between two paths: when it is off this is an ordinary insertion with the usual
// follow-up, and when it is on the components also become the background and the selection is
// cleared.
CDiagramCommand* CDiagramController::InsertAnchoredGroup(CComponentList* pList, int nInsertFlag)
{
    if (!GetInsertAsGroupFlag())
        return InsertComponents(pList, nInsertFlag);
    // Dragged from a library whose drops become the background: inserted
    // and made the background in one step, which one Undo takes back.
    auto pInsert = std::make_unique<CInsertCommand>(GetModel());
    pInsert->SetInsertAll(nInsertFlag);
    pInsert = WithComponents(std::move(pInsert), pList);
    // Both commands get the same list. The insertion goes into the macro first, because the
    // background command refers to components that the insertion brings into the diagram.
    auto pBackground = WithComponents(std::make_unique<CSetBackgroundCommand>(GetModel()), pList);
    auto pMacro = std::make_unique<CMacroCommand>(GetModel());
    pMacro->AddSubCommand(pInsert.release());
    pMacro->AddSubCommand(pBackground.release());
    return RunCommand(std::move(pMacro), FollowUp::ClearSelection);
}

CDiagramCommand* CDiagramController::DeleteComponents(CComponentList* pList)
{
    return RunCommand(WithComponents(std::make_unique<CDeleteCommand>(GetModel()), pList), FollowUp::Done);
}

// Creates the container from the list's contents and passes it to the command along with the
// members. This function's own reference ends on return, so after that the container lives only
// through references held elsewhere.
CDiagramCommand* CDiagramController::AddToGroup(CComponentList* pList)
{
    // The container comes with the reference this call owns.
    const CRefPtr<CComponent> pContainer = CRefPtr<CComponent>::Adopt(CreateGroupContainer(pList));
    if (!pContainer)
        return nullptr;
    auto pCommand = std::make_unique<CAddToGroupCommand>(GetModel());
    pCommand->SetContainer(pContainer.Get());
    return RunCommand(WithComponents(std::move(pCommand), pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::GroupComponents(CComponentList* pList)
{
    return RunCommand(WithComponents(std::make_unique<CUngroupSelectedCommand>(GetModel()), pList), FollowUp::Done);
}

// Like MakeSymbolFrom, but for a whole list and without a snap point, so a single command is
// enough and no macro is needed.
CDiagramCommand* CDiagramController::MakeSymbol(CComponentList* pList)
{
    const CRefPtr<CSymbolComponent> pSymbol(new CSymbolComponent);
    pSymbol->Create();
    auto pCommand = std::make_unique<CMakeSymbolCommand>(GetModel());
    pCommand->SetSymbol(pSymbol.Get());
    CDiagramCommand* pDone = RunCommand(WithComponents(std::move(pCommand), pList), FollowUp::Done);
    if (pDone)
        ShowPortsAsViewShowsSnapPoints(m_pViewport, pSymbol.Get());
    return pDone;
}

CDiagramCommand* CDiagramController::UngroupComponents(CComponentList* pList)
{
    return RunCommand(WithComponents(std::make_unique<CUngroupCommand>(GetModel()), pList), FollowUp::Done);
}

// Inserts nothing: it runs just the background half of InsertAnchoredGroup, for components that
// are already in the diagram, and clears the selection in the same way.
CDiagramCommand* CDiagramController::InsertAnchoredGroupAt(CComponentList* pList)
{
    return RunCommand(WithComponents(std::make_unique<CSetBackgroundCommand>(GetModel()), pList),
                      FollowUp::ClearSelection);
}

// The command gets no components, and no follow-up touches the selection.
CDiagramCommand* CDiagramController::ClearBackground()
{
    return RunCommand(std::make_unique<CClearBackgroundCommand>(GetModel()), FollowUp::None);
}

// Sets the ports of an existing connector and passes no points; ConnectEndTo is the variant that
// supplies them. Neither calls OnCommandDone, so a caller that wants the selection changed has to
// do it itself.
CDiagramCommand* CDiagramController::ConnectEnd(CConnector* pConnector, CSnapPoint* pSource, CSnapPoint* pTarget)
{
    auto pCommand = std::make_unique<CConnectCommand>(GetModel());
    pCommand = WithComponent(std::move(pCommand), pConnector);
    pCommand->SetSourcePort(pSource);
    pCommand->SetTargetPort(pTarget);
    return RunCommand(std::move(pCommand), FollowUp::None);
}

CDiagramCommand* CDiagramController::ConnectEndTo(CConnector* pConnector, const POINT* pPoints, int nCount,
                                                  CSnapPoint* pSource, CSnapPoint* pTarget)
{
    auto pCommand = std::make_unique<CConnectCommand>(GetModel());
    pCommand = WithComponent(std::move(pCommand), pConnector);
    pCommand->SetPoints(pPoints, nCount);
    pCommand->SetSourcePort(pSource);
    pCommand->SetTargetPort(pTarget);
    return RunCommand(std::move(pCommand), FollowUp::None);
}

// No connector is handed over here, only the path, the ports and the two end styles. This sets it
// apart from ConnectEnd and ConnectEndTo, which work on a connector the caller already has.
CDiagramCommand* CDiagramController::ConnectLink(const POINT* pPoints, int nCount, CSnapPoint* pSource,
                                                 CSnapPoint* pTarget, int nBeginEnd, int nEndEnd)
{
    auto pCommand = std::make_unique<CConnectCommand>(GetModel());
    pCommand->SetPoints(pPoints, nCount);
    pCommand->SetSourcePort(pSource);
    pCommand->SetTargetPort(pTarget);
    pCommand->SetSourceEndStyle(nBeginEnd);
    pCommand->SetTargetEndStyle(nEndEnd);
    return RunCommand(std::move(pCommand), FollowUp::None);
}

CDiagramCommand* CDiagramController::ChangeOrder(CComponentList* pList, int nKind)
{
    return RunCommand(WithComponents(std::make_unique<CChangeOrderCommand>(GetModel(), nKind), pList),
                      FollowUp::Done);
}

CDiagramCommand* CDiagramController::MoveComponents(CComponentList* pList, int dx, int dy)
{
    auto pCommand = std::make_unique<CMoveCommand>(GetModel());
    pCommand->SetOffset(dx, dy);
    return RunCommand(WithComponents(std::move(pCommand), pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::RotateComponents(CComponentList* pList, int nAngle)
{
    auto pCommand = std::make_unique<CRotateCommand>(GetModel());
    pCommand->SetAngle(nAngle);
    // The aspect comes from the viewport. Without one SetAspect is not called, and the command
    // rotates with whatever aspect it starts with.
    if (m_pViewport) {
        int cx = 0, cy = 0;
        m_pViewport->GetRotationAspect(&cx, &cy);
        pCommand->SetAspect(cx, cy);
    }
    return RunCommand(WithComponents(std::move(pCommand), pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::ScaleComponents(CComponentList* pList, float sx, float sy, int nHandle)
{
    auto pCommand = std::make_unique<CScaleCommand>(GetModel());
    pCommand->SetFactors(sx, sy);
    pCommand->SetHandle(nHandle);
    return RunCommand(WithComponents(std::move(pCommand), pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::InsertPoint(CComponent* pComponent, int nIndex, int x, int y)
{
    auto pCommand = std::make_unique<CInsertPointCommand>(GetModel());
    pCommand->SetIndex(nIndex);
    pCommand->SetPoint(POINT{x, y});
    return RunCommand(WithComponent(std::move(pCommand), pComponent), FollowUp::Done);
}

CDiagramCommand* CDiagramController::RemovePoint(CComponent* pComponent, int nIndex)
{
    auto pCommand = std::make_unique<CRemovePointCommand>(GetModel());
    pCommand->SetIndex(nIndex);
    return RunCommand(WithComponent(std::move(pCommand), pComponent), FollowUp::Done);
}

CDiagramCommand* CDiagramController::EditPoints(CComponent* pComponent, int nIndex, int dx, int dy)
{
    auto pCommand = std::make_unique<CEditPointsCommand>(GetModel());
    pCommand->SetIndex(nIndex);
    pCommand->SetOffset(dx, dy);
    return RunCommand(WithComponent(std::move(pCommand), pComponent), FollowUp::Done);
}

// Takes the same kind of arguments as EditPoints but runs a different command: the handle number
// is passed as the index, so the two calls are not interchangeable.
CDiagramCommand* CDiagramController::EditComponent(CComponent* pComponent, int nHandle, int dx, int dy)
{
    auto pCommand = std::make_unique<CComponentEditCommand>(GetModel());
    pCommand->SetIndex(nHandle);
    pCommand->SetOffset(dx, dy);
    return RunCommand(WithComponent(std::move(pCommand), pComponent), FollowUp::Done);
}

// The dragged snap point is the command's component, and the offset and the target port are both
// passed on. Which of them counts is left to the command.
CDiagramCommand* CDiagramController::ConnectPort(CSnapPoint* pPoint, int dx, int dy, CSnapPoint* pTarget)
{
    auto pCommand = std::make_unique<CConnectPortCommand>(GetModel());
    pCommand = WithComponent(std::move(pCommand), pPoint);
    pCommand->SetOffset(dx, dy);
    pCommand->SetTargetPort(pTarget);
    return RunCommand(std::move(pCommand), FollowUp::Done);
}

CDiagramCommand* CDiagramController::SetComponentText(CComponentList* pList, LPCSTR pszText)
{
    auto pCommand = std::make_unique<CEditTextCommand>(GetModel());
    pCommand->SetText(pszText);
    if (m_pViewport) {
        // The DC exists only inside this block, so the mapping has to be saved from it here,
        // before the command runs.
        CViewportDC dc(m_pViewport, 1);
        pCommand->SaveMapping(&dc);
    }
    return RunCommand(WithComponents(std::move(pCommand), pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::AlignComponents(CComponentList* pList, int nMode)
{
    auto pCommand = std::make_unique<CAlignCommand>(GetModel());
    pCommand->SetMode(nMode);
    return RunCommand(WithComponents(std::move(pCommand), pList), FollowUp::Done);
}

// SpaceDown is the mirror image: each passes 2 for its own direction and 0 for the other, so a
// change to one of them usually belongs in both.
CDiagramCommand* CDiagramController::SpaceAcross(CComponentList* pList)
{
    auto pCommand = std::make_unique<CSpaceEvenlyCommand>(GetModel());
    pCommand->SetHorizontal(2);
    pCommand->SetVertical(0);
    return RunCommand(WithComponents(std::move(pCommand), pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::SpaceDown(CComponentList* pList)
{
    auto pCommand = std::make_unique<CSpaceEvenlyCommand>(GetModel());
    pCommand->SetHorizontal(0);
    pCommand->SetVertical(2);
    return RunCommand(WithComponents(std::move(pCommand), pList), FollowUp::Done);
}

CDiagramCommand* CDiagramController::SameWidth(CComponentList* pList, int nWidth)
{
    // The height goes in as -1 and therefore stays: a width of 120 sets 120 and -1, and only the
    // widths change.
    return RunCommand(NewSameSize(GetModel(), pList, nWidth, -1), FollowUp::Done);
}

CDiagramCommand* CDiagramController::SameHeight(CComponentList* pList, int nHeight)
{
    return RunCommand(NewSameSize(GetModel(), pList, -1, nHeight), FollowUp::Done);
}

CDiagramCommand* CDiagramController::SameSize(CComponentList* pList, SIZE size)
{
    // Both dimensions are applied in one command, so a -1 in either member of the size still
    // leaves that dimension alone.
    return RunCommand(NewSameSize(GetModel(), pList, size.cx, size.cy), FollowUp::Done);
}
