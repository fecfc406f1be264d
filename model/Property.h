// A typed property value: reference counted, serialisable, with an integer
// property id. Values are shared through the property pool and never changed
// in place once stored: a change is made on a Clone and stored again.
//
// The typed slots raise CLVPropCvtException unless a value class serves the
// kind: scalars serve theirs; groups answer typed access through their
// property container instead.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "framework/Object.h"
#include "framework/String.h"
#include "model/ComponentMemory.h"
#include "model/EngineObject.h"
#include "model/RefCount.h"

class CArchive;
class CPropertyGroup;

class CProperty : public CObject, public TInterfacePair<IEngineObject> {
    DECLARE_SERIAL(CProperty)
public:
    // Dynamic creation makes a value with id -1; loading supplies the id.
    explicit CProperty(int nId = -1);
    // A copy has the same id and value, a count of 0 and no caches.
    CProperty(const CProperty& other);
    CProperty& operator=(const CProperty&) = delete;

    // Values are made with the components that hold them (a drawing's names,
    // texts and colours, tens of thousands at a time), so they share the
    // components' blocks rather than growing the heap one small block each.
    static void* operator new(size_t nSize) { return AllocateComponentMemory(nSize); }
    static void operator delete(void* p) noexcept { FreeComponentMemory(p); }

    // IEngineObject: the base identity answers with the query part, the
    // second id with the count part; a group also answers its container.
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    // IRefCount: the last Release destroys the value.
    LONG AddRef() override;
    LONG Release() override;
    // An archive that read the object holds one reference until it closes.
    BOOL AddArchiveRef() override
    {
        AddRef();
        return TRUE;
    }
    void ReleaseArchiveRef() override { Release(); }

    int GetId() const { return m_nId; }
    LONG GetRefCount() const { return m_nRefCount; }

    ~CProperty() override;
    void Serialize(CArchive& ar) override;
    // The value as a property group, or null (the group values answer
    // without a cast).
    virtual CPropertyGroup* AsPropertyGroup();
    virtual BOOL OwnsId(int nId) const;
    // A new unshared copy of the same class (count 0).
    virtual CProperty* Clone() const;
    // Takes the other's value; mask bits select group members (0xFFFF all).
    // The bare value copies the id; value classes never do.
    virtual void Assign(const CProperty* pOther, int nMask);
    // Same id and same value fields.
    virtual BOOL IsEqual(const CProperty* pOther) const;
    // A hash of what IsEqual compares, for the property pool's table.
    virtual DWORD HashValue() const;
    virtual void ToText(CString* pOut) const;
    virtual void FromText(LPCSTR pszText);
    virtual void GetVariant(VARIANT* pOut) const;
    virtual void GetReservedValue(LONG* pOut) const;
    virtual void GetColorValue(DWORD* pOut) const;
    virtual void GetScalarValue(LONG* pOut) const;
    virtual void GetLongValue(LONG* pOut) const;
    virtual void GetText(CString* pOut) const;
    virtual void SetVariant(const VARIANT* pIn);
    virtual void SetReservedValue(LONG value);
    virtual void SetColorValue(DWORD value);
    virtual void SetScalarValue(LONG value);
    virtual void SetLongValue(LONG value);
    virtual void SetText(LPCSTR pszText);

protected:
    // Whether pOther is a value of this value's own class.
    bool IsSameClass(const CProperty* pOther) const;

    int m_nId;
    LONG m_nRefCount;
};

// Reads one property value of any value class written by WriteObject.
CArchive& ArchiveReadProperty(CArchive& ar, CProperty*& pValue);

// Releases a held value when there is one.
inline void ReleaseHeldProperty(CProperty* pValue)
{
    if (pValue)
        pValue->Release();
}
