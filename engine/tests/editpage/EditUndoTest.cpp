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
