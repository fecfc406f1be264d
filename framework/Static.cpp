/*
 * Creates a window of the system class STATIC, asking for no common-controls class.
 */
#include "framework/Static.h"

#include "framework/ControlSupport.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return afx_detail::CreateControl(this, "STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}
