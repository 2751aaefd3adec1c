/*
 * Keeps the login switch as one file on disk: setEnabled writes or removes the autostart entry and
 * isEnabled reads it back, with no copy of the state in memory. A change made by the desktop's
 * settings is thus seen at the next question. The path goes into the entry through quotedExec and
 * comes out through unquotedExec, so the two must stay exact inverses; otherwise isEnabled would
 * look for a program under a wrong path and answer false.
 */
#include "shell/ZQLoginItemManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QMap>
#include <QStandardPaths>

#include <cstdio>

namespace {

void diagnose(const QString& description)
{
    std::fprintf(stderr, "OrloPDF: login item: %s\n", qPrintable(description));
}

// A program path as one argument of an autostart entry's Exec line.
QString quotedExec(const QString& path)
{
    // Two escape levels are applied in turn: the loop guards the characters that stay special
    // inside double quotes, then the entry format doubles the backslashes. For a$b the loop gives
    // a\$b and the second level a\\$b, which is then put in quotes.
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The entry's own escape level: each backslash written twice.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

// Undoes the levels of quotedExec in reverse order: a\\$b becomes a\$b, then a$b. A value without
// a quote at both ends is returned whole, trimmed, so arguments after an unquoted path stay part
// of it.
QString unquotedExec(QString exec)
{
    exec = exec.trimmed();
    if (exec.size() < 2 || !exec.startsWith(u'"') || !exec.endsWith(u'"'))
        return exec;
    exec = exec.mid(1, exec.size() - 2).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    QString plain;
    for (int i = 0; i < exec.size(); ++i) {
        // The character after a backslash is taken literally; a lone backslash at the very end is
        // kept.
        if (exec[i] == u'\\' && i + 1 < exec.size())
            ++i;
        plain += exec[i];
    }
    return plain;
}

// The keys of an entry's main group.
QMap<QString, QString> readEntry(const QString& path)
{
    // A file that cannot be opened gives an empty map, which callers see as an entry without keys.
    // A key that appears twice keeps its last value.
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            // Other groups may repeat keys such as Exec, so lines count only while the main group
            // is open.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // The split is at the first equals sign, so a value may hold more of them; a line that
        // starts with one has no key and is skipped.
        const qsizetype equals = line.indexOf(u'=');
        if (inMainGroup && equals > 0 && !line.startsWith(u'#'))
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

}  // namespace

std::shared_ptr<ZQLoginItemManager> ZQLoginItemManager::shared()
{
    static const std::shared_ptr<ZQLoginItemManager> manager = std::make_shared<ZQLoginItemManager>();
    return manager;
}

// The application object must exist by now, since applicationDirPath() depends on it.
ZQLoginItemManager::ZQLoginItemManager()
    : ZQLoginItemManager(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             QStringLiteral("/autostart"),
                         QCoreApplication::applicationDirPath() + u'/' + kHelperName)
{
}

ZQLoginItemManager::ZQLoginItemManager(const QString& autostartFolder, const QString& helperPath)
    : m_autostartFolder(autostartFolder), m_helperPath(helperPath)
{
}

QString ZQLoginItemManager::entryPath() const
{
    return m_autostartFolder + u'/' + kHelperIdentifier + QStringLiteral(".desktop");
}

bool ZQLoginItemManager::isEnabled() const
{
    if (m_autostartFolder.isEmpty() || !QFileInfo::exists(entryPath()))
        return false;
    const QMap<QString, QString> entry = readEntry(entryPath());
    // Switched off in the desktop's own settings: like a login item waiting for approval.
    if (entry.value(QStringLiteral("Hidden")) == QLatin1String("true") ||
        entry.value(QStringLiteral("X-GNOME-Autostart-enabled")) == QLatin1String("false"))
        return false;
    // A missing Exec gives an empty path, which is no file, so the answer is false.
    const QFileInfo program(unquotedExec(entry.value(QStringLiteral("Exec"))));
    return program.isFile() && program.isExecutable();
}

bool ZQLoginItemManager::setEnabled(bool enabled)
{
    // A relative folder would put the entry wherever the process happens to be working, so it is
    // refused before anything is touched.
    if (m_autostartFolder.isEmpty() || !QDir::isAbsolutePath(m_autostartFolder)) {
        diagnose(QStringLiteral("no autostart folder"));
        return false;
    }
    // Handled before the launcher is checked, so that an entry can still be removed after the
    // launcher has gone. Having no entry to remove counts as success.
    if (!enabled) {
        if (QFileInfo::exists(entryPath()) && !QFile::remove(entryPath())) {
            diagnose(QStringLiteral("cannot remove %1").arg(entryPath()));
            return false;
        }
        return true;
    }
    const QFileInfo helper(m_helperPath);
    // Until the login launcher ships beside the app the switch stays off without a word: the
    // settings already show it off, and a line at every start would only be noise.
    if (!helper.isFile() || !helper.isExecutable())
        return false;
    if (!QDir().mkpath(m_autostartFolder)) {
        diagnose(QStringLiteral("cannot make %1").arg(m_autostartFolder));
        return false;
    }
    // The entry is replaced as a whole, which also drops a Hidden key or a switch-off set by the
    // desktop. The old file stays until commit() succeeds.
    QSaveFile entry(entryPath());
    if (!entry.open(QIODevice::WriteOnly)) {
        diagnose(entry.errorString());
        return false;
    }
    // Both values go in with a single arg() call, so a "%1" inside the path is not taken for a
    // placeholder.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "X-GNOME-Autostart-enabled=true\n"
                                        "NoDisplay=true\n")
                             .arg(kHelperName, quotedExec(helper.absoluteFilePath()));
    entry.write(text.toUtf8());
    // A failed write is reported here too, because commit() refuses after a write error; that is
    // why the result of write() is not looked at.
    if (!entry.commit()) {
        diagnose(entry.errorString());
        return false;
    }
    return true;
}
