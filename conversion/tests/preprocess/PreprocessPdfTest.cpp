// The page preprocessor on pages written in the test: text lines against pdftotext's words,
// pictures against mutool's rendering of the page without its text, the collection of page
// objects (white page-size rectangles, forms on a turned page), and annotation marks and links.

#include "../input/InputFixtures.h"
#include "page/PageFixtures.h"
#include "support/BulletFont.h"
#include "support/PopplerWords.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/input/pdf_text_style.h"
#include "conversion/reconstruction/pdf_preprocessor.h"
#include "conversion/reconstruction/pdf_preprocessor_impl.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace orlo::test {
namespace {

using nimbra::base::ImageSpan;
using nimbra::base::PDFManager;
using nimbra::base::Rect;
using nimbra::base::TextLine;
using nimbra::reconstruction::PageMatrix;
using nimbra::reconstruction::PDFPreprocessor;
using nimbra::reconstruction::PreprocessSettings;

// Both the page dictionary and the free text appearance splice this in. Helvetica is one of PDF's
// standard fonts, so the entry needs no embedded font program and the text tests stay free of font
// files.
const std::string kFont = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";

// PDFManager is called through static methods, so the loaded document and page are state shared by
// the whole process. A test therefore writes its PDF, loads it, and only then asks for the page
// matrix or builds a preprocessor, since both describe the page loaded last.
class PreprocessPdfTest : public InputTest {
protected:
    // A one-page PDF of `content` over the Helvetica resource and any further resources.
    std::filesystem::path page(const std::string& name, const std::string& content, const std::string& box,
                               const std::string& resources = "", const std::string& annots = "",
                               std::vector<std::string> extra = {})
    {
        // Object numbers follow the order of this list, starting at 1: catalog, page tree, page,
        // content stream. The references inside the strings (2 0 R, 3 0 R, 4 0 R) rely on that
        // order, so a new object must go at the end.
        std::vector<std::string> objects{
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R " + box + " /Resources << " + kFont + " " + resources +
                " >> /Contents 4 0 R " + annots + " >>",
            streamObject("", content)};
        // The further objects begin at number 5. Tests count on this when they write 5 0 R in
        // their resources or annotations, and 6 0 R and up for links among the extra objects.
        objects.insert(objects.end(), extra.begin(), extra.end());
        return makeRawPdf(folder, name, objects);
    }

    // Loads the document with an empty password argument and hands back its first page. A failed
    // load is reported but does not stop the test here, because a gtest ASSERT cannot be used in a
    // function that returns a value; callers assert that the handle is not null.
    VTQPDFPage* load(const std::filesystem::path& pdf)
    {
        EXPECT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
        return PDFManager::load_page(0);
    }

