/*
 * Brings colours and images into the device space of an RGB or CMYK output intent. Both go through
 * MuPDF's conversion to device RGB first, and CMYK is then computed from that by simple
 * arithmetic. Colours are changed inside the page object, XObject images in their stream and
 * dictionary, inline images by replacing the decoded image. When a DeviceCMYK colour turns into
 * RGB, the objects reachable from its holder are also walked and their /ColorSpace names changed.
 * That walk shares one table of visited object numbers, which keeps it from going round in
 * circles.
 */
#include "standards/VTQColorConversion.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/pageobjects/VTQPageObject.h"

#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Content streams may use the short names of inline images, such as CMYK for DeviceCMYK, so both
// spellings count.
bool isDeviceName(const VTQColor& color, const char* device, const char* abbreviation)
{
    return color.colorSpaceName == device || color.colorSpaceName == abbreviation;
}

// Separation and DeviceN spaces: MuPDF gives both the separation type.
bool isSeparationFamily(const VTQColor& color)
{
    fz_context* ctx = vtq::ctx();
    return color.colorSpace && fz_colorspace_type(ctx, color.colorSpace) == FZ_COLORSPACE_SEPARATION;
}


// Grows the table when needed, so the size a caller starts with is a matter of speed and not a
// limit.
void mark(std::vector<bool>& visited, int num)
{
    if (size_t(num) >= visited.size())
        visited.resize(size_t(num) + 1, false);
    visited[size_t(num)] = true;
}

// A number beyond the table's end has simply not been visited yet.
bool seen(const std::vector<bool>& visited, int num)
{
    return size_t(num) < visited.size() && visited[size_t(num)];
}

void walk(fz_context* ctx, pdf_obj* raw, std::vector<bool>& visited, int depth);

void walkDict(fz_context* ctx, pdf_obj* dict, std::vector<bool>& visited, int depth)
{
    // Keys in byte order, which is how the walk takes them; values as written.
    std::vector<std::pair<pdf_obj*, pdf_obj*>> entries;
    const int n = pdf_dict_len(ctx, dict);
    for (int i = 0; i < n; ++i)
        entries.emplace_back(pdf_dict_get_key(ctx, dict, i), pdf_dict_get_val(ctx, dict, i));
    // The order decides the result, because the first name value ends the loop. In a page,
    // /Contents and /Resources sort before /Type and are walked; keys after /Type are not reached.
    std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
        return std::strcmp(pdf_to_name(ctx, a.first), pdf_to_name(ctx, b.first)) < 0;
    });
    for (const auto& [key, raw] : entries) {
        // These keys lead back to a parent, a page or an earlier sibling; following them would
        // carry the walk out of the holder into the rest of the document.
        if (pdf_name_eq(ctx, key, PDF_NAME(Parent)) || pdf_name_eq(ctx, key, PDF_NAME(Prev)) ||
            pdf_name_eq(ctx, key, PDF_NAME(P)))
            continue;
        pdf_obj* value = pdf_resolve_indirect_chain(ctx, raw);
        if (pdf_is_name(ctx, value)) {
            // A name-valued entry ends the walk of this dictionary, after the rename.
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(ColorSpace)), PDF_NAME(DeviceCMYK)))
                pdf_dict_put(ctx, dict, PDF_NAME(ColorSpace), PDF_NAME(DeviceRGB));
            return;
        }
        if (pdf_is_dict(ctx, value) || pdf_is_array(ctx, value))
            walk(ctx, raw, visited, depth + 1);
    }
}

void walkArray(fz_context* ctx, pdf_obj* array, std::vector<bool>& visited, int depth)
{
    const int n = pdf_array_len(ctx, array);
    for (int i = 0; i < n; ++i) {
        pdf_obj* raw = pdf_array_get(ctx, array, i);
        pdf_obj* value = pdf_resolve_indirect_chain(ctx, raw);
        // An array that starts with a name, such as [/ICCBased 5 0 R], ends at once, and object 5
        // is not visited through it.
        if (pdf_is_name(ctx, value))
            return;
        if (pdf_is_dict(ctx, value) || pdf_is_array(ctx, value))
            walk(ctx, raw, visited, depth + 1);
    }
}

