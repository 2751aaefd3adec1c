// The runners of the batch manager: the document operations (Security and the five mark tools),
// compression, text recognition and conversion.

#include "batch/ZQBatchManager.h"

#include "compress/ZQCompressManager.h"
#include "compress/ZQCompressSettingModel.h"
#include "document/TPDFDocument.h"
#include "marks/TPDFBackground.h"
#include "marks/TPDFBates.h"
#include "marks/TPDFDocumentMarks.h"
#include "marks/TPDFHeaderFooter.h"
#include "marks/TPDFWatermark.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "ocr/jobs/ZQOCRModel.h"
#include "pages/ZQBatesManager.h"
#include "platform/MainQueue.h"
#include "preferences/SettingsManager.h"
#include "shell/AppLocalizedString.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQNFileAttribute.h"
#include "tools/ZQTools.h"
#include "tools/marks/ZQBackgroundManager.h"
#include "tools/marks/ZQHeaderFooterManager.h"
#include "tools/marks/ZQWatermarkManager.h"
#include "widgets/ZQImagePageInsertion.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// False for a folder as well as for a missing path. Runs use it on the source before opening and
// on the result after writing.
bool fileExists(const QString& path) { return QFileInfo(path).isFile(); }

// Goes by the lower-cased last suffix alone, so "Scan.JPEG" counts as an image whatever the file
// holds.
bool isImagePath(const QString& path)
{
    static const QStringList extensions{"jpg", "cur", "bmp", "jpeg", "gif", "png", "tiff", "tif", "ico", "icns",
                                        "tga", "psd", "eps", "hdr", "jp2", "jpc", "pict", "sgi", "heic"};
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

// The document of a row's file, unlocked with the row's password; none when it cannot be read
// or stays locked.
// `reasonKey` then says why.
std::shared_ptr<TPDFDocument> openRowDocument(const ZQBatchProcessingTableViewModel& row, bool onlyWhenEncrypted = false,
                                              QString* reasonKey = nullptr)
{
    auto document = TPDFDocument::createWithURL(row.filePath);
    // The answer of the unlock is not looked at here, since the isLocked test that follows catches
    // a wrong password and a missing one alike.
    if (document && !row.password.isEmpty() && (!onlyWhenEncrypted || document->isEncrypted()))
        document->unlockWithPassword(row.password);
    // Tested ahead of the page count, so that a locked file is reported as a password problem and
    // not as an unreadable file.
    if (document && document->isLocked()) {
        if (reasonKey)
            *reasonKey = QStringLiteral("Password required or incorrect password. Please re-enter your password and try again");
        return nullptr;
    }
    // A document without pages is turned down as well, so a caller that gets a document can count
    // on at least one page.
    if (!document || document->error() || document->pageCount() == 0) {
        if (reasonKey)
            *reasonKey = zqBatchUnreadableReasonKey(row.filePath);
        return nullptr;
    }
    // A batch run writes new files into its output folder; the signed files it reads stay as
    // they are.
    document->setMayInvalidateSignatures(true);
    return document;
}

// The 1-based pages a row asks for; none when the range is invalid or names no page.
std::optional<QList<int64_t>> selectedPages(const std::shared_ptr<TPDFDocument>& document,
                                            const ZQBatchProcessingTableViewModel& row)
{
    // The choice of pages is left to ZQNFileAttribute: the row's range is translated into its page
    // type, and fetchSelectPages works out the list.
    ZQNFileAttribute attribute;
    attribute.pdfDocument = document;
    attribute.password = document->password().value_or(QString());
    switch (row.pageRange) {
    case ZQPageRange::allPages:
        attribute.bAllPage = true;
        attribute.pagesType = ZQNFileAttribute::allPage;
        break;
    case ZQPageRange::oddPages:
        attribute.pagesType = ZQNFileAttribute::oddPage;
        break;
    case ZQPageRange::evenPages:
        attribute.pagesType = ZQNFileAttribute::evenPage;
        break;
    case ZQPageRange::custom:
        // A custom range with no text is refused here, before it reaches the page parser, and the
        // caller treats it like any other invalid range.
        if (row.pageRangeString.isEmpty())
            return std::nullopt;
        attribute.pagesType = ZQNFileAttribute::custom;
        attribute.pagesString = row.pageRangeString;
        break;
    default:
        return std::nullopt;
    }
    const QList<int64_t> pages = attribute.fetchSelectPages();
    // A valid kind of range can still select nothing, such as the even pages of a one-page
    // document; that too is reported as no selection.
    if (pages.isEmpty())
        return std::nullopt;
    return pages;
}

// Sets the document's own mark object up from the model and writes it onto the row's pages.
// Without a model the file is left as it is; without the mark object nothing can be applied.
template <class Mark, class Model, class Configure>
bool applyMark(const std::shared_ptr<Mark>& mark, const std::shared_ptr<Model>& model, const QString& pages,
               Configure configure)
{
    // Having no model counts as success, so the caller goes on to write an unchanged copy. This
    // test comes first, so a missing mark object matters only when there is something to apply.
    if (!model)
        return true;
    if (!mark)
        return false;
    configure(*mark, *model);
    // The row's pages are set after configure, so that nothing configure puts into the mark can
    // replace them, and before update, which has to see the complete setup.
    mark->setPageString(pages);
    mark->update();
    return true;
}

}  // namespace

