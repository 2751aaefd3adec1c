#pragma once

#include "promotions/ZQAdvertisementInfo.h"

#include <QWidget>

class QLabel;

// A section header of the promotion list: the slot's title.
class ZQAdvertisementCollectionHeadView : public QWidget {
public:
    static inline const QString kIdentifier = QStringLiteral("ZQAdvertisementCollectionHeadView");
    explicit ZQAdvertisementCollectionHeadView(QWidget* parent = nullptr);

    std::optional<ZQAdvertisementItem> model;
    void reloadData();
    QLabel* titleTextField() const { return m_title; }

private:
    QLabel* m_title = nullptr;
};
