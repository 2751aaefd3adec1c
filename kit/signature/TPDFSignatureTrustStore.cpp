/*
 * Builds the flat certificate folder in three stages: stale builds are removed, a uniquely named
 * build folder next to the live one is filled, and the build then takes over the live name by a
 * rename. rebuildSearchFolder drives all of this while holding one lock, and the helpers above it
 * fill the build through copyPrivateFile. User files go in before the kit's, which decides who
 * keeps a name. A file that cannot be copied is left out and the rebuild goes on.
 */
#include "signature/TPDFSignatureTrustStore.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>

namespace TPDFSignatureTrustStore {

namespace {

constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr char kSearchFolderName[] = "TrustedCertFolder";
constexpr char kKitCertificates[] = ":/kit/Cert";

std::mutex& rebuildLock()
{
    // Made on first use; the language guarantees that this happens once, even when several threads
    // arrive together.
    static std::mutex lock;
    return lock;
}

// The visible entries of a folder; packages are plain folders here.
QFileInfoList visibleEntries(const QString& folder, QDir::Filters kinds)
{
    // Hidden entries are not listed because QDir::Hidden is not asked for. The order by name makes
    // the numbers given by freeName the same for the same files.
    return QDir(folder).entryInfoList(kinds | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
}

// "root.cer", then "root_1.cer", "root_2.cer" ...; "root", "root_1" ... without extension.
QString freeName(const QDir& target, const QFileInfo& entry)
{
    QString name = entry.fileName();
    const QString base = entry.completeBaseName();
    const QString extension = entry.suffix();
    // Each try starts again from the original name, so a third "root.cer" becomes "root_2.cer" and
    // not "root_1_1.cer". Only the last extension is split off: "a.tar.gz" becomes "a.tar_1.gz".
    for (int counter = 1; target.exists(name); ++counter)
        name = extension.isEmpty() || base.isEmpty() ? QStringLiteral("%1_%2").arg(entry.fileName()).arg(counter)
                                                     : QStringLiteral("%1_%2.%3").arg(base).arg(counter).arg(extension);
    return name;
}

void copyUnderFreeName(const QDir& target, const QFileInfo& entry)
{
    const QString to = target.filePath(freeName(target, entry));
    if (!copyPrivateFile(entry.filePath(), to))
        qWarning().noquote() << QStringLiteral("[Cert] Copy file failed: %1 -> %2, error=%3")
                                    .arg(entry.filePath(), to, QStringLiteral("could not be written"));
}

void fillFrom(const QDir& target, const QString& folder)
{
    // Files and folders come mixed in name order, so with "a/root.cer" and "root.cer" the one in
    // "a" keeps the plain name.
    for (const QFileInfo& entry : visibleEntries(folder, QDir::Files | QDir::Dirs)) {
        if (entry.isDir()) {
            for (const QFileInfo& inner : visibleEntries(entry.filePath(), QDir::Files))
                copyUnderFreeName(target, inner);
        } else {
            copyUnderFreeName(target, entry);
        }
    }
}

// The kit's own certificates go in under their own names, unless a file of that name is there.
void addKitCertificates(const QDir& target)
{
    QDirIterator it(QString::fromLatin1(kKitCertificates), QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.fileName().startsWith(QLatin1Char('.')) || target.exists(entry.fileName()))
            continue;
        copyPrivateFile(entry.filePath(), target.filePath(entry.fileName()));
    }
}

void removeStaleBuilds(const QString& parent)
{
    // The closing dot keeps the live folder out of the match. Call this only under the rebuild
    // lock, or it would delete a build that another thread is filling.
    const QString prefix = QString::fromLatin1(kSearchFolderName) + QLatin1Char('.');
    for (const QFileInfo& entry : QDir(parent).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (entry.fileName().startsWith(prefix) && !QDir(entry.filePath()).removeRecursively())
            qWarning().noquote() << QStringLiteral("[Cert] Remove trustedFolder failed: %1").arg(entry.filePath());
}

}  // namespace

QString kitCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/NimbraKit");
}

QString userTrustFolder() { return kitCacheFolder() + QStringLiteral("/Cert"); }

QString searchFolder() { return kitCacheFolder() + QLatin1Char('/') + QString::fromLatin1(kSearchFolderName); }

bool makePrivateFolder(const QString& path)
{
    if (!QFileInfo(path).isDir()) {
        const QFileInfo info(path);
        if (!info.dir().exists() && !makePrivateFolder(info.absolutePath()))
            return false;
        // mkdir also fails when someone else made the folder since the check above, so the second
        // look counts that as success.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && !QFileInfo(path).isDir())
            return false;
    }
    return QFileInfo(path).isDir();
}

bool copyPrivateFile(const QString& source, const QString& target)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = from.readAll();
    // O_EXCL makes an existing target an error instead of overwriting it, and the mode applies
    // from the moment the file exists.
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    QFile to;
    if (!to.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        QFile::remove(target);
        return false;
    }
    // The flush brings out errors of buffered writes, such as a full disk, while the partial file
    // can still be removed.
    const bool written = to.write(bytes) == bytes.size() && to.flush();
    to.close();
    if (!written)
        QFile::remove(target);
    return written;
}

// Returns the live path in every case, also when nothing was rebuilt.
QString rebuildSearchFolder(const QString& folder, bool withKitCertificates)
{
    const QString live = searchFolder();
    std::lock_guard guard(rebuildLock());
    if (!makePrivateFolder(kitCacheFolder()))
        return live;
    // What a run that ended in the middle of a rebuild left behind.
    removeStaleBuilds(kitCacheFolder());
    makePrivateFolder(folder);

    // A sibling of the live folder, because a rename cannot cross file systems.
    const QString fresh = live + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!makePrivateFolder(fresh)) {
        QDir(fresh).removeRecursively();
        return live;
    }
    const QDir target(fresh);
    fillFrom(target, folder);
    if (withKitCertificates)
        addKitCertificates(target);

    const QByteArray from = QFile::encodeName(fresh), to = QFile::encodeName(live);
    // The exchange needs both names to exist. On a first run there is no live folder, so it fails
    // and the plain rename puts the build in place.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0
        && ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0)
        qWarning().noquote() << QStringLiteral("[Cert] Remove trustedFolder failed: %1").arg(live);
    // What is left at the build's name is the build itself (not swapped in) or the folder it
    // replaced: a check that still reads a file of it keeps that file open, so it goes now.
    if (QFileInfo::exists(fresh) && !QDir(fresh).removeRecursively())
        qWarning().noquote() << QStringLiteral("[Cert] Remove trustedFolder failed: %1").arg(fresh);
    return live;
}

}  // namespace TPDFSignatureTrustStore
