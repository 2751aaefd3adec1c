// The rules over spans that need no page: orientation, word-break mode, box shifts, list shapes,
// text-line clean-up and the text predicates, and the character utilities.

#include "InputFixtures.h"
#include "page/PageFixtures.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/pdf_utils.h"

#include "core/page/VTQPDFBitmap.h"

#include <gtest/gtest.h>

#include <cmath>

using nimbra::base::Char;
using nimbra::base::PDFManager;
using nimbra::base::Rect;
using nimbra::base::TextLine;
using nimbra::base::TextSpan;
using nimbra::utils::NIMAlgorithm;
using nimbra::utils::PDFUtils;

namespace orlo::test {
namespace {

// Cuts the rectangle into equal character boxes side by side: {0, 0, 10, 10} with two characters
// gives 0 to 5 and 5 to 10. Origins sit at the bottom left, as y grows downwards here. The max
// keeps the division from being by zero when no characters are asked for.
TextSpan spanAt(Rect r, int chars = 2)
{
    TextSpan s;
    s.rect = r;
    float w = (r.x1 - r.x0) / (float)std::max(chars, 1);
    for (int i = 0; i < chars; ++i) {
        Char c;
        c.unicode = 'a';
        c.box = {r.x0 + w * (float)i, r.y0, r.x0 + w * (float)(i + 1), r.y1};
        c.origin = {c.box.x0, c.box.y1};
        s.chars.push_back(c);
    }
    return s;
}

TEST(SpanRulesTest, OrientationFollowsTheMajorityOfSpans)
{
    // A page without text: the text page finds no line direction.
    FixtureFolder folder;
    auto pdf = makeRawPdf(folder, "blank.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"});
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    std::vector<TextSpan> spans;
    // The tests below use fixed places in this list: 0 to 3 are wide, 4 to 8 tall, and 9 is the
    // square.
    for (int i = 0; i < 4; ++i)
        spans.push_back(spanAt({0, 10.f * i, 100, 10.f * i + 10}));  // wide
    for (int i = 0; i < 5; ++i)
        spans.push_back(spanAt({200.f + 20 * i, 0, 210.f + 20 * i, 100}));  // tall
    spans.push_back(spanAt({400, 400, 410, 410}));                          // square
    // Five tall spans outnumber four wide ones, so the page answer is 2, vertical. The call also
    // writes an orientation into each span checked below, and the square one ends up vertical.
    EXPECT_EQ(PDFManager::cal_orietation(spans, {}), 2);
    EXPECT_EQ(spans[9].orientation, nimbra::base::kVertical);
    EXPECT_EQ(spans[0].orientation, nimbra::base::kHorizontal);
    // Takes the square out first, so that the new wide span makes an exact tie.
    spans.pop_back();
    spans.push_back(spanAt({0, 300, 100, 310}));  // five and five: horizontal
    EXPECT_EQ(PDFManager::cal_orietation(spans, {}), 1);
    std::vector<TextSpan> none;
    EXPECT_EQ(PDFManager::cal_orietation(none, {}), 1);
    PDFManager::close_page(PDFManager::get_page());
    PDFManager::close_document();
    EXPECT_EQ(PDFManager::cal_orietation(spans, {}), 1);  // no text page
}

TEST(SpanRulesTest, WordBreakModeNeedsFiftyOneWideGaps)
{
    // Places pairs + 1 spans of width 10 in a row, which leaves exactly `pairs` gaps between them.
    // With a gap of 50.5 the spans start at 0, 60.5, 121 and so on, values a float holds exactly,
    // so the cases at the limit do not hang on rounding.
    auto line = [](int pairs, float gap, float angle) {
        std::vector<TextSpan> spans;
        float x = 0;
        for (int i = 0; i <= pairs; ++i) {
            TextSpan s = spanAt({x, 0, x + 10, 10});
            s.angle = angle;
            spans.push_back(s);
            x += 10 + gap;
        }
        return spans;
    };
    // The first case switches the mode on and each of the others changes what it needs: 50 gaps
    // are one too few, a gap of exactly 50 is not wide enough, and a slant of 0.01 already rules
    // the spans out. A single span has no gap at all.
    struct Case {
        int pairs;
        float gap;
        float angle;
        bool on;
    } cases[] = {{51, 50.5f, 0, true}, {50, 50.5f, 0, false}, {51, 50, 0, false}, {51, 50.5f, 0.01f, false}, {0, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pairs);
        EXPECT_EQ(PDFManager::process_page_word_break(line(c.pairs, c.gap, c.angle)), c.on);
        // The manager remembers the result of the last call. The first case leaves the mode on and
        // the second must turn it off again, so a page cannot inherit the mode of the one before.
        EXPECT_EQ(PDFManager::get_page_word_break(), c.on);
    }
}

TEST(SpanRulesTest, BoxShiftAndRectangleMapping)
{
    FixtureFolder folder;
    // The crop box starts at 30 and 40 and ends 792 - 750 = 42 below the top. The lower and upper
    // margins differ on purpose of the check: a shift by the wrong one would be two points off.
    auto pdf = makeRawPdf(folder, "crop.pdf",
                          {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /CropBox [30 40 580 750] >>"});
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    std::vector<TextSpan> spans = {spanAt({100, 100, 200, 120}, 1)};
    // Returns the moved rectangle, 100 - 30 = 70 and 100 + 40 = 140, and leaves the span alone. If
    // it moved the span as well, the call below would shift it a second time and x1 would be 140,
    // not 170.
    Rect real = PDFManager::get_real_rect(spans[0]);
    EXPECT_FLOAT_EQ(real.x0, 70);
    EXPECT_FLOAT_EQ(real.y0, 140);
    PDFManager::apply_cropbox_to_textspans(spans);
    EXPECT_FLOAT_EQ(spans[0].rect.x1, 170);
    EXPECT_FLOAT_EQ(spans[0].rect.y1, 160);
    EXPECT_FLOAT_EQ(spans[0].chars[0].box.y0, 140);
    EXPECT_FLOAT_EQ(spans[0].chars[0].origin.y, 120);  // origins stay
    PDFManager::close_page(PDFManager::get_page());
    PDFManager::close_document();

    const float identity[6] = {1, 0, 0, 1, 0, 0};
    // Needs no page: the height comes in as the first argument. The flip swaps the two edges, so
    // the new top is 792 - 40 = 752 and the new bottom 792 - 20 = 772, and y0 stays the smaller
    // one.
    Rect r = nimbra::base::GetRect(792, identity, {10, 20, 30, 40});
    EXPECT_FLOAT_EQ(r.x0, 10);
    EXPECT_FLOAT_EQ(r.y0, 752);
    EXPECT_FLOAT_EQ(r.x1, 30);
    EXPECT_FLOAT_EQ(r.y1, 772);
}

TEST(SpanRulesTest, ListShapesFromOutlinePoints)
{
    // Puts the corners a quarter turn apart on a circle of radius 10, with k = 4 back at the first
    // one to close the outline. An angle of 0 puts them on the axes, (10, 0), (0, 10) and so on,
    // which makes a diamond.
    auto turned = [](float angle) {
        nimbra::base::GlyphPath p;
        for (int k = 0; k <= 4; ++k)
            p.push_back({10 * std::cos(angle + (float)M_PI / 2 * (float)k), 10 * std::sin(angle + (float)M_PI / 2 * (float)k)});
        return p;
    };
    nimbra::base::GlyphPath square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    // The sides differ by 0.002 in 4, which is already too much for a square.
    nimbra::base::GlyphPath uneven = {{0, 0}, {4.002f, 0}, {4.002f, 4}, {0, 4}, {0, 0}};
    // The disc and the last case are outlines whose points all share one default place, so the
    // number of points must decide: 25 give a disc, 7 give nothing. An empty outline has no list
    // shape but still yields a symbol, the space.
    struct Case {
        const char* name;
        nimbra::base::GlyphPath path;
        int shape;
        uint32_t symbol;  // 0: not a symbol
    } cases[] = {{"square", square, 1, 0x25A0},
                 {"diamond", turned(0), 2, 0x2666},
                 {"uneven sides", uneven, 0, 0},
                 {"disc", nimbra::base::GlyphPath(25), 3, 0x25CF},
                 {"blank", {}, 0, 0x20},
                 {"other", nimbra::base::GlyphPath(7), 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nimbra::base::get_list_shape(c.path), c.shape);
        // A value that none of the symbols has: it must still be there when the function returns
        // false, since callers may keep what they had.
        uint32_t out = 7;
        EXPECT_EQ(nimbra::base::cal_symbol_from_glyph_path(c.path, out), c.symbol != 0);
        EXPECT_EQ(out, c.symbol ? c.symbol : 7u);
    }
}

TEST(SpanRulesTest, TextPredicates)
{
    // The weight may stand at the start, in the middle or at the end of the name, in capitals or
    // not, and may be shortened to BD.
    for (const char* bold : {"Arial-BoldMT", "Foo-Heavy", "SemiboldX", "XYZBD", "Roboto-Black"})
        EXPECT_TRUE(NIMAlgorithm::isBoldFont(bold)) << bold;
    EXPECT_FALSE(NIMAlgorithm::isBoldFont("Helvetica-Oblique"));
    // A number here is a run of digits with at most one point, and the point needs digits on both
    // sides. Spaces are accepted behind it but not in front, and signs and thousands commas are
    // refused.
    struct Number {
        const char* text;
        bool number;
    } numbers[] = {{"007", true}, {"3.14", true}, {"12  ", true}, {"", false},  {"-1", false}, {".5", false},
                   {"5.", false}, {"1..2", false}, {"1.2.3", false}, {" 1", false}, {"1,000", false}};
    for (const Number& n : numbers)
        EXPECT_EQ(NIMAlgorithm::string_is_number(n.text), n.number) << n.text;

    // The lines differ in their left edge alone, the one thing the hanging-indent cases vary.
    auto lines = [](std::initializer_list<float> lefts) {
        std::vector<TextLine> out;
        for (float x : lefts) {
            TextLine l;
            l.rect = {x, 0, x + 100, 10};
            out.push_back(l);
        }
        return out;
    };
    // The first line starts at 10 and the rest hang 20 further in; 29 beside 30 is close enough.
    // In the cases below, 4 lies left of the first line and 20 is too far from 30. Two lines are
    // enough, one is not.
    EXPECT_TRUE(NIMAlgorithm::have_hanging_space(lines({10, 30, 30, 29})));
    EXPECT_FALSE(NIMAlgorithm::have_hanging_space(lines({20, 40, 4})));
    EXPECT_FALSE(NIMAlgorithm::have_hanging_space(lines({10, 30, 20})));
    EXPECT_TRUE(NIMAlgorithm::have_hanging_space(lines({10, 30})));
    EXPECT_FALSE(NIMAlgorithm::have_hanging_space(lines({10})));

    TextSpan s;
    // The boxes leave gaps of 12 - 10 = 2 and 21 - 20 = 1, whose mean is the expected 1.5.
    for (Rect box : {Rect {0, 0, 10, 5}, Rect {12, 0, 20, 5}, Rect {21, 0, 30, 5}}) {
        Char c;
        c.box = box;
        s.chars.push_back(c);
    }
    NIMAlgorithm::set_span_char_spacing(s);
    EXPECT_FLOAT_EQ(s.style.char_spacing, 1.5f);
}

TEST(SpanRulesTest, CleanUpOfTextLines)
{
    FixtureFolder folder;
    // A page must be loaded before the clean-up is called, because it drops lines that lie outside
    // the page rectangle.
    ASSERT_EQ(PDFManager::load_document(folder.makePdf("page.pdf").string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    auto charAt = [](uint32_t u, float x, float top = 0, float bottom = 10) {
        Char c;
        c.unicode = u;
        c.code = u;
        c.box = {x, top, x + 5, bottom};
        c.origin = {x, bottom};
        return c;
    };
    // The two A's share one place, as when a letter is printed twice to look bold.
    TextSpan twice;
    twice.chars = {charAt('A', 10), charAt('A', 10), charAt('B', 15)};
    TextLine line;
    line.spans = {twice};
    line.rect = {10, 0, 20, 10};
    std::vector<TextLine> lines = {line};
    // With the second argument false the doubled letter goes, with true it stays. The spans come
    // in without text, so the strings checked also show that the clean-up fills it from the
    // characters.
    NIMAlgorithm::clean_up_textline(lines, false, true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].spans[0].text, "AB");
    // Starts again from the untouched copy, since the call changes the lines it is given.
    lines = {line};
    NIMAlgorithm::clean_up_textline(lines, true, true);
    EXPECT_EQ(lines[0].spans[0].text, "AAB");

    // A raised small span after a larger one becomes superscript at the larger size; a raised
    // lone apostrophe does not.
    TextSpan base, raised, quote;
    // The x reaches from 10 down to 30, while the small characters end at 14, well above its foot.
    base.chars = {charAt('x', 10, 10, 30)};
    base.style.font_size = 12;
    raised.chars = {charAt('2', 16, 8, 14)};
    raised.style.font_size = 7;
    // Sets the 2 apart in style from the apostrophe, which has the same size and height, as the
    // checks below count on three separate spans.
    raised.style.bold = true;
    quote.chars = {charAt(0x2019, 22, 8, 14)};
    quote.style.font_size = 7;
    TextLine sup;
    sup.spans = {base, raised, quote};
    sup.rect = {10, 8, 27, 30};
    lines = {sup};
    NIMAlgorithm::clean_up_textline(lines, false, false);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].spans.size(), 3u);
    EXPECT_TRUE(lines[0].spans[1].style.superscript);
    EXPECT_FLOAT_EQ(lines[0].spans[1].style.font_size, 12);
    EXPECT_FALSE(lines[0].spans[2].style.superscript);

    // Without a page the page rectangle is empty: every line lies outside it.
    lines = {line};
    PDFManager::close_page(PDFManager::get_page());
    PDFManager::close_document();
    NIMAlgorithm::clean_up_textline(lines, false, true);
    EXPECT_TRUE(lines.empty());
}

TEST(SpanRulesTest, SpansOfEqualStyleMergeOnlyWhenNeighbours)
{
    FixtureFolder folder;
    ASSERT_EQ(PDFManager::load_document(folder.makePdf("page.pdf").string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    TextLine line;
    float x = 10;
    // Spans of width 20 start at 10, 35, 60 and 85. The bold third one stands between the second
    // and the fourth, so the fourth has no neighbour of its own style to join.
    for (bool bold : {false, false, true, false}) {
        TextSpan s = spanAt({x, 10, x + 20, 20}, 2);
        s.style.bold = bold;
        line.spans.push_back(s);
        x += 25;
    }
    line.rect = {10, 10, x, 20};
    std::vector<TextLine> lines = {line};
    NIMAlgorithm::clean_up_textline(lines, true, true);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].spans.size(), 3u);  // A and B joined; C and D apart
    EXPECT_EQ(lines[0].spans[0].chars.size(), 4u);
    // The gap of 5 between the joined spans adds no space to the text.
    EXPECT_EQ(lines[0].spans[0].text, "aaaa");

    // A line one unit past the page's right edge goes; one on the edge stays.
    TextLine edge = line, past = line;
    edge.spans = {spanAt({500, 10, 612, 20}, 2)};
    past.spans = {spanAt({500, 10, 613, 20}, 2)};
    lines = {edge, past};
    NIMAlgorithm::clean_up_textline(lines, true, true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].rect.x1, 612);
    PDFManager::close_page(PDFManager::get_page());
    PDFManager::close_document();

    auto lineOf = [](std::initializer_list<uint32_t> units) {
        TextLine l;
        TextSpan s;
        for (uint32_t u : units) {
            Char c;
            c.unicode = u;
            s.chars.push_back(c);
        }
        l.spans = {s};
        return l;
    };
    // A line that ends in a letter, or in a stop after a letter, needs a space before the next
    // line is joined to it. A stop after a digit, a Chinese character and a vertical line do not.
    EXPECT_TRUE(NIMAlgorithm::is_line_need_last_space(lineOf({'w', 'o', 'r', 'd'})));
    EXPECT_TRUE(NIMAlgorithm::is_line_need_last_space(lineOf({'e', 'n', 'd', '.'})));
    EXPECT_FALSE(NIMAlgorithm::is_line_need_last_space(lineOf({'1', '.'})));
    EXPECT_FALSE(NIMAlgorithm::is_line_need_last_space(lineOf({0x4E2D})));
    TextLine vertical = lineOf({'w'});
    vertical.horizontal = false;
    EXPECT_FALSE(NIMAlgorithm::is_line_need_last_space(vertical));
}

TEST(SpanRulesTest, CharacterUtilities)
{
    EXPECT_EQ(nimbra::utils::hexstr2long("ff"), 255);
    EXPECT_EQ(nimbra::utils::hexstr2long("00FF00"), 0xFF00);
    // Letters beyond f are not refused but counted on from a = 10, so g is 16. Signs such as # and
    // - are skipped and leave the value as it was: 1 and 2 make 0x12.
    EXPECT_EQ(nimbra::utils::hexstr2long("g"), 16);
    EXPECT_EQ(nimbra::utils::hexstr2long("#1-2"), 0x12);
    EXPECT_EQ(nimbra::utils::hexstr2long("123456789abcdef"), 0x123456789abcdefLL);
    // Far more digits than 64 bits hold: the sum wraps without undefined behaviour.
    (void)nimbra::utils::hexstr2long(std::string(200, 'f').c_str());

    // The code follows the character except for 0xFFFF, which gets the code 0xFFFFFFFF.
    auto charsOf = [](std::initializer_list<uint32_t> units) {
        std::vector<Char> out;
        for (uint32_t u : units) {
            Char c;
            c.unicode = u;
            c.code = u == 0xFFFF ? 0xFFFFFFFFu : u;
            out.push_back(c);
        }
        return out;
    };
    std::vector<Char> chars = charsOf({0xFFFF, '\n', ' ', 'a', ' ', '\r'});
    // Even with both flags off, one of the six characters is dropped. With both on, two more go
    // from the same list.
    PDFUtils::cleanup_span_chars(chars, false, false);
    EXPECT_EQ(chars.size(), 5u);
    PDFUtils::cleanup_span_chars(chars, true, true);
    EXPECT_EQ(chars.size(), 3u);  // the line feed at the front stays
    // The wide space 0x3000 counts as a space too, and a list of nothing but spaces must empty
    // without the trimming running past its end.
    chars = charsOf({' ', 0x3000, ' '});
    PDFUtils::cleanup_span_chars(chars, true, true);
    EXPECT_TRUE(chars.empty());

    TextSpan span;
    // A zero character ends the text, so the B behind it is lost.
    span.chars = charsOf({'A', 0, 'B'});
    PDFUtils::set_span_text(span);
    EXPECT_EQ(span.text, "A");

    FixtureFolder folder;
    VTQBitmap oneBit;
    std::vector<uint8_t> pixels(16, 0);
    // The bitmap points into the vector, which must outlive it, and is not destroyed below because
    // it was not made by Create. At one bit a pixel, 8 by 8 pixels need 8 bytes, so 16 are enough.
    oneBit = {8, 8, 1, VTQPDFBitmap_1bpp, pixels.data()};
    EXPECT_FALSE(PDFUtils::save_image_to_png(&oneBit, folder.file("one.png").c_str()));
    EXPECT_FALSE(PDFUtils::save_image_to_png(nullptr, folder.file("none.png").c_str()));
    FPDF_BITMAP grey = VTQPDFBitmap_Create(4, 4, VTQPDFBitmap_8bpp);
    EXPECT_TRUE(PDFUtils::save_image_to_png(grey, folder.file("grey.png").c_str()));
    // A folder that does not exist is reported as a failure and not created.
    EXPECT_FALSE(PDFUtils::save_image_to_png(grey, (folder.path() / "missing" / "x.png").c_str()));
    VTQPDFBitmap_Destroy(grey);
}

}  // namespace
}  // namespace orlo::test
