// Image appearances: a JPEG or PNG file, a reader or a bitmap placed in the annotation's box by
// a scale type and a rotation, as the whole content of its normal appearance.

#include "core/appearance/VTQPDFAPEngineFX.h"

#include "core/annots/VTQPrivateKeys.h"
#include "core/appearance/VTQAPObjects.h"
#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQImagePlacement.h"
#include "core/appearance/VTQPDFAPImageFX.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQGuarded.h"
#include "core/pageobjects/VTQPageObject.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <memory>
#include <vector>

using vtq::guarded;

namespace {

// Returns false when there is no reader, no callback, a zero length or a length above
// kVTQMaxImageBytes. Otherwise one callback call fills the whole buffer from offset 0, and a zero
// return from it counts as failure.
bool readAccess(FPDF_FILEACCESS* access, std::vector<unsigned char>& data)
{
    if (!access || !access->m_GetBlock || access->m_FileLen == 0 || uint64_t(access->m_FileLen) > kVTQMaxImageBytes)
        return false;
    // The buffer gets its full size before the call, because the callback writes straight into it.
    data.assign(size_t(access->m_FileLen), 0);
    return access->m_GetBlock(access->m_Param, 0, data.data(), access->m_FileLen) != 0;
}

bool isJpeg(const std::vector<unsigned char>& data)
{
    return data.size() >= 4 && data[0] == 0xFF && data[1] == 0xD8;
}

}  // namespace

// Returns the matrix that takes the unit square, in which an image is drawn, to its place in the
// box. Size and offset are first worked out in an upright frame, then turned by quarter turns.
// Width and height must not be zero, since both are divisors.
fz_matrix GenerateImageTransform(VTQScaleType scale, const _VTQ_RECT* box, int width, int height, int rotation)
{
    const _VTQ_RECT r = box ? *box : _VTQ_RECT{};
    // For a quarter or three-quarter turn the sides are swapped, so the scale rules see the box as
    // the unturned picture would.
    float RW = r.right - r.left, RH = r.top - r.bottom;
    if (rotation == 1 || rotation == 3)
        std::swap(RW, RH);
    const float W = float(width), H = float(height);
    // A tie of the ratios takes the second choice of each rule.
    const bool wider = RW / RH < W / H;
    // The smaller ratio keeps the whole picture inside the box and the larger one leaves no gap. A
    // 100 x 100 image in a 200 x 100 box has fit 1 and cover 2.
    const float fit = wider ? RW / W : RH / H, cover = wider ? RH / H : RW / W;
    float Sw = 1, Sh = 1, Ox = 0, Oy = 0;
    switch (int(scale)) {
    case 0: Sw = RW, Sh = RH; break;
    case 1: Sw = fit * W, Sh = fit * H, Ox = (RW - Sw) / 2, Oy = (RH - Sh) / 2; break;
    case 2: Sw = fit * W, Sh = fit * H, Ox = RW - Sw, Oy = RH - Sh; break;
    case 3: Sw = fit * W, Sh = fit * H; break;
    case 4: Sw = W, Sh = H, Ox = (RW - W) / 2, Oy = (RH - H) / 2; break;
    // The side that overflows gets a negative offset, which keeps the picture centred: with cover
    // 2 in the 200 x 100 box above, Sh is 200 and Oy is -50.
    case 5: Sw = cover * W, Sh = cover * H, Ox = (RW - Sw) / 2, Oy = (RH - Sh) / 2; break;
    // Natural size, shrunk when either side is too long. A 400 x 100 image in a 200 x 100 box gets
    // fit 0.5, so it becomes 200 x 50 with Oy 25.
    case 6:
        Sw = W, Sh = H;
        if (W > RW || H > RH)
            Sw = fit * W, Sh = fit * H;
        Ox = (RW - Sw) / 2, Oy = (RH - Sh) / 2;
        break;
    case 7: Sw = W, Sh = H, Oy = RH - H; break;
    default: break;
    }
    switch (rotation) {
    case 0: return {Sw, 0, 0, Sh, r.left + Ox, r.bottom + Oy};
    // The picture's x axis now runs up the page and its y axis runs left, so Oy is taken off the
    // right edge and Ox is added to the bottom. A 100 x 100 image with scale 1 in a 200 x 100 box
    // at (10, 20) has Oy 50, starts at (160, 20) and covers x from 60 to 160.
    case 1: return {0, Sw, -Sh, 0, r.right - Oy, r.bottom + Ox};
    case 2: return {-Sw, 0, 0, -Sh, r.right - Ox, r.top - Oy};
    case 3: return {0, -Sw, Sh, 0, r.left + Oy, r.top - Ox};
    default: return {Sw, 0, 0, Sh, Ox, Oy};
    }
}

