/*
 * Builds the member service's requests and acts on the replies. An operation puts together an
 * address and parameters, hands them to the request layer, and names the reader that turns the
 * reply into a success flag and result for the caller's completion; the password reset reads its
 * reply itself. The profile and sign-out replies also change the shared member state: a profile
 * fills it, and a rejected token or a confirmed sign-out clears it and then posts a notification.
 */
#include "account/ZQMemberCenterManager.h"

#include "account/ZQDeviceIdentity.h"
#include "account/ZQMemberCenterErrorCodeType.h"
#include "shell/ZQServerConfig.h"

#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTimeZone>

namespace {
// The fallback keeps the `appVersion` field filled when the application has set no version.
QString appVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}

// None for a sign-in without a platform. Callers differ in what they do then: thirdLoginBody()
// leaves the field out, validBindEmail() sends "1", the same as microsoft.
std::optional<QString> platformCode(thirdLoginType type)
{
    switch (type) {
    case thirdLoginType::microsoft:
        return QStringLiteral("1");
    case thirdLoginType::google:
        return QStringLiteral("2");
    case thirdLoginType::apple:
        return QStringLiteral("3");
    case thirdLoginType::none:
        break;
    }
    return std::nullopt;
}

// The member service's address of a path, or empty text when its base is refused (the request
// layer then fails the request without sending it).
QString memberURL(const QString& path, const QString& query = QString())
{
    // Without a base this leaves the bare path, with no scheme or host. The query is appended as
    // it stands, so any encoding must be done before.
    const QString url = ZQServerConfig::memberBaseURL().value_or(QString()) + path;
    return query.isEmpty() ? url : url + QLatin1Char('?') + query;
}

// The way out for the operations that have a reader function. `reader` is a plain function
// pointer, so it holds no state; the completion is kept in the reply handler and handed to the
// reader when the reply comes.
void send(const QString& url, ZQRequestServerMethodType method, const QVariantMap& params,
          void (*reader)(const ZQMemberCenterManager::Response&, const ZQMemberCenterManager::Failure&,
                         const ZQMemberCenterManager::Completion&),
          ZQMemberCenterManager::Completion completion, ZQRequestServer::RequestSetUp setUp = nullptr)
{
    ZQRequestServer::requestServer().requestWithUrlString(
        url, method, params, std::move(setUp),
        [reader, completion = std::move(completion)](const ZQMemberCenterManager::Response& response,
                                                     const ZQMemberCenterManager::Failure& error) {
            reader(response, error, completion);
        });
}

QVariantMap thirdLoginBody(thirdLoginType type, const QString& loginToken)
{
    QVariantMap body = ZQMemberCenterManager::deviceFields();
    body.insert(QStringLiteral("loginToken"), loginToken);
    if (const std::optional<QString> code = platformCode(type))
        body.insert(QStringLiteral("thirdPlatform"), *code);
    return body;
}
}  // namespace

// Collected anew at each call, the machine id file included. A device id that cannot be made is
// sent as empty text and does not stop the request.
QVariantMap ZQMemberCenterManager::deviceFields()
{
    // The zone's daylight-saving abbreviation is asked for all year, whether or not it is in
    // force; an invalid zone gives empty text.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return {{QStringLiteral("appId"), QStringLiteral("1")},
            {QStringLiteral("deviceSign"), platformUUIDString()},
            {QStringLiteral("deviceName"), deviceUserFullName()},
            {QStringLiteral("model"), QStringLiteral("mac")},
            {QStringLiteral("modelDetail"), QStringLiteral("DMG_DOWNLOAD")},
            {QStringLiteral("os"), QString()},
            {QStringLiteral("language"), QLocale::system().name()},
            {QStringLiteral("timeZone"),
             zone.isValid() ? zone.displayName(QTimeZone::DaylightTime, QTimeZone::ShortName, QLocale::system())
                            : QString()},
            {QStringLiteral("appVersion"), appVersion()}};
}

void ZQMemberCenterManager::memberLogin(const QString& email, const QString& credential,
                                        const std::optional<QString>& password, bool usePassword, Completion completion)
{
    QVariantMap body = deviceFields();
    body.insert(QStringLiteral("email"), email);
    // `credential` is a password or a code, by `usePassword`. With a code, `password` may add a
    // password; without one the key is still there, holding null. In a password sign-in the
    // `password` argument is ignored.
    if (usePassword) {
        body.insert(QStringLiteral("password"), credential);
    } else {
        body.insert(QStringLiteral("code"), credential);
        body.insert(QStringLiteral("password"), password ? QVariant(*password) : QVariant::fromValue(nullptr));
    }
    send(memberURL(QStringLiteral("/member-system-sso/auth/memberLogin")), ZQRequestServerMethodType::post, body,
         &readLoginReply, std::move(completion));
}

