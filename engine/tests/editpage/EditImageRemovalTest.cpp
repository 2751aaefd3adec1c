// A picture deleted in content editing leaves nothing behind that only it used: its drawing
// goes from the content (also from a stream it shares with text), its name from the page's
// resources however they are held, and its stream from the saved file, while a page that
// shares the resources keeps drawing it.
#include "EditPageFixtures.h"

#include "edit/VTQPDFEditImageArea.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace orlo::test;

namespace {

// A 2 x 2 grey picture of raw bytes, "ABCD", easy to find in an uncompressed file.
const std::string kImage = "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                           "/BitsPerComponent 8 /Length 4 >>\nstream\nABCD\nendstream";
const std::string kDraw = "q 50 0 0 50 20 20 cm /Im1 Do Q\n";

std::string stream(const std::string& data)
{
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

std::string qdf(const std::filesystem::path& file)
{
    const auto out = file.parent_path() / (file.stem().string() + "-qdf.pdf");
    runTool({"qpdf", "--qdf", "--object-streams=disable", file.string(), out.string()});
    std::ifstream in(out, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Layout {
    const char* name;
    std::vector<std::string> objects;  // 1 catalogue, 2 pages, 3 the edited page, 4 its content
    bool sharedWithSecondPage;
};

// Each page draws the picture once; the second page (when there is one) is object 6 with content 7.
std::vector<Layout> layouts()
{
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    const std::string one = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    return {
        {"an indirect XObject dictionary",
         {catalog, one, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject 6 0 R >> /Contents 4 0 R >>",
          stream(kDraw), kImage, "<< /Im1 5 0 R >>"},
         false},
        {"indirect resources",
         {catalog, one, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 6 0 R /Contents 4 0 R >>",
          stream(kDraw), kImage, "<< /XObject << /Im1 5 0 R >> >>"},
         false},
        {"resources inherited by two pages",
         {catalog, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 /Resources << /XObject << /Im1 5 0 R >> >> >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>", stream(kDraw), kImage,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 7 0 R >>", stream(kDraw)},
         true},
        {"the picture in one stream with text",
         {catalog, one,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /Im1 5 0 R >> "
          "/Font << /F1 6 0 R >> >> /Contents 4 0 R >>",
          stream("BT /F1 12 Tf 20 150 Td (Hello) Tj ET\n" + kDraw + "BT /F1 12 Tf 20 120 Td (World) Tj ET\n"), kImage,
          "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
         false},
        {"an XObject dictionary shared by two pages",
         {catalog, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject 8 0 R >> /Contents 4 0 R >>",
          stream(kDraw), kImage,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject 8 0 R >> /Contents 7 0 R >>",
          stream(kDraw), "<< /Im1 5 0 R >>"},
         true},
    };
}

}  // namespace

TEST(EditImageRemovalTest, TheDeletedPicturesNameAndStreamGoUnlessAnotherPageDrawsIt)
{
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        FixtureFolder folder;
        folder.writeFile("source.pdf", pdfFromObjects(layout.objects));
        auto page = openForEditing(folder.file("source.pdf"), 0,
                                   VTQPDFEditPage::kEditText | VTQPDFEditPage::kEditImage | VTQPDFEditPage::kEditPath);
        VTQPDFEditArea* picture = nullptr;
        for (VTQPDFEditArea* area : page->areas())
            if (area->IsImageArea())
                picture = area;
        ASSERT_TRUE(picture);
        page->edit->RemoveEditArea(picture, true);
        const auto out = folder.file("out.pdf");
        ASSERT_TRUE(page->save(out));
        ASSERT_TRUE(qpdfCheck(out));

        const ToolResult content = runTool({"mutool", "show", "-b", out.string(), "pages/1/Contents"});
        EXPECT_EQ(content.output.find(" Do"), std::string::npos) << content.output;
        const ToolResult first = runTool({"mutool", "show", out.string(), "pages/1/Resources"});
        EXPECT_EQ(first.output.find("/Im1"), std::string::npos) << first.output;
        EXPECT_EQ(first.output.find("/XObject"), std::string::npos) << "no empty category: " << first.output;
        const std::string bytes = qdf(out);
        EXPECT_EQ(bytes.find("ABCD") != std::string::npos, layout.sharedWithSecondPage);
        if (layout.sharedWithSecondPage) {
            const ToolResult second = runTool({"pdfimages", "-f", "2", "-l", "2", "-list", out.string()});
            EXPECT_NE(second.output.find("gray"), std::string::npos) << second.output;
        }
    }
}
