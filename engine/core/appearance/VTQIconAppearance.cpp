// Appearances for the annotations that name their look (stamps, file attachments, notes) and
// come without one: drawn once, in the annotation's own box, as other readers draw them.

#include "core/appearance/VTQIconAppearance.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/appearance/VTQAPStampParts.h"
#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/appearance/VTQPDFAPTextStampFX.h"
#include "core/appearance/VTQStandardStamps.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>

using vtq::guarded;

namespace {

// The standard names of PDF that the kit's own stamps do not draw: their words and the colour
// set of their frame (1 red, 2 green, 3 blue).
const struct {
    const char* name;
    const char* words;
    int colors;
} kOtherStandardStamps[] = {
    {"AsIs", "AS IS", 3},      {"Departmental", "DEPARTMENTAL", 3}, {"Experimental", "EXPERIMENTAL", 3},
    {"Expired", "EXPIRED", 1}, {"Sold", "SOLD", 2},                 {"TopSecret", "TOP SECRET", 1},
};

// The note icons' own yellow, for icons whose annotation has no colour.
const float kNoteYellow[3] = {1, 0.819611f, 0};

// Fill and stroke operators of an annotation colour (/C of one, three or four components).
struct IconColor {
    std::string fill, stroke;
};

IconColor iconColor(fz_context* ctx, pdf_obj* dict)
{
    float c[4] = {kNoteYellow[0], kNoteYellow[1], kNoteYellow[2], 0};
    int n = 3;
    guarded(ctx, [&] {
        pdf_obj* color = pdf_dict_get(ctx, dict, PDF_NAME(C));
        const int len = pdf_array_len(ctx, color);
        if (len != 1 && len != 3 && len != 4)
            return;
        for (int i = 0; i < len; ++i)
            c[i] = vtq::ap::clamp01(pdf_array_get_real(ctx, color, i));
        n = len;
    });
    VTQAPContent fill, stroke;
    GenerateColorApStream(fill, c, n, true);
    GenerateColorApStream(stroke, c, n, false);
    // Without the line end, as the note icons write their fill.
    auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == '\n')
            s.pop_back();
        return s;
    };
    return {trimmed(fill.str()), trimmed(stroke.str())};
}

void arc(VTQAPContent& out, float fromX, float toX, float y, bool up)
{
    // A half circle from one point to the other, above or below them, in two quarters.
    const float k = 0.552285f, r = (toX - fromX) / 2, cx = fromX + r, lift = (up ? 1 : -1) * std::abs(r);
    out.point(fromX, y + k * lift) << " ";
    out.point(cx - k * r, y + lift) << " ";
    out.point(cx, y + lift) << " c\n";
    out.point(cx + k * r, y + lift) << " ";
    out.point(toX, y + k * lift) << " ";
    out.point(toX, y) << " c\n";
}

// A file attachment icon in a 20 by 20 box, and the part of the box it covers.
struct Icon {
    std::string content;
    fz_rect box;
};

