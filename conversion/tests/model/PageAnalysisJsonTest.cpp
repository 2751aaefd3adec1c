// The page-analysis JSON: what the writer produces, what the reader takes back (and what it
// refuses without throwing), and the scaling from page-image pixels to page points.

#include <gtest/gtest.h>

#include <cmath>

#include "ModelFixtures.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/model/pagemind_model.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/string_utils.h"

using nimbra::base::Color;
using nimbra::base::Object;
using nimbra::base::PDFManager;
using nimbra::base::Rect;
using nimbra::base::TableObject;
using nimbra::base::TextLine;
using nimbra::base::TextObject;
using nimbra::model::PagemindModel;
using nimbra::utils::NIMAlgorithm;
using orlo::test::parsed;

namespace {

// Rect is given as left, top, right, bottom. The writer turns it into a quad of four corners,
// clockwise from the top left, so {10.5, 20.25, 110.5, 220.75} comes out as 10.5,20.25,
// 110.5,20.25, 110.5,220.75, 10.5,220.75.
Object region(nimbra::base::ObjectType type, Rect r, float score)
{
    return Object(type, r, score, -1);
}

// The size goes into line_spacing because that is the field the writer puts out as "font_size": 12
// here becomes "font_size":12.0 in the JSON.
TextObject textLine(const std::string& text, float score, Rect r, float size)
{
    TextObject line;
    line.text = text;
    line.score = score;
    line.position = r;
    line.line_spacing = size;
    return line;
}

// A table as table recognition leaves it: cell positions relative to the table.
TableObject recognisedTable(Rect r, const std::string& cellQuad = "[0,0,40,0,40,20,0,20]",
                            std::vector<Color> colours = {Color{10, 20, 30, 0}})
{
    TableObject table(nimbra::base::kStandardTable, r, 0, -1);
    // The table's own position is left at zeros because the writer fills it in from the rect. The
    // angle has to be present too: the reader leaves rows and cols at 0 without it.
    table.json = R"({"type":"table_with_line","angle":0.0,"width":200,"height":100,"rows":1,"cols":1,)"
                 R"("position":[0,0,0,0,0,0,0,0],"height_of_rows":[],"width_of_cols":[],)"
                 R"("table_cells":[{"start_row":1,"end_row":1,"start_col":1,"end_col":1,"text":"",)"
                 R"("position":)" + cellQuad + R"(,"lines":[]}]})";
    table.cell_colors = std::move(colours);
    return table;
}

// Each entry of "table" is a string that holds a JSON document of its own, so its fields need a
// second parse. The text is returned as a copy because doc ends with this function. At least one
// table must have been written.
std::string firstTableText(const std::string& json)
{
    const auto doc = parsed(json);
    return doc["table"][0].GetString();
}

}  // namespace

TEST(PageAnalysisJsonWriter, WritesTheFormatsTextForEachCase)
{
    struct Case {
        const char* name;
        std::vector<Object> objects;
        std::vector<TextObject> lines;
        std::string expected;
    };
    // The expected texts are compared whole, so key order and number form count as part of the
    // format. The fractions are exact in binary, which keeps the printed floats short. No input at
    // all gives an empty string rather than "{}", while lines that are all filtered out still
    // leave the "ocr" key with an empty array.
    const std::vector<Case> cases = {
        {"nothing at all", {}, {}, ""},
        {"a figure region with fractions",
         {region(nimbra::base::kFigure, {10.5f, 20.25f, 110.5f, 220.75f}, 0.875f)},
         {},
         R"({"detection":[{"score":0.875,"type":"figure","position":[10.5,20.25,110.5,20.25,110.5,220.75,10.5,220.75]}]})"},
        {"whole numbers keep a fraction",
         {region(nimbra::base::kTitle, {100, 0, 200, 50}, 1)},
         {},
         R"({"detection":[{"score":1.0,"type":"title","position":[100.0,0.0,200.0,0.0,200.0,50.0,100.0,50.0]}]})"},
        {"lines at or below 0.5 leave an empty ocr array",
         {},
         {textLine("a", 0.5f, {0, 0, 1, 1}, 1), textLine("b", 0.25f, {0, 0, 1, 1}, 1)},
         R"({"ocr":[]})"},
        {"a confident line",
         {},
         {textLine("Hi \"you\"", 0.75f, {1, 2, 3, 4}, 12)},
         R"({"ocr":[{"score":0.75,"font_size":12.0,"text":"Hi \"you\"","position":[1.0,2.0,3.0,2.0,3.0,4.0,1.0,4.0]}]})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PagemindModel::AllObjectToJson(c.objects, c.lines, {}), c.expected) << c.name;
}

