// Documents: the new, save, close and open cycle through a template and the
// file dialog, the question before a modified document goes, failures to
// open reported with the framework's texts, and the updates of the views.
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "framework/DocManager.h"
#include "framework/FileDialogRecorder.h"
#include "framework/FrameWnd.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "resources/resource.h"
#include "common/OwnedView.h"

namespace doctest {
// Supplies what DECLARE_DYNCREATE in the header declares. It has to stand inside the class's
// namespace and in one source file only, or the linker would find the definitions twice. The
// template creates its notes through this runtime class.
IMPLEMENT_DYNCREATE(CNoteDocument, COleDocument)
} // namespace doctest

using namespace doctest;

namespace {

// The parts are separated by line breaks, and the first is empty. The tests below see some of them
// again: the name in the title "Note1", the filter text in the dialog's filter, and the extension
// in "Note1.nte" and "*.nte".
const char szNoteStrings[] = "\nNote\nNote\nNotes (*.nte)\n.nte\nLorvane.Note\nLorvane Note";

// An application that keeps the paths its recent-file list is given.
class CRecordingApp : public CWinApp {
public:
    CRecordingApp() : CWinApp("DocumentTest") {}
    // Replaces the base's handling altogether, so the tests can see which paths were reported and
    // in which order.
    void AddToRecentFileList(LPCSTR lpszPathName) override { recent.push_back(lpszPathName); }
    std::vector<CString> recent;
};

// The test framework builds a new fixture for each test, so the folder, the template's list and
// its count of untitled documents start afresh every time.
class DocumentFixture : public testing::Test {
protected:
    DocumentFixture()
        : folder("doc_files"), pTemplate(new CListDocTemplate(szNoteStrings, RUNTIME_CLASS(CNoteDocument)))
    {
        // The fixture does not delete the template after this, as it now belongs to the
        // application's document manager.
        app.AddDocTemplate(pTemplate);
    }

    // A null path takes the template's branch for new documents, and AddDocument puts the new note
    // at the end of the list, where it is fetched from. This relies on the creation having
    // succeeded. The cast holds because the template was given CNoteDocument's class. The note
    // stays in the list until it is closed or deleted.
    CNoteDocument* NewNote()
    {
        pTemplate->OpenDocumentFile(nullptr);
        return static_cast<CNoteDocument*>(pTemplate->documents.back());
    }

    // Members are destroyed in reverse order, so the folder is emptied after the application has
    // gone.
    CScratchFolder folder;
    CRecordingApp app;
    CListDocTemplate* pTemplate; // the application's document manager's
};

// A view that counts the updates it is told of.
class CCountingView : public COwnedView {
public:
    void OnUpdate(CView* pSender, LPARAM lHint, CObject*) override
    {
        // Both lists grow together: the same index in each belongs to the same update.
        senders.push_back(pSender);
        hints.push_back(lHint);
    }
    std::vector<CView*> senders;
    std::vector<LPARAM> hints;
};

} // namespace

