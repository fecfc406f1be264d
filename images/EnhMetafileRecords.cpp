/*
 * Judges single records of an enhanced metafile from their raw bytes, so that a caller can leave
 * one out before the system plays it. IsSoundEnhMetafileRecord compares the size with the fixed
 * part the type needs, then checks counts, offsets and handle numbers, and last walks the
 * coordinates and sizes for the largest magnitude. That order matters, because the later steps
 * read fields and loop over counts the earlier ones have proved to lie in the record.
 * CEnhMetafileSaveLevels carries the only state kept from record to record, and two type tables
 * tell the player which limits apply.
 */
#include "images/EnhMetafileRecords.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Offsets and counts in a record are 32-bit numbers from the file, so sums and products of them
// are done in 64 bits. A count of 0x40000001 four-byte items would wrap to 4 bytes in 32 bits and
// seem to fit; here it stays 4294967300.
typedef unsigned long long U64;

// Record types the system plays that the headers do not name.
const DWORD kDrawEscape = 105;
const DWORD kExtEscape = 106;
const DWORD kSmallTextOut = 108;
const DWORD kForceUfiMapping = 109;
const DWORD kNamedEscape = 110;
const DWORD kSetLinkedUfis = 119;
const DWORD kSetTextJustification = 120;

// Text output options as the small text record keeps them.
const DWORD kSmallTextNoRect = 0x100;
const DWORD kSmallTextEightBit = 0x200;

// A user-styled pen has at most this many dash lengths.
const DWORD kMaxPenStyleEntries = 16;

// The pen of a pen record as the file holds it, with 32-bit fields
// whatever the platform's own pen structure.
const size_t kFilePenAt = offsetof(EMREXTCREATEPEN, cbBits) + 4;
// With the pen starting at byte 28, its width lies at byte 32, the number of dash lengths at byte
// 48 and the lengths themselves at byte 52, the value the assertion below pins.
const size_t kFilePenWidthAt = kFilePenAt + offsetof(EXTLOGPEN32, elpWidth);
const size_t kFilePenEntriesAt = kFilePenAt + offsetof(EXTLOGPEN32, elpNumEntries);
const size_t kFilePenStyleAt = kFilePenAt + offsetof(EXTLOGPEN32, elpStyleEntry);
static_assert(kFilePenStyleAt == 52, "the pen record's dash lengths start at byte 52");
// Both sizes are relied on as file sizes: 40 is the stride from one string to the next in a poly
// text record, and 76 is the smallest text output record. A platform that lays the structures out
// differently must stop the build here instead of misreading records.
static_assert(sizeof(EMRTEXT) == 40 && sizeof(EMREXTTEXTOUTW) == 76, "text records as the file holds them");

// Unset: a type this file does not know, which the check refuses.
const DWORD kUnknownType = ~0u;

// A bounded view of one record's bytes. Fields are copied out with memcpy, so no read depends on
// the alignment of the bytes. At checks its own bounds; code that goes through Data must have
// asked Holds, or have checked the fixed part, beforehand.
class CRecordReader {
public:
    CRecordReader(const BYTE* p, DWORD nSize) : m_p(p), m_nSize(nSize) {}

    // The DWORD at the offset, 0 when the record does not hold it (the
    // caller has checked the fixed part first).
    DWORD At(U64 offset) const
    {
        DWORD value = 0;
        if (offset + 4 <= m_nSize)
            std::memcpy(&value, m_p + offset, 4);
        return value;
    }
    LONG LongAt(U64 offset) const { return static_cast<LONG>(At(offset)); }
    FLOAT FloatAt(U64 offset) const
    {
        // The four bytes are the float's own bit pattern, so they are copied and not converted:
        // 0x3F800000 must become 1.0, where a cast from the DWORD would give 1065353216.
        const DWORD bits = At(offset);
        FLOAT value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    // Whether nCount items of nItemSize bytes from the offset lie in the record.
    bool Holds(U64 offset, U64 nCount, U64 nItemSize) const { return offset + nCount * nItemSize <= m_nSize; }
    const BYTE* Data() const { return m_p; }
    DWORD Size() const { return m_nSize; }

private:
    // Borrowed, not owned: the caller's bytes must outlive the reader.
    const BYTE* m_p;
    DWORD m_nSize;
};

// The value is widened before its sign is turned, because the lowest LONG, -2147483648, has no
// positive counterpart in 32 bits. It gives 2147483648.
U64 Magnitude(LONG value) { return value < 0 ? static_cast<U64>(-static_cast<long long>(value)) : value; }

// The largest magnitude among the values a record gives, walked field by
// field; a record passes when it stays within the metafile range.
class CReach {
public:
    // Only a reference to the reader is kept, so the reader must live at least as long as this
    // object.
    explicit CReach(const CRecordReader& r) : m_r(r) {}

