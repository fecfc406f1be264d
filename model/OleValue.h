// Ownership of the OLE Automation values the property code passes around,
// and the conversions between narrow text and BSTRs in the thread's ANSI
// code page.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "framework/String.h"

// A VARIANT that is cleared when it goes out of scope.
class CVariantGuard {
public:
    CVariantGuard() { VariantInit(&m_var); }
    ~CVariantGuard() { VariantClear(&m_var); }
    CVariantGuard(const CVariantGuard&) = delete;
    CVariantGuard& operator=(const CVariantGuard&) = delete;

    VARIANT* Ptr() { return &m_var; }
    VARIANT& Get() { return m_var; }
    const VARIANT& Get() const { return m_var; }
    // Clears now; answers the result of VariantClear.
    HRESULT Clear() { return VariantClear(&m_var); }

private:
    VARIANT m_var;
};

// A BSTR that is freed when it goes out of scope.
class CBstrGuard {
public:
    CBstrGuard() = default;
    explicit CBstrGuard(BSTR bstr) : m_bstr(bstr) {}
    ~CBstrGuard() { SysFreeString(m_bstr); }
    CBstrGuard(const CBstrGuard&) = delete;
    CBstrGuard& operator=(const CBstrGuard&) = delete;

    BSTR Get() const { return m_bstr; }
    // The slot for a function that writes a new string; frees the old one.
    BSTR* Receive()
    {
        Reset(nullptr);
        return &m_bstr;
    }
    void Reset(BSTR bstr)
    {
        SysFreeString(m_bstr);
        m_bstr = bstr;
    }
    BSTR Detach()
    {
        BSTR bstr = m_bstr;
        m_bstr = nullptr;
        return bstr;
    }

private:
    BSTR m_bstr = nullptr;
};

// Narrow text widened with the thread's ANSI code page into a new BSTR (the
// caller frees it); a null text gives a null string.
BSTR AllocThreadBstr(LPCSTR psz, int nLength = -1);
inline BSTR AllocThreadBstr(const CString& str) { return AllocThreadBstr(str.GetString(), str.GetLength()); }
// A BSTR narrowed with the thread's ANSI code page; empty for a null string.
CString BstrToThreadString(BSTR bstr);
