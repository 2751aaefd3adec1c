// The span passes of the page preprocessor on spans made in the test: clean-up and cutting,
// reading order, vertical and symbol spans, and the assembly of rows and columns into lines.

#include "../input/InputFixtures.h"
#include "../table/TableShapes.h"
#include "page/PageFixtures.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_preprocessor.h"

#include <gtest/gtest.h>

namespace orlo::test {
namespace {

using nimbra::base::Char;
using nimbra::base::PDFManager;
using nimbra::reconstruction::PDFPreprocessor;
using nimbra::reconstruction::PreprocessSettings;

// Characters from 0x80 up come out as a question mark, so expected strings stay plain ASCII; tests
// that care about such a character compare its code directly.
std::string textOf(const TextSpan& span)
{
    std::string out;
    for (const Char& c : span.chars)
        out += c.unicode < 0x80 ? char(c.unicode) : '?';
    return out;
}

std::vector<std::string> textsOf(const std::vector<TextSpan>& spans)
{
    std::vector<std::string> out;
    for (const TextSpan& s : spans)
        out.push_back(textOf(s));
    return out;
}

// The bar marks the border between two spans, so an expected string such as "{|abcdef" checks both
// the text of a line and how it is divided into spans.
std::string lineText(const TextLine& line)
{
    std::string out;
    for (const TextSpan& s : line.spans)
        out += (out.empty() ? "" : "|") + textOf(s);
    return out;
}

// Characters at the given left edges, each 5 wide and 10 high at `top`.
TextSpan placedSpan(const std::string& text, const std::vector<float>& lefts, float top = 100)
{
    TextSpan span;
    // The loop runs over the text and indexes the edges unchecked, so `lefts` needs at least one
    // entry per character.
    for (size_t k = 0; k < text.size(); ++k) {
        Char c;
        c.unicode = (unsigned char)text[k];
        c.box = Rect{lefts[k], top, lefts[k] + 5, top + 10};
        // The origin is the lower left corner of the box, because y grows downwards here.
        c.origin = {c.box.x0, c.box.y1};
        span.chars.push_back(c);
    }
    // The span's rectangle spans the gaps between characters too: for "ab" at 0 and 17 it runs
    // from 0 to 22.
    span.rect = nimbra::base::box_union(span.chars, [](const Char& c) -> const Rect& { return c.box; });
    return span;
}

// Each preprocessor starts from fresh settings. That matters because assembling lines can change
// the gaps held in them.
PreprocessSettings defaults() { return PreprocessSettings{}; }

// Spaces, control characters and an empty span all disappear, while a tab between letters is
// replaced by a space and the span lives on.
TEST(SpanCleanUpTest, BlankSpansGoAndTabsBecomeSpaces)
{
    TextSpan spaces = textSpan("   ", 10, 10);
    TextSpan descended = textSpan("  ", 10, 40);
    // Being blank is not enough to be dropped: with a descent of -2 on its characters this span
    // survives, and the result begins with its two spaces.
    for (Char& c : descended.chars)
        c.descent = -2;
    TextSpan controls = textSpan("\t\n\r", 10, 70);
    TextSpan tabbed = textSpan("a\tb", 10, 100);
    std::vector<TextSpan> spans{spaces, descended, controls, tabbed, TextSpan{}};
    PDFPreprocessor::clean_up_textspan(spans);
    EXPECT_EQ(textsOf(spans), (std::vector<std::string>{"  ", "a b"}));
}

// The gap is measured from the right edge of one character to the left edge of the next. With
// characters 5 wide, lefts of 0 and 17 leave 12 units and are cut; 0 and 15 leave exactly 10 and
// are not, so the limit is strict.
TEST(SpanCleanUpTest, SpansAreCutAtGapsWiderThanTenUnits)
{
    struct Case {
        const char* what;
        TextSpan span;
        std::vector<std::string> texts;
    } cases[] = {
        {"a 12-unit gap cuts", placedSpan("ab", {0, 17}), {"a", "b"}},
        {"a gap of exactly 10 does not", placedSpan("ab", {0, 15}), {"ab"}},
        {"two wide gaps give two pieces", placedSpan("abcdef", {0, 5, 30, 35, 60, 65}), {"ab", "cd", "ef"}},
    };
    for (Case& c : cases) {
        std::vector<TextSpan> spans{c.span};
        PDFPreprocessor::clean_up_textspan(spans);
        EXPECT_EQ(textsOf(spans), c.texts) << c.what;
    }

    TextSpan rotated = placedSpan("ab", {0, 17});
    // The same 12-unit gap was cut above; an angle of only 0.002 is enough to prevent it.
    rotated.angle = 0.002f;
    std::vector<TextSpan> spans{rotated};
    PDFPreprocessor::clean_up_textspan(spans);
    EXPECT_EQ(textsOf(spans), (std::vector<std::string>{"ab"})) << "a rotated span is never cut";

    // Both halves must come out complete: the new piece inherits the style, and each rectangle
    // shrinks to its own characters, 0 to 10 for "ab" and 30 to 40 for "cd".
    TextSpan styled = placedSpan("abcd", {0, 5, 30, 35});
    styled.style.font_size = 9;
    styled.style.bold = true;
    spans = {styled};
    PDFPreprocessor::clean_up_textspan(spans);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_TRUE(spans[1].style.bold);
    EXPECT_EQ(spans[1].rect.x0, 30);
    EXPECT_EQ(spans[0].rect.x1, 10) << "the source keeps only its first part";
}

// The hyphen is recognised by its `is_hyphen` flag, set by hand in each case. It becomes a span of
// its own, and only that span carries `soft_hyphen`, so the word before it keeps a clean style and
// a rectangle ending at its last letter.
TEST(SpanCleanUpTest, LineEndHyphensComeOffTheLastPiece)
{
    TextSpan word = placedSpan("ab-", {0, 5, 10});
    word.chars.back().is_hyphen = true;
    std::vector<TextSpan> spans{word};
    PDFPreprocessor::clean_up_textspan(spans);
    ASSERT_EQ(textsOf(spans), (std::vector<std::string>{"ab", "-"}));
    EXPECT_FALSE(spans[0].style.soft_hyphen);
    EXPECT_TRUE(spans[1].style.soft_hyphen);
    EXPECT_EQ(spans[0].rect.x1, 10);

    // Both cuts apply to one span: the 15 units between 5 and 20 separate "a" from "b-", then the
    // hyphen leaves the last piece, which gives three spans.
    TextSpan cut = placedSpan("ab-", {0, 20, 25});
    cut.chars.back().is_hyphen = true;
    spans = {cut};
    PDFPreprocessor::clean_up_textspan(spans);
    EXPECT_EQ(textsOf(spans), (std::vector<std::string>{"a", "b", "-"}));

    // With no word in front there is nothing to take the hyphen from, so the span stays whole and
    // is not marked as a soft hyphen.
    TextSpan alone = placedSpan("-", {0});
    alone.chars.back().is_hyphen = true;
    spans = {alone};
    PDFPreprocessor::clean_up_textspan(spans);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_FALSE(spans[0].style.soft_hyphen);
}

TEST(SpanCleanUpTest, LoneQuotationMarksAreLowered)
{
    TextSpan quote = textSpan("x", 10, 10);
    // 0x201C is the left double quotation mark. Alone in its span it moves the bottom edge from 20
    // to 25; the same character followed by a letter leaves the bottom at 20.
    quote.chars[0].unicode = 0x201C;
    quote.style.font_size = 10;
    TextSpan pair = textSpan("xy", 100, 10);
    pair.chars[0].unicode = 0x201C;
    std::vector<TextSpan> spans{quote, pair};
    PDFPreprocessor::clean_up_textspan(spans);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].rect.y1, 25);
    EXPECT_EQ(spans[1].rect.y1, 20);
}

