#include "redact/VTQRedactImage.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/optimize/VTQImageCodecs.h"
#include "core/render/VTQRenderSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The optimiser's cap on decoded image data.
constexpr double kMaxDecodedBytes = 512.0 * 1024 * 1024;

// Calls `cover(x, y)` for every cell of a w x h grid over the image's unit square (row 0 at the
// top) that shares an area with `rect` (page space) where `matrix` draws the image; cells that
// only touch it are left.
template <typename Cover>
void forEachCoveredCell(fz_matrix matrix, int w, int h, fz_rect rect, Cover&& cover)
{
    const fz_rect r{std::min(rect.x0, rect.x1), std::min(rect.y0, rect.y1), std::max(rect.x0, rect.x1),
                    std::max(rect.y0, rect.y1)};
    const fz_rect u = fz_transform_rect(r, fz_invert_matrix(matrix));
    const int x0 = std::max(0, (int)std::floor(u.x0 * w)), x1 = std::min(w, (int)std::ceil(u.x1 * w));
    const int y0 = std::max(0, (int)std::floor((1 - u.y1) * h)), y1 = std::min(h, (int)std::ceil((1 - u.y0) * h));
    if ((matrix.b == 0 && matrix.c == 0) || (matrix.a == 0 && matrix.d == 0)) {
        // Upright or a quarter turn: the cells of the rectangle's box in the grid are the ones.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                cover(x, y);
        return;
    }
    // A turned image: the box holds cells the rectangle misses. Each cell is the parallelogram
    // it is on the page; it meets the rectangle unless one of the four edge directions of the
    // two separates them.
    const double ux = double(matrix.a) / w, uy = double(matrix.b) / w;    // one cell right
    const double vx = -double(matrix.c) / h, vy = -double(matrix.d) / h;  // one cell down
    struct Axis {
        double x = 0, y = 0;
        double lo = 0, hi = 0;          // the rectangle's extent along the axis
        double cellLo = 0, cellHi = 0;  // the cell's, from its top left corner
    };
    Axis axes[4] = {{1, 0}, {0, 1}, {-uy, ux}, {-vy, vx}};
    for (Axis& a : axes) {
        const double p[4] = {a.x * r.x0 + a.y * r.y0, a.x * r.x1 + a.y * r.y0, a.x * r.x0 + a.y * r.y1,
                             a.x * r.x1 + a.y * r.y1};
        a.lo = *std::min_element(p, p + 4), a.hi = *std::max_element(p, p + 4);
        const double du = a.x * ux + a.y * uy, dv = a.x * vx + a.y * vy;
        a.cellLo = std::min({0.0, du, dv, du + dv}), a.cellHi = std::max({0.0, du, dv, du + dv});
    }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // The cell's top left corner on the page.
            const double cx = matrix.e + double(matrix.a) * x / w + double(matrix.c) * (h - y) / h;
            const double cy = matrix.f + double(matrix.b) * x / w + double(matrix.d) * (h - y) / h;
            const bool meets = std::all_of(std::begin(axes), std::end(axes), [&](const Axis& a) {
                const double at = a.x * cx + a.y * cy;
                return at + a.cellHi > a.lo && a.hi > at + a.cellLo;
            });
            if (meets)
                cover(x, y);
        }
}

template <typename Cover>
void forEachCoveredCell(fz_matrix matrix, int w, int h, const std::vector<fz_rect>& rects, Cover&& cover)
{
    for (fz_rect rect : rects)
        forEachCoveredCell(matrix, w, h, rect, cover);
}

// Sets the covered cells of a pixmap (its own resolution over the image's square) to `value`.
void coverPixmap(fz_pixmap* pix, fz_matrix matrix, const std::vector<fz_rect>& rects, const unsigned char* value)
{
    forEachCoveredCell(matrix, pix->w, pix->h, rects, [&](int x, int y) {
        std::copy(value, value + pix->n, pix->samples + (size_t)y * pix->stride + (size_t)x * pix->n);
    });
}

