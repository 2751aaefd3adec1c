// The page view's table gestures and the table-cell menu, with synthetic events on laid-out pages:
// upright at the origin, with a crop box away from it, and turned a quarter.
#include "PageViewTestSupport.h"
#include "TableTestSupport.h"

#include "support/FixtureFolder.h"

#include <QMenu>
#include <QTextEdit>

#include <gtest/gtest.h>

using pageviewtest::drain;
using pageviewtest::PagePointer;
using tabletest::columnWidths;
using tabletest::rowHeights;

namespace {

// Each kind shows 400 by 550 points of page, so one set of expected numbers, counted from the page
// box's corner, serves all three. What differs is the mapping from window to page that the
// gestures go through.
enum class PageKind { Upright, Cropped, Turned };
const PageKind kKinds[] = {PageKind::Upright, PageKind::Cropped, PageKind::Turned};

// The objects are numbered by their place in the list: catalog 1, page tree 2, page 3. The
// references 2 0 R and 3 0 R count on that order. The page has no contents, so nothing but the
// table is on it.
std::shared_ptr<TPDFDocument> pageWithBoxes(PageKind kind)
{
    // The crop box keeps the visible size: 500 - 100 = 400 wide and 700 - 150 = 550 high, with its
    // corner at (100, 150).
    const std::string page =
        kind == PageKind::Cropped  ? "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 700] /CropBox [100 150 500 700] >>"
        : kind == PageKind::Turned ? "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 550] /Rotate 90 >>"
                                   : "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 550] >>";
    return TPDFDocument::createWithData(QByteArray::fromStdString(orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        page,
    })));
}

// A page view with a table of 4 × 4 cells of 50 × 25 whose bottom-left corner is `at` from the
// page box's corner; beeps are counted.
struct Tables {
    // Declared before `pointer`, whose initialiser uses the view and the page: members are
    // initialised in the order of declaration.
    pageviewtest::ShownView shown;
    PagePointer pointer{shown.view, shown.page()};
    std::shared_ptr<ZQTableAnnotation> table;
    int beeps = 0;
    QPointF box;

    // With the default `at` the table covers 100 to 300 across and 200 to 300 up from the page
    // box's corner.
    explicit Tables(PageKind kind = PageKind::Upright, QPointF at = {100, 200}) : shown(pageWithBoxes(kind))
    {
        // The beeper holds `this`, so a Tables must stay where it was built and not be copied.
        shown.view.setBeeper([this] { ++beeps; });
        // topLeft() of a QRectF is the corner with the least x and y. Page space has y growing
        // upwards, so here it is the bottom-left corner, and bottom() is the upper edge throughout
        // these tests.
        box = shown.page()->boundsForBox(shown.view.displayBox()).topLeft();
        table = shown.view.addTableAnnotation(QRectF(box + at, QSizeF(200, 100)), shown.page());
        drain();
        // Dropping the step that added the table lets a later undo() in a test take back the
        // gesture under test, not the table itself.
        shown.view.undoManager().removeAllActions();
    }
    QRectF bounds() const { return table->bounds(); }
    // Codes other than 9, 12 and 3 fall through to the size grip; the tests pass 6 for it. The
    // point comes from the table's present shape, so ask again after a change.
    QPointF grip(int64_t code) const
    {
        const char* name = code == 9 ? "table_ic_move" : code == 12 ? "table_ic_add_lie" : code == 3 ? "table_ic_add_hang" : "table_ic_size";
        return table->iconRect(name).center();
    }
    void click(const QPointF& at)
    {
        pointer.press(at);
        pointer.release(at);
        drain();
    }
    // Both points are worked out before the press. A `to` written as grip(9) plus an offset is
    // therefore measured from where the grip was before the drag.
    void drag(const QPointF& from, const QPointF& to)
    {
        pointer.drag(from, to);
        drain();
    }
};

}  // namespace

