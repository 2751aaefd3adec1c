/*
 * Exercises document comparison end to end with GoogleTest: small PDFs are generated in a fixture
 * folder, opened, compared, and the outcome is checked in memory and in saved files. The content
 * tests cover result lists, colours, highlights, the interleaved comparison document and a long
 * run on a worker thread; the overlay test covers recolouring and blending down to single pixels.
 * Saved files are judged by separate programs (qpdf, pdfinfo, pdftotext, pdftoppm), so a file the
 * kit itself accepts can still fail. The tests share no state beyond the helpers at the top, since
 * each one builds its own folder and documents.
 */
#include "KitTestHelpers.h"

#include "compare/TPDFCompareContent.h"
#include "compare/TPDFCompareOverlay.h"
#include "compare/TPDFCompareResults.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/compare/VTQPDFCompare.h"
#include "core/compare/VTQPDFCompareDrawings.h"
#include "support/FileSizeLimit.h"
#include "support/FixtureFolder.h"

#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <thread>

using namespace orlo::test;
using kittest::qpath;

namespace {

// Pages of the size, each with its own line of words.
std::filesystem::path comparePages(const FixtureFolder& folder, const std::string& name,
                                   const std::vector<std::string>& lines, const std::string& size = "0 0 300 400")
{
    // The line goes into a PDF literal string without escaping, so an unbalanced parenthesis or a
    // backslash in it would corrupt the page. The text starts at x 30, y 100, so a page size
    // passed in has to contain that point to show it.
    std::vector<std::string> pages;
    for (const std::string& line : lines)
        pages.push_back("%%MediaBox " + size + "\n%%Font Helv Helvetica\nBT /Helv 12 Tf 30 100 Td (" + line +
                        ") Tj ET\n");
    return folder.makePdfFromPages(name, pages);
}

// Numbers start at 1 although page indices start at 0: the line for index 0 reads "the page number
// 1 of this text". A different word lets a search tell two documents apart.
std::vector<std::string> numberedLines(int count, const std::string& word = "page")
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("the " + word + " number " + std::to_string(i + 1) + " of this text");
    return lines;
}

// EXPECT is used because the ASSERT macros return without a value and so cannot compile in a
// function that returns one. A failed open is therefore reported here, but the test carries on
// with the returned document.
std::shared_ptr<TPDFDocument> openCompared(const std::filesystem::path& path)
{
    auto document = TPDFDocument::createWithURL(qpath(path));
    EXPECT_TRUE(document->document()) << path;
    return document;
}

// Callers capture locals by reference and read them on the next line, so they rely on the task
// having finished when this returns.
void onEngineQueue(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// Giving a page range makes pdfinfo print a size line for each page in it instead of a single one
// for the document; the size checks search for those lines.
std::string pdfInfo(const std::filesystem::path& pdf)
{
    return runTool({"pdfinfo", "-f", "1", "-l", "100", pdf.string()}).output;
}

}  // namespace

TEST(KitCompareContent, MissingDocumentsGiveNoComparer)
{
    FixtureFolder folder;
    auto document = openCompared(comparePages(folder, "one.pdf", numberedLines(1)));
    auto none = TPDFDocument::createWithURL(QStringLiteral("/nonexistent/none.pdf"));
    EXPECT_FALSE(TPDFCompareContent::create(document, nullptr));
    EXPECT_FALSE(TPDFCompareContent::create(nullptr, document));
    EXPECT_FALSE(TPDFCompareContent::create(document, none));
    EXPECT_FALSE(TPDFCompareOverlay::create(document, nullptr));
    // The same document stands on both sides, so the missing string is the one thing that can make
    // these two calls fail. The last call, with both strings present, is the control that proves
    // it.
    EXPECT_FALSE(TPDFCompareOverlay::create(document, std::nullopt, document, QStringLiteral("1")));
    EXPECT_FALSE(TPDFCompareOverlay::create(document, QStringLiteral("1"), document, std::nullopt));
    EXPECT_TRUE(TPDFCompareOverlay::create(document, QStringLiteral("1"), document, QStringLiteral("1")));
}

