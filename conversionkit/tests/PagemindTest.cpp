// The document-AI classes: input handling and codes, and the mapping of the library's records
// to result objects, over a stub of the library's calls that hands out records made here and
// counts their release; then recognition, and the codes of the missing networks, over the real
// library with the test package.

#include "KitFixtures.h"

#include "conversionkit/LibraryManager.h"
#include "conversionkit/PagemindLibrary.h"
#include "conversionkit/TPDFPagemind.h"

#include "conversion/base/error_code.h"
#include "conversion/base/ocr_language.h"
#include "support/FixtureFolder.h"

#include <QColor>

#include <cstring>
#include <string>
#include <vector>

namespace orlo::test {
namespace {

using conversionkit::PagemindImage;

// Hands out the records set on it and notes what the framework passes and releases.
class StubLibrary : public conversionkit::PagemindLibrary {
public:
    // Installs itself for its lifetime, and the destructor clears the setting whoever holds it.
    // Two stubs must therefore not overlap, or the first one destroyed would uninstall the other.
    StubLibrary() { conversionkit::setPagemindLibrary(this); }
    ~StubLibrary() override { conversionkit::setPagemindLibrary(nullptr); }

    // The results point straight into the test's vector, so nothing is allocated and a test can
    // compare the released pointer with detections.data(). The vector must not be resized between
    // the call and that comparison.
    int layoutAnalysis(const PagemindImage& image, pm_detection** results, int* count) override
    {
        note(image);
        *results = detections.data();
        *count = int(detections.size());
        // The outputs are filled even when the code is a failure, so a caller that read them
        // regardless of the code would be noticed.
        return code;
    }
    int stampDetection(const PagemindImage& image, pm_detection** results, int* count) override
    {
        // Shares the detections and the single count in note(). Only the release functions tell
        // the two kinds apart in the interface.
        return layoutAnalysis(image, results, count);
    }
    // One count serves both arrays, and it is taken from `quads`, so a test must give `texts` the
    // same number of entries.
    int ocr(const PagemindImage& image, pm_ocr_det** q, pm_ocr_rec** t, int* count) override
    {
        note(image);
        *q = quads.data();
        *t = texts.data();
        *count = int(quads.size());
        return code;
    }
    // The parameter hides the member of the same name, hence this->tables.
    int tableRec(const PagemindImage& image, pm_table** tables, int* count) override
    {
        note(image);
        *tables = this->tables.data();
        *count = int(this->tables.size());
        return code;
    }
    // Does not call note(), so a query leaves `calls` and the recorded input as they were.
    bool hasMagicColor(const char*) override { return false; }
    // Copies the small record, not its pixels: result->data is the test's own array, which the
    // copy checks rely on.
    int magicColor(const PagemindImage& image, pm_image* result) override
    {
        note(image);
        *result = output;
        return code;
    }
    int dewarp(const PagemindImage& image, pm_dewarp* dewarp) override
    {
        note(image);
        // Must come before the loop, which overwrites the corners the framework passed.
        cornersIn.assign(std::begin(dewarp->points), std::end(dewarp->points));
        // Imitates a library that finds the corners it was not given: a zero at position k becomes
        // 100 + k, so eight zeros come back as 100 to 107, while nonzero values stay as they are.
        for (int k = 0; k < 8; ++k)
            dewarp->points[k] = dewarp->points[k] ? dewarp->points[k] : 100 + k;
        dewarp->image = output;
        return code;
    }

    // The release functions only note the pointer. The memory belongs to the test's vectors and
    // arrays, so freeing it here would be wrong.
    void layoutAnalysisRelease(pm_detection* results) override { released.push_back(results); }
    void stampDetectionRelease(pm_detection* results) override { released.push_back(results); }
    // Notes two pointers for one call, quads first; the test of recognised lines compares them in
    // this order.
    void ocrRelease(pm_ocr_det* q, pm_ocr_rec* t) override
    {
        released.push_back(q);
        released.push_back(t);
    }
    // Receives the address of the array pointer, so *tables is what tableRec handed out. The count
    // is kept as well, because it has to match the number of tables.
    void tableRecRelease(pm_table** tables, int count) override
    {
        released.push_back(*tables);
        releasedCount = count;
    }
    // Notes the pixels, not the pm_image, because that record may be the framework's own local
    // variable.
    void magicColorRelease(pm_image* image) override { released.push_back(image->data); }
    void dewarpRelease(pm_dewarp* dewarp) override { released.push_back(dewarp->image.data); }

