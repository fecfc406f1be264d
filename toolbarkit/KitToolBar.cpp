/*
 * Wraps a Windows toolbar control in a dockable bar that paints the gripper, background and
 * chevron around it. SetButtons replaces the whole row from an id array, which LoadToolBar takes
 * from a resource. CalcLayout answers with a size for a given length; once the window is resized,
 * OnSize finds how many whole buttons fit, keeps that in m_nVisible, and ShowChevronMenu offers
 * the rest. Clicks, chevron picks and SendButtonCommand end as WM_COMMAND sent to the docking
 * frame. m_bLayoutHorz tells which way the buttons are laid out now, so a change of direction is
 * applied before measuring.
 */
#include "toolbarkit/KitToolBar.h"

#include <algorithm>
#include <vector>

#include "framework/AfxMessages.h"
#include "framework/FrameWnd.h"
#include "framework/MemoryDC.h"
#include "framework/Menu.h"
#include "framework/Resource.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitIds.h"
#include "toolbarkit/KitKeyboardManager.h"
#include "toolbarkit/KitMiniFrameWnd.h"
#include "toolbarkit/KitToolBarResource.h"
#include "toolbarkit/KitToolCmdUI.h"
#include "toolbarkit/KitUserToolsManager.h"
#include "toolbarkit/KitVisualManager.h"
#include "toolbarkit/KitWorkspace.h"

#ifndef TBCDRF_NOBACKGROUND
// Used by the custom drawing in OnNotify; the guard lets the SDK header's own definition win where
// there is one.
#define TBCDRF_NOBACKGROUND 0x00400000
#endif

IMPLEMENT_DYNAMIC(CKitToolBar, CKitControlBar)

BEGIN_MESSAGE_MAP(CKitToolBar, CKitControlBar)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_CONTEXTMENU()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// Length of the chevron along the bar, in pixels. OnSize, GetMinLength, CalcFullSize and
// GetChevronRect all count with it and must agree.
constexpr int kChevron = 12;

// The bars that exist, for the options that switch them all.
std::vector<CKitToolBar*>& LiveBars()
{
    // A function's static is built on first use, so the list is ready whenever the first bar is
    // created.
    static std::vector<CKitToolBar*> s_bars;
    return s_bars;
}
void RememberBar(CKitToolBar* pBar)
{
    if (std::find(LiveBars().begin(), LiveBars().end(), pBar) == LiveBars().end())
        LiveBars().push_back(pBar);
}
void ForgetBar(CKitToolBar* pBar)
{
    // Does nothing for a bar that is not in the list, so OnDestroy and the destructor can both
    // call it.
    LiveBars().erase(std::remove(LiveBars().begin(), LiveBars().end(), pBar), LiveBars().end());
}
BOOL& LargeIconsFlag()
{
    static BOOL s_bLarge = FALSE;
    return s_bLarge;
}

// The list's pictures drawn at twice their size.
HIMAGELIST ScaledImageList(HIMAGELIST hImages, CSize size)
{
    const int nCount = ImageList_GetImageCount(hImages);
    HIMAGELIST hLarge = ImageList_Create(size.cx * 2, size.cy * 2, ILC_COLOR24 | ILC_MASK, nCount, 4);
    if (hLarge == nullptr)
        return nullptr;
    // Pixels of this colour become transparent in the new list, so a picture that uses it itself
    // would get holes there.
    const COLORREF crMask = RGB(255, 0, 255);
    // Memory DCs made like no DC are made like the screen.
    MemoryDC small(nullptr), big(nullptr);
    const HDC hSmall = small.hdc, hBig = big.hdc;
    for (int i = 0; i < nCount; ++i) {
        CBitmap bmSmall, bmBig;
        CreateScreenBitmap(bmSmall, size.cx, size.cy);
        CreateScreenBitmap(bmBig, size.cx * 2, size.cy * 2);
        small.Select(bmSmall);
        big.Select(bmBig);
        // The background must be filled afresh for each picture, because ILD_NORMAL leaves the
        // transparent pixels as they were. The stretch then uses COLORONCOLOR, which copies pixels
        // without blending, so the mask colour stays exact along the edges.
        CBrush mask;
        mask.CreateSolidBrush(crMask);
        RECT rc = {0, 0, size.cx, size.cy};
        ::FillRect(hSmall, &rc, mask);
        ImageList_Draw(hImages, i, hSmall, 0, 0, ILD_NORMAL);
        ::SetStretchBltMode(hBig, COLORONCOLOR);
        ::StretchBlt(hBig, 0, 0, size.cx * 2, size.cy * 2, hSmall, 0, 0, size.cx, size.cy, SRCCOPY);
        // A bitmap must not be selected into a DC while ImageList_AddMasked reads it.
        small.Deselect();
        big.Deselect();
        ImageList_AddMasked(hLarge, bmBig, crMask);
    }
    return hLarge;
}
// Margin in pixels between the bar's edge and the control, on all four sides.
constexpr int kBorder = 2;
} // namespace

CKitToolBar::~CKitToolBar()
{
    // A destroyed bar must not stay in the list, or SetLargeIcons would call into freed memory.
    // The image lists belong to the bar, since the toolbar control does not free a list it was
    // given.
    ForgetBar(this);
    if (m_hImages != nullptr)
        ImageList_Destroy(m_hImages);
    if (m_hLargeImages != nullptr)
        ImageList_Destroy(m_hLargeImages);
}

