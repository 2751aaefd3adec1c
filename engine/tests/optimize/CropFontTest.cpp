/*
 * Tests cutting a font down to the characters that annotation and form appearances use. Small PDFs
 * are built in a temporary folder, taken through VTQPDFDocument in the order LoadDocument,
 * CropDoc, SaveAsCopy, and the saved copy is compared with the input. The copy is judged by other
 * readers: qpdf checks its structure, Poppler and MuPDF draw it, pdffonts lists its fonts, and two
 * MuPDF walks fetch the old font program. FreeType opens the same font programs to supply glyph
 * indices and widths for the fixtures. The walking helpers share the context of vtq::ctx() but
 * open and close their own document, and give empty or default results on failure, so that the
 * caller's comparison fails.
 */
#include "OptimizeFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/CropFont.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

using namespace orlo::test;

namespace {

const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Gives an empty string when the file cannot be opened, so a test that depends on the font has to
// check for that itself. Binary mode keeps the bytes unchanged.
std::string readAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A font program opened with FreeType, to look at its glyphs.
class Face {
public:
    // Keeps a copy of the program because FT_New_Memory_Face does not copy the memory it is given
    // and reads from it as long as the face lives. If the library or the face cannot be set up,
    // m_face stays null; the glyph accessors use it unchecked, so ask ok() first when the program
    // may be bad.
    explicit Face(const std::string& program) : m_program(program)
    {
        if (!FT_Init_FreeType(&m_library))
            FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte*>(m_program.data()),
                               static_cast<FT_Long>(m_program.size()), 0, &m_face);
    }
    // The face has to go before the library: FT_Done_FreeType destroys the faces still open in it,
    // and a later FT_Done_Face would work on freed memory. Either handle can be null after a
    // failed start.
    ~Face()
    {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    bool ok() const { return m_face != nullptr; }
    FT_Face face() const { return m_face; }
    // Gives 0, the index of the missing glyph, for a character that the face's character map
    // lacks.
    unsigned glyph(char32_t c) const { return FT_Get_Char_Index(m_face, c); }
    long glyphs() const { return m_face->num_glyphs; }
    // Points of the glyph's outline, components included; -1 when it cannot be loaded.
    int points(unsigned gid) const
    {
        if (FT_Load_Glyph(m_face, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING))
            return -1;
        return m_face->glyph->outline.n_points;
    }
    // The components of a composite glyph; empty for a simple one.
    std::vector<unsigned> components(unsigned gid) const
    {
        std::vector<unsigned> out;
        if (FT_Load_Glyph(m_face, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE) ||
            m_face->glyph->format != FT_GLYPH_FORMAT_COMPOSITE)
            return out;
        for (FT_UInt i = 0; i < m_face->glyph->num_subglyphs; ++i) {
            FT_Int index = 0, arg1 = 0, arg2 = 0;
            FT_UInt flags = 0;
            FT_Matrix transform{};
            if (!FT_Get_SubGlyph_Info(m_face->glyph, i, &index, &flags, &arg1, &arg2, &transform))
                out.push_back(static_cast<unsigned>(index));
        }
        return out;
    }

private:
    std::string m_program;
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// A glyph index as the four hex digits of a two-byte code, the form that strings in an /Identity-H
// font need: 75 becomes "004B". Leading zeros matter, as a shorter group would shift the codes
// after it.
std::string hex(unsigned gid)
{
    char s[8];
    std::snprintf(s, sizeof s, "%04X", gid);
    return s;
}

// The decoded program of the font descriptor behind resource font `key` of page 0, and the
// number of its stream object.
std::string pageFontProgram(const std::filesystem::path& file, const char* key, int* num = nullptr)
{
    // The file is opened afresh, so the result reflects what was saved and not what an engine
    // document still holds in memory.
    pdf_document* doc = openDocument(file);
    EXPECT_NE(doc, nullptr);
    if (!doc)
        return {};
    fz_context* ctx = vtq::ctx();
    std::string program;
    fz_buffer* buffer = nullptr;
    fz_try(ctx) {
        // The dictionary lookups return borrowed references, so the buffer is the one thing to
        // drop later. A missing link gives null, which the following lookups pass on until the
        // /Length1 test ends the walk.
        pdf_obj* font = pdf_dict_gets(ctx, pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, 0),
                                                                          PDF_NAME(Resources)),
                                                        PDF_NAME(Font)),
                                      key);
        pdf_obj* descriptor = pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor));
        // A composite font has no descriptor of its own; it sits on the single entry of
        // /DescendantFonts.
        if (!descriptor)
            descriptor = pdf_dict_get(ctx, pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0),
                                      PDF_NAME(FontDescriptor));
        pdf_obj* stream = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2));
        // Set before the checks below, so the caller gets the object number even when the program
        // is then refused and comes back empty.
        if (num)
            *num = pdf_to_num(ctx, stream);
        // /Length1 is the decoded length of a TrueType program. It reads as 0 when the entry or
        // the whole stream is missing, and the throw then leads to an empty result.
        if (pdf_dict_get_int(ctx, stream, PDF_NAME(Length1)) <= 0)
            fz_throw(ctx, FZ_ERROR_GENERIC, "no /Length1");
        buffer = pdf_load_stream(ctx, stream);
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, buffer, &data);
        // Copied while the buffer is alive: the data pointer belongs to the buffer, which is
        // dropped in the always block whether or not something threw.
        program.assign(reinterpret_cast<char*>(data), size);
        // A program whose decoded size disagrees with its /Length1 counts as damaged and is
        // reported as empty, so comparing the result with the expected bytes also checks that
        // entry.
        if (static_cast<int64_t>(size) != pdf_dict_get_int(ctx, stream, PDF_NAME(Length1)))
            program.clear();
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        program.clear();
    }
    closeDocument(doc);
    return program;
}

}  // namespace

