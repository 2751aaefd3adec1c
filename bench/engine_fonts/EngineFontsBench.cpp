// Two figures of the engine's font embedding, side by side in one run:
//  1. subset sizes of installed fonts with layout tables, by the table subsetter and the older
//     cutter, against pyftsubset (fontTools) for the same glyph set (its layout closure off),
//     each checked by ots-sanitize (target: at most 1.2 times pyftsubset's size);
//  2. a form of 3,655 text fields filled with Chinese values: the time of setting every value and
//     writing its appearance (target 2 s), against the same form filled in ASCII, and the size
//     of the saved files; and a small form with one field of two Chinese characters (target
//     200 KB).
//   engine_fonts_bench [work folder] [subsets|forms]
#include "bench/common/PdfObjects.h"
#include "bench/common/RunTool.h"
#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/forms/VTQPDFWidgetTextField.h"
#include "core/navigation/VTQNavigationHelpers.h"
#include "core/page/VTQPDFPage.h"
#include "fonttables/Font_OTF.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<uint8_t> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool sanitizes(const fs::path& font, const fs::path& folder)
{
    return orlo::bench::timeTool({"ots-sanitize", font.string(), (folder / "clean.ttf").string()}, true) >= 0;
}

void subsetSizes(const fs::path& folder)
{
    struct Case {
        const char* what;
        const char* path;
        std::string text;
    };
    std::string ascii;
    for (char c = 0x20; c < 0x7F; ++c)
        ascii.push_back(c);
    const std::vector<Case> cases = {
        {"DejaVu Sans, ASCII", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", ascii},
        {"DejaVu Sans Mono, ASCII", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", ascii},
        {"Liberation Sans, a sentence", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
         "The quick brown fox jumps over the lazy dog"},
        {"Inter, one word", "/usr/share/fonts/opentype/inter/Inter-Regular.otf", "Hello"},
        {"Nimbus Sans, one word", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", "Tabular"},
        {"Droid Sans Fallback, CJK", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
         "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE4\xBD\x93 A1"},
    };
    std::printf("subset sizes, same glyph set (bytes; ratio to pyftsubset --no-layout-closure; ots-sanitize)\n");
    std::printf("%-30s %10s %10s %6s %4s %10s %6s %4s\n", "font", "pyftsubset", "tables", "ratio", "ots", "cutter", "ratio",
                "ots");
    for (const Case& c : cases) {
        const std::vector<uint8_t> font = readFile(c.path);
        if (font.empty()) {
            std::printf("%-30s (not installed)\n", c.what);
            continue;
        }
        const std::vector<uint32_t> codes = Get_Unicode(c.text.c_str(), Get_UnicodeCount(c.text.c_str()));
        VTQ_Font_OTF tables(font.data(), font.size());
        tables.FontSubset(codes, {});
        const std::vector<uint8_t> byTables = tables.GetFontData();
        std::stringstream cut;
        CropFontFromData(c.text.c_str(), font.data(), long(font.size()), cut);
        const std::string cutBytes = cut.str();
        const std::vector<uint8_t> byCutter(cutBytes.begin(), cutBytes.end());
        std::string unicodes;
        for (uint32_t code : codes) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%s%04X", unicodes.empty() ? "" : ",", unsigned(code));
            unicodes += hex;
        }
        const std::string stem = std::to_string(&c - cases.data());
        const fs::path theirs = folder / (stem + "-pyftsubset.ttf"), ours = folder / (stem + "-tables.ttf"),
                       older = folder / (stem + "-cutter.ttf");
        writeFile(ours, byTables);
        writeFile(older, byCutter);
        const double ran = orlo::bench::timeTool({"pyftsubset", c.path, "--unicodes=" + unicodes, "--no-layout-closure",
                                                  "--output-file=" + theirs.string()},
                                                 true);
        const double reference = ran >= 0 ? double(fs::file_size(theirs)) : 0;
        auto ratio = [&](size_t bytes) { return reference > 0 ? double(bytes) / reference : 0.0; };
        std::printf("%-30s %10.0f %10zu %6.2f %4s %10zu %6.2f %4s\n", c.what, reference, byTables.size(),
                    ratio(byTables.size()), sanitizes(ours, folder) ? "ok" : "BAD", byCutter.size(), ratio(byCutter.size()),
                    sanitizes(older, folder) ? "ok" : "BAD");
    }
}

// A form of `fields` text fields in Helvetica, 85 to a page, written by hand.
fs::path writeForm(const fs::path& path, int fields)
{
    constexpr int kPerPage = 85;
    const int pages = (fields + kPerPage - 1) / kPerPage;
    std::vector<std::string> objects(3);
    std::string kids, all;
    for (int p = 0; p < pages; ++p) {
        const int page = int(objects.size()) + 1;
        objects.emplace_back();
        kids += std::to_string(page) + " 0 R ";
        std::string annots;
        for (int i = 0; i < kPerPage && p * kPerPage + i < fields; ++i) {
            const int x = 20 + (i % 5) * 115, y = 760 - (i / 5) * 44;
            objects.push_back("<< /Type /Annot /Subtype /Widget /FT /Tx /F 4 /P " + std::to_string(page) + " 0 R /T (f" +
                              std::to_string(p * kPerPage + i) + ") /Rect [" + std::to_string(x) + " " + std::to_string(y) +
                              " " + std::to_string(x + 110) + " " + std::to_string(y + 22) +
                              "] /DA (/Helv 10 Tf 0 g) /MK << /BC [0 0 0.5] >> >>");
            annots += std::to_string(objects.size()) + " 0 R ";
        }
        all += annots;
        objects[size_t(page - 1)] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>";
    }
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + all +
                 "] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 3 0 R >> >> >> >>";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    objects[2] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    std::ofstream(path, std::ios::binary) << orlo::bench::pdfFromObjects(objects);
    return path;
}

struct Fill {
    double ms = 0;
    int filled = 0;
    uintmax_t bytes = 0;
};

// Opens the form, sets value(i) in every field and writes its appearance; saves it in full.
template <class Value>
Fill fillForm(const fs::path& form, const fs::path& out, Value value, size_t count = SIZE_MAX)
{
    Fill result;
    VTQPDFDocument doc;
    if (doc.LoadDocument(form.c_str(), nullptr) != 0)
        return result;
    std::vector<std::unique_ptr<VTQPDFPage>> pages;
    std::vector<std::unique_ptr<VTQPDFAnnotation>> widgets;
    for (int p = 0; p < doc.GetPageCount(); ++p) {
        pages.push_back(std::make_unique<VTQPDFPage>(&doc, p));
        for (int i = 0, n = pages.back()->GetAnnotCount(); i < n; ++i)
            widgets.emplace_back(VTQPDFAnnotation::LoadAnnotation(pages.back().get(), i));
    }
    const auto start = Clock::now();
    for (size_t i = 0; i < widgets.size() && i < count; ++i) {
        auto* field = dynamic_cast<VTQPDFWidgetTextField*>(widgets[i].get());
        if (!field)
            continue;
        const std::u16string text = vtq::nav::utf16FromUTF8(value(i));
        std::vector<unsigned short> units(text.begin(), text.end());
        if (field->SetText(units.data(), int(units.size())) && field->UpdateFormCustomAp(1, 0, nullptr, nullptr))
            ++result.filled;
    }
    result.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0))
        result.bytes = fs::file_size(out);
    return result;
}