    void Value(LONG value)
    {
        const U64 m = Magnitude(value);
        if (m > m_nMax)
            m_nMax = m;
    }
    // For fields the system holds as DWORDs, such as a radius or an extended pen's width. Read as
    // a LONG, 0xFFFFFFFF would be -1 with a magnitude of 1 and would pass; here it counts as
    // 4294967295.
    void Unsigned(DWORD value)
    {
        if (value > m_nMax)
            m_nMax = value;
    }
    // This loop and the one in Longs run for as many items as they are told, and values past the
    // record read as 0. A count from the file must therefore have passed the layout check first,
    // or billions of absent values could be walked.
    void Unsigneds(U64 offset, U64 nCount)
    {
        for (U64 i = 0; i < nCount; ++i)
            Unsigned(m_r.At(offset + 4 * i));
    }
    void Longs(U64 offset, U64 nCount)
    {
        for (U64 i = 0; i < nCount; ++i)
            Value(m_r.LongAt(offset + 4 * i));
    }
    void Shorts(U64 offset, U64 nCount)
    {
        // A 16-bit value at the very end of the record leaves fewer than the four bytes At needs,
        // so the bytes are read directly and the bounds are checked here. Values that do not fit
        // give the largest possible reach, which no limit admits.
        if (!m_r.Holds(offset, nCount, 2)) {
            m_nMax = ~0ull;
            return;
        }
        for (U64 i = 0; i < nCount; ++i) {
            SHORT value;
            std::memcpy(&value, m_r.Data() + offset + 2 * i, 2);
            Value(value);
        }
    }
    // A float the system converts to a coordinate or a factor: finite and
    // within the range, or the record is out of reach.
    void Float(U64 offset)
    {
        // The test for finite values must stay, since a NaN compares false with the limit and
        // would slip through. A float within the range leaves the maximum alone, so a scale factor
        // or an angle can fail a record but never raises its reach.
        const FLOAT value = m_r.FloatAt(offset);
        if (!std::isfinite(value) || std::fabs(value) > kMaxMetafileCoordinate)
            m_nMax = ~0ull;
    }
    void Floats(U64 offset, U64 nCount)
    {
        for (U64 i = 0; i < nCount; ++i)
            Float(offset + 4 * i);
    }
    U64 Max() const { return m_nMax; }

private:
    const CRecordReader& m_r;
    // Zero is also the result for a record without measured values, while all bits set marks one
    // that must fail.
    U64 m_nMax = 0;
};

// A handle the record creates or refers to by the metafile's table: slot 0
// is the metafile's own.
bool IsTableSlot(DWORD ih, DWORD nHandles) { return ih != 0 && ih < nHandles; }

// A handle an object selection takes: a table slot or one of the stock
// objects the system defines (the high bit and its number); any other
// number with the high bit would be taken as an index into the table. Every
// other record that names a handle is played by looking the number up in
// the table, the high bit or not, so it must name a table slot.
bool IsSelectableHandle(DWORD ih, DWORD nHandles)
{
    // Without the high bit the number is an index into the handle table: with 5 handles, 1 to 4
    // are accepted and 0 and 5 are not.
    if ((ih & 0x80000000u) == 0)
        return IsTableSlot(ih, nHandles);
    const DWORD nStock = ih & 0x7FFFFFFFu;
    // DC_PEN, number 19, is the last stock object accepted, so 0x80000013 passes and 0x80000014
    // does not.
    return nStock <= DC_PEN && nStock != 9; // 9 names no stock object
}

// Region data of cb bytes at the offset: its header and its rectangles.
bool IsSoundRegion(const CRecordReader& r, U64 offset, DWORD cb)
{
    // Both tests come before the copy below, which needs the whole header to be in the record.
    if (!r.Holds(offset, cb, 1) || cb < sizeof(RGNDATAHEADER))
        return false;
    RGNDATAHEADER header;
    std::memcpy(&header, r.Data() + offset, sizeof(header));
    // The rectangles must fit in the block the record declares, not merely in the record. With a
    // 32-byte header and 16 bytes a rectangle, three rectangles need a cb of at least 80.
    return sizeof(RGNDATAHEADER) + static_cast<U64>(header.nCount) * sizeof(RECT) <= cb;
}

// The rectangles of region data already found sound.
void RegionReach(const CRecordReader& r, CReach& reach, U64 offset, DWORD cb)
{
    // A clip record may come without region data, and then there is no header to read.
    if (cb == 0)
        return;
    RGNDATAHEADER header;
    std::memcpy(&header, r.Data() + offset, sizeof(header));
    reach.Longs(offset + sizeof(RGNDATAHEADER), 4ull * header.nCount);
}

// A packed bitmap given by its info and bits: both in the record, and bits
// enough for every row the header describes. No bitmap (cbBmi 0) is sound.
bool IsSoundBitmap(const CRecordReader& r, DWORD offBmi, DWORD cbBmi, DWORD offBits, DWORD cbBits)
{
    if (cbBmi == 0)
        return true;
    // Offsets count from the start of the record. The info must be at least as long as the basic
    // header before that header is copied out.
    if (!r.Holds(offBmi, cbBmi, 1) || !r.Holds(offBits, cbBits, 1) || cbBmi < sizeof(BITMAPINFOHEADER))
        return false;
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, r.Data() + offBmi, sizeof(bih));
    // A larger biSize is accepted because the later header versions begin with the same fields; it
    // only has to fit in the info given. A negative height is allowed, as it marks a bitmap stored
    // from the top row down.
    if (bih.biSize < sizeof(BITMAPINFOHEADER) || bih.biSize > cbBmi || bih.biWidth <= 0 || bih.biHeight == 0 ||
        bih.biPlanes != 1)
        return false;
    const U64 nBits = bih.biBitCount;
    if (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 16 && nBits != 24 && nBits != 32)
        return false;
    // A count of zero stands for the full table at 8 bits a pixel or fewer. An 8-bit bitmap then
    // needs 256 entries of 4 bytes, so with a 40-byte header its info must hold at least 1064
    // bytes.
    U64 nColours = bih.biClrUsed;
    if (nColours == 0 && nBits <= 8)
        nColours = 1ull << nBits;
    U64 nTable = nColours * 4;
    // Three 4-byte colour masks go with this kind of bitmap, and they too must be in the info.
    if (bih.biCompression == BI_BITFIELDS)
        nTable += 12;
    if (bih.biSize + nTable > cbBmi)
        return false;
    const U64 nHeight = bih.biHeight < 0 ? -static_cast<long long>(bih.biHeight) : bih.biHeight;
    if (bih.biCompression == BI_RGB || bih.biCompression == BI_BITFIELDS) {
        // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which round up
        // to 128, or 16 bytes a row, so 3 rows need 48. Even the largest width, depth and height
        // keep the product below 2 to the power of 64, so it cannot wrap.
        const U64 nStride = ((static_cast<U64>(bih.biWidth) * nBits + 31) / 32) * 4;
        return nStride * nHeight <= cbBits;
    }
    // Run-length rows have no fixed length, so the size the header declares is compared with the
    // bytes held. The format has no top-down form, hence the positive height.
    if (bih.biCompression == BI_RLE8 || bih.biCompression == BI_RLE4)
        return bih.biHeight > 0 && bih.biSizeImage <= cbBits;
    return false;
}

// The packed bitmap whose info and bits fields start at offBmi (offBmi,
// cbBmi, offBits, cbBits follow each other in every record that has one).
bool IsSoundBitmapAt(const CRecordReader& r, size_t offBmi)
{
    return IsSoundBitmap(r, r.At(offBmi), r.At(offBmi + 4), r.At(offBmi + 8), r.At(offBmi + 12));
}

