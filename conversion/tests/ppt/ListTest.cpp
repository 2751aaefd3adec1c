// Lists of the slide writer: the numbering scheme of each format and level text, the form a
// list takes (bulleted or numbered paragraphs in one box, or text boxes), and the bullet,
// numbering, spacing and indent of the item paragraphs.

#include "conversion/writers/docx/nimdocx/Units.h"
#include "ppt/PptFixtures.h"

namespace ppt_fixtures {
namespace {

using nimppt::SlideWriter;

// Fields not set here keep the defaults of ListLevelStyle, so each test adds only the fields it is
// about, such as start, hanging or a font.
ListLevelStyle level(LevelNumFmt format, const std::string& text = "%1.")
{
    ListLevelStyle l;
    l.num_fmt = format;
    l.level_text = text;
    return l;
}

// A list at (72, 300)-(272, 360) of one item per text, with the given first level (none when
// `levels` is empty).
ListObject list(const std::vector<std::string>& items, std::vector<ListLevelStyle> levels)
{
    // The box is 60 points high whatever the number of items. With the 16-point step below, the
    // fourth item ends at 360, the bottom edge, and a fifth would lie outside.
    ListObject l(kOrderedList, {72, 300, 272, 360}, 1, 0);
    l.numbering.levels = std::move(levels);
    float top = 300;
    std::string all;
    for (const std::string& item : items) {
        // Item k covers 300 + 16k to 312 + 16k. Its text starts at 90, which leaves 18 points to
        // the left edge of the list for a marker.
        l.items.push_back(paragraph({{span(item)}}, {90, top, 272, top + 12}));
        // The marker is the literal "1. " for each item, whatever the level says, and a space
        // follows the item. Tests that read the text form have to expect both.
        all += "1. " + item + " ";
        top += 16;
    }
    l.text = paragraph({{span(all)}}, l.position);
    return l;
}

TEST(SlideListSchemeTest, SchemeOfEachFormatAndLevelText)
{
    using F = LevelNumFmt;
    // The scheme is the DrawingML autonumber name expected for a format and level text. An empty
    // one means that the format has no scheme, and add_list then takes its text form.
    struct Case {
        F format;
        const char* text;
        const char* scheme;
    };
    // The characters around %1 choose the suffix: "(%1)" gives ParenBoth, while "[%1)" gives
    // ParenR because the square bracket does not count as an opening one. The same ideographic
    // comma gives Period for decimal but Plain for ideographDigital. Some formats bring their own
    // suffix: decimalEnclosedParen with a bare %1 gives ParenBoth, and hindiConsonants gives
    // Period.
    const Case cases[] = {
        {F::decimal, "%1.", "arabicPeriod"},
        {F::decimal, "(%1)", "arabicParenBoth"},
        {F::decimal, "%1)", "arabicParenR"},
        {F::decimal, "%1", "arabicPlain"},
        {F::decimal, "%1\xE3\x80\x81", "arabicPeriod"},  // an ideographic comma
        {F::decimal, "no number", "arabicPeriod"},
        {F::decimal, "[%1)", "arabicParenR"},
        {F::decimalEnclosedFullstop, "%1", "arabicPlain"},
        {F::decimalZero, "x%1y", "arabicPlain"},
        {F::decimalFullWidth, "%1.", "arabicDbPeriod"},
        {F::decimalFullWidth2, "%1", "arabicDbPlain"},
        {F::upperRoman, "%1.", "romanUcPeriod"},
        {F::lowerRoman, "(%1)", "romanLcParenBoth"},
        {F::upperLetter, "%1)", "alphaUcParenR"},
        {F::lowerLetter, "%1.", "alphaLcPeriod"},
        {F::lowerLetter, "\xEF\xBC\x88%1\xEF\xBC\x89", "alphaLcParenBoth"},
        {F::ideographDigital, "%1\xE3\x80\x81", "ea1ChsPlain"},
        {F::ideographDigital, "%1\xEF\xBC\x8E", "ea1ChsPeriod"},
        {F::koreanCounting, "%1.", "ea1JpnKorPeriod"},
        {F::japaneseCounting, "%1", "ea1JpnKorPlain"},
        {F::decimalEnclosedCircle, "%1", "circleNumDbPlain"},
        {F::decimalEnclosedParen, "%1)", "arabicParenR"},
        {F::decimalEnclosedParen, "%1", "arabicParenBoth"},
        {F::decimalEnclosedCircleChinese, "%1", "circleNumWdBlackPlain"},
        {F::hindiConsonants, "%1", "hindiAlphaPeriod"},
        {F::hindiCounting, "%1)", "hindiNumParenR"},
        {F::thaiLetters, "%1.", "thaiAlphaPeriod"},
        {F::thaiCounting, "%1)", "thaiNumParenR"},
        {F::aiueo, "%1.", ""},
        {F::none, "%1.", ""},
        {F::arabicAlpha, "%1.", ""},
        {F::bullet, "\xE2\x80\xA2", ""},
        {F(99), "%1.", ""},
    };
    // The failure message carries the format number and the level text, because every row fails at
    // the same source line.
    for (const Case& c : cases)
        EXPECT_EQ(SlideWriter::numbering_scheme(level(c.format, c.text)), c.scheme)
            << int(c.format) << " " << c.text;
}

TEST(SlideListFormTest, FormOfTheList)
{
    // The lower-case name also pins that the font is recognised whatever its case. With a decimal
    // format it suppresses the number but keeps one paragraph per item.
    ListLevelStyle wingdings = level(kNumFmtDecimal);
    wingdings.ascii_font = "wingdings 2";
    struct Case {
        const char* name;
        std::vector<ListLevelStyle> levels;
        // Three boxes with three paragraphs mean one box per item, one box with three means a real
        // list, and one with one means the list's own text.
        size_t boxes;
        size_t paragraphs;  // in all boxes
        const char* marker;  // the marker element of the first paragraph, if any
    };
    const Case cases[] = {
        {"no levels: one text box per item", {}, 3, 3, ""},
        {"a format without a scheme: the list as text", {level(LevelNumFmt::aiueo)}, 1, 1, ""},
        {"bullets", {level(kNumFmtBullet, "\xE2\x96\xAA")}, 1, 3, "a:buChar"},
        {"numbers", {level(kNumFmtDecimal)}, 1, 3, "a:buAutoNum"},
        {"numbers in a Wingdings font: plain paragraphs", {wingdings}, 1, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideUnderTest s;
        // A named list is needed because add_list takes a pointer to a non-const object. It is
        // built anew for each case, so no case sees what another did to it.
        ListObject l = list({"apple", "pear", "plum"}, c.levels);
        s.writer().add_list(&l);
        EXPECT_EQ(s.shapes().size(), c.boxes);
        EXPECT_EQ(Count(s.tree(), "p:sp/p:txBody/a:p"), c.paragraphs);
        const pugi::xml_node first = s.tree().select_node("p:sp/p:txBody/a:p/a:pPr").node();
        const std::vector<std::string> children = orlo::test::docx::ChildNames(first);
        const bool has_marker = std::find(children.begin(), children.end(), c.marker) != children.end();
        // An empty marker matches no element name, so the search fails and both sides are false.
        // One comparison thus covers the rows with and without a marker.
        EXPECT_EQ(has_marker, *c.marker != 0);
        if (*c.marker == 0) {
            // The first paragraph was checked above. This looks through the whole tree, so no
            // later paragraph may carry a marker, nor a marker colour, size or font without one.
            EXPECT_EQ(Count(s.tree(), ".//a:buClr|.//a:buSzPts|.//a:buFont|.//a:buChar|.//a:buAutoNum"), 0u);
        }
    }
    // The text form shows the list's own paragraph, markers and all.
    SlideUnderTest s;
    ListObject l = list({"apple"}, {level(LevelNumFmt::none)});
    s.writer().add_list(&l);
    EXPECT_EQ(Value(s.tree(), "string(p:sp/p:txBody)"), "1. apple ");
}

TEST(SlideListFormTest, ListBoxFrameAndItemRuns)
{
    SlideUnderTest s;
    ListObject l = list({"one", "two"}, {level(kNumFmtDecimal)});
    // Item 2 now has two lines of one span each. Passing the vector's own front element to
    // push_back is well defined even when the vector reallocates.
    l.items[1].lines.push_back(l.items[1].lines.front());  // a second line runs on
    s.writer().add_list(&l);
    const pugi::xml_node box = s.shapes().at(0);
    EXPECT_EQ(Value(box, "p:nvSpPr/p:cNvPr/@name"), "TextBox 1000");
    EXPECT_EQ(Value(box, "p:spPr/a:xfrm/a:off/@x"), "914400");
    // The width grows by 5 per cent, from 200 to 210 points, while the height stays at 60 points:
    // 60 * 12700 = 762000 EMU.
    EXPECT_EQ(Value(box, "p:spPr/a:xfrm/a:ext/@cx"), std::to_string(nimdocx::Pt2Emu(200 * 1.05)));
    EXPECT_EQ(Value(box, "p:spPr/a:xfrm/a:ext/@cy"), "762000");
    EXPECT_EQ(Count(box, ".//a:br"), 0u);
    // The two runs are the two lines of the item, joined in one paragraph without a break.
    EXPECT_EQ(Count(box, "p:txBody/a:p[2]/a:r"), 2u);
}

TEST(SlideListItemTest, BulletMarker)
{
    struct Case {
        const char* name;
        std::string text, ascii, east_asian;
        const char* bullet;
        const char* font;  // empty: no a:buFont
    };
    // The letter "l" in Wingdings is turned into the Unicode black circle, so no font is written:
    // the character no longer depends on one. The section sign is kept as it is, again without a
    // font. In the last two rows the level's own character is kept and its font is named, the
    // east-Asian one winning over the ascii one.
    const Case cases[] = {
        {"empty level text", "", "", "", "\xE2\x80\xA2", ""},
        {"a Wingdings letter in the east-Asian font", "l", "Arial", "Wingdings", "\xE2\x97\x8F", ""},
        {"a character Wingdings has no letter for", "\xC2\xA7", "WINGDINGS 3", "", "\xC2\xA7", ""},
        {"the east-Asian font first", "-", "Symbol", "SimSun", "-", "SimSun"},
        {"else the ascii font", "*", "Symbol", "", "*", "Symbol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideUnderTest s;
        ListLevelStyle l = level(kNumFmtBullet, c.text);
        l.ascii_font = c.ascii;
        l.east_asian_font = c.east_asian;
        ListObject object = list({"item"}, {l});
        s.writer().add_list(&object);
        const pugi::xml_node p = s.tree().select_node(".//a:pPr").node();
        EXPECT_EQ(Value(p, "a:buChar/@char"), c.bullet);
        // A missing a:buFont reads as an empty string, so one comparison serves all rows.
        EXPECT_EQ(Value(p, "a:buFont/@typeface"), c.font);
    }
}

TEST(SlideListItemTest, NumberColourAndSize)
{
    struct Case {
        const char* name;
        std::string colour;
        // Counted in half-points: 21 is 10.5 points, written as 1050 hundredths.
        float marker_size;
        float line_height;
        const char* colour_value;
        const char* size_value;
    };
    // The size comes from the marker, else from the line height of the item's first span (12.5
    // gives 1250), else it is 12 points. The colour loses its number sign and is raised to upper
    // case, and black stands in for an empty one.
    const Case cases[] = {
        {"number sign, lower case", "#ff0000", 21, 0, "FF0000", "1050"},
        {"no colour, the line height", "", 0, 12.5f, "000000", "1250"},
        {"no size at all", "00aa11", 0, 0, "00AA11", "1200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideUnderTest s;
        ListLevelStyle l = level(kNumFmtDecimal);
        l.color = c.colour;
        l.font_size = c.marker_size;
        ListObject object = list({"item"}, {l});
        object.items[0].lines[0].spans[0].style.line_spacing = c.line_height;
        s.writer().add_list(&object);
        const pugi::xml_node p = s.tree().select_node(".//a:pPr").node();
        EXPECT_EQ(Value(p, "a:buClr/a:srgbClr/@val"), c.colour_value);
        EXPECT_EQ(Value(p, "a:buSzPts/@val"), c.size_value);
        // DrawingML fixes the order of the children of a:pPr: spacing first, then bullet colour,
        // size and numbering. A different order would make the slide invalid.
        EXPECT_EQ(orlo::test::docx::ChildNames(p),
                  (std::vector<std::string>{"a:lnSpc", "a:buClr", "a:buSzPts", "a:buAutoNum"}));
    }
}

TEST(SlideListItemTest, StartSpacingAndIndent)
{
    SlideUnderTest s;
    ListLevelStyle l = level(kNumFmtDecimal);
    l.start = 3;
    // The hanging indent becomes a negative first-line indent: 18 * 12700 = 228600 EMU.
    l.hanging = 18;
    ListObject object = list({"a", "b", "c"}, {l});
    for (TextObject& item : object.items) {
        item.space_before = 6;
        item.space_after = 3;
        // Written as 1400, so the fraction of a point is dropped; rounding would give 1500. The
        // span's line height of 12 does not show in a:lnSpc.
        item.line_spacing = 14.7f;
        item.lines[0].spans[0].style.line_spacing = 12;
    }
    s.writer().add_list(&object);
    std::vector<std::string> spacing;
    for (const pugi::xpath_node& p : s.tree().select_nodes(".//a:p/a:pPr"))
        spacing.push_back(Value(p.node(), "concat(a:lnSpc/a:spcPts/@val,'/',a:spcBef/a:spcPts/@val,'/',"
                                          "a:spcAft/a:spcPts/@val,'/',@indent,'/',a:buAutoNum/@startAt)"));
    // All three items have the same spacing, yet the first paragraph writes no space before and
    // the last none after. Each paragraph repeats startAt 3 instead of counting up.
    EXPECT_EQ(spacing, (std::vector<std::string>{"1400//300/-228600/3", "1400/600/300/-228600/3",
                                                 "1400/600//-228600/3"}));

    // Start 1 writes no startAt; no hanging indent writes no indent.
    SlideUnderTest plain;
    ListObject first = list({"a"}, {level(kNumFmtDecimal)});
    plain.writer().add_list(&first);
    // The joined string is empty only if both attributes are absent.
    EXPECT_EQ(Value(plain.tree(), "concat(.//a:buAutoNum/@startAt,.//a:pPr/@indent)"), "");
}

TEST(SlideListItemTest, ImpressReadsTheListWords)
{
    SlideUnderTest s;
    ListObject bullets = list({"kiwi", "mango"}, {level(kNumFmtBullet, "")});
    ListObject numbers = list({"walnut", "pecan"}, {level(LevelNumFmt::lowerRoman, "(%1)")});
    // The second list moves down by 100 points to clear the first. Its box and its item boxes are
    // set separately, so both have to move: the first item now starts at 400, the top of the new
    // box.
    numbers.position = {72, 400, 272, 440};
    for (TextObject& item : numbers.items)
        item.position.y0 += 100, item.position.y1 += 100;
    s.writer().add_list(&bullets);
    s.writer().add_list(&numbers);
    ASSERT_TRUE(s.package().Save());
    const auto file = s.folder().file("out.pptx");
    ASSERT_TRUE(orlo::test::docx::WellFormedPackage(file));
    const std::vector<std::string> words = impress_words(s.folder(), file);
    // Only the presence of each word is checked, so markers that come out as words of their own,
    // and the reading order, do not matter.
    for (const char* word : {"kiwi", "mango", "walnut", "pecan"})
        EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
}

}  // namespace
}  // namespace ppt_fixtures
