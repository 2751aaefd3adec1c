#include "AppearanceFixture.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/forms/VTQPDFWidget.h"

#include <mupdf/pdf.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

using namespace orlo::test;

namespace {

// An installed face with PostScript outlines in an OpenType program.
std::string postScriptFace()
{
    return runTool({"fc-match", "-f", "%{file}", "Inter:style=Regular:fontformat=CFF"}).output;
}

std::string fileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Calls `visit` with every font program of the file that is a FontFile3 stream.
void forEachPostScriptProgram(fz_context* ctx, pdf_document* doc, const std::function<void(pdf_obj*)>& visit)
{
    for (int num = 1; num < pdf_xref_len(ctx, doc); ++num) {
        pdf_obj* obj = pdf_load_object(ctx, doc, num);
        if (pdf_obj* program = pdf_dict_get(ctx, obj, PDF_NAME(FontFile3)))
            visit(program);
        pdf_drop_obj(ctx, obj);
    }
}

struct Program {
    std::string bytes;  // decoded
    size_t stored = 0;  // the size the file gives it
};

// The FontFile3 programs of a file.
std::vector<Program> postScriptPrograms(const std::filesystem::path& file)
{
    fz_context* ctx = vtq::ctx();
    std::vector<Program> programs;
    pdf_document* doc = pdf_open_document(ctx, file.c_str());
    forEachPostScriptProgram(ctx, doc, [&](pdf_obj* program) {
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, program, PDF_NAME(Subtype)), PDF_NAME(OpenType)));
        fz_buffer* bytes = pdf_load_stream(ctx, program);
        fz_buffer* raw = pdf_load_raw_stream(ctx, program);
        programs.push_back({std::string(reinterpret_cast<char*>(bytes->data), bytes->len), raw->len});
        fz_drop_buffer(ctx, raw);
        fz_drop_buffer(ctx, bytes);
    });
    pdf_drop_document(ctx, doc);
    return programs;
}

// pdffonts' rows of the file (the two heading lines left out).
std::vector<std::string> fontRows(const std::filesystem::path& file)
{
    std::vector<std::string> rows = linesOf(runTool({"pdffonts", file.string()}).output);
    rows.erase(rows.begin(), rows.begin() + std::min<size_t>(2, rows.size()));
    return rows;
}

// What a save of text drawn in the face must be: the face cut to a tagged subset far smaller
// than the face, the text read back, and the page drawn as with the whole face.
void expectCutFace(const AppearanceFixture& f, const std::filesystem::path& file, const std::string& face,
                   const std::string& text)
{
    const std::vector<std::string> rows = fontRows(file);
    ASSERT_EQ(rows.size(), 1u) << runTool({"pdffonts", file.string()}).output;
    std::istringstream row(rows[0]);
    const std::vector<std::string> columns{std::istream_iterator<std::string>(row), std::istream_iterator<std::string>()};
    ASSERT_GE(columns.size(), 7u) << rows[0];
    EXPECT_EQ(columns[0].find('+'), 6u) << rows[0];
    EXPECT_NE(columns[0].find("Inter"), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("CID Type 0C (OT)"), std::string::npos) << rows[0];
    EXPECT_EQ(columns[columns.size() - 5], "yes") << rows[0];  // emb
    EXPECT_EQ(columns[columns.size() - 4], "yes") << rows[0];  // sub

    const std::vector<Program> programs = postScriptPrograms(file);
    ASSERT_EQ(programs.size(), 1u);
    // A dozen glyphs of a face of 2,500 take a few kilobytes, their empty places next to nothing.
    EXPECT_LT(programs[0].stored * 40, face.size()) << programs[0].stored << " of " << face.size() << " bytes";
    EXPECT_EQ(programs[0].bytes.compare(0, 4, "OTTO"), 0);
    std::printf("%s: the face's %zu bytes cut to %zu, stored in %zu\n", file.filename().c_str(), face.size(),
                programs[0].bytes.size(), programs[0].stored);
    f.folder.writeFile("cut.otf", programs[0].bytes);
    const ToolResult sanitized = runTool({"ots-sanitize", f.folder.file("cut.otf").string(), f.folder.file("clean.otf").string()});
    EXPECT_EQ(sanitized.exitCode, 0) << sanitized.output;

    std::string words = runTool({"pdftotext", file.string(), "-"}).output;
    EXPECT_NE(words.find(text), std::string::npos) << words;

    const PpmImage cut = f.render(file, 150);
    const PpmImage whole = f.render(withPostScriptPrograms(f.folder, file, face), 150);
    ASSERT_EQ(cut.rgb.size(), whole.rgb.size());
    EXPECT_TRUE(cut.rgb == whole.rgb) << "the cut face draws otherwise than the whole one";
    int ink = 0;
    for (size_t i = 0; i < cut.rgb.size(); i += 3)
        ink += cut.rgb[i] < 128;
    EXPECT_GT(ink, 100) << "no text drawn";
}

