#pragma once

#include <QString>

// Writes a gzip-compressed tar archive holding one file under its own name, through a finished
// temporary file renamed over the target. False, with the target untouched, on any failure.
bool writeTgzArchive(const QString& sourceFile, const QString& target, QString* error);
