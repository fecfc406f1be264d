// The clipboard of the editing controller: the private format "Diagram"
// written and read back, the formats other programs put on the clipboard
// with plain Win32 calls, hostile blocks that must fail cleanly, and the
// connections of a copied symbol, which stay as they were however writing
// ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DiagramViewTestSupport.h"
#include "editing/DiagramController.h"
#include "editing/DiagramDropSource.h"
#include "editing/DiagramDropTarget.h"
#include "editing/DiagramRecords.h"
#include "editing/DiagramView.h"
#include "editing/ViewportT.h"
#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/CmdUI.h"
#include "framework/GlobalBlock.h"
#include "framework/MemFile.h"
#include "framework/OleDataObject.h"
#include "framework/OleDataSource.h"
#include "framework/ModalSeam.h"
#include "framework/FrameworkIds.h"
#include "model/Connection.h"
#include "model/UnitScale.h"
#include "shapes/ImageComponent.h"
#include "shapes/MetafileComponent.h"

namespace {

// Drives the editing controller's copy, paste and drag code against the real system clipboard and
// OLE, and compares whole diagrams by their archived bytes. The fixture shows a view whose
// viewport builds a CClipController, so a test can fill the selection directly and hand in a
// scripted drop source. Data leaves through a command, a drag or a block written by hand, and
// comes back through InsertFromDataObject, a paste command or a drop. OLE has to be initialised
// before the view is created and shut down after the view is destroyed.
const UINT kCmdCopy = 57634;
const UINT kCmdCut = 57635;

// The diagram's own bytes, as its archive writes them.
std::string DiagramBytes(CDiagramModel* pDiagram)
{
    CMemFile file;
    {
        // The archive has a scope of its own and is closed before the file is measured, so that
        // nothing it still buffers is missing from the length or the bytes.
        CArchive ar(&file, CArchive::store);
        pDiagram->Serialize(ar);
        ar.Close();
    }
    std::string bytes(file.GetLength(), '\0');
    // Writing left the file position at the end; without the seek the read would find nothing.
    file.SeekToBegin();
    file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

// The clipboard wants movable global memory. A size of 0 is raised to 1 because a movable block of
// no bytes cannot be locked; the single byte is then left unset, which is what the block cut at 0
// consists of.
HGLOBAL MakeGlobal(const void* pData, size_t nSize)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, nSize ? nSize : 1);
    CGlobalLock lock(h);
    if (nSize)
        std::memcpy(lock.Data(), pData, nSize);
    return h;
}

// Puts the blocks on the clipboard as another program would.
void PutOnClipboard(const std::vector<std::pair<UINT, HANDLE>>& items)
{
    // A failed ASSERT leaves this helper and not the test that called it, so the test goes on with
    // the clipboard's old content.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // The system owns a handle once it has accepted it, so the tests do not free what they pass.
    // An empty list leaves an empty clipboard, which the test of the enabled commands relies on.
    for (const auto& item : items)
        ::SetClipboardData(item.first, item.second);
    ::CloseClipboard();
}

// Releases the screen DC in its destructor, so it is given back even when an ASSERT returns from
// the test early.
struct CScreenDCForTest {
    HDC hDC = ::GetDC(nullptr);
    ~CScreenDCForTest() { ::ReleaseDC(nullptr, hDC); }
};

} // namespace

// A rectangle that cannot be written: the copy of a symbol holding one fails
// in the middle of the symbol's record.
class CUnwritableRectangle : public CRectangleComponent {
    DECLARE_SERIAL(CUnwritableRectangle)
public:
    void Serialize(CArchive& ar) override
    {
        // Throws while storing, before the base class writes its part; loading still works. The
        // symbol that holds the rectangle is by then half written, with its connections taken off.
        if (ar.IsStoring())
            AfxThrowArchiveException(CArchiveException::genericException);
        CRectangleComponent::Serialize(ar);
    }
};

IMPLEMENT_SERIAL_NAMED(CUnwritableRectangle, CRectangleComponent, 1 | VERSIONABLE_SCHEMA, "test-unwritable")

namespace {

// During a drag: moves the mouse onto a screen point and drops there after
// a few rounds of the drag loop.
class CScriptedDropSource : public CDiagramDropSource {
public:
    POINT ptTarget = {};
    int nCalls = 0;
    // OLE calls this again and again during the drag. The button and Escape arguments are ignored,
    // since no real button is held. Calls 1 to 5 go on and the sixth drops, which gives the target
    // time for its enter and over calls; setting the cursor again on each call keeps a stray mouse
    // movement from changing the target.
    SCODE QueryContinueDrag(BOOL, DWORD) override
    {
        ++nCalls;
        ::SetCursorPos(ptTarget.x, ptTarget.y);
        return nCalls > 5 ? DRAGDROP_S_DROP : S_OK;
    }
};

// The editing controller with its selection within reach of the tests,
// and a scripted drop source when a test gives one.
class CClipController : public CDiagramController {
public:
    using CDiagramController::CDiagramController;
    // This is the controller's live list, so adding to it changes the selection without a mouse
    // click.
    CComponentList& Selection() { return *GetSelection(); }
    // The scripted source is handed out once: the pointer is cleared before returning, so a later
    // drag gets the ordinary source and not one that may be gone by then.
    CDiagramDropSource* CreateDropSource() override
    {
        if (pScripted == nullptr)
            return CDiagramController::CreateDropSource();
        CDiagramDropSource* pSource = pScripted;
        pScripted = nullptr;
        return pSource;
    }
    CScriptedDropSource* pScripted = nullptr;
};

// The viewport takes a plain function as its controller factory. The unchecked casts in the
// Controller() methods hold only because this one was installed.
CViewportController* MakeClipController(CDiagramViewport* pViewport) { return new CClipController(pViewport); }

// The fixture diagram in a real view whose viewport has the editing
// controller, with OLE initialised for the clipboard.
class ControllerClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SUCCEEDED also accepts S_FALSE, the answer for a thread that already runs OLE; that call
        // too needs its OleUninitialize, which TearDown makes.
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        view.pDiagram = diagram.Diagram();
        // Set before the window is created, so that whichever step first asks for a controller
        // gets a CClipController.
        view.GetViewport()->SetControllerFactory(&MakeClipController);
        ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr));
        view.OnInitialUpdate();
        ::ShowWindow(view.m_hWnd, SW_SHOWNOACTIVATE);
    }
    void TearDown() override
    {
        // The view goes while OLE still runs, because a drop target registered for its window
        // needs OLE to be revoked. The clipboard is cleared next, so that no data object of this
        // test outlives OleUninitialize.
        view.DestroyWindow();
        ::OleSetClipboard(nullptr);
        ::OleUninitialize();
    }
    CClipController* Controller() { return static_cast<CClipController*>(view.GetViewport()->GetController()); }
    UINT DiagramFormat() { return Controller()->Clipboard().GetFormat(); }

    // What Paste would take from the clipboard now; an archive exception is
    // answered as "thrown".
    std::vector<CComponent*> ReadClipboard(bool* pThrown = nullptr)
    {
        // Components are read into a list of their own and not into the diagram, so a test can
        // look at them before anything is inserted.
        CComponentList read;
        try {
            Controller()->InsertFromDataObject(&read);
        } catch (CException* e) {
            // The exception arrives as a pointer and the catcher has to delete it. The flag is
            // only ever set to true, so a caller starts it at false.
            e->Delete();
            if (pThrown)
                *pThrown = true;
        }
        // The list is taken over after an exception too; that is how the tests see whether a
        // failed read left components behind.
        std::vector<CComponent*> result;
        for (int i = 0; i < read.GetSize(); ++i)
            result.push_back(read[i]);
        // The fixture keeps the references and releases them at its end, so a test must not
        // release what it gets from here.
        m_read.insert(m_read.end(), result.begin(), result.end());
        return result;
    }
    void TearDownRead()
    {
        for (CComponent* p : m_read)
            p->Release();
        m_read.clear();
    }
    // This runs after TearDown, when the view's window is gone, but before the members are
    // destroyed, so the diagram still exists while the read components are released.
    ~ControllerClipboardTest() override { TearDownRead(); }

    // Declared before the view, which points to it, so the diagram is destroyed after the view.
    CFixtureDiagram diagram;
    CTestDiagramView view;
    std::vector<CComponent*> m_read;
};

} // namespace

