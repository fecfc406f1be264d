// Helpers of the picture tests: whole files and archives as bytes, the pixel dumps
// (<name>.rgb: width, height, RGB top row first) that the fixture maker and
// the oracle exchange with the tests.
#pragma once

#include "framework/Archive.h"
#include "framework/MemFile.h"
#include "images/RasterImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

using Bytes = std::vector<unsigned char>;

inline Bytes ReadBytes(const std::string& path)
{
    Bytes data;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            data.insert(data.end(), buf, buf + n);
        std::fclose(f);
    }
    return data;
}

inline bool WriteBytes(const std::string& path, const Bytes& data)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // An empty vector may have no buffer at all: fwrite must not see it.
    const bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

// Little-endian fields written into bytes, for spoiling headers.
inline void Put16(Bytes& b, size_t at, unsigned v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

inline void Put32(Bytes& b, size_t at, unsigned long v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

struct PixelDump {
    unsigned width = 0, height = 0;
    Bytes rgb; // top row first
};

inline PixelDump ReadDump(const std::string& path)
{
    PixelDump d;
    const Bytes b = ReadBytes(path);
    if (b.size() < 8)
        return d;
    d.width = b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24;
    d.height = b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24;
    d.rgb.assign(b.begin() + 8, b.end());
    return d;
}

// The image's pixels as a dump, top row first.
inline PixelDump DumpOf(const CRasterImage& image)
{
    PixelDump d;
    d.width = image.GetWidth();
    d.height = image.GetHeight();
    for (LONG y = image.GetHeight() - 1; y >= 0; --y)
        for (LONG x = 0; x < image.GetWidth(); ++x) {
            const RGBQUAD c = image.GetPixelColor(x, y);
            d.rgb.push_back(c.rgbRed);
            d.rgb.push_back(c.rgbGreen);
            d.rgb.push_back(c.rgbBlue);
        }
    return d;
}

// The image's palette indices, top row first.
inline std::vector<int> IndicesOf(const CRasterImage& image)
{
    std::vector<int> v;
    for (LONG y = image.GetHeight() - 1; y >= 0; --y)
        for (LONG x = 0; x < image.GetWidth(); ++x)
            v.push_back(image.GetPixelIndex(x, y));
    return v;
}

inline bool WriteDump(const std::string& path, const PixelDump& d)
{
    Bytes b(8);
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<unsigned char>(d.width >> (8 * i));
        b[4 + i] = static_cast<unsigned char>(d.height >> (8 * i));
    }
    b.insert(b.end(), d.rgb.begin(), d.rgb.end());
    return WriteBytes(path, b);
}

// Largest difference of one channel between two dumps of the same size;
// 256 when the sizes differ.
inline int WorstDifference(const PixelDump& a, const PixelDump& b)
{
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size())
        return 256;
    int worst = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        worst = std::max(worst, std::abs(int(a.rgb[i]) - int(b.rgb[i])));
    return worst;
}

// Decodes bytes as a picture of the given type through a scratch file.
inline BOOL DecodeBytes(CRasterImage& image, const Bytes& data, DWORD type, const char* scratch = "scratch.bin")
{
    if (!WriteBytes(scratch, data))
        return FALSE;
    FILE* f = std::fopen(scratch, "rb");
    const BOOL ok = image.Decode(f, type);
    if (f)
        std::fclose(f);
    return ok;
}

// One resource of a module made for a test.
struct TestResource {
    LPCSTR type;
    WORD id;
    Bytes data;
};

// A copy of the test program under the given file name with the resources
// put in, loaded as data; null when it cannot be made. The caller frees it.
inline HMODULE MakeResourceModule(const char* name, const std::vector<TestResource>& resources)
{
    char self[MAX_PATH], copy[MAX_PATH];
    if (!GetModuleFileNameA(nullptr, self, MAX_PATH) || !GetFullPathNameA(name, MAX_PATH, copy, nullptr) ||
        !CopyFileA(self, copy, FALSE))
        return nullptr;
    HANDLE update = BeginUpdateResourceA(copy, TRUE);
    if (!update)
        return nullptr;
    bool ok = true;
    for (const TestResource& r : resources)
        ok = ok && UpdateResourceA(update, r.type, MAKEINTRESOURCEA(r.id), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                   const_cast<unsigned char*>(r.data.data()), static_cast<DWORD>(r.data.size()));
    if (!EndUpdateResourceA(update, !ok) || !ok)
        return nullptr;
    return LoadLibraryExA(copy, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// What the writer puts into a new archive.
inline Bytes Stored(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    Bytes out(file.GetLength());
    file.SeekToBegin();
    file.Read(out.data(), static_cast<UINT>(out.size()));
    return out;
}

// A copy of a file with a few bytes within its first `span` changed at
// random; `seed` moves on, so a test makes a fixed sequence of copies.
inline Bytes SpoiltCopy(const Bytes& whole, size_t span, unsigned long& seed)
{
    auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 8; };
    Bytes b = whole;
    for (unsigned n = 1 + next() % 4; n > 0; --n)
        b[next() % span] = static_cast<unsigned char>(next());
    return b;
}

// What a reader must leave behind: a whole picture, or none when it failed.
inline bool WholeOrEmpty(const CRasterImage& image, BOOL decoded)
{
    return decoded ? image.IsValid() && image.GetWidth() > 0 && image.GetHeight() > 0 : !image.IsValid();
}
