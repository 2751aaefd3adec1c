/*
 * Tests watermarks, page backgrounds, headers and footers, and Bates numbers through the kit's
 * document classes, and judges the result with outside tools: qpdf for the file's structure,
 * poppler for its text and pixels. A test builds a small PDF in a FixtureFolder, sets properties
 * on a mark object, applies it to the document and saves a copy. The copy is then read by poppler
 * and often opened as a second TPDFDocument to see which settings came back. Applying or removing
 * a mark replaces the document's page objects, so the pages are collected before such a call and
 * compared after it. Page numbers count from 0 in the kit and from 1 in the poppler helpers.
 */
#include "KitTestHelpers.h"

#include "document/TPDFDocument.h"
#include "document/TPDFTemporaryFolder.h"
#include "marks/TPDFBackground.h"
#include "marks/TPDFBates.h"
#include "marks/TPDFDocumentMarks.h"
#include "marks/TPDFHeaderFooter.h"
#include "marks/TPDFWatermark.h"
#include "page/TPDFPage.h"

#include "core/marks/VTQPDFWatermark.h"
#include "support/FixtureFolder.h"
#include "support/PopplerWords.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace orlo::test;
using kittest::qpath;

namespace {

namespace Marks = TPDFDocumentMarks;

// Pages of 300 x 400 points, each with a line of body text low on the page.
std::filesystem::path markPages(const FixtureFolder& folder, const std::string& name, int count)
{
    // The lines starting with %% set up the page for the fixture folder and the rest is page
    // content. The text stands at y = 150 from the bottom, so about 250 pixels down in a 72 dpi
    // render. The tests that sample the middle of the page at (150, 200) depend on the text
    // staying clear of that point.
    std::vector<std::string> pages;
    for (int i = 0; i < count; ++i)
        pages.push_back("%%MediaBox 0 0 300 400\n%%Font Helv Helvetica\nBT /Helv 10 Tf 120 150 Td (Body" +
                        std::to_string(i + 1) + ") Tj ET\n");
    return folder.makePdfFromPages(name, pages);
}

// Uses EXPECT because gtest's ASSERT macros work only in functions returning void. A file that
// doesn't open is therefore reported with its path while the caller still receives the document
// object.
std::shared_ptr<TPDFDocument> openMarked(const std::filesystem::path& path)
{
    auto document = TPDFDocument::createWithURL(qpath(path));
    EXPECT_TRUE(document->document()) << path;
    return document;
}

// Saves a complete copy, checked by qpdf.
std::filesystem::path savedCopy(const std::shared_ptr<TPDFDocument>& document, const FixtureFolder& folder,
                                const std::string& name)
{
    // A failed write or check is reported but the path is returned all the same, so the caller's
    // own checks on the copy go on and may fail as well.
    const auto path = folder.file(name);
    EXPECT_TRUE(document->writeCopyToURL(qpath(path)));
    EXPECT_TRUE(qpdfCheck(path));
    return path;
}

// Takes poppler's page number, counted from 1. The same number as first and last page limits the
// output to one page, and the closing "-" sends the text to standard output, where runTool
// collects it.
std::string popplerPageText(const std::filesystem::path& pdf, int page)
{
    return runTool({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string(), "-"}).output;
}

// One page rendered by poppler at 72 dpi, so a pixel is a point (y down).
QImage popplerPage(const FixtureFolder& folder, const std::filesystem::path& pdf, int page)
{
    // With -singlefile pdftoppm adds the extension but no page number, so the picture is found at
    // the stem plus ".png". The stem depends on the page alone: rendering the same page of another
    // PDF writes over the earlier picture.
    const auto stem = folder.file("render-" + std::to_string(page));
    runTool({"pdftoppm", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page), "-png", "-singlefile",
             pdf.string(), stem.string()});
    // The picture is loaded into memory here, so a later render to the same file doesn't change
    // it. If nothing was rendered the image is null with size 0 x 0, and pixelBox then answers an
    // empty box.
    return QImage(qpath(stem) + ".png");
}

