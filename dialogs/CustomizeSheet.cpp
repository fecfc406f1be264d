/*
 * Builds a catalogue of commands by category and hosts the pages that change the frame's bars,
 * menus, keys and tools. Menus, toolbars and user tools feed AddButton, which filters and cleans
 * each command, and AddEntry, which stores it without duplicates. The fill methods then lend the
 * pages raw pointers to the lists, which the sheet keeps. Create opens the window and puts the
 * frame into customise mode, OnCommand closes it, and PostNcDestroy ends the mode and deletes the
 * sheet.
 */
#include "dialogs/CustomizeSheet.h"

#include <algorithm>
#include <cctype>

#include "dialogs/CommandsPage.h"
#include "dialogs/CustomizeOptionsPage.h"
#include "dialogs/KeyboardPage.h"
#include "dialogs/MenusPage.h"
#include "dialogs/MousePage.h"
#include "dialogs/ToolBarsPage.h"
#include "dialogs/ToolsPage.h"
#include "dialogs/WorkspacePage.h"
#include "framework/DocManager.h"
#include "framework/FrameWnd.h"
#include "framework/MultiDocTemplate.h"
#include "framework/WinApp.h"
#include "resources/res_dialogs_customize.h"
#include "toolbarkit/KitContextMenuManager.h"
#include "toolbarkit/KitDockBar.h"
#include "toolbarkit/KitKeyboardManager.h"
#include "toolbarkit/KitMDIFrameWnd.h"
#include "toolbarkit/KitMenuBar.h"
#include "toolbarkit/KitMouseManager.h"
#include "toolbarkit/KitSizingControlBar.h"
#include "toolbarkit/KitToolBar.h"
#include "toolbarkit/KitToolBarResource.h"
#include "toolbarkit/KitUserToolsManager.h"
#include "toolbarkit/KitWorkspace.h"

BEGIN_MESSAGE_MAP(CCustomizeSheet, CTreePropertySheet)
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {
// Returns the pointer by reference so that it can be set and cleared through the call.
// OnWindowMade sets it; the destructor and PostNcDestroy clear it only while it still names their
// own sheet, so they can't wipe out another one's.
CCustomizeSheet*& CurrentSheet()
{
    static CCustomizeSheet* s_pSheet = nullptr;
    return s_pSheet;
}

CString LoadText(UINT nID)
{
    CString str;
    str.LoadString(nID);
    return str;
}

// Commands the customisation never offers: the recent files, the OLE verbs,
// the system's commands and the framework's private ones.
BOOL IsNeverCustomized(UINT nID)
{
    // -1 marks a popup menu. As an unsigned number it is the largest UINT, so the last range below
    // would reject it without this test.
    if (nID == static_cast<UINT>(-1))
        return FALSE;
    return (nID >= 57616 && nID <= 57631) || (nID >= 57872 && nID <= 57887) || (nID >= 61440 && nID <= 61935) ||
           nID >= 65280;
}

// The window commands of a Window menu.
BOOL IsWindowCommand(UINT nID) { return nID >= 57648 && nID <= 57663; }

// Null when there is no workspace, or when the workspace has no tools manager; callers test for
// it.
CKitUserToolsManager* ToolsManager()
{
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    return pWorkspace != nullptr ? pWorkspace->GetUserToolsManager() : nullptr;
}
} // namespace

CCustomizeSheet* CCustomizeSheet::GetCurrent() { return CurrentSheet(); }

