/*
 * Turns image objects into bitmaps and PNG files, and bitmaps, files and memory into new image
 * objects. On the way out, decode yields straight RGBA, imageBitmap picks the visible part and the
 * output size, and sample draws it as it lies on the page. On the way in, the GetImageFrom
 * functions yield a MuPDF image with one reference, which appendImage takes over and puts on top
 * of the page. Bitmaps are straight colour in the byte order blue, green, red, alpha, and those
 * returned are the caller's to destroy.
 */
#include "edit/VTQPDFEditImageFunctions.h"

#include "core/appearance/VTQPDFAPImageFX.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditObjectGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The decoded pixels of an image: RGB with straight alpha, W x H, row 0 at the image's top.
struct Pixels {
    // Rows follow each other without padding, so pixel x, y starts at byte (y * width + x) * 4.
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes an image with its soft mask (or, for a stencil, in the fill colour) into straight RGBA.
bool decode(fz_context* ctx, fz_image* image, unsigned fillRgb, Pixels& out)
{
    fz_pixmap* volatile pix = nullptr;
    fz_pixmap* volatile mask = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        fz_pixmap* decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        // Stored before the conversion, which can throw: the cleanup then still finds the decoded
        // pixmap. Stencils skip the conversion, since only their coverage is read.
        pix = decoded;
        if (!image->imagemask && (!decoded->colorspace || fz_colorspace_n(ctx, decoded->colorspace) != 3)) {
            pix = fz_convert_pixmap(ctx, decoded, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 1);
            fz_drop_pixmap(ctx, decoded);
        }
        if (image->mask)
            mask = fz_get_pixmap_from_image(ctx, image->mask, nullptr, nullptr, nullptr, nullptr);
    });
    if (!ok || !pix) {
        // Reached with either pixmap possibly null, which the MuPDF drop calls accept.
        fz_drop_pixmap(ctx, pix);
        fz_drop_pixmap(ctx, mask);
        return false;
    }
    out.width = pix->w, out.height = pix->h;
    out.rgba.assign((size_t)out.width * out.height * 4, 0);
    const bool maskFits = mask && mask->w == pix->w && mask->h == pix->h && mask->n >= 1;
    for (int y = 0; y < pix->h; ++y)
        for (int x = 0; x < pix->w; ++x) {
            const uint8_t* p = pix->samples + (size_t)y * pix->stride + (size_t)x * pix->n;
            uint8_t* o = out.rgba.data() + ((size_t)y * out.width + x) * 4;
            if (image->imagemask) {
                // A stencil paints the fill colour where its samples say so.
                o[0] = (uint8_t)(fillRgb >> 16), o[1] = (uint8_t)(fillRgb >> 8), o[2] = (uint8_t)fillRgb;
                o[3] = p[pix->n - 1];
                continue;
            }
            // MuPDF colours are premultiplied by alpha, so straight divides it out again with
            // rounding: a value of 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. Alpha 0
            // gives 0 and avoids the division.
            unsigned a = pix->alpha ? p[3] : 255;
            auto straight = [&](unsigned v) { return pix->alpha ? (uint8_t)(a ? std::min(255u, (v * 255 + a / 2) / a) : 0) : (uint8_t)v; };
            // The colours must be taken before the mask is multiplied in below, because straight
            // captures a by reference and would otherwise divide by the masked alpha.
            o[0] = straight(p[0]), o[1] = straight(p[1]), o[2] = straight(p[2]);
            if (maskFits)
                a = a * mask->samples[(size_t)y * mask->stride + (size_t)x * mask->n] / 255;
            o[3] = (uint8_t)a;
        }
    fz_drop_pixmap(ctx, pix);
    fz_drop_pixmap(ctx, mask);
    return true;
}

