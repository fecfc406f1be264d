// The description of one property: id, VARTYPE, presentation flags, name and
// description, and the allowed values of a choice. Reference counted; starts
// at 0. Registered once per class in its descriptor map.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "model/EngineObject.h"
#include "model/OleValue.h"
#include "model/RefCount.h"

class CPropertyEnumList;

// Presentation flags: how a property's value is shown as text.
enum {
    PROPFLAG_PLAIN = 1,  // the value converted with the thread locale
    PROPFLAG_COLOR = 2,  // "0x%08X" of the 32-bit value
    PROPFLAG_CHOICE = 8, // the text of the matching choice entry
    PROPFLAG_GROUP = 16  // described by the group's own container
};

class CPropertyDescriptor : public TInterfacePair<IEngineObject> {
public:
    // Takes its own copies of the texts and a reference on the choice list.
    CPropertyDescriptor(int nId, LPCWSTR pszName, LPCWSTR pszDescription, int nFlags, CPropertyEnumList* pEnumList);
    CPropertyDescriptor(const CPropertyDescriptor&) = delete;
    CPropertyDescriptor& operator=(const CPropertyDescriptor&) = delete;

    bool QueryInterface(const GUID& iid, void** ppOut) override;
    LONG AddRef() override;
    LONG Release() override;

    virtual int GetId() const;
    virtual VARTYPE GetVarType() const;
    virtual int GetFlags() const;
    // New copies the caller frees; null when there is none.
    virtual BSTR GetName() const;
    virtual BSTR GetDescription() const;
    virtual int GetTag() const;
    // The choice list with a reference added, or null.
    virtual CPropertyEnumList* GetEnumList() const;
    virtual ~CPropertyDescriptor();
    virtual void SetVarType(VARTYPE vt);

    // The name itself, for lookups without a copy.
    BSTR PeekName() const { return m_name.Get(); }
    // The choice list without a reference.
    CPropertyEnumList* PeekEnumList() const { return m_pEnumList; }

private:
    LONG m_nRefCount = 0;
    int m_nFlags;
    int m_nId;
    VARTYPE m_vt = VT_EMPTY;
    CBstrGuard m_name;
    CBstrGuard m_description;
    CPropertyEnumList* m_pEnumList;
    int m_nTag = -1;
};
