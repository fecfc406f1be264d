/*
 * Drives a diagram model through its public calls and reads the results back from the model, its
 * children and its lists. Most tests build a diagram in a DiagramHolder, append components, change
 * something and compare ids, layers, bounds, names or the order of answers. Listeners write what
 * they hear into a log, which shows both the order and the number of notifications. Ownership is
 * checked by reference counts: a test usually keeps its own reference to a component, the diagram
 * adds its own on append, and the test releases its share at the end. Where destruction itself
 * matters, types that count their live instances in statics make it visible.
 */
#include <memory>
#include <utility>
#include <vector>

#include "DocumentTestSupport.h"
#include "document/DocumentGuids.h"
#include "document/NotifyCommand.h"
#include "model/ComponentText.h"
#include "model/EditProperties.h"
#include "model/FakeEngineOptions.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolTestSupport.h"
#include "shapes/WindowComponent.h"
#include "shapes/WindowComponentTestSupport.h"

namespace {

// Components start with a count of zero, as the background test shows when two holders give a
// count of 2. The AddRef here therefore gives the caller one reference of its own, which it must
// Release even after a diagram has taken the rectangle.
CRectangleComponent* NewRectangle(int left, int top, int right, int bottom, LPCSTR pszName = nullptr)
{
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->AddRef();
    pRect->Create(left, top, right, bottom);
    if (pszName)
        pRect->SetName(pszName);
    return pRect;
}

// Counts its instances, so that a test sees when one is freed.
class CTrackedRectangle : public CRectangleComponent {
public:
    CTrackedRectangle() { ++s_nAlive; }
    ~CTrackedRectangle() override { --s_nAlive; }
    // Shared by every test that uses the class, so a rectangle leaked earlier would still be
    // counted in a later test that doesn't set the counter to zero first.
    static int s_nAlive;
};
int CTrackedRectangle::s_nAlive = 0;

TEST(DiagramModelTest, NewDiagramHasTheDefaults)
{
    // Set up before the holder, because the new diagram is expected to take its page colour from
    // these options.
    CFakeEngineOptions options(TRUE);
    options.m_crPageColor = RGB(1, 2, 3);
    DiagramHolder diagram;
    EXPECT_EQ(0, diagram->GetChildCount());
    ASSERT_EQ(1, diagram->GetStyles()->GetSize());
    EXPECT_STREQ("Basic Style", (*diagram->GetStyles())[0]->GetName());
    ASSERT_EQ(1, diagram->GetLayers()->GetSize());
    CLayer* pLayer = (*diagram->GetLayers())[0];
    EXPECT_STREQ("Basic Layer", pLayer->GetName());
    EXPECT_EQ(0, pLayer->GetId());
    EXPECT_EQ(3, pLayer->GetAttributes());
    EXPECT_EQ(pLayer, diagram->FindLayer(0));
    EXPECT_EQ(768, diagram->GetPageSize().cx);
    EXPECT_EQ(1050, diagram->GetPageSize().cy);
    EXPECT_EQ(RGB(1, 2, 3), diagram->GetPageColor());
    EXPECT_TRUE(diagram->IsEditMode());
    EXPECT_FALSE(diagram->IsReadOnly());
    EXPECT_TRUE(diagram->IsSelectable());
    EXPECT_TRUE(diagram->ArePropertiesEditable());
    // CanUndo answers with a pointer, so null means that there is nothing to undo.
    EXPECT_EQ(nullptr, diagram->CanUndo());
    // A diagram works with the history it owns until SetCommandHistory gives it another one; the
    // command cycle test makes that switch and goes back.
    EXPECT_EQ(&diagram->GetOwnHistory(), diagram->GetCommandHistory());
    EXPECT_EQ(0, diagram->GetChangedFlag());
    EXPECT_EQ(nullptr, diagram->GetBackground());
    const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(diagram->FindProperty(PROPID_EDIT, FALSE));
    ASSERT_NE(nullptr, pEdit);
    EXPECT_EQ(1, pEdit->GetFlag(CEditProperties::SubCanContain));
    EXPECT_NE(nullptr, dynamic_cast<CEditProperties*>(diagram->FindProperty(PROPID_DIAGRAM_EDIT, FALSE)));
}

TEST(DiagramModelTest, EditSettingsChangeOnlyTheirFlag)
{
    DiagramHolder diagram;
    // Two settings are turned away from their defaults so that the ones left alone, editable
    // properties and SubCanContain, show that neither setter spills over into another flag.
    diagram->SetReadOnly(TRUE);
    diagram->SetSelectable(FALSE);
    EXPECT_TRUE(diagram->IsReadOnly());
    EXPECT_FALSE(diagram->IsSelectable());
    EXPECT_TRUE(diagram->ArePropertiesEditable());
    const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(diagram->FindProperty(PROPID_EDIT, FALSE));
    EXPECT_EQ(1, pEdit->GetFlag(CEditProperties::SubCanContain));
    diagram->SetEditMode(FALSE);
    EXPECT_FALSE(diagram->IsEditMode());
    // The reset also takes back what the setters changed: read-only goes off again and selectable
    // comes on.
    diagram->ResetDefaults();
    EXPECT_FALSE(diagram->IsReadOnly());
    EXPECT_TRUE(diagram->IsSelectable());
}

TEST(DiagramModelTest, ListenersHearInOrderWithoutTheOrigin)
{
    // The log and these listeners are declared outside the inner block so that they outlive the
    // diagram, and their counts can be read after it has gone.
    std::vector<std::string> log;
    CRecordingListener a(&log, "a"), b(&log, "b"), c(&log, "c");
    {
        DiagramHolder diagram;
        diagram->Advise(&a);
        diagram->Advise(&b);
        diagram->Advise(nullptr);
        diagram->Advise(&c);
        // A second registration of the same listener is kept as a separate entry with its own
        // reference: 1 of its own plus 2 makes 3.
        diagram->Advise(&b);
        EXPECT_EQ(3, b.m_nRefCount);

        CNotifyCommand notification(diagram.p, 6);
        // The first argument names the origin of the change, which is skipped at both of its
        // entries. The list holds a, b, c, b, so only a and c are heard, and the null passed to
        // Advise leaves no trace.
        diagram->Fire(&b, &notification);
        EXPECT_EQ((std::vector<std::string>{"a:6", "c:6"}), log);
        // The source is compared as the interface pointer that listeners receive, since an
        // interface base may lie at a different address than the object itself.
        EXPECT_EQ(static_cast<IDiagramModel*>(diagram.p), a.m_pSource);

        // A listener that registers another during its call reaches it in
        // the same pass.
        log.clear();
        CRecordingListener late(&log, "late");
        a.m_onEvent = [&] {
            a.m_onEvent = nullptr;
            diagram->Advise(&late);
        };
        // One Unadvise takes out both entries of b, so its count falls from 3 straight to 1.
        diagram->Unadvise(&b);
        EXPECT_EQ(1, b.m_nRefCount);
        diagram->Fire(nullptr, &notification);
        EXPECT_EQ((std::vector<std::string>{"a:6", "c:6", "late:6"}), log);
        // This listener was declared after the diagram and is destroyed before it, so it has to be
        // unregistered here; otherwise the diagram would be left with a pointer to a dead object.
        // The outer listeners can stay registered.
        diagram->Unadvise(&late);
        EXPECT_EQ(1, late.m_nRefCount);
    }
    // The end of the diagram alone must have given back the references to a and c, as neither was
    // unregistered.
    EXPECT_EQ(1, a.m_nRefCount);
    EXPECT_EQ(1, c.m_nRefCount);
}

TEST(DiagramModelTest, IdsAreUniqueAndFollowTheTree)
{
    DiagramHolder diagram;
    CDiagramIdMap& ids = diagram->GetIdMap();
    CRectangleComponent* pFirst = NewRectangle(10, 10, 50, 50);
    CRectangleComponent* pSecond = NewRectangle(60, 10, 90, 50);
    // Both rectangles carry the same stored id before they are appended, which forces a clash on
    // the second append.
    pFirst->SetId(4242);
    pSecond->SetId(4242);
    diagram->AppendChild(pFirst);
    diagram->AppendChild(pSecond);
    // The first keeps its stored id; the second finds it taken.
    EXPECT_EQ(4242, pFirst->GetId());
    EXPECT_NE(4242, pSecond->GetId());
    EXPECT_NE(0, pSecond->GetId());
    EXPECT_EQ(pSecond, ids.Find(pSecond->GetId()));

    // Add refuses an id that is taken and refuses zero, and a refusal leaves the map as it was:
    // 4242 still leads to the first rectangle.
    EXPECT_FALSE(ids.Add(4242, pSecond));
    EXPECT_FALSE(ids.Add(0, pSecond));
    EXPECT_EQ(pFirst, ids.Find(4242));
    const int nOld = pSecond->GetId();
    // Adding a component that is already in the map moves it: it takes the new id and the old one
    // becomes free, so a component has one entry at a time.
    EXPECT_TRUE(ids.Add(777, pSecond));
    EXPECT_EQ(777, pSecond->GetId());
    EXPECT_EQ(nullptr, ids.Find(nOld));

    // The ids drawn are not put into the map, so the loop shows that each is nonzero and unused at
    // that moment, not that they all differ from one another.
    for (int i = 0; i < 200; ++i) {
        const int nId = ids.NewId();
        ASSERT_NE(0, nId);
        ASSERT_EQ(nullptr, ids.Find(nId));
    }

    // A copy carries its original's id; its leaving must not free it.
    std::unique_ptr<CComponent> copy(pFirst->Clone());
    // The map has to compare the component as well as the id, because the copy and its original
    // both answer 4242.
    EXPECT_FALSE(ids.Remove(copy.get()));
    EXPECT_EQ(pFirst, ids.Find(4242));

    diagram->RemoveComponent(pFirst);
    EXPECT_EQ(nullptr, ids.Find(4242));
    EXPECT_FALSE(ids.RemoveId(4242));
    // Only the second rectangle is left, under 777.
    EXPECT_EQ(1, ids.GetCount());

    IIdResolver* pResolver = nullptr;
    ASSERT_TRUE(diagram->QueryInterface(IID_IIdResolver, reinterpret_cast<void**>(&pResolver)));
    EXPECT_EQ(nullptr, pResolver->FindSymbolById(777)); // a rectangle is no symbol
    EXPECT_EQ(nullptr, pResolver->FindConnectorById(1));
    IDiagramModel* pModel = nullptr;
    EXPECT_TRUE(diagram->QueryInterface(IID_IDiagramModel, reinterpret_cast<void**>(&pModel)));
    EXPECT_EQ(static_cast<IDiagramModel*>(diagram.p), pModel);
    // Starts out non-null, holding its own address, so that the null found after the failed query
    // proves that the call wrote it.
    void* pNone = &pNone;
    EXPECT_FALSE(diagram->QueryInterface(IID_IDiagramCommand, &pNone));
    EXPECT_EQ(nullptr, pNone);
    pFirst->Release();
    pSecond->Release();
}

TEST(DiagramModelTest, EachStyleNameInUseIsInTheList)
{
    DiagramHolder diagram;
    CRectangleComponent* pFirst = NewRectangle(0, 0, 10, 10);
    CRectangleComponent* pSecond = NewRectangle(20, 0, 30, 10);
    for (CRectangleComponent* p : {pFirst, pSecond}) {
        // The name and the colour are set before the append, because it is on append that the
        // diagram makes a style from a component whose style name it doesn't know yet.
        p->SetStringValue(PROPID_STYLE, "Warning");
        p->SetColorValue(PROPID_LINE_COLOR, RGB(200, 0, 0));
    }
    diagram->AppendChild(pFirst);
    // The basic style plus the new "Warning" make 2. The second rectangle uses the same name, so
    // its append finds the style there and the count stays at 2.
    ASSERT_EQ(2, diagram->GetStyles()->GetSize());
    CStyle* pStyle = diagram->FindStyle("Warning");
    ASSERT_NE(nullptr, pStyle);
    const CLineProperties* pLine = dynamic_cast<CLineProperties*>(pStyle->FindValue(PROPID_LINE));
    ASSERT_NE(nullptr, pLine);
    EXPECT_EQ(RGB(200, 0, 0), pLine->GetLineColor());

    diagram->AppendChild(pSecond);
    EXPECT_EQ(2, diagram->GetStyles()->GetSize());
    // Style names are compared with regard to case, so neither lower-case spelling is found.
    EXPECT_EQ(nullptr, diagram->FindStyle("warning"));
    EXPECT_EQ(nullptr, diagram->FindStyle("basic style"));

    // The diagram keeps a copy of a style handed to it.
    CStyle mine("Mine");
    diagram->AddStyle(&mine);
    CStyle* pKept = diagram->FindStyle("Mine");
    ASSERT_NE(nullptr, pKept);
    EXPECT_NE(&mine, pKept);
    pFirst->Release();
    pSecond->Release();
}

TEST(DiagramModelTest, UniqueNameTakesTheFirstFreeNumber)
{
    DiagramHolder diagram;
    CRectangleComponent* pOne = NewRectangle(0, 0, 10, 10, "Rect1");
    CRectangleComponent* pThree = NewRectangle(0, 0, 10, 10, "Rect3");
    // Appended in reverse order to show that the number doesn't depend on the order of the
    // children. Rect1 is taken and Rect2 is free, so 2 is chosen although Rect3 exists; no name
    // starts with Ellipse, so that one begins at 1.
    diagram->AppendChild(pThree);
    diagram->AppendChild(pOne);
    CString strName;
    diagram->MakeUniqueName("Rect", &strName);
    EXPECT_STREQ("Rect2", strName);
    diagram->MakeUniqueName("Ellipse", &strName);
    EXPECT_STREQ("Ellipse1", strName);
    pOne->Release();
    pThree->Release();
}

TEST(DiagramModelTest, TabStopsWrapRound)
{
    DiagramHolder diagram;
    // The position in this table is the index into controls. The tab stops are 5, 2, 7 and 2 at
    // positions 0, 1, 3 and 4; the 9 at position 2 is switched off.
    struct Child {
        LONG nTabIndex;
        LONG bTabStop;
    } const children[] = {{5, 1}, {2, 1}, {9, 0}, {7, 1}, {2, 1}};
    std::vector<CWindowComponent*> controls;
    for (const Child& child : children) {
        CWindowComponent* pControl = new CWindowComponent;
        pControl->AddRef();
        diagram->AppendChild(pControl);
        // Set after the append, since a control receives the next tab index when it joins the
        // diagram.
        pControl->SetLongValue(PROPID_TABINDEX, child.nTabIndex);
        pControl->SetLongValue(PROPID_TABSTOP, child.bTabStop);
        controls.push_back(pControl);
    }
    // A child that is no control, which both searches must pass over.
    CRectangleComponent* pPlain = NewRectangle(0, 0, 10, 10);
    diagram->AppendChild(pPlain);

    struct Case {
        // Need not be the index of an existing control: 3, 100 and -5 belong to none. Going
        // forward from 7, nothing greater is a stop, so the search wraps to the smallest index, 2,
        // and takes the later of its two holders, position 4. Going back from 5, the nearest lower
        // index is again 2, but without wrapping the earlier holder wins, position 1.
        int nFrom;
        bool bNext;
        int nExpected; // index into controls
    } const cases[] = {
        // Forward: the first of equal indices wins; wrapping round to the
        // smallest, the last of them.
        {2, true, 0},
        {5, true, 3},
        {7, true, 4},
        {100, true, 4},
        // Backward: the first of equal indices wins; wrapping round to the
        // greatest, the last of them. The control that is no tab stop (9)
        // is never chosen.
        {7, false, 0},
        {5, false, 1},
        {3, false, 1},
        {2, false, 3},
        {-5, false, 3},
    };
    for (const Case& c : cases) {
        CComponent* pFound = c.bNext ? diagram->NextTabStop(c.nFrom) : diagram->PrevTabStop(c.nFrom);
        EXPECT_EQ(controls[c.nExpected], pFound) << (c.bNext ? "next after " : "previous before ") << c.nFrom;
    }
    for (CWindowComponent* p : controls)
        p->Release();
    pPlain->Release();

    // With no tab stop to wrap round to, both searches must end with null.
    DiagramHolder empty;
    EXPECT_EQ(nullptr, empty->NextTabStop(0));
    EXPECT_EQ(nullptr, empty->PrevTabStop(0));
}

TEST(DiagramModelTest, ControlsTakeTheNextTabIndexAndHearPropertyChanges)
{
    DiagramHolder diagram;
    CWindowComponent* pFirst = new CWindowComponent;
    CWindowComponent* pSecond = new CWindowComponent;
    pFirst->AddRef();
    pSecond->AddRef();
    diagram->AppendChild(pFirst);
    diagram->AppendChild(pSecond);
    // Starting at -1 makes a read that writes nothing fail the checks below.
    LONG nFirst = -1, nSecond = -1;
    pFirst->GetLongValue(PROPID_TABINDEX, &nFirst);
    pSecond->GetLongValue(PROPID_TABINDEX, &nSecond);
    EXPECT_GE(nFirst, 0);
    EXPECT_EQ(nFirst + 1, nSecond);
    // Held once as a child and once as a property-change listener.
    EXPECT_EQ(3, pFirst->GetRefCount());
    // Removal must give back both of the diagram's references, the child's and the listener's,
    // which leaves the test's own one.
    diagram->RemoveComponent(pFirst);
    EXPECT_EQ(1, pFirst->GetRefCount());
    pFirst->Release();
    pSecond->Release();
}

TEST(DiagramModelTest, FindsTheControlThatOwnsAWindow)
{
    CHostWindow host;
    DiagramHolder diagram;
    CRectangleComponent* pPlain = NewRectangle(0, 0, 10, 10);
    diagram->AppendChild(pPlain);
    CButtonControlComponent* pButton = new CButtonControlComponent;
    pButton->AddRef();
    pButton->Create(RECT{10, 10, 90, 40});
    diagram->AppendChild(pButton);
    ASSERT_TRUE(pButton->CreateControlWindow(host.Get()));
    EXPECT_EQ(pButton, diagram->FindControlComponent(pButton->GetWindow()));
    // Only windows that belong to a control are matched: the host's own window finds nothing, and
    // neither does null.
    EXPECT_EQ(nullptr, diagram->FindControlComponent(host.Get()));
    EXPECT_EQ(nullptr, diagram->FindControlComponent(nullptr));
    // The diagram knows whether it holds controls, which a full repaint
    // paints over everything else, without looking at every child.
    EXPECT_TRUE(diagram->HasControlChildren());
    // Removing a plain child must not disturb the answer; removing the only control turns it off,
    // and appending that control again turns it on.
    diagram->RemoveChild(pPlain);
    EXPECT_TRUE(diagram->HasControlChildren());
    diagram->RemoveChild(pButton);
    EXPECT_FALSE(diagram->HasControlChildren());
    diagram->AppendChild(pButton);
    EXPECT_TRUE(diagram->HasControlChildren());
    // Windows destroys child windows along with their parent, so the component gives up its window
    // before the host goes.
    pButton->DestroyControlWindow();
    pButton->Release();
    pPlain->Release();
    host.Destroy();
}

TEST(DiagramModelTest, PageSizeStretchesTheBackground)
{
    std::vector<std::string> log;
    CRecordingListener listener(&log, "v");
    DiagramHolder diagram;
    diagram->Advise(&listener);
    // SetPageSize hands back the size it replaces, here the default page.
    const SIZE old = diagram->SetPageSize(SIZE{500, 400});
    EXPECT_EQ(768, old.cx);
    EXPECT_EQ(1050, old.cy);
    EXPECT_EQ((std::vector<std::string>{"v:3"}), log);
    EXPECT_EQ(1, diagram->GetChangedFlag());

    CRectangleComponent* pBack = NewRectangle(0, 0, 500, 400);
    diagram->SetBackground(pBack, FALSE);
    EXPECT_EQ("v:0", log.back());
    // The page goes from 500 by 400 to 1000 by 200, so the background is doubled in width and
    // halved in height. The checks allow a difference of 1 for rounding.
    diagram->SetPageSize(SIZE{1000, 200});
    const RECT rcBack = pBack->GetBoundsRect();
    EXPECT_EQ(0, rcBack.left);
    EXPECT_EQ(0, rcBack.top);
    EXPECT_NEAR(1000, rcBack.right, 1);
    EXPECT_NEAR(200, rcBack.bottom, 1);

    // A background without extent cannot be stretched; it stays as it is.
    CRectangleComponent* pFlat = NewRectangle(0, 50, 300, 50);
    const RECT rcFlat = pFlat->GetBoundsRect();
    diagram->SetBackground(pFlat, FALSE);
    diagram->SetPageSize(SIZE{1000, 200});
    EXPECT_TRUE(EqualRect(&rcFlat, &pFlat->GetBoundsRect()));
    // The rectangle is still the background here; the diagram's own reference keeps it alive after
    // this Release.
    pFlat->Release();

    // Children inside the new page are found through the rebuilt index.
    CRectangleComponent* pChild = NewRectangle(900, 150, 950, 190);
    diagram->AppendChild(pChild);
    CComponentList hits;
    EXPECT_EQ(1, diagram->HitTestPoint(&hits, 920, 170, 2));
    diagram->Unadvise(&listener);
    pBack->Release();
    pChild->Release();
}

TEST(DiagramModelTest, ResetKeepsABackgroundThatAnotherHolderUses)
{
    CTrackedRectangle::s_nAlive = 0;
    DiagramHolder diagram;
    // Made without a reference for the test, so that the command and the diagram are its only
    // holders and the counts below belong to them alone.
    CTrackedRectangle* pBack = new CTrackedRectangle;
    pBack->Create(0, 0, 100, 100);
    // A background command keeps the background for its undo.
    CTestInsertCommand holder(diagram.p);
    holder.AddComponent(pBack);
    diagram->SetBackground(pBack, FALSE);
    EXPECT_EQ(2, pBack->GetRefCount());
    diagram->ResetDefaults();
    EXPECT_EQ(nullptr, diagram->GetBackground());
    ASSERT_EQ(1, CTrackedRectangle::s_nAlive);
    EXPECT_EQ(1, pBack->GetRefCount());
    // This drops the last reference, so pBack must not be used after this line.
    holder.RemoveAllComponents();
    EXPECT_EQ(0, CTrackedRectangle::s_nAlive);

    // A background that only the diagram holds goes with it.
    diagram->SetBackground(new CTrackedRectangle, FALSE);
    EXPECT_EQ(1, CTrackedRectangle::s_nAlive);
    diagram->SetBackground(nullptr, FALSE);
    EXPECT_EQ(0, CTrackedRectangle::s_nAlive);
}

TEST(DiagramModelTest, QueriesAnswerInDrawingOrder)
{
    DiagramHolder diagram;
    CRectangleComponent* pBack = NewRectangle(0, 0, 200, 200);
    CRectangleComponent* pFront = NewRectangle(50, 50, 100, 100);
    CRectangleComponent* pAway = NewRectangle(400, 400, 450, 450);
    diagram->AppendChild(pFront);
    diagram->AppendChild(pAway);
    // Inserted last but at the front of the child list, which puts it behind the others in drawing
    // order. The answers below can therefore not follow the order in which the components were
    // added.
    diagram->InsertChild(pBack, 0);
    EXPECT_EQ(1, diagram->GetChangedFlag());

    CComponentList hits;
    ASSERT_EQ(2, diagram->HitTestPoint(&hits, 75, 75, 1));
    EXPECT_EQ(pBack, hits[0]);
    EXPECT_EQ(pFront, hits[1]);

    CComponentList inside;
    // The rectangle reaches one unit beyond the back component on each side, so both it and the
    // front one lie wholly inside.
    ASSERT_EQ(2, diagram->FindComponentsInRect(&inside, RECT{-1, -1, 201, 201}));
    EXPECT_EQ(pBack, inside[0]);
    EXPECT_EQ(pFront, inside[1]);
    CComponentList touching;
    // Here an overlap is enough: 90 to 120 encloses neither component but cuts both the front one,
    // which ends at 100, and the back one, which ends at 200.
    EXPECT_EQ(2, diagram->FindComponentsInRectEx(&touching, RECT{90, 90, 120, 120}));
    CComponentList none;
    EXPECT_EQ(0, diagram->HitTestPoint(&none, 300, 300, 1));

    // A component removed leaves the index with it.
    diagram->RemoveComponent(pFront);
    CComponentList after;
    EXPECT_EQ(1, diagram->HitTestPoint(&after, 75, 75, 1));
    // A second removal reports failure. The pointer may still be passed because the test holds its
    // own reference.
    EXPECT_FALSE(diagram->RemoveComponent(pFront));

    // Read-only components are left out of the editable ones.
    pAway->SetLongValue(PROPID_EDIT_READONLY, 1);
    CComponentList editable;
    diagram->CollectComponents(&editable, nullptr);
    // The front rectangle has been removed and the far one is read-only, so only the back one
    // remains.
    ASSERT_EQ(1, editable.GetSize());
    EXPECT_EQ(pBack, editable[0]);
    for (CRectangleComponent* p : {pBack, pFront, pAway})
        p->Release();
}

TEST(DiagramModelTest, EditableComponentsTakeEachSymbolPortOnce)
{
    // Each symbol brings its child and then its port; a port the list held
    // before is not taken again.
    DiagramHolder diagram;
    std::vector<CComponent*> expected;
    CSymbolSnapPoint* pHeld = nullptr;
    for (int i = 0; i < 2; ++i) {
        CSymbolComponent* pSymbol = new CSymbolComponent;
        pSymbol->Create();
        CRectangleComponent* pRect = new CRectangleComponent;
        // The rectangles span 0 to 40 and 100 to 140, and each port sits on the right edge at half
        // height, at (40, 10) and (140, 10).
        pRect->Create(100 * i, 0, 100 * i + 40, 20);
        pSymbol->AppendChild(pRect);
        CSymbolSnapPoint* pPort = AddPortAt(pSymbol, 100 * i + 40, 10);
        pSymbol->UpdateBounds(nullptr, FALSE);
        diagram->AppendChild(pSymbol);
        expected.insert(expected.end(), {pSymbol, pRect});
        if (i == 0)
            expected.push_back(pPort);
        else
            pHeld = pPort;
    }
    CComponentList editable;
    // The second symbol's port is in the list before the collection starts. CollectComponents adds
    // to what is there, so the port stays first and is left out after its symbol: port 2, symbol
    // 1, child 1, port 1, symbol 2, child 2.
    editable.Add(pHeld);
    diagram->CollectComponents(&editable, nullptr);
    expected.insert(expected.begin(), pHeld);
    ASSERT_EQ(static_cast<int>(expected.size()), editable.GetSize());
    for (int i = 0; i < editable.GetSize(); ++i)
        EXPECT_EQ(expected[i], editable[i]) << i;
}

TEST(DiagramModelTest, PageMovesWithoutItsChildren)
{
    DiagramHolder diagram;
    CRectangleComponent* pChild = NewRectangle(10, 10, 20, 20);
    diagram->AppendChild(pChild);
    POINT previous;
    // Offset moves the page rectangle and writes the position before the move into its first
    // argument. The size and the child's own coordinates stay unchanged.
    diagram->GetGraphicInterface()->Offset(&previous, 5, 7);
    EXPECT_EQ(0, previous.x);
    EXPECT_EQ(5, diagram->GetPageRect().left);
    EXPECT_EQ(7, diagram->GetPageRect().top);
    EXPECT_EQ(768, diagram->GetPageSize().cx);
    EXPECT_EQ(10, pChild->GetBoundsRect().left);
    // The bounds are worked out afresh from the moved page. The child at 10 to 20 lies inside it
    // and doesn't widen them, so they run from 5 to 773.
    diagram->UpdateBounds(nullptr, FALSE);
    EXPECT_EQ(5, diagram->GetBoundsRect().left);
    EXPECT_EQ(5 + 768, diagram->GetBoundsRect().right);
    pChild->Release();
}

TEST(DiagramModelTest, CommandCyclesLeaveEveryCountAsItWas)
{
    DiagramHolder diagram;
    std::vector<CComponent*> components;
    for (int i = 0; i < 4; ++i)
        components.push_back(NewRectangle(10 * i, 10, 10 * i + 8, 18));
    diagram->AppendChild(components[0]);
    // Taken once the first component is a child, so every later comparison needs that component
    // back in the diagram and the others out of it.
    const CReferenceCensus before(components);

    std::vector<std::string> log;
    CRecordingListener listener(&log, "v");
    diagram->Advise(&listener);
    for (int round = 0; round < 300; ++round) {
        // The test keeps no reference to the command; the history owns it after execution. Each
        // round ends with an undo, so the component is out of the diagram again before its next
        // turn.
        CTestInsertCommand* pInsert = new CTestInsertCommand(diagram.p);
        pInsert->AddComponent(components[1 + round % 3]);
        ASSERT_EQ(1, diagram->ExecuteCommand(pInsert));
        ASSERT_EQ(pInsert, diagram->Undo());
        ASSERT_EQ(pInsert, diagram->Redo());
        ASSERT_EQ(pInsert, diagram->Undo());
    }
    // Execute, undo, redo and undo each notify once: 300 rounds times 4 makes 1200.
    EXPECT_EQ(1200u, log.size());
    // Commands kept in the history hold their components, so they have to go before the counts can
    // match again.
    diagram->GetCommandHistory()->Clear();
    ExpectSameCensus(before, CReferenceCensus(components));
    diagram->ResetDefaults();
    // The reset let go of the first component; appending it again restores the state in which the
    // counts were taken.
    diagram->AppendChild(components[0]);
    ExpectSameCensus(before, CReferenceCensus(components));

    // A private history destroyed with commands in both rings.
    {
        CCommandHistory history;
        diagram->SetCommandHistory(&history);
        for (int i = 1; i < 4; ++i) {
            CTestInsertCommand* pInsert = new CTestInsertCommand(diagram.p);
            pInsert->AddComponent(components[i]);
            EXPECT_TRUE(diagram->ExecuteCommand(pInsert));
        }
        // Undoing all three takes components 1 to 3 out of the diagram, so apart from the test's
        // own references only the commands in this history still hold them.
        EXPECT_TRUE(diagram->Undo());
        EXPECT_TRUE(diagram->Undo());
        EXPECT_TRUE(diagram->Undo());
        // The local history ends with this block, so the diagram must be back on its own one
        // before that.
        diagram->SetCommandHistory(&diagram->GetOwnHistory());
    }
    ExpectSameCensus(before, CReferenceCensus(components));
    diagram->Unadvise(&listener);
    for (CComponent* p : components)
        p->Release();
}

} // namespace