CCustomizeSheet::CCustomizeSheet(CFrameWnd* pFrame, BOOL bMenusToCategories, DWORD dwOptions,
                                 CRuntimeClass* const* ppExtraPages)
    : CTreePropertySheet("", pFrame, 1), m_pFrame(pFrame), m_bMenusToCategories(bMenusToCategories),
      m_dwOptions(dwOptions)
{
    // The array ends with a null entry, and the pointer itself may be null for no extra pages.
    for (; ppExtraPages != nullptr && *ppExtraPages != nullptr; ++ppExtraPages) {
        std::unique_ptr<CObject> pObject((*ppExtraPages)->CreateObject());
        // An object of another class stays with pObject and is deleted at the end of the round; a
        // real page passes to m_extraPages.
        if (auto* pPage = dynamic_cast<CPrefsPropertyPage*>(pObject.get())) {
            pObject.release();
            m_extraPages.emplace_back(pPage);
        }
    }
    m_strAllCommands = LoadText(IDS_CUST_ALL_COMMANDS);
    m_strTitle = LoadText(IDS_CUST_CAPTION);

    // The built-in pages are created even when they are not added to the tree below:
    // EnableUserToolBars, OnToolBarShown and OnCommand use theirs without a null test.
    m_pWorkspacePage = std::make_unique<CWorkspacePage>();
    m_pCustomizationPage = std::make_unique<CPrefsPropertyPage>(IDD_CUST_CUSTOMIZATION);
    m_pCommandsPage = std::make_unique<CCommandsPage>();
    m_pToolBarsPage = std::make_unique<CToolBarsPage>(pFrame);
    m_pKeyboardPage = std::make_unique<CKeyboardPage>(pFrame, bMenusToCategories);
    m_pMenusPage = std::make_unique<CMenusPage>(pFrame, bMenusToCategories);
    m_pMousePage = std::make_unique<CMousePage>();
    auto* pKitFrame = dynamic_cast<CKitMDIFrameWnd*>(pFrame);
    const BOOL bMenuBar = pKitFrame != nullptr && pKitFrame->GetMenuBar() != nullptr;
    m_pOptionsPage = std::make_unique<CCustomizeOptionsPage>(bMenuBar);
    m_pToolsPage = std::make_unique<CToolsPage>();

    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    AddPage(m_pWorkspacePage.get(), LoadText(IDS_CUST_PAGE_WORKSPACE));
    // The third argument is the parent in the tree. A parent is added before its children, and the
    // pages used as parents are added unconditionally.
    AddPage(m_pCustomizationPage.get(), LoadText(IDS_CUST_PAGE_CUSTOMIZATION), m_pWorkspacePage.get());
    AddPage(m_pToolBarsPage.get(), LoadText(IDS_CUST_PAGE_COMMAND_BARS), m_pCustomizationPage.get());
    if ((pWorkspace != nullptr && pWorkspace->GetContextMenuManager() != nullptr) || bMenuBar)
        AddPage(m_pMenusPage.get(), LoadText(IDS_CUST_PAGE_MENUS), m_pToolBarsPage.get());
    AddPage(m_pCommandsPage.get(), LoadText(IDS_CUST_PAGE_COMMANDS), m_pCustomizationPage.get());
    // The keyboard page needs both a keyboard manager and a frame that has an accelerator table.
    if (pWorkspace != nullptr && pWorkspace->GetKeyboardManager() != nullptr && pFrame != nullptr &&
        pFrame->m_hAccelTable != nullptr)
        AddPage(m_pKeyboardPage.get(), LoadText(IDS_CUST_PAGE_KEYBOARD), m_pCommandsPage.get());
    if (pWorkspace != nullptr && pWorkspace->GetMouseManager() != nullptr)
        AddPage(m_pMousePage.get(), LoadText(IDS_CUST_PAGE_MOUSE), m_pCommandsPage.get());
    if (ToolsManager() != nullptr)
        AddPage(m_pToolsPage.get(), LoadText(IDS_CUST_PAGE_TOOLS), m_pCustomizationPage.get());
    for (const auto& pExtra : m_extraPages)
        AddPage(pExtra.get(), LoadText(IDS_CUST_PAGE_CUSTOM));
    AddPage(m_pOptionsPage.get(), LoadText(IDS_CUST_PAGE_OPTIONS), m_pCustomizationPage.get());

    // Menus of the document templates come first, then the frame's default menu. A command met
    // again in the same category is not added twice.
    if (bMenusToCategories) {
        CWinApp* pApp = AfxGetApp();
        if (pApp != nullptr && pApp->m_pDocManager != nullptr) {
            POSITION pos = pApp->m_pDocManager->GetFirstDocTemplatePosition();
            while (pos != nullptr) {
                auto* pTemplate = dynamic_cast<CMultiDocTemplate*>(pApp->m_pDocManager->GetNextDocTemplate(pos));
                if (pTemplate != nullptr && pTemplate->m_hMenuShared != nullptr)
                    AddMenu(pTemplate->m_hMenuShared, FALSE, nullptr, nullptr);
            }
        }
        if (pFrame != nullptr && pFrame->m_hMenuDefault != nullptr)
            AddMenu(pFrame->m_hMenuDefault, FALSE, nullptr, nullptr);
    }
    // The empty menu that the user drags onto a bar.
    const CString strNewMenu = LoadText(IDS_CUST_NEW_MENU);
    // Calls AddEntry directly, because AddButton would also put the new menu into the list of all
    // commands.
    AddEntry(strNewMenu, 0, strNewMenu, -1, CString());
}

