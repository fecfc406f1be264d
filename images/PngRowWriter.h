// CPngRowWriter: a true-colour PNG file written a row at a time, top row
// first, with the very bytes that the PNG writer of a 24-bit CRasterImage
// gives. A picture drawn a band of rows at a time goes to the file without
// ever being held whole.
#pragma once

#include <windows.h>

#include <memory>

class CPngRowWriter {
public:
    CPngRowWriter();
    // A writer that is not closed leaves its file incomplete.
    ~CPngRowWriter();
    CPngRowWriter(const CPngRowWriter&) = delete;
    CPngRowWriter& operator=(const CPngRowWriter&) = delete;

    // Creates the file and writes the header of a width x height picture;
    // the image data is deflated on nWorkers threads at most, 0 for as many
    // as the process has processors.
    BOOL Open(const char* path, LONG width, LONG height, int nWorkers = 0);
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
