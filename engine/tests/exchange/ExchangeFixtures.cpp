/*
 * Builds the small PDFs the exchange tests feed to the engine, and turns what comes out into maps
 * and text that can be compared. kEveryKind and kEveryKindListed are a pair: the first holds raw
 * objects numbered from 5, the second names those that go into the page's annotation array.
 * formPdf writes a whole document, and tests look its objects up by number, so an object put in
 * the middle shifts the numbers after it. A test loads such a file with open, finds annotations
 * with byName and compares values with printed. The pdf_obj pointers handed out belong to the
 * document and must not outlive it.
 */
#include "ExchangeFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/pdf.h>

namespace orlo::test {

namespace {

// The engine's own MuPDF context, used here for the objects of documents the engine has opened.
fz_context* C() { return vtq::ctx(); }

}  // namespace

// Every kind the import creates, with a pop-up and a reply, and the kinds written only.
const std::vector<std::string> kEveryKind = {
    // 5 a note with its pop-up (6) and a reply (7)
    "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /C [1 0 0] /Contents (Note) /NM (N1) /T (Ann) "
    "/M (D:20261219120000Z) /CA 0.5 /Name /Comment /Popup 6 0 R >>",
    "<< /Type /Annot /Subtype /Popup /Parent 5 0 R /Rect [40 40 140 100] /Open true >>",
    "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (Reply) /NM (R1) /IRT 5 0 R /RT /R >>",
    // 8-11 text markups
    "<< /Type /Annot /Subtype /Highlight /Rect [10 200 60 212] /C [1 1 0] /NM (H1) "
    "/QuadPoints [10 212 60 212 10 200 60 200] /Contents (high) >>",
    "<< /Type /Annot /Subtype /Underline /Rect [10 180 60 192] /C [0 0 1] /NM (U1) "
    "/QuadPoints [10 192 60 192 10 180 60 180] >>",
    "<< /Type /Annot /Subtype /StrikeOut /Rect [10 160 60 172] /C [1 0 0] /NM (S1) "
    "/QuadPoints [10 172 60 172 10 160 60 160] >>",
    "<< /Type /Annot /Subtype /Squiggly /Rect [10 140 60 152] /C [0 1 0] /NM (Q1) "
    "/QuadPoints [10 152 60 152 10 140 60 140] >>",
    // 12 line, 13 square, 14 circle, 15 polygon, 16 polyline, 17 ink
    "<< /Type /Annot /Subtype /Line /Rect [5 15 115 25] /C [0 0 1] /NM (L1) /L [10 20 110 20] "
    "/LE [/OpenArrow /Circle] /BS << /W 2 /S /D /D [3 2] >> /Cap true /LL 5 >>",
    "<< /Type /Annot /Subtype /Square /Rect [150 150 250 250] /C [0 0 0] /IC [0 1 0] /NM (SQ1) "
    "/BS << /W 3 >> >>",
    "<< /Type /Annot /Subtype /Circle /Rect [150 20 250 120] /C [1 0 1] /NM (C1) /BS << /W 1 >> >>",
    "<< /Type /Annot /Subtype /Polygon /Rect [20 40 120 120] /C [0 0 0] /NM (PG1) "
    "/Vertices [20 40 120 40 70 120] >>",
    "<< /Type /Annot /Subtype /PolyLine /Rect [20 40 120 120] /C [0 0 0] /NM (PL1) "
    "/Vertices [20 40 120 40 70 120] /LE [/ClosedArrow /OpenArrow] >>",
    "<< /Type /Annot /Subtype /Ink /Rect [100 100 200 200] /C [0 0 1] /NM (I1) "
    "/InkList [[100 100 150 150 200 120] [110 190 190 110]] /BS << /W 2 >> >>",
    // 18 free text, 19 link, 20 stamp with its appearance (21)
    "<< /Type /Annot /Subtype /FreeText /Rect [20 250 200 290] /NM (F1) /Contents (Free text) "
    "/DA (0 0 1 rg /Helv 12 Tf) /Q 1 >>",
    "<< /Type /Annot /Subtype /Link /Rect [200 260 280 280] /NM (K1) "
    "/A << /S /URI /URI (https://example.org/) >> >>",
    "<< /Type /Annot /Subtype /Stamp /Rect [160 60 260 110] /Name /Approved /NM (ST1) "
    "/VTQKEY_VTQSTAMP << /VTQKEY_STAMPTYPE /VTQVAL_STAMPTYPE_STANDARD >> /AP << /N 21 0 R >> >>",
    streamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 50]", "0 1 0 rg 0 0 100 50 re f"),
    // 22 sound with its stream (23)
    "<< /Type /Annot /Subtype /Sound /Rect [10 60 30 80] /NM (SO1) /Sound 23 0 R >>",
    streamObject("/Type /Sound /R 8000 /B 8 /C 1 /E /Signed", "\x01\x02\x03\x04"),
    // 24 caret, 25 file attachment (26, 27), 28 redaction, 29 widget: written or skipped only
    "<< /Type /Annot /Subtype /Caret /Rect [10 90 20 100] /NM (CA1) /Sy /P >>",
    "<< /Type /Annot /Subtype /FileAttachment /Rect [30 90 40 100] /NM (FA1) /Name /Paperclip /FS 26 0 R >>",
    "<< /Type /Filespec /F (a.txt) /EF << /F 27 0 R >> >>",
    streamObject("/Type /EmbeddedFile /Params << /Size 5 >>", "hello"),
    "<< /Type /Annot /Subtype /Redact /Rect [50 90 90 100] /NM (RD1) /QuadPoints [50 100 90 100 50 90 90 90] "
    "/OverlayText (Gone) /Repeat true >>",
    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (field) /Rect [100 10 200 30] >>",
};
// Has to be kept in step with kEveryKind by hand: entry i of that list is object i + 5. Objects
// 21, 23, 26 and 27 are left out because they are no annotations: the stamp's form, the sound's
// stream, the file specification and the embedded file, reached through 20, 22 and 25.
const char kEveryKindListed[] =
    "5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R 18 0 R 19 0 R 20 0 R "
    "22 0 R 24 0 R 25 0 R 28 0 R 29 0 R";

