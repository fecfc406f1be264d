/*
 * Runs the canvas's text entry window, which has one edit control for each alignment and shows one
 * at a time. Typed text goes to the canvas through OnTextChanged, and the canvas's own font and
 * format are what the toolbar and the caption are read from. While code fills the edits, m_pCanvas
 * is set to null so that no change is reported. Position, font and alignment are kept in a static
 * record that outlives the window; OnInitDialog applies them once the edits are attached.
 */
#include "painteditor/InputTextDlg.h"

#include <cstdio>
#include <cstring>

#include "framework/AfxMessages.h"
#include "framework/Font.h"
#include "framework/MemoryDC.h"
#include "painteditor/PaintArea.h"
#include "resources/resource.h"
#include "framework/CmdUI.h"
#include "painteditor/ImageEditorDlg.h"

namespace {

// What the text tool keeps for the rest of the run.
struct TextToolState {
    // Minus one stands for no saved position. The right and bottom members hold a size here, not
    // edges.
    RECT window = {-1, -1, -1, -1}; // x, y, width, height
    int alignment = 0;
    // Thirteen numbers and the face name in the form SaveFont writes; empty means kDefaultFont.
    CString font;
    // The edits only borrow this font's handle, so it has to outlive them.
    CFont editFont;
};
// One record for all instances, built on first use.
TextToolState& SavedText()
{
    static TextToolState state;
    return state;
}

// The first number is the height: at 96 dots per inch, -11 shows as 8 points in the caption.
const char kDefaultFont[] = "-11,0,0,0,0,0,0,0,0,0,0,0,0,Arial";

} // namespace

CInputTextDlg::CInputTextDlg() = default;
CInputTextDlg::~CInputTextDlg() = default;

// Takes effect when a window is next created; one that is open keeps its font and alignment. The
// edit font stays, since SetTextFont replaces it anyway.
void CInputTextDlg::ResetSavedState()
{
    TextToolState& s = SavedText();
    s.window = {-1, -1, -1, -1};
    s.alignment = 0;
    s.font.Empty();
}

// The canvas pointer is set before Create, because OnInitDialog runs inside Create and passes the
// saved font and alignment to the canvas.
BOOL CInputTextDlg::Open(CPaintArea* pCanvas)
{
    m_pCanvas = pCanvas;
    m_bHidden = FALSE;
    return Create(IDD_PAINT_INPUT_TEXT, pCanvas);
}

// Creates the window again if it is gone, provided that Open has named a canvas before.
void CInputTextDlg::Show()
{
    m_bHidden = FALSE;
    if (m_hWnd)
        ShowWindow(SW_SHOW);
    else if (m_pCanvas)
        Open(m_pCanvas);
}

void CInputTextDlg::Hide()
{
    if (m_hWnd)
        ShowWindow(SW_HIDE);
    m_bHidden = TRUE;
}

void CInputTextDlg::ClearText()
{
    if (!m_hWnd)
        return;
    // Emptying the edits is no change of the text: the canvas is not told.
    CPaintArea* pCanvas = m_pCanvas;
    // OnCommand drops a change while this pointer is null. It has to be put back, or typing would
    // no longer reach the canvas.
    m_pCanvas = nullptr;
    for (CEdit* pEdit : {&m_editLeft, &m_editCenter, &m_editRight})
        if (pEdit->m_hWnd)
            pEdit->SetWindowText("");
    m_pCanvas = pCanvas;
}

// The numbers match the DT_LEFT, DT_CENTER and DT_RIGHT bits, so they go into the canvas's text
// format as they are. Other values give null.
CEdit* CInputTextDlg::GetEdit(int nAlignment)
{
    switch (nAlignment) {
    case 0:
        return &m_editLeft;
    case 1:
        return &m_editCenter;
    case 2:
        return &m_editRight;
    default:
        return nullptr;
    }
}

void CInputTextDlg::CopyText()
{
    if (m_hWnd && GetActiveEdit())
        GetActiveEdit()->SendMessage(WM_COPY);
}

