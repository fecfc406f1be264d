// A long random run of commands, undos and redos over a real diagram,
// checked after every step against what a plain model of the history
// predicts: the diagram stores exactly the bytes it stored at the state the
// two rings say it is in.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "CommandRoundTrip.h"
#include "document/ConnectCommands.h"
#include "document/GeometryCommands.h"
#include "document/GroupCommands.h"
#include "document/PropertyCommands.h"
#include "document/SnapPointCommands.h"
#include "document/InsertDeleteCommands.h"
#include "document/OrderCommands.h"
#include "document/VertexCommands.h"
#include "model/ComponentText.h"
#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "shapes/Connector.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

namespace {

// A small deterministic generator, the same on every platform.
class CRandom {
public:
    // A zero state would stay zero through every shift and XOR and make each draw 0, so a zero
    // seed is replaced by 1.
    explicit CRandom(std::uint32_t seed) : m_state(seed ? seed : 1) {}
    // 0 .. n - 1.
    int Below(int n)
    {
        // Three xorshift steps on 32 bits, with overflow dropped by unsigned arithmetic. Each step
        // can be inverted, so a nonzero state never turns into zero. From state 1 the steps give
        // 8193, 8193 and 270369, so Below(10) returns 9.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The state has already advanced when n is zero or negative, so such a call returns 0 but
        // still uses up one draw.
        return n > 0 ? static_cast<int>(m_state % static_cast<std::uint32_t>(n)) : 0;
    }

private:
    std::uint32_t m_state;
};

// Fails without touching the diagram, as a command whose preconditions do
// not hold does; the history must not record it.
class CRefusedCommand : public CDiagramCommand {
public:
    explicit CRefusedCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) {}
    // The id serves only the step descriptions here, because a command that is never recorded
    // leaves no Step behind.
    int GetTypeID() override { return CMDTYPE_NOTIFY; }
    int Execute() override { return 0; }
};

// Some of the diagram's top-level children, chosen at random, at least one.
void PickChildren(CDiagramModel* pDiagram, CRandom& random, int nMost, CDiagramCommand* pCommand)
{
    // On an empty diagram the command is left without components and no number is drawn, so
    // callers may still hand out a command with an empty list.
    const int nCount = pDiagram->GetChildCount();
    if (nCount == 0)
        return;
    // Between 1 and nMost picks. They are drawn with replacement, so one child can be passed to
    // AddComponent twice, and a command may end up with fewer distinct components than picks.
    const int nPick = 1 + random.Below(nMost);
    for (int i = 0; i < nPick; ++i)
        pCommand->AddComponent(pDiagram->GetChild(random.Below(nCount)));
}

// A top-level symbol chosen at random (a connector too), or null when there
// is none.
CSymbolComponent* PickSymbol(CDiagramModel* pDiagram, CRandom& random)
{
    // Only direct children of the diagram are looked at, so a symbol nested inside a group is not
    // a candidate.
    std::vector<CSymbolComponent*> symbols;
    for (int i = 0; i < pDiagram->GetChildCount(); ++i) {
        CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pDiagram->GetChild(i));
        if (pSymbol)
            symbols.push_back(pSymbol);
    }
    // The empty case is tested first and makes no draw; otherwise the index stays within the
    // collected symbols.
    return symbols.empty() ? nullptr : symbols[static_cast<size_t>(random.Below(static_cast<int>(symbols.size())))];
}

// One of the symbol's own ports, or null.
CSnapPoint* PickPort(CSymbolComponent* pSymbol, CRandom& random)
{
    // Accepting a null symbol lets callers nest PickPort(PickSymbol(...)) and test only the final
    // result.
    if (!pSymbol || pSymbol->GetPortCount() == 0)
        return nullptr;
    return pSymbol->GetPort(random.Below(pSymbol->GetPortCount()));
}

// A maker builds a command but does not execute it. Null means the diagram offers nothing
// suitable, and the step is then skipped; otherwise the caller takes over the command and must
// either have it executed or delete it.
typedef std::function<CDiagramCommand*(CDiagramModel*, CRandom&)> CommandMaker;

