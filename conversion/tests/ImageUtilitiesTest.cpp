/*
 * Exercises the OpenCV helpers of NimCVUtils: finding ruling lines, choosing picture scales,
 * cropping, picking a main colour, painting over text, and saving, loading and debug drawing.
 * Realistic pages are written as PDF content, drawn by mutool and read back as pictures, while
 * edge cases use small matrices built in memory. Written images are checked by the separate
 * identify tool, so both programs must be available to runTool. Each test that touches the disk
 * works in its own FixtureFolder. The debug drawing folder is a static setting of NimCVUtils, so
 * the test that sets it also clears it.
 */
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdlib>

#include "support/FixtureFolder.h"
#include "conversion/utils/nim_cv_utils.h"

using namespace nimbra::base;
using nimbra::utils::NimCVUtils;
using orlo::test::FixtureFolder;
using orlo::test::runTool;

namespace {

// A page drawn by mutool at one pixel per point, read back as B, G, R.
cv::Mat rendered(const FixtureFolder& folder, const std::string& name, const std::string& page)
{
    // At 72 dots per inch one PDF point becomes one pixel, which lets the tests use page
    // coordinates as picture coordinates after flipping y.
    const auto pdf = folder.makePdfFromPages(name + ".pdf", {page});
    const auto png = folder.file(name + ".png");
    const auto result = runTool({"mutool", "draw", "-q", "-r", "72", "-c", "rgb", "-o", png.string(), pdf.string()});
    // A failed tool run is recorded but does not stop here. imread then returns an empty matrix
    // for a missing file, which is why callers assert that the picture is not empty before using
    // it.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return cv::imread(png.string(), cv::IMREAD_COLOR);
}

TEST(RulingLinesTest, FindsRulesOfATable)
{
    FixtureFolder folder;
    // 600 x 300 points; PDF y is up, so a rule at PDF y 250 lies on picture row 50.
    const cv::Mat picture = rendered(folder, "rules",
                                     "%%MediaBox 0 0 600 300\n"
                                  "%%Font Helv Helvetica\n"
                                     "1 w 0 G\n"
                                     "20 250 m 580 250 l S\n"
                                     "20 150 m 580 150 l S\n"
                                     "20 100.6 m 300 100.6 l S 320 100 m 580 100 l S\n"  // two pieces of one rule
                                     "[2 0.5] 0 d 20 50 m 580 50 l S [] 0 d\n"           // dotted
                                     "100 30 m 100 270 l S 400 30 m 400 270 l S\n"
                                     "BT /Helv 12 Tf 120 200 Td (Text between the rules) Tj ET\n");
    ASSERT_FALSE(picture.empty());
    std::vector<Line> horizontal, vertical;
    // Both lists are filled by this call. The indexing below relies on horizontal lines coming
    // from top to bottom and vertical ones from left to right.
    NimCVUtils::get_lines_from_image(picture, horizontal, vertical);

    std::vector<float> rows;
    for (const auto& line : horizontal) {
        EXPECT_EQ(line.y0, line.y1);
        rows.push_back(line.y0);
    }
    // Four rules are drawn, one of them in two pieces and one dotted, so a fifth row would mean a
    // split rule or text taken for a line. Stopping here also keeps the indexing below in range.
    ASSERT_EQ(rows.size(), 4u) << "rows found: " << ::testing::PrintToString(rows);
    // Picture rows are 300 minus the PDF heights 250, 150, 100 and 50. The broken rule has pieces
    // at 100.6 and 100, which the margin of 1.5 covers.
    const float expected[] = {50, 150, 200, 250};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(rows[i], expected[i], 1.5) << i;
    // The left piece ends at 300 and the right one starts at 320, so only a joined line can reach
    // both below 30 and above 570.
    EXPECT_LT(horizontal[2].x0, 30);  // the two pieces became one rule
    EXPECT_GT(horizontal[2].x1, 570);

    ASSERT_EQ(vertical.size(), 2u);
    EXPECT_NEAR(vertical[0].x0, 100, 1.5);
    EXPECT_NEAR(vertical[1].x0, 400, 1.5);
    EXPECT_EQ(vertical[0].x0, vertical[0].x1);
}

TEST(RulingLinesTest, TooSmallPicturesLeaveTheListsAlone)
{
    // Four rows are too few to search, and the call returns without touching the lists; callers
    // that reuse lists keep their old content in that case.
    const cv::Mat thin(4, 100, CV_8UC3, cv::Scalar(255, 255, 255));
    std::vector<Line> horizontal{Line{1, 2, 3, 4}}, vertical{Line{5, 6, 7, 8}};
    NimCVUtils::get_lines_from_image(thin, horizontal, vertical);
    EXPECT_EQ(horizontal.size(), 1u);
    EXPECT_EQ(vertical.size(), 1u);

    // A blank picture of sufficient size is searched, so the old entries are cleared even though
    // nothing is found. Four channels are accepted as well as three.
    const cv::Mat blank(200, 200, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    NimCVUtils::get_lines_from_image(blank, horizontal, vertical);
    EXPECT_TRUE(horizontal.empty());
    EXPECT_TRUE(vertical.empty());
}

// Works out whether a picture of width * scale by height * scale, each side rounded up, stays
// within kPagePicturePixels. If it does, the scale comes back unchanged; otherwise it is lowered
// until the picture just fits. The Letter case needs about 33.7 million pixels and fits, the A4
// case at scale 10 needs 5953 * 8419, about 50.1 million, and does not, so the budget must stay
// between the two for this table to hold.
TEST(PictureBudgetScaleTest, ThePictureIsAsLargeAsTheBudgetAllows)
{
    constexpr int64_t kBudget = NimCVUtils::kPagePicturePixels;
    struct Case {
        const char* what;
        double width, height, scale;
        bool kept;  // the scale asked for fits
    };
    const Case cases[] = {
        {"A4 at one pixel a point", 595.28, 841.89, 1, true},
        {"Letter at 600 dpi", 612, 792, 600.0 / 72, true},
        {"A4 at 720 dpi", 595.28, 841.89, 10, false},
        {"a poster of 30,000 points square", 30000, 30000, 1, false},
        {"a map of 30,000 by 20,000 points at twice that", 30000, 20000, 2, false},
        {"a sliver the height of the whole range at 4 pixels a point", 0.5, 16777216, 4, false},
        {"the largest box the input takes", 33554432, 33554432, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double s = NimCVUtils::picture_budget_scale(c.width, c.height, c.scale);
        // Sides are rounded up before multiplying, because a partly covered pixel still needs a
        // whole one.
        const double pixels = std::ceil(c.width * s) * std::ceil(c.height * s);
        EXPECT_LE(pixels, double(kBudget));
        if (c.kept) {
            // Exact equality is intended: a scale that fits must be handed back without any
            // arithmetic that could shift it.
            EXPECT_EQ(s, c.scale);
            continue;
        }
        EXPECT_LT(s, c.scale);
        // The largest such scale, but for the rounding of a side: a pixel more across both passes.
        EXPECT_GT((std::ceil(c.width * s) + 1) * (std::ceil(c.height * s) + 1), double(kBudget));
    }
    // Zero, negative and NaN widths all give 0. NaN compares false with everything, so a check
    // written as width <= 0 would let it through.
    for (double empty : {0.0, -5.0, std::nan("")})
        EXPECT_EQ(NimCVUtils::picture_budget_scale(empty, 100, 1), 0);
}

// The answer is 1 or 2. A ratio of 1 keeps the page size, and other ratios ask for a doubled
// picture, which is granted only when it fits: 2500 by 2000 becomes 5000 by 4000, 20 million
// pixels, while 30000 by 20000 would become 2.4 billion.
TEST(TablePictureScaleTest, DoublesOnlyWithinTheBudgetAndWhileThePixelsCountIn32Bits)
{
    struct Case {
        const char* what;
        cv::Size page;
        float image_ratio;
        int scale;
    };
    // The last four pages guard the arithmetic. Doubling 1.9e9 passes the range of a 32-bit int,
    // the sliver's doubled sides fit but their product is about 4.29e9, and the largest page
    // doubled has nearly 2^64 pixels, more than a signed 64-bit count can hold.
    const Case cases[] = {
        {"A4 at the page images' own ratio", {596, 842}, 1.0f, 1},
        {"A4 after high-resolution page images", {596, 842}, 2.43f, 2},
        {"a poster whose doubled picture fits", {2500, 2000}, 0.5f, 2},
        {"a poster whose doubled picture passes the budget", {30000, 20000}, 0.1f, 1},
        {"a sliver just short of half the range", {1, INT32_MAX / 2}, 2.43f, 1},
        {"a damaged box 1.9e9 points high", {30, 1900000000}, 2.43f, 1},
        {"a damaged box 1.9e9 points wide", {1900000000, 30}, 0.5f, 1},
        {"the largest page a picture size holds", {INT32_MAX, INT32_MAX}, 2.43f, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NimCVUtils::table_picture_scale(c.page, c.image_ratio), c.scale) << c.what;
}

TEST(ImageCropTest, Table)
{
    cv::Mat picture(100, 100, CV_8UC1);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            picture.at<uint8_t>(y, x) = uint8_t(x + y);
    // The cases, in order: a negative edge gives an empty crop; fractions are cut off, so 10.9 to
    // 20.9 becomes 10 to 20 and the first pixel is 10 + 10 = 20; a right edge of 150 is pulled
    // back to 100; a box wholly outside gives nothing; and so does a box without width.
    struct Case {
        Rect rect;
        int width, height, first;
    } cases[] = {
        {{-0.5f, 0, 10, 10}, 0, 0, 0},
        {{10.9f, 10.9f, 20.9f, 30.9f}, 10, 20, 20},
        {{90, 0, 150, 10}, 10, 10, 90},
        {{150, 0, 160, 10}, 0, 0, 0},
        {{10, 10, 10, 20}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const cv::Mat crop = NimCVUtils::image_crop(picture, c.rect);
        EXPECT_EQ(crop.cols, c.width);
        EXPECT_EQ(crop.rows, c.height);
        // An empty crop has no pixel to read, so the content is checked only when there is one.
        if (!crop.empty()) {
            EXPECT_EQ(crop.at<uint8_t>(0, 0), c.first);
            EXPECT_NE(crop.data, picture.data);
        }
    }
}

TEST(MainColourTest, CellFillWins)
{
    FixtureFolder folder;
    const cv::Mat page = rendered(folder, "cells",
                                  "%%MediaBox 0 0 200 100\n"
                                  "%%Font Helv Helvetica\n"
                                  "0.2 0.4 0.8 rg 0 0 100 100 re f\n"
                                  "0 g BT /Helv 10 Tf 110 50 Td (Text in white) Tj ET\n");
    ASSERT_FALSE(page.empty());
    // The crop stays 10 pixels inside the filled half. The fill 0.2, 0.4, 0.8 times 255 gives the
    // expected 51, 102 and 204.
    const Color fill = NimCVUtils::get_main_color(NimCVUtils::image_crop(page, Rect{10, 10, 90, 90}));
    EXPECT_NEAR(int(fill.r), 51, 4);
    EXPECT_NEAR(int(fill.g), 102, 4);
    EXPECT_NEAR(int(fill.b), 204, 4);
    // Alpha is 0 in each result, even for a real colour, so it cannot be used to tell a found
    // colour from the empty picture's answer.
    EXPECT_EQ(fill.a, 0u);
    const Color paper = NimCVUtils::get_main_color(NimCVUtils::image_crop(page, Rect{105, 30, 195, 70}));
    for (uint32_t channel : {paper.r, paper.g, paper.b})
        EXPECT_GE(channel, 253u);  // the paper's cluster, a shade below white from the text's edges
    EXPECT_EQ(paper.a, 0u);
    // The same cell gives the same answer every time.
    EXPECT_EQ(NimCVUtils::get_main_color(NimCVUtils::image_crop(page, Rect{105, 30, 195, 70})), paper);

    EXPECT_EQ(NimCVUtils::get_main_color(cv::Mat()), (Color{0, 0, 0, 0}));
    // The matrix holds blue, green, red, so Scalar(30, 20, 10) comes back as red 10, green 20,
    // blue 30. A grey picture repeats its one value in all three channels.
    EXPECT_EQ(NimCVUtils::get_main_color(cv::Mat(1, 1, CV_8UC3, cv::Scalar(30, 20, 10))), (Color{10, 20, 30, 0}));
    EXPECT_EQ(NimCVUtils::get_main_color(cv::Mat(5, 5, CV_8UC1, cv::Scalar(7))), (Color{7, 7, 7, 0}));
}

TEST(BackgroundTest, TextStrokesArePaintedOver)
{
    FixtureFolder folder;
    const cv::Mat page = rendered(folder, "text",
                                  "%%MediaBox 0 0 300 100\n"
                                  "%%Font Helv Helvetica\n"
                                  "0.9 0.9 0.6 rg 0 0 300 100 re f\n"
                                  "0 g BT /Helv 20 Tf 20 40 Td (Stroke me out) Tj ET\n");
    ASSERT_FALSE(page.empty());
    const Rect text{15, 35, 200, 65};
    // Returns the smallest grey value within the box. Text strokes pull it close to 0, while the
    // plain background has a grey of about 221.
    const auto darkest = [](const cv::Mat& picture, const Rect& r) {
        cv::Mat grey;
        cv::cvtColor(NimCVUtils::image_crop(picture, r), grey, cv::COLOR_BGR2GRAY);
        double lo, hi;
        cv::minMaxLoc(grey, &lo, &hi);
        return lo;
    };
    ASSERT_LT(darkest(page, text), 60);
    // The result has its own pixels when there is something to paint over, which the later check
    // on the page confirms.
    const cv::Mat cleaned = NimCVUtils::extract_background(page, {text});
    EXPECT_GT(darkest(cleaned, text), 150);
    EXPECT_LT(darkest(page, text), 60);  // the input is untouched

    // With no text boxes the returned matrix shares the input's pixels, so a caller that draws on
    // it also changes the page.
    const cv::Mat same = NimCVUtils::extract_background(page, {});
    EXPECT_EQ(same.data, page.data);
}

TEST(ImageFilesTest, EveryFormatReadsBack)
{
    FixtureFolder folder;
    // A matrix is built as rows by columns, so this is 80 wide and 60 high, matching the " 80 60"
    // looked for below. The fourth channel is a half-transparent alpha.
    cv::Mat picture(60, 80, CV_8UC4, cv::Scalar(200, 100, 50, 128));
    struct Case {
        const char* extension;
        const char* format;
    } cases[] = {
        {".jpg", "JPEG"}, {".jpeg", "JPEG"}, {".jp2", "JP2"},  {".png", "PNG"}, {".bmp", "BMP"},
        {".tiff", "TIFF"}, {".tga", "TGA"},  {".gif", "GIF"}, {".webp", "WEBP"},
    };
    for (const auto& c : cases) {
        const auto path = folder.file(std::string("page") + c.extension);
        ASSERT_TRUE(NimCVUtils::save_image_by_mat(picture, path.string())) << c.extension;
        const auto identified = runTool({"identify", "-format", "%m %w %h", path.string()});
        EXPECT_EQ(identified.exitCode, 0) << identified.output;
        // identify may warn before its answer; BMP files read as "BMP3".
        const std::string answer = identified.output.substr(identified.output.rfind(c.format));
        EXPECT_NE(identified.output.find(" 80 60"), std::string::npos) << c.extension << ": " << identified.output;
        EXPECT_EQ(answer.rfind(c.format, 0), 0u) << c.extension << ": " << identified.output;
    }
    // Looks for an 'a' in the channel names that identify prints, such as "srgba" against "srgb".
    // This suits colour pictures only, since "gray" contains the letter too.
    const auto channels = [&](const char* name) {
        return runTool({"identify", "-format", "%[channels]", folder.file(name).string()}).output;
    };
    EXPECT_NE(channels("page.png").find('a'), std::string::npos);  // alpha kept
    EXPECT_EQ(channels("page.tga").find('a'), std::string::npos);  // 24-bit

    // The extension is matched by case, so ".TGA" is refused although ".tga" works. An unknown
    // extension and an empty picture also return false.
    EXPECT_FALSE(NimCVUtils::save_image_by_mat(picture, folder.file("page.TGA").string()));
    EXPECT_FALSE(NimCVUtils::save_image_by_mat(picture, folder.file("page.xyz").string()));
    EXPECT_FALSE(NimCVUtils::save_image_by_mat(cv::Mat(), folder.file("empty.gif").string()));
    const cv::Mat grey(10, 10, CV_8UC1, cv::Scalar(90));
    EXPECT_TRUE(NimCVUtils::save_image_by_mat(grey, folder.file("grey.tga").string()));
    EXPECT_TRUE(NimCVUtils::save_image_by_mat(grey, folder.file("grey.gif").string()));
    const auto grey_gif = runTool({"identify", "-format", "%m %w %h %[type]", folder.file("grey.gif").string()});
    EXPECT_EQ(grey_gif.output, "GIF 10 10 Grayscale");
}

TEST(ImageFilesTest, RecordsAndLoading)
{
    FixtureFolder folder;
    const cv::Mat picture(10, 20, CV_8UC3, cv::Scalar(1, 2, 3));
    ImageSpan span;
    NimCVUtils::mat_to_image_span(picture, span);
    EXPECT_EQ(span.width, 20);
    EXPECT_EQ(span.height, 10);
    EXPECT_EQ(span.channels, 3);
    // 20 * 10 pixels with 3 channels make 600 bytes. The channels stay interleaved in the matrix's
    // order, so byte 2 is the third channel of the first pixel.
    ASSERT_EQ(span.pixels.size(), 600u);
    EXPECT_EQ(span.pixels[2], 3);

    // Filling the span from a matrix does not set its rect, and saving is refused until the caller
    // supplies one.
    EXPECT_FALSE(NimCVUtils::save_image_by_span(span, folder.file("norect.png").string()));
    span.rect = Rect{0, 0, 20, 10};
    EXPECT_TRUE(NimCVUtils::save_image_by_span(span, folder.file("span.png").string()));
    const cv::Mat loaded = NimCVUtils::load_image(folder.file("span.png").string());
    ASSERT_EQ(loaded.cols, 20);
    EXPECT_EQ(loaded.at<cv::Vec3b>(0, 0), cv::Vec3b(1, 2, 3));

    // Each bad span starts as a copy of the valid one with a single field changed, so a refusal
    // can only come from that field.
    ImageSpan bad = span;
    bad.rect = Rect{0, -2, 20, 10};
    EXPECT_FALSE(NimCVUtils::save_image_by_span(bad, folder.file("bad.png").string()));
    bad = span;
    bad.pixels.resize(100);  // fewer bytes than its size says
    EXPECT_FALSE(NimCVUtils::save_image_by_span(bad, folder.file("short.png").string()));
    bad = span;
    bad.channels = 2;
    EXPECT_FALSE(NimCVUtils::save_image_by_span(bad, folder.file("two.png").string()));

    ImageObject object(kFigure, Rect{0, 0, 20, 10}, 1, 0);
    NimCVUtils::mat_to_image_object(picture, object);
    EXPECT_TRUE(NimCVUtils::save_image_by_object(object, folder.file("object.bmp").string()));

    // A missing file and an unreadable one both yield an empty matrix, so callers have to test for
    // that before use.
    EXPECT_TRUE(NimCVUtils::load_image(folder.file("missing.png").string()).empty());
    folder.writeFile("broken.png", "not a picture");
    EXPECT_TRUE(NimCVUtils::load_image(folder.file("broken.png").string()).empty());
}

TEST(DebugDrawingTest, DrawsAndWritesWithoutAWindow)
{
    FixtureFolder folder;
    // The folder is shared by all drawing calls in the process. It is emptied again right after
    // show_result, so the later show_page call runs with no folder set.
    NimCVUtils::set_debug_draw_folder(folder.path().string());
    cv::Mat picture(100, 100, CV_8UC3, cv::Scalar(255, 255, 255));
    std::vector<Object> objects{Object(kParagraph, Rect{10, 20, 60, 50}, 0.95f, -1)};
    TextLine lonely;
    lonely.rect = Rect{5, 80, 90, 95};
    NimCVUtils::show_result(picture, objects, {lonely});
    NimCVUtils::set_debug_draw_folder({});
    // Row 35, column 10 lies on the left edge of the box, which runs from x 10 and from y 20 to
    // 50. The matrix is addressed row first.
    EXPECT_EQ(picture.at<cv::Vec3b>(35, 10), cv::Vec3b(0, 255, 0));  // the box is on the picture itself
    const cv::Mat shown = cv::imread(folder.file("show_page-1.png").string());
    ASSERT_EQ(shown.cols, 300);  // picture, lines and spans side by side
    // The second panel starts at column 100, so column 105 is x 5, the left edge of the line box.
    // Column 205 is the same spot on the third panel, still white because the line has no spans.
    EXPECT_EQ(shown.at<cv::Vec3b>(90, 105), cv::Vec3b(0, 255, 0));   // line box on the second
    EXPECT_EQ(shown.at<cv::Vec3b>(90, 205), cv::Vec3b(255, 255, 255));  // no span on the third

    Page page;
    page.width = 100;
    page.height = 100;
    NimCVUtils::show_page(picture, page);
    std::vector<Section> none;
    cv::Mat unchanged(10, 10, CV_8UC3, cv::Scalar(1, 2, 3));
    NimCVUtils::show_sections(none, unchanged);
    EXPECT_EQ(unchanged.at<cv::Vec3b>(5, 5), cv::Vec3b(1, 2, 3));
}

}  // namespace
