// CFlatButton: push buttons, check boxes and radio buttons with the flat
// look. While the mouse is elsewhere a push button shows a thin raised edge
// on its face and check boxes and radio buttons a flat box; a hot, enabled
// button keeps the system's three-dimensional look. Buttons have no frame of
// their own outside their client area.
#pragma once

#include "framework/Button.h"
#include "toolbars/FlatCtrl.h"

class CFlatButtonBase : public CFlatCtrl<CButton> {
public:
    CFlatButtonBase() = default;
};

class CFlatButton : public CFlatButtonBase {
public:
    CFlatButton() = default;

    // Radio buttons turn hot only under the mouse, never by the focus alone.
    void SetHot(BOOL bHot) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();

    DECLARE_MESSAGE_MAP()
};
