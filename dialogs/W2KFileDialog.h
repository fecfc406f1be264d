// CW2KFileDialog: the program's Open and Save dialog. It is the system's
// Explorer-style file dialog with a page of its own: a places bar of five
// large buttons on the left (recent documents, My Documents, the desktop,
// the diagrams folder, network places), an optional picture preview on the
// right, its own Open/Save button with a picture, and its own question
// before a file is replaced. The system's places bar never shows.
//
// Callers set the title, filter index and initial folder on m_ofn, run
// DoModal and read the choice with the path accessors.
#pragma once

#include <memory>

#include "dialogs/FileNameEdit.h"
#include "dialogs/PlaceButton.h"
#include "framework/Button.h"
#include "framework/Edit.h"
#include "framework/FileDialog.h"
#include "toolbarkit/KitImageButton.h"

class CPicturePreview;

class CW2KFileDialog : public CFileDialog {
    DECLARE_DYNAMIC(CW2KFileDialog)
public:
    enum { kPlaceCount = 5 };

    // pPreview (not owned, may be null) shows the selected file.
    CW2KFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                   DWORD dwFlags = OFN_HIDEREADONLY, LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr,
                   CPicturePreview* pPreview = nullptr);

    INT_PTR DoModal() override;

    // The folder a place stands for; empty when there is none.
    static CString GetPlaceFolder(UINT nPlaceCommand);
    // The place to highlight for a folder (0 for none).
    static UINT PlaceForFolder(const CString& strFolder);
    // The selected place's command, 0 for none.
    UINT GetSelectedPlace() const;
    CPlaceButton* GetPlaceButton(UINT nPlaceCommand);
    const CRect& GetPreviewRect() const { return m_rcPreview; }

    // Set on every folder change; subclasses read and clear it.
    BOOL m_bFolderChanged = FALSE;

protected:
    virtual void OnTemplateOK() {}
    virtual void OnFilterChange(int /*nFilterIndex*/) {}
    virtual void LayoutTemplate(int x, int y, int cx, int cy);
    virtual void RepositionControls(int x, int y, int cx, int cy);

    void OnInitDone() override;
    void OnFileNameChange() override;
    void OnFolderChange() override;
    void OnTypeChange() override;
    BOOL OnFileNameOK() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Whether the dialog may end with the path: an Open dialog always; a
    // Save dialog when the path is not empty and, for a file that exists,
    // the user agreed to replace it. A refusal focuses the file-name edit.
    BOOL CheckOverwrite(const CString& strPath);
    void OnOwnOpenSave();
    void GoToPlace(UINT nPlaceCommand);
    void HighlightPlace(UINT nPlaceCommand);
    void PaintPage();
    void ErasePage(HDC hdc);
    void ShowContextHelp(const HELPINFO* pInfo);

public:
    // The text of a control's context-help popup.
    static CString ContextHelpText(int nCtrlID);

protected:

    // The system dialog's control, null when this Windows has none.
    HWND SystemControl(int nID) const;
    // Moves a control of the system dialog to a rectangle in page coordinates.
    void MoveSystemControl(HWND hWnd, int x, int y, int cx, int cy, BOOL bKeepSize = FALSE);

    int m_nWindowsKind;
    CKitImageButton m_btnOpenSave;
    CPlaceButton m_places[kPlaceCount];
    CFileNameEdit m_edtFileName;
    int m_nPlaceHeight = 0;
    int m_nPreviewWidth = 0;
    int m_nStripWidth = 0;
    CButton m_chkPreview;
    CRect m_rcPreview;
    BOOL m_bOpen;
    BOOL m_bPreviewEnabled;
    BOOL m_bPreviewShown;
    BOOL m_bFirstSize = TRUE;
    CPicturePreview* m_pPreview;
};
