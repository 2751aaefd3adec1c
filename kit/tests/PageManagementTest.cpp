/*
 * Checks that page edits on a document keep three views of its pages in step: the engine's pages,
 * the kit's page objects and the platform list. Most edits are checked by comparing object
 * identity or page sizes before and after. Two subclasses replace the engine hooks with ones that
 * accept or refuse, while the other tests run the real engine and, in one case, render the written
 * file. Notifications and background answers arrive through the main queue, so a test has to let
 * that queue run before it looks for them.
 */
#include "KitTestHelpers.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPage.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using orlo::test::FixtureFolder;
using kittest::qpath;

namespace {

// A document whose engine accepts every page change with valid indexes, so the kit's side of
// each change (platform list, page objects, notification, change flag) can be followed.
class AcceptingDocument : public TPDFDocument {
protected:
    // An insert may name the index just past the last page, which appends, while the removals,
    // moves and exchanges below need indexes of existing pages. These hooks leave the engine's
    // file untouched; the page count still grows in the tests because the kit keeps its own side
    // up to date after a true answer.
    bool engineInsertPage(uint64_t index, const QSizeF&) override { return index <= pageCount(); }
    bool engineRemovePage(uint64_t index) override { return index < pageCount(); }
    bool engineMovePage(uint64_t from, uint64_t to) override { return from < pageCount() && to < pageCount(); }
    bool engineExchangePage(uint64_t a, uint64_t b) override { return a < pageCount() && b < pageCount(); }
    // Records the arguments before judging the index, so the lists hold one entry per call that
    // reached the engine step. For the pixels it notes just whether a buffer was given.
    bool engineInsertImagePage(uint64_t index, const QSizeF& size, const TPDFPixelBuffer* pixels,
                               const QString& jpegPath) override
    {
        imageSizes.push_back(size);
        withPixels.push_back(pixels != nullptr);
        jpegPaths.push_back(jpegPath);
        return index <= pageCount();
    }
    // A missing page list stands for the whole source and is recorded as "all". The index is a
    // position in this document, not in the source.
    bool engineImportPages(TPDFDocument&, const std::optional<QString>& pages, uint64_t index,
                           std::vector<VTQNamedDestination>*) override
    {
        importedPages.push_back(pages.value_or(QStringLiteral("all")));
        return index <= pageCount();
    }
    bool engineInsertPageCopy(uint64_t sourceIndex, uint64_t index) override
    {
        copied.push_back(sourceIndex);
        return index <= pageCount();
    }

public:
    // The first three lists run in parallel: entry i of each belongs to the same image insert.
    std::vector<QSizeF> imageSizes;
    std::vector<bool> withPixels;
    std::vector<QString> jpegPaths;
    std::vector<QString> importedPages;
    std::vector<uint64_t> copied;
};

// A document whose engine refuses every page change.
class RefusingDocument : public TPDFDocument {
protected:
    bool engineInsertPage(uint64_t, const QSizeF&) override { return false; }
    bool engineRemovePage(uint64_t) override { return false; }
    bool engineMovePage(uint64_t, uint64_t) override { return false; }
    bool engineExchangePage(uint64_t, uint64_t) override { return false; }
    bool engineInsertImagePage(uint64_t, const QSizeF&, const TPDFPixelBuffer*, const QString&) override { return false; }
    bool engineImportPages(TPDFDocument&, const std::optional<QString>&, uint64_t,
                           std::vector<VTQNamedDestination>*) override
    {
        return false;
    }
    bool engineInsertPageCopy(uint64_t, uint64_t) override { return false; }
    bool engineAddPage(TPDFPage&, uint64_t) override { return false; }
};

// Holding shared pointers keeps the earlier objects alive, so a new object can't reuse an old
// address and pass an identity check by accident.
struct Snapshot {
    std::vector<std::shared_ptr<TPDFPage>> pages;
    std::vector<std::shared_ptr<orlo::PDFPage>> platform;
};

// Page objects are made when first asked for, so taking a snapshot makes those of the whole
// document. Call it before a change to have objects whose identity can be followed through it.
Snapshot snapshot(TPDFDocument& document)
{
    Snapshot s;
    for (uint64_t i = 0; i < document.pageCount(); ++i)
        s.pages.push_back(document.pageAtIndex(i));
    // Without a platform document the list stays empty, which the size check in expectOrder then
    // reports.
    auto platform = document.pdfDocument();
    for (int64_t i = 0; platform && i < platform->pageCount(); ++i)
        s.platform.push_back(platform->pageAtIndex(i));
    return s;
}

// The state expected after a change: the former entries at these positions, in order.
void expectOrder(TPDFDocument& document, const Snapshot& before, const std::vector<size_t>& order)
{
    // order[i] is the position in the earlier snapshot of the page now expected at i, so {0, 2, 4}
    // means the former second and fourth pages are gone. The size assertions come first because
    // the loop indexes both lists; a failed one leaves this helper but not the calling test.
    const Snapshot now = snapshot(document);
    ASSERT_EQ(document.pageCount(), order.size());
    ASSERT_EQ(now.platform.size(), order.size()) << "the platform list follows the engine";
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(now.pages[i], before.pages[order[i]]) << "page object at " << i;
        EXPECT_EQ(now.platform[i], before.platform[order[i]]) << "platform page at " << i;
        EXPECT_EQ(now.pages[i]->pageIndexInteger(), i) << "the engine has the page there too";
    }
}

}  // namespace

