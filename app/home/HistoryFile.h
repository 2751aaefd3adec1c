#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

// One recent file of the home screen and the texts shown under it, read from the file system
// once, when the entry is made. A file that cannot be read leaves the texts empty.
class HistoryFile {
public:
    HistoryFile(std::optional<QString> url, QSizeF iconSize);

    std::optional<QString> fileUrl;
    // The size the creating view shows the picture at; the entry never reads it.
    QSizeF iconSize;
    QImage image;
    // The file's name with its extension, "yyyy/MM/dd HH:mm" of its last change, its size text.
    QString name;
    QString date;
    QString size;

private:
    void updateFileInfo();
};
