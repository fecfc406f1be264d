// Insert > Object and the OLE object component in a diagram view: the
// object tool's rectangle, the Insert Object dialog's choice of the tests'
// OLE server, the object opened in its own window, drawn in the view,
// followed by a double click, and copied through the clipboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "common/TestOleServer.h"
#include "document/DiagramClientItem.h"
#include "document/DiagramDoc.h"
#include "editing/ViewportPresentation.h"
#include "editing/ControllerState.h"
#include "framework/ModalSeam.h"
#include "model/RefPtr.h"
#include "resources/resource.h"
#include "shapes/OleObjectComponent.h"
#include "shapes/OleObjectItem.h"

namespace {

// Answers the Insert Object dialog: the class named, or Cancel (null).
CModalHookScope AnswerInsertObject(const char* pszClass, bool* pListed)
{
    return CModalHookScope([=](CWnd* pModal) {
        HWND hList = ::GetDlgItem(pModal->m_hWnd, AFX_IDC_INSERT_LIST);
        const LRESULT nRow =
            ::SendMessageA(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Lorvane Test Shape"));
        *pListed = nRow >= 0;
        if (pszClass != nullptr && nRow >= 0)
            ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
        pModal->SendMessage(WM_COMMAND, pszClass != nullptr ? IDOK : IDCANCEL, 0);
    });
}

class ControllerOleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        ASSERT_TRUE(RegisterTestOleServer());
    }
    void TearDown() override
    {
        if (HWND h = FindTestShapeWindow())
            ::DestroyWindow(h);
        ::OleSetClipboard(nullptr);
        ::OleUninitialize();
    }
};

COleObjectComponent* LastOleObject(CControllerBench& b)
{
    const int n = b.Diagram()->GetChildCount();
    return n > 0 ? dynamic_cast<COleObjectComponent*>(b.Diagram()->GetChild(n - 1)) : nullptr;
}

} // namespace

TEST_F(ControllerOleTest, InsertObjectEmbedsTheChosenClassOverTheDraggedRectangle)
{
    CControllerBench b;
    const int nBefore = b.Diagram()->GetChildCount();

    // Cancel: nothing is inserted and the tool ends.
    ::SendMessageA(b.Hwnd(), WM_COMMAND, ID_INSERT_OBJECT, 0);
    EXPECT_EQ(ControllerState::OleObjectReady, b.Controller()->GetState());
    bool bListed = false;
    {
        auto scope = AnswerInsertObject(nullptr, &bListed);
        b.Drag(b.ToDevice(300, 200), b.ToDevice(380, 250));
    }
    EXPECT_TRUE(bListed);
    EXPECT_EQ(nBefore, b.Diagram()->GetChildCount());
    EXPECT_EQ(ControllerState::SelectReady, b.Controller()->GetState());

    // The server's class: a component over the rectangle, selected, one
    // undoable step, its object shown in the server's window.
    ::SendMessageA(b.Hwnd(), WM_COMMAND, ID_INSERT_OBJECT, 0);
    {
        auto scope = AnswerInsertObject("Lorvane Test Shape", &bListed);
        b.Drag(b.ToDevice(300, 200), b.ToDevice(380, 250));
    }
    ASSERT_EQ(nBefore + 1, b.Diagram()->GetChildCount());
    COleObjectComponent* pObject = LastOleObject(b);
    ASSERT_NE(nullptr, pObject);
    ASSERT_NE(nullptr, pObject->GetItem());
    EXPECT_NE(nullptr, pObject->GetItem()->m_lpObject);
    const RECT rc = pObject->GetBoundsRect();
    // Within the rounding of device pixels to logical units.
    EXPECT_NEAR(300, rc.left, 3);
    EXPECT_NEAR(200, rc.top, 3);
    EXPECT_NEAR(380, rc.right, 3);
    EXPECT_NEAR(250, rc.bottom, 3);
    CString strType;
    pObject->GetStringValue(340, &strType);
    EXPECT_STREQ("Test", strType);
    ASSERT_EQ(1, b.Controller()->GetSelection()->GetSize());
    EXPECT_EQ(pObject, (*b.Controller()->GetSelection())[0]);
    HWND hServer = FindTestShapeWindow();
    ASSERT_NE(nullptr, hServer);
    EXPECT_TRUE(::IsWindowVisible(hServer));
    pObject->GetItem()->Close();
    EXPECT_EQ(nullptr, FindTestShapeWindow());

    // The view shows the object's presentation.
    ::InvalidateRect(b.Hwnd(), nullptr, TRUE);
    ::UpdateWindow(b.Hwnd());
    HDC hdc = ::GetDC(b.Hwnd());
    const POINT middle = b.ToDevice(340, 225);
    EXPECT_EQ(TestShapeColor(0), ::GetPixel(hdc, middle.x, middle.y));
    ::ReleaseDC(b.Hwnd(), hdc);

    // Ctrl with a double click opens it in its own window.
    b.HoldKey(VK_CONTROL, true);
    b.DoubleClick(middle, MK_CONTROL);
    b.HoldKey(VK_CONTROL, false);
    EXPECT_NE(nullptr, FindTestShapeWindow());
    pObject->GetItem()->Close();

    // Copy and paste: the copy has an object of its own.
    b.Controller()->GetSelection()->SetSize(0);
    b.Controller()->GetSelection()->Add(pObject);
    ::SendMessageA(b.Hwnd(), WM_COMMAND, ID_EDIT_COPY, 0);
    ::SendMessageA(b.Hwnd(), WM_COMMAND, ID_EDIT_PASTE, 0);
    ASSERT_EQ(nBefore + 2, b.Diagram()->GetChildCount());
    COleObjectComponent* pCopy = LastOleObject(b);
    ASSERT_NE(nullptr, pCopy);
    ASSERT_NE(nullptr, pCopy->GetItem());
    EXPECT_NE(pObject->GetItem(), pCopy->GetItem());
    EXPECT_NE(nullptr, pCopy->GetItem()->m_lpObject);

    // Undo takes the paste and the insert back.
    b.Diagram()->Undo();
    b.Diagram()->Undo();
    EXPECT_EQ(nBefore, b.Diagram()->GetChildCount());
}

