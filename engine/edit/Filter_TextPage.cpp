#include "edit/Filter_TextPage.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>
#include <string>

namespace {

// The innermost mark of the object that carries an ActualText entry; null without one.
const VTQContentMark* actualTextMark(fz_context* ctx, const VTQTextObject& object)
{
    for (auto it = object.marks.rbegin(); it != object.marks.rend(); ++it) {
        pdf_obj* props = it->properties;
        if (!props)
            continue;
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
        if (n <= 0)
            break;
        out.push_back((char32_t)c);
        s += n;
    }
    return out;
}

// The pieces of the Latin ligatures U+FB00 to U+FB06.
const char32_t* ligaturePieces(uint32_t u)
{
    static const char32_t kPieces[7][4] = {U"ff", U"fi", U"fl", U"ffi", U"ffl", U"\u017Ft", U"st"};
    return u >= 0xFB00 && u <= 0xFB06 ? kPieces[u - 0xFB00] : nullptr;
}

bool printable(char32_t c)
{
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
    fz_matrix m = fz_concat(object.textMatrix, object.matrix);
    return object.chars.back().width * object.textState.scale * std::hypot(m.a, m.b);
}

// Whether `later` draws `earlier` again a little aside, as simulated bold does.
bool repeats(const VTQTextObject& later, const VTQTextObject& earlier)
{
    if (later.chars.size() != earlier.chars.size() || later.textState.size != earlier.textState.size)
        return false;
    for (size_t i = 0; i < later.chars.size(); ++i)
        if (later.chars[i].code != earlier.chars[i].code ||
            (i > 0 && (later.chars[i].kerningBefore != 0) != (earlier.chars[i].kerningBefore != 0)))
            return false;
    const fz_rect& a = earlier.bounds;
    const fz_rect& b = later.bounds;
    float overlapW = 0, overlapH = 0;
    if (!fz_is_empty_rect(a) || !fz_is_empty_rect(b)) {
        fz_rect o = fz_intersect_rect(a, b);
        if (fz_is_empty_rect(o))
            return false;
        overlapW = o.x1 - o.x0, overlapH = o.y1 - o.y0;
        float width = b.x1 - b.x0;
        if (std::fabs(overlapW - width) > width * 0.5f)
            return false;
    }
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
        recent.push_back(text);
        if (recent.size() > 5)
            recent.pop_front();
    }
}

}  // namespace

fz_matrix VTQTextObjectMatrix(const VTQTextObject& object)
{
    fz_matrix m = fz_concat(object.textMatrix, object.matrix);
    fz_point at = object.position();
    m.e = at.x;
    m.f = at.y;
    return m;
}

Filter_TextPage::Filter_TextPage(VTQPDFPage* page, bool rightToLeft) : m_page(page), m_rightToLeft(rightToLeft)
{
    if (!page || !page->IsValid())
        return;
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
            vx = v.x, vy = v.y, w = v.w;
        });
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
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f)
        return box;
    fz_point p = fz_transform_point(ch.origin, fz_invert_matrix(m));
    float advance = glyph->width * object->textState.scale;
    fz_rect local = fz_make_rect(p.x, bbox.y0 * size, p.x + advance, bbox.y1 * size);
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
    info.matrix = ch.textObject ? VTQTextObjectMatrix(*ch.textObject) : ch.matrix;
    info.looseCharBox = ch.textObject ? LooseBox(info, ch.glyph) : fz_make_rect(ch.origin.x, ch.origin.y, ch.origin.x, ch.origin.y);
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
    if (!any)
        return true;
    std::u32string kept;
    for (char32_t c : text) {
        if (c >= 0xFFFD)
            continue;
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
    float total = (last.origin.x - start.x) * dir.x + (last.origin.y - start.y) * dir.y + lastAdvance;
    float step = total / (float)kept.size();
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
        info.looseCharBox = LooseBox(info, &first);
        m_chars.push_back(info);
    }
    return true;
}

void Filter_TextPage::build(const VTQPDFTextPage& textPage)
{
    const int count = textPage.GetCountChars();
    const VTQTextObject* previous = nullptr;
    for (int i = 0; i < count;) {
        const VTQTextPageChar* ch = textPage.GetCharInfo(i);
        const VTQTextObject* object = ch->textObject;
        if (!object) {
            m_chars.push_back(Convert(*ch));
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < count && textPage.GetCharInfo(end)->textObject == object)
            ++end;
        if (m_repeats.count(object)) {
            // Its characters were given with the object it repeats, and so were the spaces and
            // line ends made around it.
            while (!m_chars.empty() && m_chars.back().charType == CharInfo::Generated)
                m_chars.pop_back();
            i = end;
            continue;
        }
        if (!appendActualText(*object, previous))
            for (int k = i; k < end; ++k) {
                CharInfo info = Convert(*textPage.GetCharInfo(k));
                const char32_t* pieces = m_rightToLeft ? nullptr : ligaturePieces(info.unicode);
                if (!pieces) {
                    m_chars.push_back(info);
                    continue;
                }
                info.charType = CharInfo::Piece;
                for (; *pieces; ++pieces) {
                    info.unicode = (uint32_t)*pieces;
                    m_chars.push_back(info);
                }
            }
        previous = object;
        i = end;
    }
}

TextPage_FilterTextPage::TextPage_FilterTextPage(Filter_TextPage* textPage) : m_textPage(textPage) {}

TextPage_FilterTextPage::~TextPage_FilterTextPage()
{
    delete m_textPage;
}

int32_t TextPage_FilterTextPage::CountChars()
{
    return m_textPage ? m_textPage->CountChars() : 0;
}

VTQAnalyserCharInfo TextPage_FilterTextPage::GetCharInfo(size_t index) const
{
    return m_textPage->GetCharInfo(index);
}

int32_t TextPage_CPDFTextPage::CountChars()
{
    return m_textPage ? std::max(m_textPage->GetCountChars(), 0) : 0;
}

VTQAnalyserCharInfo TextPage_CPDFTextPage::GetCharInfo(size_t index) const
{
    return Filter_TextPage::Convert(*m_textPage->GetCharInfo((int)index));
}