TEST(PageAnalysisJsonWriter, LinesJustAboveTheThresholdAreWritten)
{
    // 0.5 is exact as a float, so the first line sits precisely on the limit and shows that the
    // score must be greater, not equal.
    const std::string json =
        PagemindModel::AllObjectToJson({}, {textLine("x", 0.5f, {}, 1), textLine("y", 0.51f, {}, 1)}, {});
    const auto doc = parsed(json);
    ASSERT_EQ(doc["ocr"].Size(), 1u);
    EXPECT_STREQ(doc["ocr"][0]["text"].GetString(), "y");
    // The score is written as the float widened to double, about 0.50999999, so comparing with the
    // double literal 0.51 would fail.
    EXPECT_EQ(doc["ocr"][0]["score"].GetDouble(), double(0.51f));
}

TEST(PageAnalysisJsonWriter, TablesAreMovedToThePageImageAndGetTheirColours)
{
    struct Case {
        const char* name;
        Rect rect;
        std::string position;
        std::string cell;
    };
    // The corner is cut to whole pixels first and then added to every cell point: with a corner of
    // (100, 50) the cell 0,0 to 40,20 becomes 100,50 to 140,70. The second case tells truncation
    // from rounding down: -0.7 gives 0 and -1.5 gives -1, where floor would give -1 and -2, and
    // the cell's lower edge is then 20 - 1 = 19.
    const std::vector<Case> cases = {
        {"fractions truncate", {100.9f, 50.2f, 300.7f, 150.1f}, "[100,50,300,50,300,150,100,150]",
         "[100,50,140,50,140,70,100,70]"},
        {"negatives truncate toward zero", {-0.7f, -1.5f, 10, 20}, "[0,-1,10,-1,10,20,0,20]",
         "[0,-1,40,-1,40,19,0,19]"},
    };
    for (const Case& c : cases) {
        // The table text is searched rather than parsed, so the check also fixes that the colour
        // keys follow "lines" directly and that the writer keeps the r, g, b order of the Color it
        // is given.
        const std::string text = firstTableText(PagemindModel::AllObjectToJson({}, {}, {recognisedTable(c.rect)}));
        EXPECT_NE(text.find(R"("position":)" + c.position + ","), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find(R"("position":)" + c.cell + R"(,"lines":[],"cell_background_color_r":10,)"
                            R"("cell_background_color_g":20,"cell_background_color_b":30})"),
                  std::string::npos)
            << c.name << ": " << text;
    }
}

TEST(PageAnalysisJsonWriter, ATableWithoutADocumentIsLeftOutAndTheOthersKeepTheirOrder)
{
    // Its json member is never filled, and that is what makes the writer skip it. It is placed
    // between the two others so that a gap or a changed order would show in the result.
    TableObject empty(nimbra::base::kStandardTable, {0, 0, 10, 10}, 0, -1);
    TableObject first = recognisedTable({1, 1, 10, 10});
    TableObject second = recognisedTable({2, 2, 10, 10});
    const auto doc = parsed(PagemindModel::AllObjectToJson({}, {}, {first, empty, second}));
    ASSERT_EQ(doc["table"].Size(), 2u);
    EXPECT_EQ(parsed(doc["table"][0].GetString())["position"][0].GetInt(), 1);
    EXPECT_EQ(parsed(doc["table"][1].GetString())["position"][0].GetInt(), 2);
}

TEST(PageAnalysisJsonWriter, AFloatThatIsNotFiniteStillGivesValidJson)
{
    // JSON has no notation for infinity or NaN, so a single such float printed as it is would make
    // the whole page's text unreadable.
    const std::string json = PagemindModel::AllObjectToJson(
        {region(nimbra::base::kFigure, {0, 0, INFINITY, 1}, std::nanf(""))}, {}, {});
    const auto doc = parsed(json);
    // Index 2 is the x of the top right corner, which is the infinite x1. It is replaced by 0.0;
    // for the NaN score only the validity of the document is checked.
    EXPECT_EQ(doc["detection"][0]["position"][2].GetDouble(), 0.0);
}

