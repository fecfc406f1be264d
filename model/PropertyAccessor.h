// How a property group's container reaches one of its fields: the field's
// value kind and the member functions that read and write it. The container
// turns the field into a VARIANT and back through the kind.
#pragma once

#include <functional>

#include <windows.h>
#include <oleauto.h>

#include "framework/String.h"

class CPropertyGroup;

// Value kinds of accessed fields.
enum {
    PROPKIND_CHAR = 2,    // signed 8-bit
    PROPKIND_BYTE = 3,    // unsigned 8-bit
    PROPKIND_SHORT = 4,   // signed 16-bit
    PROPKIND_WORD = 5,    // unsigned 16-bit
    PROPKIND_INT = 6,     // signed 32-bit int
    PROPKIND_UINT = 7,    // unsigned 32-bit int
    PROPKIND_LONG = 8,    // signed 32-bit long
    PROPKIND_ULONG = 9,   // unsigned 32-bit long
    PROPKIND_FLOAT = 10,  // 32-bit float
    PROPKIND_DOUBLE = 11, // 64-bit double
    PROPKIND_TEXT = 12,   // pointer to narrow text
    PROPKIND_BSTR = 13,   // wide string
    PROPKIND_STRING = 14  // CString
};

class CPropertyAccessor {
public:
    // A numeric field (kinds 2 to 11) of group class G.
    template <class G, class TGet, class R, class TSet>
    static CPropertyAccessor Number(int nKind, TGet (G::*pfnGet)() const, R (G::*pfnSet)(TSet))
    {
        CPropertyAccessor accessor(nKind);
        if (nKind == PROPKIND_FLOAT || nKind == PROPKIND_DOUBLE) {
            accessor.m_getReal = [pfnGet](CPropertyGroup& group) {
                return static_cast<double>((static_cast<G&>(group).*pfnGet)());
            };
            accessor.m_setReal = [pfnSet](CPropertyGroup& group, double value) {
                (static_cast<G&>(group).*pfnSet)(static_cast<TSet>(value));
            };
        } else {
            accessor.m_getInteger = [pfnGet](CPropertyGroup& group) {
                return static_cast<LONG>((static_cast<G&>(group).*pfnGet)());
            };
            accessor.m_setInteger = [pfnSet](CPropertyGroup& group, LONG value) {
                (static_cast<G&>(group).*pfnSet)(static_cast<TSet>(value));
            };
        }
        return accessor;
    }

    // A narrow text field (kind 12); the getter may answer null.
    template <class G, class R>
    static CPropertyAccessor Text(LPCSTR (G::*pfnGet)() const, R (G::*pfnSet)(LPCSTR))
    {
        CPropertyAccessor accessor(PROPKIND_TEXT);
        accessor.m_getText = [pfnGet](CPropertyGroup& group) { return (static_cast<G&>(group).*pfnGet)(); };
        accessor.m_setText = [pfnSet](CPropertyGroup& group, LPCSTR psz) { (static_cast<G&>(group).*pfnSet)(psz); };
        return accessor;
    }

    // A wide string field (kind 13): the getter writes a new BSTR itself.
    template <class G, class R>
    static CPropertyAccessor WideText(void (G::*pfnGet)(BSTR*) const, R (G::*pfnSet)(BSTR))
    {
        CPropertyAccessor accessor(PROPKIND_BSTR);
        accessor.m_getBstr = [pfnGet](CPropertyGroup& group, BSTR* pOut) { (static_cast<G&>(group).*pfnGet)(pOut); };
        accessor.m_setBstr = [pfnSet](CPropertyGroup& group, BSTR bstr) { (static_cast<G&>(group).*pfnSet)(bstr); };
        return accessor;
    }

    // A CString field (kind 14).
    template <class G, class R, class TSet>
    static CPropertyAccessor String(CString (G::*pfnGet)() const, R (G::*pfnSet)(TSet))
    {
        CPropertyAccessor accessor(PROPKIND_STRING);
        accessor.m_getString = [pfnGet](CPropertyGroup& group) { return (static_cast<G&>(group).*pfnGet)(); };
        accessor.m_setString = [pfnSet](CPropertyGroup& group, const CString& str) {
            (static_cast<G&>(group).*pfnSet)(str);
        };
        return accessor;
    }

    int GetKind() const { return m_nKind; }
    // The VARIANT type of the kind: the basic conversions of most groups or
    // the full ones; VT_EMPTY for a CString under the basic ones.
    VARTYPE GetVarType(BOOL bFull) const;

    // Writes the field into *pOut, overwriting it without clearing it first.
    void Read(CPropertyGroup& group, VARIANT* pOut, BOOL bFull) const;
    // Calls the setter when the value's type is exactly the kind's type;
    // answers whether the value was taken.
    bool Write(CPropertyGroup& group, const VARIANT& value, BOOL bFull) const;

private:
    explicit CPropertyAccessor(int nKind) : m_nKind(nKind) {}

    int m_nKind;
    std::function<LONG(CPropertyGroup&)> m_getInteger;
    std::function<void(CPropertyGroup&, LONG)> m_setInteger;
    std::function<double(CPropertyGroup&)> m_getReal;
    std::function<void(CPropertyGroup&, double)> m_setReal;
    std::function<LPCSTR(CPropertyGroup&)> m_getText;
    std::function<void(CPropertyGroup&, LPCSTR)> m_setText;
    std::function<void(CPropertyGroup&, BSTR*)> m_getBstr;
    std::function<void(CPropertyGroup&, BSTR)> m_setBstr;
    std::function<CString(CPropertyGroup&)> m_getString;
    std::function<void(CPropertyGroup&, const CString&)> m_setString;
};
