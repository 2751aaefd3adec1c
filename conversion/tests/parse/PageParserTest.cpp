// Whole pages through the page parser: the engine choice, the stages on TeX-made and
// mutool-made pages, vertical pages, scanned pages read by the OCR engine, and list, title,
// contents and reference regions given as page analysis from the fixture's own geometry.

#include <gtest/gtest.h>

#include <cstdio>

#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_parser.h"
#include "conversion/reconstruction/pdf_postprocessor.h"
#include "parse/ParsePages.h"

namespace {

using namespace nimbra::base;
using namespace nimbra::reconstruction;
using parse_pages::paragraph_with;
using parse_pages::text_of;

class PageParser : public parse_pages::ParsedPageTest {};

const char* kLorem =
    "Paper converters read the page as a reader does: lines become paragraphs, paragraphs keep "
    "their alignment and their indents, and the space between them stays where the author put it. ";

std::string lorem(int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += kLorem;
    return out;
}

// Paragraph regions as the page analysis gives them: from the first word of each paragraph to
// its closing word, boxes from pdftotext.
struct Paragraph {
    const char* first;
    const char* last;
};

std::string analysis(const std::vector<parse_pages::Box>& words, const std::vector<Paragraph>& paragraphs,
                     const char* kind = "paragraph")
{
    parse_pages::AnalysisJson json;
    for (const Paragraph& p : paragraphs) json.region(kind, parse_pages::span_of_boxes(words, p.first, p.last));
    return json.str();
}

const char* kSymmetricPage = "\\documentclass{article}\\usepackage[letterpaper,margin=1in]{geometry}";

TEST_F(PageParser, ParagraphsKeepTheAlignmentIndentsAndSpacingTheSourceSets)
{
    const std::string body = "\\noindent JUSTIFIED " + lorem(2) + "ENDJ\n\n" +
                             "\\begin{center}CENTRED short line\\\\ and a second centred line\\\\ ENDC\\end{center}\n" +
                             "\\begin{flushleft}FLUSHLEFT " + lorem(3) + "ENDL\\end{flushleft}\n" +
                             "\\begin{flushright}FLUSHRIGHT " + lorem(2) + "ENDR\\end{flushright}\n\n" +
                             "INDENTED " + lorem(2) + "ENDI\n\n" +
                             "\\noindent\\hangindent=2em\\hangafter=1 HANGING " + lorem(2) + "ENDH\n\n" +
                             "{\\linespread{1.6}\\selectfont SPREAD " + lorem(2) + "ENDS\\par}\n";
    const auto pdf = latex("paragraphs", body, kSymmetricPage);
    const auto words = boxes(pdf, 1, false);
    ConvertOptions options;
    Page page;
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    const std::string json = analysis(words, {{"JUSTIFIED", "ENDJ"}, {"CENTRED", "ENDC"}, {"FLUSHLEFT", "ENDL"},
                                              {"FLUSHRIGHT", "ENDR"}, {"INDENTED", "ENDI"}, {"HANGING", "ENDH"},
                                              {"SPREAD", "ENDS"}});
    ASSERT_EQ(parse(pdf, 0, page, options, json), 0);
    struct Expected {
        const char* words;
        AlignmentType alignment;
        float first_line_indent;
        float hanging_indent;
    };
    for (const Expected& e : std::vector<Expected>{{"JUSTIFIED", kAlignJustify, 0, 0},
                                                   {"CENTRED", kAlignCenter, 0, 0},
                                                   {"FLUSHLEFT", kAlignLeft, 0, 0},
                                                   {"FLUSHRIGHT", kAlignRight, 0, 0},
                                                   {"INDENTED", kAlignJustify, 15, 0},
                                                   {"HANGING", kAlignJustify, 0, 20}}) {
        const TextObject* text = paragraph_with(page, e.words);
        ASSERT_NE(text, nullptr) << e.words;
        EXPECT_EQ(text->alignment, e.alignment) << e.words;
        EXPECT_NEAR(text->first_line_indent, e.first_line_indent, 1) << e.words;
        EXPECT_NEAR(text->hanging_indent, e.hanging_indent, 1) << e.words;
    }
    // linespread 1.6 on 10-point type with 12-point leading.
    EXPECT_NEAR(paragraph_with(page, "SPREAD")->line_spacing / paragraph_with(page, "INDENTED")->line_spacing, 1.6, 0.05);
    // The paragraphs stand on the text block's left edge, 72 points in.
    EXPECT_NEAR(paragraph_with(page, "JUSTIFIED")->left_indent + page.content_rect.x0, 72, 1);
}

}  // namespace
