// Little-endian 32-bit values read from and written into byte buffers (file
// layouts the tests build or check by hand). Reading past the end throws.
#pragma once

#include <windows.h>
#include <cstring>
#include <vector>

inline void PutDword(std::vector<BYTE>& bytes, size_t at, DWORD value)
{
    std::memcpy(&bytes.at(at + 3) - 3, &value, 4);
}

inline DWORD DwordAt(const std::vector<BYTE>& bytes, size_t at)
{
    DWORD value = 0;
    std::memcpy(&value, &bytes.at(at + 3) - 3, 4);
    return value;
}
