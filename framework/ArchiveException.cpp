/*
 * Turns the cause code of an archive failure into message text and throws such failures as heap
 * objects.
 */
#include "framework/ArchiveException.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (m_cause < none || m_cause > badSchema)
        return CException::GetErrorMessage(lpszError, nMaxError, pnHelpContext);
    // Messages follow the enum's order: endOfFile is 3, so it loads AFX_IDP_ARCH_NONE + 3.
    return LoadErrorMessage(AFX_IDP_ARCH_NONE + m_cause, m_strFileName, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}
