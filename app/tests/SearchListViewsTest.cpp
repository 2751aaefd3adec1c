/*
 * Drives the list widgets of the search sidebar with real key events and direct calls, and checks
 * what they ask of their delegates. The table and outline tests attach recorders that write each
 * request down as text and answer from flags, so one comparison covers both what was asked and in
 * which order. Widgets that depend on layout are shown first, because visible rows, paging and row
 * rectangles need a laid-out viewport. The remaining tests check plain geometry and painting by
 * comparing rectangles, pixels or the cells a delegate was told to draw.
 */
#include "SearchTestSupport.h"

#include "search/ZQSectionCellView.h"
#include "search/ZQTableViews.h"
#include "widgets/ZQAnimatedBorderlessWindow.h"

#include <QScrollBar>
#include <QToolButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyledItemDelegate>

using namespace searchtest;

namespace {

QStringList rowNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("row %1").arg(i);
    return names;
}

// A preview context that exists but has no picture, enough to tell "this row has a preview" from
// "it has none" without drawing anything.
class NoImage : public ZQImageToolTipContext {
public:
    std::optional<QImage> toolTipImage() const override { return std::nullopt; }
};

// Records what the table asks of its delegate.
class TableRecorder : public QObject, public ZQBotaTableViewDelegate {
public:
    QStringList events;
    bool canDelete = true;
    bool canCopy = true;
    // Empty means the delegate gives no answer at all, which the table is expected to treat like a
    // no for paste.
    std::optional<bool> canPaste;
    bool previews = true;
    // A std::set runs in ascending order, so the text is the same whatever order the rows were
    // selected in: {2, 1} gives "1,2".
    static QString rows(const std::set<int>& set)
    {
        QStringList out;
        for (int row : set)
            out << QString::number(row);
        return out.join(QLatin1Char(','));
    }
    bool tableViewDeleteRowsWithIndexes(ZQBotaTableView*, const std::set<int>& r) override
    {
        events << QStringLiteral("delete ") + rows(r);
        return true;
    }
    std::optional<bool> tableViewCanDeleteRowsWithIndexes(ZQBotaTableView*, const std::set<int>&) override
    {
        return canDelete;
    }
    bool tableViewCopyRowsWithIndexes(ZQBotaTableView*, const std::set<int>& r) override
    {
        events << QStringLiteral("copy ") + rows(r);
        return true;
    }
    std::optional<bool> tableViewCanCopyRowsWithIndexes(ZQBotaTableView*, const std::set<int>&) override
    {
        return canCopy;
    }
    bool tableViewPasteFromPasteboard(ZQBotaTableView*, QClipboard*) override
    {
        events << QStringLiteral("paste");
        return true;
    }
    std::optional<bool> tableViewCanPasteFromPasteboard(ZQBotaTableView*, QClipboard*) override { return canPaste; }
    bool tableViewMoveLeft(ZQBotaTableView*) override { return record("left"); }
    bool tableViewMoveRight(ZQBotaTableView*) override { return record("right"); }
    bool tableViewMoveUp(ZQBotaTableView*) override { return record("up"); }
    bool tableViewMoveDown(ZQBotaTableView*) override { return record("down"); }
    // With previews off this is an optional that holds a null pointer, not an empty optional: the
    // delegate has answered, and the answer is that the row has no preview.
    std::optional<std::shared_ptr<ZQImageToolTipContext>> tableViewImageContextForRow(ZQBotaTableView*, int) override
    {
        return previews ? std::make_shared<NoImage>() : nullptr;
    }
    // Returning true tells the table that the delegate has dealt with the key.
    bool record(const char* what)
    {
        events << QString::fromLatin1(what);
        return true;
    }
};

