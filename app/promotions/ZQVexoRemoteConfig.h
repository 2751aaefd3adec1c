#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Posted through the default centre, on the network worker, after every reply or transport error
// of the configuration request; the object is the configuration, no user info.
inline const QString ZQFirebaseRemateConfigRequestIsSuccessful = QStringLiteral("ZQFirebaseRemateConfigRequestIsSuccessful");

// The remote configuration of the house ads: asked of the configuration server once per launch
// and kept in memory. Each of the twelve values falls back from the server's answer to the
// defaults file "DMGRemoteConfigDefaults" and then to a fixed value, so every answer is usable
// before and without a reply. The accessors may be called from any thread.
class ZQVexoRemoteConfig {
public:
    static inline const QString kIsDisplayAdsKey = QStringLiteral("isDisplayAds");
    static inline const QString kIsDisplayAdsEvaluateAfterKey = QStringLiteral("isDisplayAdsEvaluateAfter");
    static inline const QString kDisplayAdsUrlConfigKey = QStringLiteral("displayAdsUrl");
    static inline const QString kDisplayHouseAdsUrlConfigKey = QStringLiteral("displayHouseAdsUrl");
    static inline const QString kRefreshAdsRateDayKey = QStringLiteral("refreshAdsRate");
    static inline const QString kRefreshAdsRateDayEvaluateAfterKey = QStringLiteral("refreshAdsRateEvaluateAfter");
    static inline const QString kRefreshAdsDateDayKey = QStringLiteral("refreshAdsDate");
    static inline const QString kRefreshAdsDateDayEvaluateAfterKey = QStringLiteral("refreshAdsDateEvaluateAfter");
    static inline const QString kCloseIntervalDateDayKey = QStringLiteral("closeIntervalDate");
    static inline const QString kCloseIntervalDateDayEvaluateAfterKey = QStringLiteral("closeIntervalDateEvaluateAfter");
    static inline const QString kAppEvaluateBeforeAdsCountKey = QStringLiteral("appEvaluateBeforeAdsCount");
    static inline const QString kAppEvaluateAfterAdsCountKey = QStringLiteral("appEvaluateAfterAdsCount");

    // A reply larger than this is refused unread.
    static inline constexpr qint64 kMaxReplyBytes = 256 * 1024;
    static inline constexpr int kTimeoutMilliseconds = 60000;

    // The flag is true, with the error, when the request failed or a JSON text did not parse.
    using Completion = std::function<void(bool failed, const std::optional<QString>& error)>;

    static ZQVexoRemoteConfig& remoteConfig();

    // Over a defaults dictionary, for tests; the shared one reads the defaults file.
    explicit ZQVexoRemoteConfig(QVariantMap defaults);
    ZQVexoRemoteConfig(const ZQVexoRemoteConfig&) = delete;
    ZQVexoRemoteConfig& operator=(const ZQVexoRemoteConfig&) = delete;

    // Starts the request and returns at once; the completion runs on the network worker.
    void fetchRemoteConfig(Completion completion);
    // The address the request goes to; none when the server setting is refused.
    std::optional<QString> requestAddress() const;

    bool isDisplayAds() const;
    bool isDisplayAdsEvaluateAfter() const;
    QString displayAdsUrl() const;
    QString displayHouseAdsUrl() const;
    qint64 refreshAdsRate() const;
    qint64 refreshAdsRateEvaluateAfter() const;
    qint64 refreshAdsDate() const;
    qint64 refreshAdsDateEvaluateAfter() const;
    qint64 closeIntervalDate() const;
    qint64 closeIntervalDateEvaluateAfter() const;
    qint64 appEvaluateBeforeAdsCount() const;
    qint64 appEvaluateAfterAdsCount() const;

    QJsonObject remoteConfigDatas() const;
    const QVariantMap& userInfo() const { return m_userInfo; }
    // Handles one reply body as it came back (the reply handler's steps 2 to 6); for the fetch
    // and its tests. Returns the completion's arguments, or none when no completion is due.
    std::optional<std::pair<bool, std::optional<QString>>> takeReply(const QByteArray& body);

    // The identifier and version the request names; the running program's when unset.
    void setApplicationFacts(QString identifier, QString version);

private:
    bool boolValue(const QString& key) const;
    QString stringValue(const QString& key) const;
    qint64 integerValue(const QString& key, qint64 fallback) const;
    void post();

    QVariantMap m_userInfo;
    mutable std::mutex m_mutex;
    std::shared_ptr<const QJsonObject> m_remote = std::make_shared<const QJsonObject>();
    std::optional<std::pair<QString, QString>> m_facts;
};
