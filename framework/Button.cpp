/*
 * Creates the button by naming the system window class BUTTON to the shared control helper.
 */
#include "framework/Button.h"

#include "framework/ControlSupport.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return afx_detail::CreateControl(this, "BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}
