// The runs of a paragraph: link groups as hyperlinks, tabs, Wingdings symbols, inline pictures,
// line breaks, and run properties from span styles; body and header variants.

#include "WordFixtures.h"

#include <algorithm>

#include "support/PopplerWords.h"

namespace word_fixtures {
namespace {

TextSpan linked(const std::string& value, const std::string& url, bool internal = false)
{
    TextSpan s = span(value);
    if (internal) {
        s.style.is_internal_link = true;
        s.style.link_target = url;
    } else {
        s.style.is_link = true;
        s.style.link = url;
    }
    return s;
}

TextObject line_of(std::vector<std::vector<TextSpan>> lines)
{
    TextObject t = text({});
    for (auto& spans : lines) {
        TextLine line;
        line.spans = std::move(spans);
        t.lines.push_back(std::move(line));
    }
    return t;
}

// The paragraph written for one text object, in a one-page document.
Written write_text(const TextObject& t)
{
    std::vector<Page> list;
    list.push_back(page({}));
    list.back().sections[0].columns[0].objects.push_back(text_object(t, t.type));
    return Written(std::move(list));
}

pugi::xml_node text_paragraph(const Written& w)
{
    return w.body().select_node("w:p[w:r/w:t or w:hyperlink]").node();
}

TEST(TextRunsTest, LinkSpansGroupIntoHyperlinks)
{
    const std::string a = "https://a.example/", b = "https://b.example/";
    struct Case {
        const char* name;
        std::vector<std::vector<TextSpan>> lines;
        std::vector<size_t> runs_per_link;
    } cases[] = {
        {"three of one address, then another", {{linked("1", a), linked("2", a), linked("3", a), linked("4", b)}}, {3, 1}},
        {"a plain span splits one address", {{linked("1", a), span("x"), linked("2", a)}}, {1, 1}},
        {"a line end closes a group", {{linked("1", a)}, {linked("2", a)}}, {1, 1}},
        {"internal anchors", {{linked("1", "_bookmark_0_72_100", true), linked("2", "_bookmark_0_72_100", true), span("x")}}, {2}},
    };
    for (Case& c : cases) {
        const Written w = write_text(line_of(c.lines));
        ASSERT_TRUE(w.saved()) << c.name;
        EXPECT_TRUE(orlo::test::docx::WellFormedPackage(w.file())) << c.name;
        const pugi::xpath_node_set links = w.body().select_nodes(".//w:hyperlink");
        ASSERT_EQ(links.size(), c.runs_per_link.size()) << c.name;
        for (size_t k = 0; k < links.size(); ++k)
            EXPECT_EQ(Count(links[k].node(), "w:r"), c.runs_per_link[k]) << c.name << " link " << k;
    }
    // External links refer to a relationship with the address; internal ones name the bookmark.
    const Written w = write_text(line_of({{linked("x", a + "?q=1&r=2")}, {linked("y", "_bookmark_1_2_3", true)}}));
    const std::string id = Value(w.body(), "string(.//w:hyperlink[1]/@r:id)");
    const pugi::xml_document rels = w.part("word/_rels/document.xml.rels");
    EXPECT_EQ(Value(rels, "string(//*[@Id='" + id + "']/@Target)"), a + "?q=1&r=2");
    EXPECT_EQ(Value(rels, "string(//*[@Id='" + id + "']/@TargetMode)"), "External");
    EXPECT_EQ(Value(w.body(), "string(.//w:hyperlink[2]/@w:anchor)"), "_bookmark_1_2_3");
}

TEST(TextRunsTest, TabsSymbolsPicturesAndBreaks)
{
    TextSpan tabbed = span("tabbed");
    tabbed.tab_index = 3;
    TextSpan linked_tab = linked("link", "https://a.example/");
    linked_tab.tab_index = 3;
    TextSpan symbol = span("J");
    symbol.style.font_name = "Wingdings";
    TextSpan icon = span("");
    icon.source_index = 0;
    TextSpan stray = span("");
    stray.source_index = 5;  // no such picture: an empty run
    TextObject t = line_of({{tabbed, linked_tab}, {symbol, icon, stray}});
    t.images.push_back(picture({90, 100, 99, 109}, 2));
    t.lines[0].line_break = true;
    const Written w = write_text(t);
    const pugi::xml_node p = text_paragraph(w);
    EXPECT_EQ(Count(p, "w:r[1]/w:t"), 4u);  // three tab pieces and the text
    EXPECT_EQ(Count(p, "w:hyperlink/w:r/w:t"), 2u);  // one tab piece inside a link
    EXPECT_EQ(Value(p, "string(.//w:sym/@w:char)"), "F04A");
    EXPECT_EQ(Count(p, ".//wp:inline"), 1u);
    EXPECT_EQ(Count(p, ".//w:br"), 1u);
    // A span that ends in a split word is followed by a soft hyphen, a linked one before its link.
    TextSpan split = span("hyphen");
    split.style.soft_hyphen = true;
    TextSpan split_link = linked("ated", "https://a.example/");
    split_link.style.soft_hyphen = true;
    const Written hyphenated = write_text(line_of({{split, split_link}}));
    const pugi::xml_node hyphens = text_paragraph(hyphenated);
    EXPECT_EQ(Count(hyphens, ".//w:softHyphen"), 2u);
    EXPECT_EQ(Count(hyphens, "w:r[w:softHyphen][following-sibling::w:hyperlink]"), 2u);
    const std::vector<std::string> entries = w.entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const std::string& e) { return e.rfind("word/media/", 0) == 0; }));

    // Code breaks every line; a paragraph only where the line asks, never after the last.
    for (const auto& [kind, breaks] : {std::pair{kCode, 2u}, std::pair{kParagraph, 1u}}) {
        TextObject lines = text({"a", "b", "c"});
        lines.type = kind;
        lines.lines[1].line_break = true;
        lines.lines[2].line_break = true;
        const Written written = write_text(lines);
        EXPECT_EQ(Count(text_paragraph(written), ".//w:br"), breaks) << kind;
    }
}

