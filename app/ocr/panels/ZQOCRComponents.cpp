/*
 * Creates the controls of the OCR panels with common sizes and default properties, and changes
 * them afterwards. The factories return views owned by the given parent, with a property object
 * that the setters later modify. A setter writes the property first and then tells the view to
 * take it up, through reloadData for a state or configProperty for a caption that can alter the
 * width. Colours, fonts and translated strings are looked up at the time of the call, so callers
 * repeat the call when the theme or interface language changes.
 */
#include "ocr/panels/ZQOCRComponents.h"

#include "shell/AppLocalizedString.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentSwitch.h"
#include "inputs/ComponentDividerProperty.h"
#include "inputs/ComponentInputProperty.h"
#include "navigation/ComponentDivider.h"
#include "selects/ComponentSelect.h"
#include "theme/ComponentLibrary.h"

#include <QLabel>

#include <algorithm>

namespace ZQOCRComponents {

QLabel* label(QWidget* parent, const QString& fontToken)
{
    auto* text = new QLabel(parent);
    text->setFont(ComponentLibrary::shared()->font(fontToken));
    return text;
}

// Works on a copy of the label's palette, so its other colour roles stay as they are. WindowText
// is the role QLabel draws its text in.
void colourLabel(QLabel* label, const QString& colourToken)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, ComponentLibrary::shared()->getComponentColorFromKey(colourToken));
    label->setPalette(colours);
}

namespace {

// Shared by the check box and the radio, which use the same property type and differ only in the
// view class.
template <class Mark>
Mark* mark(QWidget* parent, ComponentSize size, const QString& text, bool on)
{
    auto* view = new Mark(parent);
    view->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        size, ComponentState::normal, false, false, text,
        on ? componentCheckboxType::selected : componentCheckboxType::unselected));
    view->setFixedHeight(24);
    // The view takes the width of its mark and title whenever the title changes.
    view->widthConstraint = 0;
    view->configProperty(true);
    return view;
}

// Changes this one view only. Radios are not grouped here, so the caller has to unmark the others.
void setMark(ComponentMarkView* view, bool on)
{
    view->properties()->checkboxType = on ? componentCheckboxType::selected : componentCheckboxType::unselected;
    view->reloadData();
}

}  // namespace

ComponentCheckBox* checkBox(QWidget* parent, ComponentSize size, bool ticked)
{
    return mark<ComponentCheckBox>(parent, size, QString(), ticked);
}

ComponentRadio* radio(QWidget* parent, const QString& text, bool selected)
{
    return mark<ComponentRadio>(parent, ComponentSize::s, text, selected);
}

ComponentSwitch* switchControl(QWidget* parent, bool open)
{
    auto* view = new ComponentSwitch(parent);
    view->setProperties(std::make_shared<ComponentSwitchProperty>(ComponentSize::s, open, false, QString()));
    view->setFixedSize(36, 20);
    return view;
}

ComponentButton* button(QWidget* parent, componentButtonType type, ComponentSize size)
{
    auto* view = new ComponentButton(parent);
    view->setProperties(std::make_shared<ComponentButtonProperty>(type, size, ComponentState::normal, false, false, false,
                                                                  false, QString(), std::nullopt, true, QString()));
    // Height 28 and width 80 are only starting values. Callers set another height afterwards, and
    // one that wants a stretching button must also reset widthConstraint.
    view->setFixedHeight(28);
    view->widthConstraint = 80;
    return view;
}

ComponentDivider* divider(QWidget* parent, bool vertical)
{
    auto* view = new ComponentDivider(parent);
    view->setProperties(std::make_shared<ComponentDividerProperty>(vertical ? dividerType::vertical : dividerType::horizontal,
                                                                   false, 1.0));
    // Only the thickness is fixed, at 1 pixel; the length is left to the layout.
    if (vertical)
        view->setFixedWidth(1);
    else
        view->setFixedHeight(1);
    return view;
}

ComponentSelect* select(QWidget* parent, QObject* delegate, bool multiple, bool creatable)
{
    auto* view = new ComponentSelect(parent);
    view->setProperties(std::make_shared<ComponentSelectProperties>(
        multiple ? ComponentSelectType::multiple : ComponentSelectType::single, ComponentSize::s, ComponentState::normal,
        false, false, false, std::nullopt, std::nullopt, creatable, QString(), std::nullopt, std::nullopt));
    view->delegate = delegate;
    view->setFixedHeight(28);
    return view;
}

// Returns a new row on each call. The placeholder is translated here, so a row made earlier keeps
// the old language and has to be replaced.
std::shared_ptr<ComponentMenuitemProperty> searchRow()
{
    auto row = std::make_shared<ComponentMenuitemProperty>(MenuItemType::search, false, false, false, ComponentState::normal,
                                                           std::nullopt, std::nullopt, std::nullopt, QString(), QString(),
                                                           QVariant());
    row->searchProperty = std::make_shared<ComponentInputProperty>(
        ComponentSize::m, ComponentState::normal, false, QString(), true, false, true, false,
        appLocalizedString(QStringLiteral("Search")), ComponentLibrary::shared()->image(QStringLiteral("Sidebar_search")),
        QString(), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false);
    return row;
}

// Uses the same string as title and identifier, in the order given and with duplicates kept.
MenuItems textItems(const QStringList& texts)
{
    MenuItems items;
    for (const QString& text : texts)
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, text, text, QVariant()));
    return items;
}

MenuItems plainItems(const QStringList& keys)
{
    MenuItems items = textItems(keys);
    // Only the title is translated; the identifier stays the key, so a chosen row can be
    // recognised in any interface language. The list holds shared pointers, so changing an item
    // here changes the one returned.
    for (const auto& item : items)
        item->text = appLocalizedString(item->identifier);
    return items;
}

bool isTicked(const ComponentCheckBox* box) { return box->properties()->checkboxType == componentCheckboxType::selected; }

bool isSelected(const ComponentRadio* radio)
{
    return radio->properties()->checkboxType == componentCheckboxType::selected;
}

void setTicked(ComponentCheckBox* box, bool ticked) { setMark(box, ticked); }

void setSelected(ComponentRadio* radio, bool selected) { setMark(radio, selected); }

// The title affects the view's width, so this goes through configProperty rather than the
// reloadData used for plain state changes.
void setText(ComponentMarkView* box, const QString& text)
{
    box->properties()->text = text;
    box->configProperty(true);
}

void setText(ComponentButton* button, const QString& text)
{
    button->properties()->buttonText = text;
    button->configProperty(true);
    // Fixes the width at the measured caption but not below 80: 46 becomes 80, and 130 stays 130.
    // This sets both the minimum and the maximum, so a button meant to stretch needs its limits
    // released after each call.
    button->setFixedWidth(std::max(80, button->width()));
}

void setDisabled(ComponentMarkView* box, bool disabled)
{
    box->properties()->isDisabled = disabled;
    box->reloadData();
}

void setDisabled(ComponentButton* button, bool disabled)
{
    button->properties()->isDisabled = disabled;
    button->reloadData();
}

// The three overloads share no common parameter type, so each sets the flag on its own property
// object and reloads its view.
void setDisabled(ComponentSelect* select, bool disabled)
{
    select->properties()->isDisabled = disabled;
    select->reloadData();
}

}  // namespace ZQOCRComponents
