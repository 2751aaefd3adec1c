// Lists as Word numbering: each item a numbered paragraph at its level. Items share one
// numbering definition while their counters continue those of the item before; where they do
// not, a new definition starts at the item's counters, so Word shows the numbers of the page.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "conversion/writers/word/docx_maker.h"

namespace nimbra::conversion::docx {

using namespace nimbra::base;

namespace {

// Whether `path` at `level` continues `previous` at `previous_level`.
bool continues(const std::vector<int32_t>& previous, int32_t previous_level, const std::vector<int32_t>& path,
               int32_t level)
{
    // Compares the first n counters and checks no bounds. The caller sees to it that each path
    // holds exactly level + 1 numbers, so n never runs past either vector.
    const auto equal_before = [&](int32_t n) {
        for (int32_t j = 0; j < n; ++j)
            if (previous[size_t(j)] != path[size_t(j)])
                return false;
        return true;
    };
    // On the same level the parents must match and the last counter rises by one: 2.3 is continued
    // by 2.4, but not by 2.5 or 3.4.
    if (level == previous_level)
        return equal_before(level) && path[size_t(level)] == previous[size_t(level)] + 1;
    // A deeper item keeps the whole previous path as its prefix, and each level it opens must
    // begin at 1: after 2 come 2.1 or 2.1.1, not 2.2.
    if (level > previous_level) {
        if (!equal_before(previous_level + 1))
            return false;
        for (int32_t j = previous_level + 1; j <= level; ++j)
            if (path[size_t(j)] != 1)
                return false;
        return true;
    }
    // A shallower item drops the deeper counters and adds one at its own level: after 2.3.1 both
    // 2.4 and 3 continue.
    return equal_before(level) && path[size_t(level)] == previous[size_t(level)] + 1;
}

}  // namespace

// Rewrites level texts below the top level whose placeholders are all %1, so that each shows its
// own counter: on the third level "%1." becomes "%3.". Texts that name another level, such as
// "%1.%2", stay as they are.
void DocxMaker::place_level_texts(ListNumberingStyle& style)
{
    for (size_t level = 1; level < style.levels.size(); ++level) {
        std::string& text = style.levels[level].level_text;
        bool only_first = false;
        for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
            size_t end = at + 1;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
                ++end;
            // A percent sign with no digit after it is literal text and does not decide the case.
            if (end == at + 1)
                continue;
            // The whole run of digits is compared, so "%10" does not pass for "%1". One other
            // placeholder is enough to leave the text alone.
            if (text.compare(at + 1, end - at - 1, "1") != 0) {
                only_first = false;
                break;
            }
            only_first = true;
        }
        if (!only_first)
            continue;
        const std::string own = "%" + std::to_string(level + 1);
        // The search goes on after the inserted text; a replacement that itself begins with "%1",
        // such as "%10", would otherwise be found again without end.
        for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + own.size()))
            text.replace(at, 2, own);
    }
}

void DocxMaker::make_list_by_list_object(nimdocx::List& list, ListObject* object, nimdocx::TextFrame* frame)
{
    if (!object)
        return;
    // Paragraphs go through this local binding. It starts as the caller's list and is replaced
    // each time the numbering has to start anew.
    nimdocx::List binding = list;
    std::vector<int32_t> previous;
    int32_t previous_level = -1;
    bool have_previous = false;
    const int32_t level_count = int32_t(object->numbering.levels.size());

    for (size_t i = 0; i < object->items.size(); ++i) {
        TextObject& item = object->items[i];
        // An item without lines gets no paragraph and does not count as the previous one. If item
        // 3 is skipped, item 4 no longer continues item 2 and opens a new definition starting at
        // 4.
        if (item.lines.empty())
            continue;
        std::vector<int32_t> path;
        int32_t level = 0;
        // The info list may be shorter than the items; an item beyond its end has no path and goes
        // to level 0.
        if (i < object->items_info.size()) {
            path = object->items_info[i].numbers;
            level = object->items_info[i].level;
            // A negative level is taken from the depth of the path: 2.1.3 gives level 2, counted
            // from zero.
            if (level < 0)
                level = path.empty() ? 0 : int32_t(path.size()) - 1;
        }
        if (level_count > 0)
            level = std::clamp(level, 0, level_count - 1);
        else if (level < 0)
            level = 0;
        // Brings the path to one number per level, as continues() indexes it by level. At level 2
        // a path of 4 becomes 4.1.1, and a longer path loses its tail.
        if (!path.empty() && path.size() != size_t(level + 1))
            path.resize(size_t(level + 1), 1);

        // The first numbered item never opens a definition here, since there is nothing before it
        // to compare with; it uses the list it was given.
        if (have_previous && !path.empty() && previous.size() == size_t(previous_level + 1) &&
            !continues(previous, previous_level, path, level)) {
            // The starts and texts are changed on a copy, so the object's own numbering keeps its
            // originals for the next restart. For a path of 3.2 the first level starts at 3, the
            // second at 2 and deeper ones at 1.
            ListNumberingStyle style = object->numbering;
            for (size_t j = 0; j < style.levels.size(); ++j)
                style.levels[j].start = j < path.size() ? path[j] : 1;
            place_level_texts(style);
            binding = document_.AppendCustomNumbering(style, frame);
            // The id is carried back into the object, so the next copy made for a restart begins
            // with it.
            if (style.num_id > 0)
                object->numbering.num_id = style.num_id;
            previous.clear();
            previous_level = -1;
            have_previous = false;
        }

        current_paragraph_ = binding.AppendParagraph(level);
        if (object->is_bookmark_target)
            append_bookmark(current_paragraph_, object->bookmark_point);
        current_paragraph_.SetFontSize(0);
        current_paragraph_.SetLineSpacingExactly(1);
        current_paragraph_.SetBeforeSpacing(0);
        current_paragraph_.SetAfterSpacing(0);

        // Picture spans of the items index the pictures the list holds.
        item.images = object->text.images;
        set_paragraph_text(current_paragraph_, item, true);
        // The pictures were lent to the item only for the call above, which looks them up by index
        // in the text it is given.
        item.images.clear();

        // Spacing before and line spacing replace the neutral values set ahead of the text.
        current_paragraph_.SetBeforeSpacing(nimdocx::Pt2Twip(item.space_before));
        if (!object->is_heading)
            current_paragraph_.SetRightIndent(int(nimdocx::Pt2Twip(item.right_indent) * 0.9));
        const float spacing = std::round(item.line_spacing);
        set_line_spacing(current_paragraph_, spacing, item.line_spacing_multiple != 0);

        // An item without a path leaves the remembered one in place, so the next numbered item is
        // compared with the last that had a path.
        if (!path.empty()) {
            previous = path;
            previous_level = level;
            have_previous = true;
        }
    }
}

}  // namespace nimbra::conversion::docx
