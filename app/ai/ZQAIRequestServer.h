#pragma once

#include "shell/ZQNetworkWorker.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

class QHttpMultiPart;
class QNetworkAccessManager;
class QObject;
class QThread;

// What came back for one request.
struct ZQAIHttpReply {
    // No reply at all: the connection failed, was dropped or timed out. Only then is there an
    // error description; the body and status are empty.
    bool transportFailed = false;
    QString errorDescription;
    int status = 0;
    QByteArray body;
};

// The HTTP side of the AI requests: one QNetworkAccessManager on a worker thread of its own.
// Requests may be started from any thread; every completion runs on the worker thread. Each
// request carries only the headers given for it, and follows redirects to the same origin only,
// so its token goes to no other host.
class ZQAIRequestServer {
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    using ReplyHandler = std::function<void(const ZQAIHttpReply& reply)>;
    // The JSON reply of a form upload, or the failure's description (a transport error, a status
    // other than 2xx, a content type that is not accepted, a body that is not JSON).
    using FormCompletion =
        std::function<void(const std::optional<QJsonValue>& reply, const std::optional<QString>& error)>;
    using BodyBuilder = std::function<void(QHttpMultiPart& form)>;

    // The time-outs: a request ends when nothing arrives for that long.
    static inline constexpr int kTextTimeout = 180000;
    static inline constexpr int kUploadTimeout = 60000;
    // The translation of a document may take minutes; a dead connection still ends.
    static inline constexpr int kTranslateHandleTimeout = 600000;

    // The most a reply's body may hold (a whole document's translated text fits); a reply that
    // passes it fails as a transport failure does, with a message that says so.
    static inline constexpr qint64 kMaxReplyBytes = 32 * 1024 * 1024;

    static ZQAIRequestServer& shared();

    // A POST of the object as compact UTF-8 JSON, with "Content-Type: application/json" and then
    // the headers given, in that order.
    void postJSON(const QUrl& url, const Headers& headers, const QJsonObject& body, int timeoutMilliseconds,
                  ReplyHandler completion);
    // A multipart form POST: the parameters as text fields in their order, then the parts the
    // builder adds; 60 s time-out. The reply is read as JSON when its status is 2xx and its
    // content type is one of "application/json", "text/html", "text/json", "text/javascript",
    // "text/plain" and "image/gif".
    void postForm(const QUrl& url, const QList<std::pair<QString, QByteArray>>& parameters, BodyBuilder body,
                  const Headers& headers, FormCompletion completion);

    // Runs the task on the worker thread, in a later pass of its loop.
    void async(std::function<void()> task);
    bool isWorkerThread() const;

    // Every time-out above replaced by one of that length (0: the real ones); for tests.
    static void setTimeoutOverride(int milliseconds);
    static int effectiveTimeout(int milliseconds);

private:
    ZQAIRequestServer();
    QNetworkAccessManager& manager();

    ZQNetworkWorker m_worker;
};
