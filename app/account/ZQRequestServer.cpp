/*
 * Sends GET and POST requests and turns each finished reply into either a JSON value or a
 * ZQRequestError. The path-based calls go through classRequest, which picks the base address and
 * token, then hands the full URL to requestWithUrlString. That moves the work to the GUI thread if
 * needed, where start() checks the address, builds the request and judges the reply. On the way
 * back classRequest turns the JSON object into a ZQRequestResultModel for the callback. The server
 * object, its network manager and the time-out are shared by these requests.
 */
#include "account/ZQRequestServer.h"

#include "account/NetworkChecker.h"
#include "account/ZQMemberInfo.h"
#include "shell/ZQReplyLimit.h"
#include "shell/ZQServerConfig.h"

#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>

namespace {
// Milliseconds, used when the settings hold no positive value. Atomic because transferTimeout()
// and setTransferTimeout() take no lock.
std::atomic<int> g_transferTimeout{60000};

// Any JSON value, a bare text or number included.
std::optional<QJsonValue> parseJson(const QByteArray& body)
{
    QJsonParseError error;
    // The brackets make a bare value a valid document: 7 is parsed as an array holding 7, and
    // first() takes it out again. The size check refuses an empty body (no element) and text such
    // as 1,2 (two elements).
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "\n]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

// The text of a parameter in a query or a form field. A JSON body does not pass through here, so
// numbers and Booleans keep their types there.
QString queryValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

enum class Service { member, console };
enum class Token { none, member, console };

// The token is looked up before the base address is judged, so with both missing the caller sees
// the missing-token result. The token is read once per call; a later change does not affect a
// request already handed over.
void classRequest(Service service, ZQRequestServerMethodType method, Token token, bool readErrorBody,
                  const QString& path, const QVariantMap& params, const ZQRequestServer::Callback& callback)
{
    const std::optional<QString> base =
        service == Service::member ? ZQServerConfig::memberBaseURL() : ZQServerConfig::consoleBaseURL();
    QString bearer;
    if (token != Token::none) {
        bearer = token == Token::member ? ZQMemberInfo::shared().access_token() : ZQMemberInfo::shared().accessToken();
        // Nothing is sent without the token. The callback runs before this function returns, with
        // neither a model nor an error, which tells this case apart from a transfer failure.
        if (bearer.isEmpty()) {
            if (callback)
                callback(false, std::nullopt, std::nullopt);
            return;
        }
    }
    if (!base) {
        if (callback)
            callback(false, std::nullopt,
                     ZQRequestError{QNetworkReply::ProtocolUnknownError, 0, {}, QStringLiteral("refused service address")});
        return;
    }
    // Stays empty for a plain request, which then carries no Authorization header and keeps Qt's
    // default redirect policy.
    ZQRequestServer::RequestSetUp setUp;
    if (!bearer.isEmpty())
        setUp = ZQRequestServer::bearerSetUp(bearer);
    ZQRequestServer::requestServer().requestWithUrlString(
        *base + path, method, params, setUp,
        [callback, readErrorBody](const std::optional<QJsonValue>& response, const std::optional<ZQRequestError>& error) {
            if (!callback)
                return;
            // Success is decided by the envelope, not by the HTTP status: status 200 with
            // {"code":500} gives false together with the model. An empty body, an array or a bare
            // value has no envelope and ends at the last callback with false and no model.
            if (response && response->isObject()) {
                const ZQRequestResultModel model = ZQRequestResultModel::fromDictionary(response->toObject());
                callback(model.isSuccess(), model, error);
                return;
            }
            // An error without a body, such as a refused address or an oversized reply, does not
            // parse here and falls through to the plain failure below.
            if (error && readErrorBody) {
                const std::optional<QJsonValue> body = parseJson(error->body);
                if (body && body->isObject()) {
                    const ZQRequestResultModel model = ZQRequestResultModel::fromDictionary(body->toObject());
                    callback(model.isSuccess(), model, error);
                    return;
                }
            }
            callback(false, std::nullopt, error);
        });
}
}  // namespace

bool ZQRequestServer::isAcceptedContentType(const QByteArray& header)
{
    // Parameters and case are ignored: "Text/HTML; charset=utf-8" is compared as "text/html". A
    // missing header gives an empty type, which is refused.
    const QByteArray type = header.split(';').value(0).trimmed().toLower();
    static const QByteArray accepted[] = {"application/json", "text/html",  "text/json",
                                          "text/javascript",  "text/plain", "image/gif"};
    for (const QByteArray& candidate : accepted)
        if (type == candidate)
            return true;
    return false;
}

ZQRequestServer& ZQRequestServer::requestServer()
{
    // Made once even if several threads ask first, and never deleted, so work queued with its
    // `this` pointer cannot outlive it.
    static ZQRequestServer* server = new ZQRequestServer;
    return *server;
}

int ZQRequestServer::transferTimeout()
{
    const orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // A stored setting wins over setTransferTimeout() and is capped at 600000 ms, so 900000
    // becomes 600000. Zero or a negative number is ignored and the value in memory applies. It is
    // read again for each request, so a change takes effect with the next one.
    if (store.contains(kTransferTimeoutKey))
        if (const qint64 set = store.integerForKey(kTransferTimeoutKey); set > 0)
            return int(std::min<qint64>(set, 10 * 60 * 1000));
    return g_transferTimeout.load();
}

QString ZQRequestError::connectionProblem() const
{
    // Only a definite "not reachable" decides here; an unknown state goes on to the error code.
    if (NetworkChecker::reachability() == std::optional<bool>(false))
        return QStringLiteral("There is no network connection. Please make sure your internet connection is available.");
    switch (networkError) {
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return QStringLiteral("There is no network connection. Please make sure your internet connection is available.");
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return QStringLiteral("The server could not be found. Please check your internet connection and try again.");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        return QStringLiteral("The server refused the connection. Please try again later.");
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return QStringLiteral("The server did not answer in time. Please check your internet connection and try again.");
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("The server could not be reached. Please check your internet connection and try again.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("A secure connection to the server could not be made. Please try again later.");
    // Includes HTTP errors the service answered with, but also refused addresses and unusable
    // replies, for which the caller has to word its own message.
    default:
        return QString();
    }
}

void ZQRequestServer::setTransferTimeout(int milliseconds)
{
    // At least 1, because Qt takes 0 as no time-out at all.
    g_transferTimeout = std::max(1, milliseconds);
}

// Takes no lock, so call it on the GUI thread, as start() does; the manager belongs to the thread
// that creates it. The QPointer becomes null if the manager is deleted elsewhere, and the next
// call then makes a new one.
QNetworkAccessManager& ZQRequestServer::manager()
{
    // Kept until the process ends, like the server itself: deleted with the application while a
    // request is still under way (a name lookup, a handshake), it leaves its network thread's
    // objects behind unreachable.
    if (!m_manager)
        m_manager = new QNetworkAccessManager;
    return *m_manager;
}

ZQRequestServer::RequestSetUp ZQRequestServer::bearerSetUp(const QString& token)
{
    // The token is captured by value because the function may run later, on the GUI thread, after
    // the caller has returned.
    return [token](QNetworkRequest& request) {
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    };
}

QString ZQRequestServer::queryString(const QList<std::pair<QString, QString>>& items)
{
    QStringList pairs;
    // For example, the key q with the value a+b&c gives q=a%2Bb%26c. The encoded text is plain
    // ASCII, so fromLatin1 loses nothing.
    for (const auto& [key, value] : items)
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    return pairs.join(QLatin1Char('&'));
}

void ZQRequestServer::requestWithUrlString(const QString& url, ZQRequestServerMethodType method,
                                           const QVariantMap& params, RequestSetUp setUp, BodyBuilder body,
                                           Completion completion)
{
    if (orlo::MainQueue::isMainThread()) {
        start(url, method, params, setUp, body, completion);
        return;
    }
    // Set up and sent on the GUI thread as one piece.
    orlo::MainQueue::async([this, url, method, params, setUp = std::move(setUp), body = std::move(body),
                            completion = std::move(completion)] { start(url, method, params, setUp, body, completion); });
}

void ZQRequestServer::start(const QString& urlText, ZQRequestServerMethodType method, const QVariantMap& params,
                            const RequestSetUp& setUp, const BodyBuilder& body, const Completion& completion)
{
    // A refusal is posted to the main queue instead of being called in place. It carries HTTP
    // status 0 and an empty body.
    auto fail = [completion](QNetworkReply::NetworkError code, const QString& message) {
        if (completion)
            orlo::MainQueue::async([completion, code, message] {
                completion(std::nullopt, ZQRequestError{code, 0, {}, message});
            });
    };
    // Checked before a request exists, so setUp does not run for a refused address and no token is
    // attached.
    if (!ZQServerConfig::isAcceptedAddress(urlText)) {
        qWarning("ZQRequestServer: a request to an address that is not https (or loopback http) is refused");
        fail(QNetworkReply::ProtocolUnknownError, QStringLiteral("refused address"));
        return;
    }
    QUrl url(urlText);
    if (method == ZQRequestServerMethodType::get && !params.isEmpty()) {
        QList<std::pair<QString, QString>> items;
        for (auto it = params.begin(); it != params.end(); ++it)
            items.append({it.key(), queryValue(it.value())});
        // The parameters follow a query already in the URL, in key order: "x=1" with b=true
        // becomes "x=1&b=true". Reading it fully encoded keeps an escaped "&" from turning into a
        // separator, and StrictMode takes the joined text as already encoded, so %2B is not
        // encoded twice.
        const QString existing = url.query(QUrl::FullyEncoded);
        url.setQuery((existing.isEmpty() ? QString() : existing + QLatin1Char('&')) + queryString(items),
                     QUrl::StrictMode);
    }

    // A request of its own: no header of an earlier request carries over.
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeout());
    // Runs after the time-out is set and before the default content type is chosen, so a caller
    // can override both.
    if (setUp)
        setUp(request);

    QNetworkAccessManager& nam = manager();
    QNetworkReply* reply = nullptr;
    // A body builder is ignored for GET.
    if (method == ZQRequestServerMethodType::get) {
        reply = nam.get(request);
    } else if (body) {
        // No Content-Type is set for a form, because the manager adds the multipart type with the
        // boundary that separates the parts.
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (auto it = params.begin(); it != params.end(); ++it) {
            QHttpPart field;
            field.setHeader(QNetworkRequest::ContentDispositionHeader,
                            QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
            field.setBody(queryValue(it.value()).toUtf8());
            form->append(field);
        }
        body(*form);
        reply = nam.post(request, form);
        // The form is read while it is being sent and post() does not take ownership. As the
        // reply's child it lives until the reply is deleted, and goes with it.
        form->setParent(reply);
    } else {
        // Only a default: a type put in by setUp stays. Empty parameters are still sent, as {}.
        if (!request.header(QNetworkRequest::ContentTypeHeader).isValid())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply = nam.post(request, QJsonDocument(QJsonObject::fromVariantMap(params)).toJson(QJsonDocument::Compact));
    }

    // Attached before control returns to the event loop, so the limit is in place before the body
    // arrives.
    ZQReplyLimit::attach(reply, kMaxReplyBytes);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion] {
        // Called first so that each return below frees the reply. The deletion waits for the event
        // loop, so reading from the reply further down is still valid.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // An aborted reply (a time-out) is closed and has nothing to read.
        const QByteArray data = ZQReplyLimit::body(reply);
        if (!completion)
            return;
        // Must come before the error() check, so that an oversized body is reported with its own
        // message and not with the code the cut-off reply carries.
        if (ZQReplyLimit::exceeded(reply)) {
            completion(std::nullopt, ZQRequestError{QNetworkReply::UnknownContentError, status, {},
                                                    ZQReplyLimit::exceededMessage(reply)});
            return;
        }
        // Covers failed transfers, where the status is 0 if no answer came, and the 4xx and 5xx
        // statuses Qt reports as errors. The body goes along because classRequest may read an
        // envelope from it.
        if (reply->error() != QNetworkReply::NoError) {
            completion(std::nullopt, ZQRequestError{reply->error(), status, data, reply->errorString()});
            return;
        }
        // Catches statuses that Qt does not count as errors, such as 304.
        if (status < 200 || status > 299) {
            completion(std::nullopt, ZQRequestError{QNetworkReply::UnknownServerError, status, data,
                                                    QStringLiteral("unexpected status")});
            return;
        }
        // Tested before the content type, since a reply without a body, such as a 204, need not
        // name one. White space alone counts as empty.
        if (data.trimmed().isEmpty()) {
            completion(std::nullopt, std::nullopt);
            return;
        }
        if (!isAcceptedContentType(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray())) {
            completion(std::nullopt, ZQRequestError{QNetworkReply::UnknownContentError, status, data,
                                                    QStringLiteral("unacceptable content type")});
            return;
        }
        // A body of null is a parsed value holding JSON null, unlike the empty body above, which
        // gives no value.
        const std::optional<QJsonValue> parsed = parseJson(data);
        if (!parsed) {
            completion(std::nullopt, ZQRequestError{QNetworkReply::UnknownContentError, status, data,
                                                    QStringLiteral("the reply is not JSON")});
            return;
        }
        completion(parsed, std::nullopt);
    });
}

