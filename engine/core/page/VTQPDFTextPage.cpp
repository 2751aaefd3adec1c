/*
 * Builds a page's text as a list of characters in the order of its objects and answers queries on
 * it: text, hit tests, selections and quads. The constructors call build, which feeds the text
 * objects to addObject; that turns glyphs into characters and generates spaces and line ends from
 * the gaps between them. The queries read m_chars and m_text, which keep a character at the same
 * index. Points are resolved through GetCharIndexAtPos, and selections get their corners from
 * GetQuadPoints. The characters point into the page objects, which must therefore outlive the text
 * page.
 */
#include "core/page/VTQPDFTextPage.h"

#include "core/document/VTQEngineContext.h"
#include "core/page/VTQPDFPage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;
constexpr float kTwoPi = 6.2831855f;

// Covers the right-to-left blocks from Hebrew on and the Hebrew and Arabic presentation forms;
// addObject weighs these against the rest to choose an object's direction.
bool isRtl(uint32_t u)
{
    return (u >= 0x0590 && u <= 0x08FF) || (u >= 0xFB1D && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

bool isSpace(uint32_t u)
{
    return u == 0x20 || u == 0x09 || u == 0xA0 || u == 0x3000 || u == '\r' || u == '\n';
}

_VTQ_RECT toVtq(fz_rect r)
{
    return {r.x0, r.y0, r.x1, r.y1};
}

fz_rect normalise(fz_rect r)
{
    return fz_make_rect(std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1));
}

fz_rect unite(fz_rect a, fz_rect b)
{
    return fz_make_rect(std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1));
}

// Moves `o` to the origin, turns, and moves back, so `o` itself stays in place. The angle comes in
// radians, but fz_rotate takes degrees.
fz_matrix rotateAbout(fz_point o, float radians)
{
    fz_matrix m = fz_translate(-o.x, -o.y);
    m = fz_concat(m, fz_rotate(radians * 180.0f / (float)M_PI));
    return fz_concat(m, fz_translate(o.x, o.y));
}

bool vertical(const VTQTextPageChar& ch)
{
    return ch.textObject && ch.textObject->vertical();
}

pdf_font_desc* fontOf(const VTQTextPageChar& ch)
{
    return ch.textObject ? ch.textObject->font : nullptr;
}

float fontSize(const VTQTextPageChar& ch)
{
    return ch.textObject ? ch.textObject->textState.size : 0;
}

// The glyph box of a character in glyph units (thousandths of the text space unit).
fz_rect glyphBox(const VTQTextPageChar& ch)
{
    pdf_font_desc* font = fontOf(ch);
    fz_context* ctx = vtq::ctx();
    if (!font || !font->font || !ch.glyph || !ctx)
        return fz_make_rect(0, 0, 0, 0);
    fz_rect box = fz_make_rect(0, 0, 0, 0);
    // MuPDF reports errors by a long jump, so the call stays inside fz_try and must not return out
    // of it; a glyph that fails counts as one without ink.
    fz_try(ctx) {
        box = fz_bound_glyph(ctx, font->font, ch.glyph->gid, fz_identity);
    }
    fz_catch(ctx) {
        box = fz_make_rect(0, 0, 0, 0);
    }
    // A glyph without ink comes back as a box of a few millionths of an em.
    if (fz_is_empty_rect(box) || fz_is_infinite_rect(box) || (box.y1 - box.y0) * 1000 < 0.5f)
        return fz_make_rect(0, 0, 0, 0);
    return fz_make_rect(box.x0 * 1000, box.y0 * 1000, box.x1 * 1000, box.y1 * 1000);
}

float ascent(const VTQTextPageChar& ch)
{
    pdf_font_desc* font = fontOf(ch);
    if (!font)
        return 0;
    // Zero is taken as no value, and the font's own ascender, a fraction of the em, is then scaled
    // to thousandths.
    if (font->ascent != 0)
        return font->ascent;
    fz_context* ctx = vtq::ctx();
    return ctx && font->font ? fz_font_ascender(ctx, font->font) * 1000 : 0;
}

float descent(const VTQTextPageChar& ch)
{
    pdf_font_desc* font = fontOf(ch);
    if (!font)
        return 0;
    if (font->descent != 0)
        return font->descent;
    fz_context* ctx = vtq::ctx();
    return ctx && font->font ? fz_font_descender(ctx, font->font) * 1000 : 0;
}

float charWidth(const VTQTextPageChar& ch)
{
    return ch.glyph ? ch.glyph->width : 0;
}

