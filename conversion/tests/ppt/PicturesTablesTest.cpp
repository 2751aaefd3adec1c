// Pictures and tables of the slide writer: picture files named by page and counter, picture
// shapes, table frames with their grid, merged cells, borders, fills and cell text, and the
// pictures placed over the cells they lie in.

#include <algorithm>
#include <filesystem>

#include "conversion/writers/docx/nimdocx/Units.h"
#include "ppt/PptFixtures.h"

namespace ppt_fixtures {
namespace {

using nimppt::SlideWriter;

// A table of `rows` x `cols` over `rect` whose cells are the given records, each with one
// paragraph of its text (none when the text is empty), a grey fill and no borders.
struct CellRecord {
    // Rows and columns count from 1 and both ends are included. The order is start row, end row,
    // start column, end column, so {1, 2, 1, 3} covers two rows and three columns.
    CellPosition at;
    std::string text;
};

TableObject table(int rows, int cols, const std::vector<CellRecord>& cells, Rect rect = {100, 100, 400, 160})
{
    TableObject t(kStandardTable, rect, 1, 0);
    t.rows = rows;
    t.cols = cols;
    // The columns share the width equally and the rows the height: the default rectangle with 2
    // rows and 3 columns gives cells of 100 by 30 points. The lower bound of 1 keeps a table
    // without rows or columns from dividing by zero.
    const float w = (rect.x1 - rect.x0) / float(std::max(cols, 1)), h = (rect.y1 - rect.y0) / float(std::max(rows, 1));
    // Sizes are cut to whole points here, while the cell boxes below use the exact values. The two
    // agree only when the rectangle divides evenly.
    t.width_of_cols.assign(size_t(cols), int(w));
    t.height_of_rows.assign(size_t(rows), int(h));
    for (const CellRecord& c : cells) {
        // The start is turned into an offset by subtracting 1, while the inclusive end already
        // marks the far edge. In a 1 x 2 table over the default rectangle, cell (1, 2) runs from
        // 100 + 1 * 150 = 250 to 100 + 2 * 150 = 400.
        const Rect box{rect.x0 + (c.at.start_col - 1) * w, rect.y0 + (c.at.start_row - 1) * h, rect.x0 + c.at.end_col * w,
                       rect.y0 + c.at.end_row * h};
        // The vectors for cells, fills, borders and texts run in parallel: index i in each belongs
        // to record i. All four grow in every pass, even for a cell without text.
        t.table_cells.push_back({c.at, box});
        t.cell_colors.push_back(Color{238, 238, 238, 255});
        t.cell_borders.push_back(CellBorderInfo{});
        std::vector<TextObject> texts;
        // The paragraph is inset by 2 points and 12 points high: in a cell whose top is 100 it
        // covers 102 to 114. The picture test below depends on these edges.
        if (!c.text.empty())
            texts.push_back(paragraph({{span(c.text)}}, {box.x0 + 2, box.y0 + 2, box.x1 - 2, box.y0 + 14}));
        t.cell_texts.push_back(texts);
    }
    return t;
}

CellPosition cell(int row, int col) { return {row, row, col, col}; }

// Sums up each cell of a row as rowSpan/gridSpan/vMerge/hMerge/number of left lines. An absent
// attribute reads as an empty string, so the cell that starts a 2 x 3 merge with a left border
// gives "2/3///1".
std::vector<std::string> cell_kinds(const pugi::xml_node& row)
{
    std::vector<std::string> kinds;
    for (pugi::xml_node tc : row.children("a:tc"))
        kinds.push_back(std::string(tc.attribute("rowSpan").value()) + "/" + tc.attribute("gridSpan").value() + "/" +
                        tc.attribute("vMerge").value() + "/" + tc.attribute("hMerge").value() + "/" +
                        std::to_string(Count(tc, "a:tcPr/a:lnL")));
    return kinds;
}

TEST(SlidePictureTest, FilesAreNamedByPageAndCounter)
{
    // The 5 is the page number, which comes first in the names of the picture files; the picture
    // counter follows it.
    SlideUnderTest s(5);
    ImageSpan colour = picture({10, 20, 110.5f, 70});
    ImageSpan empty;  // no pixels: nothing is written, but its number is used
    ImageObject alpha(kFigure, {200, 200, 250, 260}, 1, 0);
    alpha.width = alpha.height = 3;
    alpha.channels = 4;
    // The buffer holds width * height * channels bytes: 3 * 3 * 4 = 36 here, and 2 * 2 * 1 = 4 for
    // the grey picture.
    alpha.pixels.assign(36, 99);
    ImageObject grey(kFigure, {0, 0, 10, 10}, 1, 0);
    grey.width = grey.height = 2;
    grey.channels = 1;
    grey.pixels.assign(4, 7);
    s.writer().add_image(&colour);
    s.writer().add_image(&empty);
    s.writer().add_image(&alpha);
    s.writer().add_image(&grey);

    const std::string prefix = s.picture_prefix().string();
    // Four channels give a PNG, since JPEG has no alpha channel; the other two pictures become
    // JPEGs.
    for (const char* name : {"_5_1.jpg", "_5_3.png", "_5_4.jpg"})
        EXPECT_TRUE(std::filesystem::exists(prefix + name)) << name;
    EXPECT_FALSE(std::filesystem::exists(prefix + "_5_2.jpg"));
    const auto shapes = s.shapes();
    ASSERT_EQ(shapes.size(), 3u);
    // The empty picture used a picture number but no shape id, so the three shapes are 1000 to
    // 1002 and the next is 1003.
    EXPECT_EQ(s.writer().next_shape_id(), 1003);
    const pugi::xml_node first = shapes[0];
    EXPECT_STREQ(first.name(), "p:pic");
    EXPECT_EQ(Value(first, "p:nvPicPr/p:cNvPr/@name"), "Picture 1000");
    EXPECT_EQ(Value(first, "p:nvPicPr/p:cNvPicPr/a:picLocks/@noChangeAspect"), "1");
    EXPECT_EQ(Value(first, "p:blipFill/a:blip/@r:embed"), "rId2");
    EXPECT_EQ(Count(first, "p:blipFill/a:stretch/a:fillRect"), 1u);
    EXPECT_EQ(Value(first, "p:spPr/a:xfrm/a:off/@x"), "127000");
    // From 10 to 110.5 is 100.5 points. The converter supplies the expected value, so its rounding
    // is the same on both sides.
    EXPECT_EQ(Value(first, "p:spPr/a:xfrm/a:ext/@cx"), std::to_string(nimdocx::Pt2Emu(100.5)));
    EXPECT_EQ(Value(first, "p:spPr/a:xfrm/a:ext/@cy"), "635000");
    EXPECT_EQ(Value(first, "p:spPr/a:prstGeom/@prst"), "rect");
    // The ids run on without a gap, so the empty picture made no relationship either.
    EXPECT_EQ(Value(shapes[1], "p:blipFill/a:blip/@r:embed"), "rId3");
    // The map leads from the entry name in the package to the picture file on disk, from which
    // Save takes the bytes.
    EXPECT_EQ(s.slide().media_sources.at("ppt/media/" + s.picture_prefix().filename().string() + "_5_3.png"),
              prefix + "_5_3.png");

    // The pictures travel into the package; xmllint and unzip accept it.
    ASSERT_TRUE(s.package().Save());
    const auto file = s.folder().file("out.pptx");
    EXPECT_TRUE(orlo::test::docx::WellFormedPackage(file));
    const auto entries = orlo::test::zipEntries(file);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const std::string& e) { return e.rfind("ppt/media/", 0) == 0; }),
              3);
}

