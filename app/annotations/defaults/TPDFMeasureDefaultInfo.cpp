/*
 * Keeps the settings of the measurement tools in the settings store, one key per value and type,
 * and answers with a built-in value wherever none can be read. Each key table is indexed by type,
 * and keyFor() turns a table and a type into a key or into nothing. Getters hand their table, and
 * usually a fallback, to the typed readers. Most writers hand theirs to save(), while colours and
 * dash lists are written by helpers of their own. No value is cached here, so each getter asks the
 * store again.
 */
#include "annotations/defaults/TPDFMeasureDefaultInfo.h"

#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"

#include <array>

namespace {

// The keys of one value for types 17, 18, 19 and 20; null where a type keeps none.
using Keys = std::array<const char*, 4>;

// Slot 0 belongs to type 17 and slot 3 to type 20, here and in the tables below, so a key must
// stand at the position of its type.
const Keys kRulerBase = {"CMeasureSquareRulerBaseKey", "CMeasureLineRulerBaseKey", "CMeasurePolyGonRulerBaseKey",
                         "CMeasurePolyLineRulerBaseKey"};
const Keys kRulerBaseUnit = {"CMeasureSquareRulerBaseUnitKey", "CMeasureLineRulerBaseUnitKey",
                             "CMeasurePolyGonRulerBaseUnitKey", "CMeasurePolyLineRulerBaseUnitKey"};
const Keys kRulerTranslate = {"CMeasureSquareRulerTranslateKey", "CMeasureLineRulerTranslateKey",
                              "CMeasurePolyGonRulerTranslateKey", "CMeasurePolyLineRulerTranslateKey"};
const Keys kRulerTranslateUnit = {"CMeasureSquareRulerTranslateUnitKey", "CMeasureLineRulerTranslateUnitKey",
                                  "CMeasurePolyGonRulerTranslateUnitKey", "CMeasurePolyLineRulerTranslateUnitKey"};
// "Percision" is the spelling the values are stored under. With a changed key the saved values are
// no longer found and precision() falls back to 100.
const Keys kPrecision = {"CMeasureSquarePercisionKey", "CMeasureLinePercisionKey", "CMeasurePolyGonPercisionKey",
                         "CMeasurePolyLinePercisionKey"};
const Keys kBorderColor = {"CMeasureRectanglesBorderColorKey", "CMeasureLineBorderColorKey",
                           "CMeasurePolygonalBorderColorKey", "CMeasureMultilineBorderColorKey"};
// The stored names say LineColor, yet these are the keys defaultInteriorColor() reads.
const Keys kInteriorColor = {"CMeasureRectanglesLineColorKey", nullptr, "CMeasurePolygonalLineColorKey", nullptr};
const Keys kOpacity = {"CMeasureRectanglesOpacityKey", "CMeasureLineOpacityKey", "CMeasurePolygonalOpacityKey",
                       "CMeasureMultilineOpacityKey"};
const Keys kLineStyle = {"CMeasureRectanglesLineStyleKey", "CMeasureLineStyleKey", "CMeasurePolygonalLineStyleKey",
                         "CMeasureMultilineLineStyleKey"};
const Keys kLineWidth = {"CMeasureRectanglesLineWidthKey", "CMeasureLineWidthKey", "CMeasurePolygonalLineWidthKey",
                         "CMeasureMultilineLineWidthKey"};
const Keys kDashPattern = {"CMeasureRectanglesDashPatternKey", "CMeasureLineDashPatternKey",
                           "CMeasurePolygonalDashPatternKey", "CMeasureMultilineDashPatternKey"};
// The null slots make a start or end style of type 17 or 19 read as 0, and saving one leaves the
// store untouched.
const Keys kStartStyle = {nullptr, "CMeasureLineStartStyleKey", nullptr, "CMeasureMultilineStartStyleKey"};
const Keys kEndStyle = {nullptr, "CMeasureLineEndStyleKey", nullptr, "CMeasureMultilineEndStyleKey"};
const Keys kFontName = {"CMeasureRectanglesFontNameKey", "CMeasureLineFontNameKey", "CMeasurePolygonalFontNameKey",
                        "CMeasureMultilineFontNameKey"};
const Keys kFontStyle = {"CMeasureRectanglesFontStyleKey", "CMeasureLineFontStyleKey", "CMeasurePolygonalFontStyleKey",
                         "CMeasureMultilineFontStyleKey"};
const Keys kFontSize = {"CMeasureRectanglesFontSizeKey", "CMeasureLineFontSizeKey", "CMeasurePolygonalFontSizeKey",
                        "CMeasureMultilineFontSizeKey"};
const Keys kFontColor = {"CMeasureRectanglesFontColorKey", "CMeasureLineFontColorKey", "CMeasurePolygonalFontColorKey",
                         "CMeasureMultilineFontColorKey"};
// With null for 18 and 20, flag() answers false for them before it looks at the store.
const Keys kShowLength = {"CMeasureRectanglesDisplayLengthKey", nullptr, "CMeasurePolygonalDisplayLengthKey", nullptr};
const Keys kShowArea = {"CMeasureRectanglesDisplayAreaKey", nullptr, "CMeasurePolygonalDisplayAreaKey", nullptr};

// Shared fallback of the border and the font colour, so a tool with neither stored gets its lines
// and its text in the same red.
const QColor kMeasureRed(252, 31, 31);

// The range test must come before the subtraction is used as an index: type 16 would give -1,
// which wraps to a huge size_t. Type 19 gives slot 2, the polygon key. An empty result covers both
// an unknown type and a null slot, so callers handle the two alike.
std::optional<QString> keyFor(const Keys& keys, int64_t type)
{
    if (type < 17 || type > 20 || !keys[size_t(type - 17)])
        return std::nullopt;
    return QString::fromLatin1(keys[size_t(type - 17)]);
}

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

// Two failures end in the same fallback: no key for the type, and a key whose value
// userDefaultsCGFloat() can't deliver. integer() and text() work the same way.
double number(const Keys& keys, int64_t type, double fallback)
{
    const auto key = keyFor(keys, type);
    return key ? userDefaultsCGFloat(*key).value_or(fallback) : fallback;
}

int64_t integer(const Keys& keys, int64_t type, int64_t fallback)
{
    const auto key = keyFor(keys, type);
    return key ? userDefaultsInt(*key).value_or(fallback) : fallback;
}

QString text(const Keys& keys, int64_t type, const QString& fallback)
{
    const auto key = keyFor(keys, type);
    return key ? userDefaultsString(*key).value_or(fallback) : fallback;
}

// Besides the missing key and the missing value, a stored colour can come back as an invalid
// QColor. That one is replaced too, so callers get a paintable colour as long as the fallback is
// one.
QColor colour(const Keys& keys, int64_t type, const QColor& fallback)
{
    const auto key = keyFor(keys, type);
    if (!key)
        return fallback;
    const auto stored = userDefaultsColor(*key);
    return stored && stored->isValid() ? *stored : fallback;
}

// Tells three cases apart: no key for the type is false, a key never written is true, and a
// written key gives its boolean, or false when it holds something else.
bool flag(const Keys& keys, int64_t type)
{
    const auto key = keyFor(keys, type);
    if (!key)
        return false;
    // An invalid QVariant means the key is absent. This has to be asked of the store first,
    // because the empty optional from userDefaultsBool() below stands for false.
    if (!store().value(*key).isValid())
        return true;
    return userDefaultsBool(*key).value_or(false);
}

// A type without a key is passed over silently, so the writers need no check of their own:
// saveStartStyle(17, 2) changes nothing. Each call synchronises, so a writer that saves two values
// does so twice.
void save(const Keys& keys, int64_t type, const QVariant& value)
{
    if (const auto key = keyFor(keys, type)) {
        store().setValue(*key, value);
        store().synchronize();
    }
}

}  // namespace

