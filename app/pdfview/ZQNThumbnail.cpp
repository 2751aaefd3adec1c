#include "pdfview/ZQNThumbnail.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/FreedHeap.h"
#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <mutex>

namespace {

// Pictures by key (a file path, or a path followed by "@" and a size), least recently used first.
class DecodedImages {
public:
    explicit DecodedImages(qint64 budget)
        : m_budget(budget)
    {
    }
    QImage find(const QString& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_entries.find(path);
        if (it == m_entries.end())
            return {};
        m_order.splice(m_order.end(), m_order, it->order);
        return it->image;
    }
    void keep(const QString& path, const QImage& image)
    {
        if (path.isEmpty() || image.isNull())
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        dropLocked(path);
        m_order.push_back(path);
        m_entries.insert(path, Entry{image, image.sizeInBytes(), std::prev(m_order.end())});
        m_bytes += image.sizeInBytes();
        while (m_bytes > m_budget && m_order.size() > 1)
            dropLocked(m_order.front());
    }
    void forget(const QString& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropLocked(path);
    }
    // Only while the key still holds this very picture: one kept since stays.
    void forgetIfKept(const QString& path, const QImage& image)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (const auto it = m_entries.find(path); it != m_entries.end() && it->image.cacheKey() == image.cacheKey())
            dropLocked(path);
    }
    // The one of most pixels among the keys that start so; null when there is none.
    QImage largestStartingWith(const QString& prefix)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QImage largest;
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            if (it.key().startsWith(prefix) &&
                qint64(it->image.width()) * it->image.height() > qint64(largest.width()) * largest.height())
                largest = it->image;
        return largest;
    }
    // Every key that starts so; every key for an empty prefix.
    void forgetStartingWith(const QString& prefix)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_order.begin(); it != m_order.end();) {
            const QString path = *it++;
            if (path.startsWith(prefix))
                dropLocked(path);
        }
    }
    void setBudget(qint64 bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_budget = bytes;
        while (m_bytes > m_budget && !m_order.empty())
            dropLocked(m_order.front());
    }
    qint64 bytes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bytes;
    }

private:
    struct Entry {
        QImage image;
        qint64 bytes = 0;
        std::list<QString>::iterator order;
    };
    void dropLocked(const QString& path)
    {
        const auto it = m_entries.find(path);
        if (it == m_entries.end())
            return;
        m_bytes -= it->bytes;
        m_order.erase(it->order);
        m_entries.erase(it);
    }
    std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
    std::list<QString> m_order;
    qint64 m_bytes = 0;
    qint64 m_budget = 0;
};

DecodedImages& decoded()
{
    static DecodedImages images(ZQNThumbnailManager::kMemoryBudget);
    return images;
}

// The pictures as the cells show them: about 120 of the organiser's middle cell size, 200 of the
// side pane's, several screens of either. Paging through a long document fills it with the side
// pane's cells of pages long passed, which are read back from their files if shown again. A
// path's previews go whenever another picture of the page is kept.
DecodedImages& previews()
{
    static DecodedImages images(16ll * 1024 * 1024);
    return images;
}

QString previewKey(const QString& path, const QSize& size)
{
    return path + u'@' + QString::number(size.width()) + u'x' + QString::number(size.height());
}

QString previewPrefix(const QString& path)
{
    return path + u'@';
}

bool wantsPreview(const QSize& size)
{
    return size.isValid() && !size.isEmpty();
}

// Never larger than the picture: a card wider than the drawing scales it as it shows it.
QImage makePreview(const QImage& image, const QSize& size)
{
    if (image.width() <= size.width() && image.height() <= size.height())
        return image.convertToFormat(QImage::Format_RGB32);
    return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

// Whole pictures were let go for their previews since the heap was last handed back.
std::atomic<bool> s_letGo{false};

// Keeps what the asker needs of the page's picture and gives its answer: with a preview wanted,
// only the preview (the picture stays in its file); otherwise the picture itself.
QImage keepPicture(const QString& path, const QImage& image, const QSize& previewSize)
{
    if (path.isEmpty() || image.isNull())
        return image;
    if (!wantsPreview(previewSize)) {
        decoded().keep(path, image);
        return image;
    }
    QImage preview = makePreview(image, previewSize);
    previews().keep(previewKey(path, previewSize), preview);
    s_letGo = true;
    return preview;
}

std::atomic<int> s_pending{0};
std::atomic<int> s_priority{0};
std::atomic<int> s_quietRound{0};
// How long the workers stay idle before what they let go is handed back.
constexpr int kQuietMs = 500;

// The allocator keeps the whole pictures let go for their previews for itself, spread over the
// workers' arenas, where the process's memory still counts them: once the workers have been idle
// for a while, that goes back to the system. Off the GUI thread (the trim walks the arenas).
void handBackOnceQuiet()
{
    const int round = ++s_quietRound;
    orlo::MainQueue::async([round] {
        QTimer::singleShot(kQuietMs, qApp, [round] {
            if (round != s_quietRound)
                return;
            if (s_pending > 0) {
                // Busy again: handed back once that work is done.
                s_letGo = true;
                return;
            }
            QThreadPool::globalInstance()->start([] { orlo::handBackFreedHeap(); });
        });
    });
}

// Drawing and decoding share a few workers; the newest request runs first, so that the cells on
// screen now fill in before the ones scrolled past.
QThreadPool* workers()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 2, 4));
        // Nothing is drawn or written any more once the application goes.
        qAddPostRoutine([] {
            workers()->clear();
            workers()->waitForDone();
        });
        return made;
    }();
    return pool;
}

