/*
 * Presents a bookmark tree in a three-column QTreeView: a model maps Qt indexes onto the shared
 * nodes, a delegate paints separators, and a panel widget offers the outline by row number. Each
 * model index carries a raw pointer to its node, while the model holds the root by shared pointer,
 * so after nodes leave the tree a model reset must come before old indexes are used again. The
 * root itself is not shown; it stands behind the invalid index. The panel's row numbers come from
 * walking the open folders afresh on each call, so they go stale once a folder opens or closes or
 * the tree changes. Mouse presses pass an event filter first, which records the clicked row before
 * the view reacts.
 */
#include "bookmarks/ZQBookmarkOutlineView.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAppearance.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

bool isFolder(const ZQBookmark& node) { return node.bookmarkType() == ZQBookmarkType::folder; }

// #0E1114 stands in when the appearance has no colour of that name.
QColor titleColor()
{
    return ZQAppearance::namedColor(QStringLiteral("ZQColor_Layout_H0")).value_or(QColor(QStringLiteral("#0E1114")));
}

}  // namespace

// --- model ---

void ZQBookmarkOutlineModel::setData(const ZQBookmark::Ptr& root)
{
    // The swap sits inside a reset so that the views drop indexes whose pointers lead into the old
    // tree before they ask for rows of the new one.
    beginResetModel();
    m_data = root;
    endResetModel();
}

void ZQBookmarkOutlineModel::reloadData()
{
    if (!m_data)
        return;
    // An empty reset: the root stays, but the views discard what they know of rows and read the
    // tree again.
    beginResetModel();
    endResetModel();
}

// An invalid index means the root here, as Qt passes one for the top level; bookmarkAt() returns
// null for the same index. The result is null when no root is set.
ZQBookmark* ZQBookmarkOutlineModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<ZQBookmark*>(index.internalPointer()) : m_data.get();
}

ZQBookmark::Ptr ZQBookmarkOutlineModel::bookmarkAt(const QModelIndex& index) const
{
    ZQBookmark* node = index.isValid() ? static_cast<ZQBookmark*>(index.internalPointer()) : nullptr;
    // Turns the index's raw pointer back into shared ownership, which requires that the node is
    // still held by a shared pointer, as the children lists do.
    return node ? node->shared_from_this() : nullptr;
}

// The row is the node's place in its parent's children, so the third child of the root gets row 2.
// Null, the root, a node without a parent and one its parent no longer lists all give an invalid
// index, which callers must expect.
QModelIndex ZQBookmarkOutlineModel::indexOf(const ZQBookmark::Ptr& node, int column) const
{
    if (!node || node == m_data)
        return {};
    const ZQBookmark::Ptr parent = node->parent();
    if (!parent)
        return {};
    const qsizetype row = parent->indexOfChild(node);
    return row < 0 ? QModelIndex() : createIndex(int(row), column, node.get());
}

QModelIndex ZQBookmarkOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    ZQBookmark* node = nodeOf(parent);
    // rowCount() is 0 for null nodes and non-folders and equals the number of children otherwise,
    // so passing these tests keeps children().at(row) in range.
    if (!node || row < 0 || row >= rowCount(parent) || column < 0 || column >= 3)
        return {};
    return createIndex(row, column, node->children().at(row).get());
}

QModelIndex ZQBookmarkOutlineModel::parent(const QModelIndex& child) const
{
    ZQBookmark* node = child.isValid() ? static_cast<ZQBookmark*>(child.internalPointer()) : nullptr;
    const ZQBookmark::Ptr up = node ? node->parent() : nullptr;
    // For a top-level row the parent is the root, which indexOf() turns into the invalid index
    // that Qt expects there. Other parents come back in column 0, the one column under which
    // rowCount() reports rows.
    return up ? indexOf(up) : QModelIndex();
}

int ZQBookmarkOutlineModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    ZQBookmark* node = nodeOf(parent);
    // A session reports no rows even when it has children, which makes it a leaf. The root passes
    // the same test: one that is not a folder leaves the outline empty.
    return node && isFolder(*node) ? int(node->children().size()) : 0;
}

bool ZQBookmarkOutlineModel::hasChildren(const QModelIndex& parent) const
{
    ZQBookmark* node = nodeOf(parent);
    // An empty folder answers false, so it gets no expand arrow.
    return node && isFolder(*node) && !node->children().isEmpty();
}

