// The command factories and what the selection does after a command runs,
// is undone or redone; the selection's notifications, the collectors and
// tab-stop navigation.
#include <functional>
#include <memory>
#include <string>

#include "ControllerTestSupport.h"
#include "document/CommandTypes.h"
#include "document/DiagramCommand.h"
#include "document/GroupCommands.h"
#include "document/MacroCommand.h"
#include "editing/InsertAsGroupFlag.h"
#include "document/IDiagramEventSink.h"
#include "model/EditProperties.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/GroupComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/WindowComponent.h"

namespace {

// A diagram listener that keeps each selection notification's components.
class CSelectionSink : public TInterfacePair<IDiagramEventSink> {
public:
    LONG AddRef() override { return 1; }
    LONG Release() override { return 1; }
    std::vector<std::vector<CComponent*>> notices;

    bool QueryInterface(const GUID&, void** ppOut) override
    {
        *ppOut = nullptr;
        return false;
    }
    void OnDiagramEvent(IDiagramModel*, CDiagramCommand* pCommand) override
    {
        if (!pCommand || pCommand->GetTypeID() != CMDTYPE_NOTIFY ||
            pCommand->GetNotifyCode() != NOTIFY_SELECTION_CHANGED)
            return;
        std::vector<CComponent*> components;
        for (int i = 0; i < pCommand->GetComponentCount(); ++i)
            components.push_back((*pCommand->GetComponents())[i]);
        notices.push_back(components);
    }
};

class ControllerFactories;

// The fixture's components by name, as a list the factories take.
class CNamedList : public CComponentList {
public:
    CNamedList(CControllerBench& bench, std::initializer_list<const char*> names)
    {
        for (const char* pszName : names)
            Add(bench.Get(pszName));
    }
};

class ControllerFactories : public ::testing::Test {
public:
    ControllerFactories()
    {
        bench.Diagram()->SetEditMode(TRUE);
        // The ungroup commands dissolve what is typed a group.
        Get("Group")->SetTypeNameFromResource(IDS_TYPE_GROUP);
    }

    CDiagramController* C() { return bench.Controller(); }
    CComponent* Get(const char* pszName) { return bench.Get(pszName); }
    std::vector<CComponent*> Selection()
    {
        std::vector<CComponent*> v;
        for (int i = 0; i < C()->GetSelection()->GetSize(); ++i)
            v.push_back((*C()->GetSelection())[i]);
        return v;
    }
    void Select(std::initializer_list<const char*> names)
    {
        CNamedList list(bench, names);
        C()->SelectComponents(&list);
    }
    // Undo and redo as the Edit menu runs them: the history, then the
    // controller's follow-up.
    void Undo() { C()->OnCommandUndone(bench.Diagram()->Undo()); }
    void Redo() { C()->OnCommandDone(bench.Diagram()->Redo()); }

