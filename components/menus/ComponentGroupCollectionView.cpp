#include "ComponentGroupCollectionView.h"

#include "ComponentGroupItem.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

ComponentGroupCollectionView::ComponentGroupCollectionView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAttribute(Qt::WA_TranslucentBackground);
    verticalScrollBar()->setSingleStep(18);
    // A slim bar without arrows, in the manner of overlay scrollers.
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 8px; background: transparent; margin: 2px 2px 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(134, 144, 156, 0.55); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
}

void ComponentGroupCollectionView::reloadData()
{
    const int count = dataSource.numberOfItems ? dataSource.numberOfItems() : 0;
    m_offsets.assign(size_t(count) + 1, 0);
    for (int i = 0; i < count; ++i)
        m_offsets[size_t(i) + 1] = m_offsets[size_t(i)] + (dataSource.heightOfItem ? dataSource.heightOfItem(i) : 36);
    updateScrollRange();
    layoutRows(true);
}

qreal ComponentGroupCollectionView::contentHeight() const { return m_offsets.empty() ? 0 : m_offsets.back(); }

QRectF ComponentGroupCollectionView::itemFrame(int index) const
{
    if (index < 0 || size_t(index) + 1 >= m_offsets.size())
        return {};
    return QRectF(0, m_offsets[size_t(index)], viewport()->width(),
                  m_offsets[size_t(index) + 1] - m_offsets[size_t(index)]);
}

void ComponentGroupCollectionView::scrollToItemCentered(int index)
{
    const QRectF frame = itemFrame(index);
    if (frame.isNull())
        return;
    const qreal target = frame.center().y() - viewport()->height() / 2.0;
    verticalScrollBar()->setValue(qRound(target));
}

ComponentGroupItem* ComponentGroupCollectionView::itemAt(int index) const { return m_shown.value(index, nullptr); }

void ComponentGroupCollectionView::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, qMax(0, qCeil(contentHeight()) - viewport()->height()));
}

void ComponentGroupCollectionView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutRows(false);
}

void ComponentGroupCollectionView::scrollContentsBy(int, int) { layoutRows(false); }

bool ComponentGroupCollectionView::viewportEvent(QEvent* event)
{
    // Rows paint themselves; the viewport draws nothing.
    if (event->type() == QEvent::Paint)
        return true;
    return QAbstractScrollArea::viewportEvent(event);
}

void ComponentGroupCollectionView::layoutRows(bool reconfigureAll)
{
    const int count = int(m_offsets.size()) - 1;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    int first = 0;
    int last = -1;
    if (count > 0 && viewport()->height() > 0) {
        // The first row whose bottom lies below the top of the view, the last whose top lies above its bottom.
        first = int(std::upper_bound(m_offsets.begin() + 1, m_offsets.end(), qreal(top)) - m_offsets.begin()) - 1;
        last = int(std::lower_bound(m_offsets.begin(), m_offsets.end() - 1, qreal(bottom)) - m_offsets.begin()) - 1;
        first = qBound(0, first, count - 1);
        last = qBound(first - 1, last, count - 1);
    }
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (reconfigureAll || it.key() < first || it.key() > last) {
            it.value()->hide();
            m_spare.append(it.value());
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    const int width = viewport()->width();
    for (int i = first; i <= last; ++i) {
        ComponentGroupItem* item = m_shown.value(i, nullptr);
        const QRectF frame = itemFrame(i);
        const QRect geometry(0, qRound(frame.top()) - top, width, qRound(frame.height()));
        if (!item) {
            if (!m_spare.isEmpty()) {
                item = m_spare.takeLast();
            } else {
                item = new ComponentGroupItem(viewport());
                ++m_made;
            }
            item->setGeometry(geometry);
            if (dataSource.configureItem)
                dataSource.configureItem(item, i);
            m_shown.insert(i, item);
            item->show();
        } else if (item->geometry() != geometry) {
            item->setGeometry(geometry);
        }
    }
}