// The fallback in number() replaces only a value that can't be read. A stored 0 or -2 passes
// through it, so the distance ruler is checked afterwards and gets 1.
double TPDFMeasureDefaultInfo::rulerBase(int64_t type)
{
    const double base = number(kRulerBase, type, 1);
    return type == 18 && base <= 0 ? 1 : base;
}

QString TPDFMeasureDefaultInfo::rulerBaseUnit(int64_t type) { return text(kRulerBaseUnit, type, QStringLiteral("cm")); }
double TPDFMeasureDefaultInfo::rulerTranslate(int64_t type) { return number(kRulerTranslate, type, 1); }
QString TPDFMeasureDefaultInfo::rulerTranslateUnit(int64_t type)
{
    return text(kRulerTranslateUnit, type, QStringLiteral("cm"));
}
// As a power of ten, the fallback of 100 stands for two decimals.
int64_t TPDFMeasureDefaultInfo::precision(int64_t type) { return integer(kPrecision, type, 100); }
QColor TPDFMeasureDefaultInfo::defaultBorderColor(int64_t type) { return colour(kBorderColor, type, kMeasureRed); }
QColor TPDFMeasureDefaultInfo::defaultInteriorColor(int64_t type)
{
    return colour(kInteriorColor, type, QColor(0, 0, 0, 0));
}
double TPDFMeasureDefaultInfo::defaultOpacity(int64_t type) { return number(kOpacity, type, 1); }
int64_t TPDFMeasureDefaultInfo::defaultLineStyle(int64_t type) { return integer(kLineStyle, type, 0); }
double TPDFMeasureDefaultInfo::defaultLineWidth(int64_t type) { return number(kLineWidth, type, 2); }

