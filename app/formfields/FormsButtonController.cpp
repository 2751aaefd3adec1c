/*
 * Fills the button-specific rows of the form field panel and writes edits back to the selected
 * buttons. What the shared rows need is handed to the base class as a table of functions through
 * binding(), while label, action kind and address are handled here. reloadOwnRows reads the
 * selection into the controls; applyMenuChoice and componentInputDidEndEditing go the other way,
 * through WidgetTools::eachField. actionOf and urlFor translate between an action's URL and the
 * text shown. With nothing selected, the stored defaults supply the action kind, and a choice made
 * then is stored as the new default.
 */
#include "formfields/FormsButtonController.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "fonts/TPDFFont.h"
#include "annotations/widgets/ButtonWidgetTools.h"
#include "menus/ComponentMenuitemProperty.h"
#include "navigation/TPDFAction.h"
#include "pdfview/TPDFListView.h"
#include "selects/ComponentSelectProperties.h"

namespace {

// The first three values double as row numbers of the action menu and as indexes into kActionKeys,
// so the three must stay in the same order. kMixed is no row: it stands for selected buttons whose
// action kinds differ.
constexpr int64_t kMail = 0, kWeb = 1, kPrint = 2, kMixed = -1;
const char* const kActionKeys[] = {"Submit the form", "Open a web link", "Print"};

// Builds the table from ButtonWidgetTools functions. The lambdas capture nothing, so the result
// depends on no particular panel and one copy can serve every instance.
ZQFormFieldBinding makeBinding()
{
    using namespace ButtonWidgetTools;
    ZQFormFieldBinding b;
    // Every button kind: a selection holding check boxes too is edited as a whole.
    b.accepts = [](const TPDFAnnotation& a) { return dynamic_cast<const TPDFButtonWidgetAnnotation*>(&a) != nullptr; };
    b.setWidgetColors(QStringLiteral("Button"), defaultKey("fontColor", 0), defaultKey("borderColor", 0),
                      defaultKey("backgroundColor", 0));
    b.setFont = updateFont;
    b.setFontSize = updateFontSize;
    b.saveLineStyle = [](int64_t style) { saveDefaultLineStyle(style, 0); };
    b.saveLineWidth = [](double width) { saveDefaultLineWidth(0, width); };
    b.saveDash = [](double dash) { saveDefaultDash(0, dash); };
    b.rename = updateFieldName;
    b.setVisibility = [](const auto& fields, int64_t index, auto* view) { updateVisibility(fields, index, view); };
    // Reads the stored defaults anew at each call, so a default saved a moment ago is already in
    // the returned style.
    b.defaults = [] {
        ZQFormFieldStyle style;
        style.fontColor = defaultFontColor(0);
        style.borderColor = defaultBorderColor(0);
        style.fillColor = defaultBackgroundColor(0);
        const TPDFFont font = defaultFont();
        style.family = font.familyName();
        style.style = font.styleName();
        style.size = defaultFontSize();
        const TPDFBorder border = defaultBorder(0);
        style.lineStyle = border.style;
        style.width = border.lineWidth;
        // The dash is filled in for border style 1 only. The first number of the pattern is taken,
        // so a pattern of 3, 2 gives 3; a missing or empty pattern gives 1.
        if (border.style == 1)
            style.dash = border.dashPattern && !border.dashPattern->empty() ? border.dashPattern->front() : 1.0;
        return std::optional<ZQFormFieldStyle>(style);
    };
    return b;
}

// The reference button whose values the panel shows. Null for an empty selection, and also when
// the first field is not a button, so callers must test it.
const TPDFButtonWidgetAnnotation* first(const ZQFormFieldBinding::List& fields)
{
    return fields.empty() ? nullptr : dynamic_cast<const TPDFButtonWidgetAnnotation*>(fields.front().get());
}

// Makes a new action at each call. The URL is used for mail and web only; for Print it is ignored.
// Any other kind, kMixed included, gives null, which applyMenuChoice uses as its validity test.
std::shared_ptr<TPDFAction> actionFor(int64_t kind, const QString& url)
{
    if (kind == kMail || kind == kWeb)
        return std::make_shared<TPDFURLAction>(url);
    if (kind == kPrint)
        return std::make_shared<TPDFNamedAction>(TPDFNamedActionPrint);
    return nullptr;
}

}  // namespace

