/*
 * Builds the cursors shown over the page: resize and zoom handles, a glyph hung under an arrow,
 * I-beam or crosshair for the tools, and previews for stamp and eraser. A getter typically asks
 * the slot cache first; on a miss it loads or draws an image at two pixels per point, composes it
 * and wraps it with a hot spot. Slots that depend on settings or on the view's scale are emptied
 * by two notification handlers, and the next getter call draws them anew. The cache has no lock,
 * so those handlers are moved to the main thread.
 */
#include "pdfview/TPDFListViewCursors.h"

#include "annotations/drawing/TPDFListViewUtilities.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "view/TPDFView.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QThread>

#include <cmath>
#include <limits>
#include <optional>

// The glyphs live in this static library: their resource is brought in by hand, once.
static void initCursorResources()
{
    // The static initialiser makes the registration happen once, however often this is called. The
    // function stands outside the unnamed namespace because Q_INIT_RESOURCE does not work inside
    // one.
    static const bool done = [] {
        Q_INIT_RESOURCE(cursors);
        return true;
    }();
    (void)done;
}

namespace {

// Two pixels per point, matching the "@2x" glyph files: a glyph of 32 pixels measures 16 points.
constexpr double kPixelScale = 2;

// Sizes in this code are in points, not pixels. A null image counts as 0 × 0, which callers detect
// with isEmpty.
QSizeF pointSize(const QImage& image)
{
    return image.isNull() ? QSizeF(0, 0) : image.deviceIndependentSize();
}

// The painter in points with y up, the origin at the bottom-left corner.
void flip(QPainter* painter, const QRectF& rect)
{
    // After these two steps a point at height y lands at rect.height() - y from the top: in a
    // 12-point glyph, y = 2 ends up 10 points down. An image drawn while this is in force comes
    // out upside down, so glyphs are drawn before it or after a restore.
    painter->translate(0, rect.height());
    painter->scale(1, -1);
}

// Drawn once and kept by name for the whole run.
QHash<QString, QImage>& drawnImages()
{
    static QHash<QString, QImage> images;
    return images;
}

// The cache slots. The tinted ones and the scale-dependent ones are emptied by their handlers.
// Kept for the whole run: cursors hold pixmaps, which must not outlive the application object,
// so the cache is never torn down at exit.
QHash<QString, QCursor>& cursorSlots()
{
    static auto* cursors = new QHash<QString, QCursor>;
    return *cursors;
}
// These names must match the slot strings the getters use. A tinted cursor whose slot is not
// listed would keep its old colour after the setting changes. The eraser is here because its size
// comes from a setting.
const QStringList& colourSlots()
{
    static const QStringList names = {"highlight", "underline", "strikeOut", "squiggly", "pen",
                                      "rectangle", "ellipse",   "arrow",     "line",     "eraser"};
    return names;
}
const QStringList& scaleSlots()
{
    static const QStringList names = {"textSelfSign", "stamp", "eraser"};
    return names;
}

// Runs make only when the slot is empty. Whatever make captured is ignored on a hit, so a getter
// with a parameter keeps returning the first result until its slot is removed.
template <class Make>
QCursor cached(const QString& slot, Make make)
{
    auto& all = cursorSlots();
    auto it = all.find(slot);
    if (it == all.end())
        it = all.insert(slot, make());
    // Returned by value, so emptying the slot later does not affect cursors already handed out.
    return *it;
}

QCursor namedCursor(const QString& slot, const QString& image, const QPointF& hotSpot)
{
    return cached(slot, [&] { return TPDFListViewCursors::cursorWithImage(TPDFListViewCursors::imageNamed(image), hotSpot); });
}

// Not cached, since the angle can differ from call to call; the image is turned and wrapped anew
// each time.
QCursor turnedCursor(const QString& image, double angle)
{
    return TPDFListViewCursors::cursorWithImage(
        TPDFListViewCursors::rotateImage(TPDFListViewCursors::imageNamed(image), angle), QPointF(8, 8));
}

// The colour of a tool setting with the table's alpha; black when unset.
QColor tint(const QString& key, double alpha)
{
    // An alpha stored with the setting is replaced by the one passed in, so the strength of the
    // tint is fixed by the cursor and not by the user's colour.
    QColor color = userDefaultsColor(key).value_or(QColor(Qt::black)).toRgb();
    color.setAlphaF(float(alpha));
    return color;
}

// The system cursor that the tool glyph is hung under; composite picks the matching canvas and
// image.
enum class Base { Arrow, IBeam, Crosshair };

QImage composite(Base base, const QImage& glyph)
{
    switch (base) {
    case Base::Arrow: return TPDFListViewCursors::arrowCursorImage(glyph);
    case Base::IBeam: return TPDFListViewCursors::IBeamCursorImage(glyph);
    case Base::Crosshair: return TPDFListViewCursors::chairCursorImage(glyph);
    }
    return {};
}

// For glyphs without a tint. Their slots appear in neither of the two lists above, so they are
// drawn once and then stay.
QCursor toolCursor(const QString& slot, const QString& glyph, Base base)
{
    return cached(slot, [&] {
        return TPDFListViewCursors::cursorWithImage(composite(base, TPDFListViewCursors::imageNamed(glyph)),
                                                    TPDFListViewCursors::arrowHotSpot());
    });
}

// The white stroke under the tinted one, drawn in a new 12 × 12 glyph.
QImage strokedGlyph(const QPainterPath& path, const QColor& colour)
{
    return TPDFListViewCursors::bitmapImageWithSize(QSizeF(12, 12), [&](QPainter* p, const QRectF& rect) {
        p->setRenderHint(QPainter::Antialiasing);
        flip(p, rect);
        p->setBrush(Qt::NoBrush);
        // The white pen is 2 points wide and the coloured one 1, which leaves half a point of
        // white on either side. That rim keeps the shape visible on dark pages.
        p->setPen(QPen(Qt::white, 2));
        p->drawPath(path);
        p->setPen(QPen(colour, 1));
        p->drawPath(path);
    });
}

QCursor tintedShapeCursor(const QString& slot, const QPainterPath& path, const QString& key, double alpha, Base base)
{
    auto& all = cursorSlots();
    // The observer has to be in place by the time a tinted cursor is cached, or a colour change
    // would leave the old one in the slot.
    if (!all.contains(slot))
        TPDFListViewCursors::addObserverForUserDefault();
    return cached(slot, [&] {
        return TPDFListViewCursors::cursorWithImage(composite(base, strokedGlyph(path, tint(key, alpha))),
                                                    TPDFListViewCursors::arrowHotSpot());
    });
}

// A copy of the catalogue glyph with a tinted mark drawn into it (y up, in the glyph's points).
QCursor tintedGlyphCursor(const QString& slot, const QString& glyphName, const QString& key, double alpha, Base base,
                          const std::function<void(QPainter*, double w, double h, const QColor&)>& mark)
{
    auto& all = cursorSlots();
    if (!all.contains(slot))
        TPDFListViewCursors::addObserverForUserDefault();
    return cached(slot, [&] {
        const QImage source = TPDFListViewCursors::imageNamed(glyphName);
        // When the glyph is missing, a 12 × 12 canvas is used so that the tinted mark still has
        // room and the cursor still shows the colour.
        const QSizeF size = pointSize(source).isEmpty() ? QSizeF(12, 12) : pointSize(source);
        const QColor colour = tint(key, alpha);
        const QImage glyph = TPDFListViewCursors::bitmapImageWithSize(size, [&](QPainter* p, const QRectF& rect) {
            p->setRenderHint(QPainter::Antialiasing);
            // The glyph goes in before the flip, otherwise it would be upside down. The mark is
            // then drawn over it in y-up coordinates.
            p->drawImage(rect, source);
            flip(p, rect);
            mark(p, size.width(), size.height(), colour);
        });
        return TPDFListViewCursors::cursorWithImage(composite(base, glyph), TPDFListViewCursors::arrowHotSpot());
    });
}

void strokeLine(QPainter* p, const QColor& colour, double width, const QPainterPath& path)
{
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(colour, width));
    p->drawPath(path);
}

