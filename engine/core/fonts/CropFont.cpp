#include "core/fonts/CropFont.h"

#include "core/content/FormGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/fonts/VTQFontLoading.h"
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

pdf_obj* embeddedProgram(fz_context* ctx, pdf_obj* font)
{
    pdf_obj* descriptor = VTQFontDescriptor(ctx, font);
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

// Visits every dictionary that the trailer reaches, each once, until the visitor returns true;
// returns the numbers of the objects reached by then.
template <typename Visit>
std::set<int> walkReachable(fz_context* ctx, pdf_document* doc, Visit&& visit)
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
            if (visit(object))
                break;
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
    bool used = false;
    walkReachable(ctx, doc, [&](pdf_obj* dict) {
        pdf_obj* fonts = pdf_dict_get(ctx, dict, PDF_NAME(Font));
        if (pdf_is_dict(ctx, fonts))
            for (int k = 0; k < pdf_dict_len(ctx, fonts) && !used; ++k)
                used = pdf_to_num(ctx, pdf_dict_get_val(ctx, fonts, k)) == fontNum;
        return used;
    });
    return used;
}

// Whether a /DA string of the form or of a field or widget the document reaches names the resource.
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
    bool found = false;
    walkReachable(ctx, doc, [&](pdf_obj* dict) { return found = names(dict); });
    return found;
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
    pdf_obj* volatile acroForm = nullptr;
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
            volatile bool match = false;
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
    for (uint32_t c : characters) {
        char bytes[FZ_UTFMAX];
        text.append(bytes, size_t(fz_runetochar(bytes, int(c))));
    }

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

    const bool cff = program.compare(0, 4, "OTTO") == 0;
    pdf_obj* newFont = FPDFText_LoadFont(doc, reinterpret_cast<const uint8_t*>(program.data()), uint32_t(program.size()),
                                         cff ? FPDF_FONT_TYPE1 : FPDF_FONT_TRUETYPE, 1);
    if (!newFont)
        return;
    // OpenType programs in FontFile3 need PDF 1.6.
    if (cff && doc->version < 16)
        doc->version = 16;

    pdf_font_desc* volatile loaded = nullptr;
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
            pdf_obj* descriptor = VTQFontDescriptor(ctx, font);
            for (pdf_obj* key : {PDF_NAME(FontFile), PDF_NAME(FontFile2), PDF_NAME(FontFile3)}) {
                if (pdf_obj* program = pdf_dict_get(ctx, descriptor, key); pdf_is_indirect(ctx, program))
                    programs.push_back(pdf_to_num(ctx, program));
                pdf_dict_del(ctx, descriptor, key);
            }
        }
        // A program that nothing reaches any more is not written again.
        if (!programs.empty()) {
            const std::set<int> reached = walkReachable(ctx, doc, [](pdf_obj*) { return false; });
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
