// The text passes of the rebuild: pieces of one line joined or split off, loose lines made
// paragraphs, and text tidied on pages with and without OCR.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "LayoutFixtures.h"
#include "conversion/reconstruction/pdf_layout.h"
#include "conversion/utils/nim_algorithm.h"

namespace {

using namespace nimbra::base;
using namespace layout_fixtures;
using nimbra::reconstruction::PDFLayout;
using nimbra::utils::ConvertSettings;

ConvertSettings settings_for(ConvertType type, float gap = 15)
{
    ConvertSettings s;
    s.convert_type = type;
    s.line_join_gap = gap;
    return s;
}

PageObject piece(const std::string& text, const Rect& r, float size, float angle = 0)
{
    PageObject o(kParagraph, r, 1, -1);
    o.get_text()->lines.push_back(line(text, r, size));
    o.get_text()->position = r;
    o.get_text()->rotation = angle;
    return o;
}

TEST(SingleTextlineTest, PiecesOfOneLineJoinWithinTheGap)
{
    struct Case {
        const char* name;
        float apart;
        float size_b, size_i;
        float angle_i;
        ConvertType type;
        std::vector<std::string> texts;  // texts of the objects left, in order
        size_t fat;
    };
    const std::vector<Case> cases = {
        {"14.9 apart", 14.9f, 10, 12, 0, kConvertHtml, {"leftright"}, 0},
        {"15 apart", 15, 10, 12, 0, kConvertHtml, {"left", "right"}, 0},
        {"angles differ", 1, 10, 10, 0.002f, kConvertHtml, {"left", "right"}, 0},
        {"twice the size, Word", 1, 10, 20, 0, kConvertWord, {"left", ""}, 1},
        {"twice the size, not Word", 1, 10, 20, 0, kConvertHtml, {"left", "right"}, 0},
    };
    for (const Case& c : cases) {
        Page page = blank_page();
        std::vector<PageObject> objects;
        objects.push_back(piece("left", {60, 100, 200, 112}, c.size_b));
        objects.push_back(piece("right", {200 + c.apart, 100, 300 + c.apart, 112}, c.size_i, c.angle_i));
        const auto before = characters(objects, page);
        PDFLayout::process_single_textline(objects, settings_for(c.type), &page);
        std::vector<std::string> texts;
        for (const PageObject& o : objects)
            texts.push_back(text_of(o));
        EXPECT_EQ(texts, c.texts) << c.name;
        ASSERT_EQ(page.fat_objects.size(), c.fat) << c.name;
        if (c.fat) {
            EXPECT_FALSE(page.fat_objects[0].single_column);
            EXPECT_EQ(text_of(page.fat_objects[0].objects[0]), "right");
        }
        EXPECT_EQ(characters(objects, page), before) << c.name;
    }
}

TEST(SingleTextlineTest, WordBreakPagesAndMultiLineTextsAreLeftAlone)
{
    Page page = blank_page();
    std::vector<PageObject> objects;
    objects.push_back(piece("a", {60, 100, 100, 112}, 10));
    objects.push_back(piece("b", {101, 100, 140, 112}, 10));
    objects.emplace_back(kParagraph, Rect{}, 1, -1);  // an emptied text: only a run with a gap drops it
    PDFLayout::process_single_textline(objects, settings_for(kConvertHtml, 0), &page);
    EXPECT_EQ(objects.size(), 3u);

    std::vector<PageObject> two;
    two.push_back(page_object({kParagraph, {60, 95, 100, 125}, "one\ntwo"}));
    two.push_back(piece("b", {101, 100, 140, 110}, 10));
    PDFLayout::process_single_textline(two, settings_for(kConvertHtml), &page);
    EXPECT_EQ(two.size(), 2u);
}

TEST(SingleTextlineTest, SplitsInsideAFatObjectLandAfterThePass)
{
    // The rebuild runs the pass on each fat object's members; the split-off piece must become a
    // fat object of its own without disturbing the list being walked.
    Rebuild r;
    r.ocr = true;
    r.settings = settings_for(kConvertWord);
    FatObject fat;
    fat.objects.push_back(piece("small", {60, 100, 200, 112}, 10));
    fat.objects.push_back(piece("BIG", {201, 96, 300, 116}, 24));
    fat.rect = {60, 96, 300, 116};
    r.page.fat_objects.push_back(std::move(fat));
    ASSERT_EQ(r.run(), 0);
    r.expect_invariants("split inside a fat object");
    ASSERT_EQ(r.page.fat_objects.size(), 2u);
    EXPECT_EQ(text_of(r.page.fat_objects[1].objects[0]), "BIG");
}

TEST(MismatchTextLinesTest, LoosePiecesOfOneLineBecomeOneParagraph)
{
    struct Case {
        const char* name;
        std::vector<TextLine> lines;
        float gap;
        bool horizontal;
        std::vector<std::string> paragraphs;
    };
    const std::vector<Case> cases = {
        {"4.9 apart", {line("a", {60, 100, 100, 110}), line("b", {104.9f, 100, 150, 110})}, 5, true, {"ab"}},
        {"overlap 4.9", {line("a", {60, 100, 100, 110}), line("b", {95.1f, 100, 150, 110})}, 5, true, {"ab"}},
        {"5 apart", {line("a", {60, 100, 100, 110}), line("b", {105, 100, 150, 110})}, 5, true, {"a", "b"}},
        {"word breaks", {line("a", {60, 100, 100, 110}), line("b", {101, 100, 150, 110})}, 0, true, {"a", "b"}},
        {"8 and 16", {line("a", {60, 100, 100, 110}, 8), line("b", {101, 100, 150, 110}, 16)}, 5, true, {"a", "b"}},
        {"8 and 15.9", {line("a", {60, 100, 100, 110}, 8), line("b", {101, 100, 150, 110}, 15.9f)}, 5, true, {"ab"}},
        {"next line", {line("a", {60, 100, 100, 110}), line("b", {101, 112, 150, 122})}, 5, true, {"a", "b"}},
        {"sorted first", {line("b", {101, 100, 150, 110}), line("a", {60, 101, 100, 111})}, 5, true, {"ab"}},
        // Turned page: the distance runs from the paragraph's bottom to the piece's top.
        {"vertical", {line("a", {60, 100, 70, 140}), line("b", {60, 143, 70, 180})}, 5, false, {"ab"}},
        {"line without spans", {line("a", {60, 100, 100, 110}), TextLine{}}, 5, true, {"", "a"}},
    };
    for (const Case& c : cases) {
        std::vector<TextLine> lines = c.lines;
        const auto before = characters(lines);
        std::vector<PageObject> objects;
        PDFLayout::process_mismatch_text_lines(&objects, lines, c.gap, c.horizontal);
        EXPECT_TRUE(lines.empty()) << c.name;
        std::vector<std::string> got;
        for (const PageObject& o : objects) {
            got.push_back(o.get_text()->lines.empty() ? "" : o.get_text()->lines.front().get_text());
            EXPECT_EQ(o.get_text()->lines.size(), 1u) << c.name;
            EXPECT_EQ(o.get_text()->index, -1);
        }
        EXPECT_EQ(got, c.paragraphs) << c.name;
        EXPECT_EQ(characters(objects, blank_page()), before) << c.name;
    }
}

// A line whose second character repeats the first at the same place: text printed twice.
TextLine doubled()
{
    TextSpan s = span("aab", {60, 100, 90, 110});
    s.chars[1].box = s.chars[0].box;
    s.chars[1].origin = s.chars[0].origin;
    return line_of({s});
}

size_t chars_in(const TextObject& t)
{
    size_t n = 0;
    for (const TextLine& l : t.lines)
        for (const TextSpan& s : l.spans)
            n += s.chars.size();
    return n;
}

TEST(CleanupPageobjectTest, OcrPagesKeepTheirLinesAsRecognised)
{
    for (bool ocr : {false, true}) {
        std::vector<PageObject> objects;
        objects.emplace_back(kParagraph, Rect{60, 100, 90, 110}, 1, -1);
        objects.back().get_text()->lines.push_back(doubled());
        objects.emplace_back(kOrderedList, Rect{60, 100, 90, 110}, 1, -1);
        objects.back().get_list()->text.lines.push_back(doubled());
        PDFLayout::cleanup_pageobject(objects, ocr);
        EXPECT_EQ(chars_in(*objects[0].get_text()), ocr ? 3u : 2u);
        EXPECT_EQ(chars_in(objects[1].get_list()->text), ocr ? 3u : 2u);
    }
}

}  // namespace

