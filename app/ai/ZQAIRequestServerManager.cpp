/*
 * Turns each AI operation into a request to the member service and its reply into a ResultWrapper.
 * aiActionWithContent picks the operation by number; texts go out as JSON through sendMemberText
 * and documents as forms through uploadForm, each with a decoder for its kind of reply. Rewriting,
 * free questions and text translation started there refresh the sign-in before they read the
 * token. Completions run at most once, on the request thread. Translating a document takes three
 * calls in order: the upload yields a file key, the translation of that key yields an address, and
 * the download fetches it.
 */
#include "ai/ZQAIRequestServerManager.h"

#include "ai/ZQAIMemberAccess.h"
#include "ai/ZQAIRequestServer.h"

#include "account/ZQDeviceIdentity.h"
#include "account/ZQDownloadManager.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQServerConfig.h"
#include "tools/ZQAlertTool.h"

#include "platform/MainQueue.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QUrl>

#include <atomic>
#include <memory>
#include <utility>

namespace {

// One row of the language table: the name offered in the language lists and the code sent to the
// service.
struct Language {
    const char* name;
    const char* code;
};

// The service's language codes; "Automatic" comes first and is a source language only.
constexpr Language kLanguages[] = {
    {"Automatic", "auto"},        {"English", "en"},       {"Simplified Chinese", "zh"}, {"Traditional Chinese", "cht"},
    {"Japanese", "jp"},           {"Korean", "kor"},       {"French", "fra"},            {"Spanish", "spa"},
    {"Italian", "it"},            {"German", "de"},        {"Portuguese", "pt"},         {"Russian", "ru"},
    {"Vietnamese", "vie"},        {"Thai", "th"},          {"Arabic", "ara"},            {"Greek", "el"},
    {"Bulgarian", "bul"},         {"Finnish", "fin"},      {"Slovene", "slo"},           {"Dutch", "nl"},
    {"Czech", "cs"},              {"Swedish", "swe"},      {"Polish", "pl"},             {"Danish", "dan"},
    {"Romanian", "rom"},          {"Hungarian", "hu"},
};

// Guards the presenter below, which showAlert reads on the request thread while setAlertPresenter
// may run on another.
QMutex g_alertMutex;
ZQAIRequestServerManager::AlertPresenter g_alertPresenter;

void showAlert(const QString& message)
{
    ZQAIRequestServerManager::AlertPresenter presenter;
    {
        QMutexLocker lock(&g_alertMutex);
        // Copied under the lock and called outside it: a presenter may take long or set another
        // presenter, and the mutex is not recursive.
        presenter = g_alertPresenter;
    }
    if (presenter) {
        presenter(message);
        return;
    }
    ZQAlertTool::runModel(ZQAlertTool::Critical, message, QString(), {appLocalizedString(QStringLiteral("OK"))},
                          [](int) {});
}

// Calls the completion the first time only.
ZQAIRequestServerManager::Completion once(ZQAIRequestServerManager::Completion complete)
{
    // The flag is shared because the returned function gets copied, for instance into a success
    // path and a failure path. All copies see the same flag, and the atomic exchange lets one call
    // through even when two threads race.
    auto called = std::make_shared<std::atomic_bool>(false);
    return [called, complete = std::move(complete)](const ResultWrapper& result) {
        if (!called->exchange(true) && complete)
            complete(result);
    };
}

ResultWrapper failure(const QString& content = ZQAIRequestServerManager::kUnknownError)
{
    return ResultWrapper::initWithSuccess(false, content);
}

// Reported on the request thread, as every reply is.
void failLater(const ZQAIRequestServerManager::Completion& complete, const QString& content = ZQAIRequestServerManager::kUnknownError)
{
    // Queued even when already on the request thread, so a completion does not run inside the call
    // that started the operation. What arrives here comes from once(), which accepts an empty
    // completion, so no check is needed.
    ZQAIRequestServer::shared().async([complete, content] { complete(failure(content)); });
}

QString textOf(const QJsonValue& value)
{
    // Numbers are not converted: a JSON 200 gives an empty string, just as a missing value does.
    return value.isString() ? value.toString() : QString();
}

// A code sent as text: its whole number, else 0.
int codeOfText(const QJsonValue& value)
{
    bool ok = false;
    // The text "200" gives 200 and "06005" gives 6005, as the leading zero doesn't count in base
    // 10. "abc", an empty text and the JSON number 200 give 0.
    const int code = textOf(value).toInt(&ok);
    return ok ? code : 0;
}

// The reply's object (an empty one for JSON that is no object); none when it is not JSON.
std::optional<QJsonObject> readObject(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    // For "[1]" the object is empty, so the callers' lookups find nothing and their defaults
    // apply; a body cut off halfway gives nullopt above.
    return document.isObject() ? document.object() : QJsonObject();
}

// The replies of the text operations: the code, and the answer ("content" of "data", else the
// "message"). None when the body is not JSON.
struct TextReply {
    int code = 0;
    QString answer;
};

std::optional<TextReply> readTextReply(const QByteArray& body)
{
    const std::optional<QJsonObject> object = readObject(body);
    if (!object)
        return std::nullopt;
    TextReply reply;
    reply.code = codeOfText(object->value(QLatin1String("code")));
    reply.answer = textOf(object->value(QLatin1String("message")));
    // The chain needs no checks: toObject() of a missing or different value is an empty object,
    // and a lookup in that is undefined, so the message set above stays.
    const QJsonValue content = object->value(QLatin1String("data")).toObject().value(QLatin1String("content"));
    // An empty content still replaces the message: message "ok" with content "" gives the answer
    // "".
    if (content.isString())
        reply.answer = content.toString();
    return reply;
}

// Rewriting and typo correction: a failure without a text says "unknown error".
ResultWrapper readRewritingReply(const QByteArray& body)
{
    const std::optional<TextReply> reply = readTextReply(body);
    if (!reply)
        return failure();
    // The fallback text is for failures only. Code 200 with an empty answer is a success with
    // empty content.
    if (reply->code == 200)
        return ResultWrapper::initWithSuccess(true, reply->answer);
    return failure(reply->answer.isEmpty() ? ZQAIRequestServerManager::kUnknownError : reply->answer);
}

// Text translation and free questions: the answer as it is, empty or not.
ResultWrapper readAnswerReply(const QByteArray& body)
{
    const std::optional<TextReply> reply = readTextReply(body);
    if (!reply)
        return failure();
    // A code of "500" without any message therefore gives a failure with empty content, where
    // readRewritingReply would put kUnknownError.
    return ResultWrapper::initWithSuccess(reply->code == 200, reply->answer);
}

ResultWrapper readUploadReply(const std::optional<QJsonValue>& reply)
{
    // An array or an empty object tells no more than a missing reply, so all of them end in
    // kUnknownError.
    if (!reply || !reply->isObject() || reply->toObject().isEmpty())
        return failure();
    const QJsonObject object = reply->toObject();
    const QJsonValue codeValue = object.value(QLatin1String("code"));
    bool whole = false;
    // The code counts only when sent as text. Anything else is replaced by "06005", which reads as
    // 6005 and so cannot pass for 200.
    const int code = (codeValue.isString() ? codeValue.toString() : QStringLiteral("06005")).toInt(&whole);
    const QJsonValue data = object.value(QLatin1String("data"));
    if (whole && code == 200 && data.isObject()) {
        ResultWrapper result = ResultWrapper::initWithSuccessResultData(true, data.toObject());
        // The content is the key that aiTranslationFileTranslateHandleWithFileKey takes. It is
        // empty when data has no fileKey text, so success alone does not promise a key.
        result.content = textOf(data.toObject().value(QLatin1String("fileKey")));
        return result;
    }
    // On failure the result holds the whole reply, not its data, and the text comes from "msg",
    // while the other decoders read "message".
    ResultWrapper result = ResultWrapper::initWithSuccessResultData(false, object);
    result.content = textOf(object.value(QLatin1String("msg")));
    return result;
}

ResultWrapper readSummaryReply(const std::optional<QJsonValue>& reply)
{
    if (!reply)
        return failure();
    // An array becomes an empty object here, so it ends as code 6005 with kUnknownError.
    const QJsonObject object = reply->toObject();
    const QJsonObject data = object.value(QLatin1String("data")).toObject();
    const QJsonValue codeValue = object.value(QLatin1String("code"));
    // In this reply the code has to be a JSON number, unlike the upload's. A fraction such as
    // 200.5 takes the 6005 default of toInt() and so fails as well.
    const int code = codeValue.isDouble() ? codeValue.toInt(6005) : 6005;
    const QJsonValue messageValue = object.value(QLatin1String("message"));
    const QString message = messageValue.isString() ? messageValue.toString() : ZQAIRequestServerManager::kUnknownError;
    const QJsonValue summary = data.value(QLatin1String("summary"));
    // Both are required: code 200 without a summary text is still a failure, and it carries the
    // reply's message.
    if (code == 200 && summary.isString())
        return ResultWrapper::initWithSuccess(true, summary.toString());
    return failure(message);
}

std::optional<QUrl> aiMemberURL(const QString& path)
{
    const std::optional<QString> base = ZQServerConfig::memberBaseURL();
    if (!base)
        return std::nullopt;
    // Base and path are joined as plain text, so the slash between them has to be part of one or
    // the other. The senders turn a nullopt into a failure without using the network.
    const QUrl url(*base + path);
    return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
}

ZQAIRequestServer::Headers bearer(const QString& token)
{
    return {{QByteArrayLiteral("Authorization"), "Bearer " + token.toUtf8()}};
}

// The member state is refreshed first; then `send` builds the request (and reads the token).
// Not signed in, or a failed refresh, fails; a sign-in that is no longer valid also opens the
// sign-in window.
void refreshThen(const ZQAIRequestServerManager::Completion& complete, std::function<void()> send)
{
    // One access serves the check, the refresh and the window, and the callback keeps it alive,
    // even if setCurrent() installs another meanwhile. The token is read later, from whatever
    // current() is by then.
    const std::shared_ptr<ZQAIMemberAccess> access = ZQAIMemberAccess::current();
    if (!access->isLogin()) {
        failLater(complete);
        return;
    }
    access->refreshTokenUserInfo([access, complete, send = std::move(send)](bool success, int code) {
        if (success) {
            // Runs on the thread the refresh calls back on, which may be any; postJSON accepts
            // calls from every thread.
            send();
            return;
        }
        // Other codes, 0 included, fail without a window, because they don't say that the sign-in
        // has expired.
        if (code == ZQAIMemberAccess::kSignInExpiredCode)
            access->showLoginWindow();
        failLater(complete);
    });
}

}  // namespace

