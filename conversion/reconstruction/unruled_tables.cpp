#include "conversion/reconstruction/unruled_tables.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace nimbra::reconstruction {

using base::Rect;
using base::TextSpan;

namespace {

// A piece of a line between gaps wider than a word space: a cell candidate.
struct Segment {
    Rect rect;
    int words = 0;
};

struct Line {
    Rect rect;
    std::vector<Segment> segments;  // left to right
    bool fixed_pitch = false;       // set in a typewriter face, as code is
    bool leader = false;            // dots lead along it, as from a contents entry to its page
};

// Whether a line is set in a typewriter face: eight or more characters, one of them a letter,
// each drawn a whole number of one advance from the one before in its segment. A line of a
// proportional face fails on its letters' advances. The gaps between segments are left out, as a
// listing placed a piece at a time puts its later pieces anywhere; a row only of digits (of one
// width in most faces) tells nothing.
bool is_fixed_pitch(const std::vector<std::vector<float>>& segment_starts, bool has_letter)
{
    constexpr size_t kFewest = 8;
    size_t count = 0;
    float pitch = 0;
    for (const std::vector<float>& starts : segment_starts) {
        count += starts.size();
        for (size_t k = 1; k < starts.size(); ++k) {
            const float step = starts[k] - starts[k - 1];
            if (step > 0.5f && (pitch == 0 || step < pitch))
                pitch = step;
        }
    }
    if (!has_letter || count < kFewest || pitch == 0)
        return false;
    for (const std::vector<float>& starts : segment_starts)
        for (size_t k = 1; k < starts.size(); ++k) {
            const float steps = (starts[k] - starts[k - 1]) / pitch;
            if (steps < 0.5f || std::fabs(steps - std::round(steps)) > 0.05f)
                return false;
        }
    return true;
}

// Dots in a row that make a leader, not an ellipsis.
constexpr size_t kLeaderDots = 5;

bool overlaps(const Rect& a, const Rect& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The page's horizontal text as lines (top to bottom) of segments. Characters, not spans, are
// cut at the gaps: a span may hold a whole row of a table with its column gaps.
std::vector<Line> lines_of(const std::vector<TextSpan>& spans, const std::vector<Rect>& taken)
{
    struct Piece {
        Rect rect;
        bool space;
        float origin;  // where the character's advance starts
        bool letter;
        bool dot;
    };
    std::vector<Piece> pieces;
    for (const TextSpan& span : spans) {
        if (span.orientation != base::kHorizontal || span.chars.empty())
            continue;
        const float cx = (span.rect.x0 + span.rect.x1) / 2, cy = (span.rect.y0 + span.rect.y1) / 2;
        if (std::any_of(taken.begin(), taken.end(), [&](const Rect& t) {
                return cx >= t.x0 && cx <= t.x1 && cy >= t.y0 && cy <= t.y1;
            }))
            continue;
        for (const base::Char& c : span.chars)
            if (c.box.x1 > c.box.x0 && c.box.y1 > c.box.y0)
                pieces.push_back({c.box, c.unicode == ' ' || c.unicode == 0xA0, c.origin.x,
                                  c.unicode > 0x7F || ((c.unicode | 0x20) >= 'a' && (c.unicode | 0x20) <= 'z'),
                                  c.unicode == '.'});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.rect.y0 < b.rect.y0; });

    // Characters whose middles fall inside a line's height belong to it.
    std::vector<std::vector<Piece>> rows;
    std::vector<Rect> row_boxes;
    for (const Piece& p : pieces) {
        const float middle = (p.rect.y0 + p.rect.y1) / 2;
        size_t k = rows.size();
        for (size_t r = rows.size(); r-- > 0 && row_boxes[r].y1 > p.rect.y0 - 50;)
            if (middle > row_boxes[r].y0 && middle < row_boxes[r].y1) {
                k = r;
                break;
            }
        // A mark lower than the letters (a comma, whose box hangs under the baseline) starts
        // inside its line's height.
        for (size_t r = rows.size(); k == rows.size() && r-- > 0 && row_boxes[r].y1 > p.rect.y0 - 50;)
            if (2 * (p.rect.y1 - p.rect.y0) < row_boxes[r].y1 - row_boxes[r].y0 && p.rect.y0 > row_boxes[r].y0 &&
                p.rect.y0 < row_boxes[r].y1)
                k = r;
        if (k == rows.size()) {
            rows.emplace_back();
            row_boxes.push_back(p.rect);
        } else {
            row_boxes[k].union_rect(p.rect, false);
        }
        rows[k].push_back(p);
    }

    std::vector<Line> lines;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<Piece>& row = rows[r];
        std::sort(row.begin(), row.end(), [](const Piece& a, const Piece& b) { return a.rect.x0 < b.rect.x0; });
        const float height = row_boxes[r].y1 - row_boxes[r].y0;
        // Wider than any word space of set text, narrower than the gap between two columns.
        const float column_gap = std::max(4.0f, 0.75f * height);
        Line line{row_boxes[r], {}, false};
        std::vector<std::vector<float>> segment_starts;
        bool has_letter = false;
        Segment current;
        bool open = false, after_space = false;
        float right = 0;
        size_t dots = 0;  // in a row, spaces aside
        for (const Piece& p : row) {
            if (p.space) {
                after_space = open;
                continue;
            }
            dots = p.dot ? dots + 1 : 0;
            line.leader = line.leader || dots >= kLeaderDots;
            has_letter = has_letter || p.letter;
            if (open && p.rect.x0 - right > column_gap) {
                line.segments.push_back(current);
                open = false;
            }
            if (!open) {
                current = Segment{p.rect, 1};
                segment_starts.emplace_back();
                open = true;
            } else {
                if (after_space || p.rect.x0 - right > 0.2f * height)
                    ++current.words;
                current.rect.union_rect(p.rect, false);
            }
            segment_starts.back().push_back(p.origin);
            after_space = false;
            right = std::max(right, p.rect.x1);
        }
        if (open)
            line.segments.push_back(current);
        line.fixed_pitch = is_fixed_pitch(segment_starts, has_letter);
        if (!line.segments.empty())
            lines.push_back(std::move(line));
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.rect.y0 < b.rect.y0; });
    return lines;
}

