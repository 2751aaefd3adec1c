// The page postprocessor on pages built here.

#include <gtest/gtest.h>

#include "conversion/reconstruction/pdf_postprocessor.h"

namespace {

using namespace nimbra::base;
using nimbra::reconstruction::paragraph_of;
using nimbra::reconstruction::PDFPostprocessor;

// Makes a 2 x 2 picture with one byte per channel and pixel, 12 bytes for three channels. With
// zero channels it still gets 4 bytes, so that case differs from a picture without pixel data.
ImageSpan picture(const Rect& rect, int32_t channels = 3)
{
    ImageSpan span;
    span.rect = rect;
    span.width = 2;
    span.height = 2;
    span.channels = channels;
    span.pixels.assign(static_cast<size_t>(4 * std::max(channels, 1)), 128);
    return span;
}

// `type` must be one for which paragraph_of() gives a text object, since the result is used
// unchecked. The spacings of 1 and 20 are starting values that a test can compare with what the
// postprocessor leaves.
PageObject paragraph_object(ObjectType type, const Rect& rect)
{
    PageObject object(type, rect, 1, 0);
    TextObject* text = paragraph_of(object);
    TextLine line;
    line.rect = rect;
    TextSpan span;
    span.rect = rect;
    span.style.font_size = 12;
    line.spans.push_back(span);
    text->lines.push_back(line);
    text->position = rect;
    text->space_before = 1;
    text->line_spacing = 20;
    return object;
}

TEST(Postprocessor, WordPageSizeLimit)
{
    struct Case {
        float width, height;
        ConvertType type;
        float expected_width, expected_height;
    };
    // The first page is too wide for Word and shrinks by 1583.9146 / 2000, about 0.792, in both
    // directions, so its height goes from 1000 to 791.9573. The second is exactly at the limit and
    // keeps its size. The third shows that a side of 2000 is left alone for PowerPoint output.
    const Case cases[] = {
        {2000, 1000, kConvertWord, 1583.9146f, 791.9573f},
        {1583.9146f, 800, kConvertWord, 1583.9146f, 800},
        {1000, 2000, kConvertPpt, 1000, 2000},
    };
    for (const auto& c : cases) {
        Page page;
        page.width = c.width;
        page.height = c.height;
        page.images.push_back(picture({100, 400, 200, 500}));
        PDFPostprocessor::page_postprocess(&page, c.type);
        EXPECT_FLOAT_EQ(page.width, c.expected_width);
        EXPECT_FLOAT_EQ(page.height, c.expected_height);
        // Pictures must shrink with the page: in the first case the right edge moves from 200 to
        // about 158.4.
        EXPECT_FLOAT_EQ(page.images[0].rect.x1, 200 * c.expected_width / c.width);
    }
}

TEST(Postprocessor, BackgroundPicture)
{
    struct Case {
        ConvertType type;
        int32_t channels;
        bool with_pixels;
        bool moved;
    };
    // Only the first case moves the background into the page's pictures. Each of the others
    // changes one condition: no channels, no pixel data, or HTML output.
    const Case cases[] = {
        {kConvertWord, 3, true, true}, {kConvertWord, 0, true, false}, {kConvertWord, 3, false, false},
        {kConvertHtml, 3, true, false}};
    for (const auto& c : cases) {
        Page page;
        page.width = 600;
        page.height = 800;
        page.background = picture({0, 0, 600, 800}, c.channels);
        page.background.placement = 2;
        if (!c.with_pixels) page.background.pixels.clear();
        PDFPostprocessor::page_postprocess(&page, c.type);
        // Fatal on a wrong count, because images[0] is read below.
        ASSERT_EQ(page.images.size(), c.moved ? 1u : 0u);
        if (c.moved) {
            // The placement of 2 set above must be reset to 0, and the background must give up its
            // pixels so that the picture is not held twice.
            EXPECT_EQ(page.images[0].placement, 0);
            EXPECT_TRUE(page.background.pixels.empty());
        }
    }
}

// Runs the spacing step over a text box with mixed content. The paragraph only 2 points high has
// its spacing of 20 brought down to 11, while the title 30 points high keeps 20. The figure and
// the title without lines check that objects with no lines to measure are passed over.
TEST(Postprocessor, TextBoxSpacingWithTitlesAndPictures)
{
    Page page;
    page.width = 600;
    page.height = 800;
    FatObject box;
    box.objects.push_back(paragraph_object(kParagraph, {100, 100, 300, 102}));  // 2 points high
    box.objects.push_back(paragraph_object(kTitle, {100, 200, 300, 230}));
    box.objects.emplace_back(kFigure, Rect{100, 300, 200, 400}, 1, 0);
    box.objects.emplace_back(kTitle, Rect{100, 500, 200, 520}, 1, 0);  // a title whose list has no lines
    page.fat_objects.push_back(std::move(box));
    PDFPostprocessor::page_postprocess(&page, kConvertWord);
    EXPECT_FLOAT_EQ(paragraph_of(page.fat_objects[0].objects[0])->line_spacing, 11);
    EXPECT_FLOAT_EQ(paragraph_of(page.fat_objects[0].objects[1])->line_spacing, 20);
    EXPECT_EQ(paragraph_of(page.fat_objects[0].objects[2]), nullptr);
}

// A picture is judged by its vertical centre. The header ends at 60 and the footer starts at 760:
// centre 30 goes to the header, centre 780 to the footer, while 60 and 320 stay on the page.
TEST(Postprocessor, PicturesInHeaderAndFooterBands)
{
    for (ConvertType type : {kConvertWord, kConvertPpt}) {
        Page page;
        page.width = 600;
        page.height = 800;
        page.headers.push_back(paragraph_object(kParagraph, {100, 20, 500, 60}));
        page.footers.push_back(paragraph_object(kPageNumber, {280, 760, 320, 780}));
        page.images = {picture({50, 10, 90, 50}), picture({50, 40, 90, 80}), picture({50, 300, 90, 340}),
                       picture({50, 770, 90, 790})};
        PDFPostprocessor::page_postprocess(&page, type);
        ASSERT_EQ(page.headers.size(), 2u);
        // The moved picture becomes a figure object appended after the existing header paragraph,
        // hence index 1.
        EXPECT_EQ(page.headers[1].type, kFigure);
        EXPECT_FLOAT_EQ(page.headers[1].position.y0, 10);
        ASSERT_EQ(page.footers.size(), 2u);
        EXPECT_FLOAT_EQ(page.footers[1].position.y0, 770);
        // The picture centred exactly on the header line and the one in the body stay.
        ASSERT_EQ(page.images.size(), 2u);
        EXPECT_FLOAT_EQ(page.images[0].rect.y0, 40);
    }
    // The same picture that moved above stays when the page has neither header nor footer, since
    // there is no band to join.
    Page plain;
    plain.width = 600;
    plain.height = 800;
    plain.images = {picture({50, 10, 90, 50})};
    PDFPostprocessor::page_postprocess(&plain, kConvertWord);
    EXPECT_EQ(plain.images.size(), 1u);
}

}  // namespace
