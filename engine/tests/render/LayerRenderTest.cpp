/*
 * Checks how optional content groups are rendered, exported, imported and removed, using small
 * handwritten PDFs in which coloured rectangles are marked with one group, several or none. The
 * tests read single pixels from the engine's bitmaps, or save the document and let Poppler,
 * pdftotext and qpdf judge it. Groups are addressed by fixed object numbers, so the order of
 * objects in a fixture and the references in its text have to change together. PDF y runs upwards
 * and bitmap rows run downwards, so on the 200 unit pages a point at y 35 is found in row 165.
 */
#include "RenderTestSupport.h"
#include "../page/PageFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/layers/LayerTree.h"
#include "core/page/VTQPDFPage.h"
#include "core/render/VTQLayerRender.h"
#include "support/NumberText.h"

#include <gtest/gtest.h>

#include <map>

using namespace orlo::test;

namespace {

// Groups: 5 L1, 6 L2, 7 L3 (used inside a form), 8 L4 (off in the file), 9 a membership
// dictionary over L1.
const char* kLayerContent =
    "/OC /L1 BDC 1 0 0 rg 10 10 50 50 re f EMC\n"
    "/OC /L2 BDC 0 0 1 rg 70 10 50 50 re f EMC\n"
    "/OC /L1 BDC /OC /L2 BDC 0 1 0 rg 130 10 50 50 re f EMC EMC\n"
    "0 g 10 140 40 40 re f\n"
    "/Fm Do\n"
    "/OC /L4 BDC 0 1 1 rg 130 140 40 40 re f EMC\n";

// Both arguments are lists of references such as "5 0 R 6 0 R". All four groups stay registered
// and ordered whatever their state; only the ON and OFF arrays vary.
std::string catalog(const std::string& on, const std::string& off)
{
    return "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R 6 0 R 7 0 R 8 0 R]"
           " /D << /Order [5 0 R 6 0 R 7 0 R 8 0 R] /ON [" + on + "] /OFF [" + off + "] >> >> >>";
}

std::filesystem::path layerFixture(const FixtureFolder& folder, const std::string& name, const std::string& on,
                                   const std::string& off, const std::string& extraContent = "")
{
    // Objects are numbered from 1 by their place in this list: catalog 1, page tree 2, page 3,
    // content 4, groups 5 to 8, membership dictionary 9, form 10, font 11. Inserting one anywhere
    // but at the end shifts the numbers that the references and the tests rely on.
    return makeRawPdf(folder, name, {
        catalog(on, off),
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
        " /Resources << /Properties << /L1 5 0 R /L2 6 0 R /L3 7 0 R /L4 8 0 R /M 9 0 R >>"
        " /XObject << /Fm 10 0 R >> /Font << /F1 11 0 R >> >> >>",
        streamObject("", std::string(kLayerContent) + extraContent),
        "<< /Type /OCG /Name (L1) >>",
        "<< /Type /OCG /Name (L2) >>",
        "<< /Type /OCG /Name (L3) >>",
        "<< /Type /OCG /Name (L4) >>",
        "<< /Type /OCMD /OCGs [5 0 R] >>",
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /Properties << /X 7 0 R >> >>",
                     "/OC /X BDC 1 0 1 rg 70 140 40 40 re f EMC"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
}

// An open, parsed copy of the layer fixture with its own folder. The members are declared in the
// order they depend on each other, so the page goes before the document and the document before
// the folder. A test that calls groups() has to call release() before this object ends, because
// the destructor does not drop those references.
struct LayerDoc {
    FixtureFolder folder;
    std::unique_ptr<VTQPDFDocument> doc;
    std::unique_ptr<VTQPDFPage> page;
    explicit LayerDoc(const std::string& extraContent = "")
    {
        // L1, L2 and L3 are on in the file and L4 is off. The extra content follows the shared
        // content in the same stream, so it is drawn on top and can use the page's /M and /F1
        // resources.
        doc = openDocument(layerFixture(folder, "layers.pdf", "5 0 R 6 0 R 7 0 R", "8 0 R", extraContent));
        page = std::make_unique<VTQPDFPage>(doc.get(), 0);
        page->ParseContent();
    }
    // The page was built on a raw pointer to the document and has to go first.
    ~LayerDoc() { page.reset(); }
    // The groups by object number; the handles are references the test keeps.
    std::vector<fpdf_ocg_t__*> groups(const std::vector<int>& nums)
    {
        std::vector<fpdf_ocg_t__*> out;
        for (int n : nums) {
            // The reference is stored in refs, which owns it, while the returned vector only
            // borrows it. A handle therefore stays valid after a temporary vector is gone, until
            // release() is called, and calling groups() again just adds more references.
            refs.push_back(pdf_new_indirect(vtq::ctx(), doc->GetDocument(), n, 0));
            out.push_back(refs.back());
        }
        return out;
    }
    std::vector<pdf_obj*> refs;
    void release()
    {
        for (pdf_obj* r : refs)
            pdf_drop_obj(vtq::ctx(), r);
        refs.clear();
    }
};

// Turns {5, 6} into ["5 0 R", "6 0 R"], the form in which qpdf's JSON writes indirect references;
// no numbers give an empty array.
std::string jsonRefs(const std::vector<int>& nums)
{
    std::string s;
    for (int n : nums)
        s += std::string(s.empty() ? "" : ", ") + "\"" + std::to_string(n) + " 0 R\"";
    return "[" + s + "]";
}

// A copy of `source` whose default configuration has exactly `on` switched on, edited by qpdf.
std::filesystem::path switchedByQpdf(const FixtureFolder& folder, const std::filesystem::path& source,
                                     const std::vector<int>& on, const std::vector<int>& off)
{
    std::string all = jsonRefs({5, 6, 7, 8});
    // The update replaces the catalog, object 1, as a whole, so its type, page tree and group list
    // are repeated here along with the new ON and OFF arrays. The maxobjectid of 11 is the number
    // of the fixture's last object and has to follow it if objects are added.
    folder.writeFile("switch.json",
        "{\"qpdf\": [{\"jsonversion\": 2, \"pushedinheritedpageresources\": false, \"calledgetallpages\": false,"
        " \"maxobjectid\": 11}, {\"obj:1 0 R\": {\"value\": {\"/Type\": \"/Catalog\", \"/Pages\": \"2 0 R\","
        " \"/OCProperties\": {\"/OCGs\": " + all + ", \"/D\": {\"/Order\": " + all + ", \"/ON\": " + jsonRefs(on) +
        ", \"/OFF\": " + jsonRefs(off) + "}}}}}]}");
    auto out = folder.file("switched.pdf");
    ToolResult r = runTool({"qpdf", source.string(), "--update-from-json=" + folder.file("switch.json").string(), out.string()});
    // qpdf exits with 3 when it only has warnings, so zero asks for a run without those as well.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return out;
}

// Names the groups of a case in failure messages, so {5, 6} reads "5 0 R 6 0 R ".
std::string refs(const std::vector<int>& nums)
{
    std::string s;
    for (int n : nums)
        s += std::to_string(n) + " 0 R ";
    return s;
}

}  // namespace

// What a layer render shows matches what a reader shows of a copy of the file whose default
// configuration has exactly those groups on.
TEST(LayerRender, MatchesPopplerOfTheFileWithThoseGroupsSwitchedOn)
{
    // No group, then L1 and L2 singly and together because the green square needs both, L3 which
    // marks content only inside the form, L4 which the file has off, and all four.
    const std::vector<std::vector<int>> cases = {{}, {5}, {6}, {5, 6}, {7}, {8}, {5, 6, 7, 8}};
    for (const auto& on : cases) {
        LayerDoc d;
        // The groups that are not listed must be switched off explicitly, so {5, 6} on gives {7,
        // 8} off. Otherwise the copy would not say the same as the list passed to the layer
        // render.
        std::vector<int> off;
        for (int n : {5, 6, 7, 8})
            if (std::find(on.begin(), on.end(), n) == on.end())
                off.push_back(n);
        auto switched = switchedByQpdf(d.folder, d.folder.file("layers.pdf"), on, off);
        // At 72 dpi one PDF unit is one pixel, so Poppler's image of the 200 unit page has the
        // same size as this bitmap and the two can be compared pixel by pixel.
        TestBitmap ours(200, 200);
        d.page->RenderLayerBitmap(ours.bitmap, 0, 0, 200, 200, 0, 0, d.groups(on), 0);
        // The engine draws from the original file with a list of groups, Poppler from the switched
        // copy with none. The small allowance is for differences in how the two draw edges.
        EXPECT_LT(mismatch(ours, popplerRender(d.folder, switched, 72)), 0.002) << "groups on: " << refs(on);
        d.release();
    }
}

TEST(LayerRender, GroupRulesAndRenderFlags)
{
    // Adds a grey square marked with the membership dictionary and some text that belongs to no
    // group.
    LayerDoc d("/OC /M BDC 0.5 g 10 80 30 30 re f EMC\nBT /F1 30 Tf 70 80 Td (Tx) Tj ET\n");
    // Takes PDF coordinates with y running upwards and flips them to a bitmap row.
    auto at = [](const TestBitmap& b, int x, int y) { return b.rgb(x, 200 - y); };

    // Two groups around the green square: shown only with both listed. The membership
    // dictionary is not one of the groups, so what it marks stays hidden.
    TestBitmap one(200, 200), both(200, 200);
    d.page->RenderLayerBitmap(one.bitmap, 0, 0, 200, 200, 0, 0, d.groups({5}), 0);
    d.page->RenderLayerBitmap(both.bitmap, 0, 0, 200, 200, 0, 0, d.groups({5, 6}), 0);
    EXPECT_EQ(at(one, 35, 35), 0xFF0000u);
    EXPECT_EQ(at(one, 155, 35), 0xFFFFFFu);
    EXPECT_EQ(at(both, 155, 35), 0x00FF00u);
    EXPECT_EQ(at(both, 25, 95), 0xFFFFFFu);
    EXPECT_EQ(at(both, 30, 160), 0x000000u);  // no group: always shown

    // A group that is off in the file shows when listed.
    TestBitmap off(200, 200);
    // The list passed in decides alone, so L4's cyan square appears although the file's default
    // configuration has the group off.
    d.page->RenderLayerBitmap(off.bitmap, 0, 0, 200, 200, 0, 0, d.groups({8}), 0);
    EXPECT_EQ(at(off, 150, 160), 0x00FFFFu);

    // No text (bit 17) leaves the text out; dark without grey changes nothing; with grey it
    // inverts: white paper to 0, black to 216.
    TestBitmap text(200, 200), noText(200, 200), dark(200, 200), darkGray(200, 200);
    d.page->RenderLayerBitmap(text.bitmap, 0, 0, 200, 200, 0, 0, {}, 0);
    d.page->RenderLayerBitmap(noText.bitmap, 0, 0, 200, 200, 0, VTQ_RENDER_NO_TEXT, {}, 0);
    // Counts the pixels that are not white in columns 70 to 109 and rows 100 to 124. The text's
    // baseline at y 80 is row 120, so the window covers the letters, and nothing else that is
    // drawn without a group reaches into it.
    auto inks = [](const TestBitmap& b) {
        int n = 0;
        for (int y = 100; y < 125; ++y)
            for (int x = 70; x < 110; ++x)
                n += b.rgb(x, y) != 0xFFFFFFu;
        return n;
    };
    EXPECT_GT(inks(text), 50);
    EXPECT_EQ(inks(noText), 0);
    d.page->RenderLayerBitmap(dark.bitmap, 0, 0, 200, 200, 0, VTQ_RENDER_DARK, {}, 0);
    EXPECT_EQ(maxDifference(text, dark), 0);
    // Starts from black, the value white paper has after the inversion. The point checked lies in
    // the black square without a group, and D8 is 216.
    TestBitmap paper(200, 200, 0x00000000);
    d.page->RenderLayerBitmap(paper.bitmap, 0, 0, 200, 200, 0, VTQ_RENDER_DARK | FPDF_GRAYSCALE, {}, 0);
    EXPECT_EQ(at(paper, 30, 160), 0xD8D8D8u);
    d.release();
}

TEST(LayerRender, MatrixOverloadNeedsAParsedPageAndAClip)
{
    LayerDoc d;
    // A second page object for the same page, on which ParseContent is never called.
    VTQPDFPage unparsed(d.doc.get(), 0);
    fz_matrix identity = fz_identity;
    FS_RECTF clip {0, 0, 200, 200};
    // A background colour that nothing in the fixture uses, so finding it unchanged proves that
    // nothing was painted there.
    TestBitmap untouched(200, 200, 0xFF123456), drawn(200, 200), unparsedLayer(200, 200);
    // The matrix overload draws nothing on a page that is not parsed. It is called before
    // RenderLayerBitmap, which does draw from this same page object, so that no earlier render can
    // have touched the page.
    unparsed.RenderBitmapWithMatrix(untouched.bitmap, &identity, &clip, 0, d.groups({5}), 0);
    EXPECT_EQ(untouched.rgb(35, 165), 0x123456u);
    unparsed.RenderLayerBitmap(unparsedLayer.bitmap, 0, 0, 200, 200, 0, 0, d.groups({5}), 0);
    EXPECT_EQ(unparsedLayer.rgb(35, 165), 0xFF0000u);
    d.page->RenderBitmapWithMatrix(drawn.bitmap, &identity, &clip, 0, d.groups({5}), 0);
    // These are bitmap coordinates: row 165 is y 35, the middle of L1's red square.
    EXPECT_EQ(drawn.rgb(35, 165), 0xFF0000u);
    TestBitmap noClip(200, 200, 0xFF123456);
    // With neither matrix nor clip the call has to leave the bitmap as it was, even for a parsed
    // page and a listed group.
    FPDF_RenderPageBitmapLayerWithMatrix(noClip.bitmap, d.page.get(), nullptr, nullptr, 0, d.groups({5}));
    EXPECT_EQ(noClip.rgb(35, 165), 0x123456u);
    d.release();
}

// The exported file is examined for the groups it contains, for the pixels it shows, and for the
// text that stays and where it stands. The calls that must return null follow at the end.
TEST(LayerExport, ExportedDocumentsHoldOnlyTheGroupsObjects)
{
    // Text of two groups in one text object: the exported one keeps its place.
    LayerDoc d("BT /F1 20 Tf 20 100 Td /OC /L2 BDC (AAA ) Tj EMC /OC /L1 BDC (BBB) Tj EMC ET\n");
    std::vector<pdf_obj*> l1 = d.groups({5});
    // The caller owns the returned document.
    std::unique_ptr<VTQPDFDocument> exported(d.doc->ExportLayer(l1));
    ASSERT_NE(exported, nullptr);
    ASSERT_EQ(exported->GetPageCount(), 1);
    auto out = d.folder.file("exported.pdf");
    ASSERT_TRUE(exported->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));

    // Each group is copied once: the exported one, listed in the optional content, and the other
    // group of the square marked with both.
    {
        auto reread = openDocument(out);
        fz_context* ctx = vtq::ctx();
        int groups = 0;
        // Object 0 heads the free list and is never a real object, so the scan starts at 1. Each
        // load returns a reference that has to be dropped.
        for (int i = 1; i < pdf_xref_len(ctx, reread->GetDocument()); ++i) {
            pdf_obj* obj = pdf_load_object(ctx, reread->GetDocument(), i);
            groups += pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(OCG));
            pdf_drop_obj(ctx, obj);
        }
        EXPECT_EQ(groups, 2);
        EXPECT_EQ(pdf_array_len(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, reread->GetDocument()), "Root/OCProperties/OCGs")), 1);
    }
    PpmImage image = popplerRender(d.folder, out, 72);
    EXPECT_EQ(image.at(35, 165), 0xFF0000u);  // L1
    EXPECT_EQ(image.at(155, 165), 0x00FF00u); // L1 and L2
    EXPECT_EQ(image.at(95, 165), 0xFFFFFFu);  // L2 only
    EXPECT_EQ(image.at(30, 40), 0xFFFFFFu);   // no group

    ToolResult text = runTool({"pdftotext", out.string(), "-"});
    EXPECT_NE(text.output.find("BBB"), std::string::npos) << text.output;
    EXPECT_EQ(text.output.find("AAA"), std::string::npos) << text.output;
    // In the bbox output a word's coordinates come before its text, as in xMin="65.5" ... >BBB<.
    // The search therefore finds the word first, goes back to the nearest xMin and skips the six
    // characters of xMin=" to reach the number. A missing word gives -1.
    auto xOf = [&](const std::filesystem::path& file) {
        ToolResult bbox = runTool({"pdftotext", "-bbox", file.string(), "-"});
        size_t word = bbox.output.find(">BBB<");
        size_t start = bbox.output.rfind("xMin=\"", word);
        return word == std::string::npos ? -1.0 : orlo::test::readDecimal(bbox.output.c_str() + start + 6);
    };
    // In the source, BBB starts near x 65.6: the origin 20, plus three letters A of 13.34 each and
    // a space of 5.56 at size 20. If taking out AAA also lost its advance, BBB would move to 20,
    // far outside the tolerance.
    EXPECT_NEAR(xOf(out), xOf(d.folder.file("layers.pdf")), 0.5);

    std::vector<pdf_obj*> none;
    EXPECT_EQ(d.doc->ExportLayer(none), nullptr);
    std::vector<pdf_obj*> formOnly = d.groups({7});  // used only inside the form: no top-level mark
    EXPECT_EQ(d.doc->ExportLayer(formOnly), nullptr);
    // The page's own export takes a single group and gives a document with just that page. The
    // handle outlives the temporary vector because the fixture keeps the reference.
    std::unique_ptr<VTQPDFDocument> pageExport(d.page->ExportLayer(d.groups({6})[0]));
    ASSERT_NE(pageExport, nullptr);
    EXPECT_EQ(pageExport->GetPageCount(), 1);
    EXPECT_EQ(d.page->ExportLayer(nullptr), nullptr);
    pageExport.reset();
    exported.reset();
    d.release();
}