// A shown table with a recorder attached. Forty rows are more than fit into a height of 300, which
// the paging and hover checks depend on.
struct ShownTable {
    QStringListModel model{rowNames(40)};
    ZQBotaTableView table;
    TableRecorder recorder;
    ShownTable()
    {
        table.setModel(&model);
        table.setBotaDelegate(&recorder, &recorder);
        table.resize(200, 300);
        table.show();
        // EXPECT and not ASSERT, because a fatal assertion returns from its function with a value,
        // which a constructor cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&table));
    }
    // Replaces the selection with exactly these rows. It goes through the selection model, so the
    // view's selection mode does not limit it and the current index stays where it is.
    void select(std::initializer_list<int> rows)
    {
        table.selectionModel()->clearSelection();
        for (int row : rows)
            table.selectionModel()->select(model.index(row), QItemSelectionModel::Select);
    }
};

}  // namespace

TEST(SearchListViewsTest, SidebarTableKeys)
{
    ShownTable shown;
    shown.table.setSelectionMode(QAbstractItemView::ExtendedSelection);
    int doubles = 0;
    shown.table.doubleAction = [&] { return ++doubles > 0; };
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList events;
    };
    // Up and Down reach the delegate even with a modifier, while Left, Right and the two delete
    // keys do so only without one. An empty list means the key must not reach the delegate at all.
    const Case cases[] = {
        {Qt::Key_Up, Qt::ShiftModifier, {"up"}},         {Qt::Key_Down, Qt::ControlModifier, {"down"}},
        {Qt::Key_Left, Qt::NoModifier, {"left"}},        {Qt::Key_Left, Qt::AltModifier, {}},
        {Qt::Key_Right, Qt::NoModifier, {"right"}},      {Qt::Key_Right, Qt::ShiftModifier, {}},
        {Qt::Key_Backspace, Qt::NoModifier, {"delete 1,2"}}, {Qt::Key_Delete, Qt::NoModifier, {"delete 1,2"}},
        {Qt::Key_Delete, Qt::ShiftModifier, {}},         {Qt::Key_A, Qt::NoModifier, {}},
    };
    for (const auto& c : cases) {
        // Selection and record are set afresh for each key, so that no case depends on the one
        // before. The delete cases keep rows 1 and 2 selected too, since the recorder only notes
        // the request and removes nothing.
        shown.select({1, 2});
        shown.recorder.events.clear();
        QTest::keyClick(&shown.table, c.key, c.modifiers);
        EXPECT_EQ(shown.recorder.events, c.events) << c.key << " " << int(c.modifiers);
        // A letter neither moves the selection nor types anything.
        EXPECT_EQ(shown.table.selectedRowIndexes(), (std::set<int>{1, 2}));
    }
    // Delete with nothing selected asks nothing.
    shown.table.selectionModel()->clearSelection();
    shown.recorder.events.clear();
    QTest::keyClick(&shown.table, Qt::Key_Delete);
    EXPECT_TRUE(shown.recorder.events.isEmpty());

    // Return runs the double action; Space pages down, Shift-Space up, Control-Space nothing.
    QTest::keyClick(&shown.table, Qt::Key_Return);
    EXPECT_EQ(doubles, 1);
    QScrollBar* bar = shown.table.verticalScrollBar();
    QTest::keyClick(&shown.table, Qt::Key_Space);
    // Remembered so that Control-Space can be shown to leave the position alone; how far one page
    // goes depends on the row height.
    const int paged = bar->value();
    EXPECT_GT(paged, 0);
    QTest::keyClick(&shown.table, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), paged);
    QTest::keyClick(&shown.table, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(bar->value(), 0);
}