CCustomizeSheet::~CCustomizeSheet()
{
    if (CurrentSheet() == this)
        CurrentSheet() = nullptr;
}

CCustomizeEntryList& CCustomizeSheet::FindOrAddCategory(const CString& strCategory)
{
    const std::string key(static_cast<LPCSTR>(strCategory));
    auto it = m_categories.find(key);
    if (it != m_categories.end())
        return it->second;
    // The list of all commands stays out of m_order. The fill methods add it as the last line and
    // ReplaceButton handles it separately, so an entry here would make it appear twice.
    if (strCategory != m_strAllCommands)
        m_order.push_back(strCategory);
    return m_categories[key];
}

// Unlike FindOrAddCategory this never creates a category; an unknown name gives null.
const CCustomizeEntryList* CCustomizeSheet::GetCategory(LPCSTR lpszCategory) const
{
    auto it = m_categories.find(std::string(lpszCategory != nullptr ? lpszCategory : ""));
    return it != m_categories.end() ? &it->second : nullptr;
}

void CCustomizeSheet::AddEntry(const CString& strCategory, UINT nID, const CString& strText, int nInsertAt,
                               const CString& strFullName)
{
    CCustomizeEntryList& list = FindOrAddCategory(strCategory);
    for (auto& pEntry : list) {
        // A command ID may stand once in a category. Popups share the ID -1, so their text tells
        // them apart: "Zoom" and "Align" are both kept, a second "Zoom" is not. The first entry
        // wins, and a later one can only supply a text that was empty.
        if ((nID != static_cast<UINT>(-1) && pEntry->nID == nID) ||
            (nID == static_cast<UINT>(-1) && pEntry->nID == nID && pEntry->strText == strText)) {
            if (pEntry->strText.IsEmpty())
                pEntry->strText = strText;
            return;
        }
    }
    auto pEntry = std::make_unique<CCustomizeEntry>();
    pEntry->nID = nID;
    pEntry->strText = strText;
    pEntry->strFullName = strFullName;
    CKitUserToolsManager* pTools = ToolsManager();
    if (pTools != nullptr && pTools->IsUserToolCmd(nID))
        pEntry->nImage = 0;
    // A negative position or one past the end appends, so -1 means "at the end".
    if (nInsertAt < 0 || nInsertAt >= static_cast<int>(list.size()))
        list.push_back(std::move(pEntry));
    else
        list.insert(list.begin() + nInsertAt, std::move(pEntry));
}

