// Link and hyperlink symbols: following them, finding the linked document
// among the template's open ones, bringing its window forward or opening the
// file (through a template that records the request), paths and titles, and
// their archive layers.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ShapeTestSupport.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/View.h"
#include "shapes/HyperlinkSymbol.h"
#include "shapes/SymbolSnapPoint.h"
#include "common/OwnedView.h"

namespace {

// A document that counts how often its title is set.
class CTestDocument : public CDocument {
public:
    explicit CTestDocument(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }
    void SetTitle(LPCSTR lpszTitle) override
    {
        ++nTitleSets;
        CDocument::SetTitle(lpszTitle);
    }
    int nTitleSets = 0;
};

// The open documents are the test's; opening a file records the request
// and answers a new document titled after the file, or null when told to
// fail, instead of reading anything.
class CRecordingDocTemplate : public CDocTemplate {
public:
    POSITION GetFirstDocPosition() const override { return Position(0); }
    CDocument* GetNextDoc(POSITION& rPosition) const override
    {
        const size_t nIndex = reinterpret_cast<ULONG_PTR>(rPosition) - 1;
        rPosition = Position(nIndex + 1);
        return documents[nIndex].get();
    }
    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) override
    {
        opened.push_back(lpszPathName);
        visible.push_back(bMakeVisible);
        if (bFailToOpen)
            return nullptr;
        documents.emplace_back(new CTestDocument(""));
        documents.back()->SetPathName(lpszPathName);
        return documents.back().get();
    }
    CTestDocument* Add(LPCSTR lpszTitle)
    {
        documents.emplace_back(new CTestDocument(lpszTitle));
        return documents.back().get();
    }

    std::vector<std::unique_ptr<CTestDocument>> documents;
    std::vector<CString> opened;
    std::vector<BOOL> visible;
    bool bFailToOpen = false;

private:
    POSITION Position(size_t nIndex) const
    {
        return nIndex < documents.size() ? reinterpret_cast<POSITION>(static_cast<ULONG_PTR>(nIndex) + 1) : nullptr;
    }
};

// A child frame with one view inside it, under a common main window.
struct SDocumentWindow {
    HWND hFrame = nullptr;
    COwnedView view;
};

class LinkWindows : public testing::Test {
protected:
    void SetUp() override
    {
        m_hMain = ::CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                    nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_hMain);
    }
    void TearDown() override
    {
        m_windows.clear();
        ::DestroyWindow(m_hMain);
    }
    // A frame and view for the document, on top of the frames before it.
    SDocumentWindow& ShowIn(CDocument* pDocument)
    {
        m_windows.emplace_back(new SDocumentWindow);
        SDocumentWindow& window = *m_windows.back();
        window.hFrame = ::CreateWindowExA(0, "STATIC", "frame", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, m_hMain, nullptr,
                                          nullptr, nullptr);
        ::BringWindowToTop(window.hFrame);
        window.view.CreateEx(0, "STATIC", "view", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, 0, 100, 100, window.hFrame,
                             nullptr);
        pDocument->AddView(&window.view);
        return window;
    }
    HWND TopFrame() const { return ::GetWindow(m_hMain, GW_CHILD); }

    HWND m_hMain = nullptr;
    std::vector<std::unique_ptr<SDocumentWindow>> m_windows;
};

CString FileTitleOf(LPCSTR lpszPath)
{
    char szTitle[256];
    EXPECT_EQ(0u, AfxGetFileTitle(lpszPath, szTitle, sizeof szTitle));
    return szTitle;
}

// The archive bytes of a link symbol without values, labels, ports, default
// port or connections, behind the given class record and levels.
// A symbol port as the second object of an archive whose first is the link:
// a new class, then the port's own block.
std::vector<BYTE> DefaultPortObject()
{
    CSymbolSnapPoint* pPort = NewHeld<CSymbolSnapPoint>();
    CLinkSymbol* pPlaceholder = NewHeld<CLinkSymbol>();
    const std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(CLinkSymbol));
        ar.MapObject(pPlaceholder);
        ar.WriteObject(pPort);
    });
    pPlaceholder->Release();
    pPort->Release();
    const size_t nLinkClass = 9; // 0xFFFF, schema, name length, "c1c"
    return std::vector<BYTE>(bytes.begin() + nLinkClass, bytes.end());
}

std::vector<BYTE> BareSymbolLevels()
{
    std::vector<BYTE> bytes;
    AppendDword(bytes, 1); // link symbol schema word
    AppendDword(bytes, 1); // symbol schema word
    AppendDword(bytes, 0); // no labels
    AppendDword(bytes, 0); // no ports
    const std::vector<BYTE> port = DefaultPortObject();
    bytes.insert(bytes.end(), port.begin(), port.end()); // the default port
    AppendDword(bytes, 0);                               // no connections
    AppendBareComponentBlock(bytes, 0, RECT{0, 0, 0, 0});
    return bytes;
}

} // namespace

