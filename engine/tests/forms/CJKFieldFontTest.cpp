// Fields typed in Chinese embed one face of the installed CJK collection, cut to the characters
// the form's values show, compressed, and shared by every field that shows that face.
#include "AnnotFixtures.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/forms/VTQPDFWidgetAppearance.h"
#include "core/forms/VTQPDFWidgetTextField.h"

#include <gtest/gtest.h>
#include <mupdf/pdf.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace orlo::test;

namespace {

// A TrueType collection that every test here looks for first. Without it they skip, as the
// expected glyphs come from an installed Chinese font.
const char* kCollection = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

// Three text fields in Helvetica on one page, objects 5, 6 and 7, with the values given (UTF-16BE
// hex strings, none when empty) and no appearances.
std::filesystem::path threeFields(const FixtureFolder& folder, const std::vector<std::string>& values = {})
{
    std::vector<std::string> annots;
    // Field i starts at y = 200 - 60 * i and is 30 high, giving 200 to 230, 140 to 170 and 80 to
    // 110, so no two overlap. FEFF in front of a value is the byte order mark that makes a PDF
    // string UTF-16BE.
    for (int i = 0; i < 3; ++i)
        annots.push_back("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f" + std::to_string(i) + ") /Rect [20 " +
                         std::to_string(200 - 60 * i) + " 280 " + std::to_string(230 - 60 * i) +
                         "] /DA (/Helv 12 Tf 0 g) /F 4" +
                         (size_t(i) < values.size() ? " /V <FEFF" + values[size_t(i)] + ">" : std::string()) + " >>");
    // The form's resources offer just Helvetica in WinAnsi, which has no Chinese characters, so a
    // Chinese value needs a font from elsewhere.
    return annotPdf(folder, "fields.pdf", annots, "5 0 R 6 0 R 7 0 R",
                    "/AcroForm << /Fields [5 0 R 6 0 R 7 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv << /Type /Font "
                    "/Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >> >>");
}

// Member order matters: the constructor writes the PDF into folder while initialising open, so
// folder must be declared first. Destruction runs backwards, so the widgets go before the page
// they were loaded from.
struct Filled {
    FixtureFolder folder;
    OpenPage open;
    std::vector<std::unique_ptr<VTQPDFAnnotation>> widgets;

    explicit Filled(const std::vector<std::string>& values = {}) : open(openPage(threeFields(folder, values)))
    {
        // widgets[i] is annotation i of the page, which makes it field f0, f1 or f2.
        for (int i = 0; i < 3; ++i)
            widgets.emplace_back(VTQPDFAnnotation::LoadAnnotation(open.page.get(), i));
    }
    // Types a value the way the editor would: value first, then the appearance built from it. The
    // ASSERT macros return from this function alone, so after a failure the calling test still
    // runs on.
    void fill(int i, const std::string& utf8)
    {
        auto& field = dynamic_cast<VTQPDFWidgetTextField&>(*widgets.at(size_t(i)));
        // The length passed on counts UTF-16 units, not bytes: 中文 is six bytes in UTF-8 but two
        // units here.
        std::vector<unsigned short> units = utf16(utf8);
        ASSERT_TRUE(field.SetText(units.data(), int(units.size())));
        ASSERT_EQ(field.UpdateFormCustomAp(1, 0, nullptr, nullptr), 1);
    }
};

// The composite fonts of the written file with their embedded programs, read by MuPDF.
struct EmbeddedFont {
    std::string baseFont;
    // The name as written in the file; pdf_to_name gives an empty string if /Filter is missing or
    // an array.
    std::string filter;
    // The font file after decoding, since pdf_load_stream undoes the filter.
    std::string program;
};
// Walks all object numbers instead of the page's resources, so a second copy of the face left
// anywhere in the file shows up as a second entry. The tests' size checks of 1 rely on this.
std::vector<EmbeddedFont> embeddedFonts(const std::filesystem::path& file)
{
    std::vector<EmbeddedFont> fonts;
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = pdf_open_document(ctx, file.c_str());
    // Object 0 heads the free list and holds nothing, so the walk starts at 1.
    for (int num = 1; num < pdf_xref_len(ctx, doc); ++num) {
        pdf_obj* obj = pdf_load_object(ctx, doc, num);
        // This subtype belongs to the descendant of a composite font with TrueType outlines.
        // Simple fonts such as the form's Helvetica are passed over.
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype)), PDF_NAME(CIDFontType2))) {
            pdf_obj* stream = pdf_dict_getp(ctx, obj, "FontDescriptor/FontFile2");
            fz_buffer* buffer = pdf_load_stream(ctx, stream);
            unsigned char* data = nullptr;
            const size_t size = fz_buffer_storage(ctx, buffer, &data);
            // The names and bytes are copied into strings here because they belong to the document
            // and the buffer, both dropped below.
            fonts.push_back({pdf_to_name(ctx, pdf_dict_get(ctx, obj, PDF_NAME(BaseFont))),
                             pdf_to_name(ctx, pdf_dict_get(ctx, stream, PDF_NAME(Filter))),
                             std::string(reinterpret_cast<char*>(data), size)});
            fz_drop_buffer(ctx, buffer);
        }
        pdf_drop_obj(ctx, obj);
    }
    pdf_drop_document(ctx, doc);
    return fonts;
}

