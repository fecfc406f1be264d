// The small dialogs as the diagram window's commands open them: Find and
// Replace over the fixture diagram's texts, Custom Zoom, and Export
// Properties. Each runs modally; the hook drives it with real messages.
#include <gtest/gtest.h>

#include <functional>

#include "FormatSheetTestSupport.h"
#include "dialogs/CustomZoomDlg.h"
#include "dialogs/ExportImageDlg.h"
#include "dialogs/FindReplaceDlg.h"
#include "dialogs/SmallDialogs.h"
#include "dialogs/TextSearch.h"
#include "editing/EditingDialogs.h"
#include "framework/MessageBoxRecorder.h"

namespace {

// The bench holds what each dialog test needs: a diagram in edit mode, the real dialogs installed,
// and an empty find history. Run sends a command and returns once the dialog it opened has closed.
class CSmallDialogBench : public CControllerBench {
public:
    CSmallDialogBench() : CControllerBench(&MakeFormatBenchController)
    {
        // A routed command reaches the real dialogs only while they are installed. The destructor
        // sets null instead of restoring an earlier set, so two benches must not be alive at once.
        InstallEditingDialogs();
        Diagram()->SetEditMode(TRUE);
        // The history is static and outlives each dialog, so without this the history count in a
        // test would depend on which tests ran before it.
        CFindReplaceDlg::FreeHistory();
    }
    ~CSmallDialogBench() { SetEditingDialogs(nullptr); }

    // Sends the command as the menu does; the hook drives the dialog that
    // opens. Answers how many dialogs opened.
    template <class TDialog>
    int Run(UINT nCommand, const std::function<void(TDialog&, HWND)>& drive)
    {
        int nOpened = 0;
        // The hook must be in place before the command is routed, because RouteCommand does not
        // return until the modal dialog ends. For that reason drive has to close the dialog
        // itself, with OK or Cancel.
        CModalHookScope hook([&](CWnd* pModal) {
            ++nOpened;
            TDialog* pDialog = dynamic_cast<TDialog*>(pModal);
            // A failed ASSERT leaves only this lambda, not Run or the test, and it compiles here
            // because the lambda returns nothing.
            ASSERT_NE(nullptr, pDialog);
            drive(*pDialog, pModal->m_hWnd);
        });
        Viewport().RouteCommand(nCommand, CN_COMMAND, nullptr, nullptr);
        return nOpened;
    }
};

// This sends only the notification that a click ends in. It does not toggle a check box, so tests
// set that state separately with CheckDlgButton.
void SmallPress(HWND hDlg, int nId)
{
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nId)));
    FmtPump();
}

// Types into a combo box's edit as the user does: the text changes and the
// combo box tells its dialog.
void SmallTypeCombo(HWND hDlg, int nId, LPCSTR pszText)
{
    HWND hCombo = ::GetDlgItem(hDlg, nId);
    ::SetWindowTextA(hCombo, pszText);
    // The caret goes behind the last character, where typing would leave it. Setting a combo box's
    // text raises no CBN_EDITCHANGE, so the next message sends it by hand. The dialog handles it
    // before this function returns, and any rewritten text can be read at once.
    const int nEnd = lstrlenA(pszText);
    ::SendMessageA(hCombo, CB_SETEDITSEL, 0, MAKELPARAM(nEnd, nEnd));
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(hCombo));
}

// No notification is sent by hand here: a single-line edit control reports EN_CHANGE to its dialog
// itself when its text is set.
void SmallTypeEdit(HWND hDlg, int nId, LPCSTR pszText) { ::SetDlgItemTextA(hDlg, nId, pszText); }

CString SmallText(HWND hDlg, int nId)
{
    // Text beyond 255 characters is cut off, and a missing control leaves the string empty.
    char sz[256] = "";
    ::GetDlgItemTextA(hDlg, nId, sz, sizeof sz);
    return sz;
}

