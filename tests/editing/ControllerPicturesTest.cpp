// The picture commands through the controller's picture editor interface:
// Edit Picture on the selected picture outside the history, Cancel
// changing nothing, and a new picture waiting to be placed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ControllerCommandsSupport.h"
#include "editing/PictureEditorService.h"
#include "editing/PictureFileChooser.h"
#include "framework/Bitmap.h"
#include "framework/MemoryDC.h"
#include "images/ImageResource.h"
#include "resources/resource.h"
#include "shapes/ImageComponent.h"
#include "shapes/MetafileComponent.h"

namespace {

// Makes a w by h bitmap filled with one colour. The handle passes to the caller, which attaches it
// to a CBitmap in AddPicture or hands it out as the editor's result.
HBITMAP SolidBitmap(int w, int h, COLORREF c)
{
    ScreenDC screen;
    // Made compatible with the screen, not with the memory DC: a fresh memory DC holds a one-bit
    // bitmap, and a bitmap compatible with that would lose the colour.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(screen.hdc, w, h);
    MemoryDC mem(screen.hdc);
    mem.Select(hBitmap);
    RECT rc = {0, 0, w, h};
    HBRUSH brush = ::CreateSolidBrush(c);
    ::FillRect(mem.hdc, &rc, brush);
    ::DeleteObject(brush);
    return hBitmap;
}

// The colour at the middle of the component's picture.
COLORREF PictureColor(CImageComponent* pImage)
{
    // Reads the pixels by drawing the picture into a scratch bitmap of its own size, so the result
    // is what the picture draws, whatever its storage format. An 8 x 6 picture is sampled at (4,
    // 3).
    CDib& dib = pImage->GetResource()->picture;
    ScreenDC screen;
    HBITMAP hTarget = ::CreateCompatibleBitmap(screen.hdc, dib.GetWidth(), dib.GetHeight());
    MemoryDC mem(screen.hdc);
    mem.Select(hTarget);
    dib.Draw(CDC::FromHandle(mem.hdc), 0, 0, dib.GetWidth(), dib.GetHeight());
    const COLORREF c = ::GetPixel(mem.hdc, dib.GetWidth() / 2, dib.GetHeight() / 2);
    // GDI does not delete a bitmap that is still selected into a DC, so it has to come out first.
    mem.Deselect();
    ::DeleteObject(hTarget);
    return c;
}

// Answers as the user would: OK with a picture of its colour, or Cancel.
class CFakePictureEditor : public IPictureEditor {
public:
    // On OK the result has the size of the picture passed in, so an edit gives no reason for the
    // component's bounds to change. Without a picture it is 12 x 9.
    BOOL EditPicture(CWnd*, HBITMAP hPicture, BOOL& bTransparent, COLORREF& crKey, HBITMAP* phResult,
                     BOOL) override
    {
        ++nRuns;
        // Zeroed so that a call without a picture records a size of 0 x 0.
        BITMAP bm = {};
        if (hPicture)
            ::GetObjectA(hPicture, sizeof(bm), &bm);
        sizeSeen = CSize(bm.bmWidth, bm.bmHeight);
        // Cancel returns before any output is written, so the caller's transparency, key colour
        // and result keep the values it passed in.
        if (!bOK)
            return FALSE;
        bTransparent = TRUE;
        crKey = 0xFCFCFC;
        *phResult = SolidBitmap(hPicture ? bm.bmWidth : 12, hPicture ? bm.bmHeight : 9, color);
        return TRUE;
    }
    BOOL bOK = TRUE;
    COLORREF color = RGB(0, 0, 255);
    int nRuns = 0;
    CSize sizeSeen;
};

// Installs the fake for the lifetime of this object and puts the previous editor back, also when a
// failed ASSERT leaves the test early. The destructor body runs before the members go, so the fake
// still exists while it is being replaced.
struct EditorInstalled {
    CFakePictureEditor editor;
    IPictureEditor* pOld = SetPictureEditor(&editor);
    ~EditorInstalled() { SetPictureEditor(pOld); }
};

// Gives the fixture a red 8 x 6 picture, selected and in edit mode. It is appended straight to the
// diagram, not through a command, so the history is still empty afterwards; the first test relies
// on that when it expects CanUndo to be null.
CImageComponent* AddPicture(CCommandsFixture& fixture)
{
    auto* pImage = new CImageComponent;
    CBitmap bitmap;
    bitmap.Attach(SolidBitmap(8, 6, RGB(255, 0, 0)));
    EXPECT_TRUE(pImage->CreateFromBitmap(&bitmap, FALSE, 0));
    pImage->SetName("Picture");
    fixture.Diagram()->AppendChild(pImage);
    fixture.Diagram()->SetEditMode(TRUE);
    fixture.Controller()->Select({pImage});
    return pImage;
}

TEST(ControllerPictures, EditPictureChangesThePictureOutsideTheHistory)
{
    EditorInstalled installed;
    CCommandsFixture fixture;
    CImageComponent* pImage = AddPicture(fixture);
    // Held by value, so that a bounds change made by the edit would show in the comparison further
    // down.
    const RECT before = pImage->GetBoundsRect();
    EXPECT_EQ(1, fixture.Update(ID_EDIT_PICTURE).nEnabled);

    // Cancel comes first, while the history is empty: the editor is shown the 8 x 6 picture, yet
    // the picture stays red and no undo step appears. The command still counts as handled.
    installed.editor.bOK = FALSE;
    ASSERT_TRUE(fixture.Command(ID_EDIT_PICTURE));
    EXPECT_EQ(CSize(8, 6), installed.editor.sizeSeen);
    EXPECT_EQ(RGB(255, 0, 0), PictureColor(pImage));
    EXPECT_EQ(nullptr, fixture.Diagram()->CanUndo());

    // A deletion before the edit stays the step Undo takes back.
    const int nChildren = fixture.Diagram()->GetChildCount();
    fixture.Controller()->Select({fixture.Get("RectA")});
    ASSERT_TRUE(fixture.Command(ID_EDIT_CLEAR));
    ASSERT_EQ(nChildren - 1, fixture.Diagram()->GetChildCount());
    fixture.Controller()->Select({pImage});
    installed.editor.bOK = TRUE;
    // Now the deletion's command. Finding the same pointer after the edit shows that the edit
    // pushed nothing on top of it.
    void* pStepBefore = fixture.Diagram()->CanUndo();
    // Cleared because the steps before may have set it; a nonzero flag after the edit can then
    // come only from the edit.
    fixture.Diagram()->SetChangedFlag(0);
    ASSERT_TRUE(fixture.Command(ID_EDIT_PICTURE));
    EXPECT_EQ(RGB(0, 0, 255), PictureColor(pImage));
    EXPECT_TRUE(pImage->GetTransparentBitmap());
    EXPECT_EQ(0xFCFCFCu, pImage->GetTransparencyColor());
    EXPECT_TRUE(::EqualRect(&before, &pImage->GetBoundsRect()));
    EXPECT_EQ(pStepBefore, fixture.Diagram()->CanUndo());
    EXPECT_NE(0, fixture.Diagram()->GetChangedFlag()); // still asks to be saved

    // Undo does not bring the old picture back.
    fixture.Command(ID_EDIT_UNDO);
    // The deletion took the count from n to n - 1 and Undo brings it back to n. Had the edit been
    // a step of its own, Undo would have reversed that instead, leaving n - 1 children and a red
    // picture.
    EXPECT_EQ(nChildren, fixture.Diagram()->GetChildCount());
    EXPECT_EQ(RGB(0, 0, 255), PictureColor(pImage));
    EXPECT_TRUE(pImage->GetTransparentBitmap());
}

TEST(ControllerPictures, EditPictureNeedsAPictureAndAnEditor)
{
    CCommandsFixture fixture;
    CImageComponent* pImage = AddPicture(fixture);
    (void)pImage;
    // The picture is already the only selection here, so the missing editor alone disables the
    // command. Installing one afterwards enables it for the same controller, which shows that the
    // editor is looked up at update time and not once at creation.
    EXPECT_EQ(0, fixture.Update(ID_EDIT_PICTURE).nEnabled); // no editor installed
    EditorInstalled installed;
    EXPECT_EQ(1, fixture.Update(ID_EDIT_PICTURE).nEnabled);
    fixture.Controller()->Select({fixture.Get("RectA")});
    EXPECT_EQ(0, fixture.Update(ID_EDIT_PICTURE).nEnabled);
    // A picture among several selected components is not enough: it has to be the whole selection.
    fixture.Controller()->Select({fixture.Get("RectA"), pImage});
    EXPECT_EQ(0, fixture.Update(ID_EDIT_PICTURE).nEnabled);
}

TEST(ControllerPictures, ANewPictureWaitsToBePlaced)
{
    EditorInstalled installed;
    CCommandsFixture fixture;
    fixture.Diagram()->SetEditMode(TRUE);
    EXPECT_EQ(1, fixture.Update(ID_INSERT_PICTURE_NEW).nEnabled);
    ASSERT_TRUE(fixture.Command(ID_INSERT_PICTURE_NEW));
    EXPECT_EQ(ControllerState::ImageReady, fixture.Controller()->GetState());
    // The cast gives null both for a missing template and for one of another type, so the next
    // check covers both cases.
    auto* pTemplate = dynamic_cast<CImageComponent*>(fixture.Controller()->GetTemplate());
    ASSERT_NE(nullptr, pTemplate);
    EXPECT_EQ(RGB(0, 0, 255), PictureColor(pTemplate));
    EXPECT_EQ(1, fixture.Update(ID_INSERT_PICTURE_NEW).nCheck_);

    installed.editor.bOK = FALSE;
    // A fresh fixture, because the first one already holds a template and is in ImageReady. Both
    // use the one installed editor, which now answers Cancel.
    CCommandsFixture other;
    other.Diagram()->SetEditMode(TRUE);
    ASSERT_TRUE(other.Command(ID_INSERT_PICTURE_NEW));
    EXPECT_NE(ControllerState::ImageReady, other.Controller()->GetState());
    EXPECT_EQ(nullptr, other.Controller()->GetTemplate());
}

// Answers the file prompt as the user would: a path, or Cancel.
class CPictureFileStandIn : public IPictureFileChooser {
public:
    BOOL ChoosePictureFile(CWnd*, LPCSTR lpszDefExt, LPCSTR, CString& strPath) override
    {
        ++nAsked;
        strDefExt = lpszDefExt;
        // An empty answer, the initial state, stands for Cancel and leaves strPath untouched.
        if (strAnswer.IsEmpty())
            return FALSE;
        strPath = strAnswer;
        return TRUE;
    }
    CString strAnswer, strDefExt;
    int nAsked = 0;
};

// A 2 x 2 green picture in a .bmp file.
void WriteGreenBmp(LPCSTR lpszPath)
{
    BYTE bytes[54 + 16] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24};
    // A row is 2 pixels of 3 bytes, 6, padded to 8, so two rows fill the 16 bytes after the first
    // 54. The last green byte is at 54 + 8 + 3 + 1 = 66. Blue and red stay 0 because the
    // initializer zeroes the rest of the array.
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 2; ++x)
            bytes[54 + row * 8 + x * 3 + 1] = 200; // blue, green, red
    // CREATE_ALWAYS replaces a file left by an earlier run.
    HANDLE h = ::CreateFileA(lpszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD dw = 0;
    ::WriteFile(h, bytes, sizeof(bytes), &dw, nullptr);
    ::CloseHandle(h);
}

