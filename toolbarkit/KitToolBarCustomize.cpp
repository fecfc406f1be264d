// The customisation of a kit toolbar: its buttons as the user arranged them,
// commands dropped on it, and the button menu.
#include <algorithm>

#include "framework/Bitmap.h"
#include "framework/FrameWnd.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"
#include "toolbarkit/KitCommandsListBox.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitDropDownButton.h"
#include "toolbarkit/KitMenuButton.h"
#include "toolbarkit/KitMenuImages.h"
#include "toolbarkit/KitToolBar.h"
#include "toolbarkit/KitUserImages.h"
#include "toolbarkit/KitUserToolsManager.h"
#include "toolbarkit/KitWorkspace.h"

namespace {
BOOL& CustomizeFlag()
{
    static BOOL s_bCustomizing = FALSE;
    return s_bCustomizing;
}

CKitToolBar::AppearanceHandler& Appearance()
{
    static CKitToolBar::AppearanceHandler s_pfn = nullptr;
    return s_pfn;
}

// The tooltip part of a command's string, the button text of a command
// without a picture.
CString CommandLabel(UINT nID)
{
    CString str;
    if (nID == 0 || !str.LoadString(nID))
        return CString();
    int nNewLine = str.Find('\n');
    return nNewLine >= 0 ? str.Mid(nNewLine + 1) : str;
}

// Adding with a mask colour blackens that colour in the bitmap given: the
// menus share their pictures, so a copy goes into the list.
int AddSharedImage(HIMAGELIST hImages, HBITMAP hBitmap)
{
    CBitmap copy;
    if (!copy.Attach(::CopyImage(hBitmap, IMAGE_BITMAP, 0, 0, 0)))
        return -1;
    return ImageList_AddMasked(hImages, copy, ::GetSysColor(COLOR_MENU));
}

// A button showing a user-defined image keeps in the control's item data
// that image (low word) and its own image (high word), each plus one, so
// that its own image comes back when the user image is dropped.
// The icon of the user tool with this command, or null.
HICON UserToolIcon(UINT nID)
{
    auto* pWorkspace = dynamic_cast<CKitWorkspace*>(AfxGetApp());
    CKitUserToolsManager* pTools = pWorkspace != nullptr ? pWorkspace->GetUserToolsManager() : nullptr;
    CKitUserTool* pTool = pTools != nullptr ? pTools->FindTool(nID) : nullptr;
    return pTool != nullptr ? pTool->GetIcon() : nullptr;
}

DWORD_PTR UserImageData(int nUserImage, int nOwnImage)
{
    return MAKELONG(static_cast<WORD>(nUserImage + 1), static_cast<WORD>(nOwnImage >= 0 ? nOwnImage + 1 : 0));
}
int DataUserImage(DWORD_PTR dwData) { return static_cast<int>(LOWORD(dwData)) - 1; }
int DataOwnImage(const TBBUTTON& tb)
{
    if (LOWORD(tb.dwData) != 0)
        return static_cast<int>(HIWORD(tb.dwData)) - 1;
    return (tb.fsStyle & TBSTYLE_SEP) || tb.iBitmap < 0 ? -1 : tb.iBitmap;
}

// The user image's slot in the bar's images, added there; -1 when there is
// no such image or the bar's pictures have another size.
int AddUserImage(HIMAGELIST hImages, int nUserImage)
{
    const CKitUserImages* pImages = CKitUserImages::GetUserImages();
    int cx = 0, cy = 0;
    if (pImages == nullptr || hImages == nullptr || !ImageList_GetIconSize(hImages, &cx, &cy) ||
        cx != CKitUserImages::kImageWidth || cy != CKitUserImages::kImageHeight)
        return -1;
    CBitmap image;
    if (!image.Attach(pImages->CreateImageBitmap(nUserImage)))
        return -1;
    return ImageList_AddMasked(hImages, image, CKitUserImages::kTransparent);
}
} // namespace

