#include "document/TPDFDocument.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocumentRewrite.h"
#include "document/TPDFKit.h"
#include "text/TPDFDocumentTextReader.h"
#include "document/TPDFKitUtilities.h"
#include "document/TPDFOptimizeOption.h"
#include "document/TPDFPrintOperation.h"
#include "document/TPDFTemporaryFolder.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/analysis/VTQAnnotSubtypeCensus.h"
#include "core/annots/VTQPDFAnnotation.h"
#include "core/content/VTQPDFDocumentPageOperations.h"
#include "core/document/VTQPDFDocument.h"
#include "core/document/VTQReplaceFile.h"
#include "core/forms/VTQPDFWidget.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFPageDrawings.h"
#include "signature/class_new/VTQPDFSignature.h"

#include "platform/FreedHeap.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <chrono>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// The engine's answer, read on the engine queue; `fallback` when there is no engine document.
template <typename T, typename Read>
T engineValue(const void* engineDocument, T fallback, Read&& read)
{
    if (engineDocument)
        onEngine([&] { fallback = read(); });
    return fallback;
}

QString fileNameWithoutExtension(const QString& path) { return QFileInfo(path).completeBaseName(); }

bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool statFile(const QString& path, struct stat& info)
{
    return !path.isEmpty() && stat(QFile::encodeName(path).constData(), &info) == 0;
}

}  // namespace

// ---------------------------------------------------------------- construction and teardown

TPDFDocument::TPDFDocument()
    : m_cacheName(QUuid::createUuid().toString(QUuid::Id128).left(12))
{
    TPDFKit::sharedInstance();
}

TPDFDocument::~TPDFDocument()
{
    // No progress notification reaches a document on its way out.
    m_optimizeProgressObserver.reset();
    clearCachePath();
    m_delegate.reset();
    // Their handles go before the engine document they point into.
    m_outlineRoot.reset();
    m_bookmarks.reset();
    onEngine([this] {
        releasePageObjects();
        delete m_document;
        m_document = nullptr;
    });
    if (!m_dataFilePath.isEmpty())
        QFile::remove(m_dataFilePath);
}

std::shared_ptr<TPDFPage> TPDFDocument::pageClass() const { return std::make_shared<TPDFPage>(); }

void TPDFDocument::init()
{
    onEngine([this] {
        auto* created = new VTQPDFDocument;
        if (!created->CreateNewDocument()) {
            delete created;
            created = nullptr;
        }
        m_document = created;
    });
    setUpOptimize();
    m_pdfDocument = orlo::PDFDocument::create();
    m_pdfDocumentOpened = true;
    m_pages.clear();
    ++m_pageListVersion;
    m_isNewModified = false;
}

void TPDFDocument::initWithURL(const QString& path)
{
    m_documentPath = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    m_isNewModified = false;
    setUpOptimize();
    loadPDFDocument();
    loadWithPassword(std::nullopt);
}

void TPDFDocument::initWithData(const QByteArray& data)
{
    QString path;
    if (!data.isNull()) {
        path = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".pdf"));
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(data) != data.size() || !file.flush()) {
            if (!path.isEmpty())
                QFile::remove(path);
            path.clear();
        }
    }
    m_dataFilePath = path;
    m_isFromData = true;
    initWithURL(path);
}

void TPDFDocument::releasePageObjects()
{
    for (auto& [index, made] : m_pages)
        made.page->releaseEngineObjects();
}

void TPDFDocument::deleteEngineDocument()
{
    m_outlineRoot.reset();
    m_bookmarks.reset();
    onEngine([this] {
        releasePageObjects();
        delete m_document;
        m_document = nullptr;
    });
}

void TPDFDocument::resetPages(uint64_t count)
{
    ++m_pageListVersion;
    m_preparedPageSizes.reset();
    forgetPageBoundsSizes();
    m_pages.clear();
    m_pageCount = count;
}

// ---------------------------------------------------------------- loading and unlocking

void TPDFDocument::loadPDFDocument()
{
    const std::lock_guard lock(m_pdfDocumentMutex);
    m_pdfDocument.reset();
    m_pdfDocumentOpened = false;
}

std::shared_ptr<orlo::PDFDocument> TPDFDocument::pdfDocument() const
{
    // Drawing threads and the GUI thread ask at once: one of them opens it.
    const std::lock_guard lock(m_pdfDocumentMutex);
    if (!m_pdfDocumentOpened) {
        if (!m_documentPath.isEmpty())
            m_pdfDocument = orlo::PDFDocument::open(m_documentPath);
        if (m_pdfDocument && m_pdfDocument->isLocked() && m_password)
            m_pdfDocument->unlockWithPassword(*m_password);
        m_pdfDocumentOpened = true;
    }
    return m_pdfDocument;
}

void TPDFDocument::releaseParsedObjects() const
{
    if (!isPdfDocumentOpened())
        return;
    if (const std::shared_ptr<orlo::PDFDocument> document = pdfDocument())
        document->releaseParsedObjects();
}

void TPDFDocument::openPdfDocumentInBackground(std::function<void(std::shared_ptr<orlo::PDFDocument>)> opened)
{
    if (isPdfDocumentOpened()) {
        opened(pdfDocument());
        return;
    }
    std::shared_ptr<const TPDFDocument> self = shared_from_this();
    QThreadPool::globalInstance()->start([self = std::move(self), opened = std::move(opened)]() mutable {
        std::shared_ptr<orlo::PDFDocument> document = self->pdfDocument();
        // The document is let go of on the main queue, where it was made.
        orlo::MainQueue::async([self = std::move(self), document = std::move(document), opened = std::move(opened)] {
            opened(document);
        });
    });
}

void TPDFDocument::setPdfDocument(const std::shared_ptr<orlo::PDFDocument>& document)
{
    const std::lock_guard lock(m_pdfDocumentMutex);
    m_pdfDocument = document;
    m_pdfDocumentOpened = true;
}

bool TPDFDocument::loadWithPassword(const std::optional<QString>& password)
{
    if (!fileExists(m_documentPath))
        return false;
    if (m_document)
        deleteEngineDocument();
    resetPages(0);

    const QByteArray path = nimbraKit_UTF8String(m_documentPath);
    const QByteArray secret = password ? nimbraKit_UTF8String(*password) : QByteArray();
    int code = 1;
    uint64_t count = 0;
    _VTQPDFDocumentPermissionsInfo permissions;
    onEngine([&] {
        m_document = new VTQPDFDocument;
        code = m_document->LoadDocument(path.constData(), password ? secret.constData() : nullptr);
        if (code == 0) {
            count = static_cast<uint64_t>(std::max(0, m_document->GetPageCount()));
            permissions = m_document->GetPermissionsInfo();
        }
    });

    if (code == 0) {
        m_password = password;
        resetPages(count);
        // A platform copy that was opened locked learns the password that opened the engine's.
        if (m_pdfDocumentOpened && m_pdfDocument && password && m_pdfDocument->isLocked())
            m_pdfDocument->unlockWithPassword(*password);
        m_permissionsInfo = PermissionsInfo{
            permissions.allowsPrinting != 0,         permissions.allowsHighQualityPrinting != 0,
            permissions.allowsCopying != 0,          permissions.allowsDocumentChanges != 0,
            permissions.allowsDocumentAssembly != 0, permissions.allowsCommenting != 0,
            permissions.allowsFormFieldEntry != 0};
        struct stat info {};
        m_loadedFile = {};
        if (statFile(m_documentPath, info)) {
            m_originalFileSize = static_cast<int64_t>(info.st_size);
            m_loadedFile = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), true};
        }
        clearCachePath();
        m_error.reset();
        return true;
    }
    if (code >= 1 && code <= 6)
        m_error = Error{QString::fromLatin1(TPDFDocumentErrorDomain), code, {}};
    return false;
}

bool TPDFDocument::unlockWithPassword(const QString& password)
{
    if (!fileExists(m_documentPath))
        return false;
    if (m_pdfDocumentOpened && m_pdfDocument)
        m_pdfDocument->unlockWithPassword(password);

    bool unlocked = false;
    if (m_error && m_error->code == TPDFDocumentErrorPassword) {
        unlocked = loadWithPassword(password);
    } else if (m_document && permissionsStatus() == 1) {
        const QByteArray secret = nimbraKit_UTF8String(password);
        onEngine([&] { unlocked = m_document->CheckOwnerPassword(secret.constData()); });
        if (unlocked)
            m_password = password;
    }
    // Unlocking reads the file and changes nothing in it, so the change flag stays as it was.
    if (unlocked)
        postToMain(TPDFDocumentDidUnlockNotification);
    return unlocked;
}

