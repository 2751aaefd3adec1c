// Screenshots through the desktop portal, as under Wayland, against a portal of the test's own
// on a private session bus: the picture it answers with, and a cancelled dialog.
#include "shell/ZQScreenShotPortal.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/FixtureFolder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Answers each Screenshot call on its request object: with the picture's address, or cancelled.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    // File whose address goes out in the answer. It is read when the answer is sent, not when the
    // call comes in.
    QString picture;
    bool cancel = false;
    // Kept so that the test can check what the client asked for.
    QVariantMap lastOptions;

public slots:
    // Qt fills in the trailing message parameter itself; on the bus the method has just the string
    // and the options.
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options, const QDBusMessage& call)
    {
        lastOptions = options;
        // The request path carries the caller's unique name without its colon and with dots as
        // underscores: ":1.42" becomes "1_42". With the caller's own token after it, the client
        // can know the path in advance.
        QString sender = call.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/')
                                + options.value(QStringLiteral("handle_token")).toString();
        // Queued so that the call returns its request path before the Response signal goes out.
        QMetaObject::invokeMethod(this, [this, request] {
            QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                               QStringLiteral("Response"));
            // Code 0 is success and 1 a cancel by the user. The address is sent in both cases, so
            // the client has to go by the code.
            response << uint(cancel ? 1 : 0)
                     << QVariantMap{{QStringLiteral("uri"), QUrl::fromLocalFile(picture).toString()}};
            QDBusConnection::sessionBus().send(response);
        }, Qt::QueuedConnection);
        return QDBusObjectPath(request);
    }
};

TEST(ScreenShotPortal, ThePortalsPictureOrNothing)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "runs on a private session bus";
    // The portal lives in the test's own thread, so its queued answer leaves only while serveUntil
    // runs the event loop.
    FakePortal portal;
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal, QDBusConnection::ExportAllSlots));
    const orlo::test::FixtureFolder folder;
    QImage shot(64, 48, QImage::Format_RGB32);
    shot.fill(Qt::darkCyan);
    portal.picture = QString::fromStdString(folder.file("shot.png").string());
    ASSERT_TRUE(shot.save(portal.picture));

    // The outer optional tells whether the callback ran, the inner one whether it brought a
    // picture.
    std::optional<std::optional<QImage>> answer;
    ZQScreenShotPortal::capture([&](const std::optional<QImage>& image) { answer = image; });
    ASSERT_TRUE(orlotest::serveUntil([&] { return answer.has_value(); }, 5000));
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->size(), QSize(64, 48));
    EXPECT_EQ(QColor((*answer)->pixel(10, 10)), QColor(Qt::darkCyan));
    EXPECT_TRUE(portal.lastOptions.value(QStringLiteral("interactive")).toBool());

    portal.cancel = true;
    // Without the reset the next wait would end at once on the first answer.
    answer.reset();
    ZQScreenShotPortal::capture([&](const std::optional<QImage>& image) { answer = image; });
    ASSERT_TRUE(orlotest::serveUntil([&] { return answer.has_value(); }, 5000));
    EXPECT_FALSE(answer->has_value());
}

}  // namespace

#include "ScreenShotPortalTest.moc"
