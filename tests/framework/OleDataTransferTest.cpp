// OLE data transfer: data offered through COleDataSource (cached and
// rendered on demand) read back with raw clipboard calls and with
// COleDataObject; data another program put on the clipboard; drop targets
// driven through their IDropTarget and by the system's drag loop between
// two windows; no exception reaching the caller of a COM method; the Paste
// Special dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/ArchiveException.h"
#include "framework/File.h"
#include "framework/GlobalBlock.h"
#include "framework/OleDataObject.h"
#include "framework/OleDataSource.h"
#include "framework/OleDropSource.h"
#include "framework/OleDropTarget.h"
#include "framework/OlePasteSpecialDialog.h"
#include "framework/ModalSeam.h"
#include "resources/resource.h"
#include "framework/Wnd.h"

namespace {

// Copies the bytes into a movable block, the kind the clipboard requires. The block is the
// caller's until it is handed to a source, a medium or the clipboard.
HGLOBAL MakeGlobal(const void* pData, size_t nSize)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, nSize);
    CGlobalLock lock(h);
    std::memcpy(lock.Data(), pData, nSize);
    return h;
}

// The added 1 keeps the closing zero that CF_TEXT readers look for: "Hello" takes 6 bytes.
HGLOBAL MakeText(const char* psz) { return MakeGlobal(psz, std::strlen(psz) + 1); }

// A small picture: a frame of 1 x 2 millimetres with one rectangle.
HENHMETAFILE MakeMetafile()
{
    // The frame is given in hundredths of a millimetre, so 100 by 200 is 1 x 2 millimetres. The
    // same numbers come back in the header's rclFrame, which is how a reader's copy is recognised.
    RECT frame = {0, 0, 100, 200};
    HDC hDC = ::CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    ::Rectangle(hDC, 1, 1, 3, 5);
    return ::CloseEnhMetaFile(hDC);
}

// The search for the closing zero stops at the block's size, so a block without one is not read
// past its end. When the lock yields no pointer the result is "<null>", which fails a comparison
// instead of crashing the test.
std::string GlobalText(HGLOBAL h)
{
    CGlobalLock lock(h);
    const char* p = static_cast<const char*>(lock.Data());
    return p != nullptr ? std::string(p, strnlen(p, lock.Size())) : std::string("<null>");
}

// A source that tells when it is deleted and renders "Later" on demand as
// a global block, and "Streamed" as a file (any format it offers so).
class CProbeSource : public COleDataSource {
public:
    // Points at a flag in the test, which outlives the source, so deletion can be checked without
    // touching the deleted object.
    bool* pDeleted = nullptr;
    int nRendered = 0;
    bool bThrow = false;
    // The format that the global render declines. Zero is not a valid clipboard format, so nothing
    // is declined until a test sets this.
    CLIPFORMAT cfFileOnly = 0;
    BOOL OnRenderFileData(LPFORMATETC, CFile* pFile) override
    {
        // Nine bytes are the eight letters and the closing zero.
        pFile->Write("Streamed", 9);
        return TRUE;
    }
    ~CProbeSource() override
    {
        if (pDeleted != nullptr)
            *pDeleted = true;
    }
    // Works in two ways, told apart by *phGlobal on entry. Null means a new block is made and
    // handed to the caller; otherwise the text goes into the caller's block, which keeps its
    // handle. FALSE for cfFileOnly leaves that format to OnRenderFileData.
    BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal) override
    {
        if (lpFormatEtc->cfFormat == cfFileOnly)
            return FALSE;
        // Counted before the throw and the size check, so failed attempts count too.
        ++nRendered;
        if (bThrow)
            AfxThrowArchiveException(CArchiveException::genericException);
        if (*phGlobal != nullptr) {
            // Into the reader's block, when it is large enough.
            CGlobalLock lock(*phGlobal);
            // "Later" and its zero need 6 bytes; a smaller block is refused before anything is
            // written to it.
            if (lock.Size() < 6)
                return FALSE;
            std::memcpy(lock.Data(), "Later", 6);
            return TRUE;
        }
        *phGlobal = MakeText("Later");
        return TRUE;
    }
};

