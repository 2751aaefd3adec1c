// The body: where content goes, bookmarks, headers and footers, table-of-contents entries and
// blocks, and the document-wide settings.

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "DocxChecks.h"
#include "conversion/writers/docx/nimdocx/nimdocx.h"

namespace {

using namespace orlo::test::docx;

// GoogleTest builds a new fixture for each test, so the tests start from an untouched document and
// the ids they expect do not depend on the order in which they run.
class DocxBody : public ::testing::Test {
protected:
    nimdocx::Document doc;
    // Gives access to the XML node behind the document, so that tests can check the markup itself
    // and not only what the public calls report.
    pugi::xml_node body() const { return doc.impl()->body; }
};

TEST_F(DocxBody, AppendedContentStaysBeforeTheSectionProperties)
{
    EXPECT_FALSE(doc.FirstParagraph());
    // A new document has no paragraph but does have a section, because w:sectPr is already present
    // in the body.
    EXPECT_TRUE(doc.FirstSection());  // the body's own section properties
    doc.AppendParagraph("one");
    doc.AppendParagraph("two", 12);
    doc.AppendParagraph("three", 0, "Arial", "");
    doc.AppendTable(2, 2);
    // The schema requires w:sectPr to be the last child of the body, so appending means inserting
    // in front of it. Adding after it would give a document that readers may refuse.
    EXPECT_EQ(ChildNames(body()), (std::vector<std::string>{"w:p", "w:p", "w:p", "w:tbl", "w:sectPr"}));
    doc.PrependParagraph("zero");
    // A page break takes a paragraph of its own, which is the w:p between the table and the w:sdt
    // block below.
    doc.AppendPageBreak();
    doc.AppendTableOfContentSDT();
    doc.AppendSimpleTable(3, 4);
    EXPECT_EQ(ChildNames(body()),
              (std::vector<std::string>{"w:p", "w:p", "w:p", "w:p", "w:tbl", "w:p", "w:sdt", "w:tbl", "w:sectPr"}));
    EXPECT_EQ(doc.FirstParagraph().GetText(), "zero");
    EXPECT_TRUE(doc.LastParagraph().FirstRun().IsPageBreak());  // blocks and tables are skipped
    // The path names direct children, so paragraphs inside table cells are not counted. The five
    // are zero, one, two, three and the page break, and each carries its w:pPr.
    EXPECT_EQ(Count(body(), "w:p[w:pPr]"), 5u);
}

TEST_F(DocxBody, InsertAndRemoveOnlyDirectChildren)
{
    nimdocx::Table table = doc.AppendTable(1, 1);
    // The table's cell does hold a paragraph, as used further down, but the search looks only at
    // direct children of the body.
    EXPECT_FALSE(doc.FirstParagraph());
    nimdocx::Paragraph middle = doc.AppendParagraph("middle");
    EXPECT_TRUE(doc.FirstParagraph() == middle);  // the first paragraph after the table
    doc.InsertParagraphBefore(middle).AppendRun("before");
    doc.InsertParagraphAfter(middle).AppendRun("after");
    EXPECT_EQ(Value(body(), "w:p[1]"), "before");
    EXPECT_EQ(Value(body(), "w:p[3]"), "after");

    // The parent of this paragraph is a table cell, not the body, so the document refuses to
    // insert next to it or to remove it.
    nimdocx::Paragraph inCell = table.GetCell(0, 0).FirstParagraph();
    nimdocx::Paragraph nowhere = doc.InsertParagraphBefore(inCell);
    EXPECT_FALSE(nowhere);
    // A call on an empty paragraph must do nothing, without crashing; the count of two below shows
    // that no stray paragraph appeared.
    nowhere.AppendRun("lost");
    EXPECT_FALSE(doc.RemoveParagraph(inCell));
    EXPECT_TRUE(doc.RemoveParagraph(middle));
    EXPECT_EQ(Count(body(), "w:p"), 2u);
    EXPECT_EQ(doc.LastParagraph().GetText(), "after");
    doc.RemoveTable(table);
    EXPECT_EQ(Count(body(), "w:tbl"), 0u);
}

TEST_F(DocxBody, BookmarksAreNumberedFromZeroAndWrapTheirRuns)
{
    nimdocx::Paragraph p = doc.AppendParagraph();
    nimdocx::Run a = p.AppendRun("a");
    nimdocx::Run b = p.AppendRun("b");
    nimdocx::Paragraph q = doc.AppendParagraph();
    nimdocx::Run c = q.AppendRun("c");
    // An empty run makes the call return an empty bookmark. It uses up no id, since the next
    // bookmark still gets 0.
    EXPECT_FALSE(doc.AddBookmark("none", a, nimdocx::Run()));
    const nimdocx::Bookmark first = doc.AddBookmark("first", a, b);
    const nimdocx::Bookmark second = doc.AddBookmark("across", b, c);
    EXPECT_EQ(first.GetId(), 0);
    EXPECT_EQ(second.GetId(), 1);
    // The start mark goes directly before the first run and the end mark directly after the last.
    // The second bookmark opens before b, inside the first one, and closes in the next paragraph,
    // so bookmarks may overlap and cross paragraphs.
    EXPECT_EQ(ChildNames(p.impl()->paragraph),
              (std::vector<std::string>{"w:pPr", "w:bookmarkStart", "w:r", "w:bookmarkStart", "w:r", "w:bookmarkEnd"}));
    EXPECT_EQ(AttributeNames(p.impl()->paragraph.child("w:bookmarkStart")), (std::vector<std::string>{"w:id", "w:name"}));
    EXPECT_EQ(ChildNames(q.impl()->paragraph), (std::vector<std::string>{"w:pPr", "w:r", "w:bookmarkEnd"}));

    std::vector<nimdocx::Bookmark> list = doc.GetBookmarks();
    ASSERT_EQ(list.size(), 2u);
    // Removal has to take out both marks wherever they are; the start and end that remain belong
    // to the bookmark that crosses paragraphs.
    doc.RemoveBookmark(list[0]);
    EXPECT_EQ(Count(body(), ".//w:bookmarkStart"), 1u);
    EXPECT_EQ(Count(body(), ".//w:bookmarkEnd"), 1u);
    ASSERT_EQ(doc.GetBookmarks().size(), 1u);
    EXPECT_EQ(doc.GetBookmarks()[0].GetName(), "across");
    // A bookmark may begin and end at the same run. Ids 0 and 1 have been given out, so this one
    // gets 2 although only one bookmark is left.
    EXPECT_EQ(doc.AddBookmark("third", c, c).GetId(), 2);  // ids are not reused
    EXPECT_TRUE(nimdocx::Bookmark() == nimdocx::Bookmark());
    EXPECT_FALSE(nimdocx::Bookmark() == first);
}

TEST_F(DocxBody, FoundBookmarksContinueTheCount)
{
    nimdocx::Paragraph p = doc.AppendParagraph();
    p.AppendBookmarkStart("a", 0);
    p.AppendBookmarkEnd(0);
    // This start has no matching end. FindBookmarks still lists it, with an empty end node.
    p.AppendBookmarkStart("b", 3);
    p.AppendBookmarkStart("c", 7);
    p.AppendBookmarkEnd(7);
    doc.FindBookmarks();
    const std::vector<nimdocx::Bookmark> found = doc.GetBookmarks();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[2].GetName(), "c");
    EXPECT_TRUE(found[2].impl()->end);
    EXPECT_FALSE(found[1].impl()->end);
    nimdocx::Run r = p.AppendRun("x");
    // The next id is one above the highest found, 7 + 1 = 8, and not the number of bookmarks,
    // which would give 3 and clash with b.
    EXPECT_EQ(doc.AddBookmark("next", r, r).GetId(), 8);

