/*
 * Decides whether the counts, offsets and handle numbers in one metafile record stay within their
 * limits. IsSoundEnhMetafileRecord wraps the bytes in a CRecordReader, refuses a record shorter
 * than MinimumSize gives for its type, and then picks the check for that type. The helpers for
 * points, regions, bitmaps, text and gradients read counts through At and measure the arrays
 * behind them with Holds. The size test has to come first, because At answers 0 for a field
 * outside the record and a missing count would look like an empty array.
 */
#include "shapes/EnhMetafileRecords.h"

#include <cstddef>
#include <cstring>

namespace {

// Offsets and sizes are added and multiplied in this width because the fields are 32-bit:
// 0x40000000 items of 4 bytes would come to 0 in a DWORD and seem to fit.
typedef unsigned long long U64;

// Text output of a few characters with an optional clip (not in the headers).
const DWORD kSmallTextOut = 108;

// A view of one record that owns nothing, so the bytes must outlive it. Offsets count from the
// start of the record, with its type at 0 and its size at 4.
class CRecordReader {
public:
    CRecordReader(const BYTE* p, DWORD nSize) : m_p(p), m_nSize(nSize) {}

    // The DWORD at the offset, 0 when the record does not hold it (the
    // caller has checked the fixed part first).
    DWORD At(size_t offset) const
    {
        DWORD value = 0;
        // The last readable offset is the size less 4: in a 12-byte record offset 8 is read, while
        // 9 gives 0.
        if (offset + 4 <= m_nSize)
            std::memcpy(&value, m_p + offset, 4);
        return value;
    }
    // Whether nCount items of nItemSize bytes from the offset lie in the record.
    bool Holds(U64 offset, U64 nCount, U64 nItemSize) const { return offset + nCount * nItemSize <= m_nSize; }
    const BYTE* Data() const { return m_p; }
    DWORD Size() const { return m_nSize; }

private:
    const BYTE* m_p;
    DWORD m_nSize;
};

// A handle the record creates: slot 0 is the metafile's own.
bool IsNewHandle(DWORD ih, DWORD nHandles) { return ih != 0 && ih < nHandles; }

// A handle the record uses: a stock object (high bit) or a slot of the table.
bool IsUsedHandle(DWORD ih, DWORD nHandles) { return (ih & 0x80000000u) != 0 || ih < nHandles; }

// Region data of cb bytes at the offset: its header and its rectangles.
bool IsSoundRegion(const CRecordReader& r, U64 offset, DWORD cb)
{
    // The bytes must be known to lie in the record, and to be enough for a header, before the
    // header is copied out. A cb of 0 therefore fails here, and callers that allow a missing
    // region test for it themselves.
    if (!r.Holds(offset, cb, 1) || cb < sizeof(RGNDATAHEADER))
        return false;
    RGNDATAHEADER header;
    std::memcpy(&header, r.Data() + offset, sizeof(header));
    // The header takes 32 bytes and a rectangle 16, so a region of 2 rectangles needs a cb of at
    // least 64.
    return sizeof(RGNDATAHEADER) + static_cast<U64>(header.nCount) * sizeof(RECT) <= cb;
}

// A packed bitmap given by its info and bits: both in the record, and bits
// enough for every row the header describes. No bitmap (cbBmi 0) is sound.
bool IsSoundBitmap(const CRecordReader& r, DWORD offBmi, DWORD cbBmi, DWORD offBits, DWORD cbBits)
{
    if (cbBmi == 0)
        return true;
    // Info and bits are separate ranges and may lie anywhere in the record. The info must hold a
    // full BITMAPINFOHEADER, or the copy below would read past it.
    if (!r.Holds(offBmi, cbBmi, 1) || !r.Holds(offBits, cbBits, 1) || cbBmi < sizeof(BITMAPINFOHEADER))
        return false;
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, r.Data() + offBmi, sizeof(bih));
    if (bih.biSize < sizeof(BITMAPINFOHEADER) || bih.biSize > cbBmi || bih.biWidth <= 0 || bih.biHeight == 0 ||
        bih.biPlanes != 1)
        return false;
    const U64 nBits = bih.biBitCount;
    if (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 16 && nBits != 24 && nBits != 32)
        return false;
    // A count of 0 stands for the full table at up to 8 bits per pixel: 8 bits give 256 colours,
    // or 1024 bytes, so with a 40-byte header cbBmi must be at least 1064. Above 8 bits, 0 means
    // no table.
    U64 nColours = bih.biClrUsed;
    if (nColours == 0 && nBits <= 8)
        nColours = 1ull << nBits;
    U64 nTable = nColours * 4;
    // BI_BITFIELDS puts three DWORD colour masks, 12 bytes, into the info, and they are counted on
    // top of the header size and the table.
    if (bih.biCompression == BI_BITFIELDS)
        nTable += 12;
    if (bih.biSize + nTable > cbBmi)
        return false;
    // A negative height marks rows stored from the top down, and only its magnitude counts here.
    // Widening before the negation keeps the lowest LONG from overflowing.
    const U64 nHeight = bih.biHeight < 0 ? -static_cast<long long>(bih.biHeight) : bih.biHeight;
    if (bih.biCompression == BI_RGB || bih.biCompression == BI_BITFIELDS) {
        // Rows are padded to whole DWORDs: 5 pixels of 24 bits are 120 bits, which round up to 4
        // DWORDs or 16 bytes, so 10 rows need 160 bytes. Even the largest width and height at 32
        // bits give a product that fits in 64 bits.
        const U64 nStride = ((static_cast<U64>(bih.biWidth) * nBits + 31) / 32) * 4;
        return nStride * nHeight <= cbBits;
    }
    // Run-length rows have no fixed length, so the image size stated in the header is compared
    // with the bits instead. Such a bitmap must be stored from the bottom up.
    if (bih.biCompression == BI_RLE8 || bih.biCompression == BI_RLE4)
        return bih.biHeight > 0 && bih.biSizeImage <= cbBits;
    // Other compressions, such as embedded JPEG or PNG, are refused.
    return false;
}

