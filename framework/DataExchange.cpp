/*
 * Carries values between a dialog's controls and its members, in the direction one flag gives, and
 * turns unusable input into a message and an exception. UpdateData builds the exchange object on
 * the stack and hands it to DoDataExchange, whose DDX_ calls look up controls by id and so record
 * the last one used. The DDV_ checks and Fail work on that record, so a check belongs directly
 * after the DDX_ call for its value. Text goes through strict parsers that store nothing unless
 * the whole string is usable. A refusal runs through FailWith to Fail, and the exception skips the
 * remaining calls until UpdateData catches it.
 */
#include "framework/DataExchange.h"

#include <commctrl.h>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "framework/MessageBox.h"
#include "framework/NotSupportedException.h"
#include "framework/UserException.h"
#include "framework/Wnd.h"
#include "framework/FrameworkIds.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    if (hWndCtrl == nullptr)
        AfxThrowNotSupportedException();
    m_hWndLastControl = hWndCtrl;
    // Cleared for each control, so a button or list prepared after an edit does not inherit the
    // edit's select-all in Fail.
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which has just reset the flag.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Throws in either direction; only the focus change is limited to saving with a window that still
// exists.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr && ::IsWindow(m_hWndLastControl)) {
        ::SetFocus(m_hWndLastControl);
        // The range 0 to -1 selects the whole text, so the user's next keystroke replaces the
        // refused entry.
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {
CString TextOf(HWND hWnd)
{
    CString str;
    int n = ::GetWindowTextLengthA(hWnd);
    // GetWindowTextLengthA may report more than the real length, so the count actually copied sets
    // the string's length. Zero, for an empty text or a failed call, gives an empty string.
    n = ::GetWindowTextA(hWnd, str.GetBuffer(n + 1), n + 1);
    str.ReleaseBuffer(n > 0 ? n : 0);
    return str;
}

// The framework's prompt nIDPrompt with %1 and %2 filled in, shown; then the
// exchange fails on the last control.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT nIDPrompt, LPCSTR psz1 = nullptr, LPCSTR psz2 = nullptr)
{
    CString text;
    text.LoadString(nIDPrompt);
    if (psz1 != nullptr)
        text.Replace("%1", psz1);
    if (psz2 != nullptr)
        text.Replace("%2", psz2);
    // The message comes before Fail because the box takes the focus while it is open; Fail then
    // puts it back on the control.
    AfxMessageBox(text, MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

bool OnlySpaces(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

// A whole number between lo and hi with nothing but blanks around it;
// bSigned FALSE refuses a minus sign.
bool ParseInteger(const CString& text, bool bSigned, long long lo, long long hi, long long& result)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    // A lower bound of 0 would already refuse "-5", but "-0" parses as 0 and would pass the range
    // check, so the sign itself is refused here.
    if (!bSigned && *p == '-')
        return false;
    if (*p == '\0')
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    // The four tests refuse text without digits, a number too big for long long, trailing
    // characters as in "12x", and a value outside the caller's type. For UINT, 4294967296 parses
    // without overflow and is then refused because hi is 4294967295.
    if (end == p || errno == ERANGE || !OnlySpaces(end) || v < lo || v > hi)
        return false;
    result = v;
    return true;
}

bool ParseReal(const CString& text, double maxMagnitude, double& result)
{
    const char* p = text;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(p, &end);
    // strtod also accepts "inf" and "nan", which isfinite refuses. The magnitude limit matters for
    // float: 1e39 is a good double but exceeds FLT_MAX, about 3.4e38, and would not survive the
    // cast in TextReal.
    if (end == p || errno == ERANGE || !OnlySpaces(end) || !std::isfinite(v) || std::fabs(v) > maxMagnitude)
        return false;
    result = v;
    return true;
}

// Shared by the four integer overloads of DDX_Text. The limits must lie within T, since they are
// what makes the narrowing cast lossless. FailWith does not return, so a refused text leaves value
// as it was.
template <class T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, bool bSigned, long long lo, long long hi, UINT nIDPrompt)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(TextOf(hWndCtrl), bSigned, lo, hi, v))
            FailWith(pDX, nIDPrompt);
        value = static_cast<T>(v);
    } else {
        char buf[32];
        if (bSigned)
            wsprintfA(buf, "%ld", static_cast<long>(value));
        else
            wsprintfA(buf, "%lu", static_cast<unsigned long>(value));
        ::SetWindowTextA(hWndCtrl, buf);
    }
}