namespace {

// The fonts pdffonts lists: name, type and whether embedded, one line each.
std::string pdffonts(const std::filesystem::path& pdf)
{
    return runTool({"pdffonts", pdf.string()}).output;
}

// What became of the old font: whether the form's default resources still list it under its
// name, and the size of the program that the check box's state (when there is one) shows it with.
struct OldFont {
    bool inDefaultResources = false;
    // -1 means that no field has a /Yes state or the document did not open, 0 that the state shows
    // no embedded program under /F1, and a positive number is the decoded size in bytes.
    int64_t checkBoxProgram = -1;
};

OldFont oldFont(const std::filesystem::path& pdf)
{
    OldFont result;
    pdf_document* doc = openDocument(pdf);
    if (!doc)
        return result;
    fz_context* ctx = vtq::ctx();
    fz_try(ctx) {
        pdf_obj* form = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm");
        // The entry is looked up by the name the fixture gave it, so a new font listed under
        // another name does not count as the old one.
        result.inDefaultResources = pdf_dict_getp(ctx, form, "DR/Font/DejaVuSans") != nullptr;
        pdf_obj* fields = pdf_dict_get(ctx, form, PDF_NAME(Fields));
        for (int i = 0; i < pdf_array_len(ctx, fields); ++i) {
            // For the text field /AP /N is the appearance stream itself, which has no /Yes entry,
            // so the lookup gives null and the field is passed over below.
            pdf_obj* state = pdf_dict_getp(ctx, pdf_array_get(ctx, fields, i), "AP/N/Yes");
            pdf_obj* file = pdf_dict_getp(ctx, state, "Resources/Font/F1/FontDescriptor/FontFile2");
            if (!state)
                continue;
            result.checkBoxProgram = 0;
            if (file) {
                // Loaded decoded, so that the size can be compared with the font file whatever
                // filter the save put on the stream.
                fz_buffer* buffer = pdf_load_stream(ctx, file);
                result.checkBoxProgram = int64_t(fz_buffer_storage(ctx, buffer, nullptr));
                fz_drop_buffer(ctx, buffer);
            }
        }
    }
    fz_catch(ctx) {
    }
    closeDocument(doc);
    return result;
}

// What a test needs to know of a built file: its path and the numbers of the objects that matter.
struct CropFixture {
    std::filesystem::path file;
    int font = 0;       // the simple TrueType font the appearances show
    int program = 0;    // its embedded program
    int cffFont = 0;    // the composite font over an OpenType-CFF program
    int checkBox = 0;   // the /Yes appearance of a check box, which is not regenerated
};

struct FixtureOptions {
    bool pageText = false;  // page content in the same font
    bool checkBox = false;  // a check box whose states share the text field's resources
    bool daNamesFont = false;  // the fields' /DA name the font's entry in the default resources
};

// Fields and annotations in an embedded TrueType font (DejaVu Sans, simple, WinAnsi) and in an
// OpenType-CFF font (Inter, composite): a text field, a free-text annotation drawing a nested
// form, the form's default resources listing the font under its name.
CropFixture cropFixture(FixtureFolder& folder, const std::string& dejaVu, const std::string& inter,
                        const FixtureOptions& options, const char* file)
{
    CropFixture f;
    MiniPdf pdf;
    // The program is stored as it is, so /Length1 equals the stream's own size; pageFontProgram
    // relies on the entry being right.
    f.program = pdf.addStream("/Length1 " + std::to_string(dejaVu.size()), dejaVu);
    const int descriptor = pdf.add("<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 "
                                   "1793 1232] /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 "
                                   "/FontFile2 " + std::to_string(f.program) + " 0 R >>");
    std::string widths;
    Face face(dejaVu);
    // The bounds match /FirstChar and /LastChar below: 224 widths for the codes 32 to 255.
    // Changing one side alone would shift widths or leave codes without one.
    for (int c = 32; c <= 255; ++c) {
        // Without scaling the metrics come in font units and no character size has to be set
        // first.
        FT_Load_Char(face.face(), c == 0xE9 ? 0xE9 : c, FT_LOAD_NO_SCALE);
        // /Widths counts in thousandths of the em: an advance of 1024 in a font of 2048 units
        // gives 1024 * 1000 / 2048 = 500. The division truncates.
        widths += std::to_string(face.face()->glyph->metrics.horiAdvance * 1000 / face.face()->units_per_EM) + " ";
    }
    f.font = pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 255 /Widths [" +
                     widths + "] /Encoding /WinAnsiEncoding /FontDescriptor " + std::to_string(descriptor) + " 0 R >>");
    const int cffProgram = pdf.addStream("/Subtype /OpenType", inter);
    const int cffDescriptor = pdf.add("<< /Type /FontDescriptor /FontName /Inter-Regular /Flags 32 /FontBBox [-800 "
                                      "-300 2400 1100] /ItalicAngle 0 /Ascent 969 /Descent -242 /CapHeight 727 /StemV "
                                      "80 /FontFile3 " + std::to_string(cffProgram) + " 0 R >>");
    const int cid = pdf.add("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Inter-Regular /CIDSystemInfo << "
                            "/Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 600 /FontDescriptor " +
                            std::to_string(cffDescriptor) + " 0 R >>");
    f.cffFont = pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /Inter-Regular /Encoding /Identity-H "
                        "/DescendantFonts [" + std::to_string(cid) + " 0 R] >>");
    // The composite font is encoded with Identity-H, so its text is written as glyph indices and
    // these have to be looked up in the font first.
    Face interFace(inter);
    std::string interCodes;
    for (char32_t c : {U'I', U'n', U't', U'\u00E9', U'r'})
        interCodes += hex(interFace.glyph(c));

