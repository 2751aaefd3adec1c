#pragma once

// Turns the batch window's image rows into PDF files: one PDF per image, one PDF of all images in
// list order, or the images appended to a copy of a chosen PDF. It asks for the output folder,
// skips locked rows after asking, names outputs after their source ("photo(1).pdf" when
// "photo.pdf" is taken) and reports the run and each row to its delegate. With text recognition
// the PDFs are written to temporary files of their own and queued as searchable-PDF (and text)
// conversions, whose reports become the rows' states. GUI thread; the conversions' progress may
// come from any thread.

#include "batch/ZQBatchConversion.h"
#include "batch/ZQBatchManager.h"
#include "tools/ZQBatchSettingItemViewModel.h"

#include <QObject>
#include <QStringList>

#include <map>
#include <set>

class ZQBatchImageToPDFModel : public ZQBatchSettingItemViewModel {
public:
    bool isNewPDF = true;
    bool isMergeAll = false;
    bool isAppendToExistingFile = false;
    QString selectFilePath;
    // Only in memory, for opening the chosen file; never written anywhere.
    QString selectFilePassword;
    bool isOCR = false;
    bool isAuto = false;
    QStringList languageCodes;
    bool isExtractText = false;
};

class ZQImageToPDFManager;

class ZQImageToPDFManagerDelegate {
public:
    virtual ~ZQImageToPDFManagerDelegate() = default;
    virtual void imageToPDFManagerDidStart(ZQImageToPDFManager*) {}
    virtual void imageToPDFManagerDidFinish(ZQImageToPDFManager*) {}
    virtual void imageToPDFManagerDidFailure(ZQImageToPDFManager*, int, const ZQBatchRow&) {}
    virtual void imageToPDFManagerProgress(ZQImageToPDFManager*, int, const ZQBatchRow&) {}
    virtual void imageToPDFManagerItemDidFinishItem(ZQImageToPDFManager*, int, const ZQBatchRow&) {}
    virtual void imageToPDFManagerItemProgress(ZQImageToPDFManager*, int, const ZQBatchRow&, float) {}
};

class ZQImageToPDFManager : public QObject, public ZQBatchConversionListener {
public:
    using State = ZQBatchManagerSate;
    // The image file types a row may have.
    static const QStringList& supportedImageTypes();
    // The path, or its first free variant "name(n).ext" (a folder: "name(n)").
    static QString getUniqueFilePathWithFilePath(const QString& path);

    State state = State::unknow;
    QString outputFolderPath;
    bool isCancel = false;
    QList<ZQBatchRow> filesData;
    QStringList outputFilePaths;
    std::shared_ptr<ZQBatchImageToPDFModel> model;
    ZQImageToPDFManagerDelegate* delegate = nullptr;
    // Set while a run with text recognition also extracts the text, or builds one document.
    bool isExtractText = false;
    bool isMergeAll = false;

    // The conversion layer of the runs with text recognition; none: the batch manager's.
    void setConversionQueue(std::shared_ptr<ZQBatchConversionQueue> queue) { m_conversion = std::move(queue); }
    std::shared_ptr<ZQBatchConversionQueue> conversionQueue() const;
    // The recognition languages of the chosen codes; automatic (16) when none maps.
    static QList<int64_t> ocrLanguages(const QStringList& codes);

    // Asks first whether to go on without the locked rows.
    void startTaskWithModel(const std::shared_ptr<ZQBatchSettingItemViewModel>& options, const QList<ZQBatchRow>& rows);
    void startTaskNoLockWithModel(const std::shared_ptr<ZQBatchSettingItemViewModel>& options, const QList<ZQBatchRow>& rows);
    void cancelTask();
    bool isContainLockFiles() const;
    QList<ZQBatchRow> batchFilesData() const;

    // The run in the chosen folder, over the unlocked rows.
    void imageToPDFFileWithOutputFolderPath(const QString& folder, const ZQBatchImageToPDFModel& options,
                                            const QList<ZQBatchRow>& rows);
    // <folder>/<base name or "Untitled">.pdf, made unique.
    QString fetchFilePathWithFilePath(const QString& path, const QString& folder) const;

    // The conversion queue's reports of a run with text recognition.
    void conversionsDidStart() override;
    void conversionsDidFinish() override;
    void conversionsProgress() override;
    void conversionItemDidFinish(const ZQBatchConversionRequest& request, const QString& outputFilePath,
                                 const QList<int64_t>& skippedPages = {}) override;
    void conversionItemDidFail(const ZQBatchConversionRequest& request) override;
    void conversionItemProgress(const ZQBatchConversionRequest& request, int64_t pagesDone) override;

    // A row's progress: "loading", or "loading70" above 0.7; a finished row keeps its state.
    void itemProgress(const ZQBatchRow& row, float progress);

private:
    void batchBegin();
    void batchProgress(const ZQBatchRow& row);
    void batchSuccess();
    void batchFailure(const ZQBatchRow& row);
    void itemSuccess(const ZQBatchRow& row);
    void itemFailure(const ZQBatchRow& row);
    // A document with the images of the rows after its pages; false when an image cannot be added.
    static bool appendImages(TPDFDocument& document, const QList<ZQBatchRow>& rows);
    // All images in one new document, or after the pages of the chosen PDF (opened with its
    // password); none when it cannot be made or opened ("Select a file" when none is chosen).
    std::shared_ptr<TPDFDocument> mergedDocument(const ZQBatchImageToPDFModel& options, const QList<ZQBatchRow>& rows,
                                                 bool& noFileChosen) const;
    // The runs with text recognition: temporary PDFs queued for conversion.
    void recognizeImages(const QString& folder, const ZQBatchImageToPDFModel& options, const QList<ZQBatchRow>& rows);
    // The document in a new temporary file of the row; empty when it cannot be written.
    QString writeTempFile(const ZQBatchRow& row, TPDFDocument& document);
    void removeTempFile(const ZQBatchRow& row);
    void removeTempFiles();
    // The rows a conversion's report is about: the whole run for one merged document.
    QList<ZQBatchRow> reportedRows(const ZQBatchConversionRequest& request) const;
    // Forgets a merged document's rows once its last conversion ended.
    void endGroup(const ZQBatchConversionRequest& request);
    void holdLibrary();
    void releaseLibrary();

    std::shared_ptr<ZQBatchConversionQueue> m_conversion;
    std::map<const ZQBatchProcessingTableViewModel*, QString> m_tempFiles;
    // The rows of each merged document being converted, under its first row.
    std::map<const ZQBatchProcessingTableViewModel*, QList<ZQBatchRow>> m_groups;
    // Rows one of whose conversions failed while another is still to come.
    std::set<const ZQBatchProcessingTableViewModel*> m_failedRows;
    bool m_holdsLibrary = false;
};
