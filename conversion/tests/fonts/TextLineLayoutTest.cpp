// Text lines fitted to their faces: scale, spacing, glyph height, edge fixes and OCR sizes.

#include "../input/InputFixtures.h"

#include "conversion/input/pdf_manager.h"

#include <gtest/gtest.h>

#include <cmath>

using nimbra::base::Char;
using nimbra::base::FontInfo;
using nimbra::base::PDFManager;
using nimbra::base::Rect;
using nimbra::base::TextLine;
using nimbra::base::TextSpan;

namespace orlo::test {
namespace {

constexpr float kSize = 12;

class TextLineLayoutTest : public InputTest {
protected:
    // A face whose letters advance `horz` at 72 points, with vertical extent 70; "W" is 80 high.
    void SetUp() override
    {
        FontInfo record;
        record.pdf_font_name = "testfont";
        record.font_size = kSize;
        FontInfo& face = PDFManager::get_font_manager().add_char(record, 'a', 6);
        face.family_name = "Test";
        for (uint32_t u = 'a'; u <= 'z'; ++u)
            face.metrics.set(u, {60, 70, false});
        face.metrics.set('W', {60, 80, false});
        face.metrics.set(' ', {20, 70, false});
    }
    void TearDown() override
    {
        InputTest::TearDown();
        PDFManager::get_font_manager().clear();
    }

