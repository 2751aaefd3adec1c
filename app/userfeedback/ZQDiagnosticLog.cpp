/*
 * Writes Qt's log messages to a file of this run and hands the newest such file to whoever wants
 * to send it. Once install has opened the file and put handle in place, each message goes through
 * scrubbed into the file and then on to the handler that was there before. The file, the installed
 * flag and the previous handler are shared state set under one mutex. Reading works from the
 * folder rather than the open file, so makeDiagnosticLogFile can also deliver an earlier run's log
 * when this run writes none.
 */
#include "userfeedback/ZQDiagnosticLog.h"

#include "shell/ZQDataManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace ZQDiagnosticLog {
namespace {

// Not recursive: between locking it and taking handle off, uninstall must not log through Qt,
// because handle would wait for the same lock.
QMutex g_mutex;
QFile* g_file = nullptr;
QtMessageHandler g_previous = nullptr;
bool g_installed = false;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const char* kindName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "message";
}

// The size is checked before the write, so a file at 2,097,151 bytes still takes one whole line
// and ends slightly above the limit. Flushing after each line keeps the last messages before a
// crash from being lost in Qt's buffer.
void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&g_mutex);
        if (g_file && g_file->isOpen() && g_file->size() < kMaxFileBytes) {
            const QByteArray line = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + ' '
                                    + kindName(type) + ' ' + (context.category ? context.category : "default") + ": "
                                    + scrubbed(message).toUtf8() + '\n';
            g_file->write(line);
            g_file->flush();
        }
    }
    // Called after the lock is released, so a slow previous handler does not hold up other
    // threads' writes.
    if (g_previous)
        g_previous(type, context, message);
}

QString folderOr(const QString& folder)
{
    if (!folder.isEmpty())
        return folder;
    return logFolder().value_or(QString());
}

// The log files of the folder, oldest first (their names begin with the moment they were made).
QFileInfoList logFiles(const QString& folder)
{
    // The stamps are in UTC and of fixed width, so sorting by name is sorting by time. Files with
    // other names are not listed, and install therefore does not remove them.
    return QDir(folder).entryInfoList({QStringLiteral("OrloPDF-*.log")}, QDir::Files, QDir::Name);
}

}  // namespace

// A relative XDG_STATE_HOME is treated as unset. With it unset and the home /home/u, the result is
// /home/u/.local/state/OrloPDF/logs. The folder is not created here.
std::optional<QString> logFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state)) {
        const QString home = QDir::homePath();
        if (home.isEmpty())
            return std::nullopt;
        state = home + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/OrloPDF/logs");
}

QString scrubbed(const QString& message)
{
    // A secret's name, then ":" or "=" or a blank, then its value up to the next blank, quote,
    // comma or ampersand; "Bearer" and "Basic" credentials too.
    static const QRegularExpression named(
        QStringLiteral("((?:pass(?:word|wd|phrase)?|pwd|secret|token|access_?token|refresh_?token|api_?key|"
                       "client_?secret|authorization|cookie|session(?:_?id)?)[\"']?\\s*[:=]\\s*[\"']?)[^\\s\"',&;]+"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression credential(QStringLiteral("\\b(Bearer|Basic)\\s+[^\\s\"',;]+"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Cutting comes first, so the result can exceed 500 characters when "<removed>" is longer than
    // the value it replaces.
    QString text = message.left(kMaxMessageLength);
    // Must run before the named rule. "Authorization: Bearer abc" becomes "Authorization: Bearer
    // <removed>" and then "Authorization: <removed> <removed>"; the other way round, the named
    // rule would take "Bearer" as the value and leave abc in the text.
    text.replace(credential, QStringLiteral("\\1 <removed>"));
    text.replace(named, QStringLiteral("\\1<removed>"));
    // Keeps one message on one line of the file.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// A failure leaves g_installed false, so a later call may try again.
void install(const QString& folder)
{
    QMutexLocker lock(&g_mutex);
    if (g_installed)
        return;
    const QString dir = folderOr(folder);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString name = QStringLiteral("OrloPDF-%1-%2.log")
                             .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                             .arg(QCoreApplication::applicationPid());
    auto* file = new QFile(dir + QLatin1Char('/') + name);
    // Made private before anything is written.
    const mode_t previousMask = ::umask(0077);
    // The umask belongs to the whole process, so it is narrowed just around this call, which fixes
    // the new file's mode.
    const bool opened = file->open(QIODevice::WriteOnly | QIODevice::Append);
    ::umask(previousMask);
    if (!opened) {
        delete file;
        return;
    }
    file->setPermissions(kOwnerOnly);
    const QFileInfoList files = logFiles(dir);
    // This run's file is already in the list. With seven files, i takes 0 and 1, so the two oldest
    // go and five stay; with five or fewer nothing is removed.
    for (qsizetype i = 0; i + kKeptFiles < files.size(); ++i)
        QFile::remove(files.at(i).absoluteFilePath());
    g_file = file;
    g_installed = true;
    // Comes last, with the lock still held: another thread's first message waits in handle until
    // g_previous is set.
    g_previous = qInstallMessageHandler(handle);
}

void uninstall()
{
    QMutexLocker lock(&g_mutex);
    if (!g_installed)
        return;
    // The handler comes off before its file is deleted.
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    delete g_file;
    g_file = nullptr;
    g_installed = false;
}

QString currentFile()
{
    QMutexLocker lock(&g_mutex);
    return g_file ? g_file->fileName() : QString();
}

// No folder, no log file and an unreadable file all give an empty string, which
// makeDiagnosticLogFile turns into none.
QString collectDiagnosticLog(const QString& folder)
{
    const QString dir = folderOr(folder);
    if (dir.isEmpty())
        return QString();
    const QFileInfoList files = logFiles(dir);
    if (files.isEmpty())
        return QString();
    QFile file(files.last().absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

std::optional<QString> makeDiagnosticLogFile(const QString& folder)
{
    const QString text = collectDiagnosticLog(folder);
    if (text.isEmpty())
        return std::nullopt;
    const QString temp = ZQDataManager::tempFolderURL(true).toLocalFile();
    if (temp.isEmpty())
        return std::nullopt;
    const QString path = temp + QStringLiteral("/Log.txt");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    file.setPermissions(kOwnerOnly);
    file.write(text.toUtf8());
    // QSaveFile reports an earlier failed write here, so write's own result need not be checked.
    // Until this succeeds, an existing Log.txt stays as it was.
    if (!file.commit())
        return std::nullopt;
    QFile::setPermissions(path, kOwnerOnly);
    return path;
}

}  // namespace ZQDiagnosticLog
