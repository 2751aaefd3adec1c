/*
 * Holds the scale and number format shared by the measurements and moves them between the
 * annotation's Measure dictionary and m_info. The constructor loads the scale text first and the
 * number format second, and the setters then change m_info alone. Nothing reaches the document
 * until UpdateMeasure or writeMeasure runs. Writing calls the virtual GetMeasurementResults for
 * each chosen caption, so a subclass supplies the values while this class formats them and sets
 * the annotation's contents.
 */
#include "core/measures/VTQPDFRuler.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/content/VTQNumberText.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdlib>
#include <sstream>

using vtq::guarded;

VTQPDFRuler::VTQPDFRuler(VTQPDFAnnotation* annotation) : m_annotation(annotation)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* annot = dict();
    if (!ctx || !annot)
        return;
    pdf_obj* measure = nullptr;
    std::string scale;
    guarded(ctx, [&] {
        pdf_obj* m = pdf_dict_gets(ctx, annot, "Measure");
        if (!pdf_is_dict(ctx, m))
            return;
        measure = m;
        if (pdf_obj* r = pdf_dict_get(ctx, m, PDF_NAME(R)))
            scale = pdf_to_text_string(ctx, r);
    });
    if (!measure)
        return;
    // Splits the scale at blanks and drops the equals sign: "1 in = 10 ft" leaves 1, in, 10 and
    // ft. Fewer than four parts keep the default scale, and parts after the fourth are ignored.
    std::vector<std::string> tokens;
    std::istringstream in(scale);
    for (std::string token; in >> token;)
        if (token != "=")
            tokens.push_back(token);
    if (tokens.size() >= 4) {
        size_t baseUsed = 0;
        size_t translateUsed = 0;
        const float base = (float)vtq::readNumber(tokens[0], &baseUsed);
        const float translate = (float)vtq::readNumber(tokens[2], &translateUsed);
        // A scale whose values are not numbers keeps the default.
        if (baseUsed && translateUsed) {
            m_info.rulerBase = base;
            m_info.rulerBaseUnit = tokens[1];
            m_info.rulerTranslate = translate;
            m_info.rulerTranslateUnit = tokens[3];
            m_info.unit = tokens[3];
        }
    }
    // Has to follow the scale: the unit just taken from it is kept because withUnit is false,
    // while the factor comes from the format's C entry and is not worked out from the scale.
    vtq::measure::readNumberFormat(measure, m_info, false, true);
}

VTQPDFRuler::~VTQPDFRuler() = default;

pdf_obj* VTQPDFRuler::dict() const { return m_annotation ? m_annotation->GetDict() : nullptr; }

std::string VTQPDFRuler::subtypeOfAnnotation() const
{
    fz_context* ctx = vtq::ctx();
    std::string subtype;
    if (ctx && dict())
        guarded(ctx, [&] {
            pdf_obj* s = pdf_dict_get(ctx, dict(), PDF_NAME(Subtype));
            if (pdf_is_name(ctx, s))
                subtype = pdf_to_name(ctx, s);
        });
    return subtype;
}

int VTQPDFRuler::captionTypeOr(int fallback) const
{
    fz_context* ctx = vtq::ctx();
    // Volatile for the same reason as other locals set under guarded: the value must survive
    // MuPDF's error jump. An entry that is not a number leaves the fallback.
    volatile int value = fallback;
    if (ctx && dict())
        guarded(ctx, [&] {
            pdf_obj* types = pdf_dict_gets(ctx, dict(), "MeasurementTypes");
            if (pdf_is_number(ctx, types))
                value = pdf_to_int(ctx, types);
        });
    return value;
}

void VTQPDFRuler::setName(const char* key, const char* value) const
{
    fz_context* ctx = vtq::ctx();
    if (ctx && dict())
        guarded(ctx, [&] { pdf_dict_puts_drop(ctx, dict(), key, pdf_new_name(ctx, value)); });
}

void VTQPDFRuler::SetPrecision(int precision)
{
    m_info.precision = precision;
    // The same rule as when a format is read: a precision such as 8 is taken as a denominator,
    // since the decimal display accepts just 1 and multiples of ten.
    if (precision != 1 && precision % 10 != 0)
        m_info.display = "F";
}

void VTQPDFRuler::SetMeasureInfo(MeasureInfo info)
{
    m_info = std::move(info);
    // Works out factor and unit again from the ruler values, so those passed in the info last only
    // when the scale is refused.
    SetMeasureScale(m_info.rulerBase, m_info.rulerBaseUnit.c_str(), m_info.rulerTranslate,
                    m_info.rulerTranslateUnit.c_str());
}

double VTQPDFRuler::Transform(std::string unit) const
{
    // Units per point, at 72 points to the inch. The match is exact and case-sensitive, and an
    // unknown unit gets 1, so that a point counts as one unit.
    static const struct {
        const char* unit;
        double factor;
    } kUnits[] = {
        {"in", 1.0 / 72},           {"cm", 0.0352778},           {"mm", 25.4 / 72},
        {"m", 0.0254 / 72},         {"km", 0.0000254 / 72},      {"ft", 0.08333333 / 72},
        {"yd", 0.02777778 / 72},    {"mi", 0.00001578 / 72},
    };
    for (const auto& u : kUnits)
        if (unit == u.unit)
            return u.factor;
    return 1;
}

