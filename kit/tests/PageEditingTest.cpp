/*
 * Edits the page list of small fixture PDFs through TPDFDocument and TPDFPage: removing, moving,
 * exchanging, inserting, copying and importing pages, and drawing pictures or text on them. A
 * typical test opens a fixture, makes its changes, then compares the results seen through the
 * document's own pages, the platform document from pdfDocument() and a file written to the fixture
 * folder. The written files are read back by outside tools, pdftotext, qpdf and mutool, or by
 * opening them again, so an error in the in-memory state cannot hide an error in the output.
 * Documents are opened afresh for each test or case, and the order of edits inside a test matters
 * because indexes refer to the list left by the previous edit.
 */
#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFBookmark.h"
#include "page/TPDFPage.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPage.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using kittest::qpath;
using orlo::test::FixtureFolder;
using orlo::test::qpdfCheck;
using orlo::test::runTool;

namespace {

// The text of every page of a written file, read by poppler, one entry per page.
std::vector<std::string> fileTexts(const std::filesystem::path& file)
{
    // The final "-" sends the text to standard output, which is where the loop below picks it up.
    const auto result = runTool({"pdftotext", "-layout", file.string(), "-"});
    std::vector<std::string> pages;
    std::string page;
    for (char c : result.output) {
        // pdftotext ends a page with a form feed, so a blank page still yields an entry, an empty
        // one. Line breaks are dropped without a space in their place, which suits the single-line
        // pages used here; words on separate lines would run together.
        if (c == '\f') {
            pages.push_back(page);
            page.clear();
        } else if (c != '\n' && c != '\r') {
            page += c;
        }
    }
    // The -layout option pads text with spaces to imitate its position on the page, so the padding
    // is cut off. For "   Page 1" the first non-space is at 3 and the last at 8, giving a length
    // of 8 - 3 + 1 = 6. A page of nothing but spaces becomes an empty string.
    for (auto& text : pages) {
        const auto first = text.find_first_not_of(' ');
        text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    }
    return pages;
}

// Turns a page list into one string for comparison, so that a failure prints both orders on a line
// each. The brackets keep blank pages visible: {"Page 1", ""} becomes "[Page 1][]".
std::string joined(const std::vector<std::string>& texts)
{
    std::ostringstream s;
    for (const auto& text : texts)
        s << '[' << text << ']';
    return s.str();
}

// Three pages of 300 x 400 points showing "Source N".
std::filesystem::path sourceFile(const FixtureFolder& folder)
{
    std::vector<std::string> pages;
    // Numbering starts at 1, so the page at index 1 shows "Source 2". The tests that import by
    // index rely on this offset.
    for (int i = 1; i <= 3; ++i)
        pages.push_back("%%MediaBox 0 0 300 400\n%%Font F1 Helvetica\nBT /F1 20 Tf 20 300 Td (Source " +
                        std::to_string(i) + ") Tj ET\n");
    return folder.makePdfFromPages("source.pdf", pages);
}

// The colour in the middle of a page of a written file, drawn by mutool.
QColor middleColour(const FixtureFolder& folder, const std::filesystem::path& file, int pageNumber)
{
    // The picture's name depends on the page number alone, so drawing the same page number again
    // in the same folder replaces the earlier picture.
    const auto png = folder.file("page" + std::to_string(pageNumber) + ".png");
    // 18 dots per inch is a quarter of the 72 points per inch of PDF: a 300 x 200 page becomes
    // about 75 x 50 pixels, enough to sample one colour.
    runTool({"mutool", "draw", "-r", "18", "-o", png.string(), file.string(), std::to_string(pageNumber)});
    const QImage image(qpath(png));
    // An unreadable picture gives an invalid QColor, which the caller must test with isValid()
    // before looking at the channels.
    if (image.isNull())
        return {};
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

}  // namespace

// Runs a table of edits, each on a newly opened document, and holds the outcome against one
// expected list of page texts in three places: the document's pages, the file it saves and the
// file written by its platform document.
TEST(PageEditing, EachChangeReachesTheEngineThePlatformListAndTheSavedFile)
{
    using Document = std::shared_ptr<TPDFDocument>;
    struct Case {
        const char* name;
        // Receives the document being edited first and the three-page source second; cases that
        // need no source ignore the latter.
        std::function<bool(const Document&, const Document&)> change;
        std::vector<std::string> texts;
        // Counts postings, not pages: removing two pages or importing three gives one
        // notification. Moves and exchanges keep the page count, so they expect none.
        int notifications;
    };
    const std::string p1 = "Page 1", p2 = "Page 2", p3 = "Page 3", p4 = "Page 4", p5 = "Page 5";
    const std::string s1 = "Source 1", s2 = "Source 2", s3 = "Source 3";
    // A move's target is the index the page has afterwards: moving 1 to 3 in a list of five takes
    // out Page 2, closes the gap and puts it after Page 4. An insertion index names the place the
    // new page takes, and an index equal to the page count appends. Chosen pages come in document
    // order, not in the order written, since std::set sorts {2, 0} to 0, 2 and so gives Source 1
    // before Source 3. std::nullopt stands for the whole source.
    const std::vector<Case> cases = {
        {"remove two", [](const Document& d, const Document&) { return d->removePageAtIndexSet({1, 3}); },
         {p1, p3, p5}, 1},
        {"remove the first", [](const Document& d, const Document&) { return d->removePageAtIndex(0); },
         {p2, p3, p4, p5}, 1},
        {"move forward", [](const Document& d, const Document&) { return d->movePageAtIndex(1, 3); },
         {p1, p3, p4, p2, p5}, 0},
        {"move to the end", [](const Document& d, const Document&) { return d->movePageAtIndex(0, 4); },
         {p2, p3, p4, p5, p1}, 0},
        {"move back", [](const Document& d, const Document&) { return d->movePageAtIndex(4, 0); },
         {p5, p1, p2, p3, p4}, 0},
        {"exchange", [](const Document& d, const Document&) { return d->exchangePageAtIndex(0, 4); },
         {p5, p2, p3, p4, p1}, 0},
        {"blank page inside", [](const Document& d, const Document&) { return d->insertPage(QSizeF(200, 100), 2); },
         {p1, p2, "", p3, p4, p5}, 1},
        {"blank page at the end", [](const Document& d, const Document&) { return d->insertPage(QSizeF(200, 100), 5); },
         {p1, p2, p3, p4, p5, ""}, 1},
        {"page of the same document",
         [](const Document& d, const Document&) { return d->insertPageObject(d->pageAtIndex(1), 0); },
         {p2, p1, p2, p3, p4, p5}, 1},
        {"page of another document",
         [](const Document& d, const Document& s) { return d->insertPageObject(s->pageAtIndex(1), 5); },
         {p1, p2, p3, p4, p5, s2}, 1},
        {"import chosen pages",
         [](const Document& d, const Document& s) { return d->importPages(std::set<uint64_t>{2, 0}, s, 1); },
         {p1, s1, s3, p2, p3, p4, p5}, 1},
        {"import every page",
         [](const Document& d, const Document& s) { return d->importPages(std::nullopt, s, 5); },
         {p1, p2, p3, p4, p5, s1, s2, s3}, 1},
    };

    FixtureFolder folder;
    const auto original = folder.makePdf("five.pdf", 5);
    const auto sourcePath = sourceFile(folder);
    // Checks the fixture and the text reader before an edit is made, so that a later mismatch
    // points to the edit.
    ASSERT_EQ(fileTexts(original), (std::vector<std::string>{p1, p2, p3, p4, p5}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening the original isolates the cases from one another. It works because the results
        // are saved under other names and the original is not written to.
        auto document = TPDFDocument::createWithURL(qpath(original));
        auto source = TPDFDocument::createWithURL(qpath(sourcePath));
        // The counter has to exist before the change, or a notification posted during it would be
        // missed.
        kittest::NotificationCounter counted(TPDFDocumentPageCountChangedNotification, document.get());
        ASSERT_TRUE(c.change(document, source));
        EXPECT_TRUE(document->isNewModified());

        ASSERT_EQ(document->pageCount(), c.texts.size());
        for (uint64_t i = 0; i < document->pageCount(); ++i) {
            auto page = document->pageAtIndex(i);
            ASSERT_TRUE(page);
            // Matters most where a page is inserted into its own document: Page 2 then stands at
            // indexes 0 and 2, and both must report their own index. One dictionary listed twice
            // could not be told apart by position.
            EXPECT_EQ(page->pageIndexInteger(), i) << "the engine lists one page dictionary per page";
            // value_or turns a missing string into an empty one, so a blank page matches ""
            // whether it has no text or empty text.
            EXPECT_EQ(page->string().value_or(QString()).simplified().toStdString(), c.texts[i]) << "page " << i;
        }

        const auto saved = folder.file(std::string("saved-") + c.name + ".pdf");
        ASSERT_TRUE(document->writeToURL(qpath(saved)));
        EXPECT_TRUE(qpdfCheck(saved));
        EXPECT_EQ(joined(fileTexts(saved)), joined(c.texts)) << "the saved file";

        // The platform document writes its own file, which shows the order of its page list
        // independently of the file saved above.
        const auto shown = folder.file(std::string("platform-") + c.name + ".pdf");
        ASSERT_TRUE(document->pdfDocument());
        ASSERT_TRUE(document->pdfDocument()->writeToFile(qpath(shown)));
        EXPECT_EQ(joined(fileTexts(shown)), joined(c.texts)) << "the platform page list";

        // Work waiting on the main queue is run before counting. The wait that follows ends when
        // the expected number is reached, and the last comparison also catches a surplus
        // notification, including one after a move, where zero is expected.
        kittest::drainMainQueue();
        if (c.notifications) {
            EXPECT_TRUE(kittest::spinUntil([&] { return counted.count() == c.notifications; }));
        }
        EXPECT_EQ(counted.count(), c.notifications);
    }
}

// Sends bad indexes, sizes and page sets to the editing methods and then checks that the document,
// its platform document and the saved text still match the three-page original.
TEST(PageEditing, ChangesTheEngineRefusesLeaveEverythingAsItWas)
{
    FixtureFolder folder;
    const auto original = folder.makePdf("three.pdf", 3);
    auto document = TPDFDocument::createWithURL(qpath(original));
    auto other = TPDFDocument::createWithURL(qpath(folder.makePdf("one.pdf", 1)));
    // Fetched before the refused calls, so the page count at the end is read from the same
    // platform document that was there at the start.
    auto platform = document->pdfDocument();
    ASSERT_TRUE(platform);

    // Each is refused by the engine or before it: nothing may reach the platform list.
    EXPECT_FALSE(document->insertPage(QSizeF(0, 0), 1)) << "an empty page size";
    // With three pages, index 3 would still append; 4 lies one past that.
    EXPECT_FALSE(document->insertPage(QSizeF(100, 100), 4));
    // The source has a single page, so index 5 does not exist in it.
    EXPECT_FALSE(document->importPages(std::set<uint64_t>{5}, other, 0));
    EXPECT_FALSE(document->importPages(std::set<uint64_t>{0, 5}, other, 0)) << "not a part of the pages asked for";
    // An empty set asks for no pages and is refused, unlike std::nullopt, which asks for the whole
    // source.
    EXPECT_FALSE(document->importPages(std::set<uint64_t>{}, other, 0));
    EXPECT_FALSE(document->importPages(std::nullopt, document, 0)) << "a document is no source of itself";
    // Both indexes lie outside 0 to 2.
    EXPECT_FALSE(document->removePageAtIndexSet({3, 7}));
    // A move is stricter than an insertion: 3 equals the page count and would do for inserting,
    // but a moved page can end no further than index 2.
    EXPECT_FALSE(document->movePageAtIndex(0, 3));
    // Sizes the engine takes but the platform list cannot show go into neither.
    EXPECT_FALSE(document->insertPage(QSizeF(20000, 100), 0));
    // The requested page size of 100 x 100 is ordinary here. The refusal comes from the picture,
    // because an opaque in-memory picture gives the page its own size, 20000 wide.
    QImage strip(20000, 2, QImage::Format_RGB32);
    strip.fill(Qt::gray);
    EXPECT_FALSE(document->insertPage(QSizeF(100, 100), strip, 0));

    EXPECT_EQ(document->pageCount(), 3u);
    EXPECT_EQ(platform->pageCount(), 3);
    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(saved)));
    EXPECT_TRUE(qpdfCheck(saved));
    EXPECT_EQ(fileTexts(saved), fileTexts(original));
}

