// The tree property sheet on its own: pages listed under their parents,
// added only before the window exists, the main window's shortcuts kept
// away from the diagram while the modal sheet is up, and how a page erases
// its background.
#include <gtest/gtest.h>

#include "FormatSheetTestSupport.h"
#include "framework/FrameWnd.h"
#include "resources/res_dialogs_format.h"
#include "toolbars/UxTheme.h"

namespace {

// A main window whose shortcut Ctrl+Z counts the commands it would run.
class CCountingFrame : public CFrameWnd {
public:
    int nCommands = 0;

protected:
    BOOL OnCommand(WPARAM, LPARAM) override
    {
        ++nCommands;
        return TRUE;
    }
    void PostNcDestroy() override {}
};

} // namespace

TEST(TreePropertySheet, PagesUnderParentsAndTheMainWindowsShortcutsStayOutside)
{
    CCountingFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW));
    // Ctrl+Z and Delete, as the diagram window has them.
    ACCEL accel[2] = {{FVIRTKEY | FCONTROL, 'Z', 0xE12B}, {FVIRTKEY, VK_DELETE, 0xE120}};
    frame.m_hAccelTable = ::CreateAcceleratorTable(accel, 2);
    CPrefsPropertyPage parent(IDD_FORMAT_LABEL), child(IDD_FORMAT_LABEL), late(IDD_FORMAT_LABEL);
    CTreePropertySheet sheet("Sheet", &frame, 1);
    ASSERT_TRUE(sheet.AddPage(&parent, "Parent"));
    ASSERT_TRUE(sheet.AddPage(&child, "Child", &parent));
    int nOpened = 0;
    CModalHookScope hook([&](CWnd* pModal) {
        ++nOpened;
        ASSERT_EQ(&sheet, pModal);
        EXPECT_FALSE(sheet.AddPage(&late, "Late"));
        EXPECT_EQ(&child, sheet.GetActivePage()) << "the start index shows the child";
        HTREEITEM hChild = sheet.GetPageItem(&child);
        EXPECT_EQ(sheet.GetPageItem(&parent), sheet.GetTree().GetParentItem(hChild));
        // Ctrl+Z and Delete in the sheet (Delete in a name field would
        // otherwise delete the very components the sheet edits): the
        // frame's shortcuts do not run.
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        ::SetKeyboardState(keys);
        MSG msg = {sheet.GetTree().m_hWnd, WM_KEYDOWN, 'Z', 1, ::GetTickCount(), {0, 0}};
        sheet.PreTranslateMessage(&msg);
        keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
        MSG del = {sheet.GetTree().m_hWnd, WM_KEYDOWN, VK_DELETE, 1, ::GetTickCount(), {0, 0}};
        sheet.PreTranslateMessage(&del);
        FmtPump();
        EXPECT_EQ(0, frame.nCommands);
        CSheetDriver(&sheet).Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_EQ(1, nOpened);
    ::DestroyAcceleratorTable(frame.m_hAccelTable);
    frame.m_hAccelTable = nullptr;
    frame.DestroyWindow();
}

namespace {

// The system without visual styles.
class CUnthemed : public CUxTheme {
public:
    CUnthemed() : CUxTheme(NoLibrary{}) {}
};

} // namespace

TEST(TreePropertySheet, APageErasesWithTheTabBodyOnlyUnderVisualStyles)
{
    CUnthemed unthemed;
    for (CUxTheme* pTheme : {static_cast<CUxTheme*>(&unthemed), &AfxGetUxTheme()}) {
        CUxTheme* pOld = AfxSetUxTheme(pTheme);
        const BOOL bThemed = pTheme->IsAppThemed();
        CPrefsPropertyPage page(IDD_FORMAT_LABEL);
        CTreePropertySheet sheet("Sheet", nullptr, 0);
        ASSERT_TRUE(sheet.AddPage(&page, "Page"));
        LRESULT lErased = -1;
        COLORREF crAfter = 0;
        CModalHookScope hook([&](CWnd*) {
            HDC hScreen = ::GetDC(nullptr);
            HDC hMem = ::CreateCompatibleDC(hScreen);
            HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 8, 8);
            HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
            ::SetPixel(hMem, 2, 2, RGB(1, 2, 3));
            lErased = ::SendMessageA(page.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hMem), 0);
            crAfter = ::GetPixel(hMem, 2, 2);
            ::SelectObject(hMem, hOld);
            ::DeleteObject(hBitmap);
            ::DeleteDC(hMem);
            ::ReleaseDC(nullptr, hScreen);
            CSheetDriver(&sheet).Press(IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, sheet.DoModal());
        AfxSetUxTheme(pOld);
        // Without visual styles nothing is painted and the answer is FALSE.
        EXPECT_EQ(bThemed ? 1 : 0, lErased) << bThemed;
        EXPECT_EQ(bThemed, crAfter != RGB(1, 2, 3)) << bThemed;
    }
}
