#include "annotations/TPDFCircleAnnotation.h"

#include "annotations/TPDFAnnotationPainting.h"

#include <cmath>
#include <vector>

using namespace TPDFAnnotationPainting;

namespace {

constexpr int kSamples = 10000;

// cos t and sin t at the sampling steps, t accumulated by repeated addition as the walk does:
// the same numbers for every ellipse, so they are worked out once.
struct UnitSamples {
    std::vector<double> cosines, sines;
    UnitSamples()
    {
        const double step = 2 * M_PI / kSamples;
        for (double t = step; t <= 2 * M_PI; t += step) {
            cosines.push_back(std::cos(t));
            sines.push_back(std::sin(t));
        }
    }
};

const UnitSamples& unitSamples()
{
    static const UnitSamples samples;
    return samples;
}

}  // namespace

double TPDFCircleAnnotation::ellipsePerimeterWidth(double a, double b)
{
    const double h = ((a - b) / (a + b)) * ((a - b) / (a + b));
    return M_PI * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
}

QList<QPointF> TPDFCircleAnnotation::calculateSegmentPointsWithRadiusX(double rx, double ry, double cx, double cy,
                                                                       int64_t segments)
{
    const UnitSamples& unit = unitSamples();
    const size_t count = unit.cosines.size();
    QList<QPointF> points;
    points.reserve(qsizetype(std::max<int64_t>(segments, 0) + 1));
    const QPointF s0(cx + rx, cy);
    // The straight steps between samples, summed for the perimeter and walked again to place the
    // points.
    thread_local std::vector<double> steps;
    steps.resize(count);
    double total = 0;
    double px = s0.x(), py = s0.y();
    for (size_t i = 0; i < count; ++i) {
        const double x = cx + rx * unit.cosines[i], y = cy + ry * unit.sines[i];
        steps[i] = std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
        total += steps[i];
        px = x;
        py = y;
    }
    const double length = total / double(segments);
    points.push_back(s0);
    double running = 0;
    for (size_t i = 0; i < count; ++i) {
        running += steps[i];
        if (running >= length) {
            points.push_back(QPointF(cx + rx * unit.cosines[i], cy + ry * unit.sines[i]));
            running = 0;
        }
    }
    if (points.size() < segments + 1)
        points.push_back(s0);
    return points;
}

double TPDFCircleAnnotation::calculateAngleBetweenPoint1(const QPointF& p1, const QPointF& p2, double cx, double cy)
{
    return std::atan2(p2.y() - cy, p2.x() - cx) - std::atan2(p1.y() - cy, p1.x() - cx);
}

void TPDFCircleAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    DrawingFacts facts;
    if (!beginOwnDrawing(box, context, facts))
        return;
    const double w = m_borderWidth;
    const QRectF r = insetBy(facts.bounds, w / 2);
    const std::optional<QColor> fill = fillColor();
    const bool cloudy = isCloudy();
    context->setPen(outlinePen(context));
    if (cloudy) {
        drawWavyEllipseInContext(context, r);
    } else {
        QPainterPath outline;
        outline.addEllipse(r);
        context->strokePath(outline, context->pen());
    }
    if (fill) {
        context->setPen(Qt::NoPen);
        context->setBrush(*fill);
        context->drawEllipse(insetBy(r, cloudy ? w / 2 + 5 : w / 2));
    }
    context->restore();
}

std::shared_ptr<const TPDFCircleAnnotation::Cloud> TPDFCircleAnnotation::cloudFor(const QRectF& rect) const
{
    {
        std::lock_guard guard(m_cloudLock);
        if (m_cloud && m_cloud->rect == rect)
            return m_cloud;
    }
    auto cloud = std::make_shared<Cloud>();
    cloud->rect = rect;
    const double cx = rect.center().x(), cy = rect.center().y();
    const double a = rect.width() / 2, b = rect.height() / 2;
    const double perimeter = ellipsePerimeterWidth(a, b);
    const double bumps = perimeter / 15;
    if (!std::isnan(perimeter) && bumps >= 1 && bumps <= 1e6) {
        const int64_t n = int64_t(bumps);
        const QList<QPointF> pts = calculateSegmentPointsWithRadiusX(a, b, cx, cy, n);
        // A very large ellipse can yield fewer points than bumps: only those there are are drawn.
        const int64_t m = std::min<int64_t>(n, pts.size());
        double s = 0;
        for (int64_t i = 0; i < m; ++i) {
            const QPointF& p = pts[i];
            const QPointF& q = i + 1 < n && i + 1 < pts.size() ? pts[i + 1] : pts[0];
            s += calculateAngleBetweenPoint1(p, q, cx, cy);
            const double theta = s - M_PI / 3;
            cloud->centres.emplace_back(p.x() - 10 * std::cos(theta), p.y() - 10 * std::sin(theta));
            cloud->starts.push_back(theta);
        }
    }
    std::lock_guard guard(m_cloudLock);
    m_cloud = cloud;
    return cloud;
}

void TPDFCircleAnnotation::drawBumps(QPainter* context, const Cloud& cloud, const std::optional<QColor>& fill)
{
    if (fill) {
        context->save();
        context->setPen(Qt::NoPen);
        context->setBrush(*fill);
        for (const QPointF& centre : cloud.centres)
            context->drawEllipse(centre, 10, 10);
        context->restore();
    }
    context->save();
    context->setBrush(Qt::NoBrush);
    for (size_t i = 0; i < cloud.centres.size(); ++i) {
        const QPointF& centre = cloud.centres[i];
        // Counter-clockwise as the page shows it: Qt's angles run the other way up here.
        context->drawArc(QRectF(centre.x() - 10, centre.y() - 10, 20, 20),
                         -int(std::lround(cloud.starts[i] * 180 / M_PI * 16)), -120 * 16);
    }
    context->restore();
}

void TPDFCircleAnnotation::drawWavyEllipseInContext(QPainter* context, const QRectF& rect) const
{
    if (!context)
        return;
    const std::shared_ptr<const Cloud> cloud = cloudFor(rect);
    if (cloud->centres.empty())
        return;
    const std::optional<QColor> fill = fillColor();
    // Laid down over what is there, the bumps are drawn once at the device's scale and kept
    // until the scale, the position within a pixel, the colours or the ellipse change.
    if (context->compositionMode() == QPainter::CompositionMode_SourceOver) {
        const QPen pen = context->pen();
        const std::vector<double> key = {rect.x(), rect.y(), rect.width(), rect.height(), double(pen.color().rgba()),
                                         pen.widthF(), fill ? double(fill->rgba()) : -1.0,
                                         double(int(context->renderHints()))};
        // The bumps reach 20 points out of the ellipse, the pen a little further.
        const double reach = 20 + pen.widthF() + 2;
        if (m_cloudImage.draw(context, rect.adjusted(-reach, -reach, reach, reach), key,
                              [&](QPainter* painter) { drawBumps(painter, *cloud, fill); }))
            return;
    }
    drawBumps(context, *cloud, fill);
}
