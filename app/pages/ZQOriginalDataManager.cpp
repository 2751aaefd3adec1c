/*
 * Runs a step once per settings store: the constructor returns if the flag is present, otherwise
 * calls loadArchivedObjects, which prepares the folder and the plist and reports on standard
 * output, and then stores the flag.
 */
#include "pages/ZQOriginalDataManager.h"

#include "tools/marks/ZQHeaderFooterManager.h"
#include "tools/marks/ZQMarkTemplateFile.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"

#include <QDir>
#include <QTextStream>

ZQOriginalDataManager::ZQOriginalDataManager()
{
    const QString key = QString::fromLatin1(kConvertedKey);
    if (userDefaultsString(key))
        return;
    // Every record would go to the Bates or the header-footer store; there are none to add.
    loadArchivedObjects();
    // The flag is stored only after the load has returned, so a run cut short before this point is
    // tried again by the next construction.
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    settings.setValue(key, QStringLiteral("YES"));
    settings.synchronize();
}

QVariantList ZQOriginalDataManager::loadArchivedObjects()
{
    const QString folder = ZQHeaderFooterManager::manager().kHeaderFooterFolderPath();
    if (folder.isEmpty())
        return {};
    ZQMarkTemplateFile::makeFolder(folder, false);
    const QString path = QDir(folder).filePath(QStringLiteral("headerFooter.plist"));
    ZQMarkTemplateFile::touch(path);
    QTextStream out(stdout);
    out << "Header File Address =" << path << Qt::endl;
    out << "Failed to unarchive header footer object" << Qt::endl;
    return {};
}
