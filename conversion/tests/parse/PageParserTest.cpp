// Whole pages through the page parser: the engine choice, the stages on TeX-made and
// mutool-made pages, vertical pages, scanned pages read by the OCR engine, and list, title,
// contents and reference regions given as page analysis from the fixture's own geometry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <opencv2/imgcodecs.hpp>

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_logger.h"
#include "conversion/reconstruction/pdf_parser.h"
#include "conversion/reconstruction/pdf_postprocessor.h"
#include "parse/ParsePages.h"
#include "support/NumberText.h"

namespace {

using namespace nimbra::base;
using namespace nimbra::reconstruction;
using parse_pages::paragraph_with;
using parse_pages::text_of;

class PageParser : public parse_pages::ParsedPageTest {};

// The closing blank keeps repetitions apart and lets a marker such as ENDJ follow as a word of its
// own.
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
    // The region is found by these texts, so they should be words that stand nowhere else on the
    // page. The tests use capitals such as JUSTIFIED and ENDJ, which the filler text does not
    // contain.
    const char* first;
    const char* last;
};

// Gives one region per paragraph, in the order listed and of a single kind. The boxes are measured
// on the finished PDF, so a change of wording or margins needs no new coordinates.
std::string analysis(const std::vector<parse_pages::Box>& words, const std::vector<Paragraph>& paragraphs,
                     const char* kind = "paragraph")
{
    parse_pages::AnalysisJson json;
    for (const Paragraph& p : paragraphs) json.region(kind, parse_pages::span_of_boxes(words, p.first, p.last));
    return json.str();
}

// One-inch margins put the text block 72 points from the left edge, the figure the left indent is
// checked against, and make it 468 points wide.
const char* kSymmetricPage = "\\documentclass{article}\\usepackage[letterpaper,margin=1in]{geometry}";

TEST_F(PageParser, ParagraphsKeepTheAlignmentIndentsAndSpacingTheSourceSets)
{
    // Most paragraphs are long enough to fill several lines, since alignment and hanging indents
    // cannot be read from a single one. \noindent keeps the article class's own indent out of the
    // cases that expect 0.
    const std::string body = "\\noindent JUSTIFIED " + lorem(2) + "ENDJ\n\n" +
                             "\\begin{center}CENTRED short line\\\\ and a second centred line\\\\ ENDC\\end{center}\n" +
                             "\\begin{flushleft}FLUSHLEFT " + lorem(3) + "ENDL\\end{flushleft}\n" +
                             "\\begin{flushright}FLUSHRIGHT " + lorem(2) + "ENDR\\end{flushright}\n\n" +
                             "INDENTED " + lorem(2) + "ENDI\n\n" +
                             "\\noindent\\hangindent=2em\\hangafter=1 HANGING " + lorem(2) + "ENDH\n\n" +
                             "{\\linespread{1.6}\\selectfont SPREAD " + lorem(2) + "ENDS\\par}\n";
    const auto pdf = latex("paragraphs", body, kSymmetricPage);
    // boxes counts pages from 1 and parse from 0, so both calls mean the first page. The last
    // argument chooses words (false) or whole lines (true).
    const auto words = boxes(pdf, 1, false);
    ConvertOptions options;
    Page page;
    load(pdf);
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
    // The indents follow from 10-point type: the class indents a paragraph by 15 TeX points and
    // 2em is 20. In PDF points these are about 14.9 and 19.9, well within the tolerance of 1.
    // SPREAD is left out because its line spacing is compared separately.
    for (const Expected& e : std::vector<Expected>{{"JUSTIFIED", kAlignJustify, 0, 0},
                                                   {"CENTRED", kAlignCenter, 0, 0},
                                                   {"FLUSHLEFT", kAlignLeft, 0, 0},
                                                   {"FLUSHRIGHT", kAlignRight, 0, 0},
                                                   {"INDENTED", kAlignJustify, 15, 0},
                                                   {"HANGING", kAlignJustify, 0, 20}}) {
        const TextObject* text = paragraph_with(page, e.words);
        // Fatal, because the checks that follow read through the pointer.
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

// The article class sets section entries without dots, so \l@section is redefined to give them a
// leader like the subsections have. The smaller \@dotsep moves the dots together; a leader counts
// only as one unbroken run, and widely spaced dots could stay in the title.
const char* kStructuredPreamble = R"(\documentclass{article}\usepackage[letterpaper,margin=1in]{geometry}
\makeatletter\renewcommand\l@section{\@dottedtocline{1}{0em}{1.5em}}\renewcommand\@dotsep{1}\makeatother)";

// \clearpage sends "Closing" and the bibliography to page 2, which gives the contents a second
// page number. The headings style prints the first mark of a page in capitals, so the running
// headers read CONTENTS and CLOSING. The nested enumerations use letters and roman numerals,
// markers unlike those of the outer list.
const char* kStructuredBody = R"(\pagestyle{headings}
\tableofcontents
\section{Introduction}
Some text of the introduction, long enough to be a paragraph of its own on the page.
\subsection{Scope}
The scope of this small document.
\section{Lists}
\begin{enumerate}
\item First point
\begin{enumerate}
\item Inner alpha
\begin{enumerate}
\item Deep one
\item Deep two
\end{enumerate}
\item Inner beta
\end{enumerate}
\item Second point
\end{enumerate}
\begin{itemize}
\item Apples
\item Pears
\end{itemize}
\clearpage
\section{Closing}
Closing words \cite{knuth} and \cite{lamport}.
\begin{thebibliography}{9}
\bibitem{knuth} Donald Knuth. The TeXbook. Addison-Wesley, 1984.
\bibitem{lamport} Leslie Lamport. LaTeX: a document preparation system. 1994.
\end{thebibliography}
)";

