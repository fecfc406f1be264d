// CKitContextMenuManager: the program's context menus by name (for the
// customisation pages) and their showing: the first popup of a menu
// resource at a screen point, updated through the frame's handlers, the
// chosen command sent to the owner window.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/String.h"

class CWnd;

class CKitContextMenuManager {
public:
    CKitContextMenuManager() = default;
    ~CKitContextMenuManager() = default;

    // Registers menu resource uiMenuResId under a name; FALSE when the menu
    // cannot be loaded or the name is taken.
    BOOL AddMenu(LPCSTR lpszName, UINT uiMenuResId);
    UINT GetMenuByName(LPCSTR lpszName) const;
    int GetCount() const { return static_cast<int>(m_menus.size()); }

    // Shows the first popup of menu resource uiMenuResId at the screen
    // point; the chosen command goes to pWndOwner's command routing. FALSE
    // when the menu cannot be loaded.
    BOOL ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner);
    // Runs the popup and answers the chosen command (0 for none) without
    // sending it.
    static UINT TrackPopupMenu(HMENU hMenuPopup, int x, int y, CWnd* pWndOwner);

private:
    struct Entry {
        CString strName;
        UINT uiMenuResId;
    };
    std::vector<Entry> m_menus;
};
