/*
 * Turns PDF annotations into XFDF elements and XFDF records back into annotation dictionaries. On
 * export, vtq_pdftoxfdf_annotaiton creates the element, lets the shared writers and those of its
 * kind fill it, then adds popup, contents and appearance. On import, vtq_xfdftopdf_annotaiton
 * finds the page, stops if the annotation is there already, creates the dictionary and fills it
 * through the dictionary engine or directly. The context carries the random source and the names
 * given to unnamed annotations. MuPDF objects are built inside vtq::guarded, with volatile locals
 * holding what has to be dropped afterwards.
 */
#include "VTQXFDFAnnotations.h"
#include "VTQXFDFRecordParts.h"

#include "core/annots/VTQDefaultAppearance.h"
#include "core/annots/VTQPDFAnnotation.h"
#include "core/annots/VTQPDFDictEngineFX.h"
#include "core/annots/VTQPrivateKeys.h"
#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/appearance/VTQRichText.h"
#include "core/content/FormGenerator.h"
#include "core/content/VTQNumberText.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQNavigationHelpers.h"
#include "core/navigation/VTQPDFAction.h"
#include "core/navigation/VTQPDFDestination.h"
#include "core/page/VTQPDFBitmap.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using vtq::nav::textOf;
using vtq::nav::utf16FromUTF8;
using vtq::nav::utf8FromUTF16;

namespace keys = vtq::keys;

namespace {

fz_context* C() { return vtq::ctx(); }

// A row holds the dictionary key first and the XML attribute second. Here both sides use the same
// word.
const char* const kMeasureRow[] = {keys::kMeasurementTypes, keys::kMeasurementTypes, nullptr};
// Used when IRT is not a dictionary; a parent that is one is written by its name instead.
const char* const kIRTRow[] = {"IRT", "inreplyto", nullptr};

// The result is borrowed. A missing key or a value that is no dictionary gives null, so lookups
// can be chained without a test between them.
pdf_obj* get(pdf_obj* dict, const char* key) { return pdf_resolve_indirect(C(), pdf_dict_gets(C(), dict, key)); }

// Anything but a name object gives an empty string, so a comparison with a known word simply
// fails.
std::string nameOf(pdf_obj* obj)
{
    const char* n = pdf_to_name(C(), obj);
    return n ? n : "";
}

// Reads a number, reference or boolean as an int by truncation: 3.9 gives 3, true gives 1, and
// null or any other kind gives 0.
int intOf(pdf_obj* obj)
{
    float v = pdf_to_real(C(), pdf_resolve_indirect(C(), obj));
    // MuPDF reads a boolean as the number 0, so it needs a test of its own. This is what lets
    // entries such as NewWindow and IsMap go through the same reader.
    if (pdf_is_bool(C(), pdf_resolve_indirect(C(), obj)))
        return pdf_to_bool(C(), pdf_resolve_indirect(C(), obj));
    if (!std::isfinite(v))
        return 0;
    // The clamp is done in double because a float cannot hold INT_MAX exactly, and casting a value
    // outside the range of int is undefined.
    return static_cast<int>(std::clamp<double>(v, INT_MIN, INT_MAX));
}

// Writes one table row if the dictionary has its key. The value is passed on unresolved, and an
// absent entry leaves no attribute.
void addRow(XMLElement* e, VTQXFDFAttributeRow row, pdf_obj* dict)
{
    if (pdf_obj* value = pdf_dict_gets(C(), dict, row[0]))
        pdftoxfdf_add_attributes(e, row, value);
}

// The new element belongs to `xml`, so `parent` must be part of the same document and must not be
// null. Nothing returned here is to be deleted.
XMLElement* appendChild(XMLDocument& xml, XMLElement* parent, const char* name)
{
    XMLElement* e = xml.NewElement(name);
    parent->InsertEndChild(e);
    return e;
}

// Numbers as "x,y" pairs joined by ";", six decimals each.
std::string pointsText(pdf_obj* array)
{
    std::string text;
    int n = pdf_array_len(C(), array);
    // A last number without a partner is dropped: [1 2 3 4 5] gives
    // "1.000000,2.000000;3.000000,4.000000".
    for (int i = 0; i + 1 < n; i += 2) {
        if (!text.empty())
            text += ';';
        text += xfdfNumber(pdf_to_real(C(), pdf_array_get(C(), array, i))) + "," +
                xfdfNumber(pdf_to_real(C(), pdf_array_get(C(), array, i + 1)));
    }
    return text;
}

// Tokens of `text` cut at any of `separators`, empty ones skipped (the rules of strtok).
std::vector<std::string> tokens(const char* text, const char* separators)
{
    std::vector<std::string> out;
    if (!text)
        return out;
    std::string current;
    for (const char* c = text; *c; ++c) {
        // The loop ends before the terminating zero, which strchr would otherwise report as found.
        // Since empty fields vanish, ",1,,2" gives "1" and "2", and later values move forward.
        if (std::strchr(separators, *c)) {
            if (!current.empty())
                out.push_back(current);
            current.clear();
        } else {
            current += *c;
        }
    }
    if (!current.empty())
        out.push_back(current);
    return out;
}

// A value too large for a float becomes infinite in the cast and is replaced by 0, so no infinity
// or NaN reaches a dictionary.
float number(const std::string& text)
{
    float v = static_cast<float>(vtq::readNumber(text));
    return std::isfinite(v) ? v : 0;
}

// A missing attribute, passed as null, counts as 0.
float number(const char* text) { return text ? number(std::string(text)) : 0; }

// Leading decimal digits, no sign; 0 for none, saturated at INT_MAX.
int leadingInt(const char* text)
{
    // The wide type leaves room for one more digit before the cap is applied: INT_MAX * 10 + 9
    // still fits. "12ab" gives 12, while "-5" gives 0 because the sign already stops the loop.
    long long v = 0;
    for (const char* c = text; c && *c >= '0' && *c <= '9'; ++c)
        v = std::min<long long>(v * 10 + (*c - '0'), INT_MAX);
    return static_cast<int>(v);
}

// Looks at the first child node alone, so an element that is empty or starts with another element
// gives null. The pointer belongs to the XML document and lasts as long as that node.
const char* firstText(const XMLElement* e)
{
    const tinyxml2::XMLNode* first = e ? e->FirstChild() : nullptr;
    return first && first->ToText() ? first->Value() : nullptr;
}


// The text of an entry as the contents writers take it: a text string, or a stream read as text.
std::string entryText(pdf_obj* dict, const char* key)
{
    // A missing entry and an empty one both give an empty string; callers that must tell them
    // apart test the key themselves.
    pdf_obj* value = pdf_dict_gets(C(), dict, key);
    return value ? textOf(value) : std::string();
}

std::string generatedName(VTQXFDFContext& context)
{
    // create_annot_name writes 32 characters and no terminator; the zeroed 33rd byte ends the
    // string.
    char buffer[33] = {};
    create_annot_name(context, buffer, 0);
    return buffer;
}

// "NM" of `dict`; one without gets a name for this export, the same each time it is asked.
std::string storedName(VTQXFDFContext& context, pdf_obj* dict)
{
    pdf_obj* nm = get(dict, "NM");
    if (pdf_is_string(C(), nm))
        return xfdfText(nm);
    // The key is the resolved object, so a parent reached through a reply's IRT and the same
    // parent exported by itself share one entry. try_emplace inserts an empty name on the first
    // request, which is then filled; later requests find it.
    auto [it, fresh] = context.given.try_emplace(pdf_resolve_indirect(C(), dict));
    if (fresh)
        it->second = generatedName(context);
    return it->second;
}

// ---- writers shared by several kinds ----

}  // namespace

// Walks the table of attributes shared by the kinds. It also serves popups, which therefore get a
// generated name too when they have none.
void pdftoxfdf_common_attributes(VTQXFDFContext& context, XMLElement* e, pdf_obj* dict)
{
    if (!e)
        return;
    for (const VTQXFDFAttributeRow* row = common_annotation_attributes; *row; ++row) {
        pdf_obj* value = pdf_dict_gets(C(), dict, (*row)[0]);
        if (value)
            pdftoxfdf_add_attributes(e, *row, value);
        else if (!std::strcmp((*row)[0], "NM"))
            e->SetAttribute("name", storedName(context, dict).c_str());
    }
}

void pdftoxfdf_markup_attributes(XMLElement* e, pdf_obj* dict)
{
    if (e)
        pdftoxfdf_add_table(e, markup_annotation_attributes, dict);
}

// Copies a text entry into a child element called `name`. The test is for the key and not for its
// text, so an empty entry still leaves its child.
void pdftoxfdf_defaultap(XMLDocument& xml, XMLElement* e, pdf_obj* dict, const char* key, const char* name)
{
    if (!e || !pdf_dict_gets(C(), dict, key))
        return;
    appendChild(xml, e, name)->SetText(entryText(dict, key).c_str());
}

namespace {

// Writes the measurement type as an attribute and the perimeter distances as a holder with one
// "distance" child per array entry. xfdftopdf_measure_attributes reads the same layout back.
void pdftoxfdf_measure_attributes(XMLDocument& xml, XMLElement* e, pdf_obj* dict)
{
    if (!e)
        return;
    addRow(e, kMeasureRow, dict);
    pdf_obj* distances = get(dict, keys::kPerimeterDistances);
    if (!pdf_is_array(C(), distances))
        return;
    XMLElement* holder = appendChild(xml, e, keys::kPerimeterDistances);
    int n = pdf_array_len(C(), distances);
    for (int i = 0; i < n; ++i) {
        pdf_obj* entry = pdf_array_get(C(), distances, i);
        // A fresh string per entry, because pdftoxfdf_arraybuf adds to what the string already
        // holds, as the source rectangle at the end of the export relies on.
        std::string text;
        pdftoxfdf_arraybuf(text, entry);
        appendChild(xml, holder, "distance")->SetText(text.c_str());
    }
}

bool isCloudy(pdf_obj* dict)
{
    pdf_obj* be = get(dict, "BE");
    if (!pdf_is_dict(C(), be) || intOf(pdf_dict_get(C(), be, PDF_NAME(I))) == 0)
        return false;
    pdf_obj* s = pdf_dict_get(C(), be, PDF_NAME(S));
    return !(pdf_is_name(C(), s) && nameOf(s) == "S");
}

void pdftoxfdf_bordeeffect_attributes(XMLElement* e, pdf_obj* dict)
{
    pdf_obj* be = get(dict, "BE");
    if (e && pdf_is_dict(C(), be))
        pdftoxfdf_add_table(e, border_effect_attributes, be);
}

}  // namespace

// Prefers the BS dictionary and falls back to the older Border array when there is none. The two
// are not mixed: a BS without a width does not take it from Border.
void pdftoxfdf_borderstyle_attributes(XMLElement* e, pdf_obj* dict)
{
    if (!e)
        return;
    bool cloudy = isCloudy(dict);
    pdf_obj* bs = get(dict, "BS");
    if (pdf_is_dict(C(), bs)) {
        for (const VTQXFDFAttributeRow* row = border_style_attributes; *row; ++row) {
            // The reader takes both the border letter and the word "cloudy" from the one "style"
            // attribute, so the letter is held back for a cloudy border.
            if (cloudy && !std::strcmp((*row)[0], "S"))
                continue;
            addRow(e, *row, bs);
        }
        return;
    }
    pdf_obj* border = get(dict, "Border");
    // A Border array lists two corner radii and then the width, hence index 2 and the minimum
    // length: [0 0 2] gives width "2.000000".
    if (pdf_is_array(C(), border) && pdf_array_len(C(), border) >= 3)
        e->SetAttribute("width", xfdfNumber(pdf_to_real(C(), pdf_array_get(C(), border, 2))).c_str());
}