// The union of the pdftotext lines from the first one starting with `first` to the next one
// starting with `last`.
Rect lines_from(const std::vector<parse_pages::Box>& lines, const std::string& first, const std::string& last)
{
    // Walks the lines in the order pdftotext gives them. A line counts when it holds the text
    // anywhere, and the line that starts the run is also tested as its end, so passing the same
    // text twice yields that one line. If the closing text never comes, the box runs on to the
    // last line.
    Rect out;
    bool inside = false;
    for (const auto& line : lines) {
        if (!inside && line.text.find(first) != std::string::npos) inside = true;
        if (!inside) continue;
        out.union_rect(line.rect, false);
        if (line.text.find(last) != std::string::npos) break;
    }
    return out;
}

// The lines lying wholly between the tops of the first line holding `first` and the next holding `last`.
Rect band_from(const std::vector<parse_pages::Box>& lines, const std::string& first, const std::string& last)
{
    // Selects by position instead of list order, so page numbers that pdftotext lists apart from
    // their titles are still included. The band reaches from the top of the first line to the
    // bottom of the last, with half a point of slack. Both texts are searched from the start of
    // the list.
    const Rect a = lines_from(lines, first, first), b = lines_from(lines, last, last);
    Rect out;
    for (const auto& line : lines) {
        if (line.rect.y0 >= a.y0 - 0.5f && line.rect.y1 <= b.y1 + 0.5f) out.union_rect(line.rect, false);
    }
    return out;
}

// The line reading exactly `text`, with the lines beside it (a heading and its number).
Rect heading(const std::vector<parse_pages::Box>& lines, const std::string& text)
{
    // The loop does not stop at a match, so the last line with exactly this text wins.
    Rect at;
    for (const auto& line : lines)
        if (line.text == text) at = line.rect;
    Rect out;
    for (const auto& line : lines) {
        // pdftotext may give the number of a heading as a line of its own. Any line whose centre
        // falls within the heading's height is joined, whatever its horizontal place.
        const float centre = (line.rect.y0 + line.rect.y1) / 2;
        if (centre > at.y0 && centre < at.y1) out.union_rect(line.rect, false);
    }
    return out;
}

// The list a title region became, found by the text of its first item.
const ListObject* heading_list(const Page& page, const std::string& text)
{
    // A numbered title is turned into a list, so it is looked up among the lists and recognised by
    // the text of its first item. The result points into the page and is valid as long as the page
    // is.
    for (const auto* object : parse_pages::column_objects(page)) {
        const ListObject* list = object->get_list();
        if (list && !list->items.empty() && text_of(list->items[0]).find(text) != std::string::npos) return list;
    }
    return nullptr;
}

