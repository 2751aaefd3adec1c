/*
 * Turns bitmaps and encoded file data into one reference-counted MuPDF image, and hands that image
 * out either directly or as a PDF object. The setters end in replace(), which drops the previous
 * image together with the PDF object cached for it, so GetStream() builds a new object for the new
 * image. Validity is tracked apart from the image: a source can be given and still yield no image,
 * so users of the pixels must test for null or a zero size. Two free functions read a file whole
 * and decode PNG data to a bitmap, converting between MuPDF's premultiplied RGB and the engine's
 * straight BGR order.
 */
#include "core/appearance/VTQPDFAPImageFX.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fstream>
#include <iterator>
#include <vector>

VTQPDFAPImageFX::VTQPDFAPImageFX(pdf_document* document) : m_document(document) {}

VTQPDFAPImageFX::~VTQPDFAPImageFX()
{
    // Gives back the image and the cached object. The document is borrowed and is not dropped.
    replace(nullptr);
}

// Takes over the caller's reference to the image, which may be null. The old image is dropped
// first, so passing the current one again would need an extra reference.
void VTQPDFAPImageFX::replace(fz_image* image)
{
    fz_context* ctx = vtq::ctx();
    if (ctx) {
        fz_drop_image(ctx, m_image);
        pdf_drop_obj(ctx, m_stream);
    }
    m_image = image;
    m_stream = nullptr;
}

