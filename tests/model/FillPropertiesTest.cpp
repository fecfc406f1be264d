/*
 * Follows fill settings from CFillProperties through the brush or gradient they produce to pixels
 * on a canvas, and through archive bytes and back. Paint starts from a red canvas, so red
 * afterwards means that nothing was drawn, and PatternRows turns a hatch bitmap into bytes that
 * can be compared with a table. CTestPicture serves as the shared picture of a fill; its static
 * count of live objects is what reveals a leak or an early delete while fills are cloned, pooled,
 * stored and loaded.
 */
#include <gtest/gtest.h>
#include <memory>
#include "DibCanvas.h"
#include "GroupTestSupport.h"
#include "framework/Archive.h"
#include "framework/Brush.h"
#include "model/FillProperties.h"
#include "model/PropertyPool.h"
#include "model/ShadowProperties.h"
#include "resources/resource.h"
#include "common/TestColors.h"

namespace {

// The colour of gradient step f of 64 from RGB(200, 100, 0) to RGB(0, 100, 200).
COLORREF GradientStepColor(int f)
{
    // Multiplies before dividing, since f / 64 alone would be 0 in whole numbers. Step 32 gives
    // (100, 100, 100); step 63, the last one used, gives (3, 100, 196) and so stops just short of
    // the end colour.
    return RGB((200 * (64 - f)) / 64, 100, (200 * f) / 64);
}

} // namespace

// A picture of one colour that counts the live pictures.
class CTestPicture : public CObject, public IFillPicture {
    // Lets an archive create the picture while loading. That takes a constructor callable without
    // arguments, which the default colour below provides.
    DECLARE_SERIAL(CTestPicture)

public:
    explicit CTestPicture(COLORREF color = 0) : m_color(color) { ++s_nAlive; }
    ~CTestPicture() override { --s_nAlive; }

    LONG AddRef() override { return ++m_nRef; }
    LONG Release() override
    {
        // The new count is kept in a local because m_nRef is gone after delete this. Pictures must
        // therefore be created with new.
        const LONG n = --m_nRef;
        if (n == 0)
            delete this;
        return n;
    }
    CBitmap* CreateFillBitmap(CDC* pDC) override
    {
        std::unique_ptr<CBitmap> pBitmap(new CBitmap);
        // Made compatible with pDC and not with mem: a new memory DC holds a monochrome bitmap,
        // and a match for that would lose the colour.
        pBitmap->CreateCompatibleBitmap(pDC, 8, 8);
        CDC mem;
        mem.CreateCompatibleDC(pDC);
        CBitmap* pOld = mem.SelectObject(pBitmap.get());
        mem.FillSolidRect(0, 0, 8, 8, m_color);
        // The bitmap must leave the DC before it is handed on, since GDI does not let a bitmap be
        // deleted or selected elsewhere while a DC holds it. The caller owns the result.
        mem.SelectObject(pOld);
        return pBitmap.release();
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << static_cast<DWORD>(m_color);
        else
            ar >> m_color;
    }

    DWORD m_color;
    // Starts at 0, so the first holder's AddRef makes it 1. A new picture given to a fill then
    // belongs to that fill alone, and the test needs no Release of its own.
    LONG m_nRef = 0;
    static int s_nAlive;
};

int CTestPicture::s_nAlive = 0;
IMPLEMENT_SERIAL_NAMED(CTestPicture, CObject, 1, FILL_PICTURE_CLASS_NAME)