    const std::string fonts = "<< /F1 " + std::to_string(f.font) + " 0 R /F2 " + std::to_string(f.cffFont) + " 0 R >>";
    // One indirect object on purpose. If the text field's font were swapped inside this
    // dictionary, the check box would change with it, though its appearance still holds the old
    // character codes.
    const int shared = pdf.add("<< /Font " + fonts + " >>");  // shared by the text field and the check box
    // The text is in single-byte WinAnsi codes, where E9 is the accented e. The escape ends at the
    // l because that is no hex digit; a letter from a to f there would be read as part of it.
    const int field = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 200 40] /Resources " +
                                        std::to_string(shared) + " 0 R",
                                    "/Tx BMC q BT /F1 20 Tf 4 12 Td (H\xE9llo) Tj ET Q EMC");
    // The -120 in the TJ array moves the following text right by 120/1000 of the font size, 2.16
    // points at 18. Losing such adjustments when the strings are rewritten would show in the
    // rendering. Both fonts appear in this one stream, so a crop of one has to leave the other's
    // text as it is.
    const int nested = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 200 40] /Matrix [1 0 0 1 0 0] "
                                     "/Resources << /Font " + fonts + " >>",
                                     "BT /F1 18 Tf 2 20 Td [(Wo) -120 (rld)] TJ ET BT /F2 14 Tf 2 4 Td <" + interCodes +
                                         "> Tj ET");
    // Has no fonts in its own resources; the text is found by following /N1. The form matrix
    // doubles what the content halves, so the nested form draws at its own size, while the 200 x
    // 40 box becomes 400 x 80, just the size of the annotation's /Rect.
    const int freeText = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 200 40] /Matrix [2 0 0 2 0 0] "
                                       "/Resources << /XObject << /N1 " + std::to_string(nested) + " 0 R >> >>",
                                       "q 0.5 0 0 0.5 0 0 cm /N1 Do Q");
    f.checkBox = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Resources " + std::to_string(shared) +
                                   " 0 R",
                               "BT /F1 16 Tf 3 4 Td (x) Tj ET");
    const int off = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "");
    // /F2 is the Inter entry of the default resources, so without the option no /DA mentions the
    // DejaVuSans entry and nothing there needs it any more once the appearances have moved.
    const std::string da = options.daNamesFont ? "/DejaVuSans" : "/F2";
    const int widget = pdf.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (H\xE9llo) /DA (" + da + " 20 Tf 0 g) "
                               "/Rect [72 400 272 440] /F 4 /AP << /N " + std::to_string(field) + " 0 R >> >>");
    // Added in both variants, but reached through boxRef alone: without the option no /Fields or
    // /Annots entry leads to it.
    const int box = pdf.add("<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Yes /AS /Yes /Rect [72 350 92 "
                            "370] /F 4 /AP << /N << /Yes " + std::to_string(f.checkBox) + " 0 R /Off " +
                            std::to_string(off) + " 0 R >> >> >>");
    const int note = pdf.add("<< /Type /Annot /Subtype /FreeText /Rect [72 300 472 380] /F 4 /DA (/F1 18 Tf) /AP << /N " +
                             std::to_string(freeText) + " 0 R >> >>");
    const std::string boxRef = options.checkBox ? std::to_string(box) + " 0 R " : "";
    const int form = pdf.add("<< /Fields [" + std::to_string(widget) + " 0 R " + boxRef + "] /DA (" + da +
                             " 12 Tf 0 g) /DR << /Font << /DejaVuSans " + std::to_string(f.font) + " 0 R /F2 " +
                             std::to_string(f.cffFont) + " 0 R >> >> >>");
    // Object 1 is the catalog and object 2 the page tree. It is set this late because it needs the
    // number of the form dictionary.
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm " + std::to_string(form) + " 0 R >>");
    const std::string annots = "/Annots [" + std::to_string(widget) + " 0 R " + boxRef + std::to_string(note) + " 0 R]";
    // The page draws something in either case; the plain rectangle leaves the font to the
    // appearances alone.
    pdf.addPage(options.pageText ? "BT /F1 24 Tf 72 700 Td (Page text) Tj ET" : "0 0 1 rg 72 700 100 20 re f",
                options.pageText ? "<< /Font " + fonts + " >>" : "<< >>", 612, 792, annots);
    f.file = pdf.write(folder.file(file));
    return f;
}

}  // namespace

