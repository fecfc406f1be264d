/*
 * Extends the system's file dialog with a bar of place buttons, an Open or Save button of its own
 * and an optional picture preview. The class's window is a child page inside the system's dialog,
 * so the system's controls are reached through the parent and moved around the added ones.
 * LayoutTemplate arranges everything once, at the first size or in OnInitDone, and
 * RepositionControls handles later sizes. A place is opened by typing its folder into the system's
 * name field. The own button passes its click on to the system's OK, and OnFileNameOK then asks
 * before a file is replaced.
 */
#include "dialogs/W2KFileDialog.h"

#include <htmlhelp.h>
#include <shlobj.h>

#include <algorithm>

#include "dialogs/DiagramsFolder.h"
#include "dialogs/PicturePreview.h"
#include "framework/DC.h"
#include "framework/MessageBox.h"
#include "framework/Rect.h"
#include "framework/Resource.h"
#include "framework/WinApp.h"
#include "toolbarkit/KitVisualManager.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CW2KFileDialog, CFileDialog)

namespace {
// Controls of the system's dialog.
enum : int {
    kLookInLabel = 1091,
    kLookInCombo = 1137,
    kSystemPlacesBar = 1184,
    kFileList = 1120,
    kFileNameLabel = 1090,
    kFileTypeLabel = 1089,
    kFileNameEdit = 1152,
    kFileTypeCombo = 1136,
};

// One row per place button. The row number is also the button's index in m_places, so both must
// keep the same order; nCommand is the button's id and the key by which the methods name a place.
struct Place {
    UINT nCommand;
    UINT nCaption;
    UINT nBitmap;
    int nFolder; // CSIDL, -1 for the diagrams folder of the options
};
// In bar order, top to bottom.
const Place kPlaces[CW2KFileDialog::kPlaceCount] = {
    {ID_PLACE_RECENT, IDS_PLACE_RECENT, IDB_PLACE_RECENT, CSIDL_RECENT},
    {ID_PLACE_DOCUMENTS, IDS_PLACE_DOCUMENTS, IDB_PLACE_DOCUMENTS, CSIDL_PERSONAL},
    {ID_PLACE_DESKTOP, IDS_PLACE_DESKTOP, IDB_PLACE_DESKTOP, CSIDL_DESKTOP},
    {ID_PLACE_DIAGRAMS, IDS_PLACE_DIAGRAMS, IDB_PLACE_DIAGRAMS, -1},
    {ID_PLACE_NETWORK, IDS_PLACE_NETWORK, IDB_PLACE_NETWORK, CSIDL_NETHOOD},
};

// The -1 answer also serves as the test whether an id belongs to a place at all, in OnCommand and
// for WM_HELP.
int PlaceIndex(UINT nCommand)
{
    for (int i = 0; i < CW2KFileDialog::kPlaceCount; ++i)
        if (kPlaces[i].nCommand == nCommand)
            return i;
    return -1;
}

const char kStripClass[] = "LorvanePlacesStrip";

// The strip holds the place buttons; what they leave free shows the bar
// colour.
LRESULT CALLBACK StripProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        CKitVisualManager* pManager = CKitVisualManager::GetInstance();
        const COLORREF clr = pManager->IsXPLook() ? pManager->GetBarBackgroundColor() : ::GetSysColor(COLOR_BTNSHADOW);
        // For this message wParam is the device context. Opaque text output with an empty string
        // fills the rectangle in the background colour without a brush, and returning 1 tells the
        // system that the erasing is done.
        HDC hdc = reinterpret_cast<HDC>(wParam);
        ::SetBkColor(hdc, clr);
        ::ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
        return 1;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

void RegisterStripClass()
{
    WNDCLASSA wc = {};
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    // The class stays registered for the life of the process, so a second dialog finds it here and
    // leaves it alone.
    if (::GetClassInfoA(hInstance, kStripClass, &wc))
        return;
    wc.lpfnWndProc = StripProc;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kStripClass;
    ::RegisterClassA(&wc);
}

// Ranks the system as 0 to 2 for the VER_PLATFORM_WIN32_WINDOWS line and 3 to 6 for the others.
// Version 5.0 gives 5; 5.1 and everything above it give 6, as does a failed query. The layout code
// only compares the rank with 2 and 5.
int WindowsKind()
{
    OSVERSIONINFOA vi = {};
    vi.dwOSVersionInfoSize = sizeof(vi);
    if (!::GetVersionExA(&vi))
        return 6;
    if (vi.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        return vi.dwMinorVersion == 0 ? 0 : vi.dwMinorVersion == 10 ? 1 : 2;
    if (vi.dwMajorVersion <= 3)
        return 3;
    if (vi.dwMajorVersion == 4)
        return 4;
    return vi.dwMajorVersion == 5 && vi.dwMinorVersion == 0 ? 5 : 6;
}

CString WithoutTrailingSlash(CString str)
{
    // Stops at three characters so that a drive root keeps its slash: "C:\" stays as it is, while
    // "C:\Docs\" becomes "C:\Docs".
    while (str.GetLength() > 3 && (str[str.GetLength() - 1] == '\\' || str[str.GetLength() - 1] == '/'))
        str = str.Left(str.GetLength() - 1);
    return str;
}

BOOL IsFolder(const CString& strPath)
{
    const DWORD dwAttributes = ::GetFileAttributesA(strPath);
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass as a folder.
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The target of a shortcut, for the preview; the path itself when it does
// not resolve.
CString ResolveShortcut(const CString& strPath, HWND hWndOwner)
{
    // Every failure below leaves the path that was passed in. COM must already be initialised on
    // this thread, otherwise creating the link object fails and the shortcut is not followed.
    CString strResult = strPath;
    IShellLinkA* pLink = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&pLink))))
        return strResult;
    IPersistFile* pFile = nullptr;
    if (SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile)))) {
        WCHAR wszPath[MAX_PATH] = {};
        ::MultiByteToWideChar(CP_ACP, 0, strPath, -1, wszPath, MAX_PATH - 1);
        char szTarget[MAX_PATH] = {};
        // GetPath is compared with S_OK because it can also answer S_FALSE, a success code that
        // means there is no path. Resolve may show a window of its own while it searches for a
        // moved target, hence the owner.
        if (SUCCEEDED(pFile->Load(wszPath, STGM_READ)) && SUCCEEDED(pLink->Resolve(hWndOwner, SLR_ANY_MATCH)) &&
            pLink->GetPath(szTarget, MAX_PATH, nullptr, SLGP_SHORTPATH) == S_OK)
            strResult = szTarget;
        pFile->Release();
    }
    pLink->Release();
    return strResult;
}

