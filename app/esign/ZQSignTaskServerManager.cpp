/*
 * Sends the signing service's requests through ZQRequestServer and turns the answers into a
 * ZQSignTaskServerReply. A request function returns false when it cannot start, for want of a
 * token, an address or needed data, and the completion is then not called; after true the outcome
 * comes through the completion. Answers come in two shapes, with the payload under "result" or
 * under "data", and each request is tied to the handler for its shape. The token is read once per
 * request and copied into the callback that sets the headers.
 */
#include "esign/ZQSignTaskServerManager.h"

#include "account/ZQMemberInfo.h"
#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskManager.h"
#include "shell/ZQServerConfig.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <QVariantMap>

namespace {

// The reply object: the decoded answer, or for a failed exchange the JSON object of the body the
// server sent with its error status; an empty object otherwise.
QJsonObject replyObject(const std::optional<QJsonValue>& response, const std::optional<ZQRequestError>& error)
{
    // When there is an error it alone decides and the response is ignored.
    if (error) {
        if (error->body.isEmpty())
            return {};
        // Text that is not JSON, such as an HTML error page, gives a null document and so an empty
        // object; the handlers then report a failure.
        const QJsonDocument document = QJsonDocument::fromJson(error->body);
        return document.isObject() ? document.object() : QJsonObject();
    }
    return response && response->isObject() ? response->toObject() : QJsonObject();
}

// Why the exchange never reached the server; empty when it got an answer, an error status too.
QString connectionProblemOf(const std::optional<ZQRequestError>& error)
{
    return error && error->body.isEmpty() ? error->connectionProblem() : QString();
}

QString accessToken() { return ZQMemberInfo::shared().access_token(); }

// The shared path of the requests without a body. The handler is a plain function pointer, so it
// can hold no state of its own; what belongs to the call travels in the completion.
bool sendGET(const QString& path, const QList<std::pair<QString, int64_t>>& query,
             ZQSignTaskServerManager::Completion completion,
             void (*handler)(const std::optional<QJsonValue>&, const std::optional<ZQRequestError>&,
                             const ZQSignTaskServerManager::Completion&))
{
    const QString token = accessToken();
    if (token.isEmpty())
        return false;
    const std::optional<QUrl> url = ZQSignTaskServerManager::endpointURL(path, query);
    if (!url)
        return false;
    ZQRequestServer::requestServer().requestWithUrlString(
        url->toString(QUrl::FullyEncoded), ZQRequestServerMethodType::get, {},
        [token](QNetworkRequest& request) { ZQSignTaskServerManager::setRequestHeaders(request, token); },
        [completion = std::move(completion), handler](const std::optional<QJsonValue>& response,
                                                      const std::optional<ZQRequestError>& error) {
            handler(response, error, completion);
        });
    return true;
}

}  // namespace

void ZQSignTaskServerManager::setRequestHeaders(QNetworkRequest& request, const QString& token)
{
    // Only this function adds the app's own User-Agent; setAuthorizationHeader alone leaves that
    // header as it was.
    request.setRawHeader("User-Agent", kUserAgent);
    setAuthorizationHeader(request, token);
}

void ZQSignTaskServerManager::setAuthorizationHeader(QNetworkRequest& request, const QString& token)
{
    // bearerSetUp returns a function that sets up a request, and it is applied here at once.
    ZQRequestServer::bearerSetUp(token)(request);
}

// The strict reading: the code must be 200, the message exactly "success" and "result" an object.
// A message of "Success" fails, as the comparison heeds case.
void ZQSignTaskServerManager::handleResultReply(const std::optional<QJsonValue>& response,
                                                const std::optional<ZQRequestError>& error, const Completion& completion)
{
    if (!completion)
        return;
    const QJsonObject reply = replyObject(response, error);
    const std::optional<int64_t> code = signTaskInteger(reply.value(QStringLiteral("code")));
    const QJsonValue msg = reply.value(QStringLiteral("msg"));
    const QJsonValue result = reply.value(QStringLiteral("result"));
    // A missing or non-integer code is an empty optional, which never equals 200, so it needs no
    // test of its own.
    if (code == 200 && msg.isString() && msg.toString() == QLatin1String("success") && result.isObject()) {
        completion(true, ZQSignTaskServerReply{result.toObject(), QStringLiteral("success"), 200, {}});
        return;
    }
    // The server's code and message are not passed on; the reply holds only the connection
    // problem, which is empty when the server did answer.
    completion(false, ZQSignTaskServerReply{{}, {}, 0, connectionProblemOf(error)});
}

// The looser reading: a "data" object alone makes the reply a success. The message and code are
// handed on for the caller to judge, as an empty text and 0 when they are absent.
void ZQSignTaskServerManager::handleDataReply(const std::optional<QJsonValue>& response,
                                              const std::optional<ZQRequestError>& error, const Completion& completion)
{
    if (!completion)
        return;
    const QJsonObject reply = replyObject(response, error);
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (!data.isObject()) {
        completion(false, ZQSignTaskServerReply{{}, {}, 0, connectionProblemOf(error)});
        return;
    }
    const QJsonValue msg = reply.value(QStringLiteral("msg"));
    completion(true, ZQSignTaskServerReply{data.toObject(), msg.isString() ? msg.toString() : QString(),
                                           signTaskInteger(reply.value(QStringLiteral("code"))).value_or(0), {}});
}