TEST_F(ControllerClipboardTest, CopyPutsDiagramAndPictureAndReadsBackWithTransformsAndInnerConnections)
{
    // The order matters: the records are read back in the order of the selection, so read[i] is
    // compared with selection[i], and read[1] is the copy of SymbolA.
    CComponentList& selection = Controller()->Selection();
    for (const char* psz : {"RectA", "SymbolA", "SymbolB", "Connector", "Group"})
        selection.Add(diagram.Get(psz));
    // Comparing archived bytes also catches connections that came back in another order, which a
    // count would miss.
    const std::string before = DiagramBytes(diagram.Diagram());
    ASSERT_TRUE(Controller()->Clipboard().OnCommand(kCmdCopy));
    // Writing takes no connection away for good.
    EXPECT_EQ(before, DiagramBytes(diagram.Diagram()));

    EXPECT_TRUE(::IsClipboardFormatAvailable(DiagramFormat()));
    ASSERT_TRUE(::IsClipboardFormatAvailable(CF_ENHMETAFILE));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    // The clipboard owns this metafile, so the description is read before the clipboard is closed
    // and the handle is not deleted.
    auto hPicture = static_cast<HENHMETAFILE>(::GetClipboardData(CF_ENHMETAFILE));
    char description[64] = {};
    const UINT nDescription = ::GetEnhMetaFileDescriptionA(hPicture, sizeof(description), description);
    ::CloseClipboard();
    ASSERT_GT(nDescription, 0u);
    // A metafile description is two strings, each ended by a null, and the comparison stops at the
    // first null, so only the first string is checked.
    EXPECT_STREQ("LorvaneEMF", description);

    std::vector<CComponent*> read = ReadClipboard();
    ASSERT_EQ(5u, read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        CComponent* pSource = selection[static_cast<int>(i)];
        EXPECT_STREQ(pSource->GetRuntimeClass()->m_lpszClassName, read[i]->GetRuntimeClass()->m_lpszClassName);
        EXPECT_TRUE(::EqualRect(&pSource->GetBoundsRect(), &read[i]->GetBoundsRect())) << i;
        // A copy just read belongs to no diagram yet.
        EXPECT_EQ(nullptr, read[i]->GetParent());
        EXPECT_NE(pSource, read[i]);
    }
    // Both symbols came with the connector: the connections among the
    // copies are kept.
    auto* pSymbolA = dynamic_cast<CSymbolComponent*>(read[1]);
    ASSERT_NE(nullptr, pSymbolA);
    EXPECT_EQ(static_cast<CSymbolComponent*>(diagram.Get("SymbolA"))->GetConnectionCount(),
              pSymbolA->GetConnectionCount());
}

TEST_F(ControllerClipboardTest, ASymbolCopiedWithoutItsPartnerLosesTheConnectionAndTheSourceKeepsIt)
{
    auto* pSource = static_cast<CSymbolComponent*>(diagram.Get("SymbolA"));
    // Without a connection on the source, a copy that has none would prove nothing.
    ASSERT_GT(pSource->GetConnectionCount(), 0);
    Controller()->Selection().Add(pSource);
    const std::string before = DiagramBytes(diagram.Diagram());
    Controller()->Clipboard().OnCommand(kCmdCopy);
    EXPECT_EQ(before, DiagramBytes(diagram.Diagram()));

    std::vector<CComponent*> read = ReadClipboard();
    // The missing partner is not brought along as an extra component; one selected symbol gives
    // one record.
    ASSERT_EQ(1u, read.size());
    auto* pCopy = dynamic_cast<CSymbolComponent*>(read[0]);
    ASSERT_NE(nullptr, pCopy);
    CConnectionList deep;
    pCopy->CollectConnectionsDeep(&deep);
    EXPECT_EQ(0, deep.GetSize());
}