// The appearances move to a new composite font cut to their characters; they draw as before,
// everything else stays, and a font nothing else uses loses its program.
TEST(CropFont, CropDocMovesTheAppearancesToACutFont)
{
    const std::string dejaVu = readAll(kSans);
    const std::string inter = readAll("/usr/share/fonts/opentype/inter/Inter-Regular.otf");
    // Without the Inter font the fixture would ask an unopened face for glyphs, so the test stops
    // here.
    ASSERT_FALSE(inter.empty());
    struct Case {
        const char* what;
        const char* font;
        FixtureOptions options;
    };
    const std::vector<Case> cases = {
        {"TrueType, only appearances use it", "DejaVuSans", {}},
        {"TrueType, page text, a check box state and a /DA in the same font", "DejaVuSans", {true, true, true}},
        {"OpenType with CFF outlines", "Inter-Regular", {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder folder;
        const CropFixture f = cropFixture(folder, dejaVu, inter, c.options, "in.pdf");
        const bool cff = std::string(c.font) == "Inter-Regular";
        const std::string& program = cff ? inter : dejaVu;

        VTQPDFDocument document;
        ASSERT_EQ(document.LoadDocument(f.file.c_str(), nullptr), 0);
        // The caller passes the complete font program along with the name; the engine gets the
        // same bytes that the fixture embedded.
        document.CropDoc(reinterpret_cast<const unsigned char*>(program.data()), unsigned(program.size()), c.font);
        const auto out = folder.file("out.pdf");
        ASSERT_TRUE(document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(out));

        // Poppler and MuPDF draw the page with its annotations as before.
        const Raster before = renderPage(f.file, 1, 72), after = renderPage(out, 1, 72);
        // Stops a failed rendering from being compared as if it were a picture. Each renderer is
        // compared with its own earlier result, since two renderers differ in smoothing even on
        // equal input.
        ASSERT_GT(before.width, 0);
        EXPECT_LT(meanDifference(before, after), 0.05);
        const Raster drawn = renderPageWithMutool(f.file, 1, 72), redrawn = renderPageWithMutool(out, 1, 72);
        ASSERT_GT(drawn.width, 0);
        EXPECT_LT(meanDifference(drawn, redrawn), 0.05);

        const std::string listed = pdffonts(out);
        // The new font: composite, embedded, CID TrueType or CID Type 0C (OpenType).
        EXPECT_NE(listed.find(cff ? "CID Type 0C (OT)" : "CID TrueType"), std::string::npos) << listed;
        const OldFont old = oldFont(out);
        if (c.options.pageText) {
            // The page still shows its text in the old font, whose program stays whole.
            EXPECT_EQ(pageFontProgram(out, "F1"), dejaVu);
        }
        if (c.options.checkBox) {
            // The check box's state, not regenerated, keeps the font of the resources it shares.
            EXPECT_EQ(old.checkBoxProgram, int64_t(dejaVu.size()));
        }
        // The default resources lose the font's entry only when no /DA names it.
        EXPECT_EQ(old.inDefaultResources, cff || c.options.daNamesFont);
        if (!cff && !c.options.pageText && !c.options.checkBox) {
            // Half of the program size is the margin, which leaves room for the new cut font and
            // other changes of the save. It applies to the first case, where nothing else shows
            // the old font.
            EXPECT_LT(std::filesystem::file_size(out), std::filesystem::file_size(f.file) - dejaVu.size() / 2);
        }
    }
}

// Appearances the crop cannot serve keep their fonts: a glyph that no character of the font's
// own character map reaches, a font that is not embedded. Two font dictionaries of the name
// both move to the one new font.
TEST(CropFont, CropDocCropsOnlyWhatItCanServe)
{
    const std::string dejaVu = readAll(kSans);
    Face face(dejaVu);
    ASSERT_TRUE(face.ok());
    // A glyph that the character map does not reach.
    std::set<unsigned> mapped;
    FT_UInt glyph = 0;
    // FreeType sets the glyph to 0 at the end of the character map, which ends the loop.
    for (FT_ULong c = FT_Get_First_Char(face.face(), &glyph); glyph; c = FT_Get_Next_Char(face.face(), c, &glyph))
        mapped.insert(glyph);
    // Starts at 1 because glyph 0 stands for a missing character. With 1, 2 and 3 mapped and 4
    // not, the result is 4.
    unsigned unmapped = 1;
    while (mapped.count(unmapped))
        ++unmapped;

    // The first appearance is the same in each case; the second one's codes and the embedding
    // decide whether the crop can work.
    struct Case {
        const char* what;
        bool embedded;
        std::string codes;  // shown by the second appearance, in a composite font
        bool cropped;
    };
    const std::vector<Case> cases = {
        {"two dictionaries of the name", true, hex(face.glyph(U'k')) + hex(face.glyph(U'x')), true},
        {"a glyph no character reaches", true, hex(face.glyph(U'k')) + hex(unmapped), false},
        {"not embedded", false, hex(face.glyph(U'k')), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder folder;
        MiniPdf pdf;
        const int program = pdf.addStream("/Length1 " + std::to_string(dejaVu.size()), dejaVu);
        // Without embedding the program stream is still in the file, but the descriptor does not
        // refer to it.
        const std::string file = c.embedded ? "/FontFile2 " + std::to_string(program) + " 0 R" : "";
        const int descriptor = pdf.add("<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 "
                                       "1793 1232] /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 " +
                                       file + " >>");
        const int simple = pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 126 "
                                   "/Encoding /WinAnsiEncoding /FontDescriptor " + std::to_string(descriptor) + " 0 R >>");
        // With an identity /CIDToGIDMap the code is the glyph index, so the file itself never says
        // which character a glyph stands for; that has to come from the font's character map. The
        // /DW makes each glyph advance 0.6 em, 12 points at size 20, whatever the program's own
        // advance is.
        const int cid = pdf.add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << "
                                "/Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /CIDToGIDMap /Identity /DW 600 "
                                "/FontDescriptor " + std::to_string(descriptor) + " 0 R >>");
        const int composite = pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H "
                                      "/DescendantFonts [" + std::to_string(cid) + " 0 R] >>");
        // The two appearances reach the name through different dictionaries, one simple with
        // single-byte codes and one composite with two-byte codes, which share a descriptor.
        const int first = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 200 40] /Resources << /Font << /F1 " +
                                            std::to_string(simple) + " 0 R >> >>",
                                        "BT /F1 20 Tf 4 12 Td (Wq) Tj ET");
        const int second = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 200 40] /Resources << /Font << /F3 " +
                                             std::to_string(composite) + " 0 R >> >>",
                                         "BT /F3 20 Tf 4 12 Td <" + c.codes + "> Tj ET");
        const int a1 = pdf.add("<< /Type /Annot /Subtype /FreeText /Rect [72 480 272 520] /DA (/F1 20 Tf) /AP << /N " +
                               std::to_string(first) + " 0 R >> >>");
        const int a2 = pdf.add("<< /Type /Annot /Subtype /FreeText /Rect [72 400 272 440] /DA (/F3 20 Tf) /AP << /N " +
                               std::to_string(second) + " 0 R >> >>");
        pdf.addPage("", "<< >>", 612, 792, "/Annots [" + std::to_string(a1) + " 0 R " + std::to_string(a2) + " 0 R]");
        const auto in = pdf.write(folder.file("in.pdf"));

        VTQPDFDocument document;
        ASSERT_EQ(document.LoadDocument(in.c_str(), nullptr), 0);
        document.CropDoc(reinterpret_cast<const unsigned char*>(dejaVu.data()), unsigned(dejaVu.size()), "DejaVuSans");
        const auto out = folder.file("out.pdf");
        ASSERT_TRUE(document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(out));
        // Holds in each case: where nothing can be cropped the picture must stay the same too.
        EXPECT_LT(meanDifference(renderPage(in, 1, 72), renderPage(out, 1, 72)), 0.05);
        // With a crop, both appearances show one new composite font and the old program is gone.
        const std::string listed = pdffonts(out);
        // Counts the occurrences of the name in the listing. A subset prefix such as "ABCDEF+"
        // before the name does not disturb the search.
        size_t lines = 0;
        for (size_t at = listed.find("DejaVuSans"); at != std::string::npos; at = listed.find("DejaVuSans", at + 1))
            ++lines;
        if (c.cropped) {
            EXPECT_EQ(lines, 1u) << listed;
            EXPECT_LT(std::filesystem::file_size(out), std::filesystem::file_size(in) / 2);
        } else {
            EXPECT_EQ(lines, 2u) << listed;
            // For the embedded case the file has to be larger than the font program alone, which
            // shows that no cut version took its place. The factor 0 reduces the check to a
            // non-empty file when nothing was embedded.
            EXPECT_GT(std::filesystem::file_size(out), dejaVu.size() * (c.embedded ? 1 : 0));
        }
    }
}

