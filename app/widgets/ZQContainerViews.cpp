/*
 * Implements several small Qt containers that share no state with one another. The scroll view
 * re-places its document on resize, the split view turns pane geometry into divider positions that
 * a property animation can drive, and the mask keeps presses and releases to itself. The text view
 * reports a focus change before the base class handles it.
 */
#include "ZQContainerViews.h"

#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>

ZQScrollView::ZQScrollView(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(false);
}

// Runs by itself on a resize, so an owner that changes contentViewSize calls it to apply the new
// size.
void ZQScrollView::layoutDocumentView()
{
    if (!contentViewSize || !widget())
        return;
    widget()->setGeometry(0, 0, contentViewSize->width(), std::max(contentViewSize->height(), viewport()->height()));
}

void ZQScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    layoutDocumentView();
}

ZQSplitView::ZQSplitView(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent)
{
    setStyleSheet(QStringLiteral("QSplitter::handle { background: white; }"));
}

int ZQSplitView::splitPosition(int pane) const
{
    if (pane < count()) {
        const QWidget* view = widget(pane);
        const QList<int> extents = sizes();
        if (view && pane < extents.size() && extents[pane] > 0) {
            const QRect frame = view->geometry();
            return orientation() == Qt::Horizontal ? frame.x() + frame.width() : frame.y() + frame.height();
        }
    }
    // A collapsed pane has no edge to read. Handle 0 lies before the first widget, so the divider
    // after a pane is pane + 1.
    int least = 0;
    int most = 0;
    const_cast<ZQSplitView*>(this)->getRange(pane + 1, &least, &most);
    return least;
}

void ZQSplitView::animateSplitPosition(const QByteArray& key, int position, int milliseconds)
{
    // No start value is set, so the move begins at the property's current value.
    auto* animation = new QPropertyAnimation(this, key, this);
    animation->setDuration(milliseconds);
    animation->setEndValue(position);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZQMaskView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ZQMaskView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void customTextView::focusInEvent(QFocusEvent* event)
{
    if (firstResponderHandle)
        firstResponderHandle(this, true);
    QTextEdit::focusInEvent(event);
}

void customTextView::focusOutEvent(QFocusEvent* event)
{
    if (firstResponderHandle)
        firstResponderHandle(this, false);
    QTextEdit::focusOutEvent(event);
}

ZQCompressSettingManager& ZQCompressSettingManager::shared()
{
    static ZQCompressSettingManager manager;
    return manager;
}
