// The text passes of the page rebuild: pieces of one visual line joined, loose text lines made
// paragraphs, and the text of every object tidied and fitted.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_layout.h"
#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_list_utils.h"

namespace nimbra::reconstruction {

using namespace nimbra::base;
using nimbra::utils::ConvertSettings;
using nimbra::utils::NIMAlgorithm;

namespace {

const Rect& line_rect(const TextLine& l)
{
    return l.rect;
}

// The font size of a line's first span; a line without spans has none.
bool first_size(const TextLine& line, float& size)
{
    if (line.spans.empty())
        return false;
    size = line.spans.front().style.font_size;
    return true;
}

// Neither size reaches twice the other.
bool similar_sizes(float a, float b)
{
    return std::min(a, b) > std::fabs(a - b);
}

bool one_line(const TextObject* text)
{
    return text && text->lines.size() == 1;
}

// Which objects reach into which horizontal row of the page, so that a pass looking for objects on
// one line visits only those that can be. Rows are a few points high; an object is listed in
// every row its rectangle touches, and again when it grows. Objects too tall to list, or not
// finite, are visited always.
class RowIndex {
public:
    explicit RowIndex(const std::vector<PageObject>& objects) : seen_(objects.size(), 0)
    {
        bool any = false;
        for (const PageObject& o : objects) {
            const Rect& r = o.position;
            if (!std::isfinite(r.y0) || !std::isfinite(r.y1))
                continue;
            low_ = any ? std::min(low_, std::min(r.y0, r.y1)) : std::min(r.y0, r.y1);
            high_ = any ? std::max(high_, std::max(r.y0, r.y1)) : std::max(r.y0, r.y1);
            any = true;
        }
        const float extent = std::max(high_ - low_, 1.0f);
        height_ = std::max(4.0f, extent / 65536.0f);
        rows_.resize(size_t(extent / height_) + 2);
        for (size_t k = 0; k < objects.size(); ++k)
            add(k, objects[k].position);
    }

    void add(size_t index, const Rect& r)
    {
        const uint32_t k = uint32_t(index);
        if (!std::isfinite(r.y0) || !std::isfinite(r.y1) || r.y1 < r.y0 || r.y1 - r.y0 > 64 * height_) {
            always_.push_back(k);
            return;
        }
        const size_t first = row(r.y0), last = row(r.y1);
        for (size_t q = first; q <= last; ++q)
            if (rows_[q].empty() || rows_[q].back() != k)
                rows_[q].push_back(k);
    }

    // The listed objects from position `from` on that share a row with `r`, ascending, once each.
    void candidates(const Rect& r, size_t from, std::vector<uint32_t>& out)
    {
        ++stamp_;
        out.clear();
        const auto take = [&](uint32_t k) {
            if (k >= from && seen_[k] != stamp_) {
                seen_[k] = stamp_;
                out.push_back(k);
            }
        };
        for (uint32_t k : always_)
            take(k);
        if (std::isfinite(r.y0) && std::isfinite(r.y1) && r.y0 <= r.y1 && r.y1 - r.y0 <= 64 * height_) {
            for (size_t q = row(r.y0), last = row(r.y1); q <= last; ++q)
                for (uint32_t k : rows_[q])
                    take(k);
        } else {
            for (uint32_t k = 0; k < seen_.size(); ++k)
                take(k);
        }
        std::sort(out.begin(), out.end());
    }

private:
    size_t row(float y) const
    {
        const float q = std::clamp((y - low_) / height_, 0.0f, float(rows_.size() - 1));
        return size_t(q);
    }

