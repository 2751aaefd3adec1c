/*
 * Finds the table row for a kind and property, then converts between the row's stored form and a
 * QVariant. Reading goes from row to stored value to the reader's rule, which decides between that
 * value, a fallback and none. Writing picks the row by a different test than reading, so the two
 * can land on different rows. Setters of the property model come in through the store decision,
 * which settles whether a change becomes a default before anything is written.
 */
#include "annotations/defaults/TPDFAnnotationDefaults.h"

#include "preferences/TPDFListViewConfig.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "tools/ZQColorText.h"

#include <QColor>
#include <QSet>
#include <QVariantMap>

#include <algorithm>

namespace {

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

// A row with an empty kind list gives false here; findRow handles those rows in its second pass.
bool covers(const TPDFAnnotationDefault& row, CAnnotationType kind)
{
    return std::find(row.kinds.begin(), row.kinds.end(), kind) != row.kinds.end();
}

const std::optional<TPDFDefaultReading>& readingOf(const TPDFAnnotationDefault& row, TPDFDefaultReader reader)
{
    return reader == TPDFDefaultReader::Model ? row.model : row.kind;
}

// The row the property model writes: one it reads, or one that no reader reads.
bool modelWrites(const TPDFAnnotationDefault& row)
{
    return row.model || !row.kind;
}

// Rows that name the kind are tried before rows for every kind, and within a pass the first match
// in table order wins. A named row that the filter rejects does not end the search, so a general
// row can still answer. The pointer refers into the table itself.
template <class Accept>
const TPDFAnnotationDefault* findRow(CAnnotationType kind, const QString& property, Accept accept)
{
    const auto& rows = TPDFAnnotationDefaults::table();
    for (const auto& row : rows)
        if (row.property == property && covers(row, kind) && accept(row))
            return &row;
    for (const auto& row : rows)
        if (row.property == property && row.kinds.empty() && accept(row))
            return &row;
    return nullptr;
}

// The stored value in the row's form; invalid when absent or of another kind.
QVariant storedValue(const TPDFAnnotationDefault& row)
{
    switch (row.form) {
    case TPDFDefaultForm::Colour:
        if (auto color = userDefaultsColor(row.key))
            return *color;
        return {};
    case TPDFDefaultForm::Number:
        if (auto number = userDefaultsCGFloat(row.key))
            return *number;
        return {};
    case TPDFDefaultForm::Integer:
        if (auto number = userDefaultsInt(row.key))
            return qlonglong(*number);
        return {};
    case TPDFDefaultForm::Flag:
        if (auto flag = userDefaultsBool(row.key))
            return *flag;
        return {};
    case TPDFDefaultForm::Text:
        if (auto text = userDefaultsString(row.key))
            return *text;
        return {};
    case TPDFDefaultForm::Dash: {
        // An absent array must stay distinct from a stored empty one: absent gives an invalid
        // value, empty gives a valid empty list. The Unset rule would return that empty list,
        // while DashUnsetOrEmpty replaces it with the fallback.
        if (!userDefaultsHasArray(row.key))
            return {};
        const QVariantList items = userDefaultsArray(row.key);
        QVariantList lengths;
        for (const QVariant& item : items) {
            bool ok = false;
            const double length = item.toDouble(&ok);
            // Items that are not numbers are dropped, so 3, "x", 2 reads as 3.0, 2.0.
            if (ok)
                lengths.append(length);
        }
        return lengths;
    }
    case TPDFDefaultForm::FontPreset: {
        const QVariant raw = store().value(row.key);
        // A preset counts only as a map with both name and size. Both come back as text, so a
        // stored size of 12 reads as "12".
        if (raw.typeId() != QMetaType::QVariantMap)
            return {};
        const QVariantMap map = raw.toMap();
        if (!map.contains("fontName") || !map.contains("fontSize"))
            return {};
        return QVariantMap{{"fontName", map.value("fontName").toString()}, {"fontSize", map.value("fontSize").toString()}};
    }
    }
    return {};
}

// Forms without a natural zero, such as colour or text, give an invalid value.
QVariant zeroOf(TPDFDefaultForm form)
{
    switch (form) {
    case TPDFDefaultForm::Number: return 0.0;
    case TPDFDefaultForm::Integer: return 0LL;
    case TPDFDefaultForm::Flag: return false;
    default: return {};
    }
}

// An 8-bit alpha of 1 is about 0.004 and so still visible; 0 is faint. Callers check that a value
// is present first, since an invalid QColor reports full alpha and would not count as faint.
bool faint(const QVariant& colour)
{
    return colour.value<QColor>().alphaF() < 0.001;
}

// What the property model gives a kind that keeps no key for the property.
QVariant modelValueWithoutKey(const QString& property)
{
    // Reached also when the kind has a row that only the class reader reads. A property not listed
    // here gives an invalid value.
    static const QVariantMap values = {
        {"measureOpacity", 1.0}, {"measureLineWidth", 2.0}, {"measureLineStyle", 0LL},
        {"measureDashPattern", QVariantList{5.0}}, {"measureStartLineStyle", 0LL}, {"measureEndLineStyle", 0LL},
        {"measureFontSize", 11.0}, {"iconType", 0LL}, {"startLineStyle", 0LL}, {"endLineStyle", 0LL},
        {"isMultiline", true}, {"lineWidth", 2.0}, {"opacity", 1.0},
    };
    return values.value(property);
}

}  // namespace