TEST(KitCompareContent, EdgeCases)
{
    FixtureFolder folder;
    // With four and six pages, index 4 is past the end of the first document and the fifth page of
    // the second. Swapping the two turns the expected insert into a delete.
    auto four = openCompared(comparePages(folder, "four.pdf", numberedLines(4)));
    auto six = openCompared(comparePages(folder, "six.pdf", numberedLines(6)));
    const QRectF wholePage(0, 0, 300, 400);

    // A page on one side only: one whole-page result, the other index -1.
    struct PageCase {
        std::shared_ptr<TPDFDocument> oldDocument, newDocument;
        int type;
        int oldIndex, newIndex;
    };
    for (const PageCase& c : {PageCase{four, six, TPDFCompareResult::Insert, -1, 4},
                              PageCase{six, four, TPDFCompareResult::Delete, 4, -1}}) {
        auto content = TPDFCompareContent::create(c.oldDocument, c.newDocument);
        ASSERT_TRUE(content);
        auto results = content->compare(4, 4, TPDFCompareContent::TextAndImages, false);
        ASSERT_TRUE(results);
        const auto text = results->textResults();
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(text[0].type, c.type);
        EXPECT_EQ(text[0].oldPageIndex, c.oldIndex);
        EXPECT_EQ(text[0].newPageIndex, c.newIndex);
        // Just the side that has the page is checked for bounds: the new side for an insert, the
        // old side for a delete.
        EXPECT_EQ(c.type == TPDFCompareResult::Insert ? text[0].newBounds : text[0].oldBounds, wholePage);
        EXPECT_EQ(results->insertCount(), c.type == TPDFCompareResult::Insert ? 1 : 0);
        EXPECT_EQ(results->deleteCount(), c.type == TPDFCompareResult::Delete ? 1 : 0);
    }

    auto content = TPDFCompareContent::create(four, six);
    struct OpacityCase {
        double opacity;
        uint32_t stored;
    };
    // Opacity is stored on a 0 to 255 scale with the fraction dropped: 0.5 gives 127.5 and is kept
    // as 127. Values outside 0 to 1 on either side become fully opaque, so -0.1 gives 255 while an
    // exact 0 stays 0. The last case makes sure that 254.0 / 255 comes back as 254 and does not
    // lose one to floating-point rounding.
    for (const OpacityCase& c : {OpacityCase{0.5, 127}, OpacityCase{2.0, 255}, OpacityCase{-0.1, 255},
                                 OpacityCase{0, 0}, OpacityCase{254.0 / 255, 254}}) {
        content->setDeleteOpacity(c.opacity);
        EXPECT_EQ(content->comparer()->deleteColor.alpha, c.stored) << c.opacity;
    }
    // 0.2 * 255 is 51. The 50 expected for replace has not been set in this test, so it shows that
    // neither the delete nor the insert setter reached it.
    content->setInsertOpacity(0.2);
    EXPECT_EQ(content->comparer()->insertColor.alpha, 51u);
    EXPECT_EQ(content->comparer()->replaceColor.alpha, 50u) << "each kind has its own opacity";
    content->setReplaceColor(Qt::blue);
    const auto& replace = content->comparer()->replaceColor;
    EXPECT_EQ((std::array<uint32_t, 3>{replace.red, replace.green, replace.blue}), (std::array<uint32_t, 3>{0, 0, 255}));
    // A default QColor is invalid. Its own components are black, so a setter that copied them
    // would turn the green to 0.
    content->setInsertColor(QColor());
    EXPECT_EQ(content->comparer()->insertColor.green, 255u) << "no colour changes nothing";
}

