/*
 * Creates push, radio and check buttons from stored defaults and applies changes to a list of
 * selected ones. The control type picks the settings key from one table, and through it the
 * default that is read or stored. Changes to a property go through a loop that skips fields which
 * are not buttons; for state, check style, font and size the new value is then stored as a
 * default, so the next button made starts from it. The comparison functions tell whether a
 * selection disagrees on a property. The extension at the end lists the properties watched for
 * undo, from a cache shared by all buttons.
 */
#include "annotations/widgets/ButtonWidgetTools.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "document/TPDFDocument.h"
#include "fonts/TPDFFont.h"
#include "navigation/TPDFAction.h"
#include "page/TPDFPage.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "view/TPDFView.h"

namespace {

using namespace WidgetTools;

constexpr int64_t kPush = 0, kRadio = 1, kCheck = 2;

// One property with the settings key each kind of button keeps it under. Rows are found by
// comparing the property's text, so a misspelt name in a call compiles and simply finds no key.
struct KeyRow {
    const char* property;
    const char* push;
    const char* radio;
    const char* check;
};

// The keys as the settings have always held them; a null entry: the kind keeps none.
constexpr KeyRow kKeys[] = {
    {"fontColor", "SKAnnotationActionButtonWidgetFontColorKey", "CAnnotationRadioButtonBoxWidgetColorKey",
     "CAnnotationCheckBoxWidgetColorKey"},
    {"borderColor", "CAnnotationActionButtonWidgetBorderColor", "CAnnotationRadioButtonBoxWidgetBorderColor",
     "CAnnotationCheckBoxWidgetBorderColor"},
    {"backgroundColor", "SKAnnotationActionButtonWidgetBackgroundColorKey",
     "SKAnnotationRadioButtonWidgetBackgroundColorKey", "SKAnnotationCheckBoxWidgetBackgroundColorKey"},
    {"checked", nullptr, "CAnnotationRadioButtonBoxWidgetCheckedKey", "CAnnotationCheckBoxWidgetCheckedKey"},
    {"checkStyle", nullptr, "CAnnotationRadioButtonWidgetButtonStyleKey", "CAnnotationCheckBoxWidgetButtonStyleKey"},
    {"lineStyle", "CAnnotationActionButtonWidgetLineStyleKey", "CAnnotationRadioButtonWidgetLineStyleKey",
     "CAnnotationCheckBoxWidgetLineStyleKey"},
    {"lineWidth", "CAnnotationActionButtonWidgetLineWidthKey", "CAnnotationRadioButtonWidgetLineWidthKey",
     "CAnnotationCheckBoxWidgetLineWidthKey"},
    {"dashPattern", "CAnnotationActionButtonWidgetDashPatternKey", "CAnnotationRadioButtonWidgetDashPatternKey",
     "CAnnotationCheckBoxWidgetDashPatternKey"},
};

// These keys do not depend on the kind: a font size set on a check box also becomes the default
// for new push and radio buttons.
const QString kFontNameKey = QStringLiteral("SKAnnotationActionButtonWidgetFontNameKey");
const QString kFontStyleKey = QStringLiteral("CAnnotationChoiceButtonWidgetFontStyleKey");
const QString kFontSizeKey = QStringLiteral("SKAnnotationActionButtonWidgetFontSizeKey");
const QString kActionTypeKey = QStringLiteral("CAnnotationActionButtonWidgetActionTypeKey");

const QColor kClear(0, 0, 0, 0);

bool knownKind(int64_t controlType)
{
    return controlType == kPush || controlType == kRadio || controlType == kCheck;
}

std::optional<QString> urlOf(const TPDFButtonWidgetAnnotation& button)
{
    // A button without an action, or with one of another type, casts to null and has no URL.
    const auto* url = dynamic_cast<const TPDFURLAction*>(button.action().get());
    return url ? url->url() : std::nullopt;
}

void eachButton(const List& buttons, TPDFAnnotationRedrawing* view,
                const std::function<void(TPDFButtonWidgetAnnotation&)>& change)
{
    eachField(buttons, view, [&](TPDFWidgetAnnotation& field) {
        if (auto* button = dynamic_cast<TPDFButtonWidgetAnnotation*>(&field))
            change(*button);
    });
}

// The export values of a page's buttons other than `except`; buttons without one do not count.
QStringList pageExportValues(const TPDFPage& page, const TPDFAnnotation* except)
{
    QStringList values;
    if (!page.annotations())
        return values;
    // The button about to be renamed has to be left out, or its present value would count as taken
    // and setting the same value again would change it.
    for (const auto& annotation : *page.annotations())
        if (const auto* button = dynamic_cast<const TPDFButtonWidgetAnnotation*>(annotation.get());
            button && button != except && !button->buttonWidgetStateString().isEmpty())
            values.append(button->buttonWidgetStateString());
    return values;
}

// Picks a name for a button on a page. Push buttons and check boxes are numbered against the field
// names of the whole document. Radio buttons share their group's field name, so what is numbered
// for them is the export value within the group. Without a page there is nothing to compare with,
// and the bare base name is returned.
QString validName(const TPDFButtonWidgetAnnotation& button, const std::shared_ptr<TPDFPage>& page,
                  const QString& groupName)
{
    const QString base = ButtonWidgetTools::baseName(button.controlType());
    if (!page)
        return base;
    if (button.controlType() != kRadio)
        return firstFreeNumberedName(base, documentFieldNames(page->document()));
    // The group is one field of the document: its members on every page count.
    QStringList taken;
    // The null test matters because Qt treats a null and an empty string as equal: without it,
    // widgets with no name would count as members of a group whose name is empty.
    for (const auto& widget : documentWidgets(page->document()))
        if (const auto* member = dynamic_cast<const TPDFButtonWidgetAnnotation*>(widget.get());
            member && !member->fieldName().isNull() && member->fieldName() == groupName)
            taken.append(member->buttonWidgetStateString());
    return firstFreeNumberedName(base, taken);
}

// Compares one property over the selection; the property is passed as a function of a button, so
// its result type needs only an inequality test.
template <class Property>
bool buttonsDiffer(const List& buttons, Property property)
{
    return differ(buttons, [&](const TPDFAnnotation& a, const TPDFAnnotation& b) {
        const auto* x = dynamic_cast<const TPDFButtonWidgetAnnotation*>(&a);
        const auto* y = dynamic_cast<const TPDFButtonWidgetAnnotation*>(&b);
        // A button beside a field of another type counts as a difference, two fields that are both
        // not buttons as none.
        if (!x || !y)
            return bool(x) != bool(y);
        return property(*x) != property(*y);
    });
}

// One list for the whole program, held in a function so that the extension's reader and its setter
// reach the same object. It is empty until filled.
std::optional<QStringList>& buttonKeys()
{
    static std::optional<QStringList> keys;
    return keys;
}

}  // namespace