TEST_F(ControllerClipboardTest, ConnectionsComeBackInTheirPlacesWhenWritingThrows)
{
    auto* pSymbol = static_cast<CSymbolComponent*>(diagram.Get("SymbolA"));
    // The pointers are kept in order and compared place by place later, so a connection that was
    // lost, replaced or moved to another place shows up.
    std::vector<CConnection*> connections;
    for (int i = 0; i < pSymbol->GetConnectionCount(); ++i)
        connections.push_back(pSymbol->GetConnection(i));
    ASSERT_FALSE(connections.empty());
    CUnwritableRectangle* pBad = new CUnwritableRectangle;
    pBad->CreatePlain(50, 210, 60, 220);
    // As a child of the symbol the rectangle is written inside the symbol's record, so the failure
    // comes after the connections were removed and before the normal path could put them back.
    pSymbol->AppendChild(pBad);

    CComponentList list;
    list.Add(pSymbol);
    CConnectionList kept; // none kept: every connection is taken off for the write
    CMemFile file;
    bool bThrown = false;
    try {
        // The archive lives inside the try block, so it is destroyed before the handler runs and
        // while the file still exists.
        CArchive ar(&file, CArchive::store);
        WriteComponentRecords(ar, &list, &kept);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        bThrown = true;
    }
    EXPECT_TRUE(bThrown);
    ASSERT_EQ(static_cast<int>(connections.size()), pSymbol->GetConnectionCount());
    for (size_t i = 0; i < connections.size(); ++i)
        EXPECT_EQ(connections[i], pSymbol->GetConnection(static_cast<int>(i))) << i;

    // A copy through the command fails the same way and leaves the
    // connections and the clipboard's old content alone.
    PutOnClipboard({{CF_TEXT, MakeGlobal("old", 4)}});
    Controller()->Selection().Add(pSymbol);
    // The command has to deal with the exception itself; one that escaped from here would fail the
    // test.
    Controller()->Clipboard().OnCommand(kCmdCopy);
    EXPECT_FALSE(::IsClipboardFormatAvailable(DiagramFormat()));
    // The old text can only survive if the clipboard is not emptied until the block has been
    // written successfully.
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_EQ(static_cast<int>(connections.size()), pSymbol->GetConnectionCount());
    for (size_t i = 0; i < connections.size(); ++i)
        EXPECT_EQ(connections[i], pSymbol->GetConnection(static_cast<int>(i))) << i;
    pSymbol->RemoveChild(pBad);
}

namespace {

// Builds a bitmap as the clipboard carries it: header, colour table and rows in one block. 3 x 2
// pixels at 24 bits have no table and rows of 12 bytes, so 40 + 24 = 64 bytes. At 8 bits the table
// takes 1024 bytes and a row 4, so 40 + 1024 + 8 = 1072.
std::vector<BYTE> PackedDib(int width, int height, WORD bits, DWORD clrUsed = 0, DWORD sizeImage = 0, size_t extra = 0)
{
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof(h);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biClrUsed = clrUsed;
    h.biSizeImage = sizeImage;
    // A colour takes 4 bytes, and a count of 0 stands for the full table of 2 to the power of
    // bits. From 16 bits up the pixels hold their colours themselves and no table is added.
    const size_t table = bits < 16 ? 4u * (clrUsed ? clrUsed : (1u << bits)) : 0;
    // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, which round up to 96
    // bits or 12 bytes.
    const size_t row = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // The same filler byte serves as colours and pixels, since the tests look at sizes and not at
    // the picture; the header is then copied over the start.
    std::vector<BYTE> bytes(sizeof(h) + table + row * height + extra, 0x40);
    std::memcpy(bytes.data(), &h, sizeof(h));
    return bytes;
}

} // namespace

TEST_F(ControllerClipboardTest, FormatsOfOtherProgramsArePastedAsTextPictureAndImage)
{
    // Text.
    PutOnClipboard({{CF_TEXT, MakeGlobal("from outside", 13)}});
    std::vector<CComponent*> read = ReadClipboard();
    ASSERT_EQ(1u, read.size());
    auto* pText = dynamic_cast<CTextComponent*>(read[0]);
    ASSERT_NE(nullptr, pText);
    EXPECT_STREQ("from outside", pText->GetText());
    // The exact width depends on the font, so the test asks only for more than a token width,
    // which shows that the text was measured.
    EXPECT_GT(pText->GetBoundsRect().right - pText->GetBoundsRect().left, 10);

    // An enhanced metafile: as large as its frame says (2 x 1 inches).
    CScreenDCForTest screen;
    const int dpiX = ::GetDeviceCaps(screen.hDC, LOGPIXELSX);
    const int dpiY = ::GetDeviceCaps(screen.hDC, LOGPIXELSY);
    // The frame is in hundredths of a millimetre: 5080 is 50.8 mm or 2 inches, 2540 is 1 inch. At
    // 96 dpi the component should be 192 x 96. The rectangle recorded below is far smaller, so a
    // size taken from the drawing would not pass.
    RECT frame = {0, 0, 5080, 2540};
    HDC hRecord = ::CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    ::Rectangle(hRecord, 0, 0, 20, 10);
    PutOnClipboard({{CF_ENHMETAFILE, ::CloseEnhMetaFile(hRecord)}});
    read = ReadClipboard();
    ASSERT_EQ(1u, read.size());
    auto* pPicture = dynamic_cast<CMetafileComponent*>(read[0]);
    ASSERT_NE(nullptr, pPicture);
    EXPECT_NE(nullptr, pPicture->GetMetafile());
    const RECT& rcPicture = pPicture->GetBoundsRect();
    // Two units of tolerance cover the rounding between millimetres, device pixels and logical
    // units.
    EXPECT_NEAR(2 * dpiX, rcPicture.right - rcPicture.left, 2);
    EXPECT_NEAR(dpiY, rcPicture.bottom - rcPicture.top, 2);

    // A 24-bit and an 8-bit DIB.
    for (WORD bits : {WORD(24), WORD(8)}) {
        std::vector<BYTE> dib = PackedDib(3, 2, bits);
        PutOnClipboard({{CF_DIB, MakeGlobal(dib.data(), dib.size())}});
        read = ReadClipboard();
        ASSERT_EQ(1u, read.size()) << bits;
        auto* pImage = dynamic_cast<CImageComponent*>(read[0]);
        ASSERT_NE(nullptr, pImage) << bits;
        // A pixel of the bitmap becomes one logical unit, whatever the colour depth.
        EXPECT_EQ(3, pImage->GetBoundsRect().right - pImage->GetBoundsRect().left) << bits;
        EXPECT_EQ(2, pImage->GetBoundsRect().bottom - pImage->GetBoundsRect().top) << bits;
    }

    // A device bitmap alone: the system offers it as a DIB as well.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(screen.hDC, 5, 4);
    PutOnClipboard({{CF_BITMAP, hBitmap}});
    read = ReadClipboard();
    ASSERT_EQ(1u, read.size());
    ASSERT_NE(nullptr, dynamic_cast<CImageComponent*>(read[0]));
    EXPECT_EQ(5, read[0]->GetBoundsRect().right - read[0]->GetBoundsRect().left);

    // Sixteen bits per pixel are taken from the device bitmap beside them.
    std::vector<BYTE> dib16 = PackedDib(3, 2, 16);
    // The two bitmaps differ in size on purpose: a width of 7 shows that the device bitmap was
    // used, a width of 3 would mean the DIB.
    PutOnClipboard(
        {{CF_DIB, MakeGlobal(dib16.data(), dib16.size())}, {CF_BITMAP, ::CreateCompatibleBitmap(screen.hDC, 7, 6)}});
    read = ReadClipboard();
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ(7, read[0]->GetBoundsRect().right - read[0]->GetBoundsRect().left);
}

