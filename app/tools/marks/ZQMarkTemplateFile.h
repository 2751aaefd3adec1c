#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// What the four document-mark template stores (watermark, background, header-footer, Bates)
// share: their tags, their one property-list file and the files that belong to a template.
namespace ZQMarkTemplateFile {

// <app data folder>/<name>, the folder of one store; empty when the platform names no data folder.
QString appDataFolder(const QString& name);
// <folder>/<name>; empty for an empty folder.
QString inFolder(const QString& folder, const QString& name);

// The current local time as "yyyyMMddHHmmss", in ASCII digits whatever the locale.
QString timeTag();
// The tag itself when `taken` says it is free, else the first free one a second, two seconds, …
// later. A tag that is no 14-digit time steps on from the current time; the form stays 14 digits.
QString freeTag(const QString& tag, const std::function<bool(const QString&)>& taken);

// The root dictionary of a template file at start-up: none when the file is missing or is no
// property list with a dictionary at its root.
std::optional<QVariantMap> readTemplates(const QString& plistPath);
// The root dictionary before a change is merged into it. A missing or empty file gives an empty
// dictionary; a file that cannot be read is moved aside under a dated name beside it (and
// logged), so that the write that follows loses none of the templates it may still hold.
QVariantMap readForChange(const QString& plistPath);
// Writes the whole dictionary through a temporary file and a rename; false leaves the old file.
bool writeTemplates(const QString& plistPath, const QVariantMap& root);
// An empty file where none is, as the stores keep one from their first change on.
void touch(const QString& plistPath);
// The folder; with `parents` also the missing folders above it. True when it exists afterwards.
bool makeFolder(const QString& path, bool parents);

// Whether the text can name a file in a folder as it stands: not empty, no "/", not "." or "..".
// Tags read from a file are checked before they name a preview's folder.
bool isPlainName(const QString& name);

// Deletes the file or folder (with what it holds) only when it lies inside `folder`: a path
// read from a template file may name any file of the user's. False when nothing was deleted.
bool removeInside(const QString& folder, const QString& path);

// The one-time flag of an older version's templates: true (and the flag stored and synchronised
// first, so that a failed copy is not tried again) when the copy is still to be done.
bool takeMigrationTurn(const QString& key, const QString& value = QStringLiteral("done"));

// "prefix" and one more than the largest N of the names "prefixN" (an optional sign, decimal
// digits), at least 1.
QString nextName(const QString& prefix, const QStringList& names);

// Typed reads of one entry's values.
bool isText(const QVariant& value);
bool isInteger(const QVariant& value);
bool isNumber(const QVariant& value);
bool isBool(const QVariant& value);

}  // namespace ZQMarkTemplateFile
