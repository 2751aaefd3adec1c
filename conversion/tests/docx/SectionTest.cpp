// Sections: page setup on the w:sectPr, breaks that split and merge sections, and navigation.

#include <gtest/gtest.h>

#include "DocxChecks.h"
#include "conversion/writers/docx/nimdocx/nimdocx.h"

namespace {

using namespace orlo::test::docx;
using nimdocx::Section;

// Checks how sections are stored in WordprocessingML: the last one lives in the body's own
// w:sectPr, and each earlier one in the properties of the paragraph that ends it. Page setup tests
// work on the body section of a new document and read its attributes back. The break tests then
// split and merge sections through paragraphs, and compare handles to see which section a
// paragraph belongs to. Since a break copies settings from the section after it and renumbers
// nothing, the order of page setup, breaks and registration matters to the results.
class DocxSection : public ::testing::Test {
protected:
    nimdocx::Document doc;
    pugi::xml_node sectPr() const { return doc.impl()->bodySectPr; }
};

TEST_F(DocxSection, PageSizeMarginsAndOrientationOnTheTemplateSection)
{
    Section section = doc.LastSection();
    ASSERT_TRUE(section);
    // Points go in and twentieths of a point are stored: 595 * 20 = 11900 and 842 * 20 = 16840.
    // The getters below return the stored unit, not points.
    section.SetPageSize(595, 842);
    EXPECT_EQ(Value(sectPr(), "w:pgSz/@w:w"), "11900");
    EXPECT_EQ(Value(sectPr(), "w:pgSz/@w:h"), "16840");
    EXPECT_EQ(ChildNames(sectPr()).front(), "w:pgSz");  // in place
    // Starting at -1 makes it visible if the getter leaves an output unset.
    int width = -1, height = -1;
    section.GetPageSize(width, height);
    EXPECT_EQ(width, 11900);
    EXPECT_EQ(height, 16840);
    section.SetPageMargin(72, 72, 90, 90);
    // The two-argument overload sets the header and footer distances and leaves the four page
    // margins alone: 60 * 20 = 1200, 50 * 20 = 1000.
    section.SetPageMargin(60, 50);
    int top, bottom, left, right, header, footer;
    section.GetPageMargin(top, bottom, left, right);
    section.GetPageMargin(header, footer);
    EXPECT_EQ(std::vector<int>({top, bottom, left, right, header, footer}), std::vector<int>({1440, 1440, 1800, 1800, 1200, 1000}));

    // A second document is needed because the page size of the first one has already been changed.
    nimdocx::Document a4;
    Section page = a4.LastSection();
    EXPECT_EQ(page.GetPageOrient(), Section::Portrait);
    // Turning the page swaps width and height as well as writing w:orient.
    page.SetPageOrient(Section::Landscape);
    pugi::xml_node size = a4.impl()->bodySectPr.child("w:pgSz");
    EXPECT_EQ(AttributeNames(size), (std::vector<std::string>{"w:w", "w:h", "w:orient"}));
    EXPECT_EQ(Value(size, "@w:w"), "16838");
    EXPECT_EQ(Value(size, "@w:h"), "11906");
    EXPECT_EQ(page.GetPageOrient(), Section::Landscape);
    // Setting the current orientation again must not swap the sides a second time.
    page.SetPageOrient(Section::Landscape);
    EXPECT_EQ(Value(size, "@w:w"), "16838");
    page.SetPageOrient(Section::Portrait);
    EXPECT_EQ(Value(size, "@w:h"), "16838");
    EXPECT_EQ(Value(size, "@w:orient"), "portrait");
    // An empty handle has no page to read and answers 2.
    EXPECT_EQ(Section().GetPageOrient(), 2);

    // Missing attributes read as zero for all outputs.
    sectPr().child("w:pgMar").remove_attribute("w:left");
    // The outputs still hold the earlier margins, so the zeros show that they are overwritten.
    // Losing w:left alone is enough to zero the other three too.
    section.GetPageMargin(top, bottom, left, right);
    EXPECT_EQ(std::vector<int>({top, bottom, left, right}), std::vector<int>({0, 0, 0, 0}));
}

TEST_F(DocxSection, ColumnsTypesNumberingAndDirection)
{
    Section section = doc.LastSection();
    section.SetPageColumns(1, 12);
    // Neither form writes w:col elements for a single column.
    section.SetPageColumns(std::vector<float>{200}, std::vector<double>{});
    EXPECT_EQ(Count(sectPr(), "w:cols/w:col"), 0u);
    // Widths and gaps are scaled by 20: 200.5 gives 4010 and 12.7 gives 254. The gap of 99 is
    // dropped because no column follows the last one.
    section.SetPageColumns(std::vector<float>{200.5f, 250.25f}, std::vector<double>{12.7, 99});
    EXPECT_EQ(Value(sectPr(), "w:cols/@w:num"), "2");
    EXPECT_EQ(Value(sectPr(), "w:cols/@w:equalWidth"), "0");
    EXPECT_EQ(Value(sectPr(), "w:cols/w:col[1]/@w:w"), "4010");
    EXPECT_EQ(Value(sectPr(), "w:cols/w:col[1]/@w:space"), "254");
    EXPECT_EQ(Value(sectPr(), "w:cols/w:col[2]/@w:w"), "5005");
    EXPECT_EQ(Count(sectPr(), "w:cols/w:col[2]/@w:space"), 0u);
    // Going back to equal columns replaces the two explicit entries with three that carry no
    // width.
    section.SetPageColumns(3, 12);
    EXPECT_EQ(Value(sectPr(), "w:cols/@w:equalWidth"), "1");
    EXPECT_EQ(Count(sectPr(), "w:cols/w:col"), 3u);
    EXPECT_EQ(Count(sectPr(), "w:cols/w:col[@w:w]"), 0u);

    section.SetSectionType(Section::OddPage);
    EXPECT_EQ(Value(sectPr(), "w:type/@w:val"), "oddPage");
    // 9 is not a known type, so the call leaves the previous value in place.
    section.SetSectionType(static_cast<Section::SectionType>(9));
    EXPECT_EQ(Value(sectPr(), "w:type/@w:val"), "oddPage");
    section.SetTextDirection(Section::TbRl);
    EXPECT_EQ(Value(sectPr(), "w:textDirection/@w:val"), "tbRl");

    section.SetPageNumber(Section::Decimal, 5);
    // A start of 0 removes the w:start written by the call before, so numbering has no explicit
    // start.
    section.SetPageNumber(Section::LowerRoman, 0);
    EXPECT_EQ(Value(sectPr(), "w:pgNumType/@w:fmt"), "lowerRoman");
    EXPECT_EQ(Count(sectPr(), "w:pgNumType/@w:start"), 0u);
    section.SetPageNumber(Section::Decimal, 5);
    section.SetPageNumber(Section::Decimal, 3);
    EXPECT_EQ(Value(sectPr(), "w:pgNumType/@w:start"), "3");
    EXPECT_EQ(Value(sectPr(), "w:footerReference/@w:type"), "default");
}

TEST_F(DocxSection, BreaksSplitMergeAndNavigate)
{
    nimdocx::Paragraph a = doc.AppendParagraph("a");
    nimdocx::Paragraph b = doc.AppendParagraph("b");
    nimdocx::Paragraph c = doc.AppendParagraph("c");
    // The size is set before the break so that the copy can be recognised: 300 * 20 = 6000.
    doc.LastSection().SetPageSize(300, 400);
    // The break sits on a, which makes a the last paragraph of the new section; b and c stay in
    // the body's section. The final false skips registering a header and footer for it.
    Section first = a.InsertSectionBreak(doc, Section::NextPage, false);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first.IsSplit());
    EXPECT_EQ(Value(a.impl()->properties, "w:sectPr/w:type/@w:val"), "nextPage");
    EXPECT_EQ(Value(a.impl()->properties, "w:sectPr/w:pgSz/@w:w"), "6000");  // a copy of the following section
    EXPECT_TRUE(b.GetSection() == c.GetSection());
    EXPECT_TRUE(b.GetSection() == doc.LastSection());
    EXPECT_FALSE(first == doc.LastSection());