TEST_F(ControllerClipboardTest, HostileDibsFailCleanly)
{
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        size_t keep; // bytes kept of the block, 0 for all
        bool readable;
    };
    std::vector<BYTE> hugeHeader = PackedDib(2, 2, 24);
    // In 32 bits this size plus 40 wraps round to 24, so a bounds check by plain addition would
    // let it pass.
    reinterpret_cast<BITMAPINFOHEADER*>(hugeHeader.data())->biSize = 0xFFFFFFF0u;
    std::vector<BYTE> hugeTable = PackedDib(2, 2, 8);
    // 0x40000000 colours of 4 bytes are 2 to the power of 32 bytes, which is 0 in 32-bit
    // arithmetic: the table would seem to take no room.
    reinterpret_cast<BITMAPINFOHEADER*>(hugeTable.data())->biClrUsed = 0x40000000u;
    std::vector<BYTE> hugeImage = PackedDib(2, 2, 24, 0, 0xFFFFFFF0u);
    std::vector<BYTE> hugeRows = PackedDib(2, 2, 24);
    // One row of this width alone would take about 6.4 GB, and the product of width and bits no
    // longer fits in 32 bits.
    reinterpret_cast<BITMAPINFOHEADER*>(hugeRows.data())->biWidth = 0x7FFFFFFF;
    reinterpret_cast<BITMAPINFOHEADER*>(hugeRows.data())->biHeight = 0x7FFFFFFF;
    // The cuts fall into different parts of the block: 20 bytes are half the 40-byte header, 40 +
    // 100 bytes leave 25 of the 256 colours, and 40 + 64 * 3 bytes leave one of the 64 rows.
    const Case cases[] = {
        {"header cut short", PackedDib(2, 2, 24), 20, false},
        {"colour table cut short", PackedDib(2, 2, 8), 40 + 100, false},
        {"rows cut short", PackedDib(64, 64, 24), 40 + 64 * 3, false},
        {"header size past the block", hugeHeader, 0, false},
        {"colour count past the block", hugeTable, 0, false},
        {"rows past any memory", hugeRows, 0, false},
        // The image size is only believed as far as the block goes.
        {"image size past the block", hugeImage, 0, true},
    };
    for (const Case& c : cases) {
        const size_t n = c.keep ? c.keep : c.bytes.size();
        PutOnClipboard({{CF_DIB, MakeGlobal(c.bytes.data(), n)}});
        bool bThrown = false;
        // A DIB that cannot be read gives an empty list and no exception, unlike a damaged diagram
        // block, which throws.
        EXPECT_EQ(c.readable ? 1u : 0u, ReadClipboard(&bThrown).size()) << c.name;
        EXPECT_FALSE(bThrown) << c.name;
    }
}

namespace {

// A "Diagram" block written by hand: the anchor, then whatever write adds.
template <class FWrite>
std::string HandWrittenBlock(FWrite write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The anchor is (0, 0). After it the reader expects a count of partners with their
        // records, then a count of components with theirs; a record is an object followed by its
        // transform. The blocks below break one of these parts at a time.
        ar << LONG(0) << LONG(0);
        write(ar);
        ar.Close();
    }
    std::string bytes(file.GetLength(), '\0');
    file.SeekToBegin();
    file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

} // namespace

