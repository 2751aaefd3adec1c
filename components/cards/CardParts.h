#pragma once

#include "theme/ComponentTypes.h"

#include <QWidget>

#include <QFont>

#include <memory>
#include <optional>

class ComponentButton;
class ComponentButtonProperty;
class ComponentCheckBox;
class ComponentCheckBoxProperty;
class ComponentLibrary;
class ComponentPropertyInfo;
class InputBox;
class QLabel;
class QImage;

// What the selectable cards (stamp, header, file, template) have in common.

// The frame and fill of the three looks: none when normal, a 1-point divider border on the
// hover fill, a 2-point primary border on the selected fill. Missing colour tokens give the
// clear colour, a missing "radius/s" leaves the corner radius.
void fillSelectableCardStyle(const ComponentLibrary& store, ComponentPropertyInfo& info);

// Title colours of the cards: "colorText/2" for normal and hover; a missing token clears the
// normal colour and leaves the hover colour.
void fillCardTextColors(const ComponentLibrary& store, ComponentPropertyInfo& info);

// Sets the font when there is one; a missing font leaves the widget's.
void setOptionalFont(QWidget* widget, const std::optional<QFont>& font);
void setTextColor(QWidget* widget, const QColor& color);

// The title of a card in the state's colour and font: normal and hover the text font, the
// selected look the active font when there is one (else the label keeps its font).
void applyCardTitle(QWidget* label, const ComponentPropertyInfo& info, ComponentState state,
                    const std::optional<QFont>& activeFont);

// The corner radius of a card's pictures: the field radius, 4 without the token.
qreal cardFieldRadius();

// Shows the image scaled into the view, keeping its proportions, or nothing.
void showCardImage(QLabel* view, const std::optional<QImage>& image);

// Gives the box the corner radius and the border and fill of the state's look.
void applyCardState(InputBox* box, const ComponentPropertyInfo& info, ComponentState state);

// The look of a picker cell (swatch, selector) in a state: the fill and border colour of the
// state, no border when normal and the style's border width otherwise.
void applyPickerStateLook(InputBox* box, const ComponentPropertyInfo& info, ComponentState state);

// A click toggles the selection; after deselecting the pointer is still over the card.
inline ComponentState clickedCardState(ComponentState state)
{
    return state == ComponentState::pressed ? ComponentState::hover : ComponentState::pressed;
}

// The check mark and the small edit and delete buttons of a card: the mark shows only when
// the card is selected, the buttons when it is hovered or selected.
class CardMarks {
public:
    // The buttons keep their pressed state or return to normal after a click; the mark starts
    // checked or unchecked.
    CardMarks(QWidget* parent, bool keepPressState, bool checked);

    ComponentCheckBox* checkBoxView = nullptr;
    ComponentButton* editButton = nullptr;
    ComponentButton* deleteButton = nullptr;

    void show(ComponentState state);
    std::shared_ptr<ComponentCheckBoxProperty> checkBoxProperty() const { return m_checkBoxProperty; }
    // Top right of a card of the given width: the mark, then the two buttons left of it.
    void place(int cardWidth, int top = 8);

private:
    std::shared_ptr<ComponentCheckBoxProperty> m_checkBoxProperty;
    std::shared_ptr<ComponentButtonProperty> m_editButtonProperty;
    std::shared_ptr<ComponentButtonProperty> m_deleteButtonProperty;
};

// The record of an icon-only button of the default look at size 2XS, with no icon: what the
// cards' edit and delete buttons start from.
std::shared_ptr<ComponentButtonProperty> cardButtonRecord(bool keepPressState);
