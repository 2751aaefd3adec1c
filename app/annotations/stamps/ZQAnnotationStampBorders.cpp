// The frames of custom stamps: colour-style borders, decorated borders and black marks, drawn
// in a y-up frame.
#include "annotations/stamps/ZQAnnotationStamp.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

using RGB = ZQAnnotationStamp::RGB;

// The two end colours, one channel value from 0 to 1 per component; alpha is added when the border
// is filled.
struct Gradient {
    RGB start, end;
};

// The fixed gradients of the decorated borders, by stamp type 20 to 25 (23 has none).
Gradient markGradient(int64_t type)
{
    switch (type) {
    case 20: return {{0.9725494, 0.984314, 0.309814}, {0.9686279, 0.9882355, 0.576477}};
    case 21: return {{0.529404, 0.470581, 0.784302}, {0.803909, 0.764694, 1.0}};
    case 22: return {{0.803909, 0.294113, 0.196075}, {0.976456, 0.568619, 0.470581}};
    case 24: return {{0.254898, 0.41568, 0.109802}, {0.666656, 0.847046, 0.46666}};
    case 25: return {{0.70195, 0.125488, 0.0666656}, {0.976456, 0.568619, 0.470581}};
    // White for a type without a gradient, so the function has a result for any number.
    default: return {{1, 1, 1}, {1, 1, 1}};
    }
}

// The gradient of a colour-style border follows the strictly largest channel of its colour.
Gradient gradientForColors(const RGB& c)
{
    // A tie for the largest channel falls through to white. The first style's 0.57, 0.06, 0.02
    // picks the red pair, while black, with all channels equal, gets a plain white fill.
    const double r = c[0], g = c[1], b = c[2];
    if (r > g && r > b)
        return {{1, 0.78, 0.78}, {0.98, 0.92, 0.91}};
    if (g > r && g > b)
        return {{0.81, 0.88, 0.78}, {0.95, 0.95, 0.95}};
    if (b > r && b > g)
        return {{0.79, 0.81, 0.89}, {0.9, 0.95, 1}};
    return {{1, 1, 1}, {1, 1, 1}};
}

QColor rgba(const RGB& c, double alpha)
{
    return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(alpha));
}

// Corner measures of the rounded shapes, scaled with the height (drawn at 50).
struct Corners {
    // u is the gap between the rectangle and the outline, v the distance at which a corner starts,
    // k1 and k2 the sideways and upright reach of the curve's controls. At height 50, u is 3 and v
    // is 11, so a corner spans 8; at height 100 it spans 16. Width plays no part, so wide stamps
    // keep their corner shape.
    double u, v, k1, k2;
    explicit Corners(double h) : u(3 * h / 50), v(11 * h / 50), k1(5.54492 * h / 50), k2(4.40039 * h / 50) {}
};

}  // namespace

namespace {

// The rounded pieces the colour-style shapes share.
void topLeftCorner(QPainterPath& p, const QRectF& r, const Corners& c)
{
    // The path must already stand on the left side, v below the top; the curve leaves it on the
    // top edge, v from the left.
    const double x = r.x(), y = r.y(), h = r.height();
    p.cubicTo(x + c.u, y + h - c.v + c.k2, x + c.v - c.k1, y + h - c.u, x + c.v, y + h - c.u);
}

// Expects the path on the bottom edge, v from the left, and ends on the left side, v above the
// bottom. A different starting point would bend the curve.
void bottomLeftCorner(QPainterPath& p, const QRectF& r, const Corners& c)
{
    const double x = r.x(), y = r.y();
    p.cubicTo(x + c.v - c.k1, y + c.u, x + c.u, y + c.v - c.k2, x + c.u, y + c.v);
}

// From the top edge round the right side to the bottom edge.
void roundedRightSide(QPainterPath& p, const QRectF& r, const Corners& c)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // Draws the top edge too, from wherever the path stands, so callers can begin at a rounded
    // corner or at the shoulder of a point.
    p.lineTo(x + w - c.v, y + h - c.u);
    p.cubicTo(x + w - c.v + c.k1, y + h - c.u, x + w - c.u, y + h - c.v + c.k2, x + w - c.u, y + h - c.v);
    p.lineTo(x + w - c.u, y + c.v);
    p.cubicTo(x + w - c.u, y + c.v - c.k2, x + w - c.v + c.k1, y + c.u, x + w - c.v, y + c.u);
}

}  // namespace

