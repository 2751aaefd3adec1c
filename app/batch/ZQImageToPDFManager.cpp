/*
 * Turns image rows into PDFs, one per image, all in one new file, or appended to a chosen PDF,
 * with text recognition on request. A start asks about locked rows, then for an output folder, and
 * then either writes the files directly or saves temporary PDFs and queues conversions of them.
 * The queue reports back through the conversion methods, which count down each row's refCount and
 * settle the row at zero. Temporary files, merged groups and earlier failures are kept in members
 * keyed by row pointer. A run ends in batchSuccess or batchFailure, which give back the library
 * and report to the delegate.
 */
#include "batch/ZQImageToPDFManager.h"
#include "batch/ZQBatchProcessingPasswordAlertViewController.h"

#include "document/TPDFDocument.h"
#include "ocr/engine/ZQOCRLanguages.h"
#include "platform/DocumentController.h"
#include "platform/MainQueue.h"
#include "shell/AppLocalizedString.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQNConvertTool.h"
#include "tools/ZQTools.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

bool isUnlocked(const ZQBatchRow& row) { return row && !row->isLock; }

// Cuts the last extension: scan.v2.png gives scan.v2. A name such as .png gives an empty string,
// which fetchFilePathWithFilePath replaces with a default name.
QString baseName(const QString& path) { return QFileInfo(path).completeBaseName(); }

// The working folder of the temporary PDFs that a recognising run converts.
const QString& tempFolderName()
{
    static const QString name = QStringLiteral("imageToPDFTemp");
    return name;
}

bool isFinished(ZQBatchProcessingTableFileState state)
{
    using S = ZQBatchProcessingTableFileState;
    return state == S::success || state == S::error || state == S::warning;
}

}  // namespace

const QStringList& ZQImageToPDFManager::supportedImageTypes()
{
    static const QStringList list{"jpg", "cur", "bmp", "jpeg", "gif", "png", "tiff", "tif", "ico",
                                  "icns", "tga", "psd", "eps", "hdr", "jp2", "jpc", "pict", "sgi"};
    return list;
}

