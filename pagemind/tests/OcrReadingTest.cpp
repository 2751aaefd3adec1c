// Pages drawn by mutool and read through the interface, line by line against what pdftotext
// finds in the same files: the characters, the word breaks, where each line stands and the order.

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "PagemindTestSupport.h"
#include "Client/include/pagemind_sdk.h"
#include "Vision/OCR/CropByPolys.h"
#include "support/NumberText.h"

using orlo::test::FixtureFolder;
using orlo::test::runTool;
using Pagemind::Polygon;

namespace {

constexpr double kScale = 216.0 / 72.0;  // pdftotext's points to pixels of the drawn pages

// Paragraphs in two fonts with digits and punctuation, then two columns side by side.
const char* kParagraphs =
    "%%MediaBox 0 0 612 640\n%%Font Helv Helvetica\n"
    "%%Font DejaVu /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n"
    "BT /Helv 12 Tf 72 590 Td (Quarterly Report 2024) Tj ET\n"
    "BT /Helv 11 Tf 72 560 Td (The quick brown fox jumps over the lazy dog.) Tj ET\n"
    "BT /Helv 11 Tf 72 542 Td (Invoice number 12345, due on 31 January 2025.) Tj ET\n"
    "BT /Helv 11 Tf 72 524 Td (Total amount: 1,234.56 EUR \\(tax included\\).) Tj ET\n"
    "BT /DejaVu 11 Tf 72 494 Td (Sums: 42 + 17 = 59; ratio 3/4 of the whole.) Tj ET\n"
    "BT /DejaVu 11 Tf 72 476 Td (Please call 0800 123 456 before 5 pm!) Tj ET\n"
    "BT /DejaVu 11 Tf 72 458 Td (Orders ship within 3-5 working days.) Tj ET\n"
    "BT /Helv 11 Tf 72 420 Td (Left column starts here) Tj ET\n"
    "BT /Helv 11 Tf 72 402 Td (with short lines of text) Tj ET\n"
    "BT /Helv 11 Tf 72 384 Td (and a share of 98.7%.) Tj ET\n"
    "BT /Helv 11 Tf 340 420 Td (Right column follows on) Tj ET\n"
    "BT /Helv 11 Tf 340 402 Td (beside the left one, with) Tj ET\n"
    "BT /Helv 11 Tf 340 384 Td (page 7 of 12 at its end.) Tj ET\n";

// A line turned by 30 degrees and a narrow column of one word a line.
const char* kTurned =
    "%%MediaBox 0 0 612 500\n%%Font Helv Helvetica\n"
    "q 0.866 0.5 -0.5 0.866 150 150 cm BT /Helv 14 Tf 0 0 Td (Turned line of text) Tj ET Q\n"
    "BT /Helv 12 Tf 520 300 Td (Narrow) Tj ET\n"
    "BT /Helv 12 Tf 520 285 Td (column) Tj ET\n"
    "BT /Helv 12 Tf 520 270 Td (words) Tj ET\n";

// The corners of box run clockwise from the top left, as rectangle lays them out, so the mean of
// box[0] and box[2] is the word's centre; the tests rely on that order.
struct Word {
    std::string text;
    Polygon box;  // pixels
};

struct TruthLine {
    std::vector<Word> words;
    Polygon box;
    std::string text() const
    {
        std::string joined;
        for (const auto& word : words)
            joined += (joined.empty() ? "" : " ") + word.text;
        return joined;
    }
};

// A copy of one result that outlives the release of the interface's arrays. det keeps the corners
// as they were given, for checks on size and order, while quad holds them as floats for geometry.
struct ReadLine {
    std::string text;
    Polygon quad;
    float size = 0;
    pm_ocr_det det{};
};

using pagemind_test::editDistance;
using pagemind_test::withoutSpaces;

// Where a text breaks between words: the number of characters before each break, blanks left out.
// A character read wrongly or lost at a line's end leaves the breaks as they are.
std::vector<size_t> breaksOf(const std::string& text)
{
    // A run of blanks counts as one break: "ab  cd e" gives 2 and 4. Characters are counted as
    // bytes, so a multi-byte character adds more than one to the breaks after it.
    std::vector<size_t> breaks;
    size_t characters = 0;
    bool blank = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // Blanks before the first character mark no break, and those at the end set the flag
            // with no later character to record it, so neither end of the text adds an entry.
            blank = characters > 0;
            continue;
        }
        if (blank)
            breaks.push_back(characters);
        blank = false;
        ++characters;
    }
    return breaks;
}