// Samples the image as it lies on the page into a bitmap covering `view` (page space), of the
// given size: rows top down, page x to the right. Points outside the image or the clip box stay
// transparent.
FPDF_BITMAP sample(const Pixels& pixels, const fz_matrix& m, const fz_rect& view, const fz_rect& clip, int width, int height,
                   float opacity)
{
    FPDF_BITMAP bitmap = width > 0 && height > 0 ? VTQPDFBitmap_Create(width, height, VTQPDFBitmap_Argb) : nullptr;
    if (!bitmap)
        return nullptr;
    // Works backwards from the output: each bitmap pixel is traced to the page and then through
    // the inverse matrix into the image's unit square, so turned and slanted images leave no
    // holes.
    const fz_matrix inverse = fz_invert_matrix(m);
    const float vw = view.x1 - view.x0, vh = view.y1 - view.y0;
    // An opacity outside 0 to 1, such as the -1 passed for stencils, leaves the alpha as decoded,
    // as does exactly 1.
    const bool fade = opacity >= 0 && opacity < 1;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap->buffer + (size_t)y * bitmap->stride;
        for (int x = 0; x < width; ++x) {
            // Pixel centres are used, hence the halves. With a 200 x 100 picture on 10,20 to
            // 110,70 drawn at full size, output pixel 0,0 lies at 10.25,69.75 on the page.
            const fz_point p = {view.x0 + (x + 0.5f) * vw / width, view.y1 - (y + 0.5f) * vh / height};
            if (p.x < clip.x0 || p.x > clip.x1 || p.y < clip.y0 || p.y > clip.y1)
                continue;
            const fz_point u = fz_transform_point(p, inverse);
            // Takes the nearest pixel without blending. The unit square's y runs upwards while row
            // 0 is the top, hence 1 - u.y: the point 10.25,69.75 becomes 0.0025,0.995 and lands on
            // column 0, row 0.
            const int i = (int)std::floor(u.x * pixels.width), j = (int)std::floor((1 - u.y) * pixels.height);
            if (i < 0 || j < 0 || i >= pixels.width || j >= pixels.height)
                continue;
            const uint8_t* s = pixels.rgba.data() + ((size_t)j * pixels.width + i) * 4;
            uint8_t* o = row + (size_t)x * 4;
            o[0] = s[2], o[1] = s[1], o[2] = s[0];
            o[3] = fade ? (uint8_t)std::lround(s[3] * opacity) : s[3];
        }
    }
    return bitmap;
}

// The image's pixel extents along the page's axes.
void extents(const fz_matrix& m, int w, int h, float& sx, float& sy)
{
    // Page x depends on a and c, page y on b and d, so each pair weighs the pixel width and height
    // by its share in that direction. An upright 200 x 100 picture gives 200 and 100, a quarter
    // turn gives 100 and 200, and 45 degrees gives about 158 for both. A zero pair falls back on
    // the stored size.
    const float p = std::hypot(m.a, m.c), q = std::hypot(m.b, m.d);
    sx = p > 0 ? std::hypot(m.a * w, m.c * h) / p : (float)w;
    sy = q > 0 ? std::hypot(m.b * w, m.d * h) / q : (float)h;
}

