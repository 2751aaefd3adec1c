/*
 * Supplies the font settings of each text type from a built-in table, overridden by records in the
 * settings store. Reading takes the stored record or the built-in one and turns it into a model;
 * resetting writes the built-in values back to the store. The list in textPresuppositionArray is
 * filled at construction and again by fetchAllUserDefaultData, so that call is needed after a
 * reset for the list to show it.
 */
#include "contentedit/ZQEditPDFTextManager.h"

#include "platform/SettingsStore.h"

#include <array>

namespace {

struct Preset {
    // The size is text because the records keep it as text.
    ZQEditPDFTextFontType type;
    const char* key;
    const char* style;
    const char* size;
    bool bold;
};

// The order must match the numeric values of the enum, since presetOf uses the type as an index.
// It also sets the order of the lists returned below.
constexpr std::array<Preset, 8> kPresets{{
    {ZQEditPDFTextFontType::commonly, "Commonly", "Regular", "12.0", false},
    {ZQEditPDFTextFontType::customize, "Customize", "Regular", "12.0", false},
    {ZQEditPDFTextFontType::h1Headline, "H1", "Bold", "28.0", true},
    {ZQEditPDFTextFontType::h2Title, "H2", "Bold", "20.0", true},
    {ZQEditPDFTextFontType::h3Subtitle, "H3", "Bold", "16.0", true},
    {ZQEditPDFTextFontType::b1Text, "B1", "Regular", "14.0", false},
    {ZQEditPDFTextFontType::b2SmallText, "B2", "Regular", "12.0", false},
    {ZQEditPDFTextFontType::b3Description, "B3", "Regular", "8.0", false},
}};

// There is no range check, so the type must have a row in the table.
const Preset& presetOf(ZQEditPDFTextFontType type) { return kPresets[size_t(type)]; }

bool isText(const QVariant& value) { return value.typeId() == QMetaType::QString; }
bool isBool(const QVariant& value) { return value.typeId() == QMetaType::Bool; }
// Several integer types are accepted because the built-in record holds a plain int and recordOf
// writes a 64-bit one.
bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

}  // namespace

QString settingsKey(ZQEditPDFTextFontType type)
{
    // H1, for instance, is stored under "TPDFFreeTextDefaultFontObjects_H1". Changing a key in the
    // table cuts the link to records already saved.
    return QStringLiteral("TPDFFreeTextDefaultFontObjects_") + QLatin1String(presetOf(type).key);
}

ZQEditPDFTextManager::ZQEditPDFTextManager() { fetchAllUserDefaultData(); }

ZQEditPDFTextManager& ZQEditPDFTextManager::manager()
{
    // Built on the first call, which therefore also reads the settings store.
    static ZQEditPDFTextManager shared;
    return shared;
}

const QVariantMap& ZQEditPDFTextManager::defaultFontObjects()
{
    static const QVariantMap table = [] {
        QVariantMap made;
        for (const Preset& preset : kPresets) {
            QVariantMap record{{"fontName", QStringLiteral("Helvetica")},
                               {"fontStyle", QString::fromLatin1(preset.style)},
                               {"fontSize", QString::fromLatin1(preset.size)},
                               {"bold", preset.bold},
                               {"italic", false}};
            // The other types carry no alignment; modelFromRecord reads a missing one as 0.
            if (preset.type == ZQEditPDFTextFontType::commonly)
                record.insert("FontAlignment", 0);
            // Filed under the type's text, not the preset's key, so lookups must use the same
            // text.
            made.insert(kEditPDFTextFontType.text(preset.type), record);
        }
        return made;
    }();
    return table;
}

// Each field falls back on its own when it is missing or has the wrong type, so one bad entry does
// not spoil the rest.
std::shared_ptr<ZQEditPDFTextFontModel> ZQEditPDFTextManager::modelFromRecord(const QVariantMap& record,
                                                                              ZQEditPDFTextFontType type)
{
    auto model = std::make_shared<ZQEditPDFTextFontModel>();
    const QVariant name = record.value("fontName"), style = record.value("fontStyle"), size = record.value("fontSize");
    const QVariant alignment = record.value("FontAlignment"), bold = record.value("bold"), italic = record.value("italic");
    model->fontName = isText(name) ? name.toString() : QStringLiteral("Helvetica");
    model->fontStyle = isText(style) ? style.toString() : QStringLiteral("Regular");
    bool isNumber = false;
    // Only text is parsed, with a point as decimal sign: "12.5" gives 12.5, while "12,5" or a size
    // stored as a number gives 12.
    const double parsed = (isText(size) ? size.toString() : QStringLiteral("12")).toDouble(&isNumber);
    model->fontSize = isNumber ? parsed : 12;
    model->alignment = isInteger(alignment) ? alignment.toLongLong() : 0;
    model->bold = isBool(bold) && bold.toBool();
    model->italic = isBool(italic) && italic.toBool();
    model->type = type;
    return model;
}

QVariantMap ZQEditPDFTextManager::recordOf(const QString& name, const QString& style, double size, int64_t alignment,
                                           bool bold, bool italic)
{
    return {{"fontName", name},
            {"fontStyle", style},
            {"fontSize", QString::asprintf("%.0f", size)},
            {"FontAlignment", qlonglong(alignment)},
            {"bold", bold},
            {"italic", italic}};
}

std::shared_ptr<ZQEditPDFTextFontModel> ZQEditPDFTextManager::fontObject(ZQEditPDFTextFontType type) const
{
    const QVariant stored = orlo::SettingsStore::standard().value(settingsKey(type));
    QVariantMap record = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
    // A stored record is used whole or not at all. An H1 record without a style gets "Regular"
    // from modelFromRecord, not the table's "Bold".
    if (record.isEmpty())
        record = defaultFontObjects().value(kEditPDFTextFontType.text(type)).toMap();
    return modelFromRecord(record, type);
}

void ZQEditPDFTextManager::resetFontObject(ZQEditPDFTextFontType type)
{
    // Going through a model fills in every field, so the saved record has an alignment even where
    // the table has none.
    const auto builtIn = modelFromRecord(defaultFontObjects().value(kEditPDFTextFontType.text(type)).toMap(), type);
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(settingsKey(type), recordOf(builtIn->fontName, builtIn->fontStyle, builtIn->fontSize,
                                               builtIn->alignment, builtIn->bold, builtIn->italic));
    store.synchronize();
}

std::vector<std::shared_ptr<ZQEditPDFTextFontModel>> ZQEditPDFTextManager::fetchAllUserDefaultData()
{
    std::vector<std::shared_ptr<ZQEditPDFTextFontModel>> models;
    for (const Preset& preset : kPresets)
        if (preset.type != ZQEditPDFTextFontType::commonly)
            models.push_back(fontObject(preset.type));
    // The list and the result share the same model objects, so a change to a model through one is
    // seen through the other.
    textPresuppositionArray = models;
    return models;
}

std::shared_ptr<ZQEditPDFTextFontModel> ZQEditPDFTextManager::fetchUserDefaultDataWithTypeStringWithType(const QString& raw) const
{
    // Unknown text gives null, which callers must expect.
    const auto type = kEditPDFTextFontType.fromText(raw);
    return type ? fontObject(*type) : nullptr;
}

QStringList ZQEditPDFTextFontTypeWrapper::allValues()
{
    QStringList values;
    // Same order and same omission as fetchAllUserDefaultData, so the positions in both lists
    // match.
    for (const Preset& preset : kPresets)
        if (preset.type != ZQEditPDFTextFontType::commonly)
            values.append(kEditPDFTextFontType.text(preset.type));
    return values;
}
