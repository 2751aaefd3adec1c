#include "core/fonts/CropFont.h"

#include "core/content/FormGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/fonts/VTQFontSubsetOnSave.h"
#include "core/pageobjects/VTQPageObject.h"
#include "fonttables/Font_OTF.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace {

// One text object that shows the font: its distinct codes in order of first use, the character
// of each (0 when the font's own character map reaches none), and the new codes once cropped.
struct FontData {
    VTQTextObject* text = nullptr;
    VTQObjRef oldFont;
    std::vector<uint32_t> oldCodes;
    std::vector<uint32_t> characters;
    std::vector<uint32_t> newCodes;
};

// The descriptor of a simple font or of a composite font's descendant.
pdf_obj* descriptorOf(fz_context* ctx, pdf_obj* font)
{
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type0)))
        font = pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0);
    return pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor));
}

pdf_obj* embeddedProgram(fz_context* ctx, pdf_obj* font)
{
    pdf_obj* descriptor = descriptorOf(ctx, font);
    for (pdf_obj* key : {PDF_NAME(FontFile2), PDF_NAME(FontFile3), PDF_NAME(FontFile)})
        if (pdf_obj* program = pdf_dict_get(ctx, descriptor, key); pdf_is_stream(ctx, program))
            return program;
    return nullptr;
}

// The character that the embedded program's own character map gives each glyph; a later
// character of the same glyph replaces an earlier one.
std::map<uint32_t, uint32_t> glyphCharacters(fz_context* ctx, pdf_obj* font)
{
    std::map<uint32_t, uint32_t> map;
    pdf_obj* program = embeddedProgram(ctx, font);
    if (!program)
        return map;
    fz_buffer* volatile buffer = nullptr;
    fz_try(ctx) {
        buffer = pdf_load_stream(ctx, program);
    }
    fz_catch(ctx) {
        return map;
    }
    unsigned char* bytes = nullptr;
    const size_t size = fz_buffer_storage(ctx, buffer, &bytes);
    FT_Library library = nullptr;
    if (!FT_Init_FreeType(&library)) {
        FT_Face face = nullptr;
        if (!FT_New_Memory_Face(library, bytes, FT_Long(size), 0, &face)) {
            FT_UInt glyph = 0;
            for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0 && c <= 0x10FFFF;
                 c = FT_Get_Next_Char(face, c, &glyph))
                map[glyph] = uint32_t(c);
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
    }
    fz_drop_buffer(ctx, buffer);
    return map;
}

// Every top-level field and every annotation of a page that has a normal appearance stream
// gives one form, each stream once.
void collectAppearance(fz_context* ctx, pdf_obj* annot, std::vector<pdf_obj*>& streams, std::set<int>& seen)
{
    pdf_obj* normal = pdf_dict_get(ctx, pdf_dict_get(ctx, annot, PDF_NAME(AP)), PDF_NAME(N));
    if (!pdf_is_stream(ctx, normal))
        return;
    const int num = pdf_to_num(ctx, normal);
    if (num > 0 && !seen.insert(num).second)
        return;
    streams.push_back(normal);
}

void utf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

void utf16Hex(std::string& out, uint32_t c)
{
    char hex[16];
    if (c < 0x10000) {
        std::snprintf(hex, sizeof hex, "%04X", unsigned(c));
    } else {
        c -= 0x10000;
        std::snprintf(hex, sizeof hex, "%04X%04X", unsigned(0xD800 + (c >> 10)), unsigned(0xDC00 + (c & 0x3FF)));
    }
    out += hex;
}

