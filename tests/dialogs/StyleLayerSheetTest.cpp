// The Stylesheet and Layersheet pages over a diagram in a real view: the
// names they make, what Apply hands to the diagram (once, however often
// Apply is pressed), and the New style and layer dialogs.
#include <gtest/gtest.h>

#include "OptionsTestSupport.h"
#include "dialogs/LayerDlg.h"
#include "dialogs/LayersheetPage.h"
#include "dialogs/NewStyleDlg.h"
#include "dialogs/StylesheetPage.h"
#include "document/Layer.h"
#include "document/Style.h"
#include "resources/res_dialogs_options.h"

namespace {

// Copies the names out of the diagram itself, in list order, not out of the page's entries. The
// tests compare the result after each Apply, so a change that was lost shows as a missing name and
// one written twice shows as an additional name.
std::vector<CString> OptStyleNames(CDiagramModel* pModel)
{
    std::vector<CString> names;
    for (int i = 0; i < pModel->GetStyles()->GetSize(); ++i)
        names.push_back((*pModel->GetStyles())[i]->GetName());
    return names;
}

// Works like OptStyleNames, but for layer ids. The order counts in the comparisons, so an added
// layer is expected at the end and a deleted one leaves the others in place.
std::vector<int> OptLayerIds(CDiagramModel* pModel)
{
    std::vector<int> ids;
    for (int i = 0; i < pModel->GetLayers()->GetSize(); ++i)
        ids.push_back((*pModel->GetLayers())[i]->GetId());
    return ids;
}

// A step that answers the New style dialog with the name.
COptModalScript::Step OptNewStyle(LPCSTR pszName)
{
    // Captures the pointer, not the text, so the name must live until the step has run. The tests
    // pass string literals.
    return [pszName](CWnd* pModal) {
        CNewStyleDlg* pDlg = dynamic_cast<CNewStyleDlg*>(pModal);
        // ASSERT_NE leaves just this lambda, which keeps the null pointer from being used below.
        ASSERT_NE(nullptr, pDlg);
        ::SetDlgItemTextA(pDlg->m_hWnd, IDC_OPT_STYLE_NAME, pszName);
        OptPress(pDlg, IDOK);
    };
}

// A step that answers the layer dialog with the name, checking its caption.
COptModalScript::Step OptLayerDialog(LPCSTR pszName, LPCSTR pszCaption)
{
    return [pszName, pszCaption](CWnd* pModal) {
        CLayerDlg* pDlg = dynamic_cast<CLayerDlg*>(pModal);
        ASSERT_NE(nullptr, pDlg);
        char szCaption[64] = "";
        ::GetWindowTextA(pDlg->m_hWnd, szCaption, sizeof szCaption);
        // A mismatch is reported but does not leave the step, so the dialog is still filled in and
        // closed.
        EXPECT_STREQ(pszCaption, szCaption);
        ::SetDlgItemTextA(pDlg->m_hWnd, IDC_OPT_LAYER_NAME, pszName);
        OptPress(pDlg, IDOK);
    };
}

// The sheet on a page of the bench's view; the step drives it.
void OptRunOnView(CFormatBench& bench, int nStart, COptModalScript& script,
                  const std::function<void(COptionsSheet&, CSheetDriver&, COptModalScript&)>& drive)
{
    // Queued before the sheet is opened, because RunOptionsSheet is modal and returns only after
    // the sheet is closed. The captured references stay valid, since the step runs inside that
    // call.
    script.Then([&](CWnd* pModal) {
        COptionsSheet* pSheet = dynamic_cast<COptionsSheet*>(pModal);
        ASSERT_NE(nullptr, pSheet);
        CSheetDriver driver(pSheet);
        // The script is passed on so that the test can queue further steps for the dialogs it
        // opens from the sheet.
        drive(*pSheet, driver, script);
    });
    RunOptionsSheet(&bench.view, &bench.view, nStart);
    // Expects the script to be used up, so a queued step whose dialog never opened fails the test.
    EXPECT_TRUE(script.Done());
}

BOOL OptEnabled(CWnd* pPage, int nId) { return ::IsWindowEnabled(CSheetDriver::Item(pPage, nId)); }

} // namespace