    CControllerBench bench;
};

// Each factory builds its command, runs it once through the history, and
// the command undoes to the diagram's bytes before it and redoes to those
// after it.
TEST_F(ControllerFactories, EachFactoryLeavesOneUndoableCommand)
{
    using Factory = std::function<CDiagramCommand*(ControllerFactories&)>;
    const struct {
        const char* name;
        int nType;
        Factory run;
    } cases[] = {
        {"move", CMDTYPE_MOVE,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"RectA", "Text"});
             return t.C()->MoveComponents(&l, 15, -5);
         }},
        {"rotate", CMDTYPE_ROTATE,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"RectA"});
             return t.C()->RotateComponents(&l, 450);
         }},
        {"scale", CMDTYPE_SCALE,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"RectA"});
             return t.C()->ScaleComponents(&l, 1.5f, 0.5f, 8);
         }},
        {"text", CMDTYPE_EDIT_TEXT,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"Text"});
             return t.C()->SetComponentText(&l, "Goodbye");
         }},
        {"insert", CMDTYPE_INSERT,
         [](ControllerFactories& t) {
             return t.C()->InsertComponent(CFixtureDiagram::NewRectangle(RECT{200, 300, 260, 340}), 0);
         }},
        {"delete", CMDTYPE_DELETE,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"RectA", "Text"});
             return t.C()->DeleteComponents(&l);
         }},
        {"group", CMDTYPE_ADD_TO_GROUP,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"RectA", "Text"});
             return t.C()->AddToGroup(&l);
         }},
        {"ungroup", CMDTYPE_UNGROUP_SELECTED,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"Group"});
             return t.C()->GroupComponents(&l);
         }},
        {"make symbol", CMDTYPE_MAKE_SYMBOL,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"RectA"});
             return t.C()->MakeSymbol(&l);
         }},
        {"dissolve", CMDTYPE_UNGROUP,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"Group"});
             return t.C()->UngroupComponents(&l);
         }},
        {"to back", CMDTYPE_CHANGE_ORDER,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"Group"});
             return t.C()->ChangeOrder(&l, 1);
         }},
        {"align left", CMDTYPE_ALIGN,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"RectA", "Text", "Group"});
             return t.C()->AlignComponents(&l, 3);
         }},
        {"same width", CMDTYPE_SAME_SIZE,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"RectA", "Group"});
             return t.C()->SameWidth(&l, 30);
         }},
        {"space across", CMDTYPE_SPACE_EVENLY,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"RectA", "SymbolB", "Group"});
             return t.C()->SpaceAcross(&l);
         }},
        {"space down with a connector and its two symbols", CMDTYPE_SPACE_EVENLY,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"RectA", "Connector", "SymbolA", "SymbolB", "Group"});
             return t.C()->SpaceDown(&l);
         }},
        {"space across with a connector and its two symbols", CMDTYPE_SPACE_EVENLY,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"RectA", "Connector", "SymbolA", "SymbolB", "Group"});
             return t.C()->SpaceAcross(&l);
         }},
        {"background", CMDTYPE_SET_BACKGROUND,
         [](ControllerFactories& t) {
             CNamedList l(t.bench, {"RectA"});
             return t.C()->InsertAnchoredGroupAt(&l);
         }},
        {"snap point", CMDTYPE_ADD_SNAP_POINT,
         [](ControllerFactories& t) {
             CSymbolSnapPoint* pPoint = new CSymbolSnapPoint;
             pPoint->Create(90, 200, 3);
             return t.C()->AddSnapPoint(static_cast<CSymbolComponent*>(t.Get("SymbolA")), pPoint, 0);
         }},
        {"symbol from a shape", CMDTYPE_MACRO,
         [](ControllerFactories& t) {
             CSymbolSnapPoint* pPoint = new CSymbolSnapPoint;
             pPoint->Create(60, 60, 3);
             return t.C()->MakeSymbolFrom(t.Get("RectA"), pPoint, 0);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CHistoryMark mark = bench.Mark();
        CDiagramCommand* pCommand = c.run(*this);
        ASSERT_NE(nullptr, pCommand);
        EXPECT_EQ(c.nType, pCommand->GetTypeID());
        EXPECT_NE(mark.bytes, bench.Bytes()) << "the command changed nothing";
        bench.ExpectOneCommandSince(mark);
        // Back to the start for the next case.
        bench.Diagram()->Undo();
        EXPECT_EQ(mark.bytes, bench.Bytes());
        C()->ClearSelection();
    }
}

// A command that fails is deleted and changes nothing: no history entry, no
// selection change. (There is no background to clear.)
TEST_F(ControllerFactories, AFailedCommandChangesNothing)
{
    Select({"RectA"});
    const CHistoryMark mark = bench.Mark();
    EXPECT_EQ(nullptr, C()->ClearBackground());
    bench.ExpectNoCommandSince(mark);
    EXPECT_EQ((std::vector<CComponent*>{Get("RectA")}), Selection());
}

