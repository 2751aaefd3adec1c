/*
 * Cuts a page image down to a rectangle in two ways. The pixel way maps the rectangle into the
 * picture, copies those pixels and puts them on the page as a new image in place of the old
 * object. The form way moves the whole image into a new form and shows it through a window, which
 * can be set again later because no pixels are lost. The hit test and the matrix listing walk the
 * page's objects and the forms among them, relying on objects inside forms having page-space
 * matrices.
 */
#include "edit/VTQPDFEditImageCut.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditImageFunctions.h"
#include "edit/VTQPDFEditObjectFunctions.h"
#include "edit/VTQPDFEditObjectGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

fz_rect toRect(const FS_RECTF& r)
{
    // Corners may come in either order: left 50 and right 10 give x0 10 and x1 50. The
    // intersections and scalings below need x0 <= x1 and y0 <= y1.
    return {std::min(r.left, r.right), std::min(r.bottom, r.top), std::max(r.left, r.right), std::max(r.bottom, r.top)};
}

VTQImageObject* imageAt(const VTQPageObjectList& list, fz_matrix& running, fz_point q, int depth)
{
    // Later objects are painted over earlier ones, so walking backwards meets the topmost first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        VTQPageObject* object = it->get();
        if (object->type() == VTQPageObjectImage) {
            if (IsPointInMatrix(q.x, q.y, object->matrix))
                return static_cast<VTQImageObject*>(object);
        } else if (object->type() == VTQPageObjectForm && depth < 64) {
            // The form's placement replaces the running matrix instead of being multiplied onto
            // it, and the same page point is tested at each depth. A form without a hit puts the
            // saved matrix back before the search moves on. Forms nested deeper than the limit are
            // skipped, which bounds the recursion.
            const fz_matrix saved = running;
            auto* form = static_cast<VTQFormObject*>(object);
            running = fz_concat(form->formMatrix, form->matrix);
            if (VTQImageObject* found = imageAt(form->objects, running, q, depth + 1))
                return found;
            running = saved;
        }
    }
    return nullptr;
}

void collect(const VTQPageObjectList& list, std::vector<fz_matrix>& out, bool topDown, int depth)
{
    // The order asked for counts only at the outermost level; the recursion passes false, so the
    // contents of a form are listed in painting order even when the page is walked from the top.
    auto visit = [&](VTQPageObject& object) {
        object.dirty = true;
        if (object.type() == VTQPageObjectImage)
            out.push_back(object.matrix);
        else if (object.type() == VTQPageObjectForm && depth < 64)
            collect(static_cast<VTQFormObject&>(object).objects, out, false, depth + 1);
    };
    if (topDown)
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            visit(**it);
    else
        for (const auto& object : list)
            visit(*object);
}

}  // namespace

bool IsPointInMatrix(float x, float y, const fz_matrix& m)
{
    // The corners are taken in order round the square, so that neighbours in the list share a
    // side.
    const fz_point p1 = fz_transform_point({0, 0}, m), p2 = fz_transform_point({0, 1}, m);
    const fz_point p3 = fz_transform_point({1, 1}, m), p4 = fz_transform_point({1, 0}, m);
    return PointInBox(p1, p2, p3, p4, {x, y});
}

void Get_CutRect(const fz_matrix& matrix, int width, int height, int rect[4], const fz_rect& pageRect)
{
    // The inverse matrix takes page points to the unit square, and the picture's size scales that
    // to pixels. For a 200 x 100 picture under the matrix 100 0 0 50 10 20, the page rectangle
    // 35,20 to 60,45 becomes 0.25,0 to 0.5,0.5 and then the pixels 50,0 to 100,50.
    const fz_matrix inverse = fz_invert_matrix(matrix);
    const fz_point a = fz_transform_point({pageRect.x0, pageRect.y0}, inverse);
    const fz_point b = fz_transform_point({pageRect.x1, pageRect.y1}, inverse);
    // Truncated, past the float error of the inverse (a half that comes back as 0.4999999).
    auto whole = [](float v) { return (int)std::floor(v + 1e-3f); };
    const int xa = whole(a.x * width), xb = whole(b.x * width), ya = whole(a.y * height), yb = whole(b.y * height);
    // A mirrored or turned matrix can swap the two corners, hence min and max. A rectangle wholly
    // beside the image clamps both edges to the same value, leaving a width or height of 0.
    rect[0] = std::clamp(std::min(xa, xb), 0, width), rect[2] = std::clamp(std::max(xa, xb), 0, width);
    rect[1] = std::clamp(std::min(ya, yb), 0, height), rect[3] = std::clamp(std::max(ya, yb), 0, height);
}

