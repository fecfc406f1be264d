/*
 * Connects the paint canvas to the controls around it. Toolbar clicks reach OnCmdMsg, which turns
 * a tool's id into SetTool and other ids into canvas calls; colour, width and zoom changes come in
 * through OnCommand and WindowProc and are written straight to the canvas. The canvas holds the
 * state, and SyncWithCanvas reads it back on each WM_KICKIDLE, so changes that start in the canvas
 * show up in the controls too. OnInitDialog has to give the canvas an image and create the bars
 * before the first sync.
 */
#include "painteditor/ImageEditorDlg.h"

#include "framework/AfxMessages.h"
#include "framework/DataExchange.h"
#include "toolbarkit/KitIds.h"
#include "toolbarkit/KitToolCmdUI.h"
#include "toolbars/NamedColors.h"
#include "resources/resource.h"

namespace {

// One row serves both directions: OnCmdMsg uses it to pick the tool and to decide which button is
// checked.
struct ToolCommand {
    UINT nID;
    int nTool;
};
// ToolMoving has no row because no button selects it; OnCmdMsg shows it as the select tool.
const ToolCommand kToolCommands[] = {
    {ID_PAINT_MAGNIFIER, CPaintArea::ToolMagnifier}, {ID_PAINT_SELECT, CPaintArea::ToolSelect},
    {ID_PAINT_ERASER, CPaintArea::ToolEraser},       {ID_PAINT_FILL, CPaintArea::ToolFill},
    {ID_PAINT_PICK_COLOR, CPaintArea::ToolPickColor}, {ID_PAINT_PENCIL, CPaintArea::ToolPencil},
    {ID_PAINT_AIRBRUSH, CPaintArea::ToolAirbrush},   {ID_PAINT_TEXT, CPaintArea::ToolText},
    {ID_PAINT_LINE, CPaintArea::ToolLine},           {ID_PAINT_RECT, CPaintArea::ToolRect},
    {ID_PAINT_ROUND_RECT, CPaintArea::ToolRoundRect}, {ID_PAINT_ELLIPSE, CPaintArea::ToolEllipse},
    {ID_PAINT_FILLED_RECT, CPaintArea::ToolFilledRect},
    {ID_PAINT_FILLED_ROUND_RECT, CPaintArea::ToolFilledRoundRect},
    {ID_PAINT_FILLED_ELLIPSE, CPaintArea::ToolFilledEllipse},
};

} // namespace

// Turns a click in the inner toolbar control into a plain command for the dialog. The notification
// code and lParam are sent as zero, the form of a menu command, so the dialog routes it as a
// command and not as a control's notification.
BOOL CPaintToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam != 0 && reinterpret_cast<HWND>(lParam) == m_hWndToolBar) {
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_COMMAND, MAKEWPARAM(LOWORD(wParam), 0), 0);
        return TRUE;
    }
    return CKitToolBar::OnCommand(wParam, lParam);
}

// Asks pTarget for the state of each button by its command id. Separators are skipped but still
// count in the index, so m_nIndex has to be the position i and not a running number of buttons.
void CPaintToolBar::UpdateButtons(CCmdTarget* pTarget)
{
    // A bar whose placeholder was missing has no window, yet the idle pass still calls this.
    if (!m_hWnd)
        return;
    CKitToolCmdUI state;
    state.m_pOther = this;
    const int nCount = GetCount();
    state.m_nIndexMax = static_cast<UINT>(nCount);
    for (int i = 0; i < nCount; i++) {
        const UINT nID = GetItemID(i);
        if ((GetButtonStyle(i) & TBBS_SEPARATOR) || nID == 0)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = nID;
        // The query arrives in the target's OnCmdMsg as CN_UPDATE_COMMAND_UI; TRUE disables a
        // button that nobody handles.
        state.DoUpdate(pTarget, TRUE);
    }
}

CImageEditorDlg::CImageEditorDlg(CWnd* pParent) : CHelpDialog(IDD_PAINT_EDITOR, pParent) {}

CImageEditorDlg::~CImageEditorDlg()
{
    // The members are destroyed only after this body, so the bar is still a complete object while
    // its window goes.
    if (m_colorBar.m_hWnd)
        m_colorBar.DestroyWindow();
}