    // The matrix belongs to the page PDFManager has loaded, so this must come after load(). The
    // tests that use PDFPreprocessor::impl directly need it, while preprocess() fetches its own.
    static PageMatrix pageMatrix()
    {
        PageMatrix m;
        PDFManager::get_page_matrix(m.data());
        return m;
    }
};

// What page_preprocess gives for the loaded page; lines handed in are dropped.
struct Preprocessed {
    // Starts at a value other than 0, the success code the tests check for, so a result that was
    // never filled in cannot pass.
    int code = -1;
    nimbra::base::Page page;
    std::vector<nimbra::base::TableObject> tables;
    // Seeded with one empty line, like the columns below. A test that expects an empty list, or an
    // exact number of lines, then also proves that page_preprocess clears what the caller passed
    // in.
    std::vector<TextLine> lines{TextLine{}};
    std::vector<TextLine> columns{TextLine{}};
};

// Runs the whole pipeline with default settings. The objects are layout regions known beforehand;
// most tests leave them empty, and the table test passes one table region to get its grid worked
// out.
Preprocessed preprocess(VTQPDFPage* handle, const std::vector<nimbra::base::Object>& objects = {})
{
    PageMatrix m;
    PDFManager::get_page_matrix(m.data());
    PDFPreprocessor preprocessor(handle, m, PreprocessSettings{});
    Preprocessed out;
    out.code = preprocessor.page_preprocess(objects, &out.tables, &out.page, out.lines, out.columns);
    return out;
}

// The marks, links and listed annotations of the loaded page.
struct Marks {
    std::vector<nimbra::base::Stroke> strokes;
    std::vector<nimbra::base::Fill> fills;
    std::vector<nimbra::base::Hyperlink> links;
    std::vector<int> listed;
};

// Annotations are read straight from the page, so no get_page_objects call has to come first. The
// listed indices are what render_annots takes as its input.
Marks marksOf(const PDFPreprocessor::impl& impl)
{
    Marks marks;
    impl.get_shapes_from_annots(marks.strokes, marks.fills, marks.links, marks.listed);
    return marks;
}

// Joins the characters of the line's spans without spaces, so a comparison does not depend on
// where spans break or how gaps are stored. Each code is cut to one byte, which suits ASCII text;
// utf8Of below serves text with typographic quotes or ligatures.
std::string charsOf(const TextLine& line)
{
    std::string out;
    for (const auto& span : line.spans)
        for (const auto& c : span.chars)
            if (c.unicode != ' ')
                out += char(c.unicode);
    return out;
}

// The pixel box of what is not white in a BGRA picture.
cv::Rect inkBox(const cv::Mat& picture)
{
    cv::Mat grey, mask;
    cv::cvtColor(picture, grey, cv::COLOR_BGRA2GRAY);
    // The threshold is inverted: grey values up to 250 become ink and 251 to 255 count as paper,
    // which keeps the faintest edge smoothing out of the box. A blank picture gives an empty mask
    // and so an empty rectangle.
    cv::threshold(grey, mask, 250, 255, cv::THRESH_BINARY_INV);
    return cv::boundingRect(mask);
}

// Checks that `picture` is a drawing cut from `page` (a rendering at one pixel a unit) where it
// lies; its pixel box there.
cv::Rect expectDrawingCutFrom(const cv::Mat& page, const ImageSpan& picture)
{
    // At one pixel a unit, rounding the corner down gives the pixel where the crop starts: a
    // picture at x 100.4 starts in column 100. The size comes from the bitmap and not from the
    // rectangle, so that both sides of the comparison have the same dimensions.
    const cv::Rect at(int(std::floor(picture.rect.x0)), int(std::floor(picture.rect.y0)), picture.width,
                      picture.height);
    EXPECT_TRUE(picture.is_drawing) << at;
    EXPECT_EQ(picture.channels, 4) << at;
    // The channel check above does not stop the function, so this guard is needed: viewing a
    // buffer of fewer channels as CV_8UC4 would read past its end.
    if (picture.channels == 4) {
        // The Mat borrows the picture's memory without copying it. Its constructor wants a
        // non-const pointer, hence the cast, but the pixels are only read.
        const cv::Mat pixels(picture.height, picture.width, CV_8UC4, const_cast<uint8_t*>(picture.pixels.data()));
        EXPECT_LT(meanDifference(pixels, page(at)), 3.0) << at;
    }
    return at;
}

TEST_F(PreprocessPdfTest, TextLinesMatchPopplersWords)
{
    // The third row is shown in three pieces: a label, a lone space and a run of underscores. They
    // have to come back as one line, with the underscores kept as characters.
    const std::string content = "BT /F1 12 Tf 72 700 Td (Hello world) Tj ET\n"
                                "BT /F1 12 Tf 72 680 Td (Second line here) Tj ET\n"
                                "BT /F1 10 Tf 72 600 Td (Name:) Tj ( ) Tj (________) Tj ET\n";
    auto pdf = page("lines.pdf", content, "/MediaBox [0 0 612 792]");
    VTQPDFPage* handle = load(pdf);
    ASSERT_NE(handle, nullptr);
    const Preprocessed out = preprocess(handle);
    ASSERT_EQ(out.code, 0);
    EXPECT_FLOAT_EQ(out.page.width, 612);
    EXPECT_TRUE(out.page.horizontal);
    EXPECT_TRUE(out.columns.empty());
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(charsOf(out.lines[0]), "Helloworld");
    EXPECT_EQ(charsOf(out.lines[1]), "Secondlinehere");
    EXPECT_EQ(charsOf(out.lines[2]), "Name:________");

    // Each line holds the centres of its row's words, its ends at those of the row's words.
    const std::vector<PopplerWord> words = popplerWords(pdf);
    for (const TextLine& line : out.lines) {
        // The bounds start inside out, so the first matching word sets both. If no word's centre
        // falls inside the line, they stay at plus and minus 1e9 and the checks below fail.
        float left = 1e9f, right = -1e9f;
        for (const PopplerWord& w : words) {
            const float cx = (w.xMin + w.xMax) / 2, cy = (w.yMin + w.yMax) / 2;
            // Testing the centre of a word, not its whole box, tolerates the different heights the
            // two programs give a glyph while still keeping out words of neighbouring rows, which
            // lie 20 units or more away.
            if (cx > line.rect.x0 && cx < line.rect.x1 && cy > line.rect.y0 && cy < line.rect.y1) {
                left = std::min(left, w.xMin);
                right = std::max(right, w.xMax);
            }
        }
        EXPECT_NEAR(line.rect.x0, left, 1.5) << charsOf(line);
        EXPECT_NEAR(line.rect.x1, right, 1.5) << charsOf(line);
    }
    const Rect& box = out.page.content_rect;
    EXPECT_NEAR(box.x0, 72, 1.5);
    // Page coordinates run down from the top, so the first baseline at PDF y 700 lies at 792 - 700
    // = 92. The content box must begin above it to include the height of the letters.
    EXPECT_LT(box.y0, 792 - 700);
}

TEST_F(PreprocessPdfTest, PicturesAreCropsOfThePageWithoutItsText)
{
    const std::string drawings = "1 0 0 rg 100 600 200 100 re f 0 0 1 rg 100 300 50 50 re f\n";
    // The word is set in black over the red rectangle, which covers y 600 to 700. A crop that
    // still held the text would differ from the rendering made without it.
    const std::string text = "0 g BT /F1 24 Tf 120 640 Td (Over) Tj ET\n";
    auto withText = page("drawn.pdf", drawings + text, "/MediaBox [0 0 612 792]");
    auto withoutText = page("drawn-bare.pdf", drawings, "/MediaBox [0 0 612 792]");
    const cv::Mat expected = mutoolPicture(folder, withoutText, 612, 792);
    VTQPDFPage* handle = load(withText);
    ASSERT_NE(handle, nullptr);
    const Preprocessed out = preprocess(handle);
    ASSERT_EQ(out.code, 0);
    ASSERT_EQ(out.page.images.size(), 2u);
    for (const ImageSpan& picture : out.page.images)
        expectDrawingCutFrom(expected, picture);
    EXPECT_EQ(charsOf(out.lines.at(0)), "Over") << "the text stays text";
}

TEST_F(PreprocessPdfTest, VectorPicturesDependOnTheOutputType)
{
    // The page has one picture of each kind: a single grey sample stretched to 100 by 50 units,
    // and a red filled square. The image is expected in every case below, so the number of
    // pictures tells whether the square was rendered too.
    const std::string content = "q 100 0 0 50 100 600 cm BI /W 1 /H 1 /BPC 8 /CS /G /F /AHx ID 40> EI Q\n"
                                "1 0 0 rg 300 300 40 40 re f\n";
    VTQPDFPage* handle = load(page("kinds.pdf", content, "/MediaBox [0 0 612 792]"));
    ASSERT_NE(handle, nullptr);
    struct Case {
        const char* what;
        nimbra::base::ConvertType type;
        bool fixedLayout;
        bool imagesOnly;
        size_t pictures;
    } cases[] = {
        {"Word", nimbra::base::kConvertWord, true, false, 2},
        {"Markdown", nimbra::base::kConvertMarkdown, true, false, 1},
        {"flowing HTML", nimbra::base::kConvertHtml, false, false, 1},
        {"fixed-layout HTML", nimbra::base::kConvertHtml, true, false, 2},
        {"images only", nimbra::base::kConvertWord, true, true, 1},
    };
    for (const Case& c : cases) {
        PreprocessSettings settings;
        settings.convert_type = c.type;
        settings.fixed_layout = c.fixedLayout;
        // Each case gets its own impl, because the settings are passed at construction and
        // render_images changes the collected list.
        PDFPreprocessor::impl impl(handle, pageMatrix(), settings);
        // Fills image_likes, the list that render_images draws from, so it has to run first.
        impl.get_page_objects(false);
        const std::vector<ImageSpan> pictures = impl.render_images(c.imagesOnly);
        ASSERT_EQ(pictures.size(), c.pictures) << c.what;
        EXPECT_FALSE(pictures[0].is_drawing) << c.what;
        EXPECT_EQ(pictures[0].width, 100) << c.what;
        // The image's entry is gone after rendering, but the vector entry remains even in the
        // cases where it was rendered as a picture.
        ASSERT_EQ(impl.image_likes.size(), 1u) << c.what << ": the vector object stays for the later passes";
        EXPECT_FALSE(impl.image_likes[0].is_image) << c.what;
    }
}

TEST_F(PreprocessPdfTest, WhitePageSizeRectanglesAndImagesInsideImages)
{
    // In painting order: a white cover, a red square, a second white cover, a blue square, a large
    // image, and a small image within it. The second cover hides the red square, so only the last
    // three objects are visible.
    const std::string content = "1 g 0 0 612 792 re f 1 0 0 rg 100 600 50 50 re f\n"
                                "1 g 0 0 612 792 re f 0 0 1 rg 300 300 50 50 re f\n"
                                "q 200 0 0 100 100 100 cm BI /W 1 /H 1 /BPC 8 /CS /G /F /AHx ID 40> EI Q\n"
                                "q 20 0 0 20 150 150 cm BI /W 1 /H 1 /BPC 8 /CS /G /F /AHx ID C0> EI Q\n";
    VTQPDFPage* handle = load(page("white.pdf", content, "/MediaBox [0 0 612 792]"));
    ASSERT_NE(handle, nullptr);
    PDFPreprocessor::impl impl(handle, pageMatrix(), PreprocessSettings{});
    impl.get_page_objects(false);
    ASSERT_EQ(impl.image_likes.size(), 3u) << "the first white cover is passed over, the second empties the list";
    // The red square had number 0 and the covers took none, so the blue square gets 1 although it
    // now stands first in the list. An entry's index must therefore not be used as its position in
    // image_likes.
    EXPECT_EQ(impl.image_likes[0].index, 1u) << "numbers go on after the list was emptied";
    EXPECT_FLOAT_EQ(impl.image_likes[0].rect.x0, 300);
    EXPECT_TRUE(impl.image_likes[1].is_image);

    // A separate run through the whole pipeline. The collection above still lists the small image,
    // so it is a later step that drops it.
    const Preprocessed out = preprocess(handle);
    ASSERT_EQ(out.code, 0);
    ASSERT_EQ(out.page.images.size(), 2u) << "the image inside the other is dropped";
    // Rectangles are measured from the top of the page: the blue square ends at PDF y 350, which
    // puts its top at 442, and the large image ends at 200, which puts its top at 592.
    EXPECT_FLOAT_EQ(out.page.images[0].rect.y0, 792 - 350);
    EXPECT_FLOAT_EQ(out.page.images[1].rect.y0, 792 - 200);
    EXPECT_FALSE(out.page.images[1].is_drawing);
    EXPECT_EQ(out.page.images[1].width, 200);
}

// pdfTeX draws a picture's frames and marks as lines stroked along one axis, each path without
// an area of its own: the lines of a drawing (a frame with a mark on it, a box in a box) are
// collected with the width of their stroke, while a rule on its own (under a table's heading), a
// table's grid and a lone box around a label (one of a chart's) stay out.
TEST_F(PreprocessPdfTest, ADrawingsLinesAreCollectedAndALoneRuleOrBoxIsNot)
{
    // Draws the left, top, right and bottom sides as four separately stroked paths. A single
    // closed path would have an area of its own and would not exercise the collection of lone
    // lines.
    const auto box = [](int x0, int y0, int x1, int y1) {
        const std::string a = std::to_string(x0) + " ", b = std::to_string(y0) + " ", c = std::to_string(x1) + " ",
                          d = std::to_string(y1) + " ";
        return a + b + "m " + a + d + "l S " + a + d + "m " + c + d + "l S " + c + d + "m " + c + b + "l S " + a + b +
               "m " + c + b + "l S\n";
    };
    // The page holds, in order, a frame with a two-line mark, a lone rule at y 500, a lone box, a
    // box within a box, and a table grid of three rules each way. The groups lie far enough apart
    // for their coordinates to tell them apart below.
    const std::string content = "0.4 w " + box(100, 200, 300, 300) + "200 200 m 200 215 l S 200 215 m 260 215 l S\n" +  // a mark on it
                                "100 500 m 300 500 l S\n" + box(400, 200, 440, 240) + box(400, 500, 500, 600) +
                                box(420, 520, 480, 560) +
                                "400 650 m 500 650 l S 400 700 m 500 700 l S 400 650 m 400 700 l S 450 650 m 450 700 l S "
                                "500 650 m 500 700 l S 400 675 m 500 675 l S\n";  // a table's rules
    VTQPDFPage* handle = load(page("frame.pdf", content, "/MediaBox [0 0 612 792]"));
    ASSERT_NE(handle, nullptr);
    PDFPreprocessor::impl impl(handle, pageMatrix(), PreprocessSettings{});
    impl.get_page_objects(false);
    std::vector<std::vector<float>> frame;
    size_t nested = 0;
    for (const auto& e : impl.image_likes) {
        // The left half should give six entries, four sides and two mark lines. The lone rule also
        // lies here, so if it were collected it would appear as a seventh and break the size
        // check.
        if (e.rect.x1 < 350)  // the frame and its tick, or the rule
            frame.push_back({e.rect.x0, e.rect.y0, e.rect.x1, e.rect.y1});
        else
            nested += e.rect.y1 < 300;  // PDF y above 492
        EXPECT_FALSE(e.rect.x0 > 390 && e.rect.y0 > 540) << "the lone box";
        // The grid spans 92 to 142 from the top, so a bottom edge above 145 on this side of the
        // page can only belong to one of its rules.
        EXPECT_FALSE(e.rect.x0 > 390 && e.rect.y1 < 145) << "the table";
    }
    EXPECT_EQ(nested, 8u) << "the box in a box";
    // Each line is widened by half of its 0.4 stroke on every side. The frame's left side runs
    // from y 200 to 300 at x 100, that is 492 to 592 from the top, and becomes 99.8, 491.8, 100.2,
    // 592.2. The entries are compared in drawing order: left, top, right, bottom, then the mark.
    const std::vector<std::vector<float>> expected{{99.8f, 491.8f, 100.2f, 592.2f}, {99.8f, 491.8f, 300.2f, 492.2f},
                                                   {299.8f, 491.8f, 300.2f, 592.2f}, {99.8f, 591.8f, 300.2f, 592.2f},
                                                   {199.8f, 576.8f, 200.2f, 592.2f}, {199.8f, 576.8f, 260.2f, 577.2f}};
    ASSERT_EQ(frame.size(), expected.size());
    for (size_t k = 0; k < frame.size(); ++k)
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(frame[k][i], expected[k][i], 0.01) << k;
}

TEST_F(PreprocessPdfTest, AFormOnATurnedPageLandsWhereMutoolDrawsIt)
{
    // The form shifts its content by 50, 60 and the page's cm adds 100, 200, so the rectangle
    // covers x 150 to 250 and y 260 to 310 before the turn. Turned by 90 degrees clockwise, it
    // lies at x 260 to 310 and 150 to 250 from the top. Leaving out either shift or the turn would
    // move it far beyond the tolerance.
    const std::string form = streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Matrix [1 0 0 1 50 60]",
                                          "1 0 0 rg 0 0 100 50 re f");
    auto pdf = page("turned.pdf", "q 1 0 0 1 100 200 cm /Fm Do Q", "/MediaBox [0 0 612 792] /Rotate 90",
                    "/XObject << /Fm 5 0 R >>", "", {form});
    const cv::Rect ink = inkBox(mutoolPicture(folder, pdf, 792, 612));
    VTQPDFPage* handle = load(pdf);
    ASSERT_NE(handle, nullptr);
    // The page box is 612 wide, so a width of 792 shows that PDFManager already reports the turned
    // page. The mutool rendering above is requested with the same swapped size.
    ASSERT_FLOAT_EQ(PDFManager::get_page_width(), 792);
    PDFPreprocessor::impl impl(handle, pageMatrix(), PreprocessSettings{});
    impl.get_page_objects(false);
    ASSERT_EQ(impl.image_likes.size(), 1u);
    const Rect& r = impl.image_likes[0].rect;
    EXPECT_NEAR(r.x0, ink.x, 1.5);
    EXPECT_NEAR(r.y0, ink.y, 1.5);
    EXPECT_NEAR(r.x1, ink.x + ink.width, 1.5);
    EXPECT_NEAR(r.y1, ink.y + ink.height, 1.5);
    // The value is the 50 of the form's own /Matrix and not the 150 of the combined shift,
    // although the rectangle is already placed with both.
    EXPECT_FLOAT_EQ(impl.image_likes[0].matrix[4], 50) << "the form's matrix is kept with the record";
}

