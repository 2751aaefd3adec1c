/*
 * Edits and queries one page object at a time. Image, path and shading edits share one route: the
 * object's type is checked, a block is built on the stack over the object, and a lambda runs on it
 * and gives the bool to return. Calls that write an object's matrix or image directly must refresh
 * the bounds, where these change, and set the dirty flag themselves. The helpers at the end
 * convert between the FS types of the interface and the MuPDF types used for the arithmetic.
 */
#include "edit/VTQPDFEditObjectFunctions.h"

#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditImageBlock.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "edit/VTQPDFEditImageCut.h"
#include "edit/VTQPDFEditImageFunctions.h"
#include "edit/VTQPDFEditPathBlock.h"
#include "edit/VTQPDFEditShadingBlock.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Runs `fn` on a short-lived block over the object when it is of the kind.
template <class Block, class Object, class Fn>
auto onBlock(VTQPDFPage* page, VTQPageObject* object, VTQPageObjectType kind, Fn&& fn, decltype(fn(std::declval<Block&>())) otherwise)
{
    // The type test has to come before the cast: static_cast checks nothing, and a block over the
    // wrong class would read members that are not there.
    if (!page || !object || object->type() != kind)
        return otherwise;
    Block block(page, static_cast<Object*>(object));
    return fn(block);
}

// Each of these three wrappers pairs a block class, an object class and a type value. They must
// agree, since a mismatched set could still compile.
bool image(VTQPDFPage* page, VTQPageObject* object, const std::function<bool(VTQPDFEditImageBlock&)>& fn)
{
    return onBlock<VTQPDFEditImageBlock, VTQImageObject>(page, object, VTQPageObjectImage, fn, false);
}

bool path(VTQPDFPage* page, VTQPageObject* object, const std::function<bool(VTQPDFEditPathBlock&)>& fn)
{
    return onBlock<VTQPDFEditPathBlock, VTQPathObject>(page, object, VTQPageObjectPath, fn, false);
}

bool shading(VTQPDFPage* page, VTQPageObject* object, const std::function<bool(VTQPDFEditShadingBlock&)>& fn)
{
    return onBlock<VTQPDFEditShadingBlock, VTQShadingObject>(page, object, VTQPageObjectShading, fn, false);
}

// Goes by way of fz_rect, which puts bottom before top: left 10, top 90, right 60, bottom 20
// becomes the corners (10, 20) and (60, 90).
_VTQ_RECT cutRect(const FS_RECTF& r)
{
    return VTQEditRectFromFz(change_rect(r));
}

