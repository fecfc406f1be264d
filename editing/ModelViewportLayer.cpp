/*
 * Connects the mapping to a diagram model, a controller and a host window. SetModel registers the
 * layer with the model and passes the model on to the controller present at that time, so the
 * controller has to be set first. PrepareDC loads the origin, extents and zoom into a DC. Dispatch
 * offers window events to the controller and, if it does not consume them, to the listeners.
 */
#include "editing/ModelViewportLayer.h"

#include "document/DiagramModel.h"
#include "editing/EditingGuids.h"
#include "editing/IHostWindow.h"
#include "editing/ViewportController.h"
#include "editing/WindowEventInterfaces.h"
#include "framework/DC.h"
#include "model/EngineGuids.h"

CModelViewportLayer::~CModelViewportLayer()
{
    if (m_pModel)
        m_pModel->Unadvise(this);
    if (m_bOwnsController)
        delete m_pController;
    // Cleared before the listeners are released, so that code run by a release finds no controller
    // instead of a deleted one.
    m_pController = nullptr;
    m_listeners.RemoveAll();
}

bool CModelViewportLayer::QueryInterface(const GUID& iid, void** ppOut)
{
    if (CMappingViewportLayer::QueryInterface(iid, ppOut))
        return true;
    if (iid == IID_IWindowEventSource) {
        *ppOut = static_cast<IWindowEventSource*>(this);
        return true;
    }
    if (iid == IID_IDiagramEventSink) {
        *ppOut = static_cast<IDiagramEventSink*>(this);
        return true;
    }
    *ppOut = nullptr;
    return false;
}

BOOL CModelViewportLayer::SetBounds(const RECT* pDevice)
{
    POINT oldPosition;
    SIZE oldSize;
    IBounds* pBounds = GetBoundsInterface();
    pBounds->SetPosition(&oldPosition, pDevice->left, pDevice->top);
    pBounds->SetSize(&oldSize, pDevice->right - pDevice->left, pDevice->bottom - pDevice->top);
    return TRUE;
}

void CModelViewportLayer::SetModel(CDiagramModel* pModel)
{
    // The previous diagram lets go of the viewport: it would otherwise keep
    // calling a viewport that shows another diagram, and one that is gone.
    if (m_pModel && m_pModel != pModel)
        m_pModel->Unadvise(this);
    // Compared before the assignment: setting the same model again must not advise twice, yet the
    // controller is still told.
    const bool bNew = m_pModel != pModel;
    m_pModel = pModel;
    if (pModel && bNew)
        pModel->Advise(this);
    if (m_pController)
        m_pController->SetModel(pModel);
}

BOOL CModelViewportLayer::CreateController() { return TRUE; }

// With bOwned the destructor deletes the controller; otherwise the caller keeps it alive while it
// is set here.
void CModelViewportLayer::SetController(CViewportController* pController, BOOL bOwned)
{
    m_pController = pController;
    m_bOwnsController = bOwned ? TRUE : FALSE;
}

namespace {

// The window of the graphic's IHostWindow, or NULL.
HWND QueryHostWindow(IEngineObject* pObject)
{
    void* pHost = nullptr;
    if (!QueryEngineObject(pObject, IID_IHostWindow, &pHost))
        return nullptr;
    return static_cast<IHostWindow*>(pHost)->GetHostWindowHandle();
}

} // namespace

void CModelViewportLayer::InvalidateDeviceRect(const RECT* pDevice, BOOL bErase)
{
    if (HWND hWnd = QueryHostWindow(GetGraphicInterface()))
        ::InvalidateRect(hWnd, pDevice, bErase);
}

void CModelViewportLayer::ValidateRect(const RECT* pLogical)
{
    if (HWND hWnd = QueryHostWindow(GetGraphicInterface()))
        ::ValidateRect(hWnd, pLogical);
}

void CModelViewportLayer::PrepareDC(CDC* pDC)
{
    POINT area;
    GetPosition(&area);
    pDC->SetViewportOrg(area.x, area.y);
    pDC->SetWindowOrg(GetOrigin());
    // Mode before extents, and window before viewport extent: GDI ignores new extents in the fixed
    // modes, and MM_ISOTROPIC adjusts the viewport extent to the window extent already set.
    pDC->SetMapMode(GetMapMode());
    pDC->SetWindowExt(GetWindowExtent());
    pDC->SetViewportExt(GetViewportExtent());
    // Every viewport answers IViewportZoom: the zoom scales the window
    // extent that the DC holds now.
    pDC->SetMapMode(MM_ANISOTROPIC);
    SIZE window = pDC->GetWindowExt();
    SIZE viewport = pDC->GetViewportExt();
    // At 200 % a window extent of 1000 becomes 500 over the same viewport extent, so a unit covers
    // twice the pixels.
    ApplyZoom(&window, &viewport);
    pDC->SetWindowExt(window);
    pDC->SetViewportExt(viewport);
}

bool CModelViewportLayer::Dispatch(IWindowEvent* pEvent)
{
    if (!pEvent)
        return false;
    void* pFound = nullptr;
    // A mouse event outside the drawing area reaches neither controller nor listeners; other
    // events skip the test. PtInRect leaves out the right and bottom edges.
    if (pEvent->QueryInterface(IID_IMouseEvent, &pFound)) {
        POINT pt;
        static_cast<IMouseEvent*>(pFound)->GetPoint(&pt);
        DPtoLP(&pt, 1);
        const RECT visible = GetVisibleRect();
        if (!::PtInRect(&visible, pt))
            return false;
    }
    if (m_pController && m_pController->GetEventSource()->Dispatch(pEvent))
        return true;
    return m_listeners.Dispatch(pEvent);
}

// The model advised in SetModel reports here; this layer does not react.
void CModelViewportLayer::OnDiagramEvent(IDiagramModel*, CDiagramCommand*) {}