QPainterPath ZQAnnotationStamp::commonBorderPath(const QRectF& r)
{
    const double x = r.x(), y = r.y(), h = r.height();
    const Corners c(h);
    QPainterPath p;
    // Runs clockwise in the upward frame: left side, top, right, bottom, and back. The corner
    // helpers continue from the current point, so their order matters.
    p.moveTo(x + c.u, y + h - c.v);
    topLeftCorner(p, r, c);
    roundedRightSide(p, r, c);
    p.lineTo(x + c.v, y + c.u);
    bottomLeftCorner(p, r, c);
    p.lineTo(x + c.u, y + h - c.v);
    p.closeSubpath();
    return p;
}

QPainterPath ZQAnnotationStamp::leftBorderPath(const QRectF& r)
{
    const double x = r.x(), y = r.y(), h = r.height();
    const Corners c(h);
    // The shoulders of the point, measured from the height. At height 50 the tip is at x 11 and
    // the shoulders at about 30.9. The width has to exceed about 0.84 of the height, or the
    // shoulders pass the start of the right-hand corners and the outline folds over.
    const double p0 = 0.618033 * h;
    QPainterPath p;
    p.moveTo(x + p0, y + h - c.u);
    roundedRightSide(p, r, c);
    p.lineTo(x + p0, y + c.u);
    p.lineTo(x + c.v, y + h / 2);
    p.lineTo(x + p0, y + h - c.u);
    p.closeSubpath();
    return p;
}

QPainterPath ZQAnnotationStamp::rightBorderPath(const QRectF& r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const Corners c(h);
    const double p0 = 0.618033 * h;
    QPainterPath p;
    p.moveTo(x + c.u, y + h - c.v);
    topLeftCorner(p, r, c);
    // The top edge stops at the shoulder, then two straight lines meet in the tip, v inside the
    // right edge at half height.
    p.lineTo(x + w - p0, y + h - c.u);
    p.lineTo(x + w - c.v, y + h / 2);
    p.lineTo(x + w - p0, y + c.u);
    p.lineTo(x + c.v, y + c.u);
    bottomLeftCorner(p, r, c);
    p.lineTo(x + c.u, y + h - c.v);
    p.closeSubpath();
    return p;
}

QPainterPath ZQAnnotationStamp::arrowBorderPath(const QRectF& r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const Corners c(h);
    // Shorter control offsets than k1 and k2, so these two corners are cut a little closer than
    // those of the colour-style shapes.
    const double q1 = 3.60492 * h / 50, q2 = 3.30039 * h / 50;
    QPainterPath p;
    p.moveTo(x + c.u, y + h / 2);
    // The shoulder here follows the width, unlike the pointed colour styles: a wider arrow gets a
    // longer, flatter head.
    p.lineTo(x + 0.2 * w, y + c.u);
    p.lineTo(x + w - c.v, y + c.u);
    p.cubicTo(x + w - c.v + q1, y + c.u, x + w - c.u, y + c.v - q2, x + w - c.u, y + c.v);
    p.lineTo(x + w - c.u, y + h - c.v);
    p.cubicTo(x + w - c.u, y + h - c.v + q2, x + w - c.v + q1, y + h - c.u, x + w - c.v, y + h - c.u);
    p.lineTo(x + 0.2 * w, y + h - c.u);
    p.lineTo(x + c.u, y + h / 2);
    p.closeSubpath();
    return p;
}