bool TPDFDocument::checkOwnerPassword(const QString& password)
{
    if (!m_document)
        return false;
    // A file that needs its open password is opened by its owner password too, with owner
    // rights. The open password gives fewer: the document is then locked again as it was.
    if (isLocked()) {
        const std::optional<QString> before = m_password;
        if (password.isEmpty() || !loadWithPassword(password))
            return false;
        if (permissionsStatus() == 2)
            return true;
        loadWithPassword(std::nullopt);
        m_password = before;
        return false;
    }
    const QByteArray secret = nimbraKit_UTF8String(password);
    bool accepted = false;
    onEngine([&] { accepted = m_document->GetDocument() && m_document->CheckOwnerPassword(secret.constData()); });
    if (accepted)
        m_password = password;
    return accepted;
}

bool TPDFDocument::isCheckOwnerUnlocked() const
{
    if (!m_document)
        return false;
    bool unlocked = false;
    onEngine([&] { unlocked = m_document->CheckOwnerUnlocked(); });
    return unlocked;
}

// Both are fixed by the engine's load, which has returned before the document is handed on: read
// at once, without waiting behind a page the engine is drawing (the view asks at every layout).
bool TPDFDocument::isEncrypted() const { return m_document && m_document->IsEncrypted(); }

bool TPDFDocument::isLocked() const { return m_document && m_document->IsLocked(); }

int TPDFDocument::majorVersion() const
{
    return engineValue<int>(m_document, 0, [&] { return m_document->GetMajorVersion(); });
}

int TPDFDocument::minorVersion() const
{
    return engineValue<int>(m_document, 0, [&] { return m_document->GetMinorVersion(); });
}

int TPDFDocument::permissionsStatus() const
{
    return engineValue<int>(m_document, 0, [&] { return m_document->GetPermissions(); });
}

int TPDFDocument::encryptionLevel() const
{
    int value = 0;
    if (m_document)
        onEngine([&] {
            const auto algorithm = m_document->GetEncryptAlgorithm();
            value = algorithm == VTQPDFDocumentEncryptAlgoAES128   ? 1
                    : algorithm == VTQPDFDocumentEncryptAlgoAES256 ? 2
                                                                    : 0;
        });
    return value;
}

#define TPDF_PERMISSION(name)                                   \
    bool TPDFDocument::name() const                             \
    {                                                           \
        if (!m_document)                                        \
            return false;                                       \
        return permissionsStatus() == 2 || m_permissionsInfo.name != 0; \
    }
TPDF_PERMISSION(allowsPrinting)
TPDF_PERMISSION(allowsHighQualityPrinting)
TPDF_PERMISSION(allowsCopying)
TPDF_PERMISSION(allowsDocumentChanges)
TPDF_PERMISSION(allowsDocumentAssembly)
TPDF_PERMISSION(allowsCommenting)
TPDF_PERMISSION(allowsFormFieldEntry)
#undef TPDF_PERMISSION

std::optional<QString> TPDFDocument::documentURL() const
{
    if (!m_savedAsPath.isEmpty())
        return m_savedAsPath;
    if (m_isFromData || m_documentPath.isEmpty())
        return std::nullopt;
    return m_documentPath;
}