// The edit reports the removed text itself through EN_CHANGE, which carries it to the canvas.
void CInputTextDlg::CutText()
{
    if (m_hWnd && GetActiveEdit())
        GetActiveEdit()->SendMessage(WM_CUT);
}

void CInputTextDlg::PasteText()
{
    if (m_hWnd && GetActiveEdit())
        GetActiveEdit()->SendMessage(WM_PASTE);
}

void CInputTextDlg::FocusEdit()
{
    CEdit* pEdit = GetActiveEdit();
    if (pEdit && pEdit->m_hWnd && ::GetFocus() != pEdit->m_hWnd)
        pEdit->SetFocus();
}

// The edits are attached first because the font and alignment steps work on their windows.
BOOL CInputTextDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_editLeft.SubclassDlgItem(IDC_PAINT_TEXT_LEFT, this);
    m_editCenter.SubclassDlgItem(IDC_PAINT_TEXT_CENTER, this);
    m_editRight.SubclassDlgItem(IDC_PAINT_TEXT_RIGHT, this);
    // Keeps the template's caption before SetTextFont adds the font to it; read later, it would
    // already contain a font name.
    GetWindowText(m_title);
    if (CWnd* pPlace = GetDlgItem(IDC_PAINT_TEXT_BAR_PLACE)) {
        CRect rc;
        pPlace->GetWindowRect(&rc);
        ScreenToClient(&rc);
        rc.DeflateRect(2, 2);
        // If creation or loading fails the bar is dropped, and UpdateToolBar then does nothing.
        m_pToolBar = std::make_unique<CPaintToolBar>();
        if (m_pToolBar->CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY,
                                 AFX_IDW_TOOLBAR) &&
            m_pToolBar->LoadToolBar(IDR_PAINT_TEXT_TOOLBAR))
            ::SetWindowPos(m_pToolBar->m_hWnd, HWND_TOP, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE);
        else
            m_pToolBar.reset();
    }
    RestorePosition();
    LoadSavedFont();
    ApplySavedAlignment();
    return TRUE;
}

// One negative member is enough to count as unsaved, so the initial values lead to a centred
// window.
void CInputTextDlg::RestorePosition()
{
    const RECT& w = SavedText().window;
    if (w.left >= 0 && w.top >= 0 && w.right >= 0 && w.bottom >= 0)
        MoveWindow(w.left, w.top, w.right, w.bottom);
    else
        CenterWindow();
}

void CInputTextDlg::SavePosition()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetWindowRect(&rc);
    SavedText().window = {rc.left, rc.top, rc.Width(), rc.Height()};
}

// Reads back the text that SaveFont wrote. Numbers missing at the end stay 0, and the default text
// gives height -11, zeros and Arial.
void CInputTextDlg::LoadSavedFont()
{
    CString text = SavedText().font;
    if (text.IsEmpty())
        text = kDefaultFont;
    LOGFONTA lf = {};
    int v[13] = {};
    const char* p = text;
    for (int i = 0; i < 13; ++i) {
        v[i] = std::atoi(p);
        p = std::strchr(p, ',');
        if (!p)
            break;
        ++p;
    }
    lf.lfHeight = v[0];
    lf.lfWidth = v[1];
    lf.lfEscapement = v[2];
    lf.lfOrientation = v[3];
    lf.lfWeight = v[4];
    lf.lfItalic = static_cast<BYTE>(v[5]);
    lf.lfUnderline = static_cast<BYTE>(v[6]);
    lf.lfStrikeOut = static_cast<BYTE>(v[7]);
    lf.lfCharSet = static_cast<BYTE>(v[8]);
    lf.lfOutPrecision = static_cast<BYTE>(v[9]);
    lf.lfClipPrecision = static_cast<BYTE>(v[10]);
    lf.lfQuality = static_cast<BYTE>(v[11]);
    lf.lfPitchAndFamily = static_cast<BYTE>(v[12]);
    // The face is what follows the last comma, cut to 31 characters and the terminator.
    const char* face = std::strrchr(text, ',');
    lstrcpynA(lf.lfFaceName, face ? face + 1 : "Arial", LF_FACESIZE);
    SetTextFont(&lf, TRUE);
}

