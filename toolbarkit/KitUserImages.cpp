/*
 * Keeps button images in one flat vector of pixels and moves them between bitmaps, image lists and
 * a registry value. Image n starts at n * 240 and the count is derived from the vector's size, so
 * images must be added and removed whole. LoadBitmap and Read build a new vector and swap it in
 * once their checks pass, which leaves the old images in place on failure. Editing sets
 * m_bModified; a successful load, read or save clears it.
 */
#include "toolbarkit/KitUserImages.h"

#include <commctrl.h>

#include <cstring>

#include "framework/MemoryDC.h"
#include "toolbarkit/KitRegistry.h"

namespace {

constexpr size_t kImagePixels = CKitUserImages::kImageWidth * CKitUserImages::kImageHeight;
constexpr DWORD kUserImagesVersion = 1;

// The stored value: this header, then every image's pixels.
struct UserImagesHeader {
    // The four DWORDs take 16 bytes, so a value with 2 images has 16 + 2 * 960 = 1936 bytes.
    DWORD dwVersion;
    DWORD dwCount;
    DWORD dwWidth;
    DWORD dwHeight;
};

// Not owned: SetUserImages only stores the pointer, so the collection must live until another
// pointer or null replaces it.
CKitUserImages* g_pUserImages = nullptr;

} // namespace

void CKitUserImages::SetUserImages(CKitUserImages* pImages) { g_pUserImages = pImages; }

CKitUserImages* CKitUserImages::GetUserImages() { return g_pUserImages; }

BOOL CKitUserImages::Load(UINT nIDResource, HINSTANCE hInstance)
{
    if (hInstance == nullptr)
        hInstance = ::GetModuleHandleA(nullptr);
    CBitmap bitmap;
    if (!bitmap.Attach(
            ::LoadImageA(hInstance, MAKEINTRESOURCEA(nIDResource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)))
        return FALSE;
    return LoadBitmap(bitmap);
}

BOOL CKitUserImages::LoadBitmap(HBITMAP hBitmap)
{
    BITMAP bm = {};
    // A strip 48 wide holds 3 images; a width of 40 is refused because it would end within an
    // image.
    if (hBitmap == nullptr || !::GetObjectA(hBitmap, sizeof(bm), &bm) || bm.bmHeight != kImageHeight ||
        bm.bmWidth <= 0 || bm.bmWidth % kImageWidth != 0 || bm.bmWidth / kImageWidth > kMaxImages)
        return FALSE;
    const int nCount = bm.bmWidth / kImageWidth;
    std::vector<DWORD> strip(static_cast<size_t>(bm.bmWidth) * kImageHeight);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = -kImageHeight; // from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int nRows = ::GetDIBits(ScreenDC().hdc, hBitmap, 0, kImageHeight, strip.data(), &info, DIB_RGB_COLORS);
    if (nRows != kImageHeight)
        return FALSE;
    std::vector<DWORD> pixels(static_cast<size_t>(nCount) * kImagePixels);
    // The strip's rows run across all images, while the vector keeps each image together. With 3
    // images, pixel x = 2, y = 3 of image 1 moves from 3 * 48 + 16 + 2 = 162 to 240 + 3 * 16 + 2 =
    // 290.
    for (int i = 0; i < nCount; ++i)
        for (int y = 0; y < kImageHeight; ++y)
            for (int x = 0; x < kImageWidth; ++x)
                pixels[static_cast<size_t>(i) * kImagePixels + static_cast<size_t>(y * kImageWidth + x)] =
                    strip[static_cast<size_t>(y) * static_cast<size_t>(bm.bmWidth) +
                          static_cast<size_t>(i * kImageWidth + x)] &
                    0xFFFFFF;
    m_pixels.swap(pixels);
    m_bModified = FALSE;
    return TRUE;
}

std::vector<DWORD> CKitUserImages::GetImage(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    const auto first = m_pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(nIndex) * kImagePixels);
    return std::vector<DWORD>(first, first + static_cast<std::ptrdiff_t>(kImagePixels));
}

int CKitUserImages::AddImage(const std::vector<DWORD>& pixels)
{
    if (pixels.size() != kImagePixels || GetCount() >= kMaxImages)
        return -1;
    // The top byte is cleared so that stored pixels stay 0x00RRGGBB whatever the caller had there.
    for (DWORD c : pixels)
        m_pixels.push_back(c & 0xFFFFFF);
    m_bModified = TRUE;
    return GetCount() - 1;
}

