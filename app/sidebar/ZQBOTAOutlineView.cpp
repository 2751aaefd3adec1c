/*
 * Shows a document outline as a tree of rows that can be selected, dragged, searched, opened and
 * closed. reloadData turns the outline into items; the model serves them to the tree with their
 * full child lists or, in search mode, the filtered ones, and the row delegate paints from flags
 * kept in the items. Selection changes, context menus and drops go on to the owner's delegate.
 * Code here that changes the selection itself sets m_quiet first, and whatever changes the shown
 * rows must drop the m_pageRows cache.
 */
#include "sidebar/ZQBOTAOutlineView.h"

#include "navigation/TPDFOutline.h"
#include "pdfview/TPDFListView.h"
#include "search/ZQBotaSearchViewController.h"
#include "platform/SettingsStore.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTreeView>

#include <algorithm>
#include <iterator>
#include <cmath>

namespace {

constexpr int kMinimumRowHeight = 40;
constexpr int kIndent = 30;
// Also the tree's own indentation, so the width rowHeight takes off for each level stays in step
// with what the tree draws.
constexpr int kLevelIndent = 20;

// Sizes are in the points of the original layout, one point to a pixel.
QFont titleFont(int size)
{
    // Inter stands for the system's text face; the application font when it is missing.
    QFont font = QFontDatabase::families().contains(QStringLiteral("Inter")) ? QFont(QStringLiteral("Inter"))
                                                                              : QApplication::font();
    font.setPixelSize(size);
    return font;
}

QString labelOf(const TPDFOutline& outline)
{
    return outline.label().value_or(QString());
}

const QRegularExpression& wordExpression()
{
    // Built once and kept. The apostrophe counts as part of a word, so "don't" is one word and a
    // whole-word search for "don" passes over it.
    static const QRegularExpression words(QStringLiteral("\\b[\\w']+\\b"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return words;
}

}  // namespace

// ---- model ----

ZQBOTAOutlineModel::ZQBOTAOutlineModel(ZQBOTAOutlineView* view)
    : QAbstractItemModel(view)
    , m_view(view)
{
}

// Picks the child list the tree sees for a row. The filtered lists come from
// reloadSearchChildrenWithItem, which must have run before the view asks in search mode. The root
// shows nothing when no title in the outline matches.
const ZQBOTAOutlineItems* ZQBOTAOutlineModel::rowsOf(const ZQBOTAOutlineItem* item) const
{
    static const ZQBOTAOutlineItems none;
    if (!item)
        return &none;
    if (!m_view->isValidSearchMode())
        return &item->children;
    if (item == m_view->data.get() && !m_view->hasContainString(m_view->searchKey, *item->outline))
        return &none;
    return &item->searchChildren;
}

// An invalid index stands for the root, which has no row of its own. The pointer inside an index
// is raw, so items must outlive the indexes made from them.
ZQBOTAOutlineItem* ZQBOTAOutlineModel::itemOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<ZQBOTAOutlineItem*>(index.internalPointer()) : m_view->data.get();
}

QModelIndex ZQBOTAOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    const auto* rows = rowsOf(itemOf(parent));
    // An empty tree gives an invalid index for row 0, which ends the loops that walk the rows from
    // there.
    if (row < 0 || column != 0 || size_t(row) >= rows->size())
        return {};
    return createIndex(row, column, rows->at(size_t(row)).get());
}

QModelIndex ZQBOTAOutlineModel::indexOf(const ZQBOTAOutlineItem* item) const
{
    const auto parent = item ? item->parentRow() : nullptr;
    if (!item || item == m_view->data.get() || !parent)
        return {};
    // The row number is the position in the list now shown, so an item filtered out by the search
    // has no index.
    const auto* rows = rowsOf(parent.get());
    const auto it = std::find_if(rows->begin(), rows->end(), [item](const auto& row) { return row.get() == item; });
    return it == rows->end() ? QModelIndex() : createIndex(int(it - rows->begin()), 0, const_cast<ZQBOTAOutlineItem*>(item));
}

