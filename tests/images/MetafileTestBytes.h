// Metafile bytes for the tests of the metafile check and of everything that
// plays metafiles: a small picture recorded by the system, and the same
// with records put in or header fields changed.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "images/EnhMetafileRecords.h"

// The system's bytes of the metafile.
inline std::vector<BYTE> MetafileBytesOf(HENHMETAFILE hMetafile)
{
    std::vector<BYTE> bytes(::GetEnhMetaFileBits(hMetafile, 0, nullptr));
    if (!bytes.empty())
        ::GetEnhMetaFileBits(hMetafile, static_cast<UINT>(bytes.size()), bytes.data());
    return bytes;
}

// A picture of 91 x 91 logical units: a red square at (60, 60)-(90, 90) on
// nothing, drawn with a stock pen and a brush of its own, which it deletes.
inline std::vector<BYTE> MakeRedSquareBytes()
{
    HDC hdc = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    HBRUSH hRed = ::CreateSolidBrush(RGB(255, 0, 0));
    ::SelectObject(hdc, ::GetStockObject(NULL_PEN));
    ::SelectObject(hdc, hRed);
    ::Rectangle(hdc, 0, 0, 1, 1);
    ::Rectangle(hdc, 60, 60, 91, 91);
    ::SelectObject(hdc, ::GetStockObject(WHITE_BRUSH));
    ::DeleteObject(hRed); // its table slot, 1, is free for the records put in
    HENHMETAFILE hMetafile = ::CloseEnhMetaFile(hdc);
    std::vector<BYTE> bytes = MetafileBytesOf(hMetafile);
    ::DeleteEnhMetaFile(hMetafile);
    return bytes;
}

// The picture with records put before its end-of-file record, each record's
// size field filled in, and the header's handle count raised to nHandles
// when that is larger.
inline std::vector<BYTE> WithRecords(std::vector<BYTE> bytes, const std::vector<std::vector<DWORD>>& records,
                                     WORD nHandles = 0)
{
    for (std::vector<DWORD> record : records) {
        record[1] = static_cast<DWORD>(record.size() * 4);
        const BYTE* pRecord = reinterpret_cast<const BYTE*>(record.data());
        bytes.insert(bytes.end() - sizeof(EMREOF), pRecord, pRecord + record[1]);
    }
    ENHMETAHEADER* pHeader = reinterpret_cast<ENHMETAHEADER*>(bytes.data());
    pHeader->nBytes = static_cast<DWORD>(bytes.size());
    pHeader->nRecords += static_cast<DWORD>(records.size());
    if (pHeader->nHandles < nHandles)
        pHeader->nHandles = nHandles;
    return bytes;
}

inline std::vector<BYTE> WithRecord(std::vector<BYTE> bytes, std::vector<DWORD> record)
{
    return WithRecords(std::move(bytes), {std::move(record)});
}

// A float's bits, for the records that hold floats.
inline DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// The record that makes a font in table slot ih of the given height, the
// face's name left empty (the system's default face).
inline std::vector<DWORD> FontRecord(DWORD ih, LONG nHeight)
{
    std::vector<DWORD> record(3 + (sizeof(EXTLOGFONTW) + 3) / 4, 0);
    record[0] = EMR_EXTCREATEFONTINDIRECTW;
    record[2] = ih;
    record[3] = static_cast<DWORD>(nHeight);
    return record;
}

// A text record writing the two characters "MW" at (x, y).
inline std::vector<DWORD> TextRecord(LONG x, LONG y)
{
    return {EMR_EXTTEXTOUTW,
            0,
            0,
            0,
            0,
            0,
            GM_COMPATIBLE,
            FloatBits(1),
            FloatBits(1),
            static_cast<DWORD>(x),
            static_cast<DWORD>(y),
            2,
            76,
            0,
            0,
            0,
            0,
            0,
            0,
            'M' | ('W' << 16)};
}