TEST(ControllerPictures, PictureFromFileAsksTheInstalledChooser)
{
    CPictureFileStandIn chooser;
    IPictureFileChooser* pOld = SetPictureFileChooser(&chooser);
    WriteGreenBmp("chosen_picture.bmp");
    CCommandsFixture fixture;
    fixture.Diagram()->SetEditMode(TRUE);
    // Cancelled: nothing waits to be placed.
    ASSERT_TRUE(fixture.Command(ID_INSERT_PICTURE_FILE));
    EXPECT_EQ(1, chooser.nAsked);
    EXPECT_STREQ(chooser.strDefExt, "bmp");
    EXPECT_EQ(nullptr, fixture.Controller()->GetTemplate());
    // The same controller is asked again, so a cancelled prompt must not block the next one.
    chooser.strAnswer = "chosen_picture.bmp";
    ASSERT_TRUE(fixture.Command(ID_INSERT_PICTURE_FILE));
    EXPECT_EQ(ControllerState::ImageReady, fixture.Controller()->GetState());
    auto* pTemplate = dynamic_cast<CImageComponent*>(fixture.Controller()->GetTemplate());
    ASSERT_NE(nullptr, pTemplate);
    EXPECT_EQ(RGB(0, 200, 0), PictureColor(pTemplate));
    SetPictureFileChooser(pOld);
    ::DeleteFileA("chosen_picture.bmp");
}

