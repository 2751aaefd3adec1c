#include "shell/ZQAppStandIns.h"

#include "platform/SettingsStore.h"
#include "shell/ZQOCLanguage.h"

#include <QDir>

namespace {
const QString kRecentFoldersKey = QStringLiteral("ZQHistoryRecentFolders");
constexpr int kRecentFolderLimit = 20;
}  // namespace

QString appLocalizedString(const QString& key, const QString&)
{
    // The same tables as the older screens' lookup; a number outside 0 to 14 follows the system.
    const std::optional<QString> folder = ZQOCLanguage::folderForNumber(ZQOCLanguage::languageNumber());
    return ZQOCLanguage::lookup(folder ? folder : ZQOCLanguage::systemFolder(), key);
}

bool SettingsManager::embedFonts()
{
    const orlo::SettingsStore& store = orlo::SettingsStore::standard();
    const QVariant value = store.value(QStringLiteral("settingsEmbedFontsKey"));
    return value.isValid() ? value.toBool() : true;
}

int SettingsManager::fileListCount()
{
    const QVariant value = orlo::SettingsStore::standard().value(QStringLiteral("settingsFileListCountKey"));
    bool ok = false;
    const int count = value.toInt(&ok);
    return ok && count >= 0 ? count : 10;
}

namespace {
// The settings file keeps numbers as text, so a number read back is text that parses.
int storedInteger(const QString& key, int last, int fallback)
{
    const QVariant value = orlo::SettingsStore::standard().value(key);
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok && 0 <= n && n <= last ? int(n) : fallback;
}
}  // namespace

int SettingsManager::layoutType()
{
    return storedInteger(QStringLiteral("settingsPageLayoutTypeKey"), 5, 1);
}

int SettingsManager::zoomType()
{
    return storedInteger(QStringLiteral("settingsZoomTypeKey"), 11, 1);
}

int SettingsManager::leftPanelType()
{
    return storedInteger(QStringLiteral("settingsLeftSidePanelKey"), 3, 0);
}

int SettingsManager::defaultOpen()
{
    return storedInteger(QStringLiteral("settingsDefaultOpenTypeKey"), 3, 0);
}

ZQEventManager& ZQEventManager::shared()
{
    static ZQEventManager manager;
    return manager;
}

void ZQEventManager::trackEventWithEventName(const QString& name, const QString& item, const QString& action, int type)
{
    if (name.isEmpty())
        return;
    m_events.append({name, item, action, type});
}

HistoryFolderManager& HistoryFolderManager::shared()
{
    static HistoryFolderManager manager;
    return manager;
}

void HistoryFolderManager::addRecentFolder(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString folder = QDir::cleanPath(path);
    QStringList folders = recentFolders();
    folders.removeAll(folder);
    folders.prepend(folder);
    while (folders.size() > kRecentFolderLimit)
        folders.removeLast();
    orlo::SettingsStore::standard().setValue(kRecentFoldersKey, folders);
}

QStringList HistoryFolderManager::recentFolders() const
{
    return orlo::SettingsStore::standard().value(kRecentFoldersKey).toStringList();
}