// The document's primary selected item is the object selected alone in the
// view; Edit > Object runs its primary verb (the object opens).
TEST_F(ControllerOleTest, EditObjectOpensTheObjectSelectedAlone)
{
    CControllerBench b;
    IDiagramPresentation* pOldPresentation = GetDiagramPresentation();
    SetDiagramPresentation(GetViewportPresentation());
    bool bListed = false;
    ::SendMessageA(b.Hwnd(), WM_COMMAND, ID_INSERT_OBJECT, 0);
    {
        auto scope = AnswerInsertObject("Lorvane Test Shape", &bListed);
        b.Drag(b.ToDevice(300, 200), b.ToDevice(380, 250));
    }
    COleObjectComponent* pObject = LastOleObject(b);
    ASSERT_NE(nullptr, pObject);
    pObject->GetItem()->Close();
    ASSERT_EQ(nullptr, FindTestShapeWindow());

    CDiagramDoc doc;
    doc.AddView(&b.view);
    CComponentList* pSelection = b.Controller()->GetSelection();
    ASSERT_EQ(1, pSelection->GetSize());
    EXPECT_EQ(pObject->GetItem(), doc.GetPrimarySelectedItem(&b.view));
    EXPECT_EQ(nullptr, doc.GetPrimarySelectedItem(nullptr));

    // Not alone, or not an object: no item, and Edit > Object does nothing.
    pSelection->Add(b.Get("RectA"));
    EXPECT_EQ(nullptr, doc.GetPrimarySelectedItem(&b.view));
    pSelection->SetSize(0);
    pSelection->Add(b.Get("RectA"));
    EXPECT_EQ(nullptr, doc.GetPrimarySelectedItem(&b.view));
    EXPECT_FALSE(doc.OnCmdMsg(ID_EDIT_OBJECT, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(nullptr, FindTestShapeWindow());

    pSelection->SetSize(0);
    pSelection->Add(pObject);
    EXPECT_TRUE(doc.OnCmdMsg(ID_EDIT_OBJECT, CN_COMMAND, nullptr, nullptr));
    // The primary verb of the tests' server activates it in place.
    EXPECT_TRUE(pObject->GetItem()->IsInPlaceActive());
    EXPECT_NE(nullptr, pObject->GetItem()->GetInPlaceWindow());
    pObject->GetItem()->Close();
    doc.RemoveView(&b.view);
    SetDiagramPresentation(pOldPresentation);
}

// A new object takes its size from its extent at the view's scale; an
// object without a sensible extent gets the default size, and a sized object
// follows a later change of its extent in proportion.
TEST_F(ControllerOleTest, NewObjectIsSizedFromItsExtentAtTheViewsScale)
{
    CControllerBench b;
    IDiagramPresentation* pOldPresentation = GetDiagramPresentation();
    SetDiagramPresentation(GetViewportPresentation());
    CDiagramDoc doc;
    doc.AddView(&b.view);
    CRefPtr<COleObjectComponent> pComponent(new COleObjectComponent);
    auto* pItem = new CDiagramClientItem(&doc, pComponent.Get());
    pComponent->AttachItem(pItem);
    ASSERT_TRUE(pItem->CreateNewItem(TestShapeClassId()));
    ASSERT_TRUE(pComponent->Create(RECT{40, 30, 40, 30}));

    // The size the view's own conversion gives the extent (2 by 1 inches).
    auto expected = [&](LONG cx, LONG cy) {
        SIZE size = {cx, cy};
        b.Viewport().DPtoLP(&size);
        return SIZE{::MulDiv(std::abs(size.cx), 10, 254), ::MulDiv(std::abs(size.cy), 10, 254)};
    };
    auto sizeOf = [&] {
        const RECT rc = pComponent->GetBoundsRect();
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    };
    auto setExtent = [&](LONG cx, LONG cy) {
        SIZEL size = {cx, cy};
        pItem->m_lpObject->SetExtent(DVASPECT_CONTENT, &size);
    };

    const SIZE atOne = expected(5080, 2540);
    EXPECT_TRUE(pItem->SizeOwnerFromExtent());
    EXPECT_EQ(atOne.cx, sizeOf().cx);
    EXPECT_EQ(atOne.cy, sizeOf().cy);
    EXPECT_EQ(40, pComponent->GetBoundsRect().left);
    EXPECT_EQ(30, pComponent->GetBoundsRect().top);
    EXPECT_NEAR(2 * atOne.cy, atOne.cx, 2);

    // At twice the zoom the object covers as many pixels: half the units.
    b.Viewport().SetZoom(200, 200);
    pItem->Refresh();
    EXPECT_TRUE(pItem->SizeOwnerFromExtent());
    EXPECT_NEAR(atOne.cx / 2, sizeOf().cx, 1);
    EXPECT_NEAR(atOne.cy / 2, sizeOf().cy, 1);
    b.Viewport().SetZoom(100, 100);

    // The object grows to twice its width: the component follows.
    pItem->Refresh();
    EXPECT_TRUE(pItem->SizeOwnerFromExtent());
    setExtent(10160, 2540);
    EXPECT_TRUE(pItem->SizeOwnerFromExtent());
    EXPECT_NEAR(2 * atOne.cx, sizeOf().cx, 1);
    EXPECT_EQ(atOne.cy, sizeOf().cy);
    // Nonsense from an object already sized changes nothing.
    setExtent(0, 0);
    EXPECT_TRUE(pItem->SizeOwnerFromExtent());
    EXPECT_NEAR(2 * atOne.cx, sizeOf().cx, 1);

    // A new object without a sensible extent: the default size.
    const SIZEL unusable[] = {{0, 0}, {5080, 0}, {0x7FFFFFFF, 2540}, {5080, -0x7FFFFFFF}, {600000, 600000}};
    for (const SIZEL& extent : unusable) {
        pItem->Refresh();
        setExtent(extent.cx, extent.cy);
        EXPECT_TRUE(pItem->SizeOwnerFromExtent());
        EXPECT_EQ(CDiagramClientItem::DefaultSize, sizeOf().cx) << extent.cx << " x " << extent.cy;
        EXPECT_EQ(CDiagramClientItem::DefaultSize, sizeOf().cy) << extent.cx << " x " << extent.cy;
    }
    // A height given upwards counts by its size.
    pItem->Refresh();
    setExtent(5080, -2540);
    EXPECT_TRUE(pItem->SizeOwnerFromExtent());
    EXPECT_EQ(atOne.cy, sizeOf().cy);

    pItem->Close();
    doc.RemoveView(&b.view);
    SetDiagramPresentation(pOldPresentation);
}

// Insert > Object dragged along one axis leaves the size to the object;
// with no view to measure in, the default size.
TEST_F(ControllerOleTest, InsertObjectWithoutAnAreaTakesTheObjectsSize)
{
    CControllerBench b;
    bool bListed = false;
    ::SendMessageA(b.Hwnd(), WM_COMMAND, ID_INSERT_OBJECT, 0);
    {
        auto scope = AnswerInsertObject("Lorvane Test Shape", &bListed);
        b.Drag(b.ToDevice(300, 200), b.ToDevice(380, 200));
    }
    COleObjectComponent* pObject = LastOleObject(b);
    ASSERT_NE(nullptr, pObject);
    const RECT rc = pObject->GetBoundsRect();
    EXPECT_NEAR(300, rc.left, 3);
    EXPECT_EQ(CDiagramClientItem::DefaultSize, rc.right - rc.left);
    EXPECT_EQ(CDiagramClientItem::DefaultSize, rc.bottom - rc.top);
    pObject->GetItem()->Close();
}

TEST_F(ControllerOleTest, InsertObjectAtAPointCentresTheObjectThere)
{
    CControllerBench b;
    bool bListed = false;
    {
        auto scope = AnswerInsertObject("Lorvane Test Shape", &bListed);
        b.Controller()->InsertOleObjectAt(0, 300, 200);
    }
    ASSERT_TRUE(bListed);
    COleObjectComponent* pObject = LastOleObject(b);
    ASSERT_NE(nullptr, pObject);
    const RECT rc = pObject->GetBoundsRect();
    EXPECT_EQ(CDiagramClientItem::DefaultSize, rc.right - rc.left);
    EXPECT_EQ(CDiagramClientItem::DefaultSize, rc.bottom - rc.top);
    EXPECT_NEAR(300, (rc.left + rc.right) / 2, 1);
    EXPECT_NEAR(200, (rc.top + rc.bottom) / 2, 1);
    EXPECT_EQ(ControllerState::SelectReady, b.Controller()->GetState());
    pObject->GetItem()->Close();

    // Cancelled: nothing new, the select state all the same.
    const int nChildren = b.Diagram()->GetChildCount();
    {
        auto scope = AnswerInsertObject(nullptr, &bListed);
        b.Controller()->InsertOleObjectAt(0, 100, 100);
    }
    EXPECT_EQ(nChildren, b.Diagram()->GetChildCount());
    EXPECT_EQ(ControllerState::SelectReady, b.Controller()->GetState());
}

namespace {
// The item's position as the object's program asks for it.
class CPositionedItem : public CDiagramClientItem {
public:
    using CDiagramClientItem::CDiagramClientItem;
    using CDiagramClientItem::OnGetItemPosition;
};
} // namespace

TEST_F(ControllerOleTest, AnUnsizedObjectAskedForItsPositionTakesItsExtent)
{
    CControllerBench b;
    IDiagramPresentation* pOldPresentation = GetDiagramPresentation();
    SetDiagramPresentation(GetViewportPresentation());
    CDiagramDoc doc;
    doc.AddView(&b.view);
    CRefPtr<COleObjectComponent> pComponent(new COleObjectComponent);
    auto* pItem = new CPositionedItem(&doc, pComponent.Get());
    pComponent->AttachItem(pItem);
    ASSERT_TRUE(pItem->CreateNewItem(TestShapeClassId()));
    ASSERT_TRUE(pComponent->Create(RECT{40, 30, 40, 30}));
    RECT position = {};
    pItem->OnGetItemPosition(position);
    const RECT rc = pComponent->GetBoundsRect();
    EXPECT_FALSE(::IsRectEmpty(&rc));
    EXPECT_EQ(40, rc.left);
    EXPECT_EQ(30, rc.top);
    EXPECT_FALSE(::IsRectEmpty(&position));
    pItem->Close();
    doc.RemoveView(&b.view);
    SetDiagramPresentation(pOldPresentation);
}

namespace {

// An object of the tests' server over the logical rectangle of the bench's
// diagram, its item belonging to the document.
COleObjectComponent* AddTestObject(CControllerBench& b, CDiagramDoc& doc, const RECT& rc)
{
    auto* pComponent = new COleObjectComponent;
    auto* pItem = new CDiagramClientItem(&doc, pComponent);
    pComponent->AttachItem(pItem);
    b.Diagram()->AppendChild(pComponent);
    EXPECT_TRUE(pItem->CreateNewItem(TestShapeClassId()));
    EXPECT_TRUE(pComponent->Create(rc));
    pComponent->UpdateBounds(nullptr, FALSE);
    return pComponent;
}

// The window's rectangle in the client coordinates of its parent.
RECT RectInParent(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

std::vector<std::string> MenuTexts(HMENU hMenu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        char sz[64] = {};
        ::GetMenuStringA(hMenu, static_cast<UINT>(i), sz, sizeof(sz), MF_BYPOSITION);
        texts.emplace_back(sz);
    }
    return texts;
}

// The bench's main window with a menu line of its own, given back at the end.
class CMenuLine {
public:
    explicit CMenuLine(HWND hWnd) : m_hWnd(hWnd), m_hMenu(::CreateMenu())
    {
        for (const char* psz : {"&File", "&Edit", "&Window"}) {
            HMENU hPopup = ::CreatePopupMenu();
            ::AppendMenuA(hPopup, MF_STRING, 1, "Item");
            ::AppendMenuA(m_hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), psz);
        }
        ::SetMenu(m_hWnd, m_hMenu);
    }
    ~CMenuLine()
    {
        ::SetMenu(m_hWnd, nullptr);
        ::DestroyMenu(m_hMenu);
    }
    CMenuLine(const CMenuLine&) = delete;
    CMenuLine& operator=(const CMenuLine&) = delete;
    HMENU Menu() const { return m_hMenu; }

private:
    HWND m_hWnd;
    HMENU m_hMenu;
};

} // namespace

// A double click activates the object in place: its window lies over the
// component in the view, its popup joins the container's File and Window in
// the menu line, a move it asks for moves the component; Escape in its
// window and a click in the view beside it end the activation.
TEST_F(ControllerOleTest, ADoubleClickActivatesTheObjectInPlaceOverItsComponent)
{
    IDiagramPresentation* pOldPresentation = GetDiagramPresentation();
    SetDiagramPresentation(GetViewportPresentation());
    CDiagramDoc doc;
    {
        CControllerBench b;
        doc.AddView(&b.view);
        CMenuLine menu(b.main.m_hWnd);
        COleObjectComponent* pObject = AddTestObject(b, doc, RECT{300, 200, 380, 250});
        auto* pItem = static_cast<CDiagramClientItem*>(pObject->GetItem());
        const POINT middle = b.ToDevice(340, 225);

        b.DoubleClick(middle);
        ASSERT_EQ(COleClientItem::activeUIState, pItem->GetItemState());
        EXPECT_TRUE(pItem->IsInPlaceUIActive());
        EXPECT_EQ(pItem, CDiagramClientItem::GetActiveUIItem());
        EXPECT_EQ(pItem, COleClientItem::GetInPlaceActiveItem(b.Hwnd()));
        EXPECT_EQ(nullptr, FindTestShapeWindow());
        HWND hObject = pItem->GetInPlaceWindow();
        ASSERT_NE(nullptr, hObject);
        EXPECT_EQ(b.Hwnd(), ::GetParent(hObject));
        const POINT topLeft = b.ToDevice(300, 200), bottomRight = b.ToDevice(380, 250);
        const RECT rcObject = RectInParent(hObject);
        EXPECT_EQ(topLeft.x, rcObject.left);
        EXPECT_EQ(topLeft.y, rcObject.top);
        EXPECT_EQ(bottomRight.x, rcObject.right);
        EXPECT_EQ(bottomRight.y, rcObject.bottom);
        EXPECT_EQ((std::vector<std::string>{"&File", "&Shape", "&Window"}), MenuTexts(::GetMenu(b.main.m_hWnd)));

        // The object moves itself 20 pixels right: the component follows and
        // the document is changed; the same rectangle again changes nothing.
        doc.SetModifiedFlag(FALSE);
        IOleClientSite* pSite = nullptr;
        ASSERT_EQ(S_OK, pItem->m_lpObject->GetClientSite(&pSite));
        IOleInPlaceSite* pInPlaceSite = nullptr;
        ASSERT_EQ(S_OK, pSite->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&pInPlaceSite)));
        pSite->Release();
        RECT rcMoved = rcObject;
        ::OffsetRect(&rcMoved, 20, 0);
        EXPECT_EQ(S_OK, pInPlaceSite->OnPosRectChange(&rcMoved));
        const RECT rcBounds = pObject->GetBoundsRect();
        EXPECT_EQ(b.ToLogical(POINT{rcMoved.left, rcMoved.top}).x, rcBounds.left);
        EXPECT_EQ(200, rcBounds.top);
        EXPECT_EQ(80, rcBounds.right - rcBounds.left);
        EXPECT_EQ(rcMoved.left, RectInParent(hObject).left);
        EXPECT_TRUE(doc.IsModified());
        doc.SetModifiedFlag(FALSE);
        EXPECT_EQ(S_OK, pInPlaceSite->OnPosRectChange(&rcMoved));
        EXPECT_FALSE(doc.IsModified());
        pInPlaceSite->Release();

        // Escape in the object's window: the container's menu line is back,
        // its popups whole.
        ::SendMessageA(hObject, WM_KEYDOWN, VK_ESCAPE, 1);
        EXPECT_FALSE(pItem->IsInPlaceActive());
        EXPECT_FALSE(pItem->IsInPlaceUIActive());
        EXPECT_EQ(nullptr, CDiagramClientItem::GetActiveUIItem());
        EXPECT_FALSE(::IsWindow(hObject));
        EXPECT_EQ(menu.Menu(), ::GetMenu(b.main.m_hWnd));
        EXPECT_EQ((std::vector<std::string>{"&File", "&Edit", "&Window"}), MenuTexts(menu.Menu()));
        EXPECT_TRUE(::IsMenu(::GetSubMenu(menu.Menu(), 2)));

        // Again, then a click in the view beside the object.
        b.DoubleClick(b.ToDevice(rcBounds.left + 40, 225));
        ASSERT_TRUE(pItem->IsInPlaceActive());
        b.Click(b.ToDevice(100, 100));
        EXPECT_FALSE(pItem->IsInPlaceActive());
        EXPECT_EQ(nullptr, pItem->GetInPlaceWindow());
        EXPECT_EQ(nullptr, COleClientItem::GetInPlaceActiveItem(b.Hwnd()));
        doc.RemoveView(&b.view);
    }
    SetDiagramPresentation(pOldPresentation);
}

