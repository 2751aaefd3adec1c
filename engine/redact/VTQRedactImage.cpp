#include "redact/VTQRedactImage.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <algorithm>
#include <cmath>

namespace {

// The optimiser's cap on decoded image data.
constexpr double kMaxDecodedBytes = 512.0 * 1024 * 1024;

}  // namespace

fz_image* VTQRedactCoverImage(fz_image* image, fz_matrix matrix, const std::vector<fz_rect>& rects, const float rgb[3])
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !image || image->imagemask || image->w <= 0 || image->h <= 0)
        return nullptr;
    if (double(image->w) * image->h * std::max(1, (int)image->n + 1) > kMaxDecodedBytes)
        return nullptr;
    const fz_matrix inverse = fz_invert_matrix(matrix);
    fz_pixmap* volatile pix = nullptr;
    fz_image* volatile covered = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        fz_pixmap* decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        pix = decoded;
        if (decoded->alpha) {
            pix = fz_convert_pixmap(ctx, decoded, decoded->colorspace, nullptr, nullptr, fz_default_color_params, 0);
            fz_drop_pixmap(ctx, decoded);
        }
        const int w = pix->w, h = pix->h, n = pix->n;
        unsigned char value[FZ_MAX_COLORS] = {};
        float converted[FZ_MAX_COLORS] = {};
        if (pix->colorspace)
            fz_convert_color(ctx, fz_device_rgb(ctx), rgb, pix->colorspace, converted, nullptr, fz_default_color_params);
        for (int k = 0; k < n; ++k)
            value[k] = (unsigned char)std::lround(std::clamp(converted[k], 0.f, 1.f) * 255);
        for (fz_rect rect : rects) {
            // The rectangle in the image's unit square (row 0 at the top); a turned image gets
            // the box around it, so no covered cell escapes.
            const fz_rect u = fz_transform_rect(rect, inverse);
            const int x0 = std::max(0, (int)std::floor(u.x0 * w)), x1 = std::min(w, (int)std::ceil(u.x1 * w));
            const int y0 = std::max(0, (int)std::floor((1 - u.y1) * h)), y1 = std::min(h, (int)std::ceil((1 - u.y0) * h));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    std::copy(value, value + n, pix->samples + (size_t)y * pix->stride + (size_t)x * n);
        }
        covered = fz_new_image_from_pixmap(ctx, pix, image->mask);
    });
    fz_drop_pixmap(ctx, pix);
    if (!ok) {
        fz_drop_image(ctx, covered);
        return nullptr;
    }
    return covered;
}

void VTQRedactReplaceImage(VTQImageObject& object, fz_image* image)
{
    fz_drop_image(vtq::ctx(), object.image);
    object.image = image;
    object.xobject = VTQObjRef();
    object.name.clear();
    object.isInline = false;
    object.inlineParameters.clear();
    object.inlineData.clear();
    object.dirty = object.changed = true;
}
