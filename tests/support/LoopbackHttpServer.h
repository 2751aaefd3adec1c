#pragma once

// A small HTTP server on the loopback address for the tests of the app's network clients. Each
// route answers a method and a path with a status, a content type, a body and an optional delay;
// a silent route never answers and a dropping one closes the connection without an answer. Every
// request is recorded with its headers in the order they came and, for a multipart form, its
// parts, so a test can check what was sent.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <deque>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace orlotest {

struct HttpAnswer {
    HttpAnswer(int status_ = 200, QByteArray contentType_ = "application/json", QByteArray body_ = {}, int delay = 0)
        : status(status_), contentType(std::move(contentType_)), body(std::move(body_)), delayMilliseconds(delay)
    {
    }

    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    int delayMilliseconds = 0;
    bool silent = false;       // keep the connection open and never answer
    bool drop = false;         // close the connection at once, without an answer
    bool sendLength = true;    // without it the body ends when the connection closes
    QByteArray raw;            // when set, sent as it is in place of the parts above
    bool endless = false;      // a 200 without a length whose body (spaces) goes on while the client reads

    static HttpAnswer json(const QByteArray& body, int status = 200) { return {status, "application/json", body}; }
    static HttpAnswer never()
    {
        HttpAnswer answer;
        answer.silent = true;
        return answer;
    }
    static HttpAnswer dropped()
    {
        HttpAnswer answer;
        answer.drop = true;
        return answer;
    }
    static HttpAnswer endlessBody(const QByteArray& contentType = "application/json")
    {
        HttpAnswer answer(200, contentType);
        answer.endless = true;
        return answer;
    }
    // A 200 that promises more body than it sends, then closes: a transfer cut off half-way.
    static HttpAnswer cutOff(const QByteArray& partialBody, const QByteArray& contentType = "application/octet-stream")
    {
        HttpAnswer answer;
        answer.raw = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
                     "\r\nContent-Length: " + QByteArray::number(partialBody.size() + 4096) +
                     "\r\nConnection: close\r\n\r\n" + partialBody;
        return answer;
    }
};

// One part of a multipart form: its field name, the file name when it is a file, its own content
// type, and its bytes.
struct HttpFormPart {
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray body;
};

struct HttpRequestRecord {
    QByteArray method;
    QString path;  // without the query
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    QList<QByteArray> headerOrder;          // the names, in lower case, as they came
    QByteArray body;
    qint64 receivedAt = 0;  // milliseconds since the epoch
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    // The parts of a "multipart/form-data" body, in order; none for any other body.
    QList<HttpFormPart> formParts() const;
    // The parts of that name.
    QList<HttpFormPart> formParts(const QByteArray& name) const;
};

class LoopbackHttpServer : public QObject {
public:
    // Listens on 127.0.0.1 at once; with a TLS configuration, as an HTTPS server.
    explicit LoopbackHttpServer(QObject* parent = nullptr);
    explicit LoopbackHttpServer(const QSslConfiguration& tls, QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>" (https with TLS), without a trailing slash.
    QString baseUrl() const;
    QUrl url(const QString& path) const { return QUrl(baseUrl() + path); }
    // "http://127.0.0.1:<port>" at a port where nothing listens: connections are refused.
    static QString closedBaseUrl();

    // The answer for a method ("GET", "POST", or "*" for any) and a path. A route given several
    // answers gives them in turn and repeats the last one. Paths without a route answer 404.
    void route(const QByteArray& method, const QString& path, const HttpAnswer& answer);
    void routeSequence(const QByteArray& method, const QString& path, const QList<HttpAnswer>& answers);
    // The same answer for every request.
    void answerAll(const HttpAnswer& answer) { route("*", QString(), answer); }
    // Answers a method and a path from the request itself (its query, headers or body); it comes
    // before the fixed routes of that method and path.
    using Responder = std::function<HttpAnswer(const HttpRequestRecord& request)>;
    void respond(const QByteArray& method, const QString& path, Responder responder);

    const QList<HttpRequestRecord>& requests() const { return m_requests; }
    QList<HttpRequestRecord> requestsTo(const QString& path) const;
    // Waits, serving the event loop, until that many requests have arrived in all.
    bool waitForRequests(int count, int timeoutMilliseconds = 5000) const;
    void clearRequests() { m_requests.clear(); }

    // The bytes of endless bodies written so far, and how many of their connections the clients
    // have closed.
    qint64 endlessBytesSent() const { return m_endlessBytesSent; }
    int endlessBodiesClosed() const { return m_endlessBodiesClosed; }

private:
    void start();
    void serve(QTcpSocket* socket);
    bool answerIfComplete(QTcpSocket* socket);
    HttpAnswer answerFor(const HttpRequestRecord& request);
    void sendEndless(QTcpSocket* socket, const HttpAnswer& answer);

    QTcpServer* m_server = nullptr;
    bool m_tls = false;
    QHash<QString, std::deque<HttpAnswer>> m_routes;
    QHash<QString, Responder> m_responders;
    QList<HttpRequestRecord> m_requests;
    qint64 m_endlessBytesSent = 0;
    int m_endlessBodiesClosed = 0;
};

}  // namespace orlotest
