// Free-text appearances: the plain box, the banner with its notch, the box styled by rich text
// (with the callout line of a callout), and the one-line text of signature widgets.

#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/appearance/VTQPDFAPFreeText.h"

#include "core/annots/VTQPrivateKeys.h"
#include "core/appearance/VTQAPObjects.h"
#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQCompositeFont.h"
#include "core/appearance/VTQDocumentFaces.h"
#include "core/appearance/VTQLineEndings.h"
#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>

using vtq::guarded;

namespace {

// The font map of a free text: the given font file under its resource name, else `fallback`.
std::unique_ptr<VTQRS_FontMap> freeTextFontMap(pdf_document* doc, pdf_obj* stream, pdf_obj* resources, const char* fontPath,
                                              const char* fontName, const std::string& fallback)
{
    auto map = std::make_unique<VTQRS_FontMap>(doc, resources);
    map->SetOwner(pdf_to_num(vtq::ctx(), stream));
    // A font file needs both its path and its resource name. On this path one font serves all four
    // charsets and the fallback name plays no part.
    if (fontPath && fontName) {
        if (pdf_obj* font = AddFreeTextFont(doc, fontPath, fontName)) {
            for (FX_Charset charset : {kCharsetGB2312, kCharsetANSI, kCharsetShiftJIS, kCharsetHangul})
                map->SetDefaultFont(font, charset);
            // AddFreeTextFont hands out a reference of its own, which is given back here; the
            // form's /DR entry still holds the font.
            pdf_drop_obj(vtq::ctx(), font);
        }
        return map;
    }
    // Without a font named anywhere the text is still shown, in Helvetica.
    map->SetDefaultFont(fallback.empty() ? std::string("Helvetica") : fallback);
    return map;
}

// The numbers of the annotation's /CL when it holds exactly 4 or 6 of them.
std::vector<float> calloutNumbers(pdf_obj* dict)
{
    fz_context* ctx = vtq::ctx();
    std::vector<float> values;
    guarded(ctx, [&] {
        pdf_obj* cl = pdf_dict_gets(ctx, dict, "CL");
        // A missing /CL has length 0, so an annotation without a callout line ends here with an
        // empty list.
        const int n = pdf_array_len(ctx, cl);
        if (n != 4 && n != 6)
            return;
        for (int i = 0; i < n; ++i) {
            pdf_obj* v = pdf_array_get(ctx, cl, i);
            if (!pdf_is_number(ctx, v))
                return;
            values.push_back(pdf_to_real(ctx, v));
        }
    });
    if (values.size() != 4 && values.size() != 6)
        values.clear();
    return values;
}

// Takes a corner and a size, as the re operator does, and not two corners like fz_rect.
void rectLine(VTQAPContent& out, float x, float y, float w, float h)
{
    out << x << " " << y << " " << w << " " << h << " re\n";
}

}  // namespace

