#pragma once

#include "account/ZQRequestResultModel.h"

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct ZQMemberUserInfo;

// Posted when the member's signed-in state or profile changed; no object, no user info.
inline const QString MemberInfoChangeNotification = QStringLiteral("MemberInfoChangeNotification");

// The outside provider of a sign-in in progress.
enum class thirdLoginType : int { none, google, apple, microsoft };

// The member's role in the company account.
enum class ZQMembeRoleType : int { none = 0, superAdmin = 1, admin = 2, member = 3 };

// The member's team profile from the console service. A field is none when the reply lacks it;
// a number where text is expected is taken as its text.
struct ZQMemberInfoModel {
    std::optional<QString> id;
    std::optional<QString> fullName;
    std::optional<QString> email;
    std::optional<QString> role;
    std::optional<QString> companyName;
    std::optional<QString> companyId;
    std::optional<QString> area;
    std::optional<QString> iconUrl;
    // The account's status as the console reports it; 1 is an active account.
    std::optional<QString> rightStatus;

    // Keys with a field's name set it; other keys are ignored.
    static ZQMemberInfoModel modelWith(const QJsonObject& dictionary);
};

// A token reply of the console service.
struct ZQMemberTokenModel {
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
    std::optional<QString> tokenType;
    int expiresIn = 0;

    static ZQMemberTokenModel modelWith(const QJsonObject& dictionary);
};

// The signed-in member: one shared instance, used on the GUI thread. The tokens and account
// e-mails live in the keyring, one item per key under the service `kKeychainService`, never in
// the settings; the keyring is read once per key and a cache in memory answers after that.
class ZQMemberInfo {
public:
    static inline const QString kKeychainService = QStringLiteral("OrloPDF Member");
    // The protected items.
    static inline const QString kMemberAccessTokenKey = QStringLiteral("MemberAccessToken");
    static inline const QString kMemberRefreshTokenKey = QStringLiteral("MemberRefreshToken");
    static inline const QString kConsoleAccessTokenKey = QStringLiteral("memberAccessToken");
    static inline const QString kSSOUserEmailKey = QStringLiteral("memberSSOUserEmail");
    static inline const QString kMemberUserEmailKey = QStringLiteral("memberUserEmail");
    // The settings.
    static inline const QString kMemberInfoDataKey = QStringLiteral("ZQMemberInfoData");
    static inline const QString kMemberIsLoginKey = QStringLiteral("ZQMemberIsLogin");
    static inline const QString kUserInfoSavedKey = QStringLiteral("ZQMemberUserInfoSavedKey");
    static inline const QString kUserInfoSavedDateKey = QStringLiteral("ZQMemberUserInfoSavedDateKey");

    static ZQMemberInfo& shared();

    bool isLogin = false;
    QString token_type;
    QString userID;
    QString userEmail;
    QString fullName;
    QString validFlag;
    QString avatarUrl;
    std::optional<QImage> avatarImage;
    thirdLoginType thirdLoginType_ = thirdLoginType::none;
    QString thirdToken;
    QString thirdEmail;
    QString thirdAccountCode;
    std::optional<ZQMemberInfoModel> model;
    std::optional<QString> areaCode;
    QImage userAvatar;
    int appLaunchCount = 0;
    int documentSaveCount = 0;

    // The member-service tokens: the stored item when there is one, else the value in memory.
    QString access_token() const;
    void setAccess_token(const QString& token);
    QString refresh_token() const;
    void setRefresh_token(const QString& token);
    // Keeps both member-service tokens for this run only: memory holds them, the stored items go.
    void setSessionOnlyTokens(const QString& accessToken, const QString& refreshToken);
    // The console token and the two e-mails: the stored item, or empty text.
    QString accessToken() const;
    void setAccessToken(const QString& token);
    QString ssoUserEmail() const;
    void setSsoUserEmail(const QString& email);
    QString memberUserEmail() const;
    void setMemberUserEmail(const QString& email);

    void memberUserInfoWithModel(const ZQMemberUserInfo& info);
    // Empties the member-service fields in memory and removes the saved user-info record; the
    // stored tokens, the e-mails, `isLogin` and `model` stay.
    void clearMemberInfoCache();
    QStringList fetchRoles() const;
    ZQMembeRoleType roleType() const;
    // The loaded profile's account status as a number: 0 without a profile, without a status or
    // with one that is no whole number.
    int rightStatus() const;
    // Null values and the text "<null>" become empty text, also inside nested objects and
    // lists of objects.
    static QJsonObject deepCleanDictionary(const QJsonObject& dictionary);

    // The launch restore from the saved console member info; posts the change notification.
    void restoreFromSettings();
    // The launch's part: the protected items are read, the saved member restored, and when the
    // network is there the member info is fetched and, once it came, the launch reported.
    // Returns at once; nothing of it holds up the launch.
    static void restoreAtLaunch();
    // Reads every protected item into the cache in a later pass of the GUI thread's loop (moving
    // values an earlier version left in the settings), then calls `done` there.
    void loadProtectedStore(std::function<void()> done);

    // The console member interface.
    using ResultCallback = std::function<void(bool success, const std::optional<ZQRequestResultModel>& model)>;
    using TokenCallback = std::function<void(bool success, const std::optional<ZQMemberTokenModel>& token)>;
    static void GetMemberInfoWithCallback(ResultCallback callback);
    static void GetWebTokenWithCallback(TokenCallback callback);
    // Type 1: an app launch, 2: a document save; any other type is sent without one.
    static void SetActivityInfoWithType(int type, ResultCallback callback);
    static void GetActivityInfoWithType(int type, ResultCallback callback);
    // The count an activity reply carries: 1 for a true result, else the result as a number.
    static int activityCount(const ZQRequestResultModel& model);
    void doLoginOut();
    // For a signed-in member: reports the activity and keeps the count the reply gives in
    // `appLaunchCount` (type 1) or `documentSaveCount` (type 2).
    static void reportActivity(int type);
    static std::optional<QString> GetCountryCodeWithName(const QString& name, const QString& localeId);

    // The delay before the second and third member-info attempts (2 s and 4 s by default).
    static void setRetryUnitMilliseconds(int milliseconds);
    // Forgets what this process holds of the member: the fields and the secrets read from the
    // keyring. The next reads go to the settings and the keyring again, as in a new process.
    void forgetLoadedState();

private:
    ZQMemberInfo();
    static void memberInfoAttempt(int attempt, ResultCallback callback);

    QString m_access_token;
    QString m_refresh_token;
};
