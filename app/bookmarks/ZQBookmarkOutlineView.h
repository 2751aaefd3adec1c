#pragma once

#include "bookmarks/ZQBookmark.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::shared_ptr<ZQBookmark>)

// The outline's rows: the children of `data` at the top, folders open below them. Sessions
// show as leaves. Label, File and Page columns; labels of every node but separators can be
// edited in place.
class ZQBookmarkOutlineModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { LabelColumn = 0, FileColumn = 1, PageColumn = 2 };
    // The node a row shows, for every column.
    static constexpr int BookmarkRole = Qt::UserRole + 1;

    explicit ZQBookmarkOutlineModel(QObject* parent = nullptr) : QAbstractItemModel(parent) {}

    const ZQBookmark::Ptr& data() const { return m_data; }
    void setData(const ZQBookmark::Ptr& root);
    void reloadData();

    ZQBookmark::Ptr bookmarkAt(const QModelIndex& index) const;
    QModelIndex indexOf(const ZQBookmark::Ptr& node, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text a cell shows.
    static QString cellText(const ZQBookmark& node, int column);

signals:
    // A label was typed into a row.
    void labelEdited(const std::shared_ptr<ZQBookmark>& node);

private:
    ZQBookmark* nodeOf(const QModelIndex& index) const;
    ZQBookmark::Ptr m_data;
};

// Draws a separator row as a black line across every column; other rows as usual.
class ZQBookmarkOutlineRowView : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The panel of the bookmarks window: a three-column outline of a bookmark tree, which hands
// double clicks to its owner. Rows are counted as shown, from the top, folders open.
class ZQBookmarkOutlineView : public QWidget {
    Q_OBJECT
public:
    explicit ZQBookmarkOutlineView(QWidget* parent = nullptr);

    QTreeView* outlineView() const { return m_outlineView; }
    ZQBookmarkOutlineModel* model() const { return m_model; }

    const ZQBookmark::Ptr& data() const { return m_model->data(); }
    void setData(const ZQBookmark::Ptr& root) { m_model->setData(root); }
    void reloadData();

    std::function<void(ZQBookmarkOutlineView*)> doubleClickAction;
    void doubleClickBookmark();

    // --- the outline by rows ---
    int numberOfRows() const;
    ZQBookmark::Ptr itemAtRow(int row) const;
    int rowForItem(const ZQBookmark::Ptr& node) const;
    bool isItemExpanded(const ZQBookmark::Ptr& node) const;
    void expandItem(const ZQBookmark::Ptr& node);
    QList<int> selectedRows() const;
    void selectRowIndexes(const QList<int>& rows);
    // The row last clicked or right-clicked; -1 when that was on no row.
    int clickedRow() const { return m_clickedRow; }
    void setClickedRow(int row) { m_clickedRow = row; }
    void editLabelOfRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<ZQBookmark::Ptr> visibleItems() const;

    QTreeView* m_outlineView;
    ZQBookmarkOutlineModel* m_model;
    int m_clickedRow = -1;
};