// Walks from the document's root through /AcroForm and /DR to /Font, making each level that is
// missing, then looks the name up before it loads anything. A second call with the same name
// therefore returns the first font, even if the path differs. The caller must drop the result.
pdf_obj* AddFreeTextFont(pdf_document* document, const char* fontPath, const char* fontName)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !fontPath || !fontName)
        return nullptr;
    // Both are set inside the guarded block and read after it, where an error may have jumped out,
    // hence volatile.
    pdf_obj* volatile result = nullptr;
    fz_font* volatile font = nullptr;
    guarded(ctx, [&] {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, document), PDF_NAME(Root));
        pdf_obj* form = pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
        if (!pdf_is_dict(ctx, form)) {
            form = pdf_add_new_dict(ctx, document, 4);
            // The root takes over the reference to the new dictionary, and form stays usable
            // because the root now holds it.
            pdf_dict_put_drop(ctx, root, PDF_NAME(AcroForm), form);
            // A form dictionary lists its fields, none yet; readers refuse one without the list.
            pdf_dict_put_array(ctx, form, PDF_NAME(Fields), 0);
        }
        pdf_obj* dr = pdf_dict_get(ctx, form, PDF_NAME(DR));
        if (!pdf_is_dict(ctx, dr))
            dr = pdf_dict_put_dict(ctx, form, PDF_NAME(DR), 2);
        pdf_obj* fonts = pdf_dict_get(ctx, dr, PDF_NAME(Font));
        // Every entry must be a dictionary. A single one that is not makes the whole /Font
        // dictionary give way to an empty one, along with the other names in it.
        bool valid = pdf_is_dict(ctx, fonts);
        for (int i = 0; valid && i < pdf_dict_len(ctx, fonts); ++i)
            valid = pdf_is_dict(ctx, pdf_dict_get_val(ctx, fonts, i));
        if (!valid)
            fonts = pdf_dict_put_dict(ctx, dr, PDF_NAME(Font), 2);
        if (pdf_obj* known = pdf_dict_gets(ctx, fonts, fontName)) {
            // The lookup only lends the object, so a reference is added for the caller. This
            // return comes before /DA is touched: a known font changes nothing more in the form.
            result = pdf_keep_obj(ctx, known);
            return;
        }
        pdf_obj* da = pdf_dict_get(ctx, form, PDF_NAME(DA));
        // Only a missing or empty default appearance is filled in; one that the form already has
        // is kept.
        if (!pdf_is_string(ctx, da) || pdf_to_str_len(ctx, da) == 0)
            pdf_dict_put_text_string(ctx, form, PDF_NAME(DA), "0 0 0 rg /Helvetica 14 Tf 0 0 0 RG");
        // A TrueType or OpenType face is one of the document's faces, cut to what its text
        // shows; other programs (Type 1) go in whole.
        pdf_obj* ref = VTQDocumentFaces::FontForFile(document, fontPath, 0);
        if (!ref) {
            font = VTQLoadFaceAlone(ctx, fontPath, 0);
            ref = pdf_add_cid_font(ctx, document, font);
        }
        pdf_dict_puts(ctx, fonts, fontName, ref);
        // pdf_dict_puts adds a reference for the dictionary, so the one held here passes to the
        // caller.
        result = ref;
    });
    // Runs after success and failure alike; font is still null when the face came from the
    // document's faces, and dropping null does nothing.
    fz_drop_font(ctx, font);
    return result;
}

// Works out the text box first, then widens the rectangle around the knee and the ending, and last
// writes the differences that lead from the new rectangle back to the same text box. It changes
// only the annotation's entries and draws nothing.
void expandFreetextCalloutRect(pdf_document* doc, pdf_obj* annotation, VTQ_LINETYPE ending, float width)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !annotation || ending == VTQ_LINETYPE_UNKNOWN || width < 0)
        return;
    const std::vector<float> cl = calloutNumbers(annotation);
    if (cl.empty())
        return;
    VTQAPEntries entries(doc, annotation);
    _VTQ_RECT r, rd;
    entries.GetRect(&r);
    entries.dictEngine().GetFreetextRectDiff(rd);
    // The text box is /Rect less its differences, and it must be taken before /Rect is overwritten
    // below.
    const fz_rect inner = {r.left + rd.left, r.bottom + rd.bottom, r.right - rd.right, r.top - rd.top};
    float extent = 0, inset = 0;
    // With no content to write to, the call serves only to learn how far the ending extends.
    drawLineTail(ending, nullptr, cl[0], cl[1], width, extent, inset);
    fz_rect grown = {r.left, r.bottom, r.right, r.top};
    grown = vtq::ap::unite(grown, {cl[2], cl[3], cl[2], cl[3]});
    grown = vtq::ap::unite(grown, vtq::ap::squareAround(cl[0], cl[1], extent));
    _VTQ_RECT rect{grown.x0, grown.y0, grown.x1, grown.y1};
    entries.SetRect(&rect);
    // Each side's difference is the distance from the grown rectangle to the unchanged text box.
    // If a rectangle starting at x = 100 without a difference grows to start at 40, the left
    // difference becomes 60 and the text still starts at 100.
    _VTQ_RECT diff{inner.x0 - grown.x0, inner.y0 - grown.y0, grown.x1 - inner.x1, grown.y1 - inner.y1};
    entries.dictEngine().SetFreetextRectDiff(diff);
}