namespace {
BOOL& ToolTipsFlag()
{
    static BOOL s_bTips = TRUE;
    return s_bTips;
}
BOOL& ShortcutKeysFlag()
{
    static BOOL s_bKeys = TRUE;
    return s_bKeys;
}
} // namespace

void CKitToolBar::SetShowToolTips(BOOL bShow) { ToolTipsFlag() = bShow; }
BOOL CKitToolBar::GetShowToolTips() { return ToolTipsFlag(); }
void CKitToolBar::SetShowShortcutKeys(BOOL bShow) { ShortcutKeysFlag() = bShow; }
BOOL CKitToolBar::GetShowShortcutKeys() { return ShortcutKeysFlag(); }

void CKitToolBar::SetCustomizeMode(BOOL bOn) { CustomizeFlag() = bOn; }

namespace {
BOOL& QuickCustomizeFlag()
{
    static BOOL s_bQuick = FALSE;
    return s_bQuick;
}
} // namespace

void CKitToolBar::EnableQuickCustomize(BOOL bEnable) { QuickCustomizeFlag() = bEnable; }
BOOL CKitToolBar::IsQuickCustomize() { return QuickCustomizeFlag(); }

BOOL CKitToolBar::MoveButtonTo(int nIndex, CPoint ptScreen)
{
    std::vector<SButton> buttons = GetButtons();
    if (nIndex < 0 || nIndex >= static_cast<int>(buttons.size()) || buttons[nIndex].nID == 0)
        return FALSE;
    const SButton moved = buttons[nIndex];
    CKitToolBar* pTarget = CKitCommandsListBox::FindToolBarAt(ptScreen);
    if (pTarget != nullptr && !pTarget->CanTakeButtons())
        return FALSE;
    if (pTarget == this) {
        int nTo = GetDropIndex(ptScreen);
        if (nTo == nIndex || nTo == nIndex + 1)
            return FALSE;
        buttons.erase(buttons.begin() + nIndex);
        if (nTo > nIndex)
            --nTo;
        buttons.insert(buttons.begin() + std::min<int>(nTo, static_cast<int>(buttons.size())), moved);
        return SetCustomButtons(buttons);
    }
    if (pTarget != nullptr) {
        std::vector<SButton> target = pTarget->GetButtons();
        const int nTo = std::min<int>(pTarget->GetDropIndex(ptScreen), static_cast<int>(target.size()));
        target.insert(target.begin() + std::max(0, nTo), moved);
        if (!pTarget->SetCustomButtons(target))
            return FALSE;
    }
    // Off every bar the button goes; onto another it left this one.
    buttons.erase(buttons.begin() + nIndex);
    return SetCustomButtons(buttons);
}