// The box of the pixels that match, in image pixels; empty when none does.
QRect pixelBox(const QImage& image, const std::function<bool(QColor)>& match)
{
    // Uniting a null rectangle with another gives the other one, so the first match starts the box
    // and each further match widens it. Matches at (3, 5) and (7, 6) give left 3, right 7 and a
    // width of 5.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// All three channels must lie below half, so white and strong colours such as pure red don't
// count, and neither does the green (0, 128, 0) of the background test, whose green channel sits
// just on the limit.
bool dark(QColor c) { return c.red() < 128 && c.green() < 128 && c.blue() < 128; }

// Holds every page of the document, in order. The returned pointers keep the old pages alive, so a
// page made later can't land at the address of an old one, and comparing pointers in
// expectFreshPages really tells new from old.
std::vector<std::shared_ptr<TPDFPage>> madePages(const std::shared_ptr<TPDFDocument>& document)
{
    std::vector<std::shared_ptr<TPDFPage>> pages;
    for (uint64_t i = 0; i < document->pageCount(); ++i)
        pages.push_back(document->pageAtIndex(i));
    return pages;
}

// Every page object is new, and each page's text is the text poppler reads from a saved copy.
void expectFreshPages(const std::shared_ptr<TPDFDocument>& document,
                      const std::vector<std::shared_ptr<TPDFPage>>& before, const FixtureFolder& folder,
                      const std::string& name)
{
    const auto after = madePages(document);
    // Guards the indexing of both vectors below. A failing ASSERT leaves only this helper; the
    // test that called it carries on.
    ASSERT_EQ(after.size(), before.size());
    const auto saved = savedCopy(document, folder, name);
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NE(after[i], before[i]) << "page " << i << " is the old object";
        // The same words; the two readers may order the marks and the body differently.
        const auto words = [](const QString& text) {
            // Splitting at whitespace also removes the form feed that pdftotext puts after a page.
            // The sorted lists keep duplicates, so a mark that one reader sees twice and the other
            // once still makes them differ.
            QStringList list = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            list.sort();
            return list;
        };
        // The index plus one turns the kit's page number into poppler's. A page without text
        // counts as an empty one here.
        EXPECT_EQ(words(after[i]->string().value_or(QString())),
                  words(QString::fromStdString(popplerPageText(saved, int(i) + 1))))
            << "page " << i;
    }
}

}  // namespace

// A file that can't be opened leaves the document object without an engine document. The setters
// run first so that the answers mean something: rotation is 0 after 45 was set, which shows that
// nothing was stored, rather than that nothing was asked for.
TEST(KitWatermark, WithoutEngineDocumentEverythingIsInert)
{
    auto document = TPDFDocument::createWithURL(QStringLiteral("/nonexistent/none.pdf"));
    ASSERT_FALSE(document->document());
    auto w = std::make_shared<TPDFWatermark>(document, TPDFWatermark::Text);
    w->setText(QStringLiteral("X"));
    w->setRotation(45);
    EXPECT_EQ(w->type(), 0);
    EXPECT_FALSE(w->text());
    EXPECT_FALSE(w->textColor());
    EXPECT_FALSE(w->textFont());
    EXPECT_EQ(w->rotation(), 0);
    EXPECT_EQ(w->verticalPosition(), 1);
    EXPECT_EQ(w->horizontalPosition(), 1);
    EXPECT_EQ(w->autoSizePercentage(), -1);
    EXPECT_EQ(w->pageRange(), (TPDFRange{0, 0}));
    EXPECT_EQ(w->cFont().familyName(), QStringLiteral("Helvetica"));
    // The list is an absent optional, not an empty vector, and the three changing calls report
    // failure by returning false.
    EXPECT_FALSE(Marks::watermarks(document));
    EXPECT_FALSE(Marks::addWatermark(document, w));
    EXPECT_FALSE(Marks::removeWatermark(document, w));
    EXPECT_FALSE(Marks::updateWatermark(document, w));
}

TEST(KitWatermark, SettingsReadBackAfterReopen)
{
    FixtureFolder folder;
    auto document = openMarked(markPages(folder, "five.pdf", 5));
    EXPECT_FALSE(Marks::watermarks(document)) << "a document without watermarks answers none";

    auto w = std::make_shared<TPDFWatermark>(document, TPDFWatermark::Text);
    // A new watermark covers the whole document. The string counts from 0 and includes both ends,
    // so five pages read "0-4".
    EXPECT_EQ(w->pageString(), QStringLiteral("0-4"));
    EXPECT_TRUE(w->isFront());
    EXPECT_EQ(w->fontSize(), 24);
    w->setText(QStringLiteral("SECRET"));
    w->setRotation(-30);
    w->setOpacity(0.5);
    // The alpha of 10 out of 255 is at odds with the opacity of 0.5 set just before. The table
    // further down expects 0.5 back, so the colour's own alpha must be dropped in favour of the
    // opacity.
    w->setTextColor(QColor(0, 0, 255, 10));
    w->setScale(1.5);
    w->setVerticalPosition(0);
    w->setHorizontalPosition(2);
    w->setTx(4);
    w->setTy(-6);
    w->setFontSize(30);
    // A range is a location and a length, so {2, 3} means the pages 2, 3 and 4, which the string
    // form writes as "2-4" and poppler counts as 3 to 5.
    w->setPageRange({2, 3});
    EXPECT_EQ(w->pageString(), QStringLiteral("2-4"));
    ASSERT_TRUE(Marks::addWatermark(document, w));
    const auto saved = savedCopy(document, folder, "marked.pdf");
    // Half-transparent blue over white comes out near (127, 127, 255), far beyond the margin of
    // 60. Black and grey text has equal channels and so doesn't match.
    const auto blueInk = [](QColor c) { return c.blue() > c.red() + 60; };
    for (int page = 1; page <= 5; ++page) {
        const QRect ink = pixelBox(popplerPage(folder, saved, page), blueInk);
        // One comparison covers both directions: pages 1 and 2 must have no blue ink, pages 3 to 5
        // must have some.
        EXPECT_EQ(ink.isEmpty(), page < 3) << "page " << page;
        if (page >= 3) {
            // Image rows count downwards, so a vertical position of 0 has to give a small y on the
            // 400 pixel high page.
            EXPECT_LT(ink.center().y(), 150) << "in the top of the page";
        }
    }

    auto reopened = openMarked(saved);
    const auto list = Marks::watermarks(reopened);
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->empty());
    // Refers to an object owned by the list, so the list has to stay in scope for as long as this
    // reference is read.
    const TPDFWatermark& r = *list->front();
    // One row for each setting, brought to double so that a single tolerance serves them all, with
    // a name that tells which one failed.
    struct Case {
        const char* property;
        double wanted;
        double read;
    };
    const Case cases[] = {
        {"rotation", -30, r.rotation()},
        {"opacity", 0.5, r.opacity()},
        {"colour alpha follows opacity", 0.5, r.textColor()->alphaF()},
        {"colour blue", 1, r.textColor()->blueF()},
        {"colour red", 0, r.textColor()->redF()},
        {"scale", 1.5, r.scale()},
        {"vertical position", 0, double(r.verticalPosition())},
        {"horizontal position", 2, double(r.horizontalPosition())},
        {"tx", 4, r.tx()},
        {"ty", -6, r.ty()},
        {"font size", 30, r.fontSize()},
        {"in front", 1, double(r.isFront())},
        {"page range location", 2, double(r.pageRange().location)},
        {"page range length", 3, double(r.pageRange().length)},
        {"kind", TPDFWatermark::Text, double(r.type())},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.read, c.wanted, 0.002) << c.property;
    EXPECT_EQ(r.text(), QStringLiteral("SECRET"));
}

