// The JSON output document over page models built here: numbers, escaping, the table HTML, ids
// and counters; the file checked by python's json module for key order and value types, and
// the archive's entries by unzip and the image decoder.

#include "writers/WriterFixtures.h"

#include <opencv2/imgcodecs.hpp>

#include "conversion/writers/json/json.h"
#include "conversion/writers/json/nimjson.h"

using namespace nimbra::base;
using nimjson::JsonText;

namespace orlo::test {
namespace {

// Whole numbers keep a ".0", so a reader such as python sees a float and not an int. The float
// 0.1f is widened to double first and prints the digits of that double, not "0.1". Exponents
// appear at 1e21 and at 1e-7, while 0.000123 is still written out.
TEST(JsonTextTest, NumbersPrintAsRapidJsonDoes)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {{612, "612.0"},     {double(0.1f), "0.10000000149011612"}, {0, "0.0"},     {-2.5, "-2.5"},
                 {1e21, "1e21"},     {1.5e22, "1.5e22"},                    {1e-7, "1e-7"}, {0.000123, "0.000123"},
                 {123456.75, "123456.75"}};
    for (const Case& c : cases)
        EXPECT_EQ(JsonText::format_double(c.value), c.text) << c.value;
}

// Covers three kinds of trouble in one array: characters that need escaping, a NUL inside the
// string, and a byte that is not valid UTF-8.
TEST(JsonTextTest, StringsAreEscapedValidAndEndAtNul)
{
    JsonText text;
    // The second string is built with its length, 5, so that it really contains the NUL; made from
    // the bare literal it would already end at "ab" before JsonText saw it.
    text.begin_array()
        .value(std::string("q\"b\\n\n\x01"))
        .value(std::string("ab\0cd", 5))
        .value(std::string("bad\xFF"))
        .end_array();
    EXPECT_EQ(text.str(), "[\"q\\\"b\\\\n\\n\\u0001\",\"ab\",\"bad\xEF\xBF\xBD\"]");
}

TEST(JsonTableTest, HtmlKeepsSpansAndEscapesText)
{
    PageObject plain = tableItem({{"a", "b"}, {"c", "d<e"}});
    EXPECT_EQ(nimjson::table_html(*plain.get_table()),
              "<table border=\"1\"><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d&lt;e</td></tr></table>");

    // Row 1: A, then B over columns 2-3 and rows 1-2; row 2: C.
    PageObject spanned = tableItem({{"A", "B", ""}, {"C", "", ""}});
    TableObject* table = spanned.get_table();
    // A position reads first row, last row, first column, last column, counted from 1. {1, 2, 2,
    // 3} thus spans 2 - 1 + 1 = 2 rows and 3 - 2 + 1 = 2 columns.
    table->table_cells = {{CellPosition{1, 1, 1, 1}, Rect{}}, {CellPosition{1, 2, 2, 3}, Rect{}},
                          {CellPosition{2, 2, 1, 1}, Rect{}}};
    // Texts pair with cells by index. The six texts lie row by row, so A, B and C are at 0, 1 and
    // 3; keeping the blanks would give C's cell an empty text.
    table->cell_texts = {table->cell_texts[0], table->cell_texts[1], table->cell_texts[3]};
    EXPECT_EQ(nimjson::table_html(*table),
              "<table border=\"1\"><tr><td>A</td><td colspan='2' rowspan='2'>B</td></tr><tr><td>C</td>"
              "<td></td></tr></table>");
    // A table without cells still yields one empty row.
    TableObject empty(kStandardTable, Rect{}, 1, 0);
    EXPECT_EQ(nimjson::table_html(empty), "<table border=\"1\"><tr></tr></table>");
}

// Key order and value types of the whole document, checked by python.
const char* kCheck = R"(
import json, sys
def pairs(p): return p
doc = json.load(open(sys.argv[1], encoding='utf-8'), object_pairs_hook=lambda p: p)
def keys(o): return [k for k, _ in o]
def get(o, k): return dict(o)[k]
def check(o, expected, where):
    if keys(o) != expected: sys.exit('%s keys %s' % (where, keys(o)))
check(doc, ['success_count','total_count','version','pages','catalog','metrics','detail'], 'root')
assert isinstance(get(doc,'success_count'), int) and get(doc,'version') == '3.2.2'
for page in get(doc,'pages'):
    check(page, ['angle','page_id','image_id','height','width','content'], 'page')
    assert isinstance(get(page,'width'), float) and isinstance(get(page,'page_id'), int)
    for i, item in enumerate(get(page,'content')):
        check(item, ['id','position','score','text','type'], 'content')
        assert get(item,'id') == i and len(get(item,'position')) == 8
check(get(doc,'catalog'), ['toc'], 'catalog')
for toc in get(get(doc,'catalog'),'toc'): check(toc, ['pos','paragraph_id','page_id','content','type'], 'toc')
for m in get(doc,'metrics'):
    check(m, ['angle','page_id','image_id','page_image_width','page_image_height'], 'metric')
    assert get(m,'page_image_width') > 0
for d in get(doc,'detail'):
    k = keys(d)
    base = ['position','paragraph_id','page_id','text','tags','type']
    if get(d,'type') == 'image': check(d, base + ['image_url'], 'figure')
    elif k[-1] == 'cells':
        check(d, base + ['cells'], 'table')
        for c in get(d,'cells'):
            check(c, ['row_span','type','text','page_id','col_span','col','row','position','images'], 'cell')
            for im in get(c,'images'):
                assert keys(im)[:3] == ['height','width','position']
    else: check(d, base, 'detail')
    assert get(d,'tags') == []
print('ok')
)";

