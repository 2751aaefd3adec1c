/*
 * Edits, moves and hit-tests one paragraph whose characters sit in a single array, each line
 * holding an inclusive index range into it. A place's character index names the character just
 * before the caret, -1 being the start of its line, so a range leaves out its begin character and
 * takes in its end one. Point searches narrow from line to run to character and depend on lines
 * stored top to bottom and runs left to right. Adding or clearing a character leaves the others'
 * coordinates as they were.
 */
#include "edit/VTQPDFEditTextSection.h"

#include "edit/VTQPDFEditTextSheet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHitTolerance = 0.0001f;

}  // namespace

// Renumbers lines and runs from their positions in the vectors. Hit testing builds its places from
// run.place, so this has to follow any adding, removing or reordering of lines or runs, or a click
// yields old indices.
void VTQPDFEditTextSection::ResetLinePlace()
{
    for (size_t l = 0; l < lines.size(); ++l) {
        VTQPDFEditTextLine& line = lines[l];
        line.place = {section_index, (int32_t)l, 0, -1};
        for (size_t r = 0; r < line.runs.size(); ++r)
            line.runs[r].place = {section_index, (int32_t)l, (int32_t)r, line.runs[r].first_char};
    }
}

// Frame, lines and characters each store absolute coordinates, so they must shift together: hit
// tests compare a point with the line, run and character origins and, in rotated text, turn it
// about a frame corner.
void VTQPDFEditTextSection::SetDeviation(float dx, float dy)
{
    frame.left += dx;
    frame.right += dx;
    frame.bottom += dy;
    frame.top += dy;
    for (VTQPDFEditTextLine& line : lines)
        line.SetDeviation(dx, dy);
    for (VTQTextChar& ch : chars) {
        ch.origin.x += dx;
        ch.origin.y += dy;
        ch.char_box.left += dx;
        ch.char_box.right += dx;
        ch.char_box.bottom += dy;
        ch.char_box.top += dy;
    }
    modified = true;
}

VTQPDFEditCharPlace VTQPDFEditTextSection::GetBeginCharPlace() const
{
    return lines.empty() ? VTQPDFEditCharPlace(section_index, 0, 0, -1) : lines.front().GetBeginCharPlace();
}

VTQPDFEditCharPlace VTQPDFEditTextSection::GetEndCharPlace() const
{
    return lines.empty() ? VTQPDFEditCharPlace(section_index, 0, 0, -1) : lines.back().GetEndCharPlace();
}

VTQPDFEditCharPlace VTQPDFEditTextSection::GetPrevCharPlace(VTQPDFEditCharPlace p) const
{
    if (p.line_index < 0)
        return GetBeginCharPlace();
    if (p.line_index >= (int32_t)lines.size())
        return GetEndCharPlace();
    const VTQPDFEditTextLine& line = lines[(size_t)p.line_index];
    if (p.char_index == line.first_char)
        return {p.section_index, p.line_index, p.run_index, -1};
    if (line.first_char < p.char_index)
        return line.GetPrevCharPlace(p);
    if (p.line_index > 0)
        return lines[(size_t)p.line_index - 1].GetEndCharPlace();
    // Nothing lies before the section's beginning, so the place comes back unchanged; a caller
    // stepping in a loop must test for that.
    return p;
}

VTQPDFEditCharPlace VTQPDFEditTextSection::GetNextCharPlace(VTQPDFEditCharPlace p) const
{
    if (p.line_index < 0)
        return GetBeginCharPlace();
    if (p.line_index >= (int32_t)lines.size())
        return GetEndCharPlace();
    const VTQPDFEditTextLine& line = lines[(size_t)p.line_index];
    if (p.char_index < line.last_char)
        return line.GetNextCharPlace(p);
    // The step goes to the next line's begin place, which gives the caret a stop there. At the end
    // of the last line the place comes back unchanged.
    if (p.line_index + 1 < (int32_t)lines.size())
        return lines[(size_t)p.line_index + 1].GetBeginCharPlace();
    return p;
}

void VTQPDFEditTextSection::UpdateCharPlace(VTQPDFEditCharPlace& p) const
{
    int32_t lo = 0, hi = (int32_t)lines.size() - 1;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        const VTQPDFEditTextLine& line = lines[(size_t)mid];
        if (p.char_index < line.first_char)
            hi = mid - 1;
        else if (p.char_index > line.last_char)
            lo = mid + 1;
        else {
            p.line_index = mid;
            line.UpdateCharPlace(p);
            return;
        }
    }
}

