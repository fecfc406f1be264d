// The Open Library dialog run for real by the system, driven from a timer
// on its page: the preview check box, file-name and folder changes, the
// preview's own layout, context menu and drops.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "LibraryContent.h"
#include "framework/FrameWnd.h"
#include "framework/OleDataObject.h"
#include "framework/OleDataSource.h"
#include "libraries/LibraryEnvironment.h"
#include "libraries/OpenLibraryDlg.h"
#include "resources/res_dialogs_common.h"
#include "resources/res_libraries.h"
#include "toolbarkit/KitContextMenuManager.h"

namespace {

// WindowProc compares this id, so other timers of the page still reach the base class.
const UINT_PTR kOpenLibraryScriptTimer = 0x5151;

// Makes the name absolute against the current folder at the time of the call. The tests use it
// because the system's dialog can change that folder while it runs.
CString OpenLibraryTestPath(LPCSTR lpszName)
{
    char szFull[MAX_PATH] = "";
    ::GetFullPathNameA(lpszName, MAX_PATH, szFull, nullptr);
    return szFull;
}

// Runs a list of steps inside the dialog's own modal loop, one for each timer tick, and then
// cancels the dialog, so DoModal returns without a user. The using declarations make the handlers
// and the preview rectangle callable from the steps.
class CScriptedOpenLibraryDlg : public COpenLibraryDlg {
public:
    using Step = std::function<void(CScriptedOpenLibraryDlg&)>;
    using COpenLibraryDlg::COpenLibraryDlg;
    using COpenLibraryDlg::OnFileNameChange;
    using COpenLibraryDlg::OnFolderChange;
    using CW2KFileDialog::GetPreviewRect;

    std::vector<Step> m_steps;
    size_t m_nNext = 0;

