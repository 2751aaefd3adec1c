// The HTML writer over page models built in the test: flowing and fixed layout, the markup of
// each object kind, tables with spans and cell pictures, navigation and split part files with
// their control panels, anchors and picture names for a page range, and failed saves. The pages
// are read back with pugixml, `xmllint --html` and pandoc; then the front door's entry point on
// mutool-made PDFs.

#include "writers/WriterFixtures.h"

#include <pugixml.hpp>

#include "conversion/nimbra_conversion.h"
#include "conversion/writers/html/html.h"
#include "word/AnalysedPages.h"

using namespace nimbra::base;
using nimbra::conversion::html::Html;

namespace orlo::test {
namespace {

namespace fs = std::filesystem;

// The page is a zero-based index and goes in unchecked: 0 leads to the anchor bookmark0, and -1
// marks an entry without a page.
Outline outline(const std::string& title, int page, std::vector<Outline> children = {})
{
    Outline entry;
    entry.title = title;
    entry.page = page;
    entry.children = std::move(children);
    return entry;
}

// A written page parsed back; queries by XPath.
struct Parsed {
    // A missing file or mismatched tags leave ok false, and queries on an empty document answer
    // nothing. Checking ok first keeps a test that expects no match from passing on a failed load.
    explicit Parsed(const fs::path& file) { ok = bool(doc.load_file(file.c_str())); }
    std::vector<std::string> values(const std::string& xpath) const
    {
        std::vector<std::string> out;
        // An XPath that ends in an attribute gives its value; one that ends in an element gives
        // the text directly inside it, so an element with no text of its own adds an empty string
        // rather than being left out.
        for (const pugi::xpath_node& n : doc.select_nodes(xpath.c_str()))
            out.push_back(n.attribute() ? n.attribute().value() : n.node().text().get());
        return out;
    }
    size_t count(const std::string& xpath) const { return doc.select_nodes(xpath.c_str()).size(); }
    pugi::xml_document doc;
    bool ok = false;
};

// The words pandoc reads from the page, pictures ("[]") and table rules left out.
std::string pandocWords(const fs::path& html)
{
    const ToolResult r = runTool({"pandoc", "-f", "html", "-t", "plain", html.string()});
    std::string words;
    // Words of dashes alone drop out, while hy- keeps its place because it has letters. The rest
    // are joined by single blanks, so the line wrapping in pandoc's output does not matter to the
    // comparison.
    for (const std::string& w : wordsOf(r.output))
        if (w != "[]" && w.find_first_not_of('-') != std::string::npos)
            words += (words.empty() ? "" : " ") + w;
    return words;
}

class HtmlWriterTest : public WriterTest {
protected:
    // Writes the pages with the options to out.html and answers the conversion's result.
    ErrorCode write(std::vector<Page>&& pages, int layout, int page_option, std::vector<Outline> outlines = {})
    {
        // Layout 0 is fixed and 1 is flowing. Page option 0 writes one page file, 1 adds
        // navigation frames when there is an outline, 2 splits the pages into part files, and 3
        // does both, with a page of links in place of the frames.
        ConvertOptions o;
        o.page_layout_mode = layout;
        o.html_page_option = page_option;
        Fed<Html> writer(input, output, o);
        for (Page& page : pages)
            writer.add(std::move(page));
        writer.set_outlines(std::move(outlines));
        return writer.finish();
    }
    // The paragraph text carries the page number, while picture names follow the page's place in
    // the run, starting from 2: page 5, the second of 3, 5 and 6, gets 3_1.png, just as page 2
    // does in a run of 1, 2 and 3.
    std::vector<Page> threePages(int first = 1, int second = 2, int third = 3)
    {
        std::vector<Page> pages;
        for (int n : {first, second, third})
            pages.push_back(pageOf(n, objectList(textItem(kParagraph, "Text" + std::to_string(n)),
                                              figureItem({72, 120, 120, 160}, 4, 4, 3))));
        return pages;
    }
    fs::path output = folder.file("out.html");
    fs::path source = folder.file("out");
};

TEST_F(HtmlWriterTest, FixedLayoutPlacesEachLineInAPageBox)
{
    // Just the first line is styled. A line becomes a p of its own in this layout, so p[1] holds a
    // single span and shows that style alone.
    TextObject text = textObject({"one", "two", "three"}, {72, 100.5f, 300, 140});
    text.lines[0].spans[0].style.bold = true;
    text.lines[0].spans[0].style.font_name = "Liberation Serif";
    PageObject paragraph(kParagraph, text.position, 1, 0);
    *paragraph.get_text() = text;
    std::vector<Page> pages;
    pages.push_back(pageOf(1, objectList(std::move(paragraph), textItem(kTitle, "Heading")), 595.2756f, 842));
    ASSERT_EQ(write(std::move(pages), 0, 0), kSuccess);
    Parsed page(output);
    ASSERT_TRUE(page.ok);
    // Lengths are written with six significant digits: 595.2756 becomes 595.276 and 842 stays
    // without decimals. The strings are compared exactly, down to the missing blank after some
    // semicolons.
    EXPECT_EQ(page.values("/html/body/div/@style"),
              (std::vector<std::string>{"border-style: solid; border-width: 1px; width: 595.276pt; height: 842pt; "
                                        "position: relative;"}));
    EXPECT_EQ(page.values("/html/body/div/a/@name"), (std::vector<std::string>{"bookmark0"}));
    EXPECT_EQ(page.values("/html/body/div/p/span"), (std::vector<std::string>{"one", "two", "three", "Heading"}));
    EXPECT_EQ(page.values("/html/body/div/p[1]/@style"),
              (std::vector<std::string>{"position: absolute; left: 72pt; top: 100.5pt;margin: 0px; border: 0px; "
                                        "padding: 0px;font-size: 0;"}));
    EXPECT_EQ(page.values("/html/body/div/p[1]/span/@style"),
              (std::vector<std::string>{"font-size: 12pt;font-weight: bold;font-family: 'Liberation Serif'; color: "
                                        "rgba(0, 0, 0, 1);line-height: 1;"}));
    EXPECT_EQ(page.values("/html/body/div/img/@src"), (std::vector<std::string>{}));
    // No picture and no part file: no folder beside the page.
    EXPECT_FALSE(fs::exists(source));
}

// The picture folder is the writer's own only when it made it: a folder of that name that was
// there before stays, empty or not.
TEST_F(HtmlWriterTest, AFolderThatWasThereBeforeStays)
{
    fs::create_directories(source);
    std::vector<Page> pages;
    pages.push_back(pageOf(1, objectList(textItem(kParagraph, "Words only"))));
    ASSERT_EQ(write(std::move(pages), 1, 0), kSuccess);
    EXPECT_TRUE(fs::is_directory(source));
    EXPECT_TRUE(fs::is_empty(source));
}

TEST_F(HtmlWriterTest, FlowingLayoutKeepsAParagraphAndItsWordsInOrder)
{
    TextObject text = textObject({"first line", "second line"}, {72, 100, 300, 130});
    // Space before becomes the top padding in points, and a spacing of 1.5 with the multiple flag
    // set becomes a line-height without a unit. Both come out with six fixed decimals, unlike the
    // six significant digits used for positions.
    text.space_before = 6;
    text.line_spacing = 1.5f;
    text.line_spacing_multiple = 1;
    PageObject paragraph(kParagraph, text.position, 1, 0);
    *paragraph.get_text() = text;
    PageObject empty = figureItem({72, 300, 120, 340}, 4, 4, 3);
    PageObject hyphen(kParagraph, {72, 150, 300, 180}, 1, 0);
    *hyphen.get_text() = textObject({"hy-", "phen"}, {72, 150, 300, 180});
    // Without pixels the second picture cannot be saved. It gets neither an img nor a file, so the
    // page has 2_1.png and no 2_2.png.
    empty.get_image()->pixels.clear();
    std::vector<Page> pages;
    pages.push_back(pageOf(1, objectList(std::move(paragraph), std::move(hyphen), figureItem({72, 200, 120, 240}, 4, 4, 3), std::move(empty),
                                      listItem(kOrderedList, {"item a", "item b"}), gridTable({{"c1", "c2"}}))));
    ASSERT_EQ(write(std::move(pages), 1, 0), kSuccess);
    Parsed page(output);
    ASSERT_TRUE(page.ok);
    EXPECT_EQ(page.count("//div"), 0u);
    EXPECT_EQ(page.values("/html/body/p[1]/@style"),
              (std::vector<std::string>{"padding-top: 6.000000pt;line-height:1.500000;font-size: 0;"}));
    // A line that ends inside the text keeps a blank before the next; a hyphen does not get one.
    EXPECT_EQ(page.values("/html/body/p[1]/span"), (std::vector<std::string>{"first line ", "second line"}));
    EXPECT_EQ(page.values("/html/body/p[2]/span"), (std::vector<std::string>{"hy-", "phen"}));
    EXPECT_EQ(page.values("/html/body/img/@src"), (std::vector<std::string>{"out/2_1.png"}));
    EXPECT_EQ(page.count("/html/body/img/@style"), 0u);
    EXPECT_TRUE(fs::exists(source / "2_1.png"));
    EXPECT_FALSE(fs::exists(source / "2_2.png"));
    EXPECT_EQ(page.count("/html/body/p[span='item a']/@style"), 0u);
    EXPECT_EQ(page.values("/html/body/table/@style"), (std::vector<std::string>{"border-collapse: collapse;"}));
    EXPECT_EQ(pandocWords(output), "first line second line hy- phen item a item b c1 c2");
    const ToolResult lint = runTool({"xmllint", "--html", "--noout", output.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    EXPECT_EQ(lint.output, "");
}

TEST_F(HtmlWriterTest, SpanStylesAndLinks)
{
    Style style;
    // A size of 0 leaves font-size out, but an empty font name is still written as ''. Alpha goes
    // from 0..255 to 0..1: 128 / 255 gives 0.501961, and 0 is written as 0, not dropped.
    style.font_size = 0;
    style.italic = true;
    style.highlight = true;
    style.highlight_color = {255, 255, 0, 128};
    style.font_color = {10, 20, 30, 0};
    EXPECT_EQ(Html::text_style_to_css(style),
              "font-style: italic;background-color: rgba(255, 255, 0, 0.501961);font-family: ''; color: rgba(10, 20, "
              "30, 0);");
    style = Style();
    // The name goes into single quotes in the CSS, so its own quote needs a backslash or it would
    // end the string early.
    style.font_name = "O'Neil";
    EXPECT_EQ(Html::text_style_to_css(style), "font-size: 12pt;font-family: 'O\\'Neil'; color: rgba(0, 0, 0, 1);");
    EXPECT_EQ(Html::object_location_to_css({72, 100.5f, 300, 112.5f}, true),
              "position: absolute; left: 72pt; top: 100.5pt;height: 12pt;margin: 0px; border: 0px; padding: 0px;");
    EXPECT_EQ(Html::short_decimal(0.00001), "1e-05");
    EXPECT_EQ(Html::short_decimal(1234567), "1.23457e+06");
    EXPECT_EQ(Html::six_decimal(12), "12.000000");

    TextObject text = textObject({"x"});
    TextSpan span = text.lines[0].spans[0];
    text.lines[0].spans.clear();
    // The same address twice gives two anchors, as neighbouring spans are not merged. The
    // javascript address is refused as a link, but its words are kept in a plain span.
    for (const char* link : {"https://example.org/a", "https://example.org/a", "javascript:alert(1)", "#top"}) {
        span.text = link;
        span.style.is_link = true;
        span.style.link = link;
        text.lines[0].spans.push_back(span);
    }
    PageObject paragraph(kParagraph, text.position, 1, 0);
    *paragraph.get_text() = text;
    std::vector<Page> pages;
    pages.push_back(pageOf(1, objectList(std::move(paragraph))));
    ASSERT_EQ(write(std::move(pages), 0, 0), kSuccess);
    Parsed page(output);
    EXPECT_EQ(page.values("//a/@href"),
              (std::vector<std::string>{"https://example.org/a", "https://example.org/a", "#top"}));
    EXPECT_EQ(page.values("//a[@href]/@style"), (std::vector<std::string>(3, "text-decoration: none;")));
    EXPECT_EQ(page.values("//p/span"), (std::vector<std::string>{"javascript:alert(1)"}));
}

// A 2 x 2 grid whose first row is one cell over both columns, with a picture in the last cell.
PageObject spanningTable()
{
    PageObject object(kStandardTable, {100, 100, 300, 200}, 1, 0);
    TableObject* table = object.get_table();
    table->rows = 2;
    table->cols = 2;
    table->width_of_cols = {100, 100};
    table->height_of_rows = {50, 50};
    // The four numbers are first row, last row, first column and last column, counted from 1: {1,
    // 1, 1, 2} is row 1 over columns 1 to 2. Fills, borders and texts below run parallel to this
    // list, one entry a cell, and the empty text list belongs to the third cell.
    table->table_cells = {{{1, 1, 1, 2}, {100, 100, 300, 150}},
                          {{2, 2, 1, 1}, {100, 150, 200, 200}},
                          {{2, 2, 2, 2}, {200, 150, 300, 200}}};
    table->cell_colors = {{255, 0, 0, 255}, {0, 0, 0, 0}, {1, 2, 3, 255}};
    table->cell_borders.resize(3);
    table->cell_texts = {{textObject({"Head"}, {102, 102, 290, 114})}, {textObject({"Left"}, {102, 152, 190, 164})}, {}};
    table->images = {pictureSpan({195, 155, 240, 190}), pictureSpan({110, 160, 130, 165}), pictureSpan({105, 152, 150, 190})};
    return object;
}

TEST_F(HtmlWriterTest, TablesKeepSpansFillsAndCellPictures)
{
    std::vector<Page> pages;
    pages.push_back(pageOf(1, objectList(spanningTable())));
    ASSERT_EQ(write(std::move(pages), 0, 0), kSuccess);
    Parsed page(output);
    ASSERT_TRUE(page.ok);
    EXPECT_EQ(page.values("//table/@style"),
              (std::vector<std::string>{"position: absolute; left: 100pt; top: 100pt;height: 100pt;margin: 0px; "
                                        "border: 0px; padding: 0px;border-collapse: collapse;"}));
    EXPECT_EQ(page.values("//tr/@style"), (std::vector<std::string>{"height: 50pt;", "height: 50pt;"}));
    EXPECT_EQ(page.values("//tr[1]/td/@colspan"), (std::vector<std::string>{"2"}));
    // The merged cell covers two columns and gets no width of its own; the other two take their
    // column's 100 points. A fully clear fill is still written out.
    EXPECT_EQ(page.values("//td/@style"),
              (std::vector<std::string>{
                  "position: relative; border: 1px solid black; padding: 0px;background-color: rgba(255, 0, 0, 1);",
                  "position: relative; border: 1px solid black; padding: 0px;width: 100pt;background-color: rgba(0, 0, 0, 0);",
                  "position: relative; border: 1px solid black; padding: 0px;width: 100pt;background-color: rgba(1, 2, 3, 1);"}));
    // The first picture reaches 5 points into the left cell and lies in the right one; the
    // second is 5 points high; the third covers the text "Left".
    EXPECT_EQ(page.values("//td/img/@src"), (std::vector<std::string>{"out/2_1.png"}));
    // Offsets are taken from the cell's corner at (200, 150): left is 195 - 200 = -5, top is 155 -
    // 150 = 5, and the height is 190 - 155 = 35.
    EXPECT_EQ(page.values("//tr[2]/td[2]/img/@style"),
              (std::vector<std::string>{"position: absolute; left: -5pt; top: 5pt;height: 35pt;margin: 0px; "
                                        "border: 0px; padding: 0px;"}));
    EXPECT_FALSE(fs::exists(source / "2_1.png"));  // left of the cell by more than a point: not saved
    EXPECT_EQ(page.values("//td/p[1]/@style"), (std::vector<std::string>{"font-size: 0;", "font-size: 0;"}));

    // A grid that does not hold together keeps its text as paragraphs.
    PageObject broken = spanningTable();
    // Two fills for three cells break the one-for-one match, so the writer gives up the table and
    // keeps the words.
    broken.get_table()->cell_colors.pop_back();
    std::vector<Page> again;
    again.push_back(pageOf(1, objectList(std::move(broken))));
    // Without this, the page from the first half could still be there and be read back if the
    // second write made none.
    fs::remove(output);
    ASSERT_EQ(write(std::move(again), 1, 0), kSuccess);
    Parsed flat(output);
    EXPECT_EQ(flat.count("//table"), 0u);
    EXPECT_EQ(flat.values("//p/span"), (std::vector<std::string>{"Head", "Left"}));
}

TEST_F(HtmlWriterTest, SplitPagesGoIntoPartFilesJoinedByTheControlPanel)
{
    // The first page goes into the output file itself and the later ones into part files numbered
    // by page, which is why part1.htm must not exist.
    ASSERT_EQ(write(threePages(), 0, 2), kSuccess);
    Parsed first(output);
    EXPECT_EQ(first.values("/html/body/div/a/@name"), (std::vector<std::string>{"bookmark0"}));
    EXPECT_EQ(first.values("/html/body/a/@href"), (std::vector<std::string>{"out/part2.htm"}));
    // The panel has three slots: previous, first and next page. On page 1 the first two stay as
    // empty anchors without an href.
    EXPECT_EQ(first.values("/html/body/a"), (std::vector<std::string>{"", "", "the next page"}));
    EXPECT_EQ(first.values("//img/@src"), (std::vector<std::string>{"out/2_1.png"}));
    Parsed second(source / "part2.htm");
    // Links are relative to the file that holds them: from inside the folder the output is
    // ../out.html and a sibling part is its bare name. On page 2 the previous and the first page
    // are the same file, hence the repeat.
    EXPECT_EQ(second.values("/html/body/a/@href"), (std::vector<std::string>{"../out.html", "../out.html", "part3.htm"}));
    EXPECT_EQ(second.values("//img/@src"), (std::vector<std::string>{"3_1.png"}));
    Parsed third(source / "part3.htm");
    EXPECT_EQ(third.values("/html/body/a/@href"), (std::vector<std::string>{"part2.htm", "../out.html"}));
    // The last page has no next one, but the empty slot still holds its 150px place in the panel.
    EXPECT_EQ(third.values("/html/body/a[3]/@style"),
              (std::vector<std::string>{"display: inline-block; width: 150px; text-align: center;"}));
    EXPECT_FALSE(fs::exists(source / "part1.htm"));
    for (const fs::path& file : {output, source / "part2.htm", source / "part3.htm"}) {
        const ToolResult lint = runTool({"xmllint", "--html", "--noout", file.string()});
        EXPECT_EQ(lint.output, "") << file;
    }
}

TEST_F(HtmlWriterTest, NavigationFramesLinkTheOutlineIntoTheContentPage)
{
    // The tree is three levels deep to show the indent growing by 20pt a level; Nowhere is back at
    // the top level with 0pt. Entries are written parent first, then children.
    std::vector<Outline> tree = {outline("Chapter", 0, {outline("Section", 1, {outline("Deep", 2)})}),
                                 outline("Nowhere", -1)};
    ASSERT_EQ(write(threePages(), 0, 1, tree), kSuccess);
    Parsed main(output);
    EXPECT_EQ(main.values("/html/frameset/frame/@src"),
              (std::vector<std::string>{"out/navigation.htm", "out/content.htm"}));
    EXPECT_EQ(main.values("/html/frameset/frame/@name"), (std::vector<std::string>{"navigation", "content"}));
    Parsed navigation(source / "navigation.htm");
    EXPECT_EQ(navigation.values("/html/body/a"), (std::vector<std::string>{"Chapter", "Section", "Deep", "Nowhere"}));
    EXPECT_EQ(navigation.values("/html/body/a/@href"),
              (std::vector<std::string>{"content.htm#bookmark0", "content.htm#bookmark1", "content.htm#bookmark2",
                                        "content.htm#bookmark-1"}));
    EXPECT_EQ(navigation.values("/html/body/a/@target"), (std::vector<std::string>(4, "content")));
    EXPECT_EQ(navigation.values("/html/body/a/@style"),
              (std::vector<std::string>{"padding-left: 0pt;", "padding-left: 20pt;", "padding-left: 40pt;",
                                        "padding-left: 0pt;"}));
    EXPECT_EQ(navigation.count("/html/head/style"), 1u);
    Parsed content(source / "content.htm");
    EXPECT_EQ(content.values("//div/a/@name"), (std::vector<std::string>{"bookmark0", "bookmark1", "bookmark2"}));
    EXPECT_EQ(content.values("//img/@src"), (std::vector<std::string>{"2_1.png", "3_1.png", "4_1.png"}));

    // Without an outline the same option writes every page into the output file.
    fs::remove_all(source);
    // Both the folder and the output go first, so that what the checks below find comes from the
    // second write.
    fs::remove(output);
    ASSERT_EQ(write(threePages(), 0, 1), kSuccess);
    EXPECT_EQ(Parsed(output).count("//div/a[@name]"), 3u);
    EXPECT_TRUE(fs::is_empty(source) || !fs::exists(source / "content.htm"));
}

TEST_F(HtmlWriterTest, NavigationWithSplitPagesWritesOnlyLinksAndEveryPageAsAPart)
{
    // Outline pages count from 0 and page numbers from 1, so 2 and 4 are pages 3 and 5. Page 6 has
    // no entry; it gets its part file all the same and is reached through the next link of
    // part5.htm.
    std::vector<Outline> tree = {outline("Third", 2), outline("Fifth", 4)};
    ASSERT_EQ(write(threePages(3, 5, 6), 1, 3, tree), kSuccess);
    Parsed links(output);
    EXPECT_EQ(links.values("/html/head/style"), (std::vector<std::string>{"a{display: block;}"}));
    EXPECT_EQ(links.values("/html/body/a/@href"), (std::vector<std::string>{"out/part3.htm", "out/part5.htm"}));
    EXPECT_EQ(links.count("//p"), 0u);
    Parsed third(source / "part3.htm");
    // Flowing pages have no box, so the bookmark sits directly in body and has to be told from the
    // panel's links by its name attribute.
    EXPECT_EQ(third.values("/html/body/a[@name]/@name"), (std::vector<std::string>{"bookmark2"}));
    // Here the middle slot leads back to the page of links, and page 3, as the first one
    // converted, has no previous link.
    EXPECT_EQ(third.values("/html/body/a[@href]/@href"), (std::vector<std::string>{"../out.html", "part5.htm"}));
    Parsed fifth(source / "part5.htm");
    EXPECT_EQ(fifth.values("/html/body/a[@href]/@href"),
              (std::vector<std::string>{"part3.htm", "../out.html", "part6.htm"}));
    EXPECT_EQ(fifth.values("//img/@src"), (std::vector<std::string>{"3_1.png"}));
    EXPECT_TRUE(fs::exists(source / "2_1.png"));
    EXPECT_TRUE(fs::exists(source / "3_1.png"));
    EXPECT_TRUE(fs::exists(source / "part6.htm"));
}

TEST_F(HtmlWriterTest, AnOutputThatCannotBeWrittenIsReported)
{
    {
        ConvertOptions o;
        o.html_page_option = 2;
        Fed<Html> writer(input, output, o);
        for (Page& page : threePages())
            writer.add(std::move(page));
        // A folder where the second part file belongs.
        fs::create_directories(source / "part2.htm" / "taken");
        // A folder with something in it cannot be opened as a file or taken away by a plain
        // remove, so the second part fails while the writer finishes.
        EXPECT_EQ(writer.finish(), kOutputWriteFailed);
    }
    // One failed part does not stop the rest: the output and the third part are still written.
    EXPECT_TRUE(fs::exists(output));
    EXPECT_TRUE(fs::exists(source / "part3.htm"));
    {
        Fed<Html> writer(input, folder.file("gone/out.html"), {});
        writer.add(pageOf(1, objectList(textItem(kParagraph, "x"))));
        // The cancel comes before finish, which then answers kCancelled and leaves neither a page
        // nor a folder behind.
        writer.cancel();
        EXPECT_EQ(writer.finish(), kCancelled);
    }
    EXPECT_FALSE(fs::exists(folder.file("gone/out.html")));
    EXPECT_FALSE(fs::exists(folder.file("gone/out")));
}

TEST_F(HtmlWriterTest, FrontDoorWritesEveryWordOfTheDocument)
{
    ConvertOptions o;
    o.enable_ai_layout = false;
    o.page_layout_mode = 1;
    EXPECT_EQ(nimbra::conversion::TPDFConversion::StartPDFToHtml(input.c_str(), "", output.c_str(), o, nullptr), 0);
    EXPECT_EQ(pandocWords(output), "Page 1 Page 2");
    o.page_layout_mode = 0;
    o.html_page_option = 2;
    const fs::path fixed = folder.file("fixed.html");
    EXPECT_EQ(nimbra::conversion::TPDFConversion::StartPDFToHtml(input.c_str(), "", fixed.c_str(), o, nullptr), 0);
    EXPECT_EQ(Parsed(fixed).count("//div/a[@name='bookmark0']"), 1u);
    EXPECT_TRUE(fs::exists(folder.file("fixed/part2.htm")));
}

TEST_F(HtmlWriterTest, ARuledTableOfAPdfBecomesATableInReadingOrder)
{
    Rect region;
    // This call fills region with the table's place on the page, so it has to come before the
    // parser below reads region.
    const fs::path pdf = folder.makePdfFromPages(
        "table.pdf", {ruledTablePage({{"Item", "Count"}, {"apples", "12"}, {"pears", "7"}}, &region)});
    // Names page 0 as holding one table at that place. Nothing refers to the object afterwards, so
    // it takes effect by being constructed, and it stays in scope for both conversions.
    const word_fixtures::AnalysedPages parser({{0, {Object(kStandardTable, region, 0.9f, 0)}}});
    for (int layout : {0, 1}) {
        ConvertOptions o;
        o.enable_ai_layout = false;
        o.page_layout_mode = layout;
        const fs::path file = folder.file("table" + std::to_string(layout) + ".html");
        ASSERT_EQ(nimbra::conversion::TPDFConversion::StartPDFToHtml(pdf.c_str(), "", file.c_str(), o, nullptr), 0);
        Parsed page(file);
        EXPECT_EQ(page.count("//table/tr"), 3u) << layout;
        EXPECT_EQ(page.count("//table/tr/td"), 6u) << layout;
        EXPECT_EQ(pandocWords(file), "Heading above the table Item Count apples 12 pears 7") << layout;
        const ToolResult lint = runTool({"xmllint", "--html", "--noout", file.string()});
        EXPECT_EQ(lint.output, "") << layout;
    }
}

}  // namespace
}  // namespace orlo::test
