// The canvas driven with mouse and key messages: every tool's pixels, undo
// and redo of each, Escape, the selection, the clipboard and resizing.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PaintTestSupport.h"
#include "framework/MessageBoxRecorder.h"
#include "tests/common/TestColors.h"

namespace {

using T = CPaintArea;

// Presses or releases Ctrl in the thread's key state, as GetKeyState sees it.
void SetCtrl(bool down)
{
    // The whole table is read and written back, so the other keys keep their state. The change
    // lasts until the next call, so a test that presses Ctrl must also release it.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    // The high bit of a key's byte means that it is down.
    keys[VK_CONTROL] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

// Each tool's stroke gives the expected pixels; one undo gives back the
// picture before, one redo the picture after, exactly.
TEST_F(CanvasTest, EveryToolDrawsItsPixelsAndUndoRedoReturnTheExactBitmap)
{
    // One row of the table: what to prepare, what to drag and which pixels must come out.
    struct Case {
        const char* name;
        int tool;
        // Runs after the tool is chosen and before the start picture is taken, so undo has to keep
        // what it drew.
        std::function<void(CanvasTest&)> before; // set-up left in the picture
        // A single point is a press and release on the spot; two or more points go through Drag.
        std::vector<POINT> drag;
        bool right;
        // A function and not a finished picture, so that it is worked out when its row is reached.
        std::function<std::vector<COLORREF>()> expected;
    };
    // Wraps drawing on a white 40 x 30 picture into a function for the table. The inner lambda
    // copies f, since the reference would be dead by the time the row is run.
    auto pic = [](const std::function<void(ExpectedPicture&)>& f) {
        return [f] {
            ExpectedPicture e(40, 30, kWhite);
            f(e);
            return e.pixels;
        };
    };
    auto box = [](CanvasTest& t) { t.canvas.m_image.DrawRect(5, 5, 20, 15, 1, kBlack, FALSE, FALSE); };
    // Draws the one-pixel outline from (5, 5) to (20, 15), both corners included. It serves the
    // rectangle tool in red and the fill cases in black.
    auto boxIn = [](ExpectedPicture& e, COLORREF c) {
        for (int x = 5; x <= 20; ++x) {
            e.Set(x, 5, c);
            e.Set(x, 15, c);
        }
        for (int y = 5; y <= 15; ++y) {
            e.Set(5, y, c);
            e.Set(20, y, c);
        }
    };
    auto boxPixels = [boxIn](ExpectedPicture& e) { boxIn(e, kBlack); };
    const std::vector<Case> cases = {
        {"pencil", T::ToolPencil, nullptr, {{3, 4}, {8, 4}, {8, 9}}, false, pic([](ExpectedPicture& e) {
             // Fill takes both corners as inclusive, so the two legs of the stroke share the pixel
             // (8, 4).
             e.Fill(3, 4, 8, 4, kRed);
             e.Fill(8, 4, 8, 9, kRed);
         })},
        {"pencil right button without transparency", T::ToolPencil, nullptr, {{1, 1}, {4, 1}}, true,
         pic([](ExpectedPicture& e) { e.Fill(1, 1, 4, 1, kRed); })},
        {"eraser paints white", T::ToolEraser, [](CanvasTest& t) { t.canvas.m_image.FillAll(kBlue); },
         {{10, 10}, {10, 10}}, false, [] {
             // Which pixels a wide pen covers is decided by GDI, so the expected picture is drawn
             // by GDI too instead of being listed by hand.
             return GdiOracle(40, 30, [](HDC dc) {
                 HBRUSH b = ::CreateSolidBrush(kBlue);
                 // FillRect leaves out the right and bottom edge; 41 and 31 cover the 40 x 30
                 // picture with one to spare.
                 RECT all = {0, 0, 41, 31};
                 ::FillRect(dc, &all, b);
                 ::DeleteObject(b);
                 HPEN p = ::CreatePen(PS_SOLID, 4, kWhite);
                 HGDIOBJ o = ::SelectObject(dc, p);
                 ::MoveToEx(dc, 10, 10, nullptr);
                 ::LineTo(dc, 10, 10);
                 ::SetPixelV(dc, 10, 10, kWhite);
                 ::SelectObject(dc, o);
                 ::DeleteObject(p);
             });
         }},
        {"line", T::ToolLine, nullptr, {{2, 20}, {9, 3}, {12, 20}}, false,
         pic([](ExpectedPicture& e) { e.Fill(2, 20, 12, 20, kRed); })},
        {"rectangle", T::ToolRect, nullptr, {{20, 15}, {30, 2}, {5, 5}}, false,
         pic([boxIn](ExpectedPicture& e) { boxIn(e, kRed); })},
        {"filled rectangle", T::ToolFilledRect, nullptr, {{5, 5}, {20, 15}}, false, [] {
             return GdiOracle(40, 30, [](HDC dc) {
                 HBRUSH b = ::CreateSolidBrush(kRed);
                 // The drag's end point (20, 15) plus one. With the null pen, Rectangle comes out
                 // one pixel smaller on the right and at the bottom, so columns 5 to 19 and rows 5
                 // to 14 are painted.
                 RECT r = {5, 5, 21, 16};
                 // The old objects are kept and selected back, because the brush can't be deleted
                 // while the device context still uses it.
                 HGDIOBJ o = ::SelectObject(dc, b);
                 HGDIOBJ p = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
                 ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
                 ::SelectObject(dc, o);
                 ::SelectObject(dc, p);
                 ::DeleteObject(b);
             });
         }},
        {"ellipse", T::ToolEllipse, nullptr, {{4, 4}, {30, 22}}, false, [] {
             return GdiOracle(40, 30, [](HDC dc) {
                 // The outline is one pixel wide, and the null brush keeps the inside white. The
                 // box ends at 31 and 23 because the end point (30, 22) belongs to the ellipse.
                 HPEN p = ::CreatePen(PS_SOLID, 1, kRed);
                 HGDIOBJ o = ::SelectObject(dc, p);
                 HGDIOBJ b = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
                 ::Ellipse(dc, 4, 4, 31, 23);
                 ::SelectObject(dc, o);
                 ::SelectObject(dc, b);
                 ::DeleteObject(p);
             });
         }},
        {"fill inside a closed box", T::ToolFill, box, {{10, 10}}, false, pic([&](ExpectedPicture& e) {
             boxPixels(e);
             // The inside of the outline: columns 6 to 19 and rows 6 to 14.
             e.Fill(6, 6, 19, 14, kGreen);
         })},
        {"fill outside the box", T::ToolFill, box, {{30, 25}}, false, pic([&](ExpectedPicture& e) {
             // Built in layers: everything green, the black box over it, then its inside back to
             // white, which proves that the fill did not pass the outline.
             e.Fill(0, 0, 39, 29, kGreen);
             boxPixels(e);
             e.Fill(6, 6, 19, 14, kWhite);
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewImage(40, 30);
        // Drawing and fill colour differ, so a tool that used the wrong one would show up in the
        // pixels.
        canvas.SetColor(kRed);
        canvas.m_fillColor = kGreen;
        canvas.SetTool(c.tool);
        if (c.before)
            c.before(*this);
        // Not simply white: the set-up of the row may have drawn something that undo must bring
        // back.
        const std::vector<COLORREF> start = PixelsOf(canvas.m_image);
        if (c.drag.size() == 1) {
            Down(c.drag[0].x, c.drag[0].y, c.right);
            Up(c.drag[0].x, c.drag[0].y, c.right);
        } else {
            Drag(c.drag, c.right);
        }
        const std::vector<COLORREF> after = PixelsOf(canvas.m_image);
        // FirstDifference gives an empty text for equal pictures; 40 is the row length.
        EXPECT_EQ("", FirstDifference(after, c.expected(), 40));
        // However many points the drag has, it is one step.
        EXPECT_EQ(1, canvas.GetUndoCount());
        ASSERT_TRUE(canvas.Undo());
        EXPECT_EQ("", FirstDifference(PixelsOf(canvas.m_image), start, 40));
        ASSERT_TRUE(canvas.Redo());
        EXPECT_EQ("", FirstDifference(PixelsOf(canvas.m_image), after, 40));
    }
}

TEST_F(CanvasTest, TransparentColourRulesTheEraserAndTheRightButton)
{
    canvas.SetColor(kRed);
    // Giving a colour is enough to switch transparency on, as the next check shows.
    canvas.SetTransparentColor(0xFCFCFC);
    EXPECT_TRUE(canvas.m_bTransparent);
    canvas.SetTool(T::ToolEraser);
    Drag({{3, 3}, {3, 3}});
    EXPECT_EQ(0xFCFCFCu, PixelAt(canvas.m_image, 3, 3));
    canvas.SetTool(T::ToolPencil);
    // The last argument means the right button, which draws with the transparent colour here; with
    // transparency off it draws with the ordinary colour, as in the table of tools.
    Drag({{20, 20}, {22, 20}}, true);
    EXPECT_EQ(0xFCFCFCu, PixelAt(canvas.m_image, 21, 20));
    Drag({{20, 22}, {22, 22}}, false);
    EXPECT_EQ(kRed, PixelAt(canvas.m_image, 21, 22));
    // Switching off leaves -1 as the colour, and switching on again without naming one gives
    // 0xFCFCFC.
    canvas.EnableTransparency(FALSE);
    EXPECT_EQ(static_cast<COLORREF>(-1), canvas.m_transparentColor);
    canvas.EnableTransparency(TRUE);
    EXPECT_EQ(0xFCFCFCu, canvas.m_transparentColor);
}

TEST_F(CanvasTest, AirbrushSpraysDotsWithinItsRadiusAsOneStep)
{
    canvas.SetColor(kBlue);
    canvas.m_nLineWidth = 2; // radius 8
    canvas.SetTool(T::ToolAirbrush);
    const std::vector<COLORREF> start = PixelsOf(canvas.m_image);
    Down(20, 15);
    // The pointer stays on one spot, so that all dots can be measured from the same centre.
    for (int i = 0; i < 6; ++i)
        Move(20, 15);
    Up(20, 15);
    const std::vector<COLORREF> after = PixelsOf(canvas.m_image);
    int blue = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const COLORREF c = after[static_cast<size_t>(y * 40 + x)];
            if (c == kBlue) {
                ++blue;
                // The place of the dots is not fixed, so the distance is checked instead. (25, 21)
                // is about 7.8 away and passes, (26, 21) about 8.5 and fails.
                EXPECT_LT(std::hypot(x - 20, y - 15), 8.0) << x << "," << y;
            } else {
                EXPECT_EQ(kWhite, c);
            }
        }
    // Guards against a spray that draws almost nothing, which would pass the distance check.
    EXPECT_GT(blue, 5);
    EXPECT_EQ(1, canvas.GetUndoCount());
    ASSERT_TRUE(canvas.Undo());
    EXPECT_EQ(start, PixelsOf(canvas.m_image));
    ASSERT_TRUE(canvas.Redo());
    // Redo must bring back the very same dots, not spray anew.
    EXPECT_EQ(after, PixelsOf(canvas.m_image));
}

TEST_F(CanvasTest, PickColorTakesTheColourOrWithCtrlTheTransparentColour)
{
    canvas.m_image.FillArea(CRect(0, 0, 10, 10), kMagenta);
    // Gives the colour picker a known tool to return to after the pick.
    canvas.SetTool(T::ToolLine);
    canvas.SetTool(T::ToolPickColor);
    Down(3, 3);
    Up(3, 3);
    EXPECT_EQ(kMagenta, canvas.m_color);
    EXPECT_EQ(kMagenta, canvas.m_fillColor);
    EXPECT_EQ(T::ToolLine, canvas.m_nTool);
    // The first pick went back to the line tool, so the picker has to be chosen again.
    canvas.SetTool(T::ToolPickColor);
    Down(30, 3);
    // Ctrl is passed as a flag of the release message here, not through the key state.
    Up(30, 3, false, MK_CONTROL);
    EXPECT_EQ(kWhite, canvas.m_transparentColor);
    EXPECT_TRUE(canvas.m_bTransparent);
    EXPECT_EQ(kMagenta, canvas.m_color);
    // Picking changes colours, not the picture, so there is nothing to undo.
    EXPECT_EQ(0, canvas.GetUndoCount());
}

TEST_F(CanvasTest, SixChangesUndoFiveTimesAndRedoFive)
{
    canvas.SetColor(kBlack);
    // Entry i is the picture after i strokes, with the blank one at 0.
    std::vector<std::vector<COLORREF>> states{PixelsOf(canvas.m_image)};
    for (int i = 0; i < 6; ++i) {
        Drag({{i * 3, 0}, {i * 3, 10}});
        states.push_back(PixelsOf(canvas.m_image));
    }
    // Begins at 5, the picture before the last stroke, and ends at 1. Entry 0 can't be reached
    // again, as five steps are kept and the sixth stroke pushed out the first.
    for (int i = 5; i >= 1; --i) {
        ASSERT_TRUE(canvas.Undo());
        EXPECT_EQ(states[static_cast<size_t>(i)], PixelsOf(canvas.m_image)) << i;
    }
    EXPECT_FALSE(canvas.CanUndo());
    EXPECT_FALSE(canvas.Undo());
    // Each redo moves one stroke forward, from entry 2 up to entry 6.
    for (int i = 2; i <= 6; ++i) {
        ASSERT_TRUE(canvas.Redo());
        EXPECT_EQ(states[static_cast<size_t>(i)], PixelsOf(canvas.m_image)) << i;
    }
    EXPECT_FALSE(canvas.CanRedo());
    // Undo, then a new change: nothing to redo.
    canvas.Undo();
    // Column 30 is still white, so this stroke does change the picture.
    Drag({{30, 0}, {30, 5}});
    EXPECT_FALSE(canvas.CanRedo());
}

// Snapshot memory given back by undone states and by a new picture serves
// the next snapshots; every undo still gives back the exact bitmap, also
// after the picture changes size.
TEST_F(CanvasTest, ReusedSnapshotMemoryStillUndoesExactly)
{
    canvas.SetColor(kBlack);
    // Draws count strokes two columns apart from x0 on, then undoes them all and compares the
    // picture after each undo. The count must not pass five, the number of steps kept, or the loop
    // would run out of undos.
    const auto strokesThenUndoAll = [&](int count, int x0) {
        std::vector<std::vector<COLORREF>> states{PixelsOf(canvas.m_image)};
        for (int i = 0; i < count; ++i) {
            Drag({{x0 + i * 2, 0}, {x0 + i * 2, 8}});
            states.push_back(PixelsOf(canvas.m_image));
        }
        for (int i = count - 1; i >= 0; --i) {
            ASSERT_TRUE(canvas.Undo());
            EXPECT_EQ(states[static_cast<size_t>(i)], PixelsOf(canvas.m_image)) << x0 << " " << i;
        }
        EXPECT_FALSE(canvas.CanUndo());
    };
    strokesThenUndoAll(4, 0);  // then a new change drops the undone states
    // The odd start column puts the strokes beside those of the round before, so leftovers from
    // its snapshots would be noticed.
    strokesThenUndoAll(5, 1);
    NewImage(40, 30); // the same size: the spare memory serves again
    strokesThenUndoAll(5, 3);
    NewImage(24, 20, 8); // another size and depth
    strokesThenUndoAll(5, 0);
}

TEST_F(CanvasTest, EscapeCancelsADragAndTakesBackPencilStrokes)
{
    canvas.SetColor(kBlack);
    const std::vector<COLORREF> blank = PixelsOf(canvas.m_image);
    Drag({{1, 1}, {9, 1}});
    const std::vector<COLORREF> stroke = PixelsOf(canvas.m_image);
    Drag({{1, 3}, {9, 3}});
    // With no button down each Escape undoes the last step, also after
    // the stroke is finished; the Eraser does the same.
    Char(27);
    // The second line is gone and the first one is still there.
    EXPECT_EQ(stroke, PixelsOf(canvas.m_image));
    canvas.SetTool(T::ToolEraser);
    Char(27);
    // The step undone here was made with the pencil, although the eraser is the tool in hand.
    EXPECT_EQ(blank, PixelsOf(canvas.m_image));
    canvas.SetTool(T::ToolPencil);
    Drag({{1, 1}, {9, 1}});
    EXPECT_EQ(stroke, PixelsOf(canvas.m_image));
    // Escape during a stroke takes that stroke back.
    Down(2, 5);
    Move(9, 5);
    Char(27);
    // The release still arrives after Escape and must not finish the stroke that was taken back.
    Up(9, 5);
    EXPECT_EQ(stroke, PixelsOf(canvas.m_image));

    canvas.SetTool(T::ToolRect);
    // The pencil work left steps behind, so the check is against this count and not zero.
    const int undoBefore = canvas.GetUndoCount();
    Down(5, 5);
    Move(20, 20);
    Char(27);
    // The drag is over after Escape; further moves and the release must draw nothing.
    Move(25, 25);
    Up(25, 25);
    EXPECT_EQ(stroke, PixelsOf(canvas.m_image));
    EXPECT_EQ(undoBefore, canvas.GetUndoCount());
}

TEST_F(CanvasTest, SelectionMovesWithOrWithoutLeavingBackground)
{
    // CRect leaves out right and bottom, so the blue square covers pixels 2 to 5 both ways.
    canvas.m_image.FillArea(CRect(2, 2, 6, 6), kBlue);
    canvas.SetTool(T::ToolSelect);
    // A click selects the whole image.
    TrackDrag({{20, 20}});
    EXPECT_EQ(CRect(0, 0, 40, 30), canvas.m_selection);
    // A rubber band selects the square, a drag inside moves it.
    TrackDrag({{2, 2}, {4, 4}, {6, 6}});
    EXPECT_EQ(CRect(2, 2, 6, 6), canvas.m_selection);
    const std::vector<COLORREF> start = PixelsOf(canvas.m_image);
    TrackDrag({{3, 3}, {8, 8}, {13, 13}});
    // The drag from (3, 3) to (13, 13) shifts the 4 x 4 selection by 10.
    EXPECT_EQ(CRect(12, 12, 16, 16), canvas.m_selection);
    ExpectedPicture moved(40, 30, kWhite);
    // These corners are inclusive, unlike those of CRect. The old place is expected to be white.
    moved.Fill(12, 12, 15, 15, kBlue);
    EXPECT_PIXELS(moved, canvas.m_image);
    // One undo takes back both halves of the move, the cleared source and the square in its new
    // place.
    ASSERT_TRUE(canvas.Undo());
    EXPECT_EQ(start, PixelsOf(canvas.m_image));

    // With Ctrl the source stays.
    canvas.SetTool(T::ToolSelect);
    TrackDrag({{2, 2}, {6, 6}});
    // Pressed after the selection is made, so that it affects the moving drag alone, and released
    // straight after it.
    SetCtrl(true);
    TrackDrag({{3, 3}, {23, 13}});
    SetCtrl(false);
    ExpectedPicture copied(40, 30, kWhite);
    copied.Fill(2, 2, 5, 5, kBlue);
    // The shift is 20 across and 10 down: 2 to 5 becomes 22 to 25 and 12 to 15.
    copied.Fill(22, 12, 25, 15, kBlue);
    EXPECT_PIXELS(copied, canvas.m_image);
}

TEST_F(CanvasTest, MagnifierStepsThroughTheZoomsAndStopsAtTheEnds)
{
    canvas.SetTool(T::ToolMagnifier);
    struct Row {
        int from;
        bool right;
        int to;
    };
    // The left button goes up a step and the right one down. 600 and 10 are the ends, where a
    // click changes nothing; 250 is no step of its own and goes to the next lower one, 200.
    for (const Row& r : {Row{500, false, 600}, Row{600, false, 600}, Row{10, true, 10}, Row{250, true, 200},
                         Row{100, false, 200}}) {
        canvas.SetZoomPercent(r.from);
        Down(1, 1, r.right);
        Up(1, 1, r.right);
        EXPECT_EQ(r.to, canvas.GetZoomPercent()) << r.from;
    }
    // The second argument asks for the step above or below; -1 tells that there is none.
    EXPECT_EQ(-1, canvas.GetNextZoom(600, TRUE));
    EXPECT_EQ(10, canvas.GetNextZoom(50, FALSE));
}

TEST_F(CanvasTest, PasteAsksWhetherALargerPictureIsCroppedToTheSelection)
{
    NewImage(120, 80);
    CPaintBitmap big;
    // Larger than the selection and larger than the picture, so the two answers give different
    // results.
    big.Create(200, 100, 1, 32);
    big.FillAll(kRed);
    ASSERT_TRUE(big.CopyToClipboard(nullptr));
    struct Row {
        int answer;
        CRect floating;
    };
    // Yes crops to the 50 x 50 selection. No starts at the same corner but runs to the edge of the
    // picture, 110 x 70.
    for (const Row& r : {Row{IDYES, CRect(10, 10, 60, 60)}, Row{IDNO, CRect(10, 10, 120, 80)}}) {
        NewImage(120, 80);
        canvas.SetTool(T::ToolSelect);
        canvas.SetSelection(CRect(10, 10, 60, 60), FALSE);
        // Stands in for the message box and gives this answer. A new one for each row starts its
        // count from zero.
        CMessageBoxRecorder boxes(r.answer);
        EXPECT_TRUE(canvas.Paste());
        ASSERT_EQ(1, boxes.GetCount());
        EXPECT_STREQ("Clipboard image is larger than the\nSelection area. Crop to selection area?",
                     boxes.GetLastText());
        EXPECT_EQ(r.floating, canvas.m_floatingSource);
        ExpectedPicture e(120, 80, kWhite);
        // The rectangle's right and bottom are exclusive while Fill includes its corners, hence
        // the 1 taken off.
        e.Fill(r.floating.left, r.floating.top, r.floating.right - 1, r.floating.bottom - 1, kRed);
        EXPECT_PIXELS(e, canvas.m_image);
        EXPECT_TRUE(canvas.m_bFloatingActive);
    }
    NewImage(120, 80);
    canvas.SetTool(T::ToolSelect);
    canvas.SetSelection(CRect(10, 10, 60, 60), FALSE);
    {
        // The inner block ends this recorder before the one with another answer is made below.
        CMessageBoxRecorder boxes(IDCANCEL);
        EXPECT_FALSE(canvas.Paste());
        EXPECT_EQ(std::vector<COLORREF>(120 * 80, kWhite), PixelsOf(canvas.m_image));
        // A cancelled paste must leave no step behind, not even an empty one.
        EXPECT_EQ(0, canvas.GetUndoCount());
    }
    // The Pencil shows no selection: no question, the full size.
    canvas.SetTool(T::ToolPencil);
    // The answer would crop if the question were asked, so the full size below also shows that it
    // was not.
    CMessageBoxRecorder boxes(IDYES);
    EXPECT_TRUE(canvas.Paste());
    EXPECT_EQ(0, boxes.GetCount());
    EXPECT_EQ(CRect(0, 0, 200, 100), canvas.m_floatingSource);
}

TEST_F(CanvasTest, CutCopiesAndClearsInOneStep)
{
    canvas.m_image.FillAll(kBlue);
    canvas.SetTool(T::ToolSelect);
    canvas.SetSelection(CRect(5, 5, 15, 10), FALSE);
    const std::vector<COLORREF> start = PixelsOf(canvas.m_image);
    ASSERT_TRUE(canvas.Cut());
    // The right and bottom are exclusive: 15 - 5 by 10 - 5.
    EXPECT_EQ(CSize(10, 5), GetClipboardBitmapSize());
    ExpectedPicture e(40, 30, kBlue);
    e.Fill(5, 5, 14, 9, kWhite);
    EXPECT_PIXELS(e, canvas.m_image);
    // Copying, clearing and all make a single step, so one undo restores the blue picture.
    EXPECT_EQ(1, canvas.GetUndoCount());
    canvas.Undo();
    EXPECT_EQ(start, PixelsOf(canvas.m_image));
}

// Ctrl+C, Ctrl+V and Ctrl+X reach Copy, Paste and Cut as the toolbar does:
// the pasted picture floats, so dragging the original away keeps the copy.
TEST_F(CanvasTest, CtrlKeysCutCopyAndPaste)
{
    canvas.m_image.FillAll(kWhite);
    canvas.m_image.FillArea(CRect(5, 5, 15, 10), kBlue);
    canvas.SetTool(T::ToolSelect);
    canvas.SetSelection(CRect(5, 5, 15, 10), FALSE);
    // Emptied first, so that the size found below can come from this Ctrl+C and not from an
    // earlier test.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    SetCtrl(true);
    Key('C');
    SetCtrl(false);
    EXPECT_EQ(CSize(10, 5), GetClipboardBitmapSize());

    // Larger than the copied 10 x 5 picture, so pasting has no reason to ask about cropping.
    canvas.SetSelection(CRect(20, 15, 40, 30), FALSE);
    SetCtrl(true);
    Key('V');
    SetCtrl(false);
    EXPECT_TRUE(canvas.m_bFloatingActive);
    // The pasted picture keeps its own size and is put at the upper left corner of the selection.
    EXPECT_EQ(CRect(20, 15, 30, 20), canvas.m_floatingSource);
    EXPECT_EQ(kBlue, PixelAt(canvas.m_image, 25, 17));
    // The original is still in place after the paste.
    EXPECT_EQ(kBlue, PixelAt(canvas.m_image, 10, 7));

    canvas.SetSelection(CRect(5, 5, 15, 10), FALSE);
    // The paste has made steps of its own, so the cut is measured from here.
    const int undo = canvas.GetUndoCount();
    SetCtrl(true);
    Key('X');
    SetCtrl(false);
    EXPECT_EQ(kWhite, PixelAt(canvas.m_image, 10, 7));
    EXPECT_EQ(undo + 1, canvas.GetUndoCount());

    // Without Ctrl the letters are no commands.
    canvas.SetSelection(CRect(20, 15, 30, 20), FALSE);
    Key('X');
    EXPECT_EQ(kBlue, PixelAt(canvas.m_image, 25, 17));
}

TEST_F(CanvasTest, ResizeCropsGrowsAndRefusesSizesItCannotMake)
{
    canvas.m_image.FillAll(kBlue);
    // A line of one point marks the corner of the coming selection, so the crop can be checked for
    // its position as well as its size.
    canvas.m_image.DrawLine(10, 20, 10, 20, 1, kRed);
    canvas.SetSelection(CRect(10, 20, 40, 30), FALSE);
    // With TRUE the size comes from the selection, 30 x 10, and the two zeros are not used.
    ASSERT_TRUE(canvas.ApplyResize(0, 0, 32, TRUE));
    EXPECT_EQ(30, canvas.m_image.GetWidth());
    EXPECT_EQ(10, canvas.m_image.GetHeight());
    EXPECT_EQ(kRed, PixelAt(canvas.m_image, 0, 0));
    EXPECT_EQ(CRect(0, 0, 30, 10), canvas.m_selection);

    // The old picture stays at the upper left, and the new area to the right and below is white.
    ASSERT_TRUE(canvas.ApplyResize(50, 20, 32, FALSE));
    ExpectedPicture grown(50, 20, kWhite);
    grown.Fill(0, 0, 29, 9, kBlue);
    grown.Set(0, 0, kRed);
    EXPECT_PIXELS(grown, canvas.m_image);

    // Sizes beyond what can be made: the image stays, yet each attempt
    // records an undo step and marks the picture modified.
    const std::vector<COLORREF> before = PixelsOf(canvas.m_image);
    const int undo = canvas.GetUndoCount();
    // Far too large, negative, and one whose size overflows: 0x40000000 pixels of 4 bytes are 2^32
    // bytes a row, which is 0 in 32 bits.
    const SIZE impossible[] = {{100000, 100000}, {-5, 10}, {0x40000000, 4}};
    int nSteps = undo;
    for (const SIZE s : impossible) {
        // Cleared before each attempt, so that the flag found afterwards was set by that attempt.
        canvas.m_bModified = FALSE;
        EXPECT_FALSE(canvas.ApplyResize(s.cx, s.cy, 32, FALSE));
        EXPECT_EQ(before, PixelsOf(canvas.m_image));
        EXPECT_EQ(++nSteps, canvas.GetUndoCount());
        EXPECT_TRUE(canvas.m_bModified);
    }
    for (size_t i = 0; i < sizeof impossible / sizeof impossible[0]; ++i) {
        ASSERT_TRUE(canvas.Undo());
        EXPECT_EQ(before, PixelsOf(canvas.m_image)) << "a step that changed nothing";
    }
    // After the three empty steps this undo takes back the growth to 50 x 20, which leaves the
    // cropped width of 30.
    ASSERT_TRUE(canvas.Undo());
    EXPECT_EQ(30, canvas.m_image.GetWidth());
}

TEST_F(CanvasTest, DeleteClearsTheSelectionWithTheTransparentColour)
{
    canvas.m_image.FillAll(kBlue);
    canvas.SetTool(T::ToolSelect);
    canvas.SetSelection(CRect(0, 0, 5, 5), FALSE);
    // Set so that the cleared area can be told from the white that clearing uses without
    // transparency.
    canvas.SetTransparentColor(0xFCFCFC);
    Key(VK_DELETE);
    // (4, 4) is the last pixel inside the selection and (5, 5) the first one outside it.
    EXPECT_EQ(0xFCFCFCu, PixelAt(canvas.m_image, 4, 4));
    EXPECT_EQ(kBlue, PixelAt(canvas.m_image, 5, 5));
    // Afterwards the selection covers the whole picture.
    EXPECT_EQ(CRect(0, 0, 40, 30), canvas.m_selection);
}

TEST_F(CanvasTest, ZoomedPaintingShowsTheImageAndTheGridAtWholeMultiples)
{
    NewImage(10, 10);
    canvas.m_image.FillAll(kBlue);
    // Each image pixel becomes a cell of 6 x 6 client pixels.
    canvas.SetZoomPercent(600);
    // The pixels are read from the window itself, so it must have painted before that.
    canvas.UpdateWindow();
    PumpMessages();
    HDC dc = ::GetDC(canvas.m_hWnd);
    // Inside a pixel cell: the image colour; on a cell boundary: the grid.
    EXPECT_EQ(kBlue, ::GetPixel(dc, 7 + 3, 7 + 3));
    // The picture starts 7 client pixels in, so 7 + 6 is the first column of the second cell,
    // while 7 + 3 is the middle of a cell.
    const COLORREF grid = ::GetPixel(dc, 7 + 6, 7 + 3);
    EXPECT_NE(kBlue, grid);
    ::ReleaseDC(canvas.m_hWnd, dc);
    // At 500 the cells are 5 wide, so the same boundary is now at 7 + 5, and there the image
    // colour shows instead of a grid line.
    canvas.SetZoomPercent(500);
    canvas.UpdateWindow();
    dc = ::GetDC(canvas.m_hWnd);
    EXPECT_EQ(kBlue, ::GetPixel(dc, 7 + 5, 7 + 3));
    ::ReleaseDC(canvas.m_hWnd, dc);
}

} // namespace