// The reader without a current page: no scaling.
TEST(PageAnalysisJsonReader, AcceptsAndSkipsEntriesAsTheFormatSays)
{
    struct Case {
        const char* name;
        std::string entry;
        bool accepted;
    };
    const std::string quad = R"("position":[200,100,400,100,400,300,200,300])";
    // The score must be above 0.45 and written with a fraction: a plain 1 is refused, which is why
    // it matters that the writer prints 1.0. Position numbers may be integers, but there must be
    // exactly eight.
    const std::vector<Case> cases = {
        {"score 0.9", R"({"score":0.9,"type":"figure",)" + quad + "}", true},
        {"score 0.4501", R"({"score":0.4501,"type":"figure",)" + quad + "}", true},
        {"score 0.45", R"({"score":0.45,"type":"figure",)" + quad + "}", false},
        {"an integer score", R"({"score":1,"type":"figure",)" + quad + "}", false},
        {"a score out of float range", R"({"score":1e300,"type":"figure",)" + quad + "}", false},
        {"no type", R"({"score":0.9,)" + quad + "}", false},
        {"a type that names no kind", R"({"score":0.9,"type":"sofa",)" + quad + "}", false},
        {"7 numbers", R"({"score":0.9,"type":"figure","position":[1,2,3,4,5,6,7]})", false},
        {"9 numbers", R"({"score":0.9,"type":"figure","position":[1,2,3,4,5,6,7,8,9]})", false},
        {"a position of strings", R"({"score":0.9,"type":"figure","position":["1",2,3,4,5,6,7,8]})", false},
        {"an entry that is no object", R"([0.9])", false},
    };
    for (const Case& c : cases) {
        std::vector<TableObject> tables;
        std::vector<TextLine> lines;
        const auto objects = NIMAlgorithm::parse_ocr_json_str(R"({"detection":[)" + c.entry + "]}", &tables, lines);
        // This has to stop the test on a mismatch, since the checks below index the first object.
        ASSERT_EQ(objects.size(), c.accepted ? 1u : 0u) << c.name;
        if (c.accepted) {
            EXPECT_EQ(objects[0].type, nimbra::base::kFigure) << c.name;
            // The quad is folded back into a rect: x0 is the 200 of the left corners and y1 the
            // 300 of the lower ones.
            EXPECT_EQ(objects[0].position.x0, 200) << c.name;
            EXPECT_EQ(objects[0].position.y1, 300) << c.name;
        }
    }
}

TEST(PageAnalysisJsonReader, DocumentsWithoutContentGiveNothing)
{
    // The list mixes broken text, valid JSON whose root is no object, and an object whose
    // "detection" is no array. "{} x" shows that text after a complete document is not tolerated.
    for (const char* json : {"", "{}", "null", "[]", "{\"detection\":", "{} x", "\"text\"", "{\"detection\":{}}"}) {
        std::vector<TableObject> tables;
        std::vector<TextLine> lines;
        EXPECT_TRUE(NIMAlgorithm::parse_ocr_json_str(json, &tables, lines).empty()) << json;
        EXPECT_TRUE(tables.empty()) << json;
        EXPECT_TRUE(lines.empty()) << json;
    }
}

