#pragma once

#include "core/measures/VTQPDFRuler.h"

// The length of a line, or the diameter and radius of a circle.
class VTQPDFDistanceMeasure : public VTQPDFRuler {
public:
    explicit VTQPDFDistanceMeasure(VTQPDFAnnotation* annotation);
    int GetMeasureType() override { return 0; }
    // Writes the intent, the caption of a line that has no position yet, and the measure.
    bool UpdateAnnotMeasure() override;
    double GetMeasurementResults(VTQ_Caption_TYPE type) override;

    // Lines only.
    bool SetLabelTop();
    bool SetLabelInside();
    // 0 no caption, 1 above, 2 inside.
    int GetLablePosition();
    bool SetLeadLength(float value);
    bool SetLeadOffset(float value);
    bool SetLeadExtension(float value);
    float GetLeadLength();
    float GetLeadOffset();
    float GetLeadExtension();
    // Moves the end point so that the line measures `length` translate units; false for a scale
    // without positive values or a line without direction.
    bool ModifyDistance(float length);

private:
    bool isLine() const { return m_subtype == "Line"; }
    // Shows the caption of a line at "Top" or "Inline".
    bool setCaption(const char* position);
    bool setNumber(const char* key, float value);
    float getNumber(const char* key);
};
