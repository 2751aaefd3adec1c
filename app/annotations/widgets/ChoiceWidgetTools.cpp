/*
 * Gives new list box and combo box fields their stored defaults and carries a panel's changes to
 * the selected fields. One flag picks the kind: each default is looked up by property name in a
 * table with a list box key and a combo box key, and a stored value wins over the fallback in the
 * code. Changes go through one loop that passes over widgets of other kinds, and font and size are
 * then stored as the default for the next new field. The names of the properties observed for undo
 * sit in a cache shared by all choice fields.
 */
#include "annotations/widgets/ChoiceWidgetTools.h"

#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "fonts/TPDFFont.h"

namespace {

using namespace WidgetTools;

// One property with its two settings keys. The key text is what finds a stored value, so a changed
// key would no longer reach what users saved under the old one.
struct KeyPair {
    const char* property;
    const char* list;
    const char* combo;
};

// The keys as the settings have always held them, the two border colour keys included.
constexpr KeyPair kKeys[] = {
    {"borderColor", "CAnnotationChoiceListWidgetBorderColor", "CAnnotationChoiceWidgetBorderColor"},
    {"fontColor", "SKAnnotationChoiceListWidgetFontColorKey", "SKAnnotationChoiceWidgetFontColorKey"},
    {"backgroundColor", "SKAnnotationChoiceListWidgetBackgroundColorKey", "SKAnnotationChoiceWidgetBackgroundColorKey"},
    {"fontName", "SKAnnotationChoiceListWidgetFontNameKey", "SKAnnotationChoiceWidgetFontNameKey"},
    {"fontStyle", "CAnnotationChoiceListWidgetFontStyleKey", "CAnnotationChoiceWidgetFontStyleKey"},
    {"fontSize", "SKAnnotationChoiceListWidgetFontSizeKey", "SKAnnotationChoiceWidgetFontSizeKey"},
    {"lineStyle", "CAnnotationChoiceListWidgetLineStyleKey", "CAnnotationChoiceWidgetLineStyleKey"},
    {"lineWidth", "CAnnotationChoiceListWidgetLineWidthKey", "CAnnotationChoiceWidgetLineWidthKey"},
    {"dashPattern", "CAnnotationChoiceListWidgetDashPatternKey", "CAnnotationChoiceWidgetDashPatternKey"},
};

// Held in a function so that it is built on first use; the reference lets the undo lookup and
// set_cw_keys work on the same cache.
std::optional<QStringList>& choiceKeys()
{
    static std::optional<QStringList> keys;
    return keys;
}

void eachChoice(const List& fields, TPDFAnnotationRedrawing* view,
                const std::function<void(TPDFChoiceWidgetAnnotation&)>& change)
{
    // A selection may hold other widgets too: the cast leaves them untouched, so `change` sees
    // choice fields only.
    eachField(fields, view, [&](TPDFWidgetAnnotation& field) {
        if (auto* choice = dynamic_cast<TPDFChoiceWidgetAnnotation*>(&field))
            change(*choice);
    });
}

}  // namespace

namespace ChoiceWidgetTools {

QString defaultKey(const char* property, bool isListChoice)
{
    // Compares the text, since == on two char pointers would compare addresses. "fontSize" gives
    // "SKAnnotationChoiceListWidgetFontSizeKey" for a list box and
    // "SKAnnotationChoiceWidgetFontSizeKey" for a combo box; an unknown property gives an empty
    // key.
    for (const KeyPair& pair : kKeys)
        if (qstrcmp(pair.property, property) == 0)
            return QLatin1String(isListChoice ? pair.list : pair.combo);
    return {};
}

QColor defaultFontColor(bool isListChoice)
{
    return defaultColor(defaultKey("fontColor", isListChoice), QColor(0, 0, 0));
}

QColor defaultBorderColor(bool isListChoice)
{
    // Alpha 0: without a stored colour the border of a new field is fully transparent, whatever
    // its width.
    return defaultColor(defaultKey("borderColor", isListChoice), QColor(0, 0, 0, 0));
}

QColor defaultBackgroundColor(bool isListChoice)
{
    return defaultColor(defaultKey("backgroundColor", isListChoice), QColor(255, 255, 255));
}

QString defaultFontName(bool isListChoice)
{
    return defaultString(defaultKey("fontName", isListChoice), QStringLiteral("Helvetica"));
}

QString defaultFontStyle(bool isListChoice)
{
    return defaultString(defaultKey("fontStyle", isListChoice), QStringLiteral("Regular"));
}

double defaultFontSize(bool isListChoice)
{
    return defaultNumber(defaultKey("fontSize", isListChoice), 12);
}

int64_t defaultLineStyle(bool isListChoice)
{
    return defaultInteger(defaultKey("lineStyle", isListChoice), 0);
}

double defaultLineWidth(bool isListChoice)
{
    return defaultNumber(defaultKey("lineWidth", isListChoice), 2);
}

std::vector<double> defaultDashPattern(bool isListChoice)
{
    // Qualified because the function of the same name in this namespace hides the one in
    // WidgetTools.
    return WidgetTools::defaultDashPattern(defaultKey("dashPattern", isListChoice), 1);
}

TPDFBorder defaultBorder(bool isListChoice)
{
    return TPDFBorder{defaultLineStyle(isListChoice), defaultLineWidth(isListChoice), defaultDashPattern(isListChoice)};
}

std::shared_ptr<TPDFChoiceWidgetAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document,
                                                                       const QRectF& bounds, bool isListChoice)
{
    auto field = std::make_shared<TPDFChoiceWidgetAnnotation>();
    // The field must be set up in its document before any property is set; a failure drops the
    // half-made object and answers null.
    if (!field->initWithDocument(document, isListChoice))
        return nullptr;
    field->setBounds(bounds);
    field->setBackgroundColor(defaultBackgroundColor(isListChoice));
    field->setBackgroundOpacity(1);
    field->setBorder(defaultBorder(isListChoice));
    field->setFontColor(defaultFontColor(isListChoice));
    field->setCFont(TPDFFont(defaultFontName(isListChoice), defaultFontStyle(isListChoice)));
    field->setBorderColor(defaultBorderColor(isListChoice));
    // The first placement made room for the border: this one puts the field where asked.
    field->setBounds(bounds);
    return field;
}