TEST(PageAnalysisJsonReader, RecognisedLinesBecomeOneSpanWithACharacterPerCodeUnit)
{
    std::vector<TextLine> lines;
    // Of the five lines two survive. "no" fails because 0.5 is not above the limit, the third
    // because its text is a number, and the fourth because its font size is a string. A missing
    // font size is accepted and read as 0. The table pointer may be null here, as the document has
    // no "table".
    NIMAlgorithm::parse_ocr_json_str(
        R"({"ocr":[{"score":0.5,"font_size":3.0,"text":"no","position":[0,0,1,0,1,1,0,1]},)"
        R"({"score":0.9,"text":"ab","position":[10,20,30,20,30,40,10,40]},)"
        R"({"score":0.9,"text":7,"position":[10,20,30,20,30,40,10,40]},)"
        R"({"score":0.9,"font_size":"big","text":"x","position":[10,20,30,20,30,40,10,40]},)"
        R"({"score":0.9,"font_size":24.0,"text":"\u00e9\u0000z","position":[1,2,3,2,3,4,1,4]}]})",
        nullptr, lines);
    ASSERT_EQ(lines.size(), 2u);
    const TextLine& ab = lines[0];
    EXPECT_EQ(ab.rect.x0, 10);
    EXPECT_EQ(ab.rect.y1, 40);
    ASSERT_EQ(ab.spans.size(), 1u);
    EXPECT_EQ(ab.spans[0].text, "ab");
    EXPECT_EQ(ab.spans[0].style.font_size, 0);
    EXPECT_EQ(ab.spans[0].style.source_font_name, "ocr_font");
    EXPECT_TRUE(ab.spans[0].style.font_name.empty());
    ASSERT_EQ(ab.spans[0].chars.size(), 2u);
    // Recognition gives one box per line and none per character, so each character carries the box
    // of the whole line. Code that needs character positions cannot take them from here.
    for (const auto& c : ab.spans[0].chars) {
        EXPECT_EQ(c.index, -1);
        EXPECT_EQ(c.box.x0, 10);
        EXPECT_EQ(c.box.y1, 40);
    }
    EXPECT_EQ(ab.spans[0].chars[1].unicode, uint32_t('b'));
    // The text ends at its first zero byte.
    ASSERT_EQ(lines[1].spans[0].chars.size(), 1u);
    // The accented letter takes two bytes in UTF-8 but becomes a single character with its code
    // point, so the characters do not count bytes.
    EXPECT_EQ(lines[1].spans[0].chars[0].unicode, 0xE9u);
    EXPECT_EQ(lines[1].spans[0].style.font_size, 24);
}

TEST(PageAnalysisJsonReader, LatinLinesTakeAsciiPunctuation)
{
    // The recogniser gives Chinese full-width marks in English text; a line with any East Asian
    // character keeps its own marks, and so does a line without letters.
    struct Case {
        // Accented letters count as Latin, so the second case is converted as well. Only the marks
        // are exchanged and no space is added: the full-width comma before "folders" becomes a
        // bare ",". Full-width digits are not letters, hence the unchanged last case.
        const char* text;
        const char* expected;
    } cases[] = {
        {"files\uff0cfolders\uff08and links\uff09\uff1a all\u3002", "files,folders(and links): all."},
        {"Na\u00efve\uff0c caf\u00e9", "Na\u00efve, caf\u00e9"},
        {"\u6587\u4ef6\uff0cfiles\uff09", "\u6587\u4ef6\uff0cfiles\uff09"},
        {"\u3053\u308c\u3002", "\u3053\u308c\u3002"},
        {"\uff11\uff12\uff0c", "\uff11\uff12\uff0c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<TextLine> lines;
        // The expected text takes the same way through a JSON parse as the input, so both sides
        // are compared after equal decoding.
        const auto expected = parsed(std::string(R"({"t":")") + c.expected + R"("})");
        NIMAlgorithm::parse_ocr_json_str(std::string(R"({"ocr":[{"score":0.9,"text":")") + c.text +
                                             R"(","position":[10,20,30,20,30,40,10,40]}]})",
                                         nullptr, lines);
        ASSERT_EQ(lines.size(), 1u);
        const std::string want = expected["t"].GetString();
        EXPECT_EQ(lines[0].spans[0].text, want);
        // Putting the text together again from the characters shows that they were made after the
        // marks were exchanged. If they came from the raw text, the span's text and its characters
        // would disagree.
        std::string fromChars;
        for (const auto& ch : lines[0].spans[0].chars)
            nimbra::utils::StringUtils::append_utf8(fromChars, ch.unicode);
        EXPECT_EQ(fromChars, want);
    }
}