namespace {

// The joining pass visits only the objects sharing a row with the piece it grows; on random
// lines of pieces it must end exactly as the plain walk over every pair does.
void joined_every_pair(std::vector<PageObject>& objects, float gap)
{
    for (size_t b = 0; b < objects.size(); ++b) {
        for (size_t i = 0; i < objects.size(); ++i) {
            TextObject* bt = objects[b].get_text();
            TextObject* it = objects[i].get_text();
            if (i == b || bt->lines.size() != 1 || it->lines.size() != 1)
                continue;
            const Rect& br = objects[b].position;
            const Rect& ir = objects[i].position;
            if (!(ir.x0 - gap < br.x1 && br.x0 < ir.x1 + gap)
                || !nimbra::utils::NIMAlgorithm::is_same_line(br, ir, true))
                continue;
            const float g = bt->lines[0].spans[0].style.font_size, h = it->lines[0].spans[0].style.font_size;
            if (std::min(g, h) > std::fabs(g - h)) {
                bt->merge(*it, true);
                objects[b].position = bt->position;
            }
        }
    }
    std::erase_if(objects, [](const PageObject& o) {
        return !is_valid_rect(o.get_text()->position) && o.get_text()->lines.empty();
    });
}

TEST(SingleTextlineTest, VisitingOnlyRowsEndsAsVisitingEveryPair)
{
    std::mt19937 engine(11);
    std::uniform_real_distribution<float> x(0, 560), width(5, 60), row_jitter(-4, 4), size(6, 14);
    for (int round = 0; round < 20; ++round) {
        std::vector<PageObject> fast, plain;
        for (int k = 0; k < 200; ++k) {
            const float left = x(engine), top = 20 + 12 * float(engine() % 40) + row_jitter(engine);
            const float s = size(engine);
            const Rect r{left, top, left + width(engine), top + s};
            fast.push_back(piece("p" + std::to_string(k), r, s));
            plain.push_back(piece("p" + std::to_string(k), r, s));
        }
        Page page = blank_page();
        PDFLayout::process_single_textline(fast, settings_for(kConvertHtml), &page);
        joined_every_pair(plain, 15);
        ASSERT_EQ(fast.size(), plain.size()) << round;
        EXPECT_LT(fast.size(), 190u) << "pieces were joined";
        for (size_t k = 0; k < fast.size(); ++k)
            EXPECT_EQ(text_of(fast[k]), text_of(plain[k])) << round;
    }
}

// A column of bullets set apart from the lines of their items, as slide classes set them, joins
// each bullet to the line beside it: the round TeX bullet and the triangles of beamer and other
// slide classes. Beamer's triangle once stayed a paragraph of bullets above the items.
TEST(ListMarkersTest, BulletsApartFromTheirItemsJoinThem)
{
    struct Case {
        const char* bullet;
        std::vector<std::string> texts;
    } cases[] = {
        {"\xE2\x80\xA2", {"\xE2\x80\xA2" "beamer: regular slides", "\xE2\x80\xA2" "trans: for transparencies"}},
        {"\xE2\x96\xB6", {"\xE2\x96\xB6" "beamer: regular slides", "\xE2\x96\xB6" "trans: for transparencies"}},
        {"\xE2\x96\xB7", {"\xE2\x96\xB7" "beamer: regular slides", "\xE2\x96\xB7" "trans: for transparencies"}},
        {"\xC2\xA7", {"\xC2\xA7|\xC2\xA7", "beamer: regular slides|trans: for transparencies"}},  // no marker
    };
    for (const Case& c : cases) {
        std::vector<PageObject> objects = page_objects({
            {kParagraph, {60, 100, 66, 124}, std::string(c.bullet) + "\n" + c.bullet},
            {kParagraph, {72, 100, 300, 124}, "beamer: regular slides\ntrans: for transparencies"},
        });
        PDFLayout::attach_list_markers(objects);
        std::vector<std::string> texts;
        for (const PageObject& o : objects)
            texts.push_back(text_of(o));
        EXPECT_EQ(texts, c.texts) << c.bullet;
    }
}

// The page numbers of a table of contents without leaders, right-aligned down its column's edge
// beside the lines of the next column across the gutter, join their entries' lines when some
// number is the one above it again, all of them where any has a line beside it, and stay where
// they are with no column beside them; the
// numbers of a list going up one by one at that place, values in a grid with no words at their
// left and an index's numbers after its dotted entries join the lines beside them. Taken for
// markers, a newsletter's contents numbers went to the next column's lines, and the page's two
// columns ran into each other.
TEST(ListMarkersTest, ContentsPageNumbersJoinTheirEntries)
{
    struct Case {
        const char* what;
        std::vector<std::string> numbers;
        const char* entry;  // the text at the left of each number, if any
        std::vector<std::string> texts;
        size_t beside = 4;  // the lines of a column at the numbers' right, from the top
    } cases[] = {
        {"contents", {"1", "1", "2", "2"}, "entry ",
         {"entry 1", "entry 1", "entry 2", "entry 2", "line 0|line 1|line 2|line 3"}},
        {"contents beside a shorter column", {"1", "1", "2", "2"}, "entry ",
         {"entry 1", "entry 1", "entry 2", "entry 2", "line 0"}, 1},
        {"a list", {"1", "2", "3"}, nullptr, {"1line 0", "2line 1", "3line 2"}},
        {"values in a grid", {"1", "1", "2", "2"}, "x=", {"x=", "x=", "x=", "x=", "1line 0", "1line 1", "2line 2", "2line 3"}},
        {"contents with nothing at their right", {"1", "1"}, "entry ", {"entry ", "1", "entry ", "1"}, 0},
        {"an index's dotted entries", {"1", "1"}, "entry . . . ", {"entry . . . ", "entry . . . ", "1line 0", "1line 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Row> rows;
        std::string lines;
        for (size_t k = 0; k < c.numbers.size(); ++k) {
            const float top = 100 + 14 * float(k);
            if (c.entry)
                rows.push_back({kParagraph, {60, top, 130, top + 11.2f}, c.entry});
            rows.push_back({kParagraph, {284, top, 288, top + 11.2f}, c.numbers[k]});
            if (k < c.beside)
                lines += (k ? "\n" : "") + std::string("line ") + std::to_string(k);
        }
        const size_t beside = std::min(c.beside, c.numbers.size());
        if (beside > 0)
            rows.push_back({kParagraph, {309, 100, 540, 100 + 14 * float(beside)}, lines});
        std::vector<PageObject> objects = page_objects(rows);
        PDFLayout::attach_list_markers(objects);
        std::vector<std::string> texts;
        for (const PageObject& o : objects)
            texts.push_back(text_of(o));
        EXPECT_EQ(texts, c.texts);
        for (const PageObject& o : objects)
            EXPECT_EQ(o.position.x1, o.get_text()->position.x1) << text_of(o);
    }
}

}  // namespace