// `raw` as written where it was found: dictionaries and streams count only as indirect
// objects, arrays also directly.
void walk(fz_context* ctx, pdf_obj* raw, std::vector<bool>& visited, int depth)
{
    // Bounds the recursion on long chains of different objects, which the visited table does not
    // stop.
    constexpr int kMaxDepth = 256;
    if (depth > kMaxDepth)
        return;
    const bool indirect = pdf_is_indirect(ctx, raw);
    const int num = indirect ? pdf_to_num(ctx, raw) : 0;
    pdf_obj* value = pdf_resolve_indirect_chain(ctx, raw);
    if (pdf_is_dict(ctx, value)) {
        // Marking before descending breaks cycles, and an object shared by several parents is
        // walked once.
        if (!indirect || num <= 0 || seen(visited, num))
            return;
        mark(visited, num);
        walkDict(ctx, value, visited, depth);
    } else if (pdf_is_array(ctx, value)) {
        // A direct array has no number to mark. It cannot contain itself without passing through
        // an indirect object, and that one is caught.
        if (indirect) {
            if (num <= 0 || seen(visited, num))
                return;
            mark(visited, num);
        }
        walkArray(ctx, value, visited, depth);
    }
}

// The image XObject's colour space names `device` itself or as an element of its array.
bool imageSpaceIs(const VTQPageObject* object, pdf_obj* device)
{
    if (!object || object->type() != VTQPageObjectImage)
        return false;
    const auto* image = static_cast<const VTQImageObject*>(object);
    // Inline images have no XObject and therefore answer false.
    if (!image->xobject.get())
        return false;
    fz_context* ctx = vtq::ctx();
    volatile bool match = false;
    vtq::guarded(ctx, [&] {
        pdf_obj* cs = pdf_dict_get(ctx, image->xobject.get(), PDF_NAME(ColorSpace));
        if (pdf_is_name(ctx, cs)) {
            match = pdf_name_eq(ctx, cs, device);
            return;
        }
        // Checks the top level of the array only: [/Indexed /DeviceCMYK 255 ...] matches at its
        // second element, but a name inside a nested array does not. For a missing colour space
        // the length is 0.
        const int n = pdf_array_len(ctx, cs);
        for (int i = 0; i < n && !match; ++i)
            match = pdf_name_eq(ctx, pdf_array_get(ctx, cs, i), device);
    });
    return match;
}

// The image decoded whole and brought to device RGB without alpha; null when it cannot be
// decoded. Palette, grey, one-bit and CMYK images all arrive as three bytes a pixel.
fz_pixmap* decodeToRGB(fz_context* ctx, fz_image* image)
{
    // Volatile so that both pointers are still valid for cleaning up after MuPDF's longjmp. The
    // caller owns the pixmap returned.
    fz_pixmap* volatile rgb = nullptr;
    fz_pixmap* volatile decoded = nullptr;
    fz_try(ctx) {
        int w = image->w, h = image->h;
        decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, &w, &h);
        // The dictionary's /Width and /Height are not rewritten later, so samples of another size
        // would no longer fit them.
        if (decoded->w != image->w || decoded->h != image->h)
            fz_throw(ctx, FZ_ERROR_GENERIC, "image decoded at another size");
        // Already in the wanted form, so one more reference is enough; the cleanup below always
        // drops the one held by decoded.
        if (decoded->colorspace == fz_device_rgb(ctx) && !decoded->alpha && decoded->n == 3)
            rgb = fz_keep_pixmap(ctx, decoded);
        else
            rgb = fz_convert_pixmap(ctx, decoded, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 0);
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, decoded);
    }
    fz_catch(ctx) {
        fz_drop_pixmap(ctx, rgb);
        return nullptr;
    }
    return rgb;
}

// Stores `samples` unfiltered as the image's data in the device space `space`.
bool replaceSamples(fz_context* ctx, pdf_document* document, pdf_obj* xobject, const std::string& samples,
                    pdf_obj* space)
{
    fz_buffer* volatile buffer = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(samples.data()),
                                                samples.size());
        // The last argument says that the bytes are not compressed. The old filter entries have to
        // go with it, or a reader would try to decode plain samples.
        pdf_update_stream(ctx, document, xobject, buffer, 0);
        pdf_dict_del(ctx, xobject, PDF_NAME(Filter));
        pdf_dict_del(ctx, xobject, PDF_NAME(DecodeParms));
        pdf_dict_put(ctx, xobject, PDF_NAME(ColorSpace), space);
        // The samples are 8-bit device values now: a /Decode or a colour-key /Mask written for
        // the old ones would misdescribe them.
        pdf_dict_put_int(ctx, xobject, PDF_NAME(BitsPerComponent), 8);
        pdf_dict_del(ctx, xobject, PDF_NAME(Decode));
        // A /Mask that is a stream is a separate stencil image and does not depend on the colour
        // values, so it stays.
        if (pdf_is_array(ctx, pdf_dict_get(ctx, xobject, PDF_NAME(Mask))))
            pdf_dict_del(ctx, xobject, PDF_NAME(Mask));
    });
    fz_drop_buffer(ctx, buffer);
    return ok;
}