// The bytes Flate-encoded in a new buffer. Raises MuPDF's errors.
fz_buffer* deflatedBuffer(fz_context* ctx, const std::vector<unsigned char>& bytes)
{
    size_t length = 0;
    unsigned char* deflated = fz_new_deflated_data(ctx, &length, bytes.data(), bytes.size(), FZ_DEFLATE_BEST);
    fz_buffer* buffer = nullptr;
    fz_try(ctx) {
        buffer = fz_new_buffer_from_data(ctx, deflated, length);
    }
    fz_catch(ctx) {
        fz_free(ctx, deflated);
        fz_rethrow(ctx);
    }
    return buffer;
}

// The image of w x h samples of bpc bits encoded in `data` (which it takes, also when it
// raises) as `params` says. Raises MuPDF's errors.
fz_image* encodedImage(fz_context* ctx, fz_buffer* data, const fz_compression_params& params, int w, int h, int bpc,
                       fz_colorspace* cs, int xres, int yres, int interpolate, int imagemask, float* decode, fz_image* mask)
{
    fz_compressed_buffer* volatile compressed = nullptr;
    fz_try(ctx) {
        compressed = fz_malloc_struct(ctx, fz_compressed_buffer);
    }
    fz_catch(ctx) {
        fz_drop_buffer(ctx, data);
        fz_rethrow(ctx);
    }
    compressed->params = params;
    compressed->buffer = data;
    fz_compressed_buffer* taken = compressed;
    return fz_new_image_from_compressed_buffer(ctx, w, h, bpc, cs, xres, yres, interpolate, imagemask, decode, nullptr,
                                               taken, mask);
}

// A stencil mask with the covered bits cleared, so that it paints nothing there; written as
// one bit per pixel, Flate-encoded.
fz_image* coverStencil(fz_context* ctx, fz_image* image, fz_matrix matrix, const std::vector<fz_rect>& rects)
{
    fz_pixmap* volatile pix = nullptr;
    fz_image* volatile covered = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        pix = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        const unsigned char none = 0;
        forEachCoveredCell(matrix, pix->w, pix->h, rects, [&](int x, int y) {
            pix->samples[(size_t)y * pix->stride + (size_t)x * pix->n + pix->n - 1] = none;
        });
        // Sample 0 paints, as the default decoding of a stencil says.
        const size_t rowBytes = ((size_t)pix->w + 7) / 8;
        std::vector<unsigned char> bits(rowBytes * pix->h, 0);
        for (int y = 0; y < pix->h; ++y)
            for (int x = 0; x < pix->w; ++x)
                if (pix->samples[(size_t)y * pix->stride + (size_t)x * pix->n + pix->n - 1] < 128)
                    bits[y * rowBytes + x / 8] |= (unsigned char)(0x80 >> (x % 8));
        fz_compression_params params{};
        params.type = FZ_IMAGE_FLATE;
        params.u.flate.columns = pix->w;
        params.u.flate.colors = 1;
        params.u.flate.bpc = 1;
        params.u.flate.predictor = 1;
        float decode[2] = {0, 1};
        covered = encodedImage(ctx, deflatedBuffer(ctx, bits), params, pix->w, pix->h, 1, nullptr, image->xres,
                               image->yres, image->interpolate, 1, decode, nullptr);
    });
    fz_drop_pixmap(ctx, pix);
    if (!ok) {
        fz_drop_image(ctx, covered);
        return nullptr;
    }
    return covered;
}

