/*
 * Reads two preferences straight from the settings store and turns whatever is stored there into a
 * usable value, falling back to a default when it cannot.
 */
#include "shell/ZQStoredSettings.h"

#include "platform/SettingsStore.h"

#include <limits>

namespace ZQStoredSettings {

bool embedFonts()
{
    // The store's file gives a Boolean back as its text.
    const QVariant value = orlo::SettingsStore::standard().value(QStringLiteral("settingsEmbedFontsKey"));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

int fileListCount()
{
    const QVariant value = orlo::SettingsStore::standard().value(QStringLiteral("settingsFileListCountKey"));
    bool ok = false;
    const qlonglong count = value.toString().trimmed().toLongLong(&ok);
    // The range check comes before the narrowing to int: "25" gives 25 and "0" gives 0, while
    // "-1", "abc" or 3000000000 give 10.
    return ok && count >= 0 && count <= std::numeric_limits<int>::max() ? int(count) : 10;
}

}  // namespace ZQStoredSettings
