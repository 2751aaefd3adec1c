/*
 * Checks the views that make up a bookmark row: the highlight, the mouse handling, the plain row's
 * selection fill and the cell whose name can be edited. A row view takes its colour from the flags
 * of its item and passes hover, press and menu requests out through callbacks, which its owner
 * uses to update those flags. The views are tested alone first, with the test playing the owner,
 * then inside a small list, and finally inside the pane itself. The boxes must be set up before a
 * colour can show, and mouse events reach the list before the callbacks.
 */
#include "SidebarTestSupport.h"

#include "sidebar/ZQBookCellView.h"
#include "sidebar/ZQBookMarkRowView.h"
#include "sidebar/ZQBookMarkTableRowView.h"
#include "sidebar/ZQBookMarkViewController.h"

#include "theme/ComponentLibrary.h"
#include "support/EventualValue.h"

#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

using sidebartest::drain;

namespace {

QColor token(const char* key) { return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key)); }

// Sends the enter or leave event straight to the box, so the result does not depend on where the
// real pointer is. sendEvent() returns after delivery, which lets a test check the colour on the
// next line.
void hover(ZQBox* box, bool entered)
{
    if (entered) {
        QEnterEvent event(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QCoreApplication::sendEvent(box, &event);
    } else {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(box, &event);
    }
}

// The bookmark pane over the file's view, shown with its rows made.
void showPane(ZQBookMarkViewController& pane, sidebartest::ViewedFile& file)
{
    // The pane is given no document of its own here, so the view has to be set before the reload
    // for the rows to be found.
    pane.handdler().pdfView = &file.view;
    pane.resize(260, 400);
    pane.reloadData();
    pane.show();
    // A failed ASSERT returns from this helper alone. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that their test stops as well.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
}

// A list of three rows, each with a bookmark row view, as the pane builds them.
struct RowList {
    // Declared before the list, which is its child: members are destroyed in reverse order, so the
    // list leaves its parent first. The other way round, the window would try to delete a member.
    QWidget window;
    ZQBotaTableView list{&window};
    QStandardItemModel model;
    std::vector<std::shared_ptr<ZQBookmarkItem>> items;
    std::vector<ZQBookMarkTableRowView*> views;
    RowList()
    {
        window.resize(260, 200);
        list.setGeometry(0, 0, 260, 200);
        list.setModel(&model);
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (int row = 0; row < 3; ++row) {
            auto* entry = new QStandardItem(QString::number(row));
            // The row's height comes from the model entry, not from the widget placed on it.
            entry->setSizeHint(QSize(0, 36));
            model.appendRow(entry);
            items.push_back(std::make_shared<ZQBookmarkItem>());
            auto* view = new ZQBookMarkTableRowView;
            view->model = items.back();
            // The list takes ownership of the widget, so the pointers kept in views are valid only
            // as long as the list and its rows are. The entry must already be in the model to have
            // an index.
            list.setIndexWidget(model.index(row, 0), view);
            views.push_back(view);
        }
        window.show();
        // EXPECT and not ASSERT, since a fatal assertion returns from its function in a way a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        drain();
    }
};

}  // namespace

TEST(BookmarkRowView, HighlightFollowsTheItemsFlags)
{
    struct Case {
        bool isEdit, select, hover;
        QColor expected;
    };
    // Editing is checked first, then selection, then hover: a row that is selected and hovered
    // takes the selected colour, and one that is also under edit would take none.
    const Case cases[] = {
        {false, false, false, Qt::transparent},
        {false, false, true, ZQBookMarkTableRowView::hoverColor()},
        {false, true, false, ZQBookMarkTableRowView::selectedColor()},
        {false, true, true, ZQBookMarkTableRowView::selectedColor()},  // selected wins over hovered
        {true, true, false, Qt::transparent},                          // a row under edit shows none
        {true, false, true, Qt::transparent},
    };
    // Ties the two colours to their theme keys, because the table compares the fill with the same
    // functions the view may use.
    EXPECT_EQ(ZQBookMarkTableRowView::selectedColor(), token("colorPrimary/bg-opacity-dark"));
    EXPECT_EQ(ZQBookMarkTableRowView::hoverColor(), token("colorFill/hov-opacity"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isEdit << c.select << c.hover);
        ZQBookMarkTableRowView view;
        view.resize(200, 36);
        view.setupBoxes();
        view.model = std::make_shared<ZQBookmarkItem>();
        view.model->isEdit = c.isEdit;
        view.model->select = c.select;
        view.model->hover = c.hover;
        view.updateBoxColor();
        EXPECT_EQ(view.box->fillColor(), c.expected);
    }
}

