/*
 * Decides whether a banner may be shown and records what happened to it. A banner asks
 * canShowToday() and isCloseIntervalOver(), then calls recordDisplay() once it shows; its clicks
 * and closes come back through the delegate methods, which take the banners down and store the
 * dismissal time. The rating flag is read afresh on each call and picks one of two sets of limits
 * and counters, while the dismissal time is shared by both.
 */
#include "promotions/ZQAdsManager.h"

#include "platform/SettingsStore.h"
#include "promotions/ZQAdsWebView.h"
#include "promotions/ZQVexoRemoteConfig.h"
#include "tools/ZQTools.h"

#include <QTimeZone>

namespace {
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

std::optional<QDate> readDay(const QString& text)
{
    const QDate day = QDate::fromString(text, kDayFormat);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}
}  // namespace

ZQAdsManager& ZQAdsManager::shared()
{
    // Allocated once and never deleted, so no destructor runs for it at exit.
    static ZQAdsManager* manager = new ZQAdsManager(orlo::SettingsStore::standard(), ZQVexoRemoteConfig::remoteConfig());
    return *manager;
}

ZQAdsManager::ZQAdsManager(orlo::SettingsStore& store, const ZQVexoRemoteConfig& config,
                           std::function<QDateTime()> now)
    : m_store(store), m_config(config), m_now(std::move(now))
{
    // The close counters are read from the store only here; afterwards the fields lead and
    // adsWebViewDidClose() writes them back. Store and configuration are held by reference and
    // must outlive the manager.
    appFreeTimeAdsCount = m_store.integerForKey(kBeforeCloseCountKey);
    appFreeAfterTimeAdsCount = m_store.integerForKey(kAfterCloseCountKey);
}

bool ZQAdsManager::isRated() const
{
    return m_store.boolForKey(ZQTools::kRateUsKey);
}

