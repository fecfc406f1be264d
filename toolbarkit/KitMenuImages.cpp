#include "toolbarkit/KitMenuImages.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "framework/Menu.h"
#include "framework/MemoryDC.h"
#include "framework/Resource.h"
#include "toolbarkit/KitToolBarResource.h"

namespace {
std::map<UINT, std::unique_ptr<CBitmap>>& Images()
{
    static std::map<UINT, std::unique_ptr<CBitmap>> s_images;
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
std::unique_ptr<CBitmap> MakeItemBitmap(HIMAGELIST hImages, int nImage, int cx, int cy)
{
    MemoryBitmap item(cx, cy);
    if (!item)
        return nullptr;
    RECT rect = {0, 0, cx, cy};
    ::FillRect(item.GetDC(), &rect, ::GetSysColorBrush(COLOR_MENU));
    ImageList_Draw(hImages, nImage, item.GetDC(), 0, 0, ILD_TRANSPARENT);
    auto bitmap = std::make_unique<CBitmap>();
    bitmap->Attach(item.DetachBitmap());
    return bitmap;
}

// The size of the pictures (those of the first toolbar resource read).
SIZE& PictureSize()
{
    static SIZE s_size = {0, 0};
    return s_size;
}

// Every item of a menu with pictures gets its picture through the owner of
// the menu, those without one an empty place of the same size. Given its own
// bitmap, an item had its text placed after the widest picture but measured
// without one, and the longest item without a picture lost its last letters;
// drawn here, the pictures also keep their own colours on a marked item.
class CPicturePainter : public CMenuPicturePainter {
public:
    void MeasurePicture(MEASUREITEMSTRUCT& mis) override
    {
        mis.itemWidth = static_cast<UINT>(PictureSize().cx);
        mis.itemHeight = static_cast<UINT>(PictureSize().cy);
    }

    void DrawPicture(const DRAWITEMSTRUCT& dis) override
    {
        HBITMAP hBitmap = CKitMenuImages::GetImage(dis.itemID);
        if (hBitmap == nullptr)
            return;
        BITMAP bm = {};
        if (!::GetObjectA(hBitmap, sizeof(bm), &bm))
            return;
        const int x = dis.rcItem.left + (dis.rcItem.right - dis.rcItem.left - bm.bmWidth) / 2;
        const int y = dis.rcItem.top + (dis.rcItem.bottom - dis.rcItem.top - bm.bmHeight) / 2;
        if (dis.itemState & (ODS_GRAYED | ODS_DISABLED)) {
            ::DrawStateA(dis.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, x, y, bm.bmWidth,
                         bm.bmHeight, DST_BITMAP | DSS_DISABLED);
            return;
        }
        // The picture was laid on the menu's colour: that colour lets the
        // marked item's colour through.
        MemoryDC mem(dis.hDC);
        if (mem.hdc == nullptr)
            return;
        mem.Select(hBitmap);
        ::TransparentBlt(dis.hDC, x, y, bm.bmWidth, bm.bmHeight, mem.hdc, 0, 0, bm.bmWidth, bm.bmHeight,
                         ::GetSysColor(COLOR_MENU));
    }
};

CPicturePainter& Painter()
{
    static CPicturePainter s_painter;
    return s_painter;
}

// The images of one toolbar resource, for the commands without one yet.
void MakeImages(UINT nIDToolBarResource)
{
    CKitToolBarResource resource;
    if (!resource.Load(nIDToolBarResource))
        return;
    HIMAGELIST hImages = resource.CreateImageList(nIDToolBarResource);
    if (hImages == nullptr)
        return;
    int nImage = 0;
    for (UINT nID : resource.m_items) {
        if (nID == 0)
            continue;
        if (Images().find(nID) == Images().end()) {
            std::unique_ptr<CBitmap> bitmap = MakeItemBitmap(hImages, nImage, resource.m_wWidth, resource.m_wHeight);
            if (bitmap)
                Images()[nID] = std::move(bitmap);
        }
        nImage++;
    }
    ImageList_Destroy(hImages);
}

// The sources whose images are not made yet, in the order added. The
// pictures are made when they are first asked for (a menu opens, the
// customisation lists them), not while the program starts.
std::vector<UINT>& Pending()
{
    static std::vector<UINT> s_pending;
    return s_pending;
}

void MakePendingImages()
{
    // Taken first: making them asks for no image, but stays once only.
    std::vector<UINT> pending;
    pending.swap(Pending());
    for (UINT nID : pending)
        MakeImages(nID);
}
} // namespace

BOOL CKitMenuImages::AddToolBarImages(UINT nIDToolBarResource)
{
    CKitToolBarResource resource;
    if (!resource.Load(nIDToolBarResource))
        return FALSE;
    // The bitmap is looked at now, its images made later (MakePendingImages).
    if (AfxFindResourceHandle(MAKEINTRESOURCEA(nIDToolBarResource), RT_BITMAP) == nullptr)
        return resource.GetImageCount() == 0;
    if (std::find(Sources().begin(), Sources().end(), nIDToolBarResource) == Sources().end())
        Sources().push_back(nIDToolBarResource);
    if (PictureSize().cx == 0) {
        PictureSize().cx = resource.m_wWidth;
        PictureSize().cy = resource.m_wHeight;
    }
    CMenu::SetPicturePainter(&Painter());
    Pending().push_back(nIDToolBarResource);
    return TRUE;
}

HBITMAP CKitMenuImages::GetImage(UINT nID)
{
    MakePendingImages();
    auto it = Images().find(nID);
    return it != Images().end() ? static_cast<HBITMAP>(*it->second) : nullptr;
}

void CKitMenuImages::Apply(HMENU hMenu)
{
    if (hMenu == nullptr)
        return;
    const int nCount = ::GetMenuItemCount(hMenu);
    BOOL bPictures = FALSE;
    for (int i = 0; i < nCount; i++) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info))
            continue;
        if (info.hSubMenu != nullptr)
            Apply(info.hSubMenu);
        else if (!(info.fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)) && GetImage(info.wID) != nullptr)
            bPictures = TRUE;
    }
    // All items of the menu alike: each with a place for a picture, or none.
    HBITMAP hWanted = bPictures ? HBMMENU_CALLBACK : nullptr;
    for (int i = 0; i < nCount; i++) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_BITMAP;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info))
            continue;
        if ((info.fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)) || info.hbmpItem == hWanted)
            continue;
        // A picture the item was given elsewhere stays.
        if (info.hbmpItem != nullptr && info.hbmpItem != HBMMENU_CALLBACK)
            continue;
        MENUITEMINFOA set = {};
        set.cbSize = sizeof(set);
        set.fMask = MIIM_BITMAP;
        set.hbmpItem = hWanted;
        ::SetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &set);
    }
}

void CKitMenuImages::CleanUp()
{
    Pending().clear();
    Images().clear();
    Sources().clear();
    PictureSize() = SIZE{0, 0};
    CMenu::SetPicturePainter(nullptr);
}

void CKitMenuImages::ResetToDefaults()
{
    Images().clear();
    Pending() = Sources();
}
