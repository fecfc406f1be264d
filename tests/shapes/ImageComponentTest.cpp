// Image components: their two transparency properties, setting and fitting
// the picture, sharing it through the pool, the archive record, pictures
// made from icons drawn again over a new colour, and drawing the picture,
// its transparency and its shadow.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ShapeTestSupport.h"
#include "images/PictureTestUtil.h"
#include "framework/Bitmap.h"
#include "framework/Resource.h"
#include "images/Dib.h"
#include "images/ImageResource.h"
#include "images/ImageResourcePool.h"
#include "images/RasterImage.h"
#include "images/ShadowImage.h"
#include "images/TransparencyMask.h"
#include "model/DibCanvas.h"
#include "model/EditProperties.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyEnumList.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "shapes/ImageComponent.h"
#include "common/TestColors.h"
#include "common/PropertyAccess.h"

namespace {


// Letters for MakePicture's rows. White has no case of its own: 'w' gets it through the default,
// as would a letter not listed here.
COLORREF ColourOf(char c)
{
    switch (c) {
    case 'r':
        return kRed;
    case 'b':
        return kBlue;
    case 'g':
        return kGreen;
    case 'm':
        return kMagenta;
    default:
        return kWhite;
    }
}

// An 8-bit picture with a palette, one letter a pixel, the top row first.
std::unique_ptr<CDib> MakePicture(std::initializer_list<const char*> rows)
{
    // The width is taken from the first row and used for the rest, so there must be at least one
    // row and none may be shorter than the first.
    const LONG height = static_cast<LONG>(rows.size());
    const LONG width = static_cast<LONG>(std::string(*rows.begin()).size());
    CRasterImage image(width, height, 8, RIT_BMP);
    // A letter's position here is its palette index: r is 0 and w is 4. The palette loop and the
    // pixel loop both rely on this order, so a new letter needs the loop bound raised and a case
    // in ColourOf.
    const char letters[] = "rbgmw";
    for (BYTE i = 0; i < 5; ++i) {
        const COLORREF c = ColourOf(letters[i]);
        image.SetPaletteColor(i, GetRValue(c), GetGValue(c), GetBValue(c));
    }
    // Here y counts from the top, while the raster image numbers its rows from the bottom. In a
    // picture of two rows the first string therefore goes to row 1 and the second to row 0.
    LONG y = 0;
    for (const char* row : rows) {
        for (LONG x = 0; x < width; ++x)
            image.SetPixelIndex(x, height - 1 - y, static_cast<BYTE>(std::string(letters).find(row[x])));
        ++y;
    }
    std::unique_ptr<CDib> dib(new CDib);
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. A failure is reported, and the DIB is still handed to the caller.
    EXPECT_TRUE(dib->FromRasterImage(&image));
    return dib;
}

RECT RectOf(CImageComponent& image)
{
    RECT r;
    return image.GetRect(r);
}

void PlaceAt(CImageComponent& image, const RECT& rect)
{
    // A new image has no vertices, so its four corners are made before SetRect places them.
    // UpdateBounds then brings the stored bounds into line with the new rectangle.
    image.SetVertexCount(4);
    image.SetRect(rect);
    image.UpdateBounds(nullptr, FALSE);
}


LONG EditFlag(CComponent& component, int nSubId)
{
    // The cast gives null both for a missing edit group and for a property of another class. Both
    // come out as -1, so the caller's comparison fails instead of reading through a null pointer.
    CEditProperties* pEdit = dynamic_cast<CEditProperties*>(component.FindProperty(PROPID_EDIT, FALSE));
    return pEdit ? pEdit->GetFlag(nSubId) : -1;
}

// Every edit permission is the default one except CanRotate, which is off.
void ExpectUnrotatableDefaults(CComponent& component)
{
    // The expected values come from a freshly constructed group, so a change of the defaults needs
    // no change here. Flag numbers start at 1, hence the inclusive upper bound.
    const CEditProperties defaults(PROPID_EDIT);
    for (int nSub = 1; nSub <= CEditProperties::FlagCount; ++nSub) {
        const LONG expected = nSub == CEditProperties::SubCanRotate ? 0 : defaults.GetFlag(nSub);
        EXPECT_EQ(expected, EditFlag(component, nSub)) << "edit flag " << nSub;
    }
}

void PutShadow(CComponent& component, COLORREF colour, int dx, int dy)
{
    CShadowProperties shadow(PROPID_SHADOW);
    shadow.SetShadowColor(colour);
    shadow.SetXOffset(dx);
    shadow.SetYOffset(dy);
    component.PutProperty(&shadow);
}

// The archive bytes of a lone image with the record's icon-source flag set.
std::vector<BYTE> WithIconSourceFlag(std::vector<BYTE> bytes, const CImageComponent& image)
{
    // Class tag (9 bytes), schema, identifier, path (length byte and text),
    // the BMP image, then the flag.
    const size_t bmp = StoreToBytes([&](CArchive& ar) { image.GetResource()->picture.Serialize(ar); }).size();
    // With the path "a.ico" the sum is 9 + 4 + 4 + 1 + 5 = 23 plus the size of the BMP. It holds
    // while the path length fits one byte, and the image must hold the same path and picture as
    // when the bytes were stored. The flag is a little-endian DWORD of 0, so setting its first
    // byte makes it 1.
    const size_t at = 9 + 4 + 4 + 1 + image.GetResource()->sourcePath.GetLength() + bmp;
    bytes[at] = 1;
    return bytes;
}

// A 16 x 16 icon file of 24 bits: red, with a hole wherever (x + y) % 5 == 0.
// The image itself starts at byte 22.
std::vector<BYTE> HoledIcon()
{
    // The 6-byte icon directory with one entry, then the start of that entry: 16 x 16, one plane,
    // 24 bits. The size and offset that follow complete the 22 bytes.
    std::vector<BYTE> b = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 24, 0};
    // A colour row is 16 pixels of 3 bytes, 48 in all and already a multiple of 4. A mask row is
    // 16 bits, padded from 2 bytes to 4. The image is then 40 + 768 + 64 = 872 bytes long.
    const DWORD xorBytes = 16 * 48, andBytes = 16 * 4;
    AppendDword(b, 40 + xorBytes + andBytes);
    AppendDword(b, 22);
    AppendDword(b, 40);
    AppendDword(b, 16);
    // The height in an icon's header covers the colour rows and the mask rows together, so 16
    // pixels are written as 32.
    AppendDword(b, 32);
    b.insert(b.end(), {1, 0, 24, 0});
    // Six zero DWORDs bring the header from 16 to its full 40 bytes. They include the compression
    // field, where 0 means uncompressed.
    for (int i = 0; i < 6; ++i)
        AppendDword(b, 0);
    auto hole = [](int x, int y) { return (x + y) % 5 == 0; };
    // DIB rows are stored from the bottom up, so row 15 is written first. Both loops do this,
    // which keeps the mask in step with the colours.
    for (int row = 15; row >= 0; --row) {
        for (int x = 0; x < 16; ++x) {
            // A hole is black here as well as set in the mask. Where the mask bit is set, the
            // colour is XORed onto the background, and any colour but black would change it.
            const BYTE red = hole(x, row) ? 0 : 255;
            b.insert(b.end(), {0, 0, red});
        }
    }
    for (int row = 15; row >= 0; --row) {
        // The leftmost pixel is the highest bit, and the high byte is written first. Row 0 has
        // holes at x = 0, 5, 10 and 15, which gives 0x8421 and the bytes 0x84, 0x21, 0, 0.
        WORD bits = 0;
        for (int x = 0; x < 16; ++x)
            if (hole(x, row))
                bits |= static_cast<WORD>(0x8000 >> x);
        b.insert(b.end(), {static_cast<BYTE>(bits >> 8), static_cast<BYTE>(bits), 0, 0});
    }
    return b;
}