    nimdocx::Document plain;
    plain.AppendParagraph("nothing marked");
    plain.FindBookmarks();
    nimdocx::Run only = plain.FirstParagraph().FirstRun();
    // Searching a document without bookmarks must leave the count at its start, so the first id is
    // still 0.
    EXPECT_EQ(plain.AddBookmark("first", only, only).GetId(), 0);
}

TEST_F(DocxBody, HeadersAndFootersHandOutTheirTemplateParagraphFirst)
{
    nimdocx::Footer footer;
    pugi::xml_document fresh;
    ASSERT_TRUE(fresh.load_string(footer.GetXmlString().c_str()));
    EXPECT_EQ(Count(fresh, "/w:ftr/w:p"), 1u);
    // With the exact rule, w:line counts twentieths of a point, so the template paragraph takes up
    // almost no height while unused.
    EXPECT_EQ(Value(fresh, "/w:ftr/w:p/w:pPr/w:spacing/@w:line"), "1");
    EXPECT_EQ(Value(fresh, "/w:ftr/w:p/w:pPr/w:spacing/@w:lineRule"), "exact");
    // The first append returns the paragraph that is already there, and only the second creates
    // one. Otherwise a footer would begin with an unwanted empty line.
    EXPECT_TRUE(footer.AppendParagraph() == footer.GetInitialParagraph());
    footer.AppendParagraph();
    EXPECT_EQ(Count(footer.Root(), "w:p"), 2u);
    EXPECT_EQ(footer.GetXmlString().find("\n  <w:p>"), footer.GetXmlString().find("\n  <w:p"));  // two-space indent

    nimdocx::Header header;
    header.AppendPresetParagraph();
    header.AppendPresetParagraph();
    // Preset paragraphs follow the same rule: the first fills the template paragraph and the
    // second is new, which makes two and not three.
    EXPECT_EQ(Count(header.Root(), "w:p"), 2u);
    EXPECT_EQ(Value(header.Root(), "w:p[1]/w:pPr/w:jc/@w:val"), "center");
    // A field consists of three runs in this order: begin mark, instruction, end mark. The
    // instruction keeps its surrounding blanks through xml:space.
    EXPECT_EQ(Value(header.Root(), "w:p[1]/w:r[1]/w:fldChar/@w:fldCharType"), "begin");
    EXPECT_EQ(Value(header.Root(), "w:p[1]/w:r[2]/w:instrText/@xml:space"), "preserve");
    EXPECT_EQ(Value(header.Root(), "w:p[1]/w:r[3]/w:fldChar/@w:fldCharType"), "end");
    EXPECT_EQ(Count(header.Root(), "w:p[2]/w:r/w:fldChar"), 2u);

    EXPECT_EQ(header.AddImage("/tmp/a.png"), "rId1");
    EXPECT_EQ(header.AddImage("/tmp/b.png"), "rId2");
    // Images and other relationships share one counter, so after rId1 and rId2 this one gets 3.
    EXPECT_EQ(header.CreateRelationship("hyperlink", "https://example.org", true, ""), 3);
    // Asking for an id that is already taken is refused with -1, and nothing is added.
    EXPECT_EQ(header.CreateRelationship("image", "media/x.png", false, "rId1"), -1);
    pugi::xml_document rels;
    ASSERT_TRUE(rels.load_string(header.GetRelationshipXmlString().c_str()));
    // The hyperlink is written ahead of the images although it was added later, so the order in
    // the part does not follow the ids.
    EXPECT_EQ(Value(rels, "/Relationships/Relationship[1]/@TargetMode"), "External");
    EXPECT_EQ(AttributeNames(rels.child("Relationships").first_child()),
              (std::vector<std::string>{"Id", "Type", "TargetMode", "Target"}));
    EXPECT_EQ(Value(rels, "/Relationships/Relationship[2]/@Id"), "rId1");
    EXPECT_EQ(header.GetImages().size(), 2u);

    nimdocx::Header copy(header);  // its own copy of the part, without relationships or images
    EXPECT_EQ(Count(copy.Root(), "w:p"), 2u);
    EXPECT_TRUE(copy.GetImages().empty());
    // The copy numbers its relationships from 1 again, which fits its empty image list.
    EXPECT_EQ(copy.AddImage("/tmp/c.png"), "rId1");
    copy.AppendParagraph();
    EXPECT_EQ(Count(copy.Root(), "w:p"), 2u);  // a copy hands out its first paragraph again
    EXPECT_EQ(Count(header.Root(), "w:p"), 2u);
}