ResultWrapper ResultWrapper::initWithSuccess(bool success, const QString& content)
{
    ResultWrapper made;
    made.success = success;
    made.content = content;
    return made;
}

ResultWrapper ResultWrapper::initWithSuccessResultData(bool success, const QJsonObject& resultData)
{
    ResultWrapper made;
    made.success = success;
    made.result = resultData;
    return made;
}

ZQAIRequestServerManager& ZQAIRequestServerManager::defaultManager()
{
    // Not deleted, so the pointer to the manager held by requests still under way stays valid
    // until the process ends.
    static ZQAIRequestServerManager* manager = new ZQAIRequestServerManager;
    return *manager;
}

ZQAIRequestServerManager::ZQAIRequestServerManager()
{
    for (const Language& language : kLanguages)
        m_fromLanguages << QString::fromLatin1(language.name);
    // Drops the first row by position, so "Automatic" has to stay at the head of the table or it
    // would appear among the target languages.
    m_toLanguages = m_fromLanguages.mid(1);
}

QString ZQAIRequestServerManager::downFileUrl() const
{
    // The accessors lock and return copies because the stored values change on other threads: a
    // translation reply, for one, sets the file name on the request thread.
    QMutexLocker lock(&m_mutex);
    return m_downFileUrl;
}

void ZQAIRequestServerManager::setDownFileUrl(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    m_downFileUrl = path;
}