using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
} // namespace

// The preview object decides two flags: m_bPreviewShown stays as set here and reserves the room,
// while m_bPreviewEnabled follows the check box. The object is only pointed to, so the caller must
// keep it alive while the dialog runs.
CW2KFileDialog::CW2KFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                               LPCSTR lpszFilter, CWnd* pParentWnd, CPicturePreview* pPreview)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName,
                  (dwFlags | OFN_ENABLESIZING | OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY) &
                      ~static_cast<DWORD>(OFN_OVERWRITEPROMPT),
                  lpszFilter, pParentWnd, AFX_OPENFILENAME_SIZE_400),
      m_nWindowsKind(WindowsKind()), m_rcPreview(0, 0, 0, 0), m_bOpen(bOpenFileDialog),
      m_bPreviewEnabled(pPreview != nullptr), m_bPreviewShown(pPreview != nullptr), m_pPreview(pPreview)
{
    // The template has to be loaded from the module that contains it, which need not be the
    // executable.
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_W2K_FILE_DIALOG);
    m_ofn.hInstance = AfxFindResourceHandle(m_ofn.lpTemplateName, RT_DIALOG);
}

INT_PTR CW2KFileDialog::DoModal()
{
    // The dialog asks itself, on the final path (OnFileNameOK); callers may
    // have asked the system to as well.
    m_ofn.Flags &= ~static_cast<DWORD>(OFN_OVERWRITEPROMPT);
    m_ofn.Flags |= OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_EXPLORER | OFN_ENABLESIZING;
    RegisterStripClass();
    // Each run gets new windows, so the first layout has to happen again when the same object is
    // shown twice.
    m_bFirstSize = TRUE;
    return CFileDialog::DoModal();
}

// The system's controls are siblings of this page, not its children. The result is null when the
// system's dialog has no such control.
HWND CW2KFileDialog::SystemControl(int nID) const { return ::GetDlgItem(::GetParent(m_hWnd), nID); }

// The position is given in this page's client coordinates and converted to those of the control's
// parent. With bKeepSize the size arguments are ignored, and a null window is skipped, so callers
// can pass SystemControl's result unchecked.
void CW2KFileDialog::MoveSystemControl(HWND hWnd, int x, int y, int cx, int cy, BOOL bKeepSize)
{
    if (hWnd == nullptr)
        return;
    POINT pt = {x, y};
    ::MapWindowPoints(m_hWnd, ::GetParent(hWnd), &pt, 1);
    ::SetWindowPos(hWnd, nullptr, pt.x, pt.y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (bKeepSize ? SWP_NOSIZE : 0));
}