    float low_ = 0;
    float high_ = 0;
    float height_ = 4;
    std::vector<std::vector<uint32_t>> rows_;
    std::vector<uint32_t> always_;
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
};

// The text of a line that could be a list marker: eight characters at most, spaces trimmed;
// empty for any other line.
std::string marker_text(const TextLine& line)
{
    if (line.spans.empty())
        return {};
    const std::string text = nimbra::utils::buildLineUtf8(line);
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos || last - first + 1 > 8)
        return {};
    return text.substr(first, last - first + 1);
}

// A paragraph of markers only, one a line: the markers of items set beside it. Each is a number,
// letter or numeral with its delimiters, or a bullet; the lines are read together, as a list's
// markers are, and each as it would open its item's line (some markers are only taken before
// text).
bool markers_only(const PageObject& o)
{
    const TextObject* text = o.get_text();
    if (o.type != kParagraph || !text || text->lines.empty())
        return false;
    std::vector<std::string> markers, items;
    for (const TextLine& line : text->lines) {
        markers.push_back(marker_text(line));
        if (markers.back().empty())
            return false;
        items.push_back(markers.back() + " item");
    }
    const std::vector<nimbra::utils::MatchResult> matches = nimbra::utils::detectBatch(items, nullptr);
    const std::string bullets = nimbra::utils::NumberingOptions{}.extra_bullets;
    for (size_t k = 0; k < markers.size(); ++k) {
        const std::string& marker = markers[k];
        if (bullets.find(marker) != std::string::npos)
            continue;
        const nimbra::utils::MatchResult& match = matches[k];
        if (!match.matched || match.start < 0 || match.rest.find_first_not_of(' ') != match.rest.find("item"))
            return false;
        // Nothing before the marker's token but the bracket that the marker closes, as in "(b)".
        const std::string before = marker.substr(0, size_t(match.start));
        if (!before.empty() && !((before == "(" && marker.back() == ')') || (before == "[" && marker.back() == ']')))
            return false;
    }
    return true;
}

// Whether `line` holds a word: two letters at least.
bool holds_word(const TextLine& line)
{
    const std::string text = nimbra::utils::buildLineUtf8(line);
    return std::count_if(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) >= 2;
}

// Whether `line` ends in a dot leader, as an index's entries do (their numbers are left as the
// layout found them).
bool ends_in_leader(const TextLine& line)
{
    std::string text = nimbra::utils::buildLineUtf8(line);
    text.erase(text.find_last_not_of(' ') + 1);
    const size_t size = text.size();
    return size >= 3 && text[size - 1] == '.' && (text[size - 2] == '.' || (text[size - 2] == ' ' && text[size - 3] == '.'));
}

// The page numbers of a table of contents without leaders, in marker paragraphs of their own: bare
// numbers set one under another at one right edge, the column's, each the one number of its
// entry's words at its left on its line, where some number is the one a line or two above it
// again (entries on one page), as a list's numbers never are. Where one of them has a line at its
// right across the gutter, each goes to the end of its entry's line, as a run of its own, and its
// line is left empty in its paragraph: taken for markers, such numbers went to the lines of the
// next column, and the contents' column lost its right part.
struct PageNumbers {
    std::set<std::pair<size_t, size_t>> lines;  // the numbers' paragraphs and lines
    std::set<size_t> left;                      // the paragraphs they left
};

PageNumbers join_page_numbers(std::vector<PageObject>& page_objects, const std::vector<bool>& marker_objects)
{
    struct Number {
        size_t object, line, owner, entry;
        float x1, y0, size;
        std::string value;
        bool beside = true;  // a line at its right it would be taken for the marker of
    };
    RowIndex rows(page_objects);
    std::vector<uint32_t> candidates;
    std::vector<Number> numbers;
    for (size_t m = 0; m < page_objects.size(); ++m) {
        if (!marker_objects[m])
            continue;
        const std::vector<TextLine>& lines = page_objects[m].get_text()->lines;
        for (size_t l = 0; l < lines.size(); ++l) {
            const std::string value = marker_text(lines[l]);
            if (value.front() == '0' || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            // The entry: the nearest line at the number's left on its line.
            const Rect& nr = lines[l].rect;
            std::optional<Number> found;
            rows.candidates(nr, 0, candidates);
            for (uint32_t i : candidates) {
                const TextObject* text = page_objects[i].get_text();
                if (i == m || !text || page_objects[i].type != kParagraph || marker_objects[i])
                    continue;
                for (size_t k = 0; k < text->lines.size(); ++k) {
                    const Rect& er = text->lines[k].rect;
                    if (!text->lines[k].spans.empty() && er.x1 <= nr.x0 + 1 && NIMAlgorithm::is_same_line(nr, er, true) &&
                        (!found || er.x1 > page_objects[found->owner].get_text()->lines[found->entry].rect.x1))
                        found = Number{m, l, i, k, nr.x1, nr.y0, lines[l].spans.front().style.font_size, value};
                }
            }
            // Whether it would be taken for the marker of a line at its right, across the gutter.
            const float reach = 4 * std::max(nr.y1 - nr.y0, lines[l].spans.front().style.font_size);
            bool item = false;
            for (uint32_t i : candidates) {
                const TextObject* text = page_objects[i].get_text();
                if (i == m || !text || page_objects[i].type != kParagraph || marker_objects[i])
                    continue;
                for (const TextLine& line : text->lines)
                    item = item || (line.rect.x0 - nr.x1 > -1 && line.rect.x0 - nr.x1 < reach &&
                                    NIMAlgorithm::is_same_line(nr, line.rect, true));
            }
            if (found && holds_word(page_objects[found->owner].get_text()->lines[found->entry]) &&
                !ends_in_leader(page_objects[found->owner].get_text()->lines[found->entry])) {
                found->beside = item;
                numbers.push_back(*found);
            }
        }
    }
    // An entry has one number (the labels of a diagram's columns beside a line of code are several).
    std::map<std::pair<size_t, size_t>, int> per_entry;
    for (const Number& n : numbers)
        ++per_entry[{n.owner, n.entry}];
    std::erase_if(numbers, [&per_entry](const Number& n) { return per_entry[{n.owner, n.entry}] > 1; });
    std::stable_sort(numbers.begin(), numbers.end(), [](const Number& a, const Number& b) { return a.x1 < b.x1; });
    PageNumbers joined;
    for (size_t first = 0; first < numbers.size();) {
        size_t end = first + 1;
        while (end < numbers.size() && numbers[end].x1 - numbers[first].x1 <= 1.5f)
            ++end;
        std::vector<Number*> stack;
        for (size_t k = first; k < end; ++k)
            stack.push_back(&numbers[k]);
        first = end;
        std::stable_sort(stack.begin(), stack.end(), [](const Number* a, const Number* b) { return a->y0 < b->y0; });
        bool repeats = false;
        for (size_t k = 1; k < stack.size(); ++k)
            repeats = repeats || (stack[k]->value == stack[k - 1]->value && stack[k]->y0 - stack[k - 1]->y0 < 3 * stack[k]->size);
        if (!repeats || std::none_of(stack.begin(), stack.end(), [](const Number* n) { return n->beside; }))
            continue;
        for (const Number* n : stack) {
            TextLine& number = page_objects[n->object].get_text()->lines[n->line];
            TextObject* text = page_objects[n->owner].get_text();
            TextLine& entry = text->lines[n->entry];
            // Its own run: merged into the entry's last, the gap before it spread that run's letters.
            for (TextSpan& span : number.spans)
                span.style.no_merge = true;
            entry.spans.insert(entry.spans.end(), std::make_move_iterator(number.spans.begin()),
                               std::make_move_iterator(number.spans.end()));
            entry.cleanup();
            number.spans.clear();
            number.rect = Rect{};
            text->position.union_rect(entry.rect, true);
            page_objects[n->owner].position = text->position;
            joined.lines.insert({n->object, n->line});
            joined.left.insert(n->object);
        }
    }
    return joined;
}

}  // namespace

void PDFLayout::attach_list_markers(std::vector<PageObject>& page_objects)
{
    struct Attachment {
        size_t marker, marker_line, item, item_line;
    };
    std::vector<Attachment> found;
    RowIndex rows(page_objects);
    std::vector<uint32_t> candidates;
    std::vector<bool> marker_objects(page_objects.size());
    for (size_t m = 0; m < page_objects.size(); ++m)
        marker_objects[m] = markers_only(page_objects[m]);
    const PageNumbers page_numbers = join_page_numbers(page_objects, marker_objects);
    for (size_t m = 0; m < page_objects.size(); ++m) {
        if (!marker_objects[m])
            continue;
        const std::vector<TextLine>& markers = page_objects[m].get_text()->lines;
        for (size_t l = 0; l < markers.size(); ++l) {
            if (page_numbers.lines.count({m, l}))
                continue;
            const Rect& mr = markers[l].rect;
            // The item's text begins within a few marker heights to the right (a bullet's box is
            // only its dot: its font size counts).
            float best_gap = 4 * std::max(mr.y1 - mr.y0, markers[l].spans.front().style.font_size);
            std::optional<Attachment> best;
            rows.candidates(mr, 0, candidates);
            for (uint32_t i : candidates) {
                const TextObject* text = page_objects[i].get_text();
                if (i == m || !text || page_objects[i].type != kParagraph || marker_objects[i])
                    continue;
                for (size_t k = 0; k < text->lines.size(); ++k) {
                    const Rect& lr = text->lines[k].rect;
                    const float gap = lr.x0 - mr.x1;
                    if (gap > -1 && gap < best_gap && NIMAlgorithm::is_same_line(mr, lr, true)) {
                        best = Attachment{m, l, i, k};
                        best_gap = gap;
                    }
                }
            }
            if (best)
                found.push_back(*best);
        }
    }
    // The paragraphs page numbers left lose their emptied lines once no index into them is needed.
    const auto finish = [&page_objects, &page_numbers] {
        for (size_t m : page_numbers.left) {
            TextObject* markers = page_objects[m].get_text();
            markers->cleanup(false);
            if (is_valid_rect(markers->position))
                page_objects[m].position = markers->position;
        }
        std::erase_if(page_objects, [](const PageObject& o) {
            const TextObject* text = o.get_text();
            return o.type == kParagraph && text && text->lines.empty();
        });
    };
    if (found.empty()) {
        finish();
        return;
    }
    std::sort(found.begin(), found.end(), [](const Attachment& a, const Attachment& b) {
        return a.item != b.item ? a.item < b.item : a.item_line < b.item_line;
    });
    // Each item line that gets a marker opens a text; the first stays in the item's place.
    std::vector<PageObject> opened;
    for (size_t f = 0; f < found.size();) {
        const size_t item = found[f].item;
        size_t end = f;
        while (end < found.size() && found[end].item == item)
            ++end;
        TextObject* text = page_objects[item].get_text();
        std::vector<TextLine> lines = std::move(text->lines);
        const auto marker_line = [&](const Attachment& a) -> TextLine& {
            return page_objects[a.marker].get_text()->lines[a.marker_line];
        };
        const auto piece = [&](size_t from, size_t to, TextLine* marker) {
            std::vector<TextLine> taken(std::make_move_iterator(lines.begin() + std::ptrdiff_t(from)),
                                        std::make_move_iterator(lines.begin() + std::ptrdiff_t(to)));
            if (marker) {
                TextLine& first = taken.front();
                first.spans.insert(first.spans.begin(), std::make_move_iterator(marker->spans.begin()),
                                   std::make_move_iterator(marker->spans.end()));
                first.cleanup();
                marker->spans.clear();
                marker->rect = Rect{};
            }
            return taken;
        };
        size_t from = 0;
        TextLine* pending = nullptr;
        bool first_piece = true;
        const auto close = [&](size_t to) {
            if (to <= from)
                return;
            std::vector<TextLine> taken = piece(from, to, pending);
            if (first_piece) {
                text->lines = std::move(taken);
                text->cleanup(false);
                page_objects[item].position = text->position;
                first_piece = false;
            } else {
                PageObject rest(kParagraph, Rect{}, 1.0f, -1);
                rest.get_text()->lines = std::move(taken);
                rest.get_text()->line_spacing = text->line_spacing;
                rest.get_text()->cleanup(false);
                rest.position = rest.get_text()->position;
                opened.push_back(std::move(rest));
            }
        };
        for (; f < end; ++f) {
            close(found[f].item_line);
            from = std::max(from, found[f].item_line);
            pending = &marker_line(found[f]);
        }
        close(lines.size());
    }
    for (const Attachment& a : found) {
        TextObject* markers = page_objects[a.marker].get_text();
        markers->cleanup(false);
        if (is_valid_rect(markers->position))
            page_objects[a.marker].position = markers->position;
    }
    finish();
    for (PageObject& o : opened)
        page_objects.push_back(std::move(o));
}

namespace {

// The size of the label `object` holds, rounded to half points: the first size of its one line.
std::optional<float> label_size(const PageObject& object)
{
    const TextObject* text = object.type == kParagraph ? object.get_text() : nullptr;
    float size = 0;
    if (!one_line(text) || std::fabs(text->rotation) > 0.001f || !first_size(text->lines.front(), size) || size <= 0)
        return std::nullopt;
    return std::round(size * 2) / 2;
}

// The sizes of one box's labels, top to bottom, from a column of boxes: the shortest run of sizes,
// not all one, that the whole column repeats at least twice. Empty when there is none.
std::vector<float> box_pattern(const std::vector<float>& sizes)
{
    for (size_t period = 2; 2 * period <= sizes.size(); ++period) {
        if (std::all_of(sizes.begin(), sizes.begin() + long(period), [&sizes](float s) { return s == sizes.front(); }))
            continue;
        bool repeats = true;
        for (size_t k = period; k < sizes.size() && repeats; ++k)
            repeats = sizes[k] == sizes[k - period];
        if (repeats)
            return {sizes.begin(), sizes.begin() + long(period)};
    }
    return {};
}

}  // namespace

void PDFLayout::join_labelled_boxes(std::vector<PageObject>& page_objects, float narrower_than)
{
    // The labels, in columns of those whose extents meet in x, each column top to bottom.
    std::vector<float> sizes(page_objects.size(), 0);
    std::vector<std::vector<size_t>> columns;
    for (size_t k = 0; k < page_objects.size(); ++k) {
        const std::optional<float> size = label_size(page_objects[k]);
        const Rect& r = page_objects[k].position;
        if (!size || !is_valid_rect(r) || r.x1 - r.x0 >= narrower_than)
            continue;
        sizes[k] = *size;
        const auto meets = [&](const std::vector<size_t>& column) {
            return std::any_of(column.begin(), column.end(), [&](size_t o) {
                const Rect& q = page_objects[o].position;
                return q.x0 < r.x1 && r.x0 < q.x1;
            });
        };
        auto column = std::find_if(columns.begin(), columns.end(), meets);
        if (column == columns.end()) {
            columns.push_back({k});
            continue;
        }
        column->push_back(k);
        // A label that meets two columns joins them.
        for (auto other = std::next(column); other != columns.end();) {
            if (!meets(*other)) {
                ++other;
                continue;
            }
            column->insert(column->end(), other->begin(), other->end());
            other = columns.erase(other);
        }
    }
    std::vector<float> pattern;
    for (std::vector<size_t>& column : columns) {
        std::stable_sort(column.begin(), column.end(), [&page_objects](size_t a, size_t b) {
            return page_objects[a].position.y0 < page_objects[b].position.y0;
        });
        if (pattern.empty()) {
            std::vector<float> column_sizes;
            for (size_t k : column)
                column_sizes.push_back(sizes[k]);
            pattern = box_pattern(column_sizes);
        }
    }
    if (pattern.empty())
        return;

    // Each run of the pattern's sizes in a column is a box.
    std::vector<std::vector<size_t>> boxes;
    size_t columns_with_boxes = 0;
    for (const std::vector<size_t>& column : columns) {
        bool any = false;
        for (size_t k = 0; k + pattern.size() <= column.size();) {
            bool match = true;
            for (size_t j = 0; j < pattern.size() && match; ++j)
                match = sizes[column[k + j]] == pattern[j];
            if (!match) {
                ++k;
                continue;
            }
            boxes.emplace_back(column.begin() + long(k), column.begin() + long(k + pattern.size()));
            k += pattern.size();
            any = true;
        }
        columns_with_boxes += any ? 1 : 0;
    }
    if (boxes.size() < 4 || columns_with_boxes < 2)
        return;
    for (const std::vector<size_t>& box : boxes) {
        PageObject& first = page_objects[box.front()];
        TextObject* text = first.get_text();
        for (size_t j = 1; j < box.size(); ++j)
            text->merge(*page_objects[box[j]].get_text(), false);
        first.position = text->position;
    }
    std::erase_if(page_objects, [](const PageObject& o) {
        const TextObject* text = o.type == kParagraph ? o.get_text() : nullptr;
        return text && text->lines.empty();
    });
}

void PDFLayout::process_single_textline(std::vector<PageObject>& page_objects, const ConvertSettings& settings,
                                        Page* page)
{
    const float gap = settings.line_join_gap;
    if (gap == 0 || page_objects.empty())
        return;
    std::vector<TextObject*> texts;
    texts.reserve(page_objects.size());
    for (const PageObject& o : page_objects)
        texts.push_back(o.get_text());
    RowIndex rows(page_objects);

    // Fat objects made here wait until the pass is over: `page_objects` may be the members of one.
    std::vector<FatObject> split_off;
    std::vector<uint32_t> candidates;
    for (size_t b = 0; b < page_objects.size(); ++b) {
        PageObject& B = page_objects[b];
        TextObject* bt = texts[b];
        if (!one_line(bt))
            continue;
        // Only objects sharing a row with B can be on its line; they are visited in list order,
        // and again from the next position on whenever B grows.
        rows.candidates(B.position, 0, candidates);
        for (size_t c = 0; c < candidates.size(); ++c) {
            const size_t i = candidates[c];
            if (i == b)
                continue;
            PageObject& I = page_objects[i];
            TextObject* it = texts[i];
            if (!one_line(it) || std::fabs(bt->rotation - it->rotation) > 0.001f)
                continue;
            const Rect& br = B.position;
            const Rect& ir = I.position;
            if (!(ir.x0 - gap < br.x1 && br.x0 < ir.x1 + gap) || !NIMAlgorithm::is_same_line(br, ir, true))
                continue;
            float g = 0, h = 0;
            if (!first_size(bt->lines.front(), g) || !first_size(it->lines.front(), h))
                continue;
            if (similar_sizes(g, h)) {
                bt->merge(*it, true);
                B.position = bt->position;
                rows.add(b, B.position);
                rows.candidates(B.position, i + 1, candidates);
                c = size_t(-1);
            } else if (g > h && settings.convert_type == kConvertWord) {
                PageObject piece(kParagraph, B.position, 1.0f, -1);
                *piece.get_text() = std::move(*bt);
                bt->lines.clear();
                FatObject fat;
                fat.objects.push_back(std::move(piece));
                fat.rect = box_union(fat.objects, [](const PageObject& o) -> const Rect& { return o.position; });
                fat.single_column = false;
                split_off.push_back(std::move(fat));
            }
            if (!one_line(bt))
                break;  // B never becomes one line again in this pass
        }
    }
    std::erase_if(page_objects, [](const PageObject& o) {
        const TextObject* text = o.get_text();
        return text && !is_valid_rect(text->position) && text->lines.empty();
    });
    for (FatObject& fat : split_off)
        page->fat_objects.push_back(std::move(fat));
}

void PDFLayout::cleanup_pageobject(std::vector<PageObject>& page_objects, bool ocr_page)
{
    for (PageObject& object : page_objects) {
        if (TextObject* text = object.get_text()) {
            if (!ocr_page)
                NIMAlgorithm::clean_up_textline(text->lines, false, object.type != kCode);
            PDFManager::update_textline_layout(text->lines, Rect{});
        } else if (TableObject* table = object.get_table()) {
            for (size_t k = 0; k < table->cell_texts.size(); ++k) {
                const Rect cell = k < table->table_cells.size() ? table->table_cells[k].second : Rect{};
                for (TextObject& paragraph : table->cell_texts[k]) {
                    if (!ocr_page)
                        NIMAlgorithm::clean_up_textline(paragraph.lines, false, true);
                    PDFManager::update_textline_layout(paragraph.lines, cell);
                }
            }
        } else if (TextObject* held = layout::held_text(object)) {
            if (!ocr_page)
                NIMAlgorithm::clean_up_textline(held->lines, false, true);
        }
    }
}

void PDFLayout::process_mismatch_text_lines(std::vector<PageObject>* page_objects, std::vector<TextLine>& text_lines,
                                            float gap, bool horizontal)
{
    if (text_lines.empty())
        return;
    nimbra::utils::merge_sort(text_lines,
                              [](const TextLine& a, const TextLine& b) { return layout::reads_before(a.rect, b.rect); });

    const auto new_paragraph = [page_objects](TextLine& line) {
        TextObject text(kParagraph, Rect{}, 0.0f, -1);
        text.rotation = line.angle;
        text.lines.push_back(std::move(line));
        text.position = box_union(text.lines, line_rect);
        PageObject object(kParagraph, text.position, 1.0f, -1);
        *object.get_text() = std::move(text);
        page_objects->push_back(std::move(object));
    };

    new_paragraph(text_lines.front());
    float angle = page_objects->back().get_text()->rotation;
    for (size_t k = 1; k < text_lines.size(); ++k) {
        TextLine& line = text_lines[k];
        bool joins = false;
        if (gap > 0) {
            PageObject& current = page_objects->back();
            TextObject* text = current.get_text();
            const float d = horizontal ? current.position.x1 - line.rect.x0 : current.position.y1 - line.rect.y0;
            float g = 0, f = 0;
            // A line without spans has no size to compare and stands alone.
            joins = first_size(text->lines.front(), g) && first_size(line, f)
                && NIMAlgorithm::is_same_line(current.position, line.rect, horizontal) && std::fabs(d) < gap
                && similar_sizes(f, g) && std::fabs(line.angle - angle) <= 0.001f;
            if (joins) {
                TextLine& last = text->lines.back();
                for (TextSpan& span : line.spans)
                    last.spans.push_back(std::move(span));
                last.cleanup();
                text->position = last.rect;
                current.position = last.rect;
            }
        }
        if (!joins) {
            new_paragraph(line);
            angle = page_objects->back().get_text()->rotation;
        }
    }
    text_lines.clear();
}

}  // namespace nimbra::reconstruction
