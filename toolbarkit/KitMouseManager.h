// CKitMouseManager: the commands the user gave to a double click in a kind
// of view. The application registers its view kinds by name; a double click
// in such a view asks the manager for its command.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "framework/String.h"

class CKitRegistry;
class CWnd;

class CKitMouseManager {
public:
    // FALSE when the name or the id is taken already.
    BOOL AddView(UINT nViewId, LPCSTR lpszViewName, UINT uiIconId = 0);
    std::vector<CString> GetViewNames() const;
    // -1 when no view has that name.
    int GetViewIdByName(LPCSTR lpszName) const;
    UINT GetViewIconId(int nViewId) const;

    // The command of a double click in the view, 0 for none.
    UINT GetViewDblClickCommand(int nViewId) const;
    // 0 removes the command.
    void SetCommandForDblClick(int nViewId, UINT nCmd);

    // A double click in a view of that kind: its command goes to the top
    // level frame of pWnd (a user tool runs instead); without one the
    // default beep sounds. FALSE when there was none.
    BOOL OnViewDoubleClick(CWnd* pWnd, int nViewId);

    // One DWORD value per view with a command ("View<id>").
    void SaveState(CKitRegistry& key) const;
    void LoadState(const CKitRegistry& key);

private:
    struct View {
        UINT nId;
        CString strName;
        UINT uiIconId;
    };
    std::vector<View> m_views;
    std::map<int, UINT> m_commands;
};
