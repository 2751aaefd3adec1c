// The faces of digital signatures: the two-half layout with name, picture, details and logo, and
// the layered appearance whose layers a signature check shows or hides.

#include "core/appearance/VTQPDFAPEngineFX.h"

#include "core/appearance/VTQAPObjects.h"
#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQImagePlacement.h"
#include "core/appearance/VTQPDFAPImageFX.h"
#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/pageobjects/VTQPageObject.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>

using vtq::guarded;

namespace {

// A text block of a signature face: the largest size, in steps of a half point, at which the
// text fits the box's height, centred on that height. Empty when the text draws nothing.
std::string signatureText(pdf_document* doc, pdf_obj* resources, const std::string& utf8, const fz_rect& box,
                          int alignment, const float* color, float height, const char* state)
{
    VTQRS_FontMap map(doc, resources);
    map.SetDefaultFont("Helvetica");
    VTQPDFAPTextFX layout(doc);
    layout.SetFontMap(&map);
    layout.SetAlignment(alignment);
    layout.SetTextRect(box);
    layout.SetMultiLine(true);
    layout.SetAutoReturn(true);
    layout.Initialize();
    auto contentHeight = [&](float size) {
        layout.SetFontSize(size);
        layout.SetText(utf8);
        const fz_rect r = layout.GetContentRect();
        return r.y1 - r.y0;
    };
    float size = 0.5f;
    if (contentHeight(size) > height) {
        size = 0;
    } else {
        // No size beyond the box's height can fit: the search stops there.
        const float bound = std::max(height, 0.5f);
        while (size < bound && contentHeight(size + 0.5f) <= height)
            size += 0.5f;
    }
    const float ch = contentHeight(size);
    const std::string ops = vtq::ap::textOperators(layout, {0, (ch - height) * 0.5f});
    if (ops.empty())
        return {};
    const float black[3] = {0, 0, 0};
    VTQAPContent out;
    out << "/Tx BMC\n" << "q\n";
    GenerateColorApStream(out, color ? color : black, 3, true);
    if (state)
        out << state;
    out << "BT\n" << ops << "ET\n" << "Q\nEMC\n";
    return out.str();
}

double round5(double v) { return std::round(v * 100000.0) / 100000.0; }

// A new indirect stream holding `content`, with its dictionary's form entries when `form` is set.
pdf_obj* newStream(fz_context* ctx, pdf_document* doc, const std::string& content, bool form)
{
    pdf_obj* volatile stream = nullptr;
    fz_buffer* volatile buffer = nullptr;
    pdf_obj* volatile dict = nullptr;
    guarded(ctx, [&] {
        dict = pdf_new_dict(ctx, doc, 6);
        if (form) {
            pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), {0, 0, 100, 100});
            pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
            pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
            pdf_dict_put_int(ctx, dict, PDF_NAME(FormType), 1);
            pdf_dict_put_matrix(ctx, dict, PDF_NAME(Matrix), fz_identity);
        }
        buffer = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)content.data(), content.size());
        stream = pdf_add_stream(ctx, doc, buffer, dict, 0);
    });
    fz_drop_buffer(ctx, buffer);
    pdf_drop_obj(ctx, dict);
    return stream;
}

// The question mark that stands for a signature not yet checked: a black shadow and the pale
// yellow mark over it, each a hook and a dot.
const char kUnknownGlyph[] =
    "% DSUnknown\n"
    "q\n1 G\n1 g\n0.1 0 0 0.1 9 0 cm\n0 J 0 j 4 M []0 d\n1 i\n0 g\n"
    "313 292 m\n313 404 325 453 432 529 c\n478 561 504 597 504 645 c\n504 736 440 760 391 760 c\n"
    "286 760 271 681 265 626 c\n265 625 l\n100 625 l\n100 828 253 898 381 898 c\n"
    "451 898 679 878 679 650 c\n679 555 628 499 538 435 c\n488 399 467 376 467 292 c\n313 292 l\nh\n"
    "308 214 170 -164 re\nf\n"
    "0.44 G\n1.2 w\n1 1 0.4 rg\n"
    "287 318 m\n287 430 299 479 406 555 c\n451 587 478 623 478 671 c\n478 762 414 786 365 786 c\n"
    "260 786 245 707 239 652 c\n239 651 l\n74 651 l\n74 854 227 924 355 924 c\n"
    "425 924 653 904 653 676 c\n653 581 602 525 512 461 c\n462 425 441 402 441 318 c\n287 318 l\nh\n"
    "282 240 170 -164 re\nB\n"
    "Q\n";

