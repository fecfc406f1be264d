#include "editing/FormatSender.h"

#include "editing/FormatProtocol.h"
#include "framework/Wnd.h"

BOOL IsFormatMessageFromSender(const NMHDR* pHeader)
{
    if (pHeader == nullptr)
        return FALSE;
    // A message sent from another thread carries a record of that thread's
    // (or of another program's) that this one has no business reading.
    if (::InSendMessage())
        return FALSE;
    const HWND hFrom = pHeader->hwndFrom;
    if (hFrom == nullptr || !::IsWindow(hFrom) || ::GetWindowThreadProcessId(hFrom, nullptr) != ::GetCurrentThreadId())
        return FALSE;
    const auto* pSender = dynamic_cast<const IFormatSender*>(CWnd::FromHandlePermanent(hFrom));
    if (pSender == nullptr)
        return FALSE;
    const size_t cbMessage = GetFormatMessageSize(pHeader->code);
    return cbMessage != 0 && pSender->GetSentFormatMessageSize(pHeader->code) == cbMessage;
}