TEST(KitWatermark, PropertyEdges)
{
    FixtureFolder folder;
    auto document = openMarked(markPages(folder, "one.pdf", 1));
    TPDFWatermark text(document, TPDFWatermark::Text);
    // The comparison is exact, so the degrees must come back as the same number. Ending with 0
    // shows that a rotation can also be taken away again.
    for (double degrees : {45.0, -30.0, 90.0, 0.0}) {
        text.setRotation(degrees);
        EXPECT_EQ(text.rotation(), degrees);
    }
    // The document has one page, yet the string is kept as given and isn't checked against the
    // page count. As a list of single pages it has no range form, so pageRange answers {0, 0}.
    text.setPageString(QStringLiteral("1,3"));
    EXPECT_EQ(text.pageRange(), (TPDFRange{0, 0})) << "only a-b reads back as a range";
    text.setPageRange({0, 0});
    EXPECT_EQ(text.pageString(), QStringLiteral("1,3")) << "an empty range is not stored";
    // A location of "not found" is refused even with a length of 2, and the string set earlier
    // stays in place.
    text.setPageRange({kTPDFNotFound, 2});
    EXPECT_EQ(text.pageString(), QStringLiteral("1,3"));
    text.setOpacity(0.25);
    // The opacity comes first and an opaque colour second, to show that setting a colour doesn't
    // raise the opacity back to 1.
    text.setTextColor(QColor(255, 0, 0, 255));
    EXPECT_NEAR(text.textColor()->alphaF(), 0.25, 0.002);
    text.setAutoSizeWithPercentage(0.4);
    EXPECT_NEAR(text.autoSizePercentage(), 0.4, 1e-6);

    TPDFWatermark picture(document, TPDFWatermark::Image);
    picture.setText(QStringLiteral("ignored"));
    EXPECT_FALSE(picture.text());
    picture.setImageSizeWithPercentage(0.5);
    // A share above 1 is refused, not cut down to 1: the 0.5 set just before must still be there.
    // It is read from the engine's own object, where it is held as a float.
    picture.setImageSizeWithPercentage(1.5);
    EXPECT_FLOAT_EQ(picture.watermark()->imageSizePercentage, 0.5f);
}

TEST(KitWatermark, AddUpdateRemoveMakePagesAnew)
{
    FixtureFolder folder;
    auto document = openMarked(markPages(folder, "three.pdf", 3));
    auto w = std::make_shared<TPDFWatermark>(document, TPDFWatermark::Text);
    w->setText(QStringLiteral("DRAFT"));
    w->setTextColor(Qt::black);

    // Fetching the pages also makes the document create them, so the next call has existing page
    // objects to replace. This is repeated before each change, since the change before it has
    // already swapped the pages.
    auto before = madePages(document);
    ASSERT_TRUE(Marks::addWatermark(document, w));
    EXPECT_TRUE(document->isNewModified());
    expectFreshPages(document, before, folder, "added.pdf");
    // expectFreshPages only proves that two readers agree, and they would also agree on a page
    // without any mark. The text itself therefore has to be looked for.
    EXPECT_TRUE(madePages(document)[0]->string()->contains(QStringLiteral("DRAFT")));

    w->setText(QStringLiteral("FINAL"));
    before = madePages(document);
    ASSERT_TRUE(Marks::updateWatermark(document, w));
    expectFreshPages(document, before, folder, "updated.pdf");
    // Takes the second page, to show that the update reached more than the first one. The string
    // is copied because the page vector and the optional are temporaries.
    const QString updated = *madePages(document)[1]->string();
    EXPECT_TRUE(updated.contains(QStringLiteral("FINAL")));
    EXPECT_FALSE(updated.contains(QStringLiteral("DRAFT")));

    // The watermark is removed through an object read from the document, not through the one that
    // was added, so the list's entries must be good enough to remove by. Afterwards the list is
    // absent again, not empty.
    const auto list = Marks::watermarks(document);
    ASSERT_TRUE(list);
    before = madePages(document);
    ASSERT_TRUE(Marks::removeWatermark(document, list->front()));
    expectFreshPages(document, before, folder, "removed.pdf");
    EXPECT_FALSE(Marks::watermarks(document));
    EXPECT_FALSE(madePages(document)[0]->string()->contains(QStringLiteral("FINAL")));
}

