/*
 * Carries out the edit commands of a diagram controller: each handler reads the controller's state
 * and passes the work to the model, the selection, the open text editor or a dialog. Undo and
 * delete first look for a text being edited and, if its editor has a window, act on the text and
 * leave the diagram alone. Undo and redo return the command they moved, which the controller is
 * then told about. Clipboard commands are taken in OnCmdMsg ahead of the message map; what the
 * clipboard declines goes on to the base class.
 */
#include "editing/EditCommands.h"

#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/FormatApplier.h"
#include "editing/DiagramViewport.h"
#include "editing/EditingDialogs.h"
#include "editing/ViewportDC.h"
#include "framework/CmdUI.h"
#include "framework/FrameworkIds.h"
#include "framework/MessageBox.h"
#include "resources/res_app.h"
#include "resources/res_editing.h"
#include "resources/res_toolbars.h"
#include "shapes/LabelComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TextComponent.h"
#include "shapes/TextEditWnd.h"

namespace {

// The editor's notification for Enter on a single-line text.
constexpr UINT TEN_ENTER = 100;
} // namespace

BEGIN_MESSAGE_MAP(CEditCommands, CControllerCommandTarget)
// clang-format off
ON_COMMAND(ID_EDIT_UNDO, &ThisClass::OnEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &ThisClass::OnUpdateEditUndo)
ON_COMMAND(ID_EDIT_REDO, &ThisClass::OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, &ThisClass::OnUpdateEditRedo)
ON_COMMAND(ID_EDIT_CLEAR, &ThisClass::OnEditDelete)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, &ThisClass::OnUpdateEditDelete)
ON_COMMAND(ID_EDIT_SELECT_ALL, &ThisClass::OnEditSelectAll)
ON_COMMAND(ID_NEXT_TAB_STOP, &ThisClass::OnNextTabStop)
ON_COMMAND(ID_PREVIOUS_TAB_STOP, &ThisClass::OnPreviousTabStop)
ON_EN_CHANGE(IDC_TEXT_EDITOR, &ThisClass::OnTextEditorChange)
ON_NOTIFY(TEN_ENTER, IDC_TEXT_EDITOR, &ThisClass::OnTextEditorEnter)
ON_COMMAND_RANGE(ID_EDIT_FIND, ID_EDIT_FIND, &ThisClass::OnEditFindReplace)
ON_COMMAND_RANGE(ID_EDIT_REPLACE, ID_EDIT_REPLACE, &ThisClass::OnEditFindReplace)
ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, &ThisClass::OnUpdateDialogCommand)
ON_UPDATE_COMMAND_UI(ID_EDIT_REPLACE, &ThisClass::OnUpdateDialogCommand)
// clang-format on
END_MESSAGE_MAP()

void CEditCommands::OnEditUndo()
{
    if (m_controller.m_pTextInEdit) {
        if (CTextEditWnd* pEditor = m_controller.m_pTextInEdit->GetEditWindow()) {
            // The editor object can exist while its window does not, so the handle is tested as
            // well before anything is sent.
            if (pEditor->m_hWnd) {
                if (::SendMessageA(pEditor->m_hWnd, EM_CANUNDO, 0, 0))
                    ::SendMessageA(pEditor->m_hWnd, EM_UNDO, 0, 0);
                // Returns even when the editor has nothing left to undo: as long as its window
                // exists, the diagram's history does not move.
                return;
            }
        }
        // Marked as being edited without an editor: that editing ends
        // before the history moves.
        m_controller.EndTextEdit();
    }
    CDiagramModel* pModel = m_controller.GetModel();
    if (!pModel)
        return;
    CDiagramCommand* pCommand = nullptr;
    {
        // The inner block ends the batch before the controller is told of the step or a message
        // box opens.
        CInvalidationBatch batch(m_controller.m_pViewport);
        pCommand = pModel->Undo();
    }
    if (pCommand) {
        // The formats kept for the toolbars are those of before the step.
        m_controller.FormatApplier().InvalidateFormatCache();
        m_controller.OnCommandUndone(pCommand);
    } else if (pModel->CanUndo()) {
        // The step is still there to undo: its undo was refused.
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
    }
}

void CEditCommands::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = m_controller.GetModel();
    pCmdUI->Enable(pModel && pModel->IsEditMode() && pModel->CanUndo());
}

