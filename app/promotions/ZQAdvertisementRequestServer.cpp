/*
 * Runs HTTP GETs on a worker thread and reduces the outcome to one plain result. get queues a task
 * that starts the request with its time-out, redirect and size rules; the finished handler, on the
 * same thread, fills the result and calls the completion.
 */
#include "promotions/ZQAdvertisementRequestServer.h"

#include "shell/ZQReplyLimit.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <memory>

ZQAdvertisementRequestServer& ZQAdvertisementRequestServer::shared()
{
    // Kept until the process ends: a late reply may still reach it while the app quits.
    static ZQAdvertisementRequestServer* server = new ZQAdvertisementRequestServer;
    return *server;
}

ZQAdvertisementRequestServer::ZQAdvertisementRequestServer() : m_worker(QStringLiteral("ZQAdvertisementRequestServer"))
{
    // The object is not destroyed, so its worker needs an explicit stop, which Qt triggers while
    // the application object is being destroyed.
    if (QCoreApplication::instance())
        qAddPostRoutine([] { shared().m_worker.stop(); });
}

void ZQAdvertisementRequestServer::async(std::function<void()> task)
{
    m_worker.async(std::move(task));
}

bool ZQAdvertisementRequestServer::isWorkerThread() const
{
    return m_worker.isWorkerThread();
}

void ZQAdvertisementRequestServer::get(const QUrl& url, const QList<std::pair<QByteArray, QByteArray>>& headers,
                                       int timeoutMilliseconds, qint64 maxBytes, ReplyHandler completion)
{
    // A network manager must be used on its own thread, hence the task; arguments are copied
    // because it may run after the caller has returned.
    async([this, url, headers, timeoutMilliseconds, maxBytes, completion = std::move(completion)] {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Limits the time without data moving, not the total duration.
        request.setTransferTimeout(timeoutMilliseconds);
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        QNetworkReply* reply = m_worker.manager().get(request);
        ZQReplyLimit::attach(reply, maxBytes);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion] {
            // Deletion waits for the event loop, so the reply stays readable below.
            reply->deleteLater();
            ZQPromotionHttpReply result;
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QNetworkReply::NetworkError error = reply->error();
            const bool tooLarge = ZQReplyLimit::exceeded(reply);
            // A 404 also sets a network error but has a status, so it is passed on as an answer.
            // Too large a body fails even with status 200.
            if (tooLarge || (result.status == 0 && error != QNetworkReply::NoError)) {
                result.transportFailed = true;
                result.errorDescription = tooLarge ? ZQReplyLimit::exceededMessage(reply) : reply->errorString();
                result.status = 0;
            } else {
                // "Text/HTML; charset=UTF-8" becomes "text/html".
                result.contentType = reply->header(QNetworkRequest::ContentTypeHeader)
                                         .toByteArray()
                                         .split(';')
                                         .first()
                                         .trimmed()
                                         .toLower();
                result.body = ZQReplyLimit::body(reply);
            }
            if (completion)
                completion(result);
        });
    });
}
