// The move, rotate, scale, align, same-size and spacing commands over real
// shapes, run through the diagram's command stack: what execution leaves,
// what undo and redo give back, and the references the commands hold.
#include <memory>

#include <gtest/gtest.h>

#include "CommandRoundTrip.h"
#include "DocumentTestSupport.h"
#include "GeometryTestSupport.h"
#include "document/GeometryCommands.h"
#include "document/VertexCommands.h"
#include "model/Geometry.h"

namespace {

int Width(const RECT& rc) { return rc.right - rc.left; }

} // namespace

// The page starts at x = 0 and the rectangle is first put at left = 3, so a nudge of -10 has room
// for just -3. The command must store that -3: an undo by the requested 10 would leave the
// rectangle at left = 10 instead of 3.
TEST(MoveCommand, ANudgeStopsAtThePageEdgeAndItsUndoMovesBackByAsMuch)
{
    CGeometryDiagram diagram;
    CRectangleComponent* pRect = diagram.AddRect(50, 50, 100, 100);
    CListOf list{pRect};
    diagram->MoveComponents(&list, 3 - BoundsOf(pRect).left, 0);
    const RECT before = BoundsOf(pRect);
    ASSERT_EQ(3, before.left);

    std::vector<std::string> log;
    CRecordingListener listener(&log, "view");
    diagram->Advise(&listener);
    // Allocated with new and not deleted here: a command that ExecuteCommand answers with 1
    // belongs to the history from then on. The test keeps the pointer just for reading.
    CMoveCommand* pMove = new CMoveCommand(diagram.Model());
    pMove->SetOffset(-10, 0);
    pMove->AddComponent(pRect);
    ASSERT_EQ(1, diagram->ExecuteCommand(pMove));
    EXPECT_EQ(-3, pMove->GetDx()) << "the command keeps the offset the page left it";
    EXPECT_EQ(0, BoundsOf(pRect).left);
    // Compared before the undo, so the log holds the one notification of the execution: the
    // listener's tag, a colon and the notify code 2.
    EXPECT_EQ((std::vector<std::string>{"view:2"}), log);

    EXPECT_TRUE(diagram->Undo());
    EXPECT_TRUE(RectIs(before, pRect));
    EXPECT_TRUE(diagram->Redo());
    EXPECT_EQ(0, BoundsOf(pRect).left);
    // The listener lives on the stack and goes before the diagram, which was declared first. Left
    // advised, the diagram would keep a pointer to a dead object.
    diagram->Unadvise(&listener);
}

TEST(MoveCommand, ListenersAreToldOfTheSymbolsConnectedToTheMovedOnes)
{
    CGeometryDiagram diagram;
    CSymbolComponent* pA = diagram.AddSymbol(RECT{100, 100, 150, 150});
    CSymbolComponent* pB = diagram.AddSymbol(RECT{300, 100, 350, 150});
    CConnector* pConnector = diagram.Connect(pA, pB);
    CRectangleComponent* pLoose = diagram.AddRect(10, 10, 20, 20);
    // The three command kinds must report the same components, so one body serves them. None is
    // executed: a freshly filled command is asked for its list, and the unique_ptr deletes it as
    // no history takes it over.
    for (int nKind = 0; nKind < 3; ++nKind) {
        std::unique_ptr<CDiagramCommand> command;
        if (nKind == 0)
            command.reset(new CMoveCommand(diagram.Model()));
        else if (nKind == 1)
            command.reset(new CRotateCommand(diagram.Model()));
        else
            command.reset(new CScaleCommand(diagram.Model()));
        command->AddComponent(pA);
        command->AddComponent(pLoose);
        CComponentList touched;
        command->AppendComponentsTo(&touched);
        EXPECT_EQ(0, touched.IndexOf(pA)) << nKind;
        EXPECT_EQ(1, touched.IndexOf(pLoose)) << nKind;
        // The command's own components come first in the order they were added, at 0 and 1. The
        // connector and the symbol at its other end follow from 2 on; their order among each other
        // is left open.
        EXPECT_GE(touched.IndexOf(pConnector), 2) << nKind;
        EXPECT_GE(touched.IndexOf(pB), 2) << nKind;
    }
}

