// CPngStreamWriter: the PNG file of a true-colour picture, written a row at
// a time into a file already open: the signature, the header, the rows
// "up"-filtered and deflated on several threads (CParallelDeflate) in image
// data chunks of a fixed size, and the end. Both the writer of a picture
// held whole and the one of a picture drawn in bands go this way, so their
// files are the same bytes, whatever the threads.
#pragma once

#include <windows.h>

#include <cstdio>
#include <memory>

class CPngStreamWriter {
public:
    CPngStreamWriter();
    ~CPngStreamWriter();
    CPngStreamWriter(const CPngStreamWriter&) = delete;
    CPngStreamWriter& operator=(const CPngStreamWriter&) = delete;

    // Writes the signature and header of a width x height picture, with an
    // alpha channel or without, to the file (left open), and starts the
    // image data on nWorkers threads at most (1 for the caller's own).
    bool Begin(FILE* file, LONG width, LONG height, bool withAlpha, int nWorkers);
    // The next row, the top one first: blue, green and red bytes a pixel,
    // or red, green, blue and alpha with alpha. False once every row is
    // written, or after any failure.
    bool WriteRow(const BYTE* row);
    // Ends the image data and the file: true when every row went in and
    // nothing failed.
    bool End();

private:
    struct SState;
    std::unique_ptr<SState> m;
};
