// The families of drawn images: toolbar, preference, note, sidebar-selector, text-alignment,
// cursor and remote-state images, and the app's own. Every drawing is in points with y up.
#include "tools/images/ZQDrawnImages.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <cmath>
#include <vector>

namespace {

const QColor kWhite = Qt::white;
// Template drawings use black at different alphas for their shades, so alpha is the only
// parameter; it runs from 0 to 1.
QColor black(double alpha = 1)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}
QColor rgb(double r, double g, double b, double a = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}
const QColor kNoteRed = rgb(0.766, 0, 0);

// A radius of 0 gives a plain rectangle with sharp corners. The result is often united with or
// subtracted from other paths, so it carries no pen or colour.
QPainterPath rectPath(const QRectF& rect, double radius = 0)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}
// Joins the points in the order given. With close set to false the last point is not joined to the
// first, which chevrons and single lines need when they are stroked.
QPainterPath polygon(std::initializer_list<QPointF> points, bool close = true)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    if (close)
        path.closeSubpath();
    return path;
}
QPainterPath ellipse(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}
// A glyph outline of the text, centred on x = centerX, its baseline at `baseline` (y up).
QPainterPath letter(const QString& text, const QString& family, double size, bool bold, double centerX, double baseline)
{
    // The outline comes from whichever font the system matches to the family, so its width can
    // vary; centring therefore uses the measured box. setPixelSize takes whole numbers, so a
    // fraction in the size is dropped.
    QFont font(family);
    font.setPixelSize(int(size));
    font.setBold(bold);
    QPainterPath glyphs;
    glyphs.addText(0, 0, font, text);
    const QRectF box = glyphs.boundingRect();
    QTransform up;
    // The scale is applied to the glyph before the translation. It turns the y-down text outline
    // upright for the y-up space and leaves the baseline at 0, which the translation then lifts to
    // `baseline`. A box from x = 1 to 9 has its centre at 5, so for centerX = 10.5 it moves right
    // by 5.5.
    up.translate(centerX - box.center().x(), baseline);
    up.scale(1, -1);
    return up.map(glyphs);
}
// QPainter has no shadow of its own, so shapes that should cast one are drawn through the zq
// helpers inside this call. The save and restore pair keeps the shadow from reaching whatever is
// drawn afterwards.
void withShadow(QPainter& p, const QColor& color, double blur, double yOffset, const std::function<void()>& draw)
{
    ZQShadow::save(p);
    ZQShadow::setShadowWithColor(p, color, blur, yOffset);
    draw();
    ZQShadow::restore(p);
}
// A white shape over a black shadow of blur 2: the plain toolbar look.
void plainShape(QPainter& p, const QPainterPath& path)
{
    withShadow(p, black(), 2, 0, [&] { zqFillPath(p, path, kWhite); });
}
// The pen is centred on the path, so a 1-point line along x = 6.5 covers 6 to 7 exactly. That is
// why the template shapes sit on half coordinates while filled shapes sit on whole ones.
void templateStroke(QPainter& p, const QPainterPath& path, double width = 1)
{
    QPen pen(Qt::black, width);
    pen.setJoinStyle(Qt::RoundJoin);
    p.strokePath(path, pen);
}
// Lighter areas of a template image replace what lies beneath.
void templateLight(QPainter& p, const QPainterPath& path)
{
    p.save();
    // Source mode writes the new alpha instead of blending it: over solid black the result is
    // 0.25, where normal blending would leave 1. The mode is undone by the restore.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillPath(path, black(0.25));
    p.restore();
}
// Draws two gradients, the second inset by one point, so the darker first one stays visible as a
// one-point border. The bottom of a QRectF is its largest y, so in this y-up space colour 0 lies
// along the upper edge.
void pageArea(QPainter& p, const QRectF& page)
{
    QLinearGradient outer(page.bottomLeft(), page.topLeft());
    outer.setColorAt(0, rgb(0, 0.337, 0.814));
    outer.setColorAt(1, rgb(0, 0.584, 0.872));
    p.fillRect(page, outer);
    const QRectF inner = page.adjusted(1, 1, -1, -1);
    QLinearGradient in(inner.bottomLeft(), inner.topLeft());
    in.setColorAt(0, rgb(0, 0.431, 0.891));
    in.setColorAt(1, rgb(0, 0.636, 0.944));
    p.fillRect(inner, in);
}
// The odd-even rule leaves the inner rectangle empty, so what lies beneath shows through. With
// width 2, (5, 3, 17, 15) leaves the hole (7, 5, 13, 11), which is the rectangle that callers then
// fill with pageArea; change both together.
QPainterPath frame(const QRectF& rect, double width = 2)
{
    QPainterPath path = rectPath(rect);
    path.addRect(rect.adjusted(width, width, -width, -width));
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

// --- note glyphs, in a 21 by 19 box at the origin ---
enum NoteType { Text, Anchored, Circle, Square, Highlight, Underline, StrikeOut, Line, Ink };
// Indexed by NoteType, so the order must match the enum. The loops that build images run over 0 to
// 8 and use the same number for the name here and for the drawing, so a new type also means
// changing their bound.
const char* const kNoteTypes[] = {"Text", "Anchored", "Circle", "Square", "Highlight", "Underline", "StrikeOut", "Line", "Ink"};

// The tip is at (3, 3) and the body runs up to the right. noteGlyph lays its coloured parts over
// these same corners, so moving a point here means moving them there too.
QPainterPath pencil()
{
    return polygon({{3, 3}, {5, 8}, {15, 18}, {18, 15}, {8, 5}});
}
QPainterPath balloon()
{
    QPainterPath path = rectPath(QRectF(2, 6, 17, 11), 4);
    path.addPath(polygon({{6, 7}, {5, 2}, {11, 7}}));
    // Body and tail overlap between y = 6 and 7. Merging them gives a single outline to stroke and
    // keeps the overlap from becoming a hole under the odd-even rule.
    return path.simplified();
}
QPainterPath arrowRight()
{
    QPainterPath path = polygon({{2, 9}, {14, 9}, {14, 6}, {19, 9.5}, {14, 13}, {14, 10}, {2, 10}});
    return path;
}
// An open curve, meant to be stroked; filling it would close it with a straight edge.
QPainterPath inkCurve()
{
    QPainterPath path;
    path.moveTo(3, 6);
    path.cubicTo(6, 18, 10, 0, 12, 10);
    path.cubicTo(14, 18, 17, 8, 18, 12);
    return path;
}

// Draws one note symbol in the 21 by 19 box: in colour with shadows when `full` is set, otherwise
// in black shades for template images. Note images, toolbar images and note cursors all come
// through here, so a change shows in each of them. Callers place the symbol by translating the
// painter beforehand.
void noteGlyph(QPainter& p, NoteType type, bool full)
{
    const QPainterPath letterH = letter(QStringLiteral("H"), QStringLiteral("Helvetica"), 14, full, 10.5, 4);
    switch (type) {
    case Text:
        if (full) {
            // The white pencil is there to cast the shadow; the coloured parts go over it without
            // one, so no shadow falls between them.
            withShadow(p, black(0.8), 2, 0, [&] { zqFillPath(p, pencil(), kWhite); });
            // The body is split along its middle, from (6.5, 6.5) to (16.5, 16.5), into a light
            // and a darker half; the wood and the black point follow.
            p.fillPath(polygon({{5, 8}, {15, 18}, {16.5, 16.5}, {6.5, 6.5}}), rgb(1, 0.85, 0.2));
            p.fillPath(polygon({{6.5, 6.5}, {16.5, 16.5}, {18, 15}, {8, 5}}), rgb(1, 0.6, 0.1));
            p.fillPath(polygon({{3, 3}, {5, 8}, {8, 5}}), rgb(1, 0.9, 0.75));
            p.fillPath(polygon({{3, 3}, {3.8, 5}, {5, 3.8}}), black());
        } else {
            p.fillPath(pencil(), black(0.75));
        }
        break;
    case Anchored:
        if (full) {
            withShadow(p, black(), 2, 0, [&] { zqFillPath(p, balloon(), kWhite); });
            QLinearGradient shade(QPointF(0, 6), QPointF(0, 11.5));
            shade.setColorAt(0, QColor::fromRgbF(0.762f, 0.762f, 0.762f));
            shade.setColorAt(1, QColor::fromRgbF(0.988f, 0.988f, 0.988f));
            // Only the part of the balloon below y = 11.5 is shaded, from grey at the bottom to
            // nearly white at the middle, so it runs into the white above without a visible edge.
            p.fillPath(balloon().intersected(rectPath(QRectF(0, 0, 21, 11.5))), shade);
            p.save();
            // Clear mode erases down to transparency and ignores the brush colour, so the
            // exclamation mark, a stem over a dot, is a real hole in the balloon. The restore
            // brings normal drawing back.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillRect(QRectF(9.5, 11, 2, 5), Qt::black);
            p.fillRect(QRectF(9.5, 8, 2, 2), Qt::black);
            p.restore();
        } else {
            templateStroke(p, balloon());
            p.fillRect(QRectF(5, 13, 11, 1), black(0.333));
            p.fillRect(QRectF(5, 10, 8, 1), black(0.333));
        }
        break;
    case Circle:
    case Square: {
        // Both types share size, pen and shadow and differ only in this path.
        const QPainterPath shape = type == Circle ? ellipse(QRectF(3, 3, 15, 13)) : rectPath(QRectF(3, 3, 15, 13));
        if (full)
            withShadow(p, black(0.5), 2, -1, [&] { zqStrokePath(p, shape, QPen(kNoteRed, 2)); });
        else
            templateStroke(p, shape);
        break;
    }
    case Highlight:
        if (full) {
            // The gradient runs from y = 2 to 17, the height of the filled rectangle, so both end
            // colours are reached at its edges.
            QLinearGradient marker(QPointF(0, 2), QPointF(0, 17));
            marker.setColorAt(0, rgb(1, 0.925, 0));
            marker.setColorAt(1, rgb(1, 0.745, 0));
            p.fillRect(QRectF(2, 2, 17, 15), marker);
            withShadow(p, kNoteRed, 2, 0, [&] { zqFillPath(p, letterH, kWhite); });
        } else {
            p.fillRect(QRectF(2, 2, 17, 15), black(0.25));
            p.fillPath(letterH, black(0.75));
        }
        break;
    case Underline:
    case StrikeOut: {
        const QString text = type == Underline ? QStringLiteral("U") : QStringLiteral("S");
        // The baseline is 5, one point higher than for the highlighted H. The note cursors build
        // the same letter with the same numbers for their white edge, so keep the two in step.
        const QPainterPath glyph = letter(text, QStringLiteral("Helvetica"), 14, full, 10.5, 5);
        const QRectF bar = type == Underline ? QRectF(3, 2, 15, 2) : QRectF(3, 9, 15, 2);
        if (full) {
            // Order decides what is on top: the underline goes beneath the letter and its shadow,
            // the strike-through over the letter.
            if (type == Underline)
                p.fillRect(bar, kNoteRed);
            withShadow(p, black(), 2, 0, [&] { zqFillPath(p, glyph, kWhite); });
            if (type == StrikeOut)
                p.fillRect(bar, kNoteRed);
        } else {
            p.fillPath(glyph, black(0.75));
            // The bar is thinned from 2 points to 1 and kept centred, so one at y = 9 to 11
            // becomes 9.5 to 10.5.
            p.fillRect(QRectF(bar.x(), bar.y() + 0.5, bar.width(), 1), black());
        }
        break;
    }
    case Line:
        if (full)
            withShadow(p, black(0.5), 2, -1, [&] { zqFillPath(p, arrowRight(), kNoteRed); });
        else
            p.fillPath(arrowRight(), black());
        break;
    case Ink:
        if (full)
            withShadow(p, black(0.5), 2, -1, [&] { zqStrokePath(p, inkCurve(), QPen(kNoteRed, 2)); });
        else
            templateStroke(p, inkCurve());
        break;
    }
}

// --- badges, in the coordinates of a 27 by 19 toolbar image ---
void menuArrow(QPainter& p, bool full)
{
    // The arrow points down and starts at x = 21. Note symbols are at most 19 wide from the origin
    // and are shifted by 1 in menu images, so their shapes end near 20 and leave it free.
    if (full)
        p.fillPath(polygon({{21, 5}, {26, 5}, {23.5, 2}}), black());
    else
        templateStroke(p, polygon({{22, 5.5}, {24, 3.5}, {26, 5.5}}, false));
}
void addBadge(QPainter& p, bool full)
{
    if (full) {
        // The two bars are united before filling, so their crossing belongs to one shape with one
        // shadow.
        QPainterPath plus = rectPath(QRectF(19, 3, 6, 2)).united(rectPath(QRectF(21, 1, 2, 6)));
        withShadow(p, black(0.8), 2, 0, [&] { zqFillPath(p, plus, kWhite); });
    } else {
        p.save();
        // Source mode gives the plus an even alpha of 0.6, even where it crosses the symbol or the
        // menu arrow; blended, it would vanish over solid black.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillPath(rectPath(QRectF(20, 3, 5, 1)).united(rectPath(QRectF(22, 1, 1, 5))), black(0.6));
        p.restore();
    }
}
void newItemBadge(QPainter& p, const QPointF& origin)
{
    ZQShadow::save(p);
    const double x = origin.x() + 2.5, y = origin.y() + 6.5;
    QPainterPath plus = polygon({{x, y}, {x + 4, y}, {x + 4, y + 4}, {x + 7, y + 4}, {x + 7, y}, {x + 11, y},
                                 {x + 11, y - 3}, {x + 7, y - 3}, {x + 7, y - 7}, {x + 4, y - 7}, {x + 4, y - 3}, {x, y - 3}});
    p.fillPath(plus, kWhite);
    // Set after the white fill, so only the blue outline casts the soft edge. The shadow is
    // dropped again by the restore below.
    ZQShadow::setShadowWithColor(p, black(0.5), 1, 0);
    zqStrokePath(p, plus, QPen(rgb(0.257, 0.351, 0.553), 1));
    ZQShadow::restore(p);
}

// --- toolbar drawings ---
using Draw = std::function<void(QPainter&, const QSizeF&)>;

// The shaft is 6 wide and the head 14 wide and 5 high. For cx = 13.5, base = 3 and top = 16 the
// shaft covers x from 10.5 to 16.5 up to y = 11, and the head goes from there to 16.
QPainterPath arrowUp(double cx, double base, double top)
{
    return polygon({{cx - 3, base}, {cx + 3, base}, {cx + 3, top - 5}, {cx + 7, top - 5}, {cx, top}, {cx - 7, top - 5}, {cx - 3, top - 5}});
}
// Maps y to height - y, which turns the up arrows into down arrows: in an image 19 high, a tip at
// 16 lands on 3. The height must be that of the image, or the result shifts.
QPainterPath flippedY(const QPainterPath& path, double height)
{
    QTransform t(1, 0, 0, -1, 0, height);
    return t.map(path);
}
QPainterPath magnifier(const QPointF& centre, double diameter, double handle)
{
    QPainterPath path;
    path.addEllipse(centre, diameter / 2, diameter / 2);
    // 0.7071 is the sine and cosine of 45 degrees, so the handle begins on the circle, at its
    // lower right. A lens of 10 at (12, 11) gives d = 3.54 and a handle from about (15.54, 7.46)
    // to (20.54, 2.46).
    const double d = diameter / 2 * 0.7071;
    path.moveTo(centre + QPointF(d, -d));
    path.lineTo(centre + QPointF(d + handle, -d - handle));
    return path;
}
void templateMagnifier(QPainter& p, const QString& sign)
{
    templateStroke(p, magnifier(QPointF(12, 11), 10, 5), 1);
    // A plus is the minus bar with an upright added, so both signs draw this bar. It is centred on
    // the lens at (12, 11).
    if (sign.contains(QLatin1Char('-')) || sign.contains(QLatin1Char('+')))
        p.fillRect(QRectF(9.5, 10.5, 5, 1), black());
    if (sign.contains(QLatin1Char('+')))
        p.fillRect(QRectF(11.5, 8.5, 1, 5), black());
    // The two bars lie at 9.5 to 10.5 and 11.5 to 12.5, leaving a gap of one point around the lens
    // centre.
    if (sign.contains(QLatin1Char('='))) {
        p.fillRect(QRectF(9.5, 9.5, 5, 1), black());
        p.fillRect(QRectF(9.5, 11.5, 5, 1), black());
    }
}
QPainterPath ring(const QPointF& centre, double radius, double thickness, bool clockwise)
{
    QPainterPath path;
    const QRectF outer(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    const double r2 = radius - thickness;
    const QRectF inner(centre - QPointF(r2, r2), QSizeF(2 * r2, 2 * r2));
    const double start = clockwise ? 90 : 90, span = clockwise ? -270 : 270;
    path.arcMoveTo(outer, start);
    path.arcTo(outer, start, span);
    // The inner arc runs back from the angle where the outer one ended, and closing the path joins
    // the start, so the two arcs bound a single band of the given thickness.
    path.arcTo(inner, start + span, -span);
    path.closeSubpath();
    const double tipX = centre.x() + (clockwise ? -1 : 1) * 0;
    path.addPath(polygon({{tipX, centre.y() + radius + 2.5}, {tipX, centre.y() + r2 - 2.5},
                          {tipX + (clockwise ? -4 : 4), centre.y() + radius - thickness / 2}}));
    // Merges the arrowhead with the band; left apart, their overlap would be cut out by the
    // odd-even rule.
    return path.simplified();
}
// Draws each rectangle as a page. Rectangles may reach past the image: in the continuous modes
// pages at y = -4 and y = 16 in an image 19 high are cut off at its edges, which suggests that the
// pages run on.
void pages(QPainter& p, const std::vector<QRectF>& rects, bool full)
{
    for (const QRectF& page : rects) {
        if (full) {
            // The white shape is one point larger on each side, so it frames the page and casts
            // the shadow.
            plainShape(p, rectPath(page.adjusted(-1, -1, 1, 1)));
            pageArea(p, page);
        } else {
            // The page is filled solid first and its inside then replaced by a light shade, which
            // leaves a black border of one point. The order cannot be swapped.
            p.fillRect(page, black());
            templateLight(p, rectPath(page.adjusted(1, 1, -1, -1)));
        }
    }
}
// Draws a window with a side pane on the left or right. The tint is used only for the template
// look; the full look has fixed colours. The selector images use the tint to get a coloured
// version of the same shape.
void window(QPainter& p, bool full, bool left, const QColor& tint)
{
    const QRectF body(3, 2, 21, 14);
    const double divider = left ? 10 : 17;
    if (full) {
        withShadow(p, black(0.8), 2, 0, [&] { zqFillPath(p, rectPath(body), QColor::fromRgbF(0.85f, 0.85f, 0.85f)); });
        p.fillRect(body.adjusted(1, 1, -1, -3), QColor::fromRgbF(0.95f, 0.95f, 0.95f));
        const QRectF side = left ? QRectF(4, 3, 6, 10) : QRectF(17, 3, 6, 10);
        p.fillRect(side, rgb(0.6, 0.66, 0.75));
        // The rows start one point above the pane's bottom and repeat every two points, so five of
        // them fill its height of 10.
        for (int i = 0; i < 5; ++i)
            p.fillRect(QRectF(side.x() + 1, side.y() + 1 + 2 * i, 4, 1), kWhite);
    } else {
        QPen pen(tint, 1);
        p.strokePath(rectPath(body.adjusted(0.5, 0.5, -0.5, -0.5), 2), pen);
        p.fillRect(QRectF(divider, 2.5, 1, 13), tint);
        QColor half = tint;
        // Replaces the alpha of the tint, so the pane's rows are half as strong as the frame if
        // the tint is opaque.
        half.setAlphaF(0.5f);
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRectF(left ? 5 : 19, 11.5 - 2 * i, 3, 1), half);
    }
}
// Draws the printer from back to front: body, shading, top paper, output sheet, then lamp and
// grain. The template look is only an outline and returns early.
void printer(QPainter& p, bool full)
{
    QPainterPath body;
    body.moveTo(3, 6);
    body.lineTo(3, 12);
    body.lineTo(6, 15);
    body.lineTo(21, 15);
    body.lineTo(24, 12);
    body.lineTo(24, 6);
    body.quadTo(24, 4, 22, 4);
    body.lineTo(5, 4);
    body.quadTo(3, 4, 3, 6);
    if (!full) {
        templateStroke(p, body);
        templateStroke(p, rectPath(QRectF(8.5, 15, 10, 4)));
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(QRectF(7, 6, 13, 2), Qt::black);
        p.restore();
        return;
    }
    withShadow(p, black(0.333), 1, -1, [&] { zqFillPath(p, body, kWhite); });
    p.save();
    // Shading is painted as plain rectangles and the clip gives them the body's slanted and
    // rounded corners. The clip must end before the paper is drawn, because the paper reaches
    // outside the body.
    p.setClipPath(body);
    // Four bands, each three points high, repeat the same light-to-dark step and give the body its
    // ridges; the blue band then covers y = 12 to 15.
    for (int i = 0; i < 4; ++i) {
        QLinearGradient shade(QPointF(0, 4 + 3 * i), QPointF(0, 7 + 3 * i));
        shade.setColorAt(0, black(0.05));
        shade.setColorAt(1, black(0.12));
        p.fillRect(QRectF(3, 4 + 3 * i, 21, 3), shade);
    }
    QLinearGradient band(QPointF(0, 12), QPointF(0, 15));
    band.setColorAt(0, rgb(0.316, 0.488, 0.63));
    band.setColorAt(1, rgb(0.395, 0.602, 0.792));
    p.fillRect(QRectF(3, 12, 21, 3), band);
    p.restore();
    withShadow(p, black(), 1, 0, [&] { zqFillPath(p, rectPath(QRectF(8, 15, 11, 5)), kWhite); });
    withShadow(p, black(), 1, 0, [&] { zqFillPath(p, rectPath(QRectF(7, 1, 13, 7)), kWhite); });
    p.fillPath(ellipse(QRectF(4.5, 9, 2, 2)), rgb(1, 0.51, 0.16));
    QLinearGradient faint(QPointF(0, 1), QPointF(0, 8));
    faint.setColorAt(0, black(0.02));
    faint.setColorAt(1, black(0.08));
    p.fillRect(QRectF(7, 1, 13, 7), faint);
    // Scatters half-point specks in pairs of rows, such as y = 3 and 3.5, then 5 and 5.5, which
    // reads as lines of print.
    for (int i = 0; i < 22; ++i)
        for (int j = 0; j < 8; ++j) {
            // bounded() stays below its argument, so alpha stays under 0.15. The specks are
            // random, so two drawings of this image differ and cannot be compared pixel by pixel.
            const double alpha = double(QRandomGenerator::global()->bounded(2147483647)) * 0.15 / 2147483647.0;
            p.fillRect(QRectF(8 + 0.5 * i, 3 + j - 0.5 * (j % 2), 0.5, 0.5), black(alpha));
        }
}
// Shared by the crop and the crop box images. The page fills the hole of the frame exactly, and
// the two crop lines are drawn last so that they run over both.
void crop(QPainter& p, bool full)
{
    if (full) {
        plainShape(p, frame(QRectF(5, 3, 17, 15)));
        pageArea(p, QRectF(7, 5, 13, 11));
        p.fillRect(QRectF(2, 7, 23, 2), rgb(1, 0.865, 0.296));
        p.fillRect(QRectF(16, 1, 2, 19), rgb(1, 0.906, 0.496));
    } else {
        templateStroke(p, rectPath(QRectF(6.5, 4.5, 14, 12), 2));
        p.fillRect(QRectF(3, 7.5, 21, 1), black());
        p.fillRect(QRectF(16.5, 2, 1, 17), black());
    }
}

// One toolbar image in its two looks. A row without a plain size also has no plain drawing, and
// calling an empty std::function throws, so test the size before using `plain`.
struct ToolbarImage {
    QByteArray name;
    QSizeF plainSize;  // empty: not in the plain set
    QSizeF templateSize;
    Draw plain;
    Draw templ;
};

// Builds the table that both toolbar sets and their name lists are made from. Rows give the name,
// the plain size, the template size, the plain drawing and the template drawing, in that order.
// Coordinates are written for those sizes, so changing a size means checking the drawing. After
// the fixed rows, three rows are added for each note type.
std::vector<ToolbarImage> toolbarTable()
{
    const QSizeF s19(27, 19), s21(27, 21), s17(27, 17);
    // Returns a drawing that keeps its own copy of `left`, since the argument is gone when the
    // drawing runs. The tip is at y = 8.5, half of the 17-point height.
    auto chevron = [](bool left) {
        return [left](QPainter& p, const QSizeF&) {
            QPen pen(Qt::black, 2);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.strokePath(left ? polygon({{16, 3}, {10, 8.5}, {16, 14}}, false) : polygon({{11, 3}, {17, 8.5}, {11, 14}}, false), pen);
        };
    };
    std::vector<ToolbarImage> table = {
        {"ToolbarPageUp", s19, s19, [](QPainter& p, const QSizeF&) { plainShape(p, arrowUp(13.5, 3, 16)); },
         [](QPainter& p, const QSizeF&) { templateStroke(p, arrowUp(13.5, 3.5, 15.5)); }},
        {"ToolbarPageDown", s19, s19, [](QPainter& p, const QSizeF& s) { plainShape(p, flippedY(arrowUp(13.5, 3, 16), s.height())); },
         [](QPainter& p, const QSizeF& s) { templateStroke(p, flippedY(arrowUp(13.5, 3.5, 15.5), s.height())); }},
        {"ToolbarFirstPage", s19, s19,
         [](QPainter& p, const QSizeF&) { plainShape(p, arrowUp(13.5, 3, 13).united(rectPath(QRectF(6, 14, 15, 3)))); },
         [](QPainter& p, const QSizeF&) { templateStroke(p, arrowUp(13.5, 3.5, 12.5)); templateStroke(p, rectPath(QRectF(6.5, 14.5, 14, 2))); }},
        {"ToolbarLastPage", s19, s19,
         [](QPainter& p, const QSizeF& s) { plainShape(p, flippedY(arrowUp(13.5, 3, 13).united(rectPath(QRectF(6, 14, 15, 3))), s.height())); },
         [](QPainter& p, const QSizeF& s) { templateStroke(p, flippedY(arrowUp(13.5, 3.5, 12.5), s.height())); templateStroke(p, rectPath(QRectF(6.5, 2.5, 14, 2))); }},
        {"ToolbarBack", QSizeF(27, 13), s17, [](QPainter& p, const QSizeF&) { plainShape(p, polygon({{8, 6.5}, {18, 1.5}, {18, 11.5}})); }, chevron(true)},
        {"ToolbarForward", QSizeF(27, 13), s17, [](QPainter& p, const QSizeF&) { plainShape(p, polygon({{19, 6.5}, {9, 1.5}, {9, 11.5}})); }, chevron(false)},
        {"ToolbarZoomIn", s19, s19,
         [](QPainter& p, const QSizeF&) { plainShape(p, rectPath(QRectF(7, 8, 13, 3)).united(rectPath(QRectF(12, 3, 3, 13)))); },
         [](QPainter& p, const QSizeF&) { templateMagnifier(p, QStringLiteral("+")); }},
        {"ToolbarZoomOut", QSizeF(27, 9), s19, [](QPainter& p, const QSizeF&) { plainShape(p, rectPath(QRectF(7, 3, 13, 3))); },
         [](QPainter& p, const QSizeF&) { templateMagnifier(p, QStringLiteral("-")); }},
        {"ToolbarZoomActual", QSizeF(27, 14), s19,
         [](QPainter& p, const QSizeF&) { plainShape(p, rectPath(QRectF(7, 3, 13, 3)).united(rectPath(QRectF(7, 8, 13, 3)))); },
         [](QPainter& p, const QSizeF&) { templateMagnifier(p, QStringLiteral("=")); }},
        {"ToolbarZoomToFit", s19, s19,
         [](QPainter& p, const QSizeF&) {
             // The frame's hole is the page area, and the two triangles sit in opposite corners of
             // it, at (7, 4) and (20, 15).
             plainShape(p, frame(QRectF(5, 2, 17, 15)));
             pageArea(p, QRectF(7, 4, 13, 11));
             plainShape(p, polygon({{7, 4}, {11, 4}, {7, 8}}).united(polygon({{20, 15}, {16, 15}, {20, 11}})));
         },
         [](QPainter& p, const QSizeF&) { templateStroke(p, rectPath(QRectF(4.5, 3.5, 15, 12), 2)); templateStroke(p, magnifier(QPointF(15, 8), 5, 6)); }},
        {"ToolbarZoomToSelection", s19, s19,
         [](QPainter& p, const QSizeF&) {
             // The 2-point pen reaches one point inwards, to x = 7, and the page starts at 8, so a
             // gap of one point separates the dashes from the page.
             QPen dash(kWhite, 2, Qt::DashLine);
             withShadow(p, black(), 2, 0, [&] { zqStrokePath(p, rectPath(QRectF(6, 3, 15, 13)), dash); });
             pageArea(p, QRectF(8, 5, 11, 9));
         },
         [](QPainter& p, const QSizeF&) {
             p.strokePath(rectPath(QRectF(4.5, 3.5, 15, 12)), QPen(Qt::black, 1, Qt::DashLine));
             templateStroke(p, magnifier(QPointF(15, 8), 5, 6));
         }},
        {"ToolbarRotateLeft", s21, s21, [](QPainter& p, const QSizeF&) { plainShape(p, ring(QPointF(13.5, 10.5), 7, 3, false)); },
         [](QPainter& p, const QSizeF&) {
             templateStroke(p, rectPath(QRectF(10.5, 3.5, 7, 9)));
             QPainterPath arc;
             // Moves to the start of the arc first; without it arcTo would draw a line from the
             // path's origin. The arc ends near (6.9, 10.4), under the arrowhead filled below.
             arc.arcMoveTo(QRectF(6.5, 6.5, 14, 12), 20);
             arc.arcTo(QRectF(6.5, 6.5, 14, 12), 20, 140);
             templateStroke(p, arc);
             p.fillPath(polygon({{5, 12}, {9, 12}, {7, 9}}), black());
         }},
        {"ToolbarRotateRight", s21, s21, [](QPainter& p, const QSizeF&) { plainShape(p, ring(QPointF(13.5, 10.5), 7, 3, true)); },
         [](QPainter& p, const QSizeF&) {
             templateStroke(p, rectPath(QRectF(9.5, 3.5, 7, 9)));
             QPainterPath arc;
             // The same ellipse run the other way, from 160 back to 20 degrees, so it ends near
             // (20.1, 10.4) under an arrowhead on the right.
             arc.arcMoveTo(QRectF(6.5, 6.5, 14, 12), 160);
             arc.arcTo(QRectF(6.5, 6.5, 14, 12), 160, -140);
             templateStroke(p, arc);
             p.fillPath(polygon({{22, 12}, {18, 12}, {20, 9}}), black());
         }},
        {"ToolbarCrop", s21, s21, [](QPainter& p, const QSizeF&) { crop(p, true); }, [](QPainter& p, const QSizeF&) { crop(p, false); }},
        {"ToolbarFullScreen", s21, s19,
         [](QPainter& p, const QSizeF&) {
             // Subtracting the inner rectangle leaves a screen border of 2 points with an open
             // middle.
             plainShape(p, rectPath(QRectF(3, 2, 21, 17), 2).subtracted(rectPath(QRectF(5, 4, 17, 13))));
             // Four triangles point into the corners, each one point away from the border; united,
             // they cast one shadow.
             plainShape(p, polygon({{6, 5}, {10, 5}, {6, 9}}).united(polygon({{21, 16}, {17, 16}, {21, 12}}))
                               .united(polygon({{6, 16}, {10, 16}, {6, 12}})).united(polygon({{21, 5}, {17, 5}, {21, 9}})));
         },
         [](QPainter& p, const QSizeF&) {
             templateStroke(p, rectPath(QRectF(3.5, 2.5, 20, 14), 3));
             p.fillPath(polygon({{6, 5}, {11, 5}, {6, 10}}).united(polygon({{21, 14}, {16, 14}, {21, 9}})), black());
         }},
        {"ToolbarPresentation", s21, s19,
         [](QPainter& p, const QSizeF&) {
             plainShape(p, rectPath(QRectF(3, 2, 21, 17), 2).subtracted(rectPath(QRectF(5, 4, 17, 13))));
             plainShape(p, polygon({{11, 6}, {11, 15}, {18, 10.5}}));
         },
         [](QPainter& p, const QSizeF&) {
             templateStroke(p, rectPath(QRectF(3.5, 2.5, 20, 14), 3));
             templateStroke(p, polygon({{11.5, 6}, {16, 9.5}, {11.5, 13}}, false));
         }},
        {"ToolbarSinglePage", s19, s19, [](QPainter& p, const QSizeF&) { pages(p, {QRectF(9, 2, 9, 15)}, true); },
         [](QPainter& p, const QSizeF&) { pages(p, {QRectF(9, 2, 9, 15)}, false); }},
        {"ToolbarTwoUp", s19, s19, [](QPainter& p, const QSizeF&) { pages(p, {QRectF(4, 2, 9, 15), QRectF(14, 2, 9, 15)}, true); },
         [](QPainter& p, const QSizeF&) { pages(p, {QRectF(4, 2, 9, 15), QRectF(14, 2, 9, 15)}, false); }},
        {"ToolbarSinglePageContinuous", s19, s19,
         [](QPainter& p, const QSizeF&) { pages(p, {QRectF(9, -4, 9, 8), QRectF(9, 6, 9, 8), QRectF(9, 16, 9, 8)}, true); },
         [](QPainter& p, const QSizeF&) { pages(p, {QRectF(9, -4, 9, 8), QRectF(9, 6, 9, 8), QRectF(9, 16, 9, 8)}, false); }},
        {"ToolbarTwoUpContinuous", s19, s19,
         [](QPainter& p, const QSizeF&) { pages(p, {QRectF(4, -4, 9, 8), QRectF(4, 6, 9, 8), QRectF(4, 16, 9, 8), QRectF(14, -4, 9, 8), QRectF(14, 6, 9, 8), QRectF(14, 16, 9, 8)}, true); },
         [](QPainter& p, const QSizeF&) { pages(p, {QRectF(4, -4, 9, 8), QRectF(4, 6, 9, 8), QRectF(4, 16, 9, 8), QRectF(14, -4, 9, 8), QRectF(14, 6, 9, 8), QRectF(14, 16, 9, 8)}, false); }},
        {"ToolbarBookMode", s19, s19, [](QPainter& p, const QSizeF&) { pages(p, {QRectF(9, 11, 9, 7), QRectF(4, 1, 9, 8), QRectF(14, 1, 9, 8)}, true); },
         [](QPainter& p, const QSizeF&) { pages(p, {QRectF(9, 11, 9, 7), QRectF(4, 1, 9, 8), QRectF(14, 1, 9, 8)}, false); }},
        {"ToolbarPageBreaks", s19, s19, [](QPainter& p, const QSizeF&) { pages(p, {QRectF(8, 11, 11, 8), QRectF(8, 0, 11, 7)}, true); },
         [](QPainter& p, const QSizeF&) { pages(p, {QRectF(8, 11, 11, 8), QRectF(8, 0, 11, 7)}, false); }},
        {"ToolbarMediaBox", s21, s21,
         [](QPainter& p, const QSizeF&) { plainShape(p, frame(QRectF(5, 3, 17, 15))); pageArea(p, QRectF(7, 5, 13, 11)); },
         [](QPainter& p, const QSizeF&) { templateStroke(p, rectPath(QRectF(5.5, 3.5, 16, 14), 2)); }},
        {"ToolbarCropBox", s21, s21, [](QPainter& p, const QSizeF&) { crop(p, true); }, [](QPainter& p, const QSizeF&) { crop(p, false); }},
        {"ToolbarLeftPane", s17, s17, [](QPainter& p, const QSizeF&) { window(p, true, true, Qt::black); },
         [](QPainter& p, const QSizeF&) { window(p, false, true, Qt::black); }},
        {"ToolbarRightPane", s17, s17, [](QPainter& p, const QSizeF&) { window(p, true, false, Qt::black); },
         [](QPainter& p, const QSizeF&) { window(p, false, false, Qt::black); }},
        {"ToolbarSelectorLeftPane", QSizeF(), s17, nullptr, [](QPainter& p, const QSizeF&) { window(p, false, true, QColor(16, 118, 210)); }},
        {"ToolbarSelectorRightPane", QSizeF(), s17, nullptr, [](QPainter& p, const QSizeF&) { window(p, false, false, QColor(16, 118, 210)); }},
        {"ToolbarTextTool", s19, s19,
         [](QPainter& p, const QSizeF&) {
             // The letter is cut out of the square, so the background shows through it.
             const QPainterPath square = rectPath(QRectF(7, 2, 13, 15), 1).subtracted(letter(QStringLiteral("A"), QStringLiteral("Helvetica"), 12, true, 13.5, 5));
             plainShape(p, square);
             p.save();
             // Limits the grey to the lower half: 7.5 of the square's 15 points. Filling the same
             // path again, and not a rectangle, keeps the letter open.
             p.setClipRect(QRectF(7, 2, 13, 7.5));
             p.fillPath(square, QColor::fromRgbF(0.85f, 0.85f, 0.85f));
             p.restore();
         },
         [](QPainter& p, const QSizeF&) {
             templateStroke(p, rectPath(QRectF(7.5, 2.5, 12, 14), 1));
             p.fillPath(letter(QStringLiteral("A"), QStringLiteral("Helvetica"), 12, false, 13.5, 5), black());
         }},
        {"ToolbarMoveTool", s19, s19,
         [](QPainter& p, const QSizeF&) {
             QPen pen(kWhite, 1.5);
             pen.setJoinStyle(Qt::RoundJoin);
             // Palm and fingers are united before stroking, so only the outer contour is drawn and
             // no lines cross the hand.
             withShadow(p, black(), 2, 0, [&] { zqStrokePath(p, rectPath(QRectF(9, 3, 9, 9), 4).united(rectPath(QRectF(9, 9, 2, 7), 1)).united(rectPath(QRectF(12, 10, 2, 7), 1)).united(rectPath(QRectF(15, 9, 2, 6), 1)), pen); });
         },
         [](QPainter& p, const QSizeF&) { templateStroke(p, rectPath(QRectF(9.5, 3.5, 8, 8), 4).united(rectPath(QRectF(9.5, 9.5, 2, 6), 1)).united(rectPath(QRectF(12.5, 10.5, 2, 6), 1)).united(rectPath(QRectF(15.5, 9.5, 2, 5), 1))); }},
        {"ToolbarMagnifyTool", s19, s19,
         [](QPainter& p, const QSizeF&) {
             QPainterPath lens = ellipse(QRectF(8, 6, 11, 11)).subtracted(ellipse(QRectF(10, 8, 7, 7)));
             plainShape(p, lens.united(polygon({{10, 8}, {6, 3}, {4, 5}, {8.5, 9.5}})));
         },
         [](QPainter& p, const QSizeF&) {
             templateStroke(p, ellipse(QRectF(8.5, 6.5, 10, 10)));
             // The light glass has a radius of 4 and replaces part of the stroked rim. The ring
             // drawn next covers radii 3.5 to 5 and so restores a solid edge; it has to come last.
             templateLight(p, ellipse(QRectF(9.5, 7.5, 8, 8)));
             p.fillPath(ellipse(QRectF(8.5, 6.5, 10, 10)).subtracted(ellipse(QRectF(10, 8, 7, 7))), black());
         }},
        {"ToolbarSelectTool", s19, s19,
         [](QPainter& p, const QSizeF&) { withShadow(p, black(), 2, 0, [&] { zqStrokePath(p, rectPath(QRectF(6, 4, 15, 11)), QPen(kWhite, 2, Qt::DashLine)); }); },
         [](QPainter& p, const QSizeF&) { p.strokePath(rectPath(QRectF(6.5, 4.5, 14, 10)), QPen(Qt::black, 1, Qt::DashLine)); }},
        {"ToolbarPrint", QSizeF(27, 20), QSizeF(27, 20), [](QPainter& p, const QSizeF&) { printer(p, true); },
         [](QPainter& p, const QSizeF&) { printer(p, false); }},
    };
    for (int type = 0; type < 9; ++type) {
        const QString name = QString::fromLatin1(kNoteTypes[type]);
        const NoteType note = NoteType(type);
        // Adds one row for a note type. `shift` moves the symbol to the right within the 27-point
        // image, while the arrow and badge keep fixed places.
        auto add = [&](const QString& n, bool arrow, double shift, bool badge) {
            const QByteArray latin = n.toLatin1();
            // Both levels capture by value, because the drawings stay in the table after this
            // loop's variables are gone. One maker serves both looks through `full`.
            auto make = [=](bool full) {
                return [=](QPainter& p, const QSizeF&) {
                    if (arrow)
                        menuArrow(p, full);
                    // The translation is limited to the symbol; the badge below is given in image
                    // coordinates.
                    p.save();
                    p.translate(shift, 0);
                    noteGlyph(p, note, full);
                    p.restore();
                    // Drawn last, so that the badge lies over the symbol and the arrow.
                    if (badge)
                        addBadge(p, full);
                };
            };
            table.push_back({latin, s19, s19, make(true), make(false)});
        };
        // A shift of 3 centres the 21-point box in 27 points. The menu versions use 1 to make room
        // for the arrow. For the first type the three names are ToolbarAddTextNote,
        // ToolbarTextNoteMenu and ToolbarAddTextNoteMenu.
        add(QStringLiteral("ToolbarAdd") + name + QStringLiteral("Note"), false, 3, true);
        add(QStringLiteral("Toolbar") + name + QStringLiteral("NoteMenu"), true, 1, false);
        add(QStringLiteral("ToolbarAdd") + name + QStringLiteral("NoteMenu"), true, 1, true);
    }
    return table;
}

const std::vector<ToolbarImage>& toolbar()
{
    // Built on the first call and kept until the program ends, so references to its rows remain
    // usable after the loops that take them.
    static const std::vector<ToolbarImage> table = toolbarTable();
    return table;
}

// Registration: make, keep, flag, name.
void keep(const QString& name, const QSizeF& size, bool templ, const ZQDrawingHandler& handler, bool cursor = false)
{
    // Cursor images come from their own factory and get no template flag, so `templ` has no effect
    // for them.
    ZQDrawnImagePtr image = cursor ? ZQDrawnImages::cursorImageWithSize(size, handler)
                                   : ZQDrawnImages::bitmapImageWithSize(size, handler);
    if (!cursor)
        image->setTemplate(templ);
    // The name is given last, when the image has its flag.
    ZQDrawnImages::setName(image, name);
}

// Hand pictures supplied from outside. An empty one means that makeCursorImages uses the hand
// drawn here.
struct HandImages {
    std::optional<QImage> open, closed;
};
HandImages& handImages()
{
    // One shared instance for the whole program, written by setOpenHandCursorImage and read by
    // makeCursorImages, with no lock around it.
    static HandImages hands;
    return hands;
}

// A hand cursor picture of 32 by 32 points: a hand outline (the desktop gives none to copy).
QImage ownHand(bool closed)
{
    return ZQDrawnImages::bitmapImageWithSize(QSizeF(32, 32), [closed](QPainter& p, const QRectF&) {
        QPainterPath hand = rectPath(QRectF(9, 6, 14, 14), 6);
        // Four fingers of width 3 stand 3.5 apart on the palm. Open ones reach y = 26, closed ones
        // only 22. Uniting them with the palm gives one contour for the stroke.
        for (int i = 0; i < 4; ++i)
            hand = hand.united(rectPath(QRectF(9 + 3.5 * i, closed ? 16 : 14, 3, closed ? 6 : 12), 1.5));
        p.fillPath(hand, kWhite);
        p.strokePath(hand, QPen(Qt::black, 1));
        return true;
    })->representation(2);
}

void drawImageUp(QPainter& p, const QImage& image, const QRectF& rect)
{
    // Images are stored y down; the drawing space is y up.
    p.save();
    // Moves the origin to the upper edge and then flips y. For the rectangle (4, 1, 19, 19) the
    // first image row lands at y = 20 and the last one ends at y = 1. The image is stretched to
    // the rectangle, whatever its own size.
    p.translate(rect.x(), rect.y() + rect.height());
    p.scale(1, -1);
    p.drawImage(QRectF(0, 0, rect.width(), rect.height()), image);
    p.restore();
}

QImage arrowCursorPicture()
{
    return ZQDrawnImages::bitmapImageWithSize(QSizeF(12, 19), [](QPainter& p, const QRectF&) {
        // The tip is at (1, 18), the upper left of the y-up picture. The white stroke keeps the
        // arrow visible on dark ground.
        const QPainterPath arrow = polygon({{1, 18}, {1, 3}, {4.5, 6.5}, {7, 1}, {9, 2}, {6.5, 7.5}, {11, 7.5}});
        p.fillPath(arrow, Qt::black);
        p.strokePath(arrow, QPen(kWhite, 1));
        return true;
    })->representation(2);
}

}  // namespace

