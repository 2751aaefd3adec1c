/*
 * Sets up the state of one optimisation run and makes a document's images smaller.
 * RecompressImages learns from CollectImageUses how large each image is drawn and hands it to
 * OptimizImage, which classifies it, decodes it to a bitmap, shrinks it to the resolution its
 * class allows and encodes it; Setimg writes the result back only when it is shorter than the old
 * data. The option bits and the three per-class settings steer these steps, so they must be set
 * before the run. An image that cannot be handled is skipped and the loop goes on with the next.
 */
#include "core/optimize/Optimize.h"

#include "core/analysis/VTQContentWalker.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/optimize/VTQJbig2Encoder.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>
#include <cstdlib>

// Records the document as it stands before a step changes it: each object number gets a mark set
// to false, and the objects held in object streams are noted. With a null context or document only
// the switches are set.
Optimize::Optimize(pdf_document* document) : doc(document)
{
    // Bits 0 to 7, 10 and 17 to 30 start on, 8, 9 and 11 to 16 off, until SetOption replaces the
    // whole set.
    for (int bit = 0; bit <= 30; ++bit)
        switches[bit] = bit <= 7 || bit == 10 || bit >= 17;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    // Volatile because it is written inside fz_try, which MuPDF leaves by longjmp on an error. If
    // the length cannot be read it stays 0 and the scan below does nothing.
    volatile int count = 0;
    fz_try(ctx) {
        count = pdf_xref_len(ctx, doc);
        for (int num = 0; num < count; ++num)
            object_marks.emplace(static_cast<uint32_t>(num), false);
    }
    fz_catch(ctx) {
    }
    source_packed.assign(static_cast<size_t>(count), false);
    for (int num = 1; num < count; ++num) {
        volatile bool packed = false;
        // Type 'o' marks an entry stored in an object stream. An entry that cannot be read counts
        // as not packed, and the scan goes on.
        if (!vtq::guarded(ctx, [&] { packed = pdf_get_xref_entry_no_null(ctx, doc, num)->type == 'o'; }))
            packed = false;
        source_packed[static_cast<size_t>(num)] = packed;
    }
    collectEmbeddedFonts();
}

void Optimize::SetOption(int flag)
{
    // Replaces all 31 switches, defaults included: 0x48 leaves bits 3 and 6 on and turns the rest
    // off. Bit 31 is ignored.
    const auto bits = static_cast<uint32_t>(flag);
    for (int bit = 0; bit <= 30; ++bit)
        switches[bit] = (bits >> bit) & 1u;
}

bool Optimize::SetImageQuality(float q)
{
    // Sign and fraction are dropped, so -75.9 becomes 75.
    const auto whole = static_cast<uint32_t>(std::fabs(q));
    col_image_opt.quality = whole;
    gra_image_opt.quality = whole;
    mon_image_opt.quality = whole;
    return true;
}

void Optimize::AddSpecialAttr(const std::string& type, const std::string& key)
{
    special_attrs[type].insert(key);
}

// ---- image recompression ----

