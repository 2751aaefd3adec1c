#pragma once

#include <QString>
#include <QStringList>

// The files of a folder tree, for the merge and batch windows.
class ZQMergeTools {
public:
    // The image types the merge takes, in the order its panels list them.
    static const QStringList& mergeImageTypes();
    // Appends every file below `folder` whose lower-cased extension is in `types` (the merge
    // image types and "pdf" when empty), depth first in listing order. Linked folders are
    // followed once each, and no deeper than a fixed limit, so a link loop ends.
    static void collectFiles(const QString& folder, QStringList& files, const QStringList& types);
};
