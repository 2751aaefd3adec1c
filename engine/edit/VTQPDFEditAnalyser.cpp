/*
 * Rebuilds editable text blocks from the text objects of a page. AnalayzePage drives the steps:
 * the object tree is walked into runs, which are measured and put in one bucket per whole degree
 * of rotation. Bucket 0 is joined into lines, ordered, cut into paragraphs and merged into blocks,
 * while the buckets as a whole are first handed to the rotated road. Runs point at the page's own
 * text objects, and measuring can rewrite those objects, so the steps must run in this order on a
 * page that stays alive. The VTQAnalyserText helpers give the page-space measures that the steps
 * share.
 */
#include "edit/VTQPDFEditAnalyser.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQTextFold.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kAxisEpsilon = 2.220446049250313e-16;  // 2^-52
// The sideways shift per unit of height that CalRun takes out of skewed text before it measures
// the vertical scale.
constexpr float kSlant = 0.26291f;
constexpr float kLineWidthPad = 3.5f;

// Page y grows upwards, so the descent, normally negative, gives the bottom edge.
_VTQ_RECT runRect(const VTQPDFEditTextRun& run)
{
    return {run.origin.x, run.origin.y + run.descent, run.origin.x + run.width, run.origin.y + run.ascent};
}

VTQEditMatrix toEdit(const fz_matrix& m)
{
    return {m.a, m.b, m.c, m.d, m.e, m.f};
}

// The quotient is the cosine of the angle between the two axes, so text counts as skewed from
// about 3 degrees off square. An axis of no length gives false before the division. The matrix (1,
// 0, 0.26, 1) gives about 0.25 and is skewed.
bool skewed(double a, double b, double c, double d)
{
    double lx = std::hypot(a, b), ly = std::hypot(c, d);
    return lx >= kAxisEpsilon && ly >= kAxisEpsilon && std::fabs(b * d + a * c) / (lx * ly) >= 0.05;
}

// Opens a line with its first run. GatherLines sets last_char when the line ends, and AnalayzePage
// fills the ascent, descent and width once the runs are complete.
VTQPDFEditTextLine newLine(const VTQPDFEditTextRun& run)
{
    VTQPDFEditTextLine line;
    line.first_char = run.first_char;
    line.last_char = 0;
    line.ascent = line.descent = line.width = 0;
    line.font_size = run.font_size;
    line.origin = run.origin;
    line.AddRun(run);
    return line;
}

// The distance between two frames: 0 when they meet on both axes.
float frameDistance(const _VTQ_RECT& a, const _VTQ_RECT& b)
{
    // Two spans lie apart when their centres are further from each other than half their summed
    // lengths. Spans 0 to 10 and 14 to 20 have centres 12 apart against 8, and the nearer pair of
    // edges below gives the gap of 4.
    bool apartX = std::fabs((a.left + a.right) - (b.left + b.right)) * 0.5f >
                  ((a.right - a.left) + (b.right - b.left)) * 0.5f;
    bool apartY = std::fabs((a.top + a.bottom) - (b.top + b.bottom)) * 0.5f >
                  ((a.top - a.bottom) + (b.top - b.bottom)) * 0.5f;
    float gx = std::min(std::fabs(a.left - b.right), std::fabs(b.left - a.right));
    float gy = std::min(std::fabs(a.top - b.bottom), std::fabs(b.top - a.bottom));
    if (apartX && apartY)
        return std::sqrt(gx * gx + gy * gy);
    if (apartX)
        return gx;
    if (apartY)
        return gy;
    return 0;
}

// Whether a Type 3 face's own matrix mirrors its glyphs, as old converters set bitmap faces,
// shown under a text matrix that mirrors them back upright.
bool MirroredType3(const VTQTextObject& object)
{
    const fz_font* font = object.font ? object.font->font : nullptr;
    if (!font || !font->t3procs)
        return false;
    // A negative determinant means the matrix flips the glyph: (1, 0, 0, -1) gives -1.
    const fz_matrix& m = font->t3matrix;
    return m.a * m.d - m.b * m.c < 0;
}

}  // namespace

