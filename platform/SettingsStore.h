#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <mutex>

namespace orlo {

// Posted through the default notification centre, on the writing thread, after a value is
// written or removed; the object is the store.
inline constexpr const char* NSUserDefaultsDidChangeNotification = "NSUserDefaultsDidChangeNotification";

// The per-user settings store: values the user or the program wrote, over defaults that the
// program registers at launch. Reading a key that was never written answers its registered
// default; removing a key brings the default back. Safe to use from any thread.
class SettingsStore {
public:
    // The store of the running program, in the XDG config folder (~/.config/OrloPDF/OrloPDF.conf,
    // or under $XDG_CONFIG_HOME), fixed at the first call.
    static SettingsStore& standard();

    // A store kept in the given INI file.
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();

    void registerDefaults(const QVariantMap& defaults);
    QVariantMap registeredDefaults() const;

    QVariant value(const QString& key) const;
    bool contains(const QString& key) const;  // written, not only registered
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;

    // Writes pending changes to disk, and answers whether every change is there. A store that
    // writes behind, asked on the application's thread, writes once a moment later (kWriteBehindMs)
    // for every change and request of that moment, on a thread of its own: the disk's wait is
    // paid once, not for each, and not by the application's thread. Until then it answers false.
    bool synchronize();

    // Changes and synchronize() requests made on the application's thread are written together,
    // kWriteBehindMs after the first of them, and at once when the application is about to quit.
    // For a store that lives until the program ends (the standard one); needs the application
    // object. Other threads still write at once.
    void setWritesBehind(bool writesBehind);
    static constexpr int kWriteBehindMs = 500;
    QString fileName() const;

private:
    class File;

    // With the lock held.
    bool writeNowLocked();
    // Whether a write asked now waits for the one due; with the lock held.
    bool writeBehindLocked();
    void writeDue();

    mutable std::mutex m_mutex;
    std::unique_ptr<File> m_settings;
    bool m_writesBehind = false;
    bool m_writeDue = false;
    bool m_unwritten = false;  // changes since the last write that went well
    QVariantMap m_defaults;
};

}  // namespace orlo