// Registered once for the whole run; never torn down, so no exit order matters.
orlo::ObserverToken& settingsObserver()
{
    static auto* token = new orlo::ObserverToken;
    return *token;
}
orlo::ObserverToken& scaleObserver()
{
    static auto* token = new orlo::ObserverToken;
    return *token;
}

// The handlers run on the main thread, whichever thread wrote the setting.
void onMain(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no thread to hand over to, so the work runs in place,
    // as it does on the main thread itself. From another thread it is queued, and until it runs
    // the cache still returns the old cursors.
    if (!app || QThread::currentThread() == app->thread())
        work();
    else
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

}  // namespace

// --- images ---

QImage TPDFListViewCursors::bitmapPDFListViewImageWithSize(const QSizeF& size, double scale, const DrawingHandler& handler)
{
    return imagePDFListViewRepWithSize(size, scale, handler);
}

QImage TPDFListViewCursors::bitmapImageWithSize(const QSizeF& size, const DrawingHandler& handler)
{
    return imagePDFListViewRepWithSize(size, kPixelScale, handler);
}

namespace {

// Mirroring reflects x within the 16-point box, so 2 becomes 14. One list of points thus serves
// both diagonals.
QPolygonF polygon(std::initializer_list<QPointF> points, bool mirrored)
{
    QPolygonF shape;
    for (const QPointF& p : points)
        shape << (mirrored ? QPointF(16 - p.x(), p.y()) : p);
    return shape;
}

void shadowed(QPainter* p, const QPainterPath& path)
{
    // A soft shadow one point below: a darker copy first, then the white shape.
    p->save();
    // The callers have already flipped the painter, so -1 moves the shadow down on screen. The
    // restore takes this shift back before the white shape is filled.
    p->translate(0, -1);
    p->fillPath(path, QColor::fromRgbF(0, 0, 0, 0.33333f));
    p->restore();
    p->fillPath(path, Qt::white);
}

// Draws a white double arrow with its shadow and a slightly smaller black one on top, leaving a
// white rim. Antialiasing is off for hard pixel edges.
QImage resizeImage(bool mirrored)
{
    return TPDFListViewCursors::cursorImageWithSize(QSizeF(16, 16), [mirrored](QPainter* p, const QRectF& rect) {
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setRenderHint(QPainter::SmoothPixmapTransform, false);
        flip(p, rect);
        QPainterPath white;
        white.addPolygon(polygon({{2, 2}, {9.5, 2}, {7, 4.5}, {8, 5.5}, {12.5, 1}, {15, 3.5}, {10.5, 8}, {11.5, 9},
                                  {14, 6.5}, {14, 14}, {6.5, 14}, {9, 11.5}, {8, 10.5}, {3.5, 15}, {1, 12.5},
                                  {5.5, 8}, {4.5, 7}, {2, 9.5}},
                                 mirrored));
        white.closeSubpath();
        shadowed(p, white);
        QPainterPath black;
        black.addPolygon(polygon({{3, 3}, {7, 3}, {5.5, 4.5}, {8, 7}, {12.5, 2.5}, {13.5, 3.5}, {9, 8}, {11.5, 10.5},
                                  {13, 9}, {13, 13}, {9, 13}, {10.5, 11.5}, {8, 9}, {3.5, 13.5}, {2.5, 12.5},
                                  {7, 8}, {4.5, 5.5}, {3, 7}},
                                 mirrored));
        black.closeSubpath();
        p->fillPath(black, Qt::black);
    });
}

QImage zoomImage(bool plus)
{
    return TPDFListViewCursors::cursorImageWithSize(QSizeF(18, 18), [plus](QPainter* p, const QRectF& rect) {
        p->setRenderHint(QPainter::Antialiasing);
        flip(p, rect);
        QPainterPath white;
        white.addEllipse(QRectF(1, 5, 13, 13));
        white.addPolygon(QPolygonF({{14.5, 1.5}, {17.5, 4.5}, {12.5, 9.5}, {9.5, 6.5}}));
        white.closeSubpath();
        // The lens and the handle overlap. With the default odd-even rule the overlap would be
        // left as a hole; the winding rule fills it.
        white.setFillRule(Qt::WindingFill);
        shadowed(p, white);
        QPainterPath ring;
        ring.addEllipse(QRectF(3, 7, 9, 9));
        strokeLine(p, Qt::black, 2, ring);
        QPainterPath handle(QPointF(15.5, 3.5));
        handle.lineTo(10.5, 8.5);
        strokeLine(p, Qt::black, 2.5, handle);
        // The bar is centred on the lens, whose middle is at (7.5, 11.5). Zooming out uses it
        // alone; zooming in adds the upright stroke through the same point.
        QPainterPath cross(QPointF(5, 11.5));
        cross.lineTo(10, 11.5);
        if (plus) {
            cross.moveTo(7.5, 9);
            cross.lineTo(7.5, 14);
        }
        strokeLine(p, Qt::black, 1, cross);
    });
}

}  // namespace