// Works on an appearance stream that must already exist with resources; otherwise it returns false
// before anything is written. The object is taken by value, so the caller has given it up even on
// failure.
bool VTQPDFAPEngineFX::AppendPageObjectToForm(std::unique_ptr<VTQPageObject> object)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* stream = ctx && object ? vtq::ap::lookupAppearance(m_doc, m_dict) : nullptr;
    if (!stream || !vtq::ap::resourcesOf(m_doc, stream))
        return false;
    const std::string content = vtq::ap::objectText(m_doc, stream, std::move(object)) + "q\n Q\n";
    vtq::ap::setBBox(stream, vtq::ap::rectEntry(m_dict, m_entries.Has(vtq::keys::kSRectPrivate)
                                                            ? vtq::keys::kSRectPrivate
                                                            : "Rect"));
    vtq::ap::storeContent(m_doc, stream, content);
    return true;
}

// Places the holder's image through GenerateImageTransform and hands it to AppendPageObjectToForm.
// With fromReader set, the annotation's rectangle is used as it stands, and the opacity and
// RotateAPStream steps are skipped.
int VTQPDFAPEngineFX::updateImageObject(VTQPDFAPImageFX& image, VTQScaleType scale, int rotation, bool fromReader)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !image.GetImage())
        return 0;
    auto object = std::make_unique<VTQImageObject>();
    // The object needs a reference of its own, because the holder drops its one when it is
    // destroyed.
    object->image = fz_keep_image(ctx, image.GetImage());
    object->contentStream = -1;
    _VTQ_RECT box;
    m_entries.GetRect(&box);
    if (!fromReader)
        m_entries.GetNotRotationRect(box);
    object->matrix = GenerateImageTransform(scale, &box, image.GetWidth(), image.GetHeight(), rotation);
    // The transformed unit square gives an upright rectangle even when a turn makes matrix entries
    // negative.
    object->bounds = fz_transform_rect(fz_unit_rect, object->matrix);
    if (!fromReader) {
        float fill = 1.0f;
        m_entries.GetFilledTransparency(&fill);
        object->graphState.fillAlpha = fill;
        object->graphState.strokeAlpha = float(double(fill) - 0.00001);
    }
    if (!AppendPageObjectToForm(std::move(object)))
        return 0;
    // Runs after the new content is stored, and not at all when storing it was refused.
    if (!fromReader)
        RotateAPStream();
    return 1;
}

int VTQPDFAPEngineFX::UpdateImageAPWithBitmap(FPDF_BITMAP image, FPDF_BITMAP mask, VTQScaleType scale, int rotation)
{
    // The mask must be given; the bitmap's own alpha is what makes the picture see-through.
    if (!image || !mask)
        return 0;
    VTQPDFAPImageFX holder(m_doc);
    holder.SetImage(image);
    return updateImageObject(holder, scale, rotation, false);
}

namespace {

// The image of file data: a PNG goes through a bitmap (the callback), anything else is taken as
// JPEG data, kept DCT-encoded. -1 when the PNG route answered, else 0 with the holder filled.
template <typename BitmapRoute>
int takeImageData(const std::vector<unsigned char>& data, VTQPDFAPImageFX& holder, BitmapRoute&& route)
{
    if (!isJpeg(data)) {
        if (FPDF_BITMAP bitmap = VTQDecodePngBitmap(data)) {
            // The route refuses a null mask, so one is cloned from the bitmap although its values
            // do not reach the picture.
            FPDF_BITMAP mask = VTQPDFBitmap_CloneAlphaMask(bitmap);
            const int result = route(bitmap, mask);
            VTQPDFBitmap_Destroy(mask);
            VTQPDFBitmap_Destroy(bitmap);
            // -2 marks a PNG whose placement failed. It must differ from 0, or the caller would go
            // on to the holder, which was not filled.
            return result ? -1 : -2;
        }
    }
    // Data that is neither PNG nor JPEG also ends here. SetJpegData refuses it and leaves the
    // holder empty, which the caller sees as a size of 0.
    holder.SetJpegData(data.data(), data.size());
    return 0;
}

}  // namespace

int VTQPDFAPEngineFX::updateImageData(const std::vector<unsigned char>& data, VTQScaleType scale, int rotation,
                                      bool fromReader)
{
    VTQPDFAPImageFX holder(m_doc);
    const int png = takeImageData(data, holder, [&](FPDF_BITMAP bitmap, FPDF_BITMAP mask) {
        // This route passes fromReader as false further down, so a PNG from a reader gets the same
        // rectangle, opacity and rotation steps as one from a path.
        return UpdateImageAPWithBitmap(bitmap, mask, scale, rotation);
    });
    if (png != 0)
        return png == -1 ? 1 : 0;
    // Data that gives no image has no size to place: nothing is written.
    if (holder.GetWidth() == 0 || holder.GetHeight() == 0)
        return 0;
    return updateImageObject(holder, scale, rotation, fromReader);
}

int VTQPDFAPEngineFX::UpdateImageAP(const char* imagePath, const char*, VTQScaleType scale, int rotation)
{
    // The mask file has no effect on the appearance.
    std::vector<unsigned char> data;
    return VTQReadImageData(imagePath, data) ? updateImageData(data, scale, rotation, false) : 0;
}

int VTQPDFAPEngineFX::UpdateImageAPAccess(FPDF_FILEACCESS* access, VTQScaleType scale, int rotation)
{
    std::vector<unsigned char> data;
    return readAccess(access, data) ? updateImageData(data, scale, rotation, true) : 0;
}