std::optional<QUrl> ZQSignTaskServerManager::endpointURL(const QString& path,
                                                         const QList<std::pair<QString, int64_t>>& query)
{
    const std::optional<QString> base = ZQServerConfig::signingBaseURL();
    // Without a configured base address there is no URL, and the request functions return false.
    if (!base)
        return std::nullopt;
    // The two are joined as plain text, so the slash between them has to come from one of them.
    QUrl url(*base + path);
    if (!url.isValid())
        return std::nullopt;
    // setQuery replaces a query that the joined address already has, so it is called only when
    // there are items. The pairs page 1 and per_page 20 become "page=1&per_page=20".
    if (!query.isEmpty()) {
        QUrlQuery items;
        for (const auto& [key, value] : query)
            items.addQueryItem(key, QString::number(value));
        url.setQuery(items);
    }
    return url;
}

bool ZQSignTaskServerManager::requestTaskList(const Completion& completion)
{
    // Asks for the first page with at most 20 entries. The payload is the "data" object, in which
    // applyTaskList looks for "tasks".
    return sendGET(kTaskListPath, {{QStringLiteral("page"), 1}, {QStringLiteral("per_page"), 20}}, completion,
                   &handleDataReply);
}

bool ZQSignTaskServerManager::requestTaskDetail(const std::shared_ptr<ZQSignTask>& task, const Completion& completion)
{
    // A task without an id does not stop the request; it goes out with 0.
    const int64_t id = task && task->detail ? task->detail->task_id.value_or(0) : 0;
    return sendGET(kTaskDetailPath, {{QStringLiteral("task_id"), id}}, completion, &handleResultReply);
}

bool ZQSignTaskServerManager::voidTask(const std::shared_ptr<ZQSignTask>& task, const Completion& completion)
{
    // Here an unknown id is sent as -1, where requestTaskDetail sends 0.
    const int64_t id = task && task->detail ? task->detail->task_id.value_or(-1) : -1;
    return sendGET(kVoidTaskPath, {{QStringLiteral("task_id"), id}}, completion, &handleDataReply);
}

bool ZQSignTaskServerManager::updateSigner(const std::shared_ptr<ZQSignTask>& task, const ZQSignTask_Stage& stage,
                                           const QString& name, const QString& email, const Completion& completion)
{
    // Unlike the two requests above, this one is not sent without a task id.
    if (!task || !task->detail || !task->detail->task_id)
        return false;
    const QString token = accessToken();
    if (token.isEmpty())
        return false;
    const std::optional<QUrl> url = endpointURL(kUpdateSignerPath);
    if (!url)
        return false;
    // The stage supplies the signer to be replaced, the arguments the new one. The casts to qint64
    // are needed where int64_t is a plain long, for which QVariant has no matching constructor.
    const QVariantMap body = {
        {QStringLiteral("task_id"), qint64(*task->detail->task_id)},
        {QStringLiteral("stage_id"), qint64(stage.stage_id)},
        {QStringLiteral("reason"), QStringLiteral("Change Signer")},
        {QStringLiteral("old_email"), stage.email},
        {QStringLiteral("old_name"), stage.name},
        {QStringLiteral("new_signer"), QVariantMap{{QStringLiteral("email"), email}, {QStringLiteral("name"), name}}},
    };
    ZQRequestServer::requestServer().requestWithUrlString(
        url->toString(QUrl::FullyEncoded), ZQRequestServerMethodType::post, body,
        [token](QNetworkRequest& request) { setAuthorizationHeader(request, token); },
        [completion](const std::optional<QJsonValue>& response, const std::optional<ZQRequestError>& error) {
            handleDataReply(response, error, completion);
        });
    return true;
}

