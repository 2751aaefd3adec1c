#include "account/ZQMemberInfo.h"

#include "account/ZQMemberCenterResult.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"

#include "shell/SKKeychain.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <map>
#include <mutex>

namespace {

// The keyring items behind the member's tokens and e-mails, read once per key. A value that an
// earlier version left in the settings under the same key moves into the keyring on that read.
class ProtectedStore {
public:
    static ProtectedStore& shared()
    {
        static ProtectedStore* store = new ProtectedStore;
        return *store;
    }

    std::optional<QString> value(const QString& key)
    {
        // The keyring is reached from the GUI thread only (QtKeychain's jobs live there).
        if (!orlo::MainQueue::isMainThread()) {
            std::optional<QString> found;
            orlo::MainQueue::sync([&] { found = value(key); });
            return found;
        }
        {
            std::lock_guard lock(m_mutex);
            if (auto found = m_cache.find(key); found != m_cache.end())
                return found->second;
        }
        std::optional<QString> loaded = load(key);
        std::lock_guard lock(m_mutex);
        return m_cache.emplace(key, loaded).first->second;
    }

    void setValue(const QString& key, const QString& value)
    {
        if (!orlo::MainQueue::isMainThread()) {
            orlo::MainQueue::sync([&] { setValue(key, value); });
            return;
        }
        const std::optional<QString> next = value.isEmpty() ? std::optional<QString>() : std::optional<QString>(value);
        bool unchanged = false;
        {
            std::lock_guard lock(m_mutex);
            auto found = m_cache.find(key);
            unchanged = found != m_cache.end() && found->second == next;
            m_cache[key] = next;
        }
        if (unchanged)
            ;
        else if (value.isEmpty())
            SKKeychain::deletePassword(ZQMemberInfo::kKeychainService, key);
        else if (!SKKeychain::replacePassword(value, ZQMemberInfo::kKeychainService, key))
            qWarning().noquote() << QStringLiteral("ZQMemberInfo: %1 is kept for this session only").arg(key);
        // Never in the clear, also not a copy an earlier version left.
        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
        if (settings.contains(key)) {
            settings.remove(key);
            settings.synchronize();
        }
    }

    void forget()
    {
        std::lock_guard lock(m_mutex);
        m_cache.clear();
    }

private:
    static std::optional<QString> load(const QString& key)
    {
        QString stored;
        const int status = SKKeychain::getPassword(&stored, nullptr, ZQMemberInfo::kKeychainService, key);
        if (status == SKKeychain::Found)
            return stored.isEmpty() ? std::optional<QString>() : std::optional<QString>(stored);
        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
        if (status != SKKeychain::NotFound || !settings.contains(key))
            return std::nullopt;
        const QVariant old = settings.value(key);
        if (old.typeId() != QMetaType::QString)
            return std::nullopt;
        const QString text = old.toString();
        // The setting goes only once the keyring holds the value, so nothing is lost.
        if (!text.isEmpty() && !SKKeychain::replacePassword(text, ZQMemberInfo::kKeychainService, key))
            return text;
        settings.remove(key);
        settings.synchronize();
        return text.isEmpty() ? std::optional<QString>() : std::optional<QString>(text);
    }

    std::mutex m_mutex;
    std::map<QString, std::optional<QString>> m_cache;
};

std::optional<QString> textValue(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number == static_cast<double>(static_cast<qint64>(number)))
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', 17);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

const QStringList& protectedKeys()
{
    static const QStringList keys{ZQMemberInfo::kMemberAccessTokenKey, ZQMemberInfo::kMemberRefreshTokenKey,
                                  ZQMemberInfo::kConsoleAccessTokenKey, ZQMemberInfo::kSSOUserEmailKey,
                                  ZQMemberInfo::kMemberUserEmailKey};
    return keys;
}
}  // namespace

ZQMemberInfoModel ZQMemberInfoModel::modelWith(const QJsonObject& d)
{
    ZQMemberInfoModel model;
    model.id = textValue(d.value(QLatin1String("id")));
    model.fullName = textValue(d.value(QLatin1String("fullName")));
    model.email = textValue(d.value(QLatin1String("email")));
    model.role = textValue(d.value(QLatin1String("role")));
    model.companyName = textValue(d.value(QLatin1String("companyName")));
    model.companyId = textValue(d.value(QLatin1String("companyId")));
    model.area = textValue(d.value(QLatin1String("area")));
    model.iconUrl = textValue(d.value(QLatin1String("iconUrl")));
    model.rightStatus = textValue(d.value(QLatin1String("rightStatus")));
    return model;
}

ZQMemberTokenModel ZQMemberTokenModel::modelWith(const QJsonObject& d)
{
    ZQMemberTokenModel model;
    model.accessToken = textValue(d.value(QLatin1String("accessToken")));
    model.refreshToken = textValue(d.value(QLatin1String("refreshToken")));
    model.tokenType = textValue(d.value(QLatin1String("tokenType")));
    model.expiresIn = ZQRequestResultModel::integerValue(d.value(QLatin1String("expiresIn")));
    return model;
}

ZQMemberInfo& ZQMemberInfo::shared()
{
    static ZQMemberInfo* info = new ZQMemberInfo;
    return *info;
}

ZQMemberInfo::ZQMemberInfo() = default;

QString ZQMemberInfo::access_token() const
{
    return ProtectedStore::shared().value(kMemberAccessTokenKey).value_or(m_access_token);
}