BOOL CKitToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, nID);
}

// Creates the bar's window and then the control inside it, both with size zero until a layout
// moves them. The control must be told the size of TBBUTTON before buttons are added, and the
// picture size before it lays them out. The bar joins the list of live bars once both windows
// exist.
BOOL CKitToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    // The kept style is consulted later: CBRS_TOOLTIPS in GetTipText and CBRS_FLYBY for the
    // prompts in the status bar.
    m_dwStyle = SplitBarStyle(dwStyle);
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CWnd::Create(lpszClass, nullptr, dwStyle | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // The control lies inside the bar, which draws the gripper, the
    // background (the control is transparent) and the chevron around it.
    m_hWndToolBar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                                      WS_CHILD | WS_VISIBLE | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                                          CCS_NOPARENTALIGN | CCS_NORESIZE | dwCtrlStyle,
                                      0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)),
                                      AfxGetInstanceHandle(), nullptr);
    if (m_hWndToolBar == nullptr)
        return FALSE;
    ::SendMessageA(m_hWndToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageA(m_hWndToolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(m_sizeImage.cx, m_sizeImage.cy));
    RememberBar(this);
    OnControlCreated();
    return TRUE;
}

// The control is a child and goes with the window. With its handle cleared, the methods that test
// it return early instead of sending to a dead window, even though the object may live on.
void CKitToolBar::OnDestroy()
{
    ForgetBar(this);
    m_hWndToolBar = nullptr;
    Default();
}

// Fills the bar from a toolbar resource: pictures first, then buttons, then the title. It needs
// the control, so CreateEx must have succeeded. A failure to load the resource or its pictures
// leaves the bar as it was.
BOOL CKitToolBar::LoadToolBar(UINT nIDResource)
{
    CKitToolBarResource resource;
    if (m_hWndToolBar == nullptr || !resource.Load(nIDResource))
        return FALSE;
    // The bitmap must hold an image for every button.
    HIMAGELIST hImages = resource.CreateImageList(nIDResource);
    // A missing list is accepted when the resource counts no images, as with a bar of separators
    // alone.
    if (hImages == nullptr && resource.GetImageCount() > 0)
        return FALSE;
    m_sizeImage = CSize(resource.m_wWidth, resource.m_wHeight);
    ::SendMessageA(m_hWndToolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(m_sizeImage.cx, m_sizeImage.cy));
    ::SendMessageA(m_hWndToolBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hImages));
    // The old list is destroyed after the control has been given the new one, so the control does
    // not refer to a freed list in between.
    if (m_hImages != nullptr)
        ImageList_Destroy(m_hImages);
    m_hImages = hImages;

    if (!SetButtons(resource.m_items.data(), static_cast<int>(resource.m_items.size())))
        return FALSE;
    m_nResourceID = nIDResource;
    m_bCustomized = FALSE;
    // The bar's title is the string of its resource id.
    CString strTitle;
    if (strTitle.LoadString(nIDResource)) {
        // Only the part before the line break becomes the title: "Standard\nTools" gives
        // "Standard".
        int nNewLine = strTitle.Find('\n');
        if (nNewLine >= 0)
            strTitle = strTitle.Left(nNewLine);
        SetWindowText(strTitle);
    }
    OnReset();
    // The list just set has pictures of normal size, so with large icons on, the doubled list has
    // to be made from it again.
    if (IsLargeIcons())
        ApplyIconSize();
    return TRUE;
}

// Replaces the buttons. An id of 0 stands for a separator, and pictures are handed out in order to
// the real buttons alone: the ids 10, 0, 11 give picture 0 to 10, a gap, and picture 1 to 11.
BOOL CKitToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (m_hWndToolBar == nullptr || nIDCount < 0 || (nIDCount > 0 && lpIDArray == nullptr))
        return FALSE;
    // The first button is deleted again and again until the control reports that there is none
    // left.
    while (::SendMessageA(m_hWndToolBar, TB_DELETEBUTTON, 0, 0))
        ;
    // The button objects go with the old buttons. Pointers obtained from GetButtonObject are
    // invalid from here on.
    m_buttonObjects.clear();
    std::vector<TBBUTTON> buttons(static_cast<size_t>(nIDCount));
    int nImage = 0;
    for (int i = 0; i < nIDCount; i++) {
        TBBUTTON& button = buttons[static_cast<size_t>(i)];
        button = TBBUTTON{};
        if (lpIDArray[i] == 0) {
            button.fsStyle = TBSTYLE_SEP;
            // For a separator the control takes iBitmap as its width in pixels, not as a picture
            // index.
            button.iBitmap = 6;
        } else {
            button.idCommand = static_cast<int>(lpIDArray[i]);
            button.iBitmap = nImage++;
            button.fsStyle = TBSTYLE_BUTTON;
            button.fsState = TBSTATE_ENABLED;
        }
        // -1 means that the button has no text; 0 would name the first string in the control's
        // string pool.
        button.iString = -1;
    }
    if (nIDCount > 0 && !::SendMessageA(m_hWndToolBar, TB_ADDBUTTONSA, static_cast<WPARAM>(nIDCount),
                                        reinterpret_cast<LPARAM>(buttons.data())))
        return FALSE;
    // All buttons count as visible until OnSize measures them.
    m_nVisible = nIDCount;
    // New buttons carry no wrap state, so a column has to get it set again even if its direction
    // did not change.
    ApplyOrientation(IsHorizontal());
    if (CKitDockSite* pSite = GetDockSite())
        pSite->GetFrame()->RecalcLayout();
    return TRUE;
}