// The cast is unchecked, so the caller must pass a component that really is a text.
CString SmallTextOf(CComponent* pComponent) { return static_cast<CTextComponent*>(pComponent)->GetText(); }

} // namespace

TEST(TextSearch, MatchesAsTheCaseAndWordOptionsSay)
{
    // nAt is the zero-based index of the first match, or -1 for none. With whole words on, an
    // underscore and the accented byte E9 count as word characters: in "pump_1 pump" the match at
    // 0 runs into "_", so the answer is 7. A full stop ends a word. An empty text or an empty
    // search string matches nothing.
    struct Case {
        const char* text;
        const char* what;
        BOOL bCase, bWord;
        int nAt;
    } cases[] = {
        {"The PUMPHOUSE", "pump", FALSE, FALSE, 4},
        {"The PUMPHOUSE", "pump", TRUE, FALSE, -1},
        {"The PUMPHOUSE", "PUMP", TRUE, FALSE, 4},
        {"The PUMPHOUSE", "pump", FALSE, TRUE, -1},
        {"pump_1 pump", "pump", FALSE, TRUE, 7},
        {"a pump.", "PUMP", FALSE, TRUE, 2},
        {"caf\xE9pump pump", "pump", FALSE, TRUE, 9},
        {"", "x", FALSE, FALSE, -1},
        {"abc", "", FALSE, FALSE, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nAt, FindTextMatch(c.text, c.what, 0, c.bCase, c.bWord)) << c.text << " / " << c.what;

    // The string is changed in place and the number of replacements is returned. "Pump" and "PUMP"
    // both become "valve", since the replacement does not copy the case of what it replaces, while
    // "pumps" is not a whole word and stays.
    CString text = "Pump, pumps and PUMP";
    EXPECT_EQ(2, ReplaceTextMatches(text, "pump", "valve", FALSE, TRUE));
    EXPECT_STREQ("valve, pumps and valve", text);
    text = "Pump, pumps";
    EXPECT_EQ(1, ReplaceTextMatches(text, "pump", "x", TRUE, FALSE));
    EXPECT_STREQ("Pump, xs", text);
}

TEST(FindReplace, FindNextSelectsTheTextAndHonoursMatchCaseAndWholeWords)
{
    CSmallDialogBench b;
    CMessageBoxRecorder boxes;
    CString caption;
    // It starts as TRUE so that the check below fails if the dialog never opens and the hook never
    // runs.
    BOOL bReplaceShown = TRUE;
    std::vector<CComponent*> found;
    b.Run<CFindReplaceDlg>(ID_EDIT_FIND, [&](CFindReplaceDlg& dlg, HWND h) {
        char sz[64] = "";
        ::GetWindowTextA(h, sz, sizeof sz);
        caption = sz;
        bReplaceShown = ::IsWindowVisible(::GetDlgItem(h, IDC_FR_REPLACE)) ||
                        ::IsWindowVisible(::GetDlgItem(h, IDC_FR_REPLACE_WITH));
        // With Match case off, "ELL" matches the "ell" in "Hello".
        SmallTypeCombo(h, IDC_FR_FIND_WHAT, "ELL");
        SmallPress(h, IDC_FR_FIND_NEXT);
        found.push_back(dlg.GetFound());
        SmallPress(h, IDC_FR_FIND_NEXT); // past the last: finished
        found.push_back(dlg.GetFound());
        // Match case: "ELL" is in no text.
        SmallPress(h, IDC_FR_MATCH_CASE);
        ::CheckDlgButton(h, IDC_FR_MATCH_CASE, BST_CHECKED);
        SmallPress(h, IDC_FR_FIND_NEXT);
        found.push_back(dlg.GetFound());
        ::CheckDlgButton(h, IDC_FR_MATCH_CASE, BST_UNCHECKED);
        // Whole words: "hell" is only part of "Hello".
        ::CheckDlgButton(h, IDC_FR_WHOLE_WORD, BST_CHECKED);
        SmallTypeCombo(h, IDC_FR_FIND_WHAT, "hell");
        // The Whole words box was set without any notification, so this step also relies on the
        // dialog reading the box when Find Next is pressed.
        SmallPress(h, IDC_FR_FIND_NEXT);
        found.push_back(dlg.GetFound());
        SmallTypeCombo(h, IDC_FR_FIND_WHAT, "inside");
        SmallPress(h, IDC_FR_FIND_NEXT);
        found.push_back(dlg.GetFound());
        SmallPress(h, IDCANCEL);
    });
    EXPECT_STREQ("Find", caption);
    EXPECT_FALSE(bReplaceShown);
    ASSERT_EQ(5u, found.size());
    EXPECT_EQ(b.Get("Text"), found[0]);
    EXPECT_EQ(nullptr, found[1]);
    EXPECT_EQ(nullptr, found[2]);
    EXPECT_EQ(nullptr, found[3]);
    ASSERT_NE(nullptr, found[4]);
    EXPECT_STREQ("Inside", SmallTextOf(found[4]));
    // Finding a text also selects it in the diagram, alone, and the selection stays after the
    // dialog has closed.
    ASSERT_EQ(1, b.Controller()->GetSelection()->GetSize());
    EXPECT_EQ(found[4], (*b.Controller()->GetSelection())[0]);
    // Finished three times, each with the program's message.
    ASSERT_EQ(3, boxes.GetCount());
    EXPECT_STREQ("Lorvane has finished searching the drawing.", boxes.GetLastText());
    // The history holds each text once, newest last.
    const std::vector<CString>& history = CFindReplaceDlg::GetFindHistory();
    // "ELL" was searched three times but is stored once; "hell" and "inside" make three.
    ASSERT_EQ(3u, history.size());
    EXPECT_STREQ("inside", history.back());
}

TEST(FindReplace, ReplaceAndReplaceAllChangeTheTextsAsUndoableCommands)
{
    CSmallDialogBench b;
    CMessageBoxRecorder boxes;
    CComponent* pText = b.Get("Text");
    // Both pointers are used again after the replacements and the undos, so the commands must
    // change the texts in place and not swap the components.
    CComponent* pInside = b.Get("Group")->GetChild(1);
    b.Run<CFindReplaceDlg>(ID_EDIT_REPLACE, [&](CFindReplaceDlg&, HWND h) {
        SmallTypeCombo(h, IDC_FR_FIND_WHAT, "l");
        SmallTypeCombo(h, IDC_FR_REPLACE_WITH, "L");
        ::CheckDlgButton(h, IDC_FR_MATCH_CASE, BST_CHECKED);
        SmallPress(h, IDC_FR_REPLACE); // finds "Hello"
        EXPECT_STREQ("Hello", SmallTextOf(pText));
        // One press replaces every match in the found text: both letters of "Hello" change.
        SmallPress(h, IDC_FR_REPLACE); // replaces in it
        EXPECT_STREQ("HeLLo", SmallTextOf(pText));
        SmallTypeCombo(h, IDC_FR_FIND_WHAT, "i");
        SmallTypeCombo(h, IDC_FR_REPLACE_WITH, "!");
        ::CheckDlgButton(h, IDC_FR_MATCH_CASE, BST_UNCHECKED);
        // Match case is off now, so the capital "I" of "Inside" is replaced as well as the small
        // one.
        SmallPress(h, IDC_FR_REPLACE_ALL);
        SmallPress(h, IDCANCEL);
    });
    EXPECT_STREQ("!ns!de", SmallTextOf(pInside));
    // Replace All is a single undo step. The second Undo takes back the earlier single Replace, so
    // the order of these checks matters.
    b.Diagram()->Undo();
    EXPECT_STREQ("Inside", SmallTextOf(pInside));
    b.Diagram()->Undo();
    EXPECT_STREQ("Hello", SmallTextOf(pText));
    // The next Replace dialog lists the newest replacement first.
    CString shown;
    b.Run<CFindReplaceDlg>(ID_EDIT_REPLACE, [&](CFindReplaceDlg&, HWND h) {
        shown = SmallText(h, IDC_FR_REPLACE_WITH);
        SmallPress(h, IDCANCEL);
    });
    EXPECT_STREQ("!", shown);
}

TEST(CustomZoom, PresetsFollowTheListAndTypedTextIsRewritten)
{
    CSmallDialogBench b;
    CMessageBoxRecorder boxes;
    b.Run<CCustomZoomDlg>(ID_VIEW_ZOOM_CUSTOM, [&](CCustomZoomDlg& dlg, HWND h) {
        EXPECT_STREQ("100", SmallText(h, IDC_ZOOM_COMBO));
        EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(h, 28897));
        // The sent click does not move the radio mark by itself, so the dialog has to update the
        // text and clear the old preset.
        SmallPress(h, 28904); // 750 %
        EXPECT_STREQ("750", SmallText(h, IDC_ZOOM_COMBO));
        EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(h, 28897));
        // Typing: a ladder value checks its preset, another clears it; the
        // text is rewritten in its plain form.
        const struct {
            // pszShown is the text after the dialog's rewriting: a leading zero goes, "12%" keeps
            // its leading digits, and text without digits becomes "0". An nPreset of -1 means no
            // preset is checked.
            LPCSTR pszTyped, pszShown;
            int nPreset;
        } typed[] = {
            {"05", "5", -1},
            {"50", "50", 28895},
            {"abc", "0", -1},
            {"12%", "12", -1},
        };
        for (const auto& t : typed) {
            SmallTypeCombo(h, IDC_ZOOM_COMBO, t.pszTyped);
            EXPECT_STREQ(t.pszShown, SmallText(h, IDC_ZOOM_COMBO)) << t.pszTyped;
            EXPECT_EQ(t.nPreset, dlg.GetCheckedPreset()) << t.pszTyped;
        }
        // Key by key, the rewriting keeps adding to the end of the text, also
        // through a ladder value on the way.
        HWND hEdit = ::GetWindow(::GetDlgItem(h, IDC_ZOOM_COMBO), GW_CHILD);
        ::SetFocus(hEdit);
        ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
        // The caret must stay at the end after each rewrite. If it jumped to the front, the "0"
        // after "5" would give "05", which is rewritten to "5", and 500 could never be typed. On
        // the way, "50" matches a preset too.
        for (char c : {'5', '0', '0'})
            ::SendMessageA(hEdit, WM_CHAR, c, 1);
        EXPECT_STREQ("500", SmallText(h, IDC_ZOOM_COMBO));
        EXPECT_EQ(28903, dlg.GetCheckedPreset());
        // 5 is below the minimum of 10, but the range is checked only on OK: one message appears
        // and the dialog stays open for the next value.
        SmallTypeCombo(h, IDC_ZOOM_COMBO, "5");
        SmallPress(h, IDOK);
        EXPECT_TRUE(::IsWindow(h));
        SmallTypeCombo(h, IDC_ZOOM_COMBO, "333");
        SmallPress(h, IDOK);
    });
    ASSERT_EQ(1, boxes.GetCount());
    EXPECT_STREQ("Please enter an integer between 10 and 750.", boxes.GetLastText());
    EXPECT_EQ(333, b.Viewport().GetZoom().cx);
}