std::pair<int64_t, std::optional<QString>> FormsButtonController::actionOf(const TPDFButtonWidgetAnnotation& button)
{
    const auto* link = dynamic_cast<const TPDFURLAction*>(button.action().get());
    // A button with no action at all ends here too, since the cast of a null pointer is null, and
    // so counts as Print.
    if (!link)
        return {kPrint, std::nullopt};
    const QString url = link->url().value_or(QString());
    for (const char* scheme : {"http://", "https://"})
        if (url.startsWith(QLatin1String(scheme)))
            return {kWeb, url.mid(qsizetype(qstrlen(scheme)))};
    if (url.startsWith(QLatin1String("mailto:")))
        return {kMail, url.mid(7)};
    return {kMail, std::nullopt};
}

std::optional<QString> FormsButtonController::urlFor(int64_t kind, const QString& text)
{
    if (kind == kMail)
        return text.startsWith(QLatin1String("mailto:")) ? text : QStringLiteral("mailto:") + text;
    if (kind == kWeb)
        return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"))
                   ? text
                   : QStringLiteral("https://") + text;
    return std::nullopt;
}

FormsButtonController::FormsButtonController(QWidget* parent)
    : ZQFormFieldPanel(ZQRightPanelKind::formButton, {"General", "Appearance", "Action"}, FontRows::font, parent)
{
    setCaption(nameLabel, "Form Field Name");
    // The first argument is the tab's position in the list given to the base constructor: 0 is
    // General, 2 is Action.
    tagBGView = addTabSection(0, "Form Buton Label", &tagLabel);
    tagInput = new ComponentInput(tagBGView);
    tagInput->setProperties(inputRecord());
    tagInput->delegate = this;
    tagInput->setFixedHeight(28);
    tagBGView->layout()->addWidget(tagInput);

    selectActionBGView = addTabSection(2, "Select Action", &selectActionLabel);
    selectActionSelect = new ComponentSelect(selectActionBGView);
    selectActionSelect->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, QStringLiteral("Submit the Form"), std::nullopt, std::nullopt));
    // Rows are appended in kActionKeys order, which is what lets a row index be used directly as
    // an action kind.
    MenuItems kinds;
    for (const char* key : kActionKeys)
        kinds.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, localized(key), QString::fromLatin1(key),
                                                                 QVariant()));
    selectActionSelect->updateMenuItemsArr(kinds);
    selectActionSelect->delegate = this;
    selectActionSelect->setFixedHeight(28);
    selectActionBGView->layout()->addWidget(selectActionSelect);

    actionResultBGView = addTabSection(2, "Send Email To", &actionResultLabel);
    actionResultInput = new ComponentInput(actionResultBGView);
    actionResultInput->setProperties(inputRecord());
    actionResultInput->delegate = this;
    actionResultInput->setFixedHeight(28);
    actionResultBGView->layout()->addWidget(actionResultInput);
}

const ZQFormFieldBinding& FormsButtonController::binding() const
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const ZQFormFieldBinding b = makeBinding();
    return b;
}

// The emptiness test comes first because the default applies only without a selection. Once the
// kinds are known to agree, reading the reference button is enough to speak for all of them.
int64_t FormsButtonController::shownKind() const
{
    const auto* reference = first(fields);
    if (!reference)
        return ButtonWidgetTools::defaultActionType();
    if (ButtonWidgetTools::actionKindsDiffer(fields))
        return kMixed;
    return actionOf(*reference).first;
}