// An enhanced metafile file whose frame is 40 x 20 mm, one red rectangle.
void WriteRedEmf(LPCSTR lpszPath)
{
    // The frame is given in hundredths of a millimetre: 4000 is 40 mm. Its 2 to 1 shape is what
    // the placing test checks.
    const RECT frame = {0, 0, 4000, 2000};
    // Given a path, the metafile is recorded on disk. Deleting the closed handle at the end frees
    // only the handle and leaves the file for the test to open.
    HDC hdc = ::CreateEnhMetaFileA(nullptr, lpszPath, &frame, nullptr);
    HBRUSH brush = ::CreateSolidBrush(RGB(255, 0, 0));
    const RECT fill = {0, 0, 100, 50};
    ::FillRect(hdc, &fill, brush);
    ::DeleteObject(brush);
    ::DeleteEnhMetaFile(::CloseEnhMetaFile(hdc));
}

TEST(ControllerPictures, AMetafileFromFileWaitsToBePlacedAtItsFrameSize)
{
    CPictureFileStandIn chooser;
    IPictureFileChooser* pOld = SetPictureFileChooser(&chooser);
    WriteRedEmf("chosen_picture.emf");
    // Bitmap contents under a metafile name: the template still becomes a CMetafileComponent, so
    // the extension decides the type, in capitals as well as in small letters.
    WriteGreenBmp("not_a_metafile.EMF");
    CCommandsFixture fixture;
    fixture.Diagram()->SetEditMode(TRUE);

    // A file that is no metafile still becomes the template, but nothing
    // waits to be placed.
    chooser.strAnswer = "not_a_metafile.EMF";
    ASSERT_TRUE(fixture.Command(ID_INSERT_PICTURE_FILE));
    EXPECT_NE(nullptr, dynamic_cast<CMetafileComponent*>(fixture.Controller()->GetTemplate()));
    EXPECT_NE(ControllerState::ImageReady, fixture.Controller()->GetState());

    chooser.strAnswer = "chosen_picture.emf";
    ASSERT_TRUE(fixture.Command(ID_INSERT_PICTURE_FILE));
    EXPECT_EQ(ControllerState::ImageReady, fixture.Controller()->GetState());
    auto* pTemplate = dynamic_cast<CMetafileComponent*>(fixture.Controller()->GetTemplate());
    ASSERT_NE(nullptr, pTemplate);
    ASSERT_NE(nullptr, pTemplate->GetMetafile());
    const RECT rc = pTemplate->GetBoundsRect();
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    EXPECT_NE(100, w); // no longer the default square
    // The 40 x 20 mm frame gives a ratio of 2; the tolerance allows for bounds rounded to whole
    // units.
    EXPECT_NEAR(2.0, static_cast<double>(w) / h, 0.1);

    const int nChildren = fixture.Diagram()->GetChildCount();
    ::SendMessageA(fixture.view.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 150));
    ::SendMessageA(fixture.view.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 150));
    ASSERT_EQ(nChildren + 1, fixture.Diagram()->GetChildCount());
    // A placed component goes to the end of the children, so the old count is its index.
    EXPECT_NE(nullptr, dynamic_cast<CMetafileComponent*>(fixture.Diagram()->GetChild(nChildren)));
    SetPictureFileChooser(pOld);
    ::DeleteFileA("chosen_picture.emf");
    ::DeleteFileA("not_a_metafile.EMF");
}

