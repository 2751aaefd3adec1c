/*
 * Checks the lists of names that UndoManager keeps and the helpers that make names and random
 * numbers. The manager cases use plain strings as items and compare the current name and the undo
 * and redo lists after a few steps.
 */
#include "undo/Tools.h"
#include "undo/UndoManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using zqdraw::Tools;
using zqdraw::UndoManager;

TEST(UndoManagerTest, ANewManagerHasOnlyItsInitialItem)
{
    UndoManager manager;
    EXPECT_EQ(manager.currentStringItem(), "InitString");
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
    EXPECT_FALSE(manager.undo());
    EXPECT_FALSE(manager.redo());
    EXPECT_FALSE(manager.addItemWithString(QString()));
    EXPECT_EQ(UndoManager("start").currentStringItem(), "start");
}

TEST(UndoManagerTest, UndoAndRedoMoveNamesAndANewItemDropsTheRedoList)
{
    UndoManager manager;
    manager.setUndoStepCount(10);
    ASSERT_TRUE(manager.addItemWithString("a"));
    ASSERT_TRUE(manager.addItemWithString("b"));
    EXPECT_EQ(manager.undoItems(), (QStringList{"InitString", "a"}));
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(manager.currentStringItem(), "a");
    EXPECT_EQ(manager.redoItems(), QStringList{"b"});
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(manager.currentStringItem(), "b");
    // With "a" current again, adding "c" moves "a" to the end of the undo list and discards "b",
    // which was waiting to be redone.
    ASSERT_TRUE(manager.undo());
    manager.addItemWithString("c");
    EXPECT_FALSE(manager.canRedo());
    EXPECT_EQ(manager.undoItems(), (QStringList{"InitString", "a"}));

    manager.resetWithCurrentItem("fresh");
    EXPECT_EQ(manager.currentStringItem(), "fresh");
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
}

TEST(UndoManagerTest, TheStepLimitDropsTheOldestEntry)
{
    struct Case {
        uint64_t limit;
        int added;
        QStringList undoList;
    };
    // After three additions "3" is the current item and so is in no list; a limit of 2 keeps the
    // two names before it, while 5 leaves room for InitString.
    const Case cases[] = {
        {0, 3, {"2"}},  // a limit of 0 still keeps one step
        {1, 3, {"2"}},
        {2, 3, {"1", "2"}},
        {5, 3, {"InitString", "1", "2"}},
    };
    for (const Case& c : cases) {
        UndoManager manager;
        manager.setUndoStepCount(c.limit);
        for (int i = 1; i <= c.added; ++i)
            manager.addItemWithString(QString::number(i));
        EXPECT_EQ(manager.undoItems(), c.undoList) << c.limit;
    }
}

TEST(UndoManagerToolsTest, RandomValuesStayInTheirRange)
{
    std::srand(7);
    EXPECT_EQ(Tools::randValueBegin(4, 4), 4);
    // From 5 to 2 the span is 3, so a draw is 5 plus 0, 1 or 2; 200 draws make it practically
    // certain that all three turn up.
    std::set<long> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(Tools::randValueBegin(5, 2));
    EXPECT_EQ(seen, (std::set<long>{5, 6, 7}));
}

TEST(UndoManagerToolsTest, DateStringsAreSeventeenDigitsAndNeverRepeat)
{
    const QString first = Tools::dateString();
    const QString second = Tools::dateString();
    EXPECT_EQ(first.size(), 17);
    EXPECT_NE(first, second);
    // Fixed-width digits running from year to millisecond make byte order the same as time order.
    EXPECT_LT(Tools::compareStrings(first, second), 0);
    EXPECT_EQ(Tools::compareStrings("a", "a"), 0);
}
