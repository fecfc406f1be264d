/*
 * Sends the command straight to the application object; without one the answer is FALSE.
 */
#include "dialogs/ShowHelpContents.h"

#include "framework/MsgMap.h"
#include "framework/WinApp.h"
#include "resources/resource.h"

BOOL ShowHelpContents()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(ID_HELP_CONTENTS, CN_COMMAND, nullptr, nullptr);
}
