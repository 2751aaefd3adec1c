/*
 * Reads an annotation's colours and opacity once, then uses them to prepare its appearance and
 * start the content. A successful read must come first, and the caller closes the "q" that open
 * writes.
 */
#include "core/appearance/VTQAPStroke.h"

#include "core/appearance/VTQAPStream.h"

bool VTQAPStroke::read(const VTQAPEntries& entries)
{
    // Without a stroke colour the read stops here, leaving fill and opacity fields untouched.
    if (!entries.GetRGBColor(&color[0], &color[1], &color[2]))
        return false;
    hasFill = entries.GetFilledRGBColor(&fill[0], &fill[1], &fill[2]) != 0;
    hasOpacity = entries.GetTransparency(&opacity) != 0;
    alpha = vtq::ap::clamp01(opacity);
    return true;
}

pdf_obj* VTQAPStroke::startAppearance(pdf_document* doc, pdf_obj* dict) const
{
    pdf_obj* stream = vtq::ap::lookupAppearance(doc, dict);
    if (stream)
        vtq::ap::setOpacityState(doc, stream, "FXE1", true, alpha, true, alpha);
    return stream;
}

void VTQAPStroke::open(VTQAPContent& out, float width) const
{
    out << "q\n" << color[0] << " " << color[1] << " " << color[2] << " RG\n";
    if (hasFill)
        out << fill[0] << " " << fill[1] << " " << fill[2] << " rg\n";
    out << width << " w\n";
}