// An EMRTEXT at the offset: its characters and spacing within the record.
bool IsSoundText(const CRecordReader& r, U64 offset, U64 nCharSize)
{
    // The offset locates the EMRTEXT itself, while offString and offDx inside it count from the
    // start of the record, not from the structure.
    if (!r.Holds(offset, 1, sizeof(EMRTEXT)))
        return false;
    EMRTEXT text;
    std::memcpy(&text, r.Data() + offset, sizeof(text));
    // Without characters neither offset is looked at, so they may hold anything.
    if (text.nChars == 0)
        return true;
    if (!r.Holds(text.offString, text.nChars, nCharSize))
        return false;
    // ETO_PDY stores a horizontal and a vertical step for each character, 8 bytes instead of 4. An
    // offDx of 0 means that the record carries no spacing.
    const U64 nDx = (text.fOptions & ETO_PDY) ? 8 : 4;
    return text.offDx == 0 || r.Holds(text.offDx, text.nChars, nDx);
}

// Points of polygons, polylines and Bezier chains: a count, then the points.
bool HoldsPoints(const CRecordReader& r, size_t countAt, U64 nPointSize)
{
    // The points must follow their count directly. For a polyline the count is at 24 and the
    // points start at 28, so 3 POINTL need 52 bytes and 3 POINTS need 40.
    return r.Holds(countAt + 4, r.At(countAt), nPointSize);
}

// Several polygons: their count, the total of points, the counts, the points.
bool HoldsPolyPoints(const CRecordReader& r, U64 nPointSize)
{
    // The 16-bit records have the same layout up to the counts, so these offsets serve both kinds
    // and only nPointSize differs.
    const size_t countsAt = offsetof(EMRPOLYPOLYLINE, aPolyCounts);
    const DWORD nPolys = r.At(offsetof(EMRPOLYPOLYLINE, nPolys));
    const DWORD nPoints = r.At(offsetof(EMRPOLYPOLYLINE, cptl));
    // Two polygons with 7 POINTL in total need 32 + 2 * 4 + 7 * 8 = 96 bytes. This test also
    // bounds the loop below to counts that are in the record.
    if (!r.Holds(countsAt, nPolys, 4) || !r.Holds(countsAt + 4ull * nPolys, nPoints, nPointSize))
        return false;
    U64 nTotal = 0;
    for (DWORD i = 0; i < nPolys; ++i)
        nTotal += r.At(countsAt + 4ull * i);
    // The separate counts may not claim more points than the stated total, which is the number
    // measured above. Counts of 3 and 4 pass with a total of 7 and fail with 6.
    return nTotal <= nPoints;
}

