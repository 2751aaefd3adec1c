// The edit page's undo history: its bound, its redo tail and what it tells the client.
#include "EditPageFixtures.h"

#include "edit/VTQPDFEditUndo.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

// A command that counts how often it ran and when it is destroyed.
struct Counter {
    int undone = 0, redone = 0, destroyed = 0;
};

class CountingCommand : public VTQPDFEditCommand {
public:
    CountingCommand(Counter& counter, int id) : m_counter(counter), m_id(id) {}
    ~CountingCommand() override { m_counter.destroyed++; }
    VTQPDFEditUndoResult Undo() override
    {
        m_counter.undone++;
        VTQPDFEditUndoResult r;
        r.char_item.unicode = m_id;
        return r;
    }
    VTQPDFEditUndoResult Redo() override
    {
        m_counter.redone++;
        VTQPDFEditUndoResult r;
        r.char_item.unicode = m_id;
        return r;
    }

private:
    Counter& m_counter;
    int m_id;
};

}  // namespace

TEST(EditUndoTest, HistoryKeepsTenThousandCommandsAndDropsTheRedoTailFirst)
{
    struct Case {
        const char* name;
        int added;
        int undone;
        size_t held;
        int destroyed;
    };
    const Case cases[] = {
        {"one past the bound drops the oldest", 10001, 0, 10000, 1},
        {"an undone tail goes before the bound applies", 10001, 5, 9996, 5},
        {"three, two undone, one more", 4, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counter counter;
        VTQPDFEditUndo undo;
        for (int i = 0; i < c.added - 1; ++i)
            undo.AddCommand(std::make_unique<CountingCommand>(counter, i));
        for (int i = 0; i < c.undone; ++i)
            undo.Undo();
        undo.AddCommand(std::make_unique<CountingCommand>(counter, c.added - 1));
        EXPECT_EQ(undo.CountCommands(), c.held);
        EXPECT_EQ(undo.GetPosition(), c.held);
        EXPECT_EQ(counter.destroyed, c.destroyed);
        EXPECT_FALSE(undo.CanRedo());
        EXPECT_TRUE(undo.CanUndo());
    }
}

TEST(EditUndoTest, UndoAndRedoMoveThePositionAndTellTheClient)
{
    Counter counter;
    CallbackLog log;
    VTQPDFEditUndo undo;
    undo.SetCallBack(&log.record);
    undo.SetPageIndex(3);

    // Nothing to undo: the empty result, and both notifications with the state as it is.
    VTQPDFEditUndoResult empty = undo.Undo();
    EXPECT_EQ(empty.page_index, -1);
    EXPECT_EQ(empty.area, nullptr);
    EXPECT_EQ(empty.char_item.place.section_index, -1);
    EXPECT_EQ(log.undoRedo, 1);
    EXPECT_EQ(log.lastCanUndo, 0);
    EXPECT_EQ(log.lastCanRedo, 0);
    EXPECT_EQ(log.updateUI, 1);

    undo.AddCommand(std::make_unique<CountingCommand>(counter, 7));
    EXPECT_EQ(log.lastCanUndo, 1);
    EXPECT_EQ(log.lastCanRedo, 0);
    EXPECT_EQ(log.updateUI, 1) << "adding a command sends no interface update";

    VTQPDFEditUndoResult undone = undo.Undo();
    EXPECT_EQ(undone.char_item.unicode, 7);
    EXPECT_EQ(undone.page_index, -1);
    EXPECT_EQ(counter.undone, 1);
    EXPECT_EQ(log.lastCanUndo, 0);
    EXPECT_EQ(log.lastCanRedo, 1);
    EXPECT_EQ(log.lastPage, 3);
    EXPECT_EQ(log.updateUI, 2);

    EXPECT_EQ(undo.Redo().char_item.unicode, 7);
    EXPECT_EQ(counter.redone, 1);
    EXPECT_TRUE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_TRUE(undo.IsModified());
    undo.ClearModified();
    EXPECT_FALSE(undo.IsModified());
}

// The saved state is clean wherever undo and redo lead back to it, and out of reach once a
// command drops the way back: a new edit after undoing past it, a step that joins it in, or the
// bound of the history dropping it off the head.
TEST(EditUndoTest, TheSavedStateIsCleanWhileUndoAndRedoLeadBackToIt)
{
    struct Case {
        const char* name;
        int filled;  // commands added first
        const char* script;  // a: add, u: undo, r: redo, U: undo all, s: save, j: join the last two
        const char* clean;  // after each step of the script
    };
    const Case cases[] = {
        {"an edit undone and redone, never saved", 0, "aur", "010"},
        {"saved after two edits", 0, "aasauurr", "00101010"},
        {"an edit after undoing past the save", 0, "asuaur", "010000"},
        {"an edit where the save stands", 0, "asau", "0101"},
        {"the last two joined after the save", 0, "asaaju", "010001"},
        {"the save joined into a step", 0, "asaju", "01000"},
        {"saved in a full history, the oldest dropped", 10000, "sau", "101"},
        {"the start dropped off a full history", 10000, "aU", "00"},
        {"the start kept", 3, "U", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counter counter;
        VTQPDFEditUndo undo;
        for (int i = 0; i < c.filled; ++i)
            undo.AddCommand(std::make_unique<CountingCommand>(counter, i));
        EXPECT_EQ(undo.IsClean(), c.filled == 0);
        std::string clean;
        for (const char* step = c.script; *step; ++step) {
            switch (*step) {
            case 'a': undo.AddCommand(std::make_unique<CountingCommand>(counter, 0)); break;
            case 'u': undo.Undo(); break;
            case 'r': undo.Redo(); break;
            case 'U':
                while (undo.CanUndo())
                    undo.Undo();
                break;
            case 's': undo.SetClean(); break;
            case 'j': undo.JoinSince(undo.GetPosition() - 2); break;
            }
            clean += undo.IsClean() ? '1' : '0';
        }
        EXPECT_EQ(clean, c.clean);
    }
}
