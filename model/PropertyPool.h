// The one pool that makes equal property values one shared object. A
// component stores the pool's value instead of its own copy; pooled values
// are never changed in place.
#pragma once

#include "model/ObjectList.h"

class CProperty;

class CPropertyPool {
public:
    CPropertyPool();
    CPropertyPool(const CPropertyPool&) = delete;
    CPropertyPool& operator=(const CPropertyPool&) = delete;
    // Purges, then drops the pool's reference on what is left.
    ~CPropertyPool();

    // The pooled value equal to pValue (a clone of it when there is none yet),
    // with one reference added for the caller. pValue itself never enters
    // the pool and keeps its count.
    CProperty* Intern(const CProperty* pValue);
    // Drops the values that only the pool still holds.
    void Purge();
    int GetCount() { return m_values.GetCount(); }

private:
    CObjectList<CProperty*> m_values;
};

// The program's pool, made on first use and destroyed at exit.
CPropertyPool* GetPropertyPool();
