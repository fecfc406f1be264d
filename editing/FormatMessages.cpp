// The format protocol's message sizes, the check that a message's record
// lies in memory it may be read from or written to, and the colours of the
// format toolbar's colour buttons.
#include "editing/FormatButtonColors.h"
#include "editing/FormatProtocol.h"
#include "framework/WinApp.h"

namespace {

// The main window's button colours; none while there is no main window or
// it keeps none.
CFormatButtonColors* MainWindowButtonColors()
{
    auto* pOwner = dynamic_cast<IFormatButtonColorsOwner*>(AfxGetMainWnd());
    return pOwner != nullptr ? &pOwner->GetFormatButtonColors() : nullptr;
}

const DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                        PAGE_EXECUTE_WRITECOPY;
const DWORD kWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

} // namespace

size_t GetFormatMessageSize(UINT nCode)
{
    switch (nCode) {
    case FCN_RETURNFOCUS:
        return sizeof(NMHDR);
    case FCN_SETTEXTFORMAT:
    case FCN_GETTEXTFORMAT:
        return sizeof(NMFORMATTEXT);
    case FCN_SETSHAPEFORMAT:
    case FCN_GETSHAPEFORMAT:
        return sizeof(NMFORMATSHAPE);
    case FCN_SETZOOM:
    case FCN_GETZOOM:
    case FCN_GETZOOMLEVELS:
        return sizeof(NMFORMATZOOM);
    case FCN_GETTOOLSTATE:
        return sizeof(NMFORMATTOOLSTATE);
    case FCN_GETSELECTIONRECT:
        return sizeof(NMFORMATSELRECT);
    default:
        return 0;
    }
}

namespace {

// Every byte of [p, p + cb) lies in committed memory of the right protection,
// region by region as the memory manager keeps them.
BOOL IsRangeAccessible(const BYTE* p, size_t cb, BOOL bWrite)
{
    const BYTE* pEnd = p + cb;
    if (pEnd < p)
        return FALSE;
    while (p < pEnd) {
        MEMORY_BASIC_INFORMATION info;
        if (::VirtualQuery(p, &info, sizeof(info)) != sizeof(info) || info.State != MEM_COMMIT ||
            (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) || !(info.Protect & (bWrite ? kWritable : kReadable)))
            return FALSE;
        const BYTE* pRegionEnd = static_cast<const BYTE*>(info.BaseAddress) + info.RegionSize;
        if (pRegionEnd <= p)
            return FALSE;
        p = pRegionEnd;
    }
    return TRUE;
}

} // namespace

BOOL IsFormatMessageAccessible(const NMHDR* pHeader, BOOL bWrite)
{
    // The header first: nothing of it is read before it is known to be
    // there.
    const BYTE* p = reinterpret_cast<const BYTE*>(pHeader);
    if (!p || !IsRangeAccessible(p, sizeof(NMHDR), FALSE))
        return FALSE;
    // Only windows of this thread (the toolbars and the views) send the
    // records, and they build them whole.
    HWND hFrom = pHeader->hwndFrom;
    if (!hFrom || !::IsWindow(hFrom) || ::GetWindowThreadProcessId(hFrom, nullptr) != ::GetCurrentThreadId())
        return FALSE;
    const size_t cbMessage = GetFormatMessageSize(pHeader->code);
    return cbMessage != 0 && IsRangeAccessible(p, cbMessage, bWrite);
}

COLORREF GetFormatButtonColor(UINT nCommandId)
{
    const CFormatButtonColors* pColors = MainWindowButtonColors();
    return pColors != nullptr ? pColors->Get(nCommandId) : static_cast<COLORREF>(-1);
}

void SetFormatButtonColor(UINT nCommandId, COLORREF color)
{
    if (CFormatButtonColors* pColors = MainWindowButtonColors())
        pColors->Set(nCommandId, color);
}

