// The Library Bar's tab window and item view, and items made from dragged
// or pasted data, in real windows.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "LibraryContent.h"
#include "document/CommandTypes.h"
#include "document/DiagramDoc.h"
#include "document/DiagramModel.h"
#include "document/NotifyCommand.h"
#include "editing/DiagramRecords.h"
#include "framework/Archive.h"
#include "framework/MemFile.h"
#include "framework/SharedFile.h"
#include "shapes/RectangleComponent.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "framework/GlobalBlock.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/OleDataObject.h"
#include "framework/OleDataSource.h"
#include "images/PictureDib.h"
#include "libraries/LibraryEnvironment.h"
#include "libraries/LibraryTabWnd.h"
#include "libraries/LibraryTransfer.h"
#include "libraries/SymbolLibrary.h"
#include "dialogs/W2KFileDialog.h"
#include "editing/InsertAsGroupFlag.h"
#include "editing/PictureEditorService.h"
#include "framework/Bitmap.h"
#include "framework/CmdUI.h"
#include "framework/Resource.h"
#include "resources/res_app.h"
#include "resources/res_libraries.h"
#include "common/StackEventSink.h"

namespace {

std::string FullPath(const char* lpszRelative)
{
    char szFull[MAX_PATH] = "";
    ::GetFullPathNameA(lpszRelative, MAX_PATH, szFull, nullptr);
    return szFull;
}

void CopyFixture(const char* lpszFixture, const char* lpszTo)
{
    ::CopyFileA(lpszFixture, lpszTo, FALSE);
    ::SetFileAttributesA(lpszTo, FILE_ATTRIBUTE_NORMAL);
}

// Records the library notices (10 and 11) a tab window fires.
class NoticeLog : public CStackEventSink {
public:
    void OnDiagramEvent(IDiagramModel*, CDiagramCommand* pCommand) override
    {
        const int nCode = pCommand->GetNotifyCode();
        if (pCommand->GetTypeID() == CMDTYPE_NOTIFY && (nCode == 10 || nCode == 11))
            entries.push_back(std::to_string(nCode) + " " +
                              static_cast<LPCSTR>(static_cast<CNotifyCommand*>(pCommand)->GetPayload()));
    }
    std::vector<std::string> entries;
};

// A tab window whose file dialogs answer from a script.
class ScriptedTabWnd : public CLibraryTabWnd {
public:
    using CLibraryTabWnd::CLibraryTabWnd;
    CString strSaveAs;
    int nSaveAsAsked = 0;

protected:
    CString AskLibraryPath() override { return CString(); }
    CString AskSaveAsPath(const CSymbolLibrary&) override
    {
        ++nSaveAsAsked;
        return strSaveAs;
    }
};

class LibraryBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        CLibraryEnvironment env;
        env.folders.push_back(CString(FullPath("bar_lib").c_str()));
        ::CreateDirectoryA("bar_lib", nullptr);
        CopyFixture("fixtures/v3.lvl", "bar_lib\\Shapes.lvl");
        SetLibraryEnvironment(env);
        m_hParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr,
                                      nullptr, nullptr);
        m_parent.Attach(m_hParent);
    }
    void TearDown() override
    {
        m_parent.Detach();
        ::DestroyWindow(m_hParent);
    }
    std::unique_ptr<ScriptedTabWnd> MakeTabWnd(CDiagramDoc* pDoc)
    {
        auto pTab = std::make_unique<ScriptedTabWnd>(pDoc);
        EXPECT_TRUE(pTab->Create(WS_VISIBLE, CRect(0, 0, 200, 400), &m_parent, CLibraryTabWnd::kControlId));
        return pTab;
    }
    void Notify(CDiagramDoc& doc, int nCode, LPCSTR lpszText)
    {
        CNotifyCommand notification(doc.GetDiagram(), nCode);
        notification.SetPayload(const_cast<char*>(lpszText));
        doc.GetDiagram()->Fire(nullptr, &notification);
    }
    HWND m_hParent = nullptr;
    CWnd m_parent;
};

} // namespace