void ZQMemberInfo::setAccess_token(const QString& token)
{
    m_access_token = token;
    ProtectedStore::shared().setValue(kMemberAccessTokenKey, token);
}

QString ZQMemberInfo::refresh_token() const
{
    return ProtectedStore::shared().value(kMemberRefreshTokenKey).value_or(m_refresh_token);
}

void ZQMemberInfo::setRefresh_token(const QString& token)
{
    m_refresh_token = token;
    ProtectedStore::shared().setValue(kMemberRefreshTokenKey, token);
}

void ZQMemberInfo::setSessionOnlyTokens(const QString& accessToken, const QString& refreshToken)
{
    m_access_token = accessToken;
    m_refresh_token = refreshToken;
    ProtectedStore::shared().setValue(kMemberAccessTokenKey, QString());
    ProtectedStore::shared().setValue(kMemberRefreshTokenKey, QString());
}

QString ZQMemberInfo::accessToken() const
{
    return ProtectedStore::shared().value(kConsoleAccessTokenKey).value_or(QString());
}

void ZQMemberInfo::setAccessToken(const QString& token)
{
    ProtectedStore::shared().setValue(kConsoleAccessTokenKey, token);
}

QString ZQMemberInfo::ssoUserEmail() const
{
    return ProtectedStore::shared().value(kSSOUserEmailKey).value_or(QString());
}

void ZQMemberInfo::setSsoUserEmail(const QString& email)
{
    ProtectedStore::shared().setValue(kSSOUserEmailKey, email);
}

QString ZQMemberInfo::memberUserEmail() const
{
    return ProtectedStore::shared().value(kMemberUserEmailKey).value_or(QString());
}

void ZQMemberInfo::setMemberUserEmail(const QString& email)
{
    ProtectedStore::shared().setValue(kMemberUserEmailKey, email);
}

void ZQMemberInfo::memberUserInfoWithModel(const ZQMemberUserInfo& info)
{
    userID = info.id;
    userEmail = info.email;
    fullName = info.fullName;
    validFlag = info.validFlag;
    avatarUrl = info.avatarUrl;
}

void ZQMemberInfo::clearMemberInfoCache()
{
    m_refresh_token.clear();
    m_access_token.clear();
    token_type.clear();
    userID.clear();
    userEmail.clear();
    fullName.clear();
    validFlag.clear();
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    settings.remove(kUserInfoSavedKey);
    settings.synchronize();
}

QStringList ZQMemberInfo::fetchRoles() const
{
    const QString role = model ? model->role.value_or(QString()) : QString();
    QStringList roles;
    for (const QString& piece : role.split(QLatin1Char(',')))
        roles << piece.trimmed();
    return roles;
}

ZQMembeRoleType ZQMemberInfo::roleType() const
{
    const QStringList roles = fetchRoles();
    if (roles.contains(QLatin1String("1")))
        return ZQMembeRoleType::superAdmin;
    if (roles.contains(QLatin1String("2")))
        return ZQMembeRoleType::admin;
    if (roles.contains(QLatin1String("3")))
        return ZQMembeRoleType::member;
    return ZQMembeRoleType::none;
}

int ZQMemberInfo::rightStatus() const
{
    if (!model || !model->rightStatus)
        return 0;
    bool ok = false;
    const int status = model->rightStatus->trimmed().toInt(&ok);
    return ok ? status : 0;
}

QJsonObject ZQMemberInfo::deepCleanDictionary(const QJsonObject& dictionary)
{
    QJsonObject cleaned;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        const QJsonValue value = it.value();
        if (value.isNull() || value.isUndefined() || (value.isString() && value.toString() == QLatin1String("<null>"))) {
            cleaned.insert(it.key(), QString());
        } else if (value.isObject()) {
            cleaned.insert(it.key(), deepCleanDictionary(value.toObject()));
        } else if (value.isArray()) {
            const QJsonArray list = value.toArray();
            const bool allObjects =
                std::all_of(list.begin(), list.end(), [](const QJsonValue& element) { return element.isObject(); });
            if (!allObjects || list.isEmpty()) {
                cleaned.insert(it.key(), value);
                continue;
            }
            QJsonArray cleanedList;
            for (const QJsonValue& element : list)
                cleanedList.append(deepCleanDictionary(element.toObject()));
            cleaned.insert(it.key(), cleanedList);
        } else {
            cleaned.insert(it.key(), value);
        }
    }
    return cleaned;
}

void ZQMemberInfo::restoreFromSettings()
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    const QVariant saved = settings.value(kMemberInfoDataKey);
    const QJsonObject dictionary = QJsonObject::fromVariantMap(saved.toMap());
    if (settings.boolForKey(kMemberIsLoginKey) && saved.typeId() == QMetaType::QVariantMap) {
        isLogin = true;
        model = ZQMemberInfoModel::modelWith(dictionary);
        areaCode = model->area;
        setMemberUserEmail(model->email.value_or(QString()));
    }
    orlo::NotificationCenter::defaultCenter().post(MemberInfoChangeNotification);
}

void ZQMemberInfo::loadProtectedStore(std::function<void()> done)
{
    // QtKeychain's jobs belong to the GUI thread. Each read there is time-limited and serves the
    // event loop while it waits; it runs in a later pass, after what launch shows first.
    orlo::MainQueue::async([done = std::move(done)] {
        for (const QString& key : protectedKeys())
            ProtectedStore::shared().value(key);
        if (done)
            done();
    });
}

void ZQMemberInfo::forgetLoadedState()
{
    *this = ZQMemberInfo();
    ProtectedStore::shared().forget();
}
