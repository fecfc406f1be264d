/*
 * Turns exceptions into messages and throws the common ones. ReportError asks the virtual
 * GetErrorMessage for a text and falls back to a message number when it answers FALSE; the derived
 * classes here answer through LoadErrorMessage, each with its own string. Whoever catches an
 * exception ends it with Delete, which honours m_bAutoDelete.
 */
#include "framework/Exception.h"
#include "framework/MemoryException.h"
#include "framework/NotSupportedException.h"
#include "framework/ResourceException.h"
#include "framework/MessageBox.h"
#include "framework/String.h"
#include "framework/FrameworkIds.h"

#include <cstring>

namespace {

// Copies text into a caller's buffer of nMax characters, always terminated.
void CopyText(const CString& text, LPSTR lpszBuf, UINT nMax)
{
    if (!lpszBuf || nMax == 0)
        return;
    // With nMax 4, "Hello" gives 3 characters and the NUL.
    const UINT n = static_cast<UINT>(text.GetLength()) < nMax - 1 ? static_cast<UINT>(text.GetLength()) : nMax - 1;
    std::memcpy(lpszBuf, text.GetString(), n);
    lpszBuf[n] = '\0';
}

} // namespace

IMPLEMENT_DYNAMIC(CException, CObject)

void CException::Delete()
{
    // FALSE for the shared memory exception, which must survive being caught.
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError)
        *lpszError = '\0';
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    char text[512];
    UINT nHelpContext = 0;
    if (GetErrorMessage(text, sizeof text, &nHelpContext))
        return AfxMessageBox(text, nType, nHelpContext);
    return AfxMessageBox(nMessageID ? nMessageID : AFX_IDP_NO_ERROR_AVAILABLE, nType);
}

BOOL CException::LoadErrorMessage(UINT nID, LPCSTR lpszName, LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    CString text;
    // Even on failure the buffer is left terminated, as an empty string.
    if (!text.LoadString(nID)) {
        CopyText(CString(), lpszError, nMaxError);
        return FALSE;
    }
    if (text.Find("%1") >= 0) {
        CString name(lpszName);
        // A null lpszName counts as empty and gets the string for an unnamed file.
        if (name.IsEmpty())
            name.LoadString(AFX_IDS_UNNAMED_FILE);
        text.Replace("%1", name);
    }
    CopyText(text, lpszError, nMaxError);
    return TRUE;
}

IMPLEMENT_DYNAMIC(CMemoryException, CException)

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return LoadErrorMessage(AFX_IDS_MEMORY_EXCEPTION, nullptr, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowMemoryException()
{
    // One static object serves every throw, so no exception object is allocated when memory has
    // run out; FALSE keeps Delete from freeing it.
    static CMemoryException s_memoryException(FALSE);
    throw &s_memoryException;
}

IMPLEMENT_DYNAMIC(CNotSupportedException, CException)

BOOL CNotSupportedException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return LoadErrorMessage(AFX_IDS_NOT_SUPPORTED_EXCEPTION, nullptr, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowNotSupportedException() { throw new CNotSupportedException; }

IMPLEMENT_DYNAMIC(CResourceException, CException)

BOOL CResourceException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return LoadErrorMessage(AFX_IDS_RESOURCE_EXCEPTION, nullptr, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowResourceException() { throw new CResourceException; }
