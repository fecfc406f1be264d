// Dialog data exchange on a modeless dialog: the text conversions with their
// refusals and prompts, lists, positions and bound control wrappers.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <functional>
#include <string>

#include "DialogTemplate.h"
#include "framework/DataExchange.h"
#include "framework/Dialog.h"
#include "framework/MessageBoxRecorder.h"

namespace {

// Drives dialog data exchange against real controls and checks what reaches them, what comes back
// and which prompts appear. A test hands the dialog a callback holding the DDX and DDV calls;
// UpdateData brings it back through DoDataExchange together with the direction, FALSE to fill the
// controls and TRUE to read them. The fixture builds a new dialog, its controls and a message box
// recorder for each test, so control contents and box counts carry over only between the steps of
// one test. Several steps rely on that and start from what the previous exchange left behind.
enum : WORD { IDC_EDIT = 301, IDC_LIST, IDC_DROPLIST, IDC_DROPDOWN, IDC_SLIDER, IDC_SCROLL, IDC_R1, IDC_R2 };

// A dialog whose exchange each case sets.
class CExchangeDlg : public CDialog {
public:
    std::function<void(CDataExchange*)> m_exchange;

    // The callback stays stored after the call, and those passed here often capture locals by
    // reference. Another UpdateData after those locals are gone would still run it, so go through
    // Exchange with a new callback each time.
    BOOL Exchange(BOOL bSave, std::function<void(CDataExchange*)> exchange)
    {
        m_exchange = std::move(exchange);
        return UpdateData(bSave);
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Calling an empty std::function throws, so an exchange that runs before a case has set
        // one does nothing.
        if (m_exchange)
            m_exchange(pDX);
    }
};

struct ExchangeFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the template outlives the dialog created from it.
    CDialogTemplateBuilder t{WS_POPUP | WS_CAPTION, 200, 200, "Exchange"};
    CExchangeDlg dlg;
    CMessageBoxRecorder boxes;