TEST_F(ControllerFactories, AnInsertSelectsWhatItInsertedAndItsUndoDeselectsExactlyThat)
{
    Select({"RectA", "Text"});
    CRectangleComponent* pNew = CFixtureDiagram::NewRectangle(RECT{200, 300, 260, 340});
    ASSERT_NE(nullptr, C()->InsertComponent(pNew, 0));
    EXPECT_EQ((std::vector<CComponent*>{pNew}), Selection());
    // Selected again along with another: the undo takes away only the new one.
    Select({"Text"});
    Undo();
    EXPECT_EQ((std::vector<CComponent*>{Get("Text")}), Selection());
}

TEST_F(ControllerFactories, GroupingSelectsTheContainerAndItsUndoTheMembers)
{
    Select({"RectA", "Text"});
    CDiagramCommand* pCommand = C()->AddToGroup(C()->GetSelection());
    ASSERT_NE(nullptr, pCommand);
    ASSERT_EQ(1u, Selection().size());
    CComponent* pContainer = Selection()[0];
    EXPECT_NE(nullptr, dynamic_cast<CGroupComponent*>(pContainer));
    EXPECT_EQ(static_cast<CComponent*>(bench.Diagram()), pContainer->GetParent());
    Undo();
    EXPECT_EQ((std::vector<CComponent*>{Get("RectA"), Get("Text")}), Selection());
    Redo();
    EXPECT_EQ((std::vector<CComponent*>{pContainer}), Selection());
}

TEST_F(ControllerFactories, UngroupingSelectsTheFormerMembersAndItsUndoTheGroup)
{
    CComponent* pGroup = Get("Group");
    std::vector<CComponent*> members;
    for (int i = 0; i < pGroup->GetChildCount(); ++i)
        members.push_back(pGroup->GetChild(i));
    Select({"Group"});
    ASSERT_NE(nullptr, C()->GroupComponents(C()->GetSelection()));
    EXPECT_EQ(members, Selection());
    Undo();
    EXPECT_EQ((std::vector<CComponent*>{pGroup}), Selection());
}

// What each kind of command leaves selected, and what the undo gives back.
TEST_F(ControllerFactories, DeleteSnapPointAndBackgroundFollowUps)
{
    Select({"RectA", "Text"});
    CNamedList gone(bench, {"RectA"});
    ASSERT_NE(nullptr, C()->DeleteComponents(&gone));
    EXPECT_EQ((std::vector<CComponent*>{Get("Text")}), Selection());
    Undo();
    EXPECT_EQ((std::vector<CComponent*>{Get("RectA")}), Selection());

    CSymbolSnapPoint* pPoint = new CSymbolSnapPoint;
    pPoint->Create(90, 200, 3);
    ASSERT_NE(nullptr, C()->AddSnapPoint(static_cast<CSymbolComponent*>(Get("SymbolA")), pPoint, 0));
    EXPECT_EQ((std::vector<CComponent*>{Get("SymbolA")}), Selection());

    // A command outside the table leaves the selection alone, also on redo.
    Select({"Text"});
    const std::vector<CComponent*> before = Selection();
    CNamedList moved(bench, {"Text"});
    ASSERT_NE(nullptr, C()->MoveComponents(&moved, 5, 5));
    Undo();
    Redo();
    EXPECT_EQ(before, Selection());

    CNamedList anchored(bench, {"RectA"});
    ASSERT_NE(nullptr, C()->InsertAnchoredGroupAt(&anchored));
    EXPECT_TRUE(Selection().empty());
}

// A snap point given to a plain shape makes it a symbol: one undo step
// takes both the symbol and the point away again.
TEST_F(ControllerFactories, ASnapPointOnAPlainShapeIsOneUndoStep)
{
    const CHistoryMark mark = bench.Mark();
    const int nChildren = bench.Diagram()->GetChildCount();
    CSymbolSnapPoint* pPoint = new CSymbolSnapPoint;
    pPoint->Create(60, 60, 3);
    CDiagramCommand* pCommand = C()->MakeSymbolFrom(Get("RectA"), pPoint, 0);
    ASSERT_NE(nullptr, pCommand);
    ASSERT_EQ(CMDTYPE_MACRO, pCommand->GetTypeID());
    CMakeSymbolCommand* pMake =
        dynamic_cast<CMakeSymbolCommand*>(static_cast<CMacroCommand*>(pCommand)->GetSubCommand(0));
    ASSERT_NE(nullptr, pMake);
    CSymbolComponent* pSymbol = pMake->GetSymbol();
    EXPECT_EQ(static_cast<CComponent*>(bench.Diagram()), pSymbol->GetParent());
    EXPECT_EQ(1, pSymbol->GetPortCount());
    EXPECT_EQ(nChildren, bench.Diagram()->GetChildCount()) << "the shape's place went to the symbol";
    bench.ExpectOneCommandSince(mark);
    EXPECT_TRUE(Selection().empty()) << "a macro leaves the selection alone";
}

