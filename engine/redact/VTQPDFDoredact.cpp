/*
 * Takes what lies under redaction marks or plain erase rectangles out of one page, and for applied
 * marks puts their overlay forms in its place. apply drives the work: it draws the overlays,
 * prepares covered images while the page is still whole, removes text, then marks, other objects
 * and annotations, gives changed forms new streams and adds the overlays last. Between these steps
 * m_coveredImages carries the prepared images, m_changedForms the forms that lost objects, and
 * m_detached the PDF objects that lost a reference. DropDetached starts from that last list and
 * deletes what the trailer no longer reaches, so it belongs after the removal, once the file has
 * stopped referring to the old objects.
 */
#include "redact/VTQPDFDoredact.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"
#include "redact/VTQPDFCipherSign.h"
#include "redact/VTQRedactImage.h"
#include "redact/VTQRedactPathClip.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

fz_rect normalised(fz_rect r)
{
    // A PDF rectangle may name its corners in either order: {30, 10, 10, 20} becomes {10, 10, 30,
    // 20}.
    return {std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
}

// Whether the box and the rectangle share an area; touching edges do not.
bool overlaps(fz_rect box, fz_rect rect)
{
    // Only `rect` is put in order; `box` has to arrive with its smaller corner first. A box
    // without width or height still overlaps when it lies strictly inside, so a hairline at y 5 is
    // caught by a rectangle from 0 to 10.
    const fz_rect r = normalised(rect);
    return box.x0 < r.x1 && r.x0 < box.x1 && box.y0 < r.y1 && r.y0 < box.y1;
}

// A rectangle given backwards holds nothing wholly.
bool contains(fz_rect rect, fz_rect box)
{
    // Shared edges count as inside, so a box equal to the rectangle is held wholly.
    return rect.x0 <= box.x0 && rect.y0 <= box.y0 && box.x1 <= rect.x1 && box.y1 <= rect.y1;
}

// PDF adds word spacing to the single-byte code 32 only; a two-byte code with the value 32 gets
// none.
bool isWordSpace(const VTQTextGlyph& g) { return g.codeBytes == 1 && g.code == 32; }

// The clip that leaves everything visible but the rectangle.
std::shared_ptr<const VTQClipNode> clipOut(const std::shared_ptr<const VTQClipNode>& parent, fz_rect box, fz_rect rect)
{
    auto node = std::make_shared<VTQClipNode>();
    node->kind = VTQClipNode::PathClip;
    // With the even-odd rule a point in the inner rectangle lies in two shapes and is hidden,
    // while a point between the inner and the outer one lies in one shape and stays visible.
    node->evenOdd = true;
    // The outer rectangle has to enclose the inner one. Were the area to stick out past it, the
    // part outside would be counted once and show instead of being hidden.
    const fz_rect outer = fz_union_rect(fz_expand_rect(box, 1), normalised(rect));
    node->path.segments.push_back({VTQPathRect, {{outer.x0, outer.y0}, {outer.x1 - outer.x0, outer.y1 - outer.y0}}});
    const fz_rect r = normalised(rect);
    node->path.segments.push_back({VTQPathRect, {{r.x0, r.y0}, {r.x1 - r.x0, r.y1 - r.y0}}});
    // The box is inherited, not narrowed, because what stays visible lies around the hole. The
    // parent step is only linked to, so other objects that share it are not affected.
    node->box = parent ? parent->box : fz_infinite_rect;
    node->parent = parent;
    return node;
}

}  // namespace

namespace {

// The colour a mark leaves over covered pixels, as its overlay fills the area: its fill colour,
// white when it names none, or where an area is erased without a mark.
void markColour(VTQPDFPage* page, pdf_obj* annot, float rgb[3])
{
    rgb[0] = rgb[1] = rgb[2] = 1;
    if (!annot)
        return;
    VTQPDFCipherSign sign(page);
    sign.LoadRedact(annot);
    const VTQPDFCipherSign::Color& fill = sign.GetFillColor();
    // One component is gray and serves all three channels, so {128} gives about 0.5 for each; any
    // count other than one or three leaves the white set above.
    for (int k = 0; k < 3; ++k)
        if (fill.size() == 1 || fill.size() == 3)
            rgb[k] = fill[fill.size() == 1 ? 0 : k] / 255.f;
}

}  // namespace

