/*
 * Gallery screens that each show live controls along with options for changing them. A screen's
 * viewDidLoad places the controls, adds the options, connects them and runs a first reload, except
 * on the slider screen, which has no reload. A reload reads all the options afresh, puts them into
 * property records, hands these to the controls and then fits sizes from the resolved info. The
 * button and number screens edit one record for their whole life, while the check box and input
 * screens build new records at each reload.
 */
#include "ButtonInputScreens.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "controls/ComponentRadio.h"
#include "inputs/ComponentInput.h"
#include "inputs/ComponentInputAddon.h"
#include "inputs/ComponentInputProperty.h"
#include "inputs/ComponentInputWithAddon.h"
#include "inputs/ComponentPasswordView.h"
#include "inputs/ComponentSlider.h"
#include "inputs/ComponentTextarea.h"

namespace {
// The button screen casts the chosen index straight to ComponentSize, so these names must stay in
// the order of that enum.
const QStringList kSizes = {"XL", "L", "M", "S", "XS", "2XS", "3XS"};

// The type box lists every raw value; 17 names no type.
QStringList buttonTypeTitles()
{
    // The position in this list is the raw value passed to componentButtonTypeFromRaw. The
    // placeholder at 17 keeps primaryOnImage at 18; without it the last entry would select the
    // wrong number.
    return {"primary", "secondary", "default", "gray", "textPrimary", "textGray", "textGrayOpacity", "textGrayLow",
            "danger", "dangerGhost", "textDanger", "white", "whiteGhost", "textWhite", "linkWhite", "linkAccent",
            "linkGray", "(none)", "primaryOnImage"};
}

// Check box, radio and text input sizes: 0 M, 1 S, 2 XS, 3 2XS, anything else M.
ComponentSize markSize(int index)
{
    // A combo box without a selection reports -1, which also ends up as M.
    switch (index) {
    case 1: return ComponentSize::s;
    case 2: return ComponentSize::xs;
    case 3: return ComponentSize::xxs;
    default: return ComponentSize::m;
    }
}
}  // namespace

// The record starts as a primary XL button with a title; reloadComponent changes only its type,
// size, disabled flag and icon flags, so the title stays as given here.
ButtonDemoVC::ButtonDemoVC(QWidget* parent)
    : GalleryScreen(parent),
      properties_Buttons(std::make_shared<ComponentButtonProperty>(componentButtonType::primary, ComponentSize::xl,
                                                                   ComponentState::normal, false, false, false, false,
                                                                   QStringLiteral("VEXO Works"), std::nullopt, true,
                                                                   QString()))
{
}

void ButtonDemoVC::viewDidLoad()
{
    componentView = placeOnStage(new ComponentButton, QPoint(40, 40));
    typeComboBox = addCombo("Type", buttonTypeTitles());
    sizeComboBox = addCombo("Size", kSizes);
    disabledButton = addCheck("Disabled");
    onlyIconButton = addCheck("Icon only");
    showLeftIconButton = addCheck("Left icon");
    showRightIconButton = addCheck("Right icon");
    componentView->setProperties(properties_Buttons);
    // The button's own action does nothing here.
    componentView->setTarget(this, [](ComponentButton*) {});
    sizeComboBox->setCurrentIndex(0);
    // activated is emitted for a choice by the user, not for setCurrentIndex(), so presetting an
    // index in code starts no reload.
    for (QComboBox* box : {typeComboBox, sizeComboBox})
        connect(box, &QComboBox::activated, this, &ButtonDemoVC::reloadComponent);
    for (QCheckBox* box : {disabledButton, onlyIconButton, showLeftIconButton, showRightIconButton})
        connect(box, &QCheckBox::clicked, this, &ButtonDemoVC::reloadComponent);
    // Nothing has triggered a reload so far, so the first one is called by hand to bring the
    // button in line with the options.
    reloadComponent();
}

void ButtonDemoVC::reloadComponent()
{
    ComponentButtonProperty& p = *properties_Buttons;
    // An index that yields no type leaves the type of the previous reload in place.
    if (const std::optional<componentButtonType> type = componentButtonTypeFromRaw(typeComboBox->currentIndex()))
        p.type = *type;
    const int size = sizeComboBox->currentIndex();
    // Guards the cast below: -1, for no selection, keeps the last size, and 0 to 6 cover the seven
    // names in kSizes.
    if (size >= 0 && size <= 6)
        p.size = ComponentSize(size);
    p.isDisabled = isOn(disabledButton);
    p.onlyIcon = isOn(onlyIconButton);
    p.showLeftIcon = isOn(showLeftIconButton);
    p.showRightIcon = isOn(showRightIconButton);
    // The side icon options are only greyed out in icon-only mode, not unticked, so the user's
    // choice is still there when the mode is switched off.
    showLeftIconButton->setEnabled(!p.onlyIcon);
    showRightIconButton->setEnabled(!p.onlyIcon);
    // The button must take the record before the next call, which reads the view size back through
    // the button's own properties.
    componentView->setProperties(properties_Buttons);
    reloadComponentSize();
}