// An EMRTEXT at the offset: its characters and spacing within the record.
bool IsSoundText(const CRecordReader& r, U64 offset, U64 nCharSize)
{
    // Needed for a caller that has not already counted the whole structure into the fixed part;
    // the copy below relies on it.
    if (!r.Holds(offset, 1, sizeof(EMRTEXT)))
        return false;
    EMRTEXT text;
    std::memcpy(&text, r.Data() + offset, sizeof(text));
    // With no characters, the string and spacing offsets are not followed here, and TextReach
    // skips the spacing on the same condition. The two must stay in step.
    if (text.nChars == 0)
        return true;
    if (!r.Holds(text.offString, text.nChars, nCharSize))
        return false;
    // Spacing is one 4-byte step for each character, or an x and y pair with ETO_PDY. Ten
    // characters thus need 40 or 80 bytes. An offset of 0 means that the record gives no spacing.
    const U64 nDx = (text.fOptions & ETO_PDY) ? 8 : 4;
    return text.offDx == 0 || r.Holds(text.offDx, text.nChars, nDx);
}

// The reference point, the clip rectangle and the spacing of a sound EMRTEXT.
void TextReach(const CRecordReader& r, CReach& reach, U64 offset)
{
    EMRTEXT text;
    std::memcpy(&text, r.Data() + offset, sizeof(text));
    reach.Longs(offset + offsetof(EMRTEXT, ptlReference), 2);
    reach.Longs(offset + offsetof(EMRTEXT, rcl), 4);
    // One LONG or two for each character, matching the 4 or 8 bytes IsSoundText has found in the
    // record.
    if (text.nChars != 0 && text.offDx != 0)
        reach.Longs(text.offDx, static_cast<U64>(text.nChars) * ((text.fOptions & ETO_PDY) ? 2 : 1));
}

// Points of polygons, polylines and Bezier chains: a count, then the points.
bool HoldsPoints(const CRecordReader& r, size_t countAt, U64 nPointSize)
{
    // The points start right after the 4-byte count. In a 16-bit polyline the count is at byte 24,
    // so 100 points of 4 bytes run from byte 28 to byte 428.
    return r.Holds(countAt + 4, r.At(countAt), nPointSize);
}

// Several polygons: their count, the total of points, the counts, the points.
bool HoldsPolyPoints(const CRecordReader& r, U64 nPointSize)
{
    const size_t countsAt = offsetof(EMRPOLYPOLYLINE, aPolyCounts);
    const DWORD nPolys = r.At(offsetof(EMRPOLYPOLYLINE, nPolys));
    const DWORD nPoints = r.At(offsetof(EMRPOLYPOLYLINE, cptl));
    // The counts must be in the record before the loop below adds them up, and the points follow
    // directly after the last count: with two polygons the counts are at bytes 32 and 36 and the
    // points start at byte 40.
    if (!r.Holds(countsAt, nPolys, 4) || !r.Holds(countsAt + 4ull * nPolys, nPoints, nPointSize))
        return false;
    U64 nTotal = 0;
    for (DWORD i = 0; i < nPolys; ++i)
        nTotal += r.At(countsAt + 4ull * i);
    // The total in the record covers the points held, but the polygons are cut by their own
    // counts, so these must not add up to more. Counts of 3 and 4 with 10 points pass; 3 and 8 do
    // not.
    return nTotal <= nPoints;
}

// A block of cb bytes at the offset whose count sits at countAt.
bool HoldsData(const CRecordReader& r, size_t countAt, size_t dataAt) { return r.Holds(dataAt, r.At(countAt), 1); }

