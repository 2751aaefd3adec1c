/*
 * Builds small PDF files from object strings, loads them into an engine document and gives the
 * standards tests helpers to look inside. A test passes its objects to LoadedPdf and reads the
 * result through the catalog, page and stream accessors. With ORLO_PDFA_CHECK defined there is a
 * second path: convert changes the loaded document in memory, saved writes it out, and the outside
 * tools then judge that saved copy. The order matters, because the tools see the file on disk and
 * not the open document.
 */
#pragma once

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "standards/VTQPDFPDFA.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace standards_test {

// Objects are numbered by their place in the list, starting at 1, so the page tree this refers to
// as 2 0 R must be the second entry.
inline const std::string kCatalog = "<< /Type /Catalog /Pages 2 0 R >>";
inline const std::string kPages = "<< /Type /Pages /Kids [] /Count 0 >>";

// A stream object of `dict` and `data` with its /Length.
inline std::string streamObject(const std::string& dict, const std::string& data)
{
    // The length counts the data alone; the newline before endstream is not part of it.
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// An engine document loaded from a file made of the objects (the first is the catalogue).
struct LoadedPdf {
    // Declared before the document so that it is destroyed after it.
    orlo::test::FixtureFolder folder;
    VTQPDFDocument document;
    fz_context* ctx = vtq::ctx();

    explicit LoadedPdf(const std::vector<std::string>& objects)
    {
        folder.writeFile("in.pdf", orlo::test::pdfFromObjects(objects));
        EXPECT_EQ(document.LoadDocument(folder.file("in.pdf").c_str(), nullptr), 0);
    }
    // The result is borrowed from the trailer and must not be dropped, unlike that of object().
    pdf_obj* trailerEntry(pdf_obj* key) const { return pdf_dict_get(ctx, pdf_trailer(ctx, document.GetDocument()), key); }
    pdf_obj* catalogEntry(pdf_obj* key) const { return pdf_dict_get(ctx, trailerEntry(PDF_NAME(Root)), key); }
    // A reference to object `num`, which the caller drops.
    pdf_obj* object(int num) const { return pdf_new_indirect(ctx, document.GetDocument(), num, 0); }
    bool hasName(int num, pdf_obj* key, pdf_obj* name) const
    {
        pdf_obj* obj = object(num);
        // The dictionary lookup resolves the reference itself, and an absent key gives false.
        const bool is = pdf_name_eq(ctx, pdf_dict_get(ctx, obj, key), name);
        pdf_drop_obj(ctx, obj);
        return is;
    }
    std::string streamBytes(pdf_obj* stream) const
    {
        // MuPDF undoes the stream's filters here, so compressed streams compare by their plain
        // content. The buffer belongs to this method, which copies it before dropping it.
        fz_buffer* buf = pdf_load_stream(ctx, stream);
        std::string out(reinterpret_cast<const char*>(buf->data), buf->len);
        fz_drop_buffer(ctx, buf);
        return out;
    }
    std::string streamBytes(int num) const
    {
        pdf_obj* obj = object(num);
        std::string out = streamBytes(obj);
        pdf_drop_obj(ctx, obj);
        return out;
    }
};

#ifdef ORLO_PDFA_CHECK
// The converters' fixtures: the shipped sRGB profile and the pikepdf checks.

inline std::string profileBytes(const std::string& name = "sRGB2014.icc")
{
    // A file that cannot be opened gives an empty string, which convert reports as a test failure.
    std::ifstream in(std::string(ORLO_ICC_PROFILE_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// LZW as PDF writes it (early change 1), for fixtures only.
inline std::string lzwEncode(const std::string& data)
{
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    int width = 9;
    // Appends a code at the current width, high bit first, and writes out whole bytes. At most 7
    // bits stay pending, so a 12-bit code brings the count to 19 and fits the 32-bit buffer; older
    // bits shifted off the top are already written.
    auto put = [&](int code) {
        buffer = (buffer << width) | uint32_t(code);
        bits += width;
        while (bits >= 8) {
            out += char((buffer >> (bits - 8)) & 0xFF);
            bits -= 8;
        }
    };
    std::map<std::string, int> table;
    auto reset = [&] {
        table.clear();
        for (int i = 0; i < 256; ++i)
            table[std::string(1, char(i))] = i;
        width = 9;
    };
    reset();
    // 256 clears the table and 257 ends the data, so new entries start at 258. Empty input gives
    // just these two codes, 18 bits, as the bytes 80 40 40 in hex.
    put(256);
    int next = 258;
    std::string w;
    for (char c : data) {
        std::string wc = w + c;
        if (table.count(wc)) {
            w = wc;
            continue;
        }
        put(table[w]);
        table[wc] = next++;
        // Once entry 511 is stored, next is 512 and 513 > 512, so the following code takes 10
        // bits. The decoder is one entry behind at that point, which is why the test looks one
        // ahead.
        if (next + 1 > (1 << width) && width < 12)
            ++width;
        if (next >= 4000) {
            // The clear code must go out before reset, because the decoder still reads it at the
            // old width.
            put(256);
            reset();
            next = 258;
        }
        w = std::string(1, c);
    }
    if (!w.empty())
        put(table[w]);
    put(257);
    // The last bits are moved to the top of a byte and padded with zeros: 3 left over are shifted
    // by 5.
    if (bits > 0)
        out += char((buffer << (8 - bits)) & 0xFF);
    return out;
}

// Left without its closing brackets so that a test can append further keys and then close it.
inline const std::string kPage = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources 5 0 R";

// Converts `loaded` to `code` with a shipped profile, sRGB unless named.
inline bool convert(LoadedPdf& loaded, PDFAType code, const std::string& profileName = "sRGB2014.icc")
{
    const std::string profile = profileBytes(profileName);
    EXPECT_FALSE(profile.empty());
    VTQPDFPDFA pdfa(loaded.document.GetDocument());
    return pdfa.GenerateDoc(code, reinterpret_cast<const unsigned char*>(profile.data()), profile.size());
}

inline std::string saved(LoadedPdf& loaded, const std::string& name = "out.pdf")
{
    const std::string path = loaded.folder.file(name).string();
    EXPECT_TRUE(loaded.document.SaveAsCopy(path.c_str(), VTQPDFDocumentSaveWithoutSecurity, 0));
    return path;
}

inline orlo::test::ToolResult checkLevel(const std::string& path, const std::string& level)
{
    return orlo::test::runTool({"/usr/bin/python3", ORLO_PDFA_CHECK, path, level});
}

inline pdf_obj* pageEntry(LoadedPdf& loaded, int index, const char* path)
{
    // The index counts from 0, the path may name nested keys separated by slashes, and the result
    // is borrowed.
    return pdf_dict_getp(loaded.ctx, pdf_lookup_page_obj(loaded.ctx, loaded.document.GetDocument(), index), path);
}

// The pikepdf checks of the level pass, `qpdf --check` is clean and `pdffonts` lists every font
// as embedded. Returns the number of fonts listed.
inline int expectCleanFile(const std::string& path, const std::string& level)
{
    const orlo::test::ToolResult check = checkLevel(path, level);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const orlo::test::ToolResult qpdf = orlo::test::runTool({"qpdf", "--check", path});
    EXPECT_EQ(qpdf.exitCode, 0) << qpdf.output;
    std::istringstream lines(orlo::test::runTool({"pdffonts", path}).output);
    std::string line;
    int listed = 0;
    // The first two lines are the column titles and the rule beneath them. A file without fonts
    // leaves the loop with nothing to check, so a caller that expects fonts must compare the
    // returned count.
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        ++listed;
        EXPECT_NE(line.find(" yes "), std::string::npos) << "not embedded: " << line;
    }
    return listed;
}

// The path of a DejaVu Sans program cut down to the glyphs of `text`, written into `folder`.
inline std::string dejaVuSubset(orlo::test::FixtureFolder& folder, const std::string& text, const std::string& name)
{
    const std::string path = folder.file(name).string();
    const orlo::test::ToolResult made = orlo::test::runTool(
        {"pyftsubset", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "--text=" + text, "--output-file=" + path});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return path;
}

// The page drawn by MuPDF at 72 dpi: RGBA samples, the header left out.
inline std::string renderedSamples(LoadedPdf& loaded, const std::string& path)
{
    const std::string pam = path + ".pam";
    const orlo::test::ToolResult drawn = orlo::test::runTool({"mutool", "draw", "-q", "-r", "72", "-F", "pam", "-o", pam, path});
    EXPECT_EQ(drawn.exitCode, 0) << drawn.output;
    const std::string pixels = loaded.folder.readFile(pam);
    const size_t header = pixels.find("ENDHDR\n");
    // Skips the 7 characters of the marker. The width and height go with the header, so at 4 bytes
    // a pixel pages of 100 x 50 and 50 x 100 both give 20000 bytes.
    return header == std::string::npos ? std::string() : pixels.substr(header + 7);
}

#endif

}  // namespace standards_test