// Each test runs between OleInitialize and OleUninitialize, as the OLE clipboard and drag and drop
// demand of the calling thread.
class OleDataTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SUCCEEDED also accepts S_FALSE, the answer when COM was already initialised on this
        // thread.
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        // Registering the same name again returns the same number, so the value is stable from
        // test to test.
        m_cfPrivate = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA("Lorvane Test Private"));
    }
    // The clipboard is cleared first, so that it lets go of a source left there by a failed test
    // while OLE is still running.
    void TearDown() override
    {
        ::OleSetClipboard(nullptr);
        ::OleUninitialize();
    }
    CLIPFORMAT m_cfPrivate = 0;
};

} // namespace

TEST_F(OleDataTransferTest, CachedDataReachesTheClipboardAndComesBack)
{
    const BYTE privateBytes[] = {1, 0, 2, 0, 0xFF, 7};
    bool bDeleted = false;
    // Made with new and never deleted here. The source deletes itself when the last reference
    // goes, which bDeleted reports.
    auto* pSource = new CProbeSource;
    pSource->pDeleted = &bDeleted;
    // The cached blocks and the metafile are handed over to the source, so the test frees none of
    // them.
    pSource->CacheGlobalData(m_cfPrivate, MakeGlobal(privateBytes, sizeof(privateBytes)));
    pSource->CacheGlobalData(CF_TEXT, MakeText("Hello"));
    STGMEDIUM medium = {};
    medium.tymed = TYMED_ENHMF;
    medium.hEnhMetaFile = MakeMetafile();
    pSource->CacheData(CF_ENHMETAFILE, &medium);
    ASSERT_TRUE(pSource->SetClipboard());
    EXPECT_EQ(pSource, COleDataSource::GetClipboardOwner());

    // Another program reads it with the plain clipboard calls.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    EXPECT_TRUE(::IsClipboardFormatAvailable(m_cfPrivate));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_ENHMETAFILE));
    // Handles from GetClipboardData stay the clipboard's: they are not freed here and are used
    // only until CloseClipboard.
    HGLOBAL hPrivate = ::GetClipboardData(m_cfPrivate);
    ASSERT_NE(nullptr, hPrivate);
    {
        CGlobalLock lock(hPrivate);
        // At least, not exactly: GlobalAlloc may round a block up, so 6 bytes can come back as a
        // larger block. Only the first 6 are compared.
        ASSERT_GE(lock.Size(), sizeof(privateBytes));
        EXPECT_EQ(0, std::memcmp(lock.Data(), privateBytes, sizeof(privateBytes)));
    }
    EXPECT_EQ("Hello", GlobalText(::GetClipboardData(CF_TEXT)));
    auto hMetafile = static_cast<HENHMETAFILE>(::GetClipboardData(CF_ENHMETAFILE));
    ASSERT_NE(nullptr, hMetafile);
    ENHMETAHEADER header = {};
    ASSERT_NE(0u, ::GetEnhMetaFileHeader(hMetafile, sizeof(header), &header));
    EXPECT_EQ(100, header.rclFrame.right);
    EXPECT_EQ(200, header.rclFrame.bottom);
    ::CloseClipboard();

    // And the program reads it through a data object.
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(m_cfPrivate));
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
    EXPECT_TRUE(data.IsDataAvailable(CF_ENHMETAFILE));
    EXPECT_FALSE(data.IsDataAvailable(CF_DIB));
    // Unlike the raw handle above, this block belongs to the caller, who frees it.
    HGLOBAL hCopy = data.GetGlobalData(m_cfPrivate);
    ASSERT_NE(nullptr, hCopy);
    {
        CGlobalLock lock(hCopy);
        EXPECT_EQ(0, std::memcmp(lock.Data(), privateBytes, sizeof(privateBytes)));
    }
    ::GlobalFree(hCopy);
    std::unique_ptr<CFile> pFile(data.GetFileData(CF_TEXT));
    ASSERT_NE(nullptr, pFile);
    char text[16] = {};
    // "Hello" with its zero is 6 bytes, and more may follow if the block was rounded up. The zero
    // ends the string compared next.
    EXPECT_GE(pFile->Read(text, sizeof(text)), 6u);
    EXPECT_STREQ("Hello", text);
    STGMEDIUM read = {};
    ASSERT_TRUE(data.GetData(CF_ENHMETAFILE, &read));
    EXPECT_EQ(static_cast<DWORD>(TYMED_ENHMF), read.tymed);
    ::ReleaseStgMedium(&read);

    std::vector<CLIPFORMAT> formats;
    data.BeginEnumFormats();
    FORMATETC fe;
    while (data.GetNextFormat(&fe))
        formats.push_back(fe.cfFormat);
    // Each offered format is looked up instead of comparing whole lists, so further formats in the
    // enumeration do no harm.
    for (CLIPFORMAT cf : {m_cfPrivate, CLIPFORMAT(CF_TEXT), CLIPFORMAT(CF_ENHMETAFILE)})
        EXPECT_NE(formats.end(), std::find(formats.begin(), formats.end(), cf)) << cf;
    // The reader lets go first, so that no reference of its own can keep the source alive when
    // bDeleted is checked.
    data.Release();

    // The clipboard owns the source: when another program empties the
    // clipboard, the source goes.
    EXPECT_FALSE(bDeleted);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    ::OleSetClipboard(nullptr);
    EXPECT_TRUE(bDeleted);
    EXPECT_EQ(nullptr, COleDataSource::GetClipboardOwner());
}