// Saves the canvas's font, not the one asked for. The order of the fields has to match
// LoadSavedFont.
void CInputTextDlg::SaveFont()
{
    if (!m_pCanvas)
        return;
    LOGFONTA lf = {};
    ::GetObjectA(m_pCanvas->m_textFont.m_hObject, sizeof(lf), &lf);
    SavedText().font.Format("%d,%d,%d,%d,%d,%u,%u,%u,%u,%u,%u,%u,%u,%s", static_cast<int>(lf.lfHeight),
                            static_cast<int>(lf.lfWidth), static_cast<int>(lf.lfEscapement),
                            static_cast<int>(lf.lfOrientation), static_cast<int>(lf.lfWeight), lf.lfItalic,
                            lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision, lf.lfClipPrecision,
                            lf.lfQuality, lf.lfPitchAndFamily, lf.lfFaceName);
}

// Gives the edits a new font and, with bApply, the canvas as well, then refreshes the toolbar, the
// caption and the saved text. A call without a window or a font does nothing.
void CInputTextDlg::SetTextFont(const LOGFONTA* pLogFont, BOOL bApply)
{
    if (!m_hWnd || !pLogFont)
        return;
    CFont& shared = SavedText().editFont;
    // All three edits use this one object, so each has to be given the new handle once the old one
    // is deleted.
    shared.DeleteObject();
    shared.CreateFontIndirect(pLogFont);
    for (CEdit* pEdit : {&m_editLeft, &m_editCenter, &m_editRight})
        if (pEdit->m_hWnd)
            pEdit->SetFont(&shared, TRUE);
    if (bApply && m_pCanvas)
        m_pCanvas->SetFont(&shared);
    // The button states are read from the canvas's font, so the canvas has to have it by now.
    UpdateToolBar();
    LOGFONTA lf = *pLogFont;
    if (m_pCanvas)
        ::GetObjectA(m_pCanvas->m_textFont.m_hObject, sizeof(lf), &lf);
    int points = 0;
    {
        const ScreenDC screen;
        // A height of -16 at 96 dots per inch gives -12, which the caption shows as 12pt.
        points = ::MulDiv(lf.lfHeight, 72, ::GetDeviceCaps(screen.hdc, LOGPIXELSY));
    }
    CString caption;
    caption.Format("%s - (%s, %dpt)", static_cast<LPCSTR>(m_title), lf.lfFaceName, -points);
    SetWindowText(caption);
    SaveFont();
}

// Switches to the edit for the alignment, carrying text and selection over so that typing goes on
// at the same place. Values outside 0 to 2 are ignored.
void CInputTextDlg::SetAlignment(int nAlignment)
{
    if (!m_hWnd || nAlignment < 0 || nAlignment > 2)
        return;
    // Only the two low bits change: format 0x11 with alignment 2 becomes 0x12.
    if (m_pCanvas)
        m_pCanvas->SetTextFormat((m_pCanvas->m_nTextFormat & ~3u) | static_cast<UINT>(nAlignment));
    UpdateToolBar();
    // The canvas has its format by now, which is all that ApplySavedAlignment needs from this
    // call.
    if (nAlignment == m_nAlignment)
        return;
    // Taken before m_nAlignment changes, while the old edit is still the active one.
    CEdit* pOld = GetActiveEdit();
    CEdit* pNew = GetEdit(nAlignment);
    CString text;
    pOld->GetWindowText(text);
    // The low word is the start of the selection and the high word its end.
    const LRESULT sel = pOld->SendMessage(EM_GETSEL);
    CPaintArea* pCanvas = m_pCanvas;
    m_pCanvas = nullptr; // the same text: no new drawing
    pNew->SetWindowText(text);
    m_pCanvas = pCanvas;
    pNew->SendMessage(EM_SETSEL, LOWORD(sel), HIWORD(sel));
    pOld->ShowWindow(SW_HIDE);
    pOld->EnableWindow(FALSE);
    // Enabled before SetFocus, since a disabled window cannot take the focus.
    pNew->EnableWindow(TRUE);
    pNew->ShowWindow(SW_SHOW);
    pNew->Invalidate();
    pNew->SetFocus();
    m_nAlignment = nAlignment;
    SavedText().alignment = nAlignment;
}

