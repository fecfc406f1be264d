// Metafile components: creation, holding and copying the picture, its
// natural size through the view's length converter, painting into a DIB
// section, the archive record, metafile bytes that do not add up, and
// pictures that reach far once drawn.
#include <cstdio>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ShapeTestSupport.h"
#include "framework/MetaFileDC.h"
#include "model/DibCanvas.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "framework/ArchiveException.h"
#include "common/StreamOnlyFile.h"
#include "framework/MemFile.h"
#include "framework/NotSupportedException.h"
#include "images/EnhMetafileBytes.h"
#include "images/MetafileTestBytes.h"
#include "shapes/ILengthConverter.h"
#include "shapes/MetafileComponent.h"
#include "common/TestColors.h"

namespace {

// The picture is stretched over the whole bounds, frame line included.
const std::vector<COLORREF> kPictureColours = {kRed, kRed, kBlue};

// A view whose logical unit is a hundredth of an inch; it notes the units
// it was asked about.
class CFakeLengthConverter : public ILengthConverter {
public:
    // The constructor call converts the given length to inches, whatever unit it came in, and the
    // factor 100 turns inches into logical units: 25.4 mm is 1 inch and gives 100.
    float ToLogical(const CUnitValue& length) override
    {
        // Noting the unit before converting lets a test check both how many lengths were asked for
        // and in which unit they were handed over.
        units.push_back(length.m_wUnit);
        return CUnitValue(UNIT_INCHES, length).m_fValue * 100.0f;
    }
    std::vector<WORD> units;
};

// A picture whose left half is red and right half blue, its frame taken
// from what was drawn.
HENHMETAFILE MakeTwoColourPicture()
{
    // With no frame given, GDI works the frame out from the bounds of the two fills. The handle
    // returned belongs to the caller until a component accepts it through SetMetafile.
    CMetaFileDC dc;
    EXPECT_TRUE(dc.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
    HBRUSH hRed = ::CreateSolidBrush(kRed);
    HBRUSH hBlue = ::CreateSolidBrush(kBlue);
    // FillRect leaves out the right and bottom edges, so the red half ends at x = 49 and the blue
    // one starts at x = 50 with no overlap.
    RECT left = {0, 0, 50, 100};
    RECT right = {50, 0, 100, 100};
    ::FillRect(dc.GetSafeHdc(), &left, hRed);
    ::FillRect(dc.GetSafeHdc(), &right, hBlue);
    HENHMETAFILE hMetafile = dc.CloseEnhanced();
    ::DeleteObject(hRed);
    ::DeleteObject(hBlue);
    return hMetafile;
}

// A picture with the given frame in hundredths of a millimetre.
HENHMETAFILE MakeFramedPicture(const RECT& frame)
{
    CMetaFileDC dc;
    // The explicit frame is what the header keeps, however small the drawing is. The short line
    // only gives the picture some content, so the natural size can be tested apart from what was
    // drawn.
    EXPECT_TRUE(dc.CreateEnhanced(nullptr, nullptr, &frame, nullptr));
    ::MoveToEx(dc.GetSafeHdc(), 0, 0, nullptr);
    ::LineTo(dc.GetSafeHdc(), 10, 10);
    return dc.CloseEnhanced();
}

// A metafile component over (10, 10)-(90, 90) with a black one-unit frame
// and a green fill, holding the two-colour picture unless bEmpty.
CMetafileComponent* NewPictureComponent(bool bEmpty = false)
{
    // The component comes back with one reference held, which each test gives up with its closing
    // Release.
    CMetafileComponent* pComponent = NewHeld<CMetafileComponent>();
    EXPECT_TRUE(pComponent->Create(RECT{10, 10, 90, 90}));
    CFillProperties fill(PROPID_FILL);
    // Green and black occur nowhere in the picture, so a pixel read later tells the fill, the
    // frame line and the picture apart.
    fill.SetFillColor(kGreen);
    pComponent->PutProperty(&fill);
    CLineProperties line(PROPID_LINE);
    line.SetLineColor(kBlack);
    line.SetLogicalWidthOnly(1);
    pComponent->PutProperty(&line);
    if (!bEmpty) {
        // Once accepted, the handle is the component's to delete. With bEmpty the slot stays free,
        // which a test needs if it wants to call SetMetafile itself, since a second picture is
        // refused.
        EXPECT_TRUE(pComponent->SetMetafile(MakeTwoColourPicture()));
    }
    return pComponent;
}

// The same with the Line and Fill groups that Create puts, which read back
// as they were written.
CMetafileComponent* NewStoredComponent()
{
    CMetafileComponent* pComponent = NewHeld<CMetafileComponent>();
    EXPECT_TRUE(pComponent->Create(RECT{10, 10, 90, 90}));
    EXPECT_TRUE(pComponent->SetMetafile(MakeTwoColourPicture()));
    return pComponent;
}

// The colours on the left edge of the bounds and in each half of a
// component over (10, 10)-(90, 90).
std::vector<COLORREF> DrawnColours(CComponent* pComponent)
{
    // The canvas maps one logical unit to one pixel. In bounds from 10 to 90 the middle is x = 50,
    // so x = 10 hits the frame line, 30 the left half and 70 the right half.
    CDibCanvas canvas(100, 100);
    pComponent->GetGraphicInterface()->Draw(canvas.DC());
    return {canvas.Pixel(10, 50), canvas.Pixel(30, 50), canvas.Pixel(70, 50)};
}

// Two handles of equal pictures still differ, so pictures are compared by their bytes.
std::vector<BYTE> BytesOf(HENHMETAFILE hMetafile) { return GetEnhMetafileBytes(hMetafile); }

// Gives null for an object of another class, so a test can assert on the result before using it.
CMetafileComponent* AsMetafile(CComponent* pComponent) { return dynamic_cast<CMetafileComponent*>(pComponent); }

void WriteFile(const char* pszName, const std::vector<BYTE>& bytes)
{
    // A failed ASSERT leaves only this helper, not the test that called it. An empty vector still
    // creates the file, with a length of zero.
    FILE* f = std::fopen(pszName, "wb");
    ASSERT_NE(nullptr, f);
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace

// The value count is taken before Create and compared afterwards, which shows that Create itself
// adds the Line and Fill groups. No picture is held until one is set.
TEST(MetafileComponent, CreateMakesAFramedFilledRectangleWithTheTypeName)
{
    CMetafileComponent* pComponent = NewHeld<CMetafileComponent>();
    const int nBareValues = pComponent->GetPropertyValueCount();
    ASSERT_TRUE(pComponent->Create(RECT{10, 20, 50, 80}));
    // The corners run from the top left by way of the top right, so index 2 is the bottom right
    // one that is dragged further down.
    EXPECT_EQ((std::vector<POINT>{{10, 20}, {50, 20}, {50, 80}, {10, 80}}), VerticesOf(*pComponent));
    EXPECT_EQ((RECT{10, 20, 50, 80}), pComponent->GetBoundsRect());
    CString type, name;
    pComponent->GetStringValue(PROPID_TYPE, &type);
    pComponent->GetStringValue(PROPID_NAME, &name);
    EXPECT_STREQ("Metafile", type);
    EXPECT_STREQ("Metafile", name);
    EXPECT_TRUE(pComponent->IsClosedShape());
    EXPECT_NE(nullptr, dynamic_cast<CLineProperties*>(pComponent->FindProperty(PROPID_LINE, FALSE)));
    EXPECT_NE(nullptr, dynamic_cast<CFillProperties*>(pComponent->FindProperty(PROPID_FILL, FALSE)));
    EXPECT_GT(pComponent->GetPropertyValueCount(), nBareValues);
    EXPECT_EQ(nullptr, pComponent->GetMetafile());
    EXPECT_EQ(RUNTIME_CLASS(CMetafileComponent), CRuntimeClass::FromName("c31"));
    EXPECT_EQ(0x80000001u, RUNTIME_CLASS(CMetafileComponent)->m_wSchema);
    // No descriptors of its own; a corner drag keeps the rectangle.
    CShapeComponent* pShape = NewHeld<CShapeComponent>();
    EXPECT_EQ(pShape->GetPropertyCount(), pComponent->GetPropertyCount());
    // The arguments are offsets, not a position: corner 2 goes from (50, 80) to (55, 85). Corner 1
    // follows in x and corner 3 in y, while corner 0 stays, so the shape remains an upright
    // rectangle.
    EXPECT_EQ(VERTEXMOVE_DONE, pComponent->MoveVertex(2, 5, 5));
    EXPECT_EQ((std::vector<POINT>{{10, 20}, {55, 20}, {55, 85}, {10, 85}}), VerticesOf(*pComponent));
    pShape->Release();
    pComponent->Release();
}

TEST(MetafileComponent, ItTakesOneMetafileAndDeletesItOnRequest)
{
    CMetafileComponent* pComponent = NewPictureComponent(true);
    // A null handle is reported as a failure and leaves the slot free, so a failed creation can be
    // passed straight in and still shows up in the result.
    EXPECT_FALSE(pComponent->SetMetafile(nullptr));
    EXPECT_FALSE(pComponent->DeleteMetafile()); // nothing held
    HENHMETAFILE hFirst = MakeTwoColourPicture();
    HENHMETAFILE hSecond = MakeTwoColourPicture();
    EXPECT_TRUE(pComponent->SetMetafile(hFirst));
    // The very handle passed in is held, not a copy, so the caller must not delete it after a
    // successful call.
    EXPECT_EQ(hFirst, pComponent->GetMetafile());
    // Refused: the caller keeps the second one.
    EXPECT_FALSE(pComponent->SetMetafile(hSecond));
    EXPECT_EQ(hFirst, pComponent->GetMetafile());
    // That the deletion succeeds proves the refused handle was neither taken over nor destroyed by
    // the component.
    EXPECT_TRUE(::DeleteEnhMetaFile(hSecond));
    EXPECT_TRUE(pComponent->DeleteMetafile());
    EXPECT_EQ(nullptr, pComponent->GetMetafile());
    ENHMETAHEADER header;
    // Without a picture the header call returns 0; with one it returns the size of the header
    // asked for.
    EXPECT_EQ(0u, pComponent->GetHeader(&header, sizeof(header)));
    pComponent->Release();
}

TEST(MetafileComponent, AClonesPictureIsItsOwn)
{
    CMetafileComponent* pComponent = NewPictureComponent();
    const std::vector<COLORREF> drawn = DrawnColours(pComponent);
    EXPECT_EQ(kPictureColours, drawn);

    CMetafileComponent* pClone = AsMetafile(pComponent->Clone());
    ASSERT_NE(nullptr, pClone);
    // Clone hands back an object that nobody holds yet, so a reference is taken here to be
    // balanced by the Release below.
    pClone->AddRef();
    ASSERT_NE(nullptr, pClone->GetMetafile());
    // Different handles with equal bytes mean a real copy. If both held the same handle, the first
    // one released would take the picture away from the other.
    EXPECT_NE(pComponent->GetMetafile(), pClone->GetMetafile());
    EXPECT_EQ(BytesOf(pComponent->GetMetafile()), BytesOf(pClone->GetMetafile()));
    EXPECT_EQ(VerticesOf(*pComponent), VerticesOf(*pClone));
    EXPECT_EQ(drawn, DrawnColours(pClone));
    pClone->Release();
    // Drawing the original after the clone is gone would fail if the two shared the metafile.
    EXPECT_EQ(drawn, DrawnColours(pComponent));

    // An empty component clones empty.
    CMetafileComponent* pEmpty = NewPictureComponent(true);
    CMetafileComponent* pEmptyClone = AsMetafile(pEmpty->Clone());
    pEmptyClone->AddRef();
    EXPECT_EQ(nullptr, pEmptyClone->GetMetafile());
    pEmptyClone->Release();
    pEmpty->Release();
    pComponent->Release();
}

TEST(MetafileComponent, ItPaintsTheFrameThenThePictureUnlessDragged)
{
    CMetafileComponent* pComponent = NewPictureComponent();
    // Dragged: the dotted outline alone, no fill and no picture.
    pComponent->SetTrackingFlag(TRUE);
    // The left edge, element 0, is left unchecked because a dotted line may or may not set that
    // one pixel.
    const std::vector<COLORREF> dragged = DrawnColours(pComponent);
    EXPECT_EQ(kWhite, dragged[1]);
    EXPECT_EQ(kWhite, dragged[2]);
    pComponent->SetTrackingFlag(FALSE);
    // Clearing the flag brings the whole picture back, so dragging changes only how the component
    // is drawn and not what it holds.
    EXPECT_EQ(kPictureColours, DrawnColours(pComponent));
    // Outside the bounds nothing is painted.
    CDibCanvas canvas(100, 100);
    pComponent->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kWhite, canvas.Pixel(5, 50));
    EXPECT_EQ(kWhite, canvas.Pixel(95, 50));

    CMetafileComponent* pEmpty = NewPictureComponent(true);
    // With no picture to cover them, the black frame line at x = 10 and the green fill on both
    // sides become visible.
    EXPECT_EQ((std::vector<COLORREF>{kBlack, kGreen, kGreen}), DrawnColours(pEmpty));
    pEmpty->Release();
    pComponent->Release();
}

TEST(MetafileComponent, TheNaturalRectangleIsTheFrameInTheViewsUnits)
{
    // The second case holds the rounding: -150 is -1.5 mm, about -5.9 hundredths of an inch, and
    // becomes -5, where rounding down would give -6. In the same way 1000 is 10 mm, about 39.4,
    // and becomes 39.
    const struct {
        RECT frame;    // hundredths of a millimetre
        RECT expected; // hundredths of an inch, truncated toward zero
    } cases[] = {
        {{0, 0, 2540, 2540}, {0, 0, 100, 100}},
        {{-150, 127, 5080, 1000}, {-5, 5, 200, 39}},
    };
    for (const auto& c : cases) {
        CMetafileComponent* pComponent = NewHeld<CMetafileComponent>();
        // Create is not called: the natural rectangle comes from the picture's own frame and does
        // not need the component's bounds.
        ASSERT_TRUE(pComponent->SetMetafile(MakeFramedPicture(c.frame)));
        CFakeLengthConverter converter;
        RECT natural = {};
        EXPECT_TRUE(pComponent->GetFrameRect(&converter, &natural));
        EXPECT_EQ(c.expected, natural) << c.frame;
        // One conversion is made for each of the four sides, and each length is passed in
        // millimetres, so the hundredths in the header have been scaled before the converter sees
        // them.
        EXPECT_EQ(std::vector<WORD>(4, UNIT_MILLIMETERS), converter.units);
        EXPECT_FALSE(pComponent->GetFrameRect(nullptr, &natural));
        pComponent->Release();
    }
    CMetafileComponent* pEmpty = NewHeld<CMetafileComponent>();
    CFakeLengthConverter converter;
    // The odd values show that a failed call leaves the caller's rectangle as it was. The
    // converter must not be asked either.
    RECT untouched = {1, 2, 3, 4};
    EXPECT_FALSE(pEmpty->GetFrameRect(&converter, &untouched));
    EXPECT_EQ((RECT{1, 2, 3, 4}), untouched);
    EXPECT_TRUE(converter.units.empty());
    pEmpty->Release();
}

// The same component is stored with and without its picture, so the shape record in front is
// identical and any difference lies in the metafile part at the end.
TEST(MetafileComponent, TheArchiveHoldsTheMetafileBytesAfterTheShapeRecord)
{
    CMetafileComponent* pComponent = NewStoredComponent();
    const std::vector<BYTE> bytes = StoreComponent(pComponent);
    const std::vector<BYTE> picture = BytesOf(pComponent->GetMetafile());
    ENHMETAHEADER header = {};
    ASSERT_EQ(sizeof(header), pComponent->GetHeader(&header, sizeof(header)));
    // The size in the header must agree with the bytes extracted, because it is used below as the
    // stored count.
    ASSERT_EQ(header.nBytes, picture.size());
    ASSERT_TRUE(pComponent->DeleteMetafile());
    const std::vector<BYTE> emptyBytes = StoreComponent(pComponent);
    // The record ends with the schema word and a size of 0.
    std::vector<BYTE> tail;
    AppendDword(tail, 1);
    AppendDword(tail, 0);
    // Guards the iterator arithmetic that follows, which steps back 8 bytes from the end.
    ASSERT_GT(emptyBytes.size(), tail.size());
    EXPECT_EQ(tail, std::vector<BYTE>(emptyBytes.end() - 8, emptyBytes.end()));
    CComponent* pLoadedEmpty = LoadComponent(emptyBytes);
    ASSERT_NE(nullptr, AsMetafile(pLoadedEmpty));
    EXPECT_EQ(nullptr, AsMetafile(pLoadedEmpty)->GetMetafile());
    // Storing the loaded component again must give the same bytes, so nothing is lost or added on
    // the way through the archive.
    EXPECT_EQ(emptyBytes, StoreComponent(pLoadedEmpty));
    pLoadedEmpty->Release();

    // With a picture: the same shape record, then 1, the size and the bytes.
    std::vector<BYTE> expected(emptyBytes.begin(), emptyBytes.end() - 8);
    AppendDword(expected, 1);
    AppendDword(expected, header.nBytes);
    expected.insert(expected.end(), picture.begin(), picture.end());
    EXPECT_EQ(expected, bytes);

    CComponent* pLoaded = LoadComponent(bytes);
    ASSERT_NE(nullptr, AsMetafile(pLoaded));
    EXPECT_EQ(picture, BytesOf(AsMetafile(pLoaded)->GetMetafile()));
    EXPECT_EQ(kPictureColours, DrawnColours(pLoaded));
    EXPECT_EQ(bytes, StoreComponent(pLoaded));
    pLoaded->Release();
    pComponent->Release();
}

TEST(MetafileComponent, ACutShortOrOversizedRecordEndsInTheArchiveException)
{
    CMetafileComponent* pComponent = NewPictureComponent();
    const std::vector<BYTE> bytes = StoreComponent(pComponent);
    const size_t nPicture = BytesOf(pComponent->GetMetafile()).size();
    EXPECT_EQ(bytes.size(), FirstCutThatLoads(bytes));

    // A size far beyond the bytes that follow is refused before any room is made.
    const size_t nSizeAt = bytes.size() - nPicture - 4;
    // The values are the largest DWORD, one that stays positive when read as a signed number, and
    // one that exceeds the real size by just 4 bytes.
    for (DWORD nSize : {DWORD(0xFFFFFFFF), DWORD(0x7FFFFFF0), static_cast<DWORD>(nPicture + 4)}) {
        std::vector<BYTE> hostile = bytes;
        std::memcpy(&hostile[nSizeAt], &nSize, 4);
        EXPECT_TRUE(LoadComponentFails(hostile)) << nSize;
    }
    pComponent->Release();
}

TEST(MetafileComponent, BytesThatAreNoSoundMetafileLeaveOnlyTheFrame)
{
    CMetafileComponent* pComponent = NewPictureComponent();
    const std::vector<BYTE> bytes = StoreComponent(pComponent);
    const std::vector<BYTE> picture = BytesOf(pComponent->GetMetafile());
    const size_t nPictureAt = bytes.size() - picture.size();
    // The header is itself the first record, so its nSize is also the offset of the second record.
    // In every record the type comes first and the size 4 bytes later, which makes nHeaderSize + 4
    // the second record's size field.
    const DWORD nHeaderSize = reinterpret_cast<const ENHMETAHEADER*>(picture.data())->nSize;
    ASSERT_LT(nHeaderSize + 8, picture.size());

    // Offsets into the picture and the DWORD put there.
    const struct {
        const char* pszWhat;
        size_t nOffset;
        DWORD value;
    } damages[] = {
        {"not a header record", 0, EMR_EOF},
        {"header record past the end", 4, static_cast<DWORD>(picture.size() + 4)},
        {"header record shorter than a header", 4, 8},
        {"wrong signature", offsetof(ENHMETAHEADER, dSignature), 0x12345678},
        {"total size larger than the bytes", offsetof(ENHMETAHEADER, nBytes), static_cast<DWORD>(picture.size() + 4)},
        {"total size smaller than the bytes", offsetof(ENHMETAHEADER, nBytes), static_cast<DWORD>(picture.size() - 4)},
        {"description beyond the header", offsetof(ENHMETAHEADER, nDescription), 0x40000000},
        {"record of size 0", nHeaderSize + 4, 0},
        {"record of an odd size", nHeaderSize + 4, 10},
        {"record past the end", nHeaderSize + 4, 0xFFFFFFF8},
        {"last record past the end", picture.size() - 20 + 4, 24},
    };
    for (const auto& damage : damages) {
        std::vector<BYTE> damaged = bytes;
        // Only the picture's content is changed. The count in the archive stays right, so the
        // damage reaches the metafile check and not the archive's end-of-file handling.
        std::memcpy(&damaged[nPictureAt + damage.nOffset], &damage.value, 4);
        EXPECT_FALSE(IsWellFormedEnhMetafile(&damaged[nPictureAt], picture.size())) << damage.pszWhat;
        // Unlike a wrong count, a bad picture does not make the load fail: the component arrives
        // with its shape and properties and simply holds no metafile.
        CComponent* pLoaded = LoadComponent(damaged);
        ASSERT_NE(nullptr, AsMetafile(pLoaded)) << damage.pszWhat;
        EXPECT_EQ(nullptr, AsMetafile(pLoaded)->GetMetafile()) << damage.pszWhat;
        EXPECT_EQ((std::vector<COLORREF>{kBlack, kGreen, kGreen}), DrawnColours(pLoaded)) << damage.pszWhat;
        pLoaded->Release();
    }
    // The untouched bytes must pass, or the refusals above would prove nothing. The 40 bytes
    // further down stop just before the signature field of the header.
    EXPECT_TRUE(IsWellFormedEnhMetafile(picture.data(), picture.size()));
    EXPECT_FALSE(IsWellFormedEnhMetafile(picture.data(), picture.size() - 4));
    EXPECT_FALSE(IsWellFormedEnhMetafile(picture.data(), 40));
    pComponent->Release();
}

TEST(MetafileComponent, LoadFileReadsAnEmfFileAndRefusesOthers)
{
    CMetafileComponent* pSource = NewPictureComponent();
    const std::vector<BYTE> picture = BytesOf(pSource->GetMetafile());
    WriteFile("metafile_whole.emf", picture);
    // The header still states the full size, so a file 12 bytes shorter contradicts it.
    WriteFile("metafile_cut.emf", std::vector<BYTE>(picture.begin(), picture.end() - 12));
    WriteFile("metafile_empty.emf", {});

    CMetafileComponent* pComponent = NewPictureComponent();
    // The component already holds a picture here. LoadFile replaces it, whereas SetMetafile would
    // refuse a second one.
    EXPECT_TRUE(pComponent->LoadFile("metafile_whole.emf"));
    EXPECT_EQ(picture, BytesOf(pComponent->GetMetafile()));
    EXPECT_EQ(kPictureColours, DrawnColours(pComponent));
    // Each failure leaves the component without a picture.
    for (const char* pszPath : {"metafile_cut.emf", "metafile_empty.emf", "metafile_missing.emf"}) {
        // The good file is loaded again before each failure, so that the null handle afterwards is
        // the work of the failed load. The missing file is one that is never written.
        EXPECT_TRUE(pComponent->LoadFile("metafile_whole.emf"));
        EXPECT_FALSE(pComponent->LoadFile(pszPath)) << pszPath;
        EXPECT_EQ(nullptr, pComponent->GetMetafile()) << pszPath;
    }
    pComponent->Release();
    pSource->Release();
}

namespace {

// A picture with the records the program and other editors commonly make:
// pens and brushes made, selected and deleted, text, lines, polygons,
// Bezier curves, a clip region, a filled region and a packed bitmap.
std::vector<BYTE> MakeRichPictureBytes()
{
    CMetaFileDC dc;
    EXPECT_TRUE(dc.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
    HDC hdc = dc.GetSafeHdc();
    HPEN hPen = ::CreatePen(PS_DASH, 1, kBlue);
    LOGBRUSH logBrush = {BS_SOLID, kRed, 0};
    const DWORD dashes[] = {4, 2};
    HPEN hGeometric = ::ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 3, &logBrush, 2, dashes);
    HBRUSH hBrush = ::CreateHatchBrush(HS_CROSS, kGreen);
    HRGN hRgn = ::CreateEllipticRgn(5, 5, 60, 60);
    ::SelectObject(hdc, hPen);
    ::SelectObject(hdc, hBrush);
    // The four points serve all the calls: one Bezier curve takes exactly a start, two control
    // points and an end, and the two counts of 2 below use up the same four.
    const POINT points[] = {{0, 0}, {30, 10}, {10, 40}, {50, 50}};
    ::Polyline(hdc, points, 4);
    ::PolyBezier(hdc, points, 4);
    const INT counts[] = {2, 2};
    ::PolyPolygon(hdc, points, counts, 2);
    ::Polygon(hdc, points, 3);
    ::SelectObject(hdc, hGeometric);
    ::Rectangle(hdc, 5, 5, 70, 70);
    ::FillRgn(hdc, hRgn, hBrush);
    ::ExtSelectClipRgn(hdc, hRgn, RGN_AND);
    ::TextOutA(hdc, 10, 10, "Lorvane", 7);
    const WCHAR wide[] = L"Text";
    ::ExtTextOutW(hdc, 10, 30, 0, nullptr, wide, 4, nullptr);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 3;
    bmi.bmiHeader.biHeight = 2;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    // A row of 3 pixels at 24 bits is 9 bytes and is padded to 12, so two rows make 24.
    const BYTE pixels[24] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0};
    ::StretchDIBits(hdc, 0, 0, 30, 20, 0, 0, 3, 2, pixels, &bmi, DIB_RGB_COLORS, SRCCOPY);
    ::SelectObject(hdc, ::GetStockObject(BLACK_PEN));
    ::SelectObject(hdc, ::GetStockObject(WHITE_BRUSH));
    // The two stock objects selected last leave select records that name them by a constant with
    // the top bit set and not by an index into the handle table.
    HENHMETAFILE hMetafile = dc.CloseEnhanced();
    ::DeleteObject(hPen);
    ::DeleteObject(hGeometric);
    ::DeleteObject(hBrush);
    ::DeleteObject(hRgn);
    // The bytes are copied out while the handle is still valid; after that the caller has nothing
    // to delete.
    std::vector<BYTE> bytes = GetEnhMetafileBytes(hMetafile);
    ::DeleteEnhMetaFile(hMetafile);
    return bytes;
}

} // namespace

TEST(MetafileComponent, RecordsWhoseCountsOrHandlesLeaveThemAreRefused)
{
    const std::vector<BYTE> rich = MakeRichPictureBytes();
    // If the base picture were refused, each damaged variant would be refused as well, for the
    // wrong reason.
    ASSERT_TRUE(IsWellFormedEnhMetafile(rich.data(), rich.size()));
    // nHandles counts the slots of the handle table, and slot 0 stands for the metafile itself. A
    // record may therefore create objects in slots 1 to nHandles - 1, and the pen cases test both
    // borders.
    const DWORD nHandles = reinterpret_cast<const ENHMETAHEADER*>(rich.data())->nHandles;
    // Large enough for a byte count to overflow: times the 16 bytes of a rectangle it gives 2^32,
    // which is 0 in 32 bits and would appear to fit.
    const DWORD kBig = 0x10000000;
    const struct {
        const char* pszWhat;
        // Each vector is one record in DWORDs, type first. The second word is a placeholder that
        // WithRecord has to fill with the size, since a size of 0 is refused. Most pairs differ in
        // a single word, such as a 16-bit polyline claiming 3 points, or 12 bytes, where 8 follow.
        std::vector<DWORD> sound, damaged;
    } cases[] = {
        {"polyline", {EMR_POLYLINE, 0, 0, 0, 9, 9, 2, 1, 1, 5, 5}, {EMR_POLYLINE, 0, 0, 0, 9, 9, kBig, 1, 1, 5, 5}},
        {"16-bit polyline",
         {EMR_POLYLINE16, 0, 0, 0, 9, 9, 2, 0x10001, 0x50005},
         {EMR_POLYLINE16, 0, 0, 0, 9, 9, 3, 0x10001, 0x50005}},
        {"polygons whose counts exceed their points",
         {EMR_POLYPOLYGON16, 0, 0, 0, 9, 9, 1, 3, 3, 0x10001, 0x50005, 0x10005},
         {EMR_POLYPOLYGON16, 0, 0, 0, 9, 9, 1, 3, kBig, 0x10001, 0x50005, 0x10005}},
        {"polygon counts beyond the record",
         {EMR_POLYPOLYGON16, 0, 0, 0, 9, 9, 1, 3, 3, 0x10001, 0x50005, 0x10005},
         {EMR_POLYPOLYGON16, 0, 0, 0, 9, 9, kBig, 3, 3, 0x10001, 0x50005, 0x10005}},
        {"pen in the table",
         {EMR_CREATEPEN, 0, nHandles - 1, PS_SOLID, 1, 0, 0},
         {EMR_CREATEPEN, 0, nHandles, PS_SOLID, 1, 0, 0}},
        {"pen over the metafile's own slot",
         {EMR_CREATEPEN, 0, 1, PS_SOLID, 1, 0, 0},
         {EMR_CREATEPEN, 0, 0, PS_SOLID, 1, 0, 0}},
        {"selected object", {EMR_SELECTOBJECT, 0, 0x80000000 | BLACK_PEN}, {EMR_SELECTOBJECT, 0, 5000}},
        {"deleted object", {EMR_DELETEOBJECT, 0, 1}, {EMR_DELETEOBJECT, 0, 0x7FFFFFFF}},
        {"text",
         {EMR_EXTTEXTOUTW, 0, 0, 0, 9, 9, GM_COMPATIBLE, 0, 0, 0, 0, 2, 76, 0, 0, 0, 0, 0, 0, 0x00420041},
         {EMR_EXTTEXTOUTW, 0, 0, 0, 9, 9, GM_COMPATIBLE, 0, 0, 0, 0, kBig, 76, 0, 0, 0, 0, 0, 0, 0x00420041}},
        {"text spacing",
         {EMR_EXTTEXTOUTA, 0, 0, 0, 9, 9, GM_COMPATIBLE, 0, 0, 0, 0, 1, 76, 0, 0, 0, 0, 0, 80, 0x41, 5},
         {EMR_EXTTEXTOUTA, 0, 0, 0, 9, 9, GM_COMPATIBLE, 0, 0, 0, 0, 1, 76, 0, 0, 0, 0, 0, 84, 0x41, 5}},
        {"clip region",
         {EMR_EXTSELECTCLIPRGN, 0, 48, RGN_COPY, 32, RDH_RECTANGLES, 1, 16, 0, 0, 9, 9, 0, 0, 9, 9},
         {EMR_EXTSELECTCLIPRGN, 0, 48, RGN_COPY, 32, RDH_RECTANGLES, kBig, 16, 0, 0, 9, 9, 0, 0, 9, 9}},
        {"comment", {EMR_GDICOMMENT, 0, 4, 0x41414141}, {EMR_GDICOMMENT, 0, 8, 0x41414141}},
        {"record shorter than its fields", {EMR_ELLIPSE, 0, 0, 0, 9, 9}, {EMR_ELLIPSE, 0, 0, 0, 9}},
    };
    for (const auto& c : cases) {
        const std::vector<BYTE> sound = WithRecord(rich, c.sound);
        // The sound twin has to pass first, which ties the refusal of the damaged one to the word
        // that was changed.
        EXPECT_TRUE(IsWellFormedEnhMetafile(sound.data(), sound.size())) << c.pszWhat;
        const std::vector<BYTE> damaged = WithRecord(rich, c.damaged);
        EXPECT_FALSE(IsWellFormedEnhMetafile(damaged.data(), damaged.size())) << c.pszWhat;
        EXPECT_EQ(nullptr, CreateEnhMetafileFromBytes(damaged)) << c.pszWhat;
    }

    // A packed bitmap whose rows need more bits than it carries.
    const DWORD kBitmapRecord[] = {EMR_STRETCHDIBITS,
                                   0,
                                   0,
                                   0,
                                   9,
                                   9,
                                   0,
                                   0,
                                   0,
                                   0,
                                   3,
                                   2,
                                   80,
                                   40,
                                   120,
                                   24,
                                   DIB_RGB_COLORS,
                                   SRCCOPY,
                                   30,
                                   20,
                                   40,
                                   3,
                                   2,
                                   0x00180001,
                                   BI_RGB,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0};
    // The bitmap header starts at byte 80, which is index 20, so index 22 is its height. The
    // pixels start at byte 120, index 30, and fill the last six words: 2 rows of 12 bytes are the
    // 24 stated. Raising the height to 200 asks for 2400.
    std::vector<DWORD> bitmap(std::begin(kBitmapRecord), std::end(kBitmapRecord));
    const std::vector<BYTE> soundBitmap = WithRecord(rich, bitmap);
    EXPECT_TRUE(IsWellFormedEnhMetafile(soundBitmap.data(), soundBitmap.size()));
    bitmap[22] = 200; // two hundred rows in 24 bytes
    const std::vector<BYTE> tallBitmap = WithRecord(rich, bitmap);
    EXPECT_FALSE(IsWellFormedEnhMetafile(tallBitmap.data(), tallBitmap.size()));

    // The rich picture itself travels and draws.
    CMetafileComponent* pComponent = NewStoredComponent();
    // The slot must be emptied first, because SetMetafile refuses a second picture.
    ASSERT_TRUE(pComponent->DeleteMetafile());
    ASSERT_TRUE(pComponent->SetMetafile(CreateEnhMetafileFromBytes(rich)));
    CComponent* pLoaded = LoadComponent(StoreComponent(pComponent));
    ASSERT_NE(nullptr, AsMetafile(pLoaded));
    EXPECT_EQ(rich, BytesOf(AsMetafile(pLoaded)->GetMetafile()));
    CDibCanvas canvas(100, 100);
    // No pixel is checked here; the point is that a picture with many kinds of record can be
    // played after the trip through the archive.
    pLoaded->GetGraphicInterface()->Draw(canvas.DC());
    pLoaded->Release();
    pComponent->Release();
}

TEST(MetafileComponent, AStoredCountClaimsMemoryOnlyAsTheBytesTurnUp)
{
    CMetafileComponent* pComponent = NewStoredComponent();
    std::vector<BYTE> bytes = StoreComponent(pComponent);
    const size_t nPicture = BytesOf(pComponent->GetMetafile()).size();
    // A count under the ceiling of a file without a length, and far beyond
    // the bytes that follow.
    const DWORD nClaimed = 0x0FFFFFF0;
    std::memcpy(&bytes[bytes.size() - nPicture - 4], &nClaimed, 4);
    CStreamOnly file(bytes.data(), static_cast<UINT>(bytes.size()));
    // A value that stands for no exception at all, so the comparison below also fails if the load
    // went through.
    int nCause = -1;
    try {
        CArchive ar(&file, CArchive::load);
        CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CComponent));
        // Reached only if the load succeeds against expectation; taking and giving up a reference
        // then destroys the object, which ReadObject returns unheld.
        static_cast<CComponent*>(pObject)->AddRef();
        static_cast<CComponent*>(pObject)->Release();
    } catch (CArchiveException* e) {
        // The cause is read before Delete, which ends the life of the exception object.
        nCause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(CArchiveException::endOfFile, nCause);
    // The count claims about 256 MB, yet no single read may ask for 1 MB or more. Reading in
    // pieces makes the end of the data show before much memory is taken.
    EXPECT_LT(file.m_nLargestRead, 1024u * 1024);

    // A picture larger than the first piece still reads back whole.
    const DWORD cbComment = 70 * 1024;
    // Three words come first, the type, the size and the length of the data, followed by 71680 / 4
    // = 17920 words of data. The size at index 1 is left to WithRecord.
    std::vector<DWORD> commentRecord(3 + cbComment / 4, 0x41414141);
    commentRecord[0] = EMR_GDICOMMENT;
    commentRecord[2] = cbComment;
    // The new bytes are built from the picture the component still holds, so this has to come
    // before DeleteMetafile.
    const std::vector<BYTE> comment = WithRecord(BytesOf(pComponent->GetMetafile()), commentRecord);
    ASSERT_TRUE(pComponent->DeleteMetafile());
    ASSERT_TRUE(pComponent->SetMetafile(CreateEnhMetafileFromBytes(comment)));
    CComponent* pLoaded = LoadComponent(StoreComponent(pComponent));
    ASSERT_NE(nullptr, AsMetafile(pLoaded));
    EXPECT_EQ(comment, BytesOf(AsMetafile(pLoaded)->GetMetafile()));
    pLoaded->Release();
    pComponent->Release();
}

