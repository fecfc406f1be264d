// Objects of another program embedded in a diagram document: made through
// the tests' OLE server, drawn, opened in the server's window, stored as a
// storage of their own inside the diagram's compound file and read back;
// and documents whose embedded storages were tampered with.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DiagramDocTestSupport.h"
#include "common/TestOleServer.h"
#include "document/DiagramClientItem.h"
#include "document/DiagramDoc.h"
#include "document/DiagramModel.h"
#include "framework/Archive.h"
#include "framework/MemFile.h"
#include "model/DibCanvas.h"
#include "shapes/OleObjectComponent.h"

namespace {

// The middle of this rectangle, where the colours are read, is (70, 35).
const RECT kObjectRect = {20, 10, 120, 60};

// The first OLE object component of the diagram, or null.
COleObjectComponent* FirstOleObject(CDiagramModel* pDiagram)
{
    for (int i = 0; i < pDiagram->GetChildCount(); ++i)
        if (auto* p = dynamic_cast<COleObjectComponent*>(pDiagram->GetChild(i)))
            return p;
    return nullptr;
}

// The colour at the middle of the object's rectangle when the whole diagram
// is drawn.
COLORREF MiddleColor(CDiagramModel* pDiagram)
{
    CDibCanvas canvas(200, 100);
    pDiagram->Draw(canvas.DC());
    return canvas.Pixel((kObjectRect.left + kObjectRect.right) / 2, (kObjectRect.top + kObjectRect.bottom) / 2);
}

// Opens the diagram's storage for writing and runs the change on the
// object's sub-storage.
template <class FChange>
void ChangeEmbedding(LPCSTR lpszPath, FChange change)
{
    std::wstring path(lpszPath, lpszPath + std::strlen(lpszPath));
    LPSTORAGE lpRoot = nullptr;
    // The storage is opened exclusively, so the document that wrote the file must be done with it.
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(S_OK, ::StgOpenStorage(path.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                     &lpRoot));
    // The change gets the root storage, not the object's, so that it can also destroy or replace
    // the sub-storage. It has to release what it opens.
    change(lpRoot);
    lpRoot->Commit(STGC_DEFAULT);
    lpRoot->Release();
}

// STGM_CREATE replaces a stream of the same name, so nothing of longer old contents remains; empty
// bytes give a stream of length zero.
void PutStream(LPSTORAGE lpStorage, const wchar_t* pszName, const std::vector<BYTE>& bytes)
{
    LPSTREAM lpStream = nullptr;
    ASSERT_EQ(S_OK, lpStorage->CreateStream(pszName, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                            &lpStream));
    lpStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    lpStream->Release();
}

// Returns no bytes if the element cannot be opened as a stream. The stream is released before
// returning, which lets PutStream open the same name exclusively next.
std::vector<BYTE> GetStreamBytes(LPSTORAGE lpStorage, const wchar_t* pszName)
{
    std::vector<BYTE> bytes;
    LPSTREAM lpStream = nullptr;
    if (FAILED(lpStorage->OpenStream(pszName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &lpStream)))
        return bytes;
    STATSTG stat = {};
    lpStream->Stat(&stat, STATFLAG_NONAME);
    bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
    ULONG nRead = 0;
    lpStream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &nRead);
    lpStream->Release();
    bytes.resize(nRead);
    return bytes;
}

// Each test runs between its own OleInitialize and OleUninitialize. The server is registered after
// the first, since COM must be running on the thread for that, and the base fixture is torn down
// last.
class OleItemDocTest : public DiagramDocTest {
protected:
    void SetUp() override
    {
        DiagramDocTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        ASSERT_TRUE(RegisterTestOleServer());
    }
    void TearDown() override
    {
        ::OleUninitialize();
        DiagramDocTest::TearDown();
    }

