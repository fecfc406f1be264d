// The diagram document: what a new document holds and tells its listeners,
// the library list, the modified flag, templates, and a diagram of every
// class saved, opened and saved again. The saved file is also left in the
// working folder, with a manifest, for the Linux-side file reader.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DiagramDocTestSupport.h"
#include "DocumentTestSupport.h"
#include "document/CommandTypes.h"
#include "document/DiagramDoc.h"
#include "document/DiagramDocSettings.h"
#include "document/DiagramModel.h"
#include "document/NotifyCommand.h"
#include "framework/MultiDocTemplate.h"
#include "model/ModelTestSupport.h"
#include "common/StackEventSink.h"

namespace {

// Notes the code and, for the codes that carry text, the payload of each
// notification.
class CNotificationLog : public CStackEventSink {
public:
    void OnDiagramEvent(IDiagramModel*, CDiagramCommand* pCommand) override
    {
        const int nCode = pCommand->GetNotifyCode();
        std::string entry = std::to_string(nCode);
        if (pCommand->GetTypeID() == CMDTYPE_NOTIFY && (nCode == 8 || nCode == 9))
            entry += std::string(" ") + static_cast<LPCSTR>(static_cast<CNotifyCommand*>(pCommand)->GetPayload());
        m_entries.push_back(entry);
    }
    std::vector<std::string> m_entries;
};

std::vector<std::string> LibraryNames(CDiagramDoc& doc)
{
    std::vector<std::string> names;
    for (int i = 0; i < doc.GetLibraryCount(); ++i)
        names.push_back(static_cast<LPCSTR>(doc.GetLibrary(i)));
    return names;
}

std::vector<BYTE> SavedPayload(LPCSTR lpszPath)
{
    std::vector<BYTE> contents;
    EXPECT_TRUE(ReadStream(lpszPath, L"Contents", &contents)) << lpszPath;
    return PayloadOf(contents);
}

// The bytes the payload ends with: the marker, the user name and the library
// list, each as the archive writes it.
std::vector<BYTE> TrailerOf(LPCSTR lpszUserName, const std::vector<std::string>& libraries)
{
    std::vector<BYTE> bytes = {0xFF, 0xFF, 0, 0};
    auto text = [&](const std::string& s) {
        bytes.push_back(static_cast<BYTE>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    };
    text(lpszUserName);
    const DWORD nCount = static_cast<DWORD>(libraries.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(nCount >> (8 * i)));
    for (const std::string& name : libraries)
        text(name);
    return bytes;
}

bool EndsWith(const std::vector<BYTE>& bytes, const std::vector<BYTE>& tail)
{
    return bytes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), bytes.end() - tail.size());
}

} // namespace

TEST_F(DiagramDocTest, ANewDocumentTellsItsListenersAndListsTheDefaultLibraries)
{
    CDiagramDoc doc;
    CNotificationLog log;
    doc.GetDiagram()->Advise(&log);
    doc.SetTitle("Diagram1");
    log.m_entries.clear();
    ASSERT_TRUE(doc.OnNewDocument());
    doc.GetDiagram()->Unadvise(&log);

    // Resetting the diagram tells of the reset first (5).
    const std::vector<std::string> expected = {
        "5", "7", "8 Diagram1", "9 Backgrounds.lvl", "9 Arrows and Connectors.lvl", "9 Block Diagram Symbols.lvl"};
    EXPECT_EQ(expected, log.m_entries);
    EXPECT_EQ(std::vector<std::string>({"Backgrounds.lvl", "Arrows and Connectors.lvl", "Block Diagram Symbols.lvl"}),
              LibraryNames(doc));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_STREQ("Ann Author", doc.GetUserName());
    ASSERT_NE(nullptr, doc.GetSummaryInfo());
    EXPECT_STREQ("Tuesday, March 05, 2024, 14:07:09", doc.GetSummaryInfo()->GetCreatedText());
}