FS_MATRIX toFs(const fz_matrix& m)
{
    FS_MATRIX out;
    out.a = m.a, out.b = m.b, out.c = m.c, out.d = m.d, out.e = m.e, out.f = m.f;
    return out;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

bool ZPDFImageTrans(VTQPDFPage* p, VTQPageObject* o, float dx, float dy)
{
    return image(p, o, [&](VTQPDFEditImageBlock& b) { return b.Transform(dx, dy); });
}

bool ZPDFImageScale(VTQPDFPage* p, VTQPageObject* o, float sx, float sy)
{
    return image(p, o, [&](VTQPDFEditImageBlock& b) { return b.Scale(sx, sy); });
}

bool ZPDFImageRotate(VTQPDFPage* p, VTQPageObject* o, float degrees)
{
    return image(p, o, [&](VTQPDFEditImageBlock& b) { return b.Rotate(degrees); });
}

bool ZPDFImageMirrorLR(VTQPDFPage* p, VTQPageObject* o)
{
    return image(p, o, [](VTQPDFEditImageBlock& b) { return b.MirrorLR(); });
}

bool ZPDFImageMirrorBT(VTQPDFPage* p, VTQPageObject* o)
{
    return image(p, o, [](VTQPDFEditImageBlock& b) { return b.MirrorBT(); });
}

bool ZPDFCutImageWithRect(VTQPDFPage* p, VTQPageObject* o, const FS_RECTF& rect)
{
    return image(p, o, [&](VTQPDFEditImageBlock& b) { return b.CutWithRect(cutRect(rect)); });
}

namespace {

fz_matrix fromFs(const FS_MATRIX& m)
{
    return fz_make_matrix(m.a, m.b, m.c, m.d, m.e, m.f);
}

bool mirrorWithPage(VTQPDFPage* p, VTQPageObject* o, const FS_MATRIX& display, bool leftRight)
{
    // The image is carried into display space, mirrored there about the centre of its visible
    // part, and carried back, so display must be invertible. fz_concat applies its left matrix
    // first.
    return image(p, o, [&](VTQPDFEditImageBlock& b) {
        const fz_matrix view = fromFs(display);
        const fz_matrix seen = fz_concat(o->matrix, view);
        // The clip stays put, so the centre must be that of the part it shows. With an identity
        // view, an image over x 50 to 150 clipped to 50 to 100 has its centre at 75; x becomes 150
        // - x, the image covers 0 to 100, and the same window shows its old content mirrored.
        fz_rect part = fz_transform_rect(fz_unit_rect, o->matrix);
        if (b.HasOwnClip())
            part = fz_intersect_rect(part, VTQEditRectToFz(b.GetClipRect()));
        const fz_rect shown = fz_transform_rect(part, view);
        const fz_point centre = {(shown.x0 + shown.x1) * 0.5f, (shown.y0 + shown.y1) * 0.5f};
        const fz_matrix flipped = fz_concat(seen, VTQEditAbout(leftRight ? fz_scale(-1, 1) : fz_scale(1, -1), centre));
        o->matrix = fz_concat(flipped, fz_invert_matrix(view));
        o->bounds = fz_transform_rect(fz_unit_rect, o->matrix);
        o->dirty = true;
        return true;
    });
}

}  // namespace

bool ZPDFImageMirrorLRWithPage(VTQPDFPage* p, VTQPageObject* o, const FS_MATRIX& display)
{
    return mirrorWithPage(p, o, display, true);
}

bool ZPDFImageMirrorBTWithPage(VTQPDFPage* p, VTQPageObject* o, const FS_MATRIX& display)
{
    return mirrorWithPage(p, o, display, false);
}

FS_MATRIX ZPDFGetImageMatrix(VTQPDFPage* p, VTQPageObject* o, const FS_MATRIX& display)
{
    // An object that is no image needs no test here: its matrix of NaNs stays NaN through the
    // product.
    return toFs(fz_concat(fromFs(ZPDFGetImageMatrix(p, o)), fromFs(display)));
}

FS_RECTF ZPDFGetImageRect(VTQPDFPage* p, VTQPageObject* o, const FS_MATRIX& display)
{
    return GetRectFromMatrix(ZPDFGetImageMatrix(p, o, display));
}

bool ZPDFGetSMaskImage(VTQPDFPage* p, VTQPageObject* o, const char* path)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !p || !o || o->type() != VTQPageObjectImage || !static_cast<VTQImageObject*>(o)->image)
        return false;
    fz_image* picture = static_cast<VTQImageObject*>(o)->image;
    // A mask attached to the picture comes first; a picture that is itself a stencil serves as its
    // own mask; anything else has none.
    fz_image* mask = picture->mask ? picture->mask : picture->imagemask ? picture : nullptr;
    if (!mask)
        return false;
    // Volatile because it is set inside the guarded call, which a MuPDF error leaves by a jump; it
    // is then still null or holds a pixmap to release, and the drop below accepts both.
    fz_pixmap* volatile grey = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        grey = fz_get_pixmap_from_image(ctx, mask, nullptr, nullptr, nullptr, nullptr);
        fz_save_pixmap_as_png(ctx, grey, path);
    });
    fz_drop_pixmap(ctx, grey);
    return ok;
}

namespace {

// Gives the object the image (one reference taken over); a new stream is written for it.
void giveImage(VTQPageObject* o, fz_image* picture)
{
    if (!picture)
        return;
    auto* target = static_cast<VTQImageObject*>(o);
    fz_drop_image(vtq::ctx(), target->image);
    target->image = picture;
    // Name, XObject and inline data all describe the old pixels, so they go together; any left
    // behind would contradict the new picture.
    target->xobject = nullptr;
    target->name.clear();
    target->isInline = false;
    target->inlineParameters.clear();
    target->inlineData.clear();
    target->dirty = true;
}

}  // namespace

void ZPDFInsertBitmap(VTQPDFPage* p, VTQPageObject* o, FPDF_BITMAP bitmap)
{
    ZPDFUpdateImageFromBitmap(p, o, bitmap, nullptr);
}

void ZPDFUpdateImageFromBitmap(VTQPDFPage* p, VTQPageObject* o, FPDF_BITMAP bitmap, FPDF_BITMAP mask)
{
    // The kind is checked before the image is made, because giveImage casts without a test and the
    // new reference would otherwise have no owner.
    if (p && o && o->type() == VTQPageObjectImage)
        giveImage(o, GetImageFromBitmap(p->GetPDFDocument(), bitmap, mask));
}