VTQAPContent drawFreetextTailType(const VTQAPContent& prefix, float x0, float y0, float x1, float y1,
                                  VTQ_LINETYPE ending, float width, float& insetX, float& insetY, float& extent)
{
    VTQAPContent out;
    out << prefix;
    const float L = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    // Two points that coincide give the line no direction: the ending then points along +x.
    const float c = L > 0 ? (x1 - x0) / L : 1.0f, s = L > 0 ? (y1 - y0) / L : 0.0f;
    // Turns about (x0, y0), so the ending can be drawn as if the line ran level to (x0 + L, y0).
    // From (0, 0) to (30, 40), L is 50, c is 0.6 and s is 0.8, and what is drawn at (50, 0) lands
    // on (30, 40).
    out.matrix({c, s, -s, c, x0 - x0 * c + y0 * s, y0 - x0 * s - y0 * c});
    float lineInset = 0;
    const bool drawn = drawLineTail(ending, &out, x0 + L, y0, width, extent, lineInset);
    // Closes the q that the prefix opened, so neither the turn nor the pen settings reach what
    // follows.
    out << "Q\n";
    insetX = insetY = 0;
    if (drawn) {
        // The inset is measured along the level line and is split here into page directions: 10 on
        // the line above gives (6, 8), so the caller stops at (24, 32). An ending that was not
        // drawn leaves both at 0, and the line runs to the point itself.
        insetX = c * lineInset;
        insetY = s * lineInset;
    }
    return out;
}

// Builds the plain box in two parts: the text, laid out in the stream's /BBox, and the frame,
// sized from the annotation's /Rect. They are joined only at the end, because a typewriter text
// goes without the frame.
int VTQPDFAPEngineFX::UpdateFreetextAP(int rotation, const char* fontPath, const char* fontName)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* stream = vtq::ap::lookupAppearance(m_doc, m_dict);
    if (!ctx || !stream)
        return 0;
    VTQ_FREETEXT_DA da;
    const bool hasDa = m_entries.GetFreetextDa(&da) != 0;
    pdf_obj* resources = vtq::ap::resourcesOf(m_doc, stream);
    auto map = freeTextFontMap(m_doc, stream, resources, fontPath, fontName, hasDa ? da.fontName : std::string());
    VTQPDFAPTextFX layout(m_doc);
    layout.SetFontMap(map.get());

    const bool turned = rotation == 1 || rotation == 3;
    const fz_rect bbox = vtq::ap::rectEntry(stream, "BBox");
    float w = bbox.x1 - bbox.x0, h = bbox.y1 - bbox.y0;
    float borderWidth = 1;
    m_entries.GetBorderWidth(&borderWidth);
    // The content is laid out upright in a box with exchanged sides, and the matrix then turns it
    // into the place of the old box.
    if (turned)
        std::swap(w, h);
    vtq::ap::setBBox(stream, {0, 0, w, h});
    // The frame's path runs along the edge of the box, so half of its stroke falls inside; the
    // text keeps clear of that half.
    const float b = borderWidth / 2;
    layout.SetTextRect({b, b, w - b, h - b});
    vtq::ap::setMatrix(stream, vtq::ap::quarterTurnMatrix(rotation));

    layout.SetAlignment(m_entries.dictEngine().GetFreetextAlignment());
    // A missing default appearance, or a size of 0 in it, means that the size is fitted to the
    // box.
    if (hasDa && std::fabs(da.fontSize) >= 0.0001f)
        layout.SetFontSize(da.fontSize);
    else
        layout.SetAutoFontSize(true);
    layout.SetMultiLine(true);
    layout.SetAutoReturn(true);
    layout.Initialize();
    layout.SetText(m_entries.GetContents());
    const std::string ops = vtq::ap::textOperators(layout, {0, 0});

    VTQAPContent text;
    if (!ops.empty()) {
        text << "/Tx BMC\n" << "q\n";
        if (hasDa)
            GenerateColorApStream(text, da.color, da.colorComponents, true);
        float opacity = 1;
        // The graphics state is entered in the resources and selected in the content together,
        // since the gs operator needs its name to exist there. Without an opacity neither is
        // written.
        if (m_entries.GetTransparency(&opacity)) {
            const float a = vtq::ap::clamp01(opacity);
            vtq::ap::setOpacityState(m_doc, stream, "FXE1", true, a, true, a);
            text << "/FXE1 gs\n";
        }
        text << "BT\n" << ops << "ET\n" << "Q\nEMC\n";
    }

    // The sides are read anew from /Rect, so they need the same exchange as the box above.
    _VTQ_RECT rect;
    if (!m_entries.GetRect(&rect))
        return 0;
    float rw = rect.right - rect.left, rh = rect.top - rect.bottom;
    if (turned)
        std::swap(rw, rh);
    std::string content;
    if (m_entries.dictEngine().GetFreetextIntention() == VTQ_FREETEXT_INTENT_TYPEWRITER) {
        content = text.str();
    } else {
        auto border = vtq::ap::rectanglePath({0, 0, rw, rh});
        // A border this thin gets no stroke at all, since a PDF line of width 0 would still show
        // as the thinnest line the device can draw.
        if (borderWidth > 0.01f) {
            border->stroke = true;
            border->graphState.lineWidth = borderWidth;
            float r, g, bl;
            if (m_entries.dictEngine().GetBordorRGBColor(&r, &g, &bl))
                border->graphState.stroke = vtq::ap::rgbColor(r, g, bl);
            float opacity;
            // An opacity outside 0 to 1 is passed over here and the path keeps its default.
            if (m_entries.GetTransparency(&opacity) && opacity >= 0 && opacity <= 1)
                border->graphState.strokeAlpha = opacity;
        }
        auto background = vtq::ap::rectanglePath({0, 0, rw, rh});
        float r, g, bl;
        // For this kind the annotation's colour is the background, and without one the rectangle
        // is not filled.
        if (m_entries.GetRGBColor(&r, &g, &bl)) {
            background->fillMode = 1;
            background->graphState.fill = vtq::ap::rgbColor(r, g, bl);
        }
        float fillOpacity;
        if (m_entries.GetFilledTransparency(&fillOpacity) && fillOpacity >= 0 && fillOpacity <= 1)
            background->graphState.fillAlpha = fillOpacity;
        // Later content paints over earlier content, so the order is background, text, border.
        // Each path object is handed over when its text is made and cannot be used after that.
        content = vtq::ap::objectText(m_doc, stream, std::move(background)) + " " + text.str() + " " +
                  vtq::ap::objectText(m_doc, stream, std::move(border));
    }
    return vtq::ap::storeContent(m_doc, stream, content) ? 1 : 0;
}

