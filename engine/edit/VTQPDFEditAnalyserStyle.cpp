// Text styles of analysed runs.
#include "edit/VTQPDFEditAnalyser.h"

#include "core/document/VTQEngineContext.h"
#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditTextData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kAxisEpsilon = 2.220446049250313e-16;
constexpr float kSlant = 0.26291f;

bool slanted(const fz_matrix& m)
{
    double lx = std::hypot((double)m.a, (double)m.b), ly = std::hypot((double)m.c, (double)m.d);
    return lx >= kAxisEpsilon && ly >= kAxisEpsilon && std::fabs(m.a * m.c + m.b * m.d) / (lx * ly) >= 0.05;
}

// The index of the object's font in the page's font map, added when it is not there yet.
int32_t fontIndexOf(const VTQTextObject& object, VTQPDFEditFontMap* map)
{
    if (!map || !object.font)
        return -1;
    int32_t index = map->FindFont(object.font);
    if (index >= 0)
        return index;
    fz_context* ctx = vtq::ctx();
    pdf_obj* dict = object.textState.fontObj;
    if (!dict || !ctx)
        return -1;
    // The map may hold its own load of the same dictionary.
    int num = pdf_to_num(ctx, dict);
    for (int32_t i = 0; num > 0 && i < map->CountFonts(); ++i)
        if (map->FontObjectNumber(i) == num)
            return i;
    return map->SetDefaultFont(dict, kCharsetDefault);
}

// Colour, opacity, font, sizes (under the vertical scale y) and the flags both roads share.
VTQPDFEditTextStyle commonStyle(const VTQTextObject& object, VTQPDFEditTextData* data, float y, int32_t& fontIndex)
{
    VTQPDFEditTextStyle style;
    const VTQTextState& ts = object.textState;
    style.font_size = y * ts.size;
    style.char_space = y * ts.charSpace;
    style.word_space = y * ts.wordSpace;
    style.horizontal_scale = ts.scale;
    VTQPDFEditFontMap* map = data->GetSheet() ? data->GetSheet()->GetFontMap() : nullptr;
    fontIndex = fontIndexOf(object, map);
    style.font_index = fontIndex;
    const int mode = object.textState.render;
    const bool stroke = mode == 1 || mode == 5;
    const VTQColor& color = stroke ? object.graphState.stroke : object.graphState.fill;
    unsigned int rgb = color.rgb();
    style.color_red = (int32_t)((rgb >> 16) & 0xFF);
    style.color_green = (int32_t)((rgb >> 8) & 0xFF);
    style.color_blue = (int32_t)(rgb & 0xFF);
    style.transparency = stroke ? object.graphState.strokeAlpha : object.graphState.fillAlpha;
    style.reserved = 0;
    style.render_mode = mode;
    style.bold = (map && fontIndex >= 0 && map->IsBoldFont(fontIndex)) || mode == 2;
    return style;
}

}  // namespace

int32_t LoadTextStyle(const VTQPDFEditTextRun& run, VTQPDFEditTextData* data)
{
    if (!run.text_object || !data)
        return -1;
    const VTQTextObject& object = *run.text_object;
    const fz_matrix tmp = VTQTextObjectMatrix(object);
    int32_t fontIndex = -1;
    VTQPDFEditTextStyle style = commonStyle(object, data, tmp.b + tmp.d, fontIndex);
    VTQPDFEditFontMap* map = data->GetSheet()->GetFontMap();

    // The stroke width in page units: the line width under the CTM's scale.
    const fz_matrix& ctm = object.matrix;
    float H = 1;
    if (!(ctm.a == 1 && ctm.d == 1)) {
        float s = std::max(std::fabs(ctm.a), std::fabs(ctm.b));
        fz_matrix unit = s > 0 ? fz_make_matrix(ctm.a / s, ctm.b / s, ctm.c / s, ctm.d / s, 0, 0) : fz_identity;
        fz_matrix inverse = std::fabs(unit.a * unit.d - unit.b * unit.c) > 0 ? fz_invert_matrix(unit) : fz_identity;
        H = ctm.a * inverse.a + ctm.b * inverse.c;
    }
    style.stroke_width = object.graphState.lineWidth * H;

    style.italic = map && fontIndex >= 0 && map->IsItalicFont(fontIndex);
    // A slant of the text itself (not of the page's CTM) reads as italic and leaves the matrix.
    fz_matrix m = tmp;
    if (slanted(object.textMatrix)) {
        style.italic = true;
        m = fz_concat(fz_invert_matrix(fz_make_matrix(1, 0, kSlant, 1, 0, 0)), m);
    }
    float first = std::hypot(m.a, m.c), second = std::hypot(m.b, m.d);
    style.matrix_a = first > 0 ? m.a / first : 1;
    style.matrix_b = first > 0 ? m.c / first : 0;
    style.matrix_c = second > 0 ? m.b / second : 0;
    style.matrix_d = second > 0 ? m.d / second : 1;
    return data->AddTextStyle(style);
}

int32_t LoadRotateTextStyle(const VTQPDFEditTextRun& run, VTQPDFEditTextData* data)
{
    if (!run.text_object || !data)
        return -1;
    const VTQTextObject& object = *run.text_object;
    int32_t fontIndex = -1;
    // Rotated objects carry their scale in their font size.
    VTQPDFEditTextStyle style = commonStyle(object, data, 1, fontIndex);
    VTQPDFEditFontMap* map = data->GetSheet()->GetFontMap();
    style.stroke_width = object.graphState.lineWidth;
    style.italic = slanted(VTQTextObjectMatrix(object)) || (map && fontIndex >= 0 && map->IsItalicFont(fontIndex));
    style.matrix_a = 1, style.matrix_b = 0, style.matrix_c = 0, style.matrix_d = 1;
    return data->AddTextStyle(style);
}