TEST(KitWatermark, PositiveAnglesTurnCounterClockwise)
{
    FixtureFolder folder;
    struct Case {
        double degrees;
        bool rightEndHigher;
    };
    // Each angle gets a newly opened document, so the second turn isn't stamped over the first.
    // The file names are reused, which does no harm because each render is in memory before the
    // next one starts.
    for (const Case c : {Case{45, true}, Case{-30, false}}) {
        auto document = openMarked(markPages(folder, "turn.pdf", 1));
        auto w = std::make_shared<TPDFWatermark>(document, TPDFWatermark::Text);
        w->setText(QStringLiteral("TURNED"));
        w->setTextColor(Qt::red);
        w->setRotation(c.degrees);
        ASSERT_TRUE(Marks::addWatermark(document, w));
        const QImage page = popplerPage(folder, savedCopy(document, folder, "turned.pdf"), 1);
        // Black body text fails the red limit, and faint pixels at the edge of a letter, where red
        // mixes with white, fail the green one.
        const auto red = [](QColor p) { return p.red() > 200 && p.green() < 120; };
        const QRect ink = pixelBox(page, red);
        ASSERT_FALSE(ink.isEmpty());
        // Where the ink reaches the left and right ends of its box.
        const auto inkY = [&](int x) {
            for (int y = ink.top(); y <= ink.bottom(); ++y)
                if (red(page.pixelColor(x, y)))
                    return y;
            return -1;
        };
        // Two pixels in from each end keeps clear of the thin outermost columns. As y grows
        // downwards, the smaller value is the higher end: 240 on the left and 160 on the right
        // would be a counter-clockwise turn, as wanted for 45 degrees.
        const int left = inkY(ink.left() + 2), right = inkY(ink.right() - 2);
        EXPECT_EQ(right < left, c.rightEndHigher) << c.degrees << " degrees: " << left << " " << right;
    }
}

TEST(KitWatermark, TiledTextCoversThePage)
{
    FixtureFolder folder;
    auto document = openMarked(markPages(folder, "tile.pdf", 1));
    auto w = std::make_shared<TPDFWatermark>(document, TPDFWatermark::Text);
    w->setText(QStringLiteral("TILE"));
    w->setFontSize(12);
    w->setIsTilePage(true);
    w->setHorizontalSpacing(20);
    w->setVerticalSpacing(30);
    ASSERT_TRUE(Marks::addWatermark(document, w));
    const auto saved = savedCopy(document, folder, "tiled.pdf");
    const auto words = popplerWords(saved, 1);
    int tiles = 0;
    // Both start far outside the page on the wrong side, so the first tile sets them. Without any
    // tile they would keep these values and both limits below would fail too.
    float top = 1e9f, bottom = -1e9f;
    for (const auto& word : words)
        if (word.text == "TILE") {
            ++tiles;
            top = std::min(top, word.yMin);
            bottom = std::max(bottom, word.yMax);
        }
    // The count alone could come from tiles crowded into one place, which is why the highest and
    // lowest rows are checked as well on the 400 point high page.
    EXPECT_GT(tiles, 10);
    EXPECT_LT(top, 60) << "rows reach the top of the page";
    EXPECT_GT(bottom, 340) << "and its bottom";
    auto reopened = openMarked(saved);
    const auto list = Marks::watermarks(reopened);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->front()->isTilePage());
    EXPECT_NEAR(list->front()->horizontalSpacing(), 20, 0.01);
    EXPECT_NEAR(list->front()->verticalSpacing(), 30, 0.01);
}