namespace VTQAnalyserText {

// The items point into object.chars, so they are valid only while that vector is left unchanged.
std::vector<Item> Items(const VTQTextObject& object)
{
    std::vector<Item> items;
    items.reserve(object.chars.size() + 4);
    for (size_t i = 0; i < object.chars.size(); ++i) {
        if (i > 0 && object.chars[i].kerningBefore != 0)
            items.push_back({true, nullptr});
        items.push_back({false, &object.chars[i]});
    }
    return items;
}

// The glyph's width already includes the font size, so only the horizontal scale and the length of
// the matrix's x axis are applied, whatever the rotation. A width of 5 at scale 1 under a matrix
// with a = 2, b = 0 advances 10.
float Advance(const VTQTextObject& object, const VTQTextGlyph& glyph)
{
    fz_matrix m = fz_concat(object.textMatrix, object.matrix);
    return glyph.width * object.textState.scale * std::hypot(m.a, m.b);
}

fz_rect ObjectRect(const VTQTextObject& object)
{
    fz_rect r = object.bounds;
    for (const VTQTextGlyph& g : object.chars) {
        // The advance is laid along page x, which suits upright text. It is negative when the
        // glyph's width is, hence the min and max below.
        float x1 = g.origin.x + Advance(object, g);
        r = fz_union_rect(r, fz_make_rect(std::min(g.origin.x, x1), g.box.y0, std::max(g.origin.x, x1), g.box.y1));
    }
    return r;
}

float FontAscent(const pdf_font_desc* font)
{
    if (!font)
        return 0;
    // A zero in the descriptor counts as missing, and the font program's own value, a fraction of
    // the em, is used instead: 0.8 becomes 800.
    if (font->ascent != 0 || !font->font)
        return font->ascent;
    return fz_font_ascender(vtq::ctx(), font->font) * 1000;
}

float FontDescent(const pdf_font_desc* font)
{
    if (!font)
        return 0;
    if (font->descent != 0 || !font->font)
        return font->descent;
    return fz_font_descender(vtq::ctx(), font->font) * 1000;
}

// Several letters without a ligature of their own are cut to the first one.
uint32_t UnicodeOf(const VTQTextGlyph& glyph)
{
    if (glyph.unicode.empty())
        return 0;
    // A ligature glyph mapped to its letters stands as the ligature, which keeps all of them.
    if (glyph.unicode.size() > 1) {
        const std::u32string letters(glyph.unicode.begin(), glyph.unicode.end());
        if (const uint32_t ligature = VTQLigatureOf(letters))
            return ligature;
    }
    return (uint32_t)glyph.unicode[0];
}

// Only U+0020 counts. A glyph without Unicode, or with a no-break space, makes the object worth
// reading.
bool AllSpace(const VTQTextObject& object)
{
    if (!object.font)
        return true;
    for (const VTQTextGlyph& g : object.chars)
        if (g.unicode.size() != 1 || g.unicode[0] != ' ')
            return false;
    return true;
}

void SetPageTextMatrix(VTQTextObject& object, const fz_matrix& pageMatrix)
{
    const fz_matrix& ctm = object.matrix;
    if (std::fabs(ctm.a * ctm.d - ctm.b * ctm.c) < 1e-12f)
        return;
    // Solves textMatrix * ctm = pageMatrix, which needs the inverse of the CTM; with a flat CTM
    // the object is left as it was. A page scale of 12 under a CTM scale of 2 gives a text matrix
    // scale of 6.
    object.textMatrix = fz_concat(pageMatrix, fz_invert_matrix(ctm));
    object.textLineMatrix = object.textMatrix;
    object.dirty = true;
    object.changed = true;
}

}  // namespace VTQAnalyserText

using namespace VTQAnalyserText;