    // A second break on the same paragraph changes nothing in the XML.
    const std::string before = [&] { std::ostringstream o; o << doc; return o.str(); }();
    // Paragraph a already ends its section, so splitting reports failure, and the Continuous type
    // requested next does not replace nextPage.
    EXPECT_FALSE(a.GetSection().Split());
    a.InsertSectionBreak(doc, Section::Continuous, false);
    std::ostringstream after;
    after << doc;
    EXPECT_EQ(after.str(), before);

    b.InsertSectionBreak(doc, Section::Continuous, false);
    int visited = 0;
    // The loop ends because Next() on the last section returns an empty handle. Breaks on a and b
    // leave three sections holding a, b and c.
    for (Section s = doc.FirstSection(); s; s = s.Next())
        ++visited;
    EXPECT_EQ(visited, 3);
    EXPECT_TRUE(doc.LastSection().FirstParagraph() == c);
    EXPECT_TRUE(b.GetSection().FirstParagraph() == b);
    EXPECT_TRUE(doc.FirstSection().FirstParagraph() == a);
    EXPECT_TRUE(doc.LastSection().Prev() == b.GetSection());
    EXPECT_FALSE(doc.LastSection().Next());

    // Removing the break joins b to the section that follows, and the returned handle refers to
    // that section.
    Section merged = b.RemoveSectionBreak();
    EXPECT_FALSE(b.HasSectionBreak());
    EXPECT_TRUE(merged == doc.LastSection());
    Section plain = c.GetSection();
    plain.Merge();  // no break on c: nothing happens
    EXPECT_TRUE(plain == doc.LastSection());
}