// Returns the path itself while it is free, else puts the first free number before the suffix:
// with a.pdf and a(1).pdf present, a.pdf gives a(2).pdf. A folder gets its number at the very end.
// The name is not reserved: the file has to be written before the next name is asked for, or both
// get the same one.
QString ZQImageToPDFManager::getUniqueFilePathWithFilePath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return path;
    const bool folder = info.isDir();
    const QString suffix = info.suffix();
    const QString stem = folder || suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    for (int n = 1;; ++n) {
        const QString candidate = stem + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') +
                                  (folder || suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString ZQImageToPDFManager::fetchFilePathWithFilePath(const QString& path, const QString& folder) const
{
    QString name = baseName(path);
    if (name.isEmpty())
        name = appLocalizedString(QStringLiteral("Untitled"));
    return getUniqueFilePathWithFilePath(QDir(folder).filePath(name + QStringLiteral(".pdf")));
}

bool ZQImageToPDFManager::isContainLockFiles() const
{
    return std::any_of(filesData.begin(), filesData.end(), [](const ZQBatchRow& row) { return row && row->isLock; });
}

// Locked and null rows stay in filesData but are left out here, so work and end states go to the
// unlocked rows.
QList<ZQBatchRow> ZQImageToPDFManager::batchFilesData() const
{
    QList<ZQBatchRow> rows;
    for (const ZQBatchRow& row : filesData)
        if (isUnlocked(row))
            rows << row;
    return rows;
}

void ZQImageToPDFManager::startTaskWithModel(const std::shared_ptr<ZQBatchSettingItemViewModel>& options,
                                             const QList<ZQBatchRow>& rows)
{
    filesData = rows;
    if (!isContainLockFiles()) {
        startTaskNoLockWithModel(options, rows);
        return;
    }
    // The question can outlast this object, hence the guarded pointer. Locked rows are not taken
    // off the list here; batchFilesData leaves them out later.
    QPointer<ZQImageToPDFManager> self = this;
    ZQBatchProcessingPasswordAlertViewController::askToSkipLockedFiles(nullptr, [self, options, rows] {
        if (self)
            self->startTaskNoLockWithModel(options, rows);
    });
}

void ZQImageToPDFManager::startTaskNoLockWithModel(const std::shared_ptr<ZQBatchSettingItemViewModel>& options,
                                                   const QList<ZQBatchRow>& rows)
{
    filesData = rows;
    model = std::dynamic_pointer_cast<ZQBatchImageToPDFModel>(options);
    // Options of another tool fail the cast. That case, like a list with no unlocked row, ends
    // quietly: neither state nor delegate is touched.
    if (!model || batchFilesData().isEmpty())
        return;
    // A cancel of the run before would otherwise stop the per-image loop at its first row and make
    // a failure look like a cancel.
    isCancel = false;
    orlo::FilePanelRequest request;
    request.chooseDirectories = true;
    request.allowsMultipleSelection = false;
    request.window = QApplication::activeWindow();
    QPointer<ZQImageToPDFManager> self = this;
    const auto options_ = model;
    orlo::DocumentController::shared().prompts().runOpenPanel(request, [self, options_](std::optional<QStringList> chosen) {
        if (!chosen || chosen->isEmpty())
            return;
        const QString folder = chosen->first();
        orlo::MainQueue::async([self, options_, folder] {
            if (!self)
                return;
            self->outputFolderPath = folder;
            // batchBegin must come before the work: on its report the window resets the rows, and
            // itemProgress skips rows still marked finished. The captured options serve this run
            // even if model is replaced meanwhile.
            self->batchBegin();
            self->imageToPDFFileWithOutputFolderPath(folder, *options_, self->batchFilesData());
        });
    });
}

void ZQImageToPDFManager::cancelTask()
{
    // Set before the call, as batchFailure reads it to mark unfinished rows cancelled instead of
    // failed.
    isCancel = true;
    batchFailure(nullptr);
}

std::shared_ptr<ZQBatchConversionQueue> ZQImageToPDFManager::conversionQueue() const
{
    return m_conversion ? m_conversion : ZQBatchManager::shared().conversionQueue();
}

QList<int64_t> ZQImageToPDFManager::ocrLanguages(const QStringList& codes)
{
    const QList<int64_t> families = ZQOCRLanguages::ocrModelFamilies(codes);
    // Codes that match no family give the automatic one, so the list returned is never empty.
    return families.isEmpty() ? QList<int64_t>{ZQOCRLanguages::kAutomaticFamily} : families;
}

// Stops at the first row that fails. Pages added before it stay in the document, so a caller must
// drop the document on false, as the callers here do.
bool ZQImageToPDFManager::appendImages(TPDFDocument& document, const QList<ZQBatchRow>& rows)
{
    // Each page measures its image at the image's resolution; a JPEG file keeps its bytes.
    for (const ZQBatchRow& row : rows) {
        // A row with a file is read from disk, else its in-memory image is used. The page count is
        // taken anew for each row: with 3 pages present, two images go to indexes 3 and 4.
        const bool added = QFileInfo(row->filePath).isFile()
                               ? ZQNConvertTool::insertImageFilePage(document, row->filePath, document.pageCount())
                               : !row->image.isNull() &&
                                     document.insertPage(ZQNConvertTool::imagePageSize(row->image),
                                                         row->image.convertToFormat(QImage::Format_ARGB32),
                                                         document.pageCount());
        if (!added)
            return false;
    }
    return true;
}

// Null has two meanings, and noFileChosen tells them apart: true when there is no PDF to append to
// and the alert was raised, false when the document could not be opened or an image not added.
// Callers then blame no row or the first one.
std::shared_ptr<TPDFDocument> ZQImageToPDFManager::mergedDocument(const ZQBatchImageToPDFModel& options,
                                                                  const QList<ZQBatchRow>& rows, bool& noFileChosen) const
{
    noFileChosen = false;
    std::shared_ptr<TPDFDocument> document;
    if (options.isNewPDF) {
        document = TPDFDocument::create();
    } else {
        if (options.selectFilePath.isEmpty()) {
            noFileChosen = true;
            ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(QStringLiteral("Select a file")), QString(),
                                  {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
            return nullptr;
        }
        document = TPDFDocument::createWithURL(options.selectFilePath);
        if (document && document->isLocked() && !options.selectFilePassword.isEmpty())
            document->unlockWithPassword(options.selectFilePassword);
        // A damaged or still locked file gives nothing to append to.
        if (document && (document->error() || document->isLocked()))
            document.reset();
    }
    if (!document || !appendImages(*document, rows))
        return nullptr;
    return document;
}

void ZQImageToPDFManager::imageToPDFFileWithOutputFolderPath(const QString& folder, const ZQBatchImageToPDFModel& options,
                                                             const QList<ZQBatchRow>& rows)
{
    // The recognition model stays loaded for the whole run.
    if (options.isOCR)
        holdLibrary();
    if (rows.isEmpty()) {
        batchSuccess();
        return;
    }
    batchProgress(nullptr);
    if (options.isOCR) {
        recognizeImages(folder, options, rows);
        return;
    }
    if (options.isNewPDF && !options.isMergeAll) {
        // One file per image; a row whose image cannot be made into a page fails alone.
        for (const ZQBatchRow& row : rows) {
            // A cancel can come in while the delegate handles a row report. cancelTask has then
            // already ended the run, so nothing more is reported here.
            if (isCancel)
                return;
            const auto document = TPDFDocument::create();
            // The name is looked up just before each write, so photo.png and photo.jpg become
            // photo.pdf and photo(1).pdf.
            const bool made = document && appendImages(*document, {row}) &&
                              document->writeToURL(fetchFilePathWithFilePath(row->filePath, folder));
            made ? itemSuccess(row) : itemFailure(row);
        }
        batchSuccess();
        return;
    }
    bool noFileChosen = false;
    const std::shared_ptr<TPDFDocument> document = mergedDocument(options, rows, noFileChosen);
    if (noFileChosen) {
        batchFailure(nullptr);
        return;
    }
    // With report.pdf chosen and its own folder as the output, the name is taken and becomes
    // report(1).pdf.
    const QString output = fetchFilePathWithFilePath(options.isNewPDF ? rows.first()->filePath : options.selectFilePath, folder);
    // The chosen PDF itself is never changed: the result is a new file beside the others.
    if (!document || !document->writeCopyToURL(output)) {
        batchFailure(rows.first());
        return;
    }
    for (const ZQBatchRow& row : rows)
        itemSuccess(row);
    batchSuccess();
}

// Queues the conversions and returns; results arrive later in conversionItemDidFinish and
// conversionItemDidFail. In a merge the first row carries the requests for all rows.
void ZQImageToPDFManager::recognizeImages(const QString& folder, const ZQBatchImageToPDFModel& options,
                                          const QList<ZQBatchRow>& rows)
{
    const bool merge = !options.isNewPDF || options.isMergeAll;
    isExtractText = options.isExtractText;
    isMergeAll = merge;
    // Every row waits for each conversion of its document: the searchable PDF, then the text.
    const int64_t conversions = isExtractText ? 2 : 1;
    QList<ZQBatchConversionRequest> requests;
    // Makes one request per conversion, all reading the same temporary file: with text extraction
    // on, three separate images make six requests.
    const auto queue = [&](const ZQBatchRow& row, const QString& input, const QString& name, const QList<int64_t>& pages,
                           const QString& password) {
        QStringList classes{QStringLiteral("ZQPDFConvertSearchablePDF")};
        if (isExtractText)
            classes << QStringLiteral("ZQPDFConvertText");
        for (const QString& operationClass : classes) {
            ZQBatchConversionRequest request;
            request.operationClass = operationClass;
            request.outputFolderPath = folder;
            request.isAllowOCR = true;
            request.filePath = input;
            request.outputFileName = name;
            request.isAuto = options.isAuto;
            request.ocrLanguages = ocrLanguages(options.languageCodes);
            request.pages = pages;
            request.password = password;
            request.refObj = row;
            requests << request;
        }
    };
    if (!merge) {
        for (const ZQBatchRow& row : rows) {
            row->refCount = conversions;
            const auto document = TPDFDocument::create();
            const QString input = document && appendImages(*document, {row}) ? writeTempFile(row, *document) : QString();
            if (input.isEmpty()) {
                // No request is queued for this row, so no callback would settle it; it fails here
                // and the others go on.
                itemFailure(row);
                continue;
            }
            queue(row, input, baseName(row->filePath), {1}, QString());
        }
    } else {
        bool noFileChosen = false;
        const std::shared_ptr<TPDFDocument> document = mergedDocument(options, rows, noFileChosen);
        const QString input = document ? writeTempFile(rows.first(), *document) : QString();
        if (input.isEmpty()) {
            batchFailure(noFileChosen ? nullptr : rows.first());
            return;
        }
        // Page numbers start at 1 and cover the whole document: 3 pages of a chosen PDF and 2
        // images give 1 to 5.
        QList<int64_t> pages;
        for (int64_t page = 1; page <= int64_t(document->pageCount()); ++page)
            pages << page;
        for (const ZQBatchRow& row : rows)
            row->refCount = conversions;
        // Entered before the requests are queued, since each report finds the other rows through
        // it.
        m_groups[rows.first().get()] = rows;
        // The searchable file has the name the file would have without recognition.
        const QString name = baseName(options.isNewPDF ? rows.first()->filePath : options.selectFilePath);
        queue(rows.first(), input, name.isEmpty() ? appLocalizedString(QStringLiteral("Untitled")) : name, pages,
              document->password().value_or(QString()));
    }
    const std::shared_ptr<ZQBatchConversionQueue> conversion = conversionQueue();
    if (requests.isEmpty() || !conversion) {
        // batchFailure changes row states without a report per row, so the rows not yet failed are
        // reported one by one first.
        for (const ZQBatchRow& row : rows)
            if (row->state != ZQBatchProcessingTableFileState::error)
                itemFailure(row);
        batchFailure(nullptr);
        return;
    }
    conversion->addConverts(requests, this);
}

QString ZQImageToPDFManager::writeTempFile(const ZQBatchRow& row, TPDFDocument& document)
{
    // A file of its own for each row: photo.png and photo.jpg of one run never share one.
    const QString path = ZQBatchManager::makeBatchTempFile(baseName(row->filePath), tempFolderName());
    if (path.isEmpty())
        return QString();
    if (!document.writeCopyToURL(path)) {
        QFile::remove(path);
        return QString();
    }
    // An older file of the row goes before its entry is overwritten, else its path would be lost
    // and the file left on disk.
    removeTempFile(row);
    m_tempFiles[row.get()] = path;
    return path;
}

// Does nothing for a row without an entry. In a merged run the shared file is entered under the
// first row alone.
void ZQImageToPDFManager::removeTempFile(const ZQBatchRow& row)
{
    const auto found = m_tempFiles.find(row.get());
    if (found == m_tempFiles.end())
        return;
    QFile::remove(found->second);
    m_tempFiles.erase(found);
}

void ZQImageToPDFManager::removeTempFiles()
{
    for (const auto& [row, path] : m_tempFiles)
        QFile::remove(path);
    m_tempFiles.clear();
}

QList<ZQBatchRow> ZQImageToPDFManager::reportedRows(const ZQBatchConversionRequest& request) const
{
    // The request holds its row weakly: once the row is gone the list is empty and the report
    // settles nothing.
    const ZQBatchRow row = request.refObj.lock();
    if (!row)
        return {};
    // One merged document stands for every row put into it, also once its run was cancelled.
    const auto group = m_groups.find(row.get());
    return group == m_groups.end() ? QList<ZQBatchRow>{row} : group->second;
}

// Drops the group after its last conversion. Its rows count down together, so the first one's zero
// holds for all. It is called after the row loops, since reportedRows needs the group until then.
void ZQImageToPDFManager::endGroup(const ZQBatchConversionRequest& request)
{
    const ZQBatchRow row = request.refObj.lock();
    if (row && row->refCount == 0)
        m_groups.erase(row.get());
}

void ZQImageToPDFManager::conversionsDidStart() { batchBegin(); }

void ZQImageToPDFManager::conversionsDidFinish()
{
    removeTempFiles();
    batchSuccess();
}

void ZQImageToPDFManager::conversionsProgress() { batchProgress(nullptr); }

// With text extraction a row starts at 2: the first result brings 1 and keeps the temporary file
// for the other conversion; the second brings 0, removes the file and settles the row.
void ZQImageToPDFManager::conversionItemDidFinish(const ZQBatchConversionRequest& request, const QString& outputFilePath,
                                                  const QList<int64_t>&)
{
    if (!outputFilePath.isEmpty())
        outputFilePaths << outputFilePath;
    for (const ZQBatchRow& row : reportedRows(request)) {
        row->refCount = std::max<int64_t>(0, row->refCount - 1);
        if (row->refCount > 0)
            continue;
        removeTempFile(row);
        // A row whose other conversion failed stays failed.
        if (!m_failedRows.erase(row.get()))
            itemSuccess(row);
    }
    endGroup(request);
}

// The row shows its error at once, even with a conversion still to come. Going from 2 to 1, the
// failure is remembered in m_failedRows so that a later success cannot overwrite it; at zero
// nothing is left to wait for and the entry goes.
void ZQImageToPDFManager::conversionItemDidFail(const ZQBatchConversionRequest& request)
{
    for (const ZQBatchRow& row : reportedRows(request)) {
        row->refCount = std::max<int64_t>(0, row->refCount - 1);
        if (row->refCount == 0) {
            removeTempFile(row);
            m_failedRows.erase(row.get());
        } else {
            m_failedRows.insert(row.get());
        }
        itemFailure(row);
    }
    endGroup(request);
}

void ZQImageToPDFManager::conversionItemProgress(const ZQBatchConversionRequest& request, int64_t pagesDone)
{
    // Two of five pages give 0.4; a request without pages gives 0 instead of a division by zero.
    const float progress = request.pages.isEmpty() ? 0.0f : float(pagesDone) / float(request.pages.size());
    QPointer<ZQImageToPDFManager> self = this;
    orlo::MainQueue::async([self, request, progress] {
        if (!self)
            return;
        // Only the last conversion a row waits for shows its progress.
        for (const ZQBatchRow& row : self->reportedRows(request))
            if (row->refCount == 1)
                self->itemProgress(row, progress);
    });
}

// Late progress for a finished row is dropped, so it cannot undo a success or an error. The index
// sent along is 0 for all rows, so a receiver has to go by the row.
void ZQImageToPDFManager::itemProgress(const ZQBatchRow& row, float progress)
{
    if (!row || isFinished(row->state))
        return;
    // With 2 of 4 pages done the row is in loading, with 3 of 4 in loading70.
    row->state = progress > 0.7f ? ZQBatchProcessingTableFileState::loading70 : ZQBatchProcessingTableFileState::loading;
    row->progressValue = progress;
    if (delegate)
        delegate->imageToPDFManagerItemProgress(this, 0, row, progress);
}

// Takes at most one hold, and notes it when a queue was there to take it, so releaseLibrary has a
// matching hold to give back.
void ZQImageToPDFManager::holdLibrary()
{
    if (m_holdsLibrary)
        return;
    if (const auto conversion = conversionQueue()) {
        conversion->holdLibrary();
        m_holdsLibrary = true;
    }
}

// Both ends of a run call this, also without recognition; the flag turns a call with no hold into
// nothing.
void ZQImageToPDFManager::releaseLibrary()
{
    if (!m_holdsLibrary)
        return;
    m_holdsLibrary = false;
    if (const auto conversion = conversionQueue())
        conversion->releaseLibrary();
}

void ZQImageToPDFManager::batchBegin()
{
    // Set before the delegate is called, because the window reads state inside that call.
    state = State::begin;
    if (delegate)
        delegate->imageToPDFManagerDidStart(this);
}

void ZQImageToPDFManager::batchProgress(const ZQBatchRow& row)
{
    for (const ZQBatchRow& each : batchFilesData())
        itemProgress(each, 0);
    state = State::processing;
    if (delegate)
        delegate->imageToPDFManagerProgress(this, 0, row);
}

void ZQImageToPDFManager::batchSuccess()
{
    // The searchable files of the run are shown: the file manager opens on the first that exists.
    const QStringList paths = std::exchange(outputFilePaths, {});
    // The member list was emptied above, so a later run does not open these files again. Direct
    // runs add no paths and open nothing here.
    for (const QString& path : paths) {
        if (QFileInfo(path).isFile()) {
            ZQTools::viewFileAt(path);
            break;
        }
    }
    // Failed rows keep their error: with three images and one failed, the batch still ends
    // complete with two successes.
    for (const ZQBatchRow& row : batchFilesData())
        if (row->state != ZQBatchProcessingTableFileState::error)
            row->state = ZQBatchProcessingTableFileState::success;
    isExtractText = false;
    isMergeAll = false;
    releaseLibrary();
    state = State::complete;
    if (delegate)
        delegate->imageToPDFManagerDidFinish(this);
}

void ZQImageToPDFManager::batchFailure(const ZQBatchRow& row)
{
    for (const ZQBatchRow& each : batchFilesData()) {
        // Files already made stay successes. Of the rest, a plain failure marks all as errors,
        // while a cancel keeps earlier errors and marks the others cancelled.
        if (each->state == ZQBatchProcessingTableFileState::success)
            continue;
        if (!isCancel)
            each->state = ZQBatchProcessingTableFileState::error;
        else if (each->state != ZQBatchProcessingTableFileState::error)
            each->markCancelled();
    }
    isExtractText = false;
    isMergeAll = false;
    releaseLibrary();
    state = State::error;
    if (delegate)
        delegate->imageToPDFManagerDidFailure(this, 0, row);
}

void ZQImageToPDFManager::itemSuccess(const ZQBatchRow& row)
{
    row->state = ZQBatchProcessingTableFileState::success;
    if (delegate)
        delegate->imageToPDFManagerItemDidFinishItem(this, 0, row);
}

// Goes out through the finish report as well; the receiver tells failure from success by the row's
// state.
void ZQImageToPDFManager::itemFailure(const ZQBatchRow& row)
{
    row->state = ZQBatchProcessingTableFileState::error;
    if (delegate)
        delegate->imageToPDFManagerItemDidFinishItem(this, 0, row);
}
