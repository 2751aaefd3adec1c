#include "VTQXFDFFields.h"

#include "VTQXFDFAnnotations.h"
#include "VTQXFDFRecordParts.h"

#include "core/annots/VTQPDFDictEngineFX.h"
#include "core/annots/VTQPrivateKeys.h"
#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/forms/VTQPDFWidgetSignature.h"
#include "core/marks/VTQPDFWatermark.h"
#include "core/forms/VTQPDFWidgetTextField.h"
#include "core/navigation/VTQNavigationHelpers.h"
#include "core/page/VTQPDFPage.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using vtq::nav::textOf;

namespace keys = vtq::keys;

namespace {

fz_context* C() { return vtq::ctx(); }

constexpr int kMaxFieldDepth = 64;

pdf_obj* get(pdf_obj* dict, const char* key) { return pdf_resolve_indirect(C(), pdf_dict_gets(C(), dict, key)); }

// An entry found on the dictionary or up its "Parent" chain.
pdf_obj* inherited(pdf_obj* dict, const char* key) { return GetAttrRecursive(dict, key, 0); }

std::string nameOf(pdf_obj* obj)
{
    const char* n = pdf_to_name(C(), obj);
    return n ? n : "";
}

std::wstring wideFromUTF8(const std::string& utf8)
{
    std::u16string units = vtq::nav::utf16FromUTF8(utf8);
    std::wstring out;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

std::string utf8FromWide(const std::wstring& wide)
{
    std::u16string units;
    for (wchar_t c : wide) {
        uint32_t u = static_cast<uint32_t>(c);
        if (u > 0xFFFF) {
            u -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (u >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (u & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(u));
        }
    }
    return vtq::nav::utf8FromUTF16(reinterpret_cast<const unsigned short*>(units.data()), units.size());
}

XMLElement* appendChild(XMLDocument& xml, XMLElement* parent, const char* name)
{
    XMLElement* e = xml.NewElement(name);
    parent->InsertEndChild(e);
    return e;
}

// The text of a value: a string or a name, as UTF-8; empty for anything else.
std::string valueText(pdf_obj* value)
{
    value = pdf_resolve_indirect(C(), value);
    if (pdf_is_string(C(), value) || pdf_is_name(C(), value))
        return textOf(value);
    return {};
}

const char* firstText(const XMLElement* e)
{
    const tinyxml2::XMLNode* first = e ? e->FirstChild() : nullptr;
    return first && first->ToText() ? first->Value() : nullptr;
}

int leadingInt(const char* text)
{
    long long v = 0;
    for (const char* c = text; c && *c >= '0' && *c <= '9'; ++c)
        v = std::min<long long>(v * 10 + (*c - '0'), INT_MAX);
    return static_cast<int>(v);
}

bool readColor(const char* text, float rgb[3])
{
    return text && std::strlen(text) == 7 && xfdfReadColor(text, rgb);
}

void putNameOrOff(pdf_obj* dict, const std::string& state)
{
    vtq::guarded(C(), [&] {
        pdf_dict_put_name(C(), dict, PDF_NAME(V), state.c_str());
        pdf_dict_put_name(C(), dict, PDF_NAME(AS), state.c_str());
    });
}

void putTextString(pdf_obj* dict, pdf_obj* key, const std::wstring& value)
{
    pdf_obj* text = vtq::nav::newTextString(vtq::nav::utf16FromUTF8(utf8FromWide(value)));
    if (!text)
        return;
    vtq::guarded(C(), [&] { pdf_dict_put(C(), dict, key, text); });
    pdf_drop_obj(C(), text);
}

// ---- the field tree ----

void pdftoxfdf_field(XMLDocument& xml, XMLElement* element, pdf_obj* dict, std::set<int>& path, int depth)
{
    dict = pdf_resolve_indirect(C(), dict);
    pdf_obj* t = pdf_dict_get(C(), dict, PDF_NAME(T));
    if (!t || depth > kMaxFieldDepth)
        return;
    element->SetAttribute("name", textOf(t).c_str());
    if (pdf_obj* rv = pdf_dict_gets(C(), dict, "RV")) {
        appendChild(xml, element, "value-richtext")->SetText(textOf(rv).c_str());
    } else if (pdf_obj* v = pdf_resolve_indirect(C(), pdf_dict_get(C(), dict, PDF_NAME(V)))) {
        std::string text = valueText(v);
        // A check box or radio button with export values names its state by index.
        pdf_obj* opt = get(dict, "Opt");
        const char* kind = get_filed_type(dict);
        if (pdf_is_name(C(), v) && pdf_is_array(C(), opt) && kind &&
            (!std::strcmp(kind, "checkbox") || !std::strcmp(kind, "radiobutton")) && !text.empty() &&
            text.find_first_not_of("0123456789") == std::string::npos && text.size() < 10) {
            int index = std::stoi(text);
            if (index < pdf_array_len(C(), opt))
                text = textOf(pdf_array_get(C(), opt, index));
        }
        XMLElement* value = appendChild(xml, element, "value");
        if (!text.empty())
            value->SetText(text.c_str());
    }
    pdf_obj* kids = get(dict, "Kids");
    int n = pdf_array_len(C(), kids);
    for (int i = 0; i < n; ++i) {
        pdf_obj* kid = pdf_array_get(C(), kids, i);
        int number = pdf_is_indirect(C(), kid) ? pdf_to_num(C(), kid) : 0;
        if (number && !path.insert(number).second)
            continue;  // a kid that is its own ancestor
        pdftoxfdf_field(xml, appendChild(xml, element, "field"), kid, path, depth + 1);
        if (number)
            path.erase(number);
    }
}

}  // namespace

const char* get_filed_type(pdf_obj* dict)
{
    pdf_obj* ft = inherited(dict, "FT");
    if (!pdf_is_name(C(), ft))
        return nullptr;
    int flags = pdf_to_int(C(), inherited(dict, "Ff"));
    const std::string type = nameOf(ft);
    if (type == "Btn")
        return flags & 0x8000 ? "radiobutton" : flags & 0x10000 ? "pushbutton" : "checkbox";
    if (type == "Tx")
        return "textfield";
    if (type == "Ch")
        return flags & 0x20000 ? "combobox" : "listbox";
    if (type == "Sig")
        return "signature";
    return nullptr;
}

bool xfdfPartialName(pdf_obj* dict, std::string& name)
{
    pdf_obj* t = GetAttrRecursive(dict, "T", 0);
    if (!pdf_is_string(C(), t))
        return false;
    name.assign(pdf_to_str_buf(C(), t), pdf_to_str_len(C(), t));
    return true;
}

bool xfdfNameListed(pdf_obj* dict, const std::vector<const char*>& names)
{
    std::string name;
    if (!xfdfPartialName(dict, name))
        return false;
    for (const char* wanted : names)
        if (wanted && name == wanted)
            return true;
    return false;
}

void vtq_pdftoxfdf_widget(VTQXFDFContext& context, VTQPDFDocument* document, XMLDocument& xml, XMLElement* fields,
                          pdf_obj* dict)
{
    if (!document || !document->GetDocument() || !fields || !pdf_is_dict(C(), pdf_resolve_indirect(C(), dict)))
        return;
    context.document = document->GetDocument();
    std::set<int> path;
    if (pdf_is_indirect(C(), dict))
        path.insert(pdf_to_num(C(), dict));
    pdftoxfdf_field(xml, appendChild(xml, fields, "field"), dict, path, 0);
}

void vtq_pdftoxfdf_custom_widget(VTQXFDFContext& context, VTQPDFDocument* document, XMLDocument& xml,
                                 XMLElement* widgets, pdf_obj* dict, int page)
{
    dict = pdf_resolve_indirect(C(), dict);
    if (!document || !document->GetDocument() || !widgets || !pdf_is_dict(C(), dict))
        return;
    context.document = document->GetDocument();
    if (nameOf(pdf_dict_get(C(), dict, PDF_NAME(Subtype))) != "Widget")
        return;
    const char* kind = get_filed_type(dict);
    if (!kind)
        return;
    XMLElement* e = xml.NewElement(kind);
    e->SetAttribute("page", page);
    pdftoxfdf_common_attributes(context, e, dict);
    pdftoxfdf_markup_attributes(e, dict);
    pdftoxfdf_borderstyle_attributes(e, dict);
    pdftoxfdf_add_table(e, coustom_widget_attributes, dict);

    const std::string type = nameOf(inherited(dict, "FT"));
    auto colors = [&] {
        pdf_obj* mk = get(dict, "MK");
        if (pdf_is_dict(C(), mk))
            pdftoxfdf_add_table(e, appearance_characteristics_attributes, mk);
    };
    if (type == "Btn") {
        colors();
        pdftoxfdf_appearance(context, xml, e, dict);
        if (pdf_obj* style = pdf_dict_gets(C(), dict, keys::kCheckBoxStyle))
            e->SetAttribute("style", pdf_to_int(C(), pdf_resolve_indirect(C(), style)));
        pdf_obj* state = pdf_dict_get(C(), dict, PDF_NAME(AS));
        if (!state)
            state = pdf_dict_get(C(), dict, PDF_NAME(V));
        state = pdf_resolve_indirect(C(), state);
        if (pdf_is_name(C(), state) || pdf_is_string(C(), state))
            appendChild(xml, e, "value")->SetText(valueText(state).c_str());
    } else if (type == "Tx") {
        colors();
        pdftoxfdf_defaultap(xml, e, dict, "DA", "defaultappearance");
        if (pdf_dict_gets(C(), dict, keys::kTextFieldSpe) || pdf_dict_gets(C(), dict, keys::kTextFieldSpeOld))
            e->SetAttribute("textfield-spe", "textfield-date");
        if (pdf_obj* rv = pdf_dict_gets(C(), dict, "RV")) {
            appendChild(xml, e, "value-richtext")->SetText(textOf(rv).c_str());
        } else if (pdf_obj* v = pdf_dict_get(C(), dict, PDF_NAME(V))) {
            std::string text = valueText(v);
            XMLElement* value = appendChild(xml, e, "value");
            if (!text.empty())
                value->SetText(text.c_str());
        }
        static const char* const kQ[] = {"Q", "justification", nullptr};
        if (pdf_obj* q = pdf_dict_get(C(), dict, PDF_NAME(Q)))
            pdftoxfdf_add_attributes(e, kQ, q);
    } else if (type == "Ch") {
        colors();
    } else if (type == "Sig") {
        colors();
        pdf_obj* v = get(dict, "V");
        bool signed_ = pdf_is_dict(C(), v) && nameOf(pdf_dict_get(C(), v, PDF_NAME(Type))) == "Sig";
        e->SetAttribute("signed", signed_ ? "true" : "false");
        pdftoxfdf_image(document, page, xml, e, dict);
    }
    pdftoxfdf_extension(xml, e, dict);
    widgets->InsertEndChild(e);
}

void GetFullName(const XMLElement* element, std::string path, FieldValueMap& values)
{
    if (!element)
        return;
    if (!std::strcmp(element->Name(), "value")) {
        const char* text = element->GetText();
        values.emplace(wideFromUTF8(path), wideFromUTF8(text ? text : ""));
        return;
    }
    const char* name = element->Attribute("name");
    if (!name)
        return;
    if (!path.empty())
        path += '.';
    path += name;
    const XMLElement* child = element->FirstChildElement();
    if (!child) {
        values.emplace(wideFromUTF8(path), std::wstring());
        return;
    }
    for (; child; child = child->NextSiblingElement())
        GetFullName(child, path, values);
}

void setValue(const char* kind, const std::wstring& given, pdf_obj* dict)
{
    dict = pdf_resolve_indirect(C(), dict);
    if (!kind || !pdf_is_dict(C(), dict))
        return;
    const std::string k = kind;
    pdf_obj* opt = get(dict, "Opt");
    const bool hasOpt = pdf_is_array(C(), opt);
    const int count = hasOpt ? pdf_array_len(C(), opt) : 0;
    auto optText = [&](int i) { return wideFromUTF8(textOf(pdf_array_get(C(), opt, i))); };
    if (k == "checkbox" || (k == "radiobutton" && !hasOpt)) {
        std::wstring value = given.empty() ? L"Off" : given;
        putNameOrOff(dict, "Off");
        if (hasOpt) {
            for (int i = 0; i < count && i < 10000; ++i)
                if (optText(i) == value)
                    putNameOrOff(dict, std::to_string(i));
        } else if (value != L"Off") {
            putNameOrOff(dict, utf8FromWide(value));
        }
    } else if (k == "radiobutton") {
        for (int i = 0; i < count; ++i) {
            if (optText(i) != given)
                continue;
            const std::string state = std::to_string(i);
            putNameOrOff(dict, state);
            pdf_obj* kids = get(dict, "Kids");
            for (int j = 0, n = pdf_array_len(C(), kids); j < n; ++j) {
                pdf_obj* kid = pdf_array_get(C(), kids, j);
                vtq::guarded(C(), [&] { pdf_dict_put_name(C(), kid, PDF_NAME(AS), j == i ? state.c_str() : "Off"); });
            }
            break;
        }
    } else if (k == "listbox" || k == "combobox") {
        putTextString(dict, PDF_NAME(V), given);
        if (!hasOpt)
            return;
        putTextString(dict, PDF_NAME(DV), given);
        for (int i = 0; i < count; ++i) {
            pdf_obj* entry = pdf_resolve_indirect(C(), pdf_array_get(C(), opt, i));
            pdf_obj* shown = pdf_is_array(C(), entry) ? pdf_array_get(C(), entry, 0) : entry;
            if (wideFromUTF8(textOf(shown)) != given)
                continue;
            vtq::guarded(C(), [&] {
                pdf_obj* index = pdf_dict_put_array(C(), dict, PDF_NAME(I), 1);
                pdf_array_push_int(C(), index, i);
            });
        }
    } else if (!hasOpt) {
        putTextString(dict, PDF_NAME(V), given);
    }
}

namespace {

// The dotted full name of a field dictionary, parents first.
std::string fullName(pdf_obj* dict)
{
    std::vector<std::string> parts;
    for (int depth = 0; pdf_is_dict(C(), dict) && depth <= kMaxFieldDepth; ++depth) {
        pdf_obj* t = pdf_dict_get(C(), dict, PDF_NAME(T));
        if (pdf_is_string(C(), t))
            parts.insert(parts.begin(), textOf(t));
        dict = pdf_resolve_indirect(C(), pdf_dict_get(C(), dict, PDF_NAME(Parent)));
    }
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : ".") + part;
    return out;
}

// The dictionary that holds a widget's value: the widget when it names itself, else the nearest
// parent with a name.
pdf_obj* fieldOf(pdf_obj* widget)
{
    for (int depth = 0; pdf_is_dict(C(), widget) && depth <= kMaxFieldDepth; ++depth) {
        if (pdf_dict_get(C(), widget, PDF_NAME(T)))
            return widget;
        widget = pdf_resolve_indirect(C(), pdf_dict_get(C(), widget, PDF_NAME(Parent)));
    }
    return nullptr;
}

}  // namespace

void vtq_xfdftopdf_widget(VTQPDFDocument* document, FieldValueMap values)
{
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!doc)
        return;
    pdf_obj* fields = pdf_dict_getp(C(), pdf_trailer(C(), doc), "Root/AcroForm/Fields");
    if (!pdf_is_array(C(), fields))
        return;
    std::set<std::wstring> handled;
    for (int i = 0, n = pdf_array_len(C(), fields); i < n; ++i) {
        pdf_obj* field = pdf_resolve_indirect(C(), pdf_array_get(C(), fields, i));
        std::wstring name = wideFromUTF8(textOf(pdf_dict_get(C(), field, PDF_NAME(T))));
        auto it = values.find(name);
        if (it == values.end())
            continue;
        setValue(get_filed_type(field), it->second, field);
        handled.insert(name);
    }
    // Fields below the top level: every widget whose full name the file gives, once per field.
    std::set<int> done;
    volatile int pages = 0;
    vtq::guarded(C(), [&] { pages = pdf_count_pages(C(), doc); });
    for (int p = 0; p < pages; ++p) {
        pdf_obj* volatile page = nullptr;
        vtq::guarded(C(), [&] { page = pdf_lookup_page_obj(C(), doc, p); });
        pdf_obj* annots = pdf_resolve_indirect(C(), pdf_dict_get(C(), page, PDF_NAME(Annots)));
        for (int i = 0, n = pdf_array_len(C(), annots); i < n; ++i) {
            pdf_obj* widget = pdf_resolve_indirect(C(), pdf_array_get(C(), annots, i));
            if (nameOf(pdf_dict_get(C(), widget, PDF_NAME(Subtype))) != "Widget")
                continue;
            pdf_obj* field = fieldOf(widget);
            if (!field)
                continue;
            int number = pdf_to_num(C(), field);
            std::wstring name = wideFromUTF8(fullName(field));
            if (handled.count(name) || (number && !done.insert(number).second))
                continue;
            // A name with no dot is a top-level field, handled above or not given.
            if (name.find(L'.') == std::wstring::npos)
                continue;
            auto it = values.find(name);
            if (it != values.end())
                setValue(get_filed_type(field), it->second, field);
        }
    }
}

