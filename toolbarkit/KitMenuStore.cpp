#include "toolbarkit/KitMenuStore.h"

#include <algorithm>
#include <cstring>

#include "framework/DocManager.h"
#include "framework/FrameWnd.h"
#include "framework/Resource.h"
#include "framework/MultiDocTemplate.h"
#include "framework/String.h"
#include "framework/WinApp.h"
#include "toolbarkit/KitContextMenuManager.h"
#include "toolbarkit/KitMDIFrameWnd.h"
#include "toolbarkit/KitMenuBar.h"
#include "toolbarkit/KitRegistry.h"

namespace {
// Record kinds: a popup's end, a command (id and text), a separator, a
// popup (text, then its items up to its end).
enum : BYTE { kMenuRecEnd = 0, kMenuRecCommand = 1, kMenuRecSeparator = 2, kMenuRecPopup = 3 };
constexpr size_t kMaxStoredBytes = 64 * 1024;
constexpr int kMaxStoredItems = 2048;
constexpr int kMaxDepth = 8;
constexpr size_t kMaxMenuText = 255;
constexpr UINT kFirstRecentFile = 0xE110;
constexpr UINT kLastRecentFile = 0xE11F;
constexpr UINT kFirstWindowEntry = 0xFF00;
const char kAnimationValue[] = "Animation";
const char kShadowsValue[] = "Shadows";

void PutMenuText(std::vector<BYTE>& out, const char* psz)
{
    const size_t n = std::min(std::strlen(psz), kMaxMenuText);
    out.insert(out.end(), psz, psz + n);
    out.push_back(0);
}

void EncodeItems(HMENU hMenu, std::vector<BYTE>& out, int nDepth)
{
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount && i < kMaxStoredItems; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info) ||
            (info.fType & (MFT_BITMAP | MFT_OWNERDRAW)))
            continue;
        if (info.fType & MFT_SEPARATOR) {
            // The separator that the MDI client puts before the document
            // windows' entries comes and goes with them: kept, it would be
            // one more line in the Window menu after every restart.
            const UINT nNext = i + 1 < nCount ? ::GetMenuItemID(hMenu, i + 1) : 0;
            if (nNext != static_cast<UINT>(-1) && nNext >= kFirstWindowEntry)
                continue;
            out.push_back(kMenuRecSeparator);
            continue;
        }
        char sz[kMaxMenuText + 1] = "";
        ::GetMenuStringA(hMenu, static_cast<UINT>(i), sz, sizeof(sz), MF_BYPOSITION);
        if (info.hSubMenu != nullptr) {
            if (nDepth + 1 >= kMaxDepth)
                continue;
            out.push_back(kMenuRecPopup);
            PutMenuText(out, sz);
            EncodeItems(info.hSubMenu, out, nDepth + 1);
            out.push_back(kMenuRecEnd);
            continue;
        }
        // The document windows' entries and the further recent files come
        // and go with the program's state.
        if (info.wID >= kFirstWindowEntry || (info.wID > kFirstRecentFile && info.wID <= kLastRecentFile))
            continue;
        out.push_back(kMenuRecCommand);
        const DWORD dwID = info.wID;
        const BYTE* p = reinterpret_cast<const BYTE*>(&dwID);
        out.insert(out.end(), p, p + sizeof(dwID));
        // The first recent file's text is the file's name once there is
        // one: it is kept without, so that opening a file edits no menu.
        PutMenuText(out, info.wID == kFirstRecentFile ? "" : sz);
    }
}

struct SMenuReader {
    const BYTE* p;
    const BYTE* pEnd;
    // The menu being replaced: a command stored without its text takes the
    // text it has there.
    HMENU hOld;
    int nItems = 0;
    BOOL Text(CString& str)
    {
        const BYTE* pZero = static_cast<const BYTE*>(std::memchr(p, 0, static_cast<size_t>(pEnd - p)));
        if (pZero == nullptr || static_cast<size_t>(pZero - p) > kMaxMenuText)
            return FALSE;
        str = reinterpret_cast<const char*>(p);
        p = pZero + 1;
        return TRUE;
    }
    // Reads items into hMenu up to a popup's end (bNested) or the data's end.
    BOOL Items(HMENU hMenu, int nDepth, BOOL bNested)
    {
        while (p < pEnd) {
            if (++nItems > kMaxStoredItems)
                return FALSE;
            const BYTE kind = *p++;
            switch (kind) {
            case kMenuRecEnd:
                return bNested;
            case kMenuRecSeparator:
                if (!::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr))
                    return FALSE;
                break;
            case kMenuRecCommand: {
                DWORD dwID = 0;
                if (pEnd - p < static_cast<ptrdiff_t>(sizeof(dwID)))
                    return FALSE;
                std::memcpy(&dwID, p, sizeof(dwID));
                p += sizeof(dwID);
                CString strText;
                if (dwID == 0 || dwID > 0xFFFF || !Text(strText))
                    return FALSE;
                char szOld[kMaxMenuText + 1] = "";
                if (strText.IsEmpty() && ::GetMenuStringA(hOld, dwID, szOld, sizeof(szOld), MF_BYCOMMAND) > 0)
                    strText = szOld;
                if (!::AppendMenuA(hMenu, MF_STRING, dwID, strText))
                    return FALSE;
                break;
            }
            case kMenuRecPopup: {
                CString strText;
                if (nDepth + 1 >= kMaxDepth || !Text(strText))
                    return FALSE;
                HMENU hSub = ::CreatePopupMenu();
                if (hSub == nullptr)
                    return FALSE;
                if (!Items(hSub, nDepth + 1, TRUE) ||
                    !::AppendMenuA(hMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(hSub), strText)) {
                    ::DestroyMenu(hSub);
                    return FALSE;
                }
                break;
            }
            default:
                return FALSE;
            }
        }
        // A popup without its end is cut short.
        return !bNested;
    }
};

