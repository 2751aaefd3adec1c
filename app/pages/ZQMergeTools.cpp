/*
 * Walks a folder tree recursively and appends the files whose extension matches, hidden and system
 * ones included. One set of visited folders and a depth count are passed down the whole walk to
 * bound it.
 */
#include "pages/ZQMergeTools.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

constexpr int kMaxFolderDepth = 64;

void collect(const QString& folder, QStringList& files, const QStringList& types, QSet<QString>& visited, int depth)
{
    const QFileInfo info(folder);
    if (!info.isDir() || depth > kMaxFolderDepth)
        return;
    // The canonical path resolves links, so a folder reached by two routes has one key and is read
    // once. It is empty for a path that does not exist.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        // A link to a folder counts as a folder here and is entered.
        if (entry.isDir())
            collect(entry.filePath(), files, types, visited, depth + 1);
        else if (types.contains(entry.suffix().toLower()))
            files << entry.filePath();
    }
}

}  // namespace

const QStringList& ZQMergeTools::mergeImageTypes()
{
    static const QStringList types = {"jpg", "cur", "bmp", "jpeg", "gif", "png", "tiff", "tif", "ico", "icns",
                                      "tga", "psd", "eps", "hdr", "jp2", "jpc", "pict", "sgi", "heic"};
    return types;
}

void ZQMergeTools::collectFiles(const QString& folder, QStringList& files, const QStringList& types)
{
    QSet<QString> visited;
    collect(folder, files, types.isEmpty() ? mergeImageTypes() + QStringList{"pdf"} : types, visited, 0);
}