const TPDFAnnotationDefault* TPDFAnnotationDefaults::entry(CAnnotationType kind, const QString& property,
                                                           TPDFDefaultReader reader)
{
    return findRow(kind, property, [reader](const TPDFAnnotationDefault& row) { return readingOf(row, reader).has_value(); });
}

std::optional<QString> TPDFAnnotationDefaults::key(CAnnotationType kind, const QString& property)
{
    // Uses the same filter as write, so this is the key that write stores under, which need not be
    // the one the class reader reads.
    if (const auto* row = findRow(kind, property, modelWrites))
        return row->key;
    return std::nullopt;
}

QVariant TPDFAnnotationDefaults::readEntry(const TPDFAnnotationDefault& row, TPDFDefaultReader reader)
{
    const auto& reading = readingOf(row, reader);
    if (!reading)
        return {};
    const QVariant value = storedValue(row);
    const bool present = value.isValid();
    switch (reading->rule) {
    case TPDFDefaultRule::Unset:
        return present ? value : reading->fallback;
    case TPDFDefaultRule::ZeroOr:
        // A stored 0 counts as unset, while a negative number is kept.
        return present && value.toDouble() != 0 ? value : reading->fallback;
    case TPDFDefaultRule::BelowOr:
        // A stored 0.0005 gives the fallback and 0.001 is kept; negative numbers also give the
        // fallback.
        return present && value.toDouble() >= 0.001 ? value : reading->fallback;
    case TPDFDefaultRule::Raw:
        return present ? value : zeroOf(row.form);
    case TPDFDefaultRule::None:
        return value;
    case TPDFDefaultRule::ColourNoneFaint:
        return present && !faint(value) ? value : QVariant();
    case TPDFDefaultRule::ColourFaintNone:
        // Unset and transparent differ here: with nothing stored the fallback colour applies, but
        // a stored transparent colour means no colour.
        if (!present)
            return reading->fallback;
        return faint(value) ? QVariant() : value;
    case TPDFDefaultRule::ColourFaintClear:
        return present && !faint(value) ? value : QVariant(QColor(0, 0, 0, 0));
    case TPDFDefaultRule::DashUnsetOrEmpty:
        return present && !value.toList().isEmpty() ? value : reading->fallback;
    case TPDFDefaultRule::LinkKind: {
        const qlonglong kind = present ? value.toLongLong() : 0;
        // A stored 3, like an unset key, gives 0.
        return kind == 1 || kind == 2 ? kind : 0LL;
    }
    }
    return {};
}

QVariant TPDFAnnotationDefaults::read(CAnnotationType kind, const QString& property, TPDFDefaultReader reader)
{
    if (const auto* row = entry(kind, property, reader))
        return readEntry(*row, reader);
    return reader == TPDFDefaultReader::Model ? modelValueWithoutKey(property) : QVariant();
}

