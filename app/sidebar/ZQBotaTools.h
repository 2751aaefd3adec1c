#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>

// The annotation list's filter choices for one document, as its filter sheet stored them. Each
// reader answers an empty list when nothing was stored, or what was stored is not a list of the
// expected kind.
class ZQBotaTools {
public:
    static QStringList noteFilterTypes(const QString& filePath);
    // Any values: the colours as stored.
    static QVariantList noteFilterColors(const QString& filePath);
    static QStringList noteFilterAuthors(const QString& filePath);
    static QList<int64_t> noteFilterStates(const QString& filePath);
};
