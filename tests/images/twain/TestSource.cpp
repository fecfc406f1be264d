// A scanner of the tests' own: a TWAIN source that "scans" a 48 x 32 picture
// (a green field in a magenta frame) by native transfer. Enabled, it posts
// itself a message to the application's window; when the application passes
// that message back it reports images ready, and once none are pending it
// asks to be closed. LORVANE_TEST_TWAIN changes its behaviour, by tokens:
//   cancel      the user closes its dialog without scanning
//   three       three images in one acquisition
//   checkstatus a transfer count other than its own is refused with
//               TWRC_CHECKSTATUS (its own count is 2)
//   failxfer    the native transfer fails
//   huge        the transferred block claims a picture of 100000 x 100000
//   short       the transferred block ends in the middle of the rows
//   badinfo     the image information cannot be had
//   endless     it always claims one more pending image
// LvTestSourceLog tells the calls it saw, as words separated by spaces.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "images/TwainTypes.h"

namespace {

// DS_Entry sorts calls by group, type and message and hands them to the handlers, which share the
// state below, so a loaded library holds one session at a time. Opening copies the behaviour
// tokens and starts a new log; enabling sets the pending count and posts the first event. Ending a
// transfer normally lowers that count, and at zero the event is posted again, so ProcessEvent can
// choose its answer from the count alone. A refusal leaves its reason in g_condition until
// DAT_STATUS reads it.
const LONG kWidth = 48;
const LONG kHeight = 32;

std::string g_log;
std::string g_mode;
HWND g_hParent;
bool g_bOpen, g_bEnabled;
// Set from the mode when the source is enabled, not from g_nCount, so the source can claim more
// images than were agreed.
int g_nPending;
TW_INT16 g_nCount = -1;
TW_UINT16 g_condition = TWCC_SUCCESS;

// A substring search, so several tokens can be combined in one value.
bool Mode(const char* pszToken) { return g_mode.find(pszToken) != std::string::npos; }

void Log(const char* pszText)
{
    if (!g_log.empty())
        g_log += ' ';
    g_log += pszText;
}

TW_UINT16 Fail(TW_UINT16 condition)
{
    g_condition = condition;
    return TWRC_FAILURE;
}

// Windows gives the same number for the same string throughout a session, so the posted message
// and the later comparison agree.
UINT EventMessage() { return RegisterWindowMessageA("LorvaneTestSourceEvent"); }

// Posted, not sent: the event waits in the queue until the application's loop fetches it, after
// the current call has returned.
void PostEvent()
{
    if (g_hParent)
        PostMessageA(g_hParent, EventMessage(), 0, 0);
}

void CopyString(TW_STR32& target, const char* pszText)
{
    std::memset(target, 0, sizeof target);
    // The last two bytes stay zero, so even a text cut short is terminated.
    std::strncpy(target, pszText, sizeof target - 2);
}

// The packed DIB of one transfer.
HGLOBAL MakePicture()
{
    // Rows are rounded up to four bytes; 48 pixels give 144 bytes, which need no padding.
    const DWORD rowBytes = (kWidth * 3 + 3) & ~3u;
    const bool bShort = Mode("short");
    // The whole block is 40 + 144 * 32 = 4648 bytes, the short one 40 + 2304 = 2344, while its
    // header still claims 32 rows.
    const SIZE_T size = sizeof(BITMAPINFOHEADER) + rowBytes * kHeight / (bShort ? 2 : 1);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!h)
        return nullptr;
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof bih;
    // Only the header grows in this mode; the block and the painted rows keep the small size.
    bih.biWidth = Mode("huge") ? 100000 : kWidth;
    bih.biHeight = Mode("huge") ? 100000 : kHeight;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    bih.biXPelsPerMeter = bih.biYPelsPerMeter = 3780;
    std::memcpy(p, &bih, sizeof bih);
    BYTE* rows = p + sizeof bih;
    // Must follow the halving of the block above, or the loop would write past its end.
    const LONG nRows = bShort ? kHeight / 2 : kHeight;
    for (LONG y = 0; y < nRows; ++y)
        for (LONG x = 0; x < kWidth; ++x) {
            const bool bFrame = x < 4 || y < 4 || x >= kWidth - 4 || y >= kHeight - 4;
            BYTE* px = rows + y * rowBytes + x * 3;
            px[0] = bFrame ? 160 : 90; // blue, green, red
            px[1] = bFrame ? 40 : 160;
            px[2] = bFrame ? 200 : 20;
        }
    GlobalUnlock(h);
    return h;
}