// Adds a command to a category and to the list of all commands. A user tool takes the label from
// its manager; otherwise the given text is used, and with no text the tooltip part of the
// command's string. A command that ends up without a text is left out, since it could not be shown
// as a line.
void CCustomizeSheet::AddButton(LPCSTR lpszCategory, UINT nID, LPCSTR lpszText, int nInsertAt, LPCSTR lpszFullName)
{
    if (lpszCategory == nullptr || IsNeverCustomized(nID))
        return;
    CKitUserToolsManager* pTools = ToolsManager();
    // This command is a placeholder in a menu; AddMenu puts the user tools themselves in its
    // place.
    if (pTools != nullptr && nID == pTools->GetToolsEntryCmd())
        return;
    CString strText = lpszText != nullptr ? lpszText : "";
    strText.Trim();
    if (pTools != nullptr && pTools->IsUserToolCmd(nID)) {
        CKitUserTool* pTool = pTools->FindTool(nID);
        // The ID belongs to the range of user tools, but no tool uses it now.
        if (pTool == nullptr)
            return;
        strText = pTool->m_strLabel;
    }
    if (!strText.IsEmpty()) {
        // "&Open...\tCtrl+O" becomes "Open...".
        strText.Remove('&');
        const int nTab = strText.Find('\t');
        if (nTab >= 0)
            strText = strText.Left(nTab);
    } else if (nID != 0 && nID != static_cast<UINT>(-1)) {
        // The tooltip of the command's string.
        CString strFull = LoadText(nID);
        // Such a string holds the status bar text, a line break and the tooltip: "Opens a
        // file\nOpen" gives "Open". Without a line break the text stays empty and the command is
        // dropped.
        const int nNewLine = strFull.Find('\n');
        if (nNewLine >= 0)
            strText = strFull.Mid(nNewLine + 1);
    }
    if (strText.IsEmpty())
        return;
    const CString strFullName = lpszFullName != nullptr ? lpszFullName : "";
    AddEntry(lpszCategory, nID, strText, nInsertAt, strFullName);
    // Always appended, since nInsertAt counts positions in the other category. A command found in
    // several categories still gets one line here, because AddEntry refuses the second.
    if (m_strAllCommands != lpszCategory)
        AddEntry(m_strAllCommands, nID, strText, -1, strFullName);
}

BOOL CCustomizeSheet::AddToolBar(LPCSTR lpszCategory, UINT nIDResource)
{
    CKitToolBarResource resource;
    if (!resource.Load(nIDResource))
        return FALSE;
    for (UINT nID : resource.m_items) {
        // 0 is a separator. The empty text makes AddButton look up the tooltip.
        if (nID != 0)
            AddButton(lpszCategory, nID, "");
    }
    return TRUE;
}

void CCustomizeSheet::ReplaceButton(UINT nID, const CKitToolbarButton& button)
{
    // Each matching entry gets its own clone, because an entry owns its button. If Clone returns
    // null the entry stays as it was.
    auto replaceIn = [nID, &button](CCustomizeEntryList& list) {
        for (auto& pEntry : list) {
            if (pEntry->nID != nID)
                continue;
            std::unique_ptr<CKitToolbarButton> pCopy = button.Clone();
            if (pCopy == nullptr)
                continue;
            // The button's own text wins; without one it takes over the text of the entry, so that
            // the line keeps a name.
            if (pCopy->m_strText.IsEmpty())
                pCopy->m_strText = pEntry->strText;
            // The entry is the button from now on: its command is the one
            // the button runs (New's menu button runs Diagram), not the
            // placeholder's.
            pEntry->nID = pCopy->m_nID;
            pEntry->strText = pCopy->m_strText;
            pEntry->pButton = std::move(pCopy);
        }
    };
    for (const CString& strName : m_order)
        replaceIn(m_categories[std::string(static_cast<LPCSTR>(strName))]);
    // Looked up with find, so that a missing list is not created empty.
    auto it = m_categories.find(std::string(static_cast<LPCSTR>(m_strAllCommands)));
    if (it != m_categories.end())
        replaceIn(it->second);
}

void CCustomizeSheet::AddUserTools(LPCSTR lpszCategory)
{
    CKitUserToolsManager* pTools = ToolsManager();
    if (pTools == nullptr)
        return;
    for (const auto& pTool : pTools->GetUserTools())
        AddButton(lpszCategory, pTool->m_uiCmdId, pTool->m_strLabel);
}

