/*
 * Checks how first-page pictures of PDFs are drawn, named, stored and kept up to date. Small PDFs
 * are written by hand, the store draws them on its own queue, and the results are compared with
 * poppler's drawing or with marker bytes planted under the picture's name. Requests return before
 * the work is done, so a test drains the queue before it looks at files and waits for the callback
 * before it looks at a loaded image. The later tests use the application's shared store and reach
 * it through opening, showing, clearing and closing documents.
 */
#include "home/ZQFileThumbManager.h"
#include "home/ZQHomeImages.h"
#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "tabs/HBTabNotifications.h"

#include "AppWindowTestSupport.h"
#include "HomeTestSupport.h"
#include "support/QueueHold.h"
#include "support/FixtureFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

using hometest::qpath;
using hometest::waitFor;
using orlo::test::FixtureFolder;
using orlo::test::runTool;

// A one-page PDF with the boxes given and coloured blocks, so that a picture shows whether the
// right part of the page was drawn the right way up.
std::string pagePdf(const std::string& mediaBox, const std::string& extra)
{
    // Red sits low on the left, blue higher on the right and green near the top left, with y
    // counted from the bottom as PDF does. No flip or turn maps the drawing onto itself, so a
    // wrongly oriented picture shows up in the comparison.
    const std::string content = "1 0 0 rg 20 20 80 120 re f 0 0 1 rg 150 250 100 100 re f 0 0.6 0 rg 30 300 60 60 re f";
    // The references rely on the objects being numbered from 1 in the order listed. The extra text
    // goes unchanged into the page dictionary, so it must be valid PDF keys, such as a /CropBox or
    // /Rotate entry, or empty.
    return orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "] " + extra + " /Contents 4 0 R /Resources << >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    });
}

// The mean difference of the two pictures' colour channels over the area they share, 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    // One shared pixel format keeps alpha and palette differences out of the sum.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    const int w = std::min(x.width(), y.width());
    const int h = std::min(x.height(), y.height());
    double sum = 0;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // The sum covers three channels per pixel, so one red pixel against one black gives 255 / 3 =
    // 85. With no shared area the answer is the largest difference, which avoids a division by
    // zero and makes an empty picture fail the upper limits below.
    return w && h ? sum / (3.0 * w * h) : 255;
}

class FileThumbnailsTest : public ::testing::Test {
protected:
    FixtureFolder folder;
    // Only names the folder and does not create it. A test that puts files there itself has to
    // make it first.
    QString pictures() const { return qpath(folder.file("thumb")); }
};

