// CTextEditWnd: the multi-line edit control that lies over a text component
// while its text is typed in place. It keeps a plain pointer to the text that
// owns it; destroying the object destroys its window.
#pragma once

#include "framework/String.h"
#include "framework/Wnd.h"

class CTextComponent;

// The control id of the editor in its host window.
enum { IDC_TEXT_EDITOR = 28854 };
// The WM_NOTIFY code with which the editor asks to end the edit (Enter in a
// single-line text).
enum { TEXTEDIT_NOTIFY_END = 100 };

class CTextEditWnd : public CWnd {
    DECLARE_DYNAMIC(CTextEditWnd)
public:
    explicit CTextEditWnd(CTextComponent* pOwner) : m_pOwner(pOwner) {}

    // A hidden "EDIT" child of pParent with the given style, rectangle and id.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    // Keys the editor handles itself before the frame's accelerators see
    // them; answers TRUE when the message was consumed.
    BOOL PreTranslateMessage(MSG* pMsg);

    CString GetWindowText() const;
    void SetWindowText(LPCSTR pszText) { ::SetWindowTextA(m_hWnd, pszText); }
    void SetFont(HFONT hFont, BOOL bRedraw = TRUE)
    {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw);
    }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    // Takes away all style bits and sets dwStyle; answers whether that
    // changed the style.
    BOOL ReplaceStyle(DWORD dwStyle);
    // Soft line breaks: where the control wraps, its text holds CR CR LF.
    void FmtLines(BOOL bAddEOL) { SendMessage(EM_FMTLINES, bAddEOL, 0); }
    void SetSel(DWORD dwStart, DWORD dwEnd) { SendMessage(EM_SETSEL, dwStart, static_cast<LPARAM>(dwEnd)); }
    void GetSel(DWORD& dwStart, DWORD& dwEnd) const
    {
        ::SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    }
    void ScrollCaret() { SendMessage(EM_SCROLLCARET, 0, 0); }
    void SetMargins(int nLeft, int nRight);
    CTextComponent* GetOwnerText() const { return m_pOwner; }

private:
    // Enter: a line break in a multi-line text, else the end notification.
    BOOL HandleEnter();

    CTextComponent* m_pOwner;
};