// The list is taken whole or not at all. Stored [4, 2] gives {4, 2}, but one item that doesn't
// convert to a number, as in [4, "x"], discards the 4 as well and gives {1}. An empty list ends in
// {1} too, so callers may use the first element unchecked.
std::vector<double> TPDFMeasureDefaultInfo::defaultDashPattern(int64_t type)
{
    const auto key = keyFor(kDashPattern, type);
    if (!key || !userDefaultsHasArray(*key))
        return {1};
    std::vector<double> pattern;
    for (const QVariant& item : userDefaultsArray(*key)) {
        bool ok = false;
        // QVariant also converts numeric text, so an item stored as "4" counts as the length 4.
        const double length = item.toDouble(&ok);
        if (!ok)
            return {1};
        pattern.push_back(length);
    }
    return pattern.empty() ? std::vector<double>{1} : pattern;
}

int64_t TPDFMeasureDefaultInfo::defaultStartStyle(int64_t type) { return integer(kStartStyle, type, 0); }
int64_t TPDFMeasureDefaultInfo::defaultEndStyle(int64_t type) { return integer(kEndStyle, type, 0); }
QString TPDFMeasureDefaultInfo::defaultFontName(int64_t type) { return text(kFontName, type, QStringLiteral("Helvetica")); }
QString TPDFMeasureDefaultInfo::defaultFontStyle(int64_t type) { return text(kFontStyle, type, QStringLiteral("Regular")); }
double TPDFMeasureDefaultInfo::defaultFontSize(int64_t type) { return number(kFontSize, type, 12); }
QColor TPDFMeasureDefaultInfo::defaultFontColor(int64_t type) { return colour(kFontColor, type, kMeasureRed); }
bool TPDFMeasureDefaultInfo::showsLength(int64_t type) { return flag(kShowLength, type); }
bool TPDFMeasureDefaultInfo::showsArea(int64_t type) { return flag(kShowArea, type); }