void CKitToolBar::NoteFocusTakenFrom(HWND hWndFrom)
{
    // The bar's own window and its children are ignored, so the window remembered is one outside
    // the bar. A null handle keeps the one noted before.
    if (hWndFrom != nullptr && hWndFrom != m_hWnd && !::IsChild(m_hWnd, hWndFrom))
        m_hWndRestoreFocus = hWndFrom;
}

BOOL CKitToolBar::RestoreFocus()
{
    const HWND hWnd = m_hWndRestoreFocus;
    // Cleared before the focus moves, so each noted window is used once. The window may have been
    // destroyed, hidden or disabled since it was noted, and then the focus stays where it is.
    m_hWndRestoreFocus = nullptr;
    if (hWnd == nullptr || !::IsWindow(hWnd) || !::IsWindowVisible(hWnd) || !::IsWindowEnabled(hWnd))
        return FALSE;
    ::SetFocus(hWnd);
    // SetFocus can be refused or redirected by the windows involved, so success is judged by where
    // the focus really is.
    return ::GetFocus() == hWnd;
}

int CKitToolBar::GetCount() const
{
    return m_hWndToolBar != nullptr ? static_cast<int>(::SendMessageA(m_hWndToolBar, TB_BUTTONCOUNT, 0, 0)) : 0;
}

// Returns 0 for a separator, for an index the control does not know and when there is no control.
UINT CKitToolBar::GetItemID(int nIndex) const
{
    TBBUTTON button = {};
    if (m_hWndToolBar == nullptr ||
        !::SendMessageA(m_hWndToolBar, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button)))
        return 0;
    return (button.fsStyle & TBSTYLE_SEP) ? 0 : static_cast<UINT>(button.idCommand);
}

int CKitToolBar::CommandToIndex(UINT nIDFind) const
{
    int nCount = GetCount();
    // An id of 0 finds nothing, although GetItemID returns 0 for separators; without that test the
    // first separator would match.
    for (int i = 0; i < nCount; i++)
        if (GetItemID(i) == nIDFind && nIDFind != 0)
            return i;
    return -1;
}

// Gives the rectangle in the bar's client coordinates, not the control's. On failure the rectangle
// is left empty.
void CKitToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    if (m_hWndToolBar == nullptr ||
        !::SendMessageA(m_hWndToolBar, TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)))
        return;
    ::MapWindowPoints(m_hWndToolBar, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// Packs the button's style into the low word and its state into the high word, with the enabled
// bit inverted. A plain enabled button therefore has a state part of 0, and a disabled one has
// TBSTATE_ENABLED (4) there, 0x40000 in all, which is TBBS_DISABLED. SetButtonStyle undoes the
// same inversion.
UINT CKitToolBar::GetButtonStyle(int nIndex) const
{
    TBBUTTON button = {};
    if (m_hWndToolBar == nullptr ||
        !::SendMessageA(m_hWndToolBar, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button)))
        return 0;
    UINT nState = static_cast<UINT>(button.fsState) ^ TBSTATE_ENABLED;
    return static_cast<UINT>(button.fsStyle) | (nState << 16);
}

void CKitToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_STATE | TBIF_STYLE;
    if (m_hWndToolBar == nullptr || ::SendMessageA(m_hWndToolBar, TB_GETBUTTONINFOA, static_cast<WPARAM>(nIndex),
                                                   reinterpret_cast<LPARAM>(&info)) < 0)
        return;
    // The wrap of a column is the bar's own, not the caller's.
    BYTE fsState = static_cast<BYTE>((((nStyle >> 16) & 0xFF) ^ TBSTATE_ENABLED) & ~TBSTATE_WRAP);
    fsState |= info.fsState & TBSTATE_WRAP;
    BYTE fsStyle = static_cast<BYTE>(nStyle & 0xFF);
    // Writing an unchanged style would make the control repaint the button for nothing.
    if (info.fsState == fsState && info.fsStyle == fsStyle)
        return;
    info.fsState = fsState;
    info.fsStyle = fsStyle;
    ::SendMessageA(m_hWndToolBar, TB_SETBUTTONINFOA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
}

CString CKitToolBar::GetButtonText(int nIndex) const
{
    char sz[256] = "";
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = sz;
    // One byte is held back, and the last one is set to zero below, so the text is terminated even
    // when it fills the buffer.
    info.cchText = sizeof(sz) - 1;
    if (m_hWndToolBar == nullptr || ::SendMessageA(m_hWndToolBar, TB_GETBUTTONINFOA, static_cast<WPARAM>(nIndex),
                                                   reinterpret_cast<LPARAM>(&info)) < 0)
        return CString();
    sz[sizeof(sz) - 1] = '\0';
    return CString(sz);
}

