/*
 * Checks how watermark, background, header-footer and Bates models become marks on a PDF. The
 * document tests build a small PDF, turn a model into a kit mark and read its values back, or give
 * the mark a page range, save a copy and examine that file with poppler. The range must be set
 * before the mark is added or updated, and the copy comes last, because the rendered page and the
 * words are read from disk. Page and date tokens are tested on plain strings, without a document.
 */
#include "MarkTestSupport.h"

#include "document/TPDFDocument.h"
#include "marks/TPDFBackground.h"
#include "marks/TPDFBates.h"
#include "marks/TPDFDocumentMarks.h"
#include "marks/TPDFWatermark.h"
#include "tools/marks/ZQBackgroundManager.h"
#include "tools/marks/ZQHeaderFooterManager.h"
#include "tools/marks/ZQWatermarkManager.h"
#include "pages/ZQBatesManager.h"
#include "support/PopplerWords.h"

#include <QDate>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace marktest;
using orlo::test::FixtureFolder;

namespace {

namespace Marks = TPDFDocumentMarks;

// Pages of 300 x 400 points with a line of body text low on the page.
std::shared_ptr<TPDFDocument> pages(const FixtureFolder& folder, const std::string& name, int count)
{
    std::vector<std::string> contents;
    // The baseline is 150 points above the bottom edge, so 250 from the top in the y-down checks,
    // clear of the areas where marks are looked for.
    for (int i = 0; i < count; ++i)
        contents.push_back("%%MediaBox 0 0 300 400\n%%Font Helv Helvetica\nBT /Helv 10 Tf 120 150 Td (Body) Tj ET\n");
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdfFromPages(name, contents)));
    EXPECT_TRUE(document->document());
    return document;
}

// A failed write or qpdf check is recorded but doesn't stop the test; the path is returned either
// way.
std::filesystem::path saved(const std::shared_ptr<TPDFDocument>& document, const FixtureFolder& folder,
                            const std::string& name)
{
    const auto path = folder.file(name);
    EXPECT_TRUE(document->writeCopyToURL(qpath(path)));
    EXPECT_TRUE(orlo::test::qpdfCheck(path));
    return path;
}

// The first page by poppler at 72 dpi: a pixel is a point, y down.
QImage rendered(const FixtureFolder& folder, const std::filesystem::path& pdf)
{
    // With -singlefile pdftoppm adds just ".png" to the stem, so watermark-out.pdf gives
    // watermark-out-page.png.
    const auto stem = folder.file(pdf.stem().string() + "-page");
    orlo::test::runTool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", pdf.string(), stem.string()});
    return QImage(qpath(stem) + ".png");
}

// The mark's (220, 0, 0) passes; white fails on green and black body text on red. An edge pixel
// blended halfway to white, about (238, 128, 128), fails too.
bool reddish(QColor c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; }

// Keyed by the word's text, so of a word found twice on the page the later one stays.
std::map<std::string, orlo::test::PopplerWord> wordsOn(const std::filesystem::path& pdf, int page)
{
    std::map<std::string, orlo::test::PopplerWord> words;
    for (const auto& word : orlo::test::popplerWords(pdf, page))
        words[word.text] = word;
    return words;
}

}  // namespace

