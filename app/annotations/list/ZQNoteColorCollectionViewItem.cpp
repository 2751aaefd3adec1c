/*
 * Keeps a colour and a selection in step with one swatch. updateColor() stores both, copies them
 * to the swatch's properties and then reloads it, while a click comes back through the delegate
 * method, which flips the selection before it tells the owner.
 */
#include "annotations/list/ZQNoteColorCollectionViewItem.h"

ZQNoteColorCollectionViewItem::ZQNoteColorCollectionViewItem(QWidget* parent) : QWidget(parent)
{
    colorItem = new ComponentCColorItem(this);
    colorItem->setGeometry(0, 0, 32, 32);
    colorItem->setProperties(std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal,
                                                                       true, QColor(Qt::red), true, true));
    colorItem->delegate = this;
    colorItem->reloadData();
}

void ZQNoteColorCollectionViewItem::updateColor(const QColor& color, bool selected)
{
    _noteColor = color;
    if (auto properties = colorItem->properties())
        properties->color = color;
    isSlected = selected;
    if (auto properties = colorItem->properties())
        properties->state = selected ? ComponentState::pressed : ComponentState::normal;
    colorItem->reloadData();
}

void ZQNoteColorCollectionViewItem::componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color)
{
    if (!colorItem || sender != colorItem)
        return;
    if (color)
        updateColor(*color, !isSlected);
    // The callback carries only the colour; the owner can read the flipped isSlected. A click that
    // brings no colour leaves the selection alone but is still reported, with the stored colour.
    if (colorClickCallback)
        colorClickCallback(_noteColor);
}