// The fixed part of each record the system plays, as far as its fields go.
DWORD MinimumSize(DWORD nType)
{
    // Types with the same layout share a case and are measured by one structure. Where a record
    // ends in an array, the size stops at the array's offset, because the Windows structures
    // declare one element there and sizeof would refuse an empty array. A polyline of no points
    // thus passes at 28 bytes.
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
        // These records carry a single DWORD after type and size, 12 bytes in total, be it a mode,
        // a colour or a handle.
        return sizeof(EMRSETMAPMODE);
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
        // Only the LOGFONTW at the front of elfw is required, so a record that leaves out the
        // names and the rest behind it still passes.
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
        return offsetof(EMREXTCREATEPEN, elp.elpStyleEntry);
    case EMR_CREATECOLORSPACE:
        return sizeof(EMRCREATECOLORSPACE);
    case EMR_CREATECOLORSPACEW:
        return offsetof(EMRCREATECOLORSPACEW, Data);
    case EMR_GRADIENTFILL:
        return offsetof(EMRGRADIENTFILL, Ver);
    case kSmallTextOut:
        // Type and size take 8 bytes, the reference point 8, and the count, options, mode and two
        // scales 4 each. The optional rectangle and the characters come on top and are measured in
        // IsSoundSmallText.
        return 36;
    default:
        // Any other type needs no more than its type and size.
        return 8;
    }
}

bool IsSoundGradient(const CRecordReader& r)
{
    const DWORD nVertices = r.At(offsetof(EMRGRADIENTFILL, nVer));
    const DWORD nShapes = r.At(offsetof(EMRGRADIENTFILL, nTri));
    const ULONG nMode = r.At(offsetof(EMRGRADIENTFILL, ulMode));
    const U64 verticesAt = offsetof(EMRGRADIENTFILL, Ver);
    // A triangle names three vertices and a rectangle two. Any mode other than
    // GRADIENT_FILL_TRIANGLE is measured as rectangles.
    const U64 nCorners = nMode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    if (!r.Holds(verticesAt, nVertices, sizeof(TRIVERTEX)))
        return false;
    // The shapes start right behind the vertices: with 2 vertices of 16 bytes they begin at 36 +
    // 32 = 68, and one rectangle ends at 76.
    const U64 shapesAt = verticesAt + static_cast<U64>(nVertices) * sizeof(TRIVERTEX);
    if (!r.Holds(shapesAt, nShapes, nCorners * 4))
        return false;
    for (U64 i = 0; i < nShapes * nCorners; ++i) {
        // Each corner is an index into the vertex array, so with 4 vertices only 0 to 3 pass. The
        // Holds test above keeps these reads within the record.
        if (r.At(static_cast<size_t>(shapesAt + 4 * i)) >= nVertices)
            return false;
    }
    return true;
}

bool IsSoundSmallText(const CRecordReader& r)
{
    // ptlReference, nChars, fuOptions, iGraphicsMode, exScale, eyScale, then
    // a clip rectangle unless ETO_NO_RECT, then the characters.
    const DWORD nChars = r.At(16);
    const DWORD nOptions = r.At(20);
    // With the rectangle the characters start at 52, without it at 36. Four characters of 2 bytes
    // therefore need 60 bytes with a rectangle, and four of 1 byte need 40 without one.
    const U64 textAt = 36 + ((nOptions & 0x100) ? 0 : sizeof(RECTL));
    return r.Holds(textAt, nChars, (nOptions & 0x200) ? 1 : 2);
}

} // namespace

