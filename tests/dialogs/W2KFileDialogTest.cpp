// The Open/Save dialog run for real by the system, driven from a timer on
// its page as a user would drive it: names typed into the file-name edit,
// the own Open/Save button and the system's OK, the places, Escape. The
// replace question is answered through the message-box seam.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/DiagramsFolder.h"
#include "dialogs/PicturePreview.h"
#include "dialogs/W2KFileDialog.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/Rect.h"
#include "resources/resource.h"

namespace {

const char kFilter[] = "Diagrams (*.lvd)|*.lvd|All Files (*.*)|*.*||";
const UINT_PTR kScriptTimer = 0x5150;

// The test's working folder as it was at the start: the system's dialog
// moves the current folder to where the user went.
CString FullPath(LPCSTR lpszName)
{
    // The lambda runs once, at the first call, so that call has to come before a dialog has moved
    // the current folder. The fixture's folder member makes it while the test is being
    // constructed, ahead of its DoModal.
    static const CString strStart = [] {
        char szStart[MAX_PATH];
        ::GetCurrentDirectoryA(MAX_PATH, szStart);
        return CString(szStart);
    }();
    return strStart + "\\" + lpszName;
}

void WriteFile(const CString& strPath, const char* pszText)
{
    HANDLE h = ::CreateFileA(strPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD dw = 0;
    ::WriteFile(h, pszText, lstrlenA(pszText), &dw, nullptr);
    ::CloseHandle(h);
}

// A folder tree of its own for each test, removed afterwards.
class CTestFolder {
public:
    explicit CTestFolder(LPCSTR lpszName) : m_strPath(FullPath(lpszName)) { ::CreateDirectoryA(m_strPath, nullptr); }
    ~CTestFolder() { Remove(m_strPath); }
    CString Path(LPCSTR lpszName) const { return m_strPath + "\\" + lpszName; }
    const CString& GetPath() const { return m_strPath; }

private:
    // Empties the folder before removing it, going down into subfolders first, because
    // RemoveDirectory takes only an empty folder. The search handle is closed before that call,
    // since an open search would still hold the folder.
    static void Remove(const CString& strFolder)
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = ::FindFirstFileA(strFolder + "\\*", &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const CString strName = fd.cFileName;
                // The search also returns the folder itself and its parent; following them would
                // recurse without end or delete outside the test's tree.
                if (strName == "." || strName == "..")
                    continue;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(strFolder + "\\" + strName);
                else
                    ::DeleteFileA(strFolder + "\\" + strName);
            } while (::FindNextFileA(h, &fd));
            ::FindClose(h);
        }
        ::RemoveDirectoryA(strFolder);
    }
    CString m_strPath;
};

// The dialog with a script: each step runs on a tick of a timer on the
// page, once the system dialog is up. A dialog still open when the script
// has run out is cancelled, and the test fails.
class CScriptedFileDialog : public CW2KFileDialog {
public:
    using Step = std::function<void(CScriptedFileDialog&)>;

    CScriptedFileDialog(BOOL bOpen, CPicturePreview* pPreview = nullptr)
        : CW2KFileDialog(bOpen, "lvd", nullptr, OFN_HIDEREADONLY, kFilter, nullptr, pPreview)
    {}

    // To be filled before DoModal. The lambdas may refer to locals of the test, because the steps
    // run inside DoModal, while those locals are alive.
    std::vector<Step> m_steps;
    size_t m_nNext = 0;
    // A cancel from the script and the fallback cancel both end DoModal with IDCANCEL; this flag
    // tells them apart.
    bool m_bRanOut = false;

