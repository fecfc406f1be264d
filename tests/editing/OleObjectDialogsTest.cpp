// The dialogs of an embedded object in a diagram view, answered as a user
// would: OLE Properties scales the object, Links updates, re-points, opens
// and breaks the diagram's links, Convert changes the object's class or the
// class it runs as. Each dialog is kept as a screenshot over the diagram.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "common/TestOleServer.h"
#include "common/TestScreenshot.h"
#include "document/DiagramClientItem.h"
#include "document/DiagramDoc.h"
#include "editing/ViewportPresentation.h"
#include "framework/CmdUI.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/ModalSeam.h"
#include "framework/Menu.h"
#include "framework/OleEditMenu.h"
#include "model/RefPtr.h"
#include "resources/resource.h"
#include "shapes/OleObjectComponent.h"

namespace {

const CLSID kTestLinkClass = {0x6c1a2f4e, 0x3b7d, 0x4e55, {0x9a, 0x61, 0x0d, 0x2b, 0x8e, 0x7f, 0x4a, 0x11}};
const CLSID kTestShapeTwoClass = {0x6c1a2f4e, 0x3b7d, 0x4e55, {0x9a, 0x61, 0x0d, 0x2b, 0x8e, 0x7f, 0x4a, 0x12}};
// The system's still picture of an enhanced metafile.
const CLSID kStillPictureClass = {0x00000319, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};

// A diagram document over the bench's diagram, so that its items are the
// objects the bench's view shows and selects.
class CBenchDoc : public CDiagramDoc {
public:
    explicit CBenchDoc(CControllerBench& b) : m_b(b)
    {
        m_pOldPresentation = GetDiagramPresentation();
        SetDiagramPresentation(GetViewportPresentation());
        AddView(&b.view);
    }
    ~CBenchDoc() override
    {
        RemoveView(&m_b.view);
        SetDiagramPresentation(m_pOldPresentation);
    }
    CDiagramModel* GetDiagram() override { return m_b.Diagram(); }

    // A new object of the class over the rectangle, in the diagram, selected
    // alone.
    COleObjectComponent* AddObject(REFCLSID clsid, const RECT& rect)
    {
        CRefPtr<COleObjectComponent> pObject(new COleObjectComponent);
        auto* pItem = new CDiagramClientItem(this, pObject.Get());
        pObject->AttachItem(pItem);
        EXPECT_TRUE(pItem->CreateNewItem(clsid));
        EXPECT_TRUE(pObject->Create(rect));
        m_b.Diagram()->InsertChild(pObject.Get(), m_b.Diagram()->GetChildCount());
        CComponentList* pSelection = m_b.Controller()->GetSelection();
        pSelection->SetSize(0);
        pSelection->Add(pObject.Get());
        ::InvalidateRect(m_b.Hwnd(), nullptr, TRUE);
        return pObject.Get();
    }
    BOOL IsEnabled(UINT nID)
    {
        CTestCmdUI ui;
        ui.m_nID = nID;
        return OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr) && ui.m_bEnabled;
    }

private:
    CControllerBench& m_b;
    IDiagramPresentation* m_pOldPresentation;
};

class OleObjectDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        ASSERT_TRUE(RegisterTestOleServer());
        m_oldBox = AfxSetMessageBoxHook([this](LPCSTR lpszText, UINT, UINT) {
            m_messages.push_back(lpszText);
            return IDOK;
        });
    }
    void TearDown() override
    {
        AfxSetMessageBoxHook(std::move(m_oldBox));
        if (HWND h = FindTestShapeWindow())
            ::DestroyWindow(h);
        ::OleUninitialize();
    }
    std::vector<std::string> m_messages;

private:
    AfxMessageBoxHook m_oldBox;
};

void OleDialogPress(HWND hDlg, int nId)
{
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nId)));
}