TEST_F(ControllerClipboardTest, HostileDiagramBlocksFailCleanlyAndLeaveTheDiagramAlone)
{
    // A sound block of everything, cut short at many places.
    CComponentList all;
    for (const char* psz : {"RectA", "SymbolA", "SymbolB", "Connector", "Text", "Group"})
        all.Add(diagram.Get(psz));
    // WriteComponents writes what follows the anchor, so this is the block a copy would make,
    // apart from the anchor's position.
    const std::string sound = HandWrittenBlock([&](CArchive& ar) { Controller()->WriteComponents(ar, &all); });
    PutOnClipboard({{DiagramFormat(), MakeGlobal(sound.data(), sound.size())}});
    // The uncut block has to be readable, or the cuts below would fail for some other reason than
    // their length.
    ASSERT_EQ(6u, ReadClipboard().size());
    const std::string before = DiagramBytes(diagram.Diagram());
    const int nBefore = diagram.Diagram()->GetChildCount();

    std::vector<std::pair<std::string, std::string>> blocks;
    // Short lengths are tried one by one and longer ones in growing steps: up to 16 by 1, from 16
    // by 2, at 160 by 11. The full length is left out, since that block is sound.
    for (size_t n = 0; n < sound.size(); n += 1 + n / 16)
        blocks.emplace_back("cut at " + std::to_string(n), sound.substr(0, n));

    CRectangleComponent* pRect = CFixtureDiagram::NewRectangle(RECT{0, 0, 10, 10});
    // The rectangle belongs to no diagram; this reference keeps it alive while the blocks are
    // written.
    pRect->AddRef();
    // The parameter is a LONG, so a count takes the four bytes the reader expects, whatever type
    // the caller's number has.
    auto count = [](CArchive& ar, LONG n) { ar << n; };
    blocks.emplace_back("huge partner count", HandWrittenBlock([&](CArchive& ar) { count(ar, 0x7FFFFFFF); }));
    blocks.emplace_back("negative count", HandWrittenBlock([&](CArchive& ar) { count(ar, -1); }));
    // There are no partners, and a single object follows the component count, so the data run out
    // long before the count is reached.
    blocks.emplace_back("huge component count", HandWrittenBlock([&](CArchive& ar) {
                            count(ar, 0);
                            count(ar, 0x10000000);
                            ar.WriteObject(pRect);
                        }));
    // The transform is written where a component belongs and once more in its proper place, so the
    // class of the object is the one thing wrong with the record.
    blocks.emplace_back("a transform as a component", HandWrittenBlock([&](CArchive& ar) {
                            count(ar, 0);
                            count(ar, 1);
                            CTransform t;
                            ar.WriteObject(&t);
                            t.Serialize(ar);
                        }));
    // The archive can store a null pointer and read it back as one without complaint, so refusing
    // it is up to the code that reads the record.
    blocks.emplace_back("a null record", HandWrittenBlock([&](CArchive& ar) {
                            count(ar, 0);
                            count(ar, 1);
                            ar.WriteObject(nullptr);
                            CTransform().Serialize(ar);
                        }));
    // The archive writes an object it has already seen as a reference to the first, so reading
    // yields the same pointer twice. Taken as it is, one component would stand in the list two
    // times.
    blocks.emplace_back("one component twice", HandWrittenBlock([&](CArchive& ar) {
                            count(ar, 0);
                            count(ar, 2);
                            for (int i = 0; i < 2; ++i) {
                                ar.WriteObject(pRect);
                                CTransform().Serialize(ar);
                            }
                        }));
    // The first round writes the partner list and the second the component list, so the same
    // object arrives once in each.
    blocks.emplace_back("a partner again as a component", HandWrittenBlock([&](CArchive& ar) {
                            for (int i = 0; i < 2; ++i) {
                                count(ar, 1);
                                ar.WriteObject(pRect);
                                CTransform().Serialize(ar);
                            }
                        }));
    CComponent* pGroup = diagram.Get("Group");
    // The child was archived inside the group, so its own record refers back to a component that
    // already has a parent and must not be inserted by itself.
    blocks.emplace_back("a part of a component read before", HandWrittenBlock([&](CArchive& ar) {
                            count(ar, 0);
                            count(ar, 2);
                            ar.WriteObject(pGroup);
                            CTransform().Serialize(ar);
                            ar.WriteObject(pGroup->GetChild(0));
                            CTransform().Serialize(ar);
                        }));
    // The blocks are finished bytes by now and nothing in them points to the rectangle.
    pRect->Release();

    for (const auto& block : blocks) {
        PutOnClipboard({{DiagramFormat(), MakeGlobal(block.second.data(), block.second.size())}});
        bool bThrown = false;
        const std::vector<CComponent*> read = ReadClipboard(&bThrown);
        EXPECT_TRUE(bThrown) << block.first;
        EXPECT_TRUE(read.empty()) << block.first;
        // The paste command meets the same block but has to catch the exception itself, and it
        // must leave no half-inserted component in the diagram.
        Controller()->Clipboard().OnCommand(57637);
        EXPECT_EQ(nBefore, diagram.Diagram()->GetChildCount()) << block.first;
        EXPECT_EQ(before, DiagramBytes(diagram.Diagram())) << block.first;
    }
}

namespace {

// A second view, of a diagram of its own, to the right of the fixture's.
class CSecondView {
public:
    CSecondView()
    {
        // The view needs its diagram and the controller factory before its window is created, as
        // in the fixture's SetUp.
        view.pDiagram = diagram.Diagram();
        view.GetViewport()->SetControllerFactory(&MakeClipController);
        // The fixture's window ends at x = 640, so starting at 660 keeps the two apart and a drop
        // point in one cannot hit the other. EXPECT is used because ASSERT cannot return from a
        // constructor.
        EXPECT_TRUE(view.CreateEx(0, nullptr, "second", WS_POPUP, 660, 0, 500, 480, nullptr, nullptr));
        view.OnInitialUpdate();
        ::ShowWindow(view.m_hWnd, SW_SHOWNOACTIVATE);
    }
    // A test declares this view as a local, so the window is gone before TearDown shuts OLE down.
    ~CSecondView() { view.DestroyWindow(); }
    CClipController* Controller() { return static_cast<CClipController*>(view.GetViewport()->GetController()); }
    CFixtureDiagram diagram;
    CTestDiagramView view;
};

// Takes a point in logical units through the view's device pixels to screen pixels, which is what
// the cursor and the OLE drop calls work in.
POINT ScreenPoint(CTestDiagramView& view, int x, int y)
{
    POINT pt = {x, y};
    view.GetViewport()->LPtoDP(&pt, 1);
    ::ClientToScreen(view.m_hWnd, &pt);
    return pt;
}

// A drop target of some other program that answers a move and takes
// nothing.
class CEmptyHandedTarget : public COleDropTarget {
public:
    bool bDropped = false;
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_MOVE; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_MOVE; }
    // The assignment is also the answer: the target reports a successful drop although it read
    // nothing from the data.
    BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) override { return bDropped = true; }
};

} // namespace

TEST_F(ControllerClipboardTest, ADragToAnotherViewMovesTheComponentsWithTheirConnections)
{
    CSecondView target;
    // The target has to be registered for the second view's window, or OLE would find nothing
    // there to drop on.
    target.Controller()->CreateDropTarget();
    ASSERT_NE(nullptr, target.Controller()->Clipboard().GetDropTarget());
    for (const char* psz : {"SymbolA", "SymbolB", "Connector"})
        Controller()->Selection().Add(diagram.Get(psz));
    // Snapping could round the drop position to the grid, and the test expects an offset of
    // exactly 100 units.
    target.view.GetViewport()->m_bSnapToGrid = 0;
    const RECT rcSource = diagram.Get("SymbolA")->GetBoundsRect();
    const std::string sourceBefore = DiagramBytes(diagram.Diagram());
    const int nSource = diagram.Diagram()->GetChildCount();
    const int nTarget = target.diagram.Diagram()->GetChildCount();
    // No press yet: the data's anchor is (0, 0), so dropping at (100, 100)
    // moves everything 100 units right and down.
    const POINT start = ScreenPoint(view, 90, 230);
    ::SetCursorPos(start.x, start.y);
    // Set before the drag begins, because BeginDragDrop asks CreateDropSource for its source and
    // then stays in the drag loop until the drop.
    Controller()->pScripted = new CScriptedDropSource;
    Controller()->pScripted->ptTarget = ScreenPoint(target.view, 100, 100);
    Controller()->BeginDragDrop();
    // Tells a drag that never arrived, for instance because another window covered the target,
    // from one that inserted the wrong number of components.
    ASSERT_NE(nTarget, target.diagram.Diagram()->GetChildCount()) << "the drag loop never reached the second view";

    ASSERT_EQ(nTarget + 3, target.diagram.Diagram()->GetChildCount());
    EXPECT_EQ(nSource - 3, diagram.Diagram()->GetChildCount());
    // Dropped components are added behind the existing children in the order of the selection, so
    // the first new one is SymbolA. Both views start from the same fixture diagram, so the
    // target's own SymbolA supplies the expected number of connections.
    auto* pMovedA = dynamic_cast<CSymbolComponent*>(target.diagram.Diagram()->GetChild(nTarget));
    ASSERT_NE(nullptr, pMovedA);
    EXPECT_EQ(rcSource.left + 100, pMovedA->GetBoundsRect().left);
    EXPECT_EQ(rcSource.top + 100, pMovedA->GetBoundsRect().top);
    // The moved symbols are still joined through the moved connector.
    EXPECT_EQ(static_cast<CSymbolComponent*>(target.diagram.Get("SymbolA"))->GetConnectionCount(),
              pMovedA->GetConnectionCount());
    // Each side is one step in its own history.
    diagram.Diagram()->Undo();
    // One undo has to bring back the three components in their old places and with their
    // connections, since the bytes are compared.
    EXPECT_EQ(sourceBefore, DiagramBytes(diagram.Diagram()));
    target.diagram.Diagram()->Undo();
    EXPECT_EQ(nTarget, target.diagram.Diagram()->GetChildCount());
}