// Hides and disables all the edits, then brings up the saved one, whatever the template showed.
void CInputTextDlg::ApplySavedAlignment()
{
    m_nAlignment = SavedText().alignment;
    for (int i = 0; i < 3; ++i) {
        GetEdit(i)->ShowWindow(SW_HIDE);
        GetEdit(i)->EnableWindow(FALSE);
    }
    GetActiveEdit()->EnableWindow(TRUE);
    GetActiveEdit()->ShowWindow(SW_SHOW);
    // The alignment is already current, so this only updates the canvas and the toolbar.
    SetAlignment(m_nAlignment);
}

void CInputTextDlg::UpdateToolBar()
{
    if (m_pToolBar && m_pToolBar->m_hWnd)
        m_pToolBar->UpdateButtons(this);
}

// Answers only state queries for the text buttons; their clicks are handled in OnCommand.
BOOL CInputTextDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The range needs the ids from font to right alignment to stay consecutive.
    if (nCode != static_cast<int>(CN_UPDATE_COMMAND_UI) || pHandlerInfo || nID < ID_PAINT_TEXT_FONT ||
        nID > ID_PAINT_TEXT_RIGHT)
        return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
    if (!m_pCanvas) {
        pCmdUI->Enable(FALSE);
        return TRUE;
    }
    pCmdUI->Enable(TRUE);
    LOGFONTA lf = {};
    ::GetObjectA(m_pCanvas->m_textFont.m_hObject, sizeof(lf), &lf);
    const UINT align = m_pCanvas->m_nTextFormat & 3;
    switch (nID) {
    case ID_PAINT_TEXT_BOLD:
        // Any weight above normal counts as bold, so 600 is checked too.
        pCmdUI->SetCheck(lf.lfWeight > 400);
        break;
    case ID_PAINT_TEXT_ITALIC:
        pCmdUI->SetCheck(lf.lfItalic != 0);
        break;
    case ID_PAINT_TEXT_UNDERLINE:
        pCmdUI->SetCheck(lf.lfUnderline != 0);
        break;
    case ID_PAINT_TEXT_LEFT:
        // Left alignment has no bit of its own; it is the absence of the other two.
        pCmdUI->SetCheck(align == 0);
        break;
    case ID_PAINT_TEXT_CENTER:
        pCmdUI->SetCheck((align & 1) != 0);
        break;
    case ID_PAINT_TEXT_RIGHT:
        pCmdUI->SetCheck((align & 2) != 0);
        break;
    default:
        break;
    }
    return TRUE;
}

// Changes a copy of the canvas's font and sends it through SetTextFont, so that the edits, canvas,
// caption and saved font stay alike.
void CInputTextDlg::ToggleStyle(UINT nID)
{
    if (!m_pCanvas)
        return;
    LOGFONTA lf = {};
    ::GetObjectA(m_pCanvas->m_textFont.m_hObject, sizeof(lf), &lf);
    if (nID == ID_PAINT_TEXT_BOLD)
        lf.lfWeight = lf.lfWeight == 400 ? 700 : 400;
    else if (nID == ID_PAINT_TEXT_ITALIC)
        lf.lfItalic = lf.lfItalic == 1 ? 0 : 1;
    else
        lf.lfUnderline = lf.lfUnderline == 1 ? 0 : 1;
    SetTextFont(&lf, TRUE);
    // A click on the toolbar may have taken the focus; typing continues in the edit.
    FocusEdit();
}