TEST_F(OleDataTransferTest, DelayedDataIsRenderedWhenAskedForAndSurvivesAFlush)
{
    bool bDeleted = false;
    auto* pSource = new CProbeSource;
    pSource->pDeleted = &bDeleted;
    pSource->DelayRenderData(m_cfPrivate);
    ASSERT_TRUE(pSource->SetClipboard());
    // Offering a delayed format only announces it; OnRenderGlobalData has not run yet.
    EXPECT_EQ(0, pSource->nRendered);

    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(m_cfPrivate));
    HGLOBAL h = data.GetGlobalData(m_cfPrivate);
    EXPECT_EQ("Later", GlobalText(h));
    ::GlobalFree(h);
    // The lower bound leaves open how often a single read makes OLE ask for the data.
    EXPECT_GE(pSource->nRendered, 1);

    // Into a block of the reader's: too small is refused, large enough is
    // filled.
    LPDATAOBJECT lpDataObject = pSource->GetDataObject();
    FORMATETC fe = {m_cfPrivate, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM here = {};
    here.tymed = TYMED_HGLOBAL;
    // With GetDataHere the caller supplies the medium and frees it afterwards. 64 bytes are more
    // than the 6 needed, so the render takes its branch for an existing block.
    here.hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, 64);
    EXPECT_EQ(S_OK, lpDataObject->GetDataHere(&fe, &here));
    EXPECT_EQ("Later", GlobalText(here.hGlobal));
    ::GlobalFree(here.hGlobal);
    // A COM caller never sees an exception from a render.
    pSource->bThrow = true;
    // OnRenderGlobalData throws during this call, and GetData has to turn that into a failure
    // code, since a C++ exception must not cross a COM interface.
    STGMEDIUM thrown = {};
    EXPECT_TRUE(FAILED(lpDataObject->GetData(&fe, &thrown)));
    // Reset because the flush at the end renders the format once more; a throw there would leave
    // no "Later" on the clipboard.
    pSource->bThrow = false;
    lpDataObject->Release();

    // A format rendered as a file reaches readers as a stream or a block.
    pSource->cfFileOnly = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA("Lorvane Test Streamed"));
    // This format is added after SetClipboard, so it is read from the source's own data object and
    // not through the clipboard.
    pSource->DelayRenderFileData(pSource->cfFileOnly);
    LPDATAOBJECT lpSource = pSource->GetDataObject();
    COleDataObject direct;
    direct.Attach(lpSource);
    // Asks for a stream explicitly, so the file returned is read from an IStream and not from a
    // global block.
    FORMATETC streamed = {pSource->cfFileOnly, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    std::unique_ptr<CFile> pStream(direct.GetFileData(pSource->cfFileOnly, &streamed));
    ASSERT_NE(nullptr, pStream);
    char sz[16] = {};
    // Here the count is exact, because a stream ends where the writing ended and is not rounded up
    // as a block may be.
    EXPECT_EQ(9u, pStream->Read(sz, sizeof(sz)));
    EXPECT_STREQ("Streamed", sz);
    // The same format asked for as a block: the global render answers FALSE for cfFileOnly, and
    // the bytes come from OnRenderFileData instead.
    HGLOBAL hStreamed = direct.GetGlobalData(pSource->cfFileOnly);
    EXPECT_EQ("Streamed", GlobalText(hStreamed));
    ::GlobalFree(hStreamed);
    // All readers let go before the flush: the stream, then direct, then data. A data object still
    // held would keep the source alive and bDeleted false.
    pStream.reset();
    direct.Release();
    data.Release();

    // Flushed, the clipboard keeps the data and lets the source go.
    COleDataSource::FlushClipboard();
    // The flush had the delayed format rendered while the source still existed, so the block read
    // next no longer depends on it.
    EXPECT_TRUE(bDeleted);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    EXPECT_EQ("Later", GlobalText(::GetClipboardData(m_cfPrivate)));
    ::CloseClipboard();
}

