#pragma once

#include "account/ZQRequestServer.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QNetworkRequest;
class ZQSignTask;
struct ZQSignTask_Stage;

// What a reply of the signing-request server carried: the object under "result" or "data", its
// "msg" and "code". A failed reply hands an empty record, with why the server was not reached
// when it was not.
struct ZQSignTaskServerReply {
    QJsonObject payload;
    QString msg;
    int64_t code = 0;
    // ZQRequestError::connectionProblem() of an exchange that got no answer; empty otherwise.
    QString connectionProblem;
};

class SignTaskServerConfig {};

// What is said to the signing-request server: the headers and the two reply envelopes, and the
// four calls built on them. Nothing here keeps state; the replies arrive on the GUI thread.
class ZQSignTaskServerManager {
public:
    using Completion = std::function<void(bool success, const ZQSignTaskServerReply& reply)>;

    static inline const QString kTaskListPath = QStringLiteral("/member-system-website/sign/getTaskList");
    static inline const QString kTaskDetailPath = QStringLiteral("/member-system-website/sign/getTaskDetail");
    static inline const QString kVoidTaskPath = QStringLiteral("/member-system-website/sign/voidSignTask");
    static inline const QString kUpdateSignerPath = QStringLiteral("/member-system-website/sign/updateSigner");
    static inline const QString kCreateTaskPath = QStringLiteral("/member-system-website/sign/createTask");
    static inline const QByteArray kUserAgent = QByteArrayLiteral("OrloPDF-SignTask/1.0");

    // "User-Agent", then "Authorization: Bearer <token>".
    static void setRequestHeaders(QNetworkRequest& request, const QString& token);
    // "Authorization" only.
    static void setAuthorizationHeader(QNetworkRequest& request, const QString& token);

    // Success needs "code" the integer 200, "msg" exactly "success" and an object "result".
    static void handleResultReply(const std::optional<QJsonValue>& response, const std::optional<ZQRequestError>& error,
                                  const Completion& completion);
    // Success needs an object "data"; "code" and "msg" are passed on as they came.
    static void handleDataReply(const std::optional<QJsonValue>& response, const std::optional<ZQRequestError>& error,
                                const Completion& completion);

    // The endpoint's address with its query, or none when the base address is not one the app
    // sends to.
    static std::optional<QUrl> endpointURL(const QString& path, const QList<std::pair<QString, int64_t>>& query = {});

    // Each call reads the member's access token first and sends nothing without one (answering
    // false); with a token it answers true and the completion follows with the reply.
    static bool requestTaskList(const Completion& completion);
    // "task_id" 0 for a request without one.
    static bool requestTaskDetail(const std::shared_ptr<ZQSignTask>& task, const Completion& completion);
    // "task_id" -1 for a request without one.
    static bool voidTask(const std::shared_ptr<ZQSignTask>& task, const Completion& completion);
    // Also false without the request's id.
    static bool updateSigner(const std::shared_ptr<ZQSignTask>& task, const ZQSignTask_Stage& stage,
                             const QString& name, const QString& email, const Completion& completion);
    // Sends a new request: a multipart form of the JSON field "task" (its name, signers in order,
    // copy recipients and `settings`, which the caller fills with message, expiry and reminder)
    // and one "file" part per document, bytes as they lie on disk. Success needs the data
    // envelope with a whole "task_id"; a failed exchange is a failure whatever its body says.
    // False, and nothing sent, without a token, without documents or when a document cannot
    // be read.
    static bool createTask(const ZQSignTask& task, const QJsonObject& settings, const Completion& completion);
    // The "task" field of the create call.
    static QJsonObject createTaskBody(const ZQSignTask& task, const QJsonObject& settings);
};