// The fixed part of each record the system plays, as far as its fields go;
// kUnknownType for any other type.
DWORD MinimumSize(DWORD nType)
{
    // Types are grouped where their fixed parts have the same size, whatever structure is named.
    // Where an array ends the record, offsetof is used, since sizeof would count a placeholder
    // element and padding: an empty comment record is 12 bytes, while its structure is 16. A type
    // added here also needs its case in IsSoundLayout, CollectReach and GetEnhMetafileRecordUse if
    // it has variable data, coordinates or drawing, because their defaults let it through.
    switch (nType) {
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
        return offsetof(EMRPOLYLINE, aptl);
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
        return offsetof(EMRPOLYLINE16, apts);
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16:
        return offsetof(EMRPOLYPOLYLINE, aPolyCounts);
    case EMR_POLYDRAW:
        return offsetof(EMRPOLYDRAW, aptl);
    case EMR_POLYDRAW16:
        return offsetof(EMRPOLYDRAW16, apts);
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_SETBRUSHORGEX:
    case EMR_OFFSETCLIPRGN:
    case EMR_MOVETOEX:
    case EMR_LINETO:
        return sizeof(EMRSETWINDOWEXTEX);
    case EMR_EOF:
        return sizeof(EMREOF);
    case EMR_SETPIXELV:
        return sizeof(EMRSETPIXELV);
    case EMR_SETMAPPERFLAGS:
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN:
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
    case EMR_RESTOREDC:
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
    case EMR_SELECTPALETTE:
    case EMR_SETARCDIRECTION:
    case EMR_SETMITERLIMIT:
    case EMR_SELECTCLIPPATH:
    case EMR_SETICMMODE:
    case EMR_SETCOLORSPACE:
    case EMR_DELETECOLORSPACE:
    case EMR_SETLAYOUT:
        return sizeof(EMRSETMAPMODE);
    case EMR_SETMETARGN:
    case EMR_SAVEDC:
    case EMR_REALIZEPALETTE:
    case EMR_BEGINPATH:
    case EMR_ENDPATH:
    case EMR_CLOSEFIGURE:
    case EMR_FLATTENPATH:
    case EMR_WIDENPATH:
    case EMR_ABORTPATH:
        return sizeof(EMR);
    case EMR_SETCOLORADJUSTMENT:
        return sizeof(EMRSETCOLORADJUSTMENT);
    case EMR_EXCLUDECLIPRECT:
    case EMR_INTERSECTCLIPRECT:
    case EMR_ELLIPSE:
    case EMR_RECTANGLE:
    case EMR_STROKEANDFILLPATH:
    case EMR_STROKEPATH:
    case EMR_FILLPATH:
        return sizeof(EMRELLIPSE);
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX:
        return sizeof(EMRSCALEVIEWPORTEXTEX);
    case EMR_SETWORLDTRANSFORM:
        return sizeof(EMRSETWORLDTRANSFORM);
    case EMR_MODIFYWORLDTRANSFORM:
        return sizeof(EMRMODIFYWORLDTRANSFORM);
    case EMR_CREATEPEN:
        return sizeof(EMRCREATEPEN);
    case EMR_CREATEBRUSHINDIRECT:
        return sizeof(EMRCREATEBRUSHINDIRECT);
    case EMR_ANGLEARC:
        return sizeof(EMRANGLEARC);
    case EMR_ROUNDRECT:
        return sizeof(EMRROUNDRECT);
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_ARCTO:
        return sizeof(EMRARC);
    case EMR_CREATEPALETTE:
        return offsetof(EMRCREATEPALETTE, lgpl.palPalEntry);
    case EMR_SETPALETTEENTRIES:
        return offsetof(EMRSETPALETTEENTRIES, aPalEntries);
    case EMR_RESIZEPALETTE:
        return sizeof(EMRRESIZEPALETTE);
    case EMR_EXTFLOODFILL:
        return sizeof(EMREXTFLOODFILL);
    case EMR_GDICOMMENT:
        return offsetof(EMRGDICOMMENT, Data);
    case EMR_FILLRGN:
        return offsetof(EMRFILLRGN, RgnData);
    case EMR_FRAMERGN:
        return offsetof(EMRFRAMERGN, RgnData);
    case EMR_INVERTRGN:
    case EMR_PAINTRGN:
        return offsetof(EMRINVERTRGN, RgnData);
    case EMR_EXTSELECTCLIPRGN:
        return offsetof(EMREXTSELECTCLIPRGN, RgnData);
    case EMR_BITBLT:
        return sizeof(EMRBITBLT);
    case EMR_STRETCHBLT:
        return sizeof(EMRSTRETCHBLT);
    case EMR_MASKBLT:
        return sizeof(EMRMASKBLT);
    case EMR_PLGBLT:
        return sizeof(EMRPLGBLT);
    case EMR_SETDIBITSTODEVICE:
        return sizeof(EMRSETDIBITSTODEVICE);
    case EMR_STRETCHDIBITS:
        return sizeof(EMRSTRETCHDIBITS);
    case EMR_ALPHABLEND:
        return sizeof(EMRALPHABLEND);
    case EMR_TRANSPARENTBLT:
        return sizeof(EMRTRANSPARENTBLT);
    case EMR_EXTCREATEFONTINDIRECTW:
        // Only the plain LOGFONTW is required, so a record that ends before the longer font names
        // still passes.
        return offsetof(EMREXTCREATEFONTINDIRECTW, elfw) + sizeof(LOGFONTW);
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        return sizeof(EMREXTTEXTOUTW);
    case EMR_POLYTEXTOUTA:
    case EMR_POLYTEXTOUTW:
        return offsetof(EMRPOLYTEXTOUTW, aemrtext);
    case EMR_CREATEMONOBRUSH:
        return sizeof(EMRCREATEMONOBRUSH);
    case EMR_CREATEDIBPATTERNBRUSHPT:
        return sizeof(EMRCREATEDIBPATTERNBRUSHPT);
    case EMR_EXTCREATEPEN:
        return kFilePenStyleAt;
    case EMR_CREATECOLORSPACE:
        return sizeof(EMRCREATECOLORSPACE);
    case EMR_CREATECOLORSPACEW:
        return offsetof(EMRCREATECOLORSPACEW, Data);
    case EMR_GRADIENTFILL:
        return offsetof(EMRGRADIENTFILL, Ver);
    case EMR_GLSRECORD:
        return offsetof(EMRGLSRECORD, Data);
    case EMR_GLSBOUNDEDRECORD:
        return offsetof(EMRGLSBOUNDEDRECORD, Data);
    case EMR_PIXELFORMAT:
        return sizeof(EMRPIXELFORMAT);
    case kDrawEscape:
    case kExtEscape:
        return offsetof(EMREXTESCAPE, EscData);
    case kNamedEscape:
        return offsetof(EMRNAMEDESCAPE, EscData);
    case EMR_COLORCORRECTPALETTE:
        return sizeof(EMRCOLORCORRECTPALETTE);
    case EMR_SETICMPROFILEA:
    case EMR_SETICMPROFILEW:
        return offsetof(EMRSETICMPROFILE, Data);
    case EMR_COLORMATCHTOTARGETW:
        return offsetof(EMRCOLORMATCHTOTARGET, Data);
    case kSmallTextOut:
        return 36;
    case kForceUfiMapping:      // the font's 8-byte identifier
    case kSetTextJustification: // the break extra and count
        return 16;
    case kSetLinkedUfis: // a count, then 8-byte identifiers
        return 12;
    default:
        return kUnknownType;
    }
}

bool IsSoundGradient(const CRecordReader& r)
{
    const DWORD nVertices = r.At(offsetof(EMRGRADIENTFILL, nVer));
    const DWORD nShapes = r.At(offsetof(EMRGRADIENTFILL, nTri));
    const ULONG nMode = r.At(offsetof(EMRGRADIENTFILL, ulMode));
    // Other mode values are refused because the mode decides how many vertex numbers make up a
    // shape, and so how long the shape list is.
    if (nMode != GRADIENT_FILL_RECT_H && nMode != GRADIENT_FILL_RECT_V && nMode != GRADIENT_FILL_TRIANGLE)
        return false;
    const U64 verticesAt = offsetof(EMRGRADIENTFILL, Ver);
    const U64 nCorners = nMode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    if (!r.Holds(verticesAt, nVertices, sizeof(TRIVERTEX)))
        return false;
    const U64 shapesAt = verticesAt + static_cast<U64>(nVertices) * sizeof(TRIVERTEX);
    // For example, 4 vertices of 16 bytes end at byte 100, and two triangles of three 4-byte
    // numbers then need a record of at least 124 bytes.
    if (!r.Holds(shapesAt, nShapes, nCorners * 4))
        return false;
    for (U64 i = 0; i < nShapes * nCorners; ++i) {
        // Each number picks a vertex from the array, so one equal to the vertex count already
        // points past its end.
        if (r.At(shapesAt + 4 * i) >= nVertices)
            return false;
    }
    return true;
}

