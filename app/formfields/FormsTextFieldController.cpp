#include "formfields/FormsTextFieldController.h"

#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "annotations/widgets/TextWidgetTools.h"
#include "pdfview/TPDFListView.h"

namespace {

std::shared_ptr<ComponentCheckBoxProperty> checkRecord(const QString& text)
{
    return std::make_shared<ComponentCheckBoxProperty>(ComponentSize::m, ComponentState::normal, false, false, text,
                                                       componentCheckboxType::unselected);
}

bool isChecked(const ComponentCheckBox* box)
{
    return box->properties()->checkboxType == componentCheckboxType::selected;
}

void showChecked(ComponentCheckBox* box, bool checked, bool disabled)
{
    box->properties()->checkboxType = checked ? componentCheckboxType::selected : componentCheckboxType::unselected;
    box->properties()->isDisabled = disabled;
    box->reloadData();
}

ZQFormFieldBinding makeBinding()
{
    using namespace TextWidgetTools;
    ZQFormFieldBinding b;
    b.accepts = [](const TPDFAnnotation& a) { return dynamic_cast<const TPDFTextWidgetAnnotation*>(&a) != nullptr; };
    b.fontPaletteKey = QStringLiteral("ZQ_Form_Text_Font_ColorsKey");
    b.borderPaletteKey = QStringLiteral("ZQ_Form_Text_Border_ColorsKey");
    b.fillPaletteKey = QStringLiteral("ZQ_Form_Text_Fill_ColorsKey");
    b.setFontColor = updateFontColor;
    b.setBorderColor = updateBorderColor;
    b.setFillColor = updateBackgroundColor;
    b.setFont = updateFont;
    b.setFontSize = updateFontSize;
    b.setAlignment = [](const auto& fields, int64_t alignment, auto* view) { updateAlignment(fields, alignment, view); };
    b.saveLineStyle = saveDefaultLineStyle;
    b.saveLineWidth = saveDefaultLineWidth;
    b.saveDash = saveDefaultDash;
    b.rename = updateFieldName;
    b.setVisibility = [](const auto& fields, int64_t index, auto* view) { updateVisibility(fields, index, view); };
    return b;
}

}  // namespace

FormsTextFieldController::FormsTextFieldController(QWidget* parent)
    : ZQFormFieldPanel(ZQRightPanelKind::formText, {"General", "Appearance"}, FontRows::fontAndAlignment, parent)
{
    defaultValueBGView = addTabSection(0, "Default Value", &defaultValueLabel);
    defaultValueTextarea = new ComponentTextarea(defaultValueBGView);
    defaultValueTextarea->setProperties(std::make_shared<ComponentTextareaProperty>(
        ComponentSize::m, ComponentState::normal, false, QString(), -1, QString(), false, true));
    defaultValueTextarea->delegate = this;
    defaultValueTextarea->setFixedHeight(80);
    defaultValueBGView->layout()->addWidget(defaultValueTextarea);

    defaultValueCheckbox = new ComponentCheckBox(defaultValueBGView);
    defaultValueCheckbox->setProperties(checkRecord(localized("Multi-line")));
    scrollableCheckbox = new ComponentCheckBox(defaultValueBGView);
    scrollableCheckbox->labelLineBreakMode = LineBreakMode::byWordWrapping;
    scrollableCheckbox->setProperties(checkRecord(localized("Scrolling multi-line text")));
    for (ComponentCheckBox* box : {defaultValueCheckbox, scrollableCheckbox}) {
        box->setFixedHeight(22);
        box->configProperty(true);
        box->setTarget(this, [this](ComponentCheckBox* sender) { multilineCheckboxClicked(sender); });
        defaultValueBGView->layout()->addWidget(box);
    }
}

void FormsTextFieldController::updateOwnTexts()
{
    retitle(defaultValueCheckbox, "Multi-line");
    retitle(scrollableCheckbox, "Scrolling multi-line text");
}

const ZQFormFieldBinding& FormsTextFieldController::binding() const
{
    static const ZQFormFieldBinding b = makeBinding();
    return b;
}

void FormsTextFieldController::reloadOwnRows()
{
    const auto* first = fields.empty() ? nullptr : dynamic_cast<const TPDFTextWidgetAnnotation*>(fields.front().get());
    const bool valueShown = first && !TextWidgetTools::stringValuesDiffer(fields);
    defaultValueTextarea->properties()->text = valueShown ? first->stringValue() : QString();
    defaultValueTextarea->reloadData();
    const bool multiline = first && first->isMultiline() && !TextWidgetTools::multilineDiffers(fields);
    const bool scrolling = first && first->isScrollFlag() && !TextWidgetTools::scrollFlagDiffers(fields);
    showChecked(defaultValueCheckbox, multiline, false);
    showChecked(scrollableCheckbox, scrolling, !multiline);
}

void FormsTextFieldController::applyDefaultValue(bool reload)
{
    const QString text = defaultValueTextarea->properties()->text;
    performGated([this, text, reload] {
        TextWidgetTools::updateStringValue(fields, text, pdfView);
        if (reload)
            reloadData();
    });
}

void FormsTextFieldController::componentTextareaTextDidChange(ComponentTextarea* textarea)
{
    if (textarea == defaultValueTextarea)
        applyDefaultValue(false);
}

void FormsTextFieldController::componentTextareaTextDidEndEditing(ComponentTextarea* textarea)
{
    if (textarea == defaultValueTextarea)
        applyDefaultValue(true);
}

void FormsTextFieldController::multilineCheckboxClicked(ComponentCheckBox* sender)
{
    const bool checked = sender && isChecked(sender);
    QPointer<ComponentCheckBox> box = sender;
    performGated([this, box, checked] {
        if (box == scrollableCheckbox) {
            TextWidgetTools::updateScrollFlag(fields, checked, pdfView);
        } else if (box == defaultValueCheckbox) {
            TextWidgetTools::updateMultiline(fields, checked, pdfView);
            // A single line cannot scroll.
            if (!checked)
                TextWidgetTools::updateScrollFlag(fields, false, pdfView);
        }
        reloadData();
    });
}
