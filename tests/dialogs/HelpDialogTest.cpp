// The dialog base: its Help button shows whatever the template said, keeps
// its place, becomes a square around the help picture and opens the help
// contents without touching the dialog; OK and Cancel get the flat look and
// keep their usual ends.
#include <gtest/gtest.h>

#include "../framework/DialogTemplate.h"
#include "dialogs/HelpDialog.h"
#include "framework/DataExchange.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/ModalSeam.h"
#include "framework/WinApp.h"
#include "resources/resource.h"

namespace {

// The tests build a small dialog template in memory, open it modally, and do their work in a hook
// that receives the open dialog. RunHelpDialog measures and clicks inside that hook and stores
// what it sees in a HelpDialogRun, so the first test can assert once the dialog is gone. The
// second test types a refused value and watches the message box recorder instead. The application
// object is made before the dialog because its message map counts the help commands. The hook has
// to end the dialog itself, with OK or Cancel, for DoModal to return.
enum : WORD { IDC_VALUE = 101 };

// dwHelpStyle goes into the Help button's style alone, so a caller can vary how the template
// declares that one button. Its rectangle (7, 45, 40, 20) is repeated as corners in RunHelpDialog,
// so the two must change together.
CDialogTemplateBuilder HelpTemplate(DWORD dwHelpStyle)
{
    CDialogTemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 180, 70, "Help test");
    t.Add(t.Edit, IDC_VALUE, WS_BORDER | WS_TABSTOP, 7, 7, 100, 12)
        .Add(t.Button, CHelpDialog::IDC_HELP_BUTTON, BS_PUSHBUTTON | WS_TABSTOP | dwHelpStyle, 7, 45, 40, 20, "?")
        .Add(t.Button, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 70, 49, 50, 14, "OK")
        .Add(t.Button, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 124, 49, 50, 14, "Cancel");
    return t;
}

// Counts the Help Contents commands that reach the application.
class CHelpCountingApp : public CWinApp {
public:
    CHelpCountingApp() : CWinApp("HelpDialogTest") {}
    int m_nHelpContents = 0;

protected:
    void OnHelpContents() { ++m_nHelpContents; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpCountingApp, CWinApp)
ON_COMMAND(ID_HELP_CONTENTS, &CHelpCountingApp::OnHelpContents)
END_MESSAGE_MAP()

class CValueDialog : public CHelpDialog {
public:
    CValueDialog() : CHelpDialog(0) {}
    int m_value = 5;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CHelpDialog::DoDataExchange(pDX);
        // The range check works on m_value, so the transfer has to come first: a typed 11 is first
        // stored and then held against 1 to 10.
        DDX_Text(pDX, IDC_VALUE, m_value);
        DDV_MinMaxInt(pDX, m_value, 1, 10);
    }
};

// Empties the queue twenty times with 5 ms between, at least some 100 ms in all, so messages that
// arrive a little later are handled too.
void Pump()
{
    MSG msg;
    for (int i = 0; i < 20; ++i) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(5);
    }
}

// The defaults are values a good run cannot produce. If the hook never ran, nHelpBefore + 1 would
// be 0 and nHelpAfter still -1, so the comparison fails.
struct HelpDialogRun {
    CRect rcHelpTemplate;       // where the template puts the Help button, dialog client coordinates
    CRect rcHelp;               // where it is after initialisation
    BOOL bVisible = FALSE, bEnabled = FALSE;
    BOOL bFlatOk = FALSE, bFlatCancel = FALSE;
    int nHelpBefore = -1, nHelpAfter = -1;
    BOOL bOpenAfterHelp = FALSE;
    CString valueAfterHelp;
    COLORREF crPicture = CLR_INVALID, crFace = CLR_INVALID;
};

