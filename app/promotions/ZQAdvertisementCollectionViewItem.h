#pragma once

#include "promotions/ZQAdvertisementInfo.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

// One item of the promotion list: an entry's picture, title and tool tip, in a highlighted look
// while the pointer is over it. 238 by 32 points.
class ZQAdvertisementCollectionViewItem : public QWidget {
public:
    static inline const QString kIdentifier = QStringLiteral("ZQAdvertisementCollectionViewItem");
    explicit ZQAdvertisementCollectionViewItem(QWidget* parent = nullptr);

    std::shared_ptr<ZQAdvertisementItemInfo> model;
    // Told when the item is clicked.
    std::function<void()> clicked;

    void reloadData();
    void updateState(bool highlight);
    bool isHighlighted() const { return m_highlighted; }

    QLabel* iconImageView() const { return m_icon; }
    QLabel* titleLabel() const { return m_title; }
    QWidget* contentView() const { return m_content; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_content = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    bool m_highlighted = false;
};
