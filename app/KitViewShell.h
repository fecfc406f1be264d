// CKitViewShell: the diagram views' shell over the toolbar kit: context
// menus through the kit's context-menu manager, double clicks through its
// mouse manager (the command the user tied to the view, or a user tool) and
// the kit's print preview view.
#pragma once

#include "editing/ViewShell.h"

class CKitViewShell final : public IViewShell {
public:
    UINT ShowContextMenu(UINT nMenuId, POINT ptScreen, CWnd* pOwner) override;
    BOOL OnViewDoubleClick(CWnd* pView, int nViewId) override;
    CRuntimeClass* GetPreviewViewClass() override;
};