// ptlReference, nChars, fuOptions, iGraphicsMode, exScale, eyScale, then a
// clip rectangle unless kSmallTextNoRect, then the characters.
U64 SmallTextAt(const CRecordReader& r) { return 36 + ((r.At(20) & kSmallTextNoRect) ? 0 : sizeof(RECTL)); }

bool IsSoundSmallText(const CRecordReader& r)
{
    // With a clip rectangle the characters start at byte 52, without one at byte 36. Ten 16-bit
    // characters after a rectangle therefore need 72 bytes.
    return r.Holds(SmallTextAt(r), r.At(16), (r.At(20) & kSmallTextEightBit) ? 1 : 2);
}

// A pen's dash lengths: at most the system's number of them, each within
// the range, and not all zero (a pattern of no length never advances).
bool IsSoundPenStyle(const CRecordReader& r)
{
    const DWORD nEntries = r.At(kFilePenEntriesAt);
    if (nEntries == 0)
        return true;
    const U64 entriesAt = kFilePenStyleAt;
    if (nEntries > kMaxPenStyleEntries || !r.Holds(entriesAt, nEntries, 4))
        return false;
    U64 nTotal = 0;
    for (DWORD i = 0; i < nEntries; ++i) {
        const DWORD nLength = r.At(entriesAt + 4ull * i);
        // Dash lengths are judged here and not in CollectReach, so they decide whether the pen is
        // sound but add nothing to its reach.
        if (nLength > static_cast<DWORD>(kMaxMetafileCoordinate))
            return false;
        nTotal += nLength;
    }
    return nTotal != 0;
}

