/*
 * Builds a PDF through MuPDF, page by page, either drawing a recognised page model or copying a
 * page of the source document. Drawing a page first resets the per-page part of State, then places
 * pictures and text, which append operators to one content string and note the fonts and images
 * used; the page's resources are assembled from those notes last. Fonts, the graft map and links
 * between copied pages live as long as the State. Saving ties those links, writes to a staging
 * path and commits it; the destructor saves if nobody has saved or discarded before.
 */
#include "conversion/writers/pdf/nimpdf.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "conversion/base/object_kinds.h"
#include "conversion/reconstruction/pdf_postprocessor.h"
#include "conversion/utils/nim_directory.h"
#include "conversion/utils/number_text.h"
#include "conversion/utils/string_utils.h"
#include "conversion/writers/common/output_file.h"
#include "conversion/writers/common/utf8.h"
#include "pagemind/Common/ImageCodec/ImageCodec.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQFontLoading.h"

namespace nimbra {

using namespace nimbra::base;
namespace fs = std::filesystem;
using nimbra::utils::NimDirectory;

// Returns an empty vector alike for a file that cannot be opened, an empty file and a short read,
// so callers test for emptiness alone; a partial read is cleared rather than handed on.
std::vector<uint8_t> GetFileContents(const std::string& path)
{
    FILE* file = std::fopen(NimDirectory::u8str_to_path(path).c_str(), "rb");
    if (!file) {
        std::fprintf(stderr, "Failed to open: %s\n", path.c_str());
        return {};
    }
    std::vector<uint8_t> bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        // Rules out both an empty file and the -1 ftell gives on failure, which would turn into a
        // huge size_t in the resize.
        if (size > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
            bytes.resize(size_t(size));
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
                std::fprintf(stderr, "Failed to read: %s\n", path.c_str());
                bytes.clear();
            }
        }
    }
    std::fclose(file);
    return bytes;
}

namespace {

// A picture of three channels with many colours (a photograph) is stored as JPEG; one with few
// (a scan of text, a drawing, a chart), where JPEG would blur edges, losslessly.
bool photographic(const std::vector<uint8_t>& pixels, int width, int height, int channels)
{
    // Grey and four-channel pictures, and icons under 16 pixels a side, stay lossless whatever
    // their colours. The three-byte stride below also depends on this test.
    if (channels != 3 || width < 16 || height < 16)
        return false;
    constexpr size_t kManyColours = 4096;
    std::vector<bool> seen(size_t(1) << 18, false);  // 6 bits a channel
    size_t distinct = 0;
    const size_t count = size_t(width) * size_t(height);
    // Samples evenly instead of reading each pixel of a large picture: 1000 by 1000 gives a step
    // of 15 and about 66,700 samples. Pictures under 131,072 pixels get step 1 and are read whole.
    const size_t step = std::max<size_t>(1, count / 65536);
    for (size_t i = 0; i < count; i += step) {
        const uint8_t* p = pixels.data() + i * 3;
        // Dropping the two low bits of a channel makes near-equal shades count as one colour, so
        // slight noise adds less to the count. Bytes 255, 128, 4 become 63, 32, 1 and the key
        // 260097, below the 2^18 slots of `seen`.
        const size_t key = (size_t(p[0] >> 2) << 12) | (size_t(p[1] >> 2) << 6) | size_t(p[2] >> 2);
        if (!seen[key]) {
            seen[key] = true;
            if (++distinct >= kManyColours)
                return true;
        }
    }
    return false;
}

// An image stream MuPDF wrote without a filter, deflated in place. Runs inside a guard.
void deflate_stream(fz_context* ctx, pdf_document* doc, pdf_obj* ref)
{
    // A stream that already names a filter, such as a JPEG kept as DCTDecode, must not be packed
    // again under a single FlateDecode entry, so it is left alone. A null reference is accepted
    // too, which lets place_picture pass an SMask that may not exist.
    if (!ref || !pdf_is_stream(ctx, ref) || pdf_dict_get(ctx, ref, PDF_NAME(Filter)))
        return;
    fz_buffer* raw = pdf_load_raw_stream(ctx, ref);
    fz_buffer* packed = nullptr;
    fz_try(ctx) {
        unsigned char* data = nullptr;
        const size_t length = fz_buffer_storage(ctx, raw, &data);
        // `size` goes in as the room available, the worst case for this length, and comes back
        // from fz_deflate as the bytes really written; the buffer's length is set from it
        // afterwards.
        size_t size = fz_deflate_bound(ctx, length);
        packed = fz_new_buffer(ctx, size);
        fz_deflate(ctx, packed->data, &size, data, length, FZ_DEFLATE_DEFAULT);
        packed->len = size;
        // The last argument says the bytes are already encoded, so MuPDF leaves the filter entries
        // to the caller. The dictionary must therefore name FlateDecode itself, or readers would
        // take the packed bytes as raw data.
        pdf_update_stream(ctx, doc, ref, packed, 1);
        pdf_dict_put(ctx, ref, PDF_NAME(Filter), PDF_NAME(FlateDecode));
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, packed);
        fz_drop_buffer(ctx, raw);
    }
    fz_catch(ctx) fz_rethrow(ctx);
}

// Plain decimals, as every number of the file is written.
std::string num(double value)
{
    // PDF has no exponent notation, hence fixed decimals. Trailing zeros and then a bare point are
    // cut: "12.500" gives "12.5", "3.000" gives "3", and a tiny negative that rounds to "-0.000"
    // ends as "0".
    std::string out = nimbra::utils::fixed_text(value, 3);
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    if (!out.empty() && out.back() == '.')
        out.pop_back();
    return out == "-0" ? "0" : out;
}

// Guards the pixel loops that follow: the box must have an area, may start at most one unit left
// of or above the page, and the buffer must hold width * height * channels bytes, so 10 by 10 with
// three channels needs 300. A larger buffer passes.
bool usable_picture(const Rect& r, const std::vector<uint8_t>& pixels, int width, int height, int channels)
{
    return r.y0 < r.y1 && r.x0 < r.x1 && std::min(r.x0, r.x1) >= -1 && r.y0 >= -1 && !pixels.empty() && width > 0 &&
           height > 0 && channels > 0 && pixels.size() >= size_t(width) * height * size_t(channels);
}

// The span's characters; its text when it keeps no character records (recognised text, say).
std::u32string span_characters(const TextSpan& span)
{
    std::u32string out;
    for (wchar_t c : nimbra::utils::StringUtils::get_span_wstring(span))
        out += (char32_t)c;
    if (out.empty())
        for (size_t i = 0; i < span.text.size();)
            out += nimbra::writers::next_code_point(span.text, i);
    return out;
}

