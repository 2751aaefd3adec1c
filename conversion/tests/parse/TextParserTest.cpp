// The page-parsing settings record and the paragraph text parser on paragraphs built here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/reconstruction/pdf_text_parser.h"

namespace {

using namespace nimbra::base;
using nimbra::reconstruction::PDFTextParser;
using nimbra::utils::ConvertSettings;

const Rect kRect{100, 0, 500, 1000};

struct SpanAt {
    float x0;
    float x1;
};

// One line per entry, 12 points high and `pitch` apart from `top`; spans of 12-point text.
TextObject paragraph(const std::vector<std::vector<SpanAt>>& lines, float top = 100, float pitch = 14,
                     float metric = -1, ObjectType type = kParagraph)
{
    TextObject t(type, Rect{}, 1, 0);
    float y = top;
    for (const auto& spans : lines) {
        TextLine line;
        for (const auto& s : spans) {
            TextSpan span;
            span.rect = {s.x0, y, s.x1, y + 12};
            span.text = "text";
            span.metric = metric;
            line.spans.push_back(span);
        }
        line.rect = box_union(line.spans, [](const TextSpan& s) -> const Rect& { return s.rect; });
        t.lines.push_back(line);
        y += pitch;
    }
    t.position = box_union(t.lines, [](const TextLine& l) -> const Rect& { return l.rect; });
    return t;
}

TEST(ConvertSettingsTest, FromOptions)
{
    struct Case {
        std::string name;
        ConvertOptions options;
        bool fixed, crop, ocr_spans;
    };
    auto with = [](auto change) {
        ConvertOptions o;
        change(o);
        return o;
    };
    const std::vector<Case> cases = {
        {"defaults", ConvertOptions{}, false, false, false},
        {"layout mode 0", with([](ConvertOptions& o) { o.page_layout_mode = 0; }), true, false, false},
        {"images without background", with([](ConvertOptions& o) { o.contain_page_background_image = false; }), false,
         true, false},
        {"no images", with([](ConvertOptions& o) { o.contain_image = false; o.contain_page_background_image = false; }),
         false, false, false},
        {"ocr option 0", with([](ConvertOptions& o) { o.enable_ocr = true; o.ocr_option = 0; }), false, false, true},
        {"ocr option 2", with([](ConvertOptions& o) { o.enable_ocr = true; o.ocr_option = 2; }), false, false, true},
        {"ocr option 3", with([](ConvertOptions& o) { o.enable_ocr = true; o.ocr_option = 3; }), false, false, false},
    };
    for (const auto& c : cases) {
        const ConvertSettings s(c.options, kConvertExcel);
        EXPECT_EQ(s.fixed_layout, c.fixed) << c.name;
        EXPECT_EQ(s.crop_figure_images, c.crop) << c.name;
        EXPECT_EQ(s.ocr_unmapped_spans, c.ocr_spans) << c.name;
        EXPECT_EQ(s.convert_type, kConvertExcel) << c.name;
        EXPECT_FLOAT_EQ(s.span_join_gap, 5.0f);
        EXPECT_FLOAT_EQ(s.line_join_gap, 15.0f);
    }
    // A word-broken page changes only the copy that checks.
    const ConvertSettings engine_copy;
    ConvertSettings layout_copy = engine_copy;
    layout_copy.apply_word_break();
    EXPECT_FLOAT_EQ(layout_copy.span_join_gap, 0);
    EXPECT_FLOAT_EQ(layout_copy.line_join_gap, 0);
    EXPECT_FLOAT_EQ(engine_copy.span_join_gap, 5.0f);
}

TEST(TextParserTest, SpaceBefore)
{
    const PDFTextParser parser{ConvertSettings{}};
    struct Case {
        float top;
        float y;
        float expected;
    };
    for (const auto& c : {Case{120, 100, 20}, Case{80, 100, 0}}) {
        TextObject t = paragraph({{{100, 300}}}, c.top, 14, 1);
        float y = c.y;
        parser.parse_spacing(kRect, nullptr, y, &t, nullptr, false);
        EXPECT_FLOAT_EQ(t.space_before, c.expected) << c.top;
        EXPECT_FLOAT_EQ(y, c.y);
    }
    float y = 0;
    parser.parse_spacing(kRect, nullptr, y, nullptr, nullptr, false);
}

TEST(TextParserTest, TabStops)
{
    const PDFTextParser parser{ConvertSettings{}};
    // Two lines: the first wide gap of the paragraph is passed over, the second makes a stop.
    TextObject two = paragraph({{{100, 200}, {230, 300}}, {{100, 200}, {230, 300}}});
    parser.parse_tab_stop(kRect, &two);
    EXPECT_EQ(two.tab_stops, (std::set<float>{130}));

    TextObject one = paragraph({{{100, 150}, {200, 250}, {300, 350}}});
    parser.parse_tab_stop(kRect, &one);
    EXPECT_EQ(one.tab_stops, (std::set<float>{100, 200}));
    EXPECT_EQ(one.lines[0].spans[1].tab_index, 0);
    EXPECT_EQ(one.lines[0].spans[2].tab_index, 1);

    // Code: an 11-point gap before 10-point text makes a stop at the floored offset; 10.5 none.
    struct Case {
        float start;
        std::set<float> stops;
        int32_t tab_index;
    };
    for (const auto& c : {Case{161.4f, {61}, 1}, Case{160.5f, {}, 0}}) {
        TextObject code = paragraph({{{100, 150}, {c.start, 200}}}, 100, 14, -1, kCode);
        for (auto& s : code.lines[0].spans) s.style.font_size = 10;
        parser.parse_tab_stop(kRect, &code);
        EXPECT_EQ(code.tab_stops, c.stops) << c.start;
        EXPECT_EQ(code.lines[0].spans[1].tab_index, c.tab_index) << c.start;
    }

    // A term above its indented description: each description line starts at the paragraph's
    // indent, not at a tab (a tab there would land past its stop and push the line along); a
    // gap inside a line is still a tab.
    TextObject term = paragraph({{{100, 200}}, {{160, 480}}, {{160.4f, 470}}, {{160.2f, 250}, {300, 480}}});
    for (auto& line : term.lines)
        for (auto& s : line.spans) s.style.font_size = 12;
    parser.parse_tab_stop(kRect, &term);
    for (size_t k = 0; k < term.lines.size(); ++k)
        EXPECT_EQ(term.lines[k].spans[0].tab_index, 0) << "line " << k;
    EXPECT_GE(term.lines[3].spans[1].tab_index, 1);

    // Every span at the rectangle's left edge: nothing is done.
    TextObject flush = paragraph({{{100.3f, 300}}});
    parser.parse_tab_stop(kRect, &flush);
    EXPECT_TRUE(flush.tab_stops.empty());
}

TEST(TextParserTest, AlignmentIndentsAndTabs)
{
    // A code paragraph classified left keeps the columns its rows are set in as tab stops.
    const PDFTextParser word{ConvertSettings{}};
    TextObject code = paragraph({{{100, 150}, {170, 200}}, {{100, 140}, {170, 210}}}, 100, 14, -1, kCode);
    for (auto& line : code.lines)
        for (auto& s : line.spans) s.style.font_size = 10;
    word.parse_horizontal_spacing(kRect, &code, false);
    EXPECT_EQ(code.alignment, kAlignLeft);
    EXPECT_EQ(code.tab_stops, (std::set<float>{70}));
    EXPECT_EQ(code.lines[1].spans[1].tab_index, 1);

    // Ragged on both sides without a common centre: undetermined, turned into left with the
    // first line's indent against the second.
    TextObject ragged = paragraph({{{160, 480}}, {{100, 400}}, {{120, 420}}, {{180, 500}}, {{110, 390}}});
    word.parse_horizontal_spacing(kRect, &ragged, false);
    EXPECT_EQ(ragged.alignment, kAlignLeft);
    EXPECT_FLOAT_EQ(ragged.first_line_indent, 60);

    // A centred block keeps no first-line indent.
    TextObject centred = paragraph({{{150, 450}}, {{170, 430}}, {{140, 460}}, {{160, 440}}, {{200, 400}}});
    word.parse_horizontal_spacing(kRect, &centred, false);
    EXPECT_EQ(centred.alignment, kAlignCenter);
    EXPECT_FLOAT_EQ(centred.first_line_indent, 0);

    // Excel output decides one line by its place in the column.
    ConvertSettings excel_settings;
    excel_settings.convert_type = kConvertExcel;
    const PDFTextParser excel{excel_settings};
    TextObject word_line = paragraph({{{250, 350}}});
    TextObject excel_line = word_line;
    word.parse_horizontal_spacing(kRect, &word_line, false);
    excel.parse_horizontal_spacing(kRect, &excel_line, false);
    EXPECT_EQ(word_line.alignment, kAlignLeft);
    EXPECT_EQ(excel_line.alignment, kAlignCenter);
}

TEST(TextParserTest, LineBreaks)
{
    const PDFTextParser parser{ConvertSettings{}};
    struct Case {
        std::string name;
        std::vector<std::vector<SpanAt>> lines;
        AlignmentType alignment;
        std::vector<bool> breaks;
    };
    const std::vector<Case> cases = {
        {"half as wide", {{{100, 300}}, {{100, 300}}, {{100, 250}}}, kAlignLeft, {true, true, false}},
        {"left, one short line", {{{100, 500}}, {{100, 400}}, {{100, 500}}, {{100, 300}}}, kAlignLeft,
         {false, true, false, false}},
        {"right, one line starting far in", {{{100, 500}}, {{160, 500}}, {{100, 500}}}, kAlignRight,
         {false, true, false}},
        {"centred: the free end counts twice", {{{100, 500}}, {{130, 470}}, {{100, 500}}}, kAlignCenter,
         {false, true, false}},
        // Full lines all; where a line starts left of the one before more than once, each ends.
        {"stepping back out twice", {{{100, 500}}, {{140, 500}}, {{180, 500}}, {{140, 500}}, {{180, 500}}, {{100, 500}}},
         kAlignLeft, {false, false, true, false, true, false}},
        {"beside a picture at its left, then under it", {{{200, 500}}, {{200, 500}}, {{200, 500}}, {{100, 500}}, {{100, 500}}},
         kAlignLeft, {false, false, false, false, false}},
        // Paragraphs set without a gap: each ends short, the next starts in by an indent and goes
        // on at the edge. Only the short lines end.
        {"paragraphs set in at their starts",
         {{{115, 500}}, {{100, 500}}, {{100, 300}}, {{115, 500}}, {{100, 500}}, {{100, 250}}, {{115, 500}}, {{100, 500}}},
         kAlignJustify, {false, false, true, false, false, true, false, false}},
        // The same with the paragraphs' last lines nearly full, and paragraphs of two lines: a
        // first line set in is never ended for the line after it stepping back out.
        // The line before a first line set in ends its paragraph, near the edge as it may end,
        // where two lines at the edge follow the first; with one only, it may be the second line
        // of an item hanging before it, and goes on.
        {"paragraphs ending nearly full",
         {{{100, 500}}, {{100, 480}}, {{115, 500}}, {{100, 500}}, {{100, 500}}, {{100, 490}}, {{115, 500}}, {{100, 500}}},
         kAlignJustify, {false, true, false, false, false, false, false, false}},
        {"paragraphs of two lines",
         {{{115, 500}}, {{100, 300}}, {{115, 500}}, {{100, 250}}, {{115, 500}}, {{100, 280}}}, kAlignJustify,
         {false, true, false, true, false, false}},
        {"items of two lines hanging", {{{100, 500}}, {{115, 500}}, {{100, 500}}, {{115, 500}}, {{100, 500}}, {{115, 400}}},
         kAlignJustify, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        TextObject t = paragraph(c.lines);
        t.alignment = c.alignment;
        parser.parse_line_break(kRect, &t);
        for (size_t i = 0; i < c.breaks.size(); ++i) EXPECT_EQ(t.lines[i].line_break, c.breaks[i]) << c.name << i;
    }
}

TEST(TextParserTest, LineSpacing)
{
    const PDFTextParser parser{ConvertSettings{}};
    // No metric: exact spacing, the negative space before spread over the lines.
    TextObject exact = paragraph({{{100, 500}}, {{100, 500}}, {{100, 500}}});
    parser.parse_line_spacing(&exact, nullptr);
    EXPECT_EQ(exact.line_spacing_multiple, 0);
    EXPECT_NEAR(exact.line_spacing, 14 - 2.0f / 3, 1e-4);
    EXPECT_FLOAT_EQ(exact.space_before, 0);

    // Measured spans: a multiple of the line height, cut down to tenths.
    struct Case {
        float pitch;
        float expected;
    };
    for (const auto& c : {Case{18, 0.9f}, Case{24, 1.1f}}) {
        TextObject relative = paragraph({{{100, 500}}, {{100, 500}}}, 100, c.pitch, 1);
        parser.parse_line_spacing(&relative, nullptr);
        EXPECT_NEAR(relative.line_spacing, c.expected, 1e-5) << c.pitch;
    }

    // Overlapping lines: the spacing grows by the space before; a fixed layout never goes below
    // the size most of the lines are set in, whatever size a heading run into the first has.
    ConvertSettings fixed;
    fixed.fixed_layout = true;
    struct Tight {
        size_t large_lines;  // lines of 14-point text from the first; the rest are 12-point
        float fixed_spacing;
    };
    for (const Tight& c : {Tight{1, 12}, Tight{3, 14}, Tight{2, 14}}) {
        TextObject tight = paragraph({{{100, 500}}, {{100, 500}}, {{100, 500}}}, 100, 8);
        for (size_t k = 0; k < c.large_lines; ++k)
            tight.lines[k].spans[0].style.font_size = 14;
        TextObject fixed_tight = tight;
        parser.parse_line_spacing(&tight, nullptr);
        EXPECT_FLOAT_EQ(tight.line_spacing, 12) << c.large_lines;
        EXPECT_FLOAT_EQ(tight.space_before, 0) << c.large_lines;
        PDFTextParser{fixed}.parse_line_spacing(&fixed_tight, nullptr);
        EXPECT_FLOAT_EQ(fixed_tight.line_spacing, c.fixed_spacing) << c.large_lines;
    }
}

}  // namespace
