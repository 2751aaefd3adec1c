// Tables with spans, vertical merges, fills, widths and borders, tables whose grid cannot be
// indexed, and lists numbered through Word numbering that restarts where the counters break.

#include "WordFixtures.h"

namespace word_fixtures {
namespace {

struct CellRow {
    int32_t r0, r1, c0, c1;
    std::string text;
};

PageObject table_of(int32_t rows, int32_t cols, const std::vector<CellRow>& cells)
{
    PageObject object(kStandardTable, {72, 100, 72 + 100.0f * float(cols), 100 + 20.0f * float(rows)}, 1, -1);
    TableObject* t = object.get_table();
    t->position = object.position;
    t->rows = rows;
    t->cols = cols;
    t->width_of_cols.assign(size_t(cols), 100);
    t->height_of_rows.assign(size_t(rows), 20);
    for (const CellRow& c : cells) {
        const Rect r{72 + 100.0f * float(c.c0 - 1), 100 + 20.0f * float(c.r0 - 1), 72 + 100.0f * float(c.c1),
                     100 + 20.0f * float(c.r1)};
        t->table_cells.push_back({{c.r0, c.r1, c.c0, c.c1}, r});
        t->cell_colors.push_back({255, 255, 255, 255});
        CellBorderInfo borders;
        borders.left = {0.3f, {0, 0, 0, 128}, kBorderSolid};
        borders.top = {0.125f, {0, 0, 0, 255}, kBorderSolid};
        borders.right = {0.4f, {0, 0, 0, 0}, kBorderSolid};
        t->cell_borders.push_back(borders);
        std::vector<TextObject> contents;
        if (!c.text.empty()) {
            TextObject cell = text({c.text}, {r.x0 + 2, r.y0 + 2, r.x1 - 2, r.y1 - 2});
            cell.alignment = kAlignRight;
            contents.push_back(cell);
        }
        t->cell_texts.push_back(contents);
    }
    return object;
}

Written one_page(PageObject object)
{
    std::vector<Page> list;
    list.push_back(page({}));
    list.back().sections[0].columns[0].objects.push_back(std::move(object));
    return Written(std::move(list));
}

TEST(TablesTest, SpansMergesFillsAndBorders)
{
    // Row 1: a cell over columns 1-2 and one in column 3; rows 2-3: column 1 merged down,
    // single cells beside it; position (3, 3) has no cell.
    const Written w = one_page(table_of(3, 3, {{1, 1, 1, 2, "wide"}, {1, 1, 3, 3, "c"}, {2, 3, 1, 1, "tall"},
                                               {2, 2, 2, 2, "d"}, {2, 2, 3, 3, "e"}, {3, 3, 2, 2, "f"}}));
    ASSERT_TRUE(w.saved());
    EXPECT_TRUE(orlo::test::docx::WellFormedPackage(w.file()));
    const pugi::xml_node table = w.body().select_node("w:tbl").node();
    ASSERT_TRUE(table);
    EXPECT_EQ(Count(table, "w:tr"), 3u);
    EXPECT_EQ(Count(table, "w:tr[1]/w:tc"), 2u);
    EXPECT_EQ(Value(table, "string(w:tr[1]/w:tc[1]/w:tcPr/w:gridSpan/@w:val)"), "2");
    EXPECT_EQ(Value(table, "string(w:tr[1]/w:tc[1]/w:tcPr/w:tcW/@w:w)"), "4000");
    EXPECT_EQ(Value(table, "string(w:tr[2]/w:tc[1]/w:tcPr/w:vMerge/@w:val)"), "restart");
    EXPECT_EQ(Value(table, "string(w:tr[3]/w:tc[1]/w:tcPr/w:vMerge/@w:val)"), "continue");
    EXPECT_EQ(Count(table, "w:tr[3]/w:tc"), 2u);  // no cell at (3, 3)
    EXPECT_EQ(Value(table, "string(w:tr[1]/w:tc[1]/w:tcPr/w:shd/@w:fill)"), "ffffff");
    // Widths to the nearest quarter point (in eighths), colours laid over the fill.
    const pugi::xml_node borders = table.select_node("w:tr[1]/w:tc[1]/w:tcPr/w:tcBorders").node();
    EXPECT_EQ(Value(borders, "string(w:left/@w:sz)"), "2");
    EXPECT_EQ(Value(borders, "string(w:left/@w:color)"), "7f7f7f");
    EXPECT_EQ(Value(borders, "string(w:top/@w:sz)"), "2");
    EXPECT_EQ(Value(borders, "string(w:right/@w:sz)"), "4");
    EXPECT_EQ(Value(borders, "string(w:right/@w:color)"), "ffffff");
    EXPECT_EQ(Value(borders, "string(w:bottom/@w:val)"), "none");
    // Cell text is left-aligned whatever the page had.
    EXPECT_EQ(Value(table, "string(w:tr[1]/w:tc[1]/w:p/w:pPr/w:jc/@w:val)"), "start");
    const auto view = orlo::test::docx::ReadWithPythonDocx(w.file());
    EXPECT_EQ(view.error, "");
    ASSERT_EQ(view.tableRows.size(), 3u);
    EXPECT_EQ(view.tableRows[0], "wide\twide\tc");
    EXPECT_EQ(view.tableRows[1], "tall\td\te");
}

// Lines of a cell that end with a tab to a mark at the cell's right edge reach it by a right stop
// at the edge: at a left stop the mark, set a little wider than in the source, wraps onto a line
// of its own and doubles the row. A mark short of the edge keeps its left stop.
TEST(TablesTest, MarkFlushWithTheCellEdgeTakesARightStop)
{
    struct Case {
        const char* name;
        float mark_left;  // where the mark after the tab starts; the cell ends at 272
        bool right_stop;
    } cases[] = {
        {"flush with the edge", 266, true},
        {"short of the edge", 230, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageObject object = table_of(1, 2, {{1, 1, 1, 1, "left"}, {1, 1, 2, 2, ""}});
        TableObject* t = object.get_table();
        TextObject cell = text({"like this.", "like that."}, {174, 102, 230, 118});
        for (TextLine& line : cell.lines) {
            line.spans.push_back(span("\t", {220, line.rect.y0, c.mark_left, line.rect.y1}));
            line.spans.push_back(span("*", {c.mark_left, line.rect.y0, c.mark_left + 5, line.rect.y1}));
            line.tab_stops.push_back(c.mark_left - 174);
        }
        t->cell_texts[1].push_back(cell);
        const Written w = one_page(std::move(object));
        ASSERT_TRUE(w.saved());
        const pugi::xml_node tabs = w.body().select_node("w:tbl/w:tr/w:tc[2]/w:p[w:r]/w:pPr/w:tabs").node();
        ASSERT_TRUE(tabs);
        const std::string left_stop = std::to_string(int(std::lround((c.mark_left - 174) * 20)));
        EXPECT_EQ(Count(tabs, "w:tab[@w:val='right'][@w:pos='2000']"), c.right_stop ? 1u : 0u);
        EXPECT_EQ(Count(tabs, "w:tab[@w:val='left'][@w:pos='" + left_stop + "']") > 0, !c.right_stop);
    }
}

TEST(TablesTest, EmptyCellKeepsOneTinyParagraph)
{
    const Written w = one_page(table_of(1, 1, {{1, 1, 1, 1, ""}}));
    const pugi::xml_node cell = w.body().select_node("w:tbl/w:tr/w:tc").node();
    EXPECT_EQ(Count(cell, "w:p"), 1u);
    EXPECT_EQ(Value(cell, "string(w:p/w:pPr/w:spacing/@w:line)"), "200");
}

TEST(TablesTest, GridThatCannotBeIndexedIsWrittenAsItsText)
{
    struct Case {
        const char* name;
        std::vector<CellRow> cells;
    } cases[] = {
        {"outside the grid", {{1, 1, 1, 1, "a"}, {1, 1, 2, 3, "b"}}},
        {"overlapping", {{1, 2, 1, 1, "a"}, {2, 2, 1, 2, "b"}}},
        {"out of order", {{2, 2, 1, 1, "b"}, {1, 1, 1, 1, "a"}}},
    };
    for (const Case& c : cases) {
        const Written w = one_page(table_of(2, 2, c.cells));
        ASSERT_TRUE(w.saved()) << c.name;
        EXPECT_TRUE(orlo::test::docx::WellFormedPackage(w.file())) << c.name;
        const pugi::xml_node table = w.body().select_node("w:tbl").node();
        EXPECT_EQ(Count(table, ".//w:tc"), 1u) << c.name;
        EXPECT_EQ(Count(table, ".//w:p[w:r]"), 2u) << c.name;
    }
    // Lists shorter than the cells.
    PageObject short_lists = table_of(1, 2, {{1, 1, 1, 1, "a"}, {1, 1, 2, 2, "b"}});
    short_lists.get_table()->cell_borders.pop_back();
    const Written w = one_page(std::move(short_lists));
    EXPECT_EQ(texts(w.body().select_node("w:tbl").node()), "ab");
}

PageObject list_of(const std::vector<std::vector<int32_t>>& paths, const std::vector<int32_t>& levels, int level_styles)
{
    PageObject object(kOrderedList, {72, 100, 300, 200}, 1, -1);
    ListObject* list = object.get_list();
    for (int k = 0; k < level_styles; ++k) {
        ListLevelStyle level;
        level.level_text = "%" + std::to_string(k + 1) + ".";
        list->numbering.levels.push_back(level);
    }
    for (size_t k = 0; k < paths.size(); ++k) {
        TextObject item = text({"item " + std::to_string(k)});
        item.right_indent = 10;
        item.line_spacing = 13.6f;
        list->items.push_back(item);
        ListItemInfo info;
        info.level = k < levels.size() ? levels[k] : -1;
        info.numbers = paths[k];
        list->items_info.push_back(info);
    }
    return object;
}

// The numbering instance of each item paragraph, and the start numbers of each instance.
struct Numbered : NumberedItems {
    const Written* written;
    std::string start(const std::string& id, int level) const
    {
        const pugi::xml_document numbering = written->part("word/numbering.xml");
        const std::string abstract = Value(numbering, "string(//w:num[@w:numId='" + id + "']/w:abstractNumId/@w:val)");
        return Value(numbering, "string(//w:abstractNum[@w:abstractNumId='" + abstract + "']/w:lvl[@w:ilvl='" +
                                    std::to_string(level) + "']/w:start/@w:val)");
    }
};

Numbered numbered(const Written& w) { return {numbered_items(w.body()), &w}; }

TEST(ListsTest, NumberingContinuesOrRestartsWithTheCounters)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int32_t>> paths;
        std::vector<int32_t> levels;
        std::vector<int> instance;  // the instance of each item, 0 for the first one made
        std::vector<std::pair<int, std::string>> restart_starts;  // level and start of the restart
    } cases[] = {
        {"1 2 3", {{1}, {2}, {3}}, {0, 0, 0}, {0, 0, 0}, {}},
        {"1 2 1", {{1}, {2}, {1}}, {0, 0, 0}, {0, 0, 1}, {{0, "1"}}},
        {"1 2 5", {{1}, {2}, {5}}, {0, 0, 0}, {0, 0, 1}, {{0, "5"}}},
        {"1 1.1 1.2 2", {{1}, {1, 1}, {1, 2}, {2}}, {0, 1, 1, 0}, {0, 0, 0, 0}, {}},
        {"1 1.2", {{1}, {1, 2}}, {0, 1}, {0, 1}, {{0, "1"}, {1, "2"}}},
        {"no path in between", {{1}, {}, {2}}, {0, 0, 0}, {0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        const Written w = one_page(list_of(c.paths, c.levels, 2));
        ASSERT_TRUE(w.saved()) << c.name;
        EXPECT_TRUE(orlo::test::docx::WellFormedPackage(w.file())) << c.name;
        const Numbered n = numbered(w);
        ASSERT_EQ(n.ids.size(), c.paths.size()) << c.name;
        for (size_t k = 0; k < n.ids.size(); ++k)
            EXPECT_EQ(n.ids[k] == n.ids[0], c.instance[k] == 0) << c.name << " item " << k;
        for (const auto& [level, start] : c.restart_starts)
            EXPECT_EQ(n.start(n.ids.back(), level), start) << c.name << " level " << level;
    }
}

TEST(ListsTest, SingleNumberLevelTextsCountTheirOwnLevel)
{
    // The parser writes a marker without dots as "%1" on any level; dotted texts name their levels.
    PageObject object = list_of({{1}, {1, 1}, {1, 1, 1}}, {0, 1, 2}, 3);
    const char* parsed[] = {"%1.", "(%1)", "%1.%2.%3"};
    for (size_t k = 0; k < 3; ++k)
        object.get_list()->numbering.levels[k].level_text = parsed[k];
    const Written w = one_page(std::move(object));
    const pugi::xml_document numbering = w.part("word/numbering.xml");
    EXPECT_EQ(Value(numbering, "string(//w:lvl[@w:ilvl='0']/w:lvlText/@w:val)"), "%1.");
    EXPECT_EQ(Value(numbering, "string(//w:lvl[@w:ilvl='1']/w:lvlText/@w:val)"), "(%2)");
    EXPECT_EQ(Value(numbering, "string(//w:lvl[@w:ilvl='2']/w:lvlText/@w:val)"), "%1.%2.%3");
}

TEST(ListsTest, LevelsAreClampedAndItemsSpaced)
{
    // Level 5 of three styles is written at level 2; an item without lines gives no paragraph.
    PageObject object = list_of({{1}, {1}, {1, 1, 1, 1, 1, 1}}, {0, 0, 5}, 3);
    object.get_list()->items[1].lines.clear();
    object.get_list()->is_bookmark_target = true;
    object.get_list()->bookmark_point = {72, 100};
    object.get_list()->items[0].line_spacing_multiple = 1;
    object.get_list()->items[0].line_spacing = 1.5f;
    const Written w = one_page(std::move(object));
    const Numbered n = numbered(w);
    EXPECT_EQ(n.levels, (std::vector<std::string>{"0", "2"}));
    const pugi::xpath_node_set items = w.body().select_nodes("w:p[w:pPr/w:numPr]");
    EXPECT_EQ(Value(items[0].node(), "string(w:pPr/w:spacing/@w:line)"), "480");  // 1.5 lines -> 2
    EXPECT_EQ(Value(items[1].node(), "string(w:pPr/w:spacing/@w:line)"), "280");  // 13.6 -> 14 points
    EXPECT_EQ(Value(items[1].node(), "string(w:pPr/w:ind/@w:right)"), "180");
    EXPECT_EQ(Count(w.body(), ".//w:bookmarkStart[@w:name='_bookmark_0_72_100']"), 2u);
    const auto view = orlo::test::docx::ReadWithPythonDocx(w.file());
    EXPECT_EQ(view.error, "");
}

}  // namespace
}  // namespace word_fixtures