// Shared edges count as inside, so a span exactly as large as the picture under it is still
// covered by it.
bool inside(const Rect& inner, const Rect& outer)
{
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// Edges that merely touch do not overlap: 0 to 10 and 10 to 20 give false.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// High byte first, the order of TrueType tables and of the CIDToGIDMap stream. Bits above the
// sixteenth are dropped.
void put_u16(std::string& out, uint32_t v)
{
    out.push_back(char((v >> 8) & 0xFF));
    out.push_back(char(v & 0xFF));
}

void put_u32(std::string& out, uint32_t v)
{
    put_u16(out, v >> 16);
    put_u16(out, v & 0xFFFF);
}

// The sum TrueType asks for: big-endian 32-bit words added modulo 2^32, a short tail filled with
// zero bytes. The bytes 00 01 00 00 02 count as 0x00010000 + 0x02000000 = 0x02010000.
uint32_t table_checksum(const std::string& bytes)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < bytes.size() ? (unsigned char)bytes[i + k] : 0u);
        sum += word;
    }
    return sum;
}

// A TrueType program of two empty glyphs half an em wide (.notdef and the one every code draws):
// the least a reader needs to find the invisible text's font embedded, as PDF/A and the
// preflight checks that readers run ask, without drawing anything.
std::string glyphless_truetype()
{
    // The advance is half of the em, and three other places depend on that ratio: the DW of 500 in
    // new_invisible_font, the font box there, and the factor 0.5 with which invisible_text works
    // out a run's width.
    constexpr uint32_t kEm = 1000, kAdvance = 500, kGlyphs = 2;
    std::string head;
    put_u32(head, 0x00010000);  // version
    put_u32(head, 0x00010000);  // font revision
    put_u32(head, 0);           // checksum adjustment, set below
    put_u32(head, 0x5F0F3CF5);  // magic number
    put_u16(head, 0x000B);      // baseline at y 0, integer scaling, left side bearing at x 0
    put_u16(head, kEm);
    // Created and modified on one fixed day (seconds from 1904), so that a file made twice is the
    // same file.
    constexpr uint32_t kMade = 3786912000u;
    for (int i = 0; i < 2; ++i) {
        // Dates are 64-bit here; the high half is zero and the low half carries the seconds.
        put_u32(head, 0);
        put_u32(head, kMade);
    }
    for (int i = 0; i < 4; ++i)
        put_u16(head, 0);  // bounding box of no outline
    put_u16(head, 0);      // style
    put_u16(head, 3);      // smallest readable size
    put_u16(head, 2);      // direction hint
    put_u16(head, 0);      // short offsets in loca
    put_u16(head, 0);      // glyph data format
    std::string hhea;
    put_u32(hhea, 0x00010000);
    put_u16(hhea, 800);
    // A negative value is written as its two's complement, -200 as 0xFF38.
    put_u16(hhea, uint16_t(-200));
    put_u16(hhea, 0);
    put_u16(hhea, kAdvance);
    for (int i = 0; i < 3; ++i)
        put_u16(hhea, 0);  // bearings and extent
    put_u16(hhea, 1);      // vertical caret
    for (int i = 0; i < 7; ++i)
        put_u16(hhea, 0);  // caret run and offset, reserved, metric format
    // The number of advance and bearing pairs in hmtx, which must match the loop that writes them.
    put_u16(hhea, kGlyphs);
    std::string hmtx;
    for (uint32_t g = 0; g < kGlyphs; ++g) {
        put_u16(hmtx, kAdvance);
        put_u16(hmtx, 0);
    }
    std::string loca;
    // One entry more than there are glyphs, since a glyph's length is the difference between its
    // offset and the next. With all three offsets 0 both glyphs are empty, which is why glyf has
    // no bytes. The entries are 16-bit because head declares short offsets.
    for (uint32_t g = 0; g <= kGlyphs; ++g)
        put_u16(loca, 0);
    std::string maxp;
    put_u32(maxp, 0x00010000);
    put_u16(maxp, kGlyphs);
    for (int i = 0; i < 13; ++i)
        put_u16(maxp, i == 4 ? 2 : 0);  // one zone besides the twilight zone
    std::string post;
    put_u32(post, 0x00030000);  // no glyph names
    put_u32(post, 0);           // italic angle
    put_u16(post, uint16_t(-100));
    put_u16(post, 50);
    put_u32(post, 0);  // proportional
    post.append(16, '\0');
    // Kept in alphabetical order of the tags, as the table directory requires for binary search.
    // The null entry stands for a table that is listed but has a length of 0.
    const std::pair<const char*, std::string*> tables[] = {{"glyf", nullptr}, {"head", &head}, {"hhea", &hhea},
                                                           {"hmtx", &hmtx},   {"loca", &loca}, {"maxp", &maxp},
                                                           {"post", &post}};
    const uint32_t count = std::size(tables);
    std::string font;
    put_u32(font, 0x00010000);
    put_u16(font, count);
    // These three fields hold for seven tables: the largest power of two is 4, giving 64, its
    // logarithm 2, and the remainder 7 * 16 - 64 = 48. Adding an eighth table means changing the 4
    // and the 2 by hand.
    put_u16(font, 4 * 16);  // search range: the largest power of two not above the count, times 16
    put_u16(font, 2);
    put_u16(font, count * 16 - 4 * 16);
    // Table data starts after the 12-byte header and one 16-byte directory entry per table: 12 +
    // 16 * 7 = 124.
    const uint32_t offset = 12 + 16 * count;
    uint32_t head_at = 0;
    std::string body;
    for (const auto& [tag, bytes] : tables) {
        if (bytes == &head)
            head_at = offset + (uint32_t)body.size();
        const std::string empty;
        const std::string& data = bytes ? *bytes : empty;
        font.append(tag, 4);
        put_u32(font, table_checksum(data));
        put_u32(font, offset + (uint32_t)body.size());
        put_u32(font, (uint32_t)data.size());
        body += data;
        // Tables start on four-byte boundaries. The 54 bytes of head get two bytes of padding; a
        // body already at a multiple of four gets none. The length in the directory is the
        // unpadded one.
        body.append((4 - body.size() % 4) % 4, '\0');
    }
    font += body;
    // Can only be worked out once the directory and the padded tables are joined, with the field
    // itself still zero as head wrote it. The result goes to byte 8 of head, after the two version
    // words, high byte first. The directory checksum of head stays the one taken with the zero.
    const uint32_t adjustment = 0xB1B0AFBAu - table_checksum(font);
    for (int k = 0; k < 4; ++k)
        font[head_at + 8 + k] = char((adjustment >> (24 - 8 * k)) & 0xFF);
    return font;
}