TEST_F(DocumentFixture, NewSaveCloseAndOpenAgain)
{
    CMessageBoxRecorder boxes(IDOK);
    CFileDialogRecorder dialogs;

    CNoteDocument* pNote = NewNote();
    EXPECT_EQ(CString("Note1"), pNote->GetTitle());
    EXPECT_TRUE(pNote->GetPathName().IsEmpty());
    EXPECT_FALSE(pNote->IsModified());
    EXPECT_EQ(pTemplate, pNote->GetDocTemplate());

    pNote->m_strText = "first words";
    pNote->m_nValue = 42;
    pNote->SetModifiedFlag();

    // Saving an untitled note asks for a name, proposing the title with the
    // template's extension.
    const CString strPath = folder.Path("first.nte");
    // The answer must be waiting before the command runs, because OnFileSave asks for the name
    // before it returns.
    dialogs.QueueFile(strPath);
    pNote->OnFileSave();
    ASSERT_EQ(1, dialogs.GetCount());
    const CFileDialogRecorder::Dialog& dialog = dialogs.GetDialogs()[0];
    EXPECT_FALSE(dialog.bOpenFileDialog);
    EXPECT_EQ(CString("Save As"), dialog.strTitle);
    EXPECT_EQ(CString("Note1.nte"), dialog.strInitialFile);
    EXPECT_EQ(CString("nte"), dialog.strDefExt);
    EXPECT_NE(0u, dialog.Flags & OFN_OVERWRITEPROMPT);
    // Pairs of a text and its pattern: the template's own files first, then all files.
    EXPECT_EQ((std::vector<CString>{"Notes (*.nte)", "*.nte", "All Files (*.*)", "*.*"}), dialog.filter);

    // 21 bytes: 5 for the magic with its length, 1 for the text's length, 11 characters and 4 for
    // the number.
    EXPECT_EQ(NoteBytes("first words", 42), ReadBytes(strPath));
    EXPECT_EQ(strPath, pNote->GetPathName());
    char szTitle[MAX_PATH];
    // Whether a file title shows its extension depends on the user's shell settings, so the
    // expected title is asked for rather than written out.
    ASSERT_EQ(0u, AfxGetFileTitle(strPath, szTitle, MAX_PATH));
    EXPECT_EQ(CString(szTitle), pNote->GetTitle());
    EXPECT_FALSE(pNote->IsModified());
    EXPECT_EQ(std::vector<CString>{strPath}, app.recent);
    EXPECT_EQ(0, boxes.GetCount());

    // Saving again, as the Save command, goes to the same file without
    // asking.
    pNote->m_nValue = 43;
    pNote->SetModifiedFlag();
    // Sent by command id, the way a menu item reaches the document. TRUE means that the document
    // handled it.
    EXPECT_TRUE(pNote->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(1, dialogs.GetCount());
    EXPECT_EQ(NoteBytes("first words", 43), ReadBytes(strPath));
    EXPECT_EQ((std::vector<std::string>{"first.nte"}), folder.Names());

    // An unmodified note closes without a question and leaves the list.
    EXPECT_TRUE(pNote->OnCmdMsg(ID_FILE_CLOSE, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(0, boxes.GetCount());
    // The closed note has left the template's list, and pNote must not be used from here on.
    EXPECT_EQ(0, app.m_pDocManager->GetOpenDocumentCount());

    // Goes through the document manager, which has to find the template from the path. The only
    // one registered makes CNoteDocument, so the cast holds.
    CNoteDocument* pOpened = static_cast<CNoteDocument*>(app.m_pDocManager->OpenDocumentFile(strPath));
    ASSERT_NE(nullptr, pOpened);
    EXPECT_EQ(CString("first words"), pOpened->m_strText);
    // 43 is the value of the second save; 42 would mean that the Save command had not rewritten
    // the file.
    EXPECT_EQ(43, pOpened->m_nValue);
    EXPECT_EQ(1, pOpened->nDeleteContents); // emptied before it was read
    EXPECT_FALSE(pOpened->IsModified());
    EXPECT_EQ(strPath, pOpened->GetPathName());
    EXPECT_EQ(0, boxes.GetCount());
}

TEST_F(DocumentFixture, SaveModifiedAnswers)
{
    struct Case {
        const char* name;
        bool bModified;
        bool bHasPath;
        int nAnswer;      // the message box
        bool bChooseFile; // the Save As dialog, when it comes
        BOOL bExpected;   // what SaveModified answers
        bool bWritten;    // the file holds the new value
        bool bStillModified;
    };
    const Case cases[] = {
        {"unmodified", false, true, IDYES, false, TRUE, false, false},
        {"yes saves", true, true, IDYES, false, TRUE, true, false},
        {"yes, untitled, named", true, false, IDYES, true, TRUE, true, false},
        {"yes, untitled, dialog cancelled", true, false, IDYES, false, FALSE, false, true},
        {"no goes on without saving", true, true, IDNO, false, TRUE, false, true},
        {"cancel stops", true, true, IDCANCEL, false, FALSE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString strPath = folder.Path("answers.nte");
        // The file holds the number 1 and the document 2, under the same text, so the bytes tell
        // afterwards whether a save took place.
        WriteBytes(strPath, NoteBytes("old", 1));
        CNoteDocument* pNote = NewNote();
        pNote->m_strText = "old";
        pNote->m_nValue = 2;
        // Without a path the document is untitled, and a save has to go through the dialog. FALSE
        // keeps the path out of the recent-file list.
        if (c.bHasPath)
            pNote->SetPathName(strPath, FALSE);
        pNote->SetModifiedFlag(c.bModified);

        CMessageBoxRecorder boxes(c.nAnswer);
        CFileDialogRecorder dialogs;
        // With nothing queued the dialog counts as cancelled, which is how "dialog cancelled"
        // comes to fail.
        if (c.bChooseFile)
            dialogs.QueueFile(strPath);
        // Taken before the call, because saving an untitled note under a name changes its title.
        const CString strName = c.bHasPath ? strPath : pNote->GetTitle();
        EXPECT_EQ(c.bExpected, pNote->SaveModified());
        EXPECT_EQ(c.bModified ? 1 : 0, boxes.GetCount());
        if (c.bModified) {
            EXPECT_EQ("Save changes to " + strName + "?", boxes.GetLastText());
            // The low four bits of the type hold the choice of buttons; the mask drops the icon
            // and other flags.
            EXPECT_EQ(UINT(MB_YESNOCANCEL), boxes.GetBoxes()[0].nType & 0xF);
        }
        EXPECT_EQ(c.bWritten ? NoteBytes("old", 2) : NoteBytes("old", 1), ReadBytes(strPath));
        EXPECT_EQ(c.bStillModified, pNote->IsModified() != FALSE);
        // Deleting asks no question, even of a note that is still modified, and takes it off the
        // template's list before the next case.
        delete pNote;
    }
}

TEST_F(DocumentFixture, FailedOpenIsReportedAndLeavesAnEmptyDocument)
{
    struct Case {
        const char* name;
        std::string bytes; // none: the file does not exist
        bool bExists;
        const char* pszText; // the message, %1 standing for the path
    };
    // 29 bytes: 5 of magic, 1 of length, 19 characters and 4 of number. The cut at 9 keeps three
    // characters of the text, and the cut at 28 loses only the number's last byte.
    const std::string whole = NoteBytes("a note to cut short", 7);
    const Case cases[] = {
        {"missing file", "", false,
         "%1\nCannot find this file.\nPlease verify that the correct path and file name are given."},
        {"another kind of file", "\x04JUNKxxxxxxxx", true, "Unexpected file format."},
        {"cut in the text", whole.substr(0, 9), true, "Unexpected file format."},
        {"cut in the number", whole.substr(0, whole.size() - 1), true, "Unexpected file format."},
        {"hostile text length", std::string("\x04NOTE\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 12), true,
         "Unexpected file format."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString strPath = folder.Path("bad.nte");
        ::DeleteFileA(strPath);
        if (c.bExists)
            WriteBytes(strPath, c.bytes);
        CNoteDocument* pNote = NewNote();
        // Something for the failed open to clear, so that an empty text afterwards means
        // something.
        pNote->m_strText = "kept?";
        // Counted after NewNote, since making a new document may itself empty it; only calls from
        // the failed open are to be measured.
        const int nDeletesBefore = pNote->nDeleteContents;

        CMessageBoxRecorder boxes(IDOK);
        // Called on the document itself, because the template's OpenDocumentFile deletes a
        // document that fails to open, and its state is checked below.
        EXPECT_FALSE(pNote->OnOpenDocument(strPath));
        ASSERT_EQ(1, boxes.GetCount());
        CString strExpected(c.pszText);
        strExpected.Replace("%1", strPath);
        EXPECT_EQ(strExpected, boxes.GetLastText());
        EXPECT_TRUE(pNote->m_strText.IsEmpty());
        EXPECT_LT(nDeletesBefore, pNote->nDeleteContents);
        EXPECT_FALSE(pNote->IsModified());
        delete pNote;
    }
}

TEST_F(DocumentFixture, SavingAReadOnlyFileAsksForAnotherName)
{
    CMessageBoxRecorder boxes(IDOK);
    CFileDialogRecorder dialogs;
    const CString strLocked = folder.Path("locked.nte");
    WriteBytes(strLocked, NoteBytes("locked", 1));
    ::SetFileAttributesA(strLocked, FILE_ATTRIBUTE_READONLY);

    CNoteDocument* pNote = NewNote();
    // Only names the file and does not read it, so the note's number stays 0, as the bytes of the
    // other file show.
    pNote->SetPathName(strLocked, FALSE);
    pNote->m_strText = "changed";
    pNote->SetModifiedFlag();

    const CString strOther = folder.Path("other.nte");
    dialogs.QueueFile(strOther);
    EXPECT_TRUE(pNote->DoFileSave());
    EXPECT_EQ(1, dialogs.GetCount());
    // A document that has a path proposes that whole path, where an untitled one proposes its
    // title with the extension.
    EXPECT_EQ(strLocked, dialogs.GetDialogs()[0].strInitialFile);
    EXPECT_EQ(NoteBytes("locked", 1), ReadBytes(strLocked));
    EXPECT_EQ(NoteBytes("changed", 0), ReadBytes(strOther));
    EXPECT_EQ(strOther, pNote->GetPathName());
    EXPECT_EQ(0, boxes.GetCount());
}

TEST_F(DocumentFixture, SaveCopyAsKeepsTheDocumentsPath)
{
    CFileDialogRecorder dialogs;
    CNoteDocument* pNote = NewNote();
    const CString strPath = folder.Path("original.nte");
    pNote->SetPathName(strPath, FALSE);
    pNote->SetModifiedFlag();
    dialogs.QueueFile(folder.Path("copy.nte"));
    // The null path asks for a name, and FALSE keeps the document from taking that name over.
    EXPECT_TRUE(pNote->DoSave(nullptr, FALSE));
    EXPECT_EQ(CString("Save As"), dialogs.GetDialogs()[0].strTitle);
    EXPECT_EQ(strPath, pNote->GetPathName());
    // The original was never written, as the note was only given its path; the copy is the one
    // file that should exist.
    EXPECT_EQ((std::vector<std::string>{"copy.nte"}), folder.Names());
}

TEST_F(DocumentFixture, ViewsHearOfChangesExceptTheSender)
{
    CNoteDocument* pNote = NewNote();
    CCountingView first, second;
    pNote->AddView(&first);
    pNote->AddView(&second);
    // Hint 5 has the first view as its sender and reaches the second alone. Hint 6 has no sender
    // and reaches both, hence {6} and {5, 6}.
    pNote->UpdateAllViews(&first, 5);
    pNote->UpdateAllViews(nullptr, 6);
    EXPECT_EQ((std::vector<LPARAM>{6}), first.hints);
    EXPECT_EQ((std::vector<LPARAM>{5, 6}), second.hints);
    EXPECT_EQ(&first, second.senders[0]);
    // The views are local and the document outlives them, so it must let go of both before they
    // are destroyed.
    pNote->RemoveView(&first);
    pNote->RemoveView(&second);
}

TEST_F(DocumentFixture, OnlyTheLastWindowOfADocumentAsksToSave)
{
    // If the question came, this answer would stop the closing, so a TRUE below also shows that it
    // was not asked.
    CMessageBoxRecorder boxes(IDCANCEL);
    CNoteDocument* pNote = NewNote();
    pNote->SetModifiedFlag();

    // Frames delete themselves when their windows go, unless, like these,
    // they belong to someone else.
    struct COwnedFrame : CFrameWnd {
        void PostNcDestroy() override {}
    };
    COwnedFrame frame1, frame2;
    // STATIC is a window class of the system's own and needs no registration.
    ASSERT_TRUE(frame1.CreateEx(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(frame2.CreateEx(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    COwnedView view1, view2;
    // Each view is a child of its own frame, which is how the document can tell in which frame a
    // view is shown.
    ASSERT_TRUE(view1.CreateEx(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, frame1, nullptr));
    ASSERT_TRUE(view2.CreateEx(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, frame2, nullptr));
    pNote->AddView(&view1);
    pNote->AddView(&view2);

    // The second view, in another frame, would keep the document open, so nothing is lost and
    // nothing is asked.
    EXPECT_TRUE(pNote->CanCloseFrame(&frame1));
    EXPECT_EQ(0, boxes.GetCount());

    // With this view gone, frame1 holds the document's only remaining view, and closing it would
    // close the document.
    pNote->RemoveView(&view2);
    EXPECT_FALSE(pNote->CanCloseFrame(&frame1)); // the question was cancelled
    EXPECT_EQ(1, boxes.GetCount());
    pNote->RemoveView(&view1);
}