TEST(SearchListViewsTest, SidebarTableMenusTypeSelectAndHover)
{
    ShownTable shown;
    auto& table = shown.table;
    auto& recorder = shown.recorder;
    // Single selection is also the reason why selectAll is refused further down.
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    // Copy and delete need a selection and the delegate's yes; paste needs the delegate's yes.
    EXPECT_FALSE(table.validateMenuItem(QStringLiteral("copy:")));
    shown.select({3});
    EXPECT_TRUE(table.validateMenuItem(QStringLiteral("copy:")));
    // With the delegate saying no, the menu item is off and deleteRows called directly does
    // nothing either. That second part shows in the recorded events below, which hold no delete.
    recorder.canDelete = false;
    EXPECT_FALSE(table.validateMenuItem(QStringLiteral("delete:")));
    table.deleteRows();
    EXPECT_FALSE(table.validateMenuItem(QStringLiteral("paste:")));
    recorder.canPaste = true;
    EXPECT_TRUE(table.validateMenuItem(QStringLiteral("paste:")));
    table.copy();
    table.paste();
    EXPECT_EQ(recorder.events, (QStringList{"copy 3", "paste"}));
    EXPECT_FALSE(table.validateMenuItem(QStringLiteral("selectAll:")));
    table.allowsEmptySelection = false;
    EXPECT_FALSE(table.validateMenuItem(QStringLiteral("deselectAll:")));
    // An item the table has no rule for stays enabled.
    EXPECT_TRUE(table.validateMenuItem(QStringLiteral("undo:")));

    // Type-select: the highest selected row, selecting one row alone; helpers swap politely.
    table.setSelectionMode(QAbstractItemView::MultiSelection);
    shown.select({2, 5});
    // Of rows 2 and 5 the higher one counts, not the first one found.
    EXPECT_EQ(table.typeSelectHelperCurrentlySelectedIndex(nullptr), 5u);
    // Row 7 must replace rows 2 and 5 although the view is in multi-selection mode.
    table.typeSelectHelperSelectItemAtIndex(nullptr, 7);
    EXPECT_EQ(table.selectedRowIndexes(), std::set<int>{7});
    table.selectionModel()->clearSelection();
    EXPECT_EQ(table.typeSelectHelperCurrentlySelectedIndex(nullptr), SKTypeSelectHelperDelegate::kNotFound);
    SKTypeSelectHelper first, second;
    table.setTypeSelectHelper(&first);
    // Setting the same helper twice must leave it attached; letting go of the old helper after
    // taking the new one would clear the delegate here.
    table.setTypeSelectHelper(&first);
    EXPECT_EQ(first.delegate, &table);
    ShownTable other;
    // The first helper now belongs to another table. When this table changes to the second helper,
    // it may clear the old one's delegate only if that still points to itself, or the other table
    // would lose its type-select.
    first.delegate = &other.table;
    table.setTypeSelectHelper(&second);
    EXPECT_EQ(first.delegate, &other.table);
    EXPECT_EQ(second.delegate, &table);

    // Hover areas: one per visible row once previews are on; a delegate without a preview for
    // row 0 leaves the earlier areas.
    EXPECT_FALSE(table.trackedRows());
    table.enableHoverPreviews();
    ASSERT_TRUE(table.trackedRows());
    // A copy, since the table's own list changes with the scrolling below.
    const auto visible = *table.trackedRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front(), 0);
    EXPECT_LT(visible.back(), 39);
    table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum());
    // The areas follow the scroll position only after queued events have run.
    drain();
    EXPECT_EQ(table.trackedRows()->back(), 39);
    recorder.previews = false;
    // Taken at the bottom of the list, where row 0 is out of view. After the reload the list must
    // be the same, neither emptied nor built again.
    const auto scrolled = *table.trackedRows();
    table.reloadData();
    EXPECT_EQ(*table.trackedRows(), scrolled);
    // Entering a row with a preview hands it to the tool tip window; leaving fades it.
    recorder.previews = true;
    // Called directly in place of a mouse move, so the pointer's real position has no influence.
    table.rowEntered(scrolled.front());
    EXPECT_TRUE(ZQImageToolTipWindow::shared().context);
    table.rowExited(scrolled.front());
    EXPECT_FALSE(ZQImageToolTipWindow::shared().context);

    // Rows sized by the font: 34 without text cells, 36 in the source-list style.
    table.hasTextCells = false;
    table.setRowFont(std::nullopt);
    EXPECT_EQ(table.rowHeight(), 34);
    table.sourceListStyle = true;
    // The cells are still without text, so the two extra points come from the style and not from
    // the font passed in.
    table.setRowFont(QFont());
    EXPECT_EQ(table.rowHeight(), 36);
}

