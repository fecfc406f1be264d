/*
 * Checks the font group of the property model: how point size, height in logical units and weight
 * take new values, how typed and VARIANT accessors differ, which GDI font comes out and what goes
 * into an archive. Values enter through setters or a byte image and are read back through getters,
 * GetLogFont or the stored bytes. SetValue keeps points and height in step while SetLongValue
 * changes one alone, so each test picks the call that gives the state it needs. The expected
 * heights assume a 96-dpi screen.
 */
#include <gtest/gtest.h>
#include <memory>
#include "GroupTestSupport.h"
#include "framework/Font.h"
#include "model/FontProperties.h"

TEST(FontProperties, SizesInPointsAndLogicalUnits)
{
    CFontProperties font;
    EXPECT_EQ(10, LongOf(font, CFontProperties::SubSize));
    EXPECT_EQ(400, LongOf(font, CFontProperties::SubWeight));
    EXPECT_EQ(13, LongOf(font, CFontProperties::SubHeight)); // 10 points on a 96-dpi screen

    VARIANT one = MakeVariant(VT_I4, 1);
    // A size of 1 is turned down quietly: SetValue still returns TRUE, yet points and height stay
    // 10 and 13, so the result doesn't tell a caller whether the value was stored.
    EXPECT_TRUE(font.SetValue(CFontProperties::SubSize, &one));
    EXPECT_EQ(10, font.GetPointSize());
    EXPECT_EQ(13, font.GetHeight());
    VARIANT twelve = MakeVariant(VT_I4, 12);
    // An accepted size sets the height as well: 12 * 96 / 72 = 16.
    EXPECT_TRUE(font.SetValue(CFontProperties::SubSize, &twelve));
    EXPECT_EQ(12, font.GetPointSize());
    EXPECT_EQ(16, font.GetHeight());

    // The typed setter changes one of the two only.
    EXPECT_TRUE(font.SetLongValue(CFontProperties::SubSize, 20));
    EXPECT_EQ(20, font.GetPointSize());
    EXPECT_EQ(16, font.GetHeight());
    VARIANT height = MakeVariant(VT_I4, 32);
    // The link also runs from height to points: 32 * 72 / 96 = 24 replaces the 20 set above.
    EXPECT_TRUE(font.SetValue(CFontProperties::SubHeight, &height));
    EXPECT_EQ(24, font.GetPointSize());

    VARIANT heavy = MakeVariant(VT_I4, 1001);
    // GDI weights run from 0 to 1000, so 1001 is dropped in the same quiet way and the 400 stays.
    EXPECT_TRUE(font.SetValue(CFontProperties::SubWeight, &heavy));
    EXPECT_EQ(400, font.GetWeight());
}

TEST(FontProperties, FullConversionsAndTypedKinds)
{
    CFontProperties font;
    VARIANT signedColor = MakeVariant(VT_I4, 0xFF);
    EXPECT_TRUE(font.SetValue(CFontProperties::SubColor, &signedColor));
    EXPECT_EQ(0u, font.GetFontColor()); // the colour is VT_UI4 in this group
    VARIANT color = MakeVariant(VT_UI4, 0xFF);
    EXPECT_TRUE(font.SetValue(CFontProperties::SubColor, &color));
    EXPECT_EQ(0xFFu, font.GetFontColor());

    CVariantGuard face;
    ASSERT_TRUE(font.GetValue(CFontProperties::SubFaceName, face.Ptr()));
    EXPECT_EQ(VT_BSTR, face.Get().vt);
    EXPECT_STREQ("Arial", BstrToThreadString(face.Get().bstrVal));
    EXPECT_TRUE(font.SetValueText(CFontProperties::SubFaceName, L"Courier New"));
    EXPECT_STREQ("Courier New", font.GetFaceName());

    font.SetItalic(1);
    EXPECT_STREQ("<none>", ValueText(font, CFontProperties::SubItalic)); // a choice without a list

    CString text;
    EXPECT_TRUE(font.GetStringValue(CFontProperties::SubFaceName, &text));
    EXPECT_STREQ("Courier New", text);
    // A null string is stored as an empty name and isn't rejected.
    EXPECT_TRUE(font.SetStringValue(CFontProperties::SubFaceName, nullptr));
    EXPECT_STREQ("", font.GetFaceName());
    // Asking for a known value through a getter of another type raises. The null pointers in the
    // next checks show that the type is settled before anything is written.
    EXPECT_TRUE(RaisesPropCvt([&] { font.GetStringValue(CFontProperties::SubSize, &text); }));
    EXPECT_TRUE(RaisesPropCvt([&] { font.GetLongValue(CFontProperties::SubColor, nullptr); }));
    EXPECT_TRUE(RaisesPropCvt([&] { font.GetLongValue(CFontProperties::SubFaceName, nullptr); }));
    DWORD dw;
    EXPECT_TRUE(RaisesPropCvt([&] { font.GetColorValue(CFontProperties::SubHeight, &dw); }));
    // 9 is no sub-id of this group, which gives FALSE and not an exception.
    EXPECT_FALSE(font.GetColorValue(9, &dw));
    EXPECT_TRUE(font.OwnsId(48));
    EXPECT_FALSE(font.OwnsId(49));
}

