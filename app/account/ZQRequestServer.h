#pragma once

#include "account/ZQRequestResultModel.h"

#include <QByteArray>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

class QHttpMultiPart;
class QNetworkRequest;

// Why a request failed: the transfer's error, the HTTP status and the body of a failed reply.
struct ZQRequestError {
    QNetworkReply::NetworkError networkError = QNetworkReply::UnknownNetworkError;
    int httpStatus = 0;
    QByteArray body;
    QString message;

    // A reply that did not finish within the transfer time-out. Qt 6.4 aborts such a reply, so
    // it ends as a cancelled operation; nothing else in this layer cancels a request.
    bool isTimeout() const
    {
        return networkError == QNetworkReply::OperationCanceledError || networkError == QNetworkReply::TimeoutError;
    }
    // What the user is told when the request never reached the service, naming the cause (no
    // network, a server that cannot be found or reached, a refused connection, no answer in
    // time); empty when the service answered and the caller's own message fits.
    QString connectionProblem() const;
};

enum class ZQRequestServerMethodType : int { post = 0, get = 1 };

// The app's HTTP layer for the maker's JSON services, over one QNetworkAccessManager of the GUI
// thread. Every request is set up afresh (its own headers, accepted content types, a transfer
// time-out of 60 s); requests started on another thread are posted to the GUI thread whole, and
// every completion runs on the GUI thread.
class ZQRequestServer {
public:
    using Completion =
        std::function<void(const std::optional<QJsonValue>& response, const std::optional<ZQRequestError>& error)>;
    // Called with the request before it is sent: where a caller adds its headers.
    using RequestSetUp = std::function<void(QNetworkRequest& request)>;
    // Appends file or data parts to a multipart form, after the parameters' fields.
    using BodyBuilder = std::function<void(QHttpMultiPart& form)>;
    using Callback = std::function<void(bool success, const std::optional<ZQRequestResultModel>& model,
                                        const std::optional<ZQRequestError>& error)>;

    static ZQRequestServer& requestServer();

    // The most a reply's body may hold: the services answer with small JSON records.
    static inline constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;

    // GET sends the parameters as the query; POST as a JSON body, or, with a body builder, as a
    // multipart form of fields. Success: a 2xx status with an accepted content type and a JSON
    // body (the parsed value), or an empty body (none). A body past kMaxReplyBytes ends the request
    // with an error as soon as it passes.
    void requestWithUrlString(const QString& url, ZQRequestServerMethodType method, const QVariantMap& params,
                              RequestSetUp setUp, BodyBuilder body, Completion completion);
    void requestWithUrlString(const QString& url, ZQRequestServerMethodType method, const QVariantMap& params,
                              RequestSetUp setUp, Completion completion)
    {
        requestWithUrlString(url, method, params, std::move(setUp), nullptr, std::move(completion));
    }
    void requestWithUrlString(const QString& url, ZQRequestServerMethodType method, const QVariantMap& params,
                              Completion completion)
    {
        requestWithUrlString(url, method, params, nullptr, nullptr, std::move(completion));
    }

    // The member service: plain, and with the member's token.
    static void POSTWithUrl(const QString& path, const QVariantMap& params, Callback callback);
    static void GETWithUrl(const QString& path, const QVariantMap& params, Callback callback);
    static void Member_POSTWithUrl(const QString& path, const QVariantMap& params, Callback callback);
    static void Member_GETWithUrl(const QString& path, const QVariantMap& params, Callback callback);
    // The console service: plain, and with the console token. The authorised console forms also
    // read the JSON envelope of a failed reply, so the service's own code reaches the caller.
    static void OrloPOSTWithUrl(const QString& path, const QVariantMap& params, Callback callback);
    static void OrloGETWithUrl(const QString& path, const QVariantMap& params, Callback callback);
    static void OrloMember_POSTWithUrl(const QString& path, const QVariantMap& params, Callback callback);
    static void OrloMember_GETWithUrl(const QString& path, const QVariantMap& params, Callback callback);

    // Sets "Authorization: Bearer <token>" and keeps redirects to the same origin, so a token
    // never goes to a host a redirect names.
    static RequestSetUp bearerSetUp(const QString& token);

    // A query of key=value pairs joined by "&", every key and value percent-encoded (a "+" or
    // "&" in a value reaches the service as it is).
    static QString queryString(const QList<std::pair<QString, QString>>& items);

    // The content types a reply may carry; anything else fails even with status 200.
    static bool isAcceptedContentType(const QByteArray& header);

    // The transfer time-out of every request: the setting (milliseconds) when it is written,
    // else 60 s; tests shorten it.
    static inline const QString kTransferTimeoutKey = QStringLiteral("ZQRequestTimeout");
    static int transferTimeout();
    static void setTransferTimeout(int milliseconds);

    // The GUI thread's manager, made on first use.
    QNetworkAccessManager& manager();

private:
    ZQRequestServer() = default;
    void start(const QString& url, ZQRequestServerMethodType method, const QVariantMap& params, const RequestSetUp& setUp,
               const BodyBuilder& body, const Completion& completion);

    QPointer<QNetworkAccessManager> m_manager;
};
