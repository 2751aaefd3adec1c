/*
 * Implements the reference keeping and the small geometry of the page-object model. MuPDF values
 * are counted by hand: a copy takes its own reference, a destructor gives it back, and both need
 * the context from vtq::ctx(), which is tested for null before use. Colours go through MuPDF's
 * conversion to reach RGB, and a path is flattened to points from which its bounds are measured.
 */
#include "core/pageobjects/VTQPageObject.h"

#include "core/document/VTQEngineContext.h"

#include <algorithm>

VTQObjRef::VTQObjRef(pdf_obj* object)
{
    fz_context* ctx = vtq::ctx();
    if (object && ctx)
        m_obj = pdf_keep_obj(ctx, object);
}

VTQObjRef& VTQObjRef::operator=(const VTQObjRef& other)
{
    if (m_obj == other.m_obj)
        return *this;
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return *this;
    // The new reference is taken before the old one is dropped, so an object that lives only
    // through the old one survives the exchange.
    pdf_obj* kept = other.m_obj ? pdf_keep_obj(ctx, other.m_obj) : nullptr;
    pdf_drop_obj(ctx, m_obj);
    m_obj = kept;
    return *this;
}

VTQObjRef::~VTQObjRef()
{
    if (m_obj)
        if (fz_context* ctx = vtq::ctx())
            pdf_drop_obj(ctx, m_obj);
}

VTQColor::VTQColor(const VTQColor& other)
    : colorSpace(nullptr), colorSpaceName(other.colorSpaceName), n(other.n),
      patternName(other.patternName), pattern(other.pattern), colorSpaceObj(other.colorSpaceObj)
{
    std::copy(std::begin(other.value), std::end(other.value), std::begin(value));
    if (other.colorSpace)
        if (fz_context* ctx = vtq::ctx())
            colorSpace = fz_keep_colorspace(ctx, other.colorSpace);
}

VTQColor& VTQColor::operator=(const VTQColor& other)
{
    if (this == &other)
        return *this;
    fz_context* ctx = vtq::ctx();
    if (ctx) {
        fz_colorspace* kept = other.colorSpace ? fz_keep_colorspace(ctx, other.colorSpace) : nullptr;
        fz_drop_colorspace(ctx, colorSpace);
        colorSpace = kept;
    }
    colorSpaceName = other.colorSpaceName;
    n = other.n;
    std::copy(std::begin(other.value), std::end(other.value), std::begin(value));
    patternName = other.patternName;
    pattern = other.pattern;
    colorSpaceObj = other.colorSpaceObj;
    return *this;
}

VTQColor::~VTQColor()
{
    if (colorSpace)
        if (fz_context* ctx = vtq::ctx())
            fz_drop_colorspace(ctx, colorSpace);
}

unsigned int VTQColor::rgb() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !colorSpace || n <= 0)
        return 0;
    float out[3] = {0, 0, 0};
    fz_try(ctx) {
        fz_convert_color(ctx, colorSpace, value, fz_device_rgb(ctx), out, nullptr,
                         fz_default_color_params);
    }
    fz_catch(ctx) {
        return 0;
    }
    // Colour values come from the file: clamp before converting, NaN included.
    auto byte = [](float v) -> unsigned int {
        // NaN fails every comparison, so the negated test sends it here and it never reaches the
        // integer cast.
        if (!(v > 0))
            return 0;
        if (v >= 1)
            return 255;
        // Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
        return (unsigned int)(v * 255.0f + 0.5f);
    };
    return (byte(out[0]) << 16) | (byte(out[1]) << 8) | byte(out[2]);
}

std::vector<fz_point> VTQPath::points() const
{
    std::vector<fz_point> out;
    for (const auto& s : segments) {
        switch (s.op) {
        case VTQPathMoveTo:
        case VTQPathLineTo:
            out.push_back(s.p[0]);
            break;
        case VTQPathCurveTo:
            out.insert(out.end(), {s.p[0], s.p[1], s.p[2]});
            break;
        case VTQPathRect: {
            float x = s.p[0].x, y = s.p[0].y, w = s.p[1].x, h = s.p[1].y;
            // As a closed figure: four corners and the return to the first.
            out.insert(out.end(), {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}});
            break;
        }
        case VTQPathClose:
            break;
        }
    }
    return out;
}

fz_rect VTQPath::bounds(fz_matrix ctm) const
{
    fz_rect r = fz_empty_rect;
    bool any = false;
    for (const fz_point& p : points()) {
        fz_point t = fz_transform_point(p, ctm);
        // The first point replaces the empty rectangle instead of extending it, so that
        // rectangle's own coordinates do not enter the result.
        if (!any) {
            r = {t.x, t.y, t.x, t.y};
            any = true;
        } else {
            r = fz_include_point_in_rect(r, t);
        }
    }
    return r;
}

VTQClipNode::~VTQClipNode()
{
    // A hostile page can stack clips by the hundred thousand; releasing the chain one node
    // after another keeps the stack flat.
    std::shared_ptr<const VTQClipNode> next = std::move(parent);
    // Moving the parent out before a node dies leaves its destructor nothing to release, hence no
    // recursion. A node with another owner ends the walk: that owner releases the rest of the
    // chain later.
    while (next && next.use_count() == 1)
        next = std::move(next->parent);
}

VTQPageObject::~VTQPageObject() = default;

pdf_obj* VTQPageObject::optionalContent() const
{
    // The innermost OC mark decides even when its properties are null; an outer one is then not
    // consulted.
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
        if (it->isOptionalContent())
            return it->properties;
    return nullptr;
}

VTQTextObject::~VTQTextObject()
{
    if (font)
        if (fz_context* ctx = vtq::ctx())
            pdf_drop_font(ctx, font);
}

std::shared_ptr<VTQTextObject> VTQTextObject::clone() const
{
    // The member-wise copy duplicates the raw font pointer without a reference. Taking one, or
    // clearing the pointer when there is no context, keeps the two destructors from dropping the
    // same reference twice.
    auto copy = std::make_shared<VTQTextObject>(*this);
    fz_context* ctx = vtq::ctx();
    if (copy->font && ctx)
        pdf_keep_font(ctx, copy->font);
    else
        copy->font = nullptr;
    return copy;
}

fz_point VTQTextObject::position() const
{
    // Without characters, the translation of the starting text matrix is carried through the CTM
    // instead.
    if (!chars.empty())
        return chars.front().origin;
    return fz_transform_point_xy(textMatrix.e, textMatrix.f, matrix);
}

VTQImageObject::~VTQImageObject()
{
    if (image)
        if (fz_context* ctx = vtq::ctx())
            fz_drop_image(ctx, image);
}

VTQShadingObject::~VTQShadingObject()
{
    if (shade)
        if (fz_context* ctx = vtq::ctx())
            fz_drop_shade(ctx, shade);
}
