/*
 * Takes a page through its stages and, in the main one, hands the rebuilt objects out to the
 * columns of the page's sections. Headers and footers are settled first, since they exchange
 * objects with the page; the sections are then walked in order with one running `y`, the bottom of
 * what has been laid out so far, from which the parsers measure the room above the next object.
 * Objects that no column took go to the first column, and the page's fat objects come last.
 * Objects are moved out of the caller's vector, so one taken by a column is gone for the later
 * ones.
 */
#include "conversion/reconstruction/pdf_engine.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <iterator>

#include "conversion/reconstruction/pdf_postprocessor.h"
#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/string_utils.h"

namespace nimbra::reconstruction {

using base::PageObject;
using base::Rect;

// Copies field by field: a setting that the preprocessor comes to need has to be added here too,
// or it keeps its default there.
PreprocessSettings preprocess_settings(const utils::ConvertSettings& settings)
{
    PreprocessSettings out;
    out.ocr_unmapped_spans = settings.ocr_unmapped_spans;
    out.convert_type = settings.convert_type;
    out.fixed_layout = settings.fixed_layout;
    out.span_join_gap = settings.span_join_gap;
    out.line_join_gap = settings.line_join_gap;
    return out;
}

// The values are handed over by position, so the fields of PageMatrix must stay in the order a to
// f.
PageMatrix page_matrix(const base::Matrix& m)
{
    return {m.a, m.b, m.c, m.d, m.e, m.f};
}

namespace {

// Whether `text` is one list marker alone: a single sign that is neither a letter nor a digit
// (a bullet, a dash, an asterisk, or a drawn glyph the font gives no character for).
bool is_marker_text(const base::TextObject& text)
{
    if (text.lines.size() != 1) return false;
    std::wstring chars = utils::StringUtils::utf8_to_wide_lossy(text.get_text(false));
    // Spaces go before the count, so " - " passes as one sign, while "1", "a" and "--" fail.
    std::erase(chars, L' ');
    return chars.size() == 1 && !std::iswalnum(chars[0]);
}

}  // namespace

// Compares an object with its direct successor alone, so the objects must already be sorted. After
// a join `k` stays put and the same paragraph is tried against its new neighbour.
void Engine::join_item_markers(std::vector<PageObject>& objects)
{
    // An item's bullet drawn as an object of its own sits lower than the top of the line it
    // starts, so it sorts after the whole paragraph that line is in (items set close together
    // are one paragraph), and the room above what follows is measured from it. It is the start
    // of that line, and joins it there.
    for (size_t k = 0; k + 1 < objects.size();) {
        PageObject& item = objects[k];
        PageObject& marker = objects[k + 1];
        base::TextObject* text = base::is_paragraph_kind(item.type) ? item.get_text() : nullptr;
        base::TextObject* bullet = base::is_paragraph_kind(marker.type) ? marker.get_text() : nullptr;
        base::TextLine* beside = nullptr;
        if (text != nullptr && bullet != nullptr && is_marker_text(*bullet)) {
            const Rect& m = bullet->lines.front().rect;
            const float middle = (m.y0 + m.y1) / 2;
            for (base::TextLine& line : text->lines) {
                const float size = line.rect.y1 - line.rect.y0;
                // The marker's middle must lie within the line's height, and its right edge at
                // most 0.5 past the line's left edge and no more than three line heights before
                // it. For a line from y 100 to 112 starting at x 90, a bullet at x 72–78 and y
                // 104–110 has its middle at 107 and a gap of 12 against a limit of 36, so it
                // joins.
                if (line.horizontal && middle >= line.rect.y0 && middle <= line.rect.y1 && m.x1 <= line.rect.x0 + 0.5f &&
                    line.rect.x0 - m.x1 <= 3 * size) {
                    beside = &line;
                    break;
                }
            }
        }
        if (beside == nullptr) {
            ++k;
            continue;
        }
        for (base::TextSpan& span : bullet->lines.front().spans) beside->spans.push_back(std::move(span));
        beside->cleanup();
        // The line has grown to the left, so the boxes of the text and of its object are refitted;
        // sorting and measuring later go by the object's box.
        text->position = base::box_union(text->lines, [](const base::TextLine& l) -> const Rect& { return l.rect; });
        item.position = text->position;
        objects.erase(objects.begin() + std::ptrdiff_t(k + 1));  // the next object may be a bullet of it too
    }
}

void Engine::sort_pageobject(std::vector<PageObject>& objects, bool horizontal)
{
    // Being on one line need not carry over from neighbour to neighbour, so this comparison may
    // not be the strict weak order that std::sort requires. Do not swap the algorithm without
    // checking that.
    utils::merge_sort(objects, [horizontal](const PageObject& a, const PageObject& b) {
        const bool same = utils::NIMAlgorithm::is_same_line(a.position, b.position, horizontal);
        if (horizontal) return same ? a.position.x0 < b.position.x0 : a.position.y0 < b.position.y0;
        return same ? a.position.y0 < b.position.y0 : a.position.x0 > b.position.x0;
    });
}

namespace {

bool is_text_kind(base::ObjectType type)
{
    return base::is_paragraph_kind(type) || type == base::kTitle;
}

// A header or footer object that leaves its band, or a page object that enters one: text kinds
// become plain paragraphs holding the text, figures keep their picture, other kinds have no
// place there and none is made.
std::optional<PageObject> moved(PageObject& object)
{
    if (is_text_kind(object.type)) {
        base::TextObject* text = paragraph_of(object);
        if (text == nullptr) return std::nullopt;
        PageObject paragraph(base::kParagraph, object.position, object.score, -1);
        base::TextObject* target = paragraph.get_text();
        // The move assignment replaces the base part of the new paragraph as well, so that part is
        // saved first and put back afterwards; without this the paragraph would take on the base
        // fields of the object it came from.
        const base::Object base_fields = *target;
        *target = std::move(*text);
        static_cast<base::Object&>(*target) = base_fields;
        return paragraph;
    }
    if (object.type == base::kFigure) {
        PageObject figure(base::kFigure, object.position, 0, -1);
        if (base::ImageObject* image = object.get_image()) {
            const base::Object base_fields = *figure.get_image();
            *figure.get_image() = std::move(*image);
            static_cast<base::Object&>(*figure.get_image()) = base_fields;
        }
        return figure;
    }
    // Both callers drop an object for which nothing is answered, so it disappears from band and
    // page alike.
    return std::nullopt;
}

// An entry ends in one of three ways: it stays, it goes back to the page's objects as a new
// paragraph or figure, or it is dropped. Text entries without lines are dropped even where their
// place is right.
template <typename Stays>
void band_check(std::vector<PageObject>& band, std::vector<PageObject>& objects, Stays stays)
{
    std::vector<PageObject> kept;
    for (auto& entry : band) {
        const base::TextObject* text = paragraph_of(entry);
        if (is_text_kind(entry.type) && (text == nullptr || text->lines.empty())) continue;
        if (stays(entry.position)) {
            kept.push_back(std::move(entry));
        } else if (auto object = moved(entry)) {
            objects.push_back(std::move(*object));
        }
    }
    band = std::move(kept);
}

template <typename InBand>
void take_band_objects(std::vector<PageObject>& objects, std::vector<PageObject>& band, InBand in_band)
{
    std::vector<PageObject> kept;
    for (auto& object : objects) {
        // The middle decides, so an object from y 20 to 40 is judged at 30 and may reach past the
        // band's edge.
        if (!in_band((object.position.y0 + object.position.y1) * 0.5f)) {
            kept.push_back(std::move(object));
        } else if (auto entry = moved(object)) {
            band.push_back(std::move(*entry));
        }
    }
    objects = std::move(kept);
}

Rect union_of(const std::vector<PageObject>& objects)
{
    return base::box_union(objects, [](const PageObject& o) -> const Rect& { return o.position; });
}

bool is_figure_placed(const PageObject& object)
{
    if (object.type != base::kFigure) return false;
    const base::ImageObject* image = object.get_image();
    // Within sections of several columns the placement is reset to 0 before the walk, so a figure
    // that passes this test during processing comes from a single-column section.
    return image != nullptr && image->placement == 3;
}

bool overlaps(const Rect& a, const Rect& b)
{
    // Strict comparisons: boxes that merely share an edge do not overlap, so an object ending at x
    // 300 is not taken by a column starting there.
    return a.x0 < b.x1 && a.x1 > b.x0 && a.y0 < b.y1 && a.y1 > b.y0;
}

// Moves the objects of `objects` overlapping `rect` to the end of `column`.
void take_column_objects(std::vector<PageObject>& objects, const Rect& rect, std::vector<PageObject>& column)
{
    // The partition is stable on both sides, so the taken objects and those left behind keep their
    // order. The tail is erased afterwards because it holds moved-from objects.
    auto first = std::stable_partition(objects.begin(), objects.end(),
                                       [&](const PageObject& o) { return !overlaps(o.position, rect); });
    column.insert(column.end(), std::make_move_iterator(first), std::make_move_iterator(objects.end()));
    objects.erase(first, objects.end());
}

}  // namespace

// The base class is initialised before the members, so `settings_` is already filled when the
// parsers are built from it.
PDFEngine::PDFEngine(VTQPDFPage* page, const base::ConvertOptions& options, const base::Matrix& matrix,
                     utils::ConvertSettings settings)
    : Engine(page, options, matrix, settings),
      preprocessor_(page, page_matrix(matrix), preprocess_settings(settings)),
      text_parser_(settings_),
      catalogue_parser_(settings_)
{
    // Plain text holds no pictures: they are not cut from a drawing of the page for it.
    preprocessor_.set_contain_image(options.contain_image && settings.convert_type != base::kConvertTxt);
    preprocessor_.set_contain_annot(options.contain_annotation);
}

int PDFEngine::preprocess(std::vector<base::Object>& objects, std::vector<base::TextLine>& lines,
                          std::vector<base::TableObject>* tables, base::Page* page)
{
    text_lines_.insert(text_lines_.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    lines.clear();
    // The lines must be in `text_lines_` by now, since the preprocessor works on the engine's own
    // vectors and the caller's has been emptied.
    const int code = preprocessor_.page_preprocess(objects, tables, page, text_lines_, column_text_lines_);
    const std::vector<base::Object>& unruled = preprocessor_.unruled_tables();
    // Added after the preprocessing that finds them, and whatever its code was; they are copied,
    // so the preprocessor keeps its own list.
    objects.insert(objects.end(), unruled.begin(), unruled.end());
    return code;
}

int PDFEngine::postprocess(base::Page* page)
{
    return PDFPostprocessor::page_postprocess(page, settings_.convert_type);
}

void PDFEngine::parse_page_object(base::Page* page, PageObject& object, const Rect& rect, float y,
                                  PageObject* previous)
{
    switch (object.type) {
    case base::kOrderedList:
    case base::kTitle:
    case base::kUnorderedList:
        // Titles are handled through their list as well. An object without the content its kind
        // calls for is left unmeasured, here and in the cases below.
        if (base::ListObject* list = object.get_list())
            list_parser_.parse(*page, rect, settings_.convert_type, text_parser_, y, list, options_.enable_ocr);
        return;
    case base::kStandardTable:
    case base::kUnstandardTable:
        if (base::TableObject* table = object.get_table()) table_parser_.parse(*page, rect, text_parser_, y, table);
        return;
    case base::kCatalogue:
        if (base::CatalogueObject* catalogue = object.get_catalogue())
            catalogue_parser_.parse(*page, rect, text_parser_, y, catalogue, options_.enable_ocr);
        return;
    case base::kReference:
        if (base::ReferenceObject* reference = object.get_reference())
            reference_parser_.parse(*page, rect, text_parser_, y, reference);
        return;
    default:
        // Kinds not handled above, such as figures, pass through unmeasured. `previous` matters to
        // this case alone.
        if (base::is_paragraph_kind(object.type))
            text_parser_.parse_spacing(rect, nullptr, y, object.get_text(), previous, false);
        return;
    }
}

// Measures the objects in order, each from where the ones before it left `y`. How far an object
// moves `y` depends on its kind, so measuring has to come before the move.
float PDFEngine::walk_column(base::Page* page, base::Column& column, const Rect& rect, float y)
{
    PageObject* previous = nullptr;
    for (size_t i = 0; i < column.objects.size(); ++i) {
        PageObject& object = column.objects[i];
        parse_page_object(page, object, rect, y, previous);
        const bool placed = is_figure_placed(object);
        // Taken before `y` moves past the figure: with `y` at 200 and the figure's top at 230, the
        // space is 30.
        if (placed) object.get_image()->space_before = object.position.y0 - y;
        if (is_text_kind(object.type)) {
            const base::TextObject* text = paragraph_of(object);
            // A text whose box takes in the ones after it (a paragraph run on round a framed
            // line of code) leaves the flow at its own bottom: measured from theirs, the next
            // text's room above counted the paragraph's lines below them again.
            if (text == nullptr || std::fabs(text->rotation) <= 0.001f) y = std::max(y, object.position.y1);
            previous = &object;
        } else if (object.type == base::kFigure) {
            // A placed figure at the end of the column leaves `y` alone; process reads its bottom
            // through `last_column_object_` and applies it to just those columns of a following
            // band that lie under it. Other figures do not move `y`.
            if (placed && i + 1 < column.objects.size()) y = object.position.y1;
        } else {
            y = object.position.y1;
        }
    }
    // Points into the column's vector, so it holds only as long as that vector is not changed; an
    // empty column sets it to null.
    last_column_object_ = column.objects.empty() ? nullptr : &column.objects.back();
    return y;
}

int PDFEngine::process(std::vector<PageObject>* objects, base::Page* page, bool was_horizontal)
{
    if (objects == nullptr || page == nullptr) return 0;
    if (objects->empty() && page->sections.empty() && page->fat_objects.empty()) return 0;
    // Has to run before the columns are filled: they take objects by overlap and would claim those
    // that belong to a band, and entries sent back from a band still need a column.
    process_page_headerfooter(objects, *page);

    float y = page->content_rect.y0;
    last_column_object_ = nullptr;
    float band_bottom = 0;
    const Rect& content = page->content_rect;
    for (base::Section& section : page->sections) {
        // A section marked as first pass is skipped on a page processed turned; its columns take
        // no objects here.
        if (!was_horizontal && section.first_pass) continue;
        for (base::Column& column : section.columns) {
            // The columns of a band stand side by side, so `y` is set back to this value after
            // each of them.
            const float y0 = y;
            column.objects.clear();
            take_column_objects(*objects, column.rect, column.objects);
            std::stable_sort(column.objects.begin(), column.objects.end(),
                             [&](const PageObject& a, const PageObject& b) {
                                 return page->horizontal ? a.position.y0 < b.position.y0
                                                         : a.position.x0 > b.position.x0;
                             });
            // The boxes of one row of a chart start a little higher or lower as their labels' glyphs
            // reach; they are read left to right.
            if (section.chart && page->horizontal) sort_pageobject(column.objects, true);
            // Relies on the top-to-bottom order made above, since it looks at neighbours only, and
            // must precede the walk so that a bullet is not measured as a paragraph.
            if (page->horizontal) join_item_markers(column.objects);
            Rect rect = column.rect;
            // A lone column is measured against the whole content area. A single column among
            // several sections keeps its own top and bottom but takes the content's sides: a
            // column from 80 to 500 in content from 72 to 540 is measured from 72.
            if (page->sections.size() == 1 && section.column_count == 1) {
                rect = content;
            } else if (section.column_count == 1) {
                rect = Rect{content.x0, column.rect.y0, content.x1, column.rect.y1};
            }
            if (section.column_count < 2) {
                y = walk_column(page, column, rect, y);
                continue;
            }
            for (PageObject& object : column.objects) {
                if (object.type == base::kFigure && object.get_image() != nullptr) object.get_image()->placement = 0;
            }
            float y1 = y0;
            // A placed figure that ended the section above pushes down just the columns it reaches
            // over. With `y0` at 300 and a figure at x 72–250 ending at 340, a column at 72–290
            // starts at 340 and one at 310–540 at 300.
            if (last_column_object_ != nullptr && is_figure_placed(*last_column_object_) &&
                column.rect.x0 < last_column_object_->position.x1 && last_column_object_->position.x0 < column.rect.x1) {
                y1 = last_column_object_->position.y1;
            }
            // The walk remembers this column's last object; the band's later columns look at
            // the object above the band.
            PageObject* above = last_column_object_;
            y1 = walk_column(page, column, rect, y1);
            last_column_object_ = above;
            band_bottom = std::max(band_bottom, y1);
            y = y0;
        }
        // The next section starts below the longest column: if the columns end at 500 and 620, it
        // starts from 620.
        if (section.column_count >= 2) y = band_bottom;
    }

    if (!page->sections.empty() && !page->sections.front().columns.empty()) {
        base::Column& first = page->sections.front().columns.front();
        // What is left overlapped no column that was filled. It is measured from the content's top
        // without a previous object, then moved; the erase comes last because `object` refers to
        // the element it removes.
        while (!objects->empty()) {
            PageObject& object = objects->front();
            parse_page_object(page, object, first.rect, content.y0, nullptr);
            first.objects.push_back(std::move(object));
            objects->erase(objects->begin());
        }
        // The leftovers were appended at the end, so the column is put in order again; the
        // measurements already made are not redone.
        if (page->sections.front().chart && page->horizontal)
            sort_pageobject(first.objects, true);
        else
            std::stable_sort(first.objects.begin(), first.objects.end(),
                             [](const PageObject& a, const PageObject& b) { return a.position.y0 < b.position.y0; });
    }
    process_fat_objects(page);
    return 0;
}

void PDFEngine::process_fat_objects(base::Page* page)
{
    for (base::FatObject& fat : page->fat_objects) {
        sort_pageobject(fat.objects, true);
        // After the sort, objects on one line are neighbours, so comparing pairs is enough. Two of
        // them side by side, neither a figure, rule out a single column; the flag is only ever
        // cleared here.
        for (size_t i = 1; i < fat.objects.size(); ++i) {
            const PageObject& earlier = fat.objects[i - 1];
            const PageObject& later = fat.objects[i];
            if (earlier.type != base::kFigure && later.type != base::kFigure &&
                utils::NIMAlgorithm::is_same_line(later.position, earlier.position, true)) {
                fat.single_column = false;
                break;
            }
        }
        if (!fat.single_column) {
            // Each object is measured against its own box from its own top, so its neighbours do
            // not enter into its indents or the room above it.
            for (PageObject& object : fat.objects) parse_page_object(page, object, object.position, object.position.y0, nullptr);
            continue;
        }
        float y = fat.rect.y0;
        for (PageObject& object : fat.objects) {
            parse_page_object(page, object, fat.rect, y, nullptr);
            // Figures leave `y` where it is, so the next object's room above is measured from the
            // last object that was not a figure.
            if (object.type != base::kFigure) y = object.position.y1;
            if (base::CatalogueObject* catalogue = object.type == base::kCatalogue ? object.get_catalogue() : nullptr) {
                for (base::CatalogueBody& entry : catalogue->entries) {
                    // Centred entries are set to the left after the parser has run; other
                    // alignments stay as they are, and objects outside a single column are not
                    // touched.
                    if (entry.paragraph.alignment == base::kAlignCenter) entry.paragraph.alignment = base::kAlignLeft;
                }
            }
            if (base::ReferenceObject* reference = object.type == base::kReference ? object.get_reference() : nullptr) {
                for (base::TextObject& entry : reference->entries) {
                    if (entry.alignment == base::kAlignCenter) entry.alignment = base::kAlignLeft;
                }
            }
        }
    }
}

void PDFEngine::process_page_headerfooter(std::vector<PageObject>* objects, base::Page& page) const
{
    if (objects == nullptr) return;
    // On a page 800 high, a header entry has to end by 240 and a footer entry must not start above
    // 560.
    const float header_limit = 0.3f * page.height, footer_limit = 0.7f * page.height;
    auto check_bands = [&] {
        band_check(page.headers, *objects, [&](const Rect& r) { return r.y1 <= header_limit; });
        band_check(page.footers, *objects, [&](const Rect& r) { return r.y0 >= footer_limit; });
    };
    check_bands();
    // Taken after the first check, so an entry outside its limit cannot stretch the band and draw
    // in page objects.
    const float header_line = union_of(page.headers).y1;
    const float footer_line = union_of(page.footers).y0;
    // Without a band there is nothing to collect, sort or measure.
    if (header_line <= 0 && footer_line <= 0) return;
    if (header_line > 0) take_band_objects(*objects, page.headers, [&](float c) { return header_line > c; });
    if (footer_line > 0) take_band_objects(*objects, page.footers, [&](float c) { return c > footer_line; });
    sort_pageobject(page.headers, true);
    sort_pageobject(page.footers, true);
    // Checked again because objects were taken by their middle: with the header's bottom at 200,
    // one from y 10 to 300 is taken at 155, but it ends below the limit of 240 and goes back to
    // the page.
    check_bands();

    const float left = page.margins[0], top = page.margins[1], right = page.margins[2], bottom = page.margins[3];
    auto measure = [&](std::vector<PageObject>& band, const Rect& rect, float y) {
        for (auto& entry : band) {
            if (base::TextObject* text = paragraph_of(entry)) {
                text_parser_.parse_spacing(rect, nullptr, y, text, nullptr, false);
            }
            // Figures are not measured but still move `y`, so a text after one is measured from
            // the figure's bottom.
            y = entry.position.y1;
        }
    };
    // The band measured is one margin high and lies just inside the margin: a top margin of 36
    // gives y 36 to 72, and on a page 800 high a bottom margin of 36 gives 728 to 764.
    measure(page.headers, Rect{left, top, page.width - right, 2 * top}, top);
    measure(page.footers, Rect{left, page.height - 2 * bottom, page.width - right, page.height - bottom},
            page.height - 2 * bottom);
}

}  // namespace nimbra::reconstruction
