#include "AppDelegate.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifndef ORLO_MAIN_APP_IDENTIFIER
#define ORLO_MAIN_APP_IDENTIFIER "org.orlopdf.OrloPDF"
#endif
#ifndef ORLO_MAIN_APP_PROGRAM
#define ORLO_MAIN_APP_PROGRAM "OrloPDF"
#endif

namespace {

// Whether a local socket at the path takes a connection. The launcher links no network module:
// a plain Unix socket, connected and closed without a word, which asks nothing of the app. A
// connection to a Unix socket is taken at once or refused, so there is nothing to wait for.
bool socketAnswers(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.isEmpty() || size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

AppDelegate::AppDelegate()
    : AppDelegate(QStringLiteral(ORLO_MAIN_APP_IDENTIFIER), QStringLiteral(ORLO_MAIN_APP_PROGRAM))
{
}

AppDelegate::AppDelegate(QString mainAppIdentifier, QString mainAppProgram)
    : MAIN_APP_IDENTIFIER(std::move(mainAppIdentifier)), mainAppProgram(std::move(mainAppProgram))
{
}

QString AppDelegate::settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/OrloPDF/OrloPDFHelper.conf");
}

QStringList AppDelegate::singleInstanceNames() const
{
    // The main app names its socket after its key, the user, and a digest of the display and
    // the platform plugin it runs on. The launcher has no plugin of its own: it tries the one
    // the session asks for and the two a desktop session starts apps on.
    QStringList plugins;
    for (const QString& asked : qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'), Qt::SkipEmptyParts))
        plugins.append(asked.section(QLatin1Char(':'), 0, 0).trimmed());
    plugins << QStringLiteral("wayland") << QStringLiteral("xcb");
    plugins.removeDuplicates();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QStringList names;
    for (const QString& plugin : plugins) {
        const QByteArray session = qgetenv("WAYLAND_DISPLAY") + '|' + qgetenv("DISPLAY") + '|' + plugin.toUtf8();
        const QByteArray digest = QCryptographicHash::hash(session, QCryptographicHash::Sha256).toHex().left(12);
        const QString name = QStringLiteral("%1-%2-%3").arg(MAIN_APP_IDENTIFIER).arg(getuid()).arg(QString::fromLatin1(digest));
        names.append(runtime.isEmpty() ? name : QDir(runtime).filePath(name));
    }
    return names;
}

bool AppDelegate::mainAppIsRunning() const
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(MAIN_APP_IDENTIFIER).value())
        return true;
    for (const QString& name : singleInstanceNames())
        if (QFileInfo::exists(name) && socketAnswers(name))
            return true;
    return false;
}

AppDelegate::Outcome AppDelegate::applicationDidFinishLaunching()
{
    if (mainAppIsRunning()) {
        QCoreApplication::exit(0);
        return Outcome::AlreadyRunning;
    }
    const QString program = QStandardPaths::findExecutable(mainAppProgram);
    if (program.isEmpty())
        return Outcome::NotInstalled;
    QProcess process;
    process.setProgram(program);
    // No start-up token goes along, so the app does not ask for the focus.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    const bool started = process.startDetached();
    if (!started) {
        const QByteArray line = "wakeUp App Failure: " + process.errorString().toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
    }
    QCoreApplication::exit(0);
    return started ? Outcome::Started : Outcome::StartFailed;
}

void AppDelegate::sendMessageWithSender(QObject*)
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    const QVariant stored = settings.value(kLoginItemKey);
    const bool on = stored.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    settings.setValue(kLoginItemKey, !on);
    settings.sync();
}