TEST_F(ControllerClipboardTest, AMoveThatTheTargetDidNotTakeDeletesNothing)
{
    CSecondView other;
    CEmptyHandedTarget target;
    // The other view's own controller has a drop target there already.
    ::RevokeDragDrop(other.view.GetSafeHwnd());
    // OLE refuses a second drop target for one window, so this succeeds only after the revocation
    // above.
    ASSERT_TRUE(target.Register(&other.view));
    Controller()->Selection().Add(diagram.Get("RectA"));
    const std::string before = DiagramBytes(diagram.Diagram());
    const POINT start = ScreenPoint(view, 50, 50);
    ::SetCursorPos(start.x, start.y);
    Controller()->pScripted = new CScriptedDropSource;
    Controller()->pScripted->ptTarget = ScreenPoint(other.view, 100, 100);
    Controller()->BeginDragDrop();
    // Without this check the test would also pass if the drag had never reached the target.
    ASSERT_TRUE(target.bDropped) << "the drag loop never reached the other window";
    EXPECT_EQ(before, DiagramBytes(diagram.Diagram()));
    // Equal bytes alone would also fit a deletion that was undone; an empty history shows that no
    // command was run.
    EXPECT_EQ(nullptr, diagram.Diagram()->CanUndo());
    // Ends the registration while both the target and the window it belongs to still exist.
    target.Revoke();
}

TEST_F(ControllerClipboardTest, PasteIsOneUndoableCommandOneGridStepFurtherEachTime)
{
    CViewViewport* pViewport = view.GetViewport();
    float fx = 0.0f, fy = 0.0f;
    // The grid spacing is converted to logical units as a fraction, with 0 for the horizontal and
    // 1 for the vertical direction; the fraction matters for the rounding further down.
    pViewport->GetUnitScale()->LengthToLogical(pViewport->m_gridSpacingX, &fx, 0);
    pViewport->GetUnitScale()->LengthToLogical(pViewport->m_gridSpacingY, &fy, 1);
    CComponent* pSource = diagram.Get("RectA");
    const RECT rcSource = pSource->GetBoundsRect();
    Controller()->Selection().Add(pSource);
    Controller()->Clipboard().OnCommand(kCmdCopy);

    // Each paste goes to the next paste position, which starts one grid
    // step from the copied bounds and moves one step further each time; an
    // offset of less than 10 units becomes 10 units.
    POINT next = {static_cast<int>(rcSource.left + fx), static_cast<int>(rcSource.top + fy)};
    const int nBefore = diagram.Diagram()->GetChildCount();
    for (int nPaste = 0; nPaste < 2; ++nPaste) {
        int dx = next.x - rcSource.left;
        int dy = next.y - rcSource.top;
        // The minimum applies only when both offsets are small. With a grid step of 5 the first
        // offset (5, 5) becomes (10, 10), and the second, which is (10, 10) already, is kept.
        if (dx >= -9 && dx <= 9 && dy >= -9 && dy <= 9)
            dx = dy = 10;
        const std::string before = DiagramBytes(diagram.Diagram());
        Controller()->Clipboard().OnCommand(57637);
        const std::string after = DiagramBytes(diagram.Diagram());
        ASSERT_EQ(nBefore + nPaste + 1, diagram.Diagram()->GetChildCount());
        CComponent* pPasted = diagram.Diagram()->GetChild(nBefore + nPaste);
        EXPECT_EQ(rcSource.left + dx, pPasted->GetBoundsRect().left) << nPaste;
        EXPECT_EQ(rcSource.top + dy, pPasted->GetBoundsRect().top) << nPaste;
        EXPECT_EQ(rcSource.right - rcSource.left, pPasted->GetBoundsRect().right - pPasted->GetBoundsRect().left);
        // The pasted copy is what is selected now.
        ASSERT_EQ(1, Controller()->Selection().GetSize());
        EXPECT_EQ(pPasted, Controller()->Selection()[0]);
        diagram.Diagram()->Undo();
        // The redo after this puts the copy back, so the next round counts it among the children
        // and pastes one place behind it.
        EXPECT_EQ(before, DiagramBytes(diagram.Diagram())) << nPaste;
        diagram.Diagram()->Redo();
        EXPECT_EQ(after, DiagramBytes(diagram.Diagram())) << nPaste;
        // The first position is cut down to a whole number, but the steps are rounded: with an
        // edge at 10 and a step of 9.6 the positions are 19 and then 29.
        next.x += static_cast<int>(fx + 0.5f);
        next.y += static_cast<int>(fy + 0.5f);
    }

    // Cut, then paste: the top-left corner of the page.
    Controller()->Selection().SetSize(0);
    Controller()->Selection().Add(diagram.Get("Text"));
    Controller()->Clipboard().OnCommand(kCmdCut);
    // Two pasted copies were added and one component was cut, which leaves nBefore + 1.
    EXPECT_EQ(nBefore + 1, diagram.Diagram()->GetChildCount());
    Controller()->Clipboard().OnCommand(57637);
    CComponent* pPasted = diagram.Diagram()->GetChild(diagram.Diagram()->GetChildCount() - 1);
    const RECT page = diagram.Diagram()->GetPageRect();
    // After a cut the original bounds no longer count, and neither do the grid steps of the pastes
    // before.
    EXPECT_EQ(page.left, pPasted->GetBoundsRect().left);
    EXPECT_EQ(page.top, pPasted->GetBoundsRect().top);
}

