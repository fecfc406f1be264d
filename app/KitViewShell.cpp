/*
 * Connects the view shell to the toolbar kit: context menus, double clicks on views and the print
 * preview class are passed on to it.
 */
#include "app/KitViewShell.h"

#include "toolbarkit/KitContextMenuManager.h"
#include "toolbarkit/KitMouseManager.h"
#include "toolbarkit/KitPrintPreviewView.h"
#include "toolbarkit/KitWorkspace.h"

UINT CKitViewShell::ShowContextMenu(UINT nMenuId, POINT ptScreen, CWnd* pOwner)
{
    // The leading :: picks the global function; without it the member would call itself.
    return ::ShowContextMenu(nMenuId, ptScreen, pOwner);
}

BOOL CKitViewShell::OnViewDoubleClick(CWnd* pView, int nViewId)
{
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    CKitMouseManager* pMouse = pWorkspace != nullptr ? pWorkspace->GetMouseManager() : nullptr;
    // With no workspace or mouse manager, the double click only beeps and counts as unhandled.
    if (pMouse == nullptr) {
        ::MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    return pMouse->OnViewDoubleClick(pView, nViewId);
}

CRuntimeClass* CKitViewShell::GetPreviewViewClass() { return RUNTIME_CLASS(CKitPrintPreviewView); }
