#include "core/appearance/VTQDocumentFaces.h"

#include "core/appearance/VTQCompositeFont.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/fonts/VTQToUnicodeCMap.h"
#include "fonttables/GlyphIdCut.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CID_H

#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace {

const unsigned char kNothing[1] = {0};

// One face of one document: its standalone program, the whole face loaded and indexed, the
// font objects made for it and what the appearances show with it.
struct Face {
    fz_buffer* program = nullptr;  // the standalone TrueType or OpenType (CFF) program
    bool postScript = false;       // CFF outlines: a CIDFontType0 whose program is FontFile3
    fz_font* font = nullptr;       // loaded from it
    pdf_font_desc* description = nullptr;
    VTQCompositeGlyphs glyphs;  // widths and characters of the glyphs the character map reaches
    int type0 = 0, cidFont = 0, descriptor = 0, file = 0, toUnicode = 0;  // object numbers
    std::string name;  // the font name, without the tag of the cut
    std::map<int, std::map<int, uint32_t>> shown;       // by owner: glyph → character
    std::map<int, int> uses;                            // glyph → the owners that show it
    std::map<int, uint32_t> characterOf;                // the character first shown by a glyph
    std::set<int> written;  // the glyphs of the program as last cut
    std::set<int> widths;   // the glyphs the /W array holds
    // Between saves the embedded program is the whole face once a glyph it lacks is shown, so
    // that the running document draws every field without cutting the face again for each; a
    // save cuts it (Prepare).
    bool whole = false;
    bool dirty = false;  // what is shown differs from the program as last cut
    // The ToUnicode map between saves, in bfchar blocks of at most 100 lines, the last one open.
    std::string closedBlocks, openBlock;
    int openLines = 0;

    void addToUnicode(int gid, uint32_t character)
    {
        openBlock += VTQToUnicodeLine(uint32_t(gid), character);
        if (++openLines == 100)
            closeBlock();
    }
    std::string blocks() const
    {
        return openLines ? closedBlocks + std::to_string(openLines) + " beginbfchar\n" + openBlock + "endbfchar\n"
                         : closedBlocks;
    }
    void closeBlock()
    {
        closedBlocks = blocks();
        openBlock.clear();
        openLines = 0;
    }

    ~Face()
    {
        fz_context* ctx = vtq::ctx();
        if (!ctx)
            return;
        pdf_drop_font(ctx, description);
        fz_drop_font(ctx, font);
        fz_drop_buffer(ctx, program);
    }
};

struct DocumentFaces {
    std::map<std::string, std::unique_ptr<Face>> byKey;
    std::vector<Face*> order;  // as made
};

std::map<pdf_document*, DocumentFaces>& documents()
{
    static std::map<pdf_document*, DocumentFaces> table;
    return table;
}

Face* faceOf(pdf_document* doc, pdf_obj* font)
{
    fz_context* ctx = vtq::ctx();
    auto found = documents().find(doc);
    if (!ctx || !font || found == documents().end())
        return nullptr;
    const int num = pdf_to_num(ctx, font);
    for (Face* face : found->second.order)
        if (num > 0 && face->type0 == num)
            return face;
    return nullptr;
}

// Whether the codes written, glyph ids, select the same glyphs as CIDs: always so for a
// name-keyed CFF program, and for a CID-keyed one whose charset numbers its glyphs in order.
bool cidsAreGlyphIds(FT_Face ft)
{
    FT_Bool keyed = 0;
    if (!ft || FT_Get_CID_Is_Internally_CID_Keyed(ft, &keyed) != 0 || !keyed)
        return ft != nullptr;
    for (FT_Long g = 0; g < ft->num_glyphs; ++g) {
        FT_UInt cid = 0;
        if (FT_Get_CID_From_Glyph_Index(ft, FT_UInt(g), &cid) != 0 || cid != FT_UInt(g))
            return false;
    }
    return true;
}