QModelIndex ZQBOTAOutlineModel::parent(const QModelIndex& child) const
{
    const auto* item = itemOf(child);
    // itemOf gives the root for an invalid child, hence the check. The parent of a top-level row
    // is the root, which indexOf turns into the invalid index Qt expects.
    const auto parent = child.isValid() ? item->parentRow() : nullptr;
    return parent ? indexOf(parent.get()) : QModelIndex();
}

int ZQBOTAOutlineModel::rowCount(const QModelIndex& parent) const
{
    return int(rowsOf(itemOf(parent))->size());
}

bool ZQBOTAOutlineModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant ZQBOTAOutlineModel::data(const QModelIndex& index, int role) const
{
    const auto* item = index.isValid() ? itemOf(index) : nullptr;
    if (!item)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return labelOf(*item->outline);
    if (role == Qt::ToolTipRole) {
        const auto label = zqoutline::pageLabel(*item->outline);
        return label ? QVariant(*label) : QVariant();
    }
    return {};
}

Qt::ItemFlags ZQBOTAOutlineModel::flags(const QModelIndex& index) const
{
    // The root takes drops so that rows can be dropped between the top-level ones.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList ZQBOTAOutlineModel::mimeTypes() const
{
    return {ZQBOTAOutlineView::kDragType};
}

QMimeData* ZQBOTAOutlineModel::mimeData(const QModelIndexList& indexes) const
{
    // Null keeps the drag from starting, here and when the delegate declines to write the items.
    if (!m_view->delegate)
        return nullptr;
    ZQBOTAOutlineItems items;
    for (const auto& index : indexes) {
        if (auto item = m_view->sharedItem(itemOf(index)))
            items.push_back(item);
    }
    auto* mime = new QMimeData;
    if (!m_view->delegate->BOTAOutlineViewWriteItems(m_view, items, mime)) {
        delete mime;
        return nullptr;
    }
    return mime;
}

bool ZQBOTAOutlineModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                         const QModelIndex&) const
{
    // Only between rows, never onto one.
    return data && data->hasFormat(ZQBOTAOutlineView::kDragType) && row >= 0 && m_view->delegate &&
           m_view->delegate->BOTAOutlineViewAllowsDrop(m_view);
}

bool ZQBOTAOutlineModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                      const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // A null target means the top level; row is the gap the drop fell into, 0 being above the
    // first child.
    const auto target = parent.isValid() ? m_view->sharedItem(itemOf(parent)) : nullptr;
    m_view->delegate->BOTAOutlineViewAcceptDrop(m_view, target, row);
    // The owner moved the rows and rebuilt the tree: the view has nothing left to remove.
    return false;
}


// ---- row painting ----