// Runs from the base class's OnInitDialog and attaches the four controls to their template
// windows; the rest of OnInitDialog sends them messages and so depends on it.
void CImageEditorDlg::DoDataExchange(CDataExchange* pDX)
{
    CHelpDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAINT_ZOOM_SLIDER, m_slider);
    DDX_Control(pDX, IDC_PAINT_TRANSPARENT, m_transparentButton);
    DDX_Control(pDX, IDC_PAINT_LINE_WIDTH, m_lineWidths);
    DDX_Control(pDX, IDC_PAINT_CANVAS, m_canvas);
}

// Lays a toolbar over the placeholder control nPlace, two pixels inside its edge. If the
// placeholder is missing, the bar is left without a window and the dialog opens without it.
void CImageEditorDlg::CreateBar(CPaintToolBar& bar, UINT nResource, UINT nPlace)
{
    CWnd* pPlace = GetDlgItem(static_cast<int>(nPlace));
    if (!pPlace)
        return;
    CRect rc;
    pPlace->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.DeflateRect(2, 2);
    if (!bar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_WRAPABLE, WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY,
                      AFX_IDW_TOOLBAR) ||
        !bar.LoadToolBar(nResource))
        return;
    // Three buttons to a row.
    for (int i = 0, n = 0; i < bar.GetCount(); ++i) {
        if (bar.GetButtonStyle(i) & TBBS_SEPARATOR)
            continue;
        // Separators are not counted, so with a separator at index 3 the wrapped buttons are those
        // at 2 and 6. The flag is added to the existing style so that the button keeps its other
        // bits.
        if (++n % 3 == 0)
            bar.SetButtonStyle(i, bar.GetButtonStyle(i) | TBBS_WRAPPED);
    }
    ::SetWindowPos(bar.m_hWnd, HWND_TOP, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE);
    ::SetWindowPos(bar.GetToolBarCtrl(), nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CImageEditorDlg::OnInitDialog()
{
    CHelpDialog::OnInitDialog();
    // An image placed in the canvas before the dialog opened is kept; a blank start gets 100 by
    // 100 pixels.
    if (!m_canvas.m_image.GetSection())
        m_canvas.CreateImage(100, 100, 1, 32);

    // The slider position is the zoom in per cent, so it can go to SetZoomPercent and come back
    // from GetZoomPercent unchanged.
    m_slider.SendMessage(TBM_SETRANGE, TRUE, MAKELPARAM(10, 800));
    m_slider.SendMessage(TBM_SETPOS, TRUE, 100);
    for (int t = 100; t <= 800; t += 100)
        m_slider.SendMessage(TBM_SETTIC, 0, t);
    if (CWnd* pLabel = GetDlgItem(IDC_PAINT_ZOOM_ONE)) {
        CRect label, slider, tic;
        pLabel->GetWindowRect(&label);
        ScreenToClient(&label);
        m_slider.GetWindowRect(&slider);
        ScreenToClient(&slider);
        // Index 0 is the first tick set above, at 100, since the control does not count its end
        // ticks. The position is relative to the slider, so slider.left is added: with left 20,
        // tick 60 and a label 15 wide, the label starts at 20 + 60 - 8 = 72.
        const int ticPos = static_cast<int>(m_slider.SendMessage(TBM_GETTICPOS, 0));
        const int left = slider.left + ticPos - (label.Width() + 1) / 2;
        pLabel->MoveWindow(left, label.top, label.Width(), label.Height());
    }

    m_canvas.SetTool(CPaintArea::ToolPencil);
    m_canvas.SetPixelGrid(TRUE, 600);
    m_canvas.CenterImage(TRUE);
    m_canvas.ResetImage();

    CreateBar(m_editBar, IDR_PAINT_EDIT_BAR, IDC_PAINT_EDIT_PLACE);
    CreateBar(m_viewBar, IDR_PAINT_VIEW_BAR, IDC_PAINT_VIEW_PLACE);
    CreateBar(m_toolsBar, IDR_PAINT_TOOLS_BAR, IDC_PAINT_TOOLS_PLACE);
    CreateBar(m_shapesBar, IDR_PAINT_SHAPES_BAR, IDC_PAINT_SHAPES_PLACE);

    if (CWnd* pPlace = GetDlgItem(IDC_PAINT_COLOR_BAR)) {
        CRect rc;
        pPlace->GetWindowRect(&rc);
        ScreenToClient(&rc);
        rc.DeflateRect(2, 2);
        CString more;
        if (!more.LoadString(IDS_COLOR_MORE))
            more = "&More colors...";
        m_colorBar.SetPalette(GetNamedPalette());
        m_colorBar.SetColumnsNumber(kNamedColorColumns);
        m_colorBar.EnableOtherButton(more);
        // WindowProc accepts a chosen colour only when it comes with this id.
        m_colorBar.SetCommandID(IDC_PAINT_COLOR_BAR);
        if (m_colorBar.Create(this, IDC_PAINT_COLOR_BAR, rc.TopLeft())) {
            ::SetWindowPos(m_colorBar.m_hWnd, HWND_TOP, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE);
            m_colorBar.SetColor(RGB(0, 0, 0));
        }
        m_transparentButton.SetPalette(GetNamedPalette());
        m_transparentButton.EnableOtherButton(more);
        // SyncWithCanvas shows this same button face colour while transparency is off.
        m_transparentButton.EnableAutomaticButton("No Transparent", ::GetSysColor(COLOR_BTNFACE));
        m_transparentButton.SetColumnsNumber(kNamedColorColumns);
    }

    m_lineWidths.FillItems();
    // The item data of each entry is its width, which is also how OnCommand reads the choice.
    m_lineWidths.SelectByItemData(static_cast<DWORD_PTR>(m_canvas.m_nLineWidth));
    m_canvas.m_nEraserWidth = m_canvas.m_nLineWidth;

    m_canvas.SizeToFit();
    // Comes last so that the controls open with the canvas's final tool, colour and zoom and do
    // not wait for the first idle pass.
    SyncWithCanvas();
    return TRUE;
}

// Gives -1 for an id without a tool, so callers test for zero or more.
int CImageEditorDlg::ToolOfCommand(UINT nID) const
{
    for (const ToolCommand& t : kToolCommands)
        if (t.nID == nID)
            return t.nTool;
    return -1;
}

// Answers state queries and runs commands for the editor's ids. Other ids, and calls with
// pHandlerInfo that only look for a handler, go to the base class.
BOOL CImageEditorDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CPaintArea& c = m_canvas;
    const int tool = ToolOfCommand(nID);
    // The range test needs the ids from cut to redo to stay consecutive. An id added between them
    // without its own case would be enabled and then do nothing.
    const bool known = tool >= 0 || (nID >= ID_PAINT_CUT && nID <= ID_PAINT_REDO) || nID == ID_PAINT_SIZE_TO_FIT ||
                       nID == ID_PAINT_RESIZE;
    if (!known || pHandlerInfo)
        return CHelpDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        if (tool >= 0) {
            pCmdUI->Enable(TRUE);
            // Moving is a phase of selecting, so the select button stays checked during it.
            pCmdUI->SetCheck(c.m_nTool == tool || (tool == CPaintArea::ToolSelect && c.m_nTool == CPaintArea::ToolMoving));
        } else if (nID == ID_PAINT_UNDO) {
            pCmdUI->Enable(c.CanUndo());
        } else if (nID == ID_PAINT_REDO) {
            pCmdUI->Enable(c.CanRedo());
        } else if (nID == ID_PAINT_RESIZE) {
            pCmdUI->Enable(c.m_bResizeAllowed);
        } else {
            pCmdUI->Enable(TRUE);
        }
        return TRUE;
    }
    if (nCode != CN_COMMAND)
        return FALSE;
    if (tool >= 0) {
        c.SetTool(tool);
        return TRUE;
    }
    switch (nID) {
    case ID_PAINT_CUT:
        c.Cut();
        break;
    case ID_PAINT_COPY:
        c.Copy();
        break;
    case ID_PAINT_PASTE:
        c.Paste();
        break;
    case ID_PAINT_UNDO:
        c.Undo();
        break;
    case ID_PAINT_REDO:
        c.Redo();
        break;
    case ID_PAINT_CLEAR:
        c.Clear(nullptr, TRUE);
        break;
    case ID_PAINT_SIZE_TO_FIT:
        c.SizeToFit();
        break;
    case ID_PAINT_RESIZE:
        // Tested again because a command can arrive before an idle pass has disabled the button.
        if (c.m_bResizeAllowed)
            c.ResizeImage();
        break;
    default:
        break;
    }
    return TRUE;
}