// Moves hFrom's items to the end of hTo, submenus and all.
void MoveItems(HMENU hFrom, HMENU hTo)
{
    while (::GetMenuItemCount(hFrom) > 0) {
        MENUITEMINFOA info = {};
        char sz[kMaxMenuText + 1] = "";
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = sz;
        info.cch = sizeof(sz);
        ::GetMenuItemInfoA(hFrom, 0, TRUE, &info);
        ::RemoveMenu(hFrom, 0, MF_BYPOSITION);
        ::InsertMenuItemA(hTo, static_cast<UINT>(::GetMenuItemCount(hTo)), TRUE, &info);
    }
}

CString MenuValueName(LPCSTR lpszKind, UINT uiResId)
{
    CString str;
    str.Format("%s%u", lpszKind, uiResId);
    return str;
}

// Stores the menu when it differs from its resource, and takes a stored one
// away when it does not.
void WriteStoredMenu(CKitRegistry& key, LPCSTR lpszKind, UINT uiResId, HMENU hMenu)
{
    if (uiResId == 0 || hMenu == nullptr || !::IsMenu(hMenu))
        return;
    const std::vector<BYTE> current = CKitMenuStore::Encode(hMenu);
    std::vector<BYTE> original;
    if (HMENU hResource = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(uiResId))) {
        original = CKitMenuStore::Encode(hResource);
        ::DestroyMenu(hResource);
    }
    const CString strName = MenuValueName(lpszKind, uiResId);
    if (current == original || current.size() > kMaxStoredBytes)
        key.DeleteValue(strName);
    else
        key.WriteBinary(strName, current.data(), static_cast<DWORD>(current.size()));
}

void ReadStoredMenu(const CKitRegistry& key, LPCSTR lpszKind, UINT uiResId, HMENU hMenu)
{
    if (uiResId == 0 || hMenu == nullptr || !::IsMenu(hMenu))
        return;
    const CString strName = MenuValueName(lpszKind, uiResId);
    DWORD dwType = 0, cbData = 0;
    if (::RegQueryValueExA(key.GetKey(), strName, nullptr, &dwType, nullptr, &cbData) != ERROR_SUCCESS ||
        dwType != REG_BINARY || cbData == 0 || cbData > kMaxStoredBytes)
        return;
    std::vector<BYTE> data(cbData);
    if (key.ReadBinary(strName, data.data(), cbData))
        CKitMenuStore::Decode(data.data(), data.size(), hMenu);
}

// The frame menus by resource: the default one and each document kind's.
template <class Fn>
void ForEachFrameMenu(CFrameWnd* pFrame, Fn fn)
{
    auto* pKitFrame = dynamic_cast<CKitMDIFrameWnd*>(pFrame);
    CKitMenuBar* pBar = pKitFrame != nullptr ? pKitFrame->GetMenuBar() : nullptr;
    if (pBar != nullptr)
        fn(pBar->GetDefaultMenuResId(), pBar->GetDefaultMenu());
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pDocManager == nullptr)
        return;
    POSITION pos = pApp->m_pDocManager->GetFirstDocTemplatePosition();
    while (pos != nullptr) {
        auto* pTemplate = dynamic_cast<CMultiDocTemplate*>(pApp->m_pDocManager->GetNextDocTemplate(pos));
        if (pTemplate != nullptr && pTemplate->m_hMenuShared != nullptr)
            fn(pTemplate->GetResourceID(), pTemplate->m_hMenuShared);
    }
}
} // namespace

std::vector<BYTE> CKitMenuStore::Encode(HMENU hMenu)
{
    std::vector<BYTE> out;
    if (hMenu != nullptr && ::IsMenu(hMenu))
        EncodeItems(hMenu, out, 0);
    return out;
}