// Removes the covered glyphs and moves the room they took into the adjustment of the next kept
// glyph, so the rest of the line stays where it was. Answers how many were removed; at 0 the
// object is untouched. The object may end up without characters, and taking it off the page is
// left to the caller.
int VTQRedactDeleteGlyphs(VTQTextObject& text, const std::vector<fz_rect>& rects)
{
    const VTQTextState& ts = text.textState;
    std::vector<VTQTextGlyph> kept;
    kept.reserve(text.chars.size());
    // The advance of the removed characters since the last kept one, in text space before
    // horizontal scaling, and their own adjustments in thousandths.
    float removedAdvance = 0, removedKerning = 0;
    bool removing = false;
    int removed = 0;
    for (VTQTextGlyph& g : text.chars) {
        // Partial cover is enough: a glyph that shares even a sliver with a rectangle is removed
        // whole.
        const bool covered = !fz_is_empty_rect(g.box) &&
                             std::any_of(rects.begin(), rects.end(), [&](fz_rect r) { return overlaps(g.box, r); });
        // A glyph without a box (a blank) is covered when its origin is.
        const bool originCovered = fz_is_empty_rect(g.box) && std::any_of(rects.begin(), rects.end(), [&](fz_rect r) {
                                       const fz_rect n = normalised(r);
                                       return n.x0 < g.origin.x && g.origin.x < n.x1 && n.y0 < g.origin.y &&
                                              g.origin.y < n.y1;
                                   });
        if (covered || originCovered) {
            // Spacing counts as well as width, since the removed glyph would have moved the pen by
            // both. Its own adjustment is summed separately because it is already in thousandths.
            removedKerning += g.kerningBefore;
            removedAdvance += g.width + ts.charSpace + (isWordSpace(g) ? ts.wordSpace : 0);
            removing = true;
            ++removed;
            continue;
        }
        // For example, at size 10, removed glyphs that advance 10 in total with adjustments of 50
        // give 50 - 1000 * 10 / 10 = -950, which moves the next glyph by 9.5, just as the removed
        // ones did. Size 0 is left out because it would divide by zero.
        if (removing && ts.size != 0) {
            // TJ moves by -K / 1000 * size (times the scaling): one adjustment stands for the gap.
            g.kerningBefore += removedKerning - 1000 * removedAdvance / ts.size;
        }
        removing = false;
        removedAdvance = removedKerning = 0;
        kept.push_back(g);
    }
    if (removed) {
        text.chars = std::move(kept);
        text.dirty = text.changed = true;
        fz_rect bounds = fz_empty_rect;
        for (const VTQTextGlyph& g : text.chars)
            bounds = fz_union_rect(bounds, g.box);
        text.bounds = bounds;
    }
    return removed;
}

// Without a page the document stays null too, and apply then answers false.
VTQPDFDoredact::VTQPDFDoredact(VTQPDFPage* page) : m_page(page), m_ctx(vtq::ctx())
{
    if (m_page)
        m_doc = m_page->GetPDFDocument();
}

// Answers one upright rectangle for each full group of eight numbers in "QuadPoints", and falls
// back to "Rect" only when there is no such group.
std::vector<fz_rect> VTQPDFDoredact::GetRect(pdf_obj* annot)
{
    std::vector<fz_rect> rects;
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        pdf_obj* quads = pdf_dict_get(ctx, annot, PDF_NAME(QuadPoints));
        const int n = pdf_array_len(ctx, quads);
        // An incomplete group at the end is ignored: 20 numbers give two rectangles, and the last
        // four are not read.
        for (int i = 0; i + 8 <= n; i += 8) {
            fz_rect r = fz_empty_rect;
            for (int k = 0; k < 8; k += 2) {
                const fz_point p{pdf_array_get_real(ctx, quads, i + k), pdf_array_get_real(ctx, quads, i + k + 1)};
                // The first point starts the box at no size, so the result encloses the four
                // points whatever their order. A slanted quad therefore covers more than its own
                // shape.
                r = fz_include_point_in_rect(k == 0 ? fz_rect{p.x, p.y, p.x, p.y} : r, p);
            }
            rects.push_back(r);
        }
        if (rects.empty() && pdf_dict_get(ctx, annot, PDF_NAME(Rect)))
            rects.push_back(pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect)));
    });
    return rects;
}