// The font of invisible text: every code one UTF-16 unit mapped to itself for copying and
// searching, every code drawing the one empty glyph of an embedded program, half an em wide
// (runs are scaled to their box). Runs inside a guard.
pdf_obj* new_invisible_font(fz_context* ctx, pdf_document* doc)
{
    // Puts together a Type0 font with one CIDFontType2 descendant: the ToUnicode map gives codes
    // their meaning, the CIDToGIDMap gives them their glyph. The caller owns the returned
    // reference; State keeps it for the whole document and drops it at the end.
    std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
                       "1 begincodespacerange <0000> <FFFF> endcodespacerange\n";
    char line[40];
    // A CMap block may hold at most 100 ranges, so the 256 high bytes are written as blocks of
    // 100, 100 and 56.
    for (int block = 0; block < 256; block += 100) {
        const int end = std::min(block + 100, 256);
        cmap += std::to_string(end - block) + " beginbfrange\n";
        for (int high = block; high < end; ++high) {
            // A range may vary in its last byte only, hence one range per high byte. For 0x04 the
            // line is <0400> <04FF> <0400>, so code 0x0412 is copied as U+0412.
            std::snprintf(line, sizeof line, "<%02X00> <%02XFF> <%02X00>\n", high, high, high);
            cmap += line;
        }
        cmap += "endbfrange\n";
    }
    cmap += "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    const std::string program = glyphless_truetype();
    std::string glyph_map;
    // Two bytes for each of the 65,536 codes; all point to glyph 1, the empty one, rather than to
    // .notdef at 0.
    glyph_map.reserve(2 * 65536);
    for (int code = 0; code < 65536; ++code)
        put_u16(glyph_map, 1);
    // Made before the guarded block: if this throws, nothing else is held yet that would need
    // dropping.
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)cmap.data(), cmap.size());
    // These are assigned inside fz_try, which is built on setjmp. Without volatile their values
    // could be stale in the cleanup blocks after a throw, and references would leak or be dropped
    // wrongly.
    fz_buffer* volatile program_buffer = nullptr;
    fz_buffer* volatile map_buffer = nullptr;
    pdf_obj* volatile to_unicode = nullptr;
    pdf_obj* volatile font_file = nullptr;
    pdf_obj* volatile cid_to_gid = nullptr;
    pdf_obj* volatile font = nullptr;
    fz_try(ctx) {
        to_unicode = pdf_add_stream(ctx, doc, buffer, nullptr, 0);
        deflate_stream(ctx, doc, to_unicode);
        program_buffer =
            fz_new_buffer_from_copied_data(ctx, (const unsigned char*)program.data(), program.size());
        font_file = pdf_add_stream(ctx, doc, program_buffer, nullptr, 0);
        // Length1 is the size of the program before compression, so it comes from `program` and
        // not from the stream, which the next step deflates.
        pdf_dict_put_int(ctx, font_file, PDF_NAME(Length1), (int64_t)program.size());
        deflate_stream(ctx, doc, font_file);
        map_buffer = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)glyph_map.data(), glyph_map.size());
        cid_to_gid = pdf_add_stream(ctx, doc, map_buffer, nullptr, 0);
        deflate_stream(ctx, doc, cid_to_gid);
        pdf_obj* descriptor = pdf_add_new_dict(ctx, doc, 8);
        pdf_dict_put(ctx, descriptor, PDF_NAME(Type), PDF_NAME(FontDescriptor));
        pdf_dict_put_name(ctx, descriptor, PDF_NAME(FontName), "GlyphLessFont");
        // Marks the font as symbolic: its codes follow no standard Latin character set.
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(Flags), 4);
        pdf_dict_put_rect(ctx, descriptor, PDF_NAME(FontBBox), fz_make_rect(0, -200, 500, 800));
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(ItalicAngle), 0);
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(Ascent), 800);
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(Descent), -200);
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(CapHeight), 700);
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(StemV), 80);
        pdf_dict_put(ctx, descriptor, PDF_NAME(FontFile2), font_file);
        pdf_obj* cid_font = pdf_add_new_dict(ctx, doc, 8);
        pdf_dict_put(ctx, cid_font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, cid_font, PDF_NAME(Subtype), PDF_NAME(CIDFontType2));
        pdf_dict_put_name(ctx, cid_font, PDF_NAME(BaseFont), "GlyphLessFont");
        pdf_obj* info = pdf_dict_put_dict(ctx, cid_font, PDF_NAME(CIDSystemInfo), 3);
        pdf_dict_put_string(ctx, info, PDF_NAME(Registry), "Adobe", 5);
        pdf_dict_put_string(ctx, info, PDF_NAME(Ordering), "Identity", 8);
        pdf_dict_put_int(ctx, info, PDF_NAME(Supplement), 0);
        pdf_dict_put(ctx, cid_font, PDF_NAME(FontDescriptor), descriptor);
        // The default width holds for every code, as no W array is written. It has to agree with
        // the advance inside the program, or checkers report a mismatch.
        pdf_dict_put_int(ctx, cid_font, PDF_NAME(DW), 500);
        pdf_dict_put(ctx, cid_font, PDF_NAME(CIDToGIDMap), cid_to_gid);
        font = pdf_add_new_dict(ctx, doc, 6);
        pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type0));
        pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), "GlyphLessFont");
        // Two-byte codes are taken as CIDs unchanged, which is why invisible_text can write UTF-16
        // units directly as hex.
        pdf_dict_put(ctx, font, PDF_NAME(Encoding), PDF_NAME(Identity_H));
        pdf_obj* descendants = pdf_dict_put_array(ctx, font, PDF_NAME(DescendantFonts), 1);
        pdf_array_push(ctx, descendants, cid_font);
        pdf_dict_put(ctx, font, PDF_NAME(ToUnicode), to_unicode);
        // The font's dictionaries hold their own references by now; these drops give up the ones
        // from creation.
        pdf_drop_obj(ctx, cid_font);
        pdf_drop_obj(ctx, descriptor);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, to_unicode);
        pdf_drop_obj(ctx, font_file);
        pdf_drop_obj(ctx, cid_to_gid);
        fz_drop_buffer(ctx, buffer);
        fz_drop_buffer(ctx, program_buffer);
        fz_drop_buffer(ctx, map_buffer);
    }
    // On failure the half-built font goes as well; on success the reference passes to the caller.
    fz_catch(ctx) {
        pdf_drop_obj(ctx, font);
        fz_rethrow(ctx);
    }
    return font;
}

// Cannot clash with the resource names of add_font, where F is followed by a number.
constexpr const char* kInvisibleFont = "FI";

}  // namespace

// Holds what outlives a page (the document, fonts, copied pages and their links) beside the fields
// of the page under construction, which process_page_layout_mode resets at its start.
struct NIMPdf::State {
    struct Font {
        // FreeType reads the face from this memory without copying it, so the bytes must stay
        // unchanged as long as the face exists. Moving a Font into the vector keeps the pointer
        // valid, because a moved vector hands over its heap block.
        std::vector<uint8_t> bytes;
        FT_Face face = nullptr;
        // Null until a visible character needs the font; a held reference after that.
        pdf_obj* dict = nullptr;
        bool refused = false;  // the engine could not embed the program
        std::string name;  // the resource name
    };