namespace {

// Reads any long property of a component, the layer flags as well as the layer itself. The result
// stays -1 if the read writes nothing.
LONG LayerOf(CComponent* pComponent, int nId)
{
    LONG value = -1;
    pComponent->GetLongValue(nId, &value);
    return value;
}

TEST(DiagramLayersTest, ChangesReachTheComponentsOnTheLayer)
{
    DiagramHolder diagram;
    diagram->AddLayer(1, "Notes", 3);
    diagram->AddLayer(2, "Frame", 1);
    // The qualified call is needed because the diagram's own SetLayer, which changes an entry in
    // the layer list, hides the base method of the same name that puts the component itself on a
    // layer.
    diagram->CComponent::SetLayer(1); // the current layer
    CRectangleComponent* pOnNotes = NewRectangle(0, 0, 10, 10);
    diagram->AppendChild(pOnNotes); // takes the diagram's layer
    CRectangleComponent* pOnFrame = NewRectangle(0, 0, 10, 10);
    diagram->AppendChild(pOnFrame);
    // The append put this rectangle on layer 1 as well; moving it to layer 2 brings that layer's
    // flags, 1, with it.
    pOnFrame->SetLayer(2);
    EXPECT_EQ(1, LayerOf(pOnNotes, PROPID_LAYER));
    EXPECT_EQ(1, LayerOf(pOnFrame, PROPID_LAYER_FLAGS));

    // The new flags, 4 | 2 = 6, reach the components on layer 1 and the diagram, whose current
    // layer it is. The rectangle on layer 2 keeps its 1.
    diagram->SetLayer(1, "Hidden notes", 4 | 2);
    EXPECT_STREQ("Hidden notes", diagram->FindLayer(1)->GetName());
    EXPECT_EQ(6, LayerOf(pOnNotes, PROPID_LAYER_FLAGS));
    EXPECT_EQ(6, LayerOf(diagram.p, PROPID_LAYER_FLAGS));
    EXPECT_EQ(1, LayerOf(pOnFrame, PROPID_LAYER_FLAGS));
    EXPECT_TRUE(pOnNotes->IsLayerLocked());
    diagram->SetLayer(9, "None", 0); // unknown: nothing changes
    EXPECT_EQ(3, diagram->GetLayers()->GetSize());

    // Deleting the current layer moves the diagram to layer 0 and the
    // components on it with the diagram.
    EXPECT_EQ(1, diagram->DeleteLayer(1));
    EXPECT_EQ(nullptr, diagram->FindLayer(1));
    EXPECT_EQ(0, LayerOf(diagram.p, PROPID_LAYER));
    EXPECT_EQ(0, LayerOf(pOnNotes, PROPID_LAYER));
    // The flags follow the move too: 6 from the deleted layer gives way to the 3 of layer 0. The
    // rectangle on layer 2 is untouched.
    EXPECT_EQ(3, LayerOf(pOnNotes, PROPID_LAYER_FLAGS));
    EXPECT_EQ(2, LayerOf(pOnFrame, PROPID_LAYER));
    EXPECT_EQ(2, diagram->GetLayers()->GetSize());
    pOnNotes->Release();
    pOnFrame->Release();
}

} // namespace