// Answers an empty string for an id that is no place and for a folder without a file system path.
// GoToPlace and PlaceForFolder both test for it.
CString CW2KFileDialog::GetPlaceFolder(UINT nPlaceCommand)
{
    const int i = PlaceIndex(nPlaceCommand);
    if (i < 0)
        return CString();
    // Only negative values mean the diagrams folder: CSIDL_DESKTOP is 0 and must take the shell
    // path below.
    if (kPlaces[i].nFolder < 0)
        return GetDiagramsFolder();
    CString strFolder;
    LPITEMIDLIST pidl = nullptr;
    if (SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, kPlaces[i].nFolder, &pidl)) && pidl != nullptr) {
        char szPath[MAX_PATH] = {};
        if (::SHGetPathFromIDListA(pidl, szPath))
            strFolder = szPath;
        ::CoTaskMemFree(pidl);
    }
    return strFolder;
}

// Finds the place whose folder equals the given one, ignoring case and trailing slashes, or 0.
UINT CW2KFileDialog::PlaceForFolder(const CString& strFolder)
{
    if (strFolder.IsEmpty())
        return 0;
    const CString strWanted = WithoutTrailingSlash(strFolder);
    // The order settles ties. If the diagrams folder is set to the documents folder, both match
    // and the diagrams place is the one reported.
    for (UINT nPlace : {ID_PLACE_RECENT, ID_PLACE_DIAGRAMS, ID_PLACE_DOCUMENTS, ID_PLACE_DESKTOP, ID_PLACE_NETWORK}) {
        const CString strPlace = GetPlaceFolder(nPlace);
        if (!strPlace.IsEmpty() && WithoutTrailingSlash(strPlace).CompareNoCase(strWanted) == 0)
            return nPlace;
    }
    return 0;
}

UINT CW2KFileDialog::GetSelectedPlace() const
{
    for (int i = 0; i < kPlaceCount; ++i)
        if (m_places[i].m_hWnd != nullptr && m_places[i].IsSelected())
            return kPlaces[i].nCommand;
    return 0;
}

// Null for an unknown id and also before LayoutTemplate has created the button.
CPlaceButton* CW2KFileDialog::GetPlaceButton(UINT nPlaceCommand)
{
    const int i = PlaceIndex(nPlaceCommand);
    return i >= 0 && m_places[i].m_hWnd != nullptr ? &m_places[i] : nullptr;
}

// Selects one button and deselects the others. PlaceForFolder's 0 matches no button, so a folder
// outside the places clears the whole bar.
void CW2KFileDialog::HighlightPlace(UINT nPlaceCommand)
{
    for (int i = 0; i < kPlaceCount; ++i)
        if (m_places[i].m_hWnd != nullptr)
            m_places[i].SetSelected(kPlaces[i].nCommand == nPlaceCommand);
}