TEST_F(OleDataTransferTest, DataThatAnotherProgramPutOnTheClipboardIsRead)
{
    const BYTE privateBytes[] = {9, 8, 7};
    // The raw calls play the other program. SetClipboardData passes each handle to the system, so
    // none of them is freed here.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_TEXT, MakeText("from outside"));
    ::SetClipboardData(m_cfPrivate, MakeGlobal(privateBytes, sizeof(privateBytes)));
    ::SetClipboardData(CF_ENHMETAFILE, MakeMetafile());
    ::CloseClipboard();

    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
    EXPECT_TRUE(data.IsDataAvailable(m_cfPrivate));
    EXPECT_TRUE(data.IsDataAvailable(CF_ENHMETAFILE));
    HGLOBAL hText = data.GetGlobalData(CF_TEXT);
    EXPECT_EQ("from outside", GlobalText(hText));
    ::GlobalFree(hText);
    // The file's length is the block's: a reader never reads past it.
    std::unique_ptr<CFile> pFile(data.GetFileData(m_cfPrivate));
    ASSERT_NE(nullptr, pFile);
    EXPECT_GE(pFile->GetLength(), sizeof(privateBytes));
    BYTE bytes[3] = {};
    EXPECT_EQ(3u, pFile->Read(bytes, 3));
    EXPECT_EQ(0, std::memcmp(bytes, privateBytes, 3));
    STGMEDIUM medium = {};
    ASSERT_TRUE(data.GetData(CF_ENHMETAFILE, &medium));
    ENHMETAHEADER header = {};
    EXPECT_NE(0u, ::GetEnhMetaFileHeader(medium.hEnhMetaFile, sizeof(header), &header));
    ::ReleaseStgMedium(&medium);
    // A format that is not there gives nothing.
    EXPECT_EQ(nullptr, data.GetGlobalData(CF_DIB));
    EXPECT_EQ(nullptr, data.GetFileData(CF_DIB));
}

