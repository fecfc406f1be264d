// CDialogBar: a control bar made from a dialog template: the template's
// controls sit on the bar, their commands go to the bar's owner (the frame),
// and they are enabled, checked and labelled by the frame's update handlers
// at idle time. A horizontal bar stretches to the frame's width with the
// template's height.
#pragma once

#include "framework/ControlBar.h"

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar() = default;
    ~CDialogBar() override;

    // nStyle: the alignment (CBRS_TOP, ...) and window style bits; nID:
    // the bar's window id. FALSE when the template is missing or the window
    // cannot be made.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CSize m_sizeDefault;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