TEST(KitWatermark, PicturesKeepTheirColoursAndSurviveARestamp)
{
    FixtureFolder folder;
    auto document = openMarked(markPages(folder, "pictures.pdf", 2));
    // Half-transparent red: drawn over white it must come out light red, not dark red.
    QImage translucent(40, 40, QImage::Format_ARGB32);
    // Alpha 128 is about half. Over white the red stays at 255 while green and blue become 255 x
    // (1 - 128/255) = 127, which is what the rendered pixel is compared with further down.
    translucent.fill(QColor(255, 0, 0, 128));
    auto glass = std::make_shared<TPDFWatermark>(document, TPDFWatermark::Image);
    glass->setImage(translucent);
    glass->setPageString(QStringLiteral("0"));
    ASSERT_TRUE(Marks::addWatermark(document, glass));

    QImage opaque(40, 40, QImage::Format_RGB32);
    opaque.fill(QColor(0, 0, 255));
    auto solid = std::make_shared<TPDFWatermark>(document, TPDFWatermark::Image);
    // Taken after the translucent picture was set, so that the opaque picture's file is the one
    // that counts as new.
    const QStringList before = QDir(TPDFTemporaryFolder::path()).entryList(QDir::Files);
    solid->setImage(opaque);
    EXPECT_EQ(QDir(TPDFTemporaryFolder::path()).entryList(QDir::Files).size(), before.size() + 1)
        << "the JPEG is the watermark's own file";
    solid->setPageString(QStringLiteral("1"));
    ASSERT_TRUE(Marks::addWatermark(document, solid));
    EXPECT_EQ(solid->image().size(), QSize(40, 40));

    const auto saved = savedCopy(document, folder, "pictures-out.pdf");
    // Samples the centre of the page, where a mark in the default position lies. Dark red here
    // would mean that the colour had been multiplied by its alpha once too often.
    const QColor light = popplerPage(folder, saved, 1).pixelColor(150, 200);
    EXPECT_GT(light.red(), 240);
    EXPECT_NEAR(light.green(), 127, 12);
    EXPECT_NEAR(light.blue(), 127, 12);
    EXPECT_NEAR(pixelBox(popplerPage(folder, saved, 2), [](QColor c) { return c.blue() > 200 && c.red() < 60; }).width(),
                30, 2);
    const QColor blue = popplerPage(folder, saved, 2).pixelColor(150, 200);
    EXPECT_LT(blue.red(), 30);
    EXPECT_GT(blue.blue(), 220);
    // The file goes when the last owner lets go of the watermark, so this also shows that adding a
    // mark leaves no lasting reference to it in the document.
    solid.reset();
    glass.reset();
    EXPECT_EQ(QDir(TPDFTemporaryFolder::path()).entryList(QDir::Files), before) << "the JPEG goes with its watermark";

    // Read back from the file, a picture mark keeps its picture through a restamp.
    auto reopened = openMarked(saved);
    auto list = Marks::watermarks(reopened);
    ASSERT_TRUE(list);
    // The two marks are told apart by their page string, not by their order in the list. The
    // conditional in the loop picks which of the two pointers receives the object.
    std::shared_ptr<TPDFWatermark> loaded, loadedGlass;
    for (const auto& w : *list)
        (w->pageString() == QStringLiteral("1") ? loaded : loadedGlass) = w;
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loadedGlass);
    // Both marks come from the same list. Updating the first one restamps the document, and the
    // second must still know its type and picture afterwards and be fit for an update of its own.
    loadedGlass->setScale(1.5);
    ASSERT_TRUE(Marks::updateWatermark(reopened, loadedGlass));
    EXPECT_EQ(loaded->type(), TPDFWatermark::Image);
    EXPECT_FALSE(loaded->image().isNull());
    loaded->setScale(2);
    ASSERT_TRUE(Marks::updateWatermark(reopened, loaded));
    const auto restamped = savedCopy(reopened, folder, "restamped.pdf");
    const QImage page = popplerPage(folder, restamped, 2);
    const QRect box = pixelBox(page, [](QColor c) { return c.blue() > 200 && c.red() < 60; });
    // 40 pixels at 96 dpi are 30 points.
    EXPECT_NEAR(box.width(), 60, 3) << "the picture is there, twice as large";
    // Checked after two updates, the first of which rewrote this very mark from the picture read
    // out of the file.
    const QColor stillLight = popplerPage(folder, restamped, 1).pixelColor(150, 200);
    EXPECT_GT(stillLight.red(), 240);
    EXPECT_NEAR(stillLight.green(), 127, 12) << "a restamped picture keeps its transparency";
}

