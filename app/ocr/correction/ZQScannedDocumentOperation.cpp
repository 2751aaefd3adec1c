/*
 * Draws pages of a document to images, passes them to the document-AI library to be recoloured,
 * straightened or searched for corners, and collects the resulting images as pages of a new
 * document. start() runs the whole loop on the calling thread; a step returns stop once it has
 * ended the run through fail, succeed or cancelledNow. Progress is called directly from that
 * thread, while completion is posted to the main queue. The manager puts operations on one serial
 * queue and keeps weak references to them for cancelling.
 */
#include "ocr/correction/ZQScannedDocumentOperation.h"

#include "conversion/ZQConversionLibrary.h"

#include "conversionkit/TPDFPagemind.h"
#include "kit/document/TPDFDocument.h"
#include "kit/page/TPDFPage.h"
#include "platform/MainQueue.h"

#include <QColor>
#include <QDebug>

#include <cmath>

namespace {
constexpr double kSmallSide = 2000;
constexpr int kCornerNumbers = 8;
}  // namespace

ZQScannedPagemind ZQScannedPagemind::library()
{
    return {
        [](const QImage& image, CDEWARPResult& result) { return TPDFPagemind::Dewarp(PagemindInput(image), result); },
        [](const QImage& image, CMAGICCOLORResult& result) { return TPDFPagemind::MagicColor(PagemindInput(image), result); },
        [](const QString& packagePath) { return TPDFPagemind::HasMagicColor(packagePath); },
    };
}

// A 595 x 842 page at scale 2 gives 1190 x 1684, which is too small, so it is drawn at 2380 x 3368
// with factor 2. A 1500 x 2500 page at scale 2 stays at 3000 x 5000 with factor 0. The doubling
// happens once, so a very small page can still end below 2000.
ZQScannedDocumentOperation::RenderSize ZQScannedDocumentOperation::renderSize(const QSizeF& pageSize, double maxImageScale)
{
    const QSizeF size = pageSize * maxImageScale;
    if (size.width() < kSmallSide || size.height() < kSmallSide)
        return {size * 2, 2.0};
    return {size, 0};
}

void ZQScannedDocumentOperation::start()
{
    if (cancelledNow())
        return;
    // The operation holds its document weakly, so a document released before the start makes the
    // run fail. From here the local pointer keeps it alive until the run ends.
    const std::shared_ptr<TPDFDocument> document = pdfDocument.lock();
    m_pages = indexs;
    if (m_pages.empty() && document)
        for (uint64_t i = 0; i < document->pageCount(); ++i)
            m_pages.insert(i);
    if (!document || m_pages.empty()) {
        fail();
        return;
    }
    // Must hold for every route that reaches appendPage, which uses m_result without a check. A
    // pure corner search builds no document.
    const bool collects = type == ZQScannedDocumentType::imageEnhancement || taskType != ZQScannedDocumentTaskType::getPoints;
    if (collects)
        m_result = TPDFDocument::create();

    const uint64_t count = document->pageCount();
    // Counts places in the ordered set, not page numbers: for pages {1, 4, 7}, page 4 has position
    // 1. Both pagePoints and the progress callback use this position.
    int64_t position = 0;
    for (const uint64_t index : m_pages) {
        const std::shared_ptr<TPDFPage> page = index < count ? document->pageAtIndex(index) : nullptr;
        // One missing page fails the whole run, and the pages already converted are not handed
        // out.
        if (!page) {
            fail();
            return;
        }
        const QSizeF pageSize = page->size();
        const RenderSize render = renderSize(pageSize, maxImageScale);
        QImage image;
        // The callback writes to a local variable that is read straight afterwards, so this relies
        // on the page calling back before thumbnailOfSize returns.
        page->thumbnailOfSize(render.pixels, needReset, QColor(Qt::white), [&image](const QImage& drawn) { image = drawn; });
        if (cancelledNow())
            return;
        if (image.isNull()) {
            fail();
            return;
        }
        Step step = Step::stop;
        if (type == ZQScannedDocumentType::imageEnhancement)
            step = colourStep(position, image);
        else if (taskType == ZQScannedDocumentTaskType::getPoints)
            step = cornersStep(position, image, render.scale);
        else
            step = dewarpStep(position, image, pageSize, render.scale);
        if (step == Step::stop)
            return;
        ++position;
    }
}

// Marks the run finished without calling completion, which lets the manager drop the operation
// from its list.
bool ZQScannedDocumentOperation::cancelledNow()
{
    if (!m_cancelled)
        return false;
    m_finished = true;
    return true;
}

// An error is passed along when the library returned a code; failures found here, such as a
// missing page or a null image, leave it empty.
ZQScannedDocumentOperation::Step ZQScannedDocumentOperation::fail(std::optional<ZQScannedDocumentError> error)
{
    m_successful = false;
    m_error = std::move(error);
    if (completion)
        orlo::MainQueue::async([completion = completion, error = m_error] { completion(nullptr, false, error); });
    // Set last: the flag is atomic, so a thread that sees it true also sees the outcome and error
    // written before it.
    m_finished = true;
    return Step::stop;
}

ZQScannedDocumentOperation::Step ZQScannedDocumentOperation::succeed(const std::shared_ptr<TPDFDocument>& document)
{
    m_successful = true;
    m_error.reset();
    if (completion)
        orlo::MainQueue::async([completion = completion, document] { completion(document, true, std::nullopt); });
    m_finished = true;
    return Step::stop;
}

bool ZQScannedDocumentOperation::appendPage(const QImage& image, const QSizeF& size)
{
    // Inserting at the current page count appends, so the new document follows the order of the
    // page set.
    return m_result->insertPage(size, image.convertToFormat(QImage::Format_ARGB32), m_result->pageCount());
}