QString ZQAIRequestServerManager::downFileName() const
{
    QMutexLocker lock(&m_mutex);
    return m_downFileName;
}

void ZQAIRequestServerManager::setDownFileName(const QString& name)
{
    QMutexLocker lock(&m_mutex);
    m_downFileName = name;
}

QStringList ZQAIRequestServerManager::fromLanguages() const
{
    QMutexLocker lock(&m_mutex);
    return m_fromLanguages;
}

void ZQAIRequestServerManager::setFromLanguages(const QStringList& languages)
{
    QMutexLocker lock(&m_mutex);
    m_fromLanguages = languages;
}

QStringList ZQAIRequestServerManager::toLanguages() const
{
    QMutexLocker lock(&m_mutex);
    return m_toLanguages;
}

void ZQAIRequestServerManager::setToLanguages(const QStringList& languages)
{
    QMutexLocker lock(&m_mutex);
    m_toLanguages = languages;
}

void ZQAIRequestServerManager::setAlertPresenter(AlertPresenter presenter)
{
    QMutexLocker lock(&g_alertMutex);
    // An empty presenter brings the alert tool back.
    g_alertPresenter = std::move(presenter);
}

QString ZQAIRequestServerManager::aiLanguageCode(const QString& language)
{
    // Takes a name or a code, so converting twice does no harm: "French" gives "fra", and "fra"
    // gives "fra" again. The match is exact, case included; "french" matches no row and gives
    // "auto".
    for (const Language& row : kLanguages)
        if (language == QLatin1String(row.name) || language == QLatin1String(row.code))
            return QString::fromLatin1(row.code);
    return QStringLiteral("auto");
}