namespace {

enum class ImageClass { None, Mono, Grey, Colour };

// What an image's samples mean, and the colour space its new samples are written in.
struct ImageKind {
    ImageClass kind = ImageClass::None;
    pdf_obj* colorSpace = nullptr;  // borrowed; null for an image mask
};

// Components of a colour space the encoders can carry unchanged: grey or RGB families.
int plainComponents(fz_context* ctx, pdf_obj* cs)
{
    // The result is 1 or 3 components; 0 stands for a space that is not handled, such as
    // DeviceCMYK or Separation, and makes classify answer None.
    if (pdf_is_name(ctx, cs)) {
        if (pdf_name_eq(ctx, cs, PDF_NAME(DeviceGray)) || pdf_name_eq(ctx, cs, PDF_NAME(G)))
            return 1;
        if (pdf_name_eq(ctx, cs, PDF_NAME(DeviceRGB)) || pdf_name_eq(ctx, cs, PDF_NAME(RGB)))
            return 3;
        return 0;
    }
    if (!pdf_is_array(ctx, cs))
        return 0;
    pdf_obj* family = pdf_array_get(ctx, cs, 0);
    if (pdf_name_eq(ctx, family, PDF_NAME(CalGray)))
        return 1;
    if (pdf_name_eq(ctx, family, PDF_NAME(CalRGB)))
        return 3;
    if (pdf_name_eq(ctx, family, PDF_NAME(ICCBased))) {
        // An ICC profile stream gives its component count in /N; a CMYK profile has 4 and is
        // turned away.
        const int n = pdf_dict_get_int(ctx, pdf_array_get(ctx, cs, 1), PDF_NAME(N));
        return n == 1 || n == 3 ? n : 0;
    }
    if (pdf_array_len(ctx, cs) == 1)
        return plainComponents(ctx, family);
    return 0;
}

ImageKind classify(fz_context* ctx, pdf_obj* image)
{
    ImageKind kind;
    // A colour-key mask names sample values that lossy coding would not keep; alpha inside
    // JPEG 2000 data and pre-multiplied soft masks tie the image to its present samples.
    if (pdf_is_array(ctx, pdf_dict_get(ctx, image, PDF_NAME(Mask))))
        return kind;
    if (pdf_dict_get_int(ctx, image, PDF_NAME(SMaskInData)) != 0)
        return kind;
    if (pdf_dict_get(ctx, pdf_dict_get(ctx, image, PDF_NAME(SMask)), PDF_NAME(Matte)))
        return kind;
    if (pdf_dict_get_bool(ctx, image, PDF_NAME(ImageMask))) {
        kind.kind = ImageClass::Mono;
        return kind;
    }
    pdf_obj* cs = pdf_dict_get(ctx, image, PDF_NAME(ColorSpace));
    const int bpc = pdf_dict_get_int(ctx, image, PDF_NAME(BitsPerComponent));
    int n = plainComponents(ctx, cs);
    if (n) {
        kind.colorSpace = cs;
        // Only one-component images of one bit are Mono; a 1-bit RGB image is still Colour.
        kind.kind = n == 3 ? ImageClass::Colour : bpc == 1 ? ImageClass::Mono : ImageClass::Grey;
        return kind;
    }
    // Samples of an indexed image are palette positions, which cannot be averaged or coded with
    // loss. The decoded pixels are colours, so class and colour space come from the palette's
    // base. A 1-bit indexed image is therefore Grey or Colour, not Mono.
    if (pdf_is_array(ctx, cs) && (pdf_name_eq(ctx, pdf_array_get(ctx, cs, 0), PDF_NAME(Indexed)) ||
                                  pdf_name_eq(ctx, pdf_array_get(ctx, cs, 0), PDF_NAME(I)))) {
        pdf_obj* base = pdf_array_get(ctx, cs, 1);
        n = plainComponents(ctx, base);
        if (n) {
            kind.colorSpace = base;
            kind.kind = n == 3 ? ImageClass::Colour : ImageClass::Grey;
        }
    }
    return kind;
}

// The new pixel count of an axis drawn `inches` long.
int targetCount(int pixels, float inches, const IMAGE_OPT& options)
{
    // With above_ppi 225 and target_ppi 150, 1000 pixels drawn 2 inches long exceed 450 and become
    // 300; drawn 5 inches long they stay below 1125 and are kept. A target under one pixel gives
    // 0, which OptimizImage refuses.
    if (static_cast<float>(options.above_ppi) * inches < static_cast<float>(pixels)) {
        const float target = static_cast<float>(options.target_ppi) * inches;
        return target >= 1 ? static_cast<int>(target) : 0;
    }
    return pixels;
}

// The decoded samples of an image (its /Decode applied), as a bitmap of the image's class.
bool decode(fz_context* ctx, pdf_document* doc, pdf_obj* image, ImageClass kind, bool imageMask, VTQRasterImage& out)
{
    fz_image* volatile img = nullptr;
    fz_pixmap* volatile pix = nullptr;
    fz_var(img);
    fz_var(pix);
    bool ok = false;
    fz_try(ctx) {
        img = pdf_load_image(ctx, doc, image);
        pix = fz_get_pixmap_from_image(ctx, img, nullptr, nullptr, nullptr, nullptr);
        ok = true;
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (ok) {
        const int w = fz_pixmap_width(ctx, pix);
        const int h = fz_pixmap_height(ctx, pix);
        const int n = fz_pixmap_components(ctx, pix);
        const int alpha = fz_pixmap_alpha(ctx, pix);
        const ptrdiff_t stride = fz_pixmap_stride(ctx, pix);
        const unsigned char* samples = fz_pixmap_samples(ctx, pix);
        const int want = kind == ImageClass::Colour ? 3 : 1;
        // MuPDF counts alpha among the components: an image mask decodes to one channel, the alpha
        // itself, while other images must come without alpha and with the channel count of their
        // class.
        if (imageMask)
            ok = n == 1 && alpha == 1;
        else
            ok = alpha == 0 && n == want;
        ok = ok && w > 0 && h > 0 && static_cast<uint64_t>(w) * static_cast<uint64_t>(h) < (1ull << 31);
        if (ok) {
            // C++ exceptions, such as a failed allocation, end here so that the pixmap and image
            // below are still dropped.
            try {
                out.width = w;
                out.height = h;
                if (kind == ImageClass::Mono) {
                    out.components = 1;
                    out.bitsPerComponent = 1;
                    const size_t outStride = out.stride();
                    // Zeroed first because the loop only sets bits. White is 1 and the leftmost
                    // pixel is the highest bit: pixel 10 lands in byte 1 with the mask 0x80 >> 2 =
                    // 0x20.
                    out.pixels.assign(outStride * h, 0);
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            const unsigned char v = samples[y * stride + x];
                            // A mask paints where its alpha is set; the new mask paints with 0.
                            const bool white = imageMask ? v < 128 : v >= 128;
                            if (white)
                                out.pixels[y * outStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                        }
                } else {
                    out.components = want;
                    out.bitsPerComponent = 8;
                    const size_t row = static_cast<size_t>(w) * want;
                    out.pixels.resize(row * h);
                    for (int y = 0; y < h; ++y)
                        std::copy(samples + y * stride, samples + y * stride + row, out.pixels.begin() + y * row);
                }
            } catch (...) {
                ok = false;
            }
        }
    }
    fz_drop_pixmap(ctx, pix);
    fz_drop_image(ctx, img);
    return ok;
}

}  // namespace

// Page content fills `drawn`, annotation appearances fill `all`. Only images in `drawn` are
// returned; what `all` holds serves just to enlarge an entry that both share.
std::map<int, Optimize::ImageUse> Optimize::CollectImageUses() const
{
    std::map<int, ImageUse> drawn;
    std::map<int, ImageUse> all;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return drawn;
    volatile int pages = 0;
    fz_try(ctx) {
        pages = pdf_count_pages(ctx, doc);
    }
    fz_catch(ctx) {
        return drawn;
    }
    VTQContentWalker walker(ctx, doc);
    auto record = [&](std::map<int, ImageUse>& into, pdf_obj* image, const VTQContentWalker::Matrix& m) {
        const int num = pdf_to_num(ctx, image);
        if (num <= 0)
            return;
        ImageUse& use = into[num];
        // (a, b) and (c, d) are the drawn sides of the unit square in points, 72 to the inch, and
        // their lengths do not change under rotation: [144 0 0 72] gives 2 by 1 inches, and so
        // does the same picture turned by 90 degrees.
        use.widthInches = std::max(use.widthInches, std::hypot(m.a, m.b) / 72.0f);
        use.heightInches = std::max(use.heightInches, std::hypot(m.c, m.d) / 72.0f);
    };
    walker.onImage([&](pdf_obj* image, const VTQContentWalker::Matrix& m) { record(drawn, image, m); });
    for (int i = 0; i < pages; ++i)
        walker.walkPage(i);
    walker.onImage([&](pdf_obj* image, const VTQContentWalker::Matrix& m) { record(all, image, m); });
    for (int i = 0; i < pages; ++i)
        walker.walkAnnotationAppearances(i, true);
    // An image shared with an appearance is sized for the larger of the two uses.
    for (auto& [num, use] : drawn) {
        auto other = all.find(num);
        if (other != all.end()) {
            use.widthInches = std::max(use.widthInches, other->second.widthInches);
            use.heightInches = std::max(use.heightInches, other->second.heightInches);
        }
    }
    return drawn;
}

int Optimize::RecompressImages()
{
    fz_context* ctx = vtq::ctx();
    // The colour quality gates the whole step: at 100 or more, mono and grey images are left alone
    // too.
    if (!ctx || !doc || !switches[6] || col_image_opt.quality >= 100)
        return 0;
    int replaced = 0;
    for (const auto& [num, use] : CollectImageUses()) {
        if (canceled && canceled->load())
            break;
        pdf_obj* volatile ref = nullptr;
        fz_try(ctx) {
            ref = pdf_new_indirect(ctx, doc, num, 0);
        }
        fz_catch(ctx) {
            continue;
        }
        if (OptimizImage(ref, use))
            ++replaced;
        pdf_drop_obj(ctx, ref);
    }
    return replaced;
}

bool Optimize::OptimizImage(pdf_obj* image, const ImageUse& use)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !image)
        return false;

    ImageKind kind;
    bool imageMask = false;
    int width = 0, height = 0;
    int64_t oldLength = 0;
    fz_try(ctx) {
        if (pdf_is_stream(ctx, image) && pdf_name_eq(ctx, pdf_dict_get(ctx, image, PDF_NAME(Subtype)), PDF_NAME(Image))) {
            kind = classify(ctx, image);
            imageMask = pdf_dict_get_bool(ctx, image, PDF_NAME(ImageMask));
            width = pdf_dict_get_int(ctx, image, PDF_NAME(Width));
            height = pdf_dict_get_int(ctx, image, PDF_NAME(Height));
            // A missing /Length reads as 0, and the size test at the end then refuses the new
            // data.
            oldLength = static_cast<int64_t>(pdf_to_real(ctx, pdf_dict_get(ctx, image, PDF_NAME(Length))));
        }
    }
    fz_catch(ctx) {
        return false;
    }
    if (kind.kind == ImageClass::None || width <= 0 || height <= 0)
        return false;
    // The decoded picture is held in memory: a size from the file is checked before it is.
    constexpr uint64_t kMaxDecodedBytes = 512ull << 20;
    // Three bytes a pixel are assumed for each class: 10000 by 10000 needs 300,000,000 bytes and
    // passes, 15000 by 15000 needs 675,000,000 and is left as it is.
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 3 > kMaxDecodedBytes)
        return false;

    const IMAGE_OPT& options = kind.kind == ImageClass::Mono   ? mon_image_opt
                               : kind.kind == ImageClass::Grey ? gra_image_opt
                                                               : col_image_opt;
    const int type = options.compress_type;
    // JPEG and JPEG 2000 carry 8-bit samples, the fax codings 1-bit ones; any other pairing
    // leaves the image as it is.
    const bool mono = kind.kind == ImageClass::Mono;
    if (mono ? (type < 3 || type > 5) : (type != 1 && type != 2))
        return false;

    const int newWidth = targetCount(width, use.widthInches, options);
    const int newHeight = targetCount(height, use.heightInches, options);
    if (newWidth <= 0 || newHeight <= 0)
        return false;

    VTQRasterImage bitmap;
    if (!decode(ctx, doc, image, kind.kind, imageMask, bitmap))
        return false;
    // A JPEG or JPEG 2000 stream carries its own size, which can differ from the dictionary's; the
    // target size above would then rest on wrong numbers.
    if (bitmap.width != width || bitmap.height != height)
        return false;
    // An image within its limit keeps its size but is still re-encoded, since the new coding alone
    // may make it shorter.
    if (newWidth != width || newHeight != height)
        bitmap = mono ? VTQResampleMono(bitmap, newWidth, newHeight) : VTQResample(bitmap, newWidth, newHeight);
    if (!bitmap.valid())
        return false;

    std::string data;
    bool encoded = false;
    switch (type) {
    case 1: encoded = JpxEncode(bitmap, options, data); break;
    case 2: encoded = JpegEncode(bitmap, data); break;
    case 3: encoded = Jbig2EncodeGeneric(bitmap, data); break;
    case 4: encoded = CCITTEncode(bitmap, true, data); break;
    case 5: encoded = CCITTEncode(bitmap, false, data); break;
    default: break;
    }
    if (!encoded || data.empty() || static_cast<int64_t>(data.size()) >= oldLength)
        return false;
    return Setimg(doc, data, bitmap, image, type, kind.colorSpace);
}

