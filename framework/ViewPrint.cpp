// The view's print command: the printer, the print loop over the pages of
// the chosen range, the abort procedure and the window that cancels a job.
#include <cstdio>
#include <utility>

#include "framework/DC.h"
#include "framework/Dialog.h"
#include "framework/Document.h"
#include "framework/MessageBox.h"
#include "framework/PrintDialog.h"
#include "framework/PrintInfo.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "framework/FrameworkIds.h"

namespace {
AfxPrintDialogHook& PrintDialogHook()
{
    static AfxPrintDialogHook hook;
    return hook;
}

// The job the user cancelled, and the window with the Cancel button. There
// is one print job at a time: the print loop keeps the program's windows
// disabled while it runs.
BOOL g_bUserAbort = FALSE;
HWND g_hWndPrintDialog = nullptr;

class CPrintingDialog : public CDialog {
public:
    explicit CPrintingDialog(CWnd* pParent) : CDialog(AFX_IDD_PRINTDLG, pParent) {}

protected:
    // Cancel only marks the job: the print loop ends it after the page that
    // is being printed.
    void OnCancel() override
    {
        g_bUserAbort = TRUE;
        if (CWnd* pButton = GetDlgItem(IDCANCEL))
            pButton->EnableWindow(FALSE);
    }
};

BOOL CALLBACK PrintAbortProc(HDC, int)
{
    MSG msg;
    while (!g_bUserAbort && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program is ending: the job ends too, and the quit goes on
            // to the outer loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            g_bUserAbort = TRUE;
            break;
        }
        if (g_hWndPrintDialog != nullptr && ::IsDialogMessageA(g_hWndPrintDialog, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return !g_bUserAbort;
}

// While the job runs the program's top-level window is disabled and the
// printing window shows; both are put back on every way out.
class CPrintJobScope {
public:
    CPrintJobScope(CView* pView, const CString& strDocName, HGLOBAL hDevNames) : m_dlg(pView)
    {
        m_hWndTop = pView->m_hWnd != nullptr ? ::GetAncestor(pView->m_hWnd, GA_ROOT) : nullptr;
        g_bUserAbort = FALSE;
        if (m_dlg.Create(AFX_IDD_PRINTDLG, pView)) {
            g_hWndPrintDialog = m_dlg.m_hWnd;
            ::SetDlgItemTextA(m_dlg.m_hWnd, AFX_IDC_PRINT_DOCNAME, strDocName);
            CString strDriver, strDevice, strPort;
            if (AfxGetDevNames(hDevNames, strDriver, strDevice, strPort)) {
                ::SetDlgItemTextA(m_dlg.m_hWnd, AFX_IDC_PRINT_PRINTERNAME, strDevice);
                CString strFormat;
                if (strFormat.LoadString(AFX_IDS_PRINTONPORT)) {
                    CString strOnPort;
                    strOnPort.Format(strFormat, static_cast<LPCSTR>(strPort));
                    ::SetDlgItemTextA(m_dlg.m_hWnd, AFX_IDC_PRINT_PORTNAME, strOnPort);
                }
            }
            m_dlg.ShowWindow(SW_SHOW);
            m_dlg.UpdateWindow();
        }
        if (m_hWndTop != nullptr && ::IsWindowEnabled(m_hWndTop)) {
            ::EnableWindow(m_hWndTop, FALSE);
            m_bDisabled = true;
        }
    }
    ~CPrintJobScope()
    {
        if (m_bDisabled && ::IsWindow(m_hWndTop))
            ::EnableWindow(m_hWndTop, TRUE);
        if (m_dlg.m_hWnd != nullptr)
            m_dlg.DestroyWindow();
        g_hWndPrintDialog = nullptr;
    }
    CPrintJobScope(const CPrintJobScope&) = delete;
    CPrintJobScope& operator=(const CPrintJobScope&) = delete;

    void ShowPage(UINT nPage)
    {
        CString strFormat;
        if (m_dlg.m_hWnd == nullptr || !strFormat.LoadString(AFX_IDS_PRINTPAGENUM))
            return;
        CString strPage;
        strPage.Format(strFormat, nPage);
        ::SetDlgItemTextA(m_dlg.m_hWnd, AFX_IDC_PRINT_PAGENUM, strPage);
    }

private:
    CPrintingDialog m_dlg;
    HWND m_hWndTop = nullptr;
    bool m_bDisabled = false;
};

// The drawing rectangle of the page: all of its printable part.
void SetDrawRect(CDC& dc, CPrintInfo& info)
{
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    dc.DPtoLP(&info.m_rectDraw);
}
} // namespace

AfxPrintDialogHook AfxSetPrintDialogHook(AfxPrintDialogHook hook)
{
    return std::exchange(PrintDialogHook(), std::move(hook));
}

HWND AfxGetPrintingDialog() { return g_hWndPrintDialog; }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    PRINTDLGA& pd = pInfo->m_pd;
    if (pd.nMaxPage < pd.nMinPage)
        pd.nMaxPage = pd.nMinPage;
    pd.nFromPage = pd.nMinPage;
    pd.nToPage = pd.nMaxPage;
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = m_hWnd != nullptr ? ::GetAncestor(m_hWnd, GA_ROOT) : nullptr;

    // A printer chosen already (the one the command line named) is used
    // without asking.
    if (pd.hDC != nullptr)
        return TRUE;

    if (const AfxPrintDialogHook& hook = PrintDialogHook()) {
        const BOOL bResult = hook(pInfo);
        if (bResult && pd.hDC == nullptr && pd.hDevNames != nullptr)
            pd.hDC = AfxCreatePrinterDC(pd.hDevNames, pd.hDevMode);
        return bResult;
    }

    CWinApp* pApp = AfxGetApp();
    if (pInfo->m_bDirect || pInfo->m_bPreview) {
        // Printing without asking and the preview take the current printer.
        if (pApp != nullptr) {
            if (pd.hDevNames == nullptr && !pApp->GetPrinterDeviceDefaults(&pd))
                return FALSE;
        } else {
            pd.Flags |= PD_RETURNDEFAULT;
            const BOOL bDefault = AfxPrintDlg(pd);
            pd.Flags &= ~PD_RETURNDEFAULT;
            if (!bDefault)
                return FALSE;
        }
    } else {
        if (pApp != nullptr && pd.hDevNames == nullptr && pd.hDevMode == nullptr)
            pApp->GetPrinterDeviceDefaults(&pd);
        pd.Flags &= ~(PD_RETURNDEFAULT | PD_RETURNDC);
        if (!AfxPrintDlg(pd))
            return FALSE;
        // The printer the user chose stays the program's printer.
        if (pApp != nullptr && pd.hDevNames != nullptr)
            pApp->SelectPrinter(AfxCopyGlobal(pd.hDevNames), AfxCopyGlobal(pd.hDevMode));
    }
    if (pd.hDC == nullptr)
        pd.hDC = AfxCreatePrinterDC(pd.hDevNames, pd.hDevMode);
    return pd.hDC != nullptr;
}

void CView::OnFilePrint()
{
    CPrintInfo printInfo;
    const MSG* pMsg = GetCurrentMessage();
    if (pMsg != nullptr && pMsg->message == WM_COMMAND && LOWORD(pMsg->wParam) == ID_FILE_PRINT_DIRECT)
        printInfo.m_bDirect = TRUE;
    CWinApp* pApp = AfxGetApp();
    if (CCommandLineInfo* pCmdInfo = pApp != nullptr ? pApp->m_pCmdInfo : nullptr) {
        if (pCmdInfo->m_nShellCommand == CCommandLineInfo::FilePrint)
            printInfo.m_bDirect = TRUE;
        if (pCmdInfo->m_nShellCommand == CCommandLineInfo::FilePrintTo) {
            printInfo.m_bDirect = TRUE;
            printInfo.m_pd.hDevNames =
                AfxCreateDevNames(pCmdInfo->m_strDriverName, pCmdInfo->m_strPrinterName, pCmdInfo->m_strPortName);
            printInfo.m_pd.hDC = AfxCreatePrinterDC(pCmdInfo->m_strDriverName, pCmdInfo->m_strPrinterName,
                                                    pCmdInfo->m_strPortName, nullptr);
            if (printInfo.m_pd.hDC == nullptr) {
                AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
                return;
            }
        }
    }
    if (!OnPreparePrinting(&printInfo))
        return;
    if (printInfo.m_pd.hDC == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }

    // The loop's DC owns the printer DC from here on.
    CDC dcPrint;
    dcPrint.Attach(std::exchange(printInfo.m_pd.hDC, nullptr));
    dcPrint.m_bPrinting = TRUE;

    CString strTitle;
    if (m_pDocument != nullptr)
        strTitle = m_pDocument->GetTitle();
    if (strTitle.IsEmpty())
        GetWindowText(strTitle);
    DOCINFOA docInfo = {};
    docInfo.cbSize = sizeof(docInfo);
    docInfo.lpszDocName = strTitle;

    OnBeginPrinting(&dcPrint, &printInfo);
    BOOL bError = FALSE;
    {
        CPrintJobScope job(this, strTitle, printInfo.m_pd.hDevNames);
        dcPrint.SetAbortProc(&PrintAbortProc);
        if (dcPrint.StartDoc(&docInfo) <= 0) {
            bError = TRUE;
            dcPrint.AbortDoc();
            AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        } else {
            // The range the user chose, kept inside the document's pages; a
            // range given backwards prints backwards.
            UINT nStartPage = printInfo.GetFromPage();
            UINT nEndPage = printInfo.GetToPage();
            if ((printInfo.m_pd.Flags & PD_PAGENUMS) == 0) {
                nStartPage = printInfo.GetMinPage();
                nEndPage = printInfo.GetMaxPage();
            }
            auto clamp = [&](UINT n) {
                return n < printInfo.GetMinPage()   ? printInfo.GetMinPage()
                       : n > printInfo.GetMaxPage() ? printInfo.GetMaxPage()
                                                    : n;
            };
            nStartPage = clamp(nStartPage);
            nEndPage = clamp(nEndPage);
            const int nStep = nEndPage >= nStartPage ? 1 : -1;
            for (printInfo.m_nCurPage = nStartPage;; printInfo.m_nCurPage += nStep) {
                OnPrepareDC(&dcPrint, &printInfo);
                if (!printInfo.m_bContinuePrinting)
                    break;
                job.ShowPage(printInfo.m_nCurPage);
                if (dcPrint.StartPage() <= 0) {
                    bError = TRUE;
                    break;
                }
                // Starting a page resets the DC: the view sets it up again.
                OnPrepareDC(&dcPrint, &printInfo);
                SetDrawRect(dcPrint, printInfo);
                OnPrint(&dcPrint, &printInfo);
                if (dcPrint.EndPage() <= 0 || !PrintAbortProc(dcPrint.m_hDC, 0)) {
                    bError = TRUE;
                    break;
                }
                if (printInfo.m_nCurPage == nEndPage)
                    break;
            }
            if (bError)
                dcPrint.AbortDoc();
            else
                dcPrint.EndDoc();
        }
    }
    OnEndPrinting(&dcPrint, &printInfo);
}