// Pages without the group's content are kept as empty pages, so page numbers in the export match
// those of the source.
TEST(LayerExport, AGroupOnOnePageGivesEveryPageWithOnlyThatOneFilled)
{
    FixtureFolder folder;
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [3 0 R] /D << /Order [3 0 R] >> >> >>",
        "<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R] /Count 3 >>",
        "<< /Type /OCG /Name (Only) >>",
    };
    // The three objects above make the pages numbers 4 to 6 and their contents 7 to 9. Widths of
    // 100, 150 and 200 make the pages distinguishable; the middle one, i = 1, is 150 wide and uses
    // content 8.
    for (int i = 0; i < 3; ++i)
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(100 + 50 * i) +
                          " 100] /Contents " + std::to_string(7 + i) + " 0 R /Resources << /Properties << /G 3 0 R >> >> >>");
    objects.push_back(streamObject("", "0 0 1 rg 0 0 20 20 re f"));
    // Only the middle page draws inside the group; the blue squares before and after it belong to
    // none and must not be exported.
    objects.push_back(streamObject("", "/OC /G BDC 1 0 0 rg 0 0 20 20 re f EMC"));
    objects.push_back(streamObject("", "0 0 1 rg 0 0 20 20 re f"));
    auto doc = openDocument(makeRawPdf(folder, "three.pdf", objects));
    pdf_obj* group = pdf_new_indirect(vtq::ctx(), doc->GetDocument(), 3, 0);
    std::vector<pdf_obj*> groups = {group};
    std::unique_ptr<VTQPDFDocument> exported(doc->ExportLayer(groups));
    // The handle is needed only for the export call; everything after this works on the exported
    // document.
    pdf_drop_obj(vtq::ctx(), group);
    ASSERT_NE(exported, nullptr);
    ASSERT_EQ(exported->GetPageCount(), 3);
    auto out = folder.file("exported.pdf");
    ASSERT_TRUE(exported->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    for (int i = 0; i < 3; ++i) {
        VTQPDFPage page(exported.get(), i);
        EXPECT_FLOAT_EQ(page.GetSize().width, 100 + 50 * i);
        page.ParseContent();
        // The one object left is the red square on the middle page.
        EXPECT_EQ(page.CountObjects(), i == 1 ? 1 : 0) << "page " << i;
    }
}

