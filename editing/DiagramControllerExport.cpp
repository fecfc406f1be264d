// The export of the drawing as a picture file or an enhanced metafile: the
// save dialog and the writers (the picture writer is the Export command's). The Export command (ExportCommands.cpp) asks
// for the options through IEditingDialogs, which the dialogs library fills.
#include "editing/DiagramController.h"

#include <algorithm>

#include "editing/DiagramViewport.h"
#include "editing/ExportCommands.h"
#include "editing/EditingDialogs.h"
#include "framework/CmdUI.h"
#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/MemoryDC.h"
#include "framework/MessageBox.h"
#include "images/RasterType.h"
#include "resources/resource.h"

namespace {

// The picture writer's format code of each raster filter index (1 to 6).
constexpr int kExportTypes[] = {RIT_BMP, RIT_JPG, RIT_PNG, RIT_TIF, RIT_GIF, RIT_TGA};
constexpr const char* kExportExtensions[] = {".bmp", ".jpg", ".png", ".tif", ".gif", ".tga"};

void ReportExportFailure(LPCSTR lpszPath)
{
    CString strFormat, strText;
    strFormat.LoadString(IDS_EXPORT_FAILED);
    strText.Format(strFormat, lpszPath);
    AfxMessageBox(strText, MB_OK | MB_ICONERROR);
}

} // namespace

BOOL CDiagramController::ShowExportDialog(CString& strPath, int& nFilterIndex, UINT nTitleId, UINT nFilterId)
{
    IEditingDialogs* pDialogs = GetEditingDialogs();
    if (!pDialogs)
        return FALSE;
    CString strTitle, strFilter;
    strTitle.LoadString(nTitleId);
    strFilter.LoadString(nFilterId);
    if (!pDialogs->ChooseExportFile(GetHostWnd(), strTitle, strFilter, strPath, nFilterIndex))
        return FALSE;
    // A name without an extension gets the one of the chosen type; a name
    // with one is kept as the user typed it.
    const int nSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    const int nDot = strPath.ReverseFind('.');
    if (nDot <= nSlash)
        strPath += nFilterIndex >= 1 && nFilterIndex <= 6 ? kExportExtensions[nFilterIndex - 1] : ".emf";
    return TRUE;
}

BOOL CDiagramController::SaveAsMetafile(LPCSTR lpszPath, int nObjects, int /*cx*/, int /*cy*/)
{
    if (!m_pViewport || !lpszPath)
        return FALSE;
    CFile file;
    if (!file.Open(lpszPath, CFile::modeCreate | CFile::modeWrite)) {
        ReportExportFailure(lpszPath);
        return FALSE;
    }
    CString strDescription;
    strDescription.LoadString(IDS_METAFILE_DESCRIPTION);
    BOOL bWritten = FALSE;
    try {
        bWritten = m_pViewport->WriteMetafile(&file, strDescription, nObjects);
        file.Close();
    } catch (CException* e) {
        e->Delete();
        bWritten = FALSE;
        file.Abort();
    }
    if (!bWritten) {
        // A metafile cut short is no metafile: nothing stays behind.
        file.Abort();
        ::DeleteFileA(lpszPath);
        ReportExportFailure(lpszPath);
    }
    return bWritten;
}

BOOL CExportCommands::ExportDrawing(LPCSTR lpszPath, int nFilterIndex, const CExportOptions& options)
{
    CDiagramViewport* pViewport = m_controller.m_pViewport;
    if (!pViewport || !lpszPath)
        return FALSE;
    if (nFilterIndex >= 7 || nFilterIndex < 1)
        return m_controller.SaveAsMetafile(lpszPath, options.nObjects, options.cx, options.cy);
    BOOL bWritten = FALSE;
    try {
        int dpiX = 96, dpiY = 96;
        const ScreenDC screen;
        if (screen.hdc) {
            const MemoryDC memory(screen.hdc);
            if (memory.hdc) {
                dpiX = ::GetDeviceCaps(memory.hdc, LOGPIXELSX);
                dpiY = ::GetDeviceCaps(memory.hdc, LOGPIXELSY);
            }
        }
        const bool bJpeg = nFilterIndex == 2;
        // The writer reports its own errors.
        bWritten = pViewport->ExportPicture(lpszPath, kExportTypes[nFilterIndex - 1], nullptr, options.nObjects,
                                            options.cx, options.cy, dpiX, dpiY, options.bGrey,
                                            bJpeg ? options.nQuality : -1, bJpeg ? options.nSmoothing : -1);
    } catch (CException* e) {
        e->Delete();
        ::DeleteFileA(lpszPath);
        ReportExportFailure(lpszPath);
        return FALSE;
    }
    if (!bWritten)
        ::DeleteFileA(lpszPath);
    return bWritten;
}


