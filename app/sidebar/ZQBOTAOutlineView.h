#pragma once

#include "search/ZQTableViews.h"
#include "pdfview/ZQBOTAOutlineItem.h"

#include <QAbstractItemModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QMimeData;
class QTreeView;
class TPDFOutline;
class ZQBOTAOutlineView;

// The owner of the tree, the outline pane. Every call is optional.
class ZQBOTAOutlineViewDelegate {
public:
    virtual ~ZQBOTAOutlineViewDelegate() = default;
    virtual void BOTAOutlineViewDidReloadData(ZQBOTAOutlineView*, const std::shared_ptr<ZQBOTAOutlineItem>&) {}
    virtual void BOTAOutlineViewDidSelect(ZQBOTAOutlineView*, const ZQBOTAOutlineItems&) {}
    // A right click on a row (item set) or beside the rows (item null), at a global position.
    virtual void BOTAOutlineViewRightMouseDown(ZQBOTAOutlineView*, const std::shared_ptr<ZQBOTAOutlineItem>& item,
                                               const QPoint& globalPosition)
    {
        (void)item, (void)globalPosition;
    }
    // Writes the dragged rows; false refuses the drag.
    virtual bool BOTAOutlineViewWriteItems(ZQBOTAOutlineView*, const ZQBOTAOutlineItems&, QMimeData*) { return false; }
    // Whether a drop may move rows at all (the document takes changes).
    virtual bool BOTAOutlineViewAllowsDrop(ZQBOTAOutlineView*) { return true; }
    // A drop between rows: under `parent` (null for the first level) at `childIndex`.
    virtual bool BOTAOutlineViewAcceptDrop(ZQBOTAOutlineView*, const std::shared_ptr<ZQBOTAOutlineItem>& parent,
                                           int childIndex)
    {
        (void)parent, (void)childIndex;
        return false;
    }
};

// The tree's rows: the root row's children, or its search children while a search is on.
class ZQBOTAOutlineModel : public QAbstractItemModel {
public:
    explicit ZQBOTAOutlineModel(ZQBOTAOutlineView* view);
    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex&) const override { return 1; }
    bool hasChildren(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    ZQBOTAOutlineItem* itemOf(const QModelIndex& index) const;
    QModelIndex indexOf(const ZQBOTAOutlineItem* item) const;
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }

private:
    const ZQBOTAOutlineItems* rowsOf(const ZQBOTAOutlineItem* item) const;
    ZQBOTAOutlineView* m_view;
};

// Paints a row from its flags (selected, hovered, renamed) and its title with the search
// matches in bold; measures the row's height.
class ZQBOTAOutlineRowDelegate : public QStyledItemDelegate {
public:
    explicit ZQBOTAOutlineRowDelegate(ZQBOTAOutlineView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ZQBOTAOutlineView* m_view;
};

// The sidebar's outline tree: rows built from the document's outline root, filtered by a search
// (whole words and case kept in two settings), selection, expansion and hover kept in the rows'
// flags, drags and drops handed to the owner.
class ZQBOTAOutlineView : public QWidget, public ZQTocOutlineViewDelegate {
    Q_OBJECT
public:
    static inline const QString kDragType = QStringLiteral("kZQPDFViewOutlineDragDataType");
    static inline const QString kWholeWordsKey = QStringLiteral("BotaSearchWholeWordsKey");
    static inline const QString kCaseSensitiveKey = QStringLiteral("BotaSearchCaseSensitiveKey");

    explicit ZQBOTAOutlineView(QWidget* parent = nullptr);
    ~ZQBOTAOutlineView() override;

    ZQTocOutlineView* outlineView() const { return m_tree; }
    ZQBOTAOutlineModel* model() const { return m_model; }
    ZQBOTAOutlineViewDelegate* delegate = nullptr;

    std::shared_ptr<TPDFOutline> inputData() const { return m_inputData; }
    // Rebuilds the rows (expand type 0).
    void setInputData(const std::shared_ptr<TPDFOutline>& root);
    // The root row; never shown.
    std::shared_ptr<ZQBOTAOutlineItem> data;
    ZQBOTAOutlineItems selectItems;
    bool isSearchMode = false;
    QString searchKey;

