/*
 * Provides a per-user folder for temporary files and creates new files in it. path() makes or
 * reuses a folder named after the effective user id, and falls back to a randomly named one when
 * that name is occupied by something unsuitable. The choice is kept in a static behind a mutex,
 * and createUniqueFile() builds on it.
 */
#include "document/TPDFTemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isPrivateFolder(const QByteArray& path)
{
    struct stat info {};
    if (lstat(path.constData(), &info) != 0)
        return false;
    // lstat() does not follow links, so a link to a folder fails S_ISDIR. Mode 0700 passes; 0750
    // leaves 050 under the mask and fails.
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 0077) == 0;
}

}  // namespace

QString TPDFTemporaryFolder::path()
{
    static std::mutex mutex;
    static QString cached;
    std::lock_guard lock(mutex);
    // The remembered folder is checked again on each call, as it can be deleted or change its mode
    // while the program runs.
    if (!cached.isEmpty() && isPrivateFolder(QFile::encodeName(cached)))
        return cached;

    const QString base = QDir::tempPath() + QStringLiteral("/OrloPDF-") + QString::number(geteuid());
    const QByteArray encoded = QFile::encodeName(base);
    if (mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!isPrivateFolder(encoded)) {
        // Someone else's folder (or a link) sits under our name: take a fresh one of our own.
        QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/OrloPDF-XXXXXX"));
        if (!mkdtemp(pattern.data()))
            return {};
        cached = QFile::decodeName(pattern);
        return cached;
    }
    cached = base;
    return cached;
}

QString TPDFTemporaryFolder::createUniqueFile(const QString& suffix)
{
    const QString folder = path();
    if (folder.isEmpty())
        return {};
    // Six capital letters, as the kit names its temporary documents; O_EXCL makes the name ours.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name;
        for (int i = 0; i < 6; ++i)
            name += QChar(u'A' + QRandomGenerator::global()->bounded(26));
        const QString candidate = folder + u'/' + name + suffix;
        const int fd = open(QFile::encodeName(candidate).constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            return candidate;
        }
        // Only a taken name is worth another try.
        if (errno != EEXIST)
            return {};
    }
    return {};
}
