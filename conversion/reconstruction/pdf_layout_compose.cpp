// Layout objects for a page the page analysis gave none for: ruled tables from its vector paths
// (tables ruled only across tried on their words) and paragraphs from the white space between
// its text lines.

#include <algorithm>
#include <cmath>
#include <mutex>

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

// The blocks of `lines` by white space, by recursive cuts that start along y: bands at gaps of
// 9 points, columns at gaps of 2 (recognised lines come with their boxes grown by the text
// detector's margin, so side by side in columns they keep only a point or two of their gap).
// A piece that one axis does not cut is tried once on the other, so lines side by side in
// columns become a block per column, in reading order.
void split_blocks(const std::vector<Object>& lines, bool along_y, bool other_tried, std::vector<Rect>& blocks,
                  int depth = 0)
{
    // Cuts nest as deep as the page has staircased blocks; past this depth a piece stays whole.
    constexpr int kMaxDepth = 64;
    std::vector<std::vector<Object>> pieces;
    if (depth < kMaxDepth)
        pieces = cut(lines, along_y, along_y ? 9.0f : 2.0f);
    if (pieces.size() <= 1) {
        if (!other_tried && depth < kMaxDepth) {
            split_blocks(lines, !along_y, true, blocks, depth + 1);
            return;
        }
        Rect block;
        for (const Object& o : lines)
            block.union_rect(o.position, false);
        if (!lines.empty())
            blocks.push_back(block);
        return;
    }
    for (const std::vector<Object>& piece : pieces)
        split_blocks(piece, !along_y, false, blocks, depth + 1);
}

// Tables ruled only across (booktabs: a rule above, one under the header, one below): runs of
// at least two horizontal rules of one left and right edge, each close under the one before.
// Each run's box is a table without rules to be tried on its words, unless a ruled table holds it.
std::vector<Rect> rule_only_tables(const std::vector<PathObject>& paths, const std::vector<Object>& ruled)
{
    constexpr float kThin = 2.0f, kShortest = 40.0f, kSameEdge = 2.0f, kLongestGap = 250.0f;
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

}  // namespace

void PDFLayout::compose_table_without_ai(std::vector<Object>& objects)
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
    for (const Rect& rect : rule_only_tables(paths, ruled))
        objects.emplace_back(kUnstandardTable, rect, 1.0f, -1);
}

void PDFLayout::compose_paragraph_without_ai(std::vector<Object>& objects, const std::vector<TextLine>& text_lines)
{
    if (text_lines.empty())
        return;
    for (const Rect& block : decompose_text_object_area(text_lines))
        objects.emplace_back(kParagraph, block, 1.0f, -1);
}

std::vector<Rect> PDFLayout::decompose_text_object_area(const std::vector<TextLine>& text_lines)
{
    static std::mutex classical_pdf_mutex;
    std::lock_guard<std::mutex> lock(classical_pdf_mutex);
    std::vector<Object> lines;
    lines.reserve(text_lines.size());
    for (const TextLine& line : text_lines)
        lines.emplace_back(kParagraph, line.rect, 1.0f, -1);
    std::vector<Rect> blocks;
    split_blocks(lines, true, false, blocks);
    return blocks;
}

}  // namespace nimbra::reconstruction