// Purging first leaves out pictures that the pool alone still holds, so two counts can be compared
// whatever earlier tests left there.
int PooledCount()
{
    CImageResourcePool::GetPool().PurgeUnused();
    return CImageResourcePool::GetPool().GetCount();
}

} // namespace

TEST(ImageComponent, ItCarriesBothTransparencyPropertiesAndTheirDescriptors)
{
    CImageComponent* pImage = NewHeld<CImageComponent>();
    CShapeComponent* pShape = NewHeld<CShapeComponent>();
    // The exact count and the difference of two are both checked, so a property added to the base
    // class shows up here too.
    EXPECT_EQ(10, pImage->GetPropertyCount());
    EXPECT_EQ(pShape->GetPropertyCount() + 2, pImage->GetPropertyCount());
    // Compares addresses: the image must use the map of its own class and not the one of
    // CShapeComponent.
    EXPECT_EQ(pImage->GetDescriptorMap(), &CImageComponent::GetClassDescriptorMap());
    const struct {
        int nId;
        const wchar_t* pszName;
        const wchar_t* pszDescription;
        VARTYPE vt;
        int nFlags;
        bool bChoices;
    } descriptors[] = {
        {PROPID_TRANSPARENT_BITMAP, L"TransparentBitmap",
         L"Returns/sets a value which determines if a transparency is enabled for a component.", VT_BOOL,
         PROPFLAG_CHOICE, true},
        {PROPID_TRANSPARENCY_COLOR, L"TransparencyColor",
         L"Returns/sets a value which determines the transparency color of the image component.", VT_I4, PROPFLAG_COLOR,
         false},
    };
    for (const auto& d : descriptors) {
        CPropertyDescriptor* pDescriptor = pImage->FindDescriptor(d.nId);
        ASSERT_NE(nullptr, pDescriptor) << d.nId;
        EXPECT_STREQ(d.pszName, pDescriptor->PeekName());
        // GetDescription hands over a BSTR that the caller must free, whereas the name is merely
        // looked at and is not freed.
        BSTR description = pDescriptor->GetDescription();
        EXPECT_STREQ(d.pszDescription, description);
        ::SysFreeString(description);
        EXPECT_EQ(d.vt, pDescriptor->GetVarType());
        EXPECT_EQ(d.nFlags, pDescriptor->GetFlags());
        EXPECT_EQ(d.bChoices, pDescriptor->PeekEnumList() != nullptr);
    }
    EXPECT_FALSE(pImage->GetTransparentBitmap());
    EXPECT_EQ(kMagenta, pImage->GetTransparencyColor());
    LONG value = 0;
    EXPECT_TRUE(pImage->GetLongValue(PROPID_TRANSPARENCY_COLOR, &value));
    EXPECT_EQ(0xFF00FF, value);
    EXPECT_TRUE(pImage->IsClosedShape());
    // A new image has neither a picture nor corners, which is why PlaceAt has to make the vertices
    // itself.
    EXPECT_EQ(nullptr, pImage->GetResource());
    EXPECT_EQ(0, pImage->GetVertexCount());
    pShape->Release();
    pImage->Release();
}

