/*
 * Rebuilds the characters of an engine text page as a list for content editing. The constructor
 * first marks text objects that repeat a recent one; build then walks the engine's characters in
 * runs of one text object and drops the run as a repeat, replaces it by its ActualText, or
 * converts it character by character. Results pass through appendChar and push, which keep the
 * character list, the text and the text indexes in step, while popBack takes generated characters
 * off the end again. The two adapters at the end read from this list or directly from the engine's
 * text page.
 */
#include "edit/Filter_TextPage.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/page/VTQTextFold.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>
#include <string>

namespace {

// The innermost mark of the object that carries an ActualText entry; null without one.
const VTQContentMark* actualTextMark(fz_context* ctx, const VTQTextObject& object)
{
    // Marks are stored from outer to inner, so the search runs from the back.
    for (auto it = object.marks.rbegin(); it != object.marks.rend(); ++it) {
        pdf_obj* props = it->properties;
        if (!props)
            continue;
        // MuPDF reports errors with longjmp, after which a changed local has a defined value just
        // when it is volatile. If the lookup fails, `has` stays false and the next outer mark is
        // tried.
        volatile bool has = false;
        vtq::guarded(ctx, [&] { has = pdf_is_string(ctx, pdf_dict_get(ctx, props, PDF_NAME(ActualText))); });
        if (has)
            return &*it;
    }
    return nullptr;
}

std::u32string decodeUtf8(const char* s)
{
    std::u32string out;
    while (s && *s) {
        int c = 0;
        int n = fz_chartorune(&c, s);
        // Stops the loop if no byte was consumed, which would otherwise repeat for ever. MuPDF
        // decodes malformed bytes as U+FFFD, which appendActualText drops later.
        if (n <= 0)
            break;
        out.push_back((char32_t)c);
        s += n;
    }
    return out;
}

// Characters the text leaves out, unless they end a line as a hyphen.
bool isControl(const VTQAnalyserCharInfo& ch)
{
    switch (ch.unicode) {
    case 0x02: case 0x03: case 0x93: case 0x94: case 0x96: case 0x97: case 0x98: case 0xFFFE:
        return ch.charType != VTQAnalyserCharInfo::Hyphen;
    default:
        return false;
    }
}

// The compatibility decomposition of a character of the Basic Multilingual Plane; empty when
// it has none. Hangul syllables are kept whole.
std::u32string decomposition(uint32_t u)
{
    std::u32string out;
    if (u > 0xFFFF || (u >= 0xAC00 && u <= 0xD7A3))
        return out;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfkd = unorm2_getNFKDInstance(&status);
    if (U_FAILURE(status))
        return out;
    UChar buffer[32];
    // ICU returns a negative length when the character has no decomposition and sets an error when
    // the buffer is too small; both end as an empty result.
    int32_t length = unorm2_getDecomposition(nfkd, (UChar32)u, buffer, 32, &status);
    if (U_FAILURE(status) || length <= 0)
        return out;
    // U16_NEXT advances `i` itself, by two units for a surrogate pair, so the loop has no
    // increment.
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(buffer, i, length, c);
        out.push_back((char32_t)c);
    }
    return out;
}

