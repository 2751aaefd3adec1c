// The Markdown model block by block, its HTML tables and image registry, the converter over page
// models built here, and the package read back by unzip.

#include "writers/WriterFixtures.h"

#include <fstream>

#include "conversion/common/nimzip.h"
#include "conversion/writers/markdown/markdown.h"
#include "conversion/writers/markdown/nimmarkdown.h"

using namespace nimbra::base;
using nimbra::conversion::markdown::Markdown;

namespace orlo::test {
namespace {

TEST(MarkdownModelTest, BlocksRenderTheirText)
{
    // An untouched document renders to nothing. The three blocks that follow are simply joined: "
    // \n" for the line break, "\n___  \n" for the split line and "-   \n" for the bare list
    // marker. The split line carries its own leading newline, since a rule directly under a line
    // of text would otherwise be read as a heading underline.
    nimmarkdown::Markdown doc;
    EXPECT_EQ(doc.Render(), "");
    doc.AppendLineBreak();
    doc.AppendSplitLine();
    doc.AppendUnorderList();
    EXPECT_EQ(doc.Render(), "  \n\n___  \n-   \n");

    // Levels 1 to 6 give as many "#" signs; a level outside that range falls back to one, so 0 and
    // 7 both give "# T".
    struct Case {
        int level;
        std::string expected;
    } titles[] = {{1, "# T  \n"}, {3, "### T  \n"}, {6, "###### T  \n"}, {0, "# T  \n"}, {7, "# T  \n"}};
    for (const Case& c : titles) {
        nimmarkdown::Title title(c.level, "T", false, false, false);
        EXPECT_EQ(title.GetString(), c.expected) << c.level;
    }
    nimmarkdown::Title three(3);
    // The setter treats a bad level differently from the constructor: 7 is ignored and the title
    // keeps the 3 it was built with, giving "###" and not "#".
    three.SetTitleLevel(7);
    three.GetTitleParagraph()->AppendText("x", false, false, false);
    EXPECT_EQ(three.GetString(), "### x  \n");
}

TEST(MarkdownModelTest, EmphasisWrapsEachPieceAndMarkdownIsNotEscaped)
{
    nimmarkdown::Paragraph p("a", true, true, true);
    EXPECT_EQ(p.GetString(), "~~***a***~~  \n");
    // Each piece keeps its own markers, even beside a piece of the same style. The result is
    // "*0*", "**x**", "**y**" and "`c`" put end to end, with the prepended piece first although it
    // was added third.
    nimmarkdown::Paragraph q;
    q.AppendText("x", true, false, false);
    q.AppendText("y", true, false, false);
    q.PrependText("0", false, true, false);
    q.AppendCodeText("c");
    EXPECT_EQ(q.GetString(), "*0***x****y**`c`  \n");
    nimmarkdown::Markdown doc;
    // The model writes paragraph text as it gets it. Escaping is a separate step, EscapeText,
    // which has to happen before the text is handed over.
    doc.AppendParagraph("a < b & *c* _d_ # e");
    EXPECT_EQ(doc.Render(), "a < b & *c* _d_ # e  \n");
}

TEST(MarkdownModelTest, ListsCountAndIndent)
{
    nimmarkdown::Orderlist ordered;
    EXPECT_EQ(ordered.GetString(), "");
    // The comma operator appends "a", then "b", and keeps only the second result, so `second` is
    // the handle of "b" and can be used to remove it later.
    auto second = (ordered.AppendPart("a", false, false), ordered.AppendPart("b", false, false));
    ordered.AppendPart("c", false, false);
    EXPECT_EQ(ordered.GetString(), "1. a  \n2. b  \n3. c  \n");
    // With three parts the valid indexes are 0 to 2, so -1 and 3 are refused. A null handle is
    // different: it reports success and removes nothing, as the list below has lost only "b".
    // Numbers follow the position at rendering, so "c" moves from 3 to 2.
    EXPECT_FALSE(ordered.RemovePart(-1));
    EXPECT_FALSE(ordered.RemovePart(3));
    EXPECT_TRUE(ordered.RemovePart(std::shared_ptr<nimmarkdown::Paragraph>()));
    EXPECT_TRUE(ordered.RemovePart(second));
    EXPECT_EQ(ordered.GetString(), "1. a  \n2. c  \n");

    // Depth is relative to the node added last: "top" is at 0, "one" at 1 and "two" at 2, each
    // level one tab. Going up by 3 from depth 2 would pass the top, so it gives nullptr and adds
    // nothing; going up by 2 lands "back" at depth 0.
    nimmarkdown::Unorderlist unordered("top", false, false, false, 0);
    unordered.AppendLowerNode("one", false, false, false);
    unordered.AppendLowerNode("two", false, false, false);
    EXPECT_EQ(unordered.AppendUpperNode(3), nullptr);
    EXPECT_NE(unordered.AppendUpperNode("back", false, false, false, 2), nullptr);
    EXPECT_EQ(unordered.GetString(), "- top  \n\t- one  \n\t\t- two  \n- back  \n");
}

TEST(MarkdownModelTest, HtmlParagraphsEscapeAsXml)
{
    // Without text there is no inner paragraph, so the style goes on a self-closing div instead.
    nimmarkdown::Paragraph_html empty;
    empty.SetParagraphStyle("text-align:left;");
    EXPECT_EQ(empty.GetString(), "<div style=\"text-align:left;\" />\n  \n");

    struct Case {
        std::string style, expected;
    } styles[] = {{"", "margin-right: -4px;display: inline;"},
                  {"color:red", "color:red;margin-right: -4px;display: inline;"},
                  {"color:red;", "color:red;margin-right: -4px;display: inline;"}};
    // The inline style is appended to the caller's own, with a semicolon put between them only
    // when the caller's does not end in one. "color:red" and "color:red;" therefore give the same
    // attribute, and an empty style gets no leading semicolon.
    for (const Case& c : styles) {
        nimmarkdown::Paragraph_html html("t", c.style);
        EXPECT_EQ(html.GetString(), "<div>\n<p style=\"" + c.expected + "\">t</p>\n</div>\n  \n");
    }
    // The style is escaped as well as the text: a raw quote in it would end the attribute early.
    nimmarkdown::Paragraph_html risky("<script>a & b</script>", "x\"y");
    EXPECT_EQ(risky.GetString(), "<div>\n<p style=\"x&quot;y;margin-right: -4px;display: inline;\">"
                                 "&lt;script&gt;a &amp; b&lt;/script&gt;</p>\n</div>\n  \n");
}

TEST(MarkdownModelTest, TablesWriteSpansOnceAndMerge)
{
    EXPECT_EQ(nimmarkdown::Table(0, 0).GetString(), "<table />\n  \n");
    // Plain cells make a pipe table, its first row the header, its texts escaped as Markdown.
    nimmarkdown::Table fresh(2, 2);
    EXPECT_EQ(fresh.GetString(), "\n|  |  |\n| --- | --- |\n|  |  |\n  \n");
    // Two texts in one cell are joined by a space, as a row of a pipe table must stay on one line.
    // The "|" needs its backslash, or it would start another column.
    fresh.GetCell(0, 0)->AppendText("a|b");
    fresh.GetCell(0, 0)->AppendText("*c*");
    fresh.GetCell(1, 1)->AppendText("d");
    EXPECT_EQ(fresh.GetString(), "\n| a\\|b \\*c\\* |  |\n| --- | --- |\n|  | d |\n  \n");

    // A span cannot be written as a pipe table, so this one takes the HTML form. Cells covered by
    // the span are marked with spans of 0 and skipped. The second row has nothing else in it, yet
    // still appears as an empty row, which keeps the row count that rowspan 2 refers to.
    nimmarkdown::Table spanned(2, 2);
    *spanned.GetCell(0, 0)->GetCellInfo() = {0, 0, 2, 2};
    for (auto [r, c] : {std::pair{0, 1}, {1, 0}, {1, 1}})
        *spanned.GetCell(r, c)->GetCellInfo() = {r, c, 0, 0};
    spanned.GetCell(0, 0)->AppendText("a<b");
    EXPECT_EQ(spanned.GetString(), "<table>\n<tr>\n<td colspan=\"2\" rowspan=\"2\" style=\"\">\n"
                                   "<p style=\"\">a&lt;b</p>\n</td>\n</tr>\n<tr />\n</table>\n  \n");

    // The order of the two cells does not matter: the right one is named first here. After a merge
    // both positions return the same cell, which can be merged again, so the colspan grows from 2
    // to 3.
    nimmarkdown::Table t(2, 3);
    auto wide = t.MergeCell(t.GetCell(0, 1), t.GetCell(0, 0));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetCellInfo()->colspan, 2);
    EXPECT_EQ(t.GetCell(0, 1), wide);
    EXPECT_EQ(t.MergeCell(wide, t.GetCell(0, 2))->GetCellInfo()->colspan, 3);
    // Only neighbours that form a rectangle merge. Columns 0 and 2 leave a gap and (0,0) with
    // (1,1) is a diagonal, so both give nullptr. The table stays usable after these refusals, as
    // the vertical merge that follows shows.
    nimmarkdown::Table u(2, 3);
    EXPECT_EQ(u.MergeCell(u.GetCell(0, 0), u.GetCell(0, 2)), nullptr);
    EXPECT_EQ(u.MergeCell(u.GetCell(0, 0), u.GetCell(1, 1)), nullptr);
    auto tall = u.MergeCell(u.GetCell(0, 0), u.GetCell(1, 0));
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->GetCellInfo()->rowspan, 2);
    EXPECT_EQ(u.GetCell(1, 0), tall);
}

