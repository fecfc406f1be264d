/*
 * Lays out, paints and runs a grid of colour swatches with optional buttons, as a child window or
 * a self-deleting popup. CalcSize and GetCellRect derive the layout from the settings, and
 * painting, hit testing and tooltips use those rectangles, so the settings belong before Create or
 * DropDown. Mouse and keyboard share one hot cell and both end in Choose, which sends the colour
 * to the owner window. A popup captures the mouse when it opens. Close, Choose and TearOff can
 * delete the object, so their callers return without touching members afterwards.
 */
#include "toolbarkit/KitColorBar.h"

#include <commdlg.h>

#include <cstdlib>

#include <map>

#include "framework/Palette.h"
#include "toolbarkit/KitColorPaletteWnd.h"

namespace {
std::map<COLORREF, CString>& ColorNames()
{
    // Allocated once and never deleted, so the map stays usable while other static objects are
    // being destroyed.
    static std::map<COLORREF, CString>* names = new std::map<COLORREF, CString>;
    return *names;
}

// rColor is both the colour the dialog starts on and the result; it keeps its value when the user
// cancels or the dialog fails.
BOOL SystemColorDialog(HWND hOwner, COLORREF& rColor)
{
    // Static, so the user's custom colours last from one call to the next while the program runs.
    static COLORREF custom[16] = {};
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = hOwner;
    cc.rgbResult = rColor;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!::ChooseColorA(&cc))
        return FALSE;
    rColor = cc.rgbResult;
    return TRUE;
}

CKitColorBar::ColorDialogFn g_pfnColorDialog = &SystemColorDialog;

const char* const kColorBarClass = "LorvaneKitColorBar";

void RegisterColorBarClass()
{
    WNDCLASSA wc = {};
    // Registering a class name twice fails, so a class that is already there is left alone.
    if (::GetClassInfoA(::GetModuleHandleA(nullptr), kColorBarClass, &wc))
        return;
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kColorBarClass;
    ::RegisterClassA(&wc);
}

// ETO_OPAQUE with an empty string fills the rectangle with the background colour, so no brush has
// to be made and freed. The old background colour is put back for the caller.
void FillRectColor(HDC hdc, const RECT& rc, COLORREF color)
{
    COLORREF old = ::SetBkColor(hdc, color);
    ::ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(hdc, old);
}

// The top and left lines stop one pixel short, which leaves the top right and bottom left corners
// to the bottomRight colour. Right and bottom of rc are exclusive, hence the - 1.
void Frame3d(HDC hdc, const RECT& rc, COLORREF topLeft, COLORREF bottomRight)
{
    FillRectColor(hdc, {rc.left, rc.top, rc.right - 1, rc.top + 1}, topLeft);
    FillRectColor(hdc, {rc.left, rc.top, rc.left + 1, rc.bottom - 1}, topLeft);
    FillRectColor(hdc, {rc.right - 1, rc.top, rc.right, rc.bottom}, bottomRight);
    FillRectColor(hdc, {rc.left, rc.bottom - 1, rc.right, rc.bottom}, bottomRight);
}
} // namespace

