// Alignment of a section's lines inside the block frame.
#include "edit/VTQPDFEditTextSection.h"

#include "edit/VTQPDFEditCharClass.h"

#include <algorithm>
#include <cmath>

namespace {

// The furthest a line's edge or centre may be from the frame's and still count as aligned.
constexpr float kAlignTolerance = 0.01f;
constexpr float kSmallestShift = 0.001f;

// Characters, runs and the line each hold their own x, so all of them take the same shift; one
// left behind would no longer match in hit tests.
void moveLineBy(VTQPDFEditTextLine& line, std::vector<VTQTextChar>& chars, float s)
{
    for (int32_t c = std::max(line.first_char, 0); c <= line.last_char && c < (int32_t)chars.size(); ++c) {
        chars[(size_t)c].origin.x += s;
        chars[(size_t)c].char_box.left += s;
        chars[(size_t)c].char_box.right += s;
    }
    for (VTQPDFEditTextRun& run : line.runs)
        run.origin.x += s;
    line.origin.x += s;
}

void moveChar(VTQTextChar& ch, float s)
{
    ch.origin.x += s;
    ch.char_box.left += s;
    ch.char_box.right += s;
}

// Counts the points at or before c, which is how many widened gaps lie to its left. With points 4
// and 8, c = 3 gives 0, 4 gives 1 and 9 gives 2. The points must be in ascending order.
int32_t pointsUpTo(const std::vector<int32_t>& points, int32_t c)
{
    return (int32_t)(std::upper_bound(points.begin(), points.end(), c) - points.begin());
}

}  // namespace

VTQPDFEditTextSection::AlignType VTQPDFEditTextSection::GetAlignType()
{
    if (align_type == AlignUnset)
        LoadAlignType(frame);
    return align_type;
}

// Infers the alignment from where the lines stand and stores it over any earlier value. The answer
// is left, right or centre; justified and distributed text is never recognised as such. The order
// of the tests matters: a line filling the frame is also flush right and centred, so left is tried
// first. With several lines the first is left out of the left test, since its indentation may keep
// it off the edge.
VTQPDFEditTextSection::AlignType VTQPDFEditTextSection::LoadAlignType(const _VTQ_RECT& f)
{
    auto atLeft = [&](const VTQPDFEditTextLine& l) { return std::fabs(l.origin.x - f.left) < kAlignTolerance; };
    auto atRight = [&](const VTQPDFEditTextLine& l) { return std::fabs(l.origin.x + l.width - f.right) < kAlignTolerance; };
    auto centred = [&](const VTQPDFEditTextLine& l) {
        return std::fabs(l.origin.x + l.width * 0.5f - (f.left + f.right) * 0.5f) < kAlignTolerance;
    };
    AlignType type = AlignLeft;
    if (lines.empty())
        type = AlignLeft;
    else if (lines.size() > 1 && std::all_of(lines.begin() + 1, lines.end(), atLeft))
        type = AlignLeft;
    else if (lines.size() == 1 && atLeft(lines[0]) && atRight(lines[0]))
        type = AlignLeft;
    else if (std::all_of(lines.begin(), lines.end(), atRight))
        type = AlignRight;
    else if (std::all_of(lines.begin(), lines.end(), centred))
        type = AlignCenter;
    align_type = type;
    return type;
}

// Records the choice without moving anything; MoveToAlignType applies it.
void VTQPDFEditTextSection::SetAlignType(AlignType type)
{
    if (align_type == AlignUnset)
        LoadAlignType(frame);
    align_type = type;
}

