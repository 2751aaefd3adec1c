#pragma once

#include <QString>

#include <optional>

// The app's own diagnostic log: a Qt message handler that writes each message (its kind,
// category and text, cut at 500 characters, with the values of passwords, tokens and other
// secrets removed) to a file of this run in the user's state folder
// ($XDG_STATE_HOME/OrloPDF/logs, mode 0700; files mode 0600). Each run starts a new file, the
// newest five are kept and a file stops growing at 2 MiB. Messages go on to the handler that was
// installed before.
namespace ZQDiagnosticLog {

inline constexpr int kKeptFiles = 5;
inline constexpr qint64 kMaxFileBytes = 2 * 1024 * 1024;
inline constexpr int kMaxMessageLength = 500;

// The log folder (none when there is no home or state folder).
std::optional<QString> logFolder();
// Starts this run's file in the folder (the log folder when empty) and installs the handler;
// a second call does nothing. Removes the oldest files beyond the kept ones.
void install(const QString& folder = QString());
// Takes the handler off again (tests).
void uninstall();
// The path of this run's file, empty when none is being written.
QString currentFile();

// The message as it is written: secrets' values replaced by "<removed>", cut to the length.
QString scrubbed(const QString& message);

// The text of the newest log file in the folder (the log folder when empty); empty when none.
QString collectDiagnosticLog(const QString& folder = QString());
// Writes that text as "Log.txt" (mode 0600) into the app's private temporary folder and gives
// its path; none when there is no text or the file cannot be written.
std::optional<QString> makeDiagnosticLogFile(const QString& folder = QString());

}  // namespace ZQDiagnosticLog
