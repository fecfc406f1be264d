// The PCX reader of CRasterImage: run-length coded rows of one packed plane
// (1, 2, 4 or 8 bits), of up to four 1-bit planes, or of three 8-bit planes.
#include "images/RasterImage.h"

#include "images/PictureLimits.h"
#include "images/PictureStream.h"

#include <cstring>
#include <vector>

namespace {

const char kCantRead[] = "Can't read PCX image";
const char kNotPcx[] = "Error: Not a PCX file";
const char kEncoding[] = "PCX file has unknown encoding scheme";
const char kManyPlanes[] = "Can't handle image with more than 4 planes";
const char kBitsPlanes[] = "Can't handle bits per pixel image with planes.";
const char kRepeatSpans[] = "repeat count spans end of image";
const char kCorruptedPcx[] = "corrupted PCX";
const char kSignature[] = "bad color map signature";
const char kMoreBits[] = "Can't handle more than 1 bit per pixel";
const char kMorePlanes[] = "Can't handle more than 4 planes";

const BYTE kManufacturer = 10;
const BYTE kRunLength = 1;
const BYTE kPaletteMark = 12;
// A run takes two bytes for up to 63, and a picture row holds at most twice
// the bits of a file line (2-bit pixels are widened to 4).
const unsigned long long kPcxBestRatio = 63;

// The depth of the picture for a file's bits per pixel of one plane and its
// plane count.
WORD DepthFor(int bits, int planes)
{
    if (bits == 1) {
        if (planes == 1 || planes == 2)
            return 1;
        if (planes == 3)
            return 24;
        if (planes == 4)
            return 4;
        if (planes > 4)
            throw CPictureError{kManyPlanes};
    } else if (bits == 2 || bits == 4 || bits == 8) {
        if (planes == 1)
            return static_cast<WORD>(bits);
        if (planes == 3)
            return 24;
    }
    throw CPictureError{kBitsPlanes};
}

// Next byte of the coded data; the end of the file is damage.
BYTE NextByte(FILE* file)
{
    const int b = std::getc(file);
    if (b == EOF)
        throw CPictureError{kCorruptedPcx};
    return static_cast<BYTE>(b);
}

} // namespace

BOOL CRasterImage::ReadPcx(FILE* file)
{
    if (!file)
        return FALSE;
    try {
        CPictureStream in(file);
        BYTE h[128];
        in.Read(h, sizeof h, kCantRead);
        if (h[0] != kManufacturer)
            throw CPictureError{kNotPcx};
        if (h[2] != kRunLength)
            throw CPictureError{kEncoding};
        const int bits = h[3];
        const auto word = [&](int at) { return static_cast<int>(h[at] | (h[at + 1] << 8)); };
        const LONG width = word(8) - word(4) + 1;
        const LONG height = word(10) - word(6) + 1;
        const int planes = h[65];
        const size_t lineBytes = static_cast<size_t>(word(66));
        const WORD depth = DepthFor(bits, planes);

        // A run of up to 63 bytes takes two bytes of the file: a file too
        // short for the rows is refused before they get memory.
        // Nor may the picture be larger than such rows make it: lines shorter
        // than the picture's rows leave the rest of each row 0, and a file of
        // empty lines would otherwise make a picture of any size.
        const size_t fileLine = lineBytes * planes;
        const unsigned long long total = static_cast<unsigned long long>(fileLine) * (height > 0 ? height : 0);
        const unsigned long long pictureBytes =
            width > 0 && height > 0 ? (static_cast<unsigned long long>(width) * depth + 31) / 32 * 4 * height : 0;
        if (total > 32ull * in.Remaining() || !PlausiblePicture(pictureBytes, in.Remaining(), kPcxBestRatio) ||
            !Create(width, height, depth, settings.type))
            throw CPictureError{kCorruptedPcx};

        std::vector<BYTE> data(static_cast<size_t>(total));
        for (size_t at = 0; at < data.size();) {
            const BYTE b = NextByte(file);
            if (b < 0xC0) {
                data[at++] = b;
                continue;
            }
            const size_t count = b & 0x3F;
            const BYTE value = NextByte(file);
            if (count > data.size() - at)
                throw CPictureError{kRepeatSpans};
            std::memset(&data[at], value, count);
            at += count;
        }

        for (int i = 0; i < 16; ++i)
            SetPaletteColor(static_cast<BYTE>(i), h[16 + 3 * i], h[17 + 3 * i], h[18 + 3 * i]);
        if (bits == 8 && planes == 1) {
            if (NextByte(file) != kPaletteMark)
                throw CPictureError{kSignature};
            BYTE table[768];
            for (BYTE& b : table)
                b = NextByte(file);
            for (int i = 0; i < 256; ++i)
                SetPaletteColor(static_cast<BYTE>(i), table[3 * i], table[3 * i + 1], table[3 * i + 2]);
        } else if (bits == 1 && planes == 1) {
            SetPaletteColor(0, 0, 0, 0);
            SetPaletteColor(1, 255, 255, 255);
        }

        // Pixels beyond the bytes a line holds stay 0.
        for (LONG y = 0; y < height; ++y) {
            const BYTE* line = data.data() + static_cast<size_t>(y) * fileLine;
            const LONG py = height - 1 - y;
            if (bits == 8 && planes == 3) {
                BYTE* row = GetBits(py);
                for (LONG x = 0; x < width && static_cast<size_t>(x) < lineBytes; ++x) {
                    row[3 * x] = line[2 * lineBytes + x];
                    row[3 * x + 1] = line[lineBytes + x];
                    row[3 * x + 2] = line[x];
                }
            } else if (planes == 1) {
                const int mask = (1 << bits) - 1;
                for (LONG x = 0; x < width; ++x) {
                    const size_t bit = static_cast<size_t>(x) * bits;
                    if (bit / 8 >= lineBytes)
                        break;
                    const int shift = 8 - bits - static_cast<int>(bit % 8);
                    SetPixelIndex(x, py, static_cast<BYTE>((line[bit / 8] >> shift) & mask));
                }
            } else {
                if (bits > 1)
                    throw CPictureError{kMoreBits};
                if (planes > 4)
                    throw CPictureError{kMorePlanes};
                for (LONG x = 0; x < width && static_cast<size_t>(x / 8) < lineBytes; ++x) {
                    BYTE index = 0;
                    for (int p = 0; p < planes; ++p)
                        index |= static_cast<BYTE>(((line[p * lineBytes + x / 8] >> (7 - x % 8)) & 1) << p);
                    SetPixelIndex(x, py, index);
                }
            }
        }
        return TRUE;
    } catch (const CPictureError& e) {
        SetLastError(e.text);
        return FALSE;
    }
}
