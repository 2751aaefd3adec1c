/*
 * Answers HTTP requests on the loopback address as a test has arranged and records each complete
 * one. Incoming bytes collect on their socket until answerIfComplete finds a whole request; it
 * takes that out, appends it to m_requests and asks answerFor, where responders come before queued
 * answers. The work hangs on Qt signals and timers, so requests are served only while events are
 * processed, which waitForRequests does itself.
 */
#include "support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace orlotest {

namespace {
// The unread bytes are kept as a property of the socket, so they are separate for each connection
// and go away with it.
const char* kBufferProperty = "orlotestBuffer";

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 304:
        return "Not Modified";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Gives keys such as "GET /a". The method "*" and an empty path are ordinary text here; answerFor
// gives them their wildcard meaning.
QString routeKey(const QByteArray& method, const QString& path)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

// The value of a parameter such as name="file" in a header value; empty when it is not there.
QByteArray headerParameter(const QByteArray& value, const QByteArray& parameter)
{
    for (const QByteArray& piece : value.split(';')) {
        const QByteArray item = piece.trimmed();
        // Matching from the start of the piece, equals sign included, keeps "name" from being
        // found in filename="a.txt".
        if (!item.startsWith(parameter + '='))
            continue;
        QByteArray found = item.mid(parameter.size() + 1);
        // The size check keeps a lone quote from being taken for both the opening and the closing
        // one.
        if (found.size() >= 2 && found.startsWith('"') && found.endsWith('"'))
            found = found.mid(1, found.size() - 2);
        return found;
    }
    return {};
}
}  // namespace

// Gives no parts when the body is not multipart or names no boundary. A part is listed only if
// another delimiter follows it, so a body cut short loses its last part.
QList<HttpFormPart> HttpRequestRecord::formParts() const
{
    const QByteArray type = header("content-type");
    if (!type.trimmed().toLower().startsWith("multipart/form-data"))
        return {};
    const QByteArray boundary = headerParameter(type, "boundary");
    if (boundary.isEmpty())
        return {};
    const QByteArray delimiter = "--" + boundary;
    QList<HttpFormPart> parts;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--")
            break;
        at += 2;  // the line break after the delimiter
        // The line break before a delimiter belongs to the delimiter. With boundary X, "abc"
        // followed by a line break and "--X" gives the body "abc".
        const qsizetype next = body.indexOf("\r\n" + delimiter, at);
        if (next < 0)
            break;
        const QByteArray chunk = body.mid(at, next - at);
        const qsizetype headerEnd = chunk.indexOf("\r\n\r\n");
        HttpFormPart part;
        for (const QByteArray& line : chunk.left(headerEnd < 0 ? 0 : headerEnd).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = headerParameter(value, "name");
                part.fileName = headerParameter(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        part.body = headerEnd < 0 ? QByteArray() : chunk.mid(headerEnd + 4);
        parts.append(part);
        // Steps over that line break only, so the position is again at a delimiter, as the top of
        // the loop expects.
        at = next + 2;
    }
    return parts;
}

QList<HttpFormPart> HttpRequestRecord::formParts(const QByteArray& name) const
{
    QList<HttpFormPart> found;
    for (const HttpFormPart& part : formParts())
        if (part.name == name)
            found.append(part);
    return found;
}

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent)
{
    m_server = new QTcpServer(this);
    start();
}

