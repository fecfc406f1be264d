/*
 * Exercises the command layer by running small commands against a diagram and comparing the logs,
 * reference counts and history state they leave. Logging commands append one entry per run or undo
 * to a shared string vector, so the order of execution and rollback inside a macro can be compared
 * as text. Components are created with a reference held by the test, which turns a count of 1 into
 * proof that a command has let go. A macro that executes successfully passes to the diagram's
 * history, while a refused or throwing one stays with the test, so those are kept in a unique_ptr.
 */
#include <memory>

#include "CommandRoundTrip.h"
#include "DocumentTestSupport.h"
#include "document/GeometryCommands.h"
#include "document/GroupCommands.h"
#include "document/DocumentGuids.h"
#include "document/MacroCommand.h"
#include "document/NotifyCommand.h"
#include "document/PerComponentCommand.h"
#include "shapes/RectangleComponent.h"

namespace {

// The caller owns the one reference taken here and must Release it. Counts in the tests build on
// that: 1 means the test alone holds the rectangle, 2 means one command holds it too.
CRectangleComponent* NewHeldRectangle()
{
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->AddRef();
    pRect->Create(0, 0, 10, 10);
    return pRect;
}

// A command undone through its inverse, which logs and counts itself.
class CInvertibleCommand : public CLoggingCommand {
public:
    using CLoggingCommand::CLoggingCommand;
    // Goes past the logging class's own Undo to the base one, which works by asking CreateInverse
    // for a command.
    int Undo() override { return CDiagramCommand::Undo(); }
    // Hands out a new command that the caller has to delete, or null when there is no inverse. The
    // outcome is copied into the inverse here, so a test must set m_bInverseSucceeds before
    // calling Undo.
    CDiagramCommand* CreateInverse() override
    {
        if (!m_bHasInverse)
            return nullptr;
        CLoggingCommand* pInverse = new CLoggingCommand(GetReceiver(), m_pInverseLog, "inverse");
        pInverse->m_bSucceeds = m_bInverseSucceeds;
        return pInverse;
    }
    bool m_bHasInverse = true;
    BOOL m_bInverseSucceeds = TRUE;
    std::vector<std::string>* m_pInverseLog = nullptr;
};

// Adds a type id and nothing else, so the index saving under test is the base class's own.
class CSavingCommand : public CPerComponentCommand {
public:
    using CPerComponentCommand::CPerComponentCommand;
    int GetTypeID() override { return CMDTYPE_INSERT; }
};

TEST(DiagramCommandTest, HoldsEachComponentOnce)
{
    CRectangleComponent* pA = NewHeldRectangle();
    CRectangleComponent* pB = NewHeldRectangle();
    {
        CLoggingCommand command(nullptr, nullptr, "c");
        command.AddComponent(pA);
        command.AddComponent(pA);
        command.AddComponent(nullptr);
        CComponentList both;
        both.Add(pB);
        both.Add(pA);
        command.AddComponents(&both);
        // Five additions, one of them null, leave two components: pA came in three times and pB
        // once. Each has a count of 2, one reference from the test and one from the command, so a
        // repeat must not take another.
        EXPECT_EQ(2, command.GetComponentCount());
        EXPECT_EQ(2, pA->GetRefCount());
        EXPECT_EQ(2, pB->GetRefCount());
        command.RemoveComponent(pB);
        // The second removal must do nothing. Releasing again would take away the test's own
        // reference and the count would not be 1.
        command.RemoveComponent(pB);
        EXPECT_EQ(1, pB->GetRefCount());
        CComponentList touched;
        command.AppendComponentsTo(&touched);
        ASSERT_EQ(1, touched.GetSize());
        EXPECT_EQ(pA, touched[0]);
        EXPECT_EQ(1, command.GetNotifyCode());
        EXPECT_TRUE(command.IsUndoable());
        void* pFound = nullptr;
        EXPECT_TRUE(command.QueryInterface(IID_IDiagramCommand, &pFound));
        EXPECT_EQ(static_cast<IEngineObject*>(&command), pFound);
        // pFound still holds the command from the query before, so the null check below shows that
        // a refused query overwrites the pointer.
        EXPECT_FALSE(command.QueryInterface(IID_IDiagramModel, &pFound));
        EXPECT_EQ(nullptr, pFound);
    }
    EXPECT_EQ(1, pA->GetRefCount());
    pB->Release();

    // A component that left everything else dies with the command.
    CLoggingCommand* pLast = new CLoggingCommand(nullptr, nullptr, "c");
    pLast->AddComponent(pA);
    // From here the command holds the last reference, and pA must not be used once pLast is
    // deleted.
    pA->Release();
    EXPECT_EQ(1, pA->GetRefCount());
    delete pLast;
}

TEST(DiagramCommandTest, HoldsEachComponentOfALongListOnce)
{
    // Past the length where lookups replace the search: a list with
    // repeats added at once, room made beforehand, one taken out and the
    // rest added again.
    std::vector<CRectangleComponent*> rects;
    CComponentList list;
    for (int i = 0; i < 300; ++i) {
        rects.push_back(NewHeldRectangle());
        list.Add(rects.back());
        // Repeats an element that is already in the list: i = 7 adds rects[3] again, i = 14 adds
        // rects[7]. The multiples of 7 from 0 to 294 give 43 repeats, so the list has 343 entries
        // for 300 rectangles.
        if (i % 7 == 0)
            list.Add(rects[i / 2]);
    }
    // Round 0 gives the list to an empty command. Round 1 first reserves room and adds the 100
    // rectangles at even positions 0 to 198, so the list then meets components that are already
    // held and must add just the other 200.
    for (int round = 0; round < 2; ++round) {
        CLoggingCommand command(nullptr, nullptr, "c");
        if (round == 1) {
            command.ReserveComponents(1000);
            for (int i = 0; i < 100; ++i)
                command.AddComponent(rects[i * 2]);
        }
        command.AddComponents(&list);
        EXPECT_EQ(300, command.GetComponentCount()) << "round " << round;
        command.RemoveComponent(rects[5]);
        EXPECT_FALSE(command.HoldsComponent(rects[5]));
        // Only rects[5] is missing now, so adding the whole list again must bring back that one
        // and leave the references of the other 299 alone.
        command.AddComponents(&list);
        EXPECT_EQ(300, command.GetComponentCount()) << "round " << round;
        for (CRectangleComponent* pRect : rects) {
            EXPECT_TRUE(command.HoldsComponent(pRect));
            EXPECT_EQ(2, pRect->GetRefCount());
        }
    }
    for (CRectangleComponent* pRect : rects) {
        EXPECT_EQ(1, pRect->GetRefCount());
        pRect->Release();
    }
}

TEST(DiagramCommandTest, TakesALongListWithoutRepeatsInItsOrder)
{
    // A list without repeats goes in at once, in its own order; the same
    // list again, and a null, add nothing.
    std::vector<CRectangleComponent*> rects;
    CComponentList list;
    for (int i = 0; i < 200; ++i) {
        rects.push_back(NewHeldRectangle());
        list.Add(rects.back());
    }
    // Makes the list's order differ from the order of creation, so a command that arranged its
    // components by creation would fail the comparison below.
    std::swap(list[3], list[150]);
    {
        CLoggingCommand command(nullptr, nullptr, "c");
        command.AddComponents(&list);
        command.AddComponents(&list);
        command.AddComponent(nullptr);
        ASSERT_EQ(200, command.GetComponentCount());
        for (int i = 0; i < 200; ++i) {
            EXPECT_EQ(list[i], (*command.GetComponents())[i]);
            EXPECT_TRUE(command.HoldsComponent(list[i]));
            EXPECT_EQ(2, list[i]->GetRefCount());
        }
    }
    for (CRectangleComponent* pRect : rects) {
        EXPECT_EQ(1, pRect->GetRefCount());
        pRect->Release();
    }
}

TEST(DiagramCommandTest, BaseUndoRunsAndDeletesTheInverse)
{
    CLoggingCommand::s_nAlive = 0;
    std::vector<std::string> log;
    CInvertibleCommand command(nullptr, &log, "c");
    command.m_pInverseLog = &log;
    EXPECT_EQ(1, command.Undo());
    EXPECT_EQ((std::vector<std::string>{"inverse+"}), log);
    // The one left alive is the command on the stack; the inverse that the undo created is already
    // deleted.
    EXPECT_EQ(1, CLoggingCommand::s_nAlive);
    // The undo answers what the inverse answered.
    command.m_bInverseSucceeds = FALSE;
    EXPECT_EQ(0, command.Undo());
    EXPECT_EQ(1, CLoggingCommand::s_nAlive);
    // With no inverse to run, the undo still answers 1 and logs nothing, so the log stays at the
    // two entries of the earlier undos.
    command.m_bHasInverse = false;
    EXPECT_EQ(1, command.Undo());
    EXPECT_EQ(2u, log.size());
}

TEST(DiagramCommandTest, MacroRunsItsPartsAsOneEntry)
{
    CLoggingCommand::s_nAlive = 0;
    DiagramHolder diagram;
    CRectangleComponent* pA = NewHeldRectangle();
    CRectangleComponent* pB = NewHeldRectangle();
    CRectangleComponent* pC = NewHeldRectangle();
    std::vector<std::string> log;
    CMacroCommand* pMacro = new CMacroCommand(diagram.p);
    // Each rectangle is in two of the three parts, so the six additions come to three distinct
    // components for the macro.
    const CRectangleComponent* sets[3][2] = {{pA, pB}, {pB, pC}, {pC, pA}};
    for (int i = 0; i < 3; ++i) {
        CLoggingCommand* pPart = new CLoggingCommand(diagram.p, &log, std::to_string(i + 1));
        pPart->AddComponent(const_cast<CRectangleComponent*>(sets[i][0]));
        pPart->AddComponent(const_cast<CRectangleComponent*>(sets[i][1]));
        pMacro->AddSubCommand(pPart);
    }
    EXPECT_EQ(3, pMacro->GetComponentCount());
    EXPECT_EQ(4, pA->GetRefCount()); // the test, two parts and the macro once
    EXPECT_EQ(CMDTYPE_MACRO, pMacro->GetTypeID());

    // On success the history takes the macro over. The test may go on using pMacro only until the
    // history is cleared.
    ASSERT_EQ(1, diagram.p->ExecuteCommand(pMacro));
    ASSERT_EQ(pMacro, diagram.p->Undo());
    ASSERT_EQ(pMacro, diagram.p->Redo());
    EXPECT_EQ((std::vector<std::string>{"1+", "2+", "3+", "3-", "2-", "1-", "1+", "2+", "3+"}), log);

    // Clearing the parts keeps the macro's own components.
    pMacro->ClearSubCommands();
    EXPECT_EQ(nullptr, pMacro->GetSubCommand(0));
    EXPECT_EQ(3, pMacro->GetComponentCount());
    EXPECT_EQ(0, CLoggingCommand::s_nAlive);
    // Deletes the macro and with it the last references besides the test's, which is why the
    // counts below are back to 1.
    diagram.p->GetCommandHistory()->Clear();
    for (CRectangleComponent* p : {pA, pB, pC}) {
        EXPECT_EQ(1, p->GetRefCount());
        p->Release();
    }
}

TEST(DiagramCommandTest, NotificationCarriesItsCodeAndPayload)
{
    DiagramHolder diagram;
    CString strLibrary = "Shapes.lvl";
    // The payload is an untyped pointer that the command carries without owning: here the text of
    // a local string, the diagram itself and null. A clone carries the same pointer, so what it
    // points to must outlive both.
    struct Case {
        int nCode;
        void* pPayload;
    } const cases[] = {{NOTIFY_OPEN_LIBRARY, const_cast<LPSTR>(static_cast<LPCSTR>(strLibrary))},
                       {NOTIFY_DOCUMENT_OPENED, diagram.p},
                       {NOTIFY_SELECTION_CHANGED, nullptr}};
    for (const Case& c : cases) {
        CNotifyCommand notification(diagram.p, c.nCode);
        notification.SetPayload(c.pPayload);
        EXPECT_EQ(CMDTYPE_NOTIFY, notification.GetTypeID());
        EXPECT_EQ(c.nCode, notification.GetNotifyCode());
        EXPECT_EQ(1, notification.Execute());
        EXPECT_EQ(1, notification.Undo());
        std::unique_ptr<CDiagramCommand> copy(notification.Clone());
        EXPECT_EQ(c.nCode, copy->GetNotifyCode());
        EXPECT_EQ(c.pPayload, static_cast<CNotifyCommand*>(copy.get())->GetPayload());
    }
}

TEST(DiagramCommandTest, SavedIndicesOnlyForTopLevelComponents)
{
    DiagramHolder diagram;
    CRectangleComponent* pFirst = NewHeldRectangle();
    CRectangleComponent* pSecond = NewHeldRectangle();
    CRectangleComponent* pLoose = NewHeldRectangle();
    diagram.p->AppendChild(pFirst);
    diagram.p->AppendChild(pSecond);
    CSavingCommand command(diagram.p);
    CComponentList list;
    list.Add(pSecond);
    list.Add(pLoose);
    list.Add(pFirst);
    // The saved index is the position among the diagram's children, not in this list: pSecond
    // comes first in the list but gets 1. pLoose has no parent, so it answers -1 and is not
    // counted.
    command.SaveIndices(&list);
    EXPECT_EQ(1, command.GetSavedIndex(pSecond));
    EXPECT_EQ(0, command.GetSavedIndex(pFirst));
    EXPECT_EQ(-1, command.GetSavedIndex(pLoose));
    EXPECT_EQ(2, command.GetSavedIndexCount());
    for (CRectangleComponent* p : {pFirst, pSecond, pLoose})
        p->Release();
}

} // namespace

