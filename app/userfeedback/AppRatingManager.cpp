/*
 * Decides when a rating request is due, using three values in the settings store: the launch
 * count, the version last asked about and the time of the last request. Launches only raise the
 * count. A request first passes the read-only check, and only then are version and time written,
 * which holds back later requests. Version and clock come in as functions and are asked at each
 * use.
 */
#include "userfeedback/AppRatingManager.h"

#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QVariant>

#include <limits>

AppRatingManager& AppRatingManager::shared()
{
    static AppRatingManager manager(
        orlo::SettingsStore::standard(),
        [] {
            // An empty version becomes "none"; the once-per-version test is then skipped and no
            // version is recorded, while the launch and date rules still hold.
            const QString version = QCoreApplication::applicationVersion();
            return version.isEmpty() ? std::nullopt : std::optional<QString>(version);
        },
        [] { return QDateTime::currentDateTime(); });
    return manager;
}

// The store is kept by reference, so it must outlive the manager.
AppRatingManager::AppRatingManager(orlo::SettingsStore& store, VersionSource version, Clock now)
    : m_store(store), m_version(std::move(version)), m_now(std::move(now))
{
}

void AppRatingManager::incrementLaunchCount()
{
    // The count stays at the largest value instead of overflowing.
    const qint64 count = m_store.integerForKey(kLaunchCountKey);
    m_store.setValue(kLaunchCountKey, count < std::numeric_limits<qint64>::max() ? count + 1 : count);
}

qint64 AppRatingManager::wholeDaysBetween(const QDateTime& from, const QDateTime& to)
{
    const QDateTime start = from.toLocalTime();
    const QDateTime end = to.toLocalTime();
    // Calendar days are counted first, then corrected by time of day. Monday 18:00 to Thursday
    // 09:00 gives 3, but Monday plus 3 days is Thursday 18:00, past the end, so the result is 2;
    // at Thursday 18:00 exactly it is 3.
    qint64 days = start.date().daysTo(end.date());
    // A calendar day that has not fully passed does not count.
    if (days > 0 && start.addDays(days) > end)
        --days;
    else if (days < 0 && start.addDays(days) < end)
        ++days;
    return days;
}

bool AppRatingManager::shouldRequestReview() const
{
    if (m_store.integerForKey(kLaunchCountKey) < minLaunchCount)
        return false;
    const QVariant lastVersion = m_store.value(kLastVersionPromptedKey);
    const std::optional<QString> version = m_version();
    if (lastVersion.isValid() && version && lastVersion.toString() == *version)
        return false;
    const QVariant lastDate = m_store.value(kLastPromptDateKey);
    // A missing date, or a stored value of another type, counts as never having asked. A last date
    // in the future gives a negative or zero day count below, so nothing is due.
    if (lastDate.typeId() != QMetaType::QDateTime || !lastDate.toDateTime().isValid())
        return true;
    return wholeDaysBetween(lastDate.toDateTime(), m_now()) >= daysBetweenPrompts;
}

bool AppRatingManager::requestReviewIfAppropriate()
{
    if (!shouldRequestReview())
        return false;
    if (const std::optional<QString> version = m_version())
        m_store.setValue(kLastVersionPromptedKey, *version);
    m_store.setValue(kLastPromptDateKey, m_now());
    return true;
}
