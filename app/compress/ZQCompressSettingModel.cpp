/*
 * Fills a settings model from a preset or from the settings store, and writes it back. The
 * constructor goes through applyModelsType, which for the custom preset hands over to
 * loadCustomSettings when a stored map exists. Values read from the store pass through
 * storedInteger or a type check, and enum values are range-checked before the cast. The last used
 * level lives under a key of its own, so saving it leaves the stored custom settings alone.
 */
#include "compress/ZQCompressSettingModel.h"

#include "platform/SettingsStore.h"

#include <QVariantMap>

#include <optional>

namespace {
// An integer of the store. A typed integer, or the decimal text the INI file gives back for one
// after a restart.
std::optional<int64_t> storedInteger(const QVariant& value)
{
    // The text "150" gives 150; text that is no whole number, a missing value or another type
    // gives nothing, and the caller picks the fallback.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::QString: {
        bool ok = false;
        const qlonglong number = value.toString().toLongLong(&ok);
        return ok ? std::optional<int64_t>(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}
}  // namespace

ZQCompressSettingModel::ZQCompressSettingModel(ZQCompressModelsType type)
{
    applyModelsType(type);
}

void ZQCompressSettingModel::applyModelsType(ZQCompressModelsType type)
{
    modelsType = type;
    // These three values are shared by the fixed presets. The custom branch may overwrite the font
    // and other-data fields from the store, but isCustom stays false, since it is not stored.
    isCustom = false;
    fontUnembed = false;
    otherDataOptions = 3;
    switch (type) {
    case ZQCompressModelsType::hight:
        // The least compression discards none of the user's data: comments, links and form fields
        // taken out would make it both lossy and smaller than the levels below it.
        ppi = 220, maxPpi = 150, imageQualityType = ZQCompressImageQualityType::hight, objectOptions = 4;
        userDataOptions = 0;
        break;
    case ZQCompressModelsType::medium:
        // 12 is 4 + 8, thumbnails and tags; the 16 below is the layers bit.
        ppi = 180, maxPpi = 150, imageQualityType = ZQCompressImageQualityType::medium, objectOptions = 12;
        userDataOptions = 16;
        break;
    case ZQCompressModelsType::low:
        // 15 is 1 + 2 + 4 + 8, so bookmarks (16) are kept. User data 14 is 2 + 4 + 8: information,
        // object data and attachments go, while comments and layers stay.
        ppi = 120, maxPpi = 96, imageQualityType = ZQCompressImageQualityType::low, objectOptions = 15;
        userDataOptions = 14;
        break;
    case ZQCompressModelsType::custom:
        // Tested before loading because loadCustomSettings returns silently when no map is stored,
        // which would skip the first-use values below.
        if (orlo::SettingsStore::standard().value(kCustomSettingsKey).typeId() == QMetaType::QVariantMap) {
            loadCustomSettings();
            break;
        }
        ppi = 220, maxPpi = 150, imageQualityType = ZQCompressImageQualityType::medium, objectOptions = 15;
        userDataOptions = 14;
        break;
    }
}

void ZQCompressSettingModel::saveCustomSettings() const
{
    // The 64-bit fields are cast to qlonglong so that QVariant holds a type storedInteger accepts.
    // The keys must match those in loadCustomSettings.
    orlo::SettingsStore::standard().setValue(kCustomSettingsKey,
                                             QVariantMap{{"modelsNewType", int(modelsType)},
                                                         {"ppi", qlonglong(ppi)},
                                                         {"maxPpi", qlonglong(maxPpi)},
                                                         {"fontUnembed", fontUnembed},
                                                         {"imageQualityType", int(imageQualityType)},
                                                         {"objectOptions", qlonglong(objectOptions)},
                                                         {"userDataOptions", qlonglong(userDataOptions)},
                                                         {"otherDataOptions", qlonglong(otherDataOptions)}});
}

void ZQCompressSettingModel::loadCustomSettings()
{
    const QVariant stored = orlo::SettingsStore::standard().value(kCustomSettingsKey);
    if (stored.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap map = stored.toMap();
    // A missing key yields an invalid variant, which storedInteger turns into the fallback.
    const auto integer = [&](const char* key, int64_t fallback) {
        return storedInteger(map.value(key)).value_or(fallback);
    };
    // The fallback -1 lies outside 0 to 3, so a missing level and an out-of-range one both become
    // custom on the next line.
    const int64_t type = integer("modelsNewType", -1);
    modelsType = type >= 0 && type <= 3 ? ZQCompressModelsType(type) : ZQCompressModelsType::custom;
    ppi = integer("ppi", 150);
    maxPpi = integer("maxPpi", 220);
    const QVariant unembed = map.value("fontUnembed");
    fontUnembed = unembed.typeId() == QMetaType::Bool ? unembed.toBool() : true;
    // There are two different fallbacks: a number outside 0 to 2 becomes medium, while a missing
    // or unreadable value becomes low.
    if (const std::optional<int64_t> quality = storedInteger(map.value("imageQualityType")))
        imageQualityType = *quality >= 0 && *quality <= 2 ? ZQCompressImageQualityType(*quality)
                                                          : ZQCompressImageQualityType::medium;
    else
        imageQualityType = ZQCompressImageQualityType::low;
    objectOptions = integer("objectOptions", 0);
    userDataOptions = integer("userDataOptions", 0);
    otherDataOptions = integer("otherDataOptions", 0);
}

ZQCompressModelsType ZQCompressSettingModel::savedModelsType()
{
    const QVariant stored = orlo::SettingsStore::standard().value(kLastModelsTypeKey);
    if (!stored.isValid())
        return ZQCompressModelsType::medium;
    // A stored value that is no integer gives hight, whereas an integer out of range, such as 7,
    // gives medium like an empty store.
    const std::optional<int64_t> value = storedInteger(stored);
    if (!value)
        return ZQCompressModelsType::hight;
    return *value >= 0 && *value <= 3 ? ZQCompressModelsType(*value) : ZQCompressModelsType::medium;
}

void ZQCompressSettingModel::saveModelsType(ZQCompressModelsType type)
{
    orlo::SettingsStore::standard().setValue(kLastModelsTypeKey, int(type));
}