QString getValidNameInPage(const TPDFChoiceWidgetAnnotation& field, const std::shared_ptr<TPDFPage>& page)
{
    // The kind comes from the field itself here, not from a flag of the caller.
    return validNameInPage(field.isListChoice() ? QStringLiteral("List Box") : QStringLiteral("Combo Box"), page);
}

void updateFieldName(const List& fields, const std::optional<QString>& name, TPDFAnnotationRedrawing* view)
{
    renameUniquely(fields, name, view);
}

void updateVisibility(const List& fields, int64_t index, TPDFAnnotationRedrawing* view)
{
    // The qualifier matters: a plain updateVisibility would be this function again and recurse
    // without end.
    WidgetTools::updateVisibility(fields, index, view);
}

void updateSelectItemAtIndex(const List& fields, int64_t index, TPDFAnnotationRedrawing* view)
{
    eachChoice(fields, view, [&](TPDFChoiceWidgetAnnotation& field) { field.setSelectItemAtIndex(index); });
}

void updateChoices(const List& fields, const std::vector<QString>& choices, TPDFAnnotationRedrawing* view)
{
    eachChoice(fields, view, [&](TPDFChoiceWidgetAnnotation& field) {
        // Read before the items are replaced and set again after. The position is kept, not the
        // text: a field at index 1 of "A", "B" stands at index 1 of "X", "Y" afterwards, so on
        // "Y".
        const int64_t index = field.selectItemAtIndex();
        field.setChoices(choices);
        field.setSelectItemAtIndex(index);
    });
}

void updateItems(const List& fields, const Items& items, int64_t selectedIndex, TPDFAnnotationRedrawing* view)
{
    eachChoice(fields, view, [&](TPDFChoiceWidgetAnnotation& field) {
        // Built anew inside the loop so that each field owns its items; with shared ones, an edit
        // in one field would show in the others. A null entry becomes a default item, which keeps
        // the later indexes in place.
        Items copies;
        for (const auto& item : items)
            copies.push_back(std::make_shared<TPDFChoiceWidgetItem>(item ? *item : TPDFChoiceWidgetItem{}));
        field.setItems(copies);
        // Selected only after setItems, because the index counts in the new items. Any negative
        // index, not just -1, clears the selection.
        if (selectedIndex >= 0)
            field.setSelectItemAtIndex(selectedIndex);
        else
            field.setSelectItemAtIndexs({});
    });
}

void updateFont(const List& fields, const std::optional<TPDFFont>& font, TPDFAnnotationRedrawing* view,
                bool isListChoice)
{
    // Without this return a call with no view would still go on to store the default.
    if (!view)
        return;
    eachChoice(fields, view, [&](TPDFChoiceWidgetAnnotation& field) { field.setCFont(font); });
    // Stored under the kind the caller names; the loop does not compare the fields' own kind with
    // it.
    storeDefaultFont(font, defaultKey("fontName", isListChoice), defaultKey("fontStyle", isListChoice));
}

void updateFontSize(const List& fields, TPDFAnnotationRedrawing* view, bool isListChoice, double size)
{
    if (!view)
        return;
    eachChoice(fields, view, [&](TPDFChoiceWidgetAnnotation& field) { field.setFontSize(size); });
    storeDefault(defaultKey("fontSize", isListChoice), size);
}

void saveDefaultLineStyle(int64_t style, bool isListChoice)
{
    // int64_t is long on some platforms and long long on others; the cast hands over the same type
    // on each.
    storeDefault(defaultKey("lineStyle", isListChoice), qlonglong(style));
}

void saveDefaultLineWidth(bool isListChoice, double width)
{
    storeDefault(defaultKey("lineWidth", isListChoice), width);
}

void saveDefaultDash(bool isListChoice, double dash)
{
    storeDefaultDash(defaultKey("dashPattern", isListChoice), dash);
}

}  // namespace ChoiceWidgetTools

QStringList TPDFChoiceWidgetAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation& annotation) const
{
    // The base class keys are worked out on each call, even with a filled cache, because they are
    // an argument. The cache is one for all choice fields, so the list must not depend on a single
    // field.
    return cachedKeys(choiceKeys(), TPDFWidgetAnnotationExtension::keysForValuesToObserveForUndo(annotation),
                      {"items", "selectItemAtIndex"});
}

void TPDFChoiceWidgetAnnotationExtension::set_cw_keys(std::optional<QStringList> keys)
{
    // Replaces the whole cache; nullopt leaves it empty.
    choiceKeys() = std::move(keys);
}