// A box in the character's unrotated frame, anchored at its origin; false when the character
// box had to stand in for it.
bool originBox(const VTQTextPageChar& ch, fz_rect& out)
{
    if (!ch.textObject || !fontOf(ch)) {
        out = ch.charBox;
        return false;
    }
    float ox = ch.origin.x, oy = ch.origin.y, fs = fontSize(ch);
    const fz_matrix& m = ch.matrix;
    float ys = (m.b + m.d) * fs;
    fz_rect g = glyphBox(ch);
    // Thousandths of the em with 5 percent added: a glyph top of 700 in upright text of size 12
    // lies 8.82 above the origin, not 8.4.
    float top = g.y1 * ys * 0.00105f + oy;
    float bottom = g.y0 * ys * 0.00105f + oy;
    float xs = std::hypot(m.a, m.b);
    float w = charWidth(ch);
    // Without a positive width the matrix scale stands in, so that the box does not become flat.
    float advance = w > 0 ? xs * w : xs;
    if (g.y1 == g.y0) {
        float asc = ascent(ch), desc = descent(ch);
        if (asc == desc || ch.charCode == 0x20) {
            out = ch.charBox;
            return false;
        }
        // With no ink to measure, descent to ascent is stretched over exactly one font size: 750
        // and -250 at size 12 and scale 1 give k = 0.012, so a top 9 above and a bottom 3 below
        // the origin. Equal values were turned away above because they would divide by zero here.
        float k = xs * fs / (asc - desc);
        bottom = desc * k + oy;
        top = asc * k + oy;
    }
    out = fz_make_rect(ox, bottom, ox + advance, top);
    return true;
}

float ownAngle(const VTQTextPageChar& ch)
{
    return std::atan2(ch.matrix.b, ch.matrix.a);
}

// originBox leaves its box unturned, so it is turned here by the character's own angle;
// fz_transform_rect then gives the upright rectangle around the turned one.
fz_rect placedBox(const VTQTextPageChar& ch)
{
    fz_rect box;
    originBox(ch, box);
    return fz_transform_rect(box, rotateAbout(ch.origin, ownAngle(ch)));
}

// The characters that can carry a selection. Callers rely on the last test and use textObject
// afterwards without checking it.
bool qualifies(const VTQTextPageChar& ch)
{
    return ch.type != VTQTextPageChar::Generated && ch.charBox.x1 - ch.charBox.x0 >= 0.01f &&
           ch.charBox.y1 - ch.charBox.y0 >= 0.01f && ch.textObject;
}

// The angle as GetCharAngle measures it, from c and a, but with the slant of a sheared matrix
// taken out first, so that oblique text is not taken for turned text. For a=1, b=0, c=0.2, d=1 the
// cosine is about 0.196, k is -0.2 and the result is 0, where c and a alone would give about
// 0.197.
float calcuAngle(const fz_matrix& m)
{
    double a = m.a, b = m.b, c = m.c, d = m.d;
    double la = std::hypot(a, b), lc = std::hypot(c, d);
    double result;
    if (la < kEpsilon || lc < kEpsilon) {
        result = std::atan2(c, a);
    } else {
        double cosine = (a * c + b * d) / (la * lc);
        if (std::fabs(cosine) < 0.05 || la <= 1e-12 || lc <= 1e-12) {
            result = std::atan2(c, a);
        } else {
            double skew = std::fabs(M_PI / 2 - std::acos(std::clamp(cosine, -1.0, 1.0))) * 180.0 / M_PI;
            if (skew <= 1e-8) {
                result = std::atan2(c, a);
            } else {
                // Adding k times the first axis to the second makes the two perpendicular again.
                double k = -(a * c + b * d) / (la * la);
                result = std::atan2(c + k * a, a);
            }
        }
    }
    if (result < 0)
        result += kTwoPi;
    return (float)result;
}

// Uses the same limit of 0.05 as calcuAngle: axes within about 3 degrees of a right angle count as
// unsheared.
bool sheared(const fz_matrix& m)
{
    double la = std::hypot((double)m.a, (double)m.b), lc = std::hypot((double)m.c, (double)m.d);
    if (la < kEpsilon || lc < kEpsilon)
        return false;
    return std::fabs((m.a * m.c + m.b * m.d) / (la * lc)) >= 0.05;
}

// How far two baselines may lie apart on one line: half the taller box, so 6 for boxes 12 and 8
// high. Texts at different angles or in different writing modes give -1, which is below any
// distance, so anotherLine then answers true.
float lineTolerance(const VTQTextPageChar& ref, const VTQTextPageChar& cand)
{
    if (std::fabs(calcuAngle(ref.matrix) - calcuAngle(cand.matrix)) > 0.001f)
        return -1;
    if (vertical(ref) != vertical(cand))
        return -1;
    fz_rect a, b;
    originBox(cand, a);
    originBox(ref, b);
    return std::max(a.y1 - a.y0, b.y1 - b.y0) * 0.5f;
}

bool anotherLine(fz_point p0, fz_point p1, float theta, float tolerance, bool isVertical)
{
    // Turning the second point back about the first lets the distance be measured across the line
    // even where the line is slanted.
    if (std::fabs(theta) > 0.001f)
        p1 = fz_transform_point(p1, rotateAbout(p0, theta));
    float distance = isVertical ? p1.x - p0.x : p1.y - p0.y;
    return tolerance < std::fabs(distance);
}

fz_point textObjectPos(const VTQTextObject* object)
{
    return object ? object->position() : fz_point {0, 0};
}

fz_matrix textObjectMatrix(const VTQTextObject* object)
{
    return object ? fz_concat(object->textMatrix, object->matrix) : fz_identity;
}

}  // namespace

