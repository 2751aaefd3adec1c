#pragma once

#include "shell/ZQNetworkWorker.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

// What came back for one GET.
struct ZQPromotionHttpReply {
    // No answer: the connection failed, was dropped, timed out or sent more than allowed.
    bool transportFailed = false;
    QString errorDescription;
    int status = 0;
    QByteArray contentType;  // without its parameters, in lower case
    QByteArray body;
};

// The one HTTP session of the promotion requests, the remote configuration and the promotion
// pictures: a QNetworkAccessManager on a network worker of its own, so that no request holds up
// the GUI thread. Requests may be started from any thread; completions run on the worker.
class ZQAdvertisementRequestServer {
public:
    using ReplyHandler = std::function<void(const ZQPromotionHttpReply& reply)>;

    static ZQAdvertisementRequestServer& shared();

    // A GET that ends after the time-out without an answer and fails when the body grows beyond
    // the limit; redirects are not followed. Extra headers are added in their order.
    void get(const QUrl& url, const QList<std::pair<QByteArray, QByteArray>>& headers, int timeoutMilliseconds,
             qint64 maxBytes, ReplyHandler completion);

    void async(std::function<void()> task);
    bool isWorkerThread() const;

private:
    ZQAdvertisementRequestServer();

    ZQNetworkWorker m_worker;
};