namespace {

void pdftoxfdf_vertices(XMLDocument& xml, XMLElement* e, pdf_obj* dict)
{
    pdf_obj* vertices = get(dict, "Vertices");
    if (!e || !pdf_is_array(C(), vertices))
        return;
    // With an odd count of numbers the child is still added but stays without text; the reader
    // then finds no first text node and sets no vertices.
    XMLElement* child = appendChild(xml, e, "vertices");
    if (pdf_array_len(C(), vertices) % 2 == 0)
        child->SetText(pointsText(vertices).c_str());
}

// Writes the reply entries. The IRT row of the table is taken out of the plain sequence because
// its value may be a whole annotation, which the XFDF side refers to by name.
void pdftoxfdf_textmarkup_attributes(VTQXFDFContext& context, XMLElement* e, pdf_obj* dict)
{
    if (!e)
        return;
    addRow(e, textmarkup_annotation_attributes[0], dict);
    pdf_obj* irt = get(dict, "IRT");
    // storedName gives the parent the same name here as in its own element, whichever of the two
    // is written first.
    if (pdf_is_dict(C(), irt))
        e->SetAttribute("inreplyto", storedName(context, irt).c_str());
    else if (pdf_dict_gets(C(), dict, "IRT"))
        addRow(e, kIRTRow, dict);
    addRow(e, textmarkup_annotation_attributes[2], dict);
}

void pdftoxfdf_inkcustom(XMLElement* e, pdf_obj* dict)
{
    if (!e)
        return;
    // The first key found wins, and the attribute keeps the name of the key it came from. The
    // importer accepts either one.
    for (const char* key : {keys::kInkType, keys::kInkTypeOld}) {
        if (pdf_obj* value = pdf_dict_gets(C(), dict, key)) {
            e->SetAttribute(key, intOf(value));
            return;
        }
    }
}

// Writes one "gesture" per stroke in the form "x,y;x,y". Entries that are not arrays are passed
// over, while a stroke without a full pair leaves an empty gesture.
void pdftoxfdf_inklist(XMLDocument& xml, XMLElement* e, pdf_obj* dict)
{
    pdf_obj* ink = get(dict, "InkList");
    if (!e || !pdf_is_array(C(), ink))
        return;
    XMLElement* list = xml.NewElement("inklist");
    int n = pdf_array_len(C(), ink);
    for (int i = 0; i < n; ++i) {
        pdf_obj* stroke = pdf_resolve_indirect(C(), pdf_array_get(C(), ink, i));
        if (!pdf_is_array(C(), stroke))
            continue;
        XMLElement* gesture = appendChild(xml, list, "gesture");
        std::string text = pointsText(stroke);
        if (!text.empty())
            gesture->SetText(text.c_str());
    }
    e->InsertEndChild(list);
}

void pdftoxfdf_freetext_attributes(XMLElement* e, pdf_obj* dict)
{
    if (!e)
        return;
    pdftoxfdf_add_table(e, freetext_annotation_attributes, dict);
    // A free text with a style entry has a shape around it, so it also takes the attributes of
    // circles and squares. On import, style 1 selects the appearance drawn with a shape.
    if (pdf_obj* style = pdf_dict_gets(C(), dict, keys::kFreetextStyle)) {
        e->SetAttribute("style", intOf(style));
        pdftoxfdf_add_table(e, circle_square_annotation_attributes, dict);
    }
}

// ---- links, stamps, sounds and file attachments ----

void pdftoxfdf_actions(VTQPDFDocument* document, XMLDocument& xml, XMLElement* e, pdf_obj* dict)
{
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    pdf_obj* dest = get(dict, "Dest");
    // A direct destination comes before an action: when Dest is usable, A is not looked at. The
    // reader checks the two in the same order.
    if (pdf_is_array(C(), dest) || pdf_is_name(C(), dest) || pdf_is_string(C(), dest)) {
        pdftoxfdf_dest(doc, xml, appendChild(xml, e, "Dest"), dest);
        return;
    }
    pdf_obj* action = get(dict, "A");
    if (!pdf_is_dict(C(), action))
        return;
    // The holder is made before the action type is known. An action without a type name leaves an
    // empty "Action", which the reader passes over because it has no child element.
    XMLElement* holder = appendChild(xml, appendChild(xml, e, "OnActivation"), "Action");
    pdf_obj* s = pdf_dict_get(C(), action, PDF_NAME(S));
    if (!pdf_is_name(C(), s))
        return;
    const std::string type = nameOf(s);
    // Leaves the attribute out when the action does not say, so that "not given" stays different
    // from "false".
    auto newWindow = [&](XMLElement* element) {
        if (pdf_obj* nw = pdf_dict_gets(C(), action, "NewWindow"))
            element->SetAttribute("NewWindow", intOf(nw) ? "true" : "false");
    };
    // The "File" child is added in any case; it goes without a name when the action's F is neither
    // a string nor a file dictionary holding one.
    auto file = [&](XMLElement* parent) {
        XMLElement* f = appendChild(xml, parent, "File");
        pdf_obj* target = get(action, "F");
        // A file dictionary names the file by its Unicode name (/UF), else its portable one (/F).
        if (pdf_is_dict(C(), target)) {
            pdf_obj* unicode = get(target, "UF");
            target = pdf_is_string(C(), unicode) ? unicode : get(target, "F");
        }
        if (pdf_is_string(C(), target))
            f->SetAttribute("OriginalName", xfdfText(target).c_str());
    };
    if (type == "GoTo") {
        // A local go-to is written as "Dest" directly below "Action", not as an element named
        // after the action type. The reader looks for that name.
        pdftoxfdf_dest(doc, xml, appendChild(xml, holder, "Dest"), get(action, "D"));
    } else if (type == "URI") {
        XMLElement* uri = appendChild(xml, holder, "URI");
        uri->SetAttribute("URI", textOf(pdf_dict_gets(C(), action, "URI")).c_str());
        // Unlike NewWindow, this attribute is always present here: a missing IsMap reads as 0 and
        // is written as "false".
        uri->SetAttribute("IsMap", intOf(pdf_dict_gets(C(), action, "IsMap")) ? "true" : "false");
    } else if (type == "Launch") {
        XMLElement* launch = appendChild(xml, holder, "Launch");
        newWindow(launch);
        file(launch);
    } else if (type == "Named") {
        appendChild(xml, holder, "Named")->SetAttribute("Name", textOf(pdf_dict_gets(C(), action, "N")).c_str());
    } else if (type == "GoToR") {
        XMLElement* remote = appendChild(xml, holder, "GoToR");
        newWindow(remote);
        // The page of a remote destination is a number already: it is written as it is.
        pdftoxfdf_dest(doc, xml, appendChild(xml, remote, "Dest"), get(action, "D"));
        file(remote);
    }
}

void pdftoxfdf_stamp_attributes(XMLElement* e, pdf_obj* dict)
{
    pdftoxfdf_add_table(e, stamp_annotation_attributes, dict);
    // The presence of the key is what counts, whatever its value. The importer puts the key back
    // when it reads "yes".
    if (pdf_dict_gets(C(), dict, keys::kStampSignature))
        e->SetAttribute(keys::kStampSignature, "yes");
    pdf_obj* stamp = get(dict, keys::kStamp);
    if (!pdf_is_dict(C(), stamp))
        return;
    pdf_obj* type = pdf_dict_gets(C(), stamp, keys::kStampType);
    if (pdf_is_name(C(), type)) {
        const std::string t = nameOf(type);
        // Other type names give null and so no attribute. The importer maps the same three words
        // back to the names.
        const char* word = t == keys::kStampTypeStandard ? "standard"
                           : t == keys::kStampTypeText   ? "text"
                           : t == keys::kStampTypeImage  ? "image"
                                                         : nullptr;
        if (word)
            e->SetAttribute("stamp-type", word);
    }
    if (pdf_obj* shape = pdf_dict_gets(C(), stamp, keys::kStampShape))
        e->SetAttribute(keys::kStampShape, intOf(shape));
}

// PNG bytes of a pixmap with alpha; empty when it cannot be encoded.
std::string pngOf(fz_pixmap* pixmap)
{
    std::string bytes;
    // MuPDF reports errors by a longjmp, so a local assigned inside the guarded body and read
    // after it has to be volatile to keep its value.
    fz_buffer* volatile buffer = nullptr;
    vtq::guarded(C(), [&] {
        buffer = fz_new_buffer_from_pixmap_as_png(C(), pixmap, fz_default_color_params);
        unsigned char* data = nullptr;
        size_t length = fz_buffer_storage(C(), buffer, &data);
        // The storage pointer refers to memory inside the buffer, so the bytes are copied before
        // the buffer is dropped.
        bytes.assign(reinterpret_cast<const char*>(data), length);
    });
    // Runs after success and failure alike; dropping null does nothing.
    fz_drop_buffer(C(), buffer);
    return bytes;
}

// The picture of `image` as PNG bytes, its mask as alpha when `withMask` (opaque otherwise).
std::string imagePng(fz_image* image, bool withMask)
{
    fz_pixmap* volatile color = nullptr;
    fz_pixmap* volatile rgb = nullptr;
    fz_pixmap* volatile mask = nullptr;
    fz_pixmap* volatile out = nullptr;
    vtq::guarded(C(), [&] {
        // Decodes at the image's own size and builds a separate RGBA pixmap from it, so colour and
        // alpha can come from two sources.
        color = fz_get_pixmap_from_image(C(), image, nullptr, nullptr, nullptr, nullptr);
        const int w = fz_pixmap_width(C(), color), h = fz_pixmap_height(C(), color);
        out = fz_new_pixmap(C(), fz_device_rgb(C()), w, h, nullptr, 1);
        // Brings grey, CMYK or other colour spaces to RGB first, so that the copy below can take
        // three colour bytes per pixel.
        rgb = fz_convert_pixmap(C(), color, fz_device_rgb(C()), nullptr, nullptr, fz_default_color_params, 0);
        if (withMask && image->mask)
            mask = fz_get_pixmap_from_image(C(), image->mask, nullptr, nullptr, nullptr, nullptr);
        // The mask is used only when its size equals the picture's, since samples are matched one
        // to one without scaling. A 100 by 100 picture with a 50 by 50 mask comes out opaque.
        const bool maskFits = mask && fz_pixmap_width(C(), mask) == w && fz_pixmap_height(C(), mask) == h;
        unsigned char* dst = fz_pixmap_samples(C(), out);
        const unsigned char* src = fz_pixmap_samples(C(), rgb);
        const int srcN = fz_pixmap_components(C(), rgb);  // alpha included
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Rows are found by stride, which may be larger than width times components. The
                // offset is computed as ptrdiff_t so that a large picture does not overflow int.
                const unsigned char* s = src + ptrdiff_t(y) * fz_pixmap_stride(C(), rgb) + x * srcN;
                unsigned char* d = dst + ptrdiff_t(y) * fz_pixmap_stride(C(), out) + x * 4;
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
                // The mask is read as one byte per pixel and becomes the alpha value directly.
                if (maskFits)
                    d[3] = fz_pixmap_samples(C(), mask)[ptrdiff_t(y) * fz_pixmap_stride(C(), mask) + x];
            }
        }
    });
    std::string png = out ? pngOf(out) : std::string();
    fz_drop_pixmap(C(), out);
    fz_drop_pixmap(C(), mask);
    fz_drop_pixmap(C(), rgb);
    fz_drop_pixmap(C(), color);
    return png;
}

// The picture of the normal appearance as PNG bytes: the first image the appearance draws with
// a mask (the mask as alpha), else the last image it draws, opaque.
std::string GetAnnotBitmapValue(pdf_document* doc, pdf_obj* dict)
{
    // N is left unresolved on purpose: MuPDF recognises a stream by its indirect reference, not by
    // the dictionary behind it. An N that is a dictionary of states ends here with no picture.
    pdf_obj* normal = pdf_dict_get(C(), get(dict, "AP"), PDF_NAME(N));
    if (!pdf_is_stream(C(), normal))
        return {};
    const std::unique_ptr<VTQFormObject> form = FormGenerator::ParseForm(doc, normal);
    if (!form)
        return {};
    fz_image* candidate = nullptr;
    for (const std::unique_ptr<VTQPageObject>& object : form->objects) {
        if (object->type() != VTQPageObjectImage)
            continue;
        fz_image* image = static_cast<const VTQImageObject&>(*object).image;
        if (!image)
            continue;
        if (image->mask)
            return imagePng(image, true);
        // Borrowed from the parsed form without taking a reference, so the picture has to be
        // encoded before `form` goes out of scope.
        candidate = image;
    }
    return candidate ? imagePng(candidate, false) : std::string();
}

}  // namespace

