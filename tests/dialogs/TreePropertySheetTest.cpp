// The tree property sheet on its own: pages listed under their parents,
// added only before the window exists, and the main window's shortcuts
// kept away from the diagram while the modal sheet is up.
#include <gtest/gtest.h>

#include "FormatSheetTestSupport.h"
#include "framework/FrameWnd.h"
#include "resources/res_dialogs_format.h"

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
    ACCEL accel = {FVIRTKEY | FCONTROL, 'Z', 0xE12B};
    frame.m_hAccelTable = ::CreateAcceleratorTable(&accel, 1);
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
        // Ctrl+Z in the sheet: the frame's shortcut does not run.
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        ::SetKeyboardState(keys);
        MSG msg = {sheet.GetTree().m_hWnd, WM_KEYDOWN, 'Z', 1, ::GetTickCount(), {0, 0}};
        sheet.PreTranslateMessage(&msg);
        keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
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