TEST_F(LibraryBarTest, DocumentNamesOpenThatFileOrOneFromTheLibraryFolders)
{
    CDiagramDoc doc;
    auto pTab = MakeTabWnd(&doc);
    ASSERT_EQ(pTab->GetLibraryCount(), 1);
    EXPECT_TRUE(pTab->IsUntitled(0));
    // No such file, a folder, a name starting with "." and a name on
    // another machine open nothing.
    for (const char* pszName : {"C:\\No Such Library.lvl", "bar_lib", ".lvl", "\\\\server\\share\\Shapes.lvl"})
        Notify(doc, NOTIFY_OPEN_LIBRARY, pszName);
    EXPECT_TRUE(pTab->IsUntitled(0));
    // A file of that name opens as it is named.
    Notify(doc, NOTIFY_OPEN_LIBRARY, "bar_lib/Shapes.lvl");
    ASSERT_EQ(pTab->GetLibraryCount(), 1);
    EXPECT_STREQ(pTab->GetLibraryName(0), "Shapes");
    EXPECT_EQ(pTab->GetLibrary(0)->GetItemCount(), 3);
    // A bare name, with or without its extension, from the library folders.
    Notify(doc, NOTIFY_OPEN_LIBRARY, "Shapes");
    ASSERT_EQ(pTab->GetLibraryCount(), 1);
    EXPECT_STREQ(pTab->GetLibraryName(0), "Shapes");
    EXPECT_EQ(pTab->GetLibrary(0)->GetItemCount(), 3);
    Notify(doc, NOTIFY_OPEN_LIBRARY, "Shapes.lvl");
    EXPECT_EQ(pTab->GetLibraryCount(), 1);
    EXPECT_EQ(pTab->GetItemView().GetLibrary(), pTab->GetLibrary(0));

    // The listener holds the window's own reference through Unadvise.
    EXPECT_EQ(pTab->GetRefCount(), 2);
    pTab->DestroyWindow();
    EXPECT_EQ(pTab->GetRefCount(), 1);
}

TEST_F(LibraryBarTest, TwoBarsShareOneLibraryObjectAndNeitherSaveIsLost)
{
    CDiagramDoc doc1, doc2;
    auto pTab1 = MakeTabWnd(&doc1);
    auto pTab2 = MakeTabWnd(&doc2);
    ASSERT_TRUE(pTab1->OpenLibrary(FullPath("bar_lib\\Shapes.lvl").c_str()));
    ASSERT_TRUE(pTab2->OpenLibrary(FullPath("BAR_LIB\\shapes.LVL").c_str()));
    ASSERT_EQ(pTab1->GetLibrary(0), pTab2->GetLibrary(0));
    EXPECT_TRUE(pTab1->ChangeCurrent([](CSymbolLibrary& lib) {
        lib.GetItem(0)->SetName("From one");
        return true;
    }));
    EXPECT_TRUE(pTab2->ChangeCurrent([](CSymbolLibrary& lib) {
        lib.GetItem(1)->SetName("From two");
        return true;
    }));
    CSymbolLibrary reread;
    ASSERT_EQ(reread.LoadFile("bar_lib\\Shapes.lvl"), 0);
    EXPECT_STREQ(reread.GetItem(0)->GetName(), "From one");
    EXPECT_STREQ(reread.GetItem(1)->GetName(), "From two");
    CopyFixture("fixtures/v3.lvl", "bar_lib\\Shapes.lvl");
}

TEST_F(LibraryBarTest, ChangesOfTheUntitledLibraryAskForANameAndSaveAsTellsBothPaths)
{
    CDiagramDoc doc;
    NoticeLog log;
    doc.GetDiagram()->Advise(&log);
    auto pTab = MakeTabWnd(&doc);
    auto addItem = [](CSymbolLibrary& lib) {
        auto pItem = new CLibraryItem(WORD(1));
        pItem->SetName("Added");
        lib.InsertItem(0, pItem);
        return true;
    };
    // Cancelled: the item goes again.
    EXPECT_FALSE(pTab->ChangeCurrent(addItem));
    EXPECT_EQ(pTab->nSaveAsAsked, 1);
    EXPECT_EQ(pTab->GetLibrary(0)->GetItemCount(), 0);
    // Named: saved there, and the document hears of the new path.
    ::DeleteFileA("bar_lib\\Mine.lvl");
    pTab->strSaveAs = FullPath("bar_lib\\Mine.lvl").c_str();
    EXPECT_TRUE(pTab->ChangeCurrent(addItem));
    EXPECT_STREQ(pTab->GetLibraryName(0), "Mine");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0], "10 " + FullPath("bar_lib\\Mine.lvl"));
    // Saved under another name when the file cannot be written: the old
    // path is closed and the new one opened.
    log.entries.clear();
    ::SetFileAttributesA("bar_lib\\Mine.lvl", FILE_ATTRIBUTE_READONLY);
    pTab->strSaveAs = FullPath("bar_lib\\Mine2.lvl").c_str();
    ::DeleteFileA("bar_lib\\Mine2.lvl");
    {
        CMessageBoxRecorder boxes;
        EXPECT_TRUE(pTab->ChangeCurrent(addItem));
    }
    ::SetFileAttributesA("bar_lib\\Mine.lvl", FILE_ATTRIBUTE_NORMAL);
    std::vector<std::string> expected = {"11 " + FullPath("bar_lib\\Mine.lvl"), "10 " + FullPath("bar_lib\\Mine2.lvl")};
    EXPECT_EQ(log.entries, expected);
    doc.GetDiagram()->Unadvise(&log);
}