// Walks a menu and its submenus. Called with no category for a menu bar, it makes each top-level
// popup a category: a "Send" popup inside "File" stays in category "File" but gets the path
// "FileSend", so its "Mail" command has the full name "FileSendMail". bPopup is FALSE for the bar
// itself, which keeps the top-level popups from being listed as entries.
void CCustomizeSheet::AddMenu(HMENU hMenu, BOOL bPopup, LPCSTR lpszCategory, LPCSTR lpszPath)
{
    if (hMenu == nullptr)
        return;
    BOOL bWindowMenu = FALSE;
    CKitUserToolsManager* pTools = ToolsManager();
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        char szText[256] = "";
        ::GetMenuStringA(hMenu, static_cast<UINT>(i), szText, sizeof(szText), MF_BYPOSITION);
        CString strText = szText;
        strText.Remove('&');
        HMENU hSub = ::GetSubMenu(hMenu, i);
        const UINT nID = hSub != nullptr ? static_cast<UINT>(-1) : ::GetMenuItemID(hMenu, i);
        // Separators have the ID 0.
        if (nID == 0)
            continue;
        if (hSub != nullptr) {
            CString strCategory = lpszCategory != nullptr ? CString(lpszCategory) : strText;
            // A nested popup can be dragged as a whole, so it gets an entry of its own besides the
            // commands inside it.
            if (bPopup)
                AddButton(strCategory, static_cast<UINT>(-1), strText);
            CString strPath = (lpszPath != nullptr ? CString(lpszPath) : CString()) + strText;
            AddMenu(hSub, TRUE, strCategory, strPath);
            continue;
        }
        // Remembered until the loop ends, so that one extra entry follows the commands of this
        // popup.
        if (bPopup && IsWindowCommand(nID))
            bWindowMenu = TRUE;
        if (pTools != nullptr && nID == pTools->GetToolsEntryCmd() && lpszCategory != nullptr) {
            AddUserTools(lpszCategory);
            continue;
        }
        CString strFullName;
        if (lpszPath != nullptr) {
            // "File" and "Save As...\tCtrl+S" give "FileSaveAs...".
            CString strJoined = CString(lpszPath) + " " + strText;
            // Cuts off the shortcut, which is not part of the name.
            const int nTab = strJoined.Find('\t');
            if (nTab >= 0)
                strJoined = strJoined.Left(nTab);
            BOOL bUpper = FALSE;
            for (int c = 0; c < strJoined.GetLength(); ++c) {
                char ch = strJoined[c];
                if (ch == ' ') {
                    bUpper = TRUE;
                    continue;
                }
                // toupper needs a value in the range of unsigned char, and a plain char above 127
                // may be negative.
                strFullName += bUpper ? static_cast<char>(toupper(static_cast<unsigned char>(ch))) : ch;
                bUpper = FALSE;
            }
        }
        // A command placed directly on the menu bar has no category and goes to the list of all
        // commands alone.
        AddButton(lpszCategory != nullptr ? lpszCategory : static_cast<LPCSTR>(m_strAllCommands), nID, strText, -1,
                  strFullName.IsEmpty() ? nullptr : static_cast<LPCSTR>(strFullName));
    }
    // The window manager stands in the Window menu.
    if (bWindowMenu && lpszCategory != nullptr && dynamic_cast<CKitMDIFrameWnd*>(m_pFrame) != nullptr)
        AddButton(lpszCategory, 32976, LoadText(5387));
}

// Used by GetLineText to find out whether a text is ambiguous within its list.
int CCustomizeSheet::CountText(const CCustomizeEntryList& list, LPCSTR lpszText)
{
    int nCount = 0;
    for (const auto& pEntry : list)
        nCount += pEntry->strText == lpszText ? 1 : 0;
    return nCount;
}

CString CCustomizeSheet::GetLineText(const CCustomizeEntry& entry, const CCustomizeEntryList& list,
                                     BOOL bAllCommands) const
{
    // The full name is shown where the short text would not be enough: in the list of all
    // commands, or when two entries share a text. Two "Options..." lines then read
    // "FileOptions..." and "ViewOptions...".
    if (!entry.strFullName.IsEmpty() && (bAllCommands || CountText(list, entry.strText) > 1))
        return entry.strFullName;
    return entry.strText;
}

// Adds a combo line for each document template that has a shared menu (bMenus) or an accelerator
// table (otherwise), with the template as its item data. Templates with the same resource ID are
// listed once. Without an application or a document manager the result is empty.
std::vector<std::pair<int, CMultiDocTemplate*>> CCustomizeSheet::AddDocTemplateLines(HWND hCombo, BOOL bMenus)
{
    std::vector<std::pair<int, CMultiDocTemplate*>> lines;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pDocManager == nullptr)
        return lines;
    std::vector<UINT> seen;
    POSITION pos = pApp->m_pDocManager->GetFirstDocTemplatePosition();
    while (pos != nullptr) {
        auto* pTemplate = dynamic_cast<CMultiDocTemplate*>(pApp->m_pDocManager->GetNextDocTemplate(pos));
        if (pTemplate == nullptr || (bMenus ? pTemplate->m_hMenuShared == nullptr : pTemplate->m_hAccelTable == nullptr) ||
            std::find(seen.begin(), seen.end(), pTemplate->GetResourceID()) != seen.end())
            continue;
        seen.push_back(pTemplate->GetResourceID());
        CString strName;
        pTemplate->GetDocString(strName, CDocTemplate::fileNewName);
        const int nLine = static_cast<int>(
            ::SendMessage(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName))));
        ::SendMessage(hCombo, CB_SETITEMDATA, static_cast<WPARAM>(nLine), reinterpret_cast<LPARAM>(pTemplate));
        lines.emplace_back(nLine, pTemplate);
    }
    return lines;
}