// Opens a row's file for a run and reports the failure itself. A caller that gets null must not
// report the row again; it only has to move on to the next file.
std::shared_ptr<TPDFDocument> ZQBatchManager::openForRun(ZQBatchCollectionViewType type, const ZQBatchRow& row)
{
    if (!fileExists(row->filePath)) {
        itemDidFail(row, missingFileError(type));
        return nullptr;
    }
    // Security unlocks only an encrypted file, the others any file the row has a password for.
    QString reasonKey;
    // For Security the row's password is tried only if the document says it is encrypted; for the
    // other tools it is tried whenever the row has one.
    auto document = openRowDocument(*row, type == ZQBatchCollectionViewType::security, &reasonKey);
    if (!document)
        itemDidFailBecause(row, reasonKey);
    return document;
}

// --- the document operations ---

struct ZQBatchManager::DocumentRun {
    // What stays the same for every file of one document run. It is copied into the work callback,
    // and the shared pointer keeps the settings record alive until the run is over.
    ZQBatchCollectionViewType type = ZQBatchCollectionViewType::unknow;
    QString folder;
    std::shared_ptr<ZQBatchSettingItemViewModel> model;
};

// The state of one pass over the files. The id is the manager's run id at the start, which
// stepFiles compares before each file to notice that the run is no longer current.
struct ZQBatchManager::FileRun {
    uint64_t id = 0;
    QList<ZQBatchRow> rows;
    FileWork work;
};

// Builds the write options from the record. The two passwords are independent of each other, and
// the permission entries are added only together with an owner password.
QVariantMap ZQBatchManager::securityOptions(const ZQBatchSecurityViewModel& model)
{
    QVariantMap options;
    // Both the switch and a text are needed: a password that is switched on but left empty adds no
    // entry.
    if (model.isOpenPassword && !model.openPasswordString.isEmpty())
        options.insert(TPDFDocumentUserPasswordOption, model.openPasswordString);
    if (model.isPermission && !model.permissionString.isEmpty()) {
        options.insert(TPDFDocumentOwnerPasswordOption, model.permissionString);
        namespace Bits = ZQBatchSecurityRestrictOptions;
        // The record's bits forbid while the document's keys allow, so each bit is inverted below.
        // With restrictOptions 6, printing (2) and copying (4) become false and the other four
        // keys true.
        const std::array<std::pair<const char*, int64_t>, 6> permissions{{
            {TPDFDocumentAllowsPrintingOption, Bits::printing},
            {TPDFDocumentAllowsCopyingOption, Bits::copying},
            {TPDFDocumentAllowsDocumentChangesOption, Bits::documentChanges},
            {TPDFDocumentAllowsDocumentAssemblyOption, Bits::documentAssembly},
            {TPDFDocumentAllowsFormFieldEntryOption, Bits::formFieldEntry},
            {TPDFDocumentAllowsCommentingOption, Bits::commenting},
        }};
        for (const auto& [key, bit] : permissions)
            options.insert(key, (model.restrictOptions & bit) == 0);
    }
    // Set in every case, even when neither password was added.
    options.insert(TPDFDocumentEncryptionLevelOption, 2);
    return options;
}

