// CMapPtrToPtr: a hash map from pointer to pointer. It owns neither.
#pragma once

#include "framework/HashMap.h"

namespace afx_detail {
struct PtrKeyTraits {
    static UINT Hash(void* key) { return static_cast<UINT>(reinterpret_cast<UINT_PTR>(key) >> 4); }
    static bool Equal(void* a, void* b) { return a == b; }
};
} // namespace afx_detail

class CMapPtrToPtr : public afx_detail::CHashMap<void*, void*, void*, afx_detail::PtrKeyTraits> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(int nBlockSize = 10) : CHashMap(nBlockSize) {}

    void GetNextAssoc(POSITION& rNextPosition, void*& rKey, void*& rValue) const;
};
