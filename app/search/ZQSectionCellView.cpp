/*
 * Provides a section header cell and an icon-mode list with its own context menu. The cell reports
 * a click on its button through itemClick but never flips its own state: the owner decides and
 * calls setIsExpand. The list takes its menu from objectDelegate and shows none without it.
 */
#include "search/ZQSectionCellView.h"

#include "widgets/ZQSearchImages.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

ZQSectionCellView::ZQSectionCellView(QWidget* parent) : QWidget(parent)
{
    titleLabel = new QLabel(this);
    countLabel = new QLabel(this);
    countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    expandButton = new QToolButton(this);
    expandButton->setAutoRaise(true);
    expandButton->setIconSize(QSize(16, 16));
    bottomLine = new QWidget(this);
    bottomLine->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the row's widgets off the line that resizeEvent places there.
    row->setContentsMargins(16, 0, 12, 1);
    row->setSpacing(6);
    row->addWidget(titleLabel, 1);
    row->addWidget(countLabel);
    row->addWidget(expandButton);
    connect(expandButton, &QToolButton::clicked, this, [this] { expandAction(); });
    resize(200, 40);
    // Gives the button its first icon; until this runs it has none.
    setIsExpand(false);
}

void ZQSectionCellView::setIsExpand(bool expand)
{
    m_isExpand = expand;
    m_imageName = QString::fromLatin1(expand ? kExpandImage : kCollapsedImage);
    expandButton->setIcon(QIcon(QPixmap::fromImage(ZQSearchImages::named(m_imageName))));
}

QString ZQSectionCellView::expandImageName() const { return m_imageName; }

// Code 1 stands for the expand click, and ZQSearchResultDelegate checks for it. Without a callback
// the click does nothing.
void ZQSectionCellView::expandAction()
{
    if (itemClick)
        itemClick(1, {});
}

void ZQSectionCellView::setBottomLineColor(const QColor& color)
{
    QPalette palette = bottomLine->palette();
    palette.setColor(QPalette::Window, color);
    bottomLine->setPalette(palette);
}

void ZQSectionCellView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The line is not in the layout, so it has to follow each resize by hand.
    bottomLine->setGeometry(0, height() - 1, width(), 1);
}

ZQAnnotationCollectionView::ZQAnnotationCollectionView(QWidget* parent) : QListView(parent)
{
    setViewMode(IconMode);
}

QMenu* ZQAnnotationCollectionView::menuForEvent(const QPoint& viewportPoint)
{
    // Runs before the delegate is asked, so its menu is built for an empty selection when the
    // click hits no item.
    if (!indexAt(viewportPoint).isValid() && selectionModel())
        selectionModel()->clearSelection();
    if (objectDelegate)
        return objectDelegate->menuAt(viewport()->mapTo(window(), viewportPoint));
    return nullptr;
}

void ZQAnnotationCollectionView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted even when no menu follows, so the click does not travel on to a parent widget.
    event->accept();
    // popup returns at once, so the menu must outlive this call; its ownership stays with whoever
    // supplied it.
    if (QMenu* menu = menuForEvent(event->pos()); menu && !menu->isEmpty())
        menu->popup(event->globalPos());
}
