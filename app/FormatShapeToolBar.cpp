/*
 * Supplies the run-time class through which the bar is created dynamically.
 */
#include "app/FormatShapeToolBar.h"

IMPLEMENT_DYNCREATE(CFormatShapeToolBar, CKitToolBar)