    // Returned by the calls that take an image; 0 is success.
    int code = 0;
    std::vector<pm_detection> detections;
    std::vector<pm_ocr_det> quads;
    std::vector<pm_ocr_rec> texts;
    std::vector<pm_table> tables;
    // With null data by default, dewarp answers corners without an image unless a test sets one.
    pm_image output{nullptr, 0, 0, 0};
    std::vector<int32_t> cornersIn;

    // Stays 0 when the framework rejects the input itself.
    int calls = 0;
    std::string path;
    QByteArray bytes;
    std::vector<const void*> released;
    // -1 means that no table release took place, which a release with count 0 could not be
    // mistaken for.
    int releasedCount = -1;

private:
    // A path takes precedence; a null path means the image came as encoded bytes. The member not
    // used is emptied, so a value from an earlier call cannot pass for the current one.
    void note(const PagemindImage& image)
    {
        ++calls;
        path = image.path ? image.path : "";
        // This constructor copies the bytes, so they can be inspected after the framework has
        // dropped its buffer.
        bytes = image.path ? QByteArray() : QByteArray(static_cast<const char*>(image.bytes), image.length);
    }
};

// Clearing the record first and copying at most size - 1 characters leaves the label terminated,
// whatever its length.
pm_detection detection(const char* label, pm_rect box, float score)
{
    pm_detection record;
    std::memset(&record, 0, sizeof record);
    std::strncpy(record.label, label, sizeof record.label - 1);
    record.box = box;
    record.score = score;
    return record;
}

// Holds text and score only; the corners belong to a separate pm_ocr_det at the same index.
pm_ocr_rec recognised(const char* text, float score)
{
    pm_ocr_rec record;
    std::memset(&record, 0, sizeof record);
    std::strncpy(record.text, text, sizeof record.text - 1);
    record.score = score;
    return record;
}

// The three channel values differ, so swapped channels would show after encoding. Width and height
// differ too, which would reveal an exchange of the two.
QImage smallImage()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    return image;
}

// An empty pair of braces and an explicit std::monostate are both the empty input, and both must
// be turned away before the library is called.
TEST(PagemindInputTest, AnInputThatIsNeitherPathNorImageAnswers80AndCallsNothing)
{
    StubLibrary library;
    QList<LayoutAnalysisResult> layouts;
    QList<COCRResult> texts;
    CMAGICCOLORResult colour;
    EXPECT_EQ(TPDFPagemind::LayoutAnalysis({}, layouts), nimbra::base::kInvalidArgument);
    EXPECT_EQ(TPDFPagemind::Ocr(std::monostate(), texts), nimbra::base::kInvalidArgument);
    EXPECT_EQ(TPDFPagemind::MagicColor({}, colour), nimbra::base::kInvalidArgument);
    EXPECT_EQ(library.calls, 0);
    EXPECT_TRUE(layouts.isEmpty());
    EXPECT_TRUE(texts.isEmpty());
}

// A null QImage is an image by type, so it passes the first check and fails only at PNG encoding,
// with a code of its own.
TEST(PagemindInputTest, AnImageThatDoesNotEncodeAnswers8AndCallsNothing)
{
    StubLibrary library;
    QList<StampDetectionResult> stamps;
    CDEWARPResult dewarp;
    EXPECT_EQ(TPDFPagemind::StampDetection(QImage(), stamps), nimbra::base::kPngEncodeFailed);
    EXPECT_EQ(TPDFPagemind::Dewarp(QImage(), dewarp), nimbra::base::kPngEncodeFailed);
    EXPECT_EQ(library.calls, 0);
}

TEST(PagemindInputTest, PathsGoAsUtf8AndImagesAsPng)
{
    StubLibrary library;
    QList<CTABResult> tables;
    EXPECT_EQ(TPDFPagemind::TableRec(QStringLiteral("/scans/größe.png"), tables), 0);
    // The literal is split because the "e" after \x9f is a hexadecimal digit and would extend the
    // escape.
    EXPECT_EQ(library.path, "/scans/gr\xc3\xb6\xc3\x9f" "e.png");

    const QImage image = smallImage();
    EXPECT_EQ(TPDFPagemind::TableRec(image, tables), 0);
    // The first call left a path in the stub; finding it empty proves that this call passed bytes.
    EXPECT_TRUE(library.path.empty());
    ASSERT_TRUE(library.bytes.startsWith("\x89PNG"));
    const QImage decoded = QImage::fromData(library.bytes, "PNG");
    // PNG decoding may pick another pixel format, and QImage comparison takes the format into
    // account, so both sides are brought to RGB32 first.
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), image);
}