// The run picks makers by index from a fixed seed, so adding, removing or reordering entries, or
// changing the number of draws inside one, gives a different sequence of steps from that point on.
std::vector<CommandMaker> Makers()
{
    std::vector<CommandMaker> makers;
    makers.push_back([](CDiagramModel* pDiagram, CRandom& random) -> CDiagramCommand* {
        // Bounds growth, which matters because the whole diagram is turned into bytes at each
        // step. An insert can still start at 40 children and add three, reaching 43.
        if (pDiagram->GetChildCount() > 40)
            return nullptr;
        CInsertCommand* pInsert = new CInsertCommand(pDiagram);
        const int nNew = 1 + random.Below(3);
        for (int i = 0; i < nNew; ++i) {
            CRectangleComponent* pRect = new CRectangleComponent;
            const int x = random.Below(700), y = random.Below(1000);
            // The sides are 10 to 59 units long, so no rectangle starts out degenerate.
            pRect->CreatePlain(x, y, x + 10 + random.Below(50), y + 10 + random.Below(50));
            pRect->UpdateBounds(nullptr, FALSE);
            pInsert->AddComponent(pRect);
        }
        return pInsert;
    });
    makers.push_back([](CDiagramModel* pDiagram, CRandom& random) -> CDiagramCommand* {
        // With at least four children and at most three picks, the picks cannot name every child,
        // so deletion alone does not keep emptying the diagram the other makers draw from.
        if (pDiagram->GetChildCount() < 4)
            return nullptr;
        CDeleteCommand* pDelete = new CDeleteCommand(pDiagram);
        PickChildren(pDiagram, random, 3, pDelete);
        return pDelete;
    });
    makers.push_back([](CDiagramModel* pDiagram, CRandom& random) -> CDiagramCommand* {
        CRenameCommand* pRename = new CRenameCommand(pDiagram);
        pRename->SetNewName(("N" + std::to_string(random.Below(1000))).c_str());
        PickChildren(pDiagram, random, 2, pRename);
        return pRename;
    });
    makers.push_back([](CDiagramModel* pDiagram, CRandom& random) -> CDiagramCommand* {
        CChangeOrderCommand* pOrder = new CChangeOrderCommand(pDiagram, random.Below(4));
        PickChildren(pDiagram, random, 3, pOrder);
        return pOrder;
    });
    makers.push_back([](CDiagramModel* pDiagram, CRandom& random) -> CDiagramCommand* {
        // Drawn before the case is chosen, so it may be null in each of them. The first case tests
        // it directly, the others through PickPort.
        CSymbolComponent* pSymbol = PickSymbol(pDiagram, random);
        switch (random.Below(4)) {
        case 0: {
            // Tested before anything is allocated, so returning null leaves nothing to free.
            if (!pSymbol)
                return nullptr;
            CAddSnapPointCommand* pAdd = new CAddSnapPointCommand(pDiagram);
            CSymbolSnapPoint* pSnapPoint = new CSymbolSnapPoint;
            pSnapPoint->Create(random.Below(700), random.Below(1000), 3);
            pAdd->SetSymbol(pSymbol);
            pAdd->AddComponent(pSnapPoint);
            return pAdd;
        }
        case 1: {
            CSnapPoint* pPort = PickPort(pSymbol, random);
            if (!pPort)
                return nullptr;
            CRemoveSnapPointCommand* pRemove = new CRemoveSnapPointCommand(pDiagram);
            pRemove->SetSymbol(pSymbol);
            pRemove->AddComponent(pPort);
            return pRemove;
        }
        case 2: {
            CSnapPoint* pSource = PickPort(pSymbol, random);
            // The second symbol is drawn independently and may be the same one as the first.
            // Connecting two ports of one symbol is therefore allowed; only joining a port to
            // itself is ruled out below.
            CSnapPoint* pTarget = PickPort(PickSymbol(pDiagram, random), random);
            if (!pSource || !pTarget || pSource == pTarget)
                return nullptr;
            CConnectCommand* pConnect = new CConnectCommand(pDiagram);
            // A straight line of two points that starts and ends exactly at the two ports' present
            // positions.
            const POINT path[] = {pSource->GetPosition(), pTarget->GetPosition()};
            pConnect->SetPoints(path, 2);
            pConnect->SetSourcePort(pSource);
            pConnect->SetTargetPort(pTarget);
            return pConnect;
        }
        default: {
            // Refused where the port's owner will not let it move.
            CSnapPoint* pPort = PickPort(pSymbol, random);
            if (!pPort)
                return nullptr;
            CConnectPortCommand* pDrag = new CConnectPortCommand(pDiagram);
            pDrag->AddComponent(pPort);
            // Below(41) - 20 gives offsets from -20 to 20, zero included. The other makers centre
            // their offsets in the same way.
            pDrag->SetOffset(random.Below(41) - 20, random.Below(41) - 20);
            // Unlike the connect case, the target is passed on unchecked: it may be null, or the
            // very port being dragged.
            pDrag->SetTargetPort(PickPort(PickSymbol(pDiagram, random), random));
            return pDrag;
        }
        }
    });
    // Moves, turns, scales and alignment.
    makers.push_back([](CDiagramModel* pDiagram, CRandom& random) -> CDiagramCommand* {
        switch (random.Below(6)) {
        case 0: {
            CMoveCommand* pMove = new CMoveCommand(pDiagram);
            pMove->SetOffset(random.Below(101) - 50, random.Below(101) - 50);
            PickChildren(pDiagram, random, 3, pMove);
            return pMove;
        }
        case 1: {
            static const int kAngles[] = {900, 300, -450, 1800};
            CRotateCommand* pRotate = new CRotateCommand(pDiagram);
            pRotate->SetAngle(kAngles[random.Below(4)]);
            PickChildren(pDiagram, random, 3, pRotate);
            return pRotate;
        }
        case 2: {
            // The pairs cover growing, shrinking and, through the negative factors, mirroring
            // along either axis.
            static const float kFactors[][2] = {{1.5f, 2.0f}, {0.5f, 1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}};
            // One index is drawn for both factors, so they always come from the same row.
            const int nFactors = random.Below(4);
            CScaleCommand* pScale = new CScaleCommand(pDiagram);
            pScale->SetFactors(kFactors[nFactors][0], kFactors[nFactors][1]);
            pScale->SetHandle(random.Below(9));
            PickChildren(pDiagram, random, 2, pScale);
            return pScale;
        }
        case 3: {
            CAlignCommand* pAlign = new CAlignCommand(pDiagram);
            pAlign->SetMode(random.Below(6));
            PickChildren(pDiagram, random, 3, pAlign);
            return pAlign;
        }
        case 4: {
            CSameSizeCommand* pSize = new CSameSizeCommand(pDiagram);
            PickChildren(pDiagram, random, 3, pSize);
            // The height is always set but the width only about half the time, so both forms of
            // the command get exercised.
            if (random.Below(2))
                pSize->SetWidth(20 + random.Below(100));
            pSize->SetHeight(20 + random.Below(100));
            pSize->SetHandle(random.Below(9));
            return pSize;
        }
        default: {
            CSpaceEvenlyCommand* pSpace = new CSpaceEvenlyCommand(pDiagram);
            PickChildren(pDiagram, random, 4, pSpace);
            // Each command spaces along one axis only: horizontally in even mode, or vertically
            // with a fixed gap of 0 to 19.
            if (random.Below(2))
                pSpace->SetHorizontal(CSpaceEvenlyCommand::ModeEven);
            else
                pSpace->SetVertical(CSpaceEvenlyCommand::ModeFixedGap, random.Below(20));
            return pSpace;
        }
        }
    });
    // Point edits.
    makers.push_back([](CDiagramModel* pDiagram, CRandom& random) -> CDiagramCommand* {
        // Chosen without looking at how many points the component has, so indexes past the end
        // reach the commands too. If a command refuses one, the check at the end of the step still
        // demands unchanged bytes.
        const int nIndex = random.Below(5);
        switch (random.Below(4)) {
        case 0: {
            CInsertPointCommand* pInsert = new CInsertPointCommand(pDiagram);
            pInsert->SetIndex(nIndex);
            pInsert->SetPoint(POINT{random.Below(700), random.Below(1000)});
            PickChildren(pDiagram, random, 1, pInsert);
            return pInsert;
        }
        case 1: {
            CRemovePointCommand* pRemove = new CRemovePointCommand(pDiagram);
            pRemove->SetIndex(nIndex);
            PickChildren(pDiagram, random, 2, pRemove);
            return pRemove;
        }
        case 2: {
            CEditPointsCommand* pEdit = new CEditPointsCommand(pDiagram);
            pEdit->SetIndex(nIndex);
            pEdit->SetOffset(random.Below(41) - 20, random.Below(41) - 20);
            PickChildren(pDiagram, random, 1, pEdit);
            return pEdit;
        }
        default: {
            CComponentEditCommand* pEdit = new CComponentEditCommand(pDiagram);
            pEdit->SetIndex(nIndex);
            pEdit->SetOffset(random.Below(41) - 20, random.Below(41) - 20);
            PickChildren(pDiagram, random, 1, pEdit);
            return pEdit;
        }
        }
    });
    // Groups, symbols and backgrounds.
    makers.push_back([](CDiagramModel* pDiagram, CRandom& random) -> CDiagramCommand* {
        CDiagramCommand* pCommand = nullptr;
        switch (random.Below(6)) {
        case 0:
            pCommand = new CAddToGroupCommand(pDiagram);
            break;
        case 1:
            pCommand = new CUngroupSelectedCommand(pDiagram);
            break;
        case 2:
            pCommand = new CUngroupCommand(pDiagram);
            break;
        case 3:
            pCommand = new CMakeSymbolCommand(pDiagram);
            break;
        case 4:
            pCommand = new CSetBackgroundCommand(pDiagram);
            break;
        default:
            // Refused while the diagram has no background.
            return new CClearBackgroundCommand(pDiagram);
        }
        PickChildren(pDiagram, random, 3, pCommand);
        return pCommand;
    });
    // Properties and texts.
    makers.push_back([](CDiagramModel* pDiagram, CRandom& random) -> CDiagramCommand* {
        switch (random.Below(3)) {
        case 0: {
            CLineProperties* pLine = new CLineProperties;
            pLine->SetLineColor(RGB(random.Below(256), random.Below(256), 7));
            // The mask limits the change to the colour, although pLine is a complete set of line
            // properties. The object is handed over to the command and not freed here.
            CSetPropertiesCommand* pSet = new CSetPropertiesCommand(pDiagram, pLine, CLineProperties::MaskColor);
            PickChildren(pDiagram, random, 3, pSet);
            return pSet;
        }
        case 1: {
            CFontProperties* pFont = new CFontProperties;
            pFont->SetSize(8 + random.Below(30));
            CPropertyGroupCommand* pGroup = new CPropertyGroupCommand(pDiagram);
            pGroup->SetValue(pFont);
            pGroup->SetMask(CFontProperties::MaskSize);
            PickChildren(pDiagram, random, 3, pGroup);
            return pGroup;
        }
        default: {
            CEditTextCommand* pText = new CEditTextCommand(pDiagram);
            pText->SetText(("Text " + std::to_string(random.Below(1000))).c_str());
            PickChildren(pDiagram, random, 2, pText);
            return pText;
        }
        }
    });
    // Needs nothing from the diagram and never returns null. As one of ten makers it comes up in
    // about a tenth of the execute steps, so the run meets refusals even if every other command
    // succeeds.
    makers.push_back(
        [](CDiagramModel* pDiagram, CRandom&) -> CDiagramCommand* { return new CRefusedCommand(pDiagram); });
    return makers;
}

