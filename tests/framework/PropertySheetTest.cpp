// Property sheets over the system's sheet, run through the modal seam: the
// pages hear activation, refusal to be left, Apply and OK in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "framework/DataExchange.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/ModalSeam.h"
#include "framework/PropertyPage.h"
#include "framework/PropertySheet.h"

namespace {

// Runs a two-page property sheet, modal and modeless, and checks the order in which its pages are
// called. Both pages write to one shared log, as page name, event and "=no" for a refusal, and the
// tests clear it just before a step whose calls they compare. The modal tests put their steps into
// a hook that runs inside DoModal, and the hook closes the sheet as its last step so that DoModal
// returns. What closing leaves behind, such as the result, the log and the window handles, is
// checked after that.
enum : WORD { IDC_VALUE = 201, IDC_FLAG };
const int kApplyNow = 0x3021; // the system sheet's Apply button

CDialogTemplateBuilder PageTemplate(const char* caption)
{
    // The system's sheet takes the tab text from this caption, as the pages set no title of their
    // own.
    CDialogTemplateBuilder t(WS_CHILD | WS_CAPTION | DS_CONTROL, 150, 80, caption);
    t.Add(t.Edit, IDC_VALUE, WS_BORDER | WS_TABSTOP, 5, 5, 60, 12)
        .Add(t.Button, IDC_FLAG, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 20, 60, 12, "Flag");
    return t;
}

// A page that writes down what the sheet asked of it.
class CLogPage : public CPropertyPage {
public:
    // The page keeps a reference to the log and hands on a pointer got from the template, so it
    // must not outlive either.
    CLogPage(const char* name, std::vector<std::string>& log, const CDialogTemplateBuilder& t)
        : m_name(name), m_log(log)
    {
        // With this flag the sheet reads pResource as a template in memory, not as a resource
        // name.
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = t.Get();
    }
    // Starts inside the range 0 to 10, so a page nobody has edited passes its check when it is
    // left.
    int m_value = 3;
    BOOL m_bRefuseApply = FALSE;
    BOOL m_bRefuseCancel = FALSE;

    BOOL OnSetActive() override { return Log("setactive", CPropertyPage::OnSetActive()); }
    // The base runs before the entry is written, and its result decides the ending: with 11 in the
    // edit box the check fails and the log gets "killactive=no".
    BOOL OnKillActive() override { return Log("killactive", CPropertyPage::OnKillActive()); }
    // Log comes first, so "apply" stands ahead of "ok" in the expected lists. A refusing page
    // stops at the && and the base is not called.
    BOOL OnApply() override { return Log("apply", !m_bRefuseApply) && CPropertyPage::OnApply(); }
    void OnOK() override { Log("ok", TRUE); }
    void OnReset() override { Log("reset", TRUE); }
    BOOL OnQueryCancel() override { return Log("querycancel", !m_bRefuseCancel); }

protected:
    BOOL OnInitDialog() override { return Log("init", CPropertyPage::OnInitDialog()); }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_VALUE, m_value);
        // Must follow the exchange of the same control, because a failed check sends the focus
        // back to the control exchanged last.
        DDV_MinMaxInt(pDX, m_value, 0, 10);
    }
    // Passes the box's state on, so checking it marks the page as changed and clearing it takes
    // the mark back.
    void OnFlag() { SetModified(IsDlgButtonChecked(IDC_FLAG)); }
    DECLARE_MESSAGE_MAP()

private:
    // Hands bResult back unchanged, so an override can log and return in one expression.
    BOOL Log(const char* what, BOOL bResult)
    {
        m_log.push_back(m_name + ":" + what + (bResult ? "" : "=no"));
        return bResult;
    }
    std::string m_name;
    std::vector<std::string>& m_log;
};

BEGIN_MESSAGE_MAP(CLogPage, CPropertyPage)
ON_BN_CLICKED(IDC_FLAG, &CLogPage::OnFlag)
END_MESSAGE_MAP()

void Click(HWND hDlg, int nID)
{
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nID)));
}

using Log = std::vector<std::string>;