TEST(SlidePictureTest, NoShapeTreeTakesNoNumber)
{
    SlideUnderTest s;
    // Removes the node that shapes are appended to, after the writer was made but before it draws.
    s.slide().slide_xml.child("p:sld").child("p:cSld").remove_child("p:spTree");
    ImageSpan image = picture({0, 0, 20, 20});
    TableObject t = table(1, 1, {{cell(1, 1), "x"}});
    s.writer().add_image(&image);
    s.writer().add_table(&t);
    // Both counters keep their first values, in contrast to an empty picture, which does use up
    // its number.
    EXPECT_EQ(s.slide().next_image_number, 1);
    EXPECT_EQ(s.writer().next_shape_id(), 1000);
}

TEST(SlideTableTest, OneCellOverTwoRowsAndThreeColumns)
{
    SlideUnderTest s;
    // One record covers the whole grid, so the other five cells have to be made up by the writer
    // as covered cells.
    TableObject t = table(2, 3, {{{1, 2, 1, 3}, "wide"}});
    t.cell_borders[0].left = {1.5f, Color{255, 0, 0, 255}, kBorderSolid};
    s.writer().add_table(&t);
    const auto shapes = s.shapes();
    ASSERT_EQ(shapes.size(), 1u);
    const pugi::xml_node frame = shapes[0];
    EXPECT_STREQ(frame.name(), "p:graphicFrame");
    EXPECT_EQ(Value(frame, "p:nvGraphicFramePr/p:cNvPr/@name"), "Table 1000");
    EXPECT_EQ(Value(frame, "p:xfrm/a:off/@x"), "1270000");
    EXPECT_EQ(Value(frame, "p:xfrm/a:ext/@cx"), std::to_string(300 * 12700));
    EXPECT_EQ(Value(frame, "a:graphic/a:graphicData/@uri"), "http://schemas.openxmlformats.org/drawingml/2006/table");
    const pugi::xml_node tbl = frame.select_node(".//a:tbl").node();
    EXPECT_EQ(Value(tbl, "a:tblPr/@firstRow"), "1");
    EXPECT_EQ(Value(tbl, "a:tblPr/a:tableStyleId"), "{2D5ABB26-0587-4C30-8999-92F81FD0307C}");
    // Each column is 100 points, or 1270000 EMU, and the three add up to the frame's width of
    // 3810000.
    EXPECT_EQ(Count(tbl, "a:tblGrid/a:gridCol[@w='1270000']"), 3u);
    EXPECT_EQ(Value(tbl, "a:tr[1]/@h"), "381000");
    ASSERT_EQ(Count(tbl, "a:tr"), 2u);
    // rowSpan/gridSpan/vMerge/hMerge/left border line
    EXPECT_EQ(cell_kinds(tbl.child("a:tr")), (std::vector<std::string>{"2/3///1", "///1/0", "///1/0"}));
    // In the second row the first cell is merged upwards only and the other two both upwards and
    // to the left. All three repeat the left line, while in the first row only the cell that
    // starts the merge has it.
    EXPECT_EQ(cell_kinds(tbl.child("a:tr").next_sibling("a:tr")),
              (std::vector<std::string>{"//1//1", "//1/1/1", "//1/1/1"}));
    // Covered cells: an empty paragraph, zero margins, no fill.
    const pugi::xml_node covered = tbl.select_node("a:tr[2]/a:tc[2]").node();
    EXPECT_EQ(Count(covered, "a:txBody/a:p/a:pPr"), 1u);
    EXPECT_EQ(Count(covered, "a:tcPr/a:solidFill"), 0u);
    EXPECT_EQ(Value(covered, "a:tcPr/@marB"), "0");
    // The width of the line is 1.5 * 12700 = 19050 EMU.
    EXPECT_EQ(Value(covered, "a:tcPr/a:lnL/@w"), "19050");
}

