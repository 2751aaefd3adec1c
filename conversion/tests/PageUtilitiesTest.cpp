/*
 * Checks the page helpers of NIMAlgorithm with small tables and hand-built records: page ranges,
 * margins, page comparison, image moves, file names, OCR fonts and image enlargement. Most calls
 * depend on their arguments alone, and several change those arguments in place. The font test
 * differs: it works through a path stored in Converter, so each step starts from what the previous
 * one left unless the path is set again.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "support/FixtureFolder.h"
#include "conversion/converter.h"
#include "conversion/utils/nim_algorithm.h"

using namespace nimbra::base;
using nimbra::utils::NIMAlgorithm;

namespace {

// Page numbers count from 1 and indexes from 0. Pages outside the document are dropped, so "0,1"
// gives {0} and a huge upper bound is cut to the count, while a malformed part such as "x" or an
// empty one in the middle empties the whole result. Order and repeats are kept: "3,1,3" gives {2,
// 0, 2}. Trailing characters after a number are ignored, and so is a second dash with what
// follows.
TEST(PageRangesTest, Table)
{
    struct Case {
        const char* text;
        int count;
        std::vector<int> expected;
    } cases[] = {
        {"", 3, {0, 1, 2}},
        {"", 0, {}},
        {"1,3,5-8", 10, {0, 2, 4, 5, 6, 7}},
        {"1,3,5-8", 6, {0, 2, 4, 5}},
        {"4-2", 10, {}},
        {"0,1", 10, {0}},
        {"1,", 10, {0}},
        {"1,,2", 10, {}},
        {"1-3,x", 10, {}},
        {"-3", 10, {}},
        {"5-", 10, {}},
        {" 7 ", 10, {6}},
        {"3x", 10, {2}},
        {"2-3-9", 10, {1, 2}},
        {"3,1,3", 10, {2, 0, 2}},
        {"1-2147483647", 3, {0, 1, 2}},
        {"2147483648", 3, {}},
        {"-5-2", 3, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NIMAlgorithm::parse_page_ranges(c.text, c.count), c.expected) << '"' << c.text << '"';
}

Page page_with(Rect content, bool sections = true)
{
    Page page;
    page.width = 612;
    page.height = 792;
    page.content_rect = content;
    if (sections)
        page.sections.emplace_back();
    return page;
}

// Margins run left, top, right, bottom. A gap wider than the default is cut to it: 612 - 540 = 72
// becomes 63.6, which moves the right edge to 548.4. Gaps of 3 and 2 become 0, while 30 and 12 are
// kept. A page without sections gets the default margins and keeps its content rectangle.
TEST(PageMarginTest, FromContent)
{
    struct Case {
        Rect content;
        bool sections;
        float margins[4];
        Rect after;
    } cases[] = {
        {{72, 72, 540, 720}, true, {63.6f, 50.8f, 63.6f, 50.8f}, {63.6f, 50.8f, 548.4f, 741.2f}},
        {{3, 30, 610, 780}, true, {0, 30, 0, 12}, {0, 30, 612, 780}},
        {{3, 30, 610, 780}, false, {63.6f, 50.8f, 63.6f, 50.8f}, {3, 30, 610, 780}},
    };
    for (const auto& c : cases) {
        Page page = page_with(c.content, c.sections);
        NIMAlgorithm::process_page_margin(page);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(page.margins[i], c.margins[i]) << i;
        EXPECT_FLOAT_EQ(page.content_rect.x0, c.after.x0);
        EXPECT_FLOAT_EQ(page.content_rect.y0, c.after.y0);
        EXPECT_FLOAT_EQ(page.content_rect.x1, c.after.x1);
        EXPECT_FLOAT_EQ(page.content_rect.y1, c.after.y1);
    }
}

TEST(PageAttributeTest, SameAndScale)
{
    Page a = page_with({}), b = page_with({});
    // A width difference of 0.8 still counts as the same page size, but a margin difference of 1.5
    // does not.
    b.width = 612.8f;
    EXPECT_TRUE(NIMAlgorithm::is_same_page_attribute(a, b));
    b.headers.emplace_back(kHeader, Rect{}, 1, 0);
    EXPECT_FALSE(NIMAlgorithm::is_same_page_attribute(a, b));
    Page c = page_with({});
    c.margins[3] = 1.5f;
    EXPECT_FALSE(NIMAlgorithm::is_same_page_attribute(a, c));

    // The side of 2000 sets the factor: 1417.5 / 2000 = 0.70875.
    EXPECT_FLOAT_EQ(NIMAlgorithm::get_docx_scale(2000, 1000), 0.70875f);
    EXPECT_EQ(NIMAlgorithm::get_docx_scale(1417.5f, 1417.5f), 1);
}

TEST(ImageRecordTest, MovesBetweenSpanAndObject)
{
    ImageSpan span;
    span.rect = Rect{1, 2, 3, 4};
    span.width = 2;
    span.height = 1;
    span.channels = 3;
    span.placement = 2;
    // Six bytes fit the record: 2 wide, 1 high, 3 channels. The buffer is moved, not copied, so
    // the source ends up empty with a zero rectangle, and a second move reports false.
    span.pixels = {1, 2, 3, 4, 5, 6};
    ImageObject object(kFigure, Rect{}, 1, 0);
    ASSERT_TRUE(NIMAlgorithm::image_span_to_object(span, object));
    EXPECT_EQ(object.pixel_format, 1);
    EXPECT_EQ(object.pixels.size(), 6u);
    EXPECT_EQ(object.position.x1, 3);
    EXPECT_TRUE(span.pixels.empty());
    EXPECT_TRUE(span.rect.is_zero());
    EXPECT_FALSE(NIMAlgorithm::image_span_to_object(span, object));  // nothing left to move

    ImageSpan back;
    ASSERT_TRUE(NIMAlgorithm::image_object_to_span(&object, back));
    EXPECT_EQ(back.placement, 2);
    EXPECT_EQ(back.pixels.size(), 6u);
    EXPECT_TRUE(object.position.is_zero());
    EXPECT_FALSE(NIMAlgorithm::image_object_to_span(nullptr, back));

    // Only 1, 3 and 4 channels have a format of their own; other counts share 4.
    for (auto [channels, format] : {std::pair{1, 0}, {2, 4}, {3, 1}, {4, 2}, {5, 4}})
        EXPECT_EQ(pixel_format_for_channels(channels), format);
}

TEST(ImageFileTest, Extensions)
{
    // The extension is compared without regard to case and belongs to the last path component, so
    // "dir.png/file" has none. A bare ".jpg" isn't accepted either.
    for (const char* yes : {"a.jpg", "b.JPG", "c.jpeg", "d.png", "e.bmp", "f.tiff", "g.webp", "dir.x/h.PnG"})
        EXPECT_TRUE(NIMAlgorithm::is_image_file(yes)) << yes;
    for (const char* no : {"a.tif", "b.gif", "noext", ".jpg", "dir.png/file", "a.pdf"})
        EXPECT_FALSE(NIMAlgorithm::is_image_file(no)) << no;
}

TEST(OcrFontTest, FollowsTheFirstLanguage)
{
    using nimbra::common::Converter;
    orlo::test::FixtureFolder folder;
    const std::string base = folder.path().string();
    Converter::set_font_file_path(base);
    NIMAlgorithm::update_font_file_path_by_ocr_language({});
    EXPECT_EQ(Converter::get_font_file_path(), base);

    // Only the first language in the list counts; the second is ignored here.
    NIMAlgorithm::update_font_file_path_by_ocr_language({5, 1});
    EXPECT_EQ(Converter::get_font_file_path(), base + "/NotoSansJP-Regular.ttf");
    // The Japanese font is missing, so its name is taken for a folder.
    NIMAlgorithm::update_font_file_path_by_ocr_language({13});
    EXPECT_EQ(Converter::get_font_file_path(), base + "/NotoSansJP-Regular.ttf/NotoSansThai-Regular.ttf");

    // Once the stored path names an existing file, the new font name replaces the file name
    // instead of being appended.
    folder.writeFile("NotoSansSC-Regular.ttf", "font");
    Converter::set_font_file_path(base + "/NotoSansSC-Regular.ttf");
    NIMAlgorithm::update_font_file_path_by_ocr_language({13});
    EXPECT_EQ(Converter::get_font_file_path(), base + "/NotoSansThai-Regular.ttf");
    Converter::set_font_file_path(base);
    for (auto [code, name] : {std::pair{16, "NotoSansSC"}, {2, "NotoSansTC"}, {9, "NotoSansArabic"}, {3, "NotoSans-"}, {40, "NotoSans-"}}) {
        Converter::set_font_file_path(base);
        NIMAlgorithm::update_font_file_path_by_ocr_language({code});
        EXPECT_NE(Converter::get_font_file_path().find(name), std::string::npos) << code;
    }
    Converter::set_font_file_path(base);
    // Code 0 leaves the stored path alone, as an empty list does.
    NIMAlgorithm::update_font_file_path_by_ocr_language({0});
    EXPECT_EQ(Converter::get_font_file_path(), base);
    // The path outlives this test, so it is cleared for those that run later.
    Converter::set_font_file_path("");
}

TEST(OcrImageTest, SmallImagesDoubled)
{
    const cv::Mat small(30, 40, CV_8UC3, cv::Scalar(10, 20, 30));
    const cv::Mat larger = NIMAlgorithm::enhanceImageForOCR(small);
    EXPECT_EQ(larger.cols, 80);
    EXPECT_EQ(larger.rows, 60);
    // An image 50 wide keeps its size even with only 10 rows. The result still has its own buffer,
    // because a plain cv::Mat copy would share pixels with the input.
    const cv::Mat wide(10, 50, CV_8UC1, cv::Scalar(5));
    const cv::Mat copy = NIMAlgorithm::enhanceImageForOCR(wide);
    EXPECT_EQ(copy.cols, 50);
    EXPECT_NE(copy.data, wide.data);
}

}  // namespace
