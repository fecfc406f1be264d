// CImageEditorDlg: the modal "Image Editor". The canvas with its four
// toolbars (edit, view, tools, shapes), the colour bar of the drawing
// colour, the transparent colour button, the line width list and the zoom
// slider, kept in step with the canvas on every idle pass.
#pragma once

#include <memory>

#include "dialogs/HelpDialog.h"
#include "painteditor/LineWidthListCombo.h"
#include "painteditor/PaintArea.h"
#include "toolbarkit/KitColorBar.h"
#include "toolbarkit/KitColorButton.h"
#include "toolbarkit/KitToolBar.h"
#include "toolbars/ToolTipSliderCtrl.h"

// A toolbar inside a dialog: its buttons' commands go to the dialog, and
// the dialog's handlers decide their state.
class CPaintToolBar : public CKitToolBar {
public:
    void UpdateButtons(CCmdTarget* pTarget);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CImageEditorDlg : public CHelpDialog {
public:
    explicit CImageEditorDlg(CWnd* pParent = nullptr);
    ~CImageEditorDlg() override;

    CToolTipSliderCtrlEx m_slider;
    CKitColorButton m_transparentButton;
    CLineWidthListCombo m_lineWidths;
    CPaintArea m_canvas;
    CPaintToolBar m_editBar, m_toolsBar, m_shapesBar, m_viewBar;
    CKitColorBar m_colorBar;

    // One idle pass: the toolbars and the controls follow the canvas.
    void SyncWithCanvas();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateBar(CPaintToolBar& bar, UINT nResource, UINT nPlace);
    void OnSliderScroll(UINT nCode);
    int ToolOfCommand(UINT nID) const;
};
