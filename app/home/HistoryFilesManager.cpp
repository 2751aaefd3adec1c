/*
 * Keeps the recent-files list and the two display choices of the home screen. The single instance
 * loads itself on first use; after that reloadFiles rebuilds the list from the document layer, and
 * the store methods change a choice in memory and in the settings together.
 */
#include "home/HistoryFilesManager.h"

#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "preferences/UserDefaults.h"
#include "preferences/ZQPreferenceManager.h"

#include <QFileInfo>

namespace {

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}


}  // namespace

HistoryFilesManager& HistoryFilesManager::manager()
{
    static HistoryFilesManager shared;
    return shared;
}

void HistoryFilesManager::load()
{
    showMode = HistoryFileShowMode::Thumbnail;
    homeSourceType = HistorySourceType::file;
    selectFiles.clear();
    reloadFiles();
    // The marker tells a first run from a later one: without it the mode stays Thumbnail whatever
    // the mode key holds, and the marker is written for the next load.
    if (store().value(kShowModeSetKey).isValid()) {
        showMode = userDefaultsInt(kShowModeKey) == 1 ? HistoryFileShowMode::List : HistoryFileShowMode::Thumbnail;
    } else {
        store().setValue(kShowModeSetKey, QStringLiteral("show"));
        store().synchronize();
    }
    homeSourceType = userDefaultsInt(kSourceTypeKey) == 1 ? HistorySourceType::folder : HistorySourceType::file;
}

void HistoryFilesManager::reloadFiles()
{
    files.clear();
    for (const QString& url : orlo::DocumentController::shared().recentDocumentURLs())
        if (QFileInfo::exists(url))
            files.append(url);
    // The cap comes after the existence test, so vanished files use up no places: of 12 recent
    // files with 3 gone and a count of 5, the first 5 of the remaining 9 stay. A negative setting
    // gives an empty list.
    const int count = std::max(0, SettingsManager::sharedInstance().fileListCount);
    if (files.size() > count)
        files = files.first(count);
}

void HistoryFilesManager::removeFiles(const QStringList& urls)
{
    for (const QString& url : urls) {
        ZQPreferenceManager::shared().removePageScale(url);
        ZQPreferenceManager::shared().removePageNumber(url);
    }
    // Each file leaves the list where it stands, so the others keep their order and the list is
    // never empty in between.
    orlo::DocumentController& controller = orlo::DocumentController::shared();
    for (const QString& url : urls)
        controller.removeRecentDocumentURL(url);
    selectFiles.clear();
    reloadFiles();
}

void HistoryFilesManager::storeShowMode(HistoryFileShowMode mode)
{
    showMode = mode;
    store().setValue(kShowModeKey, int(mode));
    store().synchronize();
}

void HistoryFilesManager::storeSourceType(HistorySourceType type)
{
    homeSourceType = type;
    store().setValue(kSourceTypeKey, int(type));
    store().synchronize();
}
