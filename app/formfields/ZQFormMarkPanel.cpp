/*
 * Adds to the shared form field panel the rows that check boxes and radio buttons need: checked by
 * default, a hint, the mark style and, for radio buttons, the export value. One control type
 * number, 2 for check boxes and 1 for radio buttons, decides through the binding which fields are
 * accepted and which palettes and tool defaults apply. A reload shows the first selected field, or
 * the kind's defaults when nothing is selected, and falls back to off, a dash or no value where
 * fields disagree. Edits hand the whole selection to ButtonWidgetTools.
 */
#include "formfields/ZQFormMarkPanel.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/widgets/ButtonWidgetTools.h"
#include "menus/ComponentMenuitemProperty.h"
#include "panels/ZQPanelImages.h"
#include "pdfview/TPDFListView.h"
#include "selects/ComponentSelectProperties.h"
#include "theme/ComponentLibrary.h"

#include <QRegularExpression>

namespace {

constexpr const char* kHint = "Create a list of choices where only one item can be selected by the user. ";

// One mark of the menu: the key is both the localisation key and the language-independent
// identifier of the menu item, and style is the number the field stores.
struct MarkStyle {
    const char* key;
    const char* image;
    int64_t style;
};

// The order here is the order of the menu and differs from the style numbers: Cross sits at
// position 1 but has style 2, Circle at position 2 has style 1. Convert with styleAtMenuPosition
// and menuPositionOfStyle, never by using one number as the other.
constexpr MarkStyle kMarkStyles[] = {
    {"Check", "fill_tick", 0},       {"Cross", "fill_fork", 2},      {"Circle", "fill_dot", 1},
    {"Square", "fill_square", 4},    {"Diamond", "fill_diamond", 3}, {"Star", "fill_star", 5},
};

// The lambdas copy the kind, so they stay valid after this function returns. Font, font size and
// alignment setters stay empty because the panel is built with FontRows::none.
ZQFormFieldBinding makeBinding(int64_t kind)
{
    using namespace ButtonWidgetTools;
    ZQFormFieldBinding b;
    b.accepts = [kind](const TPDFAnnotation& a) {
        const auto* button = dynamic_cast<const TPDFButtonWidgetAnnotation*>(&a);
        return button && button->controlType() == kind;
    };
    b.setWidgetColors(kind == 1 ? QStringLiteral("Radio") : QStringLiteral("Check"), defaultKey("fontColor", kind),
                      defaultKey("borderColor", kind), defaultKey("backgroundColor", kind));
    b.saveLineStyle = [kind](int64_t style) { saveDefaultLineStyle(style, kind); };
    b.saveLineWidth = [kind](double width) { saveDefaultLineWidth(kind, width); };
    b.saveDash = [kind](double dash) { saveDefaultDash(kind, dash); };
    b.rename = updateFieldName;
    b.setVisibility = [](const auto& fields, int64_t index, auto* view) { updateVisibility(fields, index, view); };
    // Nothing selected: the colours of the kind's defaults; the border has none to show.
    b.defaults = [kind] {
        ZQFormFieldStyle style;
        style.fontColor = defaultFontColor(kind);
        style.borderColor = defaultBorderColor(kind);
        style.fillColor = defaultBackgroundColor(kind);
        return std::optional<ZQFormFieldStyle>(style);
    };
    return b;
}

// Null stands for both an index past the end and a field that is no button. Callers ask for index
// 0 and take null as nothing selected.
const TPDFButtonWidgetAnnotation* buttonAt(const ZQFormFieldBinding::List& fields, size_t index)
{
    return index < fields.size() ? dynamic_cast<const TPDFButtonWidgetAnnotation*>(fields[index].get()) : nullptr;
}

}  // namespace