// Inserts pictures from files and from memory, opaque and translucent, and checks the size and the
// middle colour of the resulting pages after saving.
TEST(PageEditing, ImagePagesShowTheirPictureOverTheWholePage)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("one.pdf", 1)));
    kittest::NotificationCounter counted(TPDFDocumentPageCountChangedNotification, document.get());
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(0, 200, 0));
    ASSERT_TRUE(photo.save(qpath(folder.file("photo.jpg")), "JPEG", 95));
    QImage translucent(40, 30, QImage::Format_ARGB32);
    translucent.fill(QColor(255, 0, 0, 128));
    ASSERT_TRUE(translucent.save(qpath(folder.file("mark.png")), "PNG"));
    QImage opaque(60, 50, QImage::Format_RGB32);
    opaque.fill(QColor(0, 0, 220));

    // The indexes follow the growing list: the photo goes before the text page, the mark after it
    // at 2, the opaque picture between photo and text page at 1, and the last picture is appended
    // at 4. The order is then photo, opaque, text page, mark, translucent, as in the table of
    // expected values.
    ASSERT_TRUE(document->insertPage(QSizeF(300, 200), qpath(folder.file("photo.jpg")), 0));
    ASSERT_TRUE(document->insertPage(QSizeF(300, 200), qpath(folder.file("mark.png")), 2));
    ASSERT_TRUE(document->insertPage(QSizeF(300, 200), opaque, 1));
    ASSERT_TRUE(document->insertPage(QSizeF(150, 100), translucent, 4));
    EXPECT_EQ(document->pageCount(), 5u);
    EXPECT_EQ(document->pdfDocument()->pageCount(), 5);
    EXPECT_TRUE(kittest::spinUntil([&] { return counted.count() == 4; }));

    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(saved)));
    EXPECT_TRUE(qpdfCheck(saved));
    auto reopened = TPDFDocument::createWithURL(qpath(saved));
    ASSERT_EQ(reopened->pageCount(), 5u);
    // The colour flags tell whether a channel is above 180 in the middle of the page, so white
    // sets all three.
    const struct {
        QSizeF size;
        bool red, green, blue;
    } expected[] = {
        {{300, 200}, false, true, false},
        {{60, 50}, false, false, true},  // an opaque picture in memory keeps its own size
        {{612, 792}, true, true, true},  // the page that was there, white in its middle
        {{300, 200}, true, false, false},
        {{150, 100}, true, false, false},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reopened->pageSizeAtIndex(i), expected[i].size);
        EXPECT_EQ(document->pdfDocument()->pageAtIndex(i)->boundsForBox(orlo::PDFDisplayBox::MediaBox),
                  QRectF(QPointF(0, 0), expected[i].size));
        // Translucent red stays red: the colour goes to the engine without its alpha mixed in.
        const QColor colour = middleColour(folder, saved, i + 1);
        ASSERT_TRUE(colour.isValid());
        // The threshold leaves room for JPEG rounding of the photo's green of 200. Red at alpha
        // 128 over white comes out near (255, 127, 127), so red passes 180 while green and blue
        // stay below it.
        EXPECT_EQ(colour.red() > 180, expected[i].red) << colour.red();
        EXPECT_EQ(colour.green() > 180, expected[i].green) << colour.green();
        EXPECT_EQ(colour.blue() > 180, expected[i].blue) << colour.blue();
    }
}