TEST(PageManagement, ChangesKeepPagesAndThePlatformListInStep)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("five.pdf", 5)));
    kittest::NotificationCounter counted(TPDFDocumentPageCountChangedNotification, document.get());
    const Snapshot original = snapshot(*document);
    ASSERT_EQ(original.platform.size(), 5u);

    // Both indexes refer to the list before the removal. Taking out 1 and then 3 of the shortened
    // list would leave {0, 2, 3} instead of {0, 2, 4}. The whole set posts one notification.
    ASSERT_TRUE(document->removePageAtIndexSet({1, 3}));
    EXPECT_TRUE(document->isNewModified());
    expectOrder(*document, original, {0, 2, 4});
    EXPECT_EQ(counted.count(), 0) << "posted later, on the main queue";
    EXPECT_TRUE(kittest::spinUntil([&] { return counted.count() == 1; }));

    document->setIsNewModified(false);
    // The second index is the page's place in the finished list: the first of three pages moved to
    // 2 ends up last.
    ASSERT_TRUE(document->movePageAtIndex(0, 2));
    expectOrder(*document, original, {2, 4, 0});
    ASSERT_TRUE(document->movePageAtIndex(2, 0));
    expectOrder(*document, original, {0, 2, 4});
    // An exchange leaves the pages between alone: {0, 2, 4} becomes {4, 2, 0}, where a move from 0
    // to 2 would give {2, 4, 0}.
    ASSERT_TRUE(document->exchangePageAtIndex(0, 2));
    expectOrder(*document, original, {4, 2, 0});
    EXPECT_TRUE(document->isNewModified());

    document->setIsNewModified(false);
    // Moving or exchanging a page with itself succeeds but must not mark the document as modified,
    // hence the flag cleared just before.
    EXPECT_TRUE(document->movePageAtIndex(1, 1));
    EXPECT_TRUE(document->exchangePageAtIndex(2, 2));
    EXPECT_FALSE(document->isNewModified()) << "no change, no mark";
    // With three pages left, index 3 is one past the end; that is allowed as an insert position
    // but not for a move or an exchange.
    EXPECT_FALSE(document->movePageAtIndex(0, 3));
    EXPECT_FALSE(document->exchangePageAtIndex(3, 0));
    expectOrder(*document, original, {4, 2, 0});
    // Notifications are posted late, so the queue has to be emptied before an unchanged count
    // proves anything.
    kittest::drainMainQueue();
    EXPECT_EQ(counted.count(), 1) << "moves and exchanges post nothing";

    // The list was {4, 2, 0} in original positions, so the new page at 1 pushes the former third
    // page to 2 and the former first page to 3.
    ASSERT_TRUE(document->insertPage(QSizeF(200, 100), 1));
    EXPECT_EQ(document->pageCount(), 4u);
    const Snapshot inserted = snapshot(*document);
    EXPECT_EQ(inserted.pages[0], original.pages[4]);
    EXPECT_EQ(inserted.pages[2], original.pages[2]);
    EXPECT_EQ(inserted.pages[3], original.pages[0]);
    ASSERT_EQ(inserted.platform.size(), 4u);
    EXPECT_EQ(inserted.platform[1]->boundsForBox(orlo::PDFDisplayBox::MediaBox), QRectF(0, 0, 200, 100));
    EXPECT_EQ(inserted.platform[3], original.platform[0]);
    EXPECT_FALSE(document->insertPage(QSizeF(200, 100), 9));
    // One notification came from the removal, one from the insert, and one from the refused insert
    // at 9, which announces itself although the count stayed at four.
    EXPECT_TRUE(kittest::spinUntil([&] { return counted.count() == 3; }));
}