// The new edge is the old one plus half the difference in size. For a 100 x 1 picture on (0,
// 0)-(200, 100), left is (200 - 100) / 2 = 50 and top is (100 - 1) / 2 = 49.
TEST(ImageComponent, APictureIsCentredOnThePreviousRectangleAtOnePixelAUnit)
{
    // The temporary string lives until the end of the whole declaration, so its characters are
    // still there while MakePicture reads them.
    const std::unique_ptr<CDib> picture = MakePicture({std::string(100, 'r').c_str()});
    const struct {
        bool bPlaced;
        RECT before;
        RECT after;
    } cases[] = {
        {true, {0, 0, 200, 100}, {50, 49, 150, 50}},
        {true, {0, 0, 20, 10}, {-40, 4, 60, 5}},
        // Halves truncate toward zero: (1 - 100) / 2 is -49, (20 - 40 - 1) / 2 is -10.
        {true, {0, 0, 1, 1}, {-49, 0, 51, 1}},
        {true, {30, 40, 10, 20}, {-30, 30, 70, 31}},
        {false, {0, 0, 0, 0}, {0, 0, 100, 1}},
    };
    for (const auto& c : cases) {
        CImageComponent* pImage = NewHeld<CImageComponent>();
        if (c.bPlaced)
            PlaceAt(*pImage, c.before);
        ASSERT_TRUE(pImage->SetImageFromDib(*picture, FALSE, kMagenta));
        EXPECT_EQ(c.after, RectOf(*pImage)) << c.before;
        EXPECT_EQ(4, pImage->GetVertexCount());
        pImage->Release();
    }

    // The pair of rectangles that callers rely on, with a 100 x 50 picture.
    CImageComponent* pImage = NewHeld<CImageComponent>();
    PlaceAt(*pImage, RECT{0, 0, 200, 100});
    // The pixels are left unset, since this part looks at the size alone.
    CRasterImage image(100, 50, 24, RIT_BMP);
    CDib big;
    ASSERT_TRUE(big.FromRasterImage(&image));
    ASSERT_TRUE(pImage->SetImageFromDib(big, TRUE, kGreen));
    EXPECT_EQ((RECT{50, 25, 150, 75}), RectOf(*pImage));
    // The test calls no UpdateBounds after the picture is set, so SetImageFromDib must have
    // refreshed the bounds itself.
    EXPECT_EQ((RECT{50, 25, 150, 75}), pImage->GetBoundsRect());
    PlaceAt(*pImage, RECT{0, 0, 20, 10});
    ASSERT_TRUE(pImage->SetImageFromDib(big, TRUE, kGreen));
    EXPECT_EQ((RECT{-40, -20, 60, 30}), RectOf(*pImage));
    EXPECT_TRUE(pImage->GetTransparentBitmap());
    EXPECT_EQ(kGreen, pImage->GetTransparencyColor());
    pImage->Release();
}

TEST(ImageComponent, APictureThatCannotBeMadeLeavesThePreviousOne)
{
    const std::unique_ptr<CDib> picture = MakePicture({"rb", "bb"});
    CImageComponent* pImage = NewHeld<CImageComponent>();
    ASSERT_TRUE(pImage->SetImageFromDib(*picture, TRUE, kGreen));
    CImageResource* pBefore = pImage->GetResource();
    // A 2 x 2 picture on a 40 x 40 rectangle: had a failed call fitted the rectangle anew, it
    // would have become (19, 19)-(21, 21).
    PlaceAt(*pImage, RECT{0, 0, 40, 40});

    const CDib empty;
    CBitmap noBitmap;
    // These calls pass FALSE and blue, while the image holds TRUE and green. A call that changed
    // the properties before failing would show in the checks below.
    EXPECT_FALSE(pImage->SetImageFromDib(empty, FALSE, kBlue));
    EXPECT_FALSE(pImage->SetImageFromBitmap(nullptr, FALSE, kBlue));
    EXPECT_FALSE(pImage->SetImageFromBitmap(&noBitmap, FALSE, kBlue));
    EXPECT_FALSE(pImage->CreateFromDib(empty, FALSE, kBlue));
    EXPECT_FALSE(pImage->CreateFromBitmap(&noBitmap, FALSE, kBlue));
    EXPECT_EQ(pBefore, pImage->GetResource());
    EXPECT_EQ((RECT{0, 0, 40, 40}), RectOf(*pImage));
    EXPECT_TRUE(pImage->GetTransparentBitmap());
    EXPECT_EQ(kGreen, pImage->GetTransparencyColor());
    // The creation functions give the type "Image" when they succeed. It is still empty, so the
    // two failed creations did not get as far as naming.
    EXPECT_STREQ("", StringOf(*pImage, PROPID_TYPE));
    pImage->Release();
}