// Lists only rows with a plain size, the same test that makeToolbarImages applies, so the list and
// the images made agree.
QStringList ZQDrawnImages::toolbarImageNames()
{
    QStringList names;
    for (const ToolbarImage& image : toolbar())
        if (!image.plainSize.isEmpty())
            names << QString::fromLatin1(image.name);
    return names;
}

// Takes in every row, including the selector images that have no plain look.
QStringList ZQDrawnImages::toolbarTemplateImageNames()
{
    QStringList names;
    for (const ToolbarImage& image : toolbar())
        names << QString::fromLatin1(image.name);
    return names;
}

// Rows without a plain size are skipped because their plain drawing is empty. The handler refers
// to the row itself, which lives in the static table.
void ZQDrawnImages::makeToolbarImages()
{
    for (const ToolbarImage& image : toolbar())
        if (!image.plainSize.isEmpty())
            keep(QString::fromLatin1(image.name), image.plainSize, false, [&](QPainter& p, const QRectF& r) {
                image.plain(p, r.size());
                return true;
            });
}

// Registers under the same names as makeToolbarImages where a row has both looks; here the size is
// the template size and the template flag is set.
void ZQDrawnImages::makeToolbarTemplateImages()
{
    for (const ToolbarImage& image : toolbar())
        keep(QString::fromLatin1(image.name), image.templateSize, true, [&](QPainter& p, const QRectF& r) {
            image.templ(p, r.size());
            return true;
        });
}

