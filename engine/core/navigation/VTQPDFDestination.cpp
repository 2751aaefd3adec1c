/*
 * Builds and reads explicit destination arrays, in which a page is followed by a view mode and its
 * numbers. The constructor writes the /XYZ form, and GetPoint and GetZoom read that form back
 * through one shared parser, so they agree on what counts as valid. Page lookup is left to the
 * navigation helpers, which need the document.
 */
#include "core/navigation/VTQPDFDestination.h"

#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <cstring>

using vtq::nav::guarded;

VTQPDFDestination::VTQPDFDestination(pdf_obj* array) : m_array(array) {}

VTQPDFDestination::VTQPDFDestination(VTQPDFDocument* doc, int pageIndex, _VTQ_POINT point, float zoom)
{
    pdf_document* pdf = doc ? doc->GetDocument() : nullptr;
    // Without a page the constructor returns early and m_array stays empty, which IsValid reports
    // as false.
    pdf_obj* volatile page = vtq::nav::newPageReference(pdf, pageIndex);
    if (!page)
        return;
    pdf_obj* volatile array = nullptr;
    const bool ok = guarded([&](fz_context* ctx) {
        array = pdf_new_array(ctx, pdf, 5);
        // The array takes its own reference to the page, so the one held here is dropped below on
        // success and on failure alike.
        pdf_array_push(ctx, array, page);
        pdf_array_push_name(ctx, array, "XYZ");
        pdf_array_push_real(ctx, array, point.x);
        pdf_array_push_real(ctx, array, point.y);
        pdf_array_push_real(ctx, array, zoom);
    });
    fz_context* ctx = vtq::ctx();
    pdf_drop_obj(ctx, page);
    if (ok)
        m_array = vtq::nav::ObjectRef::adopt(array);
    else
        pdf_drop_obj(ctx, array);
}

int VTQPDFDestination::GetPageIndex(VTQPDFDocument* doc) const
{
    if (!doc || !m_array)
        return -1;
    return vtq::nav::destinationPageIndex(doc->GetDocument(), m_array.get());
}

namespace {

// Left, top and zoom of an "XYZ" array of at least five elements; a value that is not a number,
// and a zoom of 0, count as absent.
struct Location {
    bool valid = false, hasX = false, hasY = false, hasZoom = false;
    float x = 0, y = 0, zoom = 0;
};

// A result with valid false means the array is not a usable /XYZ one. For [page /XYZ null 700 0]
// it is valid with only hasY set, so GetPoint gives (-1, 700) and GetZoom gives 0.
Location readLocation(pdf_obj* array)
{
    Location loc;
    guarded([&](fz_context* ctx) {
        // Shorter arrays are refused whole: [page /XYZ 10 700] has four elements and yields no
        // point, although both numbers are there.
        if (!pdf_is_array(ctx, array) || pdf_array_len(ctx, array) < 5)
            return;
        pdf_obj* mode = pdf_array_get(ctx, array, 1);
        if (!pdf_is_name(ctx, mode) || std::strcmp(pdf_to_name(ctx, mode), "XYZ") != 0)
            return;
        pdf_obj* x = pdf_array_get(ctx, array, 2);
        pdf_obj* y = pdf_array_get(ctx, array, 3);
        pdf_obj* z = pdf_array_get(ctx, array, 4);
        loc.valid = true;
        loc.hasX = pdf_is_number(ctx, x);
        loc.hasY = pdf_is_number(ctx, y);
        loc.hasZoom = pdf_is_number(ctx, z) && pdf_to_real(ctx, z) != 0;
        loc.x = loc.hasX ? pdf_to_real(ctx, x) : 0;
        loc.y = loc.hasY ? pdf_to_real(ctx, y) : 0;
        loc.zoom = loc.hasZoom ? pdf_to_real(ctx, z) : 0;
    });
    return loc;
}

}  // namespace

_VTQ_POINT VTQPDFDestination::GetPoint() const
{
    _VTQ_POINT point{-1, -1};
    const Location loc = readLocation(m_array.get());
    // The top decides: with a left of 50 but no top, the result is (-1, -1), not (50, -1).
    if (loc.valid && loc.hasY) {
        if (loc.hasX)
            point.x = loc.x;
        point.y = loc.y;
    }
    return point;
}

float VTQPDFDestination::GetZoom() const
{
    const Location loc = readLocation(m_array.get());
    return loc.valid && loc.hasZoom ? loc.zoom : 0;
}