VTQPDFDoredact::~VTQPDFDoredact()
{
    // The map owns its images. What is still here was prepared but not put into an image object,
    // for instance because apply stopped early.
    for (auto& [object, image] : m_coveredImages)
        fz_drop_image(m_ctx, image);
}

// Builds the covered version of each partly covered image, inside forms too, without changing the
// objects themselves. The first failure ends it with false, which lets apply stop before it
// removes something.
bool VTQPDFDoredact::prepareImages(const VTQPageObjectList& holder, const std::vector<Mark>& marks)
{
    for (const auto& object : holder) {
        if (object->type() == VTQPageObjectForm) {
            if (!prepareImages(static_cast<const VTQFormObject&>(*object).objects, marks))
                return false;
            continue;
        }
        if (object->type() != VTQPageObjectImage || !object->hasBounds())
            continue;
        const auto& image = static_cast<const VTQImageObject&>(*object);
        fz_image* current = nullptr;
        for (const Mark& mark : marks) {
            std::vector<fz_rect> partly;
            bool inside = false;
            for (fz_rect r : mark.path.rects) {
                // One rectangle has to hold the image by itself; two that cover it only together
                // still count as partial cover.
                inside = inside || contains(r, image.bounds);
                if (overlaps(image.bounds, r))
                    partly.push_back(r);
            }
            // ChangeObjectFromRect will take this image out, so the cover made for earlier marks
            // is dropped and later marks are not looked at.
            if (inside) {  // removed whole
                fz_drop_image(m_ctx, current);
                current = nullptr;
                break;
            }
            if (partly.empty())
                continue;
            float rgb[3];
            markColour(m_page, mark.annot, rgb);
            // Each mark paints on the result of the one before, so an image under two marks ends
            // up with both covers.
            fz_image* next = VTQRedactCoverImage(current ? current : image.image, image.matrix, partly, rgb,
                                                 {m_doc, mark.overlay});
            // The previous version is released before the check, so a failed cover leaves no image
            // behind. Dropping null, as for the first mark, does nothing.
            fz_drop_image(m_ctx, current);
            if (!next)
                return false;
            current = next;
        }
        // The object's address is the key by which ChangeObjectFromRect finds the cover again.
        if (current)
            m_coveredImages[&image] = current;
    }
    return true;
}

namespace {

// Clipping texts lose their covered characters as shown texts do. Clip chains are shared, so
// every changed step and the steps after it are copied once.
void deleteClipText(VTQPageObjectList& holder, const std::vector<fz_rect>& rects,
                    std::map<const VTQClipNode*, std::shared_ptr<const VTQClipNode>>& done)
{
    // Works from the parent down: a step is copied when one of its texts loses characters or when
    // its parent was copied, and is otherwise returned as it is.
    std::function<std::shared_ptr<const VTQClipNode>(const std::shared_ptr<const VTQClipNode>&)> redo =
        [&](const std::shared_ptr<const VTQClipNode>& node) -> std::shared_ptr<const VTQClipNode> {
        if (!node)
            return node;
        // A step met before gives the same result again, so objects that shared a clip still share
        // one after the change.
        const auto it = done.find(node.get());
        if (it != done.end())
            return it->second;
        auto parent = redo(node->parent);
        bool changed = parent != node->parent;
        auto texts = node->texts;
        for (auto& text : texts) {
            // The glyphs are deleted from a clone because the step and its texts may still be in
            // use by other objects; a clone that loses nothing is thrown away.
            auto copy = text->clone();
            if (VTQRedactDeleteGlyphs(*copy, rects)) {
                text = copy;
                changed = true;
            }
        }
        std::shared_ptr<const VTQClipNode> result = node;
        if (changed) {
            auto copy = std::make_shared<VTQClipNode>(*node);
            copy->parent = parent;
            copy->texts = std::move(texts);
            result = copy;
        }
        done[node.get()] = result;
        return result;
    };
    for (auto& object : holder) {
        auto clip = redo(object->clip);
        if (clip != object->clip) {
            object->clip = clip;
            object->dirty = object->changed = true;
        }
        // The same `done` map goes into the form, so a chain used both inside and outside it is
        // copied only once.
        if (object->type() == VTQPageObjectForm)
            deleteClipText(static_cast<VTQFormObject&>(*object).objects, rects, done);
    }
}

}  // namespace

