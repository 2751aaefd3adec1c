// The quarter turn that lets the horizontal layout run on a page of vertical text, and back.
// Forward maps (x, y) to (y, W - x); backward is its exact inverse.

#include "conversion/base/object_kinds.h"
#include "conversion/utils/nim_algorithm.h"

namespace nimbra::utils {

using namespace nimbra::base;

// With a width of 600, {100, 50, 200, 80} goes forward to {50, 400, 80, 500} and back again. The
// old right edge gives the new top, which keeps y0 below y1 after the turn.
void trans_rect(Rect& r, float width, bool forward)
{
    const Rect o = r;
    if (forward)
        r = Rect{o.y0, width - o.x1, o.y1, width - o.x0};
    else
        r = Rect{width - o.y1, o.x0, width - o.y0, o.x1};
}

void trans_point(Point& p, float width, bool forward)
{
    const Point o = p;
    p = forward ? Point{o.y, width - o.x} : Point{width - o.y, o.x};
}

// Margins are distances, not places, so they only change sides and need no width: going forward,
// the old right margin becomes the top one.
void trans_margin(Rect& m, bool forward)
{
    const Rect o = m;
    m = forward ? Rect{o.y0, o.x1, o.y1, o.x0} : Rect{o.y1, o.x0, o.y0, o.x1};
}

void h2v_line(std::vector<TextLine>& lines, float width, bool forward)
{
    for (auto& line : lines) {
        trans_rect(line.rect, width, forward);
        for (auto& span : line.spans) {
            trans_rect(span.rect, width, forward);
            for (auto& c : span.chars) {
                trans_rect(c.box, width, forward);
                trans_point(c.origin, width, forward);
            }
        }
    }
}

// The wrapper and the text or image inside it each keep a position, so both are turned. Objects of
// other kinds are left alone.
void h2v_(std::vector<PageObject>& objects, float width, bool forward)
{
    for (auto& object : objects) {
        if (TextObject* text = object.get_text()) {
            trans_rect(object.position, width, forward);
            trans_rect(text->position, width, forward);
            h2v_line(text->lines, width, forward);
        } else if (ImageObject* image = object.get_image()) {
            trans_rect(object.position, width, forward);
            trans_rect(image->position, width, forward);
        }
    }
}

void NIMAlgorithm::h2v(std::vector<Object>& boxes, std::vector<PageObject>& objects, Page& page,
                       std::vector<TextLine>& lines, bool forward)
{
    // Both directions need the width of the unturned page. On a page of 600 by 800 the forward
    // turn reads 600 from the width. After the swap the page is 800 by 600, so the way back finds
    // 600 in the height. It must be read before the swap below.
    const float width = forward ? page.width : page.height;
    for (auto& box : boxes)
        trans_rect(box.position, width, forward);
    h2v_(objects, width, forward);
    h2v_line(lines, width, forward);

    std::swap(page.width, page.height);
    trans_rect(page.content_rect, width, forward);
    Rect margins{page.margins[0], page.margins[1], page.margins[2], page.margins[3]};
    trans_margin(margins, forward);
    page.margins[0] = margins.x0;
    page.margins[1] = margins.y0;
    page.margins[2] = margins.x1;
    page.margins[3] = margins.y1;

    for (auto& fat : page.fat_objects) {
        trans_rect(fat.rect, width, forward);
        h2v_(fat.objects, width, forward);
    }
    for (auto& section : page.sections) {
        trans_rect(section.rect, width, forward);
        for (auto& column : section.columns) {
            trans_rect(column.rect, width, forward);
            h2v_(column.objects, width, forward);
        }
    }
}

}  // namespace nimbra::utils
