/*
 * Changes the colour-bearing objects of a document from device RGB to device CMYK in place,
 * through a Little CMS transform that the caller supplies. The walk over a page's object list goes
 * down into forms and hands images, shadings, patterns and separations to their own steps, and the
 * samples of all of them end up in one row routine that turns RGB bytes into CMYK bytes. Samples,
 * colour space and value ranges have to change together, so the steps test an object's form before
 * they touch it. Converted tint functions are shared through the separation map, which outlives a
 * single call.
 */
#include "standards/VTQPDFPdfX4Color.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/optimize/VTQImageCodecs.h"
#include "standards/VTQPDFPdfX4.h"

#include <lcms2.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// 64 points make 63 intervals. The step of t, /Size and the upper end of /Encode in sampledCMYK
// all follow from this number and have to agree.
constexpr int kShadingSamples = 64;

// A null object gives false, so a missing dictionary or array entry can be passed straight in. The
// match is exact.
bool isName(fz_context* ctx, pdf_obj* obj, const char* name)
{
    return pdf_is_name(ctx, obj) && std::string(pdf_to_name(ctx, obj)) == name;
}

// Builds 0 1 0 1 0 1 0 1, one pair for each CMYK component, which serves as /Range and as /Decode.
// The caller owns the array, hence the put_drop calls that take it.
pdf_obj* newUnitRanges(fz_context* ctx, pdf_document* document)
{
    pdf_obj* array = pdf_new_array(ctx, document, 8);
    for (int i = 0; i < 8; ++i)
        pdf_array_push_int(ctx, array, i % 2);
    return array;
}