// The character map from the new codes (glyph k + 1 for character k) to the characters.
std::string toUnicode(const std::vector<uint32_t>& characters)
{
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t from = 0; from < characters.size(); from += 100) {
        const size_t to = std::min(characters.size(), from + 100);
        cmap += std::to_string(to - from) + " beginbfchar\n";
        for (size_t k = from; k < to; ++k) {
            char code[16];
            std::snprintf(code, sizeof code, "<%04X> <", unsigned(k + 1));
            cmap += code;
            utf16Hex(cmap, characters[k]);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// A new stream of the data, compressed with Flate.
pdf_obj* addStream(fz_context* ctx, pdf_document* doc, const std::string& data, pdf_obj* dict)
{
    size_t length = 0;
    unsigned char* deflated =
        fz_new_deflated_data(ctx, &length, reinterpret_cast<const unsigned char*>(data.data()), data.size(), FZ_DEFLATE_BEST);
    fz_buffer* buffer = fz_new_buffer_from_data(ctx, deflated, length);
    pdf_obj* stream = nullptr;
    fz_try(ctx) {
        pdf_dict_put(ctx, dict, PDF_NAME(Filter), PDF_NAME(FlateDecode));
        stream = pdf_add_stream(ctx, doc, buffer, dict, 1);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return stream;
}

// A composite font (Identity-H) over the cropped program, whose glyph k + 1 shows character k:
// CIDFontType2 with FontFile2 for TrueType outlines, CIDFontType0 with an OpenType FontFile3
// for CFF ones. Null when FreeType cannot open the program. Throws on MuPDF errors.
pdf_obj* loadCompositeFont(fz_context* ctx, pdf_document* doc, const std::string& program,
                           const std::vector<uint32_t>& characters, const char* fallbackName)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library))
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(program.data()), FT_Long(program.size()), 0, &face)) {
        FT_Done_FreeType(library);
        return nullptr;
    }
    const bool cff = program.compare(0, 4, "OTTO") == 0;
    const double unit = face->units_per_EM ? 1000.0 / face->units_per_EM : 1;
    auto scaled = [&](double v) { return int64_t(std::lround(v * unit)); };
    const char* postScript = FT_Get_Postscript_Name(face);
    const std::string baseName = postScript && *postScript ? postScript : (*fallbackName ? fallbackName : "Untitled");
    std::vector<int64_t> widths;
    for (size_t k = 0; k < characters.size(); ++k)
        widths.push_back(FT_Load_Glyph(face, FT_UInt(k + 1), FT_LOAD_NO_SCALE) ? 0 : scaled(face->glyph->metrics.horiAdvance));
    const bool fixed = FT_IS_FIXED_WIDTH(face), italic = face->style_flags & FT_STYLE_FLAG_ITALIC,
               bold = face->style_flags & FT_STYLE_FLAG_BOLD;
    const FT_BBox box = face->bbox;
    const int64_t ascent = scaled(face->ascender), descent = scaled(face->descender);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    pdf_obj* programDict = pdf_new_dict(ctx, doc, 2);
    pdf_obj* file = nullptr;
    fz_try(ctx) {
        if (cff)
            pdf_dict_put(ctx, programDict, PDF_NAME(Subtype), PDF_NAME(OpenType));
        else
            pdf_dict_put_int(ctx, programDict, PDF_NAME(Length1), int64_t(program.size()));
        file = addStream(ctx, doc, program, programDict);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, programDict);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }

    pdf_obj* descriptor = pdf_add_new_dict(ctx, doc, 10);
    pdf_dict_put(ctx, descriptor, PDF_NAME(Type), PDF_NAME(FontDescriptor));
    pdf_dict_put_name(ctx, descriptor, PDF_NAME(FontName), baseName.c_str());
    int flags = 32;  // nonsymbolic
    if (fixed)
        flags |= 1;
    if (baseName.find("Serif") != std::string::npos)
        flags |= 2;
    if (italic)
        flags |= 64;
    if (bold)
        flags |= 1 << 18;
    pdf_dict_put_int(ctx, descriptor, PDF_NAME(Flags), flags);
    pdf_obj* bbox = pdf_dict_put_array(ctx, descriptor, PDF_NAME(FontBBox), 4);
    for (FT_Pos v : {box.xMin, box.yMin, box.xMax, box.yMax})
        pdf_array_push_int(ctx, bbox, scaled(double(v)));
    pdf_dict_put_int(ctx, descriptor, PDF_NAME(ItalicAngle), italic ? -12 : 0);
    pdf_dict_put_int(ctx, descriptor, PDF_NAME(Ascent), ascent);
    pdf_dict_put_int(ctx, descriptor, PDF_NAME(Descent), descent);
    pdf_dict_put_int(ctx, descriptor, PDF_NAME(CapHeight), ascent);
    pdf_dict_put_int(ctx, descriptor, PDF_NAME(StemV), bold ? 120 : 70);
    pdf_dict_put_drop(ctx, descriptor, cff ? PDF_NAME(FontFile3) : PDF_NAME(FontFile2), file);

    pdf_obj* descendant = pdf_add_new_dict(ctx, doc, 8);
    pdf_dict_put(ctx, descendant, PDF_NAME(Type), PDF_NAME(Font));
    pdf_dict_put(ctx, descendant, PDF_NAME(Subtype), cff ? PDF_NAME(CIDFontType0) : PDF_NAME(CIDFontType2));
    pdf_dict_put_name(ctx, descendant, PDF_NAME(BaseFont), baseName.c_str());
    pdf_obj* info = pdf_dict_put_dict(ctx, descendant, PDF_NAME(CIDSystemInfo), 3);
    pdf_dict_put_string(ctx, info, PDF_NAME(Registry), "Adobe", 5);
    pdf_dict_put_string(ctx, info, PDF_NAME(Ordering), "Identity", 8);
    pdf_dict_put_int(ctx, info, PDF_NAME(Supplement), 0);
    pdf_dict_put_drop(ctx, descendant, PDF_NAME(FontDescriptor), descriptor);
    if (!cff)
        pdf_dict_put(ctx, descendant, PDF_NAME(CIDToGIDMap), PDF_NAME(Identity));
    pdf_obj* w = pdf_dict_put_array(ctx, descendant, PDF_NAME(W), 2);
    pdf_array_push_int(ctx, w, 1);
    pdf_obj* run = pdf_array_push_array(ctx, w, widths.size());
    for (int64_t width : widths)
        pdf_array_push_int(ctx, run, width);

    pdf_obj* font = pdf_add_new_dict(ctx, doc, 6);
    pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
    pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type0));
    pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), baseName.c_str());
    pdf_dict_put(ctx, font, PDF_NAME(Encoding), PDF_NAME(Identity_H));
    pdf_array_push_drop(ctx, pdf_dict_put_array(ctx, font, PDF_NAME(DescendantFonts), 1), descendant);
    pdf_obj* empty = pdf_new_dict(ctx, doc, 0);
    pdf_obj* unicode = nullptr;
    fz_try(ctx) {
        unicode = addStream(ctx, doc, toUnicode(characters), empty);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, empty);
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, font);
        fz_rethrow(ctx);
    }
    pdf_dict_put_drop(ctx, font, PDF_NAME(ToUnicode), unicode);
    // OpenType programs in FontFile3 need PDF 1.6.
    if (cff && doc->version < 16)
        doc->version = 16;
    return font;
}

