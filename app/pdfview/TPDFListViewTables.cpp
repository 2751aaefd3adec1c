// Tables in the page view: a press on a table picks a line or a cell, a double click edits the
// cell, a drag moves the table, adds and removes its last row or column, resizes it or moves
// the picked line; the table-cell menu edits rows, columns and cells.
#include "pdfview/TPDFListView.h"

#include "annotations/table/ZQTableAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListViewPlacement.h"
#include "shell/ZQOCLanguage.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

// No table may come closer than this to the page's edges.
constexpr double kPageMargin = 16;

QString tableText(const QString& key) { return ZQOCLanguage::defaults().localizedString(key); }

std::shared_ptr<ZQTableAnnotation> asTable(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    return std::dynamic_pointer_cast<ZQTableAnnotation>(annotation);
}

// The page's rectangle for the display box: limits are taken from its origin, wherever it is.
QRectF pageBox(TPDFListView& view, const ZQTableAnnotation& table)
{
    const auto page = table.page();
    return page ? page->boundsForBox(view.displayBox()) : QRectF();
}

// Cross lines run from the bottom up, so entries 0 and 1 enclose the lowest row. With lines at y
// 300 and 340 the height is 40. Fewer than two lines enclose no row and give 0.
double bottomRowHeight(const ZQTableAnnotation& table)
{
    const auto& lines = table.getCrossLines();
    return lines.size() < 2 ? 0 : lines[1].bounds().y() - lines[0].bounds().y();
}

// Vertical lines run left to right, so the last two enclose the last column. The distance between
// them is its width, or 0 when there are fewer than two.
double lastColumnWidth(const ZQTableAnnotation& table)
{
    const auto& lines = table.getVerticalLines();
    const size_t n = lines.size();
    return n < 2 ? 0 : lines[n - 1].bounds().x() - lines[n - 2].bounds().x();
}

// The press on a table until the release: the whole drag is one undo step.
class TableGesture : public TPDFListViewGesture {
public:
    // The undo group is opened here and closed in release() or abandon(), so whatever the moves
    // change in between falls into it.
    TableGesture(TPDFListView& view, std::shared_ptr<ZQTableAnnotation> table, const QPointF& pressPoint)
        : TPDFListViewGesture(view), m_table(std::move(table)), m_press(pressPoint), m_group(view.undoManager())
    {
        // The bounds at the press stay fixed for the whole gesture. Moving and resizing add the
        // full pointer offset to them, not to the table's live bounds.
        m_bounds = m_table->bounds();
        m_handle = m_table->resizeHandleForPoint(m_press, view.scaleFactor());
        const auto page = m_table->page();
        view.setCursorForAreaOfInterest(
            TPDFListView::areaForHandleMask(m_handle, true, page ? page->rotation() : 0), page ? double(page->rotation()) : 0);
        // Seeds the start point for dragging a picked line, which advances step by step from here.
        view.setDragTablePoint(m_press);
    }

    void move(const QPointF& point, Qt::KeyboardModifiers) override
    {
        if (!m_table->page())
            return;
        m_view.doResizeTabelAnnotationWithEvent(point, m_press, m_bounds, m_handle, m_table);
        m_view.setNeedsDisplayAnnotationViewForPage(m_table->page());
        // Set by the first move on a page, even one that changes nothing, so release() no longer
        // takes the gesture for a plain click.
        m_dragged = true;
    }

    void release(const QPointF&, Qt::KeyboardModifiers) override
    {
        m_view.updateActiveAnnotations({});
        m_view.updateActiveAnnotations({m_table});
        m_view.removeTableTextField();
        // A click without a drag on the row handle (bits 1 and 2) or the column handle (bits 4 and
        // 8) adds one row or column. Both bits must be set: the move handle 9 gives 9 & 3 = 1 and
        // 9 & 12 = 8, so it matches neither test.
        if (!m_dragged && (m_handle & 3) == 3)
            m_view.addTableRowAtBottom(m_table);
        else if (!m_dragged && (m_handle & 12) == 12)
            m_view.addTableColumnAtRight(m_table);
        // The moves change the table without storing its cell list, so it is written once here,
        // when the drag ends.
        if (m_dragged)
            m_table->writeFormDataToContents();
        orlo::NotificationCenter::defaultCenter().post(TPDFListView::kTableAnnotationDidChangeNotification, &m_view,
                                                       {{"point", m_press}});
        if (m_table->page())
            m_view.setNeedsDisplayAnnotationViewForPage(m_table->page());
        // Closed last, so that the row or column added above and the stored contents belong to the
        // same undo step.
        m_group.close();
    }
    // Does not roll back what earlier moves did. It only hides the size label and closes the undo
    // group, which must not stay open after the gesture.
    void abandon() override
    {
        m_view.removeTableTextField();
        m_group.close();
    }

private:
    std::shared_ptr<ZQTableAnnotation> m_table;
    QPointF m_press;
    QRectF m_bounds;
    // Bit mask of the grabbed handle, tested by pairs of bits: 9 moves the table, 3 changes the
    // rows, 12 changes the columns, 6 resizes it.
    int64_t m_handle = 0;
    bool m_dragged = false;
    TPDFListViewUndoGroup m_group;
};

}  // namespace