TEST_F(PreprocessPdfTest, AnnotationsBecomeMarksLinksAndPictures)
{
    // The list mixes usable and unusable annotations: a highlight with two quadrilaterals, an
    // underline, links to a page, to a web address and to a name, a square with a four-component
    // colour, and a link whose destination is a bare dictionary instead of a reference to a page
    // of the document.
    const std::vector<std::string> annots{
        "<< /Type /Annot /Subtype /Highlight /Rect [100 688 300 700] /C [1 1 0] /CA 0.5 "
        "/QuadPoints [100 700 200 700 100 688 200 688 220 700 300 700 220 688 300 688] >>",
        "<< /Type /Annot /Subtype /Underline /Rect [100 648 200 650] /C [0.5] "
        "/QuadPoints [100 650 200 650 100 648 200 648] >>",
        "<< /Type /Annot /Subtype /Link /Rect [100 600 200 620] /Dest [3 0 R /XYZ 72 720 0] >>",
        "<< /Type /Annot /Subtype /Link /Rect [100 560 200 580] /A << /S /URI /URI (https://example.org/a) >> >>",
        "<< /Type /Annot /Subtype /Link /Rect [100 520 200 540] /Dest (chapter1) >>",
        "<< /Type /Annot /Subtype /Square /Rect [100 300 140.9 320.2] /C [0 0 1 0] >>",
        "<< /Type /Annot /Subtype /Link /Rect [100 480 200 500] /Dest [<< /Type /Page >> /XYZ 1 2 0] >>",
    };
    std::string refs = "/Annots [";
    // The annotations are passed to page() as its extra objects, so the first is object 5 and the
    // last object 11.
    for (size_t k = 0; k < annots.size(); ++k)
        refs += std::to_string(5 + k) + " 0 R ";
    refs += "]";
    VTQPDFPage* handle = load(page("annots.pdf", "", "/MediaBox [0 0 612 792]", "", refs, annots));
    ASSERT_NE(handle, nullptr);
    PDFPreprocessor::impl impl(handle, pageMatrix(), PreprocessSettings{});
    const Marks marks = marksOf(impl);
    const auto& [strokes, fills, links, listed] = marks;

    ASSERT_EQ(fills.size(), 2u) << "one fill per quadrilateral";
    // The opacity of 0.5 becomes the alpha: 0.5 * 255 = 127.5, cut down to 127. The colour's
    // components are scaled in the same way.
    EXPECT_EQ(fills[0].color, (nimbra::base::Color{255, 255, 0, 127}));
    // The first quadrilateral's top edge is at PDF y 700, and 792 - 700 = 92. The second one is
    // told apart by its left edge at 220.
    EXPECT_FLOAT_EQ(fills[0].rect.y0, 92);
    EXPECT_FLOAT_EQ(fills[1].rect.x0, 220);
    ASSERT_EQ(strokes.size(), 1u);
    // A single colour component is a grey level, so it is copied to red, green and blue. Without a
    // /CA entry the mark is opaque.
    EXPECT_EQ(strokes[0].color, (nimbra::base::Color{127, 127, 127, 255}));
    EXPECT_FLOAT_EQ(strokes[0].width, 2);
    // The stroke lies on the lower edge of the quadrilateral, 792 - 648 = 144.
    EXPECT_FLOAT_EQ(strokes[0].start.y, 144);
    ASSERT_EQ(links.size(), 2u) << "a named destination or one that is no page makes no link";
    // The destination names object 3, the document's only page, whose index is 0.
    EXPECT_EQ(links[0].dest_page, 0);
    EXPECT_FLOAT_EQ(links[0].dest_x, 72);
    // Unlike the rectangles, the destination point is not flipped: 720 is still measured from the
    // bottom of the page, as in the PDF.
    EXPECT_FLOAT_EQ(links[0].dest_y, 720);
    // A web link has no page to go to, so its page is -1 and its target stands in uri.
    EXPECT_EQ(links[1].dest_page, -1);
    EXPECT_EQ(links[1].uri, "https://example.org/a");
    // The target of the page link is also kept by PDFManager as a bookmark point of that page,
    // apart from the links returned here.
    const auto points = PDFManager::get_bookmarks_of_page(0);
    ASSERT_FALSE(points.empty());
    EXPECT_FLOAT_EQ(points.back().x, 72);
    // These are positions in the page's /Annots array and not object numbers. The highlight at 0
    // and the underline at 1 have become marks and are not listed, so they will not be drawn a
    // second time as pictures.
    EXPECT_EQ(listed, (std::vector<int>{2, 3, 4, 5, 6})) << "annotations without quadrilaterals";

    const std::vector<ImageSpan> pictures = impl.render_annots(listed);
    ASSERT_EQ(pictures.size(), 1u) << "links are never drawn";
    // The size is cut to whole units before scaling: 40.9 by 20.2 counts as 40 by 20, and at 2.5
    // pixels a unit that gives 100 by 50. The picture's rectangle keeps the fractions, as the last
    // two checks show.
    EXPECT_EQ(pictures[0].width, 100);
    EXPECT_EQ(pictures[0].height, 50);
    EXPECT_FLOAT_EQ(pictures[0].rect.x1, 140.9f);
    EXPECT_FLOAT_EQ(pictures[0].rect.y0, 792 - 320.2f);
}

