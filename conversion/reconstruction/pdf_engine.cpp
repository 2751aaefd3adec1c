#include "conversion/reconstruction/pdf_engine.h"

#include "conversion/reconstruction/pdf_postprocessor.h"
#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_algorithm.h"

namespace nimbra::reconstruction {

using base::PageObject;
using base::Rect;

void Engine::sort_pageobject(std::vector<PageObject>& objects, bool horizontal)
{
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
    return std::nullopt;
}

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

}  // namespace

void PDFEngine::process_page_headerfooter(std::vector<PageObject>* objects, base::Page& page) const
{
    if (objects == nullptr) return;
    const float header_limit = 0.3f * page.height, footer_limit = 0.7f * page.height;
    auto check_bands = [&] {
        band_check(page.headers, *objects, [&](const Rect& r) { return r.y1 <= header_limit; });
        band_check(page.footers, *objects, [&](const Rect& r) { return r.y0 >= footer_limit; });
    };
    check_bands();
    const float header_line = union_of(page.headers).y1;
    const float footer_line = union_of(page.footers).y0;
    if (header_line <= 0 && footer_line <= 0) return;
    if (header_line > 0) take_band_objects(*objects, page.headers, [&](float c) { return header_line > c; });
    if (footer_line > 0) take_band_objects(*objects, page.footers, [&](float c) { return c > footer_line; });
    sort_pageobject(page.headers, true);
    sort_pageobject(page.footers, true);
    check_bands();

    const float left = page.margins[0], top = page.margins[1], right = page.margins[2], bottom = page.margins[3];
    auto measure = [&](std::vector<PageObject>& band, const Rect& rect, float y) {
        for (auto& entry : band) {
            if (base::TextObject* text = paragraph_of(entry)) {
                text_parser_.parse_spacing(rect, nullptr, y, text, nullptr, false);
            }
            y = entry.position.y1;
        }
    };
    measure(page.headers, Rect{left, top, page.width - right, 2 * top}, top);
    measure(page.footers, Rect{left, page.height - 2 * bottom, page.width - right, page.height - bottom},
            page.height - 2 * bottom);
}

}  // namespace nimbra::reconstruction