// The numbers of the objects that the trailer reaches; objects that nothing reaches are not
// the document's any more.
std::set<int> reachableObjects(fz_context* ctx, pdf_document* doc)
{
    std::set<int> reached;
    std::vector<pdf_obj*> pending{pdf_trailer(ctx, doc)};
    while (!pending.empty()) {
        pdf_obj* object = pending.back();
        pending.pop_back();
        if (pdf_is_indirect(ctx, object)) {
            if (!reached.insert(pdf_to_num(ctx, object)).second)
                continue;
            object = pdf_resolve_indirect(ctx, object);
        }
        if (pdf_is_dict(ctx, object)) {
            for (int i = 0; i < pdf_dict_len(ctx, object); ++i)
                pending.push_back(pdf_dict_get_val(ctx, object, i));
        } else if (pdf_is_array(ctx, object)) {
            for (int i = 0; i < pdf_array_len(ctx, object); ++i)
                pending.push_back(pdf_array_get(ctx, object, i));
        }
    }
    return reached;
}

// Whether a resource dictionary that the document still reaches names the font.
bool fontStillUsed(fz_context* ctx, pdf_document* doc, int fontNum)
{
    std::vector<pdf_obj*> pending{pdf_trailer(ctx, doc)};
    std::set<int> seen;
    while (!pending.empty()) {
        pdf_obj* object = pending.back();
        pending.pop_back();
        if (pdf_is_indirect(ctx, object)) {
            if (!seen.insert(pdf_to_num(ctx, object)).second)
                continue;
            object = pdf_resolve_indirect(ctx, object);
        }
        if (pdf_is_dict(ctx, object)) {
            pdf_obj* fonts = pdf_dict_get(ctx, object, PDF_NAME(Font));
            if (pdf_is_dict(ctx, fonts))
                for (int k = 0; k < pdf_dict_len(ctx, fonts); ++k)
                    if (pdf_to_num(ctx, pdf_dict_get_val(ctx, fonts, k)) == fontNum)
                        return true;
            for (int i = 0; i < pdf_dict_len(ctx, object); ++i)
                pending.push_back(pdf_dict_get_val(ctx, object, i));
        } else if (pdf_is_array(ctx, object)) {
            for (int i = 0; i < pdf_array_len(ctx, object); ++i)
                pending.push_back(pdf_array_get(ctx, object, i));
        }
    }
    return false;
}

