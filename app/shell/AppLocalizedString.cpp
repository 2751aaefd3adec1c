#include "shell/AppLocalizedString.h"

#include "shell/ZQOCLanguage.h"

namespace {
// The folder of the chosen language, or the system's when the choice follows the system or the
// app has no folder for it.
std::optional<QString> chosenFolder()
{
    const std::optional<QString> folder = ZQOCLanguage::folderForNumber(ZQOCLanguage::languageNumber());
    return folder && ZQOCLanguage::hasFolder(*folder) ? folder : ZQOCLanguage::systemFolder();
}
}  // namespace

QString appLocalizedString(const QString& key, const QString&)
{
    return ZQOCLanguage::lookup(chosenFolder(), key);
}

QString appLocalizedString(const QString& key, const std::optional<QString>& tableName, const QString&)
{
    return ZQOCLanguage::lookup(chosenFolder(), key, tableName.value_or(QString()));
}