ZQScannedDocumentOperation::Step ZQScannedDocumentOperation::colourStep(int64_t position, const QImage& image)
{
    CMAGICCOLORResult result;
    const int64_t code = pagemind.magicColor(image, result);
    // The library call cannot be interrupted from here, so a cancel made during it is noticed now,
    // before its code is looked at.
    if (cancelledNow())
        return Step::stop;
    if (code != 0)
        return fail(ZQScannedDocumentError{QString(), code});
    if (result.image().isNull() || !appendPage(result.image(), QSizeF(result.image().size())))
        return fail();
    if (progress)
        progress(position, std::nullopt);
    return isLast(position) ? succeed(m_result) : Step::next;
}

// Manual corners go straight into one library call. Otherwise the library runs twice: findCorners
// fills the result with points, and the second call receives that same result to straighten with.
ZQScannedDocumentOperation::Step ZQScannedDocumentOperation::dewarpStep(int64_t position, const QImage& image,
                                                                        const QSizeF& sourceSize, double scale)
{
    CDEWARPResult result;
    QList<double> used;
    if (taskType == ZQScannedDocumentTaskType::manually) {
        if (position >= pagePoints.size() || pagePoints.at(position).size() < kCornerNumbers)
            return fail();
        QList<int32_t> points;
        for (int i = 0; i < kCornerNumbers; ++i) {
            const double value = scale > 0 ? pagePoints.at(position).at(i) * scale : pagePoints.at(position).at(i);
            used << value;
            // The library takes whole numbers: a corner at 100.3 with factor 2 becomes 200.6 and
            // is passed as 201, while the list for progress keeps 200.6.
            points << int32_t(std::lround(value));
        }
        result.setPoints(points);
    } else {
        if (const std::optional<Step> end = findCorners(image, result))
            return *end;
        for (const int32_t value : result.points())
            used << double(value);
    }
    const int64_t code = pagemind.dewarp(image, result);
    if (cancelledNow())
        return Step::stop;
    if (code != 0)
        return fail(ZQScannedDocumentError{QString(), code});
    if (result.image().isNull())
        return fail();
    if (cancelledNow())
        return Step::stop;
    // Straightened by hand, a page keeps its place's size; found corners keep the image's own.
    const bool keepsSize = taskType == ZQScannedDocumentTaskType::manually && !sourceSize.isEmpty();
    if (!appendPage(result.image(), keepsSize ? sourceSize : QSizeF(result.image().size())))
        return fail();
    if (progress)
        progress(position, used);
    return isLast(position) ? succeed(m_result) : Step::next;
}

// Empty means the corners are in the result and the caller goes on; a value means the run has
// already been ended and must just be returned.
std::optional<ZQScannedDocumentOperation::Step> ZQScannedDocumentOperation::findCorners(const QImage& image,
                                                                                      CDEWARPResult& result)
{
    const int64_t code = pagemind.dewarp(image, result);
    if (code != 0)
        return fail(ZQScannedDocumentError{QString(), code});
    if (result.points().size() < kCornerNumbers)
        return fail();
    if (cancelledNow())
        return Step::stop;
    return std::nullopt;
}

// Takes the doubling off again: 201 found on an image of factor 2 is reported as 100.5. The
// corners leave through progress alone, and the run succeeds with a null document.
ZQScannedDocumentOperation::Step ZQScannedDocumentOperation::cornersStep(int64_t position, const QImage& image, double scale)
{
    CDEWARPResult result;
    if (const std::optional<Step> end = findCorners(image, result))
        return *end;
    QList<double> corners;
    for (const int32_t value : result.points())
        corners << (scale > 0 ? double(value) / scale : double(value));
    if (progress)
        progress(position, corners);
    return isLast(position) ? succeed(nullptr) : Step::next;
}

ZQScannedDocumentManager::ZQScannedDocumentManager() : m_queue(QStringLiteral("org.orlopdf.scanned-document")) {}

ZQScannedDocumentManager& ZQScannedDocumentManager::shared()
{
    // Never deleted, so the raw pointer held by the queue-count callback stays valid until the
    // process ends.
    static ZQScannedDocumentManager* manager = [] {
        auto* made = new ZQScannedDocumentManager;
        setScannedPageQueueCount([made] { return made->operationCount(); });
        return made;
    }();
    return *manager;
}

void ZQScannedDocumentManager::add(const std::shared_ptr<ZQScannedDocumentOperation>& operation,
                                   ZQScannedDocumentOperation::Progress progress,
                                   ZQScannedDocumentOperation::Completion completion)
{
    if (!operation)
        return;
    // The callbacks are set before the operation is queued, because the worker reads them without
    // a lock.
    operation->progress = std::move(progress);
    operation->completion = std::move(completion);
    {
        const std::lock_guard guard(m_lock);
        // Dead and finished entries are removed at each add, which keeps the list from growing
        // with every run.
        std::erase_if(m_operations, [](const std::weak_ptr<ZQScannedDocumentOperation>& item) {
            const auto living = item.lock();
            return !living || living->isFinished();
        });
        m_operations.push_back(operation);
    }
    // The block's shared pointer keeps the operation alive until it has run; the list above holds
    // it weakly.
    m_queue.enqueue([operation] { operation->start(); });
    m_queue.addBarrier([] { qDebug() << "All scanned-page operations are finished."; });
}

// Only sets flags. A queued operation still gets its turn, but returns at the first check in
// start().
void ZQScannedDocumentManager::cancelAllOperations()
{
    const std::lock_guard guard(m_lock);
    for (const auto& item : m_operations)
        if (const auto operation = item.lock())
            operation->cancel();
}
