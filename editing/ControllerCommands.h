// CControllerCommands: the command targets of one editing controller, asked
// in turn by the controller's OnCmdMsg. Each target holds the commands of
// one domain with their update handlers.
#pragma once

#include <memory>
#include <vector>

#include "framework/CmdTarget.h"

class CDiagramController;

class CControllerCommands {
public:
    explicit CControllerCommands(CDiagramController& controller);
    CControllerCommands(const CControllerCommands&) = delete;
    CControllerCommands& operator=(const CControllerCommands&) = delete;
    ~CControllerCommands();

    // The first target that knows the command handles it; TRUE when one did.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

private:
    std::vector<std::unique_ptr<CCmdTarget>> m_targets;
};