void vtq_xfdftopdf_custom_widget(VTQXFDFContext& context, VTQPDFDocument* document, XMLElement* record,
                                 const char* fontPath, const char* fontName, bool signToAnnotation)
{
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!doc || !record)
        return;
    context.document = doc;
    const int pageIndex = xfdfRecordPage(record);
    pdf_obj* page = xfdfPageAt(doc, pageIndex);
    if (!page)
        return;
    const std::string kind = record->Name();
    if (kind != "textfield" && kind != "checkbox" && kind != "signature")
        return;
    const bool stamp = signToAnnotation && kind == "signature";
    pdf_obj* dict = xfdfNewAnnotation(doc, page, stamp ? "Stamp" : "Widget");
    if (!dict)
        return;
    auto engine = std::make_shared<VTQPDFDictEngineFX>(dict, doc);
    VTQPDFAPEngineFX builder(doc, dict, engine);
    if (!stamp)
        engine->AddFields();
    const int rotation = xfdfPageRotation(page);

    auto nameAndFlags = [&] {
        if (const char* name = record->Attribute("fieldname"))
            xfdfPutText(dict, "T", name);
        if (const char* flags = record->Attribute("fieldflags"))
            vtq::guarded(C(), [&] { pdf_dict_put_int(C(), dict, PDF_NAME(Ff), leadingInt(flags)); });
    };
    auto colors = [&] {
        float rgb[3];
        if (readColor(record->Attribute("border-color"), rgb))
            engine->SetWidgetBorderRGBColor(rgb[0], rgb[1], rgb[2]);
        if (readColor(record->Attribute("background-color"), rgb))
            engine->SetWidgetBgRGBColor(rgb[0], rgb[1], rgb[2]);
    };
    const int annotIndex = [&] {
        pdf_obj* annots = pdf_dict_get(C(), page, PDF_NAME(Annots));
        return pdf_array_len(C(), annots) - 1;
    }();

    if (kind == "textfield") {
        engine->SetFieldType("Tx");
        xfdftopdf_common_attributes(record, *engine);
        nameAndFlags();
        colors();
        xfdftopdf_da(record, dict, "defaultappearance", "DA");
        const bool date = record->Attribute("textfield-spe") != nullptr;
        if (date)
            xfdfPutName(dict, keys::kTextFieldSpe, keys::kTextFieldDate);
        if (const char* value = firstText(record->FirstChildElement("value")))
            xfdfPutText(dict, "V", value);
        if (const char* q = record->Attribute("justification")) {
            int align = !std::strcmp(q, "left") ? 0 : !std::strcmp(q, "centered") ? 1 : !std::strcmp(q, "right") ? 2 : -1;
            if (align >= 0)
                vtq::guarded(C(), [&] { pdf_dict_put_int(C(), dict, PDF_NAME(Q), align); });
        }
        VTQPDFPage enginePage(document, pageIndex);
        VTQPDFWidgetTextField field(&enginePage, annotIndex);
        if (date)
            field.SetIsMultiLine(false);
        const bool font = fontPath && fontName;
        field.UpdateFormAp(rotation, font ? fontPath : nullptr, font ? fontName : nullptr);
    } else if (kind == "checkbox") {
        engine->SetFieldType("Btn");
        xfdftopdf_common_attributes(record, *engine);
        nameAndFlags();
        colors();
        if (const char* value = firstText(record->FirstChildElement("value")))
            putNameOrOff(dict, value);
        if (const XMLElement* appearance = record->FirstChildElement("appearance"))
            xfdftopdf_parse_ap(appearance, doc, dict);
        if (const char* style = record->Attribute("style"))
            vtq::guarded(C(), [&] { pdf_dict_puts_drop(C(), dict, keys::kCheckBoxStyle, pdf_new_int(C(), leadingInt(style))); });
    } else if (stamp) {
        xfdftopdf_common_attributes(record, *engine);
        vtq::guarded(C(), [&] {
            pdf_obj* marks = pdf_dict_puts_dict(C(), dict, keys::kStamp, 1);
            pdf_dict_puts_drop(C(), marks, keys::kStampType, pdf_new_name(C(), keys::kStampTypeImage));
        });
        custom_widget_image(record, doc, rotation, builder);
    } else {
        engine->SetFieldType("Sig");
        xfdftopdf_common_attributes(record, *engine);
        nameAndFlags();
        const char* signedText = record->Attribute("signed");
        if (signedText && !std::strcmp(signedText, "true")) {
            vtq::guarded(C(), [&] {
                pdf_obj* v = pdf_dict_put_dict(C(), dict, PDF_NAME(V), 2);
                pdf_dict_put_text_string(C(), v, PDF_NAME(Contents), " ");
                pdf_dict_put(C(), v, PDF_NAME(Type), PDF_NAME(Sig));
            });
            custom_widget_image(record, doc, rotation, builder);
        } else if (signedText) {
            VTQPDFPage enginePage(document, pageIndex);
            VTQPDFWidgetSignature field(&enginePage, annotIndex);
            field.UpdateFormAp(rotation, nullptr, nullptr);
        } else if (custom_widget_image(record, doc, rotation, builder) == 1) {
            vtq::guarded(C(), [&] {
                pdf_obj* v = pdf_dict_put_dict(C(), dict, PDF_NAME(V), 1);
                pdf_dict_put(C(), v, PDF_NAME(Type), PDF_NAME(Sig));
            });
        }
    }
    xfdftopdf_extension(record, dict);
    pdf_drop_obj(C(), dict);
}