TEST(KitCompareContent, TextResultsComeLastFirst)
{
    FixtureFolder folder;
    auto oldDocument = openCompared(comparePages(folder, "old.pdf", {"alpha beta gamma delta epsilon zeta eta"}));
    auto newDocument = openCompared(comparePages(folder, "new.pdf", {"alpha BETA gamma epsilon zeta NEW eta"}));
    auto content = TPDFCompareContent::create(oldDocument, newDocument);
    // The raw engine result serves as the reference. The engine is called directly here, so the
    // call is put on the queue by hand, whereas compare() below is called straight from the test
    // thread.
    VTQPDFCompareResults engine;
    onEngineQueue([&] { engine = content->comparer()->doCompare(0, 0, TPDFCompareContent::TextOnly, false); });
    // One word is replaced, one removed and one added, so three results are expected at least. A
    // shorter list would say little about its order.
    ASSERT_GE(engine.textResults.size(), 3u);
    const auto results = content->compare(0, 0, TPDFCompareContent::TextOnly, false);
    const auto text = results->textResults();
    ASSERT_EQ(text.size(), engine.textResults.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Mirrors the index: with three results, i = 0 reads engine entry 2 and i = 2 reads entry
        // 0.
        const auto& e = engine.textResults[engine.textResults.size() - 1 - i];
        EXPECT_EQ(text[i].type, e.type) << i;
        // The engine gives edges in PDF space, where y grows upwards, so top minus bottom is the
        // positive height and the QRectF starts at the bottom edge.
        EXPECT_EQ(text[i].oldBounds, QRectF(e.oldRect.left, e.oldRect.bottom, e.oldRect.right - e.oldRect.left,
                                            e.oldRect.top - e.oldRect.bottom))
            << i;
    }
    EXPECT_EQ(results->deleteCount(), engine.deleteCount);
    EXPECT_EQ(results->insertCount(), engine.insertCount);
    EXPECT_EQ(results->replaceCount(), engine.replaceCount);
    EXPECT_GE(results->replaceCount(), 1);

    // Highlights go into both documents, which are then changed.
    EXPECT_FALSE(oldDocument->isNewModified());
    content->compare(0, 0, TPDFCompareContent::TextOnly, true);
    EXPECT_TRUE(oldDocument->isNewModified());
    EXPECT_TRUE(newDocument->isNewModified());
    const auto saved = folder.file("highlighted.pdf");
    ASSERT_TRUE(newDocument->writeCopyToURL(qpath(saved)));
    EXPECT_TRUE(qpdfCheck(saved));
    // The --qdf form writes streams uncompressed, so the annotation name can be found by a plain
    // text search.
    EXPECT_NE(runTool({"qpdf", "--qdf", saved.string(), "-"}).output.find("/Highlight"), std::string::npos);
}