// Angles are in tenths of a degree, so 900 is a quarter turn. Three shapes of different size and
// place are turned by one command. The vertices are compared and not the bounds, since a rectangle
// turned half round too far would still have the right bounds.
TEST(RotateCommand, UndoTurnsEachComponentBackAboutTheCentreItHadBefore)
{
    CGeometryDiagram diagram;
    CRectangleComponent* pA = diagram.AddRect(100, 100, 200, 140);
    CPolylineComponent* pB = diagram.AddPolyline({{300, 300}, {340, 310}, {360, 400}});
    CRectangleComponent* pC = diagram.AddRect(500, 50, 520, 90);
    const std::vector<POINT> a = VerticesOf(pA), b = VerticesOf(pB), c = VerticesOf(pC);

    CRotateCommand* pRotate = new CRotateCommand(diagram.Model());
    pRotate->SetAngle(900);
    pRotate->SetAspect(0, 5); // ignored: both must be positive
    CListOf list{pA, pB, pC};
    pRotate->AddComponents(&list);
    ASSERT_EQ(1, diagram->ExecuteCommand(pRotate));
    const std::vector<POINT> turned = VerticesOf(pA);
    EXPECT_FALSE(turned == a);

    EXPECT_TRUE(diagram->Undo());
    EXPECT_TRUE(VerticesOf(pA) == a);
    EXPECT_TRUE(VerticesOf(pB) == b);
    EXPECT_TRUE(VerticesOf(pC) == c);
    EXPECT_TRUE(diagram->Redo());
    EXPECT_TRUE(VerticesOf(pA) == turned);
}

TEST(ScaleCommand, AFlipFlipsBackByItsUndoAndByASecondFlip)
{
    // POINT serves as a pair of whole factors: -1, 1 mirrors the x direction and 1, -1 the y
    // direction. A fresh diagram per pass keeps the second flip from starting on the shape the
    // first one left.
    for (const POINT factors : {POINT{-1, 1}, POINT{1, -1}}) {
        CGeometryDiagram diagram;
        CPolylineComponent* pLine = diagram.AddPolyline({{100, 100}, {180, 120}, {130, 200}});
        const std::vector<POINT> before = VerticesOf(pLine);
        CScaleCommand* pFlip = new CScaleCommand(diagram.Model());
        pFlip->SetFactors(static_cast<float>(factors.x), static_cast<float>(factors.y));
        pFlip->SetHandle(HANDLE_TOPLEFT);
        pFlip->AddComponent(pLine);
        ASSERT_EQ(1, diagram->ExecuteCommand(pFlip));
        const std::vector<POINT> flipped = VerticesOf(pLine);
        EXPECT_FALSE(flipped == before);
        EXPECT_TRUE(diagram->Undo());
        EXPECT_TRUE(VerticesOf(pLine) == before);
        EXPECT_TRUE(diagram->Redo());
        EXPECT_TRUE(VerticesOf(pLine) == flipped);

        // The inverse, run as a command of its own, is the second flip.
        std::unique_ptr<CDiagramCommand> inverse(pFlip->CreateInverse());
        ASSERT_NE(nullptr, inverse);
        // 1 / -1 is -1 and 1 / 1 is 1, so the inverse has the factors of the flip itself. Its
        // handle is the one FlipHandleCode gives for these factors, because the flip has swapped
        // the sides of the shape.
        EXPECT_EQ(static_cast<float>(factors.x), static_cast<CScaleCommand*>(inverse.get())->GetScaleX());
        EXPECT_EQ(FlipHandleCode(static_cast<float>(factors.x), static_cast<float>(factors.y), HANDLE_TOPLEFT),
                  static_cast<CScaleCommand*>(inverse.get())->GetHandle());
        EXPECT_TRUE(inverse->Execute());
        EXPECT_TRUE(VerticesOf(pLine) == before);
    }
}