// The first frame replaces rect instead of being united with it, so the initial value of rect
// never counts. Both character indices are inclusive: 3 to 7 adds 5.
void VTQPDFEditAnalyser::BlockCache::AddLine(const VTQPDFEditTextLine& line)
{
    _VTQ_RECT frame = line.GetFrame();
    if (lines.empty())
        rect = frame;
    else
        VTQEditRect::unite(rect, frame);
    lines.push_back(line);
    charCount += line.last_char - line.first_char + 1;
}

// Does nothing without a text page that has characters, a valid page and text data. New blocks are
// appended after those the text data already holds.
void VTQPDFEditAnalyser::AnalayzePage()
{
    if (!m_textPage || m_textPage->CountChars() <= 0 || !m_page || !m_page->IsValid() || !m_textData)
        return;
    m_firstBlock = m_textData->CountBlocks();
    Buckets buckets(360);
    GatherRuns(buckets);
    GatherRotateText(buckets);
    // A page with no runs in the upright bucket ends here, after the rotated road has had its
    // turn.
    if (buckets[0].empty())
        return;
    std::vector<VTQPDFEditTextLine> lines;
    GatherLines(buckets[0], lines);
    dropGeneratedLines(lines);
    for (VTQPDFEditTextLine& line : lines) {
        line.SortRuns();
        if (!line.runs.empty())
            line.origin.x = line.runs.front().origin.x;
        // Both start at 0, so a line's ascent is never below its baseline and its descent never
        // above it.
        float ascent = 0, descent = 0;
        _VTQ_RECT united;
        for (size_t r = 0; r < line.runs.size(); ++r) {
            ascent = std::max(ascent, line.runs[r].ascent);
            descent = std::min(descent, line.runs[r].descent);
            if (r == 0)
                united = runRect(line.runs[r]);
            else
                VTQEditRect::unite(united, runRect(line.runs[r]));
        }
        line.ascent = ascent;
        line.descent = descent;
        line.width = (line.runs.empty() ? 0 : VTQEditRect::width(united)) + kLineWidthPad;
    }
    ReadingOrder(lines);

    // Paragraphs, then blocks of them, merged where one continues another.
    FindCodeFaces(lines);
    // This first cut runs over all lines to form the blocks, and its line indices refer to this
    // list. FindCodeFaces must come before it, because code lines are kept apart by the faces
    // found there.
    std::vector<SLineRange> ranges = GatherSection(lines, {}, false);
    std::vector<BlockCache> blocks;
    std::vector<uint32_t> starts;
    GatherBlock(blocks, ranges, starts, lines);
    // Blocks go from the top of the page down; the stable sort keeps the reading order of blocks
    // with equal tops.
    std::stable_sort(blocks.begin(), blocks.end(), [](const BlockCache& a, const BlockCache& b) { return a.rect.top > b.rect.top; });
    blocks = MergeBlocks(std::move(blocks));
    for (BlockCache& block : blocks) {
        std::stable_sort(block.lines.begin(), block.lines.end(), [](const VTQPDFEditTextLine& a, const VTQPDFEditTextLine& b) {
            return a.GetFrame().top > b.GetFrame().top;
        });
        // Merging and sorting have moved the lines, so the paragraphs are cut again over the
        // block's own list. CreateAndAddNewSection gets these ranges together with the block they
        // index.
        block.ranges = GatherSection(block.lines, block.rect, true);
    }
    for (const BlockCache& block : blocks) {
        auto textBlock = std::make_shared<VTQPDFEditTextBlock>(m_textData->GetSheet());
        textBlock->SetFrame(block.rect, false);
        textBlock->SetRotation(block.rotation, block.matrix);
        for (const SLineRange& range : block.ranges)
            CreateAndAddNewSection(*textBlock, block, range);
        m_textData->AppendBlock(textBlock);
    }
    // The space after each paragraph is the gap to the next one's frame.
    for (int32_t b = m_firstBlock; b < m_textData->CountBlocks(); ++b) {
        VTQPDFEditTextBlock* block = m_textData->GetTextBlock((size_t)b);
        if (!block)
            continue;
        // A bottom at 500 above a top at 488 gives 12, and overlapping frames give a negative
        // value. The last paragraph has no next one and keeps the value it had.
        for (int32_t s = 0; s + 1 < block->CountSections(); ++s)
            block->GetSeciont(s)->after_leading = block->GetSeciont(s)->frame.bottom - block->GetSeciont(s + 1)->frame.top;
    }
    // Blocks of rotated text may stand in this range too; they have a filler of their own and are
    // passed over.
    for (int32_t b = m_firstBlock; b < m_textData->CountBlocks(); ++b) {
        VTQPDFEditTextBlock* block = m_textData->GetTextBlock((size_t)b);
        if (block && block->GetRotation() == 0)
            FillTextBlocks(*block);
    }
}

