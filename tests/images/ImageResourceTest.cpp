// Image resources: their record inside an image's archive, their count of
// holders, and the pool that shares them between images of one source.
#include "PictureTestUtil.h"

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/Bitmap.h"
#include "framework/DC.h"
#include "framework/MemFile.h"
#include "images/ImageResource.h"
#include "images/ImageResourcePool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// A resource that tells when it is gone.
class WatchedResource : public CImageResource {
public:
    // The flag belongs to the caller and is kept by reference, so it must outlive the resource.
    // Resetting it here lets a flag that is already true be used again for a new resource.
    WatchedResource(UINT id, const char* path, bool& gone) : gone(gone)
    {
        resourceId = id;
        sourcePath = path;
        gone = false;
    }
    // Runs however the resource is destroyed, so a test can learn of the end from the flag without
    // touching the dead pointer.
    ~WatchedResource() override { gone = true; }

private:
    bool& gone;
};

// Reads a record into the resource; answers the archive exception's cause, or -1.
int LoadRecord(CImageResource& resource, Bytes bytes)
{
    // The file reads from the by-value copy of the bytes, which lives until this function returns
    // and so outlasts both the file and the archive.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        resource.Serialize(ar);
    } catch (CArchiveException* e) {
        // The cause is copied out first, because Delete may destroy the exception that holds it.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// A 5 x 2 picture of 4 bits a pixel.
void FillPicture(CDib& picture)
{
    // The ten pixels get the indices 0 to 9, one each, so a swapped row or column changes the
    // picture. The sixteen colours differ too: red climbs from 0 to 240 while green falls from 255
    // to 15.
    CRasterImage image(5, 2, 4, RIT_BMP);
    for (BYTE i = 0; i < 16; ++i)
        image.SetPaletteColor(i, static_cast<BYTE>(i * 16), static_cast<BYTE>(255 - i * 16), 7);
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 5; ++x)
            image.SetPixelIndex(x, y, static_cast<BYTE>(x + 5 * y));
    // A failed ASSERT returns from this helper only, which must be void for it to compile; the
    // calling test carries on.
    ASSERT_TRUE(picture.FromRasterImage(&image));
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST(ImageResource, RecordIsIdentifierPathAndBmpImage)
{
    CImageResource resource;
    FillPicture(resource.picture);
    // The picture's bytes written alone serve as the expected tail of the records below.
    const Bytes bmp = Stored([&](CArchive& ar) { resource.picture.Serialize(ar); });
    ASSERT_EQ(bmp[0], 'B');
    const std::string longPath(300, 'p');
    struct Case {
        UINT id;
        std::string path;
        // The start the record must have: four identifier bytes, lowest first, so 0x01020304 gives
        // 4, 3, 2, 1, then the path's length. The second case goes on into the path's first three
        // characters.
        Bytes prefix;
    } cases[] = {
        {0x01020304, "", {4, 3, 2, 1, 0}},
        {0, "C:\\Pictures\\a.ico", Concat({{0, 0, 0, 0, 17}, Bytes{'C', ':', '\\'}})},
        {9, longPath, {9, 0, 0, 0, 0xFF, 0x2C, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        resource.resourceId = c.id;
        resource.sourcePath = c.path.c_str();
        const Bytes record = Stored([&](CArchive& ar) { resource.Serialize(ar); });
        const Bytes text(c.path.begin(), c.path.end());
        // A length below 255 fits one byte. From there on a 0xFF comes first and two bytes follow,
        // so 300, which is 0x012C, is written as 0xFF, 0x2C, 0x01.
        const size_t lengthBytes = c.path.size() < 255 ? 1 : 3;
        // The prefix is cut after the length, since the characters some prefixes add come again
        // with the text.
        EXPECT_EQ(record, Concat({Bytes(c.prefix.begin(), c.prefix.begin() + 4 + lengthBytes), text, bmp}));
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), record.begin()));

        CImageResource back;
        ASSERT_EQ(LoadRecord(back, record), -1);
        EXPECT_EQ(back.resourceId, c.id);
        EXPECT_STREQ(back.sourcePath.GetString(), c.path.c_str());
        EXPECT_EQ(back.picture.GetWidth(), 5);
        // Writing the loaded resource again must give the same bytes, which also covers the pixels
        // and colours not compared one by one.
        EXPECT_EQ(Stored([&](CArchive& ar) { back.Serialize(ar); }), record);
    }

    // As an object the record follows its class record, with no schema word.
    resource.resourceId = 2;
    // An empty path leaves one zero length byte, the last of the five bytes expected between the
    // class record and the picture.
    resource.sourcePath.Empty();
    Bytes classRecord = {0xFF, 0xFF, 1, 0, 3, 0, 'c', '2', 'a'};
    EXPECT_EQ(Stored([&](CArchive& ar) { ar.WriteObject(&resource); }), Concat({classRecord, {2, 0, 0, 0, 0}, bmp}));
}

