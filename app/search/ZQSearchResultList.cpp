/*
 * Turns search sections into a flat list of page headers and hits, then measures and paints those
 * rows for an item view. flattenSearchRows builds the rows, ZQSearchResultModel holds them, and
 * the delegate reads them back through rowAt rather than through model roles. Row height and drawn
 * text both come from lineStarts, so a row is as tall as the lines painted in it, provided both
 * are given the same width. Heights, shaped text and header pictures are cached by raw pointer,
 * each with a weak owner to detect freed objects. A model reset sweeps out dead heights, and a
 * theme change empties every cache.
 */
#include "search/ZQSearchResultList.h"

#include "search/ZQSectionCellView.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>
#include <QToolButton>

#include <cmath>

namespace {

constexpr qreal kLineHeightMultiple = 1.32;
// Taken off the wrapping width in lineStarts and added to the text's x in paint; the two uses must
// stay equal or lines run past the right inset.
constexpr qreal kHeadIndent = 10;
// Entries go in at QCache's default cost of 1, so this is a count of entries, applied to each of
// the two caches separately.
constexpr int kKeptLayouts = 256;

ComponentLibrary& library() { return *ComponentLibrary::shared(); }

}  // namespace

ZQNBotaSearchCellView::ZQNBotaSearchCellView(QWidget* parent) : QWidget(parent)
{
    label_ = new QLabel(this);
    label_->setWordWrap(true);
    label_->setEnabled(false);
    resize(200, 40);
}

void ZQNBotaSearchCellView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The margins take 48 off the width and 16 off the height, so the initial 200×40 leaves
    // 152×24. The clamps keep a very small cell from giving a negative size.
    label_->setGeometry(24, 8, std::max(0, width() - 48), std::max(0, height() - 16));
}

ZQFindTableviewCell::ZQFindTableviewCell(QWidget* parent) : QWidget(parent)
{
    resultLabel = new QLabel(this);
    setAttribute(Qt::WA_TranslucentBackground);
}

// Null sections and sections without hits give no row at all. An expanded section with 3 hits and
// a collapsed one with 2 give 1 + 3 + 1 = 5 rows.
std::vector<ZQSearchRow> flattenSearchRows(const ZQSearchSections& sections)
{
    std::vector<ZQSearchRow> rows;
    for (const auto& section : sections) {
        if (!section || section->items.empty())
            continue;
        // The null result is what marks a header: data, rowHeight, paint and editorEvent all
        // branch on it.
        rows.push_back({section, nullptr});
        if (section->isExpand)
            for (const auto& item : section->items)
                rows.push_back({section, item});
    }
    return rows;
}

