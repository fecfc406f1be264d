// The controller's own command table: the Options sheet's pages and the
// format protocol's notifications. The menu commands
// live in the command targets (ControllerCommands.h), asked first.
#include "editing/DiagramController.h"

#include "framework/CmdUI.h"
#include "resources/res_app.h"
#include "resources/res_dialogs_options.h"
#include "resources/res_editing.h"

// The commands live in a table of their own, searched before the message
// map of the controller's window messages.
const AFX_MSGMAP* PASCAL CDiagramController::GetCommandMap()
{
    typedef CDiagramController ThisClass;
    static const AFX_MSGMAP_ENTRY entries[] =
        {// clang-format off
        // The Options sheet's pages (DiagramControllerDialogs.cpp).
        ON_COMMAND_RANGE(ID_FORMAT_STYLESHEET, ID_FORMAT_STYLESHEET, &ThisClass::OnStylesheet)
        ON_COMMAND_RANGE(ID_FORMAT_STYLE, ID_FORMAT_STYLE, &ThisClass::OnStylesheet)
        ON_COMMAND_RANGE(ID_FORMAT_LAYERSHEET, ID_FORMAT_LAYERSHEET, &ThisClass::OnLayersheet)
        ON_COMMAND_RANGE(ID_FORMAT_LAYER, ID_FORMAT_LAYER, &ThisClass::OnLayersheet)
        // The format protocol and the format toolbar (DiagramControllerFormat.cpp).
        ON_NOTIFY_RANGE(FCN_RETURNFOCUS, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_SETTEXTFORMAT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_GETTEXTFORMAT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_SETSHAPEFORMAT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_GETSHAPEFORMAT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_SETZOOM, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_GETZOOM, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_GETZOOMLEVELS, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_GETTOOLSTATE, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_GETSELECTIONRECT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
         // clang-format on
         {0, 0, 0, 0, nullptr, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

BOOL CDiagramController::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (!IsHooked())
        return FALSE;
    if (m_commands.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (DispatchCmdMsg(GetCommandMap(), nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CViewportController::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
