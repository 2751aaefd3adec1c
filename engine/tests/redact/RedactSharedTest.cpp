// Redacting over a form, an image or a tiling pattern that another page and an annotation's
// appearance draw too: the redacted page loses what lies under the area, and every other user
// keeps drawing the object as it was, whose bytes stay as they were.
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "redact/VTQRedactFunctions.h"
#include "RedactTestSupport.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <cctype>

namespace orlo::test {
namespace {

// A 4 x 1 picture: red, red, blue, blue.
std::string pictureBytes()
{
    const unsigned char px[] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
    return std::string(reinterpret_cast<const char*>(px), sizeof px);
}

// Two pages and an annotation on page 2, each drawing `draw` (at 50 50, 100 x 100 on the pages;
// at 0 0 scaled by half in the appearance) with the same resources: form 5, image 6, pattern 7.
std::string sharedFixture(const std::string& draw)
{
    const std::string resources = "<< /XObject << /Fm 5 0 R /Im 6 0 R >> /Pattern << /P 7 0 R >> >>";
    const std::string page = "q " + draw + " Q\n";
    const std::string appearance = "q 0.5 0 0 0.5 -25 -25 cm " + draw + " Q\n";
    return pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources " + resources + " /Contents 8 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources " + resources +
            " /Contents 9 0 R /Annots [10 0 R] >>",
        // The form: a red left half and a blue right half of its unit square.
        stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << >>",
               "1 0 0 rg 0 0 0.5 1 re f 0 0 1 rg 0.5 0 0.5 1 re f"),
        stream("/Type /XObject /Subtype /Image /Width 4 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
               pictureBytes()),
        // A tiling pattern of red squares on a 10 pt grid.
        stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
               "/Resources << >>",
               "1 0 0 rg 2 2 6 6 re f"),
        stream("", page),
        stream("", page),
        "<< /Type /Annot /Subtype /Square /Rect [120 120 180 180] /F 4 /AP << /N 11 0 R >> >>",
        stream("/Type /XObject /Subtype /Form /BBox [0 0 60 60] /Matrix [1 0 0 1 0 0] /Resources " + resources,
               appearance),
    });
}

// The raw bytes and the dictionary of the object a page's resources name, read by MuPDF.
std::string objectText(const std::filesystem::path& pdf, int pageIndex, const char* path)
{
    fz_context* ctx = vtq::ctx();
    std::string text;
    pdf_document* doc = nullptr;
    fz_try(ctx) {
        doc = pdf_open_document(ctx, pdf.c_str());
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc, pageIndex);
        pdf_obj* obj = page;
        std::string rest = path;
        while (!rest.empty() && obj) {
            const size_t slash = rest.find('/');
            const std::string key = rest.substr(0, slash);
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
            obj = std::isdigit((unsigned char)key[0]) ? pdf_array_get(ctx, obj, std::stoi(key))
                                                      : pdf_dict_gets(ctx, obj, key.c_str());
        }
        if (pdf_is_stream(ctx, obj)) {
            fz_buffer* raw = pdf_load_raw_stream(ctx, obj);
            unsigned char* data = nullptr;
            const size_t n = fz_buffer_storage(ctx, raw, &data);
            text.assign(reinterpret_cast<const char*>(data), n);
            fz_drop_buffer(ctx, raw);
        }
        pdf_obj* copy = pdf_copy_dict(ctx, obj);
        pdf_dict_del(ctx, copy, PDF_NAME(Length));  // the writer may set it as a number or as a reference
        size_t length = 0;
        char* s = pdf_sprint_obj(ctx, nullptr, 0, &length, copy, 1, 0);
        text.append(s, length);
        fz_free(ctx, s);
        pdf_drop_obj(ctx, copy);
    }
    fz_always(ctx) pdf_drop_document(ctx, doc);
    fz_catch(ctx) text = "unreadable";
    return text;
}

struct SharedCase {
    const char* name;
    std::string draw;
    const char* object;  // the shared object as page 2's resources reach it
    const char* viaAppearance;
    bool erase;  // erase (the area turns white) or apply a black mark
};