// Builds the JSON description of the request without sending it. The entries of signers, ccInfos
// and files are used without a null test, so the lists must hold no null pointers.
QJsonObject ZQSignTaskServerManager::createTaskBody(const ZQSignTask& task, const QJsonObject& settings)
{
    QJsonArray signers;
    // The sequence counts from 1 in list order, so reordering the signers changes it.
    for (qsizetype i = 0; i < task.signers.size(); ++i)
        signers.append(QJsonObject{{QStringLiteral("name"), task.signers[i]->name},
                                   {QStringLiteral("email"), task.signers[i]->email},
                                   {QStringLiteral("sequence"), int(i + 1)}});
    QJsonArray copies;
    if (task.detail && task.detail->task_setting)
        for (const std::shared_ptr<ZQSignTask_ccInfo>& copy : task.detail->task_setting->ccInfos)
            copies.append(QJsonObject{{QStringLiteral("name"), copy->name.value_or(QString())},
                                      {QStringLiteral("email"), copy->email.value_or(QString())}});
    QJsonArray files;
    for (const std::shared_ptr<ZQSignTaskFile>& file : task.files)
        files.append(QJsonObject{{QStringLiteral("file_name"), file->fileName.value_or(QString())},
                                 {QStringLiteral("page_count"), qint64(file->pageCount)}});
    // The fields placed in the prepare step, on the pages of the request's first document.
    QJsonArray placed;
    for (const ZQSignPlacedField& field : task.placedFields) {
        // The page and rectangle go out as they are stored. Only the signer is shifted:
        // signerIndex 0 is sent as 1, to match the sequence above.
        QJsonObject entry{{QStringLiteral("kind"), int(field.kind)},
                          {QStringLiteral("page"), field.pageIndex},
                          {QStringLiteral("rect"), QJsonObject{{QStringLiteral("x"), field.rect.x()},
                                                               {QStringLiteral("y"), field.rect.y()},
                                                               {QStringLiteral("width"), field.rect.width()},
                                                               {QStringLiteral("height"), field.rect.height()}}}};
        // The signer by its sequence in "signers"; a field placed before there was any has none.
        if (field.signerIndex >= 0 && field.signerIndex < task.signers.size())
            entry.insert(QStringLiteral("signer"), field.signerIndex + 1);
        placed.append(entry);
    }
    // The settings go in first because insert overwrites an existing key: a "signers" entry among
    // them gives way to the request's own list.
    QJsonObject body = settings;
    body.insert(QStringLiteral("task_name"), task.task_name);
    body.insert(QStringLiteral("has_order"), task.detail && task.detail->has_order);
    body.insert(QStringLiteral("signers"), signers);
    body.insert(QStringLiteral("cc_infos"), copies);
    body.insert(QStringLiteral("files"), files);
    // Left out when nothing was placed; a "fields" entry from the settings would then remain.
    if (!placed.isEmpty())
        body.insert(QStringLiteral("fields"), placed);
    return body;
}

// Sends a multipart form: the description as the text field "task", then one part per document.
// The parts follow the order of task.files, as does the "files" list in the description, so the
// two can be matched by position.
bool ZQSignTaskServerManager::createTask(const ZQSignTask& task, const QJsonObject& settings,
                                         const Completion& completion)
{
    const QString token = accessToken();
    if (token.isEmpty() || task.files.isEmpty())
        return false;
    const std::optional<QUrl> url = endpointURL(kCreateTaskPath);
    if (!url)
        return false;
    // All documents are read into memory before anything is sent, so one that cannot be opened, or
    // has no path, ends the call with false and no half-made request at the server.
    QList<std::pair<QString, QByteArray>> documents;
    for (const std::shared_ptr<ZQSignTaskFile>& file : task.files) {
        QFile source(file->path.value_or(QString()));
        if (!source.open(QIODevice::ReadOnly))
            return false;
        documents.append({file->fileName.value_or(QStringLiteral("document.pdf")), source.readAll()});
    }
    // The description travels as one text value, so its nested lists are turned into compact JSON
    // first.
    const QVariantMap fields = {
        {QStringLiteral("task"), QString::fromUtf8(QJsonDocument(createTaskBody(task, settings)).toJson(QJsonDocument::Compact))}};
    ZQRequestServer::requestServer().requestWithUrlString(
        url->toString(QUrl::FullyEncoded), ZQRequestServerMethodType::post, fields,
        [token](QNetworkRequest& request) { setRequestHeaders(request, token); },
        [documents](QHttpMultiPart& form) {
            for (const auto& [name, bytes] : documents) {
                QHttpPart part;
                part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/pdf"));
                QString quoted = name;
                // A quotation mark would end the quoted file name too early in the header: plan
                // "B".pdf is sent as plan _B_.pdf.
                quoted.replace(QLatin1Char('"'), QLatin1Char('_'));
                part.setHeader(QNetworkRequest::ContentDispositionHeader,
                               QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(quoted));
                part.setBody(bytes);
                form.append(part);
            }
        },
        [completion](const std::optional<QJsonValue>& response, const std::optional<ZQRequestError>& error) {
            if (!completion)
                return;
            // An error ends the call here, before any body is looked at. The connection problem is
            // empty when the server answered with an error status.
            if (error) {
                completion(false, ZQSignTaskServerReply{{}, {}, 0, connectionProblemOf(error)});
                return;
            }
            // A refusal keeps the server's own message for the member.
            const QJsonObject envelope = replyObject(response, std::nullopt);
            const QJsonValue msg = envelope.value(QStringLiteral("msg"));
            // Prepared beforehand because handleDataReply drops the message and code when it
            // reports a failure.
            const ZQSignTaskServerReply refused{{}, msg.isString() ? msg.toString() : QString(),
                                                signTaskInteger(envelope.value(QStringLiteral("code"))).value_or(0), {}};
            handleDataReply(response, std::nullopt, [completion, refused](bool success, const ZQSignTaskServerReply& reply) {
                // A "data" object is not enough: it must hold an integer task_id. An answer with
                // code 200, message "ok" and empty data reaches the member as false with "ok" and
                // 200. The test is for presence, so an id of 0 would count.
                const bool created = success && signTaskInteger(reply.payload.value(QStringLiteral("task_id")));
                completion(created, created ? reply : refused);
            });
        });
    return true;
}
