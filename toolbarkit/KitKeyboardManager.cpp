/*
 * Replaces accelerator tables at run time and keeps the replacements across sessions.
 * UpdateAcceleratorTable and LoadState both go through Install and record the entries in m_changed
 * only when it succeeds; SaveState writes that map out, and ResetAll installs the resource tables
 * again and empties it. Template id 0 stands for the frame's table throughout. The frame and the
 * document templates must exist before LoadState runs, since a table that cannot be installed is
 * not recorded and the next SaveState leaves it out.
 */
#include "toolbarkit/KitKeyboardManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/DocManager.h"
#include "framework/FrameWnd.h"
#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/MultiDocTemplate.h"
#include "framework/Resource.h"
#include "framework/WinApp.h"
#include "toolbarkit/KitRegistry.h"

namespace {
const char kDefaultValue[] = "Default";
// More keys than any keyboard has: a value longer than this is not ours.
const size_t kMaxEntries = 4096;

CString TableValueName(UINT nTemplateId)
{
    if (nTemplateId == 0)
        return kDefaultValue;
    CString str;
    str.Format("Template%u", nTemplateId);
    return str;
}

// The stored record: flags (one byte), a pad byte, the key and the command,
// as the system's own entries lay them out.
struct StoredAccel {
    BYTE fVirt;
    BYTE bPad;
    WORD key;
    WORD cmd;
};
static_assert(sizeof(StoredAccel) == 6, "a stored shortcut is six bytes");
} // namespace

// Only tables made for the frame are in m_created; a template's table is the template's own. The
// frame's m_hAccelTable is not cleared here, so the frame must translate no more keys after this.
CKitKeyboardManager::~CKitKeyboardManager()
{
    for (HACCEL hAccel : m_created)
        ::DestroyAcceleratorTable(hAccel);
}

// A frame that was set but has no window counts as none; the application's main window then
// serves, if it is a CFrameWnd. The result can be null.
CFrameWnd* CKitKeyboardManager::GetFrame() const
{
    if (m_pFrame != nullptr && m_pFrame->m_hWnd != nullptr)
        return m_pFrame;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? dynamic_cast<CFrameWnd*>(static_cast<CWnd*>(pApp->m_pMainWnd)) : nullptr;
}

std::vector<ACCEL> CKitKeyboardManager::CopyTable(HACCEL hAccel)
{
    std::vector<ACCEL> entries;
    if (hAccel == nullptr)
        return entries;
    // The call without a buffer only counts. The second call may copy fewer entries, or none, so
    // the vector is cut to what was really copied.
    int nCount = ::CopyAcceleratorTableA(hAccel, nullptr, 0);
    if (nCount <= 0)
        return entries;
    entries.resize(static_cast<size_t>(nCount));
    nCount = ::CopyAcceleratorTableA(hAccel, entries.data(), nCount);
    entries.resize(static_cast<size_t>(std::max(nCount, 0)));
    return entries;
}

CString CKitKeyboardManager::FormatKey(const ACCEL& entry)
{
    CString str;
    if (entry.fVirt & FCONTROL)
        str += "Ctrl+";
    if (entry.fVirt & FSHIFT)
        str += "Shift+";
    if (entry.fVirt & FALT)
        str += "Alt+";
    // Without FVIRTKEY the entry holds a character code, not a virtual key, and is shown as it
    // stands.
    if (!(entry.fVirt & FVIRTKEY)) {
        char sz[2] = {static_cast<char>(entry.key), 0};
        return str + sz;
    }
    const UINT vk = entry.key;
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        char sz[2] = {static_cast<char>(vk), 0};
        return str + sz;
    }
    if (vk >= VK_F1 && vk <= VK_F24) {
        CString strKey;
        // VK_F1 is 0x70, so a key of 0x74 gives 0x74 - 0x70 + 1 = 5, shown as "F5".
        strKey.Format("F%u", vk - VK_F1 + 1);
        return str + strKey;
    }
    // These names are fixed here because the lookup below passes a scan code without its extended
    // bit: the system would name Left, for one, as its twin on the numeric pad.
    static const struct {
        UINT vk;
        const char* name;
    } kNames[] = {{VK_BACK, "Backspace"}, {VK_TAB, "Tab"},     {VK_RETURN, "Enter"},   {VK_ESCAPE, "Esc"},
                  {VK_SPACE, "Space"},    {VK_PRIOR, "PgUp"},  {VK_NEXT, "PgDn"},      {VK_END, "End"},
                  {VK_HOME, "Home"},      {VK_LEFT, "Left"},   {VK_UP, "Up"},          {VK_RIGHT, "Right"},
                  {VK_DOWN, "Down"},      {VK_INSERT, "Ins"},  {VK_DELETE, "Del"},     {VK_ADD, "Num +"},
                  {VK_SUBTRACT, "Num -"}, {VK_MULTIPLY, "Num *"}, {VK_DIVIDE, "Num /"}, {VK_PAUSE, "Pause"}};
    for (const auto& name : kNames) {
        if (name.vk == vk)
            return str + name.name;
    }
    char szName[64] = "";
    const UINT nScan = ::MapVirtualKeyA(vk, 0);
    if (nScan != 0 && ::GetKeyNameTextA(static_cast<LONG>(nScan << 16), szName, sizeof(szName)) > 0)
        return str + szName;
    CString strKey;
    strKey.Format("0x%02X", vk);
    return str + strKey;
}

