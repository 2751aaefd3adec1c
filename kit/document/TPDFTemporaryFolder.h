#pragma once

#include <QString>

// The user's own temporary folder: made with mode 0700 under the system's temporary folder,
// checked to be a real folder owned by this user before it is used.
class TPDFTemporaryFolder {
public:
    // Empty when no such folder can be had.
    static QString path();
    // A new, empty file in that folder (mode 0600), named with six capital letters and the
    // suffix; empty on failure.
    static QString createUniqueFile(const QString& suffix);
};
