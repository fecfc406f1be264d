#include "toolbarkit/KitToolBarResource.h"

#include <cstring>

#include "framework/Bitmap.h"
#include "framework/Resource.h"

namespace {
// The header: version, width, height, count.
constexpr DWORD kHeaderBytes = 4 * sizeof(WORD);
// A bar with more buttons than this is not a toolbar resource of ours, and
// a button larger than this is no button.
constexpr WORD kMaxItems = 1024;
constexpr WORD kMaxButtonSide = 256;

WORD ReadWord(const BYTE* p)
{
    // Resources are little-endian and need not be aligned.
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
} // namespace

BOOL CKitToolBarResource::Parse(const void* pData, DWORD cbSize)
{
    m_items.clear();
    m_wVersion = m_wWidth = m_wHeight = 0;
    if (pData == nullptr || cbSize < kHeaderBytes)
        return FALSE;
    const BYTE* p = static_cast<const BYTE*>(pData);
    WORD wVersion = ReadWord(p);
    WORD wWidth = ReadWord(p + 2);
    WORD wHeight = ReadWord(p + 4);
    WORD wCount = ReadWord(p + 6);
    if (wVersion != 1 || wWidth == 0 || wHeight == 0 || wWidth > kMaxButtonSide || wHeight > kMaxButtonSide)
        return FALSE;
    // The count must fit the bytes that are there, not the other way round.
    if (wCount > kMaxItems || wCount > (cbSize - kHeaderBytes) / sizeof(WORD))
        return FALSE;
    m_items.reserve(wCount);
    for (WORD i = 0; i < wCount; i++)
        m_items.push_back(ReadWord(p + kHeaderBytes + i * sizeof(WORD)));
    m_wVersion = wVersion;
    m_wWidth = wWidth;
    m_wHeight = wHeight;
    return TRUE;
}

BOOL CKitToolBarResource::Load(UINT nIDResource)
{
    LPCSTR lpszName = MAKEINTRESOURCEA(nIDResource);
    HINSTANCE hInst = AfxFindResourceHandle(lpszName, RT_KIT_TOOLBAR);
    HRSRC hRsrc = hInst != nullptr ? ::FindResourceA(hInst, lpszName, RT_KIT_TOOLBAR) : nullptr;
    if (hRsrc == nullptr) {
        m_items.clear();
        return FALSE;
    }
    HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
    const void* pData = hGlobal != nullptr ? ::LockResource(hGlobal) : nullptr;
    return Parse(pData, pData != nullptr ? ::SizeofResource(hInst, hRsrc) : 0);
}

int CKitToolBarResource::GetImageCount() const
{
    int nImages = 0;
    for (UINT nID : m_items)
        if (nID != 0)
            nImages++;
    return nImages;
}

HIMAGELIST CKitToolBarResource::CreateImageList(UINT nIDResource) const
{
    const int nImages = GetImageCount();
    if (m_wWidth == 0 || m_wHeight == 0 || nImages == 0)
        return nullptr;
    LPCSTR lpszName = MAKEINTRESOURCEA(nIDResource);
    HINSTANCE hInst = AfxFindResourceHandle(lpszName, RT_BITMAP);
    CBitmap bitmap;
    if (hInst == nullptr || !bitmap.Attach(::LoadImageA(hInst, lpszName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)))
        return nullptr;
    const HBITMAP hBitmap = bitmap;
    HIMAGELIST hImages = nullptr;
    BITMAP bm = {};
    ::GetObjectA(hBitmap, sizeof(bm), &bm);
    if (bm.bmWidth >= nImages * m_wWidth && bm.bmHeight >= m_wHeight) {
        hImages = ImageList_Create(m_wWidth, m_wHeight, ILC_COLOR24 | ILC_MASK, nImages, 4);
        // The light grey of the button bitmaps shows the bar through.
        if (hImages != nullptr)
            ImageList_AddMasked(hImages, hBitmap, RGB(192, 192, 192));
    }
    return hImages;
}
