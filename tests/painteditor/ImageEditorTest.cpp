// The Image Editor dialog run modally through the test seam, and the text
// tool with its Input Text window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "PaintTestSupport.h"
#include "framework/MemoryDC.h"
#include "framework/ModalSeam.h"
#include "toolbarkit/KitIds.h"
#include "painteditor/ImageEditorDlg.h"
#include "resources/resource.h"
#include "tests/common/TestColors.h"

namespace {

// The window as it stands on the screen, saved as a 24-bit BMP in the
// test's working folder (under the build folder) for a look.
void SaveWindowPicture(HWND hWnd, const char* pszFile)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    // The picture is copied from the screen further down, so painting that is still waiting has to
    // be done first.
    PumpMessages();
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    // Window rectangles are in screen coordinates with right and bottom exclusive, so the plain
    // differences are the full size, frame included.
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    ScreenDC screen;
    MemoryDC mem(screen.hdc);
    BITMAPINFO bi = {};
    // A positive height makes the rows run bottom-up, as a BMP file stores them, so the bits can
    // be written out unchanged. At 24 bits there is no colour table between header and pixels.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap and goes with it, which is why the file is written
    // before DeleteObject.
    HBITMAP dib = ::CreateDIBSection(screen.hdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    mem.Select(dib);
    ::BitBlt(mem.hdc, 0, 0, w, h, screen.hdc, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    // DIB rows are padded to a multiple of four bytes. A width of 101 gives 303 bytes of pixels,
    // and (303 + 3) & ~3 makes that 304.
    const DWORD stride = static_cast<DWORD>((w * 3 + 3) & ~3);
    // 0x4D42 is "BM" in little-endian order. The pixels start after both headers, at 14 + 40 = 54
    // bytes.
    BITMAPFILEHEADER fh = {0x4D42, static_cast<DWORD>(sizeof(fh) + sizeof(BITMAPINFOHEADER) + stride * h), 0, 0,
                           static_cast<DWORD>(sizeof(fh) + sizeof(BITMAPINFOHEADER))};
    // The picture is for looking at and no check depends on it, so a file that can't be opened is
    // passed over without failing the test.
    if (FILE* f = std::fopen(pszFile, "wb")) {
        std::fwrite(&fh, sizeof(fh), 1, f);
        std::fwrite(&bi.bmiHeader, sizeof(BITMAPINFOHEADER), 1, f);
        std::fwrite(bits, stride, static_cast<size_t>(h), f);
        std::fclose(f);
    }
    // GDI does not delete a bitmap that is still selected into a device context, so it is taken
    // out first.
    mem.Deselect();
    ::DeleteObject(dib);
}

// Gives the TBSTATE_ bits of one button, from which the tests mask the one they want. For an id
// the bar does not hold, the control answers -1, which has all bits set.
int ButtonState(CPaintToolBar& bar, UINT nID)
{
    return static_cast<int>(::SendMessageA(bar.GetToolBarCtrl(), TB_GETSTATE, nID, 0));
}

// Turns an image pixel into the lParam of a mouse message at the current zoom and scroll position.
// The added 1 steps off the upper left corner of the pixel's cell, so that the point falls inside
// it when the picture is enlarged.
LPARAM CanvasPoint(CPaintArea& c, int x, int y)
{
    const CPoint p = c.ImageToClient(CPoint(x, y));
    return MAKELPARAM(p.x + 1, p.y + 1);
}

TEST(ImageEditorTest, OpensOnANewPictureDrawsAndReturnsItOnOK)
{
    CImageEditorDlg dlg;
    std::vector<COLORREF> drawn;
    // DoModal does not return while the dialog is open, so the checks are handed over beforehand
    // and run from the hook. The hook must end the dialog itself, here with IDOK, or the test
    // would hang.
    CModalHookScope scope([&](CWnd*) {
        CPaintArea& c = dlg.m_canvas;
        EXPECT_EQ(100, c.m_image.GetWidth());
        EXPECT_EQ(32, c.m_image.GetBitsPerPixel());
        EXPECT_EQ(CPaintArea::ToolPencil, c.m_nTool);
        EXPECT_GT(c.GetZoomPercent(), 100); // fitted
        // Sent by hand so that the button states read next match the canvas as it is now; the same
        // is needed again after the drag.
        dlg.SendMessage(WM_KICKIDLE, 0, 0);
        EXPECT_TRUE(ButtonState(dlg.m_toolsBar, ID_PAINT_PENCIL) & TBSTATE_CHECKED);
        EXPECT_FALSE(ButtonState(dlg.m_editBar, ID_PAINT_UNDO) & TBSTATE_ENABLED);
        char text[16] = {};
        dlg.m_lineWidths.SendMessage(CB_GETLBTEXT, dlg.m_lineWidths.SendMessage(CB_GETCURSEL),
                                     reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ("1 pt", text);

        // 5 pt sets the pencil and the eraser.
        dlg.m_lineWidths.SendMessage(CB_SETCURSEL, 4);
        // CB_SETCURSEL does not notify the parent, so the message a user's choice would cause is
        // sent as well. Index 4 is the fifth entry, 5 pt, as the list begins with 1 pt.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PAINT_LINE_WIDTH, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(dlg.m_lineWidths.m_hWnd));
        EXPECT_EQ(5, c.m_nLineWidth);
        EXPECT_EQ(5, c.m_nEraserWidth);

        // A colour from the colour bar, a tool from the toolbar, a drag.
        dlg.SendMessage(WM_KIT_COLORCHOSEN, IDC_PAINT_COLOR_BAR, kRed);
        EXPECT_EQ(kRed, c.m_color);
        dlg.SendMessage(WM_COMMAND, ID_PAINT_FILLED_ELLIPSE, 0);
        EXPECT_EQ(CPaintArea::ToolFilledEllipse, c.m_nTool);
        c.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, CanvasPoint(c, 20, 20));
        c.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, CanvasPoint(c, 70, 60));
        dlg.SendMessage(WM_KICKIDLE, 0, 0);
        // Taken while the button is still down, so the saved picture shows the ellipse in the
        // middle of its drag.
        SaveWindowPicture(dlg.m_hWnd, "image_editor_drawing.bmp");
        c.SendMessage(WM_LBUTTONUP, 0, CanvasPoint(c, 70, 60));
        dlg.SendMessage(WM_KICKIDLE, 0, 0);
        EXPECT_TRUE(ButtonState(dlg.m_editBar, ID_PAINT_UNDO) & TBSTATE_ENABLED);
        // The centre of the dragged box: (20 + 70) / 2 = 45 and (20 + 60) / 2 = 40.
        EXPECT_EQ(kRed, PixelAt(c.m_image, 45, 40));

        // The slider: a position of 250, then a page step down to 200.
        dlg.m_slider.SendMessage(TBM_SETPOS, TRUE, 250);
        // Setting the position by message does not make the slider report it, so the scroll
        // message follows by hand.
        dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 250), reinterpret_cast<LPARAM>(dlg.m_slider.m_hWnd));
        EXPECT_EQ(250, c.GetZoomPercent());
        // For a trackbar TB_PAGEUP means towards the smaller values, hence 200 and not 300.
        dlg.SendMessage(WM_HSCROLL, TB_PAGEUP, reinterpret_cast<LPARAM>(dlg.m_slider.m_hWnd));
        EXPECT_EQ(200, c.GetZoomPercent());

        // The transparent colour button: the button face's colour is a
        // colour like any other; "No Transparent" (-1) switches it off.
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        // The order matters: the second pass has to switch off the transparency that the first one
        // switched on.
        for (COLORREF chosen : {face, KIT_COLOR_AUTOMATIC}) {
            // The click message carries no colour, so the button must hold the new one before it
            // is sent.
            dlg.m_transparentButton.SetColor(chosen);
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PAINT_TRANSPARENT, BN_CLICKED),
                            reinterpret_cast<LPARAM>(dlg.m_transparentButton.m_hWnd));
            EXPECT_EQ(chosen, c.m_transparentColor);
            EXPECT_EQ(chosen != KIT_COLOR_AUTOMATIC, c.m_bTransparent);
        }

        // Kept for the comparison after the dialog has closed.
        drawn = PixelsOf(c.m_image);
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    // What a caller reads afterwards.
    CPaintBitmap result;
    // The picture has to outlive the dialog's window, since callers fetch it from the canvas after
    // DoModal.
    ASSERT_TRUE(result.CreateFromBitmap(dlg.m_canvas.m_image.GetSection()));
    EXPECT_EQ(drawn, PixelsOf(result));
}

