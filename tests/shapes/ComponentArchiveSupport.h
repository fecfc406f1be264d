// Storing a component into archive bytes and reading it back, for the tests
// of the component classes' archive layers.
#pragma once

#include <vector>

#include "model/Component.h"
#include "model/ModelTestSupport.h"

inline std::vector<BYTE> StoreComponent(CComponent* pComponent)
{
    return StoreToBytes([&](CArchive& ar) { ar.WriteObject(pComponent); });
}

// The component read from the bytes, with one reference held by the test.
inline CComponent* LoadComponent(const std::vector<BYTE>& bytes)
{
    CObject* pObject = nullptr;
    LoadFromBytes(bytes, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CComponent)); });
    CComponent* pComponent = static_cast<CComponent*>(pObject);
    if (pComponent)
        pComponent->AddRef();
    return pComponent;
}

// Whether reading a component from the bytes ends in the archive's exception.
inline bool LoadComponentFails(const std::vector<BYTE>& bytes)
{
    return LoadRaisesArchiveError(bytes, [](CArchive& ar) {
        CComponent* pComponent = static_cast<CComponent*>(ar.ReadObject(RUNTIME_CLASS(CComponent)));
        pComponent->AddRef();
        pComponent->Release();
    });
}

inline void AppendDword(std::vector<BYTE>& bytes, DWORD value)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(&value);
    bytes.insert(bytes.end(), p, p + 4);
}