void ButtonDemoVC::reloadComponentSize()
{
    const auto& info = *componentView->properties()->propertyInfo;
    fixSize(componentView, info.viewWidth, info.viewHeight);
    // Runs after the size is fixed, so the contents are reloaded at the final size.
    componentView->reloadData();
}

CheckBoxVC::CheckBoxVC(QWidget* parent) : GalleryScreen(parent) {}

void CheckBoxVC::viewDidLoad()
{
    // The check box and the radio share one spot on the stage; reloadComponent shows at most one
    // of them.
    checkBox = placeOnStage(new ComponentCheckBox, QPoint(40, 40));
    radio = placeOnStage(new ComponentRadio, QPoint(40, 40));
    typeBox = addCombo("Type", {"CheckBox", "Radio"});
    sizeBox = addCombo("Size", {"M", "S", "XS", "2XS"});
    disableButton = addCheck("Disabled");
    showHelpButton = addCheck("Help icon");
    inputField = addField("Title", QStringLiteral("Check box"));
    indeteBtn = addCheck("Indeterminate");
    typeBox->setCurrentIndex(0);
    // textEdited reports typing by the user, so the title follows each keystroke. The handler
    // below reloads once more when Return is pressed or the field loses focus.
    connect(inputField, &QLineEdit::textEdited, this, [this] {
        printHandler("textFieldDidChangeNotification");
        reloadComponent();
    });
    connect(inputField, &QLineEdit::editingFinished, this, [this] {
        printHandler("textFieldDidEndEditingNotification");
        reloadComponent();
    });
    for (QComboBox* box : {typeBox, sizeBox})
        connect(box, &QComboBox::activated, this, &CheckBoxVC::reloadComponent);
    for (QCheckBox* box : {disableButton, showHelpButton, indeteBtn})
        connect(box, &QCheckBox::clicked, this, &CheckBoxVC::reloadComponent);
    reloadComponent();
}

void CheckBoxVC::reloadComponent()
{
    // Both are hidden first, so a type index other than 0 or 1 leaves neither visible.
    checkBox->hide();
    radio->hide();
    indeteBtn->setEnabled(true);
    switch (typeBox->currentIndex()) {
    case 0:
        checkBox->show();
        indeteBtn->setEnabled(false);
        break;
    case 1: radio->show(); break;
    default: break;
    }
    // Builds a separate record at each call. The two marks must not share one, or a state change
    // in one could show up in the other.
    const auto record = [this] {
        return std::make_shared<ComponentCheckBoxProperty>(
            markSize(sizeBox->currentIndex()), ComponentState::normal, isOn(disableButton), isOn(showHelpButton),
            inputField->text(), isOn(indeteBtn) ? componentCheckboxType::indeterminate : componentCheckboxType::unselected);
    };
    checkBox->setToolTip(QStringLiteral("12312312312312"));
    checkBox->setProperties(record());
    radio->setProperties(record());
    // The hidden mark is sized as well, so both always match the current options. The casts give
    // the list a single element type, which the two different classes would not provide by
    // themselves.
    for (ComponentMarkView* view : {static_cast<ComponentMarkView*>(checkBox), static_cast<ComponentMarkView*>(radio)}) {
        const auto& info = *view->properties()->propertyInfo;
        fixSize(view, info.viewWidth, info.viewHeight);
    }
}

InputNumberVC::InputNumberVC(QWidget* parent)
    : GalleryScreen(parent),
      properties(std::make_shared<ComponentInputNumberProperty>(
          ComponentTextAlignment::left, ComponentSize::m, ComponentState::normal, false, false, false, false,
          std::nullopt, false, std::nullopt, 0, 10, QString(), false, inputNumberValueType::integer, true))
{
}

void InputNumberVC::viewDidLoad()
{
    inputNumberView = placeOnStage(new ComponentInputNumber, QPoint(40, 40));
    // The width is set once; the height is left to reloadComponent and the delegate callback,
    // which take it from the record.
    inputNumberView->setFixedWidth(200);
    sizeBox = addCombo("Size", {"M", "S"});
    disableButton = addCheck("Disabled");
    prefixBtn = addCheck("Prefix");
    suffixButton = addCheck("Suffix");
    isCenterBtn = addCheck("Centred");
    minSizeField = addField("Minimum", QStringLiteral("0"));
    maxSizeField = addField("Maximum", QStringLiteral("10"));
    inputNumberView->delegate = this;
    connect(sizeBox, &QComboBox::activated, this, &InputNumberVC::reloadComponent);
    for (QCheckBox* box : {disableButton, prefixBtn, suffixButton, isCenterBtn})
        connect(box, &QCheckBox::clicked, this, &InputNumberVC::reloadComponent);
    // The limits are read when editing ends rather than at each keystroke, so a half-typed number
    // is not corrected while the user is still typing.
    for (QLineEdit* field : {minSizeField, maxSizeField})
        connect(field, &QLineEdit::editingFinished, this, &InputNumberVC::reloadComponent);
    reloadComponent();
}

