// The page picture cache: a PNG per page object in a folder of the document's own, drawn off the
// GUI thread, removed per page, drawn again on request, its sizes and backgrounds.

#include "PageOrganiserTestSupport.h"

#include "page/TPDFPage.h"
#include "pdfview/ZQNThumbnail.h"
#include "pdfview/TPDFListView.h"
#include "queues/CTaskQueueManager.h"
#include "support/QueueHold.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <chrono>
#include <functional>
#include <map>

using namespace organisertest;

namespace {

// What a request was answered; shared with its completion, which may come after the test.
struct Answers {
    struct State {
        int count = 0;
        QImage image;
        bool onMain = true;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
    int count() const { return state->count; }
    QImage image() const { return state->image; }
    bool onMain() const { return state->onMain; }
    ZQNThumbnail::Completion completion()
    {
        return [state = state](const QImage& picture, const std::shared_ptr<TPDFPage>&) {
            ++state->count;
            state->image = picture;
            state->onMain = state->onMain && QThread::currentThread() == qApp->thread();
        };
    }
};

class PageCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ZQNThumbnailManager::clearAllCache(); }
    std::shared_ptr<TPDFDocument> open(int pages, const std::string& name = "doc.pdf", double w = 595, double h = 842)
    {
        return TPDFDocument::createWithURL(qs(folder.makePdf(name, pages, w, h)));
    }
    void settle()
    {
        ZQNThumbnailManager::waitForIdle();
        drain();
    }
    // Pictures come from workers and the engine queue at the machine's pace: waited for by the
    // clock, not by a number of turns of the event loop.
    bool settleUntil(const std::function<bool()>& done, int milliseconds = 15000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < milliseconds) {
            settle();
            QThread::msleep(2);
        }
        return done();
    }
    orlo::test::FixtureFolder folder;
};

TEST_F(PageCacheTest, FilePerObjectNumberAndRenderedTwice)
{
    const auto document = open(3);
    ZQNThumbnail record(document, 1);
    const QString path = record.imagePath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(),
              QString::number(document->pageAtIndex(1)->getPageObjNum()) + QStringLiteral(".png"));
    EXPECT_TRUE(path.startsWith(ZQNThumbnailManager::cacheRoot() + u'/'));

    Answers drawn;
    record.generateImage(false, drawn.completion());
    EXPECT_EQ(drawn.count(), 0) << "drawing never answers on the calling thread";
    settle();
    EXPECT_EQ(drawn.count(), 2);
    EXPECT_TRUE(drawn.onMain());
    EXPECT_EQ(drawn.image().size(), QSize(300, 424));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QImage(path).size(), QSize(300, 424));

    // Kept decoded: the next answer is at once.
    Answers cached;
    record.generateImage(false, cached.completion());
    EXPECT_EQ(cached.count(), 1);

    // Read back from the file by a worker once the decoded picture is gone.
    ZQNThumbnailManager::setMemoryBudget(0);
    ZQNThumbnailManager::setMemoryBudget(ZQNThumbnailManager::kMemoryBudget);
    Answers read;
    record.generateImage(false, read.completion());
    EXPECT_EQ(read.count(), 0);
    settle();
    EXPECT_EQ(read.count(), 1);
    EXPECT_EQ(read.image().size(), QSize(300, 424));

    // Refresh draws again and rewrites the file.
    const QDateTime before = QFileInfo(path).lastModified();
    QThread::msleep(20);
    Answers refreshed;
    record.generateImage(true, refreshed.completion());
    settle();
    EXPECT_EQ(refreshed.count(), 2);
    EXPECT_GT(QFileInfo(path).lastModified(), before);
}

