// The fill picture: stored in a fill under its own class, shared by count.
#include <gtest/gtest.h>
#include <memory>
#include "common/GdiObjectCounter.h"
#include "framework/Archive.h"
#include "framework/Bitmap.h"
#include "framework/DC.h"
#include "framework/MemFile.h"
#include "images/FillImage.h"
#include "model/FillProperties.h"

namespace {

// An 8 x 8 picture of one colour.
CFillImage* MakePicture(COLORREF color)
{
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 8, 8);
    {
        CDC mem;
        mem.CreateCompatibleDC(&screen);
        CBitmap* pOld = mem.SelectObject(&bitmap);
        mem.FillSolidRect(0, 0, 8, 8, color);
        mem.SelectObject(pOld);
    }
    CFillImage* pPicture = new CFillImage;
    EXPECT_TRUE(pPicture->FromBitmap(&screen, &bitmap));
    ::ReleaseDC(nullptr, screen.Detach());
    return pPicture;
}

std::vector<BYTE> Store(CFillProperties& a, CFillProperties& b)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

} // namespace

TEST(FillImage, TravelsInsideFillsAndIsShared)
{
    CFillImage* pPicture = MakePicture(RGB(0, 128, 255));
    CFillProperties a, b;
    a.SetFillImage(pPicture);
    b.SetFillImage(pPicture);
    EXPECT_EQ(2, pPicture->GetRefCount());
    std::vector<BYTE> bytes = Store(a, b);
    // The class record names the picture class once.
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(std::string::npos, text.find("c4a"));
    EXPECT_EQ(text.find("c4a"), text.rfind("c4a"));

    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    // The fills are taken before the archive lets go of them.
    auto held = [&ar] {
        CProperty* p = static_cast<CProperty*>(ar.ReadObject(RUNTIME_CLASS(CProperty)));
        p->AddRef();
        return std::unique_ptr<CProperty, void (*)(CProperty*)>(p, [](CProperty* q) { q->Release(); });
    };
    auto pA = held();
    auto pB = held();
    ar.Close();
    auto* pFillA = dynamic_cast<CFillProperties*>(pA.get());
    auto* pFillB = dynamic_cast<CFillProperties*>(pB.get());
    ASSERT_TRUE(pFillA && pFillB);
    auto* pLoaded = dynamic_cast<CFillImage*>(pFillA->GetFillImage());
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(pLoaded, pFillB->GetFillImage());
    EXPECT_EQ(2, pLoaded->GetRefCount());
    EXPECT_EQ(8, pLoaded->GetWidth());

    // The loaded picture paints through the fill's brush.
    pFillA->SetFillStyle(CFillProperties::StylePicture);
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CBitmap target;
    target.CreateCompatibleBitmap(&screen, 16, 16);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap* pOld = mem.SelectObject(&target);
    const RECT r = {0, 0, 16, 16};
    mem.FillRect(&r, pFillA->GetBrush(&mem));
    EXPECT_EQ(RGB(0, 128, 255), ::GetPixel(mem.m_hDC, 11, 5));
    mem.SelectObject(pOld);
    ::ReleaseDC(nullptr, screen.Detach());
}

// The brushes a fill makes from its picture or pattern, and the bitmaps
// behind them, go when the fill changes and when it goes.
TEST(FillImage, TheBrushCachesOfAFillLeaveNoGdiObjectBehind)
{
    auto useFills = [] {
        CDC mem;
        ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
        CFillProperties fill;
        fill.SetFillImage(MakePicture(RGB(0, 128, 255)));
        fill.SetFillStyle(CFillProperties::StylePicture);
        CBrush* pBrush = fill.GetBrush(&mem);
        EXPECT_NE(nullptr, pBrush);
        EXPECT_EQ(pBrush, fill.GetBrush(&mem));
        fill.SetFillColor(RGB(1, 2, 3));
        EXPECT_NE(nullptr, fill.GetBrush(&mem));
        fill.SetFillStyle(CFillProperties::StyleHatch);
        fill.SetFillHatch(5);
        EXPECT_NE(nullptr, fill.GetBrush(&mem));
        fill.SetFillHatch(CFillProperties::HatchAllBackground);
        fill.GetBrush(&mem);
        CFillProperties copy(fill);
        copy.GetBrush(&mem);
    };
    useFills(); // what is made once for the program comes first
    CGdiObjectCounter counter;
    useFills();
    AfxDeleteTempMaps();
    EXPECT_EQ(0u, counter.Live()) << counter.Describe();
}
