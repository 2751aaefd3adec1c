// Whole pages through the stage as the page parser runs it: a PDF made by mutool, its text lines
// from the preprocessor, the page analysis's regions (or, without them, paragraphs from the gaps
// between the lines), then the rebuild.

#include <gtest/gtest.h>

#include "LayoutFixtures.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_layout.h"
#include "conversion/reconstruction/pdf_preprocessor.h"
#include "support/FixtureFolder.h"
#include "support/NumberText.h"

namespace {

using namespace nimbra::base;
using namespace layout_fixtures;
using nimbra::reconstruction::PageMatrix;
using nimbra::reconstruction::PDFLayout;
using nimbra::reconstruction::PDFPreprocessor;
using nimbra::reconstruction::PreprocessSettings;

// Text at (x, y from the top) in 10-point Helvetica.
std::string text_at(float x, float y, const std::string& text)
{
    // PDF measures y up from the bottom of the page, so the distance from the top is turned round
    // here; it gives the baseline, and the glyphs stand mostly above it. The text goes in
    // unescaped: balanced parentheses such as "(a)" are valid in a PDF string, but a lone one or a
    // backslash would need escaping.
    return "BT /F1 10 Tf " + orlo::test::decimalText(x) + " " + orlo::test::decimalText(kPageHeight - y) + " Td (" + text + ") Tj ET\n";
}

// A grey picture of w x h points at (x, y from the top).
std::string picture_at(float x, float y, float w, float h)
{
    // An inline image fills the unit square, which cm scales to w x h and moves so that its lower
    // left corner is at (x, kPageHeight - y - h). The data is 2 x 2 one-byte samples, written as
    // eight hex digits. The q and Q around it keep the matrix from reaching the text drawn next.
    return "q " + orlo::test::decimalText(w) + " 0 0 " + orlo::test::decimalText(h) + " " + orlo::test::decimalText(x) + " " +
        orlo::test::decimalText(kPageHeight - y - h) + " cm BI /W 2 /H 2 /BPC 8 /CS /G /F /AHx ID 40806080 > EI Q\n";
}

// Fixture that turns page content into a real PDF and runs it through preprocessing and rebuild.
// PDFManager is used through static calls and keeps the current page between them, so a page
// opened here outlives the test unless it is closed.
class EndToEndTest : public ::testing::Test {
protected:
    // Puts the blank page back as PDFManager's current page, so that a later test does not start
    // with this one's content.
    void TearDown() override
    {
        PDFManager::close_page(PDFManager::get_page());
        load_blank_page();
    }

    // The page of `content` preprocessed and rebuilt for `type`, with `regions` as the page
    // analysis found them.
    Rebuild convert(const std::string& content, ConvertType type, const std::vector<Object>& regions = {})
    {
        // The %% lines are mutool's page directives: a page of 600 x 800 points, and the font
        // under the name F1 that text_at selects.
        const auto pdf = folder.makePdfFromPages(
            "page.pdf", {"%%MediaBox 0 0 600 800\n%%Font F1 Helvetica\n" + content});
        // Closes the page left by the previous call, since a test may convert several pages in a
        // row, as the list marker test does.
        PDFManager::close_page(PDFManager::get_page());
        // gtest's ASSERT macros work only in functions returning void, so a failed load is
        // recorded here and the conversion still goes on.
        EXPECT_EQ(PDFManager::load_document(pdf.string(), ""), kSuccess);
        VTQPDFPage* handle = PDFManager::load_page(0);
        EXPECT_NE(handle, nullptr);
        EXPECT_FALSE(PDFManager::get_image_path("", 0).empty());
        Rebuild r;
        r.layout = regions;
        // The rebuild and the preprocessor have settings of their own; the type must be the same
        // in both, or the lines would be prepared for one output and rebuilt for another.
        r.settings.convert_type = type;
        PageMatrix m;
        // The call names no page and answers for the current one, so it has to come after
        // load_page.
        PDFManager::get_page_matrix(m.data());
        PreprocessSettings settings;
        settings.convert_type = type;
        settings.fixed_layout = false;
        PDFPreprocessor preprocessor(handle, m, settings);
        preprocessor.set_contain_image(true);
        std::vector<TextLine> columns;
        EXPECT_EQ(preprocessor.page_preprocess(r.layout, &r.tables, &r.page, r.lines, columns), 0);
        // Without regions the layout is made from the lines, so this has to wait until
        // preprocessing has filled them and be done before run.
        if (r.layout.empty())
            PDFLayout::compose_paragraph_without_ai(r.layout, r.lines);
        EXPECT_EQ(r.run(), 0);
        r.expect_invariants(content);
        return r;
    }