// Which size reaches the kit: the relative one with isScale, else the font size or scale 1; an
// unset face falls back to "Regular".
TEST(MarkModelsTest, TheWatermarkModelChoosesWhatTheKitGets)
{
    FixtureFolder folder;
    auto document = pages(folder, "rules.pdf", 1);
    // A fontSize of -1, an autoSize of -2 or a null style means that the row leaves this value
    // unchecked.
    struct Case {
        const char* what;
        int64_t type;
        bool isScale;
        std::optional<QString> fontStyle;
        double fontSize, autoSize, kitScale;
        const char* style;
    };
    const Case cases[] = {
        {"text at its font size", 0, false, QString("Bold"), 30, -2, 1, "Bold"},
        {"text sized to the page", 0, true, std::nullopt, -1, 0.25, 1, "Regular"},
        {"picture at its own size", 1, false, QString(), -1, -2, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZQWatermarkModel model;
        model.watermarkType = c.type;
        model.text = QStringLiteral("DRAFT");
        model.fontName = QStringLiteral("Helvetica");
        model.fontStyle = c.fontStyle;
        model.fontSize = 30;
        model.isScale = c.isScale;
        // Set in each row, yet kitScale stays 1: with isScale the 0.25 must arrive as
        // autoSizePercentage, and without it the value must not reach the kit's scale.
        model.scale = 0.25;
        model.rotation = 15;
        model.opacity = 0.5;
        model.tx = 3;
        model.isTilePage = true;
        model.horizontalSpacing = 7;
        const auto mark = ZQWatermarkModel::returnWaterMarkWith(model, document);
        ASSERT_TRUE(mark->watermark());
        if (c.fontSize > 0) {
            EXPECT_EQ(mark->fontSize(), c.fontSize);
        }
        if (c.autoSize > -2) {
            EXPECT_DOUBLE_EQ(mark->autoSizePercentage(), c.autoSize);
        }
        EXPECT_DOUBLE_EQ(mark->scale(), c.kitScale);
        if (c.style) {
            EXPECT_EQ(mark->cFont().styleName(), QString::fromUtf8(c.style));
        }
        EXPECT_DOUBLE_EQ(mark->rotation(), 15);
        EXPECT_DOUBLE_EQ(mark->opacity(), 0.5);
        EXPECT_DOUBLE_EQ(mark->tx(), 3);
        EXPECT_TRUE(mark->isTilePage());
        EXPECT_DOUBLE_EQ(mark->horizontalSpacing(), 7);
    }
    ZQWatermarkModel other;
    // Neither text (0) nor picture (1): a mark object still comes back, since it is dereferenced
    // here, but its document() is empty.
    other.watermarkType = 5;
    EXPECT_FALSE(ZQWatermarkModel::returnWaterMarkWith(other, document)->document()) << "tied to no document";
}

TEST(MarkModelsTest, AWatermarkLandsWhereTheModelPutsIt)
{
    FixtureFolder folder;
    auto document = pages(folder, "watermark.pdf", 1);
    auto model = ZQWatermarkModel::defaultWDData();
    model->text = QStringLiteral("TOPSECRET");
    model->textColor = QColor(220, 0, 0);
    model->fontSize = 20;
    // Vertical 0 is the top and horizontal 2 the right, which the ink box confirms on the 300 x
    // 400 pixel page.
    model->verticalPosition = 0;
    model->horizontalPosition = 2;
    const auto mark = ZQWatermarkModel::returnWaterMarkWith(*model, document);
    mark->setPageString(QStringLiteral("0"));
    ASSERT_TRUE(Marks::addWatermark(document, mark));
    const QRect ink = inkBox(rendered(folder, saved(document, folder, "watermark-out.pdf")), reddish);
    // A null QRect has top 0 and would pass the check for the top, so the test stops here without
    // ink.
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.top(), 100) << "top";
    EXPECT_GT(ink.right(), 250) << "right";
}

TEST(MarkModelsTest, ABackgroundFillsThePageInTheModelsColour)
{
    FixtureFolder folder;
    auto document = pages(folder, "background.pdf", 1);
    ZQBackgroundModel model;
    model.type = 1;  // its picture is gone: the colour stands in
    model.imagePath = qpath(folder.file("gone.png"));
    model.color = QColor(0, 0, 200);
    auto kit = Marks::background(document);
    ZQBackgroundManager::configBackground(*kit, model);
    kit->setPageString(QStringLiteral("0"));
    // Runs after both the model and the page range are in the kit, so that the saved page shows
    // them.
    kit->update();
    const QImage page = rendered(folder, saved(document, folder, "background-out.pdf"));
    const QColor corner = page.pixelColor(5, 5);
    EXPECT_GT(corner.blue(), 150);
    // White paper also has a high blue value; the low red is what tells the fill from an unpainted
    // page.
    EXPECT_LT(corner.red(), 60);
}

