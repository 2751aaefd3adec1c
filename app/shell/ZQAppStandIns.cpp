/*
 * Keeps usage events in one recorder for the whole process and drops an event without a name.
 */
#include "shell/ZQAppStandIns.h"

ZQEventManager& ZQEventManager::shared()
{
    static ZQEventManager manager;
    return manager;
}

void ZQEventManager::trackEventWithEventName(const QString& name, const QString& item, const QString& action, int type)
{
    if (name.isEmpty())
        return;
    m_events.append({name, item, action, type});
}