void CInputTextDlg::OnFont()
{
    if (!m_pCanvas)
        return;
    LOGFONTA lf = {};
    ::GetObjectA(m_pCanvas->m_textFont.m_hObject, sizeof(lf), &lf);
    CHOOSEFONTA cf = {};
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = m_hWnd;
    cf.lpLogFont = &lf;
    // The dialog opens with the current font and offers a colour as well; cancelling leaves both
    // unchanged.
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    cf.rgbColors = m_pCanvas->m_color;
    if (!::ChooseFontA(&cf))
        return;
    m_pCanvas->SetColor(cf.rgbColors);
    SetTextFont(&lf, TRUE);
}

// Keeps each edit's top left corner and uses its left margin on the right and bottom too. With the
// corner at 7, 30 in a client area of 300 by 200, the edit becomes 286 by 163.
void CInputTextDlg::LayoutEdits(int cx, int cy)
{
    for (int i = 0; i < 3; ++i) {
        CEdit* pEdit = GetEdit(i);
        // WM_SIZE can arrive before OnInitDialog has attached the edits.
        if (!pEdit->m_hWnd)
            continue;
        CRect rc;
        pEdit->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pEdit->MoveWindow(rc.left, rc.top, cx - 2 * rc.left, cy - rc.left - rc.top);
    }
}

BOOL CInputTextDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    if (nCode == EN_CHANGE && (nID == IDC_PAINT_TEXT_LEFT || nID == IDC_PAINT_TEXT_CENTER ||
                               nID == IDC_PAINT_TEXT_RIGHT)) {
        // A null canvas means that code, not the user, is filling the edits. The text is taken
        // from the active edit, whichever one sent the change.
        if (m_hWnd && m_pCanvas && GetActiveEdit()->m_hWnd) {
            CString text;
            GetActiveEdit()->GetWindowText(text);
            m_pCanvas->OnTextChanged(text);
        }
        return TRUE;
    }
    switch (nID) {
    case ID_PAINT_TEXT_FONT:
        OnFont();
        return TRUE;
    case ID_PAINT_TEXT_BOLD:
    case ID_PAINT_TEXT_ITALIC:
    case ID_PAINT_TEXT_UNDERLINE:
        ToggleStyle(nID);
        return TRUE;
    case ID_PAINT_TEXT_LEFT:
    case ID_PAINT_TEXT_CENTER:
    case ID_PAINT_TEXT_RIGHT:
        // The left, centre and right ids have to follow one another in this order to give 0, 1 and
        // 2.
        SetAlignment(static_cast<int>(nID - ID_PAINT_TEXT_LEFT));
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CInputTextDlg::OnCancel()
{
    // Escape in the edits does not close the window; the system menu's
    // Close arrives as WM_CLOSE.
}

LRESULT CInputTextDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // The message does not reach the base class, so the window is only hidden and Show can
        // bring it back with its text.
        Hide();
        if (CWnd* pMain = AfxGetMainWnd())
            if (pMain->m_hWnd)
                pMain->SetFocus();
        if (m_pCanvas)
            m_pCanvas->SetTool(CPaintArea::ToolSelect);
        return 0;
    case WM_SIZE:
        LayoutEdits(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_SETFOCUS:
        // The dialog does not keep the focus itself but passes it to the active edit.
        FocusEdit();
        return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
        FocusEdit();
        if (GetActiveEdit()->m_hWnd)
            GetActiveEdit()->SendMessage(WM_KEYDOWN, wParam, LOWORD(lParam));
        return 0;
    case WM_WINDOWPOSCHANGED:
        // Recorded at each move or resize, so the last place is known however the window ends.
        SavePosition();
        break;
    case WM_KICKIDLE:
        UpdateToolBar();
        // Zero tells the message loop that no more idle work is wanted.
        return 0;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
