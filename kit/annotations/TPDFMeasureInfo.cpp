/*
 * Converts a measurement's scale and number format between the kit's record, with QString and
 * double, and the engine's, with UTF-8 strings and float. The two conversions mirror each other,
 * so a field added to one belongs in the other.
 */
#include "annotations/TPDFMeasureInfo.h"

#include "annotations/TPDFMeasureConstants.h"

#include "core/measures/MeasureInfo.h"

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

// Centimetres on both sides of the scale with two decimals (precision 100); at the default factor
// 100 points come to 3.52778 cm.
TPDFMeasureInfo::TPDFMeasureInfo()
    : factor(TPDFMeasureConstants::sharedInstance().ptCm)
    , unit(TPDFMeasureConstants::sharedInstance().tpdfCm)
    , precision(TPDFMeasureConstants::sharedInstance().precisionValueTwo)
    , rulerBaseUnit(TPDFMeasureConstants::sharedInstance().tpdfCm)
    , rulerTranslateUnit(TPDFMeasureConstants::sharedInstance().tpdfCm)
{
}

// The caption type comes from the caller, not from the field of the same name, so an annotation
// can restrict it first.
MeasureInfo TPDFMeasureInfo::engineRecord(int captionType) const
{
    MeasureInfo record;
    record.rulerBase = float(rulerBase);
    record.rulerBaseUnit = utf8(rulerBaseUnit);
    record.rulerTranslate = float(rulerTranslate);
    record.rulerTranslateUnit = utf8(rulerTranslateUnit);
    record.decimalSymbol = utf8(decimalSymbol);
    record.thousandSymbol = utf8(thousandSymbol);
    record.display = utf8(display);
    record.precision = int(precision);
    record.unitPrefix = utf8(unitPrefix);
    record.unitSuffix = utf8(unitSuffix);
    record.captionType = captionType;
    return record;
}

// The caption type, factor, unit and last formatted text keep their values. Scale values that
// passed through the engine have float precision, so 0.1 comes back as about 0.1000000015.
void TPDFMeasureInfo::takeEngineRecord(const MeasureInfo& record)
{
    rulerBase = record.rulerBase;
    rulerBaseUnit = fromUtf8(record.rulerBaseUnit);
    rulerTranslate = record.rulerTranslate;
    rulerTranslateUnit = fromUtf8(record.rulerTranslateUnit);
    decimalSymbol = fromUtf8(record.decimalSymbol);
    thousandSymbol = fromUtf8(record.thousandSymbol);
    display = fromUtf8(record.display);
    precision = record.precision;
    unitPrefix = fromUtf8(record.unitPrefix);
    unitSuffix = fromUtf8(record.unitSuffix);
}