// Must list the names that makeOtherToolbarImages registers; nothing ties the two together but the
// text.
QStringList ZQDrawnImages::otherToolbarImageNames()
{
    return {"ToolbarInfo", "ToolbarColors", "ToolbarFonts", "ToolbarLines", "ToolbarCustomize", "GeneralPreferences",
            "DisplayPreferences", "NotesPreferences", "SyncPreferences", "NewFolder", "NewSeparator"};
}

// Builds images from desktop theme icons and a few drawn shapes. Most handlers hold the local
// helper and rectangle by reference, so they may run only while this function does; a handler that
// has to run later would need copies.
void ZQDrawnImages::makeOtherToolbarImages()
{
    // The desktop's own pictures stand in for the platform's images and file icons.
    auto themed = [](const char* name, const char* fallback) {
        // The second icon is used when the theme lacks the first. If neither exists the pixmap is
        // null, and so is the image made from it.
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(name), QIcon::fromTheme(QString::fromLatin1(fallback)));
        QImage image = icon.pixmap(64, 64).toImage();
        // Stands in for a missing icon with a plain sheet of paper, so the callers have something
        // to draw. The painter ends with this block, before the image is returned.
        if (image.isNull()) {
            image = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(rectPath(QRectF(8, 4, 48, 56), 6), QColor(230, 232, 236));
            p.strokePath(rectPath(QRectF(8, 4, 48, 56), 6), QPen(QColor(120, 124, 130), 2));
        }
        return image;
    };
    // A square of 19 points centred in the 27-point width, with 4 points on either side.
    const QRectF small(4, 1, 19, 19);
    const QSizeF s20(27, 20), s32(32, 32);
    keep("ToolbarInfo", s20, false, [&](QPainter& p, const QRectF&) { drawImageUp(p, themed("dialog-information", "help-about"), small); return true; });
    keep("ToolbarColors", s20, false, [&](QPainter& p, const QRectF&) { drawImageUp(p, themed("preferences-desktop-color", "color-picker"), small); return true; });
    keep("ToolbarFonts", s20, false, [&](QPainter& p, const QRectF&) { drawImageUp(p, themed("preferences-desktop-font", "font-x-generic"), small); return true; });
    keep("ToolbarLines", s20, false, [](QPainter& p, const QRectF&) {
        const QPainterPath bars = rectPath(QRectF(6, 15, 15, 1)).united(rectPath(QRectF(6, 10, 15, 2))).united(rectPath(QRectF(6, 4, 15, 3)));
        // The flat fill casts the shadow, and the gradient then covers it. The gradient runs from
        // the foot of the lowest bar at y = 4 to the top of the highest at 16, so the three bars
        // share one shade.
        withShadow(p, black(0.8), 1, 0, [&] { zqFillPath(p, bars, rgb(0.32, 0.388, 0.484)); });
        QLinearGradient shade(QPointF(0, 4), QPointF(0, 16));
        shade.setColorAt(0, rgb(0.216, 0.28, 0.375));
        shade.setColorAt(1, rgb(0.357, 0.43, 0.53));
        p.fillPath(bars, shade);
        return true;
    });
    keep("ToolbarCustomize", s20, false, [&](QPainter& p, const QRectF&) { drawImageUp(p, themed("configure-toolbars", "preferences-system"), small); return true; });
    keep("GeneralPreferences", s32, false, [&](QPainter& p, const QRectF& r) { drawImageUp(p, themed("preferences-system", "preferences-other"), r); return true; });
    keep("DisplayPreferences", s32, false, [&](QPainter& p, const QRectF& r) {
        p.save();
        // The colour icon replaces what is there, transparency included. The mode is restored
        // before the font icon, which has to blend over it.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        drawImageUp(p, themed("preferences-desktop-color", "color-picker"), r);
        p.restore();
        // The font icon is moved 4 points left and drawn at three quarters strength, so the
        // colours show through. Opacity is set back by hand because no save surrounds it.
        p.setOpacity(0.75);
        drawImageUp(p, themed("preferences-desktop-font", "font-x-generic"), r.translated(-4, 0));
        p.setOpacity(1);
        return true;
    });
    keep("NotesPreferences", s32, false, [&](QPainter& p, const QRectF& r) {
        const QImage icon = themed("text-x-generic", "text-plain");
        // An opaque base for the steps below: where the destination is fully opaque, the last step
        // keeps only the destination, weighted by the icon's alpha.
        p.fillRect(r, Qt::black);
        drawImageUp(p, icon, r);
        QLinearGradient yellow(r.bottomLeft(), r.topLeft());
        yellow.setColorAt(0, rgb(1, 0.935, 0.422));
        yellow.setColorAt(1, rgb(1, 0.975, 0.768));
        p.save();
        // Multiplying tints light parts of the icon yellow and leaves black parts black.
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.fillRect(r, yellow);
        // Cuts the tinted square to the icon's shape: the picture stays where the icon is opaque
        // and disappears where it is transparent.
        p.setCompositionMode(QPainter::CompositionMode_DestinationAtop);
        drawImageUp(p, icon, r);
        p.restore();
        return true;
    });
    // Fills the badge with blue and then keeps the blue only where the theme icon is opaque, which
    // turns the icon into a silhouette of one colour.
    ZQDrawnImagePtr syncBadge = bitmapImageWithSize(QSizeF(10, 12), [&](QPainter& p, const QRectF& r) {
        p.fillRect(r, rgb(0.25, 0.35, 0.6));
        p.setCompositionMode(QPainter::CompositionMode_DestinationAtop);
        drawImageUp(p, themed("view-refresh", "reload"), r);
        return true;
    });
    // The badge is captured by value, so the handler shares ownership of it; the theme helper is
    // still held by reference.
    keep("SyncPreferences", s32, false, [&, syncBadge](QPainter& p, const QRectF& r) {
        drawImageUp(p, themed("x-office-document", "text-x-generic"), r);
        withShadow(p, kWhite, 0, -1, [&] {
            const QImage badge = syncBadge->representation(2);
            // drawImageUp paints with the plain painter, which knows nothing of the shadow, so the
            // shadow is drawn first as its own step from the current setting. withShadow has just
            // set one, so there is something to read here. The badge rectangle keeps the 10 by 12
            // size and is centred in 32 points.
            zqDrawShadow(p, *ZQShadow::current(p), [&](QPainter& q) { drawImageUp(q, badge, QRectF(11, 10, 10, 12)); });
            drawImageUp(p, badge, QRectF(11, 10, 10, 12));
        });
        return true;
    });
    keep("NewFolder", s32, false, [&](QPainter& p, const QRectF& r) {
        drawImageUp(p, themed("folder", "inode-directory"), r);
        // Puts the plus near the upper right corner, over the folder.
        newItemBadge(p, QPointF(18, 18));
        return true;
    });
    keep("NewSeparator", s32, false, [](QPainter& p, const QRectF&) {
        // The separator bar, 28 points wide and centred at y = 16. The groove and the pointed ends
        // drawn next lie inside it, and the plus comes last, over its right part.
        withShadow(p, black(0.5), 2, -1, [&] { zqFillPath(p, rectPath(QRectF(2, 14, 28, 4)), QColor::fromRgbF(0.35f, 0.35f, 0.35f)); });
        QLinearGradient inner(QPointF(0, 15), QPointF(0, 17));
        inner.setColorAt(0, QColor::fromRgbF(0.6f, 0.6f, 0.6f));
        inner.setColorAt(1, QColor::fromRgbF(0.8f, 0.8f, 0.8f));
        p.fillRect(QRectF(5, 15, 22, 2), QColor::fromRgbF(0.45f, 0.45f, 0.45f));
        p.fillRect(QRectF(5, 15, 22, 2), inner);
        p.fillPath(polygon({{3, 16}, {5, 14.5}, {5, 17.5}}).united(polygon({{29, 16}, {27, 14.5}, {27, 17.5}})), QColor::fromRgbF(0.6f, 0.6f, 0.6f));
        newItemBadge(p, QPointF(18, 14));
        return true;
    });
}