// The description the layout reads: the whole face, identity codes, its widths and characters.
// Raises MuPDF's errors.
pdf_font_desc* describe(fz_context* ctx, const Face& face)
{
    pdf_font_desc* desc = pdf_new_font_desc(ctx);
    fz_try(ctx) {
        desc->font = fz_keep_font(ctx, face.font);
        desc->encoding = pdf_new_identity_cmap(ctx, 0, 2);
        desc->is_embedded = 1;
        auto ft = static_cast<FT_Face>(fz_font_ft_face(ctx, face.font));
        if (ft && ft->units_per_EM) {
            desc->ascent = float(ft->ascender) * 1000.0f / float(ft->units_per_EM);
            desc->descent = float(ft->descender) * 1000.0f / float(ft->units_per_EM);
        }
        const size_t glyphs = ft && ft->num_glyphs > 0 ? size_t(ft->num_glyphs) : 0;
        desc->cid_to_ucs = static_cast<unsigned short*>(fz_calloc(ctx, glyphs ? glyphs : 1, sizeof(unsigned short)));
        desc->cid_to_ucs_len = glyphs;
        for (const auto& [gid, character] : face.glyphs.unicodes)
            if (gid < glyphs && character <= 0xFFFF)
                desc->cid_to_ucs[gid] = (unsigned short)character;
        pdf_set_default_hmtx(ctx, desc, 1000);
        for (auto it = face.glyphs.widths.begin(); it != face.glyphs.widths.end();) {
            // Runs of consecutive glyphs of one width make one entry.
            auto end = std::next(it);
            uint32_t last = it->first;
            while (end != face.glyphs.widths.end() && end->first == last + 1 && end->second == it->second)
                last = (end++)->first;
            pdf_add_hmtx(ctx, desc, int(it->first), int(last), it->second);
            it = end;
        }
        pdf_end_hmtx(ctx, desc);
    }
    fz_catch(ctx) {
        pdf_drop_font(ctx, desc);
        fz_rethrow(ctx);
    }
    return desc;
}

