// Dialogs made from templates in memory, run through the modal seam: values
// go from the members into the controls and back, refused values keep the
// dialog open with the framework's prompt, Cancel leaves the members alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "framework/AfxMessages.h"
#include "framework/DataExchange.h"
#include "framework/Dialog.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/ModalSeam.h"

namespace {

// The three radio ids must stay consecutive, here 104 to 106, because CheckRadioButton is given
// the range IDC_RADIO1 to IDC_RADIO3.
enum : WORD { IDC_NAME = 101, IDC_COUNT, IDC_CHECK, IDC_RADIO1, IDC_RADIO2, IDC_RADIO3, IDC_COLOUR, IDC_AFTER };

// Returned by value, since Get() points into the builder's own vector: a test keeps the builder in
// a local declared before the dialog, so that the template outlives it.
CDialogTemplateBuilder SettingsTemplate()
{
    CDialogTemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 160, "Settings");
    // The order of the Add calls is the tab order and also bounds the groups. The first radio
    // group runs from WS_GROUP on IDC_RADIO1 up to WS_GROUP on IDC_COLOUR, with a static in its
    // midst that must not be counted as a button. IDC_AFTER opens a group of its own, so the
    // exchange must leave it alone.
    t.Add(t.Edit, IDC_NAME, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 5, 5, 100, 12)
        .Add(t.Edit, IDC_COUNT, WS_BORDER | WS_TABSTOP, 5, 20, 100, 12)
        .Add(t.Button, IDC_CHECK, BS_AUTO3STATE | WS_TABSTOP, 5, 35, 100, 12, "Check")
        .Add(t.Button, IDC_RADIO1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 50, 100, 12, "One")
        .Add(t.Static, 0xFFFF, 0, 110, 50, 40, 12, "between")
        .Add(t.Button, IDC_RADIO2, BS_AUTORADIOBUTTON, 5, 65, 100, 12, "Two")
        .Add(t.Button, IDC_RADIO3, BS_AUTORADIOBUTTON, 5, 80, 100, 12, "Three")
        .Add(t.ComboBox, IDC_COLOUR, CBS_DROPDOWN | WS_VSCROLL | WS_GROUP | WS_TABSTOP, 5, 95, 100, 60)
        .Add(t.Button, IDC_AFTER, BS_AUTORADIOBUTTON | WS_GROUP, 110, 95, 60, 12, "Other group")
        .Add(t.Button, IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 40, 140, 50, 14, "OK")
        .Add(t.Button, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 100, 140, 50, 14, "Cancel");
    return t;
}

// The dialog under test. Its value members start with data that passes its own checks, and the
// switches after them, set before the dialog runs, choose what it does during initialisation or
// idle time.
class CSettingsDlg : public CDialog {
public:
    CString m_name = "Alpha";
    int m_count = 7;
    int m_check = 1;
    // Zero-based position among the radio buttons of the group, so 2 stands for IDC_RADIO3.
    int m_radio = 2;
    CString m_colour = "Green";

    int m_nInits = 0;
    // Advances only while m_bOkOnIdle is set, because the && in OnKickIdle stops before the
    // increment otherwise.
    int m_nIdleTurns = 0;
    bool m_bOkOnIdle = false;
    // The result to end with during initialisation; zero means that the dialog is not ended there.
    int m_nEndInInit = 0;
    bool m_bPlaceInInit = false;

protected:
    // Serves both directions, members to controls and back, as pDX directs. Each DDV check
    // directly follows the DDX line of the same value, so that it judges what was just exchanged
    // and a refusal concerns that control.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 99);
        DDX_Check(pDX, IDC_CHECK, m_check);
        DDX_Radio(pDX, IDC_RADIO1, m_radio);
        DDX_CBString(pDX, IDC_COLOUR, m_colour);
    }
    // The colours go into the list before the base class call, which moves the members into the
    // controls: "Green" can be selected only once it is there. The combo box has no CBS_SORT, so
    // the strings keep this order and "Green" has index 1.
    BOOL OnInitDialog() override
    {
        ++m_nInits;
        for (const char* c : {"Red", "Green", "Blue"})
            SendDlgItemMessage(IDC_COLOUR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c));
        CDialog::OnInitDialog();
        // SWP_NOSIZE makes the two zeros for the size count for nothing; only the position
        // changes.
        if (m_bPlaceInInit)
            SetWindowPos(nullptr, 7, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        if (m_nEndInInit != 0)
            EndDialog(m_nEndInInit);
        return TRUE;
    }
    // Posts the command instead of sending it, so that OK is handled by the modal loop after this
    // handler has returned. The counter lets only the first idle turn post it.
    LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        // Idle turns come while the loop waits; the dialog then presses its
        // own OK as a user would.
        if (m_bOkOnIdle && m_nIdleTurns++ == 0)
            PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDOK)));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
