/*
 * Turns edited text blocks back into page objects: it takes the old text objects out of the page's
 * lists and builds new ones from the block's sections, lines and runs. Removal comes first and
 * leaves behind what creation needs, namely the list, the lowest index freed and the content
 * stream of the first object lost. Creation then passes that index from run to run, so the new
 * objects stand where the old ones stood. Text that only changes place is shifted within its
 * existing objects instead. Changed objects are flagged dirty, as is a form, or a remaining object
 * of the stream, that lost one.
 */
#include "edit/VTQPDFEditPageObjectGenerator.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditAnalyser.h"
#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"

#include <algorithm>
#include <cmath>

namespace {

// Slant given to upright fonts when a style asks for italic: the sideways lean for one unit of
// height.
constexpr float kSlant = 0.26291f;

// Where an object sits: its list, its index there, the form holding the list (null for the
// page) and the index of the page's entry it lies under.
struct Place {
    VTQPageObjectList* list = nullptr;
    size_t index = 0;
    VTQPageObject* form = nullptr;
    size_t top = 0;
};

// Searches depth first, going into forms, and writes out only on a hit. While inside a form the
// top index stays that of the page's entry: the second object of a form at page entry 4 gives
// index 1 and top 4.
bool locate(VTQPageObjectList& list, const VTQPageObject* object, VTQPageObject* form, size_t top, Place& out, bool isTop)
{
    for (size_t i = 0; i < list.size(); ++i) {
        size_t t = isTop ? i : top;
        if (list[i].get() == object) {
            out = {&list, i, form, t};
            return true;
        }
        if (list[i]->type() == VTQPageObjectForm &&
            locate(static_cast<VTQFormObject&>(*list[i]).objects, object, list[i].get(), t, out, false))
            return true;
    }
    return false;
}

// The first codespace range containing the code gives its length. Without one the value decides,
// so 0x41 takes one byte and 0x1234 two. A font without an encoding counts as one byte.
int codeBytesOf(const pdf_font_desc* font, unsigned code)
{
    if (!font || !font->encoding)
        return 1;
    const pdf_cmap* cmap = font->encoding;
    for (int i = 0; i < cmap->codespace_len; ++i)
        if (code >= cmap->codespace[i].low && code <= cmap->codespace[i].high)
            return cmap->codespace[i].n;
    return code > 0xFF ? 2 : 1;
}

VTQColor rgbColor(int red, int green, int blue)
{
    VTQColor color;
    fz_context* ctx = vtq::ctx();
    if (ctx)
        color.colorSpace = fz_keep_colorspace(ctx, fz_device_rgb(ctx));
    color.colorSpaceName = "DeviceRGB";
    color.n = 3;
    color.value[0] = std::clamp(red, 0, 255) / 255.0f;
    color.value[1] = std::clamp(green, 0, 255) / 255.0f;
    color.value[2] = std::clamp(blue, 0, 255) / 255.0f;
    return color;
}

// Halves go away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3.
int roundHalfAway(double v)
{
    return (int)(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// CreateNewRunText leaves out characters with code -1, so a run that begins with one takes its
// position from the second character. Otherwise the object would start too early.
_VTQ_POINT runPosition(const VTQPDFEditTextSection& section, const VTQPDFEditTextRun& run)
{
    if (run.last_char - run.first_char >= 1 && run.first_char >= 0 && (size_t)run.first_char + 1 < section.chars.size() &&
        section.chars[(size_t)run.first_char].char_code == -1)
        return section.chars[(size_t)run.first_char + 1].origin;
    return run.origin;
}

// Moves an object and its characters by (dx, dy) in page space.
void shift(VTQTextObject& object, float dx, float dy)
{
    const fz_matrix& ctm = object.matrix;
    float det = ctm.a * ctm.d - ctm.b * ctm.c;
    // A matrix this flat cannot be inverted, so the object stays where it is.
    if (std::fabs(det) < 1e-12f)
        return;
    // The text matrix applies before the CTM, so the page distance is taken back through it. Under
    // a CTM that doubles sizes, a move of 10 adds 5 to the text matrix, while the glyphs below,
    // already in page space, move by the full 10.
    fz_matrix inverse = fz_invert_matrix(ctm);
    fz_point d = fz_transform_vector(fz_make_point(dx, dy), inverse);
    object.textMatrix.e += d.x;
    object.textMatrix.f += d.y;
    object.textLineMatrix.e += d.x;
    object.textLineMatrix.f += d.y;
    for (VTQTextGlyph& g : object.chars) {
        g.origin.x += dx, g.origin.y += dy;
        g.trm.e += dx, g.trm.f += dy;
        g.box = fz_translate_rect(g.box, dx, dy);
    }
    if (!fz_is_empty_rect(object.bounds))
        object.bounds = fz_translate_rect(object.bounds, dx, dy);
}

}  // namespace

// Measures how far the matrix's two axes are from a right angle, so plain rotation or scaling does
// not count as italic. The value is the cosine between them: a = 1, c = 0.26, d = 1 gives about
// 0.25, well over the limit of 0.05. A lean to either side counts.
bool MatrixItalic(const fz_matrix& m)
{
    double lu = std::hypot((double)m.a, (double)m.b), lv = std::hypot((double)m.c, (double)m.d);
    if (lu < 2.220446049250313e-16 || lv < 2.220446049250313e-16)
        return false;
    return std::fabs(m.a * m.c + m.b * m.d) / (lu * lv) >= 0.05;
}

bool GetFormMatrix(VTQPageObjectList& holder, const VTQPageObject* object, fz_matrix& matrix)
{
    Place place;
    if (!object || holder.empty() || !locate(holder, object, nullptr, 0, place, true))
        return false;
    (void)matrix;  // children carry their forms' placement in their CTM already
    return true;
}

void CentreText(const _VTQ_RECT& rect, _VTQ_POINT& point, _VTQ_POINT size)
{
    // The incoming x is an offset, of which half remains. With edges at 10 and 110, a width of 40
    // and x = 0, the text starts at 40.
    point.x = (rect.left + rect.right - size.x + point.x) * 0.5f;
}

void RightText(const _VTQ_RECT& rect, _VTQ_POINT& point, _VTQ_POINT size)
{
    // Here the incoming x is added in full: a right edge at 110 and a width of 40 with x = 0 give
    // 70.
    point.x = rect.right - size.x + point.x;
}

VTQPDFEditPageObjectGenerator::VTQPDFEditPageObjectGenerator(VTQPDFPage* page, VTQPDFEditTextData* textData)
    : m_page(page), m_textData(textData)
{
}

VTQPageObjectList& VTQPDFEditPageObjectGenerator::target()
{
    // Without an earlier removal that set the holder, new objects go into the page's own list, and
    // the choice stays for later calls.
    if (!holder)
        holder = &const_cast<VTQPageObjectList&>(m_page->GetObjects());
    return *holder;
}

// Takes the run's pointer by reference and clears it, whether or not the object was found. A null
// index means the caller does not want the insertion place, and the holder is then left alone too.
void VTQPDFEditPageObjectGenerator::removeObject(VTQTextObject*& object, int* index)
{
    if (!object || !m_page)
        return;
    auto& page = const_cast<VTQPageObjectList&>(m_page->GetObjects());
    Place place;
    // The search compares addresses and does not read the object. Runs can share one, and after
    // the first run has erased it the others must find nothing and just be cleared, so the object
    // may be read only inside this branch.
    if (locate(page, object, nullptr, 0, place, true)) {
        const int stream = object->contentStream;
        // The first removal fixes the list and the index. Later ones lower the index only within
        // that same list: removals at 7, 4 and 9 leave 4.
        if (index && *index < 0) {
            holder = place.list;
            *index = (int)place.index;
        } else if (index && holder == place.list && (int)place.index < *index) {
            *index = (int)place.index;
        }
        // Kept from the first object removed, for insert to use. It has to be read before the
        // erase, which destroys the object.
        if (m_lostStream < 0)
            m_lostStream = stream;
        place.list->erase(place.list->begin() + (std::ptrdiff_t)place.index);
        // The stream (or form) the object came from is written again without it.
        if (place.form) {
            place.form->dirty = true;
        } else {
            // The removed object can no longer carry the flag, so one remaining object of the same
            // stream does.
            for (auto& other : *place.list)
                if (other->contentStream == stream) {
                    other->dirty = true;
                    break;
                }
        }
    }
    object = nullptr;
}

// Works on whole sections: everything in the sections the range touches is removed, not just the
// characters in range. The index comes back as the lowest place freed, for CreateNewTextObject to
// fill.
void VTQPDFEditPageObjectGenerator::RemoveTextObject(VTQPDFEditTextBlock& block, const VTQPDFEditCharRange& range, int& index)
{
    index = -1;
    if (!m_page)
        return;
    int first = std::max(range.begin_pos.section_index, 0);
    int last = std::min(range.end_pos.section_index, block.CountSections() - 1);
    for (int s = first; s <= last; ++s)
        for (VTQPDFEditTextLine& line : block.GetSeciont(s)->lines)
            for (VTQPDFEditTextRun& run : line.runs)
                removeObject(run.text_object, &index);
    // Nothing was removed, so the end of the list is used and insert will append.
    if (index < 0)
        index = (int)target().size();
}

// Leaves the modified flags set, because CreateNewTextObject picks its sections by them and clears
// them afterwards.
void VTQPDFEditPageObjectGenerator::RemoveDirtyObject(VTQPDFEditTextBlock& block)
{
    for (int s = 0; s < block.CountSections(); ++s) {
        VTQPDFEditTextSection& section = *block.GetSeciont(s);
        if (!section.modified)
            continue;
        for (VTQPDFEditTextLine& line : section.lines)
            for (VTQPDFEditTextRun& run : line.runs)
                removeObject(run.text_object, nullptr);
    }
}

void VTQPDFEditPageObjectGenerator::RemoveAllTextObject(VTQPDFEditTextBlock& block)
{
    for (int s = 0; s < block.CountSections(); ++s)
        for (VTQPDFEditTextLine& line : block.GetSeciont(s)->lines)
            for (VTQPDFEditTextRun& run : line.runs)
                removeObject(run.text_object, nullptr);
}

// Rebuilds the modified sections whatever the range says. Their old objects must be gone by now,
// since writing a run replaces its object pointer and the old object would stay on the page as a
// second copy.
void VTQPDFEditPageObjectGenerator::CreateNewTextObject(VTQPDFEditTextBlock& block, const VTQPDFEditCharRange&, int& index)
{
    for (int s = 0; s < block.CountSections(); ++s) {
        VTQPDFEditTextSection& section = *block.GetSeciont(s);
        if (!section.modified)
            continue;
        for (VTQPDFEditTextLine& line : section.lines)
            CreateNewLineText(section, line, index);
        section.modified = false;
    }
}

void VTQPDFEditPageObjectGenerator::CreateAllTextObject(VTQPDFEditTextBlock& block)
{
    // A negative index makes insert append and stays negative, so the objects follow one another
    // at the end of the list.
    int index = -1;
    for (int s = 0; s < block.CountSections(); ++s) {
        VTQPDFEditTextSection& section = *block.GetSeciont(s);
        for (VTQPDFEditTextLine& line : section.lines)
            CreateNewLineText(section, line, index);
    }
}

void VTQPDFEditPageObjectGenerator::CreateNewLineText(VTQPDFEditTextSection& section, VTQPDFEditTextLine& line, int& index)
{
    // The runs go back in the order the page drew them, not the order they stand in along the
    // line: a glyph set back over another (TeX's slash through a sign) is drawn, and read, where
    // it was. New text follows the run before it.
    std::vector<std::pair<int32_t, VTQPDFEditTextRun*>> drawn;
    // A new run, with a negative order, borrows the key of the run before it. Orders 5, -1, 3
    // become 5, 5, 3, and the stable sort then writes the third run, the first and the new one. A
    // new run at the start of the line keeps its negative key and goes first.
    for (VTQPDFEditTextRun& run : line.runs)
        drawn.emplace_back(run.drawn >= 0 || drawn.empty() ? run.drawn : drawn.back().first, &run);
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, run] : drawn)
        CreateNewRunText(section, *run, index);
}

