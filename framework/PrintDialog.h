// CPrintDialog: the system's Print and Print Setup dialogs over a PRINTDLG
// structure the object owns, and the framework's ways to a printer. Every
// print dialog of the program runs through AfxPrintDlg, so that a test can
// answer it (a hook) or a printer seam can stand in for the system's printers
// (framework/PrinterSeam.h).
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <functional>

#include "framework/GlobalBlock.h"
#include "framework/Object.h"
#include "framework/String.h"

class CWnd;

// Answers in place of PrintDlg: fills pd as the dialog would and answers
// TRUE for OK. Returns the hook it replaces; an empty one removes it.
using AfxPrintDlgHook = std::function<BOOL(PRINTDLGA& pd)>;
AfxPrintDlgHook AfxSetPrintDlgHook(AfxPrintDlgHook hook);

// The print dialog: the hook when one is installed; else, with a printer
// seam, the seam's printer as if the user took the defaults; else PrintDlg.
// Asked only for the defaults (PD_RETURNDEFAULT) on a machine without a
// default printer, it fails at once, as PrintDlg would after loading the
// common dialogs and the print spooler.
BOOL AfxPrintDlg(PRINTDLGA& pd);

// Whether the user has a default printer, read from the user's profile (the
// "device" value of its "windows" section, where the system keeps it)
// without loading the print spooler.
BOOL AfxHasDefaultPrinter();

// A DC for the printer that hDevNames names (with the settings of hDevMode,
// which may be null); null when the names are missing or malformed or the
// printer cannot be reached. With a seam installed the seam makes the DC.
HDC AfxCreatePrinterDC(HGLOBAL hDevNames, HGLOBAL hDevMode);
HDC AfxCreatePrinterDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszPort, const DEVMODEA* pDevMode);

// The driver, device and port names of a DEVNAMES block; FALSE when the
// block is missing or its offsets or strings reach outside it.
BOOL AfxGetDevNames(HGLOBAL hDevNames, CString& strDriver, CString& strDevice, CString& strPort);
// A DEVNAMES block for the three names, for the caller to free.
HGLOBAL AfxCreateDevNames(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszPort);

class CPrintDialog : public CObject {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    // bPrintSetupOnly shows Print Setup in place of Print.
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    // Frees the DC and the settings the dialog left in m_pd.
    ~CPrintDialog() override;
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    PRINTDLGA m_pd{};

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();
    // The default printer's settings into m_pd (and its DC when
    // PD_RETURNDC is set), without showing anything.
    BOOL GetDefaults();
    // A DC for the chosen printer, kept in m_pd.hDC (an older one is
    // deleted); null when there is none.
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }

    CString GetDeviceName() const;
    CString GetDriverName() const;
    CString GetPortName() const;
    int GetCopies() const;
    BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }

protected:
    CWnd* m_pParentWnd;
};
