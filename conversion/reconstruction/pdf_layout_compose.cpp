// Layout objects for a page the page analysis gave none for: ruled tables from its vector paths
// (tables ruled only across tried on their words, framed listings apart) and paragraphs from the
// white space between its text lines (listings where line numbers start the rows).

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "conversion/input/pdf_manager.h"
#include "conversion/paths/pdf_path.h"
#include "conversion/paths/pdf_path_algorithm.h"
#include "conversion/reconstruction/layout_sorter.h"
#include "conversion/reconstruction/pdf_layout.h"

namespace nimbra::reconstruction {

using namespace nimbra::base;

namespace {

// One cut of `lines` at the gaps of at least `min_gap` points across the axis, pieces in order.
std::vector<std::vector<Object>> cut(const std::vector<Object>& lines, bool along_y, float min_gap)
{
    std::vector<Span> extents;
    extents.reserve(lines.size());
    for (const Object& o : lines)
        extents.push_back(along_y ? Span{o.position.y0, o.position.y1} : Span{o.position.x0, o.position.x1});
    const std::vector<Span> bands = FindGap(extents, int(min_gap));
    std::vector<std::vector<Object>> pieces(bands.size());
    for (const Object& o : lines) {
        const Span e = along_y ? Span{o.position.y0, o.position.y1} : Span{o.position.x0, o.position.x1};
        for (size_t b = 0; b < bands.size(); ++b) {
            if (!(e.first > bands[b].second) && !(e.second < bands[b].first)) {
                pieces[b].push_back(o);
                break;
            }
        }
    }
    return pieces;
}

Rect extent(const std::vector<Object>& part)
{
    Rect r;
    for (const Object& o : part)
        r.union_rect(o.position, false);
    return r;
}

// The number a line holds alone (a line number of a listing), or -1.
int32_t line_number(const TextLine& line)
{
    constexpr int kLongest = 4;
    int32_t value = 0;
    int digits = 0;
    for (const TextSpan& span : line.spans)
        for (const Char& c : span.chars) {
            if (c.unicode == ' ')
                continue;
            if (c.unicode < '0' || c.unicode > '9' || ++digits > kLongest)
                return -1;
            value = 10 * value + int32_t(c.unicode - '0');
        }
    return digits > 0 ? value : -1;
}

// Line numbers: at least three lines of a number alone, counting up from the top by one a row
// (by two where a line went unnumbered), the rows evenly spaced. The page references closing the
// entries of an index or a change history, and a column of figures in a table, count otherwise.
bool line_numbers(std::vector<std::pair<float, int32_t>> tops_and_numbers)
{
    constexpr size_t kFewest = 3;
    constexpr float kEven = 0.25f;
    if (tops_and_numbers.size() < kFewest)
        return false;
    std::sort(tops_and_numbers.begin(), tops_and_numbers.end());
    std::vector<float> pitches;
    for (size_t k = 0; k < tops_and_numbers.size(); ++k) {
        const int32_t n = tops_and_numbers[k].second;
        if (n < 0)
            return false;
        if (k == 0)
            continue;
        const int32_t step = n - tops_and_numbers[k - 1].second;
        if (step < 1 || step > 2)
            return false;
        pitches.push_back((tops_and_numbers[k].first - tops_and_numbers[k - 1].first) / float(step));
    }
    std::vector<float> sorted = pitches;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const float pitch = sorted[sorted.size() / 2];
    return pitch > 0 && std::all_of(pitches.begin(), pitches.end(), [pitch](float p) {
               return std::fabs(p - pitch) <= kEven * pitch;
           });
}

// The lines are line numbers: each holds the number it shows, or -1, as its index.
bool line_numbers(const std::vector<Object>& lines)
{
    std::vector<std::pair<float, int32_t>> numbers;
    for (const Object& o : lines)
        numbers.emplace_back(o.position.y0, o.index);
    return line_numbers(std::move(numbers));
}

// Line numbers set beside a listing: a narrow piece of line numbers whose rows the piece to its
// right spans goes with that piece, so that each number stays at the start of its line instead
// of standing as a narrow block beside the lines.
void fold_line_numbers(std::vector<std::vector<Object>>& pieces)
{
    constexpr float kNarrowest = 30.0f;
    for (size_t k = pieces.size(); k-- > 1;) {
        std::vector<Object>& numbers = pieces[k - 1];
        const Rect n = extent(numbers), next = extent(pieces[k]);
        const bool beside = n.y0 < next.y1 && next.y0 < n.y1;
        if (!beside || n.x1 - n.x0 > kNarrowest || !line_numbers(numbers))
            continue;
        numbers.insert(numbers.end(), pieces[k].begin(), pieces[k].end());
        pieces.erase(pieces.begin() + long(k));
    }
}

// The page references of a contents list set flush right in a column of their own: a narrow
// piece of numbers alone, their right ends in line, each on the row of a line of the piece to its
// left, most of them within a few ems of its end (the leader's dots, which stand lower than the
// numbers), goes with that piece. Left apart, the column of numbers stood closer to the next
// column of the page than to its entries, and went with that.
void fold_page_references(std::vector<std::vector<Object>>& pieces)
{
    constexpr float kNarrowest = 30.0f, kInLine = 1.0f, kEms = 4.0f;
    for (size_t k = pieces.size(); k-- > 1;) {
        const std::vector<Object>& numbers = pieces[k];
        const std::vector<Object>& entries = pieces[k - 1];
        const Rect n = extent(numbers);
        if (numbers.size() < 2 || n.x1 - n.x0 > kNarrowest)
            continue;
        size_t led = 0;
        const bool references = std::all_of(numbers.begin(), numbers.end(), [&](const Object& number) {
            const Rect& r = number.position;
            if (number.index < 0 || std::fabs(r.x1 - n.x1) > kInLine)
                return false;
            float nearest = -1;
            for (const Object& entry : entries) {
                const Rect& e = entry.position;
                if (std::min(e.y1, r.y1) > std::max(e.y0, r.y0) && e.x1 < r.x0 && (nearest < 0 || r.x0 - e.x1 < nearest))
                    nearest = r.x0 - e.x1;
            }
            led += nearest >= 0 && nearest <= kEms * (r.y1 - r.y0) ? 1 : 0;
            return nearest >= 0;
        });
        if (!references || 2 * led < numbers.size())
            continue;
        pieces[k - 1].insert(pieces[k - 1].end(), numbers.begin(), numbers.end());
        pieces.erase(pieces.begin() + long(k));
    }
}

// Most rows of the block start with a line number: a listing, each line its own.
bool numbered_listing(const std::vector<Object>& lines, const Rect& block)
{
    constexpr float kNarrowest = 30.0f;
    std::vector<Object> numbers;
    for (const Object& o : lines)
        if (o.index >= 0 && o.position.x1 - block.x0 <= kNarrowest)
            numbers.push_back(o);
    const size_t rows = cut(lines, true, 0.0f).size();
    const bool beside_lines = std::any_of(lines.begin(), lines.end(), [](const Object& o) { return o.index < 0; });
    return beside_lines && 2 * numbers.size() >= rows && line_numbers(numbers);
}

struct Peeled {
    std::vector<Object> above, columns, below;
};

// Columns whose first or last lines run across their gutter, closer than a band gap: a footnote
// or a caption set under two columns, a heading over them. The fewest such lines at either end
// whose removal opens a gutter between at least two wide columns in the rest; nothing when
// there are none.
std::optional<Peeled> peel_across_lines(const std::vector<Object>& lines)
{
    // Lines at one end set across columns: a footnote of a few lines, a caption. Columns of text
    // stand well taller than those, each of several lines; a small table under its heading or
    // the paragraph that introduces it is no such run of columns.
    constexpr size_t kMostRows = 8, kFewestLines = 5;
    constexpr float kTaller = 3.0f;
    const std::vector<std::vector<Object>> rows = cut(lines, true, 0.0f);
    if (rows.size() < 3)
        return std::nullopt;
    const Rect block = extent(lines);
    const float wide = (block.x1 - block.x0) / 6;
    const auto height = [](const std::vector<Object>& part) {
        const Rect r = extent(part);
        return part.empty() ? 0.0f : r.y1 - r.y0;
    };
    const auto joined = [&rows](size_t from, size_t to) {
        std::vector<Object> part;
        for (size_t k = from; k < to; ++k)
            part.insert(part.end(), rows[k].begin(), rows[k].end());
        return part;
    };
    const size_t n = rows.size();
    for (size_t peel = 1; peel <= 2 * kMostRows && peel < n; ++peel) {
        for (size_t top = peel > kMostRows ? peel - kMostRows : 0; top <= std::min(peel, kMostRows); ++top) {
            const size_t bottom = peel - top;
            std::vector<Object> rest = joined(top, n - bottom);
            std::vector<Object> above = joined(0, top), below = joined(n - bottom, n);
            if (height(rest) < kTaller * (height(above) + height(below)))
                continue;
            const std::vector<std::vector<Object>> columns = cut(rest, false, 2.0f);
            const auto wide_columns = std::count_if(columns.begin(), columns.end(), [wide](const std::vector<Object>& c) {
                const Rect r = extent(c);
                return r.x1 - r.x0 >= wide && c.size() >= kFewestLines;
            });
            if (wide_columns < 2)
                continue;
            return Peeled{std::move(above), std::move(rest), std::move(below)};
        }
    }
    return std::nullopt;
}

// The height of the lower lines of `lines`: the one a quarter up the order of heights. A gap
// between lines that stand as tall as it is measured against it; a large word beside small notes
// keeps the gap it stands apart from them by.
float lower_height(const std::vector<Object>& lines)
{
    if (lines.empty())
        return 0;
    std::vector<float> heights;
    heights.reserve(lines.size());
    for (const Object& o : lines)
        heights.push_back(o.position.y1 - o.position.y0);
    const auto quarter = heights.begin() + long(heights.size() / 4);
    std::nth_element(heights.begin(), quarter, heights.end());
    return *quarter;
}

// The blocks of `lines` by white space, by recursive cuts that start along y: bands at gaps of
// 9 points, columns at gaps of 2 (recognised lines come with their boxes grown by the text
// detector's margin, so side by side in columns they keep only a point or two of their gap), or
// of half their height where lines stand taller: the pieces of a slide's line of 20 points,
// its words in colours of their own, keep a word space of 6 between them.
// A piece that one axis does not cut is tried once on the other, so lines side by side in
// columns become a block per column, in reading order.
void split_blocks(const std::vector<Object>& lines, bool along_y, bool other_tried, std::vector<Object>& blocks,
                  int depth = 0)
{
    // Cuts nest as deep as the page has staircased blocks; past this depth a piece stays whole.
    constexpr int kMaxDepth = 64;
    std::vector<std::vector<Object>> pieces;
    if (depth < kMaxDepth)
        pieces = cut(lines, along_y, along_y ? 9.0f : std::max(2.0f, 0.5f * lower_height(lines)));
    if (!along_y) {
        fold_line_numbers(pieces);
        fold_page_references(pieces);
    }
    if (pieces.size() <= 1) {
        if (!other_tried && depth < kMaxDepth) {
            split_blocks(lines, !along_y, true, blocks, depth + 1);
            return;
        }
        if (depth < kMaxDepth) {
            if (const auto peeled = peel_across_lines(lines)) {
                for (const std::vector<Object>* piece : {&peeled->above, &peeled->columns, &peeled->below})
                    if (!piece->empty())
                        split_blocks(*piece, false, false, blocks, depth + 1);
                return;
            }
        }
        const Rect block = extent(lines);
        if (!lines.empty())
            blocks.emplace_back(numbered_listing(lines, block) ? kCode : kParagraph, block, 1.0f, -1);
        return;
    }
    for (const std::vector<Object>& piece : pieces)
        split_blocks(piece, !along_y, false, blocks, depth + 1);
}

// Blocks of tall lines parted by less than two thirds of their lines' height joined, the one
// under the other, where the lower one stands within the upper one's width and nothing else
// stands between them or close beside them: the wrapped lines of a slide's item keep 10 points
// or so under its first line of 20, past the band gap, and more between items. Only blocks the
// band gap parted are joined so.
void join_tall_wrapped_blocks(const std::vector<Object>& lines, std::vector<Object>& blocks)
{
    constexpr float kBandGap = 9.0f, kShareOfHeight = 0.65f, kSlack = 1.0f;
    // The height of the lowest line of `block` (its top one with `top`).
    const auto edge_line_height = [&lines](const Rect& block, bool top) {
        float height = 0, at = top ? block.y1 : block.y0;
        for (const Object& line : lines) {
            const Rect& r = line.position;
            if (!layout::contains(block, r))
                continue;
            if (top ? r.y0 < at || (r.y0 == at && r.y1 - r.y0 > height) : r.y1 > at || (r.y1 == at && r.y1 - r.y0 > height)) {
                at = top ? r.y0 : r.y1;
                height = r.y1 - r.y0;
            }
        }
        return height;
    };
    for (size_t a = 0; a < blocks.size(); ++a) {
        for (size_t b = 0; b < blocks.size(); ++b) {
            const Rect& upper = blocks[a].position;
            const Rect& lower = blocks[b].position;
            const float gap = lower.y0 - upper.y1;
            if (a == b || blocks[a].type != kParagraph || blocks[b].type != kParagraph || gap < kBandGap ||
                gap > kShareOfHeight * std::min(upper.y1 - upper.y0, lower.y1 - lower.y0) ||
                lower.x0 < upper.x0 - kSlack || lower.x1 > upper.x1 + kSlack)
                continue;
            const float height = std::min(edge_line_height(upper, false), edge_line_height(lower, true));
            if (gap > kShareOfHeight * height)
                continue;
            // Nothing between them, nor a line's height right of them (a piece of a line, a word
            // in another colour, left there would lose its place in the line), nor left of the
            // lower one (its item's marker); the upper one's marker stands left of it.
            Rect both = upper;
            both.union_rect(lower, false);
            const Rect right{both.x0, both.y0, both.x1 + height, both.y1};
            const Rect left{both.x0 - height, upper.y1, both.x0, both.y1};
            const bool alone = std::none_of(blocks.begin(), blocks.end(), [&](const Object& other) {
                return &other != &blocks[a] && &other != &blocks[b] &&
                       (layout::overlaps(other.position, right) || layout::overlaps(other.position, left));
            });
            if (!alone)
                continue;
            // The joined block may take the next wrapped line in turn.
            blocks[a].position = both;
            blocks.erase(blocks.begin() + long(b));
            if (b < a)
                --a;
            b = size_t(-1);
        }
    }
}

// The faces a line's words are set in.
std::vector<std::string> faces_of(const TextLine& line)
{
    std::vector<std::string> faces;
    for (const TextSpan& span : line.spans)
        if ((span.text.find_first_not_of(' ') != std::string::npos ||
             std::any_of(span.chars.begin(), span.chars.end(), [](const Char& c) { return c.unicode > ' '; })) &&
            std::find(faces.begin(), faces.end(), span.style.font_name) == faces.end())
            faces.push_back(span.style.font_name);
    return faces;
}

// The last line of a block set apart as a label: under all the block's other lines, in a face none
// of them has and larger than each of them by a tenth (a slide's "DVIPDFMx" in the corner of a
// listing's box, a few points under the code), with the extent of the others. Taken in, it became
// a line of the listing in the label's face, spaced as the code.
struct Label {
    const TextLine* line = nullptr;
    Rect rest;
};

std::optional<Label> label_under(const std::vector<const TextLine*>& lines)
{
    // The lines above may reach into the label's box by a quarter of its height (descenders).
    constexpr float kLarger = 1.1f, kOverlap = 0.25f;
    std::vector<const TextLine*> set;
    // Turned lines (a quotation set at an angle beside the label) read apart from the box's rows.
    for (const TextLine* line : lines)
        if (is_valid_rect(line->rect) && !line->spans.empty() && std::fabs(line->angle) <= 0.001f)
            set.push_back(line);
    if (set.size() < 2)
        return std::nullopt;
    const TextLine* last = *std::max_element(set.begin(), set.end(), [](const TextLine* a, const TextLine* b) {
        return a->rect.y0 < b->rect.y0;
    });
    const std::vector<std::string> label_faces = faces_of(*last);
    const float size = last->spans.front().style.font_size;
    if (label_faces.empty())
        return std::nullopt;
    Label label{last, Rect{}};
    for (const TextLine* line : set) {
        if (line == last)
            continue;
        const std::vector<std::string> faces = faces_of(*line);
        const bool shares_face = std::any_of(faces.begin(), faces.end(), [&label_faces](const std::string& face) {
            return std::find(label_faces.begin(), label_faces.end(), face) != label_faces.end();
        });
        if (line->rect.y1 > last->rect.y0 + kOverlap * (last->rect.y1 - last->rect.y0) ||
            size <= kLarger * line->spans.front().style.font_size || shares_face)
            return std::nullopt;
        if (is_valid_rect(label.rest))
            label.rest.union_rect(line->rect, false);
        else
            label.rest = line->rect;
    }
    return label;
}

// Blocks whose last line is a label part before it.
void peel_labels(const std::vector<TextLine>& text_lines, std::vector<Object>& blocks)
{
    for (size_t b = 0; b < blocks.size(); ++b) {
        if (blocks[b].type != kParagraph)
            continue;
        std::vector<const TextLine*> inside;
        for (const TextLine& line : text_lines)
            if (layout::contains(blocks[b].position, line.rect))
                inside.push_back(&line);
        const std::optional<Label> label = label_under(inside);
        if (!label || layout::contains(label->rest, label->line->rect))
            continue;
        blocks[b].position = label->rest;
        blocks.emplace(blocks.begin() + long(b) + 1, kParagraph, label->line->rect, 1.0f, -1);
        ++b;
    }
}

// Tables ruled only across (booktabs: a rule above, one under the header, one below): runs of
// at least two horizontal rules of one left and right edge, each close under the one before.
// Each run's box is a table without rules to be tried on its words, unless a ruled table holds it.
std::vector<Rect> rule_only_tables(const std::vector<PathObject>& paths, const std::vector<Object>& ruled)
{
    // A table of forty rows under its header rule stands some 320 points tall; the rules under a
    // page's running head and above its foot stand farther apart than that.
    constexpr float kThin = 2.0f, kShortest = 40.0f, kSameEdge = 2.0f, kLongestGap = 400.0f;
    std::vector<Rect> rules;
    for (const PathObject& path : paths) {
        const Rect& r = path.rect;
        if (r.y1 - r.y0 <= kThin && r.x1 - r.x0 >= kShortest)
            rules.push_back(r);
    }
    std::sort(rules.begin(), rules.end(), [](const Rect& a, const Rect& b) { return a.y0 < b.y0; });
    std::vector<bool> used(rules.size(), false);
    std::vector<Rect> tables;
    for (size_t i = 0; i < rules.size(); ++i) {
        if (used[i])
            continue;
        used[i] = true;
        Rect run = rules[i];
        int count = 1;
        float bottom = rules[i].y1;
        for (size_t j = i + 1; j < rules.size(); ++j) {
            const Rect& r = rules[j];
            if (used[j] || std::fabs(r.x0 - run.x0) > kSameEdge || std::fabs(r.x1 - run.x1) > kSameEdge)
                continue;
            if (r.y0 - bottom > kLongestGap)
                break;
            used[j] = true;
            run.union_rect(r, false);
            bottom = r.y1;
            ++count;
        }
        const bool held = std::any_of(ruled.begin(), ruled.end(), [&run](const Object& o) {
            return o.position.x0 < run.x1 && run.x0 < o.position.x1 && o.position.y0 < run.y1 && run.y0 < o.position.y1;
        });
        if (count >= 2 && !held)
            tables.push_back(run);
    }
    return tables;
}

// A box whose sides are drawn too, each a vertical rule at one end of its rules (beside it by a
// corner's width at most) running most of the way between them: the frame of a listing.
bool framed(const Rect& box, const std::vector<PathObject>& paths)
{
    constexpr float kThin = 2.0f, kCorner = 10.0f, kMostOfHeight = 0.6f;
    const float height = box.y1 - box.y0;
    const auto side = [&](float edge) {
        return std::any_of(paths.begin(), paths.end(), [&](const PathObject& path) {
            const Rect& r = path.rect;
            return r.x1 - r.x0 <= kThin && std::fabs((r.x0 + r.x1) / 2 - edge) <= kCorner &&
                   r.y0 >= box.y0 - kThin && r.y1 <= box.y1 + kThin && r.y1 - r.y0 >= kMostOfHeight * height;
        });
    };
    return height > 0 && side(box.x0) && side(box.x1);
}

}  // namespace

void PDFLayout::compose_table_without_ai(std::vector<Object>& objects, std::vector<Rect>* frames)
{
    const std::vector<PathObject> paths = PDFPath::get_path_objects_from_page(PDFManager::get_page(), true);
    const std::vector<PathObject> segments = PDFPath::get_line_segments(paths, true);
    const size_t before = objects.size();
    for (const PathGroup& candidate : PDFPathAlgorithm::find_table_borders(segments)) {
        Rect rect;
        for (const PathObject& member : candidate.paths) {
            if (rect.is_zero()) {
                rect = member.rect;
                continue;
            }
            rect.x0 = std::min(rect.x0, member.rect.x0);
            rect.y0 = std::min(rect.y0, member.rect.y0);
            rect.x1 = std::max(rect.x1, member.rect.x1);
            rect.y1 = std::max(rect.y1, member.rect.y1);
        }
        objects.emplace_back(kStandardTable, rect, 1.0f, -1);
    }
    const std::vector<Object> ruled(objects.begin() + long(before), objects.end());
    for (const Rect& rect : rule_only_tables(paths, ruled)) {
        // Like a ruled box without rules between its columns, a frame is no table of cells.
        if (framed(rect, paths)) {
            if (frames)
                frames->push_back(rect);
            continue;
        }
        objects.emplace_back(kUnstandardTable, rect, 1.0f, -1);
    }
}

void PDFLayout::compose_paragraph_without_ai(std::vector<Object>& objects, const std::vector<TextLine>& text_lines)
{
    if (text_lines.empty())
        return;
    // Line numbers just left of a box that may be a table number the lines of the listing in that
    // box: each stays a line of its own, to be joined to its row.
    constexpr float kBeside = 20.0f;
    const auto beside_box = [&objects](const Rect& block) {
        return std::any_of(objects.begin(), objects.end(), [&block](const Object& o) {
            const bool box = o.type == kStandardTable || o.type == kUnstandardTable;
            return box && o.position.x0 >= block.x1 && o.position.x0 - block.x1 <= kBeside &&
                   o.position.y0 < block.y1 && block.y0 < o.position.y1;
        });
    };
    std::vector<Object> composed;
    for (const Object& composed_block : decompose_text_object_area(text_lines)) {
        const Rect& block = composed_block.position;
        std::vector<const TextLine*> inside;
        for (const TextLine& line : text_lines)
            if (layout::contains(block, line.rect))
                inside.push_back(&line);
        std::vector<std::pair<float, int32_t>> numbers;
        for (const TextLine* line : inside)
            numbers.emplace_back(line->rect.y0, line_number(*line));
        if (line_numbers(std::move(numbers)) && beside_box(block)) {
            for (const TextLine* line : inside)
                composed.emplace_back(kParagraph, line->rect, 1.0f, -1);
        } else {
            composed.push_back(composed_block);
        }
    }
    objects.insert(objects.end(), composed.begin(), composed.end());
}

std::vector<Object> PDFLayout::decompose_text_object_area(const std::vector<TextLine>& text_lines)
{
    static std::mutex classical_pdf_mutex;
    std::lock_guard<std::mutex> lock(classical_pdf_mutex);
    std::vector<Object> lines;
    lines.reserve(text_lines.size());
    for (const TextLine& line : text_lines)
        lines.emplace_back(kParagraph, line.rect, 1.0f, line_number(line));
    std::vector<Object> blocks;
    split_blocks(lines, true, false, blocks);
    join_tall_wrapped_blocks(lines, blocks);
    peel_labels(text_lines, blocks);
    return blocks;
}

}  // namespace nimbra::reconstruction