TEST(ImageComponent, ABitmapIsStretchedIntoTheRectangleAndCreationNamesAnUnrotatableImage)
{
    const std::unique_ptr<CDib> source = MakePicture({"rrbb", "rrbb"});
    std::unique_ptr<CBitmap> bitmap(source->CreateBitmap(nullptr));
    ASSERT_NE(nullptr, bitmap.get());

    CImageComponent* pImage = NewHeld<CImageComponent>();
    // Gives the image an earlier picture, so that the bitmap replaces one instead of filling an
    // empty image.
    const std::unique_ptr<CDib> first = MakePicture({"g"});
    ASSERT_TRUE(pImage->SetImageFromDib(*first, FALSE, kMagenta));
    PlaceAt(*pImage, RECT{10, 10, 50, 30});
    ASSERT_TRUE(pImage->SetImageFromBitmap(bitmap.get(), TRUE, kBlue));
    // Unlike SetImageFromDib, the bitmap setter keeps the rectangle: the 4 x 2 picture is
    // stretched over 40 x 20 units.
    EXPECT_EQ((RECT{10, 10, 50, 30}), RectOf(*pImage));
    ASSERT_NE(nullptr, pImage->GetResource());
    EXPECT_EQ(4, pImage->GetResource()->picture.GetWidth());
    // A plain bitmap comes from neither a resource nor a file, so both marks of origin stay empty.
    EXPECT_EQ(0u, pImage->GetResource()->resourceId);
    EXPECT_TRUE(pImage->GetResource()->sourcePath.IsEmpty());
    EXPECT_TRUE(pImage->GetTransparentBitmap());
    EXPECT_EQ(kBlue, pImage->GetTransparencyColor());
    // Made of the same bitmap, a second image never shares the picture.
    CImageComponent* pOther = NewHeld<CImageComponent>();
    ASSERT_TRUE(pOther->SetImageFromBitmap(bitmap.get(), FALSE, kMagenta));
    EXPECT_NE(pImage->GetResource(), pOther->GetResource());
    pOther->Release();
    // Blue is the key colour just set, so with transparency left on the right half would not be
    // painted.
    pImage->SetTransparentBitmap(FALSE);
    // Each picture pixel covers 10 units across, red from 10 to 29 and blue from 30 to 49. The
    // samples at 28 and 32 stand close to either side of that edge.
    CDibCanvas canvas(60, 40);
    pImage->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kRed, canvas.Pixel(15, 20));
    EXPECT_EQ(kRed, canvas.Pixel(28, 20));
    EXPECT_EQ(kBlue, canvas.Pixel(32, 20));
    EXPECT_EQ(kBlue, canvas.Pixel(48, 28));
    EXPECT_EQ(kWhite, canvas.Pixel(52, 20));
    pImage->Release();

    // Creation: sized to the picture, "Image", never rotatable.
    const std::unique_ptr<CDib> dib = MakePicture({"rgb", "rgb"});
    CImageComponent* pFromDib = NewHeld<CImageComponent>();
    CImageComponent* pFromBitmap = NewHeld<CImageComponent>();
    ASSERT_TRUE(pFromDib->CreateFromDib(*dib, FALSE, kMagenta));
    // The near-white key must come back exactly as given, not rounded to white.
    ASSERT_TRUE(pFromBitmap->CreateFromBitmap(bitmap.get(), TRUE, RGB(0xFC, 0xFC, 0xFC)));
    EXPECT_EQ((RECT{0, 0, 3, 2}), RectOf(*pFromDib));
    EXPECT_EQ((RECT{0, 0, 4, 2}), RectOf(*pFromBitmap));
    EXPECT_EQ(RGB(0xFC, 0xFC, 0xFC), pFromBitmap->GetTransparencyColor());
    for (CImageComponent* p : {pFromDib, pFromBitmap}) {
        EXPECT_STREQ("Image", StringOf(*p, PROPID_TYPE));
        EXPECT_STREQ("Image", StringOf(*p, PROPID_NAME));
        ExpectUnrotatableDefaults(*p);
    }
    pFromBitmap->Release();
    pFromDib->Release();
}

TEST(ImageComponent, ACornerMoveKeepsTheRectangleOrRefusesToCollapseIt)
{
    const std::unique_ptr<CDib> dib = MakePicture({"rb"});
    CImageComponent* pImage = NewHeld<CImageComponent>();
    ASSERT_TRUE(pImage->CreateFromDib(*dib, FALSE, kMagenta));
    PlaceAt(*pImage, RECT{10, 20, 50, 80});
    // Vertex 2 is the bottom right corner and goes from (50, 80) to (46, 86). Vertices 1 and 3
    // each take over one coordinate, so the shape stays a rectangle.
    EXPECT_EQ(VERTEXMOVE_DONE, pImage->MoveVertexAndUpdate(2, -4, 6));
    EXPECT_EQ((std::vector<POINT>{{10, 20}, {46, 20}, {46, 86}, {10, 86}}), VerticesOf(*pImage));
    EXPECT_EQ((RECT{10, 20, 46, 86}), pImage->GetBoundsRect());
    // Moving the left edge by 36 would put it at 10 + 36 = 46, right on the right edge. The move
    // is refused with its own result code, and the vertices stay as they were.
    EXPECT_EQ(VERTEXMOVE_ZERO_WIDTH, pImage->MoveVertex(0, 36, 0));
    EXPECT_EQ((std::vector<POINT>{{10, 20}, {46, 20}, {46, 86}, {10, 86}}), VerticesOf(*pImage));
    pImage->Release();
}

TEST(ImageComponent, ApplyingPropertiesNeverMakesAnImageRotatable)
{
    const std::unique_ptr<CDib> dib = MakePicture({"r"});
    CImageComponent* pImage = NewHeld<CImageComponent>();
    ASSERT_TRUE(pImage->CreateFromDib(*dib, FALSE, kMagenta));
    // The check at the end expects the default for the other flags as well, so the read-only and
    // move values set here are compared along with the rotation flag.
    CEditProperties edit(PROPID_EDIT);
    edit.SetFlag(CEditProperties::SubCanRotate, 1);
    edit.SetFlag(CEditProperties::SubEditReadOnly, 1);
    edit.SetFlag(CEditProperties::SubCanMove, 0);
    CPropertyValueList values;
    values.Add(&edit);
    pImage->SetProperties(&values);
    ExpectUnrotatableDefaults(*pImage);
    pImage->Release();
}

