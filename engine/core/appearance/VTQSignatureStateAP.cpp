/*
 * Draws a signed field's appearance with a tick, question mark or cross in its layers, chosen by
 * the check's result. The three mark functions build path objects from lists of points through
 * markPath, the black shape first so that the coloured one covers it. DrawSignAppearance wraps the
 * widget's appearance in a temporary page dictionary, filters it with a hook that decides what
 * becomes of the nested forms, and runs the filtered content on the device. Inside the hook,
 * emitPath turns the mark's path objects into content operators.
 */
#include "core/appearance/VTQSignatureStateAP.h"

#include "core/document/VTQEngineContext.h"
#include "core/render/VTQContentFilter.h"
#include "core/render/VTQRenderSupport.h"

#include <initializer_list>
#include <memory>

namespace {

struct Rgb {
    float r, g, b;
};

// Path notation: M move, L line, C curve (two control points, end), Z line to the point and
// close, R closed rectangle (left, bottom, right, top).
struct Step {
    char op;
    // An initializer_list only refers to its numbers, so a Step must not outlive the expression
    // that spells it out. The op decides how many are read: 2 for M, L and Z, 6 for C, 4 for R;
    // the list must hold that many.
    std::initializer_list<float> v;
};

// Turns the steps into one path object, adding dx to the x coordinates. The stroke colour gets a
// colour space but no values here, so it keeps those the object starts with.
std::unique_ptr<VTQPathObject> markPath(Rgb fill, float lineWidth, std::initializer_list<Step> steps, float dx = 0)
{
    auto path = std::make_unique<VTQPathObject>();
    path->fillMode = 1;
    path->stroke = true;
    path->graphState.fill.n = 3;
    path->graphState.fill.value[0] = fill.r;
    path->graphState.fill.value[1] = fill.g;
    path->graphState.fill.value[2] = fill.b;
    path->graphState.fill.colorSpaceName = "DeviceRGB";
    path->graphState.stroke.n = 3;
    path->graphState.stroke.colorSpaceName = "DeviceRGB";
    path->graphState.fillAlpha = 1;
    path->graphState.lineWidth = lineWidth;
    for (const Step& s : steps) {
        const float* v = s.v.begin();
        auto pt = [&](int i) { return fz_point {v[2 * i] + dx, v[2 * i + 1]}; };
        switch (s.op) {
        case 'M': path->path.segments.push_back({VTQPathMoveTo, {pt(0)}}); break;
        case 'L': path->path.segments.push_back({VTQPathLineTo, {pt(0)}}); break;
        case 'C': path->path.segments.push_back({VTQPathCurveTo, {pt(0), pt(1), pt(2)}}); break;
        case 'Z':
            path->path.segments.push_back({VTQPathLineTo, {pt(0)}});
            path->path.segments.push_back({VTQPathClose, {}});
            break;
        case 'R':
            // The second point of a rectangle segment holds width and height, not a corner, so dx
            // moves only the origin: {31.2, 5.6, 49, 22} becomes origin (31.2, 5.6) and size 17.8
            // by 16.4.
            path->path.segments.push_back({VTQPathRect, {{v[0] + dx, v[1]}, {v[2] - v[0], v[3] - v[1]}}});
            break;
        default: break;
        }
    }
    return path;
}

// Writes a path object as content through a processor.
void emitPath(fz_context* ctx, pdf_processor* out, const VTQPathObject& path)
{
    const VTQGraphState& gs = path.graphState;
    // q and Q bracket the path so that its colours and line width do not carry over to content
    // written after it.
    out->op_q(ctx, out);
    out->op_rg(ctx, out, gs.fill.value[0], gs.fill.value[1], gs.fill.value[2]);
    out->op_RG(ctx, out, gs.stroke.value[0], gs.stroke.value[1], gs.stroke.value[2]);
    out->op_w(ctx, out, gs.lineWidth);
    for (const VTQPathSegment& s : path.path.segments) {
        switch (s.op) {
        case VTQPathMoveTo: out->op_m(ctx, out, s.p[0].x, s.p[0].y); break;
        case VTQPathLineTo: out->op_l(ctx, out, s.p[0].x, s.p[0].y); break;
        case VTQPathCurveTo: out->op_c(ctx, out, s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y, s.p[2].x, s.p[2].y); break;
        case VTQPathClose: out->op_h(ctx, out); break;
        case VTQPathRect: out->op_re(ctx, out, s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y); break;
        }
    }
    // B fills by the non-zero rule and strokes, whatever the object's fillMode and stroke say; the
    // fill alpha is not written.
    out->op_B(ctx, out);
    out->op_Q(ctx, out);
}

const Rgb kBlack {0, 0, 0};

}  // namespace