// Whether the object's characters run right to left: the text page turned them into logical
// order, or its one glyph is right-to-left (or, where the document reads right to left, of no
// direction of its own).
std::unordered_set<const VTQTextObject*> rightToLeftObjects(const VTQPDFTextPage& textPage, bool documentRightToLeft)
{
    struct Seen {
        const VTQTextGlyph* last = nullptr;
        bool reversed = false;
        bool strongLeft = false, strongRight = false;
    };
    std::unordered_map<const VTQTextObject*, Seen> seen;
    const int count = textPage.GetCountChars();
    for (int i = 0; i < count; ++i) {
        const VTQTextPageChar* ch = textPage.GetCharInfo(i);
        if (!ch->textObject || !ch->glyph)
            continue;
        Seen& s = seen[ch->textObject];
        // A glyph that lies before the last one in memory shows that the text page reordered the
        // run, as when glyphs 0, 1, 2 arrive as 2, 1, 0. Pieces of one glyph share its pointer and
        // do not count.
        if (s.last && ch->glyph < s.last)
            s.reversed = true;
        s.last = ch->glyph;
        UCharDirection d = u_charDirection((UChar32)ch->unicode);
        s.strongRight = s.strongRight || d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC;
        s.strongLeft = s.strongLeft || d == U_LEFT_TO_RIGHT;
    }
    std::unordered_set<const VTQTextObject*> out;
    for (const auto& [object, s] : seen) {
        // A single glyph cannot show a reversal, so its direction decides. The digit 5 has no
        // strong direction: it counts as right-to-left in a right-to-left document and not in
        // another, while a Latin letter does in neither.
        bool oneGlyph = object->chars.size() == 1;
        if (s.reversed || (oneGlyph && (s.strongRight || (documentRightToLeft && !s.strongLeft))))
            out.insert(object);
    }
    return out;
}

bool printable(char32_t c)
{
    // Leaves out the space, the control characters, 0x7F, 0x80 and everything from U+FFFD up,
    // including the supplementary planes.
    return (c > 0x80 && c < 0xFFFD) || (c >= 0x21 && c < 0x7F);
}

float fontSizeOf(const VTQTextObject* object)
{
    if (!object || !object->font)
        return 1.0f;
    return object->textState.size;
}

float lastAdvance(const VTQTextObject& object)
{
    if (object.chars.empty())
        return 0;
    // The length of the transformed x unit turns the advance into page units: width 6, scale 1.5
    // and a matrix that doubles give 6 * 1.5 * 2 = 18.
    fz_matrix m = fz_concat(object.textMatrix, object.matrix);
    return object.chars.back().width * object.textState.scale * std::hypot(m.a, m.b);
}

// Whether `later` draws `earlier` again a little aside, as simulated bold does.
bool repeats(const VTQTextObject& later, const VTQTextObject& earlier)
{
    if (later.chars.size() != earlier.chars.size() || later.textState.size != earlier.textState.size)
        return false;
    // Codes must match one by one, but for kerning it is enough that both have some or both have
    // none; the amounts may differ.
    for (size_t i = 0; i < later.chars.size(); ++i)
        if (later.chars[i].code != earlier.chars[i].code ||
            (i > 0 && (later.chars[i].kerningBefore != 0) != (earlier.chars[i].kerningBefore != 0)))
            return false;
    const fz_rect& a = earlier.bounds;
    const fz_rect& b = later.bounds;
    float overlapW = 0, overlapH = 0;
    // With both boxes empty the position test below decides alone. If just one is empty the
    // intersection is empty too, and the objects do not match.
    if (!fz_is_empty_rect(a) || !fz_is_empty_rect(b)) {
        fz_rect o = fz_intersect_rect(a, b);
        if (fz_is_empty_rect(o))
            return false;
        overlapW = o.x1 - o.x0, overlapH = o.y1 - o.y0;
        // The overlap must cover at least half the later object's width: of 40, an overlap of 38
        // passes and 15 does not, as 25 is more than 20.
        float width = b.x1 - b.x0;
        if (std::fabs(overlapW - width) > width * 0.5f)
            return false;
    }
    // The shift may be 0.9 of the earlier object's last advance sideways and an eighth of the
    // largest of overlap height, overlap width and font size vertically. A last advance of 10, an
    // overlap of 40 by 12 and size 12 allow 9 across and 5 up or down.
    fz_point p = earlier.position(), q = later.position();
    return std::fabs(q.x - p.x) <= 0.9f * lastAdvance(earlier) &&
           std::fabs(q.y - p.y) <= std::max({overlapH, overlapW, std::fabs(earlier.textState.size)}) / 8;
}