TEST(ImageComponent, CopiesOfOneDibHoldTwoPicturesAndClonesShareOne)
{
    const std::unique_ptr<CDib> dib = MakePicture({"rb"});
    CImageComponent* pFirst = NewHeld<CImageComponent>();
    CImageComponent* pSecond = NewHeld<CImageComponent>();
    ASSERT_TRUE(pFirst->SetImageFromDib(*dib, FALSE, kMagenta));
    ASSERT_TRUE(pSecond->SetImageFromDib(*dib, FALSE, kMagenta));
    CImageResource* pResource = pFirst->GetResource();
    EXPECT_NE(pResource, pSecond->GetResource());
    // The pool and the image hold it.
    EXPECT_TRUE(CImageResourcePool::GetPool().Contains(pResource));
    EXPECT_EQ(2, pResource->GetRefCount());

    // A clone shares the picture and keeps the shape, with empty caches.
    CDibCanvas canvas(10, 10);
    // Both caches have to be filled before cloning, or the null checks on the clone would prove
    // nothing. Drawing with transparency on makes the mask, and DrawShadow with an offset makes
    // the shadow.
    pFirst->SetTransparentBitmap(TRUE);
    PutShadow(*pFirst, kGrey, 1, 1);
    pFirst->DrawShadow(canvas.DC());
    pFirst->GetGraphicInterface()->Draw(canvas.DC());
    ASSERT_NE(nullptr, pFirst->GetMaskCache());
    ASSERT_NE(nullptr, pFirst->GetShadowCache());
    CImageComponent* pClone = static_cast<CImageComponent*>(pFirst->Clone());
    pClone->AddRef();
    EXPECT_EQ(RUNTIME_CLASS(CImageComponent), pClone->GetRuntimeClass());
    EXPECT_EQ(pResource, pClone->GetResource());
    // The pool, the first image and now the clone. The second image has a resource of its own and
    // does not count here.
    EXPECT_EQ(3, pResource->GetRefCount());
    EXPECT_EQ(VerticesOf(*pFirst), VerticesOf(*pClone));
    EXPECT_TRUE(pClone->GetTransparentBitmap());
    EXPECT_EQ(nullptr, pClone->GetMaskCache());
    EXPECT_EQ(nullptr, pClone->GetShadowCache());
    pClone->Release();
    // A new picture lets the old one go; the pool drops it at its next purge.
    ASSERT_TRUE(pFirst->SetImageFromDib(*dib, FALSE, kMagenta));
    // Both caches were made from the old picture, so they must go with it.
    EXPECT_EQ(nullptr, pFirst->GetMaskCache());
    EXPECT_EQ(nullptr, pFirst->GetShadowCache());
    EXPECT_EQ(1, pResource->GetRefCount());
    CImageResourcePool::GetPool().PurgeUnused();
    // After the purge pResource may point to a deleted object. It serves here as an address to
    // look up and must not be read through again.
    EXPECT_FALSE(CImageResourcePool::GetPool().Contains(pResource));
    pSecond->Release();
    pFirst->Release();
}

TEST(ImageComponent, TheRecordIsSchemaResourceFlagAndShape)
{
    const std::unique_ptr<CDib> dib = MakePicture({"rb"});
    CImageComponent* pImage = NewHeld<CImageComponent>();
    ASSERT_TRUE(pImage->SetImageFromDib(*dib, FALSE, kMagenta));
    // Both marks are written straight into the resource. They are part of the record, and loading
    // uses them to find a picture that is already pooled.
    pImage->GetResource()->resourceId = 0x1234;
    pImage->GetResource()->sourcePath = "a.ico";
    // Without this the record would hold the image's property values, and the zero value count
    // expected below would be wrong.
    RemoveAllPropertyValues(*pImage);

    // The archive's form for a class met for the first time: the tag 0xFFFF, schema 1, a name
    // length of 3 and the name, 9 bytes in all.
    std::vector<BYTE> expected = {0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c', '2', 'b'};
    AppendDword(expected, 1);      // image schema word
    AppendDword(expected, 0x1234); // resource id
    expected.insert(expected.end(), {5, 'a', '.', 'i', 'c', 'o'});
    const std::vector<BYTE> bmp = StoreToBytes([&](CArchive& ar) { pImage->GetResource()->picture.Serialize(ar); });
    // A BMP file starts with a 14-byte file header and a 40-byte info header, so anything under 54
    // bytes could not hold a picture.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ('B', bmp[0]);
    EXPECT_EQ('M', bmp[1]);
    expected.insert(expected.end(), bmp.begin(), bmp.end());
    AppendDword(expected, 0); // not from an icon
    // The four corners of the 2 x 1 picture as x, y pairs, clockwise from the top left. The bounds
    // below describe the same rectangle as 0, 0, 2, 1.
    AppendShapeLayer(expected, {0, 0, 2, 0, 2, 1, 0, 1});
    AppendDword(expected, 1); // component schema word
    AppendDword(expected, 0); // id
    for (LONG value : {0, 0, 2, 1})
        AppendDword(expected, static_cast<DWORD>(value));
    expected.insert(expected.end(), {0x00, 0x00}); // no transform
    AppendDword(expected, 0);                      // no values
    AppendDword(expected, 0);                      // no children
    expected.insert(expected.end(), {0x00, 0x00}); // no owned object
    EXPECT_EQ(expected, StoreComponent(pImage));

    // Any schema word is read and written back as 1; the picture and the
    // flag come back.
    std::vector<BYTE> other = WithIconSourceFlag(expected, *pImage);
    // Byte 9 is the first one after the class record and so the low byte of the image's schema
    // word.
    other[9] = 7;
    CImageComponent* pLoaded = static_cast<CImageComponent*>(LoadComponent(other));
    ASSERT_EQ(RUNTIME_CLASS(CImageComponent), pLoaded->GetRuntimeClass());
    EXPECT_EQ(1u, pLoaded->GetIconSourceFlag());
    // The same icon identifier: the pooled picture serves both.
    EXPECT_EQ(pImage->GetResource(), pLoaded->GetResource());
    EXPECT_EQ(WithIconSourceFlag(expected, *pImage), StoreComponent(pLoaded));
    CComponent* pClone = pLoaded->Clone();
    pClone->AddRef();
    EXPECT_EQ(1u, static_cast<CImageComponent*>(pClone)->GetIconSourceFlag());
    pClone->Release();
    pLoaded->Release();
    pImage->Release();

    // An image without a picture stores an empty one and reads back the same.
    CImageComponent* pEmpty = NewHeld<CImageComponent>();
    const std::vector<BYTE> emptyBytes = StoreComponent(pEmpty);
    CImageComponent* pEmptyLoaded = static_cast<CImageComponent*>(LoadComponent(emptyBytes));
    // The image that was stored had no resource at all, while the loaded one has a resource with
    // an empty picture. Both must store the same bytes, and drawing the empty picture must leave
    // the canvas untouched.
    ASSERT_NE(nullptr, pEmptyLoaded->GetResource());
    EXPECT_TRUE(pEmptyLoaded->GetResource()->picture.IsEmpty());
    CDibCanvas canvas(10, 10);
    pEmptyLoaded->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kWhite, canvas.Pixel(0, 0));
    EXPECT_EQ(emptyBytes, StoreComponent(pEmptyLoaded));
    pEmptyLoaded->Release();
    pEmpty->Release();
}

