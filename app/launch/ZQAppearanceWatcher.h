#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QString>

#include <functional>

// Hears the desktop switch between light and dark: the desktop portal's "color-scheme" setting
// changing on the session bus (this Qt has no colour-scheme signal of its own). Main thread.
class ZQAppearanceWatcher : public QObject {
    Q_OBJECT
public:
    static inline const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
    static inline const QString kAppearanceGroup = QStringLiteral("org.freedesktop.appearance");
    static inline const QString kColorSchemeKey = QStringLiteral("color-scheme");

    explicit ZQAppearanceWatcher(std::function<void()> changed, QObject* parent = nullptr);
    ~ZQAppearanceWatcher() override;

    // False without a session bus: nothing is heard then.
    bool isListening() const { return m_listening; }

public slots:
    // The portal's report of a changed setting; only the colour scheme counts.
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    std::function<void()> m_changed;
    bool m_listening = false;
};