    std::string output_path;
    VTQPDFDocument document;
    // Borrowed, not owned: the source must stay open while pages are processed or kept. Saving no
    // longer reads it.
    const VTQPDFDocument* source = nullptr;
    fz_context* ctx = nullptr;
    FT_Library library = nullptr;
    std::vector<Font> fonts;
    // Tells about the font at the path given to the constructor; a substitute font leaves it
    // false.
    bool primary_loaded = false;
    // Paths already tried, whether or not they loaded, so a file is read at most once.
    std::map<std::string, bool> tried_files;
    // Stops the destructor from writing. Set by discard, and by save even when saving fails.
    bool saved = false;
    pdf_obj* invisible_font = nullptr;  // made when a page first needs it
    pdf_graft_map* graft_map = nullptr;  // what kept source pages share, copied once
    std::map<int, pdf_obj*> kept_pages;  // source page index -> the page made of it (held)
    // A link of a kept page to a page of the source: its holder (the annotation or its action),
    // the key of the destination array there, and the source page it goes to.
    struct PageLink {
        pdf_obj* holder;
        pdf_obj* key;
        int page;
    };
    std::vector<PageLink> page_links;  // holders held
    std::vector<pdf_obj*> scratch;      // copies made while copying annotations, dropped after

    // Per page being built.
    std::string content;
    // Parallel to `fonts`, but may lag behind while a page is drawn, since font_for can add fonts;
    // text_lines grows it before writing.
    std::vector<bool> fonts_used;
    bool invisible_used = false;
    // Made at the start of a page and dropped at its end. The picture functions add to the image
    // dictionary while drawing, the fonts are added once drawing is over.
    pdf_obj* font_resources = nullptr;
    pdf_obj* image_resources = nullptr;
    int image_count = 0;
    // Page height, needed to turn the model's downward y into PDF's upward y.
    float height = 0;
    // Boxes of the pictures placed so far. Text written later that lies inside one of them becomes
    // invisible, so the order of drawing decides.
    std::vector<Rect> drawn_pictures;
    bool background_drawn = false;

    // The body runs before the members are destroyed, so the document is still open while
    // references into it are dropped and the font bytes still exist when their faces are closed.
    // Faces go before the library, which would otherwise free them first.
    ~State()
    {
        for (Font& font : fonts) {
            if (font.face)
                FT_Done_Face(font.face);
            if (ctx)
                pdf_drop_obj(ctx, font.dict);
        }
        if (ctx) {
            pdf_drop_obj(ctx, invisible_font);
            pdf_drop_graft_map(ctx, graft_map);
            for (auto& [index, page] : kept_pages)
                pdf_drop_obj(ctx, page);
            for (PageLink& link : page_links)
                pdf_drop_obj(ctx, link.holder);
        }
        if (library)
            FT_Done_FreeType(library);
    }

    // True means a new font now sits at the back of `fonts`, and font_for relies on that. A path
    // seen before gives false even if it loaded the first time.
    bool add_font(const std::string& path)
    {
        if (tried_files[path])
            return false;
        tried_files[path] = true;
        std::error_code error;
        if (path.empty() || !fs::is_regular_file(NimDirectory::u8str_to_path(path), error))
            return false;
        Font font;
        font.bytes = GetFileContents(path);
        if (font.bytes.empty() || !library)
            return false;
        // Opens face 0 of the file, which is why font_for accepts installed faces of index 0
        // alone.
        if (FT_New_Memory_Face(library, font.bytes.data(), (FT_Long)font.bytes.size(), 0, &font.face) != 0)
            return false;
        // Embedded when a page first shows it (a scan's pages never do).
        font.name = "F" + std::to_string(fonts.size() + 1);
        fonts.push_back(std::move(font));
        return true;
    }

    // The font's dictionary, embedded on first use; null when the program cannot be embedded.
    bool embedded(size_t i)
    {
        // Tries a program once; `refused` remembers a failure, so that later characters pass over
        // the font without another attempt.
        Font& font = fonts[i];
        if (!font.dict && !font.refused) {
            // The final 1 asks for a CID font, whose two-byte codes fit the four-digit glyph
            // numbers text_lines writes.
            font.dict = FPDFText_LoadFont(document.GetDocument(), font.bytes.data(), (uint32_t)font.bytes.size(),
                                          FPDF_FONT_TRUETYPE, 1);
            font.refused = !font.dict;
        }
        return font.dict != nullptr;
    }

    // The font that has the character: the loaded ones first, then an installed face found for it.
    int font_for(char32_t c)
    {
        // Order of loading is order of preference, so the constructor's font wins wherever it has
        // the character. The result is an index and not a pointer, because a call may enlarge
        // `fonts` and move its elements.
        for (size_t i = 0; i < fonts.size(); ++i)
            if (FT_Get_Char_Index(fonts[i].face, c) != 0 && embedded(i))
                return (int)i;
        // A face that loads but turns out not to serve this character stays in `fonts` and can
        // serve a later one.
        for (const VTQFontFace& face : VTQFacesForCharacters(std::u32string(1, c)))
            if (face.index == 0 && add_font(face.path))
                if (FT_Get_Char_Index(fonts.back().face, c) != 0 && embedded(fonts.size() - 1))
                    return (int)fonts.size() - 1;
        // No font has the character: the first one that can be embedded draws its missing-glyph
        // shape. With none at all the result is -1 and text_lines leaves the character out.
        for (size_t i = 0; i < fonts.size(); ++i)
            if (embedded(i))
                return (int)i;
        return -1;
    }