// The pixmap (8 bits, no alpha) as a Flate-encoded image whose rows go through the PNG Paeth
// predictor: a covered picture that is no photograph, stored losslessly and small.
fz_image* predictedFlateImage(fz_context* ctx, fz_pixmap* pix, fz_image* mask, int xres, int yres, int interpolate)
{
    const int w = pix->w, h = pix->h, n = pix->n;
    const size_t row = (size_t)w * n;
    std::vector<unsigned char> rows((row + 1) * (size_t)h);
    for (int y = 0; y < h; ++y) {
        const unsigned char* cur = pix->samples + (size_t)y * pix->stride;
        const unsigned char* up = y > 0 ? pix->samples + (size_t)(y - 1) * pix->stride : nullptr;
        unsigned char* out = rows.data() + (size_t)y * (row + 1);
        out[0] = 4;
        for (size_t i = 0; i < row; ++i) {
            const int a = i >= (size_t)n ? cur[i - n] : 0, b = up ? up[i] : 0,
                      c = up && i >= (size_t)n ? up[i - n] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            out[1 + i] = (unsigned char)(cur[i] - predicted);
        }
    }
    fz_image* volatile image = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        fz_compression_params params{};
        params.type = FZ_IMAGE_FLATE;
        params.u.flate.columns = w;
        params.u.flate.colors = n;
        params.u.flate.bpc = 8;
        params.u.flate.predictor = 15;
        image = encodedImage(ctx, deflatedBuffer(ctx, rows), params, w, h, 8, pix->colorspace, xres, yres, interpolate, 0,
                             nullptr, mask);
    });
    return ok ? image : nullptr;
}

// A photograph, a picture the file stores as a JPEG, goes back to a JPEG of the pixmap at the
// quality the source was made with: Flate would store its grain several times larger. Null for
// any other picture, a JPEG whose quality cannot be read, or pixels other than grey or RGB.
fz_image* photographImage(fz_context* ctx, fz_image* source, fz_pixmap* pix, fz_image* mask)
{
    fz_compressed_buffer* stored = fz_compressed_image_buffer(ctx, source);
    const enum fz_colorspace_type kind = pix->colorspace ? fz_colorspace_type(ctx, pix->colorspace) : FZ_COLORSPACE_NONE;
    if (!stored || stored->params.type != FZ_IMAGE_JPEG || !stored->buffer || pix->alpha ||
        !((kind == FZ_COLORSPACE_GRAY && pix->n == 1) || (kind == FZ_COLORSPACE_RGB && pix->n == 3)))
        return nullptr;
    const int quality = JpegQuality(stored->buffer->data, stored->buffer->len);
    VTQRasterImage samples;
    samples.width = pix->w;
    samples.height = pix->h;
    samples.components = pix->n;
    std::string jpeg;
    if (quality <= 0)
        return nullptr;
    try {
        const size_t row = (size_t)pix->w * pix->n;
        samples.pixels.resize(row * (size_t)pix->h);
        for (int y = 0; y < pix->h; ++y)
            std::copy(pix->samples + (size_t)y * pix->stride, pix->samples + (size_t)y * pix->stride + row,
                      samples.pixels.begin() + (std::ptrdiff_t)(row * (size_t)y));
    } catch (...) {
        return nullptr;
    }
    if (!JpegEncode(samples, jpeg, quality))
        return nullptr;
    fz_image* volatile image = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        fz_compression_params params{};
        params.type = FZ_IMAGE_JPEG;
        params.u.jpeg.color_transform = -1;
        fz_buffer* data =
            fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
        image = encodedImage(ctx, data, params, pix->w, pix->h, 8, pix->colorspace, source->xres, source->yres,
                             source->interpolate, 0, nullptr, mask);
    });
    return ok ? image : nullptr;
}

// Whether the image's encoded data decodes without a decoder error. MuPDF pads what it cannot
// read, so a broken picture would come back as made-up pixels in place of the original.
bool decodesCleanly(fz_context* ctx, fz_image* image)
{
    fz_compressed_buffer* buffer = fz_compressed_image_buffer(ctx, image);
    if (!buffer)
        return true;
    fz_stream* volatile stm = nullptr;
    volatile bool clean = false;
    vtq::guarded(ctx, [&] {
        int l2factor = 0;
        stm = fz_open_image_decomp_stream_from_buffer(ctx, buffer, &l2factor);
        unsigned char chunk[16384];
        while (fz_read(ctx, stm, chunk, sizeof chunk) > 0) {
        }
        clean = !stm->error;
    });
    fz_drop_stream(ctx, stm);
    return clean;
}

