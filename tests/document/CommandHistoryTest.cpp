/*
 * Checks the undo history with commands that log each run and count how many of them are alive,
 * and the ring under it with bare pointers. The log shows what ran and in what order, "+" for done
 * or redone and "-" for undone; the count shows when the history deleted a command. Commands move
 * between an undo ring and a redo ring, and those marked as not undoable are carried across
 * without being run. A command that ran successfully belongs to the history, while a failed one
 * stays with its caller.
 */
#include <memory>

#include "DocumentTestSupport.h"
#include "document/CommandHistory.h"
#include "document/CommandRing.h"

int CLoggingCommand::s_nAlive = 0;

namespace {

class CommandHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { CLoggingCommand::s_nAlive = 0; }

    // The history owns the command afterwards. The pointer returned is good only until the history
    // deletes it, by eviction, by a new command after an undo, or by Clear.
    CLoggingCommand* Run(const std::string& name, BOOL bUndoable = TRUE)
    {
        CLoggingCommand* pCommand = new CLoggingCommand(nullptr, &m_log, name);
        pCommand->SetUndoable(bUndoable);
        EXPECT_EQ(1, m_history.DoCommand(pCommand));
        return pCommand;
    }

    // Declared before the history so that it is destroyed after it: the commands there were given
    // its address.
    std::vector<std::string> m_log;
    CCommandHistory m_history;
};

TEST(CommandRingTest, FullRingOverwritesOldestAndPopsNewestFirst)
{
    CCommandRing ring;
    ring.SetCapacity(3);
    // Made-up addresses, 0x1000 to 0x1030, which must not be dereferenced. The ring only stores
    // and returns pointers, so pushing onto a full one hands the oldest back instead of deleting
    // it.
    CDiagramCommand* commands[4];
    for (int i = 0; i < 4; ++i)
        commands[i] = reinterpret_cast<CDiagramCommand*>(static_cast<INT_PTR>(0x1000 + 0x10 * i));
    EXPECT_EQ(nullptr, ring.Pop());
    EXPECT_EQ(nullptr, ring.Top());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nullptr, ring.Push(commands[i]));
    EXPECT_EQ(commands[0], ring.Push(commands[3]));
    EXPECT_EQ(3, ring.GetCount());
    EXPECT_EQ(commands[3], ring.Pop());
    EXPECT_EQ(commands[2], ring.Pop());
    EXPECT_EQ(commands[1], ring.Pop());
    EXPECT_EQ(nullptr, ring.Pop());
    EXPECT_EQ(nullptr, ring.Top());
    EXPECT_EQ(0, ring.GetCount());
}

TEST_F(CommandHistoryTest, KeepsTheNewest256AndDeletesTheEvicted)
{
    for (int i = 0; i < 257; ++i)
        Run("c" + std::to_string(i));
    // c0 was pushed out and deleted, so undoing runs from c256 down to c1, and redoing from c1 up
    // again.
    EXPECT_EQ(256, CLoggingCommand::s_nAlive);
    m_log.clear();
    for (int i = 256; i >= 1; --i) {
        CDiagramCommand* pUndone = m_history.Undo();
        ASSERT_NE(nullptr, pUndone);
        EXPECT_EQ("c" + std::to_string(i) + "-", m_log.back());
    }
    EXPECT_EQ(nullptr, m_history.Undo());
    EXPECT_EQ(nullptr, m_history.CanUndo());
    for (int i = 1; i <= 256; ++i) {
        ASSERT_NE(nullptr, m_history.Redo());
        EXPECT_EQ("c" + std::to_string(i) + "+", m_log.back());
    }
    EXPECT_EQ(nullptr, m_history.Redo());
    EXPECT_EQ(256, m_history.GetUndoCount());
}

TEST_F(CommandHistoryTest, NewCommandDeletesWhatWasUndone)
{
    CLoggingCommand* pFirst = Run("a");
    Run("b");
    Run("c");
    EXPECT_TRUE(m_history.Undo());
    EXPECT_TRUE(m_history.Undo());
    EXPECT_EQ(3, CLoggingCommand::s_nAlive);
    Run("d");
    // a was left on the undo ring, with b and c on the redo ring; running d deletes those two,
    // which leaves a and d.
    EXPECT_EQ(2, CLoggingCommand::s_nAlive);
    EXPECT_EQ(nullptr, m_history.CanRedo());
    EXPECT_EQ(2, m_history.GetUndoCount());
    EXPECT_TRUE(m_history.Undo());
    EXPECT_EQ(pFirst, m_history.CanUndo());
}

TEST_F(CommandHistoryTest, UndoRedoUndoRunsTheCommandEachWay)
{
    CLoggingCommand* pCommand = Run("a");
    m_log.clear();
    EXPECT_EQ(pCommand, m_history.Undo());
    EXPECT_EQ(pCommand, m_history.Redo());
    EXPECT_EQ(pCommand, m_history.Undo());
    EXPECT_EQ((std::vector<std::string>{"a-", "a+", "a-"}), m_log);
    EXPECT_EQ(pCommand, m_history.CanRedo());
    EXPECT_EQ(nullptr, m_history.CanUndo());
}