TEST_F(LibraryBarTest, ClosingLibrariesKeepsOneSelected)
{
    CDiagramDoc doc;
    auto pTab = MakeTabWnd(&doc);
    CopyFixture("fixtures/v2.lvl", "bar_lib\\Two.lvl");
    ASSERT_TRUE(pTab->OpenLibrary(FullPath("bar_lib\\Shapes.lvl").c_str()));
    ASSERT_TRUE(pTab->OpenLibrary(FullPath("bar_lib\\Two.lvl").c_str()));
    EXPECT_EQ(pTab->GetLibraryCount(), 2);
    EXPECT_EQ(pTab->GetCurrentIndex(), 1);
    pTab->CloseLibrary(1);
    EXPECT_EQ(pTab->GetCurrentIndex(), 0);
    pTab->CloseLibrary(0);
    ASSERT_EQ(pTab->GetLibraryCount(), 1);
    EXPECT_TRUE(pTab->IsUntitled(0));
    EXPECT_EQ(pTab->CloseLibrary(5), 0);
    // A library that does not load leaves the list as it was.
    {
        CMessageBoxRecorder boxes;
        std::ofstream("bar_lib\\Bad.lvl") << "not a library";
        EXPECT_FALSE(pTab->OpenLibrary(FullPath("bar_lib\\Bad.lvl").c_str()));
        EXPECT_EQ(boxes.GetCount(), 1);
    }
    EXPECT_EQ(pTab->GetLibraryCount(), 1);
}

TEST_F(LibraryBarTest, TabNamesAreShortenedToTheirTabAndOptionsAreClamped)
{
    HDC hdc = ::CreateCompatibleDC(nullptr);
    const CString strName = "Block Diagram Symbols";
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hdc, strName, strName.GetLength(), &size);
    // Just too wide for the whole name: it is shortened too.
    EXPECT_STREQ(CLibraryTabWnd::ShortenTabName(hdc, strName, size.cx + 40 - 1),
                 strName.Left(strName.GetLength() - 1) + "...");
    EXPECT_STREQ(CLibraryTabWnd::ShortenTabName(hdc, strName, size.cx + 40), strName);
    ::DeleteDC(hdc);

    CLibraryEnvironment env;
    env.nViewMode = 99;
    env.nIconBorder = -5;
    env.nLabelLines = 1000;
    SetLibraryEnvironment(env);
    EXPECT_EQ(GetLibraryEnvironment().nViewMode, 3);
    EXPECT_EQ(GetLibraryEnvironment().nIconBorder, 0);
    EXPECT_EQ(GetLibraryEnvironment().nLabelLines, int(kLibraryMaxLabelLines));
    env.nLabelLines = 0;
    SetLibraryEnvironment(env);
    EXPECT_EQ(GetLibraryEnvironment().nLabelLines, 1);
}

