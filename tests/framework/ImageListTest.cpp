// Image lists: images added from bitmaps (with a mask colour or without),
// replaced, removed and drawn to pixels; loaded from a bitmap resource; and
// owned by exactly one wrapper at a time.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/DC.h"
#include "framework/ImageList.h"
#include "framework/ProcessState.h"
#include "model/DibCanvas.h"
#include "resources/resource.h"
#include "common/TestColors.h"

namespace {


// A bitmap of 32-bit pixels that colour gives, not selected anywhere so
// that an image list can take it.
void MakeBitmap(CBitmap& bitmap, int width, int height, const std::function<COLORREF(int x, int y)>& colour)
{
    std::vector<DWORD> bits(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            bits[static_cast<size_t>(y * width + x)] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    }
    ASSERT_TRUE(bitmap.CreateBitmap(width, height, 1, 32, bits.data()));
}

} // namespace

TEST(ImageList, AddsMasksReplacesRemovesAndDraws)
{
    CImageList list;
    ASSERT_TRUE(list.Create(8, 8, ILC_COLOR24 | ILC_MASK, 0, 4));
    EXPECT_FALSE(list.Create(8, 8, ILC_COLOR24, 0, 4)); // one list per wrapper

    // Two images side by side: red with a magenta square in the middle, then
    // blue.
    CBitmap strip;
    MakeBitmap(strip, 16, 8, [](int x, int y) {
        if (x >= 8)
            return kBlue;
        return x >= 2 && x < 6 && y >= 2 && y < 6 ? kMagenta : kRed;
    });
    EXPECT_EQ(0, list.Add(&strip, kMagenta));
    EXPECT_EQ(2, list.GetImageCount());

    CDibCanvas out(24, 8);
    EXPECT_TRUE(list.Draw(out.DC(), 0, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_TRUE(list.Draw(out.DC(), 1, CPoint(8, 0), ILD_NORMAL));
    EXPECT_EQ(kRed, out.Pixel(0, 0));
    EXPECT_EQ(kWhite, out.Pixel(3, 3)); // the mask colour lets the page through
    EXPECT_EQ(kBlue, out.Pixel(12, 4));
    EXPECT_EQ(kWhite, out.Pixel(20, 4));

    // Replacing image 0 with plain blue, then removing image 1.
    CBitmap plain;
    MakeBitmap(plain, 8, 8, [](int, int) { return kBlue; });
    EXPECT_TRUE(list.Replace(0, &plain, nullptr));
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(1, list.GetImageCount());
    CDibCanvas again(8, 8);
    list.Draw(again.DC(), 0, CPoint(0, 0), ILD_NORMAL);
    EXPECT_EQ(kBlue, again.Pixel(0, 0));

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