// What each kind of document gives as its picture, against poppler's drawing of the same page,
// annotations as a reader sees them included.
TEST_F(FileThumbnailsTest, PicturesOfEachKindOfDocument)
{
    folder.writeFile("portrait.pdf", pagePdf("0 0 300 400", ""));
    folder.writeFile("landscape.pdf", pagePdf("0 0 500 300", ""));
    folder.writeFile("cropped.pdf", pagePdf("0 0 400 400", "/CropBox [10 10 310 390]"));
    folder.writeFile("turned.pdf", pagePdf("0 0 300 400", "/Rotate 90"));
    // A note's square drawn by its appearance, and one hidden, which a reader does not see.
    const std::string square = "0 0 0 rg 0 0 100 80 re f";
    // The page content is empty, so the visible black square is the only mark. It covers 100 by 80
    // of 300 by 400 points, about 6.7 percent, so leaving it out, or drawing the hidden one of the
    // same size, would shift the mean difference by about 17, well over the limit of 6.
    folder.writeFile("annotated.pdf",
                     orlo::test::pdfFromObjects({
                         "<< /Type /Catalog /Pages 2 0 R >>",
                         "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 4 0 R /Resources << >>"
                         " /Annots [5 0 R 6 0 R] >>",
                         "<< /Length 0 >>\nstream\n\nendstream",
                         "<< /Type /Annot /Subtype /Square /Rect [40 260 140 340] /AP << /N 7 0 R >> >>",
                         "<< /Type /Annot /Subtype /Square /F 2 /Rect [160 40 260 120] /AP << /N 7 0 R >> >>",
                         "<< /Type /XObject /Subtype /Form /BBox [0 0 100 80] /Length " +
                             std::to_string(square.size()) + " >>\nstream\n" + square + "\nendstream",
                     }));
    // Made from portrait.pdf, which therefore has to be written first.
    folder.encrypt(folder.file("portrait.pdf"), "locked.pdf", "user", "owner", 128);
    folder.writeFile("damaged.pdf", "%PDF-1.4\nthis is no document at all\n");
    folder.writeFile("empty.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                                  "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
                                  "trailer << /Root 1 0 R >>\n%%EOF\n");
    struct Case {
        const char* file;
        QSize size;  // none: no picture
        bool lock;
    };
    // Sizes follow from a width of 378 and the proportions of the visible page. 300 by 400 gives a
    // height of 504, and 500 by 300 gives 226.8, so 227. The crop box is 300 by 380 and gives
    // 478.8, so 479. The quarter turn makes the page 400 by 300, which gives 283.5, so 284.
    const Case cases[] = {
        {"portrait.pdf", {378, 504}, false}, {"landscape.pdf", {378, 227}, false},
        {"cropped.pdf", {378, 479}, false},  {"turned.pdf", {378, 284}, false},
        {"annotated.pdf", {378, 504}, false},
        {"locked.pdf", {378, 504}, true},    {"damaged.pdf", {}, false},
        {"empty.pdf", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = qpath(folder.file(c.file));
        const std::optional<QImage> picture = ZQFileThumbManager::thumbnailImage(path, ZQFileThumbManager::default_IconSize);
        if (c.size.isEmpty()) {
            EXPECT_FALSE(picture);
            continue;
        }
        ASSERT_TRUE(picture);
        EXPECT_LE(std::abs(picture->width() - c.size.width()), 1);
        EXPECT_LE(std::abs(picture->height() - c.size.height()), 1);
        if (c.lock) {
            // Both sides come from the same lock image at the same size, so no rounding or
            // renderer difference is allowed for.
            EXPECT_EQ(meanDifference(*picture, homeImage(QStringLiteral("file_lock"), c.size)), 0);
            continue;
        }
        const std::filesystem::path out = folder.file(std::string(c.file) + "-poppler");
        // The -scale-to option fits the longer side of the page, so the longer side of the picture
        // is passed on, whichever it is. With -singlefile the tool adds only .png to the output
        // name, and -cropbox makes it draw the visible box instead of the media box.
        const int longest = std::max(picture->width(), picture->height());
        ASSERT_EQ(runTool({"pdftoppm", "-png", "-singlefile", "-cropbox", "-scale-to", std::to_string(longest),
                           path.toStdString(), out.string()})
                      .exitCode,
                  0);
        const QImage poppler(qpath(out) + ".png");
        ASSERT_FALSE(poppler.isNull());
        EXPECT_LE(std::abs(poppler.width() - picture->width()), 1);
        EXPECT_LE(std::abs(poppler.height() - picture->height()), 1);
        // Anti-aliased edges and a pixel of rounding differ; a page upside down, cut wrong or
        // from the wrong box differs by far more.
        EXPECT_LT(meanDifference(*picture, poppler), 6.0);
    }
}

TEST_F(FileThumbnailsTest, NamesAreTheDigestOfThePath)
{
    // The expected name is written out rather than computed, so a change in the digest or in how
    // the path is turned into bytes fails here. Such a change would leave the pictures already
    // stored under names nobody looks up. The 64 digits keep the name equally long for any path.
    EXPECT_EQ(ZQFileThumbManager::thumbnailFileName(QStringLiteral("/ab.pdf")),
              QStringLiteral("92f72956b0a3d32bcbd21194de0ffbfaec74a51e2d0360c417c18751eb65fdd4.png"));
}

// Two documents whose long paths agree far into their length, and two whose paths differ only
// where an encoding would drop characters, keep pictures of their own.
TEST_F(FileThumbnailsTest, SimilarPathsKeepTheirOwnPictures)
{
    // The folder name alone gives both paths more than 200 characters in common, so a name cut
    // from the front of an encoded path would be the same for both.
    const std::string deep = std::string(200, 'd');
    std::filesystem::create_directories(folder.path() / deep);
    folder.writeFile(deep + "/first.pdf", pagePdf("0 0 300 400", ""));
    folder.writeFile(deep + "/second.pdf", pagePdf("0 0 500 300", ""));
    const QString first = qpath(folder.file(deep + "/first.pdf"));
    const QString second = qpath(folder.file(deep + "/second.pdf"));
    EXPECT_NE(ZQFileThumbManager::thumbnailFileName(first), ZQFileThumbManager::thumbnailFileName(second));
    EXPECT_NE(ZQFileThumbManager::thumbnailFileName(QStringLiteral("/a?b.pdf")),
              ZQFileThumbManager::thumbnailFileName(QStringLiteral("/a>b.pdf")));

    ZQFileThumbManager store(pictures());
    store.saveThumbnail(first);
    store.saveThumbnail(second);
    std::optional<QImage> one, two;
    int answers = 0;
    store.loadThumbnail(first, [&](std::optional<QImage> image) { one = image, ++answers; });
    store.loadThumbnail(second, [&](std::optional<QImage> image) { two = image, ++answers; });
    ASSERT_TRUE(waitFor([&] { return answers == 2; }));
    ASSERT_TRUE(one && two);
    // The first page is upright and the second lies on its side, so if both shared one stored
    // file, one of these checks would fail.
    EXPECT_GT(one->height(), one->width());
    EXPECT_GT(two->width(), two->height());
}

// Reads queued behind writes see what the writes made, in the order asked, and the GUI thread
// never waits while the queue is busy.
TEST_F(FileThumbnailsTest, WritesAndReadsKeepTheirOrderWithoutBlockingTheGui)
{
    ZQFileThumbManager store(pictures());
    std::mutex mutex;
    std::condition_variable wake;
    bool release = false;
    // This task occupies the store's queue until release is set, so everything asked for later has
    // to line up behind it. It uses the locals by reference, so the test must not return before
    // the release, and the checks in between are EXPECT, which carries on after a failure. The
    // predicate also covers a release that comes before the wait begins.
    store.queue().async([&] {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return release; });
    });

    QStringList paths;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "doc" + std::to_string(i) + ".pdf";
        // Even numbers are upright and odd ones lie on their side, so a picture delivered for the
        // wrong path can be recognised at the end.
        folder.writeFile(name, pagePdf(i % 2 ? "0 0 500 300" : "0 0 300 400", ""));
        paths << qpath(folder.file(name));
    }
    QStringList order;
    QList<std::optional<QImage>> read;
    QElapsedTimer queued;
    queued.start();
    for (const QString& path : paths) {
        store.saveThumbnail(path);
        store.loadThumbnail(path, [&order, &read, path](std::optional<QImage> image) {
            order << path;
            read << image;
        });
    }
    // With the queue held, every call came back at once and no answer arrived.
    EXPECT_LT(queued.elapsed(), 500);
    // Gives an answer that was posted too early the chance to arrive, so that the empty list means
    // something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(order.isEmpty());
    {
        // The flag changes under the mutex so that the waiting task cannot test it, miss the
        // change and then sleep through the notification.
        std::lock_guard lock(mutex);
        release = true;
    }
    wake.notify_all();
    ASSERT_TRUE(waitFor([&] { return order.size() == paths.size(); }));
    EXPECT_EQ(order, paths);
    for (int i = 0; i < read.size(); ++i) {
        ASSERT_TRUE(read[i]) << i;
        EXPECT_EQ(read[i]->width() > read[i]->height(), i % 2 == 1) << i;
    }
}

