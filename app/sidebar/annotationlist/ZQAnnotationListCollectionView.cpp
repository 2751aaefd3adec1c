/*
 * Lays out a long list of rows, headers and footers, and keeps widgets just for the part on
 * screen. computeLayout asks the data source for counts and heights and stores content positions
 * in m_sections; layoutWidgets turns those positions and the scroll value into placed widgets,
 * reusing hidden spares where it can. Reloads and resizes run both steps, scrolling runs the
 * second alone. Selection is a set of index paths held apart from the widgets, so it survives rows
 * leaving the screen. Presses and deselectAll report their changes to the data source, while
 * selectItems and deselectItems stay silent.
 */
#include "sidebar/annotationlist/ZQAnnotationListCollectionView.h"

#include "sidebar/annotationlist/ZQAnnotationListFooterView.h"
#include "sidebar/annotationlist/ZQAnnotationListHeaderView.h"
#include "sidebar/annotationlist/ZQAnnotationListItem.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

ZQAnnotationListCollectionView::ZQAnnotationListCollectionView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Rows are laid out exactly as wide as the viewport, so there is nothing to scroll to
    // sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(20);
    viewport()->setAutoFillBackground(false);
}

ZQAnnotationListCollectionView::~ZQAnnotationListCollectionView() = default;

int ZQAnnotationListCollectionView::numberOfItemsInSection(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return 0;
    return int(m_sections[size_t(section)].itemY.size());
}

// Checks against the last computed layout, not the data source, so after a model change the answer
// is right only once computeLayout has run again.
bool ZQAnnotationListCollectionView::isValid(const ZQIndexPath& p) const
{
    return p.section >= 0 && p.section < int(m_sections.size()) && p.item >= 0 &&
           p.item < int(m_sections[size_t(p.section)].itemY.size());
}

// Stacks each section as header, top inset, rows with spacing between them, bottom inset, footer.
// With header 40, insets 8, spacing 8, rows of 50 and 60 and footer 24, the rows land at 48 and
// 106, the footer at 174, and the content is 198 high.
void ZQAnnotationListCollectionView::computeLayout()
{
    m_sections.clear();
    double y = 0;
    if (!dataSource) {
        m_contentHeight = 0;
        return;
    }
    // The owner may prepare data for the whole pass here and drop it in layoutDidEnd. The return
    // for a missing data source comes earlier, so the two calls stay paired.
    dataSource->layoutWillBegin();
    // A negative count becomes zero; cast to size_t for the resize it would turn into a huge
    // number.
    const int sections = std::max(0, dataSource->numberOfSections());
    const double spacing = dataSource->lineSpacing();
    m_sections.resize(size_t(sections));
    for (int s = 0; s < sections; ++s) {
        Section& section = m_sections[size_t(s)];
        section.headerY = y;
        section.headerHeight = dataSource->heightForHeader(s);
        y += section.headerHeight;
        const auto [top, bottom] = dataSource->insetForSection(s);
        y += top;
        const int items = std::max(0, dataSource->numberOfItemsInSection(s));
        section.itemY.resize(size_t(items));
        section.itemHeight.resize(size_t(items));
        for (int i = 0; i < items; ++i) {
            if (i > 0)
                y += spacing;
            section.itemY[size_t(i)] = y;
            // Clamped so that a negative height cannot move the next row up: the binary searches
            // over itemY need ascending positions.
            const double h = std::max(0.0, dataSource->heightForItem(zqIndexPath(s, i)));
            section.itemHeight[size_t(i)] = h;
            y += h;
        }
        y += bottom;
        section.footerY = y;
        section.footerHeight = dataSource->heightForFooter(s);
        y += section.footerHeight;
    }
    dataSource->layoutDidEnd();
    m_contentHeight = y;
}

QRectF ZQAnnotationListCollectionView::frameForItem(const ZQIndexPath& p) const
{
    if (!isValid(p))
        return {};
    const Section& section = m_sections[size_t(p.section)];
    // The width is read from the viewport at each call and is not stored with the layout.
    return QRectF(0, section.itemY[size_t(p.item)], viewport()->width(), section.itemHeight[size_t(p.item)]);
}

QRectF ZQAnnotationListCollectionView::frameForHeader(int s) const
{
    if (s < 0 || s >= int(m_sections.size()))
        return {};
    return QRectF(0, m_sections[size_t(s)].headerY, viewport()->width(), m_sections[size_t(s)].headerHeight);
}

QRectF ZQAnnotationListCollectionView::frameForFooter(int s) const
{
    if (s < 0 || s >= int(m_sections.size()))
        return {};
    return QRectF(0, m_sections[size_t(s)].footerY, viewport()->width(), m_sections[size_t(s)].footerHeight);
}

