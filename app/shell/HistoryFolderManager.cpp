/*
 * Keeps a short list of folder paths in memory and mirrors it to the settings store. The first
 * call of manager() runs loadFolders(), which fills the list; addFolder(), removeFolders() and
 * removeAllFolders() edit it in place and finish in changed(), which posts the notification and
 * writes the whole list back. `folders` is public, so an edit made on it directly is neither
 * announced nor stored until changed() next runs.
 */
#include "shell/HistoryFolderManager.h"

#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"

#include <QVariantList>

HistoryFolderManager& HistoryFolderManager::manager()
{
    static HistoryFolderManager shared;
    return shared;
}

void HistoryFolderManager::loadFolders()
{
    folders.clear();
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // Earlier builds kept the folders, newest first, under another key: they move over once.
    if (!store.contains(kSavedKey) && store.contains(kEarlierKey)) {
        const QStringList earlier = store.value(kEarlierKey).toStringList();
        for (const QString& path : earlier)
            if (!path.isEmpty() && folders.size() < maxCount && !folders.contains(HistoryFolder(path)))
                folders.append(HistoryFolder(path));
        // The list is written under the new key before the earlier one is removed, so an
        // interruption between the two steps does not lose it.
        changed();
        store.remove(kEarlierKey);
        store.synchronize();
        return;
    }
    const QVariant stored = store.value(kSavedKey);
    for (const QVariant& element : stored.toList()) {
        // Only paths are ever stored; anything else is no folder.
        if (element.typeId() != QMetaType::QString || element.toString().isEmpty())
            continue;
        folders.append(HistoryFolder(element.toString()));
        if (folders.size() >= maxCount)
            break;
    }
}

std::optional<HistoryFolder> HistoryFolderManager::addFolder(const std::optional<QString>& url)
{
    if (!url)
        return std::nullopt;
    const HistoryFolder entry(*url);
    // Taking the entry out first turns a repeated add into a move: with A, B, C held, adding C
    // gives C, A, B.
    folders.removeOne(entry);
    folders.prepend(entry);
    while (folders.size() > maxCount)
        folders.removeLast();
    changed();
    return entry;
}

void HistoryFolderManager::removeFolders(const std::optional<QStringList>& urls)
{
    if (!urls)
        return;
    for (const QString& url : *urls)
        folders.removeOne(HistoryFolder(url));
    changed();
}

void HistoryFolderManager::removeAllFolders()
{
    folders.clear();
    changed();
}

void HistoryFolderManager::changed()
{
    orlo::NotificationCenter::defaultCenter().post(HistoryFoldersUpdateNotificationName);
    QVariantList paths;
    for (const HistoryFolder& folder : folders)
        if (folder.fileUrl)
            paths.append(*folder.fileUrl);
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(kSavedKey, paths);
    store.synchronize();
}
