// CKitUserImages: the kit's collection of user-defined button images, all
// of the toolbar buttons' size (16 x 15) on the buttons' silver, which shows
// as transparent. The application loads it from a bitmap strip (the images
// side by side) and hands it to the kit, through which the customisation
// offers it; the collection as the user left it is kept with the kit's
// saved state of a workspace and read back from there.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <vector>

class CKitRegistry;

class CKitUserImages {
public:
    enum { kImageWidth = 16, kImageHeight = 15, kMaxImages = 1024 };
    static constexpr COLORREF kTransparent = RGB(192, 192, 192);

    CKitUserImages() = default;
    CKitUserImages(const CKitUserImages&) = delete;
    CKitUserImages& operator=(const CKitUserImages&) = delete;

    // Replaces the images with those of a bitmap resource: its width a
    // multiple of 16, its height 15. FALSE (and nothing changed) otherwise.
    BOOL Load(UINT nIDResource, HINSTANCE hInstance = nullptr);
    // Replaces them with those of a bitmap of that shape.
    BOOL LoadBitmap(HBITMAP hBitmap);
    int GetCount() const { return static_cast<int>(m_pixels.size() / (kImageWidth * kImageHeight)); }
    // The image's pixels, 0x00RRGGBB row by row from the top; empty for a
    // bad index.
    std::vector<DWORD> GetImage(int nIndex) const;
    // Appends an image (16 x 15 pixels as above); its index, -1 when full.
    int AddImage(const std::vector<DWORD>& pixels);
    BOOL ReplaceImage(int nIndex, const std::vector<DWORD>& pixels);
    BOOL DeleteImage(int nIndex);
    // An image list of the images (the caller destroys it), silver masked.
    HIMAGELIST CreateImageList() const;
    // One image as a 32-bit bitmap for the caller to delete; null for a bad
    // index.
    HBITMAP CreateImageBitmap(int nIndex) const;
    BOOL IsModified() const { return m_bModified; }

    // The collection in the value lpszName of an open key; reading checks
    // the value's whole shape and leaves the images as they were when it
    // does not fit.
    BOOL Save(CKitRegistry& key, LPCSTR lpszName);
    BOOL Read(const CKitRegistry& key, LPCSTR lpszName);

    // The collection the customisation offers (null: none).
    static void SetUserImages(CKitUserImages* pImages);
    static CKitUserImages* GetUserImages();

private:
    std::vector<DWORD> m_pixels; // every image, one after the other
    BOOL m_bModified = FALSE;
};
