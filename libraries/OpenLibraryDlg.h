// COpenLibraryDlg: the Open dialog for symbol libraries. Beside the file
// list a preview shows the icons of the library file selected in the list,
// read into a library of the dialog's own, while "Preview" is checked.
#pragma once

#include "dialogs/W2KFileDialog.h"
#include "libraries/LibraryPreview.h"
#include "libraries/LibraryViewStyle.h"
#include "libraries/SymbolLibrary.h"

class COpenLibraryDlg : public CW2KFileDialog {
public:
    enum { kPreviewId = 500 };

    COpenLibraryDlg(LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr, DWORD dwFlags = OFN_HIDEREADONLY,
                    LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);

    // Reads the file into the preview's library while the preview is on
    // (an empty path reads nothing) and remembers the path.
    void PreviewFile(const CString& strPath);

    CLibraryPreview& GetPreview() { return m_preview; }
    CSymbolLibrary& GetPreviewLibrary() { return m_library; }
    const CString& GetPreviewPath() const { return m_strPreviewPath; }
    BOOL IsPreviewOn() const { return m_bPreviewEnabled; }

protected:
    void OnInitDone() override;
    void LayoutTemplate(int x, int y, int cx, int cy) override;
    void RepositionControls(int x, int y, int cx, int cy) override;
    void OnFileNameChange() override;
    void OnFolderChange() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnPreviewCheck();

private:
    void PlacePreview();

    CLibraryViewStyle m_style;
    CLibraryPreview m_preview;
    CSymbolLibrary m_library;
    CString m_strPreviewPath;
    // Set by a change of folder: the file-name change that follows it is
    // the system's, not the user's choice.
    BOOL m_bSkipNameChange = FALSE;
};