BOOL CKitToolBar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_LBUTTONDOWN || pMsg->hwnd != m_hWndToolBar || !IsQuickCustomize() ||
        IsCustomizeMode() || !CanTakeButtons() || (::GetKeyState(VK_MENU) & 0x8000) == 0)
        return CKitControlBar::PreTranslateMessage(pMsg);
    CPoint pt(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
    ::ClientToScreen(m_hWndToolBar, &pt);
    const int nIndex = HitTestButton(pt);
    if (nIndex < 0 || GetItemID(nIndex) == 0)
        return CKitControlBar::PreTranslateMessage(pMsg);
    // The drag runs here until the button is let go; Esc or a lost capture
    // leaves everything as it was.
    SetCapture();
    BOOL bDrop = FALSE;
    CPoint ptDrop = pt;
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
    for (;;) {
        MSG msg;
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (::GetCapture() != m_hWnd)
            break;
        if (msg.message == WM_LBUTTONUP) {
            ptDrop = CPoint(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            ::ClientToScreen(msg.hwnd, &ptDrop);
            bDrop = TRUE;
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message == WM_MOUSEMOVE)
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // The Alt that went with the drag is no request for the menu bar: its
    // release is taken here (the click that would have told the system so
    // never reached it).
    while ((::GetKeyState(VK_MENU) & 0x8000) != 0) {
        MSG msg;
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if ((msg.message == WM_SYSKEYUP || msg.message == WM_KEYUP) && msg.wParam == VK_MENU)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (bDrop)
        MoveButtonTo(nIndex, ptDrop);
    return TRUE;
}
BOOL CKitToolBar::IsCustomizeMode() { return CustomizeFlag(); }
void CKitToolBar::SetAppearanceHandler(AppearanceHandler pfnHandler) { Appearance() = pfnHandler; }

std::vector<CKitToolBar::SButton> CKitToolBar::GetButtons() const
{
    std::vector<SButton> buttons;
    const int nCount = GetCount();
    for (int i = 0; i < nCount; ++i) {
        TBBUTTON tb = {};
        if (!::SendMessageA(m_hWndToolBar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tb)))
            continue;
        SButton button;
        // A box stands on a separator that keeps its command.
        button.nID = static_cast<UINT>(tb.idCommand);
        if ((tb.fsStyle & TBSTYLE_SEP) && tb.idCommand == 0) {
            buttons.push_back(button);
            continue;
        }
        if (tb.fsStyle & BTNS_SHOWTEXT)
            button.dwFlags |= ButtonShowText;
        if (!(tb.fsStyle & TBSTYLE_SEP) && tb.iBitmap == I_IMAGENONE)
            button.dwFlags |= ButtonNoImage;
        if (tb.fsStyle & TBSTYLE_GROUP)
            button.dwFlags |= ButtonGroup;
        if (dynamic_cast<const CKitDropDownButton*>(GetButtonObject(button.nID)) != nullptr)
            button.dwFlags |= ButtonPalette;
        else if (dynamic_cast<const CKitMenuButton*>(GetButtonObject(button.nID)) != nullptr)
            button.dwFlags |= ButtonMenu;
        button.strText = GetButtonText(i);
        if (!(tb.fsStyle & TBSTYLE_SEP))
            button.nUserImage = DataUserImage(tb.dwData);
        buttons.push_back(button);
    }
    return buttons;
}

int CKitToolBar::GetButtonDefaultImage(int nIndex) const
{
    TBBUTTON tb = {};
    if (m_hWndToolBar == nullptr ||
        !::SendMessageA(m_hWndToolBar, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&tb)))
        return -1;
    return DataOwnImage(tb);
}

int CKitToolBar::GetButtonUserImage(int nIndex) const
{
    TBBUTTON tb = {};
    if (m_hWndToolBar == nullptr ||
        !::SendMessageA(m_hWndToolBar, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&tb)) ||
        (tb.fsStyle & TBSTYLE_SEP))
        return -1;
    return DataUserImage(tb.dwData);
}

void CKitToolBar::EnableMixedText()
{
    if (m_hWndToolBar == nullptr)
        return;
    const LONG lStyle = ::GetWindowLongA(m_hWndToolBar, GWL_STYLE);
    if (!(lStyle & TBSTYLE_LIST))
        ::SetWindowLongA(m_hWndToolBar, GWL_STYLE, lStyle | TBSTYLE_LIST);
    const DWORD dwEx = static_cast<DWORD>(::SendMessageA(m_hWndToolBar, TB_GETEXTENDEDSTYLE, 0, 0));
    if (!(dwEx & TBSTYLE_EX_MIXEDBUTTONS))
        ::SendMessageA(m_hWndToolBar, TB_SETEXTENDEDSTYLE, 0, dwEx | TBSTYLE_EX_MIXEDBUTTONS);
}

