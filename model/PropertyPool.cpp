#include "model/PropertyPool.h"

#include "model/Property.h"

CPropertyPool::CPropertyPool() : m_values(10) {}

CPropertyPool::~CPropertyPool()
{
    Purge();
    for (int i = 0; i < m_values.GetCount(); ++i)
        m_values[i]->Release();
    m_values.RemoveAll();
}

CProperty* CPropertyPool::Intern(const CProperty* pValue)
{
    if (!pValue)
        return nullptr;
    for (int i = 0; i < m_values.GetCount(); ++i) {
        CProperty* pPooled = m_values[i];
        if (pPooled->IsEqual(pValue)) {
            pPooled->AddRef();
            return pPooled;
        }
    }
    CProperty* pClone = pValue->Clone();
    pClone->AddRef();
    m_values.Add(pClone);
    pClone->AddRef();
    return pClone;
}

void CPropertyPool::Purge()
{
    for (int i = m_values.GetCount() - 1; i >= 0; --i) {
        CProperty* pPooled = m_values[i];
        if (pPooled->GetRefCount() <= 1) {
            m_values.RemoveAt(i, 1);
            pPooled->Release();
        }
    }
}

CPropertyPool* GetPropertyPool()
{
    static CPropertyPool pool;
    return &pool;
}
