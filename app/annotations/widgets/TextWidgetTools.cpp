/*
 * Builds text fields from the stored defaults, tells whether the selected ones differ in a
 * property, and applies the panel's changes to them. Each default is read and written through one
 * table from property name to settings key, so both sides meet at the same key. Changes run
 * through a loop that passes over other widgets; colour, font, size and alignment are then stored,
 * so the next new field starts with them. Text, multiline and scroll changes leave no default
 * behind. The undo key names are cached once for all text fields.
 */
#include "annotations/widgets/TextWidgetTools.h"

#include "annotations/TPDFTextWidgetAnnotation.h"
#include "fonts/TPDFFont.h"
#include "preferences/UserDefaults.h"

namespace {

using namespace WidgetTools;

// Text fields come in one kind, so a property has a single key. Stored values are found by this
// exact text; correcting a spelling would lose what users have saved.
struct KeyRow {
    const char* property;
    const char* key;
};

// The keys as the settings have always held them, misspellings included.
constexpr KeyRow kKeys[] = {
    {"fontName", "SKAnnotationTextWidgetFontNameKey"},
    {"fontStyle", "SKAnnotationTextWidgetFontStyleKey"},
    {"fontSize", "SKAnnotationTextWidgetFontSizeKey"},
    {"fontColor", "SKAnnotationTextWidgetFontColorKey"},
    {"borderColor", "CAnnotationTextWidgetBorderColor"},
    {"backgroundColor", "SKAnnotationTextWidgetBackgroundColorKey"},
    {"alignment", "SKAnnotationTextWidgetAlignmenKey"},
    {"lineStyle", "CAnnotationTextWidgetLineStyleKey"},
    {"lineWidth", "CAnnotationTextWidgetLineWidthKey"},
    {"dashPattern", "CAnnotationTextWidgetDashPatternKey"},
};

// Black with alpha 0, the fallback for border and background: without stored colours a new field
// shows neither.
const QColor kClear(0, 0, 0, 0);

// The one cache that both the undo lookup and set_textW_keys reach; a function static is built on
// first use.
std::optional<QStringList>& textKeys()
{
    static std::optional<QStringList> keys;
    return keys;
}

void eachText(const List& fields, TPDFAnnotationRedrawing* view,
              const std::function<void(TPDFTextWidgetAnnotation&)>& change)
{
    // Widgets that are not text fields are passed over, so a mixed selection changes only in its
    // text fields.
    eachField(fields, view, [&](TPDFWidgetAnnotation& field) {
        if (auto* text = dynamic_cast<TPDFTextWidgetAnnotation*>(&field))
            change(*text);
    });
}

template <class Property>
bool textsDiffer(const List& fields, Property property)
{
    // Supplies the comparison for a pair of fields; `property` picks the value to compare, so each
    // caller needs only a small lambda.
    return differ(fields, [&](const TPDFAnnotation& a, const TPDFAnnotation& b) {
        const auto* x = dynamic_cast<const TPDFTextWidgetAnnotation*>(&a);
        const auto* y = dynamic_cast<const TPDFTextWidgetAnnotation*>(&b);
        // Guards the dereference below. A text field beside another kind counts as different; two
        // widgets that are both no text fields count as equal.
        if (!x || !y)
            return bool(x) != bool(y);
        return property(*x) != property(*y);
    });
}

// A colour setter: nothing without a colour or a view; the colour becomes the default.
void updateColor(const List& fields, const std::optional<QColor>& color, TPDFAnnotationRedrawing* view,
                 const char* property, void (TPDFWidgetAnnotation::*set)(const std::optional<QColor>&))
{
    // Stops before the default as well: a missing colour must not overwrite the stored one, and
    // without a view no field changes.
    if (!color || !view)
        return;
    // The setter is a member pointer of the base class, which lets the font, border and background
    // colours share this function.
    eachText(fields, view, [&](TPDFTextWidgetAnnotation& field) { (field.*set)(color); });
    setUserDefaultsColor(color, TextWidgetTools::defaultKey(property));
}

}  // namespace