void InputNumberVC::reloadComponent()
{
    ComponentInputNumberProperty& p = *properties;
    p.size = sizeBox->currentIndex() == 0 ? ComponentSize::m : ComponentSize::s;
    p.isDisabled = isOn(disableButton);
    p.showPrefix = isOn(prefixBtn);
    p.showSuffix = isOn(suffixButton);
    p.alignment = isOn(isCenterBtn) ? ComponentTextAlignment::center : ComponentTextAlignment::left;
    // toInt() gives 0 for empty text or text that is not a number, so clearing this field sets the
    // maximum to 0.
    int maximum = maxSizeField->text().trimmed().toInt();
    if (maximum < 0)
        maximum = 50;
    int minimum = minSizeField->text().trimmed().toInt();
    // Checked after the maximum is settled. That is never negative by now, so falling back to 0
    // cannot exceed it: 20 and 10 become 0 and 10, while 5 and -3 become 5 and 50. A negative
    // minimum is kept.
    if (minimum > maximum)
        minimum = 0;
    // The corrected limits go back into the fields. setText() does not emit editingFinished, so
    // this cannot start another reload.
    maxSizeField->setText(QString::number(maximum));
    minSizeField->setText(QString::number(minimum));
    p.minSize = minimum;
    p.maxSize = maximum;
    inputNumberView->setProperties(properties);
    // Read only after setProperties, so that the height belongs to the options just applied;
    // rounded because a widget's height is a whole number.
    inputNumberView->setFixedHeight(qRound(p.propertyInfo->viewHeight));
}

// Fits the height again after a value change, from the same record that the last reload handed to
// the view.
void InputNumberVC::componentInputNumberDidValueChanged(ComponentInputNumber*)
{
    inputNumberView->setFixedHeight(qRound(properties->propertyInfo->viewHeight));
}

SliderVC::SliderVC(QWidget* parent) : GalleryScreen(parent) {}

void SliderVC::viewDidLoad()
{
    slider = placeOnStage(new ComponentSlider, QPoint(40, 40));
    // The size is given in plain numbers, as this screen reads none from a property record.
    slider->setFixedSize(240, 24);
    addCheck("Button");
}

InputDemoVC::InputDemoVC(QWidget* parent) : GalleryScreen(parent) {}

void InputDemoVC::viewDidLoad()
{
    componentInput = placeOnStage(new ComponentInput, QPoint(20, 20));
    componentInput->setFixedWidth(240);
    // The controls are stacked by fixed offsets. The text area covers 80 to 180, which leaves 20
    // pixels above the password field at 200, so a taller area means moving everything below it.
    componentTextarea = placeOnStage(new ComponentTextarea, QPoint(20, 80));
    componentTextarea->setFixedSize(240, 100);
    passwordView = placeOnStage(new ComponentPasswordView, QPoint(20, 200));
    passwordView->setFixedWidth(240);
    addOnItem = placeOnStage(new ComponentInputAddon, QPoint(20, 280));
    inputWithAddon = placeOnStage(new ComponentInputWithAddon, QPoint(20, 340));
    inputWithAddon->setFixedWidth(300);
    // These names must match the index mapping in markSize.
    const QStringList markSizes = {"M", "S", "XS", "2XS"};
    inputSizeBox = addCombo("Input size", markSizes);
    inputErrorBtn = addCheck("Input error");
    inputShowPrefixBtn = addCheck("Input prefix");
    inputShowSuffixBtn = addCheck("Input suffix");
    inputShowClearBtn = addCheck("Input clear button");
    inputDisableBtn = addCheck("Input disabled");
    textareaDisableBtn = addCheck("Text area disabled");
    passwordErrorBtn = addCheck("Password error");
    passwordDisableBtn = addCheck("Password disabled");
    addonsizeBox = addCombo("Add-on size", {"M", "S"});
    addonTypeBox = addCombo("Add-on type", {"label", "text", "icon", "dropdown"});
    addonDisableBtn = addCheck("Add-on disabled");
    addonBeforeBtn = addCheck("Add-on before");
    addonOnlyReadBtn = addCheck("Add-on read only");
    inputWithAddonSize = addCombo("With add-ons size", {"M", "S"});
    inputWithAddonType = addCombo("With add-ons type", {"label", "button", "dropdown"});
    inputWithAddonDisableBtn = addCheck("With add-ons disabled");
    addonTypeBox->setCurrentIndex(0);
    inputWithAddonType->setCurrentIndex(0);
    // findChildren collects the boxes that exist at this moment, so both loops have to stay after
    // the last addCombo and addCheck; an option added later would change nothing until another one
    // is used.
    for (QComboBox* box : findChildren<QComboBox*>())
        connect(box, &QComboBox::activated, this, &InputDemoVC::reloadComponent);
    for (QCheckBox* box : findChildren<QCheckBox*>())
        connect(box, &QCheckBox::clicked, this, &InputDemoVC::reloadComponent);
    reloadComponent();
    // The add-on box's own action does nothing here.
    addOnItem->setTarget(this, [](ComponentInputAddon*) {});
}