ZQBOTAOutlineRowDelegate::ZQBOTAOutlineRowDelegate(ZQBOTAOutlineView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

void ZQBOTAOutlineRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const auto* item = m_view->model()->itemOf(index);
    if (!item || !index.isValid())
        return;
    auto* library = ComponentLibrary::shared();
    painter->save();
    // The background runs from the tree's left edge across the indentation, while the frame and
    // the text stay in the row's own rectangle.
    QRect back = option.rect;
    back.setLeft(0);
    // Selection comes from the item's flag and not from the style option, and it wins over hover.
    if (item->select)
        painter->fillRect(back, QColor::fromRgbF(0.556f, 0.615f, 0.748f, 0.35f));
    else if (item->hover)
        painter->fillRect(back, library->getComponentColorFromKey(QStringLiteral("colorFill/hov")));
    if (item->isEdit) {
        painter->setPen(library->getComponentColorFromKey(QStringLiteral("colorPrimary/base")));
        painter->drawRect(option.rect.adjusted(1, 4, -2, -5));
    }
    const QString label = labelOf(*item->outline);
    const QRect textRect = option.rect.adjusted(4, 8, -8, -8);
    QTextLayout layout(label, titleFont(13));
    QList<QTextLayout::FormatRange> formats;
    if (m_view->isValidSearchMode()) {
        for (const auto& [start, length] :
             ZQBOTAOutlineView::highlightRanges(label, m_view->searchKey, m_view->wholeWords(), m_view->caseSensitive())) {
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = length;
            range.format.setFontWeight(QFont::Bold);
            range.format.setForeground(library->getComponentColorFromKey(QStringLiteral("colorWarning/base")));
            formats.append(range);
        }
    }
    layout.setFormats(formats);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(textRect.width());
        line.setPosition(QPointF(0, y));
        // The same line spacing as in rowHeight; y ends as the height of the whole block.
        y += line.height() * 1.32;
    }
    layout.endLayout();
    painter->setPen(library->getComponentColorFromKey(QStringLiteral("colorText/1")));
    layout.draw(painter, QPointF(textRect.left(), textRect.top() + std::max<qreal>(0, (textRect.height() - y) / 2)));
    painter->restore();
}

QSize ZQBOTAOutlineRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const auto* item = m_view->model()->itemOf(index);
    if (!item || !index.isValid())
        return {0, kMinimumRowHeight};
    // Titles wrap at the viewport's width, so the height of a row depends on it.
    const int width = m_view->outlineView()->viewport()->width();
    return {width, ZQBOTAOutlineView::rowHeight(labelOf(*item->outline), item->depth(), width)};
}

// ---- view ----

ZQBOTAOutlineView::ZQBOTAOutlineView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new ZQTocOutlineView(this);
    // Rows paint their own selection.
    m_tree->selectionHighlightStyle = ZQTocOutlineView::SelectionHighlightStyle::none;
    m_model = new ZQBOTAOutlineModel(this);
    m_tree->setModel(m_model);
    m_tree->setItemDelegate(new ZQBOTAOutlineRowDelegate(this));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(false);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setDragDropMode(QAbstractItemView::DragDrop);
    m_tree->setDefaultDropAction(Qt::MoveAction);
    m_tree->setDragEnabled(true);
    m_tree->setAcceptDrops(true);
    m_tree->setDropIndicatorShown(true);
    // Without tracking, moves with no button held would not reach the event filter, and hover
    // could not follow the pointer.
    m_tree->setMouseTracking(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setIndentation(kLevelIndent);
    // The viewport receives the mouse and context menu events and the tree itself the keys, so
    // both are watched.
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    // Rows paint their own selection; the branch column beside them follows it.
    m_tree->setStyleSheet(QStringLiteral("QTreeView { background: #F2F9FF; border: none; }"
                                         "QTreeView::item:selected { background: transparent; }"
                                         "QTreeView::branch:selected { background: rgba(142, 157, 191, 89); }"));
    layout->addWidget(m_tree);

    m_tree->setTocDelegate(this, this);
    m_tree->enableImageToolTips();

    // The page cache holds only rows reachable in the open tree, so opening or closing one makes
    // it outdated. The item's flag is kept equal to the tree's state.
    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        m_pageRows.reset();
        if (auto* item = m_model->itemOf(index); item && index.isValid())
            item->isItemExpanded = true;
    });
    connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        m_pageRows.reset();
        if (auto* item = m_model->itemOf(index); item && index.isValid())
            item->isItemExpanded = false;
    });
    // The cache shares ownership of its items, so after a change of rows it would go on answering
    // with ones no longer in the tree.
    const auto forget = [this] { m_pageRows.reset(); };
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, forget);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, forget);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, forget);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, forget);
    // Connected after setModel, which gives the tree a new selection model. m_quiet holds back the
    // answer while code here changes the selection.
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_quiet)
            didSelect(true);
    });
}

ZQBOTAOutlineView::~ZQBOTAOutlineView() = default;