// What the history should hold: for each command in either ring, the
// diagram's bytes before and after it.
struct Step {
    // Full snapshots rather than differences, so undo and redo can each be checked without
    // replaying anything. Within the undo ring, one step's after equals the next step's before.
    std::vector<BYTE> before;
    std::vector<BYTE> after;
    int nType;
    std::string what;
};

// Shows up to 48 bytes before position at and 32 from it on, with a bar just before the byte at
// that position. For the bytes 01 02 03 and at = 2 the result is "01 02|03 ". At position 0 there
// is no preceding byte to carry the bar, so none appears.
std::string Hex(const std::vector<BYTE>& a, size_t at)
{
    std::string text;
    // Two hex digits, one separator and the terminating zero take four of the eight characters.
    char sz[8];
    for (size_t i = at > 48 ? at - 48 : 0; i < a.size() && i < at + 32; ++i) {
        wsprintfA(sz, "%02x%s", a[i], i + 1 == at ? "|" : " ");
        text += sz;
    }
    return text;
}

// Where two byte strings part, for the failure message.
std::string FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    // If one string is a prefix of the other, the scan stops at the shorter length. For sizes 10
    // and 12 that agree throughout the first ten bytes it reports 10, and the shorter dump ends
    // with the bar.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
           std::to_string(i) + "\n" + Hex(a, i) + "\n" + Hex(b, i);
}