TEST(KitBackground, ColourAndPictureReadBackAndClear)
{
    FixtureFolder folder;
    auto document = openMarked(markPages(folder, "bg.pdf", 2));
    auto fresh = Marks::background(document);
    // The first object is still held, so the second can't reuse its address and the pointers
    // differ only if the objects do. Headers and Bates numbers behave the other way round and hand
    // out one object.
    EXPECT_NE(fresh, Marks::background(document)) << "a new object at every call";
    EXPECT_FALSE(fresh->hasBackground());
    EXPECT_EQ(fresh->type(), 0);
    EXPECT_EQ(fresh->color(), QColor::fromRgbF(1, 0, 0, 1));
    EXPECT_FALSE(fresh->clear()) << "nothing to remove";

    fresh->setColor(QColor(0, 128, 0));
    fresh->setOpacity(1);
    fresh->setRotation(90);
    fresh->setPageString(QStringLiteral("0-1"));
    fresh->setXOffset(3);
    fresh->setYOffset(-2);
    fresh->setScale(0.75);
    fresh->setIsAllowsView(true);
    fresh->setIsAllowsPrint(false);
    // The page objects are collected after the setters and directly before update(), the call that
    // is expected to replace them.
    auto before = madePages(document);
    fresh->update();
    expectFreshPages(document, before, folder, "bg-colour.pdf");
    // expectFreshPages saves a copy for its own use and returns nothing, so a second copy is
    // needed here for the rendering and the reopening.
    const auto saved = savedCopy(document, folder, "bg-colour2.pdf");
    const QImage page = popplerPage(folder, saved, 1);
    // Turned a quarter, the page-sized fill covers the middle band of the page from edge to edge.
    const QColor edge = page.pixelColor(3, 200);
    // A 300 x 400 fill turned by 90 degrees is 400 wide and 300 high. Centred, it reaches up to
    // about y = 50 even before the scale of 0.75 makes it smaller, so the pixel at y = 10 must
    // stay white while the one at the left edge is green.
    EXPECT_LT(edge.red(), 20);
    EXPECT_NEAR(edge.green(), 128, 6);
    EXPECT_EQ(page.pixelColor(150, 10), QColor(Qt::white));
    EXPECT_TRUE(dark(page.pixelColor(pixelBox(page, dark).center()))) << "the body text stays over it";

    auto reopened = openMarked(saved);
    auto loaded = Marks::background(reopened);
    EXPECT_TRUE(loaded->hasBackground());
    EXPECT_EQ(loaded->type(), 0);
    EXPECT_EQ(loaded->rotation(), 90);
    EXPECT_EQ(loaded->pageString(), QStringLiteral("0-1"));
    EXPECT_NEAR(loaded->color()->greenF(), 128 / 255.0, 0.01);
    struct Case {
        const char* property;
        double wanted;
        double read;
    };
    // The two alignments were not set above, so 1 is the starting value, which must come through
    // the file as well.
    const Case cases[] = {
        {"x offset", 3, loaded->xOffset()},
        {"y offset", -2, loaded->yOffset()},
        {"scale", 0.75, loaded->scale()},
        {"opacity", 1, loaded->opacity()},
        {"colour alpha", 1, loaded->color()->alphaF()},
        {"shows on screen", 1, double(loaded->isAllowsView())},
        {"prints", 0, double(loaded->isAllowsPrint())},
        {"vertical alignment", 1, double(loaded->verticalAlignment())},
        {"horizontal alignment", 1, double(loaded->horizontalAlignment())},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.read, c.wanted, 0.002) << c.property;

    // A picture in place of the colour; a colour set afterwards makes it a colour again.
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    // Read from the reopened file, so settings not touched here carry over. The page string "0-1"
    // is one of them, which is why the picture is then looked for on the second page.
    auto switched = Marks::background(reopened);
    switched->setImage(picture);
    EXPECT_EQ(switched->type(), 1);
    // The last kind set wins: picture, colour and picture again give the types 1, 0 and 1, and
    // update() writes the kind that is current at that moment.
    switched->setColor(Qt::yellow);
    EXPECT_EQ(switched->type(), 0);
    switched->setImage(picture);
    switched->setScale(2);
    before = madePages(reopened);
    switched->update();
    expectFreshPages(reopened, before, folder, "bg-picture.pdf");
    const QImage drawn = popplerPage(folder, savedCopy(reopened, folder, "bg-picture2.pdf"), 2);
    EXPECT_GT(drawn.pixelColor(150, 200).blue(), 220);
    EXPECT_LT(drawn.pixelColor(150, 200).green(), 40) << "the picture, not the old green";

    // Read back from the file and narrowed to the first page, the picture stays and the second
    // page has no background left.
    auto picturePath = savedCopy(reopened, folder, "bg-picture3.pdf");
    auto pictured = openMarked(picturePath);
    auto narrowed = Marks::background(pictured);
    ASSERT_TRUE(narrowed->hasBackground());
    ASSERT_EQ(narrowed->type(), 1);
    // The picture isn't set again here, so update() has to take it from the file. It also has to
    // clear the page that has dropped out of the range, not just draw on the one that remains.
    narrowed->setPageString(QStringLiteral("0"));
    narrowed->update();
    const auto narrowedPath = savedCopy(pictured, folder, "bg-narrowed.pdf");
    EXPECT_GT(popplerPage(folder, narrowedPath, 1).pixelColor(150, 200).blue(), 220);
    EXPECT_EQ(popplerPage(folder, narrowedPath, 2).pixelColor(150, 200), QColor(Qt::white));

    // The narrowing was done in another document object, so this one still has the picture on both
    // pages and clear() has something to remove.
    auto clearing = Marks::background(reopened);
    before = madePages(reopened);
    EXPECT_TRUE(clearing->clear());
    expectFreshPages(reopened, before, folder, "bg-cleared.pdf");
    EXPECT_FALSE(Marks::background(reopened)->hasBackground());

    // The first document has been marked modified since its colour was applied. The flag is put
    // back first, as otherwise the check couldn't tell whether reload() had set it.
    document->setIsNewModified(false);
    Marks::background(document)->reload();
    EXPECT_TRUE(document->isNewModified()) << "reload marks the document modified";
}

