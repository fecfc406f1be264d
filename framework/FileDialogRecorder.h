// CFileDialogRecorder: answers every file dialog while it lives, keeping what
// each dialog was given, and puts back the hook it replaced.
#pragma once

#include <deque>
#include <vector>

#include "framework/FileDialog.h"
#include "framework/String.h"

class CFileDialogRecorder {
public:
    // What a dialog was given.
    struct Dialog {
        BOOL bOpenFileDialog;
        DWORD lStructSize;
        DWORD Flags;
        CString strTitle;
        CString strInitialFile;
        CString strDefExt;
        DWORD nFilterIndex;
        // The filter's names and patterns in turn.
        std::vector<CString> filter;
    };

    // Without queued answers every dialog is cancelled.
    CFileDialogRecorder();
    ~CFileDialogRecorder();
    CFileDialogRecorder(const CFileDialogRecorder&) = delete;
    CFileDialogRecorder& operator=(const CFileDialogRecorder&) = delete;

    // The next dialog ends with OK and this choice in its file buffer (for
    // several files: the folder and the names, each ending in '\0'). A
    // choice longer than the buffer cancels, as the system's dialog fails.
    // A filter index other than 0 is the type the user picked.
    void QueueFile(const CString& strChoice, DWORD nFilterIndex = 0)
    {
        m_answers.push_back({IDOK, strChoice, nFilterIndex});
    }
    void QueueCancel() { m_answers.push_back({IDCANCEL, CString(), 0}); }

    const std::vector<Dialog>& GetDialogs() const { return m_dialogs; }
    int GetCount() const { return static_cast<int>(m_dialogs.size()); }

private:
    struct Answer {
        INT_PTR nResult;
        CString strChoice;
        DWORD nFilterIndex;
    };
    INT_PTR Respond(OPENFILENAMEA& ofn, BOOL bOpenFileDialog);

    std::deque<Answer> m_answers;
    std::vector<Dialog> m_dialogs;
    AfxFileDialogHook m_previous;
};