// Follows the order of kNoteTypes, so an index into this list is also a NoteType. The makers below
// depend on that. The first name is TextNote.
QStringList ZQDrawnImages::noteImageNames()
{
    QStringList names;
    for (const char* type : kNoteTypes)
        names << QString::fromLatin1(type) + QStringLiteral("Note");
    return names;
}

void ZQDrawnImages::makeNoteImages()
{
    for (int type = 0; type < 9; ++type)
        keep(noteImageNames()[type], QSizeF(21, 19), false, [type](QPainter& p, const QRectF&) {
            noteGlyph(p, NoteType(type), true);
            return true;
        });
}

// Uses the same names and size as makeNoteImages; the template flag and the black drawing are what
// differ.
void ZQDrawnImages::makeNoteTemplateImages()
{
    for (int type = 0; type < 9; ++type)
        keep(noteImageNames()[type], QSizeF(21, 19), true, [type](QPainter& p, const QRectF&) {
            noteGlyph(p, NoteType(type), false);
            return true;
        });
}

QStringList ZQDrawnImages::adornImageNames()
{
    return {"OutlineViewAdorn", "ThumbnailViewAdorn", "NoteViewAdorn", "SnapshotViewAdorn", "FindViewAdorn",
            "GroupedFindViewAdorn", "TextToolAdorn"};
}