QString ZQBookmarkOutlineModel::cellText(const ZQBookmark& node, int column)
{
    switch (column) {
    case LabelColumn:
        return node.label();
    case PageColumn:
        return QString::number(node.pageIndex());
    case FileColumn: {
        const ZQBookmarkType type = node.bookmarkType();
        // Sessions show their number of children here although the outline does not open them.
        if (type == ZQBookmarkType::folder || type == ZQBookmarkType::session) {
            const qsizetype count = node.children().size();
            const QString comment = QStringLiteral("Bookmark folder description");
            // The number goes in after localisation, so a translation has to keep the %ld mark.
            // With untranslated text, 0 children give "0 items", 1 gives "1 item" and 3 give "3
            // items".
            return count == 1 ? appLocalizedString(QStringLiteral("1 item"), comment)
                              : appLocalizedString(QStringLiteral("%ld items"), comment).replace(QStringLiteral("%ld"), QString::number(count));
        }
        return node.fileURL().value_or(QString());
    }
    default:
        return {};
    }
}

QVariant ZQBookmarkOutlineModel::data(const QModelIndex& index, int role) const
{
    const ZQBookmark::Ptr node = bookmarkAt(index);
    if (!node)
        return {};
    // Answered ahead of the separator test below: the row delegate asks for this role to find out
    // that a row is a separator.
    if (role == BookmarkRole)
        return QVariant::fromValue(node);
    if (node->bookmarkType() == ZQBookmarkType::separator)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellText(*node, index.column());
    case Qt::DecorationRole:
        return index.column() == LabelColumn ? QVariant(node->icon()) : QVariant();
    case Qt::ForegroundRole:
        return titleColor();
    default:
        return {};
    }
}

bool ZQBookmarkOutlineModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const ZQBookmark::Ptr node = bookmarkAt(index);
    // Refuses what flags() does not offer for editing, so a direct call cannot label a separator
    // or write to another column.
    if (!node || role != Qt::EditRole || index.column() != LabelColumn || node->bookmarkType() == ZQBookmarkType::separator)
        return false;
    node->setLabel(value.toString());
    emit dataChanged(index, index);
    // Sent once the node carries the new label, so a listener can read it from the node.
    emit labelEdited(node);
    return true;
}

Qt::ItemFlags ZQBookmarkOutlineModel::flags(const QModelIndex& index) const
{
    const ZQBookmark::Ptr node = bookmarkAt(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == LabelColumn && node->bookmarkType() != ZQBookmarkType::separator)
        flags |= Qt::ItemIsEditable;
    // Matches rowCount(): whatever is not a folder, sessions included, has no rows below it.
    if (!isFolder(*node))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

QVariant ZQBookmarkOutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order must follow the Column enum, as the section number picks the title.
    static const char* const titles[] = {"Label", "File", "Page"};
    return section >= 0 && section < 3 ? appLocalizedString(QString::fromUtf8(titles[section])) : QString();
}

// --- rows ---

void ZQBookmarkOutlineRowView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Works from any column's index, since the model answers BookmarkRole alike for the whole row.
    const auto node = index.data(ZQBookmarkOutlineModel::BookmarkRole).value<std::shared_ptr<ZQBookmark>>();
    if (!node || node->bookmarkType() != ZQBookmarkType::separator) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The view paints cell by cell, so each cell draws its own piece at the same height and the
    // pieces join up. A cell with top 40 and height 20 gets its one-pixel line at y = 49.
    const int y = option.rect.center().y();
    painter->fillRect(QRect(option.rect.left(), y, option.rect.width(), 1), Qt::black);
}

// --- panel ---

ZQBookmarkOutlineView::ZQBookmarkOutlineView(QWidget* parent)
    : QWidget(parent), m_outlineView(new QTreeView(this)), m_model(new ZQBookmarkOutlineModel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_outlineView);
    m_outlineView->setModel(m_model);
    m_outlineView->setItemDelegate(new ZQBookmarkOutlineRowView(m_outlineView));
    m_outlineView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double click is not among the triggers, because it belongs to doubleClickAction.
    m_outlineView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Lets the tree view take one row's height for all of them instead of measuring each.
    m_outlineView->setUniformRowHeights(true);
    m_outlineView->setAllColumnsShowFocus(true);
    m_outlineView->header()->setStretchLastSection(false);
    // The label column takes the spare width; for that the last section must not stretch as well.
    m_outlineView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // A scroll area's mouse events arrive at its viewport, so the filter has to sit there and not
    // on the tree view.
    m_outlineView->viewport()->installEventFilter(this);
    // No drop is taken: the outline accepts none.
    m_outlineView->setAcceptDrops(false);
    connect(m_outlineView, &QTreeView::doubleClicked, this, [this] { doubleClickBookmark(); });
}