TEST(PageAnalysisJsonReader, TableDocumentsReadAsTheFormatSays)
{
    struct Case {
        const char* name;
        std::string doc;
        nimbra::base::ObjectType type;
        int32_t rows, cols;
        size_t cells;
    };
    // A missing type reads as a ruled table. Without an angle both rows and cols stay 0, though 2
    // and 3 are given. Of the four cell entries only the first counts: the others have three
    // numbers, are no object, or give start_row as a string.
    const std::vector<Case> cases = {
        {"only a ruled type", R"({"type":"table_with_line"})", nimbra::base::kStandardTable, 0, 0, 0},
        {"an unruled type", R"({"type":"table_without_line","rows":2,"cols":3,"angle":0.5})",
         nimbra::base::kUnstandardTable, 2, 3, 0},
        {"rows and cols without angle", R"({"rows":2,"cols":3})", nimbra::base::kStandardTable, 0, 0, 0},
        {"rows that are no integer", R"({"rows":2.5,"cols":3,"angle":0})", nimbra::base::kStandardTable, 0, 0, 0},
        {"cells, one too short and one that is no object",
         R"({"table_cells":[{"start_row":1,"end_row":2,"start_col":1,"end_col":1,"position":[1,2,3,2,3,4,1,4]},)"
         R"({"position":[1,2,3]},5,{"start_row":"1","position":[1,2,3,2,3,4,1,4]}]})",
         nimbra::base::kStandardTable, 0, 0, 1},
    };
    for (const Case& c : cases) {
        const TableObject t = NIMAlgorithm::json_to_table_object(c.doc);
        EXPECT_EQ(t.type, c.type) << c.name;
        EXPECT_EQ(t.rows, c.rows) << c.name;
        EXPECT_EQ(t.cols, c.cols) << c.name;
        EXPECT_EQ(t.table_cells.size(), c.cells) << c.name;
        // Colours and rects run parallel to table_cells and share its index, so each accepted cell
        // adds an entry to all three, even when it has no colour in the document.
        EXPECT_EQ(t.cell_colors.size(), c.cells) << c.name;
        EXPECT_EQ(t.cell_rects.size(), c.cells) << c.name;
        // The text is kept exactly as it came in, entries that were skipped included.
        EXPECT_EQ(t.json, c.doc) << c.name;
    }
    const TableObject only = NIMAlgorithm::json_to_table_object(R"({"type":"table_with_line"})");
    EXPECT_EQ(only.kind_text, "table_with_line");

    // An empty json is how a caller can tell a document that could not be parsed, since the type
    // alone looks like that of an ordinary ruled table.
    const TableObject broken = NIMAlgorithm::json_to_table_object("{\"type\":");
    EXPECT_EQ(broken.type, nimbra::base::kStandardTable);
    EXPECT_TRUE(broken.json.empty());
}

TEST(PageAnalysisJsonReader, CellColoursComeBackWithRedAndBlueExchanged)
{
    const TableObject t = NIMAlgorithm::json_to_table_object(
        R"({"table_cells":[{"start_row":1,"end_row":1,"start_col":2,"end_col":3,"position":[5,6,7,6,7,8,5,8],)"
        R"("cell_background_color_r":10,"cell_background_color_g":20,"cell_background_color_b":30},)"
        R"({"position":[0,0,1,0,1,1,0,1]}]})");
    // The second cell has no row or column numbers and is still accepted; a missing number does
    // not drop a cell, while one of the wrong type does.
    ASSERT_EQ(t.cell_colors.size(), 2u);
    // The document's r 10, g 20, b 30 arrive as r 30, g 20, b 10. Alpha is not in the document and
    // is set to 255, so a cell without colour keys becomes opaque black.
    EXPECT_EQ(t.cell_colors[0], (Color{30, 20, 10, 255}));
    EXPECT_EQ(t.cell_colors[1], (Color{0, 0, 0, 255}));
    EXPECT_EQ(t.table_cells[0].first.start_col, 2);
    EXPECT_EQ(t.table_cells[0].first.end_col, 3);
    EXPECT_EQ(t.table_cells[0].second.x0, 5);
    EXPECT_EQ(t.table_cells[0].second.y1, 8);
    // The cell's position is stored beside it in table_cells; its entry in cell_rects only starts
    // as a zero rect.
    EXPECT_TRUE(t.cell_rects[0].is_zero());
}

TEST(PageAnalysisJsonReader, DeeplyNestedTextIsRefusedWithoutExhaustingTheStack)
{
    // The brackets sit inside a table string, so the outer document is shallow and it is the parse
    // of the inner one that meets the depth.
    const std::string deep = R"({"table":[")" + std::string(100000, '[') + R"("]})";
    std::vector<TableObject> tables;
    std::vector<TextLine> lines;
    EXPECT_TRUE(NIMAlgorithm::parse_ocr_json_str(deep, &tables, lines).empty());
    // These brackets are balanced and therefore well-formed JSON, which leaves depth as the only
    // reason to refuse them. A parser that recurses once per level would need 100000 stack frames.
    const std::string nested = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(NIMAlgorithm::json_to_table_object(nested).json.empty());
    EXPECT_TRUE(NIMAlgorithm::parse_ocr_json_str(nested, &tables, lines).empty());
}