TEST(StylesheetPage, UniqueNamesAreMadeFromEveryEntry)
{
    const std::vector<CString> names = {"Flow", "Flow1", "Note", "Basic Style"};
    // The trailing spaces are dropped first. "Flow" and "Flow1" are both taken, so 2 is the first
    // number that gives a free name.
    EXPECT_EQ("Flow2", CStylesheetPage::MakeUniqueName("Flow  ", names));
    EXPECT_EQ("Note1", CStylesheetPage::MakeUniqueName("Note", names));
    EXPECT_EQ("note", CStylesheetPage::MakeUniqueName("note", names)) << "letter case counts";
    const CString strLong('n', 300);
    const CString strMade = CStylesheetPage::MakeUniqueName(strLong, {CString('n', 255)});
    // The 300 characters are cut to 255, which is the name already in the list. The number then
    // replaces the last character instead of lengthening the name: 254 times n and a 1.
    EXPECT_EQ(255, strMade.GetLength());
    EXPECT_EQ('1', strMade[254]);
}

TEST(StylesheetPage, ApplyWritesEachChangeOnce)
{
    CFormatBench bench;
    CDiagramModel* pModel = bench.Diagram();
    COptTestStore store;
    COptModalScript script;
    OptRunOnView(bench, OPTIONS_PAGE_STYLESHEET, script, [&](COptionsSheet& sheet, CSheetDriver& driver,
                                                            COptModalScript& modal) {
        CStylesheetPage* pPage = sheet.GetStylesheetPage();
        EXPECT_EQ(pPage, sheet.GetActivePage());
        // Only the basic style exists here and it is selected. It may be edited, unlike the basic
        // layer on the Layersheet page.
        EXPECT_TRUE(OptEnabled(pPage, IDC_OPT_STYLE_EDIT));
        EXPECT_FALSE(OptEnabled(pPage, IDC_OPT_STYLE_DELETE)) << "the basic style is never deleted";

        // An empty name keeps the dialog open.
        modal.Then([](CWnd* pModal) {
            OptPress(pModal, IDOK);
            EXPECT_TRUE(::IsWindowVisible(pModal->m_hWnd));
            OptPress(pModal, IDCANCEL);
        });
        // The click opens the dialog and comes back when it is closed, so its step has to be
        // queued beforehand. The same holds for every New and Edit click in these tests.
        CSheetDriver::Click(pPage, IDC_OPT_STYLE_NEW);
        // The cancelled dialog has added nothing, so the basic style is still the single entry.
        EXPECT_EQ(1u, pPage->GetEntries().size());
        modal.Then(OptNewStyle("Flow"));
        CSheetDriver::Click(pPage, IDC_OPT_STYLE_NEW);
        modal.Then(OptNewStyle("Flow"));
        CSheetDriver::Click(pPage, IDC_OPT_STYLE_NEW);
        // A new style becomes the selected one, and since it is not the basic style, Delete is
        // available.
        EXPECT_TRUE(OptEnabled(pPage, IDC_OPT_STYLE_DELETE));
        driver.Press(IDC_SHEET_APPLY);
        // The second "Flow" was accepted by the dialog and renamed to "Flow1" on the page.
        EXPECT_EQ((std::vector<CString>{"Basic Style", "Flow", "Flow1"}), OptStyleNames(pModel));

        // A later Apply adds only what is new since.
        modal.Then(OptNewStyle("Note"));
        CSheetDriver::Click(pPage, IDC_OPT_STYLE_NEW);
        driver.Press(IDC_SHEET_APPLY);
        EXPECT_EQ((std::vector<CString>{"Basic Style", "Flow", "Flow1", "Note"}), OptStyleNames(pModel));

        // Flow1 deleted and applied; a later Apply does not reach it again.
        HWND hList = CSheetDriver::Item(pPage, IDC_OPT_STYLE_LIST);
        ::SendMessageA(hList, LB_SETCURSEL, 2, 0);
        // Index 2 is Flow1, after Basic Style and Flow. LB_SETCURSEL sends no LBN_SELCHANGE, so
        // the page gets no notice of this selection before the click.
        CSheetDriver::Click(pPage, IDC_OPT_STYLE_DELETE);
        EXPECT_EQ(1, ::SendMessageA(hList, LB_GETCURSEL, 0, 0)) << "the item before it is selected";
        driver.Press(IDC_SHEET_APPLY);
        EXPECT_EQ((std::vector<CString>{"Basic Style", "Flow", "Note"}), OptStyleNames(pModel));
        EXPECT_EQ("Basic Style", bench.Viewport().GetCurrentStyleName());
        modal.Then(OptNewStyle("Flow1"));
        // The deletion of Flow1 has been applied, so the name is free again and is taken without a
        // number. Before the Apply it would still count as taken.
        CSheetDriver::Click(pPage, IDC_OPT_STYLE_NEW);
        driver.Press(IDOK);
    });
    // OK applies what is pending as well. The new Flow1 comes last, not in the place of the
    // deleted one.
    EXPECT_EQ((std::vector<CString>{"Basic Style", "Flow", "Note", "Flow1"}), OptStyleNames(pModel));
}