// The text objects that repeat one of the five text objects before them in their list.
void findRepeats(const VTQPageObjectList& list, std::unordered_set<const VTQTextObject*>& out)
{
    std::deque<const VTQTextObject*> recent;
    for (const auto& object : list) {
        if (object->type() == VTQPageObjectForm) {
            // The nested call starts its own window, so text in a form is not compared with text
            // outside it.
            findRepeats(static_cast<const VTQFormObject&>(*object).objects, out);
            continue;
        }
        if (object->type() != VTQPageObjectText)
            continue;
        const auto* text = static_cast<const VTQTextObject*>(object.get());
        for (const VTQTextObject* earlier : recent)
            if (repeats(*text, *earlier)) {
                out.insert(text);
                break;
            }
        // Repeats enter the window as well, so a third copy can match the second when the first is
        // already too far aside. Objects other than text take no place in it.
        recent.push_back(text);
        if (recent.size() > 5)
            recent.pop_front();
    }
}

}  // namespace

fz_matrix VTQTextObjectMatrix(const VTQTextObject& object)
{
    fz_matrix m = fz_concat(object.textMatrix, object.matrix);
    // The linear part comes from the two matrices but the translation is the object's own
    // position, so that LooseBox can invert the result to bring a character's origin into text
    // space.
    fz_point at = object.position();
    m.e = at.x;
    m.f = at.y;
    return m;
}

Filter_TextPage::Filter_TextPage(VTQPDFPage* page, bool rightToLeft) : m_page(page), m_rightToLeft(rightToLeft)
{
    if (!page || !page->IsValid())
        return;
    // The order matters: the content must be parsed before its objects are read, and the repeats
    // must be known before build. The text page may go at the end of this call because the stored
    // characters are copies that point to the page's text objects.
    page->ParseContent();
    if (page->GetObjects().empty())
        return;
    findRepeats(page->GetObjects(), m_repeats);
    VTQPDFTextPage textPage(page);
    build(textPage);
}

Filter_TextPage::~Filter_TextPage() = default;

fz_rect Filter_TextPage::LooseBox(const CharInfo& ch, const VTQTextGlyph* glyph)
{
    const fz_rect& box = ch.charBox;
    const VTQTextObject* object = ch.textObject;
    // Written as negated comparisons so that a NaN coordinate also falls back to the char box.
    if (!(box.x1 > box.x0) || !(box.y1 > box.y0) || !object || std::fabs(fontSizeOf(object)) < 0.0001f)
        return box;
    fz_context* ctx = vtq::ctx();
    pdf_font_desc* font = object->font;
    if (!ctx || !font || !font->font || !glyph)
        return box;
    const float size = object->textState.size;
    if (font->wmode == 1) {
        volatile float vx = 0, vy = 0, w = 0;
        vtq::guarded(ctx, [&] {
            pdf_vmtx v = pdf_lookup_vmtx(ctx, font, glyph->cid);
            vx = v.x;
            vy = v.y;
            w = v.w;
        });
        // Vertical writing: the box is one em wide and spans the vertical advance. With origin
        // (100, 700), size 12, vx 500, vy 880 and w -1000 it covers x 100 to 112 and y 698.56 to
        // 710.56; min and max are needed because w can be negative. The union keeps it from being
        // smaller than the char box.
        float left = ch.origin.x + (vx - 500) * size / 1000;
        float edge = ch.origin.y + vy * size / 1000;
        fz_rect r = fz_make_rect(left, std::min(edge, edge + w * size / 1000), left + size,
                                 std::max(edge, edge + w * size / 1000));
        return fz_union_rect(r, box);
    }
    fz_rect bbox = fz_font_bbox(ctx, font->font);
    float height = (bbox.y1 - bbox.y0) * 1000;
    if (!(std::fabs(height) > 0) || !std::isfinite(height) || std::fabs(height) > 2e9f ||
        std::fabs((bbox.x1 - bbox.x0) * 1000) > 2e9f)
        return box;
    fz_matrix m = ch.matrix;
    // A matrix that flattens the text has no usable inverse.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f)
        return box;
    // The box is built upright in text space and then transformed, so rotated text gets the
    // rectangle around its turned box. With size 12, font box -0.2 to 0.9, advance 6 and a local
    // origin of 0, it is 0 to 6 by -2.4 to 10.8; doubling and moving by (100, 700) gives 100 to
    // 112 by 695.2 to 721.6.
    fz_point p = fz_transform_point(ch.origin, fz_invert_matrix(m));
    float advance = glyph->width * object->textState.scale;
    fz_rect local = fz_make_rect(p.x, bbox.y0 * size, p.x + advance, bbox.y1 * size);
    // A negative font size turns the box upside down.
    if (local.y0 > local.y1)
        std::swap(local.y0, local.y1);
    return fz_transform_rect(local, m);
}