TEST(SearchListViewsTest, OutlineViewKeysAndMenus)
{
    QStandardItemModel model;
    // Thirty rows in a height of 200 leave something to scroll. appendRow hands each item to the
    // model, which deletes it.
    for (const QString& name : rowNames(30))
        model.appendRow(new QStandardItem(name));
    ZQOutlineView outline;
    outline.setModel(&model);
    outline.setSelectionMode(QAbstractItemView::ExtendedSelection);
    outline.resize(200, 200);
    outline.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outline));

    class Recorder : public ZQCustomOutlineViewDelegate {
    public:
        QStringList events;
        bool outlineViewDeleteItems(ZQCustomOutlineView*, const QModelIndexList& items) override
        {
            events << QStringLiteral("delete %1").arg(items.size());
            return true;
        }
        bool outlineViewCopyItems(ZQCustomOutlineView*, const QModelIndexList& items) override
        {
            events << QStringLiteral("copy %1").arg(items.size());
            return true;
        }
        // The strings differ from the model's "row N" texts on purpose: a match on them proves
        // that type-select asks the delegate and does not read the cells. Position i in the list
        // stands for row i, and the leading zero keeps "item1" from matching row 1.
        std::optional<QStringList> outlineViewTypeSelectHelperSelectionStrings(ZQCustomOutlineView*,
                                                                              SKTypeSelectHelper*) override
        {
            QStringList names;
            for (int i = 0; i < 30; ++i)
                names << QStringLiteral("item%1").arg(i, 2, 10, QLatin1Char('0'));
            return names;
        }
    } recorder;

    // Without a delegate: paste enabled, copy and delete only with a selection.
    EXPECT_TRUE(outline.validateMenuItem(QStringLiteral("paste:")));
    EXPECT_FALSE(outline.validateMenuItem(QStringLiteral("copy:")));
    EXPECT_FALSE(outline.validateMenuItem(QStringLiteral("delete:")));
    outline.selectionModel()->select(model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    outline.selectionModel()->select(model.index(5, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(outline.validateMenuItem(QStringLiteral("copy:")));
    EXPECT_EQ(outline.typeSelectHelperCurrentlySelectedIndex(nullptr), 5u);
    outline.copy();  // nobody to hand it to: nothing happens

    outline.botaDelegate = &recorder;
    // Rows 2 and 5 are still selected, so both requests carry two items.
    QTest::keyClick(&outline, Qt::Key_Delete);
    outline.copy();
    EXPECT_EQ(recorder.events, (QStringList{"delete 2", "copy 2"}));

    // Arrows are dropped without type-select; with it, they reach the standard handling.
    outline.selectionModel()->clear();
    outline.setCurrentIndex(model.index(0, 0));
    QTest::keyClick(&outline, Qt::Key_Down);
    EXPECT_EQ(outline.currentIndex().row(), 0);
    // Unlike the table, which is given a plain pointer, the outline view takes ownership of its
    // helper.
    outline.setTypeSelectHelper(std::make_unique<SKTypeSelectHelper>());
    QTest::keyClick(&outline, Qt::Key_Down);
    EXPECT_EQ(outline.currentIndex().row(), 1);
    // Typed letters select the first matching row.
    QTest::keyClicks(&outline, QStringLiteral("item12"));
    // The letters have to be gathered into one text: "item1" alone would stop at row 10, and the
    // final "2" alone matches nothing.
    EXPECT_EQ(outline.currentIndex().row(), 12);

    // Return: the double action, and with Control held not Return at all.
    int doubles = 0;
    // Returns true as the count is already above zero, so Return is reported as handled.
    outline.doubleAction = [&] { return ++doubles > 0; };
    QTest::keyClick(&outline, Qt::Key_Return);
    QTest::keyClick(&outline, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(doubles, 1);

    // Space pages; with a preview panel asked for (none here) Space and Shift-Space do nothing.
    QScrollBar* bar = outline.verticalScrollBar();
    // Selecting row 12 can have scrolled the view, so paging is measured from the top.
    bar->setValue(0);
    QTest::keyClick(&outline, Qt::Key_Space);
    EXPECT_GT(bar->value(), 0);
    outline.supportsQuickLook = true;
    // Not zero at this point, so a page up by Shift-Space would show as clearly as a page down.
    const int at = bar->value();
    QTest::keyClick(&outline, Qt::Key_Space);
    QTest::keyClick(&outline, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(bar->value(), at);

    outline.hasTextCells = false;
    outline.setRowFont(std::nullopt);
    EXPECT_EQ(outline.rowHeight(), 34);
}

TEST(SearchListViewsTest, RowGeometryAndSectionCell)
{
    // The selection is the bounds less the insets, whatever rectangle drawing was asked for.
    ZQTableRowView row;
    // The order is top, left, bottom, right. For 200 by 60 that gives x 16, y 8, width 200 - 32 =
    // 168 and height 60 - 16 = 44.
    row.m_selectionInset = {8, 16, 8, 16};
    EXPECT_EQ(row.selectionRect(QRectF(0, 0, 200, 60)), QRectF(16, 8, 168, 44));
    class Wider : public ZQTableRowView {
    public:
        // Overriding the method takes the place of the stored inset: 2 off each side leaves 96 of
        // 100, and the height stays whole.
        ZQEdgeInsets selectionInset() const override { return {0, 2, 0, 2}; }
    } wider;
    EXPECT_EQ(wider.selectionRect(QRectF(0, 0, 100, 20)), QRectF(2, 0, 96, 20));
    QImage image(100, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        row.selectionBackgroundColorBlock = [] { return QColor(Qt::red); };
        // With the same insets the fill covers x 16 to 84 and y 8 to 32, so (50, 20) is red and
        // (50, 2) keeps the white background.
        row.drawSelection(painter, QRectF(0, 0, 100, 40));
    }
    EXPECT_EQ(image.pixelColor(50, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 2), QColor(Qt::white));  // inside the top inset

    // A text-with-icon cell 20 points high reserves 23 at its left and draws a 19-point icon.
    EXPECT_EQ(SKTextWithIconCell::textRectForBounds(QRectF(0, 0, 100, 20)).x(), 23);
    EXPECT_EQ(SKTextWithIconCell::iconDrawRect(QRectF(0, 0, 100, 20), true).width(), 19);

    // The scroller knows while its knob is dragged.
    ZQScroller scroller(Qt::Vertical);
    scroller.resize(16, 200);
    scroller.setRange(0, 100);
    // setSliderDown sends the pressed and released signals that a mouse drag would send, so no
    // mouse events are needed.
    scroller.setSliderDown(true);
    EXPECT_TRUE(scroller.isScrolling);
    scroller.setSliderDown(false);
    EXPECT_FALSE(scroller.isScrolling);

    ZQSectionCellView cell;
    std::vector<int> clicks;
    cell.setIsExpand(true);
    EXPECT_EQ(cell.expandImageName(), QStringLiteral("ZQImageNameBotaNoteExpand"));
    cell.setIsExpand(false);
    EXPECT_EQ(cell.expandImageName(), QStringLiteral("ZQImageNameBotaNoteNoExpand"));
    cell.expandButton->click();  // no callback: nothing
    // The button reports code 1 with an empty value list. The cell does not flip its own state on
    // a click, so whoever sets itemClick has to call setIsExpand for the arrow to change.
    cell.itemClick = [&](int code, const QVariantList& values) {
        clicks.push_back(code);
        EXPECT_TRUE(values.isEmpty());
    };
    cell.expandButton->click();
    cell.expandButton->click();
    EXPECT_EQ(clicks, (std::vector<int>{1, 1}));
    EXPECT_FALSE(cell.isExpand());  // the list decides
}

TEST(SearchListViewsTest, CollectionViewRightClickOnEmptySpaceClearsTheSelection)
{
    QStringListModel model(rowNames(3));
    ZQAnnotationCollectionView view;
    view.setModel(&model);
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select);
    view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select);
    // The point is on a selected item, so the menu can act on both selected items.
    view.menuForEvent(view.visualRect(model.index(1, 0)).center());
    EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 2);
    // Near the far corner of the 400 by 300 view, away from the three items, so the menu has no
    // item under it.
    view.menuForEvent(QPoint(390, 290));
    EXPECT_TRUE(view.selectionModel()->selectedIndexes().isEmpty());
}

namespace {

// Records which cells the list draws.
class PaintRecorder : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Mutable because paint is const in Qt's delegate interface and still has to add to the list.
    mutable std::vector<std::pair<int, int>> painted;  // row, column
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painted.emplace_back(index.row(), index.column());
        // The real drawing still takes place, as the test also looks for ink in the image.
        QStyledItemDelegate::paint(painter, option, index);
    }
};

}  // namespace

