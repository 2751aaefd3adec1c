#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

// A conversion's failure as the operation reports it: the conversion library's result code.
struct ZQConvertError {
    QString domain;
    int64_t code = 0;
    bool operator==(const ZQConvertError&) const = default;
};

// The library's code of a run the user cancelled: no failure to report.
constexpr int64_t kConversionCancelledCode = 1;
inline bool isConversionCancelled(const std::optional<ZQConvertError>& error)
{
    return error && error->code == kConversionCancelledCode;
}

// The English reason for a result code of the conversion library; the caller localises it.
QString conversionFailureMessage(int64_t code);

// The two lines of the failure alert, localised: "Conversion Failed" over the reason, which is
// "Conversion Failed" again when no error was reported.
struct ZQConversionFailureTexts {
    QString message;
    QString informative;
};
ZQConversionFailureTexts conversionFailureTexts(const std::optional<ZQConvertError>& error);

// The failure alert: critical, one "OK" button, modal for the application.
void showConversionFailureAlert(QWidget* parent, const std::optional<ZQConvertError>& error);

// A conversion that succeeded without some pages of a damaged file: the localised note naming
// them ("Pages 2, 5 could not be read and were left out."), empty when none was left out.
QString conversionSkippedPagesText(const QList<int64_t>& pages);
// The two lines that end a conversion, localised: "Conversion Completed" over where the output
// went (the file, or the folder of an output of many files), with the note on left-out pages.
ZQConversionFailureTexts conversionCompletedTexts(const QString& output, const QList<int64_t>& skippedPages);
// Those lines as an alert: informational, one "OK" button, modal for the application.
void showConversionCompletedAlert(QWidget* parent, const QString& output, const QList<int64_t>& skippedPages);