    // Draws pixels of the page model into the box `r` and records the box. A picture that is
    // unusable or fails to convert leaves the content and the list of drawn pictures untouched.
    void place_picture(const Rect& r, const std::vector<uint8_t>& pixels, int width, int height, int channels)
    {
        if (!usable_picture(r, pixels, width, height, channels))
            return;
        pdf_document* doc = document.GetDocument();
        const bool alpha = channels != 1 && channels != 3;
        const int used = channels == 1 ? 1 : channels == 3 ? 3 : 4;
        // Kept outside the guarded call and volatile, so the drops after it release whatever had
        // been made when an error struck.
        fz_pixmap* volatile pixmap = nullptr;
        fz_image* volatile image = nullptr;
        pdf_obj* volatile ref = nullptr;
        fz_buffer* volatile jpeg_buffer = nullptr;
        const std::string name = "Im" + std::to_string(++image_count);
        const bool ok = vtq::guarded(ctx, [&] {
            pixmap = fz_new_pixmap(ctx, used == 1 ? fz_device_gray(ctx) : fz_device_rgb(ctx), width, height, nullptr,
                                   alpha ? 1 : 0);
            unsigned char* out = fz_pixmap_samples(ctx, pixmap);
            // MuPDF's rows may be longer than the pixels need, so the target advances by its
            // stride while the source rows are packed tight.
            const int stride = fz_pixmap_stride(ctx, pixmap);
            for (int y = 0; y < height; ++y) {
                const uint8_t* in = pixels.data() + size_t(y) * width * channels;
                unsigned char* row = out + size_t(y) * stride;
                for (int x = 0; x < width; ++x, in += channels) {
                    if (used == 1) {
                        row[x] = in[0];
                    } else {  // the page model keeps blue, green, red (and alpha)
                        unsigned char* p = row + x * (alpha ? 4 : 3);
                        p[0] = in[2], p[1] = in[1], p[2] = in[0];
                        if (alpha)
                            p[3] = used == 4 && channels >= 4 ? in[3] : 255;
                    }
                }
            }
            if (photographic(pixels, width, height, channels)) {
                // A photograph: JPEG, which MuPDF keeps as it is (DCTDecode).
                std::vector<uint8_t> jpeg;
                // Wraps the pixels without copying them, which needs the const_cast because the
                // constructor takes a mutable pointer. Without a step argument rows are taken as
                // width * 3 bytes, the same tight packing the loop above reads. No channel swap
                // here: OpenCV's encoders expect blue first.
                const cv::Mat bgr(height, width, CV_8UC3, const_cast<uint8_t*>(pixels.data()));
                Pagemind::ImageCodec::EncodeOptions quality;
                quality.jpegQuality = 85;
                if (Pagemind::ImageCodec::encode(bgr, Pagemind::ImageCodec::Format::Jpeg, jpeg, quality)) {
                    jpeg_buffer = fz_new_buffer_from_copied_data(ctx, jpeg.data(), jpeg.size());
                    image = fz_new_image_from_buffer(ctx, jpeg_buffer);
                }
            }
            // Reached for pictures of few colours and also when JPEG encoding failed, so the
            // pixmap is filled in either case.
            if (!image)
                image = fz_new_image_from_pixmap(ctx, pixmap, nullptr);
            ref = pdf_add_image(ctx, doc, image);
            // Pictures of few colours (scans of text, drawings) go through Flate.
            deflate_stream(ctx, doc, ref);
            // Transparency is stored as a separate mask image with a stream of its own, which
            // needs packing too.
            deflate_stream(ctx, doc, pdf_dict_get(ctx, ref, PDF_NAME(SMask)));
            pdf_dict_puts(ctx, image_resources, name.c_str(), ref);
        });
        pdf_drop_obj(ctx, ref);
        fz_drop_image(ctx, image);
        fz_drop_buffer(ctx, jpeg_buffer);
        fz_drop_pixmap(ctx, pixmap);
        // Without a resource entry the content must not name the image, so nothing is written and
        // text over this box stays visible.
        if (!ok)
            return;
        // An image fills the unit square, so the matrix scales that to the box and moves it to the
        // lower left corner. A box from (10, 20) to (110, 70) on a page 800 high gives "q 100 0 0
        // 50 10 730 cm /Im1 Do Q".
        content += "q " + num(r.x1 - r.x0) + " 0 0 " + num(r.y1 - r.y0) + " " + num(r.x0) + " " + num(height_of(r.y1)) +
                   " cm /" + name + " Do Q\n";
        drawn_pictures.push_back(r);
    }

    // The one image the source page `index` draws, copied with its stream as it is and placed
    // at `r`; false (nothing placed) when the page draws anything but exactly one image.
    bool place_source_image(int index, const Rect& r)
    {
        pdf_document* from = source ? source->GetDocument() : nullptr;
        pdf_document* doc = document.GetDocument();
        // The index is the model's page number less one, so a page numbered 0 arrives as -1 and is
        // turned down here.
        if (!from || index < 0)
            return false;
        // The counter moves on only after success; on failure place_picture takes the same number.
        const std::string name = "Im" + std::to_string(image_count + 1);
        pdf_obj* volatile copy = nullptr;
        bool placed = false;
        vtq::guarded(ctx, [&] {
            if (index >= pdf_count_pages(ctx, from))
                return;
            pdf_obj* page_object = pdf_lookup_page_obj(ctx, from, index);
            // Resources may be set on a parent node of the page tree, so the lookup climbs.
            pdf_obj* resources = pdf_dict_get_inheritable(ctx, page_object, PDF_NAME(Resources));
            pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
            const int count = pdf_dict_len(ctx, xobjects);
            // The page qualifies by its resources: exactly one XObject entry, and that an image. A
            // form or a second entry leaves `placed` false and the caller draws the pixels
            // instead.
            if (count != 1)
                return;
            pdf_obj* image = pdf_dict_get_val(ctx, xobjects, 0);
            if (!pdf_is_stream(ctx, image) || !pdf_name_eq(ctx, pdf_dict_get(ctx, image, PDF_NAME(Subtype)), PDF_NAME(Image)))
                return;
            // Grafting copies the encoded stream, so a scan keeps its original compression and
            // quality instead of being encoded a second time.
            copy = pdf_graft_object(ctx, doc, image);
            pdf_dict_puts(ctx, image_resources, name.c_str(), copy);
            placed = true;
        });
        pdf_drop_obj(ctx, copy);
        if (!placed)
            return false;
        ++image_count;
        content += "q " + num(r.x1 - r.x0) + " 0 0 " + num(r.y1 - r.y0) + " " + num(r.x0) + " " + num(height_of(r.y1)) +
                   " cm /" + name + " Do Q\n";
        drawn_pictures.push_back(r);
        return true;
    }

    // A span over a picture: its characters in the invisible font, scaled across so that the
    // run covers the span's box and selecting it highlights the words on the picture.
    void invisible_text(const TextSpan& span, const std::u32string& characters)
    {
        std::string hex;
        size_t units = 0;
        char unit[8];
        for (char32_t c : characters) {
            // A code of the invisible font is a single UTF-16 unit mapped to itself, so characters
            // beyond U+FFFF and lone surrogates cannot be expressed and become the replacement
            // character. They still count as one unit of width.
            if (c > 0xFFFF || (c >= 0xD800 && c < 0xE000))
                c = 0xFFFD;
            std::snprintf(unit, sizeof unit, "%04X", unsigned(c));
            hex += unit;
            ++units;
        }
        // Recognised text may come without a font size; the height of its box stands in.
        const float size = span.style.font_size > 0 ? span.style.font_size : span.rect.y1 - span.rect.y0;
        // Each glyph is half an em wide, so ten characters at size 12 naturally take 60 units. For
        // a box of 90 the horizontal scaling becomes 150 percent, clamped to between 1 and 1000;
        // an empty box width leaves it at 100.
        const double natural = 0.5 * size * double(units);
        const double box = double(span.rect.x1) - span.rect.x0;
        if (units == 0 || size <= 0)
            return;
        // Set after the early return, so a page whose spans all came out empty does not embed the
        // invisible font.
        invisible_used = true;
        const double scaling = box > 0 && natural > 0 ? std::clamp(100.0 * box / natural, 1.0, 1000.0) : 100.0;
        // Render mode 3 neither fills nor strokes, yet the text can be selected and searched. It
        // starts at the lower left corner of the span's box.
        content += std::string("BT 3 Tr ") + num(scaling) + " Tz 1 0 0 1 " + num(span.rect.x0) + " " +
                   num(height_of(span.rect.y1)) + " Tm /" + kInvisibleFont + " " + num(size) + " Tf <" + hex +
                   "> Tj ET\n";
    }

    // The model measures y down from the top, PDF up from the bottom: on a page 800 high, 70
    // becomes 730. A box's lower edge is therefore its y1.
    double height_of(float y) const { return double(height) - y; }