    orlo::test::FixtureFolder folder;
};

// The text of the objects that hold one, in their order, with "|" between lines. Pictures and
// other objects without text are skipped, so an index here need not match the index in `objects`.
std::vector<std::string> texts(const std::vector<PageObject>& objects)
{
    std::vector<std::string> out;
    for (const PageObject& o : objects) {
        if (!o.get_text())
            continue;
        // The page's text ends each line with a space of its own.
        std::string text = text_of(o);
        // Takes out one space per round until none stands before a bar, so "a  |b" becomes "a |b"
        // and then "a|b".
        for (size_t at; (at = text.find(" |")) != std::string::npos;)
            text.erase(at, 1);
        // The last line has no bar after it, so its closing space is cut separately.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out.push_back(text);
    }
    return out;
}

// The number of columns of each section, in page order: {1, 2} is a full-width band followed by a
// two-column part.
std::vector<size_t> column_counts(const Page& page)
{
    std::vector<size_t> out;
    for (const Section& s : page.sections)
        out.push_back(s.columns.size());
    return out;
}

// Four lines in each of two columns, 14 points apart: a top of 100 gives baselines 100, 114, 128
// and 142. Left and right lines alternate in the content stream, so a result that reads column by
// column cannot come from the drawing order.
std::string two_columns(float top)
{
    std::string content;
    for (int k = 0; k < 4; ++k) {
        content += text_at(60, top + 14 * float(k), "Left column line " + std::to_string(k));
        content += text_at(320, top + 14 * float(k), "Right column line " + std::to_string(k));
    }
    return content;
}

TEST_F(EndToEndTest, TwoColumnArticleReadsColumnByColumn)
{
    // The two boxes run from 85 to 150 and so take in all four baselines, 100 to 142, of their
    // column.
    const Rebuild r = convert(two_columns(100), kConvertHtml,
                              {Object(kParagraph, {55, 85, 290, 150}, 0.9f, 0), Object(kParagraph, {315, 85, 550, 150}, 0.9f, 1)});
    const auto order = texts(r.objects);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "Left column line 0|Left column line 1|Left column line 2|Left column line 3");
    EXPECT_EQ(order[1], "Right column line 0|Right column line 1|Right column line 2|Right column line 3");
    EXPECT_EQ(column_counts(r.page), (std::vector<size_t>{2}));
}

TEST_F(EndToEndTest, HeadingOverColumnsStaysWhole)
{
    // No page analysis: the heading's band and the columns of the body come from the white space.
    const std::string heading = "A heading that runs right across both of the two columns below it";
    // The heading's baseline is 40 points above the first body line, against 14 between body
    // lines, and its text spans the gap between the columns.
    const Rebuild r = convert(text_at(60, 60, heading) + two_columns(100), kConvertWord);
    const auto order = texts(r.objects);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], heading);
    // Comparing the first 17 characters, or 18 for the right column, shows which column comes
    // first without fixing how its lines are joined.
    EXPECT_EQ(order[1].substr(0, 17), "Left column line ");
    EXPECT_EQ(order[2].substr(0, 18), "Right column line ");
    EXPECT_EQ(column_counts(r.page), (std::vector<size_t>{1, 2}));
}