// Most of these images are 25 by 14, with the drawing between about x = 7 and 18, so it is centred
// on 12.5. All are template images, so only black and its alpha are used.
void ZQDrawnImages::makeAdornImages()
{
    const QSizeF s(25, 14);
    keep("OutlineViewAdorn", s, true, [](QPainter& p, const QRectF&) {
        // Four lines, three points apart, at y = 2, 5, 8 and 11.
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(7, 2 + 3 * i, 11, 1), Qt::black);
        return true;
    });
    keep("ThumbnailViewAdorn", s, true, [](QPainter& p, const QRectF&) {
        templateStroke(p, rectPath(QRectF(10.5, 1.5, 4, 4)));
        templateStroke(p, rectPath(QRectF(10.5, 8.5, 4, 4)));
        return true;
    });
    keep("NoteViewAdorn", s, true, [](QPainter& p, const QRectF&) {
        // Two notes, one above the other, each a sheet with a cut corner and a line of text beside
        // it, built from the same offsets to y.
        for (double y : {1.5, 8.5}) {
            templateStroke(p, polygon({{7.5, y}, {10, y}, {11.5, y + 1.5}, {11.5, y + 4}, {7.5, y + 4}}));
            p.fillRect(QRectF(13, y + 1.5, 5, 1), Qt::black);
        }
        return true;
    });
    keep("SnapshotViewAdorn", s, true, [](QPainter& p, const QRectF&) {
        templateStroke(p, rectPath(QRectF(7.5, 1.5, 10, 4)));
        templateStroke(p, rectPath(QRectF(7.5, 8.5, 10, 4)));
        return true;
    });
    keep("FindViewAdorn", s, true, [](QPainter& p, const QRectF&) {
        // Each row has a short mark, a gap of one point and a longer line, like a page number
        // before a found text.
        for (int i = 0; i < 4; ++i) {
            p.fillRect(QRectF(7, 2 + 3 * i, 2, 1), Qt::black);
            p.fillRect(QRectF(10, 2 + 3 * i, 8, 1), Qt::black);
        }
        return true;
    });
    keep("GroupedFindViewAdorn", s, true, [](QPainter& p, const QRectF&) {
        // Bars grow from 5 to 11 points from the bottom up, so the longest one is on top.
        p.fillRect(QRectF(7, 2, 5, 2), Qt::black);
        p.fillRect(QRectF(7, 6, 9, 2), Qt::black);
        p.fillRect(QRectF(7, 10, 11, 2), Qt::black);
        return true;
    });
    // Smaller than the others, 11 by 11, so its coordinates stand on their own. The letter is
    // centred on 5.5, the middle of the box.
    keep("TextToolAdorn", QSizeF(11, 11), true, [](QPainter& p, const QRectF&) {
        templateStroke(p, rectPath(QRectF(1.5, 1.5, 8, 8)));
        p.fillPath(letter(QStringLiteral("A"), QStringLiteral("Helvetica"), 8, false, 5.5, 3), Qt::black);
        return true;
    });
}