void xfdfPageRangeBounds(const char* pages, int* start, int* end)
{
    *start = -1;
    *end = -1;
    if (!pages)
        return;
    std::string text = pages;
    bool first = true;
    size_t at = 0;
    while (true) {
        size_t comma = text.find(',', at);
        std::string piece = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        auto number = [](const std::string& s, size_t from) {
            long long v = 0;
            for (size_t i = from; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
                v = std::min<long long>(v * 10 + (s[i] - '0'), INT_MAX);
            return static_cast<int>(v);
        };
        int from = number(piece, 0);
        int to = from;
        size_t dash = piece.find('-');
        bool startOnly = false;
        if (dash != std::string::npos) {
            if (dash + 1 < piece.size())
                to = number(piece, dash + 1);
            else
                startOnly = true;
        }
        if (first || from < *start)
            *start = from;
        if (!startOnly && (first || *end < to))
            *end = to;
        first = false;
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
}

void vtq_pdftoxfdf_watermarks(VTQPDFDocument* document, XMLDocument& xml, XMLElement* watermarks,
                              VTQPDFWatermark& watermark)
{
    if (!document || !document->GetDocument() || !watermarks)
        return;
    XMLElement* e = xml.NewElement("WatermarkSettings");
    e->SetAttribute("version", "8.0");
    VTQPDFCTTextData text = watermark.GetTextData();
    if (watermark.GetType() == vtq_watermark_type_image) {
        XMLElement* source = appendChild(xml, e, "SourceFile");
        source->SetAttribute("type", "");
        source->SetAttribute("name", "CurrentImage");
    } else if (watermark.GetType() == vtq_watermark_type_text) {
        XMLElement* font = appendChild(xml, e, "Font");
        font->SetAttribute("type", "Type0");
        font->SetAttribute("size", "24.0");
        font->SetAttribute("name", "Hei");
        e->InsertEndChild(xml.NewText(text.Text() ? text.Text() : ""));
    }
    auto value = [&](const char* name, float v) { appendChild(xml, e, name)->SetAttribute("value", xfdfNumber(v).c_str()); };
    value("Scale", watermark.GetScale());
    value("Rotation", watermark.GetRotation());
    value("Opacity", watermark.GetOpacity());
    appendChild(xml, e, "Location")->SetAttribute("ontop", watermark.GetIsFront());
    float r = 0, g = 0, b = 0;
    text.TextRGBColor(&r, &g, &b);
    XMLElement* color = appendChild(xml, e, "Color");
    color->SetAttribute("r", xfdfNumber(r).c_str());
    color->SetAttribute("g", xfdfNumber(g).c_str());
    color->SetAttribute("b", xfdfNumber(b).c_str());
    XMLElement* align = appendChild(xml, e, "Alignment");
    align->SetAttribute("vertalign", static_cast<int>(watermark.GetVertalign()));
    align->SetAttribute("horizalign", static_cast<int>(watermark.GetHorizalign()));
    align->SetAttribute("vertvalue", xfdfNumber(watermark.GetVertOffset()).c_str());
    align->SetAttribute("horizvalue", xfdfNumber(watermark.GetHorizOffset()).c_str());
    align->SetAttribute("unit", "3.0");
    XMLElement* look = appendChild(xml, e, "Appearance");
    look->SetAttribute("onscreen", "1.0");
    look->SetAttribute("onprint", "1.0");
    look->SetAttribute("fixedprint", "0.0");
    int start = -1, end = -1;
    xfdfPageRangeBounds(watermark.GetPages(), &start, &end);
    XMLElement* range = appendChild(xml, e, "PageRange");
    range->SetAttribute("start", start);
    range->SetAttribute("end", end);
    range->SetAttribute("even", "1");
    range->SetAttribute("odd", "1");
    e->InsertEndChild(xml.NewText(watermark.GetPages() ? watermark.GetPages() : ""));
    if (watermark.GetExtensionInfo() && *watermark.GetExtensionInfo())
        appendChild(xml, e, "Extension")->SetAttribute("value", watermark.GetExtensionInfo());
    watermarks->InsertEndChild(e);
}