// Deletes covered characters from the clips first, then from the shown texts, going into forms
// with the same rectangles.
void VTQPDFDoredact::DeleteText(VTQPageObjectList& holder, const std::vector<fz_rect>& rects)
{
    std::map<const VTQClipNode*, std::shared_ptr<const VTQClipNode>> done;
    deleteClipText(holder, rects, done);
    // Going backwards keeps the indexes still to come valid when an object is erased.
    for (size_t i = holder.size(); i-- > 0;) {
        VTQPageObject& object = *holder[i];
        if (object.type() == VTQPageObjectForm) {
            auto& form = static_cast<VTQFormObject&>(object);
            const size_t before = form.objects.size();
            DeleteText(form.objects, rects);
            // An erased object leaves no flag behind, so the smaller count is what tells
            // copyChangedForms that this form changed. Texts that only lost some characters carry
            // their own flags.
            if (form.objects.size() != before)
                m_changedForms.insert(&form);
            continue;
        }
        if (object.type() != VTQPageObjectText)
            continue;
        auto& text = static_cast<VTQTextObject&>(object);
        // A text object goes only when this call emptied it; one that had no characters before
        // stays.
        if (VTQRedactDeleteGlyphs(text, rects) && text.chars.empty())
            holder.erase(holder.begin() + i);
    }
}

// Handles everything but text for one rectangle: what lies wholly inside is erased, and what is
// partly covered is treated by its type. Objects without bounds are left alone.
void VTQPDFDoredact::ChangeObjectFromRect(VTQPageObjectList& holder, fz_rect rect, bool cutPaths)
{
    for (size_t i = holder.size(); i-- > 0;) {
        VTQPageObject* object = holder[i].get();
        if (object->type() == VTQPageObjectText || !object->hasBounds() || !overlaps(object->bounds, rect))
            continue;
        if (contains(rect, object->bounds)) {
            holder.erase(holder.begin() + i);
            continue;
        }
        switch (object->type()) {
        case VTQPageObjectPath:
            // Erasing passes false here, so a path that is only partly covered then stays whole.
            if (cutPaths) {
                object->dirty = true;
                ClipPathObject(holder, static_cast<VTQPathObject*>(object), normalised(rect));
            }
            break;
        case VTQPageObjectImage: {
            // The prepared image already holds the cover of all the marks, so the first rectangle
            // that touches it makes the swap and later ones find no entry.
            auto it = m_coveredImages.find(static_cast<VTQImageObject*>(object));
            if (it != m_coveredImages.end()) {
                // The old stream is noted before the swap, while the object still refers to it, so
                // that DropDetached can find it.
                m_detached.push_back(static_cast<VTQImageObject*>(object)->xobject);
                VTQRedactReplaceImage(*static_cast<VTQImageObject*>(object), it->second);
                m_coveredImages.erase(it);
            }
            break;
        }
        case VTQPageObjectShading:
            // What a shading paints under the area is clipped away.
            object->clip = clipOut(object->clip, object->bounds, rect);
            // The shading itself stays as it is; only its clip changes, and a second rectangle
            // adds a further step to the chain.
            object->changed = true;
            break;
        case VTQPageObjectForm: {
            // A form that loses objects is written again, whether or not what stays changed.
            auto& form = *static_cast<VTQFormObject*>(object);
            const size_t before = form.objects.size();
            // The rectangle is passed on without conversion, so the bounds of objects inside a
            // form have to be in the same coordinates as those of the page.
            ChangeObjectFromRect(form.objects, rect, cutPaths);
            if (form.objects.size() != before)
                m_changedForms.insert(&form);
            break;
        }
        default:
            break;
        }
    }
}

