/*
 * Saves and restores the user's layout of a frame: window placement, docked bars, toolbar buttons,
 * shortcuts, mouse commands, tools, menus and display options. A registry section holds it all,
 * with a subkey for most parts, and GetRegistryPath builds the section's path for loading and
 * saving alike. The workspace owns the optional managers, which the Init methods and
 * EnableUserTools create; one that does not exist when LoadState or SaveState runs is passed over.
 * LoadState follows a fixed order, since toolbars must exist and have their buttons before docking
 * places them. What comes from the registry for placement and buttons is checked before it is
 * applied.
 */
#include "toolbarkit/KitWorkspace.h"

#include <cstring>
#include <vector>

#include "framework/FrameWnd.h"
#include "framework/WinApp.h"
#include "toolbarkit/KitContextMenuManager.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitKeyboardManager.h"
#include "toolbarkit/KitMDIFrameWnd.h"
#include "toolbarkit/KitMouseManager.h"
#include "toolbarkit/KitToolBar.h"
#include "toolbarkit/KitUserImages.h"
#include "toolbarkit/KitUserToolsManager.h"
#include "toolbarkit/KitMenuImages.h"
#include "toolbarkit/KitMenuStore.h"
#include "toolbarkit/KitRegistry.h"
#include "toolbarkit/KitVisualManager.h"