void TPDFDocument::setDocumentURL(const QString& path)
{
    m_savedAsPath = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

void TPDFDocument::postToMain(const char* name) const
{
    orlo::NotificationCenter::defaultCenter().postToMain(QString::fromLatin1(name), this);
}

// ---------------------------------------------------------------- pages

std::vector<std::shared_ptr<TPDFPage>> TPDFDocument::pages()
{
    std::vector<std::shared_ptr<TPDFPage>> all;
    for (uint64_t i = 0; i < m_pageCount; ++i)
        all.push_back(pageAtIndex(i));
    return all;
}

std::vector<std::shared_ptr<TPDFPage>> TPDFDocument::madePages() const
{
    std::vector<std::shared_ptr<TPDFPage>> made;
    for (const auto& [index, entry] : m_pages)
        if (entry.page && index < m_pageCount)
            made.push_back(entry.page);
    return made;
}

void TPDFDocument::releaseKeptPageContent()
{
    // One engine task for all of it: a tab hidden while the engine reads another file waits once.
    const std::vector<std::shared_ptr<TPDFPage>> made = madePages();
    onEngine([&] {
        for (const auto& page : made)
            page->releaseKeptContent();
        VTQReleaseDocumentDrawings(m_document);
    });
}

size_t TPDFDocument::keptPageDrawingCount() const
{
    size_t count = 0;
    onEngine([&] { count = VTQRecordedDrawingCount(m_document); });
    return count;
}

std::shared_ptr<TPDFPage> TPDFDocument::pageAtIndex(uint64_t index)
{
    if (!m_document || index >= m_pageCount)
        return nullptr;
    MadePage& made = m_pages[index];
    made.asked = ++m_pageAsks;
    if (made.page)
        return made.page;
    made.page = TPDFPage::create(shared_from_this(), index);
    notePageMade(index);
    std::shared_ptr<TPDFPage> page = made.page;
    letGoOfPagesOverLimit();
    return page;
}

void TPDFDocument::notePageLetGo(uint64_t index)
{
    if (m_pagesLetGo.listVersion != m_pageListVersion)
        m_pagesLetGo = {m_pageListVersion, {}};
    m_pagesLetGo.indexes.insert(index);
}

void TPDFDocument::notePageMade(uint64_t index)
{
    if (m_pagesLetGo.listVersion == m_pageListVersion)
        m_pagesLetGo.indexes.erase(index);
}

void TPDFDocument::letGoOfPagesOverLimit()
{
    // A few pages over the limit before a look: each look waits once for the engine queue.
    constexpr size_t kSlack = 8;
    const size_t limit = m_keptPageObjectLimit;
    if (m_pages.size() <= std::max(m_nextPageLetGo, limit + kSlack))
        return;
    std::vector<std::pair<uint64_t, uint64_t>> candidates;  // (last asked, index)
    for (const auto& [index, made] : m_pages)
        if (made.page && made.page->canBeLetGo())
            candidates.emplace_back(made.asked, index);
    const size_t held = m_pages.size() - candidates.size();
    std::sort(candidates.begin(), candidates.end());
    std::vector<std::shared_ptr<TPDFPage>> going;
    for (const auto& [asked, index] : candidates) {
        if (m_pages.size() <= limit)
            break;
        const auto found = m_pages.find(index);
        going.push_back(std::move(found->second.page));
        m_pages.erase(found);
        notePageLetGo(index);
    }
    m_nextPageLetGo = held + limit;
    if (going.empty())
        return;
    // One engine task for them all, waited for: a page still reachable from the main thread
    // (a weak handle of a view) must not be let go of on the engine queue while it is used
    // here. The page objects themselves go here, with nothing left for them to give back.
    onEngine([&] {
        for (const auto& page : going)
            page->letGoOnEngine();
    });
}

namespace {

// Below this many pages the walk of the page tree costs less than a second layout would.
constexpr uint64_t kPagesForProvisionalLayout = 64;
// How long what the read beside the first layout parsed is kept: the first pages are drawn by then.
constexpr int kParsedKeptAfterReadMs = 2000;

}  // namespace

struct TPDFDocument::PageSizesRead {
    // The change count of the pages when the read began: what it reads holds while it stays.
    uint64_t generation = 0;
    std::vector<QSizeF> provisional;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::vector<QSizeF> sizes;
};

std::optional<std::vector<QSizeF>> TPDFDocument::readPageSizes(uint64_t generation, bool wait) const
{
    const std::shared_ptr<PageSizesRead> read = m_pageSizesRead;
    if (!read || read->generation != generation)
        return std::nullopt;
    std::unique_lock lock(read->mutex);
    if (wait)
        read->ended.wait(lock, [&] { return read->done; });
    if (!read->done || read->sizes.size() != m_pageCount)
        return std::nullopt;
    return read->sizes;
}

std::vector<QSizeF> TPDFDocument::pageBoundsSizes() const
{
    // The view, the thumbnails and the organiser each lay their rows out from these: a long
    // document's are read once, not once a layout.
    const uint64_t generation = m_pageSizesGeneration;
    {
        const std::lock_guard lock(m_pageSizesMutex);
        if (m_pageSizes && m_pageSizes->first == generation && m_pageSizes->second.size() == m_pageCount)
            return m_pageSizes->second;
    }
    std::vector<QSizeF> sizes(static_cast<size_t>(m_pageCount), QSizeF());
    if (!m_document)
        return sizes;
    // Read beside the first layout: waited for, not read a second time.
    if (std::optional<std::vector<QSizeF>> read = readPageSizes(generation, true)) {
        sizes = std::move(*read);
    } else {
        onEngine([&] {
            const std::vector<_VTQ_SIZE> read = m_document->GetPageSizes();
            for (size_t i = 0; i < read.size() && i < sizes.size(); ++i)
                sizes[i] = QSizeF(read[i].width, read[i].height);
        });
    }
    const std::lock_guard lock(m_pageSizesMutex);
    // Kept only if nothing changed the pages while they were read.
    if (generation == m_pageSizesGeneration)
        m_pageSizes.emplace(generation, sizes);
    return sizes;
}

void TPDFDocument::preparePageBoundsSizes(uint64_t firstShown)
{
    m_pageSizesRead.reset();
    if (!m_document || m_pageCount < kPagesForProvisionalLayout || m_isFromData || isLocked()
        || m_documentPath.isEmpty()) {
        m_preparedPageSizes = pageBoundsSizes();
        return;
    }
    // Read from the platform copy the view draws from, the file's other reading: the engine's
    // own document stays the engine queue's alone.
    const std::shared_ptr<orlo::PDFDocument> copy = pdfDocument();
    const QSizeF first = pageSizeAtIndex(std::min(firstShown, m_pageCount - 1));
    if (!copy || copy->isLocked() || first.isEmpty()) {
        m_preparedPageSizes = pageBoundsSizes();
        return;
    }
    auto read = std::make_shared<PageSizesRead>();
    read->generation = m_pageSizesGeneration;
    read->provisional.assign(static_cast<size_t>(m_pageCount), first);
    m_preparedPageSizes = read->provisional;
    m_pageSizesRead = read;
    // The worker holds the read and the platform copy, never the document: a document is let go
    // of on the GUI thread.
    std::weak_ptr<TPDFDocument> weak = weak_from_this();
    CTaskQueueManager::pageSizesQueue()->async([read, copy, weak] {
        std::vector<QSizeF> found = copy->filePageSizes();
        {
            const std::lock_guard lock(read->mutex);
            read->sizes = std::move(found);
            read->done = true;
        }
        read->ended.notify_all();
        // What the walk parsed went back to this thread's heap arena, where the process's memory
        // would go on counting it.
        orlo::handBackFreedHeap();
        orlo::MainQueue::async([read, weak] {
            if (const std::shared_ptr<TPDFDocument> document = weak.lock())
                document->pageSizesReadEnded(read);
        });
    });
}

std::vector<QSizeF> TPDFDocument::pageBoundsSizesForLayout() const
{
    if (const std::shared_ptr<PageSizesRead> read = m_pageSizesRead; read && read->generation == m_pageSizesGeneration) {
        const std::lock_guard lock(read->mutex);
        if (!read->done && read->provisional.size() == m_pageCount)
            return read->provisional;
    }
    return pageBoundsSizes();
}

void TPDFDocument::pageSizesReadEnded(const std::shared_ptr<PageSizesRead>& read)
{
    if (m_pageSizesRead != read)
        return;
    // What the read found, or, where it does not hold (the pages changed meanwhile, the file
    // read otherwise), the document's own sizes.
    const std::vector<QSizeF> sizes = pageBoundsSizes();
    m_pageSizesRead.reset();
    if (sizes != read->provisional)
        postToMain(TPDFDocumentPageBoundsSizesDidChangeNotification);
    // The page dictionaries, and the object streams around them, were parsed for their boxes
    // only: the copy lets go of them once the first pages are drawn, not while they are (what
    // those drawings parsed would go with them, to be read again).
    std::weak_ptr<orlo::PDFDocument> copy;
    {
        const std::lock_guard lock(m_pdfDocumentMutex);
        copy = m_pdfDocument;
    }
    QTimer::singleShot(kParsedKeptAfterReadMs, qApp, [copy] {
        std::shared_ptr<orlo::PDFDocument> held = copy.lock();
        if (!held)
            return;
        orlo::GlobalQueue::async([held = std::move(held)]() mutable {
            held->releaseParsedObjects();
            orlo::handBackFreedHeap();
            // Let go of on the main queue, where its document holds it.
            orlo::MainQueue::async([held = std::move(held)] {});
        });
    });
}

std::optional<std::vector<QSizeF>> TPDFDocument::takePreparedPageBoundsSizes()
{
    std::optional<std::vector<QSizeF>> prepared = std::move(m_preparedPageSizes);
    m_preparedPageSizes.reset();
    const std::shared_ptr<PageSizesRead> read = m_pageSizesRead;
    if (read && read->generation == m_pageSizesGeneration) {
        // Taken after the read beside them ended, the layout takes what it read; before, every
        // layout takes them (a tab lays a new document out several times while it opens).
        return pageBoundsSizesForLayout();
    }
    if (prepared && prepared->size() != m_pageCount)
        return std::nullopt;
    return prepared;
}

std::shared_ptr<TPDFPage> TPDFDocument::loadedPageAtIndex(uint64_t index) const
{
    const auto found = m_pages.find(index);
    return found == m_pages.end() ? nullptr : found->second.page;
}

QSizeF TPDFDocument::pageSizeAtIndex(uint64_t index) const
{
    if (!m_document || index >= m_pageCount)
        return {};
    _VTQ_SIZE size;
    onEngine([&] { size = m_document->GetPageSize(static_cast<int>(index)); });
    return {size.width, size.height};
}

QImage TPDFDocument::resizeImage(const QImage& image, const QSizeF& size)
{
    if (image.isNull() || QSizeF(image.size()) == size)
        return image;
    const QSize target = size.toSize();
    if (target.isEmpty())
        return {};
    QImage resized(target, QImage::Format_ARGB32_Premultiplied);
    resized.fill(Qt::transparent);
    QPainter painter(&resized);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(target)), image);
    return resized;
}

uint64_t TPDFDocument::indexForPage(const std::shared_ptr<TPDFPage>& page) const
{
    if (!page)
        return std::numeric_limits<uint64_t>::max();
    for (const auto& [index, entry] : m_pages)
        if (entry.page == page)
            return index;
    return std::numeric_limits<uint64_t>::max();
}

bool TPDFDocument::removePageAtIndex(uint64_t index)
{
    std::set<uint64_t> indexes;
    if (index < m_pageCount)
        indexes.insert(index);
    return removePageAtIndexSet(indexes);
}

void TPDFDocument::shiftPages(uint64_t from, int64_t delta)
{
    ++m_pageListVersion;
    std::map<uint64_t, MadePage> shifted;
    for (auto& [index, made] : m_pages)
        shifted.emplace(index >= from ? static_cast<uint64_t>(static_cast<int64_t>(index) + delta) : index, std::move(made));
    m_pages = std::move(shifted);
}

namespace {

// The engine counts pages in int; an index beyond that is no page of any document it holds.
bool engineIndex(uint64_t index) { return index <= static_cast<uint64_t>(std::numeric_limits<int>::max()); }

_VTQ_SIZE engineSize(const QSizeF& size)
{
    _VTQ_SIZE out;
    out.width = static_cast<float>(size.width());
    out.height = static_cast<float>(size.height());
    return out;
}

}  // namespace

bool TPDFDocument::engineInsertPage(uint64_t index, const QSizeF& size)
{
    if (!m_document || !engineIndex(index))
        return false;
    int done = 0;
    onEngine([&] { done = m_document->InsertPage(static_cast<int>(index), engineSize(size)); });
    return done != 0;
}

bool TPDFDocument::engineRemovePage(uint64_t index)
{
    if (!m_document || !engineIndex(index))
        return false;
    int done = 0;
    onEngine([&] { done = m_document->RemovePage(static_cast<int>(index)); });
    return done != 0;
}

bool TPDFDocument::engineMovePage(uint64_t from, uint64_t to)
{
    if (!m_document || !engineIndex(from) || !engineIndex(to + 1))
        return false;
    // The engine takes the place the page goes before, counted before it is taken out; the kit
    // names the index the page ends up at.
    const int before = static_cast<int>(from < to ? to + 1 : to);
    int done = 0;
    onEngine([&] { done = m_document->MovePage(static_cast<int>(from), before); });
    return done != 0;
}

bool TPDFDocument::engineExchangePage(uint64_t first, uint64_t second)
{
    if (!m_document || !engineIndex(first) || !engineIndex(second))
        return false;
    int done = 0;
    onEngine([&] { done = m_document->ExchangePage(static_cast<int>(first), static_cast<int>(second)); });
    return done != 0;
}