TEST(ImageResource, DamagedRecordsEndInTheArchiveException)
{
    CImageResource resource;
    FillPicture(resource.picture);
    resource.resourceId = 3;
    resource.sourcePath = "pictures\\tree.bmp";
    const Bytes good = Stored([&](CArchive& ar) { resource.Serialize(ar); });
    // Stops short of the full size, since the whole record would load. The path has 17 characters,
    // so cuts 0 to 3 break the identifier, 4 loses the length, 5 to 21 break the path and 22
    // onwards the picture.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        CImageResource back;
        EXPECT_EQ(LoadRecord(back, Bytes(good.begin(), good.begin() + cut)), CArchiveException::endOfFile) << cut;
    }
    // The first two lengths promise more than follows: 0xFFFFFFF0 characters with none behind
    // them, and 0xEA60, or 60000, with two. The wide path is short as well, yet the generic cause
    // is expected, so its marker has to be refused before its characters are read.
    struct Hostile {
        const char* what;
        Bytes bytes;
        int cause;
    } hostile[] = {
        {"a path of four gigabytes",
         {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF},
         CArchiveException::endOfFile},
        {"a path of 60000 characters", {0, 0, 0, 0, 0xFF, 0x60, 0xEA, 'a', 'b'}, CArchiveException::endOfFile},
        {"a path of wide characters", {0, 0, 0, 0, 0xFF, 0xFE, 0xFF, 2, 'a', 0}, CArchiveException::genericException},
        {"no picture behind the path", Concat({{0, 0, 0, 0, 1, 'x'}, Bytes(60, 'Q')}),
         CArchiveException::genericException},
    };
    for (const Hostile& h : hostile) {
        SCOPED_TRACE(h.what);
        CImageResource back;
        EXPECT_EQ(LoadRecord(back, h.bytes), h.cause);
        EXPECT_TRUE(back.picture.IsEmpty());
    }
}

TEST(ImageResource, CountsItsHoldersAndGoesWithTheLast)
{
    bool gone = false;
    // Made with new because the last Release destroys the resource. The count starts at 0, so
    // whoever makes one must call AddRef to hold it.
    CImageResource* resource = new WatchedResource(0, "", gone);
    EXPECT_EQ(resource->GetRefCount(), 0);
    EXPECT_EQ(resource->AddRef(), 1);
    EXPECT_EQ(resource->AddRef(), 2);
    EXPECT_EQ(resource->Release(), 1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(resource->Release(), 0);
    EXPECT_TRUE(gone);
}

TEST(ImageResource, PictureFromABitmapComesFromNowhere)
{
    CDC screen;
    screen.Attach(GetDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 6, 4));
    {
        CDC mem;
        mem.CreateCompatibleDC(&screen);
        CBitmap* old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(0, 0, 6, 4, RGB(0, 90, 180));
        // The bitmap is selected out before its bits are read, as GDI requires of a bitmap handed
        // to GetDIBits, and before the memory DC goes.
        mem.SelectObject(old);
    }
    for (CDC* dc : {static_cast<CDC*>(nullptr), &screen}) {
        CImageResource resource;
        // Old values are put in first, so the checks below show that loading clears them.
        resource.resourceId = 12;
        resource.sourcePath = "old.ico";
        ASSERT_TRUE(resource.LoadFromBitmap(&bitmap, dc));
        EXPECT_EQ(resource.resourceId, 0u);
        EXPECT_TRUE(resource.sourcePath.IsEmpty());
        EXPECT_EQ(resource.picture.GetWidth(), 6);
        EXPECT_EQ(resource.picture.GetBitsPerPixel(), 24);
        // Pixels of 24 bits lie in memory as blue, green, red, hence the reversed indices. One
        // colour fills the bitmap, so it does not matter which row comes first.
        const BYTE* first = resource.picture.GetBits();
        EXPECT_EQ(RGB(first[2], first[1], first[0]), RGB(0, 90, 180));
    }
    // A DC from GetDC goes back through ReleaseDC; detaching it first leaves the wrapper nothing
    // to dispose of.
    ReleaseDC(nullptr, screen.Detach());
    CBitmap none;
    CImageResource resource;
    EXPECT_FALSE(resource.LoadFromBitmap(&none));
}