namespace {

// The order array begins with a list holding just a title, so the root's child 0 is an entry
// without a group and child 1 is the group. The page has a blue square from 50 to 150 and does not
// mention the group yet.
std::filesystem::path importTarget(const FixtureFolder& folder)
{
    return makeRawPdf(folder, "target.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [3 0 R] /D << /Order [[(Title)] 3 0 R] >> >> >>",
        "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        "<< /Type /OCG /Name (Imported) >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R >>",
        streamObject("", "0 0 1 rg 50 50 100 100 re f"),
    });
}

// Returns the colour at a PDF point with y running upwards. A null list renders the page normally,
// while an empty list is a layer render with no group shown, which leaves out the content of all
// groups. The page object is made anew on each call, so it reads the document as it stands after
// an import.
uint32_t renderedAt(VTQPDFDocument& doc, int x, int y, const std::vector<pdf_obj*>* groups = nullptr)
{
    VTQPDFPage page(&doc, 0);
    page.ParseContent();
    TestBitmap b(200, 200);
    if (groups)
        page.RenderLayerBitmap(b.bitmap, 0, 0, 200, 200, 0, 0, *groups, 0);
    else
        page.RenderBitmap(b.bitmap, 0, 0, 200, 200, 0, 0, 0, -1);
    return b.rgb(x, 200 - y);
}

