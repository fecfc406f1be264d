// Little-endian fields of picture files and records, read from bytes.
#pragma once

#include <windows.h>

inline WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

inline DWORD Le32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24; }