TEST(StylesheetPage, DeletedNamesStayTakenUntilApplyAndPageOnlyStylesLeaveNoTrace)
{
    CFormatBench bench;
    CDiagramModel* pModel = bench.Diagram();
    CStyle flow("Flow");
    pModel->AddStyle(&flow);
    COptTestStore store;
    COptModalScript script;
    OptRunOnView(bench, OPTIONS_PAGE_STYLESHEET, script, [&](COptionsSheet& sheet, CSheetDriver& driver,
                                                            COptModalScript& modal) {
        CStylesheetPage* pPage = sheet.GetStylesheetPage();
        HWND hList = CSheetDriver::Item(pPage, IDC_OPT_STYLE_LIST);
        ::SendMessageA(hList, LB_SETCURSEL, 1, 0);
        // Index 1 is Flow, which the diagram already had. Only the page knows of the deletion
        // until Apply.
        CSheetDriver::Click(pPage, IDC_OPT_STYLE_DELETE);
        // The deleted style is still offered as a base and keeps its name.
        modal.Then([](CWnd* pModal) {
            HWND hBase = ::GetDlgItem(pModal->m_hWnd, IDC_OPT_STYLE_BASE);
            // Two bases: Basic Style and the deleted Flow.
            EXPECT_EQ(2, ::SendMessageA(hBase, CB_GETCOUNT, 0, 0));
            ::SetDlgItemTextA(pModal->m_hWnd, IDC_OPT_STYLE_NAME, "Flow");
            OptPress(pModal, IDOK);
        });
        CSheetDriver::Click(pPage, IDC_OPT_STYLE_NEW);
        // The entries are Basic Style, the deleted Flow and the new style. A deleted entry keeps
        // its place until Apply, so positions in this vector can differ from those in the list
        // box.
        ASSERT_EQ(3u, pPage->GetEntries().size());
        EXPECT_EQ("Flow1", pPage->GetEntries()[2]->GetName());
        driver.Press(IDC_SHEET_APPLY);
        // One Apply both removed Flow and added Flow1, and nothing is pending afterwards.
        EXPECT_FALSE(driver.ApplyEnabled());

        // A style made on the page and deleted again: nothing to apply.
        modal.Then(OptNewStyle("Scratch"));
        CSheetDriver::Click(pPage, IDC_OPT_STYLE_NEW);
        // Needs no LB_SETCURSEL, because Scratch was selected when it was made.
        CSheetDriver::Click(pPage, IDC_OPT_STYLE_DELETE);
        driver.Press(IDC_SHEET_APPLY);
        driver.Press(IDCANCEL);
    });
    // Cancel does not take back what an earlier Apply has written: Flow is gone, Flow1 stays and
    // Scratch never arrived.
    EXPECT_EQ((std::vector<CString>{"Basic Style", "Flow1"}), OptStyleNames(pModel));
}

