/*
 * Subscribes to the desktop portal's reports of changed settings on the session bus, for as long
 * as the object lives, and runs the given callback when the light or dark preference is the one
 * that changed.
 */
#include "launch/ZQAppearanceWatcher.h"

#include <QDBusConnection>

ZQAppearanceWatcher::ZQAppearanceWatcher(std::function<void()> changed, QObject* parent)
    : QObject(parent), m_changed(std::move(changed))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        m_listening = bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                                  SLOT(settingChanged(QString, QString, QDBusVariant)));
}

ZQAppearanceWatcher::~ZQAppearanceWatcher()
{
    // m_listening is true only when the bus accepted the subscription, so without a bus there is
    // none to take back.
    if (m_listening)
        QDBusConnection::sessionBus().disconnect(kPortalService, kPortalPath, kSettingsInterface,
                                                 QStringLiteral("SettingChanged"), this,
                                                 SLOT(settingChanged(QString, QString, QDBusVariant)));
}

void ZQAppearanceWatcher::settingChanged(const QString& group, const QString& key, const QDBusVariant&)
{
    // The new value is read again where the look is decided, the app's own choice first.
    if (group == kAppearanceGroup && key == kColorSchemeKey && m_changed)
        m_changed();
}