// The sizes read for layouts are kept between reads and follow every change to the pages.
TEST(PageManagement, PageSizesFollowEveryChange)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("three.pdf", 3, 300, 400)));
    const auto sizes = [&] { return document->pageBoundsSizes(); };
    EXPECT_EQ(sizes(), (std::vector<QSizeF>(3, QSizeF(300, 400))));
    EXPECT_EQ(sizes(), sizes()) << "read again from what was kept";

    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<QSizeF> expected;
    };
    // The steps build on each other, so each expected list starts from the one before. Turning the
    // second page by 90 swaps its 300 x 400 to 400 x 300, and the later steps carry that size
    // along as the page changes place.
    const Step steps[] = {
        {"turned", [&] { document->pageAtIndex(1)->setRotation(90); },
         {QSizeF(300, 400), QSizeF(400, 300), QSizeF(300, 400)}},
        {"given a box", [&] { document->pageAtIndex(0)->setBoundsForBox(QRectF(0, 0, 100, 50), kTPDFDisplayBoxMediaBox); },
         {QSizeF(100, 50), QSizeF(400, 300), QSizeF(300, 400)}},
        {"inserted", [&] { ASSERT_TRUE(document->insertPage(QSizeF(200, 100), 3)); },
         {QSizeF(100, 50), QSizeF(400, 300), QSizeF(300, 400), QSizeF(200, 100)}},
        {"moved", [&] { ASSERT_TRUE(document->movePageAtIndex(3, 0)); },
         {QSizeF(200, 100), QSizeF(100, 50), QSizeF(400, 300), QSizeF(300, 400)}},
        {"exchanged", [&] { ASSERT_TRUE(document->exchangePageAtIndex(0, 3)); },
         {QSizeF(300, 400), QSizeF(100, 50), QSizeF(400, 300), QSizeF(200, 100)}},
        {"removed", [&] { ASSERT_TRUE(document->removePageAtIndex(1)); },
         {QSizeF(300, 400), QSizeF(400, 300), QSizeF(200, 100)}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The flag is cleared so that fresh sizes must come from this step's change and not from a
        // mark an earlier step left. The sizes were also read after the previous step, so a stale
        // list is there to be returned if the change fails to drop it.
        document->setIsNewModified(false);
        step.change();
        EXPECT_EQ(sizes(), step.expected);
    }
}

TEST(PageManagement, RefusedChangesChangeNothingButStillAnnounceCountChanges)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL<RefusingDocument>(qpath(folder.makePdf("three.pdf", 3)));
    kittest::NotificationCounter counted(TPDFDocumentPageCountChangedNotification, document.get());
    const Snapshot original = snapshot(*document);

    // Three ways for a removal to fail: an empty set, an index past the end, and a valid set the
    // engine turns down.
    EXPECT_FALSE(document->removePageAtIndexSet({}));
    EXPECT_FALSE(document->removePageAtIndex(3));
    EXPECT_FALSE(document->removePageAtIndexSet({0, 1}));
    EXPECT_FALSE(document->movePageAtIndex(0, 2));
    EXPECT_FALSE(document->exchangePageAtIndex(0, 1));
    EXPECT_FALSE(document->insertPage(QSizeF(100, 100), 0));
    expectOrder(*document, original, {0, 1, 2});
    EXPECT_FALSE(document->isNewModified());
    // The three removals and the insert each post once despite being refused; the move and the
    // exchange post nothing, which makes four.
    EXPECT_TRUE(kittest::spinUntil([&] { return counted.count() == 4; }));
}

