/*
 * Shows a name in a tag and reports clicks on it. config() changes the tag's properties, reloads
 * it and then sizes it to the measured width; a click hands back the text that the properties
 * hold, without changing any selection kept here.
 */
#include "annotations/list/ZQNoteFilterCollevtionViewItem.h"

#include "controls/ComponentTag.h"

ZQNoteFilterCollevtionViewItem::ZQNoteFilterCollevtionViewItem(QWidget* parent) : QWidget(parent)
{
    tagItem = new ComponentTag(this);
    tagItem->setProperties(std::make_shared<ComponentTagProperty>(ComponentTagType::selectable, ComponentSize::m,
                                                                  ComponentState::normal, false, QString()));
    tagItem->setTarget(this, [this](ComponentTag*) { tagClickAction(); });
}

void ZQNoteFilterCollevtionViewItem::config(const QString& text, bool isSelected)
{
    const auto properties = tagItem->properties();
    properties->text = text;
    properties->state = isSelected ? ComponentState::pressed : ComponentState::normal;
    tagItem->reloadData();
    tagWidthConst = properties->propertyInfo ? properties->propertyInfo->viewWidth : 0;
    // The width is rounded, so 57.6 becomes 58, and is 0 when there is no measure. An item that
    // has no height yet gives its tag 24.
    tagItem->setGeometry(0, 0, qRound(tagWidthConst), height() > 0 ? height() : 24);
}

void ZQNoteFilterCollevtionViewItem::tagClickAction()
{
    if (authorClickCallback)
        authorClickCallback(tagItem->properties()->text);
}
