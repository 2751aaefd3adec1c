#pragma once

#include "config/TPDFKitConfig.h"

// The kit's settings for a new rectangle, ellipse, line or polygon: the outline's colour and
// opacity when outlines are drawn, the fill and its opacity when fills are, then the thickness.
// True when the fill was taken.
template <class Annotation>
bool takeShapeSettings(Annotation& annotation)
{
    const TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    if (config.drawBorderColor) {
        annotation.setColor(config.shapeAnnotationColor());
        annotation.setOpacity(config.shapeOpcity);
    }
    if (config.drawFillColor) {
        annotation.setInteriorColor(config.shapeAnnotationInteriorColor());
        annotation.setInteriorOpacity(config.shapeFillOpcity);
    }
    annotation.setBorderWidth(config.shapeThickness);
    return config.drawFillColor;
}
