// CAppToolBar: the base of the main frame's toolbars. Each bar is one kit
// toolbar built from the toolbar resource of its id, with the string of that
// id as its title. The bars that put drop-downs, format boxes or colour
// buttons in place of plain buttons do so in the kit's reset hook. A click
// on one of the colour buttons (line, pattern, fill and text colour) drops
// the named colour palette below it; the colour chosen there becomes the
// button's colour and its command runs, which applies it to the selection.
#pragma once

#include "toolbarkit/KitToolBar.h"

class CFrameWnd;
class CKitColorBar;

class CAppToolBar : public CKitToolBar {
public:
    // Creates the bar in the frame with the resource id as its control id,
    // loads its buttons and title, and lets it dock on the sides of
    // dwDockStyle (CBRS_ALIGN_*). FALSE when the window or the resource
    // cannot be made.
    BOOL Create(CFrameWnd* pParentFrame, UINT nIDResource, DWORD dwDockStyle);

    // Drops the named palette of colour command nID below its button, as a
    // click does; null when the bar has no such button.
    CKitColorBar* DropColorPalette(UINT nID);
    static BOOL IsColorCommand(UINT nID);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
