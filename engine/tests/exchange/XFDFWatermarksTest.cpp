/*
 * Checks how watermarks are written out as XFDF settings elements, and how a page list is reduced
 * to a first and last page. Two watermarks with overlapping pages are created and the document is
 * reopened, so that the export works from the document rather than from the objects that made
 * them. The same marks are then exported as a buffer, as a file and within the export of
 * everything.
 */
#include "../marks/MarkFixture.h"

#include "core/exchange/VTQXFDFExchange.h"
#include "core/exchange/VTQXFDFFields.h"
#include "core/marks/VTQPDFWatermark.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>

using namespace orlo::test;

TEST(XFDFWatermarks, PageRangeBounds)
{
    // The start is the smallest page named and the end the largest. In "2-5,1,8-" the starts are
    // 2, 1 and 8, giving 1. The open range adds no end, so 5 remains; alone, "8-" ends at -1.
    // Empty text gives 0 and 0, while a null pointer gives -1 for both.
    struct {
        const char* pages;
        int start, end;
    } cases[] = {{"2-5,1,8-", 1, 5}, {"", 0, 0}, {nullptr, -1, -1}, {"3", 3, 3}, {"0-2,,7", 0, 7}, {"8-", 8, -1}};
    for (const auto& c : cases) {
        // No case expects 9, so an output left unwritten is noticed.
        int start = 9, end = 9;
        xfdfPageRangeBounds(c.pages, &start, &end);
        EXPECT_EQ(start, c.start) << (c.pages ? c.pages : "(none)");
        EXPECT_EQ(end, c.end) << (c.pages ? c.pages : "(none)");
    }
}

TEST(XFDFWatermarks, OneSettingsElementPerWatermark)
{
    const std::string page = "%%MediaBox 0 0 300 400\n";
    // Three pages, so that "0-2" covers them all, counting from zero.
    MarkFixture f({page, page, page});
    {
        // The inner scope ends the watermark object before the document it was built on is
        // reopened.
        VTQPDFWatermark w(f.doc.get(), vtq_watermark_type_text);
        w.SetText("DRAFT");
        w.SetFontName("Helvetica");
        w.SetFontSize(30);
        w.SetPages("0-2");
        w.SetScale(1.5f);
        w.SetOpacity(0.25f);
        w.SetTextRGBColor(1, 0, 0.5f);
        w.SetIsFront(1);
        w.SetVertalign(vtq_watermark_vertalign_top);
        w.SetHorizalign(vtq_watermark_horizalign_right);
        w.SetExtensionInfo("ext");
        ASSERT_EQ(w.Create(), 1);
    }
    {
        // This one shares page 1 with the first and has no extension text, which tells the two
        // apart below.
        VTQPDFWatermark w(f.doc.get(), vtq_watermark_type_text);
        w.SetText("COPY");
        w.SetFontName("Helvetica");
        w.SetPages("1");
        ASSERT_EQ(w.Create(), 1);
    }
    f.reopen("marked.pdf");
    int length = 0;
    char* text = VTQExportWatermarks(f.doc.get(), &length);
    ASSERT_NE(text, nullptr);
    tinyxml2::XMLDocument xml;
    ASSERT_EQ(xml.Parse(text, size_t(length)), tinyxml2::XML_SUCCESS);
    delete[] text;
    const tinyxml2::XMLElement* group = xml.FirstChildElement("xfdf")->FirstChildElement("watermarks");
    ASSERT_NE(group, nullptr);
    std::vector<const tinyxml2::XMLElement*> marks;
    for (const tinyxml2::XMLElement* e = group->FirstChildElement("WatermarkSettings"); e;
         e = e->NextSiblingElement("WatermarkSettings"))
        marks.push_back(e);
    // One settings element per watermark, however many pages show it.
    ASSERT_EQ(marks.size(), 2u);
    int copies = 0;
    for (const tinyxml2::XMLElement* m : marks) {
        // The watermark's text is a bare text node after the Font element, so NextSibling is
        // needed; NextSiblingElement would skip it.
        bool copy = std::string(m->FirstChildElement("Font")->NextSibling()->Value()) == "COPY";
        copies += copy;
        // The Extension element must be absent for COPY and present for DRAFT, whichever comes
        // first.
        EXPECT_EQ(m->FirstChildElement("Extension") == nullptr, copy);
    }
    EXPECT_EQ(copies, 1);
    // From here the order matters: the checks expect DRAFT, the first created, to be the first
    // exported.
    const tinyxml2::XMLElement* first = marks[0];
    EXPECT_STREQ(first->Attribute("version"), "8.0");
    EXPECT_STREQ(first->FirstChildElement("Font")->Attribute("name"), "Hei");
    EXPECT_STREQ(first->FirstChildElement("Font")->NextSibling()->Value(), "DRAFT");
    EXPECT_STREQ(first->FirstChildElement("Scale")->Attribute("value"), "1.500000");
    EXPECT_STREQ(first->FirstChildElement("Opacity")->Attribute("value"), "0.250000");
    EXPECT_STREQ(first->FirstChildElement("Location")->Attribute("ontop"), "1");
    EXPECT_STREQ(first->FirstChildElement("Color")->Attribute("b"), "0.500000");
    // Alignments are written as numbers: top is 0 and right is 2.
    EXPECT_STREQ(first->FirstChildElement("Alignment")->Attribute("vertalign"), "0");
    EXPECT_STREQ(first->FirstChildElement("Alignment")->Attribute("horizalign"), "2");
    EXPECT_STREQ(first->FirstChildElement("Alignment")->Attribute("unit"), "3.0");
    const tinyxml2::XMLElement* range = first->FirstChildElement("PageRange");
    EXPECT_STREQ(range->Attribute("start"), "0");
    EXPECT_STREQ(range->Attribute("end"), "2");
    // The page list is also kept as written, because start and end alone cannot express gaps.
    EXPECT_STREQ(range->NextSibling()->Value(), "0-2");
    EXPECT_STREQ(first->FirstChildElement("Extension")->Attribute("value"), "ext");

    // The file form, and the group inside the export of everything.
    const auto path = f.folder.file("marks.xfdf");
    EXPECT_TRUE(VTQExportWatermarks(f.doc.get(), path.c_str()));
    // The folder "none" is not there, so the file cannot be created and the call must return
    // false.
    EXPECT_FALSE(VTQExportWatermarks(f.doc.get(), (f.folder.path() / "none" / "x.xfdf").c_str()));
    text = VTQExportAllToXFDF(f.doc.get(), &length);
    // Copied by the reported length, so a wrong length would cut the text short or run past it.
    std::string all(text, size_t(length));
    delete[] text;
    EXPECT_NE(all.find("<WatermarkSettings version=\"8.0\">"), std::string::npos);
}