bool Optimize::Setimg(pdf_document* document, const std::string& data, const VTQRasterImage& bitmap,
                      pdf_obj* stream, int type, pdf_obj* colorSpace)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !stream || type < 1 || type > 5 || !bitmap.valid())
        return false;
    fz_buffer* volatile buffer = nullptr;
    bool ok = true;
    fz_try(ctx) {
        const bool imageMask = pdf_dict_get_bool(ctx, stream, PDF_NAME(ImageMask));
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(data.data()), data.size());
        pdf_dict_put(ctx, stream, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, stream, PDF_NAME(Subtype), PDF_NAME(Image));
        pdf_dict_put_int(ctx, stream, PDF_NAME(Width), bitmap.width);
        pdf_dict_put_int(ctx, stream, PDF_NAME(Height), bitmap.height);
        if (imageMask) {
            pdf_dict_del(ctx, stream, PDF_NAME(ColorSpace));
        } else if (colorSpace) {
            // The space may be the base inside the old Indexed array. Replacing that array can
            // release it with its contents, so a reference of our own keeps the base alive until
            // the dictionary holds it.
            pdf_obj* keep = pdf_keep_obj(ctx, colorSpace);
            fz_try(ctx)
                pdf_dict_put(ctx, stream, PDF_NAME(ColorSpace), keep);
            fz_always(ctx)
                pdf_drop_obj(ctx, keep);
            fz_catch(ctx)
                fz_rethrow(ctx);
        } else {
            pdf_dict_put(ctx, stream, PDF_NAME(ColorSpace),
                         bitmap.components == 3 ? PDF_NAME(DeviceRGB) : PDF_NAME(DeviceGray));
        }
        pdf_dict_put_int(ctx, stream, PDF_NAME(BitsPerComponent), type <= 2 ? 8 : 1);
        // The new samples are the decoded values, in the new coding's own terms.
        pdf_dict_del(ctx, stream, PDF_NAME(Decode));
        // The old parameters belong to the old filter and would otherwise be applied to the new
        // data.
        pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
        pdf_dict_del(ctx, stream, PDF_NAME(SMaskInData));
        pdf_dict_put(ctx, stream, PDF_NAME(Filter),
                     type == 1   ? PDF_NAME(JPXDecode)
                     : type == 2 ? PDF_NAME(DCTDecode)
                     : type == 3 ? PDF_NAME(JBIG2Decode)
                                 : PDF_NAME(CCITTFaxDecode));
        if (type >= 4) {
            pdf_obj* parms = pdf_dict_put_dict(ctx, stream, PDF_NAME(DecodeParms), 3);
            // K is 0 for one-dimensional Group 3 and -1 for Group 4, which must match the flag
            // OptimizImage gives CCITTEncode: true for type 4. Columns has to be written because
            // its default is 1728.
            pdf_dict_put_int(ctx, parms, PDF_NAME(K), type == 5 ? 0 : -1);
            pdf_dict_put_int(ctx, parms, PDF_NAME(Columns), bitmap.width);
            pdf_dict_put_int(ctx, parms, PDF_NAME(Rows), bitmap.height);
        }
        // The final 1 tells MuPDF that the buffer is already encoded; with 0 it would remove the
        // filter entries just written.
        pdf_update_stream(ctx, document, stream, buffer, 1);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}
