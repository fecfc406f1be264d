// CFormatShapeToolBar: the bar of the selected shapes' style, layer, lines and fill.
// The format boxes and colour buttons come later; here all its buttons are
// plain. It alone has a run-time class of its own, so that it can be
// created from its class.
#pragma once

#include "app/AppToolBar.h"

class CFormatShapeToolBar : public CAppToolBar {
    DECLARE_DYNCREATE(CFormatShapeToolBar)
};
