// A parsed page replays the drawing recorded while it was parsed. These tests change the page
// behind the recording's back and check that what is drawn is always the page as it is now.
#include "PageFixtures.h"
#include "../render/RenderTestSupport.h"

#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace orlo::test;

namespace {

// The page drawn at 72 dpi on white; red, green and blue of one pixel, y up as in the page.
struct Drawn {
    FPDF_BITMAP bitmap = nullptr;
    int height = 0;
    Drawn(VTQPDFPage& page, int flags = 0)
    {
        _VTQ_SIZE size = page.GetSize();
        int w = (int)std::lround(size.width);
        height = (int)std::lround(size.height);
        bitmap = VTQPDFBitmap_Create(w, height, VTQPDFBitmap_Argb);
        VTQPDFBitmap_FillRect(bitmap, 0, 0, w, height, 0xFFFFFFFF);
        page.RenderBitmap(bitmap, 0, 0, w, height, 0, flags, 0, -1);
    }
    ~Drawn() { VTQPDFBitmap_Destroy(bitmap); }
    uint32_t rgb(int x, int y) const
    {
        const uint8_t* p = bitmap->buffer + (int64_t)(height - 1 - y) * bitmap->stride + x * 4;
        return (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
    }
};

pdf_obj* newStream(fz_context* ctx, pdf_document* doc, const std::string& bytes)
{
    pdf_obj* volatile ref = nullptr;
    fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)bytes.data(), bytes.size());
    fz_try(ctx) {
        ref = pdf_add_stream(ctx, doc, buf, nullptr, 0);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buf);
    }
    fz_catch(ctx) {
        ref = nullptr;
    }
    return ref;
}

void replaceStream(fz_context* ctx, pdf_document* doc, pdf_obj* stream, const std::string& bytes)
{
    fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)bytes.data(), bytes.size());
    fz_try(ctx) {
        pdf_update_stream(ctx, doc, stream, buf, 0);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buf);
    }
    fz_catch(ctx) {
        ADD_FAILURE() << "stream not updated";
    }
}

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000;
const std::string kRedSquare = "1 0 0 rg 60 60 30 30 re f";

TEST(RecordedDrawing, FollowsContentChangedAfterParsing)
{
    struct Case {
        const char* name;
        std::function<void(fz_context*, pdf_document*, VTQPDFPage&)> edit;
    };
    const Case cases[] = {
        {"content stream rewritten in place",
         [](fz_context* ctx, pdf_document* doc, VTQPDFPage& page) {
             replaceStream(ctx, doc, pdf_dict_get(ctx, page.GetPageDict(), PDF_NAME(Contents)), kRedSquare);
         }},
        {"a new content stream",
         [](fz_context* ctx, pdf_document* doc, VTQPDFPage& page) {
             pdf_obj* stream = newStream(ctx, doc, kRedSquare);
             pdf_dict_put_drop(ctx, page.GetPageDict(), PDF_NAME(Contents), stream);
         }},
        {"a content array in place of the stream",
         [](fz_context* ctx, pdf_document* doc, VTQPDFPage& page) {
             pdf_obj* array = pdf_new_array(ctx, doc, 2);
             pdf_array_push_drop(ctx, array, newStream(ctx, doc, "1 g 0 0 100 100 re f"));
             pdf_array_push_drop(ctx, array, newStream(ctx, doc, kRedSquare));
             pdf_dict_put_drop(ctx, page.GetPageDict(), PDF_NAME(Contents), array);
         }},
        {"the objects rewritten by another handle on the page",
         [](fz_context*, pdf_document* doc, VTQPDFPage& page) {
             VTQPDFPage other(page.GetDocument(), 0);
             other.ParseContent();
             ASSERT_EQ(other.CountObjects(), 1);
             auto* square = static_cast<VTQPathObject*>(other.GetObject(0));
             square->path.segments = {{VTQPathRect, {{60, 60}, {30, 30}}}};
             VTQColor red;
             red.colorSpace = fz_keep_colorspace(vtq::ctx(), fz_device_rgb(vtq::ctx()));
             red.colorSpaceName = "DeviceRGB";
             red.n = 3;
             red.value[0] = 1;
             square->graphState.fill = red;
             square->dirty = true;
             VTQPDFPageContentGenerator generator(&other);
             ASSERT_TRUE(generator.GenerateContent());
             (void)doc;
         }},
    };
    FixtureFolder folder;
    auto pdf = makeContentPdf(folder, "square.pdf", "%%MediaBox 0 0 100 100", "0 g 10 10 30 30 re f");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = openDocument(pdf);
        VTQPDFPage page(doc.get(), 0);
        page.ParseContent();
        {
            Drawn before(page);
            EXPECT_EQ(before.rgb(25, 25), kBlack);
            EXPECT_EQ(before.rgb(75, 75), kWhite);
        }
        fz_context* ctx = vtq::ctx();
        c.edit(ctx, doc->GetDocument(), page);
        Drawn after(page);
        EXPECT_EQ(after.rgb(25, 25), kWhite);
        EXPECT_EQ(after.rgb(75, 75), kRed);
    }
}

