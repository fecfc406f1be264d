// The metafile check every player of outside metafile bytes goes through,
// and the bounded player: record types, handles and values the check
// refuses, pictures from files, and pictures that pass the check but reach
// far once played.
#include <gtest/gtest.h>

#include "images/EnhMetafileBytes.h"
#include "images/EnhMetafilePlayer.h"
#include "images/EnhMetafileRecords.h"
#include "images/MetafileTestBytes.h"
#include "images/PictureDib.h"
#include "model/DibCanvas.h"
#include "common/TestColors.h"

namespace {


// Builds enhanced metafiles as byte vectors, damages them one detail at a time, and expects the
// check to refuse the damaged ones and the bounded player to finish quickly on the rest. Most
// inputs start from one sound picture of a red square, with records added or a header field
// overwritten. The bytes then go to the bare check, to the creation of a metafile handle, or
// through a file into a picture object. Played results are judged by a few pixels of a white
// canvas and by elapsed time, so the sample points depend on where the square lies.
bool IsWellFormed(const std::vector<BYTE>& bytes) { return IsWellFormedEnhMetafile(bytes.data(), bytes.size()); }

// The picture with one header field (a DWORD at the offset) changed.
std::vector<BYTE> WithHeaderField(std::vector<BYTE> bytes, size_t offset, DWORD value)
{
    // The offset counts bytes from the start of the picture, where the header lies, and is not
    // checked here: offset + 4 must stay within the vector. The vector came in by value, so the
    // caller's picture is unchanged and can serve for the next damage.
    std::memcpy(&bytes[offset], &value, 4);
    return bytes;
}

// The picture played over 200 x 200 pixels of white by the bounded player,
// with the milliseconds it took.
struct Played {
    COLORREF square;  // inside the red square
    COLORREF outside; // left of it
    DWORD nMilliseconds;
};

// Failures are recorded with EXPECT and not ASSERT, because ASSERT returns without a value and so
// works only in void functions. The metafile handle is owned here and deleted before returning;
// the pixels come from the canvas, which lives until the end.
Played PlayBounded(const std::vector<BYTE>& bytes)
{
    HENHMETAFILE hMetafile = CreateEnhMetafileFromBytes(bytes);
    EXPECT_NE(nullptr, hMetafile);
    CDibCanvas canvas(200, 200);
    const RECT all = {0, 0, 200, 200};
    const DWORD nStart = ::GetTickCount();
    EXPECT_TRUE(PlayEnhMetafileBounded(canvas.DC()->m_hDC, hMetafile, &all));
    // Unsigned subtraction stays right when the tick count wraps during play: a start of
    // 0xFFFFFFF0 and an end of 0x10 give 0x20, 32 milliseconds.
    const DWORD nElapsed = ::GetTickCount() - nStart;
    ::DeleteEnhMetaFile(hMetafile);
    return {canvas.Pixel(170, 170), canvas.Pixel(20, 170), nElapsed};
}

// A pixel format record of so many DWORDs (the format takes ten).
std::vector<DWORD> PixelFormatRecord(size_t nDwords)
{
    // Two of the DWORDs are the record's type and size, so a whole record needs 2 + 10 = 12; one
    // of 11 cuts off the last DWORD of the format.
    std::vector<DWORD> record(nDwords, 0);
    record[0] = EMR_PIXELFORMAT;
    return record;
}

} // namespace

