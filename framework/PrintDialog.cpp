/*
 * Leads the program's print dialogs and printer DCs through one place. AfxPrintDlg tries the hook,
 * then the printer seam, then the system, and CPrintDialog's DoModal and GetDefaults both call it
 * on the same m_pd. The printer's names travel in a DEVNAMES block, which AfxCreateDevNames packs
 * and AfxGetDevNames unpacks with bounds checks, so that AfxCreatePrinterDC can open the device.
 * The CPrintDialog object owns the handles left in m_pd.
 */
#include "framework/PrintDialog.h"

#include <cstring>
#include <utility>

#include "framework/DC.h"
#include "framework/GlobalBlock.h"
#include "framework/ModalSeam.h"
#include "framework/PrintInfo.h"
#include "framework/PrinterSeam.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNAMIC(CPrintDialog, CObject)

namespace {
AfxPrintDlgHook& PrintDlgHook()
{
    // A static inside the function is built on first use, so a hook can be set even while other
    // static objects are being constructed.
    static AfxPrintDlgHook hook;
    return hook;
}

// The seam's printer as the dialog would hand it over after OK.
BOOL SeamPrintDlg(CPrinterSeam& seam, PRINTDLGA& pd)
{
    // Names and settings already in pd are kept, as the real dialog starts from those handed to
    // it.
    if (pd.hDevNames == nullptr)
        pd.hDevNames = AfxCreateDevNames("seam", seam.m_strDeviceName, "SEAM:");
    if (pd.hDevMode == nullptr) {
        pd.hDevMode = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
        CGlobalLock lock(pd.hDevMode);
        if (auto* pDevMode = static_cast<DEVMODEA*>(lock.Data())) {
            ::lstrcpynA(reinterpret_cast<LPSTR>(pDevMode->dmDeviceName), seam.m_strDeviceName, CCHDEVICENAME);
            pDevMode->dmSpecVersion = DM_SPECVERSION;
            // AfxCreatePrinterDC compares this size with the block and drops settings that claim
            // more than it holds.
            pDevMode->dmSize = sizeof(DEVMODEA);
            // dmFields tells a reader which members count, so it must name the two set below.
            pDevMode->dmFields = DM_ORIENTATION | DM_COPIES;
            pDevMode->dmOrientation = DMORIENT_PORTRAIT;
            pDevMode->dmCopies = 1;
        }
    }
    // If one block could not be made, the other stays in pd for its owner to free.
    if (pd.hDevNames == nullptr || pd.hDevMode == nullptr)
        return FALSE;
    if ((pd.Flags & PD_RETURNDC) != 0 && pd.hDC == nullptr)
        pd.hDC = AfxCreatePrinterDC(pd.hDevNames, pd.hDevMode);
    pd.nCopies = 1;
    return TRUE;
}
} // namespace

// Returning the old hook lets a caller put it back afterwards.
AfxPrintDlgHook AfxSetPrintDlgHook(AfxPrintDlgHook hook) { return std::exchange(PrintDlgHook(), std::move(hook)); }

BOOL AfxPrintDlg(PRINTDLGA& pd)
{
    pd.lStructSize = sizeof(pd);
    // An empty hook tests false and falls through to the seam.
    if (const AfxPrintDlgHook& hook = PrintDlgHook())
        return hook(pd);
    if (CPrinterSeam* pSeam = CPrinterSeam::Get())
        return SeamPrintDlg(*pSeam, pd);
    if ((pd.Flags & PD_RETURNDEFAULT) != 0 && !AfxHasDefaultPrinter())
        return FALSE;
    return ::PrintDlgA(&pd);
}

BOOL AfxHasDefaultPrinter()
{
    // "name,driver,port"; an empty value or a bare comma names no printer.
    char szDevice[4];
    // Four bytes are enough: a longer value is cut off, and just its presence and first character
    // matter.
    return ::GetProfileStringA("windows", "device", "", szDevice, sizeof szDevice) > 0 && szDevice[0] != ',';
}

HGLOBAL AfxCreateDevNames(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszPort)
{
    // The lengths include the terminating zeros, which AfxGetDevNames looks for.
    const size_t nDriver = std::strlen(lpszDriver) + 1;
    const size_t nDevice = std::strlen(lpszDevice) + 1;
    const size_t nPort = std::strlen(lpszPort) + 1;
    const size_t nSize = sizeof(DEVNAMES) + nDriver + nDevice + nPort;
    if (nSize > 0xFFFF) // offsets are 16-bit
        return nullptr;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nSize);
    CGlobalLock lock(h);
    auto* pNames = static_cast<DEVNAMES*>(lock.Data());
    if (pNames == nullptr) {
        if (h != nullptr)
            ::GlobalFree(h);
        return nullptr;
    }
    char* p = reinterpret_cast<char*>(pNames);
    // The strings follow the header of 8 bytes. For "seam", "Test" and "SEAM:" the offsets are 8,
    // 13 and 18, and the block is 24 bytes long.
    pNames->wDriverOffset = static_cast<WORD>(sizeof(DEVNAMES));
    pNames->wDeviceOffset = static_cast<WORD>(pNames->wDriverOffset + nDriver);
    pNames->wOutputOffset = static_cast<WORD>(pNames->wDeviceOffset + nDevice);
    std::memcpy(p + pNames->wDriverOffset, lpszDriver, nDriver);
    std::memcpy(p + pNames->wDeviceOffset, lpszDevice, nDevice);
    std::memcpy(p + pNames->wOutputOffset, lpszPort, nPort);
    return h;
}