void VTQPDFRuler::SetMeasureScale(float base, const char* baseUnit, float translate, const char* translateUnit)
{
    // Refuses zero, negative and tiny values before the divisions below, leaving the earlier scale
    // whole.
    if (double(base) < 1e-6 || double(translate) < 1e-6)
        return;
    // The copies must come before the assignments, because SetMeasureInfo passes pointers into the
    // very strings that are overwritten here.
    const std::string from = baseUnit ? baseUnit : "", to = translateUnit ? translateUnit : "";
    // For 1 in = 10 ft this is (1/72) / 0.1 = 0.1389 feet per point, so 72 points measure 10 ft.
    m_info.factor = Transform(from) / double(base / translate);
    m_info.rulerBase = base;
    m_info.rulerBaseUnit = from;
    m_info.rulerTranslate = translate;
    m_info.rulerTranslateUnit = to;
    m_info.unit = to;
}

std::string VTQPDFRuler::GetMeasureScale() const
{
    // The constructor reads this layout back, so the blanks around each part have to stay.
    std::ostringstream out;
    out << m_info.rulerBase << " " << m_info.rulerBaseUnit << " = " << m_info.rulerTranslate << " "
        << m_info.rulerTranslateUnit;
    return out.str();
}

std::string VTQPDFRuler::AddThousandsSymbol(std::string digits) const
{
    return vtq::measure::groupThousands(digits, m_info.thousandSymbol);
}

bool VTQPDFRuler::FormatValue(std::string& out, double value) const
{
    return vtq::measure::formatNumber(m_info, value, out);
}

bool VTQPDFRuler::GetFormatValue(std::string& out)
{
    static const VTQ_Caption_TYPE kBits[] = {VTQ_CAPTION_AREA, VTQ_CAPTION_LENGTH, VTQ_CAPTION_RADIUS,
                                             VTQ_CAPTION_DIAMETER, VTQ_CAPTION_ANGLE};
    for (VTQ_Caption_TYPE bit : kBits) {
        // The caption type is a set of bits, so one annotation can show several values. They come
        // out in the order of kBits, whatever the subclass.
        if (!(m_info.captionType & bit))
            continue;
        std::string number;
        FormatValue(number, GetMeasurementResults(bit));
        const std::string unit = bit == VTQ_CAPTION_AREA    ? "sq " + m_info.unit
                                 : bit == VTQ_CAPTION_ANGLE ? std::string("\xC2\xB0")
                                                            : m_info.unit;
        const std::string text = vtq::measure::withUnit(m_info, number, unit);
        if (bit == VTQ_CAPTION_AREA) {
            out += "A = " + text + "\n";
            continue;
        }
        if (!out.empty())
            out += "\n";
        out += (bit == VTQ_CAPTION_LENGTH ? "L = " : bit == VTQ_CAPTION_RADIUS ? "R = " : bit == VTQ_CAPTION_DIAMETER ? "D = " : "") +
               text + " ";
    }
    return true;
}

void VTQPDFRuler::writeMeasure(bool areaUnit)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* annot = dict();
    // New arrays need the owning document, so an annotation bound to none is left unwritten.
    pdf_document* doc = ctx && annot ? pdf_get_bound_document(ctx, annot) : nullptr;
    if (!doc)
        return;
    const std::string scale = GetMeasureScale();
    guarded(ctx, [&] {
        pdf_obj* measure = pdf_dict_puts_dict(ctx, annot, "Measure", 4);
        pdf_dict_put_text_string(ctx, measure, PDF_NAME(R), scale.c_str());
        const char* keys[] = {"X", "A", "D"};
        for (const char* key : keys) {
            pdf_obj* array = pdf_new_array(ctx, doc, 1);
            // The dictionary takes over the reference here. The array pointer stays usable below
            // because the dictionary keeps it alive.
            pdf_dict_puts_drop(ctx, measure, key, array);
            pdf_obj* format = pdf_array_push_dict(ctx, array, 10);
            const bool area = areaUnit && key[0] == 'A';
            pdf_dict_put_text_string(ctx, format, PDF_NAME(U), ((area ? "sq " : "") + m_info.unit).c_str());
            // X alone carries the conversion from points. A and D get 1, as their values are
            // already in the unit that X yields.
            if (key[0] == 'X')
                pdf_dict_puts_drop(ctx, format, "C", pdf_new_real(ctx, float(m_info.factor)));
            else
                pdf_dict_puts_drop(ctx, format, "C", pdf_new_int(ctx, 1));
            pdf_dict_puts_drop(ctx, format, "RD", pdf_new_text_string(ctx, m_info.decimalSymbol.c_str()));
            pdf_dict_puts_drop(ctx, format, "RT", pdf_new_text_string(ctx, m_info.thousandSymbol.c_str()));
            pdf_dict_puts_drop(ctx, format, "D", pdf_new_int(ctx, m_info.precision));
            pdf_dict_puts_drop(ctx, format, "F", pdf_new_name(ctx, m_info.display.c_str()));
            pdf_dict_puts_drop(ctx, format, "PS", pdf_new_text_string(ctx, m_info.unitPrefix.c_str()));
            pdf_dict_puts_drop(ctx, format, "SS", pdf_new_text_string(ctx, m_info.unitSuffix.c_str()));
            pdf_dict_puts_drop(ctx, format, "O", pdf_new_name(ctx, m_info.unitPosition.c_str()));
        }
    });
    // The text is measured anew from the geometry and replaces the old contents, with the label,
    // if there is one, on a line above it.
    std::string text;
    GetFormatValue(text);
    m_annotation->SetContents(m_label.empty() ? text : m_label + "\n" + text);
}

void VTQPDFRuler::UpdateMeasure()
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* annot = dict();
    if (!ctx || !annot)
        return;
    // Stored before the test below, so that the no-update bit itself is kept in the document and
    // found again by captionTypeOr.
    guarded(ctx, [&] { pdf_dict_puts_drop(ctx, annot, "MeasurementTypes", pdf_new_int(ctx, m_info.captionType)); });
    if (m_info.captionType & VTQ_CAPTION_NO_UPDATE)
        return;
    writeMeasure(false);
}
