/*
 * Keeps a port's component alive for as long as the record exists, and deletes the record when its
 * own count drops to zero.
 */
#include "model/ConnectionEnd.h"

#include "model/Component.h"
#include "model/EngineGuids.h"
#include "model/ISnapPoint.h"

CConnectionEnd::CConnectionEnd(ISnapPoint* pSnapPoint, LONG value) : m_pSnapPoint(pSnapPoint), m_value(value)
{
    if (m_pSnapPoint)
        m_pSnapPoint->GetPortComponent()->AddRef();
}

CConnectionEnd::~CConnectionEnd()
{
    if (m_pSnapPoint)
        m_pSnapPoint->GetPortComponent()->Release();
}

bool CConnectionEnd::QueryInterface(const GUID& iid, void** ppOut)
{
    // The answer carries no added reference, and an unknown id still overwrites ppOut, with null.
    void* pAnswer = nullptr;
    if (IsEqualGUID(iid, IID_IEngineObject))
        pAnswer = static_cast<IEngineObject*>(this);
    else if (IsEqualGUID(iid, IID_IEngineObject2) || IsEqualGUID(iid, IID_IConnectionEnd2) ||
             IsEqualGUID(iid, IID_IConnectionEnd))
        pAnswer = static_cast<IConnectionEnd*>(this);
    if (ppOut)
        *ppOut = pAnswer;
    return pAnswer != nullptr;
}

LONG CConnectionEnd::AddRef() { return ++m_nRefCount; }

LONG CConnectionEnd::Release()
{
    // The result is kept in a local because m_nRefCount is gone after the delete.
    const LONG n = --m_nRefCount;
    if (n == 0)
        delete this;
    return n;
}
