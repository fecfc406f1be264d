#include "editing/ListenerVector.h"

#include <algorithm>

CListenerVector::~CListenerVector() { RemoveAll(); }

bool CListenerVector::Add(IEventListener* pListener)
{
    if (!pListener)
        return false;
    m_listeners.emplace_back(pListener);
    return true;
}

std::vector<CRefPtr<IEventListener>>::iterator CListenerVector::Find(IEventListener* pListener)
{
    return std::find_if(m_listeners.begin(), m_listeners.end(),
                        [pListener](const CRefPtr<IEventListener>& held) { return held.Get() == pListener; });
}

bool CListenerVector::Remove(IEventListener* pListener)
{
    auto it = Find(pListener);
    if (it == m_listeners.end())
        return false;
    // Let go of only once the vector is whole again: the release may end
    // the listener, which may leave another vector or this one.
    const CRefPtr<IEventListener> gone = std::move(*it);
    m_listeners.erase(it);
    return true;
}

void CListenerVector::RemoveAll()
{
    while (!m_listeners.empty()) {
        const CRefPtr<IEventListener> last = std::move(m_listeners.back());
        m_listeners.pop_back();
    }
}

bool CListenerVector::Dispatch(IWindowEvent* pEvent)
{
    if (!pEvent)
        return false;
    // Over a counted copy: a listener may unadvise itself or another during
    // the call. One that left before its turn is skipped, the others each
    // see the event exactly once, and one added meanwhile waits for the next.
    const std::vector<CRefPtr<IEventListener>> snapshot(m_listeners);
    int nConsumed = 0;
    for (const CRefPtr<IEventListener>& pListener : snapshot) {
        if (!Holds(pListener.Get()))
            continue;
        if (pListener->HandleEvent(pEvent))
            ++nConsumed;
    }
    return nConsumed > 0;
}
