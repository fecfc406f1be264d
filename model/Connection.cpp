#include "model/Connection.h"

#include "framework/Archive.h"
#include "model/Component.h"
#include "model/ConnectionEnd.h"
#include "model/EngineGuids.h"
#include "model/IConnectionListener.h"
#include "model/ISnapPoint.h"
#include "model/PropertyIds.h"
#include "model/RefPtr.h"

IMPLEMENT_SERIAL_NAMED(CConnection, CObject, 0, "c24")

namespace {

// The snap point class lives in the shapes library, above this one; the class
// registry finds it by the name archives give it. Without it no end can be
// read, so a stand-in that no stored class derives from refuses every one.
const CRuntimeClass* SnapPointClass()
{
    static CRuntimeClass noSnapPoint = {"", 0, 0xFFFF, nullptr, nullptr, nullptr};
    const CRuntimeClass* pClass = CRuntimeClass::FromName("c34");
    return pClass ? pClass : &noSnapPoint;
}

ISnapPoint* ReadEnd(CArchive& ar)
{
    // An end is shared: a port stored before (in its symbol's port list)
    // comes back as the same object, and the record adds its reference.
    CObject* pObject = ar.ReadObject(SnapPointClass());
    if (!pObject)
        return nullptr;
    ISnapPoint* pEnd = dynamic_cast<ISnapPoint*>(pObject);
    if (!pEnd)
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    return pEnd;
}

} // namespace

CConnection::CConnection(ISnapPoint* pEndA, ISnapPoint* pEndB)
{
    SetEndA(pEndA);
    SetEndB(pEndB);
}

CConnection::~CConnection() { Detach(); }

void CConnection::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteObject(m_pEndA ? m_pEndA->GetPortComponent() : nullptr);
        ar.WriteObject(m_pEndB ? m_pEndB->GetPortComponent() : nullptr);
        ar << static_cast<DWORD>(0);
    } else {
        // Each end is held as soon as it is read, so that a failure further
        // on releases what was read before it.
        SetEndA(ReadEnd(ar));
        SetEndB(ReadEnd(ar));
        DWORD nReserved;
        ar >> nReserved;
    }
}

// ---- Following ----

BOOL CConnection::OwnerFollows(ISnapPoint* pEnd)
{
    CComponent* pOwner = pEnd ? pEnd->GetPortOwner() : nullptr;
    if (!pOwner)
        return FALSE;
    LONG value = 0;
    if (!pOwner->GetLongValue(PROPID_FOLLOW_CONNECTION, &value))
        return FALSE;
    return value != 0;
}

BOOL CConnection::EndBOwnerFollows() { return OwnerFollows(m_pEndB); }
BOOL CConnection::EndAOwnerFollows() { return OwnerFollows(m_pEndA); }

BOOL CConnection::OtherEndFollows(ISnapPoint* pEnd)
{
    if (!pEnd)
        return FALSE;
    if (pEnd == m_pEndB)
        return EndAOwnerFollows();
    if (pEnd == m_pEndA)
        return EndBOwnerFollows();
    return FALSE;
}

// ---- Interfaces ----

bool CConnection::QueryInterface(const GUID& iid, void** ppOut)
{
    void* pAnswer = nullptr;
    if (IsEqualGUID(iid, IID_IConnection))
        pAnswer = static_cast<IConnection*>(this);
    else if (IsEqualGUID(iid, IID_IConnectionQueue))
        pAnswer = static_cast<IConnectionQueue*>(this);
    if (ppOut)
        *ppOut = pAnswer;
    return pAnswer != nullptr;
}

LONG CConnection::AddRef() { return ++m_nRefCount; }

LONG CConnection::Release()
{
    const LONG n = --m_nRefCount;
    if (n == 0)
        delete this;
    return n;
}

ISnapPoint* CConnection::GetForwardTarget(IEngineObject* pEvent)
{
    IConnectionEnd* pEnd = nullptr;
    if (!QueryEngineObject(pEvent, IID_IConnectionEnd, reinterpret_cast<void**>(&pEnd)) || !pEnd)
        return nullptr;
    ISnapPoint* pAt = pEnd->GetSnapPoint();
    if (m_pEndA && pAt == m_pEndB)
        return m_pEndA;
    if (m_pEndB && pAt == m_pEndA)
        return m_pEndB;
    return nullptr;
}

LONG CConnection::Forward(IEngineObject* pEvent)
{
    ISnapPoint* pTarget = GetForwardTarget(pEvent);
    if (!pTarget || !pTarget->GetPortOwner())
        return 0;
    // The far owner hears of the event through its connection listener,
    // which only symbols have; an owner without one receives nothing.
    void* pListener = nullptr;
    if (!pTarget->GetPortOwner()->QueryInterface(IID_IConnectionListener, &pListener) || !pListener)
        return 0;
    return static_cast<IConnectionListener*>(pListener)->OnConnectionEvent(pEvent) ? 1 : 0;
}

// ---- Queue ----

void CConnection::ReleaseEvent(IEngineObject* pEvent) { ReleaseInterface(pEvent); }

bool CConnection::InsertEntry(IEngineObject* pEvent, DWORD nPriority)
{
    if (!pEvent)
        return false;
    if (m_queue.size() >= MaxQueuedEntries) {
        IEngineObject* pDropped = m_queue.front().pEvent;
        m_queue.erase(m_queue.begin());
        ReleaseEvent(pDropped);
    }
    auto it = m_queue.begin();
    while (it != m_queue.end() && it->nPriority <= nPriority)
        ++it;
    // Counted once it is in the queue, so that a failed insert holds nothing.
    m_queue.insert(it, Entry{pEvent, nPriority});
    AddRefInterface(pEvent);
    return true;
}

bool CConnection::PopEntry(IConnection* pReceiver)
{
    if (m_queue.empty())
        return false;
    IEngineObject* pEvent = m_queue.front().pEvent;
    // The queue's reference goes with the holder, also when a reaction throws.
    const CRefPtr<IRefCount> held = CRefPtr<IRefCount>::Adopt(GetPairedRefCount(pEvent));
    m_queue.erase(m_queue.begin());
    // The receiver may remove this record: nothing of it is touched after.
    if (pReceiver)
        pReceiver->Forward(pEvent);
    return true;
}

void CConnection::ClearEntries()
{
    // Releasing an event may release a port and what hangs on it: take each
    // entry out of the queue before it goes.
    while (!m_queue.empty()) {
        IEngineObject* pEvent = m_queue.back().pEvent;
        m_queue.pop_back();
        ReleaseEvent(pEvent);
    }
}

// ---- Ends ----

void CConnection::ReplaceEnd(ISnapPoint*& rEnd, ISnapPoint* pNew)
{
    if (pNew)
        pNew->GetPortComponent()->AddRef();
    ISnapPoint* pOld = rEnd;
    rEnd = pNew;
    if (pOld)
        pOld->GetPortComponent()->Release();
}

void CConnection::SetEndA(ISnapPoint* pEnd) { ReplaceEnd(m_pEndA, pEnd); }
void CConnection::SetEndB(ISnapPoint* pEnd) { ReplaceEnd(m_pEndB, pEnd); }

void CConnection::Detach()
{
    ClearEntries();
    SetEndA(nullptr);
    SetEndB(nullptr);
}

BOOL CConnection::EndsCoincide()
{
    if (!m_pEndA || !m_pEndB)
        return FALSE;
    const POINT a = m_pEndA->GetPortPosition();
    const POINT b = m_pEndB->GetPortPosition();
    return a.x == b.x && a.y == b.y;
}
