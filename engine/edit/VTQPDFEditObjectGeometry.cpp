/*
 * Finds, transforms, clips, copies and moves objects in a page's tree, where a form holds a list
 * of its own and may hold further forms. Detaching and lifting start from a place: the list, the
 * index and the forms around the object, good only until that list changes. Clips are linked
 * chains of shared nodes; an edit builds new nodes and swaps the object's head, so other objects
 * on the same chain are not touched. Setting dirty marks what has to be written again, which for a
 * removal means something left behind in the same stream or form.
 */
#include "edit/VTQPDFEditObjectGeometry.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"

#include <algorithm>
#include <cmath>

namespace {

// Bounds the walks along a clip chain; steps beyond it are kept as they are.
constexpr size_t kMaxClipChain = 4096;
constexpr float kTiny = 1e-4f;

bool findIn(VTQPageObjectList& list, const VTQPageObject* object, VTQEditObjectPlace& place, int depth)
{
    // Depth first. forms serves as the stack of enclosing forms, outermost first: pushed before
    // the descent and popped when it fails, so on success it holds just the path to the object.
    // The object is compared by address only and never read.
    for (size_t i = 0; i < list.size(); ++i) {
        VTQPageObject* candidate = list[i].get();
        if (candidate == object) {
            place.list = &list;
            place.index = (int)i;
            return true;
        }
        if (candidate && candidate->type() == VTQPageObjectForm && depth < 64) {
            auto* form = static_cast<VTQFormObject*>(candidate);
            place.forms.push_back(form);
            if (findIn(form->objects, object, place, depth + 1))
                return true;
            place.forms.pop_back();
        }
    }
    return false;
}

using ClipMemo = std::map<const VTQClipNode*, std::shared_ptr<const VTQClipNode>>;

// The chain from `head` rebuilt with every step down to `stop` (kept as it is) transformed.
std::shared_ptr<const VTQClipNode> transformChain(const std::shared_ptr<const VTQClipNode>& head, const VTQClipNode* stop,
                                                  const fz_matrix& k, ClipMemo& memo)
{
    // Two passes: down from head until stop, the memo or the cap gives a base, then back up, since
    // a copy needs its new parent and that parent's box. For C on B on A with stop at A, B is
    // copied onto A and C onto the new B.
    std::vector<const VTQClipNode*> chain;
    std::shared_ptr<const VTQClipNode> base;
    for (std::shared_ptr<const VTQClipNode> node = head; node; node = node->parent) {
        if (node.get() == stop || chain.size() >= kMaxClipChain) {
            base = node;
            break;
        }
        auto known = memo.find(node.get());
        if (known != memo.end()) {
            base = known->second;
            break;
        }
        chain.push_back(node.get());
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto copy = std::make_shared<VTQClipNode>(**it);
        copy->parent = base;
        copy->ctm = fz_concat(copy->ctm, k);
        // A path step is measured afresh from its outline. The others have only a box to go by,
        // and the box around a turned box can be larger than what it replaces.
        fz_rect step = copy->kind == VTQClipNode::PathClip ? copy->path.bounds(copy->ctm) : fz_transform_rect((*it)->box, k);
        // box holds the overlap of this step with the steps beneath it, which is why the head
        // alone answers VTQEditClipBox.
        copy->box = base ? fz_intersect_rect(step, base->box) : step;
        memo[*it] = copy;
        base = std::move(copy);
    }
    return base;
}

fz_rect pathBounds(const VTQPathObject& path)
{
    fz_rect b = path.path.bounds(path.matrix);
    // As the page's reader has it: a box of no area (a straight line) is not widened.
    if (path.stroke && !fz_is_empty_rect(b))
        b = fz_expand_rect(b, path.graphState.lineWidth * fz_matrix_expansion(path.matrix) / 2);
    return b;
}

void updateBounds(VTQPageObject& object, const fz_matrix& k)
{
    // The matrix, clip, glyphs and children must be updated before this, because the bounds are
    // read from them; k moves only a box that has no such source.
    switch (object.type()) {
    case VTQPageObjectImage:
        object.bounds = fz_transform_rect(fz_unit_rect, object.matrix);
        break;
    case VTQPageObjectPath:
        object.bounds = pathBounds(static_cast<VTQPathObject&>(object));
        break;
    case VTQPageObjectShading: {
        auto& shading = static_cast<VTQShadingObject&>(object);
        fz_context* ctx = vtq::ctx();
        fz_rect bounds = fz_transform_rect(object.bounds, k);
        if (ctx && shading.shade)
            vtq::guarded(ctx, [&] { bounds = fz_bound_shade(ctx, shading.shade, shading.matrix); });
        // A shading can paint without limit, so its clip bounds it. If the box is infinite even
        // so, the object gets an empty one.
        bounds = fz_intersect_rect(bounds, VTQEditClipBox(object));
        object.bounds = fz_is_infinite_rect(bounds) ? fz_empty_rect : bounds;
        break;
    }
    case VTQPageObjectText: {
        fz_rect bounds = fz_empty_rect;
        for (const VTQTextGlyph& glyph : static_cast<VTQTextObject&>(object).chars)
            bounds = fz_union_rect(bounds, glyph.box);
        object.bounds = bounds;
        break;
    }
    case VTQPageObjectForm: {
        fz_rect bounds = fz_empty_rect;
        for (const auto& child : static_cast<VTQFormObject&>(object).objects)
            if (child->hasBounds())
                bounds = fz_union_rect(bounds, child->bounds);
        object.bounds = bounds;
        break;
    }
    default:
        object.bounds = fz_transform_rect(object.bounds, k);
        break;
    }
}

// Float error of turning one way and back leaves a skew of a few millionths, which renderers
// take for a turned object, and places some ten-thousandths off, which moves an edge across a
// pixel: such remainders go.
fz_matrix cleaned(fz_matrix m)
{
    // The limit follows the largest entry, so small objects keep their shape: with 100 as the
    // largest, entries under 0.0001 become 0.
    const float scale = std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)});
    for (float* v : {&m.a, &m.b, &m.c, &m.d})
        if (std::fabs(*v) < scale * 1e-6f)
            *v = 0;
    // Places snap to thousandths, so 72.0004 becomes 72. From 1e5 on, neighbouring floats lie
    // farther apart than that, and rounding would gain nothing.
    for (float* v : {&m.e, &m.f})
        if (std::fabs(*v) < 1e5f)
            *v = (float)(std::round((double)*v * 1e3) / 1e3);
    return m;
}