// A line ended by a break loses the space after its last word, which a reader would wrap onto a
// line of its own where the line fills the measure; a line that runs on keeps it between its
// words and the next line's.
TEST(TextRunsTest, LineBeforeABreakEndsAtItsLastWord)
{
    struct Case {
        const char* name;
        std::vector<std::vector<TextSpan>> lines;
        bool break_first;
        const char* text;
        size_t soft_hyphens = 0;
    } cases[] = {
        {"broken line", {{span("full "), span("line  ")}, {span("next")}}, true, "full linenext"},
        {"link at the end", {{span("see "), linked("there ", "https://a.example/")}, {span("next")}}, true, "see therenext"},
        {"bullet next", {{span("item ")}, {span("\xE2\x80\xA2"), span(" next")}}, false, "item\xE2\x80\xA2 next"},
        {"beamer's triangle next", {{span("item ")}, {span("\xE2\x96\xB6 next")}}, false, "item\xE2\x96\xB6 next"},
        {"running on", {{span("runs ")}, {span("on")}}, false, "runs on"},
        // A word broken at the line's end is one word again, a soft hyphen where it broke.
        {"broken word", {{span("and rec- ")}, {span("ommended")}}, false, "and recommended", 1},
        {"broken word, hyphen apart", {{span("and rec"), span("-")}, {span("ommended")}}, false, "and recommended", 1},
        {"broken word at a break", {{span("and rec-")}, {span("ommended")}}, true, "and rec-ommended"},
    };
    for (Case& c : cases) {
        TextObject t = line_of(c.lines);
        t.lines[0].line_break = c.break_first;
        for (TextSpan& span : t.lines[0].spans)
            span.style.char_spacing = 1;
        const Written w = write_text(t);
        ASSERT_TRUE(w.saved()) << c.name;
        EXPECT_EQ(texts(text_paragraph(w)), c.text) << c.name;
        EXPECT_EQ(Count(text_paragraph(w), ".//w:softHyphen"), c.soft_hyphens) << c.name;
        // In the face of the word it breaks (10 points), without the word's letter spacing.
        EXPECT_EQ(Count(text_paragraph(w), ".//w:r[w:softHyphen][w:rPr/w:sz/@w:val='20'][not(w:rPr/w:spacing/@w:val!='0')]"),
                  c.soft_hyphens) << c.name;
    }
}