    // The page is a child window of the system's dialog, so the dialog's own controls and its OK
    // and Cancel commands are reached through the parent.
    HWND Dialog() const { return ::GetParent(m_hWnd); }
    HWND Control(int nID) const { return ::GetDlgItem(Dialog(), nID); }
    HWND NameEdit() const { return Control(1152); }
    void TypeName(LPCSTR lpszName) const { ::SetWindowTextA(NameEdit(), lpszName); }
    // BM_CLICK is sent, not posted: the button's handler, with any question it asks, has finished
    // when this returns. PressEnter posts its command instead, so its effect can be read only in a
    // later step.
    void ClickOwnButton() const
    {
        ::SendMessageA(::GetDlgItem(m_hWnd, IDC_FILE_OPEN_SAVE), BM_CLICK, 0, 0);
    }
    // Enter in the name: the system's own OK, which the own button does not see.
    void PressEnter() const { ::PostMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
    void ClickPlace(UINT nPlace)
    {
        CPlaceButton* pButton = GetPlaceButton(nPlace);
        ASSERT_NE(nullptr, pButton);
        CRect rc;
        pButton->GetClientRect(&rc);
        // The middle of the button in client coordinates, as mouse messages carry them. Press and
        // release are both sent, so the button has handled them when ClickPlace returns.
        const LPARAM lParam = MAKELPARAM(rc.Width() / 2, rc.Height() / 2);
        ::SendMessageA(pButton->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
        ::SendMessageA(pButton->m_hWnd, WM_LBUTTONUP, 0, lParam);
    }
    CString CurrentFolder() const { return GetFolderPath(); }
    CString TypedName() const
    {
        char sz[MAX_PATH] = {};
        ::GetWindowTextA(NameEdit(), sz, MAX_PATH);
        return CString(sz);
    }
    BOOL FocusInNameEdit() const { return ::GetFocus() == NameEdit(); }
    using CW2KFileDialog::GetPreviewRect;

protected:
    void OnInitDone() override
    {
        // The base class finishes its set-up first, so the first step finds the page complete. The
        // timer then repeats every 150 ms until the page window is destroyed.
        CW2KFileDialog::OnInitDone();
        ::SetTimer(m_hWnd, kScriptTimer, 150, nullptr);
    }
    // Runs at most one step per tick. Windows hands out WM_TIMER only when no posted message is
    // waiting, so what one step posted has been taken from the queue before the next step begins.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == kScriptTimer) {
            if (m_nNext < m_steps.size()) {
                // The index moves on before the step's body runs. If the step ends up in a nested
                // message loop, a further tick there starts the next step and not the same one
                // again.
                m_steps[m_nNext++](*this);
            } else if (!m_bRanOut) {
                // Set before the cancel is posted, so that ticks still arriving while the dialog
                // closes do not post a second one.
                m_bRanOut = true;
                ::PostMessageA(Dialog(), WM_COMMAND, IDCANCEL, 0);
            }
            return 0;
        }
        return CW2KFileDialog::WindowProc(message, wParam, lParam);
    }
};

struct W2KFileDialogTest : ::testing::Test {
    CTestFolder folder{"w2k folder \xE9t\xE9"};
    DiagramsFolderSource previousSource;
    // The source set in SetUp reads this at each call, so a step can change where the Diagrams
    // place leads while the dialog is open.
    CString strDiagrams;

    void SetUp() override
    {
        // The lambda holds a pointer to this fixture, so TearDown has to put the former source
        // back before the fixture is destroyed.
        previousSource = SetDiagramsFolderSource([this] { return strDiagrams; });
    }
    void TearDown() override { SetDiagramsFolderSource(previousSource); }

    // OPENFILENAME keeps only the pointer. The string passed must stay alive and unchanged until
    // DoModal returns, as the path held by a CTestFolder does; a temporary would leave it
    // dangling.
    static void StartIn(CScriptedFileDialog& dlg, const CString& strFolder) { dlg.m_ofn.lpstrInitialDir = strFolder; }
};