namespace {

// A listener on the heap that frees itself with its last reference and
// unregisters itself while it is being told of a change.
class CLeavingListener final : public TInterfacePair<IDiagramEventSink> {
public:
    explicit CLeavingListener(IDiagramModel* pModel) : m_pModel(pModel) { ++s_nAlive; }
    ~CLeavingListener() { --s_nAlive; }
    bool QueryInterface(const GUID&, void**) override { return false; }
    LONG AddRef() override { return ++m_nRefCount; }
    LONG Release() override
    {
        // The count is copied first because the member can't be read once the object has deleted
        // itself.
        const LONG nCount = --m_nRefCount;
        if (nCount == 0)
            delete this;
        return nCount;
    }
    void OnDiagramEvent(IDiagramModel*, CDiagramCommand*) override
    {
        IDiagramModel* pModel = m_pModel;
        // This gives up the reference taken by Advise. The object lives on until the call returns
        // only if the diagram holds another reference while it notifies.
        pModel->Unadvise(this);
        // Both names are statics, so this line is valid even if the object has already gone.
        s_nAliveAfterLeaving = s_nAlive; // no member is read from here on
    }

    static int s_nAlive;
    // Starts at -1, a value the live count can't give here, so the test also notices if the
    // listener was not called at all.
    static int s_nAliveAfterLeaving;

private:
    IDiagramModel* m_pModel;
    // Starts at zero, so the reference taken by Advise is the only lasting one.
    LONG m_nRefCount = 0;
};
int CLeavingListener::s_nAlive = 0;
int CLeavingListener::s_nAliveAfterLeaving = -1;

TEST(DiagramModelTest, ListenerMayLeaveDuringItsCall)
{
    DiagramHolder diagram;
    diagram->Advise(new CLeavingListener(diagram.p));
    diagram->Notify(NOTIFY_COMPONENTS_CHANGED);
    // A count of 1 shows that the listener was still alive after it had unregistered itself; the
    // zero below shows that it was freed by the time Notify returned.
    EXPECT_EQ(1, CLeavingListener::s_nAliveAfterLeaving);
    EXPECT_EQ(0, CLeavingListener::s_nAlive);
    EXPECT_EQ(0, diagram->GetListeners().GetCount());
}

// A diagram that ends, or is reset, lets go of all its children at once: the
// ones it alone holds are freed and leave its id map; one held elsewhere (by
// a command, say) leaves as a removed child does, its own children with it.
TEST(DiagramModelTest, AChildHeldElsewhereOutlivesTheDiagramsEndAsIfRemoved)
{
    // A group on layer 2 with no layer flags, holding a rectangle that took
    // them over; one reference for the caller.
    const auto addGroup = [](CDiagramModel* pDiagram) {
        CComponent* pGroup = new CComponent;
        pGroup->AddRef();
        CRectangleComponent* pInner = NewRectangle(0, 0, 10, 10);
        pGroup->AppendChild(pInner);
        pInner->Release();
        pDiagram->AppendChild(pGroup);
        pGroup->SetLongValue(PROPID_LAYER, 2);
        pGroup->SetColorValue(PROPID_LAYER_FLAGS, 0);
        pInner->InheritLayer();
        return pGroup;
    };
    const auto layerOf = [](CComponent* pComponent) {
        LONG nLayer = -1;
        // A start value other than 0, since 0 is the result expected for the flags and a read that
        // failed must not look like it.
        DWORD dwFlags = 0xFFFF;
        pComponent->GetLongValue(PROPID_LAYER, &nLayer);
        pComponent->GetColorValue(PROPID_LAYER_FLAGS, &dwFlags);
        return std::make_pair(nLayer, dwFlags);
    };
    for (const bool bReset : {true, false}) {
        SCOPED_TRACE(bReset ? "reset" : "ended");
        // Held by hand instead of through a DiagramHolder, because the test has to choose the
        // moment at which the diagram ends.
        CDiagramModel* pDiagram = new CDiagramModel(nullptr);
        pDiagram->AddRef();
        std::vector<int> freedIds;
        for (int i = 0; i < 3; ++i) {
            CTrackedRectangle* pFreed = new CTrackedRectangle;
            pFreed->AddRef();
            pFreed->Create(20 * i, 0, 20 * i + 10, 10);
            pDiagram->AppendChild(pFreed);
            // Only the id is kept: after the Release below the diagram is the sole owner, and the
            // rectangle will be gone when the id is looked up.
            freedIds.push_back(pFreed->GetId());
            pFreed->Release();
        }
        CComponent* pHeld = addGroup(pDiagram);
        ASSERT_EQ(std::make_pair(LONG(2), DWORD(0)), layerOf(pHeld->GetChild(0)));
        // The twin is the measure for the held group: built the same way, but taken out of its
        // diagram by an ordinary RemoveChild.
        DiagramHolder other;
        CComponent* pTwin = addGroup(other.p);
        other->RemoveChild(pTwin);

        if (bReset) {
            pDiagram->ResetDefaults();
            EXPECT_EQ(0, pDiagram->GetChildCount());
            for (int nId : freedIds)
                EXPECT_EQ(nullptr, pDiagram->GetIdMap().Find(nId));
            EXPECT_EQ(nullptr, pDiagram->GetIdMap().Find(pHeld->GetId()));
            EXPECT_EQ(nullptr, pDiagram->GetIdMap().Find(pHeld->GetChild(0)->GetId()));
            EXPECT_EQ(0, pDiagram->GetIdMap().GetCount());
            EXPECT_EQ(0, CTrackedRectangle::s_nAlive);
        }
        // Drops the last reference and so ends the diagram in both runs. After a reset there are
        // no children left to let go of; in the other run this is where it happens.
        pDiagram->Release();
        EXPECT_EQ(0, CTrackedRectangle::s_nAlive);
        EXPECT_EQ(nullptr, pHeld->GetParent());
        EXPECT_EQ(layerOf(pTwin), layerOf(pHeld));
        EXPECT_EQ(layerOf(pTwin->GetChild(0)), layerOf(pHeld->GetChild(0)));
        // Equal results would also come about if both groups had simply kept their layer, so this
        // makes sure that the inner rectangle really left layer 2.
        EXPECT_NE(2, layerOf(pHeld->GetChild(0)).first);
        // It goes into another diagram as any removed child does.
        ASSERT_TRUE(other->AppendChild(pHeld));
        EXPECT_EQ(pHeld, other->GetIdMap().Find(pHeld->GetId()));
        // The other diagram still holds this group and frees it at the end of the round, while the
        // twin has no holder left but the test.
        pHeld->Release();
        pTwin->Release();
    }
}
} // namespace