VTQPDFEditTextStyle VTQPDFEditTextSection::GetTextStyle(int32_t index) const
{
    if (!sheet || index < 0 || index >= sheet->GetTextStyleCount())
        return {};
    return sheet->GetTextStyle(index);
}

VTQPDFEditCharPlace VTQPDFEditTextSection::AddChar(VTQPDFEditCharPlace p, const VTQTextChar& ch)
{
    int32_t at = p.char_index;
    if (!lines.empty()) {
        if (p.line_index == 0)
            lines[0].last_char += 1;
        for (size_t j = 1; j < lines.size() && p.line_index >= 0; ++j) {
            VTQPDFEditTextLine& line = lines[j];
            if ((int32_t)j > p.line_index) {
                if (at == lines[j - 1].last_char)
                    line.first_char = -1;
                else
                    line.first_char += 1;
                line.last_char += 1;
            } else if ((int32_t)j == p.line_index) {
                if (at < line.first_char)
                    at = line.first_char;
                line.last_char += 1;
            }
        }
    }
    int32_t index = std::clamp(at, 0, (int32_t)chars.size());
    chars.insert(chars.begin() + index, ch);
    // GetTextChar answers with first_style once the section is empty, so a character inserted at
    // the front hands its style over.
    if (index == 0)
        first_style = ch.style_index;
    p.char_index = at;
    return p;
}

void VTQPDFEditTextSection::ClearChar(const VTQPDFEditCharPlace& p)
{
    int32_t c = p.char_index;
    if (c < 0 || c >= (int32_t)chars.size())
        return;
    chars.erase(chars.begin() + c);
    if (lines.empty())
        return;
    if (p.line_index == 0)
        lines[0].last_char -= 1;
    for (size_t j = 1; j < lines.size() && p.line_index >= 0; ++j) {
        VTQPDFEditTextLine& line = lines[j];
        if ((int32_t)j > p.line_index) {
            line.first_char -= 1;
            // The line above has already lost one from last_char. Clearing 4 in that example
            // compares 4 with 3, so the next line's start is marked -1.
            if (c >= lines[j - 1].last_char)
                line.first_char = -1;
            line.last_char -= 1;
        } else if ((int32_t)j == p.line_index) {
            line.last_char -= 1;
        }
    }
}

// The begin character is left out, so a range from 2 to 5 covers 3, 4 and 5. A range spilling over
// an end of the section is cut there, but it must reach into the section: one lying wholly
// elsewhere is not detected. Callers still check each index against the array.
void VTQPDFEditTextSection::CoveredChars(const VTQPDFEditCharRange& range, int32_t& first, int32_t& last) const
{
    VTQPDFEditCharPlace sectionFirst = GetBeginCharPlace();
    VTQPDFEditCharPlace sectionLast = GetEndCharPlace();
    int32_t count = (int32_t)chars.size();
    first = range.begin_pos < sectionFirst ? 0 : range.begin_pos.char_index + 1;
    last = range.end_pos > sectionLast ? count - 1 : range.end_pos.char_index;
}

void VTQPDFEditTextSection::ClearChars(const VTQPDFEditCharRange& range)
{
    VTQPDFEditCharPlace sectionFirst = GetBeginCharPlace();
    VTQPDFEditCharPlace sectionLast = GetEndCharPlace();
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    // Erasing from the end down keeps the indices still to be erased valid.
    for (int32_t i = last; i >= first; --i)
        if (i >= 0 && i < (int32_t)chars.size())
            chars.erase(chars.begin() + i);
    int32_t lf = sectionFirst.line_index, ll = sectionLast.line_index;
    int32_t f = sectionFirst.char_index, l = sectionLast.char_index;
    if (lf < 0)
        return;
    for (size_t j = 0; j < lines.size(); ++j) {
        VTQPDFEditTextLine& line = lines[j];
        if ((int32_t)j > lf) {
            line.first_char = -1;
            line.last_char = -1;
        } else if ((int32_t)j == lf) {
            if (line.first_char == f + 1)
                line.first_char = -1;
            if (ll > lf)
                line.last_char = f;
            else if (ll == lf)
                line.last_char = line.last_char + f - l;
        }
    }
}

// Erases 0 to n inclusive, so n = 2 removes three characters. Neither this method nor the next two
// adjust the line ranges, which no longer match the array afterwards.
void VTQPDFEditTextSection::ClearLeftWords(int32_t n)
{
    for (int32_t i = std::min(n, (int32_t)chars.size() - 1); i >= 0; --i)
        chars.erase(chars.begin() + i);
}

