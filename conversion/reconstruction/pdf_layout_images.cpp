// The picture passes of the page rebuild: fat objects built around images (or of the whole
// page), figures cut from a scanned page, formulas as pictures, images made figures when objects
// cross them, and on Word the figures that go into lines of text and the placement of the rest.

#include <algorithm>
#include <cmath>

#include <opencv2/core.hpp>

#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_layout.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_cv_utils.h"

namespace nimbra::reconstruction {

using namespace nimbra::base;
using namespace nimbra::reconstruction::layout;
using nimbra::utils::NIMAlgorithm;

namespace {

const Rect& rect_of(const PageObject& o)
{
    return o.position;
}

float width_of(const Rect& r)
{
    return r.x1 - r.x0;
}

float height_of(const Rect& r)
{
    return r.y1 - r.y0;
}

float min_side(const Rect& r)
{
    return std::min(width_of(r), height_of(r));
}

bool same_rect(const Rect& a, const Rect& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// The smaller side of the intersection of two rectangles, 0 when they do not overlap.
float overlap_min_side(const Rect& a, const Rect& b)
{
    if (!overlaps(a, b))
        return 0;
    const Rect i{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return min_side(i);
}

// The page's high-resolution picture cut to `region` (page points), appended as a page image.
void append_cut_out(const Rect& region, Page& page)
{
    const float ratio = PDFManager::get_image_ratio();
    const Rect pixels{region.x0 * ratio, region.y0 * ratio, region.x1 * ratio, region.y1 * ratio};
    cv::Mat crop = nimbra::utils::NimCVUtils::image_crop(PDFManager::get_page_hd_image(), pixels);
    if (crop.empty())
        return;
    if (!crop.isContinuous())
        crop = crop.clone();
    ImageSpan span;
    span.rect = region;
    span.width = crop.cols;
    span.height = crop.rows;
    span.channels = crop.channels();
    span.placement = 0;
    span.pixels.assign(crop.data, crop.data + crop.total() * crop.elemSize());
    page.images.push_back(std::move(span));
}

// A figure page object made of a page image. The image counts as used even without pixels, so
// that it does not come back as a second figure later.
PageObject figure_from(ImageSpan& span)
{
    PageObject figure(kFigure, span.rect, 1.0f, -1);
    NIMAlgorithm::image_span_to_object(span, *figure.get_image());
    span.rect = Rect{};
    return figure;
}

// A drawing's labels sit at its edges, often just outside them (an axis name, a callout at the
// end of an arrow): text this close to a drawing belongs to it.
constexpr float kLabelReach = 4.5f;

// A label is a line or two, no wider than the drawing it names.
bool label_sized(const Rect& text, size_t lines, const Rect& drawing)
{
    return lines <= 2 && width_of(text) <= std::max(width_of(drawing), 60.0f);
}

bool is_label(const PageObject& o, const Rect& reach, const Rect& drawing)
{
    const TextObject* text = o.get_text();
    return o.type == kParagraph && text && overlaps(reach, o.position) &&
           label_sized(o.position, text->lines.size(), drawing);
}

// The page object of one text line (index 1, as the fat-object groups number them); the line
// is used up.
PageObject line_paragraph(TextLine& line)
{
    PageObject object(kParagraph, line.rect, 1.0f, 1);
    TextObject* text = object.get_text();
    text->index = 1;
    text->lines.push_back(std::move(line));
    line.rect = Rect{};
    return object;
}

Rect centre_point(const Rect& r)
{
    const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
    return {cx, cy, cx, cy};
}

void drop_used_images_and_lines(Page& page, std::vector<TextLine>& text_lines)
{
    std::erase_if(page.images, [](const ImageSpan& s) { return !is_valid_rect(s.rect); });
    std::erase_if(text_lines, [](const TextLine& l) { return !is_valid_rect(l.rect); });
}

TextSpan placeholder_span(const Rect& rect, int32_t image_index)
{
    TextSpan span;
    span.rect = rect;
    span.source_index = image_index;
    Char c;
    c.box = rect;
    span.chars.push_back(c);
    span.char_count = 1;
    return span;
}

bool text_page_object(const PageObject& o)
{
    return o.get_text() != nullptr;
}

bool one_line_text(const PageObject& o)
{
    const TextObject* t = o.get_text();
    return t && t->lines.size() == 1;
}

// Stage 1 of the Word figure pass for the figure at `i`: answers true when it went into a text.
bool move_figure_into_text(std::vector<PageObject>& objects, size_t i)
{
    const Rect f = objects[i].position;
    const auto move_into = [&objects, i](PageObject& target) {
        TextObject* text = held_text(target);
        if (!text)
            return false;  // no text to hold it: the figure stays a figure
        PageObject& figure = objects[i];
        ImageObject* image = figure.get_image();
        image->placement = 2;
        ImageSpan span;
        span.rect = figure.position;
        span.placement = 2;
        NIMAlgorithm::image_object_to_span(image, span);
        target.position = PDFLayout::move_image_span_to_text_object(*text, std::move(span));
        figure.position = Rect{};
        image->position = Rect{};
        return true;
    };

    for (size_t j = 0; j < objects.size(); ++j) {
        if (j == i)
            continue;
        PageObject& a = objects[j];
        if (a.type == kFigure || a.type == kStandardTable || a.type == kUnstandardTable)
            continue;
        if (!(a.position.y0 < f.y1 && f.y0 < a.position.y1))
            continue;

        if (f.x0 > a.position.x0 - 3 && a.position.x1 + 3 > f.x1) {
            bool over_a_word = false;
            if (const TextObject* text = a.get_text())
                for (const TextLine& line : text->lines)
                    for (const TextSpan& span : line.spans)
                        over_a_word = over_a_word || overlaps(span.rect, f);
            if (over_a_word)
                continue;
            if (move_into(a))
                return true;
            continue;
        }

        // At the end of a one-line text left of it?
        if (j == 0)
            continue;
        PageObject* k_object = nullptr;
        for (size_t k = j + 1; k-- > 0;) {
            PageObject& k_candidate = objects[k];
            if (!one_line_text(k_candidate))
                continue;
            const Rect& kr = k_candidate.position;
            if (f.x0 > kr.x0 && f.x0 - 15 < kr.x1 && kr.x0 < f.x1 + 15 && f.y0 < kr.y1 && kr.y0 < f.y1
                && 0.5f * height_of(f) > std::fabs(f.y1 - kr.y1) && 5 * height_of(kr) > height_of(f)) {
                k_object = &k_candidate;
                break;
            }
        }
        if (!k_object)
            continue;
        if (j + 1 == objects.size()) {
            if (move_into(a))
                return true;
            continue;
        }
        bool passed_over = false;
        PageObject* target = &a;
        for (size_t m = j; m < objects.size(); ++m) {
            PageObject& mo = objects[m];
            if (!text_page_object(mo) || &mo == k_object)
                continue;
            const Rect& mr = mo.position;
            if (one_line_text(mo) && mr.x1 > f.x1 && f.x0 - 15 < mr.x1 && mr.x0 < f.x1 + 15 && f.y0 < mr.y1
                && mr.y0 < f.y1) {
                // The text continues after the figure: one line again, the figure inside it.
                TextObject* kt = k_object->get_text();
                kt->merge(*mo.get_text(), false);
                k_object->position = kt->position;
                mo.position = mo.get_text()->position;
                // Merged away itself, the object would take the figure into an empty text and
                // both would vanish: the figure goes to the line it now belongs to.
                if (&mo == &a)
                    target = k_object;
                break;
            }
            if (overlap_min_side(mr, f) > 5) {
                passed_over = true;
                break;
            }
        }
        if (passed_over)
            continue;
        if (move_into(*target))
            return true;
    }
    return false;
}

// Stage 3 of the Word figure pass.
void place_figure(PageObject& figure, const std::vector<PageObject>& objects, const Page& page)
{
    const Rect f = figure.position;
    ImageObject* image = figure.get_image();
    bool alone = true, clear = true, above = false, below = false;
    for (const PageObject& o : objects) {
        if (&o == &figure)
            continue;
        const bool header_or_footer = o.type == kHeader || o.type == kFooter;
        if (overlaps(o.position, f)) {
            if (!alone) {
                clear = false;
                break;
            }
            clear = false;
            if (header_or_footer)
                continue;
            image->placement = 0;
            alone = false;
        } else {
            if (header_or_footer)
                continue;
            if (NIMAlgorithm::is_same_line(f, o.position, true) && min_side(o.position) > 3) {
                image->placement = 0;
                alone = false;
            }
        }
        above = above || f.y1 > o.position.y0;
        below = below || o.position.y0 > f.y1;
    }
    for (const FatObject& fat : page.fat_objects) {
        if (overlaps(fat.rect, f)) {
            image->placement = 0;
            alone = clear = false;
            break;
        }
    }
    if (above && below && alone) {
        if (width_of(f) > 100)
            image->placement = 3;
        else if (clear)
            image->placement = 1;
    }
}

}  // namespace

void PDFLayout::process_fat_object(Page* page, std::vector<PageObject>* page_objects, std::vector<TextLine>& text_lines,
                                   bool whole_page, float area_share)
{
    std::vector<std::vector<PageObject>> groups;
    if (whole_page) {
        std::vector<PageObject> group;
        for (TextLine& line : text_lines)
            group.push_back(line_paragraph(line));
        for (PageObject& object : *page_objects)
            group.push_back(std::move(object));
        page_objects->clear();
        groups.push_back(std::move(group));
    } else {
        const float page_area = page->width * page->height * area_share;
        for (size_t s = 0; s < page->images.size(); ++s) {
            const Rect image_rect = page->images[s].rect;
            if (width_of(image_rect) * height_of(image_rect) > page_area || !is_valid_rect(image_rect))
                continue;
            std::vector<PageObject> group;
            const Rect reach = grown_clamped(image_rect, kLabelReach);
            for (TextLine& line : text_lines)
                if (is_valid_rect(line.rect) &&
                    (contains(image_rect, line.rect) || (overlaps(reach, line.rect) && label_sized(line.rect, 1, image_rect))))
                    group.push_back(line_paragraph(line));
            const Rect grown = grown_clamped(image_rect, 2.5f);
            for (auto it = page_objects->begin(); it != page_objects->end();) {
                if (it->type != kStandardTable && it->type != kUnstandardTable &&
                    (contains(grown, it->position) || is_label(*it, reach, image_rect))) {
                    group.push_back(std::move(*it));
                    it = page_objects->erase(it);
                } else {
                    ++it;
                }
            }
            for (std::vector<PageObject>* list : {&page->headers, &page->footers}) {
                for (auto it = list->begin(); it != list->end();) {
                    if (contains(image_rect, centre_point(it->position))) {
                        group.push_back(std::move(*it));
                        it = list->erase(it);
                    } else {
                        ++it;
                    }
                }
            }
            for (size_t k = 0; k < page->images.size(); ++k) {
                ImageSpan& other = page->images[k];
                if (k == s || same_rect(other.rect, image_rect) || !is_valid_rect(other.rect))
                    continue;
                const Rect& o = other.rect;
                if (contains(image_rect, o)) {
                    group.push_back(figure_from(other));
                } else if (o.x1 > image_rect.x0 && o.x0 < image_rect.x1 && o.y0 < image_rect.y1 && o.y1 > image_rect.y0) {
                    other.placement = 0;
                    page->images[s].placement = 0;
                }
            }
            if (group.empty())
                continue;
            PageObject figure = figure_from(page->images[s]);
            figure.get_image()->placement = 0;
            group.push_back(std::move(figure));
            groups.push_back(std::move(group));
        }
    }
    for (auto& group : groups) {
        FatObject fat;
        fat.objects = std::move(group);
        fat.rect = box_union(fat.objects, rect_of);
        page->fat_objects.push_back(std::move(fat));
    }
    drop_used_images_and_lines(*page, text_lines);
}

void PDFLayout::process_ocr_image(std::vector<Object>& objects, Page* page)
{
    for (Object& o : objects) {
        if (o.type != kFigure)
            continue;
        o.position.x0 = std::max(o.position.x0, 0.0f);
        o.position.y0 = std::max(o.position.y0, 0.0f);
        append_cut_out(o.position, *page);
    }
}

void PDFLayout::process_formula_for_image(std::vector<PageObject>* page_objects, Page* page)
{
    std::vector<Rect> formulas;
    for (auto it = page_objects->begin(); it != page_objects->end();) {
        if (it->type != kFormula) {
            ++it;
            continue;
        }
        append_cut_out(it->position, *page);
        formulas.push_back(it->position);
        it = page_objects->erase(it);
    }
    for (PageObject& object : *page_objects) {
        TextObject* text = object.get_text();
        if (!text)
            continue;
        for (const Rect& r : formulas)
            if (overlaps(r, object.position))
                text->remove_chars_in_rect(r);
    }
}

void PDFLayout::process_background_image(Page* page, std::vector<PageObject>* page_objects)
{
    if (!page->images.empty() && !page_objects->empty()) {
        for (ImageSpan& image : page->images) {
            const Rect s = image.rect;
            const Rect grown = grown_clamped(s, 10);
            for (size_t p = 0; p < page_objects->size(); ++p) {
                const Rect& o = (*page_objects)[p].position;
                if (overlap_min_side(o, s) <= 10 || contains(grown, o))
                    continue;
                page_objects->push_back(figure_from(image));
                break;
            }
        }
    }
    std::erase_if(page->images, [](const ImageSpan& s) { return !is_valid_rect(s.rect); });
}

void PDFLayout::process_word_figures(std::vector<PageObject>& page_objects, Page* page)
{
    // Stage 1: small pictures into the lines of text they sit in.
    for (size_t i = 0; i < page_objects.size(); ++i) {
        const PageObject& f = page_objects[i];
        if (f.type != kFigure || min_side(f.position) < 5)
            continue;
        move_figure_into_text(page_objects, i);
    }
    // Stage 2: what was moved or merged away goes.
    std::erase_if(page_objects, [](const PageObject& o) { return !is_valid_rect(o.position); });
    // Stage 3: how the remaining figures sit among the text.
    for (PageObject& f : page_objects)
        if (f.type == kFigure && min_side(f.position) >= 10)
            place_figure(f, page_objects, *page);
}

Rect PDFLayout::move_image_span_to_text_object(TextObject& text, ImageSpan&& span)
{
    const Rect s = span.rect;
    text.images.push_back(std::move(span));
    const int32_t p = static_cast<int32_t>(text.images.size()) - 1;
    for (TextLine& line : text.lines) {
        if (!(s.y0 < line.rect.y1 && line.rect.y0 < s.y1 && 0.5f * height_of(s) > std::fabs(line.rect.y1 - s.y1)))
            continue;
        const bool to_last = text.type != kOrderedList || text.lines.size() == 1;
        for (size_t x = 0; x < line.spans.size(); ++x) {
            const TextSpan& at = line.spans[x];
            if (at.rect.x0 > s.x1 || (x + 1 == line.spans.size() && to_last)) {
                TextSpan placeholder = placeholder_span(Rect{s.x0, at.rect.y0, s.x1, at.rect.y1}, p);
                line.spans.insert(line.spans.begin() + static_cast<std::ptrdiff_t>(x), std::move(placeholder));
                line.cleanup();
                text.position = box_union(text.lines, [](const TextLine& l) -> const Rect& { return l.rect; });
                return text.position;
            }
        }
        break;  // only the first line it sits on can take it
    }
    return text.position;
}

}  // namespace nimbra::reconstruction
