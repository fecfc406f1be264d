// CTiffRowWriter: a true-colour TIFF file written a row at a time, top row
// first, with the very bytes that the TIFF writer of a 24-bit CRasterImage
// gives (JPEG coded, at the picture writer's default quality).
#pragma once

#include <windows.h>

#include <memory>

class CTiffRowWriter {
public:
    CTiffRowWriter();
    // A writer that is not closed leaves its file incomplete.
    ~CTiffRowWriter();
    CTiffRowWriter(const CTiffRowWriter&) = delete;
    CTiffRowWriter& operator=(const CTiffRowWriter&) = delete;

    // Creates the file and sets out a width x height picture at the
    // resolution given.
    BOOL Open(const char* path, LONG width, LONG height, LONG dpiX, LONG dpiY);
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