VTQPDFTextPage::VTQPDFTextPage(VTQPDFPage* page)
{
    if (!page || !page->IsValid())
        return;
    // Stays false for a page that is missing or not valid, which GetCountChars reports as -1; a
    // loaded page without text gives 0.
    m_loaded = true;
    build(page->GetObjects());
}

VTQPDFTextPage::VTQPDFTextPage(VTQPDFPage* page, const std::unordered_set<const VTQPageObject*>& skip)
{
    if (!page || !page->IsValid())
        return;
    m_loaded = true;
    build(page->GetObjects(), &skip);
}

VTQPDFTextPage::VTQPDFTextPage(VTQPDFPage* page, TextOnly)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page ? page->GetPDFDocument() : nullptr;
    if (!ctx || !doc || !page->IsValid())
        return;
    m_loaded = true;
    // The list is a member because the characters keep pointers to its objects and glyphs; a local
    // list would leave them dangling after the constructor.
    VTQBuildPageObjects(ctx, doc, page->GetPageDict(), m_ownObjects, VTQBuildScope::TextOnly);
    build(m_ownObjects);
}

VTQPDFTextPage::~VTQPDFTextPage() = default;

void VTQPDFTextPage::build(const VTQPageObjectList& objects, const std::unordered_set<const VTQPageObject*>* skip)
{
    // Room for the characters and a generated space or line end for one in eight of them, so
    // that a page of text is not copied over as it grows.
    size_t glyphs = 0;
    VTQForEachPageObject(objects, [&](const VTQPageObject& object, int) {
        if (object.type() == VTQPageObjectText)
            glyphs += static_cast<const VTQTextObject&>(object).chars.size();
    });
    m_chars.reserve(glyphs + glyphs / 8 + 16);
    auto add = [&](const VTQPageObject& object, int) {
        if (object.type() == VTQPageObjectText)
            addObject(static_cast<const VTQTextObject&>(object));
    };
    if (!skip || skip->empty()) {
        VTQForEachPageObject(objects, add);
    } else {
        // Only the top-level objects are looked up in `skip`: leaving out a form leaves out what
        // it holds, and a form that stays is read whole.
        for (const auto& object : objects) {
            if (skip->count(object.get()))
                continue;
            add(*object, 0);
            if (object->type() == VTQPageObjectForm)
                VTQForEachPageObject(static_cast<const VTQFormObject&>(*object).objects, add, 1);
        }
    }
    m_text.clear();
    m_text.reserve(m_chars.size());
    // One unit per character keeps m_text[i] the text of m_chars[i]. A value above 0xFFFF would
    // need two units, so it becomes 0xFFFD.
    for (const auto& ch : m_chars)
        m_text.push_back(ch.unicode <= 0xFFFF ? (char16_t)ch.unicode : (char16_t)0xFFFD);
}

