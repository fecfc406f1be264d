// CKitKeyAssignCtrl: the key-assign field of the Keyboard page, over the
// system's hot-key control. The control itself takes Delete, Backspace and
// Space as "no key"; here they are keys like any other, with or without a
// modifier, so that a shortcut may be Del alone.
#pragma once

#include "framework/Wnd.h"

class CKitKeyAssignCtrl : public CWnd {
public:
    CKitKeyAssignCtrl() = default;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