TEST(SlideTableTest, EmptyCellBordersAndFill)
{
    SlideUnderTest s;
    TableObject t = table(1, 1, {{cell(1, 1), ""}});
    // Only the left, top and bottom sides are set. The right side keeps its default, so no a:lnR
    // is expected below.
    t.cell_borders[0].left = {1, Color{255, 0, 0, 255}, kBorderSolid};
    t.cell_borders[0].top = {0.5f, Color{0, 0, 255, 255}, kBorderDotted};
    t.cell_borders[0].bottom = {2, Color{0, 128, 0, 255}, kBorderDashed};
    t.cell_borders[0].diagonal_down = {2, Color{}, kBorderSolid};  // diagonals are not written
    s.writer().add_table(&t);
    const pugi::xml_node tc = s.tree().select_node(".//a:tc").node();
    EXPECT_EQ(Count(s.tree(), ".//a:tr"), 1u);
    EXPECT_EQ(Count(s.tree(), ".//a:tc"), 1u);
    EXPECT_EQ(orlo::test::docx::ChildNames(tc), (std::vector<std::string>{"a:txBody", "a:tcPr"}));
    // The spacer: a line one hundredth of a point high with an empty one-point run.
    EXPECT_EQ(Count(tc, "a:txBody/a:p"), 1u);
    EXPECT_EQ(Value(tc, "a:txBody/a:p/a:pPr/a:lnSpc/a:spcPts/@val"), "1");
    EXPECT_EQ(Value(tc, "a:txBody/a:p/a:r/a:rPr/@sz"), "100");
    EXPECT_EQ(Value(tc, "a:txBody/a:bodyPr/@tIns"), "12700");
    const pugi::xml_node properties = tc.child("a:tcPr");
    EXPECT_EQ(orlo::test::docx::AttributeNames(properties), (std::vector<std::string>{"marL", "marT", "marR", "marB"}));
    // DrawingML wants the lines before the fill, in the order left, right, top, bottom. The
    // diagonal set above has no element here.
    EXPECT_EQ(orlo::test::docx::ChildNames(properties),
              (std::vector<std::string>{"a:lnL", "a:lnT", "a:lnB", "a:solidFill"}));
    EXPECT_EQ(Value(properties, "a:lnL/@w"), "12700");
    EXPECT_EQ(Value(properties, "a:lnL/a:solidFill/a:srgbClr/@val"), "FF0000");
    EXPECT_EQ(Value(properties, "a:lnL/a:prstDash/@val"), "solid");
    EXPECT_EQ(Value(properties, "a:lnT/a:prstDash/@val"), "dot");
    EXPECT_EQ(Value(properties, "a:lnB/a:prstDash/@val"), "dash");
    // 238 is EE in hexadecimal, the grey that table() gives each cell.
    EXPECT_EQ(Value(properties, "a:solidFill/a:srgbClr/@val"), "EEEEEE");
}