// A drag of three rows of a two-column model shows the three rows, drawn from the first column.
TEST(SearchListViewsTest, SidebarTableDragImageIsTheFirstColumnOfTheRows)
{
    QStandardItemModel model(5, 2);
    for (int row = 0; row < 5; ++row) {
        model.setItem(row, 0, new QStandardItem(QStringLiteral("name %1").arg(row)));
        model.setItem(row, 1, new QStandardItem(QStringLiteral("extra %1").arg(row)));
    }
    ZQBotaTableView table;
    table.setModel(&model);
    // The table becomes its parent and deletes it; setItemDelegate alone does not take ownership.
    auto* recorder = new PaintRecorder(&table);
    table.setItemDelegate(recorder);
    table.resize(200, 300);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));

    // Showing the table can already have drawn cells of both columns, which must not count as part
    // of the drag image.
    recorder->painted.clear();
    QPoint origin;
    // Row 3 is left out on purpose, to show what happens to a gap between dragged rows.
    const QPixmap image = table.dragImageForRows({1, 2, 4}, &origin);
    ASSERT_FALSE(image.isNull());
    const QRect first = table.visualRect(model.index(1, 0));
    const QRect last = table.visualRect(model.index(4, 0));
    EXPECT_EQ(origin, first.topLeft());
    // The image spans from row 1 to row 4 in the first column, so the gap at row 3 keeps its space
    // although that row is not painted. The size is compared without the device pixel ratio,
    // because on a high-density screen the pixmap holds more pixels than the rectangle has points.
    EXPECT_EQ(image.deviceIndependentSize().toSize(), first.united(last).size());
    EXPECT_EQ(recorder->painted, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {4, 0}}));
    // The rows' text is in the image: it is not blank.
    const QImage pixels = image.toImage();
    // One pixel that is not fully transparent is enough, and both loops stop at the first one.
    bool inked = false;
    for (int y = 0; y < pixels.height() && !inked; ++y)
        for (int x = 0; x < pixels.width() && !inked; ++x)
            inked = pixels.pixelColor(x, y).alpha() > 0;
    EXPECT_TRUE(inked);

    // Rows out of view or outside the model give no image.
    EXPECT_TRUE(table.dragImageForRows({40}).isNull());
    // An empty set has no row to take a rectangle from, so the result is a null image. The origin
    // argument may be left out.
    EXPECT_TRUE(table.dragImageForRows({}).isNull());
}
