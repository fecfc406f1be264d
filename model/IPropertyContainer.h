// Typed and VARIANT access to properties by id, and lookup of their
// descriptors. Components answer full ids; property groups answer the
// sub-ids of their members (1 .. n).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "model/EngineObject.h"

class CDescriptorMap;
class CPropertyDescriptor;
class CString;

class IPropertyContainer : public IEngineObject {
public:
    virtual int GetPropertyCount() = 0;
    // In ascending id order; null past the end. No reference is added.
    virtual CPropertyDescriptor* GetDescriptorAt(int nIndex) = 0;
    virtual CPropertyDescriptor* FindDescriptor(int nId) = 0;
    // Exact, case-sensitive name; null for a null name or no match.
    virtual CPropertyDescriptor* FindDescriptorByName(LPCWSTR pszName) = 0;
    virtual BOOL ReservedQuery(int nId, void** ppOut) = 0;
    virtual BOOL GetValue(int nId, VARIANT* pOut) = 0;
    // The container of a group value held under exactly that id.
    virtual BOOL GetGroupInterface(int nId, IPropertyContainer** ppOut) = 0;
    // A new string the caller frees.
    virtual BOOL GetValueText(int nId, BSTR* pOut) = 0;
    virtual BOOL SetValue(int nId, const VARIANT* pValue) = 0;
    virtual BOOL SetValueText(int nId, LPCWSTR pszText) = 0;

    // The five typed kinds. An id that nothing owns answers FALSE; a kind
    // that the value does not serve raises CLVPropCvtException.
    virtual BOOL GetReservedValue(int nId, LONG* pOut) = 0;
    virtual BOOL GetColorValue(int nId, DWORD* pOut) = 0;
    virtual BOOL GetScalarValue(int nId, LONG* pOut) = 0;
    virtual BOOL GetLongValue(int nId, LONG* pOut) = 0;
    virtual BOOL GetStringValue(int nId, CString* pOut) = 0;
    virtual BOOL SetReservedValue(int nId, LONG value) = 0;
    virtual BOOL SetColorValue(int nId, DWORD value) = 0;
    virtual BOOL SetScalarValue(int nId, LONG value) = 0;
    virtual BOOL SetLongValue(int nId, LONG value) = 0;
    virtual BOOL SetStringValue(int nId, LPCSTR pszValue) = 0;

    virtual CDescriptorMap* GetDescriptorMap() = 0;

protected:
    ~IPropertyContainer() = default;
};