TEST(NimAlgorithmCharacters, UpdateCharsFollowsTheShorterOfTextAndCharacters)
{
    // Three characters for "ab" are cut to two, and of "wxyz" only "w" and "x" find a place in two
    // characters. The vector can shrink but does not grow to fit the text.
    std::vector<nimbra::base::Char> three(3), two(2);
    NIMAlgorithm::update_chars(L"ab", three);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[1].unicode, uint32_t('b'));
    EXPECT_TRUE(three[0].is_assigned && three[1].is_assigned);
    NIMAlgorithm::update_chars(L"wxyz", two);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].unicode, uint32_t('w'));
    EXPECT_EQ(two[1].unicode, uint32_t('x'));
    std::vector<nimbra::base::Char> none;
    NIMAlgorithm::wstring2chars(L"", {0, 0, 1, 1}, none);
    EXPECT_TRUE(none.empty());
}

// Recognised text from outside may be any bytes: what is no UTF-8 is dropped, the rest kept.
TEST(NimAlgorithmCharacters, RecognisedTextDecodesForgivingly)
{
    // The first literal is split because "\xffb" would be read as one hex escape. E2 82 is a
    // three-byte sequence cut short, and ED A0 80 encodes a surrogate, which UTF-8 forbids. The
    // last string needs its explicit length, or it would already end at the zero byte before
    // reaching the decoder.
    const std::vector<std::pair<std::string, std::wstring>> cases = {
        {"a\xff" "b", L"ab"},
        {"\xe2\x82", L""},
        {"\xc3\xa9\xe2\x82\xac", L"\u00e9\u20ac"},
        {"\xed\xa0\x80z", L"z"},
        {std::string("x\0y", 3), L"x"},
    };
    for (const auto& [bytes, wide] : cases)
        EXPECT_EQ(nimbra::utils::StringUtils::utf8_to_wide_lossy(bytes), wide) << bytes;
}

TEST(NimAlgorithmSmallOperations, ImageSuffixesAndTimeStamps)
{
    // 9 and -1 lie outside the known types and fall back to ".jpg", so a bad value still gives a
    // usable suffix.
    const std::vector<std::pair<int, std::string>> suffixes = {
        {0, ".jpg"}, {1, ".jpeg"}, {2, ".jp2"}, {3, ".png"}, {4, ".bmp"},  {5, ".tiff"},
        {6, ".tga"}, {7, ".gif"},  {8, ".webp"}, {9, ".jpg"}, {-1, ".jpg"},
    };
    for (const auto& [type, suffix] : suffixes)
        EXPECT_EQ(NIMAlgorithm::get_image_suffix_str(nimbra::base::ImageType(type)), suffix) << type;
    // Declarators are initialised from left to right, so a is taken before b. Both may fall into
    // the same tick, which is why the comparison below allows equality.
    const std::string a = NIMAlgorithm::get_time_stamp(), b = NIMAlgorithm::get_time_stamp();
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_LE(std::stoull(a), std::stoull(b));
}

using PageAnalysisScaling = orlo::test::PageAnalysisTest;