TEST(ImageComponent, ADamagedRecordEndsInTheArchiveErrorAndLeavesNoPicturePooled)
{
    const std::unique_ptr<CDib> dib = MakePicture({"rbg", "gbr"});
    CImageComponent* pImage = NewHeld<CImageComponent>();
    ASSERT_TRUE(pImage->CreateFromDib(*dib, TRUE, kGreen));
    // A path that no other picture in this file uses, so that loading the record has to add a
    // picture to the pool and cannot find one there.
    pImage->GetResource()->sourcePath = "damaged-record.bmp";
    const std::vector<BYTE> bytes = StoreComponent(pImage);
    pImage->Release();
    // The baseline is taken after the image is released; before that its own picture would be
    // counted, and the later comparison would be off by one.
    const int nPooled = PooledCount();

    // Runs from the empty archive up to one byte short of the whole record, so there is no length
    // at which a cut record may pass for a complete one.
    for (size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        EXPECT_TRUE(LoadComponentFails(cut)) << "cut at " << length;
    }
    // A picture that is no BMP image, and a path longer than the archive.
    std::vector<BYTE> notBmp = bytes;
    // 9 + 4 + 4 + 1 + 18 = 36, the position of the 'B' that opens the BMP image.
    const size_t bmpAt = 9 + 4 + 4 + 1 + std::strlen("damaged-record.bmp");
    notBmp[bmpAt] = 'X';
    EXPECT_TRUE(LoadComponentFails(notBmp));
    std::vector<BYTE> longPath = bytes;
    // A length byte of 0xFF means that a longer count follows. The WORD 0xFFFF passes on to a
    // DWORD, here 0x7FFFFFFF, so the path claims over two thousand million characters. Loading
    // must end in the archive error.
    longPath[9 + 4 + 4] = 0xFF;
    longPath.insert(longPath.begin() + 9 + 4 + 4 + 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_TRUE(LoadComponentFails(longPath));
    EXPECT_EQ(nPooled, PooledCount());

    // The whole record loads, and drops its picture from the pool when it goes.
    CComponent* pLoaded = LoadComponent(bytes);
    // PooledCount purges before it counts, so the extra picture is there because the loaded image
    // holds it. Once the image is released, the next purge drops it.
    EXPECT_EQ(nPooled + 1, PooledCount());
    pLoaded->Release();
    EXPECT_EQ(nPooled, PooledCount());
}

TEST(ImageComponent, ANewKeyColourRedrawsASharedIconPictureOverIt)
{
    // The icon as a file, and as group-icon resource 5 of a module made for
    // the test.
    const char* kIcon = "imagecomp_holes.ico";
    const Bytes icon = HoledIcon();
    ASSERT_TRUE(WriteBytes(kIcon, icon));
    // A group-icon resource has the same 6-byte directory as a file, but its entry is 14 bytes
    // long and ends in a resource number instead of a file offset. The 11 written at offset 18
    // leads to the RT_ICON resource below.
    Bytes group = {0, 0, 1, 0, 1, 0};
    group.resize(6 + 14);
    Put16(group, 6 + 12, 11);
    // An RT_ICON resource holds the image without the file's directory, so the first 22 bytes are
    // left out.
    HMODULE module = MakeResourceModule(
        "imagecomp_icons.dll", {{RT_ICON, 11, Bytes(icon.begin() + 22, icon.end())}, {RT_GROUP_ICON, 5, group}});
    ASSERT_NE(nullptr, module);
    // Resource lookups go to the module set here. The handle in use before is kept because it must
    // be put back for the tests that follow.
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(module);

    const struct {
        UINT nId;
        const char* pszPath;
    } sources[] = {{0, kIcon}, {5, ""}};
    for (const auto& source : sources) {
        SCOPED_TRACE(source.nId);
        CImageComponent* pImage = NewHeld<CImageComponent>();
        // The stored picture is plain blue, while the icon is red with holes. The colour on the
        // canvas therefore tells whether the picture was drawn again from the icon.
        const std::unique_ptr<CDib> stand = MakePicture({std::string(16, 'b').c_str()});
        ASSERT_TRUE(pImage->SetImageFromDib(*stand, FALSE, kMagenta));
        pImage->GetResource()->resourceId = source.nId;
        pImage->GetResource()->sourcePath = source.pszPath;
        PlaceAt(*pImage, RECT{0, 0, 16, 16});
        const std::vector<BYTE> plain = StoreComponent(pImage);
        // The two records differ in the icon-source flag alone, so any difference in behaviour
        // further down comes from that flag.
        const std::vector<BYTE> fromIcon = WithIconSourceFlag(plain, *pImage);
        pImage->Release();

        // Two images of the same icon share the picture.
        CImageComponent* pFirst = static_cast<CImageComponent*>(LoadComponent(fromIcon));
        CImageComponent* pSecond = static_cast<CImageComponent*>(LoadComponent(fromIcon));
        ASSERT_EQ(pFirst->GetResource(), pSecond->GetResource());
        // The colour is set on the first image but the second one is drawn. Its own key stays
        // magenta, yet its holes turn green, because the shared picture itself was redrawn.
        pFirst->SetTransparencyColor(kGreen);
        EXPECT_EQ(kGreen, pFirst->GetTransparencyColor());
        EXPECT_EQ(kMagenta, pSecond->GetTransparencyColor());
        CDibCanvas canvas(16, 16);
        pSecond->GetGraphicInterface()->Draw(canvas.DC());
        // Mismatches are added up over the 256 pixels, so a wrong picture gives one failure and
        // not hundreds.
        int wrong = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                wrong += canvas.Pixel(x, y) != ((x + y) % 5 == 0 ? kGreen : kRed);
        EXPECT_EQ(0, wrong);
        pSecond->Release();
        pFirst->Release();

        // Without the flag the stored picture stays as it is.
        CImageComponent* pPlain = static_cast<CImageComponent*>(LoadComponent(plain));
        ASSERT_EQ(0u, pPlain->GetIconSourceFlag());
        pPlain->SetTransparencyColor(kGreen);
        pPlain->GetGraphicInterface()->Draw(canvas.DC());
        // Both samples are holes of the icon, as 0 and 10 are divisible by 5, and the earlier
        // drawing left them green on this canvas. Blue proves that the stored picture was painted
        // over them.
        EXPECT_EQ(kBlue, canvas.Pixel(0, 0));
        EXPECT_EQ(kBlue, canvas.Pixel(5, 5));
        pPlain->Release();
    }
    // The old handle is put back before the module is freed, so that no lookup can go to an
    // unloaded module.
    AfxSetResourceHandle(previous);
    FreeLibrary(module);
    std::remove(kIcon);
}

TEST(ImageComponent, ItDrawsStretchedOpaqueOrThroughItsKeyColourAndNeverUpsideDown)
{
    const std::unique_ptr<CDib> dib = MakePicture({"mr", "bb"});
    CImageComponent* pImage = NewHeld<CImageComponent>();
    ASSERT_TRUE(pImage->CreateFromDib(*dib, FALSE, kMagenta));
    // Each of the 2 x 2 pixels covers 20 x 20 units, with the borders at 30. The samples lie well
    // inside their quarters, so rounding at an edge does not matter.
    PlaceAt(*pImage, RECT{10, 10, 50, 50});
    // (x, y) samples in the four quadrants and outside.
    const POINT topLeft = {20, 20}, topRight = {40, 20}, bottom = {30, 40}, outside = {5, 5};

    CDibCanvas canvas(60, 60, kWhite);
    pImage->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kMagenta, canvas.Pixel(topLeft.x, topLeft.y));
    EXPECT_EQ(kRed, canvas.Pixel(topRight.x, topRight.y));
    EXPECT_EQ(kBlue, canvas.Pixel(bottom.x, bottom.y));
    EXPECT_EQ(kWhite, canvas.Pixel(outside.x, outside.y));
    EXPECT_EQ(nullptr, pImage->GetMaskCache());

    // A colour key that the DIB itself carries does not make the image
    // transparent: the image's own property decides.
    dib->transparent = TRUE;
    dib->transparentColor = kMagenta;
    CImageComponent* pKeyed = NewHeld<CImageComponent>();
    ASSERT_TRUE(pKeyed->CreateFromDib(*dib, FALSE, kMagenta));
    PlaceAt(*pKeyed, RECT{10, 10, 50, 50});
    // On a green background a key that was wrongly applied would show as green in the magenta
    // quarter.
    canvas.Fill(kGreen);
    pKeyed->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kMagenta, canvas.Pixel(topLeft.x, topLeft.y));
    pKeyed->Release();

    // Transparent: the background shows through the key colour.
    canvas.Fill(kGreen);
    pImage->SetTransparentBitmap(TRUE);
    pImage->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kGreen, canvas.Pixel(topLeft.x, topLeft.y));
    EXPECT_EQ(kRed, canvas.Pixel(topRight.x, topRight.y));
    EXPECT_EQ(kBlue, canvas.Pixel(bottom.x, bottom.y));
    ASSERT_NE(nullptr, pImage->GetMaskCache());
    EXPECT_EQ(kMagenta, pImage->GetMaskCache()->GetKeyColor());
    // Another key colour, through the setter or straight through the
    // property, gives a new mask.
    pImage->SetTransparencyColor(kRed);
    // The setter drops the old mask at once, and the next drawing makes one for red.
    EXPECT_EQ(nullptr, pImage->GetMaskCache());
    canvas.Fill(kGreen);
    pImage->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kMagenta, canvas.Pixel(topLeft.x, topLeft.y));
    EXPECT_EQ(kGreen, canvas.Pixel(topRight.x, topRight.y));
    // This goes past the setter while a mask for red is cached. The drawing must notice that the
    // mask's key no longer matches the property and make a new one.
    ASSERT_TRUE(pImage->SetColorValue(PROPID_TRANSPARENCY_COLOR, kBlue));
    canvas.Fill(kGreen);
    pImage->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kRed, canvas.Pixel(topRight.x, topRight.y));
    EXPECT_EQ(kGreen, canvas.Pixel(bottom.x, bottom.y));
    EXPECT_EQ(kBlue, pImage->GetMaskCache()->GetKeyColor());

    // A y axis pointing up: logical (x, y) is device (x, 60 - y). The
    // picture's top row is still at the top on the screen, opaque or not.
    for (BOOL bTransparent : {FALSE, TRUE}) {
        pImage->SetTransparentBitmap(bTransparent);
        pImage->SetTransparencyColor(kMagenta);
        canvas.Fill(kGreen);
        CDC* pDC = canvas.DC();
        pDC->SaveDC();
        // The mapping mode has to come first, since GDI ignores the extents in MM_TEXT. With the
        // ratio 1 to -1 and the origin at 60, logical 10 to 50 becomes device 50 to 10, so the
        // same sample points still fit.
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(1, 1);
        pDC->SetViewportExt(1, -1);
        ::SetViewportOrgEx(pDC->m_hDC, 0, 60, nullptr);
        pImage->GetGraphicInterface()->Draw(pDC);
        pDC->RestoreDC(-1);
        EXPECT_EQ(bTransparent ? kGreen : kMagenta, canvas.Pixel(topLeft.x, topLeft.y)) << bTransparent;
        EXPECT_EQ(kRed, canvas.Pixel(topRight.x, topRight.y)) << bTransparent;
        EXPECT_EQ(kBlue, canvas.Pixel(bottom.x, bottom.y)) << bTransparent;
    }

    // A stored image of two vertices has no rectangle to fill: nothing is
    // drawn, and nothing is read past its points.
    CImageComponent* pShort = NewHeld<CImageComponent>();
    ASSERT_TRUE(pShort->CreateFromDib(*dib, FALSE, kMagenta));
    const POINT two[] = {{10, 10}, {50, 50}};
    // Replaces the four corners by two points. The picture and the shadow are both in place, so
    // the vertex count is what must keep the two drawing calls from painting.
    pShort->SetVertexPoints(two, 2);
    PutShadow(*pShort, kGrey, 5, 5);
    canvas.Fill(kWhite);
    pShort->DrawShadow(canvas.DC());
    pShort->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kWhite, canvas.Pixel(30, 30));
    pShort->Release();

    // Tracking draws the outline only.
    canvas.Fill(kWhite);
    pImage->DrawTrackingOutline(canvas.DC());
    EXPECT_EQ(kWhite, canvas.Pixel(30, 30));
    // Counts marked pixels on the left edge instead of naming them. More than 5 of the 30 are
    // enough, so a dotted outline passes as well as a solid one.
    int nOnEdge = 0;
    for (int y = 15; y < 45; ++y)
        nOnEdge += canvas.Pixel(10, y) != kWhite;
    EXPECT_GT(nOnEdge, 5);
    pImage->Release();
}