void transformTree(VTQPageObject& object, const fz_matrix& k, ClipMemo& memo, const VTQClipNode* stop, int depth)
{
    // Matrices of objects inside a form already lead to page space, so the same k is appended to
    // the form and to its children. The clip comes before the bounds, which for a shading depend
    // on it.
    object.matrix = cleaned(fz_concat(object.matrix, k));
    object.clip = transformChain(object.clip, stop, k, memo);
    if (object.type() == VTQPageObjectText)
        for (VTQTextGlyph& glyph : static_cast<VTQTextObject&>(object).chars) {
            glyph.origin = fz_transform_point(glyph.origin, k);
            glyph.trm = fz_concat(glyph.trm, k);
            glyph.box = fz_transform_rect(glyph.box, k);
        }
    if (object.type() == VTQPageObjectForm && depth < 64)
        for (auto& child : static_cast<VTQFormObject&>(object).objects)
            transformTree(*child, k, memo, nullptr, depth + 1);
    updateBounds(object, k);
}

bool reachable(const VTQPageObjectList& list, const VTQFormObject* form, int depth)
{
    // The form may have been destroyed while something still pointed to it, so it is only compared
    // by address, never read through that pointer.
    for (const auto& object : list)
        if (object->type() == VTQPageObjectForm) {
            if (object.get() == form)
                return true;
            if (depth < 64 && reachable(static_cast<const VTQFormObject&>(*object).objects, form, depth + 1))
                return true;
        }
    return false;
}

}  // namespace

VTQPageObjectList* VTQEditPageObjects(VTQPDFPage* page)
{
    return page ? &const_cast<VTQPageObjectList&>(page->GetObjects()) : nullptr;
}

VTQEditObjectPlace VTQEditFindObject(VTQPDFPage* page, const VTQPageObject* object)
{
    VTQEditObjectPlace place;
    if (page && object)
        findIn(*VTQEditPageObjects(page), object, place, 0);
    if (!place.found())
        place.forms.clear();
    return place;
}

_VTQ_RECT VTQEditRectFromFz(const fz_rect& r)
{
    return {r.x0, r.y0, r.x1, r.y1};
}

fz_rect VTQEditRectToFz(const _VTQ_RECT& r)
{
    return {std::min(r.left, r.right), std::min(r.bottom, r.top), std::max(r.left, r.right), std::max(r.bottom, r.top)};
}

