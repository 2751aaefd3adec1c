#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFDocument;

// The six writers of the extract windows: chosen pages as a PDF, PNG images or a PDF of page
// images, in one file or one file per page. They run on the GUI thread and answer the files (or,
// for per-page PDF files, the folder) to show; none when nothing was written.
namespace ZQNExtractWriters {

enum class ExtractModeType { asPDF = 0, asImage = 1, asImagePDF = 2 };

// The largest stacked image, at four bytes a pixel: 30 MB.
inline constexpr uint64_t kMaxStackedImageBytes = 31457280;

struct Outcome {
    QStringList reveal;     // what to select in the file manager; empty when nothing was written
    bool tooLarge = false;  // the stacked image passed the cap
};

// `first` when nothing is there, else the first free of first + joiner + 1, 2, 3 ... (zqUniquePath)
QString freePath(const QString& first, const QString& joiner = QString());
// The last path component of the document's file without its extension.
QString baseName(const TPDFDocument& document);
// {folder}/{base}_extract, or the first free {folder}/{base}_extract1, _extract2 ..., created.
QString outputFolder(const QString& folder, const QString& base);

Outcome extractPDF(TPDFDocument& document, const std::vector<int64_t>& indexes, const QString& path);
Outcome extractPDFPages(TPDFDocument& document, const std::vector<int64_t>& indexes, const QString& folder);
Outcome extractImage(TPDFDocument& document, const std::vector<int64_t>& indexes, const QString& path);
// Each page at 4 pixels per point over `background`, sideways pages turned.
Outcome extractImages(TPDFDocument& document, const std::vector<int64_t>& indexes, const QString& folder,
                      const QColor& background = Qt::white);
Outcome extractImagePDF(TPDFDocument& document, const std::vector<int64_t>& indexes, const QString& path,
                        bool embedFonts = false);
Outcome extractImagePDFPages(TPDFDocument& document, const std::vector<int64_t>& indexes, const QString& folder,
                             bool embedFonts = false);

// The writer for the mode and target kind.
Outcome run(ExtractModeType mode, bool eachPage, TPDFDocument& document, const std::vector<int64_t>& indexes,
            const QString& target, const QColor& background = Qt::white);

}  // namespace ZQNExtractWriters