// Optional content hidden for viewing stays out of the recorded drawing wherever it is named:
// marked content, a form XObject's /OC and an image XObject's /OC.
TEST(RecordedDrawing, HiddenGroupsStayHiddenInEveryForm)
{
    FixtureFolder folder;
    auto pdf = makeRawPdf(folder, "oc.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R] /D << /OFF [5 0 R] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /Properties << /L1 5 0 R >> "
        "/XObject << /Fm 6 0 R /Im 7 0 R >> >> >>",
        streamObject("", "0 g 0 0 10 10 re f /OC /L1 BDC 20 20 10 10 re f EMC /Fm Do "
                         "q 10 0 0 10 60 60 cm /Im Do Q 80 80 10 10 re f"),
        "<< /Type /OCG /Name (Hidden) >>",
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /OC 5 0 R", "0 g 40 40 10 10 re f"),
        streamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                     "/BitsPerComponent 8 /OC 5 0 R", std::string(1, '\0')),
    });
    auto doc = openDocument(pdf);
    VTQPDFPage page(doc.get(), 0);
    page.ParseContent();
    EXPECT_EQ(page.CountObjects(), 5);  // the model keeps the hidden ones
    for (int pass = 0; pass < 2; ++pass) {  // the recording, then its replay
        SCOPED_TRACE(pass);
        Drawn drawn(page);
        EXPECT_EQ(drawn.rgb(5, 5), kBlack);
        EXPECT_EQ(drawn.rgb(25, 25), kWhite);  // marked content
        EXPECT_EQ(drawn.rgb(45, 45), kWhite);  // form
        EXPECT_EQ(drawn.rgb(65, 65), kWhite);  // image
        EXPECT_EQ(drawn.rgb(85, 85), kBlack);
    }
}

// More pages drawn than the document keeps recordings for: the oldest give theirs up and are
// recorded again when drawn next, each still showing its own content.
TEST(RecordedDrawing, ManyPagesEachDrawTheirOwnContent)
{
    constexpr int kPages = 40;
    std::vector<std::string> descriptions;
    for (int i = 0; i < kPages; ++i)
        descriptions.push_back("%%MediaBox 0 0 100 100\n0 g " + std::to_string(2 * i) + " 0 2 100 re f");
    FixtureFolder folder;
    auto pdf = folder.makePdfFromPages("pages.pdf", descriptions);
    auto doc = openDocument(pdf);
    std::vector<std::unique_ptr<VTQPDFPage>> pages;
    for (int i = 0; i < kPages; ++i) {
        pages.push_back(std::make_unique<VTQPDFPage>(doc.get(), i));
        pages.back()->ParseContent();
    }
    auto check = [&](int i) {
        SCOPED_TRACE(i);
        Drawn drawn(*pages[i]);
        for (int x = 0; x < 2 * kPages; x += 2)
            EXPECT_EQ(drawn.rgb(x, 50), x == 2 * i ? kBlack : kWhite) << x;
    };
    for (int i = 0; i < kPages; ++i)
        check(i);
    for (int i = kPages - 1; i >= 0; i -= 3)
        check(i);
    // Pages released in any order leave the others drawable.
    for (int i = 0; i < kPages; i += 2)
        pages[i].reset();
    for (int i = 1; i < kPages; i += 4)
        check(i);
}

}  // namespace

// A page still open when the engine stops gives its recorded drawing up then: afterwards no
// context is left to free it with, and the sanitizer run's leak checker would report it.
TEST(RecordedDrawing, TheEngineStopTakesTheDrawingsOfPagesStillOpen)
{
    FixtureFolder folder;
    auto doc = openDocument(folder.makePdfFromPages("kept.pdf", {"%%MediaBox 0 0 100 100\n0 g 10 10 50 50 re f"}));
    auto page = std::make_unique<VTQPDFPage>(doc.get(), 0);
    page->ParseContent();
    EXPECT_EQ(Drawn(*page).rgb(20, 20), kBlack);
    doc.reset();
    VTQLibrary::VTQTerminate();
    page.reset();
    VTQLibrary::VTQInitialize();
    ASSERT_TRUE(VTQLibrary::IsInitialized());
}