// One object is UI-active in place at a time: activating a second closes
// the first; deleting an active object's component ends its activation.
TEST_F(ControllerOleTest, ActivatingASecondObjectInPlaceClosesTheFirst)
{
    IDiagramPresentation* pOldPresentation = GetDiagramPresentation();
    SetDiagramPresentation(GetViewportPresentation());
    CDiagramDoc doc;
    {
        CControllerBench b;
        doc.AddView(&b.view);
        COleObjectComponent* pFirst = AddTestObject(b, doc, RECT{40, 40, 120, 90});
        COleObjectComponent* pSecond = AddTestObject(b, doc, RECT{300, 200, 380, 250});
        ASSERT_TRUE(pFirst->GetItem()->DoVerb(OLEIVERB_PRIMARY, b.Hwnd()));
        ASSERT_TRUE(pFirst->GetItem()->IsInPlaceActive());
        ASSERT_TRUE(pSecond->GetItem()->DoVerb(OLEIVERB_PRIMARY, b.Hwnd()));
        EXPECT_FALSE(pFirst->GetItem()->IsInPlaceActive());
        EXPECT_TRUE(pSecond->GetItem()->IsInPlaceUIActive());
        EXPECT_EQ(pSecond->GetItem(), CDiagramClientItem::GetActiveUIItem());

        // The item goes with its component, its window and the pointer too.
        HWND hObject = pSecond->GetItem()->GetInPlaceWindow();
        ASSERT_NE(nullptr, hObject);
        b.Diagram()->RemoveChildAt(b.Diagram()->IndexOfChild(pSecond));
        EXPECT_FALSE(::IsWindow(hObject));
        EXPECT_EQ(nullptr, CDiagramClientItem::GetActiveUIItem());
        EXPECT_EQ(nullptr, COleClientItem::GetInPlaceActiveItem(b.Hwnd()));
        doc.RemoveView(&b.view);
    }
    SetDiagramPresentation(pOldPresentation);
}