TEST(MetafileComponent, PicturesWithRecordsLeftOutAreDrawnStoredAndCopiedInBoundedTime)
{
    for (const NamedPicture& picture : PicturesWithRecordsLeftOut()) {
        CMetafileComponent* pComponent = NewStoredComponent();
        ASSERT_TRUE(pComponent->DeleteMetafile());
        ASSERT_TRUE(pComponent->SetMetafile(CreateEnhMetafileFromBytes(picture.bytes))) << picture.pszWhat;
        const std::vector<BYTE> stored = StoreComponent(pComponent);
        CComponent* pLoaded = LoadComponent(stored);
        ASSERT_NE(nullptr, AsMetafile(pLoaded)) << picture.pszWhat;
        ASSERT_NE(nullptr, AsMetafile(pLoaded)->GetMetafile()) << picture.pszWhat;
        // The copy is made from the loaded component and not from the first one, so the picture
        // has passed through both the archive and Clone when it is drawn.
        CComponent* pCopy = pLoaded->Clone();
        pCopy->AddRef();
        // The clock covers only the two drawings, which share the limit of 5000 ms. Unsigned
        // subtraction keeps the difference right even if the tick count wraps in between.
        const DWORD nStart = ::GetTickCount();
        for (CComponent* pDrawn : {pLoaded, pCopy}) {
            CDibCanvas canvas(100, 100);
            pDrawn->GetGraphicInterface()->Draw(canvas.DC());
            // The red square, stretched over the component's rectangle.
            EXPECT_EQ(kRed, canvas.Pixel(85, 85)) << picture.pszWhat;
        }
        EXPECT_LT(::GetTickCount() - nStart, 5000u) << picture.pszWhat;
        // Stored again, and copied, it keeps its bytes.
        EXPECT_EQ(stored, StoreComponent(pLoaded)) << picture.pszWhat;
        // Leaving records out affects only the drawing: the copy must still hold the complete
        // bytes, including the records that are not played.
        EXPECT_EQ(picture.bytes, BytesOf(AsMetafile(pCopy)->GetMetafile())) << picture.pszWhat;
        pCopy->Release();
        pLoaded->Release();
        pComponent->Release();
    }
}
