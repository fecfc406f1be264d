// CConnection: the record of a connection between two snap points, kept by
// the owners at both ends (each holds one reference). It tells whether the
// owner at the far end follows a move, forwards connection events from one
// end towards the other, and queues pending events by priority. Archives
// store its two ends and a reserved word; the queue is never stored.
#pragma once

#include <vector>

#include "framework/Object.h"
#include "model/IConnection.h"
#include "model/IConnectionQueue.h"
#include "model/RefCount.h"

class ISnapPoint;

class CConnection : public CObject, public TInterfacePair<IConnection>, public IConnectionQueue {
    DECLARE_SERIAL(CConnection)
public:
    // Either end may be null; each end that is given gets one reference.
    explicit CConnection(ISnapPoint* pEndA = nullptr, ISnapPoint* pEndB = nullptr);
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;
    ~CConnection() override;

    void Serialize(CArchive& ar) override;

    // The far owner's FollowConnection value for the given end; 0 for null or
    // for a port that is neither end.
    virtual BOOL OtherEndFollows(ISnapPoint* pEnd);
    virtual BOOL EndBOwnerFollows();
    virtual BOOL EndAOwnerFollows();

    // The connection id answers IConnection, the queue id IConnectionQueue.
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    // One count for both interfaces; the record dies at 0.
    LONG AddRef() override;
    LONG Release() override;
    LONG GetRefCount() const { return m_nRefCount; }
    // An archive that read the object holds one reference until it closes.
    BOOL AddArchiveRef() override
    {
        AddRef();
        return TRUE;
    }
    void ReleaseArchiveRef() override { Release(); }
    IConnection* GetConnectionInterface() { return this; }
    IConnectionQueue* GetQueueInterface() { return this; }

    // ---- IConnection ----
    LONG Forward(IEngineObject* pEvent) override;
    // The end an event travels to: end A for an event at end B, else end B
    // for an event at end A; null for anything else.
    ISnapPoint* GetForwardTarget(IEngineObject* pEvent);

    // ---- IConnectionQueue ----
    bool InsertEntry(IEngineObject* pEvent, DWORD nPriority) override;
    bool PopEntry(IConnection* pReceiver) override;
    void ClearEntries() override;
    int GetEntryCount() const { return static_cast<int>(m_queue.size()); }

    ISnapPoint* GetEndA() const { return m_pEndA; }
    ISnapPoint* GetEndB() const { return m_pEndB; }
    // Each takes a reference on the new end and releases the previous one.
    void SetEndA(ISnapPoint* pEnd);
    void SetEndB(ISnapPoint* pEnd);
    // Empties the queue and lets go of both ends.
    void Detach();
    // Both ends set and at the same point of the diagram.
    BOOL EndsCoincide();

    // At most this many events wait in the queue.
    enum { MaxQueuedEntries = 4 };

    // Where the connection stood in the list of the symbol owning end A
    // (nEnd 0) or end B (1) when that symbol last let it go, or -1: a symbol
    // that leaves the diagram and comes back finds its connections listed
    // at their former places at the far ends.
    int GetSlotHint(int nEnd) const { return nEnd == 0 || nEnd == 1 ? m_slotHints[nEnd] : -1; }
    void SetSlotHint(int nEnd, int nSlot)
    {
        if (nEnd == 0 || nEnd == 1)
            m_slotHints[nEnd] = nSlot;
    }

private:
    struct Entry {
        IEngineObject* pEvent; // one reference held
        DWORD nPriority;
    };

    static BOOL OwnerFollows(ISnapPoint* pEnd);
    static void ReplaceEnd(ISnapPoint*& rEnd, ISnapPoint* pNew);
    static void ReleaseEvent(IEngineObject* pEvent);

    LONG m_nRefCount = 0;
    ISnapPoint* m_pEndA = nullptr;
    ISnapPoint* m_pEndB = nullptr;
    std::vector<Entry> m_queue; // ascending priority
    int m_slotHints[2] = {-1, -1};
};