void VTQPDFTextPage::addObject(const VTQTextObject& object)
{
    // A size of zero must stop here, because the glyph matrices are divided by it below.
    float size = object.textState.size;
    if (object.chars.empty() || size == 0)
        return;
    // Without a mapping the code stands for itself where it is plain ASCII.
    auto unmapped = [](const VTQTextGlyph& glyph) -> uint32_t {
        return glyph.code >= 0x20 && glyph.code < 0x7F ? glyph.code : 0xFFFD;
    };
    // Each glyph votes once, by its last value; spaces and 0xFFFD take no side.
    int rtl = 0, ltr = 0;
    for (const VTQTextGlyph& glyph : object.chars) {
        uint32_t u = glyph.unicode.empty() ? unmapped(glyph) : (uint32_t)glyph.unicode[glyph.unicode.size() - 1];
        if (isRtl(u))
            ++rtl;
        else if (!isSpace(u) && u != 0xFFFD)
            ++ltr;
    }
    // Each glyph gives one character a Unicode value, its first marked as the glyph's.
    auto characters = [&](const VTQTextGlyph& glyph, auto&& take) {
        VTQTextPageChar ch;
        ch.charCode = glyph.code;
        ch.origin = glyph.origin;
        ch.charBox = glyph.box;
        ch.textObject = &object;
        ch.glyph = &glyph;
        const fz_matrix& t = glyph.trm;
        // The font size is taken out, so a glyph matrix with a = 24 at size 12 gives 2. Code that
        // needs real heights multiplies by fontSize again.
        ch.matrix = fz_make_matrix(t.a / size, t.b / size, t.c / size, t.d / size, glyph.origin.x, glyph.origin.y);
        if (glyph.unicode.empty()) {
            ch.unicode = unmapped(glyph);
            take(ch);
            return;
        }
        for (size_t i = 0; i < glyph.unicode.size(); ++i) {
            ch.unicode = (uint32_t)glyph.unicode[i];
            if (i > 0)
                ch.type = VTQTextPageChar::Piece;
            take(ch);
        }
    };
    // A character goes after the page's last ones, with a space or a line end generated before it
    // where the layout shows one.
    auto place = [&](const VTQTextPageChar& ch) {
        // The pieces of a glyph share its origin and box, so there is no gap to measure before
        // them.
        if (!m_chars.empty() && ch.type != VTQTextPageChar::Piece) {
            // Find the last real character to measure the gap from.
            const VTQTextPageChar* prev = nullptr;
            for (auto it = m_chars.rbegin(); it != m_chars.rend(); ++it)
                if (it->type != VTQTextPageChar::Generated) {
                    prev = &*it;
                    break;
                }
            if (prev && prev->glyph) {
                bool vert = vertical(*prev);
                const fz_matrix& pm = prev->glyph->trm;
                // The direction of writing: along the baseline, or against the glyph's second axis
                // for vertical text. `em` is the length of the other axis.
                fz_point dir = vert ? fz_point {-pm.c, -pm.d} : fz_point {pm.a, pm.b};
                // Run for every character: a square root in double, which no page value
                // overflows, instead of the slower hypot.
                auto length = [](float x, float y) { return (float)std::sqrt((double)x * x + (double)y * y); };
                float len = length(dir.x, dir.y);
                float em = vert ? length(pm.a, pm.b) : length(pm.c, pm.d);
                if (len > 0 && em > 0) {
                    dir.x /= len, dir.y /= len;
                    float dx = ch.origin.x - prev->origin.x, dy = ch.origin.y - prev->origin.y;
                    // The step from the previous origin is split into a part along the writing
                    // direction and a part across it.
                    float along = dx * dir.x + dy * dir.y;
                    float across = -dx * dir.y + dy * dir.x;
                    // The advance in page units: the text-space width scaled like the baseline.
                    float prevSize = std::max(prev->textObject->textState.size, 1e-6f);
                    float advance = prev->glyph->width * len / prevSize;
                    bool reversed = rtl > ltr && prev->textObject == ch.textObject;
                    // In a reversed object the next character lies behind the previous one, so the
                    // gap runs from its far edge to the previous origin: origins at 100 and then
                    // 90, with a width of 6, give 10 - 6 = 4.
                    float gap = reversed ? -along - (ch.glyph ? ch.glyph->width * len / prevSize : 0)
                                         : along - advance;
                    bool prevSpace = isSpace(prev->unicode) || isSpace(m_chars.back().unicode);
                    VTQTextPageChar gen;
                    gen.type = VTQTextPageChar::Generated;
                    fz_point at = fz_make_point(prev->origin.x + dir.x * advance, prev->origin.y + dir.y * advance);
                    gen.origin = at;
                    // The box has no size and sits where the previous character ends; queries by
                    // position pass over generated characters.
                    gen.charBox = fz_make_rect(at.x, at.y, at.x, at.y);
                    gen.matrix = prev->matrix;
                    // With an em of 12, a shift across of more than 6 or a jump back of more than
                    // 24 starts a new line. Reversed text runs backwards anyway, so only the shift
                    // counts there.
                    if (std::fabs(across) > em * 0.5f || (!reversed && along < -em * 2)) {
                        // A line end that is already there is not doubled.
                        if (m_chars.back().unicode != '\n') {
                            gen.unicode = '\r';
                            m_chars.push_back(gen);
                            gen.unicode = '\n';
                            m_chars.push_back(gen);
                        }
                    } else if (gap > em * 0.15f && !prevSpace && !isSpace(ch.unicode)) {
                        // Reached for a gap above 0.15 em, which is 1.8 at an em of 12, with no
                        // space on either side, so a space painted by the page does not get a
                        // second one.
                        gen.unicode = ' ';
                        m_chars.push_back(gen);
                    }
                }
            }
        }
        m_chars.push_back(ch);
    };
    // A tie keeps the painted order, so an object of spaces alone is not turned round.
    if (rtl <= ltr) {
        for (const VTQTextGlyph& glyph : object.chars)
            characters(glyph, place);
        return;
    }
    // Right-to-left text is painted in visual order; the text page keeps logical order.
    std::vector<VTQTextPageChar> chars;
    chars.reserve(object.chars.size());
    for (const VTQTextGlyph& glyph : object.chars)
        characters(glyph, [&](const VTQTextPageChar& ch) { chars.push_back(ch); });
    // The object is reversed before `place` sees it, since `place` measures each gap from the
    // character stored last.
    std::reverse(chars.begin(), chars.end());
    for (const VTQTextPageChar& ch : chars)
        place(ch);
}

int VTQPDFTextPage::GetCountChars() const
{
    return m_loaded ? (int)m_chars.size() : -1;
}

const VTQTextPageChar* VTQPDFTextPage::GetCharInfo(int index) const
{
    if (index < 0 || index >= (int)m_chars.size())
        return nullptr;
    return &m_chars[index];
}

_VTQ_RECT VTQPDFTextPage::GetCharBox(int index) const
{
    const VTQTextPageChar* ch = GetCharInfo(index);
    return ch ? toVtq(ch->charBox) : _VTQ_RECT {};
}