bool TPDFDocument::engineInsertImagePage(uint64_t index, const QSizeF& size, const TPDFPixelBuffer* pixels,
                                         const QString& jpegPath)
{
    if (!m_document || !engineIndex(index))
        return false;
    if (pixels) {
        if (pixels->width <= 0 || pixels->height <= 0 || pixels->bytesPerRow < qsizetype(pixels->width) * 4 ||
            pixels->bytesPerRow > std::numeric_limits<int>::max() ||
            pixels->bytes.size() < pixels->bytesPerRow * qsizetype(pixels->height))
            return false;
        // The engine reads the buffer and never writes it; the copy keeps the caller's const.
        QByteArray bytes = pixels->bytes;
        VTQBitmap bitmap;
        bitmap.width = pixels->width;
        bitmap.height = pixels->height;
        bitmap.stride = static_cast<int>(pixels->bytesPerRow);
        bitmap.format = VTQPDFBitmap_Argb;
        bitmap.buffer = reinterpret_cast<uint8_t*>(bytes.data());
        int done = 0;
        // An opaque picture needs no soft mask.
        bool opaque = true;
        for (int y = 0; opaque && y < bitmap.height; ++y)
            for (int x = 0; opaque && x < bitmap.width; ++x)
                opaque = bitmap.buffer[qsizetype(y) * bitmap.stride + qsizetype(x) * 4 + 3] == 0xFF;
        onEngine([&] {
            FPDF_BITMAP mask = opaque ? nullptr : VTQPDFBitmap_CloneAlphaMask(&bitmap);
            done = m_document->InsertPageWithImage(static_cast<int>(index), engineSize(size), &bitmap, mask,
                                                   VTQImageModeStretch);
            VTQPDFBitmap_Destroy(mask);
        });
        return done != 0;
    }
    if (jpegPath.isEmpty())
        return false;
    const QByteArray path = nimbraKit_UTF8String(jpegPath);
    int done = 0;
    onEngine([&] {
        done = m_document->InsertPageWithImage(static_cast<int>(index), engineSize(size), path.constData(),
                                               VTQImageModeStretch);
    });
    return done != 0;
}

bool TPDFDocument::engineImportPages(TPDFDocument& source, const std::optional<QString>& pages, uint64_t index,
                                     std::vector<VTQNamedDestination>* entered)
{
    if (!m_document || !source.document() || !engineIndex(index))
        return false;
    const QByteArray range = pages ? nimbraKit_UTF8String(*pages) : QByteArray();
    int done = 0;
    onEngine([&] {
        done = m_document->ImportPages(source.document(), pages ? range.constData() : nullptr, static_cast<int>(index),
                                       entered);
    });
    return done != 0;
}

bool TPDFDocument::engineInsertPageCopy(uint64_t sourceIndex, uint64_t index)
{
    if (!m_document || !engineIndex(sourceIndex) || !engineIndex(index))
        return false;
    int done = 0;
    onEngine([&] {
        // A page dictionary of its own: the same one listed twice would make the two pages one,
        // for every later edit and for the page index of both.
        std::unique_ptr<VTQPDFPage> copy(m_document->CopyPage(static_cast<int>(sourceIndex)));
        if (copy)
            done = m_document->AddPage(static_cast<int>(index), copy.get());
    });
    return done != 0;
}

bool TPDFDocument::engineAddPage(TPDFPage& page, uint64_t index)
{
    if (!m_document || !page.page() || !engineIndex(index))
        return false;
    int done = 0;
    // A page already in the tree goes in as a copy; a detached copy goes in itself.
    onEngine([&] { done = m_document->AddPage(static_cast<int>(index), page.page()); });
    return done != 0;
}

bool TPDFDocument::insertImagePage(const QSizeF& engineSize, const QSizeF& mirrorSize, const QImage& image,
                                   uint64_t index, const QByteArray* jpeg)
{
    auto platform = pdfDocument();
    // The platform page is made first: a change it could not follow is not made at all.
    std::shared_ptr<orlo::PDFPage> mirror;
    if (platform) {
        // It shows the picture stretched over the page, as the engine's does.
        mirror = orlo::PDFPage::fromImage(resizeImage(image, mirrorSize));
        if (mirror)
            mirror->setBoundsForBox(QRectF(QPointF(0, 0), mirrorSize), orlo::PDFDisplayBox::MediaBox);
    }
    bool inserted = false;
    if (index <= m_pageCount && (!platform || mirror)) {
        // The engine's bitmaps hold straight alpha, so the pixels are handed over unpremultiplied.
        const auto pixels = !jpeg && image.hasAlphaChannel() ? pixelARGBBytes(image.convertToFormat(QImage::Format_ARGB32))
                                                             : std::nullopt;
        if (jpeg) {
            // The engine reads JPEG data from a file: a private one, gone once the page holds it.
            const QString folder = TPDFKitConfig::cacheFolder() + QStringLiteral("/Image");
            QDir().mkpath(folder);
            QTemporaryFile file(folder + QStringLiteral("/XXXXXX.jpg"));
            if (file.open() && file.write(*jpeg) == jpeg->size() && file.flush())
                inserted = engineInsertImagePage(index, engineSize, nullptr, file.fileName());
        } else if (pixels) {
            inserted = engineInsertImagePage(index, engineSize, &*pixels, QString());
        } else {
            // Without alpha the picture goes in as a JPEG file of the kit's image cache.
            const QString folder = TPDFKitConfig::cacheFolder() + QStringLiteral("/Image");
            QDir().mkpath(folder);
            const QString jpeg = folder + u'/' + randomImageName() + QStringLiteral(".jpg");
            if (image.save(jpeg, "JPEG", 100) && QFileInfo::exists(jpeg))
                inserted = engineInsertImagePage(index, engineSize, nullptr, jpeg);
        }
    }
    if (inserted) {
        if (platform)
            platform->insertPage(mirror, static_cast<int64_t>(index));
        ++m_pageCount;
        shiftPages(index, 1);
        m_pages[index].page = TPDFPage::create(shared_from_this(), index);
        setIsNewModified(true);
    }
    postToMain(TPDFDocumentPageCountChangedNotification);
    return inserted;
}

bool TPDFDocument::insertPage(const QSizeF& size, const QString& imagePath, uint64_t index)
{
    if (imagePath.isEmpty() || !m_document)
        return false;
    const QImage image = resizeImage(QImage(imagePath), size);
    if (image.isNull())
        return false;
    return insertImagePage(size, size, image, index);
}

bool TPDFDocument::insertPage(const QSizeF& size, const QImage& image, uint64_t index)
{
    if (image.isNull() || !m_document)
        return false;
    // A picture without alpha is placed at its own size in points.
    const QSizeF pageSize = image.hasAlphaChannel() ? size : QSizeF(image.size());
    return insertImagePage(pageSize, pageSize, image, index);
}

bool TPDFDocument::insertJPEGPage(const QSizeF& size, const QByteArray& jpeg, uint64_t index)
{
    if (!m_document || size.isEmpty() || !jpeg.startsWith("\xFF\xD8"))
        return false;
    const QImage image = QImage::fromData(jpeg, "JPEG");
    if (image.isNull())
        return false;
    return insertImagePage(size, size, image, index, &jpeg);
}

