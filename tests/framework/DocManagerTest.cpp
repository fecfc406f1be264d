// The document manager: the file dialog's filters from the templates, Open
// choosing the template by extension, a file already open coming forward
// instead of opening twice, New with one and with several templates, and
// saving and closing every document.
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "framework/DocManager.h"
#include "framework/FileDialogRecorder.h"
#include "framework/MessageBoxRecorder.h"
#include "resources/resource.h"

using namespace doctest;

namespace {

class DocManagerFixture : public testing::Test {
protected:
    DocManagerFixture()
        : folder("manager_files"),
          pNotes(new CListDocTemplate("\nNote\nNote\nNotes (*.nte)\n.nte\n\n", RUNTIME_CLASS(CNoteDocument))),
          pSketches(new CListDocTemplate("\nSketch\nSketch\nSketches\n.skt;.sk2\n\n", RUNTIME_CLASS(CNoteDocument))),
          pHidden(new CListDocTemplate("\nHidden\n\n\n\n\n", RUNTIME_CLASS(CNoteDocument)))
    {
        manager.AddDocTemplate(pNotes);
        manager.AddDocTemplate(pSketches);
        manager.AddDocTemplate(pHidden);
    }
    ~DocManagerFixture() override { AfxSetNewTypeHook(nullptr); }

    CString MakeNote(LPCSTR lpszName, LPCSTR lpszText)
    {
        const CString strPath = folder.Path(lpszName);
        WriteBytes(strPath, NoteBytes(lpszText, 1));
        return strPath;
    }

    CScratchFolder folder;
    CDocManager manager;
    CListDocTemplate* pNotes; // the manager's, as the two below
    CListDocTemplate* pSketches;
    CListDocTemplate* pHidden;
};

} // namespace

TEST_F(DocManagerFixture, FiltersComeFromTheTemplates)
{
    CFileDialogRecorder dialogs;
    CString strName = "proposed.nte";
    EXPECT_FALSE(manager.DoPromptFileName(strName, AFX_IDS_OPENFILE, OFN_FILEMUSTEXIST, TRUE, nullptr));
    EXPECT_FALSE(manager.DoPromptFileName(strName, AFX_IDS_SAVEFILE, 0, FALSE, pSketches));
    ASSERT_EQ(2, dialogs.GetCount());

    // Every template with a filter, in order, then all files; the first
    // template's entry chosen and its extension the default.
    const CFileDialogRecorder::Dialog& open = dialogs.GetDialogs()[0];
    EXPECT_TRUE(open.bOpenFileDialog);
    EXPECT_EQ(CString("Open"), open.strTitle);
    EXPECT_EQ(CString("proposed.nte"), open.strInitialFile);
    EXPECT_EQ((std::vector<CString>{"Notes (*.nte)", "*.nte", "Sketches", "*.skt;*.sk2", "All Files (*.*)", "*.*"}),
              open.filter);
    EXPECT_EQ(1u, open.nFilterIndex);
    EXPECT_EQ(CString("nte"), open.strDefExt);
    EXPECT_EQ(DWORD(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY), open.Flags & (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));

    // A given template alone.
    const CFileDialogRecorder::Dialog& save = dialogs.GetDialogs()[1];
    EXPECT_FALSE(save.bOpenFileDialog);
    EXPECT_EQ((std::vector<CString>{"Sketches", "*.skt;*.sk2", "All Files (*.*)", "*.*"}), save.filter);
    EXPECT_EQ(CString("skt"), save.strDefExt);
    EXPECT_NE(0u, save.Flags & OFN_OVERWRITEPROMPT);
    // A cancelled dialog leaves the name as it was proposed.
    EXPECT_EQ(CString("proposed.nte"), strName);
}

TEST_F(DocManagerFixture, OpenChoosesTheTemplateByExtension)
{
    struct Case {
        const char* pszName;
        CListDocTemplate* pExpected;
    };
    const Case cases[] = {
        {"a.nte", pNotes},
        {"b.SK2", pSketches},
        {"c.skt", pSketches},
        {"d.txt", pNotes}, // nobody's: the first that tries
    };
    CFileDialogRecorder dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const CString strPath = MakeNote(c.pszName, c.pszName);
        dialogs.QueueFile(strPath);
        manager.OnFileOpen();
        CListDocTemplate* pExpected = c.pExpected;
        ASSERT_FALSE(pExpected->opened.empty());
        EXPECT_EQ(strPath, pExpected->opened.back());
        EXPECT_EQ(CString(c.pszName), static_cast<CNoteDocument*>(pExpected->documents.back())->m_strText);
    }
    EXPECT_EQ(4, manager.GetOpenDocumentCount());

    // Cancelling the dialog opens nothing.
    manager.OnFileOpen();
    EXPECT_EQ(4, manager.GetOpenDocumentCount());
}

