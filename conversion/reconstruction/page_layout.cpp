#include "conversion/reconstruction/page_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_logger.h"

namespace nimbra::reconstruction {

using namespace nimbra::base;

PageObject shape_copy(const PageObject& object)
{
    PageObject copy(kFat, object.position, object.score, object.index);
    static_cast<Object&>(copy) = static_cast<const Object&>(object);
    return copy;
}

namespace {

const Rect& rect_of(const PageObject& o)
{
    return o.position;
}

// Truncation toward zero as a float-to-int conversion does it, kept inside int's range.
int trunc_int(float v)
{
    return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f));
}

std::vector<PageObject> shape_copies(const std::vector<PageObject>& objects)
{
    std::vector<PageObject> copies;
    copies.reserve(objects.size());
    for (const PageObject& o : objects)
        copies.push_back(shape_copy(o));
    return copies;
}

Column copy_column(const Column& column)
{
    Column copy;
    copy.rect = column.rect;
    copy.objects = shape_copies(column.objects);
    return copy;
}

PageObject column_group(const Rect& rect)
{
    PageObject group(kFat, rect, 0.0f, -1);
    group.type = kUnknown;
    return group;
}

void sort_left_to_right(std::vector<PageObject>& groups)
{
    nimbra::utils::merge_sort(groups, [](const PageObject& a, const PageObject& b) { return a.position.x0 < b.position.x1; });
}

// Rows that stand one below the other become one group; otherwise the column groups.
std::vector<PageObject> regroup(const std::vector<PageObject>& objects)
{
    if (PageLayout::group_by_rows(objects).size() == objects.size())
        return x_areas::union_all_objects(objects);
    return PageLayout::group_by_columns(objects);
}

bool meets_line(const PageObject& item, int y)
{
    return trunc_int(item.position.y0) <= y && y <= trunc_int(item.position.y1);
}

// Whether the item lies in the rows of `band`. A band is as wide as the page; its sides are not
// asked, so that an item running on past the page's side (a long line of a listing) belongs to
// the band of its rows all the same and is not lost from every band.
bool lies_inside(const Rect& item, const Rect& band)
{
    return std::floor(item.y0) >= band.y0 && std::floor(item.y1) <= band.y1;
}

std::vector<PageObject> filter_and_remove_contained(std::vector<PageObject>& items, const Rect& rect)
{
    std::vector<PageObject> inside;
    std::vector<PageObject> rest;
    for (PageObject& item : items) {
        if (lies_inside(item.position, rect))
            inside.push_back(std::move(item));
        else
            rest.push_back(std::move(item));
    }
    items = std::move(rest);
    return inside;
}

template <typename T>
void append(std::vector<T>& to, std::vector<T>&& from)
{
    for (T& item : from)
        to.push_back(std::move(item));
    from.clear();
}

// One rectangle item per object that shapes the sections. An item the x-area union would refuse
// (right truncating below left, or not finite) is dropped here, so one bad rectangle cannot cost
// the page its sections.
std::vector<PageObject> rectangle_items(const std::vector<PageObject>& objects)
{
    std::vector<PageObject> items;
    for (const PageObject& o : objects) {
        if (o.type == kHeader || o.type == kFooter)
            continue;
        if (o.type == kFigure && (!o.get_image() || o.get_image()->placement != 3))
            continue;
        if (const TextObject* text = o.get_text(); text && text->rotation > 0.0f)
            continue;
        const Rect& r = o.position;
        const bool finite = std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
        if (!finite || trunc_int(r.x1) < trunc_int(r.x0)) {
            NIMLogger::error() << "get_sections_from_rects\t" << "object left out of the sections, its rectangle is inverted";
            continue;
        }
        items.emplace_back(kFat, r, 1.0f, -1);
    }
    return items;
}

