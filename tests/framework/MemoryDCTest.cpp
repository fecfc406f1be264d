// The short-lived DC and bitmap holders give back everything they took, make
// bitmaps in the screen's format rather than a memory DC's monochrome one,
// and hand over a bitmap that no DC holds any more.
#include <gtest/gtest.h>

#include "common/GdiObjectCounter.h"
#include "framework/Bitmap.h"
#include "framework/MemoryDC.h"

namespace {
// Bits per pixel and planes are multiplied because a device may split its colour depth between
// them: 32 bits in 1 plane give 32, a monochrome format gives 1.
int ScreenBitsPerPixel()
{
    const ScreenDC screen;
    return ::GetDeviceCaps(screen.hdc, BITSPIXEL) * ::GetDeviceCaps(screen.hdc, PLANES);
}

int BitsPerPixel(HBITMAP hBitmap)
{
    BITMAP bm = {};
    ::GetObjectA(hBitmap, sizeof(bm), &bm);
    return bm.bmBitsPixel * bm.bmPlanes;
}
} // namespace

TEST(MemoryDC, BitmapsTakeTheScreensFormatAndGoWhenNotTaken)
{
    const int nScreenBits = ScreenBitsPerPixel();
    // On a 1-bit screen the comparisons below could not tell the screen's format from a memory
    // DC's monochrome default.
    ASSERT_GT(nScreenBits, 1);
    CGdiObjectCounter counter;
    {
        // Everything made in this block is freed by its destructor at the closing brace, so the
        // count below sees only what was left behind.
        CBitmap bitmap;
        ASSERT_TRUE(CreateScreenBitmap(bitmap, 8, 4));
        EXPECT_EQ(BitsPerPixel(bitmap), nScreenBits);

        MemoryBitmap drawing(8, 4);
        ASSERT_TRUE(drawing);
        EXPECT_EQ(BitsPerPixel(drawing.GetBitmap()), nScreenBits);
        ::SetPixelV(drawing.GetDC(), 2, 1, RGB(255, 0, 0));
    }
    EXPECT_EQ(counter.Live(), 0u) << counter.Describe();
}

TEST(MemoryDC, ADetachedBitmapIsOutOfItsDcAndKeepsWhatWasDrawn)
{
    CGdiObjectCounter counter;
    CBitmap kept;
    {
        MemoryBitmap drawing(8, 4);
        ASSERT_TRUE(drawing);
        ::SetPixelV(drawing.GetDC(), 2, 1, RGB(255, 0, 0));
        // The bitmap has to be taken before drawing goes out of scope; from here kept is the one
        // that frees it.
        kept.Attach(drawing.DetachBitmap());
    }
    // A bitmap still selected into another DC could not be selected here.
    {
        // This DC needs its own block: GDI does not delete a bitmap that is still selected into a
        // DC, so other must be gone before kept.DeleteObject() runs.
        MemoryDC other(nullptr);
        ASSERT_NE(other.hdc, nullptr);
        other.Select(kept);
        EXPECT_EQ(::GetCurrentObject(other.hdc, OBJ_BITMAP), kept.m_hObject);
        EXPECT_EQ(::GetPixel(other.hdc, 2, 1), RGB(255, 0, 0));
    }
    kept.DeleteObject();
    EXPECT_EQ(counter.Live(), 0u) << counter.Describe();
}

TEST(MemoryDC, DibSectionsAndWholeWindowDcsAreGivenBack)
{
    CGdiObjectCounter counter;
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 2;
        // A negative height makes the rows run from the top down, so pBits[1] is x = 1, y = 0.
        // With a positive height it would be in the bottom row.
        info.bmiHeader.biHeight = -2;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* pBits = nullptr;
        CBitmap section;
        ASSERT_TRUE(section.CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits));
        ASSERT_NE(pBits, nullptr);
        static_cast<DWORD*>(pBits)[1] = 0x000000FF; // blue, top row, second column
        // Declared after section and so destroyed before it, which ends the selection before the
        // bitmap is deleted.
        MemoryDC dc(nullptr);
        dc.Select(section);
        EXPECT_EQ(::GetPixel(dc.hdc, 1, 0), RGB(0, 0, 255));

        HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(hWnd, nullptr);
        {
            // The inner block gives the DC back while its window still exists.
            const WholeWindowDC whole(hWnd);
            EXPECT_NE(whole.hdc, nullptr);
        }
        ::DestroyWindow(hWnd);
    }
    EXPECT_EQ(counter.Live(), 0u) << counter.Describe();
}
