// Layout objects for a page the page analysis gave none for: ruled tables from its vector paths
// and paragraphs from the white space between its text lines.

#include <mutex>

#include "conversion/input/pdf_manager.h"
#include "conversion/paths/pdf_path.h"
#include "conversion/paths/pdf_path_algorithm.h"
#include "conversion/reconstruction/layout_sorter.h"
#include "conversion/reconstruction/pdf_layout.h"

namespace nimbra::reconstruction {

using namespace nimbra::base;

namespace {

// The union of the objects of every leaf under `root`, leaves in tree order.
void get_all_child_node_rect(const SortNode& root, std::vector<Rect>& result)
{
    visit_after_children(root, [&result](const SortNode& node) {
        if (!node.children.empty() || node.objects.empty())
            return;
        Rect block;
        for (const Object& o : node.objects)
            block.union_rect(o.position, false);
        result.push_back(block);
    });
}

}  // namespace

void PDFLayout::compose_table_without_ai(std::vector<Object>& objects)
{
    const std::vector<PathObject> paths = PDFPath::get_path_objects_from_page(PDFManager::get_page(), true);
    const std::vector<PathObject> segments = PDFPath::get_line_segments(paths, true);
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
    const SortNode tree = LayoutSorter::FindYGap(lines, 9);
    std::vector<Rect> blocks;
    get_all_child_node_rect(tree, blocks);
    return blocks;
}

}  // namespace nimbra::reconstruction