// Sets the text and then lays the frame out again, since a longer text makes the button and so the
// bar wider. A null text is refused; an empty one is passed on.
BOOL CKitToolBar::SetButtonText(int nIndex, LPCSTR lpszText)
{
    if (m_hWndToolBar == nullptr || lpszText == nullptr)
        return FALSE;
    CString strText = lpszText;
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(strText));
    if (!::SendMessageA(m_hWndToolBar, TB_SETBUTTONINFOA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info)))
        return FALSE;
    ::SendMessageA(m_hWndToolBar, TB_AUTOSIZE, 0, 0);
    if (CKitDockSite* pSite = GetDockSite())
        pSite->GetFrame()->RecalcLayout();
    return TRUE;
}

CSize CKitToolBar::GetButtonSize() const
{
    if (m_hWndToolBar == nullptr)
        return CSize();
    DWORD dw = static_cast<DWORD>(::SendMessageA(m_hWndToolBar, TB_GETBUTTONSIZE, 0, 0));
    return CSize(LOWORD(dw), HIWORD(dw));
}

// Turns the buttons into a row or a column by setting CCS_VERT and the wrap state of each button.
// Styles and states that already fit are not written again. Afterwards the item rectangles differ,
// so sizes measured before are no longer valid.
void CKitToolBar::ApplyOrientation(BOOL bHorz)
{
    m_bLayoutHorz = bHorz;
    // A column draws its separators as lines across, each the height of a
    // line, as a menu does; a row draws them as ticks between buttons.
    const LONG_PTR nStyle = ::GetWindowLongPtrA(m_hWndToolBar, GWL_STYLE);
    const LONG_PTR nWanted = bHorz ? (nStyle & ~static_cast<LONG_PTR>(CCS_VERT)) : (nStyle | CCS_VERT);
    if (nWanted != nStyle)
        ::SetWindowLongPtrA(m_hWndToolBar, GWL_STYLE, nWanted);
    int nCount = GetCount();
    for (int i = 0; i < nCount; i++) {
        TBBUTTONINFOA info = {};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_BYINDEX | TBIF_STATE;
        if (::SendMessageA(m_hWndToolBar, TB_GETBUTTONINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info)) <
            0)
            continue;
        // A column wraps after every button.
        BYTE fsState =
            bHorz ? static_cast<BYTE>(info.fsState & ~TBSTATE_WRAP) : static_cast<BYTE>(info.fsState | TBSTATE_WRAP);
        if (fsState != info.fsState) {
            info.fsState = fsState;
            ::SendMessageA(m_hWndToolBar, TB_SETBUTTONINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
        }
    }
}

// Size the bar needs to show all buttons in the given direction. Measuring turns the control that
// way as a side effect; OnSize turns it back if the bar really lies the other way.
CSize CKitToolBar::CalcFullSize(BOOL bHorz)
{
    if (bHorz != m_bLayoutHorz)
        ApplyOrientation(bHorz);
    // The buttons' extent, as the control lays them out.
    CRect extent(0, 0, 0, 0);
    int nCount = GetCount();
    for (int i = 0; i < nCount; i++) {
        RECT rc;
        if (!::SendMessageA(m_hWndToolBar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc)))
            continue;
        // Separators of a column are as tall as they are wide in a row.
        extent.right = std::max(extent.right, rc.right);
        extent.bottom = std::max(extent.bottom, rc.bottom);
    }
    // An empty bar still gets the thickness of one button.
    CSize button = GetButtonSize();
    if (bHorz)
        extent.bottom = std::max<LONG>(extent.bottom, button.cy);
    else
        extent.right = std::max<LONG>(extent.right, button.cx);
    // For a row with an extent of 92 by 22 and a customize command, this gives 92 + 4 + 12 = 108
    // wide, plus the gripper, and 22 + 4 = 26 high.
    CSize size(extent.right + 2 * kBorder, extent.bottom + 2 * kBorder);
    // Room for the customize chevron, which always shows.
    if (m_nCustomizeCmd != 0) {
        if (bHorz)
            size.cx += kChevron;
        else
            size.cy += kChevron;
    }
    if (bHorz)
        size.cx += GetGripperSize();
    else
        size.cy += GetGripperSize();
    return size;
}

// The chevron is counted even if none shows, so that the first button still fits at this length.
// With 23 pixel buttons it is the gripper plus 4 + 12 + 23 = 39; OnSize takes off gripper and
// borders, leaving 35, then the chevron, leaving 23, just enough for one button.
int CKitToolBar::GetMinLength(BOOL bHorz)
{
    // The gripper, the first button and the chevron.
    CSize button = GetButtonSize();
    return GetGripperSize() + 2 * kBorder + kChevron + (bHorz ? button.cx : button.cy);
}

// Shortens the full size to nLength but not below the minimum, which wins even if it is longer
// than nLength. With a full length of 108 and a minimum of 50, a room of 80 gives 80 and a room of
// 30 gives 50.
CSize CKitToolBar::CalcLayout(int nLength, BOOL bHorz)
{
    CSize size = CalcFullSize(bHorz);
    int nMin = GetMinLength(bHorz);
    if (bHorz)
        size.cx = std::max(nMin, std::min<int>(size.cx, nLength));
    else
        size.cy = std::max(nMin, std::min<int>(size.cy, nLength));
    return size;
}

// The area left for the control, without borders and gripper. The chevron's room is not taken off
// here; OnSize does that.
void CKitToolBar::GetInsideRect(CRect& rect) const
{
    GetClientRect(&rect);
    rect.DeflateRect(kBorder, kBorder);
    if (IsHorizontal())
        rect.left += GetGripperSize();
    else
        rect.top += GetGripperSize();
}

