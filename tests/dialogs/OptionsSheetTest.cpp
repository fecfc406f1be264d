// The Options sheet and its option pages (General, Colors, File Paths, Grid
// & Rulers) over an options store in memory: what each page shows, what
// Apply writes, the checks that keep a wrong value out, and the commands
// that open the sheet.
#include <gtest/gtest.h>

#include "OptionsTestSupport.h"
#include "dialogs/FilePathsPage.h"
#include "dialogs/GridRulersPage.h"
#include "dialogs/LayersheetPage.h"
#include "dialogs/OptionsColorsPage.h"
#include "dialogs/OptionsGeneralPage.h"
#include "dialogs/StylesheetPage.h"
#include "editing/OptionsSheetRunner.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/Rgn.h"
#include "model/UnitScale.h"
#include "resources/res_dialogs_options.h"
#include "toolbarkit/KitIds.h"
#include "toolbars/FlatCtrl.h"

namespace {

// Most tests here set up a COptTestStore, run the sheet without a view, and let a script step
// drive the open sheet through CSheetDriver. The step ends the sheet with OK or Cancel; after that
// the test compares the store's values and its count of writes. Tests that need a view use
// CFormatBench and reach the sheet by command, which works only between InstallOptionsSheet and
// SetOptionsSheetRunner(nullptr). The store and the script must exist before the sheet opens. This
// helper gives a step the modal window as a COptionsSheet, and records a failure and returns null
// if it is something else.
COptionsSheet* OptSheetOf(CWnd* pModal)
{
    COptionsSheet* pSheet = dynamic_cast<COptionsSheet*>(pModal);
    EXPECT_NE(nullptr, pSheet);
    return pSheet;
}

// Runs the sheet without a view; the step drives it and must end it.
void OptRunWithoutView(const std::function<void(COptionsSheet&, CSheetDriver&)>& drive, int nStart = 0)
{
    // The script has to be in place before RunOptionsSheet, which returns only when the sheet has
    // ended. It holds references to this function's locals, so it must not outlive the call.
    COptModalScript script;
    script.Then([&](CWnd* pModal) {
        COptionsSheet* pSheet = OptSheetOf(pModal);
        ASSERT_NE(nullptr, pSheet);
        CSheetDriver driver(pSheet);
        drive(*pSheet, driver);
    });
    // The two null arguments leave the sheet without a view. nStart picks the page shown first;
    // the default 0 is General.
    RunOptionsSheet(nullptr, nullptr, nStart);
    // Catches a sheet that never opened, in which case the expectations inside the step would not
    // have run at all.
    EXPECT_EQ(1, script.nOpened);
}

} // namespace