namespace {

// Fills a 16 x 16 red canvas with the group's brush.
std::unique_ptr<CDibCanvas> Paint(CFillProperties& fill)
{
    // Red is neither the fill nor the background colour in these tests, so a red pixel is one the
    // brush left alone.
    std::unique_ptr<CDibCanvas> canvas(new CDibCanvas(16, 16, kRed));
    const RECT r = {0, 0, 16, 16};
    canvas->DC()->FillRect(&r, fill.GetBrush(canvas->DC()));
    return canvas;
}

// The 8 x 8 pattern of a hatch in black on white, as rows of bits (set = white).
std::vector<BYTE> PatternRows(int hatch)
{
    CDibCanvas canvas(8, 8);
    std::unique_ptr<CBitmap> pBitmap(LoadFillPatternBitmap(canvas.DC(), hatch, kBlack, kWhite));
    // An empty result cannot equal eight expected rows, so a missing pattern fails the comparison.
    if (!pBitmap)
        return {};
    CDC mem;
    mem.CreateCompatibleDC(canvas.DC());
    CBitmap* pOld = mem.SelectObject(pBitmap.get());
    ::BitBlt(canvas.DC()->m_hDC, 0, 0, 8, 8, mem.m_hDC, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
    std::vector<BYTE> rows;
    for (int y = 0; y < 8; ++y) {
        BYTE row = 0;
        for (int x = 0; x < 8; ++x) {
            const COLORREF c = canvas.Pixel(x, y);
            // A third colour would otherwise be taken for black without notice.
            EXPECT_TRUE(c == kBlack || c == kWhite);
            // Shifting left puts the leftmost pixel in the highest bit: one black pixel followed
            // by seven white ones gives 0x7F.
            row = static_cast<BYTE>((row << 1) | (c == kWhite ? 1 : 0));
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(FillProperties, PatternBitsFollowTheTable)
{
    // The rows of every pattern from the top, highest bit leftmost, set bits white.
    const struct {
        // Row order matters: hatch 2 turned upside down is exactly hatch 3, so a bitmap read from
        // the bottom would show up here.
        int hatch;
        BYTE rows[8];
    } table[] = {
        {254, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {255, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {0, {0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {1, {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}},
        {2, {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE}},
        {3, {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F}},
        {4, {0xF7, 0xF7, 0xF7, 0x00, 0xF7, 0xF7, 0xF7, 0xF7}},
        {5, {0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E}},
        {6, {0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00}},
        {7, {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}},
        {8, {0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC}},
        {9, {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}},
        {10, {0xEF, 0xFE, 0xEF, 0xFE, 0xEF, 0xFE, 0xEF, 0xFE}},
        {11, {0x7E, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {12, {0xEF, 0xEF, 0xEF, 0x00, 0xFE, 0xFE, 0xFE, 0x00}},
        {13, {0xBF, 0x7F, 0xF7, 0xFB, 0xFD, 0xFE, 0xEF, 0xDF}},
        {14, {0xF3, 0x72, 0x4E, 0xCF, 0xFC, 0xE4, 0x27, 0x3F}},
        {15, {0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB}},
        {16, {0xFF, 0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF, 0xBB}},
        {17, {0xFF, 0xEF, 0xFF, 0xFE, 0xFF, 0xEF, 0xFF, 0xFE}},
        {18, {0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB}},
        {19, {0xAA, 0x11, 0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44}},
        {20, {0x77, 0xEE, 0xDD, 0xEE, 0x77, 0xEE, 0xDD, 0xEE}},
        {21, {0x77, 0xFF, 0xDD, 0xAA, 0x77, 0xFF, 0xDD, 0xAA}},
        {22, {0xCE, 0xBF, 0xFD, 0x73, 0xBF, 0xBF, 0xFD, 0xFD}},
        {23, {0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC}},
        {24, {0x3C, 0x3C, 0x3C, 0x3C, 0xFF, 0xFF, 0xFF, 0xFF}},
        {25, {0xCC, 0x00, 0x33, 0x00, 0xCC, 0x00, 0x33, 0x00}},
        {26, {0xFF, 0xE7, 0xDB, 0xE7, 0x7F, 0xBE, 0xBE, 0x7F}},
        {27, {0x6E, 0x1F, 0xF8, 0x73, 0x76, 0xF8, 0x0F, 0xCE}},
        {28, {0x3C, 0xBD, 0xBD, 0x3C, 0xDB, 0xE7, 0xE7, 0xDB}},
        {29, {0x22, 0x74, 0xF8, 0x71, 0x22, 0x17, 0x8F, 0x47}},
        {30, {0x0E, 0x11, 0x66, 0xE0, 0xE0, 0x11, 0x6E, 0x0E}},
        {31, {0xAF, 0xA8, 0xAB, 0x2A, 0xEB, 0x08, 0xEF, 0x20}},
        {32, {0xEB, 0x3C, 0x7F, 0x7F, 0xBE, 0xC3, 0xF7, 0xF7}},
        {33, {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF}},
        {34, {0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66}},
        {35, {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99}},
        {36, {0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99, 0x33, 0x66}},
        {37, {0xF7, 0xFB, 0xFD, 0x00, 0xFD, 0xFB, 0xF7, 0xFF}},
        {38, {0xEF, 0xC7, 0xAB, 0x6D, 0xEF, 0xEF, 0xEF, 0xEF}},
        {39, {0xEF, 0xC7, 0xAB, 0x01, 0xAB, 0xC7, 0xEF, 0xFF}},
    };
    for (const auto& entry : table)
        EXPECT_EQ(std::vector<BYTE>(entry.rows, entry.rows + 8), PatternRows(entry.hatch)) << entry.hatch;
    // Every table entry is an 8 x 8 bitmap resource; other numbers have none.
    for (UINT id = IDB_FILLPATTERN_NONE; id <= IDB_FILLPATTERN_FIRST + 39; ++id) {
        CBitmap bitmap;
        // Stops the test at the first gap, so the resource ids from IDB_FILLPATTERN_NONE to the
        // last pattern must be consecutive.
        ASSERT_TRUE(bitmap.LoadBitmap(id)) << id;
        // Zeroed, so a failed GetObject shows up as a size of 0.
        BITMAP bm = {};
        bitmap.GetObject(sizeof(bm), &bm);
        EXPECT_EQ(8, bm.bmWidth);
        EXPECT_EQ(8, bm.bmHeight);
    }
    // The neighbours of the valid numbers: -1 and 40 lie just outside 0 to 39, 253 and 256 just
    // outside 254 and 255.
    for (int hatch : {-1, 40, 253, 256})
        EXPECT_EQ(nullptr, LoadFillPatternBitmap(nullptr, hatch, kBlack, kWhite)) << hatch;
}

TEST(FillProperties, BrushDecisionTable)
{
    // Fill is blue, background green and canvas red, so a pixel's colour names its source. Rows 0
    // and 2 are sampled because hatch 0 differs there: its row 0 is 0xFF, the background, and its
    // row 2 is 0x00, the fill colour. A gradient hatch yields no brush even with a solid style, so
    // the hatch outranks the style.
    struct Case {
        const char* what;
        LONG style, hatch, transparent, mode;
        COLORREF at00, at02; // pixels (0, 0) and (0, 2) after filling
    } cases[] = {
        {"solid", 0, 3, 0, 2, kBlue, kBlue},
        {"none", 1, 3, 0, 2, kRed, kRed},
        {"transparent, opaque background", 0, 3, 1, 2, kGreen, kGreen},
        {"transparent, transparent background", 0, 3, 1, 1, kRed, kRed},
        {"hatch 0: the third row in the fill colour", 2, 0, 0, 2, kGreen, kBlue},
        {"hatch 254: background only", 2, 254, 0, 2, kGreen, kGreen},
        {"hatch 255: fill colour only", 2, 255, 0, 2, kBlue, kBlue},
        {"gradient hatch: no brush", 2, 38, 0, 2, kRed, kRed},
        {"gradient hatch with a solid style", 0, 37, 0, 2, kRed, kRed},
        {"picture style without a picture", 3, 3, 0, 2, kBlue, kBlue},
        {"style 7 through the long kind", 7, 3, 0, 2, kBlue, kBlue},
    };
    for (const Case& c : cases) {
        CFillProperties fill;
        fill.SetFillColor(kBlue);
        fill.SetBackgroundColor(kGreen);
        // Uses the long kind because it stores style 7 as given, while SetValue leaves the style
        // at 0.
        fill.SetLongValue(CFillProperties::SubFillStyle, c.style);
        fill.SetLongValue(CFillProperties::SubFillHatch, c.hatch);
        fill.SetLongValue(CFillProperties::SubTransparentFill, c.transparent);
        fill.SetLongValue(CFillProperties::SubBackgroundMode, c.mode);
        std::unique_ptr<CDibCanvas> canvas = Paint(fill);
        EXPECT_EQ(c.at00, canvas->Pixel(0, 0)) << c.what;
        EXPECT_EQ(c.at02, canvas->Pixel(8, 10)) << c.what; // (8, 10) repeats pattern pixel (0, 2)
    }

    CFillProperties fill;
    CTestPicture* pPicture = new CTestPicture(kGreen);
    // The fill takes its own reference, which keeps the picture alive until the fill goes out of
    // scope.
    fill.SetFillImage(pPicture);
    fill.SetFillStyle(CFillProperties::StylePicture);
    EXPECT_EQ(kGreen, Paint(fill)->Pixel(5, 5));
    CBrush* pBrush = fill.GetBrush(nullptr);
    EXPECT_EQ(pBrush, fill.GetBrush(nullptr)); // cached
    fill.SetFillColor(kBlue);                  // a setter drops it
    // The picture is still set at this point; the solid style alone makes the fill colour show
    // again.
    fill.SetFillStyle(CFillProperties::StyleSolid);
    EXPECT_EQ(kBlue, Paint(fill)->Pixel(5, 5));
}

TEST(FillProperties, SettersAndOutOfRangeValues)
{
    CFillProperties fill;
    VARIANT seven = MakeVariant(VT_I4, 7);
    // TRUE does not mean that the value was kept: the style stays 0. The long kind below stores
    // the same 7 unchecked.
    EXPECT_TRUE(fill.SetValue(CFillProperties::SubFillStyle, &seven));
    EXPECT_EQ(0, fill.GetFillStyle());
    EXPECT_TRUE(fill.SetLongValue(CFillProperties::SubFillStyle, 7));
    EXPECT_EQ(7, fill.GetFillStyle());

    VARIANT forty = MakeVariant(VT_I4, 40);
    // For the hatch the two ways differ again: SetValue returns TRUE and leaves 3 in place, while
    // SetLongValue raises. In both cases 40 is not stored.
    EXPECT_TRUE(fill.SetValue(CFillProperties::SubFillHatch, &forty));
    EXPECT_EQ(3, fill.GetFillHatch());
    EXPECT_TRUE(RaisesPropCvt([&] { fill.SetLongValue(CFillProperties::SubFillHatch, 40); }));
    EXPECT_EQ(3, fill.GetFillHatch());
    fill.SetFillHatch(254);
    EXPECT_EQ(254, fill.GetFillHatch());
    fill.SetBackgroundMode(3);
    EXPECT_EQ(2, fill.GetBackgroundMode());

    DWORD color = 0;
    EXPECT_TRUE(fill.GetColorValue(CFillProperties::SubBackgroundColor, &color));
    EXPECT_TRUE(RaisesPropCvt([&] { fill.GetColorValue(CFillProperties::SubFillStyle, &color); }));
    // Asking for a known value by the wrong kind raises before the null pointer is used. An
    // unknown number such as 7, on the next line, just returns FALSE.
    EXPECT_TRUE(RaisesPropCvt([&] { fill.GetLongValue(CFillProperties::SubFillColor, nullptr); }));
    EXPECT_FALSE(fill.GetLongValue(7, nullptr));
    EXPECT_STREQ("<none>", ValueText(fill, CFillProperties::SubTransparentFill));
    EXPECT_STREQ("0x00FFFFFF", ValueText(fill, CFillProperties::SubFillColor));
    // A default group's ids end at 36; 37 is the first one past them and 29 lies below.
    EXPECT_TRUE(fill.OwnsId(36) && !fill.OwnsId(37) && !fill.OwnsId(29));
}

TEST(FillProperties, ArchiveLayoutAndTheEarlierSchema)
{
    CFillProperties fill(31);
    fill.SetFillColor(0x123456);
    fill.SetFillHatch(5);
    // After the leading 1 come the group's id, the schema, the fill colour, the transparent flag,
    // the style, the hatch, the background mode and the background colour. The id is the
    // constructor's 31, not the default.
    std::vector<BYTE> expected = Words({1, 31, 2, 0x123456, 0, 0, 5, 2, 0});
    expected.push_back(0); // the null picture
    expected.push_back(0);
    const std::vector<BYTE> bytes = StoreGroup(fill);
    EXPECT_EQ(expected, bytes);
    CFillProperties copy;
    ExpectTruncationsFail(bytes, copy);

    // A schema-1 transparent fill becomes a solid fill of its background colour.
    std::vector<BYTE> old = Words({1, 30, 1, 0xFF, 1, 2, 7, 2, 0xFF00});
    old.push_back(0);
    old.push_back(0);
    LoadFromBytes(old, [&](CArchive& ar) { copy.Serialize(ar); });
    // The stored fill colour 0xFF is dropped and the background 0xFF00 takes its place. Hatch 255
    // has all pattern bits clear and so shows only the fill colour, which makes the result solid
    // without the transparent flag.
    EXPECT_EQ(0xFF00u, copy.GetFillColor());
    EXPECT_EQ(0u, copy.GetBackgroundColor());
    EXPECT_EQ(255, copy.GetFillHatch());
    EXPECT_EQ(0, copy.GetFillStyle());
    EXPECT_EQ(0, copy.GetTransparentFill());

    std::vector<BYTE> minusOne = Words({1, 30, 1, -1, 0, 0, 3, 2, -1});
    minusOne.push_back(0);
    minusOne.push_back(0);
    LoadFromBytes(minusOne, [&](CArchive& ar) { copy.Serialize(ar); });
    // Under schema 1 a colour of -1 means the default: white for the fill, black for the
    // background.
    EXPECT_EQ(0xFFFFFFu, copy.GetFillColor());
    EXPECT_EQ(0u, copy.GetBackgroundColor());
    // Words are four bytes with the lowest first, so byte 8 is the low byte of the third word, the
    // schema.
    minusOne[8] = 2; // the same values under schema 2 stay
    LoadFromBytes(minusOne, [&](CArchive& ar) { copy.Serialize(ar); });
    EXPECT_EQ(0xFFFFFFFFu, copy.GetFillColor());

    // A hatch without a pattern reads as the default.
    std::vector<BYTE> bad = Words({1, 30, 2, 0, 0, 2, 300, 2, 0});
    bad.push_back(0);
    bad.push_back(0);
    LoadFromBytes(bad, [&](CArchive& ar) { copy.Serialize(ar); });
    // Loading replaces 300 with 3 and carries on, whereas SetLongValue raises for a hatch without
    // a pattern.
    EXPECT_EQ(3, copy.GetFillHatch());
}

TEST(FillProperties, SharedPicturesAreCountedNotLeakedOrLost)
{
    // The checks below compare absolute counts, so a picture left over from an earlier test would
    // upset them all.
    ASSERT_EQ(0, CTestPicture::s_nAlive);
    {
        CTestPicture* pPicture = new CTestPicture(kGreen);
        CFillProperties* pFill = new CFillProperties;
        pFill->AddRef();
        pFill->SetFillImage(pPicture);
        pFill->SetFillImage(nullptr); // ignored
        EXPECT_EQ(pPicture, pFill->GetFillImage());
        CProperty* pClone = pFill->Clone();
        pClone->AddRef();
        // The pool keeps a copy of its own, so the picture now has three holders: pFill, pClone
        // and the pooled copy. Intern also hands the caller a reference, which is why pPooled is
        // released later without an AddRef here.
        CProperty* pPooled = GetPropertyPool()->Intern(pFill);
        EXPECT_EQ(3, pPicture->m_nRef);
        pFill->Release();
        pClone->Release();
        EXPECT_EQ(1, CTestPicture::s_nAlive); // the pool's copy still holds it
        EXPECT_EQ(pPicture, static_cast<CFillProperties*>(pPooled)->GetFillImage());
        pPooled->Release();
        // The count is read only after the purge, as the pool may still keep the copy once the
        // caller's reference is gone.
        GetPropertyPool()->Purge();
        EXPECT_EQ(0, CTestPicture::s_nAlive);
    }

    // Two fills that share a picture store it once and load it shared.
    CTestPicture* pPicture = new CTestPicture(kBlue);
    // Both stay in scope to the end of the test and hold the original, so the count of live
    // pictures should not fall below 1 from here on.
    CFillProperties a, b;
    a.SetFillImage(pPicture);
    b.SetFillImage(pPicture);
    const std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
    });
    CProperty* pA = nullptr;
    CProperty* pB = nullptr;
    LoadFromBytes(bytes, [&](CArchive& ar) {
        ArchiveReadProperty(ar, pA);
        ArchiveReadProperty(ar, pB);
        // Takes the test's own references, matched by the two Release calls further down, which
        // free the loaded fills.
        pA->AddRef();
        pB->AddRef();
    });
    IFillPicture* pLoaded = static_cast<CFillProperties*>(pA)->GetFillImage();
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(pLoaded, static_cast<CFillProperties*>(pB)->GetFillImage());
    // One reference from each loaded fill and none left behind by the archive, so releasing both
    // fills deletes the picture.
    EXPECT_EQ(2, static_cast<CTestPicture*>(pLoaded)->m_nRef);
    EXPECT_EQ(kBlue, static_cast<CTestPicture*>(pLoaded)->m_color);
    EXPECT_FALSE(pA->IsEqual(&a)); // equal pictures, different objects
    pA->Release();
    pB->Release();
    EXPECT_EQ(1, CTestPicture::s_nAlive); // the original, held by a and b

    // Cut short anywhere, a stored fill with its picture frees all it read.
    const std::vector<BYTE> one = StoreToBytes([&](CArchive& ar) { ar.WriteObject(&a); });
    // Runs over every length short of the whole. Each cut must raise, leave pCut null and bring
    // the live count back to 1, the original alone, even where the picture was already created.
    for (size_t n = 0; n < one.size(); ++n) {
        const std::vector<BYTE> prefix(one.begin(), one.begin() + n);
        CProperty* pCut = nullptr;
        EXPECT_TRUE(LoadRaisesArchiveError(prefix, [&](CArchive& ar) { ArchiveReadProperty(ar, pCut); })) << n;
        EXPECT_EQ(nullptr, pCut) << n;
        EXPECT_EQ(1, CTestPicture::s_nAlive) << n;
    }
}

TEST(FillProperties, APictureSlotHoldingAnotherClassIsRefused)
{
    CShadowProperties notAPicture;
    std::vector<BYTE> bytes = Words({1, 30, 2, 0, 0, 3, 3, 2, 0});
    // The object itself is valid and readable; only its class is wrong. Loading must check the
    // class before using the object as a picture, and the slot must stay empty.
    const std::vector<BYTE> object = StoreToBytes([&](CArchive& ar) { ar.WriteObject(&notAPicture); });
    bytes.insert(bytes.end(), object.begin(), object.end());
    CFillProperties fill;
    EXPECT_TRUE(LoadRaisesArchiveError(bytes, [&](CArchive& ar) { fill.Serialize(ar); }));
    EXPECT_EQ(nullptr, fill.GetFillImage());
}

TEST(FillProperties, GradientBands)
{
    const COLORREF c1 = RGB(200, 100, 0), c2 = RGB(0, 100, 200);
    auto step = GradientStepColor;
    CDibCanvas canvas(40, 40, kWhite);
    const RECT wide = {0, 0, 32, 8};
    // With 64 steps over 32 units, band f runs from 32 * f / 64 to 32 * (f + 1) / 64 in whole
    // units. Step 1 covers 0 to 1, step 2 is empty and step 3 covers 1 to 2, so only odd steps are
    // visible.
    PaintFillSample(canvas.DC(), wide, c1, c2, 1);
    EXPECT_EQ(step(1), canvas.Pixel(0, 4)); // the odd steps' bands, one unit each
    EXPECT_EQ(step(3), canvas.Pixel(1, 4));
    EXPECT_EQ(step(63), canvas.Pixel(31, 4));
    // The canvas is wider than the shape, so the first column past the right edge shows any
    // overrun.
    EXPECT_EQ(kWhite, canvas.Pixel(32, 4));

    canvas.Fill(kWhite);
    const RECT high = {0, 0, 8, 32};
    PaintFillSample(canvas.DC(), high, c1, c2, 0);
    EXPECT_EQ(step(1), canvas.Pixel(4, 31)); // colour 1 at the bottom
    EXPECT_EQ(step(63), canvas.Pixel(4, 0));

    canvas.Fill(kWhite);
    const RECT square = {0, 0, 40, 40};
    CFillProperties fill;
    fill.SetFillColor(c1);
    fill.SetBackgroundColor(c2);
    fill.SetFillHatch(CFillProperties::HatchRadialGradient);
    fill.PaintGradient(canvas.DC(), square);
    EXPECT_EQ(c1, canvas.Pixel(0, 0)); // outside every ring
    const COLORREF centre = canvas.Pixel(20, 20);
    // Loose limits, because the exact ring at this pixel depends on how the ellipses are
    // rasterised. The centre only has to be near colour 2.
    EXPECT_GT(GetBValue(centre), 150);
    EXPECT_LT(GetRValue(centre), 50);
}

TEST(FillProperties, GradientBandsOfAHugeShapeStayInOrder)
{
    // A shape 2^30 units square shown 64 pixels across: each band is one
    // pixel. The shape's extent times a band number passes the range of int.
    const LONG huge = 1L << 30;
    // An extent of 2^30 times band number 2 is already 2^31, one more than a 32-bit int can hold,
    // so the band edges need wider arithmetic.
    const RECT shape = {0, 0, huge, huge};
    for (int nKind = 0; nKind < 2; ++nKind) {
        CDibCanvas canvas(64, 64, kWhite);
        CDC* pDC = canvas.DC();
        // The map mode must come first, since GDI ignores the extents in MM_TEXT. One pixel then
        // stands for 2^30 / 64 = 2^24 units, exactly one band.
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(huge / 64, huge / 64);
        pDC->SetViewportExt(1, 1);
        PaintFillSample(pDC, shape, RGB(200, 100, 0), RGB(0, 100, 200), nKind);
        // Unlike the 32-unit sample, all 64 bands are visible here. For kind 0, band 0 is pixel
        // row 63 and band 63 is row 0; for kind 1, band f is column f.
        for (int f = 0; f < 64; ++f) {
            // Vertical bands run from colour 1 at the bottom, horizontal ones from the left.
            const COLORREF pixel = nKind == 0 ? canvas.Pixel(32, 63 - f) : canvas.Pixel(f, 32);
            EXPECT_EQ(GradientStepColor(f), pixel) << "kind " << nKind << ", band " << f;
        }
    }
}
