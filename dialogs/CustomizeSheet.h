// CCustomizeSheet: the Customize dialog. A modeless tree sheet with the
// customisation pages and the catalogue of commands they offer: categories
// built from the menus and the toolbars, each a list of entries (command,
// text, full name). While it is open the frame and its bars are in
// customisation mode: commands are dragged from the Commands page onto the
// toolbars, whose buttons then run nothing.
#pragma once

#include <map>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "dialogs/PrefsPropertyPage.h"
#include "dialogs/TreePropertySheet.h"
#include "toolbarkit/KitCustomizeCatalogue.h"
#include "toolbarkit/KitIds.h"
#include "toolbarkit/KitToolbarButton.h"

class CFrameWnd;
class CMultiDocTemplate;
class CKitControlBar;
class CWorkspacePage;
class CCommandsPage;
class CToolBarsPage;
class CKeyboardPage;
class CMenusPage;
class CMousePage;
class CCustomizeOptionsPage;
class CToolsPage;
class CKitUserTool;
class CKitUserToolsManager;
struct CRuntimeClass;

// Sent to the frame: wParam 1 when the sheet's window is made, 0 when it is
// gone.
#define WM_CUSTOMIZE_MODE 0x810E

// One command of the catalogue (nID -1: a submenu, 0: the empty new menu).
struct CCustomizeEntry {
    UINT nID = 0;
    CString strText;
    CString strFullName;
    int nImage = -1;
    BOOL bUserImage = FALSE;
    // The special button (a box, palette, colour or menu button) that a
    // toolbar puts in place of the plain one; null for a plain command.
    std::unique_ptr<CKitToolbarButton> pButton;
};
typedef std::vector<std::unique_ptr<CCustomizeEntry>> CCustomizeEntryList;

class CCustomizeSheet : public CTreePropertySheet, public CKitCustomizeCatalogue {
public:
    enum {
        OptionMenuShadows = 0x01,
        OptionTextLabels = 0x02,
        OptionLookXP = 0x04,
        OptionMenuAnimation = 0x08,
        OptionContextHelp = 0x20
    };

    // ppExtraPages: run-time classes of pages added after the Tools page
    // (each under the caption "Custom"), ending with null; may be null.
    CCustomizeSheet(CFrameWnd* pFrame, BOOL bMenusToCategories, DWORD dwOptions,
                    CRuntimeClass* const* ppExtraPages = nullptr);
    ~CCustomizeSheet() override;

    // The sheet open now, or null.
    static CCustomizeSheet* GetCurrent();

    // ---- The catalogue ----
    void AddButton(LPCSTR lpszCategory, UINT nID, LPCSTR lpszText, int nInsertAt = -1, LPCSTR lpszFullName = nullptr);
    BOOL AddToolBar(LPCSTR lpszCategory, UINT nIDResource) override;
    void ReplaceButton(UINT nID, const CKitToolbarButton& button) override;
    void AddMenu(HMENU hMenu, BOOL bPopup, LPCSTR lpszCategory, LPCSTR lpszPath);
    void AddUserTools(LPCSTR lpszCategory);
    // The categories in order of first use ("All Commands" not among them).
    const std::vector<CString>& GetCategories() const { return m_order; }
    const CCustomizeEntryList* GetCategory(LPCSTR lpszCategory) const;
    const CString& GetAllCommandsName() const { return m_strAllCommands; }
    // The item data of each line is the category's list. Without bAll only
    // categories holding a real command; "All Commands" always last.
    void FillCategoryCombo(HWND hCombo, BOOL bAll) const;
    void FillCategoryList(HWND hList, BOOL bAll) const;
    // Adds a line for each document template of the application that has a
    // menu (bMenus) or a key table of its own, one per resource, named by
    // its new-document name; each line's item data is its template. The
    // lines in the order added.
    static std::vector<std::pair<int, CMultiDocTemplate*>> AddDocTemplateLines(HWND hCombo, BOOL bMenus);
    virtual void FillAllCommandsList(HWND hList) const;
    // The Tools page's hooks: when it starts, before and after it shows
    // another tool, and whether the tools may be kept (asked before the
    // sheet closes and before the page is left). The sheet accepts all.
    virtual void OnInitToolsPage() {}
    virtual void OnBeforeChangeTool(CKitUserTool* pTool) { (void)pTool; }
    virtual void OnAfterChangeTool(CKitUserTool* pTool) { (void)pTool; }
    virtual BOOL CheckToolsValidity(const CKitUserToolsManager& tools) { (void)tools; return TRUE; }
    // The text of the command in "All Commands", or null.
    LPCSTR GetCommandText(UINT nID) const;
    // How many entries of the list have this text.
    static int CountText(const CCustomizeEntryList& list, LPCSTR lpszText);
    // The line a page shows for an entry: its full name where its text alone
    // would not tell it apart (or in "All Commands").
    CString GetLineText(const CCustomizeEntry& entry, const CCustomizeEntryList& list, BOOL bAllCommands) const;