bool TPDFDocument::importPages(const std::optional<std::set<uint64_t>>& indexes,
                               const std::shared_ptr<TPDFDocument>& source, uint64_t index,
                               ImportedNavigation* brought)
{
    if (!source || !m_document || !source->document())
        return false;
    auto platform = pdfDocument();
    auto sourcePlatform = source->pdfDocument();
    std::optional<QString> pageNumbers;
    std::vector<uint64_t> chosen;
    // An index that is no page of the source refuses the whole import, as the engine would.
    bool valid = true;
    if (indexes) {
        QStringList numbers;
        for (uint64_t i : *indexes) {
            valid = valid && i < source->pageCount();
            chosen.push_back(i);
            numbers << QString::number(i + 1);
        }
        pageNumbers = numbers.join(u',');
        valid = valid && !chosen.empty();
    } else {
        for (uint64_t i = 0; i < source->pageCount(); ++i)
            chosen.push_back(i);
    }
    // The platform pages are had first: an import the platform list could not follow is not
    // made. Copies, so the two documents never share a platform page object.
    std::vector<std::shared_ptr<orlo::PDFPage>> mirrors;
    if (valid && platform) {
        for (uint64_t i : chosen) {
            auto page = sourcePlatform ? sourcePlatform->pageAtIndex(static_cast<int64_t>(i)) : nullptr;
            auto copy = page ? page->copy() : nullptr;
            valid = valid && copy;
            mirrors.push_back(std::move(copy));
        }
    }
    const OutlineKeys outlineBefore = valid && brought ? topOutlineItemKeys() : OutlineKeys();
    std::vector<VTQNamedDestination> entered;
    const bool imported =
        valid && index <= m_pageCount && engineImportPages(*source, pageNumbers, index, brought ? &entered : nullptr);
    if (imported) {
        // The engine added what came along to the outline, past a root read before.
        m_outlineRoot.reset();
        if (brought)
            keepImported(*brought, topOutlineItemsOutside(outlineBefore), std::move(entered));
        int64_t at = static_cast<int64_t>(index);
        for (const auto& mirror : mirrors)
            platform->insertPage(mirror, at++);
        uint64_t count = 0;
        onEngine([&] { count = static_cast<uint64_t>(std::max(0, m_document->GetPageCount())); });
        onEngine([this] { releasePageObjects(); });
        resetPages(count);
        // The copied signature fields are on the pages but in no form of this document yet.
        const uint64_t end = std::min<uint64_t>(count, index + (indexes ? chosen.size() : source->pageCount()));
        for (uint64_t i = index; i < end; ++i)
            if (auto page = pageAtIndex(i))
                registerSignatureFields(*page);
        setIsNewModified(true);
    }
    postToMain(TPDFDocumentPageCountChangedNotification);
    return imported;
}

TPDFDocument::ImportRun::ImportRun(std::shared_ptr<TPDFDocument> destination, std::shared_ptr<TPDFDocument> source)
    : m_destination(std::move(destination)), m_source(std::move(source))
{
    if (m_destination && m_destination->m_document && m_source && m_source->m_document && m_source != m_destination)
        onEngine([this] { m_destination->m_document->BeginImportRun(m_source->m_document); });
}

TPDFDocument::ImportRun::~ImportRun()
{
    if (!m_destination || !m_destination->m_document)
        return;
    std::vector<int> changed;
    onEngine([&] { changed = m_destination->m_document->EndImportRun(); });
    // The links whose page no import of the run brought have left their pages: a made page
    // lists its annotations again.
    for (const int index : changed)
        if (const auto made = m_destination->m_pages.find(static_cast<uint64_t>(index));
            made != m_destination->m_pages.end() && made->second.page)
            made->second.page->reloadAnnotations();
}

void TPDFDocument::registerSignatureFields(TPDFPage& page)
{
    for (const auto& annotation : page.annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
        if (dynamic_cast<const TPDFSignatureWidgetAnnotation*>(annotation.get()))
            if (auto* widget = dynamic_cast<VTQPDFWidget*>(annotation->annotation()))
                onEngine([&] { widget->AddToAcroFormFields(); });
}

bool TPDFDocument::insertPageObject(const std::shared_ptr<TPDFPage>& page, uint64_t index, ImportedNavigation* brought)
{
    if (!page || !m_document)
        return false;
    auto owner = page->document();
    if (owner.get() != this) {
        const uint64_t sourceIndex = owner ? owner->indexForPage(page) : std::numeric_limits<uint64_t>::max();
        if (owner && sourceIndex < owner->pageCount())
            return importPages(std::set<uint64_t>{sourceIndex}, owner, index, brought);
        postToMain(TPDFDocumentPageCountChangedNotification);
        return false;
    }
    auto platform = pdfDocument();
    // Taken before the change, while the platform list still has the page where it was.
    const auto shown = platform ? page->pdfPage() : nullptr;
    const uint64_t sourceIndex = indexForPage(page);
    bool inserted = false;
    if (index <= m_pageCount && (!platform || shown)) {
        if (sourceIndex < m_pageCount)
            inserted = engineInsertPageCopy(sourceIndex, index);
        else if (page->hasEnginePage())
            inserted = engineAddPage(*page, index);  // a copy made by TPDFPage::copy()
    }
    if (inserted) {
        if (platform && shown)
            platform->insertPage(shown->copy(), static_cast<int64_t>(index));
        ++m_pageCount;
        shiftPages(index, 1);
        m_pages[index].page = TPDFPage::create(shared_from_this(), index);
        setIsNewModified(true);
    }
    postToMain(TPDFDocumentPageCountChangedNotification);
    return inserted;
}

bool TPDFDocument::insertPage(const QSizeF& size, uint64_t index)
{
    if (!m_document)
        return false;
    // The platform list must hold the file's pages before it follows a change.
    auto platform = pdfDocument();
    // Made first: a page the platform cannot show (an absurd size) goes into neither list.
    const auto mirror = platform ? orlo::PDFPage::blankPage(size) : nullptr;
    const bool inserted = index <= m_pageCount && (!platform || mirror) && engineInsertPage(index, size);
    if (inserted) {
        if (platform)
            platform->insertPage(mirror, static_cast<int64_t>(index));
        ++m_pageCount;
        shiftPages(index, 1);
        m_pages[index].page = TPDFPage::create(shared_from_this(), index);
        setIsNewModified(true);
    }
    postToMain(TPDFDocumentPageCountChangedNotification);
    return inserted;
}

bool TPDFDocument::removePageAtIndexSet(const std::set<uint64_t>& indexes)
{
    ++m_pageListVersion;
    if (!m_document)
        return false;
    auto platform = pdfDocument();
    bool removed = false;
    // Highest first, so the lower indexes still to go keep their places.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        const uint64_t index = *it;
        if (index >= m_pageCount)
            continue;
        // A page object someone may still hold keeps its platform page, so that putting it back
        // with insertPageObject brings both back.
        if (const auto made = m_pages.find(index); made != m_pages.end() && platform)
            made->second.page->pdfPage();
        if (!engineRemovePage(index))
            continue;
        if (platform)
            platform->removePageAtIndex(static_cast<int64_t>(index));
        m_pages.erase(index);
        shiftPages(index + 1, -1);
        --m_pageCount;
        removed = true;
    }
    if (removed) {
        // The engine dropped the bookmarks of the removed pages: read them again when asked.
        m_bookmarks.reset();
        m_pagesRemoved = true;
        setIsNewModified(true);
    }
    postToMain(TPDFDocumentPageCountChangedNotification);
    return removed;
}

bool TPDFDocument::redirectDestinations(uint64_t from, uint64_t to)
{
    if (!m_document || from >= m_pageCount || to >= m_pageCount || !engineIndex(from) || !engineIndex(to))
        return false;
    int done = 0;
    onEngine([&] { done = m_document->RedirectPageDestinations(static_cast<int>(from), static_cast<int>(to)); });
    if (done && from != to)
        setIsNewModified(true);
    return done != 0;
}

bool TPDFDocument::movePageAtIndex(uint64_t from, uint64_t to)
{
    ++m_pageListVersion;
    if (!m_document || from >= m_pageCount || to >= m_pageCount)
        return false;
    if (from == to)
        return true;
    auto platform = pdfDocument();
    if (!engineMovePage(from, to))
        return false;
    if (platform)
        platform->movePage(static_cast<int64_t>(from), static_cast<int64_t>(to));
    std::optional<MadePage> moving;
    if (auto it = m_pages.find(from); it != m_pages.end()) {
        moving = std::move(it->second);
        m_pages.erase(it);
    }
    shiftPages(from + 1, -1);
    shiftPages(to, 1);
    if (moving)
        m_pages[to] = std::move(*moving);
    setIsNewModified(true);
    return true;
}

bool TPDFDocument::exchangePageAtIndex(uint64_t first, uint64_t second)
{
    ++m_pageListVersion;
    if (!m_document || first >= m_pageCount || second >= m_pageCount)
        return false;
    if (first == second)
        return true;
    auto platform = pdfDocument();
    if (!engineExchangePage(first, second))
        return false;
    if (platform)
        platform->exchangePageAtIndex(static_cast<int64_t>(first), static_cast<int64_t>(second));
    std::optional<MadePage> a, b;
    if (auto it = m_pages.find(first); it != m_pages.end()) {
        a = std::move(it->second);
        m_pages.erase(it);
    }
    if (auto it = m_pages.find(second); it != m_pages.end()) {
        b = std::move(it->second);
        m_pages.erase(it);
    }
    if (a)
        m_pages[second] = std::move(*a);
    if (b)
        m_pages[first] = std::move(*b);
    setIsNewModified(true);
    return true;
}

bool TPDFDocument::isImageDocument() const
{
    bool images = false;
    if (m_document)
        onEngine([&] { images = m_document->IsImageDoc(); });
    return images;
}