namespace {

// A macro of three logging parts on the diagram; the parts are handed out.
CMacroCommand* NewLoggedMacro(CDiagramModel* pDiagram, std::vector<std::string>* pLog, CLoggingCommand* parts[3])
{
    CMacroCommand* pMacro = new CMacroCommand(pDiagram);
    for (int i = 0; i < 3; ++i) {
        // The macro owns the parts. The array only lends them to the test, which sets their
        // failure switches after the macro is built.
        parts[i] = new CLoggingCommand(pDiagram, pLog, std::to_string(i + 1));
        pMacro->AddSubCommand(parts[i]);
    }
    return pMacro;
}

} // namespace

TEST(DiagramCommandTest, MacroIsOneStepWhenAPartFails)
{
    CLoggingCommand::s_nAlive = 0;
    DiagramHolder diagram;
    std::vector<std::string> log;
    CLoggingCommand* parts[3];

    // The second part fails: the first is undone, the third never runs,
    // and the history does not take the macro.
    std::unique_ptr<CMacroCommand> refused(NewLoggedMacro(diagram.p, &log, parts));
    parts[1]->m_bSucceeds = FALSE;
    EXPECT_EQ(0, diagram.p->ExecuteCommand(refused.get()));
    // The failing part logs its attempt but is not undone, since it never took effect; only part 1
    // is taken back.
    EXPECT_EQ((std::vector<std::string>{"1+", "2+", "1-"}), log);
    EXPECT_EQ(nullptr, diagram.p->CanUndo());
    // A macro that did not run has nothing to undo.
    log.clear();
    EXPECT_EQ(1, refused->Undo());
    EXPECT_TRUE(log.empty());

    // The second part's undo fails: the third runs again, the macro answers
    // 0 and the history keeps it where it was.
    CMacroCommand* pMacro = NewLoggedMacro(diagram.p, &log, parts);
    ASSERT_EQ(1, diagram.p->ExecuteCommand(pMacro));
    parts[1]->m_bUndoSucceeds = FALSE;
    log.clear();
    EXPECT_EQ(nullptr, diagram.p->Undo());
    EXPECT_EQ((std::vector<std::string>{"3-", "2-failed", "3+"}), log);
    EXPECT_EQ(pMacro, diagram.p->CanUndo());
    EXPECT_EQ(nullptr, diagram.p->CanRedo());
    // With the cause gone the same macro can be undone in full, which shows the failed attempt
    // left it in its executed state.
    parts[1]->m_bUndoSucceeds = TRUE;
    log.clear();
    EXPECT_EQ(pMacro, diagram.p->Undo());
    EXPECT_EQ((std::vector<std::string>{"3-", "2-", "1-"}), log);
    EXPECT_EQ(pMacro, diagram.p->CanRedo());
}

