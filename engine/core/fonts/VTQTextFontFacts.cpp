/*
 * Answers questions about the font behind a text object: its facts, its loaded program and the
 * outlines of its glyphs. The facts come first from the font MuPDF loaded and are then completed
 * from the PDF font dictionary. An outline goes from code to CID to glyph to path, and a walker
 * with four callbacks turns the path into a flat list of points. MuPDF calls that may throw on
 * damaged input run inside vtq::guarded, and results leave the lambdas through captured variables.
 */
#include "core/fonts/VTQTextFontFacts.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/pageobjects/VTQPageObject.h"

#include <cmath>

namespace {

// The font dictionary that carries the descriptor: a Type 0 font's descendant, else the font.
pdf_obj* describedFont(fz_context* ctx, pdf_obj* font)
{
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type0)))
        return pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0);
    return font;
}

// A descriptor names its program by kind: FontFile for Type 1, FontFile2 for TrueType, FontFile3
// for the compact and OpenType forms. The first one present is taken, and null means there is
// none.
pdf_obj* fontFile(fz_context* ctx, pdf_obj* descriptor)
{
    if (pdf_obj* file = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile)))
        return file;
    if (pdf_obj* file = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2)))
        return file;
    return pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile3));
}

// The two maps have different keys: to_unicode takes the character code, cid_to_ucs the CID. A
// code that maps to several characters, as a ligature may, does not count as a match in the first
// map and falls through to the second. -1 means unknown.
int unicodeOf(pdf_font_desc* font, unsigned code, int cid)
{
    if (font->to_unicode) {
        int out[8];
        if (pdf_lookup_cmap_full(font->to_unicode, code, out) == 1)
            return out[0];
    }
    if (font->cid_to_ucs && cid >= 0 && (size_t)cid < font->cid_to_ucs_len)
        return font->cid_to_ucs[cid];
    return -1;
}

// State shared by the path callbacks while one glyph is walked. `moveAt` is an index, not a
// pointer, because `out` may reallocate as points are added.
struct OutlineCounter {
    std::vector<VTQGlyphOutlinePoint>* out;
    fz_point start {0, 0};
    fz_point current {0, 0};
    bool open = false;
    size_t moveAt = 0;

    void add(VTQGlyphOutlinePoint::Kind kind, float x, float y) { out->push_back({kind, x, y}); }
    void closeContour()
    {
        // A move that draws nothing (FreeType's outline of a blank glyph) is no contour.
        if (open && out->size() == moveAt + 1) {
            out->pop_back();
            open = false;
            return;
        }
        // Adds the closing line when the contour ends elsewhere: a square given as a move and
        // three lines has four points and gets its fifth here. Once `open` is false, another call
        // adds nothing, so a close followed by a move is counted once.
        if (open && (current.x != start.x || current.y != start.y))
            add(VTQGlyphOutlinePoint::Line, start.x, start.y);
        current = start;
        open = false;
    }
};

void moveTo(fz_context*, void* arg, float x, float y)
{
    auto* c = static_cast<OutlineCounter*>(arg);
    // Must run before `moveAt` is taken, since it can add a closing point to the previous contour
    // or remove its lone move.
    c->closeContour();
    c->moveAt = c->out->size();
    c->add(VTQGlyphOutlinePoint::Move, x, y);
    c->start = c->current = {x, y};
    c->open = true;
}

void lineTo(fz_context*, void* arg, float x, float y)
{
    auto* c = static_cast<OutlineCounter*>(arg);
    c->add(VTQGlyphOutlinePoint::Line, x, y);
    c->current = {x, y};
}

void curveTo(fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3)
{
    auto* c = static_cast<OutlineCounter*>(arg);
    c->add(VTQGlyphOutlinePoint::Curve, x1, y1);
    c->add(VTQGlyphOutlinePoint::Curve, x2, y2);
    c->add(VTQGlyphOutlinePoint::Curve, x3, y3);
    c->current = {x3, y3};
}

void closePath(fz_context*, void* arg)
{
    static_cast<OutlineCounter*>(arg)->closeContour();
}

}  // namespace

