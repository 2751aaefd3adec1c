// The page preprocessor's course over one page, the collection of the page objects that become
// pictures, the re-reading of unmapped spans and the cell borders of the page's tables.

#include "conversion/reconstruction/pdf_preprocessor.h"
#include "conversion/reconstruction/pdf_preprocessor_impl.h"

#include <algorithm>
#include <cmath>
#include <codecvt>
#include <functional>
#include <limits>
#include <locale>
#include <unordered_map>
#include <unordered_set>

#include "conversion/input/pdf_manager.h"
#include "conversion/input/pdf_text_style.h"
#include "conversion/model/pagemind_model_c.h"
#include "conversion/paths/pdf_path.h"
#include "conversion/reconstruction/unruled_tables.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/pdf_utils.h"
#include "conversion/utils/union_find.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"

namespace nimbra::reconstruction {

using base::Rect;
using base::TextSpan;
using utils::NIMAlgorithm;

PDFPreprocessor::impl::impl(VTQPDFPage* page, const PageMatrix& matrix, const PreprocessSettings& settings)
    : page_width(base::PDFManager::get_page_width()),
      page_height(base::PDFManager::get_page_height()),
      page(page),
      matrix(matrix),
      settings(settings)
{
}

namespace {

// Whether a character of the page's text is a glyph of a drawing, by its text object: a glyph of
// a picture font, or one of the page's plot dots.
class PictureGlyphs {
public:
    explicit PictureGlyphs(const std::unordered_set<const VTQPageObject*>& plot_dots) : plot_dots_(plot_dots) {}