// The column bands of `rows`: the x extents of their segments merged where they overlap.
std::vector<std::pair<float, float>> bands_of(const std::vector<const Line*>& rows)
{
    std::vector<std::pair<float, float>> extents;
    for (const Line* line : rows)
        for (const Segment& s : line->segments)
            extents.emplace_back(s.rect.x0, s.rect.x1);
    std::sort(extents.begin(), extents.end());
    std::vector<std::pair<float, float>> bands;
    for (const auto& e : extents) {
        if (!bands.empty() && e.first < bands.back().second)
            bands.back().second = std::max(bands.back().second, e.second);
        else
            bands.push_back(e);
    }
    return bands;
}

// A justified line torn at its stretched word spaces: three gaps in a row of one width (set text
// spreads a line's glue evenly) between words of different widths. A table's gaps follow its
// columns' widths, and cells of one width with even gaps are numbers, not words.
bool is_set_text(const Line& line)
{
    const std::vector<Segment>& s = line.segments;
    const auto width = [](const Segment& g) { return g.rect.x1 - g.rect.x0; };
    for (size_t k = 0; k + 3 < s.size(); ++k) {
        const float g0 = s[k + 1].rect.x0 - s[k].rect.x1, g1 = s[k + 2].rect.x0 - s[k + 1].rect.x1,
                    g2 = s[k + 3].rect.x0 - s[k + 2].rect.x1;
        const float widest = std::max({width(s[k]), width(s[k + 1]), width(s[k + 2]), width(s[k + 3])});
        const float narrowest = std::min({width(s[k]), width(s[k + 1]), width(s[k + 2]), width(s[k + 3])});
        if (std::fabs(g0 - g1) <= 0.5f && std::fabs(g1 - g2) <= 0.5f && widest - narrowest > 2.0f)
            return true;
    }
    return false;
}

// Whether the cells' starts step in and out by one indent, as the names of a tree of folders do
// by their depth: three or more levels, evenly apart. A column set flush left starts at one place
// (its heading perhaps at another); its levels are the page's indents, not cells.
bool is_staircase(const std::vector<Rect>& column, float aligned)
{
    std::vector<float> starts;
    for (const Rect& r : column)
        starts.push_back(r.x0);
    std::sort(starts.begin(), starts.end());
    std::vector<float> levels;
    for (const float x : starts)
        if (levels.empty() || x - levels.back() > aligned)
            levels.push_back(x);
    for (size_t k = 0; k + 2 < levels.size(); ++k)
        if (std::fabs((levels[k + 1] - levels[k]) - (levels[k + 2] - levels[k + 1])) <= aligned)
            return true;
    return false;
}

// Whether more of `rows` have a segment over the whole gap from `left` to `right` than have
// none in it.
bool gap_is_crossed(const std::vector<const Line*>& rows, float left, float right)
{
    int crossed = 0, open = 0;
    for (const Line* line : rows) {
        const auto& s = line->segments;
        crossed += std::any_of(s.begin(), s.end(), [&](const Segment& g) { return g.rect.x0 < left && g.rect.x1 > right; });
        open += std::none_of(s.begin(), s.end(), [&](const Segment& g) { return g.rect.x0 < right && g.rect.x1 > left; });
    }
    return crossed > open;
}