FPDF_BITMAP imageBitmap(VTQPDFPage* page, VTQImageObject* object, bool cropped)
{
    fz_context* ctx = vtq::ctx();
    // A page is needed only for the crop, whose lookup searches the page's objects; uncropped
    // calls may pass null, as Cut_image does.
    if (!ctx || (!page && cropped) || !object || !object->image)
        return nullptr;
    Pixels pixels;
    if (!decode(ctx, object->image, object->graphState.fill.rgb(), pixels))
        return nullptr;
    const fz_rect frame = fz_transform_rect(fz_unit_rect, object->matrix);
    fz_rect view = frame;
    if (cropped && VTQEditHasOwnClip(*object, VTQEditFindObject(page, object).parent())) {
        fz_rect visible = fz_intersect_rect(VTQEditClipBox(*object), frame);
        // A clip that misses the image altogether is disregarded and the whole frame is drawn.
        if (!fz_is_empty_rect(visible))
            view = visible;
    }
    float sx = 0, sy = 0;
    extents(object->matrix, pixels.width, pixels.height, sx, sy);
    const float fw = frame.x1 - frame.x0, fh = frame.y1 - frame.y0;
    // One divisor serves both sides, so a reduced picture keeps its proportions.
    const int divisor = GetLimitNum((int64_t)sx, (int64_t)sy);
    // The pixel size shrinks with the visible share of the frame. For a 200 x 100 picture showing
    // a quarter of its width and half its height, the result is 50 x 50. A flat frame counts as
    // fully visible, and the final max keeps each side at 1 or more.
    int width = (int)((int)sx * (fw > 0 ? (view.x1 - view.x0) / fw : 1) / divisor);
    int height = (int)((int)sy * (fh > 0 ? (view.y1 - view.y0) / fh : 1) / divisor);
    // A stencil comes back as it is stored, never turned.
    if (object->image->imagemask)
        return sample(pixels, fz_make_matrix(1, 0, 0, 1, 0, 0), fz_unit_rect, fz_infinite_rect, pixels.width, pixels.height, -1);
    return sample(pixels, object->matrix, view, view, std::max(width, 1), std::max(height, 1), object->graphState.fillAlpha);
}

FPDF_BITMAP resample(FPDF_BITMAP source, int width, int height)
{
    FPDF_BITMAP out = VTQPDFBitmap_Create(width, height, VTQPDFBitmap_Argb);
    if (!out)
        return nullptr;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Picks the source pixel under the centre of each output pixel: from 400 to 100
            // columns, column 0 reads 2 and column 99 reads 398. The min keeps rounding from
            // stepping past the last one.
            const int sx = std::min(source->width - 1, (int)((x + 0.5) * source->width / width));
            const int sy = std::min(source->height - 1, (int)((y + 0.5) * source->height / height));
            std::copy_n(source->buffer + (size_t)sy * source->stride + (size_t)sx * 4, 4, out->buffer + (size_t)y * out->stride + (size_t)x * 4);
        }
    return out;
}

bool writeAndDestroy(FPDF_BITMAP bitmap, const char* path)
{
    // Takes over the bitmap and destroys it whether or not the write worked. A null bitmap, from
    // an object without a picture, makes the write answer false.
    const bool ok = VTQWriteBitmapToPng(bitmap, path);
    VTQPDFBitmap_Destroy(bitmap);
    return ok;
}

pdf_obj* pageResourcesOf(VTQPDFPage* page)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* volatile resources = nullptr;
    vtq::guarded(ctx, [&] { resources = pdf_dict_get_inheritable(ctx, page->GetPageDict(), PDF_NAME(Resources)); });
    // A borrowed pointer, not an extra reference; null when the lookup fails.
    return resources;
}

// Takes the image (one reference) into a new object on top of the page.
VTQImageObject* appendImage(VTQPDFPage* page, fz_image* image, const fz_matrix& matrix)
{
    fz_context* ctx = vtq::ctx();
    VTQPageObjectList* list = VTQEditPageObjects(page);
    std::unique_ptr<VTQImageObject> object = list ? ZPDFCreateImageObjWithPage(page) : nullptr;
    // The image's reference is consumed on this path too, so callers can pass a factory's result
    // straight in, null included, and must not drop it afterwards.
    if (!image || !object || image->w <= 0 || image->h <= 0) {
        fz_drop_image(ctx, image);
        return nullptr;
    }
    object->image = image;
    object->matrix = matrix;
    object->bounds = fz_transform_rect(fz_unit_rect, matrix);
    object->dirty = true;
    VTQImageObject* raw = object.get();
    // The end of the list is painted last, which makes the image topmost. The list now owns the
    // object, and the returned pointer lives only as long as the list keeps it.
    list->push_back(std::move(object));
    return raw;
}

