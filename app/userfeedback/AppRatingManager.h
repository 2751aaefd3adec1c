#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace orlo {
class SettingsStore;
}

// When a request to rate the app is due, and its bookkeeping in the per-user settings: launches
// are counted, and when a browser window closes a request is due after 3 launches, at most once
// per short version and never within 3 whole days of the previous one. A due request is
// recorded, and its caller asks the user (the rating window).
class AppRatingManager {
public:
    static inline const QString kLaunchCountKey = QStringLiteral("AppRatingLaunchCount");
    static inline const QString kLastVersionPromptedKey = QStringLiteral("AppRatingLastVersionPrompted");
    static inline const QString kLastPromptDateKey = QStringLiteral("AppRatingLastPromptDate");

    using VersionSource = std::function<std::optional<QString>()>;
    using Clock = std::function<QDateTime()>;

    // The standard settings store, the running app's short version and the system clock.
    static AppRatingManager& shared();
    AppRatingManager(orlo::SettingsStore& store, VersionSource version, Clock now);

    const qint64 minLaunchCount = 3;
    const qint64 daysBetweenPrompts = 3;

    void incrementLaunchCount();
    bool shouldRequestReview() const;
    // Records a due request; true when one was due.
    bool requestReviewIfAppropriate();

    // Whole days from one moment to another in the local calendar; negative when `to` is earlier.
    static qint64 wholeDaysBetween(const QDateTime& from, const QDateTime& to);

private:
    orlo::SettingsStore& m_store;
    VersionSource m_version;
    Clock m_now;
};