void VTQPDFAPImageFX::SetImage(FPDF_BITMAP bitmap, FPDF_BITMAP mask)
{
    // The bitmap's own alpha is left out here, because the mask takes its place. Without a mask
    // the image stays opaque.
    setBitmap(bitmap, false);
    fz_context* ctx = vtq::ctx();
    // Past this test the bitmap is known to be non-null, since m_image exists only if setBitmap
    // could read it.
    if (!mask || !m_image || !ctx)
        return;
    if (!mask->buffer || mask->width != bitmap->width || mask->height != bitmap->height ||
        (mask->format & 0xFF) != 8 || mask->stride < mask->width) {
        m_valid = false;
        replace(nullptr);
        return;
    }
    // MuPDF reports errors by longjmp, and locals changed inside fz_try keep their values
    // afterwards only if they are volatile.
    fz_pixmap* volatile alpha = nullptr;
    fz_image* volatile maskImage = nullptr;
    fz_image* volatile masked = nullptr;
    fz_try(ctx) {
        alpha = fz_new_pixmap(ctx, fz_device_gray(ctx), mask->width, mask->height, nullptr, 0);
        unsigned char* out = fz_pixmap_samples(ctx, alpha);
        // Copied row by row because the mask's stride may be larger than its width, while the
        // pixmap's rows are packed.
        for (int y = 0; y < mask->height; ++y)
            memcpy(out + (size_t)y * mask->width, mask->buffer + (size_t)y * mask->stride, (size_t)mask->width);
        maskImage = fz_new_image_from_pixmap(ctx, alpha, nullptr);
        fz_pixmap* colour = fz_get_pixmap_from_image(ctx, m_image, nullptr, nullptr, nullptr, nullptr);
        // The inner block frees the colour pixmap even when making the masked image fails, then
        // passes the error to the outer block.
        fz_try(ctx) {
            masked = fz_new_image_from_pixmap(ctx, colour, maskImage);
        }
        fz_always(ctx) {
            fz_drop_pixmap(ctx, colour);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }
    fz_always(ctx) {
        // The new image holds its own reference to the mask, so these local ones can go on success
        // and on failure alike.
        fz_drop_image(ctx, maskImage);
        fz_drop_pixmap(ctx, alpha);
    }
    fz_catch(ctx) {
        masked = nullptr;
    }
    // On an error the holder ends up empty and invalid; it does not fall back to the unmasked
    // picture.
    m_valid = masked != nullptr;
    replace(masked);
}

void VTQPDFAPImageFX::SetImage(FPDF_BITMAP bitmap)
{
    setBitmap(bitmap, true);
}

void VTQPDFAPImageFX::setBitmap(FPDF_BITMAP bitmap, bool keepAlpha)
{
    fz_context* ctx = vtq::ctx();
    // Set before the pixels are looked at, so a bitmap of an unsupported kind leaves the holder
    // valid but without an image.
    m_valid = bitmap != nullptr;
    replace(nullptr);
    if (!ctx || !bitmap || !bitmap->buffer || bitmap->width <= 0 || bitmap->height <= 0)
        return;
    // Bytes per pixel. One-bit formats would be counted as 4 here, so the next test turns them
    // away before any pixel is read.
    const int bytes = bitmap->format == VTQPDFBitmap_Rgb ? 3 : (bitmap->format & 0xFF) == 8 ? 1 : 4;
    if (bitmap->format == VTQPDFBitmap_1bpp || bitmap->format == VTQPDFBitmap_1bppMask)
        return;
    fz_pixmap* volatile pix = nullptr;
    fz_image* volatile image = nullptr;
    fz_try(ctx) {
        fz_colorspace* cs = bytes == 1 ? fz_device_gray(ctx) : fz_device_rgb(ctx);
        // A bitmap's own alpha stays with the image (its soft mask when written).
        bool alpha = keepAlpha && bitmap->format == VTQPDFBitmap_Argb;
        // The scan stops at the first pixel whose alpha is not 255.
        if (alpha) {
            // A bitmap that is opaque throughout needs no mask.
            bool opaque = true;
            for (int y = 0; opaque && y < bitmap->height; ++y)
                for (int x = 0; opaque && x < bitmap->width; ++x)
                    opaque = bitmap->buffer[(size_t)y * bitmap->stride + (size_t)x * 4 + 3] == 255;
            alpha = !opaque;
        }
        pix = fz_new_pixmap(ctx, cs, bitmap->width, bitmap->height, nullptr, alpha ? 1 : 0);
        unsigned char* out = fz_pixmap_samples(ctx, pix);
        int n = fz_pixmap_components(ctx, pix);
        for (int y = 0; y < bitmap->height; ++y) {
            const uint8_t* row = bitmap->buffer + (size_t)y * bitmap->stride;
            for (int x = 0; x < bitmap->width; ++x) {
                // Pixmap rows are packed, so the offset uses the width and not the bitmap's
                // stride. With width 10 and n 3, pixel (2, 1) starts at byte 36.
                unsigned char* o = out + ((size_t)y * bitmap->width + x) * n;
                if (bytes == 1) {
                    o[0] = row[x];
                } else {
                    // The engine's bitmaps hold B, G, R in memory.
                    const uint8_t* p = row + (size_t)x * bytes;
                    if (alpha) {
                        // Pixmaps hold their colour premultiplied by alpha.
                        const unsigned a = p[3];
                        // Adding 127 rounds to the nearest value: colour 200 with alpha 128 gives
                        // 25727 / 255, stored as 100.
                        o[0] = (unsigned char)((p[2] * a + 127) / 255);
                        o[1] = (unsigned char)((p[1] * a + 127) / 255);
                        o[2] = (unsigned char)((p[0] * a + 127) / 255);
                        o[3] = (unsigned char)a;
                    } else {
                        o[0] = p[2];
                        o[1] = p[1];
                        o[2] = p[0];
                    }
                }
            }
        }
        image = fz_new_image_from_pixmap(ctx, pix, nullptr);
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, pix);
    }
    fz_catch(ctx) {
        image = nullptr;
    }
    replace(image);
}

// Copies the data, so the caller may free it at once. Refused or unreadable data leaves no image,
// yet IsValid() stays true for a non-null pointer.
void VTQPDFAPImageFX::SetJpegData(const unsigned char* data, size_t length)
{
    fz_context* ctx = vtq::ctx();
    m_valid = data != nullptr;
    replace(nullptr);
    // Only JPEG data is taken, as the callers promise.
    if (!ctx || !data || length < 3 || data[0] != 0xFF || data[1] != 0xD8)
        return;
    fz_buffer* volatile buffer = nullptr;
    fz_image* volatile image = nullptr;
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(ctx, data, length);
        image = fz_new_image_from_buffer(ctx, buffer);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        image = nullptr;
    }
    replace(image);
}

void VTQPDFAPImageFX::SetJpegImage(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_valid = false;
        replace(nullptr);
        return;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SetJpegData(bytes.data(), bytes.size());
    // Must follow SetJpegData, which sets the flag from its pointer; an empty file may give a null
    // one.
    m_valid = true;  // a file was given, whether or not it held a JPEG image
}

