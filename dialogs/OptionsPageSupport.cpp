/*
 * Repaints the main window at once and corrects out-of-range numbers in a page's fields.
 */
#include "dialogs/OptionsPageSupport.h"

#include <cstdlib>

#include "framework/String.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

void RedrawMainWindow()
{
    CWinApp* pApp = AfxGetApp();
    CWnd* pMain = pApp ? static_cast<CWnd*>(pApp->m_pMainWnd) : nullptr;
    if (pMain && pMain->m_hWnd)
        pMain->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void ClampNumberField(CWnd* pPage, int nId, int nMin, int nMax)
{
    CString strText;
    pPage->GetDlgItemText(nId, strText);
    // atoi answers 0 for text without a leading number, so an empty field with a range of 1 to 10
    // becomes 1.
    const int nValue = std::atoi(strText);
    if (nValue < nMin || nValue > nMax) {
        CString strClamped;
        strClamped.Format("%d", nValue < nMin ? nMin : nMax);
        pPage->SetDlgItemText(nId, strClamped);
    }
}