// The last 12 pixels of the bar along its length, across its whole thickness; empty when no
// chevron shows. Painting, hit testing and the menu's position all use it.
CRect CKitToolBar::GetChevronRect() const
{
    if (!IsChevronShown())
        return CRect(0, 0, 0, 0);
    CRect rect;
    GetClientRect(&rect);
    if (IsHorizontal())
        rect.left = rect.right - kChevron;
    else
        rect.top = rect.bottom - kChevron;
    return rect;
}

// Fits the control into the bar and sets m_nVisible, the index of the first button that goes to
// the chevron menu. The arguments are not used; the client area is read instead, which lets
// FitButtons call it at any time.
void CKitToolBar::OnSize(UINT, int, int)
{
    if (m_hWndToolBar == nullptr)
        return;
    const BOOL bHorz = IsHorizontal();
    // The direction must be right before the item rectangles are read, or the ends would be
    // measured along the wrong axis.
    if (bHorz != m_bLayoutHorz)
        ApplyOrientation(bHorz);
    CRect inside;
    GetInsideRect(inside);
    int nRoom = bHorz ? inside.Width() : inside.Height();
    int nCount = GetCount();
    // Which buttons fit: all of them, or those before the chevron.
    int nEnd = 0;
    std::vector<RECT> rects(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; i++) {
        ::SendMessageA(m_hWndToolBar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rects[i]));
        nEnd = std::max<int>(nEnd, bHorz ? rects[i].right : rects[i].bottom);
    }
    m_nVisible = nCount;
    int nShown = nEnd;
    // The customize chevron shows even if all buttons fit, so its room is gone from the start.
    if (m_nCustomizeCmd != 0)
        nRoom = std::max(0, nRoom - kChevron);
    if (nEnd > nRoom) {
        // Without a customize command, the chevron takes its room only now that something is cut
        // off. With buttons ending at 23, 46, 69 and 92 and a room of 90, the limit is 78: three
        // buttons stay and the control becomes 69 long. With a customize command the 12 pixels are
        // already off and must not be taken twice.
        int nLimit = m_nCustomizeCmd != 0 ? nRoom : nRoom - kChevron;
        m_nVisible = 0;
        nShown = 0;
        for (int i = 0; i < nCount; i++) {
            int nItemEnd = bHorz ? rects[i].right : rects[i].bottom;
            if (nItemEnd > nLimit)
                break;
            m_nVisible = i + 1;
            nShown = nItemEnd;
        }
    }
    // The control shows only the buttons that fit whole.
    if (bHorz)
        ::MoveWindow(m_hWndToolBar, inside.left, inside.top, nShown, inside.Height(), TRUE);
    else
        ::MoveWindow(m_hWndToolBar, inside.left, inside.top, inside.Width(), nShown, TRUE);
    Invalidate();
}

// Repeats the fitting at the present size, for changes to the buttons that do not resize the bar.
void CKitToolBar::FitButtons()
{
    if (m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
}

void CKitToolBar::OnPaint()
{
    // BeginPaint marks the area as painted; without it Windows would keep sending WM_PAINT. The
    // control paints itself as a child window.
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    DrawGripperAndBorders(hDC);
    if (IsChevronShown())
        CKitVisualManager::GetInstance()->DrawChevron(hDC, GetChevronRect(), IsHorizontal());
    ::EndPaint(m_hWnd, &ps);
}

void CKitToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The chevron is tested first; a press anywhere else on the bar goes to the base class.
    if (IsChevronShown() && GetChevronRect().PtInRect(point)) {
        ShowChevronMenu();
        return;
    }
    CKitControlBar::OnLButtonDown(nFlags, point);
}

// Shows the buttons that did not fit, from m_nVisible on, and then the customize command if there
// is one. The pick goes to the docking frame as WM_COMMAND.
void CKitToolBar::ShowChevronMenu()
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    int nCount = GetCount();
    for (int i = m_nVisible; i < nCount; i++) {
        UINT nID = GetItemID(i);
        if (nID == 0) {
            // A separator at the top of the menu is dropped, as when the first hidden item is one.
            if (menu.GetMenuItemCount() > 0)
                menu.AppendMenu(MF_SEPARATOR);
            continue;
        }
        // The tip part of the command's string is preferred; a button without one, such as one
        // named at run time, shows its own text.
        CString strText = LoadCommandText(nID, TRUE);
        if (strText.IsEmpty())
            strText = GetButtonText(i);
        UINT nStyle = GetButtonStyle(i);
        menu.AppendMenu(MF_STRING | ((nStyle & TBBS_DISABLED) ? MF_GRAYED : 0) |
                            ((nStyle & TBBS_CHECKED) ? MF_CHECKED : 0),
                        nID, strText);
    }
    if (m_nCustomizeCmd != 0) {
        if (menu.GetMenuItemCount() > 0)
            menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, m_nCustomizeCmd, m_strCustomizeLabel);
    }
    if (menu.GetMenuItemCount() == 0)
        return;
    CRect chevron = GetChevronRect();
    ClientToScreen(&chevron);
    // With TPM_RETURNCMD the menu returns the pick instead of sending it, and 0 when the user
    // dismisses it. It opens below the chevron of a row and to the right of a column's.
    CWnd* pTarget = GetDockingFrame();
    UINT nCmd = static_cast<UINT>(::TrackPopupMenu(
        menu.m_hMenu, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, IsHorizontal() ? chevron.left : chevron.right,
        IsHorizontal() ? chevron.bottom : chevron.top, 0, AfxGetSafeHwnd(pTarget), nullptr));
    if (nCmd != 0 && pTarget != nullptr)
        pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
}