fz_matrix placement(const _VTQ_RECT& rect)
{
    const fz_rect r = VTQEditRectToFz(rect);
    // Images are drawn in the unit square, so this stretches it over the rectangle: 10,20 to
    // 110,70 gives 100 0 0 50 10 20.
    return fz_make_matrix(r.x1 - r.x0, 0, 0, r.y1 - r.y0, r.x0, r.y0);
}

bool isJpeg(const std::vector<unsigned char>& data)
{
    return data.size() >= 4 && data[0] == 0xFF && data[1] == 0xD8;
}

// A grey mask image from a file of any image kind MuPDF reads; null when it gives none.
fz_image* maskFromData(fz_context* ctx, const std::vector<unsigned char>& data)
{
    fz_buffer* volatile buffer = nullptr;
    fz_image* volatile source = nullptr;
    fz_pixmap* volatile grey = nullptr;
    fz_image* volatile mask = nullptr;
    vtq::guarded(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, data.data(), data.size());
        source = fz_new_image_from_buffer(ctx, buffer);
        fz_pixmap* decoded = fz_get_pixmap_from_image(ctx, source, nullptr, nullptr, nullptr, nullptr);
        grey = decoded;
        // The count includes alpha, so grey with alpha is converted as well; the last argument
        // drops the alpha and leaves the single component a mask needs.
        if (decoded->n != 1) {
            grey = fz_convert_pixmap(ctx, decoded, fz_device_gray(ctx), nullptr, nullptr, fz_default_color_params, 0);
            fz_drop_pixmap(ctx, decoded);
        }
        mask = fz_new_image_from_pixmap(ctx, grey, nullptr);
    });
    // The new image holds its own reference to the pixmap, so the local ones go on success and
    // failure alike.
    fz_drop_pixmap(ctx, grey);
    fz_drop_image(ctx, source);
    fz_drop_buffer(ctx, buffer);
    return mask;
}

// A JPEG or PNG picture; with a mask the pixels are decoded and the mask laid on as their
// soft mask. Null for any other data.
fz_image* imageFromData(fz_context* ctx, const std::vector<unsigned char>& data, const std::vector<unsigned char>* maskData)
{
    // MuPDF's format check reads 8 bytes of header.
    if (data.size() < 8)
        return nullptr;
    unsigned char head[8];
    std::copy_n(data.begin(), 8, head);
    const int format = fz_recognize_image_format(ctx, head);
    if (format != FZ_IMAGE_PNG && format != FZ_IMAGE_JPEG && !isJpeg(data))
        return nullptr;
    fz_buffer* volatile buffer = nullptr;
    fz_image* volatile image = nullptr;
    vtq::guarded(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, data.data(), data.size());
        image = fz_new_image_from_buffer(ctx, buffer);
    });
    fz_drop_buffer(ctx, buffer);
    // Without a mask the image keeps its encoded data, so a JPEG is not decoded and packed again.
    if (!image || !maskData || maskData->empty())
        return image;
    fz_image* mask = maskFromData(ctx, *maskData);
    // An unreadable mask is not an error: the picture is used without it.
    if (!mask)
        return image;
    fz_pixmap* volatile pix = nullptr;
    fz_image* volatile masked = nullptr;
    vtq::guarded(ctx, [&] {
        fz_pixmap* decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        pix = decoded;
        // The picture's own alpha is removed, since the given mask takes its place.
        if (decoded->alpha) {
            pix = fz_convert_pixmap(ctx, decoded, decoded->colorspace, nullptr, nullptr, fz_default_color_params, 0);
            fz_drop_pixmap(ctx, decoded);
        }
        masked = fz_new_image_from_pixmap(ctx, pix, mask);
    });
    fz_drop_pixmap(ctx, pix);
    fz_drop_image(ctx, mask);
    // Goes even when building the masked image failed, in which case the answer is null and not
    // the plain picture.
    fz_drop_image(ctx, image);
    return masked;
}