bool TPDFAnnotationDefaults::write(CAnnotationType kind, const QString& property, const QVariant& value)
{
    const auto* row = findRow(kind, property, modelWrites);
    if (!row)
        return false;
    if (!value.isValid()) {
        if (property == QLatin1String("overlayText"))
            store().setValue(row->key, QString());
        else
            store().remove(row->key);
        return true;
    }
    // The row's form decides the stored type, not the type of the value passed in. A value that
    // does not convert becomes that type's zero: the text "abc" in a Number row is stored as 0.0.
    switch (row->form) {
    case TPDFDefaultForm::Colour:
        store().setValue(row->key, ZQColorText::toHexString(value.value<QColor>(), true));
        break;
    case TPDFDefaultForm::Number:
        store().setValue(row->key, value.toDouble());
        break;
    case TPDFDefaultForm::Integer:
        store().setValue(row->key, value.toLongLong());
        break;
    case TPDFDefaultForm::Flag:
        store().setValue(row->key, value.toBool());
        break;
    case TPDFDefaultForm::Text:
        store().setValue(row->key, value.toString());
        break;
    case TPDFDefaultForm::Dash:
        setUserDefaultsArray(value.toList(), row->key);
        break;
    case TPDFDefaultForm::FontPreset:
        store().setValue(row->key, value.toMap());
        break;
    }
    return true;
}

bool TPDFAnnotationDefaults::writeClassDefault(CAnnotationType kind, const QString& property, const QVariant& value)
{
    // Looks up the class reader's row, so a change made here is seen by that reader even where the
    // property model uses another key.
    const auto* row = entry(kind, property, TPDFDefaultReader::Kind);
    if (!row)
        return false;
    // Only dashes and colours are converted; other values are stored as they are given.
    if (row->form == TPDFDefaultForm::Dash)
        setUserDefaultsArray(value.toList(), row->key);
    else
        store().setValue(row->key, row->form == TPDFDefaultForm::Colour
                                       ? QVariant(ZQColorText::toHexString(value.value<QColor>(), true))
                                       : value);
    store().synchronize();
    return true;
}

TPDFAnnotationDefaults::WriteDecision TPDFAnnotationDefaults::writeDecision(CAnnotationType kind, const QString& property,
                                                                            bool holdsAnnotations, bool isSaveDefault)
{
    static const QSet<QString> never = {"shouldDisplay", "shouldPrint", "contents", "stringValue", "selfSignType"};
    static const QSet<QString> toolOnly = {"backgroundColor", "measureBorderColor", "measureFillColor", "measureOpacity"};
    static const QSet<QString> unsynchronised = {"noteWidth", "noteHeight", "interiorColor", "backgroundColor"};
    // Both flags stay false for a property that is not kept as a default or has no row to write
    // to.
    if (never.contains(property) || !findRow(kind, property, modelWrites))
        return {};
    // With no annotations held, the change is to the tool itself and is stored. With annotations
    // held, it is stored only if the user's edits are to be kept as defaults.
    bool store = !holdsAnnotations || isSaveDefault;
    // For these properties isSaveDefault has no effect: a change to held annotations leaves the
    // default alone.
    if (toolOnly.contains(property))
        store = !holdsAnnotations;
    // Recolouring a held highlight, or changing its opacity, leaves the highlight tool's default
    // as it was, even with isSaveDefault on.
    if (holdsAnnotations && kind == kCAnnotationTypeHighlight &&
        (property == QLatin1String("color") || property == QLatin1String("opacity")))
        store = false;
    // Synchronising is asked for only when something is stored, and the listed properties are
    // stored without it.
    return {store, store && !unsynchronised.contains(property)};
}

bool TPDFAnnotationDefaults::storeDefault(CAnnotationType kind, const QString& property, const QVariant& value,
                                          bool holdsAnnotations)
{
    const WriteDecision decision =
        writeDecision(kind, property, holdsAnnotations, TPDFListViewConfig::defaultManager().isSaveDefault);
    if (!decision.store)
        return false;
    // The replacement covers kinds 201 to 204: a width of 0 for the tick (202) is stored as 0.8,
    // while for the dot (205) it stays 0. An invalid value passes through unchanged, so that write
    // removes the key.
    QVariant stored = value;
    // A fill-and-sign stroke is never kept 0 wide.
    if (property == QLatin1String("lineWidth") && kind >= kCAnnotationTypeSelfSignCross &&
        kind <= kCAnnotationTypeSelfSignLine && value.isValid() && value.toDouble() == 0)
        stored = 0.8;
    // The decision has already found a row with the same filter, so write finds one too. It does
    // not synchronise by itself, which is why that step follows here.
    write(kind, property, stored);
    if (decision.synchronize)
        store().synchronize();
    return true;
}
