#pragma once

#include "cards/ComponentCColorItem.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// A colour of the annotation list's colour filter: one swatch that each click turns on or off.
class ZQNoteColorCollectionViewItem : public QWidget, public ComponentCColorDelegate {
    Q_OBJECT
public:
    explicit ZQNoteColorCollectionViewItem(QWidget* parent = nullptr);

    QPointer<ComponentCColorItem> colorItem;
    QColor _noteColor = Qt::black;
    bool isSlected = false;
    std::function<void(const QColor&)> colorClickCallback;

    void updateColor(const QColor& color, bool selected);
    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
};