TEST(SlideTableTest, BorderStylesHavePresetDashes)
{
    // Styles without a dash of their own (dashed, double, wave in the page model) are drawn solid.
    const std::pair<int, const char*> cases[] = {{0, "solid"}, {1, "dot"}, {2, "solid"}, {3, "dash"},
                                                 {4, "solid"}, {5, "solid"}, {6, "none"},  {42, "solid"}};
    // The cast lets the loop pass numbers such as 42 as well, which falls back to solid. Style 6
    // is the only row that yields "none".
    for (const auto& [style, dash] : cases)
        EXPECT_EQ(SlideWriter::convert_border_style(CellBorderStyle(style)), dash) << style;
}

TEST(SlideTableTest, CellParagraphsAndLinks)
{
    SlideUnderTest s;
    TableObject t = table(1, 1, {{cell(1, 1), ""}});
    // The three linked spans share this style and so have the same address; they differ only in
    // their place in the paragraph.
    const Style u = link_style("https://u.example");
    TextObject first = paragraph({{span("see "), span("here", u), span(" now", u)}, {span("again", u)}});
    first.first_line_indent = 4;
    first.left_indent = 2;
    // Rounded to whole points, 2.5 becoming 300 hundredths, while the line spacing keeps its
    // hundredths: 13.29 becomes 1329.
    first.space_before = 2.5f;
    first.line_spacing = 13.29f;
    TextObject second = paragraph({{span("second")}});
    // A negative first-line indent is left out altogether, as the check on the second paragraph
    // shows.
    second.first_line_indent = -3;
    // Replaces the empty contents that table() made for an empty text, so the cell holds two
    // paragraphs.
    t.cell_texts[0] = {first, second};
    s.writer().add_table(&t);
    const pugi::xml_node body = s.tree().select_node(".//a:tc/a:txBody").node();
    // Two texts give three paragraphs: one comes ahead of them, so the texts are a:p[2] and
    // a:p[3].
    ASSERT_EQ(Count(body, "a:p"), 3u);
    const pugi::xml_node p1 = body.select_node("a:p[2]").node();
    EXPECT_EQ(orlo::test::docx::AttributeNames(p1.child("a:pPr")),
              (std::vector<std::string>{"indent", "algn", "marL"}));
    EXPECT_EQ(Value(p1, "a:pPr/@indent"), "50800");
    EXPECT_EQ(Value(p1, "a:pPr/@marL"), "25400");
    EXPECT_EQ(Value(p1, "a:pPr/a:lnSpc/a:spcPts/@val"), "1329");
    EXPECT_EQ(Value(p1, "a:pPr/a:spcBef/a:spcPts/@val"), "300");
    EXPECT_EQ(Count(p1, "a:br"), 0u);
    std::vector<std::string> links;
    for (pugi::xml_node run : p1.children("a:r"))
        links.push_back(run.child("a:rPr").child("a:hlinkClick").attribute("r:id").value());
    // Neighbouring spans with one address on the same line share a relationship, rId2. The next
    // line takes a new one, rId3, although its address is the same.
    EXPECT_EQ(links, (std::vector<std::string>{"", "rId2", "rId2", "rId3"}));
    const pugi::xml_node p2 = body.select_node("a:p[3]").node();
    EXPECT_EQ(Value(p2, "a:pPr/@indent"), "");
    EXPECT_EQ(Count(p2, "a:pPr/a:spcBef"), 0u);
}

