// CGdiObject: owner of one GDI object handle; deleting the wrapper deletes
// the object it holds.
#pragma once

#include <windows.h>
#include "framework/HandleMap.h"
#include "framework/Object.h"

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() = default;
    ~CGdiObject() override;

    operator HGDIOBJ() const { return m_hObject; }
    // The object of this wrapper; a pointer that may be null asks
    // AfxGetSafeHandle instead.
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // The wrapper of a handle: the owning one when there is one, else a
    // temporary wrapper that lives until AfxDeleteTempMaps.
    static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
    static void PASCAL DeleteTempMap();

    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();

    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectA(m_hObject, nCount, lpObject); }
    UINT GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }
    BOOL CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }
    BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
    bool operator==(const CGdiObject& obj) const { return obj.m_hObject == m_hObject; }
    bool operator!=(const CGdiObject& obj) const { return obj.m_hObject != m_hObject; }

private:
    template <class, class>
    friend class afx_detail::CHandleMap;
    static CGdiObject* CreateTempObject(HGDIOBJ hObject);
    static void AssignTempHandle(CGdiObject& obj, HGDIOBJ hObject) { obj.m_hObject = hObject; }
};

// The object of a wrapper that may be null (no brush given, no clip region):
// null then.
inline HGDIOBJ AfxGetSafeHandle(const CGdiObject* pObject) { return pObject != nullptr ? pObject->m_hObject : nullptr; }