ON_MESSAGE(WM_KICKIDLE, &CSettingsDlg::OnKickIdle)
END_MESSAGE_MAP()

CString ItemText(CWnd* pDlg, int nID)
{
    CString s;
    pDlg->GetDlgItemText(nID, s);
    return s;
}

// Sends the notification a pressed button would send to its parent. SendMessage returns after the
// dialog has handled it, so a caller can check the outcome on the next line.
void Click(CWnd* pDlg, int nID)
{
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(*pDlg, nID)));
}

// The owner a modal dialog disables while it runs.
class COwner : public CWnd {
public:
    COwner() { CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr); }
};

TEST(DialogModal, ExchangesValuesBothWaysThroughTheSeam)
{
    CDialogTemplateBuilder t = SettingsTemplate();
    COwner owner;
    CSettingsDlg dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(t.Get(), &owner));
    bool bHooked = false;
    // The hook runs inside DoModal and plays the user. An ASSERT in it leaves only the lambda, not
    // the test, and bHooked proves afterwards that it was called at all.
    CModalHookScope hook([&](CWnd* pModal) {
        bHooked = true;
        ASSERT_EQ(&dlg, pModal);
        EXPECT_TRUE(pModal->IsWindowVisible());
        EXPECT_FALSE(owner.IsWindowEnabled());
        EXPECT_EQ(owner.m_hWnd, ::GetWindow(*pModal, GW_OWNER));
        // The members reached the controls.
        EXPECT_STREQ("Alpha", ItemText(pModal, IDC_NAME));
        EXPECT_STREQ("7", ItemText(pModal, IDC_COUNT));
        EXPECT_EQ(1u, pModal->IsDlgButtonChecked(IDC_CHECK));
        // m_radio is 2, so the third button is set although the static stands between the first
        // two, and the button of the next group stays clear.
        EXPECT_EQ(0u, pModal->IsDlgButtonChecked(IDC_RADIO1));
        EXPECT_EQ(1u, pModal->IsDlgButtonChecked(IDC_RADIO3));
        EXPECT_EQ(0u, pModal->IsDlgButtonChecked(IDC_AFTER));
        EXPECT_EQ(1, pModal->SendDlgItemMessage(IDC_COLOUR, CB_GETCURSEL));
        // The user edits them and presses OK.
        pModal->SetDlgItemText(IDC_NAME, "Beta");
        // The blanks around the number are accepted: m_count is 42 afterwards.
        pModal->SetDlgItemText(IDC_COUNT, " 42 ");
        pModal->CheckDlgButton(IDC_CHECK, BST_INDETERMINATE);
        pModal->CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO2);
        // A colour that is not in the list: CBS_DROPDOWN has an edit field, so the typed text
        // itself is what comes back.
        pModal->SetDlgItemText(IDC_COLOUR, "Mauve");
        Click(pModal, IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(bHooked);
    EXPECT_EQ(1, dlg.m_nInits);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_STREQ("Beta", dlg.m_name);
    EXPECT_EQ(42, dlg.m_count);
    EXPECT_EQ(BST_INDETERMINATE, dlg.m_check);
    EXPECT_EQ(1, dlg.m_radio);
    EXPECT_STREQ("Mauve", dlg.m_colour);
}

TEST(DialogModal, OpensOverItsOwnerUnlessItPlacedItself)
{
    CDialogTemplateBuilder t = SettingsTemplate();
    COwner owner;
    owner.MoveWindow(500, 300, 400, 300);
    // Halving whole pixels can round, which is why the centres are compared below with a tolerance
    // of 1. The owner spans 500 to 900 and 300 to 600, so its centre is (700, 450).
    auto centre = [](HWND hWnd) {
        RECT rc;
        ::GetWindowRect(hWnd, &rc);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    };
    const POINT ownerCentre = centre(owner.m_hWnd);
    for (bool bPlaces : {false, true}) {
        SCOPED_TRACE(bPlaces);
        CSettingsDlg dlg;
        dlg.m_bPlaceInInit = bPlaces;
        ASSERT_TRUE(dlg.InitModalIndirect(t.Get(), &owner));
        // Filled in by the hook, since the window no longer exists once DoModal has returned.
        POINT shown = {};
        CModalHookScope hook([&](CWnd* pModal) {
            shown = centre(pModal->m_hWnd);
            Click(pModal, IDCANCEL);
        });
        dlg.DoModal();
        if (bPlaces) {
            // Where its initialisation put it: at (7, 9).
            EXPECT_NE(ownerCentre.x, shown.x);
        } else {
            EXPECT_NEAR(ownerCentre.x, shown.x, 1);
            EXPECT_NEAR(ownerCentre.y, shown.y, 1);
        }
    }
}

// A dialog opened from a modal dialog with the disabled window below named
// as its parent belongs to the modal dialog: closing it gives the activation
// back to that dialog, never to the window that takes no input.
TEST(DialogModal, ADialogOpenedFromAModalDialogBelongsToIt)
{
    CDialogTemplateBuilder t = SettingsTemplate();
    COwner owner;
    CSettingsDlg outer;
    ASSERT_TRUE(outer.InitModalIndirect(t.Get(), &owner));
    bool bInner = false;
    CModalHookScope hook([&](CWnd* pOuter) {
        CSettingsDlg inner;
        // Names the owner that the outer dialog has already disabled, not the outer dialog; the
        // inner one must still end up owned by pOuter.
        ASSERT_TRUE(inner.InitModalIndirect(t.Get(), &owner));
        {
            // The block limits this hook to the inner dialog's run, which takes place entirely
            // within the outer dialog's hook.
            CModalHookScope innerHook([&](CWnd* pInner) {
                bInner = true;
                EXPECT_EQ(pOuter->m_hWnd, ::GetWindow(*pInner, GW_OWNER));
                EXPECT_FALSE(pOuter->IsWindowEnabled());
                Click(pInner, IDCANCEL);
            });
            EXPECT_EQ(IDCANCEL, inner.DoModal());
        }
        // Closing the inner dialog enables only the window it had disabled itself. The owner stays
        // disabled until the outer dialog ends.
        EXPECT_TRUE(pOuter->IsWindowEnabled());
        EXPECT_FALSE(owner.IsWindowEnabled());
        EXPECT_EQ(pOuter->m_hWnd, ::GetActiveWindow());
        Click(pOuter, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, outer.DoModal());
    EXPECT_TRUE(bInner);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(DialogModal, RefusedValueKeepsTheDialogOpenWithThePrompt)
{
    CDialogTemplateBuilder t = SettingsTemplate();
    CSettingsDlg dlg;
    dlg.InitModalIndirect(t.Get());
    // Records the prompts, so that their number and text can be checked below.
    CMessageBoxRecorder boxes;
    std::vector<std::string> prompts;
    CModalHookScope hook([&](CWnd* pModal) {
        struct Case {
            const char* name;
            const char* count;
        };
        // Each case fails a different check: "many" is no integer, 150 lies outside 1 to 99, and
        // "Much too long" has 13 characters where 8 are allowed.
        for (Case c : {Case{"Alpha", "many"}, Case{"Alpha", "150"}, Case{"Much too long", "5"}}) {
            pModal->SetDlgItemText(IDC_NAME, c.name);
            pModal->SetDlgItemText(IDC_COUNT, c.count);
            Click(pModal, IDOK);
            EXPECT_TRUE(::IsWindow(*pModal)) << c.count;
            prompts.push_back(static_cast<LPCSTR>(boxes.GetLastText()));
        }
        // The focus went back to the control that failed last.
        EXPECT_EQ(::GetDlgItem(*pModal, IDC_NAME), ::GetFocus());
        // Only the name is replaced. The count control still holds "5" from the last case, which
        // is the value m_count has at the end.
        pModal->SetDlgItemText(IDC_NAME, "Short");
        Click(pModal, IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ((std::vector<std::string>{"Please enter an integer.", "Please enter an integer between 1 and 99.",
                                        "Please enter no more than 8 characters."}),
              prompts);
    EXPECT_EQ(3, boxes.GetCount());
    EXPECT_STREQ("Short", dlg.m_name);
    EXPECT_EQ(5, dlg.m_count);
}

TEST(DialogModal, CancelLeavesTheMembersAlone)
{
    CDialogTemplateBuilder t = SettingsTemplate();
    CSettingsDlg dlg;
    dlg.InitModalIndirect(t.Get());
    CModalHookScope hook([&](CWnd* pModal) {
        pModal->SetDlgItemText(IDC_NAME, "Changed");
        // This text would be refused if cancelling read the controls, so the dialog closes only
        // because no exchange takes place.
        pModal->SetDlgItemText(IDC_COUNT, "not a number");
        pModal->CheckDlgButton(IDC_CHECK, BST_UNCHECKED);
        // The close box cancels as the Cancel button does.
        pModal->SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_STREQ("Alpha", dlg.m_name);
    EXPECT_EQ(7, dlg.m_count);
    EXPECT_EQ(1, dlg.m_check);
}

TEST(DialogModal, RunsItsLoopUntilEndedAndMayEndInInitialisation)
{
    CDialogTemplateBuilder t = SettingsTemplate();
    {
        // No hook ends it: the loop's idle turn does.
        CSettingsDlg dlg;
        dlg.InitModalIndirect(t.Get());
        dlg.m_bOkOnIdle = true;
        CModalHookScope hook([](CWnd*) {});
        EXPECT_EQ(IDOK, dlg.DoModal());
        // At least one, not exactly one: further idle turns may be counted before the posted OK is
        // handled.
        EXPECT_GE(dlg.m_nIdleTurns, 1);
    }
    {
        CSettingsDlg dlg;
        dlg.InitModalIndirect(t.Get());
        dlg.m_nEndInInit = 1234;
        int nHooked = 0;
        CModalHookScope hook([&](CWnd*) { ++nHooked; });
        EXPECT_EQ(1234, dlg.DoModal());
        // The dialog ended before the point at which the hook is called, yet DoModal still returns
        // the value given to EndDialog.
        EXPECT_EQ(0, nHooked);
        EXPECT_EQ(nullptr, dlg.m_hWnd);
    }
    {
        // A dialog without a template does not run at all.
        CSettingsDlg dlg;
        EXPECT_EQ(-1, dlg.DoModal());
    }
}

TEST(DialogModeless, CreatesRunsTheMapAndDestroys)
{
    CDialogTemplateBuilder t = SettingsTemplate();
    COwner owner;
    // Kept outside the block so that the handle can still be tested after the dialog object is
    // gone.
    HWND hWnd = nullptr;
    {
        CSettingsDlg dlg;
        ASSERT_TRUE(dlg.CreateIndirect(t.Get(), &owner));
        hWnd = dlg.m_hWnd;
        EXPECT_EQ(&dlg, CWnd::FromHandlePermanent(hWnd));
        EXPECT_EQ(1, dlg.m_nInits);
        EXPECT_TRUE(owner.IsWindowEnabled());
        EXPECT_STREQ("Alpha", ItemText(&dlg, IDC_NAME));

        // The low word is the id of the default button, IDOK through BS_DEFPUSHBUTTON, and the
        // high word is the DC_HASDEFID mark.
        EXPECT_EQ(MAKELONG(IDOK, DC_HASDEFID), static_cast<LONG>(dlg.GetDefID()));
        dlg.SetDefID(IDCANCEL);
        EXPECT_EQ(IDCANCEL, LOWORD(dlg.GetDefID()));
        // Four by eight dialog units are one average character of the dialog's font. The size in
        // pixels depends on that font, so it is only checked to be positive.
        RECT r = {0, 0, 4, 8};
        dlg.MapDialogRect(&r);
        EXPECT_GT(r.right, 0);
        EXPECT_GT(r.bottom, 0);

        dlg.ShowWindow(SW_SHOW);
        dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_NAME));
        EXPECT_EQ(::GetDlgItem(hWnd, IDC_NAME), ::GetFocus());
        dlg.NextDlgCtrl();
        EXPECT_EQ(::GetDlgItem(hWnd, IDC_COUNT), ::GetFocus());
        dlg.PrevDlgCtrl();
        EXPECT_EQ(::GetDlgItem(hWnd, IDC_NAME), ::GetFocus());
        // Tab reaches the dialog's keyboard handling through PreTranslateMessage.
        MSG msg = {::GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
        // The message is built by hand and never queued. TRUE means that it was consumed and must
        // not be dispatched as well.
        EXPECT_TRUE(CWnd::WalkPreTranslateTree(hWnd, &msg));
        EXPECT_EQ(::GetDlgItem(hWnd, IDC_COUNT), ::GetFocus());

        // OK of a modeless dialog reads the values and hides it.
        dlg.SetDlgItemText(IDC_COUNT, "9");
        Click(&dlg, IDOK);
        EXPECT_EQ(9, dlg.m_count);
        EXPECT_FALSE(dlg.IsWindowVisible());
        EXPECT_TRUE(::IsWindow(hWnd));
        // An object that still has its window, even a hidden one, refuses to create a second.
        EXPECT_FALSE(dlg.CreateIndirect(t.Get(), &owner));
    }
    // The object took its window with it.
    EXPECT_FALSE(::IsWindow(hWnd));

    CSettingsDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
    hWnd = dlg.m_hWnd;
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    // Destroying the window also removes its handle from the permanent map, so a lookup no longer
    // finds the object that is still alive here.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_FALSE(dlg.Create(0x7FF0u));
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

} // namespace
