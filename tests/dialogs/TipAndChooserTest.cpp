// Tip of the Day over a tips file beside the test program, and the
// new-diagram chooser over template folders made by the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "FormatSheetTestSupport.h"
#include "dialogs/ChooserPages.h"
#include "dialogs/NewDiagramSheet.h"
#include "dialogs/TipOfTheDayDlg.h"
#include "framework/MessageBoxRecorder.h"

namespace {

// Binary mode keeps each \n a single byte, so positions in the file equal positions in the text.
// The stream is closed on return, before a dialog opens the file.
void WriteTipsFile(const char* pszText)
{
    std::ofstream out(static_cast<LPCSTR>(CTipOfTheDayDlg::GetTipsFilePath()), std::ios::binary | std::ios::trunc);
    out << pszText;
}

// The result is ignored, since a section that does not exist is just the state wanted.
void ForgetTipState() { ::RegDeleteKeyA(HKEY_CURRENT_USER, CTipOfTheDayDlg::GetSectionPath()); }

void SetTipDword(LPCSTR pszName, DWORD value)
{
    HKEY hKey = nullptr;
    // Opens the section or creates it when there is none, and leaves its other values alone. A
    // failed ASSERT leaves this helper only, not the test that called it.
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, CTipOfTheDayDlg::GetSectionPath(), 0, nullptr, 0,
                                               KEY_WRITE, nullptr, &hKey, nullptr));
    ::RegSetValueExA(hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(hKey);
}

bool HasTipValue(LPCSTR pszName)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, CTipOfTheDayDlg::GetSectionPath(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    // Asks for neither type nor data, so success means just that the value exists. A missing
    // section was already answered with false.
    const bool bFound = ::RegQueryValueExA(hKey, pszName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    ::RegCloseKey(hKey);
    return bFound;
}

CString TipOf(const CTipOfTheDayDlg& dlg) { return dlg.m_strTip; }

// Sends the WM_COMMAND that a click on the button would send to the dialog, then lets waiting
// messages run.
void TipPress(HWND hDlg, int nId)
{
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nId)));
    FmtPump();
}

// Just two lines are tips. Lines that begin with a semicolon, a space or a tab are passed over,
// and so is the empty one. The comment at the end makes the reader skip a line before it wraps
// around.
const char kTips[] = "; comment\n ; indented comment\n\tcontinued\n\nFirst tip\nSecond tip\n;last comment\n";

} // namespace

TEST(TipOfTheDay, SkipsCommentsWrapsAroundAndContinuesWhereTheUserStopped)
{
    ForgetTipState();
    WriteTipsFile(kTips);
    {
        // No section yet: the box shows checked and no stamp is stored.
        CTipOfTheDayDlg dlg;
        ASSERT_TRUE(dlg.HasTipsFile());
        // A tip keeps the line break it has in the file.
        EXPECT_STREQ("First tip\n", TipOf(dlg));
        EXPECT_TRUE(dlg.m_bStartup);
        EXPECT_FALSE(HasTipValue("TimeStamp"));
        dlg.ReadNextTip();
        EXPECT_STREQ("Second tip\n", TipOf(dlg));
        dlg.ReadNextTip();
        // After the second tip come only a comment and the end of the file, so reading starts
        // again at the top.
        EXPECT_STREQ("First tip\n", TipOf(dlg));
    }
    {
        // The section holds the position but no stamp: the stamps differ,
        // so reading starts over and the stamp is stored. Without a
        // StartUp value the box starts unchecked, while the start-up still
        // shows the tips.
        CTipOfTheDayDlg dlg;
        // The dialog before stopped after "First tip", so going on from there would have given
        // "Second tip". Getting the first one again shows that the position was dropped.
        EXPECT_STREQ("First tip\n", TipOf(dlg));
        EXPECT_FALSE(dlg.m_bStartup);
        EXPECT_TRUE(HasTipValue("TimeStamp"));
        EXPECT_TRUE(CTipOfTheDayDlg::IsShownAtStartup());
    }
    {
        CTipOfTheDayDlg dlg;
        // Now the stored stamp matches the file, so reading goes on behind the tip that the
        // previous dialog showed.
        EXPECT_STREQ("Second tip\n", TipOf(dlg));
    }
    // The file edited in place: the stored position now falls inside a
    // line, and reading goes on at the next whole one.
    WriteTipsFile("; c\nA much longer first tip than the one there was before it\nThird tip\n");
    {
        CTipOfTheDayDlg dlg; // takes the file's stamp
    }
    // The first line takes bytes 0 to 3 and the long tip starts at 4, so 20 falls inside its word
    // "first". The rest of that line is skipped and "Third tip" is the next whole one. The stamp
    // must already match, or the position would not be used.
    SetTipDword("FilePos", 20);
    {
        CTipOfTheDayDlg dlg;
        EXPECT_STREQ("Third tip\n", TipOf(dlg));
    }
    EXPECT_TRUE(CTipOfTheDayDlg::IsShownAtStartup());
    ForgetTipState();
}

