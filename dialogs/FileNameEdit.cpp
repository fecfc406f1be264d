/*
 * Empties the edit on the first key-up after the shared flag is set, then passes the message on as
 * usual.
 */
#include "dialogs/FileNameEdit.h"

BOOL CFileNameEdit::s_bClearOnKeyUp = FALSE;

LRESULT CFileNameEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYUP && s_bClearOnKeyUp) {
        SetWindowText("");
        s_bClearOnKeyUp = FALSE;
        SetSel(0, -1);
        ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