void CW2KFileDialog::OnInitDone()
{
    HWND hDialog = ::GetParent(m_hWnd);
    // Placed on the main window's size, a third of the room to each side.
    if (CWnd* pMain = AfxGetMainWnd()) {
        CRect rcMain, rcPage;
        pMain->GetWindowRect(&rcMain);
        GetWindowRect(&rcPage);
        ::SetWindowPos(hDialog, nullptr, (rcMain.Width() - rcPage.Width()) / 3,
                       (rcMain.Height() - rcPage.Height()) / 3, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Does the layout here if no WM_SIZE has done it yet; the flag keeps it to one run on either
    // route.
    if (m_bFirstSize) {
        CRect rc;
        GetClientRect(&rc);
        LayoutTemplate(0, 0, rc.Width(), rc.Height());
        m_bFirstSize = FALSE;
    }
    HighlightPlace(ID_PLACE_DOCUMENTS);
    // The system's name field is subclassed so that CFileNameEdit sees its keys, which GoToPlace
    // needs to have the name emptied again. The test prevents attaching to it twice.
    if (m_edtFileName.m_hWnd == nullptr) {
        if (HWND hEdit = SystemControl(kFileNameEdit))
            m_edtFileName.SubclassWindow(hEdit);
    }
    OnFilterChange(m_pOFN != nullptr ? static_cast<int>(m_pOFN->nFilterIndex) : 0);
    if (m_pOFN != nullptr)
        m_pOFN->Flags &= ~static_cast<DWORD>(OFN_OVERWRITEPROMPT);
    // The user starts in the name, its text selected, once the system has
    // finished setting the dialog up (it leaves the focus elsewhere after
    // the layout above).
    if (HWND hEdit = SystemControl(kFileNameEdit))
        ::PostMessageA(hDialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hEdit), TRUE);
}

void CW2KFileDialog::OnTypeChange() { OnFilterChange(m_pOFN != nullptr ? static_cast<int>(m_pOFN->nFilterIndex) : 0); }

// Places the system's controls and creates the added ones. Every creation is guarded by a window
// test, so a control that already exists is not made twice.
void CW2KFileDialog::LayoutTemplate(int x, int y, int cx, int cy)
{
    // The edges lie 5 pixels inside the given area. For an area of 600 by 400 at the origin, L and
    // T are 5, R is 595 and B is 395.
    const int L = x + 5, T = y + 5, R = x + cx - 5, B = y + cy - 5;
    HWND hStrip = ::GetDlgItem(m_hWnd, IDC_FILE_PLACES_STRIP);
    if (m_nStripWidth == 0 && hStrip != nullptr) {
        CRect rcStrip;
        ::GetClientRect(hStrip, &rcStrip);
        m_nStripWidth = rcStrip.Width();
    }
    // Left edge of everything to the right of the places bar: with a strip 90 wide and L at 5, X
    // is 100.
    const int X = L + m_nStripWidth + 5;

    if (HWND hLabel = SystemControl(kLookInLabel)) {
        CRect rc;
        ::GetWindowRect(hLabel, &rc);
        // Keeps the label's width and lets it end 10 pixels left of the combo box.
        MoveSystemControl(hLabel, X - 10 - rc.Width(), T + 3, 0, 0, TRUE);
    }
    if (m_nWindowsKind >= 5) {
        if (HWND hBar = SystemControl(kSystemPlacesBar))
            ::ShowWindow(hBar, SW_HIDE);
    }
    // The height given to a combo box includes its drop-down list, hence 180 here and 150 for the
    // file types below.
    MoveSystemControl(SystemControl(kLookInCombo), X, T, 250, 180);
    HWND hDialog = ::GetParent(m_hWnd);
    // The system's places bar is a toolbar too. If the search meets it first, it goes on to the
    // next toolbar, the one that belongs beside the combo box.
    HWND hToolbar = ::FindWindowExA(hDialog, nullptr, "ToolbarWindow32", nullptr);
    if (hToolbar != nullptr && ::GetDlgCtrlID(hToolbar) == kSystemPlacesBar)
        hToolbar = ::FindWindowExA(hDialog, hToolbar, "ToolbarWindow32", nullptr);
    MoveSystemControl(hToolbar, X + 255, T, 0, 0, TRUE);
    // Leaves room for the two rows below. With T at 5 and B at 395 the list starts at 32 and is
    // 309 high, so it ends at 341, 5 pixels above the name field at 346. With a preview it is only
    // 250 wide.
    MoveSystemControl(SystemControl(kFileList), X, T + 27, m_bPreviewShown ? 250 : R - X, B - T - 81);
    MoveSystemControl(SystemControl(kFileNameLabel), X, B - 46, 60, 15);
    MoveSystemControl(SystemControl(kFileTypeLabel), X, B - 18, 60, 15);
    MoveSystemControl(SystemControl(kFileNameEdit), X + 70, B - 49, R - X - 190, 22);
    MoveSystemControl(SystemControl(kFileTypeCombo), X + 70, B - 22, R - X - 190, 150);
    // The system's OK button is hidden, not destroyed; the own button takes its place and
    // OnOwnOpenSave sends the dialog its command.
    if (HWND hOK = SystemControl(IDOK))
        ::ShowWindow(hOK, SW_HIDE);

    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    if (m_btnOpenSave.m_hWnd == nullptr) {
        CString strText;
        strText.LoadString(m_bOpen ? IDS_FILE_OPEN_BUTTON : IDS_FILE_SAVE_BUTTON);
        const CRect rc(R - 90, B - 49, R, B - 27);
        if (m_btnOpenSave.Create(strText, WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, rc, this, IDC_FILE_OPEN_SAVE)) {
            m_btnOpenSave.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
            m_btnOpenSave.SetImage(m_bOpen ? IDB_FILE_OPEN : IDB_FILE_SAVE);
            m_btnOpenSave.ShowWindow(SW_SHOW);
        }
    }
    MoveSystemControl(SystemControl(IDCANCEL), R - 90, B - 22, 90, 22);

    if (hStrip != nullptr) {
        ::MoveWindow(hStrip, L, T + 27, m_nStripWidth, B - T - 27, TRUE);
        CRect rcStrip;
        ::GetClientRect(hStrip, &rcStrip);
        // Integer division: a strip 363 high shared by five places gives 72 pixels each, and the 3
        // left over at the bottom show the strip's own colour.
        m_nPlaceHeight = rcStrip.Height() / kPlaceCount;
        CRect rcStripWindow;
        ::GetWindowRect(hStrip, &rcStripWindow);
        for (int i = 0; i < kPlaceCount; ++i) {
            if (m_places[i].m_hWnd != nullptr)
                continue;
            CString strCaption;
            strCaption.LoadString(kPlaces[i].nCaption);
            const CRect rc(0, i * m_nPlaceHeight, rcStripWindow.Width(), (i + 1) * m_nPlaceHeight);
            m_places[i].Create(strCaption, WS_CHILD | WS_VISIBLE, rc, CWnd::FromHandle(hStrip), kPlaces[i].nCommand,
                               kPlaces[i].nBitmap);
            m_places[i].m_bEnabled = TRUE;
        }
    }

    if (m_chkPreview.m_hWnd == nullptr) {
        CString strText;
        strText.LoadString(IDS_FILE_PREVIEW);
        const CRect rc(R - 90, B - 81, R, B - 59);
        // The check box is created even without a preview, only not visible.
        if (m_chkPreview.Create(strText, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX | (m_bPreviewShown ? WS_VISIBLE : 0),
                                rc, this, IDC_FILE_PREVIEW)) {
            m_chkPreview.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
            m_chkPreview.SetCheck(m_bPreviewEnabled ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    // The left edge equals X + 255, 5 pixels right of the list when a preview is shown. The width
    // is remembered so that RepositionControls can keep it while the dialog is resized.
    m_rcPreview = CRect(m_nStripWidth + 2 * L + 255, T + 27, R, B - 86);
    m_nPreviewWidth = m_rcPreview.Width();
}

// Runs on each size after the first. It moves the page's own parts, and on older systems some of
// the system's controls too; the position arguments are not used.
void CW2KFileDialog::RepositionControls(int /*x*/, int /*y*/, int cx, int cy)
{
    const int R = cx, B = cy;
    if (m_bPreviewShown) {
        if (m_chkPreview.m_hWnd != nullptr)
            m_chkPreview.SetWindowPos(nullptr, R - 103, B - 113, 90, 22, SWP_NOZORDER | SWP_NOACTIVATE);
        // The preview keeps its width and stays at the right edge, growing only in height. With cx
        // at 800 and a width of 240 it runs from 547 to 787, and its bottom stays 5 pixels above
        // the check box.
        m_rcPreview.right = R - 13;
        m_rcPreview.bottom = B - 118;
        m_rcPreview.left = m_rcPreview.right - m_nPreviewWidth;
    }
    HWND hCancel = SystemControl(IDCANCEL);
    if (hCancel != nullptr && m_btnOpenSave.m_hWnd != nullptr) {
        CRect rcCancel, rcOwn;
        ::GetWindowRect(hCancel, &rcCancel);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rcCancel), 2);
        m_btnOpenSave.GetWindowRect(&rcOwn);
        ScreenToClient(&rcOwn);
        if (m_nWindowsKind >= 2) {
            // The system moves its Cancel button itself: the own button
            // follows it.
            m_btnOpenSave.SetWindowPos(nullptr, rcCancel.left, rcOwn.top, rcCancel.Width(), rcOwn.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            m_btnOpenSave.SetWindowPos(nullptr, R - 103, rcOwn.top, 90, rcOwn.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            MoveSystemControl(hCancel, R - 103, rcCancel.top, 90, rcCancel.Height());
            for (int nID : {kFileNameEdit, kFileTypeCombo}) {
                if (HWND hWnd = SystemControl(nID)) {
                    CRect rc;
                    ::GetWindowRect(hWnd, &rc);
                    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rc), 2);
                    // Ends the field 30 pixels left of the buttons: with R at 800 and a left edge
                    // of 170 the width is 800 - 103 - 30 - 170 = 497. The lower limit of 0 guards
                    // against a negative width in a very narrow dialog.
                    MoveSystemControl(hWnd, rc.left, rc.top, std::max(0, static_cast<int>(R - 103 - 30 - rc.left)), rc.Height());
                }
            }
        }
    }
    if (HWND hStrip = ::GetDlgItem(m_hWnd, IDC_FILE_PLACES_STRIP)) {
        CRect rcStrip;
        ::GetWindowRect(hStrip, &rcStrip);
        ScreenToClient(&rcStrip);
        // Used only when there is no file type box; otherwise the strip ends level with the bottom
        // of that box.
        int nBottom = cy - 44;
        if (HWND hType = SystemControl(kFileTypeCombo)) {
            // The closed combo box's own height, not its list's.
            CRect rcType;
            ::GetWindowRect(hType, &rcType);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rcType), 2);
            nBottom = rcType.bottom;
        }
        ::MoveWindow(hStrip, rcStrip.left, rcStrip.top, rcStrip.Width(), std::max(0, static_cast<int>(nBottom - rcStrip.top)), TRUE);
    }
    // The preview and the frames are painted by the page itself, so their old positions have to be
    // erased too.
    Invalidate();
}

