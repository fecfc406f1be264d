/*
 * Keeps the notice's change record in step with its code and payload: each setter stores its
 * value, then builds the record anew.
 */
#include "document/NotifyCommand.h"

CDiagramCommand* CNotifyCommand::Clone()
{
    CNotifyCommand* pCopy = new CNotifyCommand(GetReceiver(), GetNotifyCode());
    pCopy->SetUndoable(IsUndoable());
    pCopy->SetPayload(m_pPayload);
    pCopy->AddComponents(GetComponents());
    return pCopy;
}

void CNotifyCommand::SetNotifyCode(int nCode)
{
    CDiagramCommand::SetNotifyCode(nCode);
    AnnounceNotice();
}

void CNotifyCommand::SetPayload(void* pPayload)
{
    m_pPayload = pPayload;
    AnnounceNotice();
}

void CNotifyCommand::AnnounceNotice()
{
    const int nCode = GetNotifyCode();
    // Only codes in this range carry text; another payload, such as code 7's diagram, must not be
    // read as a string.
    const bool bNamed = nCode >= NOTIFY_DOCUMENT_TITLE && nCode <= NOTIFY_LIBRARY_CLOSED;
    Announce(CChangeRecord::Notice(nCode, bNamed ? static_cast<LPCSTR>(m_pPayload) : nullptr));
}