// Feeds one fixed two-page document to the JSON writer, so the tests differ only in their options
// and in the output name. The ids and image numbers they expect follow from the order in which
// convert adds the items.
class JsonWriterTest : public WriterTest {
protected:
    std::filesystem::path convert(const ConvertOptions& options, const char* name = "doc.json")
    {
        std::string chosen;
        {
            // The inner block ends the writer's life before a test opens the output, which is why
            // the chosen name is copied out first.
            Fed<nimbra::conversion::Json> writer(input, folder.file(name), options);
            chosen = writer.chosen_output();
            std::vector<PageObject> objects;
            objects.push_back(textItem(kTitle, "Title \"one\""));
            objects.push_back(figureItem({300, 100, 400, 200}, 10, 10, 3));
            PageObject empty_figure = figureItem({300, 300, 400, 400}, 10, 10, 3);
            // Leaves a figure that states a size of 10 by 10 but has no data to write.
            empty_figure.get_image()->pixels.clear();
            objects.push_back(std::move(empty_figure));
            objects.push_back(textItem(kParagraph, "Body text"));
            PageObject table = tableItem({{"a", "b"}});
            ImageSpan cell_image;
            cell_image.rect = {80, 205, 100, 225};
            cell_image.width = cell_image.height = 4;
            cell_image.channels = 3;
            // 4 x 4 pixels of 3 channels make 48 bytes.
            cell_image.pixels.assign(48, 9);
            table.get_table()->images.push_back(cell_image);
            objects.push_back(std::move(table));
            objects.push_back(listItem(kUnorderedList, {"l1", "l2"}));
            Page page = pageOf(1, std::move(objects));
            // Given as a title but placed among the headers. It takes the first paragraph id,
            // which moves the body's title to 2.
            page.headers.push_back(textItem(kTitle, "Head"));
            writer.add(std::move(page));
            // A page without objects, to show that it still counts and gets its own entry.
            writer.add(pageOf(2, {}));
        }
        // Only the file name of the writer's choice is used, joined to the test folder, so a test
        // sees the name actually written and not just the one it asked for.
        return folder.path() / std::filesystem::path(chosen).filename();
    }
};

TEST_F(JsonWriterTest, PlainFileHasEveryKeyInOrder)
{
    ConvertOptions options;
    options.contain_image = false;
    options.json_contain_table = true;
    const auto file = convert(options);
    ASSERT_EQ(file.extension(), ".json");
    EXPECT_EQ(runTool({"python3", "-m", "json.tool", file.string()}).exitCode, 0);
    folder.writeFile("check.py", kCheck);
    // The script loads objects as lists of pairs, which keeps the key order that a dict comparison
    // would ignore. It prints "ok" only after its last check, so any failed one changes the
    // output.
    ToolResult check = runTool({"python3", folder.file("check.py").string(), file.string()});
    EXPECT_EQ(check.output, "ok\n");
    const std::string text = folder.readFile(file.filename().string());
    // rfind from position 0 that returns 0 means the text starts with this string. The position
    // lists the corners clockwise from the top left: (72,72), (300,72), (300,90), (72,90). The
    // string stops at "score" and so leaves its value open.
    EXPECT_EQ(text.rfind("{\"success_count\":2,\"total_count\":2,\"version\":\"3.2.2\",\"pages\":[{\"angle\":0,"
                         "\"page_id\":1,\"image_id\":\"page/page_1.png\",\"height\":792.0,\"width\":612.0,\"content\":"
                         "[{\"id\":0,\"position\":[72.0,72.0,300.0,72.0,300.0,90.0,72.0,90.0],\"score\":",
                         0),
              0u)
        << text.substr(0, 300);
    // The header title is a "header" item without a toc entry; figures are absent without images.
    EXPECT_NE(text.find("\"text\":\"Head\",\"type\":\"header\""), std::string::npos);
    // The closing bracket right after the entry shows that the list holds nothing else.
    EXPECT_NE(text.find("\"toc\":[{\"pos\":[72.0,72.0,300.0,72.0,300.0,90.0,72.0,90.0],\"paragraph_id\":2,"
                        "\"page_id\":1,\"content\":\"Title \\\"one\\\"\",\"type\":\"title\"}]"),
              std::string::npos);
    EXPECT_EQ(text.find("\"type\":\"image\""), std::string::npos);
    EXPECT_EQ(text.find("image_url"), std::string::npos);
    // Inside a cell the text ends with a line break: "a" is stored as "a\n".
    EXPECT_NE(text.find("\"type\":\"standard_table\",\"cells\":[{\"row_span\":1,\"type\":\"cell\",\"text\":\"a\\n\""),
              std::string::npos);
    // Corners of a cell image run left to right, then down: (80,205), (100,205), (80,225),
    // (100,225), unlike the clockwise order of items. The brace right after the position shows
    // that no image address is written when images are off.
    EXPECT_NE(text.find("\"images\":[{\"height\":4,\"width\":4,\"position\":[80.0,205.0,100.0,205.0,80.0,225.0,100.0,"
                        "225.0]}]"),
              std::string::npos);
    EXPECT_NE(text.find("{\"angle\":0,\"page_id\":2,\"image_id\":\"page/page_2.png\",\"height\":792.0,\"width\":612.0,"
                        "\"content\":[]}"),
              std::string::npos);
}