TEST_F(W2KFileDialogTest, SaveOverAnExistingFileAsksOnceOnTheFinalPath)
{
    WriteFile(folder.Path("Plan \xE9t\xE9 2.lvd"), "old");
    CScriptedFileDialog dlg(FALSE);
    StartIn(dlg, folder.GetPath());
    CMessageBoxRecorder boxes(IDNO);
    BOOL bOpenAfterNo = FALSE, bFocusAfterNo = FALSE;
    int nBoxesAfterNo = 0;
    dlg.m_steps = {
        // Typed without its extension: the question names the file that
        // would be replaced, with the extension the dialog adds.
        [](CScriptedFileDialog& d) { d.TypeName("Plan \xE9t\xE9 2"); },
        [](CScriptedFileDialog& d) { d.ClickOwnButton(); },
        [&](CScriptedFileDialog& d) {
            // What the No left behind is read before the second click, because that click adds a
            // box and may close the dialog.
            bOpenAfterNo = ::IsWindowVisible(d.Dialog());
            bFocusAfterNo = d.FocusInNameEdit();
            nBoxesAfterNo = boxes.GetCount();
            // Has to change before the click: ClickOwnButton returns only after the question has
            // been asked and answered.
            boxes.SetAnswer(IDYES);
            d.ClickOwnButton();
        },
    };
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(bOpenAfterNo);
    EXPECT_TRUE(bFocusAfterNo);
    EXPECT_EQ(1, nBoxesAfterNo);
    ASSERT_EQ(2, boxes.GetCount());
    const CString strFinal = folder.Path("Plan \xE9t\xE9 2.lvd");
    EXPECT_STREQ(strFinal + " already exists.\nDo you want to replace it?", boxes.GetLastText());
    EXPECT_EQ(UINT(MB_ICONEXCLAMATION | MB_YESNO), boxes.GetBoxes().back().nType & (MB_ICONMASK | MB_TYPEMASK));
    EXPECT_STREQ(strFinal, dlg.GetPathName());
}

TEST_F(W2KFileDialogTest, ALaterNameIsCheckedAfterTheOwnButtonPassedAnother)
{
    // The own button passes a folder's name (the dialog goes into it);
    // Enter on an existing file's name there must still ask.
    ::CreateDirectoryA(folder.Path("sub"), nullptr);
    WriteFile(folder.Path("sub\\old.lvd"), "old");
    CScriptedFileDialog dlg(FALSE);
    StartIn(dlg, folder.GetPath());
    CMessageBoxRecorder boxes(IDNO);
    CString strFolderAfterButton;
    dlg.m_steps = {
        [](CScriptedFileDialog& d) { d.TypeName("sub"); },
        [](CScriptedFileDialog& d) { d.ClickOwnButton(); },
        [&](CScriptedFileDialog& d) {
            // Read one tick after the click, when the dialog has gone into sub. The bare name
            // typed next then means sub\old.lvd, the file that exists.
            strFolderAfterButton = d.CurrentFolder();
            d.TypeName("old.lvd");
            d.PressEnter();
        },
        [](CScriptedFileDialog& d) { ::PostMessageA(d.Dialog(), WM_COMMAND, IDCANCEL, 0); },
    };
    // The recorder answers No to the question, so the dialog stays open after Enter and the last
    // step's cancel ends it. m_bRanOut must be false, or the fallback did the cancelling.
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_STREQ(folder.Path("sub"), strFolderAfterButton);
    ASSERT_EQ(1, boxes.GetCount());
    EXPECT_NE(-1, boxes.GetLastText().Find("old.lvd already exists."));
    EXPECT_FALSE(dlg.m_bRanOut);
}