TEST(OptionsSheet, PagesFollowTheViewAndEachCommandOpensItsPage)
{
    COptTestStore store;
    OptRunWithoutView([](COptionsSheet& sheet, CSheetDriver& driver) {
        // Without a view there are four pages, indexes 0 to 3. With one there are six, and the
        // style and layer sheets take indexes 4 and 5, as the table below expects.
        EXPECT_EQ(4, sheet.GetPageCount());
        EXPECT_EQ(nullptr, sheet.GetStylesheetPage());
        EXPECT_EQ(sheet.GetGeneralPage(), sheet.GetActivePage());
        driver.ShowPage(sheet.GetGridRulersPage());
        // Without a diagram only the defaults can change.
        HWND hDefault = CSheetDriver::Item(sheet.GetGridRulersPage(), IDC_OPT_DEFAULT);
        EXPECT_EQ(1, CSheetDriver::Check(sheet.GetGridRulersPage(), IDC_OPT_DEFAULT));
        EXPECT_FALSE(::IsWindowEnabled(hDefault));
        driver.Press(IDCANCEL);
    });

    CFormatBench bench;
    InstallOptionsSheet();
    // bToView tells how the command travels: as WM_COMMAND to the view's window, or routed through
    // the viewport. nPage is the zero-based page that must be active; two commands lead to page 4
    // and two to page 5.
    const struct {
        UINT nCommand;
        bool bToView;
        int nPage;
    } commands[] = {{ID_VIEW_GRID_RULERS, true, 3},     {ID_FORMAT_STYLESHEET, false, 4},
                    {ID_FORMAT_LAYERSHEET, false, 5},   {ID_FORMAT_STYLE, false, 4},
                    {ID_FORMAT_LAYER, false, 5}};
    for (const auto& command : commands) {
        COptModalScript script;
        script.Then([&](CWnd* pModal) {
            COptionsSheet* pSheet = OptSheetOf(pModal);
            ASSERT_NE(nullptr, pSheet);
            EXPECT_EQ(6, pSheet->GetPageCount());
            EXPECT_EQ(pSheet->GetPage(command.nPage), pSheet->GetActivePage()) << command.nCommand;
            // Cancel ends the sheet so that the command returns and the loop can go on.
            CSheetDriver(pSheet).Press(IDCANCEL);
        });
        if (command.bToView)
            ::SendMessageA(bench.Hwnd(), WM_COMMAND, command.nCommand, 0);
        else
            bench.Viewport().RouteCommand(command.nCommand, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(1, script.nOpened) << command.nCommand;
    }
    // The runner is kept outside this test, so it is taken out again; the last test relies on
    // starting without one.
    SetOptionsSheetRunner(nullptr);
}

TEST(OptionsGeneralPage, WritesWhatChangedAndRefusesWhatIsOutOfRange)
{
    COptTestStore store;
    store.values.strUserName = "Ann";
    // Neither 7 nor 5 matches a button on the page. They serve to show that a stored value the
    // page cannot display is not overwritten when something else is applied.
    store.values.nLibIconBorder = 7;
    store.values.nLibViewMode = 5;
    CMessageBoxRecorder boxes;
    OptRunWithoutView([&](COptionsSheet& sheet, CSheetDriver& driver) {
        COptionsGeneralPage* pPage = sheet.GetGeneralPage();
        EXPECT_EQ("Ann", OptText(pPage, IDC_OPT_USER_NAME));
        // An unknown border shows as Border; an unknown view mode as none.
        EXPECT_EQ(1, CSheetDriver::Check(pPage, IDC_OPT_BORDER_FRAME));
        for (int id : {IDC_OPT_VIEW_ICON_NAME, IDC_OPT_VIEW_ICON, IDC_OPT_VIEW_NAME})
            EXPECT_EQ(0, CSheetDriver::Check(pPage, id));
        EXPECT_FALSE(driver.ApplyEnabled());

        // The nudge is brought into 0..5 when the field is left.
        const struct {
            const char* pszTyped;
            const char* pszShown;
        } nudges[] = {{"9", "5"}, {"-3", "0"}, {"0", "0"}, {"3", "3"}};
        // Typing alone leaves the text as it is; leaving the field corrects it, so 9 becomes 5 and
        // -3 becomes 0. The last row leaves 3 behind, which is the nudge the Apply below must
        // write.
        for (const auto& nudge : nudges) {
            CSheetDriver::Type(pPage, IDC_OPT_NUDGE, nudge.pszTyped);
            OptLeave(pPage, IDC_OPT_NUDGE);
            EXPECT_EQ(nudge.pszShown, OptText(pPage, IDC_OPT_NUDGE));
        }
        CSheetDriver::Type(pPage, IDC_OPT_USER_NAME, "Bea");
        EXPECT_TRUE(driver.ApplyEnabled());
        driver.Press(IDC_SHEET_APPLY);
        EXPECT_EQ("Bea", store.values.strUserName);
        EXPECT_EQ(3, store.values.nNudge);
        EXPECT_EQ(7, store.values.nLibIconBorder) << "an unrelated change keeps the border";
        EXPECT_EQ(5, store.values.nLibViewMode);
        // One Apply makes one write, even though both the name and the nudge went out with it.
        EXPECT_EQ(1, store.nWrites);
        driver.Press(IDC_SHEET_APPLY);
        EXPECT_EQ(1, store.nWrites) << "nothing changed since the last Apply";

        // The name field takes 64 characters; a nudge typed beyond 5 and
        // applied before leaving the field is refused with the framework's
        // message, and nothing is written.
        EXPECT_EQ(64, ::SendMessageA(CSheetDriver::Item(pPage, IDC_OPT_USER_NAME), EM_GETLIMITTEXT, 0, 0));
        CSheetDriver::Click(pPage, IDC_OPT_BORDER_BUTTON);
        // OptLeave is not called here, so the 7 is not brought down to 5 and reaches the check
        // made by Apply.
        CSheetDriver::Type(pPage, IDC_OPT_NUDGE, "7");
        driver.Press(IDC_SHEET_APPLY);
        EXPECT_EQ(1, boxes.GetCount());
        EXPECT_EQ(1, store.nWrites);
        // The refusal holds back the whole page, so the Border click made before it is still
        // pending too.
        EXPECT_TRUE(driver.ApplyEnabled());
        // A value within 0 to 5 replaces the refused one; otherwise OK would be refused as well
        // and the sheet would stay open.
        CSheetDriver::Type(pPage, IDC_OPT_NUDGE, "2");
        CSheetDriver::Type(pPage, IDC_OPT_USER_NAME, "Cy");
        driver.Press(IDOK);
    });
    EXPECT_EQ("Cy", store.values.strUserName);
    // The clicked Border button now replaces the unknown 7 with 1. It was written by OK, not by
    // the refused Apply.
    EXPECT_EQ(1, store.values.nLibIconBorder);
}

TEST(OptionsColorsPage, OneChangedColourWritesAllNine)
{
    COptTestStore store;
    // A distinctive colour that the test never touches on the page. Finding it unchanged
    // afterwards shows that writing the page colour did not reset this one.
    store.values.crLibText = RGB(1, 2, 3);
    OptRunWithoutView([&](COptionsSheet& sheet, CSheetDriver& driver) {
        driver.ShowPage(sheet.GetColorsPage());
        CSheetDriver::ChooseColor(sheet.GetColorsPage(), IDC_OPT_COLOR_PAGE, RGB(250, 240, 200));
        EXPECT_TRUE(driver.ApplyEnabled());
        driver.Press(IDOK);
    });
    EXPECT_EQ(1, store.nWrites);
    EXPECT_EQ(RGB(250, 240, 200), store.values.crPageBkgnd);
    EXPECT_EQ(RGB(1, 2, 3), store.values.crLibText);
}

TEST(FilePathsPage, LengthLimitsAndLibraryFoldersOnceEach)
{
    COptTestStore store;
    store.values.libraryFolders = {"C:\\Lib"};
    store.values.nMaxMRU = 8;
    OptRunWithoutView(
        [&](COptionsSheet& sheet, CSheetDriver& driver) {
            CFilePathsPage* pPage = sheet.GetFilePathsPage();
            EXPECT_EQ(pPage, sheet.GetActivePage());
            EXPECT_EQ("8", OptText(pPage, IDC_OPT_MRU));
            // The list length is held to 1 to 24 when the field is left: 0 becomes 1 and 30
            // becomes 24.
            for (const auto& length : {std::make_pair("0", "1"), std::make_pair("30", "24")}) {
                CSheetDriver::Type(pPage, IDC_OPT_MRU, length.first);
                OptLeave(pPage, IDC_OPT_MRU);
                EXPECT_EQ(length.second, OptText(pPage, IDC_OPT_MRU));
            }
            CSheetDriver::Type(pPage, IDC_OPT_MRU, "4");
            // A new folder typed in place: the same folder in other letters.
            CKitEditListBox& list = pPage->GetLibraryList();
            ASSERT_EQ(1, list.GetCount());
            // The folders stand in the program's flat list.
            EXPECT_NE(nullptr, dynamic_cast<CFlatState*>(CWnd::FromHandlePermanent(list.GetListWindow())));
            // The first folder differs from the stored C:\Lib in letter case only, the second is
            // really new.
            for (LPCSTR pszFolder : {"c:\\LIB", "D:\\More"}) {
                list.OnNewItem();
                // OnNewItem starts editing the new row in place, and the list view hands out its
                // edit control only while a label is being edited. Return then ends the edit, and
                // the pump lets that finish before the next row is begun.
                HWND hEdit = reinterpret_cast<HWND>(::SendMessageA(list.GetListWindow(), LVM_GETEDITCONTROL, 0, 0));
                ASSERT_NE(nullptr, hEdit);
                ::SetWindowTextA(hEdit, pszFolder);
                ::SendMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 0);
                FmtPump();
            }
            // The list itself takes the repeated folder, giving 1 + 2 = 3 rows. It is dropped on
            // writing, which leaves two.
            EXPECT_EQ(3, list.GetCount());
            driver.Press(IDOK);
        },
        OPTIONS_PAGE_FILE_PATHS);
    // An assertion rather than an expectation, since the next lines index into the vector. The
    // spelling that came first, C:\Lib, is the one kept.
    ASSERT_EQ(2u, store.values.libraryFolders.size());
    EXPECT_EQ("C:\\Lib", store.values.libraryFolders[0]);
    EXPECT_EQ("D:\\More", store.values.libraryFolders[1]);
    EXPECT_EQ(4, store.values.nMaxMRU);

    // An empty folder field browses from the root of the program's drive.
    char szProgram[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, szProgram, MAX_PATH);
    // The first three characters of a path such as C:\Dir\App.exe are C:\, the root. A folder that
    // is given comes back unchanged.
    EXPECT_EQ(CString(szProgram).Left(3), CFilePathsPage::BrowseStartFolder(""));
    EXPECT_EQ("D:\\Work", CFilePathsPage::BrowseStartFolder("D:\\Work"));
}