// Runs from 0 up to a full turn and grows clockwise: text turned 90 degrees to the left (a=0, b=1,
// c=-1, d=0) gives 3/2 pi. A bad index gives -1, which lies outside that range.
float VTQPDFTextPage::GetCharAngle(int index) const
{
    const VTQTextPageChar* ch = GetCharInfo(index);
    if (!ch)
        return -1;
    float angle = std::atan2(ch->matrix.c, ch->matrix.a);
    if (angle < 0)
        angle += kTwoPi;
    return angle;
}

// `buffer` needs room for range.length + 1 units, because a zero is added and counted: location 2
// and length 10 on 5 characters write 3 units and the zero, and return 4. A null buffer or a
// negative range writes nothing and returns 0.
int VTQPDFTextPage::GetText(_VTQ_RANGE range, unsigned short* buffer) const
{
    if (!buffer || range.location < 0 || range.length < 0)
        return 0;
    int count = (int)m_chars.size();
    int start = std::min(range.location, count);
    // Added in 64 bits, so that a length near the largest int does not overflow.
    int end = (int)std::min<int64_t>((int64_t)start + range.length, count);
    int written = 0;
    for (int i = start; i < end; ++i)
        buffer[written++] = m_text[i];
    buffer[written++] = 0;
    return written;
}

// Returns the length of the text; no terminating zero is written. Text that does not fit is left
// out whole, not cut, so a caller can ask with a null buffer first and then pass one of the
// returned size.
int VTQPDFTextPage::GetBoundedText(_VTQ_RECT rect, unsigned short* buffer, int bufferLength) const
{
    fz_rect area = normalise(fz_make_rect(rect.left, rect.bottom, rect.right, rect.top));
    std::u16string out;
    int lastInside = -1;
    for (int i = 0; i < (int)m_chars.size(); ++i) {
        const VTQTextPageChar& ch = m_chars[i];
        if (ch.type == VTQTextPageChar::Generated)
            continue;
        // The centre decides, so a character cut by the edge is taken only if its middle lies
        // inside.
        float cx = (ch.charBox.x0 + ch.charBox.x1) / 2, cy = (ch.charBox.y0 + ch.charBox.y1) / 2;
        if (cx < area.x0 || cx > area.x1 || cy < area.y0 || cy > area.y1)
            continue;
        // Generated characters between two characters inside are part of the text.
        if (lastInside >= 0)
            for (int g = lastInside + 1; g < i; ++g)
                if (m_chars[g].type == VTQTextPageChar::Generated)
                    out.push_back(m_text[g]);
        out.push_back(m_text[i]);
        lastInside = i;
    }
    int n = (int)out.size();
    if (buffer && bufferLength >= n)
        std::copy(out.begin(), out.end(), buffer);
    return n;
}

