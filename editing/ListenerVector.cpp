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
    int nConsumed = 0;
    // By index into the live vector: a listener that unadvises another
    // during the call must not leave a released pointer to be called.
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        if (m_listeners[i]->HandleEvent(pEvent))
            ++nConsumed;
    }
    return nConsumed > 0;
}