TEST_F(PageAnalysisScaling, RatioTwoBringsEverythingToPagePoints)
{
    loadPage(512, 1024);
    // The page's 1024 points make 2048 pixels, so the ratio is exactly 2 and can be compared
    // without tolerance. All numbers below are halves that rest on it.
    ASSERT_EQ(PDFManager::get_image_ratio(), 2.0f);
    EXPECT_TRUE(NIMAlgorithm::object_need_scale());
    std::vector<TableObject> tables;
    std::vector<TextLine> lines;
    const std::string table = R"({"type":"table_with_line","rows":1,"cols":1,"angle":0.0,)"
                              R"("position":[200,100,400,100,400,300,200,300],"height_of_rows":[31],)"
                              R"("width_of_cols":[200],"table_cells":[{"start_row":1,"end_row":1,"start_col":1,)"
                              R"("end_col":1,"position":[200,100,400,100,400,300,200,300]}]})";
    // The table travels as a string within the outer JSON. Escaping the quotes is enough, because
    // its text contains no backslashes or control characters.
    std::string escaped;
    for (char c : table)
        escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    const auto objects = NIMAlgorithm::parse_ocr_json_str(
        R"({"detection":[{"score":0.9,"type":"title","position":[200,100,400,100,400,300,200,300]}],)"
        R"("ocr":[{"score":0.9,"font_size":24.0,"text":"a","position":[200,100,400,100,400,300,200,300]}],)"
        R"("table":[")" + escaped + R"("]})",
        &tables, lines);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].position.x0, 100);
    EXPECT_EQ(objects[0].position.y0, 50);
    EXPECT_EQ(objects[0].position.x1, 200);
    EXPECT_EQ(objects[0].position.y1, 150);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rect.x1, 200);
    // The line, its span and each character hold their own copy of the box, and the font size is a
    // length as well. Each has to be divided exactly once: 300 becomes 150, and 24 becomes 12.
    EXPECT_EQ(lines[0].spans[0].rect.y0, 50);
    EXPECT_EQ(lines[0].spans[0].style.font_size, 12);
    EXPECT_EQ(lines[0].spans[0].chars[0].box.y1, 150);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].position.x0, 100);
    // Row heights are integers in the object, so 31 / 2 = 15.5 is cut to 15. The JSON text checked
    // below keeps 15.5.
    EXPECT_EQ(tables[0].height_of_rows, std::vector<int32_t>{15});
    EXPECT_EQ(tables[0].width_of_cols, std::vector<int32_t>{100});
    EXPECT_EQ(tables[0].table_cells[0].second.x1, 200);
    // Scaling also rewrites the stored text, so that anyone reading the table from its json gets
    // the same page points as from its fields.
    const auto doc = parsed(tables[0].json);
    EXPECT_NE(tables[0].json.find(R"("position":[100.0,50.0,200.0,50.0,200.0,150.0,100.0,150.0])"), std::string::npos)
        << tables[0].json;
    EXPECT_EQ(doc["height_of_rows"][0].GetDouble(), 15.5);
    EXPECT_EQ(doc["table_cells"][0]["position"][4].GetDouble(), 200.0);
}

TEST_F(PageAnalysisScaling, NothingIsScaledForAnEmptyDocumentOrWithoutAPage)
{
    loadPage(512, 1024);
    // This line is in the list before the reader is called. If an empty document still triggered
    // the scaling, its x1 would drop from 20 to 10.
    TextLine before;
    before.rect = {10, 10, 20, 20};
    std::vector<TextLine> lines = {before};
    std::vector<TableObject> tables;
    EXPECT_TRUE(NIMAlgorithm::parse_ocr_json_str("{}", &tables, lines).empty());
    EXPECT_EQ(lines[0].rect.x1, 20);

    // With the page closed there is no ratio to apply, so a direct call to object_scale must leave
    // 4 as 4 instead of 2.
    PDFManager::close_page(PDFManager::get_page());
    std::vector<Object> objects = {region(nimbra::base::kFigure, {2, 2, 4, 4}, 1)};
    NIMAlgorithm::object_scale(objects, lines, tables);
    EXPECT_EQ(objects[0].position.x1, 4);
    EXPECT_FALSE(NIMAlgorithm::object_need_scale());
}

TEST_F(PageAnalysisScaling, ATableDocumentWithFewerCellsThanTheTableIsScaledWithinItsEnd)
{
    loadPage(512, 1024);
    TableObject table = NIMAlgorithm::json_to_table_object(
        R"({"position":[2,2],"table_cells":[{"position":[4,4,4,4,4,4,4,4]}]})");
    // The object now has three cells while its JSON still has one, so a loop that runs over the
    // object's cells must not use the same index in the JSON unchecked. The position of only two
    // numbers sets the same trap for code that expects eight.
    table.table_cells.resize(3);
    std::vector<Object> objects;
    std::vector<TextLine> lines;
    std::vector<TableObject> tables = {table};
    NIMAlgorithm::object_scale(objects, lines, tables);
    // Comparing the whole text shows that the values were halved once, 2 to 1.0 and 4 to 2.0, and
    // that no cells were added to match the object.
    EXPECT_EQ(tables[0].json, R"({"position":[1.0,1.0],"table_cells":[{"position":[2.0,2.0,2.0,2.0,2.0,2.0,2.0,2.0]}]})");
}