Filter_TextPage::CharInfo Filter_TextPage::Convert(const VTQTextPageChar& ch)
{
    CharInfo info;
    switch (ch.type) {
    case VTQTextPageChar::Generated: info.charType = CharInfo::Generated; break;
    case VTQTextPageChar::Hyphen: info.charType = CharInfo::Hyphen; break;
    case VTQTextPageChar::Piece: info.charType = CharInfo::Piece; break;
    default:
        info.charType = ch.glyph && ch.glyph->unicode.empty() ? CharInfo::NotUnicode : CharInfo::Normal;
        break;
    }
    info.unicode = ch.unicode;
    info.charCode = ch.textObject ? ch.charCode : CharInfo::kNoCode;
    info.origin = ch.origin;
    info.charBox = ch.charBox;
    info.textObject = ch.textObject;
    // LooseBox reads the box, origin, object and matrix from `info`, so they have to be filled in
    // before it is called.
    info.matrix = ch.textObject ? VTQTextObjectMatrix(*ch.textObject) : ch.matrix;
    info.looseCharBox = ch.textObject ? LooseBox(info, ch.glyph) : fz_make_rect(ch.origin.x, ch.origin.y, ch.origin.x, ch.origin.y);
    // Characters without a text object, such as made spaces, get both boxes collapsed to their
    // origin.
    if (!ch.textObject)
        info.charBox = info.looseCharBox;
    return info;
}

uint32_t Filter_TextPage::codeFor(pdf_font_desc* font, uint32_t unicode)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !font || !font->encoding)
        return CharInfo::kNoCode;
    auto found = m_reverse.find(font);
    // The font's codes are scanned once, on first use, and the result is kept under the font
    // pointer. It is stored even when empty, so a font without usable mappings is not scanned
    // again.
    if (found == m_reverse.end()) {
        std::map<uint32_t, uint32_t> reverse;
        // Every code of the font's code space, first code wins.
        bool oneByte = font->encoding->codespace_len > 0 && font->encoding->codespace[0].n == 1 &&
                       font->encoding->codespace_len == 1;
        const unsigned last = oneByte ? 255 : 65535;
        vtq::guarded(ctx, [&] {
            for (unsigned code = 0; code <= last; ++code) {
                int cid = pdf_lookup_cmap(font->encoding, code);
                if (cid < 0)
                    continue;
                int ucs = -1;
                if (font->to_unicode)
                    ucs = pdf_lookup_cmap(font->to_unicode, cid);
                // The font's own table is asked just when its ToUnicode map gives nothing for the
                // cid.
                if (ucs <= 0 && (size_t)cid < font->cid_to_ucs_len)
                    ucs = font->cid_to_ucs[cid];
                if (ucs > 0 && ucs != 0xFFFD)
                    reverse.emplace((uint32_t)ucs, code);
            }
        });
        found = m_reverse.emplace(font, std::move(reverse)).first;
    }
    auto it = found->second.find(unicode);
    return it == found->second.end() ? CharInfo::kNoCode : it->second;
}

