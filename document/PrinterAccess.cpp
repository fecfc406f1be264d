#include "document/PrinterAccess.h"

#include <cstring>
#include <vector>

#include <winspool.h>

#include "framework/DC.h"
#include "framework/GlobalBlock.h"
#include "framework/PrintDialog.h"
#include "framework/WinApp.h"

namespace {

// A DEVNAMES block: the three names follow the header, each ended by a NUL.
HGLOBAL MakeDevNames(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszOutput)
{
    // Each length counts the closing NUL. For driver "winspool", device "Laser" and an empty
    // output they are 9, 6 and 1; with the 8-byte header the names start at 8, 17 and 23, and the
    // block takes 24 bytes.
    const size_t nDriver = std::strlen(pszDriver) + 1;
    const size_t nDevice = std::strlen(pszDevice) + 1;
    const size_t nOutput = std::strlen(pszOutput) + 1;
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + nDriver + nDevice + nOutput);
    DEVNAMES* pNames = hBlock ? static_cast<DEVNAMES*>(::GlobalLock(hBlock)) : nullptr;
    if (!pNames)
        return hBlock;
    char* pText = reinterpret_cast<char*>(pNames);
    pNames->wDriverOffset = static_cast<WORD>(sizeof(DEVNAMES));
    pNames->wDeviceOffset = static_cast<WORD>(pNames->wDriverOffset + nDriver);
    pNames->wOutputOffset = static_cast<WORD>(pNames->wDeviceOffset + nDevice);
    pNames->wDefault = DN_DEFAULTPRN;
    std::memcpy(pText + pNames->wDriverOffset, pszDriver, nDriver);
    std::memcpy(pText + pNames->wDeviceOffset, pszDevice, nDevice);
    std::memcpy(pText + pNames->wOutputOffset, pszOutput, nOutput);
    ::GlobalUnlock(hBlock);
    return hBlock;
}

// The printers of the system. The application's current printer is the
// running application object's, so that the printer picked in Print Setup
// is the one a new page setup starts from and a page setup's printer is the
// one Print Setup shows next; without an application object it is kept
// here.
class CSystemPrinters : public IPrinterAccess {
public:
    ~CSystemPrinters()
    {
        FreeBlock(m_hDevMode);
        FreeBlock(m_hDevNames);
    }

    BOOL GetDefaultPrinter(HGLOBAL* phDevMode, HGLOBAL* phDevNames) override
    {
        *phDevMode = nullptr;
        *phDevNames = nullptr;
        if (CWinApp* pApp = AfxGetApp()) {
            // Starts zeroed, so that after a failed call a nonnull hDevMode can only be one the
            // call left there, which is then freed.
            PRINTDLGA pd = {};
            if (!pApp->GetPrinterDeviceDefaults(&pd)) {
                if (pd.hDevMode)
                    ::GlobalFree(pd.hDevMode);
                return FALSE;
            }
            *phDevMode = pd.hDevMode;
            *phDevNames = pd.hDevNames;
            return TRUE;
        }
        // Tried again at each call while no printer is known, so one that appears later is found.
        if (!m_hDevNames)
            LoadDefault();
        if (!m_hDevNames)
            return FALSE;
        *phDevMode = AfxCopyGlobal(m_hDevMode);
        *phDevNames = AfxCopyGlobal(m_hDevNames);
        return TRUE;
    }

    void SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode) override
    {
        // The application keeps copies: the caller's blocks stay its own.
        if (CWinApp* pApp = AfxGetApp()) {
            pApp->SelectPrinter(AfxCopyGlobal(hDevNames), AfxCopyGlobal(hDevMode), TRUE);
            return;
        }
        // The old blocks go before the copies are made. Handles from GetDefaultPrinter are copies,
        // so passing those in does not free the source.
        FreeBlock(m_hDevMode);
        FreeBlock(m_hDevNames);
        m_hDevMode = AfxCopyGlobal(hDevMode);
        m_hDevNames = AfxCopyGlobal(hDevNames);
    }

    HGLOBAL GetPrinterDevMode(LPCSTR pszDevice) override
    {
        HANDLE hPrinter = nullptr;
        if (!pszDevice || !::OpenPrinterA(const_cast<LPSTR>(pszDevice), &hPrinter, nullptr))
            return nullptr;
        HGLOBAL hDevMode = nullptr;
        // Asked with mode 0, the driver answers the size it needs, which can exceed
        // sizeof(DEVMODEA) because private driver data may follow the public part.
        const LONG nSize = ::DocumentPropertiesA(nullptr, hPrinter, const_cast<LPSTR>(pszDevice), nullptr, nullptr, 0);
        if (nSize > 0) {
            hDevMode = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(nSize));
            DEVMODEA* pMode = hDevMode ? static_cast<DEVMODEA*>(::GlobalLock(hDevMode)) : nullptr;
            if (pMode) {
                const LONG nResult = ::DocumentPropertiesA(nullptr, hPrinter, const_cast<LPSTR>(pszDevice), pMode,
                                                           nullptr, DM_OUT_BUFFER);
                ::GlobalUnlock(hDevMode);
                // A block the driver failed to fill is not passed on; the printer handle is still
                // closed below.
                if (nResult != IDOK) {
                    ::GlobalFree(hDevMode);
                    hDevMode = nullptr;
                }
            }
        }
        ::ClosePrinter(hPrinter);
        return hDevMode;
    }

    HDC CreatePrinterDC(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszOutput, const DEVMODEA* pDevMode) override
    {
        CDC dc;
        dc.CreateDC(pszDriver, pszDevice, pszOutput, pDevMode);
        // Detach gives the handle to the caller; otherwise the CDC's destructor would delete it on
        // return.
        return dc.Detach();
    }

private:
    static void FreeBlock(HGLOBAL& hBlock)
    {
        if (hBlock)
            ::GlobalFree(hBlock);
        hBlock = nullptr;
    }

    void LoadDefault()
    {
        if (!AfxHasDefaultPrinter())
            return;
        // With no buffer the call only reports the length needed, closing NUL included.
        DWORD nLength = 0;
        ::GetDefaultPrinterA(nullptr, &nLength);
        if (nLength == 0)
            return;
        std::vector<char> name(nLength);
        if (!::GetDefaultPrinterA(name.data(), &nLength))
            return;
        // Fetched first, so that a failure leaves both members null and GetDefaultPrinter answers
        // FALSE.
        HGLOBAL hDevMode = GetPrinterDevMode(name.data());
        if (!hDevMode)
            return;
        m_hDevMode = hDevMode;
        m_hDevNames = MakeDevNames("winspool", name.data(), "");
    }

    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
};

IPrinterAccess* g_pInstalled = nullptr;

} // namespace

IPrinterAccess* GetPrinterAccess()
{
    static CSystemPrinters system;
    return g_pInstalled ? g_pInstalled : &system;
}

IPrinterAccess* SetPrinterAccess(IPrinterAccess* pAccess)
{
    IPrinterAccess* pPrevious = g_pInstalled;
    g_pInstalled = pAccess;
    return pPrevious;
}
