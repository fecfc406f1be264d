// CString, CPoint, CSize and CRect: the behaviours callers lean on.
#include <gtest/gtest.h>

#include "framework/Rect.h"
#include "framework/String.h"
#include "resources/resource.h"

TEST(CStringTest, ExtractionClampsOutOfRangeArguments)
{
    const CString s("Diagram");
    // A negative start counts as 0 and leaves the count whole, so Mid(-2, 3) gives "Dia" and not
    // "D". Counts past the end are cut to what is left, and negative counts give an empty string.
    struct Case {
        CString got;
        const char* want;
    } cases[] = {
        {s.Mid(3), "gram"},
        {s.Mid(3, 2), "gr"},
        {s.Mid(-2, 3), "Dia"},
        {s.Mid(7), ""},
        {s.Mid(20, 5), ""},
        {s.Mid(5, 100), "am"},
        {s.Left(0), ""},
        {s.Left(100), "Diagram"},
        {s.Left(-1), ""},
        {s.Right(3), "ram"},
        {s.Right(99), "Diagram"},
        {s.Right(-4), ""},
        {s.SpanIncluding("DiaX"), "Dia"},
        {s.SpanExcluding("g"), "Dia"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.got, c.want);
}

TEST(CStringTest, SearchAndEdit)
{
    CString s("a,b,,c");
    EXPECT_EQ(s.Find(','), 1);
    EXPECT_EQ(s.Find(',', 2), 3);
    // Index 6 is the length of "a,b,,c", so the search starts at the end and finds nothing.
    EXPECT_EQ(s.Find(',', 6), -1);
    EXPECT_EQ(s.Find(",,"), 3);
    EXPECT_EQ(s.ReverseFind(','), 4);
    EXPECT_EQ(s.FindOneOf("cb"), 2);
    EXPECT_EQ(s.Replace(",,", ";"), 1);
    EXPECT_STREQ(s, "a,b;c");
    // Remove returns how many characters went, leaving "ab;c". Insert then moves index 99 to the
    // end and returns the new length, 5; Delete cuts its count to the tail and returns the length
    // left, 1.
    EXPECT_EQ(s.Remove(','), 1);
    EXPECT_EQ(s.Insert(99, "!"), 5);
    EXPECT_EQ(s.Delete(1, 50), 1);
    EXPECT_STREQ(s, "a");

    CString r("aXa");
    EXPECT_EQ(r.Replace("a", "aa"), 2); // the replacement is not searched again
    EXPECT_STREQ(r, "aaXaa");

    CString t("  \t pad \r\n");
    EXPECT_STREQ(t.Trim(), "pad");
    CString u("xxpadyy");
    EXPECT_STREQ(u.TrimLeft('x').TrimRight("y"), "pad");
}

TEST(CStringTest, CompareAndCase)
{
    // Windows-1252 text: the sources spell the bytes out.
    const CString s("Stra\xDF"
                    "e \xE9t\xE9");
    // The literal is split because a hex escape swallows every hex digit after it, and E is one.
    EXPECT_EQ(s.CompareNoCase("STRA\xDF"
                              "E \xC9T\xC9"),
              0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_GT(CString("b").Compare("abc"), 0);
    EXPECT_TRUE(CString("x") == "x");
    CString up("mixed Case \xE9");
    up.MakeUpper();
    EXPECT_STREQ(up, "MIXED CASE \xC9");
}

TEST(CStringTest, BufferFormatAndLength)
{
    CString s;
    char* p = s.GetBuffer(10);
    strcpy(p, "abc");
    // Takes the length from the terminator strcpy wrote into the buffer.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 3);

    CString n("a\0b", 3); // counted text may hold NULs
    EXPECT_EQ(n.GetLength(), 3);

    CString f;
    // %5.2f pads 2.50 to five characters, hence two spaces after 42.
    f.Format("%s=%d %5.2f", "w", 42, 2.5);
    EXPECT_STREQ(f, "w=42  2.50");
    CString big;
    big.Format("%s", std::string(5000, 'z').c_str());
    EXPECT_EQ(big.GetLength(), 5000);
}

TEST(CStringTest, ResourcesAndBstr)
{
    CString title;
    EXPECT_TRUE(title.LoadString(AFX_IDS_APP_TITLE));
    EXPECT_STREQ(title, "Lorvane");
    // Starts with text to show that a failed load empties the string.
    CString missing("old");
    EXPECT_FALSE(missing.LoadString(0xFFF0));
    EXPECT_TRUE(missing.IsEmpty());

    const CString s("Gr\xFC\xDF"
                    "e");
    BSTR b = s.AllocSysString();
    ASSERT_NE(b, nullptr);
    // The length counts UTF-16 units: five characters, each a single unit.
    EXPECT_EQ(SysStringLen(b), 5u);
    EXPECT_EQ(b[2], L'\u00FC');
    EXPECT_STREQ(CString(static_cast<LPCWSTR>(b)), s);
    // The BSTR belongs to the caller, who must free it.
    SysFreeString(b);
}

TEST(GeometryTest, RectOperations)
{
    CRect r(10, 20, 0, 5);
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(0, 5, 10, 20));
    EXPECT_EQ(r.Width(), 10);
    // The centre is cut to whole numbers: (5 + 20) / 2 gives 12.
    EXPECT_EQ(r.CenterPoint(), CPoint(5, 12));
    EXPECT_TRUE(r.PtInRect(CPoint(0, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5))); // right edge is outside
    EXPECT_EQ(r & CRect(5, 0, 20, 8), CRect(5, 5, 10, 8));
    EXPECT_EQ(r | CRect(-5, 0, 1, 1), CRect(-5, 0, 10, 20));
    EXPECT_TRUE((r & CRect(50, 50, 60, 60)).IsRectEmpty());
    // TopLeft refers into the rectangle itself, so adding to it moves that corner only.
    r.TopLeft() += CSize(1, 1);
    EXPECT_EQ(r, CRect(1, 6, 10, 20));
    r.InflateRect(1, 2);
    EXPECT_EQ(r, CRect(0, 4, 11, 22));
    EXPECT_EQ(CPoint(3, 4) - CPoint(1, 1), CSize(2, 3));
    // The packed words are read as signed, so -3 survives in the low half.
    EXPECT_EQ(CPoint(MAKELONG(-3, 7)), CPoint(-3, 7));
}