const char kFrameLayers[] =
    "q 1 0 0 1 0 0 cm /n0 Do Q\n"
    "q 0.81 0 0 0.81 24.5 4.5 cm /n1 Do Q\n"
    "q 1 0 0 1 0 0 cm /n2 Do Q\n"
    "q 0.81 0 0 0.81 24.5 4.5 cm /n3 Do Q\n"
    "q 1 0 0 1 0 0 cm /n4 Do Q\n";

const char kNotVerified[] = "BT\n1 0 0 1 2 75.34 Tm\n/F1 9 Tf\n(Signature Not Verified)Tj\nET\n";

}  // namespace

int VTQPDFAPEngineFX::UpdateDigitalSignAp(std::string details, std::string name, std::unique_ptr<VTQPDFAPImageFX> logo,
                                          std::unique_ptr<VTQPDFAPImageFX> picture, int contentLeft, int contentOnly,
                                          int drawLogo, float* detailsColor, float* nameColor)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    volatile bool usable = false;
    guarded(ctx, [&] {
        pdf_obj* rect = pdf_dict_get(ctx, m_dict, PDF_NAME(Rect));
        if (!rect)
            return;
        usable = true;
        for (int i = 0; i < 4; ++i)
            if (std::isinf(pdf_array_get_real(ctx, rect, i)))
                usable = false;
    });
    pdf_obj* stream = usable ? CreateAPStream() : nullptr;
    if (!stream)
        return 0;
    const fz_rect box = vtq::ap::rectEntry(stream, "BBox");
    const float w = box.x1 - box.x0, h = box.y1 - box.y0;
    vtq::ap::setBBox(stream, {0, 0, w, h});
    pdf_obj* resources = vtq::ap::resourcesOf(m_doc, stream);
    if (!resources)
        return 0;

    // A turn about the box's centre by the annotation's /Rotate, to five decimals.
    const float angle = float(m_entries.GetInteger("Rotate", 0)) / 180.0f * 3.1415927f;
    const float c = std::cos(angle), s = std::sin(angle);
    fz_matrix m = fz_concat(fz_concat(fz_translate(-w * 0.5f, -h * 0.5f), {c, s, -s, c, 0, 0}),
                            fz_translate(w * 0.5f, h * 0.5f));
    for (float* v : {&m.a, &m.b, &m.c, &m.d, &m.e, &m.f})
        *v = float(round5(*v));
    vtq::ap::setMatrix(stream, m);

    float pictureAlpha = 1.0f;
    m_entries.GetFilledTransparency(&pictureAlpha);
    const float half = w * 0.5f;
    const fz_rect left = {0, 0, half - 2, h}, right = {half + 2, 0, w, h}, whole = {0, 0, w, h};
    const fz_rect& nameBox = contentLeft ? right : left;
    const int alignment = contentLeft ? 2 : 0;

    auto pictureBlock = [&](VTQPDFAPImageFX& holder, const fz_rect& r) {
        auto object = std::make_unique<VTQImageObject>();
        object->image = fz_keep_image(ctx, holder.GetImage());
        object->contentStream = -1;
        const _VTQ_RECT target{r.x0, r.y0, r.x1, r.y1};
        object->matrix = GenerateImageTransform(VTQScaleType(1), &target, holder.GetWidth(), holder.GetHeight(), 0);
        object->bounds = fz_transform_rect(fz_unit_rect, object->matrix);
        object->graphState.fillAlpha = pictureAlpha;
        return vtq::ap::objectText(m_doc, stream, std::move(object));
    };

    std::string content;
    if (drawLogo && logo && logo->IsValid() && logo->GetImage())
        content += pictureBlock(*logo, whole) + "\n";
    if (!contentOnly) {
        if (picture && picture->IsValid() && picture->GetImage())
            content += pictureBlock(*picture, nameBox) + "\n";
        if (!name.empty()) {
            std::string state;
            float opacity;
            if (m_entries.GetTransparency(&opacity)) {
                const float a = vtq::ap::clamp01(opacity);
                vtq::ap::setOpacityState(m_doc, stream, "FXE1", true, a, true, a);
                state = "/FXE1 gs\n";
            }
            content += signatureText(m_doc, resources, name, nameBox, alignment, nameColor, h,
                                     state.empty() ? nullptr : state.c_str());
        }
    }
    if (!details.empty())
        content += signatureText(m_doc, resources, details, contentOnly ? whole : (contentLeft ? left : right), alignment,
                                 detailsColor, h, nullptr);
    content += "q\n Q\n";
    return vtq::ap::storeContent(m_doc, stream, content) ? 1 : 0;
}

