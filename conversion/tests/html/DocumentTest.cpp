// The HTML element tree: tags by kind, no self-closing tags but br, text before child elements,
// escaping, attributes in call order, frameset pages, and saving through a temporary file.

#include "input/InputFixtures.h"

#include "conversion/writers/html/nimhtml.h"

using namespace nimhtml;

namespace orlo::test {
namespace {

TEST(HtmlDocumentTest, PagesAreHeadAndBodyOrHeadAndFrameset)
{
    // The flag swaps the body for a frameset of two columns and leaves the head alone. Both forms
    // end in a newline, and an empty head or body still has its closing tag.
    EXPECT_EQ(HtmlDocument(false).ToString(), "<html>\n<head></head>\n<body></body>\n</html>\n");
    EXPECT_EQ(HtmlDocument(true).ToString(), "<html>\n<head></head>\n<frameset cols=\"200pt,*\" rows=\"*\"></frameset>\n</html>\n");
}

TEST(HtmlDocumentTest, OnlyVoidElementsAreWrittenAsEmptyElementTags)
{
    HtmlDocument page;
    HtmlElement p = page.AppendBodyElement(kP);
    p.AppendChild(kBr);
    HtmlElement div = page.AppendBodyElement(kDiv);
    div.AppendChild(kImg).SetCommonAttribute("src", "a.png");
    // The text is set after the img child was added and still comes out ahead of it, so the order
    // of these two calls does not matter.
    div.SetText("before");
    // The head entries are set after the first body elements, yet they belong to the head, where
    // they stand in the order of these three calls.
    page.SetHtmlCharset("utf-8");
    page.SetHtmlGenerator("gen");
    page.SetHtmlTitle("Title");
    page.AppendBodyElement(kTable).AppendChild(kTr).AppendChild(kTd);
    EXPECT_EQ(page.ToString(), "<html>\n"
                               "<head><meta charset=\"utf-8\" />\n"
                               "<meta name=\"generator\" content=\"gen\" />\n"
                               "<title>Title</title>\n"
                               "</head>\n"
                               "<body><p><br />\n</p>\n"
                               "<div>before<img src=\"a.png\" />\n</div>\n"
                               "<table><tr><td></td>\n</tr>\n</table>\n"
                               "</body>\n"
                               "</html>\n");
}

TEST(HtmlDocumentTest, TextAndAttributesAreEscapedAndKeptInCallOrder)
{
    HtmlDocument page;
    HtmlElement span = page.AppendBodyElement(kSpan);
    span.SetText("a < b & \"c\"");
    span.SetStyle("x: 1;");
    span.SetStyle("y: \"2\";");
    span.SetCommonAttribute("title", "<t>");
    const std::string text = page.ToString();
    // Two SetStyle calls leave two style attributes; nothing is merged or replaced. Quotes are
    // escaped in attribute values but stay as they are in text, and > is left alone in the title
    // value.
    EXPECT_NE(text.find("<span style=\"x: 1;\" style=\"y: &quot;2&quot;;\" title=\"&lt;t>\">a &lt; b &amp; \"c\"</span>"),
              std::string::npos)
        << text;
    // An element made without a page has no node. Appending to it gives another one without a
    // node, and setting its text must simply return.
    HtmlElement empty;
    EXPECT_FALSE(empty.AppendChild(kP).node);
    empty.SetText("nothing");
}

class HtmlFileTest : public InputTest {};

TEST_F(HtmlFileTest, SavesWholeOrLeavesNoFile)
{
    HtmlDocument page;
    page.AppendBodyElement(kP).SetText("saved");
    ASSERT_TRUE(page.SaveToFile(folder.file("page.html").string()));
    EXPECT_EQ(folder.readFile("page.html"), page.ToString());
    EXPECT_EQ(folder.readFile("page.html").rfind("<html>", 0), 0u);

    // The parent folder does not exist: saving reports false and must not create it.
    EXPECT_FALSE(page.SaveToFile(folder.file("missing/page.html").string()));
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
}

}  // namespace
}  // namespace orlo::test
