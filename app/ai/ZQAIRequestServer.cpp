/*
 * Sends the HTTP POSTs of the AI requests from one worker thread and hands each outcome to a
 * callback there. postJSON and postForm queue a task in which the request is built, sent and
 * answered, so the network manager and its replies stay on one thread. Both cap the reply's size
 * and check that cap before any other error. They differ in what they report: postJSON passes on
 * the status and body of whatever HTTP answer came, while postForm accepts only a 2xx reply that
 * parses as JSON.
 */
#include "ai/ZQAIRequestServer.h"

#include "account/ZQRequestServer.h"
#include "shell/ZQReplyLimit.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace {
// 0 leaves the requests' own time-outs in force. Atomic because it can be set on one thread while
// the worker reads it in requestFor().
std::atomic<int> g_timeoutOverride{0};

QNetworkRequest requestFor(const QUrl& url, int timeoutMilliseconds)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(ZQAIRequestServer::effectiveTimeout(timeoutMilliseconds));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

void addHeaders(QNetworkRequest& request, const ZQAIRequestServer::Headers& headers)
{
    // setRawHeader replaces a header of the same name, so a Content-Type given by the caller wins
    // over the one postJSON sets before this.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
}

// A reply that reached no HTTP answer: refused, dropped, timed out.
bool isTransportFailure(QNetworkReply* reply)
{
    return reply->error() != QNetworkReply::NoError &&
           !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}
}  // namespace

ZQAIRequestServer& ZQAIRequestServer::shared()
{
    // Stays allocated until the process ends, so nothing depends on the order of static
    // destruction; the post routine registered in the constructor stops the worker.
    static ZQAIRequestServer* server = new ZQAIRequestServer;
    return *server;
}

ZQAIRequestServer::ZQAIRequestServer() : m_worker(QStringLiteral("ZQAIRequestServer"))
{
    // The manager goes on its own thread before the application object does.
    if (QCoreApplication::instance())
        qAddPostRoutine([] { shared().m_worker.stop(); });
}

void ZQAIRequestServer::setTimeoutOverride(int milliseconds)
{
    // A negative value counts as 0 and turns the override off.
    g_timeoutOverride = std::max(0, milliseconds);
}

int ZQAIRequestServer::effectiveTimeout(int milliseconds)
{
    const int replaced = g_timeoutOverride.load();
    // With an override of 50, a request asking for 180000 ms gets 50; with 0 it keeps its 180000.
    return replaced > 0 ? replaced : milliseconds;
}

void ZQAIRequestServer::async(std::function<void()> task)
{
    m_worker.async(std::move(task));
}

bool ZQAIRequestServer::isWorkerThread() const
{
    return m_worker.isWorkerThread();
}

QNetworkAccessManager& ZQAIRequestServer::manager()
{
    return m_worker.manager();
}

void ZQAIRequestServer::postJSON(const QUrl& url, const Headers& headers, const QJsonObject& body,
                                 int timeoutMilliseconds, ReplyHandler completion)
{
    // Serialized on the calling thread, so the queued task carries only the bytes.
    const QByteArray data = QJsonDocument(body).toJson(QJsonDocument::Compact);
    async([this, url, headers, data, timeoutMilliseconds, completion = std::move(completion)] {
        QNetworkRequest request = requestFor(url, timeoutMilliseconds);
        request.setRawHeader("Content-Type", "application/json");
        addHeaders(request, headers);
        QNetworkReply* reply = manager().post(request, data);
        ZQReplyLimit::attach(reply, kMaxReplyBytes);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion] {
            reply->deleteLater();
            ZQAIHttpReply result;
            // Asked first, so that an oversized reply is reported with the limit's own message and
            // not with whatever error the reply ended in.
            if (ZQReplyLimit::exceeded(reply)) {
                result.transportFailed = true;
                result.errorDescription = ZQReplyLimit::exceededMessage(reply);
            } else if (isTransportFailure(reply)) {
                result.transportFailed = true;
                result.errorDescription = reply->errorString();
            } else {
                // A 404 or 500 lands here too: Qt sets an error for it, but the status attribute
                // is valid, so the caller gets status and body and judges them itself.
                result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                result.body = ZQReplyLimit::body(reply);
            }
            if (completion)
                completion(result);
        });
    });
}

void ZQAIRequestServer::postForm(const QUrl& url, const QList<std::pair<QString, QByteArray>>& parameters,
                                 BodyBuilder body, const Headers& headers, FormCompletion completion)
{
    async([this, url, parameters, body = std::move(body), headers, completion = std::move(completion)] {
        QNetworkRequest request = requestFor(url, kUploadTimeout);
        addHeaders(request, headers);
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [name, value] : parameters) {
            QHttpPart field;
            field.setHeader(QNetworkRequest::ContentDispositionHeader,
                            QStringLiteral("form-data; name=\"%1\"").arg(name));
            field.setBody(value);
            form->append(field);
        }
        // The builder runs on the worker, after the text fields and before the post, so the
        // devices it creates belong to the thread that reads them.
        if (body)
            body(*form);
        QNetworkReply* reply = manager().post(request, form);
        // The manager does not take the form over. As a child of the reply it lives through the
        // upload and goes when the reply is deleted.
        form->setParent(reply);
        ZQReplyLimit::attach(reply, kMaxReplyBytes);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion] {
            // Scheduled before the checks so that each early return still frees the reply. The
            // deletion waits for the event loop, so the reply can be read below.
            reply->deleteLater();
            if (!completion)
                return;
            if (ZQReplyLimit::exceeded(reply)) {
                completion(std::nullopt, ZQReplyLimit::exceededMessage(reply));
                return;
            }
            if (reply->error() != QNetworkReply::NoError) {
                completion(std::nullopt, reply->errorString());
                return;
            }
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Also catches a reply that ended with neither an error nor a status, since a missing
            // attribute converts to 0.
            if (status < 200 || status > 299) {
                completion(std::nullopt, QStringLiteral("unexpected status %1").arg(status));
                return;
            }
            if (!ZQRequestServer::isAcceptedContentType(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray())) {
                completion(std::nullopt, QStringLiteral("unacceptable content type"));
                return;
            }
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(ZQReplyLimit::body(reply), &error);
            if (error.error != QJsonParseError::NoError) {
                completion(std::nullopt, QStringLiteral("the reply is not JSON"));
                return;
            }
            // A parsed document holds an object or an array at its top, so what is not an object
            // is passed on as an array.
            completion(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()),
                       std::nullopt);
        });
    });
}
