/*
 * Edits the name and visibility of the selected signature fields. reloadData collects those fields
 * from the view and shows their common values, or "-" where they differ. A name takes effect in
 * two stages: each change of the input renames the fields at once and keeps their earlier state in
 * m_typedFrom, then the end of editing records the change against that state, or puts it back if
 * the name is refused. Visibility is written directly from the menu choice.
 */
#include "formfields/FormsDigitalSignController.h"

#include "annotations/widgets/SignatureWidgetTools.h"
#include "annotations/widgets/WidgetTools.h"
#include "formfields/ZQFormFieldPanel.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "inputs/ComponentInputProperty.h"
#include "menus/ComponentMenuitemProperty.h"
#include "pdfview/TPDFListView.h"
#include "selects/ComponentSelectProperties.h"
#include "theme/ComponentLibrary.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {

// Shown for values that differ and also when no signature field is selected.
const QString kMixed = QStringLiteral("-");

// Converts the pointers to the list type the WidgetTools functions take. The fields themselves are
// shared, so a change made through either list is seen in both.
WidgetTools::List asList(const std::vector<std::shared_ptr<TPDFSignatureWidgetAnnotation>>& fields)
{
    return WidgetTools::List(fields.begin(), fields.end());
}

}  // namespace

FormsDigitalSignController::FormsDigitalSignController(QWidget* parent)
    : ZQPropertyPanel(ZQRightPanelKind::formDigitalSign, parent)
{
    setObjectName(QStringLiteral("FormsDigitalSignController"));
    nameBGView = addSection(localized("Field Name"), &nameLabel);
    nameInput = new ComponentInput(nameBGView);
    nameInput->setFixedHeight(28);
    nameBGView->layout()->addWidget(nameInput);
    formFieldBGView = addSection(localized("Form Field"), &formFieldLabel);
    formFieldSelect = new ComponentSelect(formFieldBGView);
    formFieldSelect->setFixedHeight(28);
    formFieldBGView->layout()->addWidget(formFieldSelect);
    contentLayout()->addStretch();
    // Must come after both sections exist, because it uses the inputs and labels without testing
    // them for null.
    setupProperty();
}

void FormsDigitalSignController::setupProperty()
{
    nameInput->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::s, ComponentState::normal, false, QString(), false, false, false, false, std::nullopt, std::nullopt,
        QString(), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false));
    nameInput->delegate = this;
    formFieldSelect->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, QStringLiteral("Visible"), std::nullopt, std::nullopt));
    // The menu is the same one the other form field panels use, and its row numbers serve as
    // visibility indexes in reloadData and applyMenuChoice.
    formFieldSelect->updateMenuItemsArr(ZQFormFieldPanel::visibilityItems());
    formFieldSelect->delegate = this;
    refreshUI();
}

// Sets texts and colours from the current language and theme and keeps nothing from the previous
// run, so it can be called again after either changes.
void FormsDigitalSignController::refreshUI()
{
    const ComponentLibrary* theme = ComponentLibrary::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")));
    setPalette(palette);
    // A child widget does not paint its palette's Window colour by itself; without this the
    // background set above would not show.
    setAutoFillBackground(true);
    nameLabel->setText(localized("Field Name"));
    formFieldLabel->setText(localized("Form Field"));
    for (QLabel* caption : {nameLabel, formFieldLabel}) {
        QPalette own = caption->palette();
        own.setColor(QPalette::WindowText, theme->getComponentColorFromKey(QStringLiteral("colorText/2")));
        caption->setPalette(own);
    }
}

void FormsDigitalSignController::reloadData()
{
    ZQRightSidePanel::reloadData();
    // Without a view the lists and controls keep their former contents.
    if (!pdfView)
        return;
    signatureFields.clear();
    // Selected annotations of other types are skipped, so a mixed selection is edited through its
    // signature fields alone.
    for (const auto& annotation : pdfView->activeAnnotations())
        if (auto field = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(annotation))
            signatureFields.push_back(field);
    annotations = asList(signatureFields);
    const auto first = signatureFields.empty() ? nullptr : signatureFields.front();
    // Both stay empty when there is no field or when the fields disagree; the code below treats
    // the two cases alike.
    std::optional<QString> name;
    std::optional<int64_t> index;
    if (first) {
        name = first->fieldName();
        index = WidgetTools::visibilityIndex(*first);
        if (WidgetTools::fieldNamesDiffer(annotations))
            name.reset();
        if (WidgetTools::visibilitiesDiffer(annotations))
            index.reset();
    }
    // One common name, even an empty one, can be edited; mixed names only show.
    nameInput->properties()->text = name.value_or(kMixed);
    // Disabling the input keeps the placeholder "-" from being edited and taken for a real name.
    nameInput->properties()->isDisabled = !name;
    nameInput->reloadData();
    if (index) {
        formFieldSelect->selectItemAtIndex(int(*index), false);
    } else {
        formFieldSelect->properties()->text = kMixed;
    }
    formFieldSelect->reloadData();
}

