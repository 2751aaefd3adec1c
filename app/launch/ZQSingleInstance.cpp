#include "launch/ZQSingleInstance.h"

#include "launch/ZQLaunchArguments.h"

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

bool ZQSingleInstance::isSchemeURL(const QString& text)
{
    if (text.size() > kMaxURLLength || !text.startsWith(ZQLaunchArguments::kURLScheme + QLatin1Char(':'), Qt::CaseInsensitive))
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

QByteArray ZQSingleInstance::encode(const QStringList& paths, const QStringList& schemeURLs)
{
    QByteArray message;
    for (const QString& path : paths) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (absolute.contains(QLatin1Char('\n')))
            continue;
        message += absolute.toUtf8() + '\n';
    }
    for (const QString& url : schemeURLs)
        if (isSchemeURL(url))
            message += url.toUtf8() + '\n';
    return message;
}

ZQSingleInstance::Message ZQSingleInstance::decodeMessage(const QByteArray& message)
{
    Message decoded;
    if (message.size() > kMaxMessageSize)
        return decoded;
    for (const QByteArray& line : message.split('\n')) {
        if (line.isEmpty())
            continue;
        const QString text = QString::fromUtf8(line);
        if (isSchemeURL(text)) {
            decoded.schemeURLs.append(text);
            continue;
        }
        // Only absolute paths of existing files; the opening checks the contents.
        if (!QDir::isAbsolutePath(text) || text.contains(QChar(0)))
            continue;
        const QFileInfo info(text);
        if (info.isFile())
            decoded.paths.append(info.absoluteFilePath());
    }
    return decoded;
}

bool ZQSingleInstance::forwardToRunningInstance(const QStringList& paths, int timeoutMs, const QStringList& schemeURLs)
{
    QElapsedTimer timer;
    timer.start();
    const auto left = [&] { return std::max<qint64>(0, timeoutMs - timer.elapsed()); };
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(int(left())))
        return false;
    // An empty message still brings the running app forward; an empty line ends it.
    const QByteArray message = encode(paths, schemeURLs) + '\n';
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

bool ZQSingleInstance::listen(std::function<void(const QStringList&)> openFiles,
                              std::function<void(const QString&)> openSchemeURL)
{
    m_openFiles = std::move(openFiles);
    m_openSchemeURL = std::move(openSchemeURL);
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
                const Message message = decodeMessage(*buffer);
                // A message of URLs alone opens no files; an empty one still brings the app forward.
                if (m_openFiles && (!message.paths.isEmpty() || message.schemeURLs.isEmpty()))
                    m_openFiles(message.paths);
                if (m_openSchemeURL)
                    for (const QString& url : message.schemeURLs)
                        m_openSchemeURL(url);
            };
            connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, deliver] {
                *buffer += socket->readAll();
                if (buffer->size() > kMaxMessageSize) {
                    socket->abort();
                    return;
                }
                // The message ends with an empty line: the files are acknowledged as soon as they
                // are here, then opened. Opening a file can keep this thread longer than the
                // sender waits, and a sender without its answer starts as the app itself.
                if (*buffer == "\n" || buffer->endsWith("\n\n")) {
                    socket->write(kAcknowledgement);
                    socket->flush();
                    socket->disconnectFromServer();
                    deliver();
                }
            });
            connect(socket, &QLocalSocket::disconnected, this, [socket, buffer, deliver] {
                *buffer += socket->readAll();
                socket->deleteLater();
                // A sender that ended without the empty line still hands over what it sent; one
                // that sent nothing (the login launcher asking whether the app runs) brings
                // nothing forward.
                if (!buffer->isEmpty())
                    deliver();
            });
        }
    });
    return true;
}
