/*
 * Keeps the state of one redaction annotation, draws it, and turns its overlay into a form object
 * for the page. The state (areas, colours, text settings) comes from the setters or from
 * LoadRedact, and Drawredact writes it back to the dictionary and rebuilds the streams. SetAp
 * builds two forms: SetRO paints the overlay's fill and text, using layOutText for the text, and
 * GetAnnotStreamN paints the mark seen before redaction. An annotation has to be created or loaded
 * before Drawredact, which returns at once without one. GetRO runs the whole path for an
 * annotation: load, draw, take it off the page, and return the parsed overlay placed in page
 * coordinates.
 */
#include "redact/VTQPDFCipherSign.h"

#include "core/annots/VTQDefaultAppearance.h"
#include "core/appearance/VTQAPObjects.h"
#include "core/appearance/VTQGenerateAP.h"
#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/content/FormGenerator.h"
#include "core/content/VTQContentNumbers.h"
#include "core/content/VTQNumberText.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/page/VTQPDFPage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::string num(float v) { return VTQFormatNumber(v); }

// Ends with a space so that the path operator can be appended directly.
std::string point(float x, float y) { return num(x) + " " + num(y) + " "; }

fz_rect unionOf(const std::vector<fz_rect>& areas)
{
    if (areas.empty())
        return {0, 0, 0, 0};
    // The union starts from the first area, not from a zero rectangle, which would stretch the
    // result to the page origin.
    fz_rect u = areas.front();
    for (const fz_rect& r : areas)
        u = {std::min(u.x0, r.x0), std::min(u.y0, r.y0), std::max(u.x1, r.x1), std::max(u.y1, r.y1)};
    return u;
}

// The colour as RGB, each component × 255 truncated; empty without a colour space.
VTQPDFCipherSign::Color toRGB(const VTQColor& color)
{
    // Colours of any colour space go through MuPDF's conversion to device RGB, so a result always
    // has three components or none. A component of 0.5 becomes 127, as 127.5 is cut, and the clamp
    // holds values outside 0 to 1 within 0 to 255.
    fz_context* ctx = vtq::ctx();
    if (!color.colorSpace || color.n <= 0)
        return {};
    float out[3] = {0, 0, 0};
    if (!vtq::guarded(ctx, [&] {
            fz_convert_color(ctx, color.colorSpace, color.value, fz_device_rgb(ctx), out, nullptr, fz_default_color_params);
        }))
        return {};
    VTQPDFCipherSign::Color c;
    for (float v : out)
        c.push_back(std::clamp((int)(v * 255), 0, 255));
    return c;
}

// "r g b op" or "g op1", the components / 255; `fallback` when the colour has another count.
std::string colorLine(const VTQPDFCipherSign::Color& c, const char* rgbOp, const char* grayOp, const std::string& fallback)
{
    if (c.size() == 3)
        return num(c[0] / 255.f) + " " + num(c[1] / 255.f) + " " + num(c[2] / 255.f) + " " + rgbOp;
    if (c.size() == 1)
        return num(c[0] / 255.f) + " " + grayOp;
    return fallback;
}

// Replaces the numbers under a key. An array already there is emptied and refilled as the same
// object, so one that the key holds by reference keeps its object number; anything else under the
// key is replaced with a new array.
void putArray(fz_context* ctx, pdf_obj* dict, const char* key, const std::vector<float>& values)
{
    pdf_obj* array = pdf_dict_gets(ctx, dict, key);
    if (!pdf_is_array(ctx, array)) {
        pdf_dict_puts_drop(ctx, dict, key, pdf_new_array(ctx, pdf_get_bound_document(ctx, dict), 8));
        array = pdf_dict_gets(ctx, dict, key);
    }
    // Deleting from the end avoids moving the remaining entries at each step.
    while (pdf_array_len(ctx, array) > 0)
        pdf_array_delete(ctx, array, pdf_array_len(ctx, array) - 1);
    for (float v : values)
        pdf_array_push_real(ctx, array, v);
}

// Makes a stream a form XObject over `box`, keeping resources it already has and naming PDF in
// ProcSet once. Call it before text is laid out for the stream, since layOutText needs the
// Resources dictionary made here.
void putFormDict(fz_context* ctx, pdf_obj* stream, fz_rect box)
{
    pdf_obj* resources = pdf_dict_get(ctx, stream, PDF_NAME(Resources));
    if (!pdf_is_dict(ctx, resources))
        resources = pdf_dict_put_dict(ctx, stream, PDF_NAME(Resources), 2);
    pdf_obj* procSet = pdf_dict_get(ctx, resources, PDF_NAME(ProcSet));
    if (!pdf_is_array(ctx, procSet))
        procSet = pdf_dict_put_array(ctx, resources, PDF_NAME(ProcSet), 1);
    if (!pdf_array_contains(ctx, procSet, PDF_NAME(PDF)))
        pdf_array_push(ctx, procSet, PDF_NAME(PDF));
    pdf_dict_put_rect(ctx, stream, PDF_NAME(BBox), box);
    pdf_dict_put_int(ctx, stream, PDF_NAME(FormType), 1);
    pdf_dict_put(ctx, stream, PDF_NAME(Type), PDF_NAME(XObject));
    pdf_dict_put(ctx, stream, PDF_NAME(Subtype), PDF_NAME(Form));
    // Moves the box's lower left corner to the origin: for a box of {100, 200, 300, 250} the
    // matrix shifts by -100 and -200, and the form covers 0 to 200 by 0 to 50. The content itself
    // stays in page coordinates; GetRO applies the inverse to bring it back.
    pdf_dict_put_matrix(ctx, stream, PDF_NAME(Matrix), fz_translate(-box.x0, -box.y0));
}