// Copies a rotated page, checks that the copy stands outside the page list without touching the
// document, then inserts it and follows its rotation into the saved file.
TEST(PageEditing, APageCopyKeepsItsRotationAndGoesInAsItself)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("three.pdf", 3)));
    auto page = document->pageAtIndex(1);
    page->setRotation(90);
    // Clears the flag after the rotation, so that the check following copy() shows the effect of
    // copying alone.
    document->setIsNewModified(false);

    auto copy = page->copy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->document(), document);
    EXPECT_EQ(copy->rotation(), 90);
    ASSERT_TRUE(copy->pdfPage());
    EXPECT_EQ(copy->pdfPage()->rotation(), 90);
    // The copy needs a platform page of its own; a shared one would tie later changes of the two
    // pages together.
    EXPECT_NE(copy->pdfPage(), page->pdfPage());
    // The largest uint64_t is the answer for a page that is in no list, so callers must compare
    // against it before using the value as an index.
    EXPECT_EQ(copy->pageIndexInteger(), std::numeric_limits<uint64_t>::max()) << "in no page list yet";
    EXPECT_FALSE(document->isNewModified()) << "a copy changes nothing";
    EXPECT_EQ(document->pageCount(), 3u);
    EXPECT_FALSE(TPDFPage().copy()) << "no copy without a document";

    ASSERT_TRUE(document->insertPageObject(copy, 3));
    EXPECT_EQ(document->pageCount(), 4u);
    EXPECT_EQ(document->pdfDocument()->pageCount(), 4);
    EXPECT_EQ(document->pageAtIndex(3)->rotation(), 90);
    EXPECT_EQ(document->pageAtIndex(3)->pageIndexInteger(), 3u);
    // Appending the copy must not disturb the page it was made from, which still reports index 1.
    EXPECT_EQ(page->pageIndexInteger(), 1u);

    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(saved)));
    EXPECT_TRUE(qpdfCheck(saved));
    EXPECT_EQ(fileTexts(saved), (std::vector<std::string>{"Page 1", "Page 2", "Page 3", "Page 2"}));
    auto reopened = TPDFDocument::createWithURL(qpath(saved));
    ASSERT_EQ(reopened->pageCount(), 4u);
    EXPECT_EQ(reopened->pageAtIndex(3)->rotation(), 90);
    EXPECT_EQ(reopened->pageAtIndex(0)->rotation(), 0);
}

