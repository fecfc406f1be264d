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

struct Shortcut {
    BYTE fVirt;
    WORD key;
    UINT nID;
    bool operator==(const Shortcut& other) const
    {
        return fVirt == other.fVirt && key == other.key && nID == other.nID;
    }
};

// Every "\tCtrl+<letter or digit>" and "\tCtrl+Shift+<letter or digit>" that
// an item of the menu (and of its submenus) shows, as an accelerator entry.
void CollectCtrlShortcuts(HMENU hMenu, std::vector<Shortcut>* pOut)
{
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            CollectCtrlShortcuts(hSub, pOut);
            continue;
        }
        char sz[256] = "";
        ::GetMenuStringA(hMenu, i, sz, sizeof(sz), MF_BYPOSITION);
        const char* pTab = strchr(sz, '\t');
        if (!pTab || strncmp(pTab + 1, "Ctrl+", 5) != 0)
            continue;
        const char* pKey = pTab + 6;
        BYTE fVirt = FVIRTKEY | FCONTROL;
        if (strncmp(pKey, "Shift+", 6) == 0) {
            fVirt |= FSHIFT;
            pKey += 6;
        }
        if (pKey[0] && !pKey[1])
            pOut->push_back({fVirt, static_cast<WORD>(pKey[0]), ::GetMenuItemID(hMenu, i)});
    }
}

std::vector<Shortcut> AcceleratorEntries(UINT nID)
{
    std::vector<Shortcut> entries;
    HACCEL hAccel = ::LoadAcceleratorsA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nID));
    if (!hAccel)
        return entries;
    std::vector<ACCEL> table(::CopyAcceleratorTableA(hAccel, nullptr, 0));
    ::CopyAcceleratorTableA(hAccel, table.data(), static_cast<int>(table.size()));
    for (const ACCEL& accel : table)
        entries.push_back({static_cast<BYTE>(accel.fVirt & (FVIRTKEY | FCONTROL | FSHIFT | FALT)), accel.key, accel.cmd});
    return entries;
}

} // namespace

// A key that a menu promises works: each Ctrl+<key> shown beside a command is
// in the accelerators of the same resource (Redo's Ctrl+Y and Find's Ctrl+F
// were not). No command is left out of the check.
TEST(AppResources, MenuShortcutsAreAccelerators)
{
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    for (UINT nResource : {IDR_LORVANE_MAIN, IDR_DIAGRAM, IDR_DIAGRAM_SRVR_EMB, IDR_DIAGRAM_SRVR_IP, IDR_DIAGRAM_CNTR_IP}) {
        SCOPED_TRACE(nResource);
        HMENU hMenu = ::LoadMenuA(hInst, MAKEINTRESOURCEA(nResource));
        ASSERT_NE(nullptr, hMenu);
        std::vector<Shortcut> shortcuts;
        CollectCtrlShortcuts(hMenu, &shortcuts);
        ::DestroyMenu(hMenu);
        const std::vector<Shortcut> table = AcceleratorEntries(nResource);
        ASSERT_FALSE(table.empty());
        for (const Shortcut& shortcut : shortcuts) {
            SCOPED_TRACE(static_cast<char>(shortcut.key));
            EXPECT_NE(table.end(), std::find(table.begin(), table.end(), shortcut)) << shortcut.nID;
        }
    }
    // The check reads the shortcuts it must: Find's and a Ctrl+Shift one.
    HMENU hMenu = ::LoadMenuA(hInst, MAKEINTRESOURCEA(IDR_DIAGRAM));
    std::vector<Shortcut> shortcuts;
    CollectCtrlShortcuts(hMenu, &shortcuts);
    ::DestroyMenu(hMenu);
    for (const Shortcut& expected : {Shortcut{FVIRTKEY | FCONTROL, 'F', ID_EDIT_FIND}, Shortcut{FVIRTKEY | FCONTROL, 'Y', ID_EDIT_REDO},
                                     Shortcut{FVIRTKEY | FCONTROL | FSHIFT, '5', ID_INSERT_MAKE_SYMBOL}})
        EXPECT_NE(shortcuts.end(), std::find(shortcuts.begin(), shortcuts.end(), expected)) << expected.nID;
}