TEST(PageTables, ANewTable)
{
    Tables t;
    EXPECT_EQ(t.table->rowNumber(), 4);
    EXPECT_EQ(t.table->columnNumber(), 4);
    EXPECT_EQ(t.table->color()->rgb(), QColor(169, 192, 213).rgb());
    EXPECT_EQ(t.shown.view.activeAnnotation(), t.table);
    EXPECT_EQ(t.table->currentCell(), (ZQCell{0, 0})) << "the top-left cell is highlighted";
    EXPECT_EQ(t.table->drawRect(), t.table->getCellBoundsWithRow(0, 0));
    tabletest::expectModelMatchesFile(*t.table);
}

TEST(PageTables, ClicksOnTheAddGrips)
{
    for (PageKind kind : kKinds) {
        SCOPED_TRACE(int(kind));
        Tables t(kind);
        t.click(t.grip(3));
        EXPECT_EQ(t.table->rowNumber(), 5);
        // The grip is asked for after the new row has gone in, as the table has grown since the
        // first click.
        t.click(t.grip(12));
        EXPECT_EQ(t.table->columnNumber(), 5);
        EXPECT_EQ(t.beeps, 0);
        tabletest::expectModelMatchesFile(*t.table);
        // The click is one undo step.
        ASSERT_TRUE(t.shown.view.undoManager().undo());
        drain();
        // Only the last click is undone: the column goes, the row from the click before it stays.
        EXPECT_EQ(t.table->columnNumber(), 4);
        EXPECT_EQ(t.table->rowNumber(), 5);
    }
    // No room: 20 above the page box's bottom with a bottom row 10 high beeps (20 - 10 is not more
    // than 16), and so does a column that would come closer than 16 to the page box's right edge.
    for (PageKind kind : kKinds) {
        SCOPED_TRACE(int(kind));
        // The table now covers 180 to 380 across and 5 to 105 up from the page box's corner.
        Tables t(kind, QPointF(180, 5));
        // Raising the bottom line by 15 puts the table's lower edge at 5 + 15 = 20 and leaves the
        // last row 25 - 15 = 10 high.
        t.table->moveCrossLineOfIndex(0, 15);
        t.table->afreshDrawLine();
        t.table->refreshDocumentStrokes();
        // The set-up is asserted first, so that the beeps below come from the room left and not
        // from a table that lies elsewhere.
        ASSERT_NEAR(t.bounds().y(), t.box.y() + 20, 0.5);
        ASSERT_NEAR(rowHeights(*t.table).back(), 10, 1e-3);
        t.click(t.grip(3));
        EXPECT_EQ(t.table->rowNumber(), 4);
        EXPECT_EQ(t.beeps, 1);
        // A fifth column of 50 would end at 380 + 50 = 430, beyond the page box's 400 even without
        // the 16 to spare.
        t.click(t.grip(12));
        EXPECT_EQ(t.table->columnNumber(), 4);
        EXPECT_EQ(t.beeps, 2);
    }
}

