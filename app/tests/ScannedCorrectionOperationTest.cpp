/*
 * Exercises scanned-page operations from queueing to the completion callback, with a stub
 * answering in place of the document-AI library. Most tests build a document from page sizes, wire
 * it to the stub, then let run() queue the operation, drain the manager and serve the event loop
 * until the outcome arrives. The assertions compare what the stub received with what the callbacks
 * delivered, which pins down how page units, drawn pixels and corner coordinates relate. The
 * manager is one shared instance, so a test that queues work drains it before its stub goes out of
 * scope.
 */
#include "support/EventLoopWait.h"

#include "ocr/correction/ZQScannedDocumentOperation.h"

#include "conversion/ZQConversionLibrary.h"
#include "conversionkit/PagemindResults.h"
#include "kit/document/TPDFDocument.h"
#include "kit/page/TPDFPage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMutex>

#include <condition_variable>
#include <mutex>

namespace {

// Appends in list order, so page index n gets sizes[n]. The insertion is checked with EXPECT_TRUE
// because gtest's fatal ASSERT macros only work in functions returning void.
std::shared_ptr<TPDFDocument> pagesOfSize(const QList<QSizeF>& sizes)
{
    auto document = TPDFDocument::create();
    for (const QSizeF& size : sizes)
        EXPECT_TRUE(document->insertPage(size, document->pageCount()));
    return document;
}

// Stands in for the document-AI library: records the image sizes it is given and answers the
// corners it is set up with, or the code.
struct StubPagemind {
    // Held for a whole stub call, including the during hook. QMutex is not recursive here, so a
    // hook that called back into the stub would block itself. Tests read the lists below without
    // the lock, after the manager has been drained.
    QMutex lock;
    // Both the dewarp and the colour function append here, even when the call then answers an
    // error code, so the size of this list counts attempts rather than successes.
    QList<QSize> dewarpSizes;
    QList<QList<int32_t>> givenPoints;
    // Four x,y pairs in drawn pixels: corners 1 and 2 share y 200, corners 3 and 4 share y 1500.
    QList<int32_t> foundPoints = QList<int32_t>() << 100 << 200 << 1000 << 200 << 100 << 1500 << 1000 << 1500;
    int64_t code = 0;
    int64_t colourCalls = 0;
    // Runs inside the dewarp call before anything is recorded, which lets a test cancel or block
    // an operation in the middle of a page. The colour function does not call it.
    std::function<void()> during;

