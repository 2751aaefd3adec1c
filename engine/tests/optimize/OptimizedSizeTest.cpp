// The optimised save of manual-shaped files: nothing of the document is lost, what the source
// packed into object streams is packed again, and the file written is never larger than its
// source.
#include "ManualFixture.h"
#include "OptimizeFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQPDFDocument.h"
#include "core/optimize/OPT_OPTIMIZE.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace orlo::test;

namespace {

constexpr uint32_t kLossless = OPT_RM_EMPTY_OBJECTS | OPT_FLATE_UNCOMPRESSED | OPT_LZW_TO_FLATE;
const ManualShape kShape{4, 40, 6, 2};  // 50 pages, 880 links

// Every link of every page as qpdf reads it: page, rectangle and its /Dest or /A, with the pages
// it leads to given by index; the page count last.
const char* kLinkSummary = R"(
import json, sys
j = json.load(sys.stdin)
objects = j["qpdf"][1]
pages = [p["object"] for p in j["pages"]]
index = {r: i for i, r in enumerate(pages)}
def value(ref):
    o = objects.get("obj:" + ref, {})
    return o["value"] if "value" in o else o.get("stream", {}).get("dict")
def norm(v):
    if isinstance(v, str) and v.endswith(" R"):
        return "page %d" % index[v] if v in index else norm(value(v))
    if isinstance(v, list):
        return [norm(x) for x in v]
    if isinstance(v, dict):
        return {k: norm(x) for k, x in v.items() if k != "/P"}
    if isinstance(v, (int, float)) and not isinstance(v, bool):
        return round(float(v), 3)
    return v
for i, p in enumerate(pages):
    for k, a in enumerate(norm(value(p).get("/Annots", []))):
        key = "/Dest" if "/Dest" in a else "/A" if "/A" in a else "none"
        print(i, k, json.dumps(a.get("/Rect")), key, json.dumps(a.get(key), sort_keys=True))
print("pages", len(pages))
)";

std::vector<std::string> linkSummary(const FixtureFolder& folder, const std::filesystem::path& pdf,
                                     const std::string& password = {})
{
    auto json = folder.file(pdf.stem().string() + ".json");
    std::vector<std::string> argv = {"qpdf", "--json", "--json-key=pages", "--json-key=qpdf"};
    if (!password.empty())
        argv.push_back("--password=" + password);
    argv.insert(argv.end(), {pdf.string(), json.string()});
    ToolResult r = runTool(argv);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    folder.writeFile("summary.py", kLinkSummary);
    r = runTool({"sh", "-c", "python3 '" + folder.file("summary.py").string() + "' < '" + json.string() + "'"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = r.output.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.output.substr(at, end - at));
    return lines;
}

std::string pageText(const std::filesystem::path& pdf, int page, const std::string& password = {})
{
    std::vector<std::string> argv = {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page)};
    if (!password.empty())
        argv.insert(argv.end(), {"-upw", password});
    argv.insert(argv.end(), {pdf.string(), "-"});
    return runTool(argv).output;
}

std::string encryptionOf(const std::filesystem::path& pdf, const std::string& password)
{
    return runTool({"qpdf", "--show-encryption", "--password=" + password, pdf.string()}).output;
}

struct Saved {
    bool ok = false;
    bool keptSource = false;
};

Saved optimize(const std::filesystem::path& in, const std::filesystem::path& out, const std::string& password = {})
{
    VTQPDFDocument document;
    EXPECT_EQ(document.LoadDocument(in.c_str(), password.empty() ? nullptr : password.c_str()), 0);
    OPT_OPTIMIZE options;
    options.flag = kLossless;
    document.SetOptimizeOptions(options);
    Saved saved;
    saved.ok = document.OptimizeSaveAsCopy(out.c_str(), 0);
    saved.keptSource = document.OptimizeKeptSource();
    return saved;
}

// How many link annotations and page dictionaries sit in object streams, and how many not.
struct Packing {
    int packedLinks = 0, looseLinks = 0, packedPages = 0, loosePages = 0;
};

Packing packingOf(const std::filesystem::path& pdf)
{
    Packing p;
    pdf_document* doc = openDocument(pdf);
    EXPECT_NE(doc, nullptr);
    if (!doc)
        return p;
    fz_context* ctx = vtq::ctx();
    fz_try(ctx) {
        for (int num = 1; num < pdf_xref_len(ctx, doc); ++num) {
            char type = pdf_get_xref_entry_no_null(ctx, doc, num)->type;
            if (type != 'o' && type != 'n')
                continue;
            pdf_obj* obj = pdf_load_object(ctx, doc, num);
            const bool link = pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype)), PDF_NAME(Link));
            const bool page = pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(Page));
            pdf_drop_obj(ctx, obj);
            if (link)
                ++(type == 'o' ? p.packedLinks : p.looseLinks);
            if (page)
                ++(type == 'o' ? p.packedPages : p.loosePages);
        }
    }
    fz_catch(ctx) {
        ADD_FAILURE() << fz_caught_message(ctx);
    }
    closeDocument(doc);
    return p;
}

