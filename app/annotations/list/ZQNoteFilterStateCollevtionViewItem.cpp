/*
 * Couples an icon button's pressed state with a selection flag. setSelected() sets both, whereas a
 * click switches only the button's state and then calls the owner, which has to call setSelected()
 * for the flag to follow.
 */
#include "annotations/list/ZQNoteFilterStateCollevtionViewItem.h"

#include "annotations/list/ZQAnnotationListImages.h"

#include "cards/ComponentCSelector.h"

ZQNoteFilterStateCollevtionViewItem::ZQNoteFilterStateCollevtionViewItem(QWidget* parent) : QWidget(parent)
{
    stateButton = new ComponentCSelector(this);
    stateButton->setGeometry(0, 0, 32, 32);
    stateButton->setProperties(std::make_shared<ComponentCSelectorProperty>(
        ComponentSize::m, ComponentState::normal, true, std::nullopt,
        ZQAnnotationListImages::named("ZQNImageNameFilterFreeText"), std::nullopt, QString()));
    stateButton->setTarget(this, [this](ComponentCSelector*) { stateButtonAction(); });
}

void ZQNoteFilterStateCollevtionViewItem::setSelected(bool selected)
{
    m_selected = selected;
    stateButton->properties()->state = selected ? ComponentState::pressed : ComponentState::normal;
}

void ZQNoteFilterStateCollevtionViewItem::stateButtonAction()
{
    auto properties = stateButton->properties();
    properties->state = properties->state == ComponentState::pressed ? ComponentState::normal : ComponentState::pressed;
    // The flag still has its value from before the click: for an unselected item the button state
    // turns to pressed and the callback receives false.
    if (selectCallback)
        selectCallback(m_selected);
}