void CCustomizeSheet::FillCategoryCombo(HWND hCombo, BOOL bAll) const
{
    // The item data is the address of the sheet's own list, so the lines must not be used after
    // the sheet is gone.
    auto add = [hCombo](const CString& strName, const CCustomizeEntryList* pList) {
        int nLine = static_cast<int>(::SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName))));
        if (nLine >= 0)
            ::SendMessageA(hCombo, CB_SETITEMDATA, static_cast<WPARAM>(nLine), reinterpret_cast<LPARAM>(pList));
    };
    for (const CString& strName : m_order) {
        const CCustomizeEntryList* pList = GetCategory(strName);
        if (pList == nullptr)
            continue;
        // A category with nothing but popups (-1) or the new menu (0) is shown only when bAll is
        // set, since it has no command to run.
        BOOL bReal = bAll;
        for (const auto& pEntry : *pList)
            bReal |= pEntry->nID != 0 && pEntry->nID != static_cast<UINT>(-1);
        if (bReal)
            add(strName, pList);
    }
    // The pointer is null when no command was ever added; CCommandsPage::OnCategoryChange tests
    // for that.
    add(m_strAllCommands, GetCategory(m_strAllCommands));
}

// The same choice of lines as FillCategoryCombo, but with list box messages, which have other
// numbers than those of a combo box.
void CCustomizeSheet::FillCategoryList(HWND hList, BOOL bAll) const
{
    auto add = [hList](const CString& strName, const CCustomizeEntryList* pList) {
        int nLine = static_cast<int>(::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName))));
        if (nLine >= 0)
            ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nLine), reinterpret_cast<LPARAM>(pList));
    };
    for (const CString& strName : m_order) {
        const CCustomizeEntryList* pList = GetCategory(strName);
        if (pList == nullptr)
            continue;
        BOOL bReal = bAll;
        for (const auto& pEntry : *pList)
            bReal |= pEntry->nID != 0 && pEntry->nID != static_cast<UINT>(-1);
        if (bReal)
            add(strName, pList);
    }
    add(m_strAllCommands, GetCategory(m_strAllCommands));
}

void CCustomizeSheet::FillAllCommandsList(HWND hList) const
{
    ::SendMessageA(hList, LB_RESETCONTENT, 0, 0);
    const CCustomizeEntryList* pAll = GetCategory(m_strAllCommands);
    if (pAll == nullptr)
        return;
    for (const auto& pEntry : *pAll) {
        // Full names keep commands apart that have the same short text in different menus.
        const CString& strLine = pEntry->strFullName.IsEmpty() ? pEntry->strText : pEntry->strFullName;
        // Here the item data is the command ID, not a pointer as in FillCategoryList.
        int nLine = static_cast<int>(::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strLine))));
        if (nLine >= 0)
            ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nLine), static_cast<LPARAM>(pEntry->nID));
    }
}

// Returns a pointer into the entry's own text: copy it if it has to survive ReplaceButton or the
// sheet. Null means that the command is not in the catalogue.
LPCSTR CCustomizeSheet::GetCommandText(UINT nID) const
{
    const CCustomizeEntryList* pAll = GetCategory(m_strAllCommands);
    if (pAll == nullptr)
        return nullptr;
    for (const auto& pEntry : *pAll) {
        if (pEntry->nID == nID)
            return pEntry->strText;
    }
    return nullptr;
}

void CCustomizeSheet::EnableUserToolBars(BOOL bEnable) { m_pToolBarsPage->EnableUserToolBars(bEnable); }