QRectF ZQAnnotationListCollectionView::visibleRect() const
{
    return QRectF(0, verticalScrollBar()->value(), viewport()->width(), viewport()->height());
}

// The scroll bar clamps the value to the range set by updateScrollBar, so the layout and the range
// must be current before this is called. A changed value comes back through scrollContentsBy,
// which places the widgets.
void ZQAnnotationListCollectionView::scrollToPoint(const QPointF& point)
{
    verticalScrollBar()->setValue(int(std::lround(point.y())));
}

// Takes a point in content coordinates and ignores x. A row covers its top edge but not its bottom
// one: with rows at 48 (height 50) and 106 (height 60), y 97 gives the first row, while y 98 and y
// 100 fall in the gap and give nothing.
std::optional<ZQIndexPath> ZQAnnotationListCollectionView::indexPathForItemAtPoint(const QPointF& point) const
{
    // Sections, then rows, are in content order: two binary searches.
    auto sectionIt = std::upper_bound(m_sections.begin(), m_sections.end(), point.y(),
                                      [](double y, const Section& s) { return y < s.headerY; });
    // No section starts at or above the point: it lies above the content, or the list is empty.
    if (sectionIt == m_sections.begin())
        return std::nullopt;
    --sectionIt;
    const auto& ys = sectionIt->itemY;
    auto itemIt = std::upper_bound(ys.begin(), ys.end(), point.y());
    // The point is in the header or top inset, or the section has no rows.
    if (itemIt == ys.begin())
        return std::nullopt;
    --itemIt;
    const size_t i = size_t(itemIt - ys.begin());
    // The nearest row above ends before the point, which is therefore in a gap, the bottom inset
    // or the footer.
    if (point.y() >= *itemIt + sectionIt->itemHeight[i])
        return std::nullopt;
    return zqIndexPath(sectionIt - m_sections.begin(), int64_t(i));
}

ZQAnnotationListItem* ZQAnnotationListCollectionView::itemAtIndexPath(const ZQIndexPath& p) const
{
    auto it = m_items.find(p);
    return it == m_items.end() ? nullptr : it->second;
}

// Searches the on-screen widgets one by one. A widget waiting among the spares has no path and
// gives nullopt.
std::optional<ZQIndexPath> ZQAnnotationListCollectionView::indexPathForItem(const ZQAnnotationListItem* item) const
{
    for (const auto& [path, widget] : m_items)
        if (widget == item)
            return path;
    return std::nullopt;
}

QList<ZQAnnotationListItem*> ZQAnnotationListCollectionView::visibleItems() const
{
    QList<ZQAnnotationListItem*> items;
    for (const auto& entry : m_items)
        items.append(entry.second);
    return items;
}

QList<ZQAnnotationListHeaderView*> ZQAnnotationListCollectionView::visibleHeaders() const
{
    QList<ZQAnnotationListHeaderView*> headers;
    for (const auto& entry : m_headers)
        headers.append(entry.second);
    return headers;
}

// Counts the hidden spares as well as the widgets in use; the single footer is left out.
int ZQAnnotationListCollectionView::pooledWidgetCount() const
{
    return int(m_items.size() + m_spareItems.size() + m_headers.size() + m_spareHeaders.size());
}

// Content 198 high in a viewport of 150 gives a range of 0 to 48; rounding up keeps a last
// fraction of a pixel reachable. A smaller range can clamp the scroll value, and that alone runs
// layoutWidgets through scrollContentsBy before the caller gets to it.
void ZQAnnotationListCollectionView::updateScrollBar()
{
    const int page = viewport()->height();
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_contentHeight)) - page));
}

void ZQAnnotationListCollectionView::visitRange(
    double top, double bottom, const std::function<void(int, const Section&, const std::vector<ZQIndexPath>&)>& visit) const
{
    auto firstSection = std::upper_bound(m_sections.begin(), m_sections.end(), top,
                                         [](double y, const Section& s) { return y < s.headerY; });
    // upper_bound finds the first section that starts below top, so the one before it is the
    // section top falls in.
    if (firstSection != m_sections.begin())
        --firstSection;
    // One buffer serves every section and is cleared for the next, so a visitor must copy the rows
    // it wants to keep.
    std::vector<ZQIndexPath> rows;
    for (auto it = firstSection; it != m_sections.end() && it->headerY < bottom; ++it) {
        const int s = int(it - m_sections.begin());
        rows.clear();
        auto from = std::upper_bound(it->itemY.begin(), it->itemY.end(), top);
        if (from != it->itemY.begin())
            --from;
        for (auto y = from; y != it->itemY.end() && *y < bottom; ++y) {
            const size_t i = size_t(y - it->itemY.begin());
            // The row stepped back to may already have ended. With top at 100 and a row from 48 to
            // 98, the walk starts at that row, and this test drops it.
            if (*y + it->itemHeight[i] > top)
                rows.push_back(zqIndexPath(s, int64_t(i)));
        }
        visit(s, *it, rows);
    }
}