// True means the run is dealt with, even if nothing was added; false makes build convert the
// object's own characters.
bool Filter_TextPage::appendActualText(const VTQTextObject& object, const VTQTextObject* previous)
{
    fz_context* ctx = vtq::ctx();
    const VTQContentMark* mark = actualTextMark(ctx, object);
    if (!mark)
        return false;
    std::u32string text;
    vtq::guarded(ctx, [&] {
        text = decodeUtf8(pdf_to_text_string(ctx, pdf_dict_get(ctx, mark->properties, PDF_NAME(ActualText))));
    });
    if (text.empty())
        return false;
    // The span was given with the object before it.
    if (previous && previous->marks.size() == object.marks.size() && !previous->marks.empty() &&
        previous->marks.back().properties.get() == mark->properties.get())
        return true;
    bool any = false;
    for (char32_t c : text)
        any = any || printable(c);
    // An ActualText of nothing but spaces or control characters hides the object's glyphs.
    if (!any)
        return true;
    std::u32string kept;
    for (char32_t c : text) {
        if (c >= 0xFFFD)
            continue;
        // A tab or other control character becomes a space, so "a", tab, "b" is kept as "a b".
        kept.push_back(c <= 0x80 && !printable(c) ? U' ' : c);
    }
    if (kept.empty() || object.chars.empty())
        return true;
    const fz_matrix tm = VTQTextObjectMatrix(object);
    const VTQTextGlyph& first = object.chars.front();
    const VTQTextGlyph& last = object.chars.back();
    fz_point start = first.origin;
    // The object's advance along its baseline, shared equally.
    fz_point dir = {tm.a, tm.b};
    float len = std::hypot(dir.x, dir.y);
    if (len > 0)
        dir = {dir.x / len, dir.y / len};
    float lastAdvance = last.width * object.textState.scale * len;
    // The distance from first to last origin is measured along the baseline and the last advance
    // added. Origins at x 100 and 130 with a last advance of 10 give 40, so four characters get a
    // step of 10 and start at 100, 110, 120 and 130.
    float total = (last.origin.x - start.x) * dir.x + (last.origin.y - start.y) * dir.y + lastAdvance;
    float step = total / (float)kept.size();
    // Starts inside out so that the first glyph sets both limits; the characters then share the
    // height of the whole object.
    float top = -1e30f, bottom = 1e30f;
    for (const VTQTextGlyph& g : object.chars)
        top = std::max(top, g.box.y1), bottom = std::min(bottom, g.box.y0);
    for (size_t i = 0; i < kept.size(); ++i) {
        CharInfo info;
        info.charType = CharInfo::Piece;
        info.unicode = (uint32_t)kept[i];
        info.charCode = codeFor(object.font, info.unicode);
        info.origin = {start.x + dir.x * step * (float)i, start.y + dir.y * step * (float)i};
        fz_point end = {info.origin.x + dir.x * step, info.origin.y + dir.y * step};
        info.charBox = fz_make_rect(std::min(info.origin.x, end.x), bottom, std::max(info.origin.x, end.x), top);
        info.matrix = tm;
        info.textObject = &object;
        // These characters have no glyph of their own, so the first one supplies the metrics.
        info.looseCharBox = LooseBox(info, &first);
        appendChar(info, false);
    }
    return true;
}

void Filter_TextPage::push(const CharInfo& info, bool inText)
{
    m_chars.push_back(info);
    // The index is the text length before the character is added. A letter, a control character
    // and a letter get 0, -1 and 1, with a text of two.
    m_textIndex.push_back(inText ? (int32_t)m_text.size() : -1);
    if (inText)
        m_text.push_back((char32_t)info.unicode);
}

void Filter_TextPage::popBack()
{
    // Cutting the text back to the character's start undoes push exactly; a control character
    // added no text. The list must not be empty.
    if (m_textIndex.back() >= 0)
        m_text.resize((size_t)m_textIndex.back());
    m_chars.pop_back();
    m_textIndex.pop_back();
}

