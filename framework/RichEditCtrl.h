// CRichEditCtrl: the rich edit control of riched20.dll (class RichEdit20A),
// loaded on first use. Text, formats and selection live in the window.
#pragma once

#include <windows.h>
#include <richedit.h>

#include "framework/Point.h"
#include "framework/String.h"
#include "framework/Wnd.h"

// Loads riched20.dll for the rest of the process; FALSE when it is missing.
BOOL AfxInitRichEdit2();

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl() = default;

    // FALSE as well when riched20.dll cannot be loaded.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL CanUndo() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0)); }
    BOOL CanRedo() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_CANREDO, 0, 0)); }
    // nFormat 0 asks for any format the control can paste.
    BOOL CanPaste(UINT nFormat = 0) const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_CANPASTE, nFormat, 0)); }
    int GetLineCount() const { return static_cast<int>(::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
    BOOL GetModify() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0)); }
    void SetModify(BOOL bModified = TRUE) { ::SendMessageA(m_hWnd, EM_SETMODIFY, bModified, 0); }
    void GetRect(LPRECT lpRect) const { ::SendMessageA(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
    void SetRect(LPCRECT lpRect) { ::SendMessageA(m_hWnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
    CPoint GetCharPos(long lChar) const;
    void SetOptions(WORD wOp, DWORD dwFlags) { ::SendMessageA(m_hWnd, EM_SETOPTIONS, wOp, dwFlags); }
    UINT GetOptions() const { return static_cast<UINT>(::SendMessageA(m_hWnd, EM_GETOPTIONS, 0, 0)); }
    // Copies line nIndex into lpszBuffer (nMaxLength characters at most, no
    // terminating NUL added) and answers the characters copied.
    int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const;
    int GetFirstVisibleLine() const { return static_cast<int>(::SendMessageA(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0)); }
    int CharFromPos(CPoint pt) const
    {
        POINTL ptl = {pt.x, pt.y};
        return static_cast<int>(::SendMessageA(m_hWnd, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&ptl)));
    }
    CPoint PosFromChar(UINT nChar) const { return GetCharPos(static_cast<long>(nChar)); }

    void GetSel(CHARRANGE& cr) const { ::SendMessageA(m_hWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
    void GetSel(long& nStartChar, long& nEndChar) const;
    void SetSel(CHARRANGE& cr) { ::SendMessageA(m_hWnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
    void SetSel(long nStartChar, long nEndChar);
    CString GetSelText() const;
    // SEL_EMPTY, SEL_TEXT...
    WORD GetSelectionType() const { return static_cast<WORD>(::SendMessageA(m_hWnd, EM_SELECTIONTYPE, 0, 0)); }
    void HideSelection(BOOL bHide, BOOL bPerm) { ::SendMessageA(m_hWnd, EM_HIDESELECTION, bHide, bPerm); }

    // Each answers the mask of the attributes that are the same over the
    // whole selection.
    DWORD GetDefaultCharFormat(CHARFORMATA& cf) const;
    DWORD GetSelectionCharFormat(CHARFORMATA& cf) const;
    BOOL SetDefaultCharFormat(CHARFORMATA& cf);
    BOOL SetSelectionCharFormat(CHARFORMATA& cf);
    BOOL SetWordCharFormat(CHARFORMATA& cf);
    DWORD GetParaFormat(PARAFORMAT& pf) const;
    BOOL SetParaFormat(PARAFORMAT& pf);
    long GetEventMask() const { return static_cast<long>(::SendMessageA(m_hWnd, EM_GETEVENTMASK, 0, 0)); }
    DWORD SetEventMask(DWORD dwEventMask)
    {
        return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_SETEVENTMASK, 0, dwEventMask));
    }
    // The previous colour; bSysColor takes the window colour of the system.
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr)
    {
        return static_cast<COLORREF>(::SendMessageA(m_hWnd, EM_SETBKGNDCOLOR, bSysColor, cr));
    }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_SETREADONLY, bReadOnly, 0));
    }
    BOOL SetTargetDevice(HDC hDC, long lLineWidth)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(hDC), lLineWidth));
    }
    long GetTextLength() const { return static_cast<long>(::SendMessageA(m_hWnd, WM_GETTEXTLENGTH, 0, 0)); }
    // The characters from nFirst up to nLast (-1: the end).
    int GetTextRange(int nFirst, int nLast, CString& refString) const;

    // The most characters the user can type or paste; 0 gives the control's
    // default of 64 000.
    void LimitText(long nChars = 0) { ::SendMessageA(m_hWnd, EM_EXLIMITTEXT, 0, nChars); }
    long GetLimitText() const { return static_cast<long>(::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
    long LineFromChar(long nIndex) const
    {
        return static_cast<long>(::SendMessageA(m_hWnd, EM_EXLINEFROMCHAR, 0, nIndex));
    }
    int LineIndex(int nLine = -1) const { return static_cast<int>(::SendMessageA(m_hWnd, EM_LINEINDEX, nLine, 0)); }
    int LineLength(int nLine = -1) const { return static_cast<int>(::SendMessageA(m_hWnd, EM_LINELENGTH, nLine, 0)); }
    void LineScroll(int nLines, int nChars = 0) { ::SendMessageA(m_hWnd, EM_LINESCROLL, nChars, nLines); }
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        ::SendMessageA(m_hWnd, EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
    }
    long FindText(DWORD dwFlags, FINDTEXTEXA* pFindText) const
    {
        return static_cast<long>(::SendMessageA(m_hWnd, EM_FINDTEXTEX, dwFlags, reinterpret_cast<LPARAM>(pFindText)));
    }
    long FormatRange(FORMATRANGE* pfr, BOOL bDisplay = TRUE)
    {
        return static_cast<long>(::SendMessageA(m_hWnd, EM_FORMATRANGE, bDisplay, reinterpret_cast<LPARAM>(pfr)));
    }
    BOOL DisplayBand(LPRECT pDisplayRect)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_DISPLAYBAND, 0, reinterpret_cast<LPARAM>(pDisplayRect)));
    }
    void RequestResize() { ::SendMessageA(m_hWnd, EM_REQUESTRESIZE, 0, 0); }

    // Reads the text (SF_TEXT) or rich text (SF_RTF) that es.pfnCallback
    // supplies, in place of the selection with SFF_SELECTION; answers the
    // characters read. es.dwError tells whether the callback failed.
    long StreamIn(int nFormat, EDITSTREAM& es)
    {
        return static_cast<long>(::SendMessageA(m_hWnd, EM_STREAMIN, nFormat, reinterpret_cast<LPARAM>(&es)));
    }
    // Hands the text out to es.pfnCallback in pieces; answers the characters
    // written.
    long StreamOut(int nFormat, EDITSTREAM& es)
    {
        return static_cast<long>(::SendMessageA(m_hWnd, EM_STREAMOUT, nFormat, reinterpret_cast<LPARAM>(&es)));
    }

    BOOL Undo() { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_UNDO, 0, 0)); }
    BOOL Redo() { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_REDO, 0, 0)); }
    void EmptyUndoBuffer() { ::SendMessageA(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
    void Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }
    void PasteSpecial(UINT nClipFormat, DWORD dvAspect = 0, HMETAFILE hMF = nullptr);
};