TEST(PagemindInputTest, ALibraryFailureIsAnsweredAndLeavesTheResultsAlone)
{
    StubLibrary library;
    library.code = nimbra::base::kUnknownError;
    // The stub hands this record out together with the failure code. If the framework mapped it
    // anyway, `layouts` would grow to 2.
    library.detections = {detection("text", {1, 2, 3, 4}, 0.5f)};
    QList<LayoutAnalysisResult> layouts(1);
    layouts[0].setLabel("kept");
    CDEWARPResult dewarp;
    // Three values are not a usable set of corners, but they are the caller's data and must
    // survive a failed call unchanged.
    dewarp.setPoints({1, 2, 3});
    EXPECT_EQ(TPDFPagemind::LayoutAnalysis(QStringLiteral("/a.png"), layouts), nimbra::base::kUnknownError);
    EXPECT_EQ(TPDFPagemind::Dewarp(QStringLiteral("/a.png"), dewarp), nimbra::base::kUnknownError);
    ASSERT_EQ(layouts.size(), 1);
    EXPECT_EQ(layouts[0].label(), "kept");
    EXPECT_EQ(dewarp.points(), (QList<int32_t>{1, 2, 3}));
    // A failed call hands over nothing, so nothing may be released.
    EXPECT_TRUE(library.released.empty());
}

TEST(PagemindResultsTest, DetectionsAreAppendedInOrderAndReleasedEvenWhenThereAreNone)
{
    StubLibrary library;
    // Starts with one element: after a call with no detections the size is still 1, which shows
    // that the list is not cleared.
    QList<StampDetectionResult> stamps(1);
    EXPECT_EQ(TPDFPagemind::StampDetection(QStringLiteral("/a.png"), stamps), 0);
    EXPECT_EQ(stamps.size(), 1);
    // A successful call is paired with a release even when its count is 0.
    EXPECT_EQ(library.released.size(), 1u);

    library.detections = {detection("seal", {10, 20, 30, 40}, 0.75f), detection("unterminated", {-1, 0, 5, 6}, 1)};
    // Overwrites the terminator that detection() wrote. Reading the label must stop at the end of
    // the array, hence the 128 characters expected below, rather than run on into the box.
    std::memset(library.detections[1].label, 'y', sizeof library.detections[1].label);  // no NUL in the array
    QList<LayoutAnalysisResult> layouts;
    EXPECT_EQ(TPDFPagemind::LayoutAnalysis(QStringLiteral("/a.png"), layouts), 0);
    ASSERT_EQ(layouts.size(), 2);
    EXPECT_EQ(layouts[0].label(), "seal");
    EXPECT_FLOAT_EQ(layouts[0].score(), 0.75f);
    EXPECT_EQ(layouts[0].rect(), (QList<int32_t>{10, 20, 30, 40}));
    EXPECT_EQ(layouts[1].label(), QString(128, 'y'));
    EXPECT_EQ(layouts[1].rect(), (QList<int32_t>{-1, 0, 5, 6}));
    // Looks at the last entry because the stamp call above already added one.
    EXPECT_EQ(library.released.back(), library.detections.data());
}

