// CModelViewportLayer: the model shown, the controller that edits it and the
// viewport's own listener list. The viewport listens to the model (as an
// IDiagramEventSink) from SetModel until it is destroyed.
#pragma once

#include "document/IDiagramEventSink.h"
#include "editing/IWindowEventSource.h"
#include "editing/ListenerVector.h"
#include "editing/MappingViewportLayer.h"

class CDiagramModel;
class CViewportController;

class CModelViewportLayer : public CMappingViewportLayer,
                            public TInterfacePair<IDiagramEventSink>,
                            public IWindowEventSource {
public:
    CModelViewportLayer() = default;
    // Unregisters from the model, deletes an owned controller and releases
    // the listeners from the last to the first.
    ~CModelViewportLayer() override;

    // The mapping level's, then IWindowEventSource and IDiagramEventSink.
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    LONG AddRef() override { return 1; }
    LONG Release() override { return 1; }

    // IBounds SetPosition(left, top), then SetSize(width, height); TRUE.
    virtual BOOL SetBounds(const RECT* pDevice);
    virtual CDiagramModel* GetModel() { return m_pModel; }
    // Stores the model, registers with it and hands it to the controller.
    // A previous model is not unregistered.
    virtual void SetModel(CDiagramModel* pModel);
    // TRUE without creating anything here.
    virtual BOOL CreateController();
    virtual void SetController(CViewportController* pController, BOOL bOwned);
    virtual CViewportController* GetController() { return m_pController; }
    // Nothing for the diagram viewport, which answers no IHostWindow.
    virtual void InvalidateDeviceRect(const RECT* pDevice, BOOL bErase);

    void ValidateRect(const RECT* pLogical) override;
    // Viewport origin at the drawing area; the mapping and the zoom.
    void PrepareDC(CDC* pDC) override;

    // ---- IWindowEventSource ----
    // A mouse event outside the visible rectangle reaches nobody; then the
    // controller's list, then the viewport's own list.
    bool Dispatch(IWindowEvent* pEvent) override;
    bool Advise(IEventListener* pListener) override { return m_listeners.Add(pListener); }
    bool Unadvise(IEventListener* pListener) override { return m_listeners.Remove(pListener); }

    // ---- IDiagramEventSink ----
    void OnDiagramEvent(IDiagramModel* pSource, CDiagramCommand* pCommand) override;

    CListenerVector& GetListeners() { return m_listeners; }
    BOOL OwnsController() const { return m_bOwnsController; }

protected:
    CListenerVector m_listeners;
    CDiagramModel* m_pModel = nullptr;
    CViewportController* m_pController = nullptr;
    BYTE m_bOwnsController = FALSE;
};