TEST_F(PreprocessPdfTest, FreeTextPicturesLoseTheirFirstTextObject)
{
    // Builds a page with nothing on it but a free text annotation whose appearance shows the given
    // operators. The /BBox equals the /Rect, so the appearance is drawn unscaled and the text
    // positions are page positions.
    const auto freeText = [&](const std::string& name, const std::string& shown) {
        return page(name, "", "/MediaBox [0 0 612 792]", "", "/Annots [5 0 R]",
                    {"<< /Type /Annot /Subtype /FreeText /Rect [100 500 300 540] /DA (/Helv 12 Tf 0 g) "
                     "/AP << /N 6 0 R >> >>",
                     streamObject("/Type /XObject /Subtype /Form /BBox [100 500 300 540] /Resources << " + kFont +
                                      " >>",
                                  "BT /F1 12 Tf " + shown + " ET")});
    };
    // Each Tj has a Tm of its own and becomes a separate text object, although both stand in one
    // BT and ET pair. This is what makes it possible to drop the first and keep the second.
    const std::string both = "1 0 0 1 105 525 Tm (First) Tj 1 0 0 1 105 505 Tm (Second) Tj";
    auto pdf = freeText("freetext.pdf", both);
    // The left edge is 100 * 2.5 = 250, and the top is (792 - 540) * 2.5 = 630. The full rendering
    // of 1530 by 1980 is the 612 by 792 page at the same scale, so this cut matches the
    // annotation's picture pixel for pixel.
    const cv::Rect area(250, 630, 500, 100);  // the /Rect at 2.5 pixels a unit
    const cv::Mat expected = mutoolPicture(folder, freeText("second.pdf", "1 0 0 1 105 505 Tm (Second) Tj"), 1530,
                                           1980)(area);
    const cv::Mat original = mutoolPicture(folder, pdf, 1530, 1980)(area);
    VTQPDFPage* handle = load(pdf);
    ASSERT_NE(handle, nullptr);
    PDFPreprocessor::impl impl(handle, pageMatrix(), PreprocessSettings{});
    const Marks marks = marksOf(impl);
    const auto& [strokes, fills, links, listed] = marks;
    const std::vector<ImageSpan> pictures = impl.render_annots(listed);
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_EQ(pictures[0].width, 500);
    ASSERT_EQ(pictures[0].height, 100);
    const cv::Mat ours(100, 500, CV_8UC4, const_cast<uint8_t*>(pictures[0].pixels.data()));
    EXPECT_LT(meanDifference(ours, expected), 2.0);
    // On a mostly white area two pictures can be close whatever text they show, so the limit above
    // is not enough alone. The result must also be nearer, by at least 1.0, to the rendering
    // without the first word than to the one with both.
    EXPECT_GT(meanDifference(ours, original), meanDifference(ours, expected) + 1.0);
}