bool IsSoundEnhMetafileRecord(const BYTE* pRecord, DWORD nSize, DWORD nHandles)
{
    const CRecordReader r(pRecord, nSize);
    const DWORD nType = r.At(0);
    // This must precede the switch, whose cases read fixed fields on the strength of it.
    if (nSize < MinimumSize(nType))
        return false;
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
        // Each point also has a type byte, stored after the whole point array. Adding 1 to the
        // point size covers both arrays: 3 points need 28 + 3 * 9 = 55 bytes.
        return HoldsPoints(r, offsetof(EMRPOLYDRAW, cptl), sizeof(POINTL) + 1);
    case EMR_POLYDRAW16:
        return HoldsPoints(r, offsetof(EMRPOLYDRAW16, cpts), sizeof(POINTS) + 1);
    case EMR_EOF:
        // With no palette entries the offset is not looked at.
        return r.At(offsetof(EMREOF, nPalEntries)) == 0 ||
               r.Holds(r.At(offsetof(EMREOF, offPalEntries)), r.At(offsetof(EMREOF, nPalEntries)), 4);
    case EMR_GDICOMMENT:
        return r.Holds(offsetof(EMRGDICOMMENT, Data), r.At(offsetof(EMRGDICOMMENT, cbData)), 1);
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
    case EMR_SELECTPALETTE:
    case EMR_SETCOLORSPACE:
    case EMR_DELETECOLORSPACE:
        // Offset 8, right after type and size, is where these records keep their handle number.
        return IsUsedHandle(r.At(8), nHandles);
    case EMR_CREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_RESIZEPALETTE:
    case EMR_CREATECOLORSPACE:
        // Resizing a palette is held to the rule for new handles too, so a stock object or slot 0
        // is refused there.
        return IsNewHandle(r.At(8), nHandles);
    case EMR_CREATECOLORSPACEW:
        return IsNewHandle(r.At(8), nHandles) &&
               r.Holds(offsetof(EMRCREATECOLORSPACEW, Data), r.At(offsetof(EMRCREATECOLORSPACEW, cbData)), 1);
    case EMR_CREATEPALETTE: {
        // The count is a WORD with palette bytes behind it, so At, which reads four bytes, would
        // mix those in. MinimumSize has already ensured that the field is present.
        WORD nEntries;
        std::memcpy(&nEntries, pRecord + offsetof(EMRCREATEPALETTE, lgpl.palNumEntries), 2);
        return IsNewHandle(r.At(8), nHandles) && r.Holds(offsetof(EMRCREATEPALETTE, lgpl.palPalEntry), nEntries, 4);
    }
    case EMR_SETPALETTEENTRIES:
        return IsUsedHandle(r.At(8), nHandles) &&
               r.Holds(offsetof(EMRSETPALETTEENTRIES, aPalEntries), r.At(offsetof(EMRSETPALETTEENTRIES, cEntries)), 4);
    case EMR_FILLRGN:
    case EMR_FRAMERGN:
        // Both records keep the region size and the brush at the same offsets, but a frame record
        // has its stroke size before the region data, so only the data offset depends on the type.
        return IsUsedHandle(r.At(offsetof(EMRFILLRGN, ihBrush)), nHandles) &&
               IsSoundRegion(r, nType == EMR_FILLRGN ? offsetof(EMRFILLRGN, RgnData) : offsetof(EMRFRAMERGN, RgnData),
                             r.At(offsetof(EMRFILLRGN, cbRgnData)));
    case EMR_INVERTRGN:
    case EMR_PAINTRGN:
        return IsSoundRegion(r, offsetof(EMRINVERTRGN, RgnData), r.At(offsetof(EMRINVERTRGN, cbRgnData)));
    case EMR_EXTSELECTCLIPRGN: {
        const DWORD cb = r.At(offsetof(EMREXTSELECTCLIPRGN, cbRgnData));
        // A clip record may come without a region; the fill, frame, invert and paint records above
        // may not.
        return cb == 0 || IsSoundRegion(r, offsetof(EMREXTSELECTCLIPRGN, RgnData), cb);
    }
    case EMR_BITBLT:
        return IsSoundBitmap(r, r.At(offsetof(EMRBITBLT, offBmiSrc)), r.At(offsetof(EMRBITBLT, cbBmiSrc)),
                             r.At(offsetof(EMRBITBLT, offBitsSrc)), r.At(offsetof(EMRBITBLT, cbBitsSrc)));
    case EMR_STRETCHBLT:
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT:
        // The three types agree in layout up to the source bitmap fields, so the EMRSTRETCHBLT
        // offsets hold for each of them.
        return IsSoundBitmap(r, r.At(offsetof(EMRSTRETCHBLT, offBmiSrc)), r.At(offsetof(EMRSTRETCHBLT, cbBmiSrc)),
                             r.At(offsetof(EMRSTRETCHBLT, offBitsSrc)), r.At(offsetof(EMRSTRETCHBLT, cbBitsSrc)));
    case EMR_MASKBLT:
        // Source and mask are checked independently, and either may be absent with an info size of
        // 0.
        return IsSoundBitmap(r, r.At(offsetof(EMRMASKBLT, offBmiSrc)), r.At(offsetof(EMRMASKBLT, cbBmiSrc)),
                             r.At(offsetof(EMRMASKBLT, offBitsSrc)), r.At(offsetof(EMRMASKBLT, cbBitsSrc))) &&
               IsSoundBitmap(r, r.At(offsetof(EMRMASKBLT, offBmiMask)), r.At(offsetof(EMRMASKBLT, cbBmiMask)),
                             r.At(offsetof(EMRMASKBLT, offBitsMask)), r.At(offsetof(EMRMASKBLT, cbBitsMask)));
    case EMR_PLGBLT:
        return IsSoundBitmap(r, r.At(offsetof(EMRPLGBLT, offBmiSrc)), r.At(offsetof(EMRPLGBLT, cbBmiSrc)),
                             r.At(offsetof(EMRPLGBLT, offBitsSrc)), r.At(offsetof(EMRPLGBLT, cbBitsSrc))) &&
               IsSoundBitmap(r, r.At(offsetof(EMRPLGBLT, offBmiMask)), r.At(offsetof(EMRPLGBLT, cbBmiMask)),
                             r.At(offsetof(EMRPLGBLT, offBitsMask)), r.At(offsetof(EMRPLGBLT, cbBitsMask)));
    case EMR_SETDIBITSTODEVICE:
        return IsSoundBitmap(
            r, r.At(offsetof(EMRSETDIBITSTODEVICE, offBmiSrc)), r.At(offsetof(EMRSETDIBITSTODEVICE, cbBmiSrc)),
            r.At(offsetof(EMRSETDIBITSTODEVICE, offBitsSrc)), r.At(offsetof(EMRSETDIBITSTODEVICE, cbBitsSrc)));
    case EMR_STRETCHDIBITS:
        return IsSoundBitmap(r, r.At(offsetof(EMRSTRETCHDIBITS, offBmiSrc)), r.At(offsetof(EMRSTRETCHDIBITS, cbBmiSrc)),
                             r.At(offsetof(EMRSTRETCHDIBITS, offBitsSrc)), r.At(offsetof(EMRSTRETCHDIBITS, cbBitsSrc)));
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
        // The two brush records share one layout, so the offsets of the monochrome one serve both.
        return IsNewHandle(r.At(8), nHandles) &&
               IsSoundBitmap(r, r.At(offsetof(EMRCREATEMONOBRUSH, offBmi)), r.At(offsetof(EMRCREATEMONOBRUSH, cbBmi)),
                             r.At(offsetof(EMRCREATEMONOBRUSH, offBits)), r.At(offsetof(EMRCREATEMONOBRUSH, cbBits)));
    case EMR_EXTCREATEPEN:
        // A pen brings a handle, a list of DWORD style entries and possibly a pattern bitmap, and
        // each part has to pass.
        return IsNewHandle(r.At(8), nHandles) &&
               r.Holds(offsetof(EMREXTCREATEPEN, elp.elpStyleEntry), r.At(offsetof(EMREXTCREATEPEN, elp.elpNumEntries)),
                       4) &&
               IsSoundBitmap(r, r.At(offsetof(EMREXTCREATEPEN, offBmi)), r.At(offsetof(EMREXTCREATEPEN, cbBmi)),
                             r.At(offsetof(EMREXTCREATEPEN, offBits)), r.At(offsetof(EMREXTCREATEPEN, cbBits)));
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        return IsSoundText(r, offsetof(EMREXTTEXTOUTW, emrtext), nType == EMR_EXTTEXTOUTW ? 2 : 1);
    case EMR_POLYTEXTOUTA:
    case EMR_POLYTEXTOUTW: {
        const DWORD nStrings = r.At(offsetof(EMRPOLYTEXTOUTW, cStrings));
        // The array of EMRTEXT must fit first, which also limits the number of rounds below. Each
        // string then passes the same test as a single text record.
        if (!r.Holds(offsetof(EMRPOLYTEXTOUTW, aemrtext), nStrings, sizeof(EMRTEXT)))
            return false;
        for (DWORD i = 0; i < nStrings; ++i) {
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
    default:
        // Types without a case have passed the size test and are accepted, unknown ones included.
        return true;
    }
}