std::optional<std::shared_ptr<ZQImageToolTipContext>> ZQBOTAOutlineView::outlineViewImageContextForItem(ZQTocOutlineView*,
                                                                                                       const QModelIndex& item)
{
    const ZQBOTAOutlineItem* row = item.isValid() ? m_model->itemOf(item) : nullptr;
    // No value for a missing row or outline, but a null context for an outline without a
    // destination, so the caller can tell the two apart.
    if (!row || !row->outline)
        return std::nullopt;
    std::shared_ptr<TPDFDestination> destination = row->outline->destination();
    if (!destination)
        return std::shared_ptr<ZQImageToolTipContext>();
    return std::make_shared<ZQSearchDestinationContext>(std::move(destination));
}

bool ZQBOTAOutlineView::wholeWords() const
{
    return orlo::SettingsStore::standard().boolForKey(kWholeWordsKey);
}

void ZQBOTAOutlineView::setWholeWords(bool)
{
    // The argument is not read: the option comes from the settings store, which must already hold
    // the new value when this runs.
    refreshSearch();
}

bool ZQBOTAOutlineView::caseSensitive() const
{
    return orlo::SettingsStore::standard().boolForKey(kCaseSensitiveKey);
}

void ZQBOTAOutlineView::setCaseSensitive(bool)
{
    refreshSearch();
}

void ZQBOTAOutlineView::setInputData(const std::shared_ptr<TPDFOutline>& root)
{
    m_inputData = root;
    reloadData(0);
}

// Builds the items depth first, each holding its outline and its parent. expandType 1 marks the
// rows open, 2 marks them closed, and another value leaves the default. The item returned to the
// outermost caller is not marked.
std::shared_ptr<ZQBOTAOutlineItem> ZQBOTAOutlineView::makeItem(const std::shared_ptr<TPDFOutline>& outline,
                                                               const std::shared_ptr<ZQBOTAOutlineItem>& parent,
                                                               int expandType)
{
    auto item = std::make_shared<ZQBOTAOutlineItem>();
    item->outline = outline;
    item->parent = parent;
    for (const auto& child : outline->children()) {
        auto row = makeItem(child, item, expandType);
        if (expandType == 1)
            row->isItemExpanded = true;
        else if (expandType == 2)
            row->isItemExpanded = false;
        item->children.push_back(std::move(row));
    }
    return item;
}

// Replaces the whole item tree inside a model reset, so pointers to former items no longer match a
// row. Without input data the rows stay as they are, yet the delegate is told all the same.
void ZQBOTAOutlineView::reloadData(int expandType)
{
    if (m_inputData) {
        std::shared_ptr<ZQBOTAOutlineItem> root;
        if (m_inputData->numberOfChildren() > 0) {
            root = makeItem(m_inputData, nullptr, expandType);
        } else {
            root = std::make_shared<ZQBOTAOutlineItem>();
            root->isItemExpanded = expandType == 1;
        }
        m_quiet = true;
        m_model->beginReset();
        // The old rows live on until the model has let go of them.
        const auto old = std::exchange(data, root);
        // The filtered lists must be ready before endReset, when the tree starts asking the model
        // for rows again.
        if (isValidSearchMode())
            reloadSearchChildrenWithItem(data);
        m_model->endReset();
        // The reset makes the tree forget which rows were open, so their state is set from the
        // items' flags.
        applyExpansion();
        m_quiet = false;
    }
    if (delegate)
        delegate->BOTAOutlineViewDidReloadData(this, data ? data : std::make_shared<ZQBOTAOutlineItem>());
}

// The title must contain the key and, with whole words, also have a word equal to it. "Cats and
// dogs" contains "cat", but its words are cats, and, dogs, so only a search without whole words
// finds it.
bool ZQBOTAOutlineView::titleMatches(const QString& label, const QString& key, bool wholeWords, bool caseSensitive)
{
    const QString title = caseSensitive ? label : label.toLower();
    const QString text = caseSensitive ? key : key.toLower();
    if (!title.contains(text))
        return false;
    if (!wholeWords)
        return true;
    for (auto it = wordExpression().globalMatch(title); it.hasNext();) {
        if (it.next().captured() == text)
            return true;
    }
    return false;
}