// Gives -1 for a position outside the table, the same mark for "no such entry" that
// menuPositionOfStyle uses. Position 4, Diamond, gives style 3.
int64_t ZQFormMarkPanel::styleAtMenuPosition(int64_t position)
{
    return position >= 0 && position < int64_t(std::size(kMarkStyles)) ? kMarkStyles[position].style : -1;
}

// The inverse of styleAtMenuPosition: style 3 gives position 4. A style number missing from the
// table gives -1, which reloadOwnRows shows as a dash.
int64_t ZQFormMarkPanel::menuPositionOfStyle(int64_t style)
{
    for (size_t i = 0; i < std::size(kMarkStyles); ++i)
        if (kMarkStyles[i].style == style)
            return int64_t(i);
    return -1;
}

ZQFormMarkPanel::ZQFormMarkPanel(ZQRightPanelKind kind, int64_t type, QWidget* parent)
    : ZQFormFieldPanel(kind, {"General", "Appearance"}, FontRows::none, parent),
      controlType(type),
      m_binding(makeBinding(type))
{
    defaultValueCheckbox = new ComponentCheckBox(formFieldBGView);
    defaultValueCheckbox->labelLineBreakMode = LineBreakMode::byWordWrapping;
    defaultValueCheckbox->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::m, ComponentState::normal, false, false, localized("Button is checked by default"),
        componentCheckboxType::unselected));
    defaultValueCheckbox->setFixedHeight(22);
    defaultValueCheckbox->configProperty(true);
    defaultValueCheckbox->setTarget(this, [this](ComponentCheckBox* sender) { multilineCheckboxClicked(sender); });
    // Adding the box to this layout makes the tab box its parent, in place of the one passed to
    // its constructor.
    tabBoxes[0]->layout()->addWidget(defaultValueCheckbox);

    generalTooltipsBox = new QWidget(tabBoxes[0]);
    generalTooltipsBox->setObjectName(QStringLiteral("generalTooltipsBox"));
    auto* hint = new QVBoxLayout(generalTooltipsBox);
    hint->setContentsMargins(8, 8, 8, 8);
    generalTooltipLabel =
        new QLabel(localized(kHint), generalTooltipsBox);
    generalTooltipLabel->setWordWrap(true);
    const ComponentLibrary* library = ComponentLibrary::shared();
    // A plain QWidget needs this attribute to draw the border from its style sheet. The rule is
    // tied to the object name so that the label inside does not get a border too, and HexArgb
    // keeps the colours' alpha.
    generalTooltipsBox->setAttribute(Qt::WA_StyledBackground);
    generalTooltipsBox->setStyleSheet(
        QStringLiteral("#generalTooltipsBox { border: 1px solid %1; border-radius: 4px; background: %2; }")
            .arg(library->getComponentColorFromKey(QStringLiteral("colorBorder/3-default")).name(QColor::HexArgb),
                 library->getComponentColorFromKey(QStringLiteral("colorFill/3-default")).name(QColor::HexArgb)));
    hint->addWidget(generalTooltipLabel);
    tabBoxes[0]->layout()->addWidget(generalTooltipsBox);

    // The button style goes between the colours and the line.
    buttonStyleBGView = addSection(localized("Button Style"), &buttonStyleLabel);
    setCaption(buttonStyleLabel, "Button Style");
    // Index 1 puts the section after the first entry of the Appearance tab. The tab box must have
    // a QVBoxLayout: with another layout the cast gives null.
    qobject_cast<QVBoxLayout*>(tabBoxes[1]->layout())->insertWidget(1, buttonStyleBGView);
    buttonStyleSelect = new ComponentSelect(buttonStyleBGView);
    buttonStyleSelect->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, QStringLiteral("Check"), std::nullopt, std::nullopt));
    buttonStyleSelect->updateMenuItemsArr(styleItems());
    buttonStyleSelect->delegate = this;
    buttonStyleSelect->setFixedHeight(28);
    buttonStyleBGView->layout()->addWidget(buttonStyleSelect);
}

