// The picture passes: fat objects around images, figures cut from a scanned page, formulas as
// pictures, images that objects cross, and Word's figures in lines of text and their placement.

#include <gtest/gtest.h>

#include "LayoutFixtures.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_layout.h"

namespace {

using namespace nimbra::base;
using namespace layout_fixtures;
using nimbra::reconstruction::PDFLayout;

// The types in order, so that one comparison checks both which members a group has and how they
// are sorted.
std::vector<ObjectType> kinds(const std::vector<PageObject>& objects)
{
    std::vector<ObjectType> out;
    for (const PageObject& o : objects)
        out.push_back(o.type);
    return out;
}

// A 300 x 300 picture covers 90000 of the page's 480000 square points, under 19 %, well below the
// 60 % limit the tests pass in.
const Rect kImage{100, 100, 400, 400};

// Each case puts one image on a page with typed objects and loose lines, and checks what joins the
// image's group and that no character is lost or doubled on the way.
TEST(FatObjectTest, AnImageGathersWhatLiesOnIt)
{
    struct Case {
        const char* name;
        Rect image;
        std::vector<Row> rows;
        // Lines that belong to no object yet; one that lies on the image enters the group as a
        // paragraph.
        std::vector<std::pair<std::string, Rect>> lines;
        std::vector<ObjectType> members;  // empty: no group, the image stays a page image
        size_t objects_left;
    };
    // An object may stick out by 2 points on both sides but not by 3. An image of 480 x 600 is
    // exactly 60 % of the page and still gathers; one point more in height stops it. Short labels
    // count even outside the edge: 3 points above and 4 to the right are taken, 5 above is not.
    // Three lines, or a line of 340 points by a picture 100 wide, are body text and stay.
    const std::vector<Case> cases = {
        {"nothing on it", kImage, {{kParagraph, {100, 500, 400, 520}, "below"}}, {}, {}, 1},
        {"one word", kImage, {}, {{"word", {150, 150, 200, 160}}}, {kParagraph, kFigure}, 0},
        {"sticks out 2", kImage, {{kParagraph, {98, 150, 402, 170}, "on"}}, {}, {kParagraph, kFigure}, 0},
        {"sticks out 3", kImage, {{kParagraph, {97, 150, 403, 170}, "off"}}, {}, {}, 1},
        {"a table on it", kImage, {{kStandardTable, {150, 150, 300, 300}}}, {}, {}, 1},
        {"exactly 60 %", {0, 0, 480, 600}, {{kParagraph, {10, 10, 100, 20}, "on"}}, {}, {kParagraph, kFigure}, 0},
        {"over 60 %", {0, 0, 480, 601}, {{kParagraph, {10, 10, 100, 20}, "on"}}, {}, {}, 1},
        {"label just above", kImage, {{kParagraph, {150, 91, 220, 97}, "axis"}}, {}, {kParagraph, kFigure}, 0},
        {"label just past the right edge", kImage, {{kParagraph, {404, 150, 470, 158}, "(x,y)"}}, {},
         {kParagraph, kFigure}, 0},
        {"two-line label across the edge", kImage, {{kParagraph, {60, 300, 130, 322}, "outer\ninner"}}, {},
         {kParagraph, kFigure}, 0},
        {"loose line just below", kImage, {}, {{"width", {200, 402, 240, 410}}}, {kParagraph, kFigure}, 0},
        {"text farther off", kImage, {{kParagraph, {150, 80, 220, 95}, "caption"}}, {}, {}, 1},
        {"three lines at the edge", kImage, {{kParagraph, {150, 401, 300, 440}, "a\nb\nc"}}, {}, {}, 1},
        {"a line wider than the picture", {100, 100, 200, 200}, {{kParagraph, {60, 201, 400, 211}, "wide"}}, {}, {}, 1},
        {"order of members", kImage, {{kCode, {150, 300, 300, 320}, "code"}}, {{"line", {150, 150, 200, 160}}},
         {kParagraph, kCode, kFigure}, 0},
    };
    for (const Case& c : cases) {
        Page page = blank_page();
        page.images.push_back(image(c.image));
        std::vector<PageObject> objects = page_objects(c.rows);
        std::vector<TextLine> lines;
        for (const auto& [text, r] : c.lines)
            lines.push_back(line(text, r));
        // Characters are counted over objects, page and loose lines together, because the pass
        // moves text between these three places.
        auto before = characters(objects, page);
        for (const auto& [code, n] : characters(lines))
            before[code] += n;
        // The flag is false for grouping around images, not the whole page, and 0.6 is the largest
        // share of the page that an image may cover and still gather objects.
        PDFLayout::process_fat_object(&page, &objects, lines, false, 0.6f);
        EXPECT_EQ(objects.size(), c.objects_left) << c.name;
        auto after = characters(objects, page);
        for (const auto& [code, n] : characters(lines))
            after[code] += n;
        EXPECT_EQ(after, before) << c.name;
        // Without a group the image must still be among the page's images, and the checks on
        // members below would have no fat object to read.
        if (c.members.empty()) {
            EXPECT_TRUE(page.fat_objects.empty()) << c.name;
            EXPECT_EQ(page.images.size(), 1u) << c.name;
            continue;
        }
        ASSERT_EQ(page.fat_objects.size(), 1u) << c.name;
        const FatObject& fat = page.fat_objects[0];
        EXPECT_TRUE(fat.single_column);
        EXPECT_EQ(kinds(fat.objects), c.members) << c.name;
        // The picture is the last member and must bring its pixel data with it, not just its box.
        EXPECT_EQ(fat.objects.back().get_image()->pixels.size(), 4u);
        EXPECT_TRUE(page.images.empty()) << c.name;
        EXPECT_TRUE(lines.empty()) << c.name;
        // A page object and the text it holds both carry an index, and the two must agree after
        // the move.
        if (fat.objects.front().index == 1) {
            EXPECT_EQ(fat.objects.front().get_text()->index, 1);
        }
    }
}

// Besides objects and lines, a group can take headers and smaller images; an image that merely
// overlaps stays on the page.
TEST(FatObjectTest, HeadersSmallerImagesAndOverlappingImages)
{
    Page page = blank_page();
    page.images.push_back(image(kImage));
    page.images.push_back(image({150, 150, 200, 200}));  // within: a member
    page.images.push_back(image({350, 350, 450, 450}));  // overlapping only: both placements 0
    // Both start from 1 so that the reset to 0 can be seen.
    page.images[0].placement = page.images[2].placement = 1;
    // The header sticks out 50 points on the left, but its centre (150, 120) is on the image, and
    // that is enough for it to be taken.
    page.headers.push_back(page_object({kParagraph, {50, 110, 250, 130}, "half out"}));  // centre on it
    page.footers.push_back(page_object({kParagraph, {0, 10, 150, 30}, "away"}));
    std::vector<PageObject> objects;
    std::vector<TextLine> lines;
    PDFLayout::process_fat_object(&page, &objects, lines, false, 0.6f);
    ASSERT_EQ(page.fat_objects.size(), 1u);
    EXPECT_EQ(kinds(page.fat_objects[0].objects), (std::vector<ObjectType>{kParagraph, kFigure, kFigure}));
    // The smaller image comes before the large one, which closes the group.
    EXPECT_TRUE(same_rect(page.fat_objects[0].objects[1].position, {150, 150, 200, 200}));
    EXPECT_EQ(page.fat_objects[0].objects[2].get_image()->placement, 0);
    EXPECT_TRUE(page.headers.empty());
    EXPECT_EQ(page.footers.size(), 1u);
    ASSERT_EQ(page.images.size(), 1u);
    EXPECT_EQ(page.images[0].placement, 0);
    // The group's box is the union of its members: the left edge 50 comes from the header, the
    // other three from the image.
    EXPECT_TRUE(same_rect(page.fat_objects[0].rect, {50, 100, 400, 400}));
}

// With the flag set, one group is made whatever the page holds, even an empty one with a zero box
// for a blank page.
TEST(FatObjectTest, TheWholePageIsOneGroup)
{
    Page page = blank_page();
    std::vector<PageObject> objects;
    std::vector<TextLine> lines;
    PDFLayout::process_fat_object(&page, &objects, lines, true, 0.6f);
    ASSERT_EQ(page.fat_objects.size(), 1u);
    EXPECT_TRUE(page.fat_objects[0].objects.empty());
    EXPECT_TRUE(page.fat_objects[0].rect.is_zero());

    Page full = blank_page();
    full.images.push_back(image(kImage));
    objects = page_objects({{kParagraph, {60, 500, 300, 520}, "text"}});
    lines = {line("loose", {60, 600, 200, 610})};
    PDFLayout::process_fat_object(&full, &objects, lines, true, 0.6f);
    EXPECT_TRUE(objects.empty());
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(full.fat_objects.size(), 1u);
    // The loose line comes first although it lies lower, at y 600 against 500: lines go before
    // objects, without regard to position.
    EXPECT_EQ(text_of(full.fat_objects[0].objects[0]), "loose");
    EXPECT_EQ(text_of(full.fat_objects[0].objects[1]), "text");
    // In this mode the image is not moved into the group but stays in the page's list.
    EXPECT_EQ(full.images.size(), 1u);
}

// Needs the blank page to be PDFManager's current page, since the figure is cut from that page's
// picture.
TEST(OcrImageTest, FiguresAreCutFromThePagePictureFromTheirClampedBox)
{
    Page page = blank_page();
    // Both boxes start at -3, but the clamp to the page applies to the figure alone; the paragraph
    // keeps its box.
    std::vector<Object> layout{Object(kFigure, {-3, 50, 97, 150}, 1, 0), Object(kParagraph, {-3, 200, 97, 250}, 1, 1)};
    PDFLayout::process_ocr_image(layout, &page);
    EXPECT_FLOAT_EQ(layout[0].position.x0, 0);
    EXPECT_FLOAT_EQ(layout[1].position.x0, -3);
    ASSERT_EQ(page.images.size(), 1u);
    const ImageSpan& cut = page.images[0];
    EXPECT_TRUE(same_rect(cut.rect, {0, 50, 97, 150}));
    // Layout boxes are in points and the page picture in pixels, so the cut's 97 x 100 points are
    // scaled by this ratio. The tolerance of 1.5 leaves room for rounding at both edges.
    const float ratio = PDFManager::get_image_ratio();
    EXPECT_NEAR(cut.width, 97 * ratio, 1.5);
    EXPECT_NEAR(cut.height, 100 * ratio, 1.5);
    // The rows are packed without padding, so the size is exactly width x height x channels.
    EXPECT_EQ(cut.pixels.size(), size_t(cut.width) * size_t(cut.height) * size_t(cut.channels));
    EXPECT_EQ(cut.pixels.front(), 255);  // the blank page is white
}

TEST(FormulaImageTest, FormulasBecomePicturesAndLeaveTheTextAroundThem)
{
    struct Case {
        const char* name;
        Rect formula;
        size_t pictures;
        std::string text_left;
    };
    // A glyph leaves the text when its centre is in the formula's box, edges included. The centres
    // are 65, 75, 85, 95, 105 and 115, so a box from 75 to 95 takes b, c and d. A box starting at
    // -0.5, outside the page, gives no picture, yet a and b still go.
    const std::vector<Case> cases = {
        // The paragraph's glyphs are 10 wide from 60: "abcdef" at 60, 70, ..., 110.
        {"over three glyph centres", {75, 95, 95, 115}, 1, "aef"},
        {"touching only", {120, 95, 130, 115}, 1, "abcdef"},
        {"empty crop", {-0.5f, 95, 75, 115}, 0, "cdef"},
    };
    for (const Case& c : cases) {
        Page page = blank_page();
        std::vector<PageObject> objects = page_objects({{kFormula, c.formula, "x"}, {kParagraph, {60, 100, 120, 112.5f}, "abcdef"}});
        PDFLayout::process_formula_for_image(&objects, &page);
        // The formula is no longer an object in any case, even when no picture could be made of
        // it.
        ASSERT_EQ(objects.size(), 1u) << c.name;
        std::string left;
        // Reads all spans of the line, so the check holds however the remaining glyphs are divided
        // among them.
        for (const TextSpan& s : objects[0].get_text()->lines[0].spans)
            for (const Char& ch : s.chars)
                left += char(ch.unicode);
        EXPECT_EQ(left, c.text_left) << c.name;
        EXPECT_EQ(page.images.size(), c.pictures) << c.name;
    }
}

// An image that an object crosses cannot simply lie behind the text, so it leaves the page's
// images and becomes a figure among the objects.
TEST(BackgroundImageTest, ImagesCrossedByObjectsBecomeFigures)
{
    struct Case {
        const char* name;
        Rect object;
        bool figure;
    };
    // Crossing takes more than 10 points both on the image and outside it. From 92 to 408 sticks
    // out by 8 at either side and does not count; from 50 to 300 is 50 outside and 200 on it; from
    // 50 to 110 has just 10 on it.
    const std::vector<Case> cases = {
        {"lies on it within 10", {92, 150, 408, 200}, false},
        {"crosses it by more than 10", {50, 150, 300, 200}, true},
        {"overlaps by exactly 10", {50, 150, 110, 200}, false},
        {"beside it", {450, 150, 550, 200}, false},
    };
    for (const Case& c : cases) {
        Page page = blank_page();
        page.images.push_back(image(kImage));
        // An image with an empty box is dropped in every case, which is why 0 or 1 images are left
        // of the two.
        page.images.push_back(image(Rect{}));
        std::vector<PageObject> objects = page_objects({{kParagraph, c.object, "t"}});
        PDFLayout::process_background_image(&page, &objects);
        EXPECT_EQ(objects.size(), c.figure ? 2u : 1u) << c.name;
        EXPECT_EQ(page.images.size(), c.figure ? 0u : 1u) << c.name;
        if (c.figure) {
            EXPECT_TRUE(same_rect(objects[1].position, kImage));
        }
    }
    // The empty image goes even when there are no objects to compare it with.
    Page page = blank_page();
    page.images.push_back(image(Rect{}));
    std::vector<PageObject> none;
    PDFLayout::process_background_image(&page, &none);
    EXPECT_TRUE(page.images.empty());
}

// Word's figures: a paragraph "Hello world" on one line (spans 60-150 and 170-250, y 100-112)
// in a box reaching to 300.
PageObject hello()
{
    PageObject p(kParagraph, {60, 100, 300, 112}, 1, -1);
    p.get_text()->lines.push_back(line_of({span("Hello", {60, 100, 150, 112}), span("world", {170, 100, 250, 112})}));
    // The text keeps a box of its own beside the object's. It ends at 300 while the words end at
    // 250, so a box recomputed from the lines can be told from one left alone.
    p.get_text()->position = p.position;
    return p;
}

// Counts the spans that stand for a picture: a source index of 0 or more and no text. The object
// must hold text, as the result of held_text is used without a check.
size_t placeholders(const PageObject& o)
{
    size_t n = 0;
    for (const TextLine& l : nimbra::reconstruction::layout::held_text(o)->lines)
        for (const TextSpan& s : l.spans)
            n += s.source_index >= 0 && s.text.empty() ? 1 : 0;
    return n;
}

TEST(WordFigureTest, SmallPicturesGoIntoTheLinesTheySitIn)
{
    struct Case {
        const char* name;
        Rect figure;
        // The picture has left the objects and is now among the text's images; `placeholder` tells
        // whether a line also got a span for it.
        bool moved;
        bool placeholder;
    };
    // The words leave a gap from 150 to 170, where a picture from 155 to 165 fits. One from 140
    // covers the end of "Hello" and stays a figure, as does one only 4.9 high. In the last case
    // the bottom edge is at 104, 8 points above the line's 112.
    const std::vector<Case> cases = {
        {"between the words", {155, 101, 165, 111}, true, true},
        {"at the end of the line", {252, 101, 262, 111}, true, true},
        {"over a word", {140, 101, 160, 111}, false, false},
        {"4.9 high", {155, 103, 165, 107.9f}, false, false},
        // The text takes the picture but no line does: it is kept without a placeholder.
        {"bottom too far from the line's", {155, 90, 165, 104}, true, false},
    };
    for (const Case& c : cases) {
        Page page = blank_page();
        std::vector<PageObject> objects;
        objects.push_back(hello());
        objects.push_back(page_object({kFigure, c.figure}));
        PDFLayout::process_word_figures(objects, &page);
        ASSERT_EQ(objects.size(), c.moved ? 1u : 2u) << c.name;
        EXPECT_EQ(placeholders(objects[0]), c.placeholder ? 1u : 0u) << c.name;
        const TextObject& text = *objects[0].get_text();
        EXPECT_EQ(text.images.size(), c.moved ? 1u : 0u) << c.name;
        if (c.moved) {
            EXPECT_EQ(text.images[0].placement, 2);
            EXPECT_EQ(text.images[0].pixels.size(), 4u);
            // A placeholder makes the box shrink to the line's content: 250 for the picture
            // between the words, 262 for the one after them. Without it the box stays at 300.
            EXPECT_FLOAT_EQ(objects[0].position.x1, c.placeholder ? std::max(250.f, c.figure.x1) : 300.f) << c.name;
        }
    }
}

// The picture fills the gap between two paragraphs on the same line, so both parts and the picture
// become one text; the paragraph 18 points below stays apart.
TEST(WordFigureTest, ALineCutByAPictureBecomesOneTextWithThePictureInIt)
{
    Page page = blank_page();
    std::vector<PageObject> objects = page_objects({{kParagraph, {60, 100, 150, 112}, "left"},
                                                    {kFigure, {155, 101, 165, 111}},
                                                    {kParagraph, {170, 100, 250, 112}, "right"},
                                                    {kParagraph, {60, 130, 250, 142}, "next line"}});
    const auto before = characters(objects, page);
    PDFLayout::process_word_figures(objects, &page);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(placeholders(objects[0]), 1u);
    // The merge must keep every character of both parts, and the placeholder must not count as a
    // new one.
    EXPECT_EQ(characters(objects, page), before);
    EXPECT_EQ(text_of(objects[1]), "next line");
}

// A picture that would go into an object holding no text stays a picture.
TEST(WordFigureTest, NoTextToHoldThePictureKeepsIt)
{
    Page page = blank_page();
    // The picture's box is the one that goes between the words of hello(), so it stays here
    // because there is no text to take it, not because of its position.
    std::vector<PageObject> objects = page_objects({{kUnknown, {60, 100, 250, 112}}, {kFigure, {155, 101, 165, 111}}});
    PDFLayout::process_word_figures(objects, &page);
    ASSERT_EQ(objects.size(), 2u);
    // The pixels must still be there: an attempt to move the picture must not empty it when
    // nothing takes it.
    EXPECT_EQ(objects[1].get_image()->pixels.size(), 4u);
}

// Pictures that do not go into a line keep their object and get a placement from their width and
// from what is beside or over them.
TEST(WordFigureTest, FiguresOnTheirOwnLineArePlacedByWidth)
{
    struct Case {
        const char* name;
        float width;
        bool header_over_it;
        bool text_beside;
        int placement;
    };
    // In a text area 480 wide, a figure of 150 gets 3 and one of 80 gets 1. A header over it
    // changes the narrow one to 0 but not the wide one; text beside it gives 0 even to the wide
    // one.
    const std::vector<Case> cases = {
        {"wide", 150, false, false, 3},
        {"narrow", 80, false, false, 1},
        {"wide under a header", 150, true, false, 3},
        {"narrow under a header", 80, true, false, 0},
        {"text beside it", 150, false, true, 0},
        {"under 10 high", 0, false, false, 0},
    };
    for (const Case& c : cases) {
        Page page = blank_page();
        std::vector<Row> rows = {{kParagraph, {60, 100, 540, 112}, "above"}, {kParagraph, {60, 300, 540, 312}, "below"}};
        // A width of 0 selects the low figure instead: 200 wide but 9 high.
        const Rect figure = c.width ? Rect{100, 150, 100 + c.width, 250} : Rect{100, 150, 300, 159};
        // The figure is always the third row, whatever is added after it, so it can be read as
        // objects[2] below.
        rows.push_back({kFigure, figure});
        if (c.header_over_it)
            rows.push_back({kHeader, {90, 140, 300, 160}});
        // This text starts 150 points right of the figure, but its y range of 190 to 210 is within
        // the figure's 150 to 250.
        if (c.text_beside)
            rows.push_back({kParagraph, {400, 190, 540, 210}, "beside"});
        std::vector<PageObject> objects = page_objects(rows);
        PDFLayout::process_word_figures(objects, &page);
        EXPECT_EQ(objects[2].get_image()->placement, c.placement) << c.name;
    }
}

TEST(WordFigureTest, MoveImageSpanAddsAPlaceholderOnlyWhereTheImageSitsOnALine)
{
    TextObject text(kParagraph, {60, 100, 250, 112}, 1, -1);
    text.lines.push_back(line("abc", {60, 100, 250, 112}));
    // Far below the line, the image is still stored with the text, but no line gets a span and the
    // returned box does not grow to include it.
    ImageSpan far = image({300, 200, 310, 210});
    Rect r = PDFLayout::move_image_span_to_text_object(text, std::move(far));
    EXPECT_TRUE(same_rect(r, {60, 100, 250, 112}));
    EXPECT_EQ(text.images.size(), 1u);
    EXPECT_EQ(text.lines[0].spans.size(), 1u);

    // This image lies within the line's height, just past its end at 250, so it gets a span and
    // widens the box to 270.
    r = PDFLayout::move_image_span_to_text_object(text, image({260, 101, 270, 111}));
    EXPECT_TRUE(same_rect(r, {60, 100, 270, 112}));
    ASSERT_EQ(text.lines[0].spans.size(), 2u);
    // The source index is the image's place in the text's images: 1, because the far image already
    // took 0.
    EXPECT_EQ(text.lines[0].spans[1].source_index, 1);
    EXPECT_EQ(text.lines[0].spans[1].chars.size(), 1u);
}

}  // namespace