namespace ButtonWidgetTools {

QString baseName(int64_t controlType)
{
    switch (controlType) {
    case kPush: return QStringLiteral("Button");
    case kRadio: return QStringLiteral("Radio");
    case kCheck: return QStringLiteral("Check Box");
    default: return QString(QLatin1String(""));
    }
}

// Gives a null string in three cases: an unknown property, an unknown kind, or a kind that keeps
// no such setting. For "checked" and a push button the row is found but its entry is null. Callers
// must test for this, or test the kind first, before they read or store a setting.
QString defaultKey(const char* property, int64_t controlType)
{
    for (const KeyRow& row : kKeys) {
        if (qstrcmp(row.property, property) != 0)
            continue;
        const char* key = controlType == kPush ? row.push : controlType == kRadio ? row.radio
                                                          : controlType == kCheck ? row.check
                                                                                  : nullptr;
        return key ? QString(QLatin1String(key)) : QString();
    }
    return {};
}

QColor defaultFontColor(int64_t controlType)
{
    // The kind is tested first so that the settings are not asked with an empty key; an unknown
    // kind gets a fully transparent colour.
    return knownKind(controlType) ? defaultColor(defaultKey("fontColor", controlType), QColor(0, 0, 0)) : kClear;
}

QColor defaultBorderColor(int64_t controlType)
{
    if (!knownKind(controlType))
        return kClear;
    // The fallback is no visible border for a push button and black for the other two.
    return defaultColor(defaultKey("borderColor", controlType), controlType == kPush ? kClear : QColor(0, 0, 0));
}

QColor defaultBackgroundColor(int64_t controlType)
{
    return knownKind(controlType) ? defaultColor(defaultKey("backgroundColor", controlType), QColor(255, 255, 255))
                                  : kClear;
}

bool defaultChecked(int64_t controlType)
{
    const QString key = defaultKey("checked", controlType);
    return !key.isEmpty() && defaultBool(key, false);
}

// The result is -1 for a kind without a check style, so it must not be handed to a button unasked.
// The fallback is 1 for a radio button and 0 for a check box.
int64_t defaultCheckStyle(int64_t controlType)
{
    const QString key = defaultKey("checkStyle", controlType);
    return key.isEmpty() ? -1 : defaultInteger(key, controlType == kRadio ? 1 : 0);
}

int64_t defaultLineStyle(int64_t controlType)
{
    return knownKind(controlType) ? defaultInteger(defaultKey("lineStyle", controlType), 0) : 0;
}

double defaultLineWidth(int64_t controlType)
{
    return knownKind(controlType) ? defaultNumber(defaultKey("lineWidth", controlType), 2) : 2;
}

std::vector<double> defaultDashPattern(int64_t controlType)
{
    // The namespace has to be spelt out: the function being defined has the same name and hides
    // the one in WidgetTools.
    return knownKind(controlType) ? WidgetTools::defaultDashPattern(defaultKey("dashPattern", controlType), 5)
                                  : std::vector<double>{5};
}

TPDFBorder defaultBorder(int64_t controlType)
{
    return TPDFBorder{defaultLineStyle(controlType), defaultLineWidth(controlType), defaultDashPattern(controlType)};
}

// Name and style are two separate settings, stored together by updateFont, with Helvetica Regular
// as the fallback.
TPDFFont defaultFont()
{
    return TPDFFont(defaultString(kFontNameKey, QStringLiteral("Helvetica")),
                    defaultString(kFontStyleKey, QStringLiteral("Regular")));
}

double defaultFontSize()
{
    return defaultNumber(kFontSizeKey, 12);
}

int64_t defaultActionType()
{
    return defaultInteger(kActionTypeKey, 0);
}

void saveDefaultActionType(int64_t type)
{
    storeDefault(kActionTypeKey, qlonglong(type));
}

// Makes a button at the given bounds with the stored defaults for its kind. Returns null when the
// annotation cannot be set up in the document. The button is given no field name here;
// getValidNameInPage and getValidFieldNameInPage work one out.
std::shared_ptr<TPDFButtonWidgetAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document,
                                                                       const QRectF& bounds, int64_t controlType)
{
    auto button = std::make_shared<TPDFButtonWidgetAnnotation>();
    if (!button->initWithDocument(document, controlType))
        return nullptr;
    button->setBounds(bounds);
    button->setFontColor(defaultFontColor(controlType));
    button->setBorderColor(defaultBorderColor(controlType));
    button->setBackgroundColor(defaultBackgroundColor(controlType));
    button->setBackgroundOpacity(1);
    // Push buttons have neither a checked state nor a check style: their defaults would be false
    // and -1, so both setters are skipped.
    if (controlType != kPush)
        button->setState(defaultChecked(controlType) ? 1 : 0);
    if (controlType != kPush)
        button->setWidgetCheckStyle(defaultCheckStyle(controlType));
    if (controlType == kPush) {
        button->setCFont(defaultFont());
        // The stored type decides the action a new push button starts with: 0 an empty mail link,
        // 1 the start of a web address, 2 printing. Another value adds none.
        switch (defaultActionType()) {
        case 0:
            button->setCaption(appLocalizedString(QStringLiteral("Submit")));
            button->setAction(std::make_shared<TPDFURLAction>(QStringLiteral("mailto:")));
            break;
        case 1: button->setAction(std::make_shared<TPDFURLAction>(QStringLiteral("https://"))); break;
        case 2: button->setAction(std::make_shared<TPDFNamedAction>(TPDFNamedActionPrint)); break;
        default: break;
        }
    }
    button->setFontSize(defaultFontSize());
    button->setCFont(defaultFont());
    button->setBorder(defaultBorder(controlType));
    // The first placement made room for the border: this one puts the button where asked.
    button->setBounds(bounds);
    return button;
}