BOOL CKitToolBar::SetCustomButtons(const std::vector<SButton>& buttons)
{
    if (m_hWndToolBar == nullptr)
        return FALSE;
    // What the bar shows now, by command: images and special buttons stay.
    std::vector<TBBUTTON> current;
    for (int i = 0; i < GetCount(); ++i) {
        TBBUTTON tb = {};
        if (::SendMessageA(m_hWndToolBar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tb)))
            current.push_back(tb);
    }
    std::vector<TBBUTTON> built;
    std::vector<CString> texts;
    BOOL bAnyText = FALSE;
    for (const SButton& button : buttons) {
        TBBUTTON tb = {};
        tb.iString = -1;
        if (button.nID == 0) {
            tb.fsStyle = TBSTYLE_SEP;
            tb.iBitmap = 6;
            built.push_back(tb);
            texts.emplace_back();
            continue;
        }
        auto it = std::find_if(current.begin(), current.end(), [&button](const TBBUTTON& cur) {
            return cur.idCommand == static_cast<int>(button.nID);
        });
        int nShownUserImage = -1; // the user image the kept button shows
        if (it != current.end()) {
            tb = *it;
            tb.iString = -1;
            // Its own image first; a user image goes on top below.
            nShownUserImage = DataUserImage(tb.dwData);
            if (nShownUserImage >= 0 && (button.nUserImage != nShownUserImage || tb.iBitmap < 0)) {
                const int nOwn = DataOwnImage(tb);
                tb.iBitmap = nOwn >= 0 ? nOwn : I_IMAGENONE;
                nShownUserImage = -1;
            }
            tb.dwData = 0;
            tb.fsState &= static_cast<BYTE>(~TBSTATE_WRAP);
            // The same command twice is one button with its image twice.
            if (!(tb.fsStyle & TBSTYLE_SEP) && tb.iBitmap == I_IMAGENONE && !(button.dwFlags & ButtonNoImage)) {
                // It had no image before: it may take one now.
                if (HBITMAP hBitmap = CKitMenuImages::GetImage(button.nID)) {
                    if (m_hImages != nullptr)
                        tb.iBitmap = AddSharedImage(m_hImages, hBitmap);
                }
            }
        } else {
            tb.idCommand = static_cast<int>(button.nID);
            tb.fsStyle = TBSTYLE_BUTTON;
            tb.fsState = TBSTATE_ENABLED;
            tb.iBitmap = I_IMAGENONE;
            HBITMAP hBitmap = CKitMenuImages::GetImage(button.nID);
            // A user tool's picture is its program's icon.
            HICON hToolIcon = hBitmap == nullptr ? UserToolIcon(button.nID) : nullptr;
            if ((hBitmap != nullptr || hToolIcon != nullptr) && m_hImages == nullptr) {
                m_hImages = ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK, 1, 4);
                ::SendMessageA(m_hWndToolBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hImages));
            }
            if (hBitmap != nullptr) {
                BITMAP bm = {};
                ::GetObjectA(hBitmap, sizeof(bm), &bm);
                if (bm.bmWidth == m_sizeImage.cx && bm.bmHeight == m_sizeImage.cy)
                    tb.iBitmap = AddSharedImage(m_hImages, hBitmap);
            } else if (hToolIcon != nullptr) {
                tb.iBitmap = ImageList_AddIcon(m_hImages, hToolIcon);
            }
        }
        BOOL bShowsText = FALSE;
        if (!(tb.fsStyle & TBSTYLE_SEP) && button.nUserImage >= 0) {
            const int nOwn = tb.iBitmap >= 0 ? tb.iBitmap : -1;
            if (nShownUserImage == button.nUserImage && it != current.end()) {
                tb.dwData = it->dwData;
            } else {
                if (m_hImages == nullptr) {
                    m_hImages = ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK, 1, 4);
                    ::SendMessageA(m_hWndToolBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hImages));
                }
                const int nSlot = AddUserImage(m_hImages, button.nUserImage);
                // An image the collection does not hold: the button keeps
                // its own one and the choice, for when it comes back.
                if (nSlot >= 0)
                    tb.iBitmap = nSlot;
                tb.dwData = UserImageData(button.nUserImage, nOwn);
            }
        }
        if (!(tb.fsStyle & TBSTYLE_SEP)) {
            if (button.dwFlags & ButtonNoImage)
                tb.iBitmap = I_IMAGENONE;
            // With text labels every button has its text, shown under the
            // image; the button's own choice stays in its style.
            const BOOL bOwnText = (button.dwFlags & ButtonShowText) != 0 || tb.iBitmap == I_IMAGENONE;
            const BOOL bText = bOwnText || m_bTextLabels;
            tb.fsStyle = static_cast<BYTE>(bOwnText ? (tb.fsStyle | BTNS_SHOWTEXT | BTNS_AUTOSIZE)
                                                    : (tb.fsStyle & ~BTNS_SHOWTEXT));
            if (button.dwFlags & ButtonGroup)
                tb.fsStyle |= TBSTYLE_GROUP;
            else
                tb.fsStyle &= static_cast<BYTE>(~TBSTYLE_GROUP);
            bAnyText |= bOwnText;
            bShowsText = bText;
        }
        built.push_back(tb);
        // Only a button that shows its text gets one: the control would put
        // any text under the images.
        CString strText = bShowsText ? button.strText : CString();
        if (strText.IsEmpty() && bShowsText)
            strText = CommandLabel(button.nID);
        texts.push_back(strText);
    }
    if (m_bTextLabels) {
        // Labels go under the images: the control's plain layout.
        ::SetWindowLongA(m_hWndToolBar, GWL_STYLE, ::GetWindowLongA(m_hWndToolBar, GWL_STYLE) & ~TBSTYLE_LIST);
    } else if (bAnyText) {
        EnableMixedText();
    }
    while (::SendMessageA(m_hWndToolBar, TB_DELETEBUTTON, 0, 0))
        ;
    if (!built.empty() && !::SendMessageA(m_hWndToolBar, TB_ADDBUTTONSA, static_cast<WPARAM>(built.size()),
                                          reinterpret_cast<LPARAM>(built.data())))
        return FALSE;
    for (size_t i = 0; i < built.size(); ++i) {
        if (!(built[i].fsStyle & TBSTYLE_SEP) && !texts[i].IsEmpty()) {
            TBBUTTONINFOA info = {};
            info.cbSize = sizeof(info);
            info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
            info.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(texts[i]));
            ::SendMessageA(m_hWndToolBar, TB_SETBUTTONINFOA, i, reinterpret_cast<LPARAM>(&info));
        }
    }
    ::SendMessageA(m_hWndToolBar, TB_AUTOSIZE, 0, 0);
    m_nVisible = GetCount();
    ApplyOrientation(IsHorizontal());
    m_bCustomized = TRUE;
    OnButtonsChanged(buttons);
    // Large pictures make the control measure its buttons again: only once
    // the special buttons stand in place, since a command that becomes a box
    // is a button with its text until then, and the control would keep that
    // width for every button.
    if (IsLargeIcons())
        ApplyIconSize();
    RecalcBarLayout();
    Invalidate();
    return TRUE;
}