TEST(PageManagement, ImagePagesTakeThePixelsWithAlphaAndAJpegWithout)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL<AcceptingDocument>(qpath(folder.makePdf("one.pdf", 1)));
    // An opaque picture already of the page's size goes in as a JPEG; resized, it is redrawn
    // with alpha and goes in as pixels.
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::green);
    ASSERT_TRUE(photo.save(QString::fromStdString(folder.file("photo.jpg").string()), "JPEG"));
    QImage opaque(30, 20, QImage::Format_RGB32);
    opaque.fill(Qt::green);
    QImage translucent(30, 20, QImage::Format_ARGB32);
    // Half transparency can't be carried by a JPEG, so this picture has to reach the engine as
    // pixels.
    translucent.fill(QColor(255, 0, 0, 128));
    ASSERT_TRUE(translucent.save(QString::fromStdString(folder.file("mark.png").string()), "PNG"));

    // The inserts at 0, 2 and 0 leave the order opaque, photo, the original page, mark. The
    // platform checks at the end rely on it: index 0 is 30 x 20, and indexes 1 and 3 are 300 x
    // 200.
    ASSERT_TRUE(document->insertPage(QSizeF(300, 200), qpath(folder.file("photo.jpg")), 0));
    ASSERT_TRUE(document->insertPage(QSizeF(300, 200), qpath(folder.file("mark.png")), 2));
    ASSERT_TRUE(document->insertPage(QSizeF(300, 200), opaque, 0));
    // An unreadable file and a null image are turned down before the engine step, so the recorded
    // lists stay at three entries.
    EXPECT_FALSE(document->insertPage(QSizeF(300, 200), qpath(folder.file("absent.png")), 0));
    EXPECT_FALSE(document->insertPage(QSizeF(300, 200), QImage(), 0));

    ASSERT_EQ(document->withPixels.size(), 3u);
    EXPECT_EQ(document->withPixels, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(document->imageSizes[0], QSizeF(300, 200));
    EXPECT_EQ(document->imageSizes[1], QSizeF(300, 200));
    EXPECT_EQ(document->imageSizes[2], QSizeF(30, 20)) << "an opaque image in memory keeps its own size";
    EXPECT_TRUE(document->jpegPaths[0].endsWith(QStringLiteral(".jpg")));
    // The file handed to the engine still exists after the insert has returned.
    EXPECT_TRUE(QFileInfo::exists(document->jpegPaths[0]));
    EXPECT_TRUE(document->jpegPaths[1].isEmpty());

    EXPECT_EQ(document->pageCount(), 4u);
    auto platform = document->pdfDocument();
    ASSERT_EQ(platform->pageCount(), 4);
    EXPECT_EQ(platform->pageAtIndex(0)->boundsForBox(orlo::PDFDisplayBox::MediaBox), QRectF(0, 0, 30, 20));
    EXPECT_EQ(platform->pageAtIndex(1)->boundsForBox(orlo::PDFDisplayBox::MediaBox), QRectF(0, 0, 300, 200));
    EXPECT_EQ(platform->pageAtIndex(3)->boundsForBox(orlo::PDFDisplayBox::MediaBox), QRectF(0, 0, 300, 200));
}