std::vector<std::pair<int, int>> ZQBOTAOutlineView::highlightRanges(const QString& label, const QString& key,
                                                                    bool wholeWords, bool caseSensitive)
{
    std::vector<std::pair<int, int>> ranges;
    // The plain search below steps on by the key's length, so an empty key would be found at the
    // same place forever.
    if (key.isEmpty())
        return ranges;
    const QString title = caseSensitive ? label : label.toLower();
    const QString text = caseSensitive ? key : key.toLower();
    if (wholeWords) {
        QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
        if (!caseSensitive)
            options |= QRegularExpression::CaseInsensitiveOption;
        // Escaping makes characters such as a dot or a bracket in the key stand for themselves.
        const QRegularExpression expression(QStringLiteral("\\b") + QRegularExpression::escape(text) + QStringLiteral("\\b"),
                                            options);
        for (auto it = expression.globalMatch(title); it.hasNext();) {
            const auto match = it.next();
            ranges.emplace_back(int(match.capturedStart()), int(match.capturedLength()));
        }
    } else {
        // Matches do not overlap: "ana" in "banana" is found at 1, the search resumes at 4 and
        // finds no more, which leaves the one range (1, 3).
        for (qsizetype at = title.indexOf(text); at >= 0; at = title.indexOf(text, at + text.size()))
            ranges.emplace_back(int(at), int(text.size()));
    }
    // Lowercasing can change lengths: only ranges inside the shown title count.
    std::erase_if(ranges, [&label](const auto& range) { return range.first + range.second > label.size(); });
    return ranges;
}

int ZQBOTAOutlineView::rowHeight(const QString& label, int depth, int treeWidth)
{
    // At depth 2 in a tree 300 wide, 300 - (30 + 40) leaves 230. The floor of 1 keeps the width
    // positive for deep rows in a narrow tree.
    const int width = std::max(1, treeWidth - (kIndent + kLevelIndent * depth));
    QTextLayout layout(label, titleFont(14));
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    qreal height = 0;
    // Stops once the height reaches the cap, so a very long title is not laid out to its end.
    for (QTextLine line = layout.createLine(); line.isValid() && height < 200; line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height() * 1.32;
    }
    layout.endLayout();
    return std::max(kMinimumRowHeight, int(std::ceil(std::min<qreal>(height, 200))) + 16);
}

// Looks through the outline and everything below it with a stack instead of recursion, so a branch
// counts even when only a deep descendant matches. The two options are read once for the whole
// walk.
bool ZQBOTAOutlineView::hasContainString(const QString& key, const TPDFOutline& outline) const
{
    const bool whole = wholeWords();
    const bool exact = caseSensitive();
    std::vector<const TPDFOutline*> stack{&outline};
    while (!stack.empty()) {
        const auto* current = stack.back();
        stack.pop_back();
        if (titleMatches(labelOf(*current), key, whole, exact))
            return true;
        // Pushed last to first, so that the first child is looked at next.
        for (auto it = current->children().rbegin(); it != current->children().rend(); ++it)
            stack.push_back(it->get());
    }
    return false;
}

// Fills searchChildren for the item and the rows below it. A child stays when it or a descendant
// matches: with "Intro" and "Index" under "Part", the key "index" keeps Part and Index and drops
// Intro. The rows are marked open so that matches do not hide in a closed branch.
void ZQBOTAOutlineView::reloadSearchChildrenWithItem(const std::shared_ptr<ZQBOTAOutlineItem>& item)
{
    if (!item)
        return;
    ZQBOTAOutlineItems stack{item};
    while (!stack.empty()) {
        auto row = stack.back();
        stack.pop_back();
        row->searchChildren.clear();
        for (const auto& child : row->children) {
            if (hasContainString(searchKey, *child->outline))
                row->searchChildren.push_back(child);
            stack.push_back(child);
        }
        row->isItemExpanded = true;
    }
}

