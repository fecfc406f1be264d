// CKitWorkspace: the kit's side of the application object. It names the
// registry key under which the kit keeps its state (below the application's
// key), loads that state into the main frame when the frame is loaded and
// saves it when the frame closes, and holds the context-menu manager. The
// application derives from it beside the framework's application class and
// adds its own steps through the hooks.
#pragma once

#include <windows.h>

#include "framework/String.h"

class CFrameWnd;
class CKitContextMenuManager;
class CKitKeyboardManager;
class CKitMouseManager;
class CKitRegistry;
class CKitToolBar;
class CKitUserToolsManager;

class CKitWorkspace {
public:
    CKitWorkspace();
    virtual ~CKitWorkspace();
    CKitWorkspace(const CKitWorkspace&) = delete;
    CKitWorkspace& operator=(const CKitWorkspace&) = delete;

    // The workspace of the program (the last constructed one that still
    // exists), or null.
    static CKitWorkspace* GetInstance();

    // The key of the kit's state, relative to the application's key
    // (for example "Workspace2.16\_Default").
    void SetRegistryBase(LPCSTR lpszSectionName);
    const CString& GetRegistryBase() const { return m_strRegistryBase; }
    // The full path below HKEY_CURRENT_USER of a section (the base when
    // lpszSectionName is null).
    CString GetRegistryPath(LPCSTR lpszSectionName = nullptr) const;

    // Loads the state of the frame's bars and its window placement from the
    // section (the base when null): PreLoadState, the bars, the placement,
    // LoadCustomState. FALSE when the section does not exist.
    BOOL LoadState(CFrameWnd* pFrame, LPCSTR lpszSectionName = nullptr);
    // Saves it: PreSaveState, the bars, the placement, SaveCustomState last.
    BOOL SaveState(CFrameWnd* pFrame, LPCSTR lpszSectionName = nullptr);

    // What the last LoadState found of the window placement: the show
    // command the frame had (SW_SHOWMAXIMIZED, SW_SHOWNORMAL...), 0 when
    // none was loaded.
    UINT GetLoadedShowCmd() const { return m_nLoadedShowCmd; }

    BOOL InitContextMenuManager();
    CKitContextMenuManager* GetContextMenuManager() const { return m_pContextMenuManager; }
    BOOL InitKeyboardManager();
    CKitKeyboardManager* GetKeyboardManager() const { return m_pKeyboardManager; }
    BOOL InitMouseManager();
    CKitMouseManager* GetMouseManager() const { return m_pMouseManager; }
    // The user's tools stand in the menus in place of uiCmdToolsDummy and
    // run with the commands uiCmdFirst to uiCmdLast.
    BOOL EnableUserTools(UINT uiCmdToolsDummy, UINT uiCmdFirst, UINT uiCmdLast);
    CKitUserToolsManager* GetUserToolsManager() const { return m_pUserToolsManager; }

    // ---- Workspaces: named sets of the kit's state side by side ----
    // The key that holds them ("Workspace2.16") and the one in use.
    virtual CString GetWorkspaceBaseName() const { return CString(); }
    virtual CString GetCurrentWorkspaceName() const { return CString(); }
    virtual void SetCurrentWorkspaceName(LPCSTR) {}
    // Brings the state of another section (base name, a backslash and the
    // workspace's name) into the frame; FALSE when it could not be loaded.
    virtual BOOL LoadWorkspaceProfile(LPCSTR lpszSection);
    // Removes a section with everything under it.
    BOOL RemoveSection(LPCSTR lpszSection);

    // The buttons of a customised toolbar under the open key ("Buttons<id>"
    // and "Texts<id>"); loading checks every record and ignores a value of
    // another shape. FALSE when nothing usable was stored.
    static void SaveToolBarButtons(CKitRegistry& key, const CKitToolBar* pBar);
    static BOOL LoadToolBarButtons(const CKitRegistry& key, CKitToolBar* pBar);

    // The kit's global clean-up: its managers, the visual manager and its
    // shared drawing objects.
    void CleanUp();

protected:
    virtual void PreLoadState() {}
    virtual void LoadCustomState() {}
    virtual void PreSaveState() {}
    virtual void SaveCustomState() {}

    CString m_strRegistryBase;
    UINT m_nLoadedShowCmd = 0;
    CKitContextMenuManager* m_pContextMenuManager = nullptr;
    CKitKeyboardManager* m_pKeyboardManager = nullptr;
    CKitMouseManager* m_pMouseManager = nullptr;
    CKitUserToolsManager* m_pUserToolsManager = nullptr;

    static void SavePlacement(CFrameWnd* pFrame, CKitRegistry& key);
    // A placement read back is used only when its rectangle is sane and
    // still meets the screen.
    UINT LoadPlacement(CFrameWnd* pFrame, const CKitRegistry& key);
};
