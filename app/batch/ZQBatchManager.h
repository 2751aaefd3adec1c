#pragma once

// Carries a batch run for every batch tool but images to PDF: asks whether to go on without the
// locked files, asks for the output folder, runs the tool's runner file after file, turns every
// outcome into a row state and a message to its delegate (the batch window), names the outputs
// so that nothing is overwritten, and shows the folder at the end. The input files are only read.
// GUI thread; the reports may be called from any thread and run on the main queue in call order.

#include "batch/ZQBatchCollectionViewType.h"
#include "batch/ZQBatchConversion.h"
#include "batch/ZQBatchProcessingTableViewModel.h"
#include "batch/ZQBatchRecords.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class TPDFDocument;
class ZQOCRManager;
class ZQOCRModel;
class ZQCompressSettingModel;
class ZQBatchManager;

using ZQBatchRow = std::shared_ptr<ZQBatchProcessingTableViewModel>;

enum class ZQBatchManagerSate : int { unknow = 0, begin = 1, processing = 2, complete = 3, error = 4 };

// An error of a file report: the conversion library's codes, 101 for a cancelled operation and
// 102 for a file that is no longer there.
struct ZQBatchError {
    static constexpr int cancelled = 101;
    static constexpr int fileNotExist = 102;
    static constexpr char domain[] = "com.orlopdf.batch";
    int code = 0;
    QString localizedDescription;
};

// What the manager tells the batch window. `index` is always 0.
class ZQBatchManagerDelegate : public QObject {
public:
    using QObject::QObject;
    virtual void batchManagerDidStart(ZQBatchManager*) {}
    virtual void batchManagerDidFinish(ZQBatchManager*) {}
    virtual void batchManagerDidFailure(ZQBatchManager*, int, const ZQBatchRow&) {}
    virtual void batchManagerProgress(ZQBatchManager*, int, const ZQBatchRow&) {}
    virtual void batchManagerItemDidStart(ZQBatchManager*, int, const ZQBatchRow&) {}
    virtual void batchManagerItemDidFinishItem(ZQBatchManager*, int, const ZQBatchRow&) {}
    virtual void batchManagerItemDidFailure(ZQBatchManager*, int, const ZQBatchRow&) {}
    virtual void batchManagerItemProgress(ZQBatchManager*, int, const ZQBatchRow&, float) {}
};

class ZQBatchManager : public QObject, public ZQBatchConversionListener {
public:
    static ZQBatchManager& shared();
    explicit ZQBatchManager(QObject* parent = nullptr);
    ~ZQBatchManager() override;

    ZQBatchManagerSate state = ZQBatchManagerSate::unknow;
    QString outputFolderPath;
    std::atomic<bool> isCancel = false;
    QList<ZQBatchRow> filesData;
    QStringList outputFilePaths;
    QPointer<ZQBatchManagerDelegate> delegate;

    // The conversion layer of the Convert and OCR runs; none: their conversions fail.
    void setConversionQueue(std::shared_ptr<ZQBatchConversionQueue> queue) { m_conversion = std::move(queue); }
    const std::shared_ptr<ZQBatchConversionQueue>& conversionQueue() const { return m_conversion; }
    // The page OCR runner of the OCR tool's text path; none: the shared one.
    void setOCRManager(std::shared_ptr<ZQOCRManager> manager) { m_ocrManager = std::move(manager); }
    std::shared_ptr<ZQOCRManager> ocrManager() const;

    // --- run control ---
    void startBatch(ZQBatchCollectionViewType type, const std::shared_ptr<ZQBatchSettingItemViewModel>& model);
    void cancel(ZQBatchCollectionViewType type);
    // True from the start of a run that holds the conversion library until its end.
    bool holdsConversionLibrary() const { return m_holdsLibrary; }

    // --- reports ---
    void itemDidFinish(const ZQBatchRow& row);
    // The same for a converted file whose output left out the pages that did not load.
    void itemDidFinishLeavingOut(const ZQBatchRow& row, const QList<int64_t>& skippedPages);
    void itemDidFail(const ZQBatchRow& row, const std::optional<ZQBatchError>& error);
    // A file failure the row itself explains (its tooltip), with no alert: `reasonKey` is the
    // untranslated text.
    void itemDidFailBecause(const ZQBatchRow& row, const QString& reasonKey);
    void itemProgress(const ZQBatchRow& row, float progress);
    void batchDidFinish();
    void batchDidFail(const ZQBatchRow& item = nullptr);
    void batchProgress(const ZQBatchRow& item = nullptr);

