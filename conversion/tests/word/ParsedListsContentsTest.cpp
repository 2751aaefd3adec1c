// A contents page and a two-level numbered list in whole PDFs, converted to Word through the entry
// point with the real page parser: the page analysis arrives through the caller's callback as
// the document-AI library would hand it over (regions from the fixture's own geometry), and the
// package is read back with unzip, xmllint, python-docx and LibreOffice.

#include "WordFixtures.h"

#include <functional>
#include <map>

#include "conversion/converter.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/library_manager.h"
#include "conversion/nimbra_conversion.h"
#include "input/InputFixtures.h"
#include "page/PageFixtures.h"
#include "parse/ParsePages.h"
#include "support/NumberText.h"

namespace word_fixtures {
namespace {

using nimbra::base::PDFManager;
using nimbra::conversion::TPDFConversion;

// The analysis of each page (zero-based), made when its turn comes so that the regions are
// scaled to that page's image.
std::map<int, std::function<std::string()>>& analyses()
{
    static std::map<int, std::function<std::string()>> pages;
    return pages;
}

bool hand_over_analysis(const char*, bool)
{
    const auto found = analyses().find(PDFManager::get_current_page_index() - 1);
    nimbra::common::LibraryManager::SetOCRResult(found == analyses().end() ? "" : found->second().c_str());
    return true;
}

// A region that holds the text of the lines whose baselines run from `first` to `last` (points
// from the top) between `left` and `right`, as a layout detector frames them.
Rect lines_region(float left, float first, float right, float last) { return {left - 2, first - 11, right + 2, last + 4}; }

// One page of a raw PDF: its content stream and the link annotations over it.
struct RawPage {
    std::string content;
    std::vector<std::string> links;
};

// Pages are objects 3, 5, 7, ...; each is followed by its content stream, then the annotations.
std::filesystem::path raw_pdf(const orlo::test::FixtureFolder& folder, const std::string& name,
                              const std::vector<RawPage>& pages)
{
    const std::string font = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    std::vector<std::string> annotations;
    const int first_annotation = 3 + 2 * int(pages.size());
    for (size_t k = 0; k < pages.size(); ++k) {
        const int page_object = 3 + 2 * int(k);
        kids += std::to_string(page_object) + " 0 R ";
        std::string annots;
        for (const std::string& link : pages[k].links) {
            annots += std::to_string(first_annotation + int(annotations.size())) + " 0 R ";
            annotations.push_back(link);
        }
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << " + font +
                          " >> /Contents " + std::to_string(page_object + 1) + " 0 R /Annots [" + annots + "] >>");
        objects.push_back(orlo::test::streamObject("", pages[k].content));
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
    objects.insert(objects.end(), annotations.begin(), annotations.end());
    return orlo::test::makeRawPdf(folder, name, objects);
}

// A link over `r` (points from the top) to the point (x, y) of the page that is object `page_object`.
std::string link_to(const Rect& r, int page_object, float x, float y)
{
    return "<< /Type /Annot /Subtype /Link /Rect [" + orlo::test::decimalText(r.x0) + " " + orlo::test::decimalText(792 - r.y1) + " " +
        orlo::test::decimalText(r.x1) + " " + orlo::test::decimalText(792 - r.y0) + "] /Border [0 0 0] /Dest [" +
        std::to_string(page_object) + " 0 R /XYZ " + orlo::test::decimalText(x) + " " + orlo::test::decimalText(792 - y) + " 0] >>";
}

class ParsedListsContentsTest : public orlo::test::InputTest {
protected:
    void TearDown() override
    {
        analyses().clear();
        nimbra::common::Converter::set_ocr_json_str("");
        InputTest::TearDown();
    }