BOOL CImageEditorDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    // BN_CLICKED is zero, the same as the code of a menu command; a nonzero lParam shows that a
    // real control sent it.
    if (nID == IDC_PAINT_TRANSPARENT && nCode == BN_CLICKED && lParam != 0) {
        // "No Transparent" gives -1, which switches transparency off; any
        // colour, the button face's too, is kept.
        m_canvas.SetTransparentColor(m_transparentButton.GetColor());
        return TRUE;
    }
    if (nID == IDC_PAINT_LINE_WIDTH && nCode == CBN_SELCHANGE) {
        const int sel = static_cast<int>(m_lineWidths.SendMessage(CB_GETCURSEL));
        // With no selection CB_GETCURSEL gives -1, and the width falls back to 1.
        const int width = sel < 0 ? 1 : static_cast<int>(m_lineWidths.SendMessage(CB_GETITEMDATA, sel));
        if (width != m_canvas.m_nLineWidth)
            m_canvas.m_nLineWidth = m_canvas.m_nEraserWidth = width;
        return TRUE;
    }
    return CHelpDialog::OnCommand(wParam, lParam);
}

// For a page step the thumb goes to the canvas's next zoom step, not where the control's page size
// put it. The zoom is then read back from the slider, which limits it to 10 to 800: a step to 1600
// would be applied as 800.
void CImageEditorDlg::OnSliderScroll(UINT nCode)
{
    if (nCode == TB_PAGEUP || nCode == TB_PAGEDOWN) {
        const int next = m_canvas.GetNextZoom(-1, nCode == TB_PAGEDOWN);
        if (next > 0)
            m_slider.SendMessage(TBM_SETPOS, TRUE, next);
    } else if (nCode == TB_ENDTRACK) {
        // The last position was already applied by the notification before this one.
        return;
    }
    m_canvas.SetZoomPercent(static_cast<int>(m_slider.SendMessage(TBM_GETPOS)));
}