TEST(MarkdownModelTest, CellTextsStylesAndImagesShareTheRegistry)
{
    nimmarkdown::Markdown doc;
    auto table = doc.AppendTable(1, 1);
    auto cell = table->GetCell(0, 0);
    // A second SetText adds a paragraph and does not replace the first; the cell's text style is
    // then written on both. Images come out ahead of the texts even though they are added after
    // them.
    cell->SetText("x");
    cell->SetText("y");
    cell->SetTextStyle("color:red");
    // The last two arguments are height, then width. A height of 0 leaves that attribute out,
    // while -1 refuses the image and uses up no number, so the count ends at 2. The file need not
    // exist: its name is made from the counter and the path's extension.
    cell->AppendImage(doc.GetImageInfo(), "/no/such/a.png", "", 0, 30);
    cell->AppendImage(doc.GetImageInfo(), "/no/such/b.jpg", "alt", 5, 6);
    cell->AppendImage(doc.GetImageInfo(), "/no/such/c.jpg", "", -1, 6);
    EXPECT_EQ(table->GetString(), "<table>\n<tr>\n<td colspan=\"1\" rowspan=\"1\" style=\"\">\n"
                                  "<img src=\"images/image0.png\" width=\"30\" />\n"
                                  "<img src=\"images/image1.jpg\" alt=\"alt\" height=\"5\" width=\"6\" />\n"
                                  "<p style=\"color:red\">x</p>\n<p style=\"color:red\">y</p>\n"
                                  "</td>\n</tr>\n</table>\n  \n");
    EXPECT_EQ(doc.GetImageInfo()->image_count, 2);
}

