#include "launch/ZQSingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QGuiApplication>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

#include <unistd.h>

ZQSingleInstance::ZQSingleInstance(const QString& key, QObject* parent) : QObject(parent)
{
    // The display and the platform plugin are part of the name, so that each session (and an
    // app on another plugin) has its own app.
    const QByteArray session = qgetenv("WAYLAND_DISPLAY") + '|' + qgetenv("DISPLAY") + '|' +
                               QGuiApplication::platformName().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(session, QCryptographicHash::Sha256).toHex().left(12);
    const QString name = QStringLiteral("%1-%2-%3").arg(key).arg(getuid()).arg(QString::fromLatin1(digest));
    // The socket lives in the user's runtime folder (mode 0700), not in a folder all users share.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    m_serverName = runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

ZQSingleInstance::~ZQSingleInstance() = default;

QByteArray ZQSingleInstance::encode(const QStringList& paths)
{
    QByteArray message;
    for (const QString& path : paths) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (absolute.contains(QLatin1Char('\n')))
            continue;
        message += absolute.toUtf8() + '\n';
    }
    return message;
}

QStringList ZQSingleInstance::decode(const QByteArray& message)
{
    QStringList paths;
    if (message.size() > kMaxMessageSize)
        return paths;
    for (const QByteArray& line : message.split('\n')) {
        if (line.isEmpty())
            continue;
        const QString path = QString::fromUtf8(line);
        // Only absolute paths of existing files; the opening checks the contents.
        if (!QDir::isAbsolutePath(path) || path.contains(QChar(0)))
            continue;
        const QFileInfo info(path);
        if (info.isFile())
            paths.append(info.absoluteFilePath());
    }
    return paths;
}

bool ZQSingleInstance::forwardToRunningInstance(const QStringList& paths, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    const auto left = [&] { return std::max<qint64>(0, timeoutMs - timer.elapsed()); };
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(int(left())))
        return false;
    // An empty message still brings the running app forward; an empty line ends it.
    const QByteArray message = encode(paths) + '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(int(left())))
        return false;
    // Only the running app's word that it took the files ends this start: a copy that cannot
    // show them (its display gone, stopped) does not answer in time, and this one starts as the
    // app itself.
    QByteArray answer;
    while (!answer.contains('\n') && left() > 0) {
        if (!socket.waitForReadyRead(int(left())))
            break;
        answer += socket.readAll();
    }
    socket.abort();
    return answer.startsWith(kAcknowledgement);
}

bool ZQSingleInstance::listen(std::function<void(const QStringList&)> openFiles)
{
    m_openFiles = std::move(openFiles);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        // A socket left by an instance that died, or held by one that no longer answers: this
        // start is the app now.
        QLocalServer::removeServer(m_serverName);
        if (!m_server->listen(m_serverName))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            auto delivered = std::make_shared<bool>(false);
            const auto deliver = [this, socket, buffer, delivered] {
                if (*delivered || buffer->size() > kMaxMessageSize)
                    return;
                *delivered = true;
                if (m_openFiles)
                    m_openFiles(decode(*buffer));
            };
            connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, deliver] {
                *buffer += socket->readAll();
                if (buffer->size() > kMaxMessageSize) {
                    socket->abort();
                    return;
                }
                // The message ends with an empty line: the files are taken, then acknowledged.
                if (*buffer == "\n" || buffer->endsWith("\n\n")) {
                    deliver();
                    socket->write(kAcknowledgement);
                    socket->flush();
                    socket->disconnectFromServer();
                }
            });
            connect(socket, &QLocalSocket::disconnected, this, [socket, buffer, deliver] {
                *buffer += socket->readAll();
                socket->deleteLater();
                // A sender that ended without the empty line still hands over what it sent.
                deliver();
            });
        }
    });
    return true;
}
