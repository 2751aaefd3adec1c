#pragma once

#include "account/ZQMemberCenterResult.h"
#include "account/ZQMemberInfo.h"
#include "account/ZQRequestServer.h"

#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// The client of the member service. Each operation sends one request through the request layer
// and calls its completion once, on the GUI thread, with (code == 200, result). Only the
// profile request carries the member's token.
class ZQMemberCenterManager {
public:
    using Completion = std::function<void(bool success, const ZQMemberCenterResult& result)>;
    using UserInfoCompletion =
        std::function<void(bool success, const QString& msg, const std::optional<ZQMemberCenterResult>& result)>;
    using Response = std::optional<QJsonValue>;
    using Failure = std::optional<ZQRequestError>;

    static void memberLogin(const QString& email, const QString& credential, const std::optional<QString>& password,
                            bool usePassword, Completion completion);
    static void thirdLogin(thirdLoginType type, const QString& loginToken, Completion completion);
    static void createNewAccountLogin(thirdLoginType type, const QString& loginToken, Completion completion);
    static void bindAccountLogin(thirdLoginType type, const QString& loginToken, const QString& email,
                                 const QString& code, Completion completion);
    static void validBindEmail(const QString& email, thirdLoginType type, Completion completion);
    static void validEmail(const QString& email, Completion completion);
    // Whether the address may set a password with its first code sign-in (`result`).
    static void validUserEmail(const QString& email, Completion completion);
    // Type 0 sign-in, 1 password reset, 2 account removal, 3 binding a real e-mail; others sign-in.
    static void getVerifyCode(int type, const QString& email, Completion completion);
    static void getThirdLoginVerifyCode(const QString& email, Completion completion);
    static void memberResetPassword(const QString& email, const QString& verifyCode, const QString& password,
                                    Completion completion);
    // Without a member token: fails before returning and sends nothing. Code 304: signs out
    // locally after the completion ran.
    static void getUserInfo(UserInfoCompletion completion);
    // The member-service sign-out reply: 200 with a true result signs out locally; another code
    // shows its alert.
    static void readSignOutReply(const Response& response, const Failure& error);

    // The readers of the member service's replies.
    static void readLoginReply(const Response& response, const Failure& error, const Completion& completion);
    static void readResultReply(const Response& response, const Failure& error, const Completion& completion);
    static void readResultStrReply(const Response& response, const Failure& error, const Completion& completion);
    static void readUserInfoReply(const Response& response, const Failure& error, const Completion& completion);
    static void readLogOffReply(const Response& response, const Failure& error, const Completion& completion);
    // The envelope of a reply: the JSON object of the response, or of a failed reply's body.
    static QJsonObject readReplyEnvelope(const Response& response, const Failure& error);

    // The device fields every sign-in body carries.
    static QVariantMap deviceFields();
    // The signing-out steps shared by the profile request and the sign-out reply.
    static void signOutLocally();
};

// Posted after a local sign-out from the member service.
inline const QString MemberCenterLogoutSuccessNotification = QStringLiteral("MemberCenterLogoutSuccess");