// Keeps 0 to n; a negative n erases everything.
void VTQPDFEditTextSection::ClearRightWords(int32_t n)
{
    for (int32_t i = (int32_t)chars.size() - 1; i > n && i >= 0; --i)
        chars.erase(chars.begin() + i);
}

// a stays and b goes: a = 2 and b = 5 erase 3, 4 and 5.
void VTQPDFEditTextSection::ClearMidWords(int32_t a, int32_t b)
{
    for (int32_t i = std::min(b, (int32_t)chars.size() - 1); i > a && i >= 0; --i)
        chars.erase(chars.begin() + i);
}

// Returns a copy, so changing the result does not change the section.
VTQTextChar VTQPDFEditTextSection::GetTextChar(const VTQPDFEditCharPlace& p) const
{
    if (chars.empty()) {
        VTQTextChar empty;
        empty.style_index = first_style;
        return empty;
    }
    int32_t c = p.char_index;
    if (c < 0) {
        if (p.line_index > 0 && p.line_index < (int32_t)lines.size()) {
            int64_t s = 0;
            for (int32_t l = 0; l < p.line_index; ++l)
                s += (int64_t)lines[(size_t)l].last_char - lines[(size_t)l].first_char + 1;
            return s >= 0 && s < (int64_t)chars.size() ? chars[(size_t)s] : chars.back();
        }
        return chars.front();
    }
    if (c >= (int32_t)chars.size())
        return chars.back();
    if (p.line_index < 0 || p.line_index >= (int32_t)lines.size() ||
        p.run_index >= (int32_t)lines[(size_t)p.line_index].runs.size()) {
        VTQTextChar empty;
        // Style -1 marks a place whose line or run does not exist; GetTextStyle answers that index
        // with a default style.
        empty.style_index = -1;
        return empty;
    }
    VTQTextChar ch = chars[(size_t)c];
    // For rotated text the character's distance from the line's first one is laid off along x from
    // the line's origin, turned about that origin, then turned back about the frame corner. The
    // caller gets an unrotated origin, while the stored character keeps its own.
    if (rotation != 0) {
        const VTQPDFEditTextLine& line = lines[(size_t)p.line_index];
        // first_char can be -1 after an edit, hence the clamp before indexing.
        int32_t firstIndex = std::clamp(line.first_char, 0, (int32_t)chars.size() - 1);
        const _VTQ_POINT a = chars[(size_t)firstIndex].origin;
        float distance = std::hypot(ch.origin.x - a.x, ch.origin.y - a.y);
        _VTQ_POINT onLine{line.origin.x + distance, line.origin.y};
        _VTQ_POINT turned = direction.turn(onLine, line.origin);
        ch.origin = direction.turnBack(turned, pivot());
    }
    return ch;
}

void VTQPDFEditTextSection::GetTextArray(const VTQPDFEditCharRange& range, std::vector<VTQTextChar>& out) const
{
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    for (int32_t i = first; i <= last; ++i)
        if (i >= 0 && i < (int32_t)chars.size())
            out.push_back(chars[(size_t)i]);
}

std::u16string VTQPDFEditTextSection::GetTextByRange(const VTQPDFEditCharRange& range) const
{
    std::u16string text;
    int32_t first = 0, last = -1;
    CoveredChars(range, first, last);
    for (int32_t i = first; i <= last; ++i) {
        if (i < 0 || i >= (int32_t)chars.size())
            continue;
        const VTQTextChar& ch = chars[(size_t)i];
        // A zero code becomes a space here but is dropped by GetAllText. Characters with char_code
        // -1 or a negative advance, such as width 3 with word_space -5, are left out.
        if (ch.unicode == 0)
            text.push_back(u' ');
        else if (ch.char_code != -1 && ch.width + ch.word_space >= 0)
            text.push_back((char16_t)ch.unicode);
    }
    return text;
}

std::u16string VTQPDFEditTextSection::GetAllText() const
{
    std::u16string text;
    for (const VTQTextChar& ch : chars)
        if (ch.unicode != 0)
            text.push_back((char16_t)ch.unicode);
    return text;
}

// b is exclusive and may equal the character count. std::sort is not stable, so characters with
// the same x may change places.
void VTQPDFEditTextSection::SortChar(int32_t a, int32_t b)
{
    a = std::max(a, 0);
    b = std::min(b, (int32_t)chars.size());
    if (a >= b)
        return;
    std::sort(chars.begin() + a, chars.begin() + b, [](const VTQTextChar& x, const VTQTextChar& y) { return x.origin.x < y.origin.x; });
}