// Builds an object without characters that is not yet in any list. Returns null when the font
// index gives no font or no dictionary, so callers have to choose a usable font beforehand.
std::unique_ptr<VTQTextObject> VTQPDFEditPageObjectGenerator::MakeTextObject(const VTQPDFEditTextStyle& style,
                                                                             VTQPDFEditFontMap* map, fz_point origin,
                                                                             const fz_matrix& textMatrix, bool inForm)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !map)
        return nullptr;
    pdf_font_desc* font = map->GetFontByIndex(style.font_index);
    pdf_obj* dict = map->GetFontDict(style.font_index);
    if (!font || !dict)
        return nullptr;
    auto object = std::make_unique<VTQTextObject>();
    object->font = pdf_keep_font(ctx, font);
    VTQTextState& ts = object->textState;
    ts.font = object->font;
    ts.fontObj = dict;
    ts.fontName = map->GetPDFFontAlias(style.font_index);
    ts.size = style.font_size;
    ts.charSpace = style.char_space;
    ts.wordSpace = style.word_space;
    ts.scale = style.horizontal_scale;
    // Modes 1 to 7 are kept and anything else becomes 0, plain filling.
    ts.render = style.render_mode >= 1 && style.render_mode <= 7 ? style.render_mode : 0;
    VTQGraphState& gs = object->graphState;
    gs.fill = rgbColor(style.color_red, style.color_green, style.color_blue);
    gs.stroke = gs.fill;
    gs.fillAlpha = gs.strokeAlpha = std::clamp(style.transparency, 0.0f, 1.0f);
    gs.lineWidth = style.stroke_width;
    // In a form the object sets every part of its state itself.
    gs.setInForm = inForm ? ~0u : 0u;
    object->matrix = fz_identity;  // page space: the writer maps it into a form's space
    object->textMatrix = textMatrix;
    // The origin replaces whatever translation the given matrix had. As the object's own matrix is
    // the identity, these values are page coordinates.
    object->textMatrix.e = origin.x;
    object->textMatrix.f = origin.y;
    if (style.italic && !map->IsItalicFont(style.font_index)) {
        fz_matrix& m = object->textMatrix;
        // Adds part of the baseline axis to the upright axis, so the letters lean along the
        // baseline even in rotated text. An identity matrix gets c = 0.26291 and keeps d = 1.
        m.c += kSlant * m.a;
        m.d += kSlant * m.b;
    }
    object->textLineMatrix = object->textMatrix;
    // No stream yet: insert assigns one.
    object->contentStream = -1;
    object->dirty = true;
    object->changed = true;
    return object;
}

