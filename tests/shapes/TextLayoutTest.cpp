// Breaking a text into lines, measuring the block and drawing it: line
// positions are checked against measured extents, pixels only where the
// font does not decide them.
#include <gtest/gtest.h>

#include <string>

#include "TextTestSupport.h"
#include "model/DibCanvas.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "common/TestColors.h"

namespace {

typedef std::vector<std::pair<int, int>> Lines;


// A rectangle at (10, 10) whose room for the text is exactly nWidth wide.
RECT RectForWidth(CTextComponent& text, CDC* pDC, LONG nWidth)
{
    SIZE border;
    RECT margins;
    text.GetBorderSize(&border, pDC);
    text.GetTextMargins(&margins, pDC);
    const LONG inset =
        std::max<LONG>(1, border.cx / 2) + std::max<LONG>(1, border.cx - border.cx / 2) + margins.left + margins.right;
    return RECT{10, 10, 10 + nWidth - 1 + inset, 200};
}

Lines Break(const char* pszText, LONG multiline, LONG wordbreak, LONG nWidth, CArialDC& dc)
{
    CTextComponent* pText = NewText(pszText, RECT{0, 0, 0, 0}, multiline, wordbreak);
    pText->SetRect(RectForWidth(*pText, dc.DC(), nWidth));
    pText->UpdateBounds(nullptr, FALSE);
    CTextLineTable table;
    const int nLines = pText->BreakLines(dc.DC(), table);
    pText->Release();
    EXPECT_EQ(nLines, table.GetCount());
    return LinesOf(table);
}

// A text drawn in red with a red frame and black letters of 16 points.
CTextComponent* NewDrawnText(const char* pszText, RECT rect, LONG horz, LONG vert)
{
    CTextComponent* pText = NewText(pszText, rect);
    pText->SetLongValue(PROPID_HORZ_ALIGN, horz);
    pText->SetLongValue(PROPID_VERT_ALIGN, vert);
    CFillProperties fill(PROPID_FILL);
    fill.SetFillColor(kRed);
    pText->PutProperty(&fill);
    CLineProperties line(PROPID_LINE);
    line.SetLineColor(kRed);
    line.SetLogicalWidthOnly(1);
    pText->PutProperty(&line);
    CFontProperties font(PROPID_FONT);
    font.SetHeight(24);
    font.SetFontColor(kBlack);
    pText->PutProperty(&font);
    pText->UpdateBounds(nullptr, FALSE);
    return pText;
}

// The box of the dark pixels (text ink), empty when there are none.
RECT InkBox(const CDibCanvas& canvas, int width, int height)
{
    RECT box = {width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = canvas.Pixel(x, y);
            if (GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
        }
    return box;
}

bool HasInk(const RECT& box) { return box.right >= 0; }

RECT DrawAndFindInk(CTextComponent& text, int width, int height)
{
    CDibCanvas canvas(width, height);
    text.GetGraphicInterface()->Draw(canvas.DC());
    return InkBox(canvas, width, height);
}

} // namespace

TEST(TextLineTable, HalvesAreSetApartAndTheTableGrows)
{
    CTextLineTable table;
    table.SetLineLength(2, 7);
    EXPECT_EQ(3, table.GetCount());
    EXPECT_EQ(0, table.GetLineStart(2));
    table.SetLineStart(2, 5);
    EXPECT_EQ(7, table.GetLineLength(2));
    EXPECT_EQ(5, table.GetLineStart(2));
    EXPECT_EQ(0, table.GetLineLength(0));
    EXPECT_EQ(0, table.GetLineStart(9));
    EXPECT_STREQ("fghij", table.GetLineText("abcdefghij", 2));
    // Past the end of the text the line is what is left of it.
    EXPECT_STREQ("fg", table.GetLineText("abcdefg", 2));
    EXPECT_STREQ("", table.GetLineText("abc", 2));
    table.SetLineStart(-1, 3);
    EXPECT_EQ(3, table.GetCount());
}

TEST(TextLayout, LineBreaksEndLinesAndAreNoPartOfThem)
{
    CArialDC dc;
    struct Case {
        const char* pszText;
        Lines lines;
    };
    const Case cases[] = {
        {"a\r\nb", {{0, 1}, {3, 1}}}, {"a\rb", {{0, 1}, {2, 1}}},
        {"a\nb", {{0, 1}, {2, 1}}},   {"a\r\r\nb", {{0, 1}, {2, 0}, {4, 1}}},
        {"a\n", {{0, 1}, {2, 0}}},    {"", {}},
        {"  ab  cd ", {{0, 9}}},      {"\n", {{0, 0}, {1, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lines, Break(c.pszText, 1, 0, 1000, dc)) << c.pszText;
    // Single line: one line of the whole text, breaks and all.
    EXPECT_EQ((Lines{{0, 0}}), Break("", 0, 0, 1000, dc));
    EXPECT_EQ((Lines{{0, 4}}), Break("a\r\nb", 0, 1, 5, dc));
}

TEST(TextLayout, WordsWrapAtTheRoomOfTheBox)
{
    CArialDC dc;
    const LONG between = (dc.Width("abc") + dc.Width("abc def")) / 2;
    struct Case {
        const char* pszText;
        LONG nWidth;
        Lines lines;
    };
    const Case cases[] = {
        // The line keeps its trailing space; the next starts with the word.
        {"abc def", between, {{0, 4}, {4, 3}}},
        // A word wider than the box is not split.
        {"abcdefghij", dc.Width("abc"), {{0, 10}}},
        {"abcdefghij\nx", dc.Width("abc"), {{0, 10}, {11, 1}}},
        {"aa bb cc", (dc.Width("aa bb") + dc.Width("aa bb cc")) / 2, {{0, 6}, {6, 2}}},
        // A wrap before a line break, and leading spaces on the first line.
        {"abc def\nx", between, {{0, 4}, {4, 3}, {8, 1}}},
        {"  ab cd", (dc.Width("  ab") + dc.Width("  ab cd")) / 2, {{0, 5}, {5, 2}}},
        // Exactly the width of the text fits.
        {"abc def", dc.Width("abc def"), {{0, 7}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lines, Break(c.pszText, 1, 1, c.nWidth, dc)) << c.pszText;
    // Without word breaks nothing wraps.
    EXPECT_EQ((Lines{{0, 7}}), Break("abc def", 1, 0, between, dc));
}

TEST(TextLayout, LongTextsStopAtTheTableLimit)
{
    CArialDC dc;
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += "a\n";
    const Lines lines = Break(text.c_str(), 1, 0, 1000, dc);
    ASSERT_EQ(32768u, lines.size());
    EXPECT_EQ((std::pair<int, int>{65534, 1}), lines.back());
    EXPECT_EQ((Lines{{0, 0xFFFF}}), Break(text.c_str(), 0, 0, 1000, dc));
    // One unwrapped line of many words.
    std::string words;
    for (int i = 0; i < 20000; ++i)
        words += "ab ";
    EXPECT_EQ((Lines{{0, 60000}}), Break(words.c_str(), 1, 0, 1000, dc));
}

TEST(TextLayout, BreakingKeepsTheMappingOfTheDC)
{
    for (int nMode : {MM_ANISOTROPIC, MM_ISOTROPIC}) {
        CArialDC dc;
        dc.DC()->SetMapMode(nMode);
        dc.DC()->SetWindowExt(100, 100);
        dc.DC()->SetViewportExt(200, -200);
        const CSize window = dc.DC()->GetWindowExt();
        const CSize viewport = dc.DC()->GetViewportExt();
        Break("abc def\nx", 1, 1, 30, dc);
        EXPECT_EQ(window.cx, dc.DC()->GetWindowExt().cx) << nMode;
        EXPECT_EQ(window.cy, dc.DC()->GetWindowExt().cy) << nMode;
        EXPECT_EQ(viewport.cx, dc.DC()->GetViewportExt().cx) << nMode;
        EXPECT_EQ(viewport.cy, dc.DC()->GetViewportExt().cy) << nMode;
    }
}

TEST(TextLayout, TheBlockIsTheWidestLineAndTheSumOfTheHeights)
{
    CArialDC dc;
    CTextComponent* pText = NewText("ab\n\nWide line", RECT{0, 0, 1000, 100}, 1);
    SIZE size;
    pText->MeasureText(&size, dc.DC());
    // The component's own font measures.
    std::unique_ptr<CFont> font(
        static_cast<CFontProperties*>(pText->FindProperty(PROPID_FONT, FALSE))->CreateFont(dc.DC()));
    CFont* pOld = dc.DC()->SelectObject(font.get());
    TEXTMETRICA metrics;
    dc.DC()->GetTextMetrics(&metrics);
    const CSize ab = dc.DC()->GetTextExtent("ab", 2);
    const CSize wide = dc.DC()->GetTextExtent("Wide line", 9);
    dc.DC()->SelectObject(pOld);
    EXPECT_EQ(wide.cx, size.cx);
    EXPECT_EQ(ab.cy + metrics.tmHeight + metrics.tmExternalLeading + wide.cy, size.cy);
    // The DC keeps its own font.
    EXPECT_EQ(dc.Width("ab"), dc.DC()->GetTextExtent("ab", 2).cx);
    // Without a Font group the DC's font measures.
    pText->RemoveProperty(PROPID_FONT);
    pText->SetText("Wide line");
    pText->MeasureText(&size, dc.DC());
    EXPECT_EQ(dc.Width("Wide line"), size.cx);
    pText->Release();
}

TEST(TextDrawing, TheFrameIsFilledAndTheTextStaysInsideTheShape)
{
    const int width = 200, height = 120;
    CDibCanvas canvas(width, height, kWhite);
    // A text far too long for its box, left aligned, so it runs off the right.
    CTextComponent* pText = NewDrawnText("WWWWWWWWWWWWWWWWWWWWWWWW", RECT{20, 30, 150, 90}, 0, 4);
    pText->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kRed, canvas.Pixel(25, 35));
    EXPECT_EQ(kRed, canvas.Pixel(145, 85));
    const RECT ink = InkBox(canvas, width, height);
    ASSERT_TRUE(HasInk(ink));
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 149);
    EXPECT_GE(ink.top, 30);
    EXPECT_LE(ink.bottom, 89);
    for (int x = 0; x < width; ++x) {
        EXPECT_EQ(kWhite, canvas.Pixel(x, 10));
        EXPECT_EQ(kWhite, canvas.Pixel(x, 100));
    }
    for (int y = 0; y < height; ++y)
        EXPECT_EQ(kWhite, canvas.Pixel(160, y));
    // The DC comes back as it was given.
    EXPECT_EQ(1, canvas.DC()->SaveDC());
    canvas.DC()->RestoreDC(-1);

    // An empty text draws only its frame.
    pText->SetText("");
    EXPECT_FALSE(HasInk(DrawAndFindInk(*pText, width, height)));
    pText->Release();
}

TEST(TextDrawing, AlignmentPlacesTheBlockInTheBox)
{
    const RECT rect = {10, 10, 290, 190};
    RECT ink[3][3];
    for (LONG horz : {0, 1, 2})
        for (LONG vert : {0, 4, 8}) {
            CTextComponent* pText = NewDrawnText("Ab\r\ncd", rect, horz, vert);
            pText->SetLongValue(PROPID_MULTILINE, 1);
            ink[horz][vert / 4] = DrawAndFindInk(*pText, 300, 200);
            ASSERT_TRUE(HasInk(ink[horz][vert / 4])) << horz << " " << vert;
            pText->Release();
        }
    for (int v = 0; v < 3; ++v) {
        EXPECT_LT(ink[0][v].left, ink[1][v].left);
        EXPECT_LT(ink[1][v].right, ink[2][v].right);
        EXPECT_LT(ink[0][v].right, 150);
        EXPECT_GT(ink[2][v].left, 150);
    }
    for (int h = 0; h < 3; ++h) {
        EXPECT_LT(ink[h][0].top, ink[h][1].top);
        EXPECT_LT(ink[h][1].bottom, ink[h][2].bottom);
        EXPECT_LT(ink[h][0].bottom, 100);
        EXPECT_GT(ink[h][2].top, 100);
        // Centred both ways: the block's middle is near the box's.
        EXPECT_NEAR(100, (ink[h][1].top + ink[h][1].bottom) / 2, 12);
    }
    EXPECT_NEAR(150, (ink[1][1].left + ink[1][1].right) / 2, 12);
}

TEST(TextDrawing, ATurnedTextRunsAlongTheTurnedShape)
{
    // Upright 120 x 40 about (100, 70); turned clockwise by 90 degrees it
    // stands 40 wide and 120 high.
    CTextComponent* pText = NewDrawnText("WWW", RECT{40, 50, 160, 90}, 0, 4);
    const RECT upright = DrawAndFindInk(*pText, 200, 140);
    ASSERT_TRUE(HasInk(upright));
    EXPECT_GT(upright.right - upright.left, upright.bottom - upright.top);

    pText->Rotate(900, 100.0f, 70.0f, 1, 1);
    pText->UpdateBounds(nullptr, FALSE);
    ASSERT_EQ(900, pText->GetRotationAngle());
    const RECT turned = DrawAndFindInk(*pText, 200, 140);
    ASSERT_TRUE(HasInk(turned));
    EXPECT_GT(turned.bottom - turned.top, turned.right - turned.left);
    // Inside the turned shape (80, 10)-(120, 130), starting at its top: the
    // left of the upright box went to the top.
    EXPECT_GE(turned.left, 80);
    EXPECT_LE(turned.right, 120);
    EXPECT_GE(turned.top, 10);
    EXPECT_LT(turned.top, 50);
    EXPECT_LT(turned.bottom, 110);
    // The length of the run is kept.
    EXPECT_NEAR(upright.right - upright.left, turned.bottom - turned.top, 3);
    pText->Release();
}

namespace {

// Draws into a canvas and records where each line is put out and with
// which escapement and orientation of the selected font.
class CRecordingDC : public CDC {
public:
    struct Output {
        POINT at;
        std::string text;
        LONG escapement;
        LONG orientation;
    };
    explicit CRecordingDC(CDibCanvas& canvas) { Attach(canvas.DC()->GetSafeHdc()); }
    ~CRecordingDC() override { Detach(); }
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) override
    {
        LOGFONTA font = {};
        ::GetObjectA(::GetCurrentObject(m_hDC, OBJ_FONT), sizeof(font), &font);
        outputs.push_back(Output{POINT{x, y}, std::string(lpszString, static_cast<size_t>(nCount)), font.lfEscapement,
                                 font.lfOrientation});
        return CDC::TextOut(x, y, lpszString, nCount);
    }
    std::vector<Output> outputs;
};

std::vector<CRecordingDC::Output> RecordDrawing(CTextComponent& text, int nMapMode = MM_TEXT)
{
    CDibCanvas canvas(300, 200);
    CRecordingDC dc(canvas);
    if (nMapMode != MM_TEXT) {
        // Logical y grows upwards from the bottom of the canvas.
        dc.SetMapMode(nMapMode);
        dc.SetWindowExt(300, -200);
        dc.SetViewportExt(300, 200);
        dc.SetViewportOrg(0, 200);
    }
    text.GetGraphicInterface()->Draw(&dc);
    return dc.outputs;
}

} // namespace

TEST(TextDrawing, LinesArePutOutAtTheirMeasuredPlaces)
{
    const RECT rect = {20, 30, 180, 110};
    for (LONG horz : {0, 1, 2})
        for (LONG vert : {0, 4, 8}) {
            CTextComponent* pText = NewDrawnText("ab\r\n\r\nWide", rect, horz, vert);
            pText->SetLongValue(PROPID_MULTILINE, 1);
            const std::vector<CRecordingDC::Output> outputs = RecordDrawing(*pText);

            // The layout worked out from the component's font.
            CArialDC measure;
            RECT margins;
            pText->GetTextMargins(&margins, measure.DC());
            std::unique_ptr<CFont> font(
                static_cast<CFontProperties*>(pText->FindProperty(PROPID_FONT, FALSE))->CreateFont(measure.DC()));
            measure.DC()->SelectObject(font.get());
            const CSize ab = measure.DC()->GetTextExtent("ab", 2);
            const CSize space = measure.DC()->GetTextExtent(" ", 1);
            const CSize wide = measure.DC()->GetTextExtent("Wide", 4);
            const RECT box = {rect.left + 1 + margins.left, rect.top + 1 + margins.top, rect.right - 1 - margins.right,
                              rect.bottom - 1 - margins.bottom};
            const LONG block = ab.cy + space.cy + wide.cy;
            LONG y = box.top;
            if (vert == 4)
                y = box.top + (box.bottom - block - box.top) / 2;
            else if (vert == 8)
                y = box.bottom - block;
            auto xFor = [&](LONG w) {
                return horz == 1 ? box.left + (box.right - w - box.left) / 2 : horz == 2 ? box.right - w : box.left;
            };

            // The empty middle line takes its room and puts nothing out.
            ASSERT_EQ(2u, outputs.size()) << horz << " " << vert;
            EXPECT_EQ("ab", outputs[0].text);
            EXPECT_EQ((POINT{xFor(ab.cx), y}), outputs[0].at) << horz << " " << vert;
            EXPECT_EQ("Wide", outputs[1].text);
            EXPECT_EQ((POINT{xFor(wide.cx), y + ab.cy + space.cy}), outputs[1].at) << horz << " " << vert;
            EXPECT_EQ(0, outputs[0].escapement);
            pText->Release();
        }
    // While it is being dragged only the frame is drawn.
    CTextComponent* pDragged = NewDrawnText("ab", rect, 1, 4);
    pDragged->SetTrackingFlag(TRUE);
    EXPECT_TRUE(RecordDrawing(*pDragged).empty());
    pDragged->Release();
}

TEST(TextDrawing, TurnedAndMirroredLinesFollowTheShape)
{
    // Upright about its centre (100, 70).
    CTextComponent* pText = NewDrawnText("ab\r\ncd", RECT{40, 50, 160, 90}, 1, 4);
    pText->SetLongValue(PROPID_MULTILINE, 1);
    const std::vector<CRecordingDC::Output> upright = RecordDrawing(*pText);
    ASSERT_EQ(2u, upright.size());

    // Turned clockwise by 90 degrees: each line's place turns with the shape
    // and the font runs along it.
    pText->Rotate(900, 100.0f, 70.0f, 1, 1);
    pText->UpdateBounds(nullptr, FALSE);
    const std::vector<CRecordingDC::Output> turned = RecordDrawing(*pText);
    ASSERT_EQ(2u, turned.size());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(upright[i].text, turned[i].text);
        EXPECT_NEAR(100 - (upright[i].at.y - 70), turned[i].at.x, 1) << i;
        EXPECT_NEAR(70 + (upright[i].at.x - 100), turned[i].at.y, 1) << i;
        EXPECT_EQ(-900, turned[i].escapement);
        EXPECT_EQ(-900, turned[i].orientation);
    }
    pText->Release();

    // With logical y growing upwards the lines are mirrored about the middle
    // of the box, so the first line still comes first from the top of the
    // screen.
    pText = NewDrawnText("ab\r\ncd", RECT{40, 50, 160, 90}, 0, 0);
    pText->SetLongValue(PROPID_MULTILINE, 1);
    const std::vector<CRecordingDC::Output> plain = RecordDrawing(*pText);
    const std::vector<CRecordingDC::Output> mirrored = RecordDrawing(*pText, MM_ANISOTROPIC);
    ASSERT_EQ(2u, plain.size());
    ASSERT_EQ(2u, mirrored.size());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(plain[i].at.x, mirrored[i].at.x);
        EXPECT_EQ(50 + 90 - plain[i].at.y, mirrored[i].at.y) << i;
    }
    pText->Release();
}