TEST_F(ControllerClipboardTest, ADropInTheSourceDiagramMovesOrCopiesAlongTheConstrainedOffset)
{
    view.GetViewport()->m_bSnapToGrid = 0;
    Controller()->CreateDropTarget();
    ASSERT_NE(nullptr, Controller()->Clipboard().GetDropTarget());
    // The test calls the COM interface directly, so there is no drag loop and the mouse does not
    // matter; keys and points are passed as OLE would pass them.
    IDropTarget* pTarget = Controller()->Clipboard().GetDropTarget()->GetDropTarget();
    CComponent* pRect = diagram.Get("RectA");
    // Taken once for all cases: each case ends with an undo that puts the rectangle back here.
    const RECT rcStart = pRect->GetBoundsRect();
    CComponentList dragged;
    dragged.Add(pRect);
    // Anchored at (0, 0): the offset is the mouse's logical point.
    const std::string block = HandWrittenBlock([&](CArchive& ar) { Controller()->WriteComponents(ar, &dragged); });
    COleDataSource source;
    source.CacheGlobalData(static_cast<CLIPFORMAT>(DiagramFormat()), MakeGlobal(block.data(), block.size()));
    LPDATAOBJECT lpData = source.GetDataObject();

    struct Case {
        const char* name;
        DWORD keys;
        int dx, dy; // expected offset
        bool bCopy;
    };
    // The mouse is at (30, 20) in all three cases. Shift keeps the larger part of the offset and
    // gives (30, 0); Control turns the move into a copy at the full offset.
    const Case cases[] = {
        {"move", MK_LBUTTON, 30, 20, false},
        {"axis", MK_LBUTTON | MK_SHIFT, 30, 0, false},
        {"copy", MK_LBUTTON | MK_CONTROL, 30, 20, true},
    };
    for (const Case& c : cases) {
        const std::string before = DiagramBytes(diagram.Diagram());
        const int nBefore = diagram.Diagram()->GetChildCount();
        const RECT rcBefore = pRect->GetBoundsRect();
        CDiagramDrag drag(diagram.Diagram());
        // The drag enters at (5, 5), but that point does not count: the offset is measured from
        // the anchor in the data, so it is (30, 20) and not (25, 15).
        POINT enter = ScreenPoint(view, 5, 5);
        POINT over = ScreenPoint(view, 30, 20);
        DWORD dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        ASSERT_EQ(S_OK, pTarget->DragEnter(lpData, c.keys, POINTL{enter.x, enter.y}, &dwEffect)) << c.name;
        // The effect is passed in as what the source allows and comes back as what the target
        // chose, so it is set again before each call.
        dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        pTarget->DragOver(c.keys, POINTL{over.x, over.y}, &dwEffect);
        // A target may add the scroll flag near the edge of the view, so it is masked out before
        // the comparison.
        EXPECT_EQ(c.bCopy ? DROPEFFECT_COPY : DROPEFFECT_MOVE, dwEffect & ~DROPEFFECT_SCROLL) << c.name;
        EXPECT_TRUE(Controller()->Clipboard().GetDropTarget()->IsFeedbackShown()) << c.name;
        dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        ASSERT_EQ(S_OK, pTarget->Drop(lpData, c.keys, POINTL{over.x, over.y}, &dwEffect)) << c.name;
        EXPECT_FALSE(Controller()->Clipboard().GetDropTarget()->IsFeedbackShown()) << c.name;
        EXPECT_EQ(0, Controller()->Clipboard().GetDropTarget()->GetDroppedComponents()->GetSize()) << c.name;
        // A copy is a new child behind the existing ones, while a move has to keep the same
        // object.
        CComponent* pMoved = c.bCopy ? diagram.Diagram()->GetChild(nBefore) : pRect;
        ASSERT_EQ(nBefore + (c.bCopy ? 1 : 0), diagram.Diagram()->GetChildCount()) << c.name;
        EXPECT_EQ(rcStart.left + c.dx, pMoved->GetBoundsRect().left) << c.name;
        EXPECT_EQ(rcStart.top + c.dy, pMoved->GetBoundsRect().top) << c.name;
        if (c.bCopy) {
            EXPECT_TRUE(::EqualRect(&rcBefore, &pRect->GetBoundsRect())) << c.name;
        }
        // One step in the history.
        diagram.Diagram()->Undo();
        EXPECT_EQ(before, DiagramBytes(diagram.Diagram())) << c.name;
    }
    lpData->Release();
}

TEST_F(ControllerClipboardTest, PasteSpecialListsTheClipboardsFormatsAndPastesTheChosenOne)
{
    // An enhanced metafile (the system offers it as an old-style metafile
    // too) and a DIB, as another program leaves them.
    RECT frame = {0, 0, 2540, 2540};
    std::vector<BYTE> dib = PackedDib(6, 4, 24);
    // Fresh handles are made for each case, because the system owns those of the case before and
    // frees them when the clipboard is emptied.
    auto fill = [&] {
        HDC hRecord = ::CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
        ::Rectangle(hRecord, 0, 0, 20, 10);
        PutOnClipboard({{CF_ENHMETAFILE, ::CloseEnhMetaFile(hRecord)}, {CF_DIB, MakeGlobal(dib.data(), dib.size())}});
    };
    struct Case {
        const char* choice; // null: Cancel
        bool bPicture, bImage;
    };
    const Case cases[] = {
        {"Picture (Enhanced Metafile)", true, false},
        {"Picture (Metafile)", true, false},
        {"Device Independent Bitmap", false, true},
        {nullptr, false, false},
    };
    for (const Case& c : cases) {
        fill();
        std::vector<std::string> shown;
        // The callback plays the user while the dialog is open: it notes the entries, selects the
        // wanted one and closes the dialog. Without it the command below would wait for input.
        CModalHookScope scope([&](CWnd* pModal) {
            HWND hList = ::GetDlgItem(pModal->m_hWnd, AFX_IDC_PASTE_LIST);
            const int nCount = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < nCount; ++i) {
                // LB_GETTEXT is given no buffer size, so the array has to be longer than the
                // longest entry.
                char sz[128] = {};
                ::SendMessageA(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(sz));
                shown.push_back(sz);
                if (c.choice != nullptr && shown.back() == c.choice)
                    ::SendMessageA(hList, LB_SETCURSEL, i, 0);
            }
            pModal->SendMessage(WM_COMMAND, c.choice != nullptr ? IDOK : IDCANCEL, 0);
        });
        const int nBefore = diagram.Diagram()->GetChildCount();
        Controller()->Clipboard().OnCommand(57639);
        for (const char* psz : {"Picture (Enhanced Metafile)", "Picture (Metafile)", "Device Independent Bitmap"})
            EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), std::string(psz))) << psz;
        // The clipboard holds no embedded object here, so the list must not offer one.
        EXPECT_EQ(shown.end(), std::find(shown.begin(), shown.end(), std::string("Object")));
        if (c.choice == nullptr) {
            EXPECT_EQ(nBefore, diagram.Diagram()->GetChildCount());
            continue;
        }
        ASSERT_EQ(nBefore + 1, diagram.Diagram()->GetChildCount()) << c.choice;
        CComponent* pPasted = diagram.Diagram()->GetChild(nBefore);
        // Both metafile entries end in the same component class, although one is read from the
        // older format that the system converts.
        EXPECT_EQ(c.bPicture, dynamic_cast<CMetafileComponent*>(pPasted) != nullptr) << c.choice;
        EXPECT_EQ(c.bImage, dynamic_cast<CImageComponent*>(pPasted) != nullptr) << c.choice;
        if (c.bImage) {
            EXPECT_EQ(6, pPasted->GetBoundsRect().right - pPasted->GetBoundsRect().left);
        }
        // Placed and selected as a paste is, as one undoable step.
        ASSERT_EQ(1, Controller()->Selection().GetSize());
        EXPECT_EQ(pPasted, Controller()->Selection()[0]);
        diagram.Diagram()->Undo();
        EXPECT_EQ(nBefore, diagram.Diagram()->GetChildCount()) << c.choice;
    }
}