// Draws a banner whose right side is cut by a notch. The text is laid out twice: once to learn its
// natural size, which may widen the annotation's rectangle, and again inside the final rectangle.
int VTQPDFAPEngineFX::UpdateFreetextAPWithShape(int rotation, const char* fontPath, const char* fontName)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* stream = vtq::ap::lookupAppearance(m_doc, m_dict);
    _VTQ_RECT rect;
    if (!ctx || !stream || !m_entries.GetRect(&rect))
        return 0;
    pdf_obj* resources = vtq::ap::resourcesOf(m_doc, stream);
    float stroke[3], fill[3];
    // Here the annotation's colour draws the outline and its fill colour the inside, whereas the
    // plain box uses the first of them as its background.
    const bool hasStroke = m_entries.GetRGBColor(&stroke[0], &stroke[1], &stroke[2]) != 0;
    const bool hasFill = m_entries.GetFilledRGBColor(&fill[0], &fill[1], &fill[2]) != 0;
    float strokeOpacity = 0, fillOpacity = 0;
    if (!m_entries.GetTransparency(&strokeOpacity))
        strokeOpacity = 0;
    if (!m_entries.GetFilledTransparency(&fillOpacity))
        fillOpacity = 0;
    float w = 1;
    m_entries.GetBorderWidth(&w);
    const int alignment = m_entries.dictEngine().GetFreetextAlignment();
    VTQ_FREETEXT_DA da;
    const bool hasDa = m_entries.GetFreetextDa(&da) != 0;
    // The fraction is cut off, so 12.7 becomes 12; without a default appearance the size is 0.
    const float fontSize = hasDa ? float(int(da.fontSize)) : 0.0f;

    auto map = freeTextFontMap(m_doc, stream, resources, fontPath, fontName, hasDa ? da.fontName : std::string());
    VTQPDFAPTextFX layout(m_doc);
    layout.SetFontMap(map.get());
    layout.SetMultiLine(true);
    layout.SetAutoReturn(false);
    layout.SetFontSize(fontSize);
    layout.SetAlignment(alignment);
    layout.Initialize();
    const std::string contents = m_entries.GetContents();
    layout.SetText(contents);
    const fz_rect measured = layout.GetContentRect();
    const float cw = measured.x1 - measured.x0, ch = measured.y1 - measured.y0;

    const bool turned = rotation == 1 || rotation == 3;
    if (turned)
        std::swap(rect.right, rect.top);
    const float W = rect.right - rect.left, H = rect.top - rect.bottom;
    // The notch is 15 percent of the width deep, up to 50: a width of 200 gives 30, a width of 400
    // gives 50 and not 60.
    const float J = std::min(50.0f, 0.15f * W);
    // Text and notch must fit side by side. With a width of 200, J is 30; text 190 wide needs 220,
    // so with a border of 1 the new width is 190 + 30 + 2 = 222. J is not worked out again and
    // keeps the depth from the old width.
    if (cw + J > W) {
        rect.right = rect.left + cw + J + 2 * w;
        m_entries.SetRect(&rect);
    }
    _VTQ_RECT stored;
    m_entries.GetRect(&stored);
    if (turned)
        std::swap(stored.right, stored.top);
    // This box starts at the rectangle's own corner and not at the origin, and the outline below
    // uses the same coordinates.
    vtq::ap::setBBox(stream, {stored.left, stored.bottom, stored.right, stored.top});
    layout.SetTextRect({stored.left, stored.bottom, stored.right - J, stored.bottom + ch});
    layout.SetText(contents);
    vtq::ap::setMatrix(stream, vtq::ap::quarterTurnMatrix(rotation));

    const bool state = vtq::ap::setExplicitOpacity(m_doc, stream, strokeOpacity, fillOpacity);
    VTQAPContent out;
    vtq::ap::shapeStart(out, hasStroke ? stroke : nullptr, hasFill ? fill : nullptr, w, state);
    // The path lies half a border inside the rectangle, so the whole stroke stays within it.
    const float half = w / 2;
    const float X1 = rect.left + half, Y1 = rect.bottom + half, X2 = rect.right - half, Y2 = rect.top - half;
    const double M = (double(Y1) + double(Y2)) * 0.5;
    out.point(X1, Y1) << " m ";
    out.point(X1, Y2) << " l ";
    out.point(X2, Y2) << " l ";
    // The notch's tip lies J in from the right side at half height; the two points around it are
    // the right corners.
    out << (X2 - J) << " " << M << " l ";
    out.point(X2, Y1) << " l ";
    out << " h ";
    // With both colours the path is filled and stroked in one step by B; S only strokes and f only
    // fills.
    out << (hasStroke && hasFill ? "B\n" : hasStroke ? "S\n" : hasFill ? "f\n" : "");
    out << "Q";

    // The text rectangle is only as high as the text and sits at the bottom, so the text is raised
    // by half of the free height: 15 for a height of 50 and text 20 high.
    const std::string ops = vtq::ap::textOperators(layout, {w, (H - ch) * 0.5f});
    if (!ops.empty()) {
        out << "/Tx BMC\n" << "q\n";
        if (hasDa)
            GenerateColorApStream(out, da.color, da.colorComponents, true);
        out << "BT\n" << ops << "ET\n" << "Q\nEMC\n";
    }
    vtq::ap::storeContent(m_doc, stream, out.str());
    // The new number's reference goes over to the dictionary, so nothing is left to drop here.
    guarded(ctx, [&] { pdf_dict_puts_drop(ctx, m_dict, vtq::keys::kFreetextStyle, pdf_new_int(ctx, 1)); });
    return 1;
}