TEST(FontProperties, LogFontOfTheGroup)
{
    CFontProperties font;
    font.SetFaceName("Liberation Sans Narrow With A Long Name");
    font.SetWeight(700);
    font.SetItalic(1);
    font.SetStrikeOut(0x101); // the low byte
    // The caller owns what CreateFont returns and must delete it, while the pointer from GetFont
    // further down stays with the group.
    std::unique_ptr<CFont> pFont(font.CreateFont(nullptr));
    LOGFONTA lf = {};
    ASSERT_NE(0, pFont->GetLogFont(&lf));
    // A negative lfHeight asks GDI for the character height instead of the cell height, hence -13
    // for a height of 13.
    EXPECT_EQ(-13, lf.lfHeight);
    EXPECT_EQ(700, lf.lfWeight);
    EXPECT_EQ(1, lf.lfItalic);
    EXPECT_EQ(0, lf.lfUnderline);
    EXPECT_EQ(1, lf.lfStrikeOut);
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
    EXPECT_STREQ("Liberation Sans Narrow With A L", lf.lfFaceName); // 31 characters

    // No positive height: the size in points for the DC.
    font.SetLongValue(CFontProperties::SubHeight, 0);
    // SetValue would derive a height from the 24 points and undo the zero, leaving the fallback
    // untested. With the height at 0 the font gets -(24 * 96 / 72) = -32.
    font.SetLongValue(CFontProperties::SubSize, 24);
    ASSERT_NE(0, font.GetFont(nullptr)->GetLogFont(&lf));
    EXPECT_EQ(-32, lf.lfHeight);
    EXPECT_EQ(font.GetFont(nullptr), font.GetFont(nullptr));
}

// Groups that describe the same font share it, so that drawing many of them
// selects it once; a change gives the group a font of its own, and a shared
// font outlives the group that made it while another holds it.
TEST(FontProperties, EqualGroupsShareOneFont)
{
    // Made on the heap so that it can be destroyed while the second group still holds the shared
    // font.
    std::unique_ptr<CFontProperties> pFirst(new CFontProperties);
    CFontProperties second, other;
    other.SetWeight(700);
    const HGDIOBJ hShared = pFirst->GetFont(nullptr)->GetSafeHandle();
    EXPECT_EQ(hShared, second.GetFont(nullptr)->GetSafeHandle());
    EXPECT_NE(hShared, other.GetFont(nullptr)->GetSafeHandle());

    pFirst.reset();
    LOGFONTA lf = {};
    // GetObjectA returns 0 for a deleted handle, so a filled LOGFONT shows that the font outlived
    // its maker.
    ASSERT_NE(0, ::GetObjectA(hShared, sizeof(lf), &lf));
    EXPECT_EQ(FW_NORMAL, lf.lfWeight);

    second.SetWeight(700);
    EXPECT_EQ(other.GetFont(nullptr)->GetSafeHandle(), second.GetFont(nullptr)->GetSafeHandle());
    // One user of the regular font is gone and the other has turned bold. A new group must still
    // get a working font of weight 400, not a stale handle.
    CFontProperties third;
    LOGFONTA fresh = {};
    ASSERT_NE(0, third.GetFont(nullptr)->GetLogFont(&fresh));
    EXPECT_EQ(FW_NORMAL, fresh.lfWeight);
}

