#include "shell/ZQAppStandIns.h"

#include "platform/SettingsStore.h"

#include <QDir>

namespace {
const QString kRecentFoldersKey = QStringLiteral("ZQHistoryRecentFolders");
constexpr int kRecentFolderLimit = 20;
}  // namespace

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