// Replaces everything as a reset, so views drop their selection and indexes. The new rows are in
// place before modelReset goes out, which is when the delegate looks for hits that have died.
// Pointers obtained from rowAt do not survive this call.
void ZQSearchResultModel::setRows(std::vector<ZQSearchRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Null for a row out of range, including the -1 of an invalid index, so callers test the pointer
// instead of the index.
const ZQSearchRow* ZQSearchResultModel::rowAt(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() ? &m_rows[size_t(row)] : nullptr;
}

int ZQSearchResultModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ZQSearchResultModel::data(const QModelIndex& index, int role) const
{
    const ZQSearchRow* row = rowAt(index.row());
    if (!row || role != Qt::DisplayRole)
        return {};
    if (row->result)
        return row->result->attributedString().text;
    // pageIndex counts from 0 and people count from 1, so index 0 reads as page 1. headerCell
    // builds the same title.
    return appLocalizedString(QStringLiteral("Page")) + QLatin1Char(' ') + QString::number(row->section->pageIndex + 1);
}

// --- the delegate ---

ZQSearchResultDelegate::ZQSearchResultDelegate(const ZQSearchResultModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_headerCell(std::make_unique<ZQSectionCellView>())
{
    m_headerRow.selectionBackgroundColorBlock = [] { return QColor(Qt::transparent); };
    m_resultRow.m_selectionInset = {8, 16, 8, 16};
    // Rows drawn lately: a few screens of them.
    m_layouts.setMaxCost(kKeptLayouts);
    m_headers.setMaxCost(kKeptLayouts);
    // Hits a new search dropped let go of what was kept of them.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { dropFreedResults(); });
    // Nothing else sets the fonts and colours, so they are loaded here before a row can be
    // measured or drawn.
    themeChanged();
}

// Defined here because the header only forward-declares ZQSectionCellView, and the unique_ptr
// needs the full type to delete it.
ZQSearchResultDelegate::~ZQSearchResultDelegate() = default;

// Reloads every font, colour and the selection radius. It does not ask a view to repaint or to
// measure its rows again; that stays with the caller.
void ZQSearchResultDelegate::themeChanged()
{
    m_font = library().getFontFromKey(QStringLiteral("mac/body-s-regular"));
    m_bold = library().getFontFromKey(QStringLiteral("mac/body-s-bold"));
    m_bold.setBold(true);
    m_text = library().getComponentColorFromKey(QStringLiteral("colorText/1"));
    m_boldColor = library().getComponentColorFromKey(QStringLiteral("colorWarning/base"));
    m_titleColor = library().getComponentColorFromKey(QStringLiteral("colorText/1"));
    m_countColor = library().getComponentColorFromKey(QStringLiteral("colorText/3"));
    m_lineColor = library().getComponentColorFromKey(QStringLiteral("colorBorder/divider"));
    // Heights depend on the old font metrics, and layouts and header pictures have the old colours
    // baked in.
    clearCache();
    const auto radius = library().getComponentValueFromKey(QStringLiteral("radius/xs"));
    // Falls back to 4 when the theme has no such value or it is not a number.
    m_resultRow.selectionRadius = radius && radius->isDouble() ? radius->toDouble() : 4;
    const QColor selection = library().getComponentColorFromKey(QStringLiteral("colorPrimary/bg-opacity-dark"));
    // The colour is captured by value, since the block is called long after this function has
    // returned.
    m_resultRow.selectionBackgroundColorBlock = [selection] { return selection; };
}

std::vector<int> ZQSearchResultDelegate::lineStarts(const ZQSearchMode& result, qreal width) const
{
    // A line takes characters while they fit (at least one) and breaks after its last space;
    // a word longer than the line breaks where the line is full. The advances come from the
    // fonts' metrics, so thousands of rows size without shaping a text; painting draws the same
    // lines.
    const ZQSearchSnippet& snippet = result.attributedString();
    // Keeps the line width positive on a panel narrower than the indent; each line then takes a
    // single character.
    const qreal lineWidth = std::max<qreal>(1, width - kHeadIndent);
    const QFontMetricsF regular(m_font), bold(m_bold);
    std::vector<int> starts{0};
    qreal used = 0;
    // Where the line could break last (just after a space) and the width up to there.
    qsizetype breakAt = -1;
    qreal usedAtBreak = 0;
    qsizetype range = 0;
    for (qsizetype i = 0; i < snippet.text.size(); ++i) {
        // The range index only moves forward, which relies on boldRanges being sorted by location
        // and not overlapping.
        while (range < snippet.boldRanges.size() &&
               i >= snippet.boldRanges[range].location + snippet.boldRanges[range].length)
            ++range;
        const bool isBold = range < snippet.boldRanges.size() && i >= snippet.boldRanges[range].location;
        const QChar c = snippet.text.at(i);
        const qreal advance = (isBold ? bold : regular).horizontalAdvance(c);
        // Spaces never start a new line; they hang past the edge instead. The test on used lets
        // the first character in however wide it is, so the loop always gets on. Example with
        // width 60, so 50 for the line, and 10 per character: "aaa bbbb" reaches 50 at the first b
        // after the space, the second b would make 60, and the result is {0, 4}.
        if (used > 0 && used + advance > lineWidth && !c.isSpace()) {
            if (breakAt > starts.back()) {
                starts.push_back(int(breakAt));
                // The characters after the break move to the new line, so their width carries
                // over: in the example 50 - 40 leaves 10 for the one b already counted.
                used -= usedAtBreak;
            } else {
                // No space on this line to break after, so the character that did not fit opens
                // the next one. Seven characters of 10 in a line of 50 give {0, 5}.
                starts.push_back(int(i));
                used = 0;
            }
            breakAt = -1;
        }
        used += advance;
        if (c.isSpace()) {
            breakAt = i + 1;
            usedAtBreak = used;
        }
    }
    return starts;
}

// The regular font sets the height for bold text too, so all lines are equally tall. Rounding up
// keeps it whole: a font height of 15 gives 19.8, hence 20.
qreal ZQSearchResultDelegate::lineHeight() const { return std::ceil(QFontMetricsF(m_font).height() * kLineHeightMultiple); }

// Keeps one height per hit, so asking at another width replaces the last one. A changed text in a
// living hit is not noticed; clearCache has to be called for that.
qreal ZQSearchResultDelegate::snippetHeight(const std::shared_ptr<ZQSearchMode>& result, qreal width) const
{
    const auto cached = m_heights.constFind(result.get());
    if (cached != m_heights.constEnd() && cached->width == width && !cached->owner.expired())
        return cached->height;
    // Empty text must be caught here because lineStarts would still report one line.
    const qreal height = result->attributedString().text.isEmpty() ? 0 : lineStarts(*result, width).size() * lineHeight();
    m_heights.insert(result.get(), {result, width, height});
    return height;
}

// The reference belongs to the cache and can die with a later insert or clear, so use it at once,
// as paint does.
const QTextLayout& ZQSearchResultDelegate::preparedSnippet(const std::shared_ptr<ZQSearchMode>& result,
                                                           qreal width) const
{
    if (const Prepared* cached = m_layouts.object(result.get());
        cached && cached->width == width && !cached->owner.expired())
        return cached->layout;
    // One layout for the whole snippet, its lines broken where lineStarts breaks them; the
    // shaped text is kept for drawing.
    auto* prepared = new Prepared{result, width, {}};
    QTextLayout& layout = prepared->layout;
    const ZQSearchSnippet& snippet = result->attributedString();
    layout.setText(snippet.text);
    layout.setFont(m_font);
    layout.setCacheEnabled(true);
    QList<QTextLayout::FormatRange> formats;
    for (const auto& range : snippet.boldRanges) {
        // Clips the range to the text: location 8 and length 5 in 10 characters leaves 8 to 10. A
        // range wholly outside is skipped below.
        const int a = std::max(range.location, 0), b = std::min(range.location + range.length, int(snippet.text.size()));
        if (a >= b)
            continue;
        QTextCharFormat format;
        format.setFont(m_bold);
        format.setForeground(m_boldColor);
        formats.append({a, b - a, format});
    }
    layout.setFormats(formats);
    QTextOption option;
    // Lets a line end at any character, so that the column counts from lineStarts decide the
    // breaks and not the layout's own word wrapping.
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    const std::vector<int> starts = lineStarts(*result, width);
    const qreal height = lineHeight();
    layout.beginLayout();
    for (size_t line = 0; line < starts.size(); ++line) {
        // A line ends where the next one starts, and the last takes the rest: {0, 4} over 8
        // characters gives 4 and 4 columns.
        const int to = line + 1 < starts.size() ? starts[line + 1] : int(snippet.text.size());
        QTextLine text = layout.createLine();
        if (!text.isValid())
            break;
        text.setNumColumns(to - starts[line]);
        // Each line's top half a line into its slot, where the rows have always drawn it.
        text.setPosition(QPointF(0, qreal(line) * height + height / 2));
    }
    layout.endLayout();
    // The cache takes ownership and deletes an older entry for the same hit. One entry costs far
    // less than the limit, so the new one outlives the insert and can be returned.
    m_layouts.insert(result.get(), prepared);
    return prepared->layout;
}

void ZQSearchResultDelegate::clearCache()
{
    m_heights.clear();
    m_layouts.clear();
    m_headers.clear();
}

// Only the heights need sweeping: they sit in a hash without a limit, while the other two caches
// push out old entries by themselves.
void ZQSearchResultDelegate::dropFreedResults()
{
    m_heights.removeIf([](const auto& entry) { return entry.value().owner.expired(); });
}

int ZQSearchResultDelegate::rowHeight(const ZQSearchRow& row) const
{
    if (!row.result)
        return kHeaderHeight;
    // The width comes from panelWidth here but from the row's rectangle in paint. They must agree,
    // or the text wraps into a different number of lines than the row has room for.
    const int width = panelWidth ? panelWidth() : 200;
    // Two lines of 20 give 40 + 24 = 64. The inset is added once, and paint puts half of it above
    // the text.
    return int(snippetHeight(row.result, width - 2 * kSnippetInset)) + kSnippetInset;
}

QSize ZQSearchResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ZQSearchRow* row = m_model.rowAt(index.row());
    return QSize(option.rect.width(), row ? rowHeight(*row) : kHeaderHeight);
}

// All headers share this one cell, so everything that differs between sections is set again on
// each call. The returned cell shows this section only until the next call.
ZQSectionCellView& ZQSearchResultDelegate::headerCell(const ZQBotaSearchSectionModel& section, const QSize& size) const
{
    ZQSectionCellView& cell = *m_headerCell;
    cell.titleLabel->setFont(library().getFontFromKey(QStringLiteral("mac/body-s-medium")));
    cell.countLabel->setFont(library().getFontFromKey(QStringLiteral("mac/body-s-regular")));
    QPalette title = cell.titleLabel->palette();
    title.setColor(QPalette::WindowText, m_titleColor);
    cell.titleLabel->setPalette(title);
    QPalette count = cell.countLabel->palette();
    count.setColor(QPalette::WindowText, m_countColor);
    cell.countLabel->setPalette(count);
    cell.setIsExpand(section.isExpand);
    cell.titleLabel->setText(appLocalizedString(QStringLiteral("Page")) + QLatin1Char(' ') +
                             QString::number(section.pageIndex + 1));
    cell.countLabel->setText(QString::number(section.items.size()));
    cell.setBottomLineColor(m_lineColor);
    if (cell.size() != size) {
        cell.resize(size);
        // Places the children at the new size right away instead of waiting for a layout event, as
        // editorEvent reads the button's geometry straight after.
        cell.layout()->activate();
    }
    return cell;
}

const QPixmap& ZQSearchResultDelegate::headerPicture(const std::shared_ptr<ZQBotaSearchSectionModel>& section,
                                                     const QSize& size, qreal ratio) const
{
    // Reused only if everything compared here still holds. Colours and fonts are not compared;
    // themeChanged clears the cache for those.
    if (const HeaderPicture* cached = m_headers.object(section.get());
        cached && !cached->owner.expired() && cached->isExpand == section->isExpand &&
        cached->count == section->items.size() && cached->size == size && cached->ratio == ratio)
        return cached->picture;
    // The cell is drawn off screen first: rendering a widget straight into an item view's
    // painter misplaces it.
    ZQSectionCellView& cell = headerCell(*section, size);
    // Allocated in device pixels and drawn in logical ones: 300×40 at ratio 2 becomes 600×80,
    // which stays sharp on a dense screen.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // DrawChildren alone leaves out the cell's own background, so the row behind shows through the
    // transparent picture.
    cell.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    auto* kept = new HeaderPicture{section, section->isExpand, section->items.size(), size, ratio, std::move(picture)};
    m_headers.insert(section.get(), kept);
    return kept->picture;
}

void ZQSearchResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ZQSearchRow* row = m_model.rowAt(index.row());
    if (!row)
        return;
    const QRectF bounds = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // Headers are drawn the same whether selected or not.
    if (!row->result) {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        painter->drawPixmap(option.rect.topLeft(), headerPicture(row->section, option.rect.size(), ratio));
        return;
    }
    // Goes first so that the text lies on top of the selection.
    if (selected)
        m_resultRow.drawSelection(*painter, bounds);
    painter->save();
    painter->setPen(m_text);
    // The text starts 24 + 10 = 34 from the left and 12 from the top, and the layout adds half a
    // line above its first line.
    preparedSnippet(row->result, bounds.width() - 2 * kSnippetInset)
        .draw(painter, bounds.topLeft() + QPointF(kSnippetInset + kHeadIndent, kSnippetInset / 2.0));
    painter->restore();
}

bool ZQSearchResultDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                         const QModelIndex& index)
{
    const ZQSearchRow* row = m_model.rowAt(index.row());
    if (row && !row->result && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Sets the shared cell up for this row, because it may still hold the size and texts of
        // whichever header was drawn last.
        ZQSectionCellView& cell = headerCell(*row->section, option.rect.size());
        const QPoint inCell = mouse->position().toPoint() - option.rect.topLeft();
        if (cell.expandButton->geometry().contains(inCell)) {
            // A copy keeps the section alive through the callback, which may well replace the
            // model's rows and leave row dangling.
            auto section = row->section;
            cell.itemClick = [this, section](int code, const QVariantList&) {
                if (code == 1 && onExpandClick)
                    onExpandClick(section);
            };
            // Calls itemClick before returning, so the callback can be cleared next; that also
            // lets go of the section it captured.
            cell.expandAction();
            cell.itemClick = nullptr;
            // Tells the view the release is used up, so the base delegate does not see it.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