// Makes a new button of the same kind in the same place and carries over the three colours. The
// font, border, state and action come from the stored defaults, not from the source. Returns null
// if the button is on no page or the page has no document.
std::shared_ptr<TPDFButtonWidgetAnnotation> copy(const TPDFButtonWidgetAnnotation& button)
{
    const auto page = button.page();
    const auto document = page ? page->document() : nullptr;
    if (!document)
        return nullptr;
    auto made = initWithPDFListViewNoteWith(document, button.bounds(), button.controlType());
    if (!made)
        return nullptr;
    made->setFontColor(button.fontColor());
    made->setBorderColor(button.borderColor());
    made->setBackgroundColor(button.backgroundColor());
    return made;
}

QString getValidNameInPage(const TPDFButtonWidgetAnnotation& button, const std::shared_ptr<TPDFPage>& page,
                           int64_t radioGroupIndex)
{
    // Index 3 gives the group name "Group3". The name is used for radio buttons only; for the
    // other kinds the index has no effect.
    return validName(button, page, QStringLiteral("Group%1").arg(int32_t(radioGroupIndex)));
}

QString getValidFieldNameInPage(const TPDFButtonWidgetAnnotation& button, const std::shared_ptr<TPDFPage>& page,
                                const QString& groupName)
{
    return validName(button, page, groupName);
}