CKitColorBar::~CKitColorBar()
{
    // Set first, so that messages arriving during the destruction cannot start Close again.
    m_bClosing = TRUE;
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CKitColorBar::SetColorName(COLORREF color, LPCSTR lpszName) { ColorNames()[color] = lpszName; }

BOOL CKitColorBar::GetColorName(COLORREF color, CString& rName)
{
    auto it = ColorNames().find(color);
    if (it == ColorNames().end())
        return FALSE;
    rName = it->second;
    return TRUE;
}

// Null brings back the system dialog, so the pointer is always callable. The previous function is
// returned for the caller to restore later.
CKitColorBar::ColorDialogFn CKitColorBar::SetColorDialog(ColorDialogFn pfn)
{
    ColorDialogFn old = g_pfnColorDialog;
    g_pfnColorDialog = pfn != nullptr ? pfn : &SystemColorDialog;
    return old;
}

// Copies the entries, so the bar does not depend on the palette afterwards. A null or empty
// palette object leaves the bar without swatches.
void CKitColorBar::SetPalette(CPalette* pPalette)
{
    m_colors.clear();
    if (pPalette == nullptr || pPalette->m_hObject == nullptr)
        return;
    const int n = pPalette->GetEntryCount();
    std::vector<PALETTEENTRY> entries(static_cast<size_t>(n));
    pPalette->GetPaletteEntries(0, static_cast<UINT>(n), entries.data());
    for (const PALETTEENTRY& e : entries)
        m_colors.push_back(RGB(e.peRed, e.peGreen, e.peBlue));
}

// crAutomatic only colours the small swatch on the button; choosing the button reports
// KIT_COLOR_AUTOMATIC, whatever crAutomatic is.
void CKitColorBar::EnableAutomaticButton(LPCSTR lpszLabel, COLORREF crAutomatic, BOOL bEnable)
{
    m_bAutomatic = bEnable;
    m_strAutomatic = lpszLabel != nullptr ? lpszLabel : "";
    m_crAutomatic = crAutomatic;
}

void CKitColorBar::EnableOtherButton(LPCSTR lpszLabel, BOOL bEnable)
{
    m_bOther = bEnable;
    m_strOther = lpszLabel != nullptr ? lpszLabel : "";
}

// An id of 0 means no tear-off, and HasTearOffStrip also asks for a popup, so a child window shows
// no strip.
void CKitColorBar::EnableTearOff(UINT nTearOffID, LPCSTR lpszTitle)
{
    m_nTearOffID = nTearOffID;
    m_strTearOffTitle = lpszTitle != nullptr ? lpszTitle : "";
}

// Only settings are copied. The window, its owner, the popup flag and the hot cell stay as they
// are in this object.
void CKitColorBar::CopySettings(const CKitColorBar& src)
{
    m_colors = src.m_colors;
    m_nColumns = src.m_nColumns;
    m_bAutomatic = src.m_bAutomatic;
    m_strAutomatic = src.m_strAutomatic;
    m_crAutomatic = src.m_crAutomatic;
    m_bOther = src.m_bOther;
    m_strOther = src.m_strOther;
    m_nCommandID = src.m_nCommandID;
    m_color = src.m_color;
    m_nTearOffID = src.m_nTearOffID;
    m_strTearOffTitle = src.m_strTearOffTitle;
}

void CKitColorBar::SetColor(COLORREF color)
{
    m_color = color;
    if (m_hWnd != nullptr)
        Invalidate();
}

// Rows are rounded up: 42 colours in 8 columns need (42 + 7) / 8 = 6 rows, so the plain grid is 6
// + 144 = 150 wide and 6 + 108 = 114 high. Each button adds 25. The division relies on
// SetColumnsNumber keeping the columns at 1 or more.
CSize CKitColorBar::CalcSize() const
{
    const int nRows = (GetCellCount() + m_nColumns - 1) / m_nColumns;
    int cy = 2 * kMargin + nRows * kCellSize;
    if (HasTearOffStrip())
        cy += kTearOffHeight;
    if (m_bAutomatic)
        cy += kButtonHeight + kMargin;
    if (m_bOther)
        cy += kButtonHeight + kMargin;
    return CSize(2 * kMargin + m_nColumns * kCellSize, cy);
}

// Stacks strip, automatic button, grid and other button from the top, and must agree with the
// height in CalcSize. With the automatic button and no strip the grid starts at 3 + 22 + 3 = 28,
// so cell 10 of 8 columns lies at x = 3 + 2 * 18 = 39, y = 28 + 18 = 46. A cell that does not
// exist gives an empty rectangle, which callers test for.
CRect CKitColorBar::GetCellRect(int nCell) const
{
    const CSize size = CalcSize();
    const int yTop = HasTearOffStrip() ? kTearOffHeight : 0;
    if (nCell == kTearOffCell)
        return yTop != 0 ? CRect(0, 0, size.cx, kTearOffHeight) : CRect();
    const int yGrid = yTop + kMargin + (m_bAutomatic ? kButtonHeight + kMargin : 0);
    if (nCell == kAutomaticCell)
        return m_bAutomatic ? CRect(kMargin, yTop + kMargin, size.cx - kMargin, yTop + kMargin + kButtonHeight) : CRect();
    const int nRows = (GetCellCount() + m_nColumns - 1) / m_nColumns;
    if (nCell == kOtherCell) {
        const int y = yGrid + nRows * kCellSize + kMargin;
        return m_bOther ? CRect(kMargin, y, size.cx - kMargin, y + kButtonHeight) : CRect();
    }
    if (nCell < 0 || nCell >= GetCellCount())
        return CRect();
    const int x = kMargin + (nCell % m_nColumns) * kCellSize;
    const int y = yGrid + (nCell / m_nColumns) * kCellSize;
    return CRect(x, y, x + kCellSize, y + kCellSize);
}

int CKitColorBar::HitTest(CPoint point) const
{
    // The special cells have negative numbers from kTearOffCell = -4 upwards, so one loop covers
    // them and the swatches; kNone lies between and is no cell.
    for (int nCell = kTearOffCell; nCell < GetCellCount(); ++nCell) {
        if (nCell == kNone)
            continue;
        CRect rc = GetCellRect(nCell);
        if (!rc.IsRectEmpty() && rc.PtInRect(point))
            return nCell;
    }
    return kNone;
}

BOOL CKitColorBar::Create(CWnd* pParent, UINT nID, CPoint ptTopLeft)
{
    RegisterColorBarClass();
    const CSize size = CalcSize();
    m_hWndOwner = AfxGetSafeHwnd(pParent);
    if (!CreateEx(0, kColorBarClass, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, ptTopLeft.x, ptTopLeft.y, size.cx,
                  size.cy, m_hWndOwner, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
        return FALSE;
    AddTips();
    return TRUE;
}

// The settings are copied, so the caller's object may change or go away afterwards. The returned
// pointer is good only until the popup closes; null means that no window could be made.
CKitColorBar* CKitColorBar::DropDown(const CKitColorBar& settings, CWnd* pOwner, const RECT& rcButtonScreen)
{
    RegisterColorBarClass();
    CKitColorBar* pBar = new CKitColorBar;
    pBar->CopySettings(settings);
    pBar->m_bPopup = TRUE;
    pBar->m_hWndOwner = AfxGetSafeHwnd(pOwner);

    // Below the button, or above it when the screen ends first; 2 pixels
    // more each way for the border.
    CSize size = pBar->CalcSize();
    size.cx += 2;
    size.cy += 2;
    RECT rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    int x = rcButtonScreen.left;
    int y = rcButtonScreen.bottom;
    // With a popup 116 high, a button from 700 to 722 and a work area from 0 to 768, 722 + 116
    // passes the bottom and 700 - 116 = 584 fits, so it opens above. If neither side has room it
    // stays below.
    if (y + size.cy > rcWork.bottom && rcButtonScreen.top - size.cy >= rcWork.top)
        y = rcButtonScreen.top - size.cy;
    if (x + size.cx > rcWork.right)
        x = rcWork.right - size.cx;
    // Checked after the right edge, so a popup wider than the work area keeps its left side
    // visible.
    if (x < rcWork.left)
        x = rcWork.left;
    if (!pBar->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kColorBarClass, nullptr, WS_POPUP | WS_BORDER, x, y,
                        size.cx, size.cy, pBar->m_hWndOwner, nullptr)) {
        delete pBar;
        return nullptr;
    }
    pBar->AddTips();
    // Shown without activation, so the focus stays where it was; the owner has to pass on the
    // keys.
    pBar->ShowWindow(SW_SHOWNOACTIVATE);
    pBar->UpdateWindow();
    // With the capture, clicks elsewhere in the program arrive here too, and WM_LBUTTONDOWN uses
    // them to close the popup.
    pBar->SetCapture();
    // The keyboard works on the colour shown as selected.
    for (int i = 0; i < pBar->GetCellCount(); ++i) {
        // With duplicate colours the first match becomes the hot cell. No repaint is needed, as
        // Paint gives the selected frame precedence over the hot one.
        if (pBar->m_colors[static_cast<size_t>(i)] == pBar->m_color) {
            pBar->m_nHotCell = i;
            break;
        }
    }
    return pBar;
}

// Texts and rectangles are worked out once, when the window is made, so names or colours set later
// do not reach these tips. A colour without a name shows its components, such as RGB(255, 128, 0).
void CKitColorBar::AddTips()
{
    if (!m_toolTip.Create(this))
        return;
    for (int i = 0; i < GetCellCount(); ++i) {
        CString name;
        if (!GetColorName(m_colors[static_cast<size_t>(i)], name)) {
            const COLORREF c = m_colors[static_cast<size_t>(i)];
            name.Format("RGB(%d, %d, %d)", GetRValue(c), GetGValue(c), GetBValue(c));
        }
        CRect rc = GetCellRect(i);
        // Tool ids are the swatch index plus 1; GetCellTip must use the same offset.
        m_toolTip.AddTool(this, name, &rc, static_cast<UINT_PTR>(i + 1));
    }
    m_toolTip.Activate(TRUE);
}

BOOL CKitColorBar::GetCellTip(int nCell, CString& rText)
{
    rText.Empty();
    if (m_toolTip.m_hWnd == nullptr || nCell < 0 || nCell >= GetCellCount())
        return FALSE;
    m_toolTip.GetText(rText, this, static_cast<UINT_PTR>(nCell + 1));
    return TRUE;
}

HWND CKitColorBar::NotifyTarget() const { return m_hWndOwner; }

// Repaints just the cell left and the cell entered. For kNone the rectangle is empty and is
// skipped.
void CKitColorBar::SetHotCell(int nCell)
{
    if (nCell == m_nHotCell)
        return;
    CRect old = GetCellRect(m_nHotCell);
    m_nHotCell = nCell;
    if (!old.IsRectEmpty())
        InvalidateRect(&old, FALSE);
    CRect rc = GetCellRect(nCell);
    if (!rc.IsRectEmpty())
        InvalidateRect(&rc, FALSE);
}

// From no cell, or from a button, any arrow goes to swatch 0. Left and right run on between rows:
// with 8 columns, right from 7 gives 8. A step past either end of the list is ignored.
void CKitColorBar::MoveHot(int dx, int dy)
{
    const int n = GetCellCount();
    if (n == 0)
        return;
    int nCell = m_nHotCell < 0 ? 0 : m_nHotCell + dx + dy * m_nColumns;
    if (nCell < 0 || nCell >= n)
        return;
    SetHotCell(nCell);
}

// Finds the colour for the cell, stores it, closes a popup or repaints a child, then tells the
// owner. A popup is deleted on the way, so callers must not use the object afterwards.
void CKitColorBar::Choose(int nCell)
{
    COLORREF color = 0;
    if (nCell == kAutomaticCell) {
        color = KIT_COLOR_AUTOMATIC;
    } else if (nCell == kOtherCell) {
        // The dialog needs a real colour to start on, so black stands in for automatic and for -2,
        // the initial value that means no selection.
        color = m_color == KIT_COLOR_AUTOMATIC || m_color == static_cast<COLORREF>(-2) ? RGB(0, 0, 0) : m_color;
        // Set before ReleaseCapture, because that call sends WM_CAPTURECHANGED at once and the
        // handler would close the popup.
        m_bInDialog = TRUE;
        if (m_bPopup)
            ::ReleaseCapture();
        const BOOL bChosen = g_pfnColorDialog(m_hWndOwner, color);
        m_bInDialog = FALSE;
        if (!bChosen) {
            if (m_bPopup)
                Close();
            return;
        }
    } else if (nCell >= 0 && nCell < GetCellCount()) {
        color = m_colors[static_cast<size_t>(nCell)];
    } else {
        return; // the tear-off strip or nothing
    }
    m_color = color;
    // Taken into locals because Close deletes a popup; the message below may use nothing from the
    // object.
    const HWND hTarget = NotifyTarget();
    const UINT nID = m_nCommandID;
    // A popup goes first, so that the owner's answer (a command that opens
    // a dialog) does not find it still capturing the mouse.
    if (m_bPopup)
        Close();
    else
        Invalidate();
    if (hTarget != nullptr)
        ::SendMessageA(hTarget, WM_KIT_COLORCHOSEN, nID, static_cast<LPARAM>(color));
}

// The settings and owner are copied first, as Close deletes this object and the floating palette
// is built from the copies.
void CKitColorBar::TearOff(CPoint ptScreen)
{
    CKitColorBar settings;
    settings.CopySettings(*this);
    const HWND hOwner = m_hWndOwner;
    Close(); // deletes this popup
    CKitColorPaletteWnd::TearOff(settings, hOwner, ptScreen, TRUE);
}

void CKitColorBar::Close()
{
    if (m_bClosing || m_hWnd == nullptr)
        return;
    // Set before the capture is released: the WM_CAPTURECHANGED that follows would otherwise enter
    // Close a second time.
    m_bClosing = TRUE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    DestroyWindow(); // a popup deletes itself after its last message
}

// Only a popup owns itself; a child bar belongs to whoever created it.
void CKitColorBar::PostNcDestroy()
{
    if (m_bPopup)
        delete this;
}

BOOL CKitColorBar::PreTranslateMessage(MSG* pMsg)
{
    if (m_toolTip.m_hWnd != nullptr && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_toolTip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void CKitColorBar::Paint(HDC hdc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    FillRectColor(hdc, rcClient, face);
    HFONT hOldFont = static_cast<HFONT>(::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT)));
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNTEXT));
    auto paintButton = [&](int nCell, const CString& label, BOOL bSwatch) {
        CRect rc = GetCellRect(nCell);
        const BOOL bSelected = nCell == kAutomaticCell && m_color == KIT_COLOR_AUTOMATIC;
        // Selected looks sunken, with shadow at the top left, and hot looks raised. Selected wins
        // when a button is both.
        if (m_nHotCell == nCell || bSelected)
            Frame3d(hdc, rc, bSelected ? shadow : light, bSelected ? light : shadow);
        CRect rcText(rc);
        if (bSwatch) {
            CRect sw(rc.left + 4, rc.top + 4, rc.left + 4 + 14, rc.bottom - 4);
            Frame3d(hdc, sw, shadow, shadow);
            sw.DeflateRect(1, 1);
            // KIT_COLOR_AUTOMATIC is a marker and not a colour to paint, so the swatch then shows
            // the button face.
            FillRectColor(hdc, sw, m_crAutomatic == KIT_COLOR_AUTOMATIC ? face : m_crAutomatic);
            rcText.left = sw.right + 4;
        }
        CString text(label);
        ::DrawTextA(hdc, text, text.GetLength(), &rcText,
                    DT_SINGLELINE | DT_VCENTER | (bSwatch ? DT_LEFT : DT_CENTER));
    };
    if (HasTearOffStrip()) {
        // The strip to drag the palette off by: a band in the caption's
        // colour, lit while the mouse is on it.
        CRect rc = GetCellRect(kTearOffCell);
        rc.DeflateRect(2, 2);
        FillRectColor(hdc, rc, ::GetSysColor(m_nHotCell == kTearOffCell ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    }
    if (m_bAutomatic)
        paintButton(kAutomaticCell, m_strAutomatic, TRUE);
    for (int i = 0; i < GetCellCount(); ++i) {
        CRect rc = GetCellRect(i);
        // Compares colours and not indexes, so duplicates of the chosen colour are all framed.
        const BOOL bSelected = m_colors[static_cast<size_t>(i)] == m_color;
        if (bSelected)
            Frame3d(hdc, rc, shadow, light);
        else if (i == m_nHotCell)
            Frame3d(hdc, rc, light, shadow);
        CRect sw(rc);
        // An 18 pixel cell leaves a 12 pixel frame here and 10 pixels of colour inside it.
        sw.DeflateRect(3, 3);
        Frame3d(hdc, sw, shadow, shadow);
        sw.DeflateRect(1, 1);
        FillRectColor(hdc, sw, m_colors[static_cast<size_t>(i)]);
    }
    if (m_bOther)
        paintButton(kOtherCell, m_strOther, FALSE);
    ::SelectObject(hdc, hOldFont);
}

LRESULT CKitColorBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(m_hWnd, &ps);
        Paint(hdc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself; erasing first would only flicker.
        return 1;
    case WM_GETDLGCODE:
        // Keeps a dialog from taking the arrows, Enter and Esc for its own navigation.
        return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_MOUSEMOVE: {
        // The casts to short keep the sign: captured mouse positions left of or above the window
        // are negative.
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (m_bTearing && (wParam & MK_LBUTTON) != 0 &&
            (std::abs(pt.x - m_ptTearStart.x) > ::GetSystemMetrics(SM_CXDRAG) ||
             std::abs(pt.y - m_ptTearStart.y) > ::GetSystemMetrics(SM_CYDRAG))) {
            CPoint ptScreen(pt);
            ClientToScreen(&ptScreen);
            TearOff(ptScreen); // this popup is gone now
            return 0;
        }
        if (m_toolTip.m_hWnd != nullptr) {
            MSG msg = {m_hWnd, message, wParam, lParam, 0, {}};
            m_toolTip.RelayEvent(&msg);
        }
        SetHotCell(HitTest(pt));
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CRect rc;
        GetClientRect(&rc);
        if (m_bPopup && !rc.PtInRect(pt)) {
            Close();
            return 0;
        }
        // Only a child takes the focus; a popup leaves it with its owner.
        if (!m_bPopup)
            SetFocus();
        const int nCell = HitTest(pt);
        if (nCell == kTearOffCell) {
            m_bTearing = TRUE;
            m_ptTearStart = pt;
        }
        SetHotCell(nCell);
        return 0;
    }
    case WM_LBUTTONUP: {
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        // A click on the strip that was not dragged far enough leaves the
        // popup open.
        m_bTearing = FALSE;
        // The cell under the release counts, not the one pressed, so the user can press, slide and
        // let go. The release of the click that dropped the popup lands outside the cells and
        // leaves it open.
        const int nCell = HitTest(pt);
        if (nCell != kNone)
            Choose(nCell);
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
            MoveHot(-1, 0);
            return 0;
        case VK_RIGHT:
            MoveHot(1, 0);
            return 0;
        case VK_UP:
            MoveHot(0, -1);
            return 0;
        case VK_DOWN:
            MoveHot(0, 1);
            return 0;
        case VK_RETURN:
        case VK_SPACE:
            // The hot cell may have been set by the mouse as well as by the arrows.
            if (m_nHotCell != kNone)
                Choose(m_nHotCell);
            return 0;
        case VK_ESCAPE:
            if (m_bPopup)
                Close();
            return 0;
        default:
            break;
        }
        break;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: a dropped palette goes away.
        if (m_bPopup && !m_bInDialog && !m_bClosing && reinterpret_cast<HWND>(lParam) != m_hWnd)
            Close();
        return 0;
    case WM_CANCELMODE:
        if (m_bPopup)
            Close();
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