    // A new document holding one object of the tests' server, saved.
    void SaveDocumentWithObject(LPCSTR lpszPath)
    {
        CDiagramDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        CloseDefaultLibraries(doc);
        auto* pComponent = new COleObjectComponent;
        // Component and item point at each other: the item gets the component as its owner, and
        // AttachItem gives the component the item. Both links and the place in the diagram are set
        // before CreateNewItem makes the server's object.
        auto* pItem = new CDiagramClientItem(&doc, pComponent);
        pComponent->AttachItem(pItem);
        doc.GetDiagram()->AppendChild(pComponent);
        ASSERT_TRUE(pItem->CreateNewItem(TestShapeClassId()));
        ASSERT_TRUE(pComponent->Create(kObjectRect));
        pComponent->UpdateBounds(nullptr, FALSE);
        ASSERT_TRUE(doc.OnSaveDocument(lpszPath));
    }
};

} // namespace

TEST_F(OleItemDocTest, TypeWordsComeFromTheShortTypeName)
{
    // The expected words show the rules: a space or dot ends the word, a leading digit and hyphens
    // are dropped, and an underscore stays.
    const std::pair<const char*, const char*> cases[] = {
        {"Paint.Picture 2", "Paint"}, {"Bitmap Image", "Bitmap"}, {"Package.1", "Package"},
        {"3D_Model", "D_Model"},     {"A--B", "AB"},              {"Chart.Object 2", "Chart"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.second, COleObjectComponent::MakeTypeWord(c.first)) << c.first;
}

// The object goes through its life in one document: made and saved, changed in the server's
// window, saved under a second name, closed and opened again. Both files are then read back, so a
// change that reached the earlier file, or missed the later one, would show.
TEST_F(OleItemDocTest, AnEmbeddedObjectIsDrawnOpenedStoredAsAStorageAndReadBack)
{
    CDiagramDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CloseDefaultLibraries(doc);
    auto* pComponent = new COleObjectComponent;
    auto* pItem = new CDiagramClientItem(&doc, pComponent);
    pComponent->AttachItem(pItem);
    doc.GetDiagram()->AppendChild(pComponent);
    ASSERT_TRUE(pItem->CreateNewItem(TestShapeClassId()));
    ASSERT_TRUE(pComponent->Create(kObjectRect));
    pComponent->UpdateBounds(nullptr, FALSE);
    CString strType;
    ASSERT_TRUE(pComponent->GetStringValue(340, &strType));
    EXPECT_STREQ("Test", strType);
    // TestShapeColor(n) is the colour expected after n changes, so the pixel tells which state of
    // the object was drawn.
    EXPECT_EQ(TestShapeColor(0), MiddleColor(doc.GetDiagram()));
    ASSERT_TRUE(doc.OnSaveDocument("ole_embedded.lvd"));

    // Opened in its own window, changed there: the diagram is modified and
    // shows the change at once.
    doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(pItem->DoVerb(OLEIVERB_OPEN, nullptr));
    HWND hServer = FindTestShapeWindow();
    ASSERT_NE(nullptr, hServer);
    EXPECT_TRUE(::IsWindowVisible(hServer));
    EXPECT_EQ(UINT(COleClientItem::openState), pItem->GetItemState());
    // Opening the window alone must not mark the document as modified; the flag may turn on only
    // with the change sent next.
    EXPECT_FALSE(doc.IsModified());
    ::SendMessageA(hServer, WM_APP, 0, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(TestShapeColor(1), MiddleColor(doc.GetDiagram()));
    pItem->Close();
    // Closing brings the item back to loaded: the window is gone, but the object stays and can
    // still be saved.
    EXPECT_EQ(nullptr, FindTestShapeWindow());
    EXPECT_EQ(UINT(COleClientItem::loadedState), pItem->GetItemState());
    ASSERT_TRUE(doc.OnSaveDocument("ole_changed.lvd"));

    // Closed by the user with its window's close button, it opens again on
    // the next verb.
    ASSERT_TRUE(pItem->DoVerb(OLEIVERB_OPEN, nullptr));
    ::SendMessageA(FindTestShapeWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    // Here the server closes without pItem->Close being called, and the item's state must still
    // fall back to loaded.
    EXPECT_EQ(nullptr, FindTestShapeWindow());
    EXPECT_EQ(UINT(COleClientItem::loadedState), pItem->GetItemState());
    ASSERT_TRUE(pItem->DoVerb(OLEIVERB_OPEN, nullptr));
    EXPECT_TRUE(::IsWindowVisible(FindTestShapeWindow()));
    EXPECT_EQ(UINT(COleClientItem::openState), pItem->GetItemState());
    pItem->Close();

    // The first file has the object as it was made, the second as changed.
    for (int nChanges : {0, 1}) {
        CDiagramDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(nChanges == 0 ? "ole_embedded.lvd" : "ole_changed.lvd"));
        COleObjectComponent* pRead = FirstOleObject(reopened.GetDiagram());
        ASSERT_NE(nullptr, pRead);
        ASSERT_NE(nullptr, pRead->GetItem());
        // The test does not link item and component itself here, as it did for the new object;
        // loading has to restore the link.
        EXPECT_EQ(pRead, pRead->GetItem()->GetOwner());
        EXPECT_NE(nullptr, pRead->GetItem()->m_lpObject);
        EXPECT_EQ(TestShapeColor(nChanges), MiddleColor(reopened.GetDiagram())) << nChanges;
        EXPECT_TRUE(EqualRect(&kObjectRect, &pRead->GetObjectRect()));
    }
}

TEST_F(OleItemDocTest, ACopiedComponentHasItsOwnObjectAndNoChangeNotice)
{
    CDiagramDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CloseDefaultLibraries(doc);
    auto* pComponent = new COleObjectComponent;
    auto* pItem = new CDiagramClientItem(&doc, pComponent);
    pComponent->AttachItem(pItem);
    doc.GetDiagram()->AppendChild(pComponent);
    ASSERT_TRUE(pItem->CreateNewItem(TestShapeClassId()));
    ASSERT_TRUE(pComponent->Create(kObjectRect));
    ASSERT_TRUE(doc.OnSaveDocument("ole_copied.lvd"));
    // The document is saved and unmodified at this point, which is what gives the same check after
    // Clone its meaning.
    ASSERT_FALSE(doc.IsModified());
    CComponent* pCopy = pComponent->Clone();
    pCopy->AddRef();
    auto* pOleCopy = dynamic_cast<COleObjectComponent*>(pCopy);
    ASSERT_NE(nullptr, pOleCopy);
    ASSERT_NE(nullptr, pOleCopy->GetItem());
    EXPECT_NE(pItem, pOleCopy->GetItem());
    EXPECT_NE(nullptr, pOleCopy->GetItem()->m_lpObject);
    // Items of one document need distinct numbers, since the number is what names an item's
    // sub-storage.
    EXPECT_NE(pItem->m_dwItemNumber, pOleCopy->GetItem()->m_dwItemNumber);
    EXPECT_EQ(pOleCopy, pOleCopy->GetItem()->GetOwner());
    EXPECT_FALSE(doc.IsModified());
    // Deleting the item clears the component's pointer to it.
    delete pOleCopy->GetItem();
    EXPECT_EQ(nullptr, pOleCopy->GetItem());
    pCopy->Release();
}

// One good file is made, and each mutation is applied to a fresh copy of its bytes. Refusing the
// file and loading it are both accepted; what is required is a single message on refusal, a
// working save on success and an end within five seconds.
TEST_F(OleItemDocTest, TamperedEmbeddingsOpenWithAMessageOrLoadAndDrawInBoundedTime)
{
    SaveDocumentWithObject("ole_source.lvd");
    // Taken before the listing below opens the file for writing, so each copy starts from the
    // bytes the document saved.
    const std::vector<BYTE> source = FileBytes("ole_source.lvd");
    std::vector<std::wstring> names;
    ChangeEmbedding("ole_source.lvd", [&](LPSTORAGE lpRoot) {
        LPSTORAGE lpSub = nullptr;
        ASSERT_EQ(S_OK, lpRoot->OpenStorage(L"Embedding 1", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                            &lpSub));
        LPENUMSTATSTG lpEnum = nullptr;
        ASSERT_EQ(S_OK, lpSub->EnumElements(0, nullptr, 0, &lpEnum));
        STATSTG stat;
        // Next hands over ownership of pwcsName, so the name is copied and then freed with
        // CoTaskMemFree.
        while (lpEnum->Next(1, &stat, nullptr) == S_OK) {
            names.push_back(stat.pwcsName);
            ::CoTaskMemFree(stat.pwcsName);
        }
        lpEnum->Release();
        lpSub->Release();
    });
    ASSERT_FALSE(names.empty());
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), std::wstring(L"ShapeData")));

    // Every stream of the object emptied, cut, filled with noise and made
    // huge; then the object's storage taken away and its class unknown.
    struct Mutation {
        std::string name;
        std::function<void(LPSTORAGE)> change;
    };
    std::vector<Mutation> mutations;
    for (const std::wstring& stream : names) {
        const std::string label(stream.begin(), stream.end());
        // Turns a change of one stream into a change of the root: the result opens the object's
        // sub-storage, runs f, commits and releases. Stream and f are captured by value because
        // the result is kept in mutations after this iteration has ended.
        auto onSub = [stream](std::function<void(LPSTORAGE, const std::wstring&)> f) {
            return [stream, f](LPSTORAGE lpRoot) {
                LPSTORAGE lpSub = nullptr;
                ASSERT_EQ(S_OK, lpRoot->OpenStorage(L"Embedding 1", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                                    nullptr, 0, &lpSub));
                f(lpSub, stream);
                lpSub->Commit(STGC_DEFAULT);
                lpSub->Release();
            };
        };
        mutations.push_back({label + " empty", onSub([](LPSTORAGE s, const std::wstring& n) {
                                 PutStream(s, n.c_str(), {});
                             })});
        mutations.push_back({label + " cut", onSub([](LPSTORAGE s, const std::wstring& n) {
                                 std::vector<BYTE> b = GetStreamBytes(s, n.c_str());
                                 b.resize(b.size() / 2);
                                 PutStream(s, n.c_str(), b);
                             })});
        mutations.push_back({label + " noise", onSub([](LPSTORAGE s, const std::wstring& n) {
                                 std::vector<BYTE> b = GetStreamBytes(s, n.c_str());
                                 // The length stays, and the values step down by 37 with
                                 // wrap-around at 256: 0xFF, 0xDA, 0xB5 and so on.
                                 for (size_t i = 0; i < b.size(); ++i)
                                     b[i] = static_cast<BYTE>(0xFF - i * 37);
                                 PutStream(s, n.c_str(), b);
                             })});
        mutations.push_back({label + " huge counts", onSub([](LPSTORAGE s, const std::wstring& n) {
                                 std::vector<BYTE> b = GetStreamBytes(s, n.c_str());
                                 // Padded to at least 64 bytes, then each little-endian 32-bit
                                 // word gets 0x7F as its top byte: a zero becomes 0x7F000000,
                                 // which is 2130706432. As a signed number it is still positive,
                                 // so a test for negative counts would not catch it.
                                 b.resize(std::max<size_t>(b.size(), 64));
                                 for (size_t i = 0; i + 4 <= b.size(); i += 4)
                                     b[i + 3] = 0x7F;
                                 PutStream(s, n.c_str(), b);
                             })});
    }
    mutations.push_back({"no embedding", [](LPSTORAGE lpRoot) { lpRoot->DestroyElement(L"Embedding 1"); }});
    mutations.push_back({"unknown class", [](LPSTORAGE lpRoot) {
                             LPSTORAGE lpSub = nullptr;
                             ASSERT_EQ(S_OK, lpRoot->OpenStorage(L"Embedding 1", nullptr,
                                                                 STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                                                 &lpSub));
                             const CLSID unknown = {0x12345678, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
                             ::WriteClassStg(lpSub, unknown);
                             lpSub->Commit(STGC_DEFAULT);
                             lpSub->Release();
                         }});
    mutations.push_back({"embedding is a stream", [](LPSTORAGE lpRoot) {
                             // Storages and streams share one set of names, so the old element
                             // goes first. Afterwards the name exists, but opening it as a storage
                             // fails.
                             lpRoot->DestroyElement(L"Embedding 1");
                             PutStream(lpRoot, L"Embedding 1", std::vector<BYTE>(100, 0x41));
                         }});

    for (const Mutation& m : mutations) {
        WriteFileBytes("ole_mutated.lvd", source);
        ChangeEmbedding("ole_mutated.lvd", m.change);
        // Counted before the open, so that a refused file can be held to exactly one message box.
        const int nBoxes = m_boxes.GetCount();
        // The time covers opening, drawing and saving, so a damaged count that is looped over
        // shows in whichever step uses it.
        const auto start = std::chrono::steady_clock::now();
        CDiagramDoc doc;
        const BOOL bOpened = doc.OnOpenDocument("ole_mutated.lvd");
        if (bOpened) {
            // The colour is not checked, as a damaged object may draw differently; the drawing
            // itself must come to an end.
            MiddleColor(doc.GetDiagram());
            // The object that did load can be saved again.
            EXPECT_TRUE(doc.OnSaveDocument("ole_mutated_saved.lvd")) << m.name;
        } else {
            EXPECT_EQ(nBoxes + 1, m_boxes.GetCount()) << m.name;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 5.0) << m.name;
    }
}