void ZPDFUpdateImageFromPath(VTQPDFPage* p, VTQPageObject* o, const char* path, const char* maskPath)
{
    if (p && o && o->type() == VTQPageObjectImage)
        giveImage(o, GetImageFromPath(p->GetPDFDocument(), path, maskPath));
}

VTQPageObject* ZPDFCloneImageObj(VTQPDFPage* p, VTQPageObject* o)
{
    // The copy goes on the page's own list, at the top, even when the source lies inside a form.
    VTQPageObjectList* list = VTQEditPageObjects(p);
    if (!list || !o || o->type() != VTQPageObjectImage)
        return nullptr;
    std::unique_ptr<VTQPageObject> copy = VTQEditCloneObject(*o);
    if (!copy)
        return nullptr;
    // Its state is the default one; placement and clip are the source's.
    copy->graphState = VTQGraphState();
    copy->marks.clear();
    // Taken before the move, which leaves copy null. The list owns the object, so the pointer
    // holds until the object is taken off and destroyed.
    VTQPageObject* raw = copy.get();
    list->push_back(std::move(copy));
    return raw;
}

bool ZPDFImageGet(VTQPageObject* object)
{
    if (!object)
        return false;
    object->dirty = true;
    return true;
}

bool ZPDFSetImageMatrix(VTQPDFPage* p, VTQPageObject* o, const FS_MATRIX& m)
{
    return image(p, o, [&](VTQPDFEditImageBlock&) {
        o->matrix = fz_make_matrix(m.a, m.b, m.c, m.d, m.e, m.f);
        o->bounds = fz_transform_rect(fz_unit_rect, o->matrix);
        o->dirty = true;
        return true;
    });
}

FS_MATRIX ZPDFGetImageMatrix(VTQPDFPage* p, VTQPageObject* o)
{
    if (!p || !o || o->type() != VTQPageObjectImage)
        return toFs(fz_make_matrix(kNaN, kNaN, kNaN, kNaN, kNaN, kNaN));
    return toFs(o->matrix);
}

FS_RECTF ZPDFGetImageRect(VTQPDFPage* p, VTQPageObject* o)
{
    FS_RECTF r;
    if (!p || !o || o->type() != VTQPageObjectImage) {
        r.left = r.top = r.right = r.bottom = kNaN;
        return r;
    }
    return GetRectFromMatrix(toFs(o->matrix));
}

double ZPDFGetImageAngle(VTQPDFPage* p, VTQPageObject* o)
{
    return o && o->type() == VTQPageObjectImage ? VTQEditMatrixAngle(o->matrix) : 0;
}

bool ZPDFPathTrans(VTQPDFPage* p, VTQPageObject* o, float dx, float dy)
{
    return path(p, o, [&](VTQPDFEditPathBlock& b) { return b.Transform(dx, dy); });
}

bool ZPDFPathScale(VTQPDFPage* p, VTQPageObject* o, float sx, float sy)
{
    return path(p, o, [&](VTQPDFEditPathBlock& b) { return b.Scale(sx, sy); });
}

bool ZPDFPathRotate(VTQPDFPage* p, VTQPageObject* o, float degrees)
{
    return path(p, o, [&](VTQPDFEditPathBlock& b) { return b.Rotate(degrees); });
}

bool ZPDFPathMirrorLR(VTQPDFPage* p, VTQPageObject* o)
{
    return path(p, o, [](VTQPDFEditPathBlock& b) { return b.MirrorLR(); });
}

bool ZPDFPathMirrorBT(VTQPDFPage* p, VTQPageObject* o)
{
    return path(p, o, [](VTQPDFEditPathBlock& b) { return b.MirrorBT(); });
}

double ZPDFGetPathAngle(VTQPDFPage* p, VTQPageObject* o)
{
    return o && o->type() == VTQPageObjectPath ? VTQEditMatrixAngle(o->matrix) : 0;
}

bool ZPDFCutPathWithRect(VTQPDFPage* p, VTQPageObject* o, const FS_RECTF& rect)
{
    return path(p, o, [&](VTQPDFEditPathBlock& b) { return b.CutWithRect(cutRect(rect)); });
}

bool ZPDFShadingTrans(VTQPDFPage* p, VTQPageObject* o, float dx, float dy)
{
    return shading(p, o, [&](VTQPDFEditShadingBlock& b) { return b.Transform(dx, dy); });
}

bool ZPDFShadingScale(VTQPDFPage* p, VTQPageObject* o, float sx, float sy)
{
    return shading(p, o, [&](VTQPDFEditShadingBlock& b) { return b.Scale(sx, sy); });
}

