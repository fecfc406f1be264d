// CFileDialog: the system's Explorer-style Open and Save dialog. Callers set
// m_ofn (title, filter index, folder, flags) before DoModal and read the
// choice with the path accessors afterwards. While the dialog runs, the
// wrapper runs the dialog's hook page (the child window that carries the
// system's notifications): its messages reach the message map, and the
// notifications the virtual members below.
//
// A hook, when installed, answers DoModal in place of the dialog: tests see
// the structure the dialog would have been given and choose the answer.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <cstddef>
#include <functional>

#include "framework/Position.h"
#include "framework/String.h"
#include "framework/Wnd.h"

// The structure of the older, shorter form (76 bytes in a 32-bit program):
// with it the system shows no places bar of its own.
constexpr DWORD AFX_OPENFILENAME_SIZE_400 =
    static_cast<DWORD>(offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR));
static_assert(sizeof(void*) != 4 || AFX_OPENFILENAME_SIZE_400 == 76, "the short file dialog structure");

class CFileDialog : public CWnd {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter pairs names and patterns with '|' and ends with "||":
    // "Diagrams (*.lvd)|*.lvd|All Files (*.*)|*.*||". dwSize 0 takes the short
    // structure (AFX_OPENFILENAME_SIZE_400); sizeof(OPENFILENAMEA) the full one.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0);
    ~CFileDialog() override;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK when the user chose a file, IDCANCEL otherwise (also when the
    // system could not show the dialog).
    virtual INT_PTR DoModal();

    BOOL IsOpenFileDialog() const { return m_bOpenFileDialog; }

    // The chosen file: its full path, its name with and without the
    // extension, and the extension without the dot. While the dialog runs
    // they describe the current selection. With several files chosen the
    // path is their folder; iterate them with GetStartPosition.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    // The dialog's current folder; only while it runs.
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

    // The files of a multiple selection, each as a full path.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& rPosition) const;

    OPENFILENAMEA m_ofn;

protected:
    // Notifications of the running dialog. OnFileNameOK answers TRUE to keep
    // the dialog open; OnShareViolation answers OFN_SHAREWARN (the default:
    // the system asks), OFN_SHAREFALLTHROUGH or OFN_SHARENOWARN.
    virtual void OnInitDone() {}
    virtual void OnFileNameChange() {}
    virtual void OnFolderChange() {}
    virtual void OnTypeChange() {}
    virtual BOOL OnFileNameOK() { return FALSE; }
    virtual UINT OnShareViolation(LPCSTR /*lpszPathName*/) { return OFN_SHAREWARN; }

    // The system's notifications reach the members above from here; other
    // messages of the hook page go through the message map.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    BOOL m_bOpenFileDialog;
    CString m_strFilter;
    CString m_strDefExt;
    HWND m_hWndParent;
    // The structure the system works on while the dialog runs.
    OPENFILENAMEA* m_pOFN = nullptr;
    char m_szFileTitle[64];
    char m_szFileName[_MAX_PATH];

private:
    static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Sends a query to the running dialog for a text of up to MAX_PATH.
    CString QueryDialog(UINT message) const;
};

// Answers DoModal for every file dialog while installed: it gets the dialog's
// structure (which it may fill as the system would, the chosen path into
// lpstrFile) and whether it is an Open dialog, and returns IDOK or IDCANCEL.
using AfxFileDialogHook = std::function<INT_PTR(OPENFILENAMEA& ofn, BOOL bOpenFileDialog)>;
// Installs the hook (an empty one shows real dialogs again) and answers the
// hook it replaces.
AfxFileDialogHook AfxSetFileDialogHook(AfxFileDialogHook hook);
