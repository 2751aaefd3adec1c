/*
 * Checks that the vector paths inside a rectangle of a page can be written as XML and that the
 * same shapes can be recognised on another page. GetPathXML produces the text from a parsed page,
 * and ReadPathXML takes such text and tells whether all its paths occur in the given rectangle.
 * The last test calls the two steps behind this directly, reading the XML into point lists and
 * comparing two lists.
 */
#include "PageFixtures.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFPagePathXML.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

// The page is declared last and so destroyed first, while its document still exists.
struct Loaded {
    std::unique_ptr<VTQPDFDocument> doc;
    std::unique_ptr<VTQPDFPage> page;
};

Loaded load(const FixtureFolder& folder, const std::string& name, const std::string& content)
{
    Loaded l;
    l.doc = std::make_unique<VTQPDFDocument>();
    auto path = makeContentPdf(folder, name, "%%MediaBox 0 0 400 400", content);
    EXPECT_EQ(l.doc->LoadDocument(path.c_str(), nullptr), 0);
    l.page = std::make_unique<VTQPDFPage>(l.doc.get(), 0);
    l.page->ParseContent();
    return l;
}

const _VTQ_RECT kArea {50, 50, 300, 300};

TEST(PagePathXml, WritesThePathsInsideTheRectangle)
{
    FixtureFolder folder;
    // The second line ends at y 320, above the area's top of 300, so it is left out although it
    // starts inside.
    Loaded l = load(folder, "line.pdf", "0 G 1 w 100 100 m 200 100 l S 100 250 m 100 320 l S");
    EXPECT_EQ(l.page->GetPathXML(kArea),
              "<Paths>\n"
              "    <Path>\n"
              "        <Point x=\"100\" y=\"100\"/>\n"
              "        <Point x=\"200\" y=\"100\"/>\n"
              "    </Path>\n"
              "</Paths>\n");
    EXPECT_EQ(l.page->GetPathXML({0, 0, 1, 1}), "<Paths/>\n");
}

TEST(PagePathXml, FindsTheSameShapesAnywhere)
{
    FixtureFolder folder;
    // The matrix shifts the square to 160, 160; the XML must hold page coordinates, not the raw
    // operands.
    Loaded original = load(folder, "a.pdf", "0 G 100 100 m 200 100 l S q 1 0 0 1 10 10 cm 150 150 20 20 re f Q");
    std::string xml = original.page->GetPathXML(kArea);
    // The line is moved by 50, 20 and the square by -100, -100: each path is matched by its own
    // shape, not by its distance from the others.
    Loaded moved = load(folder, "b.pdf", "0 G 150 120 m 250 120 l S 60 60 20 20 re f");
    // The line is longer by 0.2, which leaves each end 0.1 off once centred.
    Loaded longer = load(folder, "c.pdf", "0 G 100 100 m 200.2 100 l S 160 160 20 20 re f");
    Loaded partial = load(folder, "d.pdf", "0 G 100 100 m 200 100 l S");
    EXPECT_TRUE(moved.page->ReadPathXML(kArea, xml.data(), xml.size()));
    EXPECT_FALSE(longer.page->ReadPathXML(kArea, xml.data(), xml.size()));
    EXPECT_FALSE(partial.page->ReadPathXML(kArea, xml.data(), xml.size()));  // the square is missing

    // Inside a form the paths are found with the form's matrix.
    auto formPdf = makeRawPdf(folder, "form.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R /Resources << /XObject << /F 5 0 R >> >> >>",
        streamObject("", "q 1 0 0 1 30 40 cm /F Do Q"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 400 400] /Matrix [1 0 0 1 5 5]",
                     "0 G 100 100 m 200 100 l S 140 140 20 20 re f"),
    });
    VTQPDFDocument formDoc;
    ASSERT_EQ(formDoc.LoadDocument(formPdf.c_str(), nullptr), 0);
    VTQPDFPage formPage(&formDoc, 0);
    formPage.ParseContent();
    // The form's matrix and the cm add up to a shift of 35, 45, so the line starts at 135, 145,
    // still inside the area.
    EXPECT_TRUE(formPage.ReadPathXML(kArea, xml.data(), xml.size()));
    EXPECT_FALSE(moved.page->ReadPathXML({0, 0, 10, 10}, xml.data(), xml.size()));

    std::string empty = "<Paths></Paths>";
    // A pattern without paths counts as not found rather than as trivially present.
    EXPECT_FALSE(moved.page->ReadPathXML(kArea, empty.data(), empty.size()));
    std::string broken = "<Paths><Path>";
    EXPECT_FALSE(moved.page->ReadPathXML(kArea, broken.data(), broken.size()));
    // Bytes after a NUL are not read: the text ends there, unclosed.
    std::string truncated = xml.substr(0, xml.rfind("</Paths>"));
    // The explicit length 1 is needed, since "\0" alone would make an empty string.
    std::string cut = truncated + std::string("\0", 1) + "junk";
    EXPECT_FALSE(moved.page->ReadPathXML(kArea, cut.data(), cut.size()));
}

TEST(PagePathXml, SimilarityCentresThePoints)
{
    VTQPathPoints a = {{0, 0}, {10, 0}};
    VTQPathPoints b = {{50, 20}, {60, 20}};
    // The centres 5, 0 and 55, 20 are subtracted first, leaving -5 and 5 in both lists.
    EXPECT_TRUE(ArePathsSimilar(a, b, 0.05f));
    EXPECT_TRUE(ArePathsSimilar({}, {}, 0.05f));
    // Lists of different length never match, even with a tolerance of 1000.
    EXPECT_FALSE(ArePathsSimilar(a, {{0, 0}}, 1000));
    EXPECT_FALSE(ArePathsSimilar(a, {{0, 0}, {10.2f, 0}}, 0.05f));  // each end 0.1 off after centring
    // Half of the extra 0.08 falls on each end, and 0.04 is within 0.05.
    EXPECT_TRUE(ArePathsSimilar(a, {{0, 0}, {10.08f, 0}}, 0.05f));

    VTQPathSet set = {{{1, 2}}};
    EXPECT_FALSE(ParsePathsXml("<Other/>", set));
    EXPECT_EQ(set.size(), 1u);  // unchanged
    // A successful read replaces the old set. Missing or unreadable coordinates become 0, an empty
    // Path is kept and an unknown element is passed over.
    ASSERT_TRUE(ParsePathsXml("<Paths><Path><Point x=\"3\"/><Point y=\"bad\"/></Path><Path/><Other/></Paths>", set));
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].size(), 2u);
    EXPECT_FLOAT_EQ(set[0][0].x, 3);
    EXPECT_FLOAT_EQ(set[0][1].y, 0);
    EXPECT_TRUE(set[1].empty());
}

}  // namespace