Icon attachmentIcon(const std::string& name, const IconColor& color)
{
    VTQAPContent out;
    out << "q\n1 j\n0 G\n";
    if (name == "Graph") {
        out << color.fill << "\n0.59 w\n2.5 2.5 15 15 re\nb\n"
            << "1 w\n5 15.5 m\n5 5 l\n15.5 5 l\nS\n5 7 m\n8.5 11 l\n11 9 l\n15 14 l\nS\n";
        out << "Q\n";
        return {out.str(), {2, 2, 18, 18}};
    }
    if (name == "Paperclip") {
        // The wire drawn twice: a black outline, then its colour along the middle.
        VTQAPContent wire;
        wire << "5 7 m\n5 13 l\n";
        arc(wire, 5, 15, 13, true);
        wire << "15 6 l\n";
        arc(wire, 15, 8, 6, false);
        wire << "8 13 l\n";
        arc(wire, 8, 12, 13, true);
        wire << "12 8 l\n";
        out << "1 J\n2.2 w\n" << wire << "S\n" << color.stroke << "\n1.2 w\n" << wire << "S\nQ\n";
        return {out.str(), {3.5f, 1.5f, 16.5f, 19}};
    }
    if (name == "Tag") {
        out << color.fill << "\n0.59 w\n1.5 10 m\n6.5 15.5 l\n18.5 15.5 l\n18.5 4.5 l\n6.5 4.5 l\nh\nb\n1 g\n";
        vtq_printf_circle(out, 6.5f, 10, 1.4f);
        out << "b\nQ\n";
        return {out.str(), {1, 4, 19, 16}};
    }
    // The push pin: head, neck and collar in one outline, then the needle.
    out << color.fill << "\n0.59 w\n6 18.5 m\n14 18.5 l\n14 16.5 l\n12 15.5 l\n12 11.5 l\n15.5 9.5 l\n15.5 8.5 l\n"
        << "4.5 8.5 l\n4.5 9.5 l\n8 11.5 l\n8 15.5 l\n6 16.5 l\nh\nb\n1 w\n1 J\n10 8.5 m\n10 1.5 l\nS\nQ\n";
    return {out.str(), {4, 1, 16, 19}};
}

std::string nameEntry(fz_context* ctx, pdf_obj* dict, const char* fallback)
{
    std::string name;
    guarded(ctx, [&] {
        pdf_obj* entry = pdf_dict_get(ctx, dict, PDF_NAME(Name));
        if (pdf_is_name(ctx, entry))
            name = pdf_to_name(ctx, entry);
    });
    return name.empty() ? fallback : name;
}

// Widens or heightens the stream's box about its centre to the rectangle's proportions, so that
// readers, who stretch the box onto the rectangle, scale the drawing alike in both directions.
void fitToRect(pdf_obj* stream, fz_rect drawing, const fz_rect& rect)
{
    const float w = drawing.x1 - drawing.x0, h = drawing.y1 - drawing.y0;
    const float rw = rect.x1 - rect.x0, rh = rect.y1 - rect.y0;
    if (!(w > 0 && h > 0 && rw > 0 && rh > 0))
        return;
    if (rw / rh > w / h) {
        const float grow = (h * rw / rh - w) / 2;
        drawing.x0 -= grow;
        drawing.x1 += grow;
    } else {
        const float grow = (w * rh / rw - h) / 2;
        drawing.y0 -= grow;
        drawing.y1 += grow;
    }
    vtq::ap::setBBox(stream, drawing);
    vtq::ap::setMatrix(stream, fz_identity);
}

bool drawStamp(fz_context* ctx, pdf_document* doc, pdf_obj* dict, const fz_rect& rect)
{
    const std::string name = nameEntry(ctx, dict, "Draft");
    if (vtq::stamps::findStandardStamp(name.c_str()))
        return VTQCreateStandardStampAP(doc, dict, name.c_str(), 0) != 0;
    std::string words = name;
    int colors = 3;
    for (const auto& stamp : kOtherStandardStamps)
        if (name == stamp.name) {
            words = stamp.words;
            colors = stamp.colors;
        }
    float opacity = 1;
    guarded(ctx, [&] {
        pdf_obj* ca = pdf_dict_get(ctx, dict, PDF_NAME(CA));
        if (pdf_is_number(ctx, ca))
            opacity = vtq::ap::clamp01(pdf_to_real(ctx, ca));
    });
    VTQPDFAPTextStampFX badge;
    badge.SetContent(vtq::nav::utf16FromUTF8(words));
    badge.SetFontName("Helvetica");
    badge.SetTextStampShape(0);
    badge.SetTextStampColor(colors);
    badge.SetRect({0, 0, rect.x1 - rect.x0, rect.y1 - rect.y0});
    return badge.GenerateApStream(doc, dict, opacity, 0, 0);
}

}  // namespace

