// A long random run of commands, undos and redos over a real diagram,
// checked after every step against what a plain model of the history
// predicts: the diagram stores exactly the bytes it stored at the state the
// two rings say it is in.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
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
#include "model/LineProperties.h"
#include "shapes/Connector.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

namespace {

// A small deterministic generator, the same on every platform.
class CRandom {
public:
    explicit CRandom(std::uint32_t seed) : m_state(seed ? seed : 1) {}
    // 0 .. n - 1.
    int Below(int n)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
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
    int GetTypeID() override { return CMDTYPE_NOTIFY; }
    int Execute() override { return 0; }
};

// Some of the diagram's top-level children, chosen at random, at least one.
void PickChildren(CDiagramModel* pDiagram, CRandom& random, int nMost, CDiagramCommand* pCommand)
{
    const int nCount = pDiagram->GetChildCount();
    if (nCount == 0)
        return;
    const int nPick = 1 + random.Below(nMost);
    for (int i = 0; i < nPick; ++i)
        pCommand->AddComponent(pDiagram->GetChild(random.Below(nCount)));
}

// A top-level symbol chosen at random, or null when there is none.
// Connectors are left out: joining a new connector to another connector's
// own end is not a gesture of the editor, and undoing it leaves a property
// value on that end that it did not have before.
CSymbolComponent* PickSymbol(CDiagramModel* pDiagram, CRandom& random)
{
    std::vector<CSymbolComponent*> symbols;
    for (int i = 0; i < pDiagram->GetChildCount(); ++i) {
        CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pDiagram->GetChild(i));
        if (pSymbol && !dynamic_cast<CConnector*>(pSymbol))
            symbols.push_back(pSymbol);
    }
    return symbols.empty() ? nullptr : symbols[static_cast<size_t>(random.Below(static_cast<int>(symbols.size())))];
}

// One of the symbol's own ports, or null.
CSnapPoint* PickPort(CSymbolComponent* pSymbol, CRandom& random)
{
    if (!pSymbol || pSymbol->GetPortCount() == 0)
        return nullptr;
    return pSymbol->GetPort(random.Below(pSymbol->GetPortCount()));
}

typedef std::function<CDiagramCommand*(CDiagramModel*, CRandom&)> CommandMaker;

std::vector<CommandMaker> Makers()
{
    std::vector<CommandMaker> makers;
    makers.push_back([](CDiagramModel* pDiagram, CRandom& random) -> CDiagramCommand* {
        if (pDiagram->GetChildCount() > 40)
            return nullptr;
        CInsertCommand* pInsert = new CInsertCommand(pDiagram);
        const int nNew = 1 + random.Below(3);
        for (int i = 0; i < nNew; ++i) {
            CRectangleComponent* pRect = new CRectangleComponent;
            const int x = random.Below(700), y = random.Below(1000);
            pRect->CreatePlain(x, y, x + 10 + random.Below(50), y + 10 + random.Below(50));
            pRect->UpdateBounds(nullptr, FALSE);
            pInsert->AddComponent(pRect);
        }
        return pInsert;
    });
    makers.push_back([](CDiagramModel* pDiagram, CRandom& random) -> CDiagramCommand* {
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
        CSymbolComponent* pSymbol = PickSymbol(pDiagram, random);
        switch (random.Below(4)) {
        case 0: {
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
            CSnapPoint* pTarget = PickPort(PickSymbol(pDiagram, random), random);
            if (!pSource || !pTarget || pSource == pTarget)
                return nullptr;
            CConnectCommand* pConnect = new CConnectCommand(pDiagram);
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
            pDrag->SetOffset(random.Below(41) - 20, random.Below(41) - 20);
            pDrag->SetTargetPort(PickPort(PickSymbol(pDiagram, random), random));
            return pDrag;
        }
        }
    });
    makers.push_back(
        [](CDiagramModel* pDiagram, CRandom&) -> CDiagramCommand* { return new CRefusedCommand(pDiagram); });
    return makers;
}

// What the history should hold: for each command in either ring, the
// diagram's bytes before and after it.
struct Step {
    std::vector<BYTE> before;
    std::vector<BYTE> after;
    int nType;
};

std::string Hex(const std::vector<BYTE>& a, size_t at)
{
    std::string text;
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
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
           std::to_string(i) + "\n" + Hex(a, i) + "\n" + Hex(b, i);
}

} // namespace

TEST(HistoryRandom, ThousandsOfStepsFollowTheReferenceModelOfTheRings)
{
    CRoundTripDiagram fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    const std::vector<CommandMaker> makers = Makers();
    CRandom random(20261215);
    std::deque<Step> undo;
    std::deque<Step> redo;
    std::vector<BYTE> current = DiagramBytes(pDiagram);
    int nExecuted = 0, nRefused = 0, nUndone = 0, nRedone = 0, nEvicted = 0;

    for (int step = 0; step < 4000; ++step) {
        const int nRoll = random.Below(10);
        std::string what;
        if (nRoll < 5) {
            CDiagramCommand* pCommand = makers[random.Below(static_cast<int>(makers.size()))](pDiagram, random);
            if (!pCommand)
                continue;
            what = "execute type " + std::to_string(pCommand->GetTypeID());
            if (pDiagram->ExecuteCommand(pCommand)) {
                const std::vector<BYTE> after = DiagramBytes(pDiagram);
                undo.push_back(Step{current, after, pCommand->GetTypeID()});
                if (undo.size() > CCommandHistory::Levels) {
                    undo.pop_front();
                    ++nEvicted;
                }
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
            CDiagramCommand* pUndone = pDiagram->Undo();
            ASSERT_EQ(undo.empty(), pUndone == nullptr) << "step " << step;
            if (!undo.empty()) {
                ASSERT_EQ(undo.back().after, current) << "step " << step;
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
                undo.push_back(redo.back());
                redo.pop_back();
                ++nRedone;
            }
        }
        const std::vector<BYTE> now = DiagramBytes(pDiagram);
        ASSERT_TRUE(current == now) << "step " << step << ": " << what << ": " << FirstDifference(current, now);
        ASSERT_EQ(static_cast<int>(undo.size()), pDiagram->GetOwnHistory().GetUndoCount()) << "step " << step;
        ASSERT_EQ(static_cast<int>(redo.size()), pDiagram->GetOwnHistory().GetRedoCount()) << "step " << step;
    }
    // The run must have gone past the ring's depth and back, with refusals
    // in it; otherwise it proves less than it claims.
    EXPECT_GT(nEvicted, 0);
    EXPECT_GT(nRefused, 0);
    EXPECT_GT(nUndone, 256);
    EXPECT_GT(nRedone, 100);
    EXPECT_GT(nExecuted, 1000);

    // Undo as far as the rings go, then redo all of it.
    while (!undo.empty()) {
        ASSERT_TRUE(pDiagram->Undo());
        redo.push_back(undo.back());
        undo.pop_back();
        ASSERT_EQ(redo.back().before, DiagramBytes(pDiagram));
    }
    EXPECT_EQ(nullptr, pDiagram->Undo());
    while (!redo.empty()) {
        ASSERT_TRUE(pDiagram->Redo());
        ASSERT_EQ(redo.back().after, DiagramBytes(pDiagram));
        redo.pop_back();
    }
}