LoopbackHttpServer::LoopbackHttpServer(const QSslConfiguration& tls, QObject* parent) : QObject(parent), m_tls(true)
{
    auto* server = new QSslServer(this);
    server->setSslConfiguration(tls);
    m_server = server;
    start();
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

void LoopbackHttpServer::start()
{
    // Without a port given the system picks a free one, so servers running side by side do not
    // collide. Failure is not reported here; isListening tells.
    m_server->listen(QHostAddress::LocalHost);
    // A TLS server hands a connection over once its handshake is done.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several waiting connections, so they are all taken.
        while (QTcpSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

bool LoopbackHttpServer::isListening() const
{
    return m_server->isListening();
}

quint16 LoopbackHttpServer::port() const
{
    return m_server->serverPort();
}

QString LoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(port());
}

// Listens briefly to learn a free port, then closes it, so that connecting there is refused. This
// holds only until another program takes the port.
QString LoopbackHttpServer::closedBaseUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// A queue of one answer is never used up, so it serves every request to the route.
void LoopbackHttpServer::route(const QByteArray& method, const QString& path, const HttpAnswer& answer)
{
    routeSequence(method, path, {answer});
}

// Replaces what was queued for the route before. With answers A and B, requests get A, B, B and so
// on. An empty list makes answerFor pass the route over.
void LoopbackHttpServer::routeSequence(const QByteArray& method, const QString& path, const QList<HttpAnswer>& answers)
{
    std::deque<HttpAnswer>& queue = m_routes[routeKey(method, path)];
    queue.assign(answers.begin(), answers.end());
}

QList<HttpRequestRecord> LoopbackHttpServer::requestsTo(const QString& path) const
{
    QList<HttpRequestRecord> found;
    for (const HttpRequestRecord& record : m_requests)
        if (record.path == path)
            found.append(record);
    return found;
}

// Processes events while it waits, since a blocking wait would keep the requests from being read.
// The count covers all recorded requests on every path, including those from before the call.
bool LoopbackHttpServer::waitForRequests(int count, int timeoutMilliseconds) const
{
    QDeadlineTimer deadline(timeoutMilliseconds);
    while (m_requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_requests.size() >= count;
}

void LoopbackHttpServer::serve(QTcpSocket* socket)
{
    // The socket deletes itself after disconnecting. It is also the context of the reading
    // connection, so no handler runs on a deleted socket.
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        socket->setProperty(kBufferProperty, socket->property(kBufferProperty).toByteArray() + socket->readAll());
        // One read may bring several requests, so the buffer is worked through until it holds no
        // complete one or the connection is dropped.
        while (answerIfComplete(socket)) {
        }
    });
}

void LoopbackHttpServer::respond(const QByteArray& method, const QString& path, Responder responder)
{
    m_responders.insert(routeKey(method, path), std::move(responder));
}

// An exact method is preferred to "*" in both tables, but a "*" responder still goes before an
// exact queued answer. Queued answers have one more fallback, "*" with an empty path, which
// catches any request; after that comes a 404.
HttpAnswer LoopbackHttpServer::answerFor(const HttpRequestRecord& request)
{
    const QByteArray& method = request.method;
    const QString& path = request.path;
    for (const QString& key : {routeKey(method, path), routeKey("*", path)})
        if (const auto responder = m_responders.constFind(key); responder != m_responders.cend())
            return (*responder)(request);
    for (const QString& key : {routeKey(method, path), routeKey("*", path), routeKey("*", QString())}) {
        auto found = m_routes.find(key);
        if (found == m_routes.end() || found->empty())
            continue;
        HttpAnswer answer = found->front();
        // The last answer stays in the queue and is repeated.
        if (found->size() > 1)
            found->pop_front();
        return answer;
    }
    return HttpAnswer{404, "text/plain", "no route"};
}

// True means a request was taken out and the buffer may hold another. False means that more bytes
// are needed or that the connection was aborted.
bool LoopbackHttpServer::answerIfComplete(QTcpSocket* socket)
{
    QByteArray buffer = socket->property(kBufferProperty).toByteArray();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    HttpRequestRecord record;
    // value() gives an empty array for a missing piece, so a malformed request line leads to an
    // empty method or path instead of an index out of range.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    record.method = requestLine.value(0);
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    record.path = target.path();
    // The query stays percent-encoded until it is split, so an encoded ampersand inside a value
    // does not separate parameters.
    record.query = QUrlQuery(target.query(QUrl::FullyEncoded));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) {
            // Names are stored in lower case, and lookups such as "content-length" below rely on
            // it. Trimming also removes the carriage return that splitting at line feeds leaves.
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            record.headers.insert(name, lines[i].mid(colon + 1).trimmed());
            record.headerOrder.append(name);
        }
    }
    // A missing length converts to 0, so the request ends with its headers. With the headers
    // ending at 100 and a length of 20, the buffer must hold 124 bytes, 4 of them the blank line.
    const qsizetype length = record.header("content-length").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return false;
    record.body = buffer.mid(headerEnd + 4, length);
    record.receivedAt = QDateTime::currentMSecsSinceEpoch();
    // What follows this request goes back before the answer is chosen, so the next pass in serve
    // starts at the next request.
    socket->setProperty(kBufferProperty, buffer.mid(headerEnd + 4 + length));
    // Recorded before the answer is looked at, so requests that get silence or a dropped
    // connection count too.
    m_requests.append(record);

    const HttpAnswer answer = answerFor(record);
    if (answer.silent)
        return true;
    if (answer.drop) {
        socket->abort();
        return false;
    }
    if (answer.endless) {
        sendEndless(socket, answer);
        return true;
    }
    QByteArray reply = answer.raw;
    // A raw answer is sent as it stands, and the status, content type, length setting and body are
    // then ignored.
    if (reply.isEmpty()) {
        reply = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
        if (!answer.contentType.isEmpty())
            reply += "Content-Type: " + answer.contentType + "\r\n";
        // Without the length, the client can tell the end of the body only from the closing
        // connection.
        if (answer.sendLength)
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n" + answer.body;
    }
    // The socket is the timer's context, so a client that leaves during the delay cancels the
    // reply. disconnectFromHost lets the written bytes go out before it closes.
    QTimer::singleShot(answer.delayMilliseconds, socket, [socket, reply] {
        socket->write(reply);
        socket->disconnectFromHost();
    });
    return true;
}

void LoopbackHttpServer::sendEndless(QTcpSocket* socket, const HttpAnswer& answer)
{
    // A chunk more whenever the kernel has taken most of the last: the server itself stays small.
    static const QByteArray chunk(64 * 1024, ' ');
    // Writing stops once 128 KiB are waiting, so less than 192 KiB are queued at a time. Each
    // bytesWritten signal fills the queue again.
    auto topUp = [this, socket] {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 2 * chunk.size()) {
            socket->write(chunk);
            m_endlessBytesSent += chunk.size();
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    // The server is the context here, as the count belongs to it and outlives the socket.
    connect(socket, &QTcpSocket::disconnected, this, [this] { ++m_endlessBodiesClosed; });
    // No length is announced, so the body has no end other than the connection's.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + answer.contentType + "\r\nConnection: close\r\n\r\n");
    topUp();
}

}  // namespace orlotest
