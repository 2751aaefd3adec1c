#pragma once

#include <QIcon>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class SKToolbarItem;

// What a window toolbar's owner answers for its view-based items.
class SKToolbarItemValidating {
public:
    virtual ~SKToolbarItemValidating() = default;
    virtual bool validateToolbarItem(SKToolbarItem& item) = 0;
};

// One item of a window toolbar: an identifier, its labels, an image or a view with a fixed size,
// validated through the toolbar's owner when it holds a view.
class SKToolbarItem {
public:
    explicit SKToolbarItem(QString itemIdentifier) : identifier(std::move(itemIdentifier)) {}

    // A view-based item is enabled as the owner answers; any item then validates as a plain one.
    void validate();
    // The label and the palette label at once.
    void setLabels(const QString& text);
    // The view becomes the item's; its size fixes the item's minimum and maximum size (a
    // segmented control is sized to fit first); no view gives zero sizes.
    void setViewWithSizes(QWidget* view);
    // The toolbar image of that name; none when there is no such image.
    void setImageNamed(const QString& name);

    QString identifier;
    QString label;
    QString paletteLabel;
    QIcon image;
    QPointer<QWidget> view;
    QSize minSize;
    QSize maxSize;
    bool enabled = true;
    SKToolbarItemValidating* toolbarDelegate = nullptr;
};