// The order must be that of the table in makeTextAlignImages, which picks names by index.
QStringList ZQDrawnImages::textAlignImageNames()
{
    return {"TextAlignLeft", "TextAlignCenter", "TextAlignRight"};
}

void ZQDrawnImages::makeTextAlignImages()
{
    using Lines = std::array<std::pair<double, double>, 5>;
    // Each pair is the start and end of a line in x, listed from the bottom line up. In the
    // centred set, (4, 12) and (5, 11) both have their middle at 8, as has the full line (1, 15);
    // in the right-aligned set all lines end at 15.
    const std::array<Lines, 3> table = {Lines{{{1, 15}, {1, 12}, {1, 14}, {1, 11}, {1, 15}}},
                                        Lines{{{1, 15}, {4, 12}, {2, 14}, {5, 11}, {1, 15}}},
                                        Lines{{{1, 15}, {4, 15}, {2, 15}, {5, 15}, {1, 15}}}};
    for (size_t i = 0; i < table.size(); ++i)
        keep(textAlignImageNames()[int(i)], QSizeF(16, 11), false, [lines = table[i]](QPainter& p, const QRectF&) {
            for (size_t n = 0; n < lines.size(); ++n)
                p.fillRect(QRectF(lines[n].first, 1 + 2.0 * n, lines[n].second - lines[n].first, 1), Qt::black);
            return true;
        });
}