TEST(LinkSymbol, FollowingAPlainLinkDoesNothing)
{
    CLinkSymbol* pLink = NewHeld<CLinkSymbol>();
    EXPECT_FALSE(pLink->FollowLink());
    EXPECT_FALSE(pLink->OpenLink());
    pLink->Release();
}

TEST_F(LinkWindows, AnOpenDocumentComesForwardTheFirstInTheTemplatesOrder)
{
    CRecordingDocTemplate docTemplate;
    CTestDocument* pFirst = docTemplate.Add("Plan");
    CTestDocument* pOther = docTemplate.Add("Other");
    CTestDocument* pSecond = docTemplate.Add("Plan");
    SDocumentWindow& first = ShowIn(pFirst);
    ShowIn(pOther);
    SDocumentWindow& second = ShowIn(pSecond);
    ASSERT_EQ(second.hFrame, TopFrame());

    CHyperlinkSymbol* pLink = NewHeld<CHyperlinkSymbol>(&docTemplate);
    pLink->SetTitle("Plan");
    EXPECT_EQ(pFirst, pLink->FindOpenDocument());
    EXPECT_TRUE(pLink->FollowLink());
    EXPECT_EQ(first.hFrame, TopFrame());
    EXPECT_EQ(first.view.GetSafeHwnd(), ::GetFocus());
    EXPECT_TRUE(docTemplate.opened.empty());

    // Titles are compared byte for byte: another case finds nothing, and
    // the file is opened instead.
    pLink->SetTitle("plan");
    EXPECT_EQ(nullptr, pLink->FindOpenDocument());
    pLink->Release();
}

TEST_F(LinkWindows, AnOpenDocumentWithoutAViewIsNotFollowed)
{
    CRecordingDocTemplate docTemplate;
    docTemplate.Add("Plan");
    CHyperlinkSymbol* pLink = NewHeld<CHyperlinkSymbol>(&docTemplate);
    pLink->SetTitle("Plan");
    EXPECT_FALSE(pLink->OpenLink());
    EXPECT_TRUE(docTemplate.opened.empty());
    pLink->Release();
}

TEST(HyperlinkSymbol, ALinkWhoseDocumentIsClosedOpensTheFile)
{
    const char* pszPath = "C:\\diagrams\\site plan.lvd";
    const CString strFileTitle = FileTitleOf(pszPath);

    // With a title of its own, the new document takes that title.
    {
        CRecordingDocTemplate docTemplate;
        CHyperlinkSymbol* pLink = NewHeld<CHyperlinkSymbol>(&docTemplate);
        pLink->SetPath(pszPath);
        EXPECT_EQ(strFileTitle, pLink->GetTitle());
        pLink->SetTitle("Site");
        EXPECT_TRUE(pLink->FollowLink());
        ASSERT_EQ(1u, docTemplate.opened.size());
        EXPECT_EQ(CString(pszPath), docTemplate.opened[0]);
        EXPECT_TRUE(docTemplate.visible[0]);
        EXPECT_EQ(CString("Site"), docTemplate.documents.back()->GetTitle());
        // Now it is open: following it again brings it forward (here
        // without a view, so nothing happens) and opens nothing more.
        EXPECT_FALSE(pLink->FollowLink());
        EXPECT_EQ(1u, docTemplate.opened.size());
        pLink->Release();
    }
    // With an empty title it never finds an open document, even one without
    // a title, and takes the opened document's title.
    {
        CRecordingDocTemplate docTemplate;
        docTemplate.Add("");
        CHyperlinkSymbol* pLink = NewHeld<CHyperlinkSymbol>(&docTemplate);
        pLink->SetPath(pszPath);
        pLink->SetTitle("");
        EXPECT_EQ(nullptr, pLink->FindOpenDocument());
        EXPECT_TRUE(pLink->OpenLink());
        EXPECT_EQ(strFileTitle, pLink->GetTitle());
        EXPECT_EQ(1u, docTemplate.opened.size());
        pLink->Release();
    }
    // A file the template cannot open, or no template at all: 0, nothing more.
    {
        CRecordingDocTemplate docTemplate;
        docTemplate.bFailToOpen = true;
        CHyperlinkSymbol* pLink = NewHeld<CHyperlinkSymbol>(&docTemplate);
        pLink->SetPath(pszPath);
        EXPECT_FALSE(pLink->OpenLink());
        EXPECT_EQ(strFileTitle, pLink->GetTitle());
        pLink->SetDocTemplate(nullptr);
        EXPECT_FALSE(pLink->OpenLink());
        EXPECT_EQ(1u, docTemplate.opened.size());
        pLink->Release();
    }
}