TEST_F(ControllerClipboardTest, TheCommandsEnableBySelectionEditModeWritabilityAndClipboard)
{
    struct Case {
        const char* name;
        bool bSelected, bReadOnly, bText;
        bool copy, cut, paste, duplicate;
        // These have defaults so that the rows without a picture can leave them out.
        bool bPicture = false, pasteSpecial = false;
    };
    // Copy needs just a selection. Cut and duplicate also need a writable diagram, and paste needs
    // a writable diagram and something it can read. Text enables paste but not paste special,
    // which takes a picture.
    const Case cases[] = {
        {"nothing selected, empty clipboard", false, false, false, false, false, false, false},
        {"nothing selected, text", false, false, true, false, false, true, false},
        {"selected", true, false, true, true, true, true, true},
        {"selected, read-only", true, true, true, true, false, false, false},
        {"picture", false, false, false, false, false, true, false, true, true},
        {"picture, read-only", false, true, false, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        Controller()->Selection().SetSize(0);
        if (c.bSelected)
            Controller()->Selection().Add(diagram.Get("RectA"));
        // Set in every case, because the diagram keeps the state the case before left it in.
        diagram.Diagram()->SetReadOnly(c.bReadOnly);
        std::vector<BYTE> dib = PackedDib(2, 2, 24);
        if (c.bText)
            PutOnClipboard({{CF_TEXT, MakeGlobal("x", 2)}});
        else if (c.bPicture)
            PutOnClipboard({{CF_DIB, MakeGlobal(dib.data(), dib.size())}});
        else
            PutOnClipboard({});
        auto enabled = [&](UINT nId) {
            CTestCmdUI ui;
            ui.m_nID = nId;
            // The answer tells whether the command belongs to this handler, not whether it is
            // enabled, so it is true for a disabled command as well.
            EXPECT_TRUE(Controller()->Clipboard().OnUpdateCommand(&ui)) << nId;
            return ui.m_bEnabled != FALSE;
        };
        EXPECT_EQ(c.copy, enabled(kCmdCopy)) << c.name;
        EXPECT_EQ(c.cut, enabled(kCmdCut)) << c.name;
        EXPECT_EQ(c.paste, enabled(57637)) << c.name;
        EXPECT_EQ(c.duplicate, enabled(32986)) << c.name;
        EXPECT_EQ(c.pasteSpecial, enabled(57639)) << c.name;
    }
    // Ids of other commands are left to their own handlers.
    CTestCmdUI other;
    // Both calls have to return false for a foreign id; true would keep the command from reaching
    // its own handler.
    other.m_nID = 57632;
    EXPECT_FALSE(Controller()->Clipboard().OnUpdateCommand(&other));
    EXPECT_FALSE(Controller()->Clipboard().OnCommand(57632));
}

// Whether OLE runs on the thread decides the drop target. The answer follows
// OleInitialize and OleUninitialize, and asking on a thread without COM
// leaves the thread without it.
TEST(ControllerOleProbe, AnswersForTheThreadAndStartsNothing)
{
    // The question concerns the calling thread, so the controller needs no viewport.
    CDiagramController controller(nullptr);
    // A new thread starts without COM, whatever the test program's main thread has initialised.
    // The join below lets the thread borrow the controller by reference.
    std::thread([&controller] {
        auto comRuns = [] {
            IUnknown* pContext = nullptr;
            // Asking for the object context fails with this one code on a thread without COM and
            // does not initialise anything itself.
            const HRESULT hr = ::CoGetObjectContext(IID_IUnknown, reinterpret_cast<void**>(&pContext));
            if (pContext)
                pContext->Release();
            return hr != CO_E_NOTINITIALIZED;
        };
        EXPECT_FALSE(controller.IsOleInitialized());
        // Checked after the controller was asked, so COM started by the question would be noticed
        // here.
        EXPECT_FALSE(comRuns());
        // S_OK and not S_FALSE: this call must be the one that starts OLE on the thread.
        ASSERT_EQ(S_OK, ::OleInitialize(nullptr));
        EXPECT_TRUE(controller.IsOleInitialized());
        // Asking again shows that the first question did not end the OLE it found running.
        EXPECT_TRUE(controller.IsOleInitialized());
        ::OleUninitialize();
        // A remembered answer would still be true here, so the state has to be looked up anew.
        EXPECT_FALSE(controller.IsOleInitialized());
        // COM alone, in the thread's own apartment, is not OLE.
        ASSERT_EQ(S_OK, ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        EXPECT_FALSE(controller.IsOleInitialized());
        ::CoUninitialize();
        // One CoUninitialize is enough to end COM, so the questions in between added no
        // initialisation of their own.
        EXPECT_FALSE(comRuns());
    }).join();
}
