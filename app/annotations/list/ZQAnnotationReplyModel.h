#pragma once

#include <QString>

#include <memory>

class TPDFAnnotation;

// The row of one plain reply under an annotation row: the reply, whether it is edited in
// place, and the height its view needs.
class ZQAnnotationReplyModel {
public:
    std::shared_ptr<TPDFAnnotation> annotation;
    bool isReplyEditing = false;
    double itemHeight = 0;
    double viewWidth = 188;
    double editingContentHeight = 0;

    // The height for the current text or editing state; nothing without a reply.
    void updateItemHeight();
    // The height the reply's text takes at the width: the list's text font, 16-point lines.
    static double measuredTextHeight(const QString& text, double width);
};