// Builds a 4 by 4 table, puts it on the page and makes it the active annotation. Returns null,
// with nothing added, when there is no page or document or the table can't be made.
std::shared_ptr<ZQTableAnnotation> TPDFListView::addTableAnnotation(const QRectF& bounds, const std::shared_ptr<TPDFPage>& page)
{
    const auto document = this->document();
    if (!page || !document)
        return nullptr;
    auto table = ZQTableAnnotation::initWithZQNoteBounds(bounds, document);
    if (!table)
        return nullptr;
    table->setColor(tableAnnotationColor());
    table->createFormWithRow(4, 4);
    addAnnotation(table, page);
    table->refreshDocumentStrokes();
    TPDFAnnotationExtension::registerUserName(*table);
    updateActiveAnnotations({table});
    const QRectF b = table->bounds();
    // The same call a press makes, at a point 10 in from the left edge and 10 below the top, as y
    // grows upward. Bounds of (100, 200, 300, 160) give the point (110, 350).
    table->drawLine(QPointF(b.x() + 10, b.y() + b.height() - 10));
    setNeedsDisplayAnnotationViewForPage(page);
    return table;
}

void TPDFListView::doDragTableAnnotationWithEvent(QMouseEvent* event, const std::shared_ptr<ZQTableAnnotation>& table,
                                                  int clickCount)
{
    if (!event || !table || !table->page())
        return;
    // A gesture still running is finished first, so its undo group is closed before a new gesture
    // opens another.
    finishGesture();
    const QPointF p0 = convertPointToPage(event->position(), table->page());
    // The pick comes before the gesture is made, because the first move looks at drawRect() to
    // decide between dragging a line and using a handle.
    table->drawLine(p0);
    // An empty rectangle means the point lies in no cell. A double click inside one edits its text
    // and returns without starting a gesture, so no drag follows it.
    if (table->isInCellWithPoint(p0) != QRectF() && clickCount == 2) {
        table->editCellText(p0, this);
        table->writeFormDataToContents();
        return;
    }
    m_gesture = std::make_unique<TableGesture>(*this, table, p0);
}

