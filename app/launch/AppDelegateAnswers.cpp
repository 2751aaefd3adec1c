// What the app answers from outside: URLs of its own scheme, the desktop switching between light
// and dark, and the update check the user asks for.

#include "launch/AppDelegate.h"

#include "browser/ZQBrowserWindowController.h"
#include "launch/ZQAppearanceWatcher.h"
#include "launch/ZQLaunchArguments.h"
#include "launch/ZQUpdateChecker.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQTools.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

void AppDelegate::handleGetURLEvent(const QString& urlString)
{
    if (urlString.isEmpty() || !QUrl(urlString, QUrl::StrictMode).isValid())
        return;
    // The app is running already; with no window open it shows one, as a launch would.
    if (!mainBrowserWindowController())
        createMainBrowserWindow();
    QTimer::singleShot(300, qApp, [urlString] { handleSignInRedirect(urlString); });
}

void AppDelegate::themeChanged()
{
    // The app's own choice when it made one, else the desktop's.
    ComponentLibrary::shared()->isDarkMode = ComponentAppearance::isDark();
    orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
}

void AppDelegate::watchAppearance()
{
    // Nothing is drawn yet at launch: the library only takes the look (the one chosen in the
    // settings, else the desktop's), without the notification.
    SettingsManager::applyAppearance(SettingsManager::sharedInstance().appearance);
    if (!m_appearanceWatcher)
        m_appearanceWatcher = std::make_unique<ZQAppearanceWatcher>([this] { themeChanged(); });
}

QUrl AppDelegate::storePageURL()
{
    const QString stored = orlo::SettingsStore::standard().stringForKey(kStorePageKey);
    const QUrl url(stored.isEmpty() ? kDefaultStorePage : stored, QUrl::StrictMode);
    // Only a web page of the store; a setting of any other kind opens nothing.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() ? url : QUrl();
}

void AppDelegate::openStorePage()
{
    const QUrl page = storePageURL();
    if (!page.isEmpty())
        ZQTools::openURLWithUrl(page);
}

void AppDelegate::upgradeAPP(const QUrl& downloadPage)
{
    const bool webPage = downloadPage.isValid()
                         && (downloadPage.scheme() == QLatin1String("https") || downloadPage.scheme() == QLatin1String("http"));
    if (webPage)
        ZQTools::openURLWithUrl(downloadPage);
    else
        openStorePage();
}

void AppDelegate::checkForUpdates()
{
    if (!m_updateChecker)
        m_updateChecker = std::make_unique<ZQUpdateChecker>();
    const QString running = QCoreApplication::applicationVersion();
    const QUrl feed(ZQUpdateChecker::updateFeedURLString(ZQUpdateChecker::isArm64()));
    // A second click while a check runs waits for the first one's answer.
    m_updateChecker->checkForUpdates(feed, running, [running](const ZQUpdateChecker::Result& result) {
        orlo::AlertRequest alert;
        alert.style = orlo::AlertRequest::Style::Informational;
        const QString name = QCoreApplication::applicationName();
        switch (result.outcome) {
        case ZQUpdateChecker::Outcome::UpdateAvailable: {
            const QString version = result.item.shortVersion.isEmpty() ? result.item.version : result.item.shortVersion;
            alert.message = appLocalizedString(QStringLiteral("A new version of %1 is available!")).arg(name);
            alert.informativeText =
                appLocalizedString(QStringLiteral("%1 %2 is now available—you have %3. Would you like to download it now?"))
                    .arg(name, version, running);
            alert.buttons = {appLocalizedString(QStringLiteral("Download")), appLocalizedString(QStringLiteral("Later"))};
            alert.cancelButton = 1;
            const QUrl page = result.item.downloadPage;
            orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [page](int button) {
                if (button == 0)
                    upgradeAPP(page);
            });
            return;
        }
        case ZQUpdateChecker::Outcome::UpToDate:
            alert.message = appLocalizedString(QStringLiteral("You're up-to-date!"));
            alert.informativeText =
                appLocalizedString(QStringLiteral("%1 %2 is currently the newest version available.")).arg(name, running);
            break;
        case ZQUpdateChecker::Outcome::Failed:
            alert.style = orlo::AlertRequest::Style::Warning;
            alert.message = appLocalizedString(QStringLiteral("Update Error!"));
            alert.informativeText =
                result.unreachable
                    ? appLocalizedString(QStringLiteral("The update server could not be reached. Check your internet "
                                                        "connection and try again."))
                    : appLocalizedString(
                          QStringLiteral("An error occurred in retrieving update information. Please try again later."));
            break;
        }
        alert.buttons = {appLocalizedString(QStringLiteral("OK"))};
        orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [](int) {});
    });
}
