/*
 * Lays out text and image stamps and paints the small pictures of them. Setting a text or an image
 * works out a natural width and a width-to-height ratio; the bounds are then shrunk to that ratio
 * and copied to the border rectangle. Rendering makes a bitmap as large as the bounds, paints the
 * frame, then the text over it, with most font sizes scaled by the border's width against the
 * natural width. Measuring and painting share one resolution, so measured sizes match the painted
 * text.
 */
#include "annotations/stamps/ZQAnnotationStamp.h"

#include "document/TPDFDocument.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cfloat>
#include <cmath>

namespace {

// One row of the style table. The row's index is the value held in m_stampColor, so the order of
// the rows must stay as it is.
struct ColorStyle {
    ZQAnnotationStamp::RGB colors;
    int64_t style;
    int64_t shape;
};

// By colour-and-shape style 0 to 14: the text and outline colour, the kit's style and shape.
constexpr ColorStyle kColorStyles[ZQAnnotationStamp::kColorTypeCount] = {
    {{0.57, 0.06, 0.02}, 1, 0},          {{0.25, 0.42, 0.13}, 2, 0},          {{0.09, 0.15, 0.39}, 3, 0},
    {{0, 0, 0}, 0, 0},                   {{0.43137, 0, 0.01961}, 0, 0},       {{0.56862, 0.05882, 0.01961}, 0, 0},
    {{0.2549, 0.19608, 0.5098}, 0, 0},   {{0.2549, 0.41568, 0.1098}, 0, 0},   {{0.57, 0.06, 0.02}, 1, 1},
    {{0.25, 0.42, 0.13}, 2, 1},          {{0.09, 0.15, 0.39}, 3, 1},          {{0.57, 0.06, 0.02}, 1, 2},
    {{0.25, 0.42, 0.13}, 2, 2},          {{0.09, 0.15, 0.39}, 3, 2},          {{0, 0, 0}, 0, 3},
};

// A bitmap whose points are pixels: fonts sized in points draw at that many pixels.
QImage pointBitmap(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // 2835 dots per metre × 0.0254 is about 72 per inch, and a point is 1/72 inch, so a 24-point
    // font comes out 24 pixels high.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    // A new QImage has uninitialised pixels, which would show through wherever the stamp paints
    // nothing.
    image.fill(Qt::transparent);
    return image;
}

// A single shared pixel with the resolution of pointBitmap. Metrics taken without it would follow
// the screen's resolution and disagree with the text painted into the bitmap.
const QImage& measuringDevice()
{
    static const QImage device = pointBitmap(1, 1);
    return device;
}

}  // namespace

namespace stamptext {

QFont helvetica(double size)
{
    QFont font(QStringLiteral("Helvetica"));
    // Steers the fallback to a sans-serif face where Helvetica is not installed; measured sizes,
    // and so stamp proportions, then differ between machines.
    font.setStyleHint(QFont::SansSerif);
    // Size 0 asks for the platform's default size.
    if (size > 0 && std::isfinite(size))
        font.setPointSizeF(size);
    return font;
}

QSizeF measure(const QString& text, const QFont& font, const QSizeF& available, Qt::Alignment alignment)
{
    if (text.isEmpty())
        return {0, 0};
    const QFontMetricsF metrics(font, &measuringDevice());
    // The DBL_MAX passed for unbounded text is cut to a size the layout can still calculate with.
    // Negative sizes, possible when a pointed stamp is narrower than the part taken off for its
    // point, become 0 below.
    const double w = std::min(available.width(), 1e7), h = std::min(available.height(), 1e7);
    return metrics.boundingRect(QRectF(0, 0, std::max(w, 0.0), std::max(h, 0.0)), int(alignment) | Qt::TextWordWrap, text)
        .size();
}

void draw(QPainter* context, const QString& text, const QRectF& rect, const QFont& font, const QColor& color,
          Qt::Alignment alignment)
{
    if (!context || text.isEmpty())
        return;
    context->save();
    // The rectangle's top edge becomes the origin of a y-down frame, so the text stands upright.
    context->translate(rect.x(), rect.y() + rect.height());
    context->scale(1, -1);
    context->setFont(font);
    context->setPen(color);
    context->drawText(QRectF(0, 0, rect.width(), rect.height()), int(alignment | Qt::AlignTop) | Qt::TextWordWrap, text);
    context->restore();
}

}  // namespace stamptext

