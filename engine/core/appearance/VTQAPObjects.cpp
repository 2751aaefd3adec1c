/*
 * Builds page objects and colours in memory and turns objects, or a laid-out text, into content
 * text for an appearance. Objects pass through objectsText, which first makes sure that the stream
 * has resources for the generator to work with. The text is only returned, so storing it in the
 * stream is left to the caller.
 */
#include "core/appearance/VTQAPObjects.h"

#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"

namespace vtq::ap {

fz_matrix quarterTurnMatrix(int rotation)
{
    switch (rotation) {
    case 1: return {0, 1, -1, 0, 0, 0};
    case 2: return {-1, 0, 0, -1, 0, 0};
    case 3: return {0, -1, 1, 0, 0, 0};
    default: return fz_identity;
    }
}

VTQColor rgbColor(float r, float g, float b)
{
    VTQColor c;
    if (fz_context* ctx = vtq::ctx())
        c.colorSpace = fz_keep_colorspace(ctx, fz_device_rgb(ctx));
    c.colorSpaceName = "DeviceRGB";
    c.n = 3;
    c.value[0] = r;
    c.value[1] = g;
    c.value[2] = b;
    return c;
}

std::unique_ptr<VTQPathObject> rectanglePath(const fz_rect& rect)
{
    auto path = std::make_unique<VTQPathObject>();
    // The segment holds a corner and a size, not two corners: {10, 20, 110, 70} becomes (10, 20)
    // and (100, 50).
    VTQPathSegment s{VTQPathRect, {{rect.x0, rect.y0}, {rect.x1 - rect.x0, rect.y1 - rect.y0}, {0, 0}}};
    path->path.segments.push_back(s);
    path->contentStream = -1;
    return path;
}

std::string objectsText(pdf_document* doc, pdf_obj* stream, VTQPageObjectList& objects)
{
    if (!doc || !stream || !resourcesOf(doc, stream))
        return {};
    // This changes the caller's own objects: each one leaves marked dirty and tied to no content
    // stream (-1).
    for (auto& object : objects) {
        object->dirty = true;
        object->contentStream = -1;
    }
    VTQPDFPageContentGenerator generator(doc, stream, &objects);
    std::string text;
    generator.ProcessPageObjects(text);
    return text;
}

std::string objectText(pdf_document* doc, pdf_obj* stream, std::unique_ptr<VTQPageObject> object)
{
    VTQPageObjectList objects;
    objects.push_back(std::move(object));
    return objectsText(doc, stream, objects);
}

std::string textOperators(VTQPDFAPTextFX& layout, const fz_point& offset)
{
    if (layout.GetLayout().GetTotalWords() == 0)
        return {};
    return layout.GenerateAPStream(offset, 0);
}

}  // namespace vtq::ap