QString ZQAIRequestServerManager::removingLineBreaks(const QString& text)
{
    QString joined;
    joined.reserve(text.size());
    // Breaks are dropped and nothing takes their place: "one" and "two" on separate lines become
    // "onetwo".
    for (const QChar c : text)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            joined.append(c);
    return joined;
}

void ZQAIRequestServerManager::aiActionWithContent(const QString& content, int state, const QString& from,
                                                   const QString& to, Completion complete)
{
    // The state also decides what content means: the text itself for 0, 1, 4 and 6, the path of a
    // local file for 2, 3 and 5. Only 4 uses from and to.
    switch (state) {
    case 0:
    case 1:
        aiRewriting(content, state, std::move(complete));
        return;
    case 2:
    case 3:
        uploadTranslateFile(content, std::move(complete));
        return;
    case 4: {
        const Completion completeOnce = once(std::move(complete));
        // Converted here because aiMemberTranslationTextTransReqWithQ sends from and to exactly as
        // it gets them.
        const QString fromCode = aiLanguageCode(from);
        const QString toCode = aiLanguageCode(to);
        refreshThen(completeOnce, [this, content, fromCode, toCode, completeOnce] {
            aiMemberTranslationTextTransReqWithQ(content, fromCode, toCode, completeOnce);
        });
        return;
    }
    case 5:
        extractSummary(content, std::move(complete));
        return;
    case 6:
        aiPonder(content, std::move(complete));
        return;
    default:
        // An unknown state still gets an answer, kUnknownError, so the caller is not left waiting.
        failLater(once(std::move(complete)));
        return;
    }
}