// Decodes the image, lets convert write each pixel and stores the result in the XObject. The
// decoded object->image is not replaced, so it still shows the old colours.
template <typename Convert>
bool convertImage(VTQImageObject* object, pdf_document* document, pdf_obj* space, size_t bytesPerPixel,
                  Convert&& convert)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !object || !document || !object->image || !object->xobject.get())
        return false;
    fz_pixmap* rgb = decodeToRGB(ctx, object->image);
    if (!rgb)
        return false;
    const size_t w = size_t(rgb->w), h = size_t(rgb->h);
    std::string samples(w * h * bytesPerPixel, '\0');
    for (size_t y = 0; y < h; ++y) {
        // Rows are found by stride, which may be larger than three times the width.
        const unsigned char* row = rgb->samples + y * size_t(rgb->stride);
        for (size_t x = 0; x < w; ++x) {
            const unsigned char* p = row + x * 3;
            const unsigned char bgr[3] = {p[2], p[1], p[0]};
            // Output is packed without gaps: at width 10 with 4 bytes a pixel, the pixel at x 3, y
            // 2 starts at byte (2 * 10 + 3) * 4 = 92.
            convert(bgr, reinterpret_cast<unsigned char*>(&samples[(y * w + x) * bytesPerPixel]));
        }
    }
    fz_drop_pixmap(ctx, rgb);
    return replaceSamples(ctx, document, object->xobject.get(), samples, space);
}

}  // namespace

// Values must not point into color.value, which is cleared before the copy, and n must fit that
// array. The colour takes its own reference to the space.
void VTQSetDeviceColor(VTQColor& color, fz_colorspace* space, const char* name, const float* values, int n)
{
    fz_context* ctx = vtq::ctx();
    fz_drop_colorspace(ctx, color.colorSpace);
    color.colorSpace = fz_keep_colorspace(ctx, space);
    color.colorSpaceName = name;
    // The old resource object describes the former space, so it must not stay attached to a device
    // colour.
    color.colorSpaceObj = nullptr;
    color.n = n;
    std::fill(std::begin(color.value), std::end(color.value), 0.0f);
    std::copy(values, values + n, color.value);
}

// Takes the grey part out as black and scales the rest by what remains. For (0.5, 0.25, 0) the
// maximum is 0.5, so black is 0.5, cyan 0, magenta (0.75 - 0.5) / 0.5 = 0.5 and yellow 1.
void VTQRGBToCMYK(float r, float g, float b, float cmyk[4])
{
    const float m = std::max({r, g, b});
    // Black is handled apart because the divisor d would be 0.
    if (m <= 0.0f) {
        cmyk[0] = cmyk[1] = cmyk[2] = 0.0f;
        cmyk[3] = 1.0f;
        return;
    }
    const float k = 1.0f - m;
    const float d = 1.0f - k;
    cmyk[0] = ((1.0f - r) - k) / d;
    cmyk[1] = ((1.0f - g) - k) / d;
    cmyk[2] = ((1.0f - b) - k) / d;
    cmyk[3] = k;
}

// Takes the bytes blue first: {0, 0, 255} is pure red and gives {0, 255, 255, 0}.
void GetCMYK(const unsigned char bgr[3], unsigned char cmyk[4])
{
    float v[4];
    VTQRGBToCMYK(float(bgr[2]) / 255.0f, float(bgr[1]) / 255.0f, float(bgr[0]) / 255.0f, v);
    // The conversion cuts off the fraction, so 0.5 becomes 127; the clamp keeps small float errors
    // inside the byte range.
    for (int i = 0; i < 4; ++i)
        cmyk[i] = static_cast<unsigned char>(std::clamp(int(v[i] * 255.0f), 0, 255));
}

// Refuses patterns and colours without a space or components. On failure r, g and b keep their old
// values, because the result is first built in a local array.
bool GetColor(const VTQColor& color, float& r, float& g, float& b)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !color.colorSpace || color.n <= 0 || !color.patternName.empty())
        return false;
    float rgb[3] = {};
    const bool ok = vtq::guarded(ctx, [&] {
        fz_convert_color(ctx, color.colorSpace, color.value, fz_device_rgb(ctx), rgb, nullptr, fz_default_color_params);
    });
    if (!ok)
        return false;
    r = rgb[0];
    g = rgb[1];
    b = rgb[2];
    return true;
}