TEST_F(WriterTest, ImageBlocksNameFilesAndKeepOtherSources)
{
    folder.writeFile("a.png", "png-bytes");
    folder.writeFile("b.jpg", "jpg-bytes");
    nimmarkdown::Markdown doc;
    // A file that exists is renamed after the registry's counter, and sizes of 0 leave out both
    // attributes. The web addresses and the missing path below keep their source as given and take
    // no number, which is why the image made from memory later gets image2.
    doc.AppendImage(folder.file("a.png").string(), "", 0, 0, "left");
    doc.AppendImage(folder.file("b.jpg").string(), "", 50, 100, "left");
    doc.AppendImage("https://example.org/x.png");
    doc.AppendImage("HTTPS://example.org/y.png");
    doc.AppendImage("/no/such/file.png");
    EXPECT_EQ(doc.Render(),
              "<div style=\"text-align: left; display: block;\">\n<img src=\"images/image0.png\" alt=\"\" />\n"
              "</div>\n  \n"
              "<div style=\"text-align: left; display: block;\">\n"
              "<img src=\"images/image1.jpg\" height=\"50\" width=\"100\" alt=\"\" />\n</div>\n  \n"
              "<div style=\"text-align: center; display: block;\">\n"
              "<img src=\"https://example.org/x.png\" alt=\"\" />\n</div>\n  \n"
              "<div style=\"text-align: center; display: block;\">\n"
              "<img src=\"HTTPS://example.org/y.png\" alt=\"\" />\n</div>\n  \n"
              "<div style=\"text-align: center; display: block;\">\n"
              "<img src=\"/no/such/file.png\" alt=\"\" />\n</div>\n  \n");
    // An image with no source renders to nothing and takes no number either.
    EXPECT_EQ(nimmarkdown::Image(doc.GetImageInfo()).GetString(), "");
    nimmarkdown::Image memory(doc.GetImageInfo(), ".png", {1, 2}, 0, 0, "right", "m");
    EXPECT_EQ(memory.GetString(), "<div style=\"text-align: right\">\n"
                                  "<img src=\"images/image2.png\" height=\"0\" width=\"0\" alt=\"m\" />\n</div>\n  \n");

    // Save is given the .md path but leaves a .zip with the same stem beside it, holding the text
    // and its images; no loose .md remains.
    ASSERT_TRUE(doc.Save(folder.file("out.md").string()));
    const auto zip = folder.file("out.zip");
    EXPECT_EQ(runTool({"unzip", "-t", zip.string()}).exitCode, 0);
    EXPECT_EQ(zipEntries(zip), (std::vector<std::string>{"images/image0.png", "images/image1.jpg", "out.md"}));
    EXPECT_EQ(zipEntry(zip, "images/image1.jpg"), "jpg-bytes");
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.md")));

    // A second save has no images left to pack.
    ASSERT_TRUE(doc.Save(folder.file("again.md").string()));
    EXPECT_EQ(zipEntries(folder.file("again.zip")), std::vector<std::string>{"again.md"});
}