TEST(HyperlinkSymbol, PathsAndTitlesFollowAnOpenDocument)
{
    CRecordingDocTemplate docTemplate;
    CTestDocument* pOpen = docTemplate.Add("Plan");
    CHyperlinkSymbol* pLink = NewHeld<CHyperlinkSymbol>(&docTemplate);
    EXPECT_EQ(&docTemplate, pLink->GetDocTemplate());

    // Naming the open document's title sets it on the document again.
    pLink->SetTitle("Plan");
    EXPECT_EQ(1, pOpen->nTitleSets);
    EXPECT_EQ(CString("Plan"), pOpen->GetTitle());

    // A new path renames the open document, and the link takes its title.
    const char* pszPath = "C:\\diagrams\\renamed.lvd";
    pLink->SetPath(pszPath);
    EXPECT_EQ(CString(pszPath), pOpen->GetPathName());
    EXPECT_EQ(FileTitleOf(pszPath), pOpen->GetTitle());
    EXPECT_EQ(pOpen->GetTitle(), pLink->GetTitle());
    EXPECT_EQ(CString(pszPath), pLink->GetPath());
    EXPECT_EQ(pOpen, pLink->FindOpenDocument());

    // A path whose file title does not fit leaves the title as it was.
    CHyperlinkSymbol* pAlone = NewHeld<CHyperlinkSymbol>();
    pAlone->SetTitle("Kept");
    const CString strLong = CString("C:\\") + CString('x', 300) + ".lvd";
    pAlone->SetPath(strLong);
    EXPECT_EQ(strLong, pAlone->GetPath());
    EXPECT_EQ(CString("Kept"), pAlone->GetTitle());
    pAlone->Release();
    pLink->Release();
}

TEST(HyperlinkSymbol, AClonedOrLoadedLinkHasNoTemplate)
{
    CRecordingDocTemplate docTemplate;
    CHyperlinkSymbol* pLink = NewHeld<CHyperlinkSymbol>(&docTemplate);
    pLink->SetPath("C:\\diagrams\\plan.lvd");
    pLink->SetTitle("Plan");

    // A clone is of the class but has no template, path or title.
    CHyperlinkSymbol* pClone = static_cast<CHyperlinkSymbol*>(pLink->Clone());
    pClone->AddRef();
    EXPECT_EQ(RUNTIME_CLASS(CHyperlinkSymbol), pClone->GetRuntimeClass());
    EXPECT_EQ(nullptr, pClone->GetDocTemplate());
    EXPECT_TRUE(pClone->GetPath().IsEmpty());
    EXPECT_TRUE(pClone->GetTitle().IsEmpty());
    EXPECT_FALSE(pClone->FollowLink());
    pClone->Release();

    // Loading keeps path and title, not the template.
    const std::vector<BYTE> bytes = StoreComponent(pLink);
    CHyperlinkSymbol* pLoaded = dynamic_cast<CHyperlinkSymbol*>(LoadComponent(bytes));
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(CString("C:\\diagrams\\plan.lvd"), pLoaded->GetPath());
    EXPECT_EQ(CString("Plan"), pLoaded->GetTitle());
    EXPECT_EQ(nullptr, pLoaded->GetDocTemplate());
    EXPECT_FALSE(pLoaded->FollowLink());
    EXPECT_EQ(bytes, StoreComponent(pLoaded));
    EXPECT_TRUE(docTemplate.opened.empty());
    pLoaded->Release();
    pLink->Release();
}

TEST(HyperlinkSymbol, ExactBytesOfBothLinkClassesAndDamagedCopies)
{
    std::vector<BYTE> link = {0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c', '1', 'c'};
    const std::vector<BYTE> levels = BareSymbolLevels();
    link.insert(link.end(), levels.begin(), levels.end());

    std::vector<BYTE> hyperlink = {0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c', '1', 'd'};
    AppendDword(hyperlink, 1); // hyperlink schema word
    hyperlink.insert(hyperlink.end(), {4, 'a', '.', 'l', 'v'});
    hyperlink.insert(hyperlink.end(), {2, 'A', '!'});
    hyperlink.insert(hyperlink.end(), levels.begin(), levels.end());

    for (const std::vector<BYTE>* pBytes : {&link, &hyperlink}) {
        CComponent* pLoaded = LoadComponent(*pBytes);
        ASSERT_NE(nullptr, pLoaded);
        EXPECT_EQ(*pBytes, StoreComponent(pLoaded));
        EXPECT_EQ(pBytes->size(), FirstCutThatLoads(*pBytes));
        pLoaded->Release();
    }
    CHyperlinkSymbol* pLoaded = dynamic_cast<CHyperlinkSymbol*>(LoadComponent(hyperlink));
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(CString("a.lv"), pLoaded->GetPath());
    EXPECT_EQ(CString("A!"), pLoaded->GetTitle());
    pLoaded->Release();
    EXPECT_EQ(RUNTIME_CLASS(CLinkSymbol), CRuntimeClass::FromName("c1c"));

    // Hostile string lengths: 16-bit and 32-bit lengths far beyond the bytes.
    const std::vector<std::vector<BYTE>> lengths = {
        {0xFF, 0xFD, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    for (const std::vector<BYTE>& length : lengths) {
        std::vector<BYTE> hostile(hyperlink.begin(), hyperlink.begin() + 13);
        hostile.insert(hostile.end(), length.begin(), length.end());
        hostile.insert(hostile.end(), hyperlink.begin() + 18, hyperlink.end());
        EXPECT_TRUE(LoadComponentFails(hostile));
    }
}