// The counts, offsets and handles of a record of a known type whose fixed
// part is there.
bool IsSoundLayout(const CRecordReader& r, DWORD nType, DWORD nHandles)
{
    // Runs only after the fixed part is known to be present, which makes a field read as 0 a real
    // zero and not a missing one. Byte 8 is the first field after type and size, where the records
    // that create, select or delete an object keep its handle number.
    switch (nType) {
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
        return HoldsPoints(r, offsetof(EMRPOLYLINE, cptl), sizeof(POINTL));
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
        return HoldsPoints(r, offsetof(EMRPOLYLINE16, cpts), sizeof(POINTS));
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
        return HoldsPolyPoints(r, sizeof(POINTL));
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16:
        return HoldsPolyPoints(r, sizeof(POINTS));
    case EMR_POLYDRAW:
        // Each point has a type byte of its own in a second array after the points, so a 32-bit
        // point takes 9 bytes in all and a 16-bit one takes 5.
        return HoldsPoints(r, offsetof(EMRPOLYDRAW, cptl), sizeof(POINTL) + 1);
    case EMR_POLYDRAW16:
        return HoldsPoints(r, offsetof(EMRPOLYDRAW16, cpts), sizeof(POINTS) + 1);
    case EMR_EOF:
        // The palette's offset is looked at only when there are entries.
        return r.At(offsetof(EMREOF, nPalEntries)) == 0 ||
               r.Holds(r.At(offsetof(EMREOF, offPalEntries)), r.At(offsetof(EMREOF, nPalEntries)), 4);
    case EMR_GDICOMMENT:
        return HoldsData(r, offsetof(EMRGDICOMMENT, cbData), offsetof(EMRGDICOMMENT, Data));
    case EMR_SELECTOBJECT:
        return IsSelectableHandle(r.At(8), nHandles);
    // The stock palette is the one stock object a palette record may name
    // (the bounded player leaves that record out, see EnhMetafilePlayer.h).
    case EMR_SELECTPALETTE:
        return IsTableSlot(r.At(8), nHandles) || r.At(8) == (0x80000000u | DEFAULT_PALETTE);
    case EMR_DELETEOBJECT:
    case EMR_SETCOLORSPACE:
    case EMR_DELETECOLORSPACE:
    case EMR_CREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_RESIZEPALETTE:
    case EMR_CREATECOLORSPACE:
    case EMR_COLORCORRECTPALETTE:
        return IsTableSlot(r.At(8), nHandles);
    case EMR_EXTCREATEFONTINDIRECTW:
        return IsTableSlot(r.At(8), nHandles);
    case EMR_CREATECOLORSPACEW:
        return IsTableSlot(r.At(8), nHandles) &&
               HoldsData(r, offsetof(EMRCREATECOLORSPACEW, cbData), offsetof(EMRCREATECOLORSPACEW, Data));
    case EMR_CREATEPALETTE: {
        WORD nEntries;
        // The number of entries is a 16-bit field, so it is copied by itself; At would take in the
        // two bytes that follow it.
        std::memcpy(&nEntries, r.Data() + offsetof(EMRCREATEPALETTE, lgpl.palNumEntries), 2);
        return IsTableSlot(r.At(8), nHandles) && r.Holds(offsetof(EMRCREATEPALETTE, lgpl.palPalEntry), nEntries, 4);
    }
    case EMR_SETPALETTEENTRIES:
        return IsTableSlot(r.At(8), nHandles) &&
               r.Holds(offsetof(EMRSETPALETTEENTRIES, aPalEntries), r.At(offsetof(EMRSETPALETTEENTRIES, cEntries)), 4);
    case EMR_FILLRGN:
        return IsTableSlot(r.At(offsetof(EMRFILLRGN, ihBrush)), nHandles) &&
               IsSoundRegion(r, offsetof(EMRFILLRGN, RgnData), r.At(offsetof(EMRFILLRGN, cbRgnData)));
    case EMR_FRAMERGN:
        return IsTableSlot(r.At(offsetof(EMRFRAMERGN, ihBrush)), nHandles) &&
               IsSoundRegion(r, offsetof(EMRFRAMERGN, RgnData), r.At(offsetof(EMRFRAMERGN, cbRgnData)));
    case EMR_INVERTRGN:
    case EMR_PAINTRGN:
        return IsSoundRegion(r, offsetof(EMRINVERTRGN, RgnData), r.At(offsetof(EMRINVERTRGN, cbRgnData)));
    case EMR_EXTSELECTCLIPRGN: {
        const DWORD cb = r.At(offsetof(EMREXTSELECTCLIPRGN, cbRgnData));
        // No region data is a valid clip record, which the region check alone would refuse for
        // want of a header.
        return cb == 0 || IsSoundRegion(r, offsetof(EMREXTSELECTCLIPRGN, RgnData), cb);
    }
    case EMR_BITBLT:
        // A transfer whose raster operation needs no source carries no bitmap, and IsSoundBitmap
        // accepts that.
        return IsSoundBitmapAt(r, offsetof(EMRBITBLT, offBmiSrc));
    case EMR_STRETCHBLT:
        return IsSoundBitmapAt(r, offsetof(EMRSTRETCHBLT, offBmiSrc));
    case EMR_ALPHABLEND:
        return IsSoundBitmapAt(r, offsetof(EMRALPHABLEND, offBmiSrc));
    case EMR_TRANSPARENTBLT:
        return IsSoundBitmapAt(r, offsetof(EMRTRANSPARENTBLT, offBmiSrc));
    case EMR_MASKBLT:
        return IsSoundBitmapAt(r, offsetof(EMRMASKBLT, offBmiSrc)) &&
               IsSoundBitmapAt(r, offsetof(EMRMASKBLT, offBmiMask));
    case EMR_PLGBLT:
        return IsSoundBitmapAt(r, offsetof(EMRPLGBLT, offBmiSrc)) &&
               IsSoundBitmapAt(r, offsetof(EMRPLGBLT, offBmiMask));
    case EMR_SETDIBITSTODEVICE:
        return IsSoundBitmapAt(r, offsetof(EMRSETDIBITSTODEVICE, offBmiSrc));
    case EMR_STRETCHDIBITS:
        return IsSoundBitmapAt(r, offsetof(EMRSTRETCHDIBITS, offBmiSrc));
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
        return IsTableSlot(r.At(8), nHandles) && IsSoundBitmapAt(r, offsetof(EMRCREATEMONOBRUSH, offBmi));
    case EMR_EXTCREATEPEN:
        return IsTableSlot(r.At(8), nHandles) && IsSoundPenStyle(r) &&
               IsSoundBitmapAt(r, offsetof(EMREXTCREATEPEN, offBmi));
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        return IsSoundText(r, offsetof(EMREXTTEXTOUTW, emrtext), nType == EMR_EXTTEXTOUTW ? 2 : 1);
    case EMR_POLYTEXTOUTA:
    case EMR_POLYTEXTOUTW: {
        const DWORD nStrings = r.At(offsetof(EMRPOLYTEXTOUTW, cStrings));
        if (!r.Holds(offsetof(EMRPOLYTEXTOUTW, aemrtext), nStrings, sizeof(EMRTEXT)))
            return false;
        for (DWORD i = 0; i < nStrings; ++i) {
            // Each entry has its own offsets, counted from the start of the record and not from
            // the entry, so the entries are checked one by one.
            if (!IsSoundText(r, offsetof(EMRPOLYTEXTOUTW, aemrtext) + static_cast<U64>(i) * sizeof(EMRTEXT),
                             nType == EMR_POLYTEXTOUTW ? 2 : 1))
                return false;
        }
        return true;
    }
    case EMR_GRADIENTFILL:
        return IsSoundGradient(r);
    case kSmallTextOut:
        return IsSoundSmallText(r);
    case EMR_GLSRECORD:
        return HoldsData(r, offsetof(EMRGLSRECORD, cbData), offsetof(EMRGLSRECORD, Data));
    case EMR_GLSBOUNDEDRECORD:
        return HoldsData(r, offsetof(EMRGLSBOUNDEDRECORD, cbData), offsetof(EMRGLSBOUNDEDRECORD, Data));
    case kDrawEscape:
    case kExtEscape:
        return HoldsData(r, offsetof(EMREXTESCAPE, cbEscData), offsetof(EMREXTESCAPE, EscData));
    case kNamedEscape:
        // The driver's name and the data share one block. Their lengths are added in 64 bits, as
        // 0xFFFFFFFF and 1 would wrap to 0 and seem to fit.
        return r.Holds(
            offsetof(EMRNAMEDESCAPE, EscData),
            static_cast<U64>(r.At(offsetof(EMRNAMEDESCAPE, cbDriver))) + r.At(offsetof(EMRNAMEDESCAPE, cbEscData)), 1);
    case EMR_SETICMPROFILEA:
    case EMR_SETICMPROFILEW:
        return r.Holds(
            offsetof(EMRSETICMPROFILE, Data),
            static_cast<U64>(r.At(offsetof(EMRSETICMPROFILE, cbName))) + r.At(offsetof(EMRSETICMPROFILE, cbData)), 1);
    case EMR_COLORMATCHTOTARGETW:
        return r.Holds(offsetof(EMRCOLORMATCHTOTARGET, Data),
                       static_cast<U64>(r.At(offsetof(EMRCOLORMATCHTOTARGET, cbName))) +
                           r.At(offsetof(EMRCOLORMATCHTOTARGET, cbData)),
                       1);
    case kSetLinkedUfis:
        return r.Holds(12, r.At(8), 8);
    case EMR_RESTOREDC:
        // A positive level names a saved state by its absolute number, which could be one the
        // program saved before playing began. Whether a negative level goes back too far depends
        // on the earlier records, so CEnhMetafileSaveLevels decides that.
        return r.LongAt(8) < 0; // relative to the states the metafile saved
    default:
        return true; // the known types whose fixed part is all they hold
    }
}

