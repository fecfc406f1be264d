// CArchiveException: an archive could not be read or written as asked.
#pragma once

#include "framework/Exception.h"
#include "framework/String.h"

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,
        readOnly,  // writing to an archive that is loading
        endOfFile, // the data ends before what is read
        writeOnly, // reading from an archive that is storing
        badIndex,  // an object or class index outside what was read so far
        badClass,  // a class that no class carries, or not of the class asked for
        badSchema  // a stored schema that a fixed-schema class does not have
    };

    explicit CArchiveException(int cause = none, LPCSTR lpszArchiveName = nullptr)
        : m_cause(cause), m_strFileName(lpszArchiveName)
    {}
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName = nullptr);