    void text_lines(const std::vector<TextLine>& lines)
    {
        for (const TextLine& line : lines) {
            for (const TextSpan& span : line.spans) {
                if (span.text.empty())
                    continue;
                const std::u32string characters = span_characters(span);
                // A drawn background already shows the page's words, so its spans are invisible
                // wherever they lie. Otherwise a span must lie wholly inside one picture; one that
                // sticks out is drawn visibly.
                bool invisible = background_drawn;
                for (const Rect& picture : drawn_pictures)
                    invisible = invisible || inside(span.rect, picture);
                if (invisible) {
                    invisible_text(span, characters);
                    continue;
                }
                // Runs of characters that one font has, each a string of glyph numbers.
                int current = -2;
                std::string run;
                std::string pieces;
                auto flush = [&] {
                    if (current >= 0 && !run.empty())
                        pieces += "/" + fonts[current].name + " " + num(span.style.font_size) + " Tf <" + run + "> Tj ";
                    run.clear();
                };
                for (const char32_t c : characters) {
                    const int font = font_for(c);
                    if (font < 0)
                        continue;
                    // The finished run must be written while `current` still names its font, hence
                    // flush first and switch after.
                    if (font != current) {
                        flush();
                        current = font;
                    }
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "%04X", FT_Get_Char_Index(fonts[font].face, c) & 0xFFFF);
                    run += hex;
                    // font_for may have added a font since the page began, leaving the flags
                    // shorter than `fonts`.
                    if (size_t(font) >= fonts_used.size())
                        fonts_used.resize(fonts.size(), false);
                    fonts_used[size_t(font)] = true;
                }
                flush();
                // No font could be found for any character, so no empty text object is written.
                if (pieces.empty())
                    continue;
                // One position serves the whole span: Tj moves on by the width it draws, so the
                // next font's run continues where the last one stopped. Two fonts give, for
                // example, "/F1 12 Tf <0024> Tj /F2 12 Tf <0105> Tj".
                content += "BT 0 Tr 1 0 0 1 " + num(span.rect.x0) + " " + num(height_of(span.rect.y1)) + " Tm " + pieces +
                           "ET\n";
            }
        }
    }

    // Accepts null, so the cases of `object` can pass on a lookup that found no paragraph.
    void text(const TextObject* object)
    {
        if (object)
            text_lines(object->lines);
    }

    void table(const TableObject& table)
    {
        // A copy, because emptying a picture's pixels is how the loop marks it as taken, and the
        // table itself is const.
        std::vector<ImageSpan> pictures = table.images;
        const float table_area = (table.position.x1 - table.position.x0) * (table.position.y1 - table.position.y0);
        // Paints cell by cell: fill, border, text, then pictures. Later operators cover earlier
        // ones, so moving the fill down would hide the text. Colours and texts are matched by
        // index and may be shorter lists; the missing ones count as white and empty.
        for (size_t i = 0; i < table.table_cells.size(); ++i) {
            const Rect& r = table.table_cells[i].second;
            const Color colour = i < table.cell_colors.size() ? table.cell_colors[i] : Color{255, 255, 255, 255};
            content += "q " + num(colour.r / 255.0) + " " + num(colour.g / 255.0) + " " + num(colour.b / 255.0) +
                       " rg " + num(r.x0) + " " + num(height_of(r.y1)) + " " + num(r.x1 - r.x0) + " " +
                       num(r.y1 - r.y0) + " re f Q\n";
            // Edges are stroked hairlines: readers draw nothing for a zero-area fill.
            content += "q 0 0 0 RG 0.5 w " + num(r.x0) + " " + num(height_of(r.y1)) + " m " + num(r.x0) + " " +
                       num(height_of(r.y0)) + " l " + num(r.x1) + " " + num(height_of(r.y0)) + " l " + num(r.x1) +
                       " " + num(height_of(r.y1)) + " l h S Q\n";
            const std::vector<TextObject> empty;
            const std::vector<TextObject>& paragraphs = i < table.cell_texts.size() ? table.cell_texts[i] : empty;
            for (const TextObject& paragraph : paragraphs)
                text_lines(paragraph.lines);
            // Allows a picture to reach up to 10 units past its cell, as detected boxes rarely
            // meet exactly; the near edges stop at 0.
            const Rect grown{std::max(r.x0 - 10, 0.0f), std::max(r.y0 - 10, 0.0f), r.x1 + 10, r.y1 + 10};
            for (ImageSpan& picture : pictures) {
                const Rect& p = picture.rect;
                const float w = p.x1 - p.x0, h = p.y1 - p.y0;
                // Skips specks of 10 units or less a side and pictures that take 70 percent of the
                // table or more. In a table of 200 by 100 the limit is 14,000, so one of 150 by 90
                // is drawn and one of 150 by 100 is not.
                if (picture.pixels.empty() || w <= 10 || h <= 10 || w * h >= 0.7f * table_area || !inside(p, grown))
                    continue;
                bool on_text = false;
                for (const TextObject& paragraph : paragraphs)
                    on_text = on_text || overlaps(p, paragraph.position);
                // Passed over for this cell alone: the pixels remain, so a later cell whose text
                // it does not touch can still take it.
                if (on_text)
                    continue;
                place_picture(p, picture.pixels, picture.width, picture.height, picture.channels);
                picture.pixels.clear();  // drawn once, for the first cell that takes it
            }
        }
    }

    // The annotations of a source page, copied onto the page made of it. Their ties to other
    // objects of the source are cut, as the copy would otherwise take the whole source along:
    // the page they sit on becomes the new one, a link to a page of the source is tied again at
    // save (to the page made of it, or dropped), pop-ups and replies lose their parents. Fields
    // are left out: without the source's form they would be fields of nothing. Runs inside a
    // guard.
    void keep_annotations(pdf_obj* source_page, pdf_obj* page)
    {
        pdf_document* doc = document.GetDocument();
        pdf_document* from = source->GetDocument();
        pdf_obj* annots = pdf_dict_get(ctx, source_page, PDF_NAME(Annots));
        const int count = pdf_array_len(ctx, annots);
        // A page without annotations gives a length of 0 as well and gets no empty array.
        if (count == 0)
            return;
        pdf_obj* kept = pdf_dict_put_array(ctx, page, PDF_NAME(Annots), count);
        for (int i = 0; i < count; ++i) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            pdf_obj* subtype = pdf_dict_get(ctx, annot, PDF_NAME(Subtype));
            if (!pdf_is_dict(ctx, annot) || pdf_name_eq(ctx, subtype, PDF_NAME(Widget)) ||
                pdf_name_eq(ctx, subtype, PDF_NAME(Popup)))
                continue;
            // Dropped by the caller once the guard is left, whether or not it threw.
            pdf_obj* copy = pdf_copy_dict(ctx, annot);
            scratch.push_back(copy);
            for (pdf_obj* key : {PDF_NAME(P), PDF_NAME(Popup), PDF_NAME(Parent), PDF_NAME(IRT)})
                pdf_dict_del(ctx, copy, key);
            // The destination array of the link, on the annotation or on its go-to action.
            pdf_obj* holder = copy;
            pdf_obj* key = PDF_NAME(Dest);
            pdf_obj* action = pdf_dict_get(ctx, copy, PDF_NAME(A));
            if (pdf_is_dict(ctx, action) && pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo))) {
                pdf_dict_put_drop(ctx, copy, PDF_NAME(A), pdf_copy_dict(ctx, action));
                holder = pdf_dict_get(ctx, copy, PDF_NAME(A));
                key = PDF_NAME(D);
            }
            pdf_obj* dest = pdf_dict_get(ctx, holder, key);
            int target = -1;
            // Handles explicit destinations whose first element refers to a page object. Named
            // destinations and arrays starting with a plain number pass through unchanged and are
            // not recorded.
            if (pdf_is_array(ctx, dest) && pdf_is_indirect(ctx, pdf_array_get(ctx, dest, 0))) {
                target = pdf_lookup_page_number(ctx, from, pdf_array_get(ctx, dest, 0));
                pdf_obj* bare = pdf_copy_array(ctx, dest);
                // The reference to the page must be gone before grafting, which follows references
                // and would pull in that page and what hangs on it. Slot 0 is filled again by
                // tie_page_links.
                pdf_array_put(ctx, bare, 0, PDF_NULL);
                pdf_dict_put_drop(ctx, holder, key, bare);
            }
            // Uses the shared map, so appearance streams or fonts already copied for an earlier
            // page are not copied twice.
            pdf_obj* made = pdf_add_object_drop(ctx, doc, pdf_graft_mapped_object(ctx, graft_map, copy));
            pdf_array_push(ctx, kept, made);
            // Set after grafting, since the new page belongs to the target document and must not
            // be copied itself.
            pdf_dict_put(ctx, made, PDF_NAME(P), page);
            if (target >= 0) {
                // The link was found on the copy, but has to be tied on the object made from it,
                // so the holder is looked up again there.
                pdf_obj* made_holder = holder == copy ? made : pdf_dict_get(ctx, made, PDF_NAME(A));
                page_links.push_back({pdf_keep_obj(ctx, made_holder), key, target});
            }
            pdf_drop_obj(ctx, made);
        }
    }

    // Each link kept to a page of the source goes to the page made of it, or nowhere when that
    // page was not kept. Runs inside a guard.
    void tie_page_links()
    {
        // Waits until saving because a link may point forward: when page 0 is kept, page 7 may not
        // have been yet. If page 7 never was, the destination key is removed and the annotation
        // stays without a target.
        for (const PageLink& link : page_links) {
            const auto made = kept_pages.find(link.page);
            if (made != kept_pages.end())
                pdf_array_put(ctx, pdf_dict_get(ctx, link.holder, link.key), 0, made->second);
            else
                pdf_dict_del(ctx, link.holder, link.key);
        }
    }

    // Sends an object to the drawing function for its kind; kinds not listed draw nothing. A
    // getter that returns null skips the object.
    void object(const PageObject& object)
    {
        switch (object.type) {
        case kParagraph: case kTitle: case kFormula: case kPageNumber: case kFigureTitle:
        case kFigureCaption: case kTableTitle: case kTableCaption: case kCode: case kAlgorithm:
            text(nimbra::reconstruction::paragraph_of(object));
            break;
        case kFigure:
            if (const ImageObject* image = object.get_image())
                place_picture(image->position, image->pixels, image->width, image->height, image->channels);
            break;
        case kCatalogue:
            if (const CatalogueObject* catalogue = object.get_catalogue())
                for (const CatalogueBody& entry : catalogue->entries)
                    text(&entry.paragraph);
            break;
        case kReference:
            if (const ReferenceObject* reference = object.get_reference())
                for (const TextObject& entry : reference->entries)
                    text(&entry);
            break;
        case kOrderedList: case kUnorderedList:
            if (const ListObject* list = object.get_list())
                for (const TextObject& item : list->items)
                    text(&item);
            break;
        case kStandardTable: case kUnstandardTable:
            if (const TableObject* t = object.get_table())
                table(*t);
            break;
        default:
            break;
        }
    }
};

