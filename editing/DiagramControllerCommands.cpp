// The controller's own command table: the Options sheet's pages. The menu
// commands and the format protocol's notifications live in the command
// targets (ControllerCommands.h), asked first.
#include "editing/DiagramController.h"

#include "framework/CmdUI.h"
#include "resources/res_app.h"
#include "resources/res_dialogs_options.h"
#include "resources/res_editing.h"

namespace {

// The commands live in a table of their own, searched before the message
// map of the controller's window messages.
const AFX_MSGMAP* ControllerCommandMap()
{
    typedef CDiagramController ThisClass;
    static const AFX_MSGMAP_ENTRY entries[] =
        {// clang-format off
        // The Options sheet's pages (DiagramControllerDialogs.cpp).
        ON_COMMAND_RANGE(ID_FORMAT_STYLESHEET, ID_FORMAT_STYLESHEET, &ThisClass::OnStylesheet)
        ON_COMMAND_RANGE(ID_FORMAT_STYLE, ID_FORMAT_STYLE, &ThisClass::OnStylesheet)
        ON_COMMAND_RANGE(ID_FORMAT_LAYERSHEET, ID_FORMAT_LAYERSHEET, &ThisClass::OnLayersheet)
        ON_COMMAND_RANGE(ID_FORMAT_LAYER, ID_FORMAT_LAYER, &ThisClass::OnLayersheet)
         // clang-format on
         {0, 0, 0, 0, nullptr, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

} // namespace

BOOL CDiagramController::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (!IsHooked())
        return FALSE;
    if (m_commands.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (DispatchCmdMsg(ControllerCommandMap(), nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CViewportController::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
