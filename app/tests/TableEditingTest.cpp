/*
 * Changes a table's grid and compares the result: inserting and removing columns and rows,
 * dragging lines, fitting rows to their text, and undoing such edits. Widths are listed from the
 * left and row heights from the top, while the cross lines themselves count from the bottom. An
 * insertion or removal ends with a refresh that moves the grid to the table's origin and stores
 * strokes and contents. A drag changes just the lines, and `afreshDrawLine` has to normalise them
 * afterwards.
 */
#include "PageViewTestSupport.h"
#include "TableTestSupport.h"

#include <gtest/gtest.h>

using tabletest::columnWidths;
using tabletest::makeTable;
using tabletest::rowHeights;
using tabletest::xs;
using tabletest::ys;

namespace {

// The lists must be equally long before they are compared by index. An ASSERT in a helper leaves
// just the helper, so the calling test goes on after a failure here.
void expectLengths(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3) << what << " at " << i;
}

// The grid starts at (0, 0) and fills the bounds, as a normalisation leaves it; once the strokes
// are the ink list again (`refreshed`), the bounds hold them with half the line width around.
void expectNormalised(const ZQTableAnnotation& table, bool refreshed = true)
{
    ASSERT_FALSE(table.getVerticalLines().empty());
    // With a line width of 0.8 the first line lies at 0.4 and the last at the size less 0.4: in
    // bounds 250.8 wide, at 0.4 and 250.4.
    const double inset = refreshed ? table.borderWidth() / 2 : 0;
    EXPECT_NEAR(table.getVerticalLines().front().bounds().x(), inset, 1e-3);
    EXPECT_NEAR(table.getCrossLines().front().bounds().y(), inset, 1e-3);
    EXPECT_NEAR(table.getVerticalLines().back().bounds().x(), table.bounds().width() - inset, 1e-3);
    EXPECT_NEAR(table.getCrossLines().back().bounds().y(), table.bounds().height() - inset, 1e-3);
}

// A 4 × 4 table of 50 × 25 cells at (100, 100), rows coloured by their number.
std::shared_ptr<ZQTableAnnotation> grid(const std::shared_ptr<TPDFDocument>& document)
{
    auto table = makeTable(document, QRectF(100, 100, 200, 100));
    // Red holds ten times the row and green ten times the column, so cell (2, 3) is (20, 30, 0).
    // After an edit the colour tells where a cell came from.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            table->getCellDataWithRow(r, c)->backgroundColor = QColor(10 * r, 10 * c, 0);
    return table;
}

// The point (30, 50) in a table at (100, 100) is (130, 150) on the page.
QPointF onPage(const ZQTableAnnotation& table, const QPointF& local) { return table.bounds().topLeft() + local; }

}  // namespace