TEST_F(DiagramDocTest, LibraryNoticesKeepOneEntryPerNameAndMarkOnlyChanges)
{
    CDiagramDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetModifiedFlag(FALSE);

    SendLibraryNotice(doc, NOTIFY_LIBRARY_CLOSED, "C:\\Libraries\\Unknown.lvl");
    EXPECT_FALSE(doc.IsModified());
    SendLibraryNotice(doc, NOTIFY_LIBRARY_OPENED, "C:\\Libraries\\Pumps.lvl");
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(FALSE);
    SendLibraryNotice(doc, NOTIFY_LIBRARY_OPENED, "D:/elsewhere/Pumps.lvl");
    EXPECT_FALSE(doc.IsModified());
    // Names differ in letter case: a second entry.
    SendLibraryNotice(doc, NOTIFY_LIBRARY_OPENED, "pumps.lvl");
    EXPECT_EQ(5, doc.GetLibraryCount());
    doc.SetModifiedFlag(FALSE);
    SendLibraryNotice(doc, NOTIFY_LIBRARY_CLOSED, "C:\\Backgrounds.lvl");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(
        std::vector<std::string>({"Arrows and Connectors.lvl", "Block Diagram Symbols.lvl", "Pumps.lvl", "pumps.lvl"}),
        LibraryNames(doc));
    // Other notices, and notices without a path, change nothing.
    doc.SetModifiedFlag(FALSE);
    SendLibraryNotice(doc, NOTIFY_OPEN_LIBRARY, "Other.lvl");
    SendLibraryNotice(doc, NOTIFY_LIBRARY_OPENED, nullptr);
    EXPECT_EQ(4, doc.GetLibraryCount());
    EXPECT_FALSE(doc.IsModified());
}

// A command that changes nothing the diagram counts as a change still
// changes the document: execution, undo and redo each mark it.
TEST_F(DiagramDocTest, EveryExecutedUndoneOrRedoneCommandMarksTheDocument)
{
    CDiagramDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CDiagramModel* pDiagram = doc.GetDiagram();
    std::vector<std::string> log;

    doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(pDiagram->ExecuteCommand(new CLoggingCommand(pDiagram, &log, "a")));
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(FALSE);
    ASSERT_NE(nullptr, pDiagram->Undo());
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(FALSE);
    ASSERT_NE(nullptr, pDiagram->Redo());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(std::vector<std::string>({"a+", "a-", "a+"}), log);

    // Nothing to redo, and a command that fails: no change.
    doc.SetModifiedFlag(FALSE);
    EXPECT_EQ(nullptr, pDiagram->Redo());
    CLoggingCommand failing(pDiagram, &log, "f");
    failing.m_bSucceeds = FALSE;
    EXPECT_FALSE(pDiagram->ExecuteCommand(&failing));
    EXPECT_FALSE(doc.IsModified());

    // A change that sets only the diagram's flag shows too.
    pDiagram->SetChangedFlag(1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DiagramDocTest, ADiagramOfEveryClassSavesOpensAndSavesTheSamePayload)
{
    CDiagramDoc first;
    ASSERT_TRUE(first.OnNewDocument());
    // Taken in from an archive, the diagram holds what a file gives back (a
    // new ruler's 0-point line reads back as 1 point).
    const std::vector<BYTE> archive = EveryClassArchive();
    RestartProcessState();
    LoadFromBytes(archive, [&](CArchive& ar) { first.GetDiagram()->Serialize(ar); });
    SendLibraryNotice(first, NOTIFY_LIBRARY_OPENED, "C:\\Libraries\\Pumps and Valves.lvl");
    ASSERT_TRUE(first.OnSaveDocument("every_class.lvd"));
    EXPECT_FALSE(first.IsModified());
    EXPECT_EQ(0, m_boxes.GetCount());

    // Another user opens and saves it: the name in the file stays.
    CDiagramDocSettings::SetUserName("Bob Builder");
    CDiagramDoc second;
    CNotificationLog log;
    second.GetDiagram()->Advise(&log);
    RestartProcessState();
    ASSERT_TRUE(second.OnOpenDocument("every_class.lvd"));
    second.GetDiagram()->Unadvise(&log);
    EXPECT_FALSE(second.IsModified());
    EXPECT_STREQ("Ann Author", second.GetUserName());
    const std::vector<std::string> libraries = {"Backgrounds.lvl", "Arrows and Connectors.lvl",
                                                "Block Diagram Symbols.lvl", "Pumps and Valves.lvl"};
    EXPECT_EQ(libraries, LibraryNames(second));
    // The diagram read (3), then the document opened (7) and its libraries
    // asked for (9).
    ASSERT_GE(log.m_entries.size(), 6u);
    EXPECT_EQ(std::vector<std::string>({"3", "7", "9 Backgrounds.lvl", "9 Arrows and Connectors.lvl",
                                        "9 Block Diagram Symbols.lvl", "9 Pumps and Valves.lvl"}),
              std::vector<std::string>(log.m_entries.end() - 6, log.m_entries.end()));
    EXPECT_EQ(ComponentClassNames(first.GetDiagram()), ComponentClassNames(second.GetDiagram()));
    ASSERT_TRUE(second.OnSaveDocument("every_class_again.lvd"));

    const std::vector<BYTE> payload = SavedPayload("every_class.lvd");
    ASSERT_FALSE(payload.empty());
    EXPECT_EQ(payload, SavedPayload("every_class_again.lvd"));
    EXPECT_TRUE(EndsWith(payload, TrailerOf("Ann Author", libraries)));

    // Exactly the two streams, the summary stamped by both saves.
    const StreamList streams = ReadStreams("every_class_again.lvd");
    ASSERT_EQ(2u, streams.size());
    std::vector<std::wstring> names = {streams[0].first, streams[1].first};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::vector<std::wstring>({L"\005SummaryInformation", L"Contents"}), names);
    EXPECT_STREQ("2", second.GetSummaryInfo()->GetRevision());
    EXPECT_STREQ("ann", second.GetSummaryInfo()->GetLastAuthor());

    // What the Linux-side reader checks the file against: the user name,
    // the libraries and the classes of the components.
    FILE* pManifest = std::fopen("every_class.manifest", "w");
    ASSERT_NE(nullptr, pManifest);
    std::fprintf(pManifest, "user Ann Author\n");
    for (const std::string& name : libraries)
        std::fprintf(pManifest, "library %s\n", name.c_str());
    for (const std::string& name : ComponentClassNames(first.GetDiagram()))
        std::fprintf(pManifest, "class %s\n", name.c_str());
    std::fclose(pManifest);
}

