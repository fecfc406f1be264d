// The pointer and rotation tools driven by real mouse messages: what a press
// selects, the rubber band, and the move, rotate and scale drags, each ending
// as exactly one command whose undo and redo give the diagram's bytes back.
#include <cmath>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "document/DiagramCommand.h"
#include "editing/ViewportOptions.h"
#include "model/PropertyIds.h"
#include "shapes/Connector.h"
#include "shapes/LabelComponent.h"

namespace {

// The real controller, noting what the geometry factories are asked for.
class CRecordingDragController : public CDiagramController {
public:
    using CDiagramController::CDiagramController;

    CDiagramCommand* MoveComponents(CComponentList* pList, int dx, int dy) override
    {
        moves.push_back({dx, dy});
        return CDiagramController::MoveComponents(pList, dx, dy);
    }
    CDiagramCommand* RotateComponents(CComponentList* pList, int nAngle) override
    {
        angles.push_back(nAngle);
        return CDiagramController::RotateComponents(pList, nAngle);
    }
    CDiagramCommand* ScaleComponents(CComponentList* pList, float sx, float sy, int nHandle) override
    {
        scales.push_back({sx, sy, static_cast<float>(nHandle)});
        return CDiagramController::ScaleComponents(pList, sx, sy, nHandle);
    }

    std::vector<std::array<int, 2>> moves;
    std::vector<int> angles;
    std::vector<std::array<float, 3>> scales;
};

CViewportController* MakeRecordingDrags(CDiagramViewport* pViewport) { return new CRecordingDragController(pViewport); }

// The fixture diagram in edit mode, without grid or angle snap so that
// offsets are the mouse's own.
class CDragBench : public CControllerBench {
public:
    CDragBench() : CControllerBench(&MakeRecordingDrags)
    {
        Diagram()->SetEditMode(TRUE);
        Viewport().m_bSnapToGrid = 0;
        Viewport().m_bAngleSnap = 0;
    }
    // What a command changed is painted when its paint message comes; only
    // XOR feedback left behind can differ after that.
    void ExpectCleanAfterPaint()
    {
        Pump();
        ExpectCleanScreenAndNoCapture();
    }
    // The button goes down without keys; the keys are held while it moves
    // and at the release.
    void DragHolding(POINT from, POINT to, UINT nFlags)
    {
        Press(from);
        Move(POINT{from.x + 1, from.y});
        Move(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, MK_LBUTTON | nFlags);
        Move(to, MK_LBUTTON | nFlags);
        Release(to, nFlags);
    }
    CRecordingDragController* Recorder() { return static_cast<CRecordingDragController*>(Controller()); }

    void Select(const std::vector<const char*>& names)
    {
        CComponentList* pSelection = Controller()->GetSelection();
        pSelection->RemoveAll();
        for (const char* pszName : names)
            pSelection->Add(Get(pszName));
        Viewport().InvalidateAll(FALSE, TRUE);
        Pump();
    }
    // The fixture's names of the selected components, in selection order.
    std::vector<std::string> Selected()
    {
        std::vector<std::string> names;
        CComponentList* pSelection = Controller()->GetSelection();
        for (int i = 0; i < pSelection->GetSize(); ++i) {
            for (const char* pszName : {"RectA", "SymbolA", "SymbolB", "Connector", "Text", "Group"}) {
                if ((*pSelection)[i] == Get(pszName))
                    names.push_back(pszName);
            }
        }
        return names;
    }
    RECT Bounds(const char* pszName) { return Get(pszName)->GetBoundsRect(); }
    int State() { return static_cast<int>(Controller()->GetState()); }
    POINT At(int x, int y) { return ToDevice(x, y); }
};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT Offset(RECT r, int dx, int dy)
{
    ::OffsetRect(&r, dx, dy);
    return r;
}

} // namespace