// A form: a text field, a radio group of two widgets, a check box with an export value, a list
// box, a field "a" holding a text field "b", and a signed signature field.
std::filesystem::path formPdf(const FixtureFolder& folder, const std::string& name)
{
    // The place in this list is the object number, from 1 for the catalog to 15 for the
    // signature's form. Fields and Annots differ: 6 and 11 are fields without a rectangle and
    // stand only in Fields, their kids 7, 8 and 12 only in Annots, while 5, 9, 10 and 13 are field
    // and widget in one and stand in both. The group's /V /1 matches /AS /1 of object 8, so the
    // second button is on. Check box 9 starts at /Off but has an appearance for state /0, which a
    // test can switch to.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R 9 0 R 10 0 R 11 0 R 13 0 R] "
        "/DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
        "/Annots [5 0 R 7 0 R 8 0 R 9 0 R 10 0 R 12 0 R 13 0 R] >>",
        streamObject("", ""),
        // 5 text field
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Alice) /Ff 4096 /Rect [10 250 150 270] /P 3 0 R "
        "/DA (/Helv 12 Tf 0 g) /Q 1 /MK << /BC [1 0 0] /BG [0 0 1] >> >>",
        // 6 radio group, 7 and 8 its widgets
        "<< /FT /Btn /Ff 49152 /T (choice) /V /1 /Opt [(Red) (Blue)] /Kids [7 0 R 8 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [10 220 24 234] /AS /Off /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [30 220 44 234] /AS /1 /P 3 0 R >>",
        // 9 check box, 10 list box
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /Opt [(Yes)] /Rect [10 190 24 204] "
        "/P 3 0 R /VTQKEY_CHECKBOX_STYLE 2 /AP << /N << /0 14 0 R /Off 14 0 R >> >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Ch /T (pick) /Opt [(A) [(B) (Bee)]] /Rect [10 100 150 180] /P 3 0 R >>",
        // 11 the field "a" and its text field "b" (12)
        "<< /T (a) /Kids [12 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (b) /Parent 11 0 R /V (x) /Rect [10 60 150 80] /P 3 0 R >>",
        // 13 a signed signature field, 14 a check mark appearance
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (sig) /Rect [160 10 290 60] /P 3 0 R "
        "/V << /Type /Sig /Contents <00> >> /AP << /N 15 0 R >> >>",
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 14 14]", "0 0 1 rg 2 2 10 10 re f"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 130 50]", "1 0 0 rg 0 0 130 50 re f"),
    };
    return makeRawPdf(folder, name, objects);
}

std::unique_ptr<VTQPDFDocument> open(const std::filesystem::path& path)
{
    auto doc = std::make_unique<VTQPDFDocument>();
    // A failed load is reported but does not end the test: gtest's ASSERT macros need a function
    // that returns void. The caller gets a document object either way, never null.
    EXPECT_EQ(doc->LoadDocument(path.c_str(), nullptr), 0) << path;
    return doc;
}

// The annotation dictionaries of page 0 by "NM" (pop-ups by their subtype).
std::map<std::string, pdf_obj*> byName(VTQPDFDocument& doc)
{
    std::map<std::string, pdf_obj*> out;
    // Without an Annots entry this is null, which MuPDF counts as an array of length 0, so the map
    // comes back empty.
    pdf_obj* annots = pdf_dict_get(C(), pdf_lookup_page_obj(C(), doc.GetDocument(), 0), PDF_NAME(Annots));
    for (int i = 0; i < pdf_array_len(C(), annots); ++i) {
        pdf_obj* a = pdf_array_get(C(), annots, i);
        std::string nm = vtq::nav::textOf(pdf_dict_gets(C(), a, "NM"));
        // In kEveryKind the pop-up and the widget have no NM and are found as "Popup" and
        // "Widget". Two annotations that end up with the same key leave only the later one in the
        // map.
        if (nm.empty())
            nm = pdf_to_name(C(), pdf_dict_get(C(), a, PDF_NAME(Subtype)));
        // The array's own entry is stored, not the dictionary behind it, so pdf_to_num gives the
        // object number of an annotation listed by reference. The pointer is borrowed and must not
        // be dropped.
        out[nm] = a;
    }
    return out;
}

std::string printed(pdf_obj* value)
{
    if (!value)
        return "(none)";
    size_t length = 0;
    // With no buffer given, MuPDF allocates the text and fz_free has to release it. The 1 asks for
    // tight output, so an array reads [4/Fit]. A reference prints as a reference, such as 5 0 R,
    // so callers resolve it first when the content is what they compare.
    char* text = pdf_sprint_obj(C(), nullptr, 0, &length, value, 1, 0);
    std::string out = text;
    fz_free(C(), text);
    return out;
}

}  // namespace orlo::test