namespace stampgeometry {

QRectF turnedBorder(const QRectF& bounds, const QSizeF& border, int64_t degrees)
{
    // With bounds of 100 × 100 at 0, 0 and a border of 80 × 20, the unturned result is 10, 40, 80
    // × 20. At 90 degrees m is 30, giving 40, 10, 20 × 80 about the same centre 50, 50. Angles
    // other than exactly 90 and 270, such as −90, take the unturned form.
    const double bw = border.width(), bh = border.height();
    const double gx = bounds.x() + (bounds.width() - bw) / 2, gy = bounds.y() + (bounds.height() - bh) / 2;
    if (degrees == 90 || degrees == 270) {
        const double m = (bw - bh) / 2;
        return QRectF(gx + m, gy - m, bh, bw);
    }
    return QRectF(gx, gy, bw, bh);
}

}  // namespace stampgeometry

std::shared_ptr<ZQAnnotationStamp> ZQAnnotationStamp::initWithBounds(const QRectF& bounds)
{
    auto document = TPDFDocument::create();
    auto stamp = std::make_shared<ZQAnnotationStamp>();
    if (!document || !stamp->initWithDocument(document))
        return nullptr;
    // The annotation lives on the scratch document's engine: it is kept with the stamp.
    stamp->m_scratchDocument = document;
    stamp->setRect(bounds);
    // Both differ from the field defaults, which are no colour and an alpha of 0.
    stamp->m_colors = RGB{0, 0, 0};
    stamp->m_imageAlpha = 1;
    return stamp;
}

int64_t ZQAnnotationStamp::stampStyleWithStampColor(int64_t color)
{
    return color >= 0 && color <= 13 ? kColorStyles[color].style : 0;
}

int64_t ZQAnnotationStamp::stampShapeWithStampColor(int64_t color)
{
    return color >= 0 && color <= 14 ? kColorStyles[color].shape : 0;
}

QSizeF ZQAnnotationStamp::sizeOfStringWithString(const QString& text, double fontSize)
{
    return stamptext::measure(text, stamptext::helvetica(fontSize), QSizeF(DBL_MAX, DBL_MAX), Qt::AlignHCenter);
}

void ZQAnnotationStamp::setGradient(const RGB& start, const RGB& end)
{
    m_c01 = start[0], m_c02 = start[1], m_c03 = start[2];
    m_c11 = end[0], m_c12 = end[1], m_c13 = end[2];
}

// Clearing the style, or passing one out of range, leaves the earlier colours in place, so the
// outline keeps its last colour.
void ZQAnnotationStamp::setStampColor(std::optional<int64_t> color)
{
    if (color && (*color < 0 || *color >= kColorTypeCount))
        color.reset();
    m_stampColor = color;
    if (color)
        m_colors = kColorStyles[*color].colors;
}

// Shrinks one side and keeps the other. With a ratio of 2, bounds of 200 × 50 become 100 × 50 and
// bounds of 100 × 100 become 100 × 50. A positive ratio does not enlarge the bounds, and fitting
// again changes nothing beyond rounding.
void ZQAnnotationStamp::fitBoundsToScale()
{
    const QRectF b = bounds();
    const double scale = double(m_borderScale);
    QSizeF size(b.width(), b.width() / scale);
    if (b.width() / b.height() > scale)
        size = QSizeF(scale * b.height(), b.height());
    // A zero scale on an empty rectangle leaves nothing rather than an endless height.
    if (!std::isfinite(size.height()))
        size.setHeight(0);
    setRect(QRectF(b.topLeft(), size));
    m_borderBounds = bounds();
}

