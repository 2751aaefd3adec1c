#pragma once

#include "annotations/TPDFAnnotation.h"

// A line or an arrow.
class TPDFLineAnnotation : public TPDFAnnotation {
public:
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;

    // The line's ends in page space, as the engine keeps them (single precision); (0, 0) for a
    // line without end points.
    QPointF startPoint() const { return m_startPoint; }
    QPointF endPoint() const { return m_endPoint; }

private:
    QPointF m_startPoint;
    QPointF m_endPoint;
};