void ZQBOTAOutlineView::refreshSearch()
{
    // Outside search mode the options change nothing that is shown, so the tree is left alone.
    if (!isValidSearchMode())
        return;
    reloadData(0);
    expandAll();
}

int ZQBOTAOutlineView::numberOfRows() const
{
    int count = 0;
    // indexBelow steps over what lies inside closed rows. Row numbers in this class count the same
    // way, so they shift when a row above opens or closes.
    for (QModelIndex index = m_model->index(0, 0, {}); index.isValid(); index = m_tree->indexBelow(index))
        ++count;
    return count;
}

std::shared_ptr<ZQBOTAOutlineItem> ZQBOTAOutlineView::itemAtRow(int row) const
{
    if (row < 0)
        return nullptr;
    // Walks down from the top; a number past the last row ends on an invalid index and gives null.
    QModelIndex index = m_model->index(0, 0, {});
    for (int i = 0; index.isValid() && i < row; ++i)
        index = m_tree->indexBelow(index);
    return index.isValid() ? sharedItem(m_model->itemOf(index)) : nullptr;
}

// Gives -1 for an item that is not shown, be it filtered out or inside a closed row.
int ZQBOTAOutlineView::rowForItem(const ZQBOTAOutlineItem* item) const
{
    int row = 0;
    for (QModelIndex index = m_model->index(0, 0, {}); index.isValid(); index = m_tree->indexBelow(index), ++row) {
        if (m_model->itemOf(index) == item)
            return row;
    }
    return -1;
}

int64_t ZQBOTAOutlineView::pageOfRow(const ZQBOTAOutlineItem& item)
{
    // The not-found value is unsigned, so it is turned into -1 by comparison and not by a cast;
    // rowOfPage skips such rows by their sign.
    const uint64_t page = item.outline ? zqoutline::pageIndex(*item.outline) : zqoutline::kNotFound;
    return page == zqoutline::kNotFound ? int64_t(-1) : int64_t(page);
}

// Finds the shown row a page falls under: the one with the greatest page not past it. With rows on
// pages 0, 4, 4 and 9, page 6 gives the second row on page 4, since later rows overwrite earlier
// ones. A page before the first entry gives null.
std::shared_ptr<ZQBOTAOutlineItem> ZQBOTAOutlineView::rowOfPage(int64_t pageIndex, uint64_t pageList) const
{
    // Built on first use and kept until the shown rows change or the caller passes another
    // pageList.
    if (!m_pageRows || m_pageRowsList != pageList) {
        m_pageRows.emplace();
        m_pageRowsList = pageList;
        for (QModelIndex index = m_model->index(0, 0, {}); index.isValid(); index = m_tree->indexBelow(index))
            if (std::shared_ptr<ZQBOTAOutlineItem> item = sharedItem(m_model->itemOf(index)))
                if (const int64_t page = pageOfRow(*item); page >= 0)
                    (*m_pageRows)[page] = std::move(item);
    }
    const auto after = m_pageRows->upper_bound(pageIndex);
    return after == m_pageRows->begin() ? nullptr : std::prev(after)->second;
}

// Finds the owning pointer for a raw one by looking through the parent's full child list, which
// holds the item in search mode too.
std::shared_ptr<ZQBOTAOutlineItem> ZQBOTAOutlineView::sharedItem(const ZQBOTAOutlineItem* item) const
{
    if (!item)
        return nullptr;
    if (item == data.get())
        return data;
    const auto parent = item->parentRow();
    if (!parent)
        return nullptr;
    for (const auto& sibling : parent->children) {
        if (sibling.get() == item)
            return sibling;
    }
    return nullptr;
}

