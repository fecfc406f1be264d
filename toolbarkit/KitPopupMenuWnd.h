// CKitPopupMenuWnd: a menu opened for editing while the frame is being
// customised. Its items stand as a column of text buttons on a kit toolbar
// (CKitPopupMenuBar): commands dragged from the Commands page drop into it,
// an item dragged off it goes away, an item dragged within it moves. When
// the window closes, the column goes back into the menu as its items; the
// menu's own submenus stay the menu's.
#pragma once

#include <memory>
#include <vector>

#include "framework/Wnd.h"
#include "toolbarkit/KitToolBar.h"

class CKitPopupMenuBar : public CKitToolBar {
    DECLARE_DYNAMIC(CKitPopupMenuBar)
public:
    CKitPopupMenuBar() = default;
    ~CKitPopupMenuBar() override;

    BOOL Create(CWnd* pParentWnd);
    // A button per item of hMenu (separators as separators, a submenu as a
    // button that stands for it).
    BOOL ImportFromMenu(HMENU hMenu);
    // Puts the buttons back into hMenu as its items. Submenus that are no
    // longer among the buttons are destroyed; those still there move over.
    BOOL ExportToMenu(HMENU hMenu);

    // The mouse in the control while customising: a button dragged within
    // the column moves, onto another kit toolbar is put there, anywhere else
    // goes away. Screen points; TRUE when something changed.
    BOOL DragButton(int nIndex, CPoint ptDropScreen);

    BOOL InsertButton(UINT nID, int nIndex = -1) override;
    // Its items are a menu's, at the menu's size: large icons would make
    // every row and every separator twice as tall.
    BOOL TakesLargeIcons() const override { return FALSE; }
    // Every item as wide as the widest, as in a menu.
    void EvenWidths();

protected:
    // The submenus by the command that stands for them (kFirstSubMenuID + n).
    std::vector<HMENU> m_subMenus;
    // The item texts as the menu had them ("&Copy\tCtrl+C"): a button shows
    // the part before the tab, the menu gets the whole text back.
    struct SItemText {
        UINT nID;
        CString strText;
    };
    std::vector<SItemText> m_texts;
    WNDPROC m_pfnCtrlProc = nullptr;
    int m_nPressed = -1;
    CPoint m_ptPressed;
    BOOL m_bMoved = FALSE;

    static const UINT kFirstSubMenuID = 0xEE00;
    static LRESULT CALLBACK CtrlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnCtrlMouse(UINT message, CPoint point);
};

class CKitPopupMenuWnd : public CWnd {
public:
    CKitPopupMenuWnd() = default;
    ~CKitPopupMenuWnd() override;

    // Opens the menu's items at the screen point, owned by pOwner's top-level
    // window; with bCaption the window has a title bar with lpszTitle and can
    // be moved and closed (a context menu's preview), without it it hangs
    // under its menu bar button. With bAutoDelete a window that was made
    // deletes itself when it closes; after a failure the caller deletes.
    BOOL Create(CWnd* pOwner, LPCSTR lpszTitle, CPoint ptScreen, HMENU hMenu, BOOL bCaption, BOOL bAutoDelete);
    HMENU GetMenu() const { return m_hMenu; }
    CKitPopupMenuBar* GetMenuBar() { return &m_bar; }
    // Puts the column's items into the menu now (closing does it too).
    void SaveState();
    // The items are not to go back into the menu (it is being reset).
    void Discard() { m_hMenu = nullptr; }
    // Sizes the window to the column.
    void RecalcLayout();

    // Told when the window goes, after its items went into the menu.
    typedef void (*CloseHandler)(CKitPopupMenuWnd* pWnd, void* pContext);
    void SetCloseHandler(CloseHandler pfnHandler, void* pContext)
    {
        m_pfnClose = pfnHandler;
        m_pCloseContext = pContext;
    }

protected:
    CKitPopupMenuBar m_bar;
    HMENU m_hMenu = nullptr;
    BOOL m_bAutoDelete = FALSE;
    BOOL m_bCaption = FALSE;
    CloseHandler m_pfnClose = nullptr;
    void* m_pCloseContext = nullptr;
    void PostNcDestroy() override;

public:
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