void VTQPDFEditAnalyser::dropGeneratedLines(std::vector<VTQPDFEditTextLine>& lines) const
{
    const int32_t chars = m_textPage ? m_textPage->CountChars() : 0;
    // Going backwards keeps the indices still to be visited valid after an erase. The range test
    // on first_char comes before GetCharInfo, which requires an index below CountChars.
    for (size_t i = lines.size(); i-- > 0;) {
        const VTQPDFEditTextLine& line = lines[i];
        if (line.first_char == line.last_char && line.first_char >= 0 && line.first_char < chars &&
            !m_textPage->GetCharInfo((size_t)line.first_char).textObject)
            lines.erase(lines.begin() + (std::ptrdiff_t)i);
    }
}

void VTQPDFEditAnalyser::GatherRuns(Buckets& buckets)
{
    // The content must be parsed before the object list is read. The const is cast away because
    // the walk may rewrite the size and matrix of text objects.
    m_page->ParseContent();
    GatherHolderRuns(const_cast<VTQPageObjectList&>(m_page->GetObjects()), buckets, true);
}

void VTQPDFEditAnalyser::GatherHolderRuns(VTQPageObjectList& holder, Buckets& buckets, bool repair)
{
    for (auto& object : holder) {
        if (object->type() == VTQPageObjectForm) {
            // Objects inside forms carry the form's placement in their CTM: they are read in
            // page space like the page's own.
            GatherHolderRuns(static_cast<VTQFormObject&>(*object).objects, buckets, repair);
            continue;
        }
        if (object->type() != VTQPageObjectText)
            continue;
        auto& text = static_cast<VTQTextObject&>(*object);
        // Later steps take the first and last character of an object unchecked, so empty ones must
        // stop here. Render mode 3 is text that is neither filled nor stroked.
        if (text.chars.empty() || text.vertical() || text.textState.render == 3 || AllSpace(text))
            continue;
        // Text drawn flat (a matrix without area) cannot be measured or edited.
        const fz_matrix tm = fz_concat(text.textMatrix, text.matrix);
        if (std::fabs(tm.a * tm.d - tm.b * tm.c) < 1e-12f)
            continue;
        // Nor can text in a face that mirrors its glyphs: new letters have no upright layout
        // in it, and the text stays as it is drawn.
        if (MirroredType3(text))
            continue;
        if (text.textState.size < 0 && repair) {
            // The same look with a positive size: the text matrix turned half round.
            text.textState.size = -text.textState.size;
            // Only a to d change sign, so e and f keep the text in its place. Size -12 under the
            // identity becomes 12 under (-1, 0, 0, -1), and the widths, which carry the sign of
            // the size, are negated with it.
            text.textMatrix.a = -text.textMatrix.a, text.textMatrix.b = -text.textMatrix.b;
            text.textMatrix.c = -text.textMatrix.c, text.textMatrix.d = -text.textMatrix.d;
            text.textLineMatrix = text.textMatrix;
            for (VTQTextGlyph& g : text.chars)
                g.width = -g.width;
            text.dirty = text.changed = true;
        }
        VTQPDFEditTextRun run;
        run.first_char = 0;
        run.last_char = (int32_t)text.chars.size() - 1;
        run.style_index = -1;
        fz_point at = text.position();
        run.origin = {at.x, at.y};
        run.place = VTQPDFEditCharPlace::none();
        run.text_object = &text;
        // Objects skipped above take no number, so the numbers follow the drawing order of the
        // kept runs without holes.
        run.drawn = m_drawnRuns++;
        run.positions.reserve(100);
        // Sets the rotation that picks the bucket below, so it must come before the run is moved
        // there.
        CalRun(run);
        buckets[(size_t)std::clamp<int>(run.rotation, 0, 359)].push_back(std::move(run));
    }
}