TEST_F(DiagramDocTest, AnEmptyLibraryListIsACountOfZero)
{
    CDiagramDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CloseDefaultLibraries(doc);
    ASSERT_TRUE(doc.OnSaveDocument("no_libraries.lvd"));
    EXPECT_TRUE(EndsWith(SavedPayload("no_libraries.lvd"), TrailerOf("Ann Author", {})));
    CDiagramDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument("no_libraries.lvd"));
    EXPECT_EQ(0, opened.GetLibraryCount());
}

TEST_F(DiagramDocTest, ATemplateOpensAsANewUntitledDiagram)
{
    CMultiDocTemplate docTemplate(0, RUNTIME_CLASS(CDiagramDoc), nullptr, nullptr);
    {
        CDiagramDoc source;
        ASSERT_TRUE(source.OnNewDocument());
        AddRectangle(source.GetDiagram(), RECT{10, 10, 50, 50});
        ASSERT_TRUE(source.OnSaveDocument("basic.lvt"));
        ASSERT_TRUE(source.OnSaveDocument("basic.LVT"));
    }

    CDiagramDoc* pDoc = new CDiagramDoc;
    pDoc->m_bAutoDelete = FALSE;
    docTemplate.AddDocument(pDoc);
    ASSERT_TRUE(pDoc->OnOpenDocument("basic.lvt"));
    pDoc->SetPathName("basic.lvt");
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_STREQ("Untitled", pDoc->GetTitle());
    EXPECT_EQ(1u, docTemplate.m_nUntitledCount);
    EXPECT_EQ(1, pDoc->GetDiagram()->GetChildCount());

    // The extension in capitals is an ordinary diagram's.
    CDiagramDoc* pPlain = new CDiagramDoc;
    pPlain->m_bAutoDelete = FALSE;
    docTemplate.AddDocument(pPlain);
    ASSERT_TRUE(pPlain->OnOpenDocument("basic.LVT"));
    pPlain->SetPathName("basic.LVT", FALSE);
    EXPECT_FALSE(pPlain->GetPathName().IsEmpty());
    EXPECT_EQ(1u, docTemplate.m_nUntitledCount);
    delete pPlain;
    delete pDoc;
}
