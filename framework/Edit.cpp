/*
 * Creates the edit control and wraps the two messages whose parameter or answer needs repacking.
 */
#include "framework/Edit.h"

#include "framework/ControlSupport.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return afx_detail::CreateControl(this, "EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Sizes above 0xFFFF are capped, since 0x10000 would be stored as 0.
int CEdit::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const
{
    // The control reads the buffer's size from its first word.
    if (lpszBuffer == nullptr || nMaxLength < static_cast<int>(sizeof(WORD)))
        return 0;
    *reinterpret_cast<WORD*>(lpszBuffer) = static_cast<WORD>(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
    return static_cast<int>(::SendMessageA(m_hWnd, EM_GETLINE, nIndex, reinterpret_cast<LPARAM>(lpszBuffer)));
}

CPoint CEdit::PosFromChar(UINT nChar) const
{
    const LRESULT lr = ::SendMessageA(m_hWnd, EM_POSFROMCHAR, nChar, 0);
    // The halves are signed: a character scrolled above the window at y = -16 arrives as 0xFFF0.
    return CPoint(static_cast<short>(LOWORD(lr)), static_cast<short>(HIWORD(lr)));
}
