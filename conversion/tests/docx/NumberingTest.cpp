// Numbering definitions: presets, symbol bullets and list styles of the page model.

#include <gtest/gtest.h>

#include "DocxChecks.h"
#include "conversion/base/result_type.h"
#include "conversion/writers/docx/nimdocx/nimdocx.h"

namespace {

using namespace orlo::test::docx;
using nimbra::base::LevelNumFmt;
using nimbra::base::ListLevelStyle;
using nimbra::base::ListNumberingStyle;

// Adds numbering definitions to a Word model in several ways (preset rows, symbol bullets, list
// styles, lists that hand out paragraphs) and checks the numbering tree and the paragraphs that
// refer to it. The ways share one counter in the document: a successful new definition takes the
// next number n, starting at 1, and its abstract definition has the id n - 1. Failures return a
// negative number and leave the counter alone, and asking for a known symbol returns its old
// number. The tests therefore depend on the order of their calls.
class DocxNumbering : public ::testing::Test {
protected:
    nimdocx::Document doc;
    pugi::xml_node root() const { return doc.NumberingRoot(); }

    static ListLevelStyle Level(LevelNumFmt format, const std::string& text, int start = 1)
    {
        ListLevelStyle level;
        level.num_fmt = format;
        level.level_text = text;
        level.start = start;
        // Set explicitly so that a level asks for no character scaling unless a test does; the
        // bullet that sets 90 expects a w:w element.
        level.char_scale = 0;
        return level;
    }
};

// Each preset row must yield a complete definition: nine levels, the right multi-level type, and
// an instance pointing to its abstract part.
TEST_F(DocxNumbering, PresetRowsCopyTheirLibraryDefinition)
{
    struct Case {
        int row;
        const char* format;
        const char* text;
        const char* multiLevel;
    };
    const Case cases[] = {
        {3, "bullet", "\xEF\x81\xB5", "hybridMultilevel"},          // library id 0, Wingdings U+F075
        {1, "bullet", "\xEF\x81\xAC", "hybridMultilevel"},
        {7, "decimal", "%1.", "hybridMultilevel"},
        {9, "chineseCountingThousand", "%1\xE3\x80\x81", "hybridMultilevel"},
        {13, "lowerRoman", "%1.", "hybridMultilevel"},
        {14, "decimal", "%1", "multilevel"},
        {17, "decimal", "\xEF\xBC\x88%1\xEF\xBC\x89", "hybridMultilevel"},
    };
    // Counts the successful insertions, since numbers follow the calls and not the preset row: row
    // 3 comes first and gets number 1 with abstract id 0.
    int expected = 0;
    for (const Case& c : cases) {
        const int number = doc.InsertNumbering(c.row);
        EXPECT_EQ(number, ++expected) << c.row;
        const std::string abstract = "w:abstractNum[@w:abstractNumId='" + std::to_string(number - 1) + "']";
        EXPECT_EQ(Value(root(), abstract + "/w:lvl[1]/w:numFmt/@w:val"), c.format) << c.row;
        EXPECT_EQ(Value(root(), abstract + "/w:lvl[1]/w:lvlText/@w:val"), c.text) << c.row;
        EXPECT_EQ(Value(root(), abstract + "/w:multiLevelType/@w:val"), c.multiLevel) << c.row;
        EXPECT_EQ(Count(root(), abstract + "/w:lvl"), 9u);
        EXPECT_EQ(Value(root(), "w:num[@w:numId='" + std::to_string(number) + "']/w:abstractNumId/@w:val"),
                  std::to_string(number - 1));
    }
    // Level texts of the outline presets name every level above.
    EXPECT_EQ(Value(root(), "w:abstractNum[6]/w:lvl[9]/w:lvlText/@w:val"), "%1.%2.%3.%4.%5.%6.%7.%8.%9");
    // XPath positions start at 1: abstractNum[3] is the third case, row 7, and lvl[3] is the level
    // whose index is 2.
    EXPECT_EQ(Value(root(), "w:abstractNum[3]/w:lvl[3]/w:lvlJc/@w:val"), "right");  // decimal preset, level 2 roman
    // Two kinds of failure have codes of their own: row 18 gives -3, while 19 and 0 give -2.
    EXPECT_EQ(doc.InsertNumbering(18), -3);
    EXPECT_EQ(doc.InsertNumbering(19), -2);
    EXPECT_EQ(doc.InsertNumbering(0), -2);
    EXPECT_EQ(doc.InsertNumbering(2), expected + 1);  // failures did not move the counter
}

// WordprocessingML wants all abstractNum elements ahead of the num elements. Each call adds one of
// both, so a new abstract definition has to be inserted before the existing instances, not
// appended at the end.
TEST_F(DocxNumbering, AbstractDefinitionsPrecedeInstances)
{
    doc.InsertNumbering(1);
    ListNumberingStyle style;
    style.levels.push_back(Level(LevelNumFmt::decimal, "%1."));
    doc.AppendCustomNumbering(style, nullptr);
    doc.InsertCustomSymbolNumbering("\xE2\x97\x8F", "Arial", "", "FF0000");
    EXPECT_EQ(ChildNames(root()), (std::vector<std::string>{"w:abstractNum", "w:abstractNum", "w:abstractNum", "w:num",
                                                            "w:num", "w:num"}));
    EXPECT_EQ(Value(root(), "w:abstractNum[3]/@w:abstractNumId"), "2");
    EXPECT_EQ(Value(root(), "w:num[3]/@w:numId"), "3");
}

// The symbol alone is the key. The second call asks for another font and colour, yet gets the
// first number back, and the definition keeps the look it was created with.
TEST_F(DocxNumbering, SymbolBulletsAreMadeOncePerSymbol)
{
    const int first = doc.InsertCustomSymbolNumbering("\xE2\x96\xA0", "Arial", "SimSun", "00FF00");
    EXPECT_EQ(doc.InsertCustomSymbolNumbering("\xE2\x96\xA0", "Times", "", "000000"), first);
    EXPECT_EQ(Count(root(), "w:abstractNum"), 1u);
    pugi::xml_node level = root().select_node("w:abstractNum/w:lvl[1]").node();
    EXPECT_EQ(Value(level, "w:lvlText/@w:val"), "\xE2\x96\xA0");
    EXPECT_EQ(AttributeNames(level.child("w:rPr").child("w:rFonts")),
              (std::vector<std::string>{"w:ascii", "w:hAnsi", "w:hint", "w:eastAsia"}));
    EXPECT_EQ(Value(level, "w:rPr/w:color/@w:val"), "00FF00");
    const int second = doc.InsertCustomSymbolNumbering("-", "", "", "");
    EXPECT_EQ(second, first + 1);
    // Empty font names must not turn into empty attributes.
    EXPECT_EQ(AttributeNames(root().select_node("w:abstractNum[2]/w:lvl[1]/w:rPr/w:rFonts").node()),
              std::vector<std::string>{});
}

// Gives three levels quite different settings, to cover the conversion of units, the fallbacks for
// missing text and unknown formats, and the override for a start value.
TEST_F(DocxNumbering, ListStylesBecomeCustomDefinitions)
{
    ListNumberingStyle style;
    ListLevelStyle bullet = Level(LevelNumFmt::bullet, "");
    bullet.left_indent = 18;
    bullet.hanging = 9;
    bullet.align_left = 1;
    bullet.ascii_font = "Symbol";
    bullet.hint_font = "default";
    bullet.font_size = 21.5f;
    bullet.bold = true;
    bullet.strikeout = true;
    bullet.shaded = true;
    bullet.shading_color = {255, 0, 0, 128};
    bullet.char_spacing = 10;
    bullet.char_scale = 90;
    style.levels.push_back(bullet);
    ListLevelStyle dash = Level(LevelNumFmt::decimal, "1-", 5);
    dash.east_asian_font = "SimSun";
    style.levels.push_back(dash);
    // A value outside the enumeration, which must come out as format "none" with the text "%1."
    // and not fail.
    ListLevelStyle odd = Level(static_cast<LevelNumFmt>(99), "");
    style.levels.push_back(odd);

    nimdocx::List list = doc.AppendCustomNumbering(style, nullptr);
    EXPECT_EQ(list.GetNumber(), 1);
    // The style is also an output: the call writes the assigned number and the list kind back into
    // it.
    EXPECT_EQ(style.num_id, 1);
    EXPECT_EQ(style.kind, nimdocx::kListKindMultilevel);
    pugi::xml_node abstract = root().child("w:abstractNum");
    EXPECT_EQ(Value(abstract, "w:tmpl/@w:val"), "8604E5B8");
    EXPECT_EQ(Count(abstract, "w:lvl"), 3u);
    pugi::xml_node first = abstract.select_node("w:lvl[1]").node();
    EXPECT_EQ(ChildNames(first), (std::vector<std::string>{"w:start", "w:numFmt", "w:lvlText", "w:suff", "w:pPr", "w:rPr"}));
    // The level's text was empty, so a bullet falls back to a default symbol.
    EXPECT_EQ(Value(first, "w:lvlText/@w:val"), "\xE2\x80\xA2");
    EXPECT_EQ(Value(first, "w:suff/@w:val"), "tab");
    // Indents are given in points and written in twentieths of a point: 18 becomes 360 and 9
    // becomes 180.
    EXPECT_EQ(Value(first, "w:pPr/w:ind/@w:left"), "360");
    EXPECT_EQ(Value(first, "w:pPr/w:ind/@w:hanging"), "180");
    EXPECT_EQ(Value(first, "w:pPr/w:jc/@w:val"), "left");
    EXPECT_EQ(ChildNames(first.child("w:rPr")), (std::vector<std::string>{"w:rFonts", "w:sz", "w:szCs", "w:b", "w:strike",
                                                                          "w:shd", "w:spacing", "w:w"}));
    EXPECT_EQ(Value(first, "w:rPr/w:rFonts/@w:hAnsi"), "Symbol");
    // The fraction of 21.5 is dropped, not rounded up.
    EXPECT_EQ(Value(first, "w:rPr/w:sz/@w:val"), "21");
    // The colour is blended over white by its alpha of 128: red stays 255, while green and blue
    // become 255 - 128 = 127, or 7f.
    EXPECT_EQ(Value(first, "w:rPr/w:shd/@w:fill"), "#ff7f7f");
    pugi::xml_node second = abstract.select_node("w:lvl[2]").node();
    EXPECT_EQ(Value(second, "w:start/@w:val"), "5");
    EXPECT_EQ(Value(second, "w:suff/@w:val"), "nothing");
    EXPECT_EQ(AttributeNames(second.child("w:rPr").child("w:rFonts")), (std::vector<std::string>{"w:eastAsia"}));
    EXPECT_EQ(Value(abstract, "w:lvl[3]/w:numFmt/@w:val"), "none");
    EXPECT_EQ(Value(abstract, "w:lvl[3]/w:lvlText/@w:val"), "%1.");
    // Only the second level starts at something other than 1, so it alone needs an override;
    // w:ilvl counts from 0, hence "1".
    EXPECT_EQ(Count(root(), "w:num/w:lvlOverride"), 1u);
    EXPECT_EQ(Value(root(), "w:num/w:lvlOverride/@w:ilvl"), "1");
    EXPECT_EQ(Value(root(), "w:num/w:lvlOverride/w:startOverride/@w:val"), "5");

    ListNumberingStyle single;
    single.levels.push_back(Level(LevelNumFmt::bullet, "\xE2\x80\xA2"));
    doc.AppendCustomNumbering(single, nullptr);
    EXPECT_EQ(single.kind, nimdocx::kListKindBullet);
    ListNumberingStyle empty;
    // A style without levels creates nothing, and the failure is reported both in the list and in
    // the style. The next insertion gets 3, after the two styles that succeeded.
    EXPECT_EQ(doc.AppendCustomNumbering(empty, nullptr).GetNumber(), -1);
    EXPECT_EQ(empty.num_id, -1);
    EXPECT_EQ(doc.InsertNumbering(1), 3);
}

// The level given when the list is made is the default for its paragraphs; a level passed to
// AppendParagraph, 4 here, applies to that paragraph alone.
TEST_F(DocxNumbering, ListsAddNumberedParagraphs)
{
    nimdocx::List bullets = doc.AppendSingleLevelNumbering(nimdocx::BulletDot);
    bullets.AppendParagraph().AppendRun("one");
    nimdocx::List outline = doc.AppendMultiLevelNumbering(nimdocx::DecimalOutline, 2);
    nimdocx::Paragraph p = outline.AppendParagraph();
    outline.AppendParagraph(4);
    EXPECT_EQ(Value(doc.impl()->body, "w:p[1]/w:pPr/w:numPr/w:numId/@w:val"), "1");
    EXPECT_EQ(Value(p.impl()->properties, "w:numPr/w:ilvl/@w:val"), "2");
    EXPECT_EQ(Value(doc.impl()->body, "w:p[3]/w:pPr/w:numPr/w:ilvl/@w:val"), "4");

    nimdocx::TextFrame frame = doc.AppendParagraph().AppendTextFrame({0, 0, 127000, 127000}, false, "", "", false);
    // A frame has no definitions of its own: the numbering goes into the document passed along and
    // continues its count at 3, while the paragraph lands in the frame's text box.
    nimdocx::List inFrame = frame.AppendSymbolNumbering(nimdocx::SymbolCheck, doc);
    inFrame.AppendParagraph().AppendRun("framed");
    EXPECT_EQ(Count(frame.impl()->textBox, "w:txbxContent/w:p/w:pPr/w:numPr"), 1u);
    EXPECT_EQ(Value(frame.impl()->textBox, "w:txbxContent/w:p/w:pPr/w:numPr/w:numId/@w:val"), "3");
    EXPECT_EQ(frame.AppendSymbolNumbering("\xE2\x96\xB2", doc, "Arial", "", "000000").GetNumber(), 4);
    EXPECT_EQ(frame.AppendMultiLevelNumbering(nimdocx::DecimalOutlineDot, doc, 1).GetNumber(), 5);
}

}  // namespace