namespace {
CKitWorkspace*& Instance()
{
    static CKitWorkspace* s_pWorkspace = nullptr;
    return s_pWorkspace;
}

// The frame's window placement as the workspace keeps it. The layout is
// fixed: a value of another size is not one of these.
struct PlacementRecord {
    DWORD dwVersion;
    DWORD dwFlags;
    DWORD dwShowCmd;
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
// The record is stored as raw bytes, so a change to its fields changes the stored format and needs
// a new kPlacementVersion.
static_assert(sizeof(PlacementRecord) == 28, "the saved placement record is 28 bytes");
constexpr DWORD kPlacementVersion = 1;
const char kBarsKey[] = "Bars";
const char kFrameKey[] = "Frame";
const char kPlacementValue[] = "Placement";
const char kToolBarsKey[] = "Toolbars";
const char kKeyboardKey[] = "Keyboard";
const char kMouseKey[] = "Mouse";
const char kToolsKey[] = "Tools";
// The user-defined button images, a value of the section itself.
const char kUserImagesValue[] = "UserImages";
const char kMenusKey[] = "Menus";
const char kLargeIconsValue[] = "LargeIcons";
const char kToolTipsValue[] = "ShowToolTips";
const char kShortcutKeysValue[] = "ShowShortcutKeys";
// More buttons than a bar can show: a longer value is not ours.
const size_t kMaxButtons = 512;

// dwFlags: the button's flags in the low word; with kRecordUserImage the
// user-defined image it shows in the high word.
struct ButtonRecord {
    DWORD dwID;
    DWORD dwFlags;
};
// Shares the low word with the toolbar's own button flags, so it must differ from all of them.
// Flags 0x0001 with user image 3 are stored as 0x00038001.
constexpr DWORD kRecordUserImage = 0x8000;
static_assert(sizeof(ButtonRecord) == 8, "a stored button is eight bytes");

// One registry key holds the values of several bars, told apart by control id: "Buttons" and 59392
// give "Buttons59392".
CString BarValue(LPCSTR lpszPrefix, UINT nID)
{
    CString str;
    str.Format("%s%u", lpszPrefix, nID);
    return str;
}

// The kit toolbars of the frame's dock site (the menu bar takes no buttons).
std::vector<CKitToolBar*> CustomizableBars(CFrameWnd* pFrame)
{
    // The list only borrows its pointers. It is empty when the frame has no dock site, and it
    // skips bars whose window does not exist.
    std::vector<CKitToolBar*> bars;
    if (CKitDockSite* pSite = CKitDockSite::FromFrame(pFrame)) {
        for (CKitControlBar* pBar : pSite->GetBars()) {
            auto* pToolBar = dynamic_cast<CKitToolBar*>(pBar);
            if (pToolBar != nullptr && pToolBar->m_hWnd != nullptr && pToolBar->CanTakeButtons())
                bars.push_back(pToolBar);
        }
    }
    return bars;
}
} // namespace

// The workspace made last is the one GetInstance returns.
CKitWorkspace::CKitWorkspace() { Instance() = this; }

CKitWorkspace::~CKitWorkspace()
{
    // GetInstance still finds this workspace while the managers are deleted. Afterwards the
    // pointer is cleared only if no newer workspace has taken it over.
    CleanUp();
    if (Instance() == this)
        Instance() = nullptr;
}

CKitWorkspace* CKitWorkspace::GetInstance() { return Instance(); }

void CKitWorkspace::SetRegistryBase(LPCSTR lpszSectionName)
{
    m_strRegistryBase = lpszSectionName != nullptr ? lpszSectionName : "";
}

CString CKitWorkspace::GetRegistryPath(LPCSTR lpszSectionName) const
{
    CString strApp = CKitRegistry::GetAppKeyPath();
    if (strApp.IsEmpty())
        return CString();
    // Only null falls back to the registry base. An empty name gives an empty path, on which
    // LoadState and SaveState return FALSE.
    CString strSection = lpszSectionName != nullptr ? CString(lpszSectionName) : m_strRegistryBase;
    if (strSection.IsEmpty())
        return CString();
    return strApp + "\\" + strSection;
}

BOOL CKitWorkspace::LoadState(CFrameWnd* pFrame, LPCSTR lpszSectionName)
{
    // Reset first, so that after a failed load no show command of an earlier one is left.
    // PreLoadState also runs before the checks and so is called even when nothing can be loaded.
    m_nLoadedShowCmd = 0;
    PreLoadState();
    CString strPath = GetRegistryPath(lpszSectionName);
    CKitRegistry section;
    if (pFrame == nullptr || strPath.IsEmpty() || !section.Open(strPath, FALSE))
        return FALSE;
    // The bars take their size before they are put in place.
    DWORD dwLargeIcons = 0;
    // Both sides are reduced to true or false before the comparison, so the icon size is set only
    // on a real change. A missing value keeps the present setting, as with the two options below.
    if (section.ReadDWORD(kLargeIconsValue, dwLargeIcons) && (dwLargeIcons != 0) != (CKitToolBar::IsLargeIcons() != 0))
        CKitToolBar::SetLargeIcons(dwLargeIcons != 0);
    DWORD dwShow = 0;
    if (section.ReadDWORD(kToolTipsValue, dwShow))
        CKitToolBar::SetShowToolTips(dwShow != 0);
    if (section.ReadDWORD(kShortcutKeysValue, dwShow))
        CKitToolBar::SetShowShortcutKeys(dwShow != 0);
    // A section without images of its own (or with a damaged value) keeps
    // the images there are. The buttons that show them come after.
    if (CKitUserImages* pImages = CKitUserImages::GetUserImages())
        pImages->Read(section, kUserImagesValue);
    CKitRegistry toolbars;
    // The result is looked at later through IsOpen, because LoadUserToolBars is called either way.
    toolbars.Open(strPath + "\\" + kToolBarsKey, FALSE);
    // The user's own toolbars exist before the docking puts them in place.
    auto* pKitFrame = dynamic_cast<CKitMDIFrameWnd*>(pFrame);
    if (pKitFrame != nullptr)
        pKitFrame->LoadUserToolBars(toolbars);
    if (toolbars.IsOpen()) {
        // Listed only now, so that the user toolbars just created can be among the bars.
        for (CKitToolBar* pBar : CustomizableBars(pFrame))
            LoadToolBarButtons(toolbars, pBar);
    }
    if (m_pKeyboardManager != nullptr) {
        // The frame is set even when no shortcuts are stored.
        m_pKeyboardManager->SetFrame(pFrame);
        CKitRegistry keys;
        if (keys.Open(strPath + "\\" + kKeyboardKey, FALSE))
            m_pKeyboardManager->LoadState(keys);
    }
    if (m_pMouseManager != nullptr) {
        CKitRegistry mouse;
        if (mouse.Open(strPath + "\\" + kMouseKey, FALSE))
            m_pMouseManager->LoadState(mouse);
    }
    if (m_pUserToolsManager != nullptr) {
        CKitRegistry tools;
        if (tools.Open(strPath + "\\" + kToolsKey, FALSE))
            m_pUserToolsManager->LoadState(tools);
    }
    if (CKitDockSite* pSite = CKitDockSite::FromFrame(pFrame)) {
        CKitRegistry bars;
        if (bars.Open(strPath + "\\" + kBarsKey, FALSE))
            pSite->LoadState(bars);
    }
    {
        CKitRegistry menus;
        if (menus.Open(strPath + "\\" + kMenusKey, FALSE))
            CKitMenuStore::LoadState(menus, pFrame, m_pContextMenuManager);
    }
    // The placement comes after everything that fills the frame. The command it returns is kept
    // because a frame that is still hidden is not shown here.
    CKitRegistry frame;
    if (frame.Open(strPath + "\\" + kFrameKey, FALSE))
        m_nLoadedShowCmd = LoadPlacement(pFrame, frame);
    LoadCustomState();
    // TRUE means that the section was there; single parts may have been missing or refused.
    return TRUE;
}

BOOL CKitWorkspace::SaveState(CFrameWnd* pFrame, LPCSTR lpszSectionName)
{
    PreSaveState();
    CString strPath = GetRegistryPath(lpszSectionName);
    if (pFrame == nullptr || pFrame->m_hWnd == nullptr || strPath.IsEmpty())
        return FALSE;
    // Becomes TRUE only when the bars could be stored, and drops back to FALSE when the frame key
    // cannot be opened. The parts after that do not change the result.
    BOOL bSaved = FALSE;
    if (CKitDockSite* pSite = CKitDockSite::FromFrame(pFrame)) {
        CKitRegistry bars;
        if (bars.Open(strPath + "\\" + kBarsKey, TRUE)) {
            pSite->SaveState(bars);
            bSaved = TRUE;
        }
    }
    CKitRegistry frame;
    if (frame.Open(strPath + "\\" + kFrameKey, TRUE))
        SavePlacement(pFrame, frame);
    else
        bSaved = FALSE;
    CKitRegistry toolbars;
    if (toolbars.Open(strPath + "\\" + kToolBarsKey, TRUE)) {
        // A bar that is no longer customized must lose its old values. This has to come before
        // SaveUserToolBars, which writes to the same key.
        toolbars.DeleteAllValues();
        for (CKitToolBar* pBar : CustomizableBars(pFrame)) {
            if (pBar->IsCustomized())
                SaveToolBarButtons(toolbars, pBar);
        }
        if (auto* pKitFrame = dynamic_cast<CKitMDIFrameWnd*>(pFrame))
            pKitFrame->SaveUserToolBars(toolbars);
    }
    if (m_pKeyboardManager != nullptr) {
        CKitRegistry keys;
        if (keys.Open(strPath + "\\" + kKeyboardKey, TRUE))
            m_pKeyboardManager->SaveState(keys);
    }
    if (m_pMouseManager != nullptr) {
        CKitRegistry mouse;
        if (mouse.Open(strPath + "\\" + kMouseKey, TRUE))
            m_pMouseManager->SaveState(mouse);
    }
    if (m_pUserToolsManager != nullptr) {
        CKitRegistry tools;
        if (tools.Open(strPath + "\\" + kToolsKey, TRUE))
            m_pUserToolsManager->SaveState(tools);
    }
    {
        CKitRegistry section;
        if (section.Open(strPath, TRUE)) {
            section.WriteDWORD(kLargeIconsValue, CKitToolBar::IsLargeIcons() ? 1 : 0);
            section.WriteDWORD(kToolTipsValue, CKitToolBar::GetShowToolTips() ? 1 : 0);
            section.WriteDWORD(kShortcutKeysValue, CKitToolBar::GetShowShortcutKeys() ? 1 : 0);
            if (CKitUserImages* pImages = CKitUserImages::GetUserImages())
                pImages->Save(section, kUserImagesValue);
        }
    }
    {
        CKitRegistry menus;
        if (menus.Open(strPath + "\\" + kMenusKey, TRUE))
            CKitMenuStore::SaveState(menus, pFrame, m_pContextMenuManager);
    }
    SaveCustomState();
    return bSaved;
}

void CKitWorkspace::SavePlacement(CFrameWnd* pFrame, CKitRegistry& key)
{
    WINDOWPLACEMENT wp = {};
    // The length must be set before the call, or GetWindowPlacement may fail.
    wp.length = sizeof(wp);
    if (!::GetWindowPlacement(pFrame->m_hWnd, &wp))
        return;
    PlacementRecord rec = {};
    rec.dwVersion = kPlacementVersion;
    rec.dwFlags = wp.flags;
    // A frame minimised from the maximised state carries WPF_RESTORETOMAXIMIZED and is stored as
    // maximised; one minimised from its normal size is stored as normal.
    rec.dwShowCmd = wp.showCmd;
    // A frame closed while minimised comes back as it was before.
    if (rec.dwShowCmd == SW_SHOWMINIMIZED || rec.dwShowCmd == SW_MINIMIZE)
        rec.dwShowCmd = (wp.flags & WPF_RESTORETOMAXIMIZED) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // The rectangle of the restored window, even while the frame is maximised or minimised.
    rec.left = wp.rcNormalPosition.left;
    rec.top = wp.rcNormalPosition.top;
    rec.right = wp.rcNormalPosition.right;
    rec.bottom = wp.rcNormalPosition.bottom;
    key.WriteBinary(kPlacementValue, &rec, sizeof(rec));
}

// Returns the stored show command, or 0 when the record is refused, in which case the frame is
// left untouched.
UINT CKitWorkspace::LoadPlacement(CFrameWnd* pFrame, const CKitRegistry& key)
{
    PlacementRecord rec;
    if (!key.ReadBinary(kPlacementValue, &rec, sizeof(rec)) || rec.dwVersion != kPlacementVersion)
        return 0;
    // SavePlacement turns the minimised state into one of these two, so other commands are
    // refused.
    if (rec.dwShowCmd != SW_SHOWNORMAL && rec.dwShowCmd != SW_SHOWMAXIMIZED)
        return 0;
    // The rectangle must be a real one and still meet the screen.
    const LONGLONG kMinSide = 100, kMaxSide = 32000;
    // In 64 bits: hostile corners must not overflow the difference.
    LONGLONG cx = static_cast<LONGLONG>(rec.right) - rec.left, cy = static_cast<LONGLONG>(rec.bottom) - rec.top;
    // A left of 100 with a right of 90 gives a width of -10 and is refused. Corners at the two
    // ends of LONG differ by 4294967295, which fits only in the wider type.
    if (rec.left < -kMaxSide || rec.top < -kMaxSide || rec.left > kMaxSide || rec.top > kMaxSide || cx < kMinSide ||
        cy < kMinSide || cx > kMaxSide || cy > kMaxSide)
        return 0;
    // The virtual screen spans all monitors; its origin is negative when one stands left of or
    // above the primary.
    RECT screen = {::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    screen.right = screen.left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screen.bottom = screen.top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    RECT normal = {rec.left, rec.top, rec.right, rec.bottom};
    RECT meet;
    // At least 32 by 32 pixels must be visible, so the user can still reach the window. On a
    // screen 1920 wide a frame from 1900 to 2500 shows only 20 and is refused, as after a monitor
    // was taken away.
    if (!::IntersectRect(&meet, &normal, &screen) || meet.right - meet.left < 32 || meet.bottom - meet.top < 32)
        return 0;
    // The frame's present placement is read first, so that the fields not replaced below keep
    // their values.
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    ::GetWindowPlacement(pFrame->m_hWnd, &wp);
    wp.rcNormalPosition = normal;
    wp.flags = 0;
    // A frame not yet shown stays hidden: the application shows it.
    if (!pFrame->IsWindowVisible())
        wp.showCmd = SW_HIDE;
    else
        wp.showCmd = rec.dwShowCmd;
    ::SetWindowPlacement(pFrame->m_hWnd, &wp);
    // Returned even when the frame stayed hidden, so that it can later be shown maximised.
    return rec.dwShowCmd;
}

// Creates the manager on the first call and keeps it on later ones. To take part in a load it must
// exist before LoadState; the keyboard and mouse managers below follow the same rule.
BOOL CKitWorkspace::InitContextMenuManager()
{
    if (m_pContextMenuManager == nullptr)
        m_pContextMenuManager = new CKitContextMenuManager;
    return TRUE;
}

BOOL CKitWorkspace::InitKeyboardManager()
{
    if (m_pKeyboardManager == nullptr)
        m_pKeyboardManager = new CKitKeyboardManager;
    return TRUE;
}

BOOL CKitWorkspace::InitMouseManager()
{
    if (m_pMouseManager == nullptr)
        m_pMouseManager = new CKitMouseManager;
    return TRUE;
}

BOOL CKitWorkspace::EnableUserTools(UINT uiCmdToolsDummy, UINT uiCmdFirst, UINT uiCmdLast)
{
    // A second call is refused even with other ids, so the tools already in the list are not lost.
    if (m_pUserToolsManager != nullptr || uiCmdFirst == 0 || uiCmdLast < uiCmdFirst)
        return FALSE;
    m_pUserToolsManager = new CKitUserToolsManager(uiCmdToolsDummy, uiCmdFirst, uiCmdLast);
    return TRUE;
}

BOOL CKitWorkspace::LoadWorkspaceProfile(LPCSTR lpszSection)
{
    CWinApp* pApp = AfxGetApp();
    // Gives null without an application or when its main window is not a frame; LoadState then
    // returns FALSE.
    auto* pFrame = pApp != nullptr ? dynamic_cast<CFrameWnd*>(static_cast<CWnd*>(pApp->m_pMainWnd)) : nullptr;
    return LoadState(pFrame, lpszSection);
}

BOOL CKitWorkspace::RemoveSection(LPCSTR lpszSection)
{
    // Without this test a null name would reach the fallback in GetRegistryPath and delete the
    // default section.
    if (lpszSection == nullptr || *lpszSection == '\0')
        return FALSE;
    return CKitRegistry::DeleteKeyTree(GetRegistryPath(lpszSection));
}

// Writes two parallel values for a bar, one of fixed-size records and one of texts, matched by
// position when they are read back.
void CKitWorkspace::SaveToolBarButtons(CKitRegistry& key, const CKitToolBar* pBar)
{
    const UINT nID = static_cast<UINT>(pBar->GetDlgCtrlID());
    std::vector<ButtonRecord> records;
    std::vector<char> texts;
    for (const CKitToolBar::SButton& button : pBar->GetButtons()) {
        DWORD dwFlags = button.dwFlags;
        // An image index outside the range is not stored, and the button comes back without a user
        // image.
        if (button.nUserImage >= 0 && button.nUserImage < CKitUserImages::kMaxImages)
            dwFlags |= kRecordUserImage | (static_cast<DWORD>(button.nUserImage) << 16);
        records.push_back(ButtonRecord{button.nID, dwFlags});
        LPCSTR psz = button.strText;
        // The terminator is stored too, so an empty text still counts as one: "Open" and "" take 5
        // + 1 = 6 bytes.
        texts.insert(texts.end(), psz, psz + lstrlenA(psz) + 1);
    }
    key.WriteBinary(BarValue("Buttons", nID), records.data(), static_cast<DWORD>(records.size() * sizeof(ButtonRecord)));
    key.WriteBinary(BarValue("Texts", nID), texts.data(), static_cast<DWORD>(texts.size()));
}

BOOL CKitWorkspace::LoadToolBarButtons(const CKitRegistry& key, CKitToolBar* pBar)
{
    const UINT nID = static_cast<UINT>(pBar->GetDlgCtrlID());
    const CString strButtons = BarValue("Buttons", nID);
    DWORD dwType = 0, cbData = 0;
    // Asks only for type and size, so a value that is not whole records or holds more than 512 of
    // them (4096 bytes) is refused before memory is set aside. Each refusal leaves the bar as it
    // was, because the buttons are handed over in the last step.
    if (::RegQueryValueExA(key.GetKey(), strButtons, nullptr, &dwType, nullptr, &cbData) != ERROR_SUCCESS ||
        dwType != REG_BINARY || cbData % sizeof(ButtonRecord) != 0 || cbData / sizeof(ButtonRecord) > kMaxButtons)
        return FALSE;
    std::vector<ButtonRecord> records(cbData / sizeof(ButtonRecord));
    // A value of no bytes is a bar with all its buttons taken out: there is nothing to read, and
    // the empty list is applied.
    if (!records.empty() && !key.ReadBinary(strButtons, records.data(), cbData))
        return FALSE;
    // The texts: one zero-terminated string per button; a value that does
    // not hold exactly that many is left out.
    std::vector<CString> texts;
    const CString strTexts = BarValue("Texts", nID);
    DWORD cbTexts = 0;
    if (::RegQueryValueExA(key.GetKey(), strTexts, nullptr, &dwType, nullptr, &cbTexts) == ERROR_SUCCESS &&
        dwType == REG_BINARY && cbTexts > 0 && cbTexts <= kMaxButtons * 256) {
        std::vector<char> buffer(cbTexts);
        // The last byte must be zero before the walk starts, or strlen could run past the buffer.
        // For "Open" and "" it stops at 0 and 5 and ends at 6, giving two strings.
        if (key.ReadBinary(strTexts, buffer.data(), cbTexts) && buffer.back() == '\0') {
            for (size_t i = 0; i < buffer.size(); i += strlen(buffer.data() + i) + 1)
                texts.emplace_back(buffer.data() + i);
        }
    }
    // Texts of the wrong number cannot be matched to their buttons, so all become empty while the
    // buttons still load.
    if (texts.size() != records.size())
        texts.assign(records.size(), CString());
    std::vector<CKitToolBar::SButton> buttons;
    // A flag that is saved but not listed here makes the whole bar fail to load, so a new button
    // flag must be added.
    const DWORD dwKnown = CKitToolBar::ButtonShowText | CKitToolBar::ButtonNoImage | CKitToolBar::ButtonGroup |
                          CKitToolBar::ButtonPalette | CKitToolBar::ButtonMenu;
    for (size_t i = 0; i < records.size(); ++i) {
        const DWORD dwFlags = records[i].dwFlags;
        const BOOL bUserImage = (dwFlags & kRecordUserImage) != 0;
        // One bad record refuses the whole bar: an id above 16 bits, an unknown flag, an image
        // number without its mark, or one beyond the last image.
        if (records[i].dwID > 0xFFFF || (LOWORD(dwFlags) & ~(dwKnown | kRecordUserImage)) != 0 ||
            (!bUserImage && HIWORD(dwFlags) != 0) || (bUserImage && HIWORD(dwFlags) >= CKitUserImages::kMaxImages))
            return FALSE;
        CKitToolBar::SButton button;
        button.nID = records[i].dwID;
        // Takes the image mark off again: 0x00038001 gives back flags 0x0001 and image 3.
        button.dwFlags = LOWORD(dwFlags) & dwKnown;
        button.nUserImage = bUserImage ? static_cast<int>(HIWORD(dwFlags)) : -1;
        button.strText = texts[i].Left(255);
        buttons.push_back(button);
    }
    return pBar->SetCustomButtons(buttons);
}

void CKitWorkspace::CleanUp()
{
    // The pointers are cleared after each delete, because the destructor calls CleanUp again after
    // an earlier call by the application.
    delete m_pContextMenuManager;
    m_pContextMenuManager = nullptr;
    delete m_pKeyboardManager;
    m_pKeyboardManager = nullptr;
    delete m_pMouseManager;
    m_pMouseManager = nullptr;
    delete m_pUserToolsManager;
    m_pUserToolsManager = nullptr;
    // Not owned by the workspace but shared by the whole program; a later GetInstance would make a
    // new classic manager.
    CKitVisualManager::DestroyInstance();
    CKitMenuImages::CleanUp();
}