TEST(GridRulersPage, UnitsConvertTheShownSpacings)
{
    COptTestStore store;
    store.values.bFixedGrid = TRUE;
    store.values.gridSpacingX = CUnitValue(UNIT_INCHES, 0.25f);
    store.values.gridSpacingY = CUnitValue(UNIT_INCHES, 0.5f);
    OptRunWithoutView(
        [&](COptionsSheet& sheet, CSheetDriver& driver) {
            CGridRulersPage* pPage = sheet.GetGridRulersPage();
            EXPECT_EQ("0.25", OptText(pPage, IDC_OPT_SPACING_X));
            EXPECT_EQ("Inches", OptText(pPage, IDC_OPT_UNIT_X));
            // Entry 3 of the list is Centimeters. CB_SETCURSEL sends no notification of its own,
            // so CBN_SELCHANGE is sent by hand for the page to learn of the choice.
            HWND hUnits = CSheetDriver::Item(pPage, IDC_OPT_UNITS);
            ::SendMessageA(hUnits, CB_SETCURSEL, 3, 0);
            ::SendMessageA(pPage->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_OPT_UNITS, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(hUnits));
            ::UpdateWindow(pPage->m_hWnd);
            // Apply, looked at before anything is painted: the unit names have
            // no background of their own over visual styles, so the page
            // paints its body behind the new ones again.
            ::SendMessageA(sheet.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SHEET_APPLY, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(sheet.m_hWnd, IDC_SHEET_APPLY)));
            // UpdateWindow painted whatever was pending before Apply, so an area that is invalid
            // now became so through Apply. The driver's Press is not used for this Apply because
            // it pumps messages, which would paint the page and empty the region before it is
            // looked at.
            for (int nId : {IDC_OPT_UNIT_X, IDC_OPT_UNIT_Y}) {
                RECT label;
                ::GetWindowRect(CSheetDriver::Item(pPage, nId), &label);
                ::MapWindowPoints(nullptr, pPage->m_hWnd, reinterpret_cast<POINT*>(&label), 2);
                CRgn update;
                // GetUpdateRgn fills a region that already exists, so an empty one is made first.
                ASSERT_TRUE(update.CreateRectRgn(0, 0, 0, 0));
                ::GetUpdateRgn(pPage->m_hWnd, update, FALSE);
                EXPECT_TRUE(::RectInRegion(update, &label)) << nId;
            }
            FmtPump();
            // The same lengths in the new unit: 0.25 in x 2.54 = 0.635 cm and 0.5 in x 2.54 = 1.27
            // cm.
            EXPECT_EQ("0.635", OptText(pPage, IDC_OPT_SPACING_X));
            EXPECT_EQ("1.27", OptText(pPage, IDC_OPT_SPACING_Y));
            EXPECT_EQ("Centimeters", OptText(pPage, IDC_OPT_UNIT_Y));
            // Only the horizontal field changed: the y spacing is written.
            CSheetDriver::Type(pPage, IDC_OPT_SPACING_Y, "2.54");
            driver.Press(IDOK);
        },
        OPTIONS_PAGE_GRID);
    EXPECT_EQ(UNIT_CENTIMETERS, store.values.wRulerUnits);
    // Both spacings are converted back to inches, so the check does not depend on the unit they
    // were stored in. The untouched 0.635 cm is still 0.25 in, and the typed 2.54 cm is 1 in. The
    // tolerance allows for float rounding.
    EXPECT_NEAR(0.25f, CUnitValue(UNIT_INCHES, store.values.gridSpacingX).m_fValue, 1e-5);
    EXPECT_NEAR(1.0f, CUnitValue(UNIT_INCHES, store.values.gridSpacingY).m_fValue, 1e-5);
}