TEST(PageManagement, ImportsNameTheirPagesAndCopiesStayApart)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL<AcceptingDocument>(qpath(folder.makePdf("two.pdf", 2)));
    auto source = TPDFDocument::createWithURL(qpath(folder.makePdf("four.pdf", 4)));
    kittest::NotificationCounter counted(TPDFDocumentPageCountChangedNotification, document.get());
    const auto before = document->pageAtIndex(0);

    // The set holds indexes from 0 and the engine takes page numbers from 1, in ascending order:
    // {3, 0, 2} becomes "1,3,4". The platform list grows from two pages to five.
    ASSERT_TRUE(document->importPages(std::set<uint64_t>{3, 0, 2}, source, 1));
    EXPECT_EQ(document->importedPages.back(), QStringLiteral("1,3,4"));
    auto platform = document->pdfDocument();
    ASSERT_EQ(platform->pageCount(), 5);
    // The first imported page is the source's index 0, inserted at 1 here.
    EXPECT_NE(platform->pageAtIndex(1), source->pdfDocument()->pageAtIndex(0)) << "a copy, not the source's page";
    EXPECT_NE(document->pageAtIndex(0), before) << "every page object is made anew";

    ASSERT_TRUE(document->importPages(std::nullopt, source, 0));
    EXPECT_EQ(document->importedPages.back(), QStringLiteral("all"));
    // Read through the pointer fetched before this import, so the platform document is changed in
    // place and not replaced.
    EXPECT_EQ(platform->pageCount(), 9);
    EXPECT_FALSE(document->importPages(std::set<uint64_t>{7}, source, 0)) << "no page of the source";
    EXPECT_FALSE(document->importPages(std::nullopt, nullptr, 0));

    // A page of the same document goes in as a copy of itself; one of another is imported.
    const uint64_t count = document->pageCount();
    // The copy goes in at 0 and pushes the page it was made from, then at 1, to 2. That is why
    // platform pages 0 and 2 are compared below.
    ASSERT_TRUE(document->insertPageObject(document->pageAtIndex(1), 0));
    EXPECT_EQ(document->copied.back(), 1u);
    EXPECT_EQ(document->pageCount(), count + 1);
    EXPECT_NE(platform->pageAtIndex(0), platform->pageAtIndex(2)) << "the platform page is copied too";
    ASSERT_TRUE(document->insertPageObject(source->pageAtIndex(2), 0));
    EXPECT_EQ(document->importedPages.back(), QStringLiteral("3"));
    // A page object that belongs to no document can't be inserted.
    EXPECT_FALSE(document->insertPageObject(std::make_shared<TPDFPage>(), 0));
    // The result of the wait is left unchecked so that the comparison after it reports the actual
    // count on failure.
    kittest::spinUntil([&] { return counted.count() == 6; }, 500);
    EXPECT_EQ(counted.count(), 6);
}

// Pages put in one at a time within an import run: a link leads to the copy of its page when a
// later insert brings that page, and a link whose page none brought leaves the page, also from
// the page object made meanwhile.
TEST(PageManagement, AnImportRunKeepsTheLinksBetweenItsPages)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("two.pdf", 2)));
    // The source's first page carries two links, one to its second page and one to its third. Only
    // the second page is brought along later.
    auto source = TPDFDocument::createWithURL(qpath(kittest::annotatedFile(
        folder, {{0, 1}, {}, {}},
        {"/Subtype /Link /Rect [10 10 50 30] /Dest [4 0 R /Fit]", "/Subtype /Link /Rect [60 10 90 30] /Dest [5 0 R /Fit]"})));
    std::shared_ptr<TPDFPage> inserted;
    {
        // The run lasts as long as this object, and links still without a target are settled when
        // it is destroyed. It needs a name and a scope of its own: an unnamed temporary would end
        // before the first insert.
        const TPDFDocument::ImportRun run(document, source);
        ASSERT_TRUE(document->insertPageObject(source->pageAtIndex(0), 1));
        // Asking for the page here makes its object while the run is open, so there is an existing
        // annotation list that the end of the run has to correct.
        inserted = document->pageAtIndex(1);
        ASSERT_TRUE(document->insertPageObject(source->pageAtIndex(1), 2));
        inserted = document->pageAtIndex(1);
        ASSERT_TRUE(inserted && inserted->annotations());
        EXPECT_EQ(inserted->annotations()->size(), 2u) << "the run may still bring the third page";
    }
    ASSERT_EQ(document->pageAtIndex(1), inserted);
    ASSERT_TRUE(inserted->annotations());
    // The link to the third page was dropped when the run ended, in the same page object as
    // before.
    ASSERT_EQ(inserted->annotations()->size(), 1u);
    const auto link = std::dynamic_pointer_cast<TPDFLinkAnnotation>(inserted->annotations()->front());
    ASSERT_TRUE(link && link->destination());
    // The target was index 1 in the source; its copy sits at 2 here because the document's own
    // first page comes before both inserted pages.
    EXPECT_EQ(link->destination()->pageIndex(), 2);
}