void VTQPDFEditPageObjectGenerator::AppendChar(VTQTextObject& object, int32_t code, uint32_t unicode, float kerning)
{
    fz_context* ctx = vtq::ctx();
    pdf_font_desc* font = object.font;
    if (!ctx || !font || code < 0)
        return;
    const VTQTextState& ts = object.textState;
    // The pen in text space after the characters before.
    float x = 0;
    // The previous glyph's origin is taken back into text space, and its width and spacing are
    // added. Word spacing applies only to the one-byte code 32, as PDF defines it.
    if (!object.chars.empty()) {
        const VTQTextGlyph& prev = object.chars.back();
        fz_point local = fz_transform_point(prev.origin, fz_invert_matrix(fz_concat(object.textMatrix, object.matrix)));
        x = local.x + (prev.width + ts.charSpace + (prev.code == 32 && prev.codeBytes == 1 ? ts.wordSpace : 0)) * ts.scale;
    }
    // Kerning is in thousandths of the font size and pulls the glyph back: 100 at size 10 and
    // scale 1 moves it by 1.
    x -= kerning * 0.001f * ts.size * ts.scale;
    VTQTextGlyph g;
    g.code = (unsigned)code;
    g.codeBytes = codeBytesOf(font, (unsigned)code);
    g.kerningBefore = kerning;
    int u = (int)unicode;
    g.unicode.assign(&u, &u + (unicode ? 1 : 0));
    const fz_matrix tm = fz_concat(object.textMatrix, object.matrix);
    g.origin = fz_transform_point_xy(x, 0, tm);
    const float across = ts.size * ts.scale;
    g.trm = fz_make_matrix(across * tm.a, across * tm.b, ts.size * tm.c, ts.size * tm.d, g.origin.x, g.origin.y);
    // MuPDF reports errors by a long jump, and volatile keeps the values written before one.
    volatile int cid = 0, gid = 0;
    volatile float width = 0;
    fz_rect box = fz_empty_rect;
    vtq::guarded(ctx, [&] {
        cid = pdf_lookup_cmap(font->encoding, (unsigned)code);
        if (cid < 0)
            cid = 0;
        gid = pdf_font_cid_to_gid(ctx, font, cid);
        // The table width is in thousandths, so 500 at size 12 gives 6. The horizontal scale is
        // left out here because the pen step applies it.
        width = pdf_lookup_hmtx(ctx, font, cid).w * 0.001f * ts.size;
        if (font->font)
            box = fz_bound_glyph(ctx, font->font, gid, g.trm);
    });
    g.cid = cid;
    g.gid = gid;
    g.width = width;
    // Glyphs without an outline, such as a space, get a box from their advance, so they still take
    // up room. The matrix already includes the size, so the width is divided by it first: 6 at
    // size 12 gives 0.5.
    if (fz_is_empty_rect(box)) {
        float adv = width / std::max(std::fabs(ts.size), 1e-6f);
        box = fz_transform_rect(fz_make_rect(0, -0.2f, adv, 0.8f), g.trm);
    }
    g.box = box;
    object.chars.push_back(g);
    object.bounds = fz_union_rect(object.bounds, box);
}

