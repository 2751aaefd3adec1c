/*
 * Finds the text to show for a key in the language the app is set to. `localizedString` reads the
 * language number from the settings, turns it into a folder and hands that to `lookup`, which asks
 * the folder's table and then the English one. Both go through `tableOf`, which parses a table
 * from the compiled-in resources when it is first asked for and keeps it in one map behind a
 * mutex.
 */
#include "shell/ZQOCLanguage.h"

#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QStringList>

#include <array>

// The tables are compiled into the app's static library; registered before the first lookup.
static void initLanguageResources()
{
    // The macro declares a function that has to lie in the global namespace, so this call cannot
    // move into the unnamed namespace below.
    Q_INIT_RESOURCE(lang);
}

namespace {

// The setting's number less one is the index here, so the order is part of what is stored: 4 reads
// kFolders[3], "nl". A new language goes at the end.
constexpr std::array<const char*, 14> kFolders = {
    "en", "zh-Hans", "zh-Hant", "nl", "fr", "es", "de", "ru", "it", "ja", "th", "pl", "pt", "ar",
};

// Reads a quoted text of a table line from `at` (on the opening quote); the escapes \" \\ \n.
std::optional<QString> quoted(const QString& text, qsizetype& at)
{
    if (at >= text.size() || text[at] != QLatin1Char('"'))
        return std::nullopt;
    QString value;
    // On success `at` stops just past the closing quote. A line break does not end a text, so one
    // that is never closed gives nothing and leaves `at` at the end of the whole table.
    for (++at; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == QLatin1Char('"')) {
            ++at;
            return value;
        }
        if (c == QLatin1Char('\\') && at + 1 < text.size()) {
            const QChar next = text[++at];
            value.append(next == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : next);
            continue;
        }
        value.append(c);
    }
    return std::nullopt;
}

void skipSpace(const QString& text, qsizetype& at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
}

// A table in the strings format: lines `"key" = "value";`, comments `/* */` and `//`.
QHash<QString, QString> parseTable(const QString& text)
{
    // A key that comes twice keeps its later value. Only the first pair on a line is read, and the
    // closing semicolon is not checked.
    QHash<QString, QString> table;
    qsizetype at = 0;
    while (at < text.size()) {
        skipSpace(text, at);
        if (text.mid(at, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), at + 2);
            at = end < 0 ? text.size() : end + 2;
            continue;
        }
        if (text.mid(at, 2) == QLatin1String("//")) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
            at = end < 0 ? text.size() : end + 1;
            continue;
        }
        const std::optional<QString> key = quoted(text, at);
        skipSpace(text, at);
        if (key && at < text.size() && text[at] == QLatin1Char('=')) {
            ++at;
            skipSpace(text, at);
            if (const std::optional<QString> value = quoted(text, at))
                table.insert(*key, *value);
        }
        // Whatever the line held, go on after its end.
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        at = end < 0 ? text.size() : end + 1;
    }
    return table;
}

void registerTables()
{
    // A static's initializer runs once even when several threads arrive together; the comma gives
    // the void call a value to store.
    static const bool registered = (initLanguageResources(), true);
    (void)registered;
}

const QHash<QString, QString>& tableOf(const QString& folder, const QString& name)
{
    registerTables();
    static QMutex mutex;
    static QHash<QString, QHash<QString, QString>> tables;
    // Held over the search, the parsing and the insert, so two threads asking for the same table
    // parse it once.
    QMutexLocker lock(&mutex);
    const QString path = QStringLiteral(":/orlopdf/lang/%1.lproj/%2.strings").arg(folder, name);
    auto found = tables.find(path);
    if (found == tables.end()) {
        QFile file(path);
        QHash<QString, QString> table;
        if (file.open(QIODevice::ReadOnly))
            table = parseTable(QString::fromUtf8(file.readAll()));
        // A file that cannot be opened is kept as an empty table, so it is not tried again and its
        // keys fall through to English in `lookup`.
        found = tables.insert(path, table);
    }
    return *found;
}

}  // namespace

ZQOCLanguage& ZQOCLanguage::defaults()
{
    static ZQOCLanguage shared;
    return shared;
}

std::optional<QString> ZQOCLanguage::folderForNumber(int64_t number)
{
    // Checked before the cast to an unsigned index, where 0 would become a huge number instead of
    // -1.
    if (number < 1 || number > int64_t(kFolders.size()))
        return std::nullopt;
    return QString::fromLatin1(kFolders[size_t(number - 1)]);
}

std::optional<QString> ZQOCLanguage::systemFolder()
{
    for (const QString& language : QLocale::system().uiLanguages()) {
        const QString tag = QString(language).replace(QLatin1Char('_'), QLatin1Char('-'));
        // Every Chinese tag is settled here, because its primary part "zh" is no folder name:
        // "zh_TW" becomes "zh-TW" and gives zh-Hant, "zh-CN" gives zh-Hans.
        if (tag.startsWith(QLatin1String("zh"))) {
            const bool traditional = tag.contains(QLatin1String("Hant")) || tag.endsWith(QLatin1String("-TW"))
                                     || tag.endsWith(QLatin1String("-HK")) || tag.endsWith(QLatin1String("-MO"));
            return traditional ? QStringLiteral("zh-Hant") : QStringLiteral("zh-Hans");
        }
        // The region is dropped, so "pt-BR" finds "pt". A language without a folder passes the
        // turn to the user's next preferred one.
        const QString primary = tag.section(QLatin1Char('-'), 0, 0);
        for (const char* folder : kFolders)
            if (primary == QLatin1String(folder))
                return primary;
    }
    // A system language the application has no table for (or the C locale) reads English, the
    // language the application is written in, not the tables' keys.
    return QStringLiteral("en");
}

bool ZQOCLanguage::hasFolder(const QString& folder)
{
    registerTables();
    return QFileInfo(QStringLiteral(":/orlopdf/lang/%1.lproj").arg(folder)).isDir();
}

QString ZQOCLanguage::lookup(const std::optional<QString>& folder, const QString& key, const QString& name)
{
    // A text the language lacks shows in English: the English table first, as some keys are
    // no English text ("Toolbar Page"), then the key itself.
    const QString table = name.isEmpty() ? QStringLiteral("Localizable") : name;
    for (const QString& each : {folder.value_or(QStringLiteral("en")), QStringLiteral("en")}) {
        const QHash<QString, QString>& texts = tableOf(each, table);
        const auto found = texts.constFind(key);
        // An entry with an empty value counts as missing and goes on to the English table.
        if (found != texts.constEnd() && !found->isEmpty())
            return *found;
    }
    return key;
}

int64_t ZQOCLanguage::languageNumber()
{
    bool ok = false;
    const qlonglong number = orlo::SettingsStore::standard().value(kLanguageKey).toLongLong(&ok);
    // A setting that is absent or no number reads as 0, which follows the system.
    return ok ? number : 0;
}

QString ZQOCLanguage::localizedString(const std::optional<QString>& key, const QString&) const
{
    if (!key)
        return QString();
    const int64_t number = languageNumber();
    if (number == 0)
        return lookup(systemFolder(), *key);
    return lookup(folderForNumber(number).value_or(QStringLiteral("en")), *key);
}