void ZQAnnotationStamp::setCustomStampString(const QString& content, const QString& date)
{
    m_isStandardStamp = false;
    m_isCustomImageStamp = false;
    m_contentStr = content;
    m_dateString = date;
    const QSizeF main = content.isEmpty() ? QSizeF(0, 0) : sizeOfStringWithString(content, stampStringDefaultFontSize());
    const QSizeF second = date.isEmpty() ? QSizeF(0, 0) : sizeOfStringWithString(date, stampDateStringDefaultFontSize());
    const double w1 = main.width(), h1 = main.height(), w2 = second.width(), h2 = second.height();
    // The natural width is the wider line plus a tenth of it on both sides and 5 more. Lines of
    // 100 × 40 and 80 × 30 give p = 25, h = 80, a width of 125 and a ratio of 1.5625.
    const double m = std::max(w1, w2);
    const double p = 0.1 * 2 * m + 5;
    const double h = h1 + h2 + 10;
    // Without a date, a single character gets a square frame; a pointed style gets one only when
    // the text is no wider than the height allows.
    const bool square = date.isEmpty() && (isPointedStyle() ? h >= w1 + p : content.size() <= 1);
    if (square) {
        m_borderDefaultWidth = float(h);
        m_borderScale = 1;
    } else {
        m_borderDefaultWidth = float(m + p);
        m_borderScale = float(double(m_borderDefaultWidth) / h);
    }
    fitBoundsToScale();
}

void ZQAnnotationStamp::setImage(const QImage& image)
{
    if (image == m_image)
        return;
    m_image = image;
    m_isStandardStamp = false;
    m_isCustomImageStamp = true;
    m_contentStr.clear();
    m_dateString.clear();
    // A null picture gives a ratio of 0, which collapses the width of the bounds in
    // fitBoundsToScale.
    const bool has = !image.isNull() && image.height() > 0;
    m_borderDefaultWidth = has ? float(image.width()) : 0;
    m_borderScale = has ? float(double(image.width()) / image.height()) : 0;
    setCreateImage(image);
    fitBoundsToScale();
}

void ZQAnnotationStamp::setRotation(int64_t degrees)
{
    m_rotation = degrees;
    // The border rectangle keeps its unturned size, so turns do not add up: going to 90 and back
    // to 0 restores the first bounds.
    setRect(stampgeometry::turnedBorder(bounds(), m_borderBounds ? m_borderBounds->size() : QSizeF(0, 0), degrees));
}

QColor ZQAnnotationStamp::outlineColor() const
{
    const RGB c = m_colors.value_or(RGB{0, 0, 0});
    return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), 1);
}

QImage ZQAnnotationStamp::stampPreviewImage() { return render(Rendering::Preview); }

QImage ZQAnnotationStamp::getBtnStampImage()
{
    if (m_isCustomImageStamp)
        return m_image;
    return render(Rendering::Button);
}

QImage ZQAnnotationStamp::render(Rendering rendering)
{
    // Repeats the layout, since the content, date, style or font-size choice may have been changed
    // through setters that do not refit. This can alter the bounds, so they are read afterwards.
    if (!m_isStandardStamp)
        setCustomStampString(m_contentStr, m_dateString);
    const QRectF b = bounds();
    if (!std::isfinite(b.width()) || !std::isfinite(b.height()) || b.width() > 1e5 || b.height() > 1e5)
        return {};
    const int w = int(b.width()), h = int(b.height());
    if (w <= 0 || h <= 0)
        return {};
    QImage bitmap = pointBitmap(w, h);
    if (bitmap.isNull())
        return {};
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(0, h);
    painter.scale(1, -1);
    // The frame leaves its clip on the painter. Without this save and the restore after it, the
    // text would be cut to the frame's shape.
    painter.save();
    drawBorderWithContextWithContext(&painter);
    painter.restore();
    if (rendering == Rendering::Preview)
        drawPreviewTextWithContextRef(&painter);
    else
        drawTextWithContextRefWithContext(&painter);
    painter.end();
    return bitmap;
}

void ZQAnnotationStamp::drawPreviewTextWithContextRef(QPainter* context)
{
    const double w = m_borderBounds ? m_borderBounds->width() : 0;
    const double h = m_borderBounds ? m_borderBounds->height() : 0;
    // The date shrinks with the stamp while the main line stays at 24. A border 62.5 wide with a
    // natural width of 125 halves a date size of 26 to 13.
    const float dateSize = m_borderDefaultWidth > 0
                               ? float(stampDateStringDefaultFontSize()) *
                                     float(isPointedStyle() ? w - 0.618 * h : w) / m_borderDefaultWidth
                               : 0.0f;
    drawTextLines(context, stamptext::helvetica(24), stamptext::helvetica(dateSize), 0.382);
}