    void EnableUserToolBars(BOOL bEnable);
    // A toolbar was shown or hidden while the sheet is open.
    void OnToolBarShown(CKitControlBar* pBar, BOOL bShown);

    CFrameWnd* GetFrame() const { return m_pFrame; }
    DWORD GetOptions() const { return m_dwOptions; }
    BOOL IsMenusToCategories() const { return m_bMenusToCategories; }

    // Makes the modeless window and switches customisation mode on.
    virtual BOOL Create();
    // The frame's child windows are disabled (bars excepted) and every bar
    // enters or leaves customisation.
    void SetFrameCustomizeMode(BOOL bOn);

    CWorkspacePage* GetWorkspacePage() const { return m_pWorkspacePage.get(); }
    CCommandsPage* GetCommandsPage() const { return m_pCommandsPage.get(); }
    CToolBarsPage* GetToolBarsPage() const { return m_pToolBarsPage.get(); }
    CKeyboardPage* GetKeyboardPage() const { return m_pKeyboardPage.get(); }
    CMenusPage* GetMenusPage() const { return m_pMenusPage.get(); }
    CMousePage* GetMousePage() const { return m_pMousePage.get(); }
    CToolsPage* GetToolsPage() const { return m_pToolsPage.get(); }
    int GetExtraPageCount() const { return static_cast<int>(m_extraPages.size()); }
    CPrefsPropertyPage* GetExtraPage(int nIndex) const { return m_extraPages[static_cast<size_t>(nIndex)].get(); }
    CCustomizeOptionsPage* GetOptionsPage() const { return m_pOptionsPage.get(); }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    CCustomizeEntryList& FindOrAddCategory(const CString& strCategory);
    void AddEntry(const CString& strCategory, UINT nID, const CString& strText, int nInsertAt,
                  const CString& strFullName);

    std::map<std::string, CCustomizeEntryList> m_categories;
    std::vector<CString> m_order;
    CString m_strAllCommands;
    CFrameWnd* m_pFrame;
    BOOL m_bMenusToCategories;
    DWORD m_dwOptions;
    BOOL m_bCustomizing = FALSE;
    // Made modeless by Create: the sheet deletes itself with its window.
    BOOL m_bAutoDelete = FALSE;

    std::unique_ptr<CWorkspacePage> m_pWorkspacePage;
    std::unique_ptr<CPrefsPropertyPage> m_pCustomizationPage;
    std::unique_ptr<CCommandsPage> m_pCommandsPage;
    std::unique_ptr<CToolBarsPage> m_pToolBarsPage;
    std::unique_ptr<CKeyboardPage> m_pKeyboardPage;
    std::unique_ptr<CMenusPage> m_pMenusPage;
    std::unique_ptr<CMousePage> m_pMousePage;
    std::unique_ptr<CCustomizeOptionsPage> m_pOptionsPage;
    std::unique_ptr<CToolsPage> m_pToolsPage;
    std::vector<std::unique_ptr<CPrefsPropertyPage>> m_extraPages;

    // The window exists: the frame is told and the sheet is the current one.
    void OnWindowMade();

public:
    // The help topic of a control's popup help: this base plus its id.
    enum { ContextHelpBase = 0x41000, FirstHelpControl = 28703, LastHelpControl = 28736 };
    // F1 on a control of a page (the page passes it up): with context help,
    // the control's popup topic through the application's help; else
    // nothing. TRUE: handled.
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    // A right click on a control with a topic shows its popup help, with
    // context help on.
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    DECLARE_MESSAGE_MAP()
};
