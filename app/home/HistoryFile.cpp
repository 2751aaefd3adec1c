/*
 * Fills in the date, size and name shown under a recent file once, as the entry is constructed.
 */
#include "home/HistoryFile.h"

#include "tools/ZQFileUtilities.h"

#include <QFileInfo>
#include <QLocale>

HistoryFile::HistoryFile(std::optional<QString> url, QSizeF size) : fileUrl(std::move(url)), iconSize(size)
{
    updateFileInfo();
}

void HistoryFile::updateFileInfo()
{
    if (!fileUrl || fileUrl->isEmpty())
        return;
    const QFileInfo info(*fileUrl);
    if (!info.exists())
        return;
    // With no modification date to read, the date stays empty while size and name are still set.
    const std::optional<QDateTime> modified = fileModificationDate(*fileUrl);
    date = modified ? QLocale().toString(*modified, QStringLiteral("yyyy/MM/dd HH:mm")) : QString();
    size = shortFileSizeString(float(info.size()));
    name = info.fileName();
}
