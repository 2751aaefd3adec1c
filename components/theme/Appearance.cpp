/*
 * Decides whether the interface is dark by asking up to three sources in turn: the choice stored
 * in g_applicationAppearance, the desktop portal over D-Bus, and the palette's window colour. A
 * later source is reached only when the earlier one has no answer. The desktop's answer is not
 * kept, so without a stored choice each isDark call asks again and can block for up to 300 ms.
 */
#include "Appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace {
std::optional<bool> g_applicationAppearance;

std::optional<bool> portalPrefersDark()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
        "org.freedesktop.portal.Settings", "Read");
    call << QString("org.freedesktop.appearance") << QString("color-scheme");
    // Nothing on the launch road may wait long for a desktop service.
    QDBusMessage reply = bus.call(call, QDBus::Block, 300);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QVariant value = reply.arguments().first();
    // The portal wraps the value in one or two variants.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    uint scheme = value.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    // A reply of 0 is still an answer: it gives false rather than none, so the palette is not
    // consulted.
    return scheme == 1;  // 1 prefers dark, 2 prefers light, 0 no preference
}
}  // namespace

namespace ComponentAppearance {

void setApplicationAppearance(std::optional<bool> dark) { g_applicationAppearance = dark; }

std::optional<bool> applicationAppearance() { return g_applicationAppearance; }

bool isDark()
{
    if (g_applicationAppearance)
        return *g_applicationAppearance;
    return desktopPrefersDark();
}

bool desktopPrefersDark()
{
    // This tests whether the portal answered, not what it said.
    if (std::optional<bool> portal = portalPrefersDark())
        return *portal;
    if (!qGuiApp)
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

}  // namespace ComponentAppearance
