/*
 * Keeps references to listeners and passes diagram events on to them. Advise takes one reference
 * for each registration; Unadvise and the destructor give it back.
 */
#include "document/EventSource.h"

CEventSource::~CEventSource()
{
    for (int i = m_listeners.GetSize() - 1; i >= 0; --i) {
        IDiagramEventSink* pListener = m_listeners[i];
        // The entry leaves the list before the release, which may destroy the listener.
        m_listeners.RemoveAt(i, 1);
        ReleaseInterface(pListener);
    }
}

void CEventSource::Advise(IDiagramEventSink* pListener)
{
    if (!pListener)
        return;
    AddRefInterface(pListener);
    m_listeners.Add(pListener);
}

void CEventSource::Unadvise(IDiagramEventSink* pListener)
{
    if (!pListener)
        return;
    // Walking backwards keeps a removal from shifting entries not yet visited. With the list A, B,
    // A, removing A takes index 2, then index 0, and releases twice.
    for (int i = m_listeners.GetSize() - 1; i >= 0; --i) {
        if (m_listeners[i] == pListener) {
            m_listeners.RemoveAt(i, 1);
            ReleaseInterface(pListener);
        }
    }
}

void CEventSource::Fire(IDiagramModel* pSource, IDiagramEventSink* pOrigin, CDiagramCommand* pCommand)
{
    for (int i = 0; i < m_listeners.GetSize(); ++i) {
        IDiagramEventSink* pListener = m_listeners[i];
        if (!pListener || pListener == pOrigin)
            continue;
        // A listener that unregisters itself during its call would otherwise
        // be destroyed while it is still running.
        AddRefInterface(pListener);
        pListener->OnDiagramEvent(pSource, pCommand);
        ReleaseInterface(pListener);
    }
}
