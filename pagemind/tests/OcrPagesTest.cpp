/*
 * Reads rendered pages through the public OCR calls and compares the result with the text the PDFs
 * were built from. The suite draws one page and creates one English handle up front, and the tests
 * share both. A reading goes from a picture file to an image, then through the infer call into
 * parallel arrays of quads and texts with one count, which Lines holds and gives back. Expected
 * values come from pdftotext or from the page source itself. The later tests draw documents of
 * their own to cover turned lines, narrow columns, wide gaps and ligatures.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "PagemindTestSupport.h"
#include "Client/include/pagemind_sdk.h"
#include "Vision/OCR/CropByPolys.h"
#include "support/NumberText.h"

using orlo::test::FixtureFolder;
using orlo::test::runTool;

namespace {

using pagemind_test::Handle;
using pagemind_test::Image;

// Owns the two arrays an infer call hands out; entry i of quads and entry i of texts describe the
// same line. Both pointers start as null because infer leaves them alone when it finds no text,
// and the release calls accept null. A copy would release the arrays twice, so pass it by
// reference.
struct Lines {
    pm_ocr_det* quads = nullptr;
    pm_ocr_rec* texts = nullptr;
    int32_t count = 0;
    ~Lines()
    {
        sdk_ocr_det_release_result(quads);
        sdk_ocr_rec_release_result(texts);
    }
    // The last line gets its line break too, so a search for "words\n" pins the end of a line
    // wherever it stands.
    std::string joined() const
    {
        std::string all;
        for (int32_t i = 0; i < count; ++i)
            all += std::string(texts[i].text) + "\n";
        return all;
    }
};

using pagemind_test::withoutSpaces;

// Share of the expected characters that come back, by edit distance.
double agreement(const std::string& expected, const std::string& got)
{
    // Four edits against 228 expected characters give 1 - 4/228 = 0.982. The result can drop below
    // zero when far more text comes back than expected. Empty expected text counts as full
    // agreement, which avoids dividing by zero.
    return expected.empty() ? 1.0 : 1.0 - double(pagemind_test::editDistance(expected, got)) / double(expected.size());
}

// Eight lines with falling baselines. The right column starts 30 points below the left one, so the
// reading order is the same whether a reader goes by rows or by columns. The doubled backslashes
// keep the parentheses literal inside the PDF string.
const char* kPage =
    "%%MediaBox 0 0 612 500\n%%Font Helv Helvetica\n"
    "BT /Helv 12 Tf 72 460 Td (Quarterly Report 2024) Tj ET\n"
    "BT /Helv 12 Tf 72 430 Td (The quick brown fox jumps over the lazy dog.) Tj ET\n"
    "BT /Helv 12 Tf 72 400 Td (Invoice number 12345, due on 31 January 2025.) Tj ET\n"
    "BT /Helv 12 Tf 72 370 Td (Total amount: 1,234.56 EUR \\(tax included\\)) Tj ET\n"
    "BT /Helv 12 Tf 72 340 Td (Please keep this letter for your records.) Tj ET\n"
    "BT /Helv 12 Tf 72 310 Td (Questions? Call 0800 123 456 on weekdays.) Tj ET\n"
    "BT /Helv 12 Tf 72 280 Td (Left column text) Tj ET\n"
    "BT /Helv 12 Tf 340 250 Td (Right column text) Tj ET\n";

class OcrPagesTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, hence the static members. Tests must not
    // release or replace the shared handle, since later ones go on using it.
    static void SetUpTestSuite()
    {
        folder = new FixtureFolder();
        ASSERT_TRUE(pagemind_test::drawPageForms(*folder, "page", kPage));
        pdf = folder->file("page.pdf").string();
        const pm_ocr_language english = 3;
        ASSERT_EQ(sdk_ocr_ocr_create(PAGEMIND_TEST_PACKAGE, &handle, &english, 1), 0);
    }
    static void TearDownTestSuite()
    {
        // If creation failed, the handle is still null and this call merely returns an error code.
        sdk_handle_release(&handle);
        delete folder;
    }
    // The mode has to be one that drawPageForms wrote for the name "page", such as "rgb" for
    // page-rgb.png.
    static std::string png(const char* mode) { return folder->file(std::string("page-") + mode + ".png").string(); }
    // The first page of `document` drawn in grey at `resolution` dots per inch, as a scan, and read.
    static void readScanned(const std::filesystem::path& document, const std::string& resolution, Lines& lines)
    {
        // Stem and resolution both go into the name, as in book-216.png, so drawings of one
        // document at several resolutions do not overwrite each other.
        const std::string picture = folder->file(document.stem().string() + "-" + resolution + ".png").string();
        // A failed ASSERT leaves this function but not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with empty lines.
        ASSERT_EQ(
            runTool({"mutool", "draw", "-q", "-r", resolution, "-c", "gray", "-o", picture, document.string(), "1"})
                .exitCode,
            0);
        Image page;
        ASSERT_EQ(sdk_image_create(picture.c_str(), &page), 0);
        ASSERT_EQ(sdk_ocr_ocr_infer(&handle, &page, &lines.quads, &lines.texts, &lines.count), 0);
    }

    static inline FixtureFolder* folder = nullptr;
    static inline std::string pdf;
    static inline void* handle = nullptr;
};

TEST_F(OcrPagesTest, EveryWordComesBackInReadingOrder)
{
    Image page;
    ASSERT_EQ(sdk_image_create(png("rgb").c_str(), &page), 0);
    Lines lines;
    ASSERT_EQ(sdk_ocr_ocr_infer(&handle, &page, &lines.quads, &lines.texts, &lines.count), 0);
    // Spaces are taken out of both texts before comparing, so this measures letters and line
    // order; word gaps are checked separately below. The page has 228 characters without spaces,
    // so 0.98 allows four edits and fails at five.
    const std::string expected = runTool({"pdftotext", "-layout", pdf, "-"}).output;
    const double share = agreement(withoutSpaces(expected), withoutSpaces(lines.joined()));
    EXPECT_GE(share, 0.98) << "read:\n" << lines.joined() << "expected:\n" << expected;
    // Must stop the test on a mismatch, because the loop below indexes truth by line and a ninth
    // line would read past its end.
    ASSERT_EQ(lines.count, 8);
    EXPECT_NE(std::string(lines.texts[0].text).find("Quarterly"), std::string::npos);
    // Words stay apart as the text has them on most lines (the recogniser runs some short lines
    // with digits together).
    const std::string truth[] = {"Quarterly Report 2024", "The quick brown fox jumps over the lazy dog.",
                                 "Invoice number 12345, due on 31 January 2025.", "Total amount: 1,234.56 EUR (tax included)",
                                 "Please keep this letter for your records.", "Questions? Call 0800 123 456 on weekdays.",
                                 "Left column text", "Right column text"};
    int separated = 0;
    for (int32_t i = 0; i < lines.count; ++i)
        separated += std::string(lines.texts[i].text) == truth[i];
    // Two of the eight lines may differ from the source in spacing or in a character.
    EXPECT_GE(separated, 6) << lines.joined();
    for (int32_t i = 0; i < lines.count; ++i) {
        const pm_ocr_det& q = lines.quads[i];
        // The size is 0.7 of the shorter side: a quad 500 pixels wide and 40 high gives 28.
        EXPECT_FLOAT_EQ(lines.texts[i].size, float(std::min(q.x2 - q.x1, q.y3 - q.y1)) * 0.7f);
        // Five pixels of slack: after a line whose top is at 100, a top at 96 still passes and one
        // at 94 fails.
        if (i > 0) {  // reading order: no line starts above the one before
            EXPECT_GE(std::min(q.y1, q.y2) + 5, std::min(lines.quads[i - 1].y1, lines.quads[i - 1].y2));
        }
    }
}

TEST_F(OcrPagesTest, QuadsCoverTheirLines)
{
    Image page;
    ASSERT_EQ(sdk_image_create(png("rgb").c_str(), &page), 0);
    Lines lines;
    ASSERT_EQ(sdk_ocr_ocr_infer(&handle, &page, &lines.quads, &lines.texts, &lines.count), 0);
    const std::string layout = runTool({"pdftotext", "-bbox-layout", pdf, "-"}).output;
    const std::regex line_box(R"re(<line xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)")re");
    int matched = 0, total = 0;
    for (std::sregex_iterator it(layout.begin(), layout.end(), line_box), end; it != end; ++it, ++total) {
        // Turns points into pixels of the drawn page at three pixels a point, so x = 72 becomes
        // 216. Like the quads, these boxes count from the top of the page.
        const auto v = [&](int i) { return float(orlo::test::readDecimal((*it)[i].str().c_str()) * 3.0)
; };
        // Corners run clockwise from the top left, as they do in the quads.
        const Pagemind::Polygon truth = {{v(1), v(2)}, {v(3), v(2)}, {v(3), v(4)}, {v(1), v(4)}};
        double best = 0;
        for (int32_t i = 0; i < lines.count; ++i) {
            const pm_ocr_det& q = lines.quads[i];
            const Pagemind::Polygon quad = {{float(q.x1), float(q.y1)}, {float(q.x2), float(q.y2)},
                                            {float(q.x3), float(q.y3)}, {float(q.x4), float(q.y4)}};
            best = std::max(best, Pagemind::Common::CropByPolys::IoU(truth, quad));
        }
        // Overlap is shared area over joint area. A true line of 300 x 40 inside a quad of 300 x
        // 60 scores 12,000 / 18,000 = 0.67 and counts; a quad more than twice the line's area
        // cannot.
        matched += best >= 0.5;
    }
    // Without this check, a layout output the pattern does not match would give 0 matched of 0 and
    // pass.
    EXPECT_EQ(total, 8);
    EXPECT_EQ(matched, total);
}

TEST_F(OcrPagesTest, GreyColourAndTransparentPagesReadAlike)
{
    // Keeps copies of the texts, since the arrays of each reading are released at the end of its
    // pass.
    std::vector<std::string> readings;
    for (const char* mode : {"rgb", "gray", "rgba"}) {
        Image page;
        ASSERT_EQ(sdk_image_create(png(mode).c_str(), &page), 0) << mode;
        Lines lines;
        ASSERT_EQ(sdk_ocr_ocr_infer(&handle, &page, &lines.quads, &lines.texts, &lines.count), 0) << mode;
        readings.push_back(lines.joined());
    }
    EXPECT_EQ(readings[1], readings[0]);
    EXPECT_EQ(readings[2], readings[0]);
}

TEST_F(OcrPagesTest, BlankPagesAndBadCalls)
{
    std::vector<uint8_t> white(600 * 400 * 3, 255);
    pm_image blank{white.data(), 3, 600, 400};
    // Junk addresses show that a blank page sets the count to 0 and leaves both pointers as they
    // were. A caller that releases its results regardless must therefore start from null.
    pm_ocr_det* quads = reinterpret_cast<pm_ocr_det*>(0x10);
    pm_ocr_rec* texts = reinterpret_cast<pm_ocr_rec*>(0x20);
    int32_t count = 9;
    EXPECT_EQ(sdk_ocr_ocr_infer(&handle, &blank, &quads, &texts, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(quads, reinterpret_cast<pm_ocr_det*>(0x10));
    EXPECT_EQ(texts, reinterpret_cast<pm_ocr_rec*>(0x20));

    // The codes tell the causes apart: -2 for a missing output pointer, -3 for a null handle, -43
    // for an image without pixel data.
    EXPECT_EQ(sdk_ocr_ocr_infer(&handle, &blank, nullptr, &texts, &count), -2);
    void* nothing = nullptr;
    EXPECT_EQ(sdk_ocr_ocr_infer(&nothing, &blank, &quads, &texts, &count), -3);
    pm_image missing{nullptr, 3, 10, 10};
    EXPECT_EQ(sdk_ocr_ocr_infer(&handle, &missing, &quads, &texts, &count), -43);
    // The destructor of Lines relies on null being accepted here.
    EXPECT_EQ(sdk_ocr_det_release_result(nullptr), 0);
    EXPECT_EQ(sdk_ocr_rec_release_result(nullptr), 0);
}

TEST_F(OcrPagesTest, CreatesByLanguage)
{
    struct Case {
        std::vector<pm_ocr_language> codes;
        int32_t code;
    } cases[] = {
        {{1}, 0}, {{3}, 0}, {{16}, 0}, {{1, 3}, 0}, {{5}, 0},
        {{4}, -22},     // the package has no Korean recogniser: refused, not a silent reader
        {{0}, -2},
        {{0, 3}, 0},    // the bare keys of 0 are passed over; English reads
    };
    for (const auto& c : cases) {
        Handle made;
        EXPECT_EQ(sdk_ocr_ocr_create(PAGEMIND_TEST_PACKAGE, &made.value, c.codes.data(), int32_t(c.codes.size())), c.code)
            << c.codes[0];
        // A handle comes back exactly when the code is 0, so a refused language leaves nothing to
        // release.
        EXPECT_EQ(made.value != nullptr, c.code == 0);
    }
    void* none = nullptr;
    EXPECT_EQ(sdk_ocr_ocr_create(PAGEMIND_TEST_PACKAGE, &none, nullptr, 1), -2);
    EXPECT_EQ(sdk_ocr_ocr_create_with_gpu(PAGEMIND_TEST_PACKAGE, &none, 0, 0), -2);
}

TEST_F(OcrPagesTest, ClonesDetectionAndSingleLines)
{
    Image page;
    ASSERT_EQ(sdk_image_create(png("rgb").c_str(), &page), 0);
    Lines original;
    ASSERT_EQ(sdk_ocr_ocr_infer(&handle, &page, &original.quads, &original.texts, &original.count), 0);

    Handle clone;
    // The clone is made from the live handle without naming the package again, and must read the
    // page exactly as the original does.
    ASSERT_EQ(sdk_ocr_ocr_create_by_handle(&handle, &clone.value), 0);
    Lines cloned;
    ASSERT_EQ(sdk_ocr_ocr_infer(&clone.value, &page, &cloned.quads, &cloned.texts, &cloned.count), 0);
    EXPECT_EQ(cloned.joined(), original.joined());
    void* bad = nullptr;
    void* copy = nullptr;
    // A null source handle gives -2 here, while the infer call answers -3 for one.
    EXPECT_EQ(sdk_ocr_ocr_create_by_handle(&bad, &copy), -2);

    pm_ocr_det* quads = nullptr;
    int32_t count = 0;
    ASSERT_EQ(sdk_ocr_det_infer(&handle, &page, &quads, &count), 0);
    // The detector may report boxes that the full reading leaves out, so its count is a lower
    // bound and not an exact match. A plain EXPECT lets the release below run even when this
    // fails.
    EXPECT_GE(count, original.count);
    sdk_ocr_det_release_result(quads);

    // The first line cut out of the page, read alone.
    const pm_ocr_det& q = original.quads[0];
    Image line;
    // Corners 1 and 3 are opposite, top left and bottom right. They span the whole line only
    // because it lies level; a turned quad would lose parts of its text.
    ASSERT_EQ(sdk_image_crop(&page, pm_rect{q.x1, q.y1, q.x3, q.y3}, &line), 0);
    pm_ocr_rec text{};
    ASSERT_EQ(sdk_ocr_rec_infer(&handle, &line, &text), 0);
    // The crop frames the line differently from the full reading, so gaps between words may
    // differ; the letters may not.
    EXPECT_EQ(withoutSpaces(text.text), withoutSpaces(original.texts[0].text));
}

TEST_F(OcrPagesTest, TurnedLinesNarrowColumnsAndAnotherFont)
{
    // The matrix 0.866 0.5 -0.5 0.866 holds the cosine and sine of 30 degrees, so that line climbs
    // to the right from (200, 200). The three short words stand 15 points apart near the right
    // edge. The DejaVu font file must be installed at the path given.
    const auto other = folder->makePdfFromPages(
        "other.pdf", {"%%MediaBox 0 0 612 500\n%%Font Helv Helvetica\n"
                      "%%Font DejaVu /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n"
                      "BT /DejaVu 12 Tf 72 460 Td (Sums: 42 + 17 = 59; ratio 3/4.) Tj ET\n"
                      "q 0.866 0.5 -0.5 0.866 200 200 cm BT /Helv 14 Tf 0 0 Td (Turned line of text) Tj ET Q\n"
                      "BT /Helv 12 Tf 520 300 Td (Narrow) Tj ET\n"
                      "BT /Helv 12 Tf 520 285 Td (column) Tj ET\n"
                      "BT /Helv 12 Tf 520 270 Td (words) Tj ET\n"});
    const std::string picture = folder->file("other.png").string();
    ASSERT_EQ(runTool({"mutool", "draw", "-q", "-r", "216", "-c", "rgb", "-o", picture, other.string()}).exitCode, 0);
    Image page;
    ASSERT_EQ(sdk_image_create(picture.c_str(), &page), 0);
    Lines lines;
    ASSERT_EQ(sdk_ocr_ocr_infer(&handle, &page, &lines.quads, &lines.texts, &lines.count), 0);
    const std::string read = lines.joined();
    EXPECT_NE(withoutSpaces(read).find("Sums:42+17=59;ratio3/4."), std::string::npos) << read;
    // Spaces count here, unlike in the check above. The line breaks make sure the column's words
    // come back as separate lines and not joined into one.
    for (const char* expected : {"Turned line of text", "Narrow\n", "column\n", "words\n"})
        EXPECT_NE(read.find(expected), std::string::npos) << expected << " in\n" << read;
}

// A section heading whose number stands a quad from its title, and a paragraph's short last line
// beginning with a small letter: read from boxes cut tight to the glyphs, the heading came back
// "4Part 3" and the last line "setbefore it.", depending on the resolution.
TEST_F(OcrPagesTest, AHeadingAndAShortLastLineKeepTheirWordsAtEachResolution)
{
    // The title starts 21.6 points after the number. A Times Bold digit at 14.4 points is 7.2
    // wide, which leaves a gap of 14.4, one full em.
    const auto book = folder->makePdfFromPages(
        "book.pdf", {"%%MediaBox 0 0 612 200\n%%Font TiRo Times-Roman\n%%Font TiBo Times-Bold\n"
                     "BT /TiBo 14.4 Tf 72 160 Td (4) Tj 21.6 0 Td (Part 3) Tj ET\n"
                     "BT /TiRo 10 Tf 72 130 Td (The renderer draws each shape in order, and every call uses the "
                     "state set before it. The renderer) Tj ET\n"
                     "BT /TiRo 10 Tf 72 118 Td (draws each shape in order, and every call uses the state set before "
                     "it. The renderer draws each) Tj ET\n"
                     "BT /TiRo 10 Tf 72 106 Td (shape in order, and every call uses the state set before it. The "
                     "renderer draws each shape in) Tj ET\n"
                     "BT /TiRo 10 Tf 72 94 Td (set before it.) Tj ET\n"});
    for (const char* resolution : {"216", "250", "300"}) {
        Lines lines;
        ASSERT_NO_FATAL_FAILURE(readScanned(book, resolution, lines));
        // Heading, three full lines and the short last one. It must stop the test on a mismatch,
        // because index 4 is read below.
        ASSERT_EQ(lines.count, 5) << resolution << " dpi:\n" << lines.joined();
        EXPECT_STREQ(lines.texts[0].text, "4 Part 3") << resolution << " dpi";
        EXPECT_STREQ(lines.texts[4].text, "set before it.") << resolution << " dpi";
    }
}

// A page set by pdflatex, whose Computer Modern draws fi, fl, ffi and ffl as one glyph each, as
// in a scan of a TeX manual: every word comes back with all its letters ("fle" was read for
// "file", "fag" for "flag", "offcial" for "official").
TEST_F(OcrPagesTest, WordsSetWithLigatureGlyphsKeepEveryLetter)
{
    // The empty page style drops the page number, which would otherwise be read as one more line.
    folder->writeFile("ligatures.tex", "\\documentclass{article}\\pagestyle{empty}\\begin{document}\n"
                                       "Save the file to a flexible folder.\\par\n"
                                       "The first field defines the profile.\\par\n"
                                       "Find the official figures in the final flag.\\par\n"
                                       "\\end{document}\n");
    // The output directory is named because pdflatex writes to its working directory by default,
    // and the PDF is looked for in the fixture folder.
    ASSERT_EQ(runTool({"pdflatex", "-interaction=batchmode", "-output-directory", folder->path().string(),
                       folder->file("ligatures.tex").string()})
                  .exitCode,
              0);
    Lines lines;
    ASSERT_NO_FATAL_FAILURE(readScanned(folder->file("ligatures.pdf"), "300", lines));
    const std::string read = lines.joined();
    // The word boundaries make each word stand by itself: "file" is not satisfied by the end of
    // "profile", nor "flag" by a longer word. Case counts as well, so "Find" needs its capital.
    for (const char* word : {"file", "flexible", "first", "field", "defines", "profile", "Find", "official", "figures",
                             "final", "flag"})
        EXPECT_TRUE(std::regex_search(read, std::regex(std::string("\\b") + word + "\\b"))) << word << " in\n" << read;
}

}  // namespace
