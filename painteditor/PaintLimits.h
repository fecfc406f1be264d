// The largest picture the editor makes: a size typed into a dialog or read
// from a clipboard bitmap is checked against these before any pixel memory
// is sized from it.
#pragma once

#include <windows.h>

constexpr int kPaintMaxSide = 10000;
constexpr unsigned long long kPaintMaxBytes = 160ull * 1024 * 1024;

// Width and height within 1..kPaintMaxSide and the pixel memory of that
// depth within kPaintMaxBytes.
BOOL PaintSizeAllowed(int nWidth, int nHeight, int nBitsPerPixel);