void ZQBatchManager::startDocumentTool(ZQBatchCollectionViewType type, const QString& outputFolder,
                                       const std::shared_ptr<ZQBatchSettingItemViewModel>& model,
                                       const QList<ZQBatchRow>& files)
{
    // A record of another tool starts nothing.
    const bool fits = [&] {
        // Also guards the static casts in processDocumentRow, which rely on the record matching
        // the type. A null model fails each of these casts and so starts nothing either. A new
        // document tool needs a case here and one there.
        switch (type) {
        case ZQBatchCollectionViewType::security:
            return bool(std::dynamic_pointer_cast<ZQBatchSecurityViewModel>(model));
        case ZQBatchCollectionViewType::watermark:
            return bool(std::dynamic_pointer_cast<ZQBatchWatermarkModel>(model));
        case ZQBatchCollectionViewType::background:
            return bool(std::dynamic_pointer_cast<ZQBatchBackgroundModel>(model));
        case ZQBatchCollectionViewType::headerAndFooter:
            return bool(std::dynamic_pointer_cast<ZQBatchHeaderAndFooterModel>(model));
        case ZQBatchCollectionViewType::batesNumber:
            return bool(std::dynamic_pointer_cast<ZQBatchBatesModel>(model));
        case ZQBatchCollectionViewType::batchRemove:
            return bool(std::dynamic_pointer_cast<ZQBatchRemoveViewModel>(model));
        default:
            return false;
        }
    }();
    if (!fits)
        return;
    if (files.isEmpty()) {
        // With no files, Batch Remove reports a failure that belongs to no row, while the other
        // tools report a finished batch.
        type == ZQBatchCollectionViewType::batchRemove ? batchDidFail(nullptr) : batchDidFinish();
        return;
    }
    const DocumentRun run{type, outputFolder, model};
    // The work is done before processDocumentRow returns, so next can follow directly. It is
    // called whatever became of the row, and one failed file does not stop the others.
    runFiles(files, [this, run](const ZQBatchRow& row, const std::function<void()>& next) {
        processDocumentRow(run, row);
        next();
    });
}

