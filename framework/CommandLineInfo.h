// CCommandLineInfo: what the program was started to do, as its command line
// tells it. The application fills one through ParseCommandLine and carries it
// out with ProcessShellCommand.
#pragma once

#include <windows.h>
#include <vector>
#include "framework/Object.h"
#include "framework/String.h"

class CCommandLineInfo : public CObject {
public:
    CCommandLineInfo() = default;
    ~CCommandLineInfo() override = default;

    // One argument of the command line: bFlag when it began with '/' or '-'
    // (which pszParam no longer holds), bLast for the last argument.
    virtual void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast);

    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1
    } m_nShellCommand = FileNew;

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    CString m_strFileName;
    // Where /pt and the shell's printto send the document.
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(LPCSTR pszParam);
    void ParseParamNotFlag(LPCSTR pszParam);
    void ParseLast(BOOL bLast);
};

// Splits a command line (without the program's name) into its arguments as
// the C run-time does: white space separates, double quotes group, and
// backslashes escape a quote only when they come right before one.
std::vector<CString> AfxSplitCommandLine(LPCSTR lpszCmdLine);