// Replaces the stream's data with a copy of `content`, stored uncompressed. A MuPDF error is
// thrown on after the buffer is released, so the call belongs inside a guarded block.
void writeStream(fz_context* ctx, pdf_document* doc, pdf_obj* stream, const std::string& content)
{
    fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)content.data(), content.size());
    fz_try(ctx) pdf_update_stream(ctx, doc, stream, buf, 0);
    fz_always(ctx) fz_drop_buffer(ctx, buf);
    fz_catch(ctx) fz_rethrow(ctx);
}

// Adds an empty stream object to the document and returns a reference that the caller must drop.
// The dictionary and data are filled in later by putFormDict and writeStream.
pdf_obj* newStream(fz_context* ctx, pdf_document* doc)
{
    fz_buffer* buf = fz_new_buffer(ctx, 1);
    pdf_obj* stream = nullptr;
    fz_try(ctx) stream = pdf_add_stream(ctx, doc, buf, nullptr, 0);
    fz_always(ctx) fz_drop_buffer(ctx, buf);
    fz_catch(ctx) fz_rethrow(ctx);
    return stream;
}

}  // namespace

// A null page leaves m_doc null as well, and the methods that create, draw or parse check for that
// and return without doing anything.
VTQPDFCipherSign::VTQPDFCipherSign(VTQPDFPage* page)
    : m_page(page), m_ctx(vtq::ctx()), m_doc(page ? page->GetPDFDocument() : nullptr)
{
}

// Appends an empty dictionary to the page's Annots, creating that array when needed, and makes it
// the current annotation. Its type, flags, colours and appearance are written only by Drawredact.
pdf_obj* VTQPDFCipherSign::CreateRedact()
{
    if (!m_page || !m_doc)
        return nullptr;
    vtq::guarded(m_ctx, [&] {
        pdf_obj* annot = pdf_add_new_dict(m_ctx, m_doc, 8);
        pdf_obj* page = m_page->GetPageDict();
        pdf_obj* annots = pdf_dict_get(m_ctx, page, PDF_NAME(Annots));
        if (!pdf_is_array(m_ctx, annots))
            annots = pdf_dict_put_array(m_ctx, page, PDF_NAME(Annots), 1);
        pdf_array_push(m_ctx, annots, annot);
        m_annot = annot;
        // From here m_annot is a borrowed pointer, so it must not be used once the array's entry
        // is gone.
        pdf_drop_obj(m_ctx, annot);  // the page's array keeps it
    });
    return m_annot;
}