// Draws the whole text in a single style, gathered from the default appearance and the rich text.
// For a callout the rectangle is enlarged first, then the frame is drawn around the inner text box
// and the line with its ending outside it.
int VTQPDFAPEngineFX::UpdateFreetextAPWithRichText(int rotation)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    VTQPDFDictEngine& dict = m_entries.dictEngine();
    VTQ_FREETEXT_DA da;
    const bool hasDa = m_entries.GetFreetextDa(&da) != 0;
    // A component of -1 marks a colour that was not given. Only a default appearance with three
    // components counts here; gray and CMYK come back later for the text alone.
    float daRGB[3] = {-1, -1, -1};
    if (hasDa && da.colorComponents == 3)
        std::copy(da.color, da.color + 3, daRGB);
    float size = hasDa ? da.fontSize : -1;

    VTQBorderStyle border;
    m_entries.GetBorderStyle(border);
    const float w = border.width;
    const int intent = dict.GetFreetextIntention();
    const VTQ_LINETYPE ending = intent == VTQ_FREETEXT_INTENT_CALLOUT ? dict.GetFreetextLineEnding() : VTQ_LINETYPE_UNKNOWN;
    // This has to come before the differences and the rectangle are read below: both must be the
    // enlarged ones, or the frame and the callout line would be placed by the old values.
    if (intent == VTQ_FREETEXT_INTENT_CALLOUT)
        expandFreetextCalloutRect(m_doc, m_dict, ending, w);

    pdf_obj* stream = vtq::ap::lookupAppearance(m_doc, m_dict);
    if (!stream)
        return 0;
    std::string contents = m_entries.GetContents();
    float fill[3] = {-1, -1, -1};
    // The annotation's colour is the background; after a failed read all three components go back
    // to -1, so no half-read colour is used.
    if (!m_entries.GetRGBColor(&fill[0], &fill[1], &fill[2]))
        fill[0] = fill[1] = fill[2] = -1;
    float opacity = 1;
    if (!m_entries.GetTransparency(&opacity))
        opacity = 1;
    int alignment = dict.GetFreetextAlignment();

    // The style: the default appearance, then the rich text's body, then its first span.
    std::string fontName = hasDa ? da.fontName : std::string();
    float color[3] = {daRGB[0], daRGB[1], daRGB[2]};
    VTQRichText rich;
    if (dict.GetFreetextRichText(&rich)) {
        // Each value overrides the earlier one only if it is really given. With 12 in the default
        // appearance, 14 in the body and 0 in the span, the size ends as 14.
        if (rich.fontSize > 0)
            size = rich.fontSize;
        if (!rich.fontName.empty())
            fontName = rich.fontName;
        const float body[3] = {rich.red, rich.green, rich.blue};
        if (vtq::ap::isValidRGB(body))
            std::copy(body, body + 3, color);
        if (rich.alignment != -1)
            alignment = rich.alignment;
        // Only the first span of the first paragraph is consulted, and its style then holds for
        // the entire text.
        if (!rich.paragraphs.empty() && !rich.paragraphs[0].spans.empty()) {
            const VTQSpan& span = rich.paragraphs[0].spans[0];
            if (span.alignment != -1)
                alignment = span.alignment;
            const float spanColor[3] = {span.red, span.green, span.blue};
            if (vtq::ap::isValidRGB(spanColor))
                std::copy(spanColor, spanColor + 3, color);
            if (span.fontSize > 0.001f)
                size = span.fontSize;
            if (!span.fontName.empty())
                fontName = span.fontName;
        }
        const std::string plain = rich.GetContent();
        // The rich text's plain content wins over /Contents, which stays in use only when the
        // former is empty.
        if (!plain.empty())
            contents = plain;
    }

    const float a = vtq::ap::clamp01(opacity);
    vtq::ap::setOpacityState(m_doc, stream, "FXE1", true, a, true, a);
    pdf_obj* resources = vtq::ap::resourcesOf(m_doc, stream);
    VTQRS_FontMap map(m_doc, resources);
    map.SetOwner(pdf_to_num(ctx, stream));
    map.SetDefaultFont(fontName.empty() ? std::string("Helvetica") : fontName);
    VTQPDFAPTextFX layout(m_doc);
    layout.SetFontMap(&map);

    const fz_rect bbox = vtq::ap::rectEntry(stream, "BBox");
    float w0 = bbox.x1 - bbox.x0, h0 = bbox.y1 - bbox.y0;
    // The stroke lies wholly inside the frame in this kind, so the text starts a full border width
    // in, not half as in the plain box.
    fz_rect textBox = {w, w, w0 - w, h0 - w};
    float ox = 0, oy = 0, fw = w0, fh = h0;
    _VTQ_RECT rd;
    if (intent == VTQ_FREETEXT_INTENT_CALLOUT && dict.GetFreetextRectDiff(rd)) {
        // ox and oy are the frame's lower left corner, and fw and fh its upper right corner rather
        // than its size. In a box 200 wide with a left difference of 60, ox is 60 and fw is 200,
        // so the frame is 140 wide.
        textBox = {w + rd.left, w + rd.bottom, w0 - w - rd.right, h0 - w - rd.top};
        ox = rd.left;
        oy = rd.bottom;
        fw = w0 - rd.right;
        fh = h0 - rd.top;
    }
    if (rotation == 1 || rotation == 3) {
        std::swap(textBox.x1, textBox.y1);
        std::swap(w0, h0);
        std::swap(fw, fh);
    }
    vtq::ap::setBBox(stream, {0, 0, w0, h0});
    layout.SetTextRect(textBox);
    vtq::ap::setMatrix(stream, vtq::ap::quarterTurnMatrix(rotation));

    layout.SetAlignment(alignment);
    // With no size found anywhere the value is still -1, which also leads to automatic sizing.
    if (size > 0.001f)
        layout.SetFontSize(size);
    else
        layout.SetAutoFontSize(true);
    layout.SetMultiLine(true);
    layout.SetAutoReturn(true);
    layout.Initialize();
    layout.SetText(contents);
    const std::string ops = vtq::ap::textOperators(layout, {0, 0});

    VTQAPContent text;
    if (!ops.empty()) {
        text << "/Tx BMC\n" << "q\n";
        // The gathered colour comes first. Failing that, the default appearance's colour is
        // written with its own number of components, so gray or CMYK text keeps its colour.
        if (vtq::ap::isValidRGB(color))
            GenerateColorApStream(text, color, 3, true);
        else if (hasDa)
            GenerateColorApStream(text, da.color, da.colorComponents, true);
        text << "/FXE1 gs\n";
        // Makes the text box the clip without painting it, so text that is too long does not run
        // over the frame; the Q at the end lifts the clip.
        text << textBox.x0 << " " << textBox.y0 << " " << (textBox.x1 - textBox.x0) << " "
             << (textBox.y1 - textBox.y0) << " re W n\n";
        text << "BT\n" << ops << "ET\n" << "Q\nEMC\n";
    }

    VTQAPContent content;
    if (intent == VTQ_FREETEXT_INTENT_TYPEWRITER) {
        content << text;
    } else {
        if (vtq::ap::isValidRGB(fill)) {
            content << "q\n" << fill[0] << " " << fill[1] << " " << fill[2] << " rg\n"
                    << "/FXE1 gs\n" << "1 0 0 1 0 0 cm\n";
            // The fill stops where the border's inner edge begins. In a box of 100 by 50 with a
            // border of 2 the fill is 2 2 96 46 and the border's path 1 1 98 48, whose stroke
            // covers 0 to 2.
            rectLine(content, ox + w, oy + w, fw - ox - 2 * w, fh - oy - 2 * w);
            content << "F\n" << "Q" << "\n";
        }
        content << text << "\n";
        const bool dashed = border.style == VTQ_BORDER_DASHED && !border.dashes.empty();
        // The border takes its colour from the default appearance and not from the rich text,
        // which recolours the text alone. Without three components there, no border is drawn.
        if (vtq::ap::isValidRGB(daRGB) && w > 0.001f) {
            content << "q\n" << daRGB[0] << " " << daRGB[1] << " " << daRGB[2] << " RG " << w << " w\n";
            if (dashed)
                content.dash(border.dashes);
            content << "/FXE1 gs\n" << "1 0 0 1 0 0 cm\n";
            rectLine(content, ox + w / 2, oy + w / 2, fw - ox - w, fh - oy - w);
            content << "S\n" << "Q" << "\n";
        }
        const std::vector<float> cl = intent == VTQ_FREETEXT_INTENT_CALLOUT ? calloutNumbers(m_dict) : std::vector<float>();
        _VTQ_RECT rect;
        if (!cl.empty() && m_entries.GetRect(&rect)) {
            std::vector<fz_point> p;
            for (size_t i = 0; i + 1 < cl.size(); i += 2)
                p.push_back({cl[i] - rect.left, cl[i + 1] - rect.bottom});
            // Without a colour of its own in the default appearance the line is black.
            const float* lineColor = vtq::ap::isValidRGB(daRGB) ? daRGB : nullptr;
            VTQAPContent prefix;
            prefix << "q\n";
            if (lineColor)
                prefix << lineColor[0] << " " << lineColor[1] << " " << lineColor[2];
            else
                prefix << "0 0 0";
            prefix << " RG " << w << " w\n";
            if (dashed)
                prefix.dash(border.dashes);
            prefix << "/FXE1 gs\n";
            float insetX = 0, insetY = 0, extent = 0;
            // The ending points from the knee, p[1], to the first point, p[0]. It must be made
            // before the line is added to the prefix, because it starts with a copy of the prefix
            // and closes that copy's q itself.
            const VTQAPContent endingPart =
                drawFreetextTailType(prefix, p[1].x, p[1].y, p[0].x, p[0].y, ending, w, insetX, insetY, extent);
            prefix << "1 0 0 1 0 0 cm\n";
            // The line starts short of the point by the inset, so that it does not run through the
            // tip of a closed ending. It goes on to the knee, and to a third point when /CL has
            // six numbers.
            prefix.point(p[0].x - insetX, p[0].y - insetY) << " m\n";
            prefix.point(p[1].x, p[1].y) << " l\n";
            if (p.size() == 3)
                prefix.point(p[2].x, p[2].y) << " l\n";
            prefix << "S\nQ\n";
            content << prefix << endingPart << "\n";
        }
    }
    vtq::ap::storeContent(m_doc, stream, content.str());
    // Comes last because it may replace the matrix set above: an angle stored in the annotation
    // wins over the quarter turn, while at angle 0 the call changes nothing for a free text.
    RotateAPStream();
    return 1;
}

