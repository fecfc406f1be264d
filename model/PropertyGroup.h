// The property container of every property group. A group class derives
// from CProperty and then from this mixin:
//
//   class CLineProperties : public CProperty, public CPropertyGroup
//
// passes its member count (and whether it uses the full VARIANT conversions)
// to the constructor, answers GetDescriptorMap with its class's map, and
// overrides the typed operations of the kinds its members have. Everything
// else (descriptor lookup, VARIANT and text access through the accessors, the
// shared reference count) is done here.
//
// CProperty and the container share operation names (the typed slots,
// QueryInterface, AddRef, Release): on a group object call the container's
// through GetPropertyContainer() and the value's through a CProperty pointer.
#pragma once

#include "model/IPropertyContainer.h"
#include "model/RefCount.h"

class CProperty;
class CPropertyAccessor;
class CDescriptorMapValue;

class CPropertyGroup : public TInterfacePair<IPropertyContainer> {
public:
    virtual ~CPropertyGroup();

    IPropertyContainer* GetPropertyContainer() { return this; }
    // The group value this container belongs to (the group values answer
    // without a cast: every typed get and set asks it twice).
    virtual CProperty* GetGroupProperty();

    // IEngineObject: the two container ids answer with the container; others
    // go to the value's own query.
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    // IRefCount: the value's own count.
    LONG AddRef() override;
    LONG Release() override;

    // IPropertyContainer, by sub-id (1 .. count).
    int GetPropertyCount() override;
    CPropertyDescriptor* GetDescriptorAt(int nIndex) override;
    CPropertyDescriptor* FindDescriptor(int nSubId) override;
    CPropertyDescriptor* FindDescriptorByName(LPCWSTR pszName) override;
    BOOL ReservedQuery(int nSubId, void** ppOut) override;
    // Through the member's accessor; FALSE without one.
    BOOL GetValue(int nSubId, VARIANT* pOut) override;
    BOOL GetGroupInterface(int nSubId, IPropertyContainer** ppOut) override;
    BOOL GetValueText(int nSubId, BSTR* pOut) override;
    // Takes only a VARIANT of the accessor's exact type, but answers TRUE
    // whenever the member has an accessor.
    BOOL SetValue(int nSubId, const VARIANT* pValue) override;
    // Only plain members take text; it is converted to the descriptor's type
    // and then to the type the accessor takes, so the edit applies.
    BOOL SetValueText(int nSubId, LPCWSTR pszText) override;

    // Typed access. The defaults answer FALSE outside 1 .. count and raise
    // CLVPropCvtException inside; groups override the kinds they serve.
    BOOL GetReservedValue(int nSubId, LONG* pOut) override;
    BOOL GetColorValue(int nSubId, DWORD* pOut) override;
    BOOL GetScalarValue(int nSubId, LONG* pOut) override;
    BOOL GetLongValue(int nSubId, LONG* pOut) override;
    BOOL GetStringValue(int nSubId, CString* pOut) override;
    BOOL SetReservedValue(int nSubId, LONG value) override;
    BOOL SetColorValue(int nSubId, DWORD value) override;
    BOOL SetScalarValue(int nSubId, LONG value) override;
    BOOL SetLongValue(int nSubId, LONG value) override;
    BOOL SetStringValue(int nSubId, LPCSTR pszValue) override;

protected:
    // nCount members with sub-ids 1 .. nCount; bFullConversions selects the
    // full VARIANT types of the accessors (the Font group's).
    explicit CPropertyGroup(int nCount, BOOL bFullConversions = FALSE);
    CPropertyGroup(const CPropertyGroup& other);
    CPropertyGroup& operator=(const CPropertyGroup&) = delete;

    int GetMemberCount() const { return m_nCount; }
    bool IsSubIdInRange(int nSubId) const { return nSubId >= 1 && nSubId <= m_nCount; }
    // FALSE outside the range; raises inside. The typed defaults end here.
    BOOL RefuseTypedAccess(int nSubId) const;

private:
    const CDescriptorMapValue* LookupEntry(int nSubId);

    DWORD m_dwReserved = 0;
    int m_nCount;
    BOOL m_bFullConversions;
};
