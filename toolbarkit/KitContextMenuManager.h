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
    ~CKitContextMenuManager();
    CKitContextMenuManager(const CKitContextMenuManager&) = delete;
    CKitContextMenuManager& operator=(const CKitContextMenuManager&) = delete;

    // Registers menu resource uiMenuResId under a name; FALSE when the menu
    // cannot be loaded or the name is taken.
    BOOL AddMenu(LPCSTR lpszName, UINT uiMenuResId);
    UINT GetMenuByName(LPCSTR lpszName) const;
    // The menu that the manager keeps for the name (its first popup is the
    // context menu; the user's edits go into it), and its resource id; null
    // when the name is unknown.
    HMENU GetMenuHandle(LPCSTR lpszName, UINT* puiMenuResId = nullptr) const;
    // Loads the name's menu from its resource again, dropping the edits;
    // FALSE when the name is unknown or the resource cannot be loaded.
    BOOL ResetMenu(LPCSTR lpszName);
    int GetCount() const { return static_cast<int>(m_menus.size()); }
    // The names in the order they were added.
    std::vector<CString> GetMenuNames() const
    {
        std::vector<CString> names;
        for (const Entry& entry : m_menus)
            names.push_back(entry.strName);
        return names;
    }

    // Shows the first popup of menu resource uiMenuResId (as edited, when it
    // is one of the manager's) at the screen
    // point; the chosen command goes to pWndOwner's command routing and,
    // when pnChosen is given, into it (0 for none). FALSE when the menu
    // cannot be loaded.
    BOOL ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner, UINT* pnChosen = nullptr);
    // Runs the popup and answers the chosen command (0 for none) without
    // sending it.
    static UINT TrackPopupMenu(HMENU hMenuPopup, int x, int y, CWnd* pWndOwner);

    // Tests pick the command in place of the user: while a chooser is set,
    // every popup is brought up to date by the owner's frame as the system
    // would and handed to the chooser instead of being shown; the chooser
    // answers the command (0 for none). Answers the previous chooser.
    typedef UINT (*PopupChooser)(HMENU hMenuPopup, int x, int y, HWND hWndOwner);
    static PopupChooser SetPopupChooser(PopupChooser pfnChooser);

private:
    struct Entry {
        CString strName;
        UINT uiMenuResId;
        HMENU hMenu;
    };
    std::vector<Entry> m_menus;
};

// The program's context menus as every window shows them: the first popup of
// the menu resource at the screen point, with the arrow cursor while it is
// open, through the workspace's context-menu manager (a passing one when the
// program has no workspace); the chosen command goes to the owner's command
// routing. Answers that command, 0 when none was chosen or the menu is
// missing.
UINT ShowContextMenu(UINT uiMenuResId, POINT ptScreen, CWnd* pWndOwner);