fz_matrix VTQEditRectToRect(const fz_rect& from, const fz_rect& to)
{
    const float fw = from.x1 - from.x0, fh = from.y1 - from.y0;
    // A side near zero keeps its scale at 1 instead of being divided by. From (10, 10)-(30, 20) to
    // (100, 0)-(140, 40) the scales are 2 and 4, and (30, 20) goes by (20, 10) and (40, 40) to
    // (140, 40).
    const float sx = std::fabs(fw) < kTiny ? 1.f : (to.x1 - to.x0) / fw;
    const float sy = std::fabs(fh) < kTiny ? 1.f : (to.y1 - to.y0) / fh;
    fz_matrix m = fz_translate(-from.x0, -from.y0);
    m = fz_concat(m, fz_scale(sx, sy));
    return fz_concat(m, fz_translate(to.x0, to.y0));
}

fz_matrix VTQEditAbout(const fz_matrix& m, fz_point centre)
{
    return fz_concat(fz_concat(fz_translate(-centre.x, -centre.y), m), fz_translate(centre.x, centre.y));
}

int VTQEditMatrixAngle(const fz_matrix& m)
{
    // Read from the image of the x axis alone, with the sign turned so that clockwise is positive:
    // a = 0, b = 1 gives -90. A left-right mirror therefore reads as 180.
    const double degrees = -std::atan2((double)m.b, (double)m.a) / 3.1415927410125732 * 180.0;
    const int whole = (int)(degrees >= 0 ? degrees + 0.5 : degrees - 0.5);
    // A half turn reads 180 from either side.
    return whole == -180 ? 180 : whole;
}

const VTQClipNode* VTQEditClipBoundary(const VTQPageObject& object, const VTQFormObject* parent)
{
    if (!parent)
        return nullptr;
    // Looks for the first step that belongs to the form, not the object: the box step lying
    // directly on the form's own clip. For a chain of own path, form box, form clip it returns the
    // box. Null means there is no inherited part.
    size_t steps = 0;
    for (const VTQClipNode* node = object.clip.get(); node && steps < kMaxClipChain; node = node->parent.get(), ++steps)
        if (node->kind == VTQClipNode::BoxClip && node->parent == parent->clip)
            return node;
    return parent->clip.get();
}

bool VTQEditHasOwnClip(const VTQPageObject& object, const VTQFormObject* parent)
{
    return object.clip && object.clip.get() != VTQEditClipBoundary(object, parent);
}

fz_rect VTQEditClipBox(const VTQPageObject& object)
{
    return object.clip ? object.clip->box : fz_infinite_rect;
}

void VTQEditTransformObject(VTQPageObject& object, const VTQFormObject* parent, const fz_matrix& k, bool withClip)
{
    ClipMemo memo;
    const VTQClipNode* stop = VTQEditClipBoundary(object, parent);
    // Each node is entered in the memo as its own result, so transformChain finds it at once and
    // hands it back unmoved, also where a child's chain reaches it.
    if (!withClip) {
        // The object's own clip stays where it is; what it draws moves under it.
        for (std::shared_ptr<const VTQClipNode> node = object.clip; node && memo.size() < kMaxClipChain; node = node->parent)
            memo[node.get()] = node;
    }
    transformTree(object, k, memo, stop, 0);
    object.dirty = true;
}

void VTQEditSetClipPolygon(VTQPageObject& object, const VTQFormObject* parent, const fz_point corners[4])
{
    const VTQClipNode* stop = VTQEditClipBoundary(object, parent);
    std::shared_ptr<const VTQClipNode> base;
    // The boundary comes back as a raw pointer, so the chain is walked again for the shared one.
    // Everything above it, the object's own clip, is left out of the new chain.
    for (std::shared_ptr<const VTQClipNode> node = object.clip; node; node = node->parent)
        if (node.get() == stop) {
            base = node;
            break;
        }
    auto node = std::make_shared<VTQClipNode>();
    node->kind = VTQClipNode::PathClip;
    node->path.segments.push_back({VTQPathMoveTo, {corners[0]}});
    for (int i = 1; i < 4; ++i)
        node->path.segments.push_back({VTQPathLineTo, {corners[i]}});
    node->path.segments.push_back({VTQPathClose, {}});
    node->evenOdd = false;
    node->ctm = fz_identity;
    fz_rect step = node->path.bounds(fz_identity);
    node->box = base ? fz_intersect_rect(step, base->box) : step;
    node->parent = base;
    object.clip = std::move(node);
    if (object.type() == VTQPageObjectShading)
        updateBounds(object, fz_identity);
    object.dirty = true;
}