TEST(ScaleCommand, UndoRestoresTheGeometryWhereReciprocalFactorsCannot)
{
    // The factors are chosen so that scaling by 1/sx and 1/sy cannot lead back. In the first case
    // 100 by 80 grows to 200 by 160, and the reciprocals 0.5 and 2 would again be applied as 2,
    // giving 400 by 320. A factor of 0 flattens the shape, and no factor brings a lost width or
    // height back.
    const struct {
        float sx, sy;
        int nHandle;
        bool bStretch;
    } cases[] = {
        {2.0f, 0.5f, HANDLE_TOPLEFT, false}, // kept proportions: 2 both ways, reciprocal 2 again
        {0.0f, 1.0f, HANDLE_LEFT, true},     // no reciprocal at all
        {3.0f, 0.0f, HANDLE_CENTER, true},
    };
    for (const auto& c : cases) {
        CGeometryDiagram diagram;
        CRectangleComponent* pRect = diagram.AddRect(100, 100, 200, 180);
        if (!c.bStretch)
            SetEditFlag(pRect, CEditProperties::SubCanStretch, 0);
        const std::vector<POINT> before = VerticesOf(pRect);
        // Bounds are kept apart from the vertices and brought up to date by UpdateBounds, so an
        // undo could restore one and leave the other stale; both are compared.
        const RECT bounds = BoundsOf(pRect);
        CScaleCommand* pScale = new CScaleCommand(diagram.Model());
        pScale->SetFactors(c.sx, c.sy);
        pScale->SetHandle(c.nHandle);
        pScale->AddComponent(pRect);
        ASSERT_EQ(1, diagram->ExecuteCommand(pScale));
        const std::vector<POINT> scaled = VerticesOf(pRect);
        EXPECT_TRUE(diagram->Undo());
        EXPECT_TRUE(VerticesOf(pRect) == before) << c.sx << " x " << c.sy;
        EXPECT_TRUE(RectIs(bounds, pRect)) << c.sx << " x " << c.sy;
        EXPECT_TRUE(diagram->Redo());
        EXPECT_TRUE(VerticesOf(pRect) == scaled) << c.sx << " x " << c.sy;
        if (c.sx == 0.0f || c.sy == 0.0f) {
            EXPECT_EQ(nullptr, std::unique_ptr<CDiagramCommand>(pScale->CreateInverse()));
        }
    }
}

// The connector is not in the command's list; it changes because one end hangs on the scaled
// symbol. The undo has to bring its path back as well as the symbol.
TEST(ScaleCommand, UndoBringsTheConnectorsOfAScaledSymbolBack)
{
    CGeometryDiagram diagram;
    CSymbolComponent* pA = diagram.AddSymbol(RECT{100, 100, 150, 150});
    CSymbolComponent* pB = diagram.AddSymbol(RECT{300, 100, 350, 150});
    CConnector* pConnector = diagram.Connect(pA, pB);
    const std::vector<POINT> path = VerticesOf(pConnector);
    CScaleCommand* pScale = new CScaleCommand(diagram.Model());
    pScale->SetFactors(1.0f, 3.0f);
    pScale->SetHandle(HANDLE_TOP);
    pScale->AddComponent(pB);
    ASSERT_EQ(1, diagram->ExecuteCommand(pScale));
    EXPECT_FALSE(VerticesOf(pConnector) == path);
    EXPECT_TRUE(diagram->Undo());
    EXPECT_TRUE(VerticesOf(pConnector) == path);
}