void TPDFListViewCursors::makePDFListViewCursorImages()
{
    auto& images = drawnImages();
    // The four images are inserted together, so finding this one name is enough to know that all
    // are there.
    if (images.contains(QStringLiteral("ResizeDiagonal45Cursor")))
        return;
    images.insert(QStringLiteral("ResizeDiagonal45Cursor"), resizeImage(false));
    images.insert(QStringLiteral("ResizeDiagonal135Cursor"), resizeImage(true));
    images.insert(QStringLiteral("ZoomInCursor"), zoomImage(true));
    images.insert(QStringLiteral("ZoomOutCursor"), zoomImage(false));
}

// Drawn images take precedence over the bundled glyphs of the same name. An unknown name gives a
// null image, which the functions that draw or wrap it allow for.
QImage TPDFListViewCursors::imageNamed(const QString& name)
{
    // A deep copy, so a caller that recolours its image in place leaves the stored one alone.
    if (auto it = drawnImages().constFind(name); it != drawnImages().constEnd())
        return it->copy();
    initCursorResources();
    QImage image(QStringLiteral(":/cursors/%1@2x.png").arg(name));
    // The ratio is set by hand so that the image reports its size in points; without it a 32-pixel
    // glyph would be laid out as 32 points instead of 16.
    if (!image.isNull())
        image.setDevicePixelRatio(kPixelScale);
    return image;
}

// Recolours the image in place and keeps its outline: SourceAtop paints where the image already
// has pixels and leaves its alpha unchanged. A translucent colour mixes with what was there.
void TPDFListViewCursors::changeImageColorWithColor(QImage& image, const QColor& color)
{
    if (image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRectF(QPointF(), pointSize(image)), color);
}

