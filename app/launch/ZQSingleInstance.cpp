#include "launch/ZQSingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <unistd.h>

ZQSingleInstance::ZQSingleInstance(const QString& key, QObject* parent) : QObject(parent)
{
    // The display is part of the name so that each X session has its own app.
    const QByteArray session = qgetenv("WAYLAND_DISPLAY") + '|' + qgetenv("DISPLAY");
    const QByteArray digest = QCryptographicHash::hash(session, QCryptographicHash::Sha256).toHex().left(12);
    m_serverName = QStringLiteral("%1-%2-%3").arg(key).arg(getuid()).arg(QString::fromLatin1(digest));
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
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // An empty message still brings the running app forward.
    const QByteArray message = encode(paths) + '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

bool ZQSingleInstance::listen(std::function<void(const QStringList&)> openFiles)
{
    m_openFiles = std::move(openFiles);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        // A socket left by an instance that died: nobody answers on it any more.
        QLocalServer::removeServer(m_serverName);
        if (!m_server->listen(m_serverName))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
                *buffer += socket->readAll();
                if (buffer->size() > kMaxMessageSize)
                    socket->abort();
            });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                socket->deleteLater();
                if (buffer->size() > kMaxMessageSize || !m_openFiles)
                    return;
                m_openFiles(decode(*buffer));
            });
        }
    });
    return true;
}
