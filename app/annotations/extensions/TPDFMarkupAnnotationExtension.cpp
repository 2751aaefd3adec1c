/*
 * Creates highlights, underlines, strike-outs and squiggly lines with their remembered look, and
 * answers questions about the lines they mark. The geometry rests on quads, which cuts the flat
 * point list into groups of four; line rectangles, text gathering, selection outlines and hit
 * tests are derived from those groups. Text flows from lineRects through selection and textString
 * to autoUpdateString, which writes it back to the annotation. Markup kinds 0 to 3 are translated
 * to annotation types before colours and opacity are looked up. The preview image works from a
 * model instead of an annotation on a page.
 */
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"

#include "annotations/defaults/TPDFAnnotationConfig.h"
#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "annotations/defaults/TPDFAnnotationModel.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "page/TPDFPage.h"
#include "preferences/TPDFListViewConfig.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "annotations/drawing/TPDFListViewUtilities.h"
#include "preferences/UserDefaults.h"
#include "text/TPDFSelection.h"
#include "tools/ZQColorText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// The complete groups of four points, in order.
std::vector<std::array<QPointF, 4>> quads(const TPDFMarkupAnnotation& markup)
{
    std::vector<std::array<QPointF, 4>> groups;
    const QList<QPointF> points = markup.quadrilateralPoints().value_or(QList<QPointF>());
    // Ten points give groups at 0 and 4; at i = 8 the test 11 < 10 fails and the last two points
    // are left out. An absent list gives no groups.
    for (qsizetype i = 0; i + 3 < points.size(); i += 4)
        groups.push_back({points[i], points[i + 1], points[i + 2], points[i + 3]});
    return groups;
}

// The null result doubles as a test for "not one of the four markup types"; defaultColor and
// updateDefaultColor both rely on it, so a new type needs its key here.
const char* colourKeyOf(CAnnotationType type)
{
    switch (type) {
    case kCAnnotationTypeHighlight: return "SKHighlightNoteColor";
    case kCAnnotationTypeUnderline: return "SKUnderlineNoteColor";
    case kCAnnotationTypeSquiggly: return "SKSquigglyNoteColor";
    case kCAnnotationTypeStrikeOut: return "SKStrikeOutNoteColor";
    default: return nullptr;
    }
}

// The hand-drawn squiggle of the squiggly tool.
QImage wavyLine(const QColor& color)
{
    QImage image(48, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath wave(QPointF(2, 8));
    // Each of the four waves is 11 wide, so the curve runs from x = 2 to x = 46. That leaves 2
    // pixels at either end of the 48 pixel image for the round caps.
    for (int i = 0; i < 4; ++i)
        wave.cubicTo(QPointF(2 + i * 11 + 3, 2), QPointF(2 + i * 11 + 8, 14), QPointF(2 + (i + 1) * 11, 8));
    painter.strokePath(wave, QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap));
    return image;
}

}  // namespace

std::shared_ptr<TPDFMarkupAnnotation>
TPDFMarkupAnnotationExtension::initWithPDFListViewNote(const std::shared_ptr<TPDFDocument>& document, int64_t markupType)
{
    auto markup = std::make_shared<TPDFMarkupAnnotation>();
    if (!markup->initWithDocument(document, markupType))
        return nullptr;
    // applyToolDefaults is a virtual member, hence the temporary instance. It reads the kind from
    // the annotation, so initWithDocument must have set it first.
    TPDFMarkupAnnotationExtension().applyToolDefaults(*markup);
    return markup;
}

void TPDFMarkupAnnotationExtension::applyToolDefaults(TPDFAnnotation& annotation)
{
    auto* markup = dynamic_cast<TPDFMarkupAnnotation*>(&annotation);
    if (!markup)
        return;
    // Colour and opacity are stored per annotation type, not per markup kind, so the kind has to
    // be translated first; kind 1, for example, looks up the strike-out defaults.
    const CAnnotationType type = exchangeToAnnotationType(markup->markupType());
    markup->setColor(defaultColor(type));
    markup->setOpacity(TPDFAnnotationConfig::shared().defaultOpacity(type));
}

CAnnotationType TPDFMarkupAnnotationExtension::exchangeToAnnotationType(int64_t markupType)
{
    switch (markupType) {
    case 0: return kCAnnotationTypeHighlight;
    case 1: return kCAnnotationTypeStrikeOut;
    case 2: return kCAnnotationTypeUnderline;
    case 3: return kCAnnotationTypeSquiggly;
    default: return kCAnnotationTypeNone;
    }
}