TEST_F(DocxBody, TableOfContentsEntriesAndBlock)
{
    nimdocx::MenuParagraph entry = doc.AppendMenuParagraph("_bookmark_2_10_20", "Chapter", 12);
    pugi::xml_node p = entry.impl()->paragraph;
    EXPECT_EQ(AttributeNames(p.child("w:pPr").child("w:tabs").child("w:tab")),
              (std::vector<std::string>{"w:pos", "w:leader", "w:val"}));
    EXPECT_EQ(Value(p, "w:pPr/w:tabs/w:tab/@w:pos"), "8296");
    EXPECT_EQ(Value(p, "w:pPr/w:tabs/w:tab/@w:leader"), "hyphen");
    EXPECT_EQ(Value(p, "w:hyperlink/@w:anchor"), "_bookmark_2_10_20");
    EXPECT_EQ(Count(p, "w:hyperlink/w:r"), 4u);  // title, title part, tab, page
    EXPECT_EQ(Value(p, "w:hyperlink/w:r[2]/w:t"), "Chapter");
    EXPECT_EQ(Count(p, "w:hyperlink/w:r[3]/w:tab"), 1u);
    // The page number sits in a run behind the hyperlink, as the last child of the paragraph.
    EXPECT_EQ(std::string(p.last_child().name()), "w:r");
    EXPECT_EQ(Value(p.last_child(), "w:t"), "12");

    // A title part is inserted right behind the first run of the hyperlink, so the part added last
    // comes first: B is run 2 and A is run 3.
    nimdocx::MenuParagraph parts = doc.AppendMenuParagraph("b");
    parts.AppendTitlePartRun().AppendText("A");
    parts.AppendTitlePartRun().AppendText("B");
    EXPECT_EQ(Value(parts.impl()->paragraph, "w:hyperlink/w:r[2]"), "B");
    EXPECT_EQ(Value(parts.impl()->paragraph, "w:hyperlink/w:r[3]"), "A");
    doc.PrependMenuParagraph("first", "Front", 1);
    EXPECT_EQ(Value(body(), "w:p[1]/w:hyperlink/@w:anchor"), "first");

    nimdocx::TableOfContentSDT block = doc.AppendTableOfContentSDT();
    block.AppendMenuParagraph("c");
    block.AppendParagraph().AppendRun("plain");
    pugi::xml_node sdt = body().child("w:sdt");
    // The block keeps its properties apart from its content; appended paragraphs must land in
    // w:sdtContent, which the count of two below confirms.
    EXPECT_EQ(ChildNames(sdt), (std::vector<std::string>{"w:sdtPr", "w:sdtEndPr", "w:sdtContent"}));
    EXPECT_EQ(Value(sdt, "w:sdtPr/w:docPartObj/w:docPartGallery/@w:val"), "Table of Contents");
    EXPECT_EQ(Count(sdt, "w:sdtPr/w:docPartObj/w:docPartUnique"), 1u);
    EXPECT_EQ(Count(sdt, "w:sdtContent/w:p"), 2u);
    EXPECT_TRUE(doc.LastParagraph() == parts);  // entries inside the block are not body paragraphs
}