// Replaces the stream's data by `bytes`, unfiltered.
void storeUnfiltered(fz_context* ctx, pdf_document* document, pdf_obj* stream, const std::vector<unsigned char>& bytes)
{
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, bytes.data(), bytes.size());
    fz_try(ctx) {
        pdf_update_stream(ctx, document, stream, buffer, 0);
        // The new bytes are plain. A /Filter or /DecodeParms left behind would make a reader
        // unpack them as if they were still the old data.
        pdf_dict_del(ctx, stream, PDF_NAME(Filter));
        pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// Returns the data with the stream's filters undone, as a copy, so that the MuPDF buffer need not
// outlive the call.
std::vector<unsigned char> decodedBytes(fz_context* ctx, pdf_obj* stream)
{
    std::vector<unsigned char> bytes;
    fz_buffer* buffer = pdf_load_stream(ctx, stream);
    bytes.assign(buffer->data, buffer->data + buffer->len);
    fz_drop_buffer(ctx, buffer);
    return bytes;
}

// Every complete RGB triple of `rgb` as four CMYK bytes.
std::vector<unsigned char> triplesToCMYK(void* transform, const std::vector<unsigned char>& rgb)
{
    std::vector<unsigned char> cmyk;
    cmyk.reserve(rgb.size() / 3 * 4);
    // The bound keeps the read inside the data: 7 bytes give two triples, so 8 bytes out, and the
    // seventh is dropped.
    for (size_t i = 0; i + 3 <= rgb.size(); i += 3)
        VTQPdfX4RGBToCMYK(transform, rgb.data() + i, cmyk);
    return cmyk;
}

// A separation (or any space with an alternate) whose alternate space is device RGB and whose tint
// transform is a sampled RGB function: the alternate becomes device CMYK together with the
// function, or the first converted function of the same colorant takes its place.
void convertSeparationSpace(void* transform, pdf_document* document, pdf_obj* space)
{
    fz_context* ctx = vtq::ctx();
    if (!pdf_is_array(ctx, space) || pdf_array_len(ctx, space) != 4 ||
        !isName(ctx, pdf_array_get(ctx, space, 0), "Separation"))
        return;
    // A space that was converted earlier names DeviceCMYK here and is left alone, so several
    // objects can share one space.
    if (!isName(ctx, pdf_array_get(ctx, space, 2), "DeviceRGB"))
        return;
    pdf_obj* colorant = pdf_array_get(ctx, space, 1);
    const std::string name = pdf_is_name(ctx, colorant) ? pdf_to_name(ctx, colorant) : "";
    auto& known = VTQPDFPdfX4::SeparationMap();
    // The map holds object numbers, which mean something only in the document they were taken
    // from. On a hit the space's own function is not converted; entry 3 is pointed at the shared
    // one instead.
    if (const auto it = known.find(name); it != known.end()) {
        pdf_array_put_drop(ctx, space, 3, pdf_new_indirect(ctx, document, it->second, 0));
        pdf_array_put(ctx, space, 2, PDF_NAME(DeviceCMYK));
        return;
    }
    pdf_obj* function = pdf_array_get(ctx, space, 3);
    if (!pdf_is_stream(ctx, function) || !VTQPdfX4ConvertSeparation(transform, function))
        return;
    // Reached only once the function has four outputs, so that the alternate space and the
    // function agree on the number of components.
    pdf_array_put(ctx, space, 2, PDF_NAME(DeviceCMYK));
    // Only an indirect function has an object number that another space can refer to.
    if (pdf_is_indirect(ctx, pdf_array_get(ctx, space, 3)))
        known[name] = pdf_to_num(ctx, pdf_array_get(ctx, space, 3));
}

// An Indexed space is an array of /Indexed, base, highest index and table. The highest index
// stays, since each three-byte entry becomes one four-byte entry: 256 colours go from 768 to 1024
// bytes. Only a table held in a stream is converted.
void convertIndexed(void* transform, pdf_document* document, pdf_obj* space)
{
    fz_context* ctx = vtq::ctx();
    if (!isName(ctx, pdf_array_get(ctx, space, 1), "DeviceRGB"))
        return;
    pdf_obj* table = pdf_array_get(ctx, space, 3);
    if (!pdf_is_stream(ctx, table))
        return;
    const std::vector<unsigned char> cmyk = triplesToCMYK(transform, decodedBytes(ctx, table));
    // Nothing has been changed yet, so a table shorter than one triple keeps its RGB base.
    if (cmyk.empty())
        return;
    storeUnfiltered(ctx, document, table, cmyk);
    pdf_array_put(ctx, space, 1, PDF_NAME(DeviceCMYK));
}

// The image decoded with its /Decode and brought to 8-bit RGB; null when it cannot be.
fz_pixmap* rgbPixmap(fz_context* ctx, fz_image* image)
{
    fz_pixmap* decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
    // Already plain RGB without alpha: the decoded pixmap itself is handed out. On either path the
    // caller gets one reference to drop.
    if (decoded->colorspace == fz_device_rgb(ctx) && !decoded->alpha && decoded->n == 3)
        return decoded;
    fz_pixmap* rgb = nullptr;
    fz_try(ctx) {
        rgb = fz_convert_pixmap(ctx, decoded, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 0);
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, decoded);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return rgb;
}

// Decodes the image, converts it row by row and writes the result back into the same XObject, so
// every use of that XObject changes with it. The pixmap and the buffer are declared outside the
// guarded lambda so that the drops after it also cover the early return for an empty image;
// dropping null does nothing.
void convertRGBImage(void* transform, pdf_document* document, VTQImageObject& image)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* dict = image.xobject.get();
    fz_pixmap* volatile rgb = nullptr;
    fz_buffer* volatile buffer = nullptr;
    vtq::guarded(ctx, [&] {
        rgb = rgbPixmap(ctx, image.image);
        const size_t w = size_t(rgb->w), h = size_t(rgb->h);
        if (w == 0 || h == 0)
            return;
        std::vector<unsigned char> cmyk;
        cmyk.reserve(w * h * 4);
        // Rows are found by the stride, since a pixmap row may take more bytes than its pixels
        // need.
        for (size_t y = 0; y < h; ++y)
            VTQPdfX4RowToCMYK(transform, rgb->samples + y * size_t(rgb->stride), w, cmyk);
        // A photo stays a JPEG, at the quality it was made with; other pictures go to the
        // writer unfiltered, which packs them with Flate and a predictor.
        std::string jpeg;
        // The quality is read from the JPEG's own bytes, so this has to come before
        // pdf_update_stream replaces them. A quality of 0 or less, or a failed encode, leaves
        // `jpeg` empty and leads to the unfiltered branch.
        if (isName(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Filter)), "DCTDecode")) {
            fz_buffer* raw = pdf_load_raw_stream(ctx, dict);
            const int quality = JpegQuality(raw->data, raw->len);
            fz_drop_buffer(ctx, raw);
            VTQRasterImage samples;
            samples.width = rgb->w;
            samples.height = rgb->h;
            samples.components = 4;
            samples.pixels = cmyk;
            if (quality > 0 && !JpegEncode(samples, jpeg, quality))
                jpeg.clear();
        }
        pdf_dict_put(ctx, dict, PDF_NAME(ColorSpace), PDF_NAME(DeviceCMYK));
        // The pixmap has 8 bits per component whatever depth the image had, so a 4-bit image needs
        // this entry changed as well.
        pdf_dict_put_int(ctx, dict, PDF_NAME(BitsPerComponent), 8);
        if (!jpeg.empty()) {
            buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
            // The final 1 says that the data is already encoded and belongs with the /Filter set
            // next; the other branch passes 0 and removes the filter.
            pdf_update_stream(ctx, document, dict, buffer, 1);
            pdf_dict_put(ctx, dict, PDF_NAME(Filter), PDF_NAME(DCTDecode));
            pdf_dict_del(ctx, dict, PDF_NAME(DecodeParms));
        } else {
            buffer = fz_new_buffer_from_copied_data(ctx, cmyk.data(), cmyk.size());
            pdf_update_stream(ctx, document, dict, buffer, 0);
            pdf_dict_del(ctx, dict, PDF_NAME(Filter));
            pdf_dict_del(ctx, dict, PDF_NAME(DecodeParms));
        }
        // The pixmap was made with /Decode applied. Keeping the old entry would apply it twice,
        // turning an inverted image over again, and its three pairs would not fit four components.
        if (pdf_dict_get(ctx, dict, PDF_NAME(Decode)))
            pdf_dict_put_drop(ctx, dict, PDF_NAME(Decode), newUnitRanges(ctx, document));
        pdf_obj* smask = pdf_dict_get(ctx, dict, PDF_NAME(SMask));
        // /Matte has one number for each component of the parent image, so three RGB values cannot
        // stay beside a CMYK image.
        if (pdf_is_dict(ctx, smask) && pdf_dict_get(ctx, smask, PDF_NAME(Matte))) {
            pdf_obj* matte = pdf_new_array(ctx, document, 4);
            for (int i = 0; i < 4; ++i)
                pdf_array_push_int(ctx, matte, 1);
            pdf_dict_put_drop(ctx, smask, PDF_NAME(Matte), matte);
        }
    });
    fz_drop_buffer(ctx, buffer);
    fz_drop_pixmap(ctx, rgb);
}