// Collects, in ascending order, the indices before which a justified line may widen. An opening
// mark gets a point of its own, and the character after it is passed over without a test, so no
// space opens between a bracket and its word: with a bracket at 5 and a letter at 6, just 5 is
// added.
std::vector<int32_t> VTQPDFEditTextSection::DivisionPoints(const VTQPDFEditTextLine& line) const
{
    using namespace VTQPDFEditCharClass;
    std::vector<int32_t> points;
    bool opened = false;
    for (int32_t c = std::max(line.first_char, 0); c <= line.last_char && c < (int32_t)chars.size(); ++c) {
        uint16_t cur = (uint16_t)chars[(size_t)c].unicode;
        uint16_t prev = (uint16_t)chars[(size_t)(c > 0 ? c - 1 : c)].unicode;
        if (opened) {
            opened = IsNarrowSpace(cur) || IsOpenPunctuation(cur);
        } else if (IsOpenPunctuation(cur)) {
            points.push_back(c);
            opened = true;
        } else if (NeedDivision(prev, cur, false)) {
            points.push_back(c);
        }
    }
    // Space before the first character would push the line off its left edge, so that point is
    // dropped. A point at the last character is dropped as well.
    if (!points.empty() && points.front() == line.first_char)
        points.erase(points.begin());
    if (!points.empty() && points.back() == line.last_char)
        points.pop_back();
    return points;
}

void VTQPDFEditTextSection::MoveToAlignType(const _VTQ_RECT& f)
{
    if (rotation != 0) {
        RotateSectionMoveToAlignType(f);
        return;
    }
    AlignType type = GetAlignType();
    if (type < AlignLeft || type > AlignDistribute)
        return;
    const float W = f.right - f.left;
    for (size_t l = 0; l < lines.size(); ++l) {
        VTQPDFEditTextLine& line = lines[l];
        bool last = l + 1 == lines.size();
        switch (type) {
        case AlignLeft:
            moveLineBy(line, chars, f.left - line.origin.x);
            break;
        case AlignRight:
            moveLineBy(line, chars, f.right - line.GetFrame().right);
            break;
        case AlignCenter:
            moveLineBy(line, chars, (f.left + f.right) * 0.5f - (line.origin.x + line.width * 0.5f));
            break;
        case AlignJustify: {
            // The last line of a justified paragraph is not stretched and keeps its position.
            if (last)
                break;
            float extra = W - VTQEditRect::width(line.GetFrame());
            line.width = W;
            if (extra == 0 || line.last_char < line.first_char || line.first_char < 0)
                break;
            std::vector<int32_t> points = DivisionPoints(line);
            if (points.empty())
                break;
            // With 20 to spare and points 4 and 8 the step is 10: characters before 4 get nothing,
            // 4 to 7 move by 10, and the rest by 20.
            float step = extra / (float)points.size();
            // Taking the line's offset from the left edge off every shift makes the stretched line
            // start at f.left.
            float d = line.origin.x - f.left;
            for (int32_t c = line.first_char; c <= line.last_char && c < (int32_t)chars.size(); ++c)
                moveChar(chars[(size_t)c], (float)pointsUpTo(points, c) * step - d);
            // A run takes the shift of its first character, so it still starts where that
            // character does.
            for (VTQPDFEditTextRun& run : line.runs)
                run.origin.x += (float)pointsUpTo(points, run.first_char) * step - d;
            line.origin.x = f.left;
            break;
        }
        case AlignDistribute: {
            float extra = W - VTQEditRect::width(line.GetFrame());
            line.width += extra;
            int32_t gaps = line.last_char - line.first_char;
            // A line of one character has no gap to widen: it stays where it is.
            if (extra == 0 || gaps <= 0 || line.first_char < 0)
                break;
            // Five characters have four gaps, so 8 to spare gives a step of 2 and shifts of 0, 2,
            // 4, 6 and 8. The first character stays, which is why the line's origin is not
            // changed.
            float step = extra / (float)gaps;
            for (int32_t c = line.first_char; c <= line.last_char && c < (int32_t)chars.size(); ++c)
                moveChar(chars[(size_t)c], (float)(c - line.first_char) * step);
            for (VTQPDFEditTextRun& run : line.runs)
                run.origin.x += (float)(run.first_char - line.first_char) * step;
            break;
        }
        default:
            break;
        }
    }
    // The section's own frame, not f, is updated, and only after the lines have reached their new
    // positions.
    for (const VTQPDFEditTextLine& line : lines)
        VTQEditRect::unite(frame, line.GetFrame());
}

