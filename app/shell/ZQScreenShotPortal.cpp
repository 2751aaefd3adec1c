/*
 * Takes one screenshot through the desktop portal on the session bus. capture() creates the
 * object, subscribes it to the answer's path and then sends the call, and response() turns the
 * answer into an image. A lost bus, a refused call and an answer without a readable picture all
 * end in finish(), which hands over the result once and schedules the object's deletion. Until
 * then nothing else owns the object.
 */
#include "shell/ZQScreenShotPortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QUrl>
#include <QUuid>

#include <utility>

namespace {
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
}  // namespace

bool ZQScreenShotPortal::isNeeded()
{
    // A prefix match, as Qt also has platform plugins with longer names such as wayland-egl.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void ZQScreenShotPortal::capture(Completion completion)
{
    auto* portal = new ZQScreenShotPortal(std::move(completion));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Here the completion runs before capture() has returned.
        portal->finish(std::nullopt);
        return;
    }
    // The request's path is known before the call, so its answer cannot come before we listen.
    const QString token = QStringLiteral("orlo") + QUuid::createUuid().toString(QUuid::Id128);
    // The portal builds the path from the caller's unique bus name: ":1.42" becomes "1_42".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString request = kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    bus.connect(kPortalService, request, kRequestInterface, QStringLiteral("Response"), portal, SLOT(response(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, QStringLiteral("org.freedesktop.portal.Screenshot"),
                                                       QStringLiteral("Screenshot"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("interactive"), true}};
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), portal);
    connect(watcher, &QDBusPendingCallWatcher::finished, portal, [portal, watcher] {
        watcher->deleteLater();
        // A successful reply only means the request was accepted; the picture comes later through
        // response().
        if (QDBusPendingReply<QDBusObjectPath>(*watcher).isError())
            portal->finish(std::nullopt);
    });
}

void ZQScreenShotPortal::response(uint code, const QVariantMap& results)
{
    // 0 is a picture taken; 1 cancelled, 2 failed.
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (code != 0 || !uri.isLocalFile()) {
        finish(std::nullopt);
        return;
    }
    const QImage image(uri.toLocalFile());
    finish(image.isNull() ? std::nullopt : std::optional<QImage>(image));
}

void ZQScreenShotPortal::finish(const std::optional<QImage>& image)
{
    // Emptied before the call, so a second finish() finds nothing to tell.
    if (Completion completion = std::exchange(m_completion, nullptr))
        completion(image);
    deleteLater();
}
