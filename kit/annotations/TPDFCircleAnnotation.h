#pragma once

#include "annotations/TPDFAnnotationPainting.h"
#include "annotations/TPDFShapeAnnotation.h"

#include <QList>
#include <QPointF>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// An ellipse.
class TPDFCircleAnnotation : public TPDFShapeAnnotation {
public:
    // The ellipse inside the bounds, or the ring of arcs of a cloudy border, then the fill.
    void drawWithBox(int64_t box, QPainter* context) override;
    // Bumps of radius 10 about every 15 points of the inscribed ellipse's perimeter.
    void drawWavyEllipseInContext(QPainter* context, const QRectF& rect) const;
    // Ramanujan's second approximation for the semi-axes.
    static double ellipsePerimeterWidth(double a, double b);
    // Points spaced by arc length along the ellipse, from (cx + rx, cy); ends with that point
    // again when fewer than segments + 1 were found.
    static QList<QPointF> calculateSegmentPointsWithRadiusX(double rx, double ry, double cx, double cy,
                                                            int64_t segments);
    // The turn from the first point to the second about the centre, in (-2 pi, 2 pi).
    static double calculateAngleBetweenPoint1(const QPointF& p1, const QPointF& p2, double cx, double cy);

private:
    // A cloudy outline's bumps for one rectangle: the centre of each and the start of its arc.
    struct Cloud {
        QRectF rect;
        std::vector<QPointF> centres;
        std::vector<double> starts;
    };
    std::shared_ptr<const Cloud> cloudFor(const QRectF& rect) const;
    static void drawBumps(QPainter* context, const Cloud& cloud, const std::optional<QColor>& fill);

    mutable std::mutex m_cloudLock;
    mutable std::shared_ptr<const Cloud> m_cloud;
    mutable TPDFAnnotationPainting::DeviceImageCache m_cloudImage;
};