// Helvetica serves when it knows the run's characters. Otherwise the first character it lacks
// picks the font for the whole run. The result is negative when neither is available.
int32_t VTQPDFEditPageObjectGenerator::substituteFont(const VTQPDFEditTextSection& section, const VTQPDFEditTextRun& run,
                                                      VTQPDFEditFontMap& map)
{
    const int32_t helvetica = map.GetFontIndex("Helvetica", kCharsetDefault, false);
    int32_t other = -1;
    for (int32_t c = std::max(run.first_char, 0); c <= run.last_char && c < (int32_t)section.chars.size(); ++c) {
        const uint16_t word = (uint16_t)section.chars[(size_t)c].unicode;
        if (section.chars[(size_t)c].char_code == -1 || word == 0 || (helvetica >= 0 && map.KnowWord(helvetica, word)))
            continue;
        if (other < 0)
            other = map.GetWordFontIndex(word, map.CharSetFromUnicode(word, kCharsetDefault), -1);
    }
    // A font without a dictionary would make MakeTextObject fail, so Helvetica is taken instead.
    return other >= 0 && map.GetFontDict(other) ? other : helvetica;
}

void VTQPDFEditPageObjectGenerator::CreateNewRunText(VTQPDFEditTextSection& section, VTQPDFEditTextRun& run, int& index)
{
    if (!m_page || !m_textData)
        return;
    VTQPDFEditTextSheet* sheet = m_textData->GetSheet();
    VTQPDFEditFontMap* map = sheet ? sheet->GetFontMap() : nullptr;
    const int32_t count = m_textData->GetTextStyleCount();
    int32_t styleIndex = run.style_index;
    if (styleIndex < 0 || styleIndex >= count) {
        // A run whose style is gone would lose its characters: it takes the paragraph's
        // default style instead.
        styleIndex = section.first_style >= 0 && section.first_style < count ? section.first_style : 0;
        if (count == 0)
            return;
    }
    // A copy, so that a substitute font set below does not alter the stored style.
    VTQPDFEditTextStyle style = m_textData->GetTextStyle(styleIndex);
    // A font the content names but the page does not declare cannot be written: the run's
    // characters go out in a declared font that has them, Helvetica first, instead of being left
    // out of the page.
    const bool undeclared = map && (!map->GetFontByIndex(style.font_index) || !map->GetFontDict(style.font_index));
    if (undeclared) {
        const int32_t substitute = substituteFont(section, run, *map);
        if (substitute < 0)
            return;
        style.font_index = substitute;
    }
    pdf_font_desc* font = map ? map->GetFontByIndex(style.font_index) : nullptr;
    const bool vertical = font && font->wmode == 1;
    _VTQ_POINT at = runPosition(section, run);
    // The text state's entries in their own order (a, c, b, d).
    fz_matrix tm = fz_make_matrix(style.matrix_a, style.matrix_c, style.matrix_b, style.matrix_d, 0, 0);
    // A rotated run brings its own matrix, already in the order a, b, c, d.
    if (run.rotation != 0)
        tm = fz_make_matrix(run.matrix.a, run.matrix.b, run.matrix.c, run.matrix.d, 0, 0);
    VTQPageObjectList& list = target();
    // True when the removed objects came from a form's list. The new object must then set its
    // whole graphics state.
    const bool inForm = &list != &m_page->GetObjects();
    std::unique_ptr<VTQTextObject> object = MakeTextObject(style, map, {at.x, at.y}, tm, inForm);
    if (!object)
        return;
    const float size = style.font_size;
    const VTQTextChar* prev = nullptr;
    int32_t prevCode = -1;
    float kerning = 0;
    for (int32_t c = std::max(run.first_char, 0); c <= run.last_char && c < (int32_t)section.chars.size(); ++c) {
        const VTQTextChar& ch = section.chars[(size_t)c];
        if ((ch.char_flag != 0 && ch.char_flag != 2 && ch.char_flag != 4) || ch.char_code == -1)
            continue;
        kerning = 0;
        // The first character needs no adjustment, as the object starts at it. A zero size or
        // scale would divide by zero below.
        if (prev && !vertical && size != 0 && style.horizontal_scale != 0) {
            float advance = map->TableWidth(style.font_index, prevCode) * size / 1000;
            if (prev->char_code == 32)
                advance += style.word_space;
            advance += style.char_space;
            advance *= style.horizontal_scale;
            // Measured from where the previous glyph went, so that the rounding of each
            // adjustment to thousandths does not add up along the line.
            const double prevX = run.rotation == 0 && !object->chars.empty() ? object->chars.back().origin.x : prev->origin.x;
            double dx = prevX - ch.origin.x, dy = prev->origin.y - ch.origin.y;
            // The gap is how far the pen would run past the character's place. With an advance of
            // 5 and the next character 4.8 further on, it is 0.2, which at size 10 makes a kerning
            // of 20. Rotated runs use the distance between the origins, as x alone would not show
            // it.
            double gap = run.rotation == 0 ? advance + dx : advance - std::sqrt(dx * dx + dy * dy);
            // Where the character stands as the page placed it, the page's own adjustment is
            // written again as it was, not rounded.
            const double exact = gap / (size * style.horizontal_scale) * 1000;
            // A page value of -37.4 is kept when the measured one is -37.1, but a measured -38.2
            // is rounded to -38.
            kerning = ch.kerning_before != 0 && std::fabs(exact - ch.kerning_before) < 0.5
                          ? ch.kerning_before
                          : (float)roundHalfAway(exact);
        }
        int32_t code = ch.char_code;
        if (undeclared) {
            // The stored codes belong to the old font, so new ones are looked up by Unicode value.
            // A character the substitute lacks is skipped without becoming prev, and the next
            // kerning covers its space.
            code = map->CharCodeFromUnicode(style.font_index, (uint16_t)ch.unicode);
            if (code < 0)
                continue;
        }
        AppendChar(*object, code, ch.unicode, kerning);
        prev = &ch;
        prevCode = code;
    }
    // The run keeps a plain pointer while the list takes ownership, so it has to be read before
    // the move empties the unique_ptr.
    run.text_object = object.get();
    insert(std::move(object), index);
}