CString CKitKeyboardManager::GetCommandKeys(HACCEL hAccel, UINT nCmd)
{
    CString str;
    for (const ACCEL& entry : CopyTable(hAccel)) {
        if (entry.cmd != nCmd)
            continue;
        if (!str.IsEmpty())
            str += ", ";
        str += FormatKey(entry);
    }
    return str;
}

CMultiDocTemplate* CKitKeyboardManager::FindTemplate(UINT nTemplateId)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pDocManager == nullptr || nTemplateId == 0)
        return nullptr;
    POSITION pos = pApp->m_pDocManager->GetFirstDocTemplatePosition();
    while (pos != nullptr) {
        auto* pTemplate = dynamic_cast<CMultiDocTemplate*>(pApp->m_pDocManager->GetNextDocTemplate(pos));
        if (pTemplate != nullptr && pTemplate->GetResourceID() == nTemplateId)
            return pTemplate;
    }
    return nullptr;
}

// Answers FALSE with nothing replaced, and the table made here destroyed again, when the frame or
// the template is not found.
BOOL CKitKeyboardManager::Install(UINT nTemplateId, const std::vector<ACCEL>& entries)
{
    // An empty table is no table: the windows then translate no keys.
    HACCEL hNew = nullptr;
    if (!entries.empty()) {
        std::vector<ACCEL> copy(entries);
        hNew = ::CreateAcceleratorTableA(copy.data(), static_cast<int>(copy.size()));
        if (hNew == nullptr)
            return FALSE;
    }
    HACCEL hOld = nullptr;
    CFrameWnd* pFrame = GetFrame();
    if (nTemplateId == 0) {
        if (pFrame == nullptr) {
            if (hNew != nullptr)
                ::DestroyAcceleratorTable(hNew);
            return FALSE;
        }
        hOld = pFrame->m_hAccelTable;
        pFrame->m_hAccelTable = hNew;
        if (hNew != nullptr)
            m_created.push_back(hNew);
        // A frame table that did not come from here is not in m_created and is left alone; only
        // one made here is destroyed. The push_back has to come before the search, as it may move
        // the vector's storage and make the iterator invalid.
        auto it = std::find(m_created.begin(), m_created.end(), hOld);
        if (hOld != nullptr && it != m_created.end()) {
            m_created.erase(it);
            ::DestroyAcceleratorTable(hOld);
        }
        return TRUE;
    }
    CMultiDocTemplate* pTemplate = FindTemplate(nTemplateId);
    if (pTemplate == nullptr) {
        if (hNew != nullptr)
            ::DestroyAcceleratorTable(hNew);
        return FALSE;
    }
    // The template owns its table; the open windows of its kind share it.
    hOld = pTemplate->m_hAccelTable;
    pTemplate->m_hAccelTable = hNew;
    if (auto* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pFrame)) {
        // Windows holding the old handle get the new one before the old table is destroyed below;
        // otherwise they would go on translating with a dead handle. A window with a different
        // table keeps it.
        for (HWND hChild = ::GetWindow(pMDIFrame->m_hWndMDIClient, GW_CHILD); hChild != nullptr;
             hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            auto* pChild = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hChild));
            if (pChild != nullptr && pChild->m_hAccelTable == hOld)
                pChild->m_hAccelTable = hNew;
        }
    }
    if (hOld != nullptr)
        ::DestroyAcceleratorTable(hOld);
    return TRUE;
}

