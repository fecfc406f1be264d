// The icon of a library item as the Library Bar draws it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LibraryContent.h"
#include "framework/Bitmap.h"
#include "framework/DC.h"
#include "framework/OleDataObject.h"
#include "framework/OleDataSource.h"
#include "framework/Resource.h"
#include "images/PictureDib.h"
#include "libraries/LibraryEnvironment.h"
#include "libraries/LibraryItem.h"
#include "libraries/LibraryTransfer.h"
#include "resources/res_libraries.h"

namespace {

// An item whose 32 x 32 icon is red and opaque over (4, 4)-(24, 24) only.
void SetSquareIcon(CLibraryItem& item)
{
    HDC hScreen = ::GetDC(nullptr);
    CBitmap color, mask;
    color.Attach(::CreateCompatibleBitmap(hScreen, 32, 32));
    ::ReleaseDC(nullptr, hScreen);
    mask.Attach(::CreateBitmap(32, 32, 1, 1, nullptr));
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, color);
    HBRUSH red = ::CreateSolidBrush(RGB(220, 20, 20));
    RECT all = {0, 0, 32, 32};
    ::FillRect(hdc, &all, red);
    ::SelectObject(hdc, mask);
    ::PatBlt(hdc, 0, 0, 32, 32, WHITENESS);
    ::PatBlt(hdc, 4, 4, 20, 20, BLACKNESS);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    ::DeleteObject(red);
    item.SetIconBitmaps(&color, &mask);
}

// A 48 x 48 white canvas that items draw their icons on.
class CIconCanvas {
public:
    CIconCanvas()
    {
        HDC hScreen = ::GetDC(nullptr);
        m_target.Attach(::CreateCompatibleBitmap(hScreen, 48, 48));
        ::ReleaseDC(nullptr, hScreen);
        m_dc.Attach(::CreateCompatibleDC(nullptr));
        m_hOld = ::SelectObject(m_dc.m_hDC, m_target);
    }
    ~CIconCanvas()
    {
        ::SelectObject(m_dc.m_hDC, m_hOld);
        ::DeleteDC(m_dc.Detach());
    }
    CIconCanvas(const CIconCanvas&) = delete;
    CIconCanvas& operator=(const CIconCanvas&) = delete;
    void Draw(CLibraryItem& item, int x, int y)
    {
        ::PatBlt(m_dc.m_hDC, 0, 0, 48, 48, WHITENESS);
        item.DrawIcon(&m_dc, x, y, 32, FALSE);
    }
    COLORREF At(int x, int y) { return ::GetPixel(m_dc.m_hDC, x, y); }

private:
    CBitmap m_target;
    CDC m_dc;
    HGDIOBJ m_hOld = nullptr;
};

// The item's icon drawn at 32 x 32 on white, pixel by pixel.
std::vector<COLORREF> IconPixels(CLibraryItem& item)
{
    CIconCanvas canvas;
    canvas.Draw(item, 0, 0);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            pixels.push_back(canvas.At(x, y));
    return pixels;
}

} // namespace

TEST(LibraryItemIcon, ATextItemShowsTheTextItemIconResource)
{
    COleDataSource source;
    const char szText[] = "some text";
    source.CacheGlobalData(CF_TEXT, GlobalCopyOf(std::vector<BYTE>(szText, szText + sizeof(szText))));
    COleDataObject data;
    data.Attach(source.GetDataObject(), TRUE);
    std::unique_ptr<CLibraryItem> pText = MakeLibraryItemFromData(&data, 32);
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->GetItemFormat(), CF_TEXT);

    HICON hIcon = static_cast<HICON>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_LIBRARY_TEXT_ITEM), IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(hIcon, nullptr);
    CLibraryItem expected(WORD(1));
    expected.SetIcon(hIcon);
    ::DestroyIcon(hIcon);
    ASSERT_NE(pText->GetColorPicture(), nullptr);
    EXPECT_EQ(pText->GetColorPicture()->GetWidth(), expected.GetColorPicture()->GetWidth());
    EXPECT_TRUE(IconPixels(*pText) == IconPixels(expected));
}

TEST(LibraryItemIcon, DrawsASoftShadowOfItsOpaquePixels)
{
    CLibraryEnvironment environment = GetLibraryEnvironment();
    const CLibraryEnvironment saved = environment;
    environment.crBackground = RGB(255, 255, 255);
    SetLibraryEnvironment(environment);

    CLibraryItem item(WORD(1));
    SetSquareIcon(item);
    CIconCanvas canvas;
    canvas.Draw(item, 2, 2);

    // Four fills of the opaque square, from (+6, +6) up and left to (+3, +3),
    // blends of white and 0x606060 with the weights 90, 80, 70 and 50; the
    // icon covers its own square. Along the diagonal below the square's
    // corner (23, 23) each fill shows as far as it reaches.
    auto grey = [](int nWeight) {
        const int v = (255 * nWeight + 0x60 * (100 - nWeight)) / 100;
        return RGB(v, v, v);
    };
    EXPECT_EQ(canvas.At(2 + 23, 2 + 23), RGB(220, 20, 20));
    EXPECT_EQ(canvas.At(2 + 26, 2 + 26), grey(50));
    EXPECT_EQ(canvas.At(2 + 27, 2 + 27), grey(70));
    EXPECT_EQ(canvas.At(2 + 28, 2 + 28), grey(80));
    EXPECT_EQ(canvas.At(2 + 29, 2 + 29), grey(90));
    EXPECT_EQ(canvas.At(2 + 30, 2 + 30), RGB(255, 255, 255));
    // Above and left of the square nothing is drawn.
    EXPECT_EQ(canvas.At(2 + 3, 2 + 3), RGB(255, 255, 255));
    // Drawn again, the shadow stands in the same place.
    canvas.Draw(item, 2, 2);
    EXPECT_EQ(canvas.At(2 + 29, 2 + 29), grey(90));
    EXPECT_EQ(canvas.At(2 + 30, 2 + 30), RGB(255, 255, 255));
    SetLibraryEnvironment(saved);
}
