/*
 * Keeps the private folder of autosaved copies and a property list that maps source paths to
 * copies. Construction picks the folder and, given a usable index, sweeps out files it does not
 * name and collects the copies left from before. After that autoSaveWithPath hands out and records
 * names, removeAutoSavePath drops one copy with its entry, and clearCache empties the folder
 * except for copies to keep. These read the index from disk when they need it instead of holding
 * it in memory. An empty m_folder means there is no folder.
 */
#include "shell/AutoSaveManager.h"

#include "platform/SettingsStore.h"
#include "shell/PropertyList.h"
#include "shell/ZQDataManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVariantMap>

#include <sys/stat.h>

namespace {
const QString kFolderName = QStringLiteral("autoSaveFolder");

std::unique_ptr<AutoSaveManager>& shared()
{
    static std::unique_ptr<AutoSaveManager> manager;
    return manager;
}

// mkdir asks for mode 0700 from the start, while mkpath, which would follow the umask, makes only
// the parents. For a folder that exists mkdir fails, and setPermissions then narrows its mode.
void makePrivateFolder(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The index as source path → copy path; none when it cannot be read as a dictionary of strings.
std::optional<QVariantMap> readIndex(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QVariant> list = readPropertyList(file.readAll());
    if (!list || list->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return list->toMap();
}

bool valuesAreStrings(const QVariantMap& index)
{
    for (const QVariant& value : index)
        if (value.typeId() != QMetaType::QString)
            return false;
    return true;
}

QStringList stringValues(const QVariantMap& index)
{
    QStringList values;
    for (const QVariant& value : index)
        if (value.typeId() == QMetaType::QString)
            values.append(value.toString());
    return values;
}

// Through a finished temporary file renamed over the index, readable by the user alone.
void writeIndex(const QString& path, const QVariantMap& index)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(writePropertyList(index));
    file.commit();
}
}  // namespace

AutoSaveManager& AutoSaveManager::manager()
{
    std::unique_ptr<AutoSaveManager>& manager = shared();
    if (!manager)
        manager = std::make_unique<AutoSaveManager>(
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), ZQDataManager::appIdentifier());
    return *manager;
}

// Destroys the manager in place, so references taken from manager() before are no longer valid. A
// null replacement makes the next manager() call build the default one.
void AutoSaveManager::setManager(std::unique_ptr<AutoSaveManager> replacement)
{
    shared() = std::move(replacement);
}

AutoSaveManager::AutoSaveManager(const QString& cachesFolder, const QString& bundleIdentifier)
{
    // A relative or empty cache folder would put the folder, and what clearCache deletes, in the
    // working directory or at the file system's root.
    if (!cachesFolder.isEmpty() && QDir::isAbsolutePath(cachesFolder)) {
        m_cachesFolder = QDir::cleanPath(cachesFolder);
        const QString bundleFolder = m_cachesFolder + QLatin1Char('/') + bundleIdentifier;
        const bool hasBundleFolder = !bundleIdentifier.isEmpty() && QFileInfo(bundleFolder).isDir();
        // With "/c" and "app" the folder is "/c/app/autoSaveFolder" if "/c/app" exists, else
        // "/c/autoSaveFolder".
        m_folder = (hasBundleFolder ? bundleFolder : m_cachesFolder) + QLatin1Char('/') + kFolderName;
        if (!QFileInfo(m_folder).isDir())
            makePrivateFolder(m_folder);
        startUp();
    }
    autoSaveDidEndAction = true;
}

double AutoSaveManager::timeInterval()
{
    bool ok = false;
    const double minutes = orlo::SettingsStore::standard().value(kTimeIntervalKey).toDouble(&ok);
    return ok && minutes > 0 ? minutes : 15.0;
}

QString AutoSaveManager::indexPath() const
{
    return m_folder.isEmpty() ? QString() : QStringLiteral("%1/autoSaveInfo.plist").arg(m_folder);
}

// clearCache deletes what it finds in the folder, so this first checks that the path has the
// expected name, is no symbolic link and lies under the cache folder.
bool AutoSaveManager::isOwnFolder() const
{
    if (m_folder.isEmpty())
        return false;
    const QFileInfo folder(m_folder);
    return folder.fileName() == kFolderName && !folder.isSymLink()
           && m_folder.startsWith(m_cachesFolder + QLatin1Char('/'));
}

// Nothing is deleted without a usable index: if it is missing, empty or holds a value that is no
// string, the method returns before the sweep.
void AutoSaveManager::startUp()
{
    const std::optional<QVariantMap> index = readIndex(indexPath());
    if (!index || index->isEmpty())
        return;
    m_opendPaths.clear();
    if (!valuesAreStrings(*index))
        return;
    const QStringList copies = stringValues(*index);
    const QDir folder(m_folder);
    // The files on disk decide, so an indexed copy that no longer exists is not collected. The
    // index itself stays, and subfolders are not listed.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString path = m_folder + QLatin1Char('/') + name;
        if (copies.contains(path))
            m_autoSavePaths.append(path);
        else if (name != kIndexFileName)
            QFile::remove(path);
    }
}

