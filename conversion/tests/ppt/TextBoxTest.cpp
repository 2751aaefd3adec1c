// Text boxes of the slide writer: the slide skeleton, shape identity and frame, the paragraph of
// a text object, run properties, hyperlink groups and the clean-up of run text.

#include <algorithm>
#include <regex>
#include <set>

#include "conversion/writers/docx/nimdocx/Units.h"
#include "ppt/PptFixtures.h"

namespace ppt_fixtures {
namespace {

using nimppt::SlideWriter;

// Adds two text boxes to one slide and checks what must differ between them (id, name, GUID) and
// what must be the same (geometry, fill, body properties).
TEST(SlideFrameTest, SkeletonAndShapeIdentity)
{
    SlideUnderTest s;
    const pugi::xml_document& xml = s.slide().slide_xml;
    const pugi::xml_node declaration = xml.first_child();
    EXPECT_EQ(declaration.type(), pugi::node_declaration);
    EXPECT_STREQ(declaration.attribute("standalone").value(), "yes");
    const pugi::xml_node root = xml.child("p:sld");
    EXPECT_STREQ(root.attribute("xmlns:p").value(), "http://schemas.openxmlformats.org/presentationml/2006/main");
    EXPECT_EQ(Value(s.tree(), "p:nvGrpSpPr/p:cNvPr/@name"), "Group 1");
    EXPECT_EQ(Value(s.tree(), "p:grpSpPr/a:xfrm/a:ext/@cx"), "0");

    TextObject first = paragraph({{span("one")}}), second = paragraph({{span("two")}});
    // The writer takes a pointer to the object, so both paragraphs are named variables that
    // outlive the calls.
    s.writer().add_text(&first);
    s.writer().add_text(&second);
    const auto shapes = s.shapes();
    ASSERT_EQ(shapes.size(), 2u);
    std::set<std::string> guids;
    for (size_t k = 0; k < shapes.size(); ++k) {
        // Shape ids count up from 1000, so the boxes are "TextBox 1000" and "TextBox 1001".
        const std::string id = std::to_string(1000 + k);
        EXPECT_EQ(Value(shapes[k], "p:nvSpPr/p:cNvPr/@id"), id);
        EXPECT_EQ(Value(shapes[k], "p:nvSpPr/p:cNvPr/@name"), "TextBox " + id);
        EXPECT_EQ(Value(shapes[k], "p:nvSpPr/p:cNvSpPr/@txBox"), "1");
        const std::string guid = Value(shapes[k], "p:nvSpPr/p:cNvPr/a:extLst/a:ext/a16:creationId/@id");
        // The whole string has to match: braces around upper-case hex digits in groups of 8, 4, 4,
        // 4 and 12.
        EXPECT_TRUE(std::regex_match(guid, std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})")))
            << guid;
        // The set drops duplicates, so its final size of 2 shows that the two GUIDs differ.
        guids.insert(guid);
        EXPECT_EQ(Value(shapes[k], "p:spPr/a:prstGeom/@prst"), "rect");
        EXPECT_EQ(Count(shapes[k], "p:spPr/a:noFill"), 1u);
        const pugi::xml_node body = shapes[k].child("p:txBody").child("a:bodyPr");
        EXPECT_EQ(orlo::test::docx::AttributeNames(body),
                  (std::vector<std::string>{"wrap", "lIns", "tIns", "rIns", "bIns", "rtlCol"}));
        // 12700 EMU make one point, so the top inset is 1 point.
        EXPECT_STREQ(body.attribute("tIns").value(), "12700");
        EXPECT_EQ(Count(shapes[k], "p:txBody/a:p"), 1u);
    }
    EXPECT_EQ(guids.size(), 2u);
}

// Takes the shape tree away after the writer was made. The text is then dropped without a trace,
// and the id counter stays at 1000 instead of skipping a number.
TEST(SlideFrameTest, NoShapeTreeWritesNothingAndUsesNoId)
{
    SlideUnderTest s;
    s.slide().slide_xml.child("p:sld").child("p:cSld").remove_child("p:spTree");
    TextObject text = paragraph({{span("lost")}});
    s.writer().add_text(&text);
    EXPECT_EQ(s.writer().next_shape_id(), 1000);
    EXPECT_EQ(Count(s.slide().slide_xml, "//p:sp"), 0u);

    // A second writer on a slide with content adds a shape tree of its own, no second root.
    nimppt::SlideWriter again(std::shared_ptr<nimppt::PptDocument::Slide>(&s.slide(), [](auto*) {}));
    // The slide still belongs to s: the pointer given to this second writer has a deleter that
    // does nothing, so the slide is not freed twice. The old p:cSld is still there without its
    // tree, so the new one is the second, and the box lands in it with id 1000.
    again.add_text(&text);
    EXPECT_EQ(Count(s.slide().slide_xml, "/p:sld"), 1u);
    EXPECT_EQ(Count(s.slide().slide_xml, "/p:sld/p:cSld"), 2u);
    EXPECT_EQ(Value(s.slide().slide_xml, "/p:sld/p:cSld[2]/p:spTree/p:sp/p:nvSpPr/p:cNvPr/@id"), "1000");
}

// Checks the offset and size of the box in EMU. Position and height come straight from the
// rectangle; only the width depends on the number of lines and their line heights.
TEST(SlideTextBoxTest, FrameFromTheObjectsRectangle)
{
    Style tall;
    tall.line_spacing = 5;  // the largest line height widens the box
    struct Case {
        const char* name;
        std::vector<std::vector<TextSpan>> lines;
        int cx;
    };
    // The rectangle is 200 points wide. Without lines it stays 200 x 12700 = 2540000. One line
    // gives 200 x 1.02 + 1 = 205 points. Two lines skip the 2 per cent and add the largest line
    // height, 200 + 5, which is 205 points again by another way.
    const Case cases[] = {
        {"no lines: neither the factor nor any extra", {}, 200 * 12700},
        {"one line: 2 per cent wider plus the line height 1", {{span("a")}}, nimdocx::Pt2Emu(200 * 1.02f + 1)},
        {"two lines: the largest line height", {{span("a")}, {span("b", tall)}}, nimdocx::Pt2Emu(205)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideUnderTest s;
        // Half-point edges show that the left offset keeps its fraction: 72.5 points are 920750
        // EMU, which rounding to whole points would change.
        TextObject text = paragraph(c.lines, {72.5f, 100, 272.5f, 130});
        s.writer().add_text(&text);
        const pugi::xml_node xfrm = s.shapes().at(0).child("p:spPr").child("a:xfrm");
        EXPECT_STREQ(xfrm.child("a:off").attribute("x").value(), std::to_string(nimdocx::Pt2Emu(72.5)).c_str());
        // 100 points x 12700; the height of 30 points gives 381000 in the same way.
        EXPECT_STREQ(xfrm.child("a:off").attribute("y").value(), "1270000");
        EXPECT_EQ(xfrm.child("a:ext").attribute("cx").as_int(), c.cx);
        EXPECT_STREQ(xfrm.child("a:ext").attribute("cy").value(), "381000");
    }
}

// Lines of one text object become runs of a single paragraph with breaks between them. The cases
// compare how the object types place those breaks and when an indent is written.
TEST(SlideTextBoxTest, ParagraphPropertiesAndLineBreaks)
{
    struct Case {
        ObjectType kind;
        size_t lines;
        float indent;
        size_t breaks;
        const char* indent_attribute;
    };
    // Three lines of a plain paragraph get 2 breaks, one between each pair, while code and
    // algorithm blocks also get one after the last line, so 3. An indent of 0 or -2 gives no
    // attribute; 10 points give 127000 EMU and 0.5 gives 6350.
    const Case cases[] = {
        {kParagraph, 0, 0, 0, ""},     {kParagraph, 3, 0, 2, ""},  {kCode, 3, -2, 3, ""},
        {kAlgorithm, 3, 10, 3, "127000"}, {kTitle, 1, 0.5f, 0, "6350"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " with " << c.lines << " lines");
        SlideUnderTest s;
        // Makes c.lines copies of a line with one span, so the number of runs equals the number of
        // lines.
        std::vector<std::vector<TextSpan>> lines(c.lines, {span("w")});
        TextObject text = paragraph(lines);
        text.type = c.kind;
        text.first_line_indent = c.indent;
        text.line_spacing = 14.7f;
        text.line_spacing_multiple = 1;  // still taken as points
        s.writer().add_text(&text);
        const pugi::xml_node p = s.shapes().at(0).child("p:txBody").child("a:p");
        EXPECT_EQ(Count(p, "a:br"), c.breaks);
        EXPECT_EQ(Count(p, "a:r"), c.lines);
        EXPECT_EQ(Value(p, "a:pPr/@indent"), c.indent_attribute);
        EXPECT_EQ(Value(p, "a:pPr/@algn"), "l");
        // Exact spacing is written in hundredths of a point: 14.7 gives 1470.
        EXPECT_EQ(Value(p, "a:pPr/a:lnSpc/a:spcPts/@val"), "1470");
        if (c.lines == 0) {
            // Without lines the paragraph is still written, holding its properties and no run.
            EXPECT_EQ(orlo::test::docx::ChildNames(p), std::vector<std::string>{"a:pPr"});
        }
    }
}

// Each case changes one thing in a default style and reads the result with an XPath expression on
// the run's properties. A second part then checks the order of children and attributes on a run
// with a link and a highlight.
TEST(SlideTextBoxTest, RunProperties)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(Style&);
        const char* xpath;
        const char* expected;
    };
    // Sizes and spacing are in hundredths of a point: 10.5 gives 1050, and 10 at 80 per cent gives
    // 800. The wavy line wins when both underlines are set. The colour 171, 205, 239 is AB, CD, EF
    // in hex, and its alpha of 10 leaves no mark there. In a concat a missing attribute adds
    // nothing, so "00|" means b and i are 0 while u and strike are absent.
    const Case cases[] = {
        {"size at full scale", [](Style& s) { s.font_size = 10.5f; }, "@sz", "1050"},
        {"size at 80 per cent", [](Style& s) { s.char_scale = 80; s.font_size = 10; }, "@sz", "800"},
        {"spacing", [](Style& s) { s.char_spacing = 0.5f; }, "@spc", "50"},
        {"negative spacing", [](Style& s) { s.char_spacing = -0.25f; }, "@spc", "-25"},
        {"bold and italic", [](Style& s) { s.bold = s.italic = true; }, "concat(@b,@i)", "11"},
        {"plain weight", [](Style&) {}, "concat(@b,@i,'|',@u,@strike)", "00|"},
        {"underline", [](Style& s) { s.underline = true; }, "@u", "sng"},
        {"wavy line alone", [](Style& s) { s.squiggly = true; }, "@u", "wavy"},
        {"underline and wavy line", [](Style& s) { s.underline = s.squiggly = true; }, "@u", "wavy"},
        {"strike", [](Style& s) { s.strikeout = true; }, "@strike", "sngStrike"},
        {"colour", [](Style& s) { s.font_color = {171, 205, 239, 10}; }, "a:solidFill/a:srgbClr/@val", "ABCDEF"},
        {"no highlight", [](Style&) {}, "count(a:highlight)", "0"},
        {"highlight", [](Style& s) { s.highlight = true; s.highlight_color = {255, 255, 0, 255}; },
         "a:highlight/a:srgbClr/@val", "FFFF00"},
        {"typeface", [](Style& s) { s.font_name = "Liberation Serif"; }, "a:latin/@typeface", "Liberation Serif"},
        {"plain run", [](Style&) {}, "concat(@dirty,'|',@kumimoji,count(a:hlinkClick))", "0|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideUnderTest s;
        Style style;
        c.set(style);
        TextObject text = paragraph({{span("x", style)}});
        s.writer().add_text(&text);
        // The paragraph has a single span, so the first a:rPr found is that of the run under test.
        const pugi::xml_node properties = s.shapes().at(0).select_node(".//a:rPr").node();
        EXPECT_EQ(Value(properties, c.xpath), c.expected);
    }
    // The order the schema asks for: fill, highlight, typeface, link.
    SlideUnderTest s;
    Style style = link_style("https://example.org");
    style.highlight = true;
    TextObject text = paragraph({{span("x", style)}});
    s.writer().add_text(&text);
    const pugi::xml_node properties = s.shapes().at(0).select_node(".//a:rPr").node();
    EXPECT_EQ(orlo::test::docx::ChildNames(properties),
              (std::vector<std::string>{"a:solidFill", "a:highlight", "a:latin", "a:hlinkClick"}));
    // A link run carries kumimoji, where the plain run above carries dirty. No underline attribute
    // is written, since link_style sets only the link.
    EXPECT_EQ(orlo::test::docx::AttributeNames(properties),
              (std::vector<std::string>{"kumimoji", "sz", "b", "i", "spc"}));
}

// Spans share a relationship only while they are neighbours on one line with the same target.
// Another span between them, or a new line, starts a new relationship even if the target was used
// before.
TEST(SlideTextBoxTest, LinkSpansOfOneTargetShareARelationship)
{
    SlideUnderTest s;
    const Style u = link_style("https://u.example"), v = link_style("https://v.example");
    // U1 and U2 touch and share rId2. V takes rId3, U3 comes back to the first target after V and
    // takes rId4, and U4 opens the second line with rId5.
    TextObject text = paragraph({{span("A"), span("U1", u), span("U2", u), span("B"), span("V", v), span("U3", u)},
                                 {span("U4", u)}});
    s.writer().add_text(&text);
    const pugi::xml_node p = s.shapes().at(0).child("p:txBody").child("a:p");
    std::vector<std::string> runs;
    // A run without a link has no a:hlinkClick, and the empty node gives an empty id, hence "A:"
    // and "B:".
    for (pugi::xml_node run : p.children("a:r"))
        runs.push_back(std::string(run.child_value("a:t")) + ":" +
                       run.child("a:rPr").child("a:hlinkClick").attribute("r:id").value());
    EXPECT_EQ(runs, (std::vector<std::string>{"A:", "U1:rId2", "U2:rId2", "B:", "V:rId3", "U3:rId4", "U4:rId5"}));
    // The four groups used the numbers 2 to 5, so 6 is the next free one.
    EXPECT_EQ(s.slide().next_rel_id, 6);
    const pugi::xml_node rels = s.slide().slide_rels.child("Relationships");
    EXPECT_EQ(Value(rels, "Relationship[@Id='rId3']/@Target"), "https://v.example");
    EXPECT_EQ(Value(rels, "Relationship[@Id='rId5']/@Target"), "https://u.example");
}

// Control characters that XML 1.0 forbids are removed, while tab, line feed and carriage return
// stay. Markup characters pass through excape_xml unchanged, and the saved slide shows them
// escaped exactly once.
TEST(SlideTextBoxTest, RunTextLosesControlBytesAndIsEscapedOnce)
{
    // The first string needs its length of 3, or it would end at the null byte. The second literal
    // is split because \x takes every hex digit that follows, and the "fee" of "feed" would be
    // read as part of the number.
    const std::pair<std::string, std::string> cases[] = {
        {std::string("a\0b", 3), "ab"},
        {"form\x0C" "feed\x1B", "formfeed"},
        {"tab\tline\ncr\r", "tab\tline\ncr\r"},
        {" \xC3\xA9t\xC3\xA9 <&> ", " \xC3\xA9t\xC3\xA9 <&> "},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SlideWriter::excape_xml(text), expected);

    SlideUnderTest s;
    TextObject text = paragraph({{span("a < b & c\x01")}});
    s.writer().add_text(&text);
    // The path given to the package when s was made, so this is where Save writes.
    const auto file = s.folder().file("out.pptx");
    ASSERT_TRUE(s.package().Save());
    const std::string slide = orlo::test::zipEntry(file, "ppt/slides/slide1.xml");
    EXPECT_NE(slide.find("<a:t>a &lt; b &amp; c</a:t>"), std::string::npos) << slide;
    EXPECT_TRUE(orlo::test::docx::WellFormedPackage(file));
}

// Adds the same text three ways, as a box, a table cell and a list item, and expects the same line
// pitch from each.
TEST(SlideTextBoxTest, LineSpacingTooSmallForAPitchKeepsSingleSpacing)
{
    // Text of 10 points: an exact pitch below 5 points is left out, in text boxes, table cells
    // and list items alike.
    const std::pair<float, const char*> cases[] = {{0, ""}, {1.1f, ""}, {4.9f, ""}, {5, "500"}, {14, "1400"}};
    // The limit is half the text size: at 10 points a spacing of 4.9 is left out, and 5 is kept as
    // 500 hundredths of a point.
    Style ten;
    ten.font_size = 10;
    for (const auto& [spacing, expected] : cases) {
        SCOPED_TRACE(spacing);
        SlideUnderTest s;
        TextObject text = paragraph({{span("box", ten)}});
        text.line_spacing = spacing;
        s.writer().add_text(&text);

        TableObject table(kStandardTable, {100, 200, 200, 220}, 1, 0);
        // A table of one row and one column, so the height, width, cell, colour, border and text
        // lists each get one entry.
        table.rows = table.cols = 1;
        table.height_of_rows = {20};
        table.width_of_cols = {100};
        table.table_cells = {{CellPosition{1, 1, 1, 1}, table.position}};
        table.cell_colors.resize(1);
        table.cell_borders.resize(1);
        table.cell_texts = {{text}};
        s.writer().add_table(&table);

        ListObject list(kUnorderedList, {100, 300, 200, 320}, 1, 0);
        list.numbering.levels.resize(1);
        list.numbering.levels[0].num_fmt = kNumFmtBullet;
        list.items = {text};
        s.writer().add_list(&list);

        EXPECT_EQ(Value(s.tree(), "p:sp[1]//a:pPr/a:lnSpc/a:spcPts/@val"), expected);
        // The text object is the second paragraph of the cell, so the pitch is read from a:p[2].
        EXPECT_EQ(Value(s.tree(), "p:graphicFrame//a:tc/a:txBody/a:p[2]/a:pPr/a:lnSpc/a:spcPts/@val"), expected);
        // The list is the third shape but the second p:sp, because the table is a p:graphicFrame
        // and is not counted among them.
        EXPECT_EQ(Value(s.tree(), "p:sp[2]//a:pPr/a:lnSpc/a:spcPts/@val"), expected);
        if (spacing == 0) {
            // Impress shows all three words; an exact spacing of 0 would hide them.
            ASSERT_TRUE(s.package().Save());
            std::vector<std::string> words = impress_words(s.folder(), s.folder().file("out.pptx"));
            EXPECT_EQ(std::count(words.begin(), words.end(), "box"), 3) << testing::PrintToString(words);
        }
    }
}

}  // namespace
}  // namespace ppt_fixtures