void VTQPDFDoredact::RemoveAcroForm(pdf_obj* widget)
{
    // The widget leaves its parent's kids (and a parent left without kids goes the same way),
    // the fields of the form and its calculation order.
    pdf_obj* root = pdf_dict_get(m_ctx, pdf_trailer(m_ctx, m_doc), PDF_NAME(Root));
    pdf_obj* form = pdf_dict_get(m_ctx, root, PDF_NAME(AcroForm));
    // Entries are compared by object number. A direct object has number 0 and is never matched, as
    // otherwise all direct entries would look the same.
    auto removeFrom = [&](pdf_obj* array, pdf_obj* item) {
        for (int i = pdf_array_len(m_ctx, array) - 1; i >= 0; --i)
            if (pdf_to_num(m_ctx, item) && pdf_to_num(m_ctx, pdf_array_get(m_ctx, array, i)) == pdf_to_num(m_ctx, item))
                pdf_array_delete(m_ctx, array, i);
    };
    pdf_obj* node = widget;
    // The limit of 32 levels ends the climb when "Parent" links form a loop.
    for (int depth = 0; node && depth < 32; ++depth) {
        pdf_obj* parent = pdf_dict_get(m_ctx, node, PDF_NAME(Parent));
        m_detached.push_back(VTQObjRef(node));
        removeFrom(pdf_dict_get(m_ctx, form, PDF_NAME(Fields)), node);
        removeFrom(pdf_dict_gets(m_ctx, form, "CO"), node);
        if (!parent)
            break;
        pdf_obj* kids = pdf_dict_get(m_ctx, parent, PDF_NAME(Kids));
        removeFrom(kids, node);
        // A parent that still has kids stays: when one of two buttons in a group is removed, the
        // climb ends here and the group keeps the other.
        if (pdf_array_len(m_ctx, kids) > 0)
            break;
        node = parent;
    }
}

void VTQPDFDoredact::RemoveCipherAnnot(pdf_obj* annot)
{
    // Besides being a starting point for DropDetached, this entry holds on to the annotation after
    // the page's array lets go of it; apply still needs it to fetch the overlay.
    m_detached.push_back(VTQObjRef(annot));
    VTQPDFCipherSign(m_page).RemoveCipherAnnot(annot);
}

// Removes each annotation whose rectangle overlaps the area, of whatever type, even when it is
// covered only in part.
void VTQPDFDoredact::RemoveAnnotInRect(fz_rect rect)
{
    pdf_obj* annots = pdf_dict_get(m_ctx, m_page->GetPageDict(), PDF_NAME(Annots));
    for (int i = pdf_array_len(m_ctx, annots) - 1; i >= 0; --i) {
        pdf_obj* annot = pdf_array_get(m_ctx, annots, i);
        if (!pdf_is_dict(m_ctx, annot))
            continue;
        const fz_rect r = normalised(pdf_dict_get_rect(m_ctx, annot, PDF_NAME(Rect)));
        if (!overlaps(r, rect))
            continue;
        // A field left in the form would still be reached from the trailer, and DropDetached would
        // keep it along with its value.
        if (pdf_name_eq(m_ctx, pdf_dict_get(m_ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Widget)))
            RemoveAcroForm(annot);
        m_detached.push_back(VTQObjRef(annot));
        pdf_array_delete(m_ctx, annots, i);
    }
}

