// Registration of a class's property descriptors, once per class.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "model/DescriptorMap.h"
#include "model/PropertyEnumList.h"

class CPropertyAccessor;

// Adds a descriptor with the name and description of two string-table
// entries. Answers false, adding nothing, when either string is missing.
bool AddPropertyDescriptor(CDescriptorMap& map, int nId, UINT nNameId, UINT nDescriptionId,
                           const CPropertyAccessor* pAccessor, VARTYPE vt, int nFlags, CPropertyEnumList* pEnumList);
// The same with texts that do not come from the string table.
bool AddPropertyDescriptor(CDescriptorMap& map, int nId, LPCWSTR pszName, LPCWSTR pszDescription,
                           const CPropertyAccessor* pAccessor, VARTYPE vt, int nFlags, CPropertyEnumList* pEnumList);

// Runs a class's registration unless it has succeeded before. describe(map,
// pBooleanList) adds the descriptors in order and answers false at the first
// that fails; the map is then emptied and the next call tries again.
template <class FDescribe>
bool DescribePropertiesOnce(CDescriptorMap& map, FDescribe describe)
{
    if (map.IsDescribed())
        return true;
    CPropertyEnumList* pBooleans = CreateBooleanEnumList();
    pBooleans->AddRef();
    const bool bDescribed = describe(map, pBooleans);
    pBooleans->Release();
    if (!bDescribed) {
        map.RemoveAll();
        return false;
    }
    map.SetDescribed(true);
    return true;
}