NIMPdf::NIMPdf(const std::string& output_path, const std::string& font_path, nimbra::base::ConvertOptions)
    : state_(std::make_unique<State>())
{
    state_->output_path = output_path;
    state_->ctx = vtq::ctx();
    // If this fails the library stays null and add_font declines all files, so this must come
    // before the first add_font.
    FT_Init_FreeType(&state_->library);
    // Leaves an object without a usable document: the page functions then do nothing or return
    // false, and save returns false.
    if (!state_->ctx || !state_->document.CreateNewDocument())
        return;
    state_->document.PackObjects();
    state_->primary_loaded = state_->add_font(font_path);
    if (!state_->primary_loaded) {
        // A font of the fonts folder the path lies in (or names); then the installed sans serif.
        std::error_code error;
        fs::path folder = NimDirectory::u8str_to_path(font_path);
        // The path may name the folder itself or a file in it, existing or not; in the second case
        // the search moves to the parent folder.
        if (!fs::is_directory(folder, error))
            folder = folder.parent_path();
        bool found = state_->add_font(NimDirectory::path_to_u8str(folder / "NotoSans-Regular.ttf"));
        // Stops at the first font that loads, in whatever order the file system lists them, or
        // quietly at the first error.
        for (fs::directory_iterator it(folder, error), end; !found && !error && it != end; it.increment(error)) {
            const std::string extension = it->path().extension().string();
            if (extension == ".ttf" || extension == ".otf")
                found = state_->add_font(NimDirectory::path_to_u8str(it->path()));
        }
        if (!found) {
            VTQInstalledFontQuery query;
            query.trueTypeOnly = true;
            query.character = 'a';
            state_->add_font(MatchInstalledFont(query));
        }
    }
}

// A last chance to write the file, whose result nobody sees; callers who need to know the outcome
// call save themselves.
NIMPdf::~NIMPdf()
{
    if (!state_->saved)
        save();
}

void NIMPdf::set_source(const VTQPDFDocument* source)
{
    state_->source = source;
}

bool NIMPdf::font_loaded() const
{
    return state_->primary_loaded;
}