std::vector<std::string> wordsOf(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

Polygon rectangle(double x0, double y0, double x1, double y1)
{
    return {{float(x0), float(y0)}, {float(x1), float(y0)}, {float(x1), float(y1)}, {float(x0), float(y1)}};
}

// The value of attribute `name` in one element of pdftotext's output (our own fixture's text).
double attribute(const std::string& element, const std::string& name)
{
    // The value starts after the name, the equals sign and the quote: for xMin that is 4 + 2
    // characters past the match. An attribute that is missing reads as 0.
    const size_t at = element.find(name + "=\"");
    return at == std::string::npos ? 0.0 : orlo::test::readDecimal(element.c_str() + at + name.size() + 2)
;
}

Polygon boxOf(const std::string& element)
{
    return rectangle(attribute(element, "xMin") * kScale, attribute(element, "yMin") * kScale,
                     attribute(element, "xMax") * kScale, attribute(element, "yMax") * kScale);
}

// pdftotext's lines with their words, in pixels of a page drawn at 216 dpi.
std::vector<TruthLine> truthLines(const std::string& pdf)
{
    const std::string xml = runTool({"pdftotext", "-bbox-layout", pdf, "-"}).output;
    std::vector<TruthLine> lines;
    // Each step looks at one tag, taken without its closing bracket. Words go to the line opened
    // last, so the order of the tags alone ties them together, and a word before the first line is
    // dropped. Without output from the tool the result is empty.
    for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        const size_t end = xml.find('>', at);
        const std::string element = xml.substr(at, end - at);
        if (element.rfind("<line ", 0) == 0) {
            lines.push_back({{}, boxOf(element)});
        } else if (element.rfind("<word ", 0) == 0 && !lines.empty()) {
            const size_t close = xml.find("</word>", end);
            lines.back().words.push_back({xml.substr(end + 1, close - end - 1), boxOf(element)});
        }
    }
    for (auto& line : lines)
        for (auto& word : line.words)  // the few entities our fixtures can hold
            for (const auto& [entity, c] : {std::pair<std::string, std::string>{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}})
                for (size_t p; (p = word.text.find(entity)) != std::string::npos;)
                    word.text.replace(p, entity.size(), c);
    return lines;
}

Polygon quadOf(const pm_ocr_det& q)
{
    return {{float(q.x1), float(q.y1)}, {float(q.x2), float(q.y2)}, {float(q.x3), float(q.y3)}, {float(q.x4), float(q.y4)}};
}

bool inside(const Polygon& quad, const cv::Point2f& point)
{
    // Without the distance the call gives 1, 0 or -1 for inside, on the edge or outside, so a
    // point on the edge counts as inside.
    return cv::pointPolygonTest(quad, point, false) >= 0;
}

// Draws both pages and opens one reader for the whole suite, which the tests then share. A test
// names its files through pdf and png, gets the lines with read, and pairs them with pdftotext's
// by place, through at, rather than by text.
class OcrReadingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new FixtureFolder();
        ASSERT_TRUE(pagemind_test::drawPageForms(*folder, "paragraphs", kParagraphs));
        ASSERT_TRUE(pagemind_test::drawPageForms(*folder, "turned", kTurned));
        const pm_ocr_language english = 3;
        ASSERT_EQ(sdk_ocr_ocr_create(PAGEMIND_TEST_PACKAGE, &handle, &english, 1), 0);
    }
    static void TearDownTestSuite()
    {
        sdk_handle_release(&handle);
        delete folder;
    }
    static std::string pdf(const std::string& name) { return folder->file(name + ".pdf").string(); }
    static std::string png(const std::string& name, const char* mode)
    {
        return folder->file(name + "-" + mode + ".png").string();
    }

    static std::vector<ReadLine> read(const std::string& picture)
    {
        pagemind_test::Image page;
        EXPECT_EQ(sdk_image_create(picture.c_str(), &page), 0) << picture;
        pm_ocr_det* quads = nullptr;
        pm_ocr_rec* texts = nullptr;
        int32_t count = 0;
        EXPECT_EQ(sdk_ocr_ocr_infer(&handle, &page, &quads, &texts, &count), 0) << picture;
        std::vector<ReadLine> lines;
        // quads[i] and texts[i] describe the same line. Text and corners are copied into lines
        // before both arrays are handed back below, after which their pointers must not be used.
        for (int32_t i = 0; i < count; ++i)
            lines.push_back({texts[i].text, quadOf(quads[i]), texts[i].size, quads[i]});
        sdk_ocr_det_release_result(quads);
        sdk_ocr_rec_release_result(texts);
        return lines;
    }

    // The line read where `box` stands, or null.
    static const ReadLine* at(const std::vector<ReadLine>& lines, const Polygon& box, double* iou = nullptr)
    {
        // The pointer leads into the caller's vector and lasts only as long as that does. Because
        // the comparison is strict, a line with no overlap is not chosen, so null comes with an
        // overlap of 0, and of two equal overlaps the first wins.
        const ReadLine* best = nullptr;
        double best_iou = 0;
        for (const auto& line : lines) {
            const double overlap = Pagemind::Common::CropByPolys::IoU(box, line.quad);
            if (overlap > best_iou) {
                best = &line;
                best_iou = overlap;
            }
        }
        if (iou)
            *iou = best_iou;
        return best;
    }

    static std::string dump(const std::vector<ReadLine>& lines)
    {
        std::string all;
        for (const auto& line : lines)
            all += line.text + "\n";
        return all;
    }

    static inline FixtureFolder* folder = nullptr;
    static inline void* handle = nullptr;
};