// Asks the same page for its platform page from two threads and requires both to receive the same
// object, as does a later request.
TEST(PageEditing, ThePlatformPageIsFoundOnceWhenAskedFromTwoThreadsAtOnce)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("four.pdf", 4)));
    // The platform document is requested before the threads start, which leaves the page lookup as
    // the thing they compete for.
    ASSERT_TRUE(document && document->pdfDocument());
    for (uint64_t index = 0; index < document->pageCount(); ++index) {
        const auto page = document->pageAtIndex(index);
        ASSERT_TRUE(page);
        std::shared_ptr<orlo::PDFPage> fromWorker;
        // The worker writes to a local variable by reference. join() must come before that
        // variable is read or goes out of scope; it also makes the written pointer visible to this
        // thread.
        std::thread worker([&] { fromWorker = page->pdfPage(); });
        const std::shared_ptr<orlo::PDFPage> here = page->pdfPage();
        worker.join();
        ASSERT_TRUE(here) << index;
        EXPECT_EQ(fromWorker, here) << index;
        EXPECT_EQ(page->pdfPage(), here) << index;
    }
}

TEST(PageEditing, LabelsFollowThePagePosition)
{
    FixtureFolder folder;
    // A hand-written PDF whose label ranges start at page index 0, with lower-case Roman numerals,
    // and at index 2, with decimal numbers from 5 after the prefix "A-".
    const std::string raw =
        "%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R/PageLabels <</Nums [0 <</S/r>> 2 <</S/D/P (A-)/St 5>>]>>>> "
        "endobj\n2 0 obj <</Type/Pages/Count 4/Kids[3 0 R 4 0 R 5 0 R 6 0 R]>> endobj\n"
        "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]>> endobj\n"
        "4 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]>> endobj\n"
        "5 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]>> endobj\n"
        "6 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]>> endobj\n"
        "trailer <</Size 7/Root 1 0 R>>\n%%EOF\n";
    folder.writeFile("labels.raw", raw);
    // The raw text has no cross-reference table. qpdf rebuilds it while rewriting the file, so the
    // object offsets need not be worked out by hand.
    runTool({"qpdf", folder.file("labels.raw").string(), folder.file("labels.pdf").string()});
    auto document = TPDFDocument::createWithURL(qpath(folder.file("labels.pdf")));
    ASSERT_EQ(document->pageCount(), 4u);

    // Indexes 0 and 1 fall in the Roman range. Index 3 is one past the start of the second range,
    // so its number is 5 + (3 - 2) = 6.
    const std::vector<std::string> labels = {"i", "ii", "A-5", "A-6"};
    for (uint64_t i = 0; i < 4; ++i)
        EXPECT_EQ(document->pageAtIndex(i)->label().value_or(QStringLiteral("none")).toStdString(), labels[i]);
    // The page object is kept across the move. Its label must change from "i" to "A-6", since
    // labels belong to positions and not to pages.
    auto first = document->pageAtIndex(0);
    ASSERT_TRUE(document->movePageAtIndex(0, 3));
    EXPECT_EQ(first->label().value_or(QString()).toStdString(), "A-6");

    auto unlabelled = TPDFDocument::createWithURL(qpath(folder.makePdf("plain.pdf", 1)));
    // Without label ranges in the file there is no label at all, rather than a plain page number;
    // the same holds for a page without a document.
    EXPECT_FALSE(unlabelled->pageAtIndex(0)->label());
    EXPECT_FALSE(TPDFPage().label());
}