void updateFieldName(const List& buttons, const std::optional<QString>& name, TPDFAnnotationRedrawing* view)
{
    // An absent name means no change, while an empty one is passed on like any other.
    if (!name)
        return;
    // A radio button's name is its group: renaming moves it into the group of that name, or out
    // of its group into a field of its own. Other buttons take a name no other field has.
    renameFields(buttons, [&](const TPDFWidgetAnnotation& field) {
        const auto* button = dynamic_cast<const TPDFButtonWidgetAnnotation*>(&field);
        if (!button)
            return QString();
        return button->controlType() == kRadio ? *name : uniqueFieldName(*button, *name);
    }, view);
}

void updateExportValue(const List& buttons, const std::optional<QString>& value, TPDFAnnotationRedrawing* view)
{
    if (!value || !view)
        return;
    eachButton(buttons, view, [&](TPDFButtonWidgetAnnotation& button) {
        const auto page = button.page();
        if (!page)
            return;
        // The page's values are gathered afresh for each button, so changes made earlier in the
        // loop count. If two buttons on a page are both given "Yes", the second finds the first
        // one's new value already taken.
        const QString candidate = uniqueRename(*value, pageExportValues(*page, &button));
        if (button.buttonWidgetStateString() == candidate)
            return;
        // A radio button's export value is the name of its on state, which its group's value
        // names when it is chosen: the undo step puts the group back with it.
        const auto before = button.controlType() == kRadio ? button.fieldTreeState({button.fieldName()}) : nullptr;
        // The group's state has to be captured before this line, as the setter changes what it
        // records. For kinds other than radio there is no such state and nothing is recorded here.
        button.setButtonWidgetStateString(candidate);
        if (auto* pages = dynamic_cast<TPDFView*>(view); pages && before)
            pages->recordAnnotationEdit(button.shared_from_this(), before);
    });
}

// Sets every button in the list to 1 or 0, then stores the choice. The key follows the controlType
// argument and not the buttons themselves, so the caller must pass the kind that was selected.
void updateState(const List& buttons, bool isChecked, TPDFAnnotationRedrawing* view, int64_t controlType)
{
    if (!view)
        return;
    eachButton(buttons, view, [&](TPDFButtonWidgetAnnotation& button) { button.setState(isChecked ? 1 : 0); });
    // Push buttons have no such key, so for them no default is written.
    if (const QString key = defaultKey("checked", controlType); !key.isEmpty())
        storeDefault(key, isChecked);
}

void updateVisibility(const List& buttons, int64_t index, TPDFAnnotationRedrawing* view)
{
    // Without the namespace the call would find this function again and never end.
    WidgetTools::updateVisibility(buttons, index, view);
}