// Built from the table in its order, so an index into this menu is a position in kMarkStyles. The
// title is translated, the identifier is not.
MenuItems ZQFormMarkPanel::styleItems()
{
    MenuItems styles;
    for (const MarkStyle& mark : kMarkStyles)
        styles.append(std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::item, false, false, false, ComponentState::normal,
            ZQPanelImages::image(QString::fromLatin1(mark.image)), std::nullopt, std::nullopt, localized(mark.key),
            QString::fromLatin1(mark.key), QVariant()));
    return styles;
}

// The Button Style caption is left out because setCaption already renews it after a language
// change. The menu gets new records, so pointers to the old items no longer match it.
void ZQFormMarkPanel::updateOwnTexts()
{
    retitle(defaultValueCheckbox, "Button is checked by default");
    generalTooltipLabel->setText(localized(kHint));
    buttonStyleSelect->updateMenuItemsArr(styleItems());
}

const ZQFormFieldBinding& ZQFormMarkPanel::binding() const
{
    return m_binding;
}

// True only when the first field is on and the others agree with it. Fields that differ therefore
// show as off, yet the box stays usable and a click sets them all alike.
std::optional<bool> ZQFormMarkPanel::checkedShown() const
{
    const auto* first = buttonAt(fields, 0);
    if (!first)
        return ButtonWidgetTools::defaultChecked(controlType);
    return first->state() == 1 && !ButtonWidgetTools::statesDiffer(fields);
}

void ZQFormMarkPanel::reloadOwnRows()
{
    // checkedShown is virtual: the radio panel answers none for several fields, which both clears
    // and disables the box here.
    const std::optional<bool> checked = checkedShown();
    defaultValueCheckbox->properties()->checkboxType =
        checked.value_or(false) ? componentCheckboxType::selected : componentCheckboxType::unselected;
    defaultValueCheckbox->properties()->isDisabled = !checked.has_value();
    defaultValueCheckbox->reloadData();

    const auto* first = buttonAt(fields, 0);
    int64_t style = first ? first->widgetCheckStyle() : ButtonWidgetTools::defaultCheckStyle(controlType);
    // -1 is no style in the table, so a mixed selection takes the same path to the dash as an
    // unknown style number.
    if (first && ButtonWidgetTools::checkStylesDiffer(fields))
        style = -1;
    const int64_t position = menuPositionOfStyle(style);
    if (position < 0) {
        buttonStyleSelect->resetText(QStringLiteral("-"));
    } else {
        buttonStyleSelect->selectItemAtIndex(int(position), false);
        buttonStyleSelect->reloadData();
    }
}

void ZQFormMarkPanel::multilineCheckboxClicked(ComponentCheckBox* sender)
{
    // Read before performGated and captured by value, so the change uses the state that was
    // clicked even if the box is redrawn meanwhile. The selection is not captured: fields is read
    // when the step runs. A null sender counts as off.
    const bool on = sender && sender->properties()->checkboxType == componentCheckboxType::selected;
    performGated([this, on] {
        ButtonWidgetTools::updateState(fields, on, pdfView, controlType);
        // Reloading inside the step shows what the fields hold after the change, not what was
        // clicked.
        reloadData();
    });
}

bool ZQFormMarkPanel::acceptsMenuChoice(const ComponentSelect* select) const
{
    // The null test matters because a null select would otherwise equal buttonStyleSelect before
    // that is created.
    return (select && select == buttonStyleSelect) || ZQFormFieldPanel::acceptsMenuChoice(select);
}

void ZQFormMarkPanel::applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item)
{
    if (select != buttonStyleSelect) {
        ZQFormFieldPanel::applyMenuChoice(select, item);
        return;
    }
    // The item is looked up by pointer or by identifier. As the identifier is the untranslated
    // key, an item is still found after the menu has been rebuilt in another language. Picking
    // Circle finds position 2, which becomes style 1.
    int64_t position = -1;
    for (int i = 0; i < select->menuitemPropertys.size(); ++i)
        if (select->menuitemPropertys[i].get() == &item || select->menuitemPropertys[i]->identifier == item.identifier)
            position = i;
    ButtonWidgetTools::updateCheckStyle(fields, styleAtMenuPosition(position), pdfView, controlType);
}