TEST(PageEditing, RemovingAPageTakesItsBookmarksAlong)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("three.pdf", 3)));
    ASSERT_TRUE(document->addBookmark(QStringLiteral("first"), 0));
    ASSERT_TRUE(document->addBookmark(QStringLiteral("second"), 1));
    // Reading the list before the removal matters: it gives the document a list to keep, so the
    // later read can show that an outdated one is not returned.
    ASSERT_EQ(document->bookmarks()->size(), 2u);

    ASSERT_TRUE(document->removePageAtIndex(1));
    const auto left = document->bookmarks();
    ASSERT_TRUE(left);
    ASSERT_EQ(left->size(), 1u) << "the kept list is read again after a removal";
    EXPECT_EQ(left->front()->label(), QStringLiteral("first"));
    EXPECT_EQ(left->front()->pageIndex(), 0);
}

// Follows the answer as the pages change: text alone, text with a picture, then the picture alone.
// A single text page is enough to make it false.
TEST(PageEditing, ADocumentOfPicturePagesIsAnImageDocument)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("one.pdf", 1)));
    EXPECT_FALSE(document->isImageDocument()) << "a page of text";
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    ASSERT_TRUE(document->insertPage(QSizeF(80, 60), picture, 1));
    EXPECT_FALSE(document->isImageDocument()) << "the text page is still there";
    ASSERT_TRUE(document->removePageAtIndex(0));
    EXPECT_TRUE(document->isImageDocument());
    // Opening an absent file still has to yield an object, since the result is used directly, and
    // that object reports false.
    EXPECT_FALSE(TPDFDocument::createWithURL(qpath(folder.file("absent.pdf")))->isImageDocument());
}