TEST_F(LibraryBarTest, ItemViewLaysOutSelectsAndTakesDroppedText)
{
    CDiagramDoc doc;
    auto pTab = MakeTabWnd(&doc);
    ASSERT_TRUE(pTab->OpenLibrary(FullPath("bar_lib\\Shapes.lvl").c_str()));
    CLibraryItemView& view = pTab->GetItemView();
    CRect rc;
    view.GetClientRect(&rc);
    EXPECT_EQ(view.GetColumns(), std::max(rc.Width() / 54, 1));
    const CRect icon = view.GetItemRect(1, CLibraryItemView::partIcon);
    EXPECT_EQ(view.HitTestItem(icon.CenterPoint().x, icon.CenterPoint().y, CLibraryItemView::partIcon), 1);
    // A drop inserts at the nearest boundary between two cells: the left
    // half of item 1's cell before it, the right half after it; never
    // beyond the last item.
    const CRect cell = view.GetItemRect(1, CLibraryItemView::partCell);
    EXPECT_EQ(view.HitTestInsert(cell.left + 2, cell.top + 2), 1);
    EXPECT_EQ(view.HitTestInsert(cell.left + cell.Width() / 2 + 1, cell.top + 2), 2);
    EXPECT_EQ(view.HitTestInsert(rc.right - 1, rc.bottom - 1), 3);
    // Over an item the mouse shows the move cursor, elsewhere the arrow.
    ::SendMessageA(view.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(icon.CenterPoint().x, icon.CenterPoint().y));
    EXPECT_EQ(view.GetMouseCursor(), ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_MOVE_OVER)));
    ::SendMessageA(view.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(rc.right - 1, rc.bottom - 1));
    EXPECT_EQ(view.GetMouseCursor(), ::LoadCursorA(nullptr, IDC_ARROW));
    view.SelectItem(7);
    EXPECT_EQ(view.GetSelection(), -1);
    {
        // Painting the tabs and the items says nothing.
        CMessageBoxRecorder boxes;
        view.SelectItem(0);
        view.UpdateWindow();
        pTab->Invalidate();
        pTab->UpdateWindow();
        EXPECT_EQ(boxes.GetCount(), 0) << boxes.GetLastText();
    }
    // Labels: a name up to its end or its line break; a long one cut with
    // "..." on the last line.
    HDC hdc = ::GetDC(view.m_hWnd);
    int nPosition = 0;
    EXPECT_STREQ(view.GetLabelLine(hdc, "Box", nPosition, 100, FALSE), "Box");
    EXPECT_EQ(nPosition, 3);
    nPosition = 0;
    EXPECT_STREQ(view.GetLabelLine(hdc, "Note\r\nline", nPosition, 100, FALSE), "Note");
    EXPECT_EQ(nPosition, 6);
    nPosition = 0;
    const CString strLong = view.GetLabelLine(hdc, "Block Diagram Symbols", nPosition, 40, TRUE);
    EXPECT_EQ(strLong.Right(3), CString("..."));
    EXPECT_LT(nPosition, 21);
    ::ReleaseDC(view.m_hWnd, hdc);

    // Text dropped in makes a text item before the item under the point.
    COleDataSource source;
    const char szText[] = "dropped\ttext";
    source.CacheGlobalData(CF_TEXT, GlobalCopyOf(std::vector<BYTE>(szText, szText + sizeof(szText))));
    COleDataObject data;
    data.Attach(source.GetDataObject(), TRUE);
    const CPoint before(cell.left + 2, icon.CenterPoint().y);
    EXPECT_EQ(view.OnDragOver(&data, 0, before), DROPEFFECT(DROPEFFECT_COPY));
    ASSERT_TRUE(view.OnDrop(&data, DROPEFFECT_COPY, before));
    CSymbolLibrary* pLibrary = pTab->GetLibrary(0);
    ASSERT_EQ(pLibrary->GetItemCount(), 4);
    EXPECT_STREQ(pLibrary->GetItem(1)->GetName(), "dropped text");
    EXPECT_EQ(view.GetSelection(), 1);
    CSymbolLibrary reread;
    ASSERT_EQ(reread.LoadFile("bar_lib\\Shapes.lvl"), 0);
    EXPECT_EQ(reread.GetItemCount(), 4);
    // Deleted again.
    view.DeleteSelection();
    ASSERT_EQ(reread.LoadFile("bar_lib\\Shapes.lvl"), 0);
    EXPECT_EQ(reread.GetItemCount(), 3);
    // A rename trims the name and saves it.
    view.SelectItem(0);
    view.StartRename();
    EXPECT_TRUE(view.IsRenaming());
    ::SetWindowTextA(::GetFocus(), "  Renamed  ");
    view.EndRename();
    EXPECT_FALSE(view.IsRenaming());
    ASSERT_EQ(reread.LoadFile("bar_lib\\Shapes.lvl"), 0);
    EXPECT_STREQ(reread.GetItem(0)->GetName(), "Renamed");
    CopyFixture("fixtures/v3.lvl", "bar_lib\\Shapes.lvl");
}

TEST_F(LibraryBarTest, AViewModeChangedInTheOptionsLaysTheItemsOutAtTheNextPaint)
{
    CDiagramDoc doc;
    auto pTab = MakeTabWnd(&doc);
    ASSERT_TRUE(pTab->OpenLibrary(FullPath("bar_lib\\Shapes.lvl").c_str()));
    CLibraryItemView& view = pTab->GetItemView();
    ASSERT_GT(view.GetColumns(), 1) << "icons with names lie side by side";
    // "Name only": one name a row, each row below the last.
    CLibraryEnvironment env = GetLibraryEnvironment();
    env.nViewMode = 2;
    SetLibraryEnvironment(env);
    view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(view.GetColumns(), 1);
    const CRect first = view.GetItemRect(0, CLibraryItemView::partLabel);
    const CRect second = view.GetItemRect(1, CLibraryItemView::partLabel);
    EXPECT_LE(first.bottom, second.top);
    env.nViewMode = 0;
    SetLibraryEnvironment(env);
}

