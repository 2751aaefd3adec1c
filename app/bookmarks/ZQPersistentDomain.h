#pragma once

#include <QString>
#include <QVariantMap>

// A named dictionary of the settings store, kept as a file of its own beside the standard
// settings file and read and replaced as a whole. Values keep their types (data, numbers,
// lists, dictionaries). Main thread.
namespace ZQPersistentDomain {

QString filePath(const QString& domainName);
// Empty when there is no such domain or its file cannot be read (the latter is logged).
QVariantMap read(const QString& domainName);
// Replaces the domain by renaming a finished file over the old one; false when it cannot.
bool replace(const QString& domainName, const QVariantMap& values);

}  // namespace ZQPersistentDomain
