#pragma once

// The component-library controls the OCR windows and panels are made of, in the sizes and kinds
// they share, and the token colours and fonts of their texts.

#include "menus/ComponentMenuitemProperty.h"
#include "theme/ComponentTypes.h"
#include "controls/ComponentButtonProperty.h"

#include <QString>
#include <QStringList>

class ComponentButton;
class ComponentCheckBox;
class ComponentDivider;
class ComponentMarkView;
class ComponentRadio;
class ComponentSelect;
class ComponentSwitch;
class QLabel;
class QObject;
class QWidget;

namespace ZQOCRComponents {

// A label in the font of the token ("mac/body-s-medium" …).
QLabel* label(QWidget* parent, const QString& fontToken);
// The label's text colour from the colour token ("colorText/2" …).
void colourLabel(QLabel* label, const QString& colourToken);
ComponentCheckBox* checkBox(QWidget* parent, ComponentSize size, bool ticked);
ComponentRadio* radio(QWidget* parent, const QString& text, bool selected);
ComponentSwitch* switchControl(QWidget* parent, bool open);
ComponentButton* button(QWidget* parent, componentButtonType type, ComponentSize size);
ComponentDivider* divider(QWidget* parent, bool vertical);
// A select of size s, single or several choices, with the owner as its delegate.
ComponentSelect* select(QWidget* parent, QObject* delegate, bool multiple, bool creatable);
// The search row of a language list: a search field of size m with the placeholder "Search"
// and the search icon.
std::shared_ptr<ComponentMenuitemProperty> searchRow();
// Plain entries whose texts are the localized keys and whose identifiers are the keys.
MenuItems plainItems(const QStringList& keys);
// Plain entries whose texts and identifiers are the texts as they stand.
MenuItems textItems(const QStringList& texts);

bool isTicked(const ComponentCheckBox* box);
bool isSelected(const ComponentRadio* radio);
void setTicked(ComponentCheckBox* box, bool ticked);
void setSelected(ComponentRadio* radio, bool selected);
void setText(ComponentMarkView* box, const QString& text);
void setText(ComponentButton* button, const QString& text);
void setDisabled(ComponentMarkView* box, bool disabled);
void setDisabled(ComponentButton* button, bool disabled);
void setDisabled(ComponentSelect* select, bool disabled);

}  // namespace ZQOCRComponents
