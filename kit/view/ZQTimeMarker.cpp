/*
 * Keeps the latest wall-clock time for each key and answers how many seconds have passed since; an
 * unmarked key reads as very long ago, so work throttled by a minimum interval can run.
 */
#include "view/ZQTimeMarker.h"

#include <QDateTime>

#include <limits>

namespace {
double now() { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }
}  // namespace

ZQTimeMarker& ZQTimeMarker::shareTimeMarker()
{
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static ZQTimeMarker* marker = new ZQTimeMarker;
    return *marker;
}

void ZQTimeMarker::markWithKey(const QString& key) { m_markerInfo.insert(key, now()); }

double ZQTimeMarker::timeIntervalSinceLastMark(const QString& key) const
{
    const auto it = m_markerInfo.constFind(key);
    if (it == m_markerInfo.constEnd())
        return static_cast<double>(std::numeric_limits<float>::max());
    return now() - *it;
}