TEST(SpanCleanUpTest, OverlapsOnOneLineAreResolved)
{
    // Overprinted duplicates: one is absorbed (its text dropped) when both are 15 wide or more.
    std::vector<TextSpan> spans{textSpan("dup", 100, 100), textSpan("dup", 100, 100)};
    PDFPreprocessor::clean_up_textspan(spans);
    EXPECT_EQ(spans.size(), 1u);

    spans = {textSpan("du", 100, 100), textSpan("du", 100, 100)};
    PDFPreprocessor::clean_up_textspan(spans);
    EXPECT_EQ(spans.size(), 2u) << "10 wide: both stay";

    // Overlapping ends: the first in reading order gives up the shared part.
    spans = {textSpan("abcd", 100, 100), textSpan("efgh", 115, 100)};
    // The spans cover 100 to 120 and 115 to 135, so 5 units are shared. The first one's right edge
    // drops back to 115 and the second keeps its place.
    PDFPreprocessor::clean_up_textspan(spans);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].rect.x1, 115);
    EXPECT_EQ(spans[1].rect.x0, 115);
}

TEST(SpanOrderTest, RowsAndColumns)
{
    // "a" starts 2 units lower than "b" but their heights overlap, so they count as one row and
    // are ordered from left to right. Sorting by the top edge alone would put "b" first.
    std::vector<TextSpan> spans{textSpan("c", 10, 50), textSpan("b", 60, 10), textSpan("a", 10, 12)};
    PDFPreprocessor::sort_spans(spans, true);
    EXPECT_EQ(textsOf(spans), (std::vector<std::string>{"a", "b", "c"}));

    // In column order "x" and "y" share a column although "x" starts 2 units further right, since
    // their widths overlap. They go from top to bottom before "z", which is as high as "x" but far
    // to the right.
    std::vector<TextSpan> column{textSpan("z", 100, 10), textSpan("y", 10, 30, 10, 10), textSpan("x", 12, 10)};
    PDFPreprocessor::sort_spans(column, false);
    EXPECT_EQ(textsOf(column), (std::vector<std::string>{"x", "y", "z"}));

    // A relation that is not an order (A~B, B~C, not A~C) still sorts within the list.
    std::vector<TextSpan> chain;
    // Each span lies 10 to the left of and 4 below the one before. Boxes 10 high overlap their
    // neighbour by 6 units, but three steps on they are 12 apart and no longer share a row. The
    // standard sort has undefined behaviour with such a comparison. Only the count is checked, as
    // no single order is right.
    for (int k = 0; k < 40; ++k)
        chain.push_back(textSpan("q", float(400 - 10 * k), 100 + 4.0f * float(k)));
    PDFPreprocessor::sort_spans(chain, true);
    EXPECT_EQ(chain.size(), 40u);
}