TEST(PagemindResultsTest, RecognisedLinesCarryTheirTextScoreAndEightCorners)
{
    StubLibrary library;
    library.quads = {{1, 2, 3, 4, 5, 6, 7, 8}, {10, 20, 30, 40, 50, 60, 70, 80}};
    // The second text is six bytes of UTF-8 for two characters, so decoding it byte by byte would
    // give the wrong string.
    library.texts = {recognised("Total", 0.9f), recognised("\xe4\xb8\xad\xe6\x96\x87", 0.5f)};
    QList<COCRResult> texts;
    EXPECT_EQ(TPDFPagemind::Ocr(QStringLiteral("/a.png"), texts), 0);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].text(), "Total");
    EXPECT_FLOAT_EQ(texts[0].score(), 0.9f);
    EXPECT_EQ(texts[0].rect(), (QList<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(texts[1].text(), QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87"));
    EXPECT_EQ(texts[1].rect(), (QList<int32_t>{10, 20, 30, 40, 50, 60, 70, 80}));
    // The whole vector is compared, which rules out a second release as well as a missing one.
    EXPECT_EQ(library.released, (std::vector<const void*>{library.quads.data(), library.texts.data()}));
}

TEST(PagemindResultsTest, ATableMapsItsSizesRulesCellsAndTexts)
{
    // The zero ends the list although 35 follows it and the table has three rows: heightOfRows()
    // is expected to be {20}.
    int32_t heights[] = {20, 0, 35};
    int32_t widths[] = {50, 60};
    pm_table_line rows[] = {{0, 0, 110, 0}, {0, 20, 110, 20}};
    char empty[] = "";
    char total[] = "Total";
    char cellText[] = "Total 12";
    // The first line has text length 0 and is left out of the mapped lines; the second has 5, the
    // length of "Total".
    pm_table_text_line lines[] = {{0.4f, 0, empty, {1, 1, 2, 2}}, {0.8f, 5, total, {3, 4, 50, 18}}};
    pm_table_cell cells[2];
    std::memset(cells, 0, sizeof cells);
    // The leading four numbers are start row, end row, start column and end column, so this cell
    // spans columns 1 to 2. The 2 after the 8 is its line count.
    cells[0] = {1, 1, 1, 2, 8, 2, 255, 128, 0, cellText, lines, {0, 0, 110, 20}};
    // Null text and null lines are legal for an empty cell and must become an empty string and an
    // empty list.
    cells[1] = {2, 3, 1, 1, 0, 0, 0, 0, 0, nullptr, nullptr, {0, 20, 50, 55}};
    char json[] = "{\"rows\":3}";

    pm_table table;
    // Pointers not set below stay null, which is how the HTML text and the vertical rules are
    // tested as absent.
    std::memset(&table, 0, sizeof table);
    table.num = 1;
    table.rows = 3;
    table.cols = 2;
    table.cell_count = 2;
    table.row_line_count = 2;
    table.col_line_count = 0;
    // The result holds an integer: the conversion cuts towards zero, so -1.7 becomes -1, where
    // rounding down would give -2.
    table.angle = -1.7f;
    // The score is cut to an integer too, so 0.93 is expected as 0.
    table.score = 0.93f;
    std::strcpy(table.type, "std");
    table.json = json;
    table.row_heights = heights;
    table.col_widths = widths;
    table.row_lines = rows;
    table.cells = cells;
    table.box = {5, 6, 115, 61};
    // A table with no content besides two numbers that do not fit an int32_t. Converting them
    // directly would be undefined in C++, so the expected results are fixed: 1e30 gives the
    // largest int32_t and NaN gives 0.
    pm_table bare;
    std::memset(&bare, 0, sizeof bare);
    bare.angle = 1e30f;
    bare.score = std::numeric_limits<float>::quiet_NaN();

    StubLibrary library;
    library.tables = {table, bare};
    QList<CTABResult> tables;
    EXPECT_EQ(TPDFPagemind::TableRec(QStringLiteral("/a.png"), tables), 0);
    ASSERT_EQ(tables.size(), 2);
    const CTABResult& t = tables[0];
    EXPECT_EQ(t.num(), 1);
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.colCount(), 2);
    EXPECT_EQ(t.angle(), -1);
    EXPECT_EQ(t.score(), 0);
    EXPECT_EQ(t.type(), "std");
    EXPECT_EQ(t.rect(), (QList<int32_t>{5, 6, 115, 61}));
    EXPECT_EQ(t.heightOfRows(), (QList<int32_t>{20}));
    EXPECT_EQ(t.widthOfCols(), (QList<int32_t>{50, 60}));
    EXPECT_EQ(t.jsonStr(), "{\"rows\":3}");
    EXPECT_EQ(t.htmlStr(), "");
    ASSERT_EQ(t.horizonLines().size(), 2);
    EXPECT_EQ(t.horizonLines()[1].startY(), 20);
    EXPECT_EQ(t.horizonLines()[1].endX(), 110);
    EXPECT_TRUE(t.verticalLines().isEmpty());

    const QList<CTableCell> results = t.cells();
    ASSERT_EQ(results.size(), 2);
    const CTableCell& first = results[0];
    EXPECT_EQ(first.endCol(), 2);
    // Repeats the record's count of 2, although lines() drops the empty line and holds one.
    EXPECT_EQ(first.lineCount(), 2);
    EXPECT_EQ(first.text(), "Total 12");
    EXPECT_EQ(first.cellBackgroundColorR(), 255);
    EXPECT_EQ(first.cellBackgroundColorG(), 128);
    EXPECT_EQ(first.bbox().right(), 110);
    ASSERT_EQ(first.lines().size(), 1);
    EXPECT_EQ(first.lines()[0].text(), "Total");
    EXPECT_FLOAT_EQ(first.lines()[0].score(), 0.8f);
    EXPECT_EQ(first.lines()[0].textLength(), 5);
    EXPECT_EQ(first.lines()[0].bbox().bottom(), 18);
    const CTableCell& second = results[1];
    EXPECT_EQ(second.startRow(), 2);
    EXPECT_EQ(second.endRow(), 3);
    EXPECT_EQ(second.text(), "");
    EXPECT_TRUE(second.lines().isEmpty());
    // Keeps one entry per cell, the cell without lines included, so positions agree with cells().
    ASSERT_EQ(t.cellsText().size(), 2);
    EXPECT_EQ(t.cellsText()[0].size(), 1);
    EXPECT_TRUE(t.cellsText()[1].isEmpty());

    EXPECT_EQ(tables[1].type(), "");
    EXPECT_EQ(tables[1].angle(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(tables[1].score(), 0);
    EXPECT_TRUE(tables[1].cells().isEmpty());
    // Both tables come from one array, so there is a single release, with the count 2.
    EXPECT_EQ(library.released, (std::vector<const void*>{library.tables.data()}));
    EXPECT_EQ(library.releasedCount, 2);
}

// The enhanced and the straightened image each come back as an image of their own pixels, in
// every channel layout; a layout no image has answers 89, and the record is released still.
TEST(PagemindResultsTest, ResultImagesAreCopiesInEveryChannelLayout)
{
    // The expected pixels below are for rows packed without padding. The grey image is 2 by 2, the
    // colour ones 2 by 1.
    uint8_t grey[] = {0, 128, 255, 64};
    uint8_t bgr[] = {255, 0, 0, 0, 255, 0};
    uint8_t bgra[] = {0, 0, 128, 128, 255, 255, 255, 255};  // premultiplied half-transparent red, white
    // Two channels match none of the supported layouts.
    uint8_t two[] = {1, 2, 3, 4};
    const struct {
        pm_image image;
        QImage::Format format;
        QRgb firstPixel;
    } cases[] = {
        {{grey, 1, 2, 2}, QImage::Format_Grayscale8, qRgb(0, 0, 0)},
        {{bgr, 3, 2, 1}, QImage::Format_RGB888, qRgb(0, 0, 255)},
        {{bgra, 4, 2, 1}, QImage::Format_ARGB32_Premultiplied, qRgba(128, 0, 0, 128)},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so that each case starts with an empty release list and the
        // stub is gone before the next one is installed.
        StubLibrary library;
        library.output = c.image;
        CMAGICCOLORResult colour;
        ASSERT_EQ(TPDFPagemind::MagicColor(QStringLiteral("/a.png"), colour), 0) << c.image.channels;
        const QImage image = colour.image();
        EXPECT_EQ(image.format(), c.format);
        EXPECT_EQ(image.size(), QSize(c.image.width, c.image.height));
        EXPECT_EQ(image.pixel(0, 0), c.firstPixel) << c.image.channels;
        // The result needs pixels of its own, since the record's are released before the caller
        // sees the image.
        EXPECT_NE(image.constBits(), c.image.data);
        EXPECT_EQ(library.released, (std::vector<const void*>{c.image.data}));
    }

    // Comes after the loop because a stub destroyed later would have uninstalled this one.
    StubLibrary library;
    library.output = {two, 2, 1, 2};
    CMAGICCOLORResult colour;
    CDEWARPResult dewarp;
    EXPECT_EQ(TPDFPagemind::MagicColor(QStringLiteral("/a.png"), colour), nimbra::base::kImageMissing);
    EXPECT_EQ(TPDFPagemind::Dewarp(QStringLiteral("/a.png"), dewarp), nimbra::base::kImageMissing);
    EXPECT_TRUE(colour.image().isNull());
    // The stub did answer corners, but a failure over the image must not store them.
    EXPECT_TRUE(dewarp.points().isEmpty());
    // One release per call: the library itself succeeded, so its record has to be given back
    // although the image could not be used.
    EXPECT_EQ(library.released.size(), 2u);
}

TEST(PagemindResultsTest, DewarpTakesExactlyEightCornersAndAnswersTheCornersUsed)
{
    uint8_t bgr[] = {0, 0, 255};
    const QList<int32_t> eight = {1, 2, 3, 4, 5, 6, 7, 8};
    // What the stub's dewarp writes for eight zero corners, 100 + k at position k.
    const QList<int32_t> found = {100, 101, 102, 103, 104, 105, 106, 107};
    // Seven corners are treated like none: the library gets eight zeros and finds the corners
    // itself, and its answer replaces the seven given. Eight corners pass through and come back
    // unchanged.
    const struct {
        QList<int32_t> given;
        std::vector<int32_t> passed;
        QList<int32_t> answered;
    } cases[] = {
        {eight, {1, 2, 3, 4, 5, 6, 7, 8}, eight},
        {{1, 2, 3, 4, 5, 6, 7}, std::vector<int32_t>(8, 0), found},
        {{}, std::vector<int32_t>(8, 0), found},
    };
    for (const auto& c : cases) {
        StubLibrary library;
        library.output = {bgr, 3, 1, 1};
        CDEWARPResult dewarp;
        dewarp.setPoints(c.given);
        ASSERT_EQ(TPDFPagemind::Dewarp(smallImage(), dewarp), 0);
        EXPECT_EQ(library.cornersIn, c.passed);
        EXPECT_EQ(dewarp.points(), c.answered);
        // The stub's pixel is 0, 0, 255 in blue, green, red order, so red is expected.
        EXPECT_EQ(dewarp.image().pixel(0, 0), qRgb(255, 0, 0));
    }

    // A missing image is no failure here, unlike the unsupported channel layout in the test above:
    // the call answers 0 and still stores the corners.
    StubLibrary library;  // no image: the corners only
    CDEWARPResult dewarp;
    EXPECT_EQ(TPDFPagemind::Dewarp(QStringLiteral("/a.png"), dewarp), 0);
    EXPECT_EQ(dewarp.points(), found);
    EXPECT_TRUE(dewarp.image().isNull());
}

TEST(PagemindImageTest, GreyAndFourChannelImagesShareTheRecordsPixels)
{
    uint8_t grey[] = {10, 20, 30, 40, 50, 60};
    uint8_t bgra[] = {255, 0, 0, 255, 0, 255, 0, 255};
    uint8_t bgr[] = {255, 0, 0, 0, 255, 0};
    const pm_image greyRecord{grey, 1, 3, 2}, bgraRecord{bgra, 4, 2, 1}, bgrRecord{bgr, 3, 2, 1};
    // Wraps the record's memory without copying, so the pixels must outlive the returned image; a
    // caller that releases the record has to copy first.
    const QImage greyImage = pm_image_to_qimage(&greyRecord);
    EXPECT_EQ(greyImage.constBits(), grey);
    // Row 1 begins at byte 3, the image's width, where the value is 40. Assuming rows aligned to
    // four bytes would read 50.
    EXPECT_EQ(qGray(greyImage.pixel(0, 1)), 40);
    const QImage bgraImage = pm_image_to_qimage(&bgraRecord);
    EXPECT_EQ(bgraImage.constBits(), bgra);
    EXPECT_EQ(bgraImage.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(bgraImage.pixel(1, 0), qRgb(0, 255, 0));
    // Blue, green, red order has to be rearranged for the expected colours, so this layout gets a
    // buffer of its own.
    const QImage bgrImage = pm_image_to_qimage(&bgrRecord);
    EXPECT_NE(bgrImage.constBits(), bgr);
    EXPECT_EQ(bgrImage.pixel(0, 0), qRgb(0, 0, 255));

    // The fields are data, channels, width and height. In turn the records have no data, no
    // height, a negative width and an unsupported channel count, and they give a null image
    // instead of reading memory.
    const pm_image none{nullptr, 1, 3, 2}, flat{grey, 1, 3, 0}, negative{grey, 1, -3, 2}, five{grey, 5, 1, 1};
    for (const pm_image* record : {&none, &flat, &negative, &five})
        EXPECT_TRUE(pm_image_to_qimage(record).isNull());
    EXPECT_TRUE(pm_image_to_qimage(nullptr).isNull());
}

// The real library with the test package: text networks, none for layout, tables, stamps,
// colour or straightening.
class PagemindLibraryTest : public ::testing::Test {
protected:
    // Languages and model are set before a test uses recognition, and TearDown releases the model
    // so that it does not carry over to later tests. No stub is installed here, so the calls go to
    // the library.
    void SetUp() override
    {
        LibraryManager::setOCRLanguage({nimbra::base::kOcrEnglish});
        LibraryManager::setPagemindModel(PAGEMIND_TEST_PACKAGE, {nimbra::base::kOcrEnglish});
    }
    void TearDown() override { LibraryManager::releasePagemindModel(); }

    // Page 1 of a generated PDF ("Page 1" in Helvetica) as a PNG file.
    std::filesystem::path pagePicture()
    {
        const auto pdf = folder.makePdf("page.pdf", 1);
        const auto png = folder.file("page.png");
        // Needs the mutool program. The final argument picks page 1, drawn at 150 dots per inch.
        const ToolResult r = runTool({"mutool", "draw", "-q", "-r", "150", "-o", png.string(), pdf.string(), "1"});
        // An ASSERT cannot be used in a function that returns a value, so a failed drawing is
        // reported here and the test goes on with the path.
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return png;
    }

    // A member rather than a local of pagePicture(), so the folder object lives as long as the
    // paths handed out from it.
    FixtureFolder folder;
};

TEST_F(PagemindLibraryTest, TextIsRecognisedFromAFileAndFromAnImage)
{
    const auto png = pagePicture();
    const QString path = QString::fromStdString(png.string());
    // The same picture goes in once as a file name and once as decoded pixels, which the framework
    // has to encode as PNG again.
    for (const PagemindInput& input : {PagemindInput(path), PagemindInput(QImage(path))}) {
        QList<COCRResult> texts;
        // The index of the variant tells which of the two inputs failed.
        ASSERT_EQ(TPDFPagemind::Ocr(input, texts), 0) << input.index();
        QStringList found;
        for (const COCRResult& text : texts) {
            found << text.text();
            // Four corner points with two coordinates each.
            EXPECT_EQ(text.rect().size(), 8);
        }
        // The texts are joined with a space because "Page" and "1" may be recognised as separate
        // pieces.
        EXPECT_TRUE(found.join(' ').contains("Page 1")) << found.join('|').toStdString();
    }
}

// A missing network and an unreadable file have different codes, kUnknownError and kLoadFailed, so
// a caller can tell them apart.
TEST_F(PagemindLibraryTest, MissingNetworksAndUnreadableFilesAnswerTheLibrarysCodes)
{
    const QString path = QString::fromStdString(pagePicture().string());
    QList<LayoutAnalysisResult> layouts;
    QList<CTABResult> tables;
    EXPECT_EQ(TPDFPagemind::LayoutAnalysis(path, layouts), nimbra::base::kUnknownError);
    EXPECT_EQ(TPDFPagemind::TableRec(path, tables), nimbra::base::kUnknownError);
    EXPECT_TRUE(layouts.isEmpty());
    // This query has no code to return, so a missing network is simply answered with false.
    EXPECT_FALSE(TPDFPagemind::HasMagicColor(path));
    QList<COCRResult> texts;
    // The path is well formed but nothing was written there, so the failure comes from loading the
    // file and not from the check of the input's kind.
    EXPECT_EQ(TPDFPagemind::Ocr(QString::fromStdString(folder.file("missing.png").string()), texts),
              nimbra::base::kLoadFailed);
}

}  // namespace
}  // namespace orlo::test