void runOnWorker(std::function<void()> task)
{
    ++s_pending;
    workers()->start(
        [task = std::move(task)]() mutable {
            task();
            // What the task holds goes before it counts as done.
            task = nullptr;
            if (--s_pending == 0 && s_letGo.exchange(false))
                handBackOnceQuiet();
        },
        ++s_priority);
}

// Hands the drawn picture on: once at once, and once more after its file is written. Nothing
// drawn goes to `drawnNothing`, on the main queue.
void deliverDrawn(const QImage& image, const std::shared_ptr<TPDFPage>& page, const QString& path,
                  const QSize& previewSize, const ZQNThumbnail::Completion& completion,
                  const std::function<void()>& drawnNothing)
{
    if (image.isNull() && drawnNothing) {
        // Still pending until the drawing asked again is on its way.
        ++s_pending;
        orlo::MainQueue::async([drawnNothing] {
            drawnNothing();
            --s_pending;
        });
        return;
    }
    if (path.isEmpty()) {
        if (!image.isNull() && completion)
            orlo::MainQueue::async([completion, image, page] { completion(image, page); });
        return;
    }
    if (image.isNull())
        return;
    // A new picture: the old one's previews go, and the picture stays in memory until its file
    // is there to read it back from.
    previews().forgetStartingWith(previewPrefix(path));
    decoded().keep(path, image);
    const QImage answer = wantsPreview(previewSize) ? keepPicture(path, image, previewSize) : image;
    if (completion)
        orlo::MainQueue::async([completion, answer, page] { completion(answer, page); });
    if (!image.save(path, "PNG"))
        return;
    if (wantsPreview(previewSize))
        decoded().forgetIfKept(path, image);
    if (completion)
        orlo::MainQueue::async([completion, answer, page] { completion(answer, page); });
}

// A drawing's hold of its document goes on the main queue, where the document was made. The last
// hold (the tab closed while the page was drawn) goes to a worker: the document takes its engine
// objects away on the engine queue, and the GUI thread would wait there for the drawing under
// way, at whatever moment the drawing happened to end.
void letGoOfDocument(std::shared_ptr<TPDFDocument> document)
{
    orlo::MainQueue::async([document = std::move(document)]() mutable {
        if (document.use_count() == 1)
            orlo::GlobalQueue::async([document = std::move(document)] {});
    });
}

// Draws the page's picture off the GUI thread and hands it on (see generateImage).
void drawPage(std::shared_ptr<TPDFDocument> document, const std::shared_ptr<TPDFPage>& page, const QString& path,
              const std::optional<TPDFDocument::PageFacts>& facts, const QPointer<TPDFListView>& view,
              const ZQNThumbnail::Completion& completion, const QSize& previewSize,
              const std::function<void()>& drawnNothing)
{
    QDir().mkpath(ZQNThumbnailManager::documentFolder(*document));
    const QSizeF size =
        facts ? ZQNThumbnail::targetSize(facts->cropBoxSize, facts->rotation)
              : ZQNThumbnail::targetSize(page->boundsForBox(kTPDFDisplayBoxCropBox).size(), page->rotation());
    // An empty crop box has nothing to draw.
    if (size.isEmpty())
        return;
    const QColor background = view ? ZQNThumbnail::backgroundColor(view->displayMode(), view->displayModeCustomColor())
                                   : ZQNThumbnail::backgroundColor(std::nullopt, QColor());
    const TPDFDisplayBox box = view ? view->displayBox() : kTPDFDisplayBoxMediaBox;
    auto draw = [page, path, size, background, box, completion, previewSize, drawnNothing] {
        auto handler = [page, path, completion, previewSize, drawnNothing](const QImage& image) {
            // Encoding and writing the file stay off the GUI thread.
            if (QThread::currentThread() == qApp->thread())
                runOnWorker([image, page, path, previewSize, completion, drawnNothing] {
                    deliverDrawn(image, page, path, previewSize, completion, drawnNothing);
                });
            else
                deliverDrawn(image, page, path, previewSize, completion, drawnNothing);
        };
        page->shownThumbnailOfSize(size, true, path.isEmpty() ? kTPDFDisplayBoxMediaBox : box, background, handler);
    };
    // A black background is drawn by the kit's own renderer on its queue, asked from here; any
    // other by the platform's, which draws on the thread that asks: a worker.
    if (TPDFPage::isColorBlack(background)) {
        draw();
        return;
    }
    // The document stays while its page is drawn (closing it takes the pages' engine objects
    // away) and is let go of as letGoOfDocument tells.
    runOnWorker([draw, document, page]() mutable {
        // The page finds itself in the platform's copy on first use, with a wait for the engine's
        // queue, and the first to ask opens that copy (reading the file's page tree): here, on
        // the worker, rather than on the GUI thread.
        page->pdfPage();
        draw();
        letGoOfDocument(std::move(document));
    });
}

}  // namespace

