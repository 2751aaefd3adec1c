#pragma once

#include "core/measures/MeasureInfo.h"
#include "core/page/VTQPDFTypes.h"

#include <mupdf/fitz.h>

#include <string>
#include <vector>

class VTQPDFAnnotation;
class VTQPDFDocument;
class VTQPDFPage;

// The values a measurement's contents can show; a caption type combines them.
enum VTQ_Caption_TYPE : int {
    VTQ_CAPTION_AREA = 1,
    VTQ_CAPTION_LENGTH = 2,
    VTQ_CAPTION_RADIUS = 4,
    VTQ_CAPTION_DIAMETER = 8,
    VTQ_CAPTION_ANGLE = 16,
    VTQ_CAPTION_NO_UPDATE = 32,
};

// Snap kinds: wanted on input, the one chosen on output.
enum SnappingMode : int {
    SNAPPING_NONE = 0,
    SNAPPING_NEAREST = 1,
    SNAPPING_MIDPOINT = 2,
    SNAPPING_INTERSECTION = 4,
    SNAPPING_ENDPOINT = 8,
};

// The base of the measurements of one annotation: the scale and number format read from its
// measure dictionary, the value text of its contents, and writing both back. A measure is built
// for one operation; the annotation must outlive it.
class VTQPDFRuler {
public:
    explicit VTQPDFRuler(VTQPDFAnnotation* annotation);
    virtual ~VTQPDFRuler();
    VTQPDFRuler(const VTQPDFRuler&) = delete;
    VTQPDFRuler& operator=(const VTQPDFRuler&) = delete;

    virtual int GetMeasureType() = 0;
    virtual bool UpdateAnnotMeasure() = 0;
    // Appends the contents text of every value of the caption type.
    virtual bool GetFormatValue(std::string& out);
    virtual double GetMeasurementResults(VTQ_Caption_TYPE type) = 0;

    void SetDecimalSymbol(std::string value) { m_info.decimalSymbol = std::move(value); }
    std::string GetDecimalSymbol() const { return m_info.decimalSymbol; }
    void SetThousandSymbol(std::string value) { m_info.thousandSymbol = std::move(value); }
    std::string GetThousandSymbol() const { return m_info.thousandSymbol; }
    void SetDisplay(std::string value) { m_info.display = std::move(value); }
    std::string GetDisplay() const { return m_info.display; }
    // A precision that is neither 1 nor a multiple of 10 also makes the display a fraction.
    void SetPrecision(int precision);
    int GetPrecision() const { return m_info.precision; }
    void SetUnitPrefix(std::string value) { m_info.unitPrefix = std::move(value); }
    std::string GetUnitPrefix() const { return m_info.unitPrefix; }
    void SetUnitSuffix(std::string value) { m_info.unitSuffix = std::move(value); }
    std::string GetUnitSuffix() const { return m_info.unitSuffix; }
    void SetUnitPosition(std::string value) { m_info.unitPosition = std::move(value); }
    std::string GetUnitPosition() const { return m_info.unitPosition; }
    std::string GetUnit() const { return m_info.unit; }
    float GetFactor() const { return float(m_info.factor); }
    void SetLabel(std::string value) { m_label = std::move(value); }
    std::string GetLabel() const { return m_label; }
    MeasureInfo GetMeasureInfo() const { return m_info; }
    // Takes every field, then the scale: factor and unit follow it unless it is rejected.
    void SetMeasureInfo(MeasureInfo info);

    // The length of one point in a unit; 1 for an unknown one.
    double Transform(std::string unit) const;
    // Ignored when either value is below 1e-6.
    void SetMeasureScale(float base, const char* baseUnit, float translate, const char* translateUnit);
    std::string GetMeasureScale() const;
    std::string AddThousandsSymbol(std::string digits) const;
    bool FormatValue(std::string& out, double value) const;

    // Writes "MeasurementTypes", a new measure dictionary and the contents.
    void UpdateMeasure();

    // --- snapping to the line art of a page (one snapshot for the process) ---
    static bool InitSnapShotForPage(VTQPDFDocument* document, int pageIndex, SnappingMode mode);
    static bool SnapToNearest(_VTQ_POINT* point, SnappingMode* mode, double threshold);
    static bool CloseSnapShot();
    static void GetGeometry(VTQPDFDocument* document, VTQPDFPage* page);
    static bool GetAABBBox(std::vector<_VTQ_POINT> points, fz_rect& rect);

protected:
    // The annotation's dictionary, null when it has none.
    pdf_obj* dict() const;
    std::string subtypeOfAnnotation() const;
    // "MeasurementTypes", or `fallback` when absent.
    int captionTypeOr(int fallback) const;
    void setName(const char* key, const char* value) const;
    // The measure dictionary's entries and the contents; `areaUnit` writes "sq " before the area unit.
    void writeMeasure(bool areaUnit);

    MeasureInfo m_info;
    VTQPDFAnnotation* m_annotation;  // borrowed
    std::string m_label;
    std::string m_subtype;
};