// The image when it has a width and a height; else it goes.
fz_image* sized(fz_context* ctx, fz_image* image)
{
    if (image && (image->w <= 0 || image->h <= 0)) {
        // Consumes the reference of a rejected image, so callers can return the result directly.
        fz_drop_image(ctx, image);
        return nullptr;
    }
    return image;
}

}  // namespace

std::unique_ptr<VTQImageObject> GetNewCPDFpobj(VTQPDFPage* page)
{
    auto object = std::make_unique<VTQImageObject>();
    // The object has neither picture nor placement yet; appendImage fills those in.
    object->contentStream = -1;
    object->resources = page ? pageResourcesOf(page) : nullptr;
    return object;
}

std::unique_ptr<VTQImageObject> ZPDFCreateImageObjWithPage(VTQPDFPage* page)
{
    if (!page || !page->GetPDFDocument())
        return nullptr;
    return GetNewCPDFpobj(page);
}

fz_image* GetImageFromBitmap(pdf_document* document, FPDF_BITMAP bitmap, FPDF_BITMAP mask)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !bitmap)
        return nullptr;
    VTQPDFAPImageFX builder(document);
    if (mask)
        builder.SetImage(bitmap, mask);
    else
        builder.SetImage(bitmap);
    // The builder keeps its own reference and ends with this function, so the caller's needs an
    // extra keep.
    return builder.GetImage() ? sized(ctx, fz_keep_image(ctx, builder.GetImage())) : nullptr;
}

fz_image* GetImageFromPath(pdf_document* document, const char* path, const char* maskPath)
{
    fz_context* ctx = vtq::ctx();
    std::vector<unsigned char> data, maskData;
    if (!ctx || !document || !path || !*path || !VTQReadImageData(path, data))
        return nullptr;
    // The result of this read is not checked: a mask file that cannot be read leaves the data
    // empty, and the picture comes back unmasked.
    if (maskPath && *maskPath)
        VTQReadImageData(maskPath, maskData);
    return sized(ctx, imageFromData(ctx, data, &maskData));
}

fz_image* GetImageFromFile(pdf_document* document, FPDF_FILEACCESS* access)
{
    fz_context* ctx = vtq::ctx();
    // The length is checked against the limit before the buffer of that size is allocated.
    if (!ctx || !document || !access || !access->m_GetBlock || access->m_FileLen == 0 || access->m_FileLen > kVTQMaxImageBytes)
        return nullptr;
    std::vector<unsigned char> data(access->m_FileLen, 0);
    if (!access->m_GetBlock(access->m_Param, 0, data.data(), access->m_FileLen))
        return nullptr;
    return sized(ctx, imageFromData(ctx, data, nullptr));
}

bool GetLimit(int64_t width, int64_t height)
{
    // 64-bit factors keep the product of two ordinary image sides from overflowing.
    return width * height > kVTQImagePixelBudget;
}

int GetLimitNum(int64_t width, int64_t height)
{
    const int64_t n = width * height;
    if (n <= kVTQImagePixelBudget)
        return 1;
    // Dividing both sides by n divides the pixel count by n squared, hence the root. A picture of
    // 9 times the budget gives 3; the root is cut to a whole number, so 8 times gives 2.
    return std::max(1, (int)std::sqrt((double)(n / kVTQImagePixelBudget)));
}

FPDF_BITMAP ZPDFGetImageObjectBitmap(VTQPDFPage* page, VTQImageObject* object)
{
    return imageBitmap(page, object, true);
}

FPDF_BITMAP ZPDFGetImageObjectOriginalBitmap(VTQPDFPage* page, VTQImageObject* object)
{
    // Only the crop is left out: the object's matrix and fill alpha still apply, which is why
    // Cut_image passes a fresh object with a plain matrix.
    return imageBitmap(page, object, false);
}

FPDF_BITMAP GetTransformImage(VTQPDFPage* page, VTQImageObject* object)
{
    return imageBitmap(page, object, true);
}