TEST(BookmarkRowView, BoxesAreMadeOnceInsetAndRedrawnFromTheItem)
{
    ZQBookMarkTableRowView view;
    view.resize(200, 36);
    EXPECT_FALSE(view.box);
    view.updateBoxColor();  // no boxes yet: nothing to colour
    view.setupBoxes();
    // Keeps the first box's address to prove that a second setup reuses it; callbacks and tests
    // hold on to this pointer.
    ZQBox* box = view.box;
    view.setupBoxes();
    EXPECT_EQ(view.box.data(), box);
    // The highlight is inset by 8 on the left and right: 200 - 16 = 184 wide, and 300 - 16 = 284
    // after the resize below. The content box covers the full row, margins included.
    EXPECT_EQ(view.box->geometry(), QRect(8, 0, 184, 36));
    EXPECT_EQ(view.contentBox->geometry(), QRect(0, 0, 200, 36));
    // Qt puts off the resize event of a hidden widget until it is shown, so the view is shown
    // before the new geometry is checked.
    view.show();
    view.resize(300, 40);
    EXPECT_EQ(view.box->geometry(), QRect(8, 0, 284, 40));

    // No item: the fill stays as it is.
    box->setFillColor(Qt::red);
    view.updateBoxColor();
    EXPECT_EQ(box->fillColor(), QColor(Qt::red));

    // A selected row under edit shows nothing; once the edit ends its next draw shows the selection.
    view.model = std::make_shared<ZQBookmarkItem>();
    view.model->select = true;
    view.model->isEdit = true;
    view.updateBoxColor();
    EXPECT_EQ(box->fillColor(), QColor(Qt::transparent));
    view.model->isEdit = false;
    // Rendering the view is enough to refresh the colour. No updateBoxColor() call is made after
    // the flag changes, so the fill has to be worked out while drawing.
    view.grab();
    EXPECT_EQ(box->fillColor(), ZQBookMarkTableRowView::selectedColor());
}

TEST(BookmarkRowView, HoverIsReportedAndRecoloursTheRow)
{
    ZQBookMarkTableRowView view;
    view.resize(200, 36);
    view.setupBoxes();
    view.model = std::make_shared<ZQBookmarkItem>();
    std::vector<bool> reports;
    view.hoverCallback = [&](bool hovered, ZQBox* box) {
        EXPECT_EQ(box, view.box.data());
        reports.push_back(hovered);
        // The view reports first and colours afterwards. If it coloured first, the flag set here
        // would come too late and the fill would lag one event behind.
        view.model->hover = hovered;  // what the pane does
    };
    hover(view.box, true);
    EXPECT_EQ(view.box->fillColor(), ZQBookMarkTableRowView::hoverColor());
    hover(view.box, false);
    EXPECT_EQ(view.box->fillColor(), QColor(Qt::transparent));
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    // The full-row box reports no hover.
    hover(view.contentBox, true);
    EXPECT_EQ(reports.size(), 2u);
}

