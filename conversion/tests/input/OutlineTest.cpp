/*
 * Checks the outline tree that PDFManager reads from a document, and two lookups by page: from a
 * page's object number to its index, and the bookmarks added to a page. Most files are written
 * object by object so that links can be odd or broken on purpose; the last one comes from pdflatex
 * and is compared with mutool's listing. Outlines are there only once a page has been loaded,
 * which is why outlinesOf loads page 0 first, and they stay readable after that page is closed.
 */
#include "InputFixtures.h"
#include "page/PageFixtures.h"

#include "conversion/input/pdf_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <tuple>

using nimbra::base::Outline;
using nimbra::base::PDFManager;

namespace orlo::test {
namespace {

class OutlineTest : public InputTest {
protected:

    // Opens a file and loads and closes its first page, as the converter's page loop does.
    std::vector<Outline> outlinesOf(const std::filesystem::path& pdf)
    {
        // A function that returns a value cannot use ASSERT, so a failed open is recorded and the
        // calls below still run.
        EXPECT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
        PDFManager::close_page(PDFManager::load_page(0));
        return PDFManager::get_outlines();
    }

    // Three pages (objects 3, 4, 5), the outline root at 6, items from 7 on. `items` are the
    // bodies of objects 7, 8, ...; `names` the catalog's /Names entry.
    std::filesystem::path outlinePdf(const std::string& name, const std::vector<std::string>& items,
                                     const std::string& names = "")
    {
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R /Outlines 6 0 R " + names + " >>",
            "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
            "<< /Type /Outlines /First 7 0 R /Count " + std::to_string(items.size()) + " >>"};
        // Entry i becomes object 7 + i. The list may also hold objects that are no outline items,
        // such as a destination array that an item refers to.
        objects.insert(objects.end(), items.begin(), items.end());
        return makeRawPdf(folder, name, objects);
    }

};

// One outline item. `next` is the object number of the following item, and 0 leaves /Next out,
// which ends the level. The title goes into a PDF string unescaped, so it must not hold a
// backslash or unbalanced parentheses.
std::string item(const std::string& title, const std::string& entries, int next)
{
    return "<< /Title (" + title + ") /Parent 6 0 R " + entries +
           (next ? " /Next " + std::to_string(next) + " 0 R" : "") + " >>";
}

TEST_F(OutlineTest, DestinationsGiveTheirPages)
{
    // The first eight entries are objects 7 to 14, chained by /Next. The ninth, object 15, is the
    // array that the "reference" item points to; adding an item before it shifts that number.
    std::vector<std::string> items = {
        item("xyz", "/Dest [4 0 R /XYZ 0 200 0]", 8),
        item("number", "/Dest [2 /Fit]", 9),
        item("named", "/Dest (chapter)", 10),
        item("name object", "/Dest /chapter", 11),
        item("reference", "/Dest 15 0 R", 12),
        item("action wins", "/A << /S /GoTo /D [5 0 R /Fit] >> /Dest [3 0 R /Fit]", 13),
        item("uri", "/A << /S /URI /URI (http://example.com) >>", 14),
        "<< /Title <FEFF00DC006E0069> /Parent 6 0 R >>",
        "[4 0 R /Fit]",
    };
    // The name tree under /Names is looked up by string. A destination given as a name object
    // belongs to the catalog's /Dests dictionary, which this file does not have, so "/chapter"
    // finds no page.
    auto pdf = outlinePdf("dests.pdf", items, "/Names << /Dests << /Names [(chapter) [5 0 R /Fit]] >> >>");
    std::vector<Outline> outlines = outlinesOf(pdf);
    // Pages count from 0, and -1 means no page. Object 4 is page 1, while the 2 in "number" is
    // already an index. "action wins" goes to object 5, page 2, and not to the page 0 of its
    // /Dest. The last title is UTF-16 in the file and UTF-8 here.
    struct Expected {
        const char* title;
        int page;
    } expected[] = {{"xyz", 1},      {"number", 2},        {"named", 2},  {"name object", -1},
                    {"reference", -1}, {"action wins", 2}, {"uri", -1}, {"\xC3\x9Cni", -1}};
    ASSERT_EQ(outlines.size(), std::size(expected));
    for (size_t i = 0; i < outlines.size(); ++i) {
        EXPECT_EQ(outlines[i].title, expected[i].title);
        EXPECT_EQ(outlines[i].page, expected[i].page) << expected[i].title;
    }
}

TEST_F(OutlineTest, ALevelHoldsAtMostFiveHundredItemsAndLoopsEnd)
{
    std::vector<std::string> items;
    // Item i is object 7 + i, so its successor is object 8 + i; the last one, 599, gets 0 and ends
    // the chain.
    for (int i = 0; i < 600; ++i)
        items.push_back(item("item " + std::to_string(i), "/Dest [0 /Fit]", i + 1 < 600 ? 8 + i : 0));
    EXPECT_EQ(outlinesOf(outlinePdf("long.pdf", items)).size(), 500u);

    // The third item points back at the first, and the second holds itself as child.
    std::vector<std::string> loop = {item("a", "", 8), item("b", "/First 8 0 R", 9), item("c", "", 7)};
    std::vector<Outline> looped = outlinesOf(outlinePdf("loop.pdf", loop));
    // Each item appears once. Three and not five hundred shows that the loop ends at an item
    // already seen and not at the limit.
    ASSERT_EQ(looped.size(), 3u);
    EXPECT_TRUE(looped[1].children.empty());
}

TEST_F(OutlineTest, AnItemWithoutParentEndsItsLevel)
{
    // The middle item has no /Parent. It is left out itself, and its /Next is not followed, so
    // "after" is missing as well.
    std::vector<std::string> items = {item("first", "", 8), "<< /Title (orphan) /Next 9 0 R >>", item("after", "", 0)};
    std::vector<Outline> outlines = outlinesOf(outlinePdf("orphan.pdf", items));
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].title, "first");
}