TEST_F(FileThumbnailsTest, MissingPicturesAndNoFolderAnswerNone)
{
    // The first round has a folder without the picture, the second has no folder at all. Callers
    // get the same empty answer either way.
    for (std::optional<QString> place : {std::optional<QString>(pictures()), std::optional<QString>()}) {
        ZQFileThumbManager store(place);
        folder.writeFile("never.pdf", pagePdf("0 0 300 400", ""));
        bool answered = false;
        // Starts out filled, so that finding it empty later proves the callback delivered no
        // picture.
        std::optional<QImage> image = QImage(1, 1, QImage::Format_RGB32);
        store.loadThumbnail(qpath(folder.file("never.pdf")), [&](std::optional<QImage> got) {
            image = got;
            answered = true;
        });
        // The callback must not run inside loadThumbnail, even when there is nothing to read, so
        // callers can count on the call returning first.
        EXPECT_FALSE(answered);
        ASSERT_TRUE(waitFor([&] { return answered; }));
        EXPECT_FALSE(image);
    }
}

// A failed drawing leaves the picture before as it was, byte for byte.
TEST_F(FileThumbnailsTest, AFailedWriteKeepsTheEarlierPicture)
{
    ZQFileThumbManager store(pictures());
    const QString path = qpath(folder.file("changing.pdf"));
    folder.writeFile("changing.pdf", pagePdf("0 0 300 400", ""));
    store.saveThumbnail(path);
    store.queue().drain();
    QFile picture(QDir(pictures()).filePath(ZQFileThumbManager::thumbnailFileName(path)));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const QByteArray before = picture.readAll();
    picture.close();
    // The path is unchanged, so the next drawing aims at the same picture name, but the content
    // can no longer be drawn.
    folder.writeFile("changing.pdf", "%PDF-1.4\nbroken now\n");
    store.saveThumbnail(path);
    store.queue().drain();
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), before);
    // Hidden files are counted too, so a half-written or temporary file left by the failed attempt
    // would show up as a second entry.
    EXPECT_EQ(QDir(pictures()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(FileThumbnailsTest, ClosingADocumentTabWritesItsPicture)
{
    ZQFileThumbManager store(pictures());
    folder.writeFile("closed.pdf", pagePdf("0 0 300 400", ""));
    const QString path = qpath(folder.file("closed.pdf"));
    orlo::NotificationCenter& center = orlo::NotificationCenter::defaultCenter();
    // Nothing is called on the store itself: it hears of the closing tab through the notification
    // centre and must exist before the post. An empty path comes first and must leave no file
    // behind, whether or not the folder was created.
    center.post(HBTabNotifications::HBTabClosingNotification, nullptr,
                {{HBTabNotifications::HBTabContentsFilePathKey, QString("")}});
    store.queue().drain();
    EXPECT_FALSE(QDir(pictures()).exists() && !QDir(pictures()).isEmpty());
    center.post(HBTabNotifications::HBTabClosingNotification, nullptr,
                {{HBTabNotifications::HBTabContentsFilePathKey, path}});
    store.queue().drain();
    const QImage written(QDir(pictures()).filePath(ZQFileThumbManager::thumbnailFileName(path)));
    EXPECT_EQ(written.size(), QSize(378, 504));
}

// At start the recent documents without a picture get one; everything else in the folder goes,
// pictures named in earlier ways too.
TEST_F(FileThumbnailsTest, StartUpSynchronisationMakesMissingPicturesAndDropsTheRest)
{
    // The controller is shared across the process, so the recent list is emptied here and again at
    // the end to keep tests from affecting one another.
    orlo::DocumentController& documents = orlo::DocumentController::shared();
    documents.clearRecentDocuments();
    folder.writeFile("kept.pdf", pagePdf("0 0 300 400", ""));
    folder.writeFile("made.pdf", pagePdf("0 0 500 300", ""));
    const QString kept = qpath(folder.file("kept.pdf"));
    const QString made = qpath(folder.file("made.pdf"));
    documents.noteNewRecentDocumentURL(made);
    documents.noteNewRecentDocumentURL(kept);

    QDir().mkpath(pictures());
    const QDir dir(pictures());
    auto touch = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Plain text instead of a real PNG: if the synchronisation drew this picture again, the bytes
    // would change.
    touch(ZQFileThumbManager::thumbnailFileName(kept), "kept picture");
    touch(QStringLiteral("L2FiLnBkZg.png"), "earlier name");
    // The name has the current form, but its document is not on the recent list, so the file has
    // to go.
    touch(ZQFileThumbManager::thumbnailFileName(QStringLiteral("/no/longer/recent.pdf")), "stale");
    // This hidden file is expected to survive the clean-up, which is why the listing below
    // includes hidden files.
    touch(QStringLiteral(".DS_Store"), "");

    ZQFileThumbManager store(pictures());
    store.syncThumbnailsWithRecentDocuments();
    store.queue().drain();
    // Digest names come in no useful order, so both lists are sorted before they are compared.
    QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QStringList expected = {QStringLiteral(".DS_Store"), ZQFileThumbManager::thumbnailFileName(kept),
                            ZQFileThumbManager::thumbnailFileName(made)};
    expected.sort();
    EXPECT_EQ(left, expected);
    QFile same(dir.filePath(ZQFileThumbManager::thumbnailFileName(kept)));
    ASSERT_TRUE(same.open(QIODevice::ReadOnly));
    EXPECT_EQ(same.readAll(), QByteArray("kept picture"));
    EXPECT_FALSE(QImage(dir.filePath(ZQFileThumbManager::thumbnailFileName(made))).isNull());
    documents.clearRecentDocuments();
}

}  // namespace

namespace {

// A document shown on the home tab gets a picture when it has none, and keeps the one it has.
TEST_F(FileThumbnailsTest, AMissingPictureIsMadeOnceAsked)
{
    ZQFileThumbManager store(pictures());
    folder.writeFile("new.pdf", pagePdf("0 0 300 400", ""));
    const QString path = qpath(folder.file("new.pdf"));
    const QString picture = QDir(pictures()).filePath(ZQFileThumbManager::thumbnailFileName(path));
    store.saveThumbnailIfMissing(path);
    store.queue().drain();
    EXPECT_EQ(QImage(picture).size(), QSize(378, 504));
    // Swaps the drawn picture for marker text. The second request must see that a file exists and
    // leave it alone, without looking at whether it is a readable image. The marker is closed
    // first so that its bytes are on disk by then.
    QFile::remove(picture);
    QFile marker(picture);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("kept");
    marker.close();
    store.saveThumbnailIfMissing(path);
    store.queue().drain();
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), QByteArray("kept"));
}

}  // namespace

