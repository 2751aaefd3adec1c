#pragma once

// The least the later subsystems' services give the shell until those subsystems are built:
// the usage-event log. The in-app string lookup comes with
// them for the screens that reach it through this header.

#include "shell/AppLocalizedString.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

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

// The feature guides come with their window; until then no guide is available to show.
class ZQGuideInfoWindowController {
public:
    static bool availableShow(int64_t type)
    {
        (void)type;
        return false;
    }
};
