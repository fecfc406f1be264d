/*
 * Wraps a system EDIT control as the in-place editor of a text component. Create makes the control
 * and attaches it to the object; the other methods then work on that window. Key presses pass
 * through PreTranslateMessage first, which sends arrows straight to the control and gives Enter to
 * HandleEnter, where the owner's Multiline value decides between a line break and a notice to end
 * the edit.
 */
#include "shapes/TextEditWnd.h"

#include <vector>

#include "model/PropertyIds.h"
#include "shapes/TextComponent.h"

IMPLEMENT_DYNAMIC(CTextEditWnd, CWnd)

BOOL CTextEditWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    if (m_hWnd || !pParent || !pParent->GetSafeHwnd())
        return FALSE;
    HWND hWnd =
        ::CreateWindowExA(0, "EDIT", "", dwStyle, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                          pParent->GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)),
                          ::GetModuleHandleA(nullptr), nullptr);
    if (!hWnd)
        return FALSE;
    // A window that could not be attached would have no object to close it, so it is destroyed
    // here.
    if (!Attach(hWnd)) {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    return TRUE;
}

CString CTextEditWnd::GetWindowText() const
{
    const int nLength = ::GetWindowTextLengthA(m_hWnd);
    if (nLength <= 0)
        return CString();
    // One more byte for the terminating null. The reported length can exceed the real one, so the
    // string is built from the count actually copied.
    std::vector<char> buffer(static_cast<size_t>(nLength) + 1, '\0');
    const int nRead = ::GetWindowTextA(m_hWnd, buffer.data(), nLength + 1);
    return CString(buffer.data(), nRead > 0 ? nRead : 0);
}

BOOL CTextEditWnd::ReplaceStyle(DWORD dwStyle)
{
    const DWORD dwOld = GetStyle();
    // FALSE tells the caller that the style was already the wanted one and nothing was set.
    if (dwOld == dwStyle)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle));
    return TRUE;
}

void CTextEditWnd::SetMargins(int nLeft, int nRight)
{
    // Each margin travels in 16 bits of one parameter, so larger values would be cut.
    SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                MAKELONG(static_cast<WORD>(nLeft), static_cast<WORD>(nRight)));
}

BOOL CTextEditWnd::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || !m_hWnd || pMsg->hwnd != m_hWnd || pMsg->message != WM_KEYDOWN)
        return FALSE;
    switch (pMsg->wParam) {
    case VK_RETURN:
        return HandleEnter();
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // Straight to the control, so that the accelerators that move
        // components never see the arrows while text is typed.
        const WNDPROC pProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
        ::CallWindowProcA(pProc, m_hWnd, pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CTextEditWnd::HandleEnter()
{
    // Without an owner, Enter ends the edit as it does for a single line.
    if (m_pOwner && m_pOwner->ReadLongOr(PROPID_MULTILINE, 0) == 1)
        return FALSE; // a line break is typed
    // A child window has no owner, so its parent gets the notice instead.
    HWND hTarget = ::GetWindow(m_hWnd, GW_OWNER);
    if (!hTarget)
        hTarget = ::GetParent(m_hWnd);
    NMHDR header;
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    header.code = TEXTEDIT_NOTIFY_END;
    // Sent and waited for: the header lives on this stack, so the message
    // must be handled before this returns, even by a window of another thread.
    if (hTarget)
        ::SendMessageA(hTarget, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    // Enter counts as handled even when no window took the notice. No member is read after the
    // send, here or in PreTranslateMessage; keep it so, as the handler may close the editor.
    return TRUE;
}