// Applies a mixed series of edits and saves over the file that was opened, once for a plain file
// and once for an encrypted one.
TEST(PageEditing, SavedInPlaceAfterPageChangesTheFileHoldsTheNewPages)
{
    FixtureFolder folder;
    const auto plain = folder.makePdf("plain.pdf", 4);
    // Made from the plain file before the loop starts, because the first case overwrites that file
    // with its edited pages.
    const auto encrypted = folder.encrypt(plain, "encrypted.pdf", "user", "owner", 256);
    const auto sourcePath = sourceFile(folder);
    const struct {
        std::filesystem::path file;
        std::optional<QString> password;
    } cases[] = {{plain, std::nullopt}, {encrypted, QStringLiteral("user")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        auto document = TPDFDocument::createWithURL(qpath(c.file));
        if (c.password) {
            ASSERT_TRUE(document->unlockWithPassword(*c.password));
        }
        auto source = TPDFDocument::createWithURL(qpath(sourcePath));
        // Must be taken before saving, as the document is written back to this same path.
        const auto sizeBefore = std::filesystem::file_size(c.file);
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::yellow);

        // The four pages become 1 3 4, then 3 4 1 after the move. Importing puts Source 2 in
        // front, the picture goes to the end at index 4, and the page at index 1, Page 3, is
        // inserted once more at its own place. The result is Source 2, Page 3, Page 3, Page 4,
        // Page 1 and the picture.
        ASSERT_TRUE(document->removePageAtIndex(1));
        ASSERT_TRUE(document->movePageAtIndex(0, 2));
        ASSERT_TRUE(document->importPages(std::set<uint64_t>{1}, source, 0));
        ASSERT_TRUE(document->insertPage(QSizeF(40, 40), picture, 4));
        ASSERT_TRUE(document->insertPageObject(document->pageAtIndex(1), 1));
        ASSERT_TRUE(document->writeToURL(qpath(c.file)));
        EXPECT_FALSE(document->isNewModified());
        // The file grows even though a page was removed, as the edits also bring in an imported
        // page and a picture.
        EXPECT_GT(std::filesystem::file_size(c.file), sizeBefore);

        const std::string password = c.password ? c.password->toStdString() : std::string();
        // The encrypted file must still open with its user password after the save; both qpdf and
        // the reopened document are given it.
        EXPECT_TRUE(c.password ? qpdfCheck(c.file, password) : qpdfCheck(c.file));
        auto reopened = TPDFDocument::createWithURL(qpath(c.file));
        if (c.password) {
            ASSERT_TRUE(reopened->unlockWithPassword(*c.password));
        }
        // The empty last entry is the picture page, which has no text to extract.
        const std::vector<std::string> expected = {"Source 2", "Page 3", "Page 3", "Page 4", "Page 1", ""};
        ASSERT_EQ(reopened->pageCount(), expected.size());
        for (uint64_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(reopened->pageAtIndex(i)->string().value_or(QString()).simplified().toStdString(), expected[i])
                << "page " << i;
    }
}

// The size takes in both the crop box and the rotation. The third page has a crop box of 310 - 10
// = 300 by 420 - 20 = 400, and a quarter turn to 270 degrees swaps it to 400 x 300.
TEST(PageEditing, PageSizesAreThePagesAsShown)
{
    FixtureFolder folder;
    const auto file = kittest::pagesFile(folder, "boxes.pdf",
                                         {"/MediaBox[0 0 612 792]", "/MediaBox[0 0 612 792]/Rotate 90",
                                          "/MediaBox[0 0 612 792]/CropBox[10 20 310 420]/Rotate 270"});
    auto document = TPDFDocument::createWithURL(qpath(file));
    const QSizeF expected[] = {{612, 792}, {792, 612}, {400, 300}};
    for (uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(document->pageSizeAtIndex(i), expected[i]) << i;
        EXPECT_EQ(document->pageAtIndex(i)->size(), expected[i]) << i;
    }
}

TEST(PageEditing, ARemovedPageObjectCanBePutBack)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("three.pdf", 3)));
    // This reference keeps the page object alive once the document has dropped it from its list,
    // so it can be inserted again.
    auto removed = document->pageAtIndex(1);
    ASSERT_TRUE(document->removePageAtIndex(1));
    EXPECT_EQ(removed->pageIndexInteger(), std::numeric_limits<uint64_t>::max()) << "in no page list";

    // Goes in at 0 instead of its old index 1, so the expected order differs from the original one
    // and an undone removal would not pass.
    ASSERT_TRUE(document->insertPageObject(removed, 0));
    EXPECT_EQ(document->pageCount(), 3u);
    const std::vector<std::string> expected = {"Page 2", "Page 1", "Page 3"};
    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(saved)));
    EXPECT_TRUE(qpdfCheck(saved));
    EXPECT_EQ(fileTexts(saved), expected);
    const auto shown = folder.file("platform.pdf");
    ASSERT_TRUE(document->pdfDocument()->writeToFile(qpath(shown)));
    EXPECT_EQ(fileTexts(shown), expected) << "the platform page list";
}