// A colour that cannot be converted stays as it is. So does one that fits neither case below, for
// example a four-component ICC colour or a DeviceN colour with two components.
void UpdateRGBColor(VTQColor& color, pdf_obj* holder, size_t visitedSize)
{
    float rgb[3];
    if (!GetColor(color, rgb[0], rgb[1], rgb[2]))
        return;
    fz_context* ctx = vtq::ctx();
    if (color.n == 4 && isDeviceName(color, "DeviceCMYK", "CMYK")) {
        // A fresh table for each colour, so fill and stroke each walk the holder from the start.
        std::vector<bool> visited(visitedSize, false);
        GetCMYKVaule(holder, visited);
        VTQSetDeviceColor(color, fz_device_rgb(ctx), "DeviceRGB", rgb, 3);
        return;
    }
    // One-component separations, and DeviceN colours of one or three components, take their
    // RGB equivalent: they have no place under an RGB output intent either way.
    if ((color.n == 1 || color.n == 3) && isSeparationFamily(color))
        VTQSetDeviceColor(color, fz_device_rgb(ctx), "DeviceRGB", rgb, 3);
}

void UpdateRGB(VTQPageObject& object, pdf_obj* holder, size_t visitedSize)
{
    UpdateRGBColor(object.graphState.fill, holder, visitedSize);
    UpdateRGBColor(object.graphState.stroke, holder, visitedSize);
}

// Handles one- and three-component colours such as grey and RGB. Equal parts of 0.5 become {0, 0,
// 0, 0.5}, black ink alone. Separations stay, since a named ink can be kept next to CMYK.
void UpdateCMYKColor(VTQColor& color)
{
    float rgb[3];
    if ((color.n != 1 && color.n != 3) || isSeparationFamily(color) || !GetColor(color, rgb[0], rgb[1], rgb[2]))
        return;
    float cmyk[4];
    VTQRGBToCMYK(rgb[0], rgb[1], rgb[2], cmyk);
    VTQSetDeviceColor(color, fz_device_cmyk(vtq::ctx()), "DeviceCMYK", cmyk, 4);
}

void UpdateCMYK(VTQPageObject& object)
{
    UpdateCMYKColor(object.graphState.fill);
    UpdateCMYKColor(object.graphState.stroke);
}

void GetCMYKVaule(pdf_obj* object, std::vector<bool>& visited)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !object)
        return;
    vtq::guarded(ctx, [&] {
        // A holder handed over resolved is found again through its own object number.
        pdf_obj* volatile raw = object;
        pdf_obj* volatile ref = nullptr;
        if (!pdf_is_indirect(ctx, object)) {
            // A direct object carries the number of the object that contains it. The pointer
            // comparison below makes sure that the number leads to this very object and not to one
            // around it.
            const int num = pdf_obj_parent_num(ctx, object);
            pdf_document* doc = pdf_get_bound_document(ctx, object);
            if (num > 0 && doc) {
                ref = pdf_new_indirect(ctx, doc, num, 0);
                if (pdf_resolve_indirect(ctx, ref) == object)
                    raw = ref;
            }
        }
        fz_try(ctx) {
            walk(ctx, raw, visited, 0);
        }
        // The temporary reference is released on success and on failure; the error then goes on to
        // the outer guard.
        fz_always(ctx) {
            pdf_drop_obj(ctx, ref);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
}

bool IsCMYKImage(const VTQPageObject* object)
{
    return imageSpaceIs(object, PDF_NAME(DeviceCMYK));
}

bool IsRGBImage(const VTQPageObject* object)
{
    return imageSpaceIs(object, PDF_NAME(DeviceRGB));
}

bool UpdateImage(VTQImageObject* object, pdf_document* document)
{
    // The helper delivers blue first, while PDF stores RGB samples red first.
    return convertImage(object, document, PDF_NAME(DeviceRGB), 3, [](const unsigned char bgr[3], unsigned char* out) {
        out[0] = bgr[2];
        out[1] = bgr[1];
        out[2] = bgr[0];
    });
}

bool UpdateCMYK(VTQImageObject* object, pdf_document* document)
{
    // GetCMYK already has the signature the helper expects and fills four bytes a pixel.
    return convertImage(object, document, PDF_NAME(DeviceCMYK), 4, GetCMYK);
}

// Swaps the decoded image held by the page object, as there is no XObject to rewrite; an image
// that has one is refused.
bool UpdateInlineImage(VTQImageObject* object)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !object || !object->image || object->xobject.get())
        return false;
    fz_pixmap* rgb = decodeToRGB(ctx, object->image);
    if (!rgb)
        return false;
    fz_image* volatile replacement = nullptr;
    // The new image holds its own reference to the pixmap, so the local one can be dropped right
    // after.
    const bool ok = vtq::guarded(ctx, [&] { replacement = fz_new_image_from_pixmap(ctx, rgb, nullptr); });
    fz_drop_pixmap(ctx, rgb);
    if (!ok)
        return false;
    // The old image is given up only once its replacement exists, so a failure leaves the object
    // usable.
    fz_drop_image(ctx, object->image);
    object->image = replacement;
    // Written from the new samples, no longer as it was read.
    object->inlineParameters.clear();
    object->inlineData.clear();
    object->dirty = object->changed = true;
    return true;
}
