// The design select and its pop-over list: opening and closing by press, picking a row, the
// list's width and order, and the select's text cell as numbers.

#include "widgets/ZQDesignSelect.h"

#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace controls_test;

// Counts the calls the select makes to its delegate, so a test can tell that a pick is reported
// once and not repeated.
struct Picks : ZQSelectPopButtonDelegate {
    int picks = 0;
    int willShow = 0;
    void zq_comboBoxSelectionDidChange(ZQDesignSelect*) override { ++picks; }
    void zq_SelectPopoverWillShow(ZQDesignSelect*) override { ++willShow; }
};

// Opens the list as a user would. This path respects the enabled flag, which a direct call of
// mainBoxAction does not.
void press(ZQDesignSelect& select)
{
    sendMouse(select.mainBox(), QEvent::MouseButtonPress);
    sendMouse(select.mainBox(), QEvent::MouseButtonRelease);
}

TEST(ZQDesignSelectTest, PressOpensOnlyAnEnabledSelectWithItems)
{
    ZQDesignSelect select(1);
    select.resize(200, 32);
    select.show();
    // The index is 0 even with no items, so 0 alone does not show that something is selected.
    EXPECT_EQ(select.indexOfSelectedItem(), 0);
    press(select);
    EXPECT_FALSE(select.isPopoverShown()) << "no items";
    // Hovering is off after the press although no list was opened.
    EXPECT_FALSE(select.canHover);
    select.setItems({"English", "French"});
    select.enabled = false;
    press(select);
    EXPECT_FALSE(select.isPopoverShown()) << "disabled";
    select.mainBoxAction();
    EXPECT_TRUE(select.isPopoverShown()) << "the action opens even then";
    // Kept so that the pointer can be compared after the second call, which closes the list.
    ZQHomePopViewController* list = select.popViewController();
    select.mainBoxAction();
    EXPECT_FALSE(select.isPopoverShown());
    EXPECT_EQ(select.popViewController(), list) << "closing builds no new list";
    EXPECT_TRUE(select.canHover) << "set again when the list closes";
}

TEST(ZQDesignSelectTest, PickingARowSetsTitleIndexAndTellsTheDelegate)
{
    ZQDesignSelect select(0);
    select.resize(200, 32);
    select.show();
    auto picks = std::make_shared<Picks>();
    select.delete_ = picks;
    select.setItems({"A4", "Letter", "A4", "Legal"});
    press(select);
    ASSERT_TRUE(select.isPopoverShown());
    EXPECT_EQ(picks->willShow, 1);
    const QList<ZQBox*> rows = select.popViewController()->rows();
    ASSERT_EQ(rows.size(), 4);
    // The rows come back from top to bottom in the order of the items, whereas dataArr, checked at
    // the end, holds the same items reversed.
    EXPECT_LT(rows[0]->y(), rows[1]->y());
    // The press alone picks the row; no release is sent.
    sendMouse(rows[2], QEvent::MouseButtonPress);  // the second "A4"
    EXPECT_EQ(select.stringValue(), "A4");
    // The index is that of the first item with the chosen title: the picked row is 2, but "A4" is
    // also at 0. Callers cannot use it to tell duplicates apart.
    EXPECT_EQ(select.indexOfSelectedItem(), 0) << "the first duplicate";
    EXPECT_EQ(picks->picks, 1);
    EXPECT_FALSE(select.isPopoverShown());
    EXPECT_EQ(select.popViewController()->dataArr, QStringList({"Legal", "A4", "Letter", "A4"}));
}

TEST(ZQDesignSelectTest, ItemsAndSelection)
{
    ZQDesignSelect select(0);
    select.addItemsWithObjectValues({"a", "b"});
    select.addItemsWithObjectValues({"c"});
    // Each call replaces the list instead of adding to it, so only "c" is left.
    EXPECT_EQ(select.items(), QStringList({"c"}));
    // Index 1 is past the end of the one-item list and is ignored, leaving the title empty.
    select.selectItemAt(1);
    EXPECT_EQ(select.stringValue(), "");
    select.selectItemAt(0);
    EXPECT_EQ(select.stringValue(), "c");
    // Emptying the list keeps the title, which can then name an item that is no longer there.
    select.removeAllItems();
    EXPECT_EQ(select.stringValue(), "c");
    EXPECT_EQ(select.numberOfItems(), 0);
}

TEST(ZQDesignSelectTest, ListIsAsWideAsItsWidestItemPlus24)
{
    // Fixed widths stand in for font metrics. "long" needs 300 + 24 = 324, more than the select's
    // 200; "short" needs only 40 + 24 = 64, so the select's own width wins.
    const auto measure = [](const QString& text) { return text == "long" ? 300.0 : 40.0; };
    EXPECT_DOUBLE_EQ(ZQDesignSelect::listWidth(200, {"short", "long"}, measure), 324);
    EXPECT_DOUBLE_EQ(ZQDesignSelect::listWidth(200, {"short"}, measure), 200);
}

TEST(ZQSelectCellTest, TextIsCentredAndInset)
{
    ZQSelectCell cell;
    cell.offset = 6;
    // The offset of 6 comes off both sides: left 2 + 6 = 8, width 100 - 12 = 88. The 16-point text
    // is centred in 30 points, so its top is (30 - 16) / 2 = 7.
    EXPECT_EQ(cell.drawingRectForBounds(QRectF(2, 0, 100, 30), 30, 16, 100), QRectF(8, 7, 88, 16));
    // The interior is one point less high than the cell, and the offset plays no part in it.
    EXPECT_EQ(cell.interiorRect(QSizeF(100, 30)), QRectF(0, 0, 100, 29));
}

// The looks an owner keeps on the select start as a clear, square, one-point frame with black
// 14-point text on 20-point lines in every state.
TEST(ZQDesignSelectTest, KeptLooksStartTheSameInEveryState)
{
    ZQDesignSelect select(0);
    for (int state = 0; state < ZQDesignSelect::kLookStateCount; ++state) {
        SCOPED_TRACE(state);
        EXPECT_EQ(select.borderColor[state].alpha(), 0);
        EXPECT_EQ(select.background[state].alpha(), 0);
        EXPECT_EQ(select.cornerRadius[state], 0);
        EXPECT_EQ(select.borderWidth[state], 1);
        EXPECT_EQ(select.textColor[state], QColor(Qt::black));
        EXPECT_EQ(select.lineHeight[state], 20);
        EXPECT_EQ(select.font[state].pointSizeF(), 14);
    }
    // Unlike the looks above, these are single values shared by the states.
    EXPECT_EQ(select.lineBreakMode, Qt::ElideRight);
    EXPECT_EQ(select.popoverBehavior, 2);
    EXPECT_EQ(select.imageWidth, 12);
    EXPECT_EQ(select.itemSpacing, 8);
}

}  // namespace
