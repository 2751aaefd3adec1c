/*
 * Supplies the tiles of the stamp and signature grids: a model that holds ready-made preview
 * images and a delegate that paints them and handles the delete button. The model is filled either
 * with stamps, whose previews are drawn at that moment, or with bare images, and both ways replace
 * the whole list. The delegate reads the image from the model, and deleteButtonRect serves both
 * painting and hit testing, so the button reacts exactly where it is drawn.
 */
#include "stamps/ZQStampListItem.h"

#include "theme/ComponentLibrary.h"
#include "widgets/ZQToolbarImages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

int ZQStampListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: no tile has children. Previews are counted rather than stamps, because a list
    // of pictures has no stamps.
    return parent.isValid() ? 0 : int(m_previews.size());
}

QVariant ZQStampListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_previews.size()))
        return {};
    if (role == Qt::DecorationRole)
        return m_previews[size_t(index.row())];
    // After setImages the stamp list is empty, so the size check leaves those tiles without a
    // tooltip.
    if (role == Qt::ToolTipRole && size_t(index.row()) < m_stamps.size())
        return m_stamps[size_t(index.row())]->text();
    return {};
}

void ZQStampListModel::setStamps(const ZQStampManager::StampList& stamps)
{
    beginResetModel();
    m_stamps = stamps;
    m_previews.clear();
    // A null entry still gets an empty preview, so row n means the same tile in both lists.
    for (const auto& stamp : m_stamps)
        m_previews.push_back(stamp ? stamp->stampPreImageWithSelfText() : QImage());
    endResetModel();
}

void ZQStampListModel::setImages(const std::vector<QImage>& images)
{
    beginResetModel();
    m_stamps.clear();
    m_previews = images;
    endResetModel();
}

QImage ZQStampListModel::previewAt(int row) const
{
    return row >= 0 && row < int(m_previews.size()) ? m_previews[size_t(row)] : QImage();
}

ZQStampListItem::ZQStampListItem(QObject* parent) : QStyledItemDelegate(parent) {}

QSize ZQStampListItem::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(kWidth, kHeight);
}

QRect ZQStampListItem::deleteButtonRect(const QRect& tile)
{
    // QRect::right() is the last column inside the tile: for a tile 232 wide at x 0 it is 231, so
    // the button starts at 207 and covers columns 207 to 226.
    return QRect(tile.right() - 4 - 20, tile.top() + 4, 20, 20);
}

bool ZQStampListItem::showsDeleteButton(const QStyleOptionViewItem& option) const
{
    return stampType == ZQStampList_Type::custom && (option.state & QStyle::State_MouseOver);
}

void ZQStampListItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    ComponentLibrary* theme = ComponentLibrary::shared();
    // The border is 2 wide and centred on the outline, so an inset of 1 keeps it inside the tile's
    // rectangle, the area the view repaints.
    const QRectF tile = QRectF(option.rect).adjusted(1, 1, -1, -1);
    const qreal radius = theme->cornerRadius(QStringLiteral("radius/s"));
    QPainterPath outline;
    outline.addRoundedRect(tile, radius, radius);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->fillPath(outline, QColor(246, 246, 248));

    const QImage image = index.data(Qt::DecorationRole).value<QImage>();
    if (!image.isNull()) {
        const QRectF room = tile.adjusted(12, 10, -12, -10);
        QSizeF size = image.size();
        // The picture is fitted to the room but never enlarged. A 232 × 88 tile leaves 206 × 66: a
        // picture of 412 × 66 is drawn at 206 × 33, while one of 100 × 30 would grow to about 206
        // × 62 and so keeps its own size.
        size.scale(room.size(), Qt::KeepAspectRatio);
        if (size.width() > image.width() && size.height() > image.height())
            size = image.size();
        const QRectF target(room.center().x() - size.width() / 2, room.center().y() - size.height() / 2,
                            size.width(), size.height());
        painter->drawImage(target, image);
    }

    const bool marked = (option.state & QStyle::State_Selected) || (option.state & QStyle::State_MouseOver);
    if (marked) {
        // Painted after the picture, so the translucent cover tints it too; the delete button
        // follows and stays untinted.
        painter->fillPath(outline, theme->getComponentColorFromKey(QStringLiteral("colorPrimary/bg-opacity-light")));
        QPen border(theme->getComponentColorFromKey(QStringLiteral("colorPrimary/border1")), 2);
        painter->setPen(border);
        painter->drawPath(outline);
    }
    if (showsDeleteButton(option)) {
        const QRect button = deleteButtonRect(option.rect);
        QPainterPath round;
        round.addRoundedRect(button, 4, 4);
        painter->fillPath(round, Qt::white);
        if (const std::optional<QImage> icon = ZQToolbarImages::named(QStringLiteral("pageEdit_delete")))
            painter->drawImage(QRectF(button).adjusted(2, 2, -2, -2), *icon);
        else {
            painter->setPen(QPen(QColor(80, 80, 88), 1.5));
            painter->drawLine(button.center() + QPoint(-4, -4), button.center() + QPoint(4, 4));
            painter->drawLine(button.center() + QPoint(-4, 4), button.center() + QPoint(4, -4));
        }
    }
    painter->restore();
}

bool ZQStampListItem::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if ((press || event->type() == QEvent::MouseButtonRelease) && stampType == ZQStampList_Type::custom) {
        // The cast holds because the event type was checked just above.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (deleteButtonRect(option.rect).contains(mouse->position().toPoint())) {
            // The delete button takes the click: the tile is not chosen by it.
            if (event->type() == QEvent::MouseButtonRelease && deleteRequested)
                deleteRequested(index);
            // Presses on the button are consumed as well, but the deletion is sent on release
            // alone, so one click deletes one tile. The handler may reset the model, after which
            // the index is stale; nothing uses it past this point.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
