#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

class QPainter;
struct ZQShadow;

// A path of move-to, line-to, curve-to and close-path elements, with the line width and dash
// pattern it is stroked with; the app's own drawing code keeps shapes in it.
class ZQBezierPath {
public:
    enum class ElementType { moveTo, lineTo, curveTo, closePath };
    struct Element {
        ElementType type = ElementType::moveTo;
        std::array<QPointF, 3> points{};  // curve-to: control 1, control 2, end point
    };

    void moveTo(const QPointF& point) { m_elements.push_back({ElementType::moveTo, {point}}); }
    void lineTo(const QPointF& point) { m_elements.push_back({ElementType::lineTo, {point}}); }
    void curveTo(const QPointF& end, const QPointF& control1, const QPointF& control2)
    {
        m_elements.push_back({ElementType::curveTo, {control1, control2, end}});
    }
    void closePath() { m_elements.push_back({ElementType::closePath, {}}); }
    void appendRect(const QRectF& rect);

    const std::vector<Element>& elements() const { return m_elements; }
    qsizetype elementCount() const { return qsizetype(m_elements.size()); }
    bool isEmpty() const { return m_elements.empty(); }

    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { m_lineWidth = width; }
    // Each element read as a length (anything not a number as 0); empty turns dashing off.
    void setDashPattern(const QVariantList& pattern);
    const QList<double>& dashPattern() const { return m_dash; }

    QPainterPath toPainterPath() const;
    // The bounds of the points the path passes through and its control points.
    QRectF bounds() const;
    // The element's end point: a curve's third point, any other's first; close-path gives (0, 0).
    QPointF associatedPointForElementAtIndex(qsizetype index) const;
    // The bounds, or when they have no area, a rectangle 0.1 beyond the end points on each side.
    QRectF nonEmptyBounds() const;
    // The flattened path's points as "{x, y}", one per element; a close-path repeats the point
    // before it.
    QStringList getAllSignCirclePoint() const;

    // Drawing in the painter's current coordinates.
    void fill(QPainter& painter, const QColor& color) const;
    void stroke(QPainter& painter, const QColor& color) const;
    void fillWithInnerShadow(QPainter& painter, const ZQShadow& shadow) const;
    void drawBlurWithColor(QPainter& painter, const QColor& color, double radius) const;
    // Strokes the inner half of the outline (clipped to `rect` when it has an area).
    void strokeInside(QPainter& painter, const QColor& color) const { strokeInsideWithinRect(painter, color, QRectF()); }
    void strokeInsideWithinRect(QPainter& painter, const QColor& color, const QRectF& rect) const;

private:
    std::vector<Element> m_elements;
    double m_lineWidth = 1;
    QList<double> m_dash;
};

// A Core Graphics-shaped path: move, line, quadratic and cubic curves, close.
struct ZQCGPathElement {
    enum Type { moveToPoint, addLineToPoint, addQuadCurveToPoint, addCurveToPoint, closeSubpath } type = moveToPoint;
    std::vector<QPointF> points;
};
using ZQCGPath = std::vector<ZQCGPathElement>;

// A quadratic curve becomes a cubic one with both controls at (P + 2Q) / 3.
ZQBezierPath bezierPathWithCGPath(const ZQCGPath& path);
ZQCGPath zqCGPath(const ZQBezierPath& path);

// The pair with every component that is not finite replaced by 0.
QPointF finiteOrZero(const QPointF& point);
QSizeF finiteOrZero(const QSizeF& size);