// A command of 0 takes the customize entry away again. The layout is redone because CalcFullSize
// counts the chevron's room by this command; a null label is kept as an empty one.
void CKitToolBar::EnableCustomizeButton(UINT nCommand, LPCSTR lpszLabel)
{
    m_nCustomizeCmd = nCommand;
    m_strCustomizeLabel = lpszLabel != nullptr ? lpszLabel : "";
    if (m_hWnd != nullptr) {
        if (CKitDockSite* pSite = GetDockSite())
            pSite->GetFrame()->RecalcLayout();
        Invalidate();
    }
}

// Runs a button's command without a click. The control is not involved, so the disabled state has
// to be tested here; separators and unknown indices have id 0 and do nothing.
void CKitToolBar::SendButtonCommand(int nIndex)
{
    UINT nID = GetItemID(nIndex);
    CWnd* pTarget = GetDockingFrame();
    if (nID != 0 && pTarget != nullptr && (GetButtonStyle(nIndex) & TBBS_DISABLED) == 0)
        pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

CString CKitToolBar::GetTipText(UINT nID) const
{
    // Both the option for all bars and this bar's own CBRS_TOOLTIPS style must allow tips.
    if (!GetShowToolTips() || (m_dwStyle & CBRS_TOOLTIPS) == 0)
        return CString();
    CString strTip = LoadCommandText(nID, TRUE);
    if (strTip.IsEmpty() || !GetShowShortcutKeys())
        return strTip;
    // The key that runs the command, from the table the frame translates
    // with now.
    CFrameWnd* pFrame = GetDockingFrame();
    // If the topmost window above the bar is a frame, its accelerator table is used rather than
    // the docking frame's.
    if (auto* pTop = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(::GetAncestor(m_hWnd, GA_ROOT))))
        pFrame = pTop;
    if (pFrame != nullptr) {
        CString strKeys = CKitKeyboardManager::GetCommandKeys(pFrame->m_hAccelTable, nID);
        // Where several keys run the command, the tip shows the first: keys "Ctrl+S,F2" and the
        // tip "Save" give "Save (Ctrl+S)".
        const int nComma = strKeys.Find(',');
        if (nComma >= 0)
            strKeys = strKeys.Left(nComma);
        if (!strKeys.IsEmpty())
            strTip += " (" + strKeys + ")";
    }
    return strTip;
}

// Splits a command's string at its first line break: "Saves the file\nSave" gives "Save" as the
// tip and "Saves the file" as the prompt. Without a break there is no tip and the whole string is
// the prompt. The result is empty for id 0 or a missing string.
CString CKitToolBar::LoadCommandText(UINT nID, BOOL bToolTip)
{
    CString strFull;
    if (nID == 0 || !strFull.LoadString(nID))
        return CString();
    int nNewLine = strFull.Find('\n');
    if (bToolTip)
        return nNewLine >= 0 ? strFull.Mid(nNewLine + 1) : CString();
    return nNewLine >= 0 ? strFull.Left(nNewLine) : strFull;
}

BOOL CKitToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A button's click: the command goes to the frame, as from a menu.
    if (lParam != 0 && reinterpret_cast<HWND>(lParam) == m_hWndToolBar) {
        // While customising, the buttons are being arranged, not used.
        if (IsCustomizeMode())
            return TRUE;
        // The notification code and the control's handle are left out, so the frame gets the same
        // message as for a menu item.
        CWnd* pTarget = GetDockingFrame();
        if (pTarget != nullptr)
            pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(LOWORD(wParam), 0), 0);
        return TRUE;
    }
    return CKitControlBar::OnCommand(wParam, lParam);
}