namespace TextWidgetTools {

QString defaultKey(const char* property)
{
    // Compares the text, not the pointers: "alignment" gives "SKAnnotationTextWidgetAlignmenKey",
    // and a property not in the table gives an empty key.
    for (const KeyRow& row : kKeys)
        if (qstrcmp(row.property, property) == 0)
            return QLatin1String(row.key);
    return {};
}

TPDFFont defaultFont()
{
    // Family and style are two separate settings, each with its own fallback, so one may be stored
    // without the other.
    return TPDFFont(defaultString(defaultKey("fontName"), QStringLiteral("Helvetica")),
                    defaultString(defaultKey("fontStyle"), QStringLiteral("Regular")));
}

double defaultFontSize()
{
    return defaultNumber(defaultKey("fontSize"), 12);
}

QColor defaultFontColor()
{
    return defaultColor(defaultKey("fontColor"), QColor(0, 0, 0));
}

QColor defaultBorderColor()
{
    return defaultColor(defaultKey("borderColor"), kClear);
}

QColor defaultBackgroundColor()
{
    return defaultColor(defaultKey("backgroundColor"), kClear);
}

int64_t defaultAlignment()
{
    return defaultInteger(defaultKey("alignment"), 0);
}

int64_t defaultLineStyle()
{
    return defaultInteger(defaultKey("lineStyle"), 0);
}

double defaultLineWidth()
{
    return defaultNumber(defaultKey("lineWidth"), 2);
}

std::vector<double> defaultDashPattern()
{
    // The qualifier reaches the shared helper, which the function of the same name here would
    // otherwise hide.
    return WidgetTools::defaultDashPattern(defaultKey("dashPattern"), 1);
}

TPDFBorder defaultBorder()
{
    // The order is style, width, dash pattern; with nothing stored, that is style 0 and width 2.
    return TPDFBorder{defaultLineStyle(), defaultLineWidth(), defaultDashPattern()};
}

std::shared_ptr<TPDFTextWidgetAnnotation> initWithZQNoteBounds(const QRectF& bounds,
                                                              const std::shared_ptr<TPDFDocument>& document)
{
    auto field = std::make_shared<TPDFTextWidgetAnnotation>();
    // Set up in the document first; if that fails, no property is touched and the caller gets
    // null.
    if (!field->initWithDocument(document))
        return nullptr;
    field->setBounds(bounds);
    field->setIsMultiline(false);
    field->setCFont(defaultFont());
    // Set apart from the font, because defaultFont carries only a family and a style.
    field->setFontSize(defaultFontSize());
    field->setFontColor(defaultFontColor());
    field->setBorderColor(defaultBorderColor());
    field->setBackgroundColor(defaultBackgroundColor());
    field->setAlignment(defaultAlignment());
    field->setBackgroundOpacity(1);
    // A plain base name, not checked against other fields; a numbered one comes from
    // getValidNameInPage.
    field->setFieldName(QStringLiteral("Text"));
    field->setStringValue(QString());
    field->setIsScrollFlag(false);
    field->setBorder(defaultBorder());
    // The first placement made room for the border: this one puts the field where asked.
    field->setBounds(bounds);
    return field;
}

QString getValidNameInPage(const std::shared_ptr<TPDFPage>& page)
{
    return validNameInPage(QStringLiteral("Text"), page);
}

bool stringValuesDiffer(const List& fields)
{
    // The value alone is compared; how other kinds of widgets count is settled in textsDiffer.
    return textsDiffer(fields, [](const TPDFTextWidgetAnnotation& f) { return f.stringValue(); });
}

bool multilineDiffers(const List& fields)
{
    return textsDiffer(fields, [](const TPDFTextWidgetAnnotation& f) { return f.isMultiline(); });
}

bool scrollFlagDiffers(const List& fields)
{
    return textsDiffer(fields, [](const TPDFTextWidgetAnnotation& f) { return f.isScrollFlag(); });
}

void updateFieldName(const List& fields, const std::optional<QString>& name, TPDFAnnotationRedrawing* view)
{
    renameUniquely(fields, name, view);
}

void updateStringValue(const List& fields, const QString& value, TPDFAnnotationRedrawing* view)
{
    // No default is kept for the text, so nothing follows the loop and no view test of its own
    // stands here, unlike in updateFont.
    eachText(fields, view, [&](TPDFTextWidgetAnnotation& field) { field.setStringValue(value); });
}

void updateMultiline(const List& fields, bool isMultiline, TPDFAnnotationRedrawing* view)
{
    eachText(fields, view, [&](TPDFTextWidgetAnnotation& field) { field.setIsMultiline(isMultiline); });
}

void updateScrollFlag(const List& fields, bool isScroll, TPDFAnnotationRedrawing* view)
{
    eachText(fields, view, [&](TPDFTextWidgetAnnotation& field) { field.setIsScrollFlag(isScroll); });
}

void updateVisibility(const List& fields, int64_t index, TPDFAnnotationRedrawing* view)
{
    // Qualified on purpose: the plain name would call this function itself without end.
    WidgetTools::updateVisibility(fields, index, view);
}

void updateFontColor(const List& fields, const std::optional<QColor>& color, TPDFAnnotationRedrawing* view)
{
    // The property name and the setter must belong together: the first picks the settings key, the
    // second what changes on the fields.
    updateColor(fields, color, view, "fontColor", &TPDFWidgetAnnotation::setFontColor);
}

void updateBorderColor(const List& fields, const std::optional<QColor>& color, TPDFAnnotationRedrawing* view)
{
    updateColor(fields, color, view, "borderColor", &TPDFWidgetAnnotation::setBorderColor);
}

void updateBackgroundColor(const List& fields, const std::optional<QColor>& color, TPDFAnnotationRedrawing* view)
{
    updateColor(fields, color, view, "backgroundColor", &TPDFWidgetAnnotation::setBackgroundColor);
}

void updateFont(const List& fields, const std::optional<TPDFFont>& font, TPDFAnnotationRedrawing* view)
{
    // The store below does not depend on the loop, so without this return a call with no view
    // would still change the default.
    if (!view)
        return;
    eachText(fields, view, [&](TPDFTextWidgetAnnotation& field) { field.setCFont(font); });
    // One font is stored under two keys, the same two that defaultFont reads back.
    storeDefaultFont(font, defaultKey("fontName"), defaultKey("fontStyle"));
}

void updateFontSize(const List& fields, TPDFAnnotationRedrawing* view, double size)
{
    if (!view)
        return;
    eachText(fields, view, [&](TPDFTextWidgetAnnotation& field) { field.setFontSize(size); });
    // Stored as given, once for the whole selection, even if it held no text field.
    storeDefault(defaultKey("fontSize"), size);
}

void updateAlignment(const List& fields, int64_t alignment, TPDFAnnotationRedrawing* view)
{
    if (!view)
        return;
    eachText(fields, view, [&](TPDFTextWidgetAnnotation& field) { field.setAlignment(alignment); });
    // The cast gives one fixed type where int64_t may be long or long long, depending on the
    // platform.
    storeDefault(defaultKey("alignment"), qlonglong(alignment));
}

void saveDefaultLineStyle(int64_t style)
{
    // Changes the setting only: fields already placed keep their border, and defaultBorder picks
    // the style up for the next new one.
    storeDefault(defaultKey("lineStyle"), qlonglong(style));
}

void saveDefaultLineWidth(double width)
{
    storeDefault(defaultKey("lineWidth"), width);
}

void saveDefaultDash(double dash)
{
    storeDefaultDash(defaultKey("dashPattern"), dash);
}

}  // namespace TextWidgetTools

QStringList TPDFTextWidgetAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation& annotation) const
{
    // The field is used only to ask the base class for its keys. That happens on each call, cache
    // filled or not, since arguments are evaluated first.
    return cachedKeys(textKeys(), TPDFWidgetAnnotationExtension::keysForValuesToObserveForUndo(annotation),
                      {"stringValue"});
}

void TPDFTextWidgetAnnotationExtension::set_textW_keys(std::optional<QStringList> keys)
{
    // Takes effect for all text fields at once; nullopt empties the cache.
    textKeys() = std::move(keys);
}
