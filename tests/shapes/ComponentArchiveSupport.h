// Storing a component into archive bytes and reading it back, for the tests
// of the component classes' archive layers.
#pragma once

#include <vector>

#include "model/Component.h"
#include "model/Property.h"
#include "model/ModelTestSupport.h"

inline std::vector<BYTE> StoreComponent(CComponent* pComponent)
{
    return StoreToBytes([&](CArchive& ar) { ar.WriteObject(pComponent); });
}

// The component read from the bytes, with one reference held by the test.
inline CComponent* LoadComponent(const std::vector<BYTE>& bytes)
{
    return LoadCounted<CComponent>(bytes, RUNTIME_CLASS(CComponent));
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

// The first length at which a cut-short copy of the bytes loads without the
// archive's exception, or the full size when every cut fails.
inline size_t FirstCutThatLoads(const std::vector<BYTE>& bytes)
{
    for (size_t length = 0; length < bytes.size(); ++length) {
        if (!LoadComponentFails(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(length))))
            return length;
    }
    return bytes.size();
}

inline void AppendDword(std::vector<BYTE>& bytes, DWORD value)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(&value);
    bytes.insert(bytes.end(), p, p + 4);
}

// Removes every property value, so that the archive holds no value list.
inline void RemoveAllPropertyValues(CComponent& component)
{
    while (component.GetPropertyValueCount() > 0)
        component.RemoveProperty(component.GetPropertyValueAt(0)->GetId());
}

// The shape's class level: its schema word, the vertices as x, y pairs and
// no control points.
inline void AppendShapeLayer(std::vector<BYTE>& bytes, const std::vector<LONG>& coordinates)
{
    AppendDword(bytes, 1); // shape schema word
    AppendDword(bytes, static_cast<DWORD>(coordinates.size() / 2));
    for (LONG value : coordinates)
        AppendDword(bytes, static_cast<DWORD>(value));
    AppendDword(bytes, 0); // no control points
}

// The component's block of a component without transform, values, children
// or owned object.
inline void AppendBareComponentBlock(std::vector<BYTE>& bytes, DWORD nId, const RECT& bounds)
{
    AppendDword(bytes, 1); // schema word
    AppendDword(bytes, nId);
    for (LONG value : {bounds.left, bounds.top, bounds.right, bounds.bottom})
        AppendDword(bytes, static_cast<DWORD>(value));
    bytes.insert(bytes.end(), {0x00, 0x00}); // no transform
    AppendDword(bytes, 0);                   // no values
    AppendDword(bytes, 0);                   // no children
    bytes.insert(bytes.end(), {0x00, 0x00}); // no owned object
}