    // --- output names and temporary files ---
    static QString batchOutputPath(ZQBatchCollectionViewType type, const QString& filePath, const QString& outputFolder);
    // The first free variant: a counter "(n)" before the extension, whether a file or a folder
    // holds the name.
    static QString uniqueOutputPath(const QString& path);
    // The app's temporary folder of batch runs (mode 0700), made when missing; empty when the
    // desktop names no data folder.
    static QString batchTempFolderPath(const QString& folderName = QStringLiteral("BatchTemp"));
    // A new, empty temporary PDF of its own for a row, named after `name`, in that folder; empty
    // when none can be made.
    static QString makeBatchTempFile(const QString& name, const QString& folderName = QStringLiteral("BatchTemp"));
    static QList<int64_t> rowPageIndexes(const TPDFDocument& document, const ZQBatchProcessingTableViewModel& row);
    static QString rowPageIndexString(const TPDFDocument& document, const ZQBatchProcessingTableViewModel& row);
    static ZQBatchError missingFileError(ZQBatchCollectionViewType type);
    // The message key of a conversion library error code; empty for a code without one.
    static QString failureMessageKey(int code);

    // --- runners ---
    // Per-file work of a run: runs one row and calls `next` once, at once or later, when the run
    // may go on; a run ended early (an invalid page range) never calls it.
    using FileWork = std::function<void(const ZQBatchRow& row, const std::function<void()>& next)>;
    void convertFile(const ZQBatchRow& row, const QString& outputFolder,
                     const std::shared_ptr<ZQBatchConvertPDFViewModel>& model, const std::function<void()>& next);
    static ZQBatchConversionRequest makeConverter(const ZQBatchConvertPDFViewModel& model);
    void startTextRecognition(const QString& outputFolder, const std::shared_ptr<ZQOCRModel>& model,
                              const QList<ZQBatchRow>& files);
    void recognizeFile(const ZQBatchRow& row, const QString& outputFolder, const std::shared_ptr<ZQOCRModel>& model,
                       const std::function<void()>& next);
    void compressFile(const ZQBatchRow& row, const QString& outputFolder,
                      const std::shared_ptr<ZQCompressSettingModel>& model, const std::function<void()>& next);
    // The six document-operation tools, one file per turn of the main queue.
    void startDocumentTool(ZQBatchCollectionViewType type, const QString& outputFolder,
                           const std::shared_ptr<ZQBatchSettingItemViewModel>& model, const QList<ZQBatchRow>& files);
    // The write options of a Security run.
    static QVariantMap securityOptions(const ZQBatchSecurityViewModel& model);

    // --- answers to the conversion layer's list of conversions ---
    void conversionsDidStart() override;
    void conversionsDidFinish() override;
    void conversionsProgress() override;
    void conversionItemDidFinish(const ZQBatchConversionRequest& request, const QString& outputFilePath,
                                 const QList<int64_t>& skippedPages = {}) override;
    void conversionItemDidFail(const ZQBatchConversionRequest& request) override;
    void conversionItemProgress(const ZQBatchConversionRequest& request, int64_t pagesDone) override;

private:
    struct DocumentRun;
    struct FileRun;
    // Runs `work` over the rows one file per turn of the main queue, in order, until the list
    // ends (then the run finishes), the run is cancelled or a newer run starts.
    void runFiles(const QList<ZQBatchRow>& rows, FileWork work);
    void stepFiles(const std::shared_ptr<FileRun>& run, int index);
    void continueWithoutLocked(ZQBatchCollectionViewType type, const std::shared_ptr<ZQBatchSettingItemViewModel>& model);
    void chooseFolder(ZQBatchCollectionViewType type, const std::shared_ptr<ZQBatchSettingItemViewModel>& model);
    void dispatch(ZQBatchCollectionViewType type, const std::shared_ptr<ZQBatchSettingItemViewModel>& model,
                  const QString& folder);
    void processDocumentRow(const DocumentRun& run, const ZQBatchRow& row);
    // The row's document, unlocked; none after the row was reported (file gone, or unreadable).
    std::shared_ptr<TPDFDocument> openForRun(ZQBatchCollectionViewType type, const ZQBatchRow& row);
    bool runIsCurrent(uint64_t runId) const { return runId == m_runId && !isCancel; }
    void holdLibrary();
    void releaseLibrary();
    void removeTempFile(const ZQBatchRow& row);
    void showInvalidPageRange();
    void onMain(std::function<void(ZQBatchManager&)> work);

    std::shared_ptr<ZQBatchConversionQueue> m_conversion;
    std::shared_ptr<ZQOCRManager> m_ocrManager;
    std::shared_ptr<std::atomic<bool>> m_compressCancel;
    uint64_t m_runId = 0;
    bool m_holdsLibrary = false;
    // The temporary one-page PDF of each image row of an OCR run.
    std::map<const ZQBatchProcessingTableViewModel*, QString> m_tempFiles;
};