// Applies one pointer step of a table drag. A picked line takes precedence over the handles, then
// the handle pairs are tried in the order 9, 3, 12, 6 and the first match ends the step. B holds
// the bounds at the press, while T->bounds() is what the table is now; resizeHandle is only read.
void TPDFListView::doResizeTabelAnnotationWithEvent(const QPointF& viewPoint, const QPointF& pressPoint,
                                                    const QRectF& B, int64_t& resizeHandle,
                                                    const std::shared_ptr<ZQTableAnnotation>& T)
{
    if (!T || !T->page())
        return;
    const QRectF R = pageBox(*this, *T);
    const QPointF c = convertPointToPage(viewPoint, T->page());
    // Measured from the press and not from the previous step, so a table stopped at a limit
    // follows the pointer again as soon as it comes back into range.
    const QPointF d = c - pressPoint;
    const auto has = [&](int64_t bits) { return (resizeHandle & bits) == bits; };

    if (T->drawRect() != QRectF()) {
        // Unlike the handle drags this one is incremental: the line moves from the last stored
        // point to the current one. The stored point must therefore advance at each step, or the
        // same distance would be applied again.
        T->moveLineFromPoint(m_dragTablePoint, c);
        T->afreshDrawLine();
        T->refreshDocumentStrokes();
        T->drawLine(c);
        m_dragTablePoint = c;
        setNeedsDisplayAnnotation(T);
        return;
    }
    if (has(9)) {
        // Keeps the size and limits the position to the margins. On a page 612 wide starting at 0,
        // a table 200 wide stops at x = 612 - 200 - 16 = 396 on the right and at 16 on the left.
        double x = B.x() + d.x(), y = B.y() + d.y();
        if (x + B.width() + kPageMargin > R.x() + R.width())
            x = R.x() + R.width() - B.width() - kPageMargin;
        else if (x <= R.x() + kPageMargin)
            x = R.x() + kPageMargin;
        if (y <= R.y() + kPageMargin)
            y = R.y() + kPageMargin;
        else if (R.y() + R.height() <= y + B.height() + kPageMargin)
            y = R.y() + R.height() - B.height() - kPageMargin;
        T->setBounds(QRectF(x, y, B.width(), B.height()));
        return;
    }
    if (has(3)) {
        // Rows are compared with the live lower edge, so each one added or removed shifts the edge
        // that the next step is measured from. At most one row changes per step. With the edge at
        // y 300 and a last row 40 high, a pointer at 279 adds a row and one at 341 removes the
        // last.
        const QRectF now = T->bounds();
        if (now.y() - c.y() > 20)
            addTableRowAtBottom(T);
        else if (c.y() - now.y() > T->getCellBoundsWithRow(T->rowNumber() - 1, 0).height())
            T->removeRowAtIndexBehindLine(T->rowNumber() - 1);
        // View coordinates grow downward, so bottomLeft() puts the label right under the table's
        // lower-left corner.
        showTableTextField(*T, convertRectFromPage(T->bounds(), T->page()).bottomLeft());
        return;
    }
    if (has(12)) {
        // The same scheme for columns, against the live right edge. With the edge at x 400 and a
        // last column 75 wide, a pointer at 421 adds a column and one at 324 removes the last.
        const QRectF now = T->bounds();
        if (c.x() - now.x() - now.width() > 20)
            addTableColumnAtRight(T);
        else if (now.x() + now.width() - c.x() > T->getCellBoundsWithRow(0, T->columnNumber() - 1).width())
            T->removeColumnAtIndex(T->columnNumber() - 1);
        const QRectF view = convertRectFromPage(T->bounds(), T->page());
        showTableTextField(*T, view.topRight() + QPointF(-30, 10));
        return;
    }
    if (has(6)) {
        // Drags the lower-right corner: the left and top edges stay where they were at the press.
        double width = B.width() + d.x();
        bool limited = false;
        if (B.x() + width > R.x() + R.width()) {
            width = R.x() + R.width() - B.x();
            limited = true;
        }
        // The minimum of 8 is applied after the page limit, so it wins when the two conflict.
        if (limited || width < 8)
            width = std::max(8.0, width);
        // What y loses, the height gains, which keeps the top edge still. For y 100, height 200
        // and a drag 30 down, y becomes 70 and height 230, and the top stays at 300.
        double y = B.y() + d.y(), height = B.height() - d.y();
        if (y < R.y()) {
            // The part below the page is cut from the height while y rises to the page's edge, so
            // the top edge again stays put.
            height -= R.y() - y;
            y = R.y();
        }
        if (height < 8) {
            // At the minimum height the lower edge is placed 8 below the fixed top. Leaving y as
            // dragged would push the table upward.
            y = B.y() + B.height() - 8;
            height = 8;
        }
        T->fitGridToBounds(QRectF(B.x(), y, width, height));
        // Row heights are adapted after the fit, since new column widths can change the room the
        // text needs. The lines and strokes are rebuilt last, from the final heights.
        for (int64_t r = 0; r < T->rowNumber(); ++r)
            T->adaptiveCellHeightWithRow(r);
        T->afreshDrawLine();
        T->refreshDocumentStrokes();
    }
}

// Adds a row after the last one if a row as tall as it still fits above the bottom margin, and
// beeps otherwise. With the page's edge at 0 and a row 40 high, a table whose lower edge is at 60
// leaves 20 and gets the row; at 55 it leaves 15 and does not.
void TPDFListView::addTableRowAtBottom(const std::shared_ptr<ZQTableAnnotation>& table)
{
    // Room below what the table is now, not below where the drag began.
    const QRectF R = pageBox(*this, *table);
    if (table->bounds().y() - bottomRowHeight(*table) > R.y() + kPageMargin)
        table->insertRowAtIndexBehind(table->rowNumber() - 1, 0);
    else
        beep();
}

