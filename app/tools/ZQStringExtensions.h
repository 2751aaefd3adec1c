#pragma once

#include <QString>

namespace ZQStringExtensions {

// The text without every character that occurs anywhere in `characters` (a set of single
// characters, not a word: " pt" drops every space, "p" and "t"). Characters are whole
// user-perceived characters, compared case-sensitively and by canonical equivalence.
QString removingCharacters(const QString& text, const QString& characters);

// The path of `name` inside the app's own folder in the user's data folder; the empty text when
// the desktop names no data folder. Nothing is created on disk.
QString pathInApplicationSupportFolder(const QString& name);

// The app's own folder in the user's data folder (the data folder, then the app's identifier,
// "OrloPDF bundleIdentifier" when it has none); empty when the desktop names no data folder.
QString applicationFolderPath();

}  // namespace ZQStringExtensions
