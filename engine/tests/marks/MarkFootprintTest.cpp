/*
 * Measures what marks cost a file and whether removing them restores it. For each entry in a table
 * of mark kinds, the first test saves a document, adds the mark, saves and reopens, removes the
 * mark and compares the two unmarked saves object by object. The second puts a watermark, a
 * background, headers with footers and Bates numbers on 100 pages, then counts distinct forms,
 * content streams and added bytes. The comparing helpers open the saved files with MuPDF directly,
 * apart from the engine's own document.
 */
#include "MarkFixture.h"

#include "core/document/VTQEngineContext.h"
#include "core/marks/VTQPDFBackground.h"
#include "core/marks/VTQPDFBates.h"
#include "core/marks/VTQPDFDocumentMarks.h"
#include "core/marks/VTQPDFHeaderFooter.h"
#include "core/marks/VTQPDFWatermark.h"

#include <mupdf/pdf.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>

using namespace orlo::test;

namespace {

// Three pages with text, a picture and a tiling pattern (which draws the picture too).
std::filesystem::path richPages(const FixtureFolder& folder)
{
    fz_context* ctx = vtq::ctx();
    fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), 4, 4, nullptr, 0);
    // 4 by 4 pixels of 3 bytes, without alpha, make 48 samples; the highest value, 47 * 5 = 235,
    // fits a byte.
    for (int i = 0; i < 48; ++i)
        pix->samples[i] = (unsigned char)(i * 5);
    const auto png = folder.file("picture.png");
    fz_save_pixmap_as_png(ctx, pix, png.c_str());
    fz_drop_pixmap(ctx, pix);
    const std::string page = "%%MediaBox 0 0 300 400\n%%Font Helv Helvetica\n%%Image Im0 " + png.string() +
                             "\nBT /Helv 14 Tf 20 360 Td (Body text) Tj ET\nq 60 0 0 60 200 300 cm /Im0 Do Q\n"
                             "/Pattern cs /P1 scn 20 20 200 200 re f\n";
    const auto made = folder.makePdfFromPages("made.pdf", {page, page, page});
    pdf_document* doc = pdf_open_document(ctx, made.c_str());
    for (int i = 0; i < 3; ++i) {
        pdf_obj* resources = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, i), PDF_NAME(Resources));
        // Taken from the page's resources and used again by the pattern, so both refer to the same
        // image object; removing a mark must disturb neither use.
        pdf_obj* image = pdf_dict_gets(ctx, pdf_dict_get(ctx, resources, PDF_NAME(XObject)), "Im0");
        pdf_obj* tileDict = pdf_new_dict(ctx, doc, 8);
        pdf_dict_put(ctx, tileDict, PDF_NAME(Type), PDF_NAME(Pattern));
        pdf_dict_put_int(ctx, tileDict, PDF_NAME(PatternType), 1);
        pdf_dict_put_int(ctx, tileDict, PDF_NAME(PaintType), 1);
        pdf_dict_put_int(ctx, tileDict, PDF_NAME(TilingType), 1);
        // The cell and both steps are 20 units, so tiles meet without gaps; the picture fills the
        // lower left 10 by 10 of each.
        pdf_dict_put_rect(ctx, tileDict, PDF_NAME(BBox), fz_make_rect(0, 0, 20, 20));
        pdf_dict_put_int(ctx, tileDict, PDF_NAME(XStep), 20);
        pdf_dict_put_int(ctx, tileDict, PDF_NAME(YStep), 20);
        pdf_dict_putp(ctx, tileDict, "Resources/XObject/Im0", image);
        // 28 is the length of the operator text without its closing zero.
        fz_buffer* body = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)"q 10 0 0 10 0 0 cm /Im0 Do Q", 28);
        pdf_obj* tile = pdf_add_stream(ctx, doc, body, tileDict, 0);
        pdf_dict_putp(ctx, resources, "Pattern/P1", tile);
        pdf_drop_obj(ctx, tile);
        pdf_drop_obj(ctx, tileDict);
        fz_drop_buffer(ctx, body);
    }
    const auto path = folder.file("rich.pdf");
    pdf_save_document(ctx, doc, path.c_str(), nullptr);
    pdf_drop_document(ctx, doc);
    return path;
}