// Loads the selected file into the preview. An empty name, a folder, a missing file or a cleared
// check box loads the empty name instead, which replaces the previous picture.
void CW2KFileDialog::OnFileNameChange()
{
    if (m_pPreview == nullptr)
        return;
    CString strPath = GetPathName();
    if (!strPath.IsEmpty() && !IsFolder(strPath) && ::GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES) {
        SHFILEINFOA info = {};
        if (::SHGetFileInfoA(strPath, 0, &info, sizeof(info), SHGFI_TYPENAME) != 0 &&
            lstrcmpA(info.szTypeName, "Shortcut") == 0)
            strPath = ResolveShortcut(strPath, ::GetParent(m_hWnd));
        m_pPreview->LoadFile(m_bPreviewEnabled ? static_cast<LPCSTR>(strPath) : "");
    } else {
        m_pPreview->LoadFile("");
    }
    InvalidateRect(&m_rcPreview);
}

// Follows every change of folder, also one made in the list or the combo box, so the bar shows
// where the dialog really is.
void CW2KFileDialog::OnFolderChange()
{
    m_bFolderChanged = TRUE;
    HighlightPlace(PlaceForFolder(GetFolderPath()));
}

// TRUE means that saving may go on. Every refusal puts the focus back into the name field, so the
// user can correct the name at once. Opening a file never asks.
BOOL CW2KFileDialog::CheckOverwrite(const CString& strPathIn)
{
    if (m_bOpen)
        return TRUE;
    CString strPath = strPathIn;
    strPath.TrimLeft(' ').TrimRight(' ');
    const auto refuse = [this] {
        if (m_edtFileName.m_hWnd != nullptr)
            m_edtFileName.SetFocus();
        else if (HWND hEdit = SystemControl(kFileNameEdit))
            ::SetFocus(hEdit);
        return FALSE;
    };
    if (strPath.IsEmpty())
        return refuse();
    const DWORD dwAttributes = ::GetFileAttributesA(strPath);
    // Nothing exists under this path, so there is nothing to replace.
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return TRUE;
    // A folder is never a file to save over.
    if ((dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return refuse();
    CString strFormat, strQuestion;
    strFormat.LoadString(IDS_FILE_REPLACE);
    strQuestion = strFormat;
    // The path is put in by text replacement and not by a format call, so a percent sign in a file
    // name cannot be read as a format code.
    strQuestion.Replace("%s", strPath);
    if (AfxMessageBox(strQuestion, MB_ICONEXCLAMATION | MB_YESNO) != IDYES)
        return refuse();
    return TRUE;
}

// The result is inverted compared with CheckOverwrite: FALSE lets the dialog close and TRUE keeps
// it open.
BOOL CW2KFileDialog::OnFileNameOK()
{
    // The system has put the final path (default extension added) into the
    // structure: that is the file that would be replaced, whatever was
    // asked about before.
    if (m_bOpen || m_pOFN == nullptr || m_pOFN->lpstrFile == nullptr)
        return FALSE;
    // The length is limited to the buffer's size, so the copy stays inside the buffer even without
    // a terminating zero.
    const CString strPath(m_pOFN->lpstrFile, static_cast<int>(strnlen(m_pOFN->lpstrFile, m_pOFN->nMaxFile)));
    // A name of spaces alone (the extension added to it) is no name.
    CString strTitle = strPath.Mid(strPath.ReverseFind('\\') + 1);
    // Cuts the default extension off before the test: a name of two spaces with ".abc" added
    // leaves two spaces, which trim to nothing and are refused.
    if (strTitle.ReverseFind('.') >= 0)
        strTitle = strTitle.Left(strTitle.ReverseFind('.'));
    strTitle.TrimLeft(' ').TrimRight(' ');
    if (strTitle.IsEmpty())
        return CheckOverwrite(CString()) ? FALSE : TRUE;
    return CheckOverwrite(strPath) ? FALSE : TRUE;
}

void CW2KFileDialog::OnOwnOpenSave()
{
    // A name of nothing but spaces keeps the dialog open; the system's OK
    // then checks the final path (OnFileNameOK).
    if (!m_bOpen) {
        CString strName;
        if (HWND hEdit = SystemControl(kFileNameEdit)) {
            char szName[MAX_PATH] = {};
            ::GetWindowTextA(hEdit, szName, MAX_PATH);
            strName = szName;
        }
        strName.TrimLeft(' ').TrimRight(' ');
        if (strName.IsEmpty()) {
            // Called only for its refusal, which moves the focus to the name field; the system's
            // dialog is not told about the click.
            CheckOverwrite(CString());
            return;
        }
    }
    ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// Changes the dialog's folder by simulating keys in the system's own controls. The keys are
// posted, so they are handled in this order after the method has returned.
void CW2KFileDialog::GoToPlace(UINT nPlaceCommand)
{
    const CString strFolder = GetPlaceFolder(nPlaceCommand);
    if (strFolder.IsEmpty() || !IsFolder(strFolder)) {
        // Typed into the name, a folder that is not there would be taken
        // for a file name: refuse, and keep the dialog as it was.
        HighlightPlace(PlaceForFolder(GetFolderPath()));
        CString strFormat, strText;
        strFormat.LoadString(IDS_PLACE_FOLDER_MISSING);
        strText = strFormat;
        strText.Replace("%s", strFolder);
        AfxMessageBox(strText, MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // The list is refreshed, then the folder is typed as the name and Enter
    // pressed: the system dialog changes into it, and the key-up empties
    // the name again (CFileNameEdit).
    const LPARAM lDown = 0x00020001, lUp = static_cast<LPARAM>(0xC0020001u);
    if (HWND hList = SystemControl(kFileList)) {
        ::PostMessageA(hList, WM_KEYDOWN, VK_F5, lDown);
        ::PostMessageA(hList, WM_KEYUP, VK_F5, lUp);
    }
    HWND hEdit = SystemControl(kFileNameEdit);
    if (hEdit != nullptr) {
        ::SetWindowTextA(hEdit, strFolder);
        // Has to be set before the key-up of Enter is handled, since that is when the name field
        // is emptied. It is a static member, shared by all objects of the class.
        CFileNameEdit::s_bClearOnKeyUp = TRUE;
        ::PostMessageA(hEdit, WM_KEYDOWN, VK_RETURN, lDown);
        ::PostMessageA(hEdit, WM_KEYUP, VK_RETURN, lUp);
    }
    HighlightPlace(nPlaceCommand);
}

// Help texts are string resources numbered like the controls they describe. A missing or empty one
// gives the general text for no topic.
CString CW2KFileDialog::ContextHelpText(int nCtrlID)
{
    CString strText;
    if (!strText.LoadString(static_cast<UINT>(nCtrlID)) || strText.IsEmpty())
        strText.LoadString(IDS_NO_HELP_TOPIC);
    return strText;
}

void CW2KFileDialog::ShowContextHelp(const HELPINFO* pInfo)
{
    // The library is loaded at the first request and kept for later ones. If it or its function is
    // missing, help stays silent.
    static HMODULE hHelp = ::LoadLibraryA("hhctrl.ocx");
    FARPROC fp = hHelp != nullptr ? ::GetProcAddress(hHelp, "HtmlHelpA") : nullptr;
    auto pHtmlHelp = reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void (*)()>(fp));
    if (pHtmlHelp == nullptr)
        return;
    const CString strText = ContextHelpText(pInfo->iCtrlId);
    HH_POPUP popup = {};
    popup.cbStruct = sizeof(popup);
    popup.pt = pInfo->MousePos;
    // The structure only points at the text, so strText has to live until the call has returned.
    popup.pszText = strText;
    popup.clrForeground = ::GetSysColor(COLOR_INFOTEXT);
    popup.clrBackground = ::GetSysColor(COLOR_INFOBK);
    popup.rcMargins = {-1, -1, -1, -1};
    popup.pszFont = "Arial, 8, , ";
    pHtmlHelp(m_hWnd, nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup));
}

// Draws the sunken frame around the strip, then takes the strip and the own button out of the clip
// region. The base class's erasing that follows in WindowProc leaves them untouched, which avoids
// flicker.
void CW2KFileDialog::ErasePage(HDC hdc)
{
    HWND hStrip = ::GetDlgItem(m_hWnd, IDC_FILE_PLACES_STRIP);
    if (hStrip != nullptr) {
        CRect rc;
        ::GetWindowRect(hStrip, &rc);
        ScreenToClient(&rc);
        rc.InflateRect(1, 1);
        CDC::FromHandle(hdc)->Draw3dRect(&rc, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        // Returns to the strip's real size; the exclusion then adds one pixel on each side, so the
        // frame just drawn is kept as well.
        rc.DeflateRect(1, 1);
        ::ExcludeClipRect(hdc, rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1);
    }
    for (HWND hWnd : {m_btnOpenSave.m_hWnd, m_edtFileName.m_hWnd}) {
        // Only children of this page are cut out. The subclassed name field sits in the system's
        // dialog and is passed over here.
        if (hWnd == nullptr || ::GetParent(hWnd) != m_hWnd)
            continue;
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        ScreenToClient(&rc);
        ::ExcludeClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
    }
}

// The frame is drawn whenever there is a preview, the picture only while the check box is on.
void CW2KFileDialog::PaintPage()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    if (m_bPreviewShown) {
        CRect rc(m_rcPreview);
        CDC* pDC = CDC::FromHandle(hdc);
        pDC->Draw3dRect(&rc, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        if (m_bPreviewEnabled && m_pPreview != nullptr) {
            // One pixel for the frame and one of space between it and the picture.
            rc.DeflateRect(2, 2);
            m_pPreview->Draw(pDC, rc.left, rc.top, rc.Width(), rc.Height());
        }
    }
    ::EndPaint(m_hWnd, &ps);
}

BOOL CW2KFileDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (nID >= IDC_FILE_OPEN_SAVE && nID <= IDC_FILE_OPEN_SAVE_LAST) {
        OnOwnOpenSave();
        return TRUE;
    }
    // Place ids are recognised by the table, so a new row in kPlaces needs no change here.
    if (PlaceIndex(nID) >= 0) {
        GoToPlace(nID);
        return TRUE;
    }
    if (nID == IDC_FILE_PREVIEW) {
        // An automatic check box has already changed its state when the click arrives, so this
        // reads the new one. OnFileNameChange then loads or clears the picture to match.
        m_bPreviewEnabled = m_chkPreview.GetCheck() == BST_CHECKED;
        OnFileNameChange();
        return TRUE;
    }
    if (nID == IDOK) {
        OnTemplateOK();
        return TRUE;
    }
    return CFileDialog::OnCommand(wParam, lParam);
}

LRESULT CW2KFileDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (m_bFirstSize) {
            // Cleared before the layout, so a size message that arrives during it goes to
            // RepositionControls.
            m_bFirstSize = FALSE;
            LayoutTemplate(0, 0, LOWORD(lParam), HIWORD(lParam));
        } else {
            CRect rc;
            GetWindowRect(&rc);
            ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&rc), 2);
            RepositionControls(rc.left, rc.top, LOWORD(lParam), HIWORD(lParam));
        }
        break;
    case WM_PAINT:
        PaintPage();
        // PaintPage has validated the region through BeginPaint, so the base class must not paint
        // again.
        return 0;
    case WM_ERASEBKGND: {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        // ErasePage narrows the clip region of a device context that others go on using. Saving
        // and restoring it keeps those exclusions from cutting into the painting that follows.
        const int nSaved = ::SaveDC(hdc);
        ErasePage(hdc);
        const LRESULT lResult = CFileDialog::WindowProc(message, wParam, lParam);
        ::RestoreDC(hdc, nSaved);
        return lResult;
    }
    case WM_HELP: {
        const HELPINFO* pInfo = reinterpret_cast<const HELPINFO*>(lParam);
        const int nID = pInfo != nullptr ? pInfo->iCtrlId : 0;
        // Only the place buttons and the preview box have texts here; help for other controls goes
        // on to the base class.
        if (pInfo != nullptr && (PlaceIndex(static_cast<UINT>(nID)) >= 0 || nID == IDC_FILE_PREVIEW)) {
            ShowContextHelp(pInfo);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return CFileDialog::WindowProc(message, wParam, lParam);
}