TEST_F(DocManagerFixture, AFileOpenAlreadyIsNotOpenedTwice)
{
    const CString strPath = MakeNote("Twice.nte", "once");
    CDocument* pFirst = manager.OpenDocumentFile(strPath);
    ASSERT_NE(nullptr, pFirst);

    // Other spellings of the same file: letter case, a relative path, a
    // path through "..", quotes from the shell.
    CString strUpper = strPath;
    strUpper.MakeUpper();
    const CString spellings[] = {strPath, strUpper, "manager_files\\twice.NTE",
                                 folder.Path("..\\manager_files\\Twice.nte"), "\"" + strPath + "\""};
    for (const CString& strSpelling : spellings) {
        SCOPED_TRACE(strSpelling.GetString());
        EXPECT_EQ(pFirst, manager.OpenDocumentFile(strSpelling));
    }
    EXPECT_EQ(1u, pNotes->opened.size());
    EXPECT_EQ(1, manager.GetOpenDocumentCount());

    // Another file of the same name elsewhere is another document.
    ::CreateDirectoryA(folder.Path("sub"), nullptr);
    const CString strOther = MakeNote("sub\\Twice.nte", "other");
    CDocument* pOther = manager.OpenDocumentFile(strOther);
    EXPECT_NE(nullptr, pOther);
    EXPECT_NE(pFirst, pOther);
    delete pOther;
    ::DeleteFileA(strOther);
}

TEST_F(DocManagerFixture, NewAsksWhichKindOnlyWhenThereAreSeveral)
{
    // The hidden template names no kind of new file and is not offered.
    std::vector<CDocTemplate*> offered;
    AfxSetNewTypeHook([&](const std::vector<CDocTemplate*>& templates) {
        offered = templates;
        return templates.back();
    });
    manager.OnFileNew();
    EXPECT_EQ((std::vector<CDocTemplate*>{pNotes, pSketches}), offered);
    ASSERT_EQ(1u, pSketches->documents.size());
    EXPECT_EQ(CString("Sketch1"), pSketches->documents[0]->GetTitle());
    manager.OnFileNew();
    EXPECT_EQ(CString("Sketch2"), pSketches->documents[1]->GetTitle());

    // Cancelled: nothing is made.
    AfxSetNewTypeHook([](const std::vector<CDocTemplate*>&) { return nullptr; });
    manager.OnFileNew();
    EXPECT_EQ(2, manager.GetOpenDocumentCount());

    // With one template there is nothing to ask.
    CDocManager single;
    CListDocTemplate* pOnly = new CListDocTemplate("\nPlan\nPlan\n\n\n\n", RUNTIME_CLASS(CNoteDocument));
    single.AddDocTemplate(pOnly);
    offered.clear();
    single.OnFileNew();
    EXPECT_TRUE(offered.empty());
    ASSERT_EQ(1u, pOnly->documents.size());
    EXPECT_EQ(CString("Plan1"), pOnly->documents[0]->GetTitle());
}

TEST_F(DocManagerFixture, SaveAllStopsAtCancelAndCloseAllEmpties)
{
    CDocument* pFirst = manager.OpenDocumentFile(MakeNote("one.nte", "1"));
    CDocument* pSecond = manager.OpenDocumentFile(MakeNote("two.skt", "2"));
    CDocument* pThird = manager.OpenDocumentFile(MakeNote("three.skt", "3"));
    ASSERT_TRUE(pFirst && pSecond && pThird);
    pFirst->SetModifiedFlag();
    pSecond->SetModifiedFlag();
    pThird->SetModifiedFlag();

    CMessageBoxRecorder boxes(IDYES);
    boxes.QueueAnswer(IDNO);
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(manager.SaveAllModified());
    // The third document was never asked about.
    EXPECT_EQ(2, boxes.GetCount());

    boxes.Clear();
    EXPECT_TRUE(manager.SaveAllModified()); // Yes to all three
    EXPECT_EQ(3, boxes.GetCount());
    EXPECT_FALSE(pThird->IsModified());

    manager.CloseAllDocuments(FALSE);
    EXPECT_EQ(0, manager.GetOpenDocumentCount());
}