TEST(KitHeaderFooter, SixSlotsInsideTheMarginsReadBack)
{
    FixtureFolder folder;
    auto document = openMarked(markPages(folder, "hf.pdf", 2));
    auto hf = Marks::headerFooter(document);
    EXPECT_EQ(hf, Marks::headerFooter(document)) << "the document's one object";
    EXPECT_FALSE(hf->hasHeaderFooter());
    // The position in this table is the slot number: 0 to 2 run from left to right at the top, 3
    // to 5 at the bottom.
    const char* names[] = {"TOPLEFT", "TOPCENTRE", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMCENTRE", "BOTTOMRIGHT"};
    for (int i = 0; i < TPDFHeaderFooter::kSlotCount; ++i) {
        hf->setText(QString::fromLatin1(names[i]), i);
        hf->setFontSize(9, i);
        hf->setFontName(QStringLiteral("Helvetica"), i);
        // An alpha of 50 goes in, but the slots come back fully opaque after reopening.
        hf->setTextColor(QColor(200, 0, 0, 50), i);
    }
    // Six slots are numbered 0 to 5, so 6 is just past the end. The call is ignored: the text
    // reads back as absent and must not turn up on the page either.
    hf->setText(QStringLiteral("SEVENTH"), 6);
    EXPECT_FALSE(hf->textAtIndex(6));
    // The four different values show which side is which: the checks below find 10 at the top, 20
    // on the left, 30 at the bottom and 40 on the right.
    hf->setMargin({10, 20, 30, 40});
    EXPECT_EQ(hf->margin(), (TPDFEdgeInsets{10, 20, 30, 40}));
    hf->setPageString(QStringLiteral("0-1"));
    auto before = madePages(document);
    hf->update();
    expectFreshPages(document, before, folder, "hf-out.pdf");
    const auto saved = savedCopy(document, folder, "hf-out2.pdf");
    EXPECT_EQ(popplerPageText(saved, 1).find("SEVENTH"), std::string::npos);

    // Left texts start at the left margin, right ones end at the right margin, centre ones sit
    // on the middle of the page; top texts hang below the top margin, bottom ones stand above
    // the bottom margin (page 300 x 400, y down).
    for (int page = 1; page <= 2; ++page) {
        // Keyed by text, which works because the six names differ. The presence of each is
        // asserted before the lookup, since operator[] would quietly insert an empty word for a
        // missing one.
        std::map<std::string, PopplerWord> found;
        for (const auto& word : popplerWords(saved, page))
            found[word.text] = word;
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(found.count(names[i])) << names[i] << " on page " << page;
        const bool top[] = {true, true, true, false, false, false};
        for (int i = 0; i < 6; ++i) {
            const PopplerWord& w = found[names[i]];
            if (top[i]) {
                EXPECT_GE(w.yMin, 10 - 1) << names[i];
                EXPECT_LT(w.yMax, 40) << names[i];
            } else {
                EXPECT_LE(w.yMax, 400 - 30 + 1) << names[i];
                EXPECT_GT(w.yMin, 400 - 60) << names[i];
            }
            // The remainder gives the column in both rows. BOTTOMRIGHT is slot 5, 5 % 3 = 2, so
            // its right end must lie near 300 - 40 = 260. As a bottom slot it must also end above
            // 400 - 30 = 370, with one point allowed for rounding.
            switch (i % 3) {
            case 0: EXPECT_NEAR(w.xMin, 20, 3) << names[i]; break;
            case 1: EXPECT_NEAR((w.xMin + w.xMax) / 2, 150, 3) << names[i]; break;
            case 2: EXPECT_NEAR(w.xMax, 300 - 40, 3) << names[i]; break;
            }
        }
    }

    auto reopened = openMarked(saved);
    auto loaded = Marks::headerFooter(reopened);
    EXPECT_TRUE(loaded->hasHeaderFooter());
    EXPECT_EQ(loaded->margin(), (TPDFEdgeInsets{10, 20, 30, 40}));
    EXPECT_EQ(loaded->pageString(), QStringLiteral("0-1"));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(loaded->textAtIndex(i), QString::fromLatin1(names[i]));
        EXPECT_EQ(loaded->fontSizeAtIndex(i), 9);
        const QColor colour = *loaded->textColorAtIndex(i);
        EXPECT_EQ(colour.alphaF(), 1.0) << "slots keep no alpha";
        EXPECT_NEAR(colour.redF(), 200 / 255.0, 0.01);
    }
    EXPECT_FALSE(loaded->textAtIndex(6));
    EXPECT_EQ(loaded->fontSizeAtIndex(6), 0);

    // A changed text replaces the old one on every page.
    loaded->setText(QStringLiteral("NEWTOP"), 1);
    before = madePages(reopened);
    loaded->update();
    expectFreshPages(reopened, before, folder, "hf-changed.pdf");
    const std::string changed = popplerPageText(savedCopy(reopened, folder, "hf-changed2.pdf"), 2);
    EXPECT_NE(changed.find("NEWTOP"), std::string::npos);
    EXPECT_EQ(changed.find("TOPCENTRE"), std::string::npos);

    before = madePages(reopened);
    EXPECT_TRUE(loaded->clear());
    expectFreshPages(reopened, before, folder, "hf-cleared.pdf");
    // A second clear() answers false because the first left nothing to remove.
    EXPECT_FALSE(loaded->clear());
    reopened->setIsNewModified(false);
    // The reload comes after the clearing and must not bring the header and footer back, although
    // it still marks the document modified.
    loaded->reload();
    EXPECT_TRUE(reopened->isNewModified()) << "reload marks the document modified";
    EXPECT_FALSE(loaded->hasHeaderFooter());
}

