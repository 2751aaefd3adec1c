/*
 * Makes font files in memory, offers them to the engine as installed or host fonts, and reads back
 * what a saved PDF embeds. Font bytes are split into tables, given new names or joined into a
 * collection, and written to a folder. InstalledFonts then points fontconfig at such a folder and
 * restarts the engine, so the files have to be there before it is constructed. For the checks,
 * embeddedPrograms pulls programs out of a PDF with MuPDF and programFacts opens such bytes with
 * FreeType.
 */
#include "FontFixtures.h"

#include "FontChecks.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fontfixture {

namespace {

// Font tables are big-endian: 0x0409 goes out as 04 09. Bits above the low 16 are dropped.
void put16(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void put32(Bytes& out, uint32_t v)
{
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// Each text becomes a 12-byte record plus its characters in a shared string area, with offsets
// counted from the start of that area. Bytes are widened one by one ("Ab" is stored as 00 41 00
// 62, length 4), which suits the ASCII names used here. Records keep the order given, and the
// format wants ascending name ids, as renamed passes them.
Bytes nameTable(const std::vector<std::pair<int, std::string>>& names)
{
    Bytes strings;
    Bytes records;
    int count = 0;
    for (const auto& [id, text] : names) {
        if (text.empty())
            continue;
        Bytes utf16;
        for (unsigned char c : text)
            put16(utf16, c);
        put16(records, 3);
        put16(records, 1);
        put16(records, 0x409);
        put16(records, uint32_t(id));
        put16(records, uint32_t(utf16.size()));
        put16(records, uint32_t(strings.size()));
        strings.insert(strings.end(), utf16.begin(), utf16.end());
        ++count;
    }
    Bytes table;
    put16(table, 0);
    put16(table, uint32_t(count));
    // The string area follows the 6-byte header and the records: four names give 6 + 4 * 12 = 54,
    // three give 42.
    put16(table, uint32_t(6 + records.size()));
    table.insert(table.end(), records.begin(), records.end());
    table.insert(table.end(), strings.begin(), strings.end());
    return table;
}

}  // namespace

Bytes renamed(const Bytes& font, const std::string& family, const std::string& style, const std::string& postScript)
{
    auto tables = fontcheck::tablesOf(font);
    // "DejaVu Sans" with "Bold" gives "DejaVu Sans Bold"; a regular or missing style adds nothing
    // to the family.
    const std::string full = style.empty() || style == "Regular" ? family : family + " " + style;
    tables["name"] = nameTable({{1, family}, {2, style}, {4, full}, {6, postScript}});
    return fontcheck::sfnt(tables);
}

Bytes collection(const std::vector<Bytes>& fonts)
{
    std::vector<std::map<std::string, Bytes>> members;
    for (const auto& font : fonts)
        members.push_back(fontcheck::tablesOf(font));
    // All directories come first and all table data after them, so offsets can be computed before
    // anything is written. Two fonts of 10 and 12 tables give a header of 20, directories at 20
    // and 192, and data from 396.
    const uint32_t header = 12 + 4 * uint32_t(members.size());
    uint32_t directories = 0;
    for (const auto& m : members)
        directories += 12 + 16 * uint32_t(m.size());
    Bytes out;
    put32(out, 0x74746366);
    put32(out, 0x00010000);
    put32(out, uint32_t(members.size()));
    uint32_t directory = header;
    for (const auto& m : members) {
        put32(out, directory);
        directory += 12 + 16 * uint32_t(m.size());
    }
    Bytes data;
    uint32_t dataStart = header + directories;
    for (const auto& m : members) {
        const uint32_t n = uint32_t(m.size());
        // The search fields come from the largest power of two not above the table count: 10
        // tables give 8 and 3, written as 128, 3 and 32.
        uint32_t power = 1, log = 0;
        while (power * 2 <= n) {
            power *= 2;
            ++log;
        }
        put32(out, 0x00010000);
        put16(out, n);
        put16(out, power * 16);
        put16(out, log);
        put16(out, n * 16 - power * 16);
        for (const auto& [tag, bytes] : m) {
            for (char c : tag)
                out.push_back(uint8_t(c));
            put32(out, 0);
            // Offsets count from the start of the whole collection, not of the member. Map order
            // keeps the tags ascending, as a table directory needs.
            put32(out, dataStart + uint32_t(data.size()));
            put32(out, uint32_t(bytes.size()));
            data.insert(data.end(), bytes.begin(), bytes.end());
            // The length above leaves out this padding. As dataStart is a multiple of 4 too, each
            // table starts on a four-byte boundary.
            while (data.size() % 4)
                data.push_back(0);
        }
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::filesystem::path dejaVu(const std::string& file) { return "/usr/share/fonts/truetype/dejavu/" + file; }
std::filesystem::path inter(const std::string& file) { return "/usr/share/fonts/opentype/inter/" + file; }

HostFonts::HostFonts() : record{}
{
    // The callbacks receive only the record pointer, so the way back to this object is stored in
    // the record. That pointer is why HostFonts must not be copied.
    record.host = this;
    static constexpr auto host = [](_VTQFONT_CALLBACK* r) { return static_cast<Record*>(r)->host; };
    record.GetFontCount = [](_VTQFONT_CALLBACK* r) { return int32_t(host(r)->programs.size()); };
    record.GetFontSize = [](_VTQFONT_CALLBACK* r, uint32_t p) { return uint32_t(host(r)->programs[p].size()); };
    // Copies without a length check: `out` needs room for the size GetFontSize gives for the same
    // index.
    record.GetFontData = [](_VTQFONT_CALLBACK* r, uint32_t p, unsigned char* out) {
        std::copy(host(r)->programs[p].begin(), host(r)->programs[p].end(), out);
    };
    record.InitInfo = [](_VTQFONT_CALLBACK* r, std::string text) { host(r)->texts.push_back(std::move(text)); };
}

void writeBytes(const std::filesystem::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

InstalledFonts::InstalledFonts(const std::filesystem::path& folder)
{
    if (const char* previous = std::getenv("FONTCONFIG_FILE")) {
        // Copied into a string, because the setenv below may invalidate the pointer getenv
        // returned.
        m_previous = previous;
        m_hadPrevious = true;
    }
    m_config.writeFile("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + folder.string() +
                                         "</dir>\n  <cachedir>" + m_config.file("cache").string() +
                                         "</cachedir>\n</fontconfig>\n");
    // Set before the restart, so that the engine comes up under the new configuration.
    setenv("FONTCONFIG_FILE", m_config.file("fonts.conf").c_str(), 1);
    VTQLibrary::VTQTerminate();
    VTQLibrary::VTQInitialize();
}

InstalledFonts::~InstalledFonts()
{
    // The environment is put back before the restart, and a variable that was unset is removed
    // rather than left empty.
    if (m_hadPrevious)
        setenv("FONTCONFIG_FILE", m_previous.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    VTQLibrary::VTQTerminate();
    VTQLibrary::VTQInitialize();
}

InstalledStockCollection::InstalledStockCollection()
{
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    };
    writeBytes(file(), collection({renamed(read(dejaVu("DejaVuSansMono.ttf")), "Orlo Mono", "Regular", "OrloMono"),
                                   renamed(read(dejaVu("DejaVuSans.ttf")), "Liberation Sans", "Regular", "LiberationSans")}));
    m_installed = std::make_unique<InstalledFonts>(m_fonts.path());
}

ProgramFacts programFacts(const Bytes& program)
{
    ProgramFacts facts;
    // Read from the bytes themselves, so it holds even when FreeType cannot open the program.
    facts.collection = program.size() >= 4 && std::equal(program.begin(), program.begin() + 4, "ttcf");
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return facts;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, program.data(), FT_Long(program.size()), 0, &face) == 0) {
        facts.fixedWidth = FT_IS_FIXED_WIDTH(face);
        // Glyphs without points, such as a space, are not counted.
        for (FT_Long g = 0; g < face->num_glyphs; ++g)
            if (FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0 &&
                face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0)
                ++facts.outlined;
        facts.family = face->family_name ? face->family_name : "";
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return facts;
}

std::vector<EmbeddedProgram> embeddedPrograms(const std::filesystem::path& pdf)
{
    std::vector<EmbeddedProgram> programs;
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = nullptr;
    // doc is assigned inside fz_try and read in fz_always; without fz_var its value could be lost
    // when an error jumps out.
    fz_var(doc);
    fz_try(ctx) {
        doc = pdf_open_document(ctx, pdf.c_str());
        for (int num = 1, n = pdf_xref_len(ctx, doc); num < n; ++num) {
            pdf_obj* obj = pdf_load_object(ctx, doc, num);
            pdf_obj* postScript = pdf_dict_get(ctx, obj, PDF_NAME(FontFile3));
            // Borrowed from obj, so obj is dropped only after the stream has been loaded.
            pdf_obj* file = postScript ? postScript : pdf_dict_get(ctx, obj, PDF_NAME(FontFile2));
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(FontDescriptor)) && file) {
                fz_buffer* buffer = pdf_load_stream(ctx, file);
                unsigned char* data = nullptr;
                const size_t size = fz_buffer_storage(ctx, buffer, &data);
                programs.push_back({pdf_dict_get_name(ctx, obj, PDF_NAME(FontName)), {data, data + size},
                                    size_t(pdf_dict_get_int(ctx, file, PDF_NAME(Length))), postScript != nullptr});
                fz_drop_buffer(ctx, buffer);
            }
            pdf_drop_obj(ctx, obj);
        }
    }
    fz_always(ctx) {
        pdf_drop_document(ctx, doc);
    }
    fz_catch(ctx) {
        // An error fails the running test; programs found before it are still returned.
        ADD_FAILURE() << pdf << ": " << fz_caught_message(ctx);
    }
    return programs;
}

void expectOneProportionalFaceCut(const std::filesystem::path& pdf, int most)
{
    const std::vector<EmbeddedProgram> programs = embeddedPrograms(pdf);
    // Leaves this function when the count differs, so programs[0] below exists; the calling test
    // goes on.
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_FALSE(programs[0].postScript);
    const ProgramFacts facts = programFacts(programs[0].bytes);
    EXPECT_FALSE(facts.collection);
    EXPECT_FALSE(facts.fixedWidth);
    EXPECT_LT(facts.outlined, most);
}

}  // namespace fontfixture