int VTQPDFAPEngineFX::SetSignAP(std::string details, std::string name, int contentLeft, int contentOnly, int,
                                float* detailsColor, float* nameColor)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    const fz_rect rect = vtq::ap::rectEntry(m_dict, "Rect");
    const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;

    pdf_obj* volatile n = nullptr;
    if (!guarded(ctx, [&] {
            pdf_obj* ap = pdf_dict_get(ctx, m_dict, PDF_NAME(AP));
            if (!pdf_is_dict(ctx, ap))
                ap = pdf_dict_put_dict(ctx, m_dict, PDF_NAME(AP), 1);
            n = pdf_dict_get(ctx, ap, PDF_NAME(N));
            if (!pdf_is_stream(ctx, n)) {
                pdf_obj* made = newStream(ctx, m_doc, "", false);
                pdf_dict_put_drop(ctx, ap, PDF_NAME(N), made);
                n = pdf_dict_get(ctx, ap, PDF_NAME(N));
            }
        }) ||
        !n)
        return 0;
    // Without a box a reader draws nothing of the appearance: it gets the rectangle's size.
    vtq::ap::setBBox(n, {0, 0, w, h});

    pdf_obj* frm = newStream(ctx, m_doc, kFrameLayers, true);
    pdf_obj* layers[5] = {
        newStream(ctx, m_doc, "% DSBlank", true), newStream(ctx, m_doc, kUnknownGlyph, true), nullptr,
        newStream(ctx, m_doc, "% DSBlank", true), newStream(ctx, m_doc, kNotVerified, true),
    };

    // The text layer: the name and the details in the 70 by 70 square of the layer.
    pdf_obj* textLayer = newStream(ctx, m_doc, "", true);
    layers[2] = textLayer;
    pdf_obj* textResources = vtq::ap::resourcesOf(m_doc, textLayer);
    std::string text;
    const int alignment = contentLeft ? 2 : 0;
    if (!contentOnly && !name.empty())
        text += signatureText(m_doc, textResources, name, contentLeft ? fz_rect{37, 0, 70, 70} : fz_rect{0, 0, 33, 70},
                              alignment, nameColor, 70, nullptr);
    if (!details.empty()) {
        const fz_rect box = contentOnly ? fz_rect{0, 0, 70, 70} : contentLeft ? fz_rect{0, 0, 33, 70} : fz_rect{37, 0, 70, 70};
        text += signatureText(m_doc, textResources, details, box, alignment, detailsColor, 70, nullptr);
    }
    vtq::ap::storeContent(m_doc, textLayer, text);

    // The "Signature Not Verified" line names Helvetica as /F1: it gets that font.
    guarded(ctx, [&] {
        pdf_obj* fonts = pdf_dict_put_dict(ctx, vtq::ap::resourcesOf(m_doc, layers[4]), PDF_NAME(Font), 1);
        pdf_obj* font = pdf_add_new_dict(ctx, m_doc, 4);
        pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type1));
        pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), "Helvetica");
        pdf_dict_put(ctx, font, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
        pdf_dict_puts_drop(ctx, fonts, "F1", font);
    });

    const bool ok = frm && guarded(ctx, [&] {
        pdf_obj* xobjects = pdf_dict_put_dict(ctx, vtq::ap::resourcesOf(m_doc, frm), PDF_NAME(XObject), 5);
        const char* names[5] = {"n0", "n1", "n2", "n3", "n4"};
        for (int i = 0; i < 5; ++i)
            if (layers[i])
                pdf_dict_puts(ctx, xobjects, names[i], layers[i]);
        pdf_obj* own = pdf_dict_get(ctx, vtq::ap::resourcesOf(m_doc, n), PDF_NAME(XObject));
        if (!pdf_is_dict(ctx, own))
            own = pdf_dict_put_dict(ctx, vtq::ap::resourcesOf(m_doc, n), PDF_NAME(XObject), 1);
        pdf_dict_puts(ctx, own, "FRM", frm);
    });
    for (pdf_obj* layer : layers)
        pdf_drop_obj(ctx, layer);
    pdf_drop_obj(ctx, frm);
    if (!ok)
        return 0;

    // The 100 by 100 form as the largest square in the rectangle, centred along its longer side.
    const float sw = w / 100, sh = h / 100;
    const float scale = std::isnan(sw) ? sh : std::isnan(sh) ? sw : std::min(sw, sh);
    const float tx = sw >= sh ? (w - h) * 0.5f : 0, ty = sw >= sh ? 0 : (h - w) * 0.5f;
    VTQAPContent out;
    out << "q " << scale << " " << 0 * scale << " " << 0 * scale << " " << scale << " " << tx << " " << ty
        << " cm /FRM Do Q\n";
    vtq::ap::storeContent(m_doc, n, out.str());
    return 1;
}
