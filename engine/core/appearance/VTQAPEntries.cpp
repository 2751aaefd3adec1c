#include "core/appearance/VTQAPEntries.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using vtq::guarded;

namespace {

const char* const kLineTypeNames[] = {"None",    "OpenArrow", "ClosedArrow",  "Square", "Circle",
                                      "Diamond", "Butt",      "ROpenArrow", "RClosedArrow", "Slash"};

std::string textOf(fz_context* ctx, pdf_obj* obj)
{
    if (pdf_is_name(ctx, obj))
        return pdf_to_name(ctx, obj);
    if (pdf_is_string(ctx, obj))
        return pdf_to_text_string(ctx, obj);
    return {};
}

// The integer part of a number; a real is cut towards zero.
int integerOf(fz_context* ctx, pdf_obj* obj)
{
    return pdf_is_int(ctx, obj) ? pdf_to_int(ctx, obj) : int(pdf_to_real(ctx, obj));
}

}  // namespace

int VTQLineTypeFromName(const char* name)
{
    for (int i = 0; i < 10; ++i)
        if (name && std::strcmp(name, kLineTypeNames[i]) == 0)
            return i;
    return -1;
}

int VTQAPEntries::GetRect(_VTQ_RECT* rect) const
{
    fz_context* ctx = vtq::ctx();
    if (!rect || !ctx || !m_dict)
        return 0;
    *rect = {};
    float v[4] = {0, 0, 0, 0};
    volatile bool four = false;
    guarded(ctx, [&] {
        pdf_obj* array = pdf_dict_get(ctx, m_dict, PDF_NAME(Rect));
        if (pdf_array_len(ctx, array) == 4) {
            four = true;
            for (int i = 0; i < 4; ++i)
                v[i] = pdf_array_get_real(ctx, array, i);
        }
    });
    if (four)
        *rect = {v[0], v[1], v[2], v[3]};
    return 1;
}

int VTQAPEntries::SetRect(const _VTQ_RECT* rect) const
{
    fz_context* ctx = vtq::ctx();
    if (!rect || !ctx || !m_dict)
        return 0;
    return guarded(ctx, [&] {
        pdf_obj* array = pdf_dict_put_array(ctx, m_dict, PDF_NAME(Rect), 4);
        pdf_array_push_real(ctx, array, rect->left);
        pdf_array_push_real(ctx, array, rect->bottom);
        pdf_array_push_real(ctx, array, rect->right);
        pdf_array_push_real(ctx, array, rect->top);
    }) ? 1 : 0;
}

int VTQAPEntries::GetRotation() const { return GetInteger("Rotate", 0); }

int VTQAPEntries::GetNotRotationRect(_VTQ_RECT& rect) const
{
    if (!GetRect(&rect))
        return 0;
    const int rotation = GetRotation();
    if (rotation == 0)
        return 1;
    std::vector<_VTQ_POINT> points;
    GetVertices(points);
    if (points.size() < 4)
        return 0;
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const auto& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const double cx = (minX + maxX) / 2.0, cy = (minY + maxY) / 2.0;
    const double angle = rotation * 3.1415926535 / -180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    bool first = true;
    for (const auto& p : points) {
        const float x = float(cx + (p.x - cx) * c - (p.y - cy) * s);
        const float y = float(cy + (p.x - cx) * s + (p.y - cy) * c);
        if (first) {
            rect = {x, y, x, y};
            first = false;
        }
        rect.left = std::min(rect.left, x), rect.right = std::max(rect.right, x);
        rect.bottom = std::min(rect.bottom, y), rect.top = std::max(rect.top, y);
    }
    return 1;
}

int VTQAPEntries::colorOf(const char* key, float* r, float* g, float* b) const
{
    fz_context* ctx = vtq::ctx();
    if (!r || !g || !b || !ctx || !m_dict)
        return 0;
    float v[3] = {0, 0, 0};
    volatile bool three = false;
    guarded(ctx, [&] {
        pdf_obj* array = pdf_dict_gets(ctx, m_dict, key);
        if (pdf_array_len(ctx, array) == 3) {
            three = true;
            for (int i = 0; i < 3; ++i)
                v[i] = pdf_array_get_real(ctx, array, i);
        }
    });
    *r = three ? v[0] : 0;
    *g = three ? v[1] : 0;
    *b = three ? v[2] : 0;
    return three ? 1 : 0;
}

int VTQAPEntries::GetRGBColor(float* r, float* g, float* b) const { return colorOf("C", r, g, b); }

int VTQAPEntries::GetFilledRGBColor(float* r, float* g, float* b) const { return colorOf("IC", r, g, b); }

int VTQAPEntries::numberOf(const char* key, float* value) const
{
    fz_context* ctx = vtq::ctx();
    if (!value || !ctx || !m_dict)
        return 0;
    volatile bool found = false;
    volatile float read = 0;
    guarded(ctx, [&] {
        pdf_obj* obj = pdf_dict_gets(ctx, m_dict, key);
        if (pdf_is_number(ctx, obj)) {
            found = true;
            read = pdf_to_real(ctx, obj);
        }
    });
    if (found)
        *value = read;
    return found ? 1 : 0;
}