// Sets a text entry of an annotation.
void putText(pdf_obj* annot, pdf_obj* key, const char* text)
{
    pdf_dict_put_text_string(vtq::ctx(), annot, key, text);
}

}  // namespace

// A free text and a text field drawn in an OpenType face of CFF outlines, of its own file or the
// first of a collection, embed it as a subset of the glyphs they show, named with a tag; an edit
// that needs glyphs the subset lacks still draws them, at once and after the next save.
TEST(PostScriptFace, FreeTextAndFieldEmbedTheGlyphsTheyShow)
{
    const std::string path = postScriptFace();
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(fileBytes(path).compare(0, 4, "OTTO"), 0) << path;
    const std::string face = fileBytes(path);
    // The face and another one of CFF outlines in one collection, made by fontTools.
    FixtureFolder fonts;
    const std::string collection = fonts.file("faces.otc").string();
    const std::string other = runTool({"fc-match", "-f", "%{file}", "Nimbus Sans:style=Regular:fontformat=CFF"}).output;
    ASSERT_EQ(runTool({"/usr/bin/python3", "-c",
                       "import sys\nfrom fontTools.ttLib import TTFont\nfrom fontTools.ttLib.ttCollection import TTCollection\n"
                       "c = TTCollection()\nc.fonts = [TTFont(sys.argv[1]), TTFont(sys.argv[2])]\nc.save(sys.argv[3])\n",
                       path, other, collection})
                  .exitCode,
              0);

    const struct {
        const char* name;
        const char* annot;
        pdf_obj* key;
        const std::string& file;
    } cases[] = {
        {"free text", "<< /Type /Annot /Subtype /FreeText /Rect [20 150 280 250] /DA (/Helvetica 14 Tf 0 g) >>",
         PDF_NAME(Contents), path},
        {"text field", "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [20 150 280 190] /DA (/Helv 14 Tf 0 g) >>",
         PDF_NAME(V), path},
        {"text field, collection", "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [20 150 280 190] /DA (/Helv 14 Tf 0 g) >>",
         PDF_NAME(V), collection},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppearanceFixture f({c.annot});
        ASSERT_TRUE(f.doc);
        const bool field = c.key == PDF_NAME(V);
        std::unique_ptr<VTQPDFAnnotation> annotation(field ? VTQPDFAnnotation::LoadAnnotation(f.page.get(), 0) : nullptr);
        auto* widget = dynamic_cast<VTQPDFWidget*>(annotation.get());
        ASSERT_TRUE(!field || widget);
        auto draw = [&](const char* text) {
            putText(f.annot(0), c.key, text);
            return field ? widget->UpdateFormAp(0, c.file.c_str(), "OrloF1")
                         : f.engine(0).UpdateFreetextAP(0, c.file.c_str(), "OrloF1");
        };

        ASSERT_EQ(draw("Quick fox"), 1);
        expectCutFace(f, f.save("first.pdf"), face, "Quick fox");
        // Letters the first cut lacks draw at once, and the next save cuts them in: the box
        // draws the same before and after it.
        ASSERT_EQ(draw("Jumbo wiz 42"), 1);
        std::unique_ptr<VTQPDFAnnotation> shown(VTQPDFAnnotation::LoadAnnotation(f.page.get(), 0));
        ASSERT_TRUE(shown);
        TestBitmap session(520, 200), saved(520, 200);
        ASSERT_EQ(shown->GetAppearance(session.bitmap, 2.0f, 0, false), 1);
        expectCutFace(f, f.save("second.pdf"), face, "Jumbo wiz 42");
        ASSERT_EQ(shown->GetAppearance(saved.bitmap, 2.0f, 0, false), 1);
        EXPECT_EQ(maxDifference(session, saved), 0);
        int ink = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 520; ++x)
                ink += session.channel(x, y, 0) < 128;
        EXPECT_GT(ink, 200) << "the new letters are not drawn";
    }
}