void GetSigSuccessAP(VTQPageObjectList* form)
{
    if (!form)
        return;
    // Both paths are drawn 20 points to the left of where their points are given.
    form->push_back(markPath(kBlack, 1, {{'M', {28.8f, 52.9f}}, {'L', {19.4f, 42.5f}}, {'L', {49.7f, 12.9f}},
                                         {'L', {95.8f, 79.7f}}, {'L', {84.8f, 87.7f}}, {'Z', {49.8f, 29.7f}}}, -20));
    // Painted after the black path and so over it. Its first point lands at x 6.8 after the shift,
    // against 8.8 for the black one, which therefore shows to the right and below.
    form->push_back(markPath({0.325f, 0.69f, 0.298f}, 2,
                             {{'M', {26.8f, 57.9f}}, {'L', {17.4f, 45.5f}}, {'L', {47.7f, 17.9f}}, {'L', {93.8f, 84.7f}},
                              {'L', {81.8f, 92.7f}}, {'Z', {46.8f, 34.7f}}}, -20));
}

void GetSigUnknowAP(VTQPageObjectList* form)
{
    if (!form)
        return;
    form->push_back(markPath(kBlack, 1, {
        {'M', {33.3f, 27.2f}}, {'C', {33.3f, 38.4f, 34.5f, 43.3f, 45.2f, 50.9f}},
        {'C', {49.8f, 54.1f, 52.4f, 57.7f, 52.4f, 62.5f}}, {'C', {52.4f, 71.6f, 46, 74, 41.1f, 74}},
        {'C', {30.6f, 74, 29.1f, 66.1f, 28.5f, 60.6f}}, {'L', {28.5f, 60.5f}}, {'L', {12, 60.5f}},
        {'C', {13, 80.8f, 27.3f, 87.8f, 40.1f, 87.8f}}, {'C', {47.1f, 87.8f, 69.9f, 85.8f, 69.9f, 63}},
        {'C', {69.9f, 53.5f, 64.8f, 47.9f, 55.8f, 41.5f}}, {'C', {50.8f, 37.9f, 48.7f, 35.6f, 48.7f, 27.2f}},
        {'Z', {31.3f, 27.2f}}, {'R', {31.2f, 5.6f, 49, 22}}}));
    form->push_back(markPath({1, 1, 0.5f}, 2, {
        {'M', {31.3f, 29.2f}}, {'C', {31.3f, 40.4f, 32.5f, 45.3f, 43.2f, 52.9f}},
        {'C', {47.8f, 56.1f, 50.4f, 59.7f, 50.4f, 64.5f}}, {'C', {50.4f, 73.6f, 44, 76, 39.1f, 76}},
        {'C', {28.6f, 76, 27.1f, 68.1f, 26.5f, 62.6f}}, {'L', {26.5f, 62.5f}}, {'L', {10, 62.5f}},
        {'C', {10, 82.8f, 25.3f, 89.8f, 38.1f, 89.8f}}, {'C', {45.1f, 89.8f, 67.9f, 87.8f, 67.9f, 65}},
        {'C', {67.9f, 55.5f, 62.8f, 49.9f, 53.8f, 43.5f}}, {'C', {48.8f, 39.9f, 46.7f, 37.6f, 46.7f, 29.2f}},
        {'Z', {31.3f, 29.2f}}, {'R', {31.2f, 7.6f, 47, 24}}}));
}