// The characters whose glyphs have an outline in the program, through FreeType.
std::set<uint32_t> drawnCharacters(const std::string& program)
{
    std::set<uint32_t> drawn;
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    // FreeType returns 0 on success, hence the negation. It reads the bytes in place, so program
    // has to outlive the face. If the font can't be opened the set stays empty and the callers'
    // comparisons fail.
    if (!FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(program.data()), FT_Long(program.size()), 0, &face)) {
        FT_UInt glyph = 0;
        // The walk follows the font's character map and ends at glyph 0. A mapped character may
        // still have an empty outline after the cut, so the points are counted too.
        // FT_LOAD_NO_SCALE loads in font units, which needs no pixel size set beforehand.
        for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph))
            if (!FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) && face->glyph->outline.n_points > 0)
                drawn.insert(uint32_t(c));
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return drawn;
}

::testing::AssertionResult sanitized(const FixtureFolder& folder, const std::string& program)
{
    folder.writeFile("face.ttf", program);
    // The tool's exit code decides; its output becomes the failure message.
    const ToolResult result = runTool({"ots-sanitize", folder.file("face.ttf").string(), folder.file("clean.ttf").string()});
    if (result.exitCode != 0)
        return ::testing::AssertionFailure() << result.output;
    return ::testing::AssertionSuccess();
}

// Extraction has to turn the font's codes back into Unicode, so finding a value here proves more
// than that its glyphs are drawn.
std::string text(const std::filesystem::path& file) { return runTool({"pdftotext", file.string(), "-"}).output; }

}  // namespace

TEST(CJKFieldFont, ATypedFieldEmbedsOneFaceCutToItsCharacters)
{
    if (!std::filesystem::exists(kCollection))
        GTEST_SKIP() << "no WenQuanYi Zen Hei";
    Filled form;
    // Measured on the input file; the save below goes to another name, so the two sizes can be
    // compared.
    const auto before = std::filesystem::file_size(form.folder.file("fields.pdf"));
    form.fill(0, "\xE4\xB8\xAD\xE6\x96\x87");  // 中文
    saveAndJson(*form.open.doc, form.folder, "one.pdf");
    const auto file = form.folder.file("one.pdf");
    // A few kilobytes more, not the 16 MB collection.
    EXPECT_LT(std::filesystem::file_size(file), before + 40000);
    const std::vector<EmbeddedFont> fonts = embeddedFonts(file);
    ASSERT_EQ(fonts.size(), 1u);
    // A single TrueType font starts with the bytes 00 01 00 00, a collection with "ttcf". The
    // explicit length 4 is needed because the literal begins with a zero byte.
    EXPECT_EQ(fonts[0].program.compare(0, 4, std::string("\0\1\0\0", 4)), 0) << "one face, not the collection";
    EXPECT_EQ(fonts[0].filter, "FlateDecode");
    // Equality of sets catches both a lost character and one that should have been cut.
    EXPECT_EQ(drawnCharacters(fonts[0].program), (std::set<uint32_t>{0x4E2D, 0x6587}));
    EXPECT_TRUE(sanitized(form.folder, fonts[0].program));
    EXPECT_NE(text(file).find("\xE4\xB8\xAD\xE6\x96\x87"), std::string::npos);
}

