#include "dialogs/SmallDialogs.h"

#include "dialogs/CustomZoomDlg.h"
#include "dialogs/ExportImageDlg.h"
#include "dialogs/FindReplaceDlg.h"
#include "dialogs/W2KFileDialog.h"
#include "editing/EditingDialogs.h"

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
        nFilterIndex = static_cast<int>(dlg.m_ofn.nFilterIndex);
        return TRUE;
    }
    BOOL RunExportOptions(CDiagramController* pController, int nFilterIndex, CExportOptions* pOptions) override
    {
        CExportImageDlg dlg(pController, nFilterIndex);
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
    void RunFindReplace(CDiagramController* pController, int nMode) override
    {
        CFindReplaceDlg dlg(pController, nMode);
        dlg.DoModal();
    }
    BOOL RunCustomZoom(CDiagramController* pController, int& nPercent, int nMin, int nMax) override
    {
        CCustomZoomDlg dlg(pController);
        dlg.m_nZoom = nPercent;
        dlg.m_nMin = nMin;
        dlg.m_nMax = nMax;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        nPercent = dlg.m_nZoom;
        return TRUE;
    }
};

CSmallDialogs g_smallDialogs;

} // namespace

void InstallEditingDialogs() { SetEditingDialogs(&g_smallDialogs); }