bool ZPDFShadingRotate(VTQPDFPage* p, VTQPageObject* o, float degrees)
{
    return shading(p, o, [&](VTQPDFEditShadingBlock& b) { return b.Rotate(degrees); });
}

bool ZPDFShadingMirrorLR(VTQPDFPage* p, VTQPageObject* o)
{
    return shading(p, o, [](VTQPDFEditShadingBlock& b) { return b.MirrorLR(); });
}

bool ZPDFShadingMirrorBT(VTQPDFPage* p, VTQPageObject* o)
{
    return shading(p, o, [](VTQPDFEditShadingBlock& b) { return b.MirrorBT(); });
}

double ZPDFGetShadingAngle(VTQPDFPage* p, VTQPageObject* o)
{
    return o && o->type() == VTQPageObjectShading ? VTQEditMatrixAngle(o->matrix) : 0;
}

bool ZPDFCutShadingWithRect(VTQPDFPage* p, VTQPageObject* o, const FS_RECTF& rect)
{
    return shading(p, o, [&](VTQPDFEditShadingBlock& b) { return b.CutWithRect(cutRect(rect)); });
}

bool ZPDFPathDelete(VTQPDFPage* page, VTQPageObject* object)
{
    if (!page || !object)
        return false;
    // The detached result is dropped at once, and with it the object if it was found, so the
    // caller must not use its pointer after this.
    VTQEditDetachObject(page, object);
    return true;
}

VTQPageObject* ZPDFGetImageFromIndex(VTQPDFPage* page, int index)
{
    return page && index >= 0 && index < page->CountObjects() ? page->GetObject(index) : nullptr;
}

FS_MATRIX Get_PageRotation(VTQPDFPage* page)
{
    const int turn = page ? page->GetRotation() : 0;
    // Radians for 0 to 3 quarter turns; any other count is taken as no turn. One quarter gives
    // about (0, 1, -1, 0), the zeros being off by some 4e-8 as the float angle is not exact.
    static const float angles[4] = {0.0f, 1.5707964f, 3.1415927f, 4.712389f};
    const float angle = turn >= 0 && turn < 4 ? angles[turn] : 0.0f;
    return toFs(fz_make_matrix(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0));
}

fz_matrix Get_Inverse_Matrix(const fz_matrix& m)
{
    return fz_invert_matrix(m);
}

fz_matrix GetMatrixFromRect(const fz_rect& r)
{
    return fz_make_matrix(r.x1 - r.x0, 0, 0, r.y1 - r.y0, r.x0, r.y0);
}

FS_RECTF GetRectFromMatrix(const FS_MATRIX& m)
{
    const fz_rect b = fz_transform_rect(fz_unit_rect, fz_make_matrix(m.a, m.b, m.c, m.d, m.e, m.f));
    FS_RECTF r;
    r.left = b.x0, r.top = b.y1, r.right = b.x1, r.bottom = b.y0;
    return r;
}

fz_rect change_rect(const FS_RECTF& r)
{
    return {r.left, r.bottom, r.right, r.top};
}

fz_rect Get_newrect(const FS_RECTF& a, const fz_rect& b)
{
    // The overlap of the two. Without one, the result is inverted rather than empty: x ranges 0 to
    // 10 and 20 to 30 give x0 20 and x1 10.
    return {std::max(a.left, b.x0), std::max(a.bottom, b.y0), std::min(a.right, b.x1), std::min(a.top, b.y1)};
}

float CrossLine(fz_point p1, fz_point p2, fz_point p3)
{
    // Twice the signed area of the triangle: positive for a left turn with y upwards, 0 on one
    // line. (0, 0), (1, 0), (0, 1) gives 1.
    return (p2.x - p1.x) * (p3.y - p1.y) - (p2.y - p1.y) * (p3.x - p1.x);
}

bool PointInBox(fz_point p1, fz_point p2, fz_point p3, fz_point p4, fz_point q)
{
    // q between the edges p1p2 and p3p4, and between p2p3 and p4p1; the edges count as inside.
    auto cross = [](fz_point a, fz_point b, fz_point p) { return (p.y - a.y) * (b.x - a.x) - (b.y - a.y) * (p.x - a.x); };
    // Opposite edges run in opposite directions, so a point between them has the same sign for
    // both and a product of 0 or more. For the unit square, (0.5, 2) gives 2 and -1, product -2,
    // and is outside. The corners must be given in order round the shape.
    if (cross(p3, p4, q) * cross(p1, p2, q) < 0)
        return false;
    return cross(p4, p1, q) * cross(p2, p3, q) >= 0;
}
