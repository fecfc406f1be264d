#include "framework/OleEditMenu.h"

#include <ole2.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/Menu.h"
#include "framework/OleClientItem.h"

namespace {

// The object's verbs and type names come from its program: their lengths and
// the number of verbs are bounded so that a broken server cannot flood the
// menu.
const int kMaxNameChars = 80;
const ULONG kMaxVerbsRead = 64;

std::string NarrowName(LPCOLESTR lpsz)
{
    if (lpsz == nullptr)
        return std::string();
    int nChars = 0;
    while (nChars < kMaxNameChars && lpsz[nChars] != 0)
        ++nChars;
    char sz[kMaxNameChars * 2 + 1] = {};
    const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, lpsz, nChars, sz, kMaxNameChars * 2, nullptr, nullptr);
    return std::string(sz, nBytes > 0 ? static_cast<size_t>(nBytes) : 0);
}

// The object's enumerator of verbs, or null; an object that leaves its verbs
// to the registry gets those of its class.
LPENUMOLEVERB EnumObjectVerbs(LPOLEOBJECT lpObject)
{
    LPENUMOLEVERB lpEnum = nullptr;
    HRESULT hr = lpObject->EnumVerbs(&lpEnum);
    if (hr == OLE_S_USEREG) {
        if (lpEnum != nullptr)
            lpEnum->Release();
        lpEnum = nullptr;
        CLSID clsid;
        if (FAILED(lpObject->GetUserClassID(&clsid)) || FAILED(::OleRegEnumVerbs(clsid, &lpEnum)))
            return nullptr;
        return lpEnum;
    }
    if (FAILED(hr)) {
        if (lpEnum != nullptr)
            lpEnum->Release();
        return nullptr;
    }
    return lpEnum;
}

// The verbs for the container's menu: (command, name) in the object's order.
std::vector<std::pair<UINT, std::string>> MenuVerbs(LPOLEOBJECT lpObject, UINT nIDVerbMin, UINT nIDVerbMax)
{
    std::vector<std::pair<UINT, std::string>> verbs;
    LPENUMOLEVERB lpEnum = EnumObjectVerbs(lpObject);
    if (lpEnum == nullptr)
        return verbs;
    const UINT nMaxVerb = nIDVerbMax - nIDVerbMin;
    for (ULONG nRead = 0; nRead < kMaxVerbsRead; ++nRead) {
        OLEVERB verb = {};
        ULONG nFetched = 0;
        if (lpEnum->Next(1, &verb, &nFetched) != S_OK || nFetched != 1) {
            ::CoTaskMemFree(verb.lpszVerbName);
            break;
        }
        std::string strName = NarrowName(verb.lpszVerbName);
        ::CoTaskMemFree(verb.lpszVerbName);
        // Negative verbs (open, show, hide...) are the container's to run,
        // not the user's to pick.
        if ((verb.grfAttribs & OLEVERBATTRIB_ONCONTAINERMENU) == 0 || verb.lVerb < 0 ||
            static_cast<UINT>(verb.lVerb) > nMaxVerb || strName.empty())
            continue;
        const UINT nID = nIDVerbMin + static_cast<UINT>(verb.lVerb);
        bool bSeen = false;
        for (const auto& seen : verbs)
            bSeen = bSeen || seen.first == nID;
        if (!bSeen)
            verbs.emplace_back(nID, strName);
    }
    lpEnum->Release();
    return verbs;
}

std::string WithoutAmpersands(const std::string& str)
{
    std::string result;
    for (char c : str)
        if (c != '&')
            result += c;
    return result;
}

} // namespace

void AfxOleSetEditMenu(COleClientItem* pClient, CMenu* pMenu, UINT iMenuItem, UINT nIDVerbMin, UINT nIDVerbMax,
                       UINT nIDConvert)
{
    if (pMenu == nullptr || pMenu->m_hMenu == nullptr)
        return;
    if (nIDVerbMax == 0 || nIDVerbMax < nIDVerbMin)
        nIDVerbMax = nIDVerbMin + 15;
    if (iMenuItem >= static_cast<UINT>(pMenu->GetMenuItemCount()))
        return;
    // The item goes (with a popup it had, which is destroyed) and its
    // replacement takes its place.
    auto replace = [&](UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszText) {
        pMenu->DeleteMenu(iMenuItem, MF_BYPOSITION);
        return pMenu->InsertMenu(iMenuItem, MF_BYPOSITION | nFlags, nIDNewItem, lpszText);
    };
    LPOLEOBJECT lpObject = pClient != nullptr ? pClient->m_lpObject : nullptr;
    if (lpObject == nullptr) {
        replace(MF_STRING | MF_GRAYED, nIDVerbMin, "&Object");
        return;
    }
    CString strType;
    pClient->GetUserType(USERCLASSTYPE_SHORT, strType);
    std::string strShort(static_cast<LPCSTR>(strType));
    if (strShort.size() > static_cast<size_t>(kMaxNameChars))
        strShort.resize(kMaxNameChars);
    const std::string strObject = strShort.empty() ? std::string("&Object") : strShort + " &Object";
    const std::vector<std::pair<UINT, std::string>> verbs = MenuVerbs(lpObject, nIDVerbMin, nIDVerbMax);

    if (verbs.size() == 1 && nIDConvert == 0) {
        // The verb's own mnemonic goes: "&Object" keeps the item's.
        const std::string strText = WithoutAmpersands(verbs[0].second) + " " + strObject;
        replace(MF_STRING | MF_ENABLED, verbs[0].first, strText.c_str());
        return;
    }
    if (verbs.empty() && nIDConvert == 0) {
        replace(MF_STRING | MF_GRAYED, nIDVerbMin, strObject.c_str());
        return;
    }
    HMENU hPopup = ::CreatePopupMenu();
    if (hPopup == nullptr)
        return;
    for (const auto& verb : verbs)
        ::AppendMenuA(hPopup, MF_STRING, verb.first, verb.second.c_str());
    if (nIDConvert != 0) {
        if (!verbs.empty())
            ::AppendMenuA(hPopup, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(hPopup, MF_STRING, nIDConvert, "&Convert...");
    }
    if (!replace(MF_POPUP | MF_ENABLED, reinterpret_cast<UINT_PTR>(hPopup), strObject.c_str()))
        ::DestroyMenu(hPopup);
}
