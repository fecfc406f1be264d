// CJpegRowWriter: a true-colour JPEG file written a row at a time, top row
// first, with the very bytes that the JPEG writer of a 24-bit CRasterImage
// gives for the same quality and smoothing.
#pragma once

#include <windows.h>

#include <memory>

class CJpegRowWriter {
public:
    CJpegRowWriter();
    // A writer that is not closed leaves its file incomplete.
    ~CJpegRowWriter();
    CJpegRowWriter(const CJpegRowWriter&) = delete;
    CJpegRowWriter& operator=(const CJpegRowWriter&) = delete;

    // Creates the file and starts a width x height picture.
    BOOL Open(const char* path, LONG width, LONG height, BYTE quality, BYTE smoothing);
    // The next row: width pixels of blue, green and red bytes. FALSE once
    // every row is written, or after any failure.
    BOOL WriteRow(const BYTE* row);
    // Ends and closes the file: TRUE when every row went in and nothing
    // failed, the file closing included.
    BOOL Close();

private:
    struct SState;
    std::unique_ptr<SState> m;
};