namespace {

// Shared by the targets, which append to it, and the scripted source, which reads it to decide
// when to drop. Tests clear it before each sequence they check.
std::vector<std::string> g_dropLog;

// A window that takes text drops and logs what its target hears.
class CDropWindow : public CWnd {
public:
    // Visible and topmost, so that the system's drag loop finds this window under the cursor. At
    // 120 wide, windows at x = 50 and x = 300 do not overlap.
    BOOL Make(int x)
    {
        return CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "drop", WS_POPUP | WS_VISIBLE, x, 50, 120, 120, nullptr,
                        nullptr);
    }
    // The handle is null when Make failed or was not called, and then there is nothing to destroy.
    ~CDropWindow() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

class CLogTarget : public COleDropTarget {
public:
    CLIPFORMAT cfAccepted = CF_TEXT;
    bool bThrowOnDrop = false;
    std::string strDropped;
    // Answers for both enter and over: nothing without the accepted format, a copy with Ctrl,
    // otherwise a move. It does not look at what the source allows; that filtering is left to the
    // caller.
    DROPEFFECT Decide(COleDataObject* pData, DWORD dwKeyState)
    {
        if (!pData->IsDataAvailable(cfAccepted))
            return DROPEFFECT_NONE;
        return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* pData, DWORD dwKeyState, CPoint point) override
    {
        g_dropLog.push_back("enter " + std::to_string(point.x) + "," + std::to_string(point.y));
        return Decide(pData, dwKeyState);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* pData, DWORD dwKeyState, CPoint) override
    {
        g_dropLog.push_back("over");
        return Decide(pData, dwKeyState);
    }
    void OnDragLeave(CWnd*) override { g_dropLog.push_back("leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT dropEffect, CPoint) override
    {
        // Logged before the throw, so a refused drop still shows that the handler was reached.
        g_dropLog.push_back(dropEffect == DROPEFFECT_COPY ? "drop copy" : "drop move");
        if (bThrowOnDrop)
            AfxThrowArchiveException(CArchiveException::badIndex);
        HGLOBAL h = pData->GetGlobalData(CF_TEXT);
        strDropped = GlobalText(h);
        ::GlobalFree(h);
        return TRUE;
    }
};

// IDropTarget takes screen points while the handlers get client points. For a borderless window at
// (300, 50), client (10, 20) is passed as (310, 70) and must be logged as "10,20" again.
POINTL ScreenPoint(CWnd& wnd, int x, int y)
{
    POINT pt = {x, y};
    ::ClientToScreen(wnd.m_hWnd, &pt);
    return POINTL{pt.x, pt.y};
}

} // namespace

TEST_F(OleDataTransferTest, ADropTargetHearsTheDragInClientPointsAndFiltersTheEffect)
{
    CDropWindow wnd;
    ASSERT_TRUE(wnd.Make(300));
    CLogTarget target;
    ASSERT_TRUE(target.Register(&wnd));
    EXPECT_FALSE(target.Register(&wnd)); // once per target

    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, MakeText("dragged"));
    LPDATAOBJECT lpData = source.GetDataObject();
    IDropTarget* pTarget = target.GetDropTarget();

    g_dropLog.clear();
    // The effect goes both ways: the allowed effects in, the chosen one out. It is therefore set
    // again before each call, or the last answer would narrow what the next call allows.
    DWORD dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, pTarget->DragEnter(lpData, MK_LBUTTON, ScreenPoint(wnd, 10, 20), &dwEffect));
    EXPECT_EQ(DROPEFFECT_MOVE, dwEffect);
    // A source that allows only copies gets a copy where a move was asked.
    dwEffect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, pTarget->DragOver(MK_LBUTTON, ScreenPoint(wnd, 60, 60), &dwEffect));
    EXPECT_EQ(DROPEFFECT_COPY, dwEffect);
    dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, pTarget->Drop(lpData, MK_CONTROL, ScreenPoint(wnd, 60, 60), &dwEffect));
    EXPECT_EQ(DROPEFFECT_COPY, dwEffect);
    EXPECT_EQ("dragged", target.strDropped);
    // Only one DragOver was made. The second "over" comes from Drop, which asks again with the
    // current keys, and MK_CONTROL then turns the move into a copy.
    EXPECT_EQ((std::vector<std::string>{"enter 10,20", "over", "over", "drop copy"}), g_dropLog);

    // Data the target does not take: no effect, and the drop just leaves.
    COleDataSource other;
    other.CacheGlobalData(m_cfPrivate, MakeText("x"));
    LPDATAOBJECT lpOther = other.GetDataObject();
    g_dropLog.clear();
    dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    pTarget->DragEnter(lpOther, MK_LBUTTON, ScreenPoint(wnd, 5, 5), &dwEffect);
    EXPECT_EQ(DROPEFFECT_NONE, dwEffect);
    dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    pTarget->Drop(lpOther, 0, ScreenPoint(wnd, 5, 5), &dwEffect);
    EXPECT_EQ(DROPEFFECT_NONE, dwEffect);
    // Drop asks once more through OnDragOver, gets no effect, and calls OnDragLeave in place of
    // OnDrop.
    EXPECT_EQ((std::vector<std::string>{"enter 5,5", "over", "leave"}), g_dropLog);

    // An exception in a handler refuses the drop and stays on this side.
    target.bThrowOnDrop = true;
    dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    pTarget->DragEnter(lpData, MK_LBUTTON, ScreenPoint(wnd, 5, 5), &dwEffect);
    dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_TRUE(FAILED(pTarget->Drop(lpData, 0, ScreenPoint(wnd, 5, 5), &dwEffect)));
    // The effect must be none as well: a source told of a move might delete data that was not
    // taken.
    EXPECT_EQ(DROPEFFECT_NONE, dwEffect);

    // Both sources live on the stack, so the references taken with GetDataObject are given back
    // before they are destroyed.
    lpOther->Release();
    lpData->Release();
    target.Revoke();
    EXPECT_EQ(nullptr, target.GetWindow());
}

