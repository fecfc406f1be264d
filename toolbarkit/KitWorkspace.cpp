#include "toolbarkit/KitWorkspace.h"

#include "framework/FrameWnd.h"
#include "toolbarkit/KitContextMenuManager.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitMenuImages.h"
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
static_assert(sizeof(PlacementRecord) == 28, "the saved placement record is 28 bytes");
constexpr DWORD kPlacementVersion = 1;
const char kBarsKey[] = "Bars";
const char kFrameKey[] = "Frame";
const char kPlacementValue[] = "Placement";
} // namespace

CKitWorkspace::CKitWorkspace() { Instance() = this; }

CKitWorkspace::~CKitWorkspace()
{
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
    CString strSection = lpszSectionName != nullptr ? CString(lpszSectionName) : m_strRegistryBase;
    if (strSection.IsEmpty())
        return CString();
    return strApp + "\\" + strSection;
}

BOOL CKitWorkspace::LoadState(CFrameWnd* pFrame, LPCSTR lpszSectionName)
{
    m_nLoadedShowCmd = 0;
    PreLoadState();
    CString strPath = GetRegistryPath(lpszSectionName);
    CKitRegistry section;
    if (pFrame == nullptr || strPath.IsEmpty() || !section.Open(strPath, FALSE))
        return FALSE;
    if (CKitDockSite* pSite = CKitDockSite::FromFrame(pFrame)) {
        CKitRegistry bars;
        if (bars.Open(strPath + "\\" + kBarsKey, FALSE))
            pSite->LoadState(bars);
    }
    CKitRegistry frame;
    if (frame.Open(strPath + "\\" + kFrameKey, FALSE))
        m_nLoadedShowCmd = LoadPlacement(pFrame, frame);
    LoadCustomState();
    return TRUE;
}

BOOL CKitWorkspace::SaveState(CFrameWnd* pFrame, LPCSTR lpszSectionName)
{
    PreSaveState();
    CString strPath = GetRegistryPath(lpszSectionName);
    if (pFrame == nullptr || pFrame->m_hWnd == nullptr || strPath.IsEmpty())
        return FALSE;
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
    SaveCustomState();
    return bSaved;
}

void CKitWorkspace::SavePlacement(CFrameWnd* pFrame, CKitRegistry& key)
{
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    if (!::GetWindowPlacement(pFrame->m_hWnd, &wp))
        return;
    PlacementRecord rec = {};
    rec.dwVersion = kPlacementVersion;
    rec.dwFlags = wp.flags;
    rec.dwShowCmd = wp.showCmd;
    // A frame closed while minimised comes back as it was before.
    if (rec.dwShowCmd == SW_SHOWMINIMIZED || rec.dwShowCmd == SW_MINIMIZE)
        rec.dwShowCmd = (wp.flags & WPF_RESTORETOMAXIMIZED) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    rec.left = wp.rcNormalPosition.left;
    rec.top = wp.rcNormalPosition.top;
    rec.right = wp.rcNormalPosition.right;
    rec.bottom = wp.rcNormalPosition.bottom;
    key.WriteBinary(kPlacementValue, &rec, sizeof(rec));
}

UINT CKitWorkspace::LoadPlacement(CFrameWnd* pFrame, const CKitRegistry& key)
{
    PlacementRecord rec;
    if (!key.ReadBinary(kPlacementValue, &rec, sizeof(rec)) || rec.dwVersion != kPlacementVersion)
        return 0;
    if (rec.dwShowCmd != SW_SHOWNORMAL && rec.dwShowCmd != SW_SHOWMAXIMIZED)
        return 0;
    // The rectangle must be a real one and still meet the screen.
    const LONGLONG kMinSide = 100, kMaxSide = 32000;
    // In 64 bits: hostile corners must not overflow the difference.
    LONGLONG cx = static_cast<LONGLONG>(rec.right) - rec.left, cy = static_cast<LONGLONG>(rec.bottom) - rec.top;
    if (rec.left < -kMaxSide || rec.top < -kMaxSide || rec.left > kMaxSide || rec.top > kMaxSide || cx < kMinSide ||
        cy < kMinSide || cx > kMaxSide || cy > kMaxSide)
        return 0;
    RECT screen = {::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    screen.right = screen.left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screen.bottom = screen.top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    RECT normal = {rec.left, rec.top, rec.right, rec.bottom};
    RECT meet;
    if (!::IntersectRect(&meet, &normal, &screen) || meet.right - meet.left < 32 || meet.bottom - meet.top < 32)
        return 0;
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
    return rec.dwShowCmd;
}

BOOL CKitWorkspace::InitContextMenuManager()
{
    if (m_pContextMenuManager == nullptr)
        m_pContextMenuManager = new CKitContextMenuManager;
    return TRUE;
}

void CKitWorkspace::CleanUp()
{
    delete m_pContextMenuManager;
    m_pContextMenuManager = nullptr;
    CKitVisualManager::DestroyInstance();
    CKitMenuImages::CleanUp();
}