bool VTQPDFEditTextSection::SetIndentation(int32_t n)
{
    if (n < 0 || chars.empty())
        return false;
    // n counts advances of the first character, and the product is cut to a whole number: an
    // advance of 5.5 and n = 3 give 16.5, stored as 16.
    indentation = (float)(int32_t)((chars[0].width + chars[0].character_spacing) * (float)n);
    return true;
}

int32_t VTQPDFEditTextSection::GetIndentation() const
{
    if (chars.empty())
        return 0;
    float unit = chars[0].width + chars[0].character_spacing;
    // Written as a negation so that a NaN unit returns 0 too.
    if (!(unit > 0))
        return 0;
    // Counting in tenths makes up for the fraction SetIndentation cuts off: 16 / 5.5 gives 29
    // tenths, and the 9 lifts 2 to 3. Five tenths or fewer round down.
    int32_t a = (int32_t)(indentation / unit * 10);
    return a / 10 + (a % 10 >= 6 ? 1 : 0);
}

// Hit testing.

VTQPDFEditCharPlace VTQPDFEditTextSection::SearchCharPlace(_VTQ_POINT point) const
{
    int32_t lo = 0, hi = (int32_t)lines.size() - 1;
    bool below = false;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        const VTQPDFEditTextLine& line = lines[(size_t)mid];
        // The leading above a line counts as part of it, so a point there picks the line beneath
        // the gap.
        float top = line.origin.y + line.ascent + line_leading;
        float bottom = line.origin.y + line.descent;
        if (point.y > top + kHitTolerance) {
            hi = mid - 1;
            below = false;
        } else if (point.y < bottom - kHitTolerance) {
            lo = mid + 1;
            below = true;
        } else {
            // The search within a line without runs falls back to the section's begin place, so
            // the line index is then set to the line that was hit.
            VTQPDFEditCharPlace p = SearchCharPlace(point, mid);
            p.line_index = mid;
            return p;
        }
    }
    // The last comparison decides a miss: a point below the line tested last gets the section's
    // end, any other its beginning.
    return below ? GetEndCharPlace() : GetBeginCharPlace();
}

VTQPDFEditCharPlace VTQPDFEditTextSection::SearchCharPlace(_VTQ_POINT point, int32_t lineIndex) const
{
    if (lineIndex < 0 || lineIndex >= (int32_t)lines.size())
        return GetBeginCharPlace();
    const VTQPDFEditTextLine& line = lines[(size_t)lineIndex];
    // Turning the point and the run origins back about the frame corner lets rotated text be
    // searched by x alone.
    _VTQ_POINT pt = rotation ? direction.turnBack(point, pivot()) : point;
    auto runX = [&](const VTQPDFEditTextRun& run) { return rotation ? direction.turnBack(run.origin, pivot()).x : run.origin.x; };
    int32_t lo = 0, hi = (int32_t)line.runs.size() - 1;
    bool right = false, left = false;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        const VTQPDFEditTextRun& run = line.runs[(size_t)mid];
        float x0 = runX(run);
        // A run reaches to the start of the next, so a gap between them belongs to the run on its
        // left.
        float x1 = mid + 1 < (int32_t)line.runs.size() ? runX(line.runs[(size_t)mid + 1]) : x0 + run.width;
        if (pt.x < x0 - kHitTolerance) {
            hi = mid - 1;
            left = true;
            right = false;
        } else if (pt.x > x1 + kHitTolerance) {
            lo = mid + 1;
            right = true;
            left = false;
        } else {
            VTQPDFEditCharPlace p = SearchCharPlace(point, VTQPDFEditCharRange(run.GetBeginCharPlace(), run.GetEndCharPlace()));
            // The place found lies just before the character under the point; a point on that
            // character's right half belongs after it.
            int32_t under = p.char_index + 1;
            if (under >= std::max(line.first_char, 0) && under <= line.last_char && under < (int32_t)chars.size()) {
                const VTQTextChar& ch = chars[(size_t)under];
                float cx = rotation ? direction.turnBack(ch.origin, pivot()).x : ch.origin.x;
                // With an origin at 10 and a width of 6 the middle is 13: x = 12 stays before the
                // character, 13 goes after it.
                if (pt.x >= cx + ch.width / 2)
                    return GetNextCharPlace(p);
            }
            return p;
        }
    }
    if (right)
        return line.GetEndCharPlace();
    if (left)
        return line.GetBeginCharPlace();
    return GetBeginCharPlace();
}

