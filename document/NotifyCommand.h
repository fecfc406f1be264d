// A command that changes nothing and only carries a notification code (and
// at times components and a payload) to a diagram's listeners. It is built
// where the event happens, fired and destroyed; no history ever holds one.
#pragma once

#include "document/CommandTypes.h"
#include "document/DiagramCommand.h"

class CNotifyCommand : public CDiagramCommand {
public:
    explicit CNotifyCommand(IDiagramModel* pReceiver, int nCode = NOTIFY_COMPONENTS_CHANGED)
        : CDiagramCommand(pReceiver)
    {
        SetNotifyCode(nCode);
    }

    int GetTypeID() override { return CMDTYPE_NOTIFY; }
    virtual CDiagramCommand* Clone();

    // Not owned: the diagram for code 7, a path or library name for 8 to 11.
    void* GetPayload() const { return m_pPayload; }
    void SetPayload(void* pPayload) { m_pPayload = pPayload; }

private:
    void* m_pPayload = nullptr;
};
