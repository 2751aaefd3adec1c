#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <vector>

// The geometry of turned annotations, in page space (y up, angles counter-clockwise).

// The rectangle's corners (min x, min y), (max x, min y), (max x, max y), (min x, max y) turned
// by `degrees` about its centre; with midpoints, the midpoints of the four edges follow the
// corners (first-second, second-third, third-fourth, first-fourth).
std::vector<QPointF> computeRotatedRectVerticesWithMidpointsAnnotation(const QRectF& rect, double degrees,
                                                                       bool withMidpoints);
// The points by ascending angle about their mean, from -pi to pi; a point at -pi counts as pi.
std::vector<QPointF> sortPointsToFormRectangleAnnotation(const std::vector<QPointF>& points);
QPointF rotatePointAroundCenterAnnotation(const QPointF& point, const QPointF& center, double radians);
// Each coordinate rounded to the nearest whole number, halves away from 0.
QPointF annotationIntegralPoint(const QPointF& point);
QPointF annotationAddPoints(const QPointF& a, const QPointF& b);
// The mean of the points.
QPointF annotationCentroidOfPolygon(const std::vector<QPointF>& points);
// Each point scaled about the points' mean by the smaller factor; the last argument is not used.
std::vector<QPointF> annotationScaleUniformly(const std::vector<QPointF>& points, double factorX, double factorY,
                                              int64_t unused);
// The smallest rectangle holding every point; empty for no points.
QRectF boundingRectForPointsAnnotation(const std::vector<QPointF>& points);