TEST(SlideTableTest, PicturesOverTheCellsTheyLieIn)
{
    // Two cells side by side: (100..250) and (250..400) by (100..160); the first has text at
    // 102..248 x 102..114.
    struct Case {
        const char* name;
        Rect image;
        size_t pictures;
    };
    // A side has to exceed 10 points, and a picture may reach at most 10 points beyond its cell:
    // 95 is 5 points outside the left edge at 100, 89 is 11. The text ends at 114, so a picture
    // from 113.9 overlaps it and one from 114 only touches it. Widened by 10 points, the cells
    // span 90 to 260 and 240 to 410; a picture from 245 to 256 lies in both and is drawn twice.
    // The last picture covers 300 * 42 = 12600 of the table's 18000 square points.
    const Case cases[] = {
        {"10 points wide is too small", {110, 120, 120, 140}, 0},
        {"10.5 points each way", {110, 120, 120.5f, 130.5f}, 1},
        {"reaching 10 points beyond the cell", {95, 118, 200, 170}, 1},
        {"reaching past 10 points", {89, 118, 200, 170}, 0},
        {"overlapping the text by a sliver", {110, 113.9f, 140, 150}, 0},
        {"touching the text edge to edge", {110, 114, 140, 150}, 1},
        {"in the widened rectangles of both cells", {245, 120, 256, 140}, 2},
        {"70 per cent of the table", {100, 100, 400, 142}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideUnderTest s;
        // The second cell is left without text, so only the first can turn a picture away for
        // overlapping its words.
        TableObject t = table(1, 2, {{cell(1, 1), "left"}, {cell(1, 2), ""}});
        t.images.push_back(picture(c.image));
        s.writer().add_table(&t);
        EXPECT_EQ(Count(s.tree(), "p:pic"), c.pictures);
        // Pictures lie above the table, at their own rectangle.
        if (c.pictures) {
            EXPECT_EQ(Value(s.tree(), "p:pic[1]/p:spPr/a:xfrm/a:off/@x"), std::to_string(nimdocx::Pt2Emu(c.image.x0)));
        }
        // The first two children of a shape tree are its own properties, so the third is the
        // lowest shape. The table has to be there for the pictures to show above it.
        EXPECT_EQ(Value(s.tree(), "name(*[3])"), "p:graphicFrame");
    }
}

TEST(SlideTableTest, PositionsNoRecordCoversAreEmptyWhiteCells)
{
    // The middle cell of the row has no record: the third record stays in the third column.
    SlideUnderTest s;
    // Two records for three columns: the second record has index 1 but belongs to column 3, so the
    // column has to come from its position and not from its index.
    TableObject t = table(1, 3, {{cell(1, 1), "first"}, {cell(1, 3), "third"}});
    s.writer().add_table(&t);
    const pugi::xml_node row = s.tree().select_node(".//a:tr").node();
    ASSERT_EQ(Count(row, "a:tc"), 3u);
    EXPECT_EQ(Value(row, "a:tc[2]/a:tcPr/a:solidFill/a:srgbClr/@val"), "FFFFFF");
    // The gap gets a fill but no text body, unlike a cell whose record has an empty text, which
    // still gets its spacer paragraph.
    EXPECT_EQ(Count(row, "a:tc[2]/a:txBody"), 0u);
    EXPECT_EQ(Value(row, "string(a:tc[3]/a:txBody)"), "third");
}

TEST(SlideTableTest, GridsThatCannotBeIndexedKeepTheirWordsAsTextBoxes)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*spoil)(TableObject&);
    };
    // Each row breaks one condition for indexing the grid: positions within it, one fill and one
    // content per cell, one size per row and column, reading order, and at least one row. The swap
    // exchanges the positions only, so the words still come out as alpha, then beta.
    const Case cases[] = {
        {"a cell beyond the grid", [](TableObject& t) { t.table_cells[1].first = {1, 1, 2, 3}; }},
        {"fewer fills than cells", [](TableObject& t) { t.cell_colors.pop_back(); }},
        {"fewer contents than cells", [](TableObject& t) { t.cell_texts.resize(1); }},
        {"fewer row heights than rows", [](TableObject& t) { t.height_of_rows.clear(); }},
        {"more column widths than columns", [](TableObject& t) { t.width_of_cols.push_back(5); }},
        {"cells out of reading order", [](TableObject& t) { std::swap(t.table_cells[0], t.table_cells[1]); }},
        {"no rows", [](TableObject& t) { t.rows = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideUnderTest s;
        TableObject t = table(1, 2, {{cell(1, 1), "alpha"}, {cell(1, 2), "beta"}});
        // The table is built whole and then changed in one place, so only that change can keep it
        // from becoming a grid.
        c.spoil(t);
        s.writer().add_table(&t);
        EXPECT_EQ(Count(s.tree(), "p:graphicFrame"), 0u);
        std::string words;
        // The space is added once per shape, so the expected "alpha beta " also shows that each
        // text has its own box.
        for (const auto& shape : s.shapes())
            words += Value(shape, "string(p:txBody)") + " ";
        // Only the row with fewer contents removes a text, so it is the only one where beta cannot
        // appear.
        if (t.cell_texts.size() == 2)
            EXPECT_EQ(words, "alpha beta ");
        else
            EXPECT_EQ(words, "alpha ");
    }
}

TEST(SlideTableTest, ImpressReadsEveryCell)
{
    SlideUnderTest s;
    // Five records cover all six positions, the first one spanning columns 1 and 2 of the first
    // row.
    TableObject t = table(2, 3, {{{1, 1, 1, 2}, "merged"}, {cell(1, 3), "gamma"}, {cell(2, 1), "delta"},
                                 {cell(2, 2), "epsilon"}, {cell(2, 3), "zeta"}});
    t.cell_borders[0].bottom = {1, Color{}, kBorderSolid};
    t.cell_borders[1].bottom = {1, Color{}, CellBorderStyle(4)};
    s.writer().add_table(&t);
    // The page is made larger than the table, which ends at 400 by 160 points, so that no cell
    // falls outside the slide.
    s.package().SetPageSize(500, 300);
    ASSERT_TRUE(s.package().Save());
    const auto file = s.folder().file("out.pptx");
    ASSERT_TRUE(orlo::test::docx::WellFormedPackage(file));
    // pdftotext's reading order of a table is its own: every word once is what counts.
    std::vector<std::string> words = impress_words(s.folder(), file);
    std::sort(words.begin(), words.end());
    // The list is in alphabetical order to match the sorted words. Equality fails on a missing
    // word as well as on one that appears twice.
    EXPECT_EQ(words, (std::vector<std::string>{"delta", "epsilon", "gamma", "merged", "zeta"}));
}

}  // namespace
}  // namespace ppt_fixtures