// A loose snap point inside a moved group stands where the group's transform
// puts it. Given to a symbol it keeps that place; taken back by the undo it
// returns there, and a redo finds it there again.
TEST_F(ControllerFactories, ASnapPointTakenFromAMovedGroupComesBackWhereTheGroupPutsIt)
{
    CGroupComponent* pGroup = new CGroupComponent;
    pGroup->AppendChild(CFixtureDiagram::NewRectangle(RECT{200, 300, 260, 340}));
    CSymbolSnapPoint* pLoose = new CSymbolSnapPoint;
    pLoose->Create(210, 320, 3);
    pGroup->AppendChild(pLoose);
    bench.Diagram()->AppendChild(pGroup);
    pGroup->Translate(20, 10);
    pGroup->UpdateBounds(nullptr, FALSE);
    const RECT onPage = pLoose->GetBoundsRect();
    ASSERT_EQ(230, onPage.left);

    const CHistoryMark mark = bench.Mark();
    ASSERT_NE(nullptr, C()->AddSnapPoint(static_cast<CSymbolComponent*>(Get("SymbolA")), pLoose, 1));
    EXPECT_TRUE(::EqualRect(&onPage, &pLoose->GetBoundsRect()));
    bench.ExpectOneCommandSince(mark);
    EXPECT_TRUE(::EqualRect(&onPage, &pLoose->GetBoundsRect())) << "the redo put it elsewhere";
}

// Grouping symbols makes a symbol whose own default port is off, so that
// connections keep going to the members' ports; anything else makes a
// group.
TEST_F(ControllerFactories, TheGroupContainerIsASymbolWithoutDefaultPortOnlyForSymbols)
{
    CNamedList shapes(bench, {"RectA", "Text"});
    CComponent* pGroup = C()->CreateGroupContainer(&shapes);
    EXPECT_NE(nullptr, dynamic_cast<CGroupComponent*>(pGroup));
    pGroup->Release();

    CNamedList withSymbol(bench, {"RectA", "SymbolB"});
    CComponent* pContainer = C()->CreateGroupContainer(&withSymbol);
    CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pContainer);
    ASSERT_NE(nullptr, pSymbol);
    ASSERT_NE(nullptr, pSymbol->GetDefaultPort());
    LONG nEnabled = -1;
    EXPECT_TRUE(pSymbol->GetDefaultPort()->GetLongValue(90, &nEnabled));
    EXPECT_EQ(0, nEnabled);
    pContainer->Release();
}

// A selection change drops the format cache, leaves control-points mode,
// picks the keyboard target, tells the diagram's other listeners with the
// whole selection and reports its extent to the status bar.
TEST_F(ControllerFactories, ASelectionChangeIsAnnounced)
{
    CSelectionSink sink;
    bench.Diagram()->Advise(&sink);
    CWindowComponent* pControl = new CWindowComponent;
    bench.Diagram()->AppendChild(pControl);
    pControl->SetLongValue(PROPID_TABSTOP, 1);
    C()->SetControlPointsMode(TRUE);
    bench.main.Clear();

    CNamedList list(bench, {"RectA"});
    list.Add(pControl);
    C()->SelectComponents(&list);
    EXPECT_FALSE(C()->IsControlPointsMode());
    EXPECT_EQ(pControl, C()->GetKeyboardTarget());
    ASSERT_EQ(1u, sink.notices.size());
    EXPECT_EQ((std::vector<CComponent*>{Get("RectA"), pControl}), sink.notices[0]);
    ASSERT_EQ(1u, bench.main.selections.size());
    EXPECT_GT(bench.main.selections[0][2], 0.0f);
    EXPECT_EQ((std::vector<int>{0}), bench.main.states);

    C()->ClearSelection();
    EXPECT_EQ(nullptr, C()->GetKeyboardTarget());
    ASSERT_EQ(2u, sink.notices.size());
    EXPECT_TRUE(sink.notices[1].empty());
    EXPECT_EQ(1, bench.main.nSelectionClears);
    bench.Diagram()->Unadvise(&sink);
}

