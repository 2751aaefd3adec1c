// Text whose baseline is not horizontal: lines by geometry in the text's own frame, paragraphs
// of lines that stand above one another at one spacing, one block per paragraph.
#include "edit/VTQPDFEditAnalyser.h"

#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace VTQAnalyserText;

namespace {

// Finds the root of i's group, an entry that is its own parent. Callers must therefore start with
// parents[i] = i, or the first loop has no end to reach.
int FindFather(std::vector<int>& parents, int i)
{
    int root = i;
    while (parents[(size_t)root] != root)
        root = parents[(size_t)root];
    // Every entry passed on the way is pointed straight at the root, which shortens later
    // searches. With parents {1, 2, 2}, a search from 0 finds root 2 and leaves {2, 2, 2}.
    while (parents[(size_t)i] != root) {
        int next = parents[(size_t)i];
        parents[(size_t)i] = root;
        i = next;
    }
    return root;
}

_VTQ_POINT apply(const VTQEditMatrix& m, float x, float y)
{
    return {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
}

// Leaves out the translation e, f: for widths and offsets, which must turn and scale with the text
// but not move with its position.
_VTQ_POINT linear(const VTQEditMatrix& m, float x, float y)
{
    return {m.a * x + m.c * y, m.b * x + m.d * y};
}

// A difference of points in a line's own frame.
_VTQ_POINT inFrame(const VTQEditMatrix& m, _VTQ_POINT v)
{
    // Inverts the linear part of the matrix, so x runs along the baseline and y across it. For
    // text turned by 90 degrees (a 0, b 1, c -1, d 0) the page vector (0, 5) becomes (5, 0). A
    // matrix without an inverse gives the vector back unchanged.
    float det = m.a * m.d - m.b * m.c;
    if (det == 0)
        return v;
    return {(m.d * v.x - m.c * v.y) / det, (-m.b * v.x + m.a * v.y) / det};
}

float distance(_VTQ_POINT a, _VTQ_POINT b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

_VTQ_POINT sub(_VTQ_POINT a, _VTQ_POINT b)
{
    return {a.x - b.x, a.y - b.y};
}

// The point where the line's advance ends. It depends on line.width, so GatherRotateText sets the
// widths before paragraphs are gathered.
_VTQ_POINT endOf(const VTQPDFEditTextLine& line, const VTQEditMatrix& m)
{
    _VTQ_POINT d = linear(m, line.width, 0);
    return {line.origin.x + d.x, line.origin.y + d.y};
}

// Both lines start at the same place along a's baseline, within one unit of a's frame. How far
// apart they stand across the baseline plays no part here.
bool IsLeftAlignment(const VTQPDFEditTextLine& a, const VTQPDFEditTextLine& b)
{
    return std::fabs(inFrame(a.matrix, sub(b.origin, a.origin)).x) < 1;
}

bool IsRightAlignment(const VTQPDFEditTextLine& a, const VTQPDFEditTextLine& b)
{
    // Both ends are taken with a's matrix, so a small difference between the two matrices does not
    // shift b's end.
    return std::fabs(inFrame(a.matrix, sub(endOf(b, a.matrix), endOf(a, a.matrix))).x) < 1;
}

// True when a stands above b, judged in a's frame and not by page y. Lines at the same height give
// false in either order.
bool PositionRelativeToTop(const VTQPDFEditTextLine& a, const VTQPDFEditTextLine& b)
{
    _VTQ_POINT ra = a.origin, rb = b.origin;
    // Lines that end together are compared by their ends, since their starts may lie far apart
    // along the baseline.
    if (IsRightAlignment(a, b)) {
        ra = endOf(a, a.matrix);
        rb = endOf(b, b.matrix);
    }
    return inFrame(a.matrix, sub(rb, ra)).y < 0;
}

// Whether a run's matrix carries (w, 0) onto a point, to the whole unit.
bool carries(const VTQEditMatrix& m, float w, _VTQ_POINT to)
{
    _VTQ_POINT p = apply(m, w, 0);
    // Truncation drops the fraction of each coordinate: 10.1 and 10.9 count as the same place,
    // 10.9 and 11.0 do not.
    return std::trunc(p.x) == std::trunc(to.x) && std::trunc(p.y) == std::trunc(to.y);
}

VTQPDFEditTextLine lineOf(const VTQPDFEditTextRun& run)
{
    VTQPDFEditTextLine line;
    line.first_char = run.first_char;
    // A placeholder: GatherRotateLines sets last_char from the last run once all runs are in their
    // order.
    line.last_char = 0;
    line.font_size = run.font_size;
    line.origin = run.origin;
    line.rotation = run.rotation;
    line.matrix = run.matrix;
    line.AddRun(run);
    return line;
}

// Grows R, the frame of the lines down to P, to take in the next line N. The result is anchored at
// N's origin and measured as if the text were upright, so heights come from distances between
// origins and not from differences in y. R stays as it was when the lines share neither edge.
void ReCalSectionRect(const VTQPDFEditTextLine& P, const VTQPDFEditTextLine& N, _VTQ_RECT& R)
{
    const _VTQ_RECT in = R;
    _VTQ_RECT out = in;
    bool changed = false;
    const float h = in.top - in.bottom;
    if (IsLeftAlignment(P, N)) {
        // With R 12 high, P at (100, 700), N at (100, 686) and both descents -3, the bottom is 683
        // and the top 12 + 14 - 3 + 686 = 709.
        out = {N.origin.x, N.origin.y + N.descent, N.origin.x + std::max(N.width, in.right - in.left),
               h + distance(P.origin, N.origin) + P.descent + N.origin.y};
        changed = true;
    }
    // Tested after the left edge and worked out from the original height and width again, so for
    // lines that share both edges this result replaces the one above.
    if (IsRightAlignment(P, N)) {
        const float w = in.right - in.left;
        if (N.width <= w) {
            // A narrower line has its start moved back along its baseline to where a line of the
            // full width would begin: with w 200 and N 150 wide, by 50.
            _VTQ_POINT d = linear(N.matrix, N.width - w, 0);
            _VTQ_POINT Q = {N.origin.x + d.x, N.origin.y + d.y};
            out = {Q.x, Q.y + N.descent, Q.x + w, h + distance(P.origin, Q) + P.descent + Q.y};
        } else {
            out = {N.origin.x, N.origin.y + N.descent, N.origin.x + N.width,
                   h + distance(endOf(P, P.matrix), endOf(N, N.matrix)) + P.descent + N.origin.y};
        }
        changed = true;
    }
    if (changed)
        R = out;
}

}  // namespace

void VTQPDFEditAnalyser::GatherRotateText(Buckets& buckets)
{
    // Bucket 0 is passed over, as horizontal text is not gathered here. Lines and paragraphs form
    // within one bucket, so text of different whole-degree angles is not joined.
    for (size_t angle = 1; angle < 360 && angle < buckets.size(); ++angle) {
        if (buckets[angle].empty())
            continue;
        std::vector<VTQPDFEditTextLine> lines;
        GatherRotateLines(buckets[angle], lines);
        dropGeneratedLines(lines);
        for (VTQPDFEditTextLine& line : lines) {
            float ascent = 0, descent = 0;
            for (const VTQPDFEditTextRun& run : line.runs)
                ascent = std::max(ascent, run.ascent), descent = std::min(descent, run.descent);
            line.ascent = ascent;
            line.descent = descent;
            // Measured from run origins, so gaps between runs count. It must be set before
            // GatherRotateSection, which reads it for right edges and frames.
            if (!line.runs.empty())
                line.width = distance(line.runs.front().origin, line.runs.back().origin) + line.runs.back().width + 3.5f;
        }
        GatherRotateSection(lines);
    }
    // Frames come after every angle has its blocks, and characters after the frames. Both passes
    // start at m_firstBlock and leave earlier blocks alone.
    CalRotateSectionFrame();
    for (int32_t b = m_firstBlock; b < m_textData->CountBlocks(); ++b) {
        VTQPDFEditTextBlock* block = m_textData->GetTextBlock((size_t)b);
        if (block && block->GetRotation() != 0)
            FillRotateTextBlocks(*block);
    }
}

bool VTQPDFEditAnalyser::CanMergeRuns(const VTQPDFEditTextRun& later, const VTQPDFEditTextRun& earlier, double gap) const
{
    if (!m_page || !m_page->IsValid() || !later.text_object || !earlier.text_object)
        return false;
    const VTQTextObject& e = *earlier.text_object;
    const VTQTextObject& l = *later.text_object;
    float we = Advance(e, e.chars.back()), wl = Advance(l, l.chars.front());
    // The gap may be up to twice the wider of the two characters that meet at it: with advances of
    // 5 and 6, up to 12. Overlapping runs, whose gap is negative, pass too.
    return !(gap > 2.0 * std::max(we, wl));
}

// Joins runs into groups whose root is the group's first run along the baseline, then turns each
// group into one line with its runs in reading order. While grouping, chain holds, for a root, the
// length from its origin to the end of its group.
void VTQPDFEditAnalyser::GatherRotateLines(std::vector<VTQPDFEditTextRun>& runs, std::vector<VTQPDFEditTextLine>& lines)
{
    const int n = (int)runs.size();
    std::vector<int> parent((size_t)n);
    std::vector<float> chain((size_t)n);
    for (int i = 0; i < n; ++i)
        parent[(size_t)i] = i, chain[(size_t)i] = runs[(size_t)i].width;
    for (int p = 0; p < n; ++p)
        for (int i = 0; i < n; ++i) {
            int c = FindFather(parent, p), f = FindFather(parent, i);
            const VTQPDFEditTextRun& C = runs[(size_t)c];
            const VTQPDFEditTextRun& F = runs[(size_t)f];
            if (c == f || C.origin.y == F.origin.y)
                continue;
            // The direction from one group's start to the other's, in whole degrees from 0 to 359,
            // as the run's rotation is compared with it exactly.
            int direction = (int)std::trunc(std::atan2(F.origin.y - C.origin.y, F.origin.x - C.origin.x) * 180.0 / M_PI) % 360;
            if (direction < 0)
                direction += 360;
            if (direction != C.rotation && direction != 360 - C.rotation)
                continue;
            float w = distance(C.origin, F.origin);
            // Each start is carried w along its own baseline; landing within one unit of the other
            // start tells which group comes first.
            _VTQ_POINT ahead = apply(C.matrix, w, 0);
            _VTQ_POINT behind = apply(F.matrix, w, 0);
            if (std::fabs(ahead.x - F.origin.x) < 1 && std::fabs(ahead.y - F.origin.y) < 1 &&
                CanMergeRuns(F, C, w - chain[(size_t)c])) {
                // The group ahead keeps the root. If C is 40 long and F starts 45 away and is 30
                // long, the gap tested is 5 and the chain becomes 75; a run 78 from C then has a
                // gap of 3.
                chain[(size_t)c] = w + chain[(size_t)f];
                parent[(size_t)f] = c;
            } else if (std::fabs(behind.x - C.origin.x) < 1 && std::fabs(behind.y - C.origin.y) < 1 &&
                       CanMergeRuns(C, F, w - chain[(size_t)f])) {
                chain[(size_t)f] = w + chain[(size_t)c];
                parent[(size_t)c] = f;
            }
        }
    lines.clear();
    std::map<int, size_t> lineOfRoot;
    std::vector<char> visited((size_t)n, 0);
    // Gives the index of the root's line, making the line on first use. An index is kept and not a
    // pointer, because adding a line can move the others in memory.
    auto ensure = [&](int root) {
        auto it = lineOfRoot.find(root);
        if (it != lineOfRoot.end())
            return it->second;
        lines.push_back(lineOf(runs[(size_t)root]));
        visited[(size_t)root] = 1;
        return lineOfRoot[root] = lines.size() - 1;
    };
    for (int i = 0; i < n; ++i) {
        if (visited[(size_t)i])
            continue;
        int root = FindFather(parent, i);
        if (root == i) {
            ensure(i);
            continue;
        }
        visited[(size_t)i] = 1;
        VTQPDFEditTextLine& line = lines[ensure(root)];
        const VTQPDFEditTextRun& run = runs[(size_t)i];
        std::vector<VTQPDFEditTextRun>& list = line.runs;
        // The run goes before the first run if its baseline leads there, after the last if that
        // one's leads to it, or else between two neighbours that it links.
        if (carries(run.matrix, distance(run.origin, list.front().origin), list.front().origin)) {
            list.insert(list.begin(), run);
            line.matrix = run.matrix;
        } else if (carries(list.back().matrix, distance(list.back().origin, run.origin), run.origin)) {
            list.push_back(run);
        } else {
            for (size_t j = 0; j + 1 < list.size(); ++j)
                if (carries(list[j].matrix, distance(list[j].origin, run.origin), run.origin) &&
                    carries(run.matrix, distance(run.origin, list[j + 1].origin), list[j + 1].origin)) {
                    list.insert(list.begin() + (std::ptrdiff_t)j + 1, run);
                    break;
                }
        }
        // A run put in front changes where the line starts, so both are read again from the first
        // run.
        line.first_char = list.front().first_char;
        line.origin = list.front().origin;
    }
    for (VTQPDFEditTextLine& line : lines)
        line.last_char = line.runs.back().last_char;
}

// Decides whether two lines stand close enough for one paragraph. d receives the room between
// them, and is left unset when they share no edge.
bool VTQPDFEditAnalyser::CanMergeLines(const VTQPDFEditTextLine& a, const VTQPDFEditTextLine& b, double& d)
{
    bool left = IsLeftAlignment(a, b);
    if (!left && !IsRightAlignment(a, b))
        return false;
    d = left ? distance(a.origin, b.origin) : distance(endOf(a, a.matrix), endOf(b, b.matrix));
    const double ha = VTQEditRect::height(a.GetFrame()), hb = VTQEditRect::height(b.GetFrame());
    // Taking the lower line's height from the baseline distance leaves the room between the lines.
    // With a above b, heights 12 and 10 and a distance of 16, d is 6, within 8.4 and 7; at a
    // distance of 18 it is 8 and the lines stay apart.
    d -= PositionRelativeToTop(a, b) ? hb : ha;
    return d <= 0.7 * ha && d <= 0.7 * hb;
}

void VTQPDFEditAnalyser::GatherRotateSection(const std::vector<VTQPDFEditTextLine>& lines)
{
    const int n = (int)lines.size();
    std::vector<int> parent((size_t)n);
    // The line spacing of each group, kept at its root, as a multiple of the font size; -1 until
    // the group has joined two lines.
    std::vector<float> factor((size_t)n, -1);
    for (int i = 0; i < n; ++i)
        parent[(size_t)i] = i;
    auto within = [](float x, float y) { return std::fabs(x - y) < 1; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            int gi = FindFather(parent, i), gj = FindFather(parent, j);
            if (gi == gj)
                continue;
            const VTQPDFEditTextLine& A = lines[(size_t)i];
            const VTQPDFEditTextLine& B = lines[(size_t)j];
            double unused = 0;
            if (!CanMergeLines(A, B, unused))
                continue;
            float d = IsRightAlignment(A, B) ? distance(endOf(A, A.matrix), endOf(B, B.matrix)) : distance(A.origin, B.origin);
            // Divided by the size of the lower line: baselines 14.4 apart at size 12 give 1.2.
            float H = d / (PositionRelativeToTop(A, B) ? B.font_size : A.font_size);
            float& Fg = factor[(size_t)gi];
            float& Fh = factor[(size_t)gj];
            bool join = false;
            if (Fg == -1 && Fh == -1) {
                Fg = Fh = H;
                join = true;
            } else if (Fg == -1 || Fh == -1) {
                float other = Fg == -1 ? Fh : Fg;
                if (within(other, H)) {
                    (Fg == -1 ? Fg : Fh) = H;
                    join = true;
                }
            } else {
                // Two groups that both have a spacing join only if these and the spacing between
                // them all agree within 1, so 1.2 goes with 2.1 but not with 2.3.
                join = within(Fg, Fh) && within(Fg, H) && within(Fh, H);
            }
            // gj stays the root, and by now its factor is set in every branch that joins, so the
            // spacing is found there when the section is made.
            if (join)
                parent[(size_t)gi] = gj;
        }
    std::map<int, VTQPDFEditTextBlock*> blockOf;
    for (int l = 0; l < n; ++l) {
        const VTQPDFEditTextLine& line = lines[(size_t)l];
        int group = FindFather(parent, l);
        auto it = blockOf.find(group);
        if (it == blockOf.end()) {
            auto block = std::make_shared<VTQPDFEditTextBlock>(m_textData->GetSheet());
            const _VTQ_RECT frame = line.GetFrame();
            block->SetFrame(frame, false);
            block->SetRotation(line.rotation, line.matrix);
            VTQPDFEditTextSection section(m_textData->GetSheet(), -1, -1);
            section.cached_place = VTQPDFEditCharPlace::none();
            // A line that joined no other still has -1 here and gets single spacing.
            section.line_leading = factor[(size_t)group] > 0 ? factor[(size_t)group] : 1.0f;
            section.rotation = line.rotation;
            section.direction = line.matrix;
            section.frame = frame;
            section.lines.push_back(line);
            block->AppendSection(std::move(section));
            blockOf[group] = block.get();
            m_textData->AppendBlock(block);
            continue;
        }
        std::vector<VTQPDFEditTextLine>& list = it->second->GetSeciont(0)->lines;
        // Keeps the lines from top to bottom, whatever order they were found in;
        // CalRotateSectionFrame walks them as neighbouring pairs and needs this.
        if (PositionRelativeToTop(line, list.front())) {
            list.insert(list.begin(), line);
        } else if (PositionRelativeToTop(list.back(), line)) {
            list.push_back(line);
        } else {
            for (size_t j = 0; j + 1 < list.size(); ++j)
                if (PositionRelativeToTop(list[j], line) && PositionRelativeToTop(line, list[j + 1])) {
                    list.insert(list.begin() + (std::ptrdiff_t)j + 1, line);
                    break;
                }
        }
    }
}

void VTQPDFEditAnalyser::CalRotateSectionFrame()
{
    for (int32_t b = m_firstBlock; b < m_textData->CountBlocks(); ++b) {
        VTQPDFEditTextBlock* block = m_textData->GetTextBlock((size_t)b);
        if (!block || block->GetRotation() == 0 || block->CountSections() == 0)
            continue;
        VTQPDFEditTextSection& section = *block->GetSeciont(0);
        if (section.lines.empty())
            continue;
        _VTQ_RECT frame = section.lines.front().GetFrame();
        for (size_t k = 1; k < section.lines.size(); ++k) {
            ReCalSectionRect(section.lines[k - 1], section.lines[k], frame);
            block->SetFrame(frame, false);
        }
        // Takes the last line's descent back out of the bottom edge, which moves it from 683 to
        // the baseline at 686 when the descent is -3.
        frame.bottom -= section.lines.back().descent;
        section.frame = frame;
        block->SetFrame(frame, false);
        // The first line's start seen from the frame's corner, along the baseline: its x is the
        // indent. A first line that starts left of the corner leaves the indentation untouched.
        _VTQ_POINT from = inFrame(section.direction, sub(section.lines.front().origin, {frame.left, frame.bottom}));
        if (from.x >= 0)
            section.indentation = from.x;
    }
}

void VTQPDFEditAnalyser::FillRotateTextBlocks(VTQPDFEditTextBlock& block)
{
    if (!m_page || !m_page->IsValid())
        return;
    // Passing false keeps a line spacing below 1 as measured, where upright text is raised to 1.
    fillLines(block, false, [&](VTQPDFEditTextSection& section, int32_t g, VTQPDFEditTextLine& line, int32_t k) {
        const float lineHeight = VTQEditRect::height(line.GetFrame());
        for (int32_t r = 0; r < (int32_t)line.runs.size(); ++r) {
            VTQPDFEditTextRun& run = line.runs[(size_t)r];
            line.font_size = std::max(line.font_size, run.font_size);
            run.style_index = LoadRotateTextStyle(run, m_textData);
            // Set before the check for a text object, because fillLines takes the line's
            // first_char from its first run in any case.
            run.first_char = (int32_t)section.chars.size();
            if (!run.text_object)
                continue;
            const VTQTextObject& object = *run.text_object;
            const float cs = object.textState.charSpace, ws = object.textState.wordSpace;
            if (r > 0 && !section.chars.empty()) {
                VTQTextChar& last = section.chars.back();
                // The room between the end of the section's last character and this run.
                float gap = distance(run.origin, last.origin) - last.width - last.character_spacing;
                // At a line height of 12, a gap above 2.4 becomes a space without a glyph; a
                // smaller one, or an overlap, goes into the last character's width.
                if (gap > 0.2f * lineHeight) {
                    VTQTextChar space;
                    space.char_code = -1;
                    space.unicode = 32;
                    space.width = gap;
                    space.style_index = run.style_index;
                    space.ascent = run.ascent;
                    space.descent = run.descent;
                    space.origin = {last.origin.x + last.width + last.character_spacing, last.origin.y};
                    space.char_box = {space.origin.x, last.origin.y + space.descent, space.origin.x + gap,
                                      last.origin.y + space.ascent};
                    // first_char was taken before this, so the space belongs to the later run as
                    // its first character. The reference last may not be used after this call,
                    // which can move the characters in memory.
                    section.chars.push_back(space);
                } else {
                    last.width += gap;
                }
            }
            const std::vector<Item> items = Items(object);
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].kerning) {
                    float s = cs + ws;
                    if (!(s > 0.2f * lineHeight) && !section.chars.empty())
                        section.chars.back().width += s;
                    continue;
                }
                const VTQTextGlyph& glyph = *items[i].glyph;
                VTQTextChar ch;
                ch.char_code = (int32_t)glyph.code;
                uint32_t u = UnicodeOf(glyph);
                ch.unicode = u ? u : 32;
                ch.style_index = run.style_index;
                ch.ascent = run.ascent;
                ch.descent = run.descent;
                ch.origin = {glyph.origin.x, glyph.origin.y};
                const VTQTextGlyph* next = nullptr;
                // Looks past kerning entries to the next glyph, so the distance measured to it
                // already includes their shift.
                for (size_t j = i + 1; j < items.size() && !next; ++j)
                    next = items[j].glyph;
                // The last glyph gets what is left of the run: 6 if the run is 40 wide and the
                // glyph starts 34 into it.
                float width = next ? distance(ch.origin, {next->origin.x, next->origin.y}) : run.width - distance(run.origin, ch.origin);
                // Character spacing is kept apart in character_spacing; the gap before the next
                // run subtracts both, so neither counts twice.
                ch.width = width - cs;
                // The box is laid out from the turned origin as if the baseline were horizontal;
                // the block's rotation is not applied to it.
                ch.char_box = {ch.origin.x, ch.origin.y + ch.descent, ch.origin.x + ch.width, ch.origin.y + ch.ascent};
                ch.character_spacing = cs;
                ch.word_space = ws;
                ch.kerning_before = glyph.kerningBefore;
                section.chars.push_back(ch);
            }
            // The run index needs no shift here, as spaces are added only as characters and not as
            // runs of their own.
            run.place = {g, k, r, run.first_char};
            run.last_char = (int32_t)section.chars.size() - 1;
        }
    });
}
