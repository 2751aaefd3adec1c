#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

class ZQLoginItemManager;

namespace orlo {
class SettingsStore;
}

// The small facts about launches (how often the app started, whether this is the first launch
// or the first of a newer version), the app's folders and the one-setting write. Main thread.
class ZQDataManager {
public:
    // Over the standard settings store and the shared login item.
    static ZQDataManager& shared();

    ZQDataManager(orlo::SettingsStore& store, std::shared_ptr<ZQLoginItemManager> loginItems);

    // Once per launch: counts the launch, compares the recorded version with the running one,
    // records the running one, and switches the login item on at the first launch that finds
    // that not done yet.
    void recordAppLaunch();

    bool appFirstLaunch() const { return m_appFirstLaunch; }
    bool appFirstLaunchForUpdate() const { return m_appFirstLaunchForUpdate; }

    bool isTabbingWin() const { return m_isTabbingWin; }
    void setIsTabbingWin(bool open) { m_isTabbingWin = open; }
    bool toolbarConfigDataUpdated() const { return m_toolbarConfigDataUpdated; }
    void setToolbarConfigDataUpdated(bool updated) { m_toolbarConfigDataUpdated = updated; }

    // An invalid value removes the key.
    void udSetValue(const QVariant& value, const QString& key, bool synchronize);

    // The app's data folder: the user's data folder followed by the app's identifier.
    static QUrl appSupportFolderURL(bool create);
    // The app's temporary folder, private to the user (mode 0700).
    static QUrl tempFolderURL(bool create);
    static QUrl documentsFolderURL();
    // The desktop identifier of the running program, else the family's fixed one.
    static QString appIdentifier();

    static inline const QString launchAppCountKey = QStringLiteral("kFirstOpenAppCount");
    static inline const QString launchAppCountForUpdateKey = QStringLiteral("kLaunchAppCountForUpdate");
    static inline const QString launchLastVersionKey = QStringLiteral("kLaunchLastVersion");
    static inline const QString loginItemSetAtLaunchKey = QStringLiteral("ZQLoginItemHavSettingForAppLaunch");

private:
    orlo::SettingsStore& m_store;
    std::shared_ptr<ZQLoginItemManager> m_loginItems;
    bool m_isTabbingWin = false;
    bool m_toolbarConfigDataUpdated = false;
    bool m_appFirstLaunch = false;
    bool m_appFirstLaunchForUpdate = false;
};