// Built in page-image pixels, written, and read back on a letter page (ratio 2048/792).
TEST_F(PageAnalysisScaling, RegionsLinesAndTablesComeBackInPagePoints)
{
    loadPage(612, 792);
    const float ratio = PDFManager::get_image_ratio();
    // 2048 / 792 is about 2.586 and not exact in binary, so unlike the pages with ratio 2 this one
    // needs tolerances.
    ASSERT_NEAR(ratio, 2048.0f / 792, 1e-5);
    const std::vector<Object> objects = {region(nimbra::base::kTitle, {100.5f, 80.25f, 900.75f, 160}, 0.875f),
                                         region(nimbra::base::kStandardTable, {120.9f, 400.2f, 1400.7f, 900.1f}, 0.5f)};
    const std::vector<TextObject> texts = {textLine("Quarterly report", 0.97f, {110, 90, 880, 150}, 42.5f)};
    // The cell is given relative to the table, as recognition leaves it; the writer moves it by
    // the truncated corner (120, 400).
    TableObject table = recognisedTable({120.9f, 400.2f, 1400.7f, 900.1f}, "[10,20,600,20,600,250,10,250]",
                                        {Color{255, 128, 0, 0}});
    const std::string json = PagemindModel::AllObjectToJson(objects, texts, {table});

    std::vector<TableObject> tables;
    std::vector<TextLine> lines;
    const auto back = NIMAlgorithm::parse_ocr_json_str(json, &tables, lines);
    ASSERT_EQ(back.size(), 2u);
    // Regions keep their fractions on the way: 100.5 / 2.586 gives about 38.87 points. Type and
    // score must come back unscaled.
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].type, objects[i].type);
        EXPECT_FLOAT_EQ(back[i].score, objects[i].score);
        EXPECT_NEAR(back[i].position.x0, objects[i].position.x0 / ratio, 1e-3);
        EXPECT_NEAR(back[i].position.y0, objects[i].position.y0 / ratio, 1e-3);
        EXPECT_NEAR(back[i].position.x1, objects[i].position.x1 / ratio, 1e-3);
        EXPECT_NEAR(back[i].position.y1, objects[i].position.y1 / ratio, 1e-3);
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].spans[0].text, "Quarterly report");
    EXPECT_NEAR(lines[0].rect.x1, 880 / ratio, 1e-3);
    EXPECT_NEAR(lines[0].spans[0].style.font_size, 42.5f / ratio, 1e-3);
    // "Quarterly report" has 16 characters with its space, which gets a character of its own.
    EXPECT_EQ(lines[0].spans[0].chars.size(), 16u);

    ASSERT_EQ(tables.size(), 1u);
    const TableObject& t = tables[0];
    EXPECT_EQ(t.type, nimbra::base::kStandardTable);
    // The table travels in whole pixels: its fractions are cut off before the scaling.
    EXPECT_NEAR(t.position.x0, 120 / ratio, 1e-3);
    // The tolerance is tight enough to show the cut: 900 gives about 348.05 points, while 900.1
    // would give about 348.09.
    EXPECT_NEAR(t.position.y1, 900 / ratio, 1e-3);
    ASSERT_EQ(t.table_cells.size(), 1u);
    // The cell is moved first and divided afterwards: 10 + 120 = 130 and 20 + 400 = 420 in pixels,
    // then each over the ratio.
    EXPECT_NEAR(t.table_cells[0].second.x0, 130 / ratio, 1e-3);
    EXPECT_NEAR(t.table_cells[0].second.y0, 420 / ratio, 1e-3);
    EXPECT_NEAR(t.table_cells[0].second.x1, 720 / ratio, 1e-3);
    EXPECT_NEAR(t.table_cells[0].second.y1, 650 / ratio, 1e-3);
    // Exchanged once by recognition, once in the JSON, once by the reader: as stored, swapped.
    EXPECT_EQ(t.cell_colors[0], (Color{0, 128, 255, 255}));
    EXPECT_EQ(t.rows, 1);
    EXPECT_EQ(t.cols, 1);
}
