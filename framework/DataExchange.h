// Dialog data exchange: DoDataExchange of a dialog calls the DDX_ functions
// to move each member to its control (m_bSaveAndValidate FALSE) or back
// (TRUE), and the DDV_ functions after a DDX_ call to check the value just
// read. A value that cannot be read or is out of range is reported with the
// framework's message; then Fail puts the focus on that control and throws
// CUserException, which ends UpdateData with FALSE and leaves the dialog open.
#pragma once

#include <windows.h>
#include "framework/String.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // The control the last DDX_ call used, for the DDV_ call after it and
    // for Fail.
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

    // The control's window; throws CNotSupportedException when the dialog
    // has no control with the id (a fault of the program, not of the user).
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focus back on the last control (its text selected when it is an
    // edit), then CUserException.
    [[noreturn]] void Fail();
};

// Text of edits and combo boxes.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);

// Buttons: a check box's state (0, 1, 2 for indeterminate); the index of the
// checked radio button in the group that starts at nIDC (-1 for none).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

// Lists: the selected index (-1 for none) or the selected text. Filling by
// string selects the first item that starts with it (DDX_CBString,
// DDX_LBString) or equals it (DDX_CBStringExact); a combo box with an edit
// shows a text that no item has.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);

// Positions of trackbars and scroll-bar controls.
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);

// Binds a control wrapper to the dialog's control the first time.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Range checks of the value just read; they check nothing while filling.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
// Refuses a longer text; while filling it limits the edit (or the combo
// box's edit) to nChars.
void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars);
