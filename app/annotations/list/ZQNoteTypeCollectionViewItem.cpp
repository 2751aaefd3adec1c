/*
 * Shows one annotation type as a 32 by 32 icon button that can be switched on and off.
 * setTypeString picks the icon and keeps the string; a click flips the button's look and reports
 * that string through typeClickCallback. The item keeps no list of choices, so its owner sets the
 * first state on typeButton and follows the clicks.
 */
#include "annotations/list/ZQNoteTypeCollectionViewItem.h"

#include "annotations/list/ZQAnnotationListImages.h"

#include "cards/ComponentCSelector.h"

#include <QHash>

namespace {

// What every filter button is made with; the placeholder icon is replaced when it is configured.
std::shared_ptr<ComponentCSelectorProperty> iconButtonProperty()
{
    // A new object for each button, because icon and state are later changed in place.
    return std::make_shared<ComponentCSelectorProperty>(ComponentSize::m, ComponentState::normal, true, std::nullopt,
                                                        ZQAnnotationListImages::named("ZQNImageNameFilterFreeText"),
                                                        std::nullopt, QString());
}

}  // namespace

ZQNoteTypeCollectionViewItem::ZQNoteTypeCollectionViewItem(QWidget* parent) : QWidget(parent)
{
    typeButton = new ComponentCSelector(this);
    typeButton->setGeometry(0, 0, 32, 32);
    // Has to precede setTypeString and any click, since both dereference properties().
    typeButton->setProperties(iconButtonProperty());
    typeButton->setTarget(this, [this](ComponentCSelector*) { typeButtonAction(); });
}

QString ZQNoteTypeCollectionViewItem::iconName(const QString& type)
{
    static const QHash<QString, QString> icons = {
        {"FreeText", "ZQNImageNameFilterFreeText"}, {"Note", "ZQNImageNameFilterNote"},
        {"Circle", "ZQNImageNameFilterCircle"},     {"Square", "ZQNImageNameFilterSquare"},
        {"Highlight", "ZQNImageNameFilterHight"},   {"Underline", "ZQNImageNameFilterUnderline"},
        {"Strikeout", "ZQNImageNameFilterStrikeout"}, {"Line", "ZQNImageNameFilterLine"},
        {"Arrow", "ZQNImageNameFilterArrow"},       {"Freehand", "ZQNImageNameFilterInk"},
        {"Stamp", "ZQNImageNameFilterStamp"},       {"Measure", "ZQNImageNameFilterMeasure"},
        {"Squiggly", "ZQNImageNameFilterSquiggly"}, {"SKNSignatureString", "markup_sign"},
    };
    // An unknown type gives an empty name, which setTypeString turns into a button without an
    // image.
    return icons.value(type);
}

void ZQNoteTypeCollectionViewItem::setTypeString(const QString& type)
{
    m_typeString = type;
    const QString icon = iconName(type);
    typeButton->properties()->iconImage =
        icon.isEmpty() ? std::nullopt : ZQAnnotationListImages::named(icon);
    typeButton->reloadData();
}

void ZQNoteTypeCollectionViewItem::typeButtonAction()
{
    // The look is flipped and redrawn before the callback runs, so the owner's code already finds
    // the new state.
    auto properties = typeButton->properties();
    properties->state = properties->state == ComponentState::pressed ? ComponentState::normal : ComponentState::pressed;
    typeButton->reloadData();
    if (typeClickCallback)
        typeClickCallback(m_typeString);
}