std::string Joined(const std::deque<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The classes of the command's components, for the failure message.
std::string Describe(CDiagramCommand* pCommand)
{
    std::string text;
    CComponentList* pList = pCommand->GetComponents();
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        text += " ";
        // Dereferencing the pointer makes typeid report the object's actual class rather than
        // CComponent. The spelling of the name depends on the compiler, so it is fit for messages
        // only.
        text += typeid(*pComponent).name();
        if (pComponent->GetChildCount() > 0) {
            text += "(";
            // Goes one level down only; the contents of nested groups are not listed.
            for (int j = 0; j < pComponent->GetChildCount(); ++j)
                text += std::string(j ? " " : "") + typeid(*pComponent->GetChild(j)).name();
            text += ")";
        }
    }
    return text;
}

// Thousands of random steps, each checked against the reference model.
void RunRandomHistory()
{
    CRoundTripDiagram fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    const std::vector<CommandMaker> makers = Makers();
    CRandom random(20261215);
    // In both deques the back is the step that the next undo or redo will use. The front of undo
    // is the oldest step, the one dropped when the ring is full.
    std::deque<Step> undo;
    std::deque<Step> redo;
    // The bytes the model expects the diagram to store now. It is updated from recorded steps and
    // compared with a fresh snapshot at the end of each step.
    std::vector<BYTE> current = DiagramBytes(pDiagram);
    std::deque<std::string> trail;
    int nExecuted = 0, nRefused = 0, nUndone = 0, nRedone = 0, nEvicted = 0;

    for (int step = 0; step < 4000; ++step) {
        // Rolls 0 to 4 execute, 5 to 7 undo and 8 to 9 redo, that is 50, 30 and 20 per cent.
        // Executions outnumber undos, so the undo ring tends to fill up and overflow.
        const int nRoll = random.Below(10);
        std::string what;
        if (nRoll < 5) {
            CDiagramCommand* pCommand = makers[random.Below(static_cast<int>(makers.size()))](pDiagram, random);
            if (!pCommand)
                continue;
            // Composed before execution, since the command may regroup or remove the components it
            // describes, and a refused command is deleted.
            what = "execute type " + std::to_string(pCommand->GetTypeID()) + " on" + Describe(pCommand);
            // A command that succeeds stays with the diagram's history and must not be deleted
            // here. One that fails was not recorded and still belongs to this loop.
            if (pDiagram->ExecuteCommand(pCommand)) {
                const std::vector<BYTE> after = DiagramBytes(pDiagram);
                // current has not been updated yet, so it is still the state before the command.
                undo.push_back(Step{current, after, pCommand->GetTypeID(), "step " + std::to_string(step) + ": " + what});
                // The model drops its oldest step once it holds one more than the ring's depth,
                // which is how the real ring is expected to behave.
                if (undo.size() > CCommandHistory::Levels) {
                    undo.pop_front();
                    ++nEvicted;
                }
                // A new command cuts off the steps that had been undone. A refused command does
                // not come through here, so the redo count checked below must survive a refusal.
                redo.clear();
                current = after;
                ++nExecuted;
            } else {
                delete pCommand;
                ++nRefused;
            }
        } else if (nRoll < 8) {
            what = "undo";
            if (!undo.empty())
                what += " of type " + std::to_string(undo.back().nType);
            // Called even when the model has nothing to undo, to check that an empty ring answers
            // with null.
            CDiagramCommand* pUndone = pDiagram->Undo();
            ASSERT_EQ(undo.empty(), pUndone == nullptr) << "step " << step;
            if (!undo.empty()) {
                // Checks the model against itself: the newest undoable step must end in the
                // present state, or the comparison with the diagram would mean nothing.
                ASSERT_EQ(undo.back().after, current) << "step " << step;
                // Taken from the record and not from the diagram, so the comparison below really
                // tests the undo.
                current = undo.back().before;
                redo.push_back(undo.back());
                undo.pop_back();
                ++nUndone;
            }
        } else {
            what = "redo";
            if (!redo.empty())
                what += " of type " + std::to_string(redo.back().nType);
            CDiagramCommand* pRedone = pDiagram->Redo();
            ASSERT_EQ(redo.empty(), pRedone == nullptr) << "step " << step;
            if (!redo.empty()) {
                current = redo.back().after;
                // No trimming is needed. Undo and redo only move steps between the deques, and an
                // execution empties redo and trims undo, so together they never hold more than the
                // ring's depth.
                undo.push_back(redo.back());
                redo.pop_back();
                ++nRedone;
            }
        }
        // Reached after refusals and after undos or redos with nothing to do as well; in those
        // cases current is unchanged, so the diagram must be too.
        const std::vector<BYTE> now = DiagramBytes(pDiagram);
        if (!what.empty())
            trail.push_back("step " + std::to_string(step) + ": " + what);
        // Keeps the last twelve steps, the one being checked included.
        if (trail.size() > 12)
            trail.pop_front();
        // Compared with == inside ASSERT_TRUE so that a failure prints the bytes around the first
        // difference instead of both whole vectors.
        ASSERT_TRUE(current == now) << "step " << step << ": " << what << ": " << FirstDifference(current, now)
                                    << "\nthe last steps:\n" << Joined(trail);
        // Equal bytes alone would not reveal a ring holding a step too many or too few, so the
        // depths are compared as well.
        ASSERT_EQ(static_cast<int>(undo.size()), pDiagram->GetOwnHistory().GetUndoCount()) << "step " << step;
        ASSERT_EQ(static_cast<int>(redo.size()), pDiagram->GetOwnHistory().GetRedoCount()) << "step " << step;
    }
    // The run must have gone past the ring's depth and back, with refusals
    // in it; otherwise it proves less than it claims.
    EXPECT_GT(nEvicted, 0);
    // These are EXPECT checks, so a run that falls short is reported but the unwinding below still
    // takes place.
    EXPECT_GT(nRefused, 0);
    EXPECT_GT(nUndone, 256);
    EXPECT_GT(nRedone, 100);
    EXPECT_GT(nExecuted, 1000);

    // Undo as far as the rings go, then redo all of it.
    while (!undo.empty()) {
        ASSERT_TRUE(pDiagram->Undo());
        // The step moves to redo before the comparison, which is why the check and its message
        // read redo.back().
        redo.push_back(undo.back());
        undo.pop_back();
        const std::vector<BYTE> now = DiagramBytes(pDiagram);
        ASSERT_TRUE(redo.back().before == now) << "unwinding, " << undo.size() << " left, undo of type "
                                               << redo.back().nType << " (" << redo.back().what << "): " << FirstDifference(redo.back().before, now);
    }
    // One undo beyond the oldest step kept must find nothing, even though older, evicted commands
    // did run.
    EXPECT_EQ(nullptr, pDiagram->Undo());
    // redo also holds whatever was still undone when the random run ended, so this can go past
    // that state. With 200 steps in undo and 5 in redo at the end of the run, 205 are redone here.
    while (!redo.empty()) {
        ASSERT_TRUE(pDiagram->Redo()) << "winding up again, " << redo.size() << " left, redo of " << redo.back().what;
        const std::vector<BYTE> now = DiagramBytes(pDiagram);
        ASSERT_TRUE(redo.back().after == now) << "winding up again, " << redo.size() << " left, redo of type "
                                              << redo.back().nType << " (" << redo.back().what << "): " << FirstDifference(redo.back().after, now);
        // Popped only after the check, whose message still needs the step. Nothing reads undo any
        // more, so it is not refilled.
        redo.pop_back();
    }
}

} // namespace

// A failed ASSERT returns from RunRandomHistory only, not from the test body, so anything added
// after the call would still run.
TEST(HistoryRandom, ThousandsOfStepsFollowTheReferenceModelOfTheRings) { RunRandomHistory(); }