TEST(SpanMovesTest, VerticalSpansOutsideTablesMove)
{
    // These passes work on the spans alone, so the tests give no page, and the identity matrix
    // leaves coordinates as they are.
    PDFPreprocessor preprocessor(nullptr, {1, 0, 0, 1, 0, 0}, defaults());
    TextSpan inside = textSpan("in", 100, 100);
    inside.orientation = nimbra::base::kVertical;
    TextSpan outside = textSpan("out", 300, 300);
    outside.orientation = nimbra::base::kVertical;
    TextSpan outside2 = textSpan("out2", 300, 400);
    outside2.orientation = nimbra::base::kVertical;
    std::vector<TextSpan> spans{outside, textSpan("row", 10, 10), inside, outside2};
    std::vector<TextSpan> vertical{textSpan("held", 0, 0)};
    // The table starts half a unit inside the "in" span's left and top edges, yet still holds it
    // back. The paragraph covers every span and holds none, so the object's type matters as well
    // as its area. Moved spans are appended behind "held" in their old order.
    const std::vector<nimbra::base::Object> objects{
        nimbra::base::Object(nimbra::base::kStandardTable, Rect{100.5f, 100.5f, 110, 110}, 1, -1),
        nimbra::base::Object(nimbra::base::kParagraph, Rect{0, 0, 600, 600}, 1, -1)};
    preprocessor.move_elements(spans, vertical, objects);
    EXPECT_EQ(textsOf(spans), (std::vector<std::string>{"row", "in"}));
    EXPECT_EQ(textsOf(vertical), (std::vector<std::string>{"held", "out", "out2"}));
}

