/*
 * Prepares a page of recognised text for the later layout steps. ocr_preprocess drives the work:
 * it tidies the lines, collects their spans in the impl, removes text lying in figures, optionally
 * builds the page background, and then hands spans and tables to move_data_to_table_object. The
 * order matters, because each step works on the lines and spans the previous one left. Page size,
 * path groups and pictures come from PDFManager's static state, which must already describe the
 * current page.
 */
#include "conversion/reconstruction/ocr_preprocessor.h"

#include <algorithm>
#include <cfloat>

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_cv_utils.h"

namespace nimbra::reconstruction {

using base::PDFManager;
using base::Rect;
using base::TextLine;
using base::TextSpan;
using utils::NIMAlgorithm;

class OCRPreprocessor::impl {
public:
    impl(VTQPDFPage* page, utils::ConvertSettings settings)
        : page_width(PDFManager::get_page_width()),
          page_height(PDFManager::get_page_height()),
          page(page),
          settings(settings)
    {
    }

    float page_width;
    float page_height;
    VTQPDFPage* page;
    utils::ConvertSettings settings;
    std::vector<TextSpan> ocr_spans;
};

namespace {

// Both corners must lie in the closed box, so a rectangle that only overlaps it is outside, and
// one that shares an edge is inside.
bool inside(const Rect& r, const Rect& box)
{
    return box.x0 <= r.x0 && r.x0 <= box.x1 && box.y0 <= r.y0 && r.y0 <= box.y1 && box.x0 <= r.x1 &&
           r.x1 <= box.x1 && box.y0 <= r.y1 && r.y1 <= box.y1;
}

// Painting the text out of a 300 dpi page takes seconds: it is done only for the writers that
// lay the page's picture under its text (Word's page image, a slide's picture, a searchable
// PDF's page when its own image cannot be taken over); the others never read it.
bool lays_page_picture_under_text(base::ConvertType type)
{
    return type == base::kConvertWord || type == base::kConvertPpt || type == base::kConvertSearchablePdf;
}

template <typename Items, typename Drop>
void erase_if_kept_order(Items& items, Drop drop)
{
    items.erase(std::remove_if(items.begin(), items.end(), drop), items.end());
}

}  // namespace

void remove_ocrtext_from_image(const std::vector<base::Object>& objects, std::vector<TextSpan>& spans,
                               std::vector<TextLine>& lines)
{
    std::vector<Rect> figures;
    for (const base::Object& o : objects) {
        if (o.type != base::kFigure) continue;
        const Rect& r = o.position;
        // Only the left and top are clamped. A figure from x 2 to 200 gives 0 to 203, because 2 -
        // 3 would be negative.
        figures.push_back({std::max(r.x0 - 3, 0.0f), std::max(r.y0 - 3, 0.0f), r.x1 + 3, r.y1 + 3});
    }
    auto in_figure = [&](const Rect& r) {
        return std::any_of(figures.begin(), figures.end(), [&](const Rect& f) { return inside(r, f); });
    };
    // Spans and lines are judged separately. A line that sticks out of the figure stays, even when
    // some of its spans lie inside and leave the span list.
    erase_if_kept_order(spans, [&](const TextSpan& s) { return in_figure(s.rect); });
    erase_if_kept_order(lines, [&](const TextLine& l) { return in_figure(l.rect); });
}

base::CellBorderInfo default_ocr_cell_border()
{
    base::BorderInfo side;
    side.width = 0.1f;
    side.style = base::kBorderSolid;
    side.distance = FLT_MAX;
    base::BorderInfo diagonal;
    diagonal.width = 0;
    diagonal.style = base::kBorderNone;
    diagonal.distance = FLT_MAX;
    // The fields are filled by position: four sides first, then the two diagonals. Reordering the
    // struct would silently change which borders are drawn.
    return base::CellBorderInfo{side, side, side, side, diagonal, diagonal};
}

// The matrix is accepted but ignored. The three flags are all bool, so the compiler will not
// notice if a caller swaps them; annotation comes before page background here.
OCRPreprocessor::OCRPreprocessor(VTQPDFPage* page, const base::Matrix&, utils::ConvertSettings settings,
                                 bool contain_image, bool contain_annotation, bool contain_page_background_image)
    : contain_image_(contain_image),
      contain_page_background_image_(contain_page_background_image),
      contain_annotation_(contain_annotation),
      impl_(std::make_unique<impl>(page, settings))
{
}

// Defaulted here, where `impl` is a complete type, as the unique_ptr needs that to delete it.
OCRPreprocessor::~OCRPreprocessor() = default;

const std::vector<TextSpan>& OCRPreprocessor::ocr_spans() const { return impl_->ocr_spans; }

void OCRPreprocessor::clean_up_textline(std::vector<TextLine>& lines)
{
    const Rect page = PDFManager::get_ocr_page_rect();
    for (TextLine& line : lines) {
        // Boxes are rebuilt from the inside out: empty spans go first, then span boxes come from
        // characters and line boxes from spans. Another order would let stale boxes into the line.
        erase_if_kept_order(line.spans, [](const TextSpan& s) { return s.chars.empty(); });
        for (TextSpan& span : line.spans)
            span.rect = base::box_union(span.chars, [](const base::Char& c) -> const Rect& { return c.box; });
        line.rect = base::box_union(line.spans, [](const TextSpan& s) -> const Rect& { return s.rect; });
    }
    erase_if_kept_order(lines, [&](const TextLine& l) {
        const Rect& r = l.rect;
        // The emptiness test comes first, so the box of a line without spans is never relied on. A
        // line that crosses the page edge goes as a whole, and so does one 200 wide but only 0.1
        // high.
        return l.spans.empty() || !inside(r, page) || std::min(r.y1 - r.y0, r.x1 - r.x0) < 0.15f;
    });
}

int OCRPreprocessor::ocr_preprocess(const std::vector<base::Object>& objects, std::vector<base::TableObject>* tables,
                                    base::Page* page, std::vector<TextLine>& lines)
{
    if (page == nullptr) return 0;
    page->width = PDFManager::get_page_width();
    page->height = PDFManager::get_page_height();
    clean_up_textline(lines);
    std::vector<TextSpan> spans = PDFManager::get_ocr_text_spans(lines);
    // Spans are appended, not replaced, so a second call on the same object would add to those of
    // the first.
    impl_->ocr_spans.insert(impl_->ocr_spans.end(), spans.begin(), spans.end());
    const std::vector<base::PathGroup> groups = PDFManager::get_path_groups_from_page();
    remove_ocrtext_from_image(objects, impl_->ocr_spans, lines);

    if (contain_page_background_image_ && contain_image_ &&
        lays_page_picture_under_text(impl_->settings.convert_type)) {
        std::vector<Rect> rects;
        // Text in figures is already gone from `lines`, so it is not painted out of the picture.
        // Lines in tables are still present and are painted out.
        for (const TextLine& line : lines) rects.push_back(line.rect);
        if (NIMAlgorithm::object_need_scale()) {
            const float ratio = PDFManager::get_image_ratio();
            // Brings the boxes to the scale of the picture: with a ratio of 2, a box from 10 to 20
            // becomes 20 to 40. Only these copies change; the lines keep their coordinates.
            for (Rect& r : rects) r = {r.x0 * ratio, r.y0 * ratio, r.x1 * ratio, r.y1 * ratio};
        }
        const cv::Mat background = utils::NimCVUtils::extract_background(PDFManager::get_page_hd_image(), rects);
        utils::NimCVUtils::mat_to_image_span(background, page->background);
        page->background.rect = {0, 0, page->width, page->height};
    }

    // Stands in when the caller passes no tables, so the code below can work on a reference either
    // way.
    std::vector<base::TableObject> no_tables;
    std::vector<base::TableObject>& table_list = tables != nullptr ? *tables : no_tables;
    std::vector<base::Fill> fills;
    std::vector<base::Stroke> strokes;
    std::vector<base::Hyperlink> links;
    NIMAlgorithm::move_data_to_table_object(impl_->settings.convert_type, impl_->ocr_spans, page->images, fills,
                                            strokes, links, table_list, groups);
    for (base::TableObject& table : table_list) {
        // A table without rows or columns keeps its borders as they are, and the lines over it
        // stay ordinary text.
        if (table.rows <= 0 || table.cols <= 0) continue;
        const Rect& t = table.position;
        erase_if_kept_order(lines, [&](const TextLine& l) {
            // The centre decides, so a line may stick out of the table. With a right edge at 110,
            // a line from 90 to 130 goes (centre 110), while one from 90 to 132 stays (centre
            // 111).
            const float cx = (l.rect.x0 + l.rect.x1) * 0.5f, cy = (l.rect.y0 + l.rect.y1) * 0.5f;
            return t.x0 <= cx && cx <= t.x1 && t.y0 <= cy && cy <= t.y1;
        });
        table.cell_borders.assign(table.table_cells.size(), default_ocr_cell_border());
    }

    // Lines removed for tables no longer count here; the boxes of the layout objects are added
    // whatever their type.
    page->content_rect = base::box_union(lines, [](const TextLine& l) -> const Rect& { return l.rect; });
    const Rect objects_box = base::box_union(objects, [](const base::Object& o) -> const Rect& { return o.position; });
    page->content_rect.union_rect(objects_box, false);
    return 0;
}

}  // namespace nimbra::reconstruction