QPainterPath ZQAnnotationStamp::tickBorderPath(const QRectF& r)
{
    // Points in units of h/23 from the rectangle's origin: end point, then the two controls.
    static const double kCurves[][6] = {
        {10.95834, 15.29612, 10.95834, 15.29612, 7.32064, 8.56565},
        {7.03158, 8.23069, 6.82064, 8.76682, 5.74056, 11.79514},
        {5.67416, 12.8884, 3.75228, 11.93039, 0.78744, 11.73801},
        {0.78744, 11.73801, 0.78744, 11.73801, 4.06283, 7.65842},
        {6.94076, 2.60569, 7.09701, 2.62522, 8.89486, 9.88108},
        {21.0765, 16.66526, 18.50521, 18.34739, 17.32455, 20.03293},
    };
    // One scale for both axes keeps the tick's proportions, and the rectangle's width is ignored.
    // At height 46 a unit is 2, so the start point lies about 34.8 across and 40.1 up.
    const double a = r.height() / 23;
    auto at = [&](double px, double py) { return QPointF(r.x() + px * a, r.y() + py * a); };
    QPainterPath p;
    p.moveTo(at(17.37533, 20.05784));
    // The table lists the end point first, while cubicTo takes it last, hence the changed index
    // order.
    for (const auto& c : kCurves)
        p.cubicTo(at(c[2], c[3]), at(c[4], c[5]), at(c[0], c[1]));
    p.closeSubpath();
    return p;
}

QPainterPath ZQAnnotationStamp::crossBorderPath(const QRectF& r)
{
    // The margin comes from the height on all four sides; a 23 × 23 rectangle leaves 19 × 19 for
    // the cross.
    const double inset = 2 * r.height() / 23;
    const double X = r.x() + inset, Y = r.y() + inset, W = r.width() - 2 * inset, H = r.height() - 2 * inset;
    // Twelve corners, going round by the top, left, bottom and right. The ends of the arms are cut
    // a seventh from each corner, and the notches lie a seventh from the centre (5/14 and 9/14),
    // so on a square the arms have parallel sides at 45 degrees.
    const QPointF points[] = {
        {X + W, Y + 6 * H / 7}, {X + 6 * W / 7, Y + H},      {X + W / 2, Y + 9 * H / 14}, {X + W / 7, Y + H},
        {X, Y + 6 * H / 7},     {X + 5 * W / 14, Y + H / 2}, {X, Y + H / 7},              {X + W / 7, Y},
        {X + W / 2, Y + 5 * H / 14}, {X + 6 * W / 7, Y},     {X + W, Y + H / 7},          {X + 9 * W / 14, Y + H / 2},
    };
    QPainterPath p;
    p.moveTo(points[0]);
    for (size_t i = 1; i < std::size(points); ++i)
        p.lineTo(points[i]);
    p.closeSubpath();
    return p;
}

void ZQAnnotationStamp::fillGradient(QPainter* context, const QRectF& r, const QPainterPath& path, double alpha)
{
    // The clip is set before the state is saved, so it stays for the outline drawn afterwards.
    context->setClipPath(path, Qt::IntersectClip);
    context->save();
    const double x = r.x(), y = r.y(), w = r.width();
    // Both end points are measured along the width, as the stamps have always been drawn.
    QLinearGradient gradient(QPointF(x + 0.75 * w, y + 0.25 * w), QPointF(x + 0.25 * w, y + 0.75 * w));
    // Colours beyond the end points repeat the nearest one. For a 100 × 40 stamp the gradient runs
    // from 75, 25 to 25, 75: the lower right corner is past the start and gets the plain start
    // colour, while the upper left reaches 0.9 of the way.
    gradient.setSpread(QGradient::PadSpread);
    gradient.setColorAt(0, rgba(gradientStart(), alpha));
    gradient.setColorAt(1, rgba(gradientEnd(), alpha));
    context->fillPath(path, gradient);
    context->restore();
}

