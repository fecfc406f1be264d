// CFormatTextToolBar: the bar of the selected text's font, style and alignment. The
// font boxes and the colour button come later; here all its buttons are
// plain.
#pragma once

#include "app/AppToolBar.h"

class CFormatTextToolBar : public CAppToolBar {};