QString AutoSaveManager::defaultCopyPath(const QString& sourcePath) const
{
    // The extension is the file name's own: a dot in a folder name of the source would otherwise
    // put the copy in a folder under the autosave folder that does not exist.
    const QFileInfo source(sourcePath);
    QString extension = source.fileName().contains(QLatin1Char('.')) ? source.suffix() : QString();
    while (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    while (extension.endsWith(QLatin1Char('.')))
        extension.chop(1);
    // "/docs/a.b.pdf" gives "a.b_recovered.pdf" in the autosave folder. This form of arg fills the
    // places in one pass, so a "%1" inside a file name is left alone.
    return QStringLiteral("%1/%2_%3.%4").arg(m_folder, source.completeBaseName(), QStringLiteral("recovered"), extension);
}

// An entry already recorded wins over the default name, so a source keeps its copy path between
// calls. An unreadable index is left as it is, and the default is returned unrecorded.
QString AutoSaveManager::autoSaveWithPath(const QString& sourcePath)
{
    const QString fallback = defaultCopyPath(sourcePath);
    if (m_folder.isEmpty())
        return fallback;
    const QString index = indexPath();
    if (!QFileInfo::exists(index)) {
        QVariantMap entries;
        if (!fallback.isEmpty() && !sourcePath.isEmpty())
            entries.insert(sourcePath, fallback);
        writeIndex(index, entries);
        return fallback;
    }
    std::optional<QVariantMap> entries = readIndex(index);
    if (!entries)
        return fallback;
    QString copy = fallback;
    if (entries->contains(sourcePath)) {
        const QVariant value = entries->value(sourcePath);
        copy = value.typeId() == QMetaType::QString ? value.toString() : QString();
    }
    // An empty copy path comes from an entry whose value is no string or is empty; it is returned
    // as such and the entry stays.
    if (copy.isEmpty() || sourcePath.isEmpty()) {
        writeIndex(index, *entries);
        return copy;
    }
    const QStringList taken = stringValues(*entries);
    bool ownedByAnother = false;
    // Two sources can share a file name: with "/x/a.pdf" on record, "/y/a.pdf" also defaults to
    // "a_recovered.pdf" and gets "a_recovered(1).pdf" instead, a third source
    // "a_recovered(2).pdf".
    for (auto it = entries->cbegin(); it != entries->cend(); ++it)
        if (it.value().toString() == copy && it.key() != sourcePath)
            ownedByAnother = true;
    if (ownedByAnother) {
        const QFileInfo source(sourcePath);
        const QString extension = QFileInfo(fallback).fileName().section(QLatin1Char('.'), -1);
        for (int n = 1;; ++n) {
            copy = QStringLiteral("%1/%2_%3(%4).%5")
                       .arg(m_folder, source.completeBaseName(), QStringLiteral("recovered"))
                       .arg(n)
                       .arg(extension);
            if (!taken.contains(copy))
                break;
        }
    }
    entries->insert(sourcePath, copy);
    writeIndex(index, *entries);
    return copy;
}

void AutoSaveManager::removeAutoSavePath(const QString& sourcePath)
{
    const QString index = indexPath();
    if (index.isEmpty() || !QFileInfo::exists(index))
        return;
    std::optional<QVariantMap> entries = readIndex(index);
    if (!entries) {
        QFile::remove(index);
        return;
    }
    // An unknown source gives an invalid value here, so no copy and no entry is removed.
    const QVariant value = entries->value(sourcePath);
    if (value.typeId() == QMetaType::QString) {
        // Only a copy inside the folder is deleted, whatever the index names.
        const QString copy = value.toString();
        if (QFileInfo(copy).absolutePath() == m_folder && QFileInfo::exists(copy))
            QFile::remove(copy);
        entries->remove(sourcePath);
    }
    if (entries->isEmpty())
        QFile::remove(index);
    else
        writeIndex(index, *entries);
}

void AutoSaveManager::clearCache(const QStringList& keep)
{
    if (!isOwnFolder())
        return;
    // Collected before the loop, which deletes the index file along with the rest; the kept
    // entries are written back at the end. A path in `keep` that the index lacks is deleted too.
    QVariantMap kept;
    if (!keep.isEmpty())
        if (const std::optional<QVariantMap> entries = readIndex(indexPath()))
            for (auto it = entries->cbegin(); it != entries->cend(); ++it)
                if (keep.contains(it.value().toString()))
                    kept.insert(it.key(), it.value());
    const QStringList keptCopies = stringValues(kept);
    QDir folder(m_folder);
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (keptCopies.contains(entry.absoluteFilePath()))
            continue;
        // A link to a folder is removed as a link; its target is not entered.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
    makePrivateFolder(m_folder);
    if (!kept.isEmpty())
        writeIndex(indexPath(), kept);
}
