#include "toolbarkit/KitMenuImages.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <vector>

#include "toolbarkit/KitToolBarResource.h"

namespace {
std::map<UINT, HBITMAP>& Images()
{
    static std::map<UINT, HBITMAP> s_images;
    return s_images;
}

// The toolbar resources the images came from, in the order added: the
// table of each command's default image.
std::vector<UINT>& Sources()
{
    static std::vector<UINT> s_sources;
    return s_sources;
}

// A menu item takes a plain bitmap: the image is drawn on the menu's colour.
HBITMAP MakeItemBitmap(HIMAGELIST hImages, int nImage, int cx, int cy)
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    ::ReleaseDC(nullptr, hScreen);
    if (hBitmap == nullptr || hMem == nullptr) {
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
        if (hMem != nullptr)
            ::DeleteDC(hMem);
        return nullptr;
    }
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    RECT rect = {0, 0, cx, cy};
    ::FillRect(hMem, &rect, ::GetSysColorBrush(COLOR_MENU));
    ImageList_Draw(hImages, nImage, hMem, 0, 0, ILD_TRANSPARENT);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    return hBitmap;
}
} // namespace

BOOL CKitMenuImages::AddToolBarImages(UINT nIDToolBarResource)
{
    CKitToolBarResource resource;
    if (!resource.Load(nIDToolBarResource))
        return FALSE;
    HIMAGELIST hImages = resource.CreateImageList(nIDToolBarResource);
    if (hImages == nullptr)
        return resource.GetImageCount() == 0;
    if (std::find(Sources().begin(), Sources().end(), nIDToolBarResource) == Sources().end())
        Sources().push_back(nIDToolBarResource);
    int nImage = 0;
    for (UINT nID : resource.m_items) {
        if (nID == 0)
            continue;
        if (Images().find(nID) == Images().end()) {
            HBITMAP hBitmap = MakeItemBitmap(hImages, nImage, resource.m_wWidth, resource.m_wHeight);
            if (hBitmap != nullptr)
                Images()[nID] = hBitmap;
        }
        nImage++;
    }
    ImageList_Destroy(hImages);
    return TRUE;
}

HBITMAP CKitMenuImages::GetImage(UINT nID)
{
    auto it = Images().find(nID);
    return it != Images().end() ? it->second : nullptr;
}

void CKitMenuImages::Apply(HMENU hMenu)
{
    if (hMenu == nullptr || Images().empty())
        return;
    int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; i++) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_BITMAP;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info))
            continue;
        if (info.hSubMenu != nullptr) {
            Apply(info.hSubMenu);
            continue;
        }
        if (info.fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW))
            continue;
        HBITMAP hBitmap = GetImage(info.wID);
        if (hBitmap == nullptr || info.hbmpItem == hBitmap)
            continue;
        MENUITEMINFOA set = {};
        set.cbSize = sizeof(set);
        set.fMask = MIIM_BITMAP;
        set.hbmpItem = hBitmap;
        ::SetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &set);
    }
}

void CKitMenuImages::CleanUp()
{
    for (auto& entry : Images())
        ::DeleteObject(entry.second);
    Images().clear();
    Sources().clear();
}

void CKitMenuImages::ResetToDefaults()
{
    const std::vector<UINT> sources = Sources();
    for (auto& entry : Images())
        ::DeleteObject(entry.second);
    Images().clear();
    for (UINT nID : sources)
        AddToolBarImages(nID);
}