// The colour, width and zoom controls are set only when they differ from the canvas, which spares
// them a repaint on every idle pass.
void CImageEditorDlg::SyncWithCanvas()
{
    for (CPaintToolBar* bar : {&m_editBar, &m_toolsBar, &m_shapesBar, &m_viewBar})
        bar->UpdateButtons(this);
    const COLORREF transparent = m_canvas.m_bTransparent ? m_canvas.m_transparentColor : ::GetSysColor(COLOR_BTNFACE);
    if (m_transparentButton.m_hWnd && m_transparentButton.GetColor() != transparent)
        m_transparentButton.SetColor(transparent);
    if (m_colorBar.m_hWnd && m_colorBar.GetColor() != m_canvas.m_color)
        m_colorBar.SetColor(m_canvas.m_color);
    // Reads the colour bar and not the canvas, so it has to follow the bar's own update.
    if (m_lineWidths.m_hWnd && m_lineWidths.GetSampleColor() != m_colorBar.GetColor())
        m_lineWidths.SetSampleColor(m_colorBar.GetColor());
    // Setting the position by message sends no WM_HSCROLL, so this does not come back as a zoom
    // change.
    if (m_slider.m_hWnd && m_slider.SendMessage(TBM_GETPOS) != m_canvas.GetZoomPercent())
        m_slider.SendMessage(TBM_SETPOS, TRUE, m_canvas.GetZoomPercent());
}

LRESULT CImageEditorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KICKIDLE:
        SyncWithCanvas();
        return 0;
    case WM_KIT_COLORCHOSEN:
        if (wParam == IDC_PAINT_COLOR_BAR) {
            m_canvas.SetColor(static_cast<COLORREF>(lParam));
            // Filled shapes follow the drawing colour; it is read after SetColor so that both hold
            // the value the canvas kept.
            m_canvas.m_fillColor = m_canvas.m_color;
            return 0;
        }
        break;
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == m_slider.m_hWnd) {
            OnSliderScroll(LOWORD(wParam));
            return 0;
        }
        break;
    default:
        break;
    }
    return CHelpDialog::WindowProc(message, wParam, lParam);
}