TEST(TableEditing, ColumnInsertions)
{
    auto document = annotest::documentWithPage();
    struct Case {
        const char* what;
        std::function<void(ZQTableAnnotation&)> edit;
        double left;  // where the bounds start afterwards
        // Rises to 1 just for a marked column put before the first; a mark given at an inner place
        // has no effect.
        int64_t sidebar;
        int copiedFrom;  // the column whose backgrounds the new one took, -1 for the marked colour
        int added;
    };
    // "Behind c" puts the new column at c + 1 with the backgrounds of c; "before c" puts it at c
    // with those of c - 1. Before the first there is nothing to the left, so the old first column
    // is copied unless a mark is given. There the table grows to the left, from 100 to 50; the
    // other insertions extend it to the right.
    const Case cases[] = {
        {"behind the first", [](ZQTableAnnotation& t) { t.insertColumnAtIndexBehind(0); }, 100, 0, 0, 1},
        {"behind an inner", [](ZQTableAnnotation& t) { t.insertColumnAtIndexBehind(2); }, 100, 0, 2, 3},
        {"behind the last", [](ZQTableAnnotation& t) { t.insertColumnAtIndexBehind(3); }, 100, 0, 3, 4},
        {"before an inner, marked", [](ZQTableAnnotation& t) { t.insertColumnAtIndexBefore(2, 1); }, 100, 0, 1, 2},
        {"before the first", [](ZQTableAnnotation& t) { t.insertColumnAtIndexBefore(0, 0); }, 50, 0, 0, 0},
        {"before the first, marked", [](ZQTableAnnotation& t) { t.insertColumnAtIndexBefore(0, 1); }, 50, 1, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto table = grid(document);
        // Backgrounds are copied but text is not: behind column 3 the new cell takes the
        // background of (1, 3) and must still be empty.
        table->setCellString("kept", 1, 3);
        k.edit(*table);
        EXPECT_EQ(table->columnNumber(), 5);
        expectLengths(columnWidths(*table), {50, 50, 50, 50, 50}, "widths");
        expectLengths(rowHeights(*table), {25, 25, 25, 25}, "heights");
        expectNormalised(*table);
        // The closing refresh puts half the line width around the strokes.
        EXPECT_NEAR(table->bounds().x(), k.left - 0.4, 1e-3);
        EXPECT_NEAR(table->bounds().width(), 250.8, 1e-3);
        EXPECT_EQ(table->sidebarCount(), k.sidebar);
        for (int r = 0; r < 4; ++r) {
            const auto cell = table->getCellDataWithRow(r, k.added);
            EXPECT_TRUE(cell->string.isEmpty());
            EXPECT_EQ(cell->textAlignment, 2);
            const QColor expected = k.copiedFrom < 0 ? QColor::fromRgbF(159 / 255.0, 198 / 255.0, 221 / 255.0, 1)
                                                     : QColor(10 * r, 10 * k.copiedFrom, 0);
            ASSERT_TRUE(cell->backgroundColor);
            EXPECT_EQ(cell->backgroundColor->rgb(), expected.rgb()) << "row " << r;
        }
        tabletest::expectModelMatchesFile(*table);
    }
}

TEST(TableEditing, ColumnRemovals)
{
    auto document = annotest::documentWithPage();
    for (int64_t c : {0, 2, 3}) {
        SCOPED_TRACE(c);
        auto table = grid(document);
        table->setVerticalLineJoinStyle(0, 1);
        table->removeColumnAtIndex(c);
        EXPECT_EQ(table->columnNumber(), 3);
        expectLengths(columnWidths(*table), {50, 50, 50}, "widths");
        expectNormalised(*table);
        // Without column 0 the table starts where column 1 did, at 150; in the other cases its
        // left border stays.
        EXPECT_NEAR(table->bounds().x(), (c == 0 ? 150 : 100) - 0.4, 1e-3);
        // The cells of the removed column went.
        for (int64_t k = 0; k < 3; ++k) {
            // Columns left of the removed one keep their index, the others drop by one: with c =
            // 2, index 2 now shows what was column 3.
            const int64_t was = k < c ? k : k + 1;
            EXPECT_EQ(table->getCellDataWithRow(2, k)->backgroundColor->rgb(), QColor(20, 10 * int(was), 0).rgb());
        }
        // The side-bar mark goes with the first line only when that line goes.
        EXPECT_EQ(table->sidebarCount(), c == 0 ? 0 : 1);
        tabletest::expectModelMatchesFile(*table);
    }
    // One column is never removed, and nothing is refreshed.
    auto single = makeTable(document, QRectF(0, 0, 50, 100), 4, 1);
    const QString contents = single->contents();
    const auto strokes = single->bezierPaths();
    single->removeColumnAtIndex(0);
    EXPECT_EQ(single->columnNumber(), 1);
    EXPECT_EQ(single->contents(), contents);
    EXPECT_EQ(single->bezierPaths(), strokes);
}

TEST(TableEditing, RowInsertions)
{
    auto document = annotest::documentWithPage();
    struct Case {
        const char* what;
        std::function<void(ZQTableAnnotation&)> edit;
        double bottom;  // where the bounds start afterwards
        int64_t header, footer;
        int copiedFrom, added;
    };
    // A row behind another lies below it, so the table grows downwards and its lower edge drops
    // from 100 to 75, also for a row before an inner one. Before the first it grows at the top and
    // the lower edge stays. The second argument marks a footer (2) or a header (1), and a marked
    // row takes the fixed colour instead of a copied background.
    const Case cases[] = {
        {"behind the first", [](ZQTableAnnotation& t) { t.insertRowAtIndexBehind(0, 0); }, 75, 0, 0, 0, 1},
        {"behind an inner", [](ZQTableAnnotation& t) { t.insertRowAtIndexBehind(1, 0); }, 75, 0, 0, 1, 2},
        {"behind the last, footer", [](ZQTableAnnotation& t) { t.insertRowAtIndexBehind(3, 2); }, 75, 0, 1, -1, 4},
        {"before an inner", [](ZQTableAnnotation& t) { t.insertRowAtIndexBefore(2, 0); }, 75, 0, 0, 1, 2},
        {"before the first", [](ZQTableAnnotation& t) { t.insertRowAtIndexBefore(0, 0); }, 100, 0, 0, 0, 0},
        {"before the first, header", [](ZQTableAnnotation& t) { t.insertRowAtIndexBefore(0, 1); }, 100, 1, 0, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto table = grid(document);
        k.edit(*table);
        EXPECT_EQ(table->rowNumber(), 5);
        expectLengths(rowHeights(*table), {25, 25, 25, 25, 25}, "heights");
        expectLengths(columnWidths(*table), {50, 50, 50, 50}, "widths");
        expectNormalised(*table);
        EXPECT_NEAR(table->bounds().y(), k.bottom - 0.4, 1e-3);
        EXPECT_NEAR(table->bounds().height(), 125.8, 1e-3);
        EXPECT_EQ(table->headerCount(), k.header);
        EXPECT_EQ(table->footerCount(), k.footer);
        for (int c = 0; c < 4; ++c) {
            const auto cell = table->getCellDataWithRow(k.added, c);
            const QColor expected = k.copiedFrom < 0 ? QColor::fromRgbF(159 / 255.0, 198 / 255.0, 221 / 255.0, 1)
                                                     : QColor(10 * k.copiedFrom, 10 * c, 0);
            ASSERT_TRUE(cell->backgroundColor);
            EXPECT_EQ(cell->backgroundColor->rgb(), expected.rgb()) << "column " << c;
        }
        tabletest::expectModelMatchesFile(*table);
    }
}

TEST(TableEditing, RowRemovals)
{
    auto document = annotest::documentWithPage();
    struct Case {
        const char* what;
        // The two ways of removing differ for the first row. By its index the table loses its top
        // line and the lower edge stays at 100; by its bottom line the top stays, the rows below
        // move up and the lower edge rises to 125.
        bool byBottomLine;
        int64_t row;
        double bottom;
    };
    const Case cases[] = {
        {"the first", false, 0, 100}, {"an inner", false, 2, 125}, {"the last", false, 3, 125},
        {"the first by its bottom line", true, 0, 125}, {"an inner by its bottom line", true, 1, 125},
        {"the last by its bottom line", true, 3, 125},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto table = grid(document);
        // Marks on the lines above and below row 1.
        table->setCrossLineJoinStyle(3, 1);
        table->setCrossLineJoinStyle(2, 2);
        if (k.byBottomLine)
            table->removeRowAtIndexBehindLine(k.row);
        else
            table->removeRowAtIndex(k.row);
        EXPECT_EQ(table->rowNumber(), 3);
        expectLengths(rowHeights(*table), {25, 25, 25}, "heights");
        expectNormalised(*table);
        EXPECT_NEAR(table->bounds().y(), k.bottom - 0.4, 1e-3);
        for (int64_t r = 0; r < 3; ++r) {
            const int64_t was = r < k.row ? r : r + 1;
            EXPECT_EQ(table->getCellDataWithRow(r, 1)->backgroundColor->rgb(), QColor(10 * int(was), 10, 0).rgb());
        }
        tabletest::expectModelMatchesFile(*table);
    }
    // By its bottom line an inner row keeps the marks of the line above it.
    auto table = grid(document);
    table->setCrossLineJoinStyle(3, 1);
    table->removeRowAtIndexBehindLine(1);
    EXPECT_EQ(table->getCrossLines()[2].lineJoinStyle, 1);
    // One row is never removed.
    auto single = makeTable(document, QRectF(0, 0, 200, 25), 1, 4);
    const QString contents = single->contents();
    // Both ways of removing are tried, since each has to refuse the last row.
    single->removeRowAtIndex(0);
    single->removeRowAtIndexBehindLine(0);
    EXPECT_EQ(single->rowNumber(), 1);
    EXPECT_EQ(single->contents(), contents);
}

TEST(TableEditing, IndexesOutsideTheGridOnlyRefresh)
{
    auto document = annotest::documentWithPage();
    const std::function<void(ZQTableAnnotation&, int64_t)> edits[] = {
        [](ZQTableAnnotation& t, int64_t i) { t.insertColumnAtIndexBehind(i); },
        [](ZQTableAnnotation& t, int64_t i) { t.insertColumnAtIndexBefore(i, 1); },
        [](ZQTableAnnotation& t, int64_t i) { t.removeColumnAtIndex(i); },
        [](ZQTableAnnotation& t, int64_t i) { t.insertRowAtIndexBehind(i, 2); },
        [](ZQTableAnnotation& t, int64_t i) { t.insertRowAtIndexBefore(i, 1); },
        [](ZQTableAnnotation& t, int64_t i) { t.removeRowAtIndex(i); },
        [](ZQTableAnnotation& t, int64_t i) { t.removeRowAtIndexBehindLine(i); },
    };
    for (const auto& edit : edits)
        for (int64_t index : {int64_t(-1), int64_t(4), int64_t(1) << 40}) {
            auto table = grid(document);
            table->setCellString("typed", 0, 0);
            edit(*table, index);
            EXPECT_EQ(table->rowNumber(), 4);
            EXPECT_EQ(table->columnNumber(), 4);
            // The refresh stores the strokes and the cells all the same.
            EXPECT_TRUE(table->paths());
            EXPECT_TRUE(table->contents().contains("typed"));
        }
}

TEST(TableEditing, LineDrags)
{
    auto document = annotest::documentWithPage();
    struct Case {
        const char* what;
        QPointF from;  // in the table's coordinates
        // A positive y moves the line up the page.
        QPointF by;
        std::vector<double> widths, heights;
    };
    // A drag that leaves too little is refused as a whole, not cut short. A column must stay wider
    // than 10: 50 - 40 = 10 is refused, 50 - 39 = 11 is taken. For rows, leaving 9 is refused,
    // while the top line may leave exactly 10. An inner column border shifts width between its
    // neighbours (50 and 50 become 70 and 30), whereas an inner row line changes the height of the
    // row above it alone.
    const Case cases[] = {
        {"an inner column border right", {100, 50}, {20, 0}, {50, 70, 30, 50}, {25, 25, 25, 25}},
        {"an inner column border to 10 from its neighbour", {100, 50}, {40, 0}, {50, 50, 50, 50}, {25, 25, 25, 25}},
        {"an inner column border left to 11", {100, 50}, {-39, 0}, {50, 11, 89, 50}, {25, 25, 25, 25}},
        {"the left border to 10 from line 1", {0, 50}, {40, 0}, {50, 50, 50, 50}, {25, 25, 25, 25}},
        {"the left border left", {0, 50}, {-30, 0}, {80, 50, 50, 50}, {25, 25, 25, 25}},
        {"the right border to 10 from its neighbour", {200, 50}, {-40, 0}, {50, 50, 50, 50}, {25, 25, 25, 25}},
        {"the right border right", {200, 50}, {30, 0}, {50, 50, 50, 80}, {25, 25, 25, 25}},
        {"an inner row line up to leave 9", {30, 50}, {0, 16}, {50, 50, 50, 50}, {25, 25, 25, 25}},
        {"an inner row line down by 20", {30, 50}, {0, -20}, {50, 50, 50, 50}, {25, 45, 25, 25}},
        {"the top line down to leave 10", {30, 100}, {0, -15}, {50, 50, 50, 50}, {10, 25, 25, 25}},
        {"the top line down to leave 9", {30, 100}, {0, -16}, {50, 50, 50, 50}, {25, 25, 25, 25}},
        {"the bottom line up to leave 9", {30, 0}, {0, 16}, {50, 50, 50, 50}, {25, 25, 25, 25}},
        {"in a cell, no line", {30, 40}, {0, -20}, {50, 50, 50, 50}, {25, 25, 25, 25}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto table = makeTable(document, QRectF(100, 100, 200, 100));
        const QPointF p = onPage(*table, k.from);
        table->moveLineFromPoint(p, p + k.by);
        expectLengths(columnWidths(*table), k.widths, "widths");
        expectLengths(rowHeights(*table), k.heights, "heights");
    }
    // Rows below a moved line keep their heights, and the table's bottom moves with it.
    auto table = makeTable(document, QRectF(100, 100, 200, 100));
    // The line at 50 goes to 30 and the two below it follow by the same 20: 25 becomes 5, and 0
    // becomes -20. The grid then starts below the table's origin until it is normalised.
    table->moveLineFromPoint(onPage(*table, {30, 50}), onPage(*table, {30, 30}));
    expectLengths(ys(*table), {-20, 5, 30, 75, 100}, "lines");
    table->afreshDrawLine();
    // The strokes have not been refreshed here, so the first lines lie at 0 and not at half the
    // line width.
    expectNormalised(*table, false);
    EXPECT_NEAR(table->bounds().y(), 80, 1e-3);
    EXPECT_NEAR(table->bounds().height(), 120, 1e-3);
}

TEST(TableEditing, RowsAreNeverLowerThanTheirText)
{
    auto document = annotest::documentWithPage();
    auto table = makeTable(document, QRectF(100, 100, 200, 100));
    const QString text = "one two three four five six seven eight nine ten eleven twelve";
    table->setCellString(text, 1, 1);
    const double tall = ZQTableAnnotation::measuredTextHeight(text, table->getCellDataWithRow(1, 1)->font, 50);
    // The text must need more than the row's 25, or the drag refused below would prove nothing.
    ASSERT_GT(tall, 25);
    // The line below row 1 cannot be dragged up into its text...
    table->moveLineFromPoint(onPage(*table, {30, 50}), onPage(*table, {30, 52}));
    EXPECT_NEAR(rowHeights(*table)[1], 25, 1e-3);
    // ...but the top line may take the top row to 10 whatever its text.
    table->setCellString(text, 0, 0);
    table->moveLineFromPoint(onPage(*table, {30, 100}), onPage(*table, {30, 85}));
    EXPECT_NEAR(rowHeights(*table)[0], 10, 1e-3);

    // A row fit takes the height of the tallest text.
    table->adaptiveCellHeightWithRow(1);
    EXPECT_NEAR(rowHeights(*table)[1], tall, 1e-3);
    const double oneLine = ZQTableAnnotation::measuredTextHeight("x", table->getCellDataWithRow(2, 0)->font, 50);
    // Under 10 the fit would leave the row as it is, which is the case tried with row 3 further
    // down.
    ASSERT_GE(oneLine, 10);
    for (int c = 0; c < 4; ++c)
        table->setCellString("x", 2, c);
    table->adaptiveCellHeightWithRow(2);
    EXPECT_NEAR(rowHeights(*table)[2], oneLine, 1e-3);
    // A row whose texts are all lower than 10 keeps its height.
    QFont small = table->getCellDataWithRow(3, 0)->font;
    small.setPointSizeF(1);
    for (int c = 0; c < 4; ++c) {
        table->getCellDataWithRow(3, c)->font = small;
        table->setCellString("x", 3, c);
    }
    table->adaptiveCellHeightWithRow(3);
    EXPECT_NEAR(rowHeights(*table)[3], 25, 1e-3);
    EXPECT_EQ(table->oldRowHeights().size(), 4u);
}

TEST(TableEditing, ColumnResizeRefitsRows)
{
    auto document = annotest::documentWithPage();
    auto table = makeTable(document, QRectF(100, 100, 200, 100));
    table->setCellString("wrapping words here", 1, 1);
    table->setCellString("x", 1, 0);
    // Recorded while the rows are still 25 high, as these heights serve as the lower limit for
    // rows with an empty cell when they are refitted.
    table->setOldRowHeights();
    const auto font = table->getCellDataWithRow(1, 1)->font;
    // Narrowing column 1 wraps its text: its row grows to fit.
    table->moveLineFromPoint(onPage(*table, {100, 50}), onPage(*table, {70, 50}));
    const double wrapped = ZQTableAnnotation::measuredTextHeight("wrapping words here", font, 20);
    EXPECT_NEAR(rowHeights(*table)[1], std::max(25.0, wrapped), 1e-3);
    // Rows without text keep the heights they had.
    EXPECT_NEAR(rowHeights(*table)[0], 25, 1e-3);
    EXPECT_NEAR(rowHeights(*table)[3], 25, 1e-3);
    // Widening it again shrinks the row back, down to its tallest text; a row with an empty
    // cell never gets lower than its recorded height.
    const auto& lines = table->getVerticalLines();
    const double x = lines[2].bounds().x();
    // A grown row carries the line's lower end down with it, so the line is grabbed 5 above
    // wherever that end is now. Going 60 to the right takes it from 70 to 130: column 1 becomes 80
    // wide and column 2 keeps 20.
    table->moveLineFromPoint(onPage(*table, {x, lines[2].bounds().y() + 5}), onPage(*table, {x + 60, 5}));
    const double widened = table->getCellBoundsWithRow(1, 1).width();
    ASSERT_GT(widened, 70);
    const double refitted = ZQTableAnnotation::measuredTextHeight("wrapping words here", font, widened);
    ASSERT_LT(refitted, wrapped) << "fewer lines in the wider column";
    // Cells (1, 2) and (1, 3) are empty, so the recorded height holds even where the text would
    // need less.
    EXPECT_NEAR(rowHeights(*table)[1], std::max(refitted, double(table->oldRowHeights()[1])), 1e-3);
}

TEST(TableEditing, NormalisingMovesTheGridToTheOrigin)
{
    auto document = annotest::documentWithPage();
    auto table = makeTable(document, QRectF(100, 100, 200, 100));
    // The left line goes out by 30 and the bottom line down by 20, so the grid starts at (-30,
    // -20) and measures 230 by 120. Normalising moves that offset into the bounds: 100 - 30 is 70
    // and 100 - 20 is 80.
    table->moveVerticalLineOfIndex(0, -30);
    table->moveCrossLineOfIndex(0, -20);
    EXPECT_NEAR(xs(*table).front(), -30, 1e-3);
    // Called for its side effect: it makes (1, 1) the current cell, whose marked rectangle has to
    // shift along with the grid.
    table->isInCellWithPoint(onPage(*table, {75, 60}));
    table->afreshDrawLine();
    expectNormalised(*table, false);
    EXPECT_NEAR(table->bounds().x(), 70, 1e-3);
    EXPECT_NEAR(table->bounds().y(), 80, 1e-3);
    EXPECT_NEAR(table->bounds().width(), 230, 1e-3);
    EXPECT_NEAR(table->bounds().height(), 120, 1e-3);
    // The highlighted cell follows.
    EXPECT_EQ(table->drawRect(), table->getCellBoundsWithRow(table->currentCell().row, table->currentCell().column));
}

// Undo and redo put "paths", "bounds" and "contents" back: the table reads its lines and cells
// from them again, so model and file never part.
TEST(TableEditing, UndoAndRedoKeepModelAndFileTogether)
{
    pageviewtest::ShownView shown(annotest::documentWithPage(612, 792));
    auto& view = shown.view;
    auto table = view.addTableAnnotation(QRectF(100, 300, 200, 100), shown.page());
    ASSERT_TRUE(table);
    pageviewtest::drain();
    // Clearing the stack once the table has been added keeps a later undo from taking the table
    // itself away.
    view.undoManager().removeAllActions();
    table->setCellString("a", 0, 0);
    // The text has to be in the contents before the first edit, because undo reads the cells back
    // from there.
    table->writeFormDataToContents();
    pageviewtest::drain();

    // The edits run one after the other on the same table: a row and a column come in, one of each
    // goes, and a border is dragged. Each starts from the state that redoing the one before has
    // left.
    const std::function<void(ZQTableAnnotation&)> edits[] = {
        [](ZQTableAnnotation& t) { t.insertRowAtIndexBehind(3, 2); },
        [](ZQTableAnnotation& t) { t.insertColumnAtIndexBefore(0, 1); },
        [](ZQTableAnnotation& t) { t.removeRowAtIndex(0); },
        [](ZQTableAnnotation& t) { t.removeColumnAtIndex(2); },
        [](ZQTableAnnotation& t) {
            const QPointF at = t.bounds().topLeft();
            const QRectF line = t.getVerticalLines()[1].bounds();
            t.moveLineFromPoint(at + QPointF(line.x(), line.y() + 5), at + QPointF(line.x() + 20, line.y() + 5));
            // Inserting and removing end with a refresh of their own. A drag does not, so this
            // edit normalises the grid and refreshes the strokes itself.
            t.afreshDrawLine();
            t.refreshDocumentStrokes();
        },
    };
    // Reads the table's present size on each call, so a row or column that undo failed to take
    // away would lengthen the list.
    const auto texts = [&] {
        QStringList all;
        for (int64_t r = 0; r < table->rowNumber(); ++r)
            for (int64_t c = 0; c < table->columnNumber(); ++c)
                all << table->getCellStringWithRow(r, c);
        return all;
    };
    for (const auto& edit : edits) {
        const auto heights = rowHeights(*table), widths = columnWidths(*table);
        const QStringList cells = texts();
        const QRectF bounds = table->bounds();
        edit(*table);
        pageviewtest::drain();
        tabletest::expectModelMatchesFile(*table);
        // Redo is held against these lengths, undo against those taken before the edit.
        const auto editedHeights = rowHeights(*table), editedWidths = columnWidths(*table);
        ASSERT_TRUE(view.undoManager().canUndo());
        view.undoManager().undo();
        pageviewtest::drain();

        tabletest::expectModelMatchesFile(*table);
        expectLengths(rowHeights(*table), heights, "heights after undo");
        expectLengths(columnWidths(*table), widths, "widths after undo");
        EXPECT_NEAR(table->bounds().x(), bounds.x(), 1e-2);
        EXPECT_NEAR(table->bounds().y(), bounds.y(), 1e-2);
        EXPECT_EQ(texts(), cells);
        ASSERT_TRUE(view.undoManager().canRedo());
        view.undoManager().redo();
        pageviewtest::drain();
        tabletest::expectModelMatchesFile(*table);
        expectLengths(rowHeights(*table), editedHeights, "heights after redo");
        expectLengths(columnWidths(*table), editedWidths, "widths after redo");
    }
}