// Missing arguments, a program that is no TrueType or a name no text uses change nothing.
TEST(CropFont, CropDocLeavesTheDocumentAloneWhenItCannotCrop)
{
    const std::string full = readAll(kSans);
    FixtureFolder folder;
    MiniPdf pdf;
    const int program = pdf.addStream("/Length1 " + std::to_string(full.size()), full);
    const int descriptor = pdf.add("<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [0 0 1000 "
                                   "1000] /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 "
                                   "/FontFile2 " + std::to_string(program) + " 0 R >>");
    // One code, one width: the range 65 to 65 covers just the A that the page shows.
    const int font = pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 65 /LastChar 65 "
                             "/Widths [684] /Encoding /WinAnsiEncoding /FontDescriptor " + std::to_string(descriptor) +
                             " 0 R >>");
    pdf.addPage("BT /F1 30 Tf 72 700 Td (A) Tj ET", "<< /Font << /F1 " + std::to_string(font) + " 0 R >> >>");
    const auto in = pdf.write(folder.file("font.pdf"));
    const auto* data = reinterpret_cast<const unsigned char*>(full.data());
    // Long enough that its length alone gives no reason to refuse it; the content has to.
    const std::string notAFont(4096, 'x');
    // Null data comes with a size other than zero, so the pointer itself must be tested. The last
    // two names, one longer and one shorter than the real one, require the whole name to match.
    const struct {
        const char* what;
        const unsigned char* data;
        unsigned size;
        const char* name;
    } cases[] = {
        {"no data", nullptr, 100, "DejaVuSans"},
        {"no name", data, static_cast<unsigned>(full.size()), nullptr},
        {"too short", data, 31, "DejaVuSans"},
        {"not a TrueType program", reinterpret_cast<const unsigned char*>(notAFont.data()),
         static_cast<unsigned>(notAFont.size()), "DejaVuSans"},
        {"a name no text uses", data, static_cast<unsigned>(full.size()), "DejaVuSans-Bold"},
        {"a prefix of the name", data, static_cast<unsigned>(full.size()), "DejaVu"},
    };
    // Each round loads the input again, so no case can profit from or suffer by an earlier one;
    // the output file is overwritten.
    for (const auto& c : cases) {
        VTQPDFDocument document;
        ASSERT_EQ(document.LoadDocument(in.c_str(), nullptr), 0);
        document.CropDoc(c.data, c.size, c.name);
        const auto out = folder.file("out.pdf");
        ASSERT_TRUE(document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0)) << c.what;
        int num = 0;
        EXPECT_EQ(pageFontProgram(out, "F1", &num), full) << c.what;
        // The same object number shows that the stream was kept in place and not exchanged for an
        // equal copy.
        EXPECT_EQ(num, program) << c.what;
    }
    VTQPDFDocument empty;
    empty.CropDoc(data, static_cast<unsigned>(full.size()), "DejaVuSans");  // no document: nothing to do
}
