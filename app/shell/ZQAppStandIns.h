#pragma once

// The least the later subsystems' services give the shell until those subsystems are built:
// the in-app string lookup, the preference values the shell reads, the usage-event log and the
// home screen's recent folders.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The text of the key in the language chosen in the app (tools/ZQOCLanguage.h); the key itself
// when the table has no entry.
QString appLocalizedString(const QString& key, const QString& comment = QString());

// The preference values the shell reads.
class SettingsManager {
public:
    // "settingsEmbedFontsKey", default on.
    static bool embedFonts();
    // "settingsFileListCountKey", default 10.
    static int fileListCount();
    // The display preferences of a newly opened document. Each is read from its key and falls
    // back to its default when absent or out of range: the page layout (0 to 5, default 1), the
    // zoom (0 to 11, default 1), the left pane (0 to 3, default 0) and the pane that 0 opens
    // (0 to 3, default 0).
    static int layoutType();
    static int zoomType();
    static int leftPanelType();
    static int defaultOpen();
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

// The feature guides come with their window; until then no guide is available to show.
class ZQGuideInfoWindowController {
public:
    static bool availableShow(int64_t type)
    {
        (void)type;
        return false;
    }
};
