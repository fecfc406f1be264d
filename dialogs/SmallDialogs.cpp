/*
 * Runs modal dialogs for the editing code, which reaches them through an interface and a function
 * pointer. A call builds its dialog on the stack, seeds it from the arguments and copies the
 * answers out after OK; only the printer handles of the page setup go back after Cancel as well.
 * One global object serves the interface and keeps the find history between calls.
 */
#include "dialogs/SmallDialogs.h"

#include <utility>

#include "dialogs/CustomZoomDlg.h"
#include "dialogs/ExportImageDlg.h"
#include "dialogs/FindReplaceDlg.h"
#include "dialogs/PosterPageSetupDlg.h"
#include "dialogs/W2KFileDialog.h"
#include "editing/EditingDialogs.h"
#include "editing/PageSetupDialogRunner.h"

namespace {

class CSmallDialogs : public IEditingDialogs {
public:
    BOOL ChooseExportFile(CWnd* pParent, LPCSTR lpszTitle, LPCSTR lpszFilter, CString& strPath,
                          int& nFilterIndex) override
    {
        CW2KFileDialog dlg(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT, lpszFilter, pParent);
        dlg.m_ofn.lpstrTitle = lpszTitle;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        strPath = dlg.GetPathName();
        // The common dialog leaves the number of the chosen filter here, counted from 1.
        nFilterIndex = static_cast<int>(dlg.m_ofn.nFilterIndex);
        return TRUE;
    }
    BOOL RunExportOptions(IActiveViewport* pEditor, int nFilterIndex, CExportOptions* pOptions) override
    {
        CExportImageDlg dlg(pEditor, nFilterIndex);
        if (dlg.DoModal() != IDOK)
            return FALSE;
        pOptions->nObjects = dlg.m_nObjects;
        pOptions->cx = dlg.m_nWidth;
        pOptions->cy = dlg.m_nHeight;
        pOptions->bGrey = dlg.m_bGrayScale;
        pOptions->nQuality = dlg.m_nQuality;
        pOptions->nSmoothing = dlg.m_nSmoothing;
        return TRUE;
    }
    void RunFindReplace(IActiveViewport* pEditor, int nMode) override
    {
        CFindReplaceDlg dlg(pEditor, nMode);
        dlg.DoModal();
    }
    CFindReplaceHistory& FindReplaceHistory() { return m_findReplaceHistory; }
    BOOL RunCustomZoom(IActiveViewport* pEditor, int& nPercent, int nMin, int nMax) override
    {
        CCustomZoomDlg dlg(pEditor);
        dlg.m_nZoom = nPercent;
        dlg.m_nMin = nMin;
        dlg.m_nMax = nMax;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        nPercent = dlg.m_nZoom;
        return TRUE;
    }

private:
    // What Find and Replace were asked, kept for the program run.
    CFindReplaceHistory m_findReplaceHistory;
};

// Lives as long as the program, so the pointer handed over by InstallEditingDialogs stays valid.
CSmallDialogs g_smallDialogs;

} // namespace

CFindReplaceHistory& GetFindReplaceHistory() { return g_smallDialogs.FindReplaceHistory(); }

BOOL RunPosterPageSetup(PAGESETUPDLGA* pRecord, int* pColumns, int* pRows)
{
    CPosterPageSetupDlg dlg(PSD_MARGINS, nullptr);
    // The dialog's own hooks, template and custom data run it; the record's
    // go back to the caller untouched.
    const PAGESETUPDLGA original = *pRecord;
    PAGESETUPDLGA& psd = dlg.m_psd;
    // The caller's flags join those the dialog set for itself. PSD_RETURNDEFAULT is taken out
    // because with it the system fills in the defaults without showing a dialog.
    psd.Flags = (pRecord->Flags & ~PSD_RETURNDEFAULT) | psd.Flags;
    psd.hDevMode = pRecord->hDevMode;
    psd.hDevNames = pRecord->hDevNames;
    psd.ptPaperSize = pRecord->ptPaperSize;
    psd.rtMinMargin = pRecord->rtMinMargin;
    psd.rtMargin = pRecord->rtMargin;
    // The dialog may replace the printer blocks while it runs, so the record gives them up and
    // just one side holds them.
    pRecord->hDevMode = pRecord->hDevNames = nullptr;
    // A count outside 1 to kMaxSheets starts as 1, so 0 columns opens the dialog with 1.
    dlg.m_nColumns = static_cast<UINT>(*pColumns >= 1 && *pColumns <= CPosterPageSetupDlg::kMaxSheets ? *pColumns : 1);
    dlg.m_nRows = static_cast<UINT>(*pRows >= 1 && *pRows <= CPosterPageSetupDlg::kMaxSheets ? *pRows : 1);
    const BOOL bOK = dlg.DoModal() == IDOK;
    // The printer blocks are the caller's again, whichever the dialog left.
    *pRecord = original;
    // This has to follow the restored record, whose old handles may no longer be valid. The
    // exchange leaves null in the dialog, so the blocks have one holder again.
    pRecord->hDevMode = std::exchange(psd.hDevMode, nullptr);
    pRecord->hDevNames = std::exchange(psd.hDevNames, nullptr);
    if (!bOK)
        return FALSE;
    // These three bits tell the system to use the hooks and template in the record. They come from
    // the caller's flags, to match the pointers just restored, and the rest from the dialog.
    const DWORD dwTheirs = PSD_ENABLEPAGESETUPHOOK | PSD_ENABLEPAGEPAINTHOOK | PSD_ENABLEPAGESETUPTEMPLATE;
    pRecord->Flags = (psd.Flags & ~dwTheirs) | (original.Flags & dwTheirs);
    pRecord->ptPaperSize = psd.ptPaperSize;
    pRecord->rtMinMargin = psd.rtMinMargin;
    pRecord->rtMargin = psd.rtMargin;
    *pColumns = static_cast<int>(dlg.m_nColumns);
    *pRows = static_cast<int>(dlg.m_nRows);
    return TRUE;
}

void InstallEditingDialogs()
{
    SetEditingDialogs(&g_smallDialogs);
    SetPageSetupDialogRunner(&RunPosterPageSetup);
}
