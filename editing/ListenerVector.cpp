#include "editing/ListenerVector.h"

#include <algorithm>

CListenerVector::~CListenerVector() { RemoveAll(); }

bool CListenerVector::Add(IEventListener* pListener)
{
    if (!pListener)
        return false;
    pListener->AddRef();
    m_listeners.push_back(pListener);
    return true;
}

bool CListenerVector::Remove(IEventListener* pListener)
{
    auto it = std::find(m_listeners.begin(), m_listeners.end(), pListener);
    if (it == m_listeners.end())
        return false;
    m_listeners.erase(it);
    pListener->Release();
    return true;
}

void CListenerVector::RemoveAll()
{
    while (!m_listeners.empty()) {
        IEventListener* pLast = m_listeners.back();
        m_listeners.pop_back();
        pLast->Release();
    }
}

bool CListenerVector::Dispatch(IWindowEvent* pEvent)
{
    if (!pEvent)
        return false;
    // Over a counted copy: a listener may unadvise itself or another during
    // the call. One that left before its turn is skipped, the others each
    // see the event exactly once, and one added meanwhile waits for the next.
    std::vector<IEventListener*> snapshot(m_listeners);
    for (IEventListener* pListener : snapshot)
        pListener->AddRef();
    int nConsumed = 0;
    for (IEventListener* pListener : snapshot) {
        if (std::find(m_listeners.begin(), m_listeners.end(), pListener) == m_listeners.end())
            continue;
        if (pListener->HandleEvent(pEvent))
            ++nConsumed;
    }
    for (IEventListener* pListener : snapshot)
        pListener->Release();
    return nConsumed > 0;
}
