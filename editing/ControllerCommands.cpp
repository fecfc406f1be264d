/*
 * Creates the command targets of one controller in a fixed order and offers a command to them
 * until one reports it handled. Update requests take the same walk as the commands themselves,
 * because nCode says which of the two is meant. The targets are owned here but made with a
 * reference to the controller, so the controller must outlive this object.
 */
#include "editing/ControllerCommands.h"

#include "editing/ArrangeCommands.h"
#include "editing/EditCommands.h"
#include "editing/ExportCommands.h"
#include "editing/FormatCommands.h"
#include "editing/FormatSheetCommands.h"
#include "editing/InsertCommands.h"
#include "editing/OleCommands.h"
#include "editing/PictureCommands.h"
#include "editing/ToolCommands.h"
#include "editing/ViewCommands.h"

CControllerCommands::CControllerCommands(CDiagramController& controller)
{
    // In the order the menus list them; no two targets share a command.
    m_targets.push_back(std::make_unique<CEditCommands>(controller));
    m_targets.push_back(std::make_unique<CViewCommands>(controller));
    m_targets.push_back(std::make_unique<CArrangeCommands>(controller));
    m_targets.push_back(std::make_unique<CInsertCommands>(controller));
    m_targets.push_back(std::make_unique<CPictureCommands>(controller));
    m_targets.push_back(std::make_unique<COleCommands>(controller));
    m_targets.push_back(std::make_unique<CToolCommands>(controller));
    m_targets.push_back(std::make_unique<CExportCommands>(controller));
    m_targets.push_back(std::make_unique<CFormatCommands>(controller));
    m_targets.push_back(std::make_unique<CFormatSheetCommands>(controller));
}

CControllerCommands::~CControllerCommands() = default;

BOOL CControllerCommands::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    for (const std::unique_ptr<CCmdTarget>& pTarget : m_targets) {
        // Stopping at the first TRUE keeps a command from reaching a second target.
        if (pTarget->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    // FALSE tells the caller that no target took the command.
    return FALSE;
}