int VTQAPEntries::GetTransparency(float* value) const { return numberOf("CA", value); }

int VTQAPEntries::GetFilledTransparency(float* value) const { return numberOf("ca", value); }

int VTQAPEntries::GetPolygonTextTransparency(float* value) const { return numberOf("FillOpacity", value); }

int VTQAPEntries::GetBorderStyle(VTQBorderStyle& style) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    volatile int result = 0;
    guarded(ctx, [&] {
        pdf_obj* bs = pdf_dict_get(ctx, m_dict, PDF_NAME(BS));
        if (pdf_is_dict(ctx, bs)) {
            style.width = pdf_dict_get_real(ctx, bs, PDF_NAME(W));
            pdf_obj* s = pdf_dict_get(ctx, bs, PDF_NAME(S));
            const char* name = pdf_is_name(ctx, s) ? pdf_to_name(ctx, s) : "";
            if (!std::strcmp(name, "S")) {
                style.type = 0, result = 1;
            } else if (!std::strcmp(name, "D")) {
                style.type = 1;
                pdf_obj* d = pdf_dict_get(ctx, bs, PDF_NAME(D));
                if (pdf_is_array(ctx, d)) {
                    result = 1;
                    style.dash.clear();
                    for (int i = 0; i < pdf_array_len(ctx, d); ++i) {
                        const float v = pdf_array_get_real(ctx, d, i);
                        if (v <= 0.001f) {
                            result = 0;
                            break;
                        }
                        style.dash.push_back(v);
                    }
                }
            } else if (!std::strcmp(name, "B")) {
                style.type = 2, result = 1;
            } else if (!std::strcmp(name, "I")) {
                style.type = 3, result = 1;
            } else if (!std::strcmp(name, "U")) {
                style.type = 4, result = 1;
            }
            return;
        }
        style.width = 1;
        style.type = 0;
        pdf_obj* border = pdf_dict_get(ctx, m_dict, PDF_NAME(Border));
        if (pdf_array_len(ctx, border) >= 3) {
            style.width = pdf_array_get_real(ctx, border, 2);
            pdf_obj* dash = pdf_array_get(ctx, border, 3);
            if (pdf_is_array(ctx, dash)) {
                style.type = 1;
                style.dash.clear();
                for (int i = 0; i < pdf_array_len(ctx, dash); ++i)
                    style.dash.push_back(pdf_array_get_real(ctx, dash, i));
            }
            result = 1;
        }
    });
    return result;
}

int VTQAPEntries::GetBorderWidth(float* width) const
{
    VTQBorderStyle style;
    if (!width)
        return 0;
    GetBorderStyle(style);
    *width = style.width;
    return 1;
}

int VTQAPEntries::GetBorderEffect(VTQBorderEffect& effect) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    volatile int result = 0;
    guarded(ctx, [&] {
        pdf_obj* be = pdf_dict_get(ctx, m_dict, PDF_NAME(BE));
        if (!pdf_is_dict(ctx, be))
            return;
        effect.intensity = integerOf(ctx, pdf_dict_get(ctx, be, PDF_NAME(I)));
        pdf_obj* s = pdf_dict_get(ctx, be, PDF_NAME(S));
        effect.style = pdf_is_name(ctx, s) && pdf_to_name(ctx, s)[0] == 'C' ? 'C' : 'S';
        result = 1;
    });
    return result;
}

int VTQAPEntries::GetLinePoint(_VTQ_POINT* start, _VTQ_POINT* end) const
{
    fz_context* ctx = vtq::ctx();
    if (!start || !end || !ctx || !m_dict)
        return 0;
    float v[4] = {0, 0, 0, 0};
    volatile bool four = false;
    guarded(ctx, [&] {
        pdf_obj* l = pdf_dict_get(ctx, m_dict, PDF_NAME(L));
        if (pdf_array_len(ctx, l) != 4)
            return;
        for (int i = 0; i < 4; ++i)
            if (!pdf_is_number(ctx, pdf_array_get(ctx, l, i)))
                return;
        for (int i = 0; i < 4; ++i)
            v[i] = pdf_array_get_real(ctx, l, i);
        four = true;
    });
    *start = four ? _VTQ_POINT{v[0], v[1]} : _VTQ_POINT{};
    *end = four ? _VTQ_POINT{v[2], v[3]} : _VTQ_POINT{};
    return four ? 1 : 0;
}

int VTQAPEntries::lineType(int index) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return -1;
    volatile int type = -1;
    guarded(ctx, [&] {
        pdf_obj* le = pdf_dict_get(ctx, m_dict, PDF_NAME(LE));
        if (pdf_array_len(ctx, le) != 2)
            return;
        pdf_obj* name = pdf_array_get(ctx, le, index);
        if (pdf_is_name(ctx, name))
            type = VTQLineTypeFromName(pdf_to_name(ctx, name));
    });
    return type;
}