TEST(CustomZoom, TheLimitsAreTheZoomLaddersEnds)
{
    CSmallDialogBench b;
    CMessageBoxRecorder boxes;
    // The dialog is built directly here, not through a command, so the test can set its starting
    // zoom and limits before DoModal.
    CCustomZoomDlg dlg(b.Controller());
    dlg.m_nZoom = 333;
    dlg.m_nMin = 25;
    dlg.m_nMax = 400;
    CModalHookScope hook([&](CWnd* pModal) {
        HWND h = pModal->m_hWnd;
        EXPECT_STREQ("333", SmallText(h, IDC_ZOOM_COMBO));
        // 333 equals no preset, so none is checked when the dialog opens.
        EXPECT_EQ(-1, dlg.GetCheckedPreset());
        SmallPress(h, 28903); // 500 %: past the caller's 400, within the ladder
        SmallPress(h, IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    // 500 is accepted without a message although m_nMax is 400, so OK does not check against the
    // caller's limits.
    EXPECT_EQ(500, dlg.m_nZoom);
    EXPECT_EQ(0, boxes.GetCount());
}

TEST(ExportProperties, OffersWhatTheDiagramAllowsAndValidatesTheSize)
{
    struct Case {
        // Format 2 brings the JPG options with the quality field; format 3 shows the general image
        // group without it.
        int nFormat;
        bool bSelection;
    } cases[] = {{3, false}, {2, true}};
    for (const Case& c : cases) {
        // Each case gets a fresh bench, so the selection of one cannot reach the other.
        CSmallDialogBench b;
        CMessageBoxRecorder boxes;
        if (c.bSelection)
            static_cast<CCommandsController*>(b.Controller())->Select({b.Get("RectA")});
        CExportImageDlg dlg(b.Controller(), c.nFormat);
        CModalHookScope hook([&](CWnd* pModal) {
            HWND h = pModal->m_hWnd;
            EXPECT_EQ(c.bSelection, ::IsWindowEnabled(::GetDlgItem(h, IDC_EXP_SELECTED)) != FALSE);
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, IDC_EXP_ALL)));
            EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(h, IDC_EXP_WHOLE));
            EXPECT_STREQ("0", SmallText(h, IDC_EXP_WIDTH));
            // While the original size is chosen, the width reads 0 and cannot be edited.
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDC_EXP_WIDTH)));
            EXPECT_EQ(c.nFormat == 2, ::IsWindowVisible(::GetDlgItem(h, IDC_EXP_QUALITY)) != FALSE);
            EXPECT_STREQ(c.nFormat == 2 ? " JPG options " : " Image Spec. ", SmallText(h, IDC_EXP_SPEC_GROUP));
            ::CheckDlgButton(h, IDC_EXP_ORIGINAL, BST_UNCHECKED);
            ::CheckDlgButton(h, IDC_EXP_FIT, BST_CHECKED);
            SmallTypeEdit(h, IDC_EXP_WIDTH, "7");
            // Choosing Fit overwrites the typed 7 with the fitted size, 200 x 350.
            SmallPress(h, IDC_EXP_FIT);
            EXPECT_STREQ("200", SmallText(h, IDC_EXP_WIDTH));
            EXPECT_STREQ("350", SmallText(h, IDC_EXP_HEIGHT));
            // One past the upper limit of 10000: OK shows the message and keeps the dialog open.
            SmallTypeEdit(h, IDC_EXP_WIDTH, "10001");
            SmallPress(h, IDOK);
            EXPECT_TRUE(::IsWindow(h));
            SmallTypeEdit(h, IDC_EXP_WIDTH, "640");
            // CheckDlgButton changes only the button it names, so the old choice has to be cleared
            // by hand.
            if (c.bSelection) {
                ::CheckDlgButton(h, IDC_EXP_WHOLE, BST_UNCHECKED);
                ::CheckDlgButton(h, IDC_EXP_SELECTED, BST_CHECKED);
            }
            SmallPress(h, IDOK);
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
        ASSERT_EQ(1, boxes.GetCount());
        EXPECT_STREQ("Please enter an integer between 0 and 10000.", boxes.GetLastText());
        EXPECT_EQ(640, dlg.m_nWidth);
        // The height keeps its fitted 350 although the width was changed to 640: the two fields
        // are independent.
        EXPECT_EQ(350, dlg.m_nHeight);
        // 1 stands for the selected objects and 0 for the whole diagram.
        EXPECT_EQ(c.bSelection ? 1 : 0, dlg.m_nObjects);
        EXPECT_EQ(75, dlg.m_nQuality);
        EXPECT_EQ(0, dlg.m_nSmoothing);
    }
}
