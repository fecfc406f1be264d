/*
 * Runs a file dialog with an icon preview beside the list. A change of file name passes the path
 * to PreviewFile, which loads it into the dialog's own library and has the preview lay it out
 * again. The path is kept even while the preview is off, so that checking the box can load it
 * later. The pane's rectangle comes from the base class, and PlacePreview fits the preview window
 * into it after each layout.
 */
#include "libraries/OpenLibraryDlg.h"

#include "framework/Rect.h"
#include "resources/res_dialogs_common.h"

COpenLibraryDlg::COpenLibraryDlg(LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter,
                                 CWnd* pParentWnd)
    : CW2KFileDialog(TRUE, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
    // The check box shows, unchecked: nothing is read until the user asks.
    m_bPreviewShown = TRUE;
    m_bPreviewEnabled = FALSE;
}

void COpenLibraryDlg::OnInitDone()
{
    CW2KFileDialog::OnInitDone();
    if (m_preview.m_hWnd == nullptr) {
        // The style is set before the window is created, and the library is attached only once
        // creation has succeeded. The window check above keeps a second call from creating the
        // preview twice.
        m_preview.SetStyle(&m_style);
        if (m_preview.CreateView(this, 100, 100, kPreviewId, m_bPreviewEnabled ? WS_VISIBLE : 0))
            m_preview.SetLibrary(&m_library);
    }
    PlacePreview();
}

void COpenLibraryDlg::PlacePreview()
{
    // Layout can run before the preview window or its rectangle exists; such a call does nothing.
    if (m_preview.m_hWnd == nullptr || m_rcPreview.IsRectEmpty())
        return;
    // Inside the sunken frame the page draws around the pane.
    CRect rc(m_rcPreview);
    rc.DeflateRect(1, 1);
    m_preview.SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void COpenLibraryDlg::LayoutTemplate(int x, int y, int cx, int cy)
{
    CW2KFileDialog::LayoutTemplate(x, y, cx, cy);
    PlacePreview();
}

void COpenLibraryDlg::RepositionControls(int x, int y, int cx, int cy)
{
    m_bPreviewShown = TRUE;
    CW2KFileDialog::RepositionControls(x, y, cx, cy);
    PlacePreview();
}

void COpenLibraryDlg::PreviewFile(const CString& strPath)
{
    if (m_bPreviewEnabled && !strPath.IsEmpty()) {
        const HCURSOR hOld = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        const int nResult = m_library.LoadFile(strPath);
        ::SetCursor(hOld);
        // A file that would not open leaves the library as it was; one that
        // failed while reading leaves what was read: either way the view
        // lays out what the library now holds.
        if (nResult == 0)
            m_preview.SetLibrary(&m_library);
        else if (m_preview.m_hWnd != nullptr) {
            m_preview.RecalcLayout();
            m_preview.SelectItem(m_preview.GetSelection());
        }
    }
    m_strPreviewPath = strPath;
}

void COpenLibraryDlg::OnFileNameChange()
{
    if (!m_bSkipNameChange) {
        PreviewFile(GetPathName());
        InvalidateRect(&m_rcPreview);
    }
    // The flag swallows a single notice; the next change of name is previewed again.
    m_bSkipNameChange = FALSE;
}

void COpenLibraryDlg::OnFolderChange()
{
    CW2KFileDialog::OnFolderChange();
    m_bSkipNameChange = TRUE;
    // The empty path loads nothing but clears the remembered file, so checking the box in the new
    // folder does not load a file chosen in the old one.
    PreviewFile(CString());
    InvalidateRect(&m_rcPreview);
}

void COpenLibraryDlg::OnPreviewCheck()
{
    m_bPreviewEnabled = m_chkPreview.m_hWnd != nullptr && m_chkPreview.GetCheck() == BST_CHECKED;
    if (m_bPreviewEnabled && !m_strPreviewPath.IsEmpty())
        PreviewFile(m_strPreviewPath);
    if (m_preview.m_hWnd != nullptr)
        m_preview.ShowWindow(m_bPreviewEnabled ? SW_SHOW : SW_HIDE);
    InvalidateRect(&m_rcPreview);
}

BOOL COpenLibraryDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_FILE_PREVIEW) {
        OnPreviewCheck();
        return TRUE;
    }
    return CW2KFileDialog::OnCommand(wParam, lParam);
}

LRESULT COpenLibraryDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND && m_preview.m_hWnd != nullptr && m_preview.IsWindowVisible()) {
        // The preview paints the pane itself.
        HDC hdc = reinterpret_cast<HDC>(wParam);
        // The clip leaves out the pane's inside but keeps its one-pixel frame, matching the
        // deflation in PlacePreview. The saved state gives the caller its own clip back.
        const int nSaved = ::SaveDC(hdc);
        ::ExcludeClipRect(hdc, m_rcPreview.left + 1, m_rcPreview.top + 1, m_rcPreview.right - 1,
                          m_rcPreview.bottom - 1);
        const LRESULT lResult = CW2KFileDialog::WindowProc(message, wParam, lParam);
        ::RestoreDC(hdc, nSaved);
        return lResult;
    }
    return CW2KFileDialog::WindowProc(message, wParam, lParam);
}