// --- the two kinds ---

FormsCheckBoxController::FormsCheckBoxController(QWidget* parent)
    : ZQFormMarkPanel(ZQRightPanelKind::formCheckBox, 2, parent)
{
}

FormsRadioController::FormsRadioController(QWidget* parent) : ZQFormMarkPanel(ZQRightPanelKind::formRadio, 1, parent)
{
    // The mark panel's constructor has already built the shared rows, so the name row exists here
    // and only its caption changes.
    setCaption(nameLabel, "Group Name");
    radioChoiceBGView = addSection(localized("Radio Button Choice"), &radioChoiceLabel);
    setCaption(radioChoiceLabel, "Radio Button Choice");
    // Index 2 places the row after the first two entries of the General tab, ahead of whatever
    // follows them.
    qobject_cast<QVBoxLayout*>(tabBoxes[0]->layout())->insertWidget(2, radioChoiceBGView);
    radioChoiceInput = new ComponentInput(radioChoiceBGView);
    radioChoiceInput->setProperties(inputRecord());
    radioChoiceInput->delegate = this;
    radioChoiceInput->setFixedHeight(28);
    radioChoiceBGView->layout()->addWidget(radioChoiceInput);
}

// Turns a percent-encoded state name into text, or none when it cannot be read as such. "A%20B"
// gives "A B", while "50%" gives none because no two hex digits follow the sign. An empty value
// gives empty text, not none.
std::optional<QString> FormsRadioController::decodedExportValue(const QString& value)
{
    // Checked first because fromPercentEncoding reports no error for a malformed sequence.
    static const QRegularExpression broken(QStringLiteral("%(?![0-9A-Fa-f]{2})"));
    if (broken.match(value).hasMatch())
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromPercentEncoding(value.toUtf8());
    // fromUtf8 replaces invalid bytes instead of failing, so encoding back reveals them: "%FF"
    // decodes to the replacement character, whose UTF-8 is three other bytes.
    const QString decoded = QString::fromUtf8(bytes);
    // Bytes that are no UTF-8 are no text either.
    if (decoded.toUtf8() != bytes)
        return std::nullopt;
    return decoded;
}

std::optional<bool> FormsRadioController::checkedShown() const
{
    // Several radio buttons of a group cannot all be on by default: the option is off for them.
    if (fields.size() > 1)
        return std::nullopt;
    return ZQFormMarkPanel::checkedShown();
}

void FormsRadioController::reloadOwnRows()
{
    // The shared mark rows come first; they call back into this class's checkedShown.
    ZQFormMarkPanel::reloadOwnRows();
    const auto* first = buttonAt(fields, 0);
    // No selection, an undecodable value and differing values all end as none, which showText
    // treats as mixed.
    std::optional<QString> value = first ? decodedExportValue(first->buttonWidgetStateString()) : std::nullopt;
    if (first && ButtonWidgetTools::exportValuesDiffer(fields))
        value.reset();
    showText(radioChoiceInput, value);
}

void FormsRadioController::componentInputDidEndEditing(ComponentInput* input)
{
    // The field name input shares this delegate, so other inputs go on to the base class.
    if (input != radioChoiceInput) {
        ZQFormFieldPanel::componentInputDidEndEditing(input);
        return;
    }
    // Copied before the gated step, so a reload of the input in between cannot change what is
    // stored. The text is passed on as typed; the reload then shows it through decodedExportValue.
    const QString value = radioChoiceInput->properties()->text;
    performGated([this, value] {
        ButtonWidgetTools::updateExportValue(fields, value, pdfView);
        reloadData();
    });
}