// Turns each origin back about the lower left corner of f, shifts it along x and turns it forward
// again, so the line slides along its own direction. The corner comes from f and not from the
// section's frame, which may differ.
void VTQPDFEditTextSection::RotateLineToAlign(const _VTQ_RECT& f, VTQPDFEditTextLine& line, std::vector<VTQTextChar>& characters, bool)
{
    const _VTQ_POINT pv{f.left, f.bottom};
    const float W = f.right - f.left;
    _VTQ_POINT p = direction.turnBack(line.origin, pv);
    std::vector<int32_t> points = DivisionPoints(line);
    AlignType type = align_type;
    float s = 0;
    switch (type) {
    case AlignLeft:
        s = p.x - f.left;
        break;
    case AlignRight:
        s = f.right - p.x - line.width;
        break;
    case AlignCenter:
        s = (W - line.width) * 0.5f;
        break;
    case AlignJustify:
        s = W - line.width;
        line.width = W;
        // Returning here also keeps the loop below from dividing by zero points.
        if (points.empty())
            return;
        break;
    case AlignDistribute: {
        float extra = W - line.width;
        line.width += extra;
        int32_t gaps = line.last_char - line.first_char;
        // A line of one character has no gap, and dividing by zero must be avoided.
        if (gaps <= 0)
            return;
        s = extra / (float)gaps;
        break;
    }
    default:
        s = 0;
    }
    if (s < kSmallestShift)
        return;
    for (int32_t c = std::max(line.first_char, 0); c <= line.last_char && c < (int32_t)characters.size(); ++c) {
        _VTQ_POINT q = direction.turnBack(characters[(size_t)c].origin, pv);
        // With 20 to spare and two points, each point passed adds 10; the line's offset from the
        // left edge is taken off, as in MoveToAlignType.
        if (type == AlignJustify)
            q.x += (float)pointsUpTo(points, c) * s / (float)points.size() - (p.x - f.left);
        else if (type == AlignDistribute)
            q.x += (float)(c - line.first_char) * s;
        else
            q.x += s;
        characters[(size_t)c].origin = direction.turn(q, pv);
    }
    // Run origins are copied from characters that have already moved, so this has to come after
    // the loop above. A run whose first index is outside the array keeps its origin.
    for (VTQPDFEditTextRun& run : line.runs)
        if (run.first_char >= 0 && run.first_char < (int32_t)characters.size())
            run.origin = characters[(size_t)run.first_char].origin;
    // A justified line now starts at the left edge, and a distributed one keeps its start because
    // its first character did not move.
    if (type == AlignJustify)
        p.x = f.left;
    else if (type != AlignDistribute)
        p.x += s;
    line.origin = direction.turn(p, pv);
}

void VTQPDFEditTextSection::RotateSectionMoveToAlignType(const _VTQ_RECT& f)
{
    AlignType type = GetAlignType();
    for (size_t l = 0; l < lines.size(); ++l) {
        bool last = l + 1 == lines.size();
        if (type == AlignJustify && last)
            continue;
        RotateLineToAlign(f, lines[l], chars, last);
    }
    if (lines.empty())
        return;
    float widest = 0;
    for (const VTQPDFEditTextLine& line : lines)
        widest = std::max(widest, line.width);
    // The frame is replaced, not extended, and its lower left corner becomes the last line's
    // origin. The top adds the first line's ascent and one line height for each later line: an
    // origin at y 100, an ascent of 8 and two more lines of size 10 with leading 1.2 give 132.
    const VTQPDFEditTextLine& lastLine = lines.back();
    float top = lastLine.origin.y + lines.front().ascent;
    for (size_t l = 1; l < lines.size(); ++l)
        top += lines[l].font_size * line_leading;
    frame = {lastLine.origin.x, lastLine.origin.y, lastLine.origin.x + widest, top};
}