void ZQAnnotationStamp::strokePath(QPainter* context, const QPainterPath& path, double width)
{
    // The pen is centred on the path, and after fillGradient the clip hides its outer half, so
    // about half the given width shows. Mitred joins keep the points of arrows and tags sharp.
    QPen pen(outlineColor(), width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    context->strokePath(path, pen);
}

void ZQAnnotationStamp::deriveGradientFromColors()
{
    // Replaces whatever gradient was set before. Without colours black is assumed, which gives
    // white.
    const Gradient g = gradientForColors(colors().value_or(RGB{0, 0, 0}));
    setGradient(g.start, g.end);
}

void ZQAnnotationStamp::drawBorderWithContextWithContext(QPainter* context)
{
    if (!context)
        return;
    // Without a border rectangle the shapes collapse to nothing at the origin.
    const QRectF r = borderBounds().value_or(QRectF(0, 0, 0, 0));
    const int64_t type = customStampType();
    // The gradient has to be stored before the drawing call, because fillGradient reads it from
    // the fields. The black marks 23, 26 and 27 use no gradient and leave the stored one alone.
    if (type >= 20 && type <= 25 && type != 23) {
        const Gradient g = markGradient(type);
        setGradient(g.start, g.end);
    }
    switch (type) {
    case 20: case 21: case 22: drawArrowsBorderWithContext(context, r); return;
    case 23: drawBlackCircleWithContext(context, r); return;
    case 24: drawTickBorderWithContext(context, r); return;
    case 25: drawCrossBorderWithContext(context, r); return;
    case 26: drawBlackChickWithContext(context, r); return;
    case 27: drawBlackCrossWithContext(context, r); return;
    default: break;
    }
    // Reached for types outside 20 to 27; a mark type takes precedence over the colour style.
    deriveGradientFromColors();
    const std::optional<int64_t> style = stampColor();
    if (style && *style >= 8 && *style <= 10)
        drawLeftCommonBorderWithContext(context, r);
    else if (style && *style >= 11 && *style <= 13)
        drawRightCommonBorderWithContext(context, r);
    else if (style && *style == 14)
        drawNormalBorderWithContext(context, r);
    else
        drawCommonBorderWithContext(context, r);
}

void ZQAnnotationStamp::drawCommonBorderWithContext(QPainter* context, const QRectF& r)
{
    const QPainterPath path = commonBorderPath(r);
    fillGradient(context, r, path, 0.9);
    // The line grows with the stamp: 1.1 at height 50, 2.2 at height 100. It follows the fill so
    // that the gradient does not cover it.
    strokePath(context, path, 11 * r.height() / 500);
}

// Style 14 ends up as text without a frame, since render drops this clip before the text is drawn.
void ZQAnnotationStamp::drawNormalBorderWithContext(QPainter* context, const QRectF& r)
{
    // The shape only clips what follows: nothing of it shows.
    context->setClipPath(commonBorderPath(r), Qt::IntersectClip);
}

QPainterPath ZQAnnotationStamp::drawLeftBoundsWithContext(QPainter* context, const QRectF& r)
{
    // Takes over just the width of the current pen; its other settings return to the defaults.
    context->setPen(QPen(outlineColor(), context->pen().widthF()));
    return leftBorderPath(r);
}

QPainterPath ZQAnnotationStamp::drawRightBoundsWithContext(QPainter* context, const QRectF& r)
{
    context->setPen(QPen(outlineColor(), context->pen().widthF()));
    return rightBorderPath(r);
}

void ZQAnnotationStamp::drawLeftCommonBorderWithContext(QPainter* context, const QRectF& r)
{
    const QPainterPath path = leftBorderPath(r);
    fillGradient(context, r, path, 0.9);
    // The context's own line width: 1 on a new bitmap.
    strokePath(context, path, 1);
}

void ZQAnnotationStamp::drawRightCommonBorderWithContext(QPainter* context, const QRectF& r)
{
    const QPainterPath path = rightBorderPath(r);
    fillGradient(context, r, path, 0.9);
    // Unlike the plain border, the line stays the same width at any stamp height.
    strokePath(context, path, 1);
}

void ZQAnnotationStamp::drawArrowsBorderWithContext(QPainter* context, const QRectF& r)
{
    const QPainterPath path = arrowBorderPath(r);
    fillGradient(context, r, path, 0.9);
    strokePath(context, path, 11 * r.height() / 500);
}

void ZQAnnotationStamp::drawTickBorderWithContext(QPainter* context, const QRectF& r)
{
    const QPainterPath path = tickBorderPath(r);
    fillGradient(context, r, path, 0.9);
    // One unit of the grid the tick is drawn on, so line and shape scale together.
    strokePath(context, path, r.height() / 23);
}

void ZQAnnotationStamp::drawCrossBorderWithContext(QPainter* context, const QRectF& r)
{
    const QPainterPath path = crossBorderPath(r);
    fillGradient(context, r, path, 0.9);
    // Half the margin crossBorderPath leaves around the cross, so the line has room inside the
    // rectangle.
    strokePath(context, path, r.height() / 23);
}

namespace {

// The marks' rectangle: inset by two line widths of h/18.
QRectF markRect(const QRectF& r, double t)
{
    // At height 36 the line is 2 wide and the margin 4, leaving 28 × 28 of a square. The margin
    // keeps the thick line ends inside the rectangle.
    return r.adjusted(2 * t, 2 * t, -2 * t, -2 * t);
}

QPen blackPen(double width)
{
    // Flat caps end a line at its last point, so the marks do not grow past their end points.
    QPen pen(Qt::black, width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

}  // namespace

void ZQAnnotationStamp::drawBlackCrossWithContext(QPainter* context, const QRectF& r)
{
    const double t = r.height() / 18;
    const QRectF m = markRect(r, t);
    QPainterPath path;
    path.moveTo(m.x(), m.y());
    path.lineTo(m.x() + m.width(), m.y() + m.height());
    // A second moveTo starts a separate line; a lineTo would join the two diagonals along an edge.
    path.moveTo(m.x() + m.width(), m.y());
    path.lineTo(m.x(), m.y() + m.height());
    context->strokePath(path, blackPen(t));
}

void ZQAnnotationStamp::drawBlackChickWithContext(QPainter* context, const QRectF& r)
{
    const double t = r.height() / 18;
    const QRectF m = markRect(r, t);
    QPainterPath path;
    // Left at half height, down to a sixth of the height at a third of the width, then up to the
    // top right. For a 36 × 36 rectangle: 4, 18, then 13.3, 8.7, then 32, 32.
    path.moveTo(m.x(), m.y() + m.height() / 2);
    path.lineTo(m.x() + m.width() / 3, m.y() + m.height() / 6);
    path.lineTo(m.x() + m.width(), m.y() + m.height());
    context->strokePath(path, blackPen(t));
}

void ZQAnnotationStamp::drawBlackCircleWithContext(QPainter* context, const QRectF& r)
{
    const double t = r.height() / 18;
    const QRectF m = markRect(r, t);
    const QPointF centre = m.center();
    QPainterPath ring;
    // Both radii come from the width, so the ring stays round on any rectangle but outgrows one
    // much wider than it is high.
    ring.addEllipse(centre, m.width() / 2, m.width() / 2);
    context->strokePath(ring, blackPen(t));
    const double radius = 0.5 * 0.551784 * r.width();
    QPainterPath dot;
    dot.addEllipse(centre, radius, radius);
    context->fillPath(dot, Qt::black);
    context->strokePath(dot, blackPen(t));
}