// A band of nothing but single text lines: a heading whose number stands apart from its title,
// or the heading lines of two columns side by side. Its gaps are those between words of a line,
// no gutters, so they do not keep the columns above and below it from being one run.
bool single_lines(const Column& band)
{
    if (band.objects.empty())
        return false;
    float lowest = std::numeric_limits<float>::max();
    for (const PageObject& group : band.objects)
        lowest = std::min(lowest, group.position.y1 - group.position.y0);
    constexpr float kLineHeight = 20.0f;
    return std::all_of(band.objects.begin(), band.objects.end(), [lowest](const PageObject& group) {
        const float height = group.position.y1 - group.position.y0;
        return height <= kLineHeight && height <= 1.5f * lowest + 1.0f;
    });
}

// A gap between the areas of `gaps_of` lies inside one area of `content`.
bool gutter_in_content(const XAreas& gaps_of, const XAreas& content)
{
    for (const XArea& g : x_areas::get_gaps_from_columns(gaps_of))
        for (const XArea& e : content)
            if (g.first >= e.first && g.second <= e.second)
                return true;
    return false;
}

// Two bands continue one run when no gutter of either lies inside the other's content; the gaps
// of a band of single lines are left out.
bool gutters_agree(const XAreas& a, bool a_lines, const XAreas& b, bool b_lines)
{
    return (a_lines || !gutter_in_content(a, b)) && (b_lines || !gutter_in_content(b, a));
}

// Whether pictures set at their places bind the column group `left` to `right`, the next one:
// at least two of them, each less than an em from `left` (or reaching into it) and standing on a
// line of a text in `right` less than an em before it. So the icon before each entry's name in a
// list of labelled entries (a label on a line of its own, the entries under it each an icon and
// a name) ties the labels' narrow column to the names' one: apart, they were many narrow
// columns, which read as a chart's boxes row by row, and the entries of the list's columns ran
// together line by line.
bool pictures_bind(const Rect& left, const Rect& right, const std::vector<PageObject>& objects)
{
    int binding = 0;
    for (const PageObject& picture : objects) {
        const Rect& f = picture.position;
        if (picture.type != kFigure || !picture.get_image() || picture.get_image()->placement == 3 ||
            f.x1 <= left.x0 || f.x0 >= right.x0 || f.y1 < right.y0 || f.y0 > right.y1)
            continue;
        const auto before_a_line = [&f, &left, &right](const PageObject& o) {
            const TextObject* text = o.get_text();
            if (!text || std::fabs(text->rotation) > 0.001f)
                return false;
            return std::any_of(text->lines.begin(), text->lines.end(), [&f, &left, &right](const TextLine& line) {
                const float em = line.spans.empty() ? 0.0f : line.spans.front().style.font_size;
                return line.rect.x0 >= right.x0 && line.rect.x0 <= right.x1 && line.rect.x0 > (f.x0 + f.x1) / 2 &&
                       line.rect.x0 - f.x1 < em && f.x0 - left.x1 < em &&
                       nimbra::utils::NIMAlgorithm::is_same_line(f, line.rect, true);
            });
        };
        if (std::any_of(objects.begin(), objects.end(), before_a_line) && ++binding >= 2)
            return true;
    }
    return false;
}

// The column groups of a band, left to right, with those that pictures bind joined.
void join_bound_groups(std::vector<PageObject>& groups, const std::vector<PageObject>& objects)
{
    for (size_t k = 0; k + 1 < groups.size();) {
        if (!pictures_bind(groups[k].position, groups[k + 1].position, objects)) {
            ++k;
            continue;
        }
        groups[k].position.union_rect(groups[k + 1].position, false);
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(k + 1));
    }
}

}  // namespace