// The dialog beside the diagram, and the screen kept.
void KeepOleDialogShot(CControllerBench& b, HWND hDlg, const char* pszFile)
{
    ::SetWindowPos(hDlg, nullptr, 490, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    b.Pump();
    ::UpdateWindow(hDlg);
    KeepScreenshot(nullptr, pszFile);
}

std::string OleDialogText(HWND hDlg, int nId)
{
    char sz[256] = {};
    ::GetDlgItemTextA(hDlg, nId, sz, sizeof(sz));
    return sz;
}

std::vector<std::string> OleDialogRows(HWND hList)
{
    std::vector<std::string> rows;
    const LRESULT n = ::SendMessageA(hList, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char sz[512] = {};
        ::SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
        rows.push_back(sz);
    }
    return rows;
}

void OleDialogSelectRow(HWND hDlg, int nList, const char* pszText)
{
    HWND hList = ::GetDlgItem(hDlg, nList);
    const LRESULT nRow =
        ::SendMessageA(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(pszText));
    ASSERT_GE(nRow, 0) << pszText;
    ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}

SIZE OleObjectSize(const COleObjectComponent* pObject)
{
    const RECT rc = pObject->GetBoundsRect();
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

} // namespace

// OLE Properties: the scale resizes the object about its top-left corner;
// a scale outside 10 to 500 percent is refused with a message.
TEST_F(OleObjectDialogsTest, PropertiesScaleTheObjectAboutItsCorner)
{
    CControllerBench b;
    CBenchDoc doc(b);
    COleObjectComponent* pObject = doc.AddObject(TestShapeClassId(), RECT{60, 40, 160, 90});
    auto enabled = [&] {
        CTestCmdUI ui;
        ui.m_nID = ID_OLE_EDIT_PROPERTIES;
        b.Viewport().RouteCommand(ID_OLE_EDIT_PROPERTIES, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr);
        return ui.m_bEnableChanged && ui.m_bEnabled;
    };
    EXPECT_TRUE(enabled());
    b.Controller()->GetSelection()->Add(b.Get("RectA"));
    EXPECT_FALSE(enabled());
    b.Controller()->GetSelection()->SetSize(0);
    b.Controller()->GetSelection()->Add(pObject);

    struct Case {
        const char* pszScale;
        bool bRelative;
        int nOk; // the dialog's end: IDOK, or IDCANCEL after a refused OK
        SIZE expected;
        size_t nMessages;
    } const cases[] = {
        {"200", false, IDOK, {200, 100}, 0}, {"50", false, IDOK, {100, 50}, 0},  {"100", false, IDOK, {100, 50}, 0},
        {"600", false, IDCANCEL, {100, 50}, 1}, {"5", false, IDCANCEL, {100, 50}, 1}, {"300", true, IDOK, {300, 150}, 0},
    };
    bool bShot = false;
    for (const Case& c : cases) {
        m_messages.clear();
        b.Diagram()->SetChangedFlag(0);
        std::string strType, strSize;
        {
            CModalHookScope hook([&](CWnd* pModal) {
                HWND hDlg = pModal->m_hWnd;
                strType = OleDialogText(hDlg, AFX_IDC_OBJPROP_TYPE);
                strSize = OleDialogText(hDlg, AFX_IDC_OBJPROP_SIZE);
                ::SetDlgItemTextA(hDlg, AFX_IDC_OBJPROP_SCALE, c.pszScale);
                ::CheckDlgButton(hDlg, AFX_IDC_OBJPROP_RELATIVE, c.bRelative ? BST_CHECKED : BST_UNCHECKED);
                if (!bShot) {
                    KeepOleDialogShot(b, hDlg, "ole_properties_dialog.bmp");
                    bShot = true;
                }
                OleDialogPress(hDlg, IDOK);
                if (c.nOk == IDCANCEL)
                    OleDialogPress(hDlg, IDCANCEL);
            });
            ::SendMessageA(b.Hwnd(), WM_COMMAND, ID_OLE_EDIT_PROPERTIES, 0);
        }
        EXPECT_EQ("Lorvane Test Shape", strType);
        EXPECT_EQ("5.08 x 2.54 cm", strSize);
        EXPECT_EQ(c.nMessages, m_messages.size()) << c.pszScale;
        EXPECT_EQ(60, pObject->GetBoundsRect().left) << c.pszScale;
        EXPECT_EQ(40, pObject->GetBoundsRect().top) << c.pszScale;
        EXPECT_EQ(c.expected.cx, OleObjectSize(pObject).cx) << c.pszScale;
        EXPECT_EQ(c.expected.cy, OleObjectSize(pObject).cy) << c.pszScale;
        // A new size is a change to be saved; no change is none.
        const bool bChanged = c.pszScale != std::string("100") && c.nOk == IDOK;
        EXPECT_EQ(bChanged, b.Diagram()->GetChangedFlag() != 0) << c.pszScale;
    }
    pObject->GetItem()->Close();
}

// Links: the diagram's linked objects are listed with source, type and
// update; Manual, Update Now, Change Source, Open Source and Break Link act
// on the selected one; an unreachable source is told and shown.
TEST_F(OleObjectDialogsTest, LinksListAndChangeTheDiagramsLinks)
{
    CControllerBench b;
    CBenchDoc doc(b);
    EXPECT_FALSE(doc.IsEnabled(ID_OLE_EDIT_LINKS));
    doc.AddObject(TestShapeClassId(), RECT{40, 40, 120, 80});
    EXPECT_FALSE(doc.IsEnabled(ID_OLE_EDIT_LINKS));
    COleObjectComponent* pLink = doc.AddObject(kTestLinkClass, RECT{200, 40, 280, 80});
    COleClientItem* pItem = pLink->GetItem();
    EXPECT_TRUE(doc.IsEnabled(ID_OLE_EDIT_LINKS));
    doc.SetModifiedFlag(FALSE);

    // The object draws in the colour of its number of updates.
    auto colour = [&] {
        ::InvalidateRect(b.Hwnd(), nullptr, TRUE);
        ::UpdateWindow(b.Hwnd());
        HDC hdc = ::GetDC(b.Hwnd());
        const POINT middle = b.ToDevice(240, 60);
        const COLORREF cr = ::GetPixel(hdc, middle.x, middle.y);
        ::ReleaseDC(b.Hwnd(), hdc);
        return cr;
    };
    EXPECT_EQ(TestShapeColor(0), colour());

    std::vector<std::string> rowsAtStart, rowsManual, rowsMoved, rowsMissing, rowsBroken;
    std::string strSource;
    bool bOpened = false;
    std::vector<const char*> sources = {"C:\\Lorvane\\missing.tst", "C:\\Lorvane\\moved.tst"};
    AfxFileDialogHook oldFiles = AfxSetFileDialogHook([&](OPENFILENAMEA& ofn, BOOL bOpen) -> INT_PTR {
        EXPECT_TRUE(bOpen);
        std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", sources.back());
        sources.pop_back();
        return IDOK;
    });
    COLORREF crMoved = 0;
    {
        CModalHookScope hook([&](CWnd* pModal) {
            HWND hDlg = pModal->m_hWnd;
            HWND hList = ::GetDlgItem(hDlg, AFX_IDC_LINKS_LIST);
            rowsAtStart = OleDialogRows(hList);
            strSource = OleDialogText(hDlg, AFX_IDC_LINKS_SOURCE);
            KeepOleDialogShot(b, hDlg, "ole_links_dialog.bmp");
            OleDialogPress(hDlg, AFX_IDC_LINKS_MANUAL);
            rowsManual = OleDialogRows(hList);
            OleDialogPress(hDlg, AFX_IDC_LINKS_UPDATE_NOW);
            OleDialogPress(hDlg, AFX_IDC_LINKS_CHANGE_SOURCE);
            rowsMoved = OleDialogRows(hList);
            crMoved = colour();
            OleDialogPress(hDlg, AFX_IDC_LINKS_OPEN_SOURCE);
            bOpened = FindTestShapeWindow() != nullptr;
            pItem->Close();
            // A source that is gone: the new source and an update are each
            // refused and told.
            OleDialogPress(hDlg, AFX_IDC_LINKS_CHANGE_SOURCE);
            OleDialogPress(hDlg, AFX_IDC_LINKS_UPDATE_NOW);
            rowsMissing = OleDialogRows(hList);
            OleDialogPress(hDlg, AFX_IDC_LINKS_BREAK);
            rowsBroken = OleDialogRows(hList);
            OleDialogPress(hDlg, IDCANCEL);
        });
        doc.OnCmdMsg(ID_OLE_EDIT_LINKS, CN_COMMAND, nullptr, nullptr);
    }
    AfxSetFileDialogHook(std::move(oldFiles));

    ASSERT_EQ(1u, rowsAtStart.size());
    EXPECT_EQ("C:\\Lorvane\\source.tst\tTest Link\tAutomatic", rowsAtStart[0]);
    EXPECT_EQ("C:\\Lorvane\\source.tst", strSource);
    ASSERT_EQ(1u, rowsManual.size());
    EXPECT_EQ("C:\\Lorvane\\source.tst\tTest Link\tManual", rowsManual[0]);
    ASSERT_EQ(1u, rowsMoved.size());
    EXPECT_EQ("C:\\Lorvane\\moved.tst\tTest Link\tManual", rowsMoved[0]);
    // Update Now and the new source (validated by an update) each drew the
    // source anew.
    EXPECT_EQ(TestShapeColor(2), crMoved);
    EXPECT_TRUE(bOpened);
    ASSERT_EQ(1u, rowsMissing.size());
    EXPECT_EQ("C:\\Lorvane\\missing.tst\tTest Link\tUnavailable", rowsMissing[0]);
    ASSERT_EQ(2u, m_messages.size());
    EXPECT_EQ("The link could not be updated: its source is not available.", m_messages[1]);
    EXPECT_TRUE(rowsBroken.empty());

    // The broken link is a still picture of what it showed.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(nullptr, pItem->GetLinkInterface());
    CLSID clsid;
    ASSERT_TRUE(pItem->GetClassID(&clsid));
    EXPECT_TRUE(IsEqualCLSID(kStillPictureClass, clsid));
    EXPECT_FALSE(doc.IsEnabled(ID_OLE_EDIT_LINKS));
}

// Convert: the classes that read the object's data are offered; Convert to
// makes the object of the new class for good, Activate as runs it as the
// new class with its data untouched; Cancel changes nothing.
TEST_F(OleObjectDialogsTest, ConvertChangesOrActivatesAsTheObjectsClass)
{
    CControllerBench b;
    CBenchDoc doc(b);
    EXPECT_FALSE(doc.IsEnabled(ID_OLE_EDIT_CONVERT));
    // Other objects of the class: one loaded beside it, one open in its
    // program's window, one loaded in another document.
    COleClientItem* pSibling = doc.AddObject(TestShapeClassId(), RECT{200, 40, 260, 90})->GetItem();
    COleClientItem* pOpen = doc.AddObject(TestShapeClassId(), RECT{200, 120, 260, 170})->GetItem();
    ASSERT_TRUE(pOpen->DoVerb(OLEIVERB_OPEN, nullptr));
    ASSERT_EQ(UINT(COleClientItem::openState), pOpen->GetItemState());
    CDiagramDoc otherDoc;
    CRefPtr<COleObjectComponent> pOtherObject(new COleObjectComponent);
    auto* pOther = new CDiagramClientItem(&otherDoc, pOtherObject.Get());
    pOtherObject->AttachItem(pOther);
    ASSERT_TRUE(pOther->CreateNewItem(TestShapeClassId()));
    COleObjectComponent* pObject = doc.AddObject(TestShapeClassId(), RECT{60, 40, 160, 90});
    COleClientItem* pItem = pObject->GetItem();
    EXPECT_TRUE(doc.IsEnabled(ID_OLE_EDIT_CONVERT));

    auto run = [&](int nChoice, const char* pszClass, int nEnd, std::vector<std::string>* pRows,
                   std::string* pResult, const char* pszShot) {
        CModalHookScope hook([&](CWnd* pModal) {
            HWND hDlg = pModal->m_hWnd;
            if (pRows != nullptr)
                *pRows = OleDialogRows(::GetDlgItem(hDlg, AFX_IDC_CONVERT_LIST));
            ::CheckRadioButton(hDlg, AFX_IDC_CONVERT_TO, AFX_IDC_CONVERT_ACTIVATE_AS, nChoice);
            OleDialogSelectRow(hDlg, AFX_IDC_CONVERT_LIST, pszClass);
            if (pResult != nullptr)
                *pResult = OleDialogText(hDlg, AFX_IDC_CONVERT_RESULT);
            if (pszShot != nullptr) {
                KeepOleDialogShot(b, hDlg, pszShot);
            }
            OleDialogPress(hDlg, nEnd);
        });
        doc.SetModifiedFlag(FALSE);
        doc.OnCmdMsg(ID_OLE_EDIT_CONVERT, CN_COMMAND, nullptr, nullptr);
    };
    auto runningClassOf = [](COleClientItem* pOf) {
        CLSID clsid = CLSID_NULL;
        if (pOf->m_lpObject != nullptr)
            pOf->m_lpObject->GetUserClassID(&clsid);
        return clsid;
    };
    auto runningClass = [&] { return runningClassOf(pItem); };
    CLSID stored;

    // Cancel.
    std::vector<std::string> rows;
    run(AFX_IDC_CONVERT_TO, "Lorvane Test Shape Two", IDCANCEL, &rows, nullptr, nullptr);
    EXPECT_EQ((std::vector<std::string>{"Lorvane Test Shape", "Lorvane Test Shape Two"}), rows);
    ASSERT_TRUE(pItem->GetClassID(&stored));
    EXPECT_TRUE(IsEqualCLSID(TestShapeClassId(), stored));
    EXPECT_FALSE(doc.IsModified());

    // Activate as: the storage keeps its class, the object runs as the other.
    std::string strResult;
    run(AFX_IDC_CONVERT_ACTIVATE_AS, "Lorvane Test Shape Two", IDOK, nullptr, &strResult, "ole_convert_dialog.bmp");
    EXPECT_EQ("Every object of the type Lorvane Test Shape will be activated as Lorvane Test Shape Two; they are not "
              "converted.",
              strResult);
    ASSERT_TRUE(pItem->GetClassID(&stored));
    EXPECT_TRUE(IsEqualCLSID(TestShapeClassId(), stored));
    EXPECT_TRUE(IsEqualCLSID(kTestShapeTwoClass, runningClass()));
    EXPECT_TRUE(doc.IsModified());
    // The loaded objects of the class, in either document, run as the new
    // class at once; the open one keeps running until it is loaded again.
    EXPECT_TRUE(IsEqualCLSID(kTestShapeTwoClass, runningClassOf(pSibling)));
    EXPECT_TRUE(IsEqualCLSID(kTestShapeTwoClass, runningClassOf(pOther)));
    EXPECT_TRUE(IsEqualCLSID(TestShapeClassId(), runningClassOf(pOpen)));
    EXPECT_EQ(UINT(COleClientItem::openState), pOpen->GetItemState());
    ::CoTreatAsClass(TestShapeClassId(), CLSID_NULL);

    // Convert to: the storage names the new class, which reads the data.
    run(AFX_IDC_CONVERT_TO, "Lorvane Test Shape Two", IDOK, nullptr, &strResult, nullptr);
    EXPECT_EQ("The object will be converted to the type Lorvane Test Shape Two permanently.", strResult);
    ASSERT_TRUE(pItem->GetClassID(&stored));
    EXPECT_TRUE(IsEqualCLSID(kTestShapeTwoClass, stored));
    EXPECT_TRUE(IsEqualCLSID(kTestShapeTwoClass, runningClass()));
    CString strType;
    pItem->GetUserType(USERCLASSTYPE_FULL, strType);
    EXPECT_STREQ("Lorvane Test Shape Two", strType);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(m_messages.empty());
}

namespace {

// The items of a menu as "id text", a popup's as "popup text" followed by
// its own items indented.
std::vector<std::string> EditMenuLines(HMENU hMenu, const std::string& strIndent = "")
{
    std::vector<std::string> lines;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        char sz[256] = {};
        ::GetMenuStringA(hMenu, static_cast<UINT>(i), sz, sizeof(sz), MF_BYPOSITION);
        const UINT nState = ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        const std::string strGray = (nState & MF_GRAYED) ? " (grey)" : "";
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            lines.push_back(strIndent + "popup " + sz + strGray);
            for (const std::string& line : EditMenuLines(hSub, strIndent + "  "))
                lines.push_back(line);
        } else if (nState & MF_SEPARATOR) {
            lines.push_back(strIndent + "-");
        } else {
            lines.push_back(strIndent + std::to_string(::GetMenuItemID(hMenu, i)) + " " + sz + strGray);
        }
    }
    return lines;
}

} // namespace

