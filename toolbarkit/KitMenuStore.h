// CKitMenuStore: the user's menus in the workspace. Each frame menu (the
// default one and each document kind's) and each context menu that differs
// from its resource is kept as one binary value below the "Menus" key, with
// the menus' animation and shadow settings beside them. A value is read
// with every count, depth and text length bounded; one that does not parse
// whole leaves its menu as it is.
#pragma once

#include <windows.h>

#include <vector>

class CFrameWnd;
class CKitContextMenuManager;
class CKitRegistry;

class CKitMenuStore {
public:
    // The menu's items, submenus within, as stored. Items that the program
    // puts in at run time (document windows, more recent files) are left
    // out.
    static std::vector<BYTE> Encode(HMENU hMenu);
    // Puts the stored items into hMenu in place of its own; a submenu whose
    // title comes back keeps its handle, the others are destroyed. FALSE,
    // and hMenu unchanged, when the bytes do not parse.
    static BOOL Decode(const BYTE* pData, size_t cbData, HMENU hMenu);

    static void SaveState(CKitRegistry& key, CFrameWnd* pFrame, CKitContextMenuManager* pContextMenus);
    static void LoadState(const CKitRegistry& key, CFrameWnd* pFrame, CKitContextMenuManager* pContextMenus);
};
