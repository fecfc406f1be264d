// The class-wide map from property id to descriptor (and, for property
// groups, the accessor of the field), ordered by id. One per class, made on
// first use and kept until the program ends.
#pragma once

#include <map>
#include <memory>

#include <windows.h>

#include "model/PropertyAccessor.h"

class CPropertyDescriptor;

// One entry: a reference on the descriptor and an owned copy of the accessor.
class CDescriptorMapValue {
public:
    CDescriptorMapValue(CPropertyDescriptor* pDescriptor, const CPropertyAccessor* pAccessor);
    CDescriptorMapValue(const CDescriptorMapValue& other);
    CDescriptorMapValue& operator=(const CDescriptorMapValue& other) = delete;
    ~CDescriptorMapValue();

    CPropertyDescriptor* GetDescriptor() const { return m_pDescriptor; }
    const CPropertyAccessor* GetAccessor() const { return m_pAccessor.get(); }

private:
    CPropertyDescriptor* m_pDescriptor;
    std::unique_ptr<CPropertyAccessor> m_pAccessor;
};

class CDescriptorMap {
public:
    CDescriptorMap() = default;
    CDescriptorMap(const CDescriptorMap&) = delete;
    CDescriptorMap& operator=(const CDescriptorMap&) = delete;

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The entry under exactly that id, or null.
    const CDescriptorMapValue* Lookup(int nId) const;
    // The nIndex-th entry in ascending id order, or null.
    const CDescriptorMapValue* GetAt(int nIndex) const;
    CPropertyDescriptor* FindDescriptor(int nId) const;
    CPropertyDescriptor* GetDescriptorAt(int nIndex) const;
    // First descriptor in id order whose name is exactly pszName.
    CPropertyDescriptor* FindDescriptorByName(LPCWSTR pszName) const;

    // Adds under the descriptor's id, replacing (and releasing) an entry that
    // is there.
    void SetAt(CPropertyDescriptor* pDescriptor, const CPropertyAccessor* pAccessor);
    // Adds every entry of another map (a derived class starts from its base's).
    void CopyFrom(const CDescriptorMap& other);
    void RemoveAll();

    // Whether the class has registered all its descriptors.
    bool IsDescribed() const { return m_bDescribed; }
    void SetDescribed(bool bDescribed) { m_bDescribed = bDescribed; }

private:
    std::map<int, CDescriptorMapValue> m_entries;
    bool m_bDescribed = false;
};
