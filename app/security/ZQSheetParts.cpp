/*
 * Makes the sheets' buttons and radios: each gets a property record of size s in its normal state
 * and then its fixed measurements.
 */
#include "security/ZQSheetParts.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentRadio.h"
#include "theme/ComponentLibrary.h"

#include <QLabel>

ComponentButton* ZQSheetParts::makeButton(QWidget* parent, componentButtonType type, int width, std::optional<QImage> icon,
                                          bool keepPress)
{
    auto* button = new ComponentButton(parent);
    // The presence of an icon alone picks the layout: it is noted in the record and fixes the size
    // at 28 by 28, where `width` has no effect.
    const bool onlyIcon = icon.has_value();
    button->setProperties(std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, ComponentState::normal,
                                                                    false, onlyIcon, false, false, QString(),
                                                                    std::move(icon), keepPress, QString()));
    if (onlyIcon) {
        button->setFixedSize(28, 28);
    } else {
        button->setFixedHeight(32);
        // A minimum, not a fixed width, so a layout can still make the button wider.
        button->setMinimumWidth(width);
    }
    return button;
}

ComponentRadio* ZQSheetParts::makeRadio(QWidget* parent)
{
    auto* radio = new ComponentRadio(parent);
    radio->setProperties(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::s, ComponentState::normal, false,
                                                                     false, QString(), componentCheckboxType::unselected));
    // Set, so that applying the record sizes the radio to its title.
    radio->widthConstraint = 0;
    radio->setFixedHeight(22);
    return radio;
}