std::vector<std::optional<uint64_t>> TPDFDocument::firstPagesWithAnnotationSubtypes(const QStringList& subtypes) const
{
    std::vector<std::optional<uint64_t>> result(size_t(subtypes.size()));
    if (!m_document || subtypes.isEmpty())
        return result;
    std::vector<std::string> names;
    for (const QString& subtype : subtypes)
        names.push_back(subtype.toStdString());
    // A few milliseconds of pages an engine task: on a manual of thousands of pages, each with
    // its links, reading every annotation takes long (the first read of a page's annotations may
    // parse a whole object stream), and the first page and the window's own engine calls are
    // served between the tasks. A count of pages would not bound the wait: what a page costs
    // depends on how the file is written.
    constexpr auto kSlice = std::chrono::milliseconds(4);
    const int count = int(std::min<uint64_t>(pageCount(), uint64_t(std::numeric_limits<int>::max())));
    size_t missing = names.size();
    for (int from = 0; from < count && missing > 0;) {
        const int sliceStart = from;
        onEngine([&] {
            // The annotations are read to be looked at: a manual's tens of thousands of links
            // would otherwise stay parsed for the document's life.
            const VTQTransientObjects transient(*m_document);
            const auto sliceEnd = std::chrono::steady_clock::now() + kSlice;
            do {
                const std::vector<int> first = VTQFirstPagesWithAnnotSubtypes(*m_document, names, from, from + 1);
                for (size_t i = 0; i < first.size() && i < result.size(); ++i)
                    if (first[i] >= 0 && !result[i]) {
                        result[i] = uint64_t(first[i]);
                        --missing;
                    }
                ++from;
            } while (from < count && missing > 0 && std::chrono::steady_clock::now() < sliceEnd);
        });
        if (from == sliceStart)
            break;
    }
    return result;
}

void TPDFDocument::refreshPageData()
{
    if (!m_document)
        return;
    // Pages are made anew on their next use; the old objects let go of their engine pages now.
    onEngine([this] { releasePageObjects(); });
    m_pages.clear();
    setIsNewModified(true);
}

// ---------------------------------------------------------------- attributes

std::optional<QString> TPDFDocument::documentAttributesValueForKey(const char* key) const
{
    if (!m_document || !key)
        return std::nullopt;
    unsigned long size = 0;
    onEngine([&] { size = m_document->GetInfo(key, nullptr, 0); });
    // A file's text is hostile: an odd or absurd size is no text.
    constexpr unsigned long kLimit = 64ul << 20;
    if (size == 0 || size > kLimit)
        return std::nullopt;
    std::vector<char16_t> buffer((size + 1) / 2, u'\0');
    unsigned long filled = 0;
    onEngine([&] { filled = m_document->GetInfo(key, buffer.data(), size); });
    if (filled != size || size < 2)
        return QString();
    return QString::fromUtf16(buffer.data(), static_cast<qsizetype>(size / 2 - 1));
}

QString TPDFDocument::language() const
{
    if (!m_document)
        return QString();
    std::string tag;
    onEngine([&] { tag = m_document->GetLanguage(); });
    // A language tag is letters, digits and hyphens, a few dozen at the most.
    if (tag.empty() || tag.size() > 64)
        return QString();
    for (const char c : tag)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return QString();
    return QString::fromLatin1(tag.data(), qsizetype(tag.size()));
}

std::optional<QMap<QString, QString>> TPDFDocument::documentAttributes() const
{
    if (!m_document)
        return std::nullopt;
    QMap<QString, QString> attributes;
    for (const char* key : {TPDFDocumentTitleAttribute, TPDFDocumentAuthorAttribute, TPDFDocumentSubjectAttribute,
                            TPDFDocumentCreatorAttribute, TPDFDocumentProducerAttribute,
                            TPDFDocumentCreationDateAttribute, TPDFDocumentModificationDateAttribute,
                            TPDFDocumentKeywordsAttribute}) {
        if (auto value = documentAttributesValueForKey(key))
            attributes.insert(QString::fromLatin1(key), *value);
    }
    return attributes;
}

void TPDFDocument::setDocumentAttributes(const QMap<QString, QString>& attributes)
{
    if (!m_document)
        return;
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        const QByteArray key = nimbraKit_UTF8String(it.key());
        const QString& value = it.value();
        onEngine([&] {
            m_document->SetInfo(key.constData(), reinterpret_cast<const unsigned short*>(value.utf16()),
                                static_cast<int>(value.size()));
        });
    }
    setIsNewModified(true);
}

QString TPDFDocument::pdfDateString(const QDateTime& localTime, int offsetSeconds)
{
    const QString stamp = QLocale::c().toString(localTime, QStringLiteral("yyyyMMddHHmmss"));
    const int hours = offsetSeconds / 3600;
    const int minutes = std::abs((offsetSeconds % 3600) / 60);
    return QStringLiteral("D:") + stamp + QString::asprintf("%+03d'%02d'", hours, minutes);
}

void TPDFDocument::createModificationDate()
{
    stampModificationDate();
    m_isNewModified = false;
}

void TPDFDocument::stampModificationDate()
{
    if (!m_document)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc();
    const std::string pdfDate = pdfDateString(now, offset).toStdString();
    const std::string xmpDate = now.toOffsetFromUtc(offset).toString(Qt::ISODate).toStdString();
    onEngine([&] { m_document->SetModificationDate(pdfDate, xmpDate); });
}

void TPDFDocument::saveSucceeded()
{
    m_isNewModified = false;
}

void TPDFDocument::savedTo(const QString& path, bool fileBytes)
{
    m_savedElsewhere = m_savedElsewhere || !fileBytes;
    const QString resolved = QFileInfo(path).canonicalFilePath();
    m_savedFilePath = resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
    saveSucceeded();
}

bool TPDFDocument::fileHoldsDocument() const
{
    return !m_savedElsewhere && canWriteUpdate();
}

// ---------------------------------------------------------------- caches and utilities

QString TPDFDocument::cachePath() const
{
    // The file name keeps the folder recognisable; the per-object suffix keeps it this
    // document's alone, so two files of the same name never clear each other's caches.
    QString name = fileNameWithoutExtension(m_documentPath);
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    return TPDFKitConfig::cacheFolder() + QStringLiteral("/PDF/") + name + u'-' + m_cacheName;
}

QString TPDFDocument::pageImageCachePath() const
{
    const QString path = cachePath() + QStringLiteral("/Page");
    QDir().mkpath(path);
    return path;
}

QString TPDFDocument::annotationImageCachePath() const
{
    const QString path = cachePath() + QStringLiteral("/Annotation");
    QDir().mkpath(path);
    return path;
}

void TPDFDocument::clearCachePath() const
{
    QDir folder(cachePath());
    if (folder.exists())
        folder.removeRecursively();
}

void TPDFDocument::clearPageCachePath() const
{
    QDir folder(cachePath() + QStringLiteral("/Page"));
    if (folder.exists())
        folder.removeRecursively();
}

bool TPDFDocument::canOpenFile(const QString& path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        qWarning().noquote() << QStringLiteral("Cannot open file at path: %1").arg(path);
        return false;
    }
    close(fd);
    return true;
}

QString TPDFDocument::randomString()
{
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QChar(u'A' + QRandomGenerator::global()->bounded(26));
    return text;
}

std::shared_ptr<orlo::DispatchQueue> TPDFDocument::searchQueue() { return TPDFKitConfig::sharedInstance().searchQueue(); }

std::optional<QByteArray> TPDFDocument::dataRepresentation() const
{
    if (!m_document)
        return std::nullopt;
    const QString path = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".pdf"));
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray encoded = nimbraKit_UTF8String(path);
    bool saved = false;
    onEngine([&] { saved = m_document->SaveAsCopy(encoded.constData(), VTQPDFDocumentSaveFull, 0); });
    std::optional<QByteArray> data;
    QFile file(path);
    if (saved && file.open(QIODevice::ReadOnly))
        data = file.readAll();
    file.close();
    QFile::remove(path);
    return data;
}

std::optional<QString> TPDFDocument::string()
{
    if (pageCount() == 0)
        return std::nullopt;
    // Page by page, each in its own engine task, keeping no text page of a page not yet loaded.
    QStringList texts;
    for (uint64_t i = 0; i < pageCount(); ++i)
        texts << TPDFDocumentTextReader::readPage(*this, i, loadedPageAtIndex(i)).text;
    return texts.join(u'\n');
}

