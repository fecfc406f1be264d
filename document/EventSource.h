// The listener list of a diagram (and of a command history): listeners in
// the order they registered, each held with one reference.
#pragma once

#include "document/IDiagramEventSink.h"
#include "model/ObjectList.h"

class CEventSource {
public:
    CEventSource() = default;
    CEventSource(const CEventSource&) = delete;
    CEventSource& operator=(const CEventSource&) = delete;
    // Releases every listener, the last first.
    ~CEventSource();

    // A null listener is ignored; the same listener may be registered twice
    // and is then called twice.
    void Advise(IDiagramEventSink* pListener);
    // Releases and removes every registration of the listener.
    void Unadvise(IDiagramEventSink* pListener);
    // Calls every listener but pOrigin, in registration order. The end of the
    // list is read again after each call, so that a listener registered
    // meanwhile is reached in the same pass.
    void Fire(IDiagramModel* pSource, IDiagramEventSink* pOrigin, CDiagramCommand* pCommand);

    int GetCount() const { return m_listeners.GetSize(); }
    IDiagramEventSink* GetAt(int nIndex) { return m_listeners[nIndex]; }

private:
    CObjectList<IDiagramEventSink*> m_listeners;
};