int xfdfPageRotation(pdf_obj* page)
{
    // Rotate may stand on a parent node of the page tree, hence the inheritable lookup. The result
    // is a number of quarter turns from 0 to 3: -90 becomes 270 and gives 3, 450 becomes 90 and
    // gives 1.
    int r = intOf(pdf_dict_get_inheritable(C(), page, PDF_NAME(Rotate)));
    r %= 360;
    if (r < 0)
        r += 360;
    return r / 90;
}

namespace {

// The annotation drawn at three times its size with the page's turn, as PNG bytes.
std::string renderedStamp(pdf_document* doc, int pageIndex, pdf_obj* dict)
{
    std::string png;
    fz_page* volatile page = nullptr;
    fz_pixmap* volatile pixmap = nullptr;
    // Loads the page, finds the MuPDF annotation that belongs to `dict` and draws it alone,
    // without the page behind it. An annotation that is not listed on that page leaves the pixmap
    // null and the result empty.
    vtq::guarded(C(), [&] {
        page = fz_load_page(C(), &doc->super, pageIndex);
        pdf_annot* found = nullptr;
        pdf_page* p = reinterpret_cast<pdf_page*>(page);
        // Both sides are resolved before comparing pointers, because an annotation may be given as
        // a reference or as the dictionary itself.
        pdf_obj* target = pdf_resolve_indirect(C(), dict);
        for (pdf_annot* a = pdf_first_annot(C(), p); a; a = pdf_next_annot(C(), a))
            if (pdf_resolve_indirect(C(), pdf_annot_obj(C(), a)) == target)
                found = a;
        // Widgets are kept apart from the other annotations.
        for (pdf_annot* a = pdf_first_widget(C(), p); a && !found; a = pdf_next_widget(C(), a))
            if (pdf_resolve_indirect(C(), pdf_annot_obj(C(), a)) == target)
                found = a;
        if (!found)
            return;
        fz_matrix ctm = fz_identity;
        pdf_page_transform(C(), reinterpret_cast<pdf_page*>(page), nullptr, &ctm);
        // The scale is applied after the page transform, so the pixmap is three times as wide and
        // high as the annotation appears on the page at its own size.
        ctm = fz_concat(ctm, fz_scale(3, 3));
        pixmap = pdf_new_pixmap_from_annot(C(), found, ctm, fz_device_rgb(C()), nullptr, 1);
    });
    if (pixmap)
        png = pngOf(pixmap);
    // `found` belongs to the page, so the page is kept until drawing is over and dropped last.
    fz_drop_pixmap(C(), pixmap);
    fz_drop_page(C(), page);
    return png;
}

}  // namespace

// Adds the annotation's picture as hexadecimal PNG in an "image" child, which custom_widget_image
// reads back. Without a picture from either source, no child is added.
void pdftoxfdf_image(VTQPDFDocument* document, int pageIndex, XMLDocument& xml, XMLElement* e, pdf_obj* dict)
{
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!e || !doc)
        return;
    std::string png;
    // With both Rotate and Vertices present, the picture inside the appearance is preferred to a
    // rendering of the turned annotation. The rendering remains the fallback when no image can be
    // taken out.
    if (pdf_dict_gets(C(), dict, "Rotate") && pdf_dict_gets(C(), dict, "Vertices"))
        png = GetAnnotBitmapValue(doc, dict);
    if (png.empty())
        png = renderedStamp(doc, pageIndex, dict);
    if (!png.empty())
        appendChild(xml, e, "image")->SetText(stringToHex(png).c_str());
}

// Exports the normal appearance only. It is written as a small XML tree of its own, and the
// printed tree is stored as base64 in one text node of "appearance".
void pdftoxfdf_appearance(VTQXFDFContext& context, XMLDocument& xml, XMLElement* e, pdf_obj* dict)
{
    pdf_obj* ap = get(dict, "AP");
    pdf_obj* normal = pdf_dict_get(C(), ap, PDF_NAME(N));
    // N may be a single stream or a dictionary with one stream per state; both can be written.
    if (!pdf_is_dict(C(), ap) || !(pdf_is_stream(C(), normal) || pdf_is_dict(C(), normal)))
        return;
    XMLDocument tree(true, tinyxml2::PRESERVE_WHITESPACE);
    XMLElement* holder = tree.NewElement("DICT");
    holder->SetAttribute("KEY", "AP");
    tree.InsertEndChild(holder);
    pdf_obj* key = nullptr;
    vtq::guarded(C(), [&] { key = pdf_new_name(C(), "N"); });
    // The tree mirrors the PDF structure, a DICT with the key AP holding N, so that the importer
    // can put AP into the annotation from the tree's root.
    appearence_object(context, tree, holder, key, normal);
    pdf_drop_obj(C(), key);
    std::string encoded = base64Encode(xfdfPrint(tree));
    if (!encoded.empty())
        appendChild(xml, e, "appearance")->SetText(encoded.c_str());
}

namespace {

// Writes a stream as a "data" child with its bytes in hexadecimal. `object` has to be the
// reference, since a resolved dictionary is not seen as a stream.
void pdftoxfdf_data(XMLDocument& xml, XMLElement* e, pdf_obj* object)
{
    if (!pdf_is_stream(C(), object))
        return;
    XMLElement* data = xml.NewElement("data");
    pdftoxfdf_add_table(data, stream_attributes, object);
    data->SetAttribute("MODE", "RAW");
    data->SetAttribute("ENCODING", "HEX");
    // When the first way of reading gives no bytes, the stream is read a second time with the flag
    // set. If that is empty as well, the child is still written.
    std::string bytes = xfdfStreamBytes(object);
    if (bytes.empty())
        bytes = xfdfStreamBytes(object, true);
    data->SetText(stringToHex(bytes).c_str());
    e->InsertEndChild(data);
}

void pdftoxfdf_sound(XMLDocument& xml, XMLElement* e, pdf_obj* dict)
{
    // Two views of the same entry are needed: the resolved dictionary for the attributes, and the
    // reference for the data writer, which must recognise the stream.
    pdf_obj* sound = pdf_dict_gets(C(), dict, "Sound");
    pdf_obj* resolved = pdf_resolve_indirect(C(), sound);
    if (pdf_is_dict(C(), resolved))
        pdftoxfdf_add_table(e, sound_annotation_attributes, resolved);
    pdftoxfdf_data(xml, e, sound);
}

void pdftoxfdf_fileattachment(XMLDocument& xml, XMLElement* e, pdf_obj* dict)
{
    pdftoxfdf_add_table(e, fileattachment_annotation_attributes, dict);
    pdf_obj* fs = get(dict, "FS");
    // Each lookup accepts the null of the one before, so a missing link leaves the rest of the
    // chain null instead of failing.
    pdf_obj* ef = pdf_dict_get(C(), fs, PDF_NAME(EF));
    pdf_obj* file = pdf_dict_get(C(), ef, PDF_NAME(F));
    pdf_obj* params = pdf_dict_get(C(), file, PDF_NAME(Params));
    if (pdf_is_dict(C(), fs) && pdf_is_dict(C(), ef) && pdf_is_dict(C(), file) && pdf_is_dict(C(), params))
        pdftoxfdf_add_table(e, embedded_file_parameter_attributes, params);
    if (pdf_is_dict(C(), fs))
        pdftoxfdf_add_table(e, file_specification_attributes, fs);
    // `file` is the unresolved reference to the embedded stream, as the data writer requires it.
    if (pdf_is_dict(C(), fs) && pdf_is_dict(C(), ef) && file)
        pdftoxfdf_data(xml, e, file);
}

void pdftoxfdf_redaction(XMLDocument& xml, XMLElement* e, pdf_obj* dict)
{
    // The overlay text's default appearance goes into the same child as for other kinds; RO is
    // written as text and only if the key is there.
    pdftoxfdf_add_table(e, redaction_annotation_attributes, dict);
    pdftoxfdf_defaultap(xml, e, dict, "DA", "defaultappearance");
    if (pdf_dict_gets(C(), dict, "RO"))
        appendChild(xml, e, "overlayappearance")->SetText(entryText(dict, "RO").c_str());
}

// Placed hand signatures, stamped or handwritten, are markups like any other: they are written
// with their pictures.
bool skipped(int type) { return type == 0 || type == VTQ_ANNOTATION_POPUP || type == VTQ_ANNOTATION_WIDGET; }

}  // namespace

void pdftoxfdf_extension(XMLDocument& xml, XMLElement* e, pdf_obj* dict)
{
    // An empty string still leaves an empty "extension" child; the reader ignores a child without
    // text.
    pdf_obj* extension = get(dict, keys::kExtensionInfo);
    if (!e || !pdf_is_string(C(), extension))
        return;
    XMLElement* x = appendChild(xml, e, "extension");
    std::string text = xfdfText(extension);
    if (!text.empty())
        x->SetText(text.c_str());
}

// Fills exactly 32 characters and adds no terminator, so the caller provides the room for one. For
// each place, one draw chooses digit or letter with equal chance and a second one picks the
// character. The draws advance the context's generator, so names within one export follow from its
// seed state.
void create_annot_name(VTQXFDFContext& context, char* buffer, int)
{
    std::uniform_int_distribution<int> kind(1, 2), digit('0', '9'), letter('A', 'Z');
    for (int i = 0; i < 32; ++i)
        buffer[i] = static_cast<char>(kind(context.names) == 1 ? digit(context.names) : letter(context.names));
}

