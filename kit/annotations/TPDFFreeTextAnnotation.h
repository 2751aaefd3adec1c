#pragma once

#include "annotations/TPDFAnnotation.h"

#include <QFont>

// A text box drawn on the page.
class TPDFFreeTextAnnotation : public TPDFAnnotation {
public:
    // The text font of the default appearance (12 points when it names no size).
    QFont font() const;
    // The text colour; the border is stroked in the same colour.
    std::optional<QColor> fontColor() const;
    std::optional<QColor> borderColor() const { return fontColor(); }
    void setBorderColor(const std::optional<QColor>& color);
    // The kit's alignment: 0 left, 1 right, 2 centre.
    int64_t alignment() const;
    void setAlignment(int64_t alignment);
};