TEST_F(OcrReadingTest, EveryLineComesBackWhereItStands)
{
    const auto truth = truthLines(pdf("paragraphs"));
    // This is the number of text commands in kParagraphs. The last three rows hold two columns at
    // equal heights, so a reader that joined them across the gap would return 10 lines instead.
    ASSERT_EQ(truth.size(), 13u);
    const auto lines = read(png("paragraphs", "rgb"));
    EXPECT_EQ(lines.size(), truth.size()) << dump(lines);
    size_t characters = 0, lost = 0, separated = 0;
    for (const auto& line : truth) {
        double iou = 0;
        const ReadLine* found = at(lines, line.box, &iou);
        EXPECT_GE(iou, 0.5) << line.text();
        const std::string expected = withoutSpaces(line.text());
        characters += expected.size();
        // The loss of a line is capped at its own length, so one wild reading cannot cost more
        // than a line not found. For "Left column starts here" the cap is 20 characters.
        lost += found ? std::min(editDistance(expected, withoutSpaces(found->text)), expected.size()) : expected.size();
        // The bool adds 0 or 1, and found is tested first so that a missing line counts as not
        // separated. For 13 lines the limit below is 11.7, so 12 must break where pdftotext's do.
        separated += found && breaksOf(found->text) == breaksOf(line.text());
        if (!found)
            continue;
        for (const auto& word : line.words) {  // the quad covers each of its words
            EXPECT_TRUE(inside(found->quad, (word.box[0] + word.box[2]) * 0.5f)) << word.text;
        }
    }
    EXPECT_GE(1.0 - double(lost) / double(characters), 0.98) << dump(lines);
    EXPECT_GE(double(separated), 0.9 * double(truth.size())) << dump(lines);
}

TEST_F(OcrReadingTest, LinesComeInReadingOrderWithTheirSizes)
{
    const auto lines = read(png("paragraphs", "rgb"));
    ASSERT_FALSE(lines.empty());
    // A quad can lean a little, so the higher of its two top corners stands for its top. The slack
    // of 3 pixels allows for small differences between columns, yet cannot hide swapped rows: the
    // closest are 18 points, or 54 pixels, apart.
    const auto top = [](const ReadLine& line) { return std::min(line.det.y1, line.det.y2); };
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_LE(top(lines[i - 1]), top(lines[i]) + 3) << lines[i - 1].text << " before " << lines[i].text;
    EXPECT_NE(lines.front().text.find("Quarterly"), std::string::npos);
    for (const auto& line : lines) {
        const pm_ocr_det& q = line.det;
        // The size is 0.7 of the shorter side: a quad 600 wide and 40 high gives 28.
        EXPECT_FLOAT_EQ(line.size, float(std::min(q.x2 - q.x1, q.y3 - q.y1)) * 0.7f) << line.text;
    }
}

TEST_F(OcrReadingTest, GreyColourAndTransparentPagesGiveTheSameLines)
{
    for (const char* name : {"paragraphs", "turned"}) {
        const auto colour = read(png(name, "rgb"));
        ASSERT_FALSE(colour.empty()) << name;
        for (const char* mode : {"gray", "rgba"}) {
            const auto other = read(png(name, mode));
            // The loop below indexes both results together, so the counts must agree first;
            // comparing by index also demands the same order of lines.
            ASSERT_EQ(other.size(), colour.size()) << name << " " << mode << "\n" << dump(other);
            // A transparent page laid over white differs from the opaque drawing by a step of
            // grey at some glyph edges, which can move a box edge by a pixel.
            for (size_t i = 0; i < colour.size(); ++i) {
                EXPECT_EQ(other[i].text, colour[i].text) << name << " " << mode;
                for (size_t p = 0; p < 4; ++p)
                    EXPECT_LE(cv::norm(other[i].quad[p] - colour[i].quad[p]), 2.0) << name << " " << mode << " " << colour[i].text;
            }
        }
    }
}