FPDF_BITMAP Cut_image(VTQImageObject* object, const fz_rect& pageRect)
{
    if (!object || !object->image)
        return nullptr;
    // The whole picture, upright and unfaded, as the image stores it.
    VTQImageObject upright;
    upright.image = object->image;
    upright.matrix = fz_make_matrix(1, 0, 0, 1, 0, 0);
    FPDF_BITMAP whole = ZPDFGetImageObjectOriginalBitmap(nullptr, &upright);
    // The temporary object only borrows the picture and took no reference, so it must not hold it
    // when it goes out of scope. Clearing it here, ahead of the early return, covers both ways
    // out.
    upright.image = nullptr;
    if (!whole)
        return nullptr;
    int r[4];
    // The size passed is that of the decoded bitmap, not of the stored image, since a very large
    // picture may have been decoded smaller.
    Get_CutRect(object->matrix, whole->width, whole->height, r, pageRect);
    FPDF_BITMAP cut = VTQPDFBitmap_Create(r[2] - r[0], r[3] - r[1], VTQPDFBitmap_Argb);
    // The cut rectangle counts y from the bottom edge while bitmap rows run from the top. With a
    // height of 100 and y from 0 to 50, copying starts at row 100 - 50 = 50 and ends at row 99,
    // the lower half.
    if (cut)
        for (int row = 0; row < cut->height; ++row)
            std::copy_n(whole->buffer + (size_t)(whole->height - r[3] + row) * whole->stride + (size_t)r[0] * 4,
                        (size_t)cut->width * 4, cut->buffer + (size_t)row * cut->stride);
    VTQPDFBitmap_Destroy(whole);
    return cut;
}

VTQPageObject* ZPDFImageCutImage(VTQPDFPage* page, VTQPageObject* object, const FS_RECTF& rect)
{
    if (!object || object->type() != VTQPageObjectImage)
        return object;
    auto* image = static_cast<VTQImageObject*>(object);
    const fz_rect frame = fz_transform_rect(fz_unit_rect, image->matrix);
    const fz_rect n = fz_intersect_rect(frame, toRect(rect));
    FPDF_BITMAP pixels = Cut_image(image, toRect(rect));
    // Nothing has been changed yet, so the old object stays on the page when there are no pixels.
    if (!pixels)
        return nullptr;
    VTQEditDetachObject(page, object);  // destroyed here, after its pixels were read
    // The new image covers only the part of the rectangle that lies on the old one. In the example
    // of Get_CutRect the 50 x 50 pixels get the matrix 25 0 0 25 35 20.
    VTQImageObject* cut = ZPDFInsertBitmapImage(page, pixels, fz_make_matrix(n.x1 - n.x0, 0, 0, n.y1 - n.y0, n.x0, n.y0));
    VTQPDFBitmap_Destroy(pixels);
    return cut;
}

VTQPageObject* ZPDFImageCutImage1(VTQPDFPage* page, VTQPageObject* object, const FS_RECTF& rect)
{
    // The cut alpha always becomes the new image's soft mask.
    if (!object || object->type() != VTQPageObjectImage)
        return nullptr;
    // Differs from the call it makes only for a non-image, which gives null here and the object
    // itself there.
    return ZPDFImageCutImage(page, object, rect);
}

VTQFormObject* create_newForm(VTQPDFPage* page, int contentStream, const fz_matrix& matrix)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page ? page->GetPDFDocument() : nullptr;
    if (!ctx || !doc)
        return nullptr;
    // Volatile because MuPDF reports errors by longjmp, after which plain locals changed in
    // between have no dependable value.
    pdf_obj* volatile stream = nullptr;
    fz_buffer* volatile empty = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        empty = fz_new_buffer(ctx, 1);
        pdf_obj* dict = pdf_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
        // Only a placeholder box; setWindow writes the real one once an image is inside.
        pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), fz_unit_rect);
        pdf_dict_put_drop(ctx, dict, PDF_NAME(Resources), pdf_new_dict(ctx, doc, 1));
        stream = pdf_add_stream(ctx, doc, empty, dict, 0);
        pdf_drop_obj(ctx, dict);
    });
    fz_drop_buffer(ctx, empty);
    if (!ok || !stream)
        return nullptr;
    auto* form = new VTQFormObject();
    form->xobject = stream;
    pdf_drop_obj(ctx, stream);
    form->matrix = matrix;
    form->contentStream = contentStream;
    // These are the resources of the page, own or inherited, while the new stream has its own
    // empty dictionary. The caller owns the returned form.
    form->resources = pdf_dict_get_inheritable(ctx, page->GetPageDict(), PDF_NAME(Resources));
    form->dirty = true;
    return form;
}

