// CException: the base of the framework's exceptions. They are thrown by pointer
// and the catcher calls Delete, which frees them unless they are static.
#pragma once

#include "framework/Object.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    ~CException() override = default;

    // Frees a heap exception; a static one (out of memory) stays.
    void Delete();

    // Copies the text that describes the error into the buffer (at most nMaxError
    // characters with the terminator) and answers TRUE; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr);

    // Shows the error text (or the message nMessageID, or a general one when the
    // exception has no text) in the framework's message box; answers its result.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

protected:
    // GetErrorMessage of an exception whose text is string nID of the string
    // table, with %1 standing for the given name.
    static BOOL LoadErrorMessage(UINT nID, LPCSTR lpszName, LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext);

    BOOL m_bAutoDelete;
};