void VTQPDFAPImageFX::SetJpegImageInline(const std::string& path)
{
    SetJpegImage(path);
}

// 0 stands for no image, and updateImageData relies on that to stop before placing anything.
int VTQPDFAPImageFX::GetWidth() const
{
    return m_image ? m_image->w : 0;
}

int VTQPDFAPImageFX::GetHeight() const
{
    return m_image ? m_image->h : 0;
}

// The object is kept in m_stream, so repeated calls return the same one until a setter replaces
// the image. After a failure m_stream stays null and the next call tries again.
pdf_obj* VTQPDFAPImageFX::GetStream()
{
    fz_context* ctx = vtq::ctx();
    if (m_stream || !m_image || !ctx || !m_document)
        return m_stream;
    pdf_obj* volatile stream = nullptr;
    fz_try(ctx) {
        stream = pdf_add_image(ctx, m_document, m_image);
    }
    fz_catch(ctx) {
        stream = nullptr;
    }
    m_stream = stream;
    return m_stream;
}

bool VTQReadImageData(const char* path, std::vector<unsigned char>& data)
{
    if (!path || !*path)
        return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long long size = ftello(file.get());
    // A failed ftello gives -1 and is caught with the empty file. The limit is tested before the
    // buffer is allocated, and the position must return to the start before reading.
    if (size <= 0 || uint64_t(size) > kVTQMaxImageBytes || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    data.assign(size_t(size), 0);
    // A short read counts as failure, though data has already been overwritten by then.
    return std::fread(data.data(), 1, data.size(), file.get()) == data.size();
}

FPDF_BITMAP VTQDecodePngBitmap(const std::vector<unsigned char>& data)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || data.size() < 8)
        return nullptr;
    unsigned char head[8];
    // The format check looks at eight bytes, which is why shorter data was refused above.
    std::copy(data.begin(), data.begin() + 8, head);
    if (fz_recognize_image_format(ctx, head) != FZ_IMAGE_PNG)
        return nullptr;
    fz_buffer* volatile buffer = nullptr;
    fz_image* volatile image = nullptr;
    fz_pixmap* volatile pix = nullptr;
    FPDF_BITMAP volatile bitmap = nullptr;
    vtq::guarded(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, data.data(), data.size());
        image = fz_new_image_from_buffer(ctx, buffer);
        fz_pixmap* decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        // Stored before the conversion, so the decoded pixmap is still released at the end if the
        // conversion throws.
        pix = decoded;
        if (fz_colorspace_n(ctx, fz_pixmap_colorspace(ctx, decoded)) != 3 || decoded->n - decoded->alpha != 3) {
            // Grey and indexed pictures become RGB, keeping their alpha.
            pix = fz_convert_pixmap(ctx, decoded, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 1);
            fz_drop_pixmap(ctx, decoded);
        }
    });
    const int n = pix ? pix->n : 0;
    // Four components count only when one is alpha, which keeps out four-colour pixmaps. A grey
    // pixmap left by a failed conversion is refused here too.
    if (pix && pix->w >= 1 && pix->h >= 1 && (n == 3 || (n == 4 && pix->alpha)))
        bitmap = VTQPDFBitmap_Create(pix->w, pix->h, VTQPDFBitmap_Argb);
    if (bitmap) {
        const unsigned char* samples = pix->samples;
        for (int y = 0; y < pix->h; ++y)
            for (int x = 0; x < pix->w; ++x) {
                const unsigned char* p = samples + (size_t)y * pix->stride + (size_t)x * n;
                uint8_t* o = bitmap->buffer + (size_t)y * bitmap->stride + (size_t)x * 4;
                const unsigned a = n == 4 ? p[3] : 255;
                // Undo MuPDF's premultiplication: the engine's bitmaps hold straight alpha.
                auto straight = [&](unsigned v) { return a ? (uint8_t)std::min(255u, (v * 255 + a / 2) / a) : 0; };
                o[0] = straight(p[2]);
                o[1] = straight(p[1]);
                o[2] = straight(p[0]);
                o[3] = (uint8_t)a;
            }
    }
    // Reached on success and failure alike; the drop functions accept null for whatever was not
    // made.
    fz_drop_pixmap(ctx, pix);
    fz_drop_image(ctx, image);
    fz_drop_buffer(ctx, buffer);
    return bitmap;
}
