// CZoomToolBar: the bar of the zoom commands with the zoom box.
#pragma once

#include "toolbars/AppToolBar.h"

class CZoomToolBar : public CAppToolBar {
protected:
    void OnReset() override;
};