TEST(KitBates, NarrowedRangeLeavesNoOldNumbers)
{
    FixtureFolder folder;
    auto document = openMarked(markPages(folder, "bates.pdf", 4));
    auto bates = Marks::bates(document);
    EXPECT_EQ(bates, Marks::bates(document));
    EXPECT_FALSE(bates->hasBates());
    // %1 becomes the slot number and the # signs stay. The first number in the pattern is the
    // count of digits and the second the starting number, so slot 3 prints S3-0002 on the second
    // page.
    for (int slot = 0; slot < 6; ++slot)
        bates->setText(QStringLiteral("<<#4#1#S%1-#>>").arg(slot), slot);
    bates->setMargin({15, 15, 15, 15});
    bates->setPageString(QStringLiteral("0-3"));
    auto before = madePages(document);
    bates->update();
    expectFreshPages(document, before, folder, "bates-all.pdf");
    const auto all = savedCopy(document, folder, "bates-all2.pdf");
    for (int page = 1; page <= 4; ++page)
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_NE(popplerPageText(all, page).find("S" + std::to_string(slot) + "-000" + std::to_string(page)),
                      std::string::npos)
                << "slot " << slot << " page " << page;

    // The same object is reused with a shorter range. update() has to erase the numbers on the
    // last two pages, which the new range no longer mentions.
    bates->setPageString(QStringLiteral("0-1"));
    before = madePages(document);
    bates->update();
    expectFreshPages(document, before, folder, "bates-half.pdf");
    const auto half = savedCopy(document, folder, "bates-half2.pdf");
    // "-000" is part of each number written here, so finding it at all means that a page still
    // carries Bates numbers.
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(popplerPageText(half, page).find("-000") != std::string::npos, page <= 2) << "page " << page;

    auto reopened = openMarked(half);
    auto loaded = Marks::bates(reopened);
    EXPECT_TRUE(loaded->hasBates());
    // What reads back is the pattern with its placeholders, not the number printed on some page.
    EXPECT_EQ(loaded->textAtIndex(5), QStringLiteral("<<#4#1#S5-#>>"));
    EXPECT_EQ(loaded->margin(), (TPDFEdgeInsets{15, 15, 15, 15}));
    EXPECT_FALSE(Marks::headerFooter(reopened)->hasHeaderFooter()) << "Bates numbers are no header";
    EXPECT_TRUE(loaded->clear());
    EXPECT_EQ(popplerPageText(savedCopy(reopened, folder, "bates-cleared.pdf"), 1).find("-000"), std::string::npos);
}

// A page offset of minus the first marked page numbers the marked pages from the start number,
// for a header/footer and for Bates numbers alike, and is read back from the file.
TEST(KitHeaderFooter, APageOffsetNumbersFromTheFirstMarkedPage)
{
    // The header uses slot 4 and the Bates number slot 5, so the two don't overlap. Both are
    // applied to one document, so the second update() must leave the first mark in place.
    FixtureFolder folder;
    auto document = openMarked(markPages(folder, "offset.pdf", 5));
    auto header = Marks::headerFooter(document);
    header->setText(QStringLiteral("No.<<1>>"), 4);
    header->setPageOffset(-2);
    header->setPageString(QStringLiteral("2-4"));
    header->update();
    auto bates = Marks::bates(document);
    bates->setText(QStringLiteral("<<#3#7#B#>>"), 5);
    bates->setPageOffset(-2);
    bates->setPageString(QStringLiteral("2-4"));
    bates->update();
    const auto out = savedCopy(document, folder, "offset-out.pdf");
    for (int page = 1; page <= 5; ++page) {
        SCOPED_TRACE(page);
        const std::string text = popplerPageText(out, page);
        const bool marked = page >= 3;
        // With the offset of -2 the third page reads No.1. The unmarked pages are searched for the
        // numbers they would have had, No.-1 and No.0, and must not contain them.
        EXPECT_EQ(text.find("No." + std::to_string(page - 2)) != std::string::npos, marked);
        // The Bates count starts at 7 with three digits, so the pages 3 to 5 carry B007, B008 and
        // B009. The fixed "B00" in the search works because these numbers have one digit.
        EXPECT_EQ(text.find("B00" + std::to_string(7 + page - 3)) != std::string::npos, marked);
    }
    auto reopened = openMarked(out);
    EXPECT_EQ(Marks::headerFooter(reopened)->pageOffset(), -2);
}