void VTQPDFDoredact::copyChangedForms(VTQPageObjectList& holder)
{
    // A changed form gets a stream of its own, so that other placements (other pages, other
    // forms, annotation appearances) keep drawing the old one, byte for byte; the old one leaves
    // the file when nothing reaches it any more.
    for (auto& object : holder) {
        if (object->type() != VTQPageObjectForm)
            continue;
        auto& form = static_cast<VTQFormObject&>(*object);
        // Inner forms come first: a copied one is flagged as changed, which makes the form around
        // it be copied as well, since its content has to draw the new stream.
        copyChangedForms(form.objects);
        bool inner = m_changedForms.count(&form) > 0;
        VTQForEachPageObject(form.objects, [&](const VTQPageObject& o, int) { inner = inner || o.dirty || o.changed; });
        if (!inner || !form.xobject)
            continue;
        m_detached.push_back(form.xobject);
        pdf_obj* copy = pdf_add_object_drop(m_ctx, m_doc, pdf_copy_dict(m_ctx, form.xobject));
        // The copy's dictionary holds the same direct values as the original's: resources that
        // are the form's own dictionary would be shared, and what the new content adds to them or
        // no longer uses would change the old form too. The copy gets resources of its own,
        // whose entries still refer to the same fonts, images and forms.
        pdf_obj* resources = pdf_dict_get(m_ctx, copy, PDF_NAME(Resources));
        if (pdf_is_dict(m_ctx, resources) && !pdf_is_indirect(m_ctx, resources))
            pdf_dict_put_drop(m_ctx, copy, PDF_NAME(Resources), pdf_deep_copy_obj(m_ctx, resources));
        // The bytes are copied still encoded, and the 1 below says so, which keeps the filter
        // entries of the copied dictionary right.
        fz_buffer* raw = pdf_load_raw_stream(m_ctx, form.xobject);
        fz_try(m_ctx) pdf_update_stream(m_ctx, m_doc, copy, raw, 1);
        fz_always(m_ctx) fz_drop_buffer(m_ctx, raw);
        fz_catch(m_ctx) fz_rethrow(m_ctx);
        form.xobject = VTQObjRef(copy);
        pdf_drop_obj(m_ctx, copy);
        form.name.clear();
        form.dirty = form.changed = true;
        // The copy is written whole from what is left of it; a form left with nothing draws
        // nothing.
        for (auto& inside : form.objects)
            inside->dirty = true;
        // With no object left, the copied stream would still hold the old content, so it is
        // replaced by an empty one. The filter entries go because the new bytes are not encoded.
        if (form.objects.empty()) {
            fz_buffer* none = fz_new_buffer(m_ctx, 1);
            fz_try(m_ctx) {
                pdf_dict_del(m_ctx, form.xobject.get(), PDF_NAME(Filter));
                pdf_dict_del(m_ctx, form.xobject.get(), PDF_NAME(DecodeParms));
                pdf_update_stream(m_ctx, m_doc, form.xobject.get(), none, 0);
            }
            fz_always(m_ctx) fz_drop_buffer(m_ctx, none);
            fz_catch(m_ctx) fz_rethrow(m_ctx);
        }
    }
}

// Answers false without a page or document, or when a step fails. `cutPaths` lets partly covered
// paths be cut, and `overlay` draws the marks' overlays and adds them to the page at the end.
bool VTQPDFDoredact::apply(const std::vector<Mark>& given, bool cutPaths, bool overlay)
{
    if (!m_page || !m_doc)
        return false;
    // The overlays are drawn first: covered images take what they paint.
    std::vector<Mark> marks = given;
    if (overlay)
        for (Mark& mark : marks)
            mark.overlay = VTQPDFCipherSign(m_page).DrawRO(mark.annot);
    m_page->ParseContent();
    // The page hands out its object list as read-only; the removal works on that very list, not on
    // a copy.
    auto& objects = const_cast<VTQPageObjectList&>(m_page->GetObjects());
    m_cipherPaths.clear();
    m_changedForms.clear();
    // Text gets the rectangles of all marks in one pass, while the other objects are handled one
    // rectangle at a time.
    std::vector<fz_rect> all;
    for (const Mark& mark : marks) {
        m_cipherPaths.push_back(mark.path);
        all.insert(all.end(), mark.path.rects.begin(), mark.path.rects.end());
    }
    // A failure here ends the call while the page still has all its objects and annotations.
    if (!prepareImages(objects, marks))
        return false;

    return vtq::guarded(m_ctx, [&] {
        DeleteText(objects, all);
        for (const Mark& mark : marks) {
            if (mark.annot)
                RemoveCipherAnnot(mark.annot);
            for (fz_rect r : mark.path.rects) {
                ChangeObjectFromRect(objects, r, cutPaths);
                RemoveAnnotInRect(r);
            }
        }
        // Runs once after the last rectangle, so a form touched by several marks gets a single new
        // stream.
        copyChangedForms(objects);
        if (!overlay)
            return;
        // Each mark's overlay form paints above everything, the first of "Annots" last.
        for (const Mark& mark : marks) {
            // The true takes the overlay drawn at the start, the same one the covered images were
            // painted from, instead of drawing it again.
            auto form = VTQPDFCipherSign(m_page).GetRO(mark.annot, true);
            if (!form)
                fz_throw(m_ctx, FZ_ERROR_GENERIC, "the overlay of a redaction mark cannot be read");
            objects.push_back(std::move(form));
        }
    });
}