TEST(KitCompareContent, ComparisonDocumentInterleavesAndKeepsTheTargetOnFailure)
{
    FixtureFolder folder;
    auto three = openCompared(comparePages(folder, "three.pdf", numberedLines(3)));
    auto two = openCompared(comparePages(folder, "two.pdf", numberedLines(2, "leaf"), "0 0 200 250"));
    auto content = TPDFCompareContent::create(three, two);
    const auto target = folder.file("comparison.pdf");
    folder.writeFile("comparison.pdf", "an older file");
    ASSERT_TRUE(content->saveAsComparisonDocumentWithFilePath(qpath(target)));
    EXPECT_TRUE(qpdfCheck(target));
    const std::string info = pdfInfo(target);
    // Three and two pages give six, not five, because the shorter side is filled up. The order is
    // old 1, new 1, old 2, new 2, old 3, and then a sixth page that has the 200 x 250 size of the
    // shorter document.
    EXPECT_NE(info.find("Pages:           6"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    6 size:  200 x 250 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    5 size:  300 x 400 pts"), std::string::npos) << info;
    const std::string text = runTool({"pdftotext", target.string(), "-"}).output;
    EXPECT_LT(text.find("page number 1"), text.find("leaf number 1"));
    EXPECT_LT(text.find("leaf number 2"), text.find("page number 3"));

    folder.writeFile("kept.pdf", "an older file");
    {
        // The inner block confines the limit to this one save; the older file is written before it
        // and read back after it.
        FileSizeLimit limit(200);
        EXPECT_FALSE(content->saveAsComparisonDocumentWithFilePath(qpath(folder.file("kept.pdf"))));
    }
    EXPECT_EQ(folder.readFile("kept.pdf"), "an older file");
    EXPECT_FALSE(content->saveAsComparisonDocumentWithFilePath(QString()));
}

TEST(KitCompareContent, LongCompareLeavesTheQueueToOtherDocuments)
{
    FixtureFolder folder;
    constexpr int kPages = 300;
    auto oldDocument = openCompared(comparePages(folder, "old300.pdf", numberedLines(kPages)));
    std::vector<std::string> changed = numberedLines(kPages);
    // Changes indices 0, 7, 14 and so on up to 294, which is 43 of the 300 pages.
    for (int i = 0; i < kPages; i += 7)
        changed[size_t(i)] = "a changed line on page " + std::to_string(i + 1);
    auto newDocument = openCompared(comparePages(folder, "new300.pdf", changed));
    auto shown = openCompared(comparePages(folder, "shown.pdf", numberedLines(8, "view")));
    auto content = TPDFCompareContent::create(oldDocument, newDocument);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < kPages; ++i)
        pairs.emplace_back(i, i);

    // Tells the drawing loop when to stop. The results vector itself is not atomic, so it is read
    // only after the join.
    std::atomic<bool> done{false};
    std::vector<std::shared_ptr<TPDFCompareResults>> results;
    QElapsedTimer total;
    total.start();
    // The worker uses locals by reference and must be joined before they go out of scope. That is
    // why the loop below uses EXPECT: an ASSERT would return early and destroy a joinable thread,
    // which terminates the program.
    std::thread worker([&] {
        results = content->comparePages(pairs, TPDFCompareContent::TextOnly, false);
        done = true;
    });
    // The GUI thread draws the other document the whole time, as the view does.
    qint64 longest = 0;
    int drawn = 0;
    while (!done) {
        QElapsedTimer wait;
        wait.start();
        // Cycles through the eight pages of a document that takes no part in the comparison,
        // timing each draw separately so that one long stall shows up in the maximum.
        const QImage image = shown->pageAtIndex(uint64_t(drawn % 8))->nimbrakitThumbnailOfSize(QSizeF(150, 200));
        longest = std::max(longest, wait.elapsed());
        EXPECT_FALSE(image.isNull());
        ++drawn;
    }
    worker.join();
    const qint64 compareTime = total.elapsed();
    ASSERT_EQ(results.size(), size_t(kPages));
    // Counts pages, not changes: the sum of the three counts is compared with 0 first, so each
    // page adds 0 or 1 however many differences it has. The expected (300 + 6) / 7 is 43 in
    // integer division, the number of changed lines.
    int replaced = 0;
    for (const auto& r : results)
        replaced += r->replaceCount() + r->insertCount() + r->deleteCount() > 0;
    EXPECT_EQ(replaced, (kPages + 6) / 7);
    EXPECT_GT(drawn, 0) << "the view drew while the pairs were compared";
    std::cout << "300-page compare: " << compareTime << " ms, " << drawn << " pages drawn meanwhile, longest wait "
              << longest << " ms\n";
    // Timings are printed and recorded but not asserted, so a slow machine does not fail the test.
    RecordProperty("longest_gui_wait_ms", int(longest));

    // A cancel is read between pairs.
    std::atomic<bool> cancel{true};
    // The flag is already set before the call, so the answer has to be an empty list and not a
    // partial one.
    EXPECT_TRUE(content->comparePages(pairs, TPDFCompareContent::TextOnly, false, &cancel).empty());
}

TEST(KitCompareOverlay, ColoursAndBlendModesInPixels)
{
    FixtureFolder folder;
    // Old: a box on the left and one in the middle; new: one on the right and one in the middle.
    const std::string head = "%%MediaBox 0 0 300 400\n0 0 0 rg\n";
    // The boxes are 60 wide and 100 high, centred at x 50, 150 and 250 and at y 200. The page is
    // 400 high, so y 200 stays 200 when the image counts rows from the top.
    const auto oldPath = folder.makePdfFromPages("old.pdf", {head + "20 150 60 100 re f\n120 150 60 100 re f\n"});
    const auto newPath = folder.makePdfFromPages("new.pdf", {head + "220 150 60 100 re f\n120 150 60 100 re f\n"});
    auto oldDocument = openCompared(oldPath);
    auto newDocument = openCompared(newPath);
    // Neither colour is passed to the overlay below, so these are the colours it uses by default.
    const QColor oldColour(245, 40, 27), newColour(49, 193, 255);
    struct Case {
        int blend;
        QColor middle;
    };
    // For 4 and 20 the overlap takes the lower value of each channel: 49 from the new colour, 40
    // and 27 from the old. For 0 the new colour simply covers the old one.
    for (const Case& c : {Case{4, QColor(49, 40, 27)}, Case{20, QColor(49, 40, 27)}, Case{0, newColour}}) {
        auto overlay = TPDFCompareOverlay::create(oldDocument, newDocument);
        ASSERT_TRUE(overlay->setBlendMod(c.blend));
        ASSERT_TRUE(overlay->compare());
        auto result = overlay->comparisonDocument();
        overlay.reset();
        ASSERT_TRUE(result);
        ASSERT_EQ(result->pageCount(), 1u);
        EXPECT_FALSE(result->pageAtIndex(0)->nimbrakitThumbnailOfSize(QSizeF(30, 40)).isNull())
            << "the result reads its pages after its comparer is gone";
        const auto saved = folder.file("overlay.pdf");
        ASSERT_TRUE(result->writeCopyToURL(qpath(saved)));
        EXPECT_TRUE(qpdfCheck(saved));
        // At 72 dpi one pixel is one point, so page coordinates can be used as pixel positions.
        // pdftoppm adds the extension itself, which is why the output name has none.
        runTool({"pdftoppm", "-r", "72", "-png", "-singlefile", saved.string(), folder.file("overlay").string()});
        const QImage page(qpath(folder.file("overlay.png")));
        ASSERT_FALSE(page.isNull());
        // Allows a difference of up to 7 in each channel, so small rounding in rendering does not
        // count as a wrong colour.
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
                   std::abs(a.blue() - b.blue()) < 8;
        };
        EXPECT_TRUE(near(page.pixelColor(50, 200), oldColour)) << c.blend << ": " << page.pixelColor(50, 200).name().toStdString();
        EXPECT_TRUE(near(page.pixelColor(250, 200), newColour)) << c.blend << ": " << page.pixelColor(250, 200).name().toStdString();
        EXPECT_TRUE(near(page.pixelColor(150, 200), c.middle)) << c.blend << ": " << page.pixelColor(150, 200).name().toStdString();
    }

    auto overlay = TPDFCompareOverlay::create(oldDocument, newDocument);
    // A reference into the overlay's comparer, so it is good only while the overlay lives. In the
    // engine's field names, Compare is the old side and Compared the new one.
    VTQPDFCompareDrawings& engine = *overlay->comparer();
    EXPECT_TRUE(overlay->setNewDocumentStrokeOpacity(0.3));
    EXPECT_FLOAT_EQ(engine.strokeOpacityCompared, 0.3f);
    EXPECT_FLOAT_EQ(engine.strokeOpacityCompare, 1.0f) << "the old side keeps its own";
    EXPECT_TRUE(overlay->setOldDocumentFillOpacity(0.4));
    EXPECT_FLOAT_EQ(engine.fillOpacityCompare, 0.4f);
    EXPECT_FLOAT_EQ(engine.fillOpacityCompared, 1.0f);
    EXPECT_TRUE(overlay->setOldDocumentStrokeColor(Qt::green));
    EXPECT_EQ(engine.colorCompare.green, 255u);
    // An invalid colour is refused through the return value.
    EXPECT_FALSE(overlay->setNewDocumentStrokeColor(QColor()));
    EXPECT_EQ(engine.recolorFill, 1);
    // The value is random, so the test checks its shape alone: six capital letters from A to Z.
    const QString name = TPDFCompareOverlay::randomString();
    EXPECT_EQ(name.size(), 6);
    for (QChar ch : name)
        EXPECT_TRUE(ch >= u'A' && ch <= u'Z');
}