// Draws one page of the model and inserts it at `index`. It returns nothing: after a failure the
// document simply lacks the page, which page_count shows.
void NIMPdf::process_page_layout_mode(const Page& page, int index)
{
    State& s = *state_;
    pdf_document* doc = s.document.GetDocument();
    if (!doc || !s.ctx || page.width <= 0 || page.height <= 0)
        return;
    s.content.clear();
    s.height = page.height;
    s.drawn_pictures.clear();
    s.background_drawn = false;
    s.image_count = 0;
    // Fonts remain loaded from page to page, so the flags start afresh at the present number of
    // fonts.
    s.fonts_used.assign(s.fonts.size(), false);
    s.invisible_used = false;
    fz_context* ctx = s.ctx;
    if (!vtq::guarded(ctx, [&] {
            s.font_resources = pdf_new_dict(ctx, doc, 4);
            s.image_resources = pdf_new_dict(ctx, doc, 4);
        }))
        return;

    const ImageSpan& background = page.background;
    // With a usable background the separate images of the page are not drawn. The source's own
    // image is preferred to the model's pixels, as it needs no new encoding.
    if (usable_picture(background.rect, background.pixels, background.width, background.height, background.channels)) {
        if (!s.place_source_image(page.page_number - 1, background.rect))
            s.place_picture(background.rect, background.pixels, background.width, background.height,
                            background.channels);
        // Stays false when neither way placed the background, so the text is then drawn visibly
        // instead of lying unseen on an empty page.
        s.background_drawn = !s.drawn_pictures.empty();
    } else {
        for (const ImageSpan& image : page.images)
            s.place_picture(image.rect, image.pixels, image.width, image.height, image.channels);
    }
    // Headers and footers contribute text and figures; objects of other kinds there are left out.
    auto edge = [&](const std::vector<PageObject>& objects) {
        for (const PageObject& object : objects)
            if (is_text_kind(object.type) || object.type == kFigure)
                s.object(object);
    };
    // Pictures are already placed at this point, so spans can be tested against them. Text enters
    // the content in the order header, body, footer.
    edge(page.headers);
    for (const Section& section : page.sections)
        for (const Column& column : section.columns)
            for (const PageObject& object : column.objects)
                s.object(object);
    edge(page.footers);

    pdf_obj* volatile resources = nullptr;
    pdf_obj* volatile pdf_page = nullptr;
    fz_buffer* volatile contents = nullptr;
    vtq::guarded(ctx, [&] {
        // Only the fonts the page shows: a scan's page needs no font program at all.
        for (size_t i = 0; i < s.fonts.size(); ++i)
            if (i < s.fonts_used.size() && s.fonts_used[i] && s.fonts[i].dict)
                pdf_dict_puts(ctx, s.font_resources, s.fonts[i].name.c_str(), s.fonts[i].dict);
        if (s.invisible_used) {
            if (!s.invisible_font)
                s.invisible_font = new_invisible_font(ctx, doc);
            pdf_dict_puts(ctx, s.font_resources, kInvisibleFont, s.invisible_font);
        }
        resources = pdf_new_dict(ctx, doc, 2);
        pdf_dict_put(ctx, resources, PDF_NAME(Font), s.font_resources);
        pdf_dict_put(ctx, resources, PDF_NAME(XObject), s.image_resources);
        contents = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)s.content.data(), s.content.size());
        pdf_page = pdf_add_page(ctx, doc, fz_make_rect(0, 0, page.width, page.height), 0, resources, contents);
        // An index past the end is brought back to it: with two pages present, index 5 inserts at
        // 2, the last place.
        pdf_insert_page(ctx, doc, std::min(index, pdf_count_pages(ctx, doc)), pdf_page);
    });
    // Runs after success and failure alike; the document keeps its own references to what it took
    // in.
    fz_drop_buffer(ctx, contents);
    pdf_drop_obj(ctx, pdf_page);
    pdf_drop_obj(ctx, resources);
    pdf_drop_obj(ctx, s.font_resources);
    pdf_drop_obj(ctx, s.image_resources);
    s.font_resources = s.image_resources = nullptr;
}

// Copies a source page with its annotations to the end of the document, so the order of calls sets
// the order of pages, unlike the index of process_page_layout_mode. On false the copied page has
// been taken out again.
bool NIMPdf::keep_source_page(int index)
{
    State& s = *state_;
    pdf_document* doc = s.document.GetDocument();
    pdf_document* from = s.source ? s.source->GetDocument() : nullptr;
    if (!doc || !from || !s.ctx || index < 0)
        return false;
    fz_context* ctx = s.ctx;
    // Stays -1 if the error came before the pages were counted, which tells the cleanup that there
    // is nothing to delete.
    int pages_before = -1;
    const bool had_index = s.kept_pages.count(index) > 0;
    const bool kept = vtq::guarded(ctx, [&] {
        if (index >= pdf_count_pages(ctx, from))
            fz_throw(ctx, FZ_ERROR_GENERIC, "no such page");
        pages_before = pdf_count_pages(ctx, doc);
        // One map for all kept pages, so a font or picture they share is copied a single time.
        if (!s.graft_map)
            s.graft_map = pdf_new_graft_map(ctx, doc);
        pdf_graft_mapped_page(ctx, s.graft_map, -1, from, index);
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc, pdf_count_pages(ctx, doc) - 1);
        s.kept_pages[index] = pdf_keep_obj(ctx, page);
        s.keep_annotations(pdf_lookup_page_obj(ctx, from, index), page);
    });
    // Done outside the guard, because an error inside it jumps over any cleanup there.
    for (pdf_obj* copy : s.scratch)
        pdf_drop_obj(ctx, copy);
    s.scratch.clear();
    if (kept)
        return true;
    if (s.graft_map) {
        // The map now names copies that a failed copy left unfilled: later pages copy what
        // they share afresh rather than point at those.
        pdf_drop_graft_map(ctx, s.graft_map);
        s.graft_map = nullptr;
    }
    // A page copied before its annotations failed goes again: the caller adds it another way.
    vtq::guarded(ctx, [&] {
        if (pages_before >= 0 && pdf_count_pages(ctx, doc) > pages_before)
            pdf_delete_page(ctx, doc, pages_before);
    });
    // Drops the entry made by this call, so no link is later tied to the deleted page; an entry
    // from an earlier call for the same index is not erased.
    if (auto it = s.kept_pages.find(index); !had_index && it != s.kept_pages.end()) {
        pdf_drop_obj(ctx, it->second);
        s.kept_pages.erase(it);
    }
    return false;
}

// Keeps the destructor from writing a file; an explicit save afterwards still would.
void NIMPdf::discard()
{
    state_->saved = true;
}

int NIMPdf::page_count() const
{
    pdf_document* doc = state_->document.GetDocument();
    int count = 0;
    if (doc && state_->ctx)
        vtq::guarded(state_->ctx, [&] { count = pdf_count_pages(state_->ctx, doc); });
    return count;
}

bool NIMPdf::save()
{
    State& s = *state_;
    // Set before anything can fail, so the destructor does not repeat a failed save.
    s.saved = true;
    if (!s.document.GetDocument() || s.output_path.empty())
        return false;
    // Links have to be tied before the file is written. If that fails nothing is written at all,
    // and a file already at the output path stays as it was.
    if (!s.page_links.empty() && !vtq::guarded(s.ctx, [&] { s.tie_page_links(); }))
        return false;
    const std::string staged = nimbra::writers::staging_path(s.output_path);
    // Written in full to the staging path first and committed to the output path only on success,
    // so a failed write does not leave a half-finished document there.
    if (!s.document.SaveAsCopy(staged.c_str(), VTQPDFDocumentSaveFull, 0)) {
        nimbra::writers::discard_staged(staged);
        return false;
    }
    return nimbra::writers::commit_staged(staged, s.output_path);
}

}  // namespace nimbra
