#pragma once

// The least the later subsystems' services give the shell until those subsystems are built:
// the in-app string lookup, the preference values the shell reads, the usage-event log and the
// home screen's recent folders.

#include <QList>
#include <QString>
#include <QStringList>

// English is the text of every key until the string tables arrive.
QString appLocalizedString(const QString& key, const QString& comment = QString());

// The preference values the shell reads.
class SettingsManager {
public:
    // "settingsEmbedFontsKey", default on.
    static bool embedFonts();
    // "settingsFileListCountKey", default 10.
    static int fileListCount();
};

// The local usage-event log: each event is kept in memory, in order.
class ZQEventManager {
public:
    struct Event {
        QString name;
        QString item;
        QString action;
        int type = 0;
        bool operator==(const Event& other) const = default;
    };

    static ZQEventManager& shared();
    // Nothing when the name is empty.
    void trackEventWithEventName(const QString& name, const QString& item, const QString& action, int type);
    void activeUserClick() {}
    void recordSaveDocumentCount() {}

    const QList<Event>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }

private:
    QList<Event> m_events;
};

// The home screen's recent folders, newest first, in the settings store.
class HistoryFolderManager {
public:
    static HistoryFolderManager& shared();
    void addRecentFolder(const QString& path);
    QStringList recentFolders() const;
};