TEST_F(WriterTest, SaveReportsAnArchiveThatCannotBeMadeAndKeepsTheOldPackage)
{
    nimmarkdown::Markdown doc;
    doc.AppendParagraph("x");
    // The parent folder does not exist, and Save returns false without creating it.
    EXPECT_FALSE(doc.Save(folder.file("missing/out.md").string()));
    folder.writeFile("old.zip", "old");
    // Without write permission on the folder no new file can be made there, though the existing
    // old.zip could still be opened and truncated. Finding "old" in it afterwards shows that a
    // failed save has not written over the previous package.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool saved = doc.Save(folder.file("old.md").string());
    // Permissions come back before any check, so the folder can be used and cleaned up whatever
    // the outcome. Root is not held by permission bits, so its result proves nothing and is passed
    // over.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    if (getuid() != 0) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(folder.readFile("old.zip"), "old");
    }
}

// --- the converter ---

class MarkdownWriterTest : public WriterTest {
protected:
    std::string convert(std::vector<Page>&& pages, std::filesystem::path* zip = nullptr)
    {
        // The inner block destroys the writer before the package is opened; reading the zip while
        // the writer is alive would be too early. The pages are moved from, so callers cannot use
        // them again. The text is also left in pandoc.md, which some tests run through pandoc
        // again with other options.
        const auto output = folder.file("doc.md");
        {
            Fed<Markdown> writer(input, output);
            for (Page& page : pages)
                writer.add(std::move(page));
        }
        const auto package = folder.file("doc.zip");
        if (zip)
            *zip = package;
        EXPECT_EQ(runTool({"unzip", "-t", package.string()}).exitCode, 0);
        const std::string text = zipEntry(package, "doc.md");
        // pandoc reads it, as its own Markdown and as CommonMark, the HTML blocks as HTML.
        folder.writeFile("pandoc.md", text);
        for (const char* dialect : {"markdown", "commonmark"}) {
            ToolResult html = runTool({"pandoc", "-f", dialect, "-t", "html", folder.file("pandoc.md").string()});
            EXPECT_EQ(html.exitCode, 0) << html.output;
            last_html = html.output;
        }
        return text;
    }
    // HTML from the last dialect in the loop of convert, which is CommonMark; the pandoc Markdown
    // result is overwritten.
    std::string last_html;
};

