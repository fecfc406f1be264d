// The file dialog: the structure it hands the system (the short form when
// asked), the parts of the chosen path, the files of a multiple selection
// read without running past the buffer, and the system's own dialog driven
// through the notifications of its hook page.
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "framework/FileDialog.h"
#include "framework/FileDialogRecorder.h"

using namespace doctest;

TEST(FileDialog, TheStructureItHandsTheSystem)
{
    CFileDialogRecorder dialogs;
    {
        CFileDialog dialog(TRUE, "lvd", "start.lvd", OFN_HIDEREADONLY, "Diagrams (*.lvd)|*.lvd|All Files (*.*)|*.*||");
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
    }
    CFileDialog save(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, nullptr,
                     sizeof(OPENFILENAMEA));
    EXPECT_EQ(IDCANCEL, save.DoModal());

    ASSERT_EQ(2, dialogs.GetCount());
    const CFileDialogRecorder::Dialog& open = dialogs.GetDialogs()[0];
    EXPECT_TRUE(open.bOpenFileDialog);
    EXPECT_EQ(AFX_OPENFILENAME_SIZE_400, open.lStructSize);
    EXPECT_LT(open.lStructSize, DWORD(sizeof(OPENFILENAMEA)));
    // The hook page is always there to carry the notifications.
    EXPECT_EQ(DWORD(OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_EXPLORER), open.Flags);
    EXPECT_EQ(CString("start.lvd"), open.strInitialFile);
    EXPECT_EQ(CString("lvd"), open.strDefExt);
    EXPECT_EQ((std::vector<CString>{"Diagrams (*.lvd)", "*.lvd", "All Files (*.*)", "*.*"}), open.filter);

    EXPECT_FALSE(dialogs.GetDialogs()[1].bOpenFileDialog);
    EXPECT_EQ(DWORD(sizeof(OPENFILENAMEA)), dialogs.GetDialogs()[1].lStructSize);
}

TEST(FileDialog, PartsOfTheChosenPath)
{
    struct Case {
        const char* pszChoice;
        const char* pszName;
        const char* pszExt;
        const char* pszTitle;
    };
    const Case cases[] = {
        {"C:\\diagrams\\plan.lvd", "plan.lvd", "lvd", "plan"},
        {"C:\\diagrams\\plan.v2.lvd", "plan.v2.lvd", "lvd", "plan.v2"},
        {"C:\\my.diagrams\\plan", "plan", "", "plan"},
        {"plan.lvd", "plan.lvd", "lvd", "plan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszChoice);
        CFileDialogRecorder dialogs;
        dialogs.QueueFile(c.pszChoice);
        CFileDialog dialog(TRUE);
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(CString(c.pszChoice), dialog.GetPathName());
        EXPECT_EQ(CString(c.pszName), dialog.GetFileName());
        EXPECT_EQ(CString(c.pszExt), dialog.GetFileExt());
        EXPECT_EQ(CString(c.pszTitle), dialog.GetFileTitle());
    }

    // A choice longer than the buffer fails as the system's dialog does.
    CFileDialogRecorder dialogs;
    dialogs.QueueFile(CString('x', _MAX_PATH));
    CFileDialog dialog(TRUE);
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

TEST(FileDialog, TheFilesOfAMultipleSelection)
{
    const auto paths = [](CFileDialog& dialog) {
        std::vector<CString> all;
        for (POSITION position = dialog.GetStartPosition(); position;)
            all.push_back(dialog.GetNextPathName(position));
        return all;
    };
    CFileDialogRecorder dialogs;
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);

    dialogs.QueueFile(CString("C:\\dir\0a.lvd\0b.lvd\0", 19));
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ((std::vector<CString>{"C:\\dir\\a.lvd", "C:\\dir\\b.lvd"}), paths(dialog));
    EXPECT_EQ(CString("C:\\dir"), dialog.GetPathName());

    // One file chosen: its full path alone.
    dialogs.QueueFile("C:\\dir\\only.lvd");
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(std::vector<CString>{"C:\\dir\\only.lvd"}, paths(dialog));

    // A buffer filled to its end without the closing empty string ends at
    // the end of the buffer.
    char szFull[16];
    std::memcpy(szFull, "C:\\d\0name1\0name2", 16);
    dialog.m_ofn.lpstrFile = szFull;
    dialog.m_ofn.nMaxFile = sizeof szFull;
    EXPECT_EQ((std::vector<CString>{"C:\\d\\name1", "C:\\d\\name2"}), paths(dialog));
    dialog.m_ofn.nMaxFile = 0;
    EXPECT_TRUE(paths(dialog).empty());
}

namespace {

// Types a file name into the running dialog once it is ready and presses
// OK, noting what it was told along the way.
class CTypingFileDialog : public CFileDialog {
public:
    CTypingFileDialog(LPCSTR lpszFolder, LPCSTR lpszTyped) : CFileDialog(TRUE), m_strTyped(lpszTyped)
    {
        m_ofn.lpstrInitialDir = lpszFolder;
    }
    CString strFolderSeen;
    bool bAttached = false;
    int nFolderChanges = 0;
    int nFileOK = 0;

protected:
    void OnInitDone() override
    {
        bAttached = m_hWnd != nullptr && CWnd::FromHandlePermanent(m_hWnd) == this;
        strFolderSeen = GetFolderPath();
        const HWND hDialog = ::GetParent(m_hWnd);
        // The name box is an edit or, in later systems, a combo box.
        for (const int nID : {edt1, cmb13})
            ::SendMessageA(hDialog, CDM_SETCONTROLTEXT, nID, reinterpret_cast<LPARAM>(m_strTyped.GetString()));
        ::PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hDialog, IDOK)));
    }
    void OnFolderChange() override { ++nFolderChanges; }
    BOOL OnFileNameOK() override
    {
        ++nFileOK;
        return FALSE;
    }

private:
    CString m_strTyped;
};

// Cancels a window of the thread; the system calls it as stdcall, which a
// lambda does not convert to on 32 bits.
BOOL CALLBACK CancelWindow(HWND hWnd, LPARAM)
{
    ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

// Ends any dialog of the thread that is still up after a while, so that a
// dialog that ignores the test cannot hang it.
void CALLBACK CancelStrayDialog(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), &CancelWindow, 0);
}

} // namespace

TEST(FileDialog, TheSystemsDialogReachesTheNotifications)
{
    CScratchFolder folder("dialog_files");
    const CString strFile = folder.Path("picked.lvd");
    WriteBytes(strFile, "x");

    // The system's dialog makes the folder it ends in the current one: the
    // tests after this one expect theirs back.
    char szCurrent[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, szCurrent);
    struct RestoreFolder {
        const char* psz;
        ~RestoreFolder() { ::SetCurrentDirectoryA(psz); }
    } restore{szCurrent};

    CTypingFileDialog dialog(folder.GetPath(), "picked.lvd");
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 10000, &CancelStrayDialog);
    const INT_PTR nResult = dialog.DoModal();
    ::KillTimer(nullptr, nTimer);

    EXPECT_EQ(IDOK, nResult);
    EXPECT_TRUE(dialog.bAttached);
    EXPECT_EQ(0, folder.GetPath().CompareNoCase(dialog.strFolderSeen));
    EXPECT_LE(1, dialog.nFolderChanges);
    EXPECT_EQ(1, dialog.nFileOK);
    EXPECT_EQ(0, strFile.CompareNoCase(dialog.GetPathName()));
    EXPECT_EQ(CString("picked.lvd"), dialog.GetFileName());
    // The wrapper lets go of the system's window when the dialog ends.
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}