namespace x_areas {

void x_area_union(XAreas& areas, const PageObject& object)
{
    x_area_union(areas, object.position);
}

void x_area_union(XAreas& areas, const Rect& rect)
{
    int l = trunc_int(rect.x0), r = trunc_int(rect.x1);
    if (r < l)
        throw std::invalid_argument("Invalid rectangle: x1 must be less than x2");
    for (size_t i = 0; i < areas.size();) {
        const XArea e = areas[i];
        if (r < e.first || e.second < l) {
            ++i;
            continue;
        }
        l = std::min(l, e.first);
        r = std::max(r, e.second);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
    }
    areas.emplace_back(l, r);
    std::sort(areas.begin(), areas.end());
}

XAreas get_gaps_from_columns(const XAreas& areas)
{
    XAreas gaps;
    for (size_t i = 0; i + 1 < areas.size(); ++i)
        if (areas[i].second != -1)
            gaps.emplace_back(areas[i].second, areas[i + 1].first);
    return gaps;
}

bool is_mergeable(const XAreas& a, const XAreas& b)
{
    return gutters_agree(a, false, b, false);
}

XAreas merge_x_areas(const XAreas& a, const XAreas& b)
{
    XAreas merged = a;
    for (const XArea& e : b)
        x_area_union(merged, Rect{float(e.first), 0, float(e.second), 0});
    return merged;
}

XAreas get_x_pairs_from_layout_column(const Column& column)
{
    XAreas pairs;
    for (const PageObject& o : column.objects)
        pairs.emplace_back(trunc_int(o.position.x0), trunc_int(o.position.x1));
    return pairs;
}

std::vector<PageObject> union_all_objects(const std::vector<PageObject>& objects)
{
    std::vector<PageObject> result;
    if (objects.empty()) {
        result.push_back(column_group(Rect{}));
        return result;
    }
    PageObject all = shape_copy(objects.front());
    for (size_t i = 1; i < objects.size(); ++i)
        all.position.union_rect(objects[i].position, false);
    result.push_back(std::move(all));
    return result;
}

}  // namespace x_areas

using namespace x_areas;

std::vector<PageObject> PageLayout::group_by_columns(const std::vector<PageObject>& objects)
{
    if (objects.size() < 2)
        return shape_copies(objects);
    const size_t n = objects.size();
    std::vector<bool> visited(n, false);
    std::vector<PageObject> groups;
    Rect group;
    size_t visited_count = 0;
    while (visited_count < n) {
        bool marked = false;
        for (size_t i = 0; i < n; ++i) {
            if (visited[i])
                continue;
            const Rect& o = objects[i].position;
            if (is_valid_rect(group) && (o.x0 >= group.x1 || group.x0 >= o.x1))
                continue;
            visited[i] = true;
            ++visited_count;
            marked = true;
            if (is_valid_rect(o))
                group.union_rect(o, false);
        }
        if (!marked) {
            if (is_valid_rect(group))
                groups.push_back(column_group(group));
            group = Rect{};
        }
    }
    if (is_valid_rect(group))
        groups.push_back(column_group(group));
    return groups;
}

std::vector<std::vector<PageObject>> PageLayout::group_by_rows(const std::vector<PageObject>& objects)
{
    const size_t n = objects.size();
    std::vector<bool> visited(n, false);
    std::vector<std::vector<PageObject>> rows;
    std::vector<PageObject> row;
    size_t visited_count = 0;
    while (visited_count < n) {
        bool added = false;
        for (size_t i = 0; i < n; ++i) {
            if (visited[i])
                continue;
            const Rect& o = objects[i].position;
            if (!row.empty()) {
                const Rect r = box_union(row, rect_of);
                if (!(o.y0 < r.y1 && r.y0 < o.y1))
                    continue;
            }
            row.push_back(shape_copy(objects[i]));
            visited[i] = true;
            ++visited_count;
            added = true;
        }
        if (!added && !row.empty())
            rows.push_back(std::move(row)), row.clear();
    }
    if (!row.empty())
        rows.push_back(std::move(row));
    return rows;
}

Column PageLayout::get_prepare_column_object(const std::vector<PageObject>& objects)
{
    Column column;
    column.objects = group_by_columns(objects);
    sort_left_to_right(column.objects);
    column.rect = box_union(column.objects, rect_of);
    return column;
}