TEST_F(PreprocessPdfTest, HugeAnnotationRectanglesGiveNoPicture)
{
    // A /Rect 10^10 units wide would ask for a bitmap of 2.5 * 10^10 pixels a row.
    const std::vector<std::string> annots{
        "<< /Type /Annot /Subtype /Square /Rect [0 0 10000000000 20] >>",
        "<< /Type /Annot /Subtype /Square /Rect [100 100 100.3 120] >>",
    };
    VTQPDFPage* handle = load(page("huge.pdf", "", "/MediaBox [0 0 612 792]", "", "/Annots [5 0 R 6 0 R]", annots));
    ASSERT_NE(handle, nullptr);
    PDFPreprocessor::impl impl(handle, pageMatrix(), PreprocessSettings{});
    // The second rectangle tests the other end: 0.3 units wide, it comes to less than one pixel at
    // 2.5 pixels a unit. Both have to be passed over quietly, with an empty list as the result.
    EXPECT_TRUE(impl.render_annots({0, 1}).empty());
}

TEST_F(PreprocessPdfTest, VerticalTextGoesToColumnLines)
{
    // The font file's bytes are read back so that they can be embedded in the PDF as a stream.
    // readFile takes a name within the folder, hence filename().
    const std::string ttf = folder.readFile(makeBulletFont(folder, "bullets.ttf").filename().string());
    // Maps the two-byte code 0006 to U+0041. Without this map the glyph codes would carry no text,
    // and the runs could not be checked as a row of letters A.
    const std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /V def\n"
                             "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                             "1 beginbfchar <0006> <0041> endbfchar endcmap CMapName currentdict /CMap defineresource "
                             "pop end end";
    // /Identity-V selects vertical writing with two-byte codes, so the first string holds three
    // characters and the second two. The run at x 300 is written before the one at x 200, which
    // makes the left to right order of the result a matter of sorting and not of content order.
    auto pdf = page("vertical.pdf",
                    "BT /V1 20 Tf 300 700 Td <000600060006> Tj ET BT /V1 20 Tf 200 700 Td <00060006> Tj ET",
                    "/MediaBox [0 0 612 792]", "/Font << /V1 5 0 R >>", "",
                    {"<< /Type /Font /Subtype /Type0 /BaseFont /Bullets-Bold /Encoding /Identity-V "
                     "/DescendantFonts [6 0 R] /ToUnicode 7 0 R >>",
                     "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Bullets-Bold /CIDSystemInfo << /Registry "
                     "(Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 8 0 R /CIDToGIDMap /Identity "
                     "/DW 1000 >>",
                     streamObject("", cmap),
                     "<< /Type /FontDescriptor /FontName /Bullets-Bold /Flags 4 /FontBBox [0 -200 600 800] "
                     "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 9 0 R >>",
                     streamObject("/Length1 " + std::to_string(ttf.size()), ttf)});
    VTQPDFPage* handle = load(pdf);
    ASSERT_NE(handle, nullptr);
    const Preprocessed out = preprocess(handle);
    ASSERT_EQ(out.code, 0);
    EXPECT_FALSE(out.page.horizontal);
    // The list came in with one line in it, so this shows that it was cleared even though the page
    // has no horizontal text.
    EXPECT_TRUE(out.lines.empty());
    ASSERT_EQ(out.columns.size(), 2u) << "one column line per vertical run, left to right";
    EXPECT_EQ(charsOf(out.columns[0]), "AA");
    EXPECT_EQ(charsOf(out.columns[1]), "AAA");
    for (const TextLine& column : out.columns) {
        EXPECT_FALSE(column.horizontal);
        EXPECT_NEAR(column.rect.y0, 792 - 700, 5) << "the run starts at its text position and goes down";
    }
    // Glyph boxes: 20-point glyphs 12 wide, hung from the pen's x, 1000 units high apart.
    EXPECT_NEAR(out.columns[0].rect.x0, 200 - 10, 5);
    EXPECT_NEAR(out.columns[1].rect.x0, 300 - 10, 5);
    // With no vertical metrics in the font dictionary, PDF's default advance of 1000 units
    // applies, which is 20 points at this size: three characters make 60 and two make 40.
    EXPECT_NEAR(out.columns[1].rect.y1 - out.columns[1].rect.y0, 60, 7) << "three 20-point characters";
    EXPECT_NEAR(out.columns[0].rect.y1 - out.columns[0].rect.y0, 40, 7) << "two";
    // The content box has to take in the column lines too, since this page has nothing else on it.
    EXPECT_FALSE(out.page.content_rect.is_zero());
}