// The order of the members matters: templates and log are built before the pages that take them,
// and the sheet, declared last, is destroyed first.
struct SheetFixture : ::testing::Test {
    CDialogTemplateBuilder ta = PageTemplate("First");
    CDialogTemplateBuilder tb = PageTemplate("Second");
    Log log;
    CLogPage a{"a", log, ta};
    CLogPage b{"b", log, tb};
    CPropertySheet sheet{"Sheet"};

    void SetUp() override
    {
        sheet.AddPage(&a);
        sheet.AddPage(&b);
    }
};

TEST_F(SheetFixture, PagesActivateInTurnAndOkAppliesEach)
{
    EXPECT_EQ(2, sheet.GetPageCount());
    // No window exists yet; the sheet answers with the page it would open on.
    EXPECT_EQ(&a, sheet.GetActivePage());
    CModalHookScope hook([&](CWnd* pModal) {
        ASSERT_EQ(&sheet, pModal);
        EXPECT_EQ(&sheet, CWnd::FromHandlePermanent(sheet.m_hWnd));
        EXPECT_EQ(0, sheet.GetActiveIndex());
        EXPECT_EQ((Log{"a:init", "a:setactive"}), log);
        // A page gets its window when it is first activated, so b has none yet.
        EXPECT_EQ(nullptr, b.m_hWnd);
        log.clear();
        ::SetDlgItemTextA(a.m_hWnd, IDC_VALUE, "8");
        // Leaving a moves the 8 from its edit box into m_value, and b is created and initialised
        // before it becomes active.
        EXPECT_TRUE(sheet.SetActivePage(&b));
        EXPECT_EQ(&b, sheet.GetActivePage());
        EXPECT_EQ((Log{"a:killactive", "b:init", "b:setactive"}), log);
        EXPECT_EQ(8, a.m_value);
        log.clear();
        sheet.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    // The active page b is asked to let go first; then both pages apply in the order they were
    // added.
    EXPECT_EQ((Log{"b:killactive", "a:apply", "a:ok", "b:apply", "b:ok"}), log);
    EXPECT_EQ(nullptr, sheet.m_hWnd);
    EXPECT_EQ(nullptr, a.m_hWnd);
    EXPECT_EQ(nullptr, b.m_hWnd);
}

TEST_F(SheetFixture, PageWithRefusedValueStaysActive)
{
    CMessageBoxRecorder boxes;
    CModalHookScope hook([&](CWnd*) {
        ::SetDlgItemTextA(a.m_hWnd, IDC_VALUE, "11");
        // 11 is one above the limit, so a refuses to be left and index 0 stays active.
        EXPECT_FALSE(sheet.SetActivePage(1));
        EXPECT_EQ(0, sheet.GetActiveIndex());
        EXPECT_STREQ("Please enter an integer between 0 and 10.", boxes.GetLastText());
        // OK is refused the same way and the sheet stays.
        log.clear();
        Click(sheet.m_hWnd, IDOK);
        EXPECT_EQ((Log{"a:killactive=no"}), log);
        // The system answers null here once a sheet is due to close, so a window handle means it
        // is still running.
        EXPECT_NE(nullptr, PropSheet_GetCurrentPageHwnd(sheet.m_hWnd));
        ::SetDlgItemTextA(a.m_hWnd, IDC_VALUE, "10");
        EXPECT_TRUE(sheet.SetActivePage(1));
        Click(sheet.m_hWnd, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    // One box came from the refused page change and one from the refused OK.
    EXPECT_EQ(2, boxes.GetCount());
    // The limit itself is accepted. The value was stored when a was left, and Cancel does not undo
    // it.
    EXPECT_EQ(10, a.m_value);
}

TEST_F(SheetFixture, SetModifiedEnablesApplyWhichAppliesWithoutClosing)
{
    CModalHookScope hook([&](CWnd*) {
        HWND hApply = ::GetDlgItem(sheet.m_hWnd, kApplyNow);
        ASSERT_NE(nullptr, hApply);
        EXPECT_FALSE(::IsWindowEnabled(hApply));
        // The page's own map sees its check box.
        ::CheckDlgButton(a.m_hWnd, IDC_FLAG, BST_CHECKED);
        // CheckDlgButton sets the mark without a notification, so BN_CLICKED is sent by hand for
        // OnFlag to read the new state.
        Click(a.m_hWnd, IDC_FLAG);
        EXPECT_TRUE(::IsWindowEnabled(hApply));
        log.clear();
        Click(sheet.m_hWnd, kApplyNow);
        // The page is activated again because the sheet stays open. Page b is missing, as it was
        // never shown.
        EXPECT_EQ((Log{"a:killactive", "a:apply", "a:ok", "a:setactive"}), log);
        EXPECT_FALSE(::IsWindowEnabled(hApply));
        EXPECT_NE(nullptr, PropSheet_GetCurrentPageHwnd(sheet.m_hWnd));
        // A refused Apply keeps the sheet open on OK as well.
        a.m_bRefuseApply = TRUE;
        Click(sheet.m_hWnd, IDOK);
        EXPECT_NE(nullptr, PropSheet_GetCurrentPageHwnd(sheet.m_hWnd));
        // So does a refused Cancel, until the page lets it go.
        a.m_bRefuseCancel = TRUE;
        log.clear();
        Click(sheet.m_hWnd, IDCANCEL);
        EXPECT_EQ((Log{"a:querycancel=no"}), log);
        a.m_bRefuseCancel = FALSE;
        log.clear();
        Click(sheet.m_hWnd, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_EQ((Log{"a:querycancel", "a:reset"}), log);
}

TEST_F(SheetFixture, PagesComeAndGoWhileTheSheetRuns)
{
    CDialogTemplateBuilder tc = PageTemplate("Third");
    CLogPage c{"c", log, tc};
    // Chosen before the window exists, this decides the page the sheet opens on.
    sheet.SetActivePage(1);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    CModalHookScope hook([&](CWnd*) {
        // The caller's flags reach the system's sheet.
        HWND hApply = ::GetDlgItem(sheet.m_hWnd, kApplyNow);
        EXPECT_TRUE(hApply == nullptr || !::IsWindowVisible(hApply));
        EXPECT_EQ(&b, sheet.GetActivePage());
        sheet.AddPage(&c);
        EXPECT_EQ(3, sheet.GetPageCount());
        EXPECT_TRUE(sheet.SetActivePage(&c));
        EXPECT_EQ(2, sheet.GetActiveIndex());
        // Kept aside because b.m_hWnd is null after the removal.
        HWND hB = b.m_hWnd;
        sheet.RemovePage(&b);
        EXPECT_EQ(2, sheet.GetPageCount());
        EXPECT_EQ(-1, sheet.GetPageIndex(&b));
        EXPECT_FALSE(::IsWindow(hB));
        EXPECT_EQ(nullptr, b.m_hWnd);
        EXPECT_EQ(&c, sheet.GetActivePage());
        // Taking out b at index 1 moves c from 2 to 1 while it stays the active page.
        EXPECT_EQ(1, sheet.GetActiveIndex());
        sheet.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(nullptr, a.m_hWnd);
    // Pages are taken out before the sheet exists as well.
    sheet.RemovePage(0);
    EXPECT_EQ(&c, sheet.GetPage(0));
    EXPECT_EQ(nullptr, sheet.GetPage(1));
}

} // namespace

namespace {

TEST_F(SheetFixture, ModelessSheetStaysUntilTheCallerDestroysIt)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    int nHooked = 0;
    CModalHookScope hook([&](CWnd*) { ++nHooked; });
    ASSERT_TRUE(sheet.Create(&owner));
    // A second Create fails while the window exists.
    EXPECT_FALSE(sheet.Create(&owner));
    // The hook belongs to modal runs, so a modeless sheet must not call it.
    EXPECT_EQ(0, nHooked);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(owner.m_hWnd, ::GetWindow(sheet.m_hWnd, GW_OWNER));
    EXPECT_EQ(&a, sheet.GetActivePage());
    // The sheet's keys go through its own dialog handling.
    MSG msg = {a.m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    // TRUE means the Tab key was consumed and must not be dispatched again.
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(sheet.m_hWnd, &msg));
    Click(sheet.m_hWnd, IDOK);
    // OK leaves no active page, but the window lasts until DestroyWindow.
    EXPECT_EQ(nullptr, sheet.GetActivePage());
    EXPECT_TRUE(::IsWindow(sheet.m_hWnd));
    EXPECT_TRUE(sheet.DestroyWindow());
    EXPECT_EQ(nullptr, a.m_hWnd);
}

} // namespace
