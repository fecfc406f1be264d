// CMenusPage: the Menus page of the Customize sheet. The frame menu chosen
// here (a document kind's or the default one) stands in the frame's menu
// bar while the page is open, so that commands can be dragged into its
// popups; the context menu chosen opens as a small window of its own for
// the same editing. Both can be reset to their resources, and the page
// sets how the kit's menus open and whether they cast a shadow.
#pragma once

#include "dialogs/PrefsPropertyPage.h"

class CDocTemplate;
class CFrameWnd;
class CKitMenuBar;
class CKitPopupMenuWnd;

class CMenusPage : public CPrefsPropertyPage {
public:
    CMenusPage(CFrameWnd* pFrame, BOOL bMenusToCategories);
    ~CMenusPage() override;

    CString GetDescription() const { return m_strDescription; }
    BOOL OnInitDialog() override;

    // Shows the menu of the template (null: the default menu) in the menu
    // bar; without bKeepEdits the menu shown so far is left as it is. FALSE
    // when the list has no such line.
    BOOL SelectMenu(CDocTemplate* pTemplate, BOOL bKeepEdits);
    // The context menu's window went: its place is kept for the next one.
    void CloseContextMenu();

    CKitPopupMenuWnd* GetContextPreview() const { return m_pContextPreview; }
    UINT GetContextMenuId() const { return m_uiContextMenuId; }
    HMENU GetMenuShown() const { return m_hMenuShown; }
    HMENU GetMenuToRestore() const { return m_hMenuRestore; }
    // Where the next context menu window opens (screen; 100, 100 at first).
    static CPoint GetPreviewPosition();
    static void SetPreviewPosition(CPoint pt);

protected:
    CFrameWnd* m_pFrame;
    BOOL m_bMenusToCategories;
    CString m_strDescription;
    int m_nAnimation = 0;
    BOOL m_bShadows = TRUE;
    CKitMenuBar* m_pMenuBar = nullptr;
    HMENU m_hMenuRestore = nullptr;
    HMENU m_hMenuShown = nullptr;
    CKitPopupMenuWnd* m_pContextPreview = nullptr;
    UINT m_uiContextMenuId = 0;
    BOOL m_bDefaultMenuShown = FALSE;

    CString GetComboText(int nID, int nLine) const;
    void ClosePreview();
    static void OnPreviewClosed(CKitPopupMenuWnd* pWnd, void* pContext);

public:
    void OnFrameMenuChange();
    void OnContextMenuChange();
    void OnResetFrameMenu();
    void OnResetContextMenu();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