void VTQPDFEditAnalyser::CalRun(VTQPDFEditTextRun& run)
{
    VTQTextObject& text = *run.text_object;
    fz_matrix t = VTQTextObjectMatrix(text);
    const float fs = text.textState.size;
    const float A = FontAscent(text.font), D = FontDescent(text.font);
    run.matrix = toEdit(t);
    // Rotated when the baseline leaves the horizontal or runs leftwards.
    fz_point p0 = {0, 0};
    fz_point p1 = fz_transform_vector(fz_make_point(10, 0), t);
    // The limit is in page units, not degrees: 10 units along the baseline may rise or fall by at
    // most 1. With b = 0.05 the rise is 0.5 and the text stays upright; a negative a makes it
    // rotated.
    bool rotated = std::fabs(p1.y - p0.y) > 1.0f || p1.x < p0.x;
    if (!rotated) {
        // With b = 0, d = 1 and size 12, an ascent of 800 becomes 9.6 and a descent of -200
        // becomes -2.4.
        float p = (t.b + t.d) * fs;
        run.ascent = p * A * 0.001f;
        run.descent = p * D * 0.001f;
        run.font_size = p;
        fz_rect box = ObjectRect(text);
        // Rounded outwards to whole units: a box from 10.4 to 50.2 is 41 wide.
        run.width = std::ceil(box.x1) - std::floor(box.x0);
        run.rotation = 0;
        return;
    }
    double a = t.a, b = t.b, c = t.c, d = t.d;
    fz_matrix m = t;
    if (skewed(a, b, c, d)) {
        // Removing the slant changes only c and d, so the angle and the horizontal scale K stay
        // the same, while V and the heights derived from it follow the unslanted letters.
        fz_matrix unslant = fz_invert_matrix(fz_make_matrix(1, 0, kSlant, 1, 0, 0));
        m = fz_concat(unslant, m);
    }
    // The angle is cut towards zero to whole degrees and then brought into 0 to 359: 89.9 gives 89
    // and -90 gives 270. Less than one degree either way gives 0, which puts the run in the
    // upright bucket.
    double degrees = std::trunc(std::atan2((double)m.b, (double)m.a) * 180.0 / M_PI);
    int rotation = (int)std::fmod(degrees, 360.0);
    if (rotation < 0)
        rotation += 360;
    run.rotation = (int16_t)rotation;
    float K = std::hypot(m.a, m.b), V = std::hypot(m.c, m.d);
    run.ascent = V * A * fs * 0.001f;
    run.descent = V * D * fs * 0.001f;
    run.font_size = fs * V;
    fz_matrix normal = m;
    if (K > 0)
        normal.a /= K, normal.b /= K;
    if (V > 0)
        normal.c /= V, normal.d /= V;
    run.matrix = toEdit(normal);
    const VTQTextGlyph& last = text.chars.back();
    // Taken back into the text's own space, the last origin is the distance along the baseline
    // from the start. At 50, with a width of 6, scale 1 and K = 2, the run is 112 wide.
    float lastX = fz_transform_point(last.origin, fz_invert_matrix(t)).x;
    run.width = (lastX + last.width * text.textState.scale) * K;
    // The object carries its scale in its font size from now on. Both axes are divided by the
    // vertical scale, so that text scaled unevenly keeps its look.
    if (V > 0) {
        // Size 1 under (0, 12, -12, 0) becomes size 12 under (0, 1, -1, 0).
        fz_matrix kept = t;
        kept.a /= V, kept.b /= V, kept.c /= V, kept.d /= V;
        text.textState.size = fs * V;
        SetPageTextMatrix(text, kept);
    }
}

