// The scanned-page test: little or no real text, and most of the page covered by drawn objects.

#include "conversion/input/pdf_manager.h"

#include "core/page/VTQPDFPage.h"
#include "core/pageobjects/VTQPageObject.h"

#include <algorithm>

namespace nimbra::base {

namespace {

// Fill or stroke alpha under this makes form text count as not drawn; exactly 0.1 still counts.
constexpr float kFormAlphaLimit = 0.1f;

bool empty(const fz_rect& r)
{
    // Written as a negated "greater than" so that a box with a NaN coordinate counts as empty too,
    // like an inverted or zero-width one.
    return !(r.x1 > r.x0 && r.y1 > r.y0);
}

float area(const fz_rect& r)
{
    // Without this test a box inverted on both axes would give a positive area, as the two
    // negative sides multiply.
    if (empty(r))
        return 0;
    return (r.x1 - r.x0) * (r.y1 - r.y0);
}

// The longer side stands for the run's length, so vertical text weighs the same as horizontal: a
// box 12 wide and 200 high gives 200.
float length(const fz_rect& r)
{
    if (empty(r))
        return 0;
    return std::max(r.x1 - r.x0, r.y1 - r.y0);
}

bool contains(const fz_rect& outer, const fz_rect& inner)
{
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

// Visible when one of its words starts with something other than a space or a line break.
bool visible_text(const VTQTextObject& text)
{
    for (const VTQTextGlyph& glyph : text.chars) {
        // A glyph without Unicode is judged by its character code. Just 32, 10 and 13 are blank
        // here, so a tab or a no-break space makes the text visible.
        uint32_t u = glyph.unicode.empty() ? glyph.code : (uint32_t)glyph.unicode[0];
        if (u != 32 && u != 10 && u != 13)
            return true;
    }
    return false;
}

// Reads list order as paint order: an image further on covers what came before. It sees images of
// the same list alone, so one inside a later form, or on the page after the form that holds the
// text, hides nothing.
bool hidden_by_later_image(const VTQPageObjectList& objects, size_t from, const fz_rect& box)
{
    for (size_t k = from; k < objects.size(); ++k)
        if (objects[k]->type() == VTQPageObjectImage && contains(objects[k]->bounds, box))
            return true;
    return false;
}

// Objects inside forms carry the form matrices in their boxes already.
void IsFormImage(const VTQPageObjectList& objects, float& drawn, float& text_length, int depth)
{
    if (depth > kMaxFormDepth)
        return;
    for (size_t k = 0; k < objects.size(); ++k) {
        const VTQPageObject& object = *objects[k];
        if (object.type() == VTQPageObjectForm)
            IsFormImage(static_cast<const VTQFormObject&>(object).objects, drawn, text_length, depth + 1);
        if (object.type() != VTQPageObjectText) {
            drawn += area(object.bounds);
            continue;
        }
        const auto& text = static_cast<const VTQTextObject&>(object);
        int mode = text.textState.render;
        // Each alpha is tested only in the mode that paints with it: stroke for mode 1, fill for
        // mode 0. Mode 3 paints nothing. Text skipped here adds neither length nor area.
        if (mode == 3 || (mode == 1 && text.graphState.strokeAlpha < kFormAlphaLimit) ||
            (mode == 0 && text.graphState.fillAlpha < kFormAlphaLimit) || !visible_text(text))
            continue;
        // Text under an image loses its length but still adds its area below.
        if (!hidden_by_later_image(objects, k, object.bounds))
            text_length += length(object.bounds);
        drawn += area(object.bounds);
    }
}

}  // namespace

bool PDFManager::has_text_layer()
{
    if (!page_)
        return false;
    // The object list is read right after this, so parsing has to come first.
    page_->ParseContent();
    bool found = false;
    VTQForEachPageObject(page_->GetObjects(), [&](const VTQPageObject& object, int) {
        // The walk is not ended early; once a text is found, the flag just spares the remaining
        // checks and keeps a later blank text from resetting the result.
        if (!found && object.type() == VTQPageObjectText)
            found = visible_text(static_cast<const VTQTextObject&>(object));
    });
    return found;
}

bool PDFManager::is_image_page()
{
    if (!page_)
        return false;
    page_->ParseContent();
    const VTQPageObjectList& objects = page_->GetObjects();
    if (objects.empty())
        return false;
    // Plain sums: overlapping objects count again each time, so drawn can exceed the page's area.
    float drawn = 0, text_length = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        const VTQPageObject& object = *objects[i];
        if (object.type() == VTQPageObjectForm) {
            IsFormImage(static_cast<const VTQFormObject&>(object).objects, drawn, text_length, 1);
            continue;
        }
        if (object.type() != VTQPageObjectText) {
            drawn += area(object.bounds);
            continue;
        }
        if (!visible_text(static_cast<const VTQTextObject&>(object)))
            continue;
        if (!hidden_by_later_image(objects, i, object.bounds))
            text_length += length(object.bounds);
        drawn += area(object.bounds);
    }
    _VTQ_RECT box = page_->GetBounds();
    float w = box.right - box.left, h = box.top - box.bottom;
    // On a page of 612 by 792 the limit is 198 points of text length, summed over the runs.
    if (text_length > 0.25f * std::max(w, h))
        return false;
    // Without any text length the page passes whatever its coverage; it holds at least one object,
    // as empty pages left above.
    if (text_length <= 0.0001f)
        return true;
    // A little text is accepted if the objects cover a third of the page: 161568 square points of
    // 612 by 792.
    return drawn >= w * h / 3;
}

}  // namespace nimbra::base