TEST(LibraryTransfer, TextAndPictureDataMakeItems)
{
    const BYTE ten[] = "0123456789";
    EXPECT_EQ(LibraryNameFromText(ten, 10).GetLength(), 10);
    std::vector<BYTE> thousand(1000, 'a');
    EXPECT_EQ(LibraryNameFromText(thousand.data(), thousand.size()).GetLength(), 64);
    const BYTE mixed[] = "a\tb\r\nc\x01";
    EXPECT_STREQ(LibraryNameFromText(mixed, sizeof(mixed)), "a b\r\nc ");

    auto makeDib = [](int cx, int cy, DWORD biSize, DWORD biClrUsed) {
        std::vector<BYTE> dib(40 + ((cx * 3 + 3) & ~3) * cy, 0x80);
        BITMAPINFOHEADER h = {};
        h.biSize = biSize;
        h.biWidth = cx;
        h.biHeight = cy;
        h.biPlanes = 1;
        h.biBitCount = 24;
        h.biClrUsed = biClrUsed;
        std::memcpy(dib.data(), &h, sizeof(h));
        return dib;
    };
    struct Case {
        int cx, cy;
        DWORD biSize, biClrUsed;
        bool bItem;
    } cases[] = {{16, 16, 40, 0, true}, {64, 48, 40, 0, true}, {16, 16, 0x7FFFFFFF, 0, false},
                 {16, 16, 20, 0, false},
                 // A colour count means nothing at 24 bits a pixel.
                 {16, 16, 40, 0x40000000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + " " + std::to_string(c.biSize));
        const std::vector<BYTE> dib = makeDib(c.cx, c.cy, c.biSize, c.biClrUsed);
        COleDataSource source;
        source.CacheGlobalData(CF_DIB, GlobalCopyOf(dib));
        COleDataObject data;
        data.Attach(source.GetDataObject(), TRUE);
        std::unique_ptr<CLibraryItem> pItem = MakeLibraryItemFromData(&data, 32);
        ASSERT_EQ(pItem != nullptr, c.bItem);
        if (!pItem)
            continue;
        EXPECT_STREQ(pItem->GetName(), "Bitmap");
        EXPECT_EQ(pItem->GetItemFormat(), CF_DIB);
        ASSERT_NE(pItem->GetColorPicture(), nullptr);
        EXPECT_EQ(pItem->GetColorPicture()->GetWidth(), 32);
        // A small picture is centred with a transparent border; a large one
        // is stretched and opaque.
        EXPECT_EQ(pItem->GetColorPicture()->transparent, c.cx < 32 ? TRUE : FALSE);
    }
}

TEST(LibraryTransfer, ItemsOfferTheirBlocksAndNeverADroppedFileList)
{
    CSymbolLibrary lib;
    FillContent(lib);
    CLibraryItem* pBox = lib.GetItem(0);
    // A block stored under CF_HDROP (from a damaged or hostile file) is not
    // offered: it would hand a receiver a file list made from stored bytes.
    const BYTE files[] = "C:\\x\0\0";
    HGLOBAL h = GlobalCopyOf(std::vector<BYTE>(files, files + sizeof(files)));
    pBox->AddClipboardData(CF_HDROP, h);
    ::GlobalFree(h);
    EXPECT_EQ(pBox->GetOfferFormat(pBox->GetBlockCount() - 1), 0u);

    COleDataSource source;
    OfferLibraryItem(*pBox, &source);
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    EXPECT_FALSE(data.IsDataAvailable(CF_HDROP));
    // "Diagram" carries the stored diagram data, not the item's own form.
    HGLOBAL hDiagram = data.GetGlobalData(static_cast<CLIPFORMAT>(LibraryDiagramFormat()));
    ASSERT_NE(hDiagram, nullptr);
    {
        CGlobalLock lock(hDiagram);
        const BYTE* p = static_cast<const BYTE*>(lock.Data());
        EXPECT_EQ(std::vector<BYTE>(p, p + 3000), ContentDiagramBytes());
    }
    ::GlobalFree(hDiagram);
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
}