BOOL CKitToolBar::InsertButtonObject(const CKitToolbarButton& button, int nIndex)
{
    if (!InsertButton(button.m_nID, nIndex))
        return FALSE;
    // A plain button needs nothing more; a special one stands in its place.
    if (button.GetRuntimeClass() == RUNTIME_CLASS(CKitToolbarButton))
        return TRUE;
    return ReplaceButton(button.m_nID, button);
}

BOOL CKitToolBar::OnDropButton(const CKitToolbarButton& button, CPoint ptScreen)
{
    if (!CanTakeButtons())
        return FALSE;
    return InsertButtonObject(button, GetDropIndex(ptScreen));
}

BOOL CKitToolBar::InsertButton(UINT nID, int nIndex)
{
    if (nID == 0 || !CanTakeButtons() || m_hWndToolBar == nullptr)
        return FALSE;
    std::vector<SButton> buttons = GetButtons();
    SButton button;
    button.nID = nID;
    if (nIndex < 0 || nIndex > static_cast<int>(buttons.size()))
        nIndex = static_cast<int>(buttons.size());
    buttons.insert(buttons.begin() + nIndex, button);
    return SetCustomButtons(buttons);
}

BOOL CKitToolBar::RemoveButton(int nIndex)
{
    std::vector<SButton> buttons = GetButtons();
    if (nIndex < 0 || nIndex >= static_cast<int>(buttons.size()))
        return FALSE;
    buttons.erase(buttons.begin() + nIndex);
    return SetCustomButtons(buttons);
}

