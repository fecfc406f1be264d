// How the PNG writer packs true-colour pictures: the row filter, the
// compression level and strategy and the pieces the rows are deflated in,
// kept here so that the benchmarks measure the libraries alone with the very
// settings the program ships.
#pragma once

#include <png.h>
#include <zlib.h>

// An exported diagram is mostly flat colour. The "up" filter at the
// library's default level, with zlib's default strategy in place of the one
// the library picks for filtered rows, wrote a 4000 x 3000 diagram 5 % larger
// than the library's own choice of filter per row in 30 % less time, and a
// photograph-like picture 6 % smaller. The fastest level wrote diagrams
// twice as large as other diagram programs write them.
const int kPngTrueColourFilters = PNG_FILTER_UP;
const int kPngTrueColourLevel = 6;
const int kPngTrueColourStrategy = Z_DEFAULT_STRATEGY;

// Sets the filter, level and strategy on a libpng write structure.
inline void SetPngTrueColourPacking(png_structp png)
{
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngTrueColourFilters);
    png_set_compression_level(png, kPngTrueColourLevel);
    png_set_compression_strategy(png, kPngTrueColourStrategy);
}

// The filtered rows are deflated in pieces of whole rows of about this many
// bytes, each on a thread of its own, by the program's own piece encoder
// (CDeflateEncoder) at that level and strategy. Each piece ends and starts a
// block: with zlib's deflate, pieces of two megabytes made the
// 10,000-component diagram's image data 0.5 % larger than one stream, of one
// megabyte 1.3 %. The size is the
// file's, never the band's or the threads', so that the bytes are the same
// whatever they are.
const size_t kPngPieceBytes = 2u << 20;
// The image data chunks' size.
const size_t kPngChunkBytes = 65536;
