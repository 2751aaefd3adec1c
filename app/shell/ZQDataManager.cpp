#include "shell/ZQDataManager.h"

#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"
#include "shell/SKVersionNumber.h"
#include "shell/ZQLoginItemManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

// The version the running program reports: the application version it was started with.
QString runningAppVersion()
{
    return QCoreApplication::applicationVersion();
}

QString privateFolder(const QString& base)
{
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(ZQDataManager::appIdentifier());
}

// Worked out once, on first use, and kept for the life of the process.
const QString& appSupportFolderPath()
{
    static const QString path =
        privateFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return path;
}

const QString& tempFolderPath()
{
    // The user's runtime folder is private to the user, unlike the shared system temporary
    // folder, where a fixed name could be taken by someone else first. Without one, the
    // user's cache folder serves.
    static const QString path = [] {
        QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (base.isEmpty())
            base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        return privateFolder(base);
    }();
    return path;
}

const QString& documentsFolderPath()
{
    static const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return path;
}

// Failures are left to the first write into the folder.
void makePrivateFolder(const QString& path, bool withParents)
{
    if (path.isEmpty())
        return;
    if (withParents)
        QDir().mkpath(QFileInfo(path).path());
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && QFileInfo(path).isDir())
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

ZQDataManager& ZQDataManager::shared()
{
    static ZQDataManager* manager = new ZQDataManager(orlo::SettingsStore::standard(), ZQLoginItemManager::shared());
    return *manager;
}

ZQDataManager::ZQDataManager(orlo::SettingsStore& store, std::shared_ptr<ZQLoginItemManager> loginItems)
    : m_store(store), m_loginItems(std::move(loginItems))
{
}

void ZQDataManager::recordAppLaunch()
{
    m_store.setValue(launchAppCountKey, m_store.integerForKey(launchAppCountKey) + 1);
    m_store.setValue(launchAppCountForUpdateKey, m_store.integerForKey(launchAppCountForUpdateKey) + 1);

    const QString version = runningAppVersion();
    const QVariant recorded = m_store.value(launchLastVersionKey);
    if (recorded.isValid() && !recorded.isNull()) {
        // A downgrade is no update; the count since the version change restarts here.
        if (SKVersionNumber::compareVersionString(recorded.toString(), version) == SKVersionNumber::OrderedAscending) {
            m_appFirstLaunchForUpdate = true;
            m_store.setValue(launchAppCountForUpdateKey, 1);
        }
    } else {
        m_appFirstLaunch = true;
    }
    udSetValue(version, launchLastVersionKey, true);

    if (!m_store.boolForKey(loginItemSetAtLaunchKey)) {
        // Only once: the flag is set without waiting for the switch, whatever it answers.
        orlo::GlobalQueue::async([loginItems = m_loginItems] {
            if (loginItems && !loginItems->isEnabled())
                loginItems->setEnabled(true);
        });
        m_store.setValue(loginItemSetAtLaunchKey, true);
    }
}

void ZQDataManager::udSetValue(const QVariant& value, const QString& key, bool synchronize)
{
    m_store.setValue(key, value);
    if (synchronize)
        m_store.synchronize();
}

QUrl ZQDataManager::appSupportFolderURL(bool create)
{
    const QString& path = appSupportFolderPath();
    // The user's data folder may not exist yet on a fresh account.
    if (create)
        makePrivateFolder(path, true);
    return QUrl::fromLocalFile(path);
}

QUrl ZQDataManager::tempFolderURL(bool create)
{
    const QString& path = tempFolderPath();
    if (create)
        makePrivateFolder(path, false);
    return QUrl::fromLocalFile(path);
}

QUrl ZQDataManager::documentsFolderURL()
{
    return QUrl::fromLocalFile(documentsFolderPath());
}

QString ZQDataManager::appIdentifier()
{
    const QString desktopName = QGuiApplication::desktopFileName();
    return desktopName.isEmpty() ? QStringLiteral(ORLO_FALLBACK_APP_IDENTIFIER) : desktopName;
}