    std::filesystem::path convert(const std::filesystem::path& input)
    {
        const auto output = folder.file(input.stem().string() + ".docx");
        nimbra::base::ConvertOptions options;
        options.enable_ai_layout = true;
        EXPECT_EQ(TPDFConversion::StartPDFToWord(input.c_str(), "", output.c_str(), options, hand_over_analysis), 0);
        EXPECT_TRUE(orlo::test::docx::WellFormedPackage(output));
        return output;
    }
};

TEST_F(ParsedListsContentsTest, TwoLevelNumberedListKeepsOneNumberingThroughout)
{
    struct Item {
        const char* marker;
        const char* text;
        int level;
    };
    struct Case {
        const char* name;
        std::vector<Item> items;
        const char* inner_level_text;
    } cases[] = {
        {"dotted inner markers",
         {{"1.", "First point", 0},
          {"1.1", "Inner one", 1},
          {"1.2", "Inner two", 1},
          {"2.", "Second point", 0},
          {"2.1", "Inner three", 1},
          {"3.", "Third point", 0}},
         "%1.%2"},
        {"indented inner markers",
         {{"1.", "First point", 0},
          {"1.", "Inner one", 1},
          {"2.", "Inner two", 1},
          {"2.", "Second point", 0},
          {"1.", "Inner three", 1},
          {"3.", "Third point", 0}},
         "%2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lead = "A list of points in two levels:";
        std::string content = text_at(72, 80, lead);
        std::string expected = lead;
        std::vector<std::string> levels;
        float y = 110;
        for (const Item& item : c.items) {
            const float x = item.level == 0 ? 72 : 92;
            content += text_at(x, y, item.marker) + text_at(x + 20, y, item.text);
            expected += std::string(" ") + item.marker + " " + item.text;
            levels.push_back(std::to_string(item.level));
            y += 18;
        }
        const float last = y - 18;
        const auto pdf = raw_pdf(folder, std::string("list-") + std::to_string(&c - cases) + ".pdf", {{content, {}}});
        analyses()[0] = [last] {
            parse_pages::AnalysisJson json;
            json.region("paragraph", lines_region(72, 80, 300, 80));
            json.region("ordered_list", lines_region(72, 110, 300, last));
            return json.str();
        };
        const auto docx = convert(pdf);
        const pugi::xml_document document = part_of(docx, "word/document.xml");
        const NumberedItems n = numbered_items(document.child("w:document").child("w:body"));
        EXPECT_EQ(n.levels, levels);
        ASSERT_FALSE(n.ids.empty());
        EXPECT_EQ(n.ids, std::vector<std::string>(n.ids.size(), n.ids.front())) << "one numbering throughout";

        const pugi::xml_document numbering = part_of(docx, "word/numbering.xml");
        const std::string abstract =
            Value(numbering, "string(//w:num[@w:numId='" + n.ids.front() + "']/w:abstractNumId/@w:val)");
        const std::string lvl = "//w:abstractNum[@w:abstractNumId='" + abstract + "']/w:lvl";
        EXPECT_EQ(Value(numbering, "string(" + lvl + "[@w:ilvl='0']/w:numFmt/@w:val)"), "decimal");
        EXPECT_EQ(Value(numbering, "string(" + lvl + "[@w:ilvl='0']/w:lvlText/@w:val)"), "%1.");
        EXPECT_EQ(Value(numbering, "string(" + lvl + "[@w:ilvl='0']/w:start/@w:val)"), "1");
        EXPECT_EQ(Value(numbering, "string(" + lvl + "[@w:ilvl='1']/w:numFmt/@w:val)"), "decimal");
        EXPECT_EQ(Value(numbering, "string(" + lvl + "[@w:ilvl='1']/w:lvlText/@w:val)"), c.inner_level_text);
        EXPECT_EQ(Count(numbering, "//w:num[@w:numId='" + n.ids.front() + "']/w:lvlOverride"), 0u);

        // The markers are Word's numbering, not text: python-docx reads the items without them,
        // and LibreOffice shows the page's numbers again.
        const auto view = orlo::test::docx::ReadWithPythonDocx(docx);
        EXPECT_EQ(view.error, "");
        std::vector<std::string> items;
        for (const std::string& p : view.paragraphs)
            if (p != lead && !p.empty())
                items.push_back(p);
        std::vector<std::string> texts;
        for (const Item& item : c.items)
            texts.push_back(item.text);
        EXPECT_EQ(items, texts);
        EXPECT_EQ(office_words(folder, docx), words_of(expected));
        analyses().clear();
    }
}

// Helvetica's advance widths (thousandths of the size) of the characters the contents lines use.
float helvetica_width(const std::string& text, float size)
{
    float width = 0;
    for (char c : text) {
        switch (c) {
        case ' ': case '.': case 'I': case 't': width += 278; break;
        case 'i': case 'l': width += 222; break;
        case 'c': case 's': width += 500; break;
        case 'r': width += 333; break;
        case 'S': width += 667; break;
        case 'C': width += 722; break;
        default: width += 556;  // digits, L and the other lower-case letters
        }
    }
    return width * size / 1000;
}

TEST_F(ParsedListsContentsTest, ContentsPageLinksItsEntriesToTheirHeadings)
{
    // Page 1 lists the headings of pages 2 and 3 (objects 5 and 7) with dot leaders up to the
    // page numbers, each line a link to its heading.
    struct Entry {
        const char* title;
        float x, y;
        int page;
        float heading_y;
    };
    const std::vector<Entry> entries{{"1 Introduction", 72, 110, 2, 80},
                                     {"1.1 Scope", 90, 128, 2, 160},
                                     {"2 Lists", 72, 146, 3, 80}};
    const float number_x = 530;
    RawPage contents{text_at(72, 76, "Contents", 16), {}};
    for (const Entry& e : entries) {
        const float dots_x = e.x + helvetica_width(e.title, 10) + 3;
        const int dots = int((number_x - 3 - dots_x) / helvetica_width(".", 10));
        contents.content += text_at(e.x, e.y, e.title) + text_at(dots_x, e.y, std::string(size_t(dots), '.')) +
            text_at(number_x, e.y, std::to_string(e.page));
        contents.links.push_back(link_to({e.x, e.y - 9, number_x + 8, e.y + 3}, 3 + 2 * (e.page - 1), 72, e.heading_y - 12));
    }
    const std::string intro = "Some words that open the introduction.", scope = "The scope of this small document.";
    RawPage second{text_at(72, 80, "1 Introduction", 14) + text_at(72, 110, intro) + text_at(72, 160, "1.1 Scope", 12) +
                       text_at(72, 190, scope),
                   {}};
    RawPage third{text_at(72, 80, "2 Lists", 14) + text_at(72, 110, "The lists of the document."), {}};
    const auto pdf = raw_pdf(folder, "contents.pdf", {contents, second, third});
    analyses()[0] = [] {
        parse_pages::AnalysisJson json;
        json.region("title", lines_region(72, 76, 145, 76));
        json.region("catalogue", lines_region(72, 110, 536, 146));
        return json.str();
    };
    const auto docx = convert(pdf);
    const pugi::xml_document document = part_of(docx, "word/document.xml");
    const pugi::xpath_node_set menus = document.select_nodes("//w:body/w:p[w:hyperlink[@w:anchor]]");
    ASSERT_EQ(menus.size(), entries.size());
    for (size_t k = 0; k < entries.size(); ++k) {
        const Entry& e = entries[k];
        SCOPED_TRACE(e.title);
        const pugi::xml_node menu = menus[k].node();
        EXPECT_EQ(Value(menu, "string(w:hyperlink/w:r/w:t)"), e.title);
        EXPECT_EQ(Count(menu, "w:hyperlink/w:r/w:tab"), 1u);
        EXPECT_EQ(Value(menu, "string(w:r[last()]/w:t)"), std::to_string(e.page));
        // A right tab with a dot leader, at the right edge of the entry's line.
        EXPECT_EQ(Value(menu, "string(w:pPr/w:tabs/w:tab/@w:val)"), "right");
        EXPECT_EQ(Value(menu, "string(w:pPr/w:tabs/w:tab/@w:leader)"), "dot");
        const int tab = std::stoi(Value(menu, "string(w:pPr/w:tabs/w:tab/@w:pos)"));
        const int left = std::stoi("0" + Value(menu, "string(w:pPr/w:ind/@w:left)"));
        const int text_width = int((number_x + helvetica_width(std::to_string(e.page), 10) - e.x) * 20);
        EXPECT_NEAR(tab - left, text_width, 40);
        // The link leads to the bookmark on its heading, on the heading's page.
        const std::string anchor = Value(menu, "string(w:hyperlink/@w:anchor)");
        EXPECT_EQ(anchor.rfind("_bookmark_" + std::to_string(e.page - 1) + "_", 0), 0u) << anchor;
        const pugi::xml_node target =
            document.select_node(("//w:body/w:p[w:bookmarkStart[@w:name='" + anchor + "']]").c_str()).node();
        EXPECT_EQ(texts(target), e.title);
    }
    // Entries indented as on the page: the second level deeper than the first.
    EXPECT_GT(std::stoi(Value(menus[1].node(), "string(w:pPr/w:ind/@w:left)")),
              std::stoi(Value(menus[0].node(), "string(w:pPr/w:ind/@w:left)")) + 200);

    const auto view = orlo::test::docx::ReadWithPythonDocx(docx);
    EXPECT_EQ(view.error, "");
    std::vector<std::string> words = words_of("Contents");
    for (const Entry& e : entries)
        for (const std::string& w : words_of(std::string(e.title) + " " + std::to_string(e.page)))
            words.push_back(w);
    for (const std::string& w : words_of("1 Introduction " + intro + " 1.1 Scope " + scope +
                                         " 2 Lists The lists of the document."))
        words.push_back(w);
    EXPECT_EQ(office_words(folder, docx), words);
}

}  // namespace
}  // namespace word_fixtures
