/*
 * Fetches a JSON configuration over HTTP and answers typed lookups from it, laid over a property
 * list of defaults. A fetch builds the address and hands the reply body to takeReply, which
 * unwraps a JSON text nested in the reply and swaps in a new map; then the completion runs and a
 * notification is posted. A lookup starts from a fixed value, which a default and then a remote
 * value replace if their type fits. The network worker writes the remote map while other threads
 * read it, so a mutex guards it; the defaults stay as constructed.
 */
#include "promotions/ZQVexoRemoteConfig.h"

#include "platform/NotificationCenter.h"
#include "promotions/ZQAdvertisementRequestServer.h"
#include "promotions/ZQPromotionText.h"
#include "shell/PropertyList.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQServerConfig.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUrl>

namespace {

QVariantMap readDefaultsFile()
{
    // The resources must be registered before a ":/" path is opened, or the open fails and the
    // defaults come back empty.
    initPromotionResources();
    QFile file(QStringLiteral(":/promotions/DMGRemoteConfigDefaults.plist"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<QVariant> value = readPropertyList(file.readAll());
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return {};
    return value->toMap();
}

// Booleans and doubles do not count, so a default of true or 1.5 leaves integerValue at its
// fallback.
bool isIntegerType(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
           type == QMetaType::ULongLong;
}

}  // namespace

ZQVexoRemoteConfig& ZQVexoRemoteConfig::remoteConfig()
{
    // Allocated once and not deleted, so a network callback that captured its address can still
    // use it while the program shuts down.
    static ZQVexoRemoteConfig* config = new ZQVexoRemoteConfig(readDefaultsFile());
    return *config;
}

ZQVexoRemoteConfig::ZQVexoRemoteConfig(QVariantMap defaults) : m_userInfo(std::move(defaults)) {}

void ZQVexoRemoteConfig::setApplicationFacts(QString identifier, QString version)
{
    // Written without the mutex, so set the facts before another thread can ask for the address.
    m_facts = std::make_pair(std::move(identifier), std::move(version));
}

std::optional<QString> ZQVexoRemoteConfig::requestAddress() const
{
    const std::optional<QString> base = ZQServerConfig::baseURLWithPort(ZQServerConfig::kConfigBaseKey, 3018);
    if (!base)
        return std::nullopt;
    const QString identifier = m_facts ? m_facts->first : ZQDataManager::appIdentifier();
    const QString version = m_facts ? m_facts->second : QCoreApplication::applicationVersion();
    // The two values go as they are: the server reads them unencoded.
    const QString address = *base + QStringLiteral("/api/get_config?app_code=") + identifier +
                            QStringLiteral("&app_version=") + version + QStringLiteral("&key=DisplayAds");
    if (!QUrl(address, QUrl::StrictMode).isValid())
        return std::nullopt;
    return address;
}

void ZQVexoRemoteConfig::fetchRemoteConfig(Completion completion)
{
    const std::optional<QString> address = requestAddress();
    // Without an address neither the completion nor the notification follows.
    if (!address)
        return;
    ZQAdvertisementRequestServer::shared().get(
        QUrl(*address), {{"Content-Type", "application/json"}}, kTimeoutMilliseconds, kMaxReplyBytes,
        [this, completion = std::move(completion)](const ZQPromotionHttpReply& reply) {
            if (reply.transportFailed) {
                // takeReply stands first in the condition below, so new values are stored even
                // when the caller gave no completion.
                if (completion)
                    completion(true, reply.errorDescription);
            } else if (const auto outcome = takeReply(reply.body); outcome && completion) {
                completion(outcome->first, outcome->second);
            }
            // Posted after takeReply, so an observer that reads the values in response gets the
            // new ones.
            post();
        });
}

// The body looks like {"data":{"DisplayAds":"{\"dmg\":{...}}"}}: DisplayAds is a string that is
// parsed a second time, and its "dmg" object becomes the remote map. A parse error at either level
// gives true with the message. A wrong shape gives false without one, and the earlier values stay.
std::optional<std::pair<bool, std::optional<QString>>> ZQVexoRemoteConfig::takeReply(const QByteArray& body)
{
    if (body.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return std::make_pair(true, std::optional<QString>(error.errorString()));
    const QJsonValue displayAds = document.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("DisplayAds"));
    if (!document.isObject() || !document.object().value(QStringLiteral("data")).isObject() || !displayAds.isString())
        return std::make_pair(false, std::optional<QString>());
    const QJsonDocument inner = QJsonDocument::fromJson(displayAds.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::make_pair(true, std::optional<QString>(error.errorString()));
    const QJsonValue dmg = inner.object().value(QStringLiteral("dmg"));
    if (inner.isObject() && dmg.isObject()) {
        // Built before the lock is taken, so readers wait for a pointer swap and not for the copy.
        // The whole map is replaced: a key absent from the new reply falls back to the defaults
        // again.
        auto replacement = std::make_shared<const QJsonObject>(dmg.toObject());
        std::lock_guard lock(m_mutex);
        m_remote = std::move(replacement);
    }
    return std::make_pair(false, std::optional<QString>());
}

void ZQVexoRemoteConfig::post()
{
    orlo::NotificationCenter::defaultCenter().post(ZQFirebaseRemateConfigRequestIsSuccessful, this);
}

QJsonObject ZQVexoRemoteConfig::remoteConfigDatas() const
{
    std::lock_guard lock(m_mutex);
    return *m_remote;
}

bool ZQVexoRemoteConfig::boolValue(const QString& key) const
{
    // A key found nowhere reads as true. A remote number counts when it is 0 or 1: remote 0 gives
    // false, while remote 2 is ignored and the default stands.
    bool result = true;
    const QVariant local = m_userInfo.value(key);
    if (local.typeId() == QMetaType::Bool)
        result = local.toBool();
    const QJsonValue remote = remoteConfigDatas().value(key);
    if (remote.isBool())
        result = remote.toBool();
    else if (remote.isDouble() && (remote.toDouble() == 0 || remote.toDouble() == 1))
        result = remote.toDouble() == 1;
    return result;
}

QString ZQVexoRemoteConfig::stringValue(const QString& key) const
{
    QString result;
    const QVariant local = m_userInfo.value(key);
    if (local.typeId() == QMetaType::QString)
        result = local.toString();
    const QJsonValue remote = remoteConfigDatas().value(key);
    // The remote text is percent-encoded except for the listed separators, so "a b" becomes
    // "a%20b" and an already encoded "%20" becomes "%2520". A default is returned as written.
    if (remote.isString())
        result = QString::fromLatin1(QUrl::toPercentEncoding(remote.toString(), "!$&'()*+,;=:@/?"));
    return result;
}

qint64 ZQVexoRemoteConfig::integerValue(const QString& key, qint64 fallback) const
{
    qint64 result = fallback;
    const QVariant local = m_userInfo.value(key);
    if (isIntegerType(local))
        result = local.toLongLong();
    // Remote integers are expected as text: "30" replaces the result, while "30d" or the JSON
    // number 30 leaves it alone.
    const QJsonValue remote = remoteConfigDatas().value(key);
    if (remote.isString())
        if (const std::optional<qint64> value = ZQPromotionText::decimalInteger(remote.toString()))
            result = *value;
    return result;
}

bool ZQVexoRemoteConfig::isDisplayAds() const { return boolValue(kIsDisplayAdsKey); }
bool ZQVexoRemoteConfig::isDisplayAdsEvaluateAfter() const { return boolValue(kIsDisplayAdsEvaluateAfterKey); }
QString ZQVexoRemoteConfig::displayAdsUrl() const { return stringValue(kDisplayAdsUrlConfigKey); }
QString ZQVexoRemoteConfig::displayHouseAdsUrl() const { return stringValue(kDisplayHouseAdsUrlConfigKey); }
qint64 ZQVexoRemoteConfig::refreshAdsRate() const { return integerValue(kRefreshAdsRateDayKey, 0); }
qint64 ZQVexoRemoteConfig::refreshAdsRateEvaluateAfter() const { return integerValue(kRefreshAdsRateDayEvaluateAfterKey, 0); }
qint64 ZQVexoRemoteConfig::refreshAdsDate() const { return integerValue(kRefreshAdsDateDayKey, 180); }
qint64 ZQVexoRemoteConfig::refreshAdsDateEvaluateAfter() const { return integerValue(kRefreshAdsDateDayEvaluateAfterKey, 180); }
qint64 ZQVexoRemoteConfig::closeIntervalDate() const { return integerValue(kCloseIntervalDateDayKey, 0); }
qint64 ZQVexoRemoteConfig::closeIntervalDateEvaluateAfter() const { return integerValue(kCloseIntervalDateDayEvaluateAfterKey, 0); }
qint64 ZQVexoRemoteConfig::appEvaluateBeforeAdsCount() const { return integerValue(kAppEvaluateBeforeAdsCountKey, 1); }
qint64 ZQVexoRemoteConfig::appEvaluateAfterAdsCount() const { return integerValue(kAppEvaluateAfterAdsCountKey, 1); }