// The brackets are character references (91 is "[" and 93 is "]"), so a Markdown reader cannot
// take the page mark for a link. The tail is the model's split line.
const std::string kPageEnd5 = "<div style=\"text-align:center;\">\n"
                              "<p style=\"margin-right: -4px;display: inline;\">&#91;page5&#93;</p>\n</div>\n  \n\n___  \n";

TEST_F(MarkdownWriterTest, PagesEndWithTheirPdfNumber)
{
    // The first page has number 5, so a mark counted from the position in the document would fail.
    // Pages without objects still get their mark, and nothing comes before it.
    std::vector<Page> pages;
    pages.push_back(pageOf(5, {}));
    pages.push_back(pageOf(6, {}));
    const std::string text = convert(std::move(pages));
    EXPECT_EQ(text.substr(0, kPageEnd5.size()), kPageEnd5);
    EXPECT_NE(text.find("&#91;page6&#93;"), std::string::npos);
}

TEST_F(MarkdownWriterTest, ObjectsBecomeBlocksInReadingOrder)
{
    std::vector<PageObject> objects;
    objects.push_back(textItem(kTitle, "Heading"));
    objects.push_back(textItem(kParagraph, "Body *starred* text"));
    objects.push_back(textItem(kFigureCaption, "Figure 1 <a>"));
    objects.push_back(textItem(kHeader, "skipped header"));
    // The marker does not follow the type's name: this list, made with "Symbol", comes out with
    // dashes, and the kUnorderedList one after it with numbers.
    objects.push_back(listItem(kOrderedList, {"one", "two"}, "Symbol"));
    objects.push_back(listItem(kUnorderedList, {"first", "second"}));
    PageObject catalogue(kCatalogue, {72, 400, 400, 420}, 1, 0);
    CatalogueBody entry;
    // The paragraph gives the link's visible text, dots and page number included, while the title
    // alone gives its target, "#Introduction".
    entry.paragraph = textObject({"Introduction .......... 3"});
    entry.title = L"Introduction";
    catalogue.get_catalogue()->entries.push_back(entry);
    objects.push_back(std::move(catalogue));
    std::vector<Page> pages;
    pages.push_back(pageOf(1, std::move(objects)));
    const std::string text = convert(std::move(pages));
    EXPECT_EQ(text, "# Heading  \n"
                    "Body \\*starred\\* text  \n  \n"
                    "<div style=\"text-align:left;\">\n"
                    "<p style=\"margin-right: -4px;display: inline;\">Figure 1 &lt;a&gt;</p>\n</div>\n  \n"
                    "- one  \n- two  \n"
                    "1. first  \n2. second  \n"
                    "[Introduction .......... 3](#Introduction)  \n"
                    "<div style=\"text-align:center;\">\n"
                    "<p style=\"margin-right: -4px;display: inline;\">&#91;page1&#93;</p>\n</div>\n  \n\n___  \n");
}

TEST_F(MarkdownWriterTest, ReferenceRunsCrossColumnsUntilAnotherObject)
{
    auto reference = [](const std::string& text) {
        PageObject object(kReference, {72, 72, 300, 90}, 1, 0);
        object.get_reference()->entries.push_back(textObject({text}));
        return object;
    };
    // The writer puts nothing between joined references, so the trailing spaces in the fixtures
    // are what separates them. The end of a column does not end a run: r1 to r5 form one
    // paragraph. "between" closes it, r6 opens another, and the empty reference adds nothing.
    Page page = pageOf(1, {});
    for (const char* t : {"r1 ", "r2 ", "r3 "})
        page.sections[0].columns[0].objects.push_back(reference(t));
    Column second;
    for (const char* t : {"r4 ", "r5"})
        second.objects.push_back(reference(t));
    second.objects.push_back(textItem(kParagraph, "between"));
    second.objects.push_back(reference("r6"));
    second.objects.push_back(reference(""));
    page.sections[0].columns.push_back(std::move(second));
    std::vector<Page> pages;
    pages.push_back(std::move(page));
    const std::string text = convert(std::move(pages));
    EXPECT_EQ(text.substr(0, text.find("<div")), "r1 r2 r3 r4 r5  \n  \nbetween  \n  \nr6  \n  \n");
}

