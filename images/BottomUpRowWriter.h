// CBottomUpRowWriter: a true-colour BMP or TGA file written a row at a time,
// bottom row first, as both formats store them, with the very bytes that
// the writer of a 24-bit CRasterImage gives. A picture drawn a band of rows
// at a time, the bands from the bottom up, goes to the file without ever
// being held whole.
#pragma once

#include <windows.h>

#include <cstdio>
#include <vector>

class CBottomUpRowWriter {
public:
    CBottomUpRowWriter() = default;
    // A writer that is not closed leaves its file incomplete.
    ~CBottomUpRowWriter();
    CBottomUpRowWriter(const CBottomUpRowWriter&) = delete;
    CBottomUpRowWriter& operator=(const CBottomUpRowWriter&) = delete;

    // Whether the raster type (RIT_...) is one this writer writes.
    static bool Writes(int type);
    // Creates the file and writes the header of a width x height picture
    // of the type, at the resolution given (BMP only stores it).
    BOOL Open(const char* path, int type, LONG width, LONG height, LONG dpiX, LONG dpiY);
    // The next row up: width pixels of blue, green and red bytes. FALSE once
    // every row is written, or after any failure.
    BOOL WriteRow(const BYTE* row);
    // Closes the file: TRUE when every row went in and nothing failed.
    BOOL Close();

private:
    FILE* m_file = nullptr;
    LONG m_nWidth = 0, m_nRowsLeft = 0;
    // BMP rows end on a four-byte boundary; the filler bytes are zero.
    std::vector<BYTE> m_filler;
    bool m_bFailed = false;
};