// The symbol is joined to the text on its right only at the same font size of 12. The limit on its
// length does not apply to spaces: six of them, 94 to 106, are folded although four asterisks are
// not.
TEST(SpanMovesTest, SymbolAndSpaceSpansAreFolded)
{
    struct Case {
        const char* what;
        TextSpan symbol;
        float symbolSize;
        std::vector<std::string> texts;
    } cases[] = {
        {"a bullet left of its text joins at its start", textSpan("*", 95, 102, 5, 8), 12, {"*text"}},
        {"a different size keeps it apart", textSpan("*", 95, 102, 5, 8), 10, {"*", "text"}},
        {"four characters are never folded", textSpan("****", 80, 102, 3, 8), 12, {"****", "text"}},
        {"a long run of spaces can be", textSpan("      ", 94, 102, 2, 8), 12, {"      text"}},
    };
    for (Case& c : cases) {
        PDFPreprocessor preprocessor(nullptr, {1, 0, 0, 1, 0, 0}, defaults());
        TextSpan text = textSpan("text", 100, 100);
        text.style.font_size = 12;
        c.symbol.style.font_size = c.symbolSize;
        preprocessor.spans() = {c.symbol, text};
        preprocessor.process_symbol_span();
        EXPECT_EQ(textsOf(preprocessor.spans()), c.texts) << c.what;
    }

    PDFPreprocessor preprocessor(nullptr, {1, 0, 0, 1, 0, 0}, defaults());
    // The two spaces are 40 units apart and equally wide, so neither has a text to join. Only
    // their heights differ: 1.8 is tiny enough to be removed, 2.5 is not.
    preprocessor.spans() = {textSpan(" ", 10, 10, 1.5f, 1.8f), textSpan(" ", 50, 10, 1.5f, 2.5f)};
    preprocessor.process_symbol_span();
    ASSERT_EQ(preprocessor.spans().size(), 1u) << "a tiny space nothing takes in is removed";
    EXPECT_EQ(preprocessor.spans()[0].rect.x0, 50);
}

// The first span ends at 120, so a second one at 124.9 is 4.9 away and joins, while one at 125 is
// not. The size cases keep the gap at 1 unit, so that only the font size can separate the spans.
TEST(LineAssemblyTest, RowsJoinByGapSizeAndRotation)
{
    struct Case {
        const char* what;
        TextSpan second;
        float secondSize;
        size_t lines;
    } cases[] = {
        {"4.9 after: one line", textSpan("b", 124.9f, 100), 12, 1},
        {"5.0 after: two", textSpan("b", 125, 100), 12, 2},
        {"16.5 next to 12: one", textSpan("b", 121, 100), 16.5f, 1},
        {"17 next to 12: two", textSpan("b", 121, 100), 17, 2},
    };
    for (Case& c : cases) {
        PDFPreprocessor preprocessor(nullptr, {1, 0, 0, 1, 0, 0}, defaults());
        TextSpan first = textSpan("aaaa", 100, 100);
        first.style.font_size = 12;
        c.second.style.font_size = c.secondSize;
        preprocessor.spans() = {first, c.second};
        EXPECT_EQ(preprocessor.merge_pdf_spans_to_text_lines().size(), c.lines) << c.what;
    }

    PDFPreprocessor preprocessor(nullptr, {1, 0, 0, 1, 0, 0}, defaults());
    // The gap of 1 would join these two, which leaves the rotation as the reason for two lines.
    TextSpan turned = textSpan("b", 121, 100);
    turned.angle = 0.002f;
    preprocessor.spans() = {textSpan("aaaa", 100, 100), turned};
    EXPECT_EQ(preprocessor.merge_pdf_spans_to_text_lines().size(), 2u) << "rotations 0.002 apart";
}