TEST(GridRulersPage, NoSpacingOfZeroOrLessAndNoUnitOutsideTheNine)
{
    // Zero, a negative number and text that is no number are refused alike. Each gets its own
    // store and recorder, so the counts start from zero.
    for (const char* pszSpacing : {"0", "-0.5", "abc"}) {
        COptTestStore store;
        // The spacing is checked only with a fixed grid; the block further down shows the same
        // field being ignored without one.
        store.values.bFixedGrid = TRUE;
        CMessageBoxRecorder boxes;
        OptRunWithoutView(
            [&](COptionsSheet& sheet, CSheetDriver& driver) {
                CGridRulersPage* pPage = sheet.GetGridRulersPage();
                CSheetDriver::Type(pPage, IDC_OPT_SPACING_X, pszSpacing);
                driver.Press(IDC_SHEET_APPLY);
                EXPECT_EQ(1, boxes.GetCount()) << pszSpacing;
                EXPECT_TRUE(driver.ApplyEnabled()) << "the change stays pending";
                driver.Press(IDOK);
                EXPECT_EQ(2, boxes.GetCount()) << "OK refuses it too and the sheet stays";
                // Both Apply and OK were refused, so Cancel is the way left to end the sheet, and
                // nothing may have been written.
                driver.Press(IDCANCEL);
            },
            OPTIONS_PAGE_GRID);
        EXPECT_EQ(0, store.nWrites) << pszSpacing;
    }

    // Without a fixed grid the fields only show (disabled) what the grid
    // uses: a spacing below the limit there blocks no other change.
    {
        COptTestStore store;
        store.values.bFixedGrid = FALSE;
        store.values.gridSpacingX = CUnitValue(UNIT_INCHES, 0.0005f);
        CMessageBoxRecorder boxes;
        OptRunWithoutView(
            [&](COptionsSheet& sheet, CSheetDriver& driver) {
                // A change elsewhere on the page gives OK something to write, so the single write
                // proves that the small spacing did not stand in its way.
                CSheetDriver::Click(sheet.GetGridRulersPage(), IDC_OPT_SNAP);
                driver.Press(IDOK);
            },
            OPTIONS_PAGE_GRID);
        EXPECT_EQ(0, boxes.GetCount());
        EXPECT_EQ(1, store.nWrites);
    }

    // Yards show as Millimeters (as they always did); a unit the list lacks
    // shows no selection and is kept, never replaced by a unit that does not
    // exist.
    const struct {
        // nShown is the index in the unit list, and -1 is what CB_GETCURSEL answers when nothing
        // is selected. wWritten differs from wStored for yards alone.
        WORD wStored;
        int nShown;
        WORD wWritten;
    } units[] = {{UNIT_YARDS, 2, UNIT_MILLIMETERS}, {UNIT_METERS, -1, UNIT_METERS}, {UNIT_POINTS, -1, UNIT_POINTS},
                 {UNIT_FEET, 1, UNIT_FEET}};
    for (const auto& unit : units) {
        COptTestStore store;
        store.values.wRulerUnits = unit.wStored;
        OptRunWithoutView(
            [&](COptionsSheet& sheet, CSheetDriver& driver) {
                CGridRulersPage* pPage = sheet.GetGridRulersPage();
                EXPECT_EQ(unit.nShown, CSheetDriver::Selected(pPage, IDC_OPT_UNITS)) << unit.wStored;
                // Changing the snap setting makes OK write the page. Without a write the kept
                // units would match simply because nothing had touched the store.
                CSheetDriver::Click(pPage, IDC_OPT_SNAP);
                driver.Press(IDOK);
            },
            OPTIONS_PAGE_GRID);
        EXPECT_EQ(unit.wWritten, store.values.wRulerUnits) << unit.wStored;
    }
}