VTQPDFEditCharPlace VTQPDFEditTextSection::SearchCharPlace(_VTQ_POINT point, const VTQPDFEditCharRange& range) const
{
    // begin is also the answer when the search hits no character.
    VTQPDFEditCharPlace begin = range.begin_pos;
    if (begin.run_index == 0 || begin.char_index == -1) {
        // The search starts after the run's first character.
        if (begin.line_index >= 0 && begin.line_index < (int32_t)lines.size())
            begin = lines[(size_t)begin.line_index].GetNextCharPlace(begin);
    }
    _VTQ_POINT pt = rotation ? direction.turnBack(point, pivot()) : point;
    auto xOf = [&](int32_t i) { return rotation ? direction.turnBack(chars[(size_t)i].origin, pivot()).x : chars[(size_t)i].origin.x; };
    int32_t count = (int32_t)chars.size();
    // A begin of 4 starts the search at 5, since the begin character is not in the range.
    int32_t lo = std::max(range.begin_pos.char_index + 1, 0), hi = std::min(range.end_pos.char_index, count - 1);
    // A line-start begin on a later line covers from that line's first character, not from
    // the section's.
    if (range.begin_pos.char_index < 0 && range.begin_pos.line_index >= 0 && range.begin_pos.line_index < (int32_t)lines.size())
        lo = std::max(lo, lines[(size_t)range.begin_pos.line_index].first_char);
    while (lo <= hi) {
        int32_t m = lo + (hi - lo) / 2;
        float x0 = xOf(m);
        float x1 = m + 1 < count ? xOf(m + 1) : x0 + chars[(size_t)m].width + chars[(size_t)m].char_space;
        if (pt.x < x0 - kHitTolerance)
            hi = m - 1;
        else if (pt.x > x1 + kHitTolerance)
            lo = m + 1;
        else {
            // The caret goes before the character hit: a hit on 5 gives 4, still with begin's line
            // and run.
            begin.char_index = m - 1;
            return begin;
        }
    }
    return begin;
}

VTQPDFEditCharPlace VTQPDFEditTextSection::SearchCharPlace(_VTQ_POINT point, const VTQPDFEditCharPlace& place) const
{
    if (place.line_index >= 0 && place.line_index < (int32_t)lines.size())
        return SearchCharPlace(point, place.line_index);
    return GetBeginCharPlace();
}

// Expects a place standing after its character and steps it back when the point is on that
// character's left half. Line starts and indices outside the array come back as given.
VTQPDFEditCharPlace VTQPDFEditTextSection::GetNearCharPlaceFromPoint(const VTQPDFEditCharPlace& place, _VTQ_POINT point) const
{
    if (place.char_index == -1 || place.char_index >= (int32_t)chars.size() || place.char_index < 0)
        return place;
    const VTQTextChar& ch = chars[(size_t)place.char_index];
    return point.x < ch.origin.x + ch.width / 2 ? GetPrevCharPlace(place) : place;
}

VTQPDFEditCharPlace VTQPDFEditTextSection::SelectLineAtPos(_VTQ_POINT point) const
{
    if (lines.empty())
        return {section_index, 0, 0, -1};
    int32_t best = -1;
    float bestDistance = 5000;
    for (size_t l = 0; l < lines.size(); ++l) {
        const VTQPDFEditTextLine& line = lines[l];
        _VTQ_RECT box = line.GetFrame();
        _VTQ_POINT pt = point;
        // The box is rebuilt upright from the turned-back origin and the point is turned the same
        // way, so that the two can be compared.
        if (rotation != 0) {
            _VTQ_POINT o = direction.turnBack(line.origin, pivot());
            float w = VTQEditRect::width(box), h = line.ascent - line.descent;
            box = {o.x, o.y + line.descent, o.x + w, o.y + line.descent + h};
            pt = direction.turnBack(point, pivot());
        }
        // The first line level with the point wins at once, however far off sideways the point is.
        if (pt.y >= box.bottom && pt.y <= box.top) {
            best = (int32_t)l;
            break;
        }
        float dy = std::min(std::fabs(pt.y - box.top), std::fabs(pt.y - box.bottom));
        float dx = std::min(std::fabs(pt.x - box.left), std::fabs(pt.x - box.right));
        float distance;
        // Within the box's width only the vertical gap counts. Beyond a side it is the distance to
        // the nearest corner: 3 across and 4 down make 5.
        if (pt.x > box.left && pt.x < box.right)
            distance = dy;
        else
            distance = std::sqrt(dx * dx + dy * dy);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = (int32_t)l;
        }
    }
    // Every line 5000 or more away: the nearest is still the best answer the caller can use.
    if (best < 0)
        best = 0;
    VTQPDFEditCharPlace p = SearchCharPlace(point, best);
    p.line_index = best;
    return p;
}