// The press and the release on the highlight box are both reported, each after the list has
// dealt with it: the first report already sees the row selected.
TEST(BookmarkRowView, PressAndReleaseReachTheListThenThePane)
{
    RowList rows;
    ZQBookMarkTableRowView* view = rows.views[1];
    std::vector<std::pair<QEvent::Type, std::set<int>>> reports;
    view->mouseDownAction = [&](ZQBookMarkTableRowView* from, QMouseEvent* event) {
        EXPECT_EQ(from, view);
        // The selection is copied inside the callback, because a check after the click could not
        // tell whether the list had acted before or after the report.
        reports.emplace_back(event->type(), rows.list.selectedRowIndexes());
    };
    QTest::mouseClick(view->box, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].first, QEvent::MouseButtonPress);
    EXPECT_EQ(reports[1].first, QEvent::MouseButtonRelease);
    EXPECT_EQ(reports[0].second, (std::set<int>{1}));
    EXPECT_EQ(reports[1].second, (std::set<int>{1}));

    // Ctrl adds to the list's selection as on its own rows.
    QTest::mouseClick(rows.views[2]->box, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 10));
    EXPECT_EQ(rows.list.selectedRowIndexes(), (std::set<int>{1, 2}));
}

TEST(BookmarkRowView, RightPressOnEitherBoxAsksForTheMenuAndLeavesTheSelection)
{
    RowList rows;
    ZQBookMarkTableRowView* view = rows.views[0];
    // Row 2 is selected while the presses fall on row 0, so a list that selected the pressed row
    // would be noticed.
    rows.list.selectionModel()->select(rows.model.index(2, 0), QItemSelectionModel::Select);
    int rightPresses = 0;
    std::vector<QPoint> menuPoints;
    view->rightMouseDownAction = [&](ZQBookMarkTableRowView*, QMouseEvent*) { ++rightPresses; };
    view->menuClickedAction = [&](const QPoint& windowPoint) -> QMenu* {
        menuPoints.push_back(windowPoint);
        // A null menu means nothing pops up, so the test does not wait for a menu to close.
        return nullptr;
    };
    // The first point lies on the highlight box. The second, at x = 3, is inside the 8 wide margin
    // that only the content box covers, so both ways to the menu are tried.
    const struct {
        QWidget* target;
        QPoint at;
    } presses[] = {{view->box, QPoint(20, 10)}, {view->contentBox, QPoint(3, 10)}};
    for (const auto& press : presses) {
        QTest::mousePress(press.target, Qt::RightButton, {}, press.at);
        QTest::mouseRelease(press.target, Qt::RightButton, {}, press.at);
    }
    EXPECT_EQ(rightPresses, 2);
    ASSERT_EQ(menuPoints.size(), 2u);
    // The menu point arrives in window coordinates, whichever box was pressed. For the content box
    // the row view's own mapping serves, as that box starts at the row's origin.
    EXPECT_EQ(menuPoints[0], view->box->mapTo(&rows.window, QPoint(20, 10)));
    EXPECT_EQ(menuPoints[1], view->mapTo(&rows.window, QPoint(3, 10)));
    // The list did not select the row under the pointer itself.
    EXPECT_EQ(rows.list.selectedRowIndexes(), (std::set<int>{2}));

    // Without a right-press handler, the full-row box asks for no menu.
    view->rightMouseDownAction = nullptr;
    QTest::mousePress(view->contentBox, Qt::RightButton, {}, QPoint(3, 10));
    EXPECT_EQ(menuPoints.size(), 2u);
}

TEST(BookmarkRowView, PlainRowFillsItsSelectionInItsColour)
{
    // Draws the selection on white and returns the middle pixel, so white means that nothing was
    // drawn.
    auto draw = [](const ZQBookMarkRowView& row) {
        QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        row.drawSelectionInRect(painter, QRectF(0, 0, 40, 20), QRectF(0, 0, 40, 20));
        painter.end();
        return image.pixelColor(20, 10);
    };
    ZQBookMarkRowView row;
    EXPECT_NE(draw(row), QColor(Qt::white));  // the list's usual selection
    row.selectionColor = QColor(Qt::green);
    EXPECT_EQ(draw(row), QColor(Qt::green));
    // The colour is still green here: switching the highlight off wins over a colour that has been
    // set.
    row.selectionHighlightNone = true;
    EXPECT_EQ(draw(row), QColor(Qt::white));
}