TEST(OleDropEffect, FilteredByWhatTheSourceAllows)
{
    struct Case {
        DROPEFFECT asked, allowed, expected;
    };
    // A move falls back to a copy when only copies are allowed, but a copy never becomes a move,
    // which could cost the source its data. The scroll flag is no effect of its own and passes
    // through beside the filtered one.
    const Case cases[] = {
        {DROPEFFECT_MOVE, DROPEFFECT_MOVE | DROPEFFECT_COPY, DROPEFFECT_MOVE},
        {DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_NONE},
        {DROPEFFECT_LINK, DROPEFFECT_COPY, DROPEFFECT_NONE},
        {DROPEFFECT_MOVE | DROPEFFECT_SCROLL, DROPEFFECT_MOVE, DROPEFFECT_MOVE | DROPEFFECT_SCROLL},
        {DROPEFFECT_NONE, DROPEFFECT_MOVE, DROPEFFECT_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, AfxFilterDropEffect(c.asked, c.allowed)) << c.asked << " " << c.allowed;
}

namespace {

// Moves the mouse onto the target window and drops once the target has
// heard the drag there; gives up after a while.
class CScriptedSource : public COleDropSource {
public:
    // In screen coordinates, as SetCursorPos expects.
    POINT ptTarget = {};
    int nCalls = 0;
    // The drag loop calls this repeatedly, and its answer keeps the drag going, drops or cancels.
    // The key state is ignored because no mouse button is really held down.
    SCODE QueryContinueDrag(BOOL, DWORD) override
    {
        ++nCalls;
        if (nCalls == 1)
            ::SetCursorPos(ptTarget.x, ptTarget.y);
        if (std::find(g_dropLog.begin(), g_dropLog.end(), "over") != g_dropLog.end())
            return DRAGDROP_S_DROP;
        // The 101st call is the first to cancel, so a target that is never reached ends the drag
        // instead of hanging the test.
        return nCalls > 100 ? DRAGDROP_S_CANCEL : S_OK;
    }
};

} // namespace

TEST_F(OleDataTransferTest, TheSystemsDragLoopCarriesDataFromOneWindowToAnother)
{
    CDropWindow from;
    CDropWindow to;
    ASSERT_TRUE(from.Make(50));
    ASSERT_TRUE(to.Make(300));
    CLogTarget target;
    ASSERT_TRUE(target.Register(&to));
    ::SetCursorPos(100, 100); // over the first window

    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, MakeText("carried"));
    CScriptedSource dropSource;
    // The middle of the 120 by 120 window.
    POINTL pt = ScreenPoint(to, 60, 60);
    dropSource.ptTarget = POINT{pt.x, pt.y};
    // An "over" left from an earlier test would make the first QueryContinueDrag answer with a
    // drop before the target had heard anything.
    g_dropLog.clear();
    // Returns only when the drag has ended, so the log and strDropped are complete afterwards.
    const DROPEFFECT result = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, &dropSource);
    ASSERT_FALSE(g_dropLog.empty()) << "the drag loop never reached the window";
    EXPECT_EQ(DROPEFFECT_MOVE, result);
    EXPECT_EQ("carried", target.strDropped);
    EXPECT_EQ("drop move", g_dropLog.back());
}