void ZQRequestServer::POSTWithUrl(const QString& path, const QVariantMap& params, Callback callback)
{
    // With readErrorBody false, a failed reply reaches the callback without a model; its raw body
    // is still in the error.
    classRequest(Service::member, ZQRequestServerMethodType::post, Token::none, false, path, params, callback);
}

void ZQRequestServer::GETWithUrl(const QString& path, const QVariantMap& params, Callback callback)
{
    classRequest(Service::member, ZQRequestServerMethodType::get, Token::none, false, path, params, callback);
}

void ZQRequestServer::Member_POSTWithUrl(const QString& path, const QVariantMap& params, Callback callback)
{
    classRequest(Service::member, ZQRequestServerMethodType::post, Token::member, false, path, params, callback);
}

void ZQRequestServer::Member_GETWithUrl(const QString& path, const QVariantMap& params, Callback callback)
{
    classRequest(Service::member, ZQRequestServerMethodType::get, Token::member, false, path, params, callback);
}

void ZQRequestServer::OrloPOSTWithUrl(const QString& path, const QVariantMap& params, Callback callback)
{
    classRequest(Service::console, ZQRequestServerMethodType::post, Token::none, false, path, params, callback);
}

void ZQRequestServer::OrloGETWithUrl(const QString& path, const QVariantMap& params, Callback callback)
{
    classRequest(Service::console, ZQRequestServerMethodType::get, Token::none, false, path, params, callback);
}

void ZQRequestServer::OrloMember_POSTWithUrl(const QString& path, const QVariantMap& params, Callback callback)
{
    // Uses accessToken(), not the member service's access_token(). With status 401 and the body
    // {"code":401}, the callback gets false, a model with code 401 and the error with httpStatus
    // 401.
    classRequest(Service::console, ZQRequestServerMethodType::post, Token::console, true, path, params, callback);
}

void ZQRequestServer::OrloMember_GETWithUrl(const QString& path, const QVariantMap& params, Callback callback)
{
    classRequest(Service::console, ZQRequestServerMethodType::get, Token::console, true, path, params, callback);
}