// Each case pairs a sound record with a damaged one that is as close to it as possible, so that a
// refusal points at the bound being tested and not at some other flaw in the record. A new rule in
// the check should get such a pair here.
TEST(EnhMetafileCheck, RecordTypesHandlesAndValuesOutsideTheirBoundsAreRefused)
{
    const std::vector<BYTE> square = MakeRedSquareBytes();
    // If the plain square were refused, the refusals below would prove nothing, so the test stops
    // here.
    ASSERT_TRUE(IsWellFormed(square));
    // The range includes its end: k must pass and k + 1 must fail, which catches a comparison that
    // is off by one.
    const DWORD k = static_cast<DWORD>(kMaxMetafileCoordinate);
    const DWORD kBeyond = k + 1;
    // The bits of a float that is not a number. Ordered comparisons with it are false, so a test
    // written as "refuse if greater than the limit" would let it through.
    const DWORD kNaN = 0x7FC00000;
    // In the raw records the first DWORD is the type and the second the size, written here as 0.
    // Lengths must be compared without wrapping: the named escape has counts 2 and 0xFFFFFFFE,
    // whose 32-bit sum is 0 and would seem to fit. In the colour profile, 2 + 2 bytes fill the one
    // DWORD of data, while 2 + 3 = 5 run past its 4 bytes. Among the handles, 0x80000000 marks a
    // stock object; 0x80000009 has the mark, but index 9 lies in a gap between the defined stock
    // objects.
    const struct {
        const char* pszWhat;
        std::vector<DWORD> sound, damaged;
    } cases[] = {
        // Types the system does not play, or plays with their own counts.
        {"reserved type", {EMR_SAVEDC, 0}, {69, 0}},
        {"type beyond the last", {EMR_SETBKMODE, 0, TRANSPARENT}, {123, 0, DWORD(-1)}},
        {"second header", {EMR_SAVEDC, 0}, {EMR_HEADER, 0}},
        {"colour profile", {EMR_SETICMPROFILEW, 0, 0, 2, 2, 0x41414141}, {EMR_SETICMPROFILEW, 0, 0, 2, 3, 0x41414141}},
        {"colour matching profile",
         {EMR_COLORMATCHTOTARGETW, 0, 1, 0, 4, 0, 0x41414141},
         {EMR_COLORMATCHTOTARGETW, 0, 1, 0, 4, 0x7FFFFFFF, 0x41414141}},
        {"escape", {106, 0, 1, 4, 0x41414141}, {106, 0, 1, 8, 0x41414141}},
        {"drawing escape", {105, 0, 1, 4, 0x41414141}, {105, 0, 1, 0x80000000, 0x41414141}},
        {"named escape", {110, 0, 1, 2, 2, 0x41414141}, {110, 0, 1, 2, 0xFFFFFFFE, 0x41414141}},
        {"OpenGL record", {EMR_GLSRECORD, 0, 4, 0x41414141}, {EMR_GLSRECORD, 0, 5, 0x41414141}},
        {"bounded OpenGL record",
         {EMR_GLSBOUNDEDRECORD, 0, 0, 0, 9, 9, 4, 0x41414141},
         {EMR_GLSBOUNDEDRECORD, 0, 0, 0, 9, 9, 0x10000000, 0x41414141}},
        {"pixel format", PixelFormatRecord(12), PixelFormatRecord(11)},
        {"linked fonts", {119, 0, 1, 7, 7, 0, 0}, {119, 0, 3, 7, 7, 0, 0}},
        // Handles: a stock object only where the system asks for one, and
        // only the ones it defines.
        {"selected stock object", {EMR_SELECTOBJECT, 0, 0x80000000 | DC_PEN}, {EMR_SELECTOBJECT, 0, 0x80000009}},
        {"selected stock-like number", {EMR_SELECTOBJECT, 0, 0x80000000 | NULL_PEN}, {EMR_SELECTOBJECT, 0, 0xFF000002}},
        {"deleted stock-bit handle", {EMR_DELETEOBJECT, 0, 1}, {EMR_DELETEOBJECT, 0, 0xFF000002}},
        {"deleted stock object", {EMR_DELETEOBJECT, 0, 1}, {EMR_DELETEOBJECT, 0, 0x80000000 | BLACK_BRUSH}},
        {"selected palette",
         {EMR_SELECTPALETTE, 0, 0x80000000 | DEFAULT_PALETTE},
         {EMR_SELECTPALETTE, 0, 0x80000000 | BLACK_BRUSH}},
        {"palette entries of a stock object",
         {EMR_SETPALETTEENTRIES, 0, 1, 0, 1, 0},
         {EMR_SETPALETTEENTRIES, 0, 0x80000000 | DEFAULT_PALETTE, 0, 1, 0}},
        {"region filled with a stock brush",
         {EMR_FILLRGN, 0, 0, 0, 9, 9, 48, 1, 32, RDH_RECTANGLES, 1, 16, 0, 0, 9, 9, 0, 0, 9, 9},
         {EMR_FILLRGN, 0, 0, 0, 9, 9, 48, 0x80000000, 32, RDH_RECTANGLES, 1, 16, 0, 0, 9, 9, 0, 0, 9, 9}},
        {"palette corrected",
         {EMR_COLORCORRECTPALETTE, 0, 1, 0, 1, 0},
         {EMR_COLORCORRECTPALETTE, 0, 0x80000000, 0, 1, 0}},
        {"colour space selected", {EMR_SETCOLORSPACE, 0, 1}, {EMR_SETCOLORSPACE, 0, 0x80000000 | DEFAULT_PALETTE}},
        // Coordinates, sizes, font heights and pen widths within the range.
        {"chord", {EMR_CHORD, 0, 0, 0, k, k, 0, 0, 5, 5}, {EMR_CHORD, 0, 0, 0, kBeyond, k, 0, 0, 5, 5}},
        {"chord's radial point",
         {EMR_CHORD, 0, 0, 0, 9, 9, DWORD(-LONG(k)), 0, 5, 5},
         {EMR_CHORD, 0, 0, 0, 9, 9, 0x80000000, 0, 5, 5}},
        {"polyline point",
         {EMR_POLYLINE, 0, 0, 0, 9, 9, 2, 1, 1, 5, k},
         {EMR_POLYLINE, 0, 0, 0, 9, 9, 2, 1, 1, 5, 0x7FFFFFFF}},
        {"poly-polygon point",
         {EMR_POLYPOLYGON, 0, 0, 0, 9, 9, 1, 2, 2, 0, 0, 5, 5},
         {EMR_POLYPOLYGON, 0, 0, 0, 9, 9, 1, 2, 2, 0, 0, 5, DWORD(-LONG(kBeyond))}},
        {"round rectangle's corner",
         {EMR_ROUNDRECT, 0, 0, 0, 9, 9, 3, 3},
         {EMR_ROUNDRECT, 0, 0, 0, 9, 9, 3, 0x40000000}},
        {"angle arc's radius",
         {EMR_ANGLEARC, 0, 5, 5, k, FloatBits(0), FloatBits(90)},
         {EMR_ANGLEARC, 0, 5, 5, 0xFFFFFFFF, FloatBits(0), FloatBits(90)}},
        {"angle arc's sweep",
         {EMR_ANGLEARC, 0, 5, 5, 5, FloatBits(0), FloatBits(90)},
         {EMR_ANGLEARC, 0, 5, 5, 5, 0, kNaN}},
        {"font height", FontRecord(1, -LONG(k)), FontRecord(1, 0x7FFFFFFF)},
        {"negative font height", FontRecord(1, 20), FontRecord(1, LONG(0x80000000))},
        {"pen width", {EMR_CREATEPEN, 0, 1, PS_SOLID, k, 0, 0}, {EMR_CREATEPEN, 0, 1, PS_SOLID, 0x7FFFFFFF, 0, 0}},
        {"geometric pen width",
         {EMR_EXTCREATEPEN, 0, 1, 0, 0, 0, 0, PS_GEOMETRIC, k, BS_SOLID, 0, 0, 0},
         {EMR_EXTCREATEPEN, 0, 1, 0, 0, 0, 0, PS_GEOMETRIC, 0xFFFFFFFF, BS_SOLID, 0, 0, 0}},
        {"pen dashes of no length",
         {EMR_EXTCREATEPEN, 0, 1, 0, 0, 0, 0, PS_GEOMETRIC | PS_USERSTYLE, 3, BS_SOLID, 0, 0, 2, 4, 0},
         {EMR_EXTCREATEPEN, 0, 1, 0, 0, 0, 0, PS_GEOMETRIC | PS_USERSTYLE, 3, BS_SOLID, 0, 0, 2, 0, 0}},
        {"world transform",
         {EMR_SETWORLDTRANSFORM, 0, FloatBits(2), 0, 0, FloatBits(2), 0, 0},
         {EMR_SETWORLDTRANSFORM, 0, FloatBits(2), 0, 0, kNaN, 0, 0}},
        {"world transform's offset",
         {EMR_MODIFYWORLDTRANSFORM, 0, FloatBits(1), 0, 0, FloatBits(1), 0, FloatBits(float(k)), MWT_LEFTMULTIPLY},
         {EMR_MODIFYWORLDTRANSFORM, 0, FloatBits(1), 0, 0, FloatBits(1), 0, FloatBits(1e30f), MWT_LEFTMULTIPLY}},
        {"viewport scaled by nothing",
         {EMR_SCALEVIEWPORTEXTEX, 0, 2, 1, 2, 1},
         {EMR_SCALEVIEWPORTEXTEX, 0, 2, 0, 2, 1}},
        {"window extent", {EMR_SETWINDOWEXTEX, 0, k, 1}, {EMR_SETWINDOWEXTEX, 0, kBeyond, 1}},
        {"text position", TextRecord(LONG(k), 0), TextRecord(0, LONG(kBeyond))},
        {"gradient mode",
         {EMR_GRADIENTFILL, 0, 0, 0, 9, 9, 2, 1, GRADIENT_FILL_RECT_H, 0, 0, 0, 0, 9, 9, 0, 0, 0, 1},
         {EMR_GRADIENTFILL, 0, 0, 0, 9, 9, 2, 1, 7, 0, 0, 0, 0, 9, 9, 0, 0, 0, 1}},
        {"gradient vertex",
         {EMR_GRADIENTFILL, 0, 0, 0, 9, 9, 2, 1, GRADIENT_FILL_RECT_H, 0, 0, 0, 0, 9, 9, 0, 0, 0, 1},
         {EMR_GRADIENTFILL, 0, 0, 0, 9, 9, 2, 1, GRADIENT_FILL_RECT_H, 0, 0, 0, 0, 9, kBeyond, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        // The 2 goes with records that use handle 1: a metafile's handle count includes index 0,
        // which is reserved for the metafile itself.
        const std::vector<BYTE> sound = WithRecords(square, {c.sound}, 2);
        EXPECT_TRUE(IsWellFormed(sound)) << c.pszWhat;
        const std::vector<BYTE> damaged = WithRecords(square, {c.damaged}, 2);
        EXPECT_FALSE(IsWellFormed(damaged)) << c.pszWhat;
        // The creating function has to refuse the same bytes as the bare check, since callers may
        // rely on it alone. The expected null also means there is no handle to delete.
        EXPECT_EQ(nullptr, CreateEnhMetafileFromBytes(damaged)) << c.pszWhat;
    }
}

// Relative levels are negative and count back from the latest save. The accepted sequences fix the
// rule that a restore uses up the saves it goes back over, and the refused ones probe its edges.
TEST(EnhMetafileCheck, RestoresGoBackOnlyToStatesTheMetafileSaved)
{
    const std::vector<BYTE> square = MakeRedSquareBytes();
    const std::vector<DWORD> save = {EMR_SAVEDC, 0};
    auto restore = [](LONG nLevel) { return std::vector<DWORD>{EMR_RESTOREDC, 0, static_cast<DWORD>(nLevel)}; };
    EXPECT_TRUE(IsWellFormed(WithRecords(square, {save, restore(-1)})));
    // The count of saved states runs 1, 2, then 0 after the restore of -2, then 1, then 0. A check
    // that only counted saves, without taking restores off, would pass this but also the "restored
    // twice" case below.
    EXPECT_TRUE(IsWellFormed(WithRecords(square, {save, save, restore(-2), save, restore(-1)})));
    const struct {
        // The lowest level, 0x80000000, has no positive counterpart in a LONG, so negating it to
        // compare with the count would overflow. A positive level counts from the bottom of the
        // device context's own stack, which can hold states saved by the caller, so it is refused
        // even after a save.
        const char* pszWhat;
        std::vector<std::vector<DWORD>> records;
    } cases[] = {
        {"nothing saved", {restore(-1)}},
        {"the lowest level", {save, restore(LONG(0x80000000))}},
        {"beyond what was saved", {save, restore(-2)}},
        {"restored twice", {save, restore(-1), restore(-1)}},
        {"an absolute level", {save, restore(1)}},
        {"level 0", {save, restore(0)}},
    };
    for (const auto& c : cases) {
        const std::vector<BYTE> bytes = WithRecords(square, c.records);
        EXPECT_FALSE(IsWellFormed(bytes)) << c.pszWhat;
        // A metafile that did not come through the check (the clipboard's)
        // plays without those restores: the system would crash on the lowest
        // level, or undo the player's own state.
        HENHMETAFILE hMetafile = ::SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        ASSERT_NE(nullptr, hMetafile) << c.pszWhat;
        CDibCanvas canvas(200, 200);
        const RECT all = {0, 0, 200, 200};
        // This stands for a state the caller saved before playing. A restore in the metafile that
        // went back too far would take it off the stack, and the RestoreDC at the end would then
        // fail.
        const int nSaved = ::SaveDC(canvas.DC()->m_hDC);
        EXPECT_TRUE(PlayEnhMetafileBounded(canvas.DC()->m_hDC, hMetafile, &all)) << c.pszWhat;
        // The square must still appear: leaving out a bad restore must not cost the rest of the
        // picture.
        EXPECT_EQ(kRed, canvas.Pixel(170, 170)) << c.pszWhat;
        EXPECT_TRUE(::RestoreDC(canvas.DC()->m_hDC, nSaved)) << c.pszWhat;
        ::DeleteEnhMetaFile(hMetafile);
    }
}

// The header's sizes take part in scaling the picture to its target, so zero or negative sizes and
// far-off rectangles are refused before playing. Just one DWORD changes per case, and the fields
// are signed: 0x80000000 is the lowest LONG, not a large positive number.
TEST(EnhMetafileCheck, TheHeadersSizesAndFrameMustBeUsable)
{
    const std::vector<BYTE> square = MakeRedSquareBytes();
    const DWORD kBeyond = static_cast<DWORD>(kMaxMetafileCoordinate) + 1;
    const struct {
        const char* pszWhat;
        size_t nOffset;
        DWORD value;
    } damages[] = {
        {"no millimetres wide", offsetof(ENHMETAHEADER, szlMillimeters.cx), 0},
        {"negative millimetres high", offsetof(ENHMETAHEADER, szlMillimeters.cy), DWORD(-5)},
        {"no device pixels", offsetof(ENHMETAHEADER, szlDevice.cx), 0},
        {"device beyond the range", offsetof(ENHMETAHEADER, szlDevice.cy), kBeyond},
        {"frame beyond the range", offsetof(ENHMETAHEADER, rclFrame.right), kBeyond},
        {"bounds beyond the range", offsetof(ENHMETAHEADER, rclBounds.left), 0x80000000},
    };
    for (const auto& damage : damages) {
        const std::vector<BYTE> damaged = WithHeaderField(square, damage.nOffset, damage.value);
        EXPECT_FALSE(IsWellFormed(damaged)) << damage.pszWhat;
    }
    // A frame of no size is what the system records for a picture of one
    // line or of nothing: it stays playable.
    RECTL line = {0, 0, 2646, 0};
    std::vector<BYTE> flat = square;
    // The frame is in hundredths of a millimetre, so this one is 26.46 mm wide and has no height.
    std::memcpy(&flat[offsetof(ENHMETAHEADER, rclFrame)], &line, sizeof(line));
    EXPECT_TRUE(IsWellFormed(flat));
    // Scaling by a height of 0 must neither fail nor hang. Only success and time are checked, as
    // no particular pixels are promised for such a frame.
    const Played played = PlayBounded(flat);
    EXPECT_LT(played.nMilliseconds, 5000u);
}

// Loading from a file must apply the same check as loading from memory, and a refused file must
// leave the picture object as it was.
TEST(PictureDib, MetafileFilesPassTheMetafileCheckBeforeTheyPlay)
{
    const std::vector<BYTE> square = MakeRedSquareBytes();
    // A record of size 0 would have the player read it for ever.
    std::vector<BYTE> zeroSized = WithRecord(square, {EMR_SAVEDC, 0});
    const DWORD nZero = 0;
    // The added record is the last before the end record. Stepping back over the EMREOF and the 8
    // bytes of the save reaches its type, and 4 more its size: with an EMREOF of 20 bytes that is
    // 24 bytes before the end.
    std::memcpy(&zeroSized[zeroSized.size() - sizeof(EMREOF) - 8 + 4], &nZero, 4);
    std::vector<DWORD> farText = TextRecord(0, 0);
    // The offset counts from the start of the text record, so this value points almost 2 GB past
    // it.
    farText[12] = 0x7FFFFFF0; // the characters' offset
    const struct {
        const char* pszWhat;
        std::vector<BYTE> bytes;
    } files[] = {
        {"record of size 0", zeroSized},
        {"characters outside their record", WithRecord(square, farText)},
        {"deleted stock-bit handle", WithRecord(square, {EMR_DELETEOBJECT, 0, 0xFF000002})},
        {"font of the largest height", WithRecords(square, {FontRecord(1, 0x7FFFFFFF), {EMR_SELECTOBJECT, 0, 1}}, 2)},
        {"no millimetres", WithHeaderField(square, offsetof(ENHMETAHEADER, szlMillimeters.cx), 0)},
    };
    WriteBytesFile("picture_square.emf", square);
    for (const auto& file : files) {
        WriteBytesFile("picture_damaged.emf", file.bytes);
        CPictureDib picture;
        // The sound picture is loaded first so that there is something to lose when the damaged
        // file is refused.
        ASSERT_TRUE(picture.LoadMetafile("picture_square.emf")) << file.pszWhat;
        EXPECT_FALSE(picture.LoadMetafile("picture_damaged.emf")) << file.pszWhat;
        // The picture held before stays.
        EXPECT_EQ(200, picture.GetWidth()) << file.pszWhat;
    }
}

// These files pass the check, so loading has to succeed; the player alone keeps the time down. The
// measured time covers reading, checking and playing.
TEST(PictureDib, MetafilesThatReachFarPlayInBoundedTime)
{
    for (const NamedPicture& picture : PicturesWithRecordsLeftOut()) {
        WriteBytesFile("picture_far.emf", picture.bytes);
        CPictureDib dib;
        const DWORD nStart = ::GetTickCount();
        EXPECT_TRUE(dib.LoadMetafile("picture_far.emf")) << picture.pszWhat;
        EXPECT_LT(::GetTickCount() - nStart, 5000u) << picture.pszWhat;
    }
}

TEST(EnhMetafilePlayer, RecordsThatReachTooFarOnTheDeviceAreLeftOut)
{
    // What was drawn before the far-reaching record stays, and nothing of
    // that record (a blue pen, a white chord over everything) shows.
    for (const NamedPicture& picture : PicturesWithRecordsLeftOut()) {
        const Played played = PlayBounded(picture.bytes);
        EXPECT_LT(played.nMilliseconds, 5000u) << picture.pszWhat;
        // A white chord cannot be seen on the white canvas, so it is the red square that would
        // give it away by being painted over. The point outside catches the blue pen.
        EXPECT_EQ(kRed, played.square) << picture.pszWhat;
        EXPECT_EQ(kWhite, played.outside) << picture.pszWhat;
    }

    // A frame of a hundredth of a millimetre stretched over the target makes
    // every unit thousands of pixels: the square lies far outside, and an
    // ellipse over half the range is left out.
    const std::vector<BYTE> square = MakeRedSquareBytes();
    // Half the range is well within what the check accepts, so the ellipse becomes too large only
    // through the scaling of the frame.
    const LONG nHalf = kMaxMetafileCoordinate / 2;
    std::vector<BYTE> tinyFrame = WithRecord(square, {EMR_ELLIPSE, 0, 0, 0, DWORD(nHalf), DWORD(nHalf)});
    // One unit of a quarter of a millimetre would be 25 times as wide as this frame, and so 25 x
    // 200 = 5000 pixels on the canvas.
    reinterpret_cast<ENHMETAHEADER*>(tinyFrame.data())->rclFrame = RECTL{0, 0, 1, 1};
    const Played stretched = PlayBounded(tinyFrame);
    EXPECT_LT(stretched.nMilliseconds, 5000u);
    EXPECT_EQ(kWhite, stretched.square);

    // Ordinary pens and text are played.
    const std::vector<BYTE> written =
        WithRecords(square, {FontRecord(1, -40), {EMR_SELECTOBJECT, 0, 1}, TextRecord(0, 0)}, 2);
    // The other direction: a player that left out too much would pass the cases above, so an
    // ordinary font of height 40 and its text have to show.
    HENHMETAFILE hWritten = CreateEnhMetafileFromBytes(written);
    ASSERT_NE(nullptr, hWritten);
    CDibCanvas canvas(200, 200);
    const RECT all = {0, 0, 200, 200};
    EXPECT_TRUE(PlayEnhMetafileBounded(canvas.DC()->m_hDC, hWritten, &all));
    // Glyph shapes and smoothing vary between systems, so pixels that are not white are counted
    // near the text's origin instead of comparing exact ones.
    int nInked = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x)
            nInked += canvas.Pixel(x, y) != kWhite;
    EXPECT_GT(nInked, 50);
    EXPECT_EQ(kRed, canvas.Pixel(170, 170));
    ::DeleteEnhMetaFile(hWritten);

    // The pen is 20 units wide and centred on y = 80, so the stroke covers y from 70 to 90. The
    // record's own bounds are all zero, which must not get it left out.
    const Played stroked = PlayBounded(WithRecords(square,
                                                   {{EMR_CREATEPEN, 0, 1, PS_SOLID, 20, 0, RGB(0, 0, 255)},
                                                    {EMR_SELECTOBJECT, 0, 1},
                                                    {EMR_POLYLINE, 0, 0, 0, 0, 0, 2, 0, 80, 10, 80}},
                                                   2));
    // The same point has to stay white when a far-reaching record is left out; here blue proves
    // that the stroke was played.
    EXPECT_EQ(RGB(0, 0, 255), stroked.outside);
}