std::string rawStream(fz_context* ctx, pdf_obj* stream)
{
    // Raw means still encoded: a stream with the same content but packed differently counts as
    // changed.
    fz_buffer* buffer = pdf_load_raw_stream(ctx, stream);
    unsigned char* data = nullptr;
    const size_t length = fz_buffer_storage(ctx, buffer, &data);
    std::string bytes(reinterpret_cast<const char*>(data), length);
    fz_drop_buffer(ctx, buffer);
    return bytes;
}

std::string printed(fz_context* ctx, pdf_obj* obj)
{
    size_t length = 0;
    // With no buffer given, MuPDF allocates the text, which fz_free has to release.
    char* text = pdf_sprint_obj(ctx, nullptr, 0, &length, obj, 1, 0);
    std::string out(text, length);
    fz_free(ctx, text);
    return out;
}

bool inUse(fz_context* ctx, pdf_document* doc, int num)
{
    if (num >= pdf_xref_len(ctx, doc))
        return false;
    // An n entry is an object standing in the file, an o entry one inside an object stream; free
    // entries are neither. The check before this covers numbers past the end of the shorter table.
    const char type = pdf_get_xref_entry_no_null(ctx, doc, num)->type;
    return type == 'n' || type == 'o';
}

// Every object of `before` stands in `after` as it was, and `after` holds no other.
void expectSameObjects(const std::filesystem::path& before, const std::filesystem::path& after)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* a = pdf_open_document(ctx, before.c_str());
    pdf_document* b = pdf_open_document(ctx, after.c_str());
    // Objects are paired by number, so a save that renumbered them would fail here. The longer
    // table sets the end, to catch extra objects on either side; number 0 is left out as the head
    // of the free list.
    const int length = std::max(pdf_xref_len(ctx, a), pdf_xref_len(ctx, b));
    for (int num = 1; num < length; ++num) {
        const bool inA = inUse(ctx, a, num);
        const bool inB = inUse(ctx, b, num);
        EXPECT_EQ(inA, inB) << "object " << num;
        if (!inA || !inB)
            continue;
        pdf_obj* x = pdf_load_object(ctx, a, num);
        pdf_obj* y = pdf_load_object(ctx, b, num);
        EXPECT_EQ(printed(ctx, x), printed(ctx, y)) << "object " << num;
        // The printed form of a stream object holds its dictionary but not its data, so the bytes
        // are compared separately.
        if (pdf_obj_num_is_stream(ctx, a, num)) {
            pdf_obj* sa = pdf_new_indirect(ctx, a, num, 0);
            pdf_obj* sb = pdf_new_indirect(ctx, b, num, 0);
            EXPECT_EQ(rawStream(ctx, sa), rawStream(ctx, sb)) << "stream " << num;
            pdf_drop_obj(ctx, sb);
            pdf_drop_obj(ctx, sa);
        }
        pdf_drop_obj(ctx, x);
        pdf_drop_obj(ctx, y);
    }
    pdf_drop_document(ctx, b);
    pdf_drop_document(ctx, a);
}

// One way of marking and unmarking a document. The add function returns nothing because the ASSERT
// macros inside it need a void function; remove tells whether the mark is gone. A null shownText
// skips the searches for text.
struct MarkKind {
    const char* name;
    const char* shownText;  // what the mark shows, found by poppler while it is there
    std::function<void(VTQPDFDocument*, const std::filesystem::path&)> add;
    std::function<bool(VTQPDFDocument*)> remove;
};