void CEditCommands::OnEditRedo()
{
    CDiagramModel* pModel = m_controller.GetModel();
    if (!pModel)
        return;
    // A null result from Redo has two readings, told apart by asking CanRedo afterwards: still
    // TRUE means the step was refused and the user is told, FALSE means there was nothing to redo
    // and the command ends silently.
    CDiagramCommand* pCommand = nullptr;
    {
        CInvalidationBatch batch(m_controller.m_pViewport);
        pCommand = pModel->Redo();
    }
    if (pCommand) {
        // Dropped before the controller is notified, so that nothing the notification sets off can
        // read formats from before the step.
        m_controller.FormatApplier().InvalidateFormatCache();
        m_controller.OnCommandDone(pCommand);
    } else if (pModel->CanRedo()) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
    }
}

void CEditCommands::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = m_controller.GetModel();
    pCmdUI->Enable(pModel && pModel->IsEditMode() && pModel->CanRedo());
}

void CEditCommands::OnEditDelete()
{
    if (m_controller.m_pTextInEdit) {
        CTextEditWnd* pEditor = m_controller.m_pTextInEdit->GetEditWindow();
        if (pEditor && pEditor->m_hWnd) {
            ::SendMessageA(pEditor->m_hWnd, WM_CLEAR, 0, 0);
            // With an editor window the command clears the text selected in it, and the selected
            // components stay. Without one, it falls through to deleting them.
            return;
        }
    }
    m_controller.DeleteComponents(m_controller.m_selection.GetList());
}

void CEditCommands::OnUpdateEditDelete(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts();
    pCmdUI->Enable(facts.nSelected > 0 && facts.bEdit && facts.bWritable);
}

void CEditCommands::OnEditSelectAll()
{
    CDiagramModel* pModel = m_controller.GetModel();
    if (!pModel)
        return;
    CComponentList all;
    // Room for all children is made once, so the list need not grow while they are added.
    all.EnsureCapacity(pModel->GetChildCount());
    for (int i = 0; i < pModel->GetChildCount(); ++i)
        all.Add(pModel->GetChild(i));
    m_controller.SelectComponents(&all);
}

void CEditCommands::OnNextTabStop() { m_controller.FocusNextTabStop(); }

void CEditCommands::OnPreviousTabStop() { m_controller.FocusPreviousTabStop(); }

void CEditCommands::OnTextEditorChange()
{
    if (!m_controller.m_pTextInEdit || !m_controller.m_pViewport)
        return;
    {
        // The DC lives only for the measuring in this block and is given back before the
        // components are invalidated.
        CViewportDC dc(m_controller.m_pViewport, 1);
        m_controller.m_pTextInEdit->GrowToText(TEXTSIZE_KEEP_CENTER, &dc);
    }
    CComponentList changed;
    changed.Add(m_controller.m_pTextInEdit.Get());
    // A label's owner draws the link to it.
    if (CLabelComponent* pLabel = dynamic_cast<CLabelComponent*>(m_controller.m_pTextInEdit.Get())) {
        if (pLabel->GetOwner())
            changed.Add(pLabel->GetOwner());
    }
    m_controller.m_pViewport->InvalidateComponents(&changed);
}

void CEditCommands::OnTextEditorEnter(NMHDR*, LRESULT*) { m_controller.EndTextEdit(); }

// Serves both find and replace: each is mapped as a range of one ID, which hands the ID to the
// handler. ID_EDIT_REPLACE passes 1 to the dialog, ID_EDIT_FIND passes 0.
void CEditCommands::OnEditFindReplace(UINT nID)
{
    IEditingDialogs* pDialogs = GetEditingDialogs();
    if (!pDialogs || !m_controller.m_pViewport)
        return;
    // Ended before the dialog runs, so that the search does not start with a text still in its
    // editor.
    m_controller.EndTextEdit();
    pDialogs->RunFindReplace(&m_controller, nID == ID_EDIT_REPLACE ? 1 : 0);
}

BOOL CEditCommands::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The clipboard's commands have handlers of their own.
    if (nCode == CN_COMMAND) {
        // With handler information the caller only asks whether someone handles the command, so
        // nothing may be carried out. The clipboard's update routine is run on a probe instead,
        // and if it knows the ID the controller is named as target.
        if (pHandlerInfo) {
            CTestCmdUI probe;
            probe.m_nID = nID;
            if (m_controller.m_clipboard.OnUpdateCommand(&probe)) {
                pHandlerInfo->pTarget = &m_controller;
                pHandlerInfo->pEntry = nullptr;
                return TRUE;
            }
        } else if (m_controller.m_clipboard.OnCommand(nID)) {
            return TRUE;
        }
    } else if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI && pExtra &&
               m_controller.m_clipboard.OnUpdateCommand(static_cast<CCmdUI*>(pExtra))) {
        // For this code pExtra is the CCmdUI to be updated. TRUE ends the routing, so no later
        // handler changes the state just set.
        return TRUE;
    }
    return CControllerCommandTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