TW_UINT16 Identity(TW_UINT16 MSG, TW_IDENTITY* pIdentity)
{
    switch (MSG) {
    case MSG_GET:
        std::memset(pIdentity, 0, sizeof *pIdentity);
        pIdentity->Version.MajorNum = 1;
        CopyString(pIdentity->Version.Info, "1.0");
        pIdentity->ProtocolMajor = 1;
        pIdentity->ProtocolMinor = 9;
        pIdentity->SupportedGroups = DG_CONTROL_AND_IMAGE;
        CopyString(pIdentity->Manufacturer, "Lorvane tests");
        CopyString(pIdentity->ProductFamily, "Test");
        CopyString(pIdentity->ProductName, "Lorvane Test Source");
        return TWRC_SUCCESS;
    // The mode is read here only, so a change of the variable takes effect at the next opening.
    // Clearing the log here and not at closing keeps it readable after the source is closed.
    case MSG_OPENDS: {
        char sz[256] = "";
        GetEnvironmentVariableA("LORVANE_TEST_TWAIN", sz, sizeof sz);
        g_mode = sz;
        g_log.clear();
        g_bOpen = true;
        g_bEnabled = false;
        g_nCount = -1;
        Log("open");
        return TWRC_SUCCESS;
    }
    case MSG_CLOSEDS:
        Log("close");
        g_bOpen = false;
        return TWRC_SUCCESS;
    default:
        return Fail(TWCC_BADVALUE);
    }
}

TW_UINT16 Capability(TW_UINT16 MSG, TW_CAPABILITY* pCap)
{
    if (pCap->Cap != CAP_XFERCOUNT)
        return Fail(TWCC_BADVALUE);
    if (MSG == MSG_GET) {
        Log("get");
        pCap->ConType = TWON_ONEVALUE;
        // The caller receives the handle and has to free the container.
        pCap->hContainer = GlobalAlloc(GMEM_MOVEABLE, sizeof(TW_ONEVALUE));
        auto* p = static_cast<TW_ONEVALUE*>(GlobalLock(pCap->hContainer));
        p->ItemType = TWTY_INT16;
        // The cast keeps 16 bits: a count of -1 is stored as 65535, and the cast in the set branch
        // turns it back into -1.
        p->Item = Mode("checkstatus") ? 2 : static_cast<TW_UINT16>(g_nCount);
        GlobalUnlock(pCap->hContainer);
        return TWRC_SUCCESS;
    }
    if (MSG != MSG_SET || pCap->ConType != TWON_ONEVALUE || !pCap->hContainer)
        return Fail(TWCC_BADVALUE);
    const auto* p = static_cast<const TW_ONEVALUE*>(GlobalLock(pCap->hContainer));
    const TW_UINT16 type = p->ItemType;
    const TW_INT16 value = static_cast<TW_INT16>(p->Item);
    GlobalUnlock(pCap->hContainer);
    char sz[48];
    std::snprintf(sz, sizeof sz, "set:%u:%d", type, value);
    // Logged before the check below, so a refused count shows in the log too.
    Log(sz);
    // A refusal keeps the old g_nCount; the caller is expected to ask for the source's value with
    // MSG_GET.
    if (Mode("checkstatus") && value != 2)
        return TWRC_CHECKSTATUS;
    g_nCount = value;
    return TWRC_SUCCESS;
}

TW_UINT16 UserInterface(TW_UINT16 MSG, TW_USERINTERFACE* pUi)
{
    if (MSG == MSG_ENABLEDS) {
        if (!g_bOpen || g_bEnabled)
            return Fail(TWCC_SEQERROR);
        Log(pUi->ShowUI ? "enable:ui" : "enable");
        g_bEnabled = true;
        g_hParent = static_cast<HWND>(pUi->hParent);
        // With nothing pending, the first event already asks for closing, which is how the user's
        // cancel looks to the application.
        g_nPending = Mode("cancel") ? 0 : Mode("three") ? 3 : 1;
        PostEvent();
        return TWRC_SUCCESS;
    }
    if (MSG == MSG_DISABLEDS) {
        if (!g_bEnabled)
            return Fail(TWCC_SEQERROR);
        Log("disable");
        g_bEnabled = false;
        return TWRC_SUCCESS;
    }
    return Fail(TWCC_BADVALUE);
}

TW_UINT16 ProcessEvent(TW_EVENT* pEvent)
{
    // This function has no parameter called MSG, so the name means the Windows structure here.
    const MSG* pMsg = static_cast<const MSG*>(pEvent->pEvent);
    // Cleared first, so a message that is not the source's own carries no request.
    pEvent->TWMessage = MSG_NULL;
    if (!g_bEnabled || !pMsg || pMsg->message != EventMessage())
        return TWRC_NOTDSEVENT;
    pEvent->TWMessage = g_nPending > 0 ? MSG_XFERREADY : MSG_CLOSEDSREQ;
    return TWRC_DSEVENT;
}