void ZQAIRequestServerManager::sendMemberText(const QString& path, const QJsonObject& body, const QString& token,
                                              int timeout, std::function<ResultWrapper(const QByteArray& body)> decode,
                                              const Completion& complete)
{
    const std::optional<QUrl> url = aiMemberURL(path);
    if (!url) {
        failLater(complete);
        return;
    }
    ZQAIRequestServer::shared().postJSON(*url, bearer(token), body, timeout,
                                         [decode = std::move(decode), complete](const ZQAIHttpReply& reply) {
                                             if (reply.transportFailed) {
                                                 // The network's description goes to the log only;
                                                 // the caller sees kUnknownError.
                                                 qInfo().noquote() << reply.errorDescription;
                                                 complete(failure());
                                                 return;
                                             }
                                             // The HTTP status is not consulted: a 500 with a JSON
                                             // body reaches the decoder like a 200 does, and the
                                             // code inside the body decides.
                                             complete(decode(reply.body));
                                         });
}

void ZQAIRequestServerManager::aiMemberRewritingWithContent(const QString& content, int state, Completion complete)
{
    // A completion that aiRewriting has wrapped already gets a second wrapper. The layers nest
    // without changing the outcome, and a direct call is covered as well.
    const Completion completeOnce = once(std::move(complete));
    // Read at this point and not before the refresh, so that a token changed by the refresh is the
    // one sent.
    const QString token = ZQAIMemberAccess::current()->accessToken();
    if (token.isEmpty()) {
        failLater(completeOnce);
        return;
    }
    // State 1 goes to kCorrectTyposPath, any other value to kRewritePath. Both replies have the
    // same shape, so one decoder serves them.
    sendMemberText(state == 1 ? kCorrectTyposPath : kRewritePath, QJsonObject{{QStringLiteral("content"), content}},
                   token, ZQAIRequestServer::kTextTimeout, readRewritingReply, completeOnce);
}

void ZQAIRequestServerManager::aiRewriting(const QString& content, int state, Completion complete)
{
    const Completion completeOnce = once(std::move(complete));
    // The same wrapper goes in twice: refreshThen uses it when the refresh fails, the lambda when
    // the request is sent. They share one flag, so the caller hears of one outcome.
    refreshThen(completeOnce,
                [this, content, state, completeOnce] { aiMemberRewritingWithContent(content, state, completeOnce); });
}

void ZQAIRequestServerManager::aiMemberPonderWithContent(const QString& content, Completion complete)
{
    const Completion completeOnce = once(std::move(complete));
    const QString token = ZQAIMemberAccess::current()->accessToken();
    if (token.isEmpty()) {
        failLater(completeOnce);
        return;
    }
    // Differs from rewriting in its decoder: readAnswerReply passes an empty answer on as it is,
    // also on failure.
    sendMemberText(kDeepSeekPath, QJsonObject{{QStringLiteral("content"), content}}, token,
                   ZQAIRequestServer::kTextTimeout, readAnswerReply, completeOnce);
}

void ZQAIRequestServerManager::aiPonder(const QString& content, Completion complete)
{
    const Completion completeOnce = once(std::move(complete));
    refreshThen(completeOnce, [this, content, completeOnce] { aiMemberPonderWithContent(content, completeOnce); });
}

void ZQAIRequestServerManager::aiMemberTranslationTextTransReqWithQ(const QString& text, const QString& from,
                                                                    const QString& to, Completion complete)
{
    const Completion completeOnce = once(std::move(complete));
    // Without an identifier of this computer the service cannot take the request.
    const QString uuid = platformUUIDString();
    if (uuid.isEmpty()) {
        failLater(completeOnce);
        return;
    }
    // from and to must be language codes by now, and the line breaks leave the text only here, so
    // callers can pass it as typed.
    const QJsonObject body{{QStringLiteral("text"), removingLineBreaks(text)},
                           {QStringLiteral("from"), from},
                           {QStringLiteral("to"), to},
                           {QStringLiteral("uuid"), uuid},
                           {QStringLiteral("platform"), kPlatform},
                           {QStringLiteral("app_name"), ZQDataManager::appIdentifier()}};
    sendMemberText(kTextTransPath, body, ZQAIMemberAccess::current()->accessToken(), ZQAIRequestServer::kTextTimeout,
                   readAnswerReply, completeOnce);
}

