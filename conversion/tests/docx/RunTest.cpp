// Runs: text, breaks, symbols and character formatting, checked on the XML they write.

#include <gtest/gtest.h>

#include "DocxChecks.h"
#include "conversion/writers/docx/nimdocx/nimdocx.h"

namespace {

using namespace orlo::test::docx;
using DocxRunHandle = nimdocx::Run;

// Exercises a single run inside a paragraph and compares the resulting w:r and w:rPr nodes with
// literal names, values and child order. Document, paragraph and run are declared in that order
// because each initializer uses the member before it. Setters are called one after another on the
// same run, so many checks depend on what earlier calls left in the XML. Tests that need an
// untouched run append another one to the same paragraph.
class DocxRun : public ::testing::Test {
protected:
    nimdocx::Document doc;
    nimdocx::Paragraph paragraph = doc.AppendParagraph();
    DocxRunHandle run = paragraph.AppendRun();
    pugi::xml_node r() const { return run.impl()->run; }
    pugi::xml_node rPr() const { return run.impl()->properties; }
};

TEST_F(DocxRun, TextIsFilteredAndEachCallAddsItsOwnElement)
{
    // The control character U+0001 is not allowed in XML 1.0 and is dropped, while the tab is
    // legal and stays inside the text.
    run.AppendText(std::string("A\x01\tB", 4));
    // Even an empty string adds its own w:t, which is why three are counted below.
    run.AppendText("");
    // The three bytes after C are U+FFFF in UTF-8, which XML also forbids, so "C" remains.
    run.AppendText("C\xEF\xBF\xBF");
    EXPECT_EQ(Count(r(), "w:t"), 3u);
    EXPECT_EQ(Value(r(), "w:t[1]"), "A\tB");
    EXPECT_EQ(Value(r(), "w:t[2]/@xml:space"), "preserve");
    EXPECT_EQ(run.GetText(), "A\tBC");
    run.AppendTabs(2);
    // Replaces the three text elements with one.
    run.SetText("new");
    EXPECT_EQ(Count(r(), "w:t"), 1u);
    EXPECT_EQ(Count(r(), "w:tab"), 2u);  // tabs stay
    run.ClearText();
    EXPECT_EQ(run.GetText(), "");
}

TEST_F(DocxRun, BreaksTabsAndSymbols)
{
    run.AppendLineBreak();
    run.AppendColumnBreak();
    run.AppendTabs(3);
    run.AppendlastRenderedPageBreak();
    // A second call in a row adds nothing: the child list below has one w:lastRenderedPageBreak.
    run.AppendlastRenderedPageBreak();
    // Each ASCII character becomes its own w:sym with its code moved up by F000: 'l' is 6C and
    // gives F06C, 'm' gives F06D.
    run.AppendWingdingsChar("lm");
    EXPECT_EQ(ChildNames(r()), (std::vector<std::string>{"w:rPr", "w:br", "w:br", "w:tab", "w:tab", "w:tab",
                                                         "w:lastRenderedPageBreak", "w:sym", "w:sym"}));
    EXPECT_EQ(Value(r(), "w:br[2]/@w:type"), "column");
    EXPECT_EQ(Value(r(), "w:sym[1]/@w:char"), "F06C");
    EXPECT_EQ(Value(r(), "w:sym[2]/@w:char"), "F06D");
    EXPECT_EQ(Value(r(), "w:sym[1]/@w:font"), "Wingdings");
    // The run holds a line break and a column break, and neither counts as a page break.
    EXPECT_FALSE(run.IsPageBreak());
    EXPECT_TRUE(paragraph.AppendPageBreak().IsPageBreak());

    DocxRunHandle other = paragraph.AppendRun();
    other.AppendWingdingsChar("\xC3\xA9l");  // not ASCII: one text element instead of symbols
    EXPECT_EQ(Count(other.impl()->run, "w:sym"), 0u);
    EXPECT_EQ(other.GetText(), "\xC3\xA9l");
}

TEST_F(DocxRun, FontSizeIsWrittenInHalfPoints)
{
    // The value is doubled without rounding or range checks, so 10.25 gives 20.5 and -2 gives -4.
    // Twice 10.1 is not exact in binary, and 17 significant digits show it.
    const std::pair<double, const char*> cases[] = {{10.5, "21"}, {10.25, "20.5"}, {0, "0"}, {10.1, "20.199999999999999"}, {-2, "-4"}};
    for (const auto& [points, text] : cases) {
        run.SetFontSize(points);
        EXPECT_EQ(Value(rPr(), "w:sz/@w:val"), text);
        // Repeated calls on one run overwrite the same w:sz instead of adding more.
        EXPECT_EQ(Count(rPr(), "w:sz"), 1u);
        EXPECT_EQ(Count(rPr(), "w:szCs"), 0u);
    }
    run.SetFontSize(10.1);
    // The getter returns whole points, so 10.1 reads back as 10; an empty handle gives -1.
    EXPECT_EQ(run.GetFontSize(), 10);
    EXPECT_EQ(DocxRunHandle().GetFontSize(), -1);
}

TEST_F(DocxRun, FontsColoursAndSpacing)
{
    // An empty East Asian font falls back to the first font, which also fills the w:cs slot.
    run.SetFont("Arial", "");
    EXPECT_EQ(AttributeNames(rPr().child("w:rFonts")), (std::vector<std::string>{"w:ascii", "w:eastAsia", "w:hAnsi", "w:cs"}));
    EXPECT_EQ(Value(rPr(), "w:rFonts/@w:eastAsia"), "Arial");
    run.SetFont("Times", "SimSun");
    EXPECT_EQ(Value(rPr(), "w:rFonts/@w:ascii"), "Times");
    EXPECT_EQ(Value(rPr(), "w:rFonts/@w:eastAsia"), "SimSun");
    EXPECT_EQ(Value(rPr(), "w:rFonts/@w:cs"), "Times");
    std::string font, eastAsia;
    run.GetFont(font, eastAsia);
    EXPECT_EQ(font + "|" + eastAsia, "Times|SimSun");
    // With no w:color element yet, the getter answers "auto".
    EXPECT_EQ(run.GetFontColor(), "auto");
    run.SetFontColor("ff0000");
    EXPECT_EQ(run.GetFontColor(), "ff0000");
    run.SetCharacterSpacing(-12);
    EXPECT_EQ(run.GetCharacterSpacing(), -12);
    // This setter turns -1 into the normal 100 percent, while SetFontScale writes the same w:w
    // element with the number unchanged.
    run.SetCharScaling(-1);
    EXPECT_EQ(Value(rPr(), "w:w/@w:val"), "100");
    run.SetFontScale(-1);
    EXPECT_EQ(Value(rPr(), "w:w/@w:val"), "-1");
    run.SetCharPostition(6);
    run.SetSuperscript();
    // Both positions share w:vertAlign, so the later call wins.
    run.SetSubscript();
    EXPECT_EQ(Count(rPr(), "w:vertAlign"), 1u);
    EXPECT_EQ(Value(rPr(), "w:vertAlign/@w:val"), "subscript");
    run.SetShadingColor("00ff00");
    EXPECT_EQ(AttributeNames(rPr().child("w:shd")), (std::vector<std::string>{"w:val", "w:color", "w:fill"}));
    // Children stand in the order in which their setters were first called, so moving a call above
    // changes this list.
    EXPECT_EQ(ChildNames(rPr()), (std::vector<std::string>{"w:rFonts", "w:color", "w:spacing", "w:w", "w:position",
                                                           "w:vertAlign", "w:shd"}));
}

TEST_F(DocxRun, UnderlineAndHighlightByName)
{
    // Setting the colour first creates w:u with an empty w:val, which keeps that attribute in
    // front when the type is filled in later.
    run.SetUnderlineColor("0000ff");
    EXPECT_EQ(AttributeNames(rPr().child("w:u")), (std::vector<std::string>{"w:val", "w:color"}));
    EXPECT_EQ(Value(rPr(), "w:u/@w:val"), "");
    run.SetUnderlineType(DocxRunHandle::UnderlineType::Double);
    EXPECT_EQ(Value(rPr(), "w:u/@w:val"), "double");
    run.SetHighlightColor(DocxRunHandle::HighlightColor::DarkYellow);
    EXPECT_EQ(Value(rPr(), "w:highlight/@w:val"), "darkYellow");
    // 40 is outside the enum, so the earlier darkYellow gives way to an empty value.
    run.SetHighlightColor(static_cast<DocxRunHandle::HighlightColor>(40));
    EXPECT_EQ(Value(rPr(), "w:highlight/@w:val"), "");
    run.SetHighlightColor("cyan");
    EXPECT_EQ(Value(rPr(), "w:highlight/@w:val"), "cyan");
}

TEST_F(DocxRun, FontStyleBitsAddKeepAndRemoveElements)
{
    struct Case {
        // The rows and the read-back of 7 below give the bits: 1 bold, 2 italic, 4 strike, 8
        // underline, 16 highlight. For example 11 = 8 + 2 + 1 keeps the underline and drops the
        // highlight.
        unsigned bits;
        std::vector<std::string> children;
        const char* underline;
    };
    // Each case starts from a double underline in yellow highlight.
    const Case cases[] = {
        {3, {"w:b", "w:i"}, ""},
        {11, {"w:u", "w:b", "w:i"}, "double"},
        {31, {"w:u", "w:highlight", "w:b", "w:i", "w:strike"}, "double"},
        {0, {}, ""},
    };
    for (const Case& c : cases) {
        DocxRunHandle fresh = paragraph.AppendRun();
        fresh.SetUnderlineType(DocxRunHandle::UnderlineType::Double);
        fresh.SetHighlightColor(DocxRunHandle::HighlightColor::Red);
        fresh.SetFontStyle(c.bits);
        // A kept underline or highlight was there first, so it precedes the elements added by the
        // call.
        EXPECT_EQ(ChildNames(fresh.impl()->properties), c.children) << c.bits;
        EXPECT_EQ(Value(fresh.impl()->properties, "w:u/@w:val"), c.underline) << c.bits;
    }
    DocxRunHandle styled = paragraph.AppendRun();
    styled.SetFontStyle(31);
    EXPECT_EQ(Value(styled.impl()->properties, "w:strike/@w:val"), "true");
    // With no underline or highlight to keep, the style call supplies its own defaults, single and
    // yellow.
    EXPECT_EQ(Value(styled.impl()->properties, "w:u/@w:val"), "single");
    EXPECT_EQ(Value(styled.impl()->properties, "w:highlight/@w:val"), "yellow");
    EXPECT_EQ(styled.GetFontStyle(), 7u);  // underline and highlight are not reported
}

TEST_F(DocxRun, EmptyAndNavigatedHandles)
{
    // Setters on an empty handle are ignored, and getters return fallback values.
    DocxRunHandle empty;
    empty.AppendText("x");
    empty.SetFontSize(3);
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.GetFontColor(), "auto");
    EXPECT_EQ(empty.GetCharacterSpacing(), -1);
    DocxRunHandle second = paragraph.AppendRun("two");
    EXPECT_EQ(run.Next().GetText(), "two");
    EXPECT_FALSE(second.Next());
    DocxRunHandle copy = second;
    // Removing through the copy takes the node out of the paragraph itself, so the first run no
    // longer has a neighbour.
    copy.Remove();
    EXPECT_FALSE(run.Next());
    // A run without properties takes no formatting.
    DocxRunHandle pageBreak = paragraph.AppendPageBreak();
    pageBreak.SetFontSize(12);
    EXPECT_EQ(Count(pageBreak.impl()->run, "w:rPr"), 0u);
}

}  // namespace