// The values of a sound record that the system turns into coordinates,
// extents, sizes, font heights and pen widths.
void CollectReach(const CRecordReader& r, DWORD nType, CReach& reach)
{
    // Gathers the values through the fields each type really has, and so must follow the same
    // layouts as IsSoundLayout. Its result serves twice: against the metafile range in
    // IsSoundEnhMetafileRecord, and multiplied by the device scale in the player.
    switch (nType) {
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
        reach.Longs(offsetof(EMRPOLYLINE, aptl), 2ull * r.At(offsetof(EMRPOLYLINE, cptl)));
        break;
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
        reach.Shorts(offsetof(EMRPOLYLINE16, apts), 2ull * r.At(offsetof(EMRPOLYLINE16, cpts)));
        break;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16: {
        // The points start after the last polygon count, as in HoldsPolyPoints. Each point gives
        // two values, so 10 points are 20 LONGs or SHORTs.
        const U64 pointsAt = offsetof(EMRPOLYPOLYLINE, aPolyCounts) + 4ull * r.At(offsetof(EMRPOLYPOLYLINE, nPolys));
        const U64 nValues = 2ull * r.At(offsetof(EMRPOLYPOLYLINE, cptl));
        if (nType == EMR_POLYPOLYLINE || nType == EMR_POLYPOLYGON)
            reach.Longs(pointsAt, nValues);
        else
            reach.Shorts(pointsAt, nValues);
        break;
    }
    case EMR_POLYDRAW:
        reach.Longs(offsetof(EMRPOLYDRAW, aptl), 2ull * r.At(offsetof(EMRPOLYDRAW, cptl)));
        break;
    case EMR_POLYDRAW16:
        reach.Shorts(offsetof(EMRPOLYDRAW16, apts), 2ull * r.At(offsetof(EMRPOLYDRAW16, cpts)));
        break;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_SETBRUSHORGEX:
    case EMR_OFFSETCLIPRGN:
    case EMR_MOVETOEX:
    case EMR_LINETO:
    case EMR_SETPIXELV:
    case EMR_EXTFLOODFILL:
        // The point or extent sits directly after type and size; a colour or fill mode that
        // follows is not a coordinate and is left out.
        reach.Longs(8, 2);
        break;
    case EMR_EXCLUDECLIPRECT:
    case EMR_INTERSECTCLIPRECT:
    case EMR_ELLIPSE:
    case EMR_RECTANGLE:
        reach.Longs(8, 4);
        break;
    case EMR_ROUNDRECT:
        reach.Longs(8, 6); // the box and the corner's size
        break;
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_ARCTO:
        reach.Longs(8, 8); // the box and the two radial points
        break;
    case EMR_ANGLEARC: {
        reach.Longs(offsetof(EMRANGLEARC, ptlCenter), 2);
        reach.Unsigneds(offsetof(EMRANGLEARC, nRadius), 1);
        reach.Floats(offsetof(EMRANGLEARC, eStartAngle), 2);
        break;
    }
    // The scale records have no failure result of their own here, so a zero denominator is refused
    // by recording a value one past the range, which the final comparison then rejects.
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX:
        // A zero denominator would divide by zero.
        if (r.At(offsetof(EMRSCALEVIEWPORTEXTEX, xDenom)) == 0 || r.At(offsetof(EMRSCALEVIEWPORTEXTEX, yDenom)) == 0)
            reach.Value(-kMaxMetafileCoordinate - 1);
        reach.Longs(8, 4);
        break;
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM:
        reach.Floats(8, 6);
        break;
    case EMR_CREATEPEN:
        // The pen's width is a POINT of which only x counts, so y is not measured.
        reach.Longs(offsetof(EMRCREATEPEN, lopn.lopnWidth), 1);
        break;
    case EMR_EXTCREATEPEN:
        reach.Unsigneds(kFilePenWidthAt, 1);
        break;
    case EMR_EXTCREATEFONTINDIRECTW:
        // The font's height and width are neighbouring fields, so two values from the height cover
        // both.
        reach.Longs(offsetof(EMREXTCREATEFONTINDIRECTW, elfw.elfLogFont.lfHeight), 2);
        break;
    case EMR_FILLRGN:
        RegionReach(r, reach, offsetof(EMRFILLRGN, RgnData), r.At(offsetof(EMRFILLRGN, cbRgnData)));
        break;
    case EMR_FRAMERGN:
        reach.Longs(offsetof(EMRFRAMERGN, szlStroke), 2);
        RegionReach(r, reach, offsetof(EMRFRAMERGN, RgnData), r.At(offsetof(EMRFRAMERGN, cbRgnData)));
        break;
    case EMR_INVERTRGN:
    case EMR_PAINTRGN:
        RegionReach(r, reach, offsetof(EMRINVERTRGN, RgnData), r.At(offsetof(EMRINVERTRGN, cbRgnData)));
        break;
    case EMR_EXTSELECTCLIPRGN:
        RegionReach(r, reach, offsetof(EMREXTSELECTCLIPRGN, RgnData), r.At(offsetof(EMREXTSELECTCLIPRGN, cbRgnData)));
        break;
    case EMR_BITBLT:
        // Four values give the target's position and size, two the source position; the raster
        // operation between them is skipped because it is not a coordinate.
        reach.Longs(offsetof(EMRBITBLT, xDest), 4);
        reach.Longs(offsetof(EMRBITBLT, xSrc), 2);
        reach.Floats(offsetof(EMRBITBLT, xformSrc), 6);
        break;
    case EMR_STRETCHBLT:
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT:
        // The three share the layout of their coordinates.
        reach.Longs(offsetof(EMRSTRETCHBLT, xDest), 4);
        reach.Longs(offsetof(EMRSTRETCHBLT, xSrc), 2);
        reach.Floats(offsetof(EMRSTRETCHBLT, xformSrc), 6);
        reach.Longs(offsetof(EMRSTRETCHBLT, cxSrc), 2);
        break;
    case EMR_MASKBLT:
        reach.Longs(offsetof(EMRMASKBLT, xDest), 4);
        reach.Longs(offsetof(EMRMASKBLT, xSrc), 2);
        reach.Floats(offsetof(EMRMASKBLT, xformSrc), 6);
        reach.Longs(offsetof(EMRMASKBLT, xMask), 2);
        break;
    case EMR_PLGBLT:
        reach.Longs(offsetof(EMRPLGBLT, aptlDest), 6);
        reach.Longs(offsetof(EMRPLGBLT, xSrc), 4);
        reach.Floats(offsetof(EMRPLGBLT, xformSrc), 6);
        reach.Longs(offsetof(EMRPLGBLT, xMask), 2);
        break;
    case EMR_SETDIBITSTODEVICE:
        reach.Longs(offsetof(EMRSETDIBITSTODEVICE, xDest), 6);
        // The first scan line and the number of lines are unsigned, so they go through the
        // unsigned walk.
        reach.Unsigneds(offsetof(EMRSETDIBITSTODEVICE, iStartScan), 2);
        break;
    case EMR_STRETCHDIBITS:
        // The six values are the target position followed by the source rectangle; the target's
        // size stands apart at the end of the fixed part.
        reach.Longs(offsetof(EMRSTRETCHDIBITS, xDest), 6);
        reach.Longs(offsetof(EMRSTRETCHDIBITS, cxDest), 2);
        break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        reach.Floats(offsetof(EMREXTTEXTOUTW, exScale), 2);
        TextReach(r, reach, offsetof(EMREXTTEXTOUTW, emrtext));
        break;
    case EMR_POLYTEXTOUTA:
    case EMR_POLYTEXTOUTW:
        reach.Floats(offsetof(EMRPOLYTEXTOUTW, exScale), 2);
        for (DWORD i = 0; i < r.At(offsetof(EMRPOLYTEXTOUTW, cStrings)); ++i)
            TextReach(r, reach, offsetof(EMRPOLYTEXTOUTW, aemrtext) + static_cast<U64>(i) * sizeof(EMRTEXT));
        break;
    case kSmallTextOut:
        // The offsets are those of the small text layout above: the reference point at byte 8, the
        // two scales at byte 28 and, unless the options leave it out, the clip rectangle at byte
        // 36.
        reach.Longs(8, 2);
        reach.Floats(28, 2);
        if ((r.At(20) & kSmallTextNoRect) == 0)
            reach.Longs(36, 4);
        break;
    case EMR_GRADIENTFILL:
        for (DWORD i = 0; i < r.At(offsetof(EMRGRADIENTFILL, nVer)); ++i)
            reach.Longs(offsetof(EMRGRADIENTFILL, Ver) + static_cast<U64>(i) * sizeof(TRIVERTEX), 2);
        break;
    // Types without measured values give a reach of 0. Stroking or filling a path is one such
    // case: its points came in through earlier records, which are measured in their own right.
    default:
        break;
    }
}

} // namespace