void Filter_TextPage::appendChar(CharInfo info, bool rightToLeft)
{
    if (isControl(info)) {
        push(info, false);
        return;
    }
    std::u32string pieces;
    if (rightToLeft) {
        // In logical order a bracket has to face the other way, so "(" becomes ")".
        if (info.unicode <= 0xFFFF)
            info.unicode = (uint32_t)u_charMirror((UChar32)info.unicode);
        pieces = decomposition(info.unicode);
        // A single replacement, as U+FE8D giving U+0627, keeps the character's type. Several, as
        // U+FEFB giving U+0644 and U+0627, become pieces below.
        if (pieces.size() == 1) {
            info.unicode = (uint32_t)pieces[0];
            pieces.clear();
        }
    } else if (const char32_t* ligature = VTQLigatureLetters(info.unicode)) {
        pieces = ligature;
    }
    if (pieces.empty()) {
        push(info, true);
        return;
    }
    // The pieces share the code, origin and boxes of the character they come from; just their
    // Unicode value and text index differ.
    info.charType = CharInfo::Piece;
    for (char32_t piece : pieces) {
        info.unicode = (uint32_t)piece;
        push(info, true);
    }
}

void Filter_TextPage::build(const VTQPDFTextPage& textPage)
{
    const int count = textPage.GetCountChars();
    const auto rightToLeft = rightToLeftObjects(textPage, m_rightToLeft);
    const VTQTextObject* previous = nullptr;
    for (int i = 0; i < count;) {
        const VTQTextPageChar* ch = textPage.GetCharInfo(i);
        const VTQTextObject* object = ch->textObject;
        if (!object) {
            appendChar(Convert(*ch), false);
            ++i;
            continue;
        }
        // A run ends at a character of another object or of none, so generated spaces can split
        // one object into several runs.
        int end = i + 1;
        while (end < count && textPage.GetCharInfo(end)->textObject == object)
            ++end;
        if (m_repeats.count(object)) {
            // Its characters were given with the object it repeats, and so were the spaces and
            // line ends made around it.
            while (!m_chars.empty() && m_chars.back().charType == CharInfo::Generated)
                popBack();
            i = end;
            continue;
        }
        if (!appendActualText(*object, previous)) {
            const bool reversed = rightToLeft.count(object) > 0;
            for (int k = i; k < end; ++k)
                appendChar(Convert(*textPage.GetCharInfo(k)), reversed);
        }
        // Characters without an object leave this unchanged, so a second run of the same object
        // finds its ActualText span already given and does not add it twice.
        previous = object;
        i = end;
    }
}

TextPage_FilterTextPage::TextPage_FilterTextPage(Filter_TextPage* textPage) : m_textPage(textPage) {}

TextPage_FilterTextPage::~TextPage_FilterTextPage()
{
    // The adapter owns the text page it was constructed with.
    delete m_textPage;
}

int32_t TextPage_FilterTextPage::CountChars()
{
    return m_textPage ? m_textPage->CountChars() : 0;
}

VTQAnalyserCharInfo TextPage_FilterTextPage::GetCharInfo(size_t index) const
{
    // Without a text page CountChars is 0, so there is no valid index to ask for; callers must
    // stay below the count.
    return m_textPage->GetCharInfo(index);
}

int32_t TextPage_CPDFTextPage::CountChars()
{
    return m_textPage ? std::max(m_textPage->GetCountChars(), 0) : 0;
}

VTQAnalyserCharInfo TextPage_CPDFTextPage::GetCharInfo(size_t index) const
{
    // Converted anew on each call, straight from the engine's characters: repeats stay in, and
    // ActualText and the splitting done by appendChar are not applied.
    return Filter_TextPage::Convert(*m_textPage->GetCharInfo((int)index));
}
