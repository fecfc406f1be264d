#include "toolbarkit/KitMenuStore.h"

#include <cstring>

#include "framework/FrameWnd.h"
#include "framework/Resource.h"
#include "framework/String.h"
#include "toolbarkit/KitContextMenuManager.h"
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
        if (info.wID >= 0xFF00 || (info.wID > 0xE110 && info.wID <= 0xE11F))
            continue;
        out.push_back(kMenuRecCommand);
        const DWORD dwID = info.wID;
        const BYTE* p = reinterpret_cast<const BYTE*>(&dwID);
        out.insert(out.end(), p, p + sizeof(dwID));
        PutMenuText(out, sz);
    }
}

struct SMenuReader {
    const BYTE* p;
    const BYTE* pEnd;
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
                if (dwID == 0 || dwID > 0xFFFF || !Text(strText) ||
                    !::AppendMenuA(hMenu, MF_STRING, dwID, strText))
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
    SMenuReader reader{pData, pData + cbData};
    if (hBuilt == nullptr || !reader.Items(hBuilt, 0, FALSE)) {
        if (hBuilt != nullptr)
            ::DestroyMenu(hBuilt);
        return FALSE;
    }
    while (::GetMenuItemCount(hMenu) > 0)
        ::DeleteMenu(hMenu, 0, MF_BYPOSITION);
    // The items move over with their submenus.
    while (::GetMenuItemCount(hBuilt) > 0) {
        MENUITEMINFOA info = {};
        char sz[kMaxMenuText + 1] = "";
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = sz;
        info.cch = sizeof(sz);
        ::GetMenuItemInfoA(hBuilt, 0, TRUE, &info);
        ::RemoveMenu(hBuilt, 0, MF_BYPOSITION);
        ::InsertMenuItemA(hMenu, static_cast<UINT>(::GetMenuItemCount(hMenu)), TRUE, &info);
    }
    ::DestroyMenu(hBuilt);
    return TRUE;
}

void CKitMenuStore::SaveState(CKitRegistry& key, CFrameWnd* pFrame, CKitContextMenuManager* pContextMenus)
{
    key.WriteDWORD(kAnimationValue, static_cast<DWORD>(CKitMenuBar::GetMenuAnimation()));
    key.WriteDWORD(kShadowsValue, CKitMenuBar::GetMenuShadows() ? 1 : 0);
    // The frame menus are not stored: the MDI client keeps the handle of
    // their Window submenu, which a load would replace.
    (void)pFrame;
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
    (void)pFrame;
    if (pContextMenus != nullptr) {
        for (const CString& strName : pContextMenus->GetMenuNames()) {
            UINT uiResId = 0;
            HMENU hMenu = pContextMenus->GetMenuHandle(strName, &uiResId);
            ReadStoredMenu(key, "Context", uiResId, hMenu);
        }
    }
}