// The page numbers of the contents lines LaTeX wrote into its .toc, in order.
std::vector<int> toc_pages(const std::filesystem::path& toc)
{
    std::ifstream in(toc);
    std::vector<int> pages;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 tests the start of the line alone, so other commands in the file
        // are passed over.
        if (line.rfind("\\contentsline", 0) != 0) continue;
        // \contentsline {kind}{title}{page}{anchor}: the third group at the outer level.
        std::vector<std::string> groups;
        // Counts open braces. For {section}{\numberline {1}Scope}{1}{} the inner pair takes the
        // depth to 2 and back to 1, so it stays part of the second group and the third group is
        // "1".
        int depth = 0;
        for (char c : line) {
            // The counter changes inside the conditions, even when the comparison fails. That is
            // how inner braces are counted and still fall through to be copied, while the outer
            // ones are skipped.
            if (c == '{' && depth++ == 0) {
                groups.emplace_back();
                continue;
            }
            if (c == '}' && --depth == 0) continue;
            if (depth > 0) groups.back() += c;
        }
        // Lines with fewer than three groups give no number. std::stoi throws on a page that does
        // not begin with a number, such as a roman numeral, so the document has to use arabic page
        // numbers.
        if (groups.size() >= 3) pages.push_back(std::stoi(groups[2]));
    }
    return pages;
}

// Looks through the objects in the columns and returns the first of this kind, or null. The
// pointer refers into the page passed in.
const PageObject* first_of_kind(const Page& page, ObjectType kind)
{
    for (const auto* object : parse_pages::column_objects(page))
        if (object->type == kind) return object;
    return nullptr;
}

// Pictures and other objects without a paragraph are skipped, so a header holding a logo still
// gives its text. The blank after each paragraph keeps neighbouring words from running together.
std::string band_text(const std::vector<PageObject>& band)
{
    std::string out;
    for (const PageObject& object : band)
        if (const TextObject* text = paragraph_of(object)) out += text_of(*text) + " ";
    return out;
}