TEST_F(OcrReadingTest, TurnedLineAndNarrowColumn)
{
    const auto lines = read(png("turned", "rgb"));
    // pdftotext breaks the turned line into pieces; together they are its glyphs.
    std::vector<Word> glyphs;
    // The bound of 450 points, 1350 pixels, parts the two blocks of the page: the turned line
    // starts at 150 points and the narrow column at 520.
    for (const auto& line : truthLines(pdf("turned")))
        if (line.box[0].x < 450 * kScale)
            glyphs.insert(glyphs.end(), line.words.begin(), line.words.end());
    ASSERT_FALSE(glyphs.empty());
    const ReadLine* turned = nullptr;
    // Searching without blanks finds the line even when its words are split wrongly; the
    // comparison of words further down then reports that on its own.
    for (const auto& line : lines)
        if (withoutSpaces(line.text) == "Turnedlineoftext")
            turned = &line;
    ASSERT_NE(turned, nullptr) << dump(lines);
    EXPECT_EQ(wordsOf(turned->text), wordsOf("Turned line of text"));
    for (const auto& glyph : glyphs)
        EXPECT_TRUE(inside(turned->quad, (glyph.box[0] + glyph.box[2]) * 0.5f)) << glyph.text;
    // quad[0] to quad[1] is the top edge. Pixel rows grow downwards, so y is negated to make a
    // climbing line positive: an edge of (866, -500) gives 30 degrees.
    const cv::Point2f edge = turned->quad[1] - turned->quad[0];
    EXPECT_NEAR(std::atan2(-edge.y, edge.x) * 180 / M_PI, 30, 3);  // the top edge climbs as the line does

    for (const char* word : {"Narrow", "column", "words"}) {
        const auto truth = truthLines(pdf("turned"));
        const auto line = std::find_if(truth.begin(), truth.end(), [&](const TruthLine& t) { return t.text() == word; });
        // Both this check and the one on found must stop the test, since the iterator and the
        // pointer are dereferenced right after them.
        ASSERT_NE(line, truth.end()) << word;
        double iou = 0;
        const ReadLine* found = at(lines, line->box, &iou);
        ASSERT_NE(found, nullptr) << word;
        EXPECT_EQ(found->text, word);
        EXPECT_GE(iou, 0.5) << word;
    }
}

TEST_F(OcrReadingTest, BackgroundVariantReadsTheSameLines)
{
    const auto lines = read(png("paragraphs", "rgb"));
    pagemind_test::Image page, background;
    ASSERT_EQ(sdk_image_create(png("paragraphs", "rgb").c_str(), &page), 0);
    pm_ocr_det* quads = nullptr;
    pm_ocr_rec* texts = nullptr;
    int32_t count = 0;
    ASSERT_EQ(sdk_ocr_ocr_with_background_infer(&handle, &page, &quads, &texts, &count, &background), 0);
    ASSERT_EQ(size_t(count), lines.size());
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_EQ(std::string(texts[i].text), lines[size_t(i)].text);
        // The plain call takes the shorter side, this one does not: a quad 30 wide and 50 high
        // would get 35 here and 21 there.
        EXPECT_FLOAT_EQ(texts[i].size, (float(quads[i].y3) - float(quads[i].y1)) * 0.7f);  // the height alone
    }
    EXPECT_EQ(background.data, nullptr);  // no background generator is attached
    EXPECT_EQ(background.width, 0);
    sdk_ocr_det_release_result(quads);
    sdk_ocr_rec_release_result(texts);
}

TEST_F(OcrReadingTest, DetectionAloneGivesTheQuadsOfTheLines)
{
    const auto lines = read(png("paragraphs", "rgb"));
    pagemind_test::Image page;
    ASSERT_EQ(sdk_image_create(png("paragraphs", "rgb").c_str(), &page), 0);
    pm_ocr_det* quads = nullptr;
    int32_t count = 0;
    ASSERT_EQ(sdk_ocr_det_infer(&handle, &page, &quads, &count), 0);
    ASSERT_EQ(size_t(count), lines.size());  // every line found holds text
    // Both calls are given the same picture, so the corners are compared exactly and in order,
    // with no slack in pixels.
    for (int32_t i = 0; i < count; ++i)
        EXPECT_EQ(quadOf(quads[i]), lines[size_t(i)].quad) << lines[size_t(i)].text;
    sdk_ocr_det_release_result(quads);
}

}  // namespace
