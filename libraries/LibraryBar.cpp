/*
 * Hosts the library tabs inside a sizing bar. Create prepares the tab window object, and the
 * creation of the bar's own window then leads to OnCreate, which gives the tabs their window.
 * After that OnSize keeps them fitted to the bar's inner area, and commands are offered to them
 * before the bar.
 */
#include "libraries/LibraryBar.h"

#include "document/DiagramDocBase.h"
#include "framework/View.h"

BEGIN_MESSAGE_MAP(CLibraryBar, CKitSizingControlBar)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

CLibraryBar::~CLibraryBar() = default;

BOOL CLibraryBar::Create(CView* pView, LPCSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper,
                         UINT nID, DWORD dwStyle)
{
    m_pView = pView;
    auto* pDoc = pView ? dynamic_cast<CDiagramDocBase*>(pView->GetDocument()) : nullptr;
    // Must exist before the base class's Create runs, since OnCreate is called from within it and
    // fails without the object.
    m_pTabWnd = std::make_unique<CLibraryTabWnd>(pDoc);
    m_pTabWnd->SetStyle(std::make_unique<CLibraryViewStyle>());
    return CKitSizingControlBar::Create(lpszWindowName, pParentWnd, sizeDefault, bHasGripper, nID, dwStyle);
}

int CLibraryBar::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (Default() == -1)
        return -1;
    (void)lpcs;
    if (!m_pTabWnd || !m_pTabWnd->Create(WS_VISIBLE, CRect(0, 0, 0, 0), this, CLibraryTabWnd::kControlId))
        return -1;
    return 0;
}

void CLibraryBar::OnSize(UINT nType, int cx, int cy)
{
    CKitSizingControlBar::OnSize(nType, cx, cy);
    // A size message can come before the tabs have a window.
    if (m_pTabWnd && m_pTabWnd->m_hWnd) {
        CRect rc;
        GetInsideRect(rc);
        m_pTabWnd->MoveWindow(&rc, TRUE);
    }
}

BOOL CLibraryBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pTabWnd && m_pTabWnd->m_hWnd && m_pTabWnd->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CKitSizingControlBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
