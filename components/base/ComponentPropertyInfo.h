#pragma once

#include <QColor>
#include <QFont>

// The resolved look of a component: filled from theme tokens by the family's configuration
// operation and read by the view for its current state. Every family style class derives from
// it and starts from these values.
class ComponentPropertyInfo {
public:
    ComponentPropertyInfo();
    virtual ~ComponentPropertyInfo() = default;

    qreal viewHeight = 0;
    qreal viewWidth = 0;
    QColor color_nor;
    QColor color_hov;
    QColor color_active;
    QColor color_dis;
    QColor color_error_hov;
    qreal cornerRadius = 0;
    qreal cornerRadius_topLeft = 0;
    qreal cornerRadius_topRight = 0;
    qreal cornerRadius_bottomLeft = 0;
    qreal cornerRadius_bottomRight = 0;
    qreal borderWidth = 1.0;
    qreal borderWidth_hov = 1.0;
    qreal borderWidth_active = 1.0;
    QColor borderColor_nor;
    QColor borderColor_hov;
    QColor borderColor_active;
    QColor borderColor_dis;
    QColor borderColor_error;
    QColor textColor;
    QColor textColor_hov;
    QColor textColor_Active;
    QColor textColor_dis;
    QFont textFont;
    qreal layout_padding = 0;
    qreal layout_paddingTop = 0;
    qreal layout_paddingLeft = 0;
    qreal layout_paddingBottom = 0;
    qreal layout_paddingRight = 0;
    qreal layout_gap = 0;

    static QColor clearColor();
    // The desktop's label colour and font, standing in for the system label colour and font.
    static QColor systemLabelColor();
    static QFont systemFont(qreal size);
};
