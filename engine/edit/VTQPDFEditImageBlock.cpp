/*
 * Presents one page image to the editor as a block with a place, an opacity and pixels. The
 * rectangle, opacity and picture calls go through GetImageObject, whose null for a missing or
 * non-image object makes them fail quietly. Bitmaps and files come from the ZPDFGet functions,
 * which accept that null.
 */
#include "edit/VTQPDFEditImageBlock.h"

#include "edit/VTQPDFEditImageFunctions.h"

VTQPDFEditImageBlock::VTQPDFEditImageBlock(VTQPDFPage* page, VTQImageObject* object) : VTQPDFEditObjectBlock(page, object)
{
    m_inline = object && object->isInline;
}

VTQImageObject* VTQPDFEditImageBlock::GetImageObject() const
{
    return m_object && m_object->type() == VTQPageObjectImage ? static_cast<VTQImageObject*>(m_object) : nullptr;
}

_VTQ_RECT VTQPDFEditImageBlock::GetRect() const
{
    if (!GetImageObject())
        return {};
    // The result is the upright box round the image, so a 100 x 100 image turned by 45 degrees
    // answers about 141 x 141.
    return VTQEditRectFromFz(fz_transform_rect(fz_unit_rect, m_object->matrix));
}

bool VTQPDFEditImageBlock::Rotate(float degrees)
{
    return turn(-degrees, centre());
}

bool VTQPDFEditImageBlock::SetImageTransparency(float opacity)
{
    if (!GetImageObject() || !touch())
        return false;
    // Stored as given, with no clamping: 1 is opaque and 0 invisible.
    m_object->graphState.fillAlpha = opacity;
    m_object->dirty = true;
    return true;
}

float VTQPDFEditImageBlock::GetImageTransparency() const
{
    // A block without an image also answers 0, the same as a fully faded one.
    return GetImageObject() ? m_object->graphState.fillAlpha : 0.f;
}

FPDF_BITMAP VTQPDFEditImageBlock::GetImage() const
{
    return ZPDFGetImageObjectBitmap(m_page, GetImageObject());
}

FPDF_BITMAP VTQPDFEditImageBlock::GetThumbImage(float maxWidth, float maxHeight) const
{
    return ZPDFGetImageObjectThumbBitmap(m_page, GetImageObject(), maxWidth, maxHeight);
}

FPDF_BITMAP VTQPDFEditImageBlock::GetOriginalImage() const
{
    return ZPDFGetImageObjectOriginalBitmap(m_page, GetImageObject());
}

bool VTQPDFEditImageBlock::ExtractImage(const std::string& path) const
{
    return ZPDFGetImage(m_page, GetImageObject(), path.c_str());
}

bool VTQPDFEditImageBlock::ExtractThumbImage(const std::string& path, float maxWidth, float maxHeight) const
{
    return ZPDFGetThumbImage(m_page, GetImageObject(), path.c_str(), maxWidth, maxHeight);
}

bool VTQPDFEditImageBlock::ExtractOriginalImage(const std::string& path) const
{
    return ZPDFGetOriginalImage(m_page, GetImageObject(), path.c_str());
}