TEST_F(MarkdownWriterTest, FiguresAreNumberedAcrossPagesAndPacked)
{
    std::vector<Page> pages;
    {
        std::vector<PageObject> objects;
        // The written size comes from the rectangle, not from the 8 by 6 pixels: 110.9 - 10.5 =
        // 100.4 gives width 100, and 70.2 - 20 = 50.2 gives height 50.
        objects.push_back(figureItem({10.5f, 20, 110.9f, 70.2f}, 8, 6, 3));
        pages.push_back(pageOf(1, std::move(objects)));
    }
    {
        std::vector<PageObject> objects;
        objects.push_back(figureItem({10, 10, 50, 50}, 4, 4, 4));
        // A figure whose pixels are gone is dropped without using a number, so the next one is
        // image2 and the names have no gap.
        PageObject empty = figureItem({10, 60, 50, 90}, 4, 4, 3);
        empty.get_image()->pixels.clear();
        objects.push_back(std::move(empty));
        objects.push_back(figureItem({10, 100, 50, 140}, 4, 4, 1));
        pages.push_back(pageOf(2, std::move(objects)));
    }
    std::filesystem::path zip;
    const std::string text = convert(std::move(pages), &zip);
    EXPECT_NE(text.find("<img src=\"images/image0.jpg\" height=\"50\" width=\"100\" alt=\"\" />"), std::string::npos)
        << text;
    EXPECT_EQ(zipEntries(zip), (std::vector<std::string>{"doc.md", "images/image0.jpg", "images/image1.png",
                                                         "images/image2.jpg"}));
    // Every image the text names is in the package.
    for (const char* name : {"images/image0.jpg", "images/image1.png", "images/image2.jpg"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    // A PNG file starts with a byte outside ASCII followed by the letters "PNG", hence the offset
    // of 1.
    EXPECT_EQ(zipEntry(zip, "images/image1.png").substr(1, 3), "PNG");
    EXPECT_NE(last_html.find("<img src=\"images/image1.png\""), std::string::npos) << last_html;
}

// Markdown readers read the text inside HTML blocks as Markdown too. A table cell of code and a
// caption with thousands of unescaped "[" and "*" set pandoc's reader looking for the end of a
// link through the rest of the block, its time and memory growing far faster than the text: it
// ran out of gigabytes on a few kilobytes. Escaped, they read as the text they are, at once.
TEST_F(MarkdownWriterTest, MarkupSignsInHtmlBlocksStayText)
{
    std::string code;
    // Every third piece is "*p_x " and the other two are "a[i] ", which makes 500 stars and 1000
    // bracket pairs. The pattern searched for below, two "a[i]", a "*p_x" and another "a[i]",
    // first appears at k = 1.
    for (int k = 0; k < 1500; ++k)
        code += k % 3 ? "a[i] " : "*p_x ";
    PageObject object = tableItem({{code, ""}, {"left", "right"}});
    TableObject* table = object.get_table();
    // The first row is one cell over both columns: the table needs the HTML form.
    table->table_cells = {{CellPosition{1, 1, 1, 2}, Rect{72, 200, 372, 230}},
                          {CellPosition{2, 2, 1, 1}, Rect{72, 230, 222, 260}},
                          {CellPosition{2, 2, 2, 2}, Rect{222, 230, 372, 260}}};
    // Cells and texts are paired by index. The fixture has four texts for its 2 by 2 grid, but the
    // merged row leaves three cells, so the text of the covered position has to go or "left" and
    // "right" would slip by one.
    table->cell_texts.erase(table->cell_texts.begin() + 1);
    std::vector<PageObject> objects;
    objects.push_back(std::move(object));
    objects.push_back(textItem(kFigureCaption, code, {72, 300, 400, 320}));
    std::vector<Page> pages;
    pages.push_back(pageOf(1, std::move(objects)));
    const std::string text = convert(std::move(pages));
    ASSERT_NE(text.find("<table>"), std::string::npos);
    for (const char* dialect : {"markdown", "commonmark"}) {
        SCOPED_TRACE(dialect);
        // The limits of 60 seconds and 1 GiB turn a runaway parse into a failing exit code instead
        // of a stalled test machine.
        const ToolResult html = runTool({"timeout", "60", "prlimit", "--as=1073741824", "pandoc", "-f", dialect, "-t",
                                         "html", folder.file("pandoc.md").string()});
        ASSERT_EQ(html.exitCode, 0) << html.output.substr(0, 500);
        EXPECT_EQ(html.output.find("<em>"), std::string::npos);
        EXPECT_EQ(html.output.find("<code>"), std::string::npos);  // no block read as code
        // The cell and the caption, each whole: as text read from the block, or as the block's
        // HTML passed on, where the references are the signs.
        const std::string run = dialect == std::string("markdown") ? "a[i] a[i] *p_x a[i]"
                                                                   : "a&#91;i&#93; a&#91;i&#93; &#42;p&#95;x a&#91;i&#93;";
        // Matches may overlap, as the pattern begins and ends with the same "a[i]"; stepping on by
        // one character counts them all.
        size_t whole = 0;
        for (size_t at = html.output.find(run); at != std::string::npos; at = html.output.find(run, at + 1))
            ++whole;
        EXPECT_GE(whole, 2u);
        EXPECT_EQ(html.output.find("\\["), std::string::npos);  // no escape shows
    }
}

TEST_F(MarkdownWriterTest, TablesKeepSpansColoursAndCellText)
{
    PageObject object = tableItem({{"top", ""}, {"left", "right|more"}});
    // In a CellPosition the first pair is the first and last row and the second pair the first and
    // last column, counted from 1: {1, 1, 1, 2} is row 1 over columns 1 to 2.
    TableObject* table = object.get_table();
    // The first row is one cell over both columns.
    table->table_cells = {{CellPosition{1, 1, 1, 2}, Rect{72, 200, 372, 230}},
                          {CellPosition{2, 2, 1, 1}, Rect{72, 230, 222, 260}},
                          {CellPosition{2, 2, 2, 2}, Rect{222, 230, 372, 260}}};
    // Colours pair with cells by index too and are written as hexadecimal: 255, 0, 128 becomes
    // #ff0080. Black is written out like the others, not treated as no colour.
    table->cell_colors = {Color{255, 0, 128}, Color{300, 0, 0}, Color{0, 0, 0}};
    table->cell_texts.erase(table->cell_texts.begin() + 1);
    std::vector<PageObject> objects;
    objects.push_back(std::move(object));
    std::vector<Page> pages;
    pages.push_back(pageOf(1, std::move(objects)));
    const std::string text = convert(std::move(pages));
    EXPECT_EQ(text.substr(0, text.find("<div")),
              "<table>\n<tr>\n<td colspan=\"2\" rowspan=\"1\" style=\"background-color: #ff0080;\">\n"
              "<p style=\"\">top</p>\n</td>\n</tr>\n"
              "<tr>\n<td colspan=\"1\" rowspan=\"1\" style=\"background-color: #12c0000;\">\n"
              "<p style=\"\">left</p>\n</td>\n"
              "<td colspan=\"1\" rowspan=\"1\" style=\"background-color: #000000;\">\n"
              "<p style=\"\">right</p>\n<p style=\"\">more</p>\n</td>\n</tr>\n</table>\n  \n");
    EXPECT_NE(last_html.find("colspan=\"2\""), std::string::npos) << last_html;
}

TEST(MarkdownTextTest, MarkupCharactersAreEscapedAndLineStartMarkersOnlyAtTheStart)
{
    // Signs that open a heading or a list matter only at the start, so the second "#" or "12." in
    // a text stays bare. An ampersand is escaped only where it begins a character reference, and
    // "3.5" and "a-b" are left readable.
    const std::pair<std::string, std::string> cases[] = {
        {"plain words, 3.5 and a-b", "plain words, 3.5 and a-b"},
        {"\\section{x} costs $5 <b> *a* _b_ `c` [d] a|b ~s~ x^2",
         "\\\\section{x} costs \\$5 \\<b\\> \\*a\\* \\_b\\_ \\`c\\` \\[d\\] a\\|b \\~s\\~ x\\^2"},
        {"# not a heading # kept", "\\# not a heading # kept"},
        {"- not an item - kept", "\\- not an item - kept"},
        {"+ plus", "\\+ plus"},
        {"12. not a list 12. kept", "12\\. not a list 12. kept"},
        {"3) nor this", "3\\) nor this"},
        {"&amp; &#38; & alone", "\\&amp; \\&#38; & alone"},
        {"@cite mail@example.org", "\\@cite mail@example.org"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(nimmarkdown::EscapeText(text), expected) << text;
    // Code that already ends in a newline gets no second one before the closing fence.
    EXPECT_EQ(nimmarkdown::CodeBlock("int a = *p;\n"), "```\nint a = *p;\n```");
    // The fence is one backtick longer than the longest run in the code, and at least three: a run
    // of 4 gives 5. Otherwise a line of backticks in the code could end the block.
    EXPECT_EQ(nimmarkdown::CodeBlock("a ```` b"), "`````\na ```` b\n`````");
}

TEST_F(MarkdownWriterTest, PandocReadsTheTextOfEveryBlockAsWritten)
{
    // What TeX manuals are full of: macros, dollars, angle brackets, stars and underscores.
    const std::string body = "Use \\emph{x} for $a_1 < b*c$ and <tag> with file_name_here *now*";
    std::vector<PageObject> objects;
    // The title and the list items begin with markers of their own, which must survive as text
    // beside the ones the writer adds.
    objects.push_back(textItem(kTitle, "# 1. The_title"));
    objects.push_back(textItem(kParagraph, body));
    objects.push_back(listItem(kUnorderedList, {"- dash item", "2. second"}));
    objects.push_back(textItem(kCode, "if (a < b) { *p = c_d; }"));
    std::vector<Page> pages;
    pages.push_back(pageOf(1, std::move(objects)));
    convert(std::move(pages));
    for (const char* dialect : {"markdown", "commonmark", "gfm"}) {
        SCOPED_TRACE(dialect);
        // Plain output shows what a reader would see, with the escapes resolved. Folding is turned
        // off because each text is searched for as one unbroken line.
        const ToolResult plain =
            runTool({"pandoc", "-f", dialect, "-t", "plain", "--wrap=none", folder.file("pandoc.md").string()});
        ASSERT_EQ(plain.exitCode, 0) << plain.output;
        for (const std::string& line : {std::string("# 1. The_title"), body, std::string("- dash item"),
                                        std::string("2. second"), std::string("if (a < b) { *p = c_d; }")})
            EXPECT_NE(plain.output.find(line), std::string::npos) << line << "\n" << plain.output;
    }
}

TEST(MarkdownTextTest, WideTextToUtf8)
{
    // The characters are appended as numbers because a string literal cannot name a surrogate.
    // 0xE9 becomes the two bytes C3 A9, and the lone surrogate 0xD800 leaves nothing behind.
    std::wstring text = L"e";
    text += wchar_t(0xE9);
    text += wchar_t(0xD800);
    text += wchar_t(0x110041);
    EXPECT_EQ(Markdown::UnicodeToUTF8(text), "e\xC3\xA9\x41");
}

TEST_F(MarkdownWriterTest, CancelledConversionWritesNothing)
{
    {
        Fed<Markdown> writer(input, folder.file("doc.md"));
        std::vector<PageObject> objects;
        objects.push_back(figureItem({10, 10, 50, 50}, 4, 4, 4));
        writer.add(pageOf(1, std::move(objects)));
        // Cancelling comes after a page with a figure has been handed over and before the writer
        // is destroyed, so work already taken in must not lead to a package.
        writer.cancel();
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("doc.zip")));
}

}  // namespace
}  // namespace orlo::test