QImage TPDFListViewCursors::imageCustomColor(const QColor& color)
{
    QImage image(160, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    flip(&p, QRectF(0, 0, 160, 80));
    const QRectF well(28, 8, 92, 64);
    // The pen is 8 wide and centred on the edge, so half of it lies inside the well. The fill that
    // follows covers that inner half, and with an opaque colour a frame of 4 remains outside.
    p.setPen(QPen(Qt::black, 8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(well);
    p.fillRect(well, color);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({{136, 44}, {145, 28}, {154, 44}}));
    return image;
}

// Colours an image at four times its pixel size, so 16 × 16 becomes 64 × 64. First the alpha
// serves as a mask, then the colour fills it, and finally the image is multiplied on top to bring
// its shading back.
QImage TPDFListViewCursors::colorWithImage(const QImage& image, const QImage& frameImage, const QColor& color)
{
    if (image.isNull())
        return {};
    const QSize size = image.size() * 4;
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter p(&result);
    const QRect whole(QPoint(), size);
    // The colour through the image's alpha.
    QImage mask = image.convertToFormat(QImage::Format_ARGB32_Premultiplied).scaled(size);
    mask.setDevicePixelRatio(1);
    p.drawImage(whole, mask);
    // SourceIn replaces the mask's pixels with the colour but keeps their alpha, so the fill does
    // not spill outside the shape.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(whole, color.toRgb());
    // Multiplying leaves the colour untouched where the image is white and turns it black where
    // the image is black. The frame image is drawn in the same mode.
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.drawImage(whole, image);
    if (!frameImage.isNull())
        p.drawImage(whole, frameImage);
    return result;
}

QImage TPDFListViewCursors::systemArrowImage()
{
    // The painter is not flipped here: y grows downward and the tip of the arrow is near the
    // top-left corner, at (1, 1).
    return bitmapImageWithSize(QSizeF(12, 19), [](QPainter* p, const QRectF&) {
        p->setRenderHint(QPainter::Antialiasing);
        const QPolygonF arrow({{1, 1}, {1, 16}, {4.5, 12.5}, {7, 18}, {9, 17}, {6.5, 11.5}, {11, 11.5}});
        p->setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->setBrush(Qt::black);
        p->drawPolygon(arrow);
    });
}

QImage TPDFListViewCursors::systemIBeamImage()
{
    return bitmapImageWithSize(QSizeF(9, 18), [](QPainter* p, const QRectF&) {
        QPainterPath beam(QPointF(1.5, 1.5));
        beam.lineTo(3.5, 1.5);
        beam.lineTo(4.5, 2.5);
        beam.lineTo(5.5, 1.5);
        beam.lineTo(7.5, 1.5);
        beam.moveTo(4.5, 2.5);
        beam.lineTo(4.5, 15.5);
        beam.moveTo(1.5, 16.5);
        beam.lineTo(3.5, 16.5);
        beam.lineTo(4.5, 15.5);
        beam.lineTo(5.5, 16.5);
        beam.lineTo(7.5, 16.5);
        p->setRenderHint(QPainter::Antialiasing);
        // The same path is stroked twice, 3 points in white and then 1 point in black, so the beam
        // stays readable on light and dark pages alike.
        strokeLine(p, Qt::white, 3, beam);
        strokeLine(p, Qt::black, 1, beam);
    });
}

QImage TPDFListViewCursors::systemCrosshairImage()
{
    return bitmapImageWithSize(QSizeF(17, 17), [](QPainter* p, const QRectF&) {
        // The half coordinates centre the one-point line on 8.5, so it covers exactly 8 to 9 and
        // needs no antialiasing to look sharp.
        QPainterPath cross(QPointF(8.5, 0.5));
        cross.lineTo(8.5, 16.5);
        cross.moveTo(0.5, 8.5);
        cross.lineTo(16.5, 8.5);
        strokeLine(p, Qt::white, 3, cross);
        strokeLine(p, Qt::black, 1, cross);
    });
}

namespace {

// Puts the system cursor in the top-left corner and fits the glyph into the space below it,
// keeping its proportions. The glyph may be enlarged as well as reduced.
QImage compositeOn(const QImage& system, const QSizeF& canvas, const QImage& glyph)
{
    return TPDFListViewCursors::bitmapPDFListViewImageWithSize(canvas, kPixelScale, [&](QPainter* p, const QRectF&) {
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF b = pointSize(system);
        p->drawImage(QRectF(QPointF(0, 0), b), system);
        const QSizeF g = pointSize(glyph);
        // Without a glyph the system cursor stands alone. Leaving here also avoids dividing by a
        // zero width or height below.
        if (g.isEmpty())
            return;
        // The box starts 3 points from the left and takes the height the system cursor leaves. For
        // the arrow, 12 × 19 on a 28 × 40 canvas, that is 25 × 21.
        const double boxW = canvas.width() - 3, boxH = canvas.height() - b.height();
        double w, h;
        // When the box is relatively wider than the glyph, the height is the limit: a 16 × 16
        // glyph in the 25 × 21 box becomes 21 × 21 and starts at x = 7. A 40 × 10 glyph is limited
        // by width and becomes 25 × 6.25.
        if (boxW / boxH > g.width() / g.height()) {
            h = boxH;
            w = g.width() / g.height() * h;
        } else {
            w = boxW;
            h = g.height() / g.width() * w;
        }
        // Right-aligned, its top edge on the system cursor's bottom edge.
        p->drawImage(QRectF(3 + boxW - w, b.height(), w, h), glyph);
    });
}

}  // namespace

QImage TPDFListViewCursors::chairCursorImage(const QImage& glyph)
{
    return compositeOn(systemCrosshairImage(), QSizeF(28, 40), glyph);
}

QImage TPDFListViewCursors::IBeamCursorImage(const QImage& glyph)
{
    return compositeOn(systemIBeamImage(), QSizeF(28, 35), glyph);
}

QImage TPDFListViewCursors::arrowCursorImage(const QImage& glyph)
{
    return compositeOn(systemArrowImage(), QSizeF(28, 40), glyph);
}

QImage TPDFListViewCursors::scaleImage(const QImage& image, double scaleFactor)
{
    // A factor of 0 is read as no scaling, since it would otherwise produce an image without size.
    const double factor = scaleFactor == 0 ? 1 : scaleFactor;
    QSizeF size = pointSize(image);
    // A missing width or height counts as 10 points, so a null image yields a transparent picture
    // of 10 × 10 points times the factor.
    if (size.width() == 0)
        size.setWidth(10);
    if (size.height() == 0)
        size.setHeight(10);
    return bitmapImageWithSize(size * factor, [&](QPainter* p, const QRectF& rect) {
        // Source mode copies the pixels together with their alpha instead of blending them with
        // the canvas.
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        if (!image.isNull())
            p->drawImage(rect, image);
    });
}

QImage TPDFListViewCursors::rotateImage(const QImage& image, double angle)
{
    // Without a noticeable angle the image is returned as it is, which spares a redraw that could
    // only soften it.
    if (std::abs(angle) <= std::numeric_limits<double>::epsilon() || image.isNull())
        return image;
    const double t = angle * M_PI / 180;
    const QSizeF s = pointSize(image);
    // The canvas grows to the bounding box of the turned image so that no corner is cut off: 16 ×
    // 16 turned by 45 degrees needs about 22.6 × 22.6 points.
    const QSizeF turned(std::abs(s.width() * std::cos(t)) + std::abs(s.height() * std::sin(t)),
                        std::abs(s.width() * std::sin(t)) + std::abs(s.height() * std::cos(t)));
    return bitmapImageWithSize(turned, [&](QPainter* p, const QRectF& rect) {
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        p->setRenderHint(QPainter::Antialiasing);
        // With the origin in the middle of the canvas and the image drawn around that origin, the
        // turn is about the image's centre and not about its corner.
        p->translate(rect.center());
        // y grows downward here: a counter-clockwise turn is a negative one.
        p->rotate(-angle);
        p->drawImage(QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height()), image);
    });
}

// --- cache invalidation ---

void TPDFListViewCursors::addObserverForUserDefault()
{
    // Getters call this freely; an active token means the handler is already registered, and a
    // second registration is avoided.
    if (settingsObserver().isActive())
        return;
    settingsObserver() = orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(orlo::NSUserDefaultsDidChangeNotification), nullptr,
        [](const orlo::Notification&) { onMain(&TPDFListViewCursors::defaultsChanged); });
}

