// Running headers and footers settled against the page objects, and the page objects' reading
// order.

#include <gtest/gtest.h>

#include "conversion/reconstruction/pdf_engine.h"
#include "conversion/reconstruction/pdf_postprocessor.h"

namespace {

using namespace nimbra::base;
using namespace nimbra::reconstruction;

PageObject text_object(ObjectType type, const Rect& rect)
{
    PageObject object(type, rect, 0.9f, 3);
    TextObject* text = paragraph_of(object);
    TextLine line;
    line.rect = rect;
    TextSpan span;
    span.rect = rect;
    span.text = "x";
    Char c;
    c.unicode = 'x';
    c.box = rect;
    span.chars.push_back(c);
    line.spans.push_back(span);
    text->lines.push_back(line);
    text->position = rect;
    return object;
}

Page page_1000()
{
    Page page;
    page.width = 600;
    page.height = 1000;
    page.margins[0] = page.margins[1] = page.margins[2] = page.margins[3] = 50;
    return page;
}

const PDFEngine kEngine{nimbra::utils::ConvertSettings{}};

TEST(HeaderFooter, NothingToDo)
{
    Page page = page_1000();
    std::vector<PageObject> objects;
    objects.push_back(text_object(kParagraph, {50, 20, 500, 40}));
    kEngine.process_page_headerfooter(&objects, page);
    EXPECT_EQ(objects.size(), 1u);
    EXPECT_TRUE(page.headers.empty());
}

TEST(HeaderFooter, BandLimitsAndMovedObjects)
{
    Page page = page_1000();
    page.headers.push_back(text_object(kParagraph, {100, 270, 300, 300}));   // bottom at 0.3: stays
    page.headers.push_back(text_object(kTitle, {100, 290, 300, 320}));       // past 0.3: back to the page
    page.headers.emplace_back(kParagraph, Rect{100, 40, 200, 60}, 1, 0);     // empty paragraph: dropped
    page.headers.emplace_back(kFigure, Rect{400, 30, 500, 60}, 1, 0);        // a picture: stays
    page.footers.push_back(text_object(kPageNumber, {280, 700, 320, 720}));  // top at 0.7: stays

    std::vector<PageObject> objects;
    objects.push_back(text_object(kParagraph, {50, 400, 550, 600}));
    objects.emplace_back(kStandardTable, Rect{50, 100, 550, 150}, 1, 0);       // centre in the header band
    objects.push_back(text_object(kFigureCaption, {50, 160, 550, 200}));       // becomes a header paragraph
    objects.push_back(text_object(kParagraph, {50, 900, 550, 940}));           // below the footer line

    kEngine.process_page_headerfooter(&objects, page);

    ASSERT_EQ(page.headers.size(), 3u);
    EXPECT_EQ(page.headers[0].type, kFigure);  // reading order: the picture stands highest
    bool caption_moved = false;
    for (const auto& h : page.headers) caption_moved |= h.type == kParagraph && h.position.y0 == 160;
    EXPECT_TRUE(caption_moved);
    ASSERT_EQ(page.footers.size(), 2u);

    // Left on the page: the body paragraph, then the title that left the headers, as a paragraph
    // holding its text; the table is gone.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_FLOAT_EQ(objects[0].position.y0, 400);
    EXPECT_EQ(objects[1].type, kParagraph);
    EXPECT_EQ(objects[1].index, -1);
    ASSERT_NE(objects[1].get_text(), nullptr);
    EXPECT_EQ(objects[1].get_text()->lines.size(), 1u);

    // Headers are measured from the top margin.
    const TextObject* header = nullptr;
    for (const auto& h : page.headers)
        if (h.position.y0 == 270) header = h.get_text();
    ASSERT_NE(header, nullptr);
    EXPECT_NE(header->alignment, kAlignNone);
}

TEST(HeaderFooter, ReadingOrder)
{
    std::vector<PageObject> objects;
    objects.emplace_back(kFigure, Rect{300, 100, 400, 120}, 1, 0);
    objects.emplace_back(kFigure, Rect{100, 102, 200, 118}, 1, 1);
    objects.emplace_back(kFigure, Rect{100, 10, 200, 30}, 1, 2);
    Engine::sort_pageobject(objects, true);
    EXPECT_EQ(objects[0].index, 2);
    EXPECT_EQ(objects[1].index, 1);
    EXPECT_EQ(objects[2].index, 0);
}

// A paragraph of the given lines, one span each, at the rectangles given.
PageObject lines_object(const std::vector<std::pair<std::string, Rect>>& lines)
{
    PageObject object(kParagraph, lines.front().second, 0.9f, -1);
    TextObject* text = paragraph_of(object);
    for (const auto& [words, rect] : lines) {
        TextLine line;
        line.rect = rect;
        TextSpan span;
        span.rect = rect;
        span.text = words;
        Char c;
        c.box = rect;
        span.chars.push_back(c);  // the place the span takes, as the page's characters give it
        line.spans.push_back(span);
        text->lines.push_back(line);
    }
    text->position = box_union(text->lines, [](const TextLine& l) -> const Rect& { return l.rect; });
    object.position = text->position;
    return object;
}

// A bullet drawn as an object of its own, lower than the top of the line it starts, joins the
// start of that line instead of following the whole paragraph.
TEST(HeaderFooter, ItemBulletsJoinTheLineTheyStart)
{
    const std::vector<std::pair<std::string, Rect>> item = {{"first line of the item", {120, 100, 500, 112}},
                                                            {"second line", {120, 114, 400, 126}}};
    const struct Case {
        const char* name;
        std::string marker;
        Rect at;
        size_t objects;  // after the pass
    } cases[] = {
        {"bullet beside the first line", "\xE2\x80\xA2", {105, 103, 110, 109}, 1},
        {"a glyph without a character", "\xC2\x88", {105, 103, 110, 109}, 1},
        {"dash of a second level", "\xE2\x80\x93", {108, 104, 114, 108}, 1},
        {"bullet of an item set close below", "\xE2\x80\xA2", {105, 117, 110, 123}, 1},
        {"bullet below the paragraph", "\xE2\x80\xA2", {105, 131, 110, 137}, 2},
        {"bullet far to the left", "\xE2\x80\xA2", {40, 103, 45, 109}, 2},
        {"a letter is a word, not a marker", "a", {105, 103, 110, 109}, 2},
        {"two signs", "**", {100, 103, 110, 109}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PageObject> objects;
        objects.push_back(lines_object(item));
        objects.push_back(lines_object({{c.marker, c.at}}));
        Engine::join_item_markers(objects);
        ASSERT_EQ(objects.size(), c.objects);
        const TextObject* text = objects.front().get_text();
        ASSERT_EQ(text->lines.size(), 2u);
        const bool second = c.at.y0 > 112;
        const std::string first = text->lines[0].get_text(), next = text->lines[1].get_text();
        if (c.objects == 1) {
            EXPECT_EQ(second ? next : first, c.marker + (second ? "second line" : "first line of the item"));
            EXPECT_EQ(objects.front().position.x0, c.at.x0);
        } else {
            EXPECT_EQ(first + "|" + next, "first line of the item|second line");
        }
    }
}

}  // namespace