int vtq_pdftoxfdf_annotaiton(VTQXFDFContext& context, VTQPDFDocument* document, XMLDocument& xml,
                             XMLElement* annots, pdf_obj* dict, int page)
{
    // Resolved first, because the subtype test, the name lookup and the writers below all work on
    // the dictionary itself.
    dict = pdf_resolve_indirect(C(), dict);
    // 1 means the input was unusable. 0 is returned both for a written annotation and for a kind
    // that is left out, so it does not prove that an element was added.
    if (!document || !annots || !pdf_is_dict(C(), dict))
        return 1;
    context.document = document->GetDocument();
    const std::string subtype = nameOf(get(dict, "Subtype"));
    const int type = VTQAnnotationTypeFromName(subtype.c_str());
    // Unknown subtypes have type 0. Popups are left out here because they are written inside the
    // annotation they belong to.
    if (skipped(type))
        return 0;
    std::string elementName = subtype;
    // The lower-case subtype is the element name, "FreeText" giving "freetext". The importer's
    // table lists its names in this form.
    std::transform(elementName.begin(), elementName.end(), elementName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    XMLElement* e = xml.NewElement(elementName.c_str());
    e->SetAttribute("page", page);
    annots->InsertEndChild(e);

    // The shared attributes come first, for each exported kind; the switch adds what is special to
    // one kind. Setting an attribute again replaces its value, so a later writer has the last
    // word.
    pdftoxfdf_common_attributes(context, e, dict);
    pdftoxfdf_markup_attributes(e, dict);
    // Chosen by the subtype's text rather than in the switch below, which has no case for
    // redactions.
    if (subtype == "Redact")
        pdftoxfdf_redaction(xml, e, dict);
    switch (type) {
    case VTQ_ANNOTATION_TEXT:
        pdftoxfdf_add_table(e, text_annotation_attributes, dict);
        pdftoxfdf_defaultap(xml, e, dict, "DA", "defaultappearance");
        pdftoxfdf_measure_attributes(xml, e, dict);
        // A note can be a reply, so it carries the same reply attributes as the text markups.
        pdftoxfdf_textmarkup_attributes(context, e, dict);
        break;
    case VTQ_ANNOTATION_LINK:
        pdftoxfdf_bordeeffect_attributes(e, dict);
        pdftoxfdf_borderstyle_attributes(e, dict);
        pdftoxfdf_add_table(e, link_annotation_attributes, dict);
        pdftoxfdf_actions(document, xml, e, dict);
        break;
    case VTQ_ANNOTATION_FREETEXT:
        pdftoxfdf_borderstyle_attributes(e, dict);
        pdftoxfdf_freetext_attributes(e, dict);
        pdftoxfdf_defaultap(xml, e, dict, "DA", "defaultappearance");
        pdftoxfdf_defaultap(xml, e, dict, "DS", "defaultstyle");
        break;
    case VTQ_ANNOTATION_LINE:
        pdftoxfdf_add_table(e, line_annotation_attributes, dict);
        pdftoxfdf_borderstyle_attributes(e, dict);
        pdftoxfdf_defaultap(xml, e, dict, "DA", "defaultappearance");
        pdftoxfdf_measure_attributes(xml, e, dict);
        break;
    case VTQ_ANNOTATION_SQUARE:
    case VTQ_ANNOTATION_CIRCLE:
        pdftoxfdf_bordeeffect_attributes(e, dict);
        pdftoxfdf_borderstyle_attributes(e, dict);
        pdftoxfdf_add_table(e, circle_square_annotation_attributes, dict);
        pdftoxfdf_defaultap(xml, e, dict, "DA", "defaultappearance");
        pdftoxfdf_measure_attributes(xml, e, dict);
        break;
    case VTQ_ANNOTATION_POLYGON:
    case VTQ_ANNOTATION_POLYLINE:
        pdftoxfdf_bordeeffect_attributes(e, dict);
        pdftoxfdf_borderstyle_attributes(e, dict);
        pdftoxfdf_add_table(e, polygon_polyline_annotation_attributes, dict);
        pdftoxfdf_vertices(xml, e, dict);
        pdftoxfdf_defaultap(xml, e, dict, "DA", "defaultappearance");
        pdftoxfdf_measure_attributes(xml, e, dict);
        break;
    case VTQ_ANNOTATION_HIGHLIGHT:
    case VTQ_ANNOTATION_UNDERLINE:
    case VTQ_ANNOTATION_SQUIGGLY:
    case VTQ_ANNOTATION_STRIKEOUT:
        pdftoxfdf_textmarkup_attributes(context, e, dict);
        break;
    case VTQ_ANNOTATION_STAMP:
        pdftoxfdf_stamp_attributes(e, dict);
        break;
    case VTQ_ANNOTATION_CARET:
        pdftoxfdf_add_table(e, caret_annotation_attributes, dict);
        pdftoxfdf_defaultap(xml, e, dict, "DA", "defaultappearance");
        break;
    case VTQ_ANNOTATION_INK:
        pdftoxfdf_borderstyle_attributes(e, dict);
        pdftoxfdf_inkcustom(e, dict);
        pdftoxfdf_inklist(xml, e, dict);
        break;
    case VTQ_ANNOTATION_FILEATTACHMENT:
        pdftoxfdf_fileattachment(xml, e, dict);
        break;
    case VTQ_ANNOTATION_SOUND:
        pdftoxfdf_sound(xml, e, dict);
        break;
    default:
        break;
    }

    pdf_obj* popup = get(dict, "Popup");
    // A popup is nested in its parent, and the nesting alone records the link; the importer
    // creates a separate annotation from it and sets Popup again.
    if (pdf_is_dict(C(), popup)) {
        XMLElement* p = appendChild(xml, e, "popup");
        pdftoxfdf_common_attributes(context, p, popup);
        addRow(p, popup_annotation_attributes[0], popup);
    }
    std::string rich = entryText(dict, "RC");
    std::string contents = entryText(dict, "Contents");
    // Only one of the two is written, rich text before plain. The importer derives the plain
    // contents from the rich text, so nothing has to be given twice.
    if (pdf_dict_gets(C(), dict, "RC") && !rich.empty())
        appendChild(xml, e, "contents-richtext")->SetText(rich.c_str());
    else if (pdf_dict_gets(C(), dict, "Contents") && !contents.empty())
        appendChild(xml, e, "contents")->SetText(contents.c_str());
    pdftoxfdf_extension(xml, e, dict);
    // Polygons and polylines wrote their vertices in the switch, and a second call would add a
    // second "vertices" child. For other kinds, vertices matter only together with Rotate.
    if (type != VTQ_ANNOTATION_POLYGON && type != VTQ_ANNOTATION_POLYLINE) {
        if (pdf_obj* rotate = pdf_dict_gets(C(), dict, "Rotate")) {
            pdftoxfdf_vertices(xml, e, dict);
            // A rotation of 0 leaves the attribute out, although the vertices have been written by
            // then.
            if (int degrees = intOf(rotate))
                e->SetAttribute("rotation", degrees);
        }
    }
    pdf_obj* srect = get(dict, keys::kSourceRect);
    if (pdf_is_array(C(), srect) && pdf_array_len(C(), srect) > 0) {
        std::string text;
        // The four numbers are gathered in one string, which the importer splits at the commas
        // with string_to_rect.
        for (int i = 0, n = pdf_array_len(C(), srect); i < n; ++i)
            pdftoxfdf_arraybuf(text, pdf_array_get(C(), srect, i));
        e->SetAttribute("VTQ_KEY_SRECT", text.c_str());
    }
    // Every kind takes its appearance along (a stamp's picture, a signature's image), so that the
    // import draws it as it was drawn here.
    pdftoxfdf_appearance(context, xml, e, dict);
    return 0;
}

// ---- readers ----

_VTQ_RECT string_to_rect(const char* text)
{
    // Order is left, bottom, right, top: "10,20,110,70" gives left 10 and top 70. Missing parts
    // stay 0, extra ones are ignored, and null text gives a rectangle of zeros. The corners are
    // not put in order here.
    std::vector<std::string> parts = tokens(text, ",");
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < parts.size() && i < 4; ++i)
        v[i] = number(parts[i]);
    _VTQ_RECT r;
    r.left = v[0], r.bottom = v[1], r.right = v[2], r.top = v[3];
    return r;
}

// Splits "coords" into points: eight numbers give four points, one quadrilateral. The array comes
// from malloc and the caller frees it. Null means that there is no attribute or no memory; `count`
// is left alone then.
_VTQ_POINT* xfdftopdf_parse_coords(const XMLElement* element, int* count)
{
    const char* coords = element ? element->Attribute("coords") : nullptr;
    if (!coords)
        return nullptr;
    std::vector<std::string> parts = tokens(coords, ",");
    size_t pairs = parts.size() / 2;
    // At least one point is allocated, because malloc(0) may return null and would look like a
    // failure for an attribute without pairs.
    auto* points = static_cast<_VTQ_POINT*>(std::malloc(std::max<size_t>(pairs, 1) * sizeof(_VTQ_POINT)));
    if (!points)
        return nullptr;
    for (size_t i = 0; i < pairs; ++i) {
        points[i].x = number(parts[2 * i]);
        points[i].y = number(parts[2 * i + 1]);
    }
    if (count)
        *count = static_cast<int>(pairs);
    return points;
}

// Reads hexadecimal text and passes over other characters between the pairs, such as line breaks:
// "48 49" gives the two bytes 0x48 and 0x49.
std::string HexToBytes(const char* text, int length)
{
    std::string out;
    if (!text || length <= 0)
        return out;
    int at = 0;
    while (at < length && xfdfHexDigit(text[at]) < 0)
        ++at;
    out.reserve(static_cast<size_t>(length) / 2 + 1);
    while (at < length) {
        int first = xfdfHexDigit(text[at]);
        if (first < 0) {
            ++at;
            continue;
        }
        if (at + 1 < length) {
            int second = xfdfHexDigit(text[at + 1]);
            // A pair whose second character is no digit repeats the first: "4x" gives 0x44. Both
            // characters are used up.
            out.push_back(static_cast<char>(first * 16 + (second < 0 ? first : second)));
            at += 2;
        } else {
            // A single digit at the very end stands for its own value: "A" gives 10, not 160.
            out.push_back(static_cast<char>(first));
            ++at;
        }
    }
    return out;
}

// `out` needs room for half of `length`, rounded up, plus one byte for the terminator. The bytes
// may contain zeros, in which case the string seems to end early.
void HexToString(char* out, const char* text, int length)
{
    std::string bytes = HexToBytes(text, length);
    std::memcpy(out, bytes.data(), bytes.size());
    out[bytes.size()] = 0;
}

// Looks for an entry on the dictionary and then up its Parent chain, as form fields inherit
// values. The depth limit ends a chain that loops; starting from 0, at most 33 levels are visited.
// The result is resolved and borrowed.
pdf_obj* GetAttrRecursive(pdf_obj* dict, const char* key, int depth)
{
    for (; depth <= 32; ++depth) {
        dict = pdf_resolve_indirect(C(), dict);
        if (!pdf_is_dict(C(), dict))
            return nullptr;
        if (pdf_obj* value = pdf_dict_gets(C(), dict, key))
            return pdf_resolve_indirect(C(), value);
        dict = pdf_dict_get(C(), dict, PDF_NAME(Parent));
    }
    return nullptr;
}

namespace {

// A hexadecimal pair as the common-attribute reader takes it: a character that is no digit
// counts as 0 in the first place and as the first place's value in the second.
float colorPair(const char* s)
{
    // The two places treat a stray character differently: "G8" gives 0 * 16 + 8 = 8, while "8G"
    // gives 8 * 16 + 8 = 136, about 0.53 after the division.
    int first = std::max(xfdfHexDigit(s[0]), 0);
    int second = xfdfHexDigit(s[1]);
    return static_cast<float>(first * 16 + (second < 0 ? first : second)) / 255.0f;
}

}  // namespace

// Copies the attributes shared by the kinds into the dictionary through the engine, for
// annotations and for their popups. It runs before the readers of a kind, which may replace values
// such as the border width.
void xfdftopdf_common_attributes(const XMLElement* e, VTQPDFDictEngine& engine)
{
    if (const char* rect = e->Attribute("rect")) {
        _VTQ_RECT r = string_to_rect(rect);
        engine.SetRect(&r);
    }
    // Takes the form "#RRGGBB" alone: "#FF8000" gives 1, about 0.5 and 0. Any other length leaves
    // the colour unset.
    if (const char* color = e->Attribute("color"); color && std::strlen(color) == 7 && color[0] == '#')
        engine.SetRGBColor(colorPair(color + 1), colorPair(color + 3), colorPair(color + 5));
    // Characters 1 to 6, the length not tested: a shorter value reads its end as zero bytes.
    if (const char* fill = e->Attribute("interior-color")) {
        char padded[7] = {};
        // Testing fill[0] first keeps an empty attribute from being read past its end; the zeroed
        // seventh byte closes the copy.
        for (int i = 0; i < 6 && fill[0] && fill[i + 1]; ++i)
            padded[i] = fill[i + 1];
        engine.SetFilledRGBColor(colorPair(padded), colorPair(padded + 2), colorPair(padded + 4));
    }
    if (const char* flags = e->Attribute("flags"))
        engine.SetFlag(xfdfReadFlags(flags));
    if (const char* title = e->Attribute("title"))
        engine.SetTitle(title);
    if (const char* rotation = e->Attribute("rotation"))
        engine.SetRotation(static_cast<int>(std::clamp<double>(number(rotation), INT_MIN, INT_MAX)));
    // Both opacities are set in any case, with 1 for a missing attribute, unlike the optional
    // entries around them.
    engine.SetTransparency(e->Attribute("opacity") ? number(e->Attribute("opacity")) : 1.0f);
    engine.SetFilledTransparency(e->Attribute("interior-opacity") ? number(e->Attribute("interior-opacity")) : 1.0f);
    if (const char* width = e->Attribute("width"))
        engine.SetBorderWidth(number(width));
    if (const char* date = e->Attribute("date"))
        engine.SetRecentlyModifyDate(date);
    if (const char* name = e->Attribute("name"))
        engine.SetName(name);
    if (const char* srect = e->Attribute("VTQ_KEY_SRECT"))
        engine.SetSourceRect(string_to_rect(srect));
    if (const char* created = e->Attribute("creationdate"))
        engine.SetCreationDate(created);
}

