#pragma once

#include <QHash>
#include <QString>

// Named time marks, for throttling work. Used from the main thread only.
class ZQTimeMarker {
public:
    static ZQTimeMarker& shareTimeMarker();
    void markWithKey(const QString& key);
    // Seconds since the key's last mark; the largest float value for a key never marked.
    double timeIntervalSinceLastMark(const QString& key) const;

    const QHash<QString, double>& markerInfo() const { return m_markerInfo; }
    void setMarkerInfo(const QHash<QString, double>& info) { m_markerInfo = info; }

private:
    ZQTimeMarker() = default;
    QHash<QString, double> m_markerInfo;  // seconds since 1970
};