// With the option off, the table leaves no "cells" key, and each cell's text becomes a paragraph
// of its own.
TEST_F(JsonWriterTest, TablesAsTextWithoutTheTableOption)
{
    ConvertOptions options;
    options.contain_image = false;
    options.json_contain_table = false;
    const auto file = convert(options);
    const std::string text = folder.readFile(file.filename().string());
    EXPECT_EQ(text.find("cells"), std::string::npos);
    // The quotes on both sides make this an exact match, so the line break that a table cell
    // carries is not there.
    EXPECT_NE(text.find("\"text\":\"a\",\"type\":\"paragraph\""), std::string::npos);
    EXPECT_NE(text.find("\"text\":\"b\",\"type\":\"paragraph\""), std::string::npos);
}

// The same document with images on. Every picture must be a file in the archive, and the JSON must
// refer to it by its entry name.
TEST_F(JsonWriterTest, ArchiveHoldsPagesFiguresAndTheDocument)
{
    ConvertOptions options;
    options.contain_image = true;
    options.json_contain_table = true;
    const auto zip = convert(options, "report.zip");
    ASSERT_EQ(zip.filename(), "report.zip");
    // unzip -t unpacks each entry in memory and compares checksums, so a damaged archive fails
    // here before its contents are looked at.
    EXPECT_EQ(runTool({"unzip", "-t", zip.string()}).exitCode, 0);
    // The empty figure used image_1_1; the cell image, named at save, takes page 2's first number.
    EXPECT_EQ(zipEntries(zip), (std::vector<std::string>{"figures/image_1_0.png", "figures/image_2_0.png",
                                                         "page/page_1.png", "page/page_2.png", "report.json"}));
    for (const char* name : {"figures/image_1_0.png", "figures/image_2_0.png", "page/page_1.png", "page/page_2.png"}) {
        const std::string bytes = zipEntry(zip, name);
        const cv::Mat picture = cv::imdecode(std::vector<uint8_t>(bytes.begin(), bytes.end()), cv::IMREAD_UNCHANGED);
        // imdecode returns an empty matrix for bytes it cannot read, so this proves each entry is
        // a real image and not just a name.
        EXPECT_FALSE(picture.empty()) << name;
    }
    folder.writeFile("report-out.json", zipEntry(zip, "report.json"));
    folder.writeFile("check.py", kCheck);
    // The key check runs again because only this output has figure items with an image_url. It
    // also requires content ids to equal their index, so the left-out figure must not leave a gap.
    EXPECT_EQ(runTool({"python3", folder.file("check.py").string(), folder.file("report-out.json").string()}).output,
              "ok\n");
    const std::string text = folder.readFile("report-out.json");
    // Title, figure, paragraph: detail ids 1 (header title), 2, 3, 4; content ids skip the figure.
    EXPECT_NE(text.find("\"paragraph_id\":3,\"page_id\":1,\"text\":\"\",\"tags\":[],\"type\":\"image\","
                        "\"image_url\":\"figures/image_1_0.png\""),
              std::string::npos);
    // The table cell's image is linked under the same name as its archive entry.
    EXPECT_NE(text.find("\"image_url\":\"figures/image_2_0.png\""), std::string::npos);
}

}  // namespace
}  // namespace orlo::test