TEST(PageManagement, ImagePagesShowWhatLiesBeneathTheirSeeThroughParts)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("one.pdf", 1)));
    // Three strips: see-through (its colour channels black), half-covering blue, opaque red.
    QImage picture(30, 10, QImage::Format_ARGB32);
    // Transparent pixels have black colour channels, so a page that lost the alpha would show
    // black in the first strip and not the white beneath.
    picture.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 30; ++x)
            picture.setPixelColor(x, y, x < 20 ? QColor(0, 0, 255, 128) : QColor(255, 0, 0));
    ASSERT_TRUE(document->insertPage(QSizeF(300, 100), picture, 1));

    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    const auto png = folder.file("page.png");
    // At 72 dots per inch one point is one pixel, so the page comes out as 300 x 100. The tool
    // counts pages from 1, so "2" is the page inserted at index 1.
    const auto drawn = orlo::test::runTool({"mutool", "draw", "-r", "72", "-o", png.string(), out.string(), "2"});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    const QImage shown(QString::fromStdString(png.string()));
    ASSERT_EQ(shown.size(), QSize(300, 100));

    struct Case {
        int x;
        QColor expected;
    };
    // The picture is enlarged ten times, so each strip is 100 pixels wide and x = 50, 150 and 250
    // are their middles. Blue at alpha 128 over white leaves 255 - 128 = 127 in red and green, and
    // 255 in blue.
    for (const Case& c : {Case{50, QColor(255, 255, 255)}, Case{150, QColor(127, 127, 255)}, Case{250, QColor(255, 0, 0)}}) {
        const QColor got = shown.pixelColor(c.x, 50);
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(got.red(), c.expected.red(), 3);
        EXPECT_NEAR(got.green(), c.expected.green(), 3);
        EXPECT_NEAR(got.blue(), c.expected.blue(), 3);
    }
}

// The facts read for page lists agree with what the page objects answer, without making them,
// and follow changes made through the page objects; the range is clipped to the pages.
TEST(PageManagement, PageFactsAgreeWithPageObjects)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("four.pdf", 4, 300, 400)));
    ASSERT_EQ(document->pageCount(), 4u);
    EXPECT_EQ(document->pageFacts(0, 4).size(), 4u);
    // This has to come before the first pageAtIndex call below, which makes page objects.
    EXPECT_TRUE(document->madePages().empty()) << "no page object made by the read";

    // Each change is made through a page object and must be visible in the next read of the facts.
    // The first page stays as it was for comparison.
    document->pageAtIndex(1)->setRotation(90);
    document->pageAtIndex(2)->setBoundsForBox(QRectF(10, 20, 150, 200), kTPDFDisplayBoxCropBox);
    document->pageAtIndex(3)->setRotation(270);
    const auto facts = document->pageFacts(0, 4);
    ASSERT_EQ(facts.size(), 4u);
    for (uint64_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto page = document->pageAtIndex(i);
        EXPECT_EQ(facts[i].cropBoxSize, page->boundsForBox(kTPDFDisplayBoxCropBox).size());
        EXPECT_EQ(facts[i].rotation, page->rotation());
        EXPECT_EQ(facts[i].objectNumber, page->getPageObjNum());
    }
    EXPECT_EQ(facts[2].cropBoxSize, QSizeF(150, 200));

    struct Range {
        uint64_t from, count;
        size_t expected;
    };
    // From index 2 of four pages, a request for ten yields the two that remain. A start at or past
    // the end yields an empty list and no failure.
    for (const Range& range : {Range{2, 10, 2}, Range{3, 1, 1}, Range{4, 1, 0}, Range{9, 2, 0}}) {
        SCOPED_TRACE(range.from);
        const auto read = document->pageFacts(range.from, range.count);
        ASSERT_EQ(read.size(), range.expected);
        if (!read.empty()) {
            EXPECT_EQ(read.front().objectNumber, facts[range.from].objectNumber);
        }
    }

    // The optional tells "not answered yet" apart from an answer that is an empty list. The
    // callback writes to it by reference, so the test waits for the answer before going on.
    std::optional<std::vector<TPDFDocument::PageFacts>> later;
    document->pageFactsInBackground(1, 2, [&](std::vector<TPDFDocument::PageFacts> read) { later = std::move(read); });
    EXPECT_FALSE(later) << "answered on the main queue, not at once";
    ASSERT_TRUE(kittest::spinUntil([&] { return later.has_value(); }));
    ASSERT_EQ(later->size(), 2u);
    // The read began at index 1, so entry 0 is the turned page and entry 1 the one with the
    // changed crop box.
    EXPECT_EQ((*later)[0].rotation, 90);
    EXPECT_EQ((*later)[1].cropBoxSize, QSizeF(150, 200));
}

