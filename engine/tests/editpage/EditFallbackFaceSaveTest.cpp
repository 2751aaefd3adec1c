// A face the editor adds for characters the paragraph's own face lacks is built whole in the
// open document, so that later typing finds every glyph; what a save writes of it is cut to the
// glyphs the text shows, under a subset name, and typing after a save and saving again keeps
// every glyph the text shows by then.
#include "EditPageFixtures.h"
#include "FontFixtures.h"
#include "RenderTestSupport.h"

#include "core/document/VTQEngineContext.h"
#include "support/PdfFromObjects.h"
#include "support/PdfPageBytes.h"

#include <mupdf/pdf.h>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

using namespace orlo::test;

namespace {

const std::filesystem::path kFallbackManual = "/usr/share/R/doc/manual/R-intro.pdf";

using fontfixture::EmbeddedProgram;

// What a program draws: how many of its glyphs have outlines, and which of the characters
// reach a glyph with an outline.
struct Drawn {
    int outlined = 0;
    std::u32string characters;
};

Drawn drawnBy(const EmbeddedProgram& program, const std::u32string& wanted)
{
    Drawn drawn;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return drawn;
    if (FT_New_Memory_Face(library, program.bytes.data(), FT_Long(program.bytes.size()), 0, &face) == 0) {
        auto outlined = [&](FT_UInt gid) {
            return FT_Load_Glyph(face, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0 &&
                   face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0;
        };
        for (FT_Long g = 0; g < face->num_glyphs; ++g)
            drawn.outlined += outlined(FT_UInt(g)) ? 1 : 0;
        for (char32_t c : wanted)
            if (const FT_UInt gid = FT_Get_Char_Index(face, c); gid && outlined(gid))
                drawn.characters += c;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return drawn;
}

// The glyph a face of a font file gives the character and the points of its outline; 0, 0 when
// it has none.
std::pair<FT_UInt, int> glyphOf(const std::vector<unsigned char>& bytes, int faceIndex, char32_t character)
{
    std::pair<FT_UInt, int> glyph{0, 0};
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return glyph;
    if (FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), faceIndex, &face) == 0) {
        glyph.first = FT_Get_Char_Index(face, character);
        if (glyph.first && FT_Load_Glyph(face, glyph.first, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
            glyph.second = face->glyph->outline.n_points;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyph;
}

bool subsetName(const std::string& name)
{
    if (name.size() < 8 || name[6] != '+')
        return false;
    for (int i = 0; i < 6; ++i)
        if (!std::isupper(static_cast<unsigned char>(name[size_t(i)])))
            return false;
    return true;
}

// The manual copied to the folder, "function" on its page replaced by `first` and saved as asked,
// then, with `after`, that typed behind "designers" and saved again the same way: the file saved
// last, empty when the page or its words are not found.
std::filesystem::path typeAndSave(const FixtureFolder& folder, _VTQPDFDocumentSaveType save, const char* first,
                                  const char* after)
{
    const auto source = folder.file("intro.pdf");
    std::filesystem::copy_file(kFallbackManual, source);
    auto page = openForEditing(source, 38);
    VTQPDFEditCharRange r;
    VTQPDFEditTextArea* area = page ? page->findWord("function", r) : nullptr;
    if (!area) {
        ADD_FAILURE() << "no word \"function\" on the page";
        return {};
    }
    area->ReplaceText(r, first, 1, true);
    auto saveAs = [&](const std::string& name) {
        page->edit->EndEdit();
        const auto target = save == VTQPDFDocumentSaveFull ? folder.file(name) : source;
        EXPECT_TRUE(page->doc->SaveAsCopy(target.c_str(), save, 0));
        return target;
    };
    auto saved = saveAs("first.pdf");
    if (after) {
        area = page->findWord("designers", r);
        if (!area) {
            ADD_FAILURE() << "no word \"designers\" on the page";
            return {};
        }
        area->InsertText(r.end_pos, after, 1, true);
        saved = saveAs("second.pdf");
    }
    return saved;
}

// The faces the saves added are cuts under subset names, holding the shown glyphs and the few
// a cut keeps besides (glyph 0, components), which together draw every shown character; `each`
// looks further at a program and what it draws.
void expectCutFaces(const std::filesystem::path& saved, const std::u32string& shown,
                    const std::function<void(const EmbeddedProgram&, const Drawn&)>& each = {})
{
    EXPECT_EQ(runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    // The manual's own fonts are Type 1 (FontFile): these are the faces the editor added.
    const std::vector<EmbeddedProgram> programs = fontfixture::embeddedPrograms(saved);
    ASSERT_FALSE(programs.empty()) << "no face was added for the characters";
    std::u32string drawnAll;
    for (const EmbeddedProgram& program : programs) {
        EXPECT_TRUE(subsetName(program.name)) << program.name;
        const Drawn drawn = drawnBy(program, shown);
        EXPECT_LT(drawn.outlined, 16) << program.name;
        drawnAll += drawn.characters;
        if (each)
            each(program, drawn);
    }
    for (char32_t ch : shown)
        EXPECT_NE(drawnAll.find(ch), std::u32string::npos) << "U+" << std::hex << uint32_t(ch);
}

struct SaveCase {
    const char* name;
    _VTQPDFDocumentSaveType save;
    bool typeAfterSave;  // more characters of the fallback face typed after the first save
};
// A first save, and the save again after typing that follows an appended update.
const SaveCase kSavedAndSavedAgain[] = {
    {"a full save", VTQPDFDocumentSaveFull, false},
    {"typing after an appended update, appended again", VTQPDFDocumentSaveIncremental, true},
};

// Page 39 of the file as MuPDF (mutool) and as poppler (pdftoppm) draw it.
std::vector<PpmImage> drawnPage(const FixtureFolder& folder, const std::filesystem::path& pdf)
{
    const std::string stem = folder.file(pdf.stem().string()).string();
    EXPECT_EQ(runTool({"mutool", "draw", "-q", "-r", "100", "-o", stem + "-mupdf.ppm", pdf.string(), "39"}).exitCode, 0);
    EXPECT_EQ(runTool({"pdftoppm", "-r", "100", "-f", "39", "-l", "39", "-singlefile", pdf.string(), stem + "-poppler"}).exitCode, 0);
    return {readPpm(stem + "-mupdf.ppm"), readPpm(stem + "-poppler.ppm")};
}

}  // namespace

TEST(EditFallbackFaceSaveTest, SavedFallbackFaceHoldsTheGlyphsTheTextShowsUnderASubsetName)
{
    if (!std::filesystem::exists(kFallbackManual))
        GTEST_SKIP() << kFallbackManual << " is not installed";
    const SaveCase cases[] = {
        {"a full save", VTQPDFDocumentSaveFull, false},
        {"an update appended to the file", VTQPDFDocumentSaveIncremental, false},
        {"typing after a full save, saved again", VTQPDFDocumentSaveFull, true},
        {"typing after an appended update, appended again", VTQPDFDocumentSaveIncremental, true},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        // "fünctionΩ", then "ΣΔ"
        const auto saved = typeAndSave(folder, c.save, "f\xC3\xBCnction\xCE\xA9", c.typeAfterSave ? "\xCE\xA3\xCE\x94" : nullptr);
        if (!saved.empty())
            expectCutFaces(saved, c.typeAfterSave ? U"\u03A9\u03A3\u0394" : U"\u03A9");
    }
}

// A face taken from an installed collection (.ttc, .otc) is written as that face alone, cut to
// the glyphs the text shows like any other: the file grows by those glyphs, not by the
// collection; text typed after a save still finds the rest of the face.
TEST(EditFallbackFaceSaveTest, SavedCollectionFaceIsTheFaceAloneCutToTheGlyphsShown)
{
    if (!std::filesystem::exists(kFallbackManual))
        GTEST_SKIP() << kFallbackManual << " is not installed";
    const std::string pattern = ":lang=zh-cn:charset=4e2d";
    const std::string collection = runTool({"fc-match", "-f", "%{file}", pattern}).output;
    const std::string suffix = collection.size() > 4 ? collection.substr(collection.size() - 4) : std::string();
    if (suffix != ".ttc" && suffix != ".otc")
        GTEST_SKIP() << "the installed face for Chinese text is not in a collection: '" << collection << "'";
    const int faceIndex = std::stoi(runTool({"fc-match", "-f", "%{index}", pattern}).output) & 0xFFFF;
    std::ifstream in(collection, std::ios::binary);
    const std::vector<unsigned char> installed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const SaveCase& c : kSavedAndSavedAgain) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        // "中文", then "字"
        const auto saved = typeAndSave(folder, c.save, "\xE4\xB8\xAD\xE6\x96\x87", c.typeAfterSave ? "\xE5\xAD\x97" : nullptr);
        if (saved.empty())
            continue;
        // The whole face is megabytes; a few glyphs and their tables are kilobytes.
        EXPECT_LT(std::filesystem::file_size(saved), std::filesystem::file_size(kFallbackManual) + 200 * 1024);
        // The codes written are the face's glyph ids: the cut holds the face's own outline at each.
        expectCutFaces(saved, c.typeAfterSave ? U"\u4E2D\u6587\u5B57" : U"\u4E2D\u6587",
                       [&](const EmbeddedProgram& program, const Drawn& drawn) {
                           for (char32_t ch : drawn.characters)
                               EXPECT_EQ(glyphOf(program.bytes, 0, ch), glyphOf(installed, faceIndex, ch))
                                   << program.name << " U+" << std::hex << uint32_t(ch);
                       });
        EXPECT_NE(runTool({"pdftotext", "-f", "39", "-l", "39", saved.string(), "-"}).output.find("\xE4\xB8\xAD\xE6\x96\x87"),
                  std::string::npos);
    }
}

// A face of PostScript outlines, an OpenType program that the document holds as FontFile3, is
// cut like a TrueType one: the file grows by the glyphs shown, not by the face, pdffonts takes
// it for a subset, and MuPDF and poppler draw the page as they do with the whole face.
TEST(EditFallbackFaceSaveTest, SavedPostScriptFallbackFaceIsCutToTheGlyphsShown)
{
    if (!std::filesystem::exists(kFallbackManual))
        GTEST_SKIP() << kFallbackManual << " is not installed";
    const std::filesystem::path face = fontfixture::inter("Inter-Regular.otf");
    if (!std::filesystem::exists(face))
        GTEST_SKIP() << face << " is not installed";
    // The face is the only one installed, so it is the one found for the Greek letters.
    FixtureFolder fonts;
    std::filesystem::copy_file(face, fonts.file(face.filename().string()));
    const fontfixture::InstalledFonts installed(fonts.path());
    std::ifstream in(face, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    for (const SaveCase& c : kSavedAndSavedAgain) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        // "fünctionΩ", then "ΣΔ"
        const auto saved = typeAndSave(folder, c.save, "f\xC3\xBCnction\xCE\xA9", c.typeAfterSave ? "\xCE\xA3\xCE\x94" : nullptr);
        if (saved.empty())
            continue;
        // The face is 250 kilobytes; a few glyphs and the empty places of the rest are a few.
        EXPECT_LT(std::filesystem::file_size(saved), std::filesystem::file_size(kFallbackManual) + 20 * 1024);
        expectCutFaces(saved, c.typeAfterSave ? U"\u03A9\u03A3\u0394" : U"\u03A9",
                       [&](const EmbeddedProgram& program, const Drawn&) {
                           EXPECT_TRUE(program.postScript) << program.name;
                           EXPECT_EQ(std::string(program.bytes.begin(), program.bytes.begin() + 4), "OTTO") << program.name;
                           EXPECT_LT(program.stored * 20, whole.size()) << program.name << ": " << program.stored << " bytes";
                           std::printf("%s: the face's %zu bytes cut to %zu, stored in %zu\n", program.name.c_str(),
                                       whole.size(), program.bytes.size(), program.stored);
                       });
        bool listed = false;
        std::istringstream rows(runTool({"pdffonts", saved.string()}).output);
        for (std::string row; std::getline(rows, row);) {
            if (row.find("Inter") == std::string::npos)
                continue;
            listed = true;
            std::istringstream words(row);
            const std::vector<std::string> columns{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
            ASSERT_GE(columns.size(), 7u) << row;
            EXPECT_EQ(columns[columns.size() - 5], "yes") << row;  // emb
            EXPECT_EQ(columns[columns.size() - 4], "yes") << row;  // sub
        }
        EXPECT_TRUE(listed) << runTool({"pdffonts", saved.string()}).output;

        const std::vector<PpmImage> cut = drawnPage(folder, saved);
        const std::vector<PpmImage> uncut = drawnPage(folder, withPostScriptPrograms(folder, saved, whole));
        for (size_t reader = 0; reader < cut.size(); ++reader) {
            SCOPED_TRACE(reader == 0 ? "MuPDF" : "poppler");
            EXPECT_FALSE(cut[reader].rgb.empty());
            EXPECT_TRUE(cut[reader].rgb == uncut[reader].rgb) << "the cut face draws otherwise than the whole one";
        }
    }
}

namespace {

// How a page of the file holds its resources: the number of the resources it draws with (0 for
// a dictionary of its own), whether it inherits them, the number of their font dictionary (0
// for one of their own) and the object each font name stands for.
struct HeldResources {
    int number = 0;
    bool inherited = false;
    int fontNumber = 0;
    std::map<std::string, int> fonts;
};

HeldResources heldResources(const std::filesystem::path& file, int pageIndex)
{
    HeldResources held;
    VTQPDFDocument document;
    EXPECT_EQ(document.LoadDocument(file.c_str(), nullptr), 0) << file;
    fz_context* ctx = vtq::ctx();
    pdf_obj* page = pdf_lookup_page_obj(ctx, document.GetDocument(), pageIndex);
    pdf_obj* resources = pdf_dict_get(ctx, page, PDF_NAME(Resources));
    held.inherited = !resources;
    if (!resources)
        resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
    held.number = pdf_to_num(ctx, resources);
    pdf_obj* fonts = pdf_dict_get(ctx, resources, PDF_NAME(Font));
    held.fontNumber = pdf_to_num(ctx, fonts);
    for (int i = 0; i < pdf_dict_len(ctx, fonts); ++i)
        held.fonts[pdf_to_name(ctx, pdf_dict_get_key(ctx, fonts, i))] = pdf_to_num(ctx, pdf_dict_get_val(ctx, fonts, i));
    return held;
}

}  // namespace

// A face the page's fonts lack, entered for typed text, goes into resources of the page's own
// when it holds them as an object (which other pages may share, as the content written for the
// page does not) or inherits them from the page tree: the other pages draw as they did, and the
// update carries neither the shared object nor them. The copy names the same fonts. Undone, the
// page holds its resources as it did.
TEST(EditFallbackFaceSaveTest, AFaceEnteredInSharedResourcesLeavesTheOtherPagesAsTheyWere)
{
    const auto stream = [](const std::string& data) {
        return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    const std::string helvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    const std::string fonts = "<< /Font << /F1 5 0 R >> >>";
    struct Case {
        const char* name;
        std::string pages, first, second, eighth;  // the page tree, the two pages' entries, object 8
        std::set<int> shared;  // what the update must not carry
    };
    const Case cases[] = {
        {"one resources object for both pages", "", "/Resources 8 0 R", "/Resources 8 0 R", fonts, {8}},
        {"resources inherited from the page tree", "/Resources " + fonts, "", "", "<< >>", {2}},
        {"one font dictionary in both pages' resources", "", "/Resources << /Font 8 0 R >>",
         "/Resources << /Font 8 0 R >>", "<< /F1 5 0 R >>", {8}},
        {"a resources object the page alone uses", "", "/Resources 8 0 R", "/Resources " + fonts, fonts, {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto page = [](const std::string& entries, int contents) {
            return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] " + entries + " /Contents " +
                   std::to_string(contents) + " 0 R >>";
        };
        folder.writeFile("shared.pdf",
                         pdfFromObjects({"<< /Type /Catalog /Pages 2 0 R >>",
                                         "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 " + c.pages + " >>",
                                         page(c.first, 6), page(c.second, 7), helvetica,
                                         stream("BT /F1 14 Tf 40 300 Td (One word after) Tj ET"),
                                         stream("BT /F1 14 Tf 40 300 Td (Second page) Tj ET"), c.eighth}));
        const auto file = folder.file("shared.pdf");
        const HeldResources first = heldResources(file, 0), second = heldResources(file, 1);
        const std::vector<std::string> asRead = pageContentAndResources(file);
        ASSERT_EQ(asRead.size(), 2u);

        auto edited = openForEditing(file);
        ASSERT_TRUE(edited);
        VTQPDFEditCharRange range;
        VTQPDFEditTextArea* area = edited->findWord("word", range);
        ASSERT_NE(area, nullptr);
        area->ReplaceText(range, "w\xCE\xA9rd", 1, true);  // "wΩrd": Helvetica's encoding has no Ω
        edited->edit->SyncContent();
        edited->edit->EndEdit();
        const std::string before = folder.readFile("shared.pdf");
        ASSERT_TRUE(edited->doc->SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0));
        EXPECT_TRUE(qpdfCheck(file));
        const std::string update = folder.readFile("shared.pdf").substr(before.size());
        std::set<int> carried = objectsDefinedIn(update);
        EXPECT_TRUE(carried.count(3)) << update;
        for (int num : c.shared)
            EXPECT_FALSE(carried.count(num)) << num << "\n" << update;
        EXPECT_FALSE(carried.count(4)) << update;
        EXPECT_NE(runTool({"pdftotext", "-f", "1", "-l", "1", file.string(), "-"}).output.find("w\xCE\xA9rd"), std::string::npos);

        const HeldResources nowFirst = heldResources(file, 0), nowSecond = heldResources(file, 1);
        EXPECT_EQ(nowSecond.number, second.number);
        EXPECT_EQ(nowSecond.inherited, second.inherited);
        EXPECT_EQ(nowSecond.fontNumber, second.fontNumber);
        EXPECT_EQ(nowSecond.fonts, second.fonts);
        EXPECT_EQ(pageContentAndResources(file)[1], asRead[1]);
        EXPECT_FALSE(nowFirst.inherited);
        EXPECT_EQ(nowFirst.number, 0);
        EXPECT_EQ(nowFirst.fontNumber, 0);
        ASSERT_EQ(nowFirst.fonts.size(), 2u);
        EXPECT_EQ(nowFirst.fonts.begin()->second, 5) << nowFirst.fonts.begin()->first << ": the same Helvetica, not a copy";

        // Every edit undone: the page holds its resources as it did when read.
        while (edited->edit->CanUndo()) {
            edited->edit->Undo();
            edited->edit->SyncContent();
        }
        const auto undone = folder.file("undone.pdf");
        ASSERT_TRUE(edited->save(undone));
        EXPECT_TRUE(qpdfCheck(undone));
        const HeldResources back = heldResources(undone, 0);
        EXPECT_EQ(back.inherited, first.inherited);
        EXPECT_EQ(back.number != 0, first.number != 0);
        EXPECT_EQ(back.fontNumber != 0, first.fontNumber != 0);
        EXPECT_EQ(pageContentAndResources(undone), asRead);
    }
}