TEST(LibraryTransfer, DiagramDataMakesAnItemWithItsIconAndTheData)
{
    CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
    {
        CComponentList partners, list;
        CRectangleComponent* pRect = new CRectangleComponent;
        pRect->AddRef();
        pRect->CreatePlain(0, 0, 400, 200);
        list.Add(pRect);
        CArchive ar(&file, CArchive::store);
        ar << LONG(5) << LONG(6);
        WriteComponentRecords(ar, &partners, nullptr);
        WriteComponentRecords(ar, &list, nullptr);
        ar.Close();
        ReleaseReadComponents(&list);
    }
    COleDataSource source;
    source.CacheGlobalData(static_cast<CLIPFORMAT>(LibraryDiagramFormat()), file.Detach());
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    std::unique_ptr<CLibraryItem> pItem = MakeLibraryItemFromData(&data, 32);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->GetItemFormat(), LibraryDiagramFormat());
    ASSERT_EQ(pItem->GetBlockCount(), 1);
    EXPECT_STREQ(pItem->GetFormatName(0), "Diagram");
    ASSERT_NE(pItem->GetColorPicture(), nullptr);
    EXPECT_EQ(pItem->GetColorPicture()->GetWidth(), 32);
    // The item's data reads back as one component.
    CMemFile back(const_cast<BYTE*>(pItem->GetBlockData(0)), pItem->GetBlockSize(0));
    CArchive ar(&back, CArchive::load);
    LONG x = 0, y = 0;
    ar >> x >> y;
    CComponentList partners, read;
    ReadComponentRecords(ar, &partners);
    ReadComponentRecords(ar, &read, &partners);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(read.GetSize(), 1);
    ReleaseReadComponents(&read);
    ReleaseReadComponents(&partners);
}

TEST(LibraryTransfer, AnIconDrawnFromShapesKeepsEveryEdge)
{
    // Boxes larger than the icon, wide and tall, each outlined in black.
    const RECT boxes[] = {{0, 0, 120, 80}, {0, 0, 400, 200}, {0, 0, 150, 300}, {0, 0, 1000, 1000}};
    for (const RECT& box : boxes) {
        SCOPED_TRACE(box.right);
        CComponentList list;
        CRectangleComponent* pRect = new CRectangleComponent;
        pRect->AddRef();
        pRect->CreatePlain(box.left, box.top, box.right, box.bottom);
        CLineProperties line(PROPID_LINE);
        line.SetLineColor(RGB(0, 0, 0));
        pRect->PutProperty(&line);
        // Filled white, as the canvas defaults fill a drawn rectangle.
        CFillProperties fill(PROPID_FILL);
        fill.SetBackgroundColor(RGB(255, 255, 255));
        pRect->PutProperty(&fill);
        list.Add(pRect);
        std::unique_ptr<CLibraryItem> pItem = MakeLibraryItemFromComponents(&list);
        ReleaseReadComponents(&list);
        CBitmap color, mask;
        ASSERT_TRUE(pItem->GetIconBitmaps(32, color, mask));
        HDC hdc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hdc, color.m_hObject);
        // The dark pixels' extent: the outline on all four sides, as far
        // from the right and bottom as from the left and top.
        int left = 32, top = 32, right = -1, bottom = -1;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const COLORREF c = ::GetPixel(hdc, x, y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        ::SelectObject(hdc, hOld);
        ::DeleteDC(hdc);
        ASSERT_GE(right, 0) << "no outline drawn";
        const int width = box.right - box.left, height = box.bottom - box.top;
        const int drawnWidth = width >= height ? 32 : 32 * (width + 2) / (height + 2);
        const int drawnHeight = height >= width ? 32 : 32 * (height + 2) / (width + 2);
        EXPECT_GE(right - left + 1, drawnWidth - 2);
        EXPECT_GE(bottom - top + 1, drawnHeight - 2);
        EXPECT_LE(std::abs((31 - right) - left), 1);
        EXPECT_LE(std::abs((31 - bottom) - top), 1);
    }
}

namespace {

// Answers as the user would: OK with a blue icon bordered in its
// transparent colour, or Cancel.
class CIconEditorStandIn : public IPictureEditor {
public:
    BOOL EditPicture(CWnd* pParent, HBITMAP hPicture, BOOL& bTransparent, COLORREF& crKey, HBITMAP* phResult,
                     BOOL bAllowResize) override
    {
        ++nRuns;
        bAllowResizeSeen = bAllowResize;
        parentSeen = pParent;
        BITMAP bm = {};
        ::GetObjectA(hPicture, sizeof(bm), &bm);
        sizeSeen = CSize(bm.bmWidth, bm.bmHeight);
        bTransparentSeen = bTransparent;
        crKeySeen = crKey;
        HDC hdc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hdc, hPicture);
        crCentreSeen = ::GetPixel(hdc, bm.bmWidth / 2, bm.bmHeight / 2);
        ::SelectObject(hdc, hOld);
        if (!bOK)
            return FALSE;
        // Drawn at another size than it was given: the icon keeps its own.
        HDC hScreen = ::GetDC(nullptr);
        HBITMAP hResult = ::CreateCompatibleBitmap(hScreen, 64, 64);
        ::ReleaseDC(nullptr, hScreen);
        hOld = ::SelectObject(hdc, hResult);
        RECT all = {0, 0, 64, 64}, inner = {8, 8, 56, 56};
        HBRUSH hKey = ::CreateSolidBrush(crKey), hBlue = ::CreateSolidBrush(RGB(0, 0, 255));
        ::FillRect(hdc, &all, hKey);
        ::FillRect(hdc, &inner, hBlue);
        ::DeleteObject(hKey);
        ::DeleteObject(hBlue);
        ::SelectObject(hdc, hOld);
        ::DeleteDC(hdc);
        *phResult = hResult;
        return TRUE;
    }
    BOOL bOK = TRUE;
    BOOL bAllowResizeSeen = TRUE;
    int nRuns = 0;
    CWnd* parentSeen = nullptr;
    CSize sizeSeen;
    BOOL bTransparentSeen = FALSE;
    COLORREF crKeySeen = 0, crCentreSeen = 0;
};

