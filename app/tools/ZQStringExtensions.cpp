/*
 * Removes chosen characters from a text and builds paths inside the app's own data folder. Text is
 * walked by grapheme boundaries, so a letter and its combining marks are kept or dropped as one.
 * The path functions build on each other, and an empty app folder makes the named path empty too.
 */
#include "tools/ZQStringExtensions.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

// The text cut into user-perceived characters, each in its canonical composed form.
QStringList graphemes(const QString& text)
{
    QStringList parts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            parts << text.mid(start, end - start).normalized(QString::NormalizationForm_C);
        start = end;
    }
    return parts;
}

}  // namespace

QString ZQStringExtensions::removingCharacters(const QString& text, const QString& characters)
{
    const QStringList set = graphemes(characters);
    QString result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        // Composition serves the comparison alone: "e" followed by a combining acute matches "é"
        // in the set, yet a kept character is appended exactly as it was written.
        const QString character = text.mid(start, end - start);
        if (!set.contains(character.normalized(QString::NormalizationForm_C)))
            result += character;
        start = end;
    }
    return result;
}

QString ZQStringExtensions::applicationFolderPath()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (folders.isEmpty() || folders.first().isEmpty())
        return QString();
    QString identifier = QCoreApplication::applicationName();
    if (identifier.isEmpty())
        identifier = QStringLiteral("OrloPDF bundleIdentifier");
    // The writable folder is the user's own, the first the desktop lists.
    return QDir::cleanPath(folders.first() + QLatin1Char('/') + identifier);
}

QString ZQStringExtensions::pathInApplicationSupportFolder(const QString& name)
{
    const QString folder = applicationFolderPath();
    if (folder.isEmpty())
        return QString();
    // cleanPath works on the text alone: "a/../b" as the name ends as "b" in the folder.
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}