void CCustomizeSheet::OnToolBarShown(CKitControlBar* pBar, BOOL bShown) { m_pToolBarsPage->SetToolBarCheck(pBar, bShown); }

BOOL CCustomizeSheet::OnInitDialog()
{
    m_dwSheetFlags |= SheetNoApply | SheetShowHelp;
    // The dialog's window exists from here on (a dialog gets no creation
    // message of its own).
    OnWindowMade();
    CTreePropertySheet::OnInitDialog();
    // One Close button in place of OK and Cancel.
    if (CWnd* pCancel = GetDlgItem(IDCANCEL)) {
        pCancel->SetWindowText(LoadText(IDS_CUST_CLOSE));
        pCancel->ShowWindow(SW_SHOW);
        pCancel->EnableWindow(TRUE);
        // Enter now presses Close, which arrives in OnCommand as IDCANCEL.
        SetDefID(IDCANCEL);
    }
    if (CWnd* pOK = GetDlgItem(IDOK)) {
        // OK gives up its default style, so that two buttons don't look like the default. It is
        // disabled as well as hidden so that the keyboard can't reach it.
        pOK->ModifyStyle(BS_DEFPUSHBUTTON, BS_PUSHBUTTON);
        pOK->ShowWindow(SW_HIDE);
        pOK->EnableWindow(FALSE);
    }
    // FALSE tells Windows not to set the focus to the default control.
    return FALSE;
}

void CCustomizeSheet::OnWindowMade()
{
    if (m_dwOptions & OptionContextHelp)
        ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    // Set before the frame is told, so that its handler can already find the sheet through
    // GetCurrent. PostNcDestroy sends the matching message with 0.
    CurrentSheet() = this;
    if (m_pFrame != nullptr && m_pFrame->m_hWnd != nullptr)
        m_pFrame->SendMessage(WM_CUSTOMIZE_MODE, 1, 0);
}

BOOL CCustomizeSheet::OnHelpInfo(HELPINFO* pHelpInfo)
{
    // The frame has no use for F1 without context help: the request ends
    // here rather than opening anything.
    if ((m_dwOptions & OptionContextHelp) && pHelpInfo != nullptr && pHelpInfo->iContextType == HELPINFO_WINDOW &&
        pHelpInfo->iCtrlId > 0) {
        // The help topic's number is the control's ID added to a fixed base; OnContextMenu counts
        // the same way.
        if (CWinApp* pApp = AfxGetApp())
            pApp->WinHelp(ContextHelpBase + static_cast<DWORD_PTR>(pHelpInfo->iCtrlId), HELP_CONTEXTPOPUP);
        return TRUE;
    }
    // Without context help the frame hears of the request.
    if (m_pFrame != nullptr && m_pFrame->m_hWnd != nullptr)
        m_pFrame->SendMessage(WM_KIT_CUSTOMIZE_HELP, static_cast<WPARAM>(GetCurrentIndex()),
                              reinterpret_cast<LPARAM>(this));
    // TRUE reports the request as handled, whether or not the frame did anything with it.
    return TRUE;
}

void CCustomizeSheet::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    if (!(m_dwOptions & OptionContextHelp) || pWnd == nullptr || pWnd->m_hWnd == nullptr)
        return;
    HWND hTarget = pWnd->m_hWnd;
    int nID = ::GetDlgCtrlID(hTarget);
    if (nID < FirstHelpControl || nID > LastHelpControl) {
        // A click on a page's control comes up through the page, which
        // names itself: the control is the one under the point (the focus
        // for the menu key).
        if (pos.x == -1 && pos.y == -1) {
            // A position of (-1, -1) means that the menu came from the keyboard, so there is no
            // point to test.
            hTarget = ::GetFocus();
        } else {
            // The message gives screen coordinates, but the search for the child needs those of
            // the parent's client area.
            POINT pt = pos;
            ::ScreenToClient(hTarget, &pt);
            hTarget = ::ChildWindowFromPointEx(hTarget, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        }
        nID = hTarget != nullptr ? ::GetDlgCtrlID(hTarget) : 0;
    }
    // Tested again, because the control found may be outside the range too, and 0 stands for no
    // control at all.
    if (nID < FirstHelpControl || nID > LastHelpControl)
        return;
    if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp(ContextHelpBase + static_cast<DWORD_PTR>(nID), HELP_CONTEXTPOPUP);
}