ResultWrapper ZQAIRequestServerManager::readTranslateHandleReply(const QByteArray& body)
{
    const std::optional<QJsonObject> object = readObject(body);
    // A body that is not JSON gives an empty failure text here, while the other decoders use
    // kUnknownError.
    if (!object)
        return failure(QString());
    const QString message = textOf(object->value(QLatin1String("message")));
    if (codeOfText(object->value(QLatin1String("code"))) != 200)
        return failure(message);
    const QJsonValue data = object->value(QLatin1String("data"));
    const QString address = textOf(data.toObject().value(QLatin1String("ossDownUrl")));
    const QString name = textOf(data.toObject().value(QLatin1String("downFileName")));
    // Code 200 is not enough: without an address to download from and a file name the reply fails,
    // with its own message if it has one.
    if (!data.isObject() || address.isEmpty() || name.isEmpty())
        return failure(message.isEmpty() ? kUnknownError : message);
    // The result has room for the address only, so the name is kept for downFileName(). Storing it
    // after the checks means that a failed reply leaves the earlier name in place.
    setDownFileName(name);
    return ResultWrapper::initWithSuccess(true, address);
}

void ZQAIRequestServerManager::aiTranslationFileTranslateHandleWithFileKey(const QString& fileKey, const QString& from,
                                                                           const QString& to, Completion complete)
{
    // Names and codes both work for from and to, since aiLanguageCode maps a code to itself.
    // fileKey is the content of a successful upload.
    const QJsonObject body{{QStringLiteral("fileKey"), fileKey},
                           {QStringLiteral("from"), aiLanguageCode(from)},
                           {QStringLiteral("to"), aiLanguageCode(to)}};
    // No refresh comes first; the current token is used as it is. The decoder is a lambda over
    // this object because reading the reply also stores the file name.
    sendMemberText(
        kFileTranslateHandlePath, body, ZQAIMemberAccess::current()->accessToken(),
        ZQAIRequestServer::kTranslateHandleTimeout,
        [this](const QByteArray& reply) { return readTranslateHandleReply(reply); }, once(std::move(complete)));
}

void ZQAIRequestServerManager::uploadForm(const QString& path, const QString& filePath, bool calculate,
                                          const QString& token,
                                          std::function<ResultWrapper(const std::optional<QJsonValue>& reply)> decode,
                                          const Completion& complete)
{
    const std::optional<QUrl> url = aiMemberURL(path);
    if (!url) {
        failLater(complete);
        return;
    }
    QList<std::pair<QString, QByteArray>> fields;
    if (calculate)
        fields.append({QStringLiteral("calculate"), QByteArrayLiteral("1")});
    // The document goes as the one file part; one that cannot be read is left out and the
    // service's reply tells.
    auto addFile = [filePath](QHttpMultiPart& form) {
        // Created on the worker thread, where the form lives, since a child must share its
        // parent's thread. postForm makes the form a child of the reply, so the file stays open
        // through the upload and closes with the reply.
        auto* file = new QFile(filePath, &form);
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            return;
        }
        QHttpPart part;
        // Only the last part of the path is sent: /tmp/a/report.pdf goes out as report.pdf.
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(QFileInfo(filePath).fileName()));
        part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
        // The part only points at the device, which is read during sending, so the file has to
        // outlive this function.
        part.setBodyDevice(file);
        form.append(part);
    };
    ZQAIRequestServer::shared().postForm(
        *url, fields, addFile, bearer(token),
        [decode = std::move(decode), complete](const std::optional<QJsonValue>& reply,
                                               const std::optional<QString>& error) {
            if (error)
                qInfo().noquote() << *error;
            // When there is an error the reply is nullopt, which both upload decoders turn into
            // kUnknownError; the error's text only reaches the log.
            complete(decode(reply));
        });
}