// Whether `rows` form a grid: two or more bands, every band's cells lined up on their starts,
// ends or middles, and cells short, as a table's are and a column of flowing text's lines are
// not.
bool is_grid(const std::vector<const Line*>& rows)
{
    constexpr size_t kRows = 3;
    constexpr float kAligned = 2.5f;
    constexpr double kMostWords = 4;
    if (rows.size() < kRows)
        return false;
    if (2 * size_t(std::count_if(rows.begin(), rows.end(), [](const Line* l) { return is_set_text(*l); })) >=
        rows.size())
        return false;
    // Code lined up in columns (declarations, values, comments) is a listing, not a table.
    if (2 * size_t(std::count_if(rows.begin(), rows.end(), [](const Line* l) { return l->fixed_pitch; })) >=
        rows.size())
        return false;
    // Contents lines are entries, each led by dots to its page: no cells.
    if (2 * size_t(std::count_if(rows.begin(), rows.end(), [](const Line* l) { return l->leader; })) >= rows.size())
        return false;
    const auto bands = bands_of(rows);
    if (bands.size() < 2)
        return false;
    std::vector<std::vector<Rect>> cells(bands.size());
    std::vector<std::vector<int>> cell_words(bands.size());
    std::vector<std::vector<size_t>> cell_rows(bands.size());  // the rows each band has a cell in
    std::vector<int> words;
    for (size_t r = 0; r < rows.size(); ++r) {
        const Line* line = rows[r];
        // Two segments of a row in one band are one cell whose words stand wide apart when more
        // of the other rows run a cell over the gap between them than leave it open; else (a
        // heading over two columns) the rows are no grid.
        std::vector<Segment> in_band(bands.size());
        for (const Segment& s : line->segments) {
            size_t b = 0;
            while (b + 1 < bands.size() && s.rect.x0 >= bands[b].second)
                ++b;
            if (in_band[b].words > 0 && !gap_is_crossed(rows, in_band[b].rect.x1, s.rect.x0))
                return false;
            in_band[b].rect.union_rect(s.rect, false);
            in_band[b].words += s.words;
        }
        for (size_t b = 0; b < bands.size(); ++b)
            if (in_band[b].words > 0) {
                cells[b].push_back(in_band[b].rect);
                cell_words[b].push_back(in_band[b].words);
                cell_rows[b].push_back(r);
                words.push_back(in_band[b].words);
            }
    }
    // Two bands side by side that never share a row are one column of a list whose lines stand
    // at two indents: its labels, each on a line of its own, and the entries under each (a list
    // of names set in columns, an icon before each entry), not two columns of a table. Their
    // rows interleave with those of the list's other columns, which stand a little higher or
    // lower, and the rows took in the columns' lines one by one.
    for (size_t b = 0; b + 1 < bands.size(); ++b) {
        const std::vector<size_t>& a = cell_rows[b];
        const std::vector<size_t>& c = cell_rows[b + 1];
        std::vector<size_t> shared;
        std::set_intersection(a.begin(), a.end(), c.begin(), c.end(), std::back_inserter(shared));
        if (a.size() >= 2 && c.size() >= 2 && shared.empty())
            return false;
    }
    std::sort(words.begin(), words.end());
    if (words[words.size() / 2] > kMostWords)
        return false;
    size_t lined_up = 0;  // the bands of kRows cells or more
    for (size_t b = 0; b < bands.size(); ++b) {
        const std::vector<Rect>& column = cells[b];
        // A column of set text: most of its lines of several words fill it from edge to edge.
        // Cells of two words at most (a person's name) fill a column of names as well.
        const float width = bands[b].second - bands[b].first;
        std::vector<int> column_words = cell_words[b];
        std::nth_element(column_words.begin(), column_words.begin() + long(column_words.size() / 2), column_words.end());
        size_t full = 0;
        for (size_t c = 0; c < column.size(); ++c)
            full += cell_words[b][c] >= 2 && column[c].x1 - column[c].x0 >= 0.9f * width;
        if (column_words[column_words.size() / 2] > 2 && 2 * full >= column.size())
            return false;
        // The most cells of the column that share a start, an end or a middle: more than half of
        // them.
        using Edge = float (*)(const Rect&);
        const Edge edges[] = {+[](const Rect& r) { return r.x0; }, +[](const Rect& r) { return r.x1; },
                              +[](const Rect& r) { return (r.x0 + r.x1) / 2; }};
        size_t best = 0, best_not_left = 0;  // the latter of the ends and middles
        for (size_t e = 0; e < std::size(edges); ++e) {
            size_t most = 0;
            for (const Rect& a : column) {
                const size_t n = size_t(std::count_if(column.begin(), column.end(), [&](const Rect& b) {
                    return std::fabs(edges[e](a) - edges[e](b)) <= kAligned;
                }));
                most = std::max(most, n);
            }
            best = std::max(best, most);
            if (e > 0)
                best_not_left = std::max(best_not_left, most);
        }
        // The first column may be labels, each standing over a group of two or more of the rows
        // beside it (a system over the versions it comes in): two cells, lined up.
        if (b == 0 && column.size() == 2 && best == 2 && rows.size() >= 4)
            continue;
        if (best < kRows || 2 * best <= column.size())
            return false;
        if (2 * best_not_left <= column.size() && is_staircase(column, kAligned))
            return false;
        ++lined_up;
    }
    return lined_up >= 2;
}

}  // namespace

