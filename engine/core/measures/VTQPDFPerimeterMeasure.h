#pragma once

#include "core/measures/VTQPDFRuler.h"

// The length of a polyline along its vertices.
class VTQPDFPerimeterMeasure : public VTQPDFRuler {
public:
    explicit VTQPDFPerimeterMeasure(VTQPDFAnnotation* annotation);
    int GetMeasureType() override { return 1; }
    bool UpdateAnnotMeasure() override;
    double GetMeasurementResults(VTQ_Caption_TYPE type) override;
};
