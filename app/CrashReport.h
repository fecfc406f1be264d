// The crash reporter: an exception that no code handles appends a plain-text
// report (exception, registers, call stack, system) to a file beside the
// program ("RPT" in place of its extension). The faulting process writes
// the report with as little of its own state as it can; a fresh process of
// the program offers it to the user (to view it in Notepad or to mail it
// through the system's mail interface) while the faulting one waits. Then
// the faulting process closes its main window, which keeps the settings and
// asks to save changed diagrams, and ends, all within a time limit.
#pragma once

#include <windows.h>

#include "framework/Dialog.h"
#include "framework/Font.h"
#include "framework/String.h"
#include "toolbars/FlatEdit.h"

// The command-line switch that starts the program as the report's dialog
// (followed by the report's path), and the switch that only tests give to
// make the program fault on purpose when Help > About is chosen.
extern const char kCrashReportSwitch[];
extern const char kInduceFaultSwitch[];

void InstallCrashHandler();
void UninstallCrashHandler();
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* pExceptionInfo);
// Writes one report to the open file.
void WriteCrashReport(HANDLE hFile, EXCEPTION_POINTERS* pExceptionInfo);

// The report's path for a program path: the file name's extension (after
// its last ".", in the name only) replaced by "RPT", or ".RPT" added to a
// name without one. FALSE when the result would not fit in cchOut.
BOOL MakeReportPath(LPCSTR lpszProgram, LPSTR lpszOut, size_t cchOut);
// The report's path of this process (empty before InstallCrashHandler).
LPCSTR GetCrashReportPath();
// Forgets that a report was written, for tests that write more than one.
void ResetCrashReporterForTests();

// The command line that shows a file in a viewer: the viewer's path and
// the file's, each in quotation marks.
CString MakeViewerCommandLine(LPCSTR lpszViewer, LPCSTR lpszFile);

// The Send button's work: asks for a description, then mails the report
// through MAPI32.DLL to the maker's support. hWndOwner is the report dialog.
class CCrashReportDlg : public CDialog {
public:
    explicit CCrashReportDlg(LPCSTR lpszReportPath, CWnd* pParent = nullptr);
    ~CCrashReportDlg() override;

    CString m_strDescription;
    CString m_strReportPath;

    // The mail message's text: the description, a line end and the report.
    static CString MakeNoteText(const CString& strDescription, LPCSTR lpszReportPath);

protected:
    BOOL OnInitDialog() override;
    void OnViewReport();
    void OnSendReport();

private:
    CFont m_boldFont;
    DECLARE_MESSAGE_MAP()
};

class CCrashSendDlg : public CDialog {
public:
    explicit CCrashSendDlg(CWnd* pParent = nullptr);
    CString m_strDescription;
    // The description's field, drawn flat like the program's other fields.
    CFlatEdit m_edtDescription;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