void updateCheckStyle(const List& buttons, int64_t style, TPDFAnnotationRedrawing* view, int64_t controlType)
{
    if (!view)
        return;
    eachButton(buttons, view, [&](TPDFButtonWidgetAnnotation& button) { button.setWidgetCheckStyle(style); });
    // As with the state, the kind passed in decides the key, and a push button leaves the settings
    // untouched.
    if (const QString key = defaultKey("checkStyle", controlType); !key.isEmpty())
        storeDefault(key, qlonglong(style));
}

void updateFont(const List& buttons, const std::optional<TPDFFont>& font, TPDFAnnotationRedrawing* view)
{
    if (!view)
        return;
    // The font is passed on even when absent, both to the buttons and to the stored default.
    eachButton(buttons, view, [&](TPDFButtonWidgetAnnotation& button) { button.setCFont(font); });
    storeDefaultFont(font, kFontNameKey, kFontStyleKey);
}

void updateFontSize(const List& buttons, TPDFAnnotationRedrawing* view, double size)
{
    if (!view)
        return;
    eachButton(buttons, view, [&](TPDFButtonWidgetAnnotation& button) { button.setFontSize(size); });
    storeDefault(kFontSizeKey, size);
}

// This and the next two functions write settings only: existing buttons stay as they are, and
// defaultBorder picks the values up for the next one made. The style comes before the kind here,
// but the kind comes first in the other two. Numbers convert silently, so swapped arguments would
// still compile.
void saveDefaultLineStyle(int64_t style, int64_t controlType)
{
    if (knownKind(controlType))
        storeDefault(defaultKey("lineStyle", controlType), qlonglong(style));
}

void saveDefaultLineWidth(int64_t controlType, double width)
{
    if (knownKind(controlType))
        storeDefault(defaultKey("lineWidth", controlType), width);
}

void saveDefaultDash(int64_t controlType, double dash)
{
    if (knownKind(controlType))
        storeDefaultDash(defaultKey("dashPattern", controlType), dash);
}

// Sorts a button by the start of its URL: 0 for web, 1 for mail, 2 for anything else, including
// printing and no action. The numbers differ from those of defaultActionType, where 0 is mail and
// 1 is web, so the two must not be mixed.
int64_t actionKind(const TPDFButtonWidgetAnnotation& button)
{
    const auto url = urlOf(button);
    if (url && (url->startsWith(QLatin1String("http://")) || url->startsWith(QLatin1String("https://"))))
        return 0;
    if (url && url->startsWith(QLatin1String("mailto:")))
        return 1;
    return 2;
}

bool statesDiffer(const List& buttons)
{
    return buttonsDiffer(buttons, [](const TPDFButtonWidgetAnnotation& b) { return b.state(); });
}

bool checkStylesDiffer(const List& buttons)
{
    return buttonsDiffer(buttons, [](const TPDFButtonWidgetAnnotation& b) { return b.widgetCheckStyle(); });
}

bool exportValuesDiffer(const List& buttons)
{
    return buttonsDiffer(buttons, [](const TPDFButtonWidgetAnnotation& b) { return b.buttonWidgetStateString(); });
}

bool captionsDiffer(const List& buttons)
{
    return buttonsDiffer(buttons, [](const TPDFButtonWidgetAnnotation& b) { return b.caption(); });
}

// Compares the kinds and not the addresses: two web links to different pages count as equal.
bool actionKindsDiffer(const List& buttons)
{
    return buttonsDiffer(buttons, [](const TPDFButtonWidgetAnnotation& b) { return actionKind(b); });
}

}  // namespace ButtonWidgetTools

QStringList TPDFButtonWidgetAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation& annotation) const
{
    // The base class's list is an argument, so it is worked out on every call, even when the cache
    // is already filled.
    return cachedKeys(buttonKeys(), TPDFWidgetAnnotationExtension::keysForValuesToObserveForUndo(annotation),
                      {"state", "name"});
}

// Replaces the list for all buttons at once, since the cache belongs to no single extension
// object. An absent value empties it.
void TPDFButtonWidgetAnnotationExtension::set_bw_keys(std::optional<QStringList> keys)
{
    buttonKeys() = std::move(keys);
}
