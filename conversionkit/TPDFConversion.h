#pragma once

// One start method per output format and cancel. A start method converts on the calling thread
// with the format's options and answers the conversion library's result code unchanged: 0 when
// the output is written, 1 when cancelled, 2 when the range selects no page or a page does not
// load, 40 when a spreadsheet conversion finds no table, 60 while another conversion runs.
// Null texts are handed over as empty texts.

#include "conversionkit/FormatOptions.h"

#include <QList>
#include <QString>

#include <cstdint>

class TPDFConversion {
public:
    TPDFConversion() = delete;

    static int64_t startPDFToWord(const QString& path, const QString& password, const QString& outputPath,
                                  const WordOptions& options);
    static int64_t startPDFToExcel(const QString& path, const QString& password, const QString& outputPath,
                                   const ExcelOptions& options);
    static int64_t startPDFToPpt(const QString& path, const QString& password, const QString& outputPath,
                                 const PptOptions& options);
    static int64_t startPDFToHtml(const QString& path, const QString& password, const QString& outputPath,
                                  const HtmlOptions& options);
    static int64_t startPDFToRtf(const QString& path, const QString& password, const QString& outputPath,
                                 const RtfOptions& options);
    static int64_t startPDFToImage(const QString& path, const QString& password, const QString& outputPath,
                                   const ImageOptions& options);
    static int64_t startPDFToTxt(const QString& path, const QString& password, const QString& outputPath,
                                 const TxtOptions& options);
    static int64_t startPDFToJson(const QString& path, const QString& password, const QString& outputPath,
                                  const JsonOptions& options);
    static int64_t startPDFToSearchablePDF(const QString& path, const QString& password, const QString& outputPath,
                                           const SearchablePdfOptions& options);
    static int64_t startPDFToMarkdown(const QString& path, const QString& password, const QString& outputPath,
                                      const MarkdownOptions& options);
    // From any thread: the running conversion stops before its next page; idle, nothing.
    static void cancel();
    // The one-based pages that the last start method on the calling thread left out because
    // they did not load (its result is 0 while any page converted).
    static QList<int64_t> skippedPages();
};
