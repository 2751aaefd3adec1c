#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The tokens of one member-service sign-in. They are credentials: nothing writes them to a log.
struct ZQMemberLoginResult {
    std::optional<QString> refreshToken;
    std::optional<QString> accessToken;
    std::optional<QString> tokenType;
    std::optional<QString> expiresIn;
};

// The member's profile from the member service; a field the reply lacks is empty.
struct ZQMemberUserInfo {
    QString id;
    QString email;
    QString fullName;
    QString validFlag;
    QString avatarUrl;

    // From the saved record: the four texts; the picture address is not saved back.
    static ZQMemberUserInfo fromDictionary(const QVariantMap& dictionary);
    QVariantMap toDictionary() const;
};

// The state of an account removal, as the service formats its times.
struct ZQMemberLogOff {
    std::optional<QString> currentTime;
    std::optional<QString> logOffTime;
};

// What a member-service request reports to its caller; code 200 is success.
struct ZQMemberCenterResult {
    int code = 0;
    std::optional<QString> msg;
    std::optional<bool> result;
    std::optional<QString> resultStr;
    std::optional<ZQMemberLoginResult> login_Result;
    std::optional<ZQMemberUserInfo> userInfo;
    std::optional<ZQMemberLogOff> logOff;

    static ZQMemberCenterResult withResult(int code, const QString& msg, bool result)
    {
        ZQMemberCenterResult made;
        made.code = code;
        made.msg = msg;
        made.result = result;
        return made;
    }
};