    // The object's own window is the page placed inside the system's dialog. The file name control
    // and the Cancel command belong to the parent.
    HWND Dialog() const { return ::GetParent(m_hWnd); }
    // Changes just the text. The steps call OnFileNameChange themselves afterwards, so they decide
    // when the preview hears of the new name.
    void Choose(LPCSTR lpszName) const { ::SetWindowTextA(::GetDlgItem(Dialog(), 1152), lpszName); }
    // The click is sent, not posted, so its handling is over when this returns and a step can read
    // the result on its next line.
    void ClickPreview() const { ::SendMessageA(::GetDlgItem(m_hWnd, IDC_FILE_PREVIEW), BM_CLICK, 0, 0); }

protected:
    void OnInitDone() override
    {
        // The timer starts after the base class has finished its setup, so the first step finds a
        // complete page.
        COpenLibraryDlg::OnInitDone();
        ::SetTimer(m_hWnd, kOpenLibraryScriptTimer, 100, nullptr);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == kOpenLibraryScriptTimer) {
            // The index moves on before the step runs, so a tick that arrives while a step is
            // still handling messages cannot start that step again. Once the list is used up, the
            // cancel is posted so that this handler returns before the dialog closes.
            if (m_nNext < m_steps.size())
                m_steps[m_nNext++](*this);
            else
                ::PostMessageA(Dialog(), WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        return COpenLibraryDlg::WindowProc(message, wParam, lParam);
    }
};

// What the item menu offered and which command it answered.
struct MenuSeen {
    std::vector<UINT> enabled;
    UINT nAnswer = 0;
};
// The popup chooser is a plain function without a context argument, so it reaches the test's
// record through this pointer. It must be set for as long as the chooser is installed.
MenuSeen* g_pMenuSeen = nullptr;

// Stands in for showing the popup menu: it records the commands that could be picked and returns
// the prepared answer as the user's choice.
UINT ChoosePreviewCommand(HMENU hMenu, int, int, HWND)
{
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        const UINT nID = ::GetMenuItemID(hMenu, i);
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu. Neither
        // is a command, so both are passed over along with greyed items.
        if (nID != 0 && nID != static_cast<UINT>(-1) && !(::GetMenuState(hMenu, nID, MF_BYCOMMAND) & MF_GRAYED))
            g_pMenuSeen->enabled.push_back(nID);
    }
    return g_pMenuSeen->nAnswer;
}

// A frame standing for the main window behind the dialog: it handles the
// item commands the way the Library Bar would, for its own items.
class CFrameWithItemCommands : public CFrameWnd {
public:
    int nDeletes = 0;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID == ID_LIBRARY_ITEM_DELETE || nID == ID_LIBRARY_ITEM_PASTE || nID == ID_LIBRARY_ITEM_EDIT_ICON) {
            // All three commands are enabled here, so if the preview's menu asked this frame about
            // them they would appear in MenuSeen::enabled and fail the test.
            if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
                static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            else if (nCode == static_cast<int>(CN_COMMAND) && nID == ID_LIBRARY_ITEM_DELETE)
                ++nDeletes;
            // TRUE ends the routing for these three ids, whatever the notification code. Other
            // commands go on to the base class.
            return TRUE;
        }
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

// Puts a library of three items and one of a hundred into a folder of their own, and sets the
// shared library environment for the test. TearDown restores that environment and removes the
// files.
class OpenLibraryDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::GetCurrentDirectoryA(MAX_PATH, szStart);
        ::CreateDirectoryA("open_lib", nullptr);
        ::CreateDirectoryA("open_lib\\other", nullptr);
        CSymbolLibrary content;
        FillContent(content);
        content.SetPath(OpenLibraryTestPath("open_lib\\Three.lvl"));
        ASSERT_EQ(content.SaveFile(0), 0);
        CSymbolLibrary many;
        for (int i = 0; i < 100; ++i) {
            auto* pItem = new CLibraryItem(WORD(1));
            pItem->SetName("item");
            many.InsertItem(i, pItem);
        }
        many.SetPath(OpenLibraryTestPath("open_lib\\Hundred.lvl"));
        ASSERT_EQ(many.SaveFile(0), 0);
        // Kept before the change below, because the environment is shared by the whole process and
        // later tests need it as it was.
        previous = GetLibraryEnvironment();
        CLibraryEnvironment env = previous;
        env.nViewMode = 0; // icons and names in the Library Bar
        SetLibraryEnvironment(env);
    }
    // The start folder is restored first: the paths below are relative to it, and Windows does not
    // remove a folder that is still a process's current one.
    void TearDown() override
    {
        // The system's dialog moves the current folder to where it went.
        ::SetCurrentDirectoryA(szStart);
        SetLibraryEnvironment(previous);
        ::DeleteFileA("open_lib\\Three.lvl");
        ::DeleteFileA("open_lib\\Hundred.lvl");
        ::RemoveDirectoryA("open_lib\\other");
        ::RemoveDirectoryA("open_lib");
    }
    // Pairs of shown text and pattern, divided by bars, with a double bar closing the list.
    static CString Filter() { return "Lorvane Library Files (*.lvl)|*.lvl|All Files (*.*)|*.*||"; }
    CLibraryEnvironment previous;
    char szStart[MAX_PATH] = "";
};

} // namespace

