/*
 * Adjusts a finished page in place. For Word it first corrects text-box spacing, adds the
 * background to the page images and shrinks an oversized page; then, for every output type, it
 * moves images lying in the header or footer band out of the page images and into those lists as
 * figures. The bands are measured after the shrinking, so they and the images are compared in the
 * same scale.
 */
#include "conversion/reconstruction/pdf_postprocessor.h"

#include <algorithm>

#include "conversion/utils/nim_algorithm.h"

namespace nimbra::reconstruction {

using base::PageObject;
using base::Rect;

// The pointer leads into the object itself, so changes made through it land in the page. Callers
// must check for null, which a title without a list also gives.
base::TextObject* paragraph_of(const PageObject& object)
{
    if (object.type == base::kTitle) {
        base::ListObject* list = object.get_list();
        return list != nullptr ? &list->text : nullptr;
    }
    return object.get_text();
}

namespace {

void scale_rect(Rect& r, float f)
{
    r.x0 *= f;
    r.y0 *= f;
    r.x1 *= f;
    r.y1 *= f;
}

Rect union_of(const std::vector<PageObject>& objects)
{
    return base::box_union(objects, [](const PageObject& o) -> const Rect& { return o.position; });
}

void fit_text_box_spacing(base::TextObject& text)
{
    if (text.lines.empty() || text.lines.front().spans.empty()) return;
    const auto& spans = text.lines.front().spans;
    // A leading span marked size_exempt does not set the measure when another span follows it.
    const auto& span = spans.front().style.size_exempt && spans.size() >= 2 ? spans[1] : spans.front();
    const float s = span.style.font_size;
    const float b = text.space_before;
    // Afterwards spacing plus space before equals the font size: size 12, spacing 10 and 1 before
    // give 12 > 11, so the spacing becomes 11. A box less than 3 high is set so whatever its
    // spacing was.
    if (s > text.line_spacing + b || text.position.y1 - text.position.y0 < 3) text.line_spacing = s - b;
}

void scale_page(base::Page& page, float f)
{
    page.width *= f;
    page.height *= f;
    for (auto& image : page.images) scale_rect(image.rect, f);
    for (auto& header : page.headers) header.scale(f);
    for (auto& footer : page.footers) footer.scale(f);
    for (auto& box : page.fat_objects) box.scale(f);
    for (auto& section : page.sections) {
        scale_rect(section.rect, f);
        section.spacing *= f;
        for (auto& column : section.columns) {
            scale_rect(column.rect, f);
            for (auto& object : column.objects) object.scale(f);
        }
    }
}

// Moves the image spans whose vertical centre `in_band` accepts into `target` as figures.
template <typename InBand>
void move_band_images(base::Page& page, std::vector<PageObject>& target, InBand in_band)
{
    // The iterator steps on only past images that stay; erase already returns the next one.
    for (auto it = page.images.begin(); it != page.images.end();) {
        if (!in_band((it->rect.y0 + it->rect.y1) * 0.5f)) {
            ++it;
            continue;
        }
        PageObject figure(base::kFigure, it->rect, 0, -1);
        if (base::ImageObject* image = figure.get_image()) utils::NIMAlgorithm::image_span_to_object(*it, *image);
        target.push_back(std::move(figure));
        it = page.images.erase(it);
    }
}

}  // namespace

int PDFPostprocessor::page_postprocess(base::Page* page, base::ConvertType type)
{
    if (page == nullptr) return 0;
    if (type == base::kConvertWord) {
        for (auto& box : page->fat_objects) {
            for (auto& object : box.objects) {
                if (base::TextObject* text = paragraph_of(object)) fit_text_box_spacing(*text);
            }
        }
        base::ImageSpan& background = page->background;
        if (base::is_valid_rect(background.rect) && !background.pixels.empty() && background.width >= 0 &&
            background.height >= 0 && background.channels > 0) {
            background.placement = 0;
            page->images.push_back(std::move(background));
            // The moved-from pixels are cleared explicitly, so the background counts as empty from
            // here on and is not added again.
            background.pixels.clear();
        }
        const float longer = std::max(page->width, page->height);
        // A 2000 by 3000 page gets the factor 0.528 and becomes about 1056 by 1584. The background
        // is already among the images and shrinks with them.
        if (longer > kMaxWordPageSide) scale_page(*page, kMaxWordPageSide / longer);
    }

    // Both lines are taken before any image moves, so the added figures cannot widen a band.
    const float header_line = union_of(page->headers).y1;
    const float footer_line = union_of(page->footers).y0;
    // With the headers ending at 60, an image from 20 to 80 has its centre at 50 and moves, while
    // one from 40 to 90, centre 65, stays.
    if (header_line > 0) move_band_images(*page, page->headers, [&](float centre) { return header_line > centre; });
    if (footer_line > 0) move_band_images(*page, page->footers, [&](float centre) { return centre > footer_line; });
    return 0;
}

}  // namespace nimbra::reconstruction