TEST(TipOfTheDay, AFileWithoutTipsEndsWithAnEmptyTip)
{
    // An empty file, and one that has text but no tip. Both must end the search after wrapping
    // around instead of looking for a tip forever.
    for (const char* pszText : {"", "; only comments\n\n  indented\n"}) {
        ForgetTipState();
        WriteTipsFile(pszText);
        CTipOfTheDayDlg dlg;
        EXPECT_STREQ("", TipOf(dlg));
        dlg.ReadNextTip();
        EXPECT_STREQ("", TipOf(dlg));
    }
    ForgetTipState();
    // The file outlives the test, so one with tips is put back.
    WriteTipsFile(kTips);
}

TEST(TipOfTheDay, CloseStoresTheStartUpChoiceAndEscapeDoesNot)
{
    ForgetTipState();
    WriteTipsFile(kTips);
    SetTipDword("StartUp", 1);
    // The order matters. Escape leaves StartUp at 1, so the second pass still finds the box
    // checked. With IDOK first, 0 would be stored and the check for BST_CHECKED would fail in the
    // next pass.
    for (int nEnd : {IDCANCEL, IDOK}) {
        CTipOfTheDayDlg dlg;
        BOOL bNextEnabled = FALSE;
        CString shown;
        CModalHookScope hook([&](CWnd* pModal) {
            HWND h = pModal->m_hWnd;
            bNextEnabled = ::IsWindowEnabled(::GetDlgItem(h, IDC_TIP_NEXT));
            EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(h, IDC_TIP_STARTUP));
            ::CheckDlgButton(h, IDC_TIP_STARTUP, BST_UNCHECKED);
            // The constructor has already read "First tip", so one press of Next shows the second.
            TipPress(h, IDC_TIP_NEXT);
            char sz[64] = "";
            ::GetDlgItemTextA(h, IDC_TIP_STRING, sz, sizeof sz);
            shown = sz;
            TipPress(h, nEnd);
        });
        dlg.DoModal();
        EXPECT_TRUE(bNextEnabled);
        EXPECT_STREQ("Second tip\n", shown);
        // The box was unchecked in both passes, but only IDOK stores that. After IDCANCEL the tips
        // are still shown at start-up.
        EXPECT_EQ(nEnd == IDCANCEL, CTipOfTheDayDlg::IsShownAtStartup() != FALSE);
    }
    ForgetTipState();
}