TEST(ControllerDrags, ClicksSelectAddToggleAndMakePrimary)
{
    struct Case {
        const char* name;
        std::vector<const char*> before;
        POINT at; // logical
        UINT flags;
        std::vector<std::string> after;
    } cases[] = {
        {"plain click on a component", {}, {60, 60}, 0, {"RectA"}},
        {"plain click replaces the selection", {"Text"}, {60, 60}, 0, {"RectA"}},
        {"Shift adds", {"Text"}, {60, 60}, MK_SHIFT, {"Text", "RectA"}},
        {"Ctrl adds", {"Text"}, {60, 60}, MK_CONTROL, {"Text", "RectA"}},
        {"Shift on a selected one removes it", {"RectA", "Text"}, {60, 60}, MK_SHIFT, {"Text"}},
        {"Ctrl on a selected one makes it primary", {"RectA", "Text"}, {60, 60}, MK_CONTROL, {"Text", "RectA"}},
        {"Ctrl on the primary changes nothing", {"Text", "RectA"}, {60, 60}, MK_CONTROL, {"Text", "RectA"}},
        {"plain click on a selected one leaves only it", {"RectA", "Text"}, {60, 60}, 0, {"RectA"}},
        {"click on nothing empties", {"RectA", "Text"}, {200, 150}, 0, {}},
        {"Shift click on nothing keeps", {"RectA", "Text"}, {200, 150}, MK_SHIFT, {"RectA", "Text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDragBench b;
        b.Select(c.before);
        const CHistoryMark mark = b.Mark();
        b.Click(b.At(c.at.x, c.at.y), c.flags);
        EXPECT_EQ(c.after, b.Selected());
        EXPECT_EQ(0, b.State());
        b.ExpectNoCommandSince(mark);
        b.ExpectCleanAfterPaint();
    }
}

// Every press marks where the next paste goes, on nothing or on a component.
TEST(ControllerDrags, APasteLandsWhereTheLastPressWent)
{
    CDragBench b;
    b.Select({"RectA"});
    b.Controller()->Clipboard().OnCommand(57634); // Copy
    for (POINT at : {POINT{200, 150}, POINT{250, 60}}) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        b.Click(b.At(at.x, at.y));
        const int nBefore = b.Diagram()->GetChildCount();
        b.Controller()->Clipboard().OnCommand(57637); // Paste
        ASSERT_EQ(nBefore + 1, b.Diagram()->GetChildCount());
        const RECT pasted = b.Diagram()->GetChild(nBefore)->GetBoundsRect();
        EXPECT_EQ(at.x, pasted.left);
        EXPECT_EQ(at.y, pasted.top);
    }
}

TEST(ControllerDrags, RubberBandSelectsWhatLiesInsideOnceAndOnlyInEditMode)
{
    {
        CDragBench b;
        b.Drag(b.At(20, 20), b.At(160, 120));
        EXPECT_EQ(std::vector<std::string>{"RectA"}, b.Selected());
        EXPECT_EQ(0, b.State());
        b.ExpectCleanAfterPaint();
    }
    {
        // Shift keeps the selection and adds only what is not in it yet.
        CDragBench b;
        b.Select({"Text"});
        b.Drag(b.At(20, 20), b.At(160, 120));
        b.Drag(b.At(20, 20), b.At(160, 120), MK_SHIFT);
        EXPECT_EQ(std::vector<std::string>{"RectA"}, b.Selected());
        b.Select({"Text"});
        b.Drag(b.At(20, 20), b.At(160, 120), MK_SHIFT);
        b.Drag(b.At(20, 20), b.At(160, 120), MK_SHIFT);
        EXPECT_EQ((std::vector<std::string>{"Text", "RectA"}), b.Selected());
    }
    {
        // Outside edit mode the band still ends cleanly and selects nothing.
        CDragBench b;
        b.Diagram()->SetEditMode(FALSE);
        const CHistoryMark mark = b.Mark();
        b.Drag(b.At(20, 20), b.At(160, 120));
        EXPECT_TRUE(b.Selected().empty());
        EXPECT_EQ(0, b.State());
        b.ExpectNoCommandSince(mark);
        b.ExpectCleanAfterPaint();
    }
}

TEST(ControllerDrags, MoveIsOneCommandAndShiftKeepsToOneAxis)
{
    struct Case {
        const char* name;
        int dx, dy;
        UINT flags;
        int ex, ey;
    } cases[] = {
        {"free", 30, 20, 0, 30, 20},
        {"Shift, mostly across", 30, 20, MK_SHIFT, 30, 0},
        {"Shift, mostly down", 10, -25, MK_SHIFT, 0, -25},
        {"Shift, equal offsets go down", 20, 20, MK_SHIFT, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDragBench b;
        b.Select({"RectA", "Text"});
        const RECT rect = b.Bounds("RectA"), text = b.Bounds("Text");
        const CHistoryMark mark = b.Mark();
        b.DragHolding(b.At(60, 60), b.At(60 + c.dx, 60 + c.dy), c.flags);
        EXPECT_TRUE(SameRect(Offset(rect, c.ex, c.ey), b.Bounds("RectA")));
        EXPECT_TRUE(SameRect(Offset(text, c.ex, c.ey), b.Bounds("Text")));
        EXPECT_EQ((std::vector<std::array<int, 2>>{{c.ex, c.ey}}), b.Recorder()->moves);
        EXPECT_EQ((std::vector<std::string>{"RectA", "Text"}), b.Selected());
        EXPECT_EQ(0, b.State());
        b.ExpectCleanAfterPaint();
        b.ExpectOneCommandSince(mark);
    }
}

// The first mouse move prepares the drag and draws its outlines at once at
// its own offset: released there, the move is that offset, in one command,
// with the connector following a moved symbol; Escape there leaves the
// diagram and the screen as they were.
TEST(ControllerDrags, ADragEndedAfterItsFirstMove)
{
    const struct {
        const char* name;
        std::vector<const char*> selected;
    } selections[] = {
        {"nothing joined", {"RectA", "Text", "Group"}},
        {"a connector left behind", {"RectA", "Text", "SymbolA"}},
    };
    for (const auto& sel : selections) {
        for (const bool bEscape : {false, true}) {
            SCOPED_TRACE(std::string(sel.name) + (bEscape ? ", Escape" : ", release"));
            CDragBench b;
            b.Select(sel.selected);
            std::vector<RECT> before;
            for (const char* pszName : sel.selected)
                before.push_back(b.Bounds(pszName));
            const RECT connector = b.Bounds("Connector");
            const CViewPixels clean = b.Screen();
            const CHistoryMark mark = b.Mark();
            b.Press(b.At(60, 60));
            b.Move(b.At(95, 85));
            EXPECT_EQ(static_cast<int>(ControllerState::Moving), b.State());
            const CViewPixels moving = b.Screen();
            int nDrawn = 0;
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 400; ++x)
                    nDrawn += clean.At(x, y) != moving.At(x, y);
            EXPECT_GT(nDrawn, 100) << "the first move shows the outlines";
            if (bEscape) {
                b.KeyDown(VK_ESCAPE);
                EXPECT_EQ(0, b.State());
                b.ExpectNoCommandSince(mark);
                b.ExpectCleanScreenAndNoCapture();
                EXPECT_TRUE(b.Recorder()->moves.empty());
                continue;
            }
            b.Release(b.At(95, 85));
            EXPECT_EQ((std::vector<std::array<int, 2>>{{35, 25}}), b.Recorder()->moves);
            for (size_t i = 0; i < sel.selected.size(); ++i)
                EXPECT_TRUE(SameRect(Offset(before[i], 35, 25), b.Bounds(sel.selected[i]))) << sel.selected[i];
            // The connector follows SymbolA when it is moved, and only then.
            const bool bFollows = sel.selected.back() == std::string("SymbolA");
            EXPECT_EQ(bFollows, !SameRect(connector, b.Bounds("Connector")));
            b.ExpectCleanAfterPaint();
            b.ExpectOneCommandSince(mark);
        }
    }
}

TEST(ControllerDrags, PressAndReleaseWithoutAMoveCreateNothing)
{
    // On a component, on a scale handle and on a vertex of the connector.
    struct Case {
        const char* name;
        const char* selected;
        POINT at;
    } cases[] = {{"component", "RectA", {60, 60}},
                 {"scale handle", "RectA", {140, 70}},
                 {"connector vertex", "Connector", {140, 230}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDragBench b;
        b.Select({c.selected});
        const CHistoryMark mark = b.Mark();
        b.Press(b.At(c.at.x, c.at.y));
        EXPECT_NE(0, b.State());
        b.Release(b.At(c.at.x, c.at.y));
        EXPECT_EQ(0, b.State());
        b.ExpectNoCommandSince(mark);
        b.ExpectCleanAfterPaint();
    }
}

TEST(ControllerDrags, RotationFollowsTheAngleInStepsWithShift)
{
    // RectA's centre is (90, 70); the press is on its right edge, at angle
    // 0; the release point's angle about the centre decides.
    struct Case {
        const char* name;
        double degrees;
        UINT flags;
        int angle; // tenths of a degree, 0 for none
    } cases[] = {
        {"free", 40.0, 0, 400},
        {"Shift steps of 15 degrees", 40.0, MK_SHIFT, 300},
        {"Shift under one step rotates nothing", 14.0, MK_SHIFT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDragBench b;
        b.Controller()->SetState(ControllerState::RotateReady);
        const CHistoryMark mark = b.Mark();
        const double r = c.degrees * 3.14159265358979 / 180.0;
        const POINT to = {90 + static_cast<int>(std::lround(200 * std::cos(r))),
                          70 + static_cast<int>(std::lround(200 * std::sin(r)))};
        b.DragHolding(b.At(138, 70), b.At(to.x, to.y), c.flags);
        EXPECT_EQ(static_cast<int>(ControllerState::RotateReady), b.State());
        b.ExpectCleanAfterPaint();
        if (c.angle == 0) {
            EXPECT_TRUE(b.Recorder()->angles.empty());
            b.ExpectNoCommandSince(mark);
        } else {
            // The release point is rounded to whole units: a tenth of a
            // degree either way.
            ASSERT_EQ(1u, b.Recorder()->angles.size());
            EXPECT_NEAR(c.angle, b.Recorder()->angles[0], 1);
            b.ExpectOneCommandSince(mark);
        }
    }
}

TEST(ControllerDrags, ScaleByHandlesWithShiftAndCtrl)
{
    // RectA is (40, 40)-(140, 100): 100 wide and 60 high.
    struct Case {
        const char* name;
        POINT handle, to;
        UINT flags;
        float sx, sy;
        int anchor;
    } cases[] = {
        {"right side", {140, 70}, {190, 70}, 0, 1.5f, 1.0f, 7},
        {"right side about the centre", {140, 70}, {165, 70}, MK_CONTROL, 1.5f, 1.0f, 8},
        {"bottom-right corner", {140, 100}, {190, 112}, 0, 1.5f, 1.2f, 0},
        {"bottom-right corner with Shift", {140, 100}, {190, 112}, MK_SHIFT, 1.5f, 1.5f, 0},
        {"top side", {90, 40}, {90, 10}, 0, 1.0f, 1.5f, 5},
        {"right side past the left edge mirrors", {140, 70}, {20, 70}, 0, -0.2f, 1.0f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDragBench b;
        b.Select({"RectA"});
        const CHistoryMark mark = b.Mark();
        b.DragHolding(b.At(c.handle.x, c.handle.y), b.At(c.to.x, c.to.y), c.flags);
        ASSERT_EQ(1u, b.Recorder()->scales.size());
        EXPECT_NEAR(c.sx, b.Recorder()->scales[0][0], 1e-4);
        EXPECT_NEAR(c.sy, b.Recorder()->scales[0][1], 1e-4);
        EXPECT_EQ(c.anchor, static_cast<int>(b.Recorder()->scales[0][2]));
        EXPECT_EQ(0, b.State());
        b.ExpectCleanAfterPaint();
        b.ExpectOneCommandSince(mark);
    }
}

TEST(ControllerDrags, KeepAspectReadsTheLockedLayerBitSoAPressedComponentScalesFreely)
{
    // A component that may not stretch: the rule also asks for the locked
    // layer bit, which a component whose handle takes a press never has.
    CDragBench b;
    b.Get("RectA")->SetLongValue(PROPID_CAN_STRETCH, 0);
    b.Select({"RectA"});
    b.Drag(b.At(140, 100), b.At(190, 112));
    ASSERT_EQ(1u, b.Recorder()->scales.size());
    EXPECT_NEAR(1.5f, b.Recorder()->scales[0][0], 1e-4);
    EXPECT_NEAR(1.2f, b.Recorder()->scales[0][1], 1e-4);
}

TEST(ControllerDrags, CentredScaleLeavingTheDiagramEndsAtTheLastFactorThatFitted)
{
    CDragBench b;
    b.Select({"RectA"});
    const CHistoryMark mark = b.Mark();
    b.Press(b.At(140, 70), MK_CONTROL);
    b.Move(b.At(150, 70), MK_LBUTTON | MK_CONTROL); // 1.2 about the centre fits
    b.Move(b.At(400, 70), MK_LBUTTON | MK_CONTROL); // 6.2 leaves the diagram
    EXPECT_EQ(0, b.State()) << "the scale ends while the button is down";
    ASSERT_EQ(1u, b.Recorder()->scales.size());
    EXPECT_NEAR(1.2f, b.Recorder()->scales[0][0], 1e-4);
    b.Release(b.At(400, 70), MK_CONTROL);
    EXPECT_EQ(1u, b.Recorder()->scales.size());
    b.ExpectCleanAfterPaint();
    b.ExpectOneCommandSince(mark);
}

TEST(ControllerDrags, MoveJoinsFreePortsInTheSameUndoStep)
{
    // SymbolC is dropped so that its free port lands 4 units from a free
    // port: one of SymbolD, or the free source end of a loose connector.
    for (bool bOntoConnectorEnd : {false, true}) {
        SCOPED_TRACE(bOntoConnectorEnd ? "onto a free connector end" : "onto a free port of a symbol");
        CDragBench b;
        CDiagramModel* pDiagram = b.Diagram();
        CSymbolComponent* pC = new CSymbolComponent;
        pC->Create();
        pC->AppendChild(CFixtureDiagram::NewRectangle(RECT{40, 300, 100, 340}));
        AddPortAt(pC, 100, 320);
        pC->UpdateBounds(nullptr, FALSE);
        pDiagram->AppendChild(pC);
        CSymbolComponent* pFar = nullptr;
        if (bOntoConnectorEnd) {
            CConnector* pLoose = new CConnector;
            pDiagram->AppendChild(pLoose);
            const POINT path[2] = {{300, 320}, {360, 320}};
            ASSERT_TRUE(pLoose->CreatePath(path, 2, nullptr, nullptr));
            pLoose->UpdateBounds(nullptr, FALSE);
            pFar = pLoose;
        } else {
            pFar = new CSymbolComponent;
            pFar->Create();
            pFar->AppendChild(CFixtureDiagram::NewRectangle(RECT{300, 300, 360, 340}));
            AddPortAt(pFar, 300, 320);
            pFar->UpdateBounds(nullptr, FALSE);
            pDiagram->AppendChild(pFar);
        }
        b.Controller()->GetSelection()->Add(pC);
        b.Viewport().InvalidateAll(FALSE, TRUE);
        b.Pump();
        const int nChildren = pDiagram->GetChildCount();
        const CHistoryMark mark = b.Mark();
        b.Drag(b.At(70, 320), b.At(266, 320));
        EXPECT_EQ(nChildren + (bOntoConnectorEnd ? 0 : 1), pDiagram->GetChildCount());
        EXPECT_EQ(1, pC->GetConnectionCount());
        EXPECT_EQ(1, pFar->GetConnectionCount());
        b.ExpectCleanAfterPaint();
        b.ExpectOneCommandSince(mark);
        // Undone, the move and the join go together.
        b.Diagram()->Undo();
        EXPECT_EQ(0, pC->GetConnectionCount());
        EXPECT_EQ(0, pFar->GetConnectionCount());
        EXPECT_EQ(nChildren, pDiagram->GetChildCount());
    }
}

TEST(ControllerDrags, DoubleClickOnASymbolEditsItsFirstLabel)
{
    CDragBench b;
    CSymbolComponent* pSymbol = static_cast<CSymbolComponent*>(b.Get("SymbolA"));
    CArialDC dc;
    CLabelComponent* pFirst = pSymbol->AddLabel("First", dc.DC());
    CLabelComponent* pSecond = pSymbol->AddLabel("Second", dc.DC());
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    pSymbol->UpdateBounds(nullptr, FALSE);
    b.Viewport().InvalidateAll(FALSE, TRUE);
    b.Pump();
    // Off the labels, on the symbol's frame.
    const POINT at = b.At(50, 250);
    ASSERT_EQ(pSymbol, b.Viewport().HitTestComponent(50, 250));
    const CHistoryMark mark = b.Mark();
    b.DoubleClick(at);
    EXPECT_NE(nullptr, pFirst->GetEditWindow());
    EXPECT_EQ(nullptr, pSecond->GetEditWindow());
    b.Controller()->EndTextEdit();
    EXPECT_EQ(nullptr, pFirst->GetEditWindow());
    b.ExpectNoCommandSince(mark);

    // A plain shape has no text to edit: nothing happens.
    b.DoubleClick(b.At(90, 70));
    EXPECT_EQ(0, b.State());
    b.ExpectNoCommandSince(mark);
}

// The options that keep several labels per symbol.
class CSeveralLabelsOptions : public CDefaultViewportOptions {
public:
    BOOL GetOneLabelPerSymbol() const override { return FALSE; }
};

TEST(ControllerDrags, DoubleClickGivesASymbolANewLabelToEdit)
{
    for (const BOOL bOneLabel : {TRUE, FALSE}) {
        SCOPED_TRACE(bOneLabel ? "one label per symbol" : "several labels");
        CSeveralLabelsOptions several;
        if (!bOneLabel)
            SetViewportOptions(&several);
        CDragBench b;
        CSymbolComponent* pSymbol = static_cast<CSymbolComponent*>(b.Get("SymbolB"));
        // Two double clicks away from the symbol's middle: the first makes a
        // label; the second edits it again or makes another where it went.
        const POINT clicks[] = {{320, 215}, {380, 245}};
        for (int i = 0; i < 2; ++i) {
            const CHistoryMark mark = b.Mark();
            b.DoubleClick(b.At(clicks[i].x, clicks[i].y));
            const int nLabels = bOneLabel ? 1 : i + 1;
            ASSERT_EQ(nLabels, pSymbol->GetLabelCount());
            CLabelComponent* pLabel = dynamic_cast<CLabelComponent*>(pSymbol->GetLabel(nLabels - 1));
            ASSERT_NE(nullptr, pLabel);
            EXPECT_NE(nullptr, pLabel->GetEditWindow());
            EXPECT_STREQ("Label", pLabel->GetText());
            if (!bOneLabel) {
                // Centred on the click, its frame without a line.
                CRect bounds(pLabel->GetBoundsRect());
                bounds.NormalizeRect();
                EXPECT_NEAR(clicks[i].x, (bounds.left + bounds.right) / 2, 1);
                EXPECT_NEAR(clicks[i].y, (bounds.top + bounds.bottom) / 2, 1);
            }
            b.Controller()->EndTextEdit();
            if (bOneLabel && i == 1) {
                b.ExpectNoCommandSince(mark);
                continue;
            }
            // The new label is one step: undone and redone exactly.
            b.ExpectOneCommandSince(mark);
            EXPECT_EQ(nLabels, pSymbol->GetLabelCount());
        }
        SetViewportOptions(nullptr);
    }
}

// A symbol moved with the connector that follows it: the status bar then
// shows the size of the selection, not of the outlines that were dragged.
TEST(ControllerDrags, AfterAMoveTheStatusShowsTheSelectionAlone)
{
    CDragBench b;
    b.Select({"SymbolA"});
    const RECT r = b.Bounds("SymbolA");
    const POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    b.main.Clear();
    b.Drag(b.At(centre.x, centre.y), b.At(centre.x + 40, centre.y + 30));
    ASSERT_FALSE(b.main.selections.empty());
    float expected[4];
    ASSERT_TRUE(b.Viewport().GetSelectionSize(b.Controller()->GetSelection(), expected));
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(expected[i], b.main.selections.back()[i]) << i;
}

// A connector moved with both symbols it joins keeps its route, shifted by
// the drag, whatever order the selection was made in; undo gives the
// diagram back.
TEST(ControllerDrags, AConnectorMovedWithBothItsEndsInAnySelectionOrder)
{
    const std::vector<std::vector<const char*>> orders = {{"SymbolA", "SymbolB", "Connector"},
                                                          {"Connector", "SymbolA", "SymbolB"},
                                                          {"SymbolB", "Connector", "SymbolA"},
                                                          {"RectA", "SymbolA", "Connector", "SymbolB", "Group"}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order[0] + std::string(" first, ") + std::to_string(order.size()) + " selected");
        CDragBench b;
        b.Select(order);
        const RECT connector = b.Bounds("Connector");
        const CHistoryMark mark = b.Mark();
        b.Press(b.At(60, 230));
        b.Move(b.At(95, 255));
        b.Release(b.At(95, 255));
        EXPECT_TRUE(SameRect(Offset(connector, 35, 25), b.Bounds("Connector")));
        b.ExpectOneCommandSince(mark);
    }
}
