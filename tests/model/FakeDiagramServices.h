// Small stand-ins for what a diagram offers its components: an id registry
// with a predictable id sequence and a layer table.
#pragma once

#include <map>
#include <vector>

#include "model/IIdRegistry.h"
#include "model/ILayerTable.h"

// Ids are handed out from 1000 upwards, skipping ids in use. SetId is how the
// registry stores an id in a component; the component type provides it.
template <class TComponent>
class CFakeIdRegistry : public IIdRegistry {
public:
    int NewId() override
    {
        while (m_map.count(m_nNext) != 0)
            ++m_nNext;
        return m_nNext++;
    }
    bool Add(int nId, CComponent* pComponent) override
    {
        if (nId == 0)
            return false;
        auto found = m_map.find(nId);
        if (found != m_map.end())
            return found->second == pComponent;
        TComponent* pTyped = static_cast<TComponent*>(pComponent);
        auto previous = m_map.find(pTyped->GetId());
        if (previous != m_map.end() && previous->second == pComponent)
            m_map.erase(previous);
        m_map[nId] = pComponent;
        pTyped->SetId(nId);
        return true;
    }
    bool Remove(CComponent* pComponent) override
    {
        auto found = m_map.find(static_cast<TComponent*>(pComponent)->GetId());
        if (found == m_map.end())
            return false;
        m_map.erase(found);
        return true;
    }
    CComponent* Find(int nId) override
    {
        auto found = m_map.find(nId);
        return found == m_map.end() ? nullptr : found->second;
    }
    size_t GetCount() const { return m_map.size(); }

private:
    std::map<int, CComponent*> m_map;
    int m_nNext = 1000;
};

class CFakeLayer : public ILayer {
public:
    CFakeLayer(int nNumber, DWORD dwAttributes) : m_nNumber(nNumber), m_dwAttributes(dwAttributes) {}
    int GetLayerNumber() const override { return m_nNumber; }
    DWORD GetLayerAttributes() const override { return m_dwAttributes; }

private:
    int m_nNumber;
    DWORD m_dwAttributes;
};

class CFakeLayerTable : public ILayerTable {
public:
    void Add(int nNumber, DWORD dwAttributes) { m_layers.emplace_back(nNumber, dwAttributes); }
    ILayer* FindLayer(int nNumber) override
    {
        for (CFakeLayer& layer : m_layers) {
            if (layer.GetLayerNumber() == nNumber)
                return &layer;
        }
        return nullptr;
    }

private:
    std::vector<CFakeLayer> m_layers;
};