TEST_F(ControllerFactories, NothingIsSelectedOutsideEditMode)
{
    bench.Diagram()->SetEditMode(FALSE);
    bench.main.Clear();
    CNamedList l(bench, {"RectA"});
    EXPECT_EQ(0, C()->SelectComponents(&l));
    EXPECT_TRUE(Selection().empty());
    EXPECT_TRUE(bench.main.states.empty());
}

TEST_F(ControllerFactories, DeselectRemovesEveryOccurrence)
{
    Select({"RectA", "Text", "RectA", "Group"});
    CNamedList l(bench, {"RectA", "SymbolA"});
    EXPECT_EQ(2, C()->DeselectComponents(&l));
    EXPECT_EQ((std::vector<CComponent*>{Get("Text"), Get("Group")}), Selection());
    EXPECT_EQ(Get("Group"), C()->GetLastSelected());
}

// Outside edit mode only what the Edit group lets move (or rotate) and is
// neither read-only nor on a locked layer takes part; in edit mode all.
TEST_F(ControllerFactories, CollectorsKeepWhatMayBeDragged)
{
    // Property values are shared: a changed flag goes in as a new value.
    auto setEdit = [&](const char* pszName, int nSubId, LONG value) {
        CEditProperties* pEdit = dynamic_cast<CEditProperties*>(Get(pszName)->FindProperty(PROPID_EDIT, TRUE));
        ASSERT_NE(nullptr, pEdit) << pszName;
        std::unique_ptr<CEditProperties> pCopy(static_cast<CEditProperties*>(pEdit->Clone()));
        pCopy->SetFlag(nSubId, value);
        Get(pszName)->SetProperty(pCopy.get(), 1 << (nSubId - 1));
    };
    for (const char* pszName : {"RectA", "Text", "Group", "SymbolA"}) {
        setEdit(pszName, CEditProperties::SubCanMove, 1);
        setEdit(pszName, CEditProperties::SubCanRotate, 1);
        setEdit(pszName, CEditProperties::SubEditReadOnly, 0);
    }
    setEdit("Text", CEditProperties::SubCanMove, 0);
    setEdit("Group", CEditProperties::SubEditReadOnly, 1);
    Get("SymbolA")->SetLongValue(PROPID_LAYER_FLAGS, 4);
    CNamedList source(bench, {"RectA", "Text", "Group", "SymbolA"});

    auto collect = [&](void (CDiagramController::*pfn)(CComponentList*, CComponentList*)) {
        CComponentList target;
        (C()->*pfn)(&source, &target);
        std::vector<CComponent*> v;
        for (int i = 0; i < target.GetSize(); ++i)
            v.push_back(target[i]);
        return v;
    };
    bench.Diagram()->SetEditMode(FALSE);
    EXPECT_EQ((std::vector<CComponent*>{Get("RectA")}), collect(&CDiagramController::CollectMovable));
    EXPECT_EQ((std::vector<CComponent*>{Get("RectA"), Get("Text")}), collect(&CDiagramController::CollectRotatable));
    bench.Diagram()->SetEditMode(TRUE);
    EXPECT_EQ(4u, collect(&CDiagramController::CollectMovable).size());
}