    // A span of `text` from `left` to `right`; each character's box is as wide as its advance
    // in the face (10 points), so that no edge fix arises unless a test asks for it.
    static TextSpan span(const std::string& text, float left, float right, int32_t scale = 100)
    {
        TextSpan s;
        s.style.source_font_name = "testfont";
        s.style.font_size = kSize;
        s.style.char_scale = scale;
        s.rect = {left, 100, right, 112};
        float x = left;
        for (char c : text) {
            Char ch;
            ch.unicode = (uint32_t)(unsigned char)c;
            ch.box = {x, 100, x + 10, 112};
            s.chars.push_back(ch);
            x += (right - left) / (float)text.size();
        }
        return s;
    }
    static TextLine line(std::vector<TextSpan> spans)
    {
        TextLine l;
        l.spans = std::move(spans);
        l.rect = {l.spans.front().rect.x0, 100, l.spans.back().rect.x1, 112};
        return l;
    }
    // The middle span of a three-span line, laid out.
    static TextSpan middle(TextSpan s, const Rect& region = {})
    {
        std::vector<TextLine> lines = {line({span("a", 0, 10), std::move(s), span("a", 500, 510)})};
        PDFManager::update_textline_layout(lines, region);
        return lines[0].spans[1];
    }
};

TEST_F(TextLineLayoutTest, ScaleAndSpacingFillThePageWidth)
{
    // Ten letters have a natural width of 100 at 12 points (60 / 72 x 12 each).
    struct Case {
        const char* what;
        std::string text;
        float width;
        int32_t scale;
        int32_t expected_scale;
        float expected_spacing;
    } cases[] = {
        {"10 % narrower keeps the scale", "abcdefghij", 90, 100, 100, -1.0f},
        {"exact fit", "abcdefghij", 100, 100, 100, 0.0f},
        {"a far scale takes the measured one", "abcdefghij", 45, 40, 45, 0.0f},
        {"far too narrow changes nothing", "abcdefghij", 10, 100, 100, 0.0f},
        {"far too wide changes nothing", "abcdefghij", 190, 100, 100, 0.0f},
        {"spacing over 5 takes a scale", "abcdefghij", 40, 100, 40, 0.0f},
        {"wide spacing with a scale of 100", "abcdef", 100, 100, 100, std::floor(20 * (100 - 60) / 6.0f) / 20},
        {"a trailing space is not measured", "abcdefghij ", 100, 100, 100, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextSpan s = middle(span(c.text, 100, 100 + c.width, c.scale));
        EXPECT_EQ(s.style.char_scale, c.expected_scale);
        EXPECT_NEAR(s.style.char_spacing, c.expected_spacing, 1e-4);
        EXPECT_NEAR(s.style.line_spacing, 70.0f / 6 * (float)c.expected_scale / 100, 1e-3);
    }
}

TEST_F(TextLineLayoutTest, TheLastShortSpanKeepsItsScaleButNotItsSpacing)
{
    std::vector<TextLine> lines = {line({span("a", 0, 10), span("abcde", 100, 120)})};
    PDFManager::update_textline_layout(lines, {});
    const TextSpan& last = lines[0].spans[1];
    // 5 letters, natural 50, page 20: t = 40, spacing (20 - 0.4 x 50) / 5 = 0 with the scale
    // the span does not take.
    EXPECT_EQ(last.style.char_scale, 100);
    EXPECT_NEAR(last.style.char_spacing, 0, 1e-4);
}

TEST_F(TextLineLayoutTest, TabsAreCountedApart)
{
    // a, tab, then nine letters: the tab's gap of 20 (from the right of "a" to the next letter)
    // leaves the width.
    TextSpan s = span("a\tbcdefghij", 100, 220);
    s.chars[1].box = {130, 100, 130, 112};
    for (size_t k = 2; k < s.chars.size(); ++k)
        s.chars[k].box = {130 + 10.0f * (float)(k - 2), 100, 140 + 10.0f * (float)(k - 2), 112};
    TextSpan out = middle(s);
    // width 120 - 20 = 100 over a natural 100 with 11 characters less one tab.
    EXPECT_EQ(out.style.char_scale, 100);
    EXPECT_NEAR(out.style.char_spacing, 0, 1e-4);
}

TEST_F(TextLineLayoutTest, GlyphsWiderThanTheirBoxesMoveTheLineEnds)
{
    struct Case {
        float narrower;  // how much narrower than the face's glyph the first box is
        bool moved;
    } cases[] = {{4.0f, true}, {3.9f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.narrower);
        TextSpan first = span("abcdefghij", 100, 200);
        first.chars[0].box.x1 = first.chars[0].box.x0 + 10 - c.narrower;
        std::vector<TextLine> lines = {line({first, span("a", 500, 510)})};
        PDFManager::update_textline_layout(lines, {});
        const TextSpan& out = lines[0].spans[0];
        EXPECT_FLOAT_EQ(lines[0].rect.x0, c.moved ? 96 : 100);
        EXPECT_FLOAT_EQ(out.rect.x0, c.moved ? 96 : 100);
        // The fix widens the width to fill and costs one point of spacing.
        EXPECT_NEAR(out.style.char_spacing, c.moved ? std::floor(20 * 4 / 10.0f) / 20 - 1 : 0, 1e-4);
    }
    // The last character of the line's last span widens the right end.
    TextSpan last = span("abcdefghij", 100, 200);
    last.chars.back().box.x1 = last.chars.back().box.x0 + 5;
    std::vector<TextLine> lines = {line({span("a", 0, 10), last})};
    PDFManager::update_textline_layout(lines, {});
    EXPECT_FLOAT_EQ(lines[0].rect.x1, 205);
    EXPECT_FLOAT_EQ(lines[0].spans[1].rect.x1, 205);
}

TEST_F(TextLineLayoutTest, ACellsRightEdgeTakesSomeSpacing)
{
    // 10 letters 105 wide: spacing 0.5; the cell ends 5 points after the span.
    TextSpan s = middle(span("abcdefghij", 100, 205), Rect{90, 90, 210, 120});
    EXPECT_NEAR(s.style.char_spacing, 0.2f, 1e-4);
    // An all-zero region counts for nothing.
    EXPECT_NEAR(middle(span("abcdefghij", 100, 205)).style.char_spacing, 0.5f, 1e-4);
}

TEST_F(TextLineLayoutTest, SpansLeftAlone)
{
    // One span of one character.
    std::vector<TextLine> lines = {line({span("a", 100, 105, 90)})};
    lines[0].spans[0].style.char_spacing = 0.7f;
    PDFManager::update_textline_layout(lines, {});
    EXPECT_EQ(lines[0].spans[0].style.char_scale, 90);
    EXPECT_FLOAT_EQ(lines[0].spans[0].style.char_spacing, 0.7f);
    EXPECT_FLOAT_EQ(lines[0].spans[0].style.line_spacing, 1.0f);

    // A font the catalogue does not know: only the glyph height, from the size.
    TextSpan unknown = span("abc", 100, 300);
    unknown.style.source_font_name = "nosuchfont";
    unknown.style.font_size = 9;
    lines = {line({unknown})};
    PDFManager::update_textline_layout(lines, {});
    EXPECT_EQ(lines[0].spans[0].style.char_scale, 100);
    EXPECT_FLOAT_EQ(lines[0].spans[0].style.char_spacing, 0);
    EXPECT_FLOAT_EQ(lines[0].spans[0].style.line_spacing, 9);

    // A turned line gets its glyph height and edge fixes, but keeps scale and spacing.
    lines = {line({span("a", 0, 10), span("abcdefghij", 100, 160)})};
    lines[0].angle = 3.14159265f / 2;
    PDFManager::update_textline_layout(lines, {});
    EXPECT_EQ(lines[0].spans[1].style.char_scale, 100);
    EXPECT_FLOAT_EQ(lines[0].spans[1].style.char_spacing, 0);
    EXPECT_NEAR(lines[0].spans[1].style.line_spacing, 70.0f / 6, 1e-4);
}

TEST_F(TextLineLayoutTest, TheGlyphHeightFollowsTheCharactersInOrder)
{
    // "W" is 80 high; a character without metrics sets 72 outright.
    struct Case {
        std::string text;
        float glyph;
    } cases[] = {{"aWa", 80}, {"W#a", 72}, {"#Wa", 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSpan s = middle(span(c.text, 100, 100 + 10.0f * (float)c.text.size()));
        EXPECT_NEAR(s.style.line_spacing, c.glyph / 6 * (float)s.style.char_scale / 100, 1e-3);
    }
}

TEST_F(TextLineLayoutTest, OcrSpansShareTheirMeanSize)
{
    // Boxes whose height caps the fit: 1.5 x 6.6 - 0.5 = 9.4 and 1.5 x 7.1333 - 0.5 = 10.2.
    auto ocr = [](float height) {
        TextSpan s;
        s.style.source_font_name = "ocr_font";
        s.text = "ab";
        s.rect = {0, 0, 400, height};
        for (char c : std::string("ab")) {
            Char ch;
            ch.unicode = (uint32_t)c;
            s.chars.push_back(ch);
        }
        return s;
    };
    std::vector<TextLine> lines = {line({ocr(6.6f)}), line({ocr(7.13333f), span("abcdefghij", 100, 200)})};
    PDFManager::update_textline_layout(lines, {});
    for (const TextLine& l : lines)
        for (const TextSpan& s : l.spans) {
            EXPECT_FLOAT_EQ(s.style.font_size, 9.0f);
            EXPECT_FLOAT_EQ(s.style.line_spacing, 9.0f);
        }
    EXPECT_EQ(lines[0].spans[0].style.font_name, "arial");
}

TEST_F(TextLineLayoutTest, TextSetWithScalingAndSpacingFitsItsFace)
{
    PDFManager::get_font_manager().clear();
    struct Case {
        const char* operators;
        int32_t scale;
        float spacing_low;
        float spacing_high;
    } cases[] = {
        {"80 Tz", 80, -0.15f, 0.1f},
        {"1 Tc", 100, 0.8f, 1.05f},
        {"", 100, -0.15f, 0.1f},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operators);
        auto pdf = folder.makePdfFromPages("set" + std::to_string(n++) + ".pdf",
                                           {"%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n"
                                            "BT /F1 12 Tf " + std::string(c.operators) +
                                            " 72 700 Td (Measured words here) Tj ET\n"});
        ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
        ASSERT_NE(PDFManager::load_page(0), nullptr);
        std::vector<TextSpan> spans;
        PDFManager::get_text_spans_chars(spans, {});
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_EQ(spans[0].style.font_name, "Arial");
        std::vector<TextLine> lines = {line({spans[0]})};
        PDFManager::update_textline_layout(lines, {});
        const TextSpan& out = lines[0].spans[0];
        EXPECT_EQ(out.style.char_scale, c.scale);
        EXPECT_GE(out.style.char_spacing, c.spacing_low);
        EXPECT_LE(out.style.char_spacing, c.spacing_high);
        PDFManager::close_page(PDFManager::get_page());
        PDFManager::close_document();
    }
}

}  // namespace
}  // namespace orlo::test
