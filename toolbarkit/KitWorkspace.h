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
class CKitRegistry;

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

    static void SavePlacement(CFrameWnd* pFrame, CKitRegistry& key);
    // A placement read back is used only when its rectangle is sane and
    // still meets the screen.
    UINT LoadPlacement(CFrameWnd* pFrame, const CKitRegistry& key);
};
