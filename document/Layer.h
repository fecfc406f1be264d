// CLayer: one entry of a diagram's layer table. Components name their layer
// by its id (property 370) and keep a copy of its attributes (property 380):
// 1 visible, 2 printable, 4 locked.
#pragma once

#include "framework/String.h"
#include "model/ILayerTable.h"

class CLayer : public ILayer {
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
};