TEST_F(PreprocessPdfTest, TablesGetTheirGridContentAndBorders)
{
    // A 2 x 2 grid of 1.5-point red rules with a dotted bottom rule, text in three cells and a
    // drawing in the fourth.
    std::string content = "1.5 w 1 0 0 RG 100 700 m 400 700 l S 100 670 m 400 670 l S\n"
                          "100 640 m 100 700 l S 250 640 m 250 700 l S 400 640 m 400 700 l S\n";
    content += "0 0 1 RG 1 w\n";
    // The bottom rule is a row of 100 separate dashes, 1 unit long and 3 apart. No dash pattern is
    // set, so the dotted style has to be worked out from the pieces.
    for (int x = 100; x < 400; x += 3)
        content += std::to_string(x) + " 640 m " + std::to_string(x + 1) + " 640 l S\n";
    content += "0 g BT /F1 10 Tf 110 680 Td (North) Tj ET BT /F1 10 Tf 260 680 Td (East) Tj ET\n"
               "BT /F1 10 Tf 110 650 Td (South) Tj ET 0 1 0 rg 300 650 10 10 re f\n";
    VTQPDFPage* handle = load(page("table.pdf", content, "/MediaBox [0 0 612 792]"));
    ASSERT_NE(handle, nullptr);
    const Preprocessed out =
        preprocess(handle, {nimbra::base::Object(nimbra::base::kStandardTable, Rect{95, 87, 405, 157}, 1, -1)});
    ASSERT_EQ(out.code, 0);
    ASSERT_EQ(out.tables.size(), 1u);
    const nimbra::base::TableObject& table = out.tables[0];
    ASSERT_EQ(table.table_cells.size(), 4u);
    ASSERT_EQ(table.cell_borders.size(), 4u);
    // The cells run row by row, so entry 0 is the top left one, bounded by the solid red rule, and
    // entry 3 the bottom right one, bounded by the blue dashes.
    const nimbra::base::BorderInfo& top = table.cell_borders[0].top;
    EXPECT_EQ(top.style, nimbra::base::kBorderSolid);
    EXPECT_NEAR(top.width, 1.5, 0.01);
    EXPECT_EQ(top.color, (nimbra::base::Color{255, 0, 0, 255}));
    const nimbra::base::BorderInfo& bottom = table.cell_borders[3].bottom;
    EXPECT_EQ(bottom.style, nimbra::base::kBorderDotted);
    EXPECT_EQ(bottom.color, (nimbra::base::Color{0, 0, 255, 255}));
    for (const TextLine& line : out.lines)
        EXPECT_TRUE(line.rect.y1 < 87 || line.rect.y0 > 157) << "cell text moved into the table: " << charsOf(line);
    size_t inTable = 0;
    // Counts the page pictures that lie wholly within the grid. The green square should have moved
    // to the table, and the rules should not have turned into pictures of the page.
    for (const ImageSpan& picture : out.page.images)
        inTable += picture.rect.x0 >= 100 && picture.rect.x1 <= 400 && picture.rect.y0 >= 87 && picture.rect.y1 <= 157;
    EXPECT_EQ(inTable, 0u) << "pictures in cells moved into the table";
    size_t cellPictures = 0;
    // Only drawings are counted. A result of 1 means that the green square was kept once and that
    // no rule or dash was taken for a drawing of its own.
    for (const ImageSpan& picture : table.images)
        cellPictures += picture.is_drawing;
    EXPECT_EQ(cellPictures, 1u) << "the drawing in its cell, the rules along the cells dropped";
}

TEST_F(PreprocessPdfTest, MarksStyleOnlyTheWordsTheyCover)
{
    // "Hello" underlined by a drawn rule, "world" highlighted by an annotation.
    const std::string content = "BT /F1 12 Tf 72 700 Td (Hello world) Tj ET 0.5 w 72 698 m 100 698 l S\n";
    VTQPDFPage* handle = load(page("marked.pdf", content, "/MediaBox [0 0 612 792]", "", "/Annots [5 0 R]",
                                   {"<< /Type /Annot /Subtype /Highlight /Rect [102 697 132 710] /C [1 1 0] "
                                    "/QuadPoints [102 710 132 710 102 697 132 697] >>"}));
    ASSERT_NE(handle, nullptr);
    const Preprocessed out = preprocess(handle);
    ASSERT_EQ(out.code, 0);
    ASSERT_EQ(out.lines.size(), 1u);
    // Both start as false, so a word that turns up in no span fails the checks after the loop
    // instead of being skipped unnoticed.
    bool highlighted = false, underlined = false;
    for (const auto& span : out.lines[0].spans) {
        // The span is wrapped in a line of its own so that charsOf can read it. If both words
        // shared a span, both branches would run and at least one check would fail, so the test
        // also demands that the span be split where the style changes.
        TextLine one;
        one.spans.push_back(span);
        const std::string text = charsOf(one);
        if (text.find("world") != std::string::npos) {
            highlighted = span.style.highlight;
            EXPECT_FALSE(span.style.underline) << text;
        }
        if (text.find("Hello") != std::string::npos) {
            underlined = span.style.underline;
            EXPECT_FALSE(span.style.highlight) << text;
        }
    }
    EXPECT_TRUE(highlighted);
    EXPECT_TRUE(underlined);
}

TEST_F(PreprocessPdfTest, WordBrokenPagesKeepEveryWordOnALineOfItsOwn)
{
    std::string content;
    // Places 60 words in rows of seven, 85 units apart, with 20 units between rows. Word 59, for
    // instance, has column 3 and row 8, so it goes to x 275 and y 540.
    for (int k = 0; k < 60; ++k)
        content += "BT /F1 10 Tf " + std::to_string(20 + 85 * (k % 7)) + " " + std::to_string(700 - 20 * (k / 7)) +
                   " Td (w" + std::to_string(k) + ") Tj ET\n";
    VTQPDFPage* handle = load(page("words.pdf", content, "/MediaBox [0 0 612 792]"));
    ASSERT_NE(handle, nullptr);
    const Preprocessed out = preprocess(handle);
    ASSERT_EQ(out.code, 0);
    // Words of the same row share a baseline, so grouping by height alone would give 9 lines; the
    // count of 60 shows that none were joined.
    EXPECT_EQ(out.lines.size(), 60u);
    // This flag is kept by PDFManager and not in the returned page, so it has to be read while
    // this page is still the loaded one.
    EXPECT_TRUE(PDFManager::get_page_word_break());
}