void VTQPDFEditPageObjectGenerator::insert(std::unique_ptr<VTQTextObject> object, int& index)
{
    VTQPageObjectList& list = target();
    // The new object is written in the stream of the objects it replaces, else in its neighbour's.
    int stream = m_lostStream;
    // With no removed object to go by, the stream comes from the object at the insertion place, or
    // from the last one when the index is outside the list. An empty list ends up with stream 0.
    if (stream < 0 && !list.empty()) {
        size_t near = index >= 0 && (size_t)index < list.size() ? (size_t)index : list.size() - 1;
        stream = list[near]->contentStream;
    }
    object->contentStream = std::max(stream, 0);
    if (index < 0 || (size_t)index >= list.size()) {
        list.push_back(std::move(object));
        if (index >= 0)
            ++index;
        return;
    }
    list.insert(list.begin() + index, std::move(object));
    // Moves past the new object, so the next run is inserted after it and the drawing order holds.
    ++index;
}

// Moves existing objects to where their runs now stand, without rebuilding them. An object shared
// by several runs is moved once, by the first run that holds it; a second shift would measure from
// the place already corrected.
void VTQPDFEditPageObjectGenerator::ResetTextPosition(VTQPDFEditTextBlock& block)
{
    std::vector<VTQTextObject*> seen;
    for (int s = 0; s < block.CountSections(); ++s) {
        VTQPDFEditTextSection& section = *block.GetSeciont(s);
        for (VTQPDFEditTextLine& line : section.lines)
            for (VTQPDFEditTextRun& run : line.runs) {
                VTQTextObject* object = run.text_object;
                if (!object || std::find(seen.begin(), seen.end(), object) != seen.end())
                    continue;
                seen.push_back(object);
                _VTQ_POINT to = runPosition(section, run);
                fz_point from = object->position();
                shift(*object, to.x - from.x, to.y - from.y);
                object->dirty = true;
            }
    }
}