// Fits a text into the stream's box with a size and colour given by the caller, not read from the
// annotation. The third argument is used as the font size, with 0 for automatic.
int VTQPDFAPEngineFX::UpdateTextAP(const char* text, const char* fontName, int fontSize, float r, float g, float b,
                                   int rotation)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* stream = vtq::ap::lookupAppearance(m_doc, m_dict);
    if (!ctx || !stream)
        return 0;
    pdf_obj* resources = vtq::ap::resourcesOf(m_doc, stream);
    VTQRS_FontMap map(m_doc, resources);
    map.SetDefaultFont(fontName && *fontName ? fontName : "Helvetica");
    VTQPDFAPTextFX layout(m_doc);
    layout.SetFontMap(&map);
    const fz_rect bbox = vtq::ap::rectEntry(stream, "BBox");
    const float w0 = bbox.x1 - bbox.x0, h0 = bbox.y1 - bbox.y0;
    const fz_rect box = rotation == 1 || rotation == 3 ? fz_rect{0, 0, h0, w0} : fz_rect{0, 0, w0, h0};
    vtq::ap::setBBox(stream, box);
    layout.SetTextRect(box);
    layout.SetAlignment(1);
    vtq::ap::setMatrix(stream, vtq::ap::quarterTurnMatrix(rotation));
    if (fontSize != 0)
        layout.SetFontSize(float(fontSize));
    else
        layout.SetAutoFontSize(true);
    layout.Initialize();
    // A null text is treated as an empty one.
    layout.SetText(std::string(text ? text : ""));
    const fz_rect content = layout.GetContentRect();
    const float ch = content.y1 - content.y0;
    // Moves the text by half the difference of the heights: in an upright box 50 high, text 20
    // high is moved by -15, that is downwards.
    const std::string ops = vtq::ap::textOperators(layout, {0, (ch - h0) * 0.5f});
    VTQAPContent out;
    if (!ops.empty()) {
        const float rgb[3] = {r, g, b};
        out << "/Tx BMC\n" << "q\n";
        GenerateColorApStream(out, rgb, 3, true);
        out << "BT\n" << ops << "ET\n" << "Q\nEMC\n";
    }
    // Text that gives no operators is still stored, as empty content, so an earlier text does not
    // stay on show.
    return vtq::ap::storeContent(m_doc, stream, out.str()) ? 1 : 0;
}
