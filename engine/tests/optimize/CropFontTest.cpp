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
#include <sstream>

using namespace orlo::test;

namespace {

const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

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
    explicit Face(const std::string& program) : m_program(program)
    {
        if (!FT_Init_FreeType(&m_library))
            FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte*>(m_program.data()),
                               static_cast<FT_Long>(m_program.size()), 0, &m_face);
    }
    ~Face()
    {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    bool ok() const { return m_face != nullptr; }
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
    pdf_document* doc = openDocument(file);
    EXPECT_NE(doc, nullptr);
    if (!doc)
        return {};
    fz_context* ctx = vtq::ctx();
    std::string program;
    fz_buffer* buffer = nullptr;
    fz_try(ctx) {
        pdf_obj* font = pdf_dict_gets(ctx, pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, 0),
                                                                          PDF_NAME(Resources)),
                                                        PDF_NAME(Font)),
                                      key);
        pdf_obj* descriptor = pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor));
        if (!descriptor)
            descriptor = pdf_dict_get(ctx, pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0),
                                      PDF_NAME(FontDescriptor));
        pdf_obj* stream = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2));
        if (num)
            *num = pdf_to_num(ctx, stream);
        if (pdf_dict_get_int(ctx, stream, PDF_NAME(Length1)) <= 0)
            fz_throw(ctx, FZ_ERROR_GENERIC, "no /Length1");
        buffer = pdf_load_stream(ctx, stream);
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, buffer, &data);
        program.assign(reinterpret_cast<char*>(data), size);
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

// Glyphs outside the kept set lose their outlines, those in it (and the parts composite glyphs
// are built of) keep them; glyph numbers and the character map stay.
TEST(CropFont, SubsetKeepsTheGlyphsAskedForAndTheirComponents)
{
    const std::string full = readAll(kSans);
    ASSERT_GT(full.size(), 100000u);
    Face original(full);
    ASSERT_TRUE(original.ok());
    unsigned composite = 0;
    for (char32_t c : {U'\u00C4', U'\u00E9', U'\u00F1', U'\u00C5'}) {
        if (!original.components(original.glyph(c)).empty()) {
            composite = original.glyph(c);
            break;
        }
    }
    const unsigned h = original.glyph(U'H'), z = original.glyph(U'Z');
    std::set<uint32_t> keep{h, 1000000};  // a number past the last glyph is ignored
    if (composite)
        keep.insert(composite);
    const std::string subset = CropFont::SubsetGlyphs(full, keep);
    ASSERT_FALSE(subset.empty());
    EXPECT_LT(subset.size(), full.size() / 2);
    Face cut(subset);
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut.glyphs(), original.glyphs());
    EXPECT_EQ(cut.glyph(U'H'), h);
    EXPECT_EQ(cut.points(h), original.points(h));
    EXPECT_GT(cut.points(h), 0);
    EXPECT_EQ(cut.points(z), 0);
    if (composite) {
        EXPECT_EQ(cut.points(composite), original.points(composite));
        for (unsigned part : original.components(composite))
            EXPECT_EQ(cut.points(part), original.points(part)) << part;
    }

    for (const std::string& bad : {std::string(), std::string("OTTO") + std::string(100, '\0'), full.substr(0, 200)})
        EXPECT_TRUE(CropFont::SubsetGlyphs(bad, keep).empty());
}

