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
    // The code and the record of the notice change together.
    void SetNotifyCode(int nCode) override;

    // Not owned: the diagram for code 7, a path or library name for 8 to 11.
    void* GetPayload() const { return m_pPayload; }
    void SetPayload(void* pPayload);

private:
    // The record listeners read: the code, and the name codes 8 to 11 carry.
    void AnnounceNotice();

    void* m_pPayload = nullptr;
};
