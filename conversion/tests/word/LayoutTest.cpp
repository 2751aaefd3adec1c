// Headers and footers in the section's parts, bands of columns as continuous sections with
// their widths and gaps, and composite objects as frames at their page place.

#include "WordFixtures.h"

#include <algorithm>
#include <cmath>

#include "support/PopplerWords.h"

namespace word_fixtures {
namespace {

std::string emu(float points) { return std::to_string(int(points * 12700)); }

// A table of one cell, "cell", over 100, 200 to 300, 300.
PageObject one_cell_table()
{
    PageObject table(kStandardTable, {100, 200, 300, 300}, 1, -1);
    TableObject* t = table.get_table();
    t->position = {100, 200, 300, 300};
    t->rows = 1;
    t->cols = 1;
    t->width_of_cols = {200};
    t->height_of_rows = {100};
    t->table_cells.push_back({{1, 1, 1, 1}, {100, 200, 300, 300}});
    t->cell_colors.emplace_back();
    t->cell_borders.emplace_back();
    t->cell_texts.push_back({text({"cell"})});
    return table;
}

TEST(LayoutTest, HeaderAndFooterPicturesLieBehindAndInFront)
{
    Page p = page({});
    p.headers.push_back(figure({72, 20, 120, 50}, 0));
    p.footers.push_back(figure({72, 740, 120, 770}, 0));
    std::vector<Page> list;
    list.push_back(std::move(p));
    list.push_back(page({}, 2));  // no header objects: no paragraph in its parts
    const Written w(std::move(list));
    ASSERT_TRUE(w.saved());
    EXPECT_TRUE(orlo::test::docx::WellFormedPackage(w.file()));
    const pugi::xml_document header = w.part("word/header2.xml");
    const pugi::xml_document footer = w.part("word/footer2.xml");
    EXPECT_EQ(Value(header, "string(//wp:anchor/@behindDoc)"), "1");
    EXPECT_EQ(Value(footer, "string(//wp:anchor/@behindDoc)"), "0");
    EXPECT_EQ(Count(header, "//wp:wrapNone"), 1u);
    EXPECT_EQ(Count(w.part("word/header3.xml"), "//wp:anchor"), 0u);
    const pugi::xml_document rels = w.part("word/_rels/header2.xml.rels");
    EXPECT_EQ(Count(rels, "//*[local-name()='Relationship']"), 1u);
}

// A last line that only holds the page's number is a frame at its place, taking no room from
// the flowing text; any other last line stays a paragraph.
TEST(LayoutTest, PageNumberLineIsAFrameAtItsPlace)
{
    struct Case {
        const char* name;
        const char* value;
        Rect where;
        bool text_below;  // a paragraph under the number
        bool frame;
        Rect beside = {};  // margin notes at the number's left, where not empty
    } cases[] = {
        {"digits", "12", {300, 744, 311, 753}, false, true},
        {"margin notes running past it", "12", {300, 744, 311, 753}, false, true, {20, 700, 60, 770}},
        {"a line beside it", "12", {300, 744, 311, 753}, false, false, {20, 744, 60, 753}},
        {"roman between dashes", "- iv -", {296, 744, 316, 753}, false, true},
        {"between en dashes", "\xE2\x80\x93 7 \xE2\x80\x93", {296, 744, 316, 753}, false, true},
        {"after the word page", "Page 6", {290, 744, 330, 753}, false, true},
        {"in a row of dots", ". . . . . . . . . . . . . . . . Page 14 . . . . . . . . . . . . . . . .", {72, 744, 540, 753}, false, true},
        {"a word", "12 apples", {290, 744, 330, 753}, false, false},
        {"the word page alone", ". . . Page . . .", {290, 744, 330, 753}, false, false},
        {"not a numeral", "mxm", {300, 744, 318, 753}, false, false},
        {"in the middle of the page", "12", {300, 400, 311, 409}, false, false},
        {"text under it", "12", {300, 744, 311, 753}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PageObject> objects;
        objects.push_back(text_object(text({"Body text"}, {72, 100, 540, 112})));
        objects.push_back(text_object(text({c.value}, c.where)));
        if (c.text_below)
            objects.push_back(text_object(text({"Closing words"}, {72, 760, 540, 770})));
        if (c.beside.x1 > c.beside.x0)
            objects.insert(objects.begin() + 1, text_object(text({"\\note"}, c.beside)));
        const Written w = one_page(std::move(objects));
        ASSERT_TRUE(w.saved());
        const std::string value = c.value;
        const pugi::xml_node body = w.body();
        EXPECT_EQ(Count(body, "w:p[w:r/w:t='" + value + "']"), c.frame ? 0u : 1u);
        EXPECT_EQ(Count(body, ".//wps:txbx//w:t[.='" + value + "']"), c.frame ? 1u : 0u);
        EXPECT_EQ(Count(body, "w:p[w:r/w:t='Body text']"), 1u);
        if (c.frame) {
            // At the line's place on the page, in front of the text and not pushing it aside.
            EXPECT_EQ(Value(body, "string(.//wp:anchor[.//w:t='" + value + "']/wp:positionV/wp:posOffset)"),
                      emu(c.where.y0));
            EXPECT_EQ(Count(body, ".//wp:anchor[.//w:t='" + value + "']/wp:wrapNone"), 1u);
        }
    }
}

// A slide's footer and its number, on the lowest line of each page, are frames at their places
// when another page's lowest line repeats the footer at the same height, its numbers aside; a
// band holding nothing else takes no section, whose room above would stand under the text, and
// the page's text keeps above them. A footer only one page has, or one at another height, stays
// in the flow, and so does the number that shares its line.
TEST(LayoutTest, RunningFootLinesAreFramesAtTheirPlaces)
{
    struct Case {
        const char* name;
        const char* second;  // the second page's footer
        float second_top;    // and its top
        bool frames;
    } cases[] = {
        {"the same footer", "Orlo Conference 2005", 744, true},
        {"its numbers changed", "Orlo Conference 2006", 745.5f, true},
        {"other words", "Orlo Meeting 2005", 744, false},
        {"at another height", "Orlo Conference 2005", 740, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Page> list;
        for (int n = 1; n <= 2; ++n) {
            const float top = n == 1 ? 744 : c.second_top;
            Page p = page({}, n);
            p.margins[3] = 7;
            p.sections.clear();
            std::vector<PageObject> body;
            body.push_back(text_object(text({"Body text " + std::to_string(n)}, {72, 100, 540, 112})));
            p.sections.push_back(band({{72, 100, 540, 112}}, {}));
            p.sections.back().columns.front().objects = std::move(body);
            TextObject foot = text({n == 1 ? "Orlo Conference 2005" : c.second}, {72, top, 300, top + 9});
            foot.space_before = 600;
            TextObject number = text({std::to_string(n)}, {530, top + 1, 536, top + 9});
            number.space_before = 600;
            std::vector<std::vector<PageObject>> feet(2);
            feet[0].push_back(text_object(foot));
            feet[1].push_back(text_object(number));
            p.sections.push_back(band({{72, top, 300, top + 9}, {530, top, 536, top + 9}}, std::move(feet)));
            list.push_back(std::move(p));
        }
        const Written w(std::move(list));
        ASSERT_TRUE(w.saved());
        const pugi::xml_node body = w.body();
        EXPECT_EQ(Count(body, ".//wps:txbx//w:t[starts-with(., 'Orlo ')]"), c.frames ? 2u : 0u);
        EXPECT_EQ(Count(body, "w:p[w:r/w:t[starts-with(., 'Orlo ')]]"), c.frames ? 0u : 2u);
        EXPECT_EQ(Count(body, "w:p[w:r/w:t='Body text 1']"), 1u);
        if (c.frames) {
            EXPECT_EQ(Value(body, "string(.//wp:anchor[.//w:t='Orlo Conference 2005']/wp:positionV/wp:posOffset)"),
                      emu(744));
            EXPECT_EQ(Count(body, ".//wps:txbx//w:t[.='2']"), 1u);
            EXPECT_EQ(Count(body, ".//w:cols[@w:num='2']"), 0u);
            EXPECT_EQ(Count(body, ".//w:spacing[@w:line='12000']"), 0u);  // no room of 600 points
        }
        // The text flows no lower than the footer's top, 48 points over the page's edge, where
        // it would run behind the footer's words, not down to the slide's margin of 7 points.
        EXPECT_EQ(Count(body, ".//w:sectPr/w:pgMar[@w:bottom='960']") > 0, c.frames);
        EXPECT_EQ(Count(body, ".//w:sectPr/w:pgMar[@w:bottom='140']") > 0, !c.frames);
    }
}

// A slide's number, in a column of its own beside the column that holds the slide's text and its
// footer, stands in a frame like the footer: its column takes no room, and the text's column runs
// to the text's right edge. Kept, the column left the text's column short of it, and a line
// filling it in the source's face wrapped in the reader's. Beside two columns of text it stays,
// keeping them at their places.
TEST(LayoutTest, AColumnOfTheFootsLinesAloneTakesNoRoom)
{
    for (const bool two_texts : {false, true}) {
        SCOPED_TRACE(two_texts ? "beside two columns of text" : "beside one column of text");
        std::vector<Page> list;
        for (int n = 1; n <= 2; ++n) {
            Page p = page({}, n);
            p.sections.clear();
            std::vector<std::vector<PageObject>> columns(2);
            columns[0].push_back(text_object(text({"A line of the slide that fills its column"}, {72, 600, 300, 612})));
            columns[0].push_back(text_object(text({"Orlo Conference 2005"}, {72, 744, 300, 753})));
            std::vector<Rect> rects = {{72, 600, 300, 753}};
            if (two_texts) {
                columns.insert(columns.begin() + 1, std::vector<PageObject>{});
                columns[1].push_back(text_object(text({"The other column"}, {320, 600, 500, 612})));
                rects.push_back({320, 600, 500, 612});
            }
            columns.back().push_back(text_object(text({std::to_string(n)}, {530, 745, 536, 753})));
            rects.push_back({530, 745, 536, 753});
            p.sections.push_back(band(rects, std::move(columns)));
            list.push_back(std::move(p));
        }
        const Written w(std::move(list));
        ASSERT_TRUE(w.saved());
        const pugi::xml_node body = w.body();
        EXPECT_EQ(Count(body, ".//wps:txbx//w:t[.='Orlo Conference 2005']"), 2u);
        EXPECT_EQ(Count(body, ".//wps:txbx//w:t[.='2']"), 1u);
        EXPECT_EQ(Count(body, "w:p[w:r/w:t='A line of the slide that fills its column']"), 2u);
        EXPECT_EQ(Count(body, ".//w:cols[@w:num]"), two_texts ? 2u : 0u);
        EXPECT_EQ(Count(body, ".//w:cols[@w:num='3']"), two_texts ? 2u : 0u);
    }
}

// Two one-line texts side by side (a heading's number and its title) are one paragraph, the left
// one first and the right one at a tab stop at its indent; others stay paragraphs of their own.
TEST(LayoutTest, TextsSideBySideShareOneLine)
{
    struct Case {
        const char* name;
        Rect title;
        AlignmentType alignment;
        bool one_line;
    } cases[] = {
        {"beside the number", {95, 72, 200, 86}, kAlignLeft, true},
        {"under the number", {95, 90, 200, 104}, kAlignLeft, false},
        {"centred", {95, 72, 200, 86}, kAlignCenter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextObject title = text({"Chapter part 1"}, c.title, 14);
        title.left_indent = 23;
        title.alignment = c.alignment;
        TextObject number = text({"1"}, {72, 72, 80, 86}, 14);
        std::vector<PageObject> objects;
        objects.push_back(text_object(title));  // the title comes first: it starts no lower
        objects.push_back(text_object(number));
        objects.push_back(text_object(text({"Body text"}, {72, 110, 540, 122})));
        const Written w = one_page(std::move(objects));
        ASSERT_TRUE(w.saved());
        const pugi::xml_node body = w.body();
        const pugi::xml_node line = body.select_node("w:p[w:r/w:t='Chapter part 1']").node();
        ASSERT_TRUE(line);
        EXPECT_EQ(texts(line), c.one_line ? "1Chapter part 1" : "Chapter part 1");
        EXPECT_EQ(Count(body, "w:p[w:r/w:t]"), c.one_line ? 2u : 3u);
        if (c.one_line) {
            EXPECT_EQ(Count(line, "w:r[w:tab]/preceding-sibling::w:r[w:t='1']"), 1u);
            EXPECT_EQ(Count(line, "w:r[w:tab]/following-sibling::w:r[w:t='Chapter part 1']"), 1u);
            EXPECT_EQ(Value(line, "string(w:pPr/w:tabs/w:tab/@w:pos)"), "460");
        }
    }
}

// The words of a line of code a slide program drew one by one, which the analysis kept as texts of
// their own side by side, out of their order along the line: one paragraph, left to right, each
// after a tab at its indent. A third text under the row, or sharing less than half its height,
// stays a paragraph of its own. Of three, only the first two shared a line, and the third took a
// line of its own under them.
TEST(LayoutTest, TextsSideBySideInARowShareOneLine)
{
    struct Case {
        const char* name;
        Rect third;
        const char* line;
        size_t paragraphs;
    } cases[] = {
        {"three in a row", {210, 100, 290, 112}, "\\special{cmyk.183.054 0 0}", 2},
        {"the third under the row", {210, 130, 290, 142}, "\\special{cmyk.054 0 0}", 3},
        // A short piece of a formula across the row's foot (a sign before a fraction's bar).
        {"the third sharing less than half the row", {210, 107, 290, 113}, "\\special{cmyk.054 0 0}", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextObject first = text({"\\special{cmyk"}, {100, 100, 200, 112});
        first.left_indent = 28;
        TextObject last = text({".054 0 0}"}, {300, 100, 360, 112});
        last.left_indent = 228;
        TextObject third = text({".183"}, c.third);
        third.left_indent = 138;
        std::vector<PageObject> objects;
        objects.push_back(text_object(first));
        objects.push_back(text_object(last));
        objects.push_back(text_object(third));
        objects.push_back(text_object(text({"Body text"}, {72, 160, 540, 172})));
        const Written w = one_page(std::move(objects));
        ASSERT_TRUE(w.saved());
        const pugi::xml_node body = w.body();
        const pugi::xml_node line = body.select_node("w:p[w:r/w:t='\\special{cmyk']").node();
        ASSERT_TRUE(line);
        EXPECT_EQ(texts(line), c.line);
        EXPECT_EQ(Count(body, "w:p[w:r/w:t]"), c.paragraphs);
        EXPECT_EQ(Count(line, "w:r[w:tab]"), c.paragraphs == 2 ? 2u : 1u);
        EXPECT_EQ(Count(line, "w:pPr/w:tabs/w:tab[@w:pos='2760']"), c.paragraphs == 2 ? 1u : 0u);
        EXPECT_EQ(Count(line, "w:pPr/w:tabs/w:tab[@w:pos='4560']"), 1u);
    }
}

// Labels the analysis kept as one text of a line each, beside the texts after it (the numbers of
// a list of references), go each before the text beside it after a tab; the last text may run on
// under its first line. Flowing as a paragraph of their own, the labels took their lines above
// the texts and pushed the page's end over onto the next.
TEST(LayoutTest, LabelsShareTheirLinesWithTheTextsBesideThem)
{
    struct Case {
        const char* name;
        size_t entries;     // texts after the labels, each beside one of their lines
        bool last_wrapped;  // the last one runs on a second line
        bool shared;
    } cases[] = {
        {"a text beside each label", 3, false, true},
        {"the last text wrapped", 3, true, true},
        {"a label with no text beside it", 2, false, false},
    };
    const char* entries[] = {"First entry", "Second entry", "Third entry"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PageObject> objects;
        objects.push_back(text_object(text({"Heading"}, {72, 72, 300, 86})));
        objects.push_back(text_object(text({"[1]", "[2]", "[3]"}, {72, 100, 84, 136})));
        for (size_t e = 0; e < c.entries; ++e) {
            const float top = 100 + 12 * float(e);
            const bool wrapped = c.last_wrapped && e + 1 == c.entries;
            TextObject entry = wrapped ? text({std::string(entries[e]) + " ", "runs on"}, {90, top, 400, top + 24})
                                       : text({entries[e]}, {90, top, 400, top + 12});
            entry.left_indent = 18;
            objects.push_back(text_object(entry));
        }
        const Written w = one_page(std::move(objects));
        ASSERT_TRUE(w.saved());
        const pugi::xml_node body = w.body();
        const pugi::xml_node second = body.select_node("w:p[w:r/w:t='[2]']").node();
        ASSERT_TRUE(second);
        EXPECT_EQ(texts(second), c.shared ? "[2]Second entry" : "[1][2][3]");
        if (!c.shared)
            continue;
        EXPECT_EQ(Count(body, "w:p[w:r/w:t]"), 4u);  // the heading and a line a label
        EXPECT_EQ(Count(second, "w:r[w:tab]/following-sibling::w:r[w:t='Second entry']"), 1u);
        const pugi::xml_node third = body.select_node("w:p[w:r/w:t='[3]']").node();
        EXPECT_EQ(texts(third), c.last_wrapped ? "[3]Third entry runs on" : "[3]Third entry");
        EXPECT_EQ(Value(third, "string(w:pPr/w:ind/@w:hanging)"), c.last_wrapped ? "360" : "");
    }
}

// A listing of columns aligned by tabs: each line a paragraph of its own whose stops are its
// own columns' places, each gap one tab. In one paragraph every line's stops would stand between
// a word and its column, and a word set a little wider would send its tab a column further.
// Lines mostly ended by hand stay a listing where one long line runs on into the next.
TEST(LayoutTest, TabAlignedListingLinesKeepTheirOwnStops)
{
    struct Case {
        const char* name;
        const char* line_breaks;  // 'y' where a line ends where the source ends it
        size_t paragraphs;
    } cases[] = {
        {"a listing", "yyy", 3},
        {"a listing with a long line run on", "nyy", 3},
        {"flowing text with a gap", "nnn", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Names at 72, 82 and 92; their descriptions at 150, 170 and 190.
        TextObject listing = text({"type/", "mode/", "supplier/"}, {72, 100, 400, 136});
        listing.tab_stops = {78, 98, 118};
        for (size_t k = 0; k < 3; ++k) {
            TextLine& line = listing.lines[k];
            line.spans.front().rect.x0 = 72 + 10 * float(k);
            line.spans.front().rect.x1 = line.spans.front().rect.x0 + 30;
            line.rect.x0 = line.spans.front().rect.x0;
            TextSpan description = span("description " + std::to_string(k), line.rect);
            description.rect.x0 = 150 + 20 * float(k);
            description.tab_index = int32_t(k + 1);  // past the stops of the lines above
            line.spans.push_back(description);
            line.line_break = c.line_breaks[k] == 'y';
        }
        std::vector<PageObject> objects;
        objects.push_back(text_object(listing));
        const Written w = one_page(std::move(objects));
        ASSERT_TRUE(w.saved());
        const pugi::xml_node body = w.body();
        EXPECT_EQ(Count(body, "w:p[w:r/w:t]"), c.paragraphs);
        if (c.paragraphs != 3)
            continue;
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const pugi::xml_node p =
                body.select_node(("w:p[w:r/w:t='description " + std::to_string(k) + "']").c_str()).node();
            ASSERT_TRUE(p);
            EXPECT_EQ(Count(p, "w:pPr/w:tabs/w:tab"), 1u);
            EXPECT_EQ(Value(p, "string(w:pPr/w:tabs/w:tab/@w:pos)"), std::to_string((78 + 20 * k) * 20));
            EXPECT_EQ(Value(p, "string(w:pPr/w:ind/@w:left)"), std::to_string(10 * k * 20));
            // One tab before the description (the parsed tree drops a text of white space).
            const std::string xml = w.entry("word/document.xml");
            const std::string tab = "<w:t xml:space=\"preserve\">\t</w:t>";
            EXPECT_NE(xml.find(tab + "<w:t xml:space=\"preserve\">description " + std::to_string(k)), std::string::npos);
            EXPECT_EQ(xml.find(tab + tab), std::string::npos);
        }
    }
}

TEST(LayoutTest, BandsBecomeContinuousSectionsWithTheirColumns)
{
    Page p = page({});
    p.sections.clear();
    std::vector<std::vector<PageObject>> heading(1), columns(2);
    heading[0].push_back(text_object(text({"Heading"}, {72, 72, 540, 90})));
    columns[0].push_back(text_object(text({"left"}, {50, 100, 250, 112})));
    columns[1].push_back(text_object(text({"right"}, {270, 100, 550, 112})));
    p.sections.push_back(band({{72, 72, 540, 90}}, std::move(heading)));
    p.sections.push_back(band({{50, 100, 250, 300}, {270, 100, 550, 300}}, std::move(columns)));
    p.sections.push_back(band({}, {}));  // no columns: still its two breaks
    std::vector<Page> list;
    list.push_back(std::move(p));
    const Written w(std::move(list));
    ASSERT_TRUE(w.saved());
    EXPECT_TRUE(orlo::test::docx::WellFormedPackage(w.file()));
    const pugi::xml_node body = w.body();
    EXPECT_EQ(Count(body, "w:p/w:pPr/w:sectPr"), 7u);  // the page's carrier and two per band
    const pugi::xml_node cols = body.select_node("w:p/w:pPr/w:sectPr/w:cols[w:col]").node();
    ASSERT_TRUE(cols);
    EXPECT_EQ(Value(cols, "string(w:col[1]/@w:w)"), "4000");
    EXPECT_EQ(Value(cols, "string(w:col[1]/@w:space)"), "400");
    EXPECT_EQ(Value(cols, "string(w:col[2]/@w:w)"), "5600");
    EXPECT_EQ(Count(body, "w:p/w:pPr/w:sectPr/w:cols[w:col]"), 1u);
    EXPECT_EQ(Count(body, ".//w:br[@w:type='column']"), 1u);
    // The column break stands between the two columns' text, inside the band's section.
    const std::string order = texts(body);
    EXPECT_EQ(order, "Headingleftright");
    const auto view = orlo::test::docx::ReadWithPythonDocx(w.file());
    EXPECT_EQ(view.error, "");
    EXPECT_EQ(view.sections, 8);
}

// Columns that start well below the top of the page, each text line by line down to near the
// page's foot: LibreOffice lays the band out on the one page, the second column beside the first.
TEST(LayoutTest, ColumnsBelowAGapStayOnTheirPage)
{
    std::vector<std::vector<PageObject>> columns(2);
    for (size_t c = 0; c < columns.size(); ++c) {
        const float left = c == 0 ? 72 : 320;
        std::vector<std::string> lines;
        for (int k = 0; k < 34; ++k)
            lines.push_back("Line " + std::to_string(k) + " of column " + std::to_string(c));
        TextObject t = text(lines, {left, 222, left + 200, 222 + 34 * 14});
        t.line_spacing = 14;
        t.space_before = c == 0 ? 150 : 148;
        for (TextLine& line : t.lines)
            line.line_break = true;
        columns[c].push_back(text_object(t));
    }
    Page p = page({});
    p.sections.clear();
    p.sections.push_back(band({{72, 72, 292, 720}, {320, 72, 540, 720}}, std::move(columns)));
    std::vector<Page> list;
    list.push_back(std::move(p));
    const Written w(std::move(list));
    ASSERT_TRUE(w.saved());
    const orlo::test::FixtureFolder folder;
    EXPECT_EQ(orlo::test::pdfinfoValue(office_convert(folder, w.file(), "pdf", ".pdf"), "Pages"), "1");
    EXPECT_EQ(office_words(folder, w.file()).size(), 2u * 34 * 5);  // five words a line
}

// The text of a column after the first starts at the band's top as the first column's does,
// beside notes framed in a narrow column too: a paragraph of its own ending the column before
// left its end on a line at the top of the next column, and LibreOffice set that column's text
// a line lower, so a page of such bands ran over onto the next. Icons at their places before the
// columns' first words (a list of pictures in columns) take no room and change nothing: the
// columns after the first started lower by the first one's room above its text.
TEST(LayoutTest, ColumnsAfterTheFirstStartAtTheBandsTop)
{
    struct Case {
        const char* what;
        Rect first_column;
        const char* first_text;  // in the first column, a margin note when it is narrow
        bool icons;
    } cases[] = {
        {"two columns of text", {72, 72, 292, 720}, "Leftmost", false},
        {"a text beside margin notes", {40, 72, 100, 720}, "Note", false},
        {"icons before the first words", {72, 72, 292, 720}, "Leftmost", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<PageObject>> columns(2);
        const Rect& f = c.first_column;
        if (c.icons) {
            columns[0].push_back(figure({f.x0, 99, f.x0 + 16, 111}, 0));
            columns[1].push_back(figure({300, 99, 316, 111}, 0));
        }
        columns[0].push_back(text_object(text({c.first_text}, {c.icons ? f.x0 + 20 : f.x0, 100, f.x1, 112})));
        columns[1].push_back(text_object(text({"Rightmost words"}, {320, 100, 540, 112})));
        for (std::vector<PageObject>& column : columns)
            column.back().get_text()->space_before = 28;
        Page p = page({});
        p.sections.clear();
        p.sections.push_back(band({f, {320, 72, 540, 720}}, std::move(columns)));
        std::vector<Page> list;
        list.push_back(std::move(p));
        const Written w(std::move(list));
        ASSERT_TRUE(w.saved());
        const orlo::test::FixtureFolder folder;
        const auto words = orlo::test::popplerWords(office_convert(folder, w.file(), "pdf", ".pdf"));
        const auto find = [&](const std::string& value) {
            const auto at = std::find_if(words.begin(), words.end(), [&](const auto& word) { return word.text == value; });
            return at == words.end() ? -1.0f : at->yMin;
        };
        const float first = find(c.first_text), second = find("Rightmost");
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);
        EXPECT_NEAR(second, first, 3);
    }
}

// A band's first column whose text starts far lower than the others' (a slide's headings beside
// its boxes, a margin note beside a listing) leaves them at their places, whatever the others
// start with: LibreOffice started the other columns lower by the first one's space before its
// text, and a slide or a manual's page of such bands ran over onto a page of its own.
TEST(LayoutTest, AFirstColumnStartingLowerLeavesTheOthersAtTheirPlaces)
{
    struct Case {
        const char* what;
        bool table;  // the second column starts with a table at the band's top rather than a text
        const char* first_word;
        float below;  // how far under it "Lower" stands in the source
    } cases[] = {
        {"a text beside", false, "Rightmost", 200},
        {"a table beside", true, "cell", 228},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<PageObject>> columns(2);
        columns[0].push_back(text_object(text({"Lower"}, {72, 300, 292, 312})));
        columns[0].front().get_text()->space_before = 228;
        if (c.table) {
            PageObject table = one_cell_table();
            const Rect at = {320, 72, 520, 172};
            table.position = table.get_table()->position = table.get_table()->table_cells.front().second = at;
            columns[1].push_back(std::move(table));
        } else {
            columns[1].push_back(text_object(text({"Rightmost words"}, {320, 100, 540, 112})));
            columns[1].front().get_text()->space_before = 28;
        }
        Page p = page({});
        p.sections.clear();
        p.sections.push_back(band({{72, 72, 292, 720}, {320, 72, 540, 720}}, std::move(columns)));
        std::vector<Page> list;
        list.push_back(std::move(p));
        const Written w(std::move(list));
        ASSERT_TRUE(w.saved());
        const orlo::test::FixtureFolder folder;
        const auto words = orlo::test::popplerWords(office_convert(folder, w.file(), "pdf", ".pdf"));
        const auto find = [&](const std::string& value) {
            const auto at = std::find_if(words.begin(), words.end(), [&](const auto& word) { return word.text == value; });
            return at == words.end() ? -1.0f : at->yMin;
        };
        const float lower = find("Lower"), right = find(c.first_word);
        ASSERT_GE(lower, 0);
        ASSERT_GE(right, 0);
        EXPECT_NEAR(lower - right, c.below, 8);
    }
}

// A band's first column that opens with a turned text (a quotation set at an angle beside a
// listing) keeps the room above its listing, and only that: the turned text stands in a frame and
// takes none. Its room was the band's, the listing's own came on top of it, and a slide's listing
// stood lower by that much and ran its last line over the page's end.
TEST(LayoutTest, ATurnedTextOpeningAColumnTakesNoRoom)
{
    std::vector<std::vector<PageObject>> columns(2);
    TextObject turned = text({"turned quotation"}, {300, 150, 400, 200});
    turned.rotation = 5.5f;
    for (TextLine& line : turned.lines)
        line.angle = 5.5f;
    columns[0].push_back(text_object(turned));
    columns[0].back().get_text()->space_before = 50;
    columns[0].push_back(text_object(text({"Listing"}, {72, 172, 292, 184})));
    columns[0].back().get_text()->space_before = 72;
    columns[1].push_back(text_object(text({"Rightmost words"}, {420, 172, 540, 184})));
    columns[1].back().get_text()->space_before = 72;
    Page p = page({});
    p.sections.clear();
    p.sections.push_back(band({{72, 100, 400, 720}, {420, 100, 540, 720}}, std::move(columns)));
    std::vector<Page> list;
    list.push_back(std::move(p));
    const Written w(std::move(list));
    ASSERT_TRUE(w.saved());
    const orlo::test::FixtureFolder folder;
    const auto words = orlo::test::popplerWords(office_convert(folder, w.file(), "pdf", ".pdf"));
    const auto find = [&](const std::string& value) {
        const auto at = std::find_if(words.begin(), words.end(), [&](const auto& word) { return word.text == value; });
        return at == words.end() ? -1.0f : at->yMin;
    };
    const float listing = find("Listing"), right = find("Rightmost");
    ASSERT_GE(listing, 0);
    ASSERT_GE(right, 0);
    EXPECT_NEAR(listing, right, 3);
}

// Notes in a narrow column beside a wide one are framed at their places. The pictures a page
// sets at their places go to its first column, wherever they stand, and leave the notes framed;
// a picture in the flow makes the column one that flows. Flowing, the notes' space before them
// moved the wide column's text as far down in LibreOffice.
TEST(LayoutTest, MarginNotesBesidePlacedPicturesStayFramed)
{
    struct Case {
        const char* what;
        int32_t placement;  // of a picture in the notes' column; -1 for none
        bool framed;
    } cases[] = {
        {"notes alone", -1, true},
        {"notes and a picture at its place", 0, true},
        {"notes and a picture in the flow", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<PageObject>> columns(2);
        TextObject note = text({"\\curve"}, {90, 280, 142, 290});
        note.space_before = 200;
        columns[0].push_back(text_object(note));
        if (c.placement >= 0)
            columns[0].push_back(figure({380, 460, 420, 500}, c.placement));
        columns[1].push_back(text_object(text({"Running text of the page"}, {160, 80, 540, 92})));
        Page p = page({});
        p.sections.clear();
        p.sections.push_back(band({{64, 72, 142, 720}, {160, 72, 540, 720}}, std::move(columns)));
        std::vector<Page> list;
        list.push_back(std::move(p));
        const Written w(std::move(list));
        ASSERT_TRUE(w.saved());
        EXPECT_EQ(Count(w.body(), ".//w:txbxContent[contains(., '\\curve')]"), c.framed ? 1u : 0u);
        EXPECT_EQ(Count(w.body(), ".//pic:pic"), c.placement >= 0 ? 1u : 0u);
    }
}

TEST(LayoutTest, NarrowAndOverlappingColumnsKeepTheirMeasures)
{
    Page p = page({});
    p.sections.clear();
    p.sections.push_back(band({{50, 100, 62, 300}, {57, 100, 300, 300}}, {}));
    std::vector<Page> list;
    list.push_back(std::move(p));
    const Written w(std::move(list));
    const pugi::xml_node cols = w.body().select_node("w:p/w:pPr/w:sectPr/w:cols[w:col]").node();
    EXPECT_EQ(Value(cols, "string(w:col[1]/@w:w)"), "400");     // 12 points widened to 20
    EXPECT_EQ(Value(cols, "string(w:col[1]/@w:space)"), "-100");  // 5 points of overlap
}

// A column before a wide gap (a slide's text beside its page number, a column beside margin
// notes) takes a quarter of the gap, 12 points at most, so that its widest line, set a hair wider
// in the reader's face, does not wrap; a gutter between columns of text stays as it is.
TEST(LayoutTest, ColumnsTakeRoomFromAWideGapAfterThem)
{
    struct Case {
        float gap;
        const char *width, *space;  // the first column's, in twips
    } cases[] = {
        {20, "4000", "400"},
        {40, "4200", "600"},
        {100, "4240", "1760"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        Page p = page({});
        p.sections.clear();
        p.sections.push_back(band({{50, 100, 250, 300}, {250 + c.gap, 100, 560, 300}}, {}));
        std::vector<Page> list;
        list.push_back(std::move(p));
        const Written w(std::move(list));
        const pugi::xml_node cols = w.body().select_node("w:p/w:pPr/w:sectPr/w:cols[w:col]").node();
        EXPECT_EQ(Value(cols, "string(w:col[1]/@w:w)"), c.width);
        EXPECT_EQ(Value(cols, "string(w:col[1]/@w:space)"), c.space);
    }
}

Written with_fat(FatObject fat)
{
    Page p = page({});
    p.fat_objects.push_back(std::move(fat));
    std::vector<Page> list;
    list.push_back(std::move(p));
    return Written(std::move(list));
}

FatObject fat_of(bool single, const Rect& r, std::vector<PageObject> objects)
{
    FatObject fat;
    fat.single_column = single;
    fat.rect = r;
    fat.objects = std::move(objects);
    return fat;
}

TEST(LayoutTest, CompositeObjectsArePlacedAsFrames)
{
    {
        std::vector<PageObject> one;
        one.push_back(text_object(text({"inside"}, {100, 200, 300, 260})));
        const Written w = with_fat(fat_of(true, {100, 200, 300, 260}, std::move(one)));
        ASSERT_TRUE(w.saved());
        EXPECT_TRUE(orlo::test::docx::WellFormedPackage(w.file()));
        EXPECT_EQ(Count(w.body(), ".//wp:anchor"), 1u);
        EXPECT_EQ(Value(w.body(), "string(.//wp:anchor/wp:extent/@cx)"), emu(203));
        EXPECT_EQ(Value(w.body(), "string(.//wp:anchor/wp:extent/@cy)"), emu(63));
        EXPECT_EQ(texts(w.body().select_node(".//wps:txbx").node()), "inside");
    }
    {
        // Two texts in a composite object that is not single-column: a frame each.
        std::vector<PageObject> two;
        two.push_back(text_object(text({"first"}, {100, 200, 300, 210})));
        two.push_back(text_object(text({"second"}, {100, 220, 300, 230})));
        for (PageObject& o : two)
            o.get_text()->lines[0].spans[0].style.line_spacing = 12;
        const Written w = with_fat(fat_of(false, {100, 200, 300, 230}, std::move(two)));
        EXPECT_EQ(Count(w.body(), ".//wp:anchor"), 2u);
        // One line of 12-point line height from 200 to 210: the frame reaches 212.36, 3 beyond.
        const pugi::xml_node first = w.body().select_node(".//wp:anchor").node();
        EXPECT_EQ(Value(first, "string(wp:extent/@cx)"), emu(203));
        EXPECT_EQ(Value(first, "string(wp:extent/@cy)"), std::to_string(nimdocx::Pt2Emu(200 + 1.03f * 12) - nimdocx::Pt2Emu(200)));
        // Only the first one-line text gets its line spacing raised by 1 (12 + 1 points).
        EXPECT_EQ(Value(w.body(), "string((.//wps:txbx//w:p)[1]/w:pPr/w:spacing/@w:line)"), "260");
        EXPECT_EQ(Value(w.body(), "string((.//wps:txbx//w:p)[2]/w:pPr/w:spacing/@w:line)"), "240");
    }
    {
        // Nearly level text: an unrotated box, but the frame keeps its one degree of turn; a
        // quarter turn gets a box as high as its first span (5 points raised to 7).
        std::vector<PageObject> two;
        two.push_back(text_object(text({"level"}, {100, 200, 300, 210})));
        two.back().get_text()->lines[0].angle = 0.0005f;
        two.push_back(text_object(text({"turned"}, {100, 300, 112, 400}, 5)));
        two.back().get_text()->rotation = float(M_PI / 2);
        const Written w = with_fat(fat_of(false, {100, 200, 300, 400}, std::move(two)));
        EXPECT_EQ(Count(w.body(), ".//a:xfrm[@rot='60000']"), 1u);
        EXPECT_EQ(Count(w.body(), ".//a:xfrm[@rot='5400000']"), 1u);
        const pugi::xml_node turned = w.body().select_nodes(".//wp:anchor")[1].node();
        EXPECT_EQ(Value(turned, "string(wp:extent/@cy)"), emu(7));
    }
    {
        for (const Rect& bad : {Rect{100, 200, 100, 260}, Rect{100, -2, 300, 260}}) {
            std::vector<PageObject> one;
            one.push_back(text_object(text({"skipped"}, {100, 200, 300, 260})));
            const Written w = with_fat(fat_of(true, bad, std::move(one)));
            EXPECT_EQ(Count(w.body(), ".//wp:anchor"), 0u);
            EXPECT_EQ(texts(w.body()), "");
        }
    }
    {
        PageObject table = one_cell_table();
        std::vector<PageObject> one;
        one.push_back(std::move(table));
        const Written w = with_fat(fat_of(false, {100, 200, 300, 300}, std::move(one)));
        EXPECT_EQ(Value(w.body(), "string(.//wp:anchor/wp:extent/@cy)"), emu(110));
        EXPECT_EQ(Count(w.body(), ".//wps:txbx//w:tbl"), 1u);
        EXPECT_EQ(orlo::test::docx::ReadWithPythonDocx(w.file()).error, "");
    }
}

// A line that starts inside a table's box and reaches down past its bottom (a line of a small
// listing the table's region took in) is a frame at its place; a line that starts under the table
// stays in the flow. In the flow under the table, which LibreOffice sets taller than the source,
// the line took a line below the slide's end and a page of its own.
// A white label at the end of a column (a slide's "DVIPDFMx" on the box drawn in its corner)
// stands at its place in a frame. Only a light line that nothing but the foot follows does: a
// dark one, one with text under it, and one of two lines flow.
TEST(LayoutTest, ALightLabelEndingItsColumnIsAFrameAtItsPlace)
{
    const Color white{255, 255, 255, 255}, pale{240, 244, 236, 255}, grey{128, 128, 128, 255};
    struct Case {
        const char* what;
        Color colour;
        std::vector<std::string> lines;
        bool text_below;
        bool framed;
    } cases[] = {
        {"a white label", white, {"DVIPDFMx"}, false, true},
        {"a pale label", pale, {"DVIPDFMx"}, false, true},
        {"a grey label", grey, {"DVIPDFMx"}, false, false},
        {"text under it", white, {"DVIPDFMx"}, true, false},
        {"two lines", white, {"DVIPDFMx", "MetaFun"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PageObject> objects;
        objects.push_back(text_object(text({"vbox to 150bp"}, {72, 600, 300, 614})));
        TextObject label = text(c.lines, {76, 620, 160, 620 + 14 * float(c.lines.size())});
        for (TextLine& line : label.lines)
            for (TextSpan& span : line.spans)
                span.style.font_color = c.colour;
        objects.push_back(text_object(label));
        if (c.text_below)
            objects.push_back(text_object(text({"Closing words"}, {72, 660, 300, 674})));
        const Written w = one_page(std::move(objects));
        ASSERT_TRUE(w.saved());
        const pugi::xml_node body = w.body();
        EXPECT_EQ(Count(body, ".//wps:txbx//w:t[.='DVIPDFMx']"), c.framed ? 1u : 0u);
        EXPECT_EQ(Count(body, "w:p[w:r/w:t='DVIPDFMx']"), c.framed ? 0u : 1u);
        if (c.framed) {
            EXPECT_EQ(Value(body, "string(.//wp:anchor[.//w:t='DVIPDFMx']/wp:positionV/wp:posOffset)"), emu(620));
        }
        EXPECT_EQ(Count(body, "w:p[w:r/w:t='vbox to 150bp']"), 1u);
    }
}

TEST(LayoutTest, LineOverATablesBottomIsAFrameAtItsPlace)
{
    for (const auto& [top, framed] : {std::pair{292.0f, true}, {304.0f, false}}) {
        SCOPED_TRACE(top);
        PageObject table = one_cell_table();
        std::vector<PageObject> objects;
        objects.push_back(std::move(table));
        objects.push_back(text_object(text({"vbox to 100bp"}, {180, top, 260, top + 14})));
        const Written w = one_page(std::move(objects));
        ASSERT_TRUE(w.saved());
        const pugi::xml_node body = w.body();
        EXPECT_EQ(Count(body, ".//wps:txbx//w:t[.='vbox to 100bp']"), framed ? 1u : 0u);
        EXPECT_EQ(Count(body, "w:p[w:r/w:t='vbox to 100bp']"), framed ? 0u : 1u);
        if (framed) {
            EXPECT_EQ(Value(body, "string(.//wp:anchor[.//w:t='vbox to 100bp']/wp:positionV/wp:posOffset)"), emu(top));
        }
        EXPECT_EQ(Count(body, ".//w:tbl//w:t[.='cell']"), 1u);
    }
}

}  // namespace
}  // namespace word_fixtures
