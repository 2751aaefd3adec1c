#include "platform/SettingsStore.h"

#include "platform/NotificationCenter.h"

#include <QDir>
#include <QStandardPaths>

namespace orlo {

SettingsStore& SettingsStore::standard()
{
    static SettingsStore store([] {
        const QString overridden = qEnvironmentVariable("ORLO_SETTINGS_FILE");
        if (!overridden.isEmpty())
            return overridden;
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/OrloPDF/OrloPDF.conf");
    }());
    return store;
}

SettingsStore::SettingsStore(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore()
{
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
    if (m_settings->contains(key))
        return m_settings->value(key);
    return m_defaults.value(key);
}

bool SettingsStore::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->contains(key);
}

void SettingsStore::setValue(const QString& key, const QVariant& value)
{
    {
        std::lock_guard lock(m_mutex);
        if (value.isValid())
            m_settings->setValue(key, value);
        else
            m_settings->remove(key);
    }
    // Outside the lock: observers may read the store.
    NotificationCenter::defaultCenter().post(QString::fromLatin1(NSUserDefaultsDidChangeNotification), this);
}

void SettingsStore::remove(const QString& key)
{
    {
        std::lock_guard lock(m_mutex);
        m_settings->remove(key);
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
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString SettingsStore::fileName() const
{
    std::lock_guard lock(m_mutex);
    return m_settings->fileName();
}

}  // namespace orlo
