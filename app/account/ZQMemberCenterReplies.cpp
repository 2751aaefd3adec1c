// The readers of ZQMemberCenterManager: member-service replies into ZQMemberCenterResult.

#include "account/ZQMemberCenterManager.h"

#include "platform/SettingsStore.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

QJsonObject objectResult(const QJsonObject& envelope)
{
    return envelope.value(QLatin1String("result")).toObject();
}

ZQMemberCenterResult baseResult(const QJsonObject& envelope)
{
    ZQMemberCenterResult result;
    result.code = ZQRequestResultModel::integerValue(envelope.value(QLatin1String("code")));
    result.msg = text(envelope, "msg");
    return result;
}
}  // namespace

ZQMemberUserInfo ZQMemberUserInfo::fromDictionary(const QVariantMap& dictionary)
{
    auto read = [&](const char* key) {
        const QVariant value = dictionary.value(QLatin1String(key));
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    };
    ZQMemberUserInfo info;
    info.id = read("id");
    info.email = read("email");
    info.fullName = read("fullName");
    info.validFlag = read("validFlag");
    return info;
}

QVariantMap ZQMemberUserInfo::toDictionary() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("email"), email},
            {QStringLiteral("fullName"), fullName},
            {QStringLiteral("validFlag"), validFlag},
            {QStringLiteral("avatarUrl"), avatarUrl}};
}

QJsonObject ZQMemberCenterManager::readReplyEnvelope(const Response& response, const Failure& error)
{
    if (error && !error->body.isEmpty()) {
        const QJsonDocument body = QJsonDocument::fromJson(error->body);
        return body.isObject() ? body.object() : QJsonObject();
    }
    return response && response->isObject() ? response->toObject() : QJsonObject();
}

void ZQMemberCenterManager::readLoginReply(const Response& response, const Failure& error, const Completion& completion)
{
    const QJsonObject envelope = readReplyEnvelope(response, error);
    const QJsonObject tokens = objectResult(envelope);
    ZQMemberCenterResult result = baseResult(envelope);
    result.login_Result = ZQMemberLoginResult{text(tokens, "refresh_token"), text(tokens, "access_token"),
                                              text(tokens, "token_type"), text(tokens, "expires_in")};
    if (completion)
        completion(result.code == 200, result);
}

void ZQMemberCenterManager::readResultReply(const Response& response, const Failure& error, const Completion& completion)
{
    const QJsonObject envelope = readReplyEnvelope(response, error);
    ZQMemberCenterResult result = baseResult(envelope);
    result.result = envelope.value(QLatin1String("result")).toBool(false);
    if (completion)
        completion(result.code == 200, result);
}

void ZQMemberCenterManager::readResultStrReply(const Response& response, const Failure& error,
                                               const Completion& completion)
{
    const QJsonObject envelope = readReplyEnvelope(response, error);
    ZQMemberCenterResult result = baseResult(envelope);
    result.resultStr = text(envelope, "result");
    if (completion)
        completion(result.code == 200, result);
}

void ZQMemberCenterManager::readUserInfoReply(const Response& response, const Failure& error,
                                              const Completion& completion)
{
    const QJsonObject envelope = readReplyEnvelope(response, error);
    const QJsonObject profile = objectResult(envelope);
    ZQMemberUserInfo info;
    info.id = text(profile, "id");
    info.email = text(profile, "email");
    info.fullName = text(profile, "fullName");
    info.validFlag = text(profile, "validFlag");
    info.avatarUrl = text(profile, "avatarUrl");
    if (!profile.isEmpty()) {
        // Whatever the code says: a reply with a profile is what the next start falls back on.
        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
        settings.setValue(ZQMemberInfo::kUserInfoSavedKey, info.toDictionary());
        settings.synchronize();
        settings.setValue(ZQMemberInfo::kUserInfoSavedDateKey, QDate::currentDate().toString(Qt::ISODate));
        settings.synchronize();
    }
    ZQMemberCenterResult result = baseResult(envelope);
    result.userInfo = info;
    if (completion)
        completion(result.code == 200, result);
}

void ZQMemberCenterManager::readLogOffReply(const Response& response, const Failure& error, const Completion& completion)
{
    const QJsonObject envelope = readReplyEnvelope(response, error);
    const QJsonObject state = objectResult(envelope);
    ZQMemberCenterResult result = baseResult(envelope);
    result.logOff = ZQMemberLogOff{text(state, "currentTime"), text(state, "logOffTime")};
    if (completion)
        completion(result.code == 200, result);
}
