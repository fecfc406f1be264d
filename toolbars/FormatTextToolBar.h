// CFormatTextToolBar: the bar of the selected texts' font, size, effects, alignment and colour: font name and size boxes.
#pragma once

#include "toolbars/AppToolBar.h"

class CFormatTextToolBar : public CAppToolBar {
protected:
    void OnReset() override;
};