// Takes the new column to be as wide as the last one. On a page ending at 612 with a last column
// of 90, a right edge at 500 needs 606 and fits, while 510 needs 616 and only beeps.
void TPDFListView::addTableColumnAtRight(const std::shared_ptr<ZQTableAnnotation>& table)
{
    const QRectF R = pageBox(*this, *table), b = table->bounds();
    if (R.x() + R.width() > b.x() + b.width() + lastColumnWidth(*table) + kPageMargin)
        table->insertColumnAtIndexBehind(table->columnNumber() - 1);
    else
        beep();
}

void TPDFListView::showTableTextField(const ZQTableAnnotation& table, const QPointF& origin)
{
    // Created on first use, then kept and reused; as a child of the view it is destroyed with it.
    // It lets mouse events through, so a drag passing over the label still reaches the view.
    if (!m_tableTextField) {
        m_tableTextField = new QLabel(this);
        m_tableTextField->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QString text = tableText(QStringLiteral("Column:%ld Row:%ld"));
    // Each replacement takes the first placeholder left, so the localized text must hold two of
    // them, the column count before the row count. Five columns and three rows give "Column:5
    // Row:3" from the untranslated text.
    text.replace(text.indexOf(QLatin1String("%ld")), 3, QString::number(table.columnNumber()));
    text.replace(text.indexOf(QLatin1String("%ld")), 3, QString::number(table.rowNumber()));
    m_tableTextField->setText(text);
    m_tableTextField->adjustSize();
    m_tableTextField->move(origin.toPoint());
    m_tableTextField->show();
}

void TPDFListView::removeTableTextField()
{
    if (m_tableTextField)
        m_tableTextField->hide();
}

// Empty before the label's first use and while it is hidden, which includes the time when the view
// itself isn't visible.
QString TPDFListView::tableTextFieldText() const
{
    return m_tableTextField && m_tableTextField->isVisible() ? m_tableTextField->text() : QString();
}

// --- the table-cell menu ---

QMenu* TPDFListView::tableMenu(QMenu* menu, const std::shared_ptr<ZQTableAnnotation>& table, const QPointF& point)
{
    // Puts the table's commands in front of whatever the menu already holds, and returns the same
    // menu. The table's current cell must be set beforehand, as it decides between the commands
    // for the whole table and those for a cell.
    if (!menu || !table)
        return menu;
    using Action = std::function<void(QAction*)>;
    const auto method = [this](void (TPDFListView::*command)(QAction*)) -> Action {
        return [this, command](QAction* sender) { (this->*command)(sender); };
    };
    // A null title stands for a separator.
    struct Item {
        const char* title;
        Action action;
        bool enabled;
    };
    std::vector<Item> items;
    const ZQCell cell = table->currentCell();
    if (cell.isNone()) {
        items = {{"Cut", [this](QAction*) { cut(); }, true},
                 {"Copy", [this](QAction*) { copy(); }, true},
                 {"Paste", [this](QAction*) { paste(); }, true},
                 {"Delete", [this](QAction*) { deleteActiveAnnotations(); }, true}};
    } else {
        const auto& lines = table->getCrossLines();
        const int64_t rows = table->rowNumber();
        const int64_t above = rows - cell.row, below = rows - cell.row - 1;
        // The index is checked for range before the line is read. Only "Add Row Above" depends on
        // the two block flags.
        const bool headerBlock = above >= 0 && size_t(above) < lines.size() && lines[size_t(above)].lineJoinStyle == 1 &&
                                 table->headerCount() > 4;
        const bool footerBlock = below >= 0 && size_t(below) < lines.size() && lines[size_t(below)].lineJoinStyle == 2 &&
                                 table->footerCount() > 4;
        const bool copied = m_cellCopyData != nullptr;
        items = {{"Edit", method(&TPDFListView::formAnnotTextEdit), true},
                 {nullptr, {}, true},
                 {"Add Row Above", method(&TPDFListView::addRowAbove), !headerBlock && !footerBlock},
                 {"Add Row Below", method(&TPDFListView::addRowBelow), true},
                 {nullptr, {}, true},
                 {"Add Column Before", method(&TPDFListView::addColumnBefore), true},
                 {"Add Column After", method(&TPDFListView::addColumnAfter), true},
                 {nullptr, {}, true},
                 {"Delete Row", method(&TPDFListView::deleteRow), true},
                 {"Delete Column", method(&TPDFListView::deleteColumn), true},
                 {"Delete Table", [this](QAction*) { deleteTabel(); }, true},
                 {"Cut", method(&TPDFListView::cutCell), true},
                 {"Copy", method(&TPDFListView::copyCell), true},
                 {"Paste", method(&TPDFListView::pasteCell), copied},
                 {"Paste and Match Style", method(&TPDFListView::pasteAndMatchStyle), copied},
                 {"Delete Cell Contents", method(&TPDFListView::deleteCellContents), true},
                 {"Clear All", method(&TPDFListView::clearAll), true}};
    }
    const QList<QAction*> existing = menu->actions();
    // With an empty menu this is null, and insertAction() then appends. Otherwise each item goes
    // before the same old first action, which keeps the items in list order.
    QAction* before = existing.isEmpty() ? nullptr : existing.front();
    for (const Item& item : items) {
        QAction* action = nullptr;
        if (!item.title) {
            action = new QAction(menu);
            action->setSeparator(true);
        } else {
            action = new QAction(tableText(QString::fromLatin1(item.title)), menu);
            // Carries the menu's point to the commands that read it back from their sender:
            // editing a cell's text and pasting.
            action->setData(point);
            action->setEnabled(item.enabled);
            if (item.enabled)
                connect(action, &QAction::triggered, this, [run = item.action, action] { run(action); });
        }
        menu->insertAction(before, action);
    }
    return menu;
}

namespace {

// A row or column command on the active table's current cell, then the page redrawn; nothing
// without them.
void editCurrentCell(TPDFListView& view, const std::function<void(ZQTableAnnotation&, const ZQCell&)>& edit)
{
    const auto table = asTable(view.activeAnnotation());
    if (!table || table->currentCell().isNone())
        return;
    edit(*table, table->currentCell());
    if (table->page())
        view.setNeedsDisplayAnnotationViewForPage(table->page());
}

}  // namespace

std::shared_ptr<ZQTableAnnotation> TPDFListView::activeTable() const { return asTable(activeAnnotation()); }

void TPDFListView::redrawTable(const std::shared_ptr<ZQTableAnnotation>& table)
{
    if (table && table->page())
        setNeedsDisplayAnnotationViewForPage(table->page());
}

// The cell commands store the cell list, so that the file and undo follow them.
void TPDFListView::tableCellsChanged(const std::shared_ptr<ZQTableAnnotation>& table)
{
    table->writeFormDataToContents();
    redrawTable(table);
}

// Gives null for a null table and for one with no current cell, so callers need a single test.
// This relies on a default ZQCell being none, as the table is dereferenced otherwise.
std::shared_ptr<ZQTableCellData> TPDFListView::currentTableCell(const std::shared_ptr<ZQTableAnnotation>& table)
{
    const ZQCell cell = table ? table->currentCell() : ZQCell();
    return cell.isNone() ? nullptr : table->getCellDataWithRow(cell.row, cell.column);
}

void TPDFListView::formAnnotTextEdit(QAction* sender)
{
    const auto table = activeTable();
    // The place to edit comes from the sender's data, so without a sender there is nothing to do.
    if (!table || !sender)
        return;
    table->editCellText(sender->data().toPointF(), this);
    table->writeFormDataToContents();
}

void TPDFListView::addRowAbove(QAction*)
{
    editCurrentCell(*this, [](ZQTableAnnotation& t, const ZQCell& cell) { t.insertRowAtIndexBefore(cell.row, 0); });
}

void TPDFListView::addRowBelow(QAction*)
{
    editCurrentCell(*this, [](ZQTableAnnotation& t, const ZQCell& cell) { t.insertRowAtIndexBehind(cell.row, 0); });
}

void TPDFListView::addColumnBefore(QAction*)
{
    editCurrentCell(*this, [](ZQTableAnnotation& t, const ZQCell& cell) { t.insertColumnAtIndexBefore(cell.column, 0); });
}

void TPDFListView::addColumnAfter(QAction*)
{
    editCurrentCell(*this, [](ZQTableAnnotation& t, const ZQCell& cell) { t.insertColumnAtIndexBehind(cell.column); });
}

void TPDFListView::deleteRow(QAction*)
{
    const auto table = activeTable();
    if (!table || table->currentCell().isNone())
        return;
    const int64_t row = table->currentCell().row, rows = table->rowNumber();
    const auto& lines = table->getCrossLines();
    const auto footer = [&](int64_t index) {
        return index >= 0 && size_t(index) < lines.size() && lines[size_t(index)].lineJoinStyle == 2;
    };
    if (footer(rows - row) || footer(rows - row - 1))
        table->removeRowAtIndexBehindLine(row);
    else
        table->removeRowAtIndex(row);
    redrawTable(table);
}

void TPDFListView::deleteColumn(QAction*)
{
    editCurrentCell(*this, [](ZQTableAnnotation& t, const ZQCell& cell) { t.removeColumnAtIndex(cell.column); });
}

// The deletion acts on the active annotations, so it only runs when the active one is a table.
void TPDFListView::deleteTabel()
{
    if (activeTable())
        deleteActiveAnnotations();
}

void TPDFListView::cutCell(QAction*)
{
    const auto table = activeTable();
    if (const auto cell = currentTableCell(table)) {
        // Must be a copy, because the cell itself is emptied next and a shared pointer to it would
        // leave nothing to paste. Font, alignment and text colour stay in the cell.
        m_cellCopyData = cell->copy();
        cell->string.clear();
        cell->backgroundColor.reset();
        tableCellsChanged(table);
    }
}

void TPDFListView::copyCell(QAction*)
{
    // The cell itself: a later edit of it is what a paste brings.
    if (const auto cell = currentTableCell(activeTable()))
        m_cellCopyData = cell;
}

// Both paste commands end here. The text is always replaced; font, alignment, text colour and
// background follow only with matchStyle. Nothing happens without a current cell or a copied one.
void TPDFListView::pasteTableCell(QAction* sender, bool matchStyle)
{
    const auto table = activeTable();
    const auto cell = currentTableCell(table);
    if (!cell || !m_cellCopyData)
        return;
    cell->string = m_cellCopyData->string;
    if (matchStyle) {
        cell->font = m_cellCopyData->font;
        cell->textAlignment = m_cellCopyData->textAlignment;
        cell->textColor = m_cellCopyData->textColor;
        cell->backgroundColor = m_cellCopyData->backgroundColor;
    }
    // The new text can need another row height, so that is settled before the lines and strokes
    // are rebuilt from it.
    table->adaptiveCellHeightWithRow(table->currentCell().row);
    table->afreshDrawLine();
    table->refreshDocumentStrokes();
    const QPointF point = sender ? sender->data().toPointF() : QPointF();
    // Observers are told before the cell list is written to the contents, and get the point (0, 0)
    // when the command had no sender.
    orlo::NotificationCenter::defaultCenter().post(kTableAnnotationDidChangeNotification, this, {{"point", point}});
    tableCellsChanged(table);
}

void TPDFListView::pasteCell(QAction* sender) { pasteTableCell(sender, false); }

void TPDFListView::pasteAndMatchStyle(QAction* sender) { pasteTableCell(sender, true); }

void TPDFListView::deleteCellContents(QAction*)
{
    const auto table = activeTable();
    if (const auto cell = currentTableCell(table)) {
        cell->string.clear();
        tableCellsChanged(table);
    }
}

// Empties the text of every cell and needs no current cell. Fonts, colours and the grid itself
// stay.
void TPDFListView::clearAll(QAction*)
{
    const auto table = activeTable();
    if (!table)
        return;
    for (const auto& row : table->rowDataList())
        for (const auto& cell : row)
            cell->string.clear();
    tableCellsChanged(table);
}

void TPDFListView::insertTableMenuItems(QMenu* menu, const std::shared_ptr<TPDFPage>& page, const QPointF& point)
{
    const auto table = activeTable();
    // Adds nothing unless the active table lies on the clicked page and under the clicked point.
    if (!table || table->page() != page || !table->hitTest(point))
        return;
    // The result is not used. The call is made for its effect on the table, and has to come before
    // tableMenu(), which reads the current cell.
    table->isInCellWithPoint(point);
    tableMenu(menu, table, point);
}