std::shared_ptr<TPDFPrintOperation> TPDFDocument::printOperationForPrintInfo(int64_t scalingMode, bool autoRotate)
{
    if (!m_document)
        return nullptr;
    const QString path = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".pdf"));
    if (path.isEmpty())
        return nullptr;
    const QByteArray encoded = nimbraKit_UTF8String(path);
    bool saved = false;
    onEngine([&] { saved = m_document->SaveAsCopy(encoded.constData(), VTQPDFDocumentSaveFull, 0); });
    if (!saved) {
        QFile::remove(path);
        return nullptr;
    }
    return std::make_shared<TPDFPrintOperation>(path, m_password, scalingMode, autoRotate);
}

// ---------------------------------------------------------------- saving

bool TPDFDocument::isDocumentFile(const QString& path) const
{
    if (m_isFromData || m_documentPath.isEmpty())
        return false;
    const QString own = QFileInfo(m_documentPath).canonicalFilePath();
    const QString other = QFileInfo(path).canonicalFilePath();
    return !own.isEmpty() && own == other;
}

bool TPDFDocument::canSaveInPlace(bool isSaveFontSubset) const
{
    // An update only makes sense on top of the very bytes that were loaded: once the file was
    // replaced (by one of our complete saves, or by anyone else), its offsets are stale.
    if (isSaveFontSubset || m_originalFileSize <= 0 || !m_loadedFile.valid)
        return false;
    if (access(QFile::encodeName(m_documentPath).constData(), W_OK) != 0)
        return false;
    struct stat info {};
    if (!statFile(m_documentPath, info) || static_cast<uint64_t>(info.st_dev) != m_loadedFile.device ||
        static_cast<uint64_t>(info.st_ino) != m_loadedFile.inode || info.st_size < m_originalFileSize)
        return false;
    return canWriteUpdate();
}

bool TPDFDocument::replaceByCopy(const QString& target, const std::function<bool(FPDF_FILEWRITE*)>& write)
{
    // Through a link, the file it names is the one replaced; the link stays.
    const QString resolved = QFileInfo(target).canonicalFilePath();
    const QFileInfo targetInfo(resolved.isEmpty() ? target : resolved);
    const QByteArray encodedTarget = QFile::encodeName(targetInfo.absoluteFilePath());

    struct stat existing {};
    const bool exists = stat(encodedTarget.constData(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || access(encodedTarget.constData(), W_OK) != 0))
        return false;

    // The engine's replace clears what a killed save left, writes into a temporary beside the
    // target that it holds locked until the rename (so another save's clean-up leaves it be),
    // and gives it the target's mode.
    if (!VTQReplaceFile(encodedTarget.toStdString(), write))
        return false;
    const int directory = open(QFile::encodeName(targetInfo.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return true;
}

bool TPDFDocument::replaceByCopyOnEngine(const QString& target, const std::function<bool(FPDF_FILEWRITE*)>& write)
{
    return replaceByCopy(target, [&](FPDF_FILEWRITE* sink) {
        bool written = false;
        onEngine([&] { written = write(sink); });
        return written;
    });
}

bool TPDFDocument::canWriteUpdate() const
{
    bool possible = false;
    onEngine([&] { possible = m_document->CanSaveIncrementally(); });
    return possible;
}

TPDFDocument::SaveWay TPDFDocument::saveWayForURL(const QString& path, bool isSaveFontSubset) const
{
    if (!m_document)
        return SaveWay::Rewrite;
    // A signed document keeps its signed bytes wherever an update can be made on them: font
    // subsets then go into the update too, and another target gets a copy of the bytes first.
    const bool isSigned = signedSignatureCount() > 0;
    // What was removed is gone from the file only when it is written whole; a signed document
    // keeps its signed bytes, removed pages and all, unless the user agreed to a rewrite.
    if (isDocumentFile(path))
        return canSaveInPlace(isSigned ? false : isSaveFontSubset) && (isSigned || !m_pagesRemoved) ? SaveWay::Update
                                                                                                    : SaveWay::Rewrite;
    return isSigned && canWriteUpdate() ? SaveWay::CopyWithUpdate : SaveWay::Rewrite;
}

int64_t TPDFDocument::signaturesInvalidatedByRewrite() const
{
    return m_signaturesMayBreak ? 0 : signedSignatureCount();
}

int64_t TPDFDocument::signaturesInvalidatedBySave(const QString& path, bool isSaveFontSubset) const
{
    return saveWayForURL(path, isSaveFontSubset) == SaveWay::Rewrite ? signaturesInvalidatedByRewrite() : 0;
}

QString TPDFDocument::savedFilePath() const
{
    return m_savedFilePath.isEmpty() ? documentURL().value_or(m_documentPath) : m_savedFilePath;
}

bool TPDFDocument::writeUpdatedCopy(const QString& path, int subset)
{
    return replaceByCopyOnEngine(path, [&](FPDF_FILEWRITE* sink) { return m_document->SaveUpdatedCopy(sink, subset); });
}

bool TPDFDocument::writeToURL(const QString& path, bool isSaveFontSubset)
{
    if (path.isEmpty() || !m_document)
        return false;
    if (!isNewModified() && !isOldModified() && fileHoldsDocument())
        return writeFileBytes(path);
    const int subset = isSaveFontSubset ? 1 : 0;
    const SaveWay way = saveWayForURL(path, isSaveFontSubset);
    if (way == SaveWay::Rewrite && !mayRewrite())
        return false;
    // Every save says when it was made; a failed one leaves the change unsaved. An unchanged
    // signed document is written as it is, so that its copy is its bytes and nothing more.
    if (signedSignatureCount() == 0 || isNewModified() || isOldModified())
        stampModificationDate();
    bool ok = false;
    switch (way) {
    case SaveWay::Update: {
        const QByteArray target = nimbraKit_UTF8String(QFileInfo(m_documentPath).canonicalFilePath());
        onEngine([&] { ok = m_document->SaveAsCopy(target.constData(), VTQPDFDocumentSaveIncremental, subset); });
        break;
    }
    case SaveWay::CopyWithUpdate:
        ok = writeUpdatedCopy(path, subset);
        break;
    case SaveWay::Rewrite:
        ok = rewriteOver(path, [&](FPDF_FILEWRITE* sink) { return m_document->SaveAsCopy(sink, VTQPDFDocumentSaveFull, subset); });
        break;
    }
    if (ok && way == SaveWay::Rewrite && isDocumentFile(path))
        m_pagesRemoved = false;
    if (ok)
        savedTo(path, way == SaveWay::Update);
    return ok;
}

bool TPDFDocument::writeFileBytes(const QString& path)
{
    const bool ok = isDocumentFile(path)
                    || replaceByCopyOnEngine(path, [&](FPDF_FILEWRITE* sink) { return m_document->SaveSourceCopy(sink); });
    if (ok)
        savedTo(path, true);
    return ok;
}

bool TPDFDocument::writeUnchangedToURL(const QString& path, bool isSaveFontSubset)
{
    if (path.isEmpty() || !m_document)
        return false;
    return fileHoldsDocument() ? writeFileBytes(path) : writeToURL(path, isSaveFontSubset);
}

bool TPDFDocument::writeCopyToURL(const QString& path, bool isSaveFontSubset)
{
    if (path.isEmpty() || !m_document)
        return false;
    // Never over the file the engine reads, also not the private file of a document from data.
    const QString own = QFileInfo(m_documentPath).canonicalFilePath();
    if (!own.isEmpty() && own == QFileInfo(path).canonicalFilePath())
        return false;
    const int subset = isSaveFontSubset ? 1 : 0;
    if (signedSignatureCount() > 0 && canWriteUpdate())
        return writeUpdatedCopy(path, subset);
    return writeCompleteCopy(path, subset);
}

bool TPDFDocument::rewriteOver(const QString& path, const std::function<bool(FPDF_FILEWRITE*)>& write)
{
    dropSignaturesForRewrite(*this);
    return replaceByCopyOnEngine(path, write);
}

bool TPDFDocument::writeCompleteCopy(const QString& path, int subset)
{
    return writeCopyFrom(path, [&](VTQPDFDocument& source, FPDF_FILEWRITE* sink) {
        return source.SaveAsCopy(sink, VTQPDFDocumentSaveFull, subset);
    });
}

bool TPDFDocument::writeCopyFrom(const QString& path, const std::function<bool(VTQPDFDocument&, FPDF_FILEWRITE*)>& write)
{
    if (signedSignatureCount() == 0)
        return replaceByCopyOnEngine(path, [&](FPDF_FILEWRITE* sink) { return write(*m_document, sink); });
    const QString copyPath = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".pdf"));
    VTQPDFDocument* copy = copyPath.isEmpty() ? nullptr : workingCopy(copyPath, false, 0);
    const bool ok = copy && replaceByCopyOnEngine(path, [&](FPDF_FILEWRITE* sink) { return write(*copy, sink); });
    // The copy reads from its file until it is gone.
    onEngine([&] { delete copy; });
    if (!copyPath.isEmpty())
        QFile::remove(copyPath);
    return ok;
}