BOOL CKitMenuStore::Decode(const BYTE* pData, size_t cbData, HMENU hMenu)
{
    if (pData == nullptr || cbData == 0 || cbData > kMaxStoredBytes || hMenu == nullptr || !::IsMenu(hMenu))
        return FALSE;
    // Built aside first: a value cut short changes nothing.
    HMENU hBuilt = ::CreateMenu();
    SMenuReader reader{pData, pData + cbData, hMenu};
    if (hBuilt == nullptr || !reader.Items(hBuilt, 0, FALSE)) {
        if (hBuilt != nullptr)
            ::DestroyMenu(hBuilt);
        return FALSE;
    }
    // A submenu that comes back under its title keeps its handle: others
    // hold it (the MDI client lists the document windows in the frame's
    // Window submenu). Those that do not come back are destroyed.
    struct SOldPopup {
        CString strText;
        HMENU hMenu;
    };
    std::vector<SOldPopup> oldPopups;
    while (::GetMenuItemCount(hMenu) > 0) {
        if (HMENU hSub = ::GetSubMenu(hMenu, 0)) {
            char sz[kMaxMenuText + 1] = "";
            ::GetMenuStringA(hMenu, 0, sz, sizeof(sz), MF_BYPOSITION);
            oldPopups.push_back({sz, hSub});
            ::RemoveMenu(hMenu, 0, MF_BYPOSITION);
        } else {
            ::DeleteMenu(hMenu, 0, MF_BYPOSITION);
        }
    }
    for (int i = 0; i < ::GetMenuItemCount(hBuilt); ++i) {
        HMENU hSub = ::GetSubMenu(hBuilt, i);
        if (hSub == nullptr)
            continue;
        char sz[kMaxMenuText + 1] = "";
        ::GetMenuStringA(hBuilt, static_cast<UINT>(i), sz, sizeof(sz), MF_BYPOSITION);
        auto it = std::find_if(oldPopups.begin(), oldPopups.end(),
                               [&sz](const SOldPopup& old) { return old.strText == sz; });
        if (it == oldPopups.end())
            continue;
        while (::GetMenuItemCount(it->hMenu) > 0)
            ::DeleteMenu(it->hMenu, 0, MF_BYPOSITION);
        MoveItems(hSub, it->hMenu);
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_SUBMENU;
        info.hSubMenu = it->hMenu;
        ::SetMenuItemInfoA(hBuilt, static_cast<UINT>(i), TRUE, &info);
        ::DestroyMenu(hSub);
        oldPopups.erase(it);
    }
    for (const SOldPopup& old : oldPopups)
        ::DestroyMenu(old.hMenu);
    MoveItems(hBuilt, hMenu);
    ::DestroyMenu(hBuilt);
    return TRUE;
}

void CKitMenuStore::SaveState(CKitRegistry& key, CFrameWnd* pFrame, CKitContextMenuManager* pContextMenus)
{
    key.WriteDWORD(kAnimationValue, static_cast<DWORD>(CKitMenuBar::GetMenuAnimation()));
    key.WriteDWORD(kShadowsValue, CKitMenuBar::GetMenuShadows() ? 1 : 0);
    ForEachFrameMenu(pFrame, [&key](UINT uiResId, HMENU hMenu) { WriteStoredMenu(key, "Frame", uiResId, hMenu); });
    if (pContextMenus != nullptr) {
        for (const CString& strName : pContextMenus->GetMenuNames()) {
            UINT uiResId = 0;
            HMENU hMenu = pContextMenus->GetMenuHandle(strName, &uiResId);
            WriteStoredMenu(key, "Context", uiResId, hMenu);
        }
    }
}

void CKitMenuStore::LoadState(const CKitRegistry& key, CFrameWnd* pFrame, CKitContextMenuManager* pContextMenus)
{
    DWORD dwValue = 0;
    if (key.ReadDWORD(kAnimationValue, dwValue))
        CKitMenuBar::SetMenuAnimation(dwValue <= CKitMenuBar::AnimationFade ? static_cast<int>(dwValue) : 0);
    if (key.ReadDWORD(kShadowsValue, dwValue))
        CKitMenuBar::SetMenuShadows(dwValue != 0);
    ForEachFrameMenu(pFrame, [&key](UINT uiResId, HMENU hMenu) { ReadStoredMenu(key, "Frame", uiResId, hMenu); });
    // The bar shows the titles as loaded, and the MDI client lists the
    // document windows again in the Window submenu.
    if (auto* pKitFrame = dynamic_cast<CKitMDIFrameWnd*>(pFrame)) {
        if (CKitMenuBar* pBar = pKitFrame->GetMenuBar(); pBar != nullptr && pBar->m_hWnd != nullptr)
            pBar->SetMenu(pBar->GetMenu());
        if (pKitFrame->m_hWndMDIClient != nullptr)
            ::SendMessageA(pKitFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
    if (pContextMenus != nullptr) {
        for (const CString& strName : pContextMenus->GetMenuNames()) {
            UINT uiResId = 0;
            HMENU hMenu = pContextMenus->GetMenuHandle(strName, &uiResId);
            ReadStoredMenu(key, "Context", uiResId, hMenu);
        }
    }
}
