#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Unpacks ZIP archives that come from outside. Every entry must stay inside the target folder:
// an absolute name, a ".." step, a drive letter, a backslash or a link refuses the whole archive,
// as does a damaged entry. The entries are unpacked into a fresh folder beside the target, which
// replaces the target only when every entry was written, so a refused or failed archive leaves
// what was there as it was.
class ZQZipArchive {
public:
    // The names of the archive's entries in the archive's order, or none when it does not read.
    static std::optional<QStringList> entryNames(const QString& archive);

    // Unpacks `archive` into `destination` (made, or replaced). On failure `error`, when given,
    // says why.
    static bool unzipFileAtPath(const QString& archive, const QString& destination, QString* error = nullptr);

    // Whether an entry name stays inside the folder it is unpacked into.
    static bool isSafeEntryName(const QString& name);
};