void ZQMemberCenterManager::thirdLogin(thirdLoginType type, const QString& loginToken, Completion completion)
{
    send(memberURL(QStringLiteral("/member-system-sso/thirdLogin/thirdLogin")), ZQRequestServerMethodType::post,
         thirdLoginBody(type, loginToken), &readLoginReply, std::move(completion));
}

void ZQMemberCenterManager::createNewAccountLogin(thirdLoginType type, const QString& loginToken,
                                                  Completion completion)
{
    QVariantMap body = thirdLoginBody(type, loginToken);
    // Apart from its path, this one added field is the difference from thirdLogin().
    body.insert(QStringLiteral("bindNewAccount"), 1);
    send(memberURL(QStringLiteral("/member-system-sso/thirdLogin/createNewAccountLogin")),
         ZQRequestServerMethodType::post, body, &readLoginReply, std::move(completion));
}

void ZQMemberCenterManager::bindAccountLogin(thirdLoginType type, const QString& loginToken, const QString& email,
                                             const QString& code, Completion completion)
{
    QVariantMap body = thirdLoginBody(type, loginToken);
    body.insert(QStringLiteral("thirdBindEmail"), email);
    body.insert(QStringLiteral("thirdLoginBindAccountCode"), code);
    send(memberURL(QStringLiteral("/member-system-sso/thirdLogin/bindAccountLogin")), ZQRequestServerMethodType::post,
         body, &readLoginReply, std::move(completion));
}

void ZQMemberCenterManager::validBindEmail(const QString& email, thirdLoginType type, Completion completion)
{
    // These values go in the address, and the parameters stay empty although the method is post.
    const QString query = ZQRequestServer::queryString(
        {{QStringLiteral("email"), email}, {QStringLiteral("platform"), platformCode(type).value_or(QStringLiteral("1"))}});
    send(memberURL(QStringLiteral("/member-system-sso/thirdLogin/validBindEmail"), query),
         ZQRequestServerMethodType::post, {}, &readResultStrReply, std::move(completion));
}

void ZQMemberCenterManager::validEmail(const QString& email, Completion completion)
{
    send(memberURL(QStringLiteral("/member-system-sso/auth/validEmail"),
                   ZQRequestServer::queryString({{QStringLiteral("email"), email}})),
         ZQRequestServerMethodType::post, {}, &readResultReply, std::move(completion));
}

// Differs from validEmail() only in its path; the answer goes through the same reader.
void ZQMemberCenterManager::validUserEmail(const QString& email, Completion completion)
{
    send(memberURL(QStringLiteral("/member-system-sso/auth/validUserEmail"),
                   ZQRequestServer::queryString({{QStringLiteral("email"), email}})),
         ZQRequestServerMethodType::post, {}, &readResultReply, std::move(completion));
}

void ZQMemberCenterManager::getVerifyCode(int type, const QString& email, Completion completion)
{
    static const char* const actions[] = {"member_login", "member_reset_password", "member_log_off",
                                          "bind_real_email_code"};
    // Picks the action by index: 2 gives "member_log_off", while -1 or 4 falls back to
    // "member_login" and so never reads outside the array.
    const QString action = QString::fromLatin1(type >= 0 && type < 4 ? actions[type] : actions[0]);
    // The `type` parameter is 0 for each action; the method's `type` argument shows only in
    // `action`.
    send(memberURL(QStringLiteral("/member-system-sso/auth/getVerifyCode")), ZQRequestServerMethodType::get,
         {{QStringLiteral("action"), action},
          {QStringLiteral("type"), 0},
          {QStringLiteral("receiver"), email},
          {QStringLiteral("appId"), QStringLiteral("1")}},
         &readResultReply, std::move(completion));
}

void ZQMemberCenterManager::getThirdLoginVerifyCode(const QString& email, Completion completion)
{
    // Same path and fields as getVerifyCode(), but with an action that its index table does not
    // offer.
    send(memberURL(QStringLiteral("/member-system-sso/auth/getVerifyCode")), ZQRequestServerMethodType::get,
         {{QStringLiteral("action"), QStringLiteral("third_party_login")},
          {QStringLiteral("type"), 0},
          {QStringLiteral("receiver"), email},
          {QStringLiteral("appId"), QStringLiteral("1")}},
         &readResultReply, std::move(completion));
}