std::vector<Rect> find_unruled_tables(const std::vector<TextSpan>& spans, const std::vector<Rect>& taken)
{
    const std::vector<Line> lines = lines_of(spans, taken);
    std::vector<Rect> tables;
    size_t k = 0;
    while (k < lines.size()) {
        if (lines[k].segments.size() < 2) {
            ++k;
            continue;
        }
        // A run of lines of two or more segments, one close under the other (a page's worth at
        // most: the grids are searched from each of its lines). Rows set further apart than
        // lines of text make a run of their own while each keeps the first one's step from top
        // to top, as the rows of a spaced table do.
        constexpr size_t kLongestRun = 80;
        std::vector<const Line*> run{&lines[k]};
        size_t next = k + 1;
        float pitch = 0;
        bool spaced = false;
        // A line of one piece right of the first column that starts where the last cell of the
        // line above starts carries that cell on (a key/value list whose values wrap): it stays
        // in the run.
        const auto carries_on = [&run](const Line& line) {
            const Rect& piece = line.segments[0].rect;
            return line.segments.size() == 1 && piece.x0 > run.front()->segments[0].rect.x1 &&
                   std::fabs(piece.x0 - run.back()->segments.back().rect.x0) <= 2.5f;
        };
        // A key without a value (one piece where the first column starts, ending short of the
        // second) stays in the run when the line below it goes on with the table. It follows two
        // rows at least and is as tall as a row's text: a mark standing above its row's other
        // glyphs (a quote in a column of glyphs) is a line of its own too.
        const auto key_alone = [&run, &lines](size_t at) {
            const std::vector<Segment>& head = run.front()->segments;
            const Rect& piece = lines[at].segments[0].rect;
            const Rect& row = run.back()->rect;
            return lines[at].segments.size() == 1 && run.size() >= 2 && at + 1 < lines.size() &&
                   lines[at + 1].segments.size() >= 2 && std::fabs(piece.x0 - head[0].rect.x0) <= 2.5f &&
                   piece.x1 < head[1].rect.x0 && 2 * (piece.y1 - piece.y0) >= row.y1 - row.y0;
        };
        while (next < lines.size() && run.size() < kLongestRun &&
               (lines[next].segments.size() >= 2 || carries_on(lines[next]) || key_alone(next))) {
            const Line& above = *run.back();
            const float height = std::max(above.rect.y1 - above.rect.y0, 1.0f);
            const float step = lines[next].rect.y0 - above.rect.y0;
            const bool wide = lines[next].rect.y0 - above.rect.y1 > 1.5f * height;
            if (run.size() == 1) {
                // Lines of digits or of short letters are lower than a row's text: the step is
                // measured against the taller of the two.
                const float tallest = std::max(height, lines[next].rect.y1 - lines[next].rect.y0);
                if (wide && step > 5 * tallest)
                    break;
                pitch = step;
                spaced = wide;
            } else if (spaced ? std::fabs(step - pitch) > std::max(2.0f, 0.15f * pitch) : wide) {
                break;
            } else if (run.size() == 2 && !spaced && pitch > 1.5f * step) {
                // The first line stands apart over lines set closer: a heading over its table.
                run.resize(1);
                break;
            }
            run.push_back(&lines[next]);
            ++next;
        }
        // The longest grid from the run's top; the rest is tried again.
        size_t end = run.size();
        while (end >= 3 && !is_grid(std::vector<const Line*>(run.begin(), run.begin() + long(end))))
            --end;
        if (end >= 3) {
            Rect box;
            for (size_t r = 0; r < end; ++r)
                box.union_rect(run[r]->rect, false);
            const bool clashes = std::any_of(taken.begin(), taken.end(), [&](const Rect& t) { return overlaps(t, box); });
            if (!clashes) {
                // A little margin: the cells' words sit wholly inside the box.
                tables.push_back(Rect{box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1});
            }
            k += end;
        } else {
            ++k;
        }
    }
    return tables;
}

}  // namespace nimbra::reconstruction
