/*
 * Gives the two pointer maps their string hash and their typed iteration, on top of the search and
 * stepping of the shared hash map.
 */
#include "framework/MapPtrToPtr.h"
#include "framework/MapStringToPtr.h"

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)

void CMapPtrToPtr::GetNextAssoc(POSITION& rNextPosition, void*& rKey, void*& rValue) const
{
    // When there is no further entry, rKey and rValue keep their former values.
    if (CAssoc* pAssoc = NextAssoc(rNextPosition)) {
        rKey = pAssoc->key;
        rValue = pAssoc->value;
    }
}

UINT afx_detail::StringKeyTraits::Hash(LPCSTR key)
{
    // Each step is hash * 33 + byte, wrapping at UINT: "ab" gives 97 * 33 + 98 = 3299. Null hashes
    // to 0 like "", as Equal treats them alike.
    UINT nHash = 0;
    if (key != nullptr)
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p != 0; ++p)
            nHash = (nHash << 5) + nHash + *p;
    return nHash;
}

BOOL CMapStringToPtr::LookupKey(LPCSTR key, LPCSTR& rKey) const
{
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == nullptr)
        return FALSE;
    // Points into the map's entry, so it must not outlive that entry.
    rKey = pAssoc->key;
    return TRUE;
}

void CMapStringToPtr::GetNextAssoc(POSITION& rNextPosition, CString& rKey, void*& rValue) const
{
    if (CAssoc* pAssoc = NextAssoc(rNextPosition)) {
        rKey = pAssoc->key;
        rValue = pAssoc->value;
    }
}