template <class T>
void TextReal(CDataExchange* pDX, int nIDC, T& value, int nDigits, double maxMagnitude)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseReal(TextOf(hWndCtrl), maxMagnitude, v))
            FailWith(pDX, AFX_IDP_PARSE_REAL);
        value = static_cast<T>(v);
    } else {
        CString text;
        // nDigits is the number of decimal digits the type holds reliably. With FLT_DIG, which is
        // 6, a float 0.1 shows as "0.1" and not with the extra digits its conversion to double
        // brings out.
        text.Format("%.*g", nDigits, static_cast<double>(value));
        ::SetWindowTextA(hWndCtrl, text);
    }
}

// The combo box kind is a number in the two low style bits, not separate flags: simple is 1,
// drop-down 2 and drop-down list 3. The bits are therefore compared as a whole; testing for any
// set bit would match all three.
bool IsComboWithoutEdit(HWND hWndCtrl) { return (::GetWindowLongA(hWndCtrl, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST; }

CString ListText(HWND hWndCtrl, UINT nLenMsg, UINT nTextMsg, WPARAM index)
{
    CString str;
    LRESULT n = ::SendMessageA(hWndCtrl, nLenMsg, index, 0);
    // Both list kinds answer a bad index with -1, which must not reach the buffer size below.
    if (n < 0)
        return str;
    n = ::SendMessageA(hWndCtrl, nTextMsg, index, reinterpret_cast<LPARAM>(str.GetBuffer(static_cast<int>(n) + 1)));
    str.ReleaseBuffer(n > 0 ? static_cast<int>(n) : 0);
    return str;
}

// The text a combo box stands for: its edit's, or the selected item's when
// it has no edit.
CString ComboText(HWND hWndCtrl)
{
    if (!IsComboWithoutEdit(hWndCtrl))
        return TextOf(hWndCtrl);
    LRESULT nSel = ::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0);
    return nSel < 0 ? CString() : ListText(hWndCtrl, CB_GETLBTEXTLEN, CB_GETLBTEXT, static_cast<WPARAM>(nSel));
}

// Filling may change the text: with CB_FINDSTRING, "App" selects an item "Apple", and the next
// save returns "Apple". The exact message avoids that.
void ComboString(CDataExchange* pDX, int nIDC, CString& value, UINT nFindMsg)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = ComboText(hWndCtrl);
        return;
    }
    // A start index of -1 makes the search cover the list from its first item.
    LRESULT nFound = ::SendMessageA(hWndCtrl, nFindMsg, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
    if (nFound >= 0) {
        ::SendMessageA(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(nFound), 0);
    } else {
        ::SendMessageA(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        // Clearing the selection also empties the edit, so the text has to be set after it.
        if (!IsComboWithoutEdit(hWndCtrl))
            ::SetWindowTextA(hWndCtrl, value);
    }
}

// No selection is -1 in both directions and for both list kinds: the get messages return it, and
// the set messages take it to clear the selection.
void Selection(CDataExchange* pDX, int nIDC, int& index, UINT nGetMsg, UINT nSetMsg)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWndCtrl, nGetMsg, 0, 0));
    else
        ::SendMessageA(hWndCtrl, nSetMsg, static_cast<WPARAM>(index), 0);
}