bool VTQIconNeedsAppearance(const VTQPDFAnnotation& annotation)
{
    fz_context* ctx = vtq::ctx();
    const VTQ_ANNOTATION_TYPE type = annotation.GetType();
    pdf_obj* dict = annotation.GetDict();
    if (!ctx || !dict || (type != VTQ_ANNOTATION_STAMP && type != VTQ_ANNOTATION_FILEATTACHMENT && type != VTQ_ANNOTATION_TEXT))
        return false;
    volatile bool needs = false;
    guarded(ctx, [&] {
        pdf_obj* normal = pdf_dict_getp(ctx, dict, "AP/N");
        const fz_rect rect = pdf_dict_get_rect(ctx, dict, PDF_NAME(Rect));
        needs = !pdf_is_dict(ctx, normal) && !pdf_is_stream(ctx, normal) && rect.x1 > rect.x0 && rect.y1 > rect.y0 &&
                !(type == VTQ_ANNOTATION_TEXT && pdf_dict_get(ctx, dict, PDF_NAME(IRT)));
    });
    return needs;
}

int VTQMakeIconAppearance(VTQPDFAnnotation& annotation)
{
    if (!VTQIconNeedsAppearance(annotation) || !annotation.GetDocument() || !annotation.GetDocument()->GetDocument())
        return 0;
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = annotation.GetDocument()->GetDocument();
    pdf_obj* dict = annotation.GetDict();
    volatile bool hadAP = false;
    fz_rect rect = fz_empty_rect;
    guarded(ctx, [&] {
        hadAP = pdf_dict_get(ctx, dict, PDF_NAME(AP)) != nullptr;
        rect = pdf_dict_get_rect(ctx, dict, PDF_NAME(Rect));
    });

    bool drawn = false;
    if (annotation.GetType() == VTQ_ANNOTATION_STAMP) {
        drawn = drawStamp(ctx, doc, dict, rect);
    } else if (pdf_obj* stream = vtq::ap::lookupAppearance(doc, dict)) {
        const IconColor color = iconColor(ctx, dict);
        Icon icon;
        if (annotation.GetType() == VTQ_ANNOTATION_TEXT) {
            icon = {VTQNoteIcon(nameEntry(ctx, dict, "Note"), color.fill), {0, 0, 20, 20}};
            // Several icons paint their background under the state "GS0": it is defined, empty.
            if (icon.content.find("/GS0 gs") != std::string::npos)
                vtq::ap::ensureEmptyState(doc, stream, "GS0");
        } else {
            icon = attachmentIcon(nameEntry(ctx, dict, "PushPin"), color);
        }
        // At its own size in the rectangle's upper left corner, smaller only in a smaller
        // rectangle: the box reaches from there over the whole rectangle.
        const fz_rect b = icon.box;
        const float rw = rect.x1 - rect.x0, rh = rect.y1 - rect.y0;
        const float s = std::min({1.0f, rw / (b.x1 - b.x0), rh / (b.y1 - b.y0)});
        icon.box = {b.x0, b.y1 - rh / s, b.x0 + rw / s, b.y1};
        vtq::ap::setBBox(stream, icon.box);
        drawn = vtq::ap::storeContent(doc, stream, icon.content);
    }
    pdf_obj* stream = nullptr;
    guarded(ctx, [&] {
        pdf_obj* normal = pdf_dict_getp(ctx, dict, "AP/N");
        stream = pdf_is_stream(ctx, normal) ? normal : nullptr;
    });
    if (drawn && stream) {
        fitToRect(stream, vtq::ap::rectEntry(stream, "BBox"), rect);
        return 1;
    }
    // What a failed drawing began goes again: the annotation stays as the file had it.
    guarded(ctx, [&] {
        pdf_obj* made = pdf_dict_getp(ctx, dict, "AP/N");
        if (pdf_is_indirect(ctx, made))
            pdf_delete_object(ctx, doc, pdf_to_num(ctx, made));
        if (hadAP)
            pdf_dict_del(ctx, pdf_dict_get(ctx, dict, PDF_NAME(AP)), PDF_NAME(N));
        else
            pdf_dict_del(ctx, dict, PDF_NAME(AP));
    });
    return 0;
}
