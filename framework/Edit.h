// CEdit: the system's edit control. Everything it shows and holds lives in
// the window; the wrapper only sends the messages.
#pragma once

#include "framework/Point.h"
#include "framework/Wnd.h"

// Calls go straight to m_hWnd, so they mean something only while a window is attached; several
// messages apply to multi-line controls alone.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL CanUndo() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0)); }
    int GetLineCount() const { return static_cast<int>(::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
    BOOL GetModify() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0)); }
    void SetModify(BOOL bModified = TRUE) { ::SendMessageA(m_hWnd, EM_SETMODIFY, bModified, 0); }
    void GetRect(LPRECT lpRect) const { ::SendMessageA(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
    // Start in the low word, end in the high word.
    DWORD GetSel() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_GETSEL, 0, 0)); }
    // Uses the pointer form of the message, because a packed answer has 16 bits for each end and
    // cannot hold a position such as 70000.
    void GetSel(int& nStartChar, int& nEndChar) const
    {
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
        nStartChar = static_cast<int>(dwStart);
        nEndChar = static_cast<int>(dwEnd);
    }
    HLOCAL GetHandle() const { return reinterpret_cast<HLOCAL>(::SendMessageA(m_hWnd, EM_GETHANDLE, 0, 0)); }
    // The control does not free the buffer it had: fetch it with GetHandle and free it before
    // setting another.
    void SetHandle(HLOCAL hBuffer) { ::SendMessageA(m_hWnd, EM_SETHANDLE, reinterpret_cast<WPARAM>(hBuffer), 0); }
    // Copies line nIndex into lpszBuffer (nMaxLength characters at most, no
    // terminating NUL added) and answers the characters copied.
    int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const;
    // Nothing writes the buffer's size here, so the caller must store it in the first WORD of
    // lpszBuffer beforehand.
    int GetLine(int nIndex, LPSTR lpszBuffer) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, EM_GETLINE, nIndex, reinterpret_cast<LPARAM>(lpszBuffer)));
    }
    UINT GetLimitText() const { return static_cast<UINT>(::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
    void SetLimitText(UINT nMax) { ::SendMessageA(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
    // 0 sets the control's default maximum. The limit holds for what the user enters, not for text
    // already there or set by the program.
    void LimitText(int nChars = 0) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, nChars, 0); }
    TCHAR GetPasswordChar() const { return static_cast<TCHAR>(::SendMessageA(m_hWnd, EM_GETPASSWORDCHAR, 0, 0)); }
    // The BYTE cast stops sign extension: 0xB7 stays 0xB7 instead of becoming 0xFFFFFFB7. 0 shows
    // the text as typed.
    void SetPasswordChar(TCHAR ch) { ::SendMessageA(m_hWnd, EM_SETPASSWORDCHAR, static_cast<BYTE>(ch), 0); }
    int GetFirstVisibleLine() const { return static_cast<int>(::SendMessageA(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0)); }
    DWORD GetMargins() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_GETMARGINS, 0, 0)); }
    void SetMargins(UINT nLeft, UINT nRight)
    {
        ::SendMessageA(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
    }
    // Character index in the low word, line in the high word.
    int CharFromPos(CPoint pt) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)));
    }
    CPoint PosFromChar(UINT nChar) const;

    void EmptyUndoBuffer() { ::SendMessageA(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
    BOOL FmtLines(BOOL bAddEOL) { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_FMTLINES, bAddEOL, 0)); }
    // -1 means the line with the caret, or the one where the selection starts.
    int LineFromChar(int nIndex = -1) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, EM_LINEFROMCHAR, nIndex, 0));
    }
    int LineIndex(int nLine = -1) const { return static_cast<int>(::SendMessageA(m_hWnd, EM_LINEINDEX, nLine, 0)); }
    int LineLength(int nLine = -1) const { return static_cast<int>(::SendMessageA(m_hWnd, EM_LINELENGTH, nLine, 0)); }
    // The message takes characters first and lines second, the reverse of this method.
    void LineScroll(int nLines, int nChars = 0) { ::SendMessageA(m_hWnd, EM_LINESCROLL, nChars, nLines); }
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        ::SendMessageA(m_hWnd, EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
    }
    void SetReadOnly(BOOL bReadOnly = TRUE) { ::SendMessageA(m_hWnd, EM_SETREADONLY, bReadOnly, 0); }
    void SetRect(LPCRECT lpRect) { ::SendMessageA(m_hWnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
    // Like SetRect, but without redrawing the control.
    void SetRectNP(LPCRECT lpRect) { ::SendMessageA(m_hWnd, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(lpRect)); }
    // Takes the packed form GetSel answers. Each half is widened unsigned, so 0xFFFF is 65535
    // here, not the -1 of the other overload.
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE)
    {
        SetSel(LOWORD(dwSelection), HIWORD(dwSelection), bNoScroll);
    }
    // 0 and -1 select everything; a start of -1 drops the selection. EM_SETSEL does not scroll by
    // itself, hence the second message.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE)
    {
        ::SendMessageA(m_hWnd, EM_SETSEL, nStartChar, nEndChar);
        if (!bNoScroll)
            ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
    }
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops)
    {
        return static_cast<BOOL>(
            ::SendMessageA(m_hWnd, EM_SETTABSTOPS, nTabStops, reinterpret_cast<LPARAM>(rgTabStops)));
    }
    void SetTabStops() { ::SendMessageA(m_hWnd, EM_SETTABSTOPS, 0, 0); }
    // An array of one entry makes it the distance between all tab stops, in dialog units.
    BOOL SetTabStops(const int& cxEachStop)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&cxEachStop)));
    }

    BOOL Undo() { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_UNDO, 0, 0)); }
    // Deletes the selection without putting it on the clipboard, unlike Cut.
    void Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }
};