    void SetUp() override
    {
        ::InitCommonControls();
        // The trackbar class must be registered before the dialog is created, hence
        // InitCommonControls first. WS_GROUP on the first radio button alone puts both into one
        // group, in which "One" is index 0 and "Two" is index 1.
        t.Add(t.Edit, IDC_EDIT, WS_BORDER | ES_AUTOHSCROLL, 5, 5, 100, 12)
            .Add(t.ListBox, IDC_LIST, WS_BORDER, 5, 20, 100, 40)
            .Add(t.ComboBox, IDC_DROPLIST, CBS_DROPDOWNLIST, 5, 65, 100, 60)
            .Add(t.ComboBox, IDC_DROPDOWN, CBS_DROPDOWN, 5, 80, 100, 60)
            .AddNamed(TRACKBAR_CLASSA, IDC_SLIDER, 0, 5, 95, 100, 15)
            .Add(t.ScrollBar, IDC_SCROLL, SBS_HORZ, 5, 115, 100, 10)
            .Add(t.Button, IDC_R1, BS_AUTORADIOBUTTON | WS_GROUP, 5, 130, 50, 12, "One")
            .Add(t.Button, IDC_R2, BS_AUTORADIOBUTTON, 5, 145, 50, 12, "Two");
        // A fatal failure in SetUp keeps the test body from running on a dialog that does not
        // exist.
        ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
        // The strings are added in alphabetical order, so apple, banana and cherry are 0, 1 and 2
        // whether or not a list sorts.
        for (int nID : {IDC_LIST, IDC_DROPLIST, IDC_DROPDOWN}) {
            bool bList = nID == IDC_LIST;
            for (const char* s : {"apple", "banana", "cherry"})
                dlg.SendDlgItemMessage(nID, bList ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        }
        // The positions used later (40 and 75 here, 30 and 12 on the scroll bar) must lie inside
        // these ranges, or the controls would clamp them.
        dlg.SendDlgItemMessage(IDC_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
        ::SetScrollRange(::GetDlgItem(dlg, IDC_SCROLL), SB_CTL, 0, 50, FALSE);
    }

    CString EditText() const
    {
        CString s;
        dlg.GetDlgItemText(IDC_EDIT, s);
        return s;
    }
};

template <class T>
std::function<void(CDataExchange*)> ReadAs(std::string& out)
{
    // The string is captured by reference and must outlive the exchange. It is assigned after
    // DDX_Text, so a refused text leaves it alone. std::to_string prints a double with six
    // decimals: "2.5e3" gives "2500.000000".
    return [&out](CDataExchange* pDX) {
        T v{};
        DDX_Text(pDX, IDC_EDIT, v);
        out = std::to_string(v);
    };
}

TEST_F(ExchangeFixture, TextIsReadAsEachTypeOrRefusedWithItsPrompt)
{
    struct Case {
        const char* text;
        // T appears only inside ReadAs, so its instances for all types share this one pointer type
        // and fit in one table.
        std::function<void(CDataExchange*)> (*read)(std::string&);
        const char* value; // null when refused
        const char* prompt;
    };
    const char* kInt = "Please enter an integer.";
    const char* kUInt = "Please enter a positive integer.";
    const char* kReal = "Please enter a number.";
    // The numbers sit on the edges of their types: 2147483648 is one more than an int holds,
    // 4294967296 one more than a DWORD, and 1e39 is beyond the largest float, about 3.4e38.
    const Case cases[] = {
        {" -12 ", &ReadAs<int>, "-12", nullptr},
        {"12abc", &ReadAs<int>, nullptr, kInt},
        {"", &ReadAs<int>, nullptr, kInt},
        {"2147483648", &ReadAs<int>, nullptr, kInt},
        {"-2147483648", &ReadAs<long>, "-2147483648", nullptr},
        {"4294967295", &ReadAs<UINT>, "4294967295", nullptr},
        {"-1", &ReadAs<UINT>, nullptr, kUInt},
        {"4294967296", &ReadAs<DWORD>, nullptr, kUInt},
        {"2.5e3", &ReadAs<double>, "2500.000000", nullptr},
        {"1.5.2", &ReadAs<double>, nullptr, kReal},
        {"1e39", &ReadAs<float>, nullptr, kReal},
        {"nan", &ReadAs<double>, nullptr, kReal},
    };
    for (const Case& c : cases) {
        // Without clearing, the count and last text could come from an earlier case.
        boxes.Clear();
        dlg.SetDlgItemText(IDC_EDIT, c.text);
        // No conversion can produce this text, so finding it afterwards proves that nothing was
        // stored.
        std::string value = "untouched";
        BOOL bOk = dlg.Exchange(TRUE, c.read(value));
        if (c.value != nullptr) {
            EXPECT_TRUE(bOk) << c.text;
            EXPECT_EQ(c.value, value) << c.text;
            EXPECT_EQ(0, boxes.GetCount()) << c.text;
        } else {
            EXPECT_FALSE(bOk) << c.text;
            EXPECT_EQ("untouched", value) << c.text;
            EXPECT_STREQ(c.prompt, boxes.GetLastText()) << c.text;
        }
    }
}

TEST_F(ExchangeFixture, ValuesAreWrittenAsTextAndChecksWaitForReading)
{
    struct Case {
        std::function<void(CDataExchange*)> write;
        const char* text;
    };
    const Case cases[] = {
        {[](CDataExchange* pDX) {
             int v = -5;
             DDX_Text(pDX, IDC_EDIT, v);
         },
         "-5"},
        {[](CDataExchange* pDX) {
             UINT v = 4294967295u;
             DDX_Text(pDX, IDC_EDIT, v);
         },
         "4294967295"},
        {[](CDataExchange* pDX) {
             // At 15 digits 0.1f would read 0.100000001490116, so "0.1" requires a float to be
             // written with fewer digits than the double below.
             float v = 0.1f;
             DDX_Text(pDX, IDC_EDIT, v);
         },
         "0.1"},
        {[](CDataExchange* pDX) {
             double v = 1.0 / 3;
             DDX_Text(pDX, IDC_EDIT, v);
         },
         "0.333333333333333"},
        // A range check does not refuse a value on its way to the control.
        {[](CDataExchange* pDX) {
             int v = 500;
             DDX_Text(pDX, IDC_EDIT, v);
             DDV_MinMaxInt(pDX, v, 0, 10);
         },
         "500"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(dlg.Exchange(FALSE, c.write)) << c.text;
        EXPECT_STREQ(c.text, EditText());
    }
    EXPECT_EQ(0, boxes.GetCount());

    // Range prompts name the limits in the member's own type.
    dlg.SetDlgItemText(IDC_EDIT, "7");
    // The conversion has to come first, since the check works on the value it stored. 7 converts
    // but is below 8. The upper limit does not fit a signed int: formatted as one it would show as
    // -294967296.
    EXPECT_FALSE(dlg.Exchange(TRUE, [](CDataExchange* pDX) {
        DWORD v = 0;
        DDX_Text(pDX, IDC_EDIT, v);
        DDV_MinMaxDWord(pDX, v, 8, 4000000000u);
    }));
    EXPECT_STREQ("Please enter an integer between 8 and 4000000000.", boxes.GetLastText());
    dlg.SetDlgItemText(IDC_EDIT, "2.5");
    EXPECT_FALSE(dlg.Exchange(TRUE, [](CDataExchange* pDX) {
        double v = 0;
        DDX_Text(pDX, IDC_EDIT, v);
        DDV_MinMaxDouble(pDX, v, 0.5, 1.5);
    }));
    EXPECT_STREQ("Please enter a number between 0.5 and 1.5.", boxes.GetLastText());

    // Filling limits the edit to the length the member may have.
    CString name = "abc";
    // In this direction the check sets the edit's limit to 5, although the text itself has only 3
    // characters.
    EXPECT_TRUE(dlg.Exchange(FALSE, [&](CDataExchange* pDX) {
        DDX_Text(pDX, IDC_EDIT, name);
        DDV_MaxChars(pDX, name, 5);
    }));
    EXPECT_EQ(5, dlg.SendDlgItemMessage(IDC_EDIT, EM_GETLIMITTEXT));
}

TEST_F(ExchangeFixture, ListsAndPositionsGoBothWays)
{
    // "ban" is a prefix of "banana" alone, so a prefix search selects index 1; "mango" matches no
    // item.
    CString lb = "ban", drop = "ban", dropExact = "ban", edit = "mango";
    int slider = 40, scroll = 30, radio = -1;
    // A radio value of -1 leaves both buttons of the group unchecked.
    EXPECT_TRUE(dlg.Exchange(FALSE, [&](CDataExchange* pDX) {
        DDX_LBString(pDX, IDC_LIST, lb);
        DDX_CBString(pDX, IDC_DROPLIST, drop);
        DDX_CBStringExact(pDX, IDC_DROPDOWN, edit);
        DDX_Slider(pDX, IDC_SLIDER, slider);
        DDX_Scroll(pDX, IDC_SCROLL, scroll);
        DDX_Radio(pDX, IDC_R1, radio);
    }));
    EXPECT_EQ(1, dlg.SendDlgItemMessage(IDC_LIST, LB_GETCURSEL));
    EXPECT_EQ(1, dlg.SendDlgItemMessage(IDC_DROPLIST, CB_GETCURSEL));
    // A text no item has stays in the edit of a drop-down combo box.
    EXPECT_EQ(CB_ERR, dlg.SendDlgItemMessage(IDC_DROPDOWN, CB_GETCURSEL));
    CString shown;
    dlg.GetDlgItemText(IDC_DROPDOWN, shown);
    EXPECT_STREQ("mango", shown);
    EXPECT_EQ(40, dlg.SendDlgItemMessage(IDC_SLIDER, TBM_GETPOS));
    EXPECT_EQ(30, ::GetScrollPos(::GetDlgItem(dlg, IDC_SCROLL), SB_CTL));
    EXPECT_EQ(0u, dlg.IsDlgButtonChecked(IDC_R1));
    EXPECT_EQ(0u, dlg.IsDlgButtonChecked(IDC_R2));

    // The exact form refuses a prefix; a list box with no match has no
    // selection and reads back empty.
    lb = "zzz";
    // Both lists still have index 1 selected from the exchange above, so the missing selections
    // below show that a failed search clears the old one.
    EXPECT_TRUE(dlg.Exchange(FALSE, [&](CDataExchange* pDX) {
        DDX_LBString(pDX, IDC_LIST, lb);
        DDX_CBStringExact(pDX, IDC_DROPLIST, dropExact);
    }));
    EXPECT_EQ(LB_ERR, dlg.SendDlgItemMessage(IDC_LIST, LB_GETCURSEL));
    EXPECT_EQ(CB_ERR, dlg.SendDlgItemMessage(IDC_DROPLIST, CB_GETCURSEL));

    // The user's choices come back.
    dlg.SendDlgItemMessage(IDC_LIST, LB_SETCURSEL, 2);
    dlg.SendDlgItemMessage(IDC_DROPLIST, CB_SETCURSEL, 0);
    dlg.SendDlgItemMessage(IDC_SLIDER, TBM_SETPOS, TRUE, 75);
    ::SetScrollPos(::GetDlgItem(dlg, IDC_SCROLL), SB_CTL, 12, FALSE);
    // This checks one button without clearing others; "One" is already unchecked, so exactly one
    // is set.
    dlg.CheckDlgButton(IDC_R2, BST_CHECKED);
    // -2 is neither an item index nor the -1 of LB_ERR and CB_ERR, so a value that was never read
    // would show.
    int lbIndex = -2, cbIndex = -2;
    EXPECT_TRUE(dlg.Exchange(TRUE, [&](CDataExchange* pDX) {
        DDX_LBString(pDX, IDC_LIST, lb);
        DDX_LBIndex(pDX, IDC_LIST, lbIndex);
        DDX_CBString(pDX, IDC_DROPLIST, drop);
        DDX_CBIndex(pDX, IDC_DROPLIST, cbIndex);
        DDX_CBString(pDX, IDC_DROPDOWN, edit);
        DDX_Slider(pDX, IDC_SLIDER, slider);
        DDX_Scroll(pDX, IDC_SCROLL, scroll);
        DDX_Radio(pDX, IDC_R1, radio);
    }));
    EXPECT_STREQ("cherry", lb);
    EXPECT_EQ(2, lbIndex);
    EXPECT_STREQ("apple", drop);
    EXPECT_EQ(0, cbIndex);
    EXPECT_STREQ("mango", edit);
    EXPECT_EQ(75, slider);
    EXPECT_EQ(12, scroll);
    EXPECT_EQ(1, radio);

    // Indexes go out as well.
    lbIndex = 0;
    cbIndex = 2;
    // The selections were 2 and 0 and are now swapped, so a write that did nothing would fail.
    EXPECT_TRUE(dlg.Exchange(FALSE, [&](CDataExchange* pDX) {
        DDX_LBIndex(pDX, IDC_LIST, lbIndex);
        DDX_CBIndex(pDX, IDC_DROPLIST, cbIndex);
    }));
    EXPECT_EQ(0, dlg.SendDlgItemMessage(IDC_LIST, LB_GETCURSEL));
    EXPECT_EQ(2, dlg.SendDlgItemMessage(IDC_DROPLIST, CB_GETCURSEL));
}

// A wrapper that sees its control's messages once bound.
class CCountingEdit : public CWnd {
public:
    int m_nChars = 0;

protected:
    // Each character is counted and then passed on, so the edit still handles it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CHAR)
            ++m_nChars;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(ExchangeFixture, BindsControlWrappersOnceAndReportsProgramFaults)
{
    CCountingEdit edit;
    // The same callback serves both directions: the first exchange attaches the wrapper, the
    // second finds it attached.
    auto bind = [&](CDataExchange* pDX) { DDX_Control(pDX, IDC_EDIT, edit); };
    EXPECT_TRUE(dlg.Exchange(FALSE, bind));
    HWND hEdit = ::GetDlgItem(dlg, IDC_EDIT);
    EXPECT_EQ(hEdit, edit.m_hWnd);
    EXPECT_EQ(&edit, CWnd::FromHandlePermanent(hEdit));
    // Later exchanges leave the binding as it is.
    EXPECT_TRUE(dlg.Exchange(TRUE, bind));
    ::SendMessageA(hEdit, WM_CHAR, 'x', 0);
    EXPECT_EQ(1, edit.m_nChars);
    EXPECT_EQ(0, boxes.GetCount());

    // A control that another wrapper runs, or a missing control, is the
    // program's fault: reported, and the exchange fails.
    CWnd other;
    // The first wrapper still holds the edit, so the second must stay without a window.
    EXPECT_FALSE(dlg.Exchange(FALSE, [&](CDataExchange* pDX) { DDX_Control(pDX, IDC_EDIT, other); }));
    EXPECT_EQ(nullptr, other.m_hWnd);
    EXPECT_EQ(1, boxes.GetCount());
    int v = 0;
    // No control has the id 999. The recorder was not cleared, so this box is the second.
    EXPECT_FALSE(dlg.Exchange(TRUE, [&](CDataExchange* pDX) { DDX_Text(pDX, 999, v); }));
    EXPECT_EQ(2, boxes.GetCount());
    // The wrapper is a local and goes before the fixture's dialog does, so it must let go of the
    // control while both still exist.
    edit.UnsubclassWindow();
}

} // namespace