struct IconEditorInstalled {
    CIconEditorStandIn editor;
    IPictureEditor* pOld = SetPictureEditor(&editor);
    ~IconEditorInstalled() { SetPictureEditor(pOld); }
};

BOOL IsEditIconEnabled(CLibraryItemView& view)
{
    CTestCmdUI state;
    state.m_nID = ID_LIBRARY_ITEM_EDIT_ICON;
    state.DoUpdate(&view, TRUE);
    return state.m_bEnabled;
}

std::vector<BYTE> FileBytes(const char* lpszPath)
{
    std::ifstream in(lpszPath, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

COLORREF IconPixel(CLibraryItem& item, int x, int y, bool bMask)
{
    CBitmap color, mask;
    if (!item.GetIconBitmaps(32, color, mask))
        return CLR_INVALID;
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, bMask ? mask : color);
    const COLORREF cr = ::GetPixel(hdc, x, y);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    return cr;
}

} // namespace

TEST_F(LibraryBarTest, EditIconRunsThePictureEditorAsOneSavedChange)
{
    CDiagramDoc doc;
    auto pTab = MakeTabWnd(&doc);
    ASSERT_TRUE(pTab->OpenLibrary(FullPath("bar_lib\\Shapes.lvl").c_str()));
    CLibraryItemView& view = pTab->GetItemView();
    view.SelectItem(0);
    EXPECT_FALSE(IsEditIconEnabled(view)); // no editor installed
    IconEditorInstalled installed;
    EXPECT_TRUE(IsEditIconEnabled(view));

    // Cancel: nothing changes, nothing is written.
    const std::vector<BYTE> before = FileBytes("bar_lib\\Shapes.lvl");
    installed.editor.bOK = FALSE;
    pTab->SendMessage(WM_COMMAND, ID_LIBRARY_ITEM_EDIT_ICON);
    ASSERT_EQ(installed.editor.nRuns, 1);
    EXPECT_EQ(installed.editor.parentSeen, pTab.get());
    // The Box's icon at the icon size, its white border the transparent colour.
    EXPECT_EQ(installed.editor.sizeSeen, CSize(32, 32));
    // An icon keeps its size: the editor offers no resize.
    EXPECT_FALSE(installed.editor.bAllowResizeSeen);
    EXPECT_TRUE(installed.editor.bTransparentSeen);
    EXPECT_EQ(installed.editor.crKeySeen, RGB(255, 255, 255));
    EXPECT_EQ(installed.editor.crCentreSeen, RGB(200, 30, 30));
    EXPECT_EQ(FileBytes("bar_lib\\Shapes.lvl"), before);

    // OK: the new icon, its mask made from the transparent colour, is saved.
    installed.editor.bOK = TRUE;
    pTab->SendMessage(WM_COMMAND, ID_LIBRARY_ITEM_EDIT_ICON);
    EXPECT_EQ(installed.editor.nRuns, 2);
    CSymbolLibrary reread;
    ASSERT_EQ(reread.LoadFile("bar_lib\\Shapes.lvl"), 0);
    ASSERT_EQ(reread.GetItemCount(), 3);
    for (CLibraryItem* pItem : {pTab->GetLibrary(0)->GetItem(0), reread.GetItem(0)}) {
        EXPECT_EQ(IconPixel(*pItem, 16, 16, false), RGB(0, 0, 255));
        EXPECT_EQ(IconPixel(*pItem, 16, 16, true), RGB(0, 0, 0));
        EXPECT_EQ(IconPixel(*pItem, 1, 1, true), RGB(255, 255, 255));
    }
    // An item without pictures starts from a blank icon with no transparency.
    view.SelectItem(1);
    pTab->SendMessage(WM_COMMAND, ID_LIBRARY_ITEM_EDIT_ICON);
    EXPECT_EQ(installed.editor.sizeSeen, CSize(32, 32));
    EXPECT_FALSE(installed.editor.bTransparentSeen);
    ASSERT_EQ(reread.LoadFile("bar_lib\\Shapes.lvl"), 0);
    EXPECT_EQ(IconPixel(*reread.GetItem(1), 16, 16, false), RGB(0, 0, 255));
    EXPECT_EQ(IconPixel(*reread.GetItem(1), 1, 1, true), RGB(0, 0, 0));

    CopyFixture("fixtures/v3.lvl", "bar_lib\\Shapes.lvl");
}