TEST(ImageComponent, TheShadowIsTheRectangleOrTheSilhouetteInTheShadowColour)
{
    const std::unique_ptr<CDib> dib = MakePicture({"mr", "bb"});
    CImageComponent* pImage = NewHeld<CImageComponent>();
    ASSERT_TRUE(pImage->CreateFromDib(*dib, FALSE, kMagenta));
    PlaceAt(*pImage, RECT{10, 10, 50, 50});
    CDibCanvas canvas(70, 70, kWhite);

    // No shadow group, or one without offsets: nothing.
    pImage->DrawShadow(canvas.DC());
    // Zero offsets count as no shadow: nothing is painted, and no shadow image is cached either.
    PutShadow(*pImage, kGrey, 0, 0);
    pImage->DrawShadow(canvas.DC());
    EXPECT_EQ(kWhite, canvas.Pixel(30, 30));
    EXPECT_EQ(nullptr, pImage->GetShadowCache());

    // Moved by the offsets: the solid rectangle, then the silhouette with
    // the key-coloured quarter left open.
    PutShadow(*pImage, kGrey, 10, 10);
    // The rectangle moves to (20, 20)-(60, 60). The point (15, 15) lies inside the image but
    // outside its shadow, and white there shows that DrawShadow does not paint the picture itself.
    pImage->DrawShadow(canvas.DC());
    EXPECT_EQ(kGrey, canvas.Pixel(25, 25));
    EXPECT_EQ(kGrey, canvas.Pixel(55, 55));
    EXPECT_EQ(kWhite, canvas.Pixel(15, 15));
    EXPECT_EQ(kWhite, canvas.Pixel(65, 65));
    // Changes the shadow's form from rectangle to silhouette, so no shadow made for the old
    // setting may be left in the cache.
    pImage->SetTransparentBitmap(TRUE);
    EXPECT_EQ(nullptr, pImage->GetShadowCache());
    canvas.Fill(kWhite);
    pImage->DrawShadow(canvas.DC());
    // The magenta quarter, moved by 10, covers (20, 20)-(40, 40) and stays open. The other two
    // samples fall under the red and the blue parts, whose own colours do not matter to the
    // shadow.
    EXPECT_EQ(kWhite, canvas.Pixel(25, 25));
    EXPECT_EQ(kGrey, canvas.Pixel(50, 25));
    EXPECT_EQ(kGrey, canvas.Pixel(35, 50));
    ASSERT_NE(nullptr, pImage->GetShadowCache());
    EXPECT_EQ(kGrey, pImage->GetShadowCache()->GetShadowColor());

    // A new shadow colour makes the shadow again on the next pass.
    PutShadow(*pImage, kBlue, 10, 10);
    canvas.Fill(kWhite);
    pImage->DrawShadow(canvas.DC());
    EXPECT_EQ(kBlue, canvas.Pixel(50, 25));
    EXPECT_EQ(kWhite, canvas.Pixel(25, 25));
    EXPECT_EQ(kBlue, pImage->GetShadowCache()->GetShadowColor());

    // Hidden: no shadow.
    ASSERT_TRUE(pImage->SetLongValue(PROPID_VISIBLE, 0));
    canvas.Fill(kWhite);
    pImage->DrawShadow(canvas.DC());
    EXPECT_EQ(kWhite, canvas.Pixel(50, 25));
    pImage->Release();
}
