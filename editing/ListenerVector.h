// CListenerVector: listeners in registration order, each holding one
// reference while it is in the vector.
#pragma once

#include <vector>

#include "editing/EventListeners.h"
#include "model/RefPtr.h"

class CListenerVector {
public:
    CListenerVector() = default;
    CListenerVector(const CListenerVector&) = delete;
    CListenerVector& operator=(const CListenerVector&) = delete;
    // Releases the listeners from the last to the first.
    ~CListenerVector();

    // False for NULL; else the listener is counted and appended (a listener
    // may stand in the vector twice).
    bool Add(IEventListener* pListener);
    // The first entry equal to the pointer is released and removed; false
    // when there is none.
    bool Remove(IEventListener* pListener);
    void RemoveAll();
    // Every listener sees the event, also after one has consumed it; true
    // when at least one did.
    bool Dispatch(IWindowEvent* pEvent);

    int GetCount() const { return static_cast<int>(m_listeners.size()); }
    IEventListener* GetAt(int nIndex) const { return m_listeners[static_cast<size_t>(nIndex)].Get(); }

private:
    // The first entry of the listener, or the end.
    std::vector<CRefPtr<IEventListener>>::iterator Find(IEventListener* pListener);
    bool Holds(IEventListener* pListener) { return Find(pListener) != m_listeners.end(); }

    std::vector<CRefPtr<IEventListener>> m_listeners;
};
