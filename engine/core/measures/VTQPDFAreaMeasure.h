#pragma once

#include "core/measures/VTQPDFRuler.h"

// The area and perimeter of a polygon or a circle.
class VTQPDFAreaMeasure : public VTQPDFRuler {
public:
    explicit VTQPDFAreaMeasure(VTQPDFAnnotation* annotation);
    int GetMeasureType() override { return 2; }
    bool UpdateAnnotMeasure() override;
    double GetMeasurementResults(VTQ_Caption_TYPE type) override;

private:
    std::string m_areaSubtype;
};