// Chooses the step by the form of /ColorSpace. For an array only the space is changed, as the
// pixels are indices or tints and stay valid; for the plain name DeviceRGB the pixels themselves
// are rewritten. An image without a colour space, such as a stencil mask, is left as it is.
void convertImage(void* transform, pdf_document* document, VTQImageObject& image)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* dict = image.xobject.get();
    if (!dict || !image.image)
        return;
    pdf_obj* space = nullptr;
    vtq::guarded(ctx, [&] { space = pdf_dict_get(ctx, dict, PDF_NAME(ColorSpace)); });
    if (!space || isName(ctx, space, "DeviceCMYK") || isName(ctx, space, "DeviceGray"))
        return;
    if (pdf_is_array(ctx, space)) {
        vtq::guarded(ctx, [&] {
            if (isName(ctx, pdf_array_get(ctx, space, 0), "Indexed"))
                convertIndexed(transform, document, space);
            else
                convertSeparationSpace(transform, document, space);
        });
        return;
    }
    if (isName(ctx, space, "DeviceRGB"))
        convertRGBImage(transform, document, image);
}

void convertPattern(void* transform, pdf_document* document, const VTQColor& color)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* pattern = color.pattern.get();
    if (!pattern)
        return;
    pdf_obj* shading = nullptr;
    // A tiling pattern has no /Shading entry, so it yields null here and is passed over.
    vtq::guarded(ctx, [&] { shading = pdf_dict_get(ctx, pattern, PDF_NAME(Shading)); });
    if (pdf_is_dict(ctx, shading))
        VTQPdfX4ConvertShading(transform, document, shading);
}