// No mode is set, so the test runs the default, which aligns left edges. The last component added
// is the dominant one: A goes from 40 to 10 and B from 80 to 10, while C stays at 10.
TEST(AlignCommand, TheFirstComponentsTakeTheLastOnesEdgeAndUndoPutsThemBack)
{
    CGeometryDiagram diagram;
    CRectangleComponent* pA = diagram.AddRect(40, 10, 60, 30);
    CRectangleComponent* pB = diagram.AddRect(80, 50, 120, 70);
    CRectangleComponent* pC = diagram.AddRect(10, 100, 30, 130);
    const RECT a = BoundsOf(pA), b = BoundsOf(pB), c = BoundsOf(pC);

    CAlignCommand* pAlign = new CAlignCommand(diagram.Model());
    CListOf list{pA, pB, pC};
    pAlign->AddComponents(&list);
    // Added a second time, A gets neither a second move nor the last place in the list. Were it
    // moved to the end, it would become the dominant one and the common left edge would be 40.
    pAlign->AddComponent(pA);
    EXPECT_EQ(3, pAlign->GetSubCommandList()->GetSize()) << "one move per component, once each";
    EXPECT_EQ(3, pA->GetRefCount()) << "the diagram's, the command's and its move's";
    ASSERT_EQ(1, diagram->ExecuteCommand(pAlign));
    EXPECT_EQ(c.left, BoundsOf(pA).left);
    EXPECT_EQ(c.left, BoundsOf(pB).left);
    EXPECT_EQ(a.top, BoundsOf(pA).top);
    EXPECT_TRUE(RectIs(c, pC));

    EXPECT_TRUE(diagram->Undo());
    EXPECT_TRUE(RectIs(a, pA));
    EXPECT_TRUE(RectIs(b, pB));
    EXPECT_TRUE(diagram->Redo());
    EXPECT_EQ(c.left, BoundsOf(pB).left);
}

// The command stands on the stack and is not given to the history, so it is executed directly and
// drops its references before the diagram goes.
TEST(AlignCommand, RemovingAComponentTakesItsMoveAlongAndOneComponentStays)
{
    CGeometryDiagram diagram;
    CRectangleComponent* pA = diagram.AddRect(40, 10, 60, 30);
    CRectangleComponent* pB = diagram.AddRect(80, 50, 120, 70);
    CAlignCommand align(diagram.Model());
    align.SetMode(5);
    align.AddComponent(pA);
    align.AddComponent(pB);
    // Removing must also delete the move made for A. Otherwise that move would still hold a
    // reference to A, the count below would not fall back to the diagram's one, and Execute would
    // move a component no longer listed.
    align.RemoveComponent(pA);
    EXPECT_EQ(1, align.GetSubCommandList()->GetSize());
    EXPECT_EQ(pB, align.GetSubCommand(0)->GetComponents()->GetData()[0]);
    EXPECT_EQ(1, pA->GetRefCount());

    const RECT b = BoundsOf(pB);
    EXPECT_EQ(1, align.Execute());
    EXPECT_TRUE(RectIs(b, pB)) << "alone, it is the dominant one";
}

// Width and height alone do not describe a turned shape: setting the old size again need not
// return its vertices. The command therefore keeps a snapshot of the geometry, and B is turned by
// 30 degrees beforehand to put that to the test.
TEST(SameSizeCommand, UndoRestoresTheWholeGeometryAlsoOfARotatedComponent)
{
    CGeometryDiagram diagram;
    CRectangleComponent* pA = diagram.AddRect(10, 10, 60, 40);
    CRectangleComponent* pB = diagram.AddRect(100, 100, 130, 200);
    CListOf justB{pB};
    diagram->RotateComponents(&justB, 300, 1, 1);
    const std::vector<POINT> a = VerticesOf(pA), b = VerticesOf(pB);
    const RECT boundsA = BoundsOf(pA);
    {
        // Taken before the command exists. It holds the counts of both shapes and of their
        // property values, keyed by address, so equality at the end also asks for the same value
        // objects.
        CReferenceCensus census({pA, pB});
        CSameSizeCommand* pSize = new CSameSizeCommand(diagram.Model());
        pSize->SetWidth(90);
        pSize->AddComponent(pA);
        pSize->AddComponent(pB);
        EXPECT_EQ(3, pA->GetRefCount()) << "the diagram, the list and the snapshot";
        ASSERT_EQ(1, diagram->ExecuteCommand(pSize));
        EXPECT_NE(Width(boundsA), Width(BoundsOf(pA)));
        EXPECT_EQ(boundsA.top, BoundsOf(pA).top);
        EXPECT_EQ(boundsA.bottom, BoundsOf(pA).bottom) << "only the width changes";
        EXPECT_TRUE(diagram->Undo());
        EXPECT_TRUE(VerticesOf(pA) == a);
        EXPECT_TRUE(VerticesOf(pB) == b);
        // The undone command still sits in the history for a redo and holds its references.
        // Clearing the history frees it, and the counts can be compared.
        diagram->GetOwnHistory().Clear();
        ExpectSameCensus(census, CReferenceCensus({pA, pB}));
    }
}