TEST_F(W2KFileDialogTest, EmptyNameKeepsTheDialogOpenAndEscapeCancels)
{
    CScriptedFileDialog dlg(FALSE);
    StartIn(dlg, folder.GetPath());
    CMessageBoxRecorder boxes;
    BOOL bOpen = FALSE, bFocus = FALSE;
    dlg.m_steps = {
        [](CScriptedFileDialog& d) {
            d.TypeName("   ");
            d.ClickOwnButton();
        },
        // Enter on the same blank name, past the own button.
        [](CScriptedFileDialog& d) { d.PressEnter(); },
        [&](CScriptedFileDialog& d) {
            bOpen = ::IsWindowVisible(d.Dialog());
            bFocus = d.FocusInNameEdit();
            // Escape, as the system's dialog loop gets it.
            ::PostMessageA(d.NameEdit(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            ::PostMessageA(d.NameEdit(), WM_KEYUP, VK_ESCAPE, 0xC0010001);
        },
    };
    // Escape is posted to the edit so that the message loop takes it from the queue and turns it
    // into a cancel; a sent message would go straight to the edit and pass the loop by.
    EXPECT_EQ(IDCANCEL, dlg.DoModal()) << static_cast<LPCSTR>(dlg.GetPathName());
    EXPECT_TRUE(bOpen);
    EXPECT_TRUE(bFocus);
    EXPECT_EQ(0, boxes.GetCount());
    EXPECT_FALSE(dlg.m_bRanOut);
}

TEST_F(W2KFileDialogTest, PlacesGoToTheirFolderAndAMissingOneIsRefused)
{
    CTestFolder diagrams("w2k diagrams");
    CScriptedFileDialog dlg(FALSE);
    StartIn(dlg, folder.GetPath());
    CMessageBoxRecorder boxes;
    struct Seen {
        // The first two checks expect 0, so starting at 1 makes a step that never ran fail instead
        // of pass.
        UINT nPlaceAtStart = 1, nPlaceAfterMissing = 1, nPlaceAfterGood = 1;
        CString strFolderAfterMissing, strFolderAfterGood, strNameAfterMissing, strNameAfterGood;
        BOOL bOpenAfterMissing = FALSE;
    } seen;
    dlg.m_steps = {
        [&](CScriptedFileDialog& d) {
            // The starting folder is none of the places.
            seen.nPlaceAtStart = d.GetSelectedPlace();
            // A name to follow through the clicks: the refused place must leave it standing, the
            // good one must empty it.
            d.TypeName("My Diagrams");
            strDiagrams = folder.Path("not there");
            d.ClickPlace(ID_PLACE_DIAGRAMS);
        },
        [&](CScriptedFileDialog& d) {
            seen.bOpenAfterMissing = ::IsWindowVisible(d.Dialog());
            seen.strFolderAfterMissing = d.CurrentFolder();
            seen.strNameAfterMissing = d.TypedName();
            seen.nPlaceAfterMissing = d.GetSelectedPlace();
            strDiagrams = diagrams.GetPath();
            d.ClickPlace(ID_PLACE_DIAGRAMS);
        },
        [&](CScriptedFileDialog& d) {
            seen.strFolderAfterGood = d.CurrentFolder();
            seen.strNameAfterGood = d.TypedName();
            seen.nPlaceAfterGood = d.GetSelectedPlace();
            // Typed again because the move to the place emptied the edit. The dialog adds the
            // default extension, giving My Diagrams.lvd in the place's folder.
            d.TypeName("My Diagrams");
            d.ClickOwnButton();
        },
    };
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(0u, seen.nPlaceAtStart);
    EXPECT_TRUE(seen.bOpenAfterMissing);
    ASSERT_EQ(1, boxes.GetCount());
    EXPECT_NE(-1, boxes.GetLastText().Find(folder.Path("not there")));
    EXPECT_STREQ(folder.GetPath(), seen.strFolderAfterMissing);
    EXPECT_STREQ("My Diagrams", seen.strNameAfterMissing);
    EXPECT_EQ(0u, seen.nPlaceAfterMissing);
    EXPECT_STREQ(diagrams.GetPath(), seen.strFolderAfterGood);
    EXPECT_STREQ("", seen.strNameAfterGood) << "the key-up after the place's Enter empties the name";
    // The flag is static and so shared by all name edits; left set, it would carry over into the
    // next dialog.
    EXPECT_FALSE(CFileNameEdit::s_bClearOnKeyUp);
    EXPECT_EQ(UINT(ID_PLACE_DIAGRAMS), seen.nPlaceAfterGood);
    // Nothing was saved in the starting folder; the name went where the place is.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(folder.Path("not there")));
    EXPECT_STREQ(diagrams.Path("My Diagrams.lvd"), dlg.GetPathName());
}

TEST_F(W2KFileDialogTest, LayoutReplacesTheSystemButtonAndMakesRoomForThePreview)
{
    for (BOOL bPreview : {FALSE, TRUE}) {
        SCOPED_TRACE(bPreview);
        CPicturePreview preview;
        CScriptedFileDialog dlg(TRUE, bPreview ? &preview : nullptr);
        StartIn(dlg, folder.GetPath());
        struct Seen {
            BOOL bSystemOkHidden = FALSE, bOwnVisible = FALSE, bOwnDefault = FALSE, bCheckVisible = FALSE;
            BOOL bFocusInName = FALSE;
            CString strOwnText;
            int nListWidth = 0, nPlaces = 0, nNameLabelWidth = 0, nTypeLabelWidth = 0;
            std::vector<int> placeTops;
            CRect rcList, rcPreview;
        } seen;
        dlg.m_steps = {[&](CScriptedFileDialog& d) {
            seen.bFocusInName = d.FocusInNameEdit();
            seen.bSystemOkHidden = !::IsWindowVisible(d.Control(IDOK));
            HWND hOwn = ::GetDlgItem(d.m_hWnd, IDC_FILE_OPEN_SAVE);
            seen.bOwnVisible = ::IsWindowVisible(hOwn);
            // BS_TYPEMASK leaves only the kind of button; other style bits would make the
            // comparison fail.
            seen.bOwnDefault = (::GetWindowLongA(hOwn, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
            char sz[32] = {};
            ::GetWindowTextA(hOwn, sz, sizeof(sz));
            seen.strOwnText = sz;
            seen.bCheckVisible = ::IsWindowVisible(::GetDlgItem(d.m_hWnd, IDC_FILE_PREVIEW));
            ::GetWindowRect(d.Control(1120), &seen.rcList);
            ::MapWindowPoints(nullptr, d.m_hWnd, reinterpret_cast<LPPOINT>(&seen.rcList), 2);
            // The list's rectangle was just mapped from the screen to the page, so that both can
            // be compared in the page's coordinates.
            seen.rcPreview = d.GetPreviewRect();
            CRect rcLabel;
            ::GetWindowRect(d.Control(1090), &rcLabel);
            seen.nNameLabelWidth = rcLabel.Width();
            ::GetWindowRect(d.Control(1089), &rcLabel);
            seen.nTypeLabelWidth = rcLabel.Width();
            // Counts on the place ids being consecutive. An id without a button is skipped, and
            // the expected count of five catches a missing one.
            for (UINT nPlace = ID_PLACE_RECENT; nPlace <= ID_PLACE_NETWORK; ++nPlace) {
                if (CPlaceButton* p = d.GetPlaceButton(nPlace)) {
                    ++seen.nPlaces;
                    CRect rc;
                    p->GetWindowRect(&rc);
                    seen.placeTops.push_back(rc.top);
                }
            }
            ::PostMessageA(d.Dialog(), WM_COMMAND, IDCANCEL, 0);
        }};
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_TRUE(seen.bFocusInName);
        EXPECT_TRUE(seen.bSystemOkHidden);
        EXPECT_TRUE(seen.bOwnVisible);
        EXPECT_TRUE(seen.bOwnDefault);
        EXPECT_STREQ("&Open", seen.strOwnText);
        EXPECT_EQ(5, seen.nPlaces);
        EXPECT_EQ(60, seen.nNameLabelWidth);
        EXPECT_EQ(60, seen.nTypeLabelWidth);
        for (size_t i = 1; i < seen.placeTops.size(); ++i)
            EXPECT_LT(seen.placeTops[i - 1], seen.placeTops[i]);
        EXPECT_EQ(bPreview, seen.bCheckVisible);
        if (bPreview) {
            // With a preview the list is narrowed to exactly 250 pixels and the preview lies to
            // its right; without one the list stays wider than that.
            EXPECT_EQ(250, seen.rcList.Width());
            EXPECT_GT(seen.rcPreview.left, seen.rcList.right);
            EXPECT_GT(seen.rcPreview.Width(), 50);
        } else {
            EXPECT_GT(seen.rcList.Width(), 250);
        }
    }
}

// ---------------------------------------------------------------- preview

TEST(PicturePreview, FitRectShrinksOrScalesAndCentres)
{
    struct Case {
        BOOL bScale;
        int w, h, areaW, areaH;
        CRect expected;
    };
    // Centring halves the free space in whole numbers: 50x20 in 100x100 gives left (100-50)/2 = 25
    // and top (100-20)/2 = 40. 400x100 shrinks by four to 100x25, and its top is 75/2 = 37, not
    // 37.5. Scaling to fit doubles 50x20 to 100x40, with top 30.
    const Case cases[] = {
        {FALSE, 50, 20, 100, 100, CRect(25, 40, 75, 60)},    // small: as it is, centred
        {FALSE, 400, 100, 100, 100, CRect(0, 37, 100, 62)},  // wide: shrunk to the width
        {TRUE, 50, 20, 100, 100, CRect(0, 30, 100, 70)},     // scale to fit: grown
        {FALSE, 0, 20, 100, 100, CRect(0, 0, 0, 0)},         // no picture
    };
    for (const Case& c : cases) {
        CPicturePreview preview(c.bScale);
        EXPECT_EQ(c.expected, preview.GetFitRect(c.w, c.h, c.areaW, c.areaH)) << c.w << "x" << c.h;
    }
}

void WriteBmp(const CString& strPath, int cx, int cy)
{
    // A BMP row is padded to a multiple of four bytes. Eight pixels need 24 bytes and stay at 24;
    // five would need 15 and get 16.
    const DWORD cbRow = (static_cast<DWORD>(cx) * 3 + 3) & ~3u;
    BITMAPFILEHEADER bfh = {};
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = cx;
    bih.biHeight = cy;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bfh.bfType = 0x4D42;
    // At 24 bits there is no colour table, so the pixels follow the headers directly, at 14 + 40 =
    // 54. An 8x6 picture then makes a file of 54 + 24 * 6 = 198 bytes.
    bfh.bfOffBits = sizeof(bfh) + sizeof(bih);
    bfh.bfSize = bfh.bfOffBits + cbRow * cy;
    std::string bytes(reinterpret_cast<const char*>(&bfh), sizeof(bfh));
    bytes.append(reinterpret_cast<const char*>(&bih), sizeof(bih));
    bytes.append(cbRow * cy, '\x40');
    HANDLE h = ::CreateFileA(strPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD dw = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &dw, nullptr);
    ::CloseHandle(h);
}

// A decode left behind must have ended before the next preview starts.
void WaitForDecodes() { ::Sleep(300); }

TEST(PicturePreview, LoadsPicturesAndShowsNothingForWhatItCannotOrWillNotRead)
{
    CTestFolder folder("preview files");
    WriteBmp(folder.Path("small picture.bmp"), 8, 6);
    WriteFile(folder.Path("broken.bmp"), "BM not a picture at all");
    // Larger than a preview reads, whatever it holds.
    {
        HANDLE h = ::CreateFileA(folder.Path("huge.bmp"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        LARGE_INTEGER size;
        // One byte over the limit. Moving the end of the file sets its size without writing any
        // contents.
        size.QuadPart = CPicturePreview::kMaxFileBytes + 1;
        ::SetFilePointerEx(h, size, nullptr, FILE_BEGIN);
        ::SetEndOfFile(h);
        ::CloseHandle(h);
    }
    CPicturePreview preview;
    preview.LoadFile(folder.Path("small picture.bmp"));
    ASSERT_TRUE(preview.IsLoaded());
    EXPECT_EQ(8, preview.GetPicture().GetWidth());

    CMessageBoxRecorder boxes;
    for (const char* pszName : {"broken.bmp", "huge.bmp", "missing.bmp", ""}) {
        // A good picture is loaded first each time, so the bad one has to clear it; an already
        // empty preview would prove nothing.
        preview.LoadFile(folder.Path("small picture.bmp"));
        // The empty name is passed as it is, since Path would turn it into the folder plus a
        // backslash. The temporary path lives until LoadFile has returned.
        preview.LoadFile(*pszName ? static_cast<LPCSTR>(folder.Path(pszName)) : "");
        EXPECT_FALSE(preview.IsLoaded()) << pszName;
    }
    preview.LoadFile(folder.GetPath());
    EXPECT_FALSE(preview.IsLoaded());
    EXPECT_EQ(0, boxes.GetCount());

    // A decode that takes longer than allowed leaves the preview empty.
    preview.m_dwMaxDecodeMs = 0;
    preview.LoadFile(folder.Path("small picture.bmp"));
    EXPECT_FALSE(preview.IsLoaded());
    WaitForDecodes();
    // With the usual limit back, the same file must load again: a decode that was given up does
    // not block later ones.
    preview.m_dwMaxDecodeMs = CPicturePreview::kMaxDecodeMs;
    preview.LoadFile(folder.Path("small picture.bmp"));
    EXPECT_TRUE(preview.IsLoaded());
}

} // namespace