// One function of one input and three outputs sampled 64 times into a new sampled function of
// 8-bit CMYK samples; null when it is no such function.
pdf_obj* sampledCMYK(void* transform, pdf_document* document, pdf_obj* function)
{
    fz_context* ctx = vtq::ctx();
    pdf_function* loaded = pdf_load_function(ctx, function, 1, 3);
    std::vector<unsigned char> samples;
    fz_try(ctx) {
        float t = 0;
        // t goes from 0 to 1 in steps of 1/63, so sample 21 is taken at about 0.333. Outputs are
        // clamped before the cast because a value outside 0 to 1 would not fit a byte.
        for (int i = 0; i < kShadingSamples; ++i) {
            float out[3] = {};
            pdf_eval_function(ctx, loaded, &t, 1, out, 3);
            unsigned char rgb[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = static_cast<unsigned char>(std::clamp(out[c], 0.0f, 1.0f) * 255.0f);
            VTQPdfX4RGBToCMYK(transform, rgb, samples);
            t = float(double(t) + 1.0 / (kShadingSamples - 1));
        }
    }
    fz_always(ctx) {
        pdf_drop_function(ctx, loaded);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    pdf_obj* dict = pdf_new_dict(ctx, document, 8);
    // Assigned inside fz_try, which is built on setjmp; volatile keeps the value dependable after
    // the block.
    pdf_obj* volatile stream = nullptr;
    fz_try(ctx) {
        pdf_dict_put_int(ctx, dict, PDF_NAME(BitsPerSample), 8);
        pdf_dict_put_drop(ctx, dict, PDF_NAME(Decode), newUnitRanges(ctx, document));
        pdf_dict_put_drop(ctx, dict, PDF_NAME(Range), newUnitRanges(ctx, document));
        pdf_obj* size = pdf_dict_put_array(ctx, dict, PDF_NAME(Size), 1);
        pdf_array_push_int(ctx, size, kShadingSamples);
        // /Domain 0 1 with /Encode 0 63 maps an input onto the table: 0.5 lands at 31.5, halfway
        // between samples 31 and 32, and a reader interpolates between them.
        pdf_obj* domain = pdf_dict_put_array(ctx, dict, PDF_NAME(Domain), 2);
        pdf_array_push_int(ctx, domain, 0);
        pdf_array_push_int(ctx, domain, 1);
        pdf_obj* encode = pdf_dict_put_array(ctx, dict, PDF_NAME(Encode), 2);
        pdf_array_push_real(ctx, encode, 0);
        pdf_array_push_real(ctx, encode, kShadingSamples - 1);
        pdf_dict_put_int(ctx, dict, PDF_NAME(FunctionType), 0);
        fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, samples.data(), samples.size());
        fz_try(ctx) {
            stream = pdf_add_stream(ctx, document, buffer, dict, 0);
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, buffer);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, dict);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return stream;
}

}  // namespace

void VTQPdfX4RGBToCMYK(void* transform, const unsigned char* rgb, std::vector<unsigned char>& out)
{
    VTQPdfX4RowToCMYK(transform, rgb, 1, out);
}

void VTQPdfX4RowToCMYK(void* transform, const unsigned char* rgb, size_t pixels, std::vector<unsigned char>& out)
{
    if (!pixels)
        return;
    // Four 16-bit values per pixel: the transform has to be made for 8-bit RGB in and 16-bit CMYK
    // out, or the call would not match these buffers. With a null transform the values stay zero
    // and pixels other than black get no ink.
    std::vector<cmsUInt16Number> values(pixels * 4, 0);
    if (transform)
        cmsDoTransform(static_cast<cmsHTRANSFORM>(transform), rgb, values.data(), cmsUInt32Number(pixels));
    // Earlier content of `out` is kept, so a caller can gather an image row by row. The write
    // pointer is taken after the resize, which may move the data.
    const size_t start = out.size();
    out.resize(start + pixels * 4);
    unsigned char* to = out.data() + start;
    for (size_t i = 0; i < pixels; ++i, to += 4) {
        const unsigned char* p = rgb + i * 3;
        // Exact black bypasses the profile, which could mix it from all four inks. A pixel of 1 0
        // 0 already goes through the transform.
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) {
            to[0] = to[1] = to[2] = 0;
            to[3] = 255;
            continue;
        }
        // Scales 0..65535 to 0..255 with rounding: 128 gives 0, 129 gives 1, 32768 gives 128 and
        // 65535 gives 255. The largest product, 65535 * 255, fits in 32 bits.
        for (size_t c = 0; c < 4; ++c)
            to[c] = static_cast<unsigned char>((uint32_t(values[i * 4 + c]) * 255 + 32767) / 65535);
    }
}

bool VTQPdfX4ColorToCMYK(void* transform, const float rgb[3], float cmyk[4])
{
    // `cmyk` is not written in this case, so the caller has to look at the result before using it.
    if (!transform)
        return false;
    unsigned char bytes[3];
    // Rounding comes before the black test, so a near-black counts as black: 0.001 * 255 is 0.255
    // and becomes 0.
    for (int i = 0; i < 3; ++i)
        bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255.0f));
    if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0) {
        cmyk[0] = cmyk[1] = cmyk[2] = 0;
        cmyk[3] = 1;
        return true;
    }
    cmsUInt16Number out[4] = {};
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform), bytes, out, 1);
    for (int i = 0; i < 4; ++i)
        cmyk[i] = float(out[i]) / 65535.0f;
    return true;
}