std::vector<int> ZQBOTAOutlineView::selectedRows() const
{
    std::vector<int> rows;
    int row = 0;
    for (QModelIndex index = m_model->index(0, 0, {}); index.isValid(); index = m_tree->indexBelow(index), ++row) {
        if (m_tree->selectionModel()->isSelected(index))
            rows.push_back(row);
    }
    return rows;
}

// Carries the tree's selection over to the items' flags and selectItems, keeping only the topmost
// of nested rows. With a chapter and one of its sections selected, only the chapter is kept.
void ZQBOTAOutlineView::didSelect(bool notify)
{
    for (const auto& item : selectItems)
        item->select = false;
    ZQBOTAOutlineItems collected;
    for (const int row : selectedRows()) {
        if (auto item = itemAtRow(row))
            collected.push_back(item);
    }
    ZQBOTAOutlineItems kept;
    for (const auto& item : collected) {
        bool below = false;
        // Climbs to the root, so a row is dropped even when its selected ancestor is several
        // levels up.
        for (auto up = item->parentRow(); up && !below; up = up->parentRow())
            below = std::find(collected.begin(), collected.end(), up) != collected.end();
        if (!below) {
            item->select = true;
            kept.push_back(item);
        }
    }
    selectItems = kept;
    m_tree->viewport()->update();
    if (notify && delegate)
        delegate->BOTAOutlineViewDidSelect(this, selectItems);
}

// Selects this one row without telling the delegate: m_quiet stops the signal, then didSelect runs
// with notify off. An item that is not shown leaves the selection empty.
void ZQBOTAOutlineView::selectItemWithOutlineItem(const std::shared_ptr<ZQBOTAOutlineItem>& item)
{
    const QModelIndex index = m_model->indexOf(item.get());
    m_quiet = true;
    m_tree->selectionModel()->clearSelection();
    if (index.isValid())
        m_tree->selectionModel()->select(index, QItemSelectionModel::Select);
    m_quiet = false;
    didSelect(false);
}

void ZQBOTAOutlineView::selectIndexWithIndex(int row)
{
    selectItemWithOutlineItem(itemAtRow(row));
}

void ZQBOTAOutlineView::cancelSelect()
{
    // With the signal held back didSelect does not run, so the flags are cleared by hand below.
    m_quiet = true;
    m_tree->selectionModel()->clearSelection();
    m_quiet = false;
    for (const auto& item : selectItems)
        item->select = false;
    m_tree->viewport()->update();
}

// Unlike didSelect, this keeps children beside their selected parents in selectItems, and the
// delegate is not told. Rows inside closed ones are left out.
void ZQBOTAOutlineView::selectAll()
{
    m_quiet = true;
    m_tree->selectAll();
    m_quiet = false;
    ZQBOTAOutlineItems all;
    const int rows = numberOfRows();
    for (int row = 0; row < rows; ++row) {
        if (auto item = itemAtRow(row)) {
            item->select = true;
            all.push_back(item);
        }
    }
    selectItems = all;
    m_tree->viewport()->update();
}

// The tree opens and closes rows many at a time without telling of each.
void ZQBOTAOutlineView::expandAll()
{
    m_pageRows.reset();
    m_tree->expandAll();
}

void ZQBOTAOutlineView::collapseAll()
{
    // New items marked closed replace the old ones, whose flags the tree's own collapseAll would
    // not update.
    reloadData(2);
    // The delegate may ask for a page's row during reloadData, which would fill the cache before
    // the rows close.
    m_pageRows.reset();
    m_tree->collapseAll();
}

void ZQBOTAOutlineView::expandItem(const std::shared_ptr<ZQBOTAOutlineItem>& item, bool withChildren)
{
    const QModelIndex index = m_model->indexOf(item.get());
    if (!index.isValid())
        return;
    m_pageRows.reset();
    if (withChildren)
        m_tree->expandRecursively(index);
    else
        m_tree->expand(index);
}