TEST_F(OutlineTest, NothingBeforeAPageWasLoaded)
{
    auto pdf = outlinePdf("early.pdf", {item("only", "", 0)});
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    EXPECT_TRUE(PDFManager::get_outlines().empty());
    // The document has three pages. A load that fails must not make the outline available either.
    EXPECT_EQ(PDFManager::load_page(7), nullptr);
    EXPECT_TRUE(PDFManager::get_outlines().empty());
    PDFManager::close_page(PDFManager::load_page(0));
    EXPECT_EQ(PDFManager::get_outlines().size(), 1u);
}

// The page tree with an intermediate node and a page listed twice; a link to anything else
// answers "no page" instead of failing the conversion.
TEST_F(OutlineTest, PageObjectsMapToTheirIndexes)
{
    // Object 4 is an intermediate node holding pages 5 and 6, and page 3 stands both before and
    // after it.
    auto pdf = makeRawPdf(folder, "tree.pdf",
                          {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R] /Count 3 >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                           "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>",
                           "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 200 200] >>",
                           "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 200 200] >>"});
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    // A page listed twice answers with its first index.
    EXPECT_EQ(PDFManager::get_page_number_from_obj_idx(3), 0);
    EXPECT_EQ(PDFManager::get_page_number_from_obj_idx(5), 1);
    EXPECT_EQ(PDFManager::get_page_number_from_obj_idx(6), 2);
    // The intermediate node and the catalog are objects of the file but no pages.
    EXPECT_EQ(PDFManager::get_page_number_from_obj_idx(4), -1);
    EXPECT_EQ(PDFManager::get_page_number_from_obj_idx(1), -1);

    EXPECT_TRUE(PDFManager::get_bookmarks_of_page(2).empty());
    PDFManager::add_bookmark(2, 10, 20);
    // Adding the same point again keeps a second entry.
    PDFManager::add_bookmark(2, 10, 20);
    ASSERT_EQ(PDFManager::get_bookmarks_of_page(2).size(), 2u);
    EXPECT_FLOAT_EQ(PDFManager::get_bookmarks_of_page(2)[1].y, 20);
    PDFManager::close_document();
    // Closing the document drops its bookmarks and its page numbers, so nothing carries over to
    // the next file.
    EXPECT_TRUE(PDFManager::get_bookmarks_of_page(2).empty());
    EXPECT_EQ(PDFManager::get_page_number_from_obj_idx(3), -1);
}

// A hyperref outline made by pdflatex reads as `mutool show ... outline` lists it.
TEST_F(OutlineTest, ATeXOutlineMatchesMutool)
{
    folder.writeFile("book.tex", "\\documentclass{article}\\usepackage{hyperref}\\begin{document}"
                                 "\\section{First section}Text.\\subsection{A subsection}Text.\\newpage"
                                 "\\section{Second section}Text.\\subsection{Deeper}Text.\\end{document}\n");
    // hyperref writes the outline entries to an auxiliary file in the first run and puts them into
    // the PDF in the second.
    for (int run = 0; run < 2; ++run) {
        ToolResult tex = runTool({"pdflatex", "-interaction=nonstopmode", "-output-directory", folder.path().string(),
                                  folder.file("book.tex").string()});
        ASSERT_EQ(tex.exitCode, 0) << tex.output;
    }
    auto pdf = folder.file("book.pdf");
    ToolResult shown = runTool({"mutool", "show", pdf.string(), "outline"});
    ASSERT_EQ(shown.exitCode, 0) << shown.output;

    // Each line: a marker, one tab per level, the quoted title, a tab and "#page=N...".
    std::vector<std::tuple<int, std::string, int>> theirs;
    std::istringstream lines(shown.output);
    for (std::string line; std::getline(lines, line);) {
        size_t quote = line.find('"');
        // When no quote was found, quote + 1 wraps to 0 and the search is still valid; the check
        // below then drops the line.
        size_t end = line.find('"', quote + 1);
        size_t page = line.find("#page=");
        if (quote == std::string::npos || end == std::string::npos || page == std::string::npos)
            continue;
        // A top-level line has one tab before its title and a subsection two, which makes depths 0
        // and 1.
        int depth = (int)std::count(line.begin(), line.begin() + (std::ptrdiff_t)quote, '\t') - 1;
        // The six characters of "#page=" are skipped and stoi stops at the first character that is
        // no digit. mutool counts pages from 1, so "#page=2" becomes index 1.
        theirs.emplace_back(depth, line.substr(quote + 1, end - quote - 1), std::stoi(line.substr(page + 6)) - 1);
    }
    std::vector<std::tuple<int, std::string, int>> ours;
    // Parents come before their children, the order in which mutool lists them. The lambda calls
    // itself, so it needs a named std::function type.
    std::function<void(const std::vector<Outline>&, int)> flatten = [&](const std::vector<Outline>& level, int depth) {
        for (const Outline& o : level) {
            ours.emplace_back(depth, o.title, o.page);
            flatten(o.children, depth + 1);
        }
    };
    flatten(outlinesOf(pdf), 0);
    // Two sections with one subsection each. Without this count, two empty lists would also
    // compare as equal.
    ASSERT_EQ(theirs.size(), 4u);
    EXPECT_EQ(ours, theirs);
}

}  // namespace
}  // namespace orlo::test
