#include "account/providers/ZQLoopbackRedirectListener.h"

#include <QCoreApplication>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

#include <sys/socket.h>

namespace {

const char* const kBufferProperty = "zqRedirectRequest";
constexpr qint64 kMaxDroppedBytes = 4 * ZQLoopbackRedirectListener::kMaxRequestBytes;
constexpr int kLingerMilliseconds = 2000;

QByteArray reasonFor(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 405: return "Method Not Allowed";
    default: return "Request Header Fields Too Large";
    }
}

// Ends a connection at once; the socket goes with it.
void cut(QTcpSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

bool isTokenChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// A header line "Name: value": a token before the colon, no control characters after it.
bool isHeaderLine(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    for (qsizetype i = 0; i < colon; ++i)
        if (!isTokenChar(line[i]))
            return false;
    for (qsizetype i = colon + 1; i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) < 0x20 && line[i] != '\t') || line[i] == 0x7f)
            return false;
    return true;
}

struct Parsed {
    int status = 400;
    QUrl url;  // for a GET that can be taken
};

// Where the request's head ends: after the line feed of the empty line, or -1.
qsizetype endOfHead(const QByteArray& bytes)
{
    for (qsizetype at = bytes.indexOf('\n'); at >= 0; at = bytes.indexOf('\n', at + 1)) {
        if (at + 1 < bytes.size() && bytes[at + 1] == '\n')
            return at + 2;
        if (at + 2 < bytes.size() && bytes[at + 1] == '\r' && bytes[at + 2] == '\n')
            return at + 3;
    }
    return -1;
}

// The request's head up to its empty line: "GET /?query HTTP/1.x" and header lines, each ended
// by CR LF.
Parsed parseHead(const QByteArray& head)
{
    Parsed parsed;
    QList<QByteArray> lines = head.split('\n');
    lines.removeLast();  // after the empty line
    lines.removeLast();  // the empty line
    for (QByteArray& line : lines) {
        if (!line.endsWith('\r'))
            return parsed;
        line.chop(1);
    }
    const QList<QByteArray> request = lines.first().split(' ');
    if (request.size() != 3 || request.at(0).isEmpty() || !request.at(1).startsWith('/') ||
        (request.at(2) != "HTTP/1.1" && request.at(2) != "HTTP/1.0"))
        return parsed;
    for (const QByteArray& method = request.at(0); char c : method)
        if (!isTokenChar(c))
            return parsed;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!isHeaderLine(lines.at(i)))
            return parsed;
    if (request.at(0) != "GET") {
        parsed.status = 405;
        return parsed;
    }
    const QUrl url = QUrl::fromEncoded("http://127.0.0.1" + request.at(1), QUrl::StrictMode);
    if (!url.isValid())
        return parsed;
    parsed.status = 200;
    parsed.url = url;
    return parsed;
}

}  // namespace

ZQLoopbackRedirectListener::ZQLoopbackRedirectListener(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    // Loopback only: the redirect never reaches the machine's other addresses.
    if (m_server->listen(QHostAddress(QHostAddress::LocalHost), 0))
        connect(m_server, &QTcpServer::newConnection, this, &ZQLoopbackRedirectListener::accept);
}

ZQLoopbackRedirectListener::~ZQLoopbackRedirectListener() = default;

bool ZQLoopbackRedirectListener::isListening() const
{
    return m_server->isListening();
}

quint16 ZQLoopbackRedirectListener::port() const
{
    return m_server->isListening() ? m_server->serverPort() : 0;
}

QString ZQLoopbackRedirectListener::callback() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

void ZQLoopbackRedirectListener::close()
{
    m_server->close();
    for (QTcpSocket* socket : findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly))
        cut(socket);
}

void ZQLoopbackRedirectListener::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        const auto open = findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly);
        socket->setParent(this);
        if (open.size() > kMaxOpenConnections) {
            cut(socket);
            continue;
        }
        // Qt holds no more of what arrives than one request may be.
        socket->setReadBufferSize(kMaxRequestBytes);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
        readFrom(socket);
    }
}

void ZQLoopbackRedirectListener::readFrom(QTcpSocket* socket)
{
    QByteArray request = socket->property(kBufferProperty).toByteArray();
    request += socket->read(kMaxRequestBytes + 1 - request.size());
    const qsizetype end = endOfHead(request);
    if (end < 0) {
        if (request.size() > kMaxRequestBytes) {
            socket->setProperty(kBufferProperty, QVariant());
            answer(socket, 431,
                   tr("The sign-in answer was larger than %1 KB and was refused. Return to OrloPDF and sign in again.")
                       .arg(kMaxRequestBytes / 1024));
        } else {
            socket->setProperty(kBufferProperty, request);
        }
        return;
    }
    socket->setProperty(kBufferProperty, QVariant());
    const Parsed parsed = parseHead(request.left(end));
    if (parsed.status != 200) {
        answer(socket, parsed.status, tr("This is not a sign-in answer, and it was refused."));
        return;
    }
    QVariantMap data;
    const QUrlQuery query(parsed.url.query());
    for (const auto& [key, value] : query.queryItems())
        data.insert(key, value);
    answer(socket, 200, m_callbackText);
    emit callbackReceived(data);
}

void ZQLoopbackRedirectListener::answer(QTcpSocket* socket, int status, const QString& text)
{
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    const QByteArray html = "<html><head><meta charset=\"utf-8\"><title>" + QCoreApplication::applicationName().toHtmlEscaped().toUtf8() +
                            "</title></head><body>" + text.toHtmlEscaped().toUtf8() + "</body></html>";
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonFor(status) +
                  "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                  QByteArray::number(html.size()) + "\r\n\r\n" + html);
    // Closing with unread bytes in the socket would reset the connection, and the client could
    // lose the answer: our side ends after the answer, and what the client still sends is dropped
    // unread for a moment, up to a bound, before the connection is cut.
    // The answer goes to the system at once, so that closing the listener right after a
    // callback (the usual case) still delivers it.
    const auto endWriting = [socket] {
        if (socket->bytesToWrite() == 0)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    socket->flush();
    endWriting();
    connect(socket, &QTcpSocket::bytesWritten, socket, endWriting);
    auto dropped = std::make_shared<qint64>(0);
    connect(socket, &QTcpSocket::readyRead, socket, [socket, dropped] {
        *dropped += socket->skip(socket->bytesAvailable());
        if (*dropped > kMaxDroppedBytes)
            cut(socket);
    });
    QTimer::singleShot(kLingerMilliseconds, socket, [socket] { cut(socket); });
}
