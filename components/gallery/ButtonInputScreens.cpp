#include "ButtonInputScreens.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "controls/ComponentRadio.h"
#include "inputs/ComponentSlider.h"

namespace {
const QStringList kSizes = {"XL", "L", "M", "S", "XS", "2XS", "3XS"};

// The type box lists every raw value; 17 names no type.
QStringList buttonTypeTitles()
{
    return {"primary", "secondary", "default", "gray", "textPrimary", "textGray", "textGrayOpacity", "textGrayLow",
            "danger", "dangerGhost", "textDanger", "white", "whiteGhost", "textWhite", "linkWhite", "linkAccent",
            "linkGray", "(none)", "primaryOnImage"};
}

// Check box, radio and text input sizes: 0 M, 1 S, 2 XS, 3 2XS, anything else M.
ComponentSize markSize(int index)
{
    switch (index) {
    case 1: return ComponentSize::s;
    case 2: return ComponentSize::xs;
    case 3: return ComponentSize::xxs;
    default: return ComponentSize::m;
    }
}
}  // namespace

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
    for (QComboBox* box : {typeComboBox, sizeComboBox})
        connect(box, &QComboBox::activated, this, &ButtonDemoVC::reloadComponent);
    for (QCheckBox* box : {disabledButton, onlyIconButton, showLeftIconButton, showRightIconButton})
        connect(box, &QCheckBox::clicked, this, &ButtonDemoVC::reloadComponent);
    reloadComponent();
}

void ButtonDemoVC::reloadComponent()
{
    ComponentButtonProperty& p = *properties_Buttons;
    if (const std::optional<componentButtonType> type = componentButtonTypeFromRaw(typeComboBox->currentIndex()))
        p.type = *type;
    const int size = sizeComboBox->currentIndex();
    if (size >= 0 && size <= 6)
        p.size = ComponentSize(size);
    p.isDisabled = isOn(disabledButton);
    p.onlyIcon = isOn(onlyIconButton);
    p.showLeftIcon = isOn(showLeftIconButton);
    p.showRightIcon = isOn(showRightIconButton);
    showLeftIconButton->setEnabled(!p.onlyIcon);
    showRightIconButton->setEnabled(!p.onlyIcon);
    componentView->setProperties(properties_Buttons);
    reloadComponentSize();
}

void ButtonDemoVC::reloadComponentSize()
{
    const auto& info = *componentView->properties()->propertyInfo;
    fixSize(componentView, info.viewWidth, info.viewHeight);
    componentView->reloadData();
}

CheckBoxVC::CheckBoxVC(QWidget* parent) : GalleryScreen(parent) {}

void CheckBoxVC::viewDidLoad()
{
    checkBox = placeOnStage(new ComponentCheckBox, QPoint(40, 40));
    radio = placeOnStage(new ComponentRadio, QPoint(40, 40));
    typeBox = addCombo("Type", {"CheckBox", "Radio"});
    sizeBox = addCombo("Size", {"M", "S", "XS", "2XS"});
    disableButton = addCheck("Disabled");
    showHelpButton = addCheck("Help icon");
    inputField = addField("Title", QStringLiteral("Check box"));
    indeteBtn = addCheck("Indeterminate");
    typeBox->setCurrentIndex(0);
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
    const auto record = [this] {
        return std::make_shared<ComponentCheckBoxProperty>(
            markSize(sizeBox->currentIndex()), ComponentState::normal, isOn(disableButton), isOn(showHelpButton),
            inputField->text(), isOn(indeteBtn) ? componentCheckboxType::indeterminate : componentCheckboxType::unselected);
    };
    checkBox->setToolTip(QStringLiteral("12312312312312"));
    checkBox->setProperties(record());
    radio->setProperties(record());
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
    int maximum = maxSizeField->text().trimmed().toInt();
    if (maximum < 0)
        maximum = 50;
    int minimum = minSizeField->text().trimmed().toInt();
    if (minimum > maximum)
        minimum = 0;
    maxSizeField->setText(QString::number(maximum));
    minSizeField->setText(QString::number(minimum));
    p.minSize = minimum;
    p.maxSize = maximum;
    inputNumberView->setProperties(properties);
    inputNumberView->setFixedHeight(qRound(p.propertyInfo->viewHeight));
}

void InputNumberVC::componentInputNumberDidValueChanged(ComponentInputNumber*)
{
    inputNumberView->setFixedHeight(qRound(properties->propertyInfo->viewHeight));
}

SliderVC::SliderVC(QWidget* parent) : GalleryScreen(parent) {}

void SliderVC::viewDidLoad()
{
    slider = placeOnStage(new ComponentSlider, QPoint(40, 40));
    slider->setFixedSize(240, 24);
    addCheck("Button");
}