FPDF_BITMAP ZPDFGetImageObjectThumbBitmap(VTQPDFPage* page, VTQImageObject* object, float maxWidth, float maxHeight)
{
    FPDF_BITMAP seen = imageBitmap(page, object, true);
    if (!seen)
        return nullptr;
    // A box larger on both sides returns the bitmap itself, so pictures are never enlarged.
    // Otherwise a 400 x 300 picture gives 100 x 100 for a box of that size, and 400 x 100 for a
    // box of 500 x 100.
    if (maxWidth > seen->width && maxHeight > seen->height)
        return seen;
    // Each side is clamped on its own: the thumbnail fills the box it is asked for.
    const int width = std::max(1, (int)std::min(maxWidth, (float)seen->width));
    const int height = std::max(1, (int)std::min(maxHeight, (float)seen->height));
    FPDF_BITMAP thumb = resample(seen, width, height);
    VTQPDFBitmap_Destroy(seen);
    return thumb;
}

bool VTQWriteBitmapToPng(FPDF_BITMAP bitmap, const char* path)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !bitmap || !bitmap->buffer || !path || !*path || bitmap->format != VTQPDFBitmap_Argb)
        return false;
    fz_pixmap* volatile pix = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), bitmap->width, bitmap->height, nullptr, 1);
        for (int y = 0; y < bitmap->height; ++y)
            for (int x = 0; x < bitmap->width; ++x) {
                const uint8_t* s = bitmap->buffer + (size_t)y * bitmap->stride + (size_t)x * 4;
                uint8_t* o = pix->samples + (size_t)y * pix->stride + (size_t)x * 4;
                // Pixmaps hold premultiplied colour; the PNG writer takes it back out.
                const unsigned a = s[3];
                // Swaps blue, green, red to red, green, blue, and adds 127 so the division rounds
                // to nearest: 200 at alpha 128 becomes 25727 / 255 = 100.
                o[0] = (uint8_t)((s[2] * a + 127) / 255), o[1] = (uint8_t)((s[1] * a + 127) / 255);
                o[2] = (uint8_t)((s[0] * a + 127) / 255), o[3] = (uint8_t)a;
            }
        fz_save_pixmap_as_png(ctx, pix, path);
    });
    fz_drop_pixmap(ctx, pix);
    return ok;
}

bool ZPDFGetImage(VTQPDFPage* page, VTQImageObject* object, const char* path)
{
    return writeAndDestroy(ZPDFGetImageObjectBitmap(page, object), path);
}

bool ZPDFGetThumbImage(VTQPDFPage* page, VTQImageObject* object, const char* path, float maxWidth, float maxHeight)
{
    return writeAndDestroy(ZPDFGetImageObjectThumbBitmap(page, object, maxWidth, maxHeight), path);
}

bool ZPDFGetOriginalImage(VTQPDFPage* page, VTQImageObject* object, const char* path)
{
    return writeAndDestroy(ZPDFGetImageObjectOriginalBitmap(page, object), path);
}

namespace {

pdf_document* documentOf(VTQPDFPage* page)
{
    // A null page becomes a null document, for which the factories give no image, so the creating
    // calls below end in null without checks of their own.
    return page ? page->GetPDFDocument() : nullptr;
}

}  // namespace

VTQImageObject* ZPDFCreateImageFromBitmap(VTQPDFPage* page, FPDF_BITMAP bitmap, FPDF_BITMAP mask, const _VTQ_RECT& rect)
{
    return appendImage(page, GetImageFromBitmap(documentOf(page), bitmap, mask), placement(rect));
}

VTQImageObject* ZPDFCreateImageFromPath(VTQPDFPage* page, const char* path, const char* maskPath, const _VTQ_RECT& rect)
{
    return appendImage(page, GetImageFromPath(documentOf(page), path, maskPath), placement(rect));
}