// Carries out one document tool on one file: open, check the permission, change the document in
// memory, write it to the output path. Every way out has reported exactly one result for the row,
// which the caller relies on when it simply steps on.
void ZQBatchManager::processDocumentRow(const DocumentRun& run, const ZQBatchRow& row)
{
    using Type = ZQBatchCollectionViewType;
    const std::shared_ptr<TPDFDocument> document = openForRun(run.type, row);
    if (!document)
        return;
    // Also for Security: a copy with new passwords would drop the owner's restrictions.
    if (!document->allowsDocumentChanges()) {
        ZQAlertTool::runModel(ZQAlertTool::Critical,
                              appLocalizedString(QStringLiteral("This is a secured document. Editing is not permitted.")),
                              QFileInfo(row->filePath).fileName(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
        // No error is passed along, because the alert has already given the reason together with
        // the file's name.
        itemDidFail(row, std::nullopt);
        return;
    }
    const QString outputPath = batchOutputPath(run.type, row->filePath, run.folder);
    const QString pages = rowPageIndexString(*document, *row);
    const auto pageCount = int64_t(document->pageCount());
    // The mark tools report through applied and are written after the switch; Batch Remove and
    // Security write inside their own case and set written directly.
    bool applied = true;
    bool written = false;
    switch (run.type) {
    case Type::watermark:
        // Without a watermark model applied stays true, so the file is written unchanged, in line
        // with what applyMark does for the other marks.
        if (const auto& model = std::static_pointer_cast<ZQBatchWatermarkModel>(run.model)->watermarkModel) {
            const auto watermark = ZQWatermarkModel::returnWaterMarkWith(*model, document);
            applied = watermark != nullptr;
            if (watermark) {
                // The pages have to be set before the watermark is added to the document, as
                // nothing touches it between that call and the write.
                watermark->setPageString(pages);
                applied = TPDFDocumentMarks::addWatermark(document, watermark);
            }
        }
        break;
    case Type::background:
        applied = applyMark(TPDFDocumentMarks::background(document),
                            std::static_pointer_cast<ZQBatchBackgroundModel>(run.model)->backgroundModel, pages,
                            [](TPDFBackground& mark, const ZQBackgroundModel& model) {
                                ZQBackgroundManager::configBackground(mark, model);
                            });
        break;
    case Type::headerAndFooter:
        applied = applyMark(TPDFDocumentMarks::headerFooter(document),
                            std::static_pointer_cast<ZQBatchHeaderAndFooterModel>(run.model)->headerFooterModel, pages,
                            [pageCount](TPDFHeaderFooter& mark, const ZQHeaderFooterModel& model) {
                                ZQHeaderFooterManager::configHeaderFooter(mark, model, pageCount);
                            });
        break;
    case Type::batesNumber:
        applied = applyMark(TPDFDocumentMarks::bates(document),
                            std::static_pointer_cast<ZQBatchBatesModel>(run.model)->batesModel, pages,
                            [pageCount](TPDFBates& mark, const ZQBatesModel& model) {
                                ZQBatesManager::configBates(mark, model, pageCount);
                            });
        break;
    // Each chosen kind is handled on its own: raw value 36 is watermark (4) plus Bates number
    // (32), so those two are taken out and the background and header and footer stay. The marks
    // must be gone before the write at the end of the case.
    case Type::batchRemove: {
        const ZQBatchRemoveOptions options = std::static_pointer_cast<ZQBatchRemoveViewModel>(run.model)->options;
        if (options.contains(ZQBatchRemoveOptions::batesNumber))
            if (const auto bates = TPDFDocumentMarks::bates(document); bates && bates->hasHeaderFooter())
                bates->clear();
        if (options.contains(ZQBatchRemoveOptions::headerAndFooter))
            if (const auto headerFooter = TPDFDocumentMarks::headerFooter(document); headerFooter && headerFooter->hasHeaderFooter())
                headerFooter->clear();
        if (options.contains(ZQBatchRemoveOptions::background))
            if (const auto background = TPDFDocumentMarks::background(document))
                background->clear();
        // No list of watermarks is treated as an empty one. value_or returns a list of its own, so
        // removing watermarks from the document does not disturb the loop.
        if (options.contains(ZQBatchRemoveOptions::watermark))
            for (const auto& watermark : TPDFDocumentMarks::watermarks(document).value_or(
                     std::vector<std::shared_ptr<TPDFWatermark>>{}))
                TPDFDocumentMarks::removeWatermark(document, watermark);
        // The copy loses the file's passwords and restrictions only when they were chosen.
        written = options.contains(ZQBatchRemoveOptions::security)
                      ? document->writeDecryptToURL(outputPath, SettingsManager::sharedInstance().embedFonts)
                      : document->writeToURL(outputPath);
        break;
    }
    case Type::security:
        written = document->writeToURL(outputPath, securityOptions(*std::static_pointer_cast<ZQBatchSecurityViewModel>(run.model)));
        break;
    default:
        break;
    }
    // Batch Remove and Security are left out because they have written already; a second write
    // here would replace their result with one made without their options.
    const bool marksTool = run.type != Type::batchRemove && run.type != Type::security;
    // When the mark could not be applied nothing is written, written stays false, and the row ends
    // in the failure below.
    if (marksTool && applied)
        written = document->writeToURL(outputPath, SettingsManager::sharedInstance().embedFonts);
    // A successful return is not enough: the file must also be found at the output path before the
    // row counts as finished.
    if (written && fileExists(outputPath)) {
        outputFilePaths << outputPath;
        itemDidFinish(row);
    } else {
        itemDidFailBecause(row, QStringLiteral("The new file could not be written"));
    }
}

// --- compression ---

void ZQBatchManager::compressFile(const ZQBatchRow& row, const QString& outputFolder,
                                  const std::shared_ptr<ZQCompressSettingModel>& model, const std::function<void()>& next)
{
    // The document is opened only to find out whether the file can be read with the row's
    // password, and is released at once. The compressor works from the path and the password.
    if (!openForRun(ZQBatchCollectionViewType::compress, row)) {
        next();
        return;
    }
    const QString outputPath = batchOutputPath(ZQBatchCollectionViewType::compress, row->filePath, outputFolder);
    itemProgress(row, 0);
    // Each file gets a new flag, kept in the manager and shared with the compressor, so a flag set
    // for an earlier file cannot stop this one.
    m_compressCancel = ZQCompressManager::makeCancelFlag();
    // The callbacks can come after the manager has been destroyed. The QPointer is null by then,
    // and they do nothing instead of using a dead object.
    QPointer<ZQBatchManager> self = this;
    ZQCompressManager::startCompress(
        this, row->filePath, row->password, outputPath, *model, m_compressCancel,
        [self, row](float current, float total) {
            // A total of zero gives 0 and not a division by zero; 3 of 12 gives 0.25.
            if (self)
                self->itemProgress(row, total > 0 ? current / total : 0);
        },
        [self, row, outputPath, next](bool written) {
            if (!self)
                return;
            written ? self->itemDidFinish(row) : self->itemDidFailBecause(row, QStringLiteral("The new file could not be written"));
            self->outputFilePaths << outputPath;
            next();
        });
}

// --- text recognition ---

void ZQBatchManager::startTextRecognition(const QString& outputFolder, const std::shared_ptr<ZQOCRModel>& model,
                                          const QList<ZQBatchRow>& files)
{
    if (files.isEmpty())
        return;
    // Two ways lead from here. Every save type but PDF goes file by file through recognizeFile;
    // PDF gathers one request per file and hands the whole list to the conversion layer.
    if (model->saveType != ZQOCRSaveType::pdf) {
        // Here the library is held only for engine type 2, whereas the PDF way further down holds
        // it in every case.
        if (ZQOCRManager::engineType(model->languageStringKey) == 2)
            holdLibrary();
        runFiles(files, [this, outputFolder, model](const ZQBatchRow& row, const std::function<void()>& next) {
            recognizeFile(row, outputFolder, model, next);
        });
        return;
    }
    holdLibrary();
    // All requests are gathered before any is handed over, so an invalid page range in a later
    // file can still call off the whole batch.
    QList<ZQBatchConversionRequest> requests;
    for (const ZQBatchRow& row : files) {
        if (!fileExists(row->filePath)) {
            // A missing file costs only its own row; the loop goes on with the rest.
            itemDidFail(row, missingFileError(ZQBatchCollectionViewType::OCR));
            continue;
        }
        std::shared_ptr<TPDFDocument> document;
        QString input = row->filePath;
        const QString name = QFileInfo(row->filePath).completeBaseName();
        if (isImagePath(row->filePath)) {
            document = TPDFDocument::create();
            // The conversion layer takes a path to a file, so an image is first placed on a page
            // of a new document and that document is written to a temporary PDF.
            input = makeBatchTempFile(name);
            // The order of the conditions matters: nothing is inserted without an image and a
            // temporary path, and nothing is written unless the page went in.
            const bool made = !row->image.isNull() && !input.isEmpty() &&
                              ZQImagePageInsertion::insertImagePage(*document, row->image, 0, QSizeF(0, 0)) &&
                              document->writeToURL(input);
            // Recorded even when the PDF could not be made, so that removeTempFile can still find
            // the path through its row.
            if (!input.isEmpty())
                m_tempFiles[row.get()] = input;
            // Dropping the document sends a failed image into the same failure branch as a PDF
            // that could not be opened.
            if (!made)
                document.reset();
        } else {
            document = openRowDocument(*row);
        }
        if (!document) {
            itemDidFail(row, std::nullopt);
            continue;
        }
        const std::optional<QList<int64_t>> pages = selectedPages(document, *row);
        if (!pages) {
            // Nothing has been handed over yet, so the temporary files of the requests gathered so
            // far are removed here. The current row is not among them and is cleaned up
            // separately.
            for (const ZQBatchConversionRequest& request : std::as_const(requests))
                if (const auto queued = request.refObj.lock())
                    removeTempFile(queued);
            removeTempFile(row);
            showInvalidPageRange();
            return;
        }
        ZQBatchConversionRequest request;
        request.operationClass = QStringLiteral("ZQPDFConvertSearchablePDF");
        request.outputFolderPath = outputFolder;
        request.isAllowOCR = true;
        request.filePath = input;
        // Taken from the row's own file and not from input, so the result of an image is not named
        // after its temporary PDF.
        request.outputFileName = name;
        request.isAuto = model->isOpenAuto;
        request.ocrOption = model->onlyScanedPage ? 1 : 3;
        // The link back to the row. The conversion callbacks lock it to find the row they report
        // on, and get null if the row is gone by then.
        request.refObj = row;
        // With automatic detection the languages are left unset; otherwise an empty choice falls
        // back to the single entry 16.
        if (!model->isOpenAuto)
            request.ocrLanguages = model->languages.isEmpty() ? QList<int64_t>{16} : model->languages;
        request.password = row->password;
        request.pages = *pages;
        requests << request;
    }
    // Reached when every row has failed already. No conversion will report an end, so the batch
    // has to be closed here.
    if (requests.isEmpty()) {
        batchDidFail(nullptr);
        return;
    }
    if (!m_conversion) {
        // Without a conversion layer each gathered row still needs a result of its own before the
        // batch as a whole fails. Rows that failed in the loop have theirs and are not in the
        // list.
        for (const ZQBatchConversionRequest& request : std::as_const(requests))
            itemDidFail(request.refObj.lock(), ZQBatchError{100, QString()});
        batchDidFail(nullptr);
        return;
    }
    // From here on the run is driven by the conversion layer, which answers through the
    // conversionsDid and conversionItem methods below.
    m_conversion->addConverts(requests, this);
}

// Recognizes one file with the shared OCR manager, whose callbacks are set anew for every file.
// Each early exit reports the row and calls next; once recognition has started, OCRComplete does
// both.
void ZQBatchManager::recognizeFile(const ZQBatchRow& row, const QString& outputFolder,
                                   const std::shared_ptr<ZQOCRModel>& model, const std::function<void()>& next)
{
    if (!fileExists(row->filePath)) {
        itemDidFail(row, missingFileError(ZQBatchCollectionViewType::OCR));
        next();
        return;
    }
    std::shared_ptr<TPDFDocument> document;
    if (isImagePath(row->filePath)) {
        // The recognizer takes the document itself, so an image needs only a document in memory
        // here and no temporary file.
        document = TPDFDocument::create();
        if (row->image.isNull() || !ZQImagePageInsertion::insertImagePage(*document, row->image, 0, QSizeF(0, 0)))
            document.reset();
    } else {
        document = openRowDocument(*row);
    }
    if (!document) {
        itemDidFail(row, std::nullopt);
        next();
        return;
    }
    // The page OCR runner writes a text file beside the save path for the text save type: its
    // name is the one kept free, so that no file of the folder is written over.
    const bool asText = model->saveType == ZQOCRSaveType::txt;
    const QString outputPath =
        asText ? uniqueOutputPath(outputFolder + QLatin1Char('/') + QFileInfo(row->filePath).completeBaseName() +
                                  QStringLiteral("_OCR.txt"))
               : batchOutputPath(ZQBatchCollectionViewType::OCR, row->filePath, outputFolder);
    // The model is shared by all files of the run and its pages are overwritten for each, which
    // works only because runFiles does not start a file before the previous one has called next.
    model->pageRange = rowPageIndexes(*document, *row);
    // A batch run always writes its result to the folder, never into the file.
    model->saveAsPDF = true;
    itemProgress(row, 0);
    // Built from the base name of the output path so that both names stay in step: for "a_OCR.txt"
    // the save path is "a_OCR.pdf" in the same folder, and the text file beside it is the one
    // checked for at the end.
    const QString savePath = outputFolder + QLatin1Char('/') + QFileInfo(outputPath).completeBaseName() + QStringLiteral(".pdf");
    const std::shared_ptr<ZQOCRManager> manager = ocrManager();
    QPointer<ZQBatchManager> self = this;
    // Each file's result is shown at the end of the run, not one by one.
    const auto reveal = manager->revealFile;
    manager->revealFile = [](const QString&) {};
    // The callback is stored in the OCR manager, so it holds that manager weakly; a strong pointer
    // would make the manager keep itself alive.
    manager->OCRComplete = [self, row, next, outputPath, reveal, weak = std::weak_ptr<ZQOCRManager>(manager)](
                               std::shared_ptr<TPDFDocument>, QString, std::optional<ZQOCRFailure> error) {
        // Put back before the test of self, so the OCR manager regains its own reveal action even
        // if the batch manager no longer exists.
        if (const auto owner = weak.lock())
            owner->revealFile = reveal;
        if (!self)
            return;
        if (error) {
            // The failure a cancel brings is no failure of the file: no alert for it.
            self->itemDidFail(row, self->isCancel ? ZQBatchError{ZQBatchError::cancelled, QString()}
                                                  : ZQBatchError{error->code, error->localizedDescription});
        } else if (fileExists(outputPath)) {
            self->outputFilePaths << outputPath;
            self->itemDidFinish(row);
        } else {
            // No error came back, yet the expected file is not there; the row then fails without a
            // particular reason.
            self->itemDidFail(row, std::nullopt);
        }
        next();
    };
    manager->progress = [self, row](float fraction) {
        if (self)
            self->itemProgress(row, fraction);
    };
    manager->model = model;
    manager->saveAsPDFFilePath = savePath;
    manager->document = document;
    manager->pageIndexs = model->pageRange;
    // Started last, since the callbacks, model, save path, document and pages all have to be in
    // place before recognition can report anything.
    manager->recognizePages(document, savePath, model->language);
}

// --- the answers to the conversion layer's list of conversions ---

void ZQBatchManager::conversionsDidStart()
{
    // The state is changed before the delegate is told, so a delegate that asks for it sees the
    // run as begun.
    state = ZQBatchManagerSate::begin;
    if (delegate)
        delegate->batchManagerDidStart(this);
}

void ZQBatchManager::conversionsDidFinish() { batchDidFinish(); }

void ZQBatchManager::conversionsProgress() { batchProgress(nullptr); }

void ZQBatchManager::conversionItemDidFinish(const ZQBatchConversionRequest& request, const QString& outputFilePath,
                                             const QList<int64_t>& skippedPages)
{
    // If the row is gone there is nothing to mark as finished, but the output path is still
    // recorded below.
    if (const ZQBatchRow row = request.refObj.lock())
        itemDidFinishLeavingOut(row, skippedPages);
    // The path is captured by value, because the reference handed to this method need not be valid
    // any more when the lambda runs.
    onMain([outputFilePath](ZQBatchManager& self) { self.outputFilePaths << outputFilePath; });
}

void ZQBatchManager::conversionItemDidFail(const ZQBatchConversionRequest& request)
{
    // A conversion a cancel stopped is no failure of its file.
    if (const ZQBatchRow row = request.refObj.lock())
        itemDidFail(row, isCancel ? std::optional(ZQBatchError{ZQBatchError::cancelled, QString()}) : std::nullopt);
}

void ZQBatchManager::conversionItemProgress(const ZQBatchConversionRequest& request, int64_t pagesDone)
{
    // Measured against the pages asked for: 3 done of 12 requested is 0.25. A request without
    // pages gives 0, and the casts keep the division from being done in whole numbers.
    if (const ZQBatchRow row = request.refObj.lock())
        itemProgress(row, request.pages.isEmpty() ? 0.0f : float(pagesDone) / float(request.pages.size()));
}

// --- conversion ---

ZQBatchConversionRequest ZQBatchManager::makeConverter(const ZQBatchConvertPDFViewModel& model)
{
    using Type = ZQBatchConvertPDFType;
    // Only what depends on the format is filled in here; convertFile adds the paths, pages,
    // password and recognition settings. Fields that a format does not use keep their defaults.
    ZQBatchConversionRequest request;
    switch (model.convertPDFType) {
    case Type::wordAdvanced:
    case Type::word:
        request.operationClass = QStringLiteral("ZQPDFConvertWord");
        // Both Word types share one operation and differ in nothing set here; the layout is 1 for
        // flowing text and 0 for any other setting.
        request.layoutOptions = model.layoutSettingType == ZQBatchLayoutSettingType::flowingText ? 1 : 0;
        break;
    case Type::excel:
        request.operationClass = QStringLiteral("ZQPDFConvertExcel");
        // Either the whole content is converted, with the choice of one sheet, or only the tables
        // are extracted. In the second case an index outside 0 to 2 is ignored and the request's
        // default stays.
        if (model.excelContent) {
            request.isAllInOneSheet = model.isAllInOneSheet;
        } else {
            request.isExtractTable = true;
            if (model.excelWorksheet >= 0 && model.excelWorksheet <= 2)
                request.extractTableIndex = model.excelWorksheet;
        }
        break;
    case Type::csv:
        request.operationClass = QStringLiteral("ZQPDFConvertCSV");
        request.excelWorksheetOption = model.excelWorksheet;
        break;
    case Type::ppt:
        request.operationClass = QStringLiteral("ZQPDFConvertPPT");
        break;
    case Type::rtf:
        request.operationClass = QStringLiteral("ZQPDFConvertRTF");
        break;
    case Type::html:
        request.operationClass = QStringLiteral("ZQPDFConvertHTML");
        // Only 1 to 3 are passed on; any other index, such as 4, becomes 0.
        request.paneOptions = model.pageIndex >= 1 && model.pageIndex <= 3 ? model.pageIndex : 0;
        break;
    case Type::text:
        request.operationClass = QStringLiteral("ZQPDFConvertText");
        break;
    case Type::json:
        request.operationClass = QStringLiteral("ZQPDFConvertJson");
        // JSON has no sheets: the field is reused to carry the choice of extracting tables.
        request.isAllInOneSheet = model.jsonType == ZQBatchJsonSettingType::extractTables;
        break;
    case Type::markdown:
        request.operationClass = QStringLiteral("ZQPDFConvertMarkdown");
        break;
    // Kept apart from the image formats below, so a GIF request carries neither an image type nor
    // a resolution.
    case Type::gif:
        request.operationClass = QStringLiteral("ZQPDFConvert");
        break;
    case Type::image:
    case Type::jpeg:
    case Type::jpg:
    case Type::png:
    case Type::tiff:
    case Type::tga:
    case Type::bmp:
    case Type::jpeg2000: {
        request.operationClass = QStringLiteral("ZQPDFConvertImage");
        request.convertType = model.imageType;
        // The conversion type of an image target and the library's image type.
        static constexpr std::array<std::pair<int64_t, int64_t>, 8> imageTypes{
            {{7, 1}, {8, 0}, {9, 3}, {10, 7}, {11, 5}, {12, 6}, {13, 4}, {14, 2}}};
        static constexpr std::array<int64_t, 6> dpis{50, 72, 96, 150, 300, 600};
        // Looks up the library's number for the chosen format: 9 becomes 3, for example. A value
        // that is not in the table leaves the request's image type untouched.
        for (const auto& [convertType, imageType] : imageTypes)
            if (convertType == model.imageType)
                request.imageType = imageType;
        // The index picks from the dpis table: with format 9, index 4 gives 300, while an index of
        // 6 or a negative one falls back to 150.
        request.imageDpi = request.imageType && model.imageDpiIndex >= 0 && model.imageDpiIndex < int64_t(dpis.size())
                               ? dpis[size_t(model.imageDpiIndex)]
                               : 150;
        break;
    }
    }
    return request;
}

void ZQBatchManager::convertFile(const ZQBatchRow& row, const QString& outputFolder,
                                 const std::shared_ptr<ZQBatchConvertPDFViewModel>& model, const std::function<void()>& next)
{
    // The document serves to check the file and to work out its pages; the conversion itself gets
    // the path and the password.
    const std::shared_ptr<TPDFDocument> document = openForRun(ZQBatchCollectionViewType::convertPDF, row);
    if (!document) {
        next();
        return;
    }
    const QString outputPath = batchOutputPath(ZQBatchCollectionViewType::convertPDF, row->filePath, outputFolder);
    ZQBatchConversionRequest request = makeConverter(*model);
    const std::optional<QList<int64_t>> pages = selectedPages(document, *row);
    if (!pages) {
        // The run stops here, held until the next run or a Cancel.
        showInvalidPageRange();
        return;
    }
    request.outputFolderPath = outputFolder;
    request.filePath = row->filePath;
    request.password = row->password;
    // The name batchOutputPath settled on is passed on without its suffix, and the folder travels
    // separately in the request.
    request.outputFileName = QFileInfo(outputPath).completeBaseName();
    request.pages = *pages;
    request.isAllowOCR = model->needRecognizeText;
    request.refObj = row;
    // Without recognition these three fields keep the request's defaults. Automatic detection
    // passes the single entry 16 in place of the model's languages.
    if (model->needRecognizeText) {
        request.isAuto = model->autoLanguage;
        request.ocrLanguages = model->autoLanguage ? QList<int64_t>{16} : model->languages;
        request.ocrOption = model->onlyScanPage ? 1 : 3;
    }
    row->state = ZQBatchProcessingTableFileState::clock;
    itemProgress(row, 0);
    // The row fails with code 100 and the run goes on, so without a conversion layer each file
    // that gets this far receives the same result.
    if (!m_conversion) {
        itemDidFail(row, ZQBatchError{100, QString()});
        next();
        return;
    }
    // Copied out as a number so that the progress callback does not have to keep the document
    // open.
    const auto pageCount = float(document->pageCount());
    QPointer<ZQBatchManager> self = this;
    m_conversion->add(
        request,
        [self, row, pageCount](int64_t pagesDone) {
            if (self)
                self->itemProgress(row, pageCount > 0 ? float(pagesDone) / pageCount : 0);
        },
        [self, row, next](bool success, std::optional<int> code, const QString& output, const QList<int64_t>& skipped) {
            if (!self)
                return;
            // Success is tested first, so a file completed just before a cancel still counts as
            // finished. After a cancel any failure code is replaced by the cancelled one;
            // otherwise the code is passed on if there is one.
            if (success)
                self->itemDidFinishLeavingOut(row, skipped);
            else if (self->isCancel)
                self->itemDidFail(row, ZQBatchError{ZQBatchError::cancelled, QString()});
            else
                self->itemDidFail(row, code ? std::optional<ZQBatchError>(ZQBatchError{*code, QString()}) : std::nullopt);
            self->outputFilePaths << output;
            next();
        });
}

// --- the stepper of every runner that takes one file at a time ---

void ZQBatchManager::runFiles(const QList<ZQBatchRow>& rows, FileWork work)
{
    // Held by a shared pointer because the run outlives this call: every pending step keeps the
    // rows and the work alive. The first file starts at once, within this call.
    auto run = std::make_shared<FileRun>(FileRun{m_runId, rows, std::move(work)});
    stepFiles(run, 0);
}

void ZQBatchManager::stepFiles(const std::shared_ptr<FileRun>& run, int index)
{
    // A run that has been replaced or cancelled ends here without a word; reporting a finish would
    // be taken for the end of the current run.
    if (!runIsCurrent(run->id))
        return;
    // Also the way out for an empty list, which finishes on its first step without calling the
    // work.
    if (index >= run->rows.size()) {
        batchDidFinish();
        return;
    }
    // The next file on the next turn of the main queue: the window stays answerable and a
    // Cancel is seen after each file.
    QPointer<ZQBatchManager> self = this;
    // The work must call its callback once per file. Without the call the run stands still, as
    // convertFile intends for an invalid page range; a second call would process the rest of the
    // files twice.
    run->work(run->rows.at(index), [self, run, index] {
        // Posting the step also keeps the stack flat: work that calls back before it returns would
        // otherwise nest one level deeper with every file.
        orlo::MainQueue::async([self, run, index] {
            if (self)
                self->stepFiles(run, index + 1);
        });
    });
}