TEST_F(LibraryBarTest, SaveAsUsesTheProgramsSaveDialogForLibrariesOnly)
{
    CDiagramDoc doc;
    auto pTab = MakeTabWnd(&doc);
    std::unique_ptr<CW2KFileDialog> pDialog = pTab->MakeSaveAsDialog();
    ASSERT_NE(pDialog, nullptr);
    const OPENFILENAMEA& ofn = pDialog->m_ofn;
    // The dialog asks before a file is replaced itself, in place of the
    // system's prompt.
    EXPECT_EQ(ofn.Flags & (OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN), DWORD(OFN_NOREADONLYRETURN));
    EXPECT_STREQ(ofn.lpstrDefExt, "lvl");
    EXPECT_STREQ(ofn.lpstrInitialDir, FullPath("bar_lib").c_str());
    // The filter holds the library entry alone.
    std::string filter;
    for (const char* p = ofn.lpstrFilter; p && *p; p += std::strlen(p) + 1)
        filter += std::string(p) + "|";
    EXPECT_EQ(filter.find("*.*"), std::string::npos) << filter;
    EXPECT_NE(filter.find("*.lvl"), std::string::npos) << filter;
}

namespace {

// An item view whose drag loop only notes the insert-as-group flag and
// answers that the item was copied.
class DragRecordingView : public CLibraryItemView {
public:
    using CLibraryItemView::DragOut;
    DROPEFFECT RunDragLoop(COleDataSource&) override
    {
        flagDuringDrag = GetInsertAsGroupFlag();
        return DROPEFFECT_COPY;
    }
    DWORD flagDuringDrag = 99;
};

} // namespace

namespace {

// An item view whose drag ends in a drop onto the view itself.
class DropBackView : public CLibraryItemView {
public:
    using CLibraryItemView::DragOut;
    DROPEFFECT RunDragLoop(COleDataSource&) override
    {
        bDropped = OnDrop(nullptr, DROPEFFECT_MOVE, dropAt);
        return DROPEFFECT_MOVE;
    }
    CPoint dropAt;
    BOOL bDropped = FALSE;
};

} // namespace

TEST_F(LibraryBarTest, AnItemDroppedOnItsOwnPlaceSavesTheLibraryUnchanged)
{
    CDiagramDoc doc;
    auto pTab = MakeTabWnd(&doc);
    ASSERT_TRUE(pTab->OpenLibrary(FullPath("bar_lib\\Shapes.lvl").c_str()));
    CSymbolLibrary* pLibrary = pTab->GetLibrary(0);
    std::vector<CString> names;
    for (int i = 0; i < pLibrary->GetItemCount(); ++i)
        names.push_back(pLibrary->GetItem(i)->GetName());
    DropBackView view;
    view.SetStyle(pTab->GetItemView().GetStyle());
    view.SetTabWnd(pTab.get());
    view.SetLibrary(pLibrary);
    const size_t nBefore = LibraryFileBytes("bar_lib\\Shapes.lvl").size();
    // The boundary before the first item: the dragged first item's own place.
    view.dropAt = CPoint(2, 2);
    view.DragOut(0);
    EXPECT_TRUE(view.bDropped);
    // Saved (a quick save appends a new directory), the order as it was.
    EXPECT_GT(LibraryFileBytes("bar_lib\\Shapes.lvl").size(), nBefore);
    CSymbolLibrary reread;
    ASSERT_EQ(reread.LoadFile("bar_lib\\Shapes.lvl"), 0);
    ASSERT_EQ(reread.GetItemCount(), static_cast<int>(names.size()));
    for (int i = 0; i < reread.GetItemCount(); ++i)
        EXPECT_STREQ(reread.GetItem(i)->GetName(), names[i]);
}

TEST_F(LibraryBarTest, DragsOutOfALibraryWithFlagBitZeroInsertAsOneGroup)
{
    for (DWORD dwFlags : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(dwFlags);
        CSymbolLibrary lib;
        FillContent(lib);
        lib.SetFlags(dwFlags);
        DragRecordingView view;
        view.SetLibrary(&lib);
        view.DragOut(0);
        EXPECT_EQ(view.flagDuringDrag, dwFlags & 1);
        EXPECT_EQ(GetInsertAsGroupFlag(), 0u);
    }
}