TEST_F(PageParser, ContentsListsReferencesAndHeadersComeFromLayoutRegions)
{
    const auto pdf = latex("structured", kStructuredBody, kStructuredPreamble);
    load(pdf);
    auto lines = boxes(pdf, 1, true);
    parse_pages::AnalysisJson first;
    first.region("title", lines_from(lines, "Contents", "Contents"));
    // The dots in the search texts pick the contents lines: the section heading "Introduction"
    // further down has no leader and does not match.
    first.region("catalogue", band_from(lines, "Introduction.", "Closing ."));
    // The box runs from the first outer item to the second and so encloses the inner enumerations
    // as well.
    first.region("ordered_list", lines_from(lines, "1. First", "2. Second"));
    first.region("unordered_list", lines_from(lines, "Apples", "Pears"));
    first.region("header", lines_from(lines, "CONTENTS", "CONTENTS"));
    // Section titles are located by their exact line so that the number beside them is included.
    // Without it there would be no "1" or "1.1" to turn into numbering.
    first.region("title", heading(lines, "Introduction"));
    first.region("title", heading(lines, "Scope"));
    Page page;
    ASSERT_EQ(parse(pdf, 0, page, ConvertOptions{}, first.str()), 0);

    const PageObject* contents = first_of_kind(page, kCatalogue);
    ASSERT_NE(contents, nullptr);
    const std::vector<int> expected_pages = toc_pages(folder.file("structured.toc"));
    // Checks the fixture before the parser: three sections on the first page and "Closing" on the
    // second. If LaTeX broke the pages elsewhere, the test would stop here.
    ASSERT_EQ(expected_pages, (std::vector<int>{1, 1, 1, 2}));
    const auto& entries = contents->get_catalogue()->entries;
    // Also guards the loop, which uses the same index for the entries, the expected pages and the
    // four titles.
    ASSERT_EQ(entries.size(), expected_pages.size());
    const wchar_t* titles[] = {L"Introduction", L"Scope", L"Lists", L"Closing"};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].page, expected_pages[i]) << i;
        // The code for a run of dots, the same that "Introduction.........5" gives in the contents
        // line tests.
        EXPECT_EQ(entries[i].leader, 2) << i;
        EXPECT_NE(entries[i].title.find(titles[i]), std::wstring::npos) << i;
    }

    const PageObject* numbered = first_of_kind(page, kOrderedList);
    ASSERT_NE(numbered, nullptr);
    // Numbered titles become lists too, so the first ordered list on the page need not be the
    // enumeration. The outer list is therefore found by its first item's text.
    const ListObject* outer = nullptr;
    for (const auto* object : parse_pages::column_objects(page)) {
        const ListObject* list = object->get_list();
        if (list && !list->items.empty() && text_of(list->items[0]).find("First point") != std::string::npos)
            outer = list;
    }
    ASSERT_NE(outer, nullptr);
    // The inner enumerations' markers have other formats: their lines continue the outer items.
    ASSERT_EQ(outer->items.size(), 2u);
    // items_info runs parallel to items, one entry for each.
    ASSERT_EQ(outer->items_info.size(), 2u);
    EXPECT_EQ(outer->items_info[0].level, 0);
    EXPECT_EQ(outer->items_info[1].reserved1, 2);
    ASSERT_EQ(outer->numbering.levels.size(), 1u);
    // In Word's numbering patterns %1 stands for the number on the first level, so the two items
    // read "1." and "2.".
    EXPECT_EQ(outer->numbering.levels[0].level_text, "%1.");
    // Position 0 means that the marker "2." has moved out of the text into the numbering; left in
    // both places it would be printed twice.
    EXPECT_EQ(text_of(outer->items[1]).find("Second point"), 0u);

    const PageObject* bullets = first_of_kind(page, kUnorderedList);
    ASSERT_NE(bullets, nullptr);
    ASSERT_EQ(bullets->get_list()->items.size(), 2u);
    ASSERT_EQ(bullets->get_list()->numbering.levels.size(), 1u);
    EXPECT_EQ(bullets->get_list()->numbering.levels[0].num_fmt, LevelNumFmt::bullet);
    EXPECT_NE(text_of(bullets->get_list()->items[1]).find("Pears"), std::string::npos);

    EXPECT_NE(band_text(page.headers).find("CONTENTS"), std::string::npos);

    // Numbered section titles: "1" on the first level, "1.1" on the second with its path.
    const ListObject* introduction = heading_list(page, "Introduction");
    ASSERT_NE(introduction, nullptr);
    ASSERT_EQ(introduction->items_info.size(), 1u);
    EXPECT_EQ(introduction->items_info[0].level, 0);
    EXPECT_EQ(introduction->items_info[0].reserved1, 1);
    // The section number must be gone from the title's text, since the list numbering supplies it.
    EXPECT_EQ(text_of(introduction->items[0]).find("1"), std::string::npos);
    const ListObject* scope = heading_list(page, "Scope");
    ASSERT_NE(scope, nullptr);
    ASSERT_EQ(scope->items_info.size(), 1u);
    EXPECT_EQ(scope->items_info[0].level, 1);
    // The whole path is kept, not just the last figure. Levels count from 0, so "1.1" has level 1
    // and two numbers.
    EXPECT_EQ(scope->items_info[0].numbers, (std::vector<int>{1, 1}));

    // The second page needs its own boxes and its own analysis; positions from the first page
    // would select the wrong text.
    lines = boxes(pdf, 2, true);
    parse_pages::AnalysisJson second;
    second.region("reference", lines_from(lines, "[1] Donald", "[2] Leslie"));
    second.region("header", lines_from(lines, "CLOSING", "CLOSING"));
    Page closing;
    ASSERT_EQ(parse(pdf, 1, closing, ConvertOptions{}, second.str()), 0);
    const PageObject* references = first_of_kind(closing, kReference);
    ASSERT_NE(references, nullptr);
    const auto& items = references->get_reference()->entries;
    ASSERT_EQ(items.size(), 2u);  // the two \bibitem entries
    // Unlike list items, references keep their "[1]" marker as part of the text.
    EXPECT_EQ(text_of(items[0]).find("[1] Donald Knuth"), 0u);
    EXPECT_EQ(text_of(items[1]).find("[2] Leslie Lamport"), 0u);
    EXPECT_NE(band_text(closing.headers).find("CLOSING"), std::string::npos);
}