QSizeF ZQNThumbnail::targetSize(const QSizeF& box, int64_t rotation)
{
    const double w = box.width(), h = box.height();
    if (!(w > 0) || !(h > 0))
        return {0, 0};
    const double scale = std::min(500.0 / std::max(w, h), 300.0 / std::min(w, h));
    const bool upright = ((rotation % 180) + 180) % 180 == 0;
    // Whole pixels, never past the 500 x 300 box: an A4 page gives 300 x 424.
    const QSizeF size(std::floor(w * scale + 1e-9), std::floor(h * scale + 1e-9));
    return upright ? size : size.transposed();
}

QColor ZQNThumbnail::backgroundColor(std::optional<int64_t> displayMode, const QColor& custom)
{
    switch (displayMode.value_or(0)) {
    case 1:
        return Qt::black;
    case 2:
        return QColor::fromRgbF(0.9647f, 0.9294f, 0.8118f);
    case 3:
        return QColor::fromRgbF(0.8f, 0.9137f, 0.8078f);
    case 4:
        return custom.isValid() ? custom : QColor(Qt::white);
    default:
        return Qt::white;
    }
}

QString ZQNThumbnail::imagePath() const
{
    const auto document = thumbnailDocument.lock();
    if (!document || pageIndex < 0 || uint64_t(pageIndex) >= document->pageCount())
        return {};
    if (m_imagePath)
        return *m_imagePath;
    int64_t object = -1;
    if (facts) {
        object = facts->objectNumber;
    } else if (const auto page = document->pageAtIndex(uint64_t(pageIndex))) {
        object = page->getPageObjNum();
    }
    m_imagePath = object == -1 ? QString()
                               : ZQNThumbnailManager::documentFolder(*document) + u'/' + QString::number(object) +
                                     QStringLiteral(".png");
    return *m_imagePath;
}

bool ZQNThumbnail::needsDrawing() const
{
    const QString path = imagePath();
    return path.isEmpty() || (decoded().find(path).isNull() && !QFileInfo::exists(path));
}

void ZQNThumbnail::generateImage(bool refresh, Completion completion, const QSize& previewSize)
{
    generateImage(refresh, std::move(completion), previewSize, true);
}

void ZQNThumbnail::generateImage(bool refresh, Completion completion, const QSize& previewSize, bool drawAgain)
{
    const auto document = thumbnailDocument.lock();
    if (!document)
        return;
    const bool inRange = pageIndex >= 0 && uint64_t(pageIndex) < document->pageCount();
    // With the page's facts read, a picture in memory or in its file needs no page object: the
    // one made already (if any) goes with the answer.
    std::shared_ptr<TPDFPage> page = !inRange ? nullptr
                                     : facts  ? document->loadedPageAtIndex(uint64_t(pageIndex))
                                              : document->pageAtIndex(uint64_t(pageIndex));
    const QString path = imagePath();
    if (!path.isEmpty() && !refresh) {
        if (wantsPreview(previewSize)) {
            if (const QImage preview = previews().find(previewKey(path, previewSize)); !preview.isNull()) {
                if (completion)
                    completion(preview, page);
                return;
            }
        }
        if (const QImage image = decoded().find(path); !image.isNull()) {
            const QImage answer = wantsPreview(previewSize) ? keepPicture(path, image, previewSize) : image;
            if (completion)
                completion(answer, page);
            return;
        }
        if (QFileInfo::exists(path)) {
            // Decoding takes milliseconds a picture: a worker does it, the answer comes queued.
            runOnWorker([path, page, completion, previewSize] {
                const QImage answer = keepPicture(path, QImage(path), previewSize);
                if (completion)
                    orlo::MainQueue::async([completion, answer, page] { completion(answer, page); });
            });
            return;
        }
    }
    // The page object may be let go of before a worker draws it (the document read anew when an
    // edit is undone or redone): the page the document holds then at this index is drawn instead.
    std::function<void()> drawnNothing;
    if (drawAgain)
        drawnNothing = [record = *this, completion, previewSize] {
            // The page is asked for here, so that its drawing is on a worker when this returns.
            ZQNThumbnail again(record);
            again.facts.reset();
            again.generateImage(true, completion, previewSize, false);
        };
    if (!page && inRange && facts) {
        // The page object is made on the engine queue: the GUI thread does not wait behind the
        // drawing of the pages in view for it.
        document->pageInBackground(
            uint64_t(pageIndex), [weak = thumbnailDocument, path, facts = facts, view = pdflistView, completion,
                                  previewSize, drawnNothing](std::shared_ptr<TPDFPage> made) {
                if (const auto document = weak.lock(); document && made)
                    drawPage(document, made, path, facts, view, completion, previewSize, drawnNothing);
            });
        return;
    }
    if (!page && inRange)
        page = document->pageAtIndex(uint64_t(pageIndex));
    if (page)
        drawPage(document, page, path, facts, pdflistView, completion, previewSize, drawnNothing);
}

