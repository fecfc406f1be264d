/*
 * Resolves the host window before the base constructor opens its DC; a NULL viewport yields no
 * window and skips preparation.
 */
#include "editing/ViewportDC.h"

#include "editing/MappingViewportLayer.h"
#include "framework/Wnd.h"

namespace {
CWnd* HostOf(CMappingViewportLayer* pViewport) { return pViewport ? pViewport->GetHostWnd() : nullptr; }
} // namespace

CViewportDC::CViewportDC(CMappingViewportLayer* pViewport, int nPrepare) : CClientDC(HostOf(pViewport))
{
    if (nPrepare == 1 && pViewport)
        pViewport->PrepareDC(this);
}