// The overlay drawn over the image's pixel grid (row 0 at the top) into a transparent pixmap of
// `cs`, premultiplied.
fz_pixmap* drawOverlay(fz_context* ctx, const VTQRedactOverlay& overlay, fz_matrix matrix, int w, int h,
                       fz_colorspace* cs)
{
    fz_pixmap* ov = fz_new_pixmap(ctx, cs, w, h, nullptr, 1);
    fz_device* volatile dev = nullptr;
    fz_try(ctx) {
        fz_clear_pixmap(ctx, ov);
        dev = fz_new_draw_device(ctx, fz_identity, ov);
        const fz_matrix toPixels = fz_concat(fz_invert_matrix(matrix), fz_matrix{(float)w, 0, 0, (float)-h, 0, (float)h});
        vtq::render::runStream(ctx, overlay.doc, dev, toPixels, "View",
                               pdf_dict_get(ctx, overlay.stream, PDF_NAME(Resources)), overlay.stream);
        fz_close_device(ctx, dev);
    }
    fz_always(ctx) fz_drop_device(ctx, dev);
    fz_catch(ctx) {
        fz_drop_pixmap(ctx, ov);
        fz_rethrow(ctx);
    }
    return ov;
}

}  // namespace

fz_image* VTQRedactCoverImage(fz_image* image, fz_matrix matrix, const std::vector<fz_rect>& rects, const float rgb[3],
                              const VTQRedactOverlay& overlay)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !image || image->w <= 0 || image->h <= 0)
        return nullptr;
    double decodedBytes = double(image->w) * image->h * std::max(1, (int)image->n + 1);
    if (image->mask)
        decodedBytes += double(image->mask->w) * image->mask->h * 2;
    if (decodedBytes > kMaxDecodedBytes || !decodesCleanly(ctx, image) ||
        (image->mask && !decodesCleanly(ctx, image->mask)))
        return nullptr;
    if (image->imagemask)
        return coverStencil(ctx, image, matrix, rects);
    fz_pixmap* volatile decoded = nullptr;
    fz_pixmap* volatile pix = nullptr;
    fz_pixmap* volatile alpha = nullptr;
    fz_pixmap* volatile drawn = nullptr;
    fz_image* volatile mask = nullptr;
    fz_image* volatile covered = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        if (!decoded->alpha) {
            pix = decoded;
            decoded = nullptr;
        } else {
            // Colour-key masking decodes to an alpha channel over premultiplied colour: the
            // colour goes back to straight values and the alpha, unless the image has a soft
            // mask of its own, becomes one.
            const int colours = decoded->n - 1;
            pix = fz_new_pixmap(ctx, decoded->colorspace, decoded->w, decoded->h, nullptr, 0);
            if (!image->mask)
                alpha = fz_new_pixmap(ctx, fz_device_gray(ctx), decoded->w, decoded->h, nullptr, 0);
            for (int y = 0; y < decoded->h; ++y)
                for (int x = 0; x < decoded->w; ++x) {
                    const unsigned char* from = decoded->samples + (size_t)y * decoded->stride + (size_t)x * decoded->n;
                    unsigned char* to = pix->samples + (size_t)y * pix->stride + (size_t)x * colours;
                    const unsigned a = from[colours];
                    for (int k = 0; k < colours; ++k)
                        to[k] = a ? (unsigned char)std::min(255u, (from[k] * 255 + a / 2) / a) : 0;
                    if (alpha)
                        alpha->samples[(size_t)y * alpha->stride + x] = (unsigned char)a;
                }
        }
        if (image->mask && !alpha) {
            alpha = fz_get_pixmap_from_image(ctx, image->mask, nullptr, nullptr, nullptr, nullptr);
            if (alpha->n != 1)
                fz_throw(ctx, FZ_ERROR_GENERIC, "a soft mask of more than one component");
        }
        if (overlay.doc && overlay.stream) {
            // Grey stays grey where the overlay paints grey; CMYK and RGB are drawn as they are,
            // any other space as RGB.
            const enum fz_colorspace_type kind = fz_colorspace_type(ctx, pix->colorspace);
            const bool grey = kind == FZ_COLORSPACE_GRAY;
            if (!grey && kind != FZ_COLORSPACE_RGB && kind != FZ_COLORSPACE_CMYK) {
                fz_pixmap* rgbPix = fz_convert_pixmap(ctx, pix, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 1);
                fz_drop_pixmap(ctx, pix);
                pix = rgbPix;
            }
            drawn = drawOverlay(ctx, overlay, matrix, pix->w, pix->h, grey ? fz_device_rgb(ctx) : pix->colorspace);
            bool fits = true;
            forEachCoveredCell(matrix, pix->w, pix->h, rects, [&](int x, int y) {
                const unsigned char* o = drawn->samples + (size_t)y * drawn->stride + (size_t)x * drawn->n;
                fits = fits && (!grey || (o[0] == o[1] && o[1] == o[2]));
            });
            if (!fits) {
                fz_pixmap* rgbPix = fz_convert_pixmap(ctx, pix, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 1);
                fz_drop_pixmap(ctx, pix);
                pix = rgbPix;
            }
        }
        unsigned char value[FZ_MAX_COLORS] = {};
        float converted[FZ_MAX_COLORS] = {};
        if (pix->colorspace)
            fz_convert_color(ctx, fz_device_rgb(ctx), rgb, pix->colorspace, converted, nullptr, fz_default_color_params);
        for (int k = 0; k < pix->n; ++k)
            value[k] = (unsigned char)std::lround(std::clamp(converted[k], 0.f, 1.f) * 255);
        coverPixmap(pix, matrix, rects, value);
        if (drawn) {
            // The overlay lies over the fill in the covered cells only, so nothing of the old
            // picture shows through its edges and the cells outside stay as they were.
            const int colours = drawn->n - 1;
            forEachCoveredCell(matrix, pix->w, pix->h, rects, [&](int x, int y) {
                const unsigned char* o = drawn->samples + (size_t)y * drawn->stride + (size_t)x * drawn->n;
                unsigned char* c = pix->samples + (size_t)y * pix->stride + (size_t)x * pix->n;
                const int clear = 255 - o[colours];
                for (int k = 0; k < pix->n; ++k)
                    c[k] = (unsigned char)std::min(255, o[colours == pix->n ? k : 0] + (c[k] * clear + 127) / 255);
            });
        }
        // The soft mask, at whatever resolution it has, turns opaque under the area, as the
        // overlay paints it.
        if (alpha) {
            const unsigned char opaque[FZ_MAX_COLORS] = {255};
            coverPixmap(alpha, matrix, rects, opaque);
            mask = predictedFlateImage(ctx, alpha, nullptr, image->mask ? image->mask->xres : image->xres,
                                       image->mask ? image->mask->yres : image->yres, image->interpolate);
            if (!mask)
                fz_throw(ctx, FZ_ERROR_GENERIC, "the covered soft mask cannot be encoded");
        }
        covered = photographImage(ctx, image, pix, mask);
        if (!covered)
            covered = predictedFlateImage(ctx, pix, mask, image->xres, image->yres, image->interpolate);
        if (!covered)
            fz_throw(ctx, FZ_ERROR_GENERIC, "the covered picture cannot be encoded");
    });
    fz_drop_pixmap(ctx, decoded);
    fz_drop_pixmap(ctx, pix);
    fz_drop_pixmap(ctx, alpha);
    fz_drop_pixmap(ctx, drawn);
    fz_drop_image(ctx, mask);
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