TEST(LayersheetPage, NewLayersGetFreshIdsAndApplyWritesOnce)
{
    CFormatBench bench;
    CDiagramModel* pModel = bench.Diagram();
    pModel->AddLayer(1, "One", 3);
    pModel->AddLayer(2, "Two", 3);
    COptTestStore store;
    COptModalScript script;
    OptRunOnView(bench, OPTIONS_PAGE_LAYERSHEET, script, [&](COptionsSheet& sheet, CSheetDriver& driver,
                                                            COptModalScript& modal) {
        CLayersheetPage* pPage = sheet.GetLayersheetPage();
        EXPECT_EQ(pPage, sheet.GetActivePage());
        EXPECT_FALSE(OptEnabled(pPage, IDC_OPT_LAYER_EDIT)) << "the basic layer is selected";
        EXPECT_FALSE(OptEnabled(pPage, IDC_OPT_LAYER_DELETE));
        // The ids 0, 1 and 2 are in use, 0 being the basic layer, so the next one is 3.
        EXPECT_EQ(3, pPage->NextLayerId());

        // The new layer's dialog bears the Edit caption and starts visible
        // and printable.
        modal.Then([](CWnd* pModal) {
            char szCaption[64] = "";
            ::GetWindowTextA(pModal->m_hWnd, szCaption, sizeof szCaption);
            EXPECT_STREQ("Edit layer", szCaption);
            EXPECT_EQ(1, CSheetDriver::Check(pModal, IDC_OPT_LAYER_VISIBLE));
            EXPECT_EQ(1, CSheetDriver::Check(pModal, IDC_OPT_LAYER_PRINT));
            EXPECT_EQ(0, CSheetDriver::Check(pModal, IDC_OPT_LAYER_LOCK));
            ::SetDlgItemTextA(pModal->m_hWnd, IDC_OPT_LAYER_NAME, "Two");
            OptPress(pModal, IDOK);
        });
        CSheetDriver::Click(pPage, IDC_OPT_LAYER_NEW);
        ASSERT_EQ(4u, pPage->GetEntries().size());
        // Layer names are made unique as style names are: "Two" is taken, so the new layer becomes
        // "Two1".
        EXPECT_EQ("Two1", pPage->GetEntries()[3]->m_strName);
        EXPECT_EQ(3, pPage->GetEntries()[3]->m_nId);
        driver.Press(IDC_SHEET_APPLY);
        EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), OptLayerIds(pModel));

        // Layer 2 deleted: its id is not given out again on this page.
        HWND hList = CSheetDriver::Item(pPage, IDC_OPT_LAYER_LIST);
        ::SendMessageA(hList, LB_SETCURSEL, 2, 0);
        CSheetDriver::Click(pPage, IDC_OPT_LAYER_DELETE);
        modal.Then(OptLayerDialog("Four", "Edit layer"));
        CSheetDriver::Click(pPage, IDC_OPT_LAYER_NEW);
        // The ids left are 0, 1 and 3, yet the new layer gets 4 and not the free 2.
        EXPECT_EQ(4, pPage->GetEntries().back()->m_nId);
        driver.Press(IDC_SHEET_APPLY);
        EXPECT_EQ((std::vector<int>{0, 1, 3, 4}), OptLayerIds(pModel));

        // Renamed to another layer's name, it takes the next free one.
        ::SendMessageA(hList, LB_SETCURSEL, 1, 0);
        modal.Then(OptLayerDialog("Four", "Edit layer"));
        // Index 1 is layer 1, "One". "Four" belongs to layer 4, so the rename ends as "Four1".
        CSheetDriver::Click(pPage, IDC_OPT_LAYER_EDIT);
        driver.Press(IDOK);
    });
    // Renaming changes neither the ids nor their order.
    EXPECT_EQ((std::vector<int>{0, 1, 3, 4}), OptLayerIds(pModel));
    EXPECT_EQ("Four1", pModel->FindLayer(1)->GetName());
}

TEST(LayersheetPage, DoubleClickTogglesTheColumnOfAnyLayerButTheBasicOne)
{
    CFormatBench bench;
    CDiagramModel* pModel = bench.Diagram();
    pModel->AddLayer(1, "One", 3);
    COptTestStore store;
    COptModalScript script;
    OptRunOnView(bench, OPTIONS_PAGE_LAYERSHEET, script, [&](COptionsSheet& sheet, CSheetDriver& driver,
                                                            COptModalScript&) {
        CLayersheetPage* pPage = sheet.GetLayersheetPage();
        CLayerListBox& list = pPage->GetList();
        // The check columns begin 2 pixels before m_nNameWidth. Skipping one whole column and half
        // of the next gives the middle of the second. With a name width of 100 and a check width
        // of 20, x is 98 + 20 + 10 = 128.
        const int x = list.m_nNameWidth - 2 + list.m_nCheckWidth + list.m_nCheckWidth / 2; // Print
        RECT item;
        for (int nItem : {0, 1}) {
            list.SetCurSel(nItem);
            // The row's rectangle gives the height of the click, so each double-click lands in the
            // middle of its own row.
            list.GetItemRect(nItem, &item);
            ::SendMessageA(list.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, (item.top + item.bottom) / 2));
            ::SendMessageA(list.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, (item.top + item.bottom) / 2));
        }
        EXPECT_EQ(3, pPage->GetEntries()[0]->m_nAttributes) << "the basic layer keeps its attributes";
        // The double-click clears the Print bit: 3 becomes 1, with the other bit left as it was.
        EXPECT_EQ(1, pPage->GetEntries()[1]->m_nAttributes);
        EXPECT_TRUE(driver.ApplyEnabled());
        driver.Press(IDOK);
    });
    EXPECT_EQ(1, pModel->FindLayer(1)->GetAttributes());
}
