/*
 * Drives a rich edit window through messages, keeping no copy of its text or formats. Create makes
 * sure the library is loaded before it makes the window, and the other methods need that window to
 * exist. Reads of text fetch a range first, size the string from it and then trim the string to
 * what the control reports.
 */
#include "framework/RichEditCtrl.h"

#include "framework/ControlSupport.h"

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL AfxInitRichEdit2()
{
    // Loaded once and kept: every rich edit window of the process needs the
    // library until it ends.
    static HMODULE s_hRichEdit = ::LoadLibraryA("riched20.dll");
    // The static is set on the first call only, so a failed load is remembered too and later calls
    // answer FALSE without another try.
    return s_hRichEdit != nullptr;
}

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The library registers the window class as it loads, so this must come before the window is
    // created.
    if (!AfxInitRichEdit2())
        return FALSE;
    return afx_detail::CreateControl(this, RICHEDIT_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

CPoint CRichEditCtrl::GetCharPos(long lChar) const
{
    // The control writes the position through the pointer in wParam rather than returning it.
    POINTL pt = {};
    ::SendMessageA(m_hWnd, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), lChar);
    return CPoint(pt.x, pt.y);
}

// A buffer too small for the size word gives 0. The size is capped because a WORD would wrap:
// 70000 would reach the control as 4464.
int CRichEditCtrl::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const
{
    // The control reads the buffer's size from its first word.
    if (lpszBuffer == nullptr || nMaxLength < static_cast<int>(sizeof(WORD)))
        return 0;
    *reinterpret_cast<WORD*>(lpszBuffer) = static_cast<WORD>(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
    return static_cast<int>(::SendMessageA(m_hWnd, EM_GETLINE, nIndex, reinterpret_cast<LPARAM>(lpszBuffer)));
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const
{
    CHARRANGE cr = {};
    GetSel(cr);
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
}

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar)
{
    // 0 and -1 select the whole text; equal values only place the caret.
    CHARRANGE cr = {nStartChar, nEndChar};
    SetSel(cr);
}

CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE cr = {};
    GetSel(cr);
    CString str;
    const long nLen = cr.cpMax - cr.cpMin;
    if (nLen <= 0)
        return str;
    const long nGot = static_cast<long>(
        ::SendMessageA(m_hWnd, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(str.GetBuffer(static_cast<int>(nLen)))));
    // The reported count is held within 0 and nLen: for a selection from 5 to 12, nLen is 7, so -1
    // becomes 0 and 9 becomes 7.
    str.ReleaseBuffer(nGot < 0 ? 0 : (nGot > nLen ? nLen : nGot));
    return str;
}

namespace {
DWORD GetCharFormat(HWND hWnd, WPARAM wWhich, CHARFORMATA& cf)
{
    // The control tells the structure's version by its size, so this must be set before the
    // message; whatever the caller put there is overwritten.
    cf.cbSize = sizeof(CHARFORMATA);
    return static_cast<DWORD>(::SendMessageA(hWnd, EM_GETCHARFORMAT, wWhich, reinterpret_cast<LPARAM>(&cf)));
}

BOOL SetCharFormat(HWND hWnd, WPARAM wWhich, CHARFORMATA& cf)
{
    // Only the attributes named in cf.dwMask change, so the caller fills the mask as well as the
    // values.
    cf.cbSize = sizeof(CHARFORMATA);
    return static_cast<BOOL>(::SendMessageA(hWnd, EM_SETCHARFORMAT, wWhich, reinterpret_cast<LPARAM>(&cf)));
}
} // namespace

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMATA& cf) const { return GetCharFormat(m_hWnd, SCF_DEFAULT, cf); }

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMATA& cf) const { return GetCharFormat(m_hWnd, SCF_SELECTION, cf); }

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMATA& cf) { return SetCharFormat(m_hWnd, SCF_DEFAULT, cf); }

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMATA& cf) { return SetCharFormat(m_hWnd, SCF_SELECTION, cf); }

// SCF_WORD is valid only together with SCF_SELECTION. With an empty selection inside a word, that
// word is formatted.
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMATA& cf) { return SetCharFormat(m_hWnd, SCF_SELECTION | SCF_WORD, cf); }

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const
{
    pf.cbSize = sizeof(PARAFORMAT);
    return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}

BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& pf)
{
    // As with character formats, pf.dwMask picks the attributes that are applied.
    pf.cbSize = sizeof(PARAFORMAT);
    return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}

int CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const
{
    // Resolved before the range check, which would otherwise reject -1. With a text length of 10,
    // nFirst 4 and nLast -1 ask for 6 characters.
    if (nLast < 0)
        nLast = static_cast<int>(GetTextLength());
    if (nFirst < 0 || nLast <= nFirst) {
        refString.Empty();
        return 0;
    }
    TEXTRANGEA range = {};
    range.chrg.cpMin = nFirst;
    range.chrg.cpMax = nLast;
    range.lpstrText = refString.GetBuffer(nLast - nFirst);
    const int nGot = static_cast<int>(::SendMessageA(m_hWnd, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    refString.ReleaseBuffer(nGot < 0 ? 0 : (nGot > nLast - nFirst ? nLast - nFirst : nGot));
    return refString.GetLength();
}

void CRichEditCtrl::PasteSpecial(UINT nClipFormat, DWORD dvAspect, HMETAFILE hMF)
{
    // The metafile handle matters for DVASPECT_ICON, where it supplies the icon's picture.
    REPASTESPECIAL reps = {dvAspect, reinterpret_cast<DWORD_PTR>(hMF)};
    ::SendMessageA(m_hWnd, EM_PASTESPECIAL, nClipFormat, reinterpret_cast<LPARAM>(&reps));
}