void ZQNThumbnail::removeCacheImage(bool refresh, Completion completion)
{
    const QString path = imagePath();
    if (path.isEmpty())
        return;
    decoded().forget(path);
    previews().forgetStartingWith(previewPrefix(path));
    if (!QFileInfo::exists(path))
        return;
    QFile::remove(path);
    if (refresh)
        generateImage(true, std::move(completion));
}

QImage ZQNThumbnail::decodedImage() const
{
    const QString path = imagePath();
    return path.isEmpty() ? QImage() : decoded().find(path);
}

void ZQNThumbnail::keepDecodedImage(const QImage& image) const
{
    const QString path = imagePath();
    if (path.isEmpty() || image.isNull())
        return;
    previews().forgetStartingWith(previewPrefix(path));
    decoded().keep(path, image);
}

QImage ZQNThumbnail::keptPicture() const
{
    const QString path = imagePath();
    if (path.isEmpty())
        return {};
    const QImage image = decoded().find(path);
    return image.isNull() ? previews().largestStartingWith(previewPrefix(path)) : image;
}

ZQNThumbnailManager& ZQNThumbnailManager::manager()
{
    static ZQNThumbnailManager shared;
    return shared;
}

QString ZQNThumbnailManager::cacheRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/ThumbnailFolder");
}

QString ZQNThumbnailManager::documentFolder(const TPDFDocument& document)
{
    // The kit's cache folder name is unique to the document object: two untitled documents, or
    // two documents opened from one path, never read each other's pictures.
    return cacheRoot() + u'/' + QFileInfo(document.cachePath()).fileName();
}

void ZQNThumbnailManager::clearAllCache()
{
    decoded().forgetStartingWith(QString());
    previews().forgetStartingWith(QString());
    QDir(cacheRoot()).removeRecursively();
}

void ZQNThumbnailManager::clearCache(const TPDFDocument& document)
{
    releasePictures(document);
    QDir(documentFolder(document)).removeRecursively();
}

void ZQNThumbnailManager::releasePictures(const TPDFDocument& document)
{
    const QString folder = documentFolder(document);
    decoded().forgetStartingWith(folder + u'/');
    previews().forgetStartingWith(folder + u'/');
}

void ZQNThumbnailManager::reloadThumImage(const std::shared_ptr<TPDFDocument>& document,
                                          const std::set<uint64_t>& pageIndexes)
{
    if (!document)
        return;
    const uint64_t count = document->pageCount();
    auto remove = [&](uint64_t index) { ZQNThumbnail(document, int64_t(index)).removeCacheImage(false); };
    if (pageIndexes.empty()) {
        for (uint64_t i = 0; i < count; ++i)
            remove(i);
        return;
    }
    for (const uint64_t index : pageIndexes)
        if (index < count)
            remove(index);
}

void ZQNThumbnailManager::setMemoryBudget(qint64 bytes)
{
    decoded().setBudget(bytes);
}

qint64 ZQNThumbnailManager::memoryBytes()
{
    return decoded().bytes();
}

void ZQNThumbnailManager::waitForIdle()
{
    QElapsedTimer waited;
    waited.start();
    for (int round = 0; waited.elapsed() < 10000 && (s_pending > 0 || round < 2); ++round) {
        // A held drawing waits for the main thread's events, not for the workers.
        if (workers()->activeThreadCount() == 0 && s_pending > 0)
            QThread::msleep(1);
        workers()->waitForDone(20);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

void ZQNThumbnailManager::holdDrawings(int count)
{
    s_pending += count;
}

void ZQNThumbnailManager::releaseDrawings(int count)
{
    s_pending -= count;
}