// Has to match what makeCursorImages registers: seven fixed names, then one for each note type,
// such as TextNoteCursor.
QStringList ZQDrawnImages::cursorImageNames()
{
    QStringList names = {"ResizeDiagonal45Cursor", "ResizeDiagonal135Cursor", "ZoomInCursor", "ZoomOutCursor",
                         "CameraCursor", "OpenHandBarCursor", "ClosedHandBarCursor"};
    for (const char* type : kNoteTypes)
        names << QString::fromLatin1(type) + QStringLiteral("NoteCursor");
    return names;
}

// Call this before makeCursorImages, which reads the pictures as it runs; cursors already made
// keep the hand they were drawn with. Passing no images brings back the drawn hands.
void ZQDrawnImages::setOpenHandCursorImage(std::optional<QImage> image, std::optional<QImage> closed)
{
    handImages().open = std::move(image);
    // Without a closed hand the open one serves for both. It is read from the stored copy, because
    // `image` has just been moved from.
    handImages().closed = closed ? closed : handImages().open;
}

void ZQDrawnImages::makeCursorImages()
{
    auto resize = [](bool turned) {
        return [turned](QPainter& p, const QRectF&) {
            // The edges are diagonals and straight lines, and without smoothing they stay crisp at
            // cursor size.
            p.setRenderHint(QPainter::Antialiasing, false);
            QPainterPath outline = polygon({{1, 1}, {8, 1}, {6, 3}, {13, 10}, {15, 8}, {15, 15}, {8, 15}, {10, 13}, {3, 6}, {1, 8}});
            QPainterPath inner = polygon({{2, 2}, {6, 2}, {4.5, 3.5}, {12.5, 11.5}, {14, 10}, {14, 14}, {10, 14}, {11.5, 12.5}, {3.5, 4.5}, {2, 6}});
            if (turned) {
                // Maps x to 16 - x, so (1, 1) becomes (15, 1) and the arrow from lower left to
                // upper right becomes the other diagonal.
                const QTransform mirror(-1, 0, 0, 1, 16, 0);
                outline = mirror.map(outline);
                inner = mirror.map(inner);
            }
            // The white shape is slightly larger than the black one over it and leaves a light
            // rim, which keeps the cursor visible on dark ground.
            p.fillPath(outline, kWhite);
            p.fillPath(inner, Qt::black);
            return true;
        };
    };
    auto zoom = [](bool in) {
        return [in](QPainter& p, const QRectF&) {
            // A white backing for lens and handle. The black ring reaches from 5 to 16 with its
            // 2-point pen and the backing from 4 to 17, so a rim of one point remains.
            p.fillPath(ellipse(QRectF(4, 4, 13, 13)).united(polygon({{4, 5}, {1, 2}, {2, 0.5}, {6, 4}})), kWhite);
            p.strokePath(ellipse(QRectF(6, 6, 9, 9)), QPen(Qt::black, 2));
            QPen handle(Qt::black, 2.5);
            handle.setCapStyle(Qt::RoundCap);
            p.strokePath(polygon({{6.5, 6.5}, {2, 2}}, false), handle);
            // The bar is centred on the lens at 10.5; the upright makes it a plus for zooming in.
            p.fillRect(QRectF(8, 10, 5, 1), Qt::black);
            if (in)
                p.fillRect(QRectF(10, 8, 1, 5), Qt::black);
            return true;
        };
    };
    keep("ResizeDiagonal45Cursor", QSizeF(16, 16), false, resize(false), true);
    keep("ResizeDiagonal135Cursor", QSizeF(16, 16), false, resize(true), true);
    keep("ZoomInCursor", QSizeF(18, 18), false, zoom(true), true);
    keep("ZoomOutCursor", QSizeF(18, 18), false, zoom(false), true);
    keep("CameraCursor", QSizeF(18, 16), false, [](QPainter& p, const QRectF&) {
        // The white body and hump are one point larger than the black ones around most of the
        // shape, so the camera has a light edge. The lens is a white ring with a black dot left
        // inside.
        p.fillPath(rectPath(QRectF(0, 1, 18, 12), 2).united(rectPath(QRectF(5, 11, 8, 4), 1)), kWhite);
        p.fillPath(rectPath(QRectF(1, 2, 16, 10), 2).united(rectPath(QRectF(6, 11, 6, 3), 1)), Qt::black);
        p.strokePath(ellipse(QRectF(5.5, 3.5, 7, 7)), QPen(kWhite, 1.5));
        p.fillPath(ellipse(QRectF(8, 7, 2, 2)), Qt::black);
        return true;
    }, true);
    for (bool closed : {false, true}) {
        // The drawn hand is built even when a picture was supplied, because value_or takes its
        // argument ready made.
        const QImage hand = (closed ? handImages().closed : handImages().open).value_or(ownHand(closed));
        const QSizeF handSize = hand.deviceIndependentSize();
        // The bar has fixed numbers for a 32 by 32 hand. Other sizes get a square image with the
        // hand's width as its side and a bar in proportion to its height: at h = 16 the bar is 3
        // high and starts at y = 9 for the open hand, at 6 for the closed one.
        const bool standard = handSize == QSizeF(32, 32);
        const double w = handSize.width(), h = handSize.height();
        const QSizeF size = standard ? QSizeF(32, 32) : QSizeF(w, w);
        const QRectF bar = standard ? QRectF(2, 14, 28, 4) : QRectF(0, (closed ? 0.375 : 0.5625) * h, w, 0.1875 * h);
        keep(closed ? "ClosedHandBarCursor" : "OpenHandBarCursor", size, false, [=](QPainter& p, const QRectF&) {
            // The bar goes first, so that the hand lies over it and seems to hold it.
            p.fillRect(bar, Qt::black);
            drawImageUp(p, hand, QRectF(0, 0, w, h));
            return true;
        }, true);
    }
    const QImage arrow = arrowCursorPicture();
    const QSizeF arrowSize = arrow.deviceIndependentSize();
    for (int type = 0; type < 9; ++type)
        keep(QString::fromLatin1(kNoteTypes[type]) + QStringLiteral("NoteCursor"), QSizeF(24, 42), false,
             [=](QPainter& p, const QRectF&) {
                 // Sets the arrow against the top of the 42-point image: one 19 points high starts
                 // at y = 23. The note symbol below ends its 19-point box at y = 21, so the two do
                 // not overlap.
                 drawImageUp(p, arrow, QRectF(QPointF(0, 42 - arrowSize.height()), arrowSize));
                 // Moves both the white backing and the symbol, so they stay aligned. It is not
                 // undone, so anything in image coordinates has to be drawn before it.
                 p.translate(2, 2);
                 // The symbol itself is the black template look, which would be lost on dark
                 // ground; this white backing behind it carries the shadow.
                 withShadow(p, black(0.33333), 2, -1, [&] {
                     const QPen halo(kWhite, 2);
                     switch (NoteType(type)) {
                     case Text: zqFillPath(p, pencil(), kWhite); break;
                     case Anchored: zqFillPath(p, balloon(), kWhite); break;
                     case Circle: zqFillPath(p, ellipse(QRectF(3, 2.5, 15, 14)), kWhite); break;
                     case Square: zqFillPath(p, rectPath(QRectF(3, 2.5, 15, 14)), kWhite); break;
                     case Highlight: zqFillPath(p, rectPath(QRectF(2, 0.5, 17, 18)), kWhite); break;
                     case Underline:
                     case StrikeOut:
                         // Letters get a stroked outline instead of a filled box. Text, size,
                         // weight and baseline are those noteGlyph uses for the template look, so
                         // the white follows the letter's edge.
                         zqStrokePath(p, letter(NoteType(type) == Underline ? QStringLiteral("U") : QStringLiteral("S"),
                                                QStringLiteral("Helvetica"), 14, false, 10.5, 5), halo);
                         break;
                     case Line: zqFillPath(p, arrowRight(), kWhite); break;
                     // The pen is 3 wide under a black line of 1, which leaves one point of white
                     // on either side.
                     case Ink: zqStrokePath(p, inkCurve(), QPen(kWhite, 3)); break;
                     }
                 });
                 // Drawn after the shadow has ended, so the symbol stays sharp.
                 noteGlyph(p, NoteType(type), false);
                 return true;
             }, true);
}