// Attaches a copy of the given button object to the command's button; the caller keeps its own.
// The copy takes the id nID whatever id the original had. Fails if the bar has no such button or
// the object cannot be cloned.
BOOL CKitToolBar::ReplaceButton(UINT nID, const CKitToolbarButton& button)
{
    const int nIndex = CommandToIndex(nID);
    if (nIndex < 0)
        return FALSE;
    std::unique_ptr<CKitToolbarButton> pCopy = button.Clone();
    if (pCopy == nullptr)
        return FALSE;
    pCopy->m_nID = nID;
    // A negative image index keeps the picture the button already has.
    if (pCopy->m_iImage >= 0) {
        TBBUTTONINFOA info = {};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_BYINDEX | TBIF_IMAGE;
        info.iImage = pCopy->m_iImage;
        ::SendMessageA(m_hWndToolBar, TB_SETBUTTONINFOA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
    }
    // The arrow needs both: the extended style on the control and the drop-down style on the
    // button.
    if (pCopy->HasDropDown()) {
        const DWORD dwEx = static_cast<DWORD>(::SendMessageA(m_hWndToolBar, TB_GETEXTENDEDSTYLE, 0, 0));
        ::SendMessageA(m_hWndToolBar, TB_SETEXTENDEDSTYLE, 0, dwEx | TBSTYLE_EX_DRAWDDARROWS);
        SetButtonStyle(nIndex, GetButtonStyle(nIndex) | TBBS_DROPDOWN);
    }
    // There is one object for each id, so an existing one is replaced and destroyed, and pointers
    // to it become invalid.
    for (auto& pOld : m_buttonObjects)
        if (pOld->m_nID == nID) {
            pOld = std::move(pCopy);
            return TRUE;
        }
    m_buttonObjects.push_back(std::move(pCopy));
    return TRUE;
}

// The bar keeps ownership of the object; the pointer is good until ReplaceButton replaces it or
// SetButtons clears them all.
CKitToolbarButton* CKitToolBar::GetButtonObject(UINT nID) const
{
    for (const auto& pButton : m_buttonObjects)
        if (pButton->m_nID == nID)
            return pButton.get();
    return nullptr;
}

// Opens what the button drops, placed by the button's rectangle in screen coordinates. Returns
// FALSE if the command has no button, no object or nothing to drop.
BOOL CKitToolBar::DropButton(UINT nID)
{
    CKitToolbarButton* pButton = GetButtonObject(nID);
    const int nIndex = CommandToIndex(nID);
    if (pButton == nullptr || nIndex < 0 || !pButton->HasDropDown())
        return FALSE;
    CRect rect;
    GetItemRect(nIndex, &rect);
    ClientToScreen(&rect);
    return pButton->OnDropDown(this, rect);
}

BOOL CKitToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    switch (pHdr->code) {
    case TBN_DROPDOWN:
        if (pHdr->hwndFrom != m_hWndToolBar)
            break;
        {
            // What the button drops lies where its tip shows: the tip goes,
            // and one about to come up for the mouse that just came to the
            // button stays away while the drop is open.
            const HWND hTip = reinterpret_cast<HWND>(::SendMessageA(m_hWndToolBar, TB_GETTOOLTIPS, 0, 0));
            if (hTip != nullptr) {
                // A mouse move far outside the buttons, handed to the tip so that it forgets the
                // button it was waiting on.
                MSG away = {};
                away.hwnd = m_hWndToolBar;
                away.message = WM_MOUSEMOVE;
                away.lParam = MAKELPARAM(-1, -1);
                ::SendMessageA(hTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&away));
                ::SendMessageA(hTip, TTM_POP, 0, 0);
                ::SendMessageA(hTip, TTM_ACTIVATE, FALSE, 0);
            }
            DropButton(static_cast<UINT>(reinterpret_cast<NMTOOLBARA*>(lParam)->iItem));
            // The command chosen may have taken the bar away.
            if (hTip != nullptr && ::IsWindow(hTip))
                ::SendMessageA(hTip, TTM_ACTIVATE, TRUE, 0);
        }
        *pResult = TBDDRET_DEFAULT;
        return TRUE;
    case TTN_GETDISPINFOA: {
        auto* pInfo = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        // The tooltip reads the text after this handler has returned, so the string must outlive
        // the call. It stays valid until the next request.
        static CString s_strTip;
        s_strTip = GetTipText(static_cast<UINT>(pHdr->idFrom));
        pInfo->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(s_strTip));
        pInfo->hinst = nullptr;
        *pResult = 0;
        return TRUE;
    }
    case TTN_GETDISPINFOW: {
        auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        CString strTip = GetTipText(static_cast<UINT>(pHdr->idFrom));
        static WCHAR s_szTip[256];
        int n = ::MultiByteToWideChar(CP_ACP, 0, strTip, -1, s_szTip, 256);
        // The conversion returns 0 if it fails, also when the text does not fit into 256
        // characters; the tip is then empty.
        s_szTip[n > 0 ? std::min(n, 255) : 0] = 0;
        pInfo->lpszText = s_szTip;
        pInfo->hinst = nullptr;
        *pResult = 0;
        return TRUE;
    }
    case TBN_HOTITEMCHANGE: {
        // The status bar shows the prompt of the button under the mouse.
        auto* pHot = reinterpret_cast<NMTBHOTITEM*>(lParam);
        CWnd* pTarget = GetDockingFrame();
        if (pTarget != nullptr && (m_dwStyle & CBRS_FLYBY) != 0) {
            // When the mouse leaves the buttons there is no new item, so the idle message replaces
            // the prompt.
            UINT nID = (pHot->dwFlags & HICF_LEAVING) ? AFX_IDS_IDLEMESSAGE : static_cast<UINT>(pHot->idNew);
            pTarget->SendMessage(WM_SETMESSAGESTRING, nID, 0);
        }
        *pResult = 0;
        return TRUE;
    }
    case NM_CUSTOMDRAW: {
        if (pHdr->hwndFrom != m_hWndToolBar)
            break;
        auto* pDraw = reinterpret_cast<NMTBCUSTOMDRAW*>(lParam);
        // The control reports the single buttons only if this first stage asks for it.
        if (pDraw->nmcd.dwDrawStage == CDDS_PREPAINT) {
            *pResult = CDRF_NOTIFYITEMDRAW;
            return TRUE;
        }
        if (pDraw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            UINT uState = pDraw->nmcd.uItemState;
            CRect rect = pDraw->nmcd.rc;
            // If the visual manager draws the face, the control is told to leave out its own
            // edges, pressed offset and background, and still draws picture and text. Otherwise it
            // draws the button as usual.
            BOOL bDrawn = CKitVisualManager::GetInstance()->DrawButtonFace(
                pDraw->nmcd.hdc, rect, (uState & CDIS_HOT) != 0, (uState & CDIS_SELECTED) != 0,
                (uState & CDIS_CHECKED) != 0);
            *pResult = bDrawn ? (TBCDRF_NOEDGES | TBCDRF_NOOFFSET | TBCDRF_NOBACKGROUND) : CDRF_DODEFAULT;
            return TRUE;
        }
        *pResult = CDRF_DODEFAULT;
        return TRUE;
    }
    default:
        break;
    }
    return CKitControlBar::OnNotify(wParam, lParam, pResult);
}