TEST(BookmarkCell, StyledOnceAndShownNotEdited)
{
    ZQBookCellView cell;
    // isHidden() reports an explicit hide. The cell itself is not shown, so isVisible() would be
    // false for its children in either case.
    EXPECT_TRUE(cell.bookTitle->isHidden());
    EXPECT_EQ(cell.bookTitle->font().pixelSize(), 13);
    EXPECT_EQ(cell.dateLabel->font().pixelSize(), 12);
    EXPECT_EQ(cell.dateLabel->palette().color(QPalette::WindowText), QColor("#757780"));
    // Outside an edit the field serves as a label: it takes no typing and no focus, and has no
    // frame. beginEditing() lifts the read-only state.
    EXPECT_TRUE(cell.inputTF->isReadOnly());
    EXPECT_EQ(cell.inputTF->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(cell.inputTF->hasFrame());
    EXPECT_EQ(cell.inputBox->cornerRadius, 4);
    EXPECT_EQ(cell.inputBox->borderWidth, 0);
}

TEST(BookmarkCell, EditingLookWhileTheNameIsEditedAndOneEndReport)
{
    QWidget window;
    auto* cell = new ZQBookCellView(&window);
    QLineEdit other(&window);
    cell->setGeometry(0, 0, 240, 36);
    other.setGeometry(0, 40, 240, 24);
    window.show();
    // The edit ends on a loss of focus too, and focus moves between widgets only in an active
    // window.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    std::vector<QString> ended;
    cell->textFieldDidEndEditingCallback = [&](ZQTextField* field) { ended.push_back(field->text()); };

    cell->inputTF->setText("Intro");
    cell->beginEditing();
    EXPECT_FALSE(cell->inputTF->isReadOnly());
    // The border may appear after beginEditing() has returned, so it is waited for. The end of an
    // edit, below, is checked at once.
    ASSERT_TRUE(orlotest::becomes([&] { return cell->inputBox->borderWidth; }, 1.0, 5000));
    EXPECT_EQ(cell->inputBox->borderColor, token("colorPrimary/border1"));
    EXPECT_EQ(cell->inputBox->fillColor, token("colorFill/hight"));

    // Another field's end leaves the cell alone.
    cell->controlTextDidEndEditing(&other);
    EXPECT_EQ(cell->inputBox->borderWidth, 1.0);
    EXPECT_TRUE(ended.empty());

    cell->inputTF->setText("Methods");
    QTest::keyClick(cell->inputTF, Qt::Key_Return);
    EXPECT_EQ(cell->inputBox->borderWidth, 0);
    EXPECT_EQ(cell->inputBox->fillColor, QColor(Qt::transparent));
    EXPECT_TRUE(cell->inputTF->isReadOnly());
    // The focus leaving afterwards reports nothing more.
    other.setFocus();
    drain();
    EXPECT_EQ(ended, (std::vector<QString>{"Methods"}));

    // A click elsewhere ends an edit too.
    cell->beginEditing();
    ASSERT_TRUE(orlotest::becomes([&] { return cell->inputBox->borderWidth; }, 1.0, 5000));
    other.setFocus();
    // This edit ends without Return, so the second report can come only from the focus moving
    // away.
    EXPECT_TRUE(orlotest::becomes([&] { return ended.size(); }, size_t(2), 5000));
    EXPECT_EQ(cell->inputBox->borderWidth, 0);
}

// The pane's rows: a press selects the row alone and jumps; hovering one row leaves the others.
TEST(BookmarkPaneRows, PressSelectsAndHoverMovesFromRowToRow)
{
    sidebartest::ViewedFile file(4);
    file.document->addBookmark("one", 0);
    file.document->addBookmark("three", 2);
    file.document->addBookmark("four", 3);
    ZQBookMarkViewController pane;
    ASSERT_NO_FATAL_FAILURE(showPane(pane, file));
    drain();
    ASSERT_TRUE(pane.rowView(2));
    // An index past the last row gives null, so callers have to check before using the result.
    EXPECT_FALSE(pane.rowView(3));
    EXPECT_EQ(pane.cellView(1)->inputTF->text(), "three");
    EXPECT_EQ(pane.cellView(1)->bookTitle->text(), "2");

    QTest::mouseClick(pane.rowView(1)->box, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(pane.selectedRows(), (std::vector<int>{1}));
    EXPECT_TRUE(pane.dataSource()[1]->select);
    EXPECT_EQ(pane.rowView(1)->box->fillColor(), ZQBookMarkTableRowView::selectedColor());
    // The jump follows the press with some delay, hence the wait. Row 1 holds the bookmark for
    // page index 2.
    EXPECT_TRUE(orlotest::becomes([&] { return file.view.currentPageIndex(); }, int64_t(2), 5000));

    // Ctrl keeps the other row; with two selected there is no jump.
    QTest::mouseClick(pane.rowView(2)->box, Qt::LeftButton, Qt::ControlModifier, QPoint(30, 10));
    EXPECT_EQ(pane.selectedRows(), (std::vector<int>{1, 2}));
    drain();
    // Row 2 leads to page index 3, so a jump would show here. The events are drained first to give
    // a late one time to happen.
    EXPECT_EQ(file.view.currentPageIndex(), 2);

    hover(pane.rowView(0)->box, true);
    EXPECT_TRUE(pane.dataSource()[0]->hover);
    EXPECT_EQ(pane.rowView(0)->box->fillColor(), ZQBookMarkTableRowView::hoverColor());
    // No leave event is sent to row 0. The pane itself has to clear the old row's flag and colour,
    // so that two rows are not shown as hovered when a leave event is missed.
    hover(pane.rowView(2)->box, true);
    EXPECT_FALSE(pane.dataSource()[0]->hover);
    EXPECT_TRUE(pane.dataSource()[2]->hover);
    EXPECT_EQ(pane.rowView(0)->box->fillColor(), QColor(Qt::transparent));
    // Hovered and selected at once: the selected colour stays.
    EXPECT_EQ(pane.rowView(2)->box->fillColor(), ZQBookMarkTableRowView::selectedColor());
}

// The list's keys reach the pane: Backspace and Delete remove the selection, Return renames it,
// Ctrl+Z undoes; other keys do nothing.
TEST(BookmarkPaneRows, ListKeysRunThePanesCommands)
{
    sidebartest::ViewedFile file(3);
    file.document->addBookmark("one", 0);
    file.document->addBookmark("two", 1);
    file.document->addBookmark("three", 2);
    ZQBookMarkViewController pane;
    ASSERT_NO_FATAL_FAILURE(showPane(pane, file));
    // Leaves the deletions below as the only steps that Ctrl+Z can take back.
    file.view.undoManager().removeAllActions();
    auto labels = [&] {
        std::vector<QString> out;
        for (const auto& item : pane.dataSource())
            out.push_back(item->label);
        return out;
    };

    pane.selectRow(0);
    // Row 0 is selected, so a key wrongly taken for a command would change the list.
    QTest::keyClick(pane.bookTableView(), Qt::Key_A);
    EXPECT_EQ(labels().size(), 3u);
    QTest::keyClick(pane.bookTableView(), Qt::Key_Backspace);
    drain();
    EXPECT_EQ(labels(), (std::vector<QString>{"two", "three"}));
    // With "one" gone the rows have moved up, and row 1 is now "three".
    pane.selectRow(1);
    QTest::keyClick(pane.bookTableView(), Qt::Key_Delete);
    drain();
    EXPECT_EQ(labels(), (std::vector<QString>{"two"}));
    QTest::keyClick(pane.bookTableView(), Qt::Key_Z, Qt::ControlModifier);
    drain();
    // One undo brings back the last deletion only: "three" returns and "one" stays deleted.
    EXPECT_EQ(labels().size(), 2u);

    pane.selectRow(0);
    QTest::keyClick(pane.bookTableView(), Qt::Key_Return);
    ASSERT_TRUE(pane.cellView(0));
    // Both places must know of the edit: the cell opens its field, and the item's isEdit flag
    // keeps the highlight off while the name is typed.
    EXPECT_TRUE(pane.cellView(0)->isEditing());
    EXPECT_TRUE(pane.dataSource()[0]->isEdit);
}