TEST_F(OleDataTransferTest, PasteSpecialListsTheFormatsOnOfferAndTellsTheChoice)
{
    BITMAPINFOHEADER dib = {};
    dib.biSize = sizeof(dib);
    dib.biWidth = 1;
    dib.biHeight = 1;
    dib.biPlanes = 1;
    dib.biBitCount = 24;
    // One 24-bit pixel takes 3 bytes, and DIB rows are padded to a multiple of 4, hence the 4
    // bytes after the header.
    BYTE bytes[sizeof(dib) + 4] = {};
    std::memcpy(bytes, &dib, sizeof(dib));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_TEXT, MakeText("plain"));
    ::SetClipboardData(CF_DIB, MakeGlobal(bytes, sizeof(bytes)));
    ::CloseClipboard();

    // Runs the dialog once: collects the listed names in pShown, picks pszChoice and presses OK,
    // or cancels when it is null. Returns what DoModal returned.
    auto run = [&](const char* pszChoice, std::vector<std::string>* pShown) {
        COlePasteSpecialDialog dlg;
        dlg.AddStandardFormats();
        FORMATETC text = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        dlg.AddFormat(text, "Text", "Inserts the text.", OLEUIPASTE_PASTE);
        // DoModal blocks, so the list can only be examined from this hook while the dialog is up.
        // The scope has to be in place before DoModal and outlive it.
        CModalHookScope scope([&](CWnd* pModal) {
            HWND hList = ::GetDlgItem(pModal->m_hWnd, AFX_IDC_PASTE_LIST);
            const int nCount = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < nCount; ++i) {
                // LB_GETTEXT takes no buffer size, so the array must hold the longest name in the
                // list.
                char sz[128] = {};
                ::SendMessageA(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(sz));
                pShown->push_back(sz);
                if (pszChoice != nullptr && std::string(sz) == pszChoice)
                    ::SendMessageA(hList, LB_SETCURSEL, i, 0);
            }
            // No linkable object is on offer.
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pModal->m_hWnd, AFX_IDC_PASTE_LINK)));
            // Ends the dialog; without it DoModal would wait for a user.
            pModal->SendMessage(WM_COMMAND, pszChoice != nullptr ? IDOK : IDCANCEL, 0);
        });
        const INT_PTR nResult = dlg.DoModal();
        if (nResult == IDOK) {
            EXPECT_EQ(UINT(COlePasteSpecialDialog::pasteOther), dlg.GetSelectionType());
            EXPECT_EQ(CLIPFORMAT(CF_TEXT), dlg.GetSelectedFormat().cfFormat);
            // The choice is read from the data the dialog looked at.
            COleDataObject data;
            data.Attach(dlg.GetDataObject(), FALSE);
            HGLOBAL h = data.GetGlobalData(dlg.GetSelectedFormat().cfFormat);
            EXPECT_EQ("plain", GlobalText(h));
            ::GlobalFree(h);
        }
        return nResult;
    };
    std::vector<std::string> shown;
    EXPECT_EQ(IDOK, run("Text", &shown));
    auto listed = [&](const char* psz) { return std::find(shown.begin(), shown.end(), psz) != shown.end(); };
    EXPECT_TRUE(listed("Text"));
    EXPECT_TRUE(listed("Device Independent Bitmap"));
    EXPECT_FALSE(listed("Object"));
    // Standard formats were added too, but the list shows only those the clipboard holds, here
    // text and a DIB.
    EXPECT_FALSE(listed("Picture (Metafile)"));
    // run appends to the list it is given, so the names from the first run are dropped.
    shown.clear();
    EXPECT_EQ(IDCANCEL, run(nullptr, &shown));
}