// Fills the state from an annotation's dictionary. Only the areas are cleared first: a colour,
// width, font or text that the dictionary lacks keeps the value held before. With a null
// annotation a new one is created and the held state is left as it is.
void VTQPDFCipherSign::LoadRedact(pdf_obj* annot)
{
    if (!annot) {
        CreateRedact();
        return;
    }
    m_annot = annot;
    m_areas.clear();
    vtq::guarded(m_ctx, [&] {
        pdf_obj* quads = pdf_dict_get(m_ctx, annot, PDF_NAME(QuadPoints));
        const int n = pdf_array_len(m_ctx, quads);
        // Each group of eight numbers becomes the bounding box of its four points, whatever order
        // they come in: 10 20 110 20 10 5 110 5 gives {10, 5, 110, 20}. A last group of fewer than
        // eight numbers is ignored.
        for (int i = 0; n >= 8 && i + 8 <= n; i += 8) {
            float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
            for (int k = 0; k < 8; k += 2) {
                const float x = pdf_array_get_real(m_ctx, quads, i + k), y = pdf_array_get_real(m_ctx, quads, i + k + 1);
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            m_areas.push_back({x0, y0, x1, y1});
        }
        // Without usable quads the annotation's rectangle is the single area, so later code finds
        // at least one area after a successful load.
        if (m_areas.empty()) {
            pdf_obj* rect = pdf_dict_get(m_ctx, annot, PDF_NAME(Rect));
            m_areas.push_back(rect ? pdf_to_rect(m_ctx, rect) : fz_rect{0, 0, 0, 0});
        }
        // The overlay form is read before the annotation's own keys, so that IC and DA below
        // override the colours and text settings found in its content.
        pdf_obj* ro = pdf_dict_gets(m_ctx, annot, "RO");
        if (pdf_is_stream(m_ctx, ro))
            readOverlayObjects(ro);
        pdf_obj* bs = pdf_dict_get(m_ctx, annot, PDF_NAME(BS));
        pdf_obj* border = pdf_dict_get(m_ctx, annot, PDF_NAME(Border));
        // The width in the BS dictionary wins over the third number of the Border array; with
        // neither, the held width stays.
        if (pdf_is_number(m_ctx, pdf_dict_get(m_ctx, bs, PDF_NAME(W))))
            m_borderWidth = pdf_dict_get_real(m_ctx, bs, PDF_NAME(W));
        else if (pdf_array_len(m_ctx, border) > 2)
            m_borderWidth = pdf_array_get_real(m_ctx, border, 2);
        auto readColor = [&](const char* key, Color& color) {
            pdf_obj* array = pdf_dict_gets(m_ctx, annot, key);
            const int len = pdf_array_len(m_ctx, array);
            // A missing or empty array leaves the held colour alone.
            if (len == 0)
                return;
            color.clear();
            // The count of components is kept as read, so a colour can hold one, three or another
            // number of values. colorLine uses its fallback for counts other than one and three,
            // and writeColor stores only colours of three.
            for (int i = 0; i < len; ++i)
                color.push_back((int)(pdf_array_get_real(m_ctx, array, i) * 255));
        };
        readColor("IC", m_fill);
        readColor("AFC", m_markFill);
        readColor("OC", m_markStroke);
        pdf_obj* da = pdf_dict_get(m_ctx, annot, PDF_NAME(DA));
        if (pdf_is_string(m_ctx, da) && pdf_to_str_len(m_ctx, da) > 0)
            ReadDA(std::string(pdf_to_str_buf(m_ctx, da), pdf_to_str_len(m_ctx, da)));
        pdf_obj* text = pdf_dict_gets(m_ctx, annot, "OverlayText");
        if (pdf_is_string(m_ctx, text) && pdf_to_str_len(m_ctx, text) > 0)
            m_overlayText.assign(pdf_to_str_buf(m_ctx, text), pdf_to_str_len(m_ctx, text));
        // Unlike the values above, these two are set at every load: a missing Q gives 0 and a
        // missing Repeat gives false.
        m_alignment = pdf_dict_get_int(m_ctx, annot, PDF_NAME(Q));
        m_repeat = pdf_to_bool(m_ctx, pdf_dict_gets(m_ctx, annot, "Repeat"));
    });
}

void VTQPDFCipherSign::takeTextState(const VTQTextObject& text)
{
    m_charSpace = text.textState.charSpace;
    m_wordSpace = text.textState.wordSpace;
    m_fontSize = text.textState.size;
}

// Recovers the fill and text settings from an overlay's drawn content. Objects are visited in turn
// and each overwrites the one before, so the last filled path and the last text object decide.
void VTQPDFCipherSign::readOverlayObjects(pdf_obj* ro)
{
    auto form = FormGenerator::ParseForm(m_doc, ro);
    if (!form)
        return;
    VTQForEachPageObject(form->objects, [&](const VTQPageObject& object, int) {
        const VTQGraphState& gs = object.graphState;
        if (object.type() == VTQPageObjectPath && static_cast<const VTQPathObject&>(object).fillMode && gs.fill.colorSpace)
            m_fill = toRGB(gs.fill);
        if (object.type() != VTQPageObjectText)
            return;
        takeTextState(static_cast<const VTQTextObject&>(object));
        if (gs.fill.colorSpace)
            m_textFill = toRGB(gs.fill);
        if (gs.stroke.colorSpace)
            m_textStroke = toRGB(gs.stroke);
    });
}

// Builds the default appearance string from the held text state and stores it when there is an
// annotation. An automatic size is written as 0, which ReadDA turns back into m_autoSizeToArea.
void VTQPDFCipherSign::SetDA()
{
    // The text colour is the non-stroking one, which is what other readers take from "DA".
    std::string da = colorLine(m_textFill, "rg", "g", "0 g") + " ";
    if (m_textMode != Fill)
        da += std::to_string((int)m_textMode) + " Tr ";
    if (m_charSpace != 0)
        da += num(m_charSpace) + " Tc ";
    if (m_wordSpace != 0)
        da += num(m_wordSpace) + " Tw ";
    std::string name;
    vtq::appendName(name, m_fontName);
    da += name + " " + (m_autoSizeToArea ? std::string("0") : num(m_fontSize)) + " Tf ";
    if (m_annot)
        vtq::guarded(m_ctx, [&] { pdf_dict_put_string(m_ctx, m_annot, PDF_NAME(DA), da.data(), da.size()); });
}

void VTQPDFCipherSign::ReadDA(const std::string& da)
{
    std::vector<std::string> pieces;
    // Splits at spaces and drops empty pieces, so a run of several spaces counts as one.
    for (size_t i = 0; i < da.size();) {
        const size_t end = std::min(da.find(' ', i), da.size());
        if (end > i)
            pieces.push_back(da.substr(i, end - i));
        i = end + 1;
    }
    auto number = [](const std::string& s) { return (float)vtq::readNumber(s); };
    // Walked from the end, so that the first occurrence of an operator in the string is applied
    // last and decides. A fill colour ("rg", "g") wins over a stroke colour written by older
    // versions ("RG", "G"), whichever comes first.
    bool fillColorSeen = false;
    for (size_t i = pieces.size(); i-- > 0;) {
        const std::string& op = pieces[i];
        // Operands stand before their operator. In "1 0 0 rg /Helv 12 Tf" the pieces rg and Tf are
        // numbers 3 and 6, so operand(3) at rg is the first 1 and operand(1) at Tf is 12. The
        // tests on i below keep the index from passing the start of the list.
        auto operand = [&](size_t back) { return number(pieces[i - back]); };
        const bool fillOp = op == "rg" || op == "g";
        if ((op == "rg" || op == "RG") && i >= 3) {
            if (fillOp || !fillColorSeen)
                m_textFill = {(int)(operand(3) * 255), (int)(operand(2) * 255), (int)(operand(1) * 255)};
            fillColorSeen = fillColorSeen || fillOp;
        } else if ((op == "g" || op == "G") && i >= 1) {
            if (fillOp || !fillColorSeen)
                m_textFill = {(int)(operand(1) * 255)};
            fillColorSeen = fillColorSeen || fillOp;
        } else if (op == "Tc" && i >= 1) {
            m_charSpace = operand(1);
        } else if (op == "Tw" && i >= 1) {
            m_wordSpace = operand(1);
        } else if (op == "Tf" && i >= 1) {
            m_fontSize = operand(1);
            // A size of practically zero is PDF's way to ask for an automatic size.
            if (std::fabs(m_fontSize) < 0.1f)
                m_autoSizeToArea = true;
        }
    }
    // The walk above does not take the font name; it comes from the shared parser, and the held
    // name stays when that finds none.
    VTQ_FREETEXT_DA parsed;
    if (VTQParseDefaultAppearance(da, &parsed) && !parsed.fontName.empty())
        m_fontName = parsed.fontName;
}

// Writes four corners for each area in the order upper left, upper right, lower left, lower right,
// with y growing upwards. LoadRedact reads such a group back to the same rectangle.
void VTQPDFCipherSign::writeQuadPoints()
{
    std::vector<float> values;
    for (const fz_rect& r : m_areas)
        values.insert(values.end(), {r.x0, r.y1, r.x1, r.y1, r.x0, r.y0, r.x1, r.y0});
    putArray(m_ctx, m_annot, "QuadPoints", values);
}

// Adds an area to those already held; ResetRect is the call that replaces them. Areas without
// width or height are dropped, and Rect and QuadPoints are then rewritten so that both describe
// the whole list.
void VTQPDFCipherSign::SetRect(fz_rect rect)
{
    m_areas.push_back(rect);
    m_areas.erase(std::remove_if(m_areas.begin(), m_areas.end(),
                                 [](const fz_rect& r) { return r.x1 == r.x0 || r.y1 == r.y0; }),
                  m_areas.end());
    if (!m_annot)
        return;
    vtq::guarded(m_ctx, [&] {
        pdf_dict_put_rect(m_ctx, m_annot, PDF_NAME(Rect), unionOf(m_areas));
        writeQuadPoints();
    });
}

void VTQPDFCipherSign::ResetRect(fz_rect rect)
{
    m_areas.clear();
    SetRect(rect);
}

void VTQPDFCipherSign::writeColor(const char* key, const Color& color)
{
    // Only RGB colours are stored; with any other count of components the key keeps what it had.
    if (color.size() == 3)
        putArray(m_ctx, m_annot, key, {color[0] / 255.f, color[1] / 255.f, color[2] / 255.f});
}

void VTQPDFCipherSign::SetFillColor(int r, int g, int b)
{
    m_fill = {r, g, b};
    if (m_annot)
        vtq::guarded(m_ctx, [&] { writeColor("IC", m_fill); });
}

void VTQPDFCipherSign::SetTextFillColor(int r, int g, int b) { setTextField(m_textFill, Color{r, g, b}); }
void VTQPDFCipherSign::SetTextStrokeColor(int r, int g, int b) { setTextField(m_textStroke, Color{r, g, b}); }
void VTQPDFCipherSign::SetFontSize(float size) { setTextField(m_fontSize, size); }
void VTQPDFCipherSign::SetCharSpace(float space) { setTextField(m_charSpace, space); }
void VTQPDFCipherSign::SetWordSpace(float space) { setTextField(m_wordSpace, space); }
void VTQPDFCipherSign::SetTextMode(TextRenderingMode mode) { setTextField(m_textMode, mode); }

// Takes the bytes of a PDF text string, not UTF-8: they are stored unchanged and decoded by MuPDF
// when the text is laid out.
void VTQPDFCipherSign::SetOverLayText(const std::string& bytes)
{
    m_overlayText = bytes;
    if (m_annot)
        vtq::guarded(m_ctx, [&] { writeOverlayText(); });
}

void VTQPDFCipherSign::SetRepeat(bool on)
{
    m_repeat = on;
    // The boolean objects are MuPDF constants without a reference count, so the dropping call
    // takes nothing away from them.
    if (m_annot)
        vtq::guarded(m_ctx, [&] { pdf_dict_puts_drop(m_ctx, m_annot, "Repeat", on ? PDF_TRUE : PDF_FALSE); });
}

void VTQPDFCipherSign::writeOverlayText()
{
    pdf_dict_puts_drop(m_ctx, m_annot, "OverlayText", pdf_new_string(m_ctx, m_overlayText.data(), m_overlayText.size()));
}

// Writes the held state to the annotation and rebuilds its streams and popup. The order matters:
// quads are written from the areas as marked, then the areas are inset, then SetAp draws from the
// inset ones and leaves the overlay's object number for the RO entry at the end.
void VTQPDFCipherSign::Drawredact(int quarterTurns)
{
    if (!m_annot || !m_doc)
        return;
    vtq::guarded(m_ctx, [&] {
        pdf_dict_put(m_ctx, m_annot, PDF_NAME(Type), PDF_NAME(Annot));
        pdf_dict_put(m_ctx, m_annot, PDF_NAME(Subtype), PDF_NAME(Redact));
        pdf_dict_put_int(m_ctx, m_annot, PDF_NAME(F), 4);
        writeColor("IC", m_fill);
        writeColor("AFC", m_markFill);
        writeColor("OC", m_markStroke);
        writeOverlayText();
    });
    SetDA();
    vtq::guarded(m_ctx, [&] {
        if (m_areas.size() >= 2)
            writeQuadPoints();
        const float h = m_borderWidth / 2;
        // Half the border width is taken off each side, so that a line centred on the new edge
        // ends at the marked edge. With a width of 2, {10, 10, 110, 30} becomes {11, 11, 109, 29}.
        // The held areas stay inset after this call, and SetRO adds the half width back for its
        // fill.
        for (fz_rect& r : m_areas)
            r = {r.x0 + h, r.y0 + h, r.x1 - h, r.y1 - h};
        SetAp(quarterTurns * 90);
        pdf_obj* popup = pdf_dict_get(m_ctx, m_annot, PDF_NAME(Popup));
        // Either branch leaves one reference owned here, taken from the existing popup or from the
        // new one, so the single drop below fits both.
        if (pdf_is_dict(m_ctx, popup))
            popup = pdf_keep_obj(m_ctx, popup);
        else
            popup = pdf_add_new_dict(m_ctx, m_doc, 6);
        pdf_dict_put_int(m_ctx, popup, PDF_NAME(F), 28);
        pdf_dict_put_bool(m_ctx, popup, PDF_NAME(Open), 0);
        pdf_dict_put(m_ctx, popup, PDF_NAME(Parent), m_annot);
        pdf_dict_put(m_ctx, popup, PDF_NAME(Subtype), PDF_NAME(Popup));
        pdf_dict_put(m_ctx, popup, PDF_NAME(Type), PDF_NAME(Annot));
        pdf_dict_put_rect(m_ctx, popup, PDF_NAME(Rect), unionOf(m_areas));
        pdf_dict_put(m_ctx, m_annot, PDF_NAME(Popup), popup);
        pdf_drop_obj(m_ctx, popup);
        // Refers to the same stream object that SetAp put under the D and R appearances, so the
        // overlay exists once in the file. This must follow SetAp, which sets the number.
        pdf_dict_puts_drop(m_ctx, m_annot, "RO", pdf_new_indirect(m_ctx, m_doc, (int)m_overlayNum, 0));
    });
}

// Creates new streams at each call and puts them in the AP dictionary: the overlay for D and R,
// the mark for N. The angle turns only the overlay's text. Each stream is dropped after being
// stored, as the dictionary then holds its own reference.
void VTQPDFCipherSign::SetAp(int degrees)
{
    if (!m_annot || !m_doc)
        return;
    vtq::guarded(m_ctx, [&] {
        pdf_obj* ap = pdf_dict_get(m_ctx, m_annot, PDF_NAME(AP));
        if (!pdf_is_dict(m_ctx, ap))
            ap = pdf_dict_put_dict(m_ctx, m_annot, PDF_NAME(AP), 3);
        pdf_obj* ro = newStream(m_ctx, m_doc);
        fz_try(m_ctx) {
            SetRO(ro, degrees);
            pdf_dict_put(m_ctx, ap, PDF_NAME(D), ro);
            pdf_dict_put(m_ctx, ap, PDF_NAME(R), ro);
            m_overlayNum = (uint32_t)pdf_to_num(m_ctx, ro);
        }
        fz_always(m_ctx) pdf_drop_obj(m_ctx, ro);
        fz_catch(m_ctx) fz_rethrow(m_ctx);
        pdf_obj* normal = newStream(m_ctx, m_doc);
        fz_try(m_ctx) {
            GetAnnotStreamN(normal);
            pdf_dict_put(m_ctx, ap, PDF_NAME(N), normal);
        }
        fz_always(m_ctx) pdf_drop_obj(m_ctx, normal);
        fz_catch(m_ctx) fz_rethrow(m_ctx);
    });
}

// Draws the unapplied mark: an outline in the stroke colour and a fill in the mark's fill colour,
// each left out when its colour is empty. It expects the areas already inset by Drawredact.
void VTQPDFCipherSign::GetAnnotStreamN(pdf_obj* stream)
{
    if (!m_annot || !stream)
        return;
    std::string s;
    if (m_markStroke.size() == 1 || m_markStroke.size() == 3)
        s += colorLine(m_markStroke, "RG", "G", "") + "\n";
    if (m_markFill.size() == 1 || m_markFill.size() == 3)
        s += colorLine(m_markFill, "rg", "g", "") + "\n";
    const float w = m_borderWidth, h = w / 2;
    s += num(w) + " w\n";
    if (!m_markFill.empty() || !m_markStroke.empty())
        s += "1 0 0 1 0 0 cm\n";
    auto outline = [&](fz_rect r, const char* paint) {
        s += point(r.x0, r.y0) + "m\n" + point(r.x1, r.y0) + "l\n" + point(r.x1, r.y1) + "l\n" + point(r.x0, r.y1) +
             "l\n" + point(r.x0, r.y0) + "l\n" + paint + "\n";
    };
    if (!m_markStroke.empty())
        for (const fz_rect& r : m_areas)
            outline(r, "s");
    // Inset by another half width, the fill begins where the outline ends. For a marked side from
    // 0 to 100 and a width of 2, the held side is 1 to 99, the line covers 0 to 2, and the fill
    // runs from 2 to 98.
    if (!m_markFill.empty())
        for (const fz_rect& r : m_areas)
            outline({r.x0 + h, r.y0 + h, r.x1 - h, r.y1 - h}, "f");
    vtq::guarded(m_ctx, [&] {
        pdf_obj* resources = pdf_dict_put_dict(m_ctx, stream, PDF_NAME(Resources), 1);
        pdf_array_push(m_ctx, pdf_dict_put_array(m_ctx, resources, PDF_NAME(ProcSet), 1), PDF_NAME(PDF));
        // The box is the annotation's own Rect as stored, not the union of the inset areas, so the
        // outer half of the outline is not clipped.
        const fz_rect rect = pdf_dict_get_rect(m_ctx, m_annot, PDF_NAME(Rect));
        putFormDict(m_ctx, stream, rect);
        writeStream(m_ctx, m_doc, stream, s);
    });
}

namespace {
constexpr float kRepeatedTextSize = 12;
// Past this many copies the rest of a large area stays free of text: each copy is laid out.
constexpr double kMostRepeats = 2000;
}  // namespace

// Turns about the centre of the first area: shift the centre to the origin, rotate, shift back.
// Without areas the turn is about the page origin.
fz_matrix VTQPDFCipherSign::textMatrix(int degrees) const
{
    fz_point c{0, 0};
    if (!m_areas.empty())
        c = {(m_areas[0].x0 + m_areas[0].x1) / 2, (m_areas[0].y0 + m_areas[0].y1) / 2};
    // fz_rotate turns by whole degrees exactly (a quarter turn leaves no skew).
    return fz_concat(fz_concat(fz_translate(-c.x, -c.y), fz_rotate((float)degrees)), fz_translate(c.x, c.y));
}

// Lays out the overlay text and returns its operators without BT and ET, which the callers add
// along with colours and spacing. `resources` must be the dictionary of the form that will hold
// the text, because the font map works on it.
std::string VTQPDFCipherSign::layOutText(pdf_obj* resources, const std::string& fontName, fz_rect rect, float size,
                                         bool autoSize, bool repeat)
{
    // Repeated text keeps its size (a text that fills the area at any size has none of its own).
    if (repeat && autoSize) {
        autoSize = false;
        size = kRepeatedTextSize;
    }
    VTQRS_FontMap map(m_doc, resources);
    map.SetDefaultFont(fontName);
    VTQPDFAPTextFX layout(m_doc);
    layout.SetFontMap(&map);
    layout.SetAlignment(m_alignment);
    if (!fz_is_empty_rect(rect))
        layout.SetTextRect(rect);
    if (autoSize)
        layout.SetAutoFontSize(true);
    else
        layout.SetFontSize(size);
    layout.SetMultiLine(true);
    layout.SetAutoReturn(true);
    // A password character of 0 and a limit or character array of -1 mean not set, and the layout
    // then keeps its own defaults.
    if (m_passwordChar)
        layout.SetPasswordChar(m_passwordChar);
    if (m_limit != -1)
        layout.SetLimitChar(m_limit);
    if (m_charArray != -1)
        layout.SetCharArray(m_charArray);
    layout.Initialize();
    std::string utf8;
    vtq::guarded(m_ctx, [&] {
        pdf_obj* text = pdf_new_string(m_ctx, m_overlayText.data(), m_overlayText.size());
        // The converted text belongs to the string object, so it is copied into utf8 before that
        // object is dropped.
        fz_try(m_ctx) utf8 = pdf_to_text_string(m_ctx, text);
        fz_always(m_ctx) pdf_drop_obj(m_ctx, text);
        fz_catch(m_ctx) fz_rethrow(m_ctx);
    });
    if (repeat && !utf8.empty() && !fz_is_empty_rect(rect) && size > 0) {
        // As many copies as the area holds whole lines of: the most whose laid-out text is no
        // taller than the area (text past it would be clipped from view, yet still be text).
        const std::string one = utf8;
        const auto repeated = [&one](int copies) {
            std::string text = one;
            for (int i = 1; i < copies; ++i)
                text += " " + one;
            return text;
        };
        const auto fits = [&](int copies) {
            layout.SetText(repeated(copies));
            const fz_rect taken = layout.GetContentRect();
            return taken.y1 - taken.y0 <= rect.y1 - rect.y0 + 0.01f;
        };
        // At most one copy for every fifth of the size a line holds (no letter is narrower).
        const double perLine = (rect.x1 - rect.x0) / (0.2 * size), lines = (rect.y1 - rect.y0) / size + 1;
        // An upper bound for the search. For "DRAFT" at size 12 in an area of 100 by 24, perLine
        // is about 41.7 and lines is 3, so 125 letters divided by 6 (the word and its space) is
        // 20.8, rounded up to 21, and one more gives 22.
        int low = 1, high = int(std::min(kMostRepeats, std::ceil(perLine * lines / double(one.size() + 1)) + 1));
        // Binary search for the largest count that fits, relying on the text growing no shorter as
        // copies are added. The middle is rounded up so that the range always shrinks: with low 4
        // and high 5 it tries 5. One copy is never tested and is used even when it is too tall.
        while (low < high) {
            const int middle = low + (high - low + 1) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle - 1;
        }
        utf8 = repeated(low);
    }
    // Set again after the search, as the last count tried need not be the one chosen.
    layout.SetText(utf8);
    return vtq::ap::textOperators(layout, {0, 0});
}

namespace {

// The lines that set the overlay text's colours and spacing.
std::string textStateLines(const VTQPDFCipherSign& sign)
{
    std::string s = colorLine(sign.GetTextFillColor(), "rg", "g", "0 g") + "\n";
    s += colorLine(sign.GetTextStrokeColor(), "RG", "G", "0 G") + "\n";
    if (sign.GetTextMode() != VTQPDFCipherSign::Fill)
        s += std::to_string((int)sign.GetTextMode()) + " Tr\n";
    if (sign.GetTextCharSpace() != 0)
        s += num(sign.GetTextCharSpace()) + " Tc\n";
    if (sign.GetTextWordSpace() != 0)
        s += num(sign.GetTextWordSpace()) + " Tw\n";
    return s;
}

}  // namespace

// Writes the overlay form: first a fill over each area in its marked size, white when no usable
// colour is held, then the text in the first area only. Each part has its own q and Q, so the fill
// colour does not reach the text.
void VTQPDFCipherSign::SetRO(pdf_obj* stream, int degrees)
{
    if (!stream || !m_doc)
        return;
    const float h = m_borderWidth / 2;
    vtq::guarded(m_ctx, [&] {
        // The box is the areas as marked (the held ones grown back by the inset), so that the
        // form's clip leaves the whole fill visible.
        const fz_rect u = unionOf(m_areas);
        putFormDict(m_ctx, stream, m_areas.empty() ? u : fz_rect{u.x0 - h, u.y0 - h, u.x1 + h, u.y1 + h});
        std::string s = "q\n" + colorLine(m_fill, "rg", "g", "1 g") + "\n1 0 0 1 0 0 cm\n";
        for (const fz_rect& r : m_areas)
            s += point(r.x0 - h, r.y0 - h) + "m\n" + point(r.x1 + h, r.y0 - h) + "l\n" + point(r.x1 + h, r.y1 + h) +
                 "l\n" + point(r.x0 - h, r.y1 + h) + "l\n" + point(r.x0 - h, r.y0 - h) + "l\nf\n";
        s += "Q\nq\n";
        if (!m_overlayText.empty()) {
            const fz_matrix m = textMatrix(degrees);
            // The area is turned back by the inverse matrix, the text is laid out upright in the
            // result, and Tm turns it onto the page. At 90 degrees an area of {0, 0, 200, 100}
            // gives {50, -50, 150, 150}: 100 wide and 200 high, so lines run along the page's
            // turned direction.
            fz_rect rect = m_areas.empty() ? fz_empty_rect : fz_transform_rect(m_areas[0], fz_invert_matrix(m));
            float size = m_fontSize;
            bool autoSize = false;
            // Repeated text has a size of its own: copies fill the area, not one copy sized to it.
            if (m_autoSizeToArea && !m_repeat) {
                size = 10;
                if (!m_areas.empty()) {
                    rect = m_areas[0];
                    size = GetFontAutoSize(m_areas[0].x1 - m_areas[0].x0);
                }
            } else {
                // Repeated text with a size of 0 also comes here: autoSize becomes true, and
                // layOutText then replaces it with the fixed size for repeated text.
                autoSize = std::fabs(m_fontSize) < 0.0001f;
            }
            pdf_obj* resources = pdf_dict_get(m_ctx, stream, PDF_NAME(Resources));
            const std::string text = layOutText(resources, m_fontName, rect, size, autoSize, m_repeat);
            std::string tm;
            vtq::appendMatrix(tm, m);
            s += "BT\n" + textStateLines(*this) + tm + " Tm\n" + text + (text.empty() || text.back() == '\n' ? "" : "\n") +
                 "ET\n";
        }
        s += "Q\n";
        writeStream(m_ctx, m_doc, stream, s);
    });
}

// Finds the size at which the whole overlay text takes one line of the given width. The text is
// laid out in Helvetica, its advances are summed, and the size is scaled by the ratio of the
// widths. Without a document, areas or measurable text the result is 10.
float VTQPDFCipherSign::GetFontAutoSize(float width)
{
    constexpr float kNoText = 10;
    if (!m_doc || m_areas.empty())
        return kNoText;
    float result = kNoText;
    // MuPDF leaves a failed block with a long jump; volatile keeps the pointers set inside it
    // readable for the cleanup below.
    pdf_obj* volatile resources = nullptr;
    pdf_obj* volatile scratch = nullptr;
    vtq::guarded(m_ctx, [&] {
        resources = pdf_new_dict(m_ctx, m_doc, 1);
        const std::string text =
            layOutText(resources, "Helvetica", m_areas[0], m_fontSize, std::fabs(m_fontSize) < 0.0001f);
        if (text.empty())
            return;
        const std::string s = "q\nBT\n" + textStateLines(*this) + text + "\nET\nQ\n";
        // Measured as a form of its own, deleted again before anything refers to it.
        scratch = newStream(m_ctx, m_doc);
        pdf_dict_put(m_ctx, scratch, PDF_NAME(Resources), resources);
        writeStream(m_ctx, m_doc, scratch, s);
        auto form = FormGenerator::ParseForm(m_doc, scratch);
        if (!form)
            return;
        // The text is measured by its advances: the glyph boxes are narrower than the line the
        // text takes, and a size taken from them overflows the area and wraps.
        float sum = 0, size = 0;
        VTQForEachPageObject(form->objects, [&](const VTQPageObject& object, int) {
            if (object.type() != VTQPageObjectText)
                return;
            const auto& text = static_cast<const VTQTextObject&>(object);
            const VTQTextState& ts = text.textState;
            // Follows the PDF rule for advances: character spacing counts for every glyph, word
            // spacing only for the single-byte code 32.
            for (const VTQTextGlyph& g : text.chars)
                sum += (g.width + ts.charSpace + (g.codeBytes == 1 && g.code == 32 ? ts.wordSpace : 0)) * ts.scale;
            size = ts.size;
        });
        if (sum > 0 && size > 0)
            result = size * width / (sum * 1.03f);
    });
    // A block of its own, so that the scratch stream and the resources are released even when
    // measuring failed. The object number is read before the reference is dropped.
    vtq::guarded(m_ctx, [&] {
        if (scratch) {
            pdf_delete_object(m_ctx, m_doc, pdf_to_num(m_ctx, scratch));
            pdf_drop_obj(m_ctx, scratch);
        }
        pdf_drop_obj(m_ctx, resources);
    });
    return result;
}

// Reads the text colour from the overlay of the current annotation, not from the argument, and
// returns one component of 0 when there is no overlay or no coloured text. It also overwrites the
// held spacing and font size with those of the last text object.
VTQPDFCipherSign::Color VTQPDFCipherSign::GetROTextColor(pdf_obj*)
{
    Color color{0};
    pdf_obj* ro = m_annot ? pdf_dict_gets(m_ctx, m_annot, "RO") : nullptr;
    if (!m_doc || !pdf_is_stream(m_ctx, ro))
        return color;
    auto form = FormGenerator::ParseForm(m_doc, ro);
    if (!form)
        return color;
    VTQForEachPageObject(form->objects, [&](const VTQPageObject& object, int) {
        if (object.type() != VTQPageObjectText)
            return;
        takeTextState(static_cast<const VTQTextObject&>(object));
        if (object.graphState.fill.colorSpace)
            color = toRGB(object.graphState.fill);
    });
    return color;
}

// Takes the annotation and its popup out of the page's Annots array. The entries are compared
// after resolving references, and no object is deleted from the document.
void VTQPDFCipherSign::RemoveCipherAnnot(pdf_obj* annot)
{
    if (!m_page || !annot)
        return;
    vtq::guarded(m_ctx, [&] {
        pdf_obj* annots = pdf_dict_get(m_ctx, m_page->GetPageDict(), PDF_NAME(Annots));
        pdf_obj* self = pdf_resolve_indirect(m_ctx, annot);
        pdf_obj* popup = pdf_resolve_indirect(m_ctx, pdf_dict_get(m_ctx, annot, PDF_NAME(Popup)));
        // Walked from the end, since a deletion shifts the entries after it. The check for a null
        // entry keeps a missing popup from matching entries that resolve to null.
        for (int i = pdf_array_len(m_ctx, annots) - 1; i >= 0; --i) {
            pdf_obj* entry = pdf_resolve_indirect(m_ctx, pdf_array_get(m_ctx, annots, i));
            if (entry && (entry == self || entry == popup))
                pdf_array_delete(m_ctx, annots, i);
        }
    });
}

// Loads an annotation, draws it for the page's rotation and returns its overlay stream, which
// stays owned by the annotation. Loading reads the areas afresh, so a repeated call does not inset
// them twice.
pdf_obj* VTQPDFCipherSign::DrawRO(pdf_obj* annot)
{
    if (!m_page || !m_doc || !annot)
        return nullptr;
    LoadRedact(annot);
    const int turns = m_page->GetRotation();
    Drawredact(turns >= 0 && turns <= 3 ? turns : 0);
    pdf_obj* ro = nullptr;
    vtq::guarded(m_ctx, [&] {
        ro = pdf_dict_gets(m_ctx, annot, "RO");
        // When drawing left no overlay stream, one is made here with upright text. The
        // annotation's reference keeps it alive after the drop.
        if (!pdf_is_stream(m_ctx, ro)) {
            pdf_obj* made = newStream(m_ctx, m_doc);
            pdf_dict_puts(m_ctx, annot, "RO", made);
            pdf_drop_obj(m_ctx, made);
            SetRO(made, 0);
            ro = made;
        }
    });
    return ro;
}

// Returns the overlay as a form object owned by the caller. With `drawn` set, an overlay stream
// already present is used as it is; otherwise, or when there is none, the annotation is drawn
// first.
std::unique_ptr<VTQFormObject> VTQPDFCipherSign::GetRO(pdf_obj* annot, bool drawn)
{
    if (!m_page || !m_doc || !annot)
        return nullptr;
    pdf_obj* ro = nullptr;
    if (drawn)
        vtq::guarded(m_ctx, [&] { ro = pdf_dict_gets(m_ctx, annot, "RO"); });
    if (!pdf_is_stream(m_ctx, ro))
        ro = DrawRO(annot);
    // The annotation leaves the page before the overlay is parsed, so it is gone from Annots even
    // when null is returned below.
    RemoveCipherAnnot(annot);
    if (!ro)
        return nullptr;
    auto form = FormGenerator::ParseForm(m_doc, ro);
    if (!form)
        return nullptr;
    // Placed with the inverse of its own matrix, the form draws at the coordinates of its content,
    // which are page coordinates.
    vtq::guarded(m_ctx, [&] { form->formMatrix = pdf_dict_get_matrix(m_ctx, ro, PDF_NAME(Matrix)); });
    // The form's matrix and this one cancel out: a shift by -100 and -200 is followed by one of
    // 100 and 200.
    form->matrix = fz_invert_matrix(form->formMatrix);
    form->contentStream = -1;
    // An empty rectangle adds nothing to a MuPDF union, so the bounds come from the objects alone
    // and stay empty for a form without any.
    form->bounds = fz_empty_rect;
    for (const auto& object : form->objects)
        form->bounds = fz_union_rect(form->bounds, object->bounds);
    form->dirty = form->changed = true;
    return form;
}

// Marks every object of a form as dirty, going into nested forms before marking the forms
// themselves.
void VTQPDFCipherSign::Update_form(VTQPDFPage* page, VTQFormObject* form)
{
    for (size_t i = form->objects.size(); i-- > 0;) {
        VTQPageObject& object = *form->objects[i];
        if (object.type() == VTQPageObjectForm)
            Update_form(page, static_cast<VTQFormObject*>(&object));
        object.dirty = true;
    }
}

void VTQPDFCipherSign::UpdatePageObj()
{
    if (!m_page)
        return;
    // Parsing comes first so that the list below holds the page's objects. The const_cast is
    // needed because the page hands the list out as read-only while the dirty flags are set in
    // place.
    m_page->ParseContent();
    auto& objects = const_cast<VTQPageObjectList&>(m_page->GetObjects());
    for (size_t i = objects.size(); i-- > 0;) {
        VTQPageObject& object = *objects[i];
        if (object.type() == VTQPageObjectForm)
            Update_form(m_page, static_cast<VTQFormObject*>(&object));
        object.dirty = true;
    }
}