// A paragraph whose lines each end by a break (a newsletter's title over its issue line) keeps
// no right indent, which only wrapped a line the reader's face set a hair wider (the title, a
// line of its own more, and the page's last line over onto the next); lines that run on keep
// theirs, and so do centred ones, which stand between the indents.
TEST(TextRunsTest, LinesEndedByHandKeepNoRightIndent)
{
    struct Case {
        const char* what;
        bool ended;
        AlignmentType alignment;
        const char* right;  // the right indent written, in twips
    } cases[] = {
        {"ended by hand", true, kAlignLeft, ""},
        {"running on", false, kAlignLeft, "1000"},
        {"centred, ended by hand", true, kAlignCenter, "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextObject t = text({"LaTeX3 News", "Issue 9, March 2014"}, {72, 100, 240, 130});
        t.lines[0].line_break = c.ended;
        t.alignment = c.alignment;
        t.right_indent = 50;
        const Written w = write_text(t);
        ASSERT_TRUE(w.saved());
        EXPECT_EQ(Value(text_paragraph(w), "string(w:pPr/w:ind/@w:right)"), c.right);
    }
}

// A contents entry without dots (a part's, above its sections' dotted ones) whose page number
// stands flush with theirs ends its line as they do; run on, it took the next entry onto its line.
TEST(TextRunsTest, ContentsEntryFlushWithTheReferencesEndsItsLine)
{
    TextObject t = line_of({{span("1 Introduction 6")}, {span("1.1 Installation . . . . . . 6")},
                            {span("1.2 Requirements . . . . . 7")}});
    for (size_t i = 0; i < t.lines.size(); ++i) {
        const float top = 100 + 12 * float(i);
        t.lines[i].rect = t.lines[i].spans[0].rect = {72, top, 300, top + 10};
    }
    const Written w = write_text(t);
    ASSERT_TRUE(w.saved());
    const pugi::xml_node paragraph = text_paragraph(w);
    EXPECT_EQ(Count(paragraph, ".//w:br"), 2u);
    EXPECT_EQ(Value(paragraph, "string(w:r[1]/w:t)"), "1 Introduction 6");
}

// Paragraphs that the source sets without a gap between them, one text from the layout: where a
// line ends short and the next starts in by an indent, going on at the edge after it, a
// paragraph ends and the next begins with that indent (in one, the break would end a justified
// line spread wide). A line ended short before one at the edge ends its paragraph as well, the
// next starting at the edge.
TEST(TextRunsTest, ParagraphsSetInAtTheirStartsStayParagraphs)
{
    struct Line {
        const char* text;
        float x0, x1;
        bool ends_short;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::vector<std::string> paragraphs;
        size_t breaks;
        const char* second_indent;  // the second paragraph's first-line indent (twips)
    } cases[] = {
        {"set in after a short line",
         {{"The first one ", 87, 300, false}, {"runs on ", 72, 300, false}, {"here.", 72, 200, true},
          {"The next one ", 87, 300, false}, {"ends.", 72, 150, false}},
         {"The first one runs on here.", "The next one ends."}, 0, "300"},  // 15 points
        {"at the edge after a short line", {{"Name ", 72, 150, true}, {"Street ", 72, 300, false}, {"Town", 72, 300, false}},
         {"Name", "Street Town"}, 0, ""},
        {"set in after a full line", {{"One ", 72, 300, false}, {"two ", 87, 300, false}, {"three", 72, 300, false}},
         {"One two three"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> values;
        for (const Line& line : c.lines)
            values.push_back(line.text);
        TextObject t = text(values, {72, 100, 300, 100 + 12.0f * float(values.size())});
        t.alignment = kAlignJustify;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            t.lines[i].rect.x0 = t.lines[i].spans[0].rect.x0 = c.lines[i].x0;
            t.lines[i].rect.x1 = t.lines[i].spans[0].rect.x1 = c.lines[i].x1;
            t.lines[i].line_break = c.lines[i].ends_short;
        }
        const Written w = write_text(t);
        ASSERT_TRUE(w.saved());
        std::vector<std::string> written;
        size_t breaks = 0;
        for (const pugi::xpath_node& p : w.body().select_nodes("w:p[w:r/w:t]")) {
            written.push_back(texts(p.node()));
            breaks += Count(p.node(), ".//w:br");
        }
        EXPECT_EQ(written, c.paragraphs);
        EXPECT_EQ(breaks, c.breaks);
        if (c.paragraphs.size() == 2) {
            const pugi::xml_node second = w.body().select_nodes("w:p[w:r/w:t]")[1].node();
            EXPECT_EQ(Value(second, "string(w:pPr/w:ind/@w:firstLine)"), c.second_indent);
        }
    }
}

// The lines of one text, at their right ends over a 72 to 300 point measure, in `alignment`.
struct EndedLine {
    const char* text;
    float x0, x1;
    bool ends_short;
};

TextObject ended_lines(const std::vector<EndedLine>& lines, AlignmentType alignment)
{
    std::vector<std::string> values;
    for (const EndedLine& line : lines)
        values.push_back(line.text);
    TextObject t = text(values, {72, 100, 300, 100 + 12.0f * float(values.size())});
    t.alignment = alignment;
    for (size_t i = 0; i < lines.size(); ++i) {
        t.lines[i].rect.x0 = t.lines[i].spans[0].rect.x0 = lines[i].x0;
        t.lines[i].rect.x1 = t.lines[i].spans[0].rect.x1 = lines[i].x1;
        t.lines[i].line_break = lines[i].ends_short;
    }
    return t;
}

// A justified text ends a paragraph where the source ended a line short: a heading run into the
// text, the paragraphs of a block set without indents. Full lines flow on as one paragraph, and
// so does an indented first line the layout took for short, which reaches the measure, and a line
// whose last word goes on in the next. A text set flush left keeps its line breaks. The writer
// once broke each such line with <w:br/>, and LibreOffice spread the heading's words over the
// whole measure.
TEST(TextRunsTest, JustifiedLinesEndedShortEndTheirParagraphs)
{
    struct Case {
        const char* name;
        std::vector<EndedLine> lines;
        AlignmentType alignment;
        std::vector<std::string> paragraphs;
        size_t breaks;
        size_t soft_hyphens = 0;
    } cases[] = {
        {"a heading run into the text",
         {{"Run-in heading ", 72, 150, true}, {"the first full line ", 72, 300, false},
          {"and the second full line ", 72, 300, false}, {"and its end.", 72, 200, false}},
         kAlignJustify, {"Run-in heading", "the first full line and the second full line and its end."}, 0},
        {"paragraphs of a block without indents",
         {{"One paragraph ", 72, 300, false}, {"ends here. ", 72, 180, true}, {"The next one ", 72, 300, false},
          {"ends too.", 72, 160, false}},
         kAlignJustify, {"One paragraph ends here.", "The next one ends too."}, 0},
        {"an indented first line that fills the measure",
         {{"A paragraph set in ", 87, 300, true}, {"goes on at the edge ", 72, 300, false}, {"and ends.", 72, 200, false}},
         kAlignJustify, {"A paragraph set in goes on at the edge and ends."}, 0},
        {"a word going on in the next line",
         {{"a short line and rec- ", 72, 200, true}, {"ommended words ", 72, 300, false}, {"end.", 72, 150, false}},
         kAlignJustify, {"a short line and recommended words end."}, 0, 1},
        {"an address set flush left",
         {{"Orlo Press ", 72, 150, true}, {"12 Harbour Road ", 72, 170, true}, {"Kingsport", 72, 130, false}},
         kAlignLeft, {"Orlo Press12 Harbour RoadKingsport"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Written w = write_text(ended_lines(c.lines, c.alignment));
        ASSERT_TRUE(w.saved());
        std::vector<std::string> written;
        size_t breaks = 0, soft_hyphens = 0;
        for (const pugi::xpath_node& p : w.body().select_nodes("w:p[w:r/w:t]")) {
            written.push_back(texts(p.node()));
            breaks += Count(p.node(), ".//w:br");
            soft_hyphens += Count(p.node(), ".//w:softHyphen");
        }
        EXPECT_EQ(written, c.paragraphs);
        EXPECT_EQ(breaks, c.breaks);
        EXPECT_EQ(soft_hyphens, c.soft_hyphens);
    }
    // In LibreOffice the heading's words stand a space apart, and the full lines after it flow on.
    const Written w = write_text(ended_lines(cases[0].lines, kAlignJustify));
    const orlo::test::FixtureFolder folder;
    const auto words = orlo::test::popplerWords(office_convert(folder, w.file(), "pdf", ".pdf"));
    const auto word = [&words](const std::string& value) {
        const auto at = std::find_if(words.begin(), words.end(), [&](const auto& found) { return found.text == value; });
        return at == words.end() ? orlo::test::PopplerWord{} : *at;
    };
    const orlo::test::PopplerWord run_in = word("Run-in"), heading = word("heading");
    ASSERT_GT(run_in.xMax, 0);
    EXPECT_LT(heading.xMin - run_in.xMax, 6);
    EXPECT_NEAR(word("line").yMin, word("first").yMin, 1);
}

TEST(TextRunsTest, RunPropertiesFromTheSpanStyle)
{
    TextSpan s = span("styled");
    s.style.font_color = {255, 0, 0, 255};
    s.style.bold = true;
    s.style.italic = true;
    s.style.char_scale = 80;
    s.style.char_spacing = 1.5f;
    s.style.highlight = true;
    s.style.highlight_color = {255, 0, 0, 128};
    s.style.underline = true;
    s.style.underline_color = {0, 0, 255, 255};
    s.style.squiggly = true;
    s.style.squiggly_color = {0, 255, 0, 255};
    TextSpan sup = span("2");
    sup.style.superscript = true;
    sup.style.char_scale = 80;
    sup.style.char_spacing = 2;
    const Written w = write_text(line_of({{s, sup}}));
    const pugi::xml_node r = text_paragraph(w).child("w:r");
    EXPECT_EQ(Value(r, "string(w:rPr/w:rFonts/@w:ascii)"), "Helvetica");
    EXPECT_EQ(Value(r, "string(w:rPr/w:color/@w:val)"), "ff0000");
    EXPECT_EQ(Value(r, "string(w:rPr/w:sz/@w:val)"), "20");
    EXPECT_EQ(Value(r, "string(w:rPr/w:w/@w:val)"), "80");
    EXPECT_EQ(Value(r, "string(w:rPr/w:spacing/@w:val)"), "30");
    EXPECT_EQ(Value(r, "string(w:rPr/w:shd/@w:fill)"), "ff7f7f");
    EXPECT_EQ(Value(r, "string(w:rPr/w:u/@w:val)"), "wave");
    EXPECT_EQ(Value(r, "string(w:rPr/w:u/@w:color)"), "00ff00");
    EXPECT_EQ(Count(r, "w:rPr/w:b"), 1u);
    EXPECT_EQ(Count(r, "w:rPr/w:i"), 1u);
    const pugi::xml_node second = r.next_sibling("w:r");
    EXPECT_EQ(Value(second, "string(w:rPr/w:vertAlign/@w:val)"), "superscript");
    EXPECT_EQ(Count(second, "w:rPr/w:w"), 0u);
    EXPECT_EQ(Count(second, "w:rPr/w:spacing"), 0u);
}

TEST(TextRunsTest, HeaderTextIsAFrameWithPlainRuns)
{
    TextObject t = line_of({{linked("internal", "_bookmark_0_1_2", true), linked("web", "https://a.example/")}});
    t.position = {100, 20, 300, 32};
    for (TextSpan& s : t.lines[0].spans) {
        s.style.line_spacing = 12;
        s.tab_index = 3;
        for (Char& c : s.chars)
            c.box = {150, 22, 160, 30};
    }
    t.lines[0].line_break = true;
    t.line_spacing = 10;
    Page p = page({});
    p.headers.push_back(text_object(t));
    std::vector<Page> list;
    list.push_back(std::move(p));
    const Written w(std::move(list));
    ASSERT_TRUE(w.saved());
    EXPECT_TRUE(orlo::test::docx::WellFormedPackage(w.file()));
    const pugi::xml_document header = w.part("word/header2.xml");
    const pugi::xml_node anchor = header.select_node("//wp:anchor").node();
    ASSERT_TRUE(anchor);
    EXPECT_EQ(Value(anchor, "string(wp:positionH/wp:posOffset)"), std::to_string(100 * 12700));
    EXPECT_EQ(Value(anchor, "string(wp:extent/@cx)"), std::to_string(210 * 12700));
    EXPECT_EQ(Value(anchor, "string(wp:extent/@cy)"), std::to_string(17 * 12700));
    const pugi::xml_node frame_text = header.select_node("//wps:txbx//w:p").node();
    // Internal links are plain runs there; every hyperlink is external; one tab piece a run;
    // the flagged last line ends in a line feed.
    EXPECT_EQ(Count(frame_text, "w:hyperlink"), 1u);
    EXPECT_EQ(Count(frame_text, "w:hyperlink/@w:anchor"), 0u);
    EXPECT_EQ(Count(frame_text, "w:r[1]/w:t"), 2u);
    EXPECT_NE(w.entry("word/header2.xml").find("preserve\">\n</w:t>"), std::string::npos);
    // Line spacing max(floor(2 x 10) / 2, 10) + 0.5 = 10.5 points.
    EXPECT_EQ(Value(frame_text, "string(w:pPr/w:spacing/@w:line)"), "210");
}

}  // namespace
}  // namespace word_fixtures
