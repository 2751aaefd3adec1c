/*
 * Lists and unpacks ZIP archives through minizip. Both public operations open the archive into an
 * owning handle and walk its entries with minizip's own cursor, so the helpers work on whichever
 * entry the cursor stands on. Unpacking checks each entry's name and kind before anything is
 * written for it, and writes into a temporary folder next to the destination. Only after the loop
 * has ended is the old target removed and the temporary folder renamed into its place.
 */
#include "tools/ZQZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <minizip/unzip.h>

#include <memory>

namespace {

// Lets a unique_ptr own the minizip handle, so every return path closes the archive. A unique_ptr
// does not call its deleter for null, so an archive that failed to open is not closed.
struct Closer {
    void operator()(void* file) const { unzClose(static_cast<unzFile>(file)); }
};
using Archive = std::unique_ptr<void, Closer>;

Archive openArchive(const QString& path)
{
    // The encoded name is a temporary that lives until the end of this full expression, which is
    // long enough for the call to use its bytes.
    return Archive(unzOpen64(QFile::encodeName(path).constData()));
}

// The current entry's name and whether it is a link (a Unix mode of S_IFLNK in the upper half of
// the external attributes, as Info-ZIP writes it).
bool currentEntry(unzFile file, QString& name, bool& link, bool& folder)
{
    // The entry is asked for twice: first without a buffer to learn the length of the name, then
    // with one of exactly that size. No terminator fits, so the length of the byte array marks
    // where the name ends.
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    QByteArray raw(int(info.size_filename), '\0');
    if (unzGetCurrentFileInfo64(file, &info, raw.data(), uLong(raw.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // Bit 11 marks a UTF-8 name; others are read as the archive's old code page would give them,
    // which for the names that matter here (ASCII) is the same.
    name = (info.flag & (1u << 11)) ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
    // The mask keeps the file-type bits and drops the permissions: a mode of 0120777 becomes
    // 0120000, a link, while 0100644 becomes 0100000, a plain file.
    const unsigned mode = unsigned(info.external_fa >> 16) & 0170000u;
    link = mode == 0120000u;
    folder = name.endsWith(QLatin1Char('/'));
    return true;
}

// Returns false in every case, so a caller can report and leave in one statement.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

bool writeCurrentEntry(unzFile file, const QString& target)
{
    if (unzOpenCurrentFile(file) != UNZ_OK)
        return false;
    QFile out(target);
    // A failed open or write only clears this flag, and the entry is still read to its end,
    // because minizip checks the CRC on closing only once all the data has been read. A read error
    // stops the loop at once.
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    char buffer[64 * 1024];
    for (;;) {
        const int read = unzReadCurrentFile(file, buffer, sizeof buffer);
        if (read < 0) {
            written = false;
            break;
        }
        if (read == 0)
            break;
        if (written && out.write(buffer, read) != read)
            written = false;
    }
    // A damaged entry shows as a CRC error when it is closed.
    return unzCloseCurrentFile(file) == UNZ_OK && written && out.flush();
}

}  // namespace

bool ZQZipArchive::isSafeEntryName(const QString& name)
{
    // The colon test refuses drive forms such as "C:x", and with them any other name whose second
    // character is a colon.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)) || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return false;
    // Whole steps are compared, so "a..b/c" passes but "a/../b" is refused even though it would
    // end up inside the folder.
    for (const QString& step : name.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (step == QLatin1String(".."))
            return false;
    return true;
}

std::optional<QStringList> ZQZipArchive::entryNames(const QString& archive)
{
    const Archive file = openArchive(archive);
    if (!file)
        return std::nullopt;
    QStringList names;
    for (int at = unzGoToFirstFile(file.get()); at == UNZ_OK; at = unzGoToNextFile(file.get())) {
        QString name;
        bool link = false, folder = false;
        if (!currentEntry(file.get(), name, link, folder))
            return std::nullopt;
        names << name;
    }
    return names;
}

bool ZQZipArchive::unzipFileAtPath(const QString& archive, const QString& destination, QString* error)
{
    const Archive file = openArchive(archive);
    if (!file)
        return fail(error, QStringLiteral("The archive cannot be read."));
    const QFileInfo target(destination);
    if (!QDir().mkpath(target.absolutePath()))
        return fail(error, QStringLiteral("The folder cannot be made."));
    // Made in the target's own parent folder, so the later rename stays within one place. For
    // "/a/b" the template is "/a/.b-XXXXXX". The object deletes the folder when it goes out of
    // scope, which cleans up after each early return below.
    QTemporaryDir fresh(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral("-XXXXXX"));
    if (!fresh.isValid())
        return fail(error, QStringLiteral("The folder cannot be made."));
    const QDir into(fresh.path());
    for (int at = unzGoToFirstFile(file.get()); at == UNZ_OK; at = unzGoToNextFile(file.get())) {
        QString name;
        bool link = false, folder = false;
        if (!currentEntry(file.get(), name, link, folder))
            return fail(error, QStringLiteral("The archive is damaged."));
        if (!isSafeEntryName(name) || link)
            return fail(error, QStringLiteral("The archive holds an entry outside its folder: %1").arg(name));
        const QString path = into.filePath(name);
        if (folder) {
            if (!QDir().mkpath(path))
                return fail(error, QStringLiteral("The folder cannot be made."));
            continue;
        }
        // The parent folder is made here as well, since an archive may hold "a/b.txt" without an
        // entry for "a/".
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !writeCurrentEntry(file.get(), path))
            return fail(error, QStringLiteral("The entry cannot be unpacked: %1").arg(name));
    }
    // The unpacked folder takes the target's place.
    if (target.exists() && !(target.isDir() ? QDir(destination).removeRecursively() : QFile::remove(destination)))
        return fail(error, QStringLiteral("The old folder cannot be replaced."));
    if (!QDir().rename(fresh.path(), destination))
        return fail(error, QStringLiteral("The folder cannot be made."));
    // The contents now belong to the destination, so the temporary object must no longer remove
    // anything.
    fresh.setAutoRemove(false);
    return true;
}