VTQImageObject* ZPDFCreateImageFromFile(VTQPDFPage* page, FPDF_FILEACCESS* access, const _VTQ_RECT& rect)
{
    return appendImage(page, GetImageFromFile(documentOf(page), access), placement(rect));
}

VTQImageObject* ZPDFInsertBitmapImage(VTQPDFPage* page, FPDF_BITMAP bitmap, const fz_matrix& matrix)
{
    return appendImage(page, GetImageFromBitmap(documentOf(page), bitmap, nullptr), matrix);
}

VTQImageObject* ZPDFInsertsMaskImage(VTQPDFPage* page, FPDF_BITMAP bitmap, const fz_matrix& matrix, FPDF_BITMAP mask)
{
    return appendImage(page, GetImageFromBitmap(documentOf(page), bitmap, mask), matrix);
}

VTQImageObject* ZPDFInsertJpegImage(VTQPDFPage* page, const char* path)
{
    fz_context* ctx = vtq::ctx();
    std::vector<unsigned char> data;
    // The JPEG check is needed here because imageFromData would also accept a PNG.
    if (!ctx || !page || !page->GetPDFDocument() || !VTQReadImageData(path, data) || !isJpeg(data))
        return nullptr;
    // The identity matrix leaves the picture one unit wide and high at the origin, so the caller
    // has to place it and update its bounds.
    return appendImage(page, imageFromData(ctx, data, nullptr), fz_identity);
}

FPDF_BITMAP CopyBitmap(FPDF_BITMAP bitmap)
{
    if (!bitmap || !bitmap->buffer || bitmap->width <= 0 || bitmap->height <= 0)
        return nullptr;
    FPDF_BITMAP copy = VTQPDFBitmap_Create(bitmap->width, bitmap->height, VTQPDFBitmap_Format(bitmap->format));
    if (!copy)
        return nullptr;
    // The two bitmaps may pad their rows differently, so rows are copied one by one and only as
    // far as the shorter stride.
    const size_t rowBytes = size_t(std::min(bitmap->stride, copy->stride));
    for (int y = 0; y < bitmap->height; ++y)
        std::memcpy(copy->buffer + size_t(y) * size_t(copy->stride), bitmap->buffer + size_t(y) * size_t(bitmap->stride), rowBytes);
    return copy;
}

unsigned char* Read_Filew(const char* path, unsigned long* length)
{
    // Zeroed first, so each failure after this leaves a length of 0 beside the null result.
    if (length)
        *length = 0;
    std::vector<unsigned char> data;
    if (!length || !VTQReadImageData(path, data) || data.empty())
        return nullptr;
    // Allocated with malloc, so the caller must release it with free and not with delete.
    auto* buffer = static_cast<unsigned char*>(std::malloc(data.size()));
    if (!buffer)
        return nullptr;
    std::memcpy(buffer, data.data(), data.size());
    *length = static_cast<unsigned long>(data.size());
    return buffer;
}

PDFiumMemBufferFileRead::PDFiumMemBufferFileRead(const unsigned char* data, unsigned long length) : m_data(data)
{
    // The data is not copied and must outlive this object. The access record points back to this
    // very object, so a copied or moved one would still read through the old address.
    m_access.m_FileLen = length;
    m_access.m_GetBlock = &PDFiumMemBufferFileRead::getBlock;
    m_access.m_Param = this;
}

int PDFiumMemBufferFileRead::getBlock(void* param, unsigned long position, unsigned char* buffer, unsigned long size)
{
    auto* self = static_cast<PDFiumMemBufferFileRead*>(param);
    // Testing the position first keeps the subtraction from wrapping, and subtracting avoids an
    // overflow in position + size. With a length of 100, reading 10 bytes at 90 passes and 11 is
    // refused; there are no partial reads.
    if (!self || position > self->m_access.m_FileLen || size > self->m_access.m_FileLen - position)
        return 0;
    std::memcpy(buffer, self->m_data + position, size);
    return 1;
}
