#include "editing/ViewportDC.h"

#include "editing/MappingViewportLayer.h"
#include "framework/ResourceException.h"
#include "framework/Wnd.h"

CViewportDC::CViewportDC(CMappingViewportLayer* pViewport, int nPrepare) : m_hWnd(nullptr)
{
    CWnd* pHost = pViewport ? pViewport->GetHostWnd() : nullptr;
    m_hWnd = pHost ? pHost->m_hWnd : nullptr;
    HDC hDC = ::GetDC(m_hWnd);
    if (!hDC)
        AfxThrowResourceException();
    Attach(hDC);
    if (nPrepare == 1 && pViewport)
        pViewport->PrepareDC(this);
}

CViewportDC::~CViewportDC()
{
    HDC hDC = Detach();
    if (hDC)
        ::ReleaseDC(m_hWnd, hDC);
}