TEST(PageTables, DraggingTheAddGrips)
{
    Tables t;
    const QPointF start = t.grip(3);
    t.pointer.press(start);
    t.pointer.moveTo(start, start - QPointF(0, 25));
    // The pointer may reach the end in several moves, so the count has only a lower bound here.
    // `rows` takes the real one for the next check.
    EXPECT_GE(t.table->rowNumber(), 5) << "25 below the table adds a row";
    EXPECT_TRUE(t.shown.view.tableTextFieldText().startsWith("Column:4 Row:"));
    t.pointer.release(start - QPointF(0, 25));
    drain();
    EXPECT_TRUE(t.shown.view.tableTextFieldText().isEmpty());
    const int64_t rows = t.table->rowNumber();
    // Up into the table by more than the last row's height: one row per step goes.
    const QPointF again = t.grip(3);
    t.pointer.press(again);
    // One single move event, where moveTo() might send several. 60 is more than two rows of 25,
    // yet only one row may go for one event.
    t.pointer.send(QEvent::MouseMove, t.pointer.at(again + QPointF(0, 60)), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(t.table->rowNumber(), rows - 1);
    t.pointer.release(again + QPointF(0, 60));
    drain();
    tabletest::expectModelMatchesFile(*t.table);

    const QPointF right = t.grip(12);
    t.pointer.press(right);
    t.pointer.send(QEvent::MouseMove, t.pointer.at(right + QPointF(30, 0)), Qt::LeftButton, Qt::NoModifier);
    // The right edge was at 300. The fifth column takes it to 350, which still leaves more than 16
    // before the page's 400.
    EXPECT_EQ(t.table->columnNumber(), 5);
    t.pointer.send(QEvent::MouseMove, t.pointer.at(right + QPointF(80, 0)), Qt::LeftButton, Qt::NoModifier);
    // 100 + 250 + 50 + 16 is more than the page's 400: no sixth column.
    EXPECT_EQ(t.table->columnNumber(), 5);
    EXPECT_EQ(t.beeps, 1);
    t.pointer.release(right + QPointF(30, 0));
    drain();
    // The whole drag is one undo step.
    ASSERT_TRUE(t.shown.view.undoManager().undo());
    drain();
    EXPECT_EQ(t.table->columnNumber(), 4);
}

TEST(PageTables, MovingStopsSixteenFromThePageBox)
{
    for (PageKind kind : kKinds) {
        SCOPED_TRACE(int(kind));
        Tables t(kind);
        const QRectF before = t.bounds();
        // 500 is further than the table can go either way, so both axes hit the limit in one drag.
        t.drag(t.grip(9), t.grip(9) - QPointF(500, 500));
        EXPECT_NEAR(t.bounds().x(), t.box.x() + 16, 1e-3);
        EXPECT_NEAR(t.bounds().y(), t.box.y() + 16, 1e-3);
        // An unchanged width shows that the table was stopped, not squeezed against the margin.
        EXPECT_NEAR(t.bounds().width(), before.width(), 1e-3);
        const QRectF R = t.shown.page()->boundsForBox(t.shown.view.displayBox());
        t.drag(t.grip(9), t.grip(9) + QPointF(900, 900));
        // On the upright page the right edge stops at 400 - 16 = 384 and the upper edge at 550 -
        // 16 = 534.
        EXPECT_NEAR(t.bounds().right(), R.right() - 16, 1e-3);
        EXPECT_NEAR(t.bounds().bottom(), R.bottom() - 16, 1e-3);
        tabletest::expectModelMatchesFile(*t.table);
    }
}

TEST(PageTables, ResizingKeepsTheTopAndEightByEight)
{
    Tables t;
    const double top = t.bounds().bottom();
    // Pressed beside the corner, not on the lines that meet there.
    const QPointF size = t.grip(6) + QPointF(4, -4);
    t.drag(size, size + QPointF(40, -20));
    // Dragging the lower right corner leaves the upper edge, the greatest y, where it was. 40 to
    // the right widens the table and 20 down makes it higher.
    EXPECT_NEAR(t.bounds().bottom(), top, 0.5);
    EXPECT_NEAR(t.bounds().width(), 240.8, 0.5);
    EXPECT_NEAR(t.bounds().height(), 120.8, 0.5);
    tabletest::expectModelMatchesFile(*t.table);
    // The end lies far beyond the opposite corner, which would turn the table inside out if the
    // size had no lower limit.
    t.drag(t.grip(6) + QPointF(4, -4), t.grip(6) + QPointF(-1000, 1000));
    EXPECT_NEAR(t.bounds().bottom(), top, 0.5);
    EXPECT_GE(t.bounds().width(), 8);
    EXPECT_GE(t.bounds().height(), 8);
}

TEST(PageTables, DraggingAGridLine)
{
    Tables t;
    // The lines' bounds are relative to the table's own corner, so that corner is added to get a
    // point on the page.
    const QPointF line = t.bounds().topLeft() + QPointF(t.table->getVerticalLines()[1].bounds().x(), 50);
    t.drag(line, line + QPointF(20, 0));
    const auto widths = columnWidths(*t.table);
    // The two columns beside the line share the change: 50 + 20 = 70 and 50 - 20 = 30, so their
    // sum stays 100.
    EXPECT_NEAR(widths[0], 70, 1e-2);
    EXPECT_NEAR(widths[1], 30, 1e-2);
    tabletest::expectModelMatchesFile(*t.table);
    ASSERT_TRUE(t.shown.view.undoManager().undo());
    drain();
    EXPECT_NEAR(columnWidths(*t.table)[0], 50, 1e-2);
}

TEST(PageTables, DoubleClickEditsACell)
{
    Tables t;
    const QPointF cell = t.table->getCellBoundsWithRow(1, 2).translated(t.bounds().topLeft()).center();
    // Qt delivers a double click as press, release, double click, release. The double-click event
    // stands in the place of the second press.
    t.pointer.send(QEvent::MouseButtonPress, t.pointer.at(cell), Qt::LeftButton, Qt::NoModifier);
    t.pointer.send(QEvent::MouseButtonRelease, t.pointer.at(cell), Qt::NoButton, Qt::NoModifier);
    t.pointer.send(QEvent::MouseButtonDblClick, t.pointer.at(cell), Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(t.shown.view.hasGesture()) << "no drag runs";
    t.pointer.send(QEvent::MouseButtonRelease, t.pointer.at(cell), Qt::NoButton, Qt::NoModifier);
    ASSERT_TRUE(t.table->isEditing());
    EXPECT_EQ(t.table->currentCell(), (ZQCell{1, 2}));
    QTest::keyClicks(t.table->textView(), "hello");
    // The cell's string follows each key; the edit doesn't have to be completed first.
    EXPECT_EQ(t.table->getCellStringWithRow(1, 2), "hello");
    // The edit is closed here so that isEditing() below tells about the double click on the grip
    // alone.
    t.table->completeEditCellText();
    // A double click on a grip, outside every cell, is a click.
    t.pointer.send(QEvent::MouseButtonDblClick, t.pointer.at(t.grip(3)), Qt::LeftButton, Qt::NoModifier);
    t.pointer.send(QEvent::MouseButtonRelease, t.pointer.at(t.grip(3)), Qt::NoButton, Qt::NoModifier);
    drain();
    EXPECT_FALSE(t.table->isEditing());
    EXPECT_EQ(t.table->rowNumber(), 5);
}

TEST(PageTables, TheCellMenu)
{
    Tables t;
    auto& view = t.shown.view;
    // Turns a menu into strings to compare: a separator becomes "-" and a disabled item gets "
    // (off)" after its text.
    const auto titles = [](QMenu& menu) {
        QStringList out;
        for (QAction* a : menu.actions())
            out << (a->isSeparator() ? "-" : a->text() + (a->isEnabled() ? "" : " (off)"));
        return out;
    };
    const QPointF inCell = t.table->getCellBoundsWithRow(1, 1).translated(t.bounds().topLeft()).center();
    QMenu menu;
    // An item already in the menu: the expected list has it last, so the table's items must go in
    // ahead of it.
    menu.addAction("Other");
    // Called for its effect, not its answer: it makes the cell under the point the current one.
    t.table->isInCellWithPoint(inCell);
    view.tableMenu(&menu, t.table, inCell);
    EXPECT_EQ(titles(menu), (QStringList{"Edit", "-", "Add Row Above", "Add Row Below", "-", "Add Column Before",
                                         "Add Column After", "-", "Delete Row", "Delete Column", "Delete Table", "Cut",
                                         "Copy", "Paste (off)", "Paste and Match Style (off)", "Delete Cell Contents",
                                         "Clear All", "Other"}));
    QMenu none;
    t.table->setCurrentCell(ZQCell());
    // The point is still inside a cell, but no cell is current. The menu goes by the current cell,
    // and offers the commands for the whole annotation.
    view.tableMenu(&none, t.table, inCell);
    EXPECT_EQ(titles(none), (QStringList{"Cut", "Copy", "Paste", "Delete"}));

    // More than four header rows above the current row: no row above.
    for (int64_t i = 0; i <= t.table->rowNumber(); ++i)
        t.table->setCrossLineJoinStyle(i, 1);
    // Four rows have five cross lines, 0 to 4, hence the <= in the loop above. This insert makes
    // it five rows.
    t.table->insertRowAtIndexBefore(0, 1);
    t.table->isInCellWithPoint(t.table->getCellBoundsWithRow(1, 1).translated(t.bounds().topLeft()).center());
    QMenu headers;
    view.tableMenu(&headers, t.table, inCell);
    EXPECT_TRUE(titles(headers).contains("Add Row Above (off)"));
}

TEST(PageTables, CellCommands)
{
    Tables t;
    auto& view = t.shown.view;
    QAction item;
    // Makes the cell current and stores its centre in the action, which the view's commands
    // receive. Rows and columns shift with each insert, so it is called again before the next
    // command.
    const auto at = [&](int r, int c) {
        const QPointF p = t.table->getCellBoundsWithRow(r, c).translated(t.bounds().topLeft()).center();
        t.table->isInCellWithPoint(p);
        item.setData(p);
    };
    at(1, 1);
    view.addRowAbove(&item);
    EXPECT_EQ(t.table->rowNumber(), 5);
    at(1, 1);
    view.addRowBelow(&item);
    EXPECT_EQ(t.table->rowNumber(), 6);
    at(1, 1);
    view.addColumnBefore(&item);
    at(1, 1);
    view.addColumnAfter(&item);
    EXPECT_EQ(t.table->columnNumber(), 6);
    at(1, 1);
    view.deleteRow(&item);
    // Runs straight after deleteRow() without a new at(): the table must still have a usable
    // current cell once the row is gone.
    view.deleteColumn(&item);
    EXPECT_EQ(t.table->rowNumber(), 5);
    EXPECT_EQ(t.table->columnNumber(), 5);
    tabletest::expectModelMatchesFile(*t.table);

    // Copy keeps the live cell: an edit after the copy is what the paste brings. Cut keeps a copy.
    at(0, 0);
    t.table->getCellDataWithRow(0, 0)->string = "first";
    view.copyCell(&item);
    // Writes to the live cell's data after the copy, which is how the next paste tells a kept cell
    // from a snapshot.
    t.table->getCellDataWithRow(0, 0)->string = "edited";
    at(2, 2);
    view.pasteCell(&item);
    EXPECT_EQ(t.table->getCellStringWithRow(2, 2), "edited");
    at(0, 0);
    t.table->getCellDataWithRow(0, 0)->backgroundColor = QColor(Qt::green);
    view.cutCell(&item);
    EXPECT_EQ(t.table->getCellStringWithRow(0, 0), "");
    EXPECT_FALSE(t.table->getCellDataWithRow(0, 0)->backgroundColor);
    at(3, 3);
    view.pasteAndMatchStyle(&item);
    EXPECT_EQ(t.table->getCellStringWithRow(3, 3), "edited");
    // Pasting with matched style brings the background too, taken from the copy that the cut kept
    // before it emptied the cell.
    EXPECT_EQ(t.table->getCellDataWithRow(3, 3)->backgroundColor, QColor(Qt::green));
    at(3, 3);
    view.deleteCellContents(&item);
    EXPECT_EQ(t.table->getCellStringWithRow(3, 3), "");
    view.clearAll(&item);
    // The current cell was (3, 3), so an empty (2, 2) shows that this command clears the other
    // cells as well.
    EXPECT_EQ(t.table->getCellStringWithRow(2, 2), "");
    // The cell commands store the cell list: what the file holds follows them.
    tabletest::expectModelMatchesFile(*t.table);

    view.formAnnotTextEdit(&item);
    EXPECT_TRUE(t.table->isEditing());
    t.table->completeEditCellText();
    view.deleteTabel();
    drain();
    // The page has let go of the annotation; `t.table` still holds its own reference to the
    // object.
    EXPECT_TRUE(t.shown.page()->annotations()->empty());
}