void ZQAnnotationStamp::drawTextWithContextRefWithContext(QPainter* context)
{
    if (!context)
        return;
    const double w = m_borderBounds ? m_borderBounds->width() : 0;
    const double h = m_borderBounds ? m_borderBounds->height() : 0;
    const double f = stampStringDefaultFontSize();
    if (m_isStandardStamp) {
        double size = 0;
        if (m_borderDefaultWidth > 0) {
            const bool narrow = m_customStampType >= 20 && m_customStampType <= 22;
            size = f * (narrow ? 0.82 * w : w) / double(m_borderDefaultWidth);
        }
        const QFont font = stamptext::helvetica(size);
        const QString text = m_contentStr.toUpper();
        const QSizeF measured = stamptext::measure(text, font, QSizeF(w, h), Qt::AlignHCenter);
        // In the upward frame this rectangle rises from the border's lower edge, so the text sits
        // at the bottom, centred across the width.
        const QRectF rect = m_borderBounds ? QRectF(m_borderBounds->x(), m_borderBounds->y(), w, measured.height())
                                           : QRectF(0, -measured.height() / 2, 0, measured.height());
        stamptext::draw(context, text, rect, font, outlineColor(), Qt::AlignHCenter);
        return;
    }
    // The main line scales with the stamp (pointed styles by w − 0.618 w, as button images have
    // always been drawn); the date line is asked at size 0, the platform's default size.
    double size = 0;
    if (m_borderDefaultWidth > 0)
        size = f * (isPointedStyle() ? w - 0.618 * w : w) / double(m_borderDefaultWidth);
    drawTextLines(context, stamptext::helvetica(size), stamptext::helvetica(0), 0.383);
}

void ZQAnnotationStamp::drawTextLines(QPainter* context, const QFont& mainFont, const QFont& dateFont,
                                      double measureInset)
{
    if (!context)
        return;
    context->save();
    const QRectF bb = m_borderBounds.value_or(QRectF());
    const double x = bb.x(), y = bb.y(), w = bb.width(), h = bb.height();
    const bool pointed = isPointedStyle();
    const QColor color = outlineColor();

    const QString mainText = m_contentStr.toUpper();
    const QSizeF main = stamptext::measure(mainText, mainFont, QSizeF(pointed ? w - measureInset * h : w, h), Qt::AlignLeft);
    QSizeF date(0, 0);
    if (!m_dateString.isEmpty())
        date = stamptext::measure(m_dateString, dateFont, QSizeF(pointed ? w - 0.618 * h : w, h), Qt::AlignLeft);
    const double tw = main.width(), th = main.height(), dw = date.width(), dh = date.height();
    // Equal space above and below the block of lines. With h 50, th 20 and dh 10, g is 10: the
    // main line fills 20 to 40 and the date 10 to 20.
    const double g = (h - (th + dh)) / 2;

    double tx = 0;
    if (m_dateString.isEmpty()) {
        tx = x + (w - tw) / 2;
        if (isRightStyle())
            tx = x + (w - tw - 0.382 * h) / 2;
        else if (isLeftStyle())
            tx = x + (w - tw) / 2 + 0.191 * h;
        stamptext::draw(context, mainText, QRectF(tx, y + h - th - g, tw, th), mainFont, color, Qt::AlignLeft);
    } else {
        // Both lines start at the same x, set by the wider one. A left-pointing frame moves them
        // past its point, whose shoulders lie 0.618 of the height in.
        const double mw = std::max(tw, dw);
        tx = x + 0.1 * mw;
        if (isRightStyle())
            tx = x + (w - mw - 0.382 * h) / 2;
        else if (isLeftStyle())
            tx = x + 0.1 * mw + 0.618 * h;
        stamptext::draw(context, mainText, QRectF(tx, y + h - th - g, tw, th), mainFont, color, Qt::AlignLeft);
        stamptext::draw(context, m_dateString, QRectF(tx, y + g, dw, dh), dateFont, color, Qt::AlignLeft);
    }
    context->restore();
}