namespace {

// The window of a form holding one image, in the form's space, for a page rectangle.
bool setWindow(VTQFormObject* form, VTQImageObject* image, const fz_rect& cut)
{
    fz_context* ctx = vtq::ctx();
    const fz_rect r = fz_transform_rect(fz_unit_rect, image->matrix);
    const float w = (float)image->image->w, h = (float)image->image->h;
    const float rw = r.x1 - r.x0, rh = r.y1 - r.y0;
    // Both sides are divisors below, so an image squeezed to a line gets no window.
    if (rw <= 0 || rh <= 0)
        return false;
    // Form space has one unit per pixel, measured from the corner of the image's page box. A 200 x
    // 100 picture lying on 10,20 to 110,70 and cut to 35,20 to 60,45 gives the box 50,0 to 100,50.
    const fz_rect box = {(cut.x0 - r.x0) * w / rw, (cut.y0 - r.y0) * h / rh, (cut.x1 - r.x0) * w / rw, (cut.y1 - r.y0) * h / rh};
    // Written before the objects are touched, so a failure leaves clip, bounds and flags as they
    // were.
    if (!vtq::guarded(ctx, [&] { pdf_dict_put_rect(ctx, form->xobject, PDF_NAME(BBox), box); }))
        return false;
    // The window is the clip of what the form draws.
    auto window = std::make_shared<VTQClipNode>();
    window->kind = VTQClipNode::BoxClip;
    window->ctm = fz_concat(form->formMatrix, form->matrix);
    window->box = fz_transform_rect(box, window->ctm);
    // Hanging the window under the form's clip keeps outer clips in force. The image's former clip
    // is replaced, so a second window does not narrow the first.
    window->parent = form->clip;
    image->clip = window;
    image->bounds = fz_transform_rect(fz_unit_rect, image->matrix);
    form->bounds = fz_intersect_rect(image->bounds, window->box);
    form->dirty = image->dirty = true;
    return true;
}

}  // namespace

VTQFormObject* ZPDFImageCutImageWithForm(VTQPDFPage* page, VTQPageObject* object, const FS_RECTF& rect)
{
    VTQPageObjectList* list = VTQEditPageObjects(page);
    if (!list || !object || object->type() != VTQPageObjectImage || !static_cast<VTQImageObject*>(object)->image)
        return nullptr;
    auto* image = static_cast<VTQImageObject*>(object);
    const fz_rect r = fz_transform_rect(fz_unit_rect, image->matrix);
    const float w = (float)image->image->w, h = (float)image->image->h;
    // One unit a pixel inside the form, and the form placed where the image was: in page space
    // the image keeps its matrix.
    VTQFormObject* form = create_newForm(page, image->contentStream,
                                         fz_make_matrix((r.x1 - r.x0) / w, 0, 0, (r.y1 - r.y0) / h, r.x0, r.y0));
    if (!form)
        return nullptr;
    // Owned from here on, so the early return below frees the form.
    std::unique_ptr<VTQPageObject> owned(form);
    VTQEditDetached detached = VTQEditDetachObject(page, object);
    if (!detached.object)
        return nullptr;
    // The image pointer stays valid after the detach because the detached object keeps it alive
    // until it moves into the form. Its matrix becomes the upright box that the form's scale was
    // worked out from.
    image->matrix = fz_make_matrix(r.x1 - r.x0, 0, 0, r.y1 - r.y0, r.x0, r.y0);
    image->resources = nullptr;
    form->objects.push_back(std::move(detached.object));
    setWindow(form, image, toRect(rect));
    list->push_back(std::move(owned));
    return form;
}

VTQImageObject* ZPDFImageCutImageWithForm(VTQPDFPage* page, VTQFormObject* form, VTQImageObject* image, const FS_RECTF& rect)
{
    (void)page;
    if (!form || !image || !image->image)
        return nullptr;
    // The image still has all its pixels, so the new window may be larger than the last or lie
    // elsewhere.
    setWindow(form, image, toRect(rect));
    return image;
}

VTQImageObject* ZPDFGetImageFromPoint(VTQPDFPage* page, fz_matrix& running, float x, float y)
{
    VTQPageObjectList* list = VTQEditPageObjects(page);
    if (!list)
        return nullptr;
    // An image lying directly on the page leaves the matrix as the caller passed it, so that
    // starting value is also the answer for images outside forms.
    const fz_matrix given = running;
    VTQImageObject* found = imageAt(*list, running, {x, y}, 0);
    if (!found)
        running = given;
    return found;
}

void Image_GetMatrixvec(VTQPDFPage* page, std::vector<fz_matrix>& matrices)
{
    // Matrices are appended; what the vector already holds stays in front.
    if (VTQPageObjectList* list = VTQEditPageObjects(page))
        collect(*list, matrices, true, 0);
}
