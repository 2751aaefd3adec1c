#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace orlo {
class SettingsStore;
}
class ZQAdsWebView;
class ZQVexoRemoteConfig;

enum class ZQAdsState : int { none = 0, initialize = 1, requestOk = 2, requestFail = 3, show = 4, finish = 5 };

// What a house-ad banner tells its owner.
class AdsWebViewDelegate {
public:
    virtual ~AdsWebViewDelegate() = default;
    virtual void adsWebViewDidClick() = 0;
    virtual void adsWebViewDidClose() = 0;
};

// When the house-ad banner may show: a daily count of displays and an interval after a
// dismissal, each in a form before the user has rated the app and one after, kept in the
// settings store. Dates are stored without the locale's digits. Main thread.
class ZQAdsManager : public AdsWebViewDelegate {
public:
    static inline const QString kLastLoadingDateKey = QStringLiteral("LastLoadingDate");
    static inline const QString kLastLoadingDateAfterKey = QStringLiteral("LastLoadingDateAfter");
    static inline const QString kTodayLoadingNumberKey = QStringLiteral("TodayLoadingNumber");
    static inline const QString kTodayLoadingNumberAfterKey = QStringLiteral("TodayLoadingNumberAfter");
    static inline const QString kDismissDateKey = QStringLiteral("zq_app_show_ads_date");
    static inline const QString kBeforeCloseCountKey = QStringLiteral("ZQEvaluateBeforeCloseAdsNumbersKey");
    static inline const QString kAfterCloseCountKey = QStringLiteral("ZQEvaluateAfterCloseAdsNumbersKey");

    static ZQAdsManager& shared();
    // Over a store, a configuration and a clock (the system's when none), for tests.
    ZQAdsManager(orlo::SettingsStore& store, const ZQVexoRemoteConfig& config,
                 std::function<QDateTime()> now = nullptr);

    QList<QPointer<ZQAdsWebView>> adViews;
    bool isEnableShowAds = true;
    qint64 appFreeTimeAdsCount = 0;
    ZQAdsState adsState = ZQAdsState::none;
    qint64 appFreeAfterTimeAdsCount = 0;

    bool isRated() const;
    bool canShowToday();
    bool isCloseIntervalOver() const;
    void recordDisplay();
    void recordDismissDate();

    void adsWebViewDidClick() override;
    void adsWebViewDidClose() override;

    const ZQVexoRemoteConfig& config() const { return m_config; }

    // The moment texts "yyyy-MM-dd HH:mm:ss +hhmm" and back.
    static QString momentText(const QDateTime& moment);
    static std::optional<QDateTime> readMoment(const QString& text);

private:
    QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTime(); }

    orlo::SettingsStore& m_store;
    const ZQVexoRemoteConfig& m_config;
    std::function<QDateTime()> m_now;
};