// The cropped font serves every text that shows it — page content, annotation appearances, a
// tiling pattern, a composite font of the same name — and nothing else changes.
TEST(CropFont, CropDocEmbedsTheCutProgramForTheNamedFont)
{
    const std::string full = readAll(kSans);
    Face face(full);
    ASSERT_TRUE(face.ok());
    FixtureFolder folder;
    MiniPdf pdf;
    const int program = pdf.addStream("/Length1 " + std::to_string(full.size()), full);
    auto descriptor = [&](const char* name) {
        return pdf.add("<< /Type /FontDescriptor /FontName /" + std::string(name) + " /Flags 32 /FontBBox [-1021 -463 "
                       "1793 1232] /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 " +
                       std::to_string(program) + " 0 R >>");
    };
    std::string widths;
    for (int c = 32; c <= 126; ++c)
        widths += "600 ";
    auto simple = [&](const char* name) {
        return pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /" + std::string(name) +
                       " /FirstChar 32 /LastChar 126 /Widths [" + widths + "] /Encoding /WinAnsiEncoding "
                       "/FontDescriptor " + std::to_string(descriptor(name)) + " 0 R >>");
    };
    const int f1 = simple("DejaVuSans"), f2 = simple("Other");
    const int cid = pdf.add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry "
                            "(Adobe) /Ordering (Identity) /Supplement 0 >> /CIDToGIDMap /Identity /DW 600 "
                            "/FontDescriptor " + std::to_string(descriptor("DejaVuSans")) + " 0 R >>");
    const int f3 = pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H "
                           "/DescendantFonts [" + std::to_string(cid) + " 0 R] >>");
    const std::string fonts = "<< /F1 " + std::to_string(f1) + " 0 R /F2 " + std::to_string(f2) + " 0 R /F3 " +
                              std::to_string(f3) + " 0 R >>";
    const int appearance = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 200 40] /Resources << /Font " +
                                             fonts + " >>",
                                         "BT /F1 30 Tf 4 8 Td (Wq) Tj ET");
    const int pattern = pdf.addStream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 60 40] "
                                      "/XStep 60 /YStep 40 /Resources << /Font " + fonts + " >>",
                                      "BT /F1 30 Tf 2 8 Td (j) Tj ET");
    const int annot = pdf.add("<< /Type /Annot /Subtype /FreeText /Rect [72 480 272 520] /DA (/F1 30 Tf) "
                              "/AP << /N " + std::to_string(appearance) + " 0 R >> >>");
    pdf.addPage("BT /F1 30 Tf 72 700 Td (Hello) Tj ET BT /F2 30 Tf 72 640 Td (Zebra) Tj ET "
                "BT /F3 30 Tf 72 580 Td <" + hex(face.glyph(U'k')) + hex(face.glyph(U'x')) + "> Tj ET "
                "/Pattern cs /P1 scn 72 300 240 120 re f",
                "<< /Font " + fonts + " /Pattern << /P1 " + std::to_string(pattern) + " 0 R >> >>", 612, 792, "/Annots [" + std::to_string(annot) + " 0 R]");
    const auto in = pdf.write(folder.file("fonts.pdf"));

    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(in.c_str(), nullptr), 0);
    document.CropDoc(reinterpret_cast<const unsigned char*>(full.data()), static_cast<unsigned>(full.size()),
                     "DejaVuSans");
    const auto out = folder.file("cropped.pdf");
    ASSERT_TRUE(document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    const Raster before = renderPage(in, 1, 72), after = renderPage(out, 1, 72);
    ASSERT_GT(before.width, 0);
    EXPECT_LT(meanDifference(before, after), 0.01);
    // The text drew something: the page is not blank.
    MiniPdf blank;
    blank.addPage("", "<< >>");
    EXPECT_GT(meanDifference(before, renderPage(blank.write(folder.file("blank.pdf")), 1, 72)), 0.1);

    int simpleNum = 0, compositeNum = 0, otherNum = 0;
    const std::string cutSimple = pageFontProgram(out, "F1", &simpleNum);
    const std::string cutComposite = pageFontProgram(out, "F3", &compositeNum);
    const std::string other = pageFontProgram(out, "F2", &otherNum);
    EXPECT_EQ(other, full) << "a font of another name keeps its program";
    ASSERT_FALSE(cutSimple.empty());
    EXPECT_EQ(cutSimple, cutComposite);
    EXPECT_NE(simpleNum, otherNum);
    EXPECT_LT(cutSimple.size(), full.size() / 2);
    Face cut(cutSimple);
    ASSERT_TRUE(cut.ok());
    for (char32_t c : {U'H', U'e', U'l', U'o', U'W', U'q', U'k', U'x', U'j'})
        EXPECT_GT(cut.points(cut.glyph(c)), 0) << static_cast<char>(c);
    for (char32_t c : {U'Z', U'b', U'r'})  // shown only in the other font
        EXPECT_EQ(cut.points(cut.glyph(c)), 0) << static_cast<char>(c);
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
    const int font = pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 65 /LastChar 65 "
                             "/Widths [684] /Encoding /WinAnsiEncoding /FontDescriptor " + std::to_string(descriptor) +
                             " 0 R >>");
    pdf.addPage("BT /F1 30 Tf 72 700 Td (A) Tj ET", "<< /Font << /F1 " + std::to_string(font) + " 0 R >> >>");
    const auto in = pdf.write(folder.file("font.pdf"));
    const auto* data = reinterpret_cast<const unsigned char*>(full.data());
    const std::string notAFont(4096, 'x');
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
    for (const auto& c : cases) {
        VTQPDFDocument document;
        ASSERT_EQ(document.LoadDocument(in.c_str(), nullptr), 0);
        document.CropDoc(c.data, c.size, c.name);
        const auto out = folder.file("out.pdf");
        ASSERT_TRUE(document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0)) << c.what;
        int num = 0;
        EXPECT_EQ(pageFontProgram(out, "F1", &num), full) << c.what;
        EXPECT_EQ(num, program) << c.what;
    }
    VTQPDFDocument empty;
    empty.CropDoc(data, static_cast<unsigned>(full.size()), "DejaVuSans");  // no document: nothing to do
}