// Stores UTF-8 text as a PDF text string, replacing what `key` held. The dictionary takes a
// reference of its own, so the one made here is dropped.
void xfdfPutText(pdf_obj* dict, const char* key, const char* utf8)
{
    pdf_obj* value = vtq::nav::newTextString(utf16FromUTF8(utf8));
    if (!value)
        return;
    vtq::guarded(C(), [&] { pdf_dict_puts(C(), dict, key, value); });
    pdf_drop_obj(C(), value);
}

namespace {

// Stores the bytes as they are, without the text conversion of xfdfPutText. The dictionary takes
// over the new string.
void putBytes(pdf_obj* dict, const char* key, const char* bytes)
{
    vtq::guarded(C(), [&] { pdf_dict_puts_drop(C(), dict, key, pdf_new_string(C(), bytes, std::strlen(bytes))); });
}

}  // namespace

void xfdftopdf_extension(const XMLElement* e, pdf_obj* dict)
{
    if (const char* text = firstText(e->FirstChildElement("extension")); text && *text)
        xfdfPutText(dict, keys::kExtensionInfo, text);
}

void xfdfPutName(pdf_obj* dict, const char* key, const char* name)
{
    vtq::guarded(C(), [&] { pdf_dict_puts_drop(C(), dict, key, pdf_new_name(C(), name)); });
}

// The child element's name comes before the PDF key, the reverse of the order in
// pdftoxfdf_defaultap. An empty child leaves the dictionary as it was.
void xfdftopdf_da(const XMLElement* e, pdf_obj* dict, const char* child, const char* key)
{
    const char* text = firstText(e->FirstChildElement(child));
    if (text && *text)
        xfdfPutText(dict, key, text);
}

namespace {

void xfdftopdf_borderstyle_attributes(const XMLElement* e, VTQPDFDictEngine& engine)
{
    VTQBorderStyle border;
    // Runs after the common attributes and sets the whole border, so a record without a width ends
    // up with 1.
    border.width = e->Attribute("width") ? number(e->Attribute("width")) : 1.0f;
    border.style = VTQ_BORDER_SOLID;
    if (const char* style = e->Attribute("style")) {
        // The position in this list is the style value: "D" gives 1 and "I" gives 3. Any other
        // word, "cloudy" included, leaves 4.
        static const char* const letters[] = {"S", "D", "B", "I"};
        border.style = 4;
        for (int i = 0; i < 4; ++i)
            if (!std::strcmp(style, letters[i]))
                border.style = i;
        if (!std::strcmp(style, "cloudy")) {
            VTQBorderEffect effect;
            effect.style = 'C';
            // A missing intensity reads as 0, a fraction is cut off: "1.5" gives 1.
            effect.intensity = static_cast<int>(number(e->Attribute("intensity")));
            engine.SetBorderEffect(effect);
        }
    }
    // "3,2" gives the dashes 3 and 2; without the attribute the list stays empty.
    for (const std::string& dash : tokens(e->Attribute("dashes"), ","))
        border.dashes.push_back(number(dash));
    engine.SetBorderStyle(border);
}

void xfdftopdf_measure_attributes(const XMLElement* e, VTQPDFDictEngine& engine, pdf_obj* dict)
{
    if (const char* types = e->Attribute(keys::kMeasurementTypes))
        engine.SetMeasureType(leadingInt(types));
    const XMLElement* holder = e->FirstChildElement(keys::kPerimeterDistances);
    if (!holder)
        return;
    pdf_obj* volatile array = nullptr;
    vtq::guarded(C(), [&] {
        // The array is put into the dictionary while still empty. Both hold the same object, so
        // the entries pushed below appear in the annotation, and the local reference is dropped at
        // the end.
        array = pdf_new_array(C(), pdf_get_bound_document(C(), dict), 4);
        pdf_dict_puts(C(), dict, keys::kPerimeterDistances, array);
    });
    if (!array)
        return;
    for (const XMLElement* d = holder->FirstChildElement(); d; d = d->NextSiblingElement()) {
        const char* text = d->GetText();
        if (!text)
            continue;
        // Distances are kept as strings with the text of the record. Children without text are
        // passed over, so they do not keep a place in the array.
        vtq::guarded(C(), [&] { pdf_array_push_drop(C(), array, pdf_new_string(C(), text, std::strlen(text))); });
    }
    pdf_drop_obj(C(), array);
}

// Knows four arrow endings for polylines and gives 0 for other names or none. Lines use
// GetTailType instead.
int polylineEnding(const char* name)
{
    if (!name)
        return 0;
    if (!std::strcmp(name, "OpenArrow"))
        return 1;
    if (!std::strcmp(name, "ClosedArrow"))
        return 2;
    if (!std::strcmp(name, "ROpenArrow"))
        return 7;
    if (!std::strcmp(name, "RClosedArrow"))
        return 8;
    return 0;
}

// Reads vertices, line endings and intent. It is called for each imported kind, since rotated
// annotations of other kinds carry "vertices" as well; a record without that child keeps its
// dictionary unchanged in this respect.
void xfdftopdf_polyline_attributes(const XMLElement* e, VTQPDFDictEngine& engine)
{
    if (const char* text = firstText(e->FirstChildElement("vertices"))) {
        std::vector<_VTQ_POINT> points;
        std::string s = text;
        size_t at = 0;
        while (at < s.size()) {
            size_t semi = s.find(';', at);
            std::string point = s.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
            // An empty field ends the reading here, unlike in tokens(): "1,2;;3,4" gives one
            // point.
            if (point.empty())
                break;
            size_t comma = point.find(',');
            _VTQ_POINT p;
            // Without a comma, substr takes the whole field as x, and y becomes 0.
            p.x = number(point.substr(0, comma));
            p.y = comma == std::string::npos ? 0 : number(point.substr(comma + 1));
            points.push_back(p);
            if (semi == std::string::npos)
                break;
            at = semi + 1;
        }
        engine.SetVertices(points);
    }
    // The subtype comes from the dictionary, so it has to be set before this call. Endings are
    // written for polylines only; lines handle their own.
    const char* subtype = engine.GetSubtype();
    if (subtype && !std::strcmp(subtype, "PolyLine"))
        engine.SetLineType(static_cast<VTQ_LINETYPE>(polylineEnding(e->Attribute("head"))),
                           static_cast<VTQ_LINETYPE>(polylineEnding(e->Attribute("tail"))));
    if (const char* intent = e->Attribute("intent"))
        engine.SetIntent(intent);
}

void xfdftopdf_line(const XMLElement* e, VTQPDFDictEngine& engine)
{
    // "10,20" gives the point 10, 20. A missing attribute or part counts as 0, so the line has two
    // end points in any case.
    auto point = [&](const char* name) {
        std::vector<std::string> parts = tokens(e->Attribute(name), ",");
        _VTQ_POINT p;
        p.x = parts.size() > 0 ? number(parts[0]) : 0;
        p.y = parts.size() > 1 ? number(parts[1]) : 0;
        return p;
    };
    engine.SetLinePoint(point("start"), point("end"));
    engine.SetLineType(static_cast<VTQ_LINETYPE>(GetTailType(e->Attribute("head"))),
                       static_cast<VTQ_LINETYPE>(GetTailType(e->Attribute("tail"))));
    if (const char* intent = e->Attribute("intent"))
        engine.SetIntent(intent);
    // Any value other than "yes" turns the caption off; without the attribute the entry is not
    // touched.
    if (const char* caption = e->Attribute("caption"))
        engine.SetLineCap(!std::strcmp(caption, "yes"));
    if (const char* style = e->Attribute("caption-style"))
        engine.SetLineCapStyle(style);
    if (const char* v = e->Attribute("leaderLength"))
        engine.SetLeaderLength(number(v));
    if (const char* v = e->Attribute("leaderExtend"))
        engine.SetLeaderExtend(number(v));
    if (const char* v = e->Attribute("leader-offset"))
        engine.SetLeaderOffset(number(v));
}

void xfdftopdf_quadpoints(const XMLElement* e, VTQPDFDictEngine& engine)
{
    int count = 0;
    // The count is in points, not in quadrilaterals, and the array is released here after the
    // engine has used it.
    _VTQ_POINT* points = xfdftopdf_parse_coords(e, &count);
    if (!points)
        return;
    engine.SetQuadPoints(points, count);
    std::free(points);
}

void xfdftopdf_text_attributes(const XMLElement* e, pdf_obj* dict)
{
    // A note without an icon gets "Note", so Name is set for each imported text annotation.
    xfdfPutName(dict, "Name", e->Attribute("icon") ? e->Attribute("icon") : "Note");
    if (const char* state = e->Attribute("state"))
        putBytes(dict, "State", state);
    if (const char* model = e->Attribute("statemodel"))
        putBytes(dict, "StateModel", model);
}

void xfdftopdf_textmarkup_attributes(const XMLElement* e, pdf_obj* dict)
{
    // The parent is stored by its name as a string, not as a reference. The import's later test
    // for IRT sees a reply by this entry.
    if (const char* parent = e->Attribute("inreplyto"))
        putBytes(dict, "IRT", parent);
    // "group" gives Group, other values give R; without the attribute no RT is written.
    if (const char* type = e->Attribute("replyType"))
        xfdfPutName(dict, "RT", !std::strcmp(type, "group") ? "Group" : "R");
}

// Lays the default appearance over the values already in `da`. Font and colour are judged
// separately, so a string that sets only a colour keeps the caller's font and size, and text that
// cannot be parsed changes nothing.
void xfdftopdf_parse_da(const XMLElement* e, VTQ_FREETEXT_DA& da)
{
    const char* text = firstText(e->FirstChildElement("defaultappearance"));
    if (!text)
        return;
    VTQ_FREETEXT_DA read;
    if (!VTQParseDefaultAppearance(text, &read))
        return;
    if (!read.fontName.empty()) {
        da.fontName = read.fontName;
        da.fontSize = read.fontSize;
    }
    if (read.colorComponents > 0) {
        std::copy(read.color, read.color + 4, da.color);
        da.colorComponents = read.colorComponents;
    }
}

void xfdftopdf_freetext_attributes(const XMLElement* e, VTQPDFDictEngine& engine)
{
    const XMLElement* rich = e->FirstChildElement("contents-richtext");
    const char* richText = firstText(rich);
    if (rich && richText) {
        // Rich text serves three entries: its plain text becomes the contents, its font and colour
        // the base of the default appearance, and the markup itself the rich text entry.
        std::unique_ptr<RichTextRecord> record(xfdftopdf_parse_richtext(rich));
        if (record && record->text) {
            engine.SetContents(record->text);
            VTQ_FREETEXT_DA da;
            da.fontName = record->fontFamily ? record->fontFamily : "";
            // A size of 0 means the rich text gives none, so the structure's own default stays.
            if (record->fontSize != 0)
                da.fontSize = record->fontSize;
            da.color[0] = record->red, da.color[1] = record->green, da.color[2] = record->blue;
            da.colorComponents = 3;
            // Called after the rich text's values are in place, so an explicit "defaultappearance"
            // child wins over them.
            xfdftopdf_parse_da(e, da);
            engine.SetFreetextDa(da);
        }
        VTQRichText parsed;
        parsed.Parse(richText);
        engine.SetFreetextRichText(parsed);
    } else if (const char* text = firstText(e->FirstChildElement("contents")); text && *text) {
        engine.SetContents(text);
        VTQ_FREETEXT_DA da;
        // Starting values for plain text; the "defaultappearance" child replaces the font, the
        // colour or both.
        da.fontName = "Helvetica";
        da.fontSize = 14;
        da.colorComponents = 3;
        xfdftopdf_parse_da(e, da);
        engine.SetFreetextDa(da);
    }
    // Maps left, centered and right to 0, 1 and 2. Another word leaves the alignment unset.
    if (const char* q = e->Attribute("justification")) {
        if (!std::strcmp(q, "left"))
            engine.SetFreetextAlignment(static_cast<VTQ_ALIGNMENT>(0));
        else if (!std::strcmp(q, "centered"))
            engine.SetFreetextAlignment(static_cast<VTQ_ALIGNMENT>(1));
        else if (!std::strcmp(q, "right"))
            engine.SetFreetextAlignment(static_cast<VTQ_ALIGNMENT>(2));
    }
}

void xfdftopdf_ink_attributes(const XMLElement* inklist, VTQPDFDictEngine& engine)
{
    std::vector<std::vector<_VTQ_POINT>> strokes;
    for (const XMLElement* g = inklist->FirstChildElement("gesture"); g; g = g->NextSiblingElement("gesture")) {
        const char* text = firstText(g);
        // A gesture without text adds no stroke at all, whereas one whose text holds no complete
        // pair adds an empty one.
        if (!text)
            continue;
        std::vector<_VTQ_POINT> stroke;
        std::string s = text;
        size_t at = 0;
        // x up to the next ",", y up to the next ";", empty fields skipped.
        while (true) {
            // For "1,2;3,4" the first round takes x "1" up to the comma and y "2" up to the
            // semicolon and goes on at "3"; the second finds no further semicolon, takes "4" and
            // ends.
            while (at < s.size() && s[at] == ',')
                ++at;
            size_t xEnd = s.find(',', at);
            if (at >= s.size() || xEnd == std::string::npos)
                break;
            std::string x = s.substr(at, xEnd - at);
            at = xEnd + 1;
            while (at < s.size() && s[at] == ';')
                ++at;
            // An x with nothing behind it is dropped rather than stored with a made-up y.
            if (at >= s.size())
                break;
            size_t yEnd = s.find(';', at);
            std::string y = s.substr(at, yEnd == std::string::npos ? std::string::npos : yEnd - at);
            _VTQ_POINT p;
            p.x = number(x);
            p.y = number(y);
            stroke.push_back(p);
            if (yEnd == std::string::npos)
                break;
            at = yEnd + 1;
        }
        strokes.push_back(std::move(stroke));
    }
    engine.SetInkPath(strokes);
}

// The first element child: the first child node, or the node after it when that is none.
const XMLElement* firstElementChild(const XMLElement* e)
{
    const tinyxml2::XMLNode* first = e ? e->FirstChild() : nullptr;
    if (!first)
        return nullptr;
    if (first->ToElement())
        return first->ToElement();
    const tinyxml2::XMLNode* next = first->NextSibling();
    return next ? next->ToElement() : nullptr;
}

// A destination element of "Dest" as a PDF destination (owned): "Named" with "Name" a named
// destination, the fit types an explicit array. The page of a local destination must be one of
// the document's (the array refers to it); a remote one keeps the number. Null when unusable.
pdf_obj* xfdftopdf_dest(pdf_document* doc, const XMLElement* element, bool remote)
{
    if (!doc || !element)
        return nullptr;
    pdf_obj* volatile dest = nullptr;
    if (!std::strcmp(element->Name(), "Named")) {
        const char* name = element->Attribute("Name");
        if (!name || !*name)
            return nullptr;
        vtq::guarded(C(), [&] {
            // The old catalogue dictionary of names takes a name; the name tree (and a remote
            // file, whose kind is unknown) a string.
            pdf_obj* old = pdf_dict_get(C(), pdf_dict_get(C(), pdf_trailer(C(), doc), PDF_NAME(Root)), PDF_NAME(Dests));
            // The kind of object decides where a viewer looks the name up: a name object in the
            // catalogue's Dests dictionary, a string in the name tree. So a name is written only
            // when this document's dictionary has the entry.
            if (!remote && pdf_is_dict(C(), old) && pdf_dict_gets(C(), old, name))
                dest = pdf_new_name(C(), name);
            else
                dest = pdf_new_text_string(C(), name);
        });
        return dest;
    }
    const std::string fit = element->Name();
    // The element's name is the fit type and also selects the list of its numeric attributes; an
    // unknown type has no list and gives null.
    const std::vector<const char*>* numbers = xfdfDestFields(fit);
    const char* pageText = element->Attribute("Page");
    // The first character must be a digit, because leadingInt would read "-1" as 0 and send the
    // link to the first page.
    if (!numbers || !pageText || !*pageText || *pageText < '0' || *pageText > '9')
        return nullptr;
    const int page = leadingInt(pageText);
    if (!vtq::guarded(C(), [&] {
            if (!remote && page >= pdf_count_pages(C(), doc))
                return;
            pdf_obj* array = pdf_new_array(C(), doc, 6);
            // Kept in the outer variable before anything is pushed, so that the array can be
            // dropped if a later step fails.
            dest = array;
            if (remote)
                pdf_array_push_int(C(), array, page);
            else
                pdf_array_push(C(), array, pdf_lookup_page_obj(C(), doc, page));
            pdf_array_push_drop(C(), array, pdf_new_name(C(), fit.c_str()));
            // An entry the element leaves out stays unset (null), as the reader's "unchanged".
            for (const char* field : *numbers) {
                if (const char* value = element->Attribute(field))
                    pdf_array_push_real(C(), array, number(value));
                else
                    pdf_array_push(C(), array, PDF_NULL);
            }
        })) {
        pdf_drop_obj(C(), dest);
        return nullptr;
    }
    return dest;
}

// The older writers' form: "Named" with only "Page", a go-to of that page's top-left corner.
bool xfdftopdf_link_gotopage(VTQPDFDocument* document, const XMLElement* dest, VTQPDFDictEngine& engine)
{
    // The result tells whether this form was recognised, not whether a link was set. For a page
    // that does not exist it returns true without an action, and the caller tries nothing else.
    if (!dest || std::strcmp(dest->Name(), "Named") || !dest->Attribute("Page") || dest->Attribute("Name"))
        return false;
    _VTQ_POINT origin;
    VTQPDFDestination target(document, leadingInt(dest->Attribute("Page")), origin, 1);
    if (!target.IsValid())
        return true;
    VTQPDFAction action;
    action.SetType(VTQPDFActionType_GoTo);
    action.SetDest(target);
    engine.SetLinkAction(action);
    return true;
}

// A go-to action ("GoTo", or "GoToR" with its file) to the destination `dest` (taken over).
void xfdftopdf_link_goto(pdf_document* doc, pdf_obj* dest, const XMLElement* remote, VTQPDFDictEngine& engine)
{
    pdf_obj* volatile dict = nullptr;
    const bool built = vtq::guarded(C(), [&] {
        // `remote` is the "GoToR" element or null, and decides between the two action types. File
        // and NewWindow are read from it only in the remote case.
        dict = pdf_new_dict(C(), doc, 4);
        pdf_dict_put(C(), dict, PDF_NAME(S), remote ? PDF_NAME(GoToR) : PDF_NAME(GoTo));
        pdf_dict_put(C(), dict, PDF_NAME(D), dest);
        if (remote) {
            const XMLElement* file = remote->FirstChildElement("File");
            if (const char* name = file ? file->Attribute("OriginalName") : nullptr)
                pdf_dict_put_text_string(C(), dict, PDF_NAME(F), name);
            if (const char* window = remote->Attribute("NewWindow"))
                pdf_dict_put_bool(C(), dict, PDF_NAME(NewWindow), !std::strcmp(window, "true"));
        }
    });
    // The caller's reference is released here whether or not the action was built, so callers must
    // not drop `dest` themselves.
    pdf_drop_obj(C(), dest);
    if (built)
        engine.SetLinkAction(VTQPDFAction(dict));
    pdf_drop_obj(C(), dict);
}

// Reads the two forms the exporter writes, a direct "Dest" child or an action under
// "OnActivation", and takes the first when both are there. A record with neither leaves the link
// without a target.
void xfdftopdf_link_attributes(VTQPDFDocument* document, const XMLElement* e, VTQPDFDictEngine& engine,
                               pdf_obj* annot)
{
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!doc)
        return;
    if (const XMLElement* dest = e->FirstChildElement("Dest")) {
        const XMLElement* element = firstElementChild(dest);
        if (xfdftopdf_link_gotopage(document, element, engine))
            return;
        // The annotation's own destination.
        pdf_obj* target = xfdftopdf_dest(doc, element, false);
        if (target)
            vtq::guarded(C(), [&] {
                // PDF does not allow A beside Dest in one link, so an action set earlier is
                // removed.
                pdf_dict_put(C(), annot, PDF_NAME(Dest), target);
                pdf_dict_del(C(), annot, PDF_NAME(A));
            });
        pdf_drop_obj(C(), target);
        // Returns even when the destination was unusable: the presence of "Dest" alone rules out
        // the action branch.
        return;
    }
    const XMLElement* on = e->FirstChildElement("OnActivation");
    const XMLElement* action = on ? on->FirstChildElement("Action") : nullptr;
    const XMLElement* kind = firstElementChild(action);
    if (!kind)
        return;
    if (!std::strcmp(kind->Name(), "URI")) {
        if (const char* uri = kind->Attribute("URI")) {
            VTQPDFAction a;
            a.SetType(VTQPDFActionType_URI);
            a.SetURIPath(uri);
            engine.SetLinkAction(a);
        }
    } else if (!std::strcmp(kind->Name(), "Dest")) {
        // "Dest" below "Action" is how the exporter writes a local go-to, so it becomes an action
        // and not the annotation's own Dest entry.
        const XMLElement* element = firstElementChild(kind);
        if (!xfdftopdf_link_gotopage(document, element, engine))
            if (pdf_obj* target = xfdftopdf_dest(doc, element, false))
                xfdftopdf_link_goto(doc, target, nullptr, engine);
    } else if (!std::strcmp(kind->Name(), "GoToR")) {
        const XMLElement* dest = kind->FirstChildElement("Dest");
        // The remote flag keeps the page as a number, since the other file's pages cannot be
        // referred to or counted here.
        if (pdf_obj* target = xfdftopdf_dest(doc, dest ? firstElementChild(dest) : nullptr, true))
            xfdftopdf_link_goto(doc, target, kind, engine);
    }
}

}  // namespace