void PageLayout::merge_columns(std::vector<Column>& columns)
{
    if (columns.empty())
        return;
    if (columns.size() == 1) {
        Column& only = columns.front();
        if (group_by_rows(only.objects).size() == only.objects.size())
            only.objects = union_all_objects(only.objects);
        return;
    }

    std::vector<Column> merged;
    XAreas run_x, latest_x;
    bool run_lines = false, latest_lines = false;
    std::vector<PageObject> run_objects;
    Rect run_rect;
    Column held;
    const auto start_run = [&](const Column& c) {
        run_x = latest_x = get_x_pairs_from_layout_column(c);
        run_lines = latest_lines = single_lines(c);
        run_objects = shape_copies(c.objects);
        run_rect = c.rect;
        held = copy_column(c);
    };
    const auto close_as_column = [&merged](const Rect& rect, const std::vector<PageObject>& objects) {
        Column column;
        column.rect = rect;
        column.objects = regroup(objects);
        sort_left_to_right(column.objects);
        merged.push_back(std::move(column));
    };

    for (size_t k = 0; k < columns.size(); ++k) {
        const Column& c = columns[k];
        const bool last = k + 1 == columns.size();
        if (run_x.empty()) {
            start_run(c);
            if (last)
                merged.push_back(copy_column(c));
            continue;
        }
        const XAreas x = get_x_pairs_from_layout_column(c);
        const bool lines = single_lines(c);
        if (gutters_agree(run_x, run_lines, x, lines) && gutters_agree(latest_x, latest_lines, x, lines)) {
            XAreas united = merge_x_areas(run_x, x);
            run_lines = run_lines && lines;
            // A band of single lines says nothing of the gutters the next band must keep.
            if (!lines || latest_lines) {
                latest_x = x;
                latest_lines = lines;
            }
            append(run_objects, shape_copies(c.objects));
            run_rect.union_rect(c.rect, false);
            if (last)
                close_as_column(run_rect, run_objects);
            run_x = std::move(united);
            held.rect = run_rect;
            held.objects = shape_copies(run_objects);
        } else {
            close_as_column(held.rect, held.objects);
            start_run(c);
            if (last)
                merged.push_back(copy_column(c));
        }
    }
    columns = std::move(merged);
}

void PageLayout::split_straddling_objects(const Column& column, std::vector<PageObject>& objects, Page* page,
                                          bool texts_only)
{
    const Rect& c = column.rect;
    const auto straddles = [&c, texts_only](const PageObject& o) {
        const Rect& r = o.position;
        return r.x0 < c.x1 && c.x0 < r.x1 && r.y0 < c.y1 && c.y0 < r.y1 && std::floor(r.y1) > c.y1 &&
               (!texts_only || o.get_text());
    };
    std::vector<PageObject> kept;
    for (PageObject& r : objects) {
        if (!straddles(r) || r.type == kFigure)
            continue;
        if (const TextObject* text = r.get_text()) {
            PageObject upper(r.type, r.position, r.score, -1);
            PageObject lower(r.type, r.position, r.score, -1);
            upper.position.y1 = c.y1 - 1;
            lower.position.y0 = c.y1;
            upper.get_text()->position = upper.position;
            lower.get_text()->position = lower.position;
            for (const TextLine& line : text->lines) {
                const float cx = (line.rect.x0 + line.rect.x1) / 2, cy = (line.rect.y0 + line.rect.y1) / 2;
                if (texts_only) {
                    // Every line goes on in one of the parts, one whose middle lies in the seam
                    // between them too: the texts are all the flow has of it.
                    PageObject& part = cy < c.y1 ? upper : lower;
                    part.get_text()->rotation = line.angle;
                    part.get_text()->lines.push_back(line);
                    continue;
                }
                for (PageObject* part : {&upper, &lower}) {
                    const Rect& p = part->position;
                    if (cx >= p.x0 && cx <= p.x1 && cy >= p.y0 && cy <= p.y1) {
                        part->get_text()->rotation = line.angle;
                        part->get_text()->lines.push_back(line);
                        break;
                    }
                }
            }
            const bool any = !upper.get_text()->lines.empty() || !lower.get_text()->lines.empty();
            if (!upper.get_text()->lines.empty())
                kept.push_back(std::move(upper));
            if (!lower.get_text()->lines.empty())
                kept.push_back(std::move(lower));
            if (!any) {
                PageObject whole(r.type, r.position, r.score, -1);
                whole.get_text()->rotation = text->rotation;
                whole.get_text()->lines = text->lines;
                kept.push_back(std::move(whole));
            }
            continue;
        }
        PageObject member(r.type, r.position, 1.0f, -1);
        if (TableObject* table = r.get_table())
            *member.get_table() = std::move(*table);
        else if (ListObject* list = r.get_list())
            *member.get_list() = std::move(*list);
        else if (CatalogueObject* contents = r.get_catalogue())
            *member.get_catalogue() = std::move(*contents);
        else if (ReferenceObject* references = r.get_reference())
            *member.get_reference() = std::move(*references);
        FatObject fat;
        fat.single_column = r.type != kStandardTable && r.type != kUnstandardTable;
        fat.objects.push_back(std::move(member));
        fat.rect = box_union(fat.objects, rect_of);
        page->fat_objects.push_back(std::move(fat));
    }
    std::erase_if(objects, [&straddles](const PageObject& o) { return straddles(o) && o.type != kFigure; });
    append(objects, std::move(kept));
}