const MarkKind kKinds[] = {
    {"text watermark", "CONFIDENTIAL",
     [](VTQPDFDocument* d, const std::filesystem::path&) {
         VTQPDFWatermark w(d, vtq_watermark_type_text);
         w.SetText("CONFIDENTIAL");
         w.SetFontName("Helvetica");
         w.SetFontSize(40);
         w.SetPages("0-2");
         w.SetIsFront(1);
         ASSERT_EQ(w.Create(), 1);
     },
     [](VTQPDFDocument* d) {
         // Cleared by a new object without Load, unlike the headers and Bates numbers below; the
         // count of watermarks left decides the result.
         VTQPDFWatermark(d, vtq_watermark_type_text).Clear(true);
         return VTQPDFWatermark::GetWatermarkCount(d) == 0;
     }},
    {"picture watermark", nullptr,
     [](VTQPDFDocument* d, const std::filesystem::path& png) {
         VTQPDFWatermark w(d, vtq_watermark_type_image);
         w.SetImage(png.c_str(), nullptr, 80, 40);
         w.SetPages("0-2");
         // 0 here and 1 for the text watermark, so both settings go through removal.
         w.SetIsFront(0);
         ASSERT_EQ(w.Create(), 1);
     },
     [](VTQPDFDocument* d) {
         VTQPDFWatermark(d, vtq_watermark_type_image).Clear(true);
         return VTQPDFWatermark::GetWatermarkCount(d) == 0;
     }},
    {"background", nullptr,
     [](VTQPDFDocument* d, const std::filesystem::path&) {
         VTQPDFBackground b(d);
         b.SetPages("0-2");
         b.SetImage("none.png", nullptr, static_cast<VTQScaleType>(4));  // a colour
         ASSERT_EQ(b.Create(), 1);
     },
     [](VTQPDFDocument* d) { return VTQPDFBackground(d).Clear(true) == 1; }},
    {"header and footer", "HEADERTEXT",
     [](VTQPDFDocument* d, const std::filesystem::path&) {
         VTQPDFHeaderFooter h(d);
         h.texts[0].SetText("");
         h.texts[1].SetText("HEADERTEXT <<1>>");
         h.texts[5].SetText("FOOTERTEXT");
         h.SetPages("0-2");
         ASSERT_TRUE(h.Create());
     },
     [](VTQPDFDocument* d) {
         VTQPDFHeaderFooter h(d);
         return h.Load() && h.Clear(true);
     }},
    {"Bates numbers", "BATESNO",
     [](VTQPDFDocument* d, const std::filesystem::path&) {
         VTQPDFBates b(d);
         b.texts[3].SetText("<<#4#1#BATESNO->>");
         b.SetPages("0-2");
         ASSERT_TRUE(b.CreateBates());
     },
     [](VTQPDFDocument* d) {
         VTQPDFBates b(d);
         return b.Load() && b.Clear(true);
     }},
};

}  // namespace

// Added, saved, opened again and removed, a mark leaves the file as it was before: no form, no
// text, no resource entry, and every other object byte for byte.
TEST(MarkRemoval, LeavesNoTraceAndTheRestAsItWas)
{
    for (const MarkKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // The fixture needs a page to start with; its document is replaced at once by the rich
        // one.
        MarkFixture f({"%%MediaBox 0 0 10 10\n"});
        f.doc = openDocument(richPages(f.folder));
        // Saved by the engine as well, so whatever its writer changes in the source file is the
        // same on both sides of the comparison.
        const auto original = f.save("original.pdf");
        kind.add(f.doc.get(), f.folder.file("picture.png"));
        // After this, removal has only what the file holds to work from, with none of the state of
        // the object that added the mark.
        f.reopen("marked.pdf");
        if (kind.shownText) {
            EXPECT_NE(popplerText(f.folder.file("marked.pdf")).find(kind.shownText), std::string::npos);
        }
        ASSERT_TRUE(kind.remove(f.doc.get()));
        const auto cleared = f.save("cleared.pdf");
        expectSameObjects(original, cleared);
        if (kind.shownText) {
            EXPECT_EQ(popplerText(cleared).find(kind.shownText), std::string::npos);
        }
        // Asks for all the kind words at once, so a form left under another word shows up too.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(vtq::marks::FindMarks(f.page(i), {"Watermark", "Background", "Header", "Footer", "Bates"}).empty());
    }
}