TEST_F(OpenLibraryDlgTest, PreviewReadsTheChosenFileOnlyWhileChecked)
{
    CScriptedOpenLibraryDlg dlg(nullptr, nullptr, OFN_HIDEREADONLY, Filter());
    // The dialog structure keeps only a pointer to this text, so the string must live until
    // DoModal has returned.
    const CString strFolder = OpenLibraryTestPath("open_lib");
    dlg.m_ofn.lpstrInitialDir = strFolder;
    // The flags and counts start at values the checks below reject, so a step that never ran fails
    // the test.
    struct Seen {
        BOOL bCheckVisible = FALSE, bChecked = TRUE, bPreviewVisibleAtFirst = TRUE, bPreviewVisibleChecked = FALSE;
        int nUnchecked = -1, nChecked = -1, nAfterFolder = -1, nSkipped = -1, nHundred = -1;
        CString strRemembered;
        CRect rcPane, rcPreview;
        int nColumns = 0;
        // The structure's size must be filled in before GetScrollInfo is called. nMax is the last
        // position, not a count, so the check adds 1: a range of 0 to 99 holds 100 units.
        SCROLLINFO scroll = {sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        CRect rcCell, rcLabel;
    } seen;
    dlg.m_steps = {
        [&](CScriptedOpenLibraryDlg& d) {
            HWND hCheck = ::GetDlgItem(d.m_hWnd, IDC_FILE_PREVIEW);
            seen.bCheckVisible = ::IsWindowVisible(hCheck);
            seen.bChecked = ::SendMessageA(hCheck, BM_GETCHECK, 0, 0) == BST_CHECKED;
            seen.bPreviewVisibleAtFirst = d.GetPreview().IsWindowVisible();
            // Unchecked: moving through the list reads nothing.
            d.Choose("Three.lvl");
            d.OnFileNameChange();
            seen.nUnchecked = d.GetPreviewLibrary().GetItemCount();
            // The path is remembered although nothing was read, which lets the check box load the
            // file later without another name change.
            seen.strRemembered = d.GetPreviewPath();
        },
        [&](CScriptedOpenLibraryDlg& d) {
            // Checking it previews the file chosen last.
            d.ClickPreview();
            seen.nChecked = d.GetPreviewLibrary().GetItemCount();
            seen.bPreviewVisibleChecked = d.GetPreview().IsWindowVisible();
            seen.rcPane = d.GetPreviewRect();
            d.GetPreview().GetWindowRect(&seen.rcPreview);
            // GetWindowRect answers in screen coordinates. They are converted to the page's, which
            // is what GetPreviewRect is compared in.
            d.ScreenToClient(&seen.rcPreview);
            // Icons only, whatever the Library Bar shows.
            seen.nColumns = d.GetPreview().GetColumns();
            seen.rcCell = d.GetPreview().GetItemRect(0, CLibraryItemView::partCell);
            seen.rcLabel = d.GetPreview().GetItemRect(0, CLibraryItemView::partLabel);
        },
        [&](CScriptedOpenLibraryDlg& d) {
            // A change of folder keeps the icons; the name change the system
            // sends with it passes; the next one is read.
            d.OnFolderChange();
            seen.nAfterFolder = d.GetPreviewLibrary().GetItemCount();
            d.Choose("Hundred.lvl");
            d.OnFileNameChange();
            // The first name change after the folder change is ignored, so the count is still 3.
            // The second call, with the same name, reads the hundred items.
            seen.nSkipped = d.GetPreviewLibrary().GetItemCount();
            d.OnFileNameChange();
            seen.nHundred = d.GetPreviewLibrary().GetItemCount();
            ::GetScrollInfo(d.GetPreview().m_hWnd, SB_VERT, &seen.scroll);
        },
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(seen.bCheckVisible);
    EXPECT_FALSE(seen.bChecked);
    EXPECT_FALSE(seen.bPreviewVisibleAtFirst);
    EXPECT_EQ(seen.nUnchecked, 0);
    // "Three.lvl" has nine characters. Comparing just the end leaves the folder part of the path
    // open.
    EXPECT_EQ(seen.strRemembered.Right(9), CString("Three.lvl"));
    EXPECT_EQ(seen.nChecked, 3);
    EXPECT_TRUE(seen.bPreviewVisibleChecked);
    EXPECT_FALSE(seen.rcPane.IsRectEmpty());
    EXPECT_TRUE(seen.rcPane.PtInRect(seen.rcPreview.CenterPoint()));
    EXPECT_EQ(seen.rcCell.Width(), 44);
    EXPECT_EQ(seen.rcCell.Height(), 44);
    // A label rectangle equal to the whole cell means no separate room for a name, although SetUp
    // chose icons with names for the Library Bar.
    EXPECT_EQ(seen.rcLabel, seen.rcCell);
    EXPECT_GE(seen.nColumns, 1);
    EXPECT_EQ(seen.nAfterFolder, 3);
    EXPECT_EQ(seen.nSkipped, 3);
    EXPECT_EQ(seen.nHundred, 100);
    // A hundred icons do not fit: the pane scrolls.
    EXPECT_GT(seen.scroll.nMax + 1, static_cast<int>(seen.scroll.nPage));
}

TEST_F(OpenLibraryDlgTest, PreviewMenuActsOnItsOwnItemAndDropsAreRefused)
{
    // The frame deletes itself when destroyed.
    auto* pFrame = new CFrameWithItemCommands;
    ASSERT_TRUE(pFrame->Create(nullptr, "Lorvane", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 500)));
    CFrameWithItemCommands& frame = *pFrame;
    CScriptedOpenLibraryDlg dlg(nullptr, nullptr, OFN_HIDEREADONLY, Filter(), pFrame);
    const CString strFolder = OpenLibraryTestPath("open_lib");
    dlg.m_ofn.lpstrInitialDir = strFolder;
    MenuSeen menu;
    menu.nAnswer = ID_LIBRARY_ITEM_COPY;
    // The record is in place before the chooser that writes to it is installed. At the end the
    // order is reversed: the old chooser returns first, then the pointer is cleared.
    g_pMenuSeen = &menu;
    const auto pfnOld = CKitContextMenuManager::SetPopupChooser(&ChoosePreviewCommand);
    int nAfterDrop = -1, nSelection = -1, nLoaded = -1;
    CString strPath;
    CString strCopied;
    // Both results start as an accepted drop, so the preview has to refuse actively for the checks
    // to pass.
    DROPEFFECT effect = DROPEFFECT_COPY;
    BOOL bDropped = TRUE;
    dlg.m_steps = {
        [&](CScriptedOpenLibraryDlg& d) { d.ClickPreview(); },
        [&](CScriptedOpenLibraryDlg& d) {
            d.Choose("Three.lvl");
            d.OnFileNameChange();
            nLoaded = d.GetPreviewLibrary().GetItemCount();
            strPath = d.GetPreviewPath();
            CLibraryPreview& preview = d.GetPreview();
            const CPoint pt = preview.GetItemRect(0, CLibraryItemView::partIcon).CenterPoint();
            // The message is sent and the chooser answers at once instead of a menu waiting for
            // the user, so the copy has been made when the clipboard is opened below.
            preview.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(pt.x, pt.y));
            nSelection = preview.GetSelection();
            if (::OpenClipboard(nullptr)) {
                HANDLE hText = ::GetClipboardData(CF_TEXT);
                if (hText) {
                    // The clipboard keeps ownership of the handle, so the text is copied while
                    // locked and the handle is not freed. If the clipboard cannot be opened,
                    // strCopied stays empty and the comparison with "Box text" fails.
                    strCopied = static_cast<LPCSTR>(::GlobalLock(hText));
                    ::GlobalUnlock(hText);
                }
                ::CloseClipboard();
            }

            // Text dropped on the preview makes no item.
            COleDataSource source;
            const std::vector<BYTE> text = {'d', 'r', 'o', 'p', 0};
            source.CacheGlobalData(CF_TEXT, GlobalCopyOf(text));
            COleDataObject data;
            data.Attach(source.GetDataObject(), TRUE);
            effect = preview.OnDragOver(&data, 0, pt);
            // The drop is tried even though the drag was refused, so OnDrop is tested for its own
            // refusal.
            bDropped = preview.OnDrop(&data, DROPEFFECT_COPY, pt);
            nAfterDrop = d.GetPreviewLibrary().GetItemCount();
        },
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    CKitContextMenuManager::SetPopupChooser(pfnOld);
    g_pMenuSeen = nullptr;
    // Only what the preview does itself: copying its item.
    EXPECT_EQ(menu.enabled, std::vector<UINT>{ID_LIBRARY_ITEM_COPY});
    // The counter is read before the window is destroyed, since the frame object goes with it.
    EXPECT_EQ(frame.nDeletes, 0);
    ::DestroyWindow(frame.m_hWnd);
    EXPECT_EQ(nLoaded, 3) << strPath;
    EXPECT_EQ(nSelection, 0);
    EXPECT_STREQ(strCopied, "Box text");
    EXPECT_EQ(effect, DROPEFFECT(DROPEFFECT_NONE));
    EXPECT_FALSE(bDropped);
    EXPECT_EQ(nAfterDrop, 3);
}