void CKitToolBar::OnContextMenu(CWnd*, CPoint pos)
{
    // In customize mode a right click on a button opens that button's menu; beside the buttons it
    // falls through to the frame's menu.
    if (IsCustomizeMode()) {
        int nIndex = HitTestButton(pos);
        if (nIndex >= 0) {
            ShowButtonMenu(nIndex, pos);
            return;
        }
    }
    // The frame shows its toolbar menu.
    CWnd* pTarget = GetDockingFrame();
    // The position is packed into two 16 bit halves, so the receiver must read them as signed for
    // screens left of or above the main one.
    if (pTarget != nullptr)
        pTarget->SendMessage(WM_KIT_TOOLBARMENU, 0, MAKELPARAM(pos.x, pos.y));
}

// Asks the frame for the state of each command button through one CKitToolCmdUI that is pointed at
// the buttons in turn. Its index and id must both be set before DoUpdate.
void CKitToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CKitToolCmdUI state;
    state.m_pOther = this;
    int nCount = GetCount();
    state.m_nIndexMax = static_cast<UINT>(nCount);
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    // Without a workspace there are no user tools to ask about, and bDisableIfNoHndler holds for
    // all buttons.
    const CKitUserToolsManager* pTools = pWorkspace != nullptr ? pWorkspace->GetUserToolsManager() : nullptr;
    for (int i = 0; i < nCount; i++) {
        UINT nStyle = GetButtonStyle(i);
        UINT nID = GetItemID(i);
        // Separators, system commands and the window list have no handler
        // to ask.
        if ((nStyle & TBBS_SEPARATOR) || nID == 0 || (nID >= 0xF000 && nID < 0xF1F0) || nID >= 0xFF00)
            continue;
        // A user tool's button stays enabled without a handler: the tools
        // manager runs it. Only that button: a later one without a handler
        // left enabled would do nothing when clicked.
        const BOOL bDisable = bDisableIfNoHndler && !(pTools != nullptr && pTools->IsUserToolCmd(nID));
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = nID;
        state.DoUpdate(pTarget, bDisable);
    }
}

void CKitToolBar::SetLargeIcons(BOOL bLarge)
{
    LargeIconsFlag() = bLarge != FALSE;
    // The loop runs over a copy, since a new layout may add or remove bars and would then
    // invalidate iterators into the list itself.
    const std::vector<CKitToolBar*> bars = LiveBars();
    for (CKitToolBar* pBar : bars)
        pBar->ApplyIconSize();
}

BOOL CKitToolBar::IsLargeIcons() { return LargeIconsFlag(); }

// Gives the control the pictures of the size now chosen. The doubled list is made afresh from
// m_hImages, so switching back and forth loses no quality.
void CKitToolBar::ApplyIconSize()
{
    if (m_hLargeImages != nullptr) {
        ImageList_Destroy(m_hLargeImages);
        m_hLargeImages = nullptr;
    }
    if (m_hWndToolBar == nullptr || m_hImages == nullptr)
        return;
    // The normal pictures are the fallback for a bar that does not take large icons or when the
    // doubled list cannot be made. The size follows the list: pictures of 16 by 15 become 32 by
    // 30.
    HIMAGELIST hShown = m_hImages;
    CSize size = m_sizeImage;
    if (IsLargeIcons() && TakesLargeIcons()) {
        m_hLargeImages = ScaledImageList(m_hImages, m_sizeImage);
        if (m_hLargeImages != nullptr) {
            hShown = m_hLargeImages;
            size = CSize(m_sizeImage.cx * 2, m_sizeImage.cy * 2);
        }
    }
    ::SendMessageA(m_hWndToolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy));
    ::SendMessageA(m_hWndToolBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hShown));
    ::SendMessageA(m_hWndToolBar, TB_AUTOSIZE, 0, 0);
    ApplyOrientation(IsHorizontal());
    // Other picture sizes change the room the bar needs, so its surroundings are laid out again.
    RecalcBarLayout();
    Invalidate();
}

// A floating bar is laid out by its mini frame, a docked one by the main frame. If no mini frame
// is found the main frame does it; a bar without a dock site needs nothing.
void CKitToolBar::RecalcBarLayout()
{
    CKitDockSite* pSite = GetDockSite();
    if (pSite == nullptr)
        return;
    if (IsFloating()) {
        if (CKitMiniFrameWnd* pMini = pSite->GetMiniFrame(this)) {
            pMini->RecalcLayout();
            return;
        }
    }
    pSite->GetFrame()->RecalcLayout();
}