TEST(GridRulersPage, TheViewChangesAndTheDefaultsOnlyWhileDefaultIsChecked)
{
    CFormatBench bench;
    CViewViewport& viewport = bench.Viewport();
    // The ruler unit decides how the spacing is shown and read, so 0.125 appears as such and the
    // typed 0.5 means half an inch.
    viewport.GetUnitScale()->SetUnit(UNIT_INCHES);
    viewport.m_bFixedGrid = 1;
    viewport.m_bGridVisible = 1;
    viewport.m_gridSpacingX = CUnitValue(UNIT_INCHES, 0.125f);
    for (BOOL bDefault : {FALSE, TRUE}) {
        COptTestStore store;
        COptModalScript script;
        script.Then([&](CWnd* pModal) {
            COptionsSheet* pSheet = OptSheetOf(pModal);
            ASSERT_NE(nullptr, pSheet);
            CSheetDriver driver(pSheet);
            CGridRulersPage* pPage = pSheet->GetGridRulersPage();
            EXPECT_EQ(pPage, pSheet->GetActivePage());
            EXPECT_EQ("0.125", OptText(pPage, IDC_OPT_SPACING_X));
            // The Default box is checked when the sheet opens, so the round that must spare the
            // defaults clicks it off.
            if (!bDefault)
                CSheetDriver::Click(pPage, IDC_OPT_DEFAULT);
            CSheetDriver::Type(pPage, IDC_OPT_SPACING_X, "0.5");
            CSheetDriver::ChooseColor(pPage, IDC_OPT_GRID_COLOR, KIT_COLOR_AUTOMATIC);
            driver.Press(IDOK);
        });
        ::SendMessageA(bench.Hwnd(), WM_COMMAND, ID_VIEW_GRID_RULERS, 0);
        // The command was already sent once without a runner and is now sent again with one. The
        // count of 1 below therefore covers both sendings.
        InstallOptionsSheet();
        ::SendMessageA(bench.Hwnd(), WM_COMMAND, ID_VIEW_GRID_RULERS, 0);
        // Taken out within the loop so that the second round also begins with nothing installed.
        SetOptionsSheetRunner(nullptr);
        EXPECT_EQ(1, script.nOpened) << "nothing opens before the sheet is installed";
        // The view takes the new spacing in both rounds; the Default box decides only whether the
        // store is written as well.
        EXPECT_NEAR(0.5f, CUnitValue(UNIT_INCHES, viewport.m_gridSpacingX).m_fValue, 1e-6);
        EXPECT_FALSE(viewport.m_bGridVisible) << "Not visible hides the grid";
        EXPECT_EQ(bDefault ? 1 : 0, store.nWrites);
        if (bDefault) {
            EXPECT_NEAR(0.5f, CUnitValue(UNIT_INCHES, store.values.gridSpacingX).m_fValue, 1e-6);
            EXPECT_FALSE(store.values.bGridVisible);
        }
        // The bench outlives the loop, so the view gets its starting values back. Otherwise the
        // second round would open showing 0.5 and a hidden grid.
        viewport.m_gridSpacingX = CUnitValue(UNIT_INCHES, 0.125f);
        viewport.m_bGridVisible = 1;
    }
}