QColor TPDFMarkupAnnotationExtension::defaultColor(CAnnotationType type)
{
    // Types without a colour key never reach the defaults reader and get this fixed yellow.
    if (!colourKeyOf(type))
        return QColor(255, 229, 0);
    return TPDFAnnotationDefaults::read(type, QStringLiteral("color"), TPDFDefaultReader::Kind).value<QColor>();
}

void TPDFMarkupAnnotationExtension::updateDefaultColor(const std::optional<QColor>& color, CAnnotationType type)
{
    // The new colour is written straight to the user defaults under the type's key; annotations
    // that already exist keep theirs.
    if (const char* key = colourKeyOf(type); key && color)
        setUserDefaultsColor(color, QLatin1String(key));
}

bool TPDFMarkupAnnotationExtension::hasMixedMarkupTypes(const std::vector<std::shared_ptr<TPDFMarkupAnnotation>>& markups)
{
    // The first entry is the reference for all the others, so a null there ends the comparison
    // with false. Later nulls are skipped: kinds 0, null, 2 count as mixed, while 0, null, 0 do
    // not.
    if (markups.size() < 2 || !markups.front())
        return false;
    const int64_t first = markups.front()->markupType();
    for (const auto& markup : markups)
        if (markup && markup != markups.front() && markup->markupType() != first)
            return true;
    return false;
}

std::vector<QRectF> TPDFMarkupAnnotationExtension::lineRects(const TPDFMarkupAnnotation& markup)
{
    std::vector<QRectF> rects;
    for (const auto& q : quads(markup)) {
        // Taking the extremes of all four points makes the result independent of their order and
        // gives a width and height that are never negative. A slanted quadrilateral yields its
        // upright bounding box.
        double minX = q[0].x(), maxX = minX, minY = q[0].y(), maxY = minY;
        for (const QPointF& p : q) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        rects.emplace_back(minX, minY, maxX - minX, maxY - minY);
    }
    return rects;
}

QString TPDFMarkupAnnotationExtension::markupContent(const TPDFMarkupAnnotation& markup)
{
    if (const auto text = markup.markupText(); text && !text->isEmpty())
        return *text;
    const QString contents = markup.contents();
    if (!contents.isEmpty())
        return contents;
    // The kit keeps no difference between absent and empty contents: both gather the page text.
    const auto page = markup.page();
    QStringList lines;
    for (const auto& q : quads(markup)) {
        // Without a page there is no text to gather, so the result is an empty string.
        if (!page)
            break;
        // Points 1 and 2 of a group are opposite corners, which is enough for the rectangle: upper
        // right (200, 712) and lower left (100, 700) give origin (100, 700), width 100 and height
        // 12.
        const QPointF lowerLeft = q[2], upperRight = q[1];
        const auto text = page->stringForRect(QRectF(lowerLeft, QSizeF(upperRight.x() - lowerLeft.x(),
                                                                        upperRight.y() - lowerLeft.y())));
        if (text && !text->isEmpty())
            lines << *text;
    }
    return lines.join(QLatin1Char('\n'));
}

std::shared_ptr<TPDFSelection> TPDFMarkupAnnotationExtension::selection(const TPDFMarkupAnnotation& markup)
{
    const auto page = markup.page();
    if (!page)
        return nullptr;
    std::vector<std::shared_ptr<TPDFSelection>> kept;
    // Each line is searched with a margin of 1 on every side, so characters that reach slightly
    // past the marked rectangle can still be found. Finds without characters are dropped before
    // the lines are merged into one selection.
    for (const QRectF& rect : lineRects(markup))
        if (auto found = page->selectionForRect(rect.adjusted(-1, -1, 1, 1)); found && hasCharacters(*found))
            kept.push_back(found);
    return selectionByAddingSelections(kept);
}

std::optional<QString> TPDFMarkupAnnotationExtension::textString(const TPDFMarkupAnnotation& markup)
{
    if (!markup.page())
        return std::nullopt;
    const auto found = selection(markup);
    // No value means that there is no page or no selection came back. Callers must test for it
    // separately from an empty string, as autoUpdateString does.
    return found ? std::optional<QString>(PDFListViewCleanedString(*found)) : std::nullopt;
}