TEST(CJKFieldFont, FieldsShareTheFaceAndItsProgramFollowsTheirValues)
{
    if (!std::filesystem::exists(kCollection))
        GTEST_SKIP() << "no WenQuanYi Zen Hei";
    Filled form;
    form.fill(0, "\xE4\xB8\xAD\xE6\x96\x87");  // 中文
    form.fill(1, "\xE6\x97\xA5\xE6\x9C\xAC");  // 日本
    // Latin text adds nothing to the Chinese face: the set expected below holds the four Chinese
    // characters and none of these letters.
    form.fill(2, "Plain");
    saveAndJson(*form.open.doc, form.folder, "shared.pdf");
    std::vector<EmbeddedFont> fonts = embeddedFonts(form.folder.file("shared.pdf"));
    ASSERT_EQ(fonts.size(), 1u) << "one font for the face, whichever field shows it";
    EXPECT_EQ(drawnCharacters(fonts[0].program), (std::set<uint32_t>{0x4E2D, 0x6587, 0x65E5, 0x672C}));

    // The first field's new value: its old characters leave the program, the second field's stay.
    form.fill(0, "\xE4\xBD\xA0\xE5\xA5\xBD");  // 你好
    // The second save comes from the same open document, so the program must be cut again from the
    // current values, not from what the first save left.
    saveAndJson(*form.open.doc, form.folder, "changed.pdf");
    const auto file = form.folder.file("changed.pdf");
    fonts = embeddedFonts(file);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(drawnCharacters(fonts[0].program), (std::set<uint32_t>{0x4F60, 0x597D, 0x65E5, 0x672C}));
    EXPECT_TRUE(sanitized(form.folder, fonts[0].program));
    const std::string shown = text(file);
    for (const char* value : {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE6\x97\xA5\xE6\x9C\xAC", "Plain"})
        EXPECT_NE(shown.find(value), std::string::npos) << value;
}

TEST(CJKFieldFont, TheRunningDocumentDrawsNewCharactersAfterASave)
{
    if (!std::filesystem::exists(kCollection))
        GTEST_SKIP() << "no WenQuanYi Zen Hei";
    Filled form;
    form.fill(0, "\xE4\xB8\xAD");  // 中
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = form.open.doc->GetDocument();
    // The font as a renderer loads it from the field's appearance.
    auto loaded = [&] {
        // Looks at field 0 on both calls, so the second one shows what field 1's typing did to the
        // font that field 0 uses.
        pdf_obj* fonts = pdf_dict_getp(ctx, form.widgets[0]->GetDict(), "AP/N/Resources/Font");
        // Searches by subtype so that the test doesn't depend on the resource name. The caller
        // owns the font returned and has to drop it.
        for (int i = 0; i < pdf_dict_len(ctx, fonts); ++i) {
            pdf_obj* font = pdf_dict_get_val(ctx, fonts, i);
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type0)))
                return pdf_load_font(ctx, doc, nullptr, font);
        }
        return static_cast<pdf_font_desc*>(nullptr);
    };
    auto outlined = [&](pdf_font_desc* font, int character) {
        // Glyph 0 means the face doesn't map the character, which counts as not drawn, just like
        // an empty outline.
        auto face = static_cast<FT_Face>(fz_font_ft_face(ctx, font->font));
        const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(character));
        return glyph && !FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) && face->glyph->outline.n_points > 0;
    };
    // Written, the program holds the one glyph shown; the field typed next draws its own too.
    saveAndJson(*form.open.doc, form.folder, "first.pdf");
    pdf_font_desc* first = loaded();
    ASSERT_TRUE(first);
    EXPECT_TRUE(outlined(first, 0x4E2D));
    EXPECT_FALSE(outlined(first, 0x6587));
    form.fill(1, "\xE6\x96\x87");  // 文
    // MuPDF keeps loaded fonts in a store, so this load must not be answered with the earlier
    // font, which has no outline for 文.
    pdf_font_desc* second = loaded();
    ASSERT_TRUE(second);
    EXPECT_TRUE(outlined(second, 0x4E2D));
    EXPECT_TRUE(outlined(second, 0x6587));
    pdf_drop_font(ctx, first);
    pdf_drop_font(ctx, second);
}

TEST(CJKFieldFont, AppearancesBuiltForValuesWithoutOneShareTheFaceToo)
{
    if (!std::filesystem::exists(kCollection))
        GTEST_SKIP() << "no WenQuanYi Zen Hei";
    // Values a form brings without appearances: 中文, 日本 and 中.
    Filled form({"4E2D6587", "65E5672C", "4E2D"});
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = form.open.doc->GetDocument();
    for (auto& widget : form.widgets) {
        VTQWidgetAppearance built;
        // Building hands back content, size and resources without putting them on the widget, so
        // the loop wraps them in a form XObject itself.
        ASSERT_TRUE(VTQBuildWidgetAppearance(*widget, &built));
        fz_buffer* content = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(built.content.data()),
                                                             built.content.size());
        pdf_obj* stream = pdf_add_stream(ctx, doc, content, nullptr, 0);
        pdf_dict_put(ctx, stream, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_obj* box = pdf_dict_put_array(ctx, stream, PDF_NAME(BBox), 4);
        for (float v : {0.0f, 0.0f, built.width, built.height})
            pdf_array_push_real(ctx, box, v);
        pdf_dict_put(ctx, stream, PDF_NAME(Resources), built.resources);
        // Installed as the normal appearance, so that the save and the text extraction below see
        // it.
        pdf_dict_put(ctx, pdf_dict_put_dict(ctx, widget->GetDict(), PDF_NAME(AP), 1), PDF_NAME(N), stream);
        pdf_drop_obj(ctx, stream);
        // The dictionary took its own reference to the resources, so the one from the build is
        // released here.
        pdf_drop_obj(ctx, built.resources);
        fz_drop_buffer(ctx, content);
    }
    saveAndJson(*form.open.doc, form.folder, "missing.pdf");
    const auto file = form.folder.file("missing.pdf");
    const std::vector<EmbeddedFont> fonts = embeddedFonts(file);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].filter, "FlateDecode");
    // The third value, 中, is already in the first, so three values need four glyphs.
    EXPECT_EQ(drawnCharacters(fonts[0].program), (std::set<uint32_t>{0x4E2D, 0x6587, 0x65E5, 0x672C}));
    EXPECT_TRUE(sanitized(form.folder, fonts[0].program));
    const std::string shown = text(file);
    // The third value isn't searched for: 中 would be found inside 中文 and prove nothing.
    for (const char* value : {"\xE4\xB8\xAD\xE6\x96\x87", "\xE6\x97\xA5\xE6\x9C\xAC"})
        EXPECT_NE(shown.find(value), std::string::npos) << value;
}
