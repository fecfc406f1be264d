/*
 * Builds and copies layer entries and hands out their interface parts by id.
 */
#include "document/Layer.h"

#include "document/ListOwnedCount.h"
#include "model/EngineGuids.h"
#include "resources/resource.h"

const GUID IID_ILayer = {0x7D3B5E21, 0x94C6, 0x4F0A, {0xB1, 0x58, 0x2E, 0x6C, 0x0D, 0x93, 0x47, 0xA5}};

CLayer::CLayer(LPCSTR pszName)
{
    if (pszName)
        m_strName = pszName;
    else
        m_strName.LoadString(IDS_LAYER_BASIC);
}

CLayer* CLayer::Clone() const
{
    // The copy's reference count starts at 0, whatever the source's count is.
    CLayer* pCopy = new CLayer(m_strName);
    pCopy->m_nId = m_nId;
    pCopy->m_nAttributes = m_nAttributes;
    return pCopy;
}

bool CLayer::QueryInterface(const GUID& iid, void** ppOut)
{
    // Each cast selects a different base part, whose address may differ, so the pointer is valid
    // only as the interface asked for.
    void* pFound = nullptr;
    if (IsEqualGUID(iid, IID_IEngineObject))
        pFound = static_cast<IEngineObject*>(this);
    else if (IsEqualGUID(iid, IID_IEngineObject2))
        pFound = static_cast<IRefCount*>(this);
    else if (IsEqualGUID(iid, IID_ILayer))
        pFound = static_cast<ILayer*>(this);
    // The count is not raised here; an unknown id stores null.
    if (ppOut)
        *ppOut = pFound;
    return pFound != nullptr;
}

LONG CLayer::AddRef() { return ++m_nRefCount; }

LONG CLayer::Release() { return ReleaseListOwned(this, m_nRefCount); }
