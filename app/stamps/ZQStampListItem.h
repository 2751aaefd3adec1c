#pragma once

#include "annotations/stamps/ZQStampManager.h"

#include <QAbstractListModel>
#include <QImage>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

// The entries a stamp grid shows, in order, each with its preview drawn once per reload. The
// objects are the store's own: a tile, the armed stamp and the store share one object.
class ZQStampListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setStamps(const ZQStampManager::StampList& stamps);
    // A list of pictures alone (the saved-signature grid).
    void setImages(const std::vector<QImage>& images);
    const ZQStampManager::StampList& stamps() const { return m_stamps; }
    QImage previewAt(int row) const;

private:
    ZQStampManager::StampList m_stamps;
    std::vector<QImage> m_previews;
};

// The tile of the stamp and signature grids, painted without a widget per tile: a rounded
// 232 × 88 card with the preview, a primary border and cover while selected or under the
// pointer, and, on custom tiles under the pointer, a delete button at the top right.
class ZQStampListItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kWidth = 232;
    static constexpr int kHeight = 88;

    explicit ZQStampListItem(QObject* parent = nullptr);

    // Custom tiles offer the delete button on hover.
    ZQStampList_Type stampType = ZQStampList_Type::standard;
    // Sent when a tile's delete button is clicked.
    std::function<void(const QModelIndex&)> deleteRequested;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The delete button of a tile of that rectangle.
    static QRect deleteButtonRect(const QRect& tile);
    bool showsDeleteButton(const QStyleOptionViewItem& option) const;
};