void PrintTo(const SharedCase& c, std::ostream* os) { *os << c.name; }

class RedactSharedTest : public ::testing::TestWithParam<SharedCase> {};

TEST_P(RedactSharedTest, OtherUsersKeepTheObject)
{
    const SharedCase& c = GetParam();
    FixtureFolder folder;
    folder.writeFile("in.pdf", sharedFixture(c.draw));
    const auto in = folder.file("in.pdf"), out = folder.file("out.pdf");
    const Rendered page1Before = renderFirstPage(folder, in, "p1-before", 1);
    const Rendered page2Before = renderFirstPage(folder, in, "p2-before", 2);
    const std::string objectBefore = objectText(in, 1, c.object);
    const std::string appearanceBefore = objectText(in, 1, c.viaAppearance);
    ASSERT_NE(objectBefore, "unreadable");

    // The left half of the drawing (page space 50..100 across, 50..150 up).
    const fz_rect area{45, 45, 100, 155};
    {
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
        VTQPDFPage page(&doc, 0);
        if (c.erase) {
            ASSERT_EQ(VTQPDFRedactErasureFromRect(&page, area), 1);
        } else {
            pdf_obj* mark = addMark(vtq::ctx(), doc.GetDocument(), page.GetPageDict(), area, {0, 0, 0});
            ASSERT_EQ(VTQPDFRedactApplicationOne(&page, mark), 1);
        }
        ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    }
    ASSERT_TRUE(qpdfCheck(out));

    // Page 1: under the area only the redaction's colour; the right half as it was.
    const Rendered page1After = renderFirstPage(folder, out, "p1-after", 1);
    const fz_rect areaDown{area.x0, 200 - area.y1, area.x1, 200 - area.y0};
    const std::array<int, 3> colour = c.erase ? std::array<int, 3>{255, 255, 255} : std::array<int, 3>{0, 0, 0};
    EXPECT_EQ(pixelsNotOf(page1After, fz_expand_rect(areaDown, -1), colour), 0);
    EXPECT_GT(pixelsNotOf(page1Before, fz_expand_rect(areaDown, -1), colour), 0);
    EXPECT_EQ(pixelsChangedOutside(page1Before, page1After, {fz_expand_rect(areaDown, 1)}, 0), 0);

    // Page 2 with the annotation: every pixel and the objects' bytes.
    const Rendered page2After = renderFirstPage(folder, out, "p2-after", 2);
    EXPECT_EQ(pixelsChangedOutside(page2Before, page2After, {}, 0), 0);
    EXPECT_EQ(objectText(out, 1, c.object), objectBefore);
    EXPECT_EQ(objectText(out, 1, c.viaAppearance), appearanceBefore);
    EXPECT_EQ(objectText(out, 1, "Annots/0/AP/N"), objectText(in, 1, "Annots/0/AP/N"));
    EXPECT_EQ(objectText(out, 1, "Contents"), objectText(in, 1, "Contents"));
}

INSTANTIATE_TEST_SUITE_P(
    Objects, RedactSharedTest,
    ::testing::Values(SharedCase{"Form", "100 0 0 100 50 50 cm /Fm Do", "Resources/XObject/Fm",
                                 "Annots/0/AP/N/Resources/XObject/Fm", true},
                      SharedCase{"MarkedForm", "100 0 0 100 50 50 cm /Fm Do", "Resources/XObject/Fm",
                                 "Annots/0/AP/N/Resources/XObject/Fm", false},
                      SharedCase{"Image", "100 0 0 100 50 50 cm /Im Do", "Resources/XObject/Im",
                                 "Annots/0/AP/N/Resources/XObject/Im", true},
                      SharedCase{"Pattern", "/Pattern cs /P scn 50 50 100 100 re f", "Resources/Pattern/P",
                                 "Annots/0/AP/N/Resources/Pattern/P", false}),
    [](const ::testing::TestParamInfo<SharedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orlo::test
