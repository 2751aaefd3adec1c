// The form XObjects that document marks are made of: laid-out text, an image, a filled
// rectangle, and the graphics state of their opacity.

#include "core/appearance/VTQPDFContentEngineFX.h"

#include "core/appearance/VTQAPObjects.h"
#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQPDFAPImageFX.h"
#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/appearance/VTQPDFCTGstate.h"
#include "core/appearance/VTQPDFCTImageData.h"
#include "core/appearance/VTQPDFCTTextData.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/appearance/XObjectContext.h"
#include "core/content/VTQNumberText.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>
#include <cstdio>

using vtq::guarded;

namespace {

// The numbers of these XObjects are written with six decimals.
std::string fixed(std::initializer_list<float> values)
{
    std::string out;
    // One space goes between the numbers and none at either end, so callers add their operator
    // with a space of its own, as in color + " RG".
    for (float v : values)
        out += (out.empty() ? "" : " ") + vtq::fixedText(v, 6);
    return out;
}

// A new form XObject of the document with its type entries and no content; kept.
pdf_obj* newForm(fz_context* ctx, pdf_document* doc)
{
    // Volatile, because they are set inside the guarded block and read after it, also when a MuPDF
    // error has cut the block short.
    pdf_obj* volatile form = nullptr;
    fz_buffer* volatile buffer = nullptr;
    pdf_obj* volatile dict = nullptr;
    guarded(ctx, [&] {
        dict = pdf_new_dict(ctx, doc, 6);
        buffer = fz_new_buffer(ctx, 1);
        form = pdf_add_stream(ctx, doc, buffer, dict, 0);
        pdf_dict_put_int(ctx, form, PDF_NAME(FormType), 1);
        pdf_dict_put(ctx, form, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, form, PDF_NAME(Subtype), PDF_NAME(Form));
    });
    // The document has its own hold on both by now, so these local references go. After an early
    // error they are still null, which MuPDF's drop functions accept.
    fz_drop_buffer(ctx, buffer);
    pdf_drop_obj(ctx, dict);
    return form;
}

void setProcSet(fz_context* ctx, pdf_obj* resources, const char* kind)
{
    guarded(ctx, [&] {
        // Puts a new array in place of any ProcSet already there. The pointer is borrowed from the
        // dictionary and is not dropped here.
        pdf_obj* procset = pdf_dict_put_array(ctx, resources, PDF_NAME(ProcSet), 2);
        pdf_array_push_name(ctx, procset, "PDF");
        pdf_array_push_name(ctx, procset, kind);
    });
}

// The text record laid out in its own size (automatic for a size of about zero), several lines
// broken only where the text breaks them.
struct MarkText {
    // Declared before the layout, which is given a pointer to it: members are destroyed in reverse
    // order, so the layout goes first.
    VTQRS_FontMap map;
    VTQPDFAPTextFX layout;

    MarkText(pdf_document* doc, pdf_obj* resources, VTQPDFCTTextData& text) : map(doc, resources), layout(doc)
    {
        map.SetDefaultFont(text.FontName() ? text.FontName() : "Helvetica");
        layout.SetFontMap(&map);
        layout.SetAlignment(0);
        // The test below has a tolerance instead of comparing with zero: 0.00005 asks for
        // automatic sizing, 0.5 is taken as a fixed size.
        const float size = text.FontSize();
        if (size > -0.0001f && size < 0.0001f)
            layout.SetAutoFontSize(true);
        else
            layout.SetFontSize(size);
        layout.SetMultiLine(true);
        layout.Initialize();
        layout.SetText(std::string(text.Text() ? text.Text() : ""));
    }
};

}  // namespace

pdf_obj* VTQPDFContentEngineFX::CreateTextXobject(VTQPDFCTTextData& text)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* form = ctx && m_document ? newForm(ctx, m_document) : nullptr;
    if (!form)
        return nullptr;
    setProcSet(ctx, vtq::ap::resourcesOf(m_document, form), "Text");
    // The form is returned even when the layout gives no operators. It then has its BBox and
    // Matrix but still the empty content it was made with.
    GenerateTextStream(form, text);
    return form;
}