int VTQAPEntries::GetLineHeadType() const { return lineType(0); }

int VTQAPEntries::GetLineTailType() const { return lineType(1); }

int VTQAPEntries::GetVertices(std::vector<_VTQ_POINT>& points) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    volatile int found = 0;
    guarded(ctx, [&] {
        pdf_obj* v = pdf_dict_get(ctx, m_dict, PDF_NAME(Vertices));
        if (!pdf_is_array(ctx, v))
            return;
        found = 1;
        const int n = pdf_array_len(ctx, v) / 2;
        points.reserve(points.size() + n);
        for (int i = 0; i < n; ++i)
            points.push_back({pdf_array_get_real(ctx, v, 2 * i), pdf_array_get_real(ctx, v, 2 * i + 1)});
    });
    return found;
}

std::string VTQAPEntries::GetIconName() const { return GetNameOrString("Name"); }

std::string VTQAPEntries::GetContents() const { return GetNameOrString("Contents"); }

int VTQAPEntries::GetFreetextDa(VTQ_FREETEXT_DA* da) const
{
    const std::string text = GetNameOrString("DA");
    if (!da || text.empty())
        return 0;
    // Operands collect until an operator; only Tf and the colour operators are kept.
    std::vector<std::string> operands;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::strchr(" \t\r\n\f", text[i]))
            ++i;
        size_t start = i;
        if (i < text.size() && text[i] == '/')
            ++i;
        while (i < text.size() && !std::strchr(" \t\r\n\f/[]()<>", text[i]))
            ++i;
        if (i == start) {
            ++i;  // a delimiter of no interest here
            continue;
        }
        std::string token = text.substr(start, i - start);
        const char c = token[0];
        if (c == '/' || c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')) {
            operands.push_back(token);
            continue;
        }
        const size_t n = operands.size();
        if (token == "Tf" && n >= 2 && operands[n - 2][0] == '/') {
            da->fontName = operands[n - 2].substr(1);
            da->fontSize = std::strtof(operands[n - 1].c_str(), nullptr);
        } else if ((token == "g" && n >= 1) || (token == "rg" && n >= 3) || (token == "k" && n >= 4)) {
            const int count = token == "g" ? 1 : token == "rg" ? 3 : 4;
            for (int k = 0; k < count; ++k)
                da->color[k] = std::strtof(operands[n - count + k].c_str(), nullptr);
            da->colorCount = count;
        }
        operands.clear();
    }
    return 1;
}

int VTQAPEntries::GetStampType() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    volatile int type = 0;
    guarded(ctx, [&] {
        pdf_obj* stamp = pdf_dict_gets(ctx, m_dict, "VTQKEY_VTQSTAMP");
        if (!pdf_is_dict(ctx, stamp))
            return;
        const std::string value = textOf(ctx, pdf_dict_gets(ctx, stamp, "VTQKEY_STAMPTYPE"));
        type = value == "VTQVAL_STAMPTYPE_STANDARD" ? 1
               : value == "VTQVAL_STAMPTYPE_IMAGE"  ? 2
               : value == "VTQVAL_STAMPTYPE_TEXT"   ? 3
               : value == "VTQVAL_STAMPTYPE_DIGITAL" ? 4
                                                     : 0;
    });
    return type;
}

bool VTQAPEntries::Has(const char* key) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return false;
    volatile bool has = false;
    guarded(ctx, [&] { has = pdf_dict_gets(ctx, m_dict, key) != nullptr; });
    return has;
}

int VTQAPEntries::GetInteger(const char* key, int fallback) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return fallback;
    volatile int value = fallback;
    guarded(ctx, [&] {
        pdf_obj* obj = pdf_dict_gets(ctx, m_dict, key);
        if (pdf_is_number(ctx, obj))
            value = integerOf(ctx, obj);
        else if (pdf_is_bool(ctx, obj))
            value = pdf_to_bool(ctx, obj) ? 1 : 0;
    });
    return value;
}

float VTQAPEntries::GetNumber(const char* key, float fallback) const
{
    float value = fallback;
    numberOf(key, &value);
    return value;
}

std::string VTQAPEntries::GetNameOrString(const char* key) const
{
    fz_context* ctx = vtq::ctx();
    std::string text;
    if (!ctx || !m_dict)
        return text;
    guarded(ctx, [&] { text = textOf(ctx, pdf_dict_gets(ctx, m_dict, key)); });
    return text;
}

void VTQAPEntries::SetName(const char* key, const char* value) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return;
    guarded(ctx, [&] { pdf_dict_puts_drop(ctx, m_dict, key, pdf_new_name(ctx, value)); });
}

pdf_obj* VTQAPEntries::GetDictEntry(const char* key) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return nullptr;
    pdf_obj* volatile found = nullptr;
    guarded(ctx, [&] {
        pdf_obj* obj = pdf_dict_gets(ctx, m_dict, key);
        if (pdf_is_dict(ctx, obj))
            found = obj;
    });
    return found;
}