VTQPDFDocument* TPDFDocument::workingCopy(const QString& copyPath, bool withoutSecurity, int subset)
{
    const QByteArray copy = nimbraKit_UTF8String(copyPath);
    const QByteArray secret = m_password ? nimbraKit_UTF8String(*m_password) : QByteArray();
    // The widgets the copy draws empty are known here, before the copy's complete file leaves
    // their values out.
    const bool isSigned = signedSignatureCount() > 0;
    VTQPDFDocument* working = nullptr;
    onEngine([&] {
        const std::vector<int> signedWidgets = isSigned ? VTQPDFSignature::SignedWidgets(m_document) : std::vector<int>{};
        if (!m_document->SaveAsCopy(copy.constData(), withoutSecurity ? VTQPDFDocumentSaveWithoutSecurity : VTQPDFDocumentSaveFull,
                                    subset))
            return;
        working = new VTQPDFDocument;
        int code = working->LoadDocument(copy.constData(), m_password ? secret.constData() : nullptr);
        if (code == TPDFDocumentErrorPassword && m_document->GetCrypt().HasPassword()) {
            // The copy carries the passwords set for this save, not the one that opened us.
            delete working;
            working = new VTQPDFDocument;
            const std::string& pending = m_document->GetCrypt().userPassword;
            code = working->LoadDocument(copy.constData(), pending.c_str());
        }
        if (code != 0 || !VTQPDFSignature::DrawUnsigned(working, signedWidgets)) {
            delete working;
            working = nullptr;
        }
    });
    return working;
}

namespace {

_VTQPDFDocumentEncryptAlgo algorithmForLevel(qlonglong level)
{
    switch (level) {
    case 1: return VTQPDFDocumentEncryptAlgoAES128;
    case 2: return VTQPDFDocumentEncryptAlgoAES256;
    default: return VTQPDFDocumentEncryptAlgoRC4;
    }
}

void applyPasswordOptions(VTQPDFDocument* document, const QVariantMap& options)
{
    const auto owner = options.find(QString::fromLatin1(TPDFDocumentOwnerPasswordOption));
    if (owner != options.end())
        document->SetOwnerPassword(nimbraKit_UTF8String(owner->toString()).constData());
    const auto user = options.find(QString::fromLatin1(TPDFDocumentUserPasswordOption));
    if (user != options.end())
        document->SetUserPassword(nimbraKit_UTF8String(user->toString()).constData());
    const auto level = options.find(QString::fromLatin1(TPDFDocumentEncryptionLevelOption));
    if (level != options.end())
        document->SetEncryptAlgorithm(algorithmForLevel(level->toLongLong()));
}

}  // namespace

bool TPDFDocument::writeToURL(const QString& path, const QVariantMap& options, bool isSaveFontSubset)
{
    if (path.isEmpty() || !m_document)
        return false;
    PermissionsInfo permissions = m_permissionsInfo;
    const std::pair<const char*, int32_t PermissionsInfo::*> keys[] = {
        {TPDFDocumentAllowsPrintingOption, &PermissionsInfo::allowsPrinting},
        {TPDFDocumentAllowsHighQualityPrintingOption, &PermissionsInfo::allowsHighQualityPrinting},
        {TPDFDocumentAllowsCopyingOption, &PermissionsInfo::allowsCopying},
        {TPDFDocumentAllowsDocumentChangesOption, &PermissionsInfo::allowsDocumentChanges},
        {TPDFDocumentAllowsDocumentAssemblyOption, &PermissionsInfo::allowsDocumentAssembly},
        {TPDFDocumentAllowsCommentingOption, &PermissionsInfo::allowsCommenting},
        {TPDFDocumentAllowsFormFieldEntryOption, &PermissionsInfo::allowsFormFieldEntry},
    };
    for (const auto& [key, field] : keys) {
        const auto it = options.find(QString::fromLatin1(key));
        if (it != options.end())
            permissions.*field = it->toBool() ? 1 : 0;
    }
    _VTQPDFDocumentPermissionsInfo engineInfo;
    engineInfo.allowsPrinting = permissions.allowsPrinting;
    engineInfo.allowsHighQualityPrinting = permissions.allowsHighQualityPrinting;
    engineInfo.allowsCopying = permissions.allowsCopying;
    engineInfo.allowsDocumentChanges = permissions.allowsDocumentChanges;
    engineInfo.allowsDocumentAssembly = permissions.allowsDocumentAssembly;
    engineInfo.allowsCommenting = permissions.allowsCommenting;
    engineInfo.allowsFormFieldEntry = permissions.allowsFormFieldEntry;

    // New passwords or permissions mean a complete file.
    if (!mayRewrite())
        return false;
    const int subset = isSaveFontSubset ? 1 : 0;
    stampModificationDate();
    const bool ok = rewriteOver(path, [&](FPDF_FILEWRITE* sink) {
        applyPasswordOptions(m_document, options);
        m_document->SetPermissionsInfo(engineInfo);
        return m_document->SaveAsCopy(sink, VTQPDFDocumentSaveFull, subset);
    });
    // The settings stay with the engine document for later saves, as the options asked.
    if (ok) {
        m_permissionsInfo = permissions;
        // Copies made from the document from now on (the page view's, a protected or compressed
        // copy) are encrypted with it and open only with it.
        const QString user = options.value(QString::fromLatin1(TPDFDocumentUserPasswordOption)).toString();
        if (!user.isEmpty())
            m_password = user;
        savedTo(path);
    }
    return ok;
}

void TPDFDocument::setPasswordOptions(const QVariantMap& options)
{
    if (!m_document)
        return;
    onEngine([&] { applyPasswordOptions(m_document, options); });
    setIsNewModified(true);
}

bool TPDFDocument::writeDecryptToURL(const QString& path, bool isSaveFontSubset)
{
    if (path.isEmpty() || !m_document || !mayRewrite())
        return false;
    const int subset = isSaveFontSubset ? 1 : 0;
    stampModificationDate();
    const bool ok = rewriteOver(
        path, [&](FPDF_FILEWRITE* sink) { return m_document->SaveAsCopy(sink, VTQPDFDocumentSaveWithoutSecurity, subset); });
    if (ok)
        savedTo(path);
    return ok;
}

bool TPDFDocument::writeFlattenToURL(const QString& path, bool isSaveFontSubset)
{
    return writeDerivedCopy(path, isSaveFontSubset, true);
}

bool TPDFDocument::writeContentToURL(const QString& path, bool isSaveFontSubset)
{
    return writeDerivedCopy(path, isSaveFontSubset, false);
}

bool TPDFDocument::writeDerivedCopy(const QString& path, bool isSaveFontSubset, bool flatten)
{
    if (path.isEmpty() || !m_document || !mayRewrite())
        return false;
    // The work is done on a second engine document over a private copy, so the document in
    // memory keeps its annotations.
    const QString copyPath = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".pdf"));
    if (copyPath.isEmpty())
        return false;
    stampModificationDate();
    const int subset = isSaveFontSubset ? 1 : 0;
    VTQPDFDocument* derived = workingCopy(copyPath, false, 0);
    onEngine([&] {
        if (!derived)
            return;
        const int count = derived->GetPageCount();
        for (int i = 0; i < count; ++i) {
            VTQPDFPage page(derived, i);
            if (flatten) {
                page.Flatten(0);
                continue;
            }
            for (int a = page.GetAnnotCount() - 1; a >= 0; --a) {
                VTQPDFAnnotation annotation(&page, a);
                annotation.RemoveFromPage();
            }
        }
    });
    const bool ok = derived && writeWorkingCopy(derived, path, subset);
    QFile::remove(copyPath);
    if (ok)
        saveSucceeded();
    return ok;
}

bool TPDFDocument::writeWorkingCopy(VTQPDFDocument* copy, const QString& path, int subset)
{
    const bool ok = replaceByCopyOnEngine(
        path, [&](FPDF_FILEWRITE* sink) { return copy->SaveAsCopy(sink, VTQPDFDocumentSaveFull, subset); });
    onEngine([&] { delete copy; });
    return ok;
}

bool TPDFDocument::isOldModified() const
{
    if (!m_document)
        return false;
    bool dirty = false;
    onEngine([&] { dirty = m_document->GetDocument() && m_document->isDirty(); });
    return dirty;
}
