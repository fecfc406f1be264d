// CFormatShapeToolBar: the bar of the selected shapes' style, layer, lines and
// fill: style and layer boxes, line width, pattern and end boxes, the fill
// pattern box and the colour buttons. It alone has a run-time class of its
// own, so that it can be created from its class.
#pragma once

#include "toolbars/AppToolBar.h"

class CFormatShapeToolBar : public CAppToolBar {
    DECLARE_DYNCREATE(CFormatShapeToolBar)
protected:
    void OnReset() override;
};
