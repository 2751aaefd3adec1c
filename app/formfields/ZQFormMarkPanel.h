#pragma once

#include "formfields/ZQFormFieldPanel.h"

#include "controls/ComponentCheckBox.h"

class TPDFButtonWidgetAnnotation;

// What the check box and radio button panels share: the "checked by default" option and a hint
// in General, the button style (the mark drawn when on) in Appearance, and the button defaults
// of their kind, shown while no button of the kind is selected.
class ZQFormMarkPanel : public ZQFormFieldPanel {
    Q_OBJECT
public:
    // Mark styles in menu order; their check styles are another order.
    static int64_t styleAtMenuPosition(int64_t position);
    static int64_t menuPositionOfStyle(int64_t style);

    ComponentCheckBox* defaultValueCheckbox = nullptr;
    QWidget* generalTooltipsBox = nullptr;
    QLabel* generalTooltipLabel = nullptr;
    QWidget* buttonStyleBGView = nullptr;
    QLabel* buttonStyleLabel = nullptr;
    ComponentSelect* buttonStyleSelect = nullptr;

    const int64_t controlType;

    void multilineCheckboxClicked(ComponentCheckBox* sender);

protected:
    ZQFormMarkPanel(ZQRightPanelKind kind, int64_t controlType, QWidget* parent);

    const ZQFormFieldBinding& binding() const override;
    void reloadOwnRows() override;
    void updateOwnTexts() override;
    bool acceptsMenuChoice(const ComponentSelect* select) const override;
    void applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item) override;
    // Whether the option shows checked; none disables it (radio buttons in a multi-selection).
    virtual std::optional<bool> checkedShown() const;

private:
    // The mark styles in menu order, in the language of the moment.
    static MenuItems styleItems();

    ZQFormFieldBinding m_binding;
};

// The panel of check boxes.
class FormsCheckBoxController : public ZQFormMarkPanel {
    Q_OBJECT
public:
    explicit FormsCheckBoxController(QWidget* parent = nullptr);
};

// The panel of radio buttons: the group name, which is not made unique (it joins the group),
// and the export value ("Radio Button Choice"), unique among the buttons of the page.
class FormsRadioController : public ZQFormMarkPanel {
    Q_OBJECT
public:
    explicit FormsRadioController(QWidget* parent = nullptr);

    QWidget* radioChoiceBGView = nullptr;
    QLabel* radioChoiceLabel = nullptr;
    ComponentInput* radioChoiceInput = nullptr;

    void componentInputDidEndEditing(ComponentInput* input) override;
    // The export value with its percent-encoding removed; none for an encoding that is not valid.
    static std::optional<QString> decodedExportValue(const QString& value);

protected:
    void reloadOwnRows() override;
    std::optional<bool> checkedShown() const override;
};