TEST_F(EndToEndTest, IconInsideALineGoesIntoItsText)
{
    // The picture fills x 92 to 101 and stands on the baseline at 100, in the gap before the text
    // that starts at 104.
    const Rebuild r = convert(text_at(60, 100, "Press") + picture_at(92, 91, 9, 9) + text_at(104, 100, "to save the file"),
                              kConvertWord);
    size_t figures = 0, placeholders = 0;
    for (const PageObject& o : r.objects) {
        figures += o.type == kFigure ? 1 : 0;
        // A picture's place in a line is a span with a source index of 0 or more whose first
        // character has code 0. The emptiness check must come before that character is read.
        if (const TextObject* t = o.get_text())
            for (const TextLine& l : t->lines)
                for (const TextSpan& s : l.spans)
                    placeholders += s.source_index >= 0 && !s.chars.empty() && s.chars[0].unicode == 0 ? 1 : 0;
    }
    EXPECT_EQ(figures, 0u);
    EXPECT_EQ(placeholders, 1u);
}

TEST_F(EndToEndTest, ImageWithACaptionOnItBecomesOneFatObject)
{
    // The picture covers y 200 to 400, so the caption at 300 lies on it, while the body text at
    // 500 is 100 points below its edge.
    const Rebuild r = convert(picture_at(100, 200, 300, 200) + text_at(150, 300, "Caption on the picture") +
                                  text_at(60, 500, "Body text below the picture"),
                              kConvertWord);
    ASSERT_EQ(r.page.fat_objects.size(), 1u);
    const FatObject& fat = r.page.fat_objects[0];
    ASSERT_EQ(fat.objects.size(), 2u);
    EXPECT_EQ(text_of(fat.objects[0]), "Caption on the picture");
    EXPECT_EQ(fat.objects[1].type, kFigure);
    // The caption and the picture now belong to the fat object and must not appear a second time
    // among the page's objects.
    EXPECT_EQ(texts(r.objects), (std::vector<std::string>{"Body text below the picture"}));
}

TEST_F(EndToEndTest, ListMarkersStayWithTheirItems)
{
    // TeX sets a marker apart from its item, so that without page analysis it comes as a text of
    // its own; read after its item's first line, it would be a paragraph below it.
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> texts;
    };
    // Two one-line items, each marker beside its line of one block.
    const auto beside = [](const char* name, const char* first, const char* second) {
        // The markers stand 20 points left of the text and the baselines are 12 apart, so the two
        // item lines look like one block; the block has to be split for each marker to get its own
        // line.
        return Case{name, text_at(60, 100, first) + text_at(80, 100, "the outer surface curve, and") +
                            text_at(60, 112, second) + text_at(80, 112, "curves in the inner space"),
                    {std::string(first) + " the outer surface curve, and", std::string(second) + " curves in the inner space"}};
    };
    // A number, bullet, letter or numeral 20 points before the text joins its first line. A
    // bracketed word does not, nor does a number 100 points away. The byte \225 is octal for 149,
    // the bullet in WinAnsi encoding, and is read back as U+2022.
    const std::vector<Case> cases = {
        {"number before two lines",
         text_at(60, 100, "1.") + text_at(80, 100, "Use the corner of the box") + text_at(80, 112, "to find the point."),
         {"1. Use the corner of the box|to find the point."}},
        {"bullet before two lines",
         text_at(60, 100, "\225") + text_at(80, 100, "A shape name that runs on") + text_at(80, 112, "to a second line."),
         {"\u2022 A shape name that runs on|to a second line."}},
        beside("two numbers beside one block", "1.", "2."),
        beside("two lettered markers beside one block", "(a)", "(b)"),
        beside("numeral markers beside one block", "(i)", "(ii)"),
        {"second lettered marker alone",
         text_at(60, 100, "(b)") + text_at(80, 100, "curves in the inner space") + text_at(80, 112, "of the shape."),
         {"(b) curves in the inner space|of the shape."}},
        {"bracketed word before the text",
         text_at(60, 100, "(see)") + text_at(90, 100, "curves in the inner space") + text_at(90, 112, "of the shape."),
         {"(see)", "curves in the inner space|of the shape."}},
        {"number far from the text",
         text_at(60, 100, "1.") + text_at(160, 100, "Use the corner of the box") + text_at(160, 112, "to find the point."),
         {"1.", "Use the corner of the box|to find the point."}},
    };
    for (const Case& c : cases) {
        const Rebuild r = convert(c.content, kConvertWord);
        EXPECT_EQ(texts(r.objects), c.texts) << c.name;
    }
}

}  // namespace