void TPDFListViewCursors::addObserverForScaleChanged()
{
    if (scaleObserver().isActive())
        return;
    scaleObserver() = orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFViewScaleChangedNotification), nullptr,
        [](const orlo::Notification&) { onMain(&TPDFListViewCursors::scaleChanged); });
}

// Only empties the slots; nothing is drawn here. The next getter call reads the settings again,
// and removing a slot that was never filled does nothing.
void TPDFListViewCursors::defaultsChanged()
{
    for (const QString& slot : colourSlots())
        cursorSlots().remove(slot);
}

void TPDFListViewCursors::scaleChanged()
{
    for (const QString& slot : scaleSlots())
        cursorSlots().remove(slot);
}

// The stamp slot does not record which stamp it shows. It has to be cleared when the stamp
// changes, or stampNoteCursor goes on returning the previous one.
void TPDFListViewCursors::clearStampCursor()
{
    cursorSlots().remove(QStringLiteral("stamp"));
}

// --- resize, move and zoom ---

#define ORLO_RESIZE_CURSOR(Position, Image)                                                                       \
    QCursor TPDFListViewCursors::resizeDiagonal##Position##Cursor()                                               \
    {                                                                                                             \
        return namedCursor(QStringLiteral(#Position), QStringLiteral("TPDFListViewImageNameCursors" Image),      \
                           QPointF(8, 8));                                                                        \
    }                                                                                                             \
    QCursor TPDFListViewCursors::resizeDiagonal##Position##CursorWithAngle(double angle)                          \
    {                                                                                                             \
        return turnedCursor(QStringLiteral("TPDFListViewImageNameCursors" Image), angle);                         \
    }

// Each line defines two getters for one handle: a cached one, with the position as its slot name,
// and one that takes an angle and is redrawn on each call. The names count y upward, so MinY is
// the bottom edge.
ORLO_RESIZE_CURSOR(MinXMinY, "LeftMin")
ORLO_RESIZE_CURSOR(MidXMinY, "BottomMid")
ORLO_RESIZE_CURSOR(MaxXMinY, "RightMin")
ORLO_RESIZE_CURSOR(MinXMidY, "LeftMid")
ORLO_RESIZE_CURSOR(MaxXMaxY, "RightMax")
ORLO_RESIZE_CURSOR(MidXMaxY, "TopMid")
ORLO_RESIZE_CURSOR(MinXMaxY, "LeftMax")
ORLO_RESIZE_CURSOR(MaxXMidY, "RightMid")
#undef ORLO_RESIZE_CURSOR

QCursor TPDFListViewCursors::resizeDiagonalDragCursor()
{
    return namedCursor(QStringLiteral("drag"), QStringLiteral("TPDFListViewImageNameCursorsDragMove"), QPointF(8, 8));
}

QCursor TPDFListViewCursors::resizeDiagonal45Cursor()
{
    // The image has to be in the drawn table before namedCursor looks it up; there it is found
    // ahead of the bundled files.
    makePDFListViewCursorImages();
    return namedCursor(QStringLiteral("45"), QStringLiteral("ResizeDiagonal45Cursor"), QPointF(8, 8));
}

QCursor TPDFListViewCursors::resizeDiagonal135Cursor()
{
    makePDFListViewCursorImages();
    return namedCursor(QStringLiteral("135"), QStringLiteral("ResizeDiagonal135Cursor"), QPointF(8, 8));
}

QCursor TPDFListViewCursors::zoomInCursor()
{
    return namedCursor(QStringLiteral("zoomIn"), QStringLiteral("TPDFListViewImageNameCursorsZoomIn"), QPointF(6, 6));
}

QCursor TPDFListViewCursors::zoomOutCursor()
{
    return namedCursor(QStringLiteral("zoomOut"), QStringLiteral("TPDFListViewImageNameCursorsZoomOut"), QPointF(6, 6));
}

// Does not go through the slot cache; the glyph is loaded and wrapped on every call.
QCursor TPDFListViewCursors::linkDestinationCursor()
{
    return cursorWithImage(imageNamed(QStringLiteral("TPDFListViewImageNameCursorsLinkDestination")), QPointF(8, 8));
}

// --- tool cursors ---

QCursor TPDFListViewCursors::textNoteCursor()
{
    return toolCursor(QStringLiteral("text"), QStringLiteral("TPDFListViewImageNameCursorsText"), Base::Arrow);
}

QCursor TPDFListViewCursors::anchoredNoteCursor()
{
    return toolCursor(QStringLiteral("note"), QStringLiteral("ZQImageNameCursorsNote"), Base::Arrow);
}

QCursor TPDFListViewCursors::linkNoteCursor()
{
    return toolCursor(QStringLiteral("link"), QStringLiteral("TPDFListViewImageNameCursorsLink"), Base::Arrow);
}

QCursor TPDFListViewCursors::circleNoteCursor()
{
    QPainterPath ring;
    // Radius 5 around the centre of the 12-point glyph leaves one point to the edge, just enough
    // for the outer half of the 2-point white stroke.
    ring.addEllipse(QPointF(6, 6), 5, 5);
    return tintedShapeCursor(QStringLiteral("ellipse"), ring, QStringLiteral("SKCircleNoteColor"), 0.7, Base::Crosshair);
}

QCursor TPDFListViewCursors::squareNoteCursor()
{
    QPainterPath box;
    box.addRect(QRectF(2, 2, 8, 6));
    return tintedShapeCursor(QStringLiteral("rectangle"), box, QStringLiteral("SKSquareNoteColor"), 0.7, Base::Crosshair);
}

QCursor TPDFListViewCursors::arrowNoteCursor()
{
    // With y up, the shaft runs from the lower left to the upper right, and the two arms of the
    // head meet at its end, (10, 10).
    QPainterPath arrow(QPointF(2, 2));
    arrow.lineTo(10, 10);
    arrow.moveTo(6, 10);
    arrow.lineTo(10, 10);
    arrow.lineTo(10, 6);
    return tintedShapeCursor(QStringLiteral("arrow"), arrow, QStringLiteral("CArrowNoteColor"), 1, Base::Arrow);
}

QCursor TPDFListViewCursors::lineNoteCursor()
{
    QPainterPath line(QPointF(2, 2));
    line.lineTo(10, 10);
    return tintedShapeCursor(QStringLiteral("line"), line, QStringLiteral("SKLineNoteColor"), 1, Base::Arrow);
}

// Does by hand what tintedGlyphCursor does for the others, because here the colour belongs under
// the glyph, while that helper draws its mark on top.
QCursor TPDFListViewCursors::highlightNoteCursor()
{
    auto& all = cursorSlots();
    if (!all.contains(QStringLiteral("highlight")))
        addObserverForUserDefault();
    return cached(QStringLiteral("highlight"), [] {
        const QImage source = imageNamed(QStringLiteral("TPDFListViewImageNameCursorsHighlight"));
        const QSizeF size = pointSize(source).isEmpty() ? QSizeF(12, 12) : pointSize(source);
        const QColor colour = tint(QStringLiteral("SKHighlightNoteColor"), 0.7);
        // The band under the glyph, then the glyph over it.
        const QImage glyph = bitmapImageWithSize(size, [&](QPainter* p, const QRectF& rect) {
            p->setRenderHint(QPainter::Antialiasing);
            // The flip applies to the band alone. The restore brings y-down back, so the glyph
            // drawn afterwards stands upright.
            p->save();
            flip(p, rect);
            const double w = size.width(), h = size.height();
            p->setPen(Qt::NoPen);
            p->setBrush(colour);
            // A slanted band whose top edge sits 1.5 points further right than its bottom edge. In
            // a 12 × 12 glyph the corners are (0, 1), (1.5, 11), (12, 11) and (10.5, 1).
            p->drawPolygon(QPolygonF({{0, 1}, {1.5, h - 1}, {w, h - 1}, {w - 1.5, 1}}));
            p->restore();
            p->drawImage(rect, source);
        });
        return cursorWithImage(IBeamCursorImage(glyph), arrowHotSpot());
    });
}

QCursor TPDFListViewCursors::underlineNoteCursor()
{
    return tintedGlyphCursor(QStringLiteral("underline"), QStringLiteral("TPDFListViewImageNameCursorsUnderline"),
                             QStringLiteral("SKUnderlineNoteColor"), 1, Base::IBeam,
                             [](QPainter* p, double w, double, const QColor& c) {
                                 // Centred on y = 1 with a width of 2, the line fills exactly the
                                 // lowest two points of the glyph.
                                 QPainterPath line(QPointF(0, 1));
                                 line.lineTo(w, 1);
                                 strokeLine(p, c, 2, line);
                             });
}

QCursor TPDFListViewCursors::strikeOutNoteCursor()
{
    return tintedGlyphCursor(QStringLiteral("strikeOut"), QStringLiteral("TPDFListViewImageNameCursorsStrikeout"),
                             QStringLiteral("SKStrikeOutNoteColor"), 1, Base::IBeam,
                             [](QPainter* p, double w, double h, const QColor& c) {
                                 QPainterPath line(QPointF(0, h / 2));
                                 line.lineTo(w, h / 2);
                                 strokeLine(p, c, 1, line);
                             });
}

QCursor TPDFListViewCursors::squigglyNoteCursor()
{
    return tintedGlyphCursor(QStringLiteral("squiggly"), QStringLiteral("TPDFListViewImageNameCursorsStrikeout"),
                             QStringLiteral("SKSquigglyNoteColor"), 1, Base::IBeam,
                             [](QPainter* p, double w, double, const QColor& c) {
                                 // The control points pull the curve down first and then up. In a
                                 // glyph 12 points wide they are (6, -5) and (6, 6), and the curve
                                 // ends at (12, 5); the height of the second one is derived from
                                 // the width.
                                 QPainterPath curve(QPointF(2, 3));
                                 curve.cubicTo(w / 2, -5, w / 2, w / 2, w, 5);
                                 strokeLine(p, c, 1, curve);
                             });
}

QCursor TPDFListViewCursors::inkNoteCursor()
{
    return tintedGlyphCursor(QStringLiteral("pen"), QStringLiteral("TPDFListViewImageNameCursorsFreehand"),
                             QStringLiteral("SKInkNoteColor"), 1, Base::Arrow,
                             [](QPainter* p, double w, double, const QColor& c) {
                                 // In a glyph 12 points wide the stroke runs from (3, 4) to (12,
                                 // 4), with control points at (6, -5) and (9, 9).
                                 QPainterPath curve(QPointF(3, 4));
                                 curve.cubicTo(w / 2, -5, 3 * w / 4, 3 * w / 4, w, 4);
                                 strokeLine(p, c, 1, curve);
                             });
}

// The getter's own name becomes the slot, so two getters cannot share a cursor. The scale argument
// is accepted but unused, and these slots survive changes of scale.
#define ORLO_GLYPH_CURSOR(Getter, Glyph)                                                                          \
    QCursor TPDFListViewCursors::Getter(double)                                                                   \
    {                                                                                                             \
        return toolCursor(QStringLiteral(#Getter), QStringLiteral(Glyph), Base::Arrow);                           \
    }

ORLO_GLYPH_CURSOR(radioFormCursor, "ZQImageNameCursorsRadiobutton")
ORLO_GLYPH_CURSOR(checkFormCursor, "ZQImageNameCursorsCheckbox")
ORLO_GLYPH_CURSOR(textFieldFormCursor, "ZQImageNameCursorsTextfield")
ORLO_GLYPH_CURSOR(listBoxFormCursor, "ZQImageNameCursorsListbox")
ORLO_GLYPH_CURSOR(comboBoxFormCursor, "ZQImageNameCursorsPulldownmenu")
ORLO_GLYPH_CURSOR(actionButtonFormCursor, "ZQImageNameCursorsButton")
ORLO_GLYPH_CURSOR(signatureFormCursor, "ZQImageNameCursorsSign")
ORLO_GLYPH_CURSOR(dotSelfSignCursor, "ZQImageNameCursorsPoint")
ORLO_GLYPH_CURSOR(circelSelfSignCursor, "ZQImageNameCursorsRoundedrec")
ORLO_GLYPH_CURSOR(lineSelfSignCursor, "ZQImageNameCursorsFormLine")
ORLO_GLYPH_CURSOR(tureSelfSignCursor, "ZQImageNameCursorsTick")
ORLO_GLYPH_CURSOR(falseSelfSignCursor, "ZQImageNameCursorsFork")
ORLO_GLYPH_CURSOR(dateSelfSignCursor, "ZQImageNameCursorsDate")
#undef ORLO_GLYPH_CURSOR

QCursor TPDFListViewCursors::textSelfSignCursor(double scale)
{
    // The scale passed in counts only while the slot is empty. The observer empties it when the
    // view's scale changes, so the next call draws at the new size.
    addObserverForScaleChanged();
    return cached(QStringLiteral("textSelfSign"), [scale] {
        return cursorWithImage(scaleImage(imageNamed(QStringLiteral("TPDFListViewImageNameCursorsText")), scale),
                               arrowHotSpot());
    });
}

QCursor TPDFListViewCursors::stampNoteCursor(double scale, const TPDFListViewStampSource* stamp)
{
    addObserverForScaleChanged();
    auto& all = cursorSlots();
    // A filled slot is returned before the stamp or the scale is looked at. New values take effect
    // after scaleChanged or clearStampCursor has emptied it.
    if (auto it = all.constFind(QStringLiteral("stamp")); it != all.constEnd())
        return *it;
    // Having no stamp is remembered as a plain arrow, which also stays until the slot is cleared.
    if (!stamp)
        return all.insert(QStringLiteral("stamp"), QCursor(Qt::ArrowCursor)).value();
    QImage preview = stamp->stampPreImageWithSelfText(QString(), QString());
    // A stamp that has no preview yields an arrow as well, but this one is not stored, so the next
    // call asks the stamp again.
    if (preview.isNull())
        return QCursor(Qt::ArrowCursor);
    const QSizeF size = pointSize(preview);
    // A preview over 200 points in either direction is fitted so that its longer side is 140: 400
    // × 300 becomes 140 × 105. One of 150 × 180 keeps its size.
    if (size.width() > 200 || size.height() > 200) {
        const QSizeF fitted = size.width() > size.height() ? QSizeF(140, 140 * size.height() / size.width())
                                                           : QSizeF(140 * size.width() / size.height(), 140);
        // Shrinks the preview by raising its pixel ratio, without touching the pixels: 800 pixels
        // shown over 140 points give a ratio of about 5.7. The scaling below then works from the
        // full detail.
        preview.setDevicePixelRatio(preview.width() / fitted.width());
    }
    return all.insert(QStringLiteral("stamp"), cursorWithImage(scaleImage(preview, scale), arrowHotSpot())).value();
}

QCursor TPDFListViewCursors::inkEraserNoteCursor(double)
{
    // The eraser is listed in both groups of slots, so it needs both observers. The scale argument
    // itself is not used in drawing it.
    addObserverForScaleChanged();
    addObserverForUserDefault();
    return cached(QStringLiteral("eraser"), [] {
        const double stored = orlo::SettingsStore::standard().doubleForKey(QStringLiteral("CEraserkNoteLineWidth"));
        // The circle is never smaller than 10 points, so it stays visible: a stored width of 4
        // gives 10, and 25 gives 25.
        const double d = std::max(10.0, stored);
        const QImage circle = bitmapImageWithSize(QSizeF(d, d), [d](QPainter* p, const QRectF&) {
            p->setRenderHint(QPainter::Antialiasing);
            p->setRenderHint(QPainter::SmoothPixmapTransform);
            p->setPen(QPen(Qt::black, 0.5));
            p->setBrush(Qt::NoBrush);
            // Inset by half a point on each side, so that the outline is not clipped at the edge
            // of the image.
            p->drawEllipse(QRectF(0.5, 0.5, d - 1, d - 1));
        });
        const QImage image = scaleImage(circle, 1);
        const QSizeF size = pointSize(image);
        // The hot spot is the middle of the circle, so erasing is centred on the pointer. For a
        // width of 25 this is 12.5, which cursorWithImage rounds to 13.
        return cursorWithImage(image, QPointF(size.width() / 2, size.height() / 2));
    });
}

QCursor TPDFListViewCursors::cursorWithImage(const QImage& image, const QPointF& hotSpot)
{
    if (image.isNull())
        return QCursor(QPixmap(), int(hotSpot.x()), int(hotSpot.y()));
    // Qt takes the hot spot as whole numbers; rounding keeps a fractional one closer to its place
    // than cutting it off would.
    return QCursor(QPixmap::fromImage(image), int(std::lround(hotSpot.x())), int(std::lround(hotSpot.y())));
}

QSizeF TPDFListViewCursors::cursorSize(const QCursor& cursor)
{
    const QPixmap pixmap = cursor.pixmap();
    // Cursors of a built-in shape, such as the plain arrow used when there is no stamp, carry no
    // pixmap. For them the result is an invalid size, not 0 × 0, so check isValid or isEmpty
    // before using it.
    return pixmap.isNull() ? QSizeF() : pixmap.deviceIndependentSize();
}