void InputDemoVC::reloadComponent()
{
    // The typed text is taken from the old record before the new one replaces it, otherwise each
    // option change would wipe it. Without a record yet, it starts empty.
    const QString typed = componentInput->properties() ? componentInput->properties()->text : QString();
    componentInput->setProperties(std::make_shared<ComponentInputProperty>(
        markSize(inputSizeBox->currentIndex()), ComponentState::normal, isOn(inputErrorBtn), QString(),
        isOn(inputShowPrefixBtn), isOn(inputShowSuffixBtn), isOn(inputShowClearBtn), isOn(inputDisableBtn),
        QStringLiteral("Please enter..."), std::nullopt, typed, ComponentTextAlignment::natural, true, std::nullopt,
        std::nullopt, false));
    componentInput->setFixedHeight(qRound(componentInput->properties()->propertyInfo->viewHeight));

    const QString area = componentTextarea->properties() ? componentTextarea->properties()->text : QString();
    // No height is fitted afterwards, unlike for the other controls here: the area keeps the 240
    // by 100 set in viewDidLoad.
    componentTextarea->setProperties(std::make_shared<ComponentTextareaProperty>(
        ComponentSize::m, ComponentState::normal, false, QStringLiteral("Please enter..."), 100, area,
        isOn(textareaDisableBtn), true));

    // No text is read back from the old record, so a change to any option, even one for another
    // control, empties this field.
    passwordView->setProperties(std::make_shared<ComponentPasswordProperty>(
        ComponentSize::m, ComponentState::normal, isOn(passwordErrorBtn), std::nullopt,
        QStringLiteral("Please enter password"), QString(), isOn(passwordDisableBtn),
        QStringLiteral("Here is the error message description."), false, std::nullopt));
    passwordView->setFixedHeight(qRound(passwordView->properties()->propertyInfo->viewHeight));

    // Enabled anew at each reload, since the label case below disables it and the other types must
    // be able to undo that.
    addonOnlyReadBtn->setEnabled(true);
    InputAddonType addonType = InputAddonType::label;
    switch (addonTypeBox->currentIndex()) {
    case 0:
        // A label add-on is always read only. The tick is set before the record is built, because
        // the record reads this box. setChecked() does not emit clicked, so no second reload
        // starts. The tick stays after switching to another type until the user removes it.
        addonOnlyReadBtn->setChecked(true);
        addonOnlyReadBtn->setEnabled(false);
        break;
    case 1: addonType = InputAddonType::text; break;
    case 2: addonType = InputAddonType::icon; break;
    case 3: addonType = InputAddonType::dropdown; break;
    default: break;
    }
    addOnItem->setProperties(std::make_shared<ComponentInputAddonProperty>(
        addonsizeBox->currentIndex() == 1 ? ComponentSize::s : ComponentSize::m, ComponentState::normal,
        isOn(addonDisableBtn), isOn(addonBeforeBtn), isOn(addonOnlyReadBtn), addonType, gallerySampleImage(),
        std::nullopt, QStringLiteral("add-on")));
    // Taken from the record the add-on box now holds, so its size follows the type and size just
    // chosen.
    const auto& addon = *addOnItem->properties()->propertyInfo;
    fixSize(addOnItem, addon.viewWidth, addon.viewHeight);

    // Index 0 and a missing selection both stay with label.
    InputWithAddonType withType = InputWithAddonType::label;
    if (inputWithAddonType->currentIndex() == 1)
        withType = InputWithAddonType::button;
    else if (inputWithAddonType->currentIndex() == 2)
        withType = InputWithAddonType::dropdown;
    inputWithAddon->setProperties(std::make_shared<ComponentInputWithAddonProperty>(
        inputWithAddonSize->currentIndex() == 1 ? ComponentSize::s : ComponentSize::m, isOn(inputWithAddonDisableBtn),
        withType));
    // Only the height follows the record; the width stays at the 300 set in viewDidLoad.
    inputWithAddon->setFixedHeight(qRound(inputWithAddon->properties()->propertyInfo->viewHeight));
}