BOOL AfxGetDevNames(HGLOBAL hDevNames, CString& strDriver, CString& strDevice, CString& strPort)
{
    CGlobalLock lock(hDevNames);
    const char* p = static_cast<const char*>(lock.Data());
    const SIZE_T size = lock.Size();
    if (p == nullptr || size < sizeof(DEVNAMES))
        return FALSE;
    DEVNAMES names;
    std::memcpy(&names, p, sizeof(names));
    // Each name must start inside the block and end there.
    auto read = [&](WORD offset, CString& str) {
        // In a block of 24 bytes an offset of 24 is refused, and 23 passes if that last byte is
        // zero.
        if (offset >= size)
            return false;
        const void* pEnd = std::memchr(p + offset, '\0', size - offset);
        if (pEnd == nullptr)
            return false;
        str = CString(p + offset, static_cast<int>(static_cast<const char*>(pEnd) - (p + offset)));
        return true;
    };
    // Reading stops at the first bad name, so on FALSE the names before it may already be filled
    // in.
    return read(names.wDriverOffset, strDriver) && read(names.wDeviceOffset, strDevice) &&
           read(names.wOutputOffset, strPort);
}

HDC AfxCreatePrinterDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszPort, const DEVMODEA* pDevMode)
{
    // The seam gets the three names but not the settings.
    if (CPrinterSeam* pSeam = CPrinterSeam::Get())
        return pSeam->CreateDC(lpszDriver, lpszDevice, lpszPort);
    return ::CreateDCA(lpszDriver, lpszDevice, lpszPort, pDevMode);
}

HDC AfxCreatePrinterDC(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    CString strDriver;
    CString strDevice;
    CString strPort;
    if (!AfxGetDevNames(hDevNames, strDriver, strDevice, strPort))
        return nullptr;
    // Settings that do not fit in their block are left out rather than read
    // past its end.
    CGlobalLock lock(hDevMode);
    const auto* pDevMode = static_cast<const DEVMODEA*>(lock.Data());
    // The order matters: dmSize and dmDriverExtra lie before dmFields, so the first test proves
    // that they can be read, and the second uses them to check the whole structure.
    if (pDevMode != nullptr && (lock.Size() < offsetof(DEVMODEA, dmFields) ||
                                lock.Size() < SIZE_T(pDevMode->dmSize) + pDevMode->dmDriverExtra))
        pDevMode = nullptr;
    return AfxCreatePrinterDC(strDriver, strDevice, strPort, pDevMode);
}

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
    m_pd.nMinPage = 1;
    // The page fields are 16-bit, so 0xFFFF is the highest page number they hold.
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() { AfxFreePrintDlgHandles(m_pd); }

INT_PTR CPrintDialog::DoModal()
{
    m_pd.hwndOwner = AfxGetModalOwner(m_pParentWnd);
    // With this flag left set, the system would return the defaults without showing a dialog.
    m_pd.Flags &= ~PD_RETURNDEFAULT;
    return AfxPrintDlg(m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    // The system refuses the defaults when settings are handed in.
    if (m_pd.hDevMode != nullptr)
        ::GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames != nullptr)
        ::GlobalFree(m_pd.hDevNames);
    // The pointers are cleared so that the freed blocks are neither handed to the dialog nor freed
    // again by the destructor.
    m_pd.hDevMode = m_pd.hDevNames = nullptr;
    m_pd.Flags |= PD_RETURNDEFAULT;
    const BOOL bResult = AfxPrintDlg(m_pd);
    // The flag is meant for this one call, so it is taken out whatever the result.
    m_pd.Flags &= ~PD_RETURNDEFAULT;
    return bResult;
}

HDC CPrintDialog::CreatePrinterDC()
{
    // The old DC goes first, since the new handle overwrites the one reference to it kept here.
    if (m_pd.hDC != nullptr)
        AfxDeleteDC(m_pd.hDC);
    m_pd.hDC = AfxCreatePrinterDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

CString CPrintDialog::GetDeviceName() const
{
    CString strDriver, strDevice, strPort;
    AfxGetDevNames(m_pd.hDevNames, strDriver, strDevice, strPort);
    return strDevice;
}

CString CPrintDialog::GetDriverName() const
{
    CString strDriver, strDevice, strPort;
    AfxGetDevNames(m_pd.hDevNames, strDriver, strDevice, strPort);
    return strDriver;
}

CString CPrintDialog::GetPortName() const
{
    CString strDriver, strDevice, strPort;
    AfxGetDevNames(m_pd.hDevNames, strDriver, strDevice, strPort);
    return strPort;
}

int CPrintDialog::GetCopies() const
{
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        CGlobalLock lock(m_pd.hDevMode);
        const auto* pDevMode = static_cast<const DEVMODEA*>(lock.Data());
        // The block must reach to the end of dmCopies; if it is missing or shorter, the count
        // comes from nCopies.
        if (pDevMode != nullptr && lock.Size() >= offsetof(DEVMODEA, dmCopies) + sizeof(pDevMode->dmCopies))
            return pDevMode->dmCopies;
    }
    return m_pd.nCopies;
}