TEST_F(CommandHistoryTest, CommandsThatCannotBeUndoneArePassedOver)
{
    CLoggingCommand* pBelow = Run("a");
    CLoggingCommand* pSkipped = Run("n", FALSE);
    m_log.clear();
    EXPECT_EQ(pBelow, m_history.Undo());
    EXPECT_EQ((std::vector<std::string>{"a-"}), m_log);
    EXPECT_EQ(2, m_history.GetRedoCount());
    // Redo runs the undoable one and carries the other along unrun.
    EXPECT_EQ(pBelow, m_history.Redo());
    EXPECT_EQ(pSkipped, m_history.CanRedo());
    // Only n is left to redo. Nothing runs, so the answer is null, but n still moves back to the
    // undo ring, making two there.
    EXPECT_EQ(nullptr, m_history.Redo());
    EXPECT_EQ(2, m_history.GetUndoCount());

    CCommandHistory onlySkipped;
    EXPECT_TRUE(onlySkipped.DoCommand(new CLoggingCommand(nullptr, &m_log, "x")));
    onlySkipped.CanUndo()->SetUndoable(FALSE);
    EXPECT_EQ(nullptr, onlySkipped.Undo());
    EXPECT_EQ(0, onlySkipped.GetUndoCount());
    EXPECT_EQ(1, onlySkipped.GetRedoCount());
}

TEST_F(CommandHistoryTest, FailedExecutionIsNotRecorded)
{
    Run("a");
    // The unique_ptr can keep ownership only because the history does not take a command that
    // failed.
    std::unique_ptr<CLoggingCommand> failing(new CLoggingCommand(nullptr, &m_log, "f"));
    failing->m_bSucceeds = FALSE;
    EXPECT_EQ(0, m_history.DoCommand(failing.get()));
    EXPECT_EQ(1, m_history.GetUndoCount());
    EXPECT_NE(failing.get(), m_history.CanUndo());
    EXPECT_EQ(0, m_history.DoCommand(nullptr));
}

TEST_F(CommandHistoryTest, FailedRedoLeavesBothRingsAsTheyWere)
{
    CLoggingCommand* pBase = Run("a");
    CLoggingCommand* pSkipped = Run("n", FALSE);
    CLoggingCommand* pFlaky = Run("b");
    EXPECT_EQ(pFlaky, m_history.Undo());
    EXPECT_EQ(pBase, m_history.Undo()); // passes over n
    ASSERT_EQ(pBase, m_history.Redo());
    ASSERT_EQ(pSkipped, m_history.CanRedo());
    pFlaky->m_bSucceeds = FALSE;

    // The redo passes over n, then b fails: both go back where they were.
    EXPECT_EQ(nullptr, m_history.Redo());
    // Unlike a redo that finds nothing to run, a failed one puts the passed-over command back: n
    // is again on top of the redo ring with b under it, and a is alone on the undo ring.
    EXPECT_EQ(pBase, m_history.CanUndo());
    EXPECT_EQ(1, m_history.GetUndoCount());
    EXPECT_EQ(pSkipped, m_history.CanRedo());
    EXPECT_EQ(2, m_history.GetRedoCount());

    pFlaky->m_bSucceeds = TRUE;
    EXPECT_EQ(pFlaky, m_history.Redo());
    EXPECT_EQ(pFlaky, m_history.CanUndo());
    EXPECT_EQ(3, m_history.GetUndoCount());
    EXPECT_EQ(3, CLoggingCommand::s_nAlive);
}

TEST_F(CommandHistoryTest, FailedUndoLeavesBothRingsAsTheyWere)
{
    CLoggingCommand* pFlaky = Run("a");
    CLoggingCommand* pSkipped = Run("n", FALSE);
    pFlaky->m_bUndoSucceeds = FALSE;
    m_log.clear();

    // The undo passes over n, then a fails: both stay on the undo ring.
    EXPECT_EQ(nullptr, m_history.Undo());
    EXPECT_EQ((std::vector<std::string>{"a-failed"}), m_log);
    EXPECT_EQ(pSkipped, m_history.CanUndo());
    EXPECT_EQ(2, m_history.GetUndoCount());
    EXPECT_EQ(0, m_history.GetRedoCount());
    EXPECT_EQ(nullptr, m_history.Redo());

    pFlaky->m_bUndoSucceeds = TRUE;
    EXPECT_EQ(pFlaky, m_history.Undo());
    EXPECT_EQ(pFlaky, m_history.CanRedo());
    EXPECT_EQ(2, m_history.GetRedoCount());
}

TEST_F(CommandHistoryTest, RingsNeverHoldMoreThan256Together)
{
    unsigned nSeed = 12345;
    for (int step = 0; step < 3000; ++step) {
        nSeed = nSeed * 1103515245u + 12345u;
        // Uses the higher bits, because the low bits of such a generator repeat after a few steps.
        // About half of the draws run a command, a quarter undo and a quarter redo.
        switch ((nSeed >> 16) % 4) {
        case 0:
        case 1:
            Run("s");
            break;
        case 2: {
            // An empty ring answers null; a full one the command it moved.
            const bool bAny = m_history.CanUndo() != nullptr;
            EXPECT_EQ(bAny, m_history.Undo() != nullptr);
            break;
        }
        default: {
            const bool bAny = m_history.CanRedo() != nullptr;
            EXPECT_EQ(bAny, m_history.Redo() != nullptr);
            break;
        }
        }
        ASSERT_LE(m_history.GetUndoCount() + m_history.GetRedoCount(), 256);
        // Every living command is in one of the rings, so one that was lost or deleted early would
        // break the equality.
        ASSERT_EQ(m_history.GetUndoCount() + m_history.GetRedoCount(), CLoggingCommand::s_nAlive);
    }
    m_history.Clear();
    EXPECT_EQ(0, CLoggingCommand::s_nAlive);
}

} // namespace
