// CControllerEventSource: the listener list of a viewport controller, which
// also carries the controller's model and viewport.
#pragma once

#include "editing/IWindowEventSource.h"
#include "editing/ListenerVector.h"

class CDiagramModel;
class CDiagramViewport;

class CControllerEventSource : public IWindowEventSource {
public:
    CControllerEventSource() = default;

    // The count is a constant: holding a reference does not keep the object alive and Release does
    // not delete it, so its lifetime is decided elsewhere.
    LONG AddRef() override { return 1; }
    LONG Release() override { return 1; }
    bool Dispatch(IWindowEvent* pEvent) override { return m_listeners.Dispatch(pEvent); }
    bool Advise(IEventListener* pListener) override { return m_listeners.Add(pListener); }
    bool Unadvise(IEventListener* pListener) override { return m_listeners.Remove(pListener); }

    // This stores a plain pointer: nothing is owned, and a model set earlier is simply forgotten.
    // Until the first call GetModel returns null, and the viewport pair below works the same way.
    virtual void SetModel(CDiagramModel* pModel) { m_pModel = pModel; }
    virtual CDiagramModel* GetModel() { return m_pModel; }
    virtual void SetViewport(CDiagramViewport* pViewport) { m_pViewport = pViewport; }
    virtual CDiagramViewport* GetViewport() { return m_pViewport; }

    CListenerVector& GetListeners() { return m_listeners; }

private:
    CListenerVector m_listeners;
    CDiagramModel* m_pModel = nullptr;
    CDiagramViewport* m_pViewport = nullptr;
};