void TPDFMarkupAnnotationExtension::autoUpdateString(TPDFMarkupAnnotation& markup)
{
    if (userDefaultsBool(QStringLiteral("SKDisableUpdateContentsFromEnclosedText")).value_or(false))
        return;
    // The stored string is replaced only when some text was found, so a markup over a blank area
    // or without a page keeps what it had.
    if (const auto text = textString(markup); text && !text->isEmpty())
        markup.setString(*text);
}

std::optional<QString> TPDFMarkupAnnotationExtension::colorDefaultKey(const TPDFAnnotation& annotation) const
{
    const auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(&annotation);
    switch (markup ? markup->markupType() : -1) {
    case 0: return QStringLiteral("SKHighlightNoteColor");
    case 1: return QStringLiteral("SKStrikeOutNoteColor");
    case 2: return QStringLiteral("SKUnderlineNoteColor");
    default: return std::nullopt;
    }
}

QStringList TPDFMarkupAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation&) const
{
    static std::optional<QStringList> cached;
    // The list is built on the first call and then shared by all instances, so it must not depend
    // on the annotation passed in.
    if (!cached)
        cached = keys() + QStringList{"markupText"};
    return *cached;
}

QPainterPath TPDFMarkupAnnotationExtension::roundedQuadPath(const std::vector<QPointF>& points, double radius)
{
    QPainterPath path;
    if (points.size() != 4)
        return path;
    // A quarter circle as a cubic: handles this far towards the corner.
    constexpr double kappa = 0.5522847498;
    // Each corner c is cut back along its two sides, to s towards the previous point and t towards
    // the next, and a curve joins s to t. The straight sides come from the lineTo that links one
    // corner's t to the next corner's s. The points must therefore come in order around the
    // outline.
    for (size_t k = 0; k < 4; ++k) {
        const QPointF c = points[k], a = points[(k + 3) % 4], b = points[(k + 1) % 4];
        const double dA = std::hypot(c.x() - a.x(), c.y() - a.y());
        const double dB = std::hypot(c.x() - b.x(), c.y() - b.y());
        // A corner that coincides with a neighbour has no direction to cut along, and dividing by
        // the distance would fail. It is kept as a sharp point instead.
        if (dA <= 0.0001 || dB <= 0.0001) {
            k == 0 ? path.moveTo(c) : path.lineTo(c);
            continue;
        }
        // Stopping at half the shorter side keeps the curves at both ends of a side from
        // overlapping: with radius 2, a side 3 long is cut by 1.5 at each end.
        const double rho = std::min(std::min(dA, dB) / 2, radius);
        const QPointF s = c + (a - c) * (rho / dA);
        const QPointF t = c + (b - c) * (rho / dB);
        k == 0 ? path.moveTo(s) : path.lineTo(s);
        path.cubicTo(s + (c - s) * kappa, t + (c - t) * kappa, t);
    }
    path.closeSubpath();
    return path;
}

void TPDFMarkupAnnotationExtension::drawRoundedQuadWithContext(QPainter* context, const std::vector<QPointF>& points,
                                                               double radius)
{
    if (context && points.size() == 4)
        context->drawPath(roundedQuadPath(points, radius));
}

void TPDFMarkupAnnotationExtension::drawSelectionHighlightForView(const TPDFAnnotation& annotation,
                                                                  const TPDFSelectionContext& selection,
                                                                  QPainter* context, bool isHover) const
{
    const auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(&annotation);
    if (!context || !markup || annotation.bounds().isEmpty() || quads(*markup).empty())
        return;
    const double w = selection.unitWidth;
    context->save();
    context->setPen(selectionPen(TPDFListViewConfig::defaultManager().annotationBorderColor, w, isHover ? 4 : 0));
    context->setBrush(Qt::NoBrush);
    // The stored order runs along the upper edge and then the lower edge, each from left to right.
    // Following it directly would cross the shape like a bow tie, so the points are reordered to
    // go round: lower left, lower right, upper right, upper left.
    for (const auto& q : quads(*markup))
        drawRoundedQuadWithContext(context, {q[2], q[3], q[1], q[0]}, 2);
    context->restore();
}

bool TPDFMarkupAnnotationExtension::hitTest(const TPDFAnnotation& annotation, const QPointF& point) const
{
    const auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(&annotation);
    // The base class test comes first and can reject the point outright. The line rectangles then
    // narrow the hit, so a click between two marked lines, though inside the overall bounds, does
    // not select the markup.
    if (!markup || !TPDFAnnotationExtension::hitTest(annotation, point))
        return false;
    const std::vector<QRectF> rects = lineRects(*markup);
    for (auto it = rects.rbegin(); it != rects.rend(); ++it)
        if (pointInRect(point, *it))
            return true;
    return false;
}

