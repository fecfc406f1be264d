// CLayer: one entry of a diagram's layer table. Components name their layer
// by its id (property 370) and keep a copy of its attributes (property 380):
// 1 visible, 2 printable, 4 locked.
#pragma once

#include "framework/Object.h"
#include "framework/String.h"
#include "model/EngineObject.h"
#include "model/ILayerTable.h"
#include "model/RefCount.h"

// The layer answers this id with its ILayer part.
extern const GUID IID_ILayer;

// The diagram's layer list owns its layers and deletes them directly; the
// count serves holders that come through the engine's interfaces.
class CLayer : public CObject, public ILayer, public TInterfacePair<IEngineObject> {
    DECLARE_SERIAL(CLayer)

public:
    enum { DefaultAttributes = 3 };

    // Without a name the layer is called "Basic Layer"; id 0, visible and
    // printable.
    explicit CLayer(LPCSTR pszName = nullptr);
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;
    virtual ~CLayer() = default;

    // A new layer with the same name, id and attributes.
    virtual CLayer* Clone() const;
    // Schema, name, id, attributes and the reserved value.
    void Serialize(CArchive& ar) override;

    // The engine's base id gives the query part, its second id the count
    // part, and the layer's own id the layer.
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    LONG AddRef() override;
    // Deletes the layer when the count falls from 1 to 0.
    LONG Release() override;
    LONG GetRefCount() const { return m_nRefCount; }

    int GetLayerNumber() const override { return m_nId; }
    DWORD GetLayerAttributes() const override { return static_cast<DWORD>(m_nAttributes); }

    CString GetName() const { return m_strName; }
    void SetName(LPCSTR pszName) { m_strName = pszName ? pszName : ""; }
    int GetId() const { return m_nId; }
    void SetId(int nId) { m_nId = nId; }
    int GetAttributes() const { return m_nAttributes; }
    void SetAttributes(int nAttributes) { m_nAttributes = nAttributes; }

private:
    CString m_strName;
    int m_nId = 0;
    int m_nAttributes = DefaultAttributes;
    int m_nReserved = 0;
    LONG m_nRefCount = 0;
};