void GetSigFailAP(VTQPageObjectList* form)
{
    if (!form)
        return;
    form->push_back(markPath(kBlack, 1, {
        {'M', {39.9f, 74.5f}}, {'L', {54.7f, 55.6f}}, {'L', {70, 74.3f}}, {'L', {78.8f, 65.5f}}, {'L', {61.3f, 48.2f}},
        {'L', {79.5f, 29.2f}}, {'L', {71.5f, 20}}, {'L', {53.7f, 40.8f}}, {'L', {39.9f, 20}}, {'L', {30.4f, 29.2f}},
        {'L', {46.4f, 48.3f}}, {'Z', {30.4f, 66.7f}}}));
    form->push_back(markPath({0.917f, 0.2f, 0.1372f}, 1, {
        {'M', {36.9f, 77.5f}}, {'L', {51.7f, 58.6f}}, {'L', {67, 77.3f}}, {'L', {75.8f, 68.5f}}, {'L', {58.3f, 51.2f}},
        {'L', {76.5f, 31.2f}}, {'L', {68.5f, 22}}, {'L', {50.7f, 42.8f}}, {'L', {36.9f, 22}}, {'L', {27.4f, 31.2f}},
        {'L', {43.4f, 50.3f}}, {'Z', {27.4f, 68.7f}}}));
}

bool DrawSignAppearance(pdf_document* doc, pdf_obj* annot, fz_device* device, fz_matrix userToDevice, int state)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !annot || !device)
        return false;
    // Changed inside fz_try and read after it; without volatile the value could be lost when an
    // error jumps out of the block.
    volatile bool drawn = false;
    pdf_obj* volatile holder = nullptr;
    pdf_processor* volatile proc = nullptr;
    VTQFilteredContent filtered;
    fz_var(filtered);
    fz_try(ctx) {
        // break leaves the fz_try block normally, so fz_always still runs and drawn stays false; a
        // return here would skip the clean-up and unbalance MuPDF's error stack.
        if (pdf_dict_get_int(ctx, annot, PDF_NAME(F)) & 2)
            break;
        pdf_obj* ap = vtq::render::normalAppearance(ctx, annot);
        if (!ap)
            break;
        // The appearance read as a page of its own, so that the filter can follow its forms.
        holder = pdf_new_dict(ctx, doc, 2);
        pdf_dict_put(ctx, holder, PDF_NAME(Contents), ap);
        pdf_obj* resources = pdf_xobject_resources(ctx, ap);
        if (resources)
            pdf_dict_put(ctx, holder, PDF_NAME(Resources), resources);

        VTQContentFilterOptions options;
        // place is the path of form indexes down to the form being met: {0} is the first form of
        // the appearance and {0, 4} is form 4 inside it. Only {0} is followed, so that its
        // children reach the hook too.
        options.formHook = [&](const std::vector<int>& place, pdf_processor* out) {
            using A = VTQContentFilterOptions;
            if (place.size() == 1)
                return place[0] == 0 ? A::kFollow : A::kForward;
            if (place.size() != 2 || place[0] != 0)
                return A::kForward;
            int layer = place[1];
            if (layer == 4)
                return state != kSignatureUnknown ? A::kDrop : A::kForward;
            if (layer != 1 && layer != 3)
                return A::kForward;
            // Where the state has no mark for this layer, the list stays empty and the layer is
            // replaced by nothing. With state -1, layer 1 goes blank, layer 3 shows the cross and
            // layer 4 is dropped; with 0, layer 1 shows the question mark, layer 3 goes blank and
            // layer 4 stays.
            if (out) {
                VTQPageObjectList mark;
                if (layer == 1 && state == kSignatureUnknown)
                    GetSigUnknowAP(&mark);
                else if (layer == 1 && state == kSignatureValid)
                    GetSigSuccessAP(&mark);
                else if (layer == 3 && state == kSignatureFailed)
                    GetSigFailAP(&mark);
                for (const auto& object : mark)
                    emitPath(ctx, out, static_cast<const VTQPathObject&>(*object));
            }
            return A::kReplace;
        };
        filtered = VTQFilterPageContent(ctx, doc, holder, options);
        fz_matrix m = fz_concat(vtq::render::appearanceMatrix(ctx, annot, ap), userToDevice);
        proc = pdf_new_run_processor(ctx, device, m, "View", nullptr, nullptr, nullptr);
        pdf_process_glyph(ctx, proc, doc, filtered.resources, filtered.content);
        pdf_close_processor(ctx, proc);
        drawn = true;
    }
    fz_always(ctx) {
        pdf_drop_processor(ctx, proc);
        filtered.release(ctx);
        pdf_drop_obj(ctx, holder);
    }
    fz_catch(ctx) {
        // The content runs straight on the device, so after an error part of the appearance may
        // already be drawn although the result is false.
        drawn = false;
    }
    return drawn;
}
