#pragma once

#include "formfields/ZQFormFieldPanel.h"

#include "controls/ComponentCheckBox.h"
#include "inputs/ComponentTextarea.h"

// The panel of text fields: name, visibility, default value and the multi-line and scrolling
// options in General; colours, font, alignment and border in Appearance. With no text field
// selected its content is hidden.
class FormsTextFieldController : public ZQFormFieldPanel, public ComponentTextareaDelegate {
    Q_OBJECT
public:
    explicit FormsTextFieldController(QWidget* parent = nullptr);

    QWidget* defaultValueBGView = nullptr;
    QLabel* defaultValueLabel = nullptr;
    ComponentTextarea* defaultValueTextarea = nullptr;
    ComponentCheckBox* defaultValueCheckbox = nullptr;
    ComponentCheckBox* scrollableCheckbox = nullptr;

    void componentTextareaTextDidChange(ComponentTextarea* textarea) override;
    void componentTextareaTextDidEndEditing(ComponentTextarea* textarea) override;
    void multilineCheckboxClicked(ComponentCheckBox* sender);

protected:
    const ZQFormFieldBinding& binding() const override;
    void reloadOwnRows() override;
    void updateOwnTexts() override;

private:
    void applyDefaultValue(bool reload);
};