TEST(LineAssemblyTest, LinesBesideATallBraceStayApart)
{
    // A brace 40 high before two lines 10 high, 10 apart: its box takes in both lines' heights,
    // but the lower one runs under the upper one and shares no line with it.
    struct Case {
        const char* what;
        TextSpan lower;
        std::vector<std::string> lines;
    } cases[] = {
        {"a line under the first", textSpan("ghijkl", 100, 115), {"{|abcdef", "ghijkl"}},
        {"an accent over a letter still joins", textSpan("^", 100, 92, 5, 4), {"{|^|abcdef"}},
        {"a word after the first on its row joins", textSpan("ghi", 132, 96), {"{|abcdef|ghi"}},
    };
    // The brace runs from 90 to 130 and "abcdef" from 95 to 105. The lower line, 115 to 125,
    // overlaps only the brace and goes apart. The accent, 92 to 96, shares just 1 unit of height
    // with the letters but still belongs to their line, and it comes before them.
    for (Case& c : cases) {
        PDFPreprocessor preprocessor(nullptr, {1, 0, 0, 1, 0, 0}, defaults());
        preprocessor.spans() = {textSpan("{", 94, 90, 5, 40), textSpan("abcdef", 100, 95), c.lower};
        std::vector<std::string> texts;
        for (const TextLine& line : preprocessor.merge_pdf_spans_to_text_lines())
            texts.push_back(lineText(line));
        EXPECT_EQ(texts, c.lines) << c.what;
    }
}

TEST(LineAssemblyTest, FillInLinesReachTheirLabelAndOverlapsAreTrimmed)
{
    PDFPreprocessor preprocessor(nullptr, {1, 0, 0, 1, 0, 0}, defaults());
    // The label ends at 125 and the underscores begin at 133. Reaching 10 units left would start
    // them at 123, inside the label, so the overlap is trimmed and they begin at 125.
    TextSpan label = textSpan("Name:", 100, 100);
    label.style.font_size = 10;
    TextSpan blanks = textSpan("_____", 133, 100);  // 8 units after the label
    blanks.style.font_size = 10;
    TextSpan tail = textSpan("xyz", 160, 100);
    tail.style.font_size = 10;
    preprocessor.spans() = {label, blanks, tail};
    std::vector<TextLine> lines = preprocessor.merge_pdf_spans_to_text_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lineText(lines[0]), "Name:|_____|xyz");
    EXPECT_EQ(lines[0].spans[1].rect.x0, 125) << "moved 10 units left, then cut at the label's end";
    EXPECT_EQ(lines[0].spans[2].rect.x0, 160);
}

TEST(LineAssemblyTest, WordBrokenPagesGiveOneLinePerSpan)
{
    PDFPreprocessor preprocessor(nullptr, {1, 0, 0, 1, 0, 0}, defaults());
    // The words form six rows of ten, 60 units apart and 5 wide, hence nine neighbouring pairs in
    // each row.
    for (int k = 0; k < 60; ++k)
        preprocessor.spans().push_back(textSpan("w", float(20 + 60 * (k % 10)), float(100 + 20 * (k / 10))));
    // 60 words, 54 pairs on shared rows with gaps of 55.
    const std::vector<TextLine> lines = preprocessor.merge_pdf_spans_to_text_lines();
    EXPECT_EQ(lines.size(), 60u);
    // Gaps of 55 would keep the words apart under the usual limit too, so the zeroed settings are
    // what shows that the page was recognised as broken into words. They stay changed in this
    // preprocessor after the call.
    EXPECT_EQ(preprocessor.settings().span_join_gap, 0);
    EXPECT_EQ(preprocessor.settings().line_join_gap, 0);
}

// The upper span ends at 120, so the lower ones start 20 or 14 units below it. The gap setting
// reads 15 after the call: 14 is within it and 20 is not, but a single character is allowed to
// reach further.
TEST(LineAssemblyTest, ColumnsOfVerticalText)
{
    struct Case {
        const char* what;
        TextSpan below;
        size_t lines;
    } cases[] = {
        {"one character 20 below joins", textSpan("x", 100, 140), 1},
        {"two characters 20 below do not", textSpan("xy", 100, 140, 5, 5), 2},
        {"two characters 14 below join", textSpan("xy", 100, 134, 5, 5), 1},
    };
    for (Case& c : cases) {
        PDFPreprocessor preprocessor(nullptr, {1, 0, 0, 1, 0, 0}, defaults());
        c.below.orientation = nimbra::base::kVertical;
        std::vector<TextSpan> column{textSpan("a", 100, 100, 5, 20), c.below};
        const std::vector<TextLine> lines = preprocessor.merge_pdf_spans_to_text_lines_column(column);
        EXPECT_EQ(lines.size(), c.lines) << c.what;
        // `at` throws on an empty result, where plain indexing would be undefined; the size check
        // before it does not stop the test.
        EXPECT_FALSE(lines.at(0).horizontal) << c.what;
        EXPECT_EQ(preprocessor.settings().span_join_gap, 15) << c.what;
    }
}

