#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "resources/resource.h"

namespace {

// The words of a type-241 toolbar record.
std::vector<WORD> ToolbarRecord(UINT nID)
{
    HRSRC hRes = ::FindResourceA(nullptr, MAKEINTRESOURCEA(nID), MAKEINTRESOURCEA(241));
    if (!hRes)
        return {};
    const WORD* p = static_cast<const WORD*>(::LockResource(::LoadResource(nullptr, hRes)));
    return std::vector<WORD>(p, p + ::SizeofResource(nullptr, hRes) / sizeof(WORD));
}

} // namespace

// Each toolbar record holds version 1, 16 x 15 buttons and its ids; its
// bitmap has one 16-pixel glyph per button that is not a separator, and every
// button's command has a prompt and a tooltip.
TEST(AppResources, EveryToolbarHasItsRecordItsGlyphsAndItsTexts)
{
    for (UINT nID : {1011u, 1012u, 1013u, 1014u, 1015u, 1016u, 1017u, 1018u, 1019u, 1020u, 1021u, 1030u}) {
        SCOPED_TRACE(nID);
        const std::vector<WORD> record = ToolbarRecord(nID);
        ASSERT_GE(record.size(), 5u);
        EXPECT_EQ(1, record[0]);
        EXPECT_EQ(16, record[1]);
        EXPECT_EQ(15, record[2]);
        ASSERT_EQ(record.size(), 4u + record[3]);
        int nButtons = 0;
        for (size_t i = 4; i < record.size(); ++i) {
            if (!record[i])
                continue;
            ++nButtons;
            char sz[256] = "";
            ::LoadStringA(::GetModuleHandleA(nullptr), record[i], sz, sizeof(sz));
            // The palette buttons of the Drawing toolbar have no text.
            if (record[i] < 32831 || record[i] > 32833) {
                EXPECT_NE(nullptr, strchr(sz, '\n')) << record[i];
            }
        }
        HBITMAP hbm = ::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nID));
        ASSERT_NE(nullptr, hbm);
        BITMAP bm = {};
        ::GetObjectA(hbm, sizeof(bm), &bm);
        ::DeleteObject(hbm);
        EXPECT_EQ(16 * nButtons, bm.bmWidth);
        EXPECT_EQ(15, bm.bmHeight);
    }
}

TEST(AppResources, MenusIconsAndToolCursorsAreThere)
{
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    for (UINT nID : {1004u, 1006u, 1008u}) {
        HMENU hMenu = ::LoadMenuA(hInst, MAKEINTRESOURCEA(nID));
        EXPECT_NE(nullptr, hMenu) << nID;
        ::DestroyMenu(hMenu);
    }
    EXPECT_NE(nullptr, ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(1004)));
    EXPECT_NE(nullptr, ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(1006)));
    EXPECT_NE(nullptr, ::LoadIconA(hInst, MAKEINTRESOURCEA(1004)));
    EXPECT_NE(nullptr, ::LoadIconA(hInst, MAKEINTRESOURCEA(1006)));
    for (UINT nID :
         {3009u, 3010u, 3011u, 3012u, 3013u, 3014u, 3015u, 3016u, 3017u, 3018u, 3019u, 3020u, 3021u, 3022u,  3023u,
          3024u, 3025u, 3027u, 3028u, 3029u, 3030u, 3031u, 3032u, 3033u, 3034u, 3035u, 3037u, 3038u, 3039u, 22394u, 22471u})
        EXPECT_NE(nullptr, ::LoadCursorA(hInst, MAKEINTRESOURCEA(nID))) << nID;

    char sz[256] = "";
    ::LoadStringA(hInst, 1006, sz, sizeof(sz));
    EXPECT_STREQ("\nDiagram\nLorvane\nLorvane Files (*.lvd)\n.lvd\nLorvane.Document\nLorvane Document", sz);
}

namespace {

// Every "\tCtrl+<letter or digit>" that an item of the menu (and of its
// submenus) shows, as (key, command).
void CollectCtrlShortcuts(HMENU hMenu, std::vector<std::pair<char, UINT>>* pOut)
{
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            CollectCtrlShortcuts(hSub, pOut);
            continue;
        }
        char sz[256] = "";
        ::GetMenuStringA(hMenu, i, sz, sizeof(sz), MF_BYPOSITION);
        const char* pTab = strchr(sz, '\t');
        // Find has no dialog yet, and so no key.
        const UINT nID = ::GetMenuItemID(hMenu, i);
        if (pTab && strncmp(pTab + 1, "Ctrl+", 5) == 0 && pTab[6] && !pTab[7] && nID != 0xE124)
            pOut->emplace_back(pTab[6], nID);
    }
}

} // namespace

// A key that the diagram menu promises works: each Ctrl+<key> shown beside a
// command is in the diagram window's accelerators (Redo's Ctrl+Y was not).
TEST(AppResources, DiagramMenuShortcutsAreAccelerators)
{
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    HMENU hMenu = ::LoadMenuA(hInst, MAKEINTRESOURCEA(1006));
    ASSERT_NE(nullptr, hMenu);
    std::vector<std::pair<char, UINT>> shortcuts;
    CollectCtrlShortcuts(hMenu, &shortcuts);
    ::DestroyMenu(hMenu);
    EXPECT_NE(shortcuts.end(), std::find(shortcuts.begin(), shortcuts.end(), std::make_pair('Y', 0xE12Cu)));

    HACCEL hAccel = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(1006));
    ASSERT_NE(nullptr, hAccel);
    std::vector<ACCEL> table(::CopyAcceleratorTableA(hAccel, nullptr, 0));
    ::CopyAcceleratorTableA(hAccel, table.data(), static_cast<int>(table.size()));
    for (const auto& shortcut : shortcuts) {
        SCOPED_TRACE(shortcut.first);
        const bool bFound = std::any_of(table.begin(), table.end(), [&](const ACCEL& accel) {
            return (accel.fVirt & (FVIRTKEY | FCONTROL | FSHIFT | FALT)) == (FVIRTKEY | FCONTROL) &&
                   accel.key == static_cast<WORD>(shortcut.first) && accel.cmd == shortcut.second;
        });
        EXPECT_TRUE(bFound) << shortcut.second;
    }
}