namespace {

// The distinct forms of each kind the pages show, and how many content streams they have.
struct Footprint {
    // Object numbers of the forms by kind; a form shared by many pages enters its set once.
    std::map<std::string, std::set<int>> forms;
    size_t contentStreams = 0;
};

Footprint footprint(VTQPDFDocument* doc)
{
    fz_context* ctx = vtq::ctx();
    Footprint out;
    const int count = vtq::marks::PageCount(doc->GetDocument());
    for (int i = 0; i < count; ++i) {
        pdf_obj* page = vtq::marks::PageObject(doc->GetDocument(), i);
        // Footer is not asked for: the footer texts added below are filed under Header as well.
        for (const char* kind : {"Watermark", "Background", "Header", "Bates"})
            for (const auto& mark : vtq::marks::FindMarks(page, kind))
                out.forms[kind].insert(pdf_to_num(ctx, mark.piece));
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        // Contents may be an array or a single stream; whatever is not an array counts as 1.
        out.contentStreams += pdf_is_array(ctx, contents) ? size_t(pdf_array_len(ctx, contents)) : 1;
    }
    return out;
}

// The bytes of the embedded font programs of a file.
uintmax_t fontProgramBytes(const std::filesystem::path& pdf)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = pdf_open_document(ctx, pdf.c_str());
    uintmax_t bytes = 0;
    // Adds up Length, the size of each font stream as stored, so the sum can be subtracted from a
    // file size.
    for (int num = 1; num < pdf_xref_len(ctx, doc); ++num) {
        pdf_obj* obj = pdf_load_object(ctx, doc, num);
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(FontDescriptor)))
            for (pdf_obj* key : {PDF_NAME(FontFile), PDF_NAME(FontFile2), PDF_NAME(FontFile3)})
                if (pdf_obj* file = pdf_dict_get(ctx, obj, key))
                    bytes += uintmax_t(pdf_dict_get_int(ctx, file, PDF_NAME(Length)));
        pdf_drop_obj(ctx, obj);
    }
    pdf_drop_document(ctx, doc);
    return bytes;
}

}  // namespace

// Marks on many pages cost little: one form per mark and page size, shared by the pages that
// show the same, a form per page only for what differs by page (numbers), none for an empty place.
TEST(MarkAdding, SharedFormsAndNoneForAnEmptyPlace)
{
    std::vector<std::string> pages;
    // Even indexes are landscape and odd ones portrait, so forms that depend on the page size come
    // out as two.
    for (int i = 0; i < 100; ++i)
        pages.push_back(i % 2 ? "%%MediaBox 0 0 300 400\n" : "%%MediaBox 0 0 400 300\n");
    MarkFixture f(pages);
    const auto before = f.save("before.pdf");
    VTQPDFWatermark w(f.doc.get(), vtq_watermark_type_text);
    w.SetText("CONFIDENTIAL");
    w.SetFontName("Helvetica");
    w.SetFontSize(40);
    w.SetPages("0-99");
    ASSERT_EQ(w.Create(), 1);
    VTQPDFBackground b(f.doc.get());
    b.SetPages("0-99");
    b.SetImage("none.png", nullptr, static_cast<VTQScaleType>(4));
    ASSERT_EQ(b.Create(), 1);
    VTQPDFHeaderFooter h(f.doc.get());
    // All six places are set; the four left empty must add neither forms nor content streams.
    for (auto& text : h.texts)
        text.SetText("");
    h.texts[1].SetText("TITLE");
    h.texts[5].SetText("Page <<1>>");
    h.SetPages("0-99");
    ASSERT_TRUE(h.Create());
    VTQPDFBates bates(f.doc.get());
    bates.texts[3].SetText("<<#6#1#DOC->>");
    bates.SetPages("0-99");
    ASSERT_TRUE(bates.CreateBates());

    const Footprint shown = footprint(f.doc.get());
    EXPECT_EQ(shown.forms.at("Watermark").size(), 1u);
    EXPECT_EQ(shown.forms.at("Background").size(), 2u);  // one per page size
    EXPECT_EQ(shown.forms.at("Header").size(), 101u);    // the title once, a number per page
    EXPECT_EQ(shown.forms.at("Bates").size(), 100u);
    // Watermark, background, title, page number and Bates number make the five.
    EXPECT_EQ(shown.contentStreams, 100u * 5);  // one per mark shown: the pages had none

    const auto after = f.save("after.pdf");
    const uintmax_t added = std::filesystem::file_size(after) - std::filesystem::file_size(before);
    // Font programs are taken out of the sum, since the limit is for what the marks add per page.
    const uintmax_t fonts = fontProgramBytes(after);
    std::printf("100 pages: %ju bytes before, %ju after (fonts %ju), %.1f KB a page\n",
                std::filesystem::file_size(before), std::filesystem::file_size(after), fonts,
                double(added - fonts) / 100 / 1024);
    // At most 10 KB a page, 100 * 10 * 1024 = 1024000 bytes in all.
    EXPECT_LE(added - fonts, 100u * 10 * 1024);
    const std::string text = popplerText(after);
    // The last page has index 99: Bates adds it to the first number, 1 + 99 = 100 in six digits,
    // while the page number shows the index itself.
    EXPECT_NE(text.find("DOC-000100"), std::string::npos);
    EXPECT_NE(text.find("Page 99"), std::string::npos);
}