QStringList ZQDrawnImages::remoteStateImageNames()
{
    return {"RemoteStateResize", "RemoteStateScroll"};
}

// Both images are 60 by 60, a half-transparent rounded square with a white symbol. The symbols are
// collected in one path whose nested outlines make holes, so their parts are placed with care not
// to overlap by accident.
void ZQDrawnImages::makeRemoteStateImages()
{
    const QRectF all(0, 0, 60, 60);
    const QPointF centre(30, 30);
    auto turned = [&](const QPainterPath& shape, int times) {
        QPainterPath path;
        for (int i = 0; i < times; ++i) {
            QTransform turn;
            // The shape is moved to the origin, turned and moved back, since a plain rotation
            // would swing it out of the image. A point at (30, 47) goes to (13, 30) on the first
            // quarter turn.
            turn.translate(centre.x(), centre.y());
            turn.rotate(90 * i);
            turn.translate(-centre.x(), -centre.y());
            path.addPath(turn.map(shape));
        }
        return path;
    };
    auto state = [&](const QPainterPath& symbol) {
        // Copies the symbol and the rectangle into the handler, so it does not depend on the
        // locals here.
        return [=](QPainter& p, const QRectF&) {
            p.fillPath(rectPath(all, 10), black(0.5));
            QPainterPath even = symbol;
            // Areas inside an odd number of outlines are white. In the scroll symbol the space
            // inside the frame lies in two outlines and stays empty, while the dot and arrows lie
            // in three and are filled.
            even.setFillRule(Qt::OddEvenFill);
            p.fillPath(even, kWhite);
            return true;
        };
    };
    QPainterPath resize = rectPath(all.adjusted(20, 20, -20, -20), 3);
    // Leaves the middle open and makes a frame 4 points thick, from 20 to 40 on the outside.
    resize.addRect(all.adjusted(24, 24, -24, -24));
    // One double-headed bend near a corner, repeated by quarter turns for the other three. It
    // begins beyond x = 40, outside the frame, so it does not cut into it.
    resize.addPath(turned(polygon({{42, 42}, {50, 42}, {50, 50}, {42, 50}, {45, 47}, {41, 43}, {43, 41}, {47, 45}}), 4));
    const QPainterPath side = polygon({{6, 30}, {12, 25}, {12, 35}});
    resize.addPath(side);
    // A half turn about the centre carries the left arrow to the right side: its tip at (6, 30)
    // goes to (54, 30).
    QTransform half;
    half.translate(30, 30);
    half.rotate(180);
    half.translate(-30, -30);
    resize.addPath(half.map(side));
    keep("RemoteStateResize", all.size(), false, state(resize));
    QPainterPath scroll = rectPath(all.adjusted(8, 8, -8, -8));
    // One point inside the first rectangle, so only a thin line remains between them.
    scroll.addRect(all.adjusted(9, 9, -9, -9));
    scroll.addEllipse(all.adjusted(25, 25, -25, -25));
    scroll.addPath(turned(polygon({{30, 47}, {25, 40}, {35, 40}}), 4));
    keep("RemoteStateScroll", all.size(), false, state(scroll));
}

// Makes the plain looks, the cursors and the remote state images. The template looks and the app's
// own images are not made here and need their own calls. A hand picture from outside must be set
// before this runs, as the cursors are made on the way.
void ZQDrawnImages::makeImages()
{
    makeNoteImages();
    makeToolbarImages();
    makeOtherToolbarImages();
    makeAdornImages();
    makeTextAlignImages();
    makeCursorImages();
    makeRemoteStateImages();
}

// Names the images that makeAppImages registers, and has to change together with it.
QStringList ZQDrawnImages::appImageNames()
{
    return {"ZQFileIcon", "ZQImageNameWhiteClose", "ZQImageNameHomePDFToExcel", "ZQImageNameBookmarkIcon"};
}

void ZQDrawnImages::makeAppImages()
{
    keep("ZQFileIcon", QSizeF(32, 32), false, [](QPainter& p, const QRectF&) {
        const QPainterPath sheet = polygon({{6, 2}, {26, 2}, {26, 22}, {20, 30}, {6, 30}});
        p.fillPath(sheet, QColor(250, 251, 252));
        p.strokePath(sheet, QPen(QColor(117, 119, 128), 1));
        // The fold fills the triangle beside the slanted edge, using the same points (20, 30) and
        // (26, 22) as the sheet, so it stays inside the outline.
        p.fillPath(polygon({{20, 30}, {20, 22}, {26, 22}}), QColor(218, 219, 222));
        p.fillRect(QRectF(9, 6, 14, 6), QColor(250, 30, 93));
        return true;
    });
    keep("ZQImageNameWhiteClose", QSizeF(20, 20), false, [](QPainter& p, const QRectF&) {
        QPen pen(kWhite, 1.5);
        pen.setCapStyle(Qt::RoundCap);
        // Open two-point paths, stroked with round ends. The cross is white only, so it needs a
        // darker ground to be seen.
        p.strokePath(polygon({{6, 6}, {14, 14}}, false), pen);
        p.strokePath(polygon({{14, 6}, {6, 14}}, false), pen);
        return true;
    });
    keep("ZQImageNameHomePDFToExcel", QSizeF(20, 20), false, [](QPainter& p, const QRectF&) {
        p.fillPath(rectPath(QRectF(2, 2, 16, 16), 3), QColor(60, 205, 117));
        p.fillPath(letter(QStringLiteral("X"), QStringLiteral("Helvetica"), 11, true, 10, 6), kWhite);
        return true;
    });
    // The ribbon over the corner of a bookmarked page in the book layout.
    keep("ZQImageNameBookmarkIcon", QSizeF(14, 22), false, [](QPainter& p, const QRectF&) {
        // The point (7, 6) between the two lower corners makes the notch at the ribbon's foot; y
        // points up, so the straight edge at 22 is the top.
        p.fillPath(polygon({{0, 22}, {14, 22}, {14, 0}, {7, 6}, {0, 0}}), QColor(250, 30, 93));
        return true;
    });
}
