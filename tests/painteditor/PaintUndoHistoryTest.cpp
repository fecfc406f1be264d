// The canvas's undo steps keep only the difference a change made: the
// coding round trip, hostile codes, and steps whose picture changed shape or
// changed outside any step.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PaintTestSupport.h"
#include "painteditor/PaintUndoHistory.h"
#include "tests/common/TestColors.h"

namespace {

using Words = std::vector<DWORD>;

struct DifferenceCase {
    const char* name;
    Words before, after;
    size_t maxCodeWords; // what the coding may cost at most
};

} // namespace

TEST(PaintUndoHistoryCoding, DifferenceRoundTripsBothWaysAndStaysSmallForPlainChanges)
{
    const Words plain(1000, 0xFFFFFF);
    Words filled(1000, 0xFF0000);
    Words dotted = plain;
    for (size_t i = 7; i < dotted.size(); i += 97)
        dotted[i] = 0x000000;
    Words mixed = plain;
    mixed[0] = 1;                                    // a literal at the start
    mixed[1] = 2;                                    //
    std::fill(mixed.begin() + 10, mixed.begin() + 500, 0x00FF00); // a run
    mixed[998] = 3;                                  // a literal at the end
    mixed[999] = 4;
    const DifferenceCase cases[] = {
        {"no change", plain, plain, 1},
        {"a whole plain area filled", plain, filled, 2},
        {"scattered dots", plain, dotted, 3 * 11 + 1},
        {"literals at both ends and a run", plain, mixed, 12},
        {"a single word", Words{5}, Words{9}, 2},
        {"empty", Words{}, Words{}, 0},
    };
    for (const DifferenceCase& c : cases) {
        Words code;
        CPaintUndoHistory::EncodeDifference(c.before.data(), c.after.data(), c.before.size(), code);
        EXPECT_LE(code.size(), c.maxCodeWords) << c.name;
        Words words = c.before;
        ASSERT_TRUE(CPaintUndoHistory::ApplyDifference(code, words.data(), words.size())) << c.name;
        EXPECT_EQ(c.after, words) << c.name;
        ASSERT_TRUE(CPaintUndoHistory::ApplyDifference(code, words.data(), words.size())) << c.name;
        EXPECT_EQ(c.before, words) << c.name;
    }
}

TEST(PaintUndoHistoryCoding, CodesThatDoNotFitChangeNothing)
{
    const DWORD kSkip = 0u << 30, kRun = 1u << 30, kLiteral = 2u << 30;
    const Words hostile[] = {
        {kSkip | 9},                    // past the end
        {kRun | 4, 7, kRun | 5, 7},     // the second run goes past the end
        {kRun | 2},                     // run without its value
        {kLiteral | 3, 1, 2},           // literal cut short
        {kLiteral | 0x3FFFFFFF, 1},     // a count near the limit
        {3u << 30 | 1, 0},              // no such token
    };
    for (const Words& code : hostile) {
        Words words(8, 0x11);
        EXPECT_FALSE(CPaintUndoHistory::ApplyDifference(code, words.data(), words.size())) << code[0];
        EXPECT_EQ(Words(8, 0x11), words) << code[0];
    }
}

// A fill over a large, plain picture keeps a few bytes, not a copy.
TEST_F(CanvasTest, FillOfALargePictureKeepsOnlyItsDifference)
{
    NewImage(600, 500);
    canvas.m_image.DrawLine(0, 250, 599, 250, 1, kBlack);
    const std::vector<COLORREF> before = PixelsOf(canvas.m_image);
    canvas.m_fillColor = kRed;
    canvas.SetTool(CPaintArea::ToolFill);
    Down(3, 3);
    Up(3, 3);
    const std::vector<COLORREF> after = PixelsOf(canvas.m_image);
    ASSERT_NE(before, after);
    ASSERT_TRUE(canvas.Undo());
    EXPECT_LT(canvas.m_history.GetStepBytes(), 1024u);
    EXPECT_EQ(before, PixelsOf(canvas.m_image));
    ASSERT_TRUE(canvas.Redo());
    EXPECT_EQ(after, PixelsOf(canvas.m_image));
}

// Undo over a change of size and depth, and over a change drawn outside
// any step after an undo: every state comes back exactly.
TEST_F(CanvasTest, UndoCrossesShapeChangesAndChangesOutsideSteps)
{
    canvas.SetColor(kBlack);
    const std::vector<COLORREF> start = PixelsOf(canvas.m_image);
    Drag({{2, 2}, {2, 20}});
    const std::vector<COLORREF> stroke = PixelsOf(canvas.m_image);
    ASSERT_TRUE(canvas.ApplyResize(20, 12, 8, FALSE));
    const std::vector<COLORREF> small = PixelsOf(canvas.m_image);
    Drag({{5, 1}, {15, 1}});
    const std::vector<COLORREF> line = PixelsOf(canvas.m_image);

    ASSERT_TRUE(canvas.Undo());
    EXPECT_EQ(small, PixelsOf(canvas.m_image));
    ASSERT_TRUE(canvas.Undo());
    EXPECT_EQ(40, canvas.m_image.GetWidth());
    EXPECT_EQ(stroke, PixelsOf(canvas.m_image));
    ASSERT_TRUE(canvas.Redo());
    ASSERT_TRUE(canvas.Redo());
    EXPECT_EQ(line, PixelsOf(canvas.m_image));

    // Drawn by the owner after an undo, outside any step: undo takes that
    // first, and what was undone before cannot be redone over it.
    ASSERT_TRUE(canvas.Undo());
    canvas.m_image.FillArea(CRect(0, 5, 3, 8), kBlue);
    const std::vector<COLORREF> outside = PixelsOf(canvas.m_image);
    EXPECT_FALSE(canvas.Redo());
    EXPECT_EQ(outside, PixelsOf(canvas.m_image));
    ASSERT_TRUE(canvas.Undo());
    EXPECT_EQ(small, PixelsOf(canvas.m_image));
    ASSERT_TRUE(canvas.Undo());
    EXPECT_EQ(stroke, PixelsOf(canvas.m_image));
    ASSERT_TRUE(canvas.Undo());
    EXPECT_EQ(start, PixelsOf(canvas.m_image));
    EXPECT_FALSE(canvas.CanUndo());
}