// Joins runs in the order given, comparing each with the run just before it and with the frame of
// the line so far. It does not look back to earlier lines, so a run drawn later never rejoins one.
void VTQPDFEditAnalyser::GatherLines(const std::vector<VTQPDFEditTextRun>& runs, std::vector<VTQPDFEditTextLine>& lines)
{
    lines.clear();
    if (runs.empty())
        return;
    lines.push_back(newLine(runs[0]));
    lines.back().rotation = runs[0].rotation;
    _VTQ_RECT lineRect = runRect(runs[0]);
    bool haveRight = false;
    float lastRight = 0;
    for (size_t i = 1; i < runs.size(); ++i) {
        const VTQPDFEditTextRun& cur = runs[i];
        const VTQPDFEditTextRun& prev = runs[i - 1];
        float prevRight = prev.origin.x + prev.width;
        // The furthest right end the open line has reached: a run ending at 80 after one ending at
        // 100 leaves it at 100. After a break it starts again from the new line's first run.
        lastRight = haveRight ? std::max(lastRight, prevRight) : prevRight;
        haveRight = true;
        if (ShouldBeNewLine(cur, prev, lastRight, lineRect)) {
            lines.back().last_char = prev.last_char;
            lines.push_back(newLine(cur));
            lines.back().rotation = cur.rotation;
            lineRect = runRect(cur);
            haveRight = false;
        } else {
            lines.back().AddRun(cur);
            VTQEditRect::unite(lineRect, runRect(cur));
            lines.back().font_size = std::max(lines.back().font_size, cur.font_size);
        }
    }
    // No later run closes the last line, so it is closed here.
    lines.back().last_char = runs.back().last_char;
}

