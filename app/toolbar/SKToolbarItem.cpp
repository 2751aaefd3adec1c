/*
 * Fills in and validates one toolbar item; labels, view sizes and image are plain field writes,
 * while validate lets the toolbar's delegate decide.
 */
#include "SKToolbarItem.h"

#include "widgets/ZQToolbarImages.h"
#include "navigation/ComponentSegmented.h"

#include <QPixmap>
#include <QTabBar>

void SKToolbarItem::validate()
{
    if (view && toolbarDelegate)
        enabled = toolbarDelegate->validateToolbarItem(*this);
}

void SKToolbarItem::setLabels(const QString& text)
{
    label = text;
    paletteLabel = text;
}

void SKToolbarItem::setViewWithSizes(QWidget* widget)
{
    // Must come before the size is read, or the fixed size would be the one from before the fit.
    if (qobject_cast<ComponentSegmented*>(widget) || qobject_cast<QTabBar*>(widget))
        widget->adjustSize();
    view = widget;
    const QSize size = widget ? widget->size() : QSize(0, 0);
    minSize = size;
    maxSize = size;
}

void SKToolbarItem::setImageNamed(const QString& name)
{
    const std::optional<QImage> named = ZQToolbarImages::named(name);
    image = named ? QIcon(QPixmap::fromImage(*named)) : QIcon();
}
