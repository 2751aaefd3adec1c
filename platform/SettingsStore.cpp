#include "platform/SettingsStore.h"

#include "platform/DispatchQueue.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace orlo {

namespace {

// Only values of one type are compared: the INI file reads every value back as text, and a text
// equal to a number's spelling is still stored again as the number.
bool sameStoredValue(const QVariant& stored, const QVariant& value)
{
    return stored.metaType() == value.metaType() && stored == value;
}

// The INI file takes "/" and "\\" in a key for groups, so a key holding a file path would be
// split up. Such keys are kept under an escaped name instead ("%" first, so that the escaping
// stays one to one); every other key is kept as it is.
QString fileKey(const QString& key)
{
    if (!key.contains(QLatin1Char('/')) && !key.contains(QLatin1Char('\\')) && !key.contains(QLatin1Char('%')))
        return key;
    QString escaped = key;
    escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
    escaped.replace(QLatin1Char('/'), QLatin1String("%2F"));
    escaped.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return escaped;
}

}  // namespace

// Qt writes a changed file on its own at the next turn of the event loop, on the thread the
// settings object lives in, and without the store's lock. That write goes through the store:
// under its lock, and behind, when the store writes behind.
class SettingsStore::File : public QSettings {
public:
    File(const QString& path, SettingsStore& owner) : QSettings(path, QSettings::IniFormat), m_owner(owner) {}

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QSettings::event(event);
        std::lock_guard lock(m_owner.m_mutex);
        if (!m_owner.writeBehindLocked())
            m_owner.writeNowLocked();
        return true;
    }

private:
    SettingsStore& m_owner;
};

namespace {

// Where a write that was behind goes to disk: waiting for the disk (the lock file and the file
// itself are each synced) takes a loaded machine up to half a second, which the application's
// thread must not spend. Made once and kept: stores that live to the end write through it.
std::atomic<bool> g_writerMade{false};

DispatchQueue& writer()
{
    static DispatchQueue* const queue = [] {
        auto* made = new DispatchQueue(QStringLiteral("settings writer"));
        g_writerMade = true;
        return made;
    }();
    return *queue;
}

}  // namespace

SettingsStore& SettingsStore::standard()
{
    static SettingsStore store(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                               QStringLiteral("/OrloPDF/OrloPDF.conf"));
    return store;
}

SettingsStore::SettingsStore(const QString& filePath)
    : m_settings(std::make_unique<File>(filePath, *this))
{
}

SettingsStore::~SettingsStore()
{
    // A write on its way still finds the store.
    if (g_writerMade)
        writer().sync([] {});
    std::lock_guard lock(m_mutex);
    m_settings->sync();
}

void SettingsStore::registerDefaults(const QVariantMap& defaults)
{
    std::lock_guard lock(m_mutex);
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_defaults.insert(it.key(), it.value());
}

QVariantMap SettingsStore::registeredDefaults() const
{
    std::lock_guard lock(m_mutex);
    return m_defaults;
}

QVariant SettingsStore::value(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    const QString stored = fileKey(key);
    if (m_settings->contains(stored))
        return m_settings->value(stored);
    // Files written before the escaping keep such a key in its split form.
    if (stored != key && m_settings->contains(key))
        return m_settings->value(key);
    return m_defaults.value(key);
}

bool SettingsStore::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    const QString stored = fileKey(key);
    return m_settings->contains(stored) || (stored != key && m_settings->contains(key));
}

void SettingsStore::setValue(const QString& key, const QVariant& value)
{
    {
        std::lock_guard lock(m_mutex);
        const QString name = fileKey(key);
        if (name != key && m_settings->contains(key)) {
            m_settings->remove(key);
            m_unwritten = true;
        }
        // Storing what is there already would have the next sync write the whole file out
        // (and wait for the disk) for nothing.
        const bool stored = m_settings->contains(name);
        if (!value.isValid()) {
            if (stored) {
                m_settings->remove(name);
                m_unwritten = true;
            }
        } else if (!stored || !sameStoredValue(m_settings->value(name), value)) {
            m_settings->setValue(name, value);
            m_unwritten = true;
        }
    }
    // Outside the lock: observers may read the store.
    NotificationCenter::defaultCenter().post(QString::fromLatin1(NSUserDefaultsDidChangeNotification), this);
}

void SettingsStore::remove(const QString& key)
{
    {
        std::lock_guard lock(m_mutex);
        const QString name = fileKey(key);
        m_settings->remove(name);
        if (name != key && m_settings->contains(key))
            m_settings->remove(key);
        m_unwritten = true;
    }
    NotificationCenter::defaultCenter().post(QString::fromLatin1(NSUserDefaultsDidChangeNotification), this);
}

bool SettingsStore::boolForKey(const QString& key) const
{
    const QVariant v = value(key);
    // The INI format stores booleans as text; "true"/"false" and numbers both read back.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().toLower();
        return s == QLatin1String("true") || s.toLongLong() != 0;
    }
    return v.toBool();
}

qint64 SettingsStore::integerForKey(const QString& key) const { return value(key).toLongLong(); }

double SettingsStore::doubleForKey(const QString& key) const { return value(key).toDouble(); }

QString SettingsStore::stringForKey(const QString& key) const { return value(key).toString(); }

bool SettingsStore::synchronize()
{
    std::lock_guard lock(m_mutex);
    if (!m_unwritten && !m_writeDue)
        return m_settings->status() == QSettings::NoError;
    // Changes that wait for the write behind are not on disk yet: no success to report.
    if (writeBehindLocked())
        return false;
    return writeNowLocked();
}

void SettingsStore::setWritesBehind(bool writesBehind)
{
    std::lock_guard lock(m_mutex);
    if (writesBehind == m_writesBehind)
        return;
    m_writesBehind = writesBehind;
    QCoreApplication* app = QCoreApplication::instance();
    if (writesBehind && app)
        // The last changes are on disk before the windows and the objects go.
        QObject::connect(app, &QCoreApplication::aboutToQuit, m_settings.get(), [this] {
            std::lock_guard lock(m_mutex);
            writeNowLocked();
        });
    if (!writesBehind && m_writeDue)
        writeNowLocked();
}

bool SettingsStore::writeNowLocked()
{
    m_writeDue = false;
    m_settings->sync();
    const bool written = m_settings->status() == QSettings::NoError;
    m_unwritten = !written;
    return written;
}

bool SettingsStore::writeBehindLocked()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!m_writesBehind || !app || QThread::currentThread() != app->thread() || m_settings->thread() != app->thread()
        || QCoreApplication::closingDown())
        return false;
    if (!m_writeDue) {
        m_writeDue = true;
        QTimer::singleShot(kWriteBehindMs, m_settings.get(), [this] { writeDue(); });
    }
    return true;
}

void SettingsStore::writeDue()
{
    // Changes made until the writer takes the lock go with this write.
    writer().async([this] {
        std::lock_guard lock(m_mutex);
        if (m_writeDue)
            writeNowLocked();
    });
}

QString SettingsStore::fileName() const
{
    std::lock_guard lock(m_mutex);
    return m_settings->fileName();
}

}  // namespace orlo