QString ZQAdsManager::momentText(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    const int offset = local.offsetFromUtc();
    // Works on the offset without its sign, which is added separately. An offset of -12600 seconds
    // gives 210 minutes, then 3 and 30, and so "-0330".
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> ZQAdsManager::readMoment(const QString& text)
{
    // "yyyy-MM-dd HH:mm:ss" then a sign and four digits.
    if (text.size() != 25 || text[19] != QLatin1Char(' ') || (text[20] != QLatin1Char('+') && text[20] != QLatin1Char('-')))
        return std::nullopt;
    const QDateTime wall = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    bool hoursOk = false, minutesOk = false;
    // "+0530" gives 5 and 30, and so 19800 seconds. toInt() would also take a signed piece such as
    // "-5", which the isDigit() tests below refuse.
    const int hours = text.mid(21, 2).toInt(&hoursOk);
    const int minutes = text.mid(23, 2).toInt(&minutesOk);
    if (!wall.isValid() || !hoursOk || !minutesOk || minutes > 59 || !text[21].isDigit() || !text[23].isDigit())
        return std::nullopt;
    const int offset = (text[20] == QLatin1Char('-') ? -1 : 1) * (hours * 3600 + minutes * 60);
    return QDateTime(wall.date(), wall.time(), QTimeZone(offset));
}

// Not a plain question: on a new day it also resets the day's counter. The stored date is left
// alone until recordDisplay(), so asking again before a display gives the same answer.
bool ZQAdsManager::canShowToday()
{
    const bool rated = isRated();
    const QDate today = now().date();
    const QString lastKey = rated ? kLastLoadingDateAfterKey : kLastLoadingDateKey;
    const QVariant stored = m_store.value(lastKey);
    // Without a stored date an unrated user gets a day long past, which counts as a new day. A
    // rated user gets today, so the counter is held against the limit at once.
    const QString lastText = stored.typeId() == QMetaType::QString
                                 ? stored.toString()
                                 : (rated ? today.toString(kDayFormat) : QStringLiteral("1990-01-01"));
    const std::optional<QDate> last = readDay(lastText);
    // A stored text that is not a date blocks the banner instead of counting as a new day.
    if (!last)
        return false;
    const QString counterKey = rated ? kTodayLoadingNumberAfterKey : kTodayLoadingNumberKey;
    if (*last == today) {
        const qint64 limit = rated ? m_config.refreshAdsRateEvaluateAfter() : m_config.refreshAdsRate();
        return m_store.integerForKey(counterKey) < limit;
    }
    // Any day other than today lands here, a later one included, as after the clock was set back.
    // The limit is not looked at.
    m_store.setValue(counterKey, 0);
    return true;
}

bool ZQAdsManager::isCloseIntervalOver() const
{
    const bool rated = isRated();
    const QVariant stored = m_store.value(kDismissDateKey);
    // Nothing was dismissed yet, so there is no interval to measure and the display switch of the
    // configuration decides.
    if (stored.typeId() != QMetaType::QString)
        return rated ? m_config.isDisplayAdsEvaluateAfter() : m_config.isDisplayAds();
    const std::optional<QDateTime> dismissed = readMoment(stored.toString());
    if (!dismissed)
        return false;
    const qint64 interval = rated ? m_config.closeIntervalDateEvaluateAfter() : m_config.closeIntervalDate();
    // Far intervals saturate: no moment lies that far back or ahead.
    const qint64 bound = qint64(1) << 40;
    const qint64 seconds = std::clamp(interval, -bound, bound);
    // Strictly later: with an interval of 3600 and a dismissal at 10:00:00 the answer is still
    // false at 11:00:00 sharp.
    return now().addSecs(-seconds) > *dismissed;
}

// Call once per display, after canShowToday() agreed: it relies on that call to have zeroed the
// counter on a new day, and adds 1 to whatever is stored.
void ZQAdsManager::recordDisplay()
{
    const bool rated = isRated();
    const QString counterKey = rated ? kTodayLoadingNumberAfterKey : kTodayLoadingNumberKey;
    m_store.setValue(counterKey, m_store.integerForKey(counterKey) + 1);
    m_store.setValue(rated ? kLastLoadingDateAfterKey : kLastLoadingDateKey, now().date().toString(kDayFormat));
}

void ZQAdsManager::recordDismissDate()
{
    m_store.setValue(kDismissDateKey, momentText(now()));
    m_store.synchronize();
}

void ZQAdsManager::adsWebViewDidClick()
{
    // The loop runs over a copy, so a change to adViews during the calls cannot upset it. Banners
    // already destroyed read as null and are skipped.
    const QList<QPointer<ZQAdsWebView>> banners = adViews;
    for (const QPointer<ZQAdsWebView>& banner : banners) {
        if (!banner)
            continue;
        banner->stopTimer();
        banner->removeFromSuperview();
    }
    adViews.clear();
    adsState = ZQAdsState::finish;
    recordDismissDate();
}

// A close does all that a click does and also moves the close counter for the current rating
// state. With a modulus of 3 the counter runs 1, 2, 0, 1.
void ZQAdsManager::adsWebViewDidClose()
{
    adsWebViewDidClick();
    // A modulus of 0 leaves the counter at 0: there is no remainder for it.
    if (isRated()) {
        const qint64 modulus = m_config.appEvaluateAfterAdsCount();
        appFreeAfterTimeAdsCount = modulus != 0 ? (appFreeAfterTimeAdsCount + 1) % modulus : 0;
        m_store.setValue(kAfterCloseCountKey, appFreeAfterTimeAdsCount);
    } else {
        const qint64 modulus = m_config.appEvaluateBeforeAdsCount();
        appFreeTimeAdsCount = modulus != 0 ? (appFreeTimeAdsCount + 1) % modulus : 0;
        m_store.setValue(kBeforeCloseCountKey, appFreeTimeAdsCount);
    }
}