// Compares red, green and blue separately and allows a difference of 3 in each, so 0x7F007F counts
// as 0x800080. Blending and JPEG compression both round.
bool close(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF)) > 3)
            return false;
    return true;
}

}  // namespace

TEST(LayerImport, APageBecomesContentOfTheLayer)
{
    struct Case {
        int opacity;
        uint8_t onTop;
        // Expected colours inside the blue square and on the bare paper outside it.
        uint32_t centre, corner;
    };
    // Half of 255 rounds to 0x80. Red over blue therefore gives 0x80 in both channels, and red
    // over white keeps full red with green and blue at 0x80.
    const Case cases[] = {
        {50, 1, 0x800080, 0xFF8080},   // half red over the blue square and over the paper
        {100, 0, 0x0000FF, 0xFF0000},  // below everything: the blue square stays on top
    };
    for (const Case& c : cases) {
        FixtureFolder folder;
        auto source = openDocument(makeRawPdf(folder, "source.pdf", {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
            streamObject("", "1 0 0 rg 0 0 200 200 re f"),
        }));
        auto target = openDocument(importTarget(folder));
        LayerTree tree(*target);
        LayerConfig config;
        config.opacity = c.opacity;
        config.onTop = c.onTop;
        {
            // Both page objects live only in this block, so they are gone before the target is
            // rendered and saved.
            VTQPDFPage from(source.get(), 0);
            VTQPDFPage page(target.get(), 0);
            EXPECT_EQ(page.ImportLayerFromPage(*tree.GetRootNode()->GetChild(0), from, config), 0);  // no group
            ASSERT_EQ(page.ImportLayerFromPage(*tree.GetRootNode()->GetChild(1), from, config), 1);
        }
        EXPECT_TRUE(close(renderedAt(*target, 100, 100), c.centre)) << std::hex << renderedAt(*target, 100, 100);
        EXPECT_TRUE(close(renderedAt(*target, 10, 10), c.corner)) << std::hex << renderedAt(*target, 10, 10);
        std::vector<pdf_obj*> none;
        EXPECT_EQ(renderedAt(*target, 10, 10, &none), 0xFFFFFFu);  // the import is content of the group
        auto out = folder.file("imported.pdf");
        ASSERT_TRUE(target->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(out));
        // The source stays open until the target has been rendered and saved.
        source.reset();
    }
}