TEST_F(PageCacheTest, PicturesKeptDecodedStayWithinTheBudget)
{
    // Paging through a long document keeps the pictures of the pages read last, not of every page.
    QImage picture(300, 424, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::green);
    const qint64 each = picture.sizeInBytes();
    const int pages = int(2 * ZQNThumbnailManager::kMemoryBudget / each);
    const auto document = open(pages);
    std::vector<ZQNThumbnail> records;
    for (int i = 0; i < pages; ++i) {
        records.emplace_back(document, i);
        records.back().keepDecodedImage(picture.copy());
    }
    EXPECT_LE(ZQNThumbnailManager::memoryBytes(), ZQNThumbnailManager::kMemoryBudget);
    EXPECT_GT(ZQNThumbnailManager::memoryBytes(), ZQNThumbnailManager::kMemoryBudget - each);
    EXPECT_TRUE(records.front().decodedImage().isNull());
    EXPECT_FALSE(records.back().decodedImage().isNull());
    // The oldest kept, looked at again, is the last to go: the next oldest makes room.
    const int oldest = pages - int(ZQNThumbnailManager::kMemoryBudget / each);
    EXPECT_TRUE(records[size_t(oldest - 1)].decodedImage().isNull());
    ASSERT_FALSE(records[size_t(oldest)].decodedImage().isNull());
    records.front().keepDecodedImage(picture.copy());
    EXPECT_FALSE(records[size_t(oldest)].decodedImage().isNull());
    EXPECT_TRUE(records[size_t(oldest + 1)].decodedImage().isNull());
}

TEST_F(PageCacheTest, RemovingOnePageKeepsTheOthers)
{
    const auto document = open(3);
    for (int i = 0; i < 3; ++i)
        ZQNThumbnail(document, i).generateImage(false);
    settle();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(QFileInfo::exists(ZQNThumbnail(document, i).imagePath()));

    ZQNThumbnail(document, 1).removeCacheImage(false);
    EXPECT_TRUE(QFileInfo::exists(ZQNThumbnail(document, 0).imagePath()));
    EXPECT_FALSE(QFileInfo::exists(ZQNThumbnail(document, 1).imagePath()));
    EXPECT_TRUE(QFileInfo::exists(ZQNThumbnail(document, 2).imagePath()));

    // Without a file, a refreshing removal draws nothing and answers nothing.
    Answers none;
    ZQNThumbnail(document, 1).removeCacheImage(true, none.completion());
    settle();
    EXPECT_EQ(none.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(ZQNThumbnail(document, 1).imagePath()));

    // With a file, it draws again.
    Answers again;
    ZQNThumbnail(document, 2).removeCacheImage(true, again.completion());
    settle();
    EXPECT_EQ(again.count(), 2);

    ZQNThumbnailManager::reloadThumImage(document, {0, 99});
    EXPECT_FALSE(QFileInfo::exists(ZQNThumbnail(document, 0).imagePath()));
    EXPECT_TRUE(QFileInfo::exists(ZQNThumbnail(document, 2).imagePath()));
    ZQNThumbnailManager::reloadThumImage(document, {});
    EXPECT_FALSE(QFileInfo::exists(ZQNThumbnail(document, 2).imagePath()));

    ZQNThumbnailManager::clearCache(*document);
    EXPECT_FALSE(QDir(ZQNThumbnailManager::documentFolder(*document)).exists());
    ZQNThumbnailManager::clearAllCache();
    EXPECT_FALSE(QDir(ZQNThumbnailManager::cacheRoot()).exists());
}

TEST_F(PageCacheTest, TwoUntitledDocumentsNeverShareImages)
{
    // Two new documents have no path and the same object numbers for their first page.
    auto first = TPDFDocument::create();
    auto second = TPDFDocument::create();
    ASSERT_TRUE(first->insertPage(QSizeF(595, 842), 0));
    ASSERT_TRUE(second->insertPage(QSizeF(842, 595), 0));
    const QString a = ZQNThumbnail(first, 0).imagePath();
    const QString b = ZQNThumbnail(second, 0).imagePath();
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);

    Answers tall, wide;
    ZQNThumbnail(first, 0).generateImage(false, tall.completion());
    settle();
    ZQNThumbnail(second, 0).generateImage(false, wide.completion());
    settle();
    EXPECT_EQ(tall.image().size(), QSize(300, 424));
    EXPECT_EQ(wide.image().size(), QSize(424, 300));

    // Two documents opened from one path have folders of their own too.
    const auto path = folder.makePdf("same.pdf", 1);
    EXPECT_NE(ZQNThumbnailManager::documentFolder(*TPDFDocument::createWithURL(qs(path))),
              ZQNThumbnailManager::documentFolder(*TPDFDocument::createWithURL(qs(path))));
}