// Opens the sheet as a modeless window. The flags are set only after that worked: on FALSE the
// caller still owns the sheet, on TRUE it deletes itself with its window and the caller must not
// delete it.
BOOL CCustomizeSheet::Create()
{
    if (!CreateModeless(m_pFrame))
        return FALSE;
    ShowWindow(SW_SHOW);
    m_bAutoDelete = TRUE;
    m_bCustomizing = TRUE;
    SetFrameCustomizeMode(TRUE);
    return TRUE;
}

// Disables the frame's direct children while the sheet is open and enables them again afterwards.
// Dock bars and toolbars are skipped, so they stay usable as the place where buttons are dropped
// and moved.
void CCustomizeSheet::SetFrameCustomizeMode(BOOL bOn)
{
    if (m_pFrame != nullptr && m_pFrame->m_hWnd != nullptr) {
        for (HWND hChild = ::GetWindow(m_pFrame->m_hWnd, GW_CHILD); hChild != nullptr;
             hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            // Gives null for a window without a permanent object. Both casts then fail, so such a
            // window is disabled as well.
            CWnd* pChild = CWnd::FromHandlePermanent(hChild);
            if (dynamic_cast<CKitDockBar*>(pChild) != nullptr || dynamic_cast<CKitToolBar*>(pChild) != nullptr)
                continue;
            ::EnableWindow(hChild, !bOn);
        }
    }
    // A popup left open for editing puts its items back into its menu.
    if (!bOn)
        if (auto* pKitFrame = dynamic_cast<CKitMDIFrameWnd*>(m_pFrame))
            if (CKitMenuBar* pMenuBar = pKitFrame->GetMenuBar())
                pMenuBar->CloseDropDown();
    // Switched off only after the open popup has been closed, since its items must be put back
    // first. The frame is told last, when the new mode is already in force.
    CKitToolBar::SetCustomizeMode(bOn);
    if (m_pFrame != nullptr && m_pFrame->m_hWnd != nullptr)
        m_pFrame->SendMessage(WM_KIT_CUSTOMIZE_MODE_CHANGED, bOn ? 1 : 0, 0);
}

BOOL CCustomizeSheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Accepts the Close button as well as a command without a control window, for which lParam is
    // 0.
    if (LOWORD(wParam) == IDCANCEL && (HIWORD(wParam) == BN_CLICKED || lParam == 0)) {
        // The tool being edited keeps what its fields show.
        if (m_pToolsPage->m_hWnd != nullptr)
            m_pToolsPage->StoreEdits();
        // Tools that may not be kept hold the sheet open on their page.
        if (CKitUserToolsManager* pTools = ToolsManager()) {
            // Comes after StoreEdits, so that the values just typed are checked too.
            if (!CheckToolsValidity(*pTools)) {
                if (GetActivePage() != m_pToolsPage.get())
                    SetActivePage(m_pToolsPage.get());
                // Handled, but the window stays open until the tools pass the check.
                return TRUE;
            }
        }
        // This ends in PostNcDestroy, which may delete the sheet, so no member may be touched
        // after it.
        DestroyWindow();
        return TRUE;
    }
    return CTreePropertySheet::OnCommand(wParam, lParam);
}

void CCustomizeSheet::PostNcDestroy()
{
    if (CurrentSheet() == this)
        CurrentSheet() = nullptr;
    // Set by Create alone, so a sheet that never entered the mode doesn't end it. The frame's
    // children are enabled again here.
    if (m_bCustomizing) {
        SetFrameCustomizeMode(FALSE);
        m_bCustomizing = FALSE;
    }
    // The frame's window may already be gone when the program closes, hence the test. The delete
    // after it has to remain the last step, as these lines still use members.
    if (m_pFrame != nullptr && m_pFrame->m_hWnd != nullptr)
        m_pFrame->SendMessage(WM_CUSTOMIZE_MODE, 0, 0);
    // Made by the frame's command with new: the sheet goes with its window.
    if (m_bAutoDelete)
        delete this;
}