TEST(LayerImport, AnImageBecomesContentOfTheLayer)
{
    FixtureFolder folder;
    auto jpeg = folder.file("green.jpg");
    // ImageMagick makes the picture when the test runs; a JPEG is lossy, so its green may be
    // slightly off.
    ToolResult made = runTool({"convert", "-size", "20x20", "xc:#00FF00", jpeg.string()});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    auto target = openDocument(importTarget(folder));
    LayerTree tree(*target);
    LayerConfig config;
    {
        VTQPDFPage page(target.get(), 0);
        // A file that does not exist gives 0, and the same page object can still take the next
        // import.
        EXPECT_EQ(page.ImportLayerFromImage(*tree.GetRootNode()->GetChild(1), folder.file("missing.jpg").c_str(),
                                            nullptr, config), 0);
        ASSERT_EQ(page.ImportLayerFromImage(*tree.GetRootNode()->GetChild(1), jpeg.c_str(), nullptr, config), 1);
    }
    VTQPDFPage page(target.get(), 0);
    page.ParseContent();
    TestBitmap b(200, 200);
    page.RenderBitmap(b.bitmap, 0, 0, 200, 200, 0, 0, 0, -1);
    // Counts green over the whole page because the test does not fix where the image lands or how
    // it is scaled, only that a visible amount of it is there.
    int green = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            green += close(b.rgb(x, y), 0x00FF00);
    EXPECT_GT(green, 100);
    auto out = folder.file("imported.pdf");
    ASSERT_TRUE(target->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
}

TEST(LayerRemove, RemovingALayerTakesItsContentOffThePages)
{
    LayerDoc d;
    // Removal rewrites page content, so the parsed page is let go before the document changes.
    d.page.reset();
    LayerTree tree(*d.doc);
    ASSERT_EQ(tree.GetRootNode()->CountChildren(), 4);
    // The children follow the order array, so index 1 is L2, object 6.
    EXPECT_EQ(tree.GetRootNode()->RemoveChild(1), 1);  // L2
    auto out = d.folder.file("removed.pdf");
    ASSERT_TRUE(d.doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    PpmImage image = popplerRender(d.folder, out, 72);
    EXPECT_EQ(image.at(35, 165), 0xFF0000u);   // L1 stays
    EXPECT_EQ(image.at(95, 165), 0xFFFFFFu);   // L2 is gone
    EXPECT_EQ(image.at(155, 165), 0xFFFFFFu);  // and what needed it
    EXPECT_EQ(image.at(30, 40), 0x000000u);    // no group
    // Object 1 is the catalog, which holds the group list, the order and the ON and OFF arrays
    // directly, so one search covers all the places that could still refer to L2.
    ToolResult ocgs = runTool({"qpdf", "--show-object=1", out.string()});
    EXPECT_EQ(ocgs.output.find("6 0 R"), std::string::npos) << ocgs.output;
}