namespace {

// A template folder: categories with templates, pictures and descriptions.
class CTemplateFolders {
public:
    // Only Flow counts as a category, with two templates. The others each break one rule: a name
    // that begins with a dot, a folder that is merely named like a template, no content at all,
    // and a template lying loose in the root.
    CTemplateFolders()
    {
        char sz[MAX_PATH] = "";
        ::GetCurrentDirectoryA(MAX_PATH, sz);
        m_strRoot.Format("%s\\chooser_templates", sz);
        // The root comes first, because CreateDirectoryA makes only the last folder of a path and
        // fails if its parent is missing.
        Make("");
        Make("\\Flow");
        Write("\\Flow\\Process.lvt", "x");
        Write("\\Flow\\Process.txt", "Boxes and\narrows\n");
        Write("\\Flow\\Audit.lvt", "x");
        Make("\\.Hidden");
        Write("\\.Hidden\\Secret.lvt", "x");
        Make("\\OnlyFolder");
        Make("\\OnlyFolder\\Sub.lvt");
        Make("\\Empty");
        Write("\\Loose.lvt", "x");
    }
    const CString& Root() const { return m_strRoot; }

private:
    // The result is ignored, as the folders may still be there from an earlier run.
    void Make(LPCSTR pszSub) { ::CreateDirectoryA(m_strRoot + pszSub, nullptr); }
    void Write(LPCSTR pszSub, LPCSTR pszText)
    {
        std::ofstream out(static_cast<LPCSTR>(m_strRoot + pszSub), std::ios::binary | std::ios::trunc);
        out << pszText;
    }
    CString m_strRoot;
};

// Sends the list's parent the notification itself instead of mouse messages, so no item position
// is needed. It always names item 0, so the wanted entry must be the first.
void ChooserDoubleClick(CWnd& list)
{
    NMITEMACTIVATE nm = {};
    nm.hdr.hwndFrom = list.m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(list.m_hWnd));
    nm.hdr.code = NM_DBLCLK;
    nm.iItem = 0;
    ::SendMessageA(::GetParent(list.m_hWnd), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    FmtPump();
}

// A 24-bit picture of cx x cy pixels.
void WriteChooserBitmap(LPCSTR pszPath, int cx, int cy)
{
    // Rows of a bitmap are padded to a multiple of 4 bytes. For cx = 50, 150 bytes become 152; for
    // cx = 200, 600 bytes stay 600.
    const int nStride = (cx * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;
    // A 24-bit picture has no colour table, so the pixels follow the two headers directly.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(nStride * cy);
    info.biSize = sizeof info;
    info.biWidth = cx;
    info.biHeight = cy;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::ofstream out(pszPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    // All rows are alike, so the bottom-up order of the format makes no difference.
    const std::string row(static_cast<size_t>(nStride), '\x40');
    for (int y = 0; y < cy; ++y)
        out.write(row.data(), nStride);
}

void ChooserSelect(CListCtrl& list, int nItem)
{
    // LVM_SETITEMSTATE reads only state and stateMask here. The change makes the list notify its
    // parent, as a user's selection would.
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list.m_hWnd, LVM_SETITEMSTATE, nItem, reinterpret_cast<LPARAM>(&item));
    FmtPump();
}

} // namespace

TEST(NewDiagramChooser, ListsCategoriesWithTemplatesAndHandsBackTheChosenPath)
{
    CTemplateFolders folders;
    CNewDiagramSheet sheet("Choose a diagram type", -1, nullptr, 3);
    sheet.m_strTemplatesFolder = folders.Root();
    sheet.m_recentFiles = {"C:\\Work\\plan.lvd"};
    // Each starts as the opposite of what is expected, so the test also fails if the hook never
    // runs.
    BOOL bOkOnTemplates = TRUE, bOkOnCategory = FALSE;
    CString description, title, recent;
    CModalHookScope hook([&](CWnd* pModal) {
        FmtPump();
        // An ASSERT, because the first folder page is used below.
        ASSERT_EQ(1u, sheet.GetFolderPages().size());
        EXPECT_EQ(sheet.GetTemplatesPage(), sheet.GetActivePage());
        bOkOnTemplates = sheet.IsOKEnabled();
        recent = sheet.GetRecentPage() ? "" : "no page";
        // A double-click on the category opens its page.
        ChooserDoubleClick(sheet.GetTemplatesPage()->GetList());
        CTemplateFolderPage* pFlow = sheet.GetFolderPages()[0];
        EXPECT_EQ(pFlow, sheet.GetActivePage());
        // OK is available as soon as a category page is shown, before this test has selected a
        // template.
        bOkOnCategory = sheet.IsOKEnabled();
        ASSERT_EQ(2, pFlow->GetTemplateCount());
        // Choose "Process", whose description has two lines.
        CListCtrl& list = pFlow->GetList();
        // Looks the template up by its text, so the test does not depend on how the list is
        // ordered.
        for (int i = 0; i < list.GetItemCount(); ++i) {
            char sz[64] = "";
            LVITEMA item = {};
            item.pszText = sz;
            item.cchTextMax = sizeof sz;
            ::SendMessageA(list.m_hWnd, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
            if (CString(sz) == "Process")
                ChooserSelect(list, i);
        }
        // Read before OK is pressed, while the sheet and its pages are still open.
        description = pFlow->GetDescription();
        title = pFlow->GetBalloonTitle();
        ::SendMessageA(pModal->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        FmtPump();
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_FALSE(bOkOnTemplates);
    EXPECT_TRUE(bOkOnCategory);
    EXPECT_STREQ("", recent);
    // The line breaks are dropped and nothing takes their place, so "and" and "arrows" run
    // together.
    EXPECT_STREQ("Boxes andarrows", description);
    EXPECT_STREQ("Process", title);
    EXPECT_STREQ(folders.Root() + "\\Flow\\Process.lvt", sheet.m_strChosenPath);
}

TEST(NewDiagramChooser, BlankAndAnEmptyRecentPageGiveAnEmptyPath)
{
    // The start values 1 and 2 open the blank and the recent page. No templates folder is set,
    // hence no folder pages.
    for (int nStart : {1, 2}) {
        CNewDiagramSheet sheet("Choose a diagram type", -1, nullptr, nStart);
        CModalHookScope hook([&](CWnd* pModal) {
            FmtPump();
            ::SendMessageA(pModal->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            FmtPump();
        });
        // OK is accepted with nothing chosen, so a caller has to look at the path as well as at
        // the result.
        EXPECT_EQ(IDOK, sheet.DoModal()) << nStart;
        EXPECT_STREQ("", sheet.m_strChosenPath) << nStart;
        EXPECT_TRUE(sheet.GetFolderPages().empty());
    }
}

TEST(NewDiagramChooser, FitsPicturesIntoTheBoxAndSkipsDescriptionsItCannotWrite)
{
    CTemplateFolders folders;
    const CString strFolder = folders.Root() + "\\Flow";
    CTemplateFolderPage page("Flow", nullptr);
    page.LoadPreview(strFolder, "Process");
    EXPECT_TRUE(page.HasDescription());
    EXPECT_STREQ("Process", page.GetBalloonTitle());
    EXPECT_FALSE(page.HasPicture());
    // The description is opened for reading and writing: one that cannot
    // be written (here another program lets it be read only) shows no
    // balloon.
    const CString strText = strFolder + "\\Process.txt";
    // FILE_SHARE_READ alone makes every later open that asks for write access fail while this
    // handle is open.
    HANDLE hReader = ::CreateFileA(strText, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hReader);
    // The same template had a description a moment ago, so this also checks that the old text is
    // cleared.
    page.LoadPreview(strFolder, "Process");
    ::CloseHandle(hReader);
    EXPECT_FALSE(page.HasDescription());
    // Without a description the title is a single space, not an empty string.
    EXPECT_STREQ(" ", page.GetBalloonTitle());
    page.LoadPreview(strFolder, "Audit");
    EXPECT_FALSE(page.HasDescription());
    EXPECT_STREQ(" ", page.GetBalloonTitle());

    // 200 x 100 is scaled to 96 x 48 and centred: (96 - 48) / 2 = 24 at the top, 72 at the bottom.
    // 50 x 40 already fits and is not enlarged, only centred: left (96 - 50) / 2 = 23, top (96 -
    // 40) / 2 = 28.
    struct Case {
        int cx, cy;
        RECT fitted;
    } cases[] = {{200, 100, {0, 24, 96, 72}}, {50, 40, {23, 28, 73, 68}}};
    for (const Case& c : cases) {
        // Both passes write the same file, so the picture has to be read afresh by each
        // LoadPreview.
        WriteChooserBitmap(strFolder + "\\Audit.bmp", c.cx, c.cy);
        page.LoadPreview(strFolder, "Audit");
        ASSERT_TRUE(page.HasPicture()) << c.cx;
        EXPECT_EQ(CRect(c.fitted), page.FitPicture(96, 96)) << c.cx;
    }
    ::DeleteFileA(strFolder + "\\Audit.bmp");
}
