// CAppToolBar: the base of the main frame's toolbars. Each bar is one kit
// toolbar built from the toolbar resource of its id, with the string of that
// id as its title. The bars that put drop-downs, format boxes or colour
// buttons in place of plain buttons do so in the kit's reset hook.
#pragma once

#include "toolbarkit/KitToolBar.h"

class CFrameWnd;

class CAppToolBar : public CKitToolBar {
public:
    // Creates the bar in the frame with the resource id as its control id,
    // loads its buttons and title, and lets it dock on the sides of
    // dwDockStyle (CBRS_ALIGN_*). FALSE when the window or the resource
    // cannot be made.
    BOOL Create(CFrameWnd* pParentFrame, UINT nIDResource, DWORD dwDockStyle);
};