// Undoes pdftoxfdf_appearance: base64, then a small XML tree, then PDF objects placed in `into`.
// Text that fails to decode or parse leaves the annotation as it was.
void xfdftopdf_parse_ap(const XMLElement* e, pdf_document* doc, pdf_obj* into)
{
    const char* text = firstText(e);
    if (!text)
        return;
    std::string decoded;
    if (!base64Decode(text, std::strlen(text), decoded) || decoded.empty())
        return;
    // Whitespace is preserved, since blanks inside a text node can be part of a PDF string or
    // stream and must not be collapsed.
    XMLDocument tree(true, tinyxml2::PRESERVE_WHITESPACE);
    if (tree.Parse(decoded.data(), decoded.size()) != tinyxml2::XML_SUCCESS)
        return;
    if (const XMLElement* first = tree.FirstChildElement())
        appearence_xml_to_pdfobject(first, doc, into);
}

namespace {

void xfdftopdf_stamp_attributes(const XMLElement* e, pdf_document* doc, pdf_obj* dict)
{
    pdf_obj* volatile stamp = nullptr;
    vtq::guarded(C(), [&] { stamp = pdf_new_dict(C(), doc, 2); });
    if (!stamp)
        return;
    const char* type = e->Attribute("stamp-type");
    const char* name = !type                         ? nullptr
                       : !std::strcmp(type, "standard") ? keys::kStampTypeStandard
                       : !std::strcmp(type, "image")    ? keys::kStampTypeImage
                       : !std::strcmp(type, "text")     ? keys::kStampTypeText
                                                        : nullptr;
    // The dictionary is attached only for a known type word. It is stored by reference, so the
    // shape added below still reaches the annotation.
    if (name) {
        xfdfPutName(stamp, keys::kStampType, name);
        vtq::guarded(C(), [&] { pdf_dict_puts(C(), dict, keys::kStamp, stamp); });
    }
    int shape = -1;
    // -1 stands for "not given", which is why a shape of that value is not stored either.
    if (e->QueryIntAttribute(keys::kStampShape, &shape) == tinyxml2::XML_SUCCESS && shape != -1)
        vtq::guarded(C(), [&] { pdf_dict_puts_drop(C(), stamp, keys::kStampShape, pdf_new_int(C(), shape)); });
    pdf_drop_obj(C(), stamp);
    if (const char* icon = e->Attribute("icon"))
        xfdfPutName(dict, "Name", icon);
    // The key's own name serves as its value; the exporter tests only that the entry exists.
    if (const char* signature = e->Attribute(keys::kStampSignature); signature && !std::strcmp(signature, "yes"))
        xfdfPutName(dict, keys::kStampSignature, keys::kStampSignature);
}

}  // namespace