    // The returned functions capture this, so the stub has to outlive any operation that can still
    // call them.
    ZQScannedPagemind functions()
    {
        return {
            [this](const QImage& image, CDEWARPResult& result) -> int64_t {
                const QMutexLocker guard(&lock);
                if (during)
                    during();
                dewarpSizes << image.size();
                givenPoints << result.points();
                if (code != 0)
                    return code;
                // One library function does two jobs, told apart by the points passed in: without
                // eight numbers it detects and sets only corners, with eight it straightens and
                // sets only an image.
                if (result.points().size() != 8) {
                    result.setPoints(foundPoints);
                    return 0;
                }
                // This size matches none of the page sizes used in the tests, so a result page
                // that took over the image's size instead of the original page's would be noticed.
                QImage straight(300, 400, QImage::Format_RGB32);
                straight.fill(Qt::gray);
                result.setImage(straight);
                return 0;
            },
            [this](const QImage& image, CMAGICCOLORResult& result) -> int64_t {
                const QMutexLocker guard(&lock);
                ++colourCalls;
                dewarpSizes << image.size();
                if (code != 0)
                    return code;
                // Halving undoes the doubled drawing: a 400 × 300 page arrives as 800 × 600 and is
                // answered as 400 × 300.
                result.setImage(image.scaled(image.size() / 2));
                return 0;
            },
            [](const QString&) { return true; },
        };
    }
};

struct Outcome {
    // Set only by the completion callback. It separates an operation that reported failure from
    // one that reported nothing, since success is false in both cases.
    bool told = false;
    std::shared_ptr<TPDFDocument> document;
    bool success = false;
    std::optional<ZQScannedDocumentError> error;
    // One entry per progress call; a call without corners is stored with an empty list.
    QList<std::pair<int64_t, QList<double>>> progress;
};

// Leaves indexs and pagePoints at their defaults, so a test that sets neither works on the whole
// document. The document may be null, which is a case of its own below.
std::shared_ptr<ZQScannedDocumentOperation> operationOver(const std::shared_ptr<TPDFDocument>& document,
                                                          StubPagemind& stub, ZQScannedDocumentType type,
                                                          ZQScannedDocumentTaskType task)
{
    auto operation = std::make_shared<ZQScannedDocumentOperation>();
    operation->pdfDocument = document;
    operation->type = type;
    operation->taskType = task;
    operation->pagemind = stub.functions();
    return operation;
}

// Returns once the completion callback has run or waitMs has passed, so callers check told or
// success first. Tests that expect silence pass 0 and serve the event loop themselves.
void run(const std::shared_ptr<ZQScannedDocumentOperation>& operation, const std::shared_ptr<Outcome>& outcome,
         int waitMs = 2000)
{
    // The callbacks hold the outcome by shared pointer, so one that arrives after the test has
    // stopped waiting still writes to live memory.
    ZQScannedDocumentManager::shared().add(
        operation,
        [outcome](int64_t position, const std::optional<QList<double>>& points) {
            outcome->progress << std::pair{position, points.value_or(QList<double>())};
        },
        [outcome](const std::shared_ptr<TPDFDocument>& document, bool success,
                  const std::optional<ZQScannedDocumentError>& error) {
            outcome->told = true;
            outcome->document = document;
            outcome->success = success;
            outcome->error = error;
        });
    // The queue is emptied first and the event loop served afterwards, because the outcome may
    // only show up once this thread handles its events.
    ZQScannedDocumentManager::shared().drain();
    orlotest::serveUntil([&] { return outcome->told; }, waitMs);
}

// The limit applies to the width after maxScale: 1999 is doubled to 3998 although the height is
// already 3000, while 1000 at maxScale 2 reaches 2000 and is left there. A scale of 0 means the
// drawing was not doubled, so it must not be used as a divisor.
TEST(ScannedDocumentOperation, RenderSizeDoublesOnlyBelowTwoThousand)
{
    const struct {
        QSizeF page;
        double maxScale;
        QSizeF pixels;
        double scale;
    } cases[] = {
        {{595, 842}, 1.0, {1190, 1684}, 2.0},
        {{2000, 3000}, 1.0, {2000, 3000}, 0},
        {{1999, 3000}, 1.0, {3998, 6000}, 2.0},
        {{1000, 1500}, 2.0, {2000, 3000}, 0},
    };
    for (const auto& c : cases) {
        const auto render = ZQScannedDocumentOperation::renderSize(c.page, c.maxScale);
        EXPECT_EQ(render.pixels, c.pixels) << c.page.width();
        EXPECT_EQ(render.scale, c.scale) << c.page.width();
    }
}

// The 595 × 842 page is drawn at 1190 × 1684, so the stub's corner (100, 200) is reported as (50,
// 100) in page units. Corner detection succeeds without producing a document; its result travels
// through the progress callback.
TEST(ScannedDocumentOperation, CornerDetectionDrawsDoubledAndHalvesTheCornersBack)
{
    StubPagemind stub;
    auto document = pagesOfSize({{595, 842}});
    auto operation = operationOver(document, stub, ZQScannedDocumentType::imageCorrection, ZQScannedDocumentTaskType::getPoints);
    operation->indexs = {0};
    auto outcome = std::make_shared<Outcome>();
    run(operation, outcome);
    ASSERT_TRUE(outcome->told);
    EXPECT_TRUE(outcome->success);
    EXPECT_EQ(outcome->document, nullptr);
    ASSERT_EQ(stub.dewarpSizes, QList<QSize>{QSize(1190, 1684)});
    ASSERT_EQ(outcome->progress.size(), 1);
    EXPECT_EQ(outcome->progress[0].second, (QList<double>{50, 100, 500, 100, 50, 750, 500, 750}));
}

// A width of 2000 is not doubled, so the detected numbers pass through unchanged. No page set is
// given, which selects the single page.
TEST(ScannedDocumentOperation, LargePageIsDrawnAtItsOwnSizeAndCornersKept)
{
    StubPagemind stub;
    auto document = pagesOfSize({{2000, 3000}});
    auto operation = operationOver(document, stub, ZQScannedDocumentType::imageCorrection, ZQScannedDocumentTaskType::getPoints);
    auto outcome = std::make_shared<Outcome>();
    run(operation, outcome);
    ASSERT_TRUE(outcome->success);
    EXPECT_EQ(stub.dewarpSizes, QList<QSize>{QSize(2000, 3000)});
    EXPECT_EQ(outcome->progress[0].second, (QList<double>{100, 200, 1000, 200, 100, 1500, 1000, 1500}));
}

TEST(ScannedDocumentOperation, EmptyPageSetMeansEveryPage)
{
    StubPagemind stub;
    auto document = pagesOfSize({{400, 300}, {400, 300}, {400, 300}});
    auto operation = operationOver(document, stub, ZQScannedDocumentType::imageEnhancement, ZQScannedDocumentTaskType::autoDetect);
    auto outcome = std::make_shared<Outcome>();
    run(operation, outcome);
    ASSERT_TRUE(outcome->told);
    ASSERT_TRUE(outcome->success);
    EXPECT_EQ(stub.colourCalls, 3);
    ASSERT_TRUE(outcome->document);
    EXPECT_EQ(outcome->document->pageCount(), 3u);
    // Colour mode: the result page has the enhanced image's own size (half of the doubled drawing here).
    EXPECT_EQ(outcome->document->pageAtIndex(0)->size(), QSizeF(400, 300));
    EXPECT_EQ(outcome->progress.size(), 3);
}

TEST(ScannedDocumentOperation, ManualCornersAreScaledToTheImageAndThePageKeepsItsSize)
{
    StubPagemind stub;
    auto document = pagesOfSize({{400, 300}, {595, 842}});
    auto operation = operationOver(document, stub, ZQScannedDocumentType::imageCorrection, ZQScannedDocumentTaskType::manually);
    operation->indexs = {1};
    // Corner lists are matched to the selected pages by order, not by page index: the first list
    // belongs to page 1 here. Doubling turns 10, 20 into 20, 40 and 580, 830 into 1160, 1660.
    operation->pagePoints = {{10, 20, 580, 20, 10, 830, 580, 830}};
    auto outcome = std::make_shared<Outcome>();
    run(operation, outcome);
    ASSERT_TRUE(outcome->success);
    // A single call shows that given corners skip detection and go straight to straightening.
    ASSERT_EQ(stub.givenPoints.size(), 1);
    EXPECT_EQ(stub.givenPoints[0], (QList<int32_t>{20, 40, 1160, 40, 20, 1660, 1160, 1660}));
    ASSERT_TRUE(outcome->document);
    ASSERT_EQ(outcome->document->pageCount(), 1u);
    EXPECT_EQ(outcome->document->pageAtIndex(0)->size(), QSizeF(595, 842));
}

// A failure carries an error only when the library answered a non-zero code; too few corner lists,
// a malformed answer or a bad page index fail without one. The first case still makes one call,
// because page 0 has its corners and the shortage only shows at page 1.
TEST(ScannedDocumentOperation, FailuresAndTheirErrors)
{
    const struct {
        const char* name;
        ZQScannedDocumentTaskType task;
        std::set<uint64_t> pages;
        QList<QList<double>> points;
        int64_t code;
        QList<int32_t> found;
        std::optional<int64_t> errorCode;
        int dewarpCalls;
    } cases[] = {
        {"fewer manual corners than pages", ZQScannedDocumentTaskType::manually, {0, 1}, {{1, 2, 3, 4, 5, 6, 7, 8}}, 0, {}, std::nullopt, 1},
        {"library code", ZQScannedDocumentTaskType::getPoints, {0}, {}, 100, {}, 100, 1},
        {"library code, automatic", ZQScannedDocumentTaskType::autoDetect, {0}, {}, 8, {}, 8, 1},
        {"seven numbers", ZQScannedDocumentTaskType::getPoints, {0}, {}, 0, {1, 2, 3, 4, 5, 6, 7}, std::nullopt, 1},
        {"page past the end", ZQScannedDocumentTaskType::getPoints, {5}, {}, 0, {}, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        StubPagemind stub;
        stub.code = c.code;
        // An empty list in the table keeps the stub's eight default numbers.
        if (!c.found.isEmpty())
            stub.foundPoints = c.found;
        auto document = pagesOfSize({{400, 300}, {400, 300}});
        auto operation = operationOver(document, stub, ZQScannedDocumentType::imageCorrection, c.task);
        operation->indexs = c.pages;
        operation->pagePoints = c.points;
        auto outcome = std::make_shared<Outcome>();
        run(operation, outcome);
        ASSERT_TRUE(outcome->told) << c.name;
        EXPECT_FALSE(outcome->success) << c.name;
        EXPECT_EQ(outcome->document, nullptr) << c.name;
        EXPECT_EQ(outcome->error.has_value(), c.errorCode.has_value()) << c.name;
        // The has_value() check above does not stop the test on a mismatch, so both optionals are
        // tested before they are read.
        if (c.errorCode && outcome->error) {
            EXPECT_EQ(outcome->error->code, *c.errorCode) << c.name;
            EXPECT_TRUE(outcome->error->domain.isEmpty()) << c.name;
        }
        EXPECT_EQ(stub.dewarpSizes.size(), c.dewarpCalls) << c.name;
        EXPECT_FALSE(operation->isSuccessful()) << c.name;
        EXPECT_TRUE(operation->isFinished()) << c.name;
    }
}

TEST(ScannedDocumentOperation, MissingDocumentFailsAtOnce)
{
    StubPagemind stub;
    auto operation = operationOver(nullptr, stub, ZQScannedDocumentType::imageEnhancement, ZQScannedDocumentTaskType::autoDetect);
    auto outcome = std::make_shared<Outcome>();
    run(operation, outcome);
    ASSERT_TRUE(outcome->told);
    EXPECT_FALSE(outcome->success);
    EXPECT_FALSE(outcome->error);
}

// Cancelling suppresses the completion callback but still finishes the operation, so code waiting
// for an answer cannot rely on being called back.
TEST(ScannedDocumentOperation, CancelledOperationsTellNothing)
{
    // Cancelled while waiting in the queue.
    {
        StubPagemind stub;
        auto document = pagesOfSize({{400, 300}});
        auto operation = operationOver(document, stub, ZQScannedDocumentType::imageEnhancement, ZQScannedDocumentTaskType::autoDetect);
        operation->cancel();
        auto outcome = std::make_shared<Outcome>();
        run(operation, outcome, 0);
        // Gives a wrongly posted callback 50 ms to arrive; without this the check on told could
        // pass too early.
        orlotest::serveFor(50);
        EXPECT_FALSE(outcome->told);
        EXPECT_TRUE(operation->isFinished());
        EXPECT_EQ(stub.colourCalls, 0);
    }
    // Cancelled during the library call of the first of two pages: the second is never drawn.
    {
        StubPagemind stub;
        auto document = pagesOfSize({{400, 300}, {400, 300}});
        auto operation = operationOver(document, stub, ZQScannedDocumentType::imageCorrection, ZQScannedDocumentTaskType::getPoints);
        // The hook cancels from within the running library call, so that call still returns
        // corners. They must be dropped: one size is recorded, yet no progress is reported.
        stub.during = [&] { ZQScannedDocumentManager::shared().cancelAllOperations(); };
        auto outcome = std::make_shared<Outcome>();
        run(operation, outcome, 0);
        orlotest::serveFor(50);
        EXPECT_FALSE(outcome->told);
        EXPECT_TRUE(operation->isFinished());
        EXPECT_FALSE(operation->isSuccessful());
        EXPECT_EQ(stub.dewarpSizes.size(), 1);
        EXPECT_TRUE(outcome->progress.isEmpty());
    }
}

TEST(ScannedDocumentManager, CountFallsBackToZeroAfterTheBarrierAndReachesTheLibraryRelease)
{
    StubPagemind stub;
    auto document = pagesOfSize({{400, 300}});
    std::mutex lock;
    std::condition_variable wake;
    bool go = false;
    // Keeps the operations inside their library call so the count can be read while both are
    // unfinished. The predicate also covers go being set before the wait begins.
    stub.during = [&] {
        std::unique_lock guard(lock);
        wake.wait(guard, [&] { return go; });
    };
    auto& manager = ZQScannedDocumentManager::shared();
    auto first = operationOver(document, stub, ZQScannedDocumentType::imageCorrection, ZQScannedDocumentTaskType::getPoints);
    auto second = operationOver(document, stub, ZQScannedDocumentType::imageCorrection, ZQScannedDocumentTaskType::getPoints);
    manager.add(first, {}, {});
    manager.add(second, {}, {});
    // These checks are non-fatal on purpose of order: leaving the test here would destroy the
    // mutex and condition variable while an operation still waits on them.
    EXPECT_EQ(manager.operationCount(), 2);
    EXPECT_EQ(conversionLibraryReleaseDecision(), ZQLibraryReleaseDecision::correcting);
    {
        // Must happen before drain(), which would otherwise wait for operations that are
        // themselves waiting for go.
        const std::lock_guard guard(lock);
        go = true;
    }
    wake.notify_all();
    manager.drain();
    EXPECT_EQ(manager.operationCount(), 0);
    EXPECT_TRUE(first->isFinished());
    EXPECT_TRUE(second->isFinished());
}

}  // namespace
