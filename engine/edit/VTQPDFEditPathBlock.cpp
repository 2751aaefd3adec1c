/*
 * Reads and writes the fill rule, opacities and colours of one path object in the page model.
 * Setters check that the object is a path, then call touch(), and write the value and the dirty
 * flag if both succeed; getters fall back to zero or no fill. Two free functions translate between
 * components of 0 to 255 and the model's colour value, for stroke and fill alike.
 */
#include "edit/VTQPDFEditPathBlock.h"

#include "core/document/VTQEngineContext.h"

// A non-null answer also proves m_object usable, which is why callers go on to use m_object
// without a check of their own.
VTQPathObject* VTQPDFEditPathBlock::GetPathObject() const
{
    return m_object && m_object->type() == VTQPageObjectPath ? static_cast<VTQPathObject*>(m_object) : nullptr;
}

bool VTQPDFEditPathBlock::SetPathTransparency(float opacity)
{
    // The path test comes first, so touch() is not called for a missing object or one of another
    // type.
    if (!GetPathObject() || !touch())
        return false;
    m_object->graphState.strokeAlpha = opacity;
    m_object->dirty = true;
    return true;
}

float VTQPDFEditPathBlock::GetPathTransparency() const
{
    return GetPathObject() ? m_object->graphState.strokeAlpha : 0.f;
}

bool VTQPDFEditPathBlock::SetPathFillTransparency(float opacity)
{
    if (!GetPathObject() || !touch())
        return false;
    m_object->graphState.fillAlpha = opacity;
    m_object->dirty = true;
    return true;
}

float VTQPDFEditPathBlock::GetPathFillTransparency() const
{
    return GetPathObject() ? m_object->graphState.fillAlpha : 0.f;
}

void VTQPDFEditPathBlock::SetFillType(int type)
{
    VTQPathObject* path = GetPathObject();
    if (!path || !touch())
        return;
    // The model counts 1 for the winding rule and 2 for even-odd.
    path->fillMode = type == kEvenOdd ? 2 : type == kWinding ? 1 : 0;
    path->dirty = true;
}

int VTQPDFEditPathBlock::GetFillType() const
{
    VTQPathObject* path = GetPathObject();
    if (!path)
        return kNoFill;
    // Undoes the mapping of SetFillType: even-odd is stored as 2 and read back as 1. Stored
    // numbers other than 1 and 2 read as no fill.
    return path->fillMode == 2 ? kEvenOdd : path->fillMode == 1 ? kWinding : kNoFill;
}

void VTQEditSetRGB(VTQColor& color, int r, int g, int b)
{
    fz_context* ctx = vtq::ctx();
    VTQColor rgb;
    // fz_device_rgb lends its colour space, so a reference is taken for this colour. Without a
    // context the space stays null, and VTQEditGetRGB then reports no colour.
    rgb.colorSpace = ctx ? fz_keep_colorspace(ctx, fz_device_rgb(ctx)) : nullptr;
    rgb.colorSpaceName = "DeviceRGB";
    rgb.n = 3;
    rgb.value[0] = (float)r / 255.f, rgb.value[1] = (float)g / 255.f, rgb.value[2] = (float)b / 255.f;
    color = rgb;
}

bool VTQEditGetRGB(const VTQColor& color, int& r, int& g, int& b)
{
    r = g = b = 0;
    if (!color.colorSpace)
        return false;
    if (color.n == 3 && color.colorSpaceName == "DeviceRGB") {
        r = (int)(color.value[0] * 255.f), g = (int)(color.value[1] * 255.f), b = (int)(color.value[2] * 255.f);
        return true;
    }
    const unsigned rgb = color.rgb();
    // Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0xFF8000 gives 255, 128, 0.
    r = (int)((rgb >> 16) & 0xFF), g = (int)((rgb >> 8) & 0xFF), b = (int)(rgb & 0xFF);
    return true;
}

bool VTQPDFEditPathBlock::SetStrokeColor(int r, int g, int b)
{
    if (!GetPathObject() || !touch())
        return false;
    VTQEditSetRGB(m_object->graphState.stroke, r, g, b);
    m_object->dirty = true;
    return true;
}

bool VTQPDFEditPathBlock::GetStrokeColor(int& r, int& g, int& b) const
{
    r = g = b = 0;
    return GetPathObject() && VTQEditGetRGB(m_object->graphState.stroke, r, g, b);
}

bool VTQPDFEditPathBlock::SetFillColor(int r, int g, int b)
{
    if (!GetPathObject() || !touch())
        return false;
    VTQEditSetRGB(m_object->graphState.fill, r, g, b);
    m_object->dirty = true;
    return true;
}

bool VTQPDFEditPathBlock::GetFillColor(int& r, int& g, int& b) const
{
    r = g = b = 0;
    return GetPathObject() && VTQEditGetRGB(m_object->graphState.fill, r, g, b);
}