TEST(MarkModelsTest, HeaderFooterAndBatesTextsReachThePage)
{
    FixtureFolder folder;
    auto document = pages(folder, "texts.pdf", 2);
    ZQHeaderFooterModel hf;
    hf.topLeftString = QStringLiteral("Sheet <<1 of n>>");
    hf.bottomCenterString = QStringLiteral("<<Page 1>>");
    hf.startString = QStringLiteral("5");
    hf.topMargin = 2;  // less than a line: the kit gets 0
    hf.leftMargin = 40;
    auto header = Marks::headerFooter(document);
    ZQHeaderFooterManager::configHeaderFooter(*header, hf, int64_t(document->pageCount()));
    EXPECT_EQ(header->margin().top, 0);
    EXPECT_EQ(header->margin().left, 40);
    EXPECT_LT(header->margin().bottom, 30);
    // Index 0 is the top left text and 4 the bottom centre one. The 1 becomes the start number 5
    // and stays in its brackets for the kit to count on from, while n becomes the page count 2 as
    // plain text.
    EXPECT_EQ(header->textAtIndex(0), QStringLiteral("Sheet <<5>> of 2"));
    EXPECT_EQ(header->textAtIndex(4), QStringLiteral("Page <<5>>"));
    header->setPageString(QStringLiteral("0-1"));
    header->update();

    ZQBatesModel bates;
    // Four digits, first number 1 and prefix ACME-, so the two pages must read ACME-0001 and
    // ACME-0002.
    bates.bottomRightString = QStringLiteral("<<#4#1#ACME-#>>");
    auto numbering = Marks::bates(document);
    ZQBatesManager::configBates(*numbering, bates, int64_t(document->pageCount()));
    numbering->setPageString(QStringLiteral("0-1"));
    numbering->update();

    const auto out = saved(document, folder, "texts-out.pdf");
    // Poppler's pages count from 1 here, while the page strings above count from 0.
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        auto words = wordsOn(out, page);
        // Checked before the lookup, because operator[] would insert an empty word for a missing
        // text.
        ASSERT_TRUE(words.count("Sheet"));
        EXPECT_NEAR(words["Sheet"].xMin, 40, 1.5);
        EXPECT_LT(words["Sheet"].yMax, 30) << "at the top";
        EXPECT_TRUE(words.count(std::to_string(4 + page))) << "the running number from 5";
        const std::string number = "ACME-000" + std::to_string(page);
        ASSERT_TRUE(words.count(number));
        EXPECT_GT(words[number].xMax, 200) << "bottom right";
        EXPECT_GT(words[number].yMin, 330);
    }
}

TEST(MarkModelsTest, PageAndDateTokens)
{
    const QDateTime day(QDate(2024, 1, 31), QTime(9, 5));
    struct Case {
        const char* text;
        const char* resolved;
    };
    const Case cases[] = {
        {"<<1>>", "<<3>>"},
        {"<<1/n>>", "<<3>>/7"},
        // The "Page" forms number every page too.
        {"<<Page 1>> and <<Page 1>>", "Page <<3>> and Page <<3>>"},
        {"<<Page 1 of n>>", "Page <<3>> of 7"},
        {"<<Page>> <<yyyy>>", "<<Page>> <<yyyy>>"},
        {"m/d outside", "m/d outside"},
        {"<<mm/dd/yy>> <<yy-mm-dd>>", "01/31/24 24-01-31"},
    };
    for (const Case& c : cases) {
        // Page tokens go first, with 3 as the number and 7 as the total. The <<3>> they leave must
        // survive the date pass, which also keeps unknown tokens such as <<yyyy>> and text outside
        // brackets.
        const QString paged = ZQPageTexts::replacingPageTokens(QString::fromUtf8(c.text), "3", "7");
        EXPECT_EQ(ZQPageTexts::replacingDateTokens(paged, day), QString::fromUtf8(c.resolved)) << c.text;
    }
    // An empty number still leaves the brackets in place, with nothing between them.
    EXPECT_EQ(ZQPageTexts::replacingPageTokens("<<1>> <<Page 1>>", "", "7"), "<<>> Page <<>>");
    ZQBatesModel empty;
    for (const QString& text : ZQBatesManager::resolvedTexts(empty, 10))
        EXPECT_TRUE(text.isEmpty());
}
