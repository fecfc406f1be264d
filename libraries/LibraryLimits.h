// Bounds on what a library file or a library item's memory form may ask for.
// A file comes from anywhere: every count and length read from one is held
// to these and to the bytes that are really there before anything is
// allocated for it.
#pragma once

#include <windows.h>

namespace LibraryLimits {
// Items of one library (the directory's record count, header item included).
constexpr DWORD kMaxRecords = 100000;
// Data blocks of one item.
constexpr DWORD kMaxBlocks = 256;
// Raw bytes of one data block or icon part.
constexpr DWORD kMaxBlockBytes = 64u * 1024 * 1024;
// Characters of a name, description or format name.
constexpr DWORD kMaxTextLength = 1024u * 1024;
// Raw bytes a whole library may unpack to: a multiple of the file's length
// (what packing can gain) plus a fixed allowance, so that records sharing one
// large part cannot multiply it without end.
constexpr ULONGLONG kUnpackFactor = 16;
constexpr ULONGLONG kUnpackAllowance = 16ull * 1024 * 1024;
} // namespace LibraryLimits