void VTQEditSetClipRect(VTQPageObject& object, const VTQFormObject* parent, const fz_rect& r)
{
    const fz_point corners[4] = {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}};
    VTQEditSetClipPolygon(object, parent, corners);
}

void VTQEditMarkFormChanged(VTQFormObject* form)
{
    if (!form)
        return;
    form->dirty = true;
    for (auto& child : form->objects)
        child->dirty = true;
    if (!form->objects.empty())
        return;
    // A form left with nothing draws nothing: its stream is emptied at once, since the
    // generator rewrites a form only for the objects it still has.
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = ctx && form->xobject.get() ? pdf_get_bound_document(ctx, form->xobject) : nullptr;
    if (!doc)
        return;
    fz_buffer* volatile empty = nullptr;
    vtq::guarded(ctx, [&] {
        empty = fz_new_buffer(ctx, 1);
        pdf_update_stream(ctx, doc, form->xobject, empty, 0);
    });
    fz_drop_buffer(ctx, empty);
}

std::unique_ptr<VTQPageObject> VTQEditCloneObject(const VTQPageObject& object)
{
    fz_context* ctx = vtq::ctx();
    std::unique_ptr<VTQPageObject> copy;
    if (object.type() == VTQPageObjectPath) {
        copy = std::make_unique<VTQPathObject>(static_cast<const VTQPathObject&>(object));
    } else if (object.type() == VTQPageObjectShading && ctx) {
        auto shading = std::make_unique<VTQShadingObject>(static_cast<const VTQShadingObject&>(object));
        // The copied object shares the same shade, so it needs a reference of its own; otherwise
        // the two would release a single reference twice.
        shading->shade = fz_keep_shade(ctx, shading->shade);
        copy = std::move(shading);
    } else if (object.type() == VTQPageObjectImage && ctx) {
        auto image = std::make_unique<VTQImageObject>(static_cast<const VTQImageObject&>(object));
        image->image = fz_keep_image(ctx, image->image);
        copy = std::move(image);
    }
    if (copy) {
        copy->contentStream = -1;
        copy->dirty = true;
        copy->pointsBefore.clear();
        copy->pointsAfter.clear();
    }
    return copy;
}

void VTQEditMoveObjectTo(VTQPDFPage* page, VTQPageObject* object, int level)
{
    VTQPageObjectList* list = VTQEditPageObjects(page);
    if (!list)
        return;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& o) { return o.get() == object; });
    if (it == list->end())
        return;
    std::unique_ptr<VTQPageObject> taken = std::move(*it);
    const int stream = taken->contentStream;
    list->erase(it);
    // The old stream must be written again without the object, and one marked object in it is
    // enough for that.
    for (auto& other : *list)
        if (other->contentStream == stream) {
            other->dirty = true;
            break;
        }
    // The level counts the list without the object: with A, B, C, D, moving B to 2 gives A, C, B,
    // D.
    level = std::clamp(level, 0, (int)list->size());
    if (!list->empty()) {
        // Taking the stream of the object below keeps the streams in the same order as the list.
        const VTQPageObject* neighbour = level > 0 ? (*list)[(size_t)level - 1].get() : list->front().get();
        taken->contentStream = neighbour->contentStream;
    }
    taken->dirty = true;
    list->insert(list->begin() + level, std::move(taken));
}

bool VTQEditLiftToPage(VTQPDFPage* page, VTQPageObject* object, VTQEditOwnForms* forms)
{
    VTQEditObjectPlace place = VTQEditFindObject(page, object);
    if (!place.found())
        return false;
    if (place.forms.empty())
        return true;
    // Must come before the detach: while the XObject is shared, taking the object out would remove
    // it from the other uses as well.
    if (forms)
        forms->Own(page, place);
    VTQPageObjectList* list = VTQEditPageObjects(page);
    const VTQEditObjectPlace top = VTQEditFindObject(page, place.forms.front());
    VTQEditDetached detached = VTQEditDetachObject(page, object);
    if (!detached.object || !top.found())
        return false;
    detached.object->contentStream = place.forms.front()->contentStream;
    detached.object->dirty = true;
    // Directly above the form it came from, the nearest page level to its old place. The index
    // found earlier still holds, since the detach changed only a list inside the form.
    list->insert(list->begin() + top.index + 1, std::move(detached.object));
    return true;
}

