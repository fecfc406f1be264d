// CToolTipSliderCtrl: a slider with the flat look and a tooltip of its own:
// while it is not hot its thumb is outlined flat and its channel is a thin
// sunken groove. CToolTipSliderCtrlEx is the slider of the picture editor
// and the dialogs.
#pragma once

#include "framework/SliderCtrl.h"
#include "toolbars/FlatCtrl.h"

class CToolTipSliderCtrl : public CFlatCtrl<CSliderCtrl> {
public:
    CToolTipSliderCtrl() = default;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintFlat();
};

class CToolTipSliderCtrlEx : public CToolTipSliderCtrl {
public:
    CToolTipSliderCtrlEx() = default;
};