// A line's characters as UTF-8, spaces left out, as poppler's words run together.
std::string utf8Of(const TextLine& line)
{
    std::string out;
    for (const auto& span : line.spans)
        for (const auto& c : span.chars) {
            // The code point decides the number of bytes: one below 0x80, two below 0x800, three
            // below 0x10000, otherwise four. The first byte carries the length and the top bits,
            // and every further byte carries six bits.
            const uint32_t u = c.unicode;
            if (u == ' ')
                continue;
            if (u < 0x80) {
                out += char(u);
            } else if (u < 0x800) {
                out += char(0xC0 | (u >> 6));
                out += char(0x80 | (u & 0x3F));
            } else if (u < 0x10000) {
                // An opening double quote, U+201C, takes this branch: 0x201C gives the bytes E2,
                // 80 and 9C.
                out += char(0xE0 | (u >> 12));
                out += char(0x80 | ((u >> 6) & 0x3F));
                out += char(0x80 | (u & 0x3F));
            } else {
                out += char(0xF0 | (u >> 18));
                out += char(0x80 | ((u >> 12) & 0x3F));
                out += char(0x80 | ((u >> 6) & 0x3F));
                out += char(0x80 | (u & 0x3F));
            }
        }
    return out;
}

// TeX pages: every line the preprocessor gives is a line poppler finds, or a run of words of one,
// with the same text and the same ends; the rotated label goes to the column lines.
TEST_F(PreprocessPdfTest, TeXLinesMatchPopplersLayoutLines)
{
    // The text holds what is likely to upset line building: quotes that reach past their origin, a
    // rule drawn under words, and long words that TeX has to break at the line end.
    const std::string prose =
        "The ``quoted'' words and \\underline{some underlined words} stand in running text about "
        "internationalisation, characterisation and standardisation, long enough to wrap over "
        "several lines of the page and to break words at their ends. ";
    struct Case {
        const char* name;
        std::string source;
    };
    // The first document adds a footnote, a fill-in line of underscores and a label turned by 90
    // degrees. The second sets the same prose in two columns, where lines of different columns
    // share a height and must not be joined.
    const Case cases[] = {
        {"body", "\\documentclass{article}\\usepackage{graphicx}\\pagestyle{empty}\\begin{document}\n" + prose + prose +
                     "A sentence with a note.\\footnote{The footnote at the foot of the page.}\n\n" + prose +
                     "\n\nName: \\verb|__________|\n\n\\rotatebox{90}{Turned label}\n\\end{document}\n"},
        {"columns", "\\documentclass[twocolumn]{article}\\pagestyle{empty}\\begin{document}\n" + prose + prose + prose +
                        prose + prose + prose + "\n\\end{document}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        folder.writeFile(name + ".tex", c.source);
        ToolResult tex = runTool({"pdflatex", "-interaction=batchmode", "-output-directory", folder.path().string(),
                                  folder.file(name + ".tex").string()});
        ASSERT_EQ(tex.exitCode, 0) << tex.output;
        const auto pdf = folder.file(name + ".pdf");
        VTQPDFPage* handle = load(pdf);
        ASSERT_NE(handle, nullptr);
        const Preprocessed out = preprocess(handle);
        ASSERT_EQ(out.code, 0);
        const std::vector<PopplerLine> theirs = popplerLines(pdf);
        // Guards the loop below, which would pass without checking anything if no lines were
        // found.
        ASSERT_GT(out.lines.size(), 10u);
        int hyphenated = 0;
        for (const TextLine& line : out.lines) {
            const std::string text = utf8Of(line);
            hyphenated += !text.empty() && text.back() == '-';
            // A whole line of poppler's, or a run of its words where a stretched space of a
            // justified line parts the row in two.
            const auto match = std::find_if(theirs.begin(), theirs.end(), [&](const PopplerLine& p) {
                // The vertical centres are compared first, within 3 points. The same words occur
                // in several paragraphs, so the text alone would not pin down the row.
                if (std::fabs((p.yMin + p.yMax) / 2 - (line.rect.y0 + line.rect.y1) / 2) > 3)
                    return false;
                for (size_t first = 0; first < p.words.size(); ++first) {
                    std::string run;
                    // Joins words from each possible start until the run is as long as the line's
                    // text, since a longer one cannot be equal. For a row "a bc d" and the text
                    // "bcd", the start at "a" stops at "abc" and fails, and the start at "bc"
                    // reaches "bcd" and matches.
                    for (size_t last = first; last < p.words.size() && run.size() < text.size(); ++last) {
                        run += p.words[last].text;
                        // Our ends are the glyphs' own, poppler's the pen's: an opening quote
                        // stands up to two points inside its origin.
                        if (run == text && std::fabs(p.words[first].xMin - line.rect.x0) <= 2 &&
                            std::fabs(p.words[last].xMax - line.rect.x1) <= 1.5f)
                            return true;
                    }
                }
                return false;
            });
            EXPECT_NE(match, theirs.end()) << text << " at " << line.rect.x0 << ", " << line.rect.y0 << " - "
                                           << line.rect.x1 << ", " << line.rect.y1;
        }
        EXPECT_GT(hyphenated, 0) << "the fixture breaks words at line ends";
        if (name == "body") {
            const auto has = [&](const std::string& text) {
                return std::any_of(out.lines.begin(), out.lines.end(), [&](const TextLine& l) { return utf8Of(l) == text; });
            };
            EXPECT_TRUE(has("__________")) << "the fill-in line, its underscores as text";
            // The raised footnote number has to be joined to the smaller text after it, so the
            // line begins with 1.
            EXPECT_TRUE(has("1Thefootnoteatthefootofthepage.")) << "the footnote";
            // The turned label must be the one and only column line, which also shows that no
            // upright text was taken for vertical.
            ASSERT_EQ(out.columns.size(), 1u);
            EXPECT_EQ(utf8Of(out.columns[0]), "Turnedlabel");
        }
    }
}

// The picture environment draws its lines and circles with glyphs of TeX's picture fonts: they
// come out as a drawing, cut from the page as mutool draws it, and not as lines of odd letters.
TEST_F(PreprocessPdfTest, PictureFontGlyphsAreADrawingAndNoText)
{
    // The page size is set in bp, the PDF unit, so that the 612 by 792 rendering below has exactly
    // one pixel a unit, as expectDrawingCutFrom requires.
    const auto pdf = texPdf(folder, "picture",
                            "\\documentclass{article}\\pdfpagewidth=612bp\\pdfpageheight=792bp\\pagestyle{empty}"
                            "\\begin{document}\nWords above the drawing.\n\n\\setlength{\\unitlength}{1pt}"
                            "\\begin{picture}(200,80)\\put(0,0){\\line(2,1){120}}\\put(150,40){\\circle{30}}"
                            "\\put(170,0){\\vector(1,1){30}}\\end{picture}\n\\end{document}\n");
    const cv::Mat page = mutoolPicture(folder, pdf, 612, 792);
    VTQPDFPage* handle = load(pdf);
    ASSERT_NE(handle, nullptr);
    const Preprocessed out = preprocess(handle);
    ASSERT_EQ(out.code, 0);
    ASSERT_EQ(out.lines.size(), 1u) << "the glyphs make no lines";
    EXPECT_EQ(charsOf(out.lines[0]), "Wordsabovethedrawing.");

    // The drawing's ink lies below the words; the pictures hold all of it, as mutool draws it.
    const int below = int(std::ceil(out.lines[0].rect.y1)) + 2;
    cv::Rect ink = inkBox(page(cv::Rect(0, below, 612, 792 - below)));
    // The box was measured within the cropped lower part, so the height cut off above is added
    // back to give page coordinates.
    ink.y += below;
    // An empty box would make the comparison at the end pass without proving anything.
    ASSERT_FALSE(ink.empty());
    ASSERT_FALSE(out.page.images.empty());
    cv::Rect held;
    for (const ImageSpan& picture : out.page.images) {
        const cv::Rect at = expectDrawingCutFrom(page, picture);
        // The first picture's box is taken as it is, because a default Rect lies at 0, 0 and is no
        // part of the drawing; later boxes widen it.
        held = held.empty() ? at : (held | at);
    }
    // The intersection equals the ink box exactly when the pictures' common box contains it
    // entirely.
    EXPECT_EQ(held & ink, ink) << held << " holds " << ink;
}

// PiCTeX, and DCpic over it, draw a diagram's lines and curves with full stops of a five-point
// face, each set at its own place: they come out as a drawing with the diagram's labels as text,
// instead of as a text line for every row of dots. A handful of small full stops set apart stays
// text.
TEST_F(PreprocessPdfTest, PlotDotsAreADrawingWhenThePageDrawsWithThem)
{
    // Both cases use the same face, so the font alone cannot decide the outcome. The 200 dots form
    // a slanted line of about 159 by 80 points, while the ten cover only about 7 by 4.
    struct Case {
        const char* what;
        int dots;
        bool drawing;
    } cases[] = {{"a line of 200 dots", 200, true}, {"ten dots", 10, false}};
    for (const Case& c : cases) {
        const std::string name = "dots" + std::to_string(c.dots);
        const auto pdf = texPdf(folder, name,
                                "\\documentclass{article}\\pdfpagewidth=612bp\\pdfpageheight=792bp\\pagestyle{empty}"
                                "\\font\\dot=cmr5\\begin{document}\nWords above the drawing.\n\n"
                                "\\setlength{\\unitlength}{1pt}\\begin{picture}(200,80)\\multiput(0,0)(0.8,0.4){" +
                                    std::to_string(c.dots) + "}{\\makebox(0,0){\\dot .}}\\put(180,70){X}"
                                    "\\end{picture}\n\n{\\dot Small words end here.}\n\\end{document}\n");
        const cv::Mat page = mutoolPicture(folder, pdf, 612, 792);
        VTQPDFPage* handle = load(pdf);
        ASSERT_NE(handle, nullptr) << c.what;
        const Preprocessed out = preprocess(handle);
        ASSERT_EQ(out.code, 0) << c.what;
        std::vector<std::string> lines;
        size_t dot_lines = 0;
        for (const TextLine& line : out.lines) {
            const std::string chars = charsOf(line);
            // A line made of nothing but full stops is counted, whatever its length. A line
            // without visible characters also lands here, so in the drawing case it would be
            // reported as well.
            if (chars.find_first_not_of('.') == std::string::npos)
                ++dot_lines;
            else
                lines.push_back(chars);
        }
        // The sentence in the dot face ends with a full stop of its own, which must stay with its
        // words in both cases, even when the plotted dots are taken out of the text. The label X
        // inside the diagram stays text too.
        EXPECT_EQ(lines, (std::vector<std::string>{"Wordsabovethedrawing.", "X", "Smallwordsendhere."})) << c.what;
        if (c.drawing) {
            EXPECT_EQ(dot_lines, 0u) << c.what;
            ASSERT_FALSE(out.page.images.empty()) << c.what;
            for (const ImageSpan& picture : out.page.images)
                expectDrawingCutFrom(page, picture);
        } else {
            EXPECT_GT(dot_lines, 0u) << c.what;
            EXPECT_TRUE(out.page.images.empty()) << c.what;
        }
        // The next case loads another document through the same static PDFManager, so this page is
        // closed first and then the document it belongs to.
        PDFManager::close_page(handle);
        PDFManager::close_document();
    }
}

TEST(PictureFontTest, TeXsPictureFontsByName)
{
    // The table pins down the rule for names: letter case does not matter, a subset prefix is
    // accepted with six letters before the plus sign but not with three, and the name has to end
    // in its size, so LINE and LINE10X are both refused.
    struct Case {
        const char* name;
        bool picture;
    } cases[] = {
        {"LINE10", true},        {"LINEW10", true},   {"LCIRCLE10", true}, {"CIXOSR+LCIRCLEW10", true},
        {"lcircle10", true},     {"CMR10", false},    {"LINE10X", false},  {"LINE", false},
        {"ABC+LINE10", false},   {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nimbra::base::is_picture_font(c.name), c.picture) << c.name;
}

TEST_F(PreprocessPdfTest, NoPageHandle)
{
    PDFPreprocessor preprocessor(nullptr, {1, 0, 0, 1, 0, 0}, PreprocessSettings{});
    nimbra::base::Page result;
    // A marker value: finding 7 again after the call shows that the result was left untouched on
    // failure.
    result.width = 7;
    std::vector<TextLine> lines, columns;
    // The null table list is accepted here because the call gives up on the missing page handle
    // with code 4. The tests of working pages pass a real list.
    EXPECT_EQ(preprocessor.page_preprocess({}, nullptr, &result, lines, columns), 4);
    EXPECT_FLOAT_EQ(result.width, 7);
}

}  // namespace
}  // namespace orlo::test