TEST(ImageEditorTest, SeededPictureOpensFittedAndResizeFollowsTheCallersFlag)
{
    CPaintBitmap icon;
    ASSERT_TRUE(icon.Create(16, 16, 1, 24));
    icon.FillAll(kBlue);
    CImageEditorDlg dlg;
    // Picture, transparency and resize flag are set before DoModal, when the dialog has no window
    // yet; opening it must not reset them.
    ASSERT_TRUE(dlg.m_canvas.SetBitmap(icon.GetSection()));
    dlg.m_canvas.EnableTransparency(TRUE);
    dlg.m_canvas.m_bResizeAllowed = FALSE;
    CModalHookScope scope([&](CWnd*) {
        CPaintArea& c = dlg.m_canvas;
        EXPECT_GT(c.GetZoomPercent(), 600);
        // The picture handed in is the starting point and does not count as a step to undo.
        EXPECT_EQ(0, c.GetUndoCount());
        dlg.SendMessage(WM_KICKIDLE, 0, 0);
        EXPECT_FALSE(ButtonState(dlg.m_viewBar, ID_PAINT_RESIZE) & TBSTATE_ENABLED);
        EXPECT_EQ(0xFCFCFCu, dlg.m_transparentButton.GetColor());
        // A real change is made before Cancel, so that the last check can tell whether drawing
        // reaches the caller's bitmap.
        c.SetTool(CPaintArea::ToolPencil);
        c.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, CanvasPoint(c, 3, 3));
        c.SendMessage(WM_LBUTTONUP, 0, CanvasPoint(c, 3, 3));
        dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // 16 x 16 = 256 pixels, all still blue.
    EXPECT_EQ(std::vector<COLORREF>(256, kBlue), PixelsOf(icon));
}

// Starts each test with a white 100 x 60 picture, black as the colour and the text tool chosen,
// which brings up the Input Text window.
struct TextToolTest : CanvasTest {
    void SetUp() override
    {
        // Settings saved by an earlier test would otherwise carry over, and the expected caption
        // with Arial 8pt would depend on the test order.
        CInputTextDlg::ResetSavedState();
        CanvasTest::SetUp();
        NewImage(100, 60);
        canvas.SetColor(kBlack);
        canvas.SetTool(CPaintArea::ToolText);
        PumpMessages();
    }
    // Replaces the whole text of the active edit instead of adding to it: Type("Hel") and then
    // Type("Hello") leaves "Hello".
    void Type(const char* text)
    {
        CEdit* pEdit = canvas.m_textDlg.GetActiveEdit();
        ASSERT_TRUE(pEdit && pEdit->m_hWnd);
        // As typed: a multi-line edit tells of a change only then.
        pEdit->SendMessage(EM_SETSEL, 0, -1);
        pEdit->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    }
    // Draws the text into a fresh picture of the fixture's size, using the canvas's own format and
    // font as they are at the time of the call. Call it after changing the alignment or font; the
    // optional function prepares the background.
    std::vector<COLORREF> Oracle(const char* text, const CRect& box, std::function<void(CPaintBitmap&)> before = {})
    {
        CPaintBitmap o;
        o.Create(100, 60, 1, 32);
        if (before)
            before(o);
        o.DrawTextBox(text, &box, canvas.m_nTextFormat, kBlack, &canvas.m_textFont);
        return PixelsOf(o);
    }
};

TEST_F(TextToolTest, TypedTextIsDrawnInTheBoxAsOneUndoStep)
{
    ASSERT_TRUE(canvas.m_textDlg.IsActive());
    CString caption;
    canvas.m_textDlg.GetWindowText(caption);
    EXPECT_STREQ("Input Text - (Arial, 8pt)", caption);
    const std::vector<COLORREF> blank = PixelsOf(canvas.m_image);
    TrackDrag({{10, 10}, {40, 30}, {60, 40}});
    // The end point of the drag is exclusive, so the box is 50 x 30 pixels.
    EXPECT_EQ(CRect(10, 10, 60, 40), canvas.m_selection);
    Type("Hel");
    Type("Hello");
    EXPECT_EQ(Oracle("Hello", CRect(10, 10, 60, 40)), PixelsOf(canvas.m_image));
    EXPECT_NE(blank, PixelsOf(canvas.m_image));
    SaveWindowPicture(canvas.m_textDlg.m_hWnd, "input_text.bmp");
    // Two changes of the text were made, yet one undo must clear both.
    ASSERT_TRUE(canvas.Undo());
    EXPECT_EQ(blank, PixelsOf(canvas.m_image));
    // After the undo typing draws nothing until a new box is dragged.
    Type("More");
    EXPECT_EQ(blank, PixelsOf(canvas.m_image));

    // Right alignment moves the text to the right-aligned edit.
    TrackDrag({{0, 0}, {99, 59}});
    Type("Hi");
    canvas.m_textDlg.SetAlignment(2);
    CString right;
    canvas.m_textDlg.GetEdit(2)->GetWindowText(right);
    EXPECT_STREQ("Hi", right);
    // The low two bits hold the horizontal alignment of DrawText, where 2 is DT_RIGHT.
    EXPECT_EQ(2u, canvas.m_nTextFormat & 3);
    EXPECT_EQ(Oracle("Hi", CRect(0, 0, 99, 59)), PixelsOf(canvas.m_image));
}

TEST_F(TextToolTest, AClickInTheBoxKeepsTheText)
{
    TrackDrag({{10, 10}, {40, 30}, {60, 40}});
    Type("Hello");
    const std::vector<COLORREF> typed = PixelsOf(canvas.m_image);
    ASSERT_EQ(Oracle("Hello", CRect(10, 10, 60, 40)), typed);
    // The box is taken up and put down where it was: the text must not
    // vanish from the picture with the failed drag.
    TrackDrag({{30, 20}});
    EXPECT_EQ(typed, PixelsOf(canvas.m_image));
    EXPECT_EQ(CRect(10, 10, 60, 40), canvas.m_selection);
    // It still moves afterwards.
    TrackDrag({{30, 20}, {35, 25}, {40, 30}});
    // The drag goes from (30, 20) to (40, 30), so box and text move by 10 both ways.
    EXPECT_EQ(Oracle("Hello", CRect(20, 20, 70, 50)), PixelsOf(canvas.m_image));
}

TEST_F(TextToolTest, NewTextTakesBackOnlyItsOwnDrawing)
{
    // Written straight into the bitmap, past the canvas, so it makes no undo step.
    canvas.m_image.FillAll(kBlue);
    const auto blue = [](CPaintBitmap& o) { o.FillAll(kBlue); };
    TrackDrag({{0, 0}, {60, 40}});
    Type("Hi");
    // A clear between two changes of the text stays: it used to be taken
    // back in place of the text's own drawing.
    canvas.Clear(CRect(80, 50, 100, 60), TRUE);
    Type("Hi!");
    const std::vector<COLORREF> now = PixelsOf(canvas.m_image);
    // Pixels are stored row by row: y 55 times the width of 100 plus x 90, a point inside the
    // cleared area.
    EXPECT_EQ(kWhite, now[55 * 100 + 90]);
    CPaintBitmap expected;
    expected.Create(100, 60, 1, 32);
    expected.FillAll(kBlue);
    // The first "Hi" stays beneath "Hi!", because the clear came between them and ended the step
    // in which the text could be replaced.
    expected.DrawTextBox("Hi", CRect(0, 0, 60, 40), canvas.m_nTextFormat, kBlack, &canvas.m_textFont);
    expected.FillArea(CRect(80, 50, 100, 60), kWhite);
    expected.DrawTextBox("Hi!", CRect(0, 0, 60, 40), canvas.m_nTextFormat, kBlack, &canvas.m_textFont);
    EXPECT_EQ(PixelsOf(expected), now);
    // Then typing replaces the text within its own step again.
    Type("Ho");
    expected.Create(100, 60, 1, 32);
    blue(expected);
    expected.DrawTextBox("Hi", CRect(0, 0, 60, 40), canvas.m_nTextFormat, kBlack, &canvas.m_textFont);
    expected.FillArea(CRect(80, 50, 100, 60), kWhite);
    // "Hi!" is gone and "Hi" is still there: typing again took back no more than the drawing made
    // since the clear.
    expected.DrawTextBox("Ho", CRect(0, 0, 60, 40), canvas.m_nTextFormat, kBlack, &canvas.m_textFont);
    EXPECT_EQ(PixelsOf(expected), PixelsOf(canvas.m_image));
}

TEST_F(TextToolTest, BoldTogglesAndClosingSwitchesToSelect)
{
    LOGFONTA lf = {};
    ::GetObjectA(canvas.m_textFont.m_hObject, sizeof(lf), &lf);
    // A weight between normal and bold: 600 already counts as bold, so the first toggle goes down
    // to 400 and the second up to 700.
    lf.lfWeight = 600;
    canvas.m_textDlg.SetTextFont(&lf, TRUE);
    canvas.m_textDlg.SendMessage(WM_COMMAND, ID_PAINT_TEXT_BOLD, 0);
    ::GetObjectA(canvas.m_textFont.m_hObject, sizeof(lf), &lf);
    EXPECT_EQ(400, lf.lfWeight);
    canvas.m_textDlg.SendMessage(WM_COMMAND, ID_PAINT_TEXT_BOLD, 0);
    ::GetObjectA(canvas.m_textFont.m_hObject, sizeof(lf), &lf);
    EXPECT_EQ(700, lf.lfWeight);
    ASSERT_TRUE(canvas.m_textDlg.m_pToolBar);
    EXPECT_TRUE(ButtonState(*canvas.m_textDlg.m_pToolBar, ID_PAINT_TEXT_BOLD) & TBSTATE_CHECKED);
    EXPECT_TRUE(ButtonState(*canvas.m_textDlg.m_pToolBar, ID_PAINT_TEXT_LEFT) & TBSTATE_CHECKED);
    EXPECT_FALSE(ButtonState(*canvas.m_textDlg.m_pToolBar, ID_PAINT_TEXT_ITALIC) & TBSTATE_CHECKED);
    canvas.m_textDlg.SendMessage(WM_CLOSE);
    EXPECT_EQ(CPaintArea::ToolSelect, canvas.m_nTool);
    EXPECT_FALSE(canvas.m_textDlg.IsActive());
}

} // namespace
