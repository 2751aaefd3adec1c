#include "shell/AppLocalizedString.h"

#include "shell/ZQOCLanguage.h"

QString appLocalizedString(const QString& key, const QString&)
{
    const std::optional<QString> folder = ZQOCLanguage::folderForNumber(ZQOCLanguage::languageNumber());
    return ZQOCLanguage::lookup(folder ? folder : ZQOCLanguage::systemFolder(), key);
}
