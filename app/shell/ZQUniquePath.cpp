/*
 * Finds a name for a new file or folder by trying numbered candidates on disk until one is free;
 * it creates nothing itself.
 */
#include "shell/ZQUniquePath.h"

#include <QFileInfo>

QString zqUniquePath(const QString& path, const ZQUniquePathForm& form)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (!info.exists() && !info.isSymLink())
        return dot < 0 && !form.defaultExtension.isEmpty() ? path + QLatin1Char('.') + form.defaultExtension : path;
    // A leading dot starts no extension: "report.pdf" becomes "report(1).pdf", but ".profile"
    // becomes ".profile(1)".
    const bool split = form.beforeExtension && !info.isDir() && dot > 0;
    const QString stem = split ? path.left(path.size() - (name.size() - dot)) : path;
    const QString extension = split ? name.mid(dot) : QString();
    for (qint64 n = 1;; ++n) {
        const QString candidate = stem + form.open + QString::number(n) + form.close + extension;
        const QFileInfo taken(candidate);
        // exists() follows links, so a dangling link needs the second test to count as taken.
        if (!taken.exists() && !taken.isSymLink())
            return candidate;
    }
}