// The bytes must be readable for the whole of nSize, since the checks trust that number as the end
// of the record. The header's type is not among the known ones and would be refused, so a caller
// has to handle the header separately, as the player does.
bool IsSoundEnhMetafileRecord(const BYTE* pRecord, DWORD nSize, DWORD nHandles)
{
    const CRecordReader r(pRecord, nSize);
    const DWORD nType = r.At(0);
    const DWORD nMinimum = MinimumSize(nType);
    // The unknown type is tested by itself because its marker is the largest DWORD, and a size of
    // the same value would not be smaller. The layout check must come last, as it reads the fixed
    // fields.
    if (nMinimum == kUnknownType || nSize < nMinimum || !IsSoundLayout(r, nType, nHandles))
        return false;
    // Safe to ask only after the layout check, because the walk loops over the record's own
    // counts.
    return GetEnhMetafileRecordReach(pRecord, nSize) <= static_cast<U64>(kMaxMetafileCoordinate);
}

// Keeps count of the states saved and not yet restored, so it must see the records of one metafile
// once each and in playing order. Records of other types pass without changing the count.
bool CEnhMetafileSaveLevels::Take(const BYTE* pRecord, DWORD nSize)
{
    const CRecordReader r(pRecord, nSize);
    switch (r.At(0)) {
    case EMR_SAVEDC:
        ++m_nSaved;
        return true;
    case EMR_RESTOREDC: {
        const LONG nLevel = r.LongAt(8);
        // A restore may not go back further than the metafile's own saves: after two saves, -2
        // passes and -3 is refused. A refused record leaves the count as it was.
        if (nLevel >= 0 || Magnitude(nLevel) > m_nSaved)
            return false;
        // Going back several levels drops all of them at once, so with three states saved, -2
        // leaves one.
        m_nSaved -= static_cast<DWORD>(Magnitude(nLevel));
        return true;
    }
    default:
        return true;
    }
}

// Sorts a type by what the player must measure: strokes also by pen width, writing also by font
// height, fills by reach alone.
EnhMetafileRecordUse GetEnhMetafileRecordUse(DWORD nType)
{
    switch (nType) {
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16:
    case EMR_POLYDRAW:
    case EMR_POLYDRAW16:
    case EMR_LINETO:
    case EMR_ELLIPSE:
    case EMR_RECTANGLE:
    case EMR_ROUNDRECT:
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_ARCTO:
    case EMR_ANGLEARC:
    case EMR_STROKEPATH:
    case EMR_STROKEANDFILLPATH:
    // Widening a path traces it with the selected pen, so it is held to the pen limit although it
    // draws nothing itself.
    case EMR_WIDENPATH:
        return EMF_RECORD_STROKES;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
    case EMR_POLYTEXTOUTA:
    case EMR_POLYTEXTOUTW:
    case kSmallTextOut:
        return EMF_RECORD_WRITES;
    case EMR_SETPIXELV:
    case EMR_EXTFLOODFILL:
    case EMR_FILLRGN:
    case EMR_FRAMERGN:
    case EMR_INVERTRGN:
    case EMR_PAINTRGN:
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_MASKBLT:
    case EMR_PLGBLT:
    case EMR_SETDIBITSTODEVICE:
    case EMR_STRETCHDIBITS:
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT:
    case EMR_GRADIENTFILL:
    case EMR_FILLPATH:
        return EMF_RECORD_FILLS;
    // The player plays state records without measuring them, so a drawing type that is not listed
    // above would escape the device limits.
    default:
        return EMF_RECORD_STATE;
    }
}

// Picks out the records the player holds to the lower curve limit. With the origin at 0 and a
// scale of 20, a reach of 5000 becomes 100000 device units: a polyline of that size is played, an
// ellipse is left out.
bool IsEnhMetafileCurveRecord(DWORD nType)
{
    switch (nType) {
    case EMR_ELLIPSE:
    case EMR_ROUNDRECT:
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_ARCTO:
    case EMR_ANGLEARC:
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIER16:
    case EMR_POLYBEZIERTO16:
    // These point lists can mix lines and Bezier curves; the whole record is treated as a curve
    // without looking at the point types.
    case EMR_POLYDRAW:
    case EMR_POLYDRAW16:
        return true;
    default:
        return false;
    }
}

// Expects a record that has passed the layout check. The result is the largest single magnitude in
// the record's own logical units, before any transform, so the player still has to scale it.
ULONGLONG GetEnhMetafileRecordReach(const BYTE* pRecord, DWORD nSize)
{
    const CRecordReader r(pRecord, nSize);
    CReach reach(r);
    CollectReach(r, r.At(0), reach);
    return reach.Max();
}