// Each part falls back by itself. With nothing stored the border has style 0, width 2 and pattern
// {1}; with only a width of 5 stored it has style 0, width 5 and {1}. The pattern is filled in
// whatever the style is.
TPDFBorder TPDFMeasureDefaultInfo::default_measure_BorderWithAnnotationType(int64_t type)
{
    TPDFBorder border;
    border.style = defaultLineStyle(type);
    border.lineWidth = defaultLineWidth(type);
    border.dashPattern = defaultDashPattern(type);
    return border;
}

void TPDFMeasureDefaultInfo::saveRulerBase(int64_t type, double value) { save(kRulerBase, type, value); }
void TPDFMeasureDefaultInfo::saveRulerBaseUnit(int64_t type, const QString& unit) { save(kRulerBaseUnit, type, unit); }
void TPDFMeasureDefaultInfo::saveRulerTranslate(int64_t type, double value) { save(kRulerTranslate, type, value); }
void TPDFMeasureDefaultInfo::saveRulerTranslateUnit(int64_t type, const QString& unit)
{
    save(kRulerTranslateUnit, type, unit);
}
// The cast picks one QVariant constructor. Where int64_t is long, the plain value would be
// ambiguous between the integer overloads.
void TPDFMeasureDefaultInfo::savePrecision(int64_t type, int64_t value) { save(kPrecision, type, qlonglong(value)); }

// Written with setUserDefaultsColor(), the counterpart of the userDefaultsColor() that colour()
// reads with, and not as a plain value through save(). Without a colour the stored one stays as it
// was.
void TPDFMeasureDefaultInfo::saveBorderColor(int64_t type, const std::optional<QColor>& color)
{
    if (const auto key = keyFor(kBorderColor, type); key && color)
        setUserDefaultsColor(color, *key);
}

void TPDFMeasureDefaultInfo::saveFontColor(int64_t type, const std::optional<QColor>& color)
{
    if (const auto key = keyFor(kFontColor, type); key && color)
        setUserDefaultsColor(color, *key);
}

void TPDFMeasureDefaultInfo::saveOpacity(int64_t type, double value) { save(kOpacity, type, value); }
void TPDFMeasureDefaultInfo::saveLineStyle(int64_t type, int64_t value) { save(kLineStyle, type, qlonglong(value)); }
void TPDFMeasureDefaultInfo::saveLineWidth(int64_t type, double value) { save(kLineWidth, type, value); }

// The single length replaces the whole stored list: after [4, 2], saving 3 leaves [3]. It is
// written as a list because defaultDashPattern() accepts nothing but an array under this key.
void TPDFMeasureDefaultInfo::saveDashPattern(int64_t type, double value)
{
    if (const auto key = keyFor(kDashPattern, type)) {
        setUserDefaultsArray(QVariantList{value}, *key);
        store().synchronize();
    }
}

void TPDFMeasureDefaultInfo::saveStartStyle(int64_t type, int64_t value) { save(kStartStyle, type, qlonglong(value)); }
void TPDFMeasureDefaultInfo::saveEndStyle(int64_t type, int64_t value) { save(kEndStyle, type, qlonglong(value)); }

// Family and style have separate keys and are read back separately, by defaultFontName() and
// defaultFontStyle().
void TPDFMeasureDefaultInfo::saveFont(int64_t type, const TPDFFont& font)
{
    if (!keyFor(kFontName, type))
        return;
    save(kFontName, type, font.familyName().value_or(QString()));
    if (const auto style = font.styleName())
        save(kFontStyle, type, *style);
}

void TPDFMeasureDefaultInfo::saveFontSize(int64_t type, double value) { save(kFontSize, type, value); }

// Both flags are written on each call, so a caller that changes one must pass the current value of
// the other. For types 18 and 20 neither is stored.
void TPDFMeasureDefaultInfo::saveDisplay(int64_t type, bool showLength, bool showArea)
{
    save(kShowLength, type, showLength);
    save(kShowArea, type, showArea);
}