TEST_F(PageCacheTest, SizesFollowTheCropBoxAndRotation)
{
    struct Case {
        const char* title;
        QSizeF box;
        int64_t rotation;
        QSize expected;
    };
    const Case cases[] = {
        {"A4", {595, 842}, 0, {300, 424}},
        {"A4 turned", {595, 842}, 90, {424, 300}},
        {"A4 upside down", {595, 842}, 180, {300, 424}},
        {"A4 at 270", {595, 842}, 270, {424, 300}},
        {"Letter", {612, 792}, 0, {300, 388}},
        {"landscape", {842, 595}, 0, {424, 300}},
        {"long strip", {100, 2000}, 0, {25, 500}},
        {"empty", {0, 0}, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ZQNThumbnail::targetSize(c.box, c.rotation).toSize(), c.expected);
    }
}

TEST_F(PageCacheTest, BackgroundFollowsTheReadingMode)
{
    struct Case {
        std::optional<int64_t> mode;
        QColor custom;
        QColor expected;
    };
    const Case cases[] = {
        {std::nullopt, QColor(), Qt::white},
        {0, QColor(), Qt::white},
        {1, QColor(), Qt::black},
        {2, QColor(), QColor(246, 237, 207)},
        {3, QColor(), QColor(204, 233, 206)},
        {4, QColor(Qt::red), Qt::red},
        {4, QColor(), Qt::white},
        {7, QColor(), Qt::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.value_or(-1));
        EXPECT_EQ(ZQNThumbnail::backgroundColor(c.mode, c.custom).toRgb().name(), c.expected.toRgb().name());
    }

    // The night mode's picture is drawn on black.
    const auto document = open(1);
    TPDFListView view;
    view.setDocument(document);
    view.setDisplayMode(1);
    ZQNThumbnail record(document, 0);
    record.pdflistView = &view;
    Answers drawn;
    record.generateImage(true, drawn.completion());
    for (int i = 0; i < 150 && drawn.count() < 2; ++i)
        waitFor(20);
    ASSERT_GE(drawn.count(), 1);
    const QColor corner = drawn.image().pixelColor(2, 2);
    EXPECT_LT(corner.lightness(), 40);
}

TEST_F(PageCacheTest, RotatingAPageRemovesItsFileAndShowsItTurnedAtOnce)
{
    ShownOrganiser shown(3);
    // Each picture is shown when it is drawn and written to its file a little later, page by page.
    const auto allWritten = [&] {
        for (int i = 0; i < 3; ++i)
            if (!QFileInfo::exists(shown.grid->thumbnails[size_t(i)]->imagePath()))
                return false;
        return !shown.grid->cellImage(2).isNull();
    };
    settleUntil(allWritten);
    ASSERT_TRUE(allWritten());
    shown.view()->selectItems({1});
    shown.grid->rotatePageRightAction();
    EXPECT_TRUE(QFileInfo::exists(shown.grid->thumbnails[0]->imagePath()));
    EXPECT_FALSE(QFileInfo::exists(shown.grid->thumbnails[1]->imagePath()));
    EXPECT_TRUE(QFileInfo::exists(shown.grid->thumbnails[2]->imagePath()));
    const QImage turned = shown.grid->cellImage(1);
    ASSERT_FALSE(turned.isNull());
    EXPECT_GT(turned.width(), turned.height());
    EXPECT_EQ(shown.view()->selectionIndexPaths(), std::set<int64_t>{1});
}