// The pasted copy is changed and the source left alone, and the saved file must then hold both
// states. If the two were stored in one place, the reopened diagram would show the same colour
// twice.
TEST_F(OleItemDocTest, AnObjectPastedIntoItsOwnDocumentIsStoredApartFromItsSource)
{
    CDiagramDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CloseDefaultLibraries(doc);
    auto* pComponent = new COleObjectComponent;
    auto* pItem = new CDiagramClientItem(&doc, pComponent);
    pComponent->AttachItem(pItem);
    doc.GetDiagram()->AppendChild(pComponent);
    ASSERT_TRUE(pItem->CreateNewItem(TestShapeClassId()));
    ASSERT_TRUE(pComponent->Create(kObjectRect));
    pComponent->UpdateBounds(nullptr, FALSE);

    // Written as the clipboard does (no root storage: the bytes inline) and
    // read back into the same document.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The archive carries the document the item belongs to; it is set on the loading archive
        // too, so that the object read back joins the same document.
        ar.m_pDocument = &doc;
        ar.WriteObject(pComponent);
        ar.Close();
    }
    file.SeekToBegin();
    COleObjectComponent* pPasted = nullptr;
    {
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = &doc;
        pPasted = static_cast<COleObjectComponent*>(ar.ReadObject(RUNTIME_CLASS(COleObjectComponent)));
        // The test's own reference keeps the component until the diagram has it. It is given back
        // after AppendChild, and the diagram holds the component for the calls that follow.
        if (pPasted != nullptr)
            pPasted->AddRef();
        ar.Close();
    }
    ASSERT_NE(nullptr, pPasted);
    ASSERT_NE(nullptr, pPasted->GetItem());
    EXPECT_NE(pItem->m_dwItemNumber, pPasted->GetItem()->m_dwItemNumber);
    // Moved down by its own height of 50, the pasted object covers (20, 60) to (120, 110), right
    // below the source, so both can be seen.
    pPasted->Translate(0, 50);
    pPasted->UpdateBounds(nullptr, FALSE);
    doc.GetDiagram()->AppendChild(pPasted);
    pPasted->Release();
    // The pasted object is changed; the source is not.
    ASSERT_TRUE(pPasted->GetItem()->DoVerb(OLEIVERB_OPEN, nullptr));
    ::SendMessageA(FindTestShapeWindow(), WM_APP, 0, 0);
    pPasted->GetItem()->Close();
    ASSERT_TRUE(doc.OnSaveDocument("ole_pasted.lvd"));

    CDiagramDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument("ole_pasted.lvd"));
    std::vector<COLORREF> colors;
    CDibCanvas canvas(200, 150);
    reopened.GetDiagram()->Draw(canvas.DC());
    const int x = (kObjectRect.left + kObjectRect.right) / 2, y = (kObjectRect.top + kObjectRect.bottom) / 2;
    EXPECT_EQ(TestShapeColor(0), canvas.Pixel(x, y));
    // y is 35 for the source and 85 for the pasted copy.
    EXPECT_EQ(TestShapeColor(1), canvas.Pixel(x, y + 50));
}
