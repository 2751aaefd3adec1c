// The PowerPoint converter: which page objects become which shapes and in what order, the slide
// size, pictures with and without the figure option, and the front door's PowerPoint entry
// point and flat forwarder on mutool-made PDFs, with page models made in the test standing in
// for the page parser.

#include <algorithm>
#include <set>

#include "conversion/converter.h"
#include "conversion/nimbra_conversion.h"
#include "conversion/nimbrakit_conversion_c.h"
#include "conversion/writers/ppt/pptx.h"
#include "ppt/PptFixtures.h"
#include "support/NumberText.h"
#include "word/AnalysedPages.h"

namespace ppt_fixtures {
namespace {

using nimbra::conversion::TPDFConversion;
using nimbra::conversion::ppt::Pptx;
using orlo::test::Fed;

// Builds an object whose record matches its kind, so one helper serves body text, titles, captions
// and page furniture. The kind is written to both the object and its text record. For a kind that
// is not a title and has no text record, the words are silently left out and the object stays
// empty.
PageObject text_item(ObjectType kind, const std::string& text, Rect rect = {72, 100, 300, 114})
{
    PageObject object(kind, rect, 1, 0);
    TextObject value = paragraph({{span(text)}}, rect);
    value.type = kind;
    if (kind == kTitle)
        object.get_list()->text = value;  // a title keeps its paragraph in its list record
    else if (object.get_text())
        *object.get_text() = value;
    return object;
}

// A page of one column holding one object (page objects are moved, never copied).
Page page_with(int number, PageObject object, float width = 612, float height = 792)
{
    // The empty section list still has to yield a page with one section and one column, because
    // the next line indexes both without a check. The object arrives by value and is moved on, so
    // callers pass temporaries or use std::move.
    Page page = orlo::test::pageOf(number, {}, width, height);
    page.sections[0].columns[0].objects.push_back(std::move(object));
    return page;
}

// The channel count shows in the file type: the walk-order test expects the four-channel figure as
// a .png and its other pictures as .jpg.
PageObject figure_item(Rect rect, int channels = 3) { return orlo::test::figureItem(rect, 4, 4, channels); }

PageObject table_item(const std::string& text)
{
    PageObject object = orlo::test::tableItem({{text}}, {72, 400, 300, 430});
    // The table has a single cell, so it gets a single border entry; a helper with more cells
    // would have to size this to match.
    object.get_table()->cell_borders.resize(1);
    return object;
}

// Makes a one-level, one-item numbered list. The "%1." pattern belongs to the numbering and not to
// the item, which is why the walk-order test expects the bare word "item" in the shape.
PageObject list_item(const std::string& text)
{
    PageObject object(kOrderedList, {72, 450, 300, 470}, 1, 0);
    ListObject* list = object.get_list();
    ListLevelStyle level;
    level.level_text = "%1.";
    list->numbering.levels = {level};
    list->items = {paragraph({{span(text)}}, {90, 450, 300, 462})};
    return object;
}

// Gives one catalogue body per string. The converter is expected to turn them into separate text
// shapes, so two entries add two lines to the summary.
PageObject catalogue_item(const std::vector<std::string>& entries)
{
    PageObject object(kCatalogue, {72, 500, 300, 540}, 1, 0);
    for (const std::string& e : entries) {
        CatalogueBody body;
        body.paragraph = paragraph({{span(e)}});
        object.get_catalogue()->entries.push_back(body);
    }
    return object;
}

// Works like catalogue_item, but the entries are plain paragraphs without a body around them. They
// too are expected as one shape per entry.
PageObject reference_item(const std::vector<std::string>& entries)
{
    PageObject object(kReference, {72, 550, 300, 590}, 1, 0);
    for (const std::string& e : entries)
        object.get_reference()->entries.push_back(paragraph({{span(e)}}));
    return object;
}

// What each shape of a slide is: "text:<words>", "picture:<media file>" or "table:<words>".
std::vector<std::string> shape_summary(const std::filesystem::path& pptx, int slide)
{
    // A slide names its pictures by relationship id, so both the slide part and its .rels part are
    // needed to get from a shape to a media file.
    const auto xml = part(pptx, "ppt/slides/slide" + std::to_string(slide) + ".xml");
    const auto rels = part(pptx, "ppt/slides/_rels/slide" + std::to_string(slide) + ".xml.rels");
    std::vector<std::string> result;
    // Children are read in document order, which is also the stacking order, so the result checks
    // order as well as content. Elements other than the three kinds below, such as the group
    // properties that open the tree, are passed over. For a table, XPath string() takes the first
    // matching node, so the words come from the first row alone.
    for (pugi::xml_node node : xml.child("p:sld").child("p:cSld").child("p:spTree").children()) {
        const std::string name = node.name();
        if (name == "p:sp")
            result.push_back("text:" + Value(node, "string(p:txBody)"));
        else if (name == "p:graphicFrame")
            result.push_back("table:" + Value(node, "string(.//a:tbl/a:tr)"));
        else if (name == "p:pic") {
            const std::string id = Value(node, "p:blipFill/a:blip/@r:embed");
            const std::string target = Value(rels, "//Relationship[@Id='" + id + "']/@Target");
            // Keeps what follows the last underscore, so a target ending in "_3.jpg" gives
            // "3.jpg". With no underscore, rfind returns npos, adding 1 wraps to 0, and the whole
            // target is kept.
            result.push_back("picture:" + target.substr(target.rfind('_') + 1));
        }
    }
    return result;
}

class PptxConverterTest : public orlo::test::InputTest {
protected:
    // Two pages matter here: the entry point test expects two words, and the per-page test expects
    // two files.
    void SetUp() override { input = folder.makePdf("input.pdf", 2); }
    std::filesystem::path input;
};

TEST_F(PptxConverterTest, PageObjectsBecomeShapesInWalkOrder)
{
    const auto output = folder.file("deck.pptx");
    {
        Fed<Pptx> writer(input, output);
        Page page = orlo::test::pageOf(1, {});
        // Footers are expected ahead of headers on the slide. Of the footer objects the page
        // number and the figure survive and the table does not; of the header objects the title
        // survives, while the header-kind text and the list do not.
        page.footers.push_back(text_item(kPageNumber, "foot"));
        page.footers.push_back(figure_item({0, 700, 40, 740}));
        page.footers.push_back(table_item("dropped-footer-table"));
        page.headers.push_back(text_item(kHeader, "dropped-header-kind"));
        page.headers.push_back(text_item(kTitle, "head"));
        page.headers.push_back(list_item("dropped-header-list"));
        page.images.push_back(picture({300, 300, 340, 340}));
        auto& objects = page.sections[0].columns[0].objects;
        objects.push_back(figure_item({72, 150, 150, 200}, 4));
        objects.push_back(text_item(kParagraph, "body"));
        objects.push_back(table_item("cell"));
        objects.push_back(list_item("item"));
        objects.push_back(catalogue_item({"chapter-one", "chapter-two"}));
        objects.push_back(reference_item({"ref-one", "ref-two"}));
        // Text of the footer kind is dropped even in a body column, so the kind decides and not
        // the place.
        objects.push_back(text_item(kFooter, "dropped-footer-kind"));
        objects.push_back(text_item(kCode, "code"));
        objects.push_back(figure_item({72, 600, 150, 650}));
        // The fat object's caption and table are expected after the column's last text, "code".
        FatObject fat;
        fat.objects.push_back(figure_item({400, 100, 450, 150}));
        fat.objects.push_back(text_item(kFigureCaption, "caption"));
        fat.objects.push_back(table_item("fat-cell"));
        page.fat_objects.push_back(std::move(fat));
        writer.add(std::move(page));
        ASSERT_EQ(writer.finish(), nimbra::base::kSuccess);
    }
    ASSERT_TRUE(orlo::test::docx::WellFormedPackage(output));
    // The empty background takes picture number 2 and leaves a gap.
    EXPECT_EQ(shape_summary(output, 1),
              (std::vector<std::string>{"text:foot", "picture:1.jpg", "text:head", "picture:3.jpg", "picture:4.png",
                                        "picture:5.jpg", "text:body", "table:cell", "text:item", "text:chapter-one",
                                        "text:chapter-two", "text:ref-one", "text:ref-two", "text:code",
                                        "text:caption", "table:fat-cell"}));
}

TEST_F(PptxConverterTest, FiguresOptionLeavesPagePicturesInPlace)
{
    const auto output = folder.file("deck.pptx");
    nimbra::base::ConvertOptions options;
    // The option holds back figure objects, here one in the header and one in the column. The
    // background and the page image are plain pictures and stay. They are numbered 1 and 2, so the
    // skipped header figure uses up no number.
    options.contain_image = false;
    {
        // Nothing calls finish() here, so the file must be complete once the writer goes out of
        // scope; the summary has to be read after the block.
        Fed<Pptx> writer(input, output, options);
        Page page = orlo::test::pageOf(1, {});
        page.background = picture({0, 0, 612, 792});
        page.images.push_back(picture({300, 300, 340, 340}));
        page.headers.push_back(figure_item({0, 0, 40, 40}));
        page.sections[0].columns[0].objects.push_back(figure_item({72, 150, 150, 200}));
        writer.add(std::move(page));
    }
    EXPECT_EQ(shape_summary(output, 1), (std::vector<std::string>{"picture:1.jpg", "picture:2.jpg"}));
}

TEST_F(PptxConverterTest, EverySlideHasTheFirstPagesSize)
{
    const auto output = folder.file("deck.pptx");
    {
        Fed<Pptx> writer(input, output);
        writer.add(page_with(1, text_item(kParagraph, "first"), 595.3f, 841.9f));
        writer.add(page_with(2, text_item(kParagraph, "second", {700, 500, 800, 520}), 1000, 600));
    }
    const auto presentation = part(output, "ppt/presentation.xml");
    // Sizes are cut to whole points before they become EMUs at 12700 per point. The height shows
    // it: 841.9 gives 841, or 10680700, where rounding would give 842.
    EXPECT_EQ(Value(presentation, "/p:presentation/p:sldSz/@cx"), std::to_string(595 * 12700));
    EXPECT_EQ(Value(presentation, "/p:presentation/p:sldSz/@cy"), std::to_string(841 * 12700));
    // The second page is 1000 points wide but its slide keeps the first page's 595. Positions are
    // not scaled to fit, so x = 700 stays 700 points, past the right edge of the slide.
    EXPECT_EQ(Value(part(output, "ppt/slides/slide2.xml"), "//p:sp/p:spPr/a:xfrm/a:off/@x"),
              std::to_string(700 * 12700));
    EXPECT_EQ(shape_summary(output, 2), std::vector<std::string>{"text:second"});
}

TEST_F(PptxConverterTest, CancelledConverterWritesNoFile)
{
    const auto output = folder.file("deck.pptx");
    {
        Fed<Pptx> writer(input, output);
        writer.add(page_with(1, text_item(kParagraph, "never")));
        // The page is already added when the cancel comes, so this covers content that was taken
        // in and must not be written. The file is looked for after the block, which also covers
        // the writer's destruction.
        writer.cancel();
        EXPECT_EQ(writer.finish(), nimbra::base::kCancelled);
    }
    EXPECT_FALSE(std::filesystem::exists(output));
}

// Pages the test makes instead of parsed ones: a paragraph naming the page, on a page of the
// PDF page's size.
class TestPages {
public:
    // The parser is set through a static call and so is shared by all conversions in the process.
    // The object must outlive the conversion it serves, and its destructor puts an empty parser
    // back so that later tests do not get these pages.
    TestPages()
    {
        nimbra::common::Converter::set_page_parser([](nimbra::base::ConvertType, VTQPDFPage*,
                                                      const nimbra::base::ConvertOptions&, const nimbra::base::Matrix&,
                                                      Page* page) {
            const std::vector<std::string> words = {"", "aardvark", "bison"};
            // Read before the page is overwritten below. Page numbers start at 1, so words[0] is a
            // filler: page 1 says "aardvark", page 2 "bison" and later ones "more". The width is
            // 300 + n, which lets a test tell pages apart by size.
            const int n = page->page_number;
            *page = page_with(n, text_item(kParagraph, n < 3 ? words[size_t(n)] : "more"), float(300 + n), 400);
            return nimbra::base::kSuccess;
        });
    }
    ~TestPages() { nimbra::common::Converter::set_page_parser({}); }
};

TEST_F(PptxConverterTest, EntryPointWritesThePresentation)
{
    // It needs a name: an unnamed temporary would be destroyed at the end of this statement and
    // take the parser with it before the conversion starts.
    const TestPages pages;
    const auto output = folder.file("out.pptx");
    ASSERT_EQ(TPDFConversion::StartPDFToPpt(input.c_str(), "", output.c_str(), {}, nullptr), nimbra::base::kSuccess);
    ASSERT_TRUE(orlo::test::docx::WellFormedPackage(output));
    EXPECT_EQ(impress_words(folder, output), (std::vector<std::string>{"aardvark", "bison"}));
    // No staging file is left beside it.
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(e.path().filename().string().rfind(".out.pptx", 0), 0u) << e.path();
}

TEST_F(PptxConverterTest, FlatForwarderWritesOnePresentationPerPage)
{
    const TestPages pages;
    std::filesystem::create_directories(folder.file("per-page"));
    // Value-initialised, so each flag not set below is false or zero.
    TPDF_ConvertOptions options{};
    options.contain_image = true;
    options.output_document_per_page = true;
    // With one document per page the output argument is a folder, created above, and not a file
    // name.
    ASSERT_EQ(TPDF_StartPDFToPpt(input.c_str(), "", folder.file("per-page").c_str(), options, nullptr), 0);
    std::vector<std::filesystem::path> written;
    for (const auto& e : std::filesystem::directory_iterator(folder.file("per-page")))
        if (e.path().extension() == ".pptx")
            written.push_back(e.path());
    // Checked before the loop, since the set of widths alone would not reveal an extra file that
    // repeats a size.
    ASSERT_EQ(written.size(), 2u);
    // Directory iteration has no fixed order, so the widths are collected in a set. Page 1 gives
    // 301 * 12700 = 3822700 and page 2 gives 3835400.
    std::set<std::string> widths;
    for (const auto& file : written) {
        EXPECT_EQ(Value(part(file, "docProps/app.xml"), "/Properties/Slides"), "1");
        widths.insert(Value(part(file, "ppt/presentation.xml"), "/p:presentation/p:sldSz/@cx"));
    }
    // Each file carries the size of its own page.
    EXPECT_EQ(widths, (std::set<std::string>{std::to_string(301 * 12700), std::to_string(302 * 12700)}));
}

TEST_F(PptxConverterTest, UnwritableOutputIsReportedAndNothingIsLeft)
{
    const TestPages pages;
    folder.writeFile("not-a-folder", "x");
    // The parent of this path is a regular file, so the output cannot be created whatever
    // permissions the test runs with.
    const auto output = folder.file("not-a-folder") / "out.pptx";
    EXPECT_EQ(TPDFConversion::StartPDFToPpt(input.c_str(), "", output.c_str(), {}, nullptr),
              nimbra::base::kOutputWriteFailed);
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(PptxConverterTest, ParsedPagesKeepEveryWord)
{
    // Pages of mutool-made text and a ruled table, run through the landed preprocessor and
    // layout stage: Impress shows every word pdftotext finds in the source.
    const auto line = [](float x, float y, int size, const std::string& value) {
        // Callers give y from the top of the page, while PDF counts from the bottom: y = 70
        // becomes 722. The value goes into a PDF string literal unescaped, so it must not hold
        // backslashes or unbalanced parentheses.
        return "BT /F1 " + std::to_string(size) + " Tf " + orlo::test::decimalText(x) + " " + orlo::test::decimalText(792 - y) +
               " Td (" + value + ") Tj ET\n";
    };
    std::string page = "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n" + line(72, 70, 18, "Harbour report") +
                       line(72, 110, 10, "Ferries leave the north quay at dawn") +
                       line(72, 124, 10, "and return before the evening tide") + "0.8 w\n";
    // Rules lie 300, 325 and 350 points from the top, which is 492, 467 and 442 in PDF
    // coordinates. The columns at 72, 222 and 372 run from 492 to 442, so the rules meet at the
    // corners.
    for (int r = 0; r <= 2; ++r)
        page += "72 " + std::to_string(792 - (300 + 25 * r)) + " m 372 " + std::to_string(792 - (300 + 25 * r)) +
                " l S\n";
    for (int c = 0; c <= 2; ++c)
        page += std::to_string(72 + 150 * c) + " 492 m " + std::to_string(72 + 150 * c) + " 442 l S\n";
    const char* cells[] = {"pier", "berth", "crane", "dock"};
    // Fills the cells row by row: k = 3 is column 1, row 1, so "dock" starts at x = 228 with its
    // baseline at 342. The division k / 2 must stay an integer one, or the second word would slip
    // half a row down.
    for (int k = 0; k < 4; ++k)
        page += line(78 + 150 * float(k % 2), 317 + 25 * float(k / 2), 10, cells[k]);
    const auto pdf = folder.makePdfFromPages("harbour.pdf", {page});
    word_fixtures::Regions regions;
    // The region is given from the top of the page and reaches 2 points past the outer rules,
    // which span 72..372 by 300..350.
    regions[0] = {Object(kStandardTable, {70, 298, 374, 352}, 0.9f, 0)};
    const word_fixtures::AnalysedPages parser(regions);
    const auto output = folder.file("harbour.pptx");
    ASSERT_EQ(TPDFConversion::StartPDFToPpt(pdf.c_str(), "", output.c_str(), {}, nullptr), nimbra::base::kSuccess);
    ASSERT_TRUE(orlo::test::docx::WellFormedPackage(output));
    EXPECT_EQ(Count(part(output, "ppt/slides/slide1.xml"), "//p:graphicFrame"), 1u);
    std::vector<std::string> shown = impress_words(folder, output);
    std::vector<std::string> source = orlo::test::wordsOf(orlo::test::runTool({"pdftotext", pdf.string(), "-"}).output);
    // The two tools may read the page in different orders, so the words are compared sorted.
    // Duplicates are kept, so a word lost or shown twice still fails.
    std::sort(shown.begin(), shown.end());
    std::sort(source.begin(), source.end());
    EXPECT_EQ(shown, source);
}

TEST_F(PptxConverterTest, TypewriterTextKeepsAMonospaceFaceAndEveryWord)
{
    // A TeX paragraph in Computer Modern Typewriter, whose advances (0.525 em) are narrower than
    // the monospace face that replaces it: every run takes that face with letter spacing that
    // narrows it, and Impress shows every word pdftotext finds.
    folder.writeFile("tt.tex", "\\documentclass{article}\\pagestyle{empty}\\begin{document}\\ttfamily\n"
                               "The quick brown fox jumps over the lazy dog while the file system keeps every\n"
                               "folder and link in place. Programs print their messages to the terminal, and a\n"
                               "careful reader checks each line against the manual.\n\\end{document}\n");
    const orlo::test::ToolResult tex = orlo::test::runTool(
        {"pdflatex", "-interaction=batchmode", "-output-directory", folder.path().string(), folder.file("tt.tex").string()});
    ASSERT_EQ(tex.exitCode, 0) << tex.output;
    const auto pdf = folder.file("tt.pdf");
    // No regions are given, so the text has to come through without any layout hints.
    const word_fixtures::AnalysedPages parser(word_fixtures::Regions{});
    const auto output = folder.file("tt.pptx");
    ASSERT_EQ(TPDFConversion::StartPDFToPpt(pdf.c_str(), "", output.c_str(), {}, nullptr), nimbra::base::kSuccess);
    const auto slide = part(output, "ppt/slides/slide1.xml");
    // The two counts below expect zero and would also pass on a slide without runs; this rules
    // that out.
    ASSERT_GT(Count(slide, "//a:r"), 0u);
    EXPECT_EQ(Count(slide, "//a:r/a:rPr/a:latin[@typeface!='Courier New']"), 0u);
    // Counts runs with no spacing or with spacing that does not tighten. Courier New advances 0.6
    // em against 0.525, so at 10 points each character has to give up about 0.75 point, and the
    // spacing must be negative.
    EXPECT_EQ(Count(slide, "//a:r/a:rPr[not(@spc) or @spc >= 0]"), 0u);
    std::vector<std::string> shown = impress_words(folder, output);
    std::vector<std::string> source = orlo::test::wordsOf(orlo::test::runTool({"pdftotext", pdf.string(), "-"}).output);
    std::sort(shown.begin(), shown.end());
    std::sort(source.begin(), source.end());
    EXPECT_EQ(shown, source);
}

}  // namespace
}  // namespace ppt_fixtures