TEST(ImageResourcePool, SharesResourcesOfOneIconOrOneFile)
{
    CImageResourcePool pool;
    bool gone[8] = {};
    // Each candidate comes with the reference of the one who made it.
    auto make = [&](int i, UINT id, const char* path) {
        CImageResource* r = new WatchedResource(id, path, gone[i]);
        r->AddRef();
        return r;
    };
    // What an image does with a new resource: the pooled one is held, the
    // made one let go.
    auto adopt = [&](CImageResource* made) {
        CImageResource* held = pool.FindOrAdd(made);
        // The image's reference is taken before the maker's is dropped, as both may be the same
        // resource. A new one goes from 1 to 2 in the pool, 3 here and back to 2; a duplicate
        // drops from 1 to 0 and is destroyed.
        held->AddRef();
        made->Release();
        return held;
    };

    CImageResource* icon = adopt(make(0, 7, ""));
    EXPECT_EQ(adopt(make(1, 7, "")), icon) << "the same icon resource";
    EXPECT_TRUE(gone[1]);
    CImageResource* file = adopt(make(2, 0, "C:\\pics\\a.bmp"));
    EXPECT_EQ(adopt(make(3, 0, "C:\\pics\\a.bmp")), file) << "the same path";
    CImageResource* otherCase = adopt(make(4, 0, "C:\\PICS\\a.bmp"));
    EXPECT_NE(otherCase, file) << "paths match by exact spelling";
    CImageResource* bitmap = adopt(make(5, 0, ""));
    CImageResource* bitmap2 = adopt(make(6, 0, ""));
    EXPECT_NE(bitmap, bitmap2) << "pictures from nowhere are never shared";
    EXPECT_EQ(pool.GetCount(), 5);
    // An identifier that matches wins before a path is looked at, and a
    // path matches whatever the candidate's identifier.
    EXPECT_EQ(pool.FindOrAdd(icon), icon);
    EXPECT_EQ(pool.FindOrAdd(bitmap2), bitmap2) << "a pooled picture from nowhere is not added twice";
    // Identifier 99 is in no pooled resource, so only the path can match. The pool takes no
    // reference to the candidate, and the Release below ends it.
    CImageResource* byPath = make(7, 99, "C:\\pics\\a.bmp");
    EXPECT_EQ(pool.FindOrAdd(byPath), file);
    byPath->Release();
    EXPECT_EQ(pool.GetCount(), 5);
    // FindOrAdd gave back the icon above without adding a reference for the caller, or this would
    // be 4.
    EXPECT_EQ(icon->GetRefCount(), 3) << "pool and two images";

    // Once no image holds them, the next purge drops them.
    icon->Release();
    // Two adoptions need two releases; the pool's own reference then keeps the icon alive until
    // the purge.
    icon->Release();
    bitmap->Release();
    EXPECT_FALSE(gone[0]);
    pool.PurgeUnused();
    EXPECT_TRUE(gone[0]);
    EXPECT_TRUE(gone[5]);
    EXPECT_EQ(pool.GetCount(), 3);
    // The icon is destroyed by now, so its pointer may be compared but not followed.
    EXPECT_FALSE(pool.Contains(icon));
    // Adding runs the purge too.
    otherCase->Release();
    // Slot 0 is free again, as its first resource is gone. The unused otherCase leaves and this
    // one enters, so the count stays at 3.
    CImageResource* again = adopt(make(0, 7, ""));
    EXPECT_TRUE(gone[4]);
    EXPECT_EQ(pool.GetCount(), 3);
    EXPECT_TRUE(pool.Contains(again));
    EXPECT_EQ(pool.FindOrAdd(nullptr), nullptr);

    // The pool lets go of what it holds when it goes.
    again->Release();
    bitmap2->Release();
    // The file was adopted twice, so it is released twice.
    file->Release();
    file->Release();
    // Declared outside the block so that it can still be read after the pool has gone.
    bool kept = false;
    {
        CImageResourcePool scoped;
        CImageResource* r = new WatchedResource(0, "", kept);
        r->AddRef();
        scoped.FindOrAdd(r);
        r->Release();
        EXPECT_FALSE(kept);
    }
    EXPECT_TRUE(kept);
    EXPECT_EQ(&CImageResourcePool::GetPool(), &CImageResourcePool::GetPool());
}
