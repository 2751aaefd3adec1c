// Pictures inline and anchored to the page, shapes and text frames with their fallback.

#include <gtest/gtest.h>

#include "DocxChecks.h"
#include "conversion/writers/docx/nimdocx/nimdocx.h"

namespace {

using namespace orlo::test::docx;

// Builds pictures, text frames and shapes in a Word model held in memory and checks the resulting
// XML by XPath, without saving a package. Each test gets a fresh document with one empty
// paragraph, appends drawings, and reads attributes, child order and offsets off the element
// behind the returned run, frame or shape. The shared box below holds left, top, right and bottom
// in EMU: at 12700 to the point it starts at 1pt, 2pt and is 50800 wide and high, or 4pt. Stacking
// values count down within a document, so the order of the append calls decides the expected
// numbers.
const nimdocx::Rect kBox{12700, 25400, 63500, 76200};

// GoogleTest makes a new fixture object for each test, so relationship ids and stacking values
// start over and can be expected as literals.
class DocxDrawing : public ::testing::Test {
protected:
    nimdocx::Document doc;
    // Must stay declared after doc: members are initialised in declaration order, and this one is
    // made from doc.
    nimdocx::Paragraph paragraph = doc.AppendParagraph();
    // Gives pugixml's null node when the run holds no drawing; child lookups on that return null
    // nodes again, so a missing drawing ends in a failed expectation instead of a crash.
    pugi::xml_node Drawing(const nimdocx::Run& run) const { return run.impl()->run.child("w:drawing"); }
};

// The five pictures land in the same paragraph, which is why the checks after the loop can find
// the square and the tight one by searching it: each wrapping occurs there once.
TEST_F(DocxDrawing, TheWrapTextChoosesInlineOrAnchorAndItsWrapping)
{
    struct Case {
        const char* wrap;
        const char* holder;
        const char* wrapElement;  // null: none
    };
    const Case cases[] = {{"embedded", "wp:inline", nullptr}, {"", "wp:anchor", "wp:wrapTopAndBottom"},
                          {"null", "wp:anchor", "wp:wrapNone"}, {"wrapTight", "wp:anchor", "wp:wrapTight"},
                          {"bothSides", "wp:anchor", "wp:wrapSquare"}};
    for (const Case& c : cases) {
        nimdocx::Run run = paragraph.AppendImage("/tmp/p.png", kBox, &doc, c.wrap, true, nullptr, nullptr);
        pugi::xml_node holder = Drawing(run).first_child();
        EXPECT_STREQ(holder.name(), c.holder) << c.wrap;
        // Goes through all four wrappings, so the other three must be absent as well as the
        // expected one present; with a null wrapElement none may appear.
        for (const char* wrap : {"wp:wrapTopAndBottom", "wp:wrapNone", "wp:wrapTight", "wp:wrapSquare"})
            EXPECT_EQ(Count(holder, wrap), c.wrapElement && std::string(wrap) == c.wrapElement ? 1u : 0u) << c.wrap;
        // 63500 - 12700 = 50800 for the width and 76200 - 25400 = 50800 for the height. The width
        // is read from the outer extent and the height from the picture's own transform.
        EXPECT_EQ(Value(holder, "wp:extent/@cx"), "50800");
        EXPECT_EQ(Value(holder, "a:graphic/a:graphicData/pic:pic/pic:spPr/a:xfrm/a:ext/@cy"), "50800");
    }
    pugi::xml_node square = paragraph.impl()->paragraph.select_node(".//wp:wrapSquare").node();
    EXPECT_EQ(Value(square, "@wrapText"), "bothSides");
    pugi::xml_node polygon = paragraph.impl()->paragraph.select_node(".//wp:wrapTight/wp:wrapPolygon").node();
    // A start point and four lines, enough to go round a rectangle and return. The x of the second
    // line is the box's right edge, 63500, not its width of 50800.
    EXPECT_EQ(ChildNames(polygon), (std::vector<std::string>{"wp:start", "wp:lineTo", "wp:lineTo", "wp:lineTo", "wp:lineTo"}));
    EXPECT_EQ(Value(polygon, "wp:lineTo[2]/@x"), "63500");
}

TEST_F(DocxDrawing, AnInlinePictureHasNoPlacementAndTakesNoStackingValue)
{
    // The inline picture is appended first on purpose: the anchored one after it must still get
    // the top stacking value, which shows that the inline one used none up.
    nimdocx::Run run = paragraph.AppendImage("/tmp/p.png", kBox, &doc, "embedded", true, nullptr, nullptr);
    pugi::xml_node inline_ = Drawing(run).child("wp:inline");
    // The namespaces are declared on the element itself, and the comparison fixes the order of the
    // attributes too.
    EXPECT_EQ(AttributeNames(inline_), (std::vector<std::string>{"xmlns:wp", "xmlns:a", "xmlns:r", "distT", "distB", "distL", "distR"}));
    EXPECT_EQ(ChildNames(inline_), (std::vector<std::string>{"wp:extent", "wp:effectExtent", "wp:docPr", "wp:cNvGraphicFramePr", "a:graphic"}));
    const int docPr = std::stoi(Value(inline_, "wp:docPr/@id"));
    EXPECT_EQ(Value(inline_, "a:graphic/a:graphicData/pic:pic/pic:nvPicPr/pic:cNvPr/@id"), "4");  // from rId4
    EXPECT_EQ(Value(inline_, "a:graphic/a:graphicData/pic:pic/pic:blipFill/a:blip/@r:embed"), "rId4");
    // The flag after the wrap text is false here and gives behindDoc 1; the anchored pictures
    // appended with true get 0.
    nimdocx::Run anchored = paragraph.AppendImage("/tmp/p.png", kBox, &doc, "null", false, nullptr, nullptr);
    pugi::xml_node anchor = Drawing(anchored).child("wp:anchor");
    EXPECT_EQ(Value(anchor, "@relativeHeight"), "251659264");  // the first anchored drawing of the document
    EXPECT_EQ(Value(anchor, "@behindDoc"), "1");
    // Unlike the stacking value, the docPr id does advance for the inline picture, so the two
    // drawings get neighbouring ids.
    EXPECT_EQ(std::stoi(Value(anchor, "wp:docPr/@id")), docPr + 1);
    EXPECT_EQ(ChildNames(anchor), (std::vector<std::string>{"wp:simplePos", "wp:positionH", "wp:positionV", "wp:extent",
                                                            "wp:effectExtent", "wp:wrapNone", "wp:docPr",
                                                            "wp:cNvGraphicFramePr", "a:graphic"}));
}

TEST_F(DocxDrawing, AnchoredDrawingsStackDownwardsAndArePlacedOnThePage)
{
    // The offsets and sizes come out as magnitudes: x -12700 is placed at 12700, and -12700 to
    // -50000 gives a width of 37300.
    nimdocx::Rect odd{-12700, 25400, -50000, 30000};  // corners given the other way round
    nimdocx::Run first = paragraph.AppendImage("/tmp/a.png", odd, &doc, "", true, nullptr, nullptr);
    // The text frame draws from the same stacking counter as the pictures: first picture
    // 251659264, this frame one less, second picture 251659262. Without it the last value would be
    // 251659263.
    doc.AppendParagraph().AppendTextFrame(kBox, false, "", "", false);
    nimdocx::Run second = paragraph.AppendImage("/tmp/b.png", kBox, &doc, "", true, nullptr, nullptr);
    pugi::xml_node a = Drawing(first).child("wp:anchor");
    EXPECT_EQ(Value(a, "@relativeHeight"), "251659264");
    EXPECT_EQ(Value(a, "@behindDoc"), "0");
    EXPECT_EQ(Value(a, "wp:positionH/@relativeFrom"), "page");
    EXPECT_EQ(Value(a, "wp:positionH/wp:posOffset"), "12700");
    EXPECT_EQ(Value(a, "wp:positionV/wp:posOffset"), "25400");
    EXPECT_EQ(Value(a, "wp:extent/@cx"), "37300");
    EXPECT_EQ(Value(Drawing(second).child("wp:anchor"), "@relativeHeight"), "251659262");
    nimdocx::Document another;  // a new document starts the stacking again
    nimdocx::Run again = another.AppendParagraph().AppendImage("/tmp/c.png", kBox, &another, "", true, nullptr, nullptr);
    EXPECT_EQ(Value(Drawing(again).child("wp:anchor"), "@relativeHeight"), "251659264");
}

// The owners are tried in the order document, footer, header, and the picture is stored with one
// of them only.
TEST_F(DocxDrawing, PicturesGoToTheFirstOwnerGiven)
{
    nimdocx::Footer* footer = doc.GetFooter();
    nimdocx::Header* header = doc.GetHeader();
    paragraph.AppendImage("/tmp/d.png", kBox, &doc, "embedded", true, footer, header);
    EXPECT_EQ(doc.impl()->images.size(), 1u);
    EXPECT_TRUE(footer->GetImages().empty());
    // With no document given the footer wins over the header. It numbers its relationships itself,
    // so its first picture is rId1 where the document's first is rId4.
    nimdocx::Run inFooter = footer->AppendParagraph().AppendImage("/tmp/f.png", kBox, nullptr, "embedded", true, footer, header);
    EXPECT_EQ(footer->GetImages().size(), 1u);
    EXPECT_TRUE(header->GetImages().empty());
    EXPECT_EQ(Value(Drawing(inFooter), "wp:inline/a:graphic/a:graphicData/pic:pic/pic:blipFill/a:blip/@r:embed"), "rId1");
    // Without an owner, or without a path as below, a usable run still comes back; it just holds
    // no drawing.
    nimdocx::Run nowhere = paragraph.AppendImage("/tmp/e.png", kBox, nullptr, "embedded", true, nullptr, nullptr);
    EXPECT_EQ(Count(nowhere.impl()->run, "w:drawing"), 0u);
    nimdocx::Run noPath = paragraph.AppendImage("", kBox, &doc, "embedded", true, nullptr, nullptr);
    EXPECT_EQ(Count(noPath.impl()->run, "w:drawing"), 0u);
}

TEST_F(DocxDrawing, APictureInItsBoxRecordsThePositionInItsTransform)
{
    nimdocx::Run run = paragraph.AppendImage_In_Box("/tmp/b.png", kBox, &doc, nullptr, nullptr);
    pugi::xml_node inline_ = Drawing(run).child("wp:inline");
    // This variant declares no namespaces on the inline element, in contrast to AppendImage;
    // xmlns:a appears further in, on the frame locks.
    EXPECT_EQ(AttributeNames(inline_), (std::vector<std::string>{"distT", "distB", "distL", "distR"}));
    EXPECT_EQ(Value(inline_, "wp:docPr/@id"), "4");
    EXPECT_EQ(Value(inline_, "wp:docPr/@descr"), "1");
    EXPECT_EQ(AttributeNames(inline_.child("wp:cNvGraphicFramePr").child("a:graphicFrameLocks")),
              (std::vector<std::string>{"xmlns:a", "noChangeAspect"}));
    pugi::xml_node xfrm = inline_.select_node("a:graphic/a:graphicData/pic:pic/pic:spPr/a:xfrm").node();
    // An inline picture has no position of its own, so the box's left and top survive only in this
    // offset.
    EXPECT_EQ(Value(xfrm, "a:off/@x"), "12700");
    EXPECT_EQ(Value(xfrm, "a:off/@y"), "25400");
    EXPECT_EQ(Value(xfrm, "a:ext/@cx"), "50800");
}

// Checks both halves of the frame: the DrawingML in mc:Choice and the VML in mc:Fallback have to
// describe the same box and colours, and the setters at the end must reach the right half.
TEST_F(DocxDrawing, TextFramesHaveAWordprocessingShapeAndAVmlFallback)
{
    nimdocx::TextFrame frame = paragraph.AppendTextFrame(kBox, false, "", "", false);
    pugi::xml_node alternate = paragraph.impl()->paragraph.select_node(".//mc:AlternateContent").node();
    EXPECT_EQ(ChildNames(alternate), (std::vector<std::string>{"mc:Choice", "mc:Fallback"}));
    pugi::xml_node anchor = alternate.select_node("mc:Choice/w:drawing/wp:anchor").node();
    EXPECT_EQ(Value(anchor, "@behindDoc"), "0");
    EXPECT_EQ(Value(anchor, "wp:positionH/wp:posOffset"), "12700");
    EXPECT_EQ(Value(anchor, "wp:positionV/wp:posOffset"), "25400");
    EXPECT_EQ(Value(anchor, "wp:docPr/@name"), "rect");
    pugi::xml_node spPr = anchor.select_node("a:graphic/a:graphicData/wps:wsp/wps:spPr").node();
    EXPECT_EQ(ChildNames(spPr), (std::vector<std::string>{"a:xfrm", "a:prstGeom", "a:noFill", "a:ln"}));
    EXPECT_EQ(Count(spPr, "a:ln/a:noFill"), 1u);
    EXPECT_EQ(Value(anchor, "a:graphic/a:graphicData/wps:wsp/wps:bodyPr/@anchor"), "t");
    EXPECT_EQ(Value(anchor, "a:graphic/a:graphicData/wps:wsp/wps:style/a:fontRef/@idx"), "minor");
    pugi::xml_node shape = alternate.select_node("mc:Fallback/w:pict/v:shape").node();
    // EMU divided by 12700 gives the points: 12700 is 1pt, 25400 is 2pt and 50800 is 4pt. The
    // z-index is the stacking value of the document's first anchored drawing.
    EXPECT_EQ(Value(shape, "@style"),
              "position:absolute;margin-left:1pt;margin-top:2pt;height:4pt;width:4pt;z-index:251659264;"
              "mso-width-relative:paragraph;mso-height-relative:column;");
    // Value gives an empty string for a missing attribute too, so this holds whether fillcolor is
    // empty or left out. The empty border colour becomes white here, but no line at all in the
    // DrawingML half.
    EXPECT_EQ(Value(shape, "@fillcolor"), "");
    EXPECT_EQ(Value(shape, "v:stroke/@color"), "#FFFFFF");
    const std::string id = Value(shape, "@id");
    // The prefix has eight characters, which is why substr(8) below yields the number alone.
    EXPECT_EQ(id.rfind("_x0000_s", 0), 0u);
    EXPECT_EQ(Value(shape, "@o:spid"), id);

    // Fallback ids rise for the whole process.
    nimdocx::Document other;
    // One colour comes with a hash and one without; the VML attributes must have it and the
    // DrawingML values must not.
    other.AppendParagraph().AppendTextFrame(kBox, true, "#FF0000", "00FF00", true);
    pugi::xml_node next = other.impl()->body.select_node(".//v:shape").node();
    EXPECT_EQ(std::stoi(Value(next, "@id").substr(8)), std::stoi(id.substr(8)) + 1);
    EXPECT_EQ(Value(next, "@fillcolor"), "#FF0000");
    EXPECT_EQ(Value(next, "v:stroke/@color"), "#00FF00");
    pugi::xml_node otherAnchor = other.impl()->body.select_node(".//wp:anchor").node();
    // With both flags true the offset becomes 0 instead of 12700 and the text runs vertically,
    // while the width stays 50800.
    EXPECT_EQ(Value(otherAnchor, "wp:positionH/wp:posOffset"), "0");
    EXPECT_EQ(Value(otherAnchor, "wp:extent/@cx"), "50800");
    EXPECT_EQ(Value(otherAnchor, ".//wps:spPr/a:solidFill/a:srgbClr/@val"), "FF0000");
    EXPECT_EQ(Value(otherAnchor, ".//wps:spPr/a:ln/a:solidFill/a:srgbClr/@val"), "00FF00");
    EXPECT_EQ(Value(otherAnchor, ".//wps:bodyPr/@vert"), "eaVert");

    // spPr and shape are handles into the live tree, so they show what the setters change. The
    // rotation is written unchanged and only to the DrawingML half.
    frame.Set3DRot(5400000);
    EXPECT_EQ(Value(spPr, "a:xfrm/@rot"), "5400000");
    EXPECT_EQ(Count(shape, ".//@rot"), 0u);
    // The colour takes the place of the noFill made for an empty border, so the old element has to
    // go; the fallback's stroke follows along.
    frame.SetBorderColor("#123456");
    EXPECT_EQ(Value(spPr, "a:ln/a:solidFill/a:srgbClr/@val"), "123456");
    EXPECT_EQ(Count(spPr, "a:ln/a:noFill"), 0u);
    EXPECT_EQ(Value(spPr, "a:ln/@w"), "12700");
    EXPECT_EQ(Value(shape, "v:stroke/@color"), "#123456");
}

TEST_F(DocxDrawing, ShapesAndTheirContent)
{
    nimdocx::ShapeStyle style;
    style.lnRefIdx = 2;
    style.fontRefColor = "dk1";
    // Shapes are placed relative to the column and the paragraph, not the page, and a negative
    // offset keeps its sign.
    nimdocx::Shape line = paragraph.AppendShape("line", {-100, -200, 1000, 2000}, "FF0000", "", style);
    pugi::xml_node anchor = line.impl()->drawing.child("wp:anchor");
    EXPECT_EQ(Value(anchor, "@behindDoc"), "1");
    EXPECT_EQ(Value(anchor, "wp:positionH/@relativeFrom"), "column");
    EXPECT_EQ(Value(anchor, "wp:positionH/wp:posOffset"), "-100");
    EXPECT_EQ(Value(anchor, "wp:positionV/@relativeFrom"), "paragraph");
    // No fill element appears although a colour is passed in third place: a line has no area to
    // fill.
    EXPECT_EQ(ChildNames(anchor.select_node(".//wps:spPr").node()), (std::vector<std::string>{"a:xfrm", "a:prstGeom", "a:ln"}));
    EXPECT_EQ(Value(anchor, ".//wps:style/a:lnRef/@idx"), "2");
    EXPECT_EQ(Value(anchor, ".//wps:style/a:fontRef/a:schemeClr/@val"), "dk1");
    EXPECT_EQ(Count(paragraph.impl()->paragraph, ".//mc:Fallback"), 0u);

    nimdocx::Shape ellipse = paragraph.AppendShape("ellipse", kBox, "", "#00FF00", style);
    pugi::xml_node second = ellipse.impl()->drawing.child("wp:anchor");
    EXPECT_EQ(Value(second, "wp:docPr/@name"), "ellipse");
    EXPECT_EQ(Value(second, ".//a:prstGeom/@prst"), "ellipse");
    EXPECT_EQ(Value(second, ".//wps:spPr/a:ln/a:solidFill/a:srgbClr/@val"), "00FF00");
    // Shapes use the document's stacking counter as well, so the second one lies one below the
    // first.
    EXPECT_EQ(std::stoi(Value(second, "@relativeHeight")), std::stoi(Value(anchor, "@relativeHeight")) - 1);

    // The simple table starts without rows whatever size is passed, while AppendTable below
    // creates its 2 x 2 = 4 cells at once.
    nimdocx::Table table = ellipse.AppendSimpleTable(3, 4);
    ellipse.AppendParagraph("first");
    ellipse.AppendParagraph("second");
    ellipse.AppendMenuParagraph("_bookmark_1_0_0", "Title", nimdocx::TabLeader::Dot, 7);
    pugi::xml_node content = ellipse.impl()->textBox.child("w:txbxContent");
    EXPECT_EQ(ChildNames(content), (std::vector<std::string>{"w:tbl", "w:p", "w:p", "w:p"}));
    EXPECT_EQ(Count(table.GetTableNode(), "w:tr"), 0u);
    EXPECT_EQ(Value(table.GetTableNode(), "w:tblPr/w:tblW/@w:type"), "auto");
    EXPECT_EQ(Value(content, "w:p[1]/w:r/w:rPr/w:color/@w:val"), "#000000");
    EXPECT_EQ(Value(content, "w:p[3]/w:pPr/w:tabs/w:tab/@w:leader"), "dot");
    // The first text in a run directly under the paragraph is the page number, so the title must
    // sit elsewhere than in such a run ahead of it.
    EXPECT_EQ(Value(content, "w:p[3]/w:r/w:t"), "7");
    nimdocx::Table full = ellipse.AppendTable(2, 2);
    EXPECT_EQ(Count(full.GetTableNode(), "w:tr/w:tc"), 4u);

    // A default-constructed shape or paragraph stands for no element: appending to it returns an
    // object that tests false and touches no tree.
    nimdocx::Shape empty;
    EXPECT_FALSE(empty.AppendParagraph());
    EXPECT_FALSE(nimdocx::Paragraph().AppendShape("rect", kBox, "", "", style));
}

}  // namespace