bool ZQBOTAOutlineView::isItemExpanded(const ZQBOTAOutlineItem* item) const
{
    const QModelIndex index = m_model->indexOf(item);
    // Asks the tree and not the item's flag; an item that is not shown counts as closed.
    return index.isValid() && m_tree->isExpanded(index);
}

bool ZQBOTAOutlineView::isExpandable(const ZQBOTAOutlineItem* item) const
{
    return item && m_model->hasChildren(m_model->indexOf(item));
}

// Brings the tree in line with the items' flags, from the root down, and touches only rows that
// differ.
void ZQBOTAOutlineView::applyExpansion()
{
    if (!data)
        return;
    ZQBOTAOutlineItems stack{data};
    while (!stack.empty()) {
        auto row = stack.back();
        stack.pop_back();
        const auto& rows = isValidSearchMode() ? row->searchChildren : row->children;
        for (const auto& child : rows) {
            const QModelIndex index = m_model->indexOf(child.get());
            if (index.isValid() && child->isItemExpanded != m_tree->isExpanded(index)) {
                // setExpanded sends signals whose handlers write this same flag, so the wanted
                // value is held in a copy and stored again afterwards.
                const bool expanded = child->isItemExpanded;
                m_tree->setExpanded(index, expanded);
                child->isItemExpanded = expanded;
            }
            stack.push_back(child);
        }
    }
}

bool ZQBOTAOutlineView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        // Control and Alt with the right or left arrow open or close the whole tree.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys can carry the keypad modifier on some platforms. Masking it out lets the
        // exact comparison succeed, while an added Shift still makes it fail.
        const auto held = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (held == (Qt::ControlModifier | Qt::AltModifier) && (key->key() == Qt::Key_Right || key->key() == Qt::Key_Left)) {
            if (key->key() == Qt::Key_Right) {
                // Rebuilding with type 1 marks the new items open, so their flags agree with the
                // tree once expandAll has run.
                reloadData(1);
                expandAll();
            } else {
                collapseAll();
            }
            return true;
        }
    }
    if (watched == m_tree->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(event);
            const QModelIndex index = m_tree->indexAt(press->position().toPoint());
            // Noted before the tree handles the press, which still goes on to it; a press beside
            // the rows gives -1.
            clickedRow = index.isValid() ? rowForItem(m_model->itemOf(index)) : -1;
        } else if (event->type() == QEvent::ContextMenu) {
            const auto* menu = static_cast<QContextMenuEvent*>(event);
            const QModelIndex index = m_tree->indexAt(menu->pos());
            auto item = index.isValid() ? sharedItem(m_model->itemOf(index)) : nullptr;
            clickedRow = item ? rowForItem(item.get()) : -1;
            if (item) {
                const bool among = std::find(selectItems.begin(), selectItems.end(), item) != selectItems.end();
                // A right click on one of several selected items keeps them all for the menu;
                // otherwise the clicked row becomes the only one selected.
                if (!among || selectItems.size() <= 1)
                    selectItemWithOutlineItem(item);
            }
            if (delegate)
                delegate->BOTAOutlineViewRightMouseDown(this, item, menu->globalPos());
            // The event ends here, so the tree does not handle it as well.
            return true;
        } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave) {
            const QModelIndex index = event->type() == QEvent::Leave
                                          ? QModelIndex()
                                          : m_tree->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            auto* hovered = index.isValid() ? m_model->itemOf(index) : nullptr;
            // Writes the flag of each shown row, so that the one the pointer left loses its hover.
            // On Leave no item is hovered and they are all cleared.
            for (int row = 0, rows = numberOfRows(); row < rows; ++row) {
                if (auto item = itemAtRow(row))
                    item->hover = item.get() == hovered;
            }
            m_tree->viewport()->update();
        }
    }
    return QWidget::eventFilter(watched, event);
}