// A packed DIB in a global block as a scanner transfers it: a 6 x 4 picture
// of one colour, its header claiming the given size.
HGLOBAL ScannedDib(COLORREF c, LONG claimedWidth = 6, LONG claimedHeight = 4)
{
    // 6 * 3 = 18 bytes, rounded up to 20. With the 40-byte header and 4 rows the block holds 120
    // bytes.
    const DWORD rowBytes = 20; // 6 pixels of 3 bytes, padded to 4
    // The block is sized for the real 6 x 4 pixels whatever the header claims, so a false claim
    // describes more data than is there.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + rowBytes * 4);
    auto* p = static_cast<BYTE*>(::GlobalLock(h));
    BITMAPINFOHEADER bih = {sizeof bih, claimedWidth, claimedHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(p, &bih, sizeof bih);
    for (DWORD y = 0; y < 4; ++y)
        for (DWORD x = 0; x < 6; ++x) {
            BYTE* px = p + sizeof bih + y * rowBytes + x * 3;
            // A 24-bit DIB stores blue first, while a COLORREF keeps red in its lowest byte, so
            // the channels are written one by one.
            px[0] = GetBValue(c);
            px[1] = GetGValue(c);
            px[2] = GetRValue(c);
        }
    ::GlobalUnlock(h);
    // The block belongs to the caller, which frees it with GlobalFree.
    return h;
}

TEST(ControllerPictures, AScannedPictureWaitsToBePlacedAsOneUndoableStep)
{
    CCommandsFixture fixture;
    // The scanner's source manager was loaded when the view was set up.
    EXPECT_TRUE(fixture.Controller()->IsScannerLoaded());
    fixture.Diagram()->SetEditMode(TRUE);
    EXPECT_EQ(1, fixture.Update(ID_PICTURE_FROM_SCANNER).nEnabled);
    // Taken before any scan arrives and compared again once a template waits: a waiting picture
    // must not be part of the stored diagram until the click.
    const std::vector<BYTE> before = fixture.Bytes();
    const int nChildren = fixture.Diagram()->GetChildCount();

    // What a source may send that is no picture changes nothing.
    fixture.Controller()->OnScannedImage(nullptr);
    // The first block claims 100000 x 100000 pixels, 300000 bytes a row, but holds 80 bytes of
    // pixels; the second claims a height of 0. The test frees rejected blocks too, so the
    // controller must not.
    for (HGLOBAL h : {ScannedDib(RGB(0, 0, 0), 100000, 100000), ScannedDib(RGB(0, 0, 0), 6, 0)}) {
        fixture.Controller()->OnScannedImage(h);
        ::GlobalFree(h);
    }
    EXPECT_EQ(nullptr, fixture.Controller()->GetTemplate());
    EXPECT_NE(ControllerState::ImageReady, fixture.Controller()->GetState());

    HGLOBAL h = ScannedDib(RGB(20, 160, 90));
    fixture.Controller()->OnScannedImage(h);
    ::GlobalFree(h);
    EXPECT_EQ(ControllerState::ImageReady, fixture.Controller()->GetState());
    auto* pTemplate = dynamic_cast<CImageComponent*>(fixture.Controller()->GetTemplate());
    ASSERT_NE(nullptr, pTemplate);
    // The block is already freed here, so the template must have its own copy of the pixels.
    EXPECT_EQ(RGB(20, 160, 90), PictureColor(pTemplate));
    EXPECT_FALSE(pTemplate->GetTransparentBitmap());
    EXPECT_EQ(before, fixture.Bytes());

    // A click places it: one command, which Undo takes back.
    ::SendMessageA(fixture.view.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 150));
    ::SendMessageA(fixture.view.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 150));
    ASSERT_EQ(nChildren + 1, fixture.Diagram()->GetChildCount());
    EXPECT_NE(nullptr, dynamic_cast<CImageComponent*>(fixture.Diagram()->GetChild(nChildren)));
    fixture.Command(ID_EDIT_UNDO);
    EXPECT_EQ(nChildren, fixture.Diagram()->GetChildCount());
    // One Undo empties the history, so the scan and the click together left exactly one command.
    EXPECT_EQ(nullptr, fixture.Diagram()->CanUndo());
}

} // namespace