// Whether a /DA string of the form or of one of its fields or widgets names the resource.
bool daNames(fz_context* ctx, pdf_document* doc, pdf_obj* acroForm, const std::string& resource)
{
    const std::string needle = "/" + resource;
    auto names = [&](pdf_obj* dict) {
        const char* da = pdf_dict_get_text_string(ctx, dict, PDF_NAME(DA));
        const std::string text = da ? da : "";
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
            const size_t end = at + needle.size();
            if (end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end])))
                return true;
        }
        return false;
    };
    if (names(acroForm))
        return true;
    const int count = pdf_xref_len(ctx, doc);
    for (int i = 1; i < count; ++i) {
        bool found = false;
        fz_try(ctx) {
            pdf_obj* object = pdf_load_object(ctx, doc, i);
            found = pdf_is_dict(ctx, object) && names(object);
            pdf_drop_obj(ctx, object);
        }
        fz_catch(ctx) {
            found = false;
        }
        if (found)
            return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> CropFont::CropDocument(VTQPDFDocument* doc)
{
    if (!doc)
        return {};
    return VTQPDFFontSubset::SubsetPDFFont(doc, nullptr, 0);
}

void CropFont::CropDocument(pdf_document* doc, const unsigned char* data, unsigned int size, const char* name)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !data || !name || size < 32)
        return;
    const std::string wanted = name;

    // The normal appearances of the top-level fields and of every page's annotations.
    std::vector<pdf_obj*> streams;
    std::set<int> seen;
    pdf_obj* acroForm = nullptr;
    fz_try(ctx) {
        acroForm = pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(AcroForm));
        pdf_obj* fields = pdf_dict_get(ctx, acroForm, PDF_NAME(Fields));
        for (int i = 0; i < pdf_array_len(ctx, fields); ++i)
            collectAppearance(ctx, pdf_array_get(ctx, fields, i), streams, seen);
        const int pages = pdf_count_pages(ctx, doc);
        for (int p = 0; p < pages; ++p) {
            pdf_obj* annots = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, p), PDF_NAME(Annots));
            for (int k = 0; k < pdf_array_len(ctx, annots); ++k)
                collectAppearance(ctx, pdf_array_get(ctx, annots, k), streams, seen);
        }
    }
    fz_catch(ctx) {
        return;
    }

    std::vector<std::unique_ptr<VTQFormObject>> forms;
    std::vector<FontData> records;
    std::vector<VTQObjRef> oldFonts;
    std::map<int, std::map<uint32_t, uint32_t>> charactersByFont;
    bool unreached = false;
    for (pdf_obj* stream : streams) {
        std::unique_ptr<VTQFormObject> form = FormGenerator::ParseForm(doc, stream);
        if (!form)
            return;  // an appearance that cannot be read would keep showing the old font's codes
        VTQForEachPageObject(form->objects, [&](const VTQPageObject& object, int) {
            if (object.type() != VTQPageObjectText)
                return;
            auto& text = const_cast<VTQTextObject&>(static_cast<const VTQTextObject&>(object));
            pdf_obj* font = text.textState.fontObj.get();
            bool match = false;
            fz_try(ctx) {
                const bool type3 = pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type3));
                match = pdf_is_dict(ctx, font) && pdf_dict_get_name(ctx, font, PDF_NAME(BaseFont)) == wanted &&
                        (type3 || embeddedProgram(ctx, font));
            }
            fz_catch(ctx) {
                match = false;
            }
            if (!match)
                return;
            const int num = pdf_to_num(ctx, font);
            if (std::none_of(oldFonts.begin(), oldFonts.end(), [&](const VTQObjRef& f) { return pdf_to_num(ctx, f) == num; }))
                oldFonts.emplace_back(font);
            auto cached = charactersByFont.find(num);
            if (cached == charactersByFont.end())
                cached = charactersByFont.emplace(num, glyphCharacters(ctx, font)).first;
            FontData record;
            record.text = &text;
            record.oldFont = font;
            for (const VTQTextGlyph& ch : text.chars) {
                if (std::find(record.oldCodes.begin(), record.oldCodes.end(), ch.code) != record.oldCodes.end())
                    continue;
                record.oldCodes.push_back(ch.code);
                auto found = cached->second.find(uint32_t(ch.gid));
                record.characters.push_back(found == cached->second.end() ? 0 : found->second);
                if (found == cached->second.end())
                    unreached = true;
            }
            records.push_back(std::move(record));
        });
        forms.push_back(std::move(form));
    }
    // A glyph shown that no character reaches could not be found in the given program.
    if (records.empty() || unreached)
        return;

    std::vector<uint32_t> characters;
    for (const FontData& record : records)
        characters.insert(characters.end(), record.characters.begin(), record.characters.end());
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    std::string text;
    for (uint32_t c : characters)
        utf8(text, c);

    Font_OTF otf;
    Read_Font(data, size, text.c_str(), Get_UnicodeCount(text.c_str()), otf);
    // The program must have been cut, and must draw every character shown.
    if (!otf.cropped() || otf.unicodes().size() != characters.size() ||
        std::any_of(otf.keptGlyphs().begin(), otf.keptGlyphs().begin() + long(characters.size()),
                    [](uint32_t g) { return g == 0; }))
        return;
    std::stringstream out;
    otf.Write_otf(data, out);
    const std::string program = out.str();

    pdf_obj* newFont = nullptr;
    fz_try(ctx) {
        newFont = loadCompositeFont(ctx, doc, program, characters, name);
    }
    fz_catch(ctx) {
        newFont = nullptr;
    }
    if (!newFont)
        return;

    pdf_font_desc* loaded = nullptr;
    fz_try(ctx) {
        loaded = pdf_load_font(ctx, doc, nullptr, newFont);
    }
    fz_catch(ctx) {
        loaded = nullptr;
    }
    for (FontData& record : records) {
        for (uint32_t c : record.characters)
            record.newCodes.push_back(
                uint32_t(std::lower_bound(characters.begin(), characters.end(), c) - characters.begin() + 1));
        VTQTextObject& textObject = *record.text;
        textObject.textState.fontObj = newFont;
        if (loaded) {
            if (textObject.font)
                pdf_drop_font(ctx, textObject.font);
            textObject.font = pdf_keep_font(ctx, loaded);
            textObject.textState.font = textObject.font;
        }
        for (VTQTextGlyph& ch : textObject.chars) {
            const size_t at = size_t(std::find(record.oldCodes.begin(), record.oldCodes.end(), ch.code) - record.oldCodes.begin());
            ch.code = record.newCodes[at];
            ch.cid = ch.gid = int(ch.code);
            ch.codeBytes = 2;
        }
        textObject.dirty = true;
    }
    if (loaded)
        pdf_drop_font(ctx, loaded);

    // The appearances written anew; resources they shared with other streams are copied first,
    // names they no longer use leave their own copies.
    for (auto& form : forms) {
        FormGenerator generator(doc, form.get(), 1);
        generator.GenerateStream(true);
    }

    fz_try(ctx) {
        // The form's default resources keep a font that some field's /DA still names.
        pdf_obj* drFonts = pdf_dict_get(ctx, pdf_dict_get(ctx, acroForm, PDF_NAME(DR)), PDF_NAME(Font));
        if (pdf_dict_gets(ctx, drFonts, name) && !daNames(ctx, doc, acroForm, wanted))
            pdf_dict_dels(ctx, drFonts, name);
        // A font that nothing else uses loses its program; one still used stays whole.
        std::vector<int> programs;
        for (const VTQObjRef& font : oldFonts) {
            if (fontStillUsed(ctx, doc, pdf_to_num(ctx, font)))
                continue;
            pdf_obj* descriptor = descriptorOf(ctx, font);
            for (pdf_obj* key : {PDF_NAME(FontFile), PDF_NAME(FontFile2), PDF_NAME(FontFile3)}) {
                if (pdf_obj* program = pdf_dict_get(ctx, descriptor, key); pdf_is_indirect(ctx, program))
                    programs.push_back(pdf_to_num(ctx, program));
                pdf_dict_del(ctx, descriptor, key);
            }
        }
        // A program that nothing reaches any more is not written again.
        if (!programs.empty()) {
            const std::set<int> reached = reachableObjects(ctx, doc);
            for (int num : programs)
                if (!reached.count(num))
                    pdf_delete_object(ctx, doc, num);
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, newFont);
    }
    fz_catch(ctx) {
    }
}
