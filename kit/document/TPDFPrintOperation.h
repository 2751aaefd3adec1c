#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QImage;
class QPrinter;
class QSizeF;
class TPDFDocument;
class TPDFPage;

// How a page is sized on the sheet.
enum TPDFPrintScalingMode : int64_t {
    TPDFPrintScaleNone = 0,         // at its own size, centred
    TPDFPrintScaleToFit = 1,        // as large as fits the printable area
    TPDFPrintScaleDownToFit = 2,    // only pages larger than the printable area shrink
};

// Printing a document: a complete copy of it as it is at the moment the operation is made,
// printed page by page onto a printer's sheets. The copy lives in the user's temporary folder
// for as long as the operation does.
class TPDFPrintOperation {
public:
    // The password opens an encrypted copy; it is kept in memory only.
    TPDFPrintOperation(const QString& copyPath, const std::optional<QString>& password, int64_t scalingMode,
                       bool autoRotate);
    ~TPDFPrintOperation();
    TPDFPrintOperation(const TPDFPrintOperation&) = delete;
    TPDFPrintOperation& operator=(const TPDFPrintOperation&) = delete;

    QString documentPath() const { return m_copyPath; }
    int64_t scalingMode() const { return m_scalingMode; }
    bool autoRotate() const { return m_autoRotate; }

    // Prints the printer's page range (every page when it names none), one page per sheet,
    // annotations included. With auto-rotate a page whose orientation differs from the sheet's
    // is turned a quarter to fill it. False when the copy cannot be read or printing fails.
    bool runOperation(QPrinter& printer);

    // What a printer is sent for one sheet: the part of `page` (shown `shown` points, as turned)
    // that a sheet of `onSheet` page points shows, centred on both, at `dotsPerPoint` of the page
    // or fewer: at most 300 dpi and 40 million pixels.
    static QImage sheetPicture(TPDFPage& page, const QSizeF& shown, const QSizeF& onSheet, double dotsPerPoint);

private:
    // Into a PDF file: each page of the range on a sheet of the paper, as the engine's vector
    // content, placed as the printed picture would be.
    bool writeSheets(const std::shared_ptr<TPDFDocument>& document, uint64_t first, uint64_t last, QPrinter& printer) const;

    QString m_copyPath;
    std::optional<QString> m_password;
    int64_t m_scalingMode;
    bool m_autoRotate;
};