TEST(DiagramCommandTest, MacroWithARefusedPartLeavesTheDiagramsBytes)
{
    // Clearing a background the diagram does not have is refused after the
    // move has run: the move is taken back.
    CRoundTripDiagram fixture;
    const std::vector<BYTE> before = DiagramBytes(fixture.Diagram());
    std::unique_ptr<CMacroCommand> pMacro(new CMacroCommand(fixture.Diagram()));
    CMoveCommand* pMove = CommandOn<CMoveCommand>(fixture, {"RectA", "SymbolA"});
    pMove->SetOffset(30, 20);
    pMacro->AddSubCommand(pMove);
    pMacro->AddSubCommand(new CClearBackgroundCommand(fixture.Diagram()));
    // The move runs first and really changes the diagram, so equal bytes afterwards show that it
    // was undone and not merely skipped.
    EXPECT_EQ(0, fixture.Diagram()->ExecuteCommand(pMacro.get()));
    EXPECT_EQ(before, DiagramBytes(fixture.Diagram()));
    EXPECT_EQ(nullptr, fixture.Diagram()->CanUndo());
}

TEST(DiagramCommandTest, MacroWhosePartThrowsTakesBackWhatRanAndStaysOutOfTheHistory)
{
    // Part k throws: the parts before it are undone, the last first, the
    // exception reaches the caller and the history is as it was.
    const struct {
        int nThrowing;
        std::vector<std::string> log;
    } cases[] = {
        {0, {"1+threw"}},
        {1, {"1+", "2+threw", "1-"}},
        {2, {"1+", "2+", "3+threw", "2-", "1-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nThrowing);
        DiagramHolder diagram;
        std::vector<std::string> log;
        CLoggingCommand* parts[3];
        // Puts an entry into the history first, so that "as it was" can be told from an empty
        // history. Its null log keeps its parts out of the comparison, and the array is filled
        // anew by the next macro.
        CMacroCommand* pEarlier = NewLoggedMacro(diagram.p, nullptr, parts);
        ASSERT_EQ(1, diagram.p->ExecuteCommand(pEarlier));
        std::unique_ptr<CMacroCommand> pMacro(NewLoggedMacro(diagram.p, &log, parts));
        parts[c.nThrowing]->m_bThrows = true;
        EXPECT_THROW(diagram.p->ExecuteCommand(pMacro.get()), std::runtime_error);
        EXPECT_EQ(c.log, log);
        EXPECT_EQ(pEarlier, diagram.p->CanUndo());
        EXPECT_EQ(nullptr, diagram.p->CanRedo());
    }
}

TEST(DiagramCommandTest, UndoOrRedoThatThrowsLeavesTheMacroAndTheRingsWhereTheyWere)
{
    DiagramHolder diagram;
    std::vector<std::string> log;
    CLoggingCommand* parts[3];
    CMacroCommand* pMacro = NewLoggedMacro(diagram.p, &log, parts);
    ASSERT_EQ(1, diagram.p->ExecuteCommand(pMacro));

    // The second part's undo throws: the third runs again.
    parts[1]->m_bUndoThrows = true;
    log.clear();
    // The throwing undo counts as not done: part 2 is not run again, only part 3, which had
    // already been undone. The macro is then whole and stays the next one to undo.
    EXPECT_THROW(diagram.p->Undo(), std::runtime_error);
    EXPECT_EQ((std::vector<std::string>{"3-", "2-threw", "3+"}), log);
    EXPECT_EQ(pMacro, diagram.p->CanUndo());
    EXPECT_EQ(nullptr, diagram.p->CanRedo());

    parts[1]->m_bUndoThrows = false;
    ASSERT_EQ(pMacro, diagram.p->Undo());
    // The third part throws on redo: the first two are taken back.
    parts[2]->m_bThrows = true;
    log.clear();
    EXPECT_THROW(diagram.p->Redo(), std::runtime_error);
    EXPECT_EQ((std::vector<std::string>{"1+", "2+", "3+threw", "2-", "1-"}), log);
    EXPECT_EQ(pMacro, diagram.p->CanRedo());
    EXPECT_EQ(nullptr, diagram.p->CanUndo());
    parts[2]->m_bThrows = false;
    // A redo that succeeds at the end shows that the rollback left the macro undone and fit to run
    // again.
    EXPECT_EQ(pMacro, diagram.p->Redo());
}
