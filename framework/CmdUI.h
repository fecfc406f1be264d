// CCmdUI: one user-interface item of a command while it is brought up to
// date: a menu item, a toolbar button, a status pane or a dialog control.
// The command's update handler calls Enable, SetCheck, SetRadio or SetText;
// bars derive their own kind for their items.
#pragma once

#include <windows.h>

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;              // the item's position in its menu or bar
    CMenu* m_pMenu = nullptr;       // the menu that holds the item, or null
    CMenu* m_pSubMenu = nullptr;    // the item's own popup, when it opens one
    CMenu* m_pParentMenu = nullptr; // the menu that holds m_pMenu's popup
    CWnd* m_pOther = nullptr;       // the window of a bar item or control, or null
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0; // items in the menu or bar

    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    // 0 clears the mark, 1 checks, 2 shows the indeterminate state.
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    // Lets the command's next target update the item too.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's routing to update the item. When nobody enabled or
    // disabled it and bDisableIfNoHndler is set, the item is enabled exactly
    // when some target handles the command. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Finds whether the command is enabled without touching any window: what
// the update handlers say, TRUE when none says anything.
class CTestCmdUI : public CCmdUI {
public:
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn = TRUE) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};

// The window with the keyboard focus as command updates see it. Within an
// update pass (while a CUpdatePass lives) the system is asked once and the
// answer serves every command the pass updates; elsewhere each call asks.
HWND AfxGetUpdateFocus();
// Whether that focus is hWnd or inside it; within a pass the answer for
// the last window asked about is kept with the focus.
BOOL AfxIsUpdateFocusWithin(HWND hWnd);
// The focus moved during the pass: the next call asks the system again.
void AfxForgetUpdateFocus();

// One pass over the command user interface (the idle update), on the
// program's user interface thread; passes may nest.
class CUpdatePass {
public:
    CUpdatePass();
    ~CUpdatePass();
    CUpdatePass(const CUpdatePass&) = delete;
    CUpdatePass& operator=(const CUpdatePass&) = delete;
};
