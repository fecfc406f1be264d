/*
 * Routes the export and page setup commands to the controller. An export runs through two dialogs,
 * one for path and format and one for options, and writes only after both are confirmed.
 */
#include "editing/ExportCommands.h"

#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/EditingDialogs.h"
#include "editing/PageSetupDialogRunner.h"
#include "framework/CmdUI.h"
#include "resources/resource.h"

BEGIN_MESSAGE_MAP(CExportCommands, CControllerCommandTarget)
// clang-format off
ON_COMMAND(ID_FILE_EXPORT, &ThisClass::OnFileExport)
ON_COMMAND(ID_FILE_PAGE_SETUP, &ThisClass::OnFilePageSetup)
ON_UPDATE_COMMAND_UI(ID_FILE_PAGE_SETUP, &ThisClass::OnUpdateFilePageSetup)
ON_UPDATE_COMMAND_UI(ID_FILE_EXPORT, &ThisClass::OnUpdateDialogCommand)
// clang-format on
END_MESSAGE_MAP()

// Page Setup keeps its body on the controller.
void CExportCommands::OnFilePageSetup() { m_controller.OnFilePageSetup(); }

void CExportCommands::OnFileExport()
{
    IEditingDialogs* pDialogs = GetEditingDialogs();
    if (!pDialogs || !m_controller.m_pViewport)
        return;
    // In-place text editing ends before the first dialog opens, so it stays ended even when the
    // user then cancels.
    m_controller.EndTextEdit();
    CString strPath;
    int nFilterIndex = 0;
    if (!m_controller.ShowExportDialog(strPath, nFilterIndex, IDS_EXPORT_TITLE, IDS_EXPORT_FILTER))
        return;
    CExportOptions options;
    if (!pDialogs->RunExportOptions(&m_controller, nFilterIndex, &options))
        return;
    ExportDrawing(strPath, nFilterIndex, options);
}

void CExportCommands::OnUpdateFilePageSetup(CCmdUI* pCmdUI)
{
    // Page Setup needs both an installed runner and a model; lacking either, the command is
    // greyed.
    pCmdUI->Enable(GetPageSetupDialogRunner() != nullptr && m_controller.GetModel() != nullptr);
}