// With two components there is nothing between the ends to spread, yet the execution answers 1, so
// the history takes the command and an undo has a step for it.
TEST(SpaceEvenlyCommand, TwoComponentsStayButTheCommandIsRecordedAndUndone)
{
    CGeometryDiagram diagram;
    CRectangleComponent* pA = diagram.AddRect(10, 10, 30, 30);
    CRectangleComponent* pB = diagram.AddRect(100, 10, 120, 30);
    const RECT a = BoundsOf(pA), b = BoundsOf(pB);
    CSpaceEvenlyCommand* pSpace = new CSpaceEvenlyCommand(diagram.Model());
    pSpace->SetHorizontal(CSpaceEvenlyCommand::ModeEven);
    pSpace->AddComponent(pA);
    pSpace->AddComponent(pB);
    ASSERT_EQ(1, diagram->ExecuteCommand(pSpace));
    EXPECT_EQ(pSpace, diagram->CanUndo());
    EXPECT_TRUE(RectIs(a, pA));
    EXPECT_TRUE(RectIs(b, pB));

    // A fixed gap down, then undo back to where they were added.
    CSpaceEvenlyCommand* pStack = new CSpaceEvenlyCommand(diagram.Model());
    // Both start at top = 10 and bottom = 30. With A staying, B goes to 30 + 7 = 37; the check is
    // written relative to A.
    pStack->SetVertical(CSpaceEvenlyCommand::ModeFixedGap, 7);
    pStack->AddComponent(pA);
    pStack->AddComponent(pB);
    ASSERT_EQ(1, diagram->ExecuteCommand(pStack));
    EXPECT_EQ(BoundsOf(pA).bottom + 7, BoundsOf(pB).top);
    EXPECT_TRUE(diagram->Undo());
    EXPECT_TRUE(RectIs(a, pA));
    EXPECT_TRUE(RectIs(b, pB));
}

// ---- Every geometry and vertex command through execute, undo and redo ----

