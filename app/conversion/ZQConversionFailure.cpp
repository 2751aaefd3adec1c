/*
 * Turns a conversion's outcome into localised text and shows it in a message box. The text
 * functions build a pair of lines without any window, and the two alert functions only display
 * that pair. English texts serve as the keys handed to appLocalizedString.
 */
#include "conversion/ZQConversionFailure.h"

#include "shell/AppLocalizedString.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>

namespace {

struct FailureRow {
    int64_t code;
    const char* text;
};

// Each code stands once; 1 (cancelled) and 60 (another conversion runs) fall to the default.
constexpr FailureRow kFailures[] = {
    {3, "Password required or incorrect password. Please re-enter your password and try again"},
    {7, "Malloc failure"},
    {100, "Unknown error in processing conversion. Please try again later"},
    {5, "Unknown error in processing PDF. Please try again later"},
    {2, "File not found or could not be opened. Check if your file exists or choose another file to convert"},
    {6, "Unsupported security scheme"},
    {4, "Page not found or content error"},
    {40, "Table not found"},
};

const char* const kConversionFailed = "Conversion Failed";

}  // namespace

// Searches the table from the top: code 3 gives the password text, while 60 matches no row and
// gives "Conversion Failed".
QString conversionFailureMessage(int64_t code)
{
    for (const FailureRow& row : kFailures)
        if (row.code == code)
            return QString::fromLatin1(row.text);
    return QString::fromLatin1(kConversionFailed);
}

ZQConversionFailureTexts conversionFailureTexts(const std::optional<ZQConvertError>& error)
{
    const QString reason = error ? conversionFailureMessage(error->code) : QString::fromLatin1(kConversionFailed);
    return {appLocalizedString(QString::fromLatin1(kConversionFailed)), appLocalizedString(reason)};
}

// Code 1 is not filtered here and would show "Conversion Failed" twice, so a caller tests
// isConversionCancelled first. The call returns only when the user has closed the box.
void showConversionFailureAlert(QWidget* parent, const std::optional<ZQConvertError>& error)
{
    const ZQConversionFailureTexts texts = conversionFailureTexts(error);
    QMessageBox alert(QMessageBox::Critical, texts.message, texts.message, QMessageBox::NoButton, parent);
    alert.setInformativeText(texts.informative);
    alert.addButton(appLocalizedString(QStringLiteral("OK")), QMessageBox::AcceptRole);
    alert.setWindowModality(Qt::ApplicationModal);
    alert.exec();
}

QString conversionSkippedPagesText(const QList<int64_t>& pages)
{
    if (pages.isEmpty())
        return {};
    QStringList numbers;
    // Page numbers are printed as given, with no offset, in the user's number format: 1200 reads
    // "1,200" in a US locale.
    for (int64_t page : pages)
        numbers << QLocale().toString(qlonglong(page));
    const QString text = pages.size() == 1 ? appLocalizedString(QStringLiteral("Page %1 could not be read and was left out."))
                                           : appLocalizedString(QStringLiteral("Pages %1 could not be read and were left out."));
    // The numbers go in after localisation, so a translation may place %1 anywhere in its
    // sentence.
    return text.arg(numbers.join(QStringLiteral(", ")));
}

ZQConversionFailureTexts conversionCompletedTexts(const QString& output, const QList<int64_t>& skippedPages)
{
    const QFileInfo shown(output);
    // isDir looks at the disk, so the output must already exist: a folder not yet made would be
    // reported with "Saved as".
    QString where = appLocalizedString(shown.isDir() ? QStringLiteral("Saved in the folder %1.") : QStringLiteral("Saved as %1."))
                        .arg(QDir::toNativeSeparators(shown.absoluteFilePath()));
    // Appended after the path has been filled in, so the note's text never passes through that arg
    // call.
    if (!skippedPages.isEmpty())
        where += QStringLiteral("\n\n") + conversionSkippedPagesText(skippedPages);
    return {appLocalizedString(QStringLiteral("Conversion Completed")), where};
}

void showConversionCompletedAlert(QWidget* parent, const QString& output, const QList<int64_t>& skippedPages)
{
    const ZQConversionFailureTexts texts = conversionCompletedTexts(output, skippedPages);
    QMessageBox alert(QMessageBox::Information, texts.message, texts.message, QMessageBox::NoButton, parent);
    alert.setInformativeText(texts.informative);
    alert.addButton(appLocalizedString(QStringLiteral("OK")), QMessageBox::AcceptRole);
    alert.setWindowModality(Qt::ApplicationModal);
    alert.exec();
}
