#pragma once

// What a batch run asks of the app's conversion layer: one conversion operation at a time for the
// Convert tool, a list of searchable-PDF conversions for the OCR tool, the cancel of the running
// conversion and the hold on the conversion library while a run may use it. The batch manager
// sees the conversion layer only through this interface; the conversion queue implements it.

#include "batch/ZQBatchProcessingTableViewModel.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// One conversion operation with the fields a batch run fills.
struct ZQBatchConversionRequest {
    // The operation's class in the conversion layer: "ZQPDFConvertWord", "ZQPDFConvertExcel",
    // "ZQPDFConvertCSV", "ZQPDFConvertPPT", "ZQPDFConvertRTF", "ZQPDFConvertHTML",
    // "ZQPDFConvertText", "ZQPDFConvertImage", "ZQPDFConvertJson", "ZQPDFConvertMarkdown",
    // "ZQPDFConvertSearchablePDF" or "ZQPDFConvert" (the plain operation).
    QString operationClass = QStringLiteral("ZQPDFConvert");
    QString outputFolderPath;
    QString filePath;
    QString password;
    QString outputFileName;  // without extension: the conversion adds its own and makes it unique
    QList<int64_t> pages;    // page numbers counted from 1
    bool isAllowOCR = false;
    bool isAuto = false;
    QList<int64_t> ocrLanguages;
    std::optional<int64_t> ocrOption;  // none: the operation's default
    // Format fields; a field stays none where the format does not set it.
    std::optional<int64_t> layoutOptions;
    std::optional<bool> isAllInOneSheet;
    std::optional<bool> isExtractTable;
    std::optional<int64_t> extractTableIndex;
    std::optional<int64_t> excelWorksheetOption;
    std::optional<int64_t> paneOptions;
    std::optional<int64_t> convertType;
    std::optional<int64_t> imageType;
    std::optional<int64_t> imageDpi;
    // The row the conversion belongs to, for the reports of a list of conversions.
    std::weak_ptr<ZQBatchProcessingTableViewModel> refObj;
};

// How the conversion layer reports a list of conversions (the searchable PDFs of an OCR run).
class ZQBatchConversionListener {
public:
    virtual ~ZQBatchConversionListener() = default;
    virtual void conversionsDidStart() = 0;
    virtual void conversionsDidFinish() = 0;
    virtual void conversionsProgress() = 0;
    // `skippedPages`: the one-based pages the conversion left out because they did not load.
    virtual void conversionItemDidFinish(const ZQBatchConversionRequest& request, const QString& outputFilePath,
                                         const QList<int64_t>& skippedPages = {}) = 0;
    virtual void conversionItemDidFail(const ZQBatchConversionRequest& request) = 0;
    // `pagesDone` is the count the conversion reports.
    virtual void conversionItemProgress(const ZQBatchConversionRequest& request, int64_t pagesDone) = 0;
};

class ZQBatchConversionQueue {
public:
    // Success, the conversion library's error code when it failed with one, the operation's
    // output path and the one-based pages a successful conversion left out because they did not
    // load; delivered on the GUI thread.
    using Completion = std::function<void(bool success, std::optional<int> errorCode, const QString& outputFilePath,
                                          const QList<int64_t>& skippedPages)>;
    // The count of pages done, from any thread.
    using Progress = std::function<void(int64_t pagesDone)>;

    virtual ~ZQBatchConversionQueue() = default;
    // Queues one operation; the queue runs one operation at a time.
    virtual void add(const ZQBatchConversionRequest& request, Progress progress, Completion completion) = 0;
    // Queues the list in order; its reports go to the listener (held weakly by the caller's life).
    virtual void addConverts(const QList<ZQBatchConversionRequest>& requests, ZQBatchConversionListener* listener) = 0;
    // Stops the conversion library and the running operation.
    virtual void cancel() = 0;
    // The hold on the conversion library and its loaded model: taken and given back once per run.
    virtual void holdLibrary() = 0;
    virtual void releaseLibrary() = 0;
};