namespace {

CDiagramCommand* Move(CRoundTripDiagram& f, std::initializer_list<const char*> names, int dx, int dy)
{
    CMoveCommand* pMove = CommandOn<CMoveCommand>(f, names);
    pMove->SetOffset(dx, dy);
    return pMove;
}

CDiagramCommand* Rotate(CRoundTripDiagram& f, std::initializer_list<const char*> names, int nAngle)
{
    CRotateCommand* pRotate = CommandOn<CRotateCommand>(f, names);
    pRotate->SetAngle(nAngle);
    return pRotate;
}

CDiagramCommand* Scale(CRoundTripDiagram& f, std::initializer_list<const char*> names, float sx, float sy, int nHandle)
{
    CScaleCommand* pScale = CommandOn<CScaleCommand>(f, names);
    pScale->SetFactors(sx, sy);
    pScale->SetHandle(nHandle);
    return pScale;
}

CDiagramCommand* Align(CRoundTripDiagram& f, int nMode)
{
    // RectB is last in the list and thereby the dominant component: RectA and Ellipse move to it,
    // and it stays.
    CAlignCommand* pAlign = CommandOn<CAlignCommand>(f, {"RectA", "Ellipse", "RectB"});
    pAlign->SetMode(nMode);
    return pAlign;
}

template <class TCommand>
CDiagramCommand* MovePoint(CRoundTripDiagram& f, const char* pszName, int nIndex, int dx, int dy)
{
    TCommand* pMove = CommandOn<TCommand>(f, {pszName});
    pMove->SetIndex(nIndex);
    pMove->SetOffset(dx, dy);
    return pMove;
}

// RectB turned by 22.5 degrees as the diagram turns it.
void TurnRectB(CRoundTripDiagram& f)
{
    // Serves as the setup of a case. The turn is made on the diagram directly, so it belongs to
    // the starting state and is not a step the case undoes.
    CComponentList list;
    list.Add(f.Get("RectB"));
    f.Diagram()->RotateComponents(&list, 225, 1, 1);
}

// Each entry has a name and a function that builds its command. Two optional parts may follow: a
// flag, false for the removal of a point that is not there, and a setup that changes the diagram
// before the command is built. The flag must be written out where a setup follows, since the parts
// are filled in order.
const RoundTripCase kGeometryCases[] = {
    {"move",
     [](CRoundTripDiagram& f) {
         return Move(f, {"RectA", "SymbolA", "Text"}, 15, 25);
     }},
    {"move against the page edge", [](CRoundTripDiagram& f) { return Move(f, {"RectA"}, -100, -5); }},
    {"move a connected symbol", [](CRoundTripDiagram& f) { return Move(f, {"SymbolB"}, 0, 40); }},
    // The way back is not kept inside the page: it returns to where the
    // move started, off the page or at the empty picture's stale bounds.
    {"move in from off the page", [](CRoundTripDiagram& f) { return Move(f, {"RectA"}, 30, 0); }, true,
     [](CRoundTripDiagram& f) {
         // Shifts the rectangle off the page and then refreshes its bounds, so that the command
         // reads the place the shape now has and not the one it had before.
         f.Get("RectA")->Translate(-60, 0);
         f.Get("RectA")->UpdateBounds(nullptr, TRUE);
     }},
    {"move the empty picture", [](CRoundTripDiagram& f) { return Move(f, {"Picture"}, 15, 25); }},
    {"rotate",
     [](CRoundTripDiagram& f) {
         return Rotate(f, {"RectB", "SymbolB", "Polyline"}, 900);
     }},
    {"rotate by 30 degrees",
     [](CRoundTripDiagram& f) {
         // A quarter turn takes whole offsets to whole offsets, 30 degrees does not: a point 10 to
         // the side goes to 8.66. Turning back from rounded positions could miss the start.
         return Rotate(f, {"Ellipse", "Group"}, 300);
     }},
    {"scale",
     [](CRoundTripDiagram& f) {
         return Scale(f, {"RectA", "SymbolA"}, 1.5f, 2.0f, HANDLE_BOTTOMRIGHT);
     }},
    {"flip",
     [](CRoundTripDiagram& f) {
         return Scale(f, {"Polyline", "Ellipse"}, -1.0f, 1.0f, HANDLE_CENTER);
     }},
    {"scale by 0", [](CRoundTripDiagram& f) { return Scale(f, {"RectB"}, 0.0f, 1.0f, HANDLE_LEFT); }},
    {"align left", [](CRoundTripDiagram& f) { return Align(f, 3); }},
    {"align middles", [](CRoundTripDiagram& f) { return Align(f, 1); }},
    {"same size",
     [](CRoundTripDiagram& f) {
         CSameSizeCommand* pSize = CommandOn<CSameSizeCommand>(f, {"RectA", "Ellipse", "SymbolA"});
         pSize->SetWidth(120);
         pSize->SetHeight(70);
         return static_cast<CDiagramCommand*>(pSize);
     }},
    {"same height",
     [](CRoundTripDiagram& f) {
         // No width is set, so the widths are to stay as they are while the heights become 30.
         CSameSizeCommand* pSize = CommandOn<CSameSizeCommand>(f, {"Polyline", "RectB"});
         pSize->SetHeight(30);
         pSize->SetHandle(HANDLE_BOTTOM);
         return static_cast<CDiagramCommand*>(pSize);
     }},
    // A connector's end ports move with it and come back with it.
    {"same size of a connector",
     [](CRoundTripDiagram& f) {
         CSameSizeCommand* pSize = CommandOn<CSameSizeCommand>(f, {"Text", "Connector"});
         pSize->SetHeight(90);
         return static_cast<CDiagramCommand*>(pSize);
     }},
    {"scale a connector",
     [](CRoundTripDiagram& f) { return Scale(f, {"Connector"}, 1.5f, 0.5f, HANDLE_TOPLEFT); }},
    {"space across",
     [](CRoundTripDiagram& f) {
         CSpaceEvenlyCommand* pSpace = CommandOn<CSpaceEvenlyCommand>(f, {"RectA", "Ellipse", "RectB"});
         pSpace->SetHorizontal(CSpaceEvenlyCommand::ModeEven);
         return static_cast<CDiagramCommand*>(pSpace);
     }},
    {"stack down",
     [](CRoundTripDiagram& f) {
         CSpaceEvenlyCommand* pSpace = CommandOn<CSpaceEvenlyCommand>(f, {"RectA", "Text", "SymbolA"});
         pSpace->SetVertical(CSpaceEvenlyCommand::ModeFixedGap, 10);
         return static_cast<CDiagramCommand*>(pSpace);
     }},
    {"insert a point",
     [](CRoundTripDiagram& f) {
         CInsertPointCommand* pInsert = CommandOn<CInsertPointCommand>(f, {"Polyline"});
         pInsert->SetIndex(2);
         pInsert->SetPoint(POINT{495, 250});
         return static_cast<CDiagramCommand*>(pInsert);
     }},
    {"insert a point into a connector",
     [](CRoundTripDiagram& f) {
         CInsertPointCommand* pInsert = CommandOn<CInsertPointCommand>(f, {"Connector"});
         pInsert->SetIndex(1);
         pInsert->SetPoint(POINT{220, 420});
         return static_cast<CDiagramCommand*>(pInsert);
     }},
    {"remove a point",
     [](CRoundTripDiagram& f) {
         CRemovePointCommand* pRemove = CommandOn<CRemovePointCommand>(f, {"Polyline", "RectA"});
         pRemove->SetIndex(1);
         return static_cast<CDiagramCommand*>(pRemove);
     }},
    {"remove a point that is not there",
     [](CRoundTripDiagram& f) {
         // Index 9 lies past the points of the polyline. The flag false at the end of the entry
         // tells the round trip that this command is not expected to succeed.
         CRemovePointCommand* pRemove = CommandOn<CRemovePointCommand>(f, {"Polyline"});
         pRemove->SetIndex(9);
         return static_cast<CDiagramCommand*>(pRemove);
     },
     false},
    {"move a point", [](CRoundTripDiagram& f) { return MovePoint<CEditPointsCommand>(f, "Polyline", 1, 5, -3); }},
    {"move a rectangle's corner",
     [](CRoundTripDiagram& f) { return MovePoint<CEditPointsCommand>(f, "RectB", 2, 10, 10); }},
    // Moving back by the offset would land a unit off in a turned shape.
    {"move a turned rectangle's corner",
     [](CRoundTripDiagram& f) { return MovePoint<CEditPointsCommand>(f, "RectB", 2, 11, -9); }, true, TurnRectB},
    {"move a turned rectangle's corner freely",
     [](CRoundTripDiagram& f) { return MovePoint<CComponentEditCommand>(f, "RectB", 0, 7, -5); }, true,
     TurnRectB},
    {"move a control handle",
     [](CRoundTripDiagram& f) { return MovePoint<CComponentEditCommand>(f, "Polyline", 2, -4, 6); }},
};

} // namespace

// Walks the table in a single test; a case added there runs without a change here.
TEST(GeometryCommands, EveryCommandRoundTrips)
{
    for (const RoundTripCase& testCase : kGeometryCases)
        ExpectCommandRoundTrip(testCase);
}