// The Edit menu's object item takes the verbs the object's class puts on the
// container's menu (not the others), as one item or a popup with Convert;
// without an object it is a disabled "&Object". Each verb command runs its
// verb, and a still picture is told apart from an embedded object.
TEST_F(OleObjectDialogsTest, TheObjectItemBecomesTheObjectsVerbs)
{
    CControllerBench b;
    CBenchDoc doc(b);
    COleObjectComponent* pObject = doc.AddObject(TestShapeClassId(), RECT{60, 40, 160, 90});
    COleClientItem* pItem = pObject->GetItem();
    EXPECT_EQ(UINT(OT_EMBEDDED), pItem->GetType());

    struct Case {
        bool bItem;
        UINT nVerbMax, nConvert;
        std::vector<std::string> expected;
    } const cases[] = {
        {true, ID_OLE_VERB_LAST, ID_OLE_EDIT_CONVERT,
         {"1 Picture", "popup Test Shape &Object", "  57872 &Edit", "  57873 &Open", "  -", "  57858 &Convert...",
          "3 Links"}},
        {true, ID_OLE_VERB_LAST, 0, {"1 Picture", "popup Test Shape &Object", "  57872 &Edit", "  57873 &Open", "3 Links"}},
        // Only the first verb fits the commands: one item, its mnemonic gone.
        {true, ID_OLE_VERB_FIRST, 0, {"1 Picture", "57872 Edit Test Shape &Object", "3 Links"}},
        {false, ID_OLE_VERB_LAST, ID_OLE_EDIT_CONVERT, {"1 Picture", "57872 &Object (grey)", "3 Links"}},
    };
    for (const Case& c : cases) {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 1, "Picture");
        menu.AppendMenu(MF_STRING, ID_EDIT_OBJECT, "Object");
        menu.AppendMenu(MF_STRING, 3, "Links");
        // A second run replaces the popup the first one made.
        for (int nRun = 0; nRun < 2; ++nRun)
            AfxOleSetEditMenu(c.bItem ? pItem : nullptr, &menu, 1, ID_OLE_VERB_FIRST, c.nVerbMax, c.nConvert);
        EXPECT_EQ(c.expected, EditMenuLines(menu.m_hMenu));
    }

    // The second verb opens the object's own window.
    EXPECT_EQ(nullptr, FindTestShapeWindow());
    EXPECT_TRUE(doc.OnCmdMsg(ID_OLE_VERB_FIRST + 1, CN_COMMAND, nullptr, nullptr));
    EXPECT_NE(nullptr, FindTestShapeWindow());

    COleObjectComponent* pLink = doc.AddObject(kTestLinkClass, RECT{200, 40, 280, 80});
    ASSERT_TRUE(pLink->GetItem()->FreezeLink());
    EXPECT_EQ(UINT(OT_STATIC), pLink->GetItem()->GetType());
}