// Moves one section by shifting its objects, and refuses when another section shares one of them,
// since that text would move along. The check comes before any change, so a false result leaves
// the block as it was.
bool VTQPDFEditPageObjectGenerator::MoveSection(VTQPDFEditTextBlock& block, int32_t section, float dx, float dy)
{
    if (section < 0 || section >= block.CountSections())
        return false;
    auto objectsOf = [&](int32_t s) {
        std::vector<VTQTextObject*> objects;
        for (VTQPDFEditTextLine& line : block.GetSeciont(s)->lines)
            for (VTQPDFEditTextRun& run : line.runs)
                if (run.text_object && std::find(objects.begin(), objects.end(), run.text_object) == objects.end())
                    objects.push_back(run.text_object);
        return objects;
    };
    // Each object is listed once even if several runs hold it, otherwise it would be shifted more
    // than once.
    const std::vector<VTQTextObject*> moving = objectsOf(section);
    for (int32_t s = 0; s < block.CountSections(); ++s)
        if (s != section)
            for (VTQTextObject* other : objectsOf(s))
                if (std::find(moving.begin(), moving.end(), other) != moving.end())
                    return false;
    block.GetSeciont(section)->SetDeviation(dx, dy);
    for (VTQTextObject* object : moving) {
        shift(*object, dx, dy);
        object->dirty = true;
    }
    return true;
}