BOOL CKitUserImages::ReplaceImage(int nIndex, const std::vector<DWORD>& pixels)
{
    if (nIndex < 0 || nIndex >= GetCount() || pixels.size() != kImagePixels)
        return FALSE;
    for (size_t i = 0; i < kImagePixels; ++i)
        m_pixels[static_cast<size_t>(nIndex) * kImagePixels + i] = pixels[i] & 0xFFFFFF;
    m_bModified = TRUE;
    return TRUE;
}

BOOL CKitUserImages::DeleteImage(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    // Later images move down by one: after image 2 is deleted, the former image 3 answers to index
    // 2.
    const auto first = m_pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(nIndex) * kImagePixels);
    m_pixels.erase(first, first + static_cast<std::ptrdiff_t>(kImagePixels));
    m_bModified = TRUE;
    return TRUE;
}

HBITMAP CKitUserImages::CreateImageBitmap(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kImageWidth;
    info.bmiHeader.biHeight = -kImageHeight; // from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    CBitmap image;
    // A 32-bit row of 16 pixels is 64 bytes and needs no padding, so one copy fills the whole
    // bitmap.
    if (image.CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits))
        std::memcpy(pBits, m_pixels.data() + static_cast<size_t>(nIndex) * kImagePixels, kImagePixels * sizeof(DWORD));
    return static_cast<HBITMAP>(image.Detach());
}

HIMAGELIST CKitUserImages::CreateImageList() const
{
    const int nCount = GetCount();
    HIMAGELIST hList = ::ImageList_Create(kImageWidth, kImageHeight, ILC_COLOR24 | ILC_MASK, nCount, 4);
    if (hList == nullptr)
        return hList;
    for (int i = 0; i < nCount; ++i) {
        CBitmap image;
        // Stopping, rather than skipping the image, keeps list index i equal to image i for those
        // already added. ImageList_AddMasked may alter the bitmap it is given, which here is a
        // temporary copy.
        if (!image.Attach(CreateImageBitmap(i)))
            break;
        ::ImageList_AddMasked(hList, image, kTransparent);
    }
    return hList;
}

BOOL CKitUserImages::Save(CKitRegistry& key, LPCSTR lpszName)
{
    if (!key.IsOpen())
        return FALSE;
    const UserImagesHeader header = {kUserImagesVersion, static_cast<DWORD>(GetCount()), kImageWidth, kImageHeight};
    std::vector<BYTE> value(sizeof(header) + m_pixels.size() * sizeof(DWORD));
    std::memcpy(value.data(), &header, sizeof(header));
    if (!m_pixels.empty())
        std::memcpy(value.data() + sizeof(header), m_pixels.data(), m_pixels.size() * sizeof(DWORD));
    if (!key.WriteBinary(lpszName, value.data(), static_cast<DWORD>(value.size())))
        return FALSE;
    // Reached only after the write succeeded, so a failed save leaves the flag as it was.
    m_bModified = FALSE;
    return TRUE;
}

BOOL CKitUserImages::Read(const CKitRegistry& key, LPCSTR lpszName)
{
    if (!key.IsOpen())
        return FALSE;
    DWORD dwType = 0, cbData = 0;
    // This query asks for type and size alone, so that the size is bounded before a buffer is
    // allocated.
    if (::RegQueryValueExA(key.GetKey(), lpszName, nullptr, &dwType, nullptr, &cbData) != ERROR_SUCCESS ||
        dwType != REG_BINARY || cbData < sizeof(UserImagesHeader) ||
        cbData > sizeof(UserImagesHeader) + kMaxImages * kImagePixels * sizeof(DWORD))
        return FALSE;
    std::vector<BYTE> value(cbData);
    if (!key.ReadBinary(lpszName, value.data(), cbData))
        return FALSE;
    UserImagesHeader header;
    std::memcpy(&header, value.data(), sizeof(header));
    // The count is tested against kMaxImages before it is multiplied, which keeps the product from
    // overflowing. The size must then match exactly: a value claiming 2 images with other than
    // 1936 bytes is refused.
    if (header.dwVersion != kUserImagesVersion || header.dwWidth != kImageWidth || header.dwHeight != kImageHeight ||
        header.dwCount > kMaxImages || cbData != sizeof(header) + header.dwCount * kImagePixels * sizeof(DWORD))
        return FALSE;
    std::vector<DWORD> pixels(header.dwCount * kImagePixels);
    if (!pixels.empty())
        std::memcpy(pixels.data(), value.data() + sizeof(header), pixels.size() * sizeof(DWORD));
    for (DWORD& c : pixels)
        c &= 0xFFFFFF;
    m_pixels.swap(pixels);
    m_bModified = FALSE;
    return TRUE;
}
