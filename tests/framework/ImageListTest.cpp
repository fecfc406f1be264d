// Image lists: images added from bitmaps (with a mask colour or without),
// replaced, removed and drawn to pixels; loaded from a bitmap resource; and
// owned by exactly one wrapper at a time.
#include <gtest/gtest.h>

#include "framework/Bitmap.h"
#include "framework/DC.h"
#include "framework/ImageList.h"
#include "framework/ProcessState.h"
#include "resources/resource.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kMagenta = RGB(255, 0, 255);

// A 32-bit top-down DIB section selected into a memory DC, filled with one
// colour.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill) : m_width(width)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = width;
        bmi.bmiHeader.biHeight = -height;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap.Attach(::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_bits = static_cast<const DWORD*>(bits);
        dc.CreateCompatibleDC(nullptr);
        m_pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, fill);
    }
    ~Canvas() { Release(); }
    // Lets go of the bitmap so that it can be handed to an image list.
    void Release()
    {
        if (m_pOld != nullptr)
            dc.SelectObject(m_pOld);
        m_pOld = nullptr;
    }
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const DWORD v = m_bits[y * m_width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

    CDC dc;
    CBitmap bitmap;

private:
    int m_width;
    const DWORD* m_bits = nullptr;
    CBitmap* m_pOld = nullptr;
};

} // namespace

TEST(ImageList, AddsMasksReplacesRemovesAndDraws)
{
    CImageList list;
    ASSERT_TRUE(list.Create(8, 8, ILC_COLOR24 | ILC_MASK, 0, 4));
    EXPECT_FALSE(list.Create(8, 8, ILC_COLOR24, 0, 4)); // one list per wrapper

    // Two images side by side: red with a magenta square in the middle, then
    // blue.
    Canvas strip(16, 8, kRed);
    strip.dc.FillSolidRect(8, 0, 8, 8, kBlue);
    strip.dc.FillSolidRect(2, 2, 4, 4, kMagenta);
    strip.Release();
    EXPECT_EQ(0, list.Add(&strip.bitmap, kMagenta));
    EXPECT_EQ(2, list.GetImageCount());

    Canvas out(24, 8, kWhite);
    EXPECT_TRUE(list.Draw(&out.dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_TRUE(list.Draw(&out.dc, 1, CPoint(8, 0), ILD_NORMAL));
    EXPECT_EQ(kRed, out.At(0, 0));
    EXPECT_EQ(kWhite, out.At(3, 3)); // the mask colour lets the page through
    EXPECT_EQ(kBlue, out.At(12, 4));
    EXPECT_EQ(kWhite, out.At(20, 4));

    // Replacing image 0 with plain blue, then removing image 1.
    Canvas plain(8, 8, kBlue);
    plain.Release();
    EXPECT_TRUE(list.Replace(0, &plain.bitmap, nullptr));
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(1, list.GetImageCount());
    Canvas again(8, 8, kWhite);
    list.Draw(&again.dc, 0, CPoint(0, 0), ILD_NORMAL);
    EXPECT_EQ(kBlue, again.At(0, 0));

    HICON hIcon = list.ExtractIcon(0);
    ASSERT_NE(nullptr, hIcon);
    EXPECT_EQ(1, list.Add(hIcon)); // an icon appends
    ::DestroyIcon(hIcon);
    EXPECT_EQ(CLR_NONE, list.SetBkColor(kWhite));
    EXPECT_EQ(kWhite, list.GetBkColor());
    int cx = 0, cy = 0;
    EXPECT_TRUE(list.GetIconSize(&cx, &cy));
    EXPECT_EQ(8, cx);
}

TEST(ImageList, LoadsFromABitmapResource)
{
    // The 8 by 8 fill pattern cut into images 4 wide.
    CImageList list;
    ASSERT_TRUE(list.Create(IDB_FILLPATTERN_SOLID, 4, 1, CLR_NONE));
    EXPECT_EQ(2, list.GetImageCount());

    CImageList missing;
    EXPECT_FALSE(missing.Create(65000u, 4, 1, CLR_NONE));
    EXPECT_EQ(nullptr, missing.m_hImageList);
}

TEST(ImageList, OneOwnerPerList)
{
    HIMAGELIST hList = nullptr;
    {
        CImageList owner;
        ASSERT_TRUE(owner.Create(4, 4, ILC_COLOR24, 1, 1));
        hList = owner.m_hImageList;
        EXPECT_EQ(&owner, CImageList::FromHandlePermanent(hList));
        EXPECT_EQ(&owner, CImageList::FromHandle(hList));
        EXPECT_EQ(hList, owner.Detach());
        EXPECT_EQ(nullptr, CImageList::FromHandlePermanent(hList));

        // A temporary wrapper stands in for a list nobody of ours owns, and
        // leaves it alone when the temporary maps are cleared.
        CImageList* pTemp = CImageList::FromHandle(hList);
        ASSERT_NE(nullptr, pTemp);
        EXPECT_EQ(hList, pTemp->m_hImageList);
        AfxDeleteTempMaps();
        EXPECT_EQ(0, ImageList_GetImageCount(hList));
    }
    // The owner had let go of it: the list outlived the wrapper.
    EXPECT_TRUE(ImageList_SetImageCount(hList, 2));
    EXPECT_EQ(2, ImageList_GetImageCount(hList));

    CImageList adopter;
    EXPECT_TRUE(adopter.Attach(hList));
    EXPECT_FALSE(adopter.Attach(hList));
    EXPECT_TRUE(adopter.DeleteImageList());
    EXPECT_EQ(nullptr, adopter.m_hImageList);
    EXPECT_FALSE(adopter.DeleteImageList());
    ResetProcessState();
}
