// CKitToolCmdUI: a toolbar button while its command's update handler runs:
// Enable, SetCheck, SetRadio and SetText act on the button at m_nIndex of
// the bar in m_pOther.
#pragma once

#include "framework/CmdUI.h"

class CKitToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override;
    // Values above 2 count as 1; 2 is the indeterminate state.
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    // The text up to its first tab becomes the button's text.
    void SetText(LPCSTR lpszText) override;
};
