// CMapStringToPtr: a hash map from string (case-sensitive) to pointer. It
// keeps its own copies of the keys and does not own the values.
#pragma once

#include <cstring>
#include "framework/HashMap.h"
#include "framework/String.h"

namespace afx_detail {
struct StringKeyTraits {
    static UINT Hash(LPCSTR key);
    static bool Equal(const CString& a, LPCSTR b) { return std::strcmp(a, b != nullptr ? b : "") == 0; }
};
} // namespace afx_detail

class CMapStringToPtr : public afx_detail::CHashMap<CString, LPCSTR, void*, afx_detail::StringKeyTraits> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(int nBlockSize = 10) : CHashMap(nBlockSize) {}

    // The map's own copy of the key, when the key is present.
    BOOL LookupKey(LPCSTR key, LPCSTR& rKey) const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, void*& rValue) const;
};