inline void WriteBytesFile(const char* pszName, const std::vector<BYTE>& bytes)
{
    FILE* f = std::fopen(pszName, "wb");
    if (f == nullptr)
        return;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A record of the type reaching from near the square's corner to eight
// million units out, far inside the metafile range: a polyline of two
// points, a line from the current position, or a rectangle.
inline std::vector<DWORD> FarLine(DWORD nType)
{
    const DWORD kFar = 8u << 20;
    if (nType == EMR_POLYLINE)
        return {EMR_POLYLINE, 0, 0, 0, kFar, kFar, 2, 0, 0, kFar, kFar};
    if (nType == EMR_LINETO)
        return {EMR_LINETO, 0, kFar, kFar};
    return {nType, 0, 0, 0, kFar, kFar};
}

// Pictures that pass the check but whose last records the bounded player
// leaves out: each puts, after the red square, records whose values lie at
// the ends of the metafile range or that a transform makes large on the
// device, or a record the system's player could take wrongly.
struct NamedPicture {
    const char* pszWhat;
    std::vector<BYTE> bytes;
};

inline std::vector<NamedPicture> PicturesWithRecordsLeftOut()
{
    const std::vector<BYTE> square = MakeRedSquareBytes();
    const DWORD k = static_cast<DWORD>(kMaxMetafileCoordinate);
    const DWORD minusK = static_cast<DWORD>(-kMaxMetafileCoordinate);
    const DWORD kBlue = RGB(0, 0, 255);
    const std::vector<DWORD> select = {EMR_SELECTOBJECT, 0, 1};
    const std::vector<DWORD> ellipse = {EMR_ELLIPSE, 0, 0, 0, 100, 100};
    return {
        {"font of the range's height",
         WithRecords(square, {FontRecord(1, -kMaxMetafileCoordinate), select, TextRecord(0, 0)}, 2)},
        {"font tall on the device", WithRecords(square, {FontRecord(1, -20000), select, TextRecord(0, 0)}, 2)},
        {"pen of the range's width",
         WithRecords(
             square,
             {{EMR_CREATEPEN, 0, 1, PS_SOLID, k, 0, kBlue}, select, {EMR_POLYLINE, 0, 0, 0, 0, 0, 2, 0, 0, 10, 0}}, 2)},
        {"geometric pen of the range's width",
         WithRecords(
             square,
             {{EMR_EXTCREATEPEN, 0, 1, 0, 0, 0, 0, PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND, k, BS_SOLID, kBlue, 0, 0},
              select,
              {EMR_ARC, 0, 0, 0, 100, 100, 100, 50, 0, 50}},
             2)},
        {"chord over the whole range", WithRecord(square, {EMR_CHORD, 0, minusK, minusK, k, k, k, 0, minusK, 5})},
        {"world transform scaling by the range",
         WithRecords(square,
                     {{EMR_SETWORLDTRANSFORM, 0, FloatBits(float(k)), 0, 0, FloatBits(float(k)), 0, 0}, ellipse})},
        {"viewport the range's size over a window of one", WithRecords(square, {{EMR_SETMAPMODE, 0, MM_ANISOTROPIC},
                                                                                {EMR_SETWINDOWEXTEX, 0, 1, 1},
                                                                                {EMR_SETVIEWPORTEXTEX, 0, k, k},
                                                                                ellipse})},
        {"stock palette selected", WithRecord(square, {EMR_SELECTPALETTE, 0, 0x80000000 | DEFAULT_PALETTE})},
        // Within the range, but millions of pixels long on the device: the
        // system walks a dashed line dash by dash, and widens a wide line or
        // turns a rectangle into a region over every row it spans.
        {"dashed line far out",
         WithRecords(square, {{EMR_CREATEPEN, 0, 1, PS_DASH, 1, 0, kBlue}, select, FarLine(EMR_POLYLINE)}, 2)},
        {"wide line far out",
         WithRecords(square, {{EMR_CREATEPEN, 0, 1, PS_SOLID, 200, 0, kBlue}, select, FarLine(EMR_LINETO)}, 2)},
        {"rectangle far out, turned",
         WithRecords(square, {{EMR_SETWORLDTRANSFORM, 0, FloatBits(0.866f), FloatBits(0.5f), FloatBits(-0.5f),
                               FloatBits(0.866f), 0, 0},
                              FarLine(EMR_RECTANGLE)})},
    };
}