TEST_F(DocxBody, DocumentWideSettings)
{
    pugi::xml_node settings = doc.impl()->settings;
    doc.SetReadOnly(true);
    // The first two settings belong to a new document, and protection is added after them.
    // Switching it off removes the element instead of setting its enforcement to zero.
    EXPECT_EQ(ChildNames(settings), (std::vector<std::string>{"w:defaultTabStop", "w:compat", "w:documentProtection"}));
    EXPECT_EQ(AttributeNames(settings.child("w:documentProtection")), (std::vector<std::string>{"w:edit", "w:enforcement"}));
    doc.SetReadOnly(false);
    EXPECT_EQ(Count(settings, "w:documentProtection"), 0u);

    doc.SetGutter("top", 1.5);
    // The gutter is given in centimetres and stored in twentieths of a point: 1.5 / 2.54 * 1440 is
    // about 850.4, stored as 850. The side is a separate flag in the settings part, so a call has
    // to update both places.
    EXPECT_EQ(Value(doc.impl()->bodySectPr, "w:pgMar/@w:gutter"), "850");
    EXPECT_EQ(Count(settings, "w:gutterAtTop"), 1u);
    doc.SetGutter("left", 0);
    EXPECT_EQ(Value(doc.impl()->bodySectPr, "w:pgMar/@w:gutter"), "0");
    EXPECT_EQ(Count(settings, "w:gutterAtTop"), 0u);
    // A try block is used because the message is checked as well as the type; ADD_FAILURE catches
    // the case where nothing is thrown.
    try {
        doc.SetGutter("Top", 1.0);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Invalid position. Use 'left' or 'top'.");
    }
    // The width is written before the position is checked, so the rejected call still changes the
    // gutter to 567, which is 1 cm.
    EXPECT_EQ(Value(doc.impl()->bodySectPr, "w:pgMar/@w:gutter"), "567");

    doc.SetPageOrientation(nimdocx::PageOrientation::Landscape);
    pugi::xml_node size = doc.impl()->bodySectPr.child("w:pgSz");
    EXPECT_EQ(AttributeNames(size), (std::vector<std::string>{"w:w", "w:h", "w:orient"}));
    // 16838 is the long side of A4 in twentieths of a point. Landscape needs the long side as the
    // width as well as the orient attribute.
    EXPECT_EQ(Value(size, "@w:w"), "16838");
    EXPECT_EQ(Value(size, "@w:orient"), "landscape");

    doc.SetDefaultLanguage("ja-JP");
    pugi::xml_node lang = doc.impl()->stylesXml.select_node("//w:rPrDefault/w:rPr/w:lang").node();
    EXPECT_EQ(AttributeNames(lang), (std::vector<std::string>{"w:val", "w:bidi", "w:eastAsia"}));
    // The three values are joined in one comparison: the main and East Asian languages change,
    // while the right-to-left language keeps ar-SA.
    EXPECT_EQ(Value(lang, "@w:val") + Value(lang, "@w:bidi") + Value(lang, "@w:eastAsia"), "ja-JPar-SAja-JP");

    doc.SetVars({{"b", "2"}, {"a", "1"}});
    // Variables are written in order of their names, not in the order given, so a comes before b.
    EXPECT_EQ(Value(settings, "w:docVars/w:docVar[1]/@w:name"), "a");
    doc.AddVars({{"a", "later"}});
    // AddVars appends without looking for existing names, so a now appears twice, and GetVars
    // reports the first value.
    EXPECT_EQ(Count(settings, "w:docVars/w:docVar"), 3u);
    EXPECT_EQ(doc.GetVars().at("a"), "1");
    doc.SetVars({});
    // Setting an empty list clears the entries but leaves the container element in place.
    EXPECT_EQ(Count(settings, "w:docVars"), 1u);
    EXPECT_EQ(Count(settings, "w:docVars/*"), 0u);
}

TEST_F(DocxBody, ResetGivesBackAFreshDocument)
{
    nimdocx::Document fresh;
    // The expected text is taken from a second, untouched document, so the comparison follows
    // along when the default content changes.
    std::ostringstream expected;
    expected << fresh;
    // These calls touch more than the body: section, image and numbering state must all be undone
    // by Reset.
    doc.AppendParagraph("content").InsertSectionBreak(doc, nimdocx::Section::NextPage, true);
    doc.AddImage("/tmp/x.png");
    doc.InsertNumbering(1);
    doc.Reset();
    std::ostringstream after;
    after << doc;
    EXPECT_EQ(after.str(), expected.str());
    EXPECT_EQ(doc.AddImage("/tmp/y.png"), "rId4");
    // Numbering starts at 1 again, although a numbering was inserted before the reset.
    EXPECT_EQ(doc.InsertNumbering(1), 1);
    EXPECT_EQ(doc.InsertNumbering(15), 2);
    EXPECT_EQ(doc.InsertNumbering(16), -2);  // a reset document keeps 15 preset rows
    EXPECT_EQ(doc.GetHeaderFromSection(doc.FirstSection()), nullptr);
}

}  // namespace
