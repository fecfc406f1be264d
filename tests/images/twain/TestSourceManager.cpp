// A source manager of the tests' own: it knows one source, the test source
// LvTestSource.ds beside this library, loads it when it is opened and passes
// every call meant for it on. The selection "dialog" picks that source at
// once, or is cancelled when LORVANE_TEST_TWAIN holds "noselect".
#include <windows.h>

#include <cstring>

#include "images/TwainTypes.h"

namespace {

// DSM_Entry splits the calls: those without a destination go to ManagerCall, the others straight
// to the source's entry. g_hSource and g_pSourceEntry are set and cleared together, and between
// calls they are set just while the source is open. The manager must be opened before a source,
// and the source closed before the manager. Each side keeps its own condition code, so the
// destination of a status call decides whose is read.
HMODULE g_hSelf;
HMODULE g_hSource;
DSENTRYPROC g_pSourceEntry;
bool g_bOpen;
TW_UINT16 g_condition = TWCC_SUCCESS;

// Reads the variable at every call, unlike the source, which keeps the value found at its opening.
bool HasToken(const char* pszToken)
{
    char sz[256] = "";
    GetEnvironmentVariableA("LORVANE_TEST_TWAIN", sz, sizeof sz);
    return std::strstr(sz, pszToken) != nullptr;
}

TW_UINT16 Fail(TW_UINT16 condition)
{
    g_condition = condition;
    return TWRC_FAILURE;
}

bool LoadSource()
{
    if (g_hSource)
        return true;
    char szPath[MAX_PATH];
    DWORD n = GetModuleFileNameA(g_hSelf, szPath, MAX_PATH);
    // Cuts the path behind its last separator: "C:\t\m.dll" leaves n = 5, "C:\t\".
    while (n > 0 && szPath[n - 1] != '\\' && szPath[n - 1] != '/')
        --n;
    // The name needs 16 bytes with its terminator, so 20 is enough room.
    if (n + 20 >= MAX_PATH)
        return false;
    std::strcpy(szPath + n, "LvTestSource.ds");
    g_hSource = LoadLibraryA(szPath);
    if (!g_hSource)
        return false;
    g_pSourceEntry =
        reinterpret_cast<DSENTRYPROC>(reinterpret_cast<void (*)()>(GetProcAddress(g_hSource, "DS_Entry")));
    if (!g_pSourceEntry) {
        FreeLibrary(g_hSource);
        g_hSource = nullptr;
    }
    return g_pSourceEntry != nullptr;
}

// Gives up only the manager's own reference; a library held elsewhere stays loaded with its state.
void UnloadSource()
{
    if (g_hSource)
        FreeLibrary(g_hSource);
    g_hSource = nullptr;
    g_pSourceEntry = nullptr;
}

// The identity of the one source, as the source gives it.
TW_UINT16 SourceIdentity(TW_IDENTITY* pOrigin, TW_IDENTITY* pIdentity)
{
    // A source loaded just for this question is unloaded again; left loaded, it would make
    // MSG_OPENDS and MSG_CLOSEDSM fail.
    const bool bWasLoaded = g_hSource != nullptr;
    if (!LoadSource())
        return Fail(TWCC_BUMMER);
    const TW_UINT16 rc = g_pSourceEntry(pOrigin, DG_CONTROL, DAT_IDENTITY, MSG_GET, pIdentity);
    // Set after the call, because the source clears the whole structure. DSM_Entry accepts only
    // this Id as a destination.
    pIdentity->Id = 1;
    if (!bWasLoaded)
        UnloadSource();
    return rc;
}

TW_UINT16 ManagerCall(TW_IDENTITY* pOrigin, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData)
{
    if (DAT == DAT_STATUS && MSG == MSG_GET) {
        auto* pStatus = static_cast<TW_STATUS*>(pData);
        pStatus->ConditionCode = g_condition;
        pStatus->Reserved = 0;
        g_condition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    if (DAT == DAT_PARENT) {
        // The data is a pointer to the window handle, and closing needs a live window just as
        // opening does.
        if (!pData || !*static_cast<HWND*>(pData) || !IsWindow(*static_cast<HWND*>(pData)))
            return Fail(TWCC_BADVALUE);
        if (MSG == MSG_OPENDSM && !g_bOpen)
            return g_bOpen = true, TWRC_SUCCESS;
        if (MSG == MSG_CLOSEDSM && g_bOpen && !g_hSource)
            return g_bOpen = false, TWRC_SUCCESS;
        return Fail(TWCC_SEQERROR);
    }
    if (DAT != DAT_IDENTITY || !g_bOpen || !pData)
        return Fail(TWCC_SEQERROR);
    auto* pIdentity = static_cast<TW_IDENTITY*>(pData);
    switch (MSG) {
    case MSG_GETDEFAULT:
        return SourceIdentity(pOrigin, pIdentity);
    case MSG_USERSELECT:
        return HasToken("noselect") ? TWRC_CANCEL : SourceIdentity(pOrigin, pIdentity);
    case MSG_OPENDS: {
        // A second opening and a failed load end in the same condition code.
        if (g_hSource || !LoadSource())
            return Fail(TWCC_SEQERROR);
        pIdentity->Id = 1;
        const TW_UINT16 rc = g_pSourceEntry(pOrigin, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, pIdentity);
        // Without this a refused opening would count as an open source and block the next one.
        if (rc != TWRC_SUCCESS)
            UnloadSource();
        return rc;
    }
    case MSG_CLOSEDS: {
        if (!g_hSource)
            return Fail(TWCC_SEQERROR);
        const TW_UINT16 rc = g_pSourceEntry(pOrigin, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, pIdentity);
        // Unloaded whatever the source answered.
        UnloadSource();
        return rc;
    }
    default:
        return Fail(TWCC_BADVALUE);
    }
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID)
{
    // Kept so that LoadSource looks beside this library and not beside the program.
    if (reason == DLL_PROCESS_ATTACH)
        g_hSelf = hInstance;
    return TRUE;
}

extern "C" TW_UINT16 WINAPI DSM_Entry(TW_IDENTITY* pOrigin, TW_IDENTITY* pDest, TW_UINT32 DG,
                                                            TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData)
{
    if (!pOrigin)
        return Fail(TWCC_BADVALUE);
    if (!pDest)
        return DG == DG_CONTROL ? ManagerCall(pOrigin, DAT, MSG, pData) : Fail(TWCC_BADVALUE);
    if (!g_pSourceEntry || pDest->Id != 1)
        return Fail(TWCC_SEQERROR);
    return g_pSourceEntry(pOrigin, DG, DAT, MSG, pData);
}
