// CInterfaceList: the engine's own collector, a list of interface pointers
// each of which holds one reference on its object through the interface's
// count pair. Whatever leaves the list, or is left in it when the list goes,
// is released.
#pragma once

#include "model/ICollector.h"
#include "model/ObjectList.h"
#include "model/RefCount.h"

template <class TInterface>
class CInterfaceList : public ICollector<TInterface> {
public:
    CInterfaceList() = default;
    CInterfaceList(const CInterfaceList&) = delete;
    CInterfaceList& operator=(const CInterfaceList&) = delete;
    virtual ~CInterfaceList() { RemoveAll(); }

    // A null interface is kept as an empty entry that holds nothing.
    int Add(TInterface* pInterface) override
    {
        AddRefInterface(pInterface);
        return m_entries.Add(pInterface);
    }
    bool Contains(TInterface* pInterface) override { return m_entries.IndexOf(pInterface) != -1; }

    int GetSize() const { return m_entries.GetSize(); }
    TInterface* GetAt(int nIndex) { return nIndex >= 0 && nIndex < GetSize() ? m_entries[nIndex] : nullptr; }
    void RemoveAt(int nIndex)
    {
        TInterface* pInterface = GetAt(nIndex);
        if (nIndex < 0 || nIndex >= GetSize())
            return;
        m_entries.RemoveAt(nIndex, 1);
        ReleaseInterface(pInterface);
    }
    void RemoveAll()
    {
        while (GetSize() > 0)
            RemoveAt(GetSize() - 1);
    }

private:
    CObjectList<TInterface*> m_entries;
};