// Three tab stops numbered 5, 2 and 9: from 9 the next wraps round to 2,
// and from 2 the previous wraps round to 9. In edit mode the stop becomes
// the keyboard target and the only selected component.
TEST_F(ControllerFactories, TabNavigationWrapsRound)
{
    std::vector<CWindowComponent*> stops;
    for (LONG nIndex : {5, 2, 9}) {
        CWindowComponent* pControl = new CWindowComponent;
        bench.Diagram()->AppendChild(pControl);
        pControl->SetLongValue(PROPID_TABINDEX, nIndex);
        pControl->SetLongValue(PROPID_TABSTOP, 1);
        stops.push_back(pControl);
    }
    C()->FocusNextTabStop();
    EXPECT_EQ(stops[1], C()->GetKeyboardTarget()) << "no target yet: the smallest";
    C()->FocusNextTabStop();
    EXPECT_EQ(stops[0], C()->GetKeyboardTarget());
    C()->FocusNextTabStop();
    EXPECT_EQ(stops[2], C()->GetKeyboardTarget());
    C()->FocusNextTabStop();
    EXPECT_EQ(stops[1], C()->GetKeyboardTarget()) << "from 9 round to 2";
    EXPECT_EQ((std::vector<CComponent*>{stops[1]}), Selection());
    C()->FocusPreviousTabStop();
    EXPECT_EQ(stops[2], C()->GetKeyboardTarget()) << "from 2 back round to 9";
}

// A loaded diagram replaces every component: the selection lets go of them;
// a change of the page size keeps it.
TEST_F(ControllerFactories, ReloadingTheDiagramEmptiesTheSelection)
{
    Select({"RectA", "Text"});
    bench.Diagram()->SetPageSize(SIZE{700, 500});
    EXPECT_EQ(2u, Selection().size());
    // Held, so that the loaded components cannot take their addresses.
    Get("RectA")->AddRef();
    Get("Text")->AddRef();

    const std::vector<BYTE> bytes = bench.Bytes();
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    bench.Diagram()->Serialize(ar);
    ar.Close();
    EXPECT_TRUE(Selection().empty());
    bench.Pump();
    Get("RectA")->Release();
    Get("Text")->Release();
}

} // namespace

// Dropped while an item of a library whose drops become the background is
// dragged: inserted and made the background in one step; otherwise a plain
// insertion.
TEST_F(ControllerFactories, ADropFromABackgroundLibraryBecomesTheBackgroundInOneStep)
{
    const int nChildren = bench.Diagram()->GetChildCount();
    CComponentList plain;
    plain.Add(CFixtureDiagram::NewRectangle(RECT{200, 300, 260, 340}));
    ASSERT_NE(nullptr, C()->InsertAnchoredGroup(&plain, 1));
    EXPECT_EQ(nChildren + 1, bench.Diagram()->GetChildCount());
    EXPECT_EQ(nullptr, bench.Diagram()->GetBackground());
    Undo();

    SetInsertAsGroupFlag(1);
    CComponentList dropped;
    dropped.Add(CFixtureDiagram::NewRectangle(RECT{10, 10, 60, 40}));
    dropped.Add(CFixtureDiagram::NewRectangle(RECT{70, 10, 120, 40}));
    CDiagramCommand* pCommand = C()->InsertAnchoredGroup(&dropped, 1);
    SetInsertAsGroupFlag(0);
    ASSERT_NE(nullptr, pCommand);
    EXPECT_EQ(CMDTYPE_MACRO, pCommand->GetTypeID());
    CComponent* pBackground = bench.Diagram()->GetBackground();
    ASSERT_NE(nullptr, pBackground);
    EXPECT_EQ(2, pBackground->GetChildCount());
    EXPECT_EQ(nChildren, bench.Diagram()->GetChildCount());
    EXPECT_TRUE(Selection().empty());
    Undo();
    EXPECT_EQ(nullptr, bench.Diagram()->GetBackground());
    EXPECT_EQ(nChildren, bench.Diagram()->GetChildCount());
    Redo();
    EXPECT_NE(nullptr, bench.Diagram()->GetBackground());
}
