// The pop-up lists: rows and separators laid from the top, the box sized to the widest text,
// the indexes handed to the host, replacing a row; the scrolling list's disabled and selected
// rows, its record of the current choice and the page it scrolls to.

#include "widgets/ZQHomePopViewController.h"

#include "ControlsTestSupport.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An entry equal to this string is laid out as a rule instead of a text row, and does not appear
// in rows().
const QString kLine = QStringLiteral("ZQHorizontalLine");

// The list's texts from the top.
QStringList shownTexts(const ZQHomePopViewController& list)
{
    QStringList texts;
    for (ZQBox* row : list.rows())
        texts << row->findChild<QLabel*>()->text();
    return texts;
}

// The box has a margin of 4 above and below, rows are 32 high and rules 11. For text, rule, text
// that puts the first row at 4, the rule at 4 + 32 = 36 and the second row at 36 + 11 = 47; it
// ends at 79, and the lower margin makes 83. The width is the widest text plus a fixed 47.
TEST(ZQHomePopViewControllerTest, RowsSeparatorsAndTheBoxSize)
{
    const float widthA = ZQHomePopViewController::cellContentAdaptiveWidth("Alpha");
    const float widthB = ZQHomePopViewController::cellContentAdaptiveWidth("Bravo wide");
    const struct {
        const char* name;
        std::optional<QStringList> shown;  // top to bottom
        std::vector<int> rowTops, separatorTops;
        qreal width, height;
    } cases[] = {
        {"absent", std::nullopt, {}, {}, 47, 8},
        {"empty", QStringList(), {}, {}, 47, 8},
        {"separators only", QStringList{kLine, kLine}, {}, {4, 15}, 47, 4 + 22 + 4},
        {"text, rule, text", QStringList{"Alpha", kLine, "Bravo wide"}, {4, 47}, {36}, std::max(widthA, widthB) + 47, 83},
        {"an empty text still takes a row", QStringList{""}, {4}, {}, 47, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZQHomePopViewController list;
        // In the absent case no data is ever set, so updateUI() also has to cope with a list
        // without any and still give the bare box.
        if (c.shown)
            list.initWithPopViewDataArr(*c.shown);
        list.updateUI();
        std::vector<int> rowTops, separatorTops;
        for (ZQBox* row : list.rows()) {
            rowTops.push_back(row->y());
            EXPECT_EQ(row->height(), 32);
            EXPECT_EQ(row->x(), 4);
            // The row starts at x = 4 and is 8 narrower than the box, which leaves 4 free on each
            // side.
            EXPECT_EQ(row->width(), list.customBox()->width() - 8);
        }
        for (QWidget* separator : list.separators()) {
            separatorTops.push_back(separator->y());
            EXPECT_EQ(separator->height(), 11);
            EXPECT_EQ(separator->x(), 12);
            EXPECT_EQ(separator->findChild<QFrame*>()->geometry(), QRect(0, 6, separator->width(), 1));
        }
        EXPECT_EQ(rowTops, c.rowTops);
        EXPECT_EQ(separatorTops, c.separatorTops);
        // The expected widths start out as floats, so the comparison is made in float precision.
        EXPECT_FLOAT_EQ(list.customBoxWidthLayoutConstraint(), c.width);
        EXPECT_FLOAT_EQ(list.customBoxHeightLayoutConstraint(), c.height);
    }
    // An empty text measures nothing, which is why the empty-text case above has only the fixed
    // 47.
    EXPECT_EQ(ZQHomePopViewController::cellContentAdaptiveWidth(""), 0);
}

// Texts are stored in the reverse of the order shown, and the host is given the index found by
// looking the text up in storage. A, B, C is stored as C, B, A, so the top row reports 2. A, B, A
// reads the same reversed, and both A rows find the first A at 0.
TEST(ZQHomePopViewControllerTest, TheHostHearsEachRowWithItsStoredIndexAndRowsCanBeReplaced)
{
    const struct {
        const char* name;
        QStringList shown;
        std::vector<int> indexes;
    } cases[] = {
        {"distinct rows count from the stored end", {"A", "B", "C"}, {2, 1, 0}},
        {"duplicates take the first stored equal", {"A", "B", "A"}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZQHomePopViewController list;
        list.initWithPopViewDataArr(c.shown);
        std::vector<int> indexes;
        // Must be set before updateUI(), which calls it while building the rows.
        list.viewWillShow = [&](ZQBox*, int index) { indexes.push_back(index); };
        list.updateUI();
        EXPECT_EQ(indexes, c.indexes);
        EXPECT_EQ(shownTexts(list), c.shown);
        EXPECT_EQ(list.popCellViewDownString, c.shown.last()) << "the last text row's text";
    }
    ZQHomePopViewController list;
    list.initWithPopViewDataArr({"A", "B", "C"});
    list.updateUI();
    // Here the index counts from the top of the list, unlike the stored index handed to
    // viewWillShow. Row 0 is therefore the last stored text, and storage becomes C, B, Z.
    list.changePopViewCellData(0, "Z");
    EXPECT_EQ(shownTexts(list), QStringList({"Z", "B", "C"})) << "index 0 is the top row";
    // One below and one past the three rows: both calls must leave the stored texts as they are.
    for (int outside : {-1, 3}) {
        list.changePopViewCellData(outside, "Y");
        EXPECT_EQ(list.dataArr, QStringList({"C", "B", "Z"}));
    }
    // Without data even index 0 is out of range, and the call must not create a list.
    ZQHomePopViewController empty;
    empty.changePopViewCellData(0, "Y");
    EXPECT_FALSE(empty.dataArr);
}

TEST(ZQHomePopViewControllerTest, APressHandsTheRowsTextToTheHost)
{
    ZQHomePopViewController list;
    list.initWithPopViewDataArr({"Open", "Disabled"});
    // Disabled texts are matched by value and set before the rows are built.
    list.disItems = {"Disabled"};
    QStringList chosen;
    // Only calls reporting a press are recorded, so the disabled row must not report one.
    list.downCallback = [&](bool pressed, const QString& text) {
        if (pressed)
            chosen << text;
    };
    list.updateUI();
    for (ZQBox* row : list.rows())
        controls_test::sendMouse(row, QEvent::MouseButtonPress);
    EXPECT_EQ(chosen, QStringList({"Open"}));
}

// Disabled wins over selected; only the first selected text is the current choice; other rows
// fill under the pointer and clear again.
TEST(ZQScrollPopViewControllerTest, DisabledAndSelectedRowsAndTheCurrentChoice)
{
    const struct {
        const char* name;
        QStringList disabled, selected;
        qreal position;
        std::vector<bool> fills;  // per row, top to bottom: A, B, C
    } cases[] = {
        {"nothing chosen", {}, {}, 0, {true, true, true}},
        {"first selected is the choice", {}, {"B", "A"}, 36, {false, false, true}},
        {"disabled and selected is only disabled", {"B"}, {"B"}, 0, {true, false, true}},
        {"a later selected text is no choice", {}, {"Q", "C"}, 0, {true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZQScrollPopViewController list;
        // A colour the rows would not otherwise have, so a fill after the enter event can only
        // come from the hover.
        list.enterFillColor = QColor(Qt::blue);
        list.initWithPopViewDataArr({"A", "B", "C"});
        list.disItems = c.disabled;
        list.selectedItems = c.selected;
        list.updateUI();
        EXPECT_EQ(list.currentItemPosition, QPointF(0, c.position));
        ASSERT_EQ(list.rows().size(), 3);
        for (int i = 0; i < 3; ++i) {
            ZQBox* row = list.rows()[i];
            EXPECT_EQ(row->parentWidget(), list.contentView());
            // Enter and leave are sent straight to the row, so the result does not depend on where
            // the real pointer is.
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QCoreApplication::sendEvent(row, &enter);
            EXPECT_EQ(row->fillColor() == QColor(Qt::blue), c.fills[size_t(i)]) << i;
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(row, &leave);
            // Holds for rows that never filled as well as for those that did.
            EXPECT_EQ(row->fillColor().alpha(), 0) << i;
            EXPECT_EQ(row->findChild<QLabel*>()->styleSheet().contains("#ff252629"), true);
        }
    }
}

TEST(ZQScrollPopViewControllerTest, ScrollsToThePageHoldingTheChoicesRow)
{
    const struct {
        const char* name;
        qreal visible, document, top;
        int offset;
    } cases[] = {
        {"no choice: the page holding 40", 100, 330, 0, 0},
        {"second page", 100, 330, 150, 100},
        {"third page", 100, 330, 220, 200},
        {"the last page shows the end", 100, 330, 270, 230},
        {"all in one view", 400, 330, 200, 0},
        {"no visible height", 0, 330, 200, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZQScrollPopViewController::scrollOffsetForChoice(c.visible, c.document, c.top), c.offset) << c.name;

    // In a window shorter than the list, shown with the tenth of twelve rows chosen.
    QWidget window;
    // The window is the parent and deletes the list when it goes out of scope.
    auto* list = new ZQScrollPopViewController(&window);
    QStringList texts;
    for (int i = 0; i < 12; ++i)
        texts << QStringLiteral("Row %1").arg(i);
    list->initWithPopViewDataArr(texts);
    list->selectedItems = {"Row 9"};
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Showing a window may change its size, so the height of 100 that the page arithmetic below
    // needs is set again.
    window.resize(200, 100);
    // Called once the window is exposed and sized, because the page is worked out from the visible
    // height.
    list->scrollToCurrentItem();
    EXPECT_EQ(list->currentItemPosition.y(), 4 + 9 * 32);
    EXPECT_EQ(list->scrollView()->height(), 100);
    EXPECT_EQ(list->contentView()->height(), list->customBox()->height() + 30);
    const int value = list->scrollView()->verticalScrollBar()->value();
    // The row's top is 4 + 9 × 32 = 292, and 292 + 40 = 332 lies on the page starting at 300.
    // Twelve rows and the extra 30 make the content at least 414 high, so the end limit of 314 or
    // more does not cut this down.
    EXPECT_EQ(value, 300) << "the page of the row's bottom and its margin, counted from the top";
    EXPECT_GE(value + 100, 4 + 10 * 32) << "the chosen row's bottom is in view";
}

}  // namespace
