/*
 * Records usage events in memory and in a JSON log in the app's data folder, and reports once when
 * the user counts as active. An event gets its parameters on the calling thread, joins m_log and
 * schedules a write, which a background queue carries out; m_logMutex guards m_log and
 * m_writePending between the two. Apart from the log, launch days and saves per day are kept in
 * the settings store, and when enough of them fall in the time window a single event is recorded
 * and the counts are dropped. An empty data folder turns the log off but not the events in memory.
 */
#include "shell/ZQEventManager.h"

#include "platform/DispatchQueue.h"
#include "platform/SettingsStore.h"
#include "shell/ZQDataManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QSysInfo>
#include <QTimeZone>
#include <QVersionNumber>

#include <optional>

#include <sys/stat.h>

namespace {

// A log larger than this is not read back: it is no log this recorder wrote.
constexpr qint64 kLogReadLimit = 64 * 1024 * 1024;

// Filled by setSharedEnvironment and emptied by the next call of shared(), which takes it over.
std::optional<ZQEventEnvironment>& pendingEnvironment()
{
    static std::optional<ZQEventEnvironment> environment;
    return environment;
}

// Linux gives the machine's product name in this file. At most 256 bytes are read and the line end
// is trimmed; an unreadable file gives an empty name.
QString hardwareModel()
{
    QFile file(QStringLiteral("/sys/class/dmi/id/product_name"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(256)).trimmed();
}

// Brings the version to three numbers, with 0 for absent parts: "24.04" becomes "24.4.0". A
// version that does not start with a number gives an empty text.
QString operatingSystemVersion()
{
    const QVersionNumber version = QVersionNumber::fromString(QSysInfo::productVersion());
    if (version.isNull())
        return {};
    return QStringLiteral("%1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}

QString roleName(int role)
{
    switch (role) {
    case 1:
        return QStringLiteral("super_admin");
    case 2:
        return QStringLiteral("admin");
    case 3:
        return QStringLiteral("member");
    default:
        return {};
    }
}

// Role and status must both be known: role 2 with a model and right status 1 gives
// "admin_activing". An unknown role, an absent model or another right status gives "guest".
QString memberStatus(const ZQEventMemberState& member)
{
    const QString role = roleName(member.roleType);
    const QString status = member.hasModel && member.rightStatus == 1 ? QStringLiteral("activing") : QString();
    if (role.isEmpty() || status.isEmpty())
        return QStringLiteral("guest");
    return role + QLatin1Char('_') + status;
}

// The start of the day of a moment in the user's time zone, in seconds since 1970.
double startOfDay(const QDateTime& now)
{
    return double(now.toLocalTime().date().startOfDay().toSecsSinceEpoch());
}

// Both ends belong to the window. A day later than now, as after the clock was set back, is
// outside it.
bool inWindow(double day, double now)
{
    return day >= now - ZQEventManager::kWindowSeconds && day <= now;
}

// A number as the store keeps it: the settings file gives plain numbers back as text.
std::optional<double> storedNumber(const QVariant& value, bool wholeOnly)
{
    const int type = value.typeId();
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
        type == QMetaType::ULongLong)
        return value.toDouble();
    if (!wholeOnly && (type == QMetaType::Double || type == QMetaType::Float))
        return value.toDouble();
    if (type != QMetaType::QString)
        return std::nullopt;
    bool ok = false;
    const QString text = value.toString();
    // Whole numbers are parsed as such, so the text "3" is accepted and "3.5" is refused instead
    // of being rounded.
    if (wholeOnly) {
        const qint64 whole = text.toLongLong(&ok);
        return ok ? std::optional<double>(double(whole)) : std::nullopt;
    }
    const double number = text.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

QList<double> readLaunchDays(const orlo::SettingsStore& store)
{
    const QVariant value = store.value(ZQEventManager::kLaunchDatesKey);
    // A list of texts is accepted too, since numbers can come back from the settings file as text.
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return {};
    QList<double> days;
    for (const QVariant& element : value.toList()) {
        const std::optional<double> day = storedNumber(element, false);
        // One unreadable element discards the whole list, and counting starts again from nothing.
        if (!day)
            return {};
        days.append(*day);
    }
    return days;
}

QVariantMap readSaveCounts(const orlo::SettingsStore& store)
{
    const QVariant value = store.value(ZQEventManager::kSaveCountKey);
    if (value.typeId() != QMetaType::QVariantMap)
        return {};
    QVariantMap counts;
    const QVariantMap stored = value.toMap();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const std::optional<double> count = storedNumber(it.value(), true);
        // As with the launch days, one unreadable count discards them all.
        if (!count)
            return {};
        counts.insert(it.key(), qint64(*count));
    }
    return counts;
}

QList<double> launchDaysInWindow(QList<double> days, double now)
{
    // The list was passed by value, so the caller's own list keeps its days.
    days.removeIf([now](double day) { return !inWindow(day, now); });
    return days;
}

QVariantMap saveCountsInWindow(const QVariantMap& counts, double now)
{
    QVariantMap kept;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        bool ok = false;
        const QString& key = it.key();
        // The key is the start of a day in seconds, written as text. For a key with a leading
        // space ok stays false, so it is dropped like one that is no number.
        const double day = key.startsWith(QLatin1Char(' ')) ? 0 : key.toDouble(&ok);
        if (ok && inWindow(day, now))
            kept.insert(key, it.value());
    }
    return kept;
}

QVariantList toVariants(const QList<double>& days)
{
    QVariantList list;
    for (double day : days)
        list.append(day);
    return list;
}

bool reportSent(const orlo::SettingsStore& store)
{
    const QVariant value = store.value(ZQEventManager::kReportedKey);
    // The type alone decides: a text of whatever content under this key means that the report has
    // been sent.
    return value.isValid() && value.typeId() == QMetaType::QString;
}

void checkReport(orlo::SettingsStore& store, ZQEventManager& recorder, const QDateTime& now)
{
    if (reportSent(store))
        return;
    const double seconds = double(now.toSecsSinceEpoch());
    // Either condition is enough: six different launch days in the window, or three saves in it.
    // Four launch days with 2 saves on one day and 1 on another make an active user, as the saves
    // add up to 3.
    bool active = launchDaysInWindow(readLaunchDays(store), seconds).size() >= 6;
    if (!active) {
        qint64 saves = 0;
        for (const QVariant& count : saveCountsInWindow(readSaveCounts(store), seconds))
            saves += count.toLongLong();
        active = saves >= 3;
    }
    if (!active)
        return;
    recorder.trackEventWithEventName(QStringLiteral("Operation"), QStringLiteral("ActiveUser"),
                                     QStringLiteral("ActiveUser_MAU"), 1);
    // The mark is stored and synchronized before the counts are removed. If the process ends in
    // between, the counts left behind do no harm, because the mark stops all further counting; the
    // other order could lose the counts without a mark.
    store.setValue(ZQEventManager::kReportedKey, QStringLiteral("Show"));
    store.synchronize();
    store.remove(ZQEventManager::kLaunchDatesKey);
    store.remove(ZQEventManager::kSaveCountKey);
    store.synchronize();
}

}  // namespace

ZQEventEnvironment ZQEventManager::systemEnvironment()
{
    ZQEventEnvironment environment;
    // Asks for the folder's path without creating the folder. An empty path makes the constructor
    // turn the log off.
    environment.supportFolder = ZQDataManager::appSupportFolderURL(false).toLocalFile();
    environment.appVersion = QCoreApplication::applicationVersion();
    environment.osVersion = operatingSystemVersion();
    environment.device = hardwareModel();
    return environment;
}

void ZQEventManager::setSharedEnvironment(ZQEventEnvironment environment)
{
    pendingEnvironment() = std::move(environment);
}

namespace {
// A global, because the post routine in scheduleWrite must be a plain function and cannot capture
// the recorder.
ZQEventManager* g_sharedRecorder = nullptr;
}  // namespace

ZQEventManager& ZQEventManager::shared()
{
    // Made on first use and not deleted, so events can still be recorded while the program's
    // statics are being destroyed; its log is flushed by the post routine instead.
    static ZQEventManager* manager = [] {
        auto* made = new ZQEventManager(pendingEnvironment().value_or(systemEnvironment()));
        pendingEnvironment().reset();
        g_sharedRecorder = made;
        return made;
    }();
    if (pendingEnvironment()) {
        // The launch names the member and the clock after a first early event.
        manager->m_environment.memberState = pendingEnvironment()->memberState;
        // Just the member and the clock are replaced. The folder and the versions stay those the
        // recorder was made with, and the rest of the later environment is dropped.
        manager->m_environment.now = pendingEnvironment()->now;
        pendingEnvironment().reset();
    }
    return *manager;
}

ZQEventManager::ZQEventManager(ZQEventEnvironment environment)
    : m_environment(std::move(environment)), m_writer(std::make_unique<orlo::DispatchQueue>("ZQEventLog"))
{
    // m_saveFolderPath stays empty after this return, and that is what logFilePath and
    // trackEventWithEventName test to leave the log alone.
    if (m_environment.supportFolder.isEmpty()) {
        // No data folder: no log, and no facts about the app.
        m_environment.appVersion.clear();
        m_environment.osVersion.clear();
        m_environment.pcid.clear();
        m_environment.device.clear();
        return;
    }
    m_saveFolderPath = QDir(m_environment.supportFolder).filePath(QStringLiteral("Event"));
    m_platform = QStringLiteral(ORLO_PACKAGE_KIND);
}

ZQEventManager::~ZQEventManager()
{
    // The writer goes first, while the log and the mutex used by its queued blocks still exist.
    m_writer.reset();
}

QString ZQEventManager::logFilePath() const
{
    return m_saveFolderPath.isEmpty() ? QString() : QDir(m_saveFolderPath).filePath(kLogFileName);
}

QVariantMap ZQEventManager::parametersFor(const QString& item, const QString& action, int type) const
{
    QVariantMap parameters{{QStringLiteral("itemname"), item}, {QStringLiteral("action"), action}};
    // Type 1 gets all parameters, type 2 all but system version and device, and other types just
    // the item and the action.
    if (type != 1 && type != 2)
        return parameters;
    const QDateTime now = m_environment.now ? m_environment.now() : QDateTime::currentDateTimeUtc();
    const ZQEventMemberState member = m_environment.memberState ? m_environment.memberState() : ZQEventMemberState();
    QString country = m_environment.country ? m_environment.country() : QString();
    // The system's territory stands in when no country function is set; an empty answer from a
    // function that is set is kept.
    if (!m_environment.country) {
        const QLocale::Territory territory = QLocale::system().territory();
        country = territory == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(territory);
    }
    parameters.insert(ZQAPP_Platform_Key, m_platform);
    parameters.insert(ZQAPP_App_Version_Key, m_environment.appVersion);
    // Written in UTC and in the C locale, so the text does not depend on the user's zone or
    // language: 14:30 at UTC+2 is recorded as 12:30:00.
    parameters.insert(ZQAPP_Timestamp_Key,
                      QLocale::c().toString(now.toTimeZone(QTimeZone::utc()), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    parameters.insert(ZQAPP_Pcid_Key, m_environment.pcid);
    parameters.insert(ZQAPP_Country_Key, country);
    parameters.insert(ZQAPP_User_Source_Key, m_environment.userSource);
    parameters.insert(ZQAPP_User_Status_Key, memberStatus(member));
    // A login without a model gives both keys with empty values; without a login the keys are left
    // out.
    if (member.isLogin) {
        parameters.insert(ZQAPP_User_id_Key, member.hasModel ? member.userID : QString());
        parameters.insert(ZQAPP_User_Email_Key, member.hasModel ? member.userEmail : QString());
    }
    if (type == 1) {
        parameters.insert(ZQAPP_OS_Version_Key, m_environment.osVersion);
        parameters.insert(ZQAPP_Device_Key, m_environment.device);
    }
    return parameters;
}

void ZQEventManager::trackEventWithEventName(const QString& name, const QString& item, const QString& action,
                                             int type)
{
    if (name.isEmpty())
        return;
    const QVariantMap parameters = parametersFor(item, action, type);
    m_events.append({name, item, action, type});
    // m_events has no lock, unlike m_log: the writer does not touch it, so events must be recorded
    // from one thread.
    if (m_events.size() > kLogLimit)
        m_events.removeFirst();
    if (m_saveFolderPath.isEmpty())
        return;
    const QDateTime now = m_environment.now ? m_environment.now() : QDateTime::currentDateTimeUtc();
    QVariantMap record{{QStringLiteral("name"), name},
                       {QStringLiteral("parameters"), parameters},
                       {QStringLiteral("time"), QString::number(now.toMSecsSinceEpoch())}};
    {
        // Held just for adding and trimming, so the writer is not kept waiting. Above the limit
        // the oldest records go first.
        std::lock_guard lock(m_logMutex);
        m_log.push_back(std::move(record));
        while (m_log.size() > size_t(kLogLimit))
            m_log.pop_front();
    }
    scheduleWrite();
}

void ZQEventManager::scheduleWrite()
{
    // Set by the post routine below. Later events still join the lists in memory but start no
    // write.
    if (m_finished)
        return;
    // The shared recorder lives as long as the process: its writer ends its work when the
    // application object goes, before the program's statics do.
    if (this == g_sharedRecorder && !m_finishesWithApplication && QCoreApplication::instance()) {
        m_finishesWithApplication = true;
        qAddPostRoutine([] {
            g_sharedRecorder->flushLog();
            g_sharedRecorder->m_finished = true;
        });
    }
    {
        std::lock_guard lock(m_logMutex);
        // One write takes every event recorded before it starts.
        if (m_writePending)
            return;
        m_writePending = true;
    }
    m_writer->async([this] { writeLog(); });
}

void ZQEventManager::writeLog()
{
    const QString path = logFilePath();
    // The folder is open to its owner alone. An existing folder is fine; mkdir makes no parent
    // folders, so an absent data folder ends the write here. The flag is cleared so that the next
    // event tries again, and the records stay in m_log.
    if (::mkdir(QFile::encodeName(m_saveFolderPath).constData(), 0700) != 0 && !QFileInfo(m_saveFolderPath).isDir()) {
        std::lock_guard lock(m_logMutex);
        m_writePending = false;
        return;
    }
    std::deque<QVariantMap> earlier;
    // Runs on the writer's queue and is the one place here that uses m_logLoaded, so the flag
    // needs no lock.
    if (!m_logLoaded) {
        // The log of earlier runs comes first; a broken or foreign file starts a new log.
        m_logLoaded = true;
        QFile old(path);
        if (old.open(QIODevice::ReadOnly) && old.size() <= kLogReadLimit) {
            const QJsonDocument document = QJsonDocument::fromJson(old.readAll());
            for (const QJsonValue& value : document.array())
                if (value.isObject())
                    earlier.push_back(value.toObject().toVariantMap());
        }
    }
    // The records are copied under the lock (each copy shares its map) and made JSON outside it:
    // turning ten thousand of them into JSON takes tens of milliseconds, which the GUI thread,
    // recording an event meanwhile, would wait for.
    std::deque<QVariantMap> records;
    {
        std::lock_guard lock(m_logMutex);
        // Cleared under the same lock that covers the copy: an event recorded before it is in this
        // write, and one recorded after it finds the flag down and queues another. Clearing it
        // after the copy, outside the lock, could leave an event unwritten.
        m_writePending = false;
        if (!earlier.empty()) {
            // Earlier runs go in front to keep the log in time order, and the trim then takes the
            // oldest. With 5 records over the limit, the 5 oldest are dropped.
            m_log.insert(m_log.begin(), earlier.begin(), earlier.end());
            while (m_log.size() > size_t(kLogLimit))
                m_log.pop_front();
        }
        records = m_log;
    }
    QJsonArray array;
    for (const QVariantMap& record : records)
        array.append(QJsonObject::fromVariantMap(record));
    // QSaveFile writes beside the log and replaces it on commit, so an interrupted write leaves
    // the old log whole. After a failed open the records remain in m_log for the next write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Set before the content is written, because the records can hold a user's ID and email.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(array).toJson(QJsonDocument::Indented));
    file.commit();
}

void ZQEventManager::flushLog()
{
    // Queues nothing itself: trackEventWithEventName has already scheduled the writes that are to
    // be finished here.
    m_writer->drain();
}

void ZQEventManager::recordAppLaunch(orlo::SettingsStore& store, ZQEventManager& recorder, const QDateTime& now)
{
    if (reportSent(store))
        return;
    const double today = startOfDay(now);
    QList<double> days = readLaunchDays(store);
    // A day counts once. Launches at 9:00 and at 17:00 have the same start of day, so the second
    // changes nothing.
    if (days.contains(today))
        return;
    days.append(today);
    // Days that have left the window are dropped with each store, which keeps the list short.
    store.setValue(kLaunchDatesKey, toVariants(launchDaysInWindow(days, double(now.toSecsSinceEpoch()))));
    store.synchronize();
    checkReport(store, recorder, now);
}

void ZQEventManager::recordDocumentSave(orlo::SettingsStore& store, ZQEventManager& recorder, const QDateTime& now)
{
    if (reportSent(store))
        return;
    const QString today = QString::number(qint64(startOfDay(now)));
    QVariantMap counts = readSaveCounts(store);
    // A day without an entry reads as 0, so its first save stores 1. The third save of one day is
    // already enough for the report that checkReport sends.
    counts.insert(today, counts.value(today).toLongLong() + 1);
    store.setValue(kSaveCountKey, saveCountsInWindow(counts, double(now.toSecsSinceEpoch())));
    store.synchronize();
    checkReport(store, recorder, now);
}

void ZQEventManager::recordAppLaunch()
{
    // Uses the system clock in local time, not the clock of the recorder's environment, because
    // days are counted in the user's time zone.
    recordAppLaunch(orlo::SettingsStore::standard(), shared(), QDateTime::currentDateTime());
}

void ZQEventManager::recordDocumentSave()
{
    recordDocumentSave(orlo::SettingsStore::standard(), shared(), QDateTime::currentDateTime());
}
