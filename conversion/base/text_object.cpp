// Operations on spans, lines and paragraphs: tidying, cutting, joining and reading text out.

#include <algorithm>
#include <cmath>

#include "conversion/base/result_type.h"
#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/string_utils.h"

namespace nimbra::base {

namespace {

float center_x(const Rect& r)
{
    return (r.x0 + r.x1) * 0.5f;
}

float center_y(const Rect& r)
{
    return (r.y0 + r.y1) * 0.5f;
}

// Boxes that only touch count as overlapping, because both tests are strict: x 10 to 20 and x 20
// to 30 overlap.
bool overlaps_horizontally(const Char& a, const Char& b)
{
    return !(a.box.x0 > b.box.x1) && !(b.box.x0 > a.box.x1);
}

bool is_kept_blank(uint32_t unicode)
{
    return unicode == 9 || unicode == 10 || unicode == 13 || unicode == 32;
}

}  // namespace

// TextSpan

namespace {

// All four conditions must hold, so a blank, an assigned character or one at least 0.1 wide stays
// even when its box is invalid.
bool dropped_by_cleanup(const Char& c)
{
    return !is_valid_rect(c.box) && !is_kept_blank(c.unicode) && c.box.x1 - c.box.x0 < 0.1f && !c.is_assigned;
}

bool left_of(const Char& a, const Char& b)
{
    return a.origin.x < b.origin.x;
}

}  // namespace

// The short path needs a span that is already cleaned. An underscore, new or already there, may
// cost a neighbour its place, and a NaN origin breaks the order upper_bound relies on, so either
// one sends the work through the full cleanup().
void TextSpan::add_cleaned(const Char& c)
{
    const auto unplain = [](const Char& k) { return k.unicode == 0x5F || std::isnan(k.origin.x); };
    if (unplain(c) || std::any_of(chars.begin(), chars.end(), unplain)) {
        chars.push_back(c);
        cleanup();
        return;
    }
    // The others are in order and stay as they are; the new one goes after those not right of
    // it, as cleanup()'s stable sort would put it.
    if (!dropped_by_cleanup(c))
        chars.insert(std::upper_bound(chars.begin(), chars.end(), c, left_of), c);
    char_count = int32_t(chars.size());
    rect = box_union(chars, [](const Char& k) -> const Rect& { return k.box; });
}

// Filters, orders by origin, removes rules, then recomputes char_count and rect from what is left.
// The span's text string is not touched.
void TextSpan::cleanup()
{
    std::erase_if(chars, dropped_by_cleanup);
    // A span is cleaned again after each character added to it: the ones before are in order
    // then, and the new one moves in after those not right of it, as a stable sort would put it.
    const bool ordered = std::none_of(chars.begin(), chars.end(), [](const Char& c) { return std::isnan(c.origin.x); });
    // Only the last character may be out of place here: with origins 10, 30, 50, 20 the search
    // stops at 30 and the rotation gives 10, 20, 30, 50. Anything less ordered, or a NaN origin,
    // takes the full sort.
    if (ordered && chars.size() > 1 && std::is_sorted(chars.begin(), chars.end() - 1, left_of)) {
        const auto at = std::upper_bound(chars.begin(), chars.end() - 1, chars.back(), left_of);
        std::rotate(at, chars.end() - 1, chars.end());
    } else {
        std::stable_sort(chars.begin(), chars.end(), left_of);
    }

    // Underscores drawn under or over other text are rules, not characters.
    std::vector<Char> kept;
    kept.reserve(chars.size());
    // Each character is compared only with the last one kept. Of an overlapping pair the
    // underscore goes, whichever came first; two underscores never remove each other, so a blank
    // drawn with them survives.
    for (auto& c : chars) {
        if (!kept.empty()) {
            const Char& previous = kept.back();
            const bool current_rule = c.unicode == 0x5F;
            const bool previous_rule = previous.unicode == 0x5F;
            if (current_rule && !previous_rule && overlaps_horizontally(c, previous))
                continue;
            // The reference `previous` is dead after pop_back and must not be read below.
            if (!current_rule && previous_rule && overlaps_horizontally(c, previous))
                kept.pop_back();
        }
        kept.push_back(std::move(c));
    }
    chars = std::move(kept);

    char_count = int32_t(chars.size());
    rect = box_union(chars, [](const Char& c) -> const Rect& { return c.box; });
}

// Cuts the span at the left and right sides of r and returns copies; this span stays as it is. The
// result is empty when r covers less than half the span's height: for a span from y 100 to 110, an
// overlapping r from 104 to 120 covers 6 and passes, one from 106 covers 4 and does not.
std::vector<TextSpan> TextSpan::split(const Rect& r) const
{
    std::vector<TextSpan> result;
    const bool intersects = !(rect.x1 <= r.x0 || rect.y1 <= r.y0 || r.x1 <= rect.x0 || r.y1 <= rect.y0);
    // Without an intersection the zeros give an overlap of zero or less for an r on the page, so
    // the height test turns it away.
    const float y_lo = intersects ? rect.y0 : 0;
    const float y_hi = intersects ? rect.y1 : 0;
    const float overlap = std::min(r.y1, y_hi) - std::max(r.y0, y_lo);
    if ((rect.y1 - rect.y0) * 0.5f > overlap)
        return result;

    // A span wholly between r's sides comes back whole, with every field. The pieces made below
    // take over only the style and their characters, and get a new box.
    if (rect.x0 >= r.x0 && r.x1 >= rect.x1) {
        result.push_back(*this);
        return result;
    }

    TextSpan pieces[3];
    for (auto& piece : pieces)
        piece.style = style;
    for (const auto& c : chars) {
        const float cx = center_x(c.box);
        // A centre on either side of r belongs to the middle: for r from x 50 to 80, centres 50
        // and 80 go to piece 1, 49.9 to piece 0 and 80.1 to piece 2.
        const int which = r.x0 > cx ? 0 : (cx <= r.x1 ? 1 : 2);
        pieces[which].chars.push_back(c);
    }
    // Empty pieces are skipped, so an index in the result does not tell which side of r a piece
    // came from.
    for (auto& piece : pieces) {
        if (piece.chars.empty())
            continue;
        piece.rect = box_union(piece.chars, [](const Char& c) -> const Rect& { return c.box; });
        result.push_back(std::move(piece));
    }
    return result;
}

// cleanup() sorts the joined characters by origin, and this span's style then covers them all. The
// other span ends without characters, so the next TextLine::cleanup() on its line drops it.
void TextSpan::merge(TextSpan& other)
{
    if (other.chars.empty())
        return;
    chars.insert(chars.end(), std::make_move_iterator(other.chars.begin()), std::make_move_iterator(other.chars.end()));
    cleanup();
    other.chars.clear();
    other.rect = Rect{};
}

bool TextSpan::is_all_for_char(uint32_t unicode) const
{
    // all_of is true for no elements, so an empty span needs its own answer.
    if (chars.empty())
        return false;
    return std::all_of(chars.begin(), chars.end(), [unicode](const Char& c) { return c.unicode == unicode; });
}

// TextLine

std::string TextLine::get_text() const
{
    // Reads the stored text of the spans, which TextSpan's cleanup() and merge() do not rebuild
    // from the characters.
    std::string result;
    for (const auto& span : spans)
        result += span.text;
    return result;
}

std::wstring TextLine::get_wtext() const
{
    std::wstring result;
    for (const auto& span : spans)
        result += nimbra::utils::StringUtils::get_span_wstring(span);
    return result;
}

// Takes the span rectangles as they stand, so a span whose characters changed needs its own
// cleanup() first. A line left without spans gets the all-zero rectangle.
void TextLine::cleanup()
{
    std::erase_if(spans, [](const TextSpan& s) { return !is_valid_rect(s.rect) || s.chars.empty(); });
    nimbra::utils::merge_sort(spans, [](const TextSpan& a, const TextSpan& b) { return a.rect.x0 < b.rect.x0; });
    rect = box_union(spans, [](const TextSpan& s) -> const Rect& { return s.rect; });
}

// Moves whole spans, chosen by their centres, into new lines appended to `out`; this line keeps
// the rest. It returns false and changes nothing when no span moves. After true this line may have
// no spans left, so check it before use.
bool TextLine::split_x(float left, float right, std::vector<TextLine>& out)
{
    if (!is_valid_rect(rect) || spans.size() < 2)
        return false;
    const float lo = std::max(left, rect.x0);
    const float hi = std::min(right, rect.x1);
    if (lo >= hi)
        return false;
    if (lo == rect.x0 && hi == rect.x1)
        return false;

    // How many spans from `from` on have their centre left of x.
    const auto leading = [this](size_t from, float x) {
        // Counting stops at the first span whose centre is not left of x, so the spans must stand
        // left to right, as cleanup() leaves them.
        size_t count = 0;
        while (from + count < spans.size() && center_x(spans[from + count].rect) < x)
            ++count;
        return count;
    };
    size_t first = 0, second = 0;
    // For a line from x 0 to 100: the range -5 to 60 moves out what lies left of 60; 30 to 120
    // moves out what lies left of 30; 30 to 60 moves out both the part before 30 and the part from
    // 30 to 60, as two lines.
    if (left <= rect.x0) {
        second = leading(0, hi);
    } else if (hi == rect.x1) {
        first = leading(0, left);
    } else {
        first = leading(0, lo);
        second = leading(first, hi);
    }

    bool appended = false;
    size_t start = 0;
    for (size_t count : {first, second}) {
        if (count > 0) {
            TextLine piece;
            for (size_t k = start; k < start + count; ++k) {
                piece.spans.push_back(std::move(spans[k]));
                // The moved-from span is emptied explicitly so that the cleanup() at the end
                // removes it; erasing it here would shift the indexes still to come.
                spans[k].chars.clear();
                spans[k].rect = Rect{};
            }
            piece.cleanup();
            out.push_back(std::move(piece));
            appended = true;
        }
        start += count;
    }
    if (appended)
        cleanup();
    return appended;
}

bool runs_over_other_line(const TextSpan& span, const std::vector<TextSpan>& spans)
{
    const auto width = [](const Rect& r) { return r.x1 - r.x0; };
    return span.chars.size() >= 3 && std::any_of(spans.begin(), spans.end(), [&](const TextSpan& other) {
        // Spans at x 100 to 200 and 150 to 210 share 50, more than half of the narrower width 60,
        // so they count unless they are on the same line.
        const float overlap = std::min(span.rect.x1, other.rect.x1) - std::max(span.rect.x0, other.rect.x0);
        return other.chars.size() >= 3 && overlap > 0.5f * std::min(width(span.rect), width(other.rect))
            && !nimbra::utils::NIMAlgorithm::is_same_line(span.rect, other.rect, true);
    });
}

bool TextLine::empty() const
{
    // Looking at the first span is enough for a cleaned line, since cleanup() removes spans
    // without characters.
    return spans.empty() || spans.front().chars.empty();
}

// TextObject

namespace {

bool lines_interleave(const TextLine& a, const TextLine& b)
{
    return a.horizontal && b.horizontal
        && std::any_of(a.spans.begin(), a.spans.end(), [&b](const TextSpan& s) { return runs_over_other_line(s, b.spans); });
}

}  // namespace

// A character goes when its centre lies in r, edges included. The rectangles of the line and the
// paragraph are not recomputed, and a line may be left without spans; cleanup() drops such a line
// later.
void TextObject::remove_chars_in_rect(const Rect& r)
{
    if (!is_valid_rect(r))
        return;
    for (auto& line : lines) {
        for (size_t i = 0; i < line.spans.size();) {
            TextSpan& span = line.spans[i];
            if (r.x0 >= span.rect.x1 || span.rect.x0 >= r.x1 || r.y0 >= span.rect.y1 || span.rect.y0 >= r.y1) {
                ++i;
                continue;
            }
            std::erase_if(span.chars, [&r](const Char& c) {
                const float cx = center_x(c.box), cy = center_y(c.box);
                return r.x0 <= cx && cx <= r.x1 && r.y0 <= cy && cy <= r.y1;
            });
            span.cleanup();
            if (span.chars.empty())
                line.spans.erase(line.spans.begin() + i);
            else
                ++i;
        }
    }
}

bool TextObject::is_no_chars() const
{
    for (const auto& line : lines)
        for (const auto& span : line.spans)
            if (!span.chars.empty())
                return false;
    return true;
}

std::string TextObject::get_text(bool line_breaks) const
{
    std::string result;
    for (const auto& line : lines) {
        result += line.get_text();
        if (line_breaks)
            result += '\n';
    }
    return result;
}

std::wstring TextObject::get_wtext(bool line_breaks) const
{
    std::wstring result;
    for (const auto& line : lines) {
        result += line.get_wtext();
        if (line_breaks)
            result += wchar_t(10);
    }
    return result;
}

// Takes the other paragraph's lines and leaves it with none; its images stay where they are. With
// by_line, each incoming line joins the first line it matches, otherwise it is appended. The
// result is not sorted; cleanup() does that.
void TextObject::merge(TextObject& other, bool by_line)
{
    if (!is_valid_rect(position) || lines.empty()) {
        lines.swap(other.lines);
    } else if (!by_line) {
        lines.insert(lines.end(), std::make_move_iterator(other.lines.begin()), std::make_move_iterator(other.lines.end()));
    } else {
        for (auto& incoming : other.lines) {
            auto match = std::find_if(lines.begin(), lines.end(), [&incoming](const TextLine& q) {
                return nimbra::utils::NIMAlgorithm::is_same_line(incoming.rect, q.rect, incoming.horizontal)
                    && std::fabs(q.angle - incoming.angle) <= 0.001f && !lines_interleave(incoming, q);
            });
            if (match == lines.end()) {
                lines.push_back(std::move(incoming));
                continue;
            }
            match->spans.insert(match->spans.end(), std::make_move_iterator(incoming.spans.begin()),
                                std::make_move_iterator(incoming.spans.end()));
            // This also grows the line's rectangle, so the next incoming line is tested against
            // the joined one.
            match->cleanup();
        }
    }
    position = box_union(lines, [](const TextLine& l) -> const Rect& { return l.rect; });
    other.position = Rect{};
    other.lines.clear();
}

// Sorts the lines into reading order, joins neighbours that share a line, then refreshes
// line_spacing and position.
void TextObject::cleanup(bool limit_gap)
{
    using nimbra::utils::NIMAlgorithm;
    const auto drop_empty = [this] {
        std::erase_if(lines, [](const TextLine& l) { return !is_valid_rect(l.rect) || l.spans.empty(); });
    };
    drop_empty();
    nimbra::utils::merge_sort(lines, [](const TextLine& a, const TextLine& b) {
        if (NIMAlgorithm::is_same_line(a.rect, b.rect, true))
            return a.rect.x0 < b.rect.x0;
        return a.rect.y0 < b.rect.y0;
    });

    for (size_t i = 1; i < lines.size(); ++i) {
        TextLine& previous = lines[i - 1];
        TextLine& current = lines[i];
        // A previous line ending at x 200 and a current one starting at 301 stay apart under
        // limit_gap; a start at 300 still joins.
        if (limit_gap && current.rect.x0 - previous.rect.x1 > 100)
            continue;
        if (!NIMAlgorithm::is_same_line(current.rect, previous.rect, true) || lines_interleave(current, previous))
            continue;
        if (!previous.spans.empty() && previous.spans.front().style.no_merge)
            continue;
        // Joining runs forward into the current line, so three parts A, B, C of one line become AB
        // and then ABC. The emptied lines stay in place until drop_empty, which keeps the indexes
        // valid.
        current.spans.insert(current.spans.begin(), std::make_move_iterator(previous.spans.begin()),
                             std::make_move_iterator(previous.spans.end()));
        current.cleanup();
        previous.rect = Rect{};
        previous.spans.clear();
    }
    drop_empty();
    if (lines.empty()) {
        position = Rect{};
        return;
    }

    float widest = 0;
    for (const auto& line : lines)
        for (const auto& span : line.spans)
            widest = std::max(widest, span.style.line_spacing);
    if (widest > 0)
        line_spacing = widest;
    position = box_union(lines, [](const TextLine& l) -> const Rect& { return l.rect; });
}

}  // namespace nimbra::base