TW_UINT16 PendingTransfers(TW_UINT16 MSG, TW_PENDINGXFERS* pPending)
{
    if (MSG == MSG_ENDXFER) {
        // "three" logs end:2, end:1 and end:0; "endless" stays at end:1 until a reset.
        if (!Mode("endless") && g_nPending > 0)
            --g_nPending;
        char sz[24];
        std::snprintf(sz, sizeof sz, "end:%d", g_nPending);
        Log(sz);
    } else if (MSG == MSG_RESET) {
        Log("reset");
        g_nPending = 0;
    } else {
        return Fail(TWCC_BADVALUE);
    }
    pPending->Count = static_cast<TW_UINT16>(g_nPending);
    // The count is already zero when this event is processed, so it is answered with
    // MSG_CLOSEDSREQ.
    if (g_nPending == 0)
        PostEvent(); // the user closes the dialog
    return TWRC_SUCCESS;
}

// On success the handle belongs to the caller. A failure leaves the pending count as it was, so
// the application still has to end or reset the transfers.
TW_UINT16 NativeTransfer(TW_MEMREF pData)
{
    Log("xfer");
    if (g_nPending <= 0)
        return Fail(TWCC_SEQERROR);
    if (Mode("failxfer"))
        return Fail(TWCC_BUMMER);
    HGLOBAL h = MakePicture();
    if (!h)
        return Fail(TWCC_BUMMER);
    *static_cast<HGLOBAL*>(pData) = h;
    return TWRC_XFERDONE;
}

TW_UINT16 ImageInfo(TW_IMAGEINFO* pInfo)
{
    Log("info");
    if (Mode("badinfo") || g_nPending <= 0)
        return Fail(TWCC_BUMMER);
    std::memset(pInfo, 0, sizeof *pInfo);
    pInfo->XResolution.Whole = pInfo->YResolution.Whole = 96;
    pInfo->ImageWidth = Mode("huge") ? 100000 : kWidth;
    pInfo->ImageLength = Mode("huge") ? 100000 : kHeight;
    pInfo->SamplesPerPixel = 3;
    pInfo->BitsPerSample[0] = pInfo->BitsPerSample[1] = pInfo->BitsPerSample[2] = 8;
    pInfo->BitsPerPixel = 24;
    pInfo->PixelType = 2; // RGB
    return TWRC_SUCCESS;
}

} // namespace

extern "C" TW_UINT16 WINAPI DS_Entry(TW_IDENTITY* pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                                     TW_MEMREF pData)
{
    if (!pData)
        return Fail(TWCC_BADVALUE);
    // Answered before the check for an open source, so the reason of a failed opening can be read
    // as well. Reading resets it; a successful call in between does not.
    if (DG == DG_CONTROL && DAT == DAT_STATUS) {
        auto* pStatus = static_cast<TW_STATUS*>(pData);
        pStatus->ConditionCode = g_condition;
        pStatus->Reserved = 0;
        g_condition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    // Also ahead of that check, since MSG_OPENDS is what sets g_bOpen and MSG_GET serves a closed
    // source.
    if (DG == DG_CONTROL && DAT == DAT_IDENTITY)
        return Identity(MSG, static_cast<TW_IDENTITY*>(pData));
    if (!pOrigin || !g_bOpen)
        return Fail(TWCC_SEQERROR);
    if (DG == DG_CONTROL && DAT == DAT_CAPABILITY)
        return Capability(MSG, static_cast<TW_CAPABILITY*>(pData));
    if (DG == DG_CONTROL && DAT == DAT_USERINTERFACE)
        return UserInterface(MSG, static_cast<TW_USERINTERFACE*>(pData));
    if (DG == DG_CONTROL && DAT == DAT_EVENT && MSG == MSG_PROCESSEVENT)
        return ProcessEvent(static_cast<TW_EVENT*>(pData));
    if (DG == DG_CONTROL && DAT == DAT_PENDINGXFERS)
        return PendingTransfers(MSG, static_cast<TW_PENDINGXFERS*>(pData));
    if (DG == DG_IMAGE && DAT == DAT_IMAGEINFO && MSG == MSG_GET)
        return ImageInfo(static_cast<TW_IMAGEINFO*>(pData));
    if (DG == DG_IMAGE && DAT == DAT_IMAGENATIVEXFER && MSG == MSG_GET)
        return NativeTransfer(pData);
    return Fail(TWCC_BADVALUE);
}

// The pointer leads into g_log and holds only until the next logged call or the unloading of the
// library; copy the text at once.
extern "C" const char* WINAPI LvTestSourceLog() { return g_log.c_str(); }
