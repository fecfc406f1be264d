// The allowed values of a choice property: pairs of a VARIANT value and its
// display text. Reference counted; starts at 0.
#pragma once

#include <string>
#include <vector>

#include <windows.h>
#include <oleauto.h>

#include "model/EngineObject.h"
#include "model/RefCount.h"

class CPropertyEnumList : public TInterfacePair<IEngineObject> {
public:
    CPropertyEnumList();
    CPropertyEnumList(const CPropertyEnumList&) = delete;
    CPropertyEnumList& operator=(const CPropertyEnumList&) = delete;

    bool QueryInterface(const GUID& iid, void** ppOut) override;
    LONG AddRef() override;
    LONG Release() override;

    virtual int GetCount() const;
    // Copies entry nIndex into *pOut (cleared first); outside the list the
    // output is left as it is.
    virtual void GetValue(int nIndex, VARIANT* pOut) const;
    virtual void SetValue(int nIndex, const VARIANT* pValue);
    // A new copy of the text the caller frees; null outside the list.
    virtual void GetText(int nIndex, BSTR* pOut) const;
    virtual void SetText(int nIndex, LPCWSTR pszText);
    virtual void Add(const VARIANT* pValue, LPCWSTR pszText);
    virtual ~CPropertyEnumList();

    // The entry's value itself, for comparisons; null outside the list.
    const VARIANT* PeekValue(int nIndex) const;

private:
    bool IsIndexValid(int nIndex) const;

    LONG m_nRefCount = 0;
    std::vector<VARIANT> m_values;
    std::vector<std::wstring> m_texts;
};

// The list every boolean choice uses: VT_BOOL true "True", then false "False".
CPropertyEnumList* CreateBooleanEnumList();