bool VTQPDFDoredact::ApplicationARedact(pdf_obj* annot)
{
    if (!annot || !pdf_name_eq(m_ctx, pdf_dict_get(m_ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Redact)))
        return false;
    return apply({{{GetRect(annot)}, annot}}, true, true);
}

// Applies all the marks of the page in one go. False means either that there were none or that
// applying them failed.
bool VTQPDFDoredact::RemovePageRedact()
{
    if (!m_page)
        return false;
    std::vector<Mark> marks;
    pdf_obj* annots = pdf_dict_get(m_ctx, m_page->GetPageDict(), PDF_NAME(Annots));
    // Going backwards puts the marks in reverse: for "Annots" holding A then B the list is B, A,
    // so the overlay of A is added last.
    for (int i = pdf_array_len(m_ctx, annots) - 1; i >= 0; --i) {
        pdf_obj* annot = pdf_array_get(m_ctx, annots, i);
        if (pdf_name_eq(m_ctx, pdf_dict_get(m_ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Redact)))
            marks.push_back({{GetRect(annot)}, annot});
    }
    // A page without marks is left as it was, its content streams untouched.
    if (marks.empty())
        return false;
    // The first mark of "Annots" paints last, on top.
    return apply(marks, true, true);
}

// Without an annotation there is no overlay and no fill colour: covered pixels of images turn
// white, and partly covered paths stay.
bool VTQPDFDoredact::ErasureInfo(const std::vector<fz_rect>& rects)
{
    return apply({{{rects}, nullptr}}, false, false);
}

// The mark gives its areas and its fill colour for images and is then taken off the page, but its
// overlay is not added.
bool VTQPDFDoredact::ErasureInfo(pdf_obj* annot)
{
    if (!annot || !pdf_name_eq(m_ctx, pdf_dict_get(m_ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Redact)))
        return false;
    return apply({{{GetRect(annot)}, annot}}, false, false);
}

// Deletes the noted objects, and what only they lead to, if the trailer does not reach them. The
// list is emptied afterwards, so an object still referred to at this moment is kept and not looked
// at again.
void VTQPDFDoredact::DropDetached()
{
    if (!m_doc || m_detached.empty())
        return;
    vtq::guarded(m_ctx, [&] {
        const int count = pdf_xref_len(m_ctx, m_doc);
        // Marks every object reached from `roots`; `fresh` collects the numbers met for the first time.
        std::vector<char> reached((size_t)count, 0);
        // A stack of its own replaces recursion, so long chains of objects cannot exhaust the call
        // stack.
        auto walk = [&](std::vector<pdf_obj*> stack, std::vector<int>* fresh) {
            while (!stack.empty()) {
                pdf_obj* obj = stack.back();
                stack.pop_back();
                if (pdf_is_indirect(m_ctx, obj)) {
                    const int num = pdf_to_num(m_ctx, obj);
                    // Skipping numbers already reached also ends loops, such as a page and its
                    // parent that refer to each other.
                    if (num <= 0 || num >= count || reached[num])
                        continue;
                    reached[num] = 1;
                    if (fresh)
                        fresh->push_back(num);
                    obj = pdf_resolve_indirect(m_ctx, obj);
                }
                if (pdf_is_dict(m_ctx, obj)) {
                    for (int i = 0, n = pdf_dict_len(m_ctx, obj); i < n; ++i)
                        stack.push_back(pdf_dict_get_val(m_ctx, obj, i));
                } else if (pdf_is_array(m_ctx, obj)) {
                    for (int i = 0, n = pdf_array_len(m_ctx, obj); i < n; ++i)
                        stack.push_back(pdf_array_get(m_ctx, obj, i));
                }
            }
        };
        // This walk has to come first: it marks what is in use, and the second walk stops at those
        // marks.
        walk({pdf_trailer(m_ctx, m_doc)}, nullptr);
        std::vector<pdf_obj*> detached;
        for (const VTQObjRef& ref : m_detached)
            if (ref.get())
                detached.push_back(ref.get());
        std::vector<int> unreachable;
        // For example, if a detached form 12 uses image 13, which nothing else needs, and font 5,
        // which the page still uses, then 12 and 13 are deleted and 5 stays.
        walk(detached, &unreachable);
        for (int num : unreachable)
            pdf_delete_object(m_ctx, m_doc, num);
    });
    m_detached.clear();
}