using LineCleanUpTest = InputTest;

TEST_F(LineCleanUpTest, LinesOutsideThePageOrWithoutCharactersGo)
{
    // The page is 200 wide and 300 high. The clean-up is given only lines, so the document and
    // page have to be loaded first for it to have a page size to compare with.
    auto pdf = makeContentPdf(folder, "blank.pdf", "%%MediaBox 0 0 200 300", "");
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    const auto lineOf = [](TextSpan span) {
        TextLine line;
        line.spans.push_back(std::move(span));
        // The rectangle is read from the line's own span, as the parameter has already been moved
        // from.
        line.rect = line.spans[0].rect;
        return line;
    };
    TextSpan emptied = textSpan("e", 10, 10);
    emptied.chars.clear();
    TextSpan stretched = textSpan("ok", 10, 50);
    stretched.rect.x0 = 0;  // an assembly trim, undone from the characters
    // "over" runs from 181 to 201, one unit past the page's right edge, and "flat" is only 0.1
    // high, so both go. The emptied line goes despite its valid rectangle, because it has no
    // characters left.
    std::vector<TextLine> lines{lineOf(textSpan("in", 10, 10)), lineOf(textSpan("over", 181, 100)),
                                lineOf(textSpan("flat", 10, 120, 5, 0.1f)), lineOf(emptied), lineOf(stretched)};
    PDFPreprocessor::clean_up_textline(lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lineText(lines[0]), "in");
    EXPECT_EQ(lines[1].rect.x0, 10);
}

}  // namespace
}  // namespace orlo::test

namespace orlo::test {
namespace {

using UnmappedSpanTest = InputTest;

// The page is blank, so recognition finds no text for the unmapped span and the fallback decides.
TEST_F(UnmappedSpanTest, WithoutRecognisedTextTheSymbolTableOrABlankStandsIn)
{
    auto pdf = makeContentPdf(folder, "unmapped.pdf", "%%MediaBox 0 0 200 300", "");
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    VTQPDFPage* page = PDFManager::load_page(0);
    ASSERT_NE(page, nullptr);
    PreprocessSettings settings;
    settings.ocr_unmapped_spans = true;
    PDFPreprocessor preprocessor(page, {1, 0, 0, 1, 0, 0}, settings);
    TextSpan unmapped = textSpan("ab", 20, 20);
    unmapped.has_unmapped_chars = true;
    // 0xE000 is the first code of Unicode's private use area, which has no standard meaning.
    for (Char& c : unmapped.chars)
        c.unicode = 0xE000;
    // The copy is taken after the codes and the flag are set, and only the span's rectangle moves;
    // its character boxes stay on the page. The different outcome therefore comes from that
    // rectangle.
    TextSpan offPage = unmapped;
    offPage.rect = Rect{5000, 5000, 5010, 5010};
    TextSpan mapped = textSpan("cd", 20, 60);
    std::vector<TextSpan> spans{unmapped, offPage, mapped};
    preprocessor.update_span(spans);
    ASSERT_EQ(spans.size(), 3u);
    // Each unmapped character gets its own blank, so the span keeps its length. The characters are
    // marked as assigned, while the span's unmapped flag remains set for later steps to see.
    EXPECT_EQ(textOf(spans[0]), "  ");
    EXPECT_TRUE(spans[0].chars[0].is_assigned);
    EXPECT_TRUE(spans[0].has_unmapped_chars);
    EXPECT_EQ(spans[1].chars[0].unicode, 0xE000u) << "a crop outside the page image leaves the characters";
    // This span never had the unmapped flag, so it passes through untouched.
    EXPECT_EQ(textOf(spans[2]), "cd");
}

}  // namespace
}  // namespace orlo::test