void FormsDigitalSignController::renameWhileTyping(const QString& name)
{
    // Only a null string is turned away here; an empty one goes on to the check by ownFieldName.
    if (!pdfView || name.isNull())
        return;
    // Taken on the first change only. If "Sig" is typed over to "Sign" and then "Signer", the
    // saved state still says "Sig", which is what undoing the whole edit needs.
    if (m_typedFrom.empty())
        for (const auto& field : signatureFields)
            m_typedFrom.emplace_back(field, field->fieldNameState());
    // A name with dots is written only once it names the field where it stands: "form." on the
    // way to "form.sign" leaves the field as it was.
    for (const auto& field : signatureFields)
        if (const std::optional<QString> own = WidgetTools::ownFieldName(*field, name))
            field->renameField(*own);
    pdfView->setNeedsDisplayMultiAnnotations(annotations);
    if (updatePDFViewCallback)
        updatePDFViewCallback();
}

void FormsDigitalSignController::commitName(const QString& name)
{
    if (!pdfView)
        return;
    // Emptied before anything else, so the next typing starts with new saved states whether this
    // name is accepted or refused.
    const auto typedFrom = std::exchange(m_typedFrom, {});
    // A name refused takes back what the typing wrote, and the rename below tells why.
    const bool refused = std::any_of(signatureFields.begin(), signatureFields.end(),
                                     [&](const auto& field) { return field && !WidgetTools::ownFieldName(*field, name); });
    // One field that cannot take the name is enough to restore them all. The saved pointers are
    // weak, so a field deleted since the typing is passed over.
    if (refused)
        for (const auto& [weak, before] : typedFrom)
            if (const auto field = weak.lock())
                field->restoreEditState(before);
    pdfView->recordAnnotationEdits([&] {
        // A field renamed by typing is recorded from its name before the first key; the rename
        // below then changes only what the typing did not.
        for (const auto& [weak, before] : typedFrom)
            if (const auto field = weak.lock())
                pdfView->recordAnnotationEdit(field, before);
        // Runs after the typed changes are recorded; the other way round, the saved states would
        // be recorded on top of the final rename.
        SignatureWidgetTools::updateFieldName(annotations, name, pdfView);
    });
    if (updatePDFViewCallback)
        updatePDFViewCallback();
}

// Typing writes to the fields without passing through performGated, so the document's permission
// is tested here for every change.
void FormsDigitalSignController::componentInputDidChanged(ComponentInput* input)
{
    if (input != nameInput || !pdfView || !pdfView->document() || !pdfView->document()->allowsDocumentChanges())
        return;
    renameWhileTyping(nameInput->properties()->text);
}

void FormsDigitalSignController::componentInputDidEndEditing(ComponentInput* input)
{
    if (input != nameInput)
        return;
    const QString name = nameInput->properties()->text;
    // The name is captured by value because reloadData overwrites the input. That reload also
    // shows the name the fields ended up with, which after a refusal is not the typed one.
    performGated([this, name] {
        commitName(name);
        reloadData();
    });
}

void FormsDigitalSignController::applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item)
{
    if (select != formFieldSelect || !pdfView)
        return;
    int64_t index = -1;
    // Matches by pointer or by displayed text, so an equal item from another list is found too.
    for (int i = 0; i < select->menuitemPropertys.size(); ++i)
        if (select->menuitemPropertys[i].get() == &item || select->menuitemPropertys[i]->text == item.text)
            index = i;
    // An item that was not found leaves -1 and changes nothing, as does a row beyond 3.
    if (index >= 0 && index <= 3)
        TPDFSignatureWidgetAnnotationExtension::updateVisibility(annotations, index, pdfView);
}