// The picture of a record's "image" (or "appearance") child, PNG bytes in hexadecimal, as the
// annotation's appearance. 1 when it was built or the text is empty, 0 otherwise.
int custom_widget_image(const XMLElement* e, pdf_document* doc, int rotation, VTQPDFAPEngineFX& builder)
{
    // "image" comes first; "appearance" is the fallback for records that put their picture there.
    const XMLElement* child = e->FirstChildElement("image");
    if (!child)
        child = e->FirstChildElement("appearance");
    const char* text = firstText(child);
    if (!text)
        return 0;
    size_t length = std::strlen(text);
    // One leading line break is left out of the length, so a child holding nothing else counts as
    // empty and gives 1 rather than a decoding failure.
    if (*text == '\n')
        ++text, --length;
    if (length == 0)
        return 1;
    // HexToBytes takes an int, so a longer text is refused instead of being cut by the cast.
    if (length > static_cast<size_t>(INT_MAX))
        return 0;
    std::string png = HexToBytes(text, static_cast<int>(length));
    fz_buffer* volatile buffer = nullptr;
    fz_image* volatile image = nullptr;
    fz_pixmap* volatile pixmap = nullptr;
    vtq::guarded(C(), [&] {
        // The bytes are copied into the buffer, so MuPDF does not depend on the lifetime of `png`.
        buffer = fz_new_buffer_from_copied_data(C(), reinterpret_cast<const unsigned char*>(png.data()), png.size());
        image = fz_new_image_from_buffer(C(), buffer);
        fz_pixmap* decoded = fz_get_pixmap_from_image(C(), image, nullptr, nullptr, nullptr, nullptr);
        pixmap = decoded;
    });
    fz_drop_buffer(C(), buffer);
    fz_drop_image(C(), image);
    (void)doc;
    if (!pixmap)
        return 0;
    int result = 0;
    fz_pixmap* volatile rgba = nullptr;
    vtq::guarded(C(), [&] {
        // Converts to RGB and keeps alpha if the picture has it, so a pixel has three or four
        // components from here on.
        rgba = fz_convert_pixmap(C(), pixmap, fz_device_rgb(C()), nullptr, nullptr, fz_default_color_params, 1);
    });
    int w = rgba ? fz_pixmap_width(C(), rgba) : 0, h = rgba ? fz_pixmap_height(C(), rgba) : 0;
    if (w >= 1 && h >= 1) {
        FPDF_BITMAP bitmap = VTQPDFBitmap_Create(w, h, VTQPDFBitmap_Argb);
        if (bitmap) {
            const unsigned char* src = fz_pixmap_samples(C(), rgba);
            int n = fz_pixmap_components(C(), rgba);  // alpha included
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const unsigned char* s = src + y * fz_pixmap_stride(C(), rgba) + x * n;
                    uint8_t* d = bitmap->buffer + y * bitmap->stride + x * 4;
                    // The bitmap stores blue, green, red, alpha: a red pixel 255, 0, 0 is written
                    // as 0, 0, 255, 255. A picture without alpha is made opaque.
                    d[0] = s[2], d[1] = s[1], d[2] = s[0];
                    d[3] = n == 4 ? s[3] : 255;
                }
            }
            // Mask and bitmap belong to this function and are destroyed once the builder has used
            // them.
            FPDF_BITMAP mask = VTQPDFBitmap_CloneAlphaMask(bitmap);
            builder.UpdateImageAPWithBitmap(bitmap, mask, static_cast<VTQScaleType>(6), rotation);
            VTQPDFBitmap_Destroy(mask);
            VTQPDFBitmap_Destroy(bitmap);
            result = 1;
        }
    }
    fz_drop_pixmap(C(), rgba);
    fz_drop_pixmap(C(), pixmap);
    return result;
}

