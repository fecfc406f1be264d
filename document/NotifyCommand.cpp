#include "document/NotifyCommand.h"

CDiagramCommand* CNotifyCommand::Clone()
{
    CNotifyCommand* pCopy = new CNotifyCommand(GetReceiver(), GetNotifyCode());
    pCopy->SetUndoable(IsUndoable());
    pCopy->SetPayload(m_pPayload);
    pCopy->AddComponents(GetComponents());
    return pCopy;
}