std::vector<ZQIndexPath> ZQAnnotationListCollectionView::indexPathsForItemsInRange(double top, double bottom) const
{
    std::vector<ZQIndexPath> paths;
    visitRange(top, bottom, [&](int, const Section&, const std::vector<ZQIndexPath>& rows) {
        paths.insert(paths.end(), rows.begin(), rows.end());
    });
    return paths;
}

// Brings the widgets in line with the scroll position: finds what is wanted, frees what left, then
// places the rest. With reconfigure false, widgets that stay are just moved; with true, they are
// filled again too, which is needed when an index path may now name another row.
void ZQAnnotationListCollectionView::layoutWidgets(bool reconfigure)
{
    const int width = viewport()->width();
    const double top = verticalScrollBar()->value();
    const double bottom = top + viewport()->height();
    // What shows now: rows and headers that meet [top, bottom).
    std::set<ZQIndexPath> wantedItems;
    std::set<int> wantedHeaders;
    // A single footer widget exists, so if several sections show a footer the last one visited
    // gets it.
    int footerSection = -1;
    visitRange(top, bottom, [&](int s, const Section& section, const std::vector<ZQIndexPath>& rows) {
        // visitRange already ensures that the header starts above bottom, so its lower edge is all
        // that is left to test. The footer can lie further down and needs both tests.
        if (section.headerHeight > 0 && section.headerY + section.headerHeight > top)
            wantedHeaders.insert(s);
        wantedItems.insert(rows.begin(), rows.end());
        if (section.footerHeight > 0 && section.footerY < bottom && section.footerY + section.footerHeight > top)
            footerSection = s;
    });
    // Rows that left the screen go back to the pool.
    for (auto it = m_items.begin(); it != m_items.end();) {
        // Leaving rows are released before new ones are placed, so that a scroll step can reuse
        // the widgets it has just freed.
        if (!wantedItems.count(it->first)) {
            it->second->hide();
            m_spareItems.push_back(it->second);
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        if (!wantedHeaders.count(it->first)) {
            it->second->hide();
            m_spareHeaders.push_back(it->second);
            it = m_headers.erase(it);
        } else {
            ++it;
        }
    }
    if (dataSource) {
        std::vector<ZQIndexPath> shown;
        // Must run before the loop below fills m_items, because a missing entry there is what
        // marks a row as new.
        for (const ZQIndexPath& path : wantedItems)
            if (reconfigure || !m_items.count(path))
                shown.push_back(path);
        if (!shown.empty())
            dataSource->itemsWillShow(shown, reconfigure);
    }
    for (const ZQIndexPath& path : wantedItems) {
        ZQAnnotationListItem* item = itemAtIndexPath(path);
        const bool fresh = !item;
        if (fresh) {
            if (!m_spareItems.empty()) {
                item = m_spareItems.back();
                m_spareItems.pop_back();
            } else {
                // New rows are children of the viewport, which deletes them with itself; the pool
                // holds plain pointers and frees nothing.
                item = new ZQAnnotationListItem(viewport());
                item->collectionView = this;
            }
            m_items[path] = item;
        }
        const QRectF frame = frameForItem(path);
        // Content position minus scroll value gives the viewport position: a row at 106 with the
        // list scrolled by 60 is placed at 46.
        item->setGeometry(0, int(std::lround(frame.y() - top)), width, int(std::lround(frame.height())));
        if (fresh || reconfigure) {
            // A pooled widget may still carry the state of its former row. It is set before
            // configureItem because the owner can read isSelected() from the item there.
            item->setSelectedQuietly(m_selection.count(path) > 0);
            if (dataSource)
                dataSource->configureItem(item, path);
        }
        item->show();
    }
    for (int s : wantedHeaders) {
        ZQAnnotationListHeaderView* header = nullptr;
        auto found = m_headers.find(s);
        const bool fresh = found == m_headers.end();
        if (fresh) {
            if (!m_spareHeaders.empty()) {
                header = m_spareHeaders.back();
                m_spareHeaders.pop_back();
            } else {
                header = new ZQAnnotationListHeaderView(viewport());
            }
            m_headers[s] = header;
        } else {
            header = found->second;
        }
        const QRectF frame = frameForHeader(s);
        header->setGeometry(0, int(std::lround(frame.y() - top)), width, int(std::lround(frame.height())));
        if ((fresh || reconfigure) && dataSource)
            dataSource->configureHeader(header, s);
        header->show();
    }
    if (footerSection >= 0) {
        if (!m_footer)
            m_footer = new ZQAnnotationListFooterView(viewport());
        const QRectF frame = frameForFooter(footerSection);
        m_footer->setGeometry(0, int(std::lround(frame.y() - top)), width, int(std::lround(frame.height())));
        m_footer->show();
    } else if (m_footer) {
        m_footer->hide();
    }
}

// The order matters: the owner drops stale data, the layout is read, the selection is checked
// against it, the scroll range follows, and the widgets come last.
void ZQAnnotationListCollectionView::reloadData()
{
    if (dataSource)
        dataSource->reloadWillBegin();
    computeLayout();
    // Paths are positions, so a kept path selects whatever row now stands there. Paths that no
    // longer exist are dropped without a report to the data source.
    ZQIndexPathSet kept;
    for (const auto& path : m_selection)
        if (isValid(path))
            kept.insert(path);
    m_selection = kept;
    updateScrollBar();
    layoutWidgets(true);
}

void ZQAnnotationListCollectionView::reloadSections(const std::set<int>& sections)
{
    (void)sections;
    // Every later section moves with the reloaded one: the whole layout is read again.
    reloadData();
}

// The selection is not checked against the new counts, so this suits changes of size; added or
// removed rows call for reloadData.
void ZQAnnotationListCollectionView::invalidateLayout()
{
    computeLayout();
    updateScrollBar();
    layoutWidgets(false);
}

// Touches just the widgets whose state differs. Rows off screen get theirs from m_selection when
// layoutWidgets next configures them.
void ZQAnnotationListCollectionView::applySelectionToVisible()
{
    for (const auto& [path, item] : m_items)
        if (item->isSelected() != (m_selection.count(path) > 0))
            item->setSelected(m_selection.count(path) > 0);
}

// Adds to the current selection and does not replace it; paths without a row are ignored.
void ZQAnnotationListCollectionView::selectItems(const ZQIndexPathSet& indexPaths, bool scrollToTop)
{
    for (const auto& path : indexPaths)
        if (isValid(path))
            m_selection.insert(path);
    applySelectionToVisible();
    if (scrollToTop && !indexPaths.empty())
        scrollToPoint(frameForItem(*indexPaths.begin()).topLeft());
}

void ZQAnnotationListCollectionView::deselectItems(const ZQIndexPathSet& indexPaths)
{
    for (const auto& path : indexPaths)
        m_selection.erase(path);
    applySelectionToVisible();
}

void ZQAnnotationListCollectionView::deselectAll()
{
    // Nothing selected means no report. An owner that arms a flag for the coming report has to
    // check for a selection first.
    if (m_selection.empty())
        return;
    // The selection is emptied before the report, so the owner already sees the new state when it
    // asks.
    const ZQIndexPathSet old = std::exchange(m_selection, {});
    applySelectionToVisible();
    if (dataSource)
        dataSource->didDeselectItems(old);
}

// Works from the widget's current path, so a press from a pooled, hidden row does nothing. Ctrl
// adds or removes the one row; a plain press replaces the selection, reporting the old rows first
// and then the new one. Both reports see the final selection.
void ZQAnnotationListCollectionView::itemPressed(ZQAnnotationListItem* item, Qt::KeyboardModifiers modifiers)
{
    const auto path = indexPathForItem(item);
    if (!path)
        return;
    if (modifiers & Qt::ControlModifier) {
        if (m_selection.count(*path)) {
            m_selection.erase(*path);
            applySelectionToVisible();
            if (dataSource)
                dataSource->didDeselectItems({*path});
        } else {
            m_selection.insert(*path);
            applySelectionToVisible();
            if (dataSource)
                dataSource->didSelectItems({*path});
        }
        return;
    }
    // A plain press on a selected row keeps the selection; the owner decides what follows.
    if (m_selection.count(*path))
        return;
    ZQIndexPathSet old = std::exchange(m_selection, {*path});
    applySelectionToVisible();
    if (!dataSource)
        return;
    if (!old.empty())
        dataSource->didDeselectItems(old);
    dataSource->didSelectItems({*path});
}

// The event position is in viewport coordinates, so the scroll value is added before the row
// search.
void ZQAnnotationListCollectionView::mousePressEvent(QMouseEvent* event)
{
    // A press between rows empties the selection.
    if (event->button() == Qt::LeftButton &&
        !indexPathForItemAtPoint(event->position() + QPointF(0, verticalScrollBar()->value())))
        deselectAll();
    QAbstractScrollArea::mousePressEvent(event);
}

void ZQAnnotationListCollectionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && dataSource)
        dataSource->rightMouseUp(event->position().toPoint(), event->globalPosition().toPoint());
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// Row heights may depend on the width, so every size is read again and not just the widget
// positions.
void ZQAnnotationListCollectionView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    invalidateLayout();
}

// The deltas are ignored: positions are worked out afresh from the scroll value, so rounding
// errors do not add up over many small steps.
void ZQAnnotationListCollectionView::scrollContentsBy(int, int)
{
    layoutWidgets(false);
}