// The drawing is made for the largest cells: the grid keeps each page only as its cell shows it,
// and cells made larger read their pictures again from the files, at their new size.
TEST_F(PageCacheTest, TheGridKeepsItsPicturesAtTheSizeItsCellsShow)
{
    ShownOrganiser shown(6);
    const auto onScreen = [&] {
        std::vector<int64_t> items;
        for (int64_t item = 0; item < shown.view()->numberOfItems(); ++item)
            if (shown.view()->viewport()->rect().intersects(shown.view()->visualRect(shown.view()->model()->index(int(item), 0))))
                items.push_back(item);
        return items;
    };
    const auto keptWiderThan = [&](const std::map<int64_t, int>& widths) {
        for (const int64_t item : onScreen())
            if (shown.grid->thumbnails[size_t(item)]->keptPicture().width() <= widths.at(item))
                return false;
        return true;
    };
    std::map<int64_t, int> widths;
    for (int64_t item = 0; item < 6; ++item)
        widths[item] = 0;
    for (const bool zoomed : {false, true}) {
        SCOPED_TRACE(zoomed ? "zoomed in" : "first shown");
        if (zoomed)
            shown.grid->zoomIn();
        ASSERT_TRUE(settleUntil([&] { return keptWiderThan(widths); }));
        settle();
        ASSERT_FALSE(onScreen().empty());
        for (const int64_t item : onScreen()) {
            EXPECT_TRUE(shown.grid->thumbnails[size_t(item)]->decodedImage().isNull()) << "no whole drawing stays in memory";
            const QImage kept = shown.grid->thumbnails[size_t(item)]->keptPicture();
            const QSize cell = shown.view()->visualRect(shown.view()->model()->index(int(item), 0)).size();
            EXPECT_LT(kept.width(), cell.width()) << item;
            EXPECT_LT(kept.height(), cell.height()) << item;
            widths[item] = kept.width();
        }
    }
}

// A tab closed while its pages are drawn: the drawings hold the document until they end, and the
// last of them lets it go. It goes without the GUI thread waiting for the engine queue, busy by
// then with another tab's work, as it takes its engine objects away there.
TEST_F(PageCacheTest, TheLastDrawingOfAClosedDocumentLetsItGoWithoutTheGuiWaitingForTheEngine)
{
    constexpr int kPages = 8;
    auto document = open(kPages);
    QStringList paths;
    for (int i = 0; i < kPages; ++i) {
        ZQNThumbnail record(document, i);
        paths.append(record.imagePath());
        record.generateImage(false);
    }
    const std::weak_ptr<TPDFDocument> weak = document;
    const auto drawingsDone = [&] {
        for (const QString& path : paths)
            if (!QFileInfo::exists(path))
                return false;
        // Each drawing ended holds it until the main queue lets it go.
        return weak.use_count() == kPages + 1;
    };
    // The GUI thread turns no event meanwhile: the drawings' holds wait on the main queue. A
    // drawing whose file is written hands its hold on a moment later.
    QElapsedTimer clock;
    clock.start();
    while (!drawingsDone() && clock.elapsed() < 15000)
        QThread::msleep(2);
    ASSERT_TRUE(drawingsDone());
    QThread::msleep(100);
    document.reset();

    {
        orlo::test::QueueHold hold([](std::function<void()> task) { CTaskQueueManager::sharedManager()->submitAsyncTask(task); });
        const bool waited = hold.releasedToEnd(
            [] {
                // Queued behind the drawings' holds: they have all been let go once it has run.
                bool turned = false;
                QMetaObject::invokeMethod(qApp, [&turned] { turned = true; }, Qt::QueuedConnection);
                while (!turned)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            },
            std::chrono::seconds(5));
        EXPECT_FALSE(waited) << "the GUI thread waited for the engine queue";
    }
    clock.restart();
    while (!weak.expired() && clock.elapsed() < 10000)
        settle();
    EXPECT_TRUE(weak.expired());
}

TEST_F(PageCacheTest, GridFillsInWithoutBlocking)
{
    ShownOrganiser shown(6);
    // The pictures arrive from the workers; the cells drawn meanwhile show placeholders.
    settleUntil([&] { return !shown.grid->cellImage(0).isNull(); });
    EXPECT_EQ(shown.grid->cellImage(0).size(), QSize(300, 424));
    EXPECT_GT(shown.grid->paintedCells(), 0);
}

}  // namespace