int CKitToolBar::HitTestButton(CPoint ptScreen) const
{
    if (m_hWndToolBar == nullptr)
        return -1;
    POINT pt = ptScreen;
    ::ScreenToClient(m_hWndToolBar, &pt);
    for (int i = 0; i < GetCount(); ++i) {
        RECT rc;
        if (::SendMessageA(m_hWndToolBar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc)) &&
            ::PtInRect(&rc, pt) && GetItemID(i) != 0)
            return i;
    }
    return -1;
}

int CKitToolBar::GetDropIndex(CPoint ptScreen) const
{
    POINT pt = ptScreen;
    ::ScreenToClient(m_hWndToolBar, &pt);
    const BOOL bHorz = IsHorizontal();
    const int nCount = GetCount();
    for (int i = 0; i < nCount; ++i) {
        RECT rc;
        if (!::SendMessageA(m_hWndToolBar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc)))
            continue;
        // Before the first button whose middle lies beyond the point.
        const int nMiddle = bHorz ? (rc.left + rc.right) / 2 : (rc.top + rc.bottom) / 2;
        if ((bHorz ? pt.x : pt.y) < nMiddle)
            return i;
    }
    return nCount;
}

BOOL CKitToolBar::OnDropCommand(UINT nID, CPoint ptScreen)
{
    if (!CanTakeButtons())
        return FALSE;
    return InsertButton(nID, GetDropIndex(ptScreen));
}

int CKitToolBar::GetButtonImage(int nIndex) const
{
    TBBUTTON tb = {};
    if (m_hWndToolBar == nullptr ||
        !::SendMessageA(m_hWndToolBar, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&tb)) ||
        (tb.fsStyle & TBSTYLE_SEP) || tb.iBitmap == I_IMAGENONE)
        return -1;
    return tb.iBitmap;
}

BOOL CKitToolBar::SetButtonAppearance(int nIndex, BOOL bShowImage, BOOL bShowText, LPCSTR lpszText, int nUserImage)
{
    std::vector<SButton> buttons = GetButtons();
    if (nIndex < 0 || nIndex >= static_cast<int>(buttons.size()) || buttons[nIndex].nID == 0)
        return FALSE;
    SButton& button = buttons[nIndex];
    button.dwFlags &= ~static_cast<DWORD>(ButtonShowText | ButtonNoImage);
    if (bShowText)
        button.dwFlags |= ButtonShowText;
    if (!bShowImage)
        button.dwFlags |= ButtonNoImage;
    if (lpszText != nullptr)
        button.strText = lpszText;
    if (nUserImage != KeepUserImage)
        button.nUserImage = nUserImage < 0 ? -1 : nUserImage;
    return SetCustomButtons(buttons);
}

BOOL CKitToolBar::RestoreOriginalState()
{
    if (m_nResourceID == 0)
        return FALSE;
    // Bars that draw text beside images go back to pictures only, and the
    // buttons to the size of their pictures: the control keeps the largest
    // size it ever needed.
    if (m_hWndToolBar != nullptr) {
        ::SetWindowLongA(m_hWndToolBar, GWL_STYLE, ::GetWindowLongA(m_hWndToolBar, GWL_STYLE) & ~TBSTYLE_LIST);
        ::SendMessageA(m_hWndToolBar, TB_SETBUTTONSIZE, 0, MAKELPARAM(m_sizeImage.cx + 7, m_sizeImage.cy + 7));
    }
    if (!LoadToolBar(m_nResourceID))
        return FALSE;
    if (m_bTextLabels)
        SetCustomButtons(GetButtons());
    // The bar takes its own length in its row again.
    ApplyIconSize();
    return TRUE;
}

