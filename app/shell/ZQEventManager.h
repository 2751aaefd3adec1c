#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace orlo {
class DispatchQueue;
class SettingsStore;
}  // namespace orlo

// The member facts the common parameters carry. The account layer supplies them; until it does,
// nobody is signed in.
struct ZQEventMemberState {
    bool isLogin = false;
    bool hasModel = false;  // the member-info model has loaded
    QString userID;
    QString userEmail;
    int roleType = 0;     // 1 super admin, 2 admin, 3 member
    int rightStatus = 0;  // 0 no status; 1 the account is active
};

// What the recorder learns about the app and the machine once, when it is made.
struct ZQEventEnvironment {
    QString supportFolder;  // the app's data folder; empty when there is none
    QString appVersion;
    QString osVersion;
    QString pcid;
    QString device;
    QString userSource = QStringLiteral("Normal");
    std::function<ZQEventMemberState()> memberState;
    std::function<QDateTime()> now;  // the clock; the system's when unset
    // The region of the user's locale; the system locale's when unset.
    std::function<QString()> country;
};

// The usage-event recorder. Every counted user action records an event (a name, an item, an
// action and a type); the recorder adds the common parameters and appends the event to the local
// event log "trackedEvents.json" in the data folder's "Event" folder. The log keeps the last
// kLogLimit events; it is written on a worker of its own, through a temporary file that replaces
// the old one, readable by the user alone. The member's id and e-mail stay in that file.
class ZQEventManager {
public:
    struct Event {
        QString name;
        QString item;
        QString action;
        int type = 0;
        bool operator==(const Event& other) const = default;
    };

    static inline const QString ZQAPP_Platform_Key = QStringLiteral("platform");
    static inline const QString ZQAPP_App_Version_Key = QStringLiteral("app_version");
    static inline const QString ZQAPP_Timestamp_Key = QStringLiteral("timestamp");
    static inline const QString ZQAPP_OS_Version_Key = QStringLiteral("os_version");
    static inline const QString ZQAPP_Pcid_Key = QStringLiteral("pcid");
    static inline const QString ZQAPP_Device_Key = QStringLiteral("device");
    static inline const QString ZQAPP_User_Status_Key = QStringLiteral("user_status");
    static inline const QString ZQAPP_Country_Key = QStringLiteral("country");
    static inline const QString ZQAPP_User_Source_Key = QStringLiteral("user_source");
    static inline const QString ZQAPP_User_id_Key = QStringLiteral("user_id");
    static inline const QString ZQAPP_User_Email_Key = QStringLiteral("user_email");
    static inline const QString kLogFileName = QStringLiteral("trackedEvents.json");
    static inline constexpr int kLogLimit = 10000;

    // The monthly active-user report's settings.
    static inline const QString kLaunchDatesKey = QStringLiteral("ZQAPP_30Day_AppLaunch_Dates");
    static inline const QString kSaveCountKey = QStringLiteral("ZQAPP_30Day_SaveDocument_Count");
    static inline const QString kReportedKey = QStringLiteral("ZQAPP_30Day_ActiveUser_Reported");
    static inline constexpr double kWindowSeconds = 2592000.0;

    // The shared recorder, made on first use from the running program's environment.
    static ZQEventManager& shared();
    static ZQEventManager& manager() { return shared(); }
    // The facts the shared recorder is made with; set at launch before the first event. Facts
    // given after it was made take effect for the member state and the clock only.
    static void setSharedEnvironment(ZQEventEnvironment environment);
    static ZQEventEnvironment systemEnvironment();

    explicit ZQEventManager(ZQEventEnvironment environment);
    ~ZQEventManager();
    ZQEventManager(const ZQEventManager&) = delete;
    ZQEventManager& operator=(const ZQEventManager&) = delete;

    // Nothing when the name is empty. Type 1 adds the full common parameters, 2 the short ones.
    void trackEventWithEventName(const QString& name, const QString& item, const QString& action, int type);
    // The parameters an event of that item, action and type carries now.
    QVariantMap parametersFor(const QString& item, const QString& action, int type) const;

    // The monthly active-user report, on the standard settings store and the shared recorder.
    static void recordAppLaunch();
    static void recordDocumentSave();
    // The same on a given store, recorder and clock.
    static void recordAppLaunch(orlo::SettingsStore& store, ZQEventManager& recorder, const QDateTime& now);
    static void recordDocumentSave(orlo::SettingsStore& store, ZQEventManager& recorder, const QDateTime& now);

    // The save's share of the monthly active-user report.
    void recordSaveDocumentCount() { recordDocumentSave(); }

    const QList<Event>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }

    const QString& platform() const { return m_platform; }
    const QString& saveFolderPath() const { return m_saveFolderPath; }
    QString logFilePath() const;
    // Blocks until the log holds every event recorded so far.
    void flushLog();

private:
    void scheduleWrite();
    void writeLog();

    ZQEventEnvironment m_environment;
    // The system until the event folder is placed, then the kind of package the app came in.
    QString m_platform = QStringLiteral("linux");
    QString m_saveFolderPath;
    QList<Event> m_events;

    std::mutex m_logMutex;
    std::deque<QVariantMap> m_log;
    bool m_writePending = false;
    bool m_logLoaded = false;  // on the writer
    // The application has gone: its last events are written and later ones stay in memory, so
    // that no write runs while the process takes down what it uses.
    bool m_finished = false;
    bool m_finishesWithApplication = false;
    std::unique_ptr<orlo::DispatchQueue> m_writer;
};
