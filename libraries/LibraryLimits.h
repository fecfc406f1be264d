// Bounds on what a library file may ask for. A file comes from anywhere:
// every count and length read from one is held to the bytes that are really
// there before anything is allocated for it; no other limit refuses a file
// the program could have written.
#pragma once

#include <windows.h>

namespace LibraryLimits {
// The block compressor turns p packed bytes into at most 10 p raw bytes; a
// raw length above this multiple of the bytes left cannot be unpacked from
// them. A whole library may unpack to this multiple of the file's length
// plus a fixed allowance, so that records sharing one large part cannot
// multiply it without end (a file the program writes shares no part).
constexpr ULONGLONG kUnpackFactor = 16;
constexpr ULONGLONG kUnpackAllowance = 16ull * 1024 * 1024;
} // namespace LibraryLimits