int VTQEditObjectLevel(VTQPDFPage* page, const VTQPageObject* object)
{
    const VTQEditObjectPlace place = VTQEditFindObject(page, object);
    if (!place.found())
        return -1;
    if (place.forms.empty())
        return place.index;
    return VTQEditFindObject(page, place.forms.front()).index;
}

VTQEditDetached VTQEditDetachObject(VTQPDFPage* page, VTQPageObject* object)
{
    VTQEditDetached detached;
    VTQEditObjectPlace place = VTQEditFindObject(page, object);
    if (!place.found())
        return detached;
    detached.object = std::move((*place.list)[(size_t)place.index]);
    place.list->erase(place.list->begin() + place.index);
    detached.form = place.parent();
    detached.index = place.index;
    VTQEditMarkFormChanged(detached.form);
    // The page stream it leaves is written again without it.
    if (!detached.form)
        for (auto& other : *place.list)
            if (other->contentStream == detached.object->contentStream) {
                other->dirty = true;
                break;
            }
    return detached;
}

VTQPageObject* VTQEditAttachObject(VTQPDFPage* page, VTQEditDetached& detached)
{
    VTQPageObjectList* list = VTQEditPageObjects(page);
    if (!list || !detached.object)
        return nullptr;
    // The form may have left the page since, so it is looked up before it is used.
    VTQFormObject* form = detached.form && reachable(*list, detached.form, 0) ? detached.form : nullptr;
    VTQPageObjectList& target = form ? form->objects : *list;
    if (!form && detached.form) {
        // With the form gone the old index and stream mean nothing: the object goes to the top of
        // the page.
        detached.index = -1;
        detached.object->contentStream = -1;
    }
    VTQPageObject* object = detached.object.get();
    object->dirty = true;
    const int index = detached.index < 0 ? (int)target.size() : std::min(detached.index, (int)target.size());
    target.insert(target.begin() + index, std::move(detached.object));
    VTQEditMarkFormChanged(form);
    return object;
}

void VTQEditOwnForms::Own(VTQPDFPage* page, const VTQEditObjectPlace& place)
{
    // The whole path is covered, because giving an inner form a new XObject also changes the form
    // that refers to it.
    for (VTQFormObject* form : place.forms)
        Own(page, form);
}

void VTQEditOwnForms::Own(VTQPDFPage* page, VTQFormObject* form)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page ? page->GetPDFDocument() : nullptr;
    if (!ctx || !doc || !form || !form->xobject.get() || !pdf_is_indirect(ctx, form->xobject))
        return;
    const int number = pdf_to_num(ctx, form->xobject);
    if (IsOwn(number))
        return;
    pdf_obj* volatile copy = nullptr;
    fz_buffer* volatile data = nullptr;
    pdf_obj* volatile dict = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        // Raw means still encoded; together with the copied dictionary, which keeps the Filter
        // entry, and the 1 passed to pdf_add_stream, the data is carried over without decoding.
        data = pdf_load_raw_stream(ctx, form->xobject);
        dict = pdf_deep_copy_obj(ctx, pdf_resolve_indirect(ctx, form->xobject));
        // The copy's resources are its own too: what the generator registers for the copy
        // must not show up in the original.
        pdf_obj* resources = pdf_dict_get(ctx, dict, PDF_NAME(Resources));
        // A deep copy keeps indirect references as they are, so a Resources entry of that sort
        // would still be shared.
        if (pdf_is_indirect(ctx, resources))
            pdf_dict_put_drop(ctx, dict, PDF_NAME(Resources), pdf_deep_copy_obj(ctx, pdf_resolve_indirect(ctx, resources)));
        copy = pdf_add_stream(ctx, doc, data, dict, 1);
    });
    fz_drop_buffer(ctx, data);
    pdf_drop_obj(ctx, dict);
    // On failure the form keeps the XObject it had, and no number is recorded as its own.
    if (!ok || !copy) {
        pdf_drop_obj(ctx, copy);
        return;
    }
    form->xobject = copy;
    form->name.clear();
    form->dirty = true;
    pdf_drop_obj(ctx, copy);
    m_own.insert(pdf_to_num(ctx, form->xobject));
}