// A page object asked for in the background is made on the engine queue and installed on the
// main thread: the same object the document answers from then on, one made already as it is, an
// index past the end none, and after a change of the page list the page at the index by then.
TEST(PageManagement, PagesMadeInTheBackgroundAreTheDocumentsOwn)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("four.pdf", 4, 300, 400)));
    ASSERT_EQ(document->pageCount(), 4u);
    const std::vector<TPDFDocument::PageFacts> before = document->pageFacts(0, 4);
    auto ask = [&](uint64_t index) {
        // The outer optional says whether an answer came, the pointer inside whether it holds a
        // page; an index past the end gives an answer holding null. The callback shares ownership,
        // so an answer arriving late still has somewhere to go.
        auto answer = std::make_shared<std::optional<std::shared_ptr<TPDFPage>>>();
        document->pageInBackground(index, [answer](std::shared_ptr<TPDFPage> page) { *answer = std::move(page); });
        EXPECT_FALSE(answer->has_value()) << "answered on the main queue, not at once";
        return answer;
    };
    auto await = [](const std::shared_ptr<std::optional<std::shared_ptr<TPDFPage>>>& answer) {
        EXPECT_TRUE(kittest::spinUntil([&] { return answer->has_value(); }));
        // A request that was not answered in time also gives null here, but the expectation above
        // has then already failed.
        return answer->value_or(nullptr);
    };

    const auto second = await(ask(1));
    ASSERT_TRUE(second);
    // Looks up an object made earlier, which shows that the background answer was installed in the
    // document.
    EXPECT_EQ(document->loadedPageAtIndex(1), second) << "installed";
    EXPECT_EQ(second->getPageObjNum(), before[1].objectNumber);
    EXPECT_TRUE(second->annotations().has_value()) << "with its annotation list, as a page made on the main thread";
    EXPECT_EQ(await(ask(1)), second) << "a page made already is answered as it is";
    EXPECT_EQ(await(ask(4)), nullptr);

    // Asked for the first page, answered after the first and third pages swapped places.
    const auto pending = ask(0);
    // The main queue has not run since the request, so the exchange happens before the answer can
    // be delivered. The request is for an index, not for a particular page, so the answer must be
    // the former third page, now at 0.
    ASSERT_TRUE(document->exchangePageAtIndex(0, 2));
    const auto first = await(pending);
    ASSERT_TRUE(first);
    // The object numbers were read before the exchange and stay with their pages, so entry 2
    // identifies the former third page wherever it is now.
    EXPECT_EQ(first->getPageObjNum(), before[2].objectNumber);
    EXPECT_EQ(document->pageAtIndex(0), first);
}