QRectF TPDFMarkupAnnotationExtension::displayRect(const TPDFAnnotation& annotation) const
{
    QRectF r = TPDFAnnotationExtension::displayRect(annotation);
    const auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(&annotation);
    if (!markup || markup->markupType() != 0)
        return r;
    // Only highlights (kind 0) are enlarged, by 3 percent of the height on two opposite sides: a
    // rectangle 100 high gains 3 at each. On a page turned by 90 or 270 degrees the extra goes to
    // the left and right instead.
    const double d = 0.03 * r.height();
    const auto page = markup->page();
    if (!page || page->rotation() % 180 == 0)
        return r.adjusted(0, -d, 0, d);
    return r.adjusted(-d, 0, d, 0);
}

QString TPDFMarkupAnnotationExtension::fdfString(const TPDFAnnotation& annotation) const
{
    QString fdf = TPDFAnnotationExtension::fdfString(annotation) + QStringLiteral("/QuadPoints[");
    // The points are written flat as x y pairs in stored order, a space after each number. An
    // annotation of another class still gets the key, with an empty array.
    if (const auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(&annotation))
        for (const QPointF& p : markup->quadrilateralPoints().value_or(QList<QPointF>()))
            fdf += fdfNumber(p.x()) + QLatin1Char(' ') + fdfNumber(p.y()) + QLatin1Char(' ');
    return fdf + QLatin1Char(']');
}

QImage TPDFMarkupAnnotationExtension::annotationImageWithAnnotationModel(const TPDFAnnotationModel& model)
{
    const QColor base = model.color().value_or(QColor(Qt::red)).toRgb();
    // The clamp keeps the alpha within the 0 to 1 that fromRgbF accepts, whatever opacity the
    // model holds.
    const QColor c = QColor::fromRgbF(base.redF(), base.greenF(), base.blueF(), float(std::clamp(model.opacity(), 0.0, 1.0)));
    const CAnnotationType type = model.annotationType();
    if (type == kCAnnotationTypeSquiggly) {
        // The squiggly preview is a fixed drawing that ignores the model's text and opacity. With
        // an annotation in the model its colour is used; otherwise the remembered tool colour, or
        // orange if none is stored.
        const QColor tint = model.annotation()
                                ? base
                                : userDefaultsColor(QStringLiteral("SKSquigglyNoteColor")).value_or(QColor(255, 144, 0));
        return wavyLine(tint);
    }
    const QString text = model.contents();
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(30);
    const QFontMetricsF metrics(font);
    // A default QSizeF is -1 by -1, so empty text leads to a null image, which is returned below
    // before a painter is opened on it.
    const QSizeF size = text.isEmpty() ? QSizeF() : metrics.size(0, text);
    // Rounding up keeps the last partial pixel of the text: a width of 120.3 needs 121 pixels.
    QImage image(int(std::ceil(size.width())), int(std::ceil(size.height())), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    const QRectF all(QPointF(0, 0), size);
    // The range test relies on the four markup types having consecutive values, with highlight the
    // lowest and strike-out the highest.
    const bool marked = type >= kCAnnotationTypeHighlight && type <= kCAnnotationTypeStrikeOut;
    // The fill has to come before the text, or an opaque colour would cover the letters.
    if (type == kCAnnotationTypeHighlight)
        painter.fillRect(all, c);
    painter.setPen(marked ? ZQColorText::zq_color(QStringLiteral("#0E1114"), 1) : QColor(Qt::black));
    painter.drawText(all, Qt::AlignLeft | Qt::AlignTop, text);
    // The line of an underline or strike-out, in the tool's colour, under or through the text.
    if (type == kCAnnotationTypeUnderline || type == kCAnnotationTypeStrikeOut) {
        // The text starts at the top of the image, so its baseline lies at the ascent and y grows
        // downwards. Both font offsets are distances from the baseline, the underline's below and
        // the strike-out's above. With ascent 28, underline offset 3 and strike-out offset 9, the
        // lines fall at 31 and 19.
        const double y = metrics.ascent() + (type == kCAnnotationTypeUnderline ? metrics.underlinePos() : -metrics.strikeOutPos());
        painter.setPen(QPen(c, std::max(1.0, metrics.lineWidth())));
        painter.drawLine(QPointF(0, y), QPointF(size.width(), y));
    }
    return image;
}
