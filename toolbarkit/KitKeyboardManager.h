// CKitKeyboardManager: the shortcut keys the user changed. It replaces the
// accelerator table of a document kind (its template) or the main frame's
// own table, installs it in every window that translates with it, keeps it
// in the workspace's saved state and brings it back at the next start.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "framework/String.h"

class CFrameWnd;
class CKitRegistry;
class CMultiDocTemplate;

class CKitKeyboardManager {
public:
    CKitKeyboardManager() = default;
    ~CKitKeyboardManager();
    CKitKeyboardManager(const CKitKeyboardManager&) = delete;
    CKitKeyboardManager& operator=(const CKitKeyboardManager&) = delete;

    // The frame whose table is the default one (null: the application's
    // main window).
    void SetFrame(CFrameWnd* pFrame) { m_pFrame = pFrame; }
    CFrameWnd* GetFrame() const;

    // Makes a table of the entries and puts it in place of the template's
    // (the frame's when pTemplate is null), in the open windows too.
    BOOL UpdateAcceleratorTable(CMultiDocTemplate* pTemplate, const ACCEL* pEntries, int nCount);
    // Every table goes back to its resource; the changes are forgotten.
    void ResetAll();

    // The entries of a table (none for a null table).
    static std::vector<ACCEL> CopyTable(HACCEL hAccel);
    // The key of an entry as the user reads it ("Ctrl+Shift+N").
    static CString FormatKey(const ACCEL& entry);
    // The keys of a command in the table, joined by ", ".
    static CString GetCommandKeys(HACCEL hAccel, UINT nCmd);
    // Each command item of the menu and its submenus shows, after a tab, a
    // key that runs it in the table: the key it shows when that is one, else
    // the command's first key in the table, else none. Nothing changes
    // without a table.
    static void ShowKeysInMenu(HMENU hMenu, HACCEL hAccel);

    // The changed tables under the open key: one binary value per table
    // ("Default", or "Template<id>"), six bytes per entry. Loading ignores
    // a value of another type or of a size that is not whole entries.
    void SaveState(CKitRegistry& key) const;
    void LoadState(const CKitRegistry& key);

private:
    CFrameWnd* m_pFrame = nullptr;
    // The entries of each changed table, by template resource id (0: the
    // frame's).
    std::map<UINT, std::vector<ACCEL>> m_changed;
    // The tables this manager made (the frame's table is not a template's,
    // so nobody else destroys it).
    std::vector<HACCEL> m_created;

    BOOL Install(UINT nTemplateId, const std::vector<ACCEL>& entries);
    static CMultiDocTemplate* FindTemplate(UINT nTemplateId);
};
