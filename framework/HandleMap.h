// Wrapper objects by handle. A wrapper that owns its handle registers it in
// the permanent map (Attach/Detach); a handle that arrives from Windows without
// one, such as the object a DC gives back from SelectObject, gets a temporary
// wrapper that does not own it and lives until the temporary maps are cleared.
#pragma once

#include <windows.h>
#include <map>
#include <memory>

void AfxDeleteTempMaps();

namespace afx_detail {

// Registers the clearing routines of every handle map so that one call
// clears them all.
void RegisterTempMapCleaner(void (*clear)());

template <class HANDLE_T, class OBJECT_T>
class CHandleMap {
public:
    // Never destroyed: wrappers with static lifetime may still detach from it
    // while the program ends.
    static CHandleMap& Instance()
    {
        static CHandleMap* map = new CHandleMap;
        return *map;
    }

    OBJECT_T* LookupPermanent(HANDLE_T h) const
    {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }

    OBJECT_T* FromHandle(HANDLE_T h)
    {
        if (h == nullptr)
            return nullptr;
        if (OBJECT_T* p = LookupPermanent(h))
            return p;
        auto it = m_temporary.find(h);
        if (it != m_temporary.end())
            return it->second.get();
        std::unique_ptr<OBJECT_T, TempDeleter> p(OBJECT_T::CreateTempObject(h));
        OBJECT_T* raw = p.get();
        m_temporary.emplace(h, std::move(p));
        return raw;
    }

    // The owning wrapper comes first in lookups; a temporary wrapper of the
    // same handle stays valid for whoever still holds it.
    void SetPermanent(HANDLE_T h, OBJECT_T* p) { m_permanent[h] = p; }

    void RemovePermanent(HANDLE_T h, OBJECT_T* p)
    {
        auto it = m_permanent.find(h);
        if (it != m_permanent.end() && it->second == p)
            m_permanent.erase(it);
    }

    void ClearTemporary() { m_temporary.clear(); }
    // How many temporary wrappers are alive, for checks that they are freed.
    size_t TemporaryCount() const { return m_temporary.size(); }

private:
    CHandleMap() { RegisterTempMapCleaner(&Clear); }
    static void Clear() { Instance().ClearTemporary(); }

    // A temporary wrapper never owns its handle: it lets go of it first.
    struct TempDeleter {
        void operator()(OBJECT_T* p) const
        {
            OBJECT_T::AssignTempHandle(*p, nullptr);
            delete p;
        }
    };

    std::map<HANDLE_T, OBJECT_T*> m_permanent;
    std::map<HANDLE_T, std::unique_ptr<OBJECT_T, TempDeleter>> m_temporary;
};

} // namespace afx_detail
