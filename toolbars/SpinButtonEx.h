// CSpinButtonEx: a spin button with the flat look and a tooltip of its own.
// Beside its edit buddy it draws the frame that joins it to the edit (sunken
// while either is hot); while it is not hot its two halves are flat boxes.
// CBuddySpinButton is the spin button that dialogs bind to an edit field.
#pragma once

#include "framework/SpinButtonCtrl.h"
#include "toolbars/FlatCtrl.h"

class CSpinButtonEx : public CFlatCtrl<CSpinButtonCtrl> {
public:
    CSpinButtonEx() = default;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintFlat();
};

class CBuddySpinButton : public CSpinButtonEx {
public:
    CBuddySpinButton() = default;
};
