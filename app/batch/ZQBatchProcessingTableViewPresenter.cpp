/*
 * Turns the files handed to the batch list into rows and passes the list on to the delegate. take
 * filters the files on the GUI thread, then queues one check per file on a serial worker, which
 * builds the row and reads its PDF; arrive adds the finished row back on the GUI thread and
 * reports. A generation number carried through these steps lets initialize and clearData drop
 * checks still under way. addModels does without the worker and opens its documents on the calling
 * thread.
 */
#include "batch/ZQBatchProcessingTableViewPresenter.h"

#include "document/TPDFDocument.h"
#include "platform/DispatchQueue.h"
#include "platform/MainQueue.h"
#include "shell/AppLocalizedString.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

const QStringList& imageToPDFExtensions()
{
    // The order matters: the OCR lists take the first 18 of these 19 names with mid(0, 18), so
    // webp, the last one, stays out of them. A name put in before it changes what OCR accepts.
    static const QStringList list{"jpg", "cur", "bmp", "jpeg", "gif", "png", "tiff", "tif", "ico", "icns",
                                  "tga", "psd", "eps", "hdr", "jp2", "jpc", "pict", "sgi", "webp"};
    return list;
}

const QStringList& ocrExtensions()
{
    static const QStringList list = [] {
        QStringList extensions = imageToPDFExtensions().mid(0, 18);
        extensions << QStringLiteral("pdf");
        return extensions;
    }();
    return list;
}

QString extensionOf(const QString& path) { return QFileInfo(path).suffix(); }

// A document the kit could not read: an error, or neither pages nor a lock (a file that is gone).
bool unreadable(const std::shared_ptr<TPDFDocument>& document)
{
    return !document || document->error() || (!document->isLocked() && document->pageCount() == 0);
}

// What a row learns of its PDF: an open password asks for it in the row, a damaged or missing
// file says so in the row, the others give their pages and restrictions.
void describe(ZQBatchProcessingTableViewModel& row, const std::shared_ptr<TPDFDocument>& document,
              std::optional<ZQBatchCollectionViewType> tool)
{
    // The lock is tested first because a locked document may not give its pages yet: the row asks
    // for its password and its page count is left alone.
    if (document && document->isLocked()) {
        row.isLock = true;
        row.needsOpenPassword = true;
    } else if (unreadable(document)) {
        row.state = ZQBatchProcessingTableFileState::warning;
        row.errorString = appLocalizedString(zqBatchUnreadableReasonKey(row.filePath));
    } else {
        row.pageCount = int64_t(document->pageCount());
        row.restrictsChanges = !document->allowsDocumentChanges();
        row.allowsCopying = document->allowsCopying();
        if (tool)
            row.lockForTool(*tool);
        else
            row.isLock = row.restrictsChanges;
    }
}

}  // namespace

// One call's files: the rows arrive in the order given, each after its check.
struct ZQBatchProcessingTableViewPresenter::Take {
    // Copied from m_generation when the call starts; arrive drops the row if the two no longer
    // match.
    uint64_t generation = 0;
    std::optional<int> index;  // insertion point; none appends
};

ZQBatchProcessingTableViewPresenter::ZQBatchProcessingTableViewPresenter(QObject* parent)
    : QObject(parent), m_checks(std::make_unique<orlo::DispatchQueue>(QStringLiteral("org.orlopdf.batch.files")))
{
}

// The flag goes down before the queue is released, so a check that starts after that returns
// without opening its file.
ZQBatchProcessingTableViewPresenter::~ZQBatchProcessingTableViewPresenter()
{
    *m_alive = false;
    m_checks.reset();
}

const QStringList& ZQBatchProcessingTableViewPresenter::ocrImageExtensions()
{
    static const QStringList list = [] {
        QStringList extensions = imageToPDFExtensions().mid(0, 18);
        extensions << QStringLiteral("heic");
        return extensions;
    }();
    return list;
}

QStringList ZQBatchProcessingTableViewPresenter::supportedFileTypes() const
{
    if (inputType == ZQBatchCollectionViewType::imageToPDF)
        return imageToPDFExtensions();
    if (inputType == ZQBatchCollectionViewType::OCR)
        return ocrExtensions();
    return {QStringLiteral("pdf"), QStringLiteral("PDF")};
}

void ZQBatchProcessingTableViewPresenter::initialize(ZQBatchProcessingTableViewPresenterDelegate* view,
                                                     ZQBatchCollectionViewType type, const QList<QUrl>& files)
{
    delegate = view;
    inputType = type;
    modelData.clear();
    // Raised before addFiles, so that the new checks carry the new number and those of the former
    // list are dropped on arrival.
    ++m_generation;
    addFiles(files);
}

