// CHostViewportLayer: the window the viewport lives in (the view). It turns
// the window's messages and commands into events for the listeners and the
// controller, and converts coordinates through a DC of that window.
#pragma once

#include "editing/ModelViewportLayer.h"

struct AFX_CMDHANDLERINFO;
class CDiagramViewport;
class CWindowEventFactory;

class CHostViewportLayer : public CModelViewportLayer {
public:
    CHostViewportLayer() = default;
    ~CHostViewportLayer() override = default;

    // Stores the host, SetOwner(owner), answers Initialize (which creates
    // and attaches the controller). The view calls it from its WM_CREATE.
    virtual BOOL Attach(CWnd* pHost, CViewportGraphic* pOwner);
    CWnd* GetHostWnd() override { return m_pHostWnd; }
    // The device point lies in the visible rectangle.
    virtual BOOL PtInVisibleArea(const POINT* pDevice);
    // Called by the view before its own message map: the capture owner,
    // then the listeners, then (for mouse messages only inside the drawing
    // area) the controller's message map. TRUE when handled.
    virtual BOOL HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Called by the view when its own routing found no handler.
    virtual BOOL RouteCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    // The host window's update rectangle (device pixels).
    virtual BOOL GetUpdateRect(RECT* pOut, BOOL bErase);
    // Nothing here; the ruler level erases its tracking marks.
    virtual void RemoveOverlays();
    // NULL here; the diagram viewport answers the process-wide factory.
    virtual CWindowEventFactory* GetEventFactory();
    // This viewport as the diagram viewport its controller works with; NULL
    // below that level.
    virtual CDiagramViewport* GetDiagramViewport();

    // Creates the controller and attaches it to the host window.
    BOOL Initialize() override;
    // The logical rectangle grown by one on the right and bottom, in
    // pixels, invalidated in the host window.
    void InvalidateRect(const RECT* pLogical, BOOL bErase, BOOL bUpdateNow) override;

    // Through a client DC that the viewport prepares.
    void LPtoDP(SIZE* pSize) override;
    void LPtoDP(RECT* pRect) override;
    void LPtoDP(POINT* pPoints, int nCount) override;
    void DPtoLP(SIZE* pSize) override;
    void DPtoLP(RECT* pRect) override;
    void DPtoLP(POINT* pPoints, int nCount) override;

protected:
    CWnd* m_pHostWnd = nullptr;
};
