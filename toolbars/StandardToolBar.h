// CStandardToolBar: the main frame's Standard bar (files, printing, clipboard, undo, help). Its New and Open buttons are menu buttons.
#pragma once

#include "toolbars/AppToolBar.h"

class CStandardToolBar : public CAppToolBar {
protected:
    void OnReset() override;
};