TEST_F(DocxSection, RegisteredBreaksOwnTheirHeaderAndFooter)
{
    nimdocx::Paragraph a = doc.AppendParagraph("a");
    nimdocx::Paragraph b = doc.AppendParagraph("b");
    // A section inserted without registration, or the body's own, has no header of its own, so the
    // lookup gives null.
    EXPECT_EQ(doc.GetHeaderFromSection(a.GetSection()), nullptr);
    // Passing true registers the section and gives it a separate header and footer, distinct from
    // the document's default ones.
    Section first = a.InsertSectionBreak(doc, Section::NextPage, true);
    Section second = b.InsertSectionBreak(doc, Section::NextPage, true);
    nimdocx::Header* secondHeader = doc.GetHeaderFromSection(second);
    ASSERT_NE(secondHeader, nullptr);
    EXPECT_NE(secondHeader, doc.GetHeaderFromSection(first));
    EXPECT_NE(secondHeader, doc.GetHeader());
    // A break that already exists is registered again with fresh parts.
    b.InsertSectionBreak(doc, Section::NextPage, true);
    nimdocx::Paragraph number = second.AppendFooterPageNumberParagraph(doc);
    // The footer is looked up again through the section, after the repeated registration. The
    // field code is in the paragraph's second run.
    EXPECT_EQ(Value(doc.GetFooterFromSection(second)->Root(), "w:p/w:r[2]/w:instrText"), "PAGE * MERGEFORMAT");
    // The last section is not registered before saving: its page number goes to the default header.
    doc.AppendParagraph("c");
    doc.LastSection().AppendHeaderPageNumberParagraph(doc);
    EXPECT_EQ(Value(doc.GetHeader()->Root(), "w:p/w:pPr/w:jc/@w:val"), "center");

    // In a table cell there is no section to break.
    nimdocx::Table table = doc.AppendTable(1, 1);
    // Paragraphs in a cell are not direct children of the body, so the break is refused even with
    // registration requested.
    nimdocx::Paragraph inCell = table.GetCell(0, 0).FirstParagraph();
    EXPECT_FALSE(inCell.GetSection());
    EXPECT_FALSE(inCell.InsertSectionBreak(doc, Section::NextPage, true));
    // The leading .// searches the whole table, so a w:sectPr at any depth would be caught.
    EXPECT_EQ(Count(table.GetTableNode(), ".//w:sectPr"), 0u);
}

}  // namespace