// Tests run from rotation through baseline and height to the horizontal gap, and the first that
// fails breaks the line. Runs without a text object cannot be measured and stay on the line.
bool VTQPDFEditAnalyser::ShouldBeNewLine(const VTQPDFEditTextRun& cur, const VTQPDFEditTextRun& prev, float lastRight,
                                         const _VTQ_RECT& lineRect)
{
    if (cur.rotation != prev.rotation)
        return true;
    if (!m_page || !cur.text_object || !prev.text_object)
        return false;
    const VTQTextObject& po = *prev.text_object;
    const VTQTextObject& co = *cur.text_object;
    fz_rect prevRect = ObjectRect(po), curRect = ObjectRect(co);
    const VTQTextGlyph& prevLast = po.chars.back();
    fz_point Pp = prevLast.origin;
    // The baseline test compares the last character of the earlier run with the first of the later
    // one. Each is measured up to the next origin or the object's right edge, and the wider one
    // sets the limit: at 6 wide, baselines 4 apart break the line.
    fz_rect prevBox = fz_make_rect(prevLast.origin.x, prevRect.y0, prevRect.x1, prevRect.y1);
    fz_point Pc = co.chars.front().origin;
    fz_rect curBox = curRect;
    if (co.chars.size() >= 2)
        curBox.x1 = co.chars[1].origin.x;
    float w = std::max(std::fabs(curBox.x1 - curBox.x0), std::fabs(prevBox.x1 - prevBox.x0));
    // A smaller run raised or lowered by less than half the larger size (a footnote mark, an
    // index) stays on the line beside it, however narrow its glyphs: broken off, it would leave
    // the rest of its line a paragraph of its own.
    const float larger = std::max(cur.font_size, prev.font_size);
    // Size 7 beside 12 is below 10.2 and counts as a script when its baseline is less than 6 away.
    const bool script = std::min(cur.font_size, prev.font_size) < kScriptSize * larger &&
                        std::fabs(Pp.y - Pc.y) < 0.5f * larger;
    if (!script && std::fabs(Pp.y - Pc.y) > 0.5f * w)
        return true;
    float curTop = cur.origin.y + cur.ascent, curBottom = cur.origin.y + cur.descent;
    float lineHeight = lineRect.top - lineRect.bottom;
    if (std::isnan(lineHeight))
        lineHeight = curTop - curBottom;
    // Centres further apart than half the taller height break the line, scripts included. A line
    // from 100 to 112 and a run from 88 to 100 are 12 apart against 6.
    if (std::fabs((lineRect.top + lineRect.bottom) - (curTop + curBottom)) * 0.5f >
        0.5f * std::max(curTop - curBottom, lineHeight))
        return true;
    auto average = [](const VTQPDFEditTextRun& run) {
        // A run without positions counts as infinitely wide per character, which selects the wider
        // factor 1.5 below.
        return run.positions.empty() ? std::numeric_limits<float>::infinity() : run.width / (float)run.positions.size();
    };
    float avgCur = average(cur), avgPrev = average(prev);
    float avgW = std::isnan(avgCur) ? avgPrev : std::max(avgCur, avgPrev);
    float curAscent = std::max(curBox.y1 - Pc.y, cur.ascent), curDescent = std::min(curBox.y0 - Pc.y, cur.descent);
    float prevAscent = std::max(prevBox.y1 - Pp.y, prev.ascent), prevDescent = std::min(prevBox.y0 - Pp.y, prev.descent);
    float curH = curAscent - curDescent, prevH = prevAscent - prevDescent;
    float maxH = prevH < curH ? curH : prevH;
    float f = avgW < prevH ? 0.8f : 1.5f;
    float gap = std::min(std::fabs(Pc.x - lastRight), std::fabs(curRect.x1 - lastRight));
    // With both heights at 12, the gap may reach 27 under the factor 1.5 and 14.4 under 0.8.
    return gap > f * maxH * 1.5f;
}

// Builds chains: from each unlisted line it steps to whichever of the next two is nearer, and
// stops at a line already listed. Lines stepped over start later chains, so two columns drawn
// alternately as 0, 1, 2, 3 come out as 0, 2, 1, 3.
void VTQPDFEditAnalyser::ReadingOrder(std::vector<VTQPDFEditTextLine>& lines)
{
    const size_t n = lines.size();
    std::vector<size_t> order;
    order.reserve(n);
    std::vector<char> listed(n, 0);
    std::vector<_VTQ_RECT> frames(n);
    for (size_t i = 0; i < n; ++i)
        frames[i] = lines[i].GetFrame();
    for (size_t i = 0; i < n; ++i) {
        if (listed[i])
            continue;
        order.push_back(i);
        listed[i] = 1;
        size_t t = i;
        // Both candidates must exist, so a chain ends within two places of the end, and the outer
        // loop lists what is left.
        while (t + 2 < n) {
            float d1 = frameDistance(frames[t], frames[t + 1]);
            float d2 = frameDistance(frames[t], frames[t + 2]);
            // On a tie, as when both frames touch this one at distance 0, the line after next is
            // taken.
            size_t candidate = d2 > d1 ? t + 1 : t + 2;
            if (listed[candidate])
                break;
            order.push_back(candidate);
            listed[candidate] = 1;
            t = candidate;
        }
    }
    // Each index is listed exactly once, so moving the lines out loses and repeats none.
    std::vector<VTQPDFEditTextLine> sorted;
    sorted.reserve(n);
    for (size_t i : order)
        sorted.push_back(std::move(lines[i]));
    lines = std::move(sorted);
}