// The comparison runs in T itself, so a DWORD of 3000000000 is not taken for a negative number.
// pszFormat must suit T, because the limits pass through a variable argument list. With limits 1
// and 100, a value of 150 fails with "1" for %1 and "100" for %2.
template <class T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal, LPCSTR pszFormat, UINT nIDPrompt)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString strMin, strMax;
    strMin.Format(pszFormat, minVal);
    strMax.Format(pszFormat, maxVal);
    FailWith(pDX, nIDPrompt, strMin, strMax);
}
} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    TextInteger(pDX, nIDC, value, true, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    TextInteger(pDX, nIDC, value, false, 0, UINT_MAX, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    TextInteger(pDX, nIDC, value, true, LONG_MIN, LONG_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    TextInteger(pDX, nIDC, value, false, 0, ULONG_MAX, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = TextOf(hWndCtrl);
    else
        ::SetWindowTextA(hWndCtrl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { TextReal(pDX, nIDC, value, FLT_DIG, FLT_MAX); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { TextReal(pDX, nIDC, value, DBL_DIG, DBL_MAX); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0));
    } else {
        // Only the three states a button has; anything else shows unchecked.
        int nCheck = value >= BST_UNCHECKED && value <= BST_INDETERMINATE ? value : BST_UNCHECKED;
        ::SendMessageA(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
    }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group runs from the first button to the next control that starts
    // a group of its own; only radio buttons count.
    int iButton = 0;
    for (HWND h = hWndCtrl; h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h != hWndCtrl && (::GetWindowLongA(h, GWL_STYLE) & WS_GROUP) != 0)
            break;
        // Other controls within the group are passed over without using up an index: with a radio
        // button, a label and a second radio button that is checked, value becomes 1. When
        // filling, -1 equals no index and so unchecks the whole group.
        if ((::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) == 0)
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = iButton;
        } else {
            ::SendMessageA(h, BM_SETCHECK, iButton == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++iButton;
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) { Selection(pDX, nIDC, index, CB_GETCURSEL, CB_SETCURSEL); }

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) { ComboString(pDX, nIDC, value, CB_FINDSTRING); }

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    ComboString(pDX, nIDC, value, CB_FINDSTRINGEXACT);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) { Selection(pDX, nIDC, index, LB_GETCURSEL, LB_SETCURSEL); }

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        LRESULT nSel = ::SendMessageA(hWndCtrl, LB_GETCURSEL, 0, 0);
        value = nSel < 0 ? CString() : ListText(hWndCtrl, LB_GETTEXTLEN, LB_GETTEXT, static_cast<WPARAM>(nSel));
        return;
    }
    LRESULT nFound = ::SendMessageA(hWndCtrl, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
    ::SendMessageA(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(nFound >= 0 ? nFound : -1), 0);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(hWndCtrl, TBM_GETPOS, 0, 0));
    else
        ::SendMessageA(hWndCtrl, TBM_SETPOS, TRUE, value);
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ::GetScrollPos(hWndCtrl, SB_CTL);
    else
        ::SetScrollPos(hWndCtrl, SB_CTL, value, TRUE);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // An already attached wrapper makes later exchanges skip this call. The last control is then
    // not updated either, so a DDV_ call placed after it would act on an earlier control.
    if (rControl.m_hWnd != nullptr)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // A control that another wrapper runs already cannot have a second:
    // the two would fight over the window's messages and its handle map.
    if (CWnd::FromHandlePermanent(hWndCtrl) != nullptr || !rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, "%d", AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, "%u", AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, "%ld", AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, "%lu", AFX_IDP_PARSE_INT_RANGE);
}

// Separate from CheckRange because "%.*g" takes the digit count as an additional argument.
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString strMin, strMax;
    strMin.Format("%.*g", DBL_DIG, minVal);
    strMax.Format("%.*g", DBL_DIG, maxVal);
    FailWith(pDX, AFX_IDP_PARSE_REAL_RANGE, strMin, strMax);
}

void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        // A length equal to nChars is accepted; only a longer one is refused.
        if (value.GetLength() > nChars) {
            char buf[16];
            wsprintfA(buf, "%d", nChars);
            FailWith(pDX, AFX_IDP_PARSE_STRING_SIZE, buf);
        }
        return;
    }
    // There is no id to look up here, so the limit goes to whichever control the preceding DDX_
    // call prepared.
    HWND hWndCtrl = pDX->m_hWndLastControl;
    if (hWndCtrl == nullptr)
        return;
    char cls[16] = {};
    ::GetClassNameA(hWndCtrl, cls, sizeof(cls));
    // Combo boxes and edits take the limit through different messages, so the window class
    // decides; the comparison ignores case, as class names do.
    UINT nLimitMsg = lstrcmpiA(cls, "ComboBox") == 0 ? CB_LIMITTEXT : EM_LIMITTEXT;
    ::SendMessageA(hWndCtrl, nLimitMsg, static_cast<WPARAM>(nChars), 0);
}

// Nothing is rolled back on failure. Values read before the refused one are already stored, and so
// is a value that a DDV_ check refuses, because its DDX_ call has written it by then.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        // The user has been told already.
        e->Delete();
        return FALSE;
    } catch (CException* e) {
        // Other failures, such as the exception PrepareCtrl throws for a missing control, have
        // shown no message yet, so they are reported here. The handlers own the caught object and
        // must delete it.
        e->ReportError();
        e->Delete();
        return FALSE;
    }
    return TRUE;
}