HelpDialogRun RunHelpDialog(CHelpCountingApp& app, DWORD dwHelpStyle)
{
    CDialogTemplateBuilder t = HelpTemplate(dwHelpStyle);
    CValueDialog dlg;
    EXPECT_TRUE(dlg.InitModalIndirect(t.Get()));
    HelpDialogRun run;
    CModalHookScope hook([&](CWnd* pModal) {
        HWND hDlg = pModal->m_hWnd;
        HWND hHelp = ::GetDlgItem(hDlg, CHelpDialog::IDC_HELP_BUTTON);
        // The template's rectangle as corners in dialog units: 7 + 40 = 47 and 45 + 20 = 65.
        // MapDialogRect turns them into pixels for this dialog's font, which makes them comparable
        // with the button's window rectangle once that is in client coordinates.
        run.rcHelpTemplate = CRect(7, 45, 47, 65);
        ::MapDialogRect(hDlg, &run.rcHelpTemplate);
        ::GetWindowRect(hHelp, &run.rcHelp);
        ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<LPPOINT>(&run.rcHelp), 2);
        run.bVisible = ::IsWindowVisible(hHelp);
        run.bEnabled = ::IsWindowEnabled(hHelp);
        // FromHandlePermanent finds only an object already attached to the window, so the cast
        // succeeds only if the dialog itself put a CFlatButton on it.
        run.bFlatOk = dynamic_cast<CFlatButton*>(CWnd::FromHandlePermanent(::GetDlgItem(hDlg, IDOK))) != nullptr;
        run.bFlatCancel =
            dynamic_cast<CFlatButton*>(CWnd::FromHandlePermanent(::GetDlgItem(hDlg, IDCANCEL))) != nullptr;

        // The picture sits in the middle of the face: its top row of ink is
        // the second, four pixels in.
        ::SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ::RedrawWindow(hHelp, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // The pixels are read from the screen, so the dialog is raised above other windows and
        // given time to finish painting first.
        Pump();
        HDC hdc = ::GetDC(hHelp);
        // With the picture's corner at (5, 4) in the button, this reads (10, 5), column 5 of row
        // 1, and the next line reads the corner itself.
        run.crPicture = ::GetPixel(hdc, 5 + 5, 4 + 1);
        run.crFace = ::GetPixel(hdc, 5 + 0, 4 + 0);
        ::ReleaseDC(hHelp, hdc);

        ::SetDlgItemTextA(hDlg, IDC_VALUE, "7");
        // Read just before the click because the application object is shared by several runs; the
        // difference counts, not the total.
        run.nHelpBefore = app.m_nHelpContents;
        ::SendMessageA(hHelp, BM_CLICK, 0, 0);
        Pump();
        run.nHelpAfter = app.m_nHelpContents;
        run.bOpenAfterHelp = ::IsWindowVisible(hDlg);
        char text[16] = {};
        ::GetDlgItemTextA(hDlg, IDC_VALUE, text, sizeof(text));
        run.valueAfterHelp = text;
        ::SendMessageA(::GetDlgItem(hDlg, IDOK), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    // m_value starts at 5, so 7 here shows that OK carried the field's text back into the dialog.
    EXPECT_EQ(7, dlg.m_value);
    return run;
}

TEST(HelpDialog, HelpButtonIsShownSquareInPlaceAndOpensTheContents)
{
    CHelpCountingApp app;
    // Declared hidden and disabled, or plain: the same button after
    // initialisation.
    for (DWORD dwStyle : {DWORD(0), DWORD(WS_VISIBLE), DWORD(WS_DISABLED | WS_VISIBLE)}) {
        // The three styles share the same expectations, so the trace tells which one failed.
        SCOPED_TRACE(dwStyle);
        const HelpDialogRun run = RunHelpDialog(app, dwStyle);
        EXPECT_TRUE(run.bVisible);
        EXPECT_TRUE(run.bEnabled);
        EXPECT_EQ(run.rcHelpTemplate.TopLeft(), run.rcHelp.TopLeft());
        // The size is fixed in pixels and does not follow the template's 40 by 20 dialog units.
        EXPECT_EQ(24, run.rcHelp.Width());
        EXPECT_EQ(24, run.rcHelp.Height());
        EXPECT_TRUE(run.bFlatOk);
        EXPECT_TRUE(run.bFlatCancel);
        EXPECT_EQ(run.nHelpBefore + 1, run.nHelpAfter);
        EXPECT_TRUE(run.bOpenAfterHelp);
        EXPECT_STREQ("7", run.valueAfterHelp);
        // The navy ink of the picture, and its grey mapped to the face.
        EXPECT_EQ(RGB(0, 0, 128), run.crPicture);
        EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), run.crFace);
    }
}

TEST(HelpDialog, OutOfRangeValueKeepsTheDialogOpenWithTheFrameworkMessage)
{
    CHelpCountingApp app;
    CDialogTemplateBuilder t = HelpTemplate(WS_VISIBLE);
    CValueDialog dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(t.Get()));
    CMessageBoxRecorder boxes;
    BOOL bOpenAfterRefusal = FALSE;
    CModalHookScope hook([&](CWnd* pModal) {
        HWND hDlg = pModal->m_hWnd;
        ::SetDlgItemTextA(hDlg, IDC_VALUE, "11");
        ::SendMessageA(::GetDlgItem(hDlg, IDOK), BM_CLICK, 0, 0);
        // A refused OK must leave the window up. The Cancel that follows ends the dialog although
        // the field still holds 11, and the single recorded message shows that Cancel does not
        // check the value.
        bOpenAfterRefusal = ::IsWindowVisible(hDlg);
        ::SendMessageA(::GetDlgItem(hDlg, IDCANCEL), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(bOpenAfterRefusal);
    ASSERT_EQ(1, boxes.GetCount());
    EXPECT_STREQ("Please enter an integer between 1 and 10.", boxes.GetLastText());
    EXPECT_EQ(0, app.m_nHelpContents);
}

} // namespace