TEST(FontProperties, ArchiveLayoutAndEquality)
{
    CFontProperties font(41);
    font.SetFaceName("Tahoma");
    font.SetFontColor(0x00FF00);
    font.SetUnderline(1);
    const std::vector<BYTE> bytes = StoreGroup(font);
    // Three words with the id 41 in the middle, the name behind a length byte, then seven words:
    // 12 + 1 + 6 + 28 = 47 bytes. Another order or size would make stored files unreadable.
    std::vector<BYTE> expected = Words({1, 41, 1});
    expected.push_back(6);
    for (char c : std::string("Tahoma"))
        expected.push_back(static_cast<BYTE>(c));
    const std::vector<BYTE> fields = Words({10, 0x00FF00, 13, 400, 0, 1, 0});
    expected.insert(expected.end(), fields.begin(), fields.end());
    EXPECT_EQ(expected, bytes);

    CFontProperties copy;
    LoadFromBytes(bytes, [&](CArchive& ar) { copy.Serialize(ar); });
    EXPECT_TRUE(copy.IsEqual(&font));
    ExpectTruncationsFail(bytes, copy);

    // A face-name length far beyond the data ends in the archive's exception.
    std::vector<BYTE> hostile = Words({1, 40, 1});
    for (BYTE b : {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})
        hostile.push_back(b);
    EXPECT_TRUE(LoadRaisesArchiveError(hostile, [&](CArchive& ar) { copy.Serialize(ar); }));

    CFontProperties lower(41);
    lower.Assign(&font, 0xFFFF);
    EXPECT_TRUE(lower.IsEqual(&font));
    // Names are compared with their case, so this one change is enough to make the groups differ.
    lower.SetFaceName("tahoma");
    EXPECT_FALSE(lower.IsEqual(&font));
    std::unique_ptr<CProperty> clone(font.Clone());
    EXPECT_TRUE(clone->IsEqual(&font));
}

TEST(FontProperties, LoadedSizesStayWithinWhatCanBeDrawn)
{
    // What the program writes reads back as it is; the larger sizes a
    // damaged file holds come back at the bound (a height of 32,767 made a
    // font of hundreds of megabytes).
    const struct {
        // The bound applies to the magnitude, so -5 passes and large negative values stop at the
        // negative limit. The lowest LONG has no positive counterpart, so it can't simply be
        // negated before the comparison.
        LONG points, height, wantPoints, wantHeight;
    } cases[] = {
        {10, 13, 10, 13},
        {kMaxFontPoints, kMaxFontHeight, kMaxFontPoints, kMaxFontHeight},
        {10, 32767, 10, kMaxFontHeight},
        {0x7FFFFFFF, -5, kMaxFontPoints, -5},
        {-0x7FFFFFFF, LONG(0x80000000), -kMaxFontPoints, -kMaxFontHeight},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> bytes = Words({1, 41, 1});
        bytes.push_back(5);
        for (char ch : std::string("Arial"))
            bytes.push_back(static_cast<BYTE>(ch));
        const std::vector<BYTE> fields = Words({c.points, 0, c.height, 400, 0, 0, 0});
        bytes.insert(bytes.end(), fields.begin(), fields.end());
        CFontProperties font;
        LoadFromBytes(bytes, [&](CArchive& ar) { font.Serialize(ar); });
        // Points and height are bounded separately on loading: a height of 32767 is cut while its
        // 10 points stay.
        EXPECT_EQ(c.wantPoints, font.GetPointSize()) << c.points;
        EXPECT_EQ(c.wantHeight, font.GetHeight()) << c.height;
    }
}