// Returns whatever could be gathered: without a font `valid` stays false, and without a dictionary
// just the loaded font's facts are filled. Facts stored before an early return from the lambda are
// kept.
VTQTextFontFacts VTQGetTextFontFacts(const VTQTextObject& object, bool withProgram)
{
    VTQTextFontFacts facts;
    fz_context* ctx = vtq::ctx();
    pdf_font_desc* font = object.font;
    if (!ctx || !font)
        return facts;
    facts.valid = true;
    facts.ascent = font->ascent;
    facts.descent = font->descent;
    facts.embedded = font->is_embedded != 0;
    if (font->font) {
        facts.bold = fz_font_is_bold(ctx, font->font) != 0;
        facts.italic = fz_font_is_italic(ctx, font->font) != 0;
        facts.type3 = fz_font_t3_procs(ctx, font->font) != nullptr;
        // A zero is taken as not given and replaced by the font's own value, which is a fraction
        // of the em: 0.9 becomes 900.
        if (facts.ascent == 0)
            facts.ascent = fz_font_ascender(ctx, font->font) * 1000;
        if (facts.descent == 0)
            facts.descent = fz_font_descender(ctx, font->font) * 1000;
    }
    pdf_obj* dict = object.textState.fontObj;
    if (!dict)
        return facts;
    vtq::guarded(ctx, [&] {
        pdf_obj* resolved = pdf_resolve_indirect(ctx, dict);
        if (!pdf_is_dict(ctx, resolved))
            return;
        facts.hasDictionary = true;
        pdf_obj* base = pdf_dict_get(ctx, resolved, PDF_NAME(BaseFont));
        if (pdf_is_name(ctx, base))
            facts.baseName = pdf_to_name(ctx, base);
        else if (pdf_is_string(ctx, base))
            facts.baseName.assign(pdf_to_str_buf(ctx, base), pdf_to_str_len(ctx, base));
        pdf_obj* subtype = pdf_dict_get(ctx, resolved, PDF_NAME(Subtype));
        if (pdf_name_eq(ctx, subtype, PDF_NAME(Type3)))
            facts.type3 = true;
        pdf_obj* described = describedFont(ctx, resolved);
        pdf_obj* describedType = pdf_dict_get(ctx, described, PDF_NAME(Subtype));
        facts.trueType = pdf_name_eq(ctx, subtype, PDF_NAME(TrueType)) ||
                         pdf_name_eq(ctx, describedType, PDF_NAME(CIDFontType2));
        pdf_obj* file = fontFile(ctx, pdf_dict_get(ctx, described, PDF_NAME(FontDescriptor)));
        if (file)
            facts.embedded = true;
        // The stream is decoded here, the costly step. Its bytes are copied into `program` because
        // the buffer is dropped right after.
        if (withProgram && pdf_is_stream(ctx, file)) {
            fz_buffer* buffer = pdf_load_stream(ctx, file);
            unsigned char* data = nullptr;
            size_t length = fz_buffer_storage(ctx, buffer, &data);
            facts.program.assign(data, data + length);
            fz_drop_buffer(ctx, buffer);
        }
    });
    return facts;
}

// Both outputs are reset first, so they read null and 0 whenever the result is false. The bytes
// are not copied and the caller must not free them.
bool VTQGetLoadedFontProgram(const VTQTextObject& object, const uint8_t** data, size_t* size)
{
    *data = nullptr;
    *size = 0;
    fz_context* ctx = vtq::ctx();
    pdf_font_desc* font = object.font;
    if (!ctx || !font || !font->font || !font->font->buffer)
        return false;
    unsigned char* bytes = nullptr;
    size_t length = fz_buffer_storage(ctx, font->font->buffer, &bytes);
    if (!bytes || length == 0)
        return false;
    *data = bytes;
    *size = length;
    return true;
}

bool VTQGetGlyphOutline(const VTQTextObject& object, uint32_t code, bool isCharCode, float size,
                        std::vector<VTQGlyphOutlinePoint>& out)
{
    out.clear();
    fz_context* ctx = vtq::ctx();
    pdf_font_desc* font = object.font;
    if (!ctx || !font || !font->font || fz_font_t3_procs(ctx, font->font))
        return false;
    // Set inside fz_try, which is built on setjmp; volatile keeps the value defined after a
    // longjmp.
    volatile bool found = false;
    vtq::guarded(ctx, [&] {
        int cid = -1;
        if (isCharCode) {
            cid = font->encoding ? pdf_lookup_cmap(font->encoding, code) : (int)code;
        } else {
            // The first character code the font maps to this Unicode value.
            bool twoBytes = font->encoding && font->encoding->codespace_len > 0 && font->encoding->codespace[0].n > 1;
            // The first codespace range decides how many codes are tried: 256 for one-byte codes,
            // 65536 for longer ones.
            unsigned limit = twoBytes ? 0x10000u : 0x100u;
            // Tries codes upwards and stops at the first match, so the lowest code wins when
            // several show the same character. With a two-byte encoding one call may cost 65536
            // lookups.
            for (unsigned c = 0; c < limit && cid < 0; ++c) {
                int candidate = font->encoding ? pdf_lookup_cmap(font->encoding, c) : (int)c;
                if (candidate >= 0 && unicodeOf(font, c, candidate) == (int)code)
                    cid = candidate;
            }
        }
        if (cid < 0)
            return;
        int gid = pdf_font_cid_to_gid(ctx, font, cid);
        fz_path* path = fz_outline_glyph(ctx, font->font, gid, fz_scale(size, size));
        if (!path)
            return;
        OutlineCounter counter {&out};
        // The null entries are optional callbacks; MuPDF then reports rectangles and shorthand
        // curves through the first four.
        fz_path_walker walker = {moveTo, lineTo, curveTo, closePath, nullptr, nullptr, nullptr, nullptr};
        fz_try(ctx) {
            fz_walk_path(ctx, path, &walker, &counter);
            // The last contour may end without a close, and no further move follows to finish it.
            counter.closeContour();
            found = true;
        }
        fz_always(ctx) {
            fz_drop_path(ctx, path);
        }
        // The path is dropped by now, so the error can pass on to vtq::guarded.
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    // An error halfway through the walk leaves points behind; they are discarded so that false
    // always comes with an empty list.
    if (!found)
        out.clear();
    return found;
}