void ZQBookmarkOutlineView::reloadData()
{
    if (!data())
        return;
    // Folders that were open stay open, and the selected nodes selected where they are still shown.
    QList<ZQBookmark::Ptr> expanded;
    for (const ZQBookmark::Ptr& node : visibleItems())
        if (isItemExpanded(node))
            expanded.append(node);
    QList<ZQBookmark::Ptr> selected;
    for (const int row : selectedRows())
        selected.append(itemAtRow(row));
    // The reset makes the view forget open folders and selection, which is why both were gathered
    // as nodes beforehand. Row numbers would not do, as the tree may have changed.
    m_model->reloadData();
    for (const ZQBookmark::Ptr& node : expanded)
        expandItem(node);
    // Rows are looked up after the folders are open again: rowForItem() finds a node only while
    // the folders above it are expanded. Nodes no longer shown give -1 and drop out.
    QList<int> rows;
    for (const ZQBookmark::Ptr& node : selected)
        if (const int row = rowForItem(node); row >= 0)
            rows.append(row);
    selectRowIndexes(rows);
}

void ZQBookmarkOutlineView::doubleClickBookmark()
{
    if (doubleClickAction)
        doubleClickAction(this);
}

// Walks depth first, a folder before its contents. With an open folder A holding B and C, followed
// by D, the rows are A 0, B 1, C 2, D 3; with A closed they are A 0, D 1.
QList<ZQBookmark::Ptr> ZQBookmarkOutlineView::visibleItems() const
{
    QList<ZQBookmark::Ptr> items;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < m_model->rowCount(parent); ++row) {
            const QModelIndex index = m_model->index(row, 0, parent);
            items.append(m_model->bookmarkAt(index));
            if (m_outlineView->isExpanded(index))
                walk(index);
        }
    };
    if (data())
        walk({});
    return items;
}

int ZQBookmarkOutlineView::numberOfRows() const { return int(visibleItems().size()); }

ZQBookmark::Ptr ZQBookmarkOutlineView::itemAtRow(int row) const
{
    const QList<ZQBookmark::Ptr> items = visibleItems();
    return row >= 0 && row < items.size() ? items.at(row) : nullptr;
}

// Gives -1 for a node that is not shown, such as one inside a closed folder.
int ZQBookmarkOutlineView::rowForItem(const ZQBookmark::Ptr& node) const { return int(visibleItems().indexOf(node)); }

bool ZQBookmarkOutlineView::isItemExpanded(const ZQBookmark::Ptr& node) const
{
    const QModelIndex index = m_model->indexOf(node);
    return index.isValid() && m_outlineView->isExpanded(index);
}

void ZQBookmarkOutlineView::expandItem(const ZQBookmark::Ptr& node) { m_outlineView->expand(m_model->indexOf(node)); }

QList<int> ZQBookmarkOutlineView::selectedRows() const
{
    QList<int> rows;
    const QList<ZQBookmark::Ptr> items = visibleItems();
    for (const QModelIndex& index : m_outlineView->selectionModel()->selectedRows())
        if (const qsizetype row = items.indexOf(m_model->bookmarkAt(index)); row >= 0)
            rows.append(int(row));
    // The selection model does not promise the order of the rows on screen, so they are sorted
    // from the top down.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the selection; an empty list clears it. Row numbers for which there is no item are
// passed over.
void ZQBookmarkOutlineView::selectRowIndexes(const QList<int>& rows)
{
    QItemSelection selection;
    for (const int row : rows)
        if (const ZQBookmark::Ptr node = itemAtRow(row))
            selection.select(m_model->indexOf(node, 0), m_model->indexOf(node, 2));
    m_outlineView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty())
        if (const ZQBookmark::Ptr node = itemAtRow(rows.last()))
            m_outlineView->selectionModel()->setCurrentIndex(m_model->indexOf(node), QItemSelectionModel::NoUpdate);
}

// A row out of range does nothing, and a separator opens no editor because flags() does not mark
// it editable.
void ZQBookmarkOutlineView::editLabelOfRow(int row)
{
    if (const ZQBookmark::Ptr node = itemAtRow(row)) {
        const QModelIndex index = m_model->indexOf(node, ZQBookmarkOutlineModel::LabelColumn);
        m_outlineView->scrollTo(index);
        m_outlineView->edit(index);
    }
}

bool ZQBookmarkOutlineView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_outlineView->viewport()) {
        QPoint position;
        bool pressed = false;
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            position = static_cast<QMouseEvent*>(event)->position().toPoint();
            pressed = true;
        } else if (event->type() == QEvent::ContextMenu) {
            position = static_cast<QContextMenuEvent*>(event)->pos();
            pressed = true;
        }
        if (pressed) {
            const QModelIndex index = m_outlineView->indexAt(position);
            // Set before the view handles the event, so a doubleClickAction or a menu handler can
            // already read clickedRow(). Any column will do, since bookmarkAt() finds the same
            // node across the row.
            m_clickedRow = index.isValid() ? rowForItem(m_model->bookmarkAt(index)) : -1;
        }
    }
    return QWidget::eventFilter(watched, event);
}