void FormsButtonController::reloadOwnRows()
{
    const auto* reference = first(fields);
    const bool captionShown = reference && !ButtonWidgetTools::captionsDiffer(fields);
    // Empty in three cases: nothing selected, labels that differ, or a reference button without a
    // caption.
    tagInput->properties()->text = captionShown ? reference->caption().value_or(QString()) : QString();
    tagInput->reloadData();

    const int64_t kind = shownKind();
    // The range test also covers a stored default outside 0 to 2, which would otherwise be passed
    // on as a menu row that does not exist.
    if (kind == kMixed || kind < 0 || kind > kPrint) {
        selectActionSelect->resetText(QStringLiteral("-"));
    } else {
        selectActionSelect->selectItemAtIndex(int(kind), false);
        selectActionSelect->reloadData();
    }
    // Print and mixed kinds have no single address to edit, so the row is hidden for them.
    actionResultBGView->setVisible(kind == kMail || kind == kWeb);
    setCaption(actionResultLabel, kind == kWeb ? "Submit to URL" : "Submit to Email");
    actionResultInput->properties()->placeholder =
        kind == kWeb ? QStringLiteral("https://www.example.com") : QStringLiteral("name@example.com");
    // Only the reference button's own address is shown: committing it copies it to the others.
    const std::optional<QString> target = reference && kind != kMixed ? actionOf(*reference).second : std::nullopt;
    actionResultInput->properties()->text = target.value_or(QString());
    actionResultInput->reloadData();
}

bool FormsButtonController::acceptsMenuChoice(const ComponentSelect* select) const
{
    // The null test matters while selectActionSelect is still null: without it a null select would
    // compare equal to it.
    return (select && select == selectActionSelect) || ZQFormFieldPanel::acceptsMenuChoice(select);
}

void FormsButtonController::applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item)
{
    if (select != selectActionSelect) {
        ZQFormFieldPanel::applyMenuChoice(select, item);
        return;
    }
    // The buttons are about to get a bare scheme as their URL, so an address left from the former
    // kind must not stay in the input.
    actionResultInput->properties()->text = QString();
    actionResultInput->reloadData();
    int64_t kind = -1;
    // The item may be a different object from the one in the list, so an equal identifier counts
    // as well as the same pointer. The index found is the action kind; without a match it stays
    // -1.
    for (int i = 0; i < select->menuitemPropertys.size(); ++i)
        if (select->menuitemPropertys[i].get() == &item || select->menuitemPropertys[i]->identifier == item.identifier)
            kind = i;
    const QString url = kind == kMail ? QStringLiteral("mailto:") : QStringLiteral("https://");
    // A trial action, made only to reject an unknown kind before anything is written to the
    // buttons or the defaults.
    if (!actionFor(kind, url) || !pdfView)
        return;
    // A mixed label is empty in the input: writing it back would erase the buttons' labels.
    const bool captionsAgree = !ButtonWidgetTools::captionsDiffer(fields);
    const QString caption = tagInput->properties()->text;
    WidgetTools::eachField(fields, pdfView, [&](TPDFWidgetAnnotation& field) {
        // The cast is unchecked: it relies on fields holding button annotations only, the
        // condition that accepts tests in the binding.
        auto& button = static_cast<TPDFButtonWidgetAnnotation&>(field);
        // Each button holds an action object of its own.
        button.setAction(actionFor(kind, url));
        if (captionsAgree)
            button.setCaption(caption);
    });
    ButtonWidgetTools::saveDefaultActionType(kind);
}

void FormsButtonController::componentInputDidEndEditing(ComponentInput* input)
{
    if (input == tagInput) {
        // The text is copied before performGated and captured by value, so the edit uses what was
        // typed even if the input changes before the lambda runs.
        const QString caption = tagInput->properties()->text;
        performGated([this, caption] {
            WidgetTools::eachField(fields, pdfView, [&](TPDFWidgetAnnotation& field) {
                static_cast<TPDFButtonWidgetAnnotation&>(field).setCaption(caption);
            });
            reloadData();
        });
        return;
    }
    if (input != actionResultInput) {
        ZQFormFieldPanel::componentInputDidEndEditing(input);
        return;
    }
    const int64_t kind = selectActionSelect->indexOfSelect();
    const QString text = actionResultInput->properties()->text;
    performGated([this, kind, text] {
        const std::optional<QString> url = shownKind() == kMixed ? std::nullopt : urlFor(kind, text);
        if (url && pdfView) {
            WidgetTools::eachField(fields, pdfView, [&](TPDFWidgetAnnotation& field) {
                static_cast<TPDFButtonWidgetAnnotation&>(field).setAction(actionFor(kind, *url));
            });
            ButtonWidgetTools::saveDefaultActionType(kind);
        }
        // Runs even when nothing was written, so the input goes back to what the buttons really
        // hold.
        reloadData();
    });
}