BOOL CKitKeyboardManager::UpdateAcceleratorTable(CMultiDocTemplate* pTemplate, const ACCEL* pEntries, int nCount)
{
    if (nCount < 0 || (nCount > 0 && pEntries == nullptr) || static_cast<size_t>(nCount) > kMaxEntries)
        return FALSE;
    const UINT nId = pTemplate != nullptr ? pTemplate->GetResourceID() : 0;
    std::vector<ACCEL> entries(pEntries, pEntries + nCount);
    if (!Install(nId, entries))
        return FALSE;
    // An empty list is recorded too: a table the user emptied is a change like any other and has
    // to be saved as one.
    m_changed[nId] = entries;
    return TRUE;
}

void CKitKeyboardManager::ResetAll()
{
    for (const auto& changed : m_changed) {
        const UINT nId = changed.first;
        UINT nResource = nId;
        if (nId == 0) {
            CFrameWnd* pFrame = GetFrame();
            if (pFrame == nullptr)
                continue;
            nResource = pFrame->m_nIDHelp;
        }
        HACCEL hRes = nResource != 0 ? ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nResource)) : nullptr;
        // Install gets the entries and makes a table of its own from them, so the table loaded
        // from the resource is never the one it later destroys. Without a resource the copy is
        // empty and no table is left in place. Install does not touch m_changed, so the loop over
        // it stays valid.
        Install(nId, CopyTable(hRes));
    }
    m_changed.clear();
}

void CKitKeyboardManager::SaveState(CKitRegistry& key) const
{
    // The key holds the changed tables only: a table the user reset has no
    // value any more.
    key.DeleteAllValues();
    for (const auto& changed : m_changed) {
        std::vector<StoredAccel> stored;
        for (const ACCEL& entry : changed.second)
            stored.push_back(StoredAccel{entry.fVirt, 0, entry.key, entry.cmd});
        key.WriteBinary(TableValueName(changed.first), stored.data(),
                        static_cast<DWORD>(stored.size() * sizeof(StoredAccel)));
    }
}

void CKitKeyboardManager::LoadState(const CKitRegistry& key)
{
    if (!key.IsOpen())
        return;
    for (DWORD nIndex = 0;; ++nIndex) {
        char szName[64];
        // The call overwrites the length, so it is set anew each turn. Without a data buffer it
        // gives the type and size alone; a name too long for szName makes it fail, and that value
        // is passed over.
        DWORD cchName = sizeof(szName);
        DWORD dwType = 0, cbData = 0;
        LONG lResult = ::RegEnumValueA(key.GetKey(), nIndex, szName, &cchName, nullptr, &dwType, nullptr, &cbData);
        if (lResult == ERROR_NO_MORE_ITEMS)
            break;
        if (lResult != ERROR_SUCCESS || dwType != REG_BINARY || cbData % sizeof(StoredAccel) != 0 ||
            cbData / sizeof(StoredAccel) > kMaxEntries)
            continue;
        UINT nId = 0;
        if (lstrcmpA(szName, kDefaultValue) != 0) {
            if (_strnicmp(szName, "Template", 8) != 0)
                continue;
            // "Template129" gives 129. "Template0" or "Templatex" gives 0 and is skipped, so the
            // frame's table is reached only through "Default".
            nId = static_cast<UINT>(strtoul(szName + 8, nullptr, 10));
            if (nId == 0)
                continue;
        }
        std::vector<StoredAccel> stored(cbData / sizeof(StoredAccel));
        // A value of zero bytes is a table without keys: there is nothing to read, and it is
        // installed as no table.
        if (!stored.empty() && !key.ReadBinary(szName, stored.data(), cbData))
            continue;
        std::vector<ACCEL> entries;
        for (const StoredAccel& rec : stored) {
            // Only the flags a shortcut can have, and a command.
            if ((rec.fVirt & ~(FVIRTKEY | FSHIFT | FCONTROL | FALT | FNOINVERT)) != 0 || rec.cmd == 0 || rec.key == 0)
                continue;
            ACCEL entry = {};
            entry.fVirt = rec.fVirt;
            entry.key = rec.key;
            entry.cmd = rec.cmd;
            entries.push_back(entry);
        }
        if (Install(nId, entries))
            m_changed[nId] = entries;
    }
}