void ZQAIRequestServerManager::uploadTranslateFile(const QString& filePath, Completion complete)
{
    const Completion completeOnce = once(std::move(complete));
    const std::shared_ptr<ZQAIMemberAccess> access = ZQAIMemberAccess::current();
    const QString token = access->accessToken();
    if (token.isEmpty()) {
        // The failure is reported whatever follows: the upload is not resumed after a sign-in or a
        // refresh, so the caller has to start it again.
        failLater(completeOnce);
        if (!access->isLogin()) {
            access->showLoginWindow();
            return;
        }
        // Signed in but without a token: the refresh serves to find out whether the sign-in has
        // expired, and only that opens the window.
        access->refreshTokenUserInfo([access](bool success, int code) {
            if (!success && code == ZQAIMemberAccess::kSignInExpiredCode)
                access->showLoginWindow();
        });
        return;
    }
    uploadForm(kFileUploadPath, filePath, true, token, readUploadReply, completeOnce);
}

void ZQAIRequestServerManager::extractSummary(const QString& filePath, Completion complete)
{
    const Completion completeOnce = once(std::move(complete));
    const QString token = ZQAIMemberAccess::current()->accessToken();
    // Unlike uploadTranslateFile, a missing token simply fails here, with neither a refresh nor a
    // sign-in window.
    if (token.isEmpty()) {
        failLater(completeOnce);
        return;
    }
    // Sent without the "calculate" field that the translation upload carries.
    uploadForm(kExtractSummaryPath, filePath, false, token, readSummaryReply, completeOnce);
}

void ZQAIRequestServerManager::downloadFileWithFilePath(const QString& address, const QString&, const QString& toPath,
                                                        Completion complete)
{
    const Completion completeOnce = once(std::move(complete));
    // Shows the alert first and completes after that call returns. Each use below is queued on the
    // request thread, as other completions are.
    auto fail = [completeOnce](const QString& message) {
        showAlert(message);
        completeOnce(failure(message));
    };
    // Cleared before the checks, so that downFileUrl() doesn't go on naming an earlier download's
    // file when this address is refused.
    setDownFileUrl(QString());
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        ZQAIRequestServer::shared().async([fail] { fail(appLocalizedString(QStringLiteral("Invalid file link"))); });
        return;
    }
    if (toPath.isEmpty()) {
        ZQAIRequestServer::shared().async([fail] { fail(appLocalizedString(QStringLiteral("Failed to save file")) + QStringLiteral(":no target path")); });
        return;
    }
    // Set before the transfer starts and kept if it fails, so a path here says where the file is
    // meant to go, not that it exists.
    setDownFileUrl(toPath);
    // The download manager lives on the GUI thread; its outcome is reported on the request thread.
    orlo::MainQueue::async([url, toPath, fail, completeOnce] {
        ZQDownloadManager::shared().download(
            url, toPath, nullptr,
            [toPath, fail, completeOnce](const std::optional<QString>& file, const std::optional<ZQRequestError>& error) {
                // file and error arrive as references, so the queued task takes copies of them.
                ZQAIRequestServer::shared().async([toPath, fail, completeOnce, file, error] {
                    if (file) {
                        // Reports the path that was asked for; file only serves as the sign of
                        // success.
                        completeOnce(ResultWrapper::initWithSuccess(true, toPath));
                        return;
                    }
                    const QString description = error ? error->message : QString();
                    // Writing the file failed, not the transfer: no HTTP error came.
                    const bool savingFailed = error && error->networkError == QNetworkReply::UnknownContentError &&
                                              (error->httpStatus == 0 || (error->httpStatus >= 200 && error->httpStatus < 300));
                    // UnknownContentError with status 0 or 200 gives "Failed to save file"; the
                    // same error with status 403, or a different network error, gives "Download
                    // failed".
                    const QString title = savingFailed ? QStringLiteral("Failed to save file") : QStringLiteral("Download failed");
                    // Only the title is translated. Without an error object the message ends at
                    // the colon, as in "Download failed:".
                    fail(appLocalizedString(title) + QLatin1Char(':') + description);
                });
            });
    });
}