bool VTQPdfX4ConvertSeparation(void* transform, pdf_obj* function)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* document = pdf_get_bound_document(ctx, function);
    volatile bool converted = false;
    vtq::guarded(ctx, [&] {
        // Six /Range numbers mean three outputs. A converted function has eight, so one that comes
        // by again is refused here and its CMYK bytes are not taken for RGB.
        if (!pdf_is_stream(ctx, function) || pdf_dict_get_int(ctx, function, PDF_NAME(FunctionType)) != 0 ||
            pdf_dict_get_int(ctx, function, PDF_NAME(BitsPerSample)) != 8 ||
            pdf_array_len(ctx, pdf_dict_get(ctx, function, PDF_NAME(Range))) != 6)
            return;
        const std::vector<unsigned char> rgb = decodedBytes(ctx, function);
        // Only whole triples are accepted. The number of samples does not change, so /Size stays
        // valid: 256 samples go from 768 to 1024 bytes.
        if (rgb.empty() || rgb.size() % 3 != 0)
            return;
        storeUnfiltered(ctx, document, function, triplesToCMYK(transform, rgb));
        pdf_dict_put_drop(ctx, function, PDF_NAME(Range), newUnitRanges(ctx, document));
        pdf_dict_put_drop(ctx, function, PDF_NAME(Decode), newUnitRanges(ctx, document));
        converted = true;
    });
    return converted;
}

bool VTQPdfX4ConvertShading(void* transform, pdf_document* document, pdf_obj* shading)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !pdf_is_dict(ctx, shading))
        return false;
    volatile bool result = false;
    vtq::guarded(ctx, [&] {
        pdf_obj* space = pdf_dict_get(ctx, shading, PDF_NAME(ColorSpace));
        if (pdf_is_array(ctx, space) || isName(ctx, space, "DeviceCMYK")) {
            result = true;
            return;
        }
        // The colour space changes only together with the function: CMYK under a label that
        // still gives RGB outputs would print in wrong colours.
        if (!isName(ctx, space, "DeviceRGB"))
            return;
        // Only a function dictionary with a /Functions array, as a stitching function has, is
        // converted. Its other entries, such as the bounds between the parts, stay as they are;
        // the parts alone are replaced.
        pdf_obj* function = pdf_dict_get(ctx, shading, PDF_NAME(Function));
        pdf_obj* parts = pdf_dict_get(ctx, function, PDF_NAME(Functions));
        if (!pdf_is_dict(ctx, function) || !pdf_is_array(ctx, parts))
            return;
        const int n = pdf_array_len(ctx, parts);
        pdf_obj* list = pdf_add_new_array(ctx, document, n);
        // Every part is sampled before the shading is touched, so an error in one jumps out while
        // the RGB functions and the RGB label are both still in place.
        fz_try(ctx) {
            for (int i = 0; i < n; ++i) {
                pdf_obj* sampled = sampledCMYK(transform, document, pdf_array_get(ctx, parts, i));
                pdf_array_push_drop(ctx, list, sampled);
            }
            pdf_dict_put(ctx, function, PDF_NAME(Functions), list);
            pdf_dict_put(ctx, shading, PDF_NAME(ColorSpace), PDF_NAME(DeviceCMYK));
            result = true;
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, list);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    return result;
}

void VTQPdfX4ConvertImage(void* transform, VTQPageObjectList& objects, pdf_document* document)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !transform)
        return;
    // Going from last to first, the later of two objects with the same new colorant supplies the
    // function that both end up with.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        VTQPageObject& object = **it;
        // Set on objects of every type, even those without a step of their own here, because plain
        // colours change only when the content is written again.
        object.dirty = true;
        switch (object.type()) {
        case VTQPageObjectForm:
            VTQPdfX4ConvertImage(transform, static_cast<VTQFormObject&>(object).objects, document);
            break;
        case VTQPageObjectImage:
            if (document)
                convertImage(transform, document, static_cast<VTQImageObject&>(object));
            break;
        case VTQPageObjectShading:
            VTQPdfX4ConvertShading(transform, document, static_cast<VTQShadingObject&>(object).shading.get());
            break;
        default:
            break;
        }
        if (!document)
            continue;
        // A pattern can colour an object of any type, so fill and stroke are looked at after the
        // switch and not inside one case.
        convertPattern(transform, document, object.graphState.fill);
        convertPattern(transform, document, object.graphState.stroke);
        if (object.type() == VTQPageObjectText || object.type() == VTQPageObjectPath) {
            pdf_obj* space = object.graphState.fill.colorSpaceObj.get();
            // The reference is resolved first so that the shared array itself is changed; this can
            // raise a MuPDF error, hence the guard.
            vtq::guarded(ctx, [&] { convertSeparationSpace(transform, document, pdf_resolve_indirect(ctx, space)); });
        }
    }
}