namespace {

void xfdftopdf_sound_attributes(pdf_document* doc, const XMLElement* e, pdf_obj* dict)
{
    if (!doc)
        return;
    const XMLElement* data = e->FirstChildElement("data");
    const char* text = data ? data->GetText() : nullptr;
    // The length is capped at INT_MAX for the int parameter. A "data" element without text gives
    // an empty sound stream.
    std::string bytes = text ? HexToBytes(text, static_cast<int>(std::min<size_t>(std::strlen(text), INT_MAX))) : "";
    pdf_obj* volatile sound = nullptr;
    pdf_obj* volatile ref = nullptr;
    fz_buffer* volatile buffer = nullptr;
    vtq::guarded(C(), [&] {
        sound = pdf_new_dict(C(), doc, 6);
        if (const char* icon = e->Attribute("icon"))
            pdf_dict_put_drop(C(), sound, PDF_NAME(Name), pdf_new_name(C(), icon));
        if (const char* v = e->Attribute("bits"))
            pdf_dict_put_int(C(), sound, PDF_NAME(B), leadingInt(v));
        if (const char* v = e->Attribute("channels"))
            pdf_dict_put_int(C(), sound, PDF_NAME(C), leadingInt(v));
        if (const char* v = e->Attribute("rate"))
            pdf_dict_put_int(C(), sound, PDF_NAME(R), leadingInt(v));
        if (const char* v = e->Attribute("encoding"))
            pdf_dict_put_drop(C(), sound, PDF_NAME(E), pdf_new_name(C(), v));
        pdf_dict_put(C(), sound, PDF_NAME(Type), PDF_NAME(Sound));
        // The dictionary must be an object of the document before a stream can be attached,
        // because the stream is stored under the object's number. The annotation then gets the
        // reference and not the dictionary.
        ref = pdf_add_object(C(), doc, sound);
        buffer = fz_new_buffer_from_copied_data(C(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                                bytes.size());
        // The text holds the decoded bytes: the stream keeps no filter.
        pdf_update_stream(C(), doc, ref, buffer, 0);
        pdf_dict_puts(C(), dict, "Sound", ref);
    });
    fz_drop_buffer(C(), buffer);
    pdf_drop_obj(C(), ref);
    pdf_drop_obj(C(), sound);
}

// The attached file: its name, and its bytes from "data" as an embedded file of its own with
// the size and dates the record gives.
void xfdftopdf_fileattachment(pdf_document* doc, const XMLElement* e, pdf_obj* dict)
{
    if (const char* icon = e->Attribute("icon"))
        xfdfPutName(dict, "Name", icon);
    const XMLElement* data = e->FirstChildElement("data");
    const char* name = e->Attribute("file");
    // With neither a name nor data there is nothing to describe, and no FS entry is written. A
    // name alone still gives a file specification, without an embedded file.
    if (!doc || (!data && !name))
        return;
    const char* text = data ? data->GetText() : nullptr;
    const std::string bytes =
        text ? HexToBytes(text, static_cast<int>(std::min<size_t>(std::strlen(text), INT_MAX))) : std::string();
    pdf_obj* volatile fs = nullptr;
    pdf_obj* volatile embedded = nullptr;
    pdf_obj* volatile ref = nullptr;
    fz_buffer* volatile buffer = nullptr;
    vtq::guarded(C(), [&] {
        fs = pdf_add_new_dict(C(), doc, 4);
        pdf_dict_put(C(), fs, PDF_NAME(Type), PDF_NAME(Filespec));
        if (name) {
            // The name is written twice: UF is the Unicode entry of newer readers, F the one older
            // readers know.
            pdf_dict_put_text_string(C(), fs, PDF_NAME(F), name);
            pdf_dict_put_text_string(C(), fs, PDF_NAME(UF), name);
        }
        if (data) {
            embedded = pdf_new_dict(C(), doc, 4);
            pdf_dict_put(C(), embedded, PDF_NAME(Type), PDF_NAME(EmbeddedFile));
            pdf_obj* params = pdf_dict_put_dict(C(), embedded, PDF_NAME(Params), 3);
            // The size is that of the decoded file, half the count of hexadecimal digits, not the
            // length of the text.
            pdf_dict_put_int(C(), params, PDF_NAME(Size), static_cast<int64_t>(bytes.size()));
            if (const char* created = e->Attribute("creation"))
                pdf_dict_put_text_string(C(), params, PDF_NAME(CreationDate), created);
            if (const char* modified = e->Attribute("modification"))
                pdf_dict_put_text_string(C(), params, PDF_NAME(ModDate), modified);
            ref = pdf_add_object(C(), doc, embedded);
            buffer = fz_new_buffer_from_copied_data(C(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                                    bytes.size());
            // The text holds the file's own bytes: the writer compresses the stream.
            pdf_update_stream(C(), doc, ref, buffer, 0);
            pdf_dict_put(C(), pdf_dict_put_dict(C(), fs, PDF_NAME(EF), 1), PDF_NAME(F), ref);
        }
        // Attached last, so a failure in an earlier step leaves the annotation without FS and not
        // with a half-built one.
        pdf_dict_put(C(), dict, PDF_NAME(FS), fs);
    });
    fz_drop_buffer(C(), buffer);
    pdf_drop_obj(C(), ref);
    pdf_drop_obj(C(), embedded);
    pdf_drop_obj(C(), fs);
}

// "fringe": the rectangle differences, four numbers.
void xfdftopdf_fringe(const XMLElement* e, pdf_obj* dict)
{
    std::vector<std::string> parts = tokens(e->Attribute("fringe"), ",");
    // Any count other than four leaves RD unset; a partial fringe is not filled up with zeros.
    if (parts.size() != 4)
        return;
    vtq::guarded(C(), [&] {
        pdf_obj* rd = pdf_new_array(C(), pdf_get_bound_document(C(), dict), 4);
        // The dictionary takes over the new array before it is filled. `rd` stays usable because
        // the dictionary keeps it alive.
        pdf_dict_puts_drop(C(), dict, "RD", rd);
        for (const std::string& part : parts)
            pdf_array_push_real(C(), rd, number(part));
    });
}

// Maps element names to annotation types. A record whose name is not listed is ignored; "popup" is
// absent because popups are read from inside their parent.
const struct {
    const char* element;
    int type;
} kImported[] = {
    {"line", VTQ_ANNOTATION_LINE},           {"square", VTQ_ANNOTATION_SQUARE},
    {"circle", VTQ_ANNOTATION_CIRCLE},       {"highlight", VTQ_ANNOTATION_HIGHLIGHT},
    {"underline", VTQ_ANNOTATION_UNDERLINE}, {"strikeout", VTQ_ANNOTATION_STRIKEOUT},
    {"squiggly", VTQ_ANNOTATION_SQUIGGLY},   {"text", VTQ_ANNOTATION_TEXT},
    {"freetext", VTQ_ANNOTATION_FREETEXT},   {"ink", VTQ_ANNOTATION_INK},
    {"link", VTQ_ANNOTATION_LINK},           {"stamp", VTQ_ANNOTATION_STAMP},
    {"sound", VTQ_ANNOTATION_SOUND},         {"polyline", VTQ_ANNOTATION_POLYLINE},
    {"polygon", VTQ_ANNOTATION_POLYGON},     {"caret", VTQ_ANNOTATION_CARET},
    {"redact", VTQ_ANNOTATION_REDACT},       {"fileattachment", VTQ_ANNOTATION_FILEATTACHMENT},
};

// A new annotation dictionary of that subtype, listed in the page's /Annots.
}  // namespace

// Creates an indirect annotation and lists it on the page, making the Annots array if there is
// none. The caller owns the returned reference and drops it; the page's list keeps the object in
// the document. Null means that it could not be built.
pdf_obj* xfdfNewAnnotation(pdf_document* doc, pdf_obj* page, const char* subtype)
{
    pdf_obj* volatile annot = nullptr;
    bool ok = vtq::guarded(C(), [&] {
        annot = pdf_add_new_dict(C(), doc, 4);
        pdf_dict_put(C(), annot, PDF_NAME(Type), PDF_NAME(Annot));
        pdf_dict_put_drop(C(), annot, PDF_NAME(Subtype), pdf_new_name(C(), subtype));
        pdf_obj* list = pdf_dict_get(C(), page, PDF_NAME(Annots));
        if (!pdf_is_array(C(), list))
            list = pdf_dict_put_array(C(), page, PDF_NAME(Annots), 4);
        pdf_array_push(C(), list, annot);
    });
    if (!ok) {
        pdf_drop_obj(C(), annot);
        return nullptr;
    }
    return annot;
}

// Imports one record. The record is not const: "objNum" is written back into it with the number of
// the new or already present annotation, and "existed" marks the second case.
void vtq_xfdftopdf_annotaiton(VTQXFDFContext& context, VTQPDFDocument* document, XMLElement* record)
{
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!doc || !record)
        return;
    context.document = doc;
    // A record for a page the document does not have is ignored.
    pdf_obj* page = xfdfPageAt(doc, xfdfRecordPage(record));
    if (!page)
        return;
    int type = 0;
    for (const auto& kind : kImported)
        if (!std::strcmp(record->Name(), kind.element))
            type = kind.type;
    if (!type)
        return;
    // Worked out before anything is created, because the contents are part of what identifies an
    // annotation already on the page. Rich text is reduced to its plain text for this.
    std::string contents;
    if (const XMLElement* rich = record->FirstChildElement("contents-richtext")) {
        std::unique_ptr<RichTextRecord> text(xfdftopdf_parse_richtext(rich));
        if (text && text->text)
            contents = text->text;
    } else if (const char* text = firstText(record->FirstChildElement("contents")); text && *text) {
        contents = text;
    }
    VTQExchangeIdentity identity;
    identity.subtype = VTQAnnotationSubtypeName(type);
    const _VTQ_RECT place = string_to_rect(record->Attribute("rect"));
    // The corners are put in order so that equal places compare equal: "110,70,10,20" becomes 10,
    // 20, 110, 70. A record without "rect" gives zeros.
    identity.rect[0] = std::min(place.left, place.right), identity.rect[2] = std::max(place.left, place.right);
    identity.rect[1] = std::min(place.bottom, place.top), identity.rect[3] = std::max(place.bottom, place.top);
    identity.name = record->Attribute("name") ? record->Attribute("name") : "";
    identity.contents = contents;
    int existing = 0;
    // Makes a repeated import harmless to the page: a match adds nothing and also leaves the
    // annotation there unchanged, even if the record differs in other attributes.
    if (xfdfSameAnnotation(page, identity, &existing)) {
        record->SetAttribute("objNum", existing);
        record->SetAttribute("existed", "yes");
        return;
    }
    pdf_obj* dict = xfdfNewAnnotation(doc, page, VTQAnnotationSubtypeName(type));
    if (!dict)
        return;
    // Shared between this function and the appearance builder, so both work on one engine for the
    // same dictionary.
    auto engine = std::make_shared<VTQPDFDictEngineFX>(dict, doc);
    VTQPDFAPEngineFX builder(doc, dict, engine);
    const int rotation = xfdfPageRotation(page);
    // A record that brings its appearance is drawn with it; one without gets a new one.
    const XMLElement* appearance = record->FirstChildElement("appearance");
    const bool drawn = appearance != nullptr;

    // A free text sets its contents again in its own reader; for the other kinds this is where
    // they are written.
    if (!contents.empty())
        engine->SetContents(contents.c_str());
    // Called for each kind because the exporter writes vertices for rotated annotations too. The
    // subtype it asks for was set when the dictionary was created.
    xfdftopdf_polyline_attributes(record, *engine);

    switch (type) {
    case VTQ_ANNOTATION_LINE:
        xfdftopdf_common_attributes(record, *engine);
        xfdftopdf_line(record, *engine);
        xfdftopdf_borderstyle_attributes(record, *engine);
        xfdftopdf_da(record, dict, "defaultappearance", "DA");
        xfdftopdf_measure_attributes(record, *engine, dict);
        // The appearance is built from the dictionary's entries, so this step comes after the
        // readers of the kind. The other cases follow the same order.
        if (!drawn)
            builder.UpdateLineAP(0);
        break;
    case VTQ_ANNOTATION_SQUARE:
        xfdftopdf_common_attributes(record, *engine);
        xfdftopdf_borderstyle_attributes(record, *engine);
        if (!drawn)
            builder.UpdateSquareAP();
        break;
    case VTQ_ANNOTATION_CIRCLE:
        xfdftopdf_common_attributes(record, *engine);
        xfdftopdf_borderstyle_attributes(record, *engine);
        xfdftopdf_da(record, dict, "defaultappearance", "DA");
        xfdftopdf_measure_attributes(record, *engine, dict);
        if (!drawn)
            builder.UpdateEllipseAP(0);
        break;
    case VTQ_ANNOTATION_HIGHLIGHT:
    case VTQ_ANNOTATION_UNDERLINE:
    case VTQ_ANNOTATION_STRIKEOUT:
    case VTQ_ANNOTATION_SQUIGGLY:
        xfdftopdf_common_attributes(record, *engine);
        xfdftopdf_quadpoints(record, *engine);
        if (!drawn)
            builder.UpdateMarkupAP(type);
        break;
    case VTQ_ANNOTATION_TEXT:
        xfdftopdf_common_attributes(record, *engine);
        xfdftopdf_text_attributes(record, dict);
        xfdftopdf_da(record, dict, "defaultappearance", "DA");
        xfdftopdf_measure_attributes(record, *engine, dict);
        xfdftopdf_textmarkup_attributes(record, dict);
        // Replies, recognised by IRT or RT, get no note icon of their own. The test needs the
        // reply attributes to have been read before.
        if (!drawn && !pdf_dict_gets(C(), dict, "IRT") && !pdf_dict_gets(C(), dict, "RT"))
            builder.UpdateNoteAP(0);
        break;
    case VTQ_ANNOTATION_FREETEXT:
        xfdftopdf_common_attributes(record, *engine);
        xfdftopdf_freetext_attributes(record, *engine);
        xfdftopdf_da(record, dict, "defaultstyle", "DS");
        // A free text that brings its appearance needs neither of the two builders below.
        if (drawn)
            break;
        if (record->IntAttribute("style", 0) == 1)
            builder.UpdateFreetextAPWithShape(rotation, nullptr, nullptr);
        else
            builder.UpdateFreetextAPWithRichText(rotation);
        break;
    case VTQ_ANNOTATION_INK:
        xfdftopdf_common_attributes(record, *engine);
        xfdftopdf_borderstyle_attributes(record, *engine);
        // Both spellings of the key are accepted, and the value is stored under the one the record
        // used.
        for (const char* key : {keys::kInkType, keys::kInkTypeOld})
            if (const char* kind = record->Attribute(key))
                vtq::guarded(C(), [&] { pdf_dict_puts_drop(C(), dict, key, pdf_new_int(C(), leadingInt(kind))); });
        if (const XMLElement* list = record->FirstChildElement("inklist"))
            xfdftopdf_ink_attributes(list, *engine);
        if (!drawn)
            builder.UpdateInkListAP();
        break;
    case VTQ_ANNOTATION_LINK:
        xfdftopdf_common_attributes(record, *engine);
        xfdftopdf_borderstyle_attributes(record, *engine);
        xfdftopdf_link_attributes(document, record, *engine, dict);
        if (!drawn)
            builder.UpdateLinkAP();
        break;
    case VTQ_ANNOTATION_STAMP:
        xfdftopdf_common_attributes(record, *engine);
        xfdftopdf_stamp_attributes(record, doc, dict);
        // Without an "appearance" child the stamp's picture comes from "image". If that is missing
        // too, the stamp stays without one.
        if (!drawn)
            custom_widget_image(record, doc, rotation, builder);
        break;
    case VTQ_ANNOTATION_SOUND:
        xfdftopdf_common_attributes(record, *engine);
        // Tested first because the reader would otherwise create a Sound stream without bytes.
        if (record->FirstChildElement("data"))
            xfdftopdf_sound_attributes(doc, record, dict);
        break;
    case VTQ_ANNOTATION_POLYLINE:
        xfdftopdf_common_attributes(record, *engine);
        xfdftopdf_polyline_attributes(record, *engine);
        xfdftopdf_borderstyle_attributes(record, *engine);
        xfdftopdf_da(record, dict, "defaultappearance", "DA");
        xfdftopdf_measure_attributes(record, *engine, dict);
        if (!drawn)
            builder.UpdatePolyLineAP(0);
        break;
    case VTQ_ANNOTATION_CARET:
        xfdftopdf_common_attributes(record, *engine);
        if (const char* symbol = record->Attribute("symbol"))
            xfdfPutName(dict, "Sy", symbol);
        // Fringe, symbol and default appearance are stored only; no appearance is built for a
        // caret that brings none.
        xfdftopdf_fringe(record, dict);
        xfdftopdf_da(record, dict, "defaultappearance", "DA");
        break;
    case VTQ_ANNOTATION_FILEATTACHMENT:
        xfdftopdf_common_attributes(record, *engine);
        xfdftopdf_fileattachment(doc, record, dict);
        break;
    case VTQ_ANNOTATION_REDACT:
        // Marked, not yet applied: drawn by the appearance it brings, or by the viewer.
        xfdftopdf_common_attributes(record, *engine);
        xfdftopdf_quadpoints(record, *engine);
        xfdftopdf_da(record, dict, "defaultappearance", "DA");
        if (const char* text = record->Attribute("overlay-text"))
            xfdfPutText(dict, "OverlayText", text);
        // "yes" gives true and any other value false; without the attribute no Repeat entry is
        // written.
        if (const char* repeat = record->Attribute("overlay-text-repeat"))
            vtq::guarded(C(), [&] { pdf_dict_puts(C(), dict, "Repeat", !std::strcmp(repeat, "yes") ? PDF_TRUE : PDF_FALSE); });
        if (const char* q = record->Attribute("justification"))
            vtq::guarded(C(), [&] {
                // Q counts 0 for left, 1 for centered and 2 for right; an unknown word gives 0.
                pdf_dict_puts_drop(C(), dict, "Q", pdf_new_int(C(), !std::strcmp(q, "centered") ? 1 : !std::strcmp(q, "right") ? 2 : 0));
            });
        break;
    case VTQ_ANNOTATION_POLYGON:
        xfdftopdf_common_attributes(record, *engine);
        xfdftopdf_polyline_attributes(record, *engine);
        xfdftopdf_borderstyle_attributes(record, *engine);
        xfdftopdf_da(record, dict, "defaultappearance", "DA");
        xfdftopdf_measure_attributes(record, *engine, dict);
        if (!drawn)
            builder.UpdatePolygonAP(0);
        break;
    }

    if (const XMLElement* popup = record->FirstChildElement("popup")) {
        // The popup becomes an annotation of its own in the page's list, behind its parent, and
        // the parent refers to it through Popup. Failing to create it does not undo the parent.
        pdf_obj* p = xfdfNewAnnotation(doc, page, "Popup");
        if (p) {
            VTQPDFDictEngineFX popupEngine(p, doc);
            xfdftopdf_common_attributes(popup, popupEngine);
            if (const char* open = popup->Attribute("open"))
                vtq::guarded(C(), [&] { pdf_dict_put_bool(C(), p, PDF_NAME(Open), !std::strcmp(open, "yes")); });
            vtq::guarded(C(), [&] { pdf_dict_put(C(), dict, PDF_NAME(Popup), p); });
            pdf_drop_obj(C(), p);
        }
    }
    // Read after the other entries, so that no builder replaces the appearance that came with the
    // record.
    if (drawn)
        xfdftopdf_parse_ap(appearance, doc, dict);
    xfdftopdf_extension(record, dict);
    // Gives the caller a way from the record to the annotation made from it.
    record->SetAttribute("objNum", pdf_to_num(C(), dict));
    // Releases this function's reference only; the page's Annots array still refers to the object.
    pdf_drop_obj(C(), dict);
}