namespace {

// The shared store's writers: the open road, a tab's controller when its view loads and when it
// clears, and the browser when it has saved a new document's draft elsewhere.
class FileThumbnailWritersTest : public doctest::AppWindowShellTest {
protected:
    static ZQFileThumbManager& store() { return ZQFileThumbManager::manager(); }
    static QString pictureOf(const QString& file)
    {
        // The folder path is optional and is read here without a check, so these tests need a
        // shared store that has a folder.
        return QDir(*store().thumbFolderPath()).filePath(ZQFileThumbManager::thumbnailFileName(file));
    }
    // The picture of another document under the file's name, as a change by another program
    // leaves it.
    void writeStalePicture(const QString& file)
    {
        // The other page lies on its side and gives 378 by 227, while the tested files give 378 by
        // 504. The size alone therefore tells a stale picture from a new one.
        fixtures.writeFile("other.pdf", pagePdf("0 0 500 300", ""));
        const std::optional<QImage> other = ZQFileThumbManager::thumbnailImage(path("other.pdf"), ZQFileThumbManager::default_IconSize);
        ASSERT_TRUE(other);
        QDir().mkpath(*store().thumbFolderPath());
        ASSERT_TRUE(other->save(pictureOf(file), "PNG"));
    }
    // The file's picture is its first page as poppler draws it.
    void expectPictureOfFirstPage(const QString& file)
    {
        const QImage picture(pictureOf(file));
        // The fixed size, and the 504 passed to poppler below, fit only pages of 300 by 400, so a
        // document checked here needs that shape.
        ASSERT_EQ(picture.size(), QSize(378, 504));
        const std::filesystem::path out = fixtures.file(QFileInfo(file).completeBaseName().toStdString() + "-poppler");
        ASSERT_EQ(runTool({"pdftoppm", "-png", "-singlefile", "-cropbox", "-scale-to", "504", file.toStdString(), out.string()})
                      .exitCode,
                  0);
        const QImage poppler(qpath(out) + ".png");
        ASSERT_FALSE(poppler.isNull());
        EXPECT_LT(meanDifference(picture, poppler), 6.0);
    }
};

// Each road draws the picture again over a stale one, off the GUI thread: with the store's
// queue held the road returns at once and the stale picture is still there.
TEST_F(FileThumbnailWritersTest, EachRoadDrawsAStalePictureAgainWithoutBlockingTheGui)
{
    // Keeps the controllers alive after each road has returned. The cleared road works on the last
    // one added, and the clean-up at the end goes through them all.
    std::vector<std::shared_ptr<ZQMainViewController>> tabs;
    const auto tabShowing = [&](const QString& file) {
        tabs.push_back(std::make_shared<ZQMainViewController>());
        // The document is set before view() is called, so it is already there when the view loads.
        tabs.back()->setDocument(TPDFDocument::createWithURL(file));
        tabs.back()->view();
    };
    struct Road {
        const char* name;
        std::function<void(const QString&)> before;  // runs before the picture goes stale
        std::function<void(const QString&)> run;
    };
    const Road roads[] = {
        {"opened", {},
         [&](const QString& file) {
             bool reported = false;
             controller().openDocumentChecked(file, false, false,
                                              [&](std::shared_ptr<orlo::Document>, bool, std::optional<orlo::DocumentError>) {
                                                  reported = true;
                                              });
             // The store's queue is held while this waits, so the open must be able to report
             // without the picture being drawn.
             ASSERT_TRUE(waitUntil([&] { return reported; }));
         }},
        {"view-loaded", {}, tabShowing},
        {"cleared",
         [&](const QString& file) {
             const std::shared_ptr<ZQMainDocument> document = open(file);
             ASSERT_TRUE(document);
             tabs.push_back(document->mainViewControllerObject());
             // Opening a document asks for a picture too. Draining lets that drawing finish before
             // the stale picture is written, so it cannot replace it later and be taken for the
             // work of clearData.
             store().queue().drain();
         },
         [&](const QString&) { tabs.back()->clearData(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const std::string name = std::string(road.name) + ".pdf";
        fixtures.writeFile(name, pagePdf("0 0 300 400", ""));
        const QString file = path(name);
        if (road.before)
            road.before(file);
        writeStalePicture(file);
        const QByteArray stale = readAll(pictureOf(file));
        ASSERT_FALSE(stale.isEmpty());
        {
            // The hold lasts until the end of this block. The drain has to stay outside it,
            // because the queue cannot run empty while it is held.
            orlo::test::QueueHold hold([](std::function<void()> task) { store().queue().async(std::move(task)); });
            QElapsedTimer timer;
            timer.start();
            road.run(file);
            EXPECT_LT(timer.elapsed(), 1500);
            EXPECT_EQ(readAll(pictureOf(file)), stale) << "drawn while the store's queue was held";
        }
        store().queue().drain();
        expectPictureOfFirstPage(file);
    }
    for (const auto& tab : tabs)
        tab->clearData();
    // Clearing the tabs asks for more drawings, and these have to finish while the fixture files
    // still exist.
    store().queue().drain();
}

// A new document's draft saved elsewhere as its tab closes gets the picture under its new path.
TEST_F(FileThumbnailWritersTest, ADraftSavedToANewPathGetsAPictureThere)
{
    fixtures.writeFile("draft.pdf", pagePdf("0 0 300 400", ""));
    const QString draft = path("draft.pdf");
    const auto document = open(draft);
    ASSERT_TRUE(document);
    document->setIsNewCreated(true);
    const QString chosen = QFileInfo(draft).absolutePath() + "/chosen.pdf";
    // The answers to the save question and the save panel are laid out before the close, because
    // the close itself brings the prompts up.
    prompts->choices = {orlo::SaveChoice::Save};
    prompts->panels = {orlo::SavePanelResult{chosen, ZQMainDocument::kPDFType}};
    browser().canCloseContentsAt(browser().indexOfTabContents(document.get()));
    // The close goes on after canCloseContentsAt returns, so the test waits until the tab is gone.
    // The local pointer keeps the document alive, which keeps the lookup by address meaningful.
    ASSERT_TRUE(waitUntil([&] { return browser().indexOfTabContents(document.get()) == -1; }, 5000));
    store().queue().drain();
    ASSERT_TRUE(QFile::exists(chosen));
    expectPictureOfFirstPage(chosen);
}

}  // namespace
