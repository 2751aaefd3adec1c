#include "batch/ZQBatchManager.h"
#include "batch/ZQBatchProcessingPasswordAlertViewController.h"

#include "compress/ZQCompressSettingModel.h"
#include "conversion/ZQConversionFailure.h"
#include "document/TPDFDocument.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "ocr/jobs/ZQOCRModel.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "platform/MainQueue.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQUniquePath.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQStringExtensions.h"
#include "tools/ZQTools.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <array>
#include <utility>

namespace {

bool isUnlockedRow(const ZQBatchRow& row) { return row && !row->isLock; }

QString skippedText() { return appLocalizedString(QStringLiteral("Skipped: this file needs its password")); }

void showAlert(ZQAlertTool::Style style, const QString& message, const QString& informative)
{
    ZQAlertTool::runModel(style, message, informative, {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
}

}  // namespace

ZQBatchManager& ZQBatchManager::shared()
{
    static ZQBatchManager* manager = new ZQBatchManager;
    return *manager;
}

ZQBatchManager::ZQBatchManager(QObject* parent) : QObject(parent) {}

ZQBatchManager::~ZQBatchManager() = default;

std::shared_ptr<ZQOCRManager> ZQBatchManager::ocrManager() const
{
    return m_ocrManager ? m_ocrManager : ZQOCRManager::shared();
}

// --- run control ---

void ZQBatchManager::startBatch(ZQBatchCollectionViewType type, const std::shared_ptr<ZQBatchSettingItemViewModel>& model)
{
    if (std::any_of(filesData.begin(), filesData.end(), [](const ZQBatchRow& row) { return row && row->isLock; })) {
        QPointer<ZQBatchManager> self = this;
        ZQBatchProcessingPasswordAlertViewController::askToSkipLockedFiles(nullptr, [self, type, model] {
            if (self)
                self->continueWithoutLocked(type, model);
        });
        return;
    }
    if (filesData.isEmpty())
        return;
    isCancel = false;
    chooseFolder(type, model);
}

void ZQBatchManager::continueWithoutLocked(ZQBatchCollectionViewType type,
                                           const std::shared_ptr<ZQBatchSettingItemViewModel>& model)
{
    if (std::none_of(filesData.begin(), filesData.end(), isUnlockedRow))
        return;
    isCancel = false;
    chooseFolder(type, model);
}

void ZQBatchManager::chooseFolder(ZQBatchCollectionViewType type, const std::shared_ptr<ZQBatchSettingItemViewModel>& model)
{
    orlo::FilePanelRequest request;
    request.chooseDirectories = true;
    request.allowsMultipleSelection = false;
    // A sheet on the window the run was started from.
    request.window = QApplication::activeWindow();
    QPointer<ZQBatchManager> self = this;
    orlo::DocumentController::shared().prompts().runOpenPanel(
        request, [self, type, model](std::optional<QStringList> chosen) {
            if (!self || !chosen || chosen->isEmpty())
                return;
            const QString folder = chosen->first();
            orlo::MainQueue::isMainThread() ? self->dispatch(type, model, folder)
                                            : orlo::MainQueue::async([self, type, model, folder] {
                                                  if (self)
                                                      self->dispatch(type, model, folder);
                                              });
        });
}

void ZQBatchManager::dispatch(ZQBatchCollectionViewType type, const std::shared_ptr<ZQBatchSettingItemViewModel>& model,
                              const QString& folder)
{
    outputFolderPath = folder;
    // A run that never sent its end (an invalid page range) gives its hold back now.
    releaseLibrary();
    ++m_runId;
    state = ZQBatchManagerSate::begin;
    if (delegate)
        delegate->batchManagerDidStart(this);
    QList<ZQBatchRow> rows;
    for (const ZQBatchRow& row : std::as_const(filesData))
        if (isUnlockedRow(row))
            rows << row;
    switch (type) {
    case ZQBatchCollectionViewType::convertPDF: {
        auto options = std::dynamic_pointer_cast<ZQBatchConvertPDFViewModel>(model);
        if (!options)
            options = std::make_shared<ZQBatchConvertPDFViewModel>();
        if (rows.isEmpty()) {
            batchDidFinish();
            return;
        }
        holdLibrary();
        runFiles(rows, [this, folder, options](const ZQBatchRow& row, const std::function<void()>& next) {
            convertFile(row, folder, options, next);
        });
        return;
    }
    case ZQBatchCollectionViewType::OCR:
        if (auto ocr = std::dynamic_pointer_cast<ZQOCRModel>(model))
            startTextRecognition(folder, ocr, rows);
        return;
    case ZQBatchCollectionViewType::compress:
        if (auto compress = std::dynamic_pointer_cast<ZQCompressSettingModel>(model); compress && !rows.isEmpty())
            runFiles(rows, [this, folder, compress](const ZQBatchRow& row, const std::function<void()>& next) {
                compressFile(row, folder, compress, next);
            });
        return;
    case ZQBatchCollectionViewType::security:
    case ZQBatchCollectionViewType::watermark:
    case ZQBatchCollectionViewType::background:
    case ZQBatchCollectionViewType::headerAndFooter:
    case ZQBatchCollectionViewType::batesNumber:
    case ZQBatchCollectionViewType::batchRemove:
        startDocumentTool(type, folder, model, rows);
        return;
    case ZQBatchCollectionViewType::imageToPDF:
    case ZQBatchCollectionViewType::unknow:
        return;
    }
}

void ZQBatchManager::cancel(ZQBatchCollectionViewType type)
{
    isCancel = true;
    switch (type) {
    case ZQBatchCollectionViewType::compress:
        if (m_compressCancel)
            *m_compressCancel = true;
        break;
    case ZQBatchCollectionViewType::OCR:
        ocrManager()->cancel();
        // Searchable PDFs are made by the conversion queue, text by the page runner.
        if (m_conversion)
            m_conversion->cancel();
        break;
    case ZQBatchCollectionViewType::convertPDF:
        if (m_conversion)
            m_conversion->cancel();
        break;
    default:
        break;
    }
    batchDidFail(nullptr);
}

void ZQBatchManager::holdLibrary()
{
    if (m_holdsLibrary)
        return;
    m_holdsLibrary = true;
    if (m_conversion)
        m_conversion->holdLibrary();
}

void ZQBatchManager::releaseLibrary()
{
    if (!m_holdsLibrary)
        return;
    m_holdsLibrary = false;
    if (m_conversion)
        m_conversion->releaseLibrary();
}

// --- reports ---

void ZQBatchManager::onMain(std::function<void(ZQBatchManager&)> work)
{
    QPointer<ZQBatchManager> self = this;
    orlo::MainQueue::async([self, work = std::move(work)] {
        if (self)
            work(*self);
    });
}

void ZQBatchManager::removeTempFile(const ZQBatchRow& row)
{
    const auto found = m_tempFiles.find(row.get());
    if (found == m_tempFiles.end())
        return;
    QFile::remove(found->second);
    m_tempFiles.erase(found);
}

void ZQBatchManager::itemDidFinish(const ZQBatchRow& row)
{
    onMain([row](ZQBatchManager& self) {
        if (!row)
            return;
        self.removeTempFile(row);
        row->state = ZQBatchProcessingTableFileState::success;
        if (self.delegate)
            self.delegate->batchManagerItemDidFinishItem(&self, 0, row);
    });
}

void ZQBatchManager::itemDidFinishLeavingOut(const ZQBatchRow& row, const QList<int64_t>& skippedPages)
{
    // A file converted but for pages that did not load: its row says which, first.
    if (!skippedPages.isEmpty())
        onMain([row, text = conversionSkippedPagesText(skippedPages)](ZQBatchManager&) {
            if (row)
                row->errorString = text;
        });
    itemDidFinish(row);
}

void ZQBatchManager::itemDidFail(const ZQBatchRow& row, const std::optional<ZQBatchError>& error)
{
    onMain([row, error](ZQBatchManager& self) {
        if (row) {
            self.removeTempFile(row);
            row->state = ZQBatchProcessingTableFileState::error;
        }
        if (!error)
            return;
        if (error->code == ZQBatchError::cancelled) {
            if (row)
                row->markCancelled();
            return;
        }
        if (error->code == ZQBatchError::fileNotExist) {
            if (row) {
                row->state = ZQBatchProcessingTableFileState::warning;
                row->errorString = appLocalizedString(QStringLiteral("File Not Exist"));
                if (self.delegate)
                    self.delegate->batchManagerItemDidFailure(&self, 0, row);
            }
            return;
        }
        const QString key = failureMessageKey(error->code);
        const QString message = key.isEmpty() ? QString() : appLocalizedString(key);
        if (row)
            row->errorString = message;
        if (row && self.delegate)
            self.delegate->batchManagerItemDidFailure(&self, 0, row);
        showAlert(ZQAlertTool::Critical, appLocalizedString(QStringLiteral("Conversion Failed")), message);
    });
}

void ZQBatchManager::itemDidFailBecause(const ZQBatchRow& row, const QString& reasonKey)
{
    onMain([row, reasonKey](ZQBatchManager& self) {
        if (!row)
            return;
        self.removeTempFile(row);
        row->state = ZQBatchProcessingTableFileState::error;
        row->errorString = appLocalizedString(reasonKey);
        if (self.delegate)
            self.delegate->batchManagerItemDidFailure(&self, 0, row);
    });
}

void ZQBatchManager::itemProgress(const ZQBatchRow& row, float progress)
{
    onMain([row, progress](ZQBatchManager& self) {
        if (!row)
            return;
        using State = ZQBatchProcessingTableFileState;
        if (row->state == State::success || row->state == State::error || row->state == State::warning)
            return;
        row->state = progress > 0.7f ? State::loading70 : State::loading;
        if (self.delegate)
            self.delegate->batchManagerItemProgress(&self, 0, row, progress);
    });
}

void ZQBatchManager::batchDidFinish()
{
    onMain([](ZQBatchManager& self) {
        // Every output of the run lies in its folder: the file manager shows the first that exists.
        const QStringList paths = std::exchange(self.outputFilePaths, {});
        for (const QString& path : paths) {
            if (QFileInfo(path).isFile()) {
                ZQTools::viewFileAt(path);
                break;
            }
        }
        // A row that failed or whose file was gone keeps what happened to it, and so does one a
        // cancel stopped; a locked row was left out, and says why.
        for (const ZQBatchRow& row : std::as_const(self.filesData)) {
            if (row && row->isLock)
                row->errorString = skippedText();
            else if (row && row->state != ZQBatchProcessingTableFileState::error &&
                     row->state != ZQBatchProcessingTableFileState::warning &&
                     !(self.isCancel && row->state == ZQBatchProcessingTableFileState::clock))
                row->state = ZQBatchProcessingTableFileState::success;
        }
        self.releaseLibrary();
        self.state = ZQBatchManagerSate::complete;
        if (self.delegate)
            self.delegate->batchManagerDidFinish(&self);
    });
}

void ZQBatchManager::batchDidFail(const ZQBatchRow& item)
{
    onMain([item](ZQBatchManager& self) {
        const bool cancelled = self.isCancel;
        for (const ZQBatchRow& row : std::as_const(self.filesData)) {
            if (row && row->isLock) {
                row->errorString = skippedText();
                continue;
            }
            if (!row || row->state == ZQBatchProcessingTableFileState::success ||
                row->state == ZQBatchProcessingTableFileState::warning ||
                row->state == ZQBatchProcessingTableFileState::error)
                continue;
            if (cancelled)
                row->markCancelled();
            else
                row->state = ZQBatchProcessingTableFileState::error;
        }
        self.releaseLibrary();
        self.state = ZQBatchManagerSate::error;
        if (self.delegate)
            self.delegate->batchManagerDidFailure(&self, 0, item);
    });
}

void ZQBatchManager::batchProgress(const ZQBatchRow& item)
{
    onMain([item](ZQBatchManager& self) {
        for (const ZQBatchRow& row : std::as_const(self.filesData))
            if (isUnlockedRow(row))
                self.itemProgress(row, 0);
        self.state = ZQBatchManagerSate::processing;
        if (self.delegate)
            self.delegate->batchManagerProgress(&self, 0, item);
    });
}

// --- output names and temporary files ---

QString ZQBatchManager::batchOutputPath(ZQBatchCollectionViewType type, const QString& filePath, const QString& outputFolder)
{
    QString name = QFileInfo(filePath).completeBaseName();
    if (QFileInfo(filePath).suffix().isEmpty())
        name = QFileInfo(filePath).fileName();
    if (name.isEmpty())
        name = appLocalizedString(QStringLiteral("Untitled"));
    static constexpr std::array<std::pair<ZQBatchCollectionViewType, const char*>, 8> suffixes{{
        {ZQBatchCollectionViewType::OCR, "_OCR"},
        {ZQBatchCollectionViewType::compress, "_compress"},
        {ZQBatchCollectionViewType::security, "_SetPassword"},
        {ZQBatchCollectionViewType::watermark, "_watermark"},
        {ZQBatchCollectionViewType::background, "_background"},
        {ZQBatchCollectionViewType::headerAndFooter, "_header_footer"},
        {ZQBatchCollectionViewType::batesNumber, "_bates"},
        {ZQBatchCollectionViewType::batchRemove, "_remove"},
    }};
    QString suffix;
    for (const auto& [tool, text] : suffixes)
        if (tool == type)
            suffix = QString::fromUtf8(text);
    return uniqueOutputPath(outputFolder + QLatin1Char('/') + name + suffix + QStringLiteral(".pdf"));
}

QString ZQBatchManager::uniqueOutputPath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return zqUniquePath(path);
    // A folder holds the name: the counter still goes before the extension, where the app's
    // helper puts it after a folder's whole name.
    const QString extension = info.suffix();
    const QString base = extension.isEmpty() ? path : path.left(path.size() - extension.size() - 1);
    for (qint64 n = 1;; ++n) {
        const QString candidate = base + QStringLiteral("(%1)").arg(n) + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString ZQBatchManager::batchTempFolderPath(const QString& folderName)
{
    const QString folder = ZQStringExtensions::pathInApplicationSupportFolder(folderName);
    if (folder.isEmpty())
        return QString();
    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(QFileInfo(folder).path());
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString ZQBatchManager::makeBatchTempFile(const QString& name, const QString& folderName)
{
    const QString folder = batchTempFolderPath(folderName);
    if (folder.isEmpty())
        return QString();
    // Each row gets a file of its own: two images of one name never share one.
    const QString path = folder + QLatin1Char('/') + name + QLatin1Char('-') +
                         QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".pdf");
    QFile file(path);
    if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner))
        return QString();
    return path;
}

QList<int64_t> ZQBatchManager::rowPageIndexes(const TPDFDocument& document, const ZQBatchProcessingTableViewModel& row)
{
    if (row.pageRange == ZQPageRange::allPages) {
        QList<int64_t> all;
        for (int64_t i = 0; i < int64_t(document.pageCount()); ++i)
            all << i;
        return all;
    }
    ZQOCRModel model;
    model.pageRangeType = row.pageRange;
    model.pageRangeString = row.pageRangeString;
    return ZQOCRManager::pageIndexes(document, model);
}

QString ZQBatchManager::rowPageIndexString(const TPDFDocument& document, const ZQBatchProcessingTableViewModel& row)
{
    QStringList numbers;
    for (const int64_t index : rowPageIndexes(document, row))
        numbers << QString::number(index);
    return numbers.join(QLatin1Char(','));
}

ZQBatchError ZQBatchManager::missingFileError(ZQBatchCollectionViewType type)
{
    return ZQBatchError{ZQBatchError::fileNotExist, type == ZQBatchCollectionViewType::security
                                                        ? QStringLiteral("file not exit")
                                                        : QStringLiteral("文件不存在")};
}

QString ZQBatchManager::failureMessageKey(int code)
{
    switch (code) {
    case 3:
        return QStringLiteral("Password required or incorrect password. Please re-enter your password and try again");
    case 7:
        return QStringLiteral("Malloc failure");
    case 100:
        return QStringLiteral("Unknown error in processing conversion. Please try again later");
    case 5:
        return QStringLiteral("Unknown error in processing PDF. Please try again later");
    case 2:
        return QStringLiteral(
            "File not found or could not be opened. Check if your file exists or choose another file to convert");
    case 6:
        return QStringLiteral("Unsupported security scheme");
    case 4:
        return QStringLiteral("Page not found or content error");
    case 40:
        return QStringLiteral("Table not found");
    default:
        return QString();
    }
}

void ZQBatchManager::showInvalidPageRange()
{
    showAlert(ZQAlertTool::Warning, appLocalizedString(QStringLiteral("Invalid page range")), QString());
}