Section PageLayout::create_section(int column_count, Column& column, float reference)
{
    Section section;
    section.column_count = 1;
    if (column.objects.empty())
        return section;
    for (const PageObject& group : group_by_columns(column.objects)) {
        Column c;
        c.rect = group.position;
        section.columns.push_back(std::move(c));
    }
    section.rect = box_union(section.columns, [](const Column& c) -> const Rect& { return c.rect; });
    section.top_offset = section.rect.y0 - reference;
    section.column_count = column_count;
    return section;
}

void PageLayout::close_section(int column_count, Column& column, float reference, Page* page, bool first_pass)
{
    Section section = create_section(column_count, column, reference);
    if (is_valid_rect(section.rect) && !section.columns.empty()) {
        section.first_pass = first_pass;
        page->sections.push_back(std::move(section));
    }
    if (!page->sections.empty()) {
        Rect& last = page->sections.back().rect;
        last.y0 = std::min(column.rect.y0, last.y0);
        last.y1 = std::max(column.rect.y1, last.y1);
    }
}

void PageLayout::get_sections_from_rects(const utils::ConvertSettings& settings, std::vector<PageObject>& objects,
                                         Page* page, bool first_pass)
{
    // 1, 2. Rectangle items in reading order.
    std::vector<PageObject> pending = rectangle_items(objects);
    nimbra::utils::merge_sort(pending, [](const PageObject& a, const PageObject& b) {
        if (nimbra::utils::NIMAlgorithm::is_same_line(a.position, b.position, true))
            return a.position.x0 < b.position.x0;
        return a.position.y0 < b.position.y0;
    });
    // 3. Cut lines.
    std::set<int> cuts;
    for (const PageObject& item : pending) {
        cuts.insert(trunc_int(item.position.y0));
        cuts.insert(trunc_int(item.position.y1));
    }
    if (cuts.empty())
        return;

    // 4-7. The sweep.
    const float width = PDFManager::get_page_width();
    const int last_line = *cuts.rbegin();
    Rect band{0, -1, width, -1};
    bool top_set = false;
    std::vector<PageObject> carried;
    XAreas band_x, reference_x;
    size_t reference_count = 0;
    std::vector<Column> band_columns;

    // Items inside the band go on to the carried items; the ones crossing the line go back to
    // the pending items, or are carried too at the last line, where the band column is made.
    const auto take_contained = [&](std::vector<PageObject>& band_items, int y) {
        std::vector<PageObject> taken = filter_and_remove_contained(band_items, band);
        const std::vector<PageObject>& taken_ref = taken;
        XAreas taken_x;
        for (const PageObject& t : taken_ref)
            taken_x.emplace_back(trunc_int(t.position.x0), trunc_int(t.position.x1));
        append(carried, std::move(taken));
        if (y == last_line) {
            append(carried, std::move(band_items));
            band_columns.push_back(get_prepare_column_object(carried));
        } else {
            append(pending, std::move(band_items));
        }
        return taken_x;
    };

    for (const int y : cuts) {
        if (!top_set) {
            band.y0 = float(y);
            top_set = true;
            continue;
        }
        band.y1 = float(y);

        std::vector<PageObject> band_items;
        std::vector<PageObject> still_pending;
        for (PageObject& item : pending) {
            if (lies_inside(item.position, band) || meets_line(item, y))
                band_items.push_back(std::move(item));
            else
                still_pending.push_back(std::move(item));
        }
        pending = std::move(still_pending);
        for (const PageObject& item : band_items)
            x_area_union(band_x, item);

        if (reference_count == 0) {
            reference_count = band_x.size();
            XAreas taken_x = take_contained(band_items, y);
            reference_x.insert(reference_x.end(), taken_x.begin(), taken_x.end());
            continue;
        }

        XAreas line_x;
        for (const std::vector<PageObject>* from : {&pending, &band_items, &carried})
            for (const PageObject& item : *from)
                if (meets_line(item, y))
                    x_area_union(line_x, item);
        const bool goes_on = line_x.size() == reference_count ? is_mergeable(reference_x, line_x) : band_items.empty();
        if (goes_on) {
            take_contained(band_items, y);
            reference_x = std::move(line_x);
            continue;
        }

        for (PageObject& item : band_items) {
            if (item.position.y1 > float(y)) {
                const float former = item.position.y1;
                item.position.y1 = float(y) - 1;
                if (former - float(y) > 1.0f) {
                    PageObject below = shape_copy(item);
                    below.position.y0 = float(y);
                    below.position.y1 = former;
                    pending.push_back(std::move(below));
                }
            }
            carried.push_back(std::move(item));
        }
        band_columns.push_back(get_prepare_column_object(carried));
        carried.clear();
        band_x.clear();
        band.y0 = float(y);
        reference_count = 0;
        reference_x = std::move(line_x);
    }

    // 8. Band columns whose gutters agree merged.
    merge_columns(band_columns);

    // 9. Sections.
    const float reference = float(last_line);
    const float text_width = width - page->margins[0] - page->margins[2];
    for (Column& band_column : band_columns) {
        // Many narrow columns side by side are no columns of text but the labelled boxes of a
        // chart (the cells of a periodic table, say): the band is read row by row, as one column.
        // A chart's boxes stand in rows, several to a column; a table's narrow columns of figures
        // stand one block each, side by side, and stay columns.
        const Rect& b = band_column.rect;
        const auto boxes = std::count_if(objects.begin(), objects.end(), [&b](const PageObject& o) {
            const float cx = (o.position.x0 + o.position.x1) / 2, cy = (o.position.y0 + o.position.y1) / 2;
            return cx >= b.x0 && cx <= b.x1 && cy >= b.y0 && cy <= b.y1;
        });
        const auto narrow = [boxes, text_width](const std::vector<PageObject>& groups) {
            return groups.size() >= 4 && size_t(boxes) >= 2 * groups.size() &&
                   std::all_of(groups.begin(), groups.end(), [text_width](const PageObject& group) {
                       return group.position.x1 - group.position.x0 < text_width / 5;
                   });
        };
        bool narrow_only = narrow(band_column.objects);
        if (narrow_only) {
            // The narrow columns of labels and names that pictures bind are the columns of a
            // list, no chart, when so joined they are too few or too wide to be a chart's.
            std::vector<PageObject> joined = shape_copies(band_column.objects);
            join_bound_groups(joined, objects);
            if (!narrow(joined)) {
                band_column.objects = std::move(joined);
                narrow_only = false;
            }
        }
        if (narrow_only)
            band_column.objects = union_all_objects(band_column.objects);
        const int count = static_cast<int>(band_column.objects.size());
        if (!band_column.objects.empty()) {
            for (PageObject& group : band_column.objects)
                if (group.position.x1 - group.position.x0 < 15.0f)
                    group.position.x1 = group.position.x0 + 15.0f;
            band_column.objects.front().position.x0 = page->margins[0];
        }
        // A text reaching down past its band (a slide's note box beside the code it explains)
        // goes on in the bands below in its pieces: whole, it held its band's columns open down
        // to its end, and the bands under it started there.
        if (settings.convert_type == kConvertWord || settings.convert_type == kConvertRtf)
            split_straddling_objects(band_column, objects, page, settings.convert_type == kConvertRtf);
        const size_t sections = page->sections.size();
        close_section(count, band_column, reference, page, first_pass);
        if (narrow_only && page->sections.size() > sections)
            page->sections.back().chart = true;
    }
}

}  // namespace nimbra::reconstruction