    bool operator()(const base::Char& c)
    {
        const VTQPDFTextPage* text = base::PDFManager::get_text_page();
        const VTQTextPageChar* ch = text && c.index >= 0 ? text->GetCharInfo(c.index) : nullptr;
        if (!ch || !ch->textObject)
            return false;
        auto [at, added] = objects_.emplace(ch->textObject, false);
        if (added)
            at->second = base::draws_picture_glyphs(*ch->textObject) || plot_dots_.count(ch->textObject);
        return at->second;
    }

private:
    const std::unordered_set<const VTQPageObject*>& plot_dots_;
    std::unordered_map<const VTQTextObject*, bool> objects_;
};

// The lines without those glyphs; a line of nothing else goes.
void drop_picture_glyphs(std::vector<base::TextLine>& lines, PictureGlyphs& glyphs)
{
    for (base::TextLine& line : lines) {
        for (TextSpan& span : line.spans)
            if (std::erase_if(span.chars, std::ref(glyphs)) > 0) {
                span.char_count = int32_t(span.chars.size());
                if (!span.chars.empty()) {
                    span.rect = base::box_union(span.chars, [](const base::Char& c) -> const Rect& { return c.box; });
                    utils::PDFUtils::set_span_text(span);
                }
            }
        line.cleanup();
    }
    std::erase_if(lines, [](const base::TextLine& line) { return line.spans.empty(); });
}

// The spans without the page's plot dots. The texts either side of dots are spans of their own:
// one span over the gap a row of dots leaves (two labels an arrow apart) would be set with its
// letters spread across it, or run together.
void drop_plot_dots(std::vector<TextSpan>& spans, const std::unordered_set<const VTQPageObject*>& dots)
{
    if (dots.empty())
        return;
    const VTQPDFTextPage* text = base::PDFManager::get_text_page();
    const auto is_dot = [&](const base::Char& c) {
        const VTQTextPageChar* ch = text && c.index >= 0 ? text->GetCharInfo(c.index) : nullptr;
        return ch && ch->textObject && dots.count(ch->textObject) > 0;
    };
    std::vector<TextSpan> kept;
    kept.reserve(spans.size());
    for (TextSpan& span : spans) {
        if (std::none_of(span.chars.begin(), span.chars.end(), is_dot)) {
            kept.push_back(std::move(span));
            continue;
        }
        std::vector<base::Char> chars = std::move(span.chars);
        span.chars.clear();
        const auto close_piece = [&] {
            if (span.chars.empty())
                return;
            span.char_count = int32_t(span.chars.size());
            span.rect = base::box_union(span.chars, [](const base::Char& c) -> const Rect& { return c.box; });
            utils::PDFUtils::set_span_text(span);
            kept.push_back(span);
            span.chars.clear();
        };
        for (base::Char& c : chars)
            if (is_dot(c))
                close_piece();
            else
                span.chars.push_back(std::move(c));
        close_piece();
    }
    spans = std::move(kept);
}

}  // namespace

PDFPreprocessor::PDFPreprocessor(VTQPDFPage* page, const PageMatrix& matrix, const PreprocessSettings& settings)
    : impl_(std::make_unique<impl>(page, matrix, settings))
{
}

PDFPreprocessor::~PDFPreprocessor() = default;

const PreprocessSettings& PDFPreprocessor::settings() const { return impl_->settings; }

std::vector<TextSpan>& PDFPreprocessor::spans() const { return impl_->spans; }

const std::vector<base::Object>& PDFPreprocessor::unruled_tables() const { return impl_->unruled_tables; }

int PDFPreprocessor::page_preprocess(const std::vector<base::Object>& objects, std::vector<base::TableObject>* tables,
                                     base::Page* page, std::vector<base::TextLine>& text_lines,
                                     std::vector<base::TextLine>& column_text_lines) const
{
    if (!impl_->page)
        return 4;
    page->width = base::PDFManager::get_page_width();
    page->height = base::PDFManager::get_page_height();
    std::vector<TextSpan>& spans = impl_->spans;
    spans.clear();
    base::PDFManager::get_text_spans_chars(spans, {});
    clean_up_textspan(spans);
    if (impl_->settings.ocr_unmapped_spans)
        update_span(spans);

    if (base::PDFManager::cal_orietation(spans, objects) != 1)
        page->horizontal = false;
    if (!page->horizontal)
        for (TextSpan& span : spans)
            std::sort(span.chars.begin(), span.chars.end(),
                      [](const base::Char& a, const base::Char& b) { return a.box.y0 < b.box.y0; });

    std::vector<TextSpan> column_spans;
    move_elements(spans, column_spans, objects);
    process_symbol_span();

    const auto is_table = [](const base::Object& o) {
        return o.type == base::kStandardTable || o.type == base::kUnstandardTable;
    };
    impl_->unruled_tables.clear();
    std::vector<base::Object> with_unruled;
    if (find_unruled && page->horizontal) {
        std::vector<Rect> taken;
        for (const base::Object& o : objects)
            if (is_table(o))
                taken.push_back(o.position);
        with_unruled = objects;
        for (const Rect& box : nimbra::reconstruction::find_unruled_tables(spans, taken))
            with_unruled.emplace_back(base::kUnstandardTable, box, 1.0f, -1);
    }
    const std::vector<base::Object>& boxes = with_unruled.size() > objects.size() ? with_unruled : objects;
    const bool has_table = std::any_of(boxes.begin(), boxes.end(), is_table);
    std::vector<base::Fill> fills;
    std::vector<base::Stroke> strokes;
    std::vector<base::Hyperlink> links;
    const std::vector<base::PathGroup> groups = base::PDFManager::get_path_groups_from_page();
    parse_page_object(page, fills, strokes, links, has_table);
    if (has_table && tables) {
        tables->clear();
        NIMAlgorithm::table_predict(boxes, spans, *tables);
        parse_page_object2(page, fills, strokes, links, tables);
    }
    // An alignment grid counts as a table only where a grid was built for it; otherwise its
    // words stay the page's text.
    for (size_t k = objects.size(); k < boxes.size() && tables; ++k) {
        const Rect& box = boxes[k].position;
        const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
        if (std::any_of(tables->begin(), tables->end(), [&](const base::TableObject& t) {
                return cx >= t.position.x0 && cx <= t.position.x1 && cy >= t.position.y0 && cy <= t.position.y1;
            }))
            impl_->unruled_tables.push_back(boxes[k]);
    }
    std::vector<base::TableObject> no_tables;
    std::vector<base::TableObject>& page_tables = tables ? *tables : no_tables;
    NIMAlgorithm::move_data_to_table_object(impl_->settings.convert_type, spans, page->images, fills, strokes, links,
                                            page_tables, groups);
    // The glyph drawings in tables stay the page's pictures, drawn over the tables.
    for (base::ImageSpan& picture : impl_->over_tables)
        page->images.push_back(std::move(picture));
    impl_->over_tables.clear();
    match_table_cell_style(tables, groups);
    remove_occluded_images(page->images);

    // The glyphs of picture fonts are pieces of the drawings that the pictures show: they leave
    // the text once its lines are made. Up to then they count as the page's spans, as they always
    // did, for the spacing the page's lines are joined by.
    PictureGlyphs glyphs(impl_->page_plot_dots());
    for (base::TableObject& table : page_tables)
        for (std::vector<base::TextObject>& cell : table.cell_texts) {
            for (base::TextObject& text : cell)
                drop_picture_glyphs(text.lines, glyphs);
            std::erase_if(cell, [](const base::TextObject& text) { return text.lines.empty(); });
        }
    // Plot dots leave before the lines are made: rows of them would be lines of their own, and
    // would join the labels of a diagram into lines with them.
    drop_plot_dots(spans, impl_->page_plot_dots());
    drop_plot_dots(column_spans, impl_->page_plot_dots());
    text_lines = merge_pdf_spans_to_text_lines();
    column_text_lines = merge_pdf_spans_to_text_lines_column(column_spans);
    drop_picture_glyphs(text_lines, glyphs);
    drop_picture_glyphs(column_text_lines, glyphs);
    NIMAlgorithm::match_path_stroke(text_lines, strokes, groups, 2.0f);
    NIMAlgorithm::parse_shapes_to_text_style(text_lines, fills, strokes, links);
    clean_up_textline(text_lines);
    clean_up_textline(column_text_lines);

    const auto line_box = [](const std::vector<base::TextLine>& lines) {
        return base::box_union(lines, [](const base::TextLine& l) -> const Rect& { return l.rect; });
    };
    page->content_rect = line_box(text_lines);
    page->content_rect.union_rect(line_box(column_text_lines), false);
    page->content_rect.union_rect(
        base::box_union(boxes, [](const base::Object& o) -> const Rect& { return o.position; }), false);
    return 0;
}

void PDFPreprocessor::parse_page_object(base::Page* page, std::vector<base::Fill>& fills,
                                        std::vector<base::Stroke>& strokes, std::vector<base::Hyperlink>& links,
                                        bool has_table) const
{
    impl_->remove_text();
    impl_->image_likes.clear();
    impl_->get_page_objects(false);
    if (contain_image)
        page->images = impl_->render_images(has_table);
    if (contain_annot) {
        std::vector<int> annots;
        impl_->get_shapes_from_annots(strokes, fills, links, annots);
        for (base::ImageSpan& picture : impl_->render_annots(annots))
            page->images.push_back(std::move(picture));
    }
}

void PDFPreprocessor::parse_page_object2(base::Page* page, std::vector<base::Fill>&, std::vector<base::Stroke>&,
                                         std::vector<base::Hyperlink>&, std::vector<base::TableObject>* tables) const
{
    impl_->image_likes.clear();
    impl_->over_tables.clear();
    impl_->get_page_objects(true);
    if (contain_image)
        for (base::ImageSpan& picture : impl_->render_images2(tables, impl_->over_tables))
            page->images.push_back(std::move(picture));
}

// Page objects

namespace {

using Matrix = PageMatrix;

// A point mapped by `first`, then by `second`.
Matrix concat(const Matrix& first, const Matrix& second)
{
    const auto& [a, b, c, d, e, f] = first;
    const auto& [A, B, C, D, E, F] = second;
    return {a * A + b * C, a * B + b * D, c * A + d * C, c * B + d * D, e * A + f * C + E, e * B + f * D + F};
}

// The engine keeps a colour as 0xRRGGBB in device RGB; white when every component is above 251.
bool is_white(const VTQColor& color)
{
    if (!color.colorSpace || !color.patternName.empty())
        return false;
    const unsigned rgb = color.rgb();
    return ((rgb >> 16) & 0xFF) >= 252 && ((rgb >> 8) & 0xFF) >= 252 && (rgb & 0xFF) >= 252;
}

bool has_colour(const VTQColor& color) { return color.colorSpace != nullptr || !color.patternName.empty(); }

// A line stroked along one axis, with its box in PDF space and how far off it still meets
// another.
struct AxisLine {
    const VTQPageObject* object;
    fz_rect box;
    float reach;
};

void gather_axis_lines(const std::vector<std::unique_ptr<VTQPageObject>>& objects, std::vector<AxisLine>& across,
                       std::vector<AxisLine>& down)
{
    for (const auto& holder : objects) {
        const VTQPageObject& object = *holder;
        if (object.type() == VTQPageObjectForm) {
            gather_axis_lines(static_cast<const VTQFormObject&>(object).objects, across, down);
            continue;
        }
        if (object.type() != VTQPageObjectPath || !static_cast<const VTQPathObject&>(object).stroke)
            continue;
        const fz_rect& b = object.bounds;
        const bool flat = b.y0 == b.y1 && b.x0 < b.x1, upright = b.x0 == b.x1 && b.y0 < b.y1;
        if (flat || upright)
            (flat ? across : down)
                .push_back({&object, b, object.graphState.lineWidth * fz_matrix_expansion(object.matrix) + 0.5f});
    }
}

// The lines of the page stroked along one axis that belong to a drawing: lines meeting lines
// stroked the other way (at a corner or crossing them), five or more held together so (pdfTeX
// draws a picture's frames and marks so). A rule meeting none (under a table's heading) and a
// table's grid stay out, as the table finder reads them, and so does a lone box around a label
// (a chart's box) unless it stands inside another box or around one.
std::unordered_set<const VTQPageObject*> find_frame_sides(const std::vector<std::unique_ptr<VTQPageObject>>& objects)
{
    constexpr size_t kFewestInADrawing = 5;
    std::vector<AxisLine> across, down;
    gather_axis_lines(objects, across, down);
    std::sort(down.begin(), down.end(), [](const AxisLine& a, const AxisLine& b) { return a.box.x0 < b.box.x0; });
    utils::UnionFind drawings(across.size() + down.size());  // the lines across first, then those down
    for (size_t k = 0; k < across.size(); ++k) {
        const AxisLine& a = across[k];
        const float y = a.box.y0;
        auto d = std::lower_bound(down.begin(), down.end(), a.box.x0 - a.reach,
                                  [](const AxisLine& line, float x) { return line.box.x0 < x; });
        for (; d != down.end() && d->box.x0 <= a.box.x1 + a.reach; ++d) {
            const float reach = std::max(a.reach, d->reach);
            if (y >= d->box.y0 - reach && y <= d->box.y1 + reach)
                drawings.join(int32_t(k), int32_t(across.size() + size_t(d - down.begin())));
        }
    }
    const size_t count = across.size() + down.size();
    const auto line = [&](size_t k) -> const AxisLine& { return k < across.size() ? across[k] : down[k - across.size()]; };
    std::vector<size_t> members(count, 0);
    std::vector<fz_rect> boxes(count, fz_empty_rect);
    for (size_t k = 0; k < count; ++k) {
        const size_t root = size_t(drawings.find(int32_t(k)));
        ++members[root];
        boxes[root] = fz_union_rect(boxes[root], line(k).box);
    }
    // A box standing inside another box or drawing, or around one, is a part of a drawing (a
    // page drawn in its paper), not a label's frame.
    const auto nested = [&](size_t root) {
        for (size_t other = 0; other < count; ++other)
            if (other != root && members[other] >= 4 &&
                (fz_contains_rect(boxes[root], boxes[other]) || fz_contains_rect(boxes[other], boxes[root])))
                return true;
        return false;
    };
    // A table's rules: every line across runs its whole width, or every line down its whole
    // height. The table finder reads them; a drawing's lines are of many lengths.
    std::vector<bool> short_across(count, false), short_down(count, false);
    for (size_t k = 0; k < count; ++k) {
        const size_t root = size_t(drawings.find(int32_t(k)));
        const AxisLine& l = line(k);
        const fz_rect& box = boxes[root];
        if (k < across.size())
            short_across[root] = short_across[root] || l.box.x0 > box.x0 + l.reach || l.box.x1 < box.x1 - l.reach;
        else
            short_down[root] = short_down[root] || l.box.y0 > box.y0 + l.reach || l.box.y1 < box.y1 - l.reach;
    }
    std::unordered_set<const VTQPageObject*> sides;
    std::vector<int> kept(count, -1);  // per root: -1 not yet asked, then 0 or 1
    for (size_t k = 0; k < count; ++k) {
        const size_t root = size_t(drawings.find(int32_t(k)));
        const bool grid = !short_across[root] || !short_down[root];
        if (kept[root] < 0)
            kept[root] = (members[root] >= kFewestInADrawing && !grid) || (members[root] >= 4 && nested(root));
        if (kept[root])
            sides.insert(line(k).object);
    }
    return sides;
}

// The object's box in PDF space with its clip applied; empty when the clip leaves nothing. A
// drawing's line along one axis gets the width of its stroke.
fz_rect clipped_bounds(const VTQPageObject& object, const std::unordered_set<const VTQPageObject*>& frame_sides)
{
    fz_rect box = object.bounds;
    if (frame_sides.count(&object))
        box = fz_expand_rect(box, object.graphState.lineWidth * fz_matrix_expansion(object.matrix) / 2);
    for (const VTQClipNode* node = object.clip.get(); node; node = node->parent.get())
        box = fz_intersect_rect(box, node->box);
    return box;
}

}  // namespace

void PDFPreprocessor::impl::remove_text()
{
    // Nothing is saved: the page keeps its text objects, and every render from now on leaves them
    // out (inside forms too).
    text_removed = true;
}

const std::unordered_set<const VTQPageObject*>& PDFPreprocessor::impl::page_plot_dots()
{
    // A diagram of plot dots takes hundreds of them; a few full stops set apart in small type
    // (after a formula in a footnote) stay text.
    constexpr size_t kFewestDots = 24;
    if (plot_dots_found || !page)
        return plot_dots;
    plot_dots_found = true;
    page->ParseContent();
    for (const auto& object : page->GetObjects())
        if (object->type() == VTQPageObjectText && base::draws_plot_dots(static_cast<const VTQTextObject&>(*object)))
            plot_dots.insert(object.get());
    if (plot_dots.size() < kFewestDots)
        plot_dots.clear();
    return plot_dots;
}

void PDFPreprocessor::impl::get_page_objects(bool images_excluded)
{
    if (!page)
        return;
    page->ParseContent();
    frame_sides = find_frame_sides(page->GetObjects());
    uint64_t counter = 0;
    collect(page->GetObjects(), counter, Matrix{1, 0, 0, 1, 0, 0}, images_excluded, true);
}

void PDFPreprocessor::impl::collect(const std::vector<std::unique_ptr<VTQPageObject>>& objects, uint64_t& counter,
                                    const Matrix& form_matrix, bool images_excluded, bool top_level)
{
    float page_matrix[6];
    base::PDFManager::get_page_matrix(page_matrix);
    const Rect& crop = base::PDFManager::get_page_rect();
    const double page_area = double(crop.x1 - crop.x0) * double(crop.y1 - crop.y0);
    const float W = page_width, H = page_height;
    for (const auto& holder : objects) {
        const VTQPageObject& object = *holder;
        // The engine's bounds hold the matrices of the forms around the object already: only the
        // page matrix is left to apply.
        const fz_rect box = clipped_bounds(object, frame_sides);
        Rect r;
        if (!fz_is_empty_rect(box)) {
            const Rect pdf = utils::PDFUtils::transform_rect(page_matrix, Rect{box.x0, box.y0, box.x1, box.y1});
            if (!(pdf.x1 <= 0 || pdf.x0 >= W || H - pdf.y0 <= 0 || H - pdf.y1 >= H))
                r = Rect{std::max(pdf.x0, 0.0f), std::max(H - pdf.y1, 0.0f), std::min(pdf.x1, W),
                         std::min(H - pdf.y0, H)};
        }
        if (!(r.x1 > r.x0 && r.y1 > r.y0))
            continue;
        const auto record = [&](bool image) {
            image_likes.push_back(ImageLike{&object, form_matrix, r, counter++, image});
        };
        switch (object.type()) {
        case VTQPageObjectText:
            // Only the page's own objects can be drawn apart from the rest of its text; those in
            // forms are left out of the text all the same, and drawn nowhere.
            if (top_level && (base::draws_picture_glyphs(static_cast<const VTQTextObject&>(object)) ||
                              page_plot_dots().count(&object))) {
                record(false);
                image_likes.back().is_glyphs = true;
            }
            break;
        case VTQPageObjectImage:
            if (!images_excluded)
                record(true);
            break;
        case VTQPageObjectShading: record(false); break;
        case VTQPageObjectForm: {
            const auto& form = static_cast<const VTQFormObject&>(object);
            const fz_matrix& m = form.formMatrix;
            collect(form.objects, counter, concat(Matrix{m.a, m.b, m.c, m.d, m.e, m.f}, form_matrix),
                    images_excluded, false);
            break;
        }
        case VTQPageObjectPath: {
            const auto& path = static_cast<const VTQPathObject&>(object);
            const VTQColor& fill = object.graphState.fill;
            const VTQColor& stroke = object.graphState.stroke;
            const bool has_fill = has_colour(fill), has_stroke = has_colour(stroke);
            const bool fill_white = has_fill && is_white(fill), stroke_white = has_stroke && is_white(stroke);
            const bool filled = path.fillMode != 0, stroked = path.stroke;
            bool white;
            if (has_fill && has_stroke && filled)
                white = stroked ? fill_white && stroke_white : fill_white;
            else if (has_fill)
                white = filled ? fill_white : stroke_white;
            else
                white = stroke_white;
            const double ratio = page_area > 0 ? double(r.x1 - r.x0) * double(r.y1 - r.y0) / page_area : 0;
            if (white) {
                if (image_likes.empty())
                    break;
                if (ratio >= 0.98 && filled) {
                    // A white page-size rectangle paints over everything collected so far.
                    image_likes.clear();
                    break;
                }
                if (ratio < 0.9)
                    record(false);
            } else if (filled || ratio < 0.9) {
                record(false);
            }
            break;
        }
        default: break;
        }
    }
}

// Unmapped spans

void PDFPreprocessor::update_span(std::vector<TextSpan>& spans) const
{
    // The page is drawn for the recogniser only when some span has characters without Unicode.
    if (std::none_of(spans.begin(), spans.end(), [](const TextSpan& span) { return span.has_unmapped_chars; }))
        return;
    const float s = picture_scale(impl_->page_width, impl_->page_height);
    const cv::Mat image = impl_->make_page_pixmap_8UC4();
    base::PDFManager::cal_list_symbol();
    const auto table = base::PDFManager::get_no_unicode_map();
    for (TextSpan& span : spans) {
        if (!span.has_unmapped_chars)
            continue;
        const Rect& r = span.rect;
        const double w = r.x1 - r.x0, h = r.y1 - r.y0;
        const double pad_x = std::min(s * w * 0.25, 10.0), pad_y = std::min(s * h * 0.5, 7.0);
        // The margin is added once, before the size is scaled; a crop outside the image leaves the
        // span's characters as they are.
        const double x = std::max(std::floor(r.x0 * s - pad_x), 0.0), y = std::max(std::floor(r.y0 * s - pad_y), 0.0);
        const double cw = std::min(std::ceil((w + pad_x) * s), image.cols - x);
        const double ch = std::min(std::ceil((h + pad_y) * s), image.rows - y);
        if (image.empty() || !(cw >= 1) || !(ch >= 1))
            continue;
        const cv::Rect crop{int(x), int(y), int(cw), int(ch)};
        std::string text;
        text = NIMSDK_NeedOcr(NIMAlgorithm::enhanceImageForOCR(image(crop).clone()));
        if (!text.empty()) {
            span.text = text;
            std::wstring_convert<std::codecvt_utf8<wchar_t>> decode;
            NIMAlgorithm::update_chars(decode.from_bytes(text), span.chars);
            continue;
        }
        for (base::Char& c : span.chars) {
            const auto entry = table.find(c.unicode);
            c.unicode = entry != table.end() ? entry->second.replacement : 0x20;
            c.is_assigned = true;
        }
    }
}

// Cell borders

void PDFPreprocessor::match_table_cell_style(std::vector<base::TableObject>* tables) const
{
    match_table_cell_style(tables, base::PDFManager::get_path_groups_from_page());
}

void PDFPreprocessor::match_table_cell_style(std::vector<base::TableObject>* tables,
                                             const std::vector<base::PathGroup>& page_groups) const
{
    using base::PathObject;
    using base::Point;
    if (!tables)
        return;
    std::vector<base::PathGroup> groups;
    for (const base::PathGroup& group : page_groups) {
        std::vector<base::PathGroup> split = base::PDFPath::reorganize_line_segment_group_for_table(group);
        if (split.empty())
            groups.push_back(group);
        else
            groups.insert(groups.end(), split.begin(), split.end());
    }
    Rect u{2147483648.0f, 2147483648.0f, 0, 0};
    std::vector<const PathObject*> candidates;
    for (const base::PathGroup& group : groups) {
        u.x0 = std::min(u.x0, group.rect.x0);
        u.y0 = std::min(u.y0, group.rect.y0);
        u.x1 = std::max(u.x1, group.rect.x1);
        u.y1 = std::max(u.y1, group.rect.y1);
        for (const PathObject& path : group.paths)
            if (path.kind == base::kSegment || path.kind == base::kDottedSegment)
                candidates.push_back(&path);
    }
    struct Segment {
        Point p0, p1;
        float width;
        base::Color color;
        bool dotted;
    };
    std::vector<Segment> segments;
    for (const PathObject* path : candidates) {
        const std::vector<Point> ends = base::PDFPath::get_endpoints_for_line_segment(*path);
        if (ends.size() < 2)
            continue;
        float w = std::min(base::PDFPath::get_line_width_for_line_segment(*path), 6.0f);
        if (w == 0)
            w = 0.5f;
        segments.push_back(Segment{ends[0], ends[1], w, base::PDFPath::get_line_color_for_line_segment(*path),
                                   path->kind == base::kDottedSegment});
    }

    const bool trim_rows = impl_->settings.convert_type != base::kConvertPpt;
    for (base::TableObject& table : *tables) {
        const Rect& t = table.position;
        const float tolerance = std::min({std::max({std::fabs(u.x0 - t.x0), std::fabs(u.y0 - t.y0),
                                                    std::fabs(u.x1 - t.x1), std::fabs(u.y1 - t.y1)}),
                                          5.0f});
        const double T = double(tolerance + 3.0f);
        table.cell_borders.resize(table.table_cells.size());
        int32_t p = 0;
        for (size_t k = 0; k < table.table_cells.size(); ++k) {
            const auto& [position, c] = table.table_cells[k];
            base::CellBorderInfo& borders = table.cell_borders[k];
            const Point tl{c.x0, c.y0}, tr{c.x1, c.y0}, br{c.x1, c.y1}, bl{c.x0, c.y1};
            for (const Segment& l : segments) {
                struct Side {
                    bool passes;
                    Point first, second;
                    float distance;
                    base::BorderInfo& record;
                } sides[] = {
                    {NIMAlgorithm::isVerticalOverlap(l.p0, l.p1, bl, tl, T), bl, tl, std::fabs(l.p0.x - c.x0),
                     borders.left},
                    {NIMAlgorithm::isHorizontalOverlap(l.p0, l.p1, tl, tr, T), tl, tr, std::fabs(l.p0.y - c.y0),
                     borders.top},
                    {NIMAlgorithm::isVerticalOverlap(l.p0, l.p1, tr, br, T), tr, br, std::fabs(l.p0.x - c.x1),
                     borders.right},
                    {NIMAlgorithm::isHorizontalOverlap(l.p0, l.p1, br, bl, T), br, bl, std::fabs(l.p0.y - c.y1),
                     borders.bottom},
                };
                for (Side& side : sides) {
                    if (!side.passes)
                        continue;
                    const double rate = NIMAlgorithm::coveredRate(l.p0, l.p1, side.first, side.second, 0.001);
                    if (rate < double(0.1f))
                        break;
                    base::BorderInfo& record = side.record;
                    if (record.distance > side.distance || (record.distance == side.distance && rate > record.coverage)) {
                        record.width = l.width;
                        record.color = l.color;
                        record.style = l.dotted ? base::kBorderDotted : base::kBorderSolid;
                        record.distance = side.distance;
                        record.coverage = float(rate);
                    }
                }
            }
            if (trim_rows && position.start_row != p && p >= 0 && size_t(p) < table.height_of_rows.size()) {
                const float h = float(table.height_of_rows[size_t(p)]);
                const float w = borders.top.width;
                table.height_of_rows[size_t(p)] = int32_t(h - w) + (w > 1 ? 1 : 0);
                p = position.start_row;
            }
        }
    }
}

}  // namespace nimbra::reconstruction
