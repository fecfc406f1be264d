/*
 * Shared helpers for control wrappers: making a child window of a system class and reading texts
 * out of a control into a CString. CreateControl has the needed common-control groups registered
 * before it hands over to CWnd's own Create. The helpers keep no state between calls except the
 * set of registered groups.
 */
#include "framework/ControlSupport.h"

#include <commctrl.h>

#include "framework/Edit.h"
#include "framework/String.h"
#include "framework/Wnd.h"

namespace afx_detail {

BOOL InitCommonControlGroups(DWORD dwICC)
{
    // Registration is per process and never undone, so a group that worked
    // once is remembered and not asked for again.
    static DWORD s_dwDone = 0;
    const DWORD dwMissing = dwICC & ~s_dwDone;
    if (dwMissing == 0)
        return TRUE;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), dwMissing};
    if (!::InitCommonControlsEx(&icc))
        return FALSE;
    s_dwDone |= dwMissing;
    return TRUE;
}

BOOL CreateControl(CWnd* pWnd, LPCSTR lpszClass, LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                   UINT nID, DWORD dwICC)
{
    if (dwICC != 0 && !InitCommonControlGroups(dwICC))
        return FALSE;
    // The CWnd:: qualification keeps an override in pWnd's class from being called, which could
    // lead back here.
    return pWnd->CWnd::Create(lpszClass, lpszText, dwStyle, rect, pParentWnd, nID);
}

void GetItemString(HWND hWnd, UINT msgLen, UINT msgText, int nIndex, CString& rString)
{
    const int nLen = static_cast<int>(::SendMessageA(hWnd, msgLen, nIndex, 0));
    // LB_ERR and CB_ERR are -1, so a bad index and an empty item both end here.
    if (nLen <= 0) {
        rString.Empty();
        return;
    }
    const int nGot =
        static_cast<int>(::SendMessageA(hWnd, msgText, nIndex, reinterpret_cast<LPARAM>(rString.GetBuffer(nLen))));
    rString.ReleaseBuffer(nGot < 0 ? 0 : nGot);
}

CString ReadGrowingText(const std::function<int(LPSTR lpszBuffer, int nSize)>& read)
{
    CString str;
    for (int nSize = 256;; nSize *= 2) {
        const int nGot = read(str.GetBuffer(nSize), nSize);
        // A result of nSize - 1 may have been cut off, so 255 characters in the 256 buffer are
        // read again with 512. At 1 << 20 the text is taken as it is.
        if (nGot < nSize - 1 || nSize >= (1 << 20)) {
            str.ReleaseBuffer(nGot < 0 ? 0 : nGot);
            return str;
        }
    }
}

CEdit* EditOf(HWND hEdit)
{
    if (hEdit == nullptr)
        return nullptr;
    CWnd* pWnd = CWnd::FromHandlePermanent(hEdit);
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CEdit)))
        return static_cast<CEdit*>(pWnd);
    return static_cast<CEdit*>(CWnd::FromHandle(hEdit));
}

} // namespace afx_detail