void formFill(const fs::path& folder)
{
    // Names, places and words of an ordinary Chinese form: a few hundred distinct characters.
    const std::vector<std::string> words = {
        "\xE5\xBC\xA0\xE4\xBC\x9F", "\xE7\x8E\x8B\xE8\x8A\xB3", "\xE6\x9D\x8E\xE5\xA8\x9C",
        "\xE5\x8C\x97\xE4\xBA\xAC\xE5\xB8\x82\xE6\x9C\x9D\xE9\x98\xB3\xE5\x8C\xBA",
        "\xE4\xB8\x8A\xE6\xB5\xB7\xE5\xB8\x82\xE6\xB5\xA6\xE4\xB8\x9C\xE6\x96\xB0\xE5\x8C\xBA",
        "\xE5\xB9\xBF\xE5\xB7\x9E\xE5\xB8\x82\xE5\xA4\xA9\xE6\xB2\xB3\xE5\x8C\xBA", "\xE5\x90\x8C\xE6\x84\x8F",
        "\xE8\xBD\xAF\xE4\xBB\xB6\xE5\xB7\xA5\xE7\xA8\x8B\xE5\xB8\x88", "\xE6\x95\x99\xE5\xB8\x88",
        "\xE7\x94\xB5\xE8\xAF\x9D\xE5\x8F\xB7\xE7\xA0\x81", "\xE7\x94\xB3\xE8\xAF\xB7\xE6\x97\xA5\xE6\x9C\x9F",
        "\xE4\xB8\xAD\xE5\x8D\x8E\xE4\xBA\xBA\xE6\xB0\x91\xE5\x85\xB1\xE5\x92\x8C\xE5\x9B\xBD",
    };
    // Every field a different value: a word, a serial number and a character walked through the
    // common block, so that new glyphs keep arriving.
    auto chinese = [&](size_t i) {
        std::string v = words[i % words.size()] + std::to_string(i);
        const uint32_t c = 0x4E00 + uint32_t((i * 7) % 3000);
        v += char(0xE0 | (c >> 12));
        v += char(0x80 | ((c >> 6) & 0x3F));
        v += char(0x80 | (c & 0x3F));
        return v;
    };
    auto ascii = [](size_t i) { return "Value number " + std::to_string(i); };
    const fs::path big = writeForm(folder / "form3655.pdf", 3655);
    const Fill latin = fillForm(big, folder / "filled-ascii.pdf", ascii);
    const Fill cjk = fillForm(big, folder / "filled-cjk.pdf", chinese);
    std::printf("\nform of 3,655 text fields (%ju bytes), every field filled and its appearance written\n",
                uintmax_t(fs::file_size(big)));
    std::printf("%-28s %8s %12s %12s %12s\n", "values", "fields", "time ms", "ms a field", "saved bytes");
    std::printf("%-28s %8d %12.1f %12.3f %12ju\n", "ASCII", latin.filled, latin.ms, latin.filled ? latin.ms / latin.filled : 0,
                latin.bytes);
    std::printf("%-28s %8d %12.1f %12.3f %12ju   (target 2000 ms) %s\n", "Chinese", cjk.filled, cjk.ms,
                cjk.filled ? cjk.ms / cjk.filled : 0, cjk.bytes, cjk.ms <= 2000 ? "met" : "NOT MET");

    const fs::path small = writeForm(folder / "form200.pdf", 200);
    const Fill one = fillForm(small, folder / "filled-one.pdf", [](size_t) { return std::string("\xE4\xB8\xAD\xE6\x96\x87"); }, 1);
    std::printf("\nform of 200 text fields (%ju bytes), one field filled with two Chinese characters: %ju bytes saved "
                "(target 204800) %s\n",
                uintmax_t(fs::file_size(small)), one.bytes, one.bytes && one.bytes <= 204800 ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / ("orlo-fonts-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    VTQLibrary::VTQInitialize();
    const std::string only = argc > 2 ? argv[2] : "";
    if (only != "forms")
        subsetSizes(folder);
    if (only != "subsets")
        formFill(folder);
    std::printf("\nfiles in %s\n", folder.c_str());
    return 0;
}