// A stream's data replaced by the bytes, compressed.
void replaceCompressed(fz_context* ctx, pdf_document* doc, pdf_obj* stream, const std::vector<uint8_t>& bytes)
{
    size_t length = 0;
    unsigned char* deflated = fz_new_deflated_data(ctx, &length, bytes.data(), bytes.size(), FZ_DEFLATE_DEFAULT);
    fz_buffer* buffer = fz_new_buffer_from_data(ctx, deflated, length);
    fz_try(ctx) {
        pdf_update_stream(ctx, doc, stream, buffer, 1);
        pdf_dict_put(ctx, stream, PDF_NAME(Filter), PDF_NAME(FlateDecode));
        pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

int widthOf(fz_context* ctx, const Face& face, int gid)
{
    auto width = face.glyphs.widths.find(uint32_t(gid));
    return width != face.glyphs.widths.end() ? width->second
                                             : VTQGlyphWidth(static_cast<FT_Face>(fz_font_ft_face(ctx, face.font)), unsigned(gid));
}

// The font's ToUnicode stream replaced by the text. Raises MuPDF's errors.
void writeToUnicode(fz_context* ctx, pdf_document* doc, const Face& face, const std::string& text)
{
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    pdf_obj* stream = pdf_new_indirect(ctx, doc, face.toUnicode, 0);
    fz_try(ctx) {
        pdf_update_stream(ctx, doc, stream, buffer, 0);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, stream);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// Cuts the program to the glyphs and writes it, the widths and the ToUnicode map anew. Raises
// MuPDF's errors.
void writeProgram(fz_context* ctx, pdf_document* doc, Face& face, const std::set<int>& glyphs)
{
    const std::map<int, uint32_t>& characters = face.characterOf;
    std::set<uint32_t> kept(glyphs.begin(), glyphs.end());
    std::vector<std::pair<uint32_t, uint32_t>> cmap;
    for (const auto& [gid, character] : characters)
        cmap.emplace_back(character, uint32_t(gid));
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, face.program, &data);
    const std::vector<uint8_t> program = CutKeepingGlyphIds(data, size, kept, cmap);
    if (program.empty())
        fz_throw(ctx, FZ_ERROR_GENERIC, "face cannot be cut");

    pdf_obj* file = pdf_new_indirect(ctx, doc, face.file, 0);
    pdf_obj* cidFont = pdf_new_indirect(ctx, doc, face.cidFont, 0);
    pdf_obj* type0 = pdf_new_indirect(ctx, doc, face.type0, 0);
    fz_try(ctx) {
        replaceCompressed(ctx, doc, file, program);
        if (!face.postScript)
            pdf_dict_put_int(ctx, file, PDF_NAME(Length1), int64_t(program.size()));

        std::vector<std::pair<int, int>> widths;
        for (int gid : glyphs)
            if (gid != 0)
                widths.emplace_back(gid, widthOf(ctx, face, gid));
        pdf_dict_put_drop(ctx, cidFont, PDF_NAME(W), VTQNewWidthsArray(ctx, doc, widths));

        // Written: the shortest map of the glyphs, each to the character first shown with it;
        // later glyphs join it between saves as lines of their own.
        std::map<uint32_t, uint32_t> unicodes;
        face.closedBlocks.clear();
        face.openBlock.clear();
        face.openLines = 0;
        for (const auto& [gid, character] : face.characterOf)
            if (glyphs.count(gid)) {
                unicodes.emplace(uint32_t(gid), character);
                face.addToUnicode(gid, character);
            }
        writeToUnicode(ctx, doc, face, LoadUnicodes(unicodes));
        // A cut program is named with a tag of its own, as readers expect of a subset.
        const std::string tagged = SubsetTag(kept) + "+" + face.name;
        pdf_dict_put_name(ctx, type0, PDF_NAME(BaseFont), tagged.c_str());
        pdf_dict_put_name(ctx, cidFont, PDF_NAME(BaseFont), tagged.c_str());
        if (face.descriptor > 0) {
            pdf_obj* descriptor = pdf_new_indirect(ctx, doc, face.descriptor, 0);
            pdf_dict_put_name(ctx, descriptor, PDF_NAME(FontName), tagged.c_str());
            pdf_drop_obj(ctx, descriptor);
        }
        // A renderer that loaded the font before reads it again with the glyphs it now has.
        pdf_remove_item(ctx, face.description->storable.drop, type0);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, type0);
        pdf_drop_obj(ctx, cidFont);
        pdf_drop_obj(ctx, file);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    face.written = glyphs;
    face.widths = glyphs;
    face.whole = false;
}

// Between saves: new glyphs join the /W array one by one and the ToUnicode map, and the program
// becomes the whole face when it lacks one. Raises MuPDF's errors.
void showInSession(fz_context* ctx, pdf_document* doc, Face& face, const std::vector<int>& added)
{
    pdf_obj* cidFont = pdf_new_indirect(ctx, doc, face.cidFont, 0);
    pdf_obj* file = pdf_new_indirect(ctx, doc, face.file, 0);
    pdf_obj* type0 = pdf_new_indirect(ctx, doc, face.type0, 0);
    fz_try(ctx) {
        bool lacking = false;
        pdf_obj* array = pdf_dict_get(ctx, cidFont, PDF_NAME(W));
        for (int gid : added) {
            lacking = lacking || !face.written.count(gid);
            if (!face.widths.insert(gid).second)
                continue;
            pdf_array_push_int(ctx, array, gid);
            pdf_array_push_array(ctx, array, 1);
            pdf_array_push_int(ctx, pdf_array_get(ctx, array, pdf_array_len(ctx, array) - 1), widthOf(ctx, face, gid));
        }
        // Text copied from the running document reads the characters shown.
        for (int gid : added)
            if (auto character = face.characterOf.find(gid); character != face.characterOf.end())
                face.addToUnicode(gid, character->second);
        writeToUnicode(ctx, doc, face, VTQToUnicodeText(face.blocks()));
        if (lacking && !face.whole) {
            pdf_update_stream(ctx, doc, file, face.program, 0);
            if (!face.postScript)
                pdf_dict_put_int(ctx, file, PDF_NAME(Length1), int64_t(face.program->len));
            face.whole = true;
        }
        pdf_remove_item(ctx, face.description->storable.drop, type0);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, type0);
        pdf_drop_obj(ctx, file);
        pdf_drop_obj(ctx, cidFont);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// The font objects of a new face, its program cut to no glyph yet. Raises MuPDF's errors.
void makeObjects(fz_context* ctx, pdf_document* doc, Face& face, const std::string& name)
{
    auto ft = static_cast<FT_Face>(fz_font_ft_face(ctx, face.font));
    // Without a name given, the face's own PostScript name tells its style.
    const char* postScript = ft ? FT_Get_Postscript_Name(ft) : nullptr;
    const std::string fontName = VTQCompositeFontName(ctx, face.font, name.empty() && postScript ? postScript : name);
    pdf_obj* type0 = nullptr;
    pdf_obj* cidFont = nullptr;
    pdf_obj* descriptor = nullptr;
    pdf_obj* file = nullptr;
    pdf_obj* toUnicode = nullptr;
    fz_var(type0);
    fz_var(cidFont);
    fz_var(descriptor);
    fz_var(file);
    fz_var(toUnicode);
    fz_try(ctx) {
        type0 = pdf_add_new_dict(ctx, doc, 6);
        cidFont = pdf_add_new_dict(ctx, doc, 7);
        VTQPutCompositeEntries(ctx, doc, type0, cidFont, fontName);
        descriptor = pdf_add_new_dict(ctx, doc, 12);
        VTQPutCompositeDescriptor(ctx, descriptor, ft, fontName);
        file = VTQAddStream(ctx, doc, kNothing, 0, nullptr);
        if (face.postScript) {
            // CFF outlines travel in their OpenType program (FontFile3 of PDF 1.6), whose
            // glyph ids, the codes written, are the CIDs.
            pdf_dict_put(ctx, cidFont, PDF_NAME(Subtype), PDF_NAME(CIDFontType0));
            pdf_dict_put(ctx, file, PDF_NAME(Subtype), PDF_NAME(OpenType));
            pdf_dict_put(ctx, descriptor, PDF_NAME(FontFile3), file);
            if (doc->version < 16)
                doc->version = 16;
        } else {
            pdf_dict_put(ctx, cidFont, PDF_NAME(CIDToGIDMap), PDF_NAME(Identity));
            pdf_dict_put(ctx, descriptor, PDF_NAME(FontFile2), file);
        }
        pdf_dict_put(ctx, cidFont, PDF_NAME(FontDescriptor), descriptor);
        pdf_obj* descendants = pdf_dict_put_array(ctx, type0, PDF_NAME(DescendantFonts), 1);
        pdf_array_push(ctx, descendants, cidFont);
        toUnicode = VTQAddStream(ctx, doc, kNothing, 0, nullptr);
        pdf_dict_put(ctx, type0, PDF_NAME(ToUnicode), toUnicode);
        face.type0 = pdf_to_num(ctx, type0);
        face.cidFont = pdf_to_num(ctx, cidFont);
        face.descriptor = pdf_to_num(ctx, descriptor);
        face.name = fontName;
        face.file = pdf_to_num(ctx, file);
        face.toUnicode = pdf_to_num(ctx, toUnicode);
        writeProgram(ctx, doc, face, {0});
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, toUnicode);
        pdf_drop_obj(ctx, file);
        pdf_drop_obj(ctx, descriptor);
        pdf_drop_obj(ctx, cidFont);
        pdf_drop_obj(ctx, type0);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

}  // namespace

namespace VTQDocumentFaces {

pdf_obj* FontFor(pdf_document* doc, const std::string& key, const unsigned char* data, size_t size, int faceIndex,
                 uint16_t preferred, const std::string& name)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return nullptr;
    DocumentFaces& faces = documents()[doc];
    if (auto known = faces.byKey.find(key); known != faces.byKey.end())
        return known->second ? pdf_new_indirect(ctx, doc, known->second->type0, 0) : nullptr;
    // A face that cannot be embedded is not tried again.
    std::unique_ptr<Face>& slot = faces.byKey[key];
    const std::vector<unsigned char> program = data ? VTQStandaloneFace(data, size, faceIndex) : std::vector<unsigned char>();
    if (program.empty())
        return nullptr;
    auto face = std::make_unique<Face>();
    face->postScript = VTQHasPostScriptOutlines(program);
    const bool made = vtq::guarded(ctx, [&] {
        face->program = fz_new_buffer_from_copied_data(ctx, program.data(), program.size());
        face->font = fz_new_font_from_buffer(ctx, nullptr, face->program, 0, 0);
        if (face->postScript && !cidsAreGlyphIds(static_cast<FT_Face>(fz_font_ft_face(ctx, face->font))))
            fz_throw(ctx, FZ_ERROR_GENERIC, "CIDs of the face are not its glyph ids");
        face->glyphs = VTQCollectCompositeGlyphs(ctx, face->font, preferred);
        if (face->glyphs.widths.empty())
            fz_throw(ctx, FZ_ERROR_GENERIC, "face without glyphs");
        face->description = describe(ctx, *face);
        makeObjects(ctx, doc, *face, name);
    });
    if (!made)
        return nullptr;
    slot = std::move(face);
    faces.order.push_back(slot.get());
    return pdf_new_indirect(ctx, doc, slot->type0, 0);
}

pdf_obj* FontForFile(pdf_document* doc, const std::string& path, int faceIndex)
{
    fz_context* ctx = vtq::ctx();
    const std::string key = "file:" + path + ":" + std::to_string(faceIndex);
    auto faces = documents().find(doc);
    if (ctx && faces != documents().end())
        if (auto known = faces->second.byKey.find(key); known != faces->second.byKey.end())
            return known->second ? pdf_new_indirect(ctx, doc, known->second->type0, 0) : nullptr;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FontFor(doc, key, data.empty() ? nullptr : data.data(), data.size(), faceIndex, 0xFFFF, {});
}

pdf_font_desc* Description(pdf_document* doc, pdf_obj* font)
{
    Face* face = faceOf(doc, font);
    return face ? face->description : nullptr;
}

void Show(pdf_document* doc, pdf_obj* font, int owner, const std::map<int, uint32_t>& glyphs)
{
    fz_context* ctx = vtq::ctx();
    Face* face = faceOf(doc, font);
    if (!face)
        return;
    std::map<int, uint32_t>& mine = face->shown[owner];
    std::map<int, uint32_t> next = glyphs;
    if (owner == 0)
        next.insert(mine.begin(), mine.end());
    std::vector<int> added;
    for (const auto& [gid, character] : next) {
        if (mine.count(gid))
            continue;
        face->characterOf.emplace(gid, character);
        if (face->uses[gid]++ == 0 && !face->widths.count(gid))
            added.push_back(gid);
        if (!face->written.count(gid))
            face->dirty = true;
    }
    for (const auto& [gid, character] : mine) {
        if (next.count(gid))
            continue;
        auto use = face->uses.find(gid);
        if (use != face->uses.end() && --use->second == 0) {
            face->uses.erase(use);
            face->dirty = true;
        }
    }
    mine = std::move(next);
    if (!added.empty())
        vtq::guarded(ctx, [&] { showInSession(ctx, doc, *face, added); });
}

void Prepare(pdf_document* doc)
{
    fz_context* ctx = vtq::ctx();
    auto found = documents().find(doc);
    if (!ctx || found == documents().end())
        return;
    for (Face* face : found->second.order) {
        if (!face->dirty)
            continue;
        std::set<int> kept{0};
        for (const auto& [gid, owners] : face->uses)
            kept.insert(gid);
        if (vtq::guarded(ctx, [&] { writeProgram(ctx, doc, *face, kept); }))
            face->dirty = false;
    }
}

std::vector<pdf_obj*> FontsWith(pdf_document* doc, uint32_t character)
{
    std::vector<pdf_obj*> fonts;
    fz_context* ctx = vtq::ctx();
    auto found = documents().find(doc);
    if (!ctx || found == documents().end())
        return fonts;
    for (Face* face : found->second.order) {
        int gid = 0;
        vtq::guarded(ctx, [&] { gid = fz_encode_character(ctx, face->font, int(character)); });
        if (gid > 0)
            vtq::guarded(ctx, [&] { fonts.push_back(pdf_new_indirect(ctx, doc, face->type0, 0)); });
    }
    return fonts;
}

void Forget(pdf_document* doc) { documents().erase(doc); }

}  // namespace VTQDocumentFaces