void CKitToolBar::EnableTextLabels(BOOL bEnable)
{
    if (!AllowShowTextLabels() || !bEnable == !m_bTextLabels || m_hWndToolBar == nullptr)
        return;
    m_bTextLabels = bEnable;
    if (!bEnable) {
        // The labels go; texts that buttons show of their own stay.
        std::vector<SButton> buttons = GetButtons();
        ::SetWindowLongA(m_hWndToolBar, GWL_STYLE, ::GetWindowLongA(m_hWndToolBar, GWL_STYLE) & ~TBSTYLE_LIST);
        ::SendMessageA(m_hWndToolBar, TB_SETBUTTONSIZE, 0, MAKELPARAM(m_sizeImage.cx + 7, m_sizeImage.cy + 7));
        SetCustomButtons(buttons);
        ApplyIconSize();
        return;
    }
    SetCustomButtons(GetButtons());
    // The control measures its buttons again only for new pictures: the
    // labels make them taller.
    ApplyIconSize();
}

void CKitToolBar::ShowButtonMenu(int nIndex, CPoint ptScreen)
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    const std::vector<SButton> buttons = GetButtons();
    if (nIndex < 0 || nIndex >= static_cast<int>(buttons.size()))
        return;
    const SButton& button = buttons[nIndex];
    const BOOL bNoImage = (button.dwFlags & ButtonNoImage) != 0;
    const BOOL bText = (button.dwFlags & ButtonShowText) != 0 || bNoImage;
    menu.AppendMenu(MF_STRING | (CanBeRestored() ? 0 : MF_GRAYED), ButtonMenuReset, "&Reset to Default");
    menu.AppendMenu(MF_STRING, ButtonMenuDelete, "&Delete");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | (Appearance() ? 0 : MF_GRAYED), ButtonMenuAppearance, "&Button Appearance...");
    menu.AppendMenu(MF_STRING | (!bText ? MF_CHECKED : 0), ButtonMenuImage, "&Image");
    menu.AppendMenu(MF_STRING | (bNoImage ? MF_CHECKED : 0), ButtonMenuText, "&Text");
    menu.AppendMenu(MF_STRING | (bText && !bNoImage ? MF_CHECKED : 0), ButtonMenuImageAndText, "Image &and Text");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | (nIndex > 0 && buttons[nIndex - 1].nID == 0 ? MF_CHECKED : 0), ButtonMenuStartGroup,
                    "&Start Group");
    const UINT nCmd = static_cast<UINT>(::TrackPopupMenu(menu.m_hMenu, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                                                         ptScreen.x, ptScreen.y, 0, m_hWnd, nullptr));
    if (nCmd != 0)
        OnButtonMenuCommand(nIndex, nCmd);
}

void CKitToolBar::OnButtonMenuCommand(int nIndex, UINT nCmd)
{
    std::vector<SButton> buttons = GetButtons();
    if (nIndex < 0 || nIndex >= static_cast<int>(buttons.size()))
        return;
    switch (nCmd) {
    case ButtonMenuReset:
        RestoreOriginalState();
        break;
    case ButtonMenuDelete:
        RemoveButton(nIndex);
        break;
    case ButtonMenuAppearance:
        if (Appearance() != nullptr)
            Appearance()(this, nIndex);
        break;
    case ButtonMenuImage:
        SetButtonAppearance(nIndex, TRUE, FALSE, nullptr);
        break;
    case ButtonMenuText:
        SetButtonAppearance(nIndex, FALSE, TRUE, nullptr);
        break;
    case ButtonMenuImageAndText:
        SetButtonAppearance(nIndex, TRUE, TRUE, nullptr);
        break;
    case ButtonMenuStartGroup:
        // A group starts after a separator: add one before, or take it away.
        if (nIndex > 0 && buttons[nIndex - 1].nID == 0)
            buttons.erase(buttons.begin() + (nIndex - 1));
        else
            buttons.insert(buttons.begin() + nIndex, SButton());
        SetCustomButtons(buttons);
        break;
    default:
        break;
    }
}
