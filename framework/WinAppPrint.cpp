// The application's current printer and its Print Setup command.
#include "framework/WinApp.h"

#include "framework/DC.h"
#include "framework/PrintDialog.h"

// Keeps the current printer as a pair of global memory handles owned by the application, filled
// from the system's default on first need. Print dialogs and callers get copies, and a new choice
// replaces the pair through SelectPrinter.
void CWinApp::SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode, BOOL bFreeOld)
{
    if (bFreeOld) {
        // A handle passed in again is not freed, since the member would then refer to released
        // memory.
        if (m_hDevNames != nullptr && m_hDevNames != hDevNames)
            ::GlobalFree(m_hDevNames);
        if (m_hDevMode != nullptr && m_hDevMode != hDevMode)
            ::GlobalFree(m_hDevMode);
    }
    m_hDevNames = hDevNames;
    m_hDevMode = hDevMode;
}

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults)
{
    if (m_hDevNames != nullptr && !bForceDefaults)
        return;
    CPrintDialog dlg(FALSE);
    // Without a default the earlier selection stays, even with bForceDefaults.
    if (!dlg.GetDefaults())
        return;
    // The dialog's settings become the application's.
    SelectPrinter(dlg.m_pd.hDevNames, dlg.m_pd.hDevMode);
    // The application owns these handles now, so the dialog must not keep them.
    dlg.m_pd.hDevNames = dlg.m_pd.hDevMode = nullptr;
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg)
{
    UpdatePrinterSelection(FALSE);
    if (m_hDevNames == nullptr)
        return FALSE;
    pPrintDlg->hDevNames = AfxCopyGlobal(m_hDevNames);
    pPrintDlg->hDevMode = AfxCopyGlobal(m_hDevMode);
    // Only the device names decide the result; hDevMode can be null on TRUE.
    return pPrintDlg->hDevNames != nullptr;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    UpdatePrinterSelection(FALSE);
    HDC hDC = AfxCreatePrinterDC(m_hDevNames, m_hDevMode);
    return hDC != nullptr && dc.Attach(hDC);
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD)
{
    UpdatePrinterSelection(FALSE);
    // The dialog starts from copies of the current printer's settings, so
    // that cancelling it leaves them as they were.
    if (pPD->m_pd.hDevNames == nullptr && pPD->m_pd.hDevMode == nullptr) {
        pPD->m_pd.hDevNames = AfxCopyGlobal(m_hDevNames);
        pPD->m_pd.hDevMode = AfxCopyGlobal(m_hDevMode);
    }
    const INT_PTR nResult = pPD->DoModal();
    // SelectPrinter takes ownership, so it gets fresh copies and the dialog keeps its own pair.
    if (nResult == IDOK && pPD->m_pd.hDevNames != nullptr)
        SelectPrinter(AfxCopyGlobal(pPD->m_pd.hDevNames), AfxCopyGlobal(pPD->m_pd.hDevMode));
    return nResult;
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dlg(TRUE);
    DoPrintDialog(&dlg);
}