// The first box that holds the point wins at once. Otherwise the nearest box within the tolerance
// is taken, which is checked on each axis by itself; on a tie the earlier character stays. Gives
// -1 when nothing is near enough.
int VTQPDFTextPage::GetCharIndexAtPos(_VTQ_POINT point, _VTQ_POINT tolerance) const
{
    int best = -1;
    float bestDistance = FLT_MAX;
    for (int i = 0; i < (int)m_chars.size(); ++i) {
        const VTQTextPageChar& ch = m_chars[i];
        if (ch.type == VTQTextPageChar::Generated)
            continue;
        const fz_rect& b = ch.charBox;
        if (point.x >= b.x0 && point.x <= b.x1 && point.y >= b.y0 && point.y <= b.y1)
            return i;
        if (point.x < b.x0 - tolerance.x || point.x > b.x1 + tolerance.x ||
            point.y < b.y0 - tolerance.y || point.y > b.y1 + tolerance.y)
            continue;
        float dx = point.x < b.x0 ? b.x0 - point.x : point.x > b.x1 ? point.x - b.x1 : 0;
        float dy = point.y < b.y0 ? b.y0 - point.y : point.y > b.y1 ? point.y - b.y1 : 0;
        // Squared distances sort like real ones, so no root is needed: 3 across and 4 up count as
        // 25.
        float d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Each end takes the character at its point; where there is none, a scan looks for one, forwards
// from the first character for the start and backwards from the last for the end. The ends may
// come in either order: 12 and 8 give location 8 and length 5. If an end finds nothing, the result
// is {-1, 0}.
_VTQ_RANGE VTQPDFTextPage::GetCharsRangeAtPos(_VTQ_POINT start, _VTQ_POINT end, _VTQ_POINT tolerance) const
{
    int s = GetCharIndexAtPos(start, tolerance);
    int e = GetCharIndexAtPos(end, tolerance);
    int count = (int)m_chars.size();
    float minX = std::min(start.x, end.x), maxX = std::max(start.x, end.x);
    float minY = std::min(start.y, end.y), maxY = std::max(start.y, end.y);
    bool forward = end.x > start.x;
    // The first character from `from` towards `to` (excluded) whose text object lies across the
    // dragged band and that `hit` takes, -1 for none.
    auto scan = [&](int from, int to, int step, auto hit) {
        for (int i = from; i != to; i += step) {
            const VTQTextPageChar& ch = m_chars[i];
            if (!ch.textObject)
                continue;
            const fz_rect& o = ch.textObject->bounds;
            const bool isVertical = vertical(ch);
            // The object must overlap the drag's span across the line: in y for horizontal text,
            // in x for vertical.
            if (!isVertical ? minY >= o.y1 || o.y0 >= maxY : minX >= o.x1 || o.x0 >= maxX)
                continue;
            if (hit(o, ch.charBox, isVertical))
                return i;
        }
        return -1;
    };
    if (s < 0) {
        s = scan(0, count, 1, [&](const fz_rect& o, const fz_rect& box, bool isVertical) {
            // The character's right edge must lie beyond the start, so a drag begun in the left
            // margin takes the line from its first character.
            if (!isVertical)
                return o.x1 > start.x && start.y > o.y0 && box.x1 > start.x;
            return (forward ? o.x1 > start.x : start.x > o.x0) && start.y > o.y0 && start.y > box.y0;
        });
        if (s < 0)
            return {-1, 0};
    }
    if (e < 0) {
        // The scan goes no further back than `s`, so an end found here cannot lie before the
        // start.
        e = scan(count - 1, s - 1, -1, [&](const fz_rect& o, const fz_rect& box, bool isVertical) {
            if (!isVertical)
                return end.x > o.x0 && o.y1 > end.y && end.x > box.x0;
            return (forward ? end.x > o.x0 : o.x1 > end.x) && o.y1 > end.y && box.y1 > end.y;
        });
        if (e < 0)
            return {-1, 0};
    }
    return {std::min(s, e), std::abs(e - s) + 1};
}

// Grows from the character that was hit, in both directions, until `include` stops it; that
// character itself is not tested. A word painted in several text objects comes back as several
// selections.
std::vector<VTQPDFSelection> VTQPDFTextPage::GetSelectionForWordAtPos(_VTQ_POINT point, _VTQ_POINT tolerance) const
{
    int i = GetCharIndexAtPos(point, tolerance);
    if (i < 0 || !m_chars[i].textObject)
        return {};
    auto breaks = [&](const VTQTextPageChar& ch) {
        uint32_t u = ch.glyph && !ch.glyph->unicode.empty() ? (uint32_t)(ch.glyph->unicode[0] & 0xFFFF) : 0;
        // Values from 0x2900 up each end a word, so neighbouring Chinese characters are selected
        // one at a time. Common punctuation lies below that and stays in the word, and so does a
        // glyph without a Unicode value, which counts as 0.
        return u == 0x20 || u >= 0x2900;
    };
    auto include = [&](int k, bool& stop) {
        const VTQTextPageChar& ch = m_chars[k];
        if (ch.type != VTQTextPageChar::Normal && ch.type != VTQTextPageChar::Piece) {
            stop = true;
            return false;
        }
        // A character too narrow to show is taken along without being tested for a break.
        if (ch.charBox.x1 - ch.charBox.x0 < 0.01f || !ch.textObject)
            return true;
        // A piece carries its glyph's values, and those are judged at the glyph's first character.
        if (ch.type == VTQTextPageChar::Piece)
            return true;
        if (breaks(ch)) {
            stop = true;
            return false;
        }
        return true;
    };
    int first = i, last = i;
    for (int k = i - 1; k >= 0; --k) {
        bool stop = false;
        if (!include(k, stop) || stop)
            break;
        first = k;
    }
    for (int k = i + 1; k < (int)m_chars.size(); ++k) {
        bool stop = false;
        if (!include(k, stop) || stop)
            break;
        last = k;
    }
    return GetSelectionsByTextForRange({first, last - first + 1});
}

VTQPDFSelection VTQPDFTextPage::GetSelectionForLineAtPos(_VTQ_POINT point, _VTQ_POINT tolerance) const
{
    VTQPDFSelection none;
    int i = GetCharIndexAtPos(point, tolerance);
    if (i < 0 || !m_chars[i].textObject)
        return none;
    const VTQTextPageChar& anchor = m_chars[i];
    const VTQTextObject* t0 = anchor.textObject;
    fz_point p0 = textObjectPos(t0);
    // GetCharAngle grows against the turn of the text, so turning by it in anotherLine brings the
    // line back to horizontal.
    float theta = GetCharAngle(i);
    fz_rect rect = normalise(placedBox(anchor));
    int first = i, last = i;
    auto scan = [&](int k) {
        const VTQTextPageChar& ch = m_chars[k];
        // Characters that do not qualify are stepped over but still enter the range, so generated
        // spaces and line ends beside the line belong to it while the rectangle does not grow.
        if (!qualifies(ch))
            return true;
        if (ch.textObject != t0 &&
            anotherLine(p0, textObjectPos(ch.textObject), theta, lineTolerance(anchor, ch), vertical(ch)))
            return false;
        rect = unite(rect, normalise(placedBox(ch)));
        return true;
    };
    for (int k = i - 1; k >= 0 && scan(k); --k)
        first = k;
    for (int k = i + 1; k < (int)m_chars.size() && scan(k); ++k)
        last = k;
    VTQPDFSelection sel;
    sel.rect = toVtq(rect);
    sel.range = {first, last - first + 1};
    sel.quadPoints = GetQuadPoints(sel.range);
    return sel;
}

// The qualifying characters of the range in runs: a run goes on while `sameRun(first of the run,
// character, its index)` holds. A range with no qualifying character gives one empty selection.
std::vector<VTQPDFSelection> VTQPDFTextPage::selectionsInRuns(_VTQ_RANGE range, const RunTest& sameRun) const
{
    int count = (int)m_chars.size();
    if (!m_loaded || range.location < 0 || range.length == 0 || range.location >= count)
        return {};
    // A negative length means up to the last character.
    int end = range.length < 0 ? count : (int)std::min<int64_t>((int64_t)range.location + range.length, count);
    std::vector<VTQPDFSelection> out;
    int start = 0;
    fz_rect rect {};
    const VTQTextPageChar* reference = nullptr;
    auto close = [&](int length) {
        VTQPDFSelection sel;
        sel.rect = toVtq(rect);
        sel.range = {start, length};
        sel.quadPoints = GetQuadPoints(sel.range);
        out.push_back(std::move(sel));
    };
    for (int i = range.location; i < end; ++i) {
        const VTQTextPageChar& ch = m_chars[i];
        if (!qualifies(ch))
            continue;
        if (reference && sameRun(*reference, ch, i)) {
            rect = unite(rect, normalise(placedBox(ch)));
            continue;
        }
        // A run reaches up to the first character of the next one, so what was generated between
        // two runs goes to the earlier.
        if (reference)
            close(i - start);
        start = i;
        rect = normalise(placedBox(ch));
        reference = &ch;
    }
    if (reference) {
        // With range {10, 20} and the first qualifying character at 12, a single run gets {12,
        // 18}.
        close(end - start);
    } else {
        VTQPDFSelection sel;
        sel.range = {range.location, end - range.location};
        out.push_back(sel);
    }
    return out;
}

std::vector<VTQPDFSelection> VTQPDFTextPage::GetSelectionsByTextForRange(_VTQ_RANGE range) const
{
    return selectionsInRuns(range, [](const VTQTextPageChar& reference, const VTQTextPageChar& ch, int) {
        return ch.textObject == reference.textObject;
    });
}

std::vector<VTQPDFSelection> VTQPDFTextPage::GetSelectionsByLineForRange(_VTQ_RANGE range) const
{
    // Each character is compared with the first of its run and not with its neighbour, so small
    // shifts cannot add up to a drift into another line.
    return selectionsInRuns(range, [this](const VTQTextPageChar& reference, const VTQTextPageChar& ch, int i) {
        if (ch.textObject == reference.textObject)
            return true;
        float angle = sheared(ch.matrix) ? calcuAngle(ch.matrix) : GetCharAngle(i);
        return !anotherLine(textObjectPos(reference.textObject), textObjectPos(ch.textObject), angle,
                            lineTolerance(reference, ch), vertical(ch));
    });
}

// Goes through the characters in index order and closes a run when one falls outside the rectangle
// or lies on another line. A line that leaves the rectangle and comes back therefore gives two
// selections.
std::vector<VTQPDFSelection> VTQPDFTextPage::GetSelectionsByLineForRect(_VTQ_RECT r) const
{
    std::vector<VTQPDFSelection> out;
    float cx = (r.left + r.right) / 2, cy = (r.bottom + r.top) / 2;
    float W = std::fabs(r.right - r.left), H = std::fabs(r.top - r.bottom);
    bool open = false;
    int start = 0;
    fz_rect rect {};
    const VTQTextPageChar* first = nullptr;
    auto close = [&](int endIndex) {
        VTQPDFSelection sel;
        sel.rect = toVtq(rect);
        sel.range = {start, endIndex - start};
        sel.quadPoints = GetQuadPoints(sel.range);
        out.push_back(std::move(sel));
        open = false;
    };
    int count = (int)m_chars.size();
    for (int i = 0; i < count; ++i) {
        const VTQTextPageChar& ch = m_chars[i];
        const fz_rect& b = ch.charBox;
        float bw = b.x1 - b.x0, bh = b.y1 - b.y0;
        if (ch.type == VTQTextPageChar::Generated || bw < 0.01f || bh < 0.01f)
            continue;
        // Boxes overlap where their centres are closer than half the sum of their sizes: for
        // widths 10 and 20, closer than 15. Touching edges are not enough.
        bool meets = (std::fabs(bw) + W) * 0.5f > std::fabs(cx - (b.x0 + b.x1) / 2) &&
                     (std::fabs(bh) + H) * 0.5f > std::fabs(cy - (b.y0 + b.y1) / 2);
        if (!meets) {
            if (open)
                close(i);
            continue;
        }
        if (!ch.textObject)
            continue;
        if (open) {
            if (!anotherLine(textObjectPos(first->textObject), textObjectPos(ch.textObject), GetCharAngle(i),
                             lineTolerance(*first, ch), vertical(ch))) {
                rect = unite(rect, normalise(placedBox(ch)));
                continue;
            }
            close(i);
        }
        open = true;
        start = i;
        rect = normalise(placedBox(ch));
        first = &ch;
    }
    if (open)
        close(count);
    return out;
}

// Gives the four corners of one box around the range, turned with the text. The characters are
// measured in an upright frame set by the first usable one, and the corners are turned back at the
// end; an upright box on the page would be too large for slanted text. A range that is empty or
// not wholly within the characters gives no points.
std::vector<_VTQ_POINT> VTQPDFTextPage::GetQuadPoints(_VTQ_RANGE range) const
{
    int count = (int)m_chars.size();
    int i = range.location;
    int j = range.location + range.length - 1;
    if (i < 0 || j >= count || range.length <= 0)
        return {};
    auto usable = [&](int k) { return m_chars[k].textObject && fontOf(m_chars[k]); };
    while (i <= j && !usable(i))
        ++i;
    while (j >= i && !usable(j))
        --j;
    if (j < i)
        return {};
    const VTQTextPageChar& anchor = m_chars[i];
    fz_point o = anchor.origin;
    // A full turn less the clockwise angle is the turn of the text itself.
    float theta = kTwoPi - GetCharAngle(i);
    fz_matrix tm = textObjectMatrix(anchor.textObject);
    if (sheared(tm))
        theta = calcuAngle(tm);
    fz_matrix m = rotateAbout(o, theta);
    // `m` leaves `o` in place, so the anchor's box from originBox already fits the upright frame;
    // the other origins come into it through the inverse.
    fz_matrix inverse = fz_invert_matrix(m);
    fz_rect box;
    originBox(anchor, box);
    bool isVertical = false;
    for (int k = i; k <= j; ++k) {
        const VTQTextPageChar& ch = m_chars[k];
        const fz_rect& cb = ch.charBox;
        if (cb.x1 - cb.x0 < 0.01f || cb.y1 - cb.y0 < 0.01f || !ch.textObject || !fontOf(ch))
            continue;
        fz_point p = fz_transform_point(ch.origin, inverse);
        fz_rect g = glyphBox(ch);
        float top = g.y1, bottom = g.y0;
        if (top == bottom) {
            float asc = ascent(ch), desc = descent(ch);
            // Spaces without ink do not widen the box, but the characters after them do, so the
            // box still spans the gap.
            if (asc == desc || ch.charCode == 0x20)
                continue;
            top = asc;
            bottom = desc;
        }
        float xs = std::hypot(ch.matrix.a, ch.matrix.b);
        float s = fontSize(ch) * xs / 1000;
        fz_rect r = fz_make_rect(p.x, p.y + bottom * s, p.x + xs * charWidth(ch), p.y + top * s);
        box = unite(box, r);
        // The last character measured decides the order of the corners for the whole range.
        isVertical = ch.textObject->vertical();
    }
    fz_point pts[4];
    if (!isVertical) {
        // With y growing upwards this is upper left, upper right, lower left, lower right.
        // Vertical text lists the left side and then the right, each from the bottom.
        pts[0] = {box.x0, box.y1}, pts[1] = {box.x1, box.y1}, pts[2] = {box.x0, box.y0}, pts[3] = {box.x1, box.y0};
    } else {
        pts[0] = {box.x0, box.y0}, pts[1] = {box.x0, box.y1}, pts[2] = {box.x1, box.y0}, pts[3] = {box.x1, box.y1};
    }
    std::vector<_VTQ_POINT> out;
    for (fz_point p : pts) {
        fz_point t = fz_transform_point(p, m);
        out.push_back({t.x, t.y});
    }
    return out;
}

std::vector<_VTQ_POINT> VTQPDFTextPage::GetCharQuadPoints(int index) const
{
    const VTQTextPageChar* ch = GetCharInfo(index);
    if (!ch)
        return {};
    float theta = kTwoPi - GetCharAngle(index);
    fz_matrix tm = textObjectMatrix(ch->textObject);
    if (sheared(tm))
        theta = calcuAngle(tm);
    fz_rect box;
    // Where originBox fell back on the character box, as for a space without ink, there is no box
    // in the unturned frame to turn, so no points are given.
    if (!originBox(*ch, box) || !ch->textObject || !fontOf(*ch))
        return {};
    fz_point pts[4];
    if (!vertical(*ch)) {
        pts[0] = {box.x0, box.y1}, pts[1] = {box.x1, box.y1}, pts[2] = {box.x0, box.y0}, pts[3] = {box.x1, box.y0};
    } else {
        pts[0] = {box.x0, box.y0}, pts[1] = {box.x0, box.y1}, pts[2] = {box.x1, box.y0}, pts[3] = {box.x1, box.y1};
    }
    // The turn must be about the character's origin, because originBox anchors its box there.
    fz_matrix m = rotateAbout(ch->origin, theta);
    std::vector<_VTQ_POINT> out;
    for (fz_point p : pts) {
        fz_point t = fz_transform_point(p, m);
        out.push_back({t.x, t.y});
    }
    return out;
}