    bool wholeWords() const;
    void setWholeWords(bool on);
    bool caseSensitive() const;
    void setCaseSensitive(bool on);
    bool isValidSearchMode() const { return isSearchMode && !searchKey.isEmpty(); }

    // Rebuilds the rows from the outline root: 0 keeps the rows collapsed, 1 expands, 2 collapses.
    void reloadData(int expandType);
    void reloadSearchChildrenWithItem(const std::shared_ptr<ZQBOTAOutlineItem>& item);
    bool hasContainString(const QString& key, const TPDFOutline& outline) const;
    void refreshSearch();

    // The search rules, on one title.
    static bool titleMatches(const QString& label, const QString& key, bool wholeWords, bool caseSensitive);
    // The matched ranges (start, length) of the key in the title, to show in bold.
    static std::vector<std::pair<int, int>> highlightRanges(const QString& label, const QString& key, bool wholeWords,
                                                           bool caseSensitive);
    // A row's height: its title measured at 14 points with a line height of 1.32 in the tree's
    // width less the indent (30 points and 20 for each level), plus 16, at least 40.
    static int rowHeight(const QString& label, int depth, int treeWidth);

    int numberOfRows() const;
    std::shared_ptr<ZQBOTAOutlineItem> itemAtRow(int row) const;
    int rowForItem(const ZQBOTAOutlineItem* item) const;
    // The page a row goes to; -1 for none.
    static int64_t pageOfRow(const ZQBOTAOutlineItem& item);
    // The row that stands for a page: of the open rows whose page is the latest at or before
    // `pageIndex`, the last; null when every open row's page comes after it. The page index
    // behind it is built from the rows once and dropped whenever they change, or when the
    // document's page list has changed since (`pageList`: its version), as a page moved in the
    // organiser while the pane was hidden moves its rows' pages.
    std::shared_ptr<ZQBOTAOutlineItem> rowOfPage(int64_t pageIndex, uint64_t pageList) const;
    // A row's page changed while the rows stayed (its destination was set anew).
    void forgetPageRows() { m_pageRows.reset(); }
    std::vector<int> selectedRows() const;
    // The row of the last press or right click; -1 for none.
    int clickedRow = -1;

    void selectItemWithOutlineItem(const std::shared_ptr<ZQBOTAOutlineItem>& item);
    void selectIndexWithIndex(int row);
    void cancelSelect();
    void selectAll();
    // Selection bookkeeping after the tree's selection changed: rows below a selected row drop
    // out, the rows' flags follow, the delegate hears of it when `notify`.
    void didSelect(bool notify);

    void expandAll();
    void collapseAll();
    void expandItem(const std::shared_ptr<ZQBOTAOutlineItem>& item, bool withChildren);
    bool isItemExpanded(const ZQBOTAOutlineItem* item) const;
    bool isExpandable(const ZQBOTAOutlineItem* item) const;
    // The tree shows the rows' own expansion flags again.
    void applyExpansion();
    // The shared pointer of a row of the current tree.
    std::shared_ptr<ZQBOTAOutlineItem> sharedItem(const ZQBOTAOutlineItem* item) const;

    // The tree's image tool tips: the place a row's outline goes to.
    std::optional<std::shared_ptr<ZQImageToolTipContext>> outlineViewImageContextForItem(ZQTocOutlineView*,
                                                                                    const QModelIndex& item) override;
    bool outlineViewGivesImageContexts(ZQTocOutlineView*) override { return true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ZQBOTAOutlineModel;
    std::shared_ptr<ZQBOTAOutlineItem> makeItem(const std::shared_ptr<TPDFOutline>& outline,
                                                const std::shared_ptr<ZQBOTAOutlineItem>& parent, int expandType);

    ZQTocOutlineView* m_tree = nullptr;
    ZQBOTAOutlineModel* m_model = nullptr;
    std::shared_ptr<TPDFOutline> m_inputData;
    bool m_quiet = false;
    // Each page of an open row with the last open row that goes to it.
    mutable std::optional<std::map<int64_t, std::shared_ptr<ZQBOTAOutlineItem>>> m_pageRows;
    mutable uint64_t m_pageRowsList = 0;  // the page list version m_pageRows was built for
};
