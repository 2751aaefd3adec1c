// Paragraph properties, inline content, hyperlinks and bookmark markers on the XML they write.

#include <gtest/gtest.h>

#include <functional>

#include "DocxChecks.h"
#include "conversion/writers/docx/nimdocx/nimdocx.h"

namespace {

using namespace orlo::test::docx;
using nimdocx::Paragraph;
using nimdocx::TabLeader;

// Drives the paragraph API through its handle and then checks the pugixml nodes behind it, so what
// is tested is the exact XML: element names, attribute order and counts. GoogleTest builds a new
// fixture per test, which gives each test its own document and paragraph and lets literal ids and
// positions hold. The document is declared before the paragraph because the paragraph's
// initializer calls into it. Within a test, later steps build on the XML left by earlier ones, so
// inserting or reordering calls can shift the XPath positions and counts checked further down.
class DocxParagraph : public ::testing::Test {
protected:
    nimdocx::Document doc;
    Paragraph paragraph = doc.AppendParagraph();
    pugi::xml_node p() const { return paragraph.impl()->paragraph; }
    pugi::xml_node pPr() const { return paragraph.impl()->properties; }
};

TEST_F(DocxParagraph, PropertiesWriteTheirAttributes)
{
    // Each row pairs one setter call with an XPath relative to the w:pPr node and the text
    // expected there.
    struct Case {
        const char* name;
        std::function<void(Paragraph&)> set;
        const char* xpath;
        const char* expected;
    };
    // Line heights are in 240ths of a line: 1.5 * 240 = 360 and 1.15 * 240 = 276. Line and
    // character counts are in hundredths and are cut off, not rounded: 1.15 * 100 lies just below
    // 115 in binary floating point, hence 114. Border width is in eighths of a point, 1.5 * 8 =
    // 12. Negative spacing becomes 0 while a negative indent keeps its sign, and an alignment
    // outside the enum falls back to start.
    const Case cases[] = {
        {"line spacing below zero", [](Paragraph& q) { q.SetLineSpacing(-5, "auto"); }, "w:spacing/@w:line", "0"},
        {"before below zero", [](Paragraph& q) { q.SetBeforeSpacing(-3); }, "w:spacing/@w:before", "0"},
        {"negative indent", [](Paragraph& q) { q.SetLeftIndent(-360); }, "w:ind/@w:left", "-360"},
        {"one and a half lines", [](Paragraph& q) { q.SetLineSpacingLines(1.5); }, "w:spacing/@w:line", "360"},
        {"1.15 lines", [](Paragraph& q) { q.SetLineSpacingLines(1.15); }, "w:spacing/@w:line", "276"},
        {"1.15 lines before", [](Paragraph& q) { q.SetBeforeSpacingLines(1.15); }, "w:spacing/@w:beforeLines", "114"},
        {"after lines", [](Paragraph& q) { q.SetAfterSpacingLines(0.5); }, "w:spacing/@w:afterLines", "50"},
        {"at least", [](Paragraph& q) { q.SetLineSpacingAtLeast(300); }, "w:spacing/@w:lineRule", "atLeast"},
        {"exactly", [](Paragraph& q) { q.SetLineSpacingExactly(280); }, "w:spacing/@w:lineRule", "exact"},
        {"single", [](Paragraph& q) { q.SetLineSpacingSingle(); }, "w:spacing/@w:line", "240"},
        {"unknown alignment", [](Paragraph& q) { q.SetAlignment(static_cast<Paragraph::Alignment>(7)); }, "w:jc/@w:val", "start"},
        {"centred", [](Paragraph& q) { q.SetAlignment(Paragraph::Centered); }, "w:jc/@w:val", "center"},
        {"justified", [](Paragraph& q) { q.SetAlignment(Paragraph::Justified); }, "w:jc/@w:val", "both"},
        {"distributed", [](Paragraph& q) { q.SetAlignment(Paragraph::Distributed); }, "w:jc/@w:val", "distribute"},
        {"right", [](Paragraph& q) { q.SetAlignment(Paragraph::Right); }, "w:jc/@w:val", "end"},
        {"first line", [](Paragraph& q) { q.SetFirstLine(420); }, "w:ind/@w:firstLine", "420"},
        {"hanging", [](Paragraph& q) { q.SetHanging(210); }, "w:ind/@w:hanging", "210"},
        {"right indent", [](Paragraph& q) { q.SetRightIndent(100); }, "w:ind/@w:right", "100"},
        {"left chars", [](Paragraph& q) { q.SetLeftIndentChars(1.15); }, "w:ind/@w:leftChars", "114"},
        {"first line chars", [](Paragraph& q) { q.SetFirstLineChars(2); }, "w:ind/@w:firstLineChars", "200"},
        {"hanging chars", [](Paragraph& q) { q.SetHangingChars(0.5); }, "w:ind/@w:hangingChars", "50"},
        {"right chars", [](Paragraph& q) { q.SetRightIndentChars(1); }, "w:ind/@w:rightChars", "100"},
        {"after spacing auto", [](Paragraph& q) { q.SetAfterSpacingAuto(); }, "w:spacing/@w:afterAutospacing", "true"},
        {"bottom border", [](Paragraph& q) { q.SetBottomBorder(nimdocx::Box::Dashed, 1.5, "auto"); }, "w:pBdr/w:bottom/@w:sz", "12"},
    };
    for (const Case& c : cases) {
        // A new paragraph per row keeps attributes set by an earlier row from satisfying or
        // disturbing this one.
        Paragraph fresh = doc.AppendParagraph();
        c.set(fresh);
        EXPECT_EQ(Value(fresh.impl()->properties, c.xpath), c.expected) << c.name;
    }
}

TEST_F(DocxParagraph, SpacingAttributesKeepTheOrderOfTheirFirstUse)
{
    paragraph.SetBeforeSpacing(120);
    // The rule is written ahead of the value, and both land behind w:before because that attribute
    // already exists.
    paragraph.SetLineSpacingLines(1.5);
    EXPECT_EQ(AttributeNames(pPr().child("w:spacing")), (std::vector<std::string>{"w:before", "w:lineRule", "w:line"}));
    paragraph.SetBeforeSpacingAuto();
    paragraph.SetBeforeSpacing(60);  // the automatic flag goes, the value stays in place
    EXPECT_EQ(AttributeNames(pPr().child("w:spacing")), (std::vector<std::string>{"w:before", "w:lineRule", "w:line"}));
    paragraph.SetBeforeSpacingAuto();
    // Turning automatic spacing on adds the flag beside the number, so the 60 survives under it.
    EXPECT_EQ(Value(pPr(), "w:spacing/@w:beforeAutospacing"), "true");
    EXPECT_EQ(Value(pPr(), "w:spacing/@w:before"), "60");
    paragraph.SetBorders(nimdocx::Box::Single, 0.5, "000000");
    EXPECT_EQ(ChildNames(pPr().child("w:pBdr")), (std::vector<std::string>{"w:top", "w:bottom", "w:left", "w:right"}));
    // The call takes the list id first and the level second, while the XML holds them the other
    // way round.
    paragraph.SetNumbering(3, 1);
    EXPECT_EQ(ChildNames(pPr().child("w:numPr")), (std::vector<std::string>{"w:ilvl", "w:numId"}));
    EXPECT_EQ(Value(pPr(), "w:numPr/w:ilvl/@w:val"), "1");
    EXPECT_EQ(Value(pPr(), "w:numPr/w:numId/@w:val"), "3");
}

TEST_F(DocxParagraph, TabStops)
{
    Paragraph none = doc.AppendParagraph();
    // Setting a leader of None on a paragraph without stops must not leave an empty w:tabs element
    // behind.
    none.SetTabLeader(TabLeader::None);
    EXPECT_EQ(Count(none.impl()->properties, "w:tabs"), 0u);

    paragraph.AppendTabStop(720, TabLeader::None, "left");
    // Equal stops are not merged: a second call at 720 adds a second element.
    paragraph.AppendTabStop(720, TabLeader::None, "left");
    EXPECT_EQ(Count(pPr(), "w:tabs/w:tab"), 2u);
    EXPECT_EQ(AttributeNames(pPr().child("w:tabs").first_child()), (std::vector<std::string>{"w:pos", "w:val"}));
    // Called without an index, this changes the first stop and leaves the second as it was.
    paragraph.SetTabLeader(TabLeader::Dot);
    EXPECT_EQ(Value(pPr(), "w:tabs/w:tab[1]/@w:leader"), "dot");
    EXPECT_EQ(Count(pPr(), "w:tabs/w:tab[2]/@w:leader"), 0u);
    paragraph.AppendTabStop(4000, TabLeader::MiddleDot, "right");
    EXPECT_EQ(Value(pPr(), "w:tabs/w:tab[3]/@w:leader"), "middleDot");

    // A paragraph without properties gets them from the tab operations only.
    pugi::xml_node body = doc.impl()->body;
    // The bare node goes in before the body's w:sectPr, which has to stay the last child of
    // w:body.
    pugi::xml_node bare = body.insert_child_before("w:p", doc.impl()->bodySectPr);
    // The null third argument means the handle has no w:pPr to write to, so the alignment call
    // below has no effect.
    Paragraph wrapped(doc.impl()->body, bare, pugi::xml_node());
    wrapped.SetAlignment(Paragraph::Centered);
    EXPECT_EQ(Count(bare, "w:pPr"), 0u);
    // Unlike the alignment call, this one creates w:pPr, w:tabs and the stop itself.
    wrapped.SetTabPosition(500);
    EXPECT_EQ(Value(bare, "w:pPr/w:tabs/w:tab/@w:pos"), "500");
}

TEST_F(DocxParagraph, RunsAndTheirText)
{
    // Empty text adds no w:t, yet the run exists and counts as w:r[1] in the paths below.
    paragraph.AppendRun("", 0);
    EXPECT_EQ(ChildNames(p().last_child()), (std::vector<std::string>{"w:rPr"}));
    paragraph.AppendRun("Hello ", 12, "Arial", "SimSun");
    paragraph.AppendSoftHyphen();
    paragraph.AppendColumnBreak();
    paragraph.AppendHyperlink("linked", "target", &doc, false);
    paragraph.AppendRun("world");
    EXPECT_EQ(paragraph.GetText(), "Hello world");  // the link's text is not the paragraph's own
    // Sizes are stored in half-points, so 12 becomes 24.
    EXPECT_EQ(Value(p(), "w:r[2]/w:rPr/w:sz/@w:val"), "24");
    EXPECT_EQ(Value(p(), "w:r[2]/w:rPr/w:rFonts/@w:eastAsia"), "SimSun");
    EXPECT_EQ(Count(p(), "w:r[3]/w:softHyphen"), 1u);
    EXPECT_EQ(Value(p(), "w:r[4]/w:br/@w:type"), "column");

    paragraph.SetFontSize(9);
    paragraph.SetFontStyle(nimdocx::FontStyle::Bold);
    // Five runs are direct children of the paragraph: the empty one, "Hello ", the soft hyphen,
    // the column break and "world". The link's run sits inside w:hyperlink, so paragraph-wide
    // formatting passes it by.
    EXPECT_EQ(Count(p(), "w:r/w:rPr/w:sz[@w:val='18']"), 5u);
    EXPECT_EQ(Count(p(), "w:hyperlink/w:r/w:rPr/w:sz"), 0u);
    EXPECT_EQ(Count(p(), "w:r/w:rPr/w:b"), 5u);
}

TEST_F(DocxParagraph, HyperlinksAndBookmarkMarkers)
{
    nimdocx::Hyperlink external = paragraph.AppendHyperlink("site", "https://example.org/a?b=1&c=2", &doc, true);
    ASSERT_TRUE(external);
    EXPECT_EQ(AttributeNames(external.Node()), (std::vector<std::string>{"r:id"}));
    // This is the first relationship the test adds to a fresh document; another one added earlier
    // would change the number.
    EXPECT_EQ(Value(external.Node(), "@r:id"), "rId4");
    // The relationships are searched as raw text, so the ampersand in the URL has to appear
    // escaped.
    EXPECT_NE(doc.impl()->documentRelationships.find(
                  "Target=\"https://example.org/a?b=1&amp;c=2\" TargetMode=\"External\"/>"),
              std::string::npos);
    // An internal link names its bookmark in w:anchor instead of using a relationship id, and
    // empty text adds no run.
    nimdocx::Hyperlink internal = paragraph.AppendHyperlink("", "_bookmark_1_2_3", &doc, false);
    EXPECT_EQ(AttributeNames(internal.Node()), (std::vector<std::string>{"w:history", "w:anchor"}));
    EXPECT_EQ(ChildNames(internal.Node()), std::vector<std::string>{});
    // An external link needs a document to hold its relationship; with a null pointer the result
    // is an empty handle.
    EXPECT_FALSE(paragraph.AppendHyperlink("x", "https://x", static_cast<nimdocx::Document*>(nullptr), true));

    nimdocx::Run first = internal.AppendRun();
    // The prepended run pushes the first one to position 2, so the run inserted after it ends up
    // at position 3.
    internal.PrependRun().AppendText("before");
    internal.InsertRunAfter(first).AppendText("after");
    EXPECT_EQ(Value(internal.Node(), "w:r[1]"), "before");
    EXPECT_EQ(Value(internal.Node(), "w:r[3]"), "after");
    // This run belongs to another paragraph, so it cannot serve as an insertion point inside the
    // link and the call returns an empty handle.
    nimdocx::Run foreign = doc.AppendParagraph().AppendRun();
    EXPECT_FALSE(internal.InsertRunAfter(foreign));

    // Without a name the element gets no attributes at all, not even its id, although the handle
    // still reports 5.
    nimdocx::BookmarkStart unnamed = paragraph.AppendBookmarkStart("", 5);
    EXPECT_EQ(unnamed.GetId(), 5);
    EXPECT_EQ(AttributeNames(p().last_child()), std::vector<std::string>{});
    paragraph.AppendBookmarkStart("mark", 6);
    EXPECT_EQ(AttributeNames(p().last_child()), (std::vector<std::string>{"w:name", "w:id"}));
    EXPECT_EQ(paragraph.AppendBookmarkEnd(6).GetId(), 6);
    EXPECT_EQ(Value(p(), "w:bookmarkEnd/@w:id"), "6");
}

TEST_F(DocxParagraph, NavigationAndEquality)
{
    nimdocx::Table table = doc.AppendTable(1, 1);
    Paragraph after = doc.AppendParagraph("after");
    EXPECT_TRUE(paragraph.Next() == after);  // the table between is skipped
    EXPECT_TRUE(after.Prev() == paragraph);
    EXPECT_FALSE(after.Next());
    // Two empty handles compare equal, but an empty handle never equals one that has a node.
    EXPECT_TRUE(Paragraph() == Paragraph());
    EXPECT_FALSE(Paragraph() == paragraph);
    Paragraph copy = after;
    EXPECT_TRUE(copy == after);
    Paragraph empty;
    // Calls on an empty handle do nothing, and those that return a handle return another empty
    // one.
    empty.SetAlignment(Paragraph::Centered);
    EXPECT_FALSE(empty.AppendRun("x"));
    EXPECT_FALSE(empty.GetSection());
}

}  // namespace
