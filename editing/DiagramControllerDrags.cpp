// The permissions the pointer tool and the drags (CSelectTool, CMoveTool,
// CRotateTool, CResizeTool, CRubberBandTool) ask.
#include "editing/DiagramController.h"
#include "editing/EditPermissions.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/Connector.h"
#include "shapes/CurveComponent.h"
#include "shapes/LineComponent.h"

// ---- permissions ----

BOOL CDiagramController::IsLineLike(CComponent* pComponent)
{
    if (!pComponent)
        return FALSE;
    if (dynamic_cast<CLineComponent*>(pComponent) || dynamic_cast<CConnector*>(pComponent))
        return TRUE;
    return dynamic_cast<CCurveComponent*>(pComponent) && !dynamic_cast<CClosedCurveComponent*>(pComponent);
}

BOOL CDiagramController::CanEditControlPoints(CComponent* pComponent)
{
    if (!pComponent || !EditRules::VerticesEditable(pComponent))
        return FALSE;
    return IsLineLike(pComponent) || pComponent->IsLayerUnlocked();
}

BOOL CDiagramController::UsesVertexHandles(CComponent* pComponent)
{
    if (!pComponent || pComponent->IsLayerLocked())
        return FALSE;
    return IsLineLike(pComponent) || (IsControlPointsMode() && CanEditControlPoints(pComponent));
}

BOOL CDiagramController::IsOleInitialized()
{
    // A thread without COM has no OLE either. Asking for the thread's
    // context says so at no cost, where the probe below would start OLE on
    // the thread (tens of milliseconds under Wine) only to stop it again.
    IUnknown* pContext = nullptr;
    if (::CoGetObjectContext(IID_IUnknown, reinterpret_cast<void**>(&pContext)) == CO_E_NOTINITIALIZED)
        return FALSE;
    if (pContext)
        pContext->Release();
    // OleInitialize answers S_FALSE when the thread has it already; a probe
    // that started it gives it back at once.
    const HRESULT hr = ::OleInitialize(nullptr);
    if (SUCCEEDED(hr))
        ::OleUninitialize();
    return hr == S_FALSE;
}