bool ZQBatchProcessingTableViewPresenter::accepts(const QString& path, bool exactCase) const
{
    // With exactCase the extension must be spelled as in the list: "Pdf" passes in addFiles, which
    // lowers it first, but not in insertFiles or addModels.
    const QString extension = extensionOf(path);
    return supportedFileTypes().contains(exactCase ? extension : extension.toLower());
}

bool ZQBatchProcessingTableViewPresenter::isListed(const QString& path) const
{
    return std::any_of(modelData.begin(), modelData.end(), [&](const ZQBatchRow& row) { return row->filePath == path; });
}

bool ZQBatchProcessingTableViewPresenter::isOnePageImage(const QString& extension) const
{
    return inputType == ZQBatchCollectionViewType::imageToPDF ||
           (inputType == ZQBatchCollectionViewType::OCR && ocrImageExtensions().contains(extension.toLower()));
}

void ZQBatchProcessingTableViewPresenter::addFiles(const QList<QUrl>& files) { take(files, std::nullopt); }

void ZQBatchProcessingTableViewPresenter::insertFiles(const QList<QUrl>& files, int index)
{
    take(files, std::clamp(index, 0, int(modelData.size())));
}

void ZQBatchProcessingTableViewPresenter::take(const QList<QUrl>& files, std::optional<int> index)
{
    auto job = std::make_shared<Take>(Take{m_generation, index});
    const bool exactCase = index.has_value();
    // Rows join modelData only after their checks, so isListed cannot notice a path given twice in
    // this call; seen does.
    QStringList seen;
    int queued = 0;
    for (const QUrl& url : files) {
        const QString path = url.toLocalFile();
        if (path.isEmpty() || !accepts(path, exactCase) || isListed(path) || seen.contains(path))
            continue;
        seen << path;
        ++queued;
        ++m_pending;
        // The image test and the tool are settled here, on the GUI thread, so a later change of
        // inputType does not reach a check already queued.
        const bool image = isOnePageImage(extensionOf(path));
        const std::weak_ptr<bool> alive = m_alive;
        QPointer<ZQBatchProcessingTableViewPresenter> self = this;
        // Every check of a call goes through one serial queue: the rows keep the given order.
        m_checks->async([self, alive, job, url, image, tool = inputType] {
            if (const auto living = alive.lock(); !living || !*living)
                return;
            auto row = std::make_shared<ZQBatchProcessingTableViewModel>();
            row->setupWithFileURL(url);
            if (image)
                row->pageCount = 1;
            else
                describe(*row, TPDFDocument::createWithURL(row->filePath), tool);
            orlo::MainQueue::async([self, job, row] {
                if (self)
                    self->arrive(job, row);
            });
        });
    }
    // With nothing queued no row will arrive, so the delegate gets its answer from here.
    if (queued == 0)
        report();
}

void ZQBatchProcessingTableViewPresenter::arrive(const std::shared_ptr<Take>& job, const ZQBatchRow& row)
{
    // Counted down before any return, so that isChecking also ends when the row is dropped.
    --m_pending;
    if (job->generation != m_generation)
        return;
    // Two calls may have queued the same path before either row arrived; the second one stops
    // here.
    if (isListed(row->filePath))
        return;
    // The index is the same for the whole call: A and then B inserted at 2 leave B at 2 and A at
    // 3. The min covers rows removed since the call.
    if (job->index)
        modelData.insert(std::min(*job->index, int(modelData.size())), row);
    else
        modelData << row;
    report();
}

void ZQBatchProcessingTableViewPresenter::addModels(const QList<ZQBatchRow>& rows)
{
    for (const ZQBatchRow& row : rows) {
        if (!row || !accepts(row->filePath, true) || isListed(row->filePath))
            continue;
        if (isOnePageImage(extensionOf(row->filePath)))
            row->pageCount = 1;
        else if (const auto document = TPDFDocument::createWithURL(row->filePath);
                 row->password.isEmpty() || !document || !document->unlockWithPassword(row->password) || unreadable(document))
            // A row that brings its password (an open tab's) keeps what it knows.
            describe(*row, document, inputType);
        modelData << row;
    }
    report();
}

void ZQBatchProcessingTableViewPresenter::deleteFiles(const QList<ZQBatchRow>& rows)
{
    // removeOne compares the pointers, and a row no longer listed is passed over. The generation
    // stays, so checks under way may still add their rows.
    for (const ZQBatchRow& row : rows)
        modelData.removeOne(row);
    report();
}

void ZQBatchProcessingTableViewPresenter::clearData()
{
    modelData.clear();
    ++m_generation;
    report();
}

void ZQBatchProcessingTableViewPresenter::report()
{
    if (delegate)
        delegate->showData(modelData);
}
