/*
 * Gives the template stores their file handling: paths, time tags, reading and writing the
 * property list, and deleting a template's files. A change is meant to run through readForChange,
 * which returns the current root and sets a damaged file aside, and then writeTemplates, which
 * replaces the whole file. When the platform names no data folder, the empty path is passed along,
 * and the functions that read, write, create or delete then do nothing. The type checks and name
 * helpers keep no state.
 */
#include "tools/marks/ZQMarkTemplateFile.h"

#include "platform/SettingsStore.h"
#include "shell/PropertyList.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <limits>

namespace ZQMarkTemplateFile {

namespace {

const QString kTagFormat = QStringLiteral("yyyyMMddHHmmss");

// The C locale keeps the digits ASCII and the calendar Gregorian.
QString formatTag(const QDateTime& time) { return QLocale::c().toString(time, kTagFormat); }

}  // namespace

QString appDataFolder(const QString& name)
{
    return inFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), name);
}

QString inFolder(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? QString() : QDir(QDir::cleanPath(folder)).filePath(name);
}

QString timeTag() { return formatTag(QDateTime::currentDateTime()); }

QString freeTag(const QString& tag, const std::function<bool(const QString&)>& taken)
{
    if (!taken(tag))
        return tag;
    // Stepping through a real time, not adding to the digits, keeps each candidate a valid tag:
    // one ending in 235959 is followed by 000000 of the next day.
    QDateTime time = QLocale::c().toDateTime(tag, kTagFormat);
    // A tag of another length or with an impossible time cannot be stepped, so the count starts
    // from now.
    if (tag.size() != kTagFormat.size() || !time.isValid())
        time = QDateTime::currentDateTime();
    // A store holds far fewer templates than this; the bound only keeps a broken `taken` finite.
    for (int step = 0; step < 1'000'000; ++step) {
        time = time.addSecs(1);
        const QString next = formatTag(time);
        if (!taken(next))
            return next;
    }
    return formatTag(time);
}

std::optional<QVariantMap> readTemplates(const QString& plistPath)
{
    QFile file(plistPath);
    if (plistPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto root = readPropertyList(file.readAll());
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root->toMap();
}

QVariantMap readForChange(const QString& plistPath)
{
    const QFileInfo info(plistPath);
    // An empty file is what touch() leaves, so it must not be taken for a damaged one and moved
    // aside.
    if (!info.exists() || info.size() == 0)
        return {};
    if (auto root = readTemplates(plistPath))
        return *root;
    // Keep the damaged file: it may still hold templates someone can recover by hand.
    const QString aside = QStringLiteral("%1.damaged-%2").arg(plistPath, timeTag());
    QString target = aside;
    // QFile::rename does not overwrite, so a second damaged file within the same second needs a
    // name of its own, ending in "-2", then "-3".
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = QStringLiteral("%1-%2").arg(aside).arg(n);
    if (QFile::rename(plistPath, target))
        qWarning().noquote() << "Template file" << plistPath << "could not be read; kept as" << target;
    else
        qWarning().noquote() << "Template file" << plistPath << "could not be read nor moved aside";
    return {};
}

bool writeTemplates(const QString& plistPath, const QVariantMap& root)
{
    if (plistPath.isEmpty())
        return false;
    QSaveFile file(plistPath);
    // Unbuffered, so that a short write (a full disk) is seen here and not lost in a flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = writePropertyList(root);
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void touch(const QString& plistPath)
{
    // Opening with WriteOnly truncates, so an existing file has to be turned away before the open
    // below.
    if (plistPath.isEmpty() || QFileInfo::exists(plistPath))
        return;
    QFile file(plistPath);
    file.open(QIODevice::WriteOnly);
}

bool makeFolder(const QString& path, bool parents)
{
    if (path.isEmpty())
        return false;
    // mkdir reports failure for a folder that already exists, which counts as success here.
    if (QFileInfo(path).isDir())
        return true;
    return parents ? QDir().mkpath(path) : QDir().mkdir(path);
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

bool removeInside(const QString& folder, const QString& path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    // Links resolved on both sides, so that neither "..", nor a link inside the folder that
    // points out of it, reaches a file of the user's.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo target(path);
    // Only the parent is resolved, not the last part, so that a link is judged by where it lies
    // and not by where it points. A path ending in a slash has an empty file name and is refused.
    const QString parent = target.dir().canonicalPath();
    const QString name = target.fileName();
    if (root.isEmpty() || parent.isEmpty() || !target.exists() || name.isEmpty() || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return false;
    const QString resolved = QDir(parent).filePath(name);
    // The added slash keeps a sibling out: for the folder "/a/image", "/a/image2/x" fails the
    // test. It also refuses the folder itself.
    if (!resolved.startsWith(root + QLatin1Char('/')))
        return false;
    // A link to a folder goes to QFile::remove, which deletes the link and leaves the folder it
    // points to.
    if (target.isDir() && !target.isSymLink())
        return QDir(resolved).removeRecursively();
    return QFile::remove(resolved);
}

bool isText(const QVariant& value) { return value.typeId() == QMetaType::QString; }
// The stored type is compared and nothing is converted, so the text "12" is no number, and neither
// is a Bool.
bool isInteger(const QVariant& value)
{
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
}
bool isNumber(const QVariant& value) { return isInteger(value) || value.typeId() == QMetaType::Double; }
bool isBool(const QVariant& value) { return value.typeId() == QMetaType::Bool; }

bool takeMigrationTurn(const QString& key, const QString& value)
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    // Text of whatever content counts as done; the stored flag is not compared with `value`.
    if (settings.value(key).typeId() == QMetaType::QString)
        return false;
    settings.setValue(key, value);
    settings.synchronize();
    return true;
}

QString nextName(const QString& prefix, const QStringList& names)
{
    qint64 next = 1;
    for (const QString& name : names) {
        if (!name.startsWith(prefix))
            continue;
        bool ok = false;
        const qint64 n = name.mid(prefix.size()).toLongLong(&ok);
        // The largest qint64 is passed over because n + 1 would overflow. Names ending in 2, 7 and
        // "x" give 8, since "x" does not parse; gaps are not filled, and negative numbers cannot
        // bring the result below 1.
        if (ok && n < std::numeric_limits<qint64>::max())
            next = std::max(next, n + 1);
    }
    return prefix + QString::number(next);
}

}  // namespace ZQMarkTemplateFile