// Adds invisible text to a page and checks both sides: text extraction finds it in memory and in
// the saved file, while the drawn page keeps its appearance.
TEST(PageEditing, AStringAddedOverARectangleIsFoundButNotSeen)
{
    FixtureFolder folder;
    const auto original = folder.makePdf("one.pdf", 1);
    auto document = TPDFDocument::createWithURL(qpath(original));
    auto page = document->pageAtIndex(0);
    ASSERT_TRUE(page);
    // An empty rectangle and an empty string are both turned down, each tested with the other
    // argument usable.
    EXPECT_FALSE(page->addStringBounds(QRectF(), "nothing"));
    EXPECT_FALSE(page->addStringBounds(QRectF(100, 100, 200, 40), ""));
    // The text is spread over the rectangle's width: one a little wider than the 59.5 points
    // the words take in Helvetica-Oblique at 10 points.
    ASSERT_TRUE(page->addStringBounds(QRectF(100, 100, 62, 14), "hidden words"));
    EXPECT_NE(page->string().value_or(QString()).indexOf("hidden words"), -1);

    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(saved)));
    EXPECT_TRUE(qpdfCheck(saved));
    EXPECT_NE(fileTexts(saved).at(0).find("hidden words"), std::string::npos);
    // Drawn, the page is what it was.
    const auto png = folder.file("saved.png"), before = folder.file("before.png");
    // Both drawings use the same resolution, because the images are compared pixel by pixel and
    // must agree in size as well.
    runTool({"mutool", "draw", "-r", "36", "-o", png.string(), saved.string(), "1"});
    runTool({"mutool", "draw", "-r", "36", "-o", before.string(), original.string(), "1"});
    EXPECT_EQ(QImage(qpath(png)), QImage(qpath(before)));
}