void ZQMemberCenterManager::memberResetPassword(const QString& email, const QString& verifyCode,
                                                const QString& password, Completion completion)
{
    const QVariantMap body{{QStringLiteral("email"), email},
                           {QStringLiteral("verifyCode"), verifyCode},
                           {QStringLiteral("appId"), QStringLiteral("1")},
                           {QStringLiteral("password"), password}};
    // Through the request layer like every other request: its time-out, and the GUI thread.
    ZQRequestServer::requestServer().requestWithUrlString(
        memberURL(QStringLiteral("/member-system-sso/auth/memberResetPassword")), ZQRequestServerMethodType::post, body,
        [completion](const Response& response, const Failure& error) {
            if (!completion)
                return;
            std::optional<QJsonValue> reply = response;
            // A refused request can still carry the service's own code and message in its body, so
            // that body replaces the response. If it is not JSON, the response stays as it was.
            if (error && !error->body.isEmpty()) {
                const QJsonDocument parsed = QJsonDocument::fromJson(error->body);
                if (!parsed.isNull())
                    reply = parsed.isObject() ? QJsonValue(parsed.object()) : QJsonValue(parsed.array());
            } else if (error) {
                qWarning().noquote() << QStringLiteral("ZQMemberCenterManager: the password reset failed: %1")
                                            .arg(error->message);
            }
            // With neither a response nor a JSON body, code 0 is reported, which cannot pass for
            // 200.
            if (!reply) {
                completion(false, ZQMemberCenterResult::withResult(0, QStringLiteral("unknown error"), false));
                return;
            }
            // toObject() gives an empty object for a reply that is not one, so the fields are then
            // simply missing.
            const QJsonObject object = reply->toObject();
            const int code = ZQRequestResultModel::integerValue(object.value(QLatin1String("code")));
            // Success follows the code inside the reply, not the HTTP status; `result` counts as
            // false unless it is a JSON true.
            completion(code == 200, ZQMemberCenterResult::withResult(
                                        code, object.value(QLatin1String("msg")).toString(),
                                        object.value(QLatin1String("result")).toBool(false)));
        });
}

void ZQMemberCenterManager::signOutLocally()
{
    // The member state is cleared before the post, so an observer that reads it finds nobody
    // signed in. Keep that order.
    ZQMemberInfo& info = ZQMemberInfo::shared();
    info.clearMemberInfoCache();
    info.isLogin = false;
    info.setAccess_token(QString());
    orlo::NotificationCenter::defaultCenter().post(MemberCenterLogoutSuccessNotification);
}

void ZQMemberCenterManager::getUserInfo(UserInfoCompletion completion)
{
    const QString token = ZQMemberInfo::shared().access_token();
    if (token.isEmpty()) {
        if (completion)
            completion(false, QString(), std::nullopt);
        return;
    }
    const QString query = ZQRequestServer::queryString(
        {{QStringLiteral("model"), QStringLiteral("DMG_DOWNLOAD")}, {QStringLiteral("deviceSign"), platformUUIDString()}});
    send(memberURL(QStringLiteral("/member-system-sso/user/info"), query), ZQRequestServerMethodType::get, {},
         &readUserInfoReply,
         [completion](bool success, const ZQMemberCenterResult& result) {
             // Stored before the completion runs, so the completion can already rely on the new
             // profile. A success without user data stores a default-constructed one.
             if (success) {
                 ZQMemberInfo::shared().memberUserInfoWithModel(result.userInfo.value_or(ZQMemberUserInfo()));
                 if (completion)
                     completion(true, QString(), result);
                 return;
             }
             // The failure is reported while the token is still stored; the sign-out below comes
             // after. `msg` stays empty; the details travel in `result`.
             if (completion)
                 completion(false, QString(), result);
             // Failures with another code leave the member signed in.
             if (result.code == int(ZQMemberCenterErrorCodeType::EXCEPTION_MSG_TOKEN_IS_INVALID))
                 signOutLocally();
         },
         ZQRequestServer::bearerSetUp(token));
}

void ZQMemberCenterManager::readSignOutReply(const Response& response, const Failure& error)
{
    const QJsonObject envelope = readReplyEnvelope(response, error);
    const int code = ZQRequestResultModel::integerValue(envelope.value(QLatin1String("code")));
    const QString msg = envelope.value(QLatin1String("msg")).toString();
    if (code == 200) {
        // A 200 whose `result` is false, missing or not a boolean changes nothing and shows
        // nothing.
        if (envelope.value(QLatin1String("result")).toBool(false))
            signOutLocally();
        return;
    }
    qWarning().noquote() << QStringLiteral("ZQMemberCenterManager: sign-out refused (%1): %2").arg(code).arg(msg);
    // An unknown code becomes none, and the alert then says "Network error"; `msg` is passed along
    // but not displayed.
    ZQMemberCenterErrorCode::showErrorAlert(ZQMemberCenterErrorCode::fromRawValue(code), msg);
}
