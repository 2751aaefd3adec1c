#pragma once

#include <QString>

// The app's one way to name a new file or folder without touching what is there. A free `path`
// is answered as it stands; a taken one gets the first free number n = 1, 2, 3 ..., written as
// `open` n `close`: after a folder's name, before a file's extension, or after the whole name
// when the file has no extension or `beforeExtension` is false.
struct ZQUniquePathForm {
    QString open = QStringLiteral("(");
    QString close = QStringLiteral(")");
    bool beforeExtension = true;
    // Added as ".ext" to a free path whose name has no extension; empty adds nothing.
    QString defaultExtension;
};

QString zqUniquePath(const QString& path, const ZQUniquePathForm& form = {});
