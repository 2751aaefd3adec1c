#pragma once

#include "annotations/TPDFShapeAnnotation.h"

// A rectangle.
class TPDFSquareAnnotation : public TPDFShapeAnnotation {
public:
    // Outline inside the bounds, then the fill inside the outline; a cloudy border draws a ring
    // of arcs along the outline instead.
    void drawWithBox(int64_t box, QPainter* context) override;
    // The cloud along the rectangle: arcs of radius 10 every 10 points, a half circle about each
    // corner, each disc filled with the fill where there is one.
    void drawWavySquareInContext(QPainter* context, const QRectF& rect) const;
};