// A rendering of a TeX page made a scanned page, read by the OCR engine from a page analysis
// whose lines are the original's words.
TEST_F(PageParser, AScannedPageIsReadFromTheRecognisedLines)
{
    const auto pdf = latex("original", "\\noindent FIRST " + lorem(2) + "\n\n\\noindent SECOND " + lorem(1), kSymmetricPage);
    // Taken from the original, since the scan made below is a picture without text to measure.
    const auto words = boxes(pdf, 1, false);
    const auto png = folder.file("scan.png");
    auto r = orlo::test::runTool({"mutool", "draw", "-q", "-r", "150", "-o", png.string(), pdf.string(), "1"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto scan = folder.file("scan.pdf");
    // At 150 dots per inch a Letter page becomes 1275 x 1650 pixels. Fixing the page size brings
    // the scan back to 612 x 792 points, so the word boxes measured on the original fit it
    // unchanged.
    r = orlo::test::runTool({"img2pdf", "--pagesize", "Letter", "-o", scan.string(), png.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    load(scan);
    PDFManager::get_image_path("", 0);  // the rendering the page analysis is made from
    ConvertOptions options;
    options.enable_ai_layout = false;
    options.enable_ocr = true;
    options.ocr_option = 1;
    ASSERT_TRUE(PDFParser::uses_ocr_engine(options));  // scanned: the OCR engine even on option 1
    parse_pages::AnalysisJson json;
    // Each word goes in as a line of its own. Finding "Paper" in the paragraph that holds "FIRST"
    // therefore shows that the pieces were joined again.
    for (const auto& word : words) json.line(word.text, word.rect);
    Page page;
    ASSERT_EQ(parse(scan, 0, page, options, json.str()), 0);

    EXPECT_NEAR(page.width, 612, 1);
    const TextObject* first = paragraph_with(page, "FIRST");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(text_of(*first).find("Paper"), std::string::npos);
    EXPECT_NE(paragraph_with(page, "SECOND"), nullptr);
    // The text painted out of the page picture makes the background; Word takes it as a page picture.
    const auto background = std::find_if(page.images.begin(), page.images.end(), [&](const ImageSpan& image) {
        // The background is told from other pictures by its extent: it starts at the left edge and
        // ends exactly at the page's width.
        return !image.pixels.empty() && image.rect.x0 == 0 && image.rect.x1 == page.width;
    });
    EXPECT_NE(background, page.images.end());
    EXPECT_TRUE(is_valid_rect(page.content_rect));
}

TEST_F(PageParser, TheOcrEngineIsChosenByOptionAndPage)
{
    const auto pdf = folder.makePdf("text.pdf");
    // uses_ocr_engine receives the options alone, so the page it judges is the one loaded here,
    // which has text.
    load(pdf);
    struct Case {
        bool enable_ocr;
        int ocr_option;
        bool ocr_engine;
    };
    // With recognition switched off, option 3 has no effect. On a page with text, options 0 to 2
    // keep the ordinary engine, while 3 and 7 select the other; the scanned page above gets it on
    // option 1 already.
    for (const Case& c : std::vector<Case>{{false, 3, false}, {true, 0, false}, {true, 1, false}, {true, 2, false},
                                           {true, 3, true}, {true, 7, true}}) {
        ConvertOptions options;
        options.enable_ocr = c.enable_ocr;
        options.ocr_option = c.ocr_option;
        EXPECT_EQ(PDFParser::uses_ocr_engine(options), c.ocr_engine) << c.enable_ocr << " " << c.ocr_option;
    }
}

// mutool pages: text written top to bottom, and a page larger than Word takes.
TEST_F(PageParser, AVerticalPageIsParsedTurnedAndHandedBackUnturned)
{
    std::string content = "%%MediaBox 0 0 400 600\n%%Font F1 Helvetica\n";
    for (int column = 0; column < 6; ++column) {
        // The matrix 0 -1 1 0 turns the text a quarter clockwise so that it runs down the page.
        // The columns start 40 points below the top and step from x = 340 to 140, right to left,
        // which turned upright makes six lines from top to bottom.
        content += "BT /F1 14 Tf 0 -1 1 0 " + std::to_string(340 - 40 * column) +
                   " 560 Tm (Vertical column of text number " + std::to_string(column) + ") Tj ET\n";
    }
    folder.writeFile("vertical.txt", content);
    const auto pdf = folder.file("vertical.pdf");
    const auto r = orlo::test::runTool({"mutool", "create", "-o", pdf.string(), folder.file("vertical.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Page page;
    ASSERT_EQ(parse(pdf, 0, page), 0);
    EXPECT_FALSE(page.horizontal);
    // A page still turned would report 600 x 400 here, with columns reaching past the limit of 401
    // checked below.
    EXPECT_NEAR(page.width, 400, 1);
    EXPECT_NEAR(page.height, 600, 1);
    size_t objects = 0;
    for (const auto& section : page.sections)
        for (const auto& column : section.columns) {
            objects += column.objects.size();
            EXPECT_LE(column.rect.x1, 401);  // back in the page's own orientation
            EXPECT_LE(column.rect.y1, 601);
        }
    // Without this the checks inside the loop could pass on a page that has no columns.
    EXPECT_GT(objects, 0u);
}

TEST_F(PageParser, WordPagesOverTheLargestSizeAreScaled)
{
    const auto pdf = folder.makePdf("large.pdf", 1, 2000, 1000);
    // The same file goes through two writers: the size limit belongs to Word, so HTML has to keep
    // the full width of 2000.
    Page word, html;
    ASSERT_EQ(parse(pdf, 0, word), 0);
    EXPECT_LE(std::max(word.width, word.height), PDFPostprocessor::kMaxWordPageSide + 0.01f);
    ASSERT_EQ(parse(pdf, 0, html, plain_options(), "", kConvertHtml), 0);
    EXPECT_NEAR(html.width, 2000, 1);
}

TEST_F(PageParser, AFailingStageEndsThePageWithItsCode)
{
    const auto pdf = folder.makePdf("page.pdf");
    load(pdf);
    // The log is what shows how far the parser got, so it is switched on before the run and off
    // again afterwards to keep later tests quiet.
    nimbra::SetLogger(true, false);
    testing::internal::CaptureStdout();
    Page page;
    // Without a page handle the page preprocessor answers 4; nothing is rebuilt.
    const int code = PDFParser(kConvertWord).page_parse(nullptr, plain_options(), Matrix{}, &page);
    // Ends the capture before the checks, so that their own messages reach the real output.
    const std::string log = testing::internal::GetCapturedStdout();
    nimbra::SetLogger(false, false);
    // The stage's code is returned unchanged. The log names the failed stage and lacks the closing
    // message, and the page has no sections, so nothing ran after the failure.
    EXPECT_EQ(code, 4);
    EXPECT_NE(log.find("[INFO] process\tstart PreProcess."), std::string::npos) << log;
    EXPECT_NE(log.find("[INFO] process\tPreProcess failed, err code is: 4"), std::string::npos) << log;
    EXPECT_EQ(log.find("Process finish."), std::string::npos) << log;
    EXPECT_TRUE(page.sections.empty());
}

TEST_F(PageParser, TwoColumnsAreMeasuredInTheirOwnColumn)
{
    const auto pdf = latex("columns", "LEFTCOLUMN " + lorem(6) + "\n\n" + lorem(6) + "\n\n" + lorem(6),
                           "\\documentclass[twocolumn]{article}\\usepackage[letterpaper,margin=1in]{geometry}");
    Page page;
    ASSERT_EQ(parse(pdf, 0, page), 0);
    const Section* band = nullptr;
    // Other sections, such as one for a page number, may have a single column. The last section
    // with two columns is kept.
    for (const auto& section : page.sections)
        if (section.column_count >= 2 && section.columns.size() == 2) band = &section;
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(band->columns.size(), 2u);
    // The text block is 468 points wide, so with the class's 10-point gap the second column starts
    // about 239 points in. Indents measured from the block would be far over the limit of 20
    // there.
    for (const Column& column : band->columns) {
        ASSERT_FALSE(column.objects.empty());
        for (const PageObject& object : column.objects) {
            const TextObject* text = paragraph_of(object);
            // One or two lines say little about the left edge, since the first may carry the
            // paragraph's indent.
            if (text == nullptr || text->lines.size() < 3) continue;
            // Measured against its own column: it stands at the column's left edge.
            EXPECT_LT(text->left_indent, 20) << text_of(*text).substr(0, 30);
        }
    }
    // Columns are stored from left to right and must not overlap.
    EXPECT_LT(band->columns[0].rect.x1, band->columns[1].rect.x0);
}

// multicol sets its footnotes across the page, closer under the columns than a band's gap.
TEST_F(PageParser, ColumnsOverAFootnoteAcrossThePageStayColumns)
{
    const auto pdf = latex("multicols",
                           "\\begin{multicols}{2}LEFTCOLUMN " + lorem(4) +
                               "\\footnote{A footnote set right across the page under both of the columns.} " +
                               lorem(30) + "\\end{multicols}",
                           "\\documentclass{article}\\usepackage[letterpaper,margin=1in]{geometry}\\usepackage{multicol}");
    Page page;
    ASSERT_EQ(parse(pdf, 0, page), 0);
    const Section* band = nullptr;
    for (const auto& section : page.sections)
        if (section.columns.size() == 2) band = &section;
    ASSERT_NE(band, nullptr);
    for (const Column& column : band->columns)
        EXPECT_FALSE(column.objects.empty());
    const TextObject* note = paragraph_with(page, "footnote set right across");
    ASSERT_NE(note, nullptr);
    // The phrase opens the filler text of the columns. Finding it here would mean that column
    // lines were merged into the footnote.
    EXPECT_EQ(text_of(*note).find("Paper converters"), std::string::npos) << "the footnote is a paragraph of its own";
}

// A mutool page of `content` (points from the top of a 612 x 792 page) in 9-point Courier.
std::filesystem::path courier_page(orlo::test::FixtureFolder& folder, const std::string& name, const std::string& content)
{
    folder.writeFile(name + ".txt", "%%MediaBox 0 0 612 792\n%%Font F1 Courier\n" + content);
    const auto pdf = folder.file(name + ".pdf");
    const auto r = orlo::test::runTool({"mutool", "create", "-o", pdf.string(), folder.file(name + ".txt").string()});
    // Not fatal, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns a path.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return pdf;
}

std::string courier_at(float x, float y, const std::string& text)
{
    // PDF measures upwards from the bottom, so y is taken from the page height: 80 from the top
    // becomes 712. The text goes into a PDF string as it stands, so the caller has to escape
    // backslashes and parentheses.
    return "BT /F1 9 Tf " + orlo::test::decimalText(x) + " " + orlo::test::decimalText(792 - y) + " Td (" + text + ") Tj ET\n";
}

// The text of the page's one listing, null when it has none or more than one.
const TextObject* only_listing(const Page& page)
{
    // Counts to the end instead of stopping at the first, so a listing broken into two blocks
    // gives null and fails the test.
    const TextObject* found = nullptr;
    size_t count = 0;
    for (const auto* object : parse_pages::column_objects(page))
        if (object->type == kCode) {
            ++count;
            found = object->get_text();
        }
    return count == 1 ? found : nullptr;
}

// The most columns a section of the page has.
size_t most_columns(const Page& page)
{
    size_t most = 0;
    for (const auto& section : page.sections) most = std::max(most, section.columns.size());
    return most;
}

TEST_F(PageParser, AFramedListingIsOneBlockOfItsRows)
{
    // Rules across at 200 and 290, sides a corner's width outside their ends (as R's manuals
    // draw the frame of an example), rows of figures set in columns inside.
    std::string content = "0.4 w\n120 592 m 480 592 l S\n120 502 m 480 502 l S\n114 586 m 114 508 l S\n486 586 m 486 508 l S\n";
    const std::vector<std::vector<std::string>> rows = {
        {"Price", "Floor", "Area", "Rooms"}, {"52.00", "111.0", "830", "5"}, {"54.75", "128.0", "710", "5"},
        {"57.50", "101.0", "1000", "5"}, {"57.50", "131.0", "690", "6"}};
    // The content stays between the rules at 200 and 290: this heading at 212, the five rows from
    // 228 to 272 in steps of 11, and the dots at 283.
    content += courier_at(130, 212, "Input file form without row labels:");
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            content += courier_at(140 + 70 * float(c), 228 + 11 * float(r), rows[r][c]);
    content += courier_at(140, 283, "...");
    // Stands above the frame and must stay out of the listing, which is why the count below is the
    // five rows plus two: the heading and the dots.
    content += courier_at(72, 150, "The first few lines of a file to be read as a data frame:");
    Page page;
    ASSERT_EQ(parse(courier_page(folder, "framed", content), 0, page), 0);
    const TextObject* text = only_listing(page);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->lines.size(), rows.size() + 2);
    EXPECT_EQ(text->lines[2].get_text().find("52.00"), 0u);
    EXPECT_NE(text->lines[2].get_text().find("830"), std::string::npos);
    EXPECT_FALSE(text->tab_stops.empty()) << "the columns of the rows stay in their places";
    // The aligned figures inside the frame must not be taken for columns of the page.
    EXPECT_EQ(most_columns(page), 1u);
}

TEST_F(PageParser, LineNumbersStartTheLinesOfTheirListing)
{
    std::string content = courier_at(72, 80, "The code below is numbered line by line.");
    for (int k = 0; k < 6; ++k) {
        // Number and code share a baseline but are separate pieces of text. Courier's 9-point
        // glyphs are 5.4 wide, so the number ends at 71.4 and leaves a gap of 12.6 before the code
        // at 84.
        content += courier_at(66, 100 + 11 * float(k), std::to_string(k + 1));
        // Four backslashes in the source put two into the PDF string, where they are the escape
        // for one, so the page shows \macro0{argument}.
        content += courier_at(84, 100 + 11 * float(k), "\\\\macro" + std::to_string(k) + "{argument}");
    }
    Page page;
    ASSERT_EQ(parse(courier_page(folder, "numbered", content), 0, page), 0);
    const TextObject* text = only_listing(page);
    ASSERT_NE(text, nullptr);
    // Six lines, not twelve: each number is joined to its code, and the sentence above stays
    // outside.
    ASSERT_EQ(text->lines.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(text->lines[size_t(k)].get_text().find(std::to_string(k + 1)), 0u) << "line " << k;
    EXPECT_EQ(most_columns(page), 1u);
}

TEST_F(PageParser, HeaderPicturesAndTitlesWithoutTextPassSafely)
{
    // OpenCV takes rows before columns, so this is 80 wide and 40 high, the proportions it is
    // drawn with below.
    cv::Mat logo(40, 80, CV_8UC3, cv::Scalar(20, 120, 200));
    ASSERT_TRUE(cv::imwrite(folder.file("logo.png").string(), logo));
    folder.writeFile("header.txt", "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n%%Image Im1 " +
                                       folder.file("logo.png").string() +
                                       "\nq 80 0 0 40 72 730 cm /Im1 Do Q\n"
                                       "BT /F1 10 Tf 200 745 Td (Running header of the document) Tj ET\n"
                                       "BT /F1 18 Tf 72 650 Td (A Title Line) Tj ET\n"
                                       "BT /F1 11 Tf 72 600 Td (Body text of the page under the title.) Tj ET\n");
    const auto pdf = folder.file("header.pdf");
    const auto r = orlo::test::runTool({"mutool", "create", "-o", pdf.string(), folder.file("header.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    load(pdf);
    const auto lines = boxes(pdf, 1, true);
    parse_pages::AnalysisJson json;
    json.region("header", lines_from(lines, "Running", "Running"));
    // Given by hand because boxes lists text alone. The picture is drawn at (72, 730) with 80 x 40
    // points, and from the top of a 792-point page that is 792 - 770 = 22 to 792 - 730 = 62.
    json.region("header", Rect{72, 22, 152, 62});  // the picture
    json.region("title", lines_from(lines, "A Title", "A Title"));
    json.region("paragraph", lines_from(lines, "Body", "Body"));
    // The same analysis runs for three output types, each on a new page, so nothing left from one
    // run can satisfy the checks of the next.
    for (ConvertType type : {kConvertWord, kConvertHtml, kConvertPpt}) {
        Page page;
        ASSERT_EQ(parse(pdf, 0, page, ConvertOptions{}, json.str(), type), 0) << type;
        EXPECT_NE(band_text(page.headers).find("Running header"), std::string::npos) << type;
        EXPECT_NE(paragraph_with(page, "A Title Line"), nullptr) << type;
    }
}

TEST_F(PageParser, ARecognisedTableTakesItsCellText)
{
    const auto pdf = latex("table", "Above the table.\n\n\\vspace{1cm}\\begin{tabular}{|l|l|}\\hline CELLA & CELLB \\\\\\hline "
                                    "CELLC & CELLD \\\\\\hline\\end{tabular}\n\n\\vspace{1cm}Below the table.",
                           kSymmetricPage);
    load(pdf);
    const auto words = boxes(pdf, 1, false);
    Rect grid = parse_pages::span_of_boxes(words, "CELLA", "CELLD");
    // The words end short of the ruled lines. Six points to each side match LaTeX's default cell
    // padding, and four above and below take the box out towards the rules.
    grid = {grid.x0 - 6, grid.y0 - 4, grid.x1 + 6, grid.y1 + 4};
    parse_pages::AnalysisJson json;
    json.table(grid, 2, 2);
    // "Below the table." is given no region on purpose of the last check: text outside the
    // analysed regions must still arrive as a paragraph.
    json.region("paragraph", parse_pages::span_of_boxes(words, "Above", "table."));
    Page page;
    ASSERT_EQ(parse(pdf, 0, page, ConvertOptions{}, json.str()), 0);
    const PageObject* object = first_of_kind(page, kStandardTable);
    ASSERT_NE(object, nullptr);
    const TableObject* table = object->get_table();
    EXPECT_EQ(table->rows, 2);
    EXPECT_EQ(table->cols, 2);
    // The texts of all cells are gathered into one string, with a bar after each paragraph, so the
    // checks ask whether the words arrived in the table and not which cell holds them.
    std::string cells;
    for (const auto& texts : table->cell_texts)
        for (const auto& text : texts) cells += text_of(text) + "|";
    for (const char* word : {"CELLA", "CELLB", "CELLC", "CELLD"}) EXPECT_NE(cells.find(word), std::string::npos) << cells;
    EXPECT_NE(paragraph_with(page, "Below the table."), nullptr);
}

}  // namespace
