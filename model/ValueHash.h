// The hash of a property value's fields (FNV-1a over their bytes), for the
// property pool's table: values that IsEqual calls equal must hash alike, so
// a value class hashes exactly the fields its IsEqual compares, or fewer.
#pragma once
#include <windows.h>
#include <cstdint>
#include "framework/String.h"

class CValueHash {
public:
    CValueHash& Add(DWORD value)
    {
        for (int i = 0; i < 4; ++i)
            AddByte(static_cast<BYTE>(value >> (8 * i)));
        return *this;
    }
    CValueHash& Add(LONG value) { return Add(static_cast<DWORD>(value)); }
    CValueHash& Add(int value) { return Add(static_cast<DWORD>(value)); }
    CValueHash& AddPointer(const void* p) { return Add(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(p))); }
    CValueHash& AddText(const CString& text)
    {
        const LPCSTR psz = text;
        for (int i = 0; i < text.GetLength(); ++i)
            AddByte(static_cast<BYTE>(psz[i]));
        return Add(text.GetLength());
    }
    DWORD Get() const { return m_hash; }

private:
    void AddByte(BYTE b)
    {
        m_hash ^= b;
        m_hash *= 16777619u;
    }

    DWORD m_hash = 2166136261u;
};