class OptimizedSize : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeManual(loose, kShape));
        ToolResult r = runTool({"qpdf", "--object-streams=generate", loose.string(), packed.string()});
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    FixtureFolder folder;
    const std::filesystem::path loose = folder.file("loose.pdf");
    const std::filesystem::path packed = folder.file("manual.pdf");
};

// A manual comes back no larger, with every page, link and line of text. Where the source
// packed its link annotations and pages into object streams they are packed again; where it held
// them at the top level they stay there.
TEST_F(OptimizedSize, ManualKeepsEverythingAndItsPacking)
{
    for (bool sourcePacked : {true, false}) {
        SCOPED_TRACE(sourcePacked ? "packed by qpdf" : "loose");
        const auto& in = sourcePacked ? packed : loose;
        const auto out = folder.file("out.pdf");
        Saved saved = optimize(in, out);
        ASSERT_TRUE(saved.ok);
        EXPECT_FALSE(saved.keptSource);
        EXPECT_LE(std::filesystem::file_size(out), std::filesystem::file_size(in));
        EXPECT_TRUE(qpdfCheck(out));
        auto before = linkSummary(folder, in), after = linkSummary(folder, out);
        ASSERT_EQ(before.size(), (size_t)manualLinkCount(kShape) + 1);
        EXPECT_EQ(before.back(), "pages 50");
        for (const std::string& line : before)
            EXPECT_EQ(line.find(" none "), std::string::npos) << line;
        EXPECT_EQ(after, before);
        for (int page : {1, 5, 30, 50})
            EXPECT_EQ(pageText(out, page), pageText(in, page)) << page;
        Packing p = packingOf(out);
        EXPECT_EQ(sourcePacked ? p.packedLinks : p.looseLinks, manualLinkCount(kShape));
        EXPECT_EQ(sourcePacked ? p.looseLinks : p.packedLinks, 0);
        EXPECT_EQ(sourcePacked ? p.packedPages : p.loosePages, 50);
    }
}

// An encrypted manual stays encrypted the same way, and its links and text stay.
TEST_F(OptimizedSize, EncryptedManualKeepsItsEncryption)
{
    const auto locked = folder.file("locked.pdf");
    ToolResult r = runTool({"qpdf", "--object-streams=generate", "--encrypt", "user", "owner", "256", "--",
                            loose.string(), locked.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto out = folder.file("out.pdf");
    Saved saved = optimize(locked, out, "user");
    ASSERT_TRUE(saved.ok);
    EXPECT_LE(std::filesystem::file_size(out), std::filesystem::file_size(locked));
    EXPECT_TRUE(qpdfCheck(out, "user"));
    const std::string shown = encryptionOf(out, "user");
    EXPECT_NE(shown.find("R = 6"), std::string::npos) << shown;
    EXPECT_EQ(shown, encryptionOf(locked, "user"));
    EXPECT_EQ(linkSummary(folder, out, "user"), linkSummary(folder, locked, "user"));
    EXPECT_EQ(pageText(out, 10, "user"), pageText(locked, 10, "user"));
}

// A source already packed by qpdf whose many tiny content streams are not compressed: coding
// them with Flate makes each longer, so the optimised file would be larger. The source comes back
// byte for byte, and the document says so; to a file and to a sink alike.
TEST(OptimizedSizeSmallSource, ComesBackAsItWasAndSaysSo)
{
    FixtureFolder folder;
    MiniPdf pdf;
    for (int i = 0; i < 30; ++i)
        pdf.addPage("0 g", "<< >>");
    const auto plain = pdf.write(folder.file("plain.pdf"));
    const auto small = folder.file("small.pdf");
    ToolResult r = runTool({"qpdf", "--object-streams=generate", "--compress-streams=n", plain.string(), small.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string source = folder.readFile("small.pdf");

    const auto out = folder.file("out.pdf");
    Saved saved = optimize(small, out);
    ASSERT_TRUE(saved.ok);
    EXPECT_TRUE(saved.keptSource);
    EXPECT_EQ(folder.readFile("out.pdf"), source);

    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(small.c_str(), nullptr), 0);
    OPT_OPTIMIZE options;
    options.flag = kLossless;
    document.SetOptimizeOptions(options);
    struct Sink {
        FPDF_FILEWRITE base;
        std::string bytes;
    } sink{};
    sink.base.version = 1;
    sink.base.WriteBlock = [](FPDF_FILEWRITE* self, const void* data, unsigned long size) {
        reinterpret_cast<Sink*>(self)->bytes.append(static_cast<const char*>(data), size);
        return 1;
    };
    ASSERT_TRUE(document.OptimizeSaveAsCopy(&sink.base, 0));
    EXPECT_TRUE(document.OptimizeKeptSource());
    EXPECT_EQ(sink.bytes, source);
}

}  // namespace