void VTQPDFContentEngineFX::GenerateTextStream(pdf_obj* form, VTQPDFCTTextData& text)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* resources = ctx && form ? vtq::ap::resourcesOf(m_document, form) : nullptr;
    if (!resources)
        return;
    MarkText mark(m_document, resources, text);
    const fz_rect content = mark.layout.GetContentRect();
    const float cw = content.x1 - content.x0, ch = content.y1 - content.y0;
    // Moves the box to the origin and keeps its size: a content rectangle from (10, -20) to (110,
    // 4) gives the box 0 0 100 24.
    const fz_rect box = {0, 0, cw, ch};
    vtq::ap::setBBox(form, box);
    vtq::ap::setMatrix(form, fz_identity);
    // Laid out again in the box at the size it took, so that the lines stand inside it.
    mark.layout.SetAutoFontSize(false);
    mark.layout.SetFontSize(mark.layout.GetFontSize());
    mark.layout.SetTextRect(box);
    mark.layout.RearrangeAll();
    const std::string ops = vtq::ap::textOperators(mark.layout, {0, 0});
    if (ops.empty())
        return;
    float r = 0, g = 0, b = 0;
    text.TextRGBColor(&r, &g, &b);
    // One colour serves stroking (RG) and filling (rg). Both are set between q and Q, so that they
    // end with the mark's text.
    const std::string color = fixed({r, g, b});
    vtq::ap::storeContent(m_document, form,
                          "/Tx BMC\nq\n" + color + " RG\n" + color + " rg\nBT\n" + ops + "ET\nQ\nEMC\n");
}

pdf_obj* VTQPDFContentEngineFX::UpdateTextXobject(VTQPDFCTTextData& text, pdf_obj* form)
{
    // The same pointer comes back with no reference added, so the caller owns what it owned
    // before.
    GenerateTextStream(form, text);
    return form;
}

bool VTQPDFContentEngineFX::GetTextStreamRect(pdf_obj* form, VTQPDFCTTextData& text, _VTQ_RECT& rect)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* resources = ctx && form ? vtq::ap::resourcesOf(m_document, form) : nullptr;
    if (!resources)
        return false;
    MarkText mark(m_document, resources, text);
    const fz_rect content = mark.layout.GetContentRect();
    // These are the layout's own coordinates, not moved to the origin as the BBox in
    // GenerateTextStream is.
    rect = {content.x0, content.y0, content.x1, content.y1};
    return true;
}

pdf_obj* VTQPDFContentEngineFX::CreateImageXobject(VTQPDFCTImageData& record)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return nullptr;
    VTQPDFAPImageFX image(m_document);
    // A bitmap in the record wins over its path; the file is read only when there is no bitmap.
    if (record.GetImage()) {
        image.SetImage(record.GetImage());
    } else if (record.ImagePath() && *record.ImagePath()) {
        std::vector<unsigned char> data;
        if (!VTQReadImageData(record.ImagePath(), data))
            return nullptr;
        // A JPEG is known by its first two bytes, FF D8, not by the file's name. Other data goes
        // to the PNG decoder.
        if (data.size() > 3 && data[0] == 0xFF && data[1] == 0xD8) {
            image.SetJpegData(data.data(), data.size());
        } else if (FPDF_BITMAP bitmap = VTQDecodePngBitmap(data)) {
            image.SetImage(bitmap);
            // This bitmap was decoded here and is destroyed here; the one from record.GetImage()
            // stays the record's.
            VTQPDFBitmap_Destroy(bitmap);
        }
    } else {
        return nullptr;
    }
    // A soft mask of the record is not applied; a picture's own transparency stays with it.
    pdf_obj* imageStream = image.GetStream();
    if (!imageStream)
        return nullptr;
    return NewImageForm(m_document, imageStream, float(record.Width()), float(record.Height()), 0);
}

pdf_obj* VTQPDFContentEngineFX::CreateRectXobject(fz_rect rect, const float* rgb, int)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* form = ctx && m_document ? newForm(ctx, m_document) : nullptr;
    if (!form)
        return nullptr;
    // The content below is drawn in the same coordinates as this BBox. The operator re takes a
    // corner, a width and a height, so (10, 20) to (110, 70) is written as 10 20 100 50.
    vtq::ap::setBBox(form, rect);
    vtq::ap::setMatrix(form, fz_identity);
    const float black[3] = {0, 0, 0};
    const float* c = rgb ? rgb : black;
    vtq::ap::storeContent(m_document, form,
                          "q\n/DeviceRGB CS\n/DeviceRGB cs\n" + fixed({c[0], c[1], c[2]}) + " scn\n1 0 0 1 0 0 cm\n" +
                              fixed({rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0}) + " re\nf\nQ\n");
    return form;
}

pdf_obj* VTQPDFContentEngineFX::CreateExtGState(VTQPDFCTGstate& state)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return nullptr;
    pdf_obj* volatile dict = nullptr;
    guarded(ctx, [&] {
        dict = pdf_add_new_dict(ctx, m_document, 3);
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(ExtGState));
        pdf_dict_put_real(ctx, dict, PDF_NAME(CA), state.opacity);
        pdf_dict_put_real(ctx, dict, PDF_NAME(ca), state.opacity);
    });
    return dict;
}

std::string VTQPDFContentEngineFX::RealizeResource(pdf_obj* object, pdf_obj* resources, const std::string& prefix)
{
    // The :: reaches the free function. Without it the lookup would stop at this method, which
    // takes no document.
    return ::RealizeResource(m_document, object, resources, prefix);
}
